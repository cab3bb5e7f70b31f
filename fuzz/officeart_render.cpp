// Fuzz target: the OfficeArt drawings of a .ppt or .xls file, or one
// OfficeArt record tree, read into drawing trees and walked by the renderer
// onto a recording device.
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/officeart/render/EshRenderDrawings.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    RecordingDriver driver;
    EshRenderDrawingsBytes(data, static_cast<uint32_t>(size), driver, CsRect<int32_t>(0, 0, 256, 256));
    return 0;
}
