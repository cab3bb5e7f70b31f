// Switches, sliders, progress views and activity indicators driven through
// pf::Driver on a virtual clock.
#include "platform/controls/PfSwitch.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

namespace value_control_test {

// Target of the control actions. The handlers append to log, so comparing the whole text catches a
// missing, an extra or a misordered action.
class Recorder : public pf::Object
{
public:
    std::string log;
};

class ValueControlTest : public ::testing::Test
{
public:
    // The clock goes in first, so the rest is set up on virtual time. Application and keyboard are
    // shared objects, so they are reset to drop what an earlier test left.
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        recorder = pf::make<Recorder>();
    }
    // The window is released and the run loop drained while the virtual clock is still installed.
    // The clock is a member of the fixture, so it must be uninstalled before the fixture is
    // destroyed.
    void TearDown() override
    {
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Recorder> recorder;
};

TEST_F(ValueControlTest, SwitchTogglesByTapAndDrag)
{
    auto s = pf::make<pf::Switch>();
    s->setFrame(pg::Rect{10, 10, pf::Switch::kWidth, pf::Switch::kHeight});
    window->addSubview(s);
    s->addTarget(recorder, "changed", [](pf::Object& t, pf::Control& c, pf::Event*) {
        static_cast<Recorder&>(t).log += static_cast<pf::Switch&>(c).isOn() ? "on;" : "off;";
    }, pf::ControlEventValueChanged);
    using D = pf::Driver;
    struct Case
    {
        const char* name;
        std::function<void()> path;
        const char* log;
        bool on;
    };
    // The cases share one switch and run in order, each starting from the state the one before
    // left. On is to the right; a tap toggles even on the side where the switch already is.
    const Case cases[] = {
        {"tap", [] { D::tap({30, 20}); }, "on;", true},
        {"tap again", [] { D::tap({90, 20}); }, "off;", false},
        {"drag to the right",
         [] {
             D::touchDown(0, {20, 20});
             D::touchMove(0, {60, 20});
             D::touchUp(0, {95, 20});
         },
         "on;", true},
        {"drag to the side it is on", [] { D::drag({30, 20}, {100, 20}, 4, 0.2); }, "", true},
        {"cancelled", [] {
             D::touchDown(0, {20, 20});
             D::touchCancel(0, {20, 20});
         },
         "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder->log.clear();
        c.path();
        EXPECT_EQ(c.log, recorder->log);
        EXPECT_EQ(c.on, s->isOn());
        clock.advance(1);
    }
    // Set by code: no action.
    recorder->log.clear();
    // The cases leave the switch on, so this is a real change, and it still logs nothing.
    s->setOn(false, true);
    EXPECT_EQ("", recorder->log);
}

TEST_F(ValueControlTest, SliderFollowsTheThumb)
{
    auto slider = pf::View::create<pf::Slider>(pg::Rect{0, 100, 223, 23});
    window->addSubview(slider);
    slider->setMinimumValue(0);
    slider->setMaximumValue(200);
    slider->addTarget(recorder, "changed", [](pf::Object& t, pf::Control& c, pf::Event*) {
        std::ostringstream o;
        o << static_cast<pf::Slider&>(c).value() << ";";
        static_cast<Recorder&>(t).log += o.str();
    }, pf::ControlEventValueChanged);
    // The thumb (23 wide) travels 200 points: one point a unit.
    EXPECT_EQ(0, slider->thumbRectForValue(0).x);
    EXPECT_EQ(200, slider->thumbRectForValue(200).x);
    // 11.5 is the middle of the thumb at value 0. Moving 50 points gives 50, and the release at
    // 111.5 gives 100: the overshoot to 400 is not carried along.
    pf::Driver::touchDown(0, {11.5, 111});
    pf::Driver::touchMove(0, {61.5, 111});
    pf::Driver::touchMove(0, {400, 111}); // past the end: clamped
    pf::Driver::touchUp(0, {111.5, 111});
    EXPECT_EQ("50;200;100;", recorder->log);
    EXPECT_EQ(100, slider->value());
    // A touch beside the thumb does nothing.
    recorder->log.clear();
    // At value 100 the thumb covers x 100 to 123, so a touch at 10 misses it.
    pf::Driver::drag({10, 111}, {50, 111}, 3, 0.1);
    EXPECT_EQ("", recorder->log);
    // Not continuous: one action at the end.
    slider->setContinuous(false);
    // Starts at the thumb's middle for value 100 and moves 50 points; the steps between report
    // nothing.
    pf::Driver::drag({111.5, 111}, {161.5, 111}, 5, 0.2);
    EXPECT_EQ("150;", recorder->log);
    // Set by code: clamped, no action.
    slider->setValue(-5);
    EXPECT_EQ(0, slider->value());
    // The log still holds the drag's entry; a second entry would mean the setter had sent an
    // action.
    EXPECT_EQ("150;", recorder->log);
}

TEST_F(ValueControlTest, ProgressAndActivity)
{
    pf::ProgressView progress;
    progress.setProgress(1.5);
    EXPECT_EQ(1, progress.progress());
    progress.setProgress(-1);
    EXPECT_EQ(0, progress.progress());

    auto large = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
    auto small = pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::Gray);
    EXPECT_EQ(37, large->bounds().w);
    EXPECT_EQ(20, small->bounds().h);
    window->addSubview(large);
    // Hidden before the first start, because hiding when stopped is the default.
    EXPECT_TRUE(large->isHidden());
    large->startAnimating();
    EXPECT_FALSE(large->isHidden());
    clock.advance(0.5);
    // A turn takes one second and has 12 phases, so 0.5 seconds gives 6 and the full second wraps
    // to 0.
    EXPECT_EQ(6, large->phase()); // half a turn
    clock.advance(0.5);
    EXPECT_EQ(0, large->phase());
    large->stopAnimating();
    EXPECT_TRUE(large->isHidden());
    // While running, a quarter of a second would move it 3 phases; stopped, it stays.
    clock.advance(0.25);
    EXPECT_EQ(0, large->phase());
    // Takes effect at once on an indicator that is already stopped.
    large->setHidesWhenStopped(false);
    EXPECT_FALSE(large->isHidden());
}

} // namespace value_control_test
