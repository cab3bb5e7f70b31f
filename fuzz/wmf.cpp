// Fuzz target: the Windows metafile reader and player, drawing into a
// 64 x 64 bitmap, and as at that size into 40 x 30 pixels (a picture shown
// smaller than its own size).
#include "formats/metafile/driver/MfRender.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Stock fonts come from the pinned test configuration: the machine's own
    // fontconfig setup keeps memory that the leak checker would report.
    static const bool fonts = setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    (void)fonts;
    try
    {
        MfRender::renderMetafile(data, size, 64, 64);
        MfRender::renderMetafile(data, size, 64, 64, 40, 30);
    }
    catch (const CsException&)
    {
    }
    return 0;
}
