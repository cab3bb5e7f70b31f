#pragma once
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

// A segment of a story between two word boundaries: a copy of its text and
// its range. Default: empty text and the range (0, 0).
struct SC_Word
{
    CsString text;
    SC_CursorRange range;
};

} // namespace SCEngine
} // namespace ORX
