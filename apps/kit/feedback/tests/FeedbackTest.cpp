// The kit's feedback views: the spinner over a view, scroll indicator frames
// and fades on the virtual clock, the progress panel and bar, and the text
// field that swallows shakes.
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace feedback_test {

// Pins down what frames and fades depend on: a virtual clock that moves when a test advances it, a
// 320x480 screen at scale 1 so that one point is one snapshot pixel, and fresh application and
// keyboard state. The clock is installed before the window exists, so the views are built under
// virtual time.
class FeedbackTest : public ::testing::Test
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
        window->setBackgroundColor(pf::Color{0.2, 0.3, 0.5, 1});
        window->makeKeyAndVisible();
        gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
    }
    void TearDown() override
    {
        // A test may leave a text field as first responder; it gives that up while its window
        // still exists.
        if (pf::Responder* r = pf::Responder::firstResponder())
            r->resignFirstResponder();
        gSharedResBundle.reset();
        UIImageExtensions::discardCache();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        // Work queued by the teardown above runs while the virtual clock is still in place. The
        // clock is a member of the fixture, so it has to be uninstalled before the fixture is
        // destroyed.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
};

TEST_F(FeedbackTest, SpinnerFollowsItsView)
{
    pf::Ref<pf::View> content = pf::View::create({0, 20, 320, 460});
    content->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    // The spinner view must take over both this setting and the mask from the view it is made for,
    // as checked below.
    content->setAutoresizesSubviews(false);
    window->addSubview(content);
    pf::Ref<ZVSpinnerView> spinner = ZVSpinnerView::createWithView(*content);
    window->addSubview(spinner);
    EXPECT_EQ(spinner->autoresizingMask(), unsigned(pf::FlexibleWidth | pf::FlexibleHeight));
    EXPECT_FALSE(spinner->autoresizesSubviews());
    const pf::Color veil = spinner->backgroundColor();
    EXPECT_NEAR(veil.r, 159.0 / 255, 1e-6);
    EXPECT_EQ(veil.a, 0.5);
    EXPECT_TRUE(spinner->spinner().isAnimating());
    EXPECT_EQ(spinner->spinner().activityIndicatorViewStyle(), pf::ActivityIndicatorView::Style::WhiteLarge);
    pf::RunLoop::main().runUntilIdle();
    pg::Rect f = spinner->spinner().frame();
    // The large indicator is 37 points on each side, which puts it at 141.5 and 211.5. Halves are
    // exact in binary, so equality is enough here.
    EXPECT_EQ(f.x, (320 - 37) / 2.0);
    EXPECT_EQ(f.y, (460 - 37) / 2.0);
    // The window grows: the spinner's view grows the same way and keeps the
    // indicator centred.
    window->setFrame({0, 0, 480, 300});
    // Content keeps its 20 points at the top and takes up the window's change, becoming 480x280.
    // The indicator then belongs at 221.5 and 121.5.
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(spinner->frame().w, content->frame().w);
    EXPECT_EQ(spinner->frame().h, content->frame().h);
    f = spinner->spinner().frame();
    EXPECT_EQ(f.x, (content->frame().w - 37) / 2);
    EXPECT_EQ(f.y, (content->frame().h - 37) / 2);
}

// One source serves both indicators, so a single pair of values drives both axes. The values are
// fractions of the track; offset 0 with size 1 means that everything is in view, and the indicator
// stays hidden.
class Source : public ZVScrollIndicatorSource
{
public:
    float offset = 0, size = 1;
    float getScrollOffset(ZVScrollIndicator&) override { return offset; }
    float getScrollSize(ZVScrollIndicator&) override { return size; }
};

TEST_F(FeedbackTest, ScrollIndicators)
{
    pf::Ref<pf::View> grid = pf::View::create({0, 0, 300, 200});
    window->addSubview(grid);
    Source source;
    ZVHorsScrollIndicator across(*grid);
    ZVVertScrollIndicator down(*grid);
    across.setDelegate(&source);
    down.setDelegate(&source);
    across.update();
    down.update();
    EXPECT_TRUE(across.isHidden());
    EXPECT_EQ(across.indicatorLayer().opacity(), 0);
    pg::Rect f = across.indicatorLayer().frame();
    // The track is 300 - 9 = 291 long. The bar is 5 thick and ends at 193 + 5 = 198, which leaves
    // 2 points below it.
    EXPECT_TRUE(f.x == 0 && f.y == 193 && f.w == 291 && f.h == 5) << "spans the width less 9";
    source.offset = 0.25f;
    source.size = 0.5f;
    across.update();
    down.update();
    f = across.indicatorLayer().frame();
    // Fractions of the 291 track: 0.25 gives 72.75 and 0.5 gives 145.5. The vertical track is 200
    // - 9 = 191, hence 47.75 and 95.5 below. Both fractions are exact as floats, so the frames can
    // be compared with equality.
    EXPECT_TRUE(f.x == 72.75 && f.w == 145.5) << f.x << " " << f.w;
    f = down.indicatorLayer().frame();
    EXPECT_TRUE(f.x == 293 && f.y == 47.75 && f.w == 5 && f.h == 95.5) << f.x << " " << f.y << " " << f.h;

    across.show();
    EXPECT_FALSE(across.isHidden());
    EXPECT_EQ(across.indicatorLayer().opacity(), 0.5);
    // The hidden flag and the model opacity change within the call. Only the presentation value
    // runs through the fade, from 0.5 to 0 in 0.3 s.
    across.hide();
    EXPECT_TRUE(across.isHidden());
    EXPECT_EQ(across.indicatorLayer().opacity(), 0) << "the model value at once";
    ASSERT_TRUE(across.indicatorLayer().animationForKey("opacityAnimation"));
    clock.advance(0.15);
    const double mid = across.indicatorLayer().presentationValue("opacity").number();
    EXPECT_NEAR(mid, 0.25, 0.01) << "ease-in-out: half way at half time";
    across.show(); // during the fade: half opacity at once
    EXPECT_EQ(across.indicatorLayer().presentationValue("opacity").number(), 0.5);
    // This passes the time at which the interrupted fade would have ended. A value still at 0.5
    // shows that show() dropped the fade and did not merely cover it for a moment.
    clock.advance(0.3);
    EXPECT_EQ(across.indicatorLayer().presentationValue("opacity").number(), 0.5);
    across.hide();
    clock.advance(0.31);
    EXPECT_FALSE(across.indicatorLayer().animationForKey("opacityAnimation")) << "removed on completion";
    // Frames change without animation.
    source.offset = 0;
    across.update();
    EXPECT_TRUE(across.indicatorLayer().animationKeys().empty());

    // The capsule: black, rounded ends.
    across.show();
    down.show();
    pf::RunLoop::main().runUntilIdle();
    pg::ImageRef shot = pf::Driver::snapshot(1);
    const pg::Rect h = across.indicatorLayer().frame();
    // The probe takes the third of the capsule's five rows, half way along, clear of the rounded
    // ends. The low byte is blue: the window's 0.5 is about 0x80, and black at half opacity brings
    // it down to 0x40.
    const uint32_t mid2 = shot->pixel(int(h.x + h.w / 2), int(h.y + 2));
    EXPECT_EQ(mid2 & 0xFF, 0x40u) << std::hex << mid2 << " half-opaque black over the window's blue";
}

class CancelDelegate : public ProgressViewDelegate
{
public:
    int cancels = 0;
    void progressViewCancel() override { ++cancels; }
};

TEST_F(FeedbackTest, ProgressPanelAndBar)
{
    pf::Ref<ProgressView> panel = ProgressView::createWithFrame({0, 0, 320, 480});
    window->addSubview(panel);
    EXPECT_TRUE(panel->cancelButton().frame().x == 275 && panel->cancelButton().frame().w == 35);
    EXPECT_TRUE(panel->cancelButton().backgroundImageForState(pf::ControlStateNormal)) << "cancel_button.png";
    EXPECT_TRUE(panel->cancelButton().showsTouchWhenHighlighted());
    EXPECT_EQ(panel->title().frame().y, 180);
    EXPECT_EQ(panel->progressBar().frame().w, 260);
    // The info label does not exist until the first SetInfo; later calls reuse it and change its
    // text.
    EXPECT_EQ(panel->info(), nullptr);
    panel->SetTitle(u"Saving");
    panel->SetProgess(0.5);
    EXPECT_EQ(panel->progressBar().progress(), 0.5);
    panel->SetInfo(u"first");
    pf::Label* info = panel->info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frame().y, 210 + 25 + 80);
    panel->SetInfo(u"second");
    EXPECT_EQ(panel->info(), info) << "the same label again";
    EXPECT_EQ(info->text(), u"second");
    EXPECT_EQ(info->font().pointSize(), 10);

    // The cancel button tells the delegate; without one nothing happens.
    pf::RunLoop::main().runUntilIdle();
    // The point lies in the button, which spans x from 275 to 310. No delegate is set for this
    // tap, so the final count of 1 comes from the second tap alone.
    pf::Driver::tap({292, 37});
    auto d = pf::make<CancelDelegate>();
    panel->setDelegate(d);
    pf::Driver::tap({292, 37});
    EXPECT_EQ(d->cancels, 1);

    // The bar: white outline, fill to the progress with a square end, or
    // a half-disc clipped at the fill's end.
    struct Case
    {
        // Probe positions count from the bar's left edge, and -1 leaves a probe out. At 0.5 the
        // fill of the 260 wide bar must still be white at 125 and be over by 133; at 0.01 it must
        // be over by 10.
        double progress;
        int white, background; // x in the bar filled white, and past the fill
    } cases[] = {{0.5, 125, 133}, {1.0, 250, -1}, {0.01, -1, 10}};
    for (const Case& c : cases)
    {
        pf::Ref<ProgressBar> bar = pf::make<ProgressBar>();
        bar->setFrame({30, 300, 260, 25});
        bar->SetProgess(c.progress);
        window->addSubview(bar);
        pf::RunLoop::main().runUntilIdle();
        pg::ImageRef shot = pf::Driver::snapshot(1);
        const int y = 300 + 12;
        // Sampled on the same row but left of the bar, which starts at x 30, so it gives the
        // colour that shows wherever the bar paints nothing.
        const uint32_t background = shot->pixel(5, y);
        EXPECT_GT((shot->pixel(30 + 1, y) >> 16) & 0xFF, 0x90u) << "the outline, a line of width 1 across two pixels";
        EXPECT_EQ(shot->pixel(30 + 2, y), background) << "between the outline and the fill";
        if (c.white > 0)
        {
            EXPECT_EQ(shot->pixel(30 + c.white, y), 0xFFFFFFFFu) << c.progress;
        }
        if (c.background > 0)
        {
            EXPECT_EQ(shot->pixel(30 + c.background, y), background) << c.progress;
        }
        // The next bar takes the same frame, so this one must go or its fill would show in the
        // next snapshot.
        bar->removeFromSuperview();
    }
}

TEST_F(FeedbackTest, MotionDisabledFieldSwallowsShakes)
{
    // Parent of both fields; it counts the shakes that travel up the responder chain from
    // whichever field is first responder.
    class Catcher : public pf::View
    {
    public:
        int shakes = 0;
        void motionEnded(pf::MotionType, pf::Event*) override { ++shakes; }
    };
    pf::Ref<Catcher> editor = pf::make<Catcher>();
    editor->setFrame({0, 0, 320, 200});
    window->addSubview(editor);
    pf::Ref<pf::TextField> plain = pf::make<pf::TextField>();
    plain->setFrame({10, 10, 200, 30});
    pf::Ref<ZVMotionDisabledTextView> password = pf::make<ZVMotionDisabledTextView>();
    password->setFrame({10, 50, 200, 30});
    editor->addSubview(plain);
    editor->addSubview(password);
    ASSERT_TRUE(plain->becomeFirstResponder());
    pf::Driver::shake();
    EXPECT_EQ(editor->shakes, 1) << "a plain field passes the shake on";
    ASSERT_TRUE(password->becomeFirstResponder());
    pf::Driver::shake();
    // The count is still 1 from the plain field, so the second shake never reached the parent.
    EXPECT_EQ(editor->shakes, 1) << "the password field keeps it";
}

} // namespace feedback_test
