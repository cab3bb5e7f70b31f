// Gesture recognizers: each kind's state machine, failure requirements,
// simultaneous recognition, delayed and cancelled touches of the view,
// ignored touches and resets, as the actions and the view log them.
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace gesture_test {

// Everything a test observes ends up in this one string: the view's touch hooks, the recognizers'
// actions, a custom recognizer's hooks and markers written by the tests themselves all append to
// it through logLine. The expected logs are compared as a whole, so they fix the order between
// view and recognizers as well as the calls. SetUp empties it, which lets one test run many cases
// in turn.
std::string g_log;
void logLine(const std::string& l)
{
    g_log += l + ";";
}

// Formats with the stream's default six significant digits, so 40.0 reads "40" and 1.5 reads
// "1.5". Values within 1e-9 of zero print as plain 0, since a rounding remainder or a negative
// zero would otherwise break the exact string comparison.
std::string fmt(double v)
{
    std::ostringstream o;
    o << (std::fabs(v) < 1e-9 ? 0 : v);
    return o.str();
}

// Where the view saw its touches: "began X,Y", "moved X,Y from X,Y".
std::string g_places;

// Logs each touch hook by name, and for begins and moves also records the position in its own
// coordinates in g_places. The hooks do not call the base class, and only the first touch of a set
// is placed, so a two-finger event still gives one entry.
class LogView : public pf::View
{
public:
    void touchesBegan(const pf::TouchSet& s, pf::Event*) override
    {
        logLine("began");
        const pg::Point p = s.front()->locationInView(this);
        g_places += "began " + fmt(p.x) + "," + fmt(p.y) + ";";
    }
    void touchesMoved(const pf::TouchSet& s, pf::Event*) override
    {
        logLine("moved");
        // Both points are taken in this view's coordinates, so the logged pair shows the step the
        // view was told about, which can span several finger moves when delivery was held back.
        const pg::Point p = s.front()->locationInView(this), q = s.front()->previousLocationInView(this);
        g_places += "moved " + fmt(p.x) + "," + fmt(p.y) + " from " + fmt(q.x) + "," + fmt(q.y) + ";";
    }
    void touchesEnded(const pf::TouchSet&, pf::Event*) override { logLine("ended"); }
    void touchesCancelled(const pf::TouchSet&, pf::Event*) override { logLine("cancelled"); }
};

// Stateless object that serves only as the target an action needs; the logging lambda ignores it
// and reads the sender instead.
struct Target : pf::Object
{
};

// Adds an action that writes the name and the current state, plus the translation of a pan or the
// scale of a pinch, as in "pan began 8,8" or "pinch began 1.5". The name is captured by value
// because the action runs long after this call has returned.
void logActions(const pf::Ref<pf::GestureRecognizer>& r, const std::string& name, const pf::Ref<pf::Object>& target)
{
    r->addTarget(pf::Action(target, [name](pf::Object&, pf::Object* sender) {
        // Indexed by the numeric value of the state, so the order here must match the State enum;
        // a state added or moved there has to be mirrored here.
        static const char* const states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
        // The unchecked cast holds because this action is only ever added to recognizers, which
        // are then the senders.
        auto& g = static_cast<pf::GestureRecognizer&>(*sender);
        std::string l = name + " " + states[int(g.state())];
        if (auto* pan = dynamic_cast<pf::PanGestureRecognizer*>(&g))
            l += " " + fmt(pan->translationInView(nullptr).x) + "," + fmt(pan->translationInView(nullptr).y);
        if (auto* pinch = dynamic_cast<pf::PinchGestureRecognizer*>(&g))
            l += " " + fmt(pinch->scale());
        logLine(l);
    }));
}

// A recognizer of its own: logs its hooks and reset, and ignores the
// touches of finger 5.
class Custom : public pf::GestureRecognizer
{
public:
    void touchesBegan(const pf::TouchSet& s, pf::Event*) override
    {
        for (const auto& t : s)
            if (t->finger() == 5)
            {
                // Returning here skips the "custom began" entry and the rest of the set. After
                // this the recognizer gets no move or end for the touch, which the finger 5 case
                // checks.
                ignoreTouch(*t);
                logLine("custom ignores");
                return;
            }
        logLine("custom began");
    }
    void touchesMoved(const pf::TouchSet&, pf::Event*) override { logLine("custom moved"); }
    void touchesEnded(const pf::TouchSet&, pf::Event*) override
    {
        logLine("custom ended");
        // The state change fires the action, so a recognizer named "custom" logs "custom ended"
        // twice: first from this hook, then from the action.
        setState(State::Ended);
    }
    void reset() override { logLine("custom reset"); }
};

// Delegate whose answers are plain flags. The defaults let a recognizer begin and receive touches
// but not share them, so each case flips just the flag it is about.
struct Allow : pf::GestureRecognizerDelegate
{
    bool begin = true, receive = true, together = false;
    bool gestureRecognizerShouldBegin(pf::GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(pf::GestureRecognizer&, pf::Touch&) override { return receive; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(pf::GestureRecognizer&,
                                                                             pf::GestureRecognizer&) override
    {
        return together;
    }
};

// Members are public because the setup lambdas of the case table reach them through a GestureTest
// reference, which protected access would refuse inside the derived test class.
class GestureTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The virtual clock goes in first, so that everything set up afterwards runs on time that
        // moves only when a test advances it.
        clock.install();
        pf::Screen::main().configure(pf::Size{300, 300}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 300, 300});
        window->makeKeyAndVisible();
        view = pf::View::create<LogView>(pg::Rect{0, 0, 300, 300});
        window->addSubview(view);
        target = pf::make<Target>();
        // Cleared last, so that nothing logged while the window and view are built leaks into a
        // test's expectation.
        g_log.clear();
        g_places.clear();
    }
    void TearDown() override
    {
        view.reset();
        window.reset();
        pf::Application::shared().reset();
        // Work still queued is run while the virtual clock is in place. The clock is a member of
        // the fixture, so it must be uninstalled before the fixture is destroyed.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Makes a recognizer, hooks up its log action and attaches it to the view. The returned
    // reference lets the caller configure it before the first touch.
    template <class T> pf::Ref<T> add(const char* name)
    {
        auto r = pf::make<T>();
        logActions(r, name, target);
        view->addGestureRecognizer(r);
        return r;
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<LogView> view;
    pf::Ref<Target> target;
};


TEST_F(GestureTest, StateMachinesOfEachKind)
{
    // One row per behaviour: setup attaches recognizers to a fresh fixture, touches drives the
    // input, and log is the exact text expected. When a recognizer wins, its action comes before
    // the view's "cancelled", and the view gets no "ended".
    struct Case
    {
        const char* what;
        std::function<void(GestureTest&)> setup;
        std::function<void()> touches;
        const char* log;
    } cases[] = {
        {"tap: recognized, the view's touch cancelled",
         [](GestureTest& t) { t.add<pf::TapGestureRecognizer>("tap"); }, [] { pf::Driver::tap({50, 50}); },
         "began;tap ended;cancelled;"},
        {"tap: a move over 10 points fails it", [](GestureTest& t) { t.add<pf::TapGestureRecognizer>("tap"); },
         [] { pf::Driver::drag({50, 50}, {65, 50}, 1, 0); }, "began;moved;ended;"},
        {"tap: without cancelsTouchesInView the view keeps its touch",
         [](GestureTest& t) { t.add<pf::TapGestureRecognizer>("tap")->setCancelsTouchesInView(false); },
         [] { pf::Driver::tap({50, 50}); }, "began;tap ended;ended;"},
        {"tap: delaysTouchesBegan keeps the begin from the view",
         [](GestureTest& t) { t.add<pf::TapGestureRecognizer>("tap")->setDelaysTouchesBegan(true); },
         [] { pf::Driver::tap({50, 50}); }, "tap ended;"},
        {"tap: a delayed begin arrives when the recognizer fails, then a move to where the touch has got to",
         [](GestureTest& t) { t.add<pf::TapGestureRecognizer>("tap")->setDelaysTouchesBegan(true); },
         [] {
             pf::Driver::touchDown(0, {50, 50});
             // This 30-point move is past the tap's 10-point limit, so the tap fails and the view
             // receives the held begin and the move one after the other.
             pf::Driver::touchMove(0, {80, 50});
             pf::Driver::touchUp(0, {80, 50});
         },
         "began;moved;ended;"},
        {"double tap: a single tap waits for it to fail",
         [](GestureTest& t) {
             auto two = t.add<pf::TapGestureRecognizer>("double");
             two->numberOfTapsRequired = 2;
             // The single tap may only succeed once the double tap has failed, so a lone tap is
             // reported late.
             t.add<pf::TapGestureRecognizer>("single")->requireGestureRecognizerToFail(two);
         },
         [] {
             pf::Driver::tap({50, 50});
             pf::Driver::advance(0.34);
             // The marker splits the wait: nothing has fired by 0.34 s, and the single tap comes
             // within the next 0.02 s. Until then the view has heard neither an end nor a cancel,
             // although the finger is already up.
             logLine("0.34");
             pf::Driver::advance(0.02);
         },
         "began;0.34;single ended;cancelled;"},
        {"double tap: two taps make it, never the single one",
         [](GestureTest& t) {
             auto two = t.add<pf::TapGestureRecognizer>("double");
             two->numberOfTapsRequired = 2;
             t.add<pf::TapGestureRecognizer>("single")->requireGestureRecognizerToFail(two);
         },
         [] {
             pf::Driver::tap({50, 50}, 2);
             // The extra second gives a wrongly pending single tap time to fire; the log shows
             // that it does not.
             pf::Driver::advance(1);
         },
         "began;began;double ended;cancelled;cancelled;"},
        {"long press: began after 0.5 s, changed, ended",
         [](GestureTest& t) { t.add<pf::LongPressGestureRecognizer>("press"); },
         [] {
             pf::Driver::touchDown(0, {50, 50});
             pf::Driver::advance(0.49);
             // Shows that the press has not begun at 0.49 s; the next advance brings the total to
             // 0.51 s, past the limit.
             logLine("0.49");
             pf::Driver::advance(0.02);
             // Once the press has begun, a 20-point move is a change and no longer makes it fail.
             pf::Driver::touchMove(0, {70, 50});
             pf::Driver::touchUp(0, {70, 50});
         },
         "began;0.49;press began;cancelled;press changed;press ended;"},
        {"long press: a move of 11 points before 0.5 s fails it",
         [](GestureTest& t) { t.add<pf::LongPressGestureRecognizer>("press"); },
         [] {
             pf::Driver::touchDown(0, {50, 50});
             pf::Driver::touchMove(0, {61, 50});
             // Waits well past 0.5 s with the finger still down, to show that a failed press does
             // not begin later.
             pf::Driver::advance(1);
             pf::Driver::touchUp(0, {61, 50});
         },
         "began;moved;ended;"},
        {"pan: begins past 10 points, translation and end",
         [](GestureTest& t) { t.add<pf::PanGestureRecognizer>("pan"); },
         [] {
             pf::Driver::touchDown(0, {50, 50});
             // A diagonal of 5,5 is about 7.1 points, so the view still gets the move. The next
             // one, 8,8, is about 11.3 and starts the pan, whose translation counts from where the
             // finger went down and not from where the limit was crossed.
             pf::Driver::touchMove(0, {55, 55});
             pf::Driver::touchMove(0, {58, 58});
             pf::Driver::touchMove(0, {90, 60});
             pf::Driver::touchUp(0, {90, 60});
         },
         "began;moved;pan began 8,8;cancelled;pan changed 40,10;pan ended 40,10;"},
        {"pinch: scale from the two fingers' distances",
         [](GestureTest& t) { t.add<pf::PinchGestureRecognizer>("pinch"); },
         [] { pf::Driver::pinch({150, 150}, 100, 200, 2, 0.2); },
         "began;pinch began 1.5;cancelled;pinch changed 2;pinch ended 2;"},
        {"swipe: 60 points right in 0.2 s", [](GestureTest& t) { t.add<pf::SwipeGestureRecognizer>("swipe"); },
         [] { pf::Driver::drag({50, 50}, {110, 60}, 3, 0.2); }, "began;moved;moved;swipe ended;cancelled;"},
        {"swipe: the wrong way fails", [](GestureTest& t) { t.add<pf::SwipeGestureRecognizer>("swipe"); },
         [] { pf::Driver::drag({110, 50}, {50, 50}, 3, 0.2); }, "began;moved;moved;moved;ended;"},
        {"swipe: more than 30 degrees off fails",
         [](GestureTest& t) { t.add<pf::SwipeGestureRecognizer>("swipe"); },
         [] { pf::Driver::drag({50, 50}, {95, 85}, 1, 0.2); }, "began;moved;ended;"},
        {"swipe: too slow fails", [](GestureTest& t) { t.add<pf::SwipeGestureRecognizer>("swipe"); },
         [] { pf::Driver::drag({50, 50}, {120, 50}, 2, 1.2); }, "began;moved;moved;ended;"},
        {"swipe: a direction of several",
         [](GestureTest& t) {
             // Directions combine as bit flags. The drag from y 100 to y 40 goes up, since y grows
             // downwards, so it matches one of the two.
             t.add<pf::SwipeGestureRecognizer>("swipe")->direction =
                 pf::SwipeGestureRecognizer::Left | pf::SwipeGestureRecognizer::Up;
         },
         [] { pf::Driver::drag({100, 100}, {100, 40}, 1, 0.1); }, "began;swipe ended;cancelled;"},
        {"pan and pinch exclude each other",
         [](GestureTest& t) {
             // The fingers' distance goes from 100 to 120 to 140, which gives the scales 1.2 and
             // 1.4; the pan leaves no entry in the log.
             t.add<pf::PinchGestureRecognizer>("pinch");
             t.add<pf::PanGestureRecognizer>("pan")->maximumNumberOfTouches = 2;
         },
         [] { pf::Driver::pinch({150, 150}, 100, 140, 2, 0); }, "began;pinch began 1.2;cancelled;pinch changed 1.4;pinch ended 1.4;"},
        {"a delegate lets them recognize together",
         [](GestureTest& t) {
             // Static, so the delegate outlives this lambda: the touches are driven only after
             // setup has returned. It is made anew on each run, so the flags start from their
             // defaults.
             static pf::Ref<Allow> allow;
             allow = pf::make<Allow>();
             allow->together = true;
             auto pinch = t.add<pf::PinchGestureRecognizer>("pinch");
             pinch->setDelegate(allow);
             t.add<pf::PanGestureRecognizer>("pan")->maximumNumberOfTouches = 2;
         },
         [] { pf::Driver::drag({50, 50}, {80, 50}, 2, 0); }, "began;pan began 15,0;cancelled;pan changed 30,0;pan ended 30,0;"},
        {"shouldBegin false fails it",
         [](GestureTest& t) {
             static pf::Ref<Allow> allow;
             allow = pf::make<Allow>();
             // The view then sees a plain begin and end, just as if no recognizer were attached.
             allow->begin = false;
             t.add<pf::TapGestureRecognizer>("tap")->setDelegate(allow);
         },
         [] { pf::Driver::tap({50, 50}); }, "began;ended;"},
        {"shouldReceiveTouch false: it never sees the touch",
         [](GestureTest& t) {
             static pf::Ref<Allow> allow;
             allow = pf::make<Allow>();
             allow->receive = false;
             t.add<pf::TapGestureRecognizer>("tap")->setDelegate(allow);
         },
         [] { pf::Driver::tap({50, 50}); }, "began;ended;"},
        {"a custom recognizer: hooks, then reset after the view's cancel",
         [](GestureTest& t) { t.add<Custom>("custom"); }, [] { pf::Driver::tap({50, 50}); },
         "custom began;began;custom ended;custom ended;cancelled;custom reset;"},
        {"an ignored touch is not reported again", [](GestureTest& t) { t.add<Custom>("custom"); },
         [] {
             // Finger 5 is the one Custom ignores. The view keeps the whole touch because the
             // recognizer never leaves its initial state, yet reset still runs once the touch has
             // ended.
             pf::Driver::touchDown(5, {50, 50});
             pf::Driver::touchMove(5, {60, 50});
             pf::Driver::touchUp(5, {60, 50});
         },
         "custom ignores;began;moved;ended;custom reset;"},
        {"a disabled recognizer sees nothing",
         [](GestureTest& t) { t.add<pf::TapGestureRecognizer>("tap")->setEnabled(false); },
         [] { pf::Driver::tap({50, 50}); }, "began;ended;"},
    };
    for (const Case& k : cases)
    {
        // The framework has already run SetUp before the first case and runs TearDown after the
        // last, so tearing down first keeps the calls paired and gives each case a new window,
        // view and log.
        TearDown();
        SetUp();
        k.setup(*this);
        k.touches();
        // A non-fatal check, so one failing row does not hide the others; its description names it
        // in the output.
        EXPECT_EQ(g_log, k.log) << k.what;
    }
}

// A begin held for a recognizer reaches the view where the touch went
// down, then a move from there to where it has got to meanwhile (before, the
// begin came at the later place: a drag begun on a shape started where the
// finger had got to, over a handle).
TEST_F(GestureTest, AHeldBeginComesWhereTheTouchWentDown)
{
    add<pf::TapGestureRecognizer>("tap")->setDelaysTouchesBegan(true);
    pf::Driver::touchDown(0, {50, 50});
    // Exactly 10 points away, which does not yet fail the tap, so the view hears nothing. The move
    // to 80 does fail it, and the view gets the begin at 50 and a single move from 50 to 80, with
    // the stop at 60 folded in.
    pf::Driver::touchMove(0, {60, 50});
    pf::Driver::touchMove(0, {80, 50});
    pf::Driver::touchMove(0, {90, 50});
    pf::Driver::touchUp(0, {90, 50});
    EXPECT_EQ("began 50,50;moved 80,50 from 50,50;moved 90,50 from 80,50;", g_places);
}

TEST_F(GestureTest, RecognizersOfAncestorsSeeTouchesFirst)
{
    auto inner = pf::View::create<LogView>(pg::Rect{10, 10, 50, 50});
    view->addSubview(inner);
    auto tap = add<pf::TapGestureRecognizer>("outer tap");
    // The point lies inside the inner view, while the recognizer sits on its parent. The log holds
    // a single "began", from the view that was hit, and the parent's recognizer still cancels that
    // touch.
    pf::Driver::tap({20, 20});
    EXPECT_EQ(g_log, "began;outer tap ended;cancelled;");
    EXPECT_EQ(tap->state(), pf::GestureRecognizer::State::Possible) << "reset after the delivery";
    // Velocity of a pan over the last move, in points per second.
    auto pan = add<pf::PanGestureRecognizer>("pan");
    pf::Ref<pf::PanGestureRecognizer> seen;
    g_log.clear();
    // Starts outside the inner view, which spans 10 to 60 on both axes.
    pf::Driver::touchDown(0, {100, 100});
    pf::Driver::advance(0.1);
    pf::Driver::touchMove(0, {120, 100});
    pf::Driver::advance(0.1);
    pf::Driver::touchMove(0, {150, 110});
    // The last move covers 30,10 points in 0.1 s, hence 300 and 100 points per second. An average
    // over the whole drag would give 250 for x, so this tells the two apart.
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 300, 1e-6);
    EXPECT_NEAR(pan->velocityInView(nullptr).y, 100, 1e-6);
    // Zeroing the translation makes later moves count from here: going from 150 to 160 then reads
    // 10, not the 60 since the touch began. Asking in the inner view's coordinates gives the same
    // number, as its offset does not affect a difference.
    pan->setTranslation(pg::Point{0, 0}, nullptr);
    pf::Driver::touchMove(0, {160, 110});
    EXPECT_NEAR(pan->translationInView(inner.get()).x, 10, 1e-9);
    pf::Driver::touchUp(0, {160, 110});
}

} // namespace gesture_test
