// Fuzz target: a whole .pptx loaded through the .pptx filter into a
// presentation document (the package read into the open-XML model, then
// converted into the engine's records) and finished by its
// post-construction pass (a slide's tables grow their rows to their text),
// as pptx-open and ppt-render load it; listed as pptx-open lists it, every
// picture fetched, and every slide drawn into a 64-pixel-wide bitmap; then
// loaded again through the text listing's entry with the filter, every
// slide shape's text read and the masters' text styles resolved.
// Seeds: the .pptx fixtures of the filter and the converter
// (fuzz/seeds/pptx_open).
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptOpen.h"
#include "engines/presentation/ppt/PptRender.h"
#include "engines/presentation/ppt/PptText.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/PzmXFilter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

MfiPhoneGdiDeviceDriver* pptxFuzzBitmap(int32_t width, int32_t height)
{
    // The bitmap driver makes one pixel more than the size it is given.
    return MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1));
}

void drawPptxSlides(ORX::PZEngine::Prezmo_DOM& document)
{
    int w = 0, h = 0;
    document.GetDocNativeSlideSize(w, h);
    const int32_t height = ORX::PptFilter::PptRenderDocument::heightFor(w, h, 64, 256);
    if (height == 0)
        return;
    document.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
    for (int n = 0; n < document.GetDocSlideCount() && n < 64; ++n)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(pptxFuzzBitmap(64, height));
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
    std::unique_ptr<MfiPhoneGdiDeviceDriver> scratch(pptxFuzzBitmap(1, 1));
    if (!scratch)
    {
        std::fclose(f);
        return 0;
    }
    try
    {
        // Loaded and finished as pptx-open and ppt-render load it (the
        // pass on the scratch bitmap), listed, then every slide drawn.
        std::unique_ptr<ORX::PZX_Filter::PzmXFilter> filter(ORX::PZX_Filter::PzmXFilter::NewPptxL());
        ORX::PptFilter::PptRenderDocument loaded(f, *scratch, *filter);
        ORX::PptFilter::PptOpenListing listing;
        ORX::PptFilter::PptListPresentation(loaded.document().GetPresentation(), listing);
        drawPptxSlides(loaded.document());
    }
    catch (const CsException&)
    {
    }
    std::rewind(f);
    try
    {
        std::unique_ptr<ORX::PZX_Filter::PzmXFilter> filter(ORX::PZX_Filter::PzmXFilter::NewPptxL());
        ORX::PptFilter::PptTextOptions options;
        options.styles = true;
        std::string texts;
        std::vector<std::string> warnings;
        ORX::PptFilter::PptTextFile(f, *filter, *scratch, options, texts, warnings);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
