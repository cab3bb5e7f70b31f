#pragma once
// A list level's number text between its .docx form (w:lvlText's val: "%1."
// for the number of the first level and a full stop) and the engine's, in
// which the characters 0 to 8 stand for the numbers of levels 1 to 9 and
// every other character is itself. Each placeholder's 1-based position in
// the engine's text is noted, the first nine.
#include "foundation/engine/zvstring.h"

#include <cstdint>

namespace ORX { namespace ZavOFilter {

// Reading: "%" and a digit 1 to 9 is a placeholder, with the "." or ")"
// after it; positions gets its 1-based place in the engine's text (where
// the placeholders before it took one character each, as a .doc level's
// number positions count).
ORX::zvstring LevelTextFromFile(const ORX::zvstring& text, uint8_t (&positions)[9]);

// Writing: every placeholder as "%" and its digit, every other character as
// itself.
ORX::zvstring LevelTextToFile(const unsigned short* text, uint32_t length);

} } // namespace ORX::ZavOFilter
