#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_CharacterProperties;
class SC_CursorRange;
class SC_ParagraphProperties;
class Scribent_DOM;
typedef int32_t Story_t;

// Effective properties: what the runs set over their styles over the
// document's defaults, at an offset or shared by a range.
class SC_RunResolver
{
public:
    // The character properties at offset and how far they hold (to the end
    // of the attribute run or the paragraph, whichever comes first), with the
    // revision marks of the run's original properties. A paragraph mark
    // without an attribute run gets its paragraph style's character
    // properties. Past the text: length 0 and properties unchanged; inside a
    // text whose runs are missing there: length 0 and default properties.
    static void ResolveChars(Scribent_DOM& document, Story_t story, uint32_t offset,
                             ORX::Smart_ptr<SC_CharacterProperties>& properties, uint32_t& length, bool& inserted,
                             bool& deleted);
    // What the pieces of the range share (deleted text left out); an empty
    // range gives the properties at its offset.
    static void ResolveChars(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                             ORX::Smart_ptr<SC_CharacterProperties>& properties);
    // What the paragraphs of the range share, each resolved with its list
    // indents; a paragraph starting at the range's end takes part.
    static void ResolvePara(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                            ORX::Smart_ptr<SC_ParagraphProperties>& properties);

    // Font (the style sheet's default) and colour (black) where not set.
    static void setCharDefaults(const Scribent_DOM& document, SC_CharacterProperties& properties);
    // Left justification where not set.
    static void setParaDefaults(SC_ParagraphProperties& properties);
    // Leaves in result what it shares with other.
    static void mergeCharProps(SC_CharacterProperties& result, const SC_CharacterProperties& other);
    static void mergeParaProps(SC_ParagraphProperties& result, const SC_ParagraphProperties& other);
};

} // namespace SCEngine
} // namespace ORX
