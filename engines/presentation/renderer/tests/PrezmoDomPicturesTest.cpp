// zelvane ppt-render's pictures of whole slides against LibreOffice's
// export of the same slides, with bounds the test calibrates: every slide of
// the fixtures passes, and three seeded faults (master not drawn, master
// placeholders not merged, every text one line lower) each fail on the
// slides they touch: beyond the bounds, or (for the small shift of text,
// which the bounds let pass) with a share of close pixels clearly below
// ours. The figures of both are printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptRender.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

namespace prezmo_dom_pictures_test {

using namespace ORX::PZEngine;

const char kBounds[] = " --mad 8 --within 32 --share 0.95";
// A seeded fault the bounds let pass must still lower the share of pixels
// within 32 by this many percentage points below ours on the slides it
// touches.
const double kWorse = 0.25;

// The share of pixels within the bound that imgdiff prints ("within 32: S %").
double shareWithin(const std::string& out)
{
    const size_t at = out.find("within 32: ");
    return at == std::string::npos ? 0.0 : std::atof(out.c_str() + at + 11);
}

enum class Fault
{
    None,
    NoMaster,
    NoMerge,
    TextLower
};

// The slide renderer with one fault seeded.
class SeededRenderer : public Renderer::PptRenderer
{
public:
    SeededRenderer(EshObjectProvider& provider, PptObjectFactory& factory, PZ_Presentation& presentation, Fault fault)
        : PptRenderer(provider, factory, presentation), m_fault(fault)
    {
    }
    bool getRenderMasterObjects() const override
    {
        if (m_fault == Fault::NoMaster && isMasterMode())
            return false;
        return PptRenderer::getRenderMasterObjects();
    }
    void mergeMasterPlaceholder(EshShape& shape) override
    {
        if (m_fault != Fault::NoMerge)
            PptRenderer::mergeMasterPlaceholder(shape);
    }
    void renderRecord(EshObject& record, Renderer::PptEshRenderVisitor& fallback) override
    {
        if (m_fault != Fault::TextLower)
            return PptRenderer::renderRecord(record, fallback);
        // One line of 18-point text, in master units.
        CsRect<int32_t>& anchor = getEshRenderer().currentAnchorReference();
        const CsRect<int32_t> saved = anchor;
        anchor = CsRect<int32_t>(saved[0], saved[1] + 173, saved[2], saved[3] + 173);
        PptRenderer::renderRecord(record, fallback);
        anchor = saved;
    }

private:
    Fault m_fault;
};

struct Fixture
{
    std::string path;
    std::string stem;
    std::string masks; // regions where LibreOffice misdraws its own file
    std::string slides = ""; // the slides compared ("1,10"), all when empty
};

std::vector<Fixture> fixtures()
{
    const std::string renderer = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/";
    // big.ppt's hundred slides repeat a few layouts: its first three and
    // every tenth are compared, which keeps the check within minutes.
    const std::string records = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
    // LibreOffice draws the rotated members of its own .ppt's groups away
    // from the stored geometry (render.ppt slide 4, shapes.ppt slide 1).
    return {{renderer + "render.ppt", "render", " --mask 300,140,620,420"},
            {records + "text.ppt", "text", ""},
            {renderer + "shapes.ppt", "shapes", " --mask 50,220,400,520"},
            {records + "big.ppt", "big", "", "1,2,3,10,20,30,40,50,60,70,80,90,100"}};
}

// Draws the slide as the document does, through the given renderer.
bool drawSeeded(Prezmo_DOM& document, Renderer::PptRenderer& renderer, int index, int32_t width, int32_t height,
                const std::string& out)
{
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)));
    MfGdiDeviceContext dc;
    dc.Init(*driver);
    dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
    int w = 0, h = 0;
    document.GetDocNativeSlideSize(w, h);
    driver->SetViewBox(dc, 0, 0, w, h);
    renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, w, h));
    renderer.setRenderComments(false);
    ORX::Smart_ptr<PZ_Slide> slide = document.GetPresentation().Slide(uint32_t(index));
    renderer.renderSlide(*driver, dc, *slide, slide->GetOutlineText());
    return pg::savePng(*driver->GetContext(), out);
}

// One test per fixture, so that each runs as a CTest entry of its own.
class PrezmoDomPictures : public ::testing::TestWithParam<Fixture>
{
};

TEST_P(PrezmoDomPictures, SlidesLookAsLibreOfficeDrawsThemAndSeededFaultsDoNot)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const Fixture& f = GetParam();
    const std::string work = zvtest::makeTempDir("zvtest-ppt-render-lo");
    const int32_t width = 960;
    // LibreOffice's pictures of the fixture.
    ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", work + "/lo-" + f.stem}));
    const std::string command = "png " + f.path + " " + work + "/lo-" + f.stem + " " + std::to_string(width) +
                                (f.slides.empty() ? "" : " --slides " + f.slides);
    const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", command);
    ASSERT_EQ(0, exported.status) << exported.out;

    // The slides each seeded fault changes visibly (1-based); each fault is
    // drawn on those slides and their figures printed. Not merging the master
    // placeholders changes none of them: LibreOffice writes every slide
    // placeholder's fill, line and position into the slide's own shape.
    const std::map<Fault, std::map<std::string, std::set<int>>> touched = {
        {Fault::NoMaster, {{"render", {1, 2, 3}}, {"shapes", {1}}}},
        {Fault::TextLower, {{"render", {1, 2, 3}}, {"text", {1, 2, 3}}, {"big", {1, 2, 3}}}},
    };
    const std::map<Fault, const char*> names = {
        {Fault::None, "ours"}, {Fault::NoMaster, "no master"}, {Fault::NoMerge, "no merge"}, {Fault::TextLower, "text lower"}};

    const std::string ours = work + "/ours-" + f.stem;
    // Our pictures through the verb.
    ASSERT_EQ(0, zvtest::runCommand({ZV_BINARY_DIR "/tools/zelvane/zelvane", "ppt-render", f.path, ours,
                                     "--width", std::to_string(width), "--no-comments"}));
    FILE* file = std::fopen(f.path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::unique_ptr<MfiPhoneGdiDeviceDriver> scratch(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(0, 0)));
    {
        ORX::PptFilter::PptRenderDocument loaded(file, *scratch);
        Prezmo_DOM& document = loaded.document();
        int w = 0, h = 0;
        document.GetDocNativeSlideSize(w, h);
        const int32_t height = ORX::PptFilter::PptRenderDocument::heightFor(w, h, width, 8192);
        std::map<int, double> oursShare;
        PptObjectFactory factory;
        factory.init();
        for (const auto& named : names)
        {
            const Fault fault = named.first;
            std::unique_ptr<SeededRenderer> seeded(
                fault == Fault::None ? nullptr
                                     : new SeededRenderer(document.GetObjectProvider(), factory,
                                                          document.GetPresentation(), fault));
            const auto slides = touched.count(fault) && touched.at(fault).count(f.stem)
                                    ? touched.at(fault).at(f.stem)
                                    : std::set<int>();
            for (int n = 1; n <= document.GetDocSlideCount(); ++n)
            {
                // A seeded fault is drawn only on the slides it touches: elsewhere
                // its picture is ours and nothing is checked.
                if (fault != Fault::None && !slides.count(n))
                    continue;
                if (!f.slides.empty() && ("," + f.slides + ",").find("," + std::to_string(n) + ",") == std::string::npos)
                    continue;
                char name[32];
                std::snprintf(name, sizeof name, "/slide-%03d.png", n);
                std::string picture = ours + name;
                if (seeded)
                {
                    picture = work + "/seeded-" + f.stem + "-" + std::to_string(int(fault)) + "-" +
                              std::to_string(n) + ".png";
                    ASSERT_TRUE(drawSeeded(document, *seeded, n - 1, width, height, picture));
                }
                const PythonOutput diff = zvtest::imageDiffOutput(work + "/lo-" + f.stem + "/" + std::to_string(n) +
                                                                  ".png " + picture + kBounds + f.masks);
                std::printf("%s slide %d %s: %s", f.stem.c_str(), n, named.second, diff.out.c_str());
                const double share = shareWithin(diff.out);
                if (fault == Fault::None)
                {
                    EXPECT_EQ(0, diff.status) << "slide " << n << ": " << diff.out;
                    oursShare[n] = share;
                }
                else if (slides.count(n))
                {
                    // Caught by the bounds, or clearly further from LibreOffice's
                    // picture than ours.
                    EXPECT_TRUE(diff.status != 0 || oursShare[n] - share >= kWorse)
                        << named.second << " slide " << n << ": " << diff.out;
                }
            }
        }
    }
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PrezmoDomPictures, ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return info.param.stem; });

// Slides made for one fault each, box by box (pixel boxes at 960 pixels
// wide) against LibreOffice's picture of the same slide, at the bounds by
// which a slide counts as drawn as LibreOffice draws it.
TEST(SlideBoxPictures, BoxesLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    struct Box
    {
        const char* what;
        const char* crop; // X0,Y0,X1,Y1
    };
    struct Slide
    {
        const char* stem;
        int slide;
        std::vector<Box> boxes;
    };
    // spacing.ppt: lines in percent (93 % is LibreOffice's single line,
    // 140 %, 75 %) and exact heights, space before and after, a second font
    // size, anchors and insets.
    const std::vector<Slide> slides = {
        {"spacing", 1, {{"single lines", "38,38,302,340"}, {"150 %", "340,38,605,340"}, {"80 %", "642,38,907,340"},
                        {"exact height", "38,378,302,680"}, {"space before and after", "340,378,605,680"},
                        {"middle", "642,378,775,680"}, {"bottom", "794,378,926,529"}, {"inset", "794,548,926,699"}}},
        // A WMF picture whose blip bounds are 0, 0, 1, 1.
        {"picture_bounds", 1, {{"band and triangle", "180,70,800,230"}}},
        // Shadowed text, dark on white and light on blue.
        {"shadows", 1, {{"dark text", "38,38,907,151"}, {"light text", "38,265,907,378"}}},
        // Numbered lists, Wingdings bullets and a picture bullet.
        {"bullets",
         1,
         {{"numbered", "38,38,454,340"},
          {"Wingdings squares", "38,378,454,529"},
          {"picture bullet", "448,246,472,268"}}},
        // Bullets of Wingdings codes (a round one in colour, an arrow) and a
        // dash: the bullet column, then each box.
        {"symbolbullets",
         1,
         {{"round bullets", "38,38,76,227"},
          {"arrow bullets", "38,265,76,454"},
          {"dash bullets", "38,491,76,680"},
          {"round box", "38,38,907,227"},
          {"arrow box", "38,265,907,454"},
          {"dash box", "38,491,907,680"}}},
    };
    const std::string work = zvtest::makeTempDir("zvtest-slide-text-lo");
    const std::string data = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/";
    std::string command;
    for (const Slide& s : slides)
    {
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", work + "/lo-" + s.stem}));
        command += std::string(command.empty() ? "" : " + ") + "png " + data + s.stem + ".ppt " + work + "/lo-" +
                   s.stem + " 960 --slides " + std::to_string(s.slide);
    }
    const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", command);
    ASSERT_EQ(0, exported.status) << exported.out;
    for (const Slide& s : slides)
    {
        const std::string ours = work + "/ours-" + s.stem;
        ASSERT_EQ(0, zvtest::runCommand({ZV_BINARY_DIR "/tools/zelvane/zelvane", "ppt-render", data + s.stem + ".ppt",
                                         ours, "--width", "960", "--no-comments"}));
        char name[32];
        std::snprintf(name, sizeof name, "/slide-%03d.png", s.slide);
        for (const Box& box : s.boxes)
        {
            const PythonOutput diff =
                zvtest::imageDiffOutput(work + "/lo-" + s.stem + "/" + std::to_string(s.slide) + ".png " + ours + name +
                                        " --crop " + box.crop + " --mad 12 --within 48 --share 0.90");
            std::printf("%s slide %d %s: %s", s.stem, s.slide, box.what, diff.out.c_str());
            EXPECT_EQ(0, diff.status) << s.stem << " " << box.what << ": " << diff.out;
        }
    }
}

} // namespace prezmo_dom_pictures_test
