#pragma once
#include <cstdint>

class CsString;

namespace ORX {
namespace PZEngine {

// Appends count bytes of Windows code page 1252 text as UTF-16, through the
// storage library's text conversion (0x80-0x9F take their 1252 meanings).
// Presentation text records keep 8-bit text in that code page.
void AppendAnsiText(CsString& out, const char* bytes, uint32_t count);

} // namespace PZEngine
} // namespace ORX
