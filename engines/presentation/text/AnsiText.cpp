/*
 * Converts the bytes into a temporary UTF-16 buffer, appends that without its terminator and frees
 * it.
 */
#include "engines/presentation/text/AnsiText.h"

#include "formats/storage/OcText.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PZEngine {

void AppendAnsiText(CsString& out, const char* bytes, uint32_t count)
{
    if (!bytes || count == 0)
        return;
    unsigned char* wide = nullptr;
    const int64_t size = OcText::convert(&wide, reinterpret_cast<const unsigned char*>(bytes),
                                         static_cast<CharacterEncodingEnums>(1),
                                         CharacterEncoding_cp1252Ansi, count);
    // With size 0 the count size / 2 - 1 would wrap to 4294967295; "abc" gives 8 bytes, so 3 units
    // are appended.
    if (size < 2 || !wide)
    {
        delete[] wide;
        return;
    }
    // The size counts the terminating zero unit.
    out.append(reinterpret_cast<const unsigned short*>(wide), static_cast<uint32_t>(size / 2 - 1));
    delete[] wide;
}

} // namespace PZEngine
} // namespace ORX
