#pragma once

namespace ORX {

// The white-space test of the open-XML code: the Unicode general categories
// Zs, Zl and Zp, U+0009 to U+000D and U+0085.
bool IsSpace(unsigned short c);

} // namespace ORX
