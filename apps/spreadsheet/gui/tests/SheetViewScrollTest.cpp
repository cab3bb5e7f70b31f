// The sheet view's tree of scroll views, its scroll limits, pinch zoom and
// scroll indicators, over a blank workbook under a controller.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/GridColors.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "apps/spreadsheet/gui/sheet/UselessCellView.h"
#include "platform/graphics/PgContext.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

namespace sheet_scroll_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

// A blank workbook (rows 255 twips = 28 pixels, columns 1080 = 120) and a
// 400 x 300 sheet view set up over it, on the virtual clock.
class SheetScroll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        m_list = CommandList::create();
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            m_list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
        m_document.CreateEmptyDOM();
        m_controller.SetDocument(&m_document);
        sheet().SetDefaultRowHeight(255);
        sheet().SetDefaultColumnWidth(1080);
        view = pf::make<SheetView>(&m_controller);
        view->setFrame(pg::Rect{0, 0, 400, 300});
        view->doInit();
    }
    void TearDown() override
    {
        view.reset();
        m_controller.Reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    ISpreadSheet& sheet() { return *m_controller.Model()->ActiveSheet(); }
    // What a pan to p does: the user moves the transparent scroll view.
    void panTo(double x, double y) { view->transparentScrollView()->setContentOffset(pg::Point{x, y}); }
    // The largest offsets: the far edge of column 255 (row 65,535) on the
    // cell area's far edge at the current zoom.
    double maxX() const
    {
        return std::ceil(std::trunc(view->ColPos(256) * double(view->zoomRate())) - 356);
    }
    double maxY() const
    {
        return std::ceil(std::trunc(view->RowPos(65536) * double(view->zoomRate())) - 268);
    }

    pf::VirtualClock clock;
    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    TabulorController m_controller;
    pf::Ref<SheetView> view;
};

::testing::AssertionResult frameIs(const pf::View* v, pg::Rect r)
{
    const pg::Rect f = v->frame();
    if (f.x == r.x && f.y == r.y && f.w == r.w && f.h == r.h)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << f.x << "," << f.y << " " << f.w << "x" << f.h << " expected "
                                         << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

TEST_F(SheetScroll, ViewTreeFramesAndZoomLimits)
{
    // R = 32 and C = 44 (290 and 400 twips, truncated).
    EXPECT_TRUE(frameIs(view->uselessCell(), {0, 0, 44, 32}));
    EXPECT_TRUE(frameIs(view->contentScrollView(), {44, 32, 356, 268}));
    EXPECT_TRUE(frameIs(view->colsHeadingScrollView(), {44, 0, 356, 32}));
    EXPECT_TRUE(frameIs(view->rowsHeadingScrollView(), {0, 32, 44, 268}));
    EXPECT_TRUE(frameIs(view->transparentScrollView(), {44, 32, 356, 268}));
    EXPECT_TRUE(frameIs(view->dataContentView(), {0, 0, 356, 268}));
    EXPECT_TRUE(frameIs(view->colsHeading(), {0, 0, 712, 32}));
    EXPECT_TRUE(frameIs(view->rowsHeading(), {0, 0, 44, 536}));
    EXPECT_TRUE(frameIs(view->zoomingView(), {0, 0, 25, 25}));
    // Later subviews lie on top: the transparent scroll view takes touches.
    const std::vector<pf::Ref<pf::View>>& subs = view->subviews();
    ASSERT_EQ(subs.size(), 5u);
    EXPECT_EQ(subs[0].get(), view->uselessCell());
    EXPECT_EQ(subs[1].get(), view->contentScrollView());
    EXPECT_EQ(subs[4].get(), view->transparentScrollView());
    CustomScrollView& t = *view->transparentScrollView();
    EXPECT_EQ(t.minimumZoomScale(), 0.5);
    EXPECT_EQ(t.maximumZoomScale(), 2.0);
    EXPECT_FALSE(t.bouncesZoom());
    EXPECT_FALSE(t.scrollsToTop());
    EXPECT_FALSE(t.delaysContentTouches());
    EXPECT_FALSE(t.showsHorizontalScrollIndicator() || t.showsVerticalScrollIndicator());
    EXPECT_TRUE(t.isScrollEnabled());
    EXPECT_FALSE(view->contentScrollView()->isScrollEnabled());
    EXPECT_FLOAT_EQ(view->zoomRate(), 0.85f);
    EXPECT_TRUE(view->vertScrollIndicator()->isHidden() && view->horsScrollIndicator()->isHidden());

    // A rotation: new frames from the new size, the content and headings
    // resized to them once the animation ends.
    view->setFrame(pg::Rect{0, 0, 300, 400});
    view->layoutSubviewsWithAnim();
    EXPECT_TRUE(frameIs(view->contentScrollView(), {44, 32, 256, 368}));
    view->layoutSubviewsAnimFinished();
    EXPECT_TRUE(frameIs(view->dataContentView(), {0, 0, 256, 368}));
    EXPECT_TRUE(frameIs(view->colsHeading(), {0, 0, 512, 32}));
    EXPECT_TRUE(frameIs(view->rowsHeading(), {0, 0, 44, 736}));
    EXPECT_EQ(view->tileSize(), (pf::Size{256, 368}));
}

TEST_F(SheetScroll, EmptySheetScrollsAndOffsetsStayOnTheSheet)
{
    // An empty sheet counts one screen plus one point as used.
    EXPECT_NEAR(view->nonemptyDataSize().w, 357 / 0.85, 1e-3);
    EXPECT_NEAR(view->nonemptyDataSize().h, 269 / 0.85, 1e-3);
    panTo(10, 20);
    CustomScrollView& t = *view->transparentScrollView();
    // The content reaches 1000 points past the visible edge.
    EXPECT_NEAR(t.contentSize().w, 10 + 356 + 1000, 1e-3);
    EXPECT_NEAR(t.contentSize().h, 20 + 268 + 1000, 1e-3);
    EXPECT_EQ(view->contentScrollView()->contentOffset().x, 10);
    EXPECT_EQ(view->contentScrollView()->contentOffset().y, 20);
    EXPECT_EQ(view->colsHeadingScrollView()->contentOffset().x, 10);
    EXPECT_EQ(view->rowsHeadingScrollView()->contentOffset().y, 20);
    EXPECT_EQ(view->dataContentView()->offsetX(), 10);
    EXPECT_EQ(view->dataContentView()->offsetY(), 20);
    panTo(2000, 3000);
    EXPECT_NEAR(t.contentSize().w, 2000 + 356 + 1000, 1e-3) << "grows with what is seen";

    // Far past the sheet, at each zoom: pulled back so that column 255's
    // right edge meets the cell area's and row 65,535 ends the area.
    for (double scale : {1.0, 0.5, 2.0})
    {
        view->scrollViewDidEndZoomingWithViewAtScale(t, view->zoomingView(), scale);
        clock.advance(0.1);
        panTo(1e7, 1e7);
        EXPECT_EQ(t.contentOffset().x, maxX()) << scale;
        EXPECT_EQ(t.contentOffset().y, maxY()) << scale;
        EXPECT_EQ(view->contentScrollView()->contentOffset().x, maxX()) << scale;
        EXPECT_EQ(view->GetColNumber(int((maxX() + 356) / view->zoomRate()) - 1), 255) << scale;
    }

    // A saved position restored from outside: the content view redrawn
    // there, the headings with it, the indicators hidden; one past the
    // sheet is held on it.
    view->scrollViewDidEndZoomingWithViewAtScale(t, view->zoomingView(), 1.0);
    clock.advance(0.1);
    view->setContentOffset(pg::Point{500, 700});
    EXPECT_GE(t.contentSize().w, 500 + 356 + 1);
    EXPECT_EQ(view->colsHeadingScrollView()->contentOffset().x, 500);
    EXPECT_EQ(view->contentOffset().x, 500);
    EXPECT_EQ(view->dataContentView()->offsetY(), 700);
    EXPECT_TRUE(view->vertScrollIndicator()->isHidden());
    view->setContentOffset(pg::Point{1e7, -5});
    EXPECT_EQ(view->contentOffset().x, maxX());
    EXPECT_EQ(view->contentOffset().y, 0);

    // A value typed far out: the redraw request counts it in the used area.
    m_controller.SetActiveCell(TCellRef(999, 99), false);
    m_controller.SetSelectedRange(TCellRange(999, 99, 999, 99));
    CsString text, error;
    text.append("far");
    ASSERT_TRUE(m_controller.Engine()->ChangeCellValue(text, error));
    view->invalidate();
    EXPECT_EQ(view->nonemptyDataSize(), (pf::Size{double(view->ColPos(101)), double(view->RowPos(1001))}));
}

TEST_F(SheetScroll, PinchKeepsTheCentreWithinTheZoomLimits)
{
    CustomScrollView& t = *view->transparentScrollView();
    panTo(1000, 2000);
    const pg::Point before = view->contentScrollView()->contentOffset();
    const pg::Point centre{before.x + 178, before.y + 134};

    // During the pinch the drawn content is only transformed.
    view->zoomingView()->setTransform(pg::Affine::scaling(2, 2));
    view->updateDuringZoom(t);
    EXPECT_TRUE(view->didZoom());
    EXPECT_FLOAT_EQ(view->zoomRateFloat(), 1.7f);
    EXPECT_FLOAT_EQ(view->zoomRate(), 0.85f) << "not redrawn at the new zoom yet";
    EXPECT_NEAR(view->dataContentView()->transform().a, 2.0, 1e-6);
    // Scrolling while the zoom settles only copies the content's offset.
    panTo(5, 5);
    EXPECT_EQ(t.contentOffset().x, before.x);

    struct Case
    {
        double scale, zoom;
    } cases[] = {{2.0, 1.7}, {0.5, 0.425}, {1.0, 0.85}, {9.0, 1.7}, {0.01, 0.425}, {NAN, 0.85}};
    for (const Case& c : cases)
    {
        const pg::Point o = view->contentScrollView()->contentOffset();
        const pg::Point mid{o.x + 178, o.y + 134};
        const double k = c.zoom / view->zoomRate();
        view->updateDuringZoom(t);
        view->scrollViewDidEndZoomingWithViewAtScale(t, view->zoomingView(), c.scale);
        EXPECT_FLOAT_EQ(view->zoomRate(), float(c.zoom)) << c.scale;
        EXPECT_FLOAT_EQ(view->zoomRateFloat(), float(c.zoom)) << c.scale;
        const pg::Point n = view->contentScrollView()->contentOffset();
        // Within the point that offsets are truncated to.
        EXPECT_NEAR(n.x + 178, mid.x * k, 1.0) << c.scale << ": the centre stays";
        EXPECT_NEAR(n.y + 134, mid.y * k, 1.0) << c.scale;
        EXPECT_NEAR(t.contentOffset().x, n.x, 1.0) << c.scale;
        EXPECT_NEAR(view->dataContentView()->transform().a, 1.0, 1e-9);
        EXPECT_TRUE(frameIs(view->dataContentView(), {view->dataContentView()->frame().x,
                                                       view->dataContentView()->frame().y, 356, 268}));
        EXPECT_TRUE(view->didZoom());
        clock.advance(0.04);
        EXPECT_TRUE(view->didZoom()) << "cleared 0.05 s after the end";
        clock.advance(0.02);
        EXPECT_FALSE(view->didZoom());
    }
    // Back at 0.85 after the round trip of scales, the cell at the centre is
    // the one that was there.
    EXPECT_FLOAT_EQ(view->zoomRate(), 0.85f);
    const pg::Point o = view->contentScrollView()->contentOffset();
    EXPECT_NEAR(o.x + 178, centre.x, 6.0);
    EXPECT_NEAR(o.y + 134, centre.y, 6.0);
}

TEST_F(SheetScroll, IndicatorsStayInTheirTracks)
{
    ZVScrollIndicator& v = *view->vertScrollIndicator();
    ZVScrollIndicator& h = *view->horsScrollIndicator();
    // Dragging shows them; the end of a drag without a fling hides them.
    view->transparentScrollView()->setContentOffset(pg::Point{0, 0});
    for (pg::Point p : {pg::Point{0, 0}, pg::Point{3000, 50000}, pg::Point{1e7, 1e7}})
    {
        panTo(p.x, p.y);
        for (ZVScrollIndicator* i : {&v, &h})
        {
            const float s = view->getScrollSize(*i), o = view->getScrollOffset(*i);
            EXPECT_GE(s, 0.1f);
            EXPECT_LE(s, 1.0f);
            EXPECT_GE(o, 0.0f);
            EXPECT_LE(o + s, 1.0f + 1e-6f) << p.x;
        }
    }
    EXPECT_FALSE(v.isHidden());
    // Far along the sheet the thumb is at its smallest and at the track's end.
    EXPECT_FLOAT_EQ(view->getScrollSize(v), 0.1f);
    EXPECT_FLOAT_EQ(view->getScrollOffset(v), 0.9f);
    view->scrollViewDidEndDraggingWillDecelerate(*view->transparentScrollView(), false);
    EXPECT_TRUE(v.isHidden() && h.isHidden());
    // An indicator of another view gets the neutral answers.
    pf::Ref<pf::View> other = pf::make<pf::View>();
    pf::Ref<ZVVertScrollIndicator> stranger = pf::make<ZVVertScrollIndicator>(*other);
    EXPECT_FLOAT_EQ(view->getScrollSize(*stranger), 0.1f);
    EXPECT_FLOAT_EQ(view->getScrollOffset(*stranger), 0.0f);
}

// The view and its subtree as shown, in a bitmap of its size (y down).
std::unique_ptr<pg::Context> render(pf::View& v)
{
    const pg::Rect b = v.bounds();
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(b.w), int(b.h));
    c->translateCTM(0, b.h);
    c->scaleCTM(1, -1);
    v.layer().renderInContext(*c);
    c->flush();
    return c;
}

// Pixels of the last column and the last row of the cell area that are not
// the cells' white (with white gridlines the whole area is white).
int uncoveredEdgePixels(pf::View& v)
{
    const pg::Rect b = v.bounds();
    const int w = int(b.w), h = int(b.h);
    std::unique_ptr<pg::Context> shot = render(v);
    int n = 0;
    for (int y = 32; y < h; ++y)
        n += (shot->pixel(w - 1, y) & 0xffffff) != 0xffffffu;
    for (int x = 44; x < w; ++x)
        n += (shot->pixel(x, h - 1) & 0xffffff) != 0xffffffu;
    return n;
}

// The cell area stays covered by the cells wherever a pinch, a pan or a
// rotation leaves the offset: the content view lies on the content scroll
// view's offset, whole points, and the headings on the same offset.
TEST_F(SheetScroll, CellAreaCoveredAtFractionalOffsets)
{
    view->SetColor(GridColors::kGridline, pf::Color::white(1));
    CustomScrollView& t = *view->transparentScrollView();
    auto covered = [&](const std::string& what) {
        const pg::Point o = view->contentScrollView()->contentOffset();
        const pg::Rect d = view->dataContentView()->frame();
        const pg::Rect f = static_cast<const pf::View*>(view->contentScrollView())->frame();
        EXPECT_EQ(o.x, std::trunc(o.x)) << what;
        EXPECT_EQ(o.y, std::trunc(o.y)) << what;
        EXPECT_TRUE(d.x <= o.x && d.x + d.w >= o.x + f.w) << what << ": " << d.x << " " << o.x;
        EXPECT_TRUE(d.y <= o.y && d.y + d.h >= o.y + f.h) << what << ": " << d.y << " " << o.y;
        EXPECT_EQ(view->colsHeadingScrollView()->contentOffset().x, o.x) << what;
        EXPECT_EQ(view->rowsHeadingScrollView()->contentOffset().y, o.y) << what;
        EXPECT_EQ(uncoveredEdgePixels(*view), 0) << what;
    };

    // Pinches ended at scales that give fractional centres, from offsets
    // near the origin, far down the sheet and at its end, across the zoom
    // range.
    struct Case
    {
        double x, y, scale;
    } cases[] = {{0, 0, 1.37},     {1000.4, 2000.7, 1.37}, {333, 777, 0.61},   {50, 20, 2.0},
                 {120, 95, 0.5},   {5555, 44444, 1.13},   {1e7, 1e7, 0.93},   {1e7, 1e7, 1.9},
                 {701, 301, 1.77}, {17, 9, 0.55}};
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y) + " x" + std::to_string(c.scale);
        panTo(c.x, c.y);
        view->zoomingView()->setTransform(pg::Affine::scaling(c.scale, c.scale));
        view->updateDuringZoom(t);
        view->scrollViewDidEndZoomingWithViewAtScale(t, view->zoomingView(), c.scale);
        covered(what + " at the end");
        EXPECT_EQ(t.contentOffset().x, view->contentScrollView()->contentOffset().x) << what;
        clock.advance(0.1);
        covered(what + " settled");
        // A pan to a fractional offset, as a fling leaves one.
        panTo(t.contentOffset().x + 10.6, t.contentOffset().y + 7.3);
        covered(what + " panned");
        view->scrollViewDidEndDecelerating(t);
        covered(what + " decelerated");
        view->setContentOffset(pg::Point{c.x + 0.5, c.y + 0.75});
        covered(what + " set");
    }

    // The window's own fingers: a pinch through the driver.
    pf::Screen::main().configure(pf::Size{400, 300}, 1);
    pf::Application::shared().reset();
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 400, 300});
    window->makeKeyAndVisible();
    window->addSubview(view);
    for (double to : {137.0, 61.0, 173.0})
    {
        clock.advance(1);
        pf::Driver::pinch(pg::Point{44 + 178.3, 32 + 134.6}, 100, to, 5, 0.25);
        clock.advance(0.1);
        covered("driver pinch to " + std::to_string(to));
    }

    // A rotation relayout at a fractional offset.
    view->setFrame(pg::Rect{0, 0, 300, 400});
    view->layoutSubviewsWithAnim();
    view->layoutSubviewsAnimFinished();
    covered("rotated");
    view->removeFromSuperview();
    pf::Application::shared().reset();
    window.reset();
    pf::RunLoop::main().runUntilIdle();
}

// Mid-pinch, fingers down: the cells drawn at 0.85 are only scaled by the
// live transform (and the checkered background shows where they end), the
// headings follow at the live zoom. The screen against its committed
// reference (ZV_UPDATE_SNAPSHOTS=1 rewrites it); a mismatch leaves the
// picture in the build folder.
TEST_F(SheetScroll, MidPinchPicture)
{
    for (const auto& [row, col, text] : {std::tuple<int, int, const char*>{0, 0, "Zoom"}, {1, 1, "1.275"},
                                         {2, 2, "mid-pinch"}, {5, 1, "=B2*2"}})
    {
        m_controller.SetActiveCell(TCellRef(row, col), false);
        m_controller.SetSelectedRange(TCellRange(row, col, row, col));
        CsString value, error;
        value.append(text);
        ASSERT_TRUE(m_controller.Engine()->ChangeCellValue(value, error)) << text;
    }
    m_controller.SetActiveCell(TCellRef(1, 1), false);
    m_controller.SetSelectedRange(TCellRange(1, 1, 2, 2));
    view->invalidate();
    pf::Screen::main().configure(pf::Size{400, 300}, 1);
    pf::Application::shared().reset();
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 400, 300});
    window->makeKeyAndVisible();
    window->addSubview(view);
    clock.advance(1);
    // Shown once before the fingers come down, as on the screen: the pinch
    // only transforms what was drawn.
    ASSERT_TRUE(pf::Driver::snapshot(1));

    // Two fingers 80 points apart around (150, 120), spread to 120.
    const pg::Point c{150, 120};
    auto fingers = [&](pf::Touch::Phase phase, double span) {
        const int p = int(phase);
        ASSERT_TRUE(pf::Application::shared().sendTouches(
            {{1, p, pg::Point{c.x - span / 2, c.y}}, {2, p, pg::Point{c.x + span / 2, c.y}}}));
        pf::Driver::runUntilIdle();
    };
    fingers(pf::Touch::Phase::Began, 80);
    for (double span : {90.0, 100.0, 110.0, 120.0})
    {
        clock.advance(0.05);
        fingers(pf::Touch::Phase::Moved, span);
    }
    EXPECT_TRUE(view->didZoom());
    EXPECT_FLOAT_EQ(view->zoomRate(), 0.85f) << "not redrawn at the new zoom yet";
    EXPECT_NEAR(view->dataContentView()->transform().a, 1.5, 0.01);
    EXPECT_NEAR(view->zoomRateFloat(), 1.275, 0.01);

    pg::ImageRef shot = pf::Driver::snapshot(1);
    ASSERT_TRUE(shot);
    const std::string name = "scroll-mid-pinch";
    const std::string reference = ZV_SOURCE_DIR "/apps/spreadsheet/gui/tests/data/snapshots/" + name + ".png";
    if (std::getenv("ZV_UPDATE_SNAPSHOTS"))
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(want) << reference;
    const pf::test::ImageDifference d = pf::test::compareImages(*shot, *want, 40);
    if (!pf::test::withinLimits(d, pf::test::CompareLimits()))
    {
        pf::Driver::savePng(name + "-actual.png", 1);
        ADD_FAILURE() << name << ": mean " << d.mad[0] << "/" << d.mad[1] << "/" << d.mad[2] << " within "
                      << d.within;
    }

    // A redraw while the fingers are down (an edit arriving from the queue)
    // draws the cells where they were, not shifted by the scaled box.
    view->dataContentView()->invalidate();
    pf::Driver::runUntilIdle();
    pg::ImageRef redrawn = pf::Driver::snapshot(1);
    ASSERT_TRUE(redrawn);
    const pf::test::ImageDifference dr = pf::test::compareImages(*redrawn, *want, 40);
    if (!pf::test::withinLimits(dr, pf::test::CompareLimits()))
    {
        pf::Driver::savePng(name + "-redrawn-actual.png", 1);
        ADD_FAILURE() << "redrawn mid-pinch: mean " << dr.mad[0] << "/" << dr.mad[1] << "/" << dr.mad[2] << " within "
                      << dr.within;
    }

    // Lifted: redrawn at the new zoom, the cell area covered.
    fingers(pf::Touch::Phase::Ended, 120);
    clock.advance(0.1);
    EXPECT_NEAR(view->zoomRate(), 1.275, 0.01);
    EXPECT_FALSE(view->didZoom());
    EXPECT_NEAR(view->dataContentView()->transform().a, 1.0, 1e-9);
    view->removeFromSuperview();
    pf::Application::shared().reset();
    window.reset();
    pf::RunLoop::main().runUntilIdle();
}

// The corner drawn into a bitmap of its size (y down).
std::unique_ptr<pg::Context> drawCorner(pf::View& corner)
{
    const pg::Rect b = corner.bounds();
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(b.w), int(b.h));
    c->translateCTM(0, b.h);
    c->scaleCTM(1, -1);
    pg::pushContext(c.get());
    corner.drawRect(b);
    pg::popContext();
    c->flush();
    return c;
}

TEST_F(SheetScroll, CornerSelectsTheWholeSheetAndTurnsBlue)
{
    auto& corner = static_cast<UselessCellView&>(*view->uselessCell());
    m_controller.SetActiveCell(TCellRef(4, 3), false);
    m_controller.SetSelectedRange(TCellRange(4, 3, 9, 6));
    const TCellRange whole(0, 0, 65535, 255);
    // A double tap only shows the menu.
    corner.tapped(2);
    EXPECT_EQ(m_controller.Model()->GetSelectedRange(), TCellRange(4, 3, 9, 6));
    // All rows of a few columns is not the whole sheet: the corner stays grey.
    m_controller.SetSelectedRange(TCellRange(0, 3, 65535, 6));
    std::unique_ptr<pg::Context> grey = drawCorner(corner);
    const uint32_t g = grey->pixel(42, 30);
    EXPECT_NEAR(int((g >> 16) & 255), int(g & 255), 2) << std::hex << g;
    corner.tapped(1);
    EXPECT_EQ(m_controller.Model()->GetSelectedRange(), whole);
    EXPECT_EQ(m_controller.ActiveCell().row, 0);
    EXPECT_EQ(m_controller.ActiveCell().col, 0);
    corner.tapped(1);
    EXPECT_EQ(m_controller.Model()->GetSelectedRange(), whole) << "a second tap keeps it";
    std::unique_ptr<pg::Context> blue = drawCorner(corner);
    const uint32_t p = blue->pixel(42, 30);
    EXPECT_GT(int(p & 255), int((p >> 16) & 255) + 40) << std::hex << p << ": blue near the inner corner";
    // The one-point line on the right and bottom keeps the grey of colour 5.
    for (uint32_t edge : {blue->pixel(43, 10), blue->pixel(10, 31)})
    {
        EXPECT_NEAR(int((edge >> 16) & 255), 138, 2) << std::hex << edge;
        EXPECT_NEAR(int(edge & 255), 138, 2) << std::hex << edge;
    }
    // Far from the inner corner it has faded to white.
    EXPECT_GE(int(blue->pixel(0, 0) & 255), 250);
}

TEST(SheetScrollBare, NoDocumentBuildsTheTreeAndReadsNothing)
{
    pf::Ref<SheetView> view = pf::make<SheetView>(nullptr);
    view->setFrame(pg::Rect{0, 0, 200, 100});
    view->doInit();
    view->ReloadDocument();
    ASSERT_NE(view->transparentScrollView(), nullptr);
    EXPECT_EQ(view->nonemptyDataSize(), (pf::Size{0, 0}));
    // No sheet, no extent: a pan is pulled back to the origin.
    view->transparentScrollView()->setContentOffset(pg::Point{50, 10});
    EXPECT_EQ(view->transparentScrollView()->contentOffset().x, 0);
    EXPECT_EQ(view->contentScrollView()->contentOffset().y, 0);
    view.reset();
    pf::RunLoop::main().runUntilIdle();
}

} // namespace sheet_scroll_test
