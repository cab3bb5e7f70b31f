#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

class Scribent_DOM;

// The document's bulleted list: the one a bullets toggle puts paragraphs in.
class SC_ListUtils
{
public:
    // The 1-based list index of the first override naming a definition with
    // the bulleted-list signature (nine levels, hybrid, level 0 a one-
    // character U+00B7 or U+F0B7 bullet starting at 1 in the Symbol font when
    // the document has that font, no picture bullet); 0xFFFF when none.
    static uint16_t GetBulletedListIndex(Scribent_DOM& document);
    // Adds the font "Symbol" and the default bulleted list, directly and
    // outside any undo step: the list stays when the edit is undone.
    static void CreateBulletedList(Scribent_DOM& document);
};

} // namespace SCEngine
} // namespace ORX
