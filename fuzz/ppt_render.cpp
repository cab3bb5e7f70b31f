// Fuzz target: a whole .ppt read into the presentation model by the
// presentation reader, then every slide drawn (background, master,
// placeholders, shapes, texts with their fields and bullets) by the slide
// renderer into a 64 x 48 bitmap through the platform drawing driver.
// Seeds: whole .ppt fixture files (fuzz/seeds/ppt_render).
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class NoProgress : public ORX::ProgressUpdater
{
public:
    void updateProgress(double) override {}
};

void drawSlides(ORX::PZEngine::PZ_Presentation& presentation, PptObjectFactory& factory)
{
    using namespace ORX::PZEngine;
    PZ_PptObjectProvider pictures(presentation);
    Renderer::PptRenderer renderer(pictures, factory, presentation);
    const int32_t w = presentation.SlideWidth() > 0 ? presentation.SlideWidth() : 5760;
    const int32_t h = presentation.SlideHeight() > 0 ? presentation.SlideHeight() : 4320;
    for (uint32_t n = 0; n < presentation.SlideCount() && n < 64; ++n)
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
            MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(63, 47)));
        MfGdiDeviceContext dc;
        dc.Init(*driver);
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, 48));
        driver->SetViewBox(dc, 0, 0, w, h);
        renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, w, h));
        try
        {
            renderer.renderSlide(*driver, dc, *presentation.Slide(n), nullptr);
        }
        catch (const CsException&)
        {
        }
        driver->Done(dc);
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
        ORX::Smart_ptr<ORX::PptFilter::PZ_PptFileReader> reader(new ORX::PptFilter::PZ_PptFileReader(f));
        std::unique_ptr<ORX::PZEngine::PZ_Presentation> presentation(new ORX::PZEngine::PZ_Presentation());
        struct Unbind
        {
            ORX::PptFilter::PZ_PptFileReader& reader;
            ~Unbind() { reader.bindPresentation(nullptr); }
        } unbind{*reader};
        NoProgress progress;
        reader->Read(*presentation, progress);
        drawSlides(*presentation, reader->getObjectFactory());
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
