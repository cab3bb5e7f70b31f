// The slide renderer: master chains and documents that end drawing early,
// the slide number, and LibreOffice-made slides drawn whole without text
// against LibreOffice's pictures of them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

namespace ppt_renderer_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using ORX::Smart_ptr;

namespace {

// A device of the slide's proportions, as the drawing verbs set it up.
struct Device
{
    Device(const PZ_Presentation& presentation, int width)
        : frame(0, 0, presentation.SlideWidth() > 0 ? presentation.SlideWidth() : 5760,
                presentation.SlideHeight() > 0 ? presentation.SlideHeight() : 4320),
          height(static_cast<int>(std::lround(double(width) * frame[3] / frame[2]))),
          driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)))
    {
        dc.Init(*driver);
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
        driver->SetViewBox(dc, frame[0], frame[1], frame[2], frame[3]);
    }
    ~Device() { driver->Done(dc); }

    CsRect<int32_t> frame;
    int height;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver;
    MfGdiDeviceContext dc;
};

class NoPictures : public EshObjectProvider
{
public:
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums&) override
    {
        return nullptr;
    }
};

// A presentation built here: a document (with a document atom unless told
// otherwise), masters and slides naming masters by id.
struct Built
{
    explicit Built(bool documentAtom = true)
    {
        factory.init();
        PZ_Object* document = renderertest::object(new PptContainer(0x03E8));
        presentation.SetDocument(document);
        if (documentAtom)
        {
            PptDocumentAtom* atom = new PptDocumentAtom;
            atom->m_slideSize = CsPoint<int32_t>(5760, 4320);
            atom->m_firstSlideNumber = 3;
            renderertest::add(*document, atom);
        }
        presentation.setSlideSize(5760, 4320);
    }
    void master(uint32_t id, int32_t masterOf)
    {
        Smart_ptr<PZ_MasterSlide> m(PZ_MasterSlide::NewL());
        m->SetSlideId(id);
        m->SetSlideAtom(atom(masterOf));
        presentation.appendMasterSlide(m);
    }
    PZ_Slide& slide(int32_t masterId, uint32_t ref)
    {
        Smart_ptr<PZ_Slide> s(PZ_Slide::NewL());
        s->SetSlideAtom(atom(masterId));
        s->SetPersistRef(ref);
        presentation.appendSlide(s);
        return *s;
    }
    static PptSlideAtom* atom(int32_t masterId)
    {
        PptSlideAtom* a = new PptSlideAtom;
        a->m_masterId = masterId;
        a->m_followMasterObjects = true;
        a->m_followMasterBackground = true;
        a->m_followMasterScheme = true;
        return a;
    }

    PptObjectFactory factory;
    PZ_Presentation presentation;
    NoPictures pictures;
};

} // namespace

TEST(PptRenderer, MasterChainsEndAndTheSlideNumberCounts)
{
    Built b;
    b.master(5, 5);                 // names itself
    b.master(6, 7), b.master(7, 6); // name each other
    PZ_Slide& onSelf = b.slide(5, 11);
    PZ_Slide& onPair = b.slide(6, 12);
    PZ_Slide& onMissing = b.slide(99, 13);
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    Device device(b.presentation, 64);
    const std::pair<PZ_Slide*, int32_t> rows[] = {{&onSelf, 3}, {&onPair, 4}, {&onMissing, 5}};
    for (const auto& row : rows)
    {
        renderer.renderSlide(*device.driver, device.dc, *row.first, nullptr);
        // 0-based position plus the document's first slide number.
        EXPECT_EQ(row.second, renderer.getSlideNumber());
        EXPECT_TRUE(renderer.getRenderMasterObjects());
        EXPECT_FALSE(renderer.isMasterMode());
    }
    renderer.renderSlidePart(*device.driver, device.dc, onPair, nullptr, 0, true);
    std::unique_ptr<PZ_Object> loose(renderertest::object(new PptContainer(0xF004)));
    renderer.renderObject(*device.driver, device.dc, *loose, onSelf, false);
    renderer.resolveColourScheme(onPair);
    renderer.reset();
    EXPECT_EQ(-1, renderer.getSlideNumber());
}

TEST(PptRenderer, ADocumentWithoutDocumentAtomIsRefused)
{
    Built b(false);
    PZ_Slide& slide = b.slide(0, 1);
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    Device device(b.presentation, 64);
    try
    {
        renderer.renderSlide(*device.driver, device.dc, slide, nullptr);
        FAIL() << "drawn without a document atom";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1004, e.m_code);
    }
}

// factory.ppt's comment (initials "FT", number 1, anchored at 4535, 226) is
// drawn after everything else as a yellow box of 100 units per label
// character and 200 high with its label centred in it; with comments off,
// or when its initials are gone, nothing of it is drawn.
TEST(PptRenderer, CommentMarkersComeLastAndOnlyWhenAsked)
{
    renderertest::LoadedPpt ppt(renderertest::kRecordData + "factory.ppt");
    PZ_Presentation& presentation = ppt.presentation();
    NoPictures pictures;
    // The log of each slide.
    const auto draw = [&](bool comments) {
        PptRenderer renderer(pictures, ppt.factory(), presentation);
        renderer.setRenderComments(comments);
        std::vector<std::string> logs;
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
        {
            RecordingDriver driver;
            MfGdiDeviceContext dc;
            dc.Init(driver);
            renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
            renderer.renderSlide(driver, dc, *presentation.Slide(n), nullptr);
            logs.push_back(driver.joined());
        }
        return logs;
    };
    const std::vector<std::string> on = draw(true), off = draw(false);
    ASSERT_EQ(on.size(), off.size());
    int markers = 0;
    for (size_t n = 0; n < on.size(); ++n)
    {
        const size_t box = on[n].find("Rectangle 4535 226 4835 426\n");
        if (box == std::string::npos)
        {
            EXPECT_EQ(on[n], off[n]) << "slide " << n + 1;
            continue;
        }
        ++markers;
        // The marker ends the slide's drawing: opaque yellow brush, black
        // mitred pen (style 0x2000) of width 1, the box, one run of the label at 14 points
        // centred, in the middle of the box.
        const size_t brush = on[n].rfind("CreateSolidBrush", box);
        ASSERT_NE(std::string::npos, brush);
        EXPECT_EQ("CreateSolidBrush #FFFFFF00\nCreatePen 8192 1 #FF000000 {}\nRectangle 4535 226 4835 426\n"
                  "CreateCharacterRun 3 112 #FF000000\nCreateParagraphRun 3 4\n"
                  "StartFlow {(4535,226,4835,426)} {1} {3} {3}\nFlow \"FT1\"\nEndFlow\n",
                  on[n].substr(brush));
        EXPECT_EQ(std::string::npos, off[n].find("FT1"));
        EXPECT_EQ(std::string::npos, off[n].find("Rectangle 4535 226 4835 426"));
    }
    EXPECT_EQ(1, markers);
}

// Whole slides of factory.ppt and shapes.ppt (their masters, backgrounds and
// shapes) drawn without text against LibreOffice's pictures of the same
// slides with every text removed, and render-shapes.ppt (render.fodp without
// its texts and placeholders, saved by LibreOffice: two masters, a slide
// following neither its master's background nor its objects, a picture,
// grouped and rotated shapes) drawn whole against LibreOffice's pictures of
// it; all within imgdiff's default bounds, comment markers off. Left out: the
// rotated members of shapes.ppt's group, which LibreOffice misplaces, and
// its footer band.
TEST(PptRenderer, WholeSlidesWithoutTextLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string work = zvtest::makeTempDir("zvtest-ppt-render");
    const struct
    {
        std::string file;
        bool withText; // LibreOffice's texts removed, ours not drawn
    } files[] = {{renderertest::kRecordData + "factory.ppt", false},
                 {renderertest::kRendererData + "shapes.ppt", false},
                 {renderertest::kRendererData + "render-shapes.ppt", true}};
    // One LibreOffice start exports the three.
    std::string commands;
    for (const auto& entry : files)
    {
        const std::string& file = entry.file;
        const std::string stem = file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", work + "/" + stem}));
        commands += (commands.empty() ? "png " : " + png ") + file + " " + work + "/" + stem + " 960" +
                    (entry.withText ? "" : " --no-text");
    }
    const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", commands);
    ASSERT_EQ(0, exported.status) << exported.out;
    for (const auto& entry : files)
    {
        const std::string& file = entry.file;
        SCOPED_TRACE(file);
        const std::string stem = file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
        const std::string theirs = work + "/" + stem;
        renderertest::LoadedPpt ppt(file);
        PZ_Presentation& presentation = ppt.presentation();
        PZ_PptObjectProvider pictures(presentation);
        PptRenderer renderer(pictures, ppt.factory(), presentation);
        // LibreOffice's pictures show no comment markers.
        renderer.setRenderComments(false);
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
        {
            Device device(presentation, 960);
            renderer.getEshRenderer().setFrame(device.frame);
            renderer.setRenderText(entry.withText);
            renderer.renderSlide(*device.driver, device.dc, *presentation.Slide(n), nullptr);
            const std::string ours = work + "/" + stem + "-ours-" + std::to_string(n + 1) + ".png";
            ASSERT_TRUE(pg::savePng(*device.driver->GetContext(), ours));
            const std::string mask = stem == "shapes" ? " --mask 50,220,400,520 --mask 0,630,960,700" : "";
            const PythonOutput diff =
                zvtest::imageDiffOutput(theirs + "/" + std::to_string(n + 1) + ".png " + ours + mask);
            EXPECT_EQ(0, diff.status) << "slide " << n + 1 << ": " << diff.out;
            std::printf("%s slide %u: %s", stem.c_str(), n + 1, diff.out.c_str());
        }
    }
}

} // namespace ppt_renderer_test
