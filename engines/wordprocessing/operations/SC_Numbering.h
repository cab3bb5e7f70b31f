#pragma once
#include <cstdint>

#include "formats/word/WrdNumberRevisionMarkData.h"

class CsString;

namespace ORX {
namespace SCEngine {

class Scribent_DOM;
typedef int32_t Story_t;

// List numbering of a story's paragraphs.
class SC_Numbering
{
public:
    // Recomputes the list item data of every paragraph of the story from the
    // list each paragraph is in and its level. Only numbered paragraphs get
    // data; a level of 9 or more, or a list index that names no list, gets
    // none. Unnumbered paragraphs do not interrupt a list's count.
    static void CreateListItemData(Scribent_DOM& document, Story_t story);

    // The number text of the paragraph containing offset (its level's text
    // with each placeholder replaced by a number in the level's format), the
    // format of its last number (left as it was when none is written), and
    // the same text with every number in decimal digits. Both texts are
    // empty for a paragraph without list item data.
    static void CalculateNumbering(Scribent_DOM& document, Story_t story, uint32_t offset, CsString& text,
                                   NumberFormatEnums& format, CsString& arabic);
    static void GetNumbering(Scribent_DOM& document, Story_t story, uint32_t offset, CsString& text);
};

} // namespace SCEngine
} // namespace ORX
