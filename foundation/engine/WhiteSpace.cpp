#include "foundation/engine/WhiteSpace.h"

namespace ORX {

bool IsSpace(unsigned short c)
{
    if (c <= 0x00A0)
        return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0;
    if (c < 0x1680)
        return false;
    // The rest of Zs, with Zl (U+2028) and Zp (U+2029).
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

} // namespace ORX
