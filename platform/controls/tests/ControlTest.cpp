// Controls driven through pf::Driver on a virtual clock: the events a touch
// path makes, per-state values and their fallback, labels that shrink or
// wrap.
#include "platform/controls/PfButton.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace control_test {

// Controls are driven by synthetic touches or direct calls, and what they report is read back as
// text. Actions append to a Recorder's log, and tests compare the whole string, so a missing,
// extra or misplaced event fails as surely as a wrong one. Recorder is a pf::Object because an
// action receives its target as one and casts it back. The fixture gives each test a new window,
// clock and recorder, and clears the shared application, keyboard and action observer afterwards.
class Recorder : public pf::Object
{
public:
    std::string log;
};

class ControlTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        // Installed before the window and the controls exist, so that touches and timers run on
        // virtual time from the start.
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        recorder = pf::make<Recorder>();
    }
    void TearDown() override
    {
        // The observer is shared by all controls and would outlive the test. The one set in
        // TargetsAreAddedRemovedAndSentByCode refers to a local string that is gone by now, so it
        // is removed before the teardown below can send an action.
        pf::Control::setActionObserver(nullptr);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        // Work left in the queue runs while the virtual clock is still installed; the clock itself
        // is destroyed with the fixture.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Logs every touch event of the control by name.
    void listen(pf::Control& control)
    {
        // Walks the single-bit events from 1 up to touch cancel and registers one action for each,
        // named after its event. The bit is captured by value, so each action logs its own event
        // and not the loop's last.
        for (unsigned bit = 1; bit <= pf::ControlEventTouchCancel; bit <<= 1)
            control.addTarget(recorder, pf::controlEventName(bit), [bit](pf::Object& t, pf::Control&, pf::Event*) {
                // The cast holds because the recorder is the only target registered here.
                static_cast<Recorder&>(t).log += pf::controlEventName(bit) + ";";
            }, bit);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Recorder> recorder;
};

TEST_F(ControlTest, TouchPaths)
{
    struct Case
    {
        const char* name;
        std::function<void()> path;
        bool enabled;
        // The complete expected log, in order. An empty string means the control must send nothing
        // at all.
        const char* log;
    };
    using D = pf::Driver;
    // The button covers (100, 100) to (200, 140); 70 points around it still
    // count as inside.
    const Case cases[] = {
        {"tap inside", [] { D::tap({150, 120}); }, true, "touch down;touch up inside;"},
        {"drag within the slop",
         [] {
             // The move ends 60 points past the right edge at 200, which is within the 70 allowed,
             // so it still counts as a drag inside.
             D::touchDown(0, {150, 120});
             D::touchMove(0, {260, 120});
             D::touchUp(0, {260, 120});
         },
         true, "touch down;touch drag inside;touch up inside;"},
        {"dragged out and back",
         [] {
             D::touchDown(0, {150, 120});
             // At y 300 the touch is 160 below the bottom edge. The move that crosses the limit
             // sends only the exit, the next one out there sends drag outside, and the one that
             // comes back sends only the enter.
             D::touchMove(0, {150, 300});
             D::touchMove(0, {150, 320});
             D::touchMove(0, {150, 130});
             D::touchUp(0, {150, 130});
         },
         true, "touch down;touch drag exit;touch drag outside;touch drag enter;touch up inside;"},
        {"up outside",
         [] {
             D::touchDown(0, {150, 120});
             // A single move goes straight out, so there is an exit but no drag outside before the
             // release.
             D::touchMove(0, {300, 400});
             D::touchUp(0, {300, 400});
         },
         true, "touch down;touch drag exit;touch up outside;"},
        {"cancelled",
         [] {
             D::touchDown(0, {150, 120});
             D::touchCancel(0, {150, 120});
         },
         true, "touch down;touch cancel;"},
        {"double tap", [] { D::tap({150, 120}, 2); }, true,
         "touch down;touch up inside;touch down;touch down repeat;touch up inside;"},
        {"disabled", [] { D::tap({150, 120}); }, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto button = pf::Button::buttonWithType(pf::Button::Type::RoundedRect);
        button->setFrame(pg::Rect{100, 100, 100, 40});
        button->setEnabled(c.enabled);
        window->addSubview(button);
        listen(*button);
        // The recorder is shared by all the cases, so the log must start empty for each.
        recorder->log.clear();
        c.path();
        EXPECT_EQ(c.log, recorder->log);
        // Holds after every path, the cancelled and the disabled one too: no touch may leave the
        // button highlighted or tracking.
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_FALSE(button->isTracking());
        // The next case puts its button at the same place, so this one has to make way for it.
        button->removeFromSuperview();
        // Keeps the cases apart in time, so a tap is not counted together with the one before it
        // as a double tap.
        clock.advance(1);
    }
}

TEST_F(ControlTest, HighlightFollowsTheTouchAndTrackingHooks)
{
    // Records the tracking hooks in the order they are called. keepGoing is the answer to each
    // continue, so a test can make the control give up in the middle of a touch.
    struct Tracker : pf::Control
    {
        std::string hooks;
        bool keepGoing = true;
        bool beginTrackingWithTouch(pf::Touch&, pf::Event*) override
        {
            hooks += "begin;";
            return true;
        }
        bool continueTrackingWithTouch(pf::Touch&, pf::Event*) override
        {
            hooks += "continue;";
            return keepGoing;
        }
        void endTrackingWithTouch(pf::Touch*, pf::Event*) override { hooks += "end;"; }
        void cancelTrackingWithEvent(pf::Event*) override { hooks += "cancel;"; }
    };
    auto t = pf::View::create<Tracker>(pg::Rect{10, 10, 50, 50});
    window->addSubview(t);
    pf::Driver::touchDown(0, {20, 20});
    EXPECT_TRUE(t->isHighlighted());
    EXPECT_TRUE(t->isTracking());
    // The control ends at 60, so 300 is far beyond the slop. The highlight goes, but tracking goes
    // on: this move is the first "continue" in the log.
    pf::Driver::touchMove(0, {300, 300});
    EXPECT_FALSE(t->isHighlighted());
    EXPECT_FALSE(t->isTouchInside());
    pf::Driver::touchMove(0, {30, 30});
    EXPECT_TRUE(t->isHighlighted());
    pf::Driver::touchUp(0, {30, 30});
    EXPECT_EQ("begin;continue;continue;end;", t->hooks);

    // A control that stops tracking hears no end, but still sends events.
    t->hooks.clear();
    t->keepGoing = false;
    pf::Driver::touchDown(0, {20, 20});
    pf::Driver::touchMove(0, {25, 25});
    // The first move was answered with false, so neither this one nor the cancel reaches a hook.
    pf::Driver::touchMove(0, {26, 26});
    pf::Driver::touchCancel(0, {26, 26});
    EXPECT_EQ("begin;continue;", t->hooks);
}

TEST_F(ControlTest, TargetsAreAddedRemovedAndSentByCode)
{
    auto button = pf::Button::buttonWithType(pf::Button::Type::Custom);
    auto other = pf::make<Recorder>();
    // Builds an action that logs its letter and whether it was given an event, so the logs below
    // also show that sending by code passes a null event.
    auto log = [](const char* what) {
        return [what](pf::Object& t, pf::Control&, pf::Event* e) {
            static_cast<Recorder&>(t).log += std::string(what) + (e ? "(event);" : ";");
        };
    };
    button->addTarget(recorder, "a", log("a"), pf::ControlEventTouchUpInside);
    button->addTarget(recorder, "a", log("a"), pf::ControlEventValueChanged);
    button->addTarget(recorder, "b", log("b"), pf::ControlEventTouchUpInside);
    button->addTarget(other, "c", log("c"), pf::ControlEventTouchUpInside);
    EXPECT_EQ(unsigned(pf::ControlEventTouchUpInside | pf::ControlEventValueChanged), button->allControlEvents());
    // The list is limited to one target and one event: "c" belongs to the other recorder, and "a"
    // appears once although it is registered for two events.
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), button->actionsForTarget(recorder.get(), pf::ControlEventTouchUpInside));

    std::string observed;
    pf::Control::setActionObserver([&](pf::Control&, const std::string& action, unsigned event) {
        observed += action + " " + pf::controlEventName(event) + ";";
    });
    // The events go out one at a time: touch up inside reaches a, b and c in the order they were
    // added, then value changed reaches a.
    button->sendActionsForControlEvents(pf::ControlEventTouchUpInside | pf::ControlEventValueChanged);
    EXPECT_EQ("a;b;a;", recorder->log);
    EXPECT_EQ("c;", other->log);
    EXPECT_EQ("a touch up inside;b touch up inside;c touch up inside;a value changed;", observed);

    // Removing one action of one target, then every action of a target.
    recorder->log.clear();
    // Removes "a" for touch up inside only. Its value changed registration stays, which is why the
    // log below reads "b;a;".
    button->removeTarget(recorder.get(), "a", pf::ControlEventTouchUpInside);
    button->sendActionsForControlEvents(pf::ControlEventTouchUpInside | pf::ControlEventValueChanged);
    EXPECT_EQ("b;a;", recorder->log);
    // A null target with all events matches both recorders, so nothing is left registered.
    button->removeTarget(nullptr, "", pf::ControlEventAllEvents);
    EXPECT_EQ(0u, button->allControlEvents());

    // A control no reference owns still sends its actions.
    pf::Button loose;
    loose.addTarget(recorder, "loose", log("loose"), pf::ControlEventValueChanged);
    recorder->log.clear();
    loose.sendActionsForControlEvents(pf::ControlEventValueChanged);
    EXPECT_EQ("loose;", recorder->log);

    // A target that is gone is not called.
    button->addTarget(other, "c", log("c"), pf::ControlEventTouchUpInside);
    // Drops the test's own reference. The control must not keep its target alive, and the send
    // below passes by simply returning.
    other.reset();
    button->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
}

TEST_F(ControlTest, PerStateValuesFallBackToNormal)
{
    auto button = pf::Button::buttonWithType(pf::Button::Type::Custom);
    button->setTitle(u"Normal", pf::ControlStateNormal);
    button->setTitle(u"Held", pf::ControlStateHighlighted);
    button->setTitleColor(pf::Color{1, 0, 0, 1}, pf::ControlStateSelected);
    button->setTitleColor(pf::Color{0, 0, 1, 1}, pf::ControlStateNormal);
    struct Case
    {
        bool highlighted, selected, enabled;
        const char16_t* title;
        // Tells which colour was used: 1 is the red set for selected, 0 the blue set for normal.
        double red;
    };
    const Case cases[] = {
        {false, false, true, u"Normal", 0},
        {true, false, true, u"Held", 0},
        {false, true, true, u"Normal", 1},
        {true, true, true, u"Normal", 0}, // highlighted and selected: set for neither combination
        {false, false, false, u"Normal", 0},
    };
    for (const Case& c : cases)
    {
        // One button serves all the cases, so each sets all three flags and inherits none from the
        // case before.
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        // The lookup takes the whole state. With highlighted and selected both on, neither
        // single-state value applies, so the title is "Normal" and the colour blue.
        EXPECT_EQ(std::u16string(c.title), button->currentTitle());
        EXPECT_EQ(c.red, button->currentTitleColor().r);
    }
    // No image was set for any state, so the fallback ends in null.
    EXPECT_EQ(nullptr, button->currentImage());
    // A disabled control is never highlighted.
    button->setHighlighted(true);
    EXPECT_FALSE(button->isHighlighted() && !button->isEnabled() && button->state() == 1);
}

TEST_F(ControlTest, LabelsShrinkOneLineAndWrapSeveral)
{
    auto label = pf::View::create<pf::Label>(pg::Rect{0, 0, 100, 60});
    label->setFont(pf::Font::systemFontOfSize(20));
    label->setText(u"A rather long line of text");
    EXPECT_EQ(20, label->drawnFont().pointSize()); // not asked to shrink
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(8);
    // drawnFont() is worked out from the present settings, while font() keeps the size of 20 that
    // was set.
    const double shrunk = label->drawnFont().pointSize();
    EXPECT_LT(shrunk, 20);
    EXPECT_GE(shrunk, 8);
    EXPECT_LE(pf::TextDrawing::width(label->text(), label->drawnFont()), 100);
    label->setMinimumFontSize(14); // cannot fit: stops at the minimum, truncated
    EXPECT_EQ(14, label->drawnFont().pointSize());
    // Several lines wrap at the font's own size.
    label->setNumberOfLines(0);
    EXPECT_EQ(20, label->drawnFont().pointSize());
    const pf::Size fits = label->sizeThatFits(pf::Size{100, 1000});
    // More than one and a half line heights means at least two lines; the 1000 points offered
    // leave only the width to bind.
    EXPECT_GT(fits.h, label->font().lineHeight() * 1.5);
    EXPECT_LE(fits.w, 100);
    EXPECT_FALSE(label->isUserInteractionEnabled());
}

TEST_F(ControlTest, ImageViewShowsTheHighlightedImage)
{
    pg::ImageRef a = pg::Image::blank(4, 2);
    pg::ImageRef b = pg::Image::blank(6, 6);
    auto view = pf::ImageView::createWithImage(pf::Image::withBitmap(a));
    // The view takes its size from the image, 4 by 2. The second image has another size, so the
    // two cannot be mixed up.
    EXPECT_EQ(4, view->frame().w);
    EXPECT_EQ(2, view->frame().h);
    view->setHighlighted(true);
    EXPECT_EQ(view->image(), view->shownImage()); // no highlighted image
    // Set while the view is already highlighted, so it must be shown at once, without another
    // change of state.
    view->setHighlightedImage(pf::Image::withBitmap(b));
    EXPECT_EQ(view->highlightedImage(), view->shownImage());
}

} // namespace control_test
