// Fuzz target: the OfficeArt drawings of a .ppt or .xls file drawn at 256
// pixels wide with the platform bitmap driver, or one OfficeArt record tree
// read and walked onto a recording device.
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/officeart/render/EshRenderDocument.h"
#include "formats/officeart/render/EshRenderDrawings.h"
#include "platform/graphics/PgFont.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Fonts come from the pinned test configuration, as for the metafile
// targets (the machine's own setup keeps memory that the leak checker would
// report), loaded once before the inputs; the platform layer releases it at
// exit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    pg::loadFontConfiguration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (size >= 8 && std::memcmp(data, signature, 8) == 0)
    {
        EshRenderDocument(
            data, static_cast<uint32_t>(size), 256,
            [](double w, double h) -> MfGdiIDeviceDriver* {
                return MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(w - 1, (h > 256 ? 256 : h) - 1));
            },
            [](uint32_t, MfGdiIDeviceDriver&, int32_t) {});
        return 0;
    }
    RecordingDriver driver;
    EshRenderDrawingsBytes(data, static_cast<uint32_t>(size), driver, CsRect<int32_t>(0, 0, 256, 256));
    return 0;
}
