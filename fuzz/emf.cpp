// Fuzz target: the enhanced metafile reader and player, drawing into a
// 64 x 64 bitmap.
#include "formats/metafile/driver/MfRender.h"
#include "foundation/base/CsException.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        MfRender::renderMetafile(data, size, 64, 64);
    }
    catch (const CsException&)
    {
    }
    return 0;
}
