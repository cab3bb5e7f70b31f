// The slide renderer's texts: placeholders, fields and text blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

namespace ppt_renderer_text_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;

struct TextDevice
{
    TextDevice(const PZ_Presentation& presentation, int width)
        : frame(0, 0, presentation.SlideWidth() > 0 ? presentation.SlideWidth() : 5760,
                presentation.SlideHeight() > 0 ? presentation.SlideHeight() : 4320),
          height(static_cast<int>(std::lround(double(width) * frame[3] / frame[2]))),
          driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)))
    {
        dc.Init(*driver);
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
        driver->SetViewBox(dc, frame[0], frame[1], frame[2], frame[3]);
    }
    ~TextDevice() { driver->Done(dc); }

    CsRect<int32_t> frame;
    int height;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver;
    MfGdiDeviceContext dc;
};

TEST(PptRendererText, SlidesWithTextLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const char* keepEnv = std::getenv("ZV_KEEP");
    const std::string work = keepEnv ? std::string(keepEnv) : zvtest::makeTempDir("zvtest-ppt-text");
    for (const std::string& file :
         {renderertest::kRendererData + "shapes.ppt",
          renderertest::kRendererData + "outline.ppt", renderertest::kRecordData + "factory.ppt",
          renderertest::kRecordData + "text.ppt"})
    {
        SCOPED_TRACE(file);
        const std::string stem = file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
        const std::string theirs = work + "/" + stem;
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", theirs}));
        const PythonOutput exported =
            runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + file + " " + theirs + " 960");
        ASSERT_EQ(0, exported.status) << exported.out;
        renderertest::LoadedPpt ppt(file);
        PZ_Presentation& presentation = ppt.presentation();
        PZ_PptObjectProvider pictures(presentation);
        PptRenderer renderer(pictures, ppt.factory(), presentation);
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
        {
            TextDevice device(presentation, 960);
            renderer.getEshRenderer().setFrame(device.frame);
            renderer.renderSlide(*device.driver, device.dc, *presentation.Slide(n), nullptr);
            const std::string ours = work + "/" + stem + "-ours-" + std::to_string(n + 1) + ".png";
            ASSERT_TRUE(pg::savePng(*device.driver->GetContext(), ours));
            const PythonOutput diff = runPythonScript("tools/imgdiff", theirs + "/" + std::to_string(n + 1) +
                                                                           ".png " + ours +
                                                                           " --mad 8 --within 32 --share 0.95");
            EXPECT_EQ(0, diff.status) << "slide " << n + 1 << ": " << diff.out;
            std::printf("%s slide %u: %s", stem.c_str(), n + 1, diff.out.c_str());
        }
    }
}

} // namespace ppt_renderer_text_test
