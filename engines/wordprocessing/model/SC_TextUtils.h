#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_Word.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

// The engine's character classes: white space, punctuation and the object
// placeholder U+0001 that stands in the text for a picture or kept content.
class SC_TextUtils
{
public:
    // Zero-terminated UTF-16 sets.
    static const unsigned short* Whitespace();
    static const unsigned short* Punctuation();
    static const unsigned short* Object();

    static bool IsWhitespace(unsigned short c);
    static bool IsPunctuation(unsigned short c);
    // True when any unit of text is white space or punctuation: typing such a
    // unit starts a new undo step.
    static bool IsUndoChainBreak(const CsString& text);
};

class SC_RangeUtils
{
public:
    // For ranges sorted by position and not overlapping: the number of
    // characters lying between consecutive ranges.
    static uint32_t GetNumCharsExcludedInColln(const std::vector<SC_CursorRange>& ranges);
};

} // namespace SCEngine
} // namespace ORX
