// The busy overlay's presentation and dismissal on the virtual clock, the
// hint bubble's frames, growth, bobbing across backgrounding and taps, and
// the replication view's layer.
#include "apps/kit/feedback/HintBlobView.h"
#include "apps/kit/feedback/OverlayView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"
#include "platform/graphics/PgImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace overlay_hint_test {

// Every test gets a window with one content view filling it, which serves as parent for the
// overlays and hints. Teardown lets go of the views first, then drains the run loop, and only then
// uninstalls the clock that belongs to the fixture.
class OverlayHintTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        content = pf::View::create({0, 0, 320, 480});
        window->addSubview(content);
    }
    void TearDown() override
    {
        pf::Application::shared().reset();
        content.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Time starts at 0 for each test; the delegate logs below rely on this, since they hold
    // absolute times.
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::View> content;
};

// Stands in for a delegate with optional methods: responds() looks the selector up in a set that a
// test can narrow, and each call is logged with its virtual time. The log therefore shows the
// order of the calls and the moment of each.
class OverlayDelegate : public OverlayViewDelegate
{
public:
    std::set<std::string> implemented{"overlayViewShouldDismiss:", "overlayViewWillDismiss:",
                                      "overlayViewDidDismiss:finished:"};
    bool allow = true;
    std::string log;
    void add(const std::string& s)
    {
        std::ostringstream o;
        // The stream's default six significant digits hide the tail left by widened floats, so
        // 0.1f + 0.3f / 2 + 1 is logged as 1.25.
        o << pf::Clock::current().now() << " " << s << ";";
        log += o.str();
    }
    bool responds(const char* s) const override { return implemented.count(s) != 0; }
    bool overlayViewShouldDismiss(OverlayView&) override
    {
        add(allow ? "should yes" : "should no");
        return allow;
    }
    void overlayViewWillDismiss(OverlayView&) override { add("will"); }
    void overlayViewDidDismissFinished(OverlayView&, bool finished) override
    {
        add(finished ? "did finished" : "did unfinished");
    }
};

// The overlay is not in the parent's tree until present() is called. The shadow's alpha of 0.4 is
// the end value that the fade checks are based on.
pf::Ref<OverlayView> makeOverlay(pf::View* parent)
{
    pf::Ref<OverlayView> o = OverlayView::create({0, 0, 320, 480}, pf::Color{0, 0, 0, 0.4}, parent);
    o->setActivityIndicator(pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge));
    return o;
}

TEST_F(OverlayHintTest, OverlayPresentAndDismiss)
{
    auto delegate = pf::make<OverlayDelegate>();
    pf::Ref<OverlayView> o = makeOverlay(content.get());
    o->setDelegate(delegate);
    EXPECT_EQ(o->autoresizingMask(), 18u);
    // Widening 0.1f gives about 0.1000000015, not the double 0.1, so the expected value has to
    // pass through float as well.
    EXPECT_EQ(o->presentAnimationDelay(), double(0.1f));
    EXPECT_NE(o->presentAnimationDelay(), 0.1) << "the single-precision value widened";
    EXPECT_EQ(o->activityIndicator()->alpha(), 0);
    EXPECT_FALSE(o->shouldBeShown());

    // Animated: after the delay, a linear 0.3 s fade to the shadow colour.
    o->present(true);
    EXPECT_EQ(o->superview(), content.get());
    EXPECT_TRUE(o->shouldBeShown());
    EXPECT_TRUE(o->activityIndicator()->isAnimating());
    const double delay = double(0.1f), fade = double(0.3f);
    // Stops 0.25 s in: the 0.1 s delay plus half of the 0.3 s fade. The shadow is then at half of
    // 0.4 and the indicator half way from 0 to 1.
    clock.advance(delay + fade / 2);
    EXPECT_NEAR(o->layer().presentationValue("backgroundColor").color().a, 0.2, 0.01) << "half way, linear";
    EXPECT_NEAR(o->activityIndicator()->layer().presentationValue("opacity").number(), 0.5, 0.01);
    clock.advance(1);
    // Layout runs in the run loop, so the indicator's frame is read only after this.
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(o->activityIndicator()->frame().x, (320 - 37) * 0.5) << "centred by layout";

    o->present(true); // already in the tree: not added again
    EXPECT_EQ(std::count_if(content->subviews().begin(), content->subviews().end(),
                            [&](const pf::Ref<pf::View>& v) { return v == o; }),
              1);

    // A veto keeps it presented and spinning.
    delegate->allow = false;
    // The delegate is asked first, and a refusal ends the dismissal before the overlay's state
    // changes or "will" is sent.
    o->dismiss(true);
    EXPECT_TRUE(o->shouldBeShown());
    EXPECT_TRUE(o->activityIndicator()->isAnimating());
    // Gives a removal that was wrongly scheduled the time to happen before the parent is checked.
    clock.advance(1);
    EXPECT_EQ(o->superview(), content.get());
    EXPECT_EQ(delegate->log, "1.25 should no;");

    // Allowed: will at once, did after the fade, then out of the tree.
    delegate->allow = true;
    delegate->log.clear();
    o->dismiss(true);
    // This flag turns false as soon as the dismissal is accepted, while the overlay remains in the
    // tree until the fade ends.
    EXPECT_FALSE(o->shouldBeShown());
    EXPECT_FALSE(o->activityIndicator()->isAnimating());
    EXPECT_EQ(o->superview(), content.get()) << "still there while fading";
    clock.advance(1);
    // "should" and "will" come inside the call at 2.25, and "did" comes 0.3 s later. The delay
    // used for presenting plays no part in the dismissal.
    EXPECT_EQ(delegate->log, "2.25 should yes;2.25 will;2.55 did finished;");
    EXPECT_EQ(o->superview(), nullptr);
    // The indicator leaves the overlay too, so presenting again has to put it back.
    EXPECT_EQ(o->activityIndicator()->superview(), nullptr);

    // Not animated: removed before dismiss returns, finished.
    o->present(false);
    EXPECT_EQ(o->backgroundColor().a, 0.4);
    delegate->log.clear();
    o->dismiss(false);
    EXPECT_EQ(o->superview(), nullptr);
    // The clock stood still throughout, so three equal times show that "did" was sent before
    // dismiss() returned.
    EXPECT_EQ(delegate->log, "3.25 should yes;3.25 will;3.25 did finished;");
}

TEST_F(OverlayHintTest, OverlayPresentedAgainDuringItsFadeOut)
{
    auto delegate = pf::make<OverlayDelegate>();
    // With no "should" method to ask, the dismissal goes ahead as if it were allowed.
    delegate->implemented = {"overlayViewDidDismiss:finished:"};
    pf::Ref<OverlayView> o = makeOverlay(content.get());
    o->setDelegate(delegate);
    o->present(false);
    o->dismiss(true);
    clock.advance(0.1);
    o->present(true);
    // Runs past the end of the old fade-out, due at 0.3 s, and of the new fade-in, due at 0.5 s.
    // The completion of the first must not undo the second presentation.
    clock.advance(1);
    EXPECT_EQ(o->superview(), content.get()) << "the fade-out's end removes nothing";
    EXPECT_TRUE(o->shouldBeShown());
    // The interrupted dismissal still reports its end; either value of the finished flag passes
    // here.
    EXPECT_NE(delegate->log.find("did"), std::string::npos);
    EXPECT_EQ(delegate->log.find("should"), std::string::npos) << "only what the delegate implements";
}

TEST_F(OverlayHintTest, OverlayDismissedByTouch)
{
    pf::Ref<OverlayView> o = makeOverlay(content.get());
    o->present(false);
    pf::RunLoop::main().runUntilIdle();
    pf::Driver::tap({100, 100});
    // A dismissal by touch is animated, so a second has to pass before the overlay's presence
    // proves that the tap was ignored.
    clock.advance(1);
    EXPECT_EQ(o->superview(), content.get()) << "dismissOnTouch off: touches change nothing";
    o->setDismissOnTouch(true);
    pf::Driver::tap({100, 100});
    EXPECT_FALSE(o->shouldBeShown());
    EXPECT_EQ(o->superview(), content.get()) << "animated";
    clock.advance(1);
    EXPECT_EQ(o->superview(), nullptr);
}

TEST_F(OverlayHintTest, HintFrames)
{
    // The expected widths are measured here, so this font has to match the one the bubble uses for
    // its text.
    const pf::Font font = pf::Font::boldSystemFontOfSize(13.5);
    const std::u16string shortText = u"Tap here";
    const pf::Size one = pf::TextDrawing::measure(shortText, font, INFINITY, pf::LineBreakMode::WordWrap, 1);
    // Wide enough: one line, centred on the rect's middle, 8 each side.
    pg::Rect f = HintBlobView::frameForText({50, 100, 200, 40}, shortText, content.get());
    EXPECT_NEAR(f.w, one.w + 16, 1e-9);
    EXPECT_NEAR(f.x + f.w / 2, 150, 1e-9);
    EXPECT_EQ(f.y, 100);
    EXPECT_EQ(f.h, 40);
    // Narrower than the text: wrapped at half its width, growing upward by
    // whole parts of th + 4 for each line beyond two, never downward.
    const std::u16string longText =
        u"Drag the slide to another place in the list, or hold it still to see where it will go";
    const pf::Size line = pf::TextDrawing::measure(longText, font, INFINITY, pf::LineBreakMode::WordWrap, 1);
    // Half the one-line width forces a wrap. Words do not split evenly, so the text can need more
    // than two lines.
    const pf::Size wrapped = pf::TextDrawing::measure(longText, font, line.w / 2, pf::LineBreakMode::WordWrap);
    const int lines = int(std::floor(wrapped.h / line.h));
    // With two lines the growth is zero, and the upward shift below would go untested.
    ASSERT_GE(lines, 3);
    f = HintBlobView::frameForText({50, 300, 200, 40}, longText, content.get());
    EXPECT_NEAR(f.w, line.w / 2 + 16, 1e-9);
    // If a line were 16 high, three lines would add floor(16 + 4) * 1 = 20: the top moves from 300
    // to 280 and the bottom stays at 340.
    const double grow = std::floor(line.h + 4) * (lines - 2);
    EXPECT_EQ(f.y, 300 - grow);
    EXPECT_EQ(f.y + f.h, 340) << "the bottom stays";

    // By origin and pin type: the tail's tip at the point (within the
    // point the frame gains as it is widened to the text's width + 16).
    for (int pin : {0, 1, 2})
    {
        pf::Ref<HintBlobView> h = HintBlobView::createWithOrigin({160, 200}, shortText, pin, content.get());
        EXPECT_EQ(h->pinType(), pin);
        const pg::Rect hf = h->frame();
        // The tail sits 22 in from the left edge for pin 0, at the middle for pin 1 and 22 in from
        // the right edge for pin 2. For pin 0 the frame therefore starts near 160 - 22 = 138.
        const double tip = pin == 1 ? hf.w / 2 : pin == 0 ? 22 : hf.w - 22;
        EXPECT_EQ(h->tipX(), tip) << pin;
        EXPECT_NEAR(hf.x + tip, 160, 1.0) << pin;
        EXPECT_NEAR(hf.y + hf.h, 200, 1e-9) << "above the point";
        EXPECT_NEAR(h->pinPoint().y, 200, 1e-9);
    }
}

TEST_F(OverlayHintTest, HintGrowsBobsAndReportsTaps)
{
    pf::Ref<HintBlobView> h = HintBlobView::createWithOrigin({160, 200}, u"Tap here", 1, content.get());
    const pg::Rect full = h->frame();
    pf::Weak<HintBlobView> weak = h;
    h->show();
    // Drops the test's own strong reference, so that the weak one stays valid only if show()
    // handed the view to its parent.
    h.reset();
    ASSERT_FALSE(weak.expired()) << "the parent keeps it";
    pf::Ref<HintBlobView> shown = weak.lock();
    const pg::Point pin = shown->pinPoint();
    EXPECT_EQ(shown->layer().presentationValue("bounds").rect().w, 0) << "starts as a point at the pin";
    clock.advance(0.075);
    const pg::Rect mid = shown->layer().presentationValue("bounds").rect();
    EXPECT_GT(mid.w, 0);
    EXPECT_LT(mid.w, full.w);
    const pg::Point midPosition = shown->layer().presentationValue("position").point();
    // A layer's position is its centre here. It starts at the pin, on the bottom edge, and climbs
    // to the middle of the full frame, so part way through it lies strictly between the two.
    EXPECT_GT(midPosition.y, full.y + full.h / 2);
    EXPECT_LT(midPosition.y, pin.y);
    clock.advance(0.2);
    EXPECT_EQ(shown->frame().w, full.w);

    // Bobbing: up to (0, -7) and back every 0.6 s; stopped in the
    // background, again on return.
    shown->dance();
    // Half of the 0.6 s cycle brings the bubble to the top; the next half brings it down again.
    clock.advance(0.3);
    EXPECT_NEAR(shown->layer().presentationValue("transform").affine().ty, -7, 0.01);
    clock.advance(0.3);
    EXPECT_NEAR(shown->layer().presentationValue("transform").affine().ty, 0, 0.01);
    pf::Driver::enterBackground();
    // A bob that was still running would be well off zero by now, so exactly 0 shows that the
    // animation is gone. The dancing flag stays set, and it tells the return to the foreground to
    // start again.
    clock.advance(0.15);
    EXPECT_EQ(shown->layer().presentationValue("transform").affine().ty, 0);
    EXPECT_TRUE(shown->isDancing());
    pf::Driver::enterForeground();
    // The bob restarts from rest: 0.3 s after the return it is at the top again, regardless of the
    // time spent in the background.
    clock.advance(0.3);
    EXPECT_NEAR(shown->layer().presentationValue("transform").affine().ty, -7, 0.01);

    // Taps: nothing without a target; the target's call with one; nothing
    // once it is gone.
    pf::Driver::becomeActive();
    const pg::Rect f = shown->frame();
    const pg::Point inside{f.x + f.w / 2, f.y + 6};
    pf::Driver::tap(inside);
    struct Target : pf::Object
    {
        int taps = 0;
    };
    auto target = pf::make<Target>();
    shown->setTouchTarget(pf::Action(target, [](pf::Object& t, pf::Object*) { ++static_cast<Target&>(t).taps; }));
    pf::Driver::tap(inside);
    EXPECT_EQ(target->taps, 1);
    target.reset();
    // The target died with the test's reference, so its counter can no longer be read; the tap
    // only has to pass without calling it.
    pf::Driver::tap(inside);
    shown->hide();
    // No time passes between the call and this check, so hide() takes the view out at once.
    EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(OverlayHintTest, HintLook)
{
    // Three pins and a wrapped hint over a pale window, compared with the
    // committed reference; probes of the body, the outline and the tail.
    window->setBackgroundColor(pf::Color{0.9, 0.92, 0.95, 1});
    const struct
    {
        pg::Point at;
        int pin;
        const char16_t* text;
    } hints[] = {{{60, 80}, 0, u"Left pin"},
                 {{160, 170}, 1, u"Centred"},
                 {{260, 260}, 2, u"Right pin"}};
    // Keeps the views in the order of the table, so that shown[1] is the centred hint when its
    // frame is needed for the probes.
    std::vector<pf::Ref<HintBlobView>> shown;
    for (const auto& h : hints)
    {
        pf::Ref<HintBlobView> v = HintBlobView::createWithOrigin(h.at, h.text, h.pin, content.get());
        v->show();
        shown.push_back(v);
    }
    pf::Ref<HintBlobView> wrapped = HintBlobView::create(
        {60, 400, 200, 40}, u"Hold a slide still to see where it goes, then lift your finger", content.get());
    wrapped->show();
    // Lets the growth finish, so that the snapshots show the final frames.
    clock.advance(1);
    pf::RunLoop::main().runUntilIdle();
    for (int scale : {1, 2})
    {
        const std::string reference = ZV_SOURCE_DIR "/apps/kit/feedback/tests/data/snapshots/hints-" +
                                      std::to_string(scale) + "x.png";
        // Set to 1, this variable writes the references in place of comparing with them. The pixel
        // probes after the loop run either way.
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, scale));
            continue;
        }
        pg::ImageRef got = pf::Driver::snapshot(scale);
        pg::ImageRef want = pf::test::readPng(reference);
        ASSERT_TRUE(want) << reference;
        EXPECT_TRUE(pf::test::withinLimits(pf::test::compareImages(*got, *want, 40), pf::test::CompareLimits()))
            << reference;
    }
    pg::ImageRef shot = pf::Driver::snapshot(1);
    // The centred hint: its tip at (160, 170), the body grey 0.3 at 0.93
    // over the window, the outline grey 0.25.
    const pg::Rect f = shown[1]->frame();
    const uint32_t body = shot->pixel(int(f.x + 8), int(f.y + f.h - 20));
    // Red comes to 71.1 from the body and 16.1 from the window showing through, which rounds to
    // 87.
    const int expected = int(std::lround(0.3 * 255 * 0.93 + 0.9 * 255 * 0.07));
    EXPECT_NEAR(int((body >> 16) & 0xFF), expected, 2) << std::hex << body;
    // Four pixels above the tip the tail is narrow and the outline mixes in, hence the wider
    // tolerance.
    EXPECT_NEAR(int((shot->pixel(160, 166) >> 16) & 0xFF), expected, 20) << "the tail near its tip";
    EXPECT_EQ(shot->pixel(160, 172), shot->pixel(5, 5)) << "nothing below the tip";
    // For this pin the tail is at the middle, so the strip below the body, 22 in from the left,
    // must be bare window.
    EXPECT_EQ(shot->pixel(int(f.x + 22), 168), shot->pixel(5, 5)) << "beside the tail, the window";
}

TEST_F(OverlayHintTest, ReplicationViewLayer)
{
    pf::Ref<ReplicationView> v = pf::View::create<ReplicationView>({0, 0, 50, 50});
    // The replicator has to be the view's own layer, not a sublayer, for it to repeat what the
    // view holds.
    EXPECT_NE(dynamic_cast<pf::ReplicatorLayer*>(&v->layer()), nullptr);
    v->replicatorLayer().setInstanceCount(3);
    EXPECT_EQ(v->replicatorLayer().instanceCount(), 3);
}

} // namespace overlay_hint_test
