/*
 * Tests views, layers, images and text drawing through small scenes whose results are known by
 * hand arithmetic, from logged hook calls or from Python scripts run as child processes. The
 * fixture puts a white 100 x 80 window on a scale 1 screen under a virtual clock; tests add views
 * to it, turn the run loop to get layout, and take snapshots to get drawing. Pixels are read as
 * ARGB with the origin at the top left, so at scale 1 a pixel's coordinates are window points. The
 * image and text tests draw into their own contexts or only measure.
 */
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

void useUiTestFonts()
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
}

// Shares one window and one clock per test. The screen is configured before the window is made.
// TearDown drops the window first, then lets the run loop finish what is pending while the clock
// is still installed, and uninstalls the clock last, because it is a member that dies with the
// fixture.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useUiTestFonts();
        clock.install();
        pf::Screen::main().configure(pf::Size{100, 80}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 100, 80});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

void expectNear(pg::Point a, pg::Point b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

TEST_F(UiTest, ConversionsAcrossRotatedScaledAndScrolledViews)
{
    // outer at (10, 20); scroller inside it with bounds origin (0, 30)
    // (scrolled down by 30); rotated child 90 degrees about its centre;
    // scaled child (2, 3) about its centre.
    auto outer = pf::View::create(pg::Rect{10, 20, 80, 50});
    auto scroller = pf::View::create(pg::Rect{5, 5, 60, 40});
    // Moving the bounds origin shifts what the children show: a point at y 31 inside the scroller
    // appears 1 point below its top edge. In the window that is 20 + 5 + 1 = 26, as the third case
    // expects.
    scroller->setBounds(pg::Rect{0, 30, 60, 40});
    auto rotated = pf::View::create(pg::Rect{10, 40, 20, 10}); // centre (20, 45)
    rotated->setTransform(pf::rotation(M_PI / 2));
    auto scaled = pf::View::create(pg::Rect{0, 0, 10, 10}); // centre (5, 5)
    scaled->setTransform(pg::Affine::scaling(2, 3));
    window->addSubview(outer);
    outer->addSubview(scroller);
    scroller->addSubview(rotated);
    scroller->addSubview(scaled);

    // A null `to` stands for window coordinates. The last case crosses between siblings through
    // their common parent: (10, 10) in `scaled` is (5, 5) from its anchor, scaled to (10, 15), so
    // (15, 20) in the scroller. From the centre of `rotated` that is (-5, -25), turned back by (x,
    // y)->(y, -x) to (-25, 5), and adding the anchor (10, 5) gives (-15, 10).
    struct Case
    {
        const char* what;
        pf::View* from;
        pf::View* to;
        pg::Point p, expected;
    } cases[] = {
        {"outer to window", outer.get(), nullptr, {0, 0}, {10, 20}},
        {"scrolled child to outer", scroller.get(), outer.get(), {0, 30}, {5, 5}},
        {"scrolled child to window", scroller.get(), nullptr, {1, 31}, {16, 26}},
        // rotated bounds (0,0)-(20,10), anchor (10, 5): (0,0) -> (-10,-5)
        // turned 90 degrees (x,y)->(-y,x) = (5,-10), + centre (20,45)
        {"rotated corner to scroller", rotated.get(), scroller.get(), {0, 0}, {25, 35}},
        {"rotated to window", rotated.get(), nullptr, {20, 10}, {15 + 15, 55 + 20 - 30 + 5}},
        {"scaled corner to scroller", scaled.get(), scroller.get(), {0, 0}, {-5, -10}},
        {"scaled to rotated", scaled.get(), rotated.get(), {10, 10}, {-15, 10}},
    };
    for (const Case& c : cases)
    {
        const pg::Point got = c.from->convertPointToView(c.p, c.to);
        expectNear(got, c.expected, c.what);
        // And back.
        const pg::Point back = c.from->convertPointFromView(got, c.to);
        expectNear(back, c.p, c.what);
    }
    // A transformed view's frame is the bounding box of its transformed bounds.
    const pg::Rect f = rotated->frame();
    // Turning swaps the 20 x 10 sides about the centre (20, 45), so the box starts at (20 - 5, 45
    // - 10).
    EXPECT_NEAR(f.x, 15, 1e-9);
    EXPECT_NEAR(f.y, 35, 1e-9);
    EXPECT_NEAR(f.w, 10, 1e-9);
    EXPECT_NEAR(f.h, 20, 1e-9);
    // The size scales with the origin: 10 x 10 becomes 20 x 30 around the centre (5, 5), which
    // puts the left edge at 5 - 10.
    const pg::Rect r = scaled->convertRectToView(pg::Rect{0, 0, 10, 10}, scroller.get());
    EXPECT_NEAR(r.x, -5, 1e-9);
    EXPECT_NEAR(r.w, 20, 1e-9);
    EXPECT_NEAR(r.h, 30, 1e-9);
}

// Counts layout passes and keeps the rectangle of every drawRect call; clip and ctmD hold the
// values of the latest call only. It fills just its upper half, so a picture drawn upside down
// would show red in the wrong rows.
class CountingView : public pf::View
{
public:
    int layouts = 0;
    std::vector<pg::Rect> dirty;
    pg::Rect clip;
    double ctmD = 0;
    void layoutSubviews() override { ++layouts; }
    void drawRect(const pg::Rect& r) override
    {
        dirty.push_back(r);
        pg::Context* c = pg::currentContext();
        clip = c->clipBoundingBox();
        ctmD = c->getCTM().d;
        c->setFillColor(pg::Rgba{1, 0, 0, 1});
        c->fillRect(pg::Rect{0, 0, 10, 5}); // the top half: y points down
    }
};

// The layer counterpart, which draws without a view behind it. It fills its whole bounds, so the
// picture follows the size.
class CountingLayer : public pf::Layer
{
public:
    int draws = 0;
    void drawInContext(pg::Context& c) override
    {
        ++draws;
        c.setFillColor(pg::Rgba{0, 0, 1, 1});
        c.fillRect(bounds());
    }
};
TEST_F(UiTest, LayoutAndDisplayPasses)
{
    auto v = pf::View::create<CountingView>(pg::Rect{0, 0, 10, 10});
    window->addSubview(v);
    pf::Driver::runUntilIdle();
    EXPECT_EQ(v->layouts, 1);
    // Marking twice runs nothing yet and leads to a single pass at the end of the next turn.
    v->setNeedsLayout();
    v->setNeedsLayout();
    EXPECT_EQ(v->layouts, 1);
    pf::RunLoop::main().runOnce();
    EXPECT_EQ(v->layouts, 2); // once, at the end of the turn
    v->setFrame(pg::Rect{0, 0, 10, 10});
    pf::Driver::runUntilIdle();
    EXPECT_EQ(v->layouts, 2); // same size: no layout
    // The size ends where it began, but it did change in between. The first call asks for layout
    // and returning to the old size does not withdraw the request, so one more pass runs.
    v->setFrame(pg::Rect{0, 0, 10, 12});
    v->setFrame(pg::Rect{0, 0, 10, 10});
    pf::Driver::runUntilIdle();
    EXPECT_EQ(v->layouts, 3);

    pg::ImageRef shot = pf::Driver::snapshot();
    // Three layout passes have run by now, yet the view has drawn once: layout alone does not
    // cause drawing.
    ASSERT_EQ(v->dirty.size(), 1u);
    EXPECT_LT(v->ctmD, 0); // y down, on a y-up bitmap
    EXPECT_EQ(shot->pixel(5, 2), 0xFFFF0000u);
    EXPECT_EQ(shot->pixel(5, 7), 0xFFFFFFFFu);
    // Nothing dirty: no drawing. A dirty rectangle: drawn clipped to it.
    pf::Driver::snapshot();
    EXPECT_EQ(v->dirty.size(), 1u);
    v->setNeedsDisplayInRect(pg::Rect{2, 3, 4, 5});
    pf::Driver::snapshot();
    ASSERT_EQ(v->dirty.size(), 2u);
    EXPECT_NEAR(v->clip.x, 2, 1e-9);
    EXPECT_NEAR(v->clip.y, 3, 1e-9);
    EXPECT_NEAR(v->clip.w, 4, 1e-9);
    EXPECT_NEAR(v->clip.h, 5, 1e-9);

    // A layer that backs no view redraws only on setNeedsDisplay or, when it
    // asks for it, a change of size.
    auto l = pf::make<CountingLayer>();
    l->setFrame(pg::Rect{50, 50, 10, 10});
    window->layer().addSublayer(l);
    l->setNeedsDisplay();
    pf::Driver::snapshot();
    EXPECT_EQ(l->draws, 1);
    l->setFrame(pg::Rect{50, 50, 12, 10});
    pg::ImageRef s2 = pf::Driver::snapshot();
    EXPECT_EQ(l->draws, 2); // a new size needs a new backing bitmap
    // A move only changes where the existing bitmap is composited, so the count stays at 2.
    l->setPosition(pg::Point{40, 40});
    pf::Driver::snapshot();
    EXPECT_EQ(l->draws, 2);
    // The flag reacts to a real change of size. Setting the bounds to the 12 x 10 they already
    // have must not redraw.
    l->setNeedsDisplayOnBoundsChange(true);
    l->setBounds(pg::Rect{0, 0, 12, 10});
    pf::Driver::snapshot();
    EXPECT_EQ(l->draws, 2); // same size
    l->setNeedsDisplay();
    pf::Driver::snapshot();
    EXPECT_EQ(l->draws, 3);
    // s2 was taken while the layer still covered (50, 50, 12, 10). The later move to (40, 40) must
    // not alter a picture already handed out.
    EXPECT_EQ(s2->pixel(55, 55), 0xFF0000FFu);
}

TEST_F(UiTest, EntriesOffTheMainThreadThrow1004)
{
    auto v = pf::View::create(pg::Rect{0, 0, 10, 10});
    std::vector<int> codes;
    // Exceptions are caught inside the worker, since one that left the thread function would end
    // the program. Only the worker writes `codes`, and the test reads it after join, so it needs
    // no lock.
    std::thread worker([&] {
        auto attempt = [&](const std::function<void()>& f) {
            try
            {
                f();
                codes.push_back(0);
            }
            catch (const CsException& e)
            {
                codes.push_back(e.m_code);
            }
        };
        attempt([&] { v->setFrame(pg::Rect{1, 1, 1, 1}); });
        attempt([&] { v->frame(); });
        attempt([&] { v->layer().setOpacity(0.5); });
        attempt([&] { pf::make<pf::Window>(); });
        attempt([&] { pf::RunLoop::main().perform([] {}); }); // allowed from anywhere
    });
    worker.join();
    // The order follows the attempts. Even reading a frame is refused, as are changing a layer and
    // creating a window; only queueing work on the main run loop goes through, recorded as 0.
    EXPECT_EQ(codes, (std::vector<int>{1004, 1004, 1004, 1004, 0}));
}

TEST_F(UiTest, SubviewOrderAndMoveHooks)
{
    // Appends a short mark for each hook, with a 0 where the will-hooks receive null, which means
    // leaving. The hooks write through `log`, so it must be set before the view is first added.
    struct Hooked : pf::View
    {
        std::string* log;
        void willMoveToSuperview(pf::View* s) override { *log += s ? "ws " : "ws0 "; }
        void didMoveToSuperview() override { *log += "ds "; }
        void willMoveToWindow(pf::Window* w) override { *log += w ? "ww " : "ww0 "; }
        void didMoveToWindow() override { *log += "dw "; }
    };
    std::string log;
    auto h = pf::make<Hooked>();
    h->log = &log;
    auto parent = pf::View::create();
    parent->addSubview(h);
    // The parent is in no window yet, so the window hooks stay silent. They come when the parent
    // itself is added, and then without the superview hooks, because h keeps its superview.
    EXPECT_EQ(log, "ws ds ");
    log.clear();
    window->addSubview(parent);
    EXPECT_EQ(log, "ww dw ");
    EXPECT_EQ(h->window(), window.get());
    log.clear();
    h->removeFromSuperview();
    // On removal both will-hooks come before both did-hooks, superview before window within each
    // pair.
    EXPECT_EQ(log, "ws0 ww0 ds dw ");
    EXPECT_EQ(h->window(), nullptr);

    auto a = pf::View::create(), b = pf::View::create(), c = pf::View::create();
    a->setTag(1), b->setTag(2), c->setTag(3);
    // Returns the tags from back to front and checks on the way that the sublayers stand in the
    // same order as the subviews. A tag becomes one character, so this works for tags 0 to 9.
    auto order = [&] {
        std::string s;
        for (const auto& v : parent->subviews())
            s += char('0' + v->tag());
        std::string layers;
        for (const auto& l : parent->layer().sublayers())
            for (const auto& v : parent->subviews())
                if (&v->layer() == l.get())
                    layers += char('0' + v->tag());
        EXPECT_EQ(s, layers);
        return s;
    };
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c);
    EXPECT_EQ(order(), "123");
    parent->bringSubviewToFront(a.get());
    EXPECT_EQ(order(), "231");
    parent->sendSubviewToBack(c.get());
    EXPECT_EQ(order(), "321");
    // Inserting a view that is already a subview moves it instead of adding it twice. Taking 3 out
    // of "321" leaves "21", and placing it just above 2 gives "231".
    parent->insertSubviewAbove(c, b.get());
    EXPECT_EQ(order(), "231");
    parent->insertSubviewBelow(a, b.get());
    EXPECT_EQ(order(), "123");
    parent->exchangeSubviewAtIndexWithSubviewAtIndex(0, 2);
    EXPECT_EQ(order(), "321");
    parent->insertSubviewAtIndex(b, 0);
    EXPECT_EQ(order(), "231");
    // The search goes below direct subviews: c sits in `parent`, not in the window itself. An
    // unknown tag gives null.
    EXPECT_EQ(window->viewWithTag(3), c.get());
    EXPECT_EQ(window->viewWithTag(9), nullptr);
    // A view cannot become its own descendant's subview.
    a->addSubview(parent);
    EXPECT_EQ(parent->superview(), window.get());
}

// The hook that ends an insertion comes after every move notification, and a
// view may hand the new subview on from there; a frame filter changes how
// one view takes frames and no other.
TEST_F(UiTest, CompletedInsertionHookAndFrameFilter)
{
    // Logs the insertion hooks of the receiving view and, when `next` is set, passes the new
    // subview on to it.
    struct Passer : pf::View
    {
        std::string* log;
        pf::View* next = nullptr;
        void didAddSubview(pf::View*) override { *log += "add "; }
        void didCompleteAddingSubview(pf::View* v) override
        {
            *log += "complete ";
            // addSubview takes an owning reference, so one is made from the raw pointer. It also
            // keeps the view alive while it changes superviews.
            if (next)
                next->addSubview(std::static_pointer_cast<pf::View>(v->shared_from_this()));
        }
    };
    struct Hooked : pf::View
    {
        std::string* log;
        void didMoveToSuperview() override { *log += "ds "; }
        void didMoveToWindow() override { *log += "dw "; }
    };
    std::string log;
    auto passer = pf::make<Passer>();
    passer->log = &log;
    auto other = pf::View::create();
    window->addSubview(passer);
    window->addSubview(other);
    auto h = pf::make<Hooked>();
    h->log = &log;
    passer->addSubview(h);
    // didAddSubview comes before the move notifications and the completing hook after them, so at
    // that point the view is fully in place and can be moved again.
    EXPECT_EQ(log, "add ds dw complete ");
    EXPECT_EQ(h->superview(), passer.get());
    // Handed on: a whole second insertion, into the other view (the same
    // window: no window hooks).
    log.clear();
    auto h2 = pf::make<Hooked>();
    h2->log = &log;
    passer->next = other.get();
    passer->addSubview(h2);
    // The second insertion adds only "ds": `other` is a plain view that logs nothing, and h2 stays
    // in the same window.
    EXPECT_EQ(log, "add ds dw complete ds ");
    EXPECT_EQ(h2->superview(), other.get());
    EXPECT_EQ(h2->window(), window.get());
    // Only h is left; h2 went to the other view rather than being held by both.
    EXPECT_EQ(passer->subviews().size(), 1u);

    // Only the filtered view keeps its size; zero-sized frames place its centre.
    auto same = [](const pg::Rect& a, const pg::Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    auto filtered = pf::View::create(pg::Rect{0, 0, 10, 10});
    auto plain = pf::View::create(pg::Rect{0, 0, 10, 10});
    // The filter takes the place of the normal frame change. A frame with a size is simply dropped
    // here, and one of zero size supplies a centre.
    filtered->setFrameFilter([](pf::View& v, const pg::Rect& f) {
        if (f.w == 0 && f.h == 0)
            v.setCenter(pg::Point{f.x, f.y});
    });
    filtered->setFrame(pg::Rect{30, 40, 50, 60});
    plain->setFrame(pg::Rect{30, 40, 50, 60});
    EXPECT_TRUE(same(filtered->frame(), pg::Rect{0, 0, 10, 10}));
    EXPECT_TRUE(same(plain->frame(), pg::Rect{30, 40, 50, 60}));
    filtered->setFrame(pg::Rect{30, 40, 0, 0});
    // The 10 x 10 size is kept and centred on (30, 40), so the origin is (30 - 5, 40 - 5).
    EXPECT_TRUE(same(filtered->frame(), pg::Rect{25, 35, 10, 10}));
    // A null filter brings back ordinary frame setting.
    filtered->setFrameFilter(nullptr);
    filtered->setFrame(pg::Rect{1, 2, 3, 4});
    EXPECT_TRUE(same(filtered->frame(), pg::Rect{1, 2, 3, 4}));
}

TEST_F(UiTest, AutoresizingMatchesIndependentArithmetic)
{
    // Every mask, a few parent size changes: the frames the check computes
    // by its own arithmetic.
    const std::string script = ZV_SOURCE_DIR "/platform/ui/tests/autoresize_check.py";
    FILE* p = popen((std::string(ZV_PYTHON) + " " + script).c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // A script that fails is reported here, before its output is parsed.
    ASSERT_EQ(pclose(p), 0);
    std::istringstream lines(out);
    int checked = 0;
    unsigned mask;
    double pw, ph, nw, nh, x, y, w, h, ex, ey, ew, eh;
    // A row holds 13 numbers: the mask, the parent's old and new size, the child's frame before,
    // and the frame expected after. Reading stops at the first row that does not parse.
    while (lines >> mask >> pw >> ph >> nw >> nh >> x >> y >> w >> h >> ex >> ey >> ew >> eh)
    {
        auto parent = pf::View::create(pg::Rect{0, 0, pw, ph});
        auto child = pf::View::create(pg::Rect{x, y, w, h});
        child->setAutoresizingMask(mask);
        parent->addSubview(child);
        // The child must already be a subview, because it is this size change that resizes it. Its
        // new frame can be read at once, with no turn of the run loop.
        parent->setFrame(pg::Rect{0, 0, nw, nh});
        const pg::Rect f = child->frame();
        EXPECT_NEAR(f.x, ex, 1e-9) << mask << " " << nw << "x" << nh;
        EXPECT_NEAR(f.y, ey, 1e-9) << mask;
        EXPECT_NEAR(f.w, ew, 1e-9) << mask;
        EXPECT_NEAR(f.h, eh, 1e-9) << mask;
        // Without autoresizesSubviews nothing moves.
        parent->setAutoresizesSubviews(false);
        parent->setFrame(pg::Rect{0, 0, pw * 3, ph * 3});
        EXPECT_TRUE(pf::rectsEqual(child->frame(), f));
        ++checked;
    }
    // Guards against output that is empty or ends early, which would otherwise pass with few or no
    // checks: the 64 masks with at least 3 size changes make 192 rows.
    EXPECT_GE(checked, 64 * 3);
}

TEST_F(UiTest, CompositingOpacityClipsMasksAndReplicas)
{
    // A translucent parent draws its overlapping children as one group.
    auto group = pf::View::create(pg::Rect{0, 0, 40, 40});
    // Half-transparent black over white gives about 128. Were the children blended one by one,
    // their overlap at (20, 20) would come out near 64.
    group->setAlpha(0.5);
    auto r1 = pf::View::create(pg::Rect{0, 0, 30, 30});
    r1->setBackgroundColor(pf::Color{0, 0, 0, 1});
    auto r2 = pf::View::create(pg::Rect{10, 10, 30, 30});
    r2->setBackgroundColor(pf::Color{0, 0, 0, 1});
    group->addSubview(r1);
    group->addSubview(r2);
    window->addSubview(group);
    // Clipping, hidden and nearly transparent views.
    auto clip = pf::View::create(pg::Rect{50, 0, 20, 20});
    clip->setClipsToBounds(true);
    // Twice the size of its clipping parent, so (75, 15) lies inside this view but outside the
    // clip, and stays white only if the clip works.
    auto big = pf::View::create(pg::Rect{0, 0, 40, 40});
    big->setBackgroundColor(pf::Color{0, 0, 1, 1});
    clip->addSubview(big);
    window->addSubview(clip);
    auto hidden = pf::View::create(pg::Rect{80, 0, 10, 10});
    hidden->setBackgroundColor(pf::Color{1, 0, 0, 1});
    hidden->setHidden(true);
    auto faint = pf::View::create(pg::Rect{90, 0, 10, 10});
    faint->setBackgroundColor(pf::Color{1, 0, 0, 1});
    // Below 0.01 a view is left out altogether. Blending it even at 0.009 would tint the white by
    // about 2 levels, and the test asks for exact white.
    faint->setAlpha(0.009);
    window->addSubview(hidden);
    window->addSubview(faint);
    // A mask layer keeps the left half; a replicator repeats a square.
    auto masked = pf::View::create(pg::Rect{0, 50, 20, 20});
    masked->setBackgroundColor(pf::Color{0, 1, 0, 1});
    auto m = pf::Layer::create();
    // The mask's frame is in the masked layer's own coordinates, so it covers the left 10 of 20
    // points. Its black is opaque and therefore keeps the content; the colour itself does not
    // show.
    m->setFrame(pg::Rect{0, 0, 10, 20});
    m->setBackgroundColor(pf::Color{0, 0, 0, 1});
    masked->layer().setMask(m);
    window->addSubview(masked);
    auto rep = pf::ReplicatorLayer::create();
    rep->setFrame(pg::Rect{30, 50, 70, 10});
    rep->setInstanceCount(3);
    // Each copy is shifted 20 points from the one before, so the squares start at 30, 50 and 70.
    // Pixels 45 and 95 check the gap between copies and that no fourth one appears.
    rep->setInstanceTransform(pg::Affine::translation(20, 0));
    auto sq = pf::Layer::create();
    sq->setFrame(pg::Rect{0, 0, 10, 10});
    sq->setBackgroundColor(pf::Color{1, 0, 1, 1});
    rep->addSublayer(sq);
    window->layer().addSublayer(rep);

    pg::ImageRef s = pf::Driver::snapshot();
    ASSERT_TRUE(s);
    // One channel is enough, since black over white leaves all three equal.
    auto grey = [](uint32_t p) { return int(p & 0xFF); };
    EXPECT_NEAR(grey(s->pixel(5, 5)), 128, 1);   // one child
    EXPECT_NEAR(grey(s->pixel(20, 20)), 128, 1); // both: still half, one group
    EXPECT_EQ(s->pixel(65, 15), 0xFF0000FFu);    // inside the clip
    EXPECT_EQ(s->pixel(75, 15), 0xFFFFFFFFu);    // outside it
    EXPECT_EQ(s->pixel(85, 5), 0xFFFFFFFFu);     // hidden
    EXPECT_EQ(s->pixel(95, 5), 0xFFFFFFFFu);     // alpha below 0.01
    EXPECT_EQ(s->pixel(5, 60), 0xFF00FF00u);
    EXPECT_EQ(s->pixel(15, 60), 0xFFFFFFFFu);
    EXPECT_EQ(s->pixel(35, 55), 0xFFFF00FFu);
    EXPECT_EQ(s->pixel(45, 55), 0xFFFFFFFFu);
    EXPECT_EQ(s->pixel(55, 55), 0xFFFF00FFu);
    EXPECT_EQ(s->pixel(75, 55), 0xFFFF00FFu);
    EXPECT_EQ(s->pixel(95, 55), 0xFFFFFFFFu);
    // At scale 2 the picture has twice the pixels.
    pg::ImageRef s2 = pf::Driver::snapshot(2);
    EXPECT_EQ(s2->width(), 200);
    EXPECT_EQ(s2->height(), 160);
    // Pixel (131, 31) is the point (65.5, 15.5), inside the clip as (65, 15) was at scale 1.
    EXPECT_EQ(s2->pixel(131, 31), 0xFF0000FFu);
}

TEST_F(UiTest, StretchableImagesKeepTheirCaps)
{
    // A 5 x 5 picture: a red 2-pixel frame on the left and top, green
    // stretch column and row, blue right and bottom caps.
    std::vector<uint32_t> px(25);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            px[y * 5 + x] = x < 2 || y < 2 ? 0xFFFF0000u : x == 2 || y == 2 ? 0xFF00FF00u : 0xFF0000FFu;
    // The last argument is the length of a row in bytes: 5 pixels of 4 bytes.
    pf::ImageRef image = pf::Image::withBitmap(
        pg::Image::fromArgb32(reinterpret_cast<const unsigned char*>(px.data()), 5, 5, 20));
    // Caps of 2 leave column 2 and row 2 to stretch, and 5 - 2 - 1 = 2 for the right and bottom
    // caps. Drawn 20 wide, the middle covers x 2 to 17 and the right cap starts at 18; drawn 10
    // high, the bottom cap starts at y 8.
    pf::ImageRef st = image->stretchableImage(2, 2);
    ASSERT_TRUE(pf::ImageContext::begin(pf::Size{20, 10}, false, 1));
    st->drawInRect(pg::Rect{0, 0, 20, 10});
    // The image is taken while its context is still current, so this comes before end().
    pf::ImageRef out = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    ASSERT_TRUE(out);
    const pg::Image& b = *out->bitmap();
    EXPECT_EQ(b.pixel(1, 1), 0xFFFF0000u);   // top-left cap as it is
    EXPECT_EQ(b.pixel(10, 5), 0xFF00FF00u);  // the middle stretches
    EXPECT_EQ(b.pixel(18, 8), 0xFF0000FFu);  // bottom-right cap
    EXPECT_EQ(b.pixel(17, 8), 0xFF00FF00u);  // caps keep their width (2)
    EXPECT_EQ(b.pixel(10, 1), 0xFFFF0000u);
    // Up-oriented drawing is upright in a y-down context.
    ASSERT_TRUE(pf::ImageContext::begin(pf::Size{5, 5}, false, 2));
    image->drawInRect(pg::Rect{0, 0, 5, 5});
    pf::ImageRef up = pf::ImageContext::imageFromCurrentContext();
    pf::ImageContext::end();
    EXPECT_EQ(up->bitmap()->width(), 10);
    EXPECT_EQ(up->bitmap()->pixel(1, 9), 0xFFFF0000u); // left column red
    // Pixel (9, 9) at scale 2 falls in source pixel (4, 4), which is blue. Upside down it would
    // fall in row 0, which is red.
    EXPECT_EQ(up->bitmap()->pixel(9, 9), 0xFF0000FFu); // bottom-right blue
    // The size is in points, so it stays 5 although the bitmap is 10 pixels wide.
    EXPECT_EQ(up->size().w, 5);
}

// Runs the configured Python and returns what it prints. Arguments are wrapped in single quotes
// for the shell, which keeps spaces intact, but an argument must not contain a single quote
// itself. The exit status is not passed on: callers notice a failed script by the missing picture
// or number.
std::string runPython(const std::vector<std::string>& args)
{
    std::string cmd = ZV_PYTHON;
    for (const auto& a : args)
        cmd += " '" + a + "'";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}
TEST_F(UiTest, OrientationsDrawAsPilTransposes)
{
    // The picture each orientation shows, made by PIL from the same file.
    const std::string folder = zvtest::makeTempDir("zvtest-orient");
    ASSERT_FALSE(folder.empty());
    runPython({ZV_SOURCE_DIR "/platform/ui/tests/orientation_check.py", folder});
    pf::ImageRef source = pf::Image::fromFile(folder + "/source.png");
    ASSERT_TRUE(source) << "orientation_check.py (python3-pil) made no picture";
    using O = pf::Image::Orientation;
    const std::pair<O, const char*> cases[] = {
        {O::Up, "up"},
        {O::Down, "down"},
        {O::Left, "left"},
        {O::Right, "right"},
        {O::UpMirrored, "up-mirrored"},
        {O::DownMirrored, "down-mirrored"},
        {O::LeftMirrored, "left-mirrored"},
        {O::RightMirrored, "right-mirrored"},
    };
    for (const auto& c : cases)
    {
        pg::ImageRef expected = pf::test::readPng(folder + "/" + c.second + ".png");
        ASSERT_TRUE(expected) << c.second;
        for (double scale : {1.0, 2.0})
        {
            // The same pixels as a picture of scale 2 drawn at scale 2.
            pf::ImageRef image = pf::Image::withBitmap(source->bitmap(), scale, c.first);
            const pf::Size size = image->size();
            EXPECT_EQ(size.w * scale, expected->width()) << c.second;
            EXPECT_EQ(size.h * scale, expected->height()) << c.second;
            // Picture and context have the same scale, so one source pixel lands on one target
            // pixel. Nothing is resampled, and the comparison can be exact.
            ASSERT_TRUE(pf::ImageContext::begin(size, false, scale));
            image->drawInRect(pg::Rect{0, 0, size.w, size.h});
            pf::ImageRef drawn = pf::ImageContext::imageFromCurrentContext();
            pf::ImageContext::end();
            ASSERT_TRUE(drawn);
            const pg::Image& b = *drawn->bitmap();
            ASSERT_EQ(b.width(), expected->width()) << c.second;
            ASSERT_EQ(b.height(), expected->height()) << c.second;
            // Mismatches are counted so that a wrong orientation gives one failure rather than one
            // per pixel.
            int wrong = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x)
                    wrong += b.pixel(x, y) != expected->pixel(x, y);
            EXPECT_EQ(wrong, 0) << c.second << " at scale " << scale;
        }
    }
}

TEST_F(UiTest, DigitStringsMeasureTheSumOfTheFacesAdvances)
{
    const pf::Font font = pf::Font::systemFontOfSize(13);
    ASSERT_FALSE(font.isNull());
    const std::vector<std::string> digits = {"0", "1234567890", "999", "10.5"};
    std::istringstream expected(
        runPython({ZV_SOURCE_DIR "/platform/ui/tests/digit_advances.py", "13", "0", "1234567890", "999", "10.5"}));
    // The script gets the strings in the order of `digits` and its widths are read back in that
    // order, so the two lists must be changed together. The 13 passed to it is the font size used
    // above.
    for (const std::string& d : digits)
    {
        double want = -1;
        ASSERT_TRUE(expected >> want) << "python3-fonttools gave no width";
        // Widens character by character, which is correct for the ASCII digits and point used
        // here.
        const std::u16string text(d.begin(), d.end());
        EXPECT_NEAR(pf::TextDrawing::width(text, font), want, 1e-6) << d;
        // The huge width keeps the text on one line, so measuring and plain width must agree.
        EXPECT_NEAR(pf::TextDrawing::measure(text, font, 1e9, pf::LineBreakMode::WordWrap).w, want, 1e-6) << d;
    }
}

TEST_F(UiTest, TextLinesWrapTruncateAndShrink)
{
    const pf::Font font = pf::Font::systemFontOfSize(10);
    const std::u16string text = u"alpha beta gamma delta";
    const double w = pf::TextDrawing::width(u"alpha beta", font);
    // The wider of the two expected lines, plus a little slack so that rounding cannot push the
    // last word onto another line.
    const double lineWidth = std::max(w, pf::TextDrawing::width(u"gamma delta", font)) + 0.01;
    // Returns only the text of the lines. A limit of 0 lines means no limit.
    auto texts = [&](double width, pf::LineBreakMode mode, int lines) {
        std::vector<std::u16string> out;
        for (const auto& l : pf::TextDrawing::layout(text, font, width, mode, lines))
            out.push_back(l.text);
        return out;
    };
    using V = std::vector<std::u16string>;
    EXPECT_EQ(texts(lineWidth, pf::LineBreakMode::WordWrap, 0), (V{u"alpha beta", u"gamma delta"}));
    EXPECT_EQ(texts(1e9, pf::LineBreakMode::WordWrap, 0), (V{text}));
    // A word wider than the line breaks between characters.
    const double narrow = pf::TextDrawing::width(u"alp", font) + 0.01;
    // The limit of 2 ends the result after the first word's pieces. Word wrapping drops the
    // remaining words without an ellipsis.
    EXPECT_EQ(texts(narrow, pf::LineBreakMode::WordWrap, 2), (V{u"alp", u"ha"}));
    EXPECT_EQ(texts(w + 0.01, pf::LineBreakMode::CharacterWrap, 1), (V{u"alpha beta"}));
    // Truncation on one line.
    const std::vector<pf::TextDrawing::Line> tail = pf::TextDrawing::layout(text, font, w, pf::LineBreakMode::TruncateTail, 1);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0].text.back(), u'\u2026');
    EXPECT_EQ(tail[0].text.substr(0, 5), u"alpha");
    EXPECT_LE(tail[0].width, w + 1e-9);
    const auto head = pf::TextDrawing::layout(text, font, w, pf::LineBreakMode::TruncateHead, 1);
    EXPECT_EQ(head[0].text.front(), u'\u2026');
    EXPECT_EQ(head[0].text.substr(head[0].text.size() - 5), u"delta");
    // Text is cut from the middle, so both ends survive with the ellipsis somewhere between them.
    const auto middle = pf::TextDrawing::layout(text, font, w, pf::LineBreakMode::TruncateMiddle, 1);
    EXPECT_EQ(middle[0].text.substr(0, 3), u"alp");
    EXPECT_EQ(middle[0].text.substr(middle[0].text.size() - 3), u"lta");
    EXPECT_NE(middle[0].text.find(u'\u2026'), std::u16string::npos);
    EXPECT_LE(middle[0].width, w + 1e-9);
    // Two lines allowed: the second holds the rest, truncated at its end.
    const auto two = pf::TextDrawing::layout(text + u" epsilon", font, lineWidth, pf::LineBreakMode::TruncateTail, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].text, u"alpha beta");
    EXPECT_EQ(two[1].text.substr(0, 6), u"gamma ");
    EXPECT_EQ(two[1].text.back(), u'\u2026');
    // Newlines always break, even with unlimited width and a truncating mode.
    EXPECT_EQ(pf::TextDrawing::layout(u"one\ntwo\nthree", font, 1e9, pf::LineBreakMode::TruncateTail, 0).size(), 3u);
    // Shrinking tries whole points down to the minimum.
    const double full = pf::TextDrawing::width(text, font);
    // A text that fits exactly keeps its size of 10.
    EXPECT_EQ(pf::TextDrawing::fittingFontSize(text, font, full, 6), 10);
    const double at8 = pf::TextDrawing::width(text, font.withSize(8));
    // At 9 points the text is still too wide, so the search goes on to 8.
    EXPECT_EQ(pf::TextDrawing::fittingFontSize(text, font, at8 + 0.01, 6), 8);
    // Nothing fits in 1 point. The minimum of 6 is returned all the same, so the result does not
    // promise that the text fits.
    EXPECT_EQ(pf::TextDrawing::fittingFontSize(text, font, 1, 6), 6);
}

} // namespace
