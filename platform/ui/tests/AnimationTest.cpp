// View animation blocks, layer animations, groups, transactions and
// implicit actions on the virtual clock: presentation values at chosen
// times, completions and delegates, and their order with timers.
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace animation_test {

// Shared by the listeners, selectors and completions of a test. Every entry ends in ";", so one
// string comparison checks what was called, how often and in what order.
std::string g_log;
void logLine(const std::string& l)
{
    g_log += l + ";";
}

// An animation delegate that logs under its name. The name is read when the call comes, so one
// listener can serve several animations in turn if it is renamed before the next is added.
struct Listener : pf::Object, pf::AnimationDelegate
{
    std::string name;
    void animationDidStart(pf::Animation&) override { logLine(name + " start"); }
    void animationDidStopFinished(pf::Animation&, bool finished) override
    {
        logLine(name + (finished ? " finished" : " stopped"));
    }
};

// A layer delegate that answers "no action" for opacity.
struct NoOpacityAction : pf::LayerDelegate
{
    bool actionForLayer(pf::Layer&, const std::string& key, pf::Ref<pf::Animation>& action) override
    {
        // False leaves the key to the layer's usual action; true with a null action means that the
        // change must not animate.
        if (key != "opacity")
            return false;
        action = nullptr;
        return true;
    }
};

// A white window as large as the screen with a red 10 x 10 view in its corner, on a clock that
// moves when a test advances it.
class AnimationTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        // At scale 1 a snapshot has one pixel to a point, so the snapshot test can name pixels by
        // their points.
        pf::Screen::main().configure(pf::Size{200, 100}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 200, 100});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
        // Its centre is (5, 5): the 5 that the moves below start from.
        view = pf::View::create(pg::Rect{0, 0, 10, 10});
        view->setBackgroundColor(pf::Color{1, 0, 0, 1});
        window->addSubview(view);
        g_log.clear();
    }
    void TearDown() override
    {
        // The views go first and the loop then runs what is still pending, with the virtual clock
        // in place. The clock is a member of the fixture, so it has to be uninstalled before the
        // fixture is destroyed.
        view.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // The layer's position is the view's centre, so this is the centre as shown, where
    // view->center() gives the model's.
    double x() { return view->layer().presentationValue("position").point().x; }
    double alpha() { return view->layer().presentationValue("opacity").number(); }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::View> view;
};

TEST_F(AnimationTest, ViewBlocksMoveTheModelAtOnceAndThePresentationOnTheClock)
{
    auto delegate = pf::make<pf::Object>();
    // The selectors read this through a void pointer while the clock advances below, so it has to
    // live until the animation has stopped.
    int context = 7;
    pf::View::beginAnimations("slide", &context);
    pf::View::setAnimationDuration(1);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::Linear);
    pf::View::setAnimationDelegate(delegate);
    pf::View::setAnimationWillStartSelector([](pf::Object&, const std::string& id, void* c) {
        logLine("will start " + id + " " + std::to_string(*static_cast<int*>(c)));
    });
    pf::View::setAnimationDidStopSelector([](pf::Object&, const std::string& id, bool finished, void* c) {
        logLine("did stop " + id + (finished ? " yes " : " no ") + std::to_string(*static_cast<int*>(c)));
    });
    view->setCenter(pg::Point{105, 5});
    view->setAlpha(0);
    pf::View::commitAnimations();
    EXPECT_EQ(view->center().x, 105);
    EXPECT_EQ(view->alpha(), 0);
    // Hit testing goes by the model: the view is already at its new place.
    EXPECT_EQ(window->hitTest(pg::Point{105, 5}), window.get()) << "alpha 0 takes no touches";
    struct Probe
    {
        // Both run linearly over 1 s: x is 5 + 100t and alpha is 1 - t, so 0.25 s gives 30 and
        // 0.75. The last time is past the end, where the model's values show.
        double t, x, alpha;
    } probes[] = {{0.25, 30, 0.75}, {0.5, 55, 0.5}, {0.99, 104, 0.01}, {1.5, 105, 0}};
    double now = 0;
    for (const Probe& p : probes)
    {
        clock.advance(p.t - now);
        now = p.t;
        EXPECT_NEAR(x(), p.x, 1e-9) << p.t;
        EXPECT_NEAR(alpha(), p.alpha, 1e-9) << p.t;
    }
    // Two properties were animated, yet the block as a whole starts once and stops once.
    EXPECT_EQ(g_log, "will start slide 7;did stop slide yes 7;");
    // A finished animation is taken off the layer, and the presentation falls back to the model.
    EXPECT_TRUE(view->layer().animationKeys().empty());
}

TEST_F(AnimationTest, CompletionsReplacementsAndTheCurrentState)
{
    std::vector<int> done;
    pf::View::animate(1, 0, pf::View::AnimationOptionCurveLinear, [&] { view->setCenter(pg::Point{105, 5}); },
                      [&](bool finished) { logLine(std::string("first ") + (finished ? "yes" : "no")); });
    clock.advance(0.5);
    EXPECT_NEAR(x(), 55, 1e-9);
    // From the shown value, replacing the first: its completion hears no.
    pf::View::animate(1, 0, pf::View::AnimationOptionCurveLinear | pf::View::AnimationOptionBeginFromCurrentState,
                      [&] { view->setCenter(pg::Point{5, 5}); },
                      [&](bool finished) { logLine(std::string("second ") + (finished ? "yes" : "no")); });
    // Logged before the clock moves again: replacing an animation ends it within the call.
    EXPECT_EQ(g_log, "first no;");
    EXPECT_NEAR(x(), 55, 1e-9);
    clock.advance(0.5);
    EXPECT_NEAR(x(), 30, 1e-9);
    // Without the current state the move starts from the old model value
    // (5), a jump from the 30 shown.
    pf::View::animate(1, 0, pf::View::AnimationOptionCurveLinear, [&] { view->setCenter(pg::Point{105, 5}); },
                      [&](bool finished) { logLine(std::string("third ") + (finished ? "yes" : "no")); });
    EXPECT_NEAR(x(), 5, 1e-9);
    // Long enough for the third to end by itself; the second's "no" came when the third replaced
    // it.
    clock.advance(2);
    EXPECT_EQ(g_log, "first no;second no;third yes;");
    // A block that changes nothing (or sets what is already there) still
    // completes after its time, finished: callers chain on it.
    g_log.clear();
    // These two are due at 1 s and at 0.25 + 0.5 = 0.75 s, so the one started later completes
    // first. The clock stops below at 0.7, 0.76 and 1.01 s, on either side of each end.
    pf::View::animate(1, [] {}, [](bool finished) { logLine(finished ? "empty yes" : "empty no"); });
    pf::View::animate(0.5, 0.25, 0, [&] { view->setCenter(view->center()); },
                      [](bool finished) { logLine(finished ? "same yes" : "same no"); });
    EXPECT_EQ(g_log, "");
    pf::RunLoop::main().runUntilIdle();
    clock.advance(0.7);
    EXPECT_EQ(g_log, "");
    clock.advance(0.06);
    EXPECT_EQ(g_log, "same yes;");
    clock.advance(0.25);
    EXPECT_EQ(g_log, "same yes;empty yes;");
    // A block without time completes on a later turn.
    g_log.clear();
    pf::View::animate(0, [] {}, [](bool finished) { logLine(finished ? "none yes" : "none no"); });
    // The completion must not run inside the call. One run of the loop is then enough, without
    // moving the clock.
    EXPECT_EQ(g_log, "");
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(g_log, "none yes;");
    // Outside a block a view's change is immediate; with animations off too.
    view->setCenter(pg::Point{50, 5});
    EXPECT_NEAR(x(), 50, 1e-9);
    pf::View::setAnimationsEnabled(false);
    pf::View::animate(1, [&] { view->setCenter(pg::Point{70, 5}); });
    // The switch is static, so leaving it off would reach into the tests that follow.
    pf::View::setAnimationsEnabled(true);
    EXPECT_NEAR(x(), 70, 1e-9);
}

TEST_F(AnimationTest, DelaysRepeatsAndAutoreverse)
{
    pf::View::beginAnimations("bob", nullptr);
    pf::View::setAnimationDuration(1);
    pf::View::setAnimationDelay(0.5);
    pf::View::setAnimationCurve(pf::View::AnimationCurve::Linear);
    // One repeat is out and back, 2 s, so two of them take 4 s after the delay and end at 4.5 s.
    pf::View::setAnimationRepeatCount(2);
    pf::View::setAnimationRepeatAutoreverses(true);
    view->setCenter(pg::Point{105, 5});
    pf::View::commitAnimations();
    // Times after the start of the block: the delay keeps the old value,
    // then out and back twice; at the end the model value.
    struct Probe
    {
        // Less the delay, 2 s is 1.5 s into the run: out for 1 s and half way back, so 55. At 4.5
        // s the last way back has come to 5, but the animation is gone and the model's 105 shows.
        double t, x;
    } probes[] = {{0.25, 5}, {1, 55}, {1.5, 105}, {2, 55}, {2.5, 5}, {3, 55}, {4, 55}, {4.5, 105}};
    double now = 0;
    for (const Probe& p : probes)
    {
        clock.advance(p.t - now);
        now = p.t;
        EXPECT_NEAR(x(), p.x, 1e-9) << p.t;
    }
}

TEST_F(AnimationTest, BasicAnimationsFromToAndBy)
{
    pf::Ref<pf::Layer> layer = pf::Layer::create();
    // Set before the layer joins the tree, where the change would start an implicit animation of
    // its own.
    layer->setPosition(pg::Point{10, 10});
    window->layer().addSublayer(layer);
    using V = pf::AnimationValue;
    struct Case
    {
        const char* what;
        bool from, to, by;
        // What is missing is filled in: "from and by" runs 20 to 26, "by and to" 34 to 40, "from
        // alone" ends at the model's 10, and "to alone" and "by alone" start there. Half way along
        // these lie 23, 37, 15, 25 and 13.
        double expected; // x at half time (model 10, from 20, to 40, by 6)
    } cases[] = {
        {"from and to", true, true, false, 30},  {"from and by", true, false, true, 23},
        {"by and to", false, true, true, 37},    {"from alone", true, false, false, 15},
        {"to alone", false, true, false, 25},    {"by alone", false, false, true, 13},
    };
    for (const Case& c : cases)
    {
        auto a = pf::BasicAnimation::withKeyPath("position");
        if (c.from)
            a->setFromValue(V::of(pg::Point{20, 10}));
        if (c.to)
            a->setToValue(V::of(pg::Point{40, 10}));
        if (c.by)
            a->setByValue(V::of(pg::Point{6, 0}));
        a->setDuration(2);
        layer->addAnimation(a, "move");
        clock.advance(1);
        EXPECT_NEAR(layer->presentationValue("position").point().x, c.expected, 1e-9) << c.what;
        // Comes to 2.5 s, past the 2 s run. The animation never touched the model, so x is 10
        // again and the next case can use the same key.
        clock.advance(1.5);
        EXPECT_NEAR(layer->presentationValue("position").point().x, 10, 1e-9) << c.what << ": removed at the end";
    }
    // Kept on screen: not removed on completion, filling forwards.
    auto keep = pf::BasicAnimation::withKeyPath("opacity");
    // With no from value and no duration it runs from the model's 1 to 0.2 in the default 0.25 s,
    // long over when 5 s have passed.
    keep->setToValue(V::of(0.2));
    keep->setRemovedOnCompletion(false);
    keep->setFillMode(pf::Animation::FillMode::Forwards);
    auto listener = pf::make<Listener>();
    listener->name = "keep";
    keep->setDelegate(listener);
    keep->setValueForKey("tag", pf::Value(3));
    layer->addAnimation(keep, "fade");
    clock.advance(5);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 0.2, 1e-9);
    // Filling forwards holds the shown value alone; the model is still 1 and shows again after the
    // removal below.
    EXPECT_EQ(layer->opacity(), 1);
    ASSERT_TRUE(layer->animationForKey("fade"));
    EXPECT_EQ(layer->animationForKey("fade")->valueForKey("tag").toInt(), 3);
    EXPECT_EQ(g_log, "keep start;keep finished;");
    layer->removeAnimationForKey("fade");
    EXPECT_EQ(g_log, "keep start;keep finished;") << "a stopped animation is not stopped again";
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 1, 1e-9);
    // For ever, until removed: the delegate hears it stopped unfinished.
    g_log.clear();
    auto spin = pf::BasicAnimation::withKeyPath("transform");
    spin->setToValue(V::of(pg::Affine::scaling(2, 2)));
    spin->setRepeatCount(std::numeric_limits<double>::infinity());
    listener->name = "spin";
    spin->setDelegate(listener);
    layer->addAnimation(spin, "spin");
    // 1000 s is 4000 whole runs of 0.25 s, and the 0.125 s beyond is half a run, half way from
    // scale 1 to 2.
    clock.advance(1000.125);
    EXPECT_NEAR(layer->presentationValue("transform").affine().a, 1.5, 1e-6);
    layer->removeAnimationForKey("spin");
    EXPECT_EQ(g_log, "spin start;spin stopped;");
}

TEST_F(AnimationTest, KeyframesPassEachValueAtItsTime)
{
    pf::Ref<pf::Layer> layer = pf::Layer::create();
    layer->setPosition(pg::Point{0, 0});
    window->layer().addSublayer(layer);
    using V = pf::AnimationValue;
    struct Case
    {
        const char* what;
        std::vector<double> keyTimes;
        double t;        // seconds into a 3-second run
        // Without key times the four values are spread evenly, one a second: 1.5 s lies half way
        // from 30 to 10. With the given times 2.4 s is 0.8 of the run, half way between the keys
        // 0.6 and 1, so half way from 10 to 40.
        double expected; // x through 0, 30, 10, 40
    } cases[] = {
        {"first key", {}, 0, 0},        {"second key, even", {}, 1, 30},  {"inside a segment", {}, 1.5, 20},
        {"third key, even", {}, 2, 10}, {"given key times", {0, 0.5, 0.6, 1}, 1.5, 30},
        {"after a given key", {0, 0.5, 0.6, 1}, 2.4, 25},
    };
    for (const Case& c : cases)
    {
        auto a = pf::KeyframeAnimation::withKeyPath("position");
        a->setValues({V::of(pg::Point{0, 0}), V::of(pg::Point{30, 0}), V::of(pg::Point{10, 0}), V::of(pg::Point{40, 0})});
        if (!c.keyTimes.empty())
            a->setKeyTimes(c.keyTimes);
        a->setDuration(3);
        layer->addAnimation(a, "move");
        clock.advance(c.t);
        EXPECT_NEAR(layer->presentationValue("position").point().x, c.expected, 1e-9) << c.what;
        clock.advance(3.5 - c.t);
        EXPECT_NEAR(layer->presentationValue("position").point().x, 0, 1e-9) << c.what << ": removed at the end";
    }
    // Each segment keeps its own pace.
    auto eased = pf::KeyframeAnimation::withKeyPath("position");
    eased->setValues({V::of(pg::Point{0, 0}), V::of(pg::Point{100, 0})});
    eased->setTimingFunctions({pf::TimingFunction::named(pf::TimingFunction::Name::EaseIn)});
    eased->setDuration(1);
    layer->addAnimation(eased, "ease");
    clock.advance(0.5);
    const double x = layer->presentationValue("position").point().x;
    EXPECT_NEAR(x, 100 * pf::TimingFunction::named(pf::TimingFunction::Name::EaseIn).valueAt(0.5), 1e-9);
    // Keeps the check above from passing with a curve that is as fast as a linear one at half
    // time.
    EXPECT_LT(x, 50);
    clock.advance(1);
}

TEST_F(AnimationTest, GroupsTransactionsAndImplicitActions)
{
    pf::Ref<pf::Layer> layer = pf::Layer::create();
    layer->setFrame(pg::Rect{0, 0, 10, 10});
    window->layer().addSublayer(layer);
    // A group: the second member starts 1 s in; the group's 2 s cut it.
    auto move = pf::BasicAnimation::withKeyPath("position");
    move->setFromValue(pf::AnimationValue::of(pg::Point{100, 0}));
    move->setToValue(pf::AnimationValue::of(pg::Point{200, 0}));
    move->setDuration(2);
    auto fade = pf::BasicAnimation::withKeyPath("opacity");
    fade->setFromValue(pf::AnimationValue::of(1.0));
    fade->setToValue(pf::AnimationValue::of(0.0));
    // A member's begin time counts from the group's start.
    fade->setBeginTime(1);
    fade->setDuration(2);
    auto group = pf::AnimationGroup::create();
    group->setAnimations({move, fade});
    group->setDuration(2);
    layer->addAnimation(group, "group");
    clock.advance(0.5);
    // A quarter of the move's 2 s: 100 + 25. The fade has not begun, so opacity is still 1.
    EXPECT_NEAR(layer->presentationValue("position").point().x, 125, 1e-9);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 1, 1e-9);
    clock.advance(1);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 0.75, 1e-9);
    clock.advance(1);
    // At 2.5 s an uncut fade would show 0.25. The group's end at 2 s took both members with it, so
    // the model's 5 and 1 show.
    EXPECT_NEAR(layer->presentationValue("position").point().x, 5, 1e-9);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 1, 1e-9);

    // Members without a duration run the group's, paced by the group's
    // curve (they ran the default 0.25 s, linearly).
    auto slide = pf::BasicAnimation::withKeyPath("position");
    slide->setFromValue(pf::AnimationValue::of(pg::Point{0, 0}));
    slide->setToValue(pf::AnimationValue::of(pg::Point{100, 0}));
    auto paced = pf::AnimationGroup::create();
    paced->setAnimations({slide});
    paced->setDuration(2);
    paced->setTimingFunction(pf::TimingFunction::named(pf::TimingFunction::Name::EaseIn));
    layer->addAnimation(paced, "paced");
    clock.advance(1);
    const double ease = pf::TimingFunction::named(pf::TimingFunction::Name::EaseIn).valueAt(0.5);
    // Below the 0.5 of a linear pace, so the next check can tell the two apart. On a default 0.25
    // s the slide would be over by now and x would be 5.
    EXPECT_LT(ease, 0.45);
    EXPECT_NEAR(layer->presentationValue("position").point().x, 100 * ease, 1e-9);
    clock.advance(1.01);

    // Implicit: a layer in a tree animates a change for 0.25 s ...
    g_log.clear();
    pf::Transaction::begin();
    // Runs when the animations started inside this transaction have ended, 0.25 s on, and not at
    // the commit.
    pf::Transaction::setCompletionBlock([] { logLine("transaction done"); });
    layer->setOpacity(0);
    pf::Transaction::commit();
    clock.advance(0.125);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 0.5, 1e-9);
    EXPECT_EQ(g_log, "");
    clock.advance(0.125);
    EXPECT_EQ(g_log, "transaction done;");
    // ... for the transaction's duration ...
    pf::Transaction::begin();
    // Under the default 0.25 s the change would be over at 0.5 s and show 1 instead of 0.5.
    pf::Transaction::setAnimationDuration(1);
    layer->setOpacity(1);
    pf::Transaction::commit();
    clock.advance(0.5);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 0.5, 1e-9);
    clock.advance(1);
    // ... unless actions are disabled, its delegate answers none, or it
    // backs a view (outside a block) or is in no tree.
    pf::Transaction::begin();
    pf::Transaction::setDisableActions(true);
    layer->setOpacity(0.5);
    pf::Transaction::commit();
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 0.5, 1e-9);
    // The layer is given the bare address of this local, which is destroyed before the layer is,
    // so the delegate is set back to null below.
    NoOpacityAction none;
    layer->setDelegate(&none);
    layer->setOpacity(0.2);
    EXPECT_NEAR(layer->presentationValue("opacity").number(), 0.2, 1e-9);
    layer->setPosition(pg::Point{50, 50});
    // The whole list is compared, so it also shows that the opacity change left no animation
    // behind.
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"position"}) << "other keys still animate";
    layer->setDelegate(nullptr);
    view->layer().setOpacity(0.5);
    EXPECT_TRUE(view->layer().animationKeys().empty());
    pf::Ref<pf::Layer> loose = pf::Layer::create();
    loose->setOpacity(0.5);
    EXPECT_TRUE(loose->animationKeys().empty());
}

TEST_F(AnimationTest, EndsFireInOrderWithTimersAndSnapshotsShowThePresentation)
{
    // This timer and the first animation are both due at 0.5 s, and the one set up first fires
    // first. The other two are started later but due earlier, so time comes before the order of
    // starting.
    pf::Timer::scheduled(0.5, false, [](pf::Timer&) { logLine("timer 0.5"); });
    pf::View::animate(0.5, [&] { view->setAlpha(0.5); }, [](bool) { logLine("animation 0.5"); });
    pf::View::animate(0.3, [&] { view->setBackgroundColor(pf::Color{0, 0, 1, 1}); },
                      [](bool) { logLine("animation 0.3"); });
    pf::Timer::scheduled(0.4, false, [](pf::Timer&) { logLine("timer 0.4"); });
    clock.advance(0.45);
    EXPECT_EQ(g_log, "animation 0.3;timer 0.4;");
    clock.advance(0.05);
    EXPECT_EQ(g_log, "animation 0.3;timer 0.4;timer 0.5;animation 0.5;");

    // A linear move of a 10-point square across the screen: at half time
    // it spans 90 to 100.
    view->setAlpha(1);
    view->setCenter(pg::Point{5, 50});
    pf::View::animate(1, 0, pf::View::AnimationOptionCurveLinear, [&] { view->setCenter(pg::Point{185, 50}); });
    clock.advance(0.5);
    pg::ImageRef shot = pf::Driver::snapshot(1);
    ASSERT_TRUE(shot);
    // The mask drops the top byte and leaves the colour. The first four points lie on either side
    // of the edges at 90 and 100; the last is where the square started.
    EXPECT_EQ(shot->pixel(88, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot->pixel(91, 50) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shot->pixel(99, 50) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shot->pixel(101, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot->pixel(5, 50) & 0xFFFFFF, 0xFFFFFFu);
}

} // namespace animation_test
