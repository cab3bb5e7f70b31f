// Fuzz target: a whole .ppt loaded through the .ppt filter into a
// presentation document and finished by its post-construction pass (the
// entry zelvane ppt-render uses), then every slide drawn through the
// document (background, master, placeholders, shapes, texts with their
// fields and bullets, comment markers) into a 64-pixel-wide bitmap through
// the platform drawing driver.
// Seeds: whole .ppt fixture files (fuzz/seeds/ppt_render).
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

MfiPhoneGdiDeviceDriver* fuzzBitmap(int32_t width, int32_t height)
{
    return MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1));
}

void drawSlides(ORX::PZEngine::Prezmo_DOM& document)
{
    int w = 0, h = 0;
    document.GetDocNativeSlideSize(w, h);
    const int32_t height = ORX::PptFilter::PptRenderDocument::heightFor(w, h, 64, 256);
    if (height == 0)
        return;
    document.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
    for (int n = 0; n < document.GetDocSlideCount() && n < 64; ++n)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(fuzzBitmap(64, height));
        if (!driver)
            return;
        try
        {
            document.GetDocSlide(n, *driver, true);
        }
        catch (const CsException&)
        {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fonts come from the pinned test configuration: the machine's own
    // fontconfig setup keeps memory that the leak checker would report.
    static const bool fonts = setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    (void)fonts;
    if (size == 0 || size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> scratch(fuzzBitmap(1, 1));
        if (scratch)
        {
            ORX::PptFilter::PptRenderDocument loaded(f, *scratch);
            drawSlides(loaded.document());
        }
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
