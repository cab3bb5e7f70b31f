// The OfficeArt renderer of .ppt drawings: the client records of each shape
// through a recording fake of the slide renderer, the pixels it draws through
// the platform bitmap driver, and LibreOffice-made slides drawn without text
// against LibreOffice's own pictures of them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/PptEshRenderer.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

namespace ppt_esh_renderer_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using ORX::Smart_ptr;
using renderertest::add;

namespace {

// No pictures: picture frames show their empty box.
class NoPictures : public EshObjectProvider
{
public:
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums&) override
    {
        return nullptr;
    }
};

// The slide renderer's side, recording what the shape renderer asks of it.
class RecordingHooks : public renderertest::FakeHooks
{
public:
    RecordingHooks() : m_resolver(m_cache, m_factory, *this) { m_factory.init(); }

    bool isMasterMode() const override { return m_masterMode; }
    bool getRenderMasterObjects() const override { return m_renderMasterObjects; }
    void resetCurrentPlaceholder() override { m_calls.push_back("reset placeholder"); }
    void setCurrentPlaceholder(const PptOEPlaceholderAtom&) override { m_calls.push_back("set placeholder"); }
    bool isPlaceholderRendered(const PptOEPlaceholderAtom& atom) override
    {
        m_calls.push_back("placeholder rendered? " + std::to_string(atom.m_type));
        return m_renderedKinds.count(atom.m_type) != 0;
    }
    void cachePlaceholderShape(const EshShape& shape) override
    {
        m_calls.push_back("cache placeholder " + std::to_string(shape.getContentProperties().getShapeID()));
        EshShape* copy = new EshShape;
        copy->getContentData() = shape.getContentData();
        m_cache.takeMasterPlaceholder(copy);
    }
    void mergeMasterPlaceholder(EshShape& shape) override
    {
        m_calls.push_back("merge");
        const EshShapeProperties& properties = shape.getShapeProperties();
        if (!properties.isMasterIdSet())
            return;
        if (EshShape* master = m_cache.getMasterPlaceholder(static_cast<uint32_t>(properties.getMasterId())))
            shape.getContentData().merge(master->getContentData());
        if (m_throwOnMerge)
            throw CsException(7);
    }
    void cacheTextRulerAtom(PptTextRulerAtom* atom) override
    {
        m_calls.push_back(atom ? "ruler" : "ruler null");
        m_cache.takeTextRulerAtom(atom);
    }
    void cacheBulletStyleAtom(PptTxBulletStyleAtom* atom) override
    {
        m_calls.push_back(atom ? "bullets" : "bullets null");
        m_cache.takeBulletStyleAtom(atom);
    }
    PptAnimationResolver& getAnimationResolver() override { return m_resolver; }
    void renderRecord(EshObject& record, PptEshRenderVisitor&) override
    {
        char type[8];
        std::snprintf(type, sizeof type, "%04X", record.getType());
        m_calls.push_back(std::string("record ") + type);
    }

    size_t count(const std::string& call) const
    {
        size_t n = 0;
        for (const std::string& c : m_calls)
            n += c == call;
        return n;
    }

    bool m_renderMasterObjects = true;
    bool m_throwOnMerge = false;
    std::set<int> m_renderedKinds;
    std::vector<std::string> m_calls;
    PptCache m_cache;
    PptObjectFactory m_factory;
    PptAnimationResolver m_resolver;
};

// The real slide renderer, recording the calls the shape renderer makes on
// it as RecordingHooks does (those it makes on itself while handling a
// record are its own business and not recorded); it answers them itself.
class RecordingSlideRenderer : public PptRenderer
{
public:
    using PptRenderer::PptRenderer;

    void resetCurrentPlaceholder() override
    {
        note("reset placeholder");
        PptRenderer::resetCurrentPlaceholder();
    }
    void setCurrentPlaceholder(const PptOEPlaceholderAtom& atom) override
    {
        note("set placeholder");
        PptRenderer::setCurrentPlaceholder(atom);
    }
    bool isPlaceholderRendered(const PptOEPlaceholderAtom& atom) override
    {
        note("placeholder rendered? " + std::to_string(atom.m_type));
        const bool rendered = PptRenderer::isPlaceholderRendered(atom);
        if (rendered && m_depth == 0)
            m_renderedKinds.insert(atom.m_type);
        return rendered;
    }
    void cachePlaceholderShape(const EshShape& shape) override
    {
        note("cache placeholder " + std::to_string(shape.getContentProperties().getShapeID()));
        PptRenderer::cachePlaceholderShape(shape);
    }
    void mergeMasterPlaceholder(EshShape& shape) override
    {
        note("merge");
        PptRenderer::mergeMasterPlaceholder(shape);
    }
    void cacheTextRulerAtom(PptTextRulerAtom* atom) override
    {
        note(atom ? "ruler" : "ruler null");
        PptRenderer::cacheTextRulerAtom(atom);
    }
    void cacheBulletStyleAtom(PptTxBulletStyleAtom* atom) override
    {
        note(atom ? "bullets" : "bullets null");
        PptRenderer::cacheBulletStyleAtom(atom);
    }
    void renderRecord(EshObject& record, PptEshRenderVisitor& fallback) override
    {
        char type[8];
        std::snprintf(type, sizeof type, "%04X", record.getType());
        note(std::string("record ") + type);
        ++m_depth;
        struct Leave
        {
            int& depth;
            ~Leave() { --depth; }
        } leave{m_depth};
        PptRenderer::renderRecord(record, fallback);
    }

    std::vector<std::string> m_calls;
    std::set<int> m_renderedKinds;

private:
    void note(const std::string& call)
    {
        if (m_depth == 0)
            m_calls.push_back(call);
    }
    int m_depth = 0;
};

// A slide size in master units drawn into a bitmap the given pixels wide,
// as the drawing verbs draw: y up on the device, the view turning it down.
class Canvas
{
public:
    Canvas(const PZ_Presentation& presentation, int width)
        : m_frame(0, 0, presentation.SlideWidth(), presentation.SlideHeight()), m_width(width),
          m_height(static_cast<int>(std::lround(double(width) * m_frame[3] / m_frame[2]))),
          m_driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(m_width - 1, m_height - 1)))
    {
        m_dc.Init(*m_driver);
        m_dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, m_height));
        m_driver->SetViewBox(m_dc, m_frame[0], m_frame[1], m_frame[2], m_frame[3]);
    }
    ~Canvas() { m_driver->Done(m_dc); }

    void prepare(EshRenderer& renderer) const
    {
        renderer.setFrame(m_frame);
        renderer.setViewBounds(m_frame);
    }
    // 0xAARRGGBB at a point given in centimetres from the slide's top left.
    uint32_t at(double xCm, double yCm) const
    {
        const double pixelsPerCm = m_width / (m_frame[2] / 576.0 * 2.54);
        return m_driver->GetContext()->pixel(int(xCm * pixelsPerCm), int(yCm * pixelsPerCm)) & 0xFFFFFF;
    }
    bool save(const std::string& path) const { return pg::savePng(*m_driver->GetContext(), path); }

    MfiPhoneGdiDeviceDriver& driver() { return *m_driver; }
    MfGdiDeviceContext& dc() { return m_dc; }

private:
    CsRect<int32_t> m_frame;
    int m_width, m_height;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> m_driver;
    MfGdiDeviceContext m_dc;
};

const uint32_t kWhite = 0xFFFFFF, kRed = 0xC0392B, kGreen = 0x27AE60;

// Draws a page's drawing (and its background) into the canvas.
void drawPage(PptEshRenderer& renderer, Canvas& canvas, PZ_SlideBase& page)
{
    if (PZ_Object* background = page.GetBackground())
    {
        PptShapeEshObjectIterator on(background);
        renderer.renderBackground(canvas.driver(), canvas.dc(), on);
    }
    PptSlideRootEshObjectIterator root(&page);
    renderer.renderRoot(canvas.driver(), canvas.dc(), root);
}

// A slide of shapes.ppt and what drawing it needs.
struct ShapesSlide
{
    ShapesSlide() : ppt(renderertest::kRendererData + "shapes.ppt"), slide(*ppt.presentation().Slide(0)) {}

    std::unique_ptr<PptEshRenderer> renderer(RecordingHooks& hooks, Canvas& canvas)
    {
        std::unique_ptr<PptEshRenderer> r(new PptEshRenderer(pictures, hooks, ppt.presentation()));
        canvas.prepare(*r);
        if (const PptColorSchemeAtom* scheme = ppt.presentation().GetColorScheme(slide))
            r->setHostColorScheme(*scheme);
        return r;
    }
    // The slide's first object (the red rectangle) with client data holding
    // the records given, in place of any it had.
    void redClientData(const std::vector<EshObject*>& records)
    {
        PZ_Object& red = *slide.GetChild(0);
        for (uint32_t i = red.NumChildren(); i-- > 0;)
            if (red.GetChild(i)->GetShapeType() == 0xF011)
                red.DeleteChild(i);
        PZ_Object* data = add(red, new PptContainer(0xF011));
        for (EshObject* record : records)
            add(*data, record);
    }

    renderertest::LoadedPpt ppt;
    PZ_Slide& slide;
    NoPictures pictures;
};

PptOEPlaceholderAtom* placeholder(uint8_t kind)
{
    PptOEPlaceholderAtom* atom = new PptOEPlaceholderAtom;
    atom->m_type = kind;
    return atom;
}

PptOEShapeAtom* shapeFlags(uint8_t value)
{
    PptOEShapeAtom* atom = new PptOEShapeAtom;
    atom->m_value = value;
    return atom;
}

} // namespace

TEST(PptEshRenderer, ClientSpecificRecordsGoToTheSlideRenderer)
{
    ShapesSlide s;
    RecordingHooks hooks;
    Canvas canvas(s.ppt.presentation(), 480);
    std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
    PZ_Object& red = *s.slide.GetChild(0);
    // Client data, anchor and text box (PowerPoint defines their bodies) and
    // PowerPoint records go to the slide renderer; the walk goes on into
    // every record.
    for (uint16_t type : {0xF011, 0xF00D, 0x0BC3, 0x0FA0})
    {
        std::unique_ptr<EshObject> record(hooks.createObject(type, type >= 0xF000 ? 0xF : 0));
        PptShapeEshObjectIterator children(&red);
        hooks.m_calls.clear();
        EXPECT_TRUE(renderer->delegateRendering(*record, children)) << type;
        EXPECT_EQ(1u, hooks.m_calls.size()) << type;
    }
    // A client anchor is an OfficeArt atom: the OfficeArt visitor takes it.
    std::unique_ptr<EshObject> anchor(hooks.createObject(0xF010, 0));
    PptShapeEshObjectIterator children(&red);
    hooks.m_calls.clear();
    EXPECT_TRUE(renderer->delegateRendering(*anchor, children));
    EXPECT_TRUE(hooks.m_calls.empty());
    std::unique_ptr<EshObject> made(renderer->createObject(0x0FDA, 0));
    EXPECT_NE(nullptr, dynamic_cast<PptHeadersFootersAtom*>(made.get()));
}

TEST(PptEshRenderer, ShapeFlagsHiddenShapesAndRulers)
{
    struct Row
    {
        const char* name;
        std::vector<EshObject*> (*records)();
        uint32_t colour; // at the red rectangle's centre
        size_t records_seen; // records of the red rectangle's text box walked
    } rows[] = {
        {"shape flags 1: not drawn", [] { return std::vector<EshObject*>{shapeFlags(1)}; }, kWhite, 0},
        {"shape flags 0: drawn", [] { return std::vector<EshObject*>{shapeFlags(0)}; }, kRed, 0},
        {"client data without atoms", [] { return std::vector<EshObject*>{}; }, kRed, 0},
        {"placeholder naming no master shape", [] { return std::vector<EshObject*>{placeholder(14)}; }, kRed, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ShapesSlide s;
        s.redClientData(row.records());
        RecordingHooks hooks;
        Canvas canvas(s.ppt.presentation(), 480);
        std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
        drawPage(*renderer, canvas, s.slide);
        EXPECT_EQ(row.colour, canvas.at(4, 3));
        EXPECT_EQ(kGreen, canvas.at(4.1, 11.3)) << "the other shapes are drawn";
        // Client data clears and looks up the bullet styles.
        EXPECT_GE(hooks.count("bullets null"), 1u);
    }
    {
        // A hidden shape (the fixture's black square) is not drawn, nor is
        // its text box walked.
        ShapesSlide s;
        PZ_Object* hidden = nullptr;
        for (uint32_t i = 0; i < s.slide.NumChildren(); ++i)
            if (const EshShape* shape = dynamic_cast<const EshShape*>(s.slide.GetChild(i)->getEshObject()))
                if (shape->getShapeProperties().isHiddenSet() && shape->getShapeProperties().getHidden())
                    hidden = s.slide.GetChild(i);
        ASSERT_NE(nullptr, hidden);
        PZ_Object* box = add(*hidden, new PptContainer(0xF00D));
        add(*box, new PptAtom(0x0F9F, 0));
        RecordingHooks hooks;
        Canvas canvas(s.ppt.presentation(), 480);
        std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
        drawPage(*renderer, canvas, s.slide);
        EXPECT_EQ(kWhite, canvas.at(14, 10));
        EXPECT_EQ(0u, hooks.count("record 0F9F"));
        EXPECT_EQ(kRed, canvas.at(4, 3));
    }
    {
        // A text box without ruler clears the cached ruler; a shape without
        // text box leaves it.
        ShapesSlide s;
        PZ_Object* withRuler = add(*s.slide.GetChild(0), new PptContainer(0xF00D));
        add(*withRuler, new PptTextRulerAtom);
        add(*s.slide.GetChild(1), new PptContainer(0xF00D));
        RecordingHooks hooks;
        Canvas canvas(s.ppt.presentation(), 480);
        std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
        drawPage(*renderer, canvas, s.slide);
        std::vector<std::string> rulers;
        for (const std::string& call : hooks.m_calls)
            if (call.compare(0, 5, "ruler") == 0)
                rulers.push_back(call);
        EXPECT_EQ((std::vector<std::string>{"ruler", "ruler null"}), rulers);
        EXPECT_EQ(nullptr, hooks.m_cache.getTextRulerAtom());
    }
}

// A text box asking for no wrapping (WrapText 2) lays its text out
// unwrapped: the slide renderer finds it so while the box's records are
// walked; square wrapping (0) and a box that says nothing wrap. Insets go
// to the nearest master unit (12,700 EMU to the point, 8 units to it): the
// defaults of 0.05 and 0.1 inch are 29 and 58 units, not 28 and 57.
TEST(PptEshRenderer, ATextBoxAskingForNoWrappingIsLaidOutUnwrapped)
{
    struct WrapHooks : RecordingHooks
    {
        void renderRecord(EshObject& record, PptEshRenderVisitor& visitor) override
        {
            RecordingHooks::renderRecord(record, visitor);
            if (record.getType() == 0x0F9F && renderer)
            {
                wraps.push_back(renderer->currentWrapText());
                insets.push_back({renderer->currentTopInset(), renderer->currentBottomInset(),
                                  renderer->currentLeftInset(), renderer->currentRightInset()});
            }
        }
        PptEshRenderer* renderer = nullptr;
        std::vector<bool> wraps;
        std::vector<std::vector<int32_t>> insets;
    };
    ShapesSlide s;
    const int32_t styles[] = {2, 0, -1}; // -1: not set
    for (uint32_t i = 0; i < 3; ++i)
    {
        PZ_Object& object = *s.slide.GetChild(i);
        EshShape* shape = dynamic_cast<EshShape*>(object.getEshObject());
        ASSERT_NE(nullptr, shape);
        if (styles[i] >= 0)
            shape->getTextBox().setWrapStyle(styles[i]);
        else
            shape->getTextBox().unsetWrapStyle();
        if (i == 0)
        {
            // 1.5005 and 1.49 units, 0 and 0.51.
            shape->getTextBox().setInsetTop(2382);
            shape->getTextBox().setInsetBottom(2365);
            shape->getTextBox().setInsetLeft(0);
            shape->getTextBox().setInsetRight(810);
        }
        PZ_Object* box = add(object, new PptContainer(0xF00D));
        add(*box, new PptAtom(0x0F9F, 0));
    }
    WrapHooks hooks;
    Canvas canvas(s.ppt.presentation(), 480);
    std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
    hooks.renderer = renderer.get();
    drawPage(*renderer, canvas, s.slide);
    EXPECT_EQ((std::vector<bool>{false, true, true}), hooks.wraps);
    ASSERT_EQ(3u, hooks.insets.size());
    EXPECT_EQ((std::vector<int32_t>{2, 1, 0, 1}), hooks.insets[0]);
    // The triangle's default insets lie inside its text rectangle, the
    // middle half of its width and the part of its height from a half to
    // five sixths (6 by 5 cm: 1361 by 1134 units).
    EXPECT_EQ((std::vector<int32_t>{29 + 567, 29 + 189, 58 + 340, 58 + 340}), hooks.insets[2]);
}

TEST(PptEshRenderer, MasterPlaceholdersAndTheMergeUndone)
{
    ShapesSlide s;
    PZ_MasterSlide& master = *s.ppt.presentation().MasterSlide(0);
    RecordingHooks hooks;
    hooks.m_masterMode = true;
    hooks.m_renderedKinds = {7, 9}; // date and footer, not the slide number
    Canvas canvas(s.ppt.presentation(), 480);
    std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
    drawPage(*renderer, canvas, master);
    // LibreOffice's master holds date, footer and slide-number placeholders
    // (its title and body are plain shapes): the number is cached, not
    // drawn; the date and footer are asked for and drawn, merged like a
    // slide's placeholders.
    uint32_t cached = 0;
    for (const std::string& call : hooks.m_calls)
        cached += call.compare(0, 17, "cache placeholder") == 0;
    EXPECT_EQ(1u, cached);
    EXPECT_EQ(2u, hooks.count("merge"));
    EXPECT_EQ(1u, hooks.count("placeholder rendered? 7"));
    EXPECT_EQ(1u, hooks.count("placeholder rendered? 9"));
    const uint32_t footer = canvas.at(12, 17.6), number = canvas.at(20, 17.6);
    EXPECT_NE(kWhite, footer);
    EXPECT_EQ(kWhite, number);
    // With the master's objects off nothing of it is drawn, placeholders are
    // still cached.
    {
        RecordingHooks off;
        off.m_masterMode = true;
        off.m_renderMasterObjects = false;
        off.m_renderedKinds = {7, 8, 9};
        Canvas blank(s.ppt.presentation(), 480);
        std::unique_ptr<PptEshRenderer> r = s.renderer(off, blank);
        drawPage(*r, blank, master);
        EXPECT_EQ(kWhite, blank.at(12, 17.6));
        EXPECT_EQ(0u, off.count("placeholder rendered? 9"));
        EXPECT_EQ(3u, off.m_cache.getMasterPlaceholderCount());
    }

    // A slide shape naming the cached placeholder takes its properties
    // for the draw only: drawn twice, it looks the same and keeps its own
    // properties.
    PZ_Object& red = *s.slide.GetChild(0);
    EshShape& shape = static_cast<EshShape&>(*red.getEshObject());
    uint32_t cachedId = 0;
    for (uint32_t i = 0; i < master.NumChildren(); ++i)
        if (const EshShape* m = dynamic_cast<const EshShape*>(master.GetChild(i)->getEshObject()))
            if (hooks.m_cache.getMasterPlaceholder(m->getContentProperties().getShapeID()))
            {
                cachedId = m->getContentProperties().getShapeID();
                break;
            }
    ASSERT_NE(0u, cachedId);
    shape.getShapeProperties().setMasterId(static_cast<int32_t>(cachedId));
    s.redClientData({placeholder(13)});
    const EshContentData before = shape.getContentData();
    hooks.m_masterMode = false;
    hooks.m_calls.clear();
    std::vector<uint32_t> seen;
    for (int pass = 0; pass < 2; ++pass)
    {
        Canvas slideCanvas(s.ppt.presentation(), 480);
        std::unique_ptr<PptEshRenderer> r = s.renderer(hooks, slideCanvas);
        drawPage(*r, slideCanvas, s.slide);
        seen.push_back(slideCanvas.at(4, 3));
        EXPECT_EQ(before.getPrimary().getPropertyCount(), shape.getContentData().getPrimary().getPropertyCount());
    }
    EXPECT_EQ(2u, hooks.count("merge"));
    EXPECT_EQ(seen[0], seen[1]);

    // An exception out of the merge still gives the shape back its own data.
    hooks.m_throwOnMerge = true;
    Canvas failing(s.ppt.presentation(), 480);
    std::unique_ptr<PptEshRenderer> r = s.renderer(hooks, failing);
    EXPECT_THROW(drawPage(*r, failing, s.slide), CsException);
    EXPECT_EQ(before.getPrimary().getPropertyCount(), shape.getContentData().getPrimary().getPropertyCount());

    // A second backup of data a backup holds is refused.
    EshContentDataBackUp outer(*r);
    outer.save(shape.getContentData());
    EshContentDataBackUp inner(*r);
    EXPECT_THROW(inner.save(shape.getContentData()), CsException);
}

TEST(PptEshRenderer, AGroupHiddenByItsBuildStepHidesItsMembers)
{
    ShapesSlide s;
    // The group container's group shape gets a build as one object.
    PZ_Object* group = nullptr;
    for (uint32_t i = 0; i < s.slide.NumChildren() && !group; ++i)
        if (s.slide.GetChild(i)->GetShapeType() == 0xF003)
            group = s.slide.GetChild(i);
    ASSERT_NE(nullptr, group);
    PZ_Object& groupShape = *group->GetChild(0);
    PptAnimationInfoAtom* build = new PptAnimationInfoAtom;
    build->m_order = 1;
    build->m_buildType = 1;
    add(*add(*add(groupShape, new PptContainer(0xF011)), new PptContainer(0x1014)), build);
    for (bool renderAll : {true, false})
    {
        RecordingHooks hooks;
        hooks.m_resolver.slide(renderAll, 256);
        Canvas canvas(s.ppt.presentation(), 480);
        std::unique_ptr<PptEshRenderer> renderer = s.renderer(hooks, canvas);
        drawPage(*renderer, canvas, s.slide);
        EXPECT_EQ(renderAll ? kGreen : kWhite, canvas.at(4.1, 11.3)) << renderAll;
        EXPECT_EQ(kRed, canvas.at(4, 3));
    }
}

// The shape renderer makes the same calls, in the same order, on the real
// slide renderer as on the recording fake: every slide and master of
// shapes.ppt, render.ppt and factory.ppt, masters drawn as under a slide
// (the fake answers for the master's placeholders as the real one did).
TEST(PptEshRenderer, TheRealSlideRendererIsCalledAsTheFake)
{
    for (const std::string& file : {renderertest::kRendererData + "shapes.ppt",
                                     renderertest::kRendererData + "render.ppt", renderertest::kRecordData + "factory.ppt"})
    {
        SCOPED_TRACE(file);
        renderertest::LoadedPpt ppt(file);
        PZ_Presentation& presentation = ppt.presentation();
        NoPictures pictures;
        std::vector<PZ_SlideBase*> pages;
        for (uint32_t n = 0; n < presentation.MasterSlideCount(); ++n)
            pages.push_back(presentation.MasterSlide(n).get());
        const size_t masters = pages.size();
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
            pages.push_back(presentation.Slide(n).get());
        for (size_t n = 0; n < pages.size(); ++n)
        {
            SCOPED_TRACE(n);
            const bool master = n < masters;
            PZ_SlideBase& page = *pages[n];
            RecordingSlideRenderer real(pictures, ppt.factory(), presentation);
            real.setRenderText(false);
            real.ensureInitialized();
            real.getAnimationResolver().slide(true, -1);
            {
                Canvas canvas(presentation, 240);
                canvas.prepare(real.getEshRenderer());
                if (master)
                    real.renderMasterSlide(canvas.driver(), canvas.dc(), static_cast<PZ_MasterSlide&>(page), true,
                                           true);
                else
                {
                    real.loadSlide(page);
                    PptSlideRootEshObjectIterator root(&page);
                    real.getEshRenderer().renderRoot(canvas.driver(), canvas.dc(), root);
                }
            }
            RecordingHooks fake;
            fake.m_masterMode = master;
            fake.m_renderedKinds = real.m_renderedKinds;
            fake.m_resolver.slide(true, -1);
            Canvas canvas(presentation, 240);
            PptEshRenderer renderer(pictures, fake, presentation);
            canvas.prepare(renderer);
            if (master)
                drawPage(renderer, canvas, page);
            else
            {
                PptSlideRootEshObjectIterator root(&page);
                renderer.renderRoot(canvas.driver(), canvas.dc(), root);
            }
            EXPECT_FALSE(fake.m_calls.empty());
            EXPECT_EQ(fake.m_calls, real.m_calls);
        }
    }
}

// The slides of factory.ppt and shapes.ppt drawn without text (their
// masters' date, number and footer placeholders drawn as the document's
// headers and footers say) against LibreOffice's pictures of the same
// slides with every text removed: per-channel mean absolute difference at
// most 6 and at least 97 % of the pixels within 32 (the shapes are the same,
// their anti-aliased edges differ).
TEST(PptEshRenderer, SlidesWithoutTextLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string work = zvtest::makeTempDir("zvtest-ppt-shapes");
    for (const std::string& file : {renderertest::kRecordData + "factory.ppt", renderertest::kRendererData + "shapes.ppt"})
    {
        SCOPED_TRACE(file);
        const std::string stem = file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
        const std::string theirs = work + "/" + stem;
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", theirs}));
        const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py",
                                                      "png " + file + " " + theirs + " 960 --no-text");
        ASSERT_EQ(0, exported.status) << exported.out;

        renderertest::LoadedPpt ppt(file);
        PZ_Presentation& presentation = ppt.presentation();
        RecordingHooks hooks;
        hooks.m_cache.fillDocumentIterators(presentation, hooks);
        PZ_PptObjectProvider pictures(presentation);
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
        {
            PZ_Slide& slide = *presentation.Slide(n);
            // The slide's own headers and footers, else the document's.
            const PptHeadersFootersAtom* footers = hooks.m_cache.getHeadersFootersAtom()->getObject();
            if (const PZ_Object* own = slide.GetHeadersFooters())
                if (const PZ_Object* atom = own->GetChildByType(0x0FDA))
                    footers = dynamic_cast<const PptHeadersFootersAtom*>(atom->getEshObject());
            hooks.m_renderedKinds.clear();
            for (int kind : {7, 8, 9, 10})
                if (footers && footers->isRendered(static_cast<PptPlaceholder>(kind)))
                    hooks.m_renderedKinds.insert(kind);
            Canvas canvas(presentation, 960);
            PptEshRenderer renderer(pictures, hooks, presentation);
            canvas.prepare(renderer);
            if (const PptColorSchemeAtom* scheme = presentation.GetColorScheme(slide))
                renderer.setHostColorScheme(*scheme);
            const PptSlideAtom* atom = dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
            Smart_ptr<PZ_MasterSlide> master =
                atom ? presentation.FindMasterSlide(static_cast<uint32_t>(atom->m_masterId)) : Smart_ptr<PZ_MasterSlide>();
            if (master)
            {
                hooks.m_masterMode = true;
                hooks.m_renderMasterObjects = atom->m_followMasterObjects;
                drawPage(renderer, canvas, *master);
                hooks.m_masterMode = false;
                hooks.m_renderMasterObjects = true;
            }
            PptSlideRootEshObjectIterator root(&slide);
            renderer.renderRoot(canvas.driver(), canvas.dc(), root);
            const std::string ours = work + "/" + stem + "-ours-" + std::to_string(n + 1) + ".png";
            ASSERT_TRUE(canvas.save(ours));
            // LibreOffice reads the child anchors of the rotated members of
            // shapes.ppt's group as if they were turned about their corner:
            // its own picture places them off the geometry of shapes.fodp
            // (green centred at 4.23 x 10.87 cm there and here, at 4.1 x
            // 11.25 cm in its picture). That region is left out.
            const std::string mask = stem == "shapes" ? " --mask 50,220,400,520" : "";
            const PythonOutput diff = zvtest::imageDiffOutput(theirs + "/" + std::to_string(n + 1) + ".png " + ours +
                                                              " --mad 6 --within 32 --share 0.97" + mask);
            EXPECT_EQ(0, diff.status) << "slide " << n + 1 << ": " << diff.out;
            std::printf("%s slide %u: %s", stem.c_str(), n + 1, diff.out.c_str());
        }
    }
}

} // namespace ppt_esh_renderer_test
