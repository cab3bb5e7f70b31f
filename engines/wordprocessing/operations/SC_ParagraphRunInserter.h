#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_Paragraph;
class Scribent_DOM;
typedef int32_t Story_t;

// Paragraph runs around paragraph marks.
class SC_ParagraphRunInserter
{
public:
    // Splits the paragraph holding a mark just inserted before offset: a
    // second paragraph with the same properties starts at offset. An empty
    // new last paragraph takes the style's next style (outside lists); in
    // the last paragraph of an inner table cell only the second part keeps
    // the cell end. CsException(21504) when no paragraph contains offset.
    void operator()(Scribent_DOM& document, Story_t story, uint32_t offset) const;
    // Gives the character at offset the new paragraph run of its own.
    void operator()(Scribent_DOM& document, Story_t story, uint32_t offset,
                    const ORX::Smart_ptr<SC_Paragraph>& paragraph) const;
    // The paragraph holding offset stops being an inner table cell's end.
    void UpdatePropsForInnerTableCell(Scribent_DOM& document, Story_t story, uint32_t offset) const;
};

} // namespace SCEngine
} // namespace ORX
