// Scroll views driven through pf::Driver on a virtual clock: drags, flings,
// bounces, paging and zooming with the delegate's calls and the offsets at
// given times, and the handover of touches between the scroll view and its
// content.
#include "platform/controls/PfButton.h"
#include "platform/controls/PfScrollView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace scroll_view_test {

using D = pf::Driver;

std::string num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
    return buf;
}

// Logs the delegate's calls; did-scroll only counted, with the flags
// checked on every one.
class Delegate : public pf::Object, public pf::ScrollViewDelegate
{
public:
    std::string log;
    int scrolls = 0;
    bool bothFlags = false;
    pf::Weak<pf::View> zoomView;
    void scrollViewDidScroll(pf::ScrollView& v) override
    {
        ++scrolls;
        bothFlags = bothFlags || (v.isDragging() && v.isDecelerating());
    }
    void scrollViewWillBeginDragging(pf::ScrollView&) override { log += "will drag;"; }
    void scrollViewDidEndDraggingWillDecelerate(pf::ScrollView&, bool d) override
    {
        log += d ? "end drag decelerate;" : "end drag;";
    }
    void scrollViewWillBeginDecelerating(pf::ScrollView&) override { log += "will decelerate;"; }
    void scrollViewDidEndDecelerating(pf::ScrollView& v) override
    {
        log += "end decelerating " + num(v.contentOffset().x) + " " + num(v.contentOffset().y) + ";";
    }
    void scrollViewDidEndScrollingAnimation(pf::ScrollView& v) override
    {
        log += "end animation " + num(v.contentOffset().x) + " " + num(v.contentOffset().y) + ";";
    }
    pf::View* viewForZoomingInScrollView(pf::ScrollView&) override { return zoomView.lock().get(); }
    void scrollViewDidZoom(pf::ScrollView&) override { ++zooms; }
    void scrollViewDidEndZoomingWithViewAtScale(pf::ScrollView&, pf::View*, double scale) override
    {
        log += "end zooming " + num(scale) + ";";
    }
    void scrollViewDidScrollToTop(pf::ScrollView&) override { log += "at top;"; }
    int zooms = 0;
};

// A content view that logs the touches it gets.
class Content : public pf::View
{
public:
    std::string log;
    void touchesBegan(const pf::TouchSet&, pf::Event*) override { log += "began;"; }
    void touchesMoved(const pf::TouchSet&, pf::Event*) override { log += "moved;"; }
    void touchesEnded(const pf::TouchSet&, pf::Event*) override { log += "ended;"; }
    void touchesCancelled(const pf::TouchSet&, pf::Event*) override { log += "cancelled;"; }
};

class ScrollViewTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        scroll.reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // A 320 x 400 scroll view at the window's top over a content of the
    // given size.
    void make(pf::Size content)
    {
        if (scroll)
            scroll->removeFromSuperview();
        scroll = pf::View::create<pf::ScrollView>(pg::Rect{0, 0, 320, 400});
        scroll->setContentSize(content);
        delegate = pf::make<Delegate>();
        scroll->setDelegate(delegate);
        window->addSubview(scroll);
        D::runUntilIdle();
    }
    std::string offset() const { return num(scroll->contentOffset().x) + " " + num(scroll->contentOffset().y); }
    // A drag that stops and rests before lifting (no fling).
    static void dragAndRest(pg::Point from, pg::Point to)
    {
        D::drag(from, to, 10, 0.2);
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::ScrollView> scroll;
    pf::Ref<Delegate> delegate;
};

// The distance a fling of speed v covers by frame n (60 a second) at rate
// r a millisecond, and the frame it stops at (speed under 10).
double flingDistance(double v, double r, int n)
{
    const double t = n / 60.0;
    return v * (1 - std::pow(r, 1000 * t)) / (-1000 * std::log(r));
}
int flingFrames(double v, double r)
{
    int n = 1;
    while (v * std::pow(r, 1000 * n / 60.0) >= 10)
        ++n;
    return n;
}

TEST_F(ScrollViewTest, DragsFlingsBouncesAndPaging)
{
    struct Case
    {
        const char* name;
        pf::Size content;
        std::function<void(pf::ScrollView&)> setup;
        std::function<void()> path;
        // Offsets after the path and at 0.15 s and 3 s after it.
        const char* atLift;
        const char* mid;
        const char* end;
        const char* log;
    };
    // A fling: 100 points up in 0.2 s, 10 moves, lifted at once: 500
    // points a second over the last 100 ms.
    const double fling = 100 + flingDistance(500, 0.998, flingFrames(500, 0.998));
    const double fast = 100 + flingDistance(500, 0.99, flingFrames(500, 0.99));
    const std::string flingEnd = "0.00 " + num(fling);
    const std::string fastEnd = "0.00 " + num(fast);
    const std::string bounceMid =
        "0.00 " + num(-55 * (1 - pf::TimingFunction::named(pf::TimingFunction::Name::EaseOut).valueAt(0.5)));
    const Case cases[] = {
        {"drag and rest", {320, 1200}, nullptr,
         [] {
             D::touchDown(0, {100, 300});
             D::touchMove(0, {100, 250});
             D::touchMove(0, {100, 200});
             D::advance(0.2);
             D::touchUp(0, {100, 200});
         },
         "0.00 100.00", "0.00 100.00", "0.00 100.00", "will drag;end drag;"},
        {"fling", {320, 1200}, nullptr, [] { D::drag({100, 300}, {100, 200}, 10, 0.2); }, "0.00 100.00", nullptr,
         flingEnd.c_str(), nullptr},
        {"fling at the fast rate", {320, 1200},
         [](pf::ScrollView& s) { s.setDecelerationRate(pf::ScrollView::kDecelerationRateFast); },
         [] { D::drag({100, 300}, {100, 200}, 10, 0.2); }, "0.00 100.00", nullptr, fastEnd.c_str(), nullptr},
        {"fling stops at the end", {320, 500}, nullptr, [] { D::drag({100, 300}, {100, 250}, 5, 0.05); },
         "0.00 50.00", nullptr, "0.00 100.00",
         "will drag;end drag decelerate;will decelerate;end decelerating 0.00 100.00;"},
        {"past the top springs back", {320, 1200}, nullptr,
         [] {
             D::touchDown(0, {100, 100});
             D::touchMove(0, {100, 200});
             D::advance(0.2);
             D::touchUp(0, {100, 200});
         },
         "0.00 -55.00", bounceMid.c_str(), "0.00 0.00",
         "will drag;end drag decelerate;will decelerate;end decelerating 0.00 0.00;"},
        {"no bouncing", {320, 1200}, [](pf::ScrollView& s) { s.setBounces(false); },
         [] {
             D::touchDown(0, {100, 100});
             D::touchMove(0, {100, 200});
             D::advance(0.2);
             D::touchUp(0, {100, 200});
         },
         "0.00 0.00", "0.00 0.00", "0.00 0.00", "will drag;end drag;"},
        {"a content that fits does not scroll", {320, 300}, nullptr,
         [] { D::drag({100, 300}, {100, 200}, 10, 0.2); }, "0.00 0.00", "0.00 0.00", "0.00 0.00", ""},
        {"unless it always bounces", {320, 300}, [](pf::ScrollView& s) { s.setAlwaysBounceVertical(true); },
         [] {
             D::touchDown(0, {100, 300});
             D::touchMove(0, {100, 200});
             D::advance(0.2);
             D::touchUp(0, {100, 200});
         },
         "0.00 55.00", nullptr, "0.00 0.00",
         "will drag;end drag decelerate;will decelerate;end decelerating 0.00 0.00;"},
        {"paging: the nearer page", {960, 400}, [](pf::ScrollView& s) { s.setPagingEnabled(true); },
         [] {
             D::touchDown(0, {300, 100});
             D::touchMove(0, {100, 100});
             D::advance(0.2);
             D::touchUp(0, {100, 100});
         },
         "200.00 0.00", nullptr, "320.00 0.00",
         "will drag;end drag decelerate;will decelerate;end decelerating 320.00 0.00;"},
        {"paging: back to the page it left", {960, 400}, [](pf::ScrollView& s) { s.setPagingEnabled(true); },
         [] {
             D::touchDown(0, {300, 100});
             D::touchMove(0, {200, 100});
             D::advance(0.2);
             D::touchUp(0, {200, 100});
         },
         "100.00 0.00", nullptr, "0.00 0.00",
         "will drag;end drag decelerate;will decelerate;end decelerating 0.00 0.00;"},
        {"directional lock", {960, 1200}, [](pf::ScrollView& s) { s.setDirectionalLockEnabled(true); },
         [] {
             D::touchDown(0, {200, 300});
             D::touchMove(0, {200, 280});
             D::touchMove(0, {150, 200});
             D::advance(0.2);
             D::touchUp(0, {150, 200});
         },
         "0.00 100.00", nullptr, "0.00 100.00", "will drag;end drag;"},
        {"scrolling disabled", {320, 1200}, [](pf::ScrollView& s) { s.setScrollEnabled(false); },
         [] { D::drag({100, 300}, {100, 200}, 10, 0.2); }, "0.00 0.00", nullptr, "0.00 0.00", ""},
    };
    for (const Case& c : cases)
    {
        make(c.content);
        if (c.setup)
            c.setup(*scroll);
        c.path();
        EXPECT_EQ(offset(), c.atLift) << c.name;
        D::advance(0.15);
        if (c.mid)
        {
            EXPECT_EQ(offset(), c.mid) << c.name;
        }
        D::advance(2.85);
        EXPECT_EQ(offset(), c.end) << c.name;
        if (c.log)
        {
            EXPECT_EQ(delegate->log, c.log) << c.name;
        }
        EXPECT_FALSE(delegate->bothFlags) << c.name;
        EXPECT_FALSE(scroll->isDecelerating()) << c.name;
    }
}

TEST_F(ScrollViewTest, AFlingScrollsOncePerFrameAndATouchStopsIt)
{
    make(pf::Size{320, 5000});
    D::drag({100, 300}, {100, 200}, 10, 0.2);
    const int dragScrolls = delegate->scrolls;
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_FALSE(scroll->isDragging());
    D::advance(3);
    EXPECT_EQ(delegate->scrolls - dragScrolls, flingFrames(500, 0.998));
    EXPECT_EQ(delegate->log, "will drag;end drag decelerate;will decelerate;end decelerating 0.00 " +
                                 num(100 + flingDistance(500, 0.998, flingFrames(500, 0.998))) + ";");
    // A touch during a fling stops it where it is, and does not scroll.
    make(pf::Size{320, 5000});
    D::drag({100, 300}, {100, 200}, 10, 0.2);
    D::advance(0.5);
    const std::string stopped = offset();
    D::tap({100, 100});
    D::advance(1);
    EXPECT_EQ(offset(), stopped);
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, OffsetsSetByCode)
{
    make(pf::Size{320, 1200});
    scroll->setContentOffset(pg::Point{0, 50});
    EXPECT_EQ(delegate->scrolls, 1);
    scroll->setContentOffset(pg::Point{0, 50});
    EXPECT_EQ(delegate->scrolls, 1) << "no move, no call";
    scroll->setContentOffset(pg::Point{0, 250}, true);
    D::advance(0.15);
    EXPECT_EQ(offset(), "0.00 150.00") << "half way on the ease in and out";
    D::advance(0.2);
    EXPECT_EQ(delegate->log, "end animation 0.00 250.00;");
    scroll->scrollRectToVisible(pg::Rect{0, 700, 10, 100}, false);
    EXPECT_EQ(offset(), "0.00 400.00");
    scroll->scrollRectToVisible(pg::Rect{0, 100, 10, 100}, false);
    EXPECT_EQ(offset(), "0.00 100.00");
    scroll->scrollToTop();
    D::advance(0.5);
    EXPECT_EQ(delegate->log, "end animation 0.00 250.00;end animation 0.00 0.00;at top;");
}

TEST_F(ScrollViewTest, TouchesHandedToTheContent)
{
    struct Case
    {
        const char* name;
        std::function<void(pf::ScrollView&)> setup;
        std::function<void()> path;
        const char* content; // what the content got
        double offset;
    };
    const Case cases[] = {
        // Held 0.15 s, then given whole at the lift.
        {"a quick tap", nullptr, [] { D::tap({100, 100}); }, "began;ended;", 0},
        {"held, then given",
         nullptr,
         [] {
             D::touchDown(0, {100, 100});
             D::advance(0.2);
             D::touchUp(0, {100, 100});
         },
         "began;ended;", 0},
        {"moved at once: scrolls, never given", nullptr,
         [] {
             D::touchDown(0, {100, 200});
             D::touchMove(0, {100, 150});
             D::advance(0.2);
             D::touchUp(0, {100, 150});
         },
         "", 50},
        {"given, then taken back", nullptr,
         [] {
             D::touchDown(0, {100, 200});
             D::advance(0.2);
             D::touchMove(0, {100, 195});
             D::touchMove(0, {100, 150});
             D::touchUp(0, {100, 150});
         },
         "began;moved;cancelled;", 50},
        {"given and kept when it cannot be cancelled",
         [](pf::ScrollView& s) { s.setCanCancelContentTouches(false); },
         [] {
             D::touchDown(0, {100, 200});
             D::advance(0.2);
             D::touchMove(0, {100, 150});
             D::touchUp(0, {100, 150});
         },
         "began;moved;ended;", 0},
        {"not delayed", [](pf::ScrollView& s) { s.setDelaysContentTouches(false); },
         [] {
             D::touchDown(0, {100, 200});
             D::touchMove(0, {100, 150});
             D::touchUp(0, {100, 150});
         },
         "began;cancelled;", 50},
        {"scrolling disabled: all to the content", [](pf::ScrollView& s) { s.setScrollEnabled(false); },
         [] { D::drag({100, 200}, {100, 150}, 2, 0); }, "began;moved;moved;ended;", 0},
    };
    for (const Case& c : cases)
    {
        make(pf::Size{320, 1200});
        auto content = pf::View::create<Content>(pg::Rect{0, 0, 320, 1200});
        scroll->addSubview(content);
        if (c.setup)
            c.setup(*scroll);
        D::runUntilIdle();
        c.path();
        D::advance(1);
        EXPECT_EQ(content->log, c.content) << c.name;
        EXPECT_EQ(scroll->contentOffset().y, c.offset) << c.name;
    }
    // A control keeps its touch: scrolling does not take it back.
    make(pf::Size{320, 1200});
    auto button = pf::Button::buttonWithType(pf::Button::Type::RoundedRect);
    button->setFrame(pg::Rect{50, 150, 200, 100});
    scroll->addSubview(button);
    std::string events;
    auto target = pf::make<pf::Object>();
    button->addTarget(target, "log",
                      [&events](pf::Object&, pf::Control&, pf::Event*) { events += "up inside;"; },
                      pf::ControlEventTouchUpInside);
    D::touchDown(0, {100, 200});
    D::advance(0.2);
    D::touchMove(0, {100, 150});
    D::touchUp(0, {100, 150});
    EXPECT_EQ(events, "up inside;");
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, PinchAndAnimatedZooms)
{
    make(pf::Size{320, 400});
    auto picture = pf::View::create(pg::Rect{0, 0, 320, 400});
    scroll->addSubview(picture);
    delegate->zoomView = picture;
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(2);
    D::runUntilIdle();
    // Spread from 100 to 200 points about the middle: scale 2.
    D::pinch({160, 200}, 100, 200, 5, 0.2);
    EXPECT_EQ(num(scroll->zoomScale()), "2.00");
    EXPECT_EQ(scroll->contentSize().w, 640);
    EXPECT_EQ(picture->frame().w, 640);
    EXPECT_EQ(picture->bounds().w, 320);
    // The point under the fingers stays there.
    EXPECT_EQ(offset(), "160.00 200.00");
    EXPECT_EQ(delegate->log, "end zooming 2.00;");
    EXPECT_GE(delegate->zooms, 5);
    // Beyond the maximum it resists, then springs back over 0.3 s.
    delegate->log.clear();
    D::pinch({160, 200}, 100, 200, 5, 0.2);
    EXPECT_EQ(num(scroll->zoomScale()), num(2 * std::sqrt(2.0)));
    EXPECT_TRUE(scroll->isZoomBouncing());
    EXPECT_EQ(delegate->log, "");
    D::advance(0.35);
    EXPECT_EQ(num(scroll->zoomScale()), "2.00");
    EXPECT_FALSE(scroll->isZoomBouncing());
    EXPECT_FALSE(scroll->isZooming());
    EXPECT_EQ(delegate->log, "end zooming 2.00;");
    // Without zoom bouncing it stops at the limit.
    delegate->log.clear();
    scroll->setBouncesZoom(false);
    D::pinch({160, 200}, 200, 50, 5, 0.2);
    EXPECT_EQ(num(scroll->zoomScale()), "0.50");
    EXPECT_EQ(delegate->log, "end zooming 0.50;");
    // Animated, and to a rectangle.
    delegate->log.clear();
    scroll->setZoomScale(1, true);
    D::advance(0.35);
    EXPECT_EQ(delegate->log, "end zooming 1.00;");
    scroll->zoomToRect(pg::Rect{0, 0, 160, 200}, false);
    EXPECT_EQ(num(scroll->zoomScale()), "2.00");
    EXPECT_EQ(offset(), "0.00 0.00");
    scroll->setZoomScale(5);
    EXPECT_EQ(num(scroll->zoomScale()), "2.00") << "clamped";
}


// A view that takes the keys.
class Focus : public pf::View
{
public:
    bool canBecomeFirstResponder() const override { return true; }
};

// The desktop's wheel and page keys: a step moves the content as a short
// drag would (16 points a line, a page the height less a line), never past
// an edge; a view that cannot move passes the step to the scroll view
// around it; the page keys go to the scroll view the first responder lies
// in, else to the window's largest; a strip that scrolls only sideways
// takes the plain wheel sideways.
TEST_F(ScrollViewTest, TheWheelAndThePageKeysScrollAsShortDrags)
{
    make(pf::Size{480, 1200});
    auto inner = pf::View::create<pf::ScrollView>(pg::Rect{0, 300, 320, 100});
    inner->setContentSize(pf::Size{320, 200});
    scroll->addSubview(inner);
    D::runUntilIdle();
    struct Step
    {
        pg::Point at;
        double dx, dy;
        const char* outer;
        const char* inner;
    } steps[] = {
        {{100, 100}, 0, 3, "0.00 48.00", "0.00 0.00"},    // three lines down
        {{100, 100}, 0, -6, "0.00 0.00", "0.00 0.00"},    // up, held at the top
        {{100, 100}, 0, -3, "0.00 0.00", "0.00 0.00"},    // nothing to move
        {{100, 100}, 3, 0, "48.00 0.00", "0.00 0.00"},    // sideways
        {{100, 100}, 30, 0, "160.00 0.00", "0.00 0.00"},  // held at the right edge
        {{100, 350}, 0, 4, "160.00 0.00", "0.00 64.00"},  // the view under the pointer first
        {{100, 350}, 0, 4, "160.00 0.00", "0.00 100.00"}, // to its end
        {{100, 350}, 0, 4, "160.00 64.00", "0.00 100.00"}, // then the one around it
    };
    for (const Step& s : steps)
    {
        D::scrollWheel(s.at, s.dx, s.dy);
        EXPECT_EQ(offset(), s.outer) << s.dx << " " << s.dy;
        EXPECT_EQ(num(inner->contentOffset().x) + " " + num(inner->contentOffset().y), s.inner) << s.dx << " " << s.dy;
    }
    EXPECT_EQ(delegate->log, "will drag;end drag;will drag;end drag;will drag;end drag;will drag;end drag;will drag;end drag;");
    EXPECT_EQ(delegate->scrolls, 5);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());

    // No first responder: the largest scroll view, a page at a time.
    D::key("PageDown", 0);
    EXPECT_EQ(offset(), "160.00 448.00");
    D::key("PageUp", 0);
    D::key("PageUp", 0);
    EXPECT_EQ(offset(), "160.00 0.00");
    // A first responder inside the small one: that one.
    auto focus = pf::View::create<Focus>(pg::Rect{200, 120, 10, 10});
    inner->addSubview(focus);
    ASSERT_TRUE(focus->becomeFirstResponder());
    D::key("PageUp", 0);
    EXPECT_EQ(num(inner->contentOffset().y), "16.00");
    D::key("PageUp", 0);
    EXPECT_EQ(num(inner->contentOffset().y), "0.00");
    // With a modifier it is no page key.
    D::key("PageDown", pf::KeyModifierControl);
    EXPECT_EQ(offset(), "160.00 0.00");
    EXPECT_EQ(num(inner->contentOffset().y), "0.00");
    // Scrolling turned off, or paging: the wheel passes, or moves a page.
    inner->setScrollEnabled(false);
    D::scrollWheel({100, 350}, 0, 1);
    EXPECT_EQ(offset(), "160.00 16.00");
    EXPECT_EQ(num(inner->contentOffset().y), "0.00");
    scroll->setPagingEnabled(true);
    D::scrollWheel({100, 100}, 0, 1);
    EXPECT_EQ(offset(), "160.00 400.00");
    D::scrollWheel({100, 100}, 0, -1);
    EXPECT_EQ(offset(), "160.00 0.00");
    // A strip that scrolls only sideways takes the plain wheel sideways.
    auto strip = pf::View::create<pf::ScrollView>(pg::Rect{0, 420, 320, 60});
    strip->setContentSize(pf::Size{1000, 60});
    window->addSubview(strip);
    D::scrollWheel({100, 450}, 0, 2);
    EXPECT_EQ(num(strip->contentOffset().x) + " " + num(strip->contentOffset().y), "32.00 0.00");
    D::scrollWheel({100, 450}, 0, -1);
    EXPECT_EQ(num(strip->contentOffset().x), "16.00");
}

} // namespace scroll_view_test
