// Touches, the responder chain, gesture recognizers, the keyboard and the
// application's states, driven through pf::Driver on a virtual clock; each
// case compares what views and recognizers log.
#include "platform/runtime/PfClock.h"
#include "platform/ui/PfAnimation.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace event_test {

// A whole number prints without a decimal point, so logs read "5,5". A value within 1e-9 of zero
// prints as 0, where a rounding error or a negative zero would give "1e-17" or "-0".
std::string fmt(double v)
{
    std::ostringstream o;
    o << (std::fabs(v) < 1e-9 ? 0 : v);
    return o.str();
}

// Shared by the views and recognizers of a case.
std::string g_log;
void logLine(const std::string& l)
{
    g_log += l + ";";
}

// A view that logs the touches, motions and keys it gets under its identifier. Touches and keys
// stop here unless `forwards` is set, when the base class passes them up the chain; motions are
// passed on in either case.
class LogView : public pf::View
{
public:
    bool forwards = false;
    void touches(const char* what, const pf::TouchSet& set)
    {
        for (const auto& t : set)
        {
            // In the view's own coordinates: the screen point 15,15 is 5,5 in C, whose frame
            // starts at 10,10.
            const pg::Point p = t->locationInView(this);
            logLine(identifier() + " " + what + " " + fmt(p.x) + "," + fmt(p.y));
        }
    }
    void touchesBegan(const pf::TouchSet& s, pf::Event* e) override
    {
        touches("began", s);
        if (forwards)
            pf::View::touchesBegan(s, e);
    }
    void touchesMoved(const pf::TouchSet& s, pf::Event* e) override
    {
        touches("moved", s);
        if (forwards)
            pf::View::touchesMoved(s, e);
    }
    void touchesEnded(const pf::TouchSet& s, pf::Event* e) override
    {
        touches("ended", s);
        if (forwards)
            pf::View::touchesEnded(s, e);
    }
    void touchesCancelled(const pf::TouchSet& s, pf::Event* e) override
    {
        touches("cancelled", s);
        if (forwards)
            pf::View::touchesCancelled(s, e);
    }
    void motionBegan(pf::MotionType m, pf::Event* e) override
    {
        logLine(identifier() + " motion began");
        pf::View::motionBegan(m, e);
    }
    void motionEnded(pf::MotionType m, pf::Event* e) override
    {
        logLine(identifier() + " motion ended");
        pf::View::motionEnded(m, e);
    }
    bool performKeyCommand(const std::string& key, unsigned modifiers) override
    {
        logLine(identifier() + " key " + key);
        // True says that the key is taken and ends its way up the chain. Forwarding gives the base
        // class's answer instead.
        return forwards ? pf::View::performKeyCommand(key, modifiers) : true;
    }
};

// A LogView that takes typed text and can be the first responder. With `input` null the keyboard
// shows its keys, otherwise that view in their place.
class TextView : public LogView, public pf::KeyInput
{
public:
    pf::Ref<pf::View> input;
    bool canBecomeFirstResponder() const override { return true; }
    pf::Ref<pf::View> inputView() const override { return input; }
    // Backspace reaches deleteBackward all the same, as the responder chain test shows.
    bool hasText() const override { return false; }
    // Each UTF-16 unit is cut to one char, which suits ASCII text such as the "x" typed in these
    // tests.
    void insertText(const std::u16string& t) override { logLine(identifier() + " insert " + std::string(t.begin(), t.end())); }
    void deleteBackward() override { logLine(identifier() + " delete"); }
};

// In a 100 x 80 window A fills the left 50 points and B the right 50, both down to 50; C lies
// inside A, from 10,10 to 30,30. Below 50 there is just the window, which logs nothing.
class EventTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        pf::Screen::main().configure(pf::Size{100, 80}, 1);
        // The application and the keyboard are shared by the whole program, so what an earlier
        // test left in them is reset before the window is made.
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 100, 80});
        window->makeKeyAndVisible();
        a = make("A", pg::Rect{0, 0, 50, 50}, window.get());
        b = make("B", pg::Rect{50, 0, 50, 50}, window.get());
        c = make("C", pg::Rect{10, 10, 20, 20}, a.get());
        g_log.clear();
    }
    void TearDown() override
    {
        // The first responder is given up while its window still exists, before the keyboard and
        // the application are reset. The loop then runs once the views are released, and the
        // clock, a member of the fixture, is uninstalled last.
        if (pf::Responder* r = pf::Responder::firstResponder())
            r->resignFirstResponder();
        // The centre is shared, so an observer left in it would still be called in later tests.
        for (const auto& t : tokens)
            pf::NotificationCenter::defaultCenter().removeObserver(t);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        a.reset();
        b.reset();
        c.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    static pf::Ref<LogView> make(const char* id, const pg::Rect& frame, pf::View* parent)
    {
        // The frame is in the parent's coordinates, and the identifier is the name that the log
        // lines carry.
        auto v = pf::View::create<LogView>(frame);
        v->setIdentifier(id);
        parent->addSubview(v);
        return v;
    }
    void observe(const char* name)
    {
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(name, nullptr, [](const pf::Notification& n) {
            std::string l = n.name;
            // An application notification has no end frame, and its name alone is logged.
            const pf::Value& end = n.userInfo[pf::KeyboardFrameEndUserInfoKey];
            if (!end.isNull())
            {
                const pg::Rect r = pf::rectValue(end);
                const pg::Rect s = pf::rectValue(n.userInfo[pf::KeyboardFrameBeginUserInfoKey]);
                // The start's y, the end frame, then the duration: "480->0,264,320,216 0.25" is a
                // slide up from 480 to 264 in 0.25 s.
                l += " " + fmt(s.y) + "->" + fmt(r.x) + "," + fmt(r.y) + "," + fmt(r.w) + "," + fmt(r.h) + " " +
                     fmt(n.userInfo[pf::KeyboardAnimationDurationUserInfoKey].toReal());
            }
            logLine(l);
        }));
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<LogView> a, b, c;
    std::vector<pf::NotificationCenter::TokenRef> tokens;
};


TEST_F(EventTest, TouchSequences)
{
    struct Case
    {
        const char* what;
        // Takes the fixture, because the views are made afresh for each case and the setup must
        // change the new ones.
        std::function<void(EventTest&)> setup;
        std::function<void()> touches;
        const char* log;
    } cases[] = {
        {"one finger stays with the view it began in", nullptr,
         [] {
             pf::Driver::touchDown(0, {15, 15});
             // This point lies over B, but the touch still belongs to C and is given in its
             // coordinates: 70 - 10 and 20 - 10.
             pf::Driver::touchMove(0, {70, 20});
             pf::Driver::touchUp(0, {70, 20});
         },
         "C began 5,5;C moved 60,10;C ended 60,10;"},
        {"two fingers on two views", nullptr,
         [] {
             pf::Driver::touchDown(0, {5, 5});
             pf::Driver::touchDown(1, {60, 5});
             pf::Driver::touchUp(0, {5, 5});
             pf::Driver::touchUp(1, {60, 5});
         },
         "A began 5,5;B began 10,5;A ended 5,5;B ended 10,5;"},
        {"a second finger on a single-touch view is not given",
         nullptr,
         [] {
             pf::Driver::touchDown(0, {5, 5});
             // 40,40 is in A too, outside C, so this is a second finger on the same view. Neither
             // its down nor its up is delivered.
             pf::Driver::touchDown(1, {40, 40});
             pf::Driver::touchUp(1, {40, 40});
             pf::Driver::touchUp(0, {5, 5});
         },
         "A began 5,5;A ended 5,5;"},
        {"a multiple-touch view gets both", [](EventTest& t) { t.a->setMultipleTouchEnabled(true); },
         [] {
             pf::Driver::touchDown(0, {5, 5});
             pf::Driver::touchDown(1, {40, 40});
             pf::Driver::touchUp(1, {40, 40});
             pf::Driver::touchUp(0, {5, 5});
         },
         "A began 5,5;A began 40,40;A ended 40,40;A ended 5,5;"},
        {"an exclusive view tracking keeps others out", [](EventTest& t) { t.b->setExclusiveTouch(true); },
         [] {
             pf::Driver::touchDown(0, {60, 5});
             pf::Driver::touchDown(1, {5, 5});
             pf::Driver::touchUp(1, {5, 5});
             pf::Driver::touchUp(0, {60, 5});
             // Both fingers are up by now, so A gets touches again. The finger that came down
             // while B was tracking stays unheard even at its up.
             pf::Driver::tap({5, 5});
         },
         "B began 10,5;B ended 10,5;A began 5,5;A ended 5,5;"},
        {"an exclusive view gets none while another tracks", [](EventTest& t) { t.b->setExclusiveTouch(true); },
         [] {
             pf::Driver::touchDown(0, {5, 5});
             pf::Driver::touchDown(1, {60, 5});
             pf::Driver::touchUp(1, {60, 5});
             pf::Driver::touchUp(0, {5, 5});
         },
         "A began 5,5;A ended 5,5;"},
        {"user interaction off passes to the superview",
         [](EventTest& t) { t.c->setUserInteractionEnabled(false); }, [] { pf::Driver::tap({15, 15}); },
         "A began 15,15;A ended 15,15;"},
        {"hidden views take no touches", [](EventTest& t) { t.c->setHidden(true); },
         [] { pf::Driver::tap({15, 15}); }, "A began 15,15;A ended 15,15;"},
        {"nearly transparent views take no touches", [](EventTest& t) { t.c->setAlpha(0.009); },
         [] { pf::Driver::tap({15, 15}); }, "A began 15,15;A ended 15,15;"},
        {"a superview with interaction off hides its subviews",
         [](EventTest& t) { t.a->setUserInteractionEnabled(false); }, [] { pf::Driver::tap({15, 15}); }, ""},
        {"ignoring interaction is counted",
         [](EventTest&) {
             pf::Application::shared().beginIgnoringInteractionEvents();
             pf::Application::shared().beginIgnoringInteractionEvents();
         },
         [] {
             // Two begins need two ends: the first two taps fall while the count is 2 and then 1
             // and are dropped, and the third arrives.
             pf::Driver::tap({60, 5});
             pf::Application::shared().endIgnoringInteractionEvents();
             pf::Driver::tap({60, 5});
             pf::Application::shared().endIgnoringInteractionEvents();
             pf::Driver::tap({60, 5});
         },
         "B began 10,5;B ended 10,5;"},
        {"a cancelled touch", nullptr,
         [] {
             // A finger's number need not start at 0. The cancel brings a point of its own: 61
             // less B's 50 is 11.
             pf::Driver::touchDown(3, {60, 5});
             pf::Driver::touchCancel(3, {61, 5});
         },
         "B began 10,5;B cancelled 11,5;"},
        {"hit testing uses the transformed frame", [](EventTest& t) { t.b->setTransform(pg::Affine::scaling(0.5, 0.5)); },
         [] {
             pf::Driver::tap({60, 5}); // outside B's scaled frame (62.5 .. 87.5): the window
             // Scaling keeps the centre in place, at 75,25 on the screen. The touch is given in
             // B's unscaled coordinates, where the centre is 25,25.
             pf::Driver::tap({75, 25});
         },
         "B began 25,25;B ended 25,25;"},
    };
    for (const Case& k : cases)
    {
        // The test framework has run SetUp before this test and runs TearDown after it, so each
        // case takes down what stands and builds its own. Without that, a view hidden or disabled
        // by one case would stay so in the next.
        TearDown();
        SetUp();
        if (k.setup)
            k.setup(*this);
        k.touches();
        EXPECT_EQ(g_log, k.log) << k.what;
    }
}

TEST_F(EventTest, TapCountsAndMovesOfUnknownFingers)
{
    std::vector<int> counts;
    // Records tap counts in place of log lines. `counts` points to the test's vector and must be
    // set before the first tap.
    struct Counter : LogView
    {
        std::vector<int>* counts;
        void touchesBegan(const pf::TouchSet& s, pf::Event*) override { counts->push_back(s[0]->tapCount()); }
    };
    // Below A and B, so that neither of them takes the taps.
    auto v = pf::View::create<Counter>(pg::Rect{0, 50, 100, 30});
    v->counts = &counts;
    window->addSubview(v);
    // The count grows while a tap is near the last one in place and time: 5 points each way is
    // about 7 apart, then 0.3 s passes. After 0.4 s, and again at 20 points away, it starts at 1.
    pf::Driver::tap({20, 60});
    pf::Driver::tap({25, 65}); // within 10 points, at once
    clock.advance(0.3);
    pf::Driver::tap({25, 65}); // within 0.35 s
    clock.advance(0.4);
    pf::Driver::tap({25, 65}); // too late
    pf::Driver::tap({45, 65}); // too far
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1}));
    // No down came before for this finger, so nothing is delivered. A second down of a finger
    // already down is refused too, and does not disturb the first: the up after it still succeeds.
    EXPECT_FALSE(pf::Driver::touchMove(4, {1, 1}));
    EXPECT_FALSE(pf::Driver::touchUp(4, {1, 1}));
    EXPECT_TRUE(pf::Driver::touchDown(4, {1, 1}));
    EXPECT_FALSE(pf::Driver::touchDown(4, {1, 1}));
    EXPECT_TRUE(pf::Driver::touchUp(4, {1, 1}));
}

TEST_F(EventTest, TheResponderChain)
{
    a->forwards = c->forwards = true;
    // Touches go from C to A, then to the window and the application,
    // which do nothing with them.
    pf::Driver::tap({15, 15});
    // Each phase climbs the chain before the next one starts, and each view logs the same touch in
    // its own coordinates.
    EXPECT_EQ(g_log, "C began 5,5;A began 15,15;C ended 5,5;A ended 15,15;");
    EXPECT_EQ(c->nextResponder(), a.get());
    EXPECT_EQ(a->nextResponder(), window.get());
    EXPECT_EQ(window->nextResponder(), &pf::Application::shared());
    EXPECT_EQ(pf::Application::shared().nextResponder(), nullptr);

    // Key commands and shakes start at the first responder.
    auto text = pf::View::create<TextView>(pg::Rect{0, 0, 5, 5});
    text->setIdentifier("T");
    text->forwards = true;
    c->addSubview(text);
    g_log.clear();
    // The view has to be inside a window by now, or this fails, as the checks after its removal
    // show.
    ASSERT_TRUE(text->becomeFirstResponder());
    // The key and the shake climb from T through C to A. The text and Backspace go to T's key
    // input and no further, which is why the log has no "key Backspace".
    pf::Driver::key("Left", 0);
    pf::Driver::shake();
    pf::Driver::text(u"x");
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ(g_log, "T key Left;C key Left;A key Left;T motion began;C motion began;A motion began;"
                     "T motion ended;C motion ended;A motion ended;T insert x;T delete;");
    // A view that leaves its window stops being the first responder; one
    // outside a window cannot become it; a plain view never can.
    text->removeFromSuperview();
    EXPECT_EQ(pf::Responder::firstResponder(), nullptr);
    EXPECT_FALSE(text->becomeFirstResponder());
    EXPECT_FALSE(a->becomeFirstResponder());
}

// A view that pastes (the screen behind a popover) and takes typed text
// when nothing that takes key input is first.
class PasteView : public LogView, public pf::ActionResponder
{
public:
    // The paste is asked for when no view on the chain has taken Control-V as a key command.
    bool canPerformAction(const std::string& action, pf::Object*) const override { return action == "paste"; }
    bool performAction(const std::string& action, pf::Object*) override
    {
        logLine(identifier() + " " + action);
        return true;
    }
    // True says that the text was taken. No log expected below has a "typed" line: T or F takes
    // the text when it is first and nothing else holds the keys from it, and B keeps it otherwise.
    bool insertTypedText(const std::u16string& t) override
    {
        logLine(identifier() + " typed " + std::string(t.begin(), t.end()));
        return true;
    }
};

TEST_F(EventTest, AViewThatHoldsTheKeysTakesThemFromTheScreenBehind)
{
    // The screen: P pastes and takes typed text; T, inside it, is first.
    auto screen = pf::View::create<PasteView>(pg::Rect{0, 0, 50, 50});
    screen->setIdentifier("P");
    // With T forwarding as well, a key that none of them takes is logged by T, P and A in turn.
    screen->forwards = a->forwards = true;
    a->addSubview(screen);
    auto text = pf::View::create<TextView>(pg::Rect{0, 0, 5, 5});
    text->setIdentifier("T");
    text->forwards = true;
    screen->addSubview(text);
    // The popover B over it, with a field F of its own.
    b->forwards = true;
    auto field = pf::View::create<TextView>(pg::Rect{0, 0, 5, 5});
    field->setIdentifier("F");
    field->forwards = true;
    b->addSubview(field);
    ASSERT_TRUE(text->becomeFirstResponder());
    // Sends the same four inputs each time and returns what they logged. The log is global, so
    // nothing has to be captured.
    auto keys = [] {
        g_log.clear();
        pf::Driver::key("Left", 0);
        pf::Driver::text(u"x");
        pf::Driver::key("Backspace", 0);
        pf::Driver::key("v", pf::KeyModifierControl);
        return g_log;
    };
    // Left climbs T, P and A; x and Backspace end in T; Control-V climbs unclaimed and then
    // becomes P's paste.
    const std::string toScreen =
        "T key Left;P key Left;A key Left;T insert x;T delete;T key v;P key v;A key v;P paste;";
    EXPECT_EQ(keys(), toScreen);
    // The steps build on each other: each starts from what the one before left, so their order
    // matters.
    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::string log;
    } steps[] = {
        // The popover takes the keys, typed text and the paste, and passes
        // none of them on.
        {"shown", [&] { b->setHoldsKeys(true); }, "B key Left;B key Backspace;B key v;"},
        // A field inside it has them, and still nothing goes behind.
        {"its field first", [&] { ASSERT_TRUE(field->becomeFirstResponder()); },
         "F key Left;B key Left;F insert x;F delete;F key v;B key v;"},
        {"the screen first again", [&] { ASSERT_TRUE(text->becomeFirstResponder()); },
         "B key Left;B key Backspace;B key v;"},
        // Hidden, or hidden with its superview, it holds nothing.
        {"hidden", [&] { b->setHidden(true); }, toScreen},
        {"shown again", [&] { b->setHidden(false); }, "B key Left;B key Backspace;B key v;"},
        {"its window hidden", [&] { window->setHidden(true); }, toScreen},
        {"its window shown", [&] { window->setHidden(false); }, "B key Left;B key Backspace;B key v;"},
        {"removed", [&] { b->removeFromSuperview(); }, toScreen},
        {"put back", [&] { window->addSubview(b); }, "B key Left;B key Backspace;B key v;"},
        {"holding no more", [&] { b->setHoldsKeys(false); }, toScreen},
    };
    for (const Step& step : steps)
    {
        // While B holds the keys and T is first, the x is missing from the log: it is neither
        // typed into T nor passed to P. Backspace comes to B as a key, since B takes no key input.
        // When B is removed, the fixture's own reference keeps it alive until it is put back.
        step.change();
        EXPECT_EQ(keys(), step.log) << step.name;
    }
    // Without a first responder the popover's keys stay with it too.
    b->setHoldsKeys(true);
    text->resignFirstResponder();
    EXPECT_EQ(keys(), "B key Left;B key Backspace;B key v;");
    // The holder is looked up for the whole program and not for one window, so it is released here
    // and checked to be gone.
    b->setHoldsKeys(false);
    EXPECT_EQ(pf::View::keyHolder(), nullptr);
}

TEST_F(EventTest, KeyboardNotificationsAndFrames)
{
    for (const char* n : {pf::KeyboardWillShowNotification, pf::KeyboardDidShowNotification,
                          pf::KeyboardWillHideNotification, pf::KeyboardDidHideNotification})
        observe(n);
    struct Case
    {
        double w, h;
        // The keys are 216 high on the phone, 264 on the tablet and 162 in landscape, and the
        // shown y is the screen's height less that: 480 - 216 = 264, 1024 - 264 = 760, 320 - 162 =
        // 158. Hiding is the same way back.
        const char* log;
    } cases[] = {
        {320, 480,
         "KeyboardWillShowNotification 480->0,264,320,216 0.25;KeyboardDidShowNotification 480->0,264,320,216 0.25;"
         "KeyboardWillHideNotification 264->0,480,320,216 0.25;KeyboardDidHideNotification 264->0,480,320,216 0.25;"},
        {768, 1024,
         "KeyboardWillShowNotification 1024->0,760,768,264 0.25;KeyboardDidShowNotification 1024->0,760,768,264 0.25;"
         "KeyboardWillHideNotification 760->0,1024,768,264 0.25;KeyboardDidHideNotification 760->0,1024,768,264 0.25;"},
        {480, 320,
         "KeyboardWillShowNotification 320->0,158,480,162 0.25;KeyboardDidShowNotification 320->0,158,480,162 0.25;"
         "KeyboardWillHideNotification 158->0,320,480,162 0.25;KeyboardDidHideNotification 158->0,320,480,162 0.25;"},
    };
    for (const Case& k : cases)
    {
        // Reset before the screen changes, so that no case starts with a keyboard left from the
        // last size.
        pf::Keyboard::shared().reset();
        pf::Screen::main().configure(pf::Size{k.w, k.h}, 1);
        auto t1 = pf::View::create<TextView>(pg::Rect{0, 0, 10, 10});
        auto t2 = pf::View::create<TextView>(pg::Rect{10, 0, 10, 10});
        window->addSubview(t1);
        window->addSubview(t2);
        g_log.clear();
        ASSERT_TRUE(t1->becomeFirstResponder());
        // Half-way through the slide the keyboard is on its way, eased.
        clock.advance(0.125);
        pf::Window* kw = pf::Keyboard::shared().window();
        EXPECT_EQ(kw->frame().y, k.h - pf::Keyboard::standardHeight()); // the model is there at once
        // The window's centre goes from half a keyboard below the screen's bottom edge to half a
        // keyboard above it. On a height of 480 that is from 588 to 372, so 480 half way.
        EXPECT_NEAR(kw->layer().presentationValue("position").point().y, k.h, 1e-9)
            << "ease-in-out is half-way at half time";
        // Comes to 0.325 s, past the 0.25 s slide, so the did-show has been posted.
        clock.advance(0.2);
        // From one key-input responder to another: the keyboard stays.
        ASSERT_TRUE(t2->becomeFirstResponder());
        // Gives time for anything that the change of responder might post. The log compared below
        // has one show and one hide, so it must be nothing.
        clock.advance(1);
        t2->resignFirstResponder();
        clock.advance(1);
        EXPECT_EQ(g_log, k.log) << k.w;
        EXPECT_FALSE(pf::Keyboard::shared().isVisible());
        t1->removeFromSuperview();
        t2->removeFromSuperview();
    }
    // A hide that cuts the show short: the did-show comes at the cut,
    // before the will-hide (it came after it, at the replaced slide's end).
    {
        pf::Keyboard::shared().reset();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        auto t1 = pf::View::create<TextView>(pg::Rect{0, 0, 10, 10});
        window->addSubview(t1);
        g_log.clear();
        ASSERT_TRUE(t1->becomeFirstResponder());
        // Inside the 0.25 s slide. The expected log is that of a full show and hide, so the hide's
        // start is the model's 264 and not where the window had got to.
        clock.advance(0.1);
        t1->resignFirstResponder();
        clock.advance(1);
        EXPECT_EQ(g_log, cases[0].log);
        t1->removeFromSuperview();
    }
    pf::Screen::main().configure(pf::Size{480, 320}, 1);
    pf::Keyboard::shared().reset();
    // An input view of 1 x 1 replaces the keys: a placeholder keyboard.
    auto t = pf::View::create<TextView>(pg::Rect{0, 0, 10, 10});
    // Its height counts and its width does not: the keyboard is 1 high, as wide as the screen, and
    // at 320 - 1 = 319.
    t->input = pf::View::create(pg::Rect{0, 0, 1, 1});
    window->addSubview(t);
    g_log.clear();
    ASSERT_TRUE(t->becomeFirstResponder());
    clock.advance(1);
    EXPECT_EQ(g_log, "KeyboardWillShowNotification 320->0,319,480,1 0.25;KeyboardDidShowNotification 320->0,319,480,1 0.25;");
    // A keyboard one point high still counts as shown.
    EXPECT_TRUE(pf::Keyboard::shared().isVisible());
}

// The keys come back in place after a placeholder keyboard: going from an
// input view of one point high to the keys, and back and forth again, the
// shown content fills the keyboard window once it has slid in (the keys
// were centred in the one-point window and stood half their height above
// the keyboard, over the text being edited).
TEST_F(EventTest, KeysFillTheKeyboardAfterAPlaceholder)
{
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    pf::Keyboard::shared().reset();
    auto t = pf::View::create<TextView>(pg::Rect{0, 0, 10, 10});
    const pf::Ref<pf::View> placeholder = pf::View::create(pg::Rect{0, 0, 1, 1});
    t->input = placeholder;
    window->addSubview(t);
    ASSERT_TRUE(t->becomeFirstResponder());
    clock.advance(1);
    struct Step
    {
        bool placeholder;
        // The placeholder is up already, so the first step goes to the keys, at 480 - 216 = 264;
        // the next to the placeholder, at 480 - 1 = 479; the last back again.
        double y, h; // the keyboard window's frame once shown
    } steps[] = {{false, 264, 216}, {true, 479, 1}, {false, 264, 216}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.placeholder ? "placeholder" : "keys");
        t->input = step.placeholder ? placeholder : nullptr;
        // Assigning `input` tells the keyboard nothing, so it has to be asked to look at the first
        // responder's input view again.
        pf::Keyboard::shared().update();
        clock.advance(1);
        pf::Window* kw = pf::Keyboard::shared().window();
        ASSERT_NE(kw, nullptr);
        EXPECT_EQ(kw->frame().y, step.y);
        EXPECT_EQ(kw->frame().h, step.h);
        const pf::View* shown = nullptr;
        // Replaced content may stay in the window as a hidden subview, so the one that is not
        // hidden is looked for.
        for (const pf::Ref<pf::View>& v : kw->subviews())
            if (!v->isHidden())
                shown = v.get();
        ASSERT_NE(shown, nullptr);
        // Checks both ways round: the placeholder when it is wanted, something else when the keys
        // are.
        EXPECT_EQ(shown == placeholder.get(), step.placeholder);
        // In the keyboard window's coordinates, so 0,0 and the window's full size mean that it is
        // filled. The 1 x 1 placeholder is stretched to 320 x 1.
        const pg::Rect f = shown->frame();
        EXPECT_EQ(f.x, 0);
        EXPECT_EQ(f.y, 0);
        EXPECT_EQ(f.w, 320);
        EXPECT_EQ(f.h, step.h);
    }
    t->resignFirstResponder();
    clock.advance(1);
    t->removeFromSuperview();
}

// The keyboard lies along the turned interface's bottom edge, as high as
// the orientation's keys are; turning while it is up brings it in again
// from its new edge, its keys turned with the interface.
TEST_F(EventTest, KeyboardFollowsTheTurnedInterface)
{
    // Keeps whole frames, since a turned keyboard slides in sideways, which the start's y alone,
    // as `observe` logs it, would not show.
    std::string journal;
    for (const char* name : {pf::KeyboardWillShowNotification, pf::KeyboardWillHideNotification})
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&journal](const pf::Notification& n) {
                const pg::Rect b = pf::rectValue(n.userInfo[pf::KeyboardFrameBeginUserInfoKey]);
                const pg::Rect e = pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]);
                // Skips the 8 letters of "Keyboard" and keeps the next 8, "WillShow" or
                // "WillHide".
                journal += std::string(n.name).substr(8, 8) + " " + fmt(b.x) + "," + fmt(b.y) + "," + fmt(b.w) + "," +
                           fmt(b.h) + "->" + fmt(e.x) + "," + fmt(e.y) + "," + fmt(e.w) + "," + fmt(e.h) + ";";
            }));
    using O = pf::InterfaceOrientation;
    struct Case
    {
        double w, h;
        O turn;
        // Frames are in the screen's coordinates, which do not turn. With the bottom at the right,
        // a 162-point keyboard is a strip 162 wide and 480 high that comes from 320 to 320 - 162 =
        // 158; at the left it comes from -162 to 0. The tablet's is 352 high in landscape: 768 -
        // 352 = 416.
        const char* journal;
        double keysHeight;
    } cases[] = {
        // The interface's bottom at the screen's right, left, top, bottom.
        {320, 480, O::LandscapeRight, "WillShow 320,0,162,480->158,0,162,480;", 162},
        {320, 480, O::LandscapeLeft, "WillShow -162,0,162,480->0,0,162,480;", 162},
        {320, 480, O::PortraitUpsideDown, "WillShow 0,-216,320,216->0,0,320,216;", 216},
        {768, 1024, O::LandscapeRight, "WillShow 768,0,352,1024->416,0,352,1024;", 352},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(int(k.turn));
        pf::Keyboard::shared().reset();
        // The orientation outlasts a case, so it is put back to portrait before the keyboard comes
        // up, and the turn below is a real change.
        pf::Application::shared().setStatusBarOrientation(O::Portrait, false);
        pf::Screen::main().configure(pf::Size{k.w, k.h}, 1);
        auto t = pf::View::create<TextView>(pg::Rect{0, 0, 10, 10});
        window->addSubview(t);
        ASSERT_TRUE(t->becomeFirstResponder());
        clock.advance(1);
        // Drops the show in portrait. The turn itself must then bring one will-show and no
        // will-hide.
        journal.clear();
        pf::Application::shared().setStatusBarOrientation(k.turn, false);
        clock.advance(1);
        EXPECT_EQ(journal, k.journal);
        EXPECT_EQ(pf::Keyboard::standardHeight(), k.keysHeight);
        // The keys fill it, turned: as wide as the interface, one keyboard
        // high.
        pf::Window* kw = pf::Keyboard::shared().window();
        // A single subview means that the keys of the old orientation were not left behind.
        ASSERT_EQ(kw->subviews().size(), 1u);
        const pf::View& keys = *kw->subviews()[0];
        // Bounds are in the keys' own, turned coordinates and the frame is in the window's: on 320
        // x 480 in landscape the keys are 480 x 162, and their frame is 162 x 480.
        EXPECT_EQ(keys.bounds().w, pf::isLandscape(k.turn) ? k.h : k.w);
        EXPECT_EQ(keys.bounds().h, k.keysHeight);
        const pg::Rect f = keys.frame();
        EXPECT_EQ(f.x, 0);
        EXPECT_EQ(f.y, 0);
        EXPECT_EQ(f.w, kw->bounds().w);
        EXPECT_EQ(f.h, kw->bounds().h);
        // Hidden: it leaves over the same edge.
        journal.clear();
        t->resignFirstResponder();
        clock.advance(1);
        // Makes the expected hide out of the show. What follows "->" is where the keyboard stands,
        // and what lies between "WillShow ", 9 characters, and "->" is where it leaves to. `shown`
        // still ends in ";", which is cut off below.
        const std::string shown = std::string(k.journal).substr(std::string(k.journal).find("->") + 2);
        const std::string away = std::string(k.journal).substr(9, std::string(k.journal).find("->") - 9);
        EXPECT_EQ(journal, "WillHide " + shown.substr(0, shown.size() - 1) + "->" + away + ";");
        // Shown again in the turned interface: straight from that edge.
        journal.clear();
        ASSERT_TRUE(t->becomeFirstResponder());
        clock.advance(1);
        EXPECT_EQ(journal, k.journal);
        t->resignFirstResponder();
        clock.advance(1);
        t->removeFromSuperview();
    }
}

TEST_F(EventTest, ApplicationStateSequences)
{
    for (const char* n : {pf::ApplicationWillResignActiveNotification, pf::ApplicationDidEnterBackgroundNotification,
                          pf::ApplicationWillEnterForegroundNotification, pf::ApplicationDidBecomeActiveNotification,
                          pf::ApplicationWillTerminateNotification, pf::ApplicationDidReceiveMemoryWarningNotification})
        observe(n);
    using S = pf::Application::State;
    struct Case
    {
        const char* what;
        std::function<void()> steps;
        // The state after the last step. Each case starts active, which is the state that the
        // reset gives.
        S state;
        const char* log;
    } cases[] = {
        {"to the background and back",
         [] {
             // Going to the background from the active state resigns first, so these three calls
             // post four notifications.
             pf::Driver::enterBackground();
             pf::Driver::enterForeground();
             pf::Driver::becomeActive();
         },
         S::Active,
         "ApplicationWillResignActiveNotification;ApplicationDidEnterBackgroundNotification;"
         "ApplicationWillEnterForegroundNotification;ApplicationDidBecomeActiveNotification;"},
        {"inactive and active again",
         [] {
             pf::Driver::resignActive();
             // Already inactive, so this one posts nothing.
             pf::Driver::resignActive();
             pf::Driver::becomeActive();
         },
         S::Active, "ApplicationWillResignActiveNotification;ApplicationDidBecomeActiveNotification;"},
        {"resigned, then to the background", [] {
             pf::Driver::resignActive();
             // The application resigned before, so this posts the background notification alone,
             // and the repeat after it posts nothing.
             pf::Driver::enterBackground();
             pf::Driver::enterBackground();
         },
         S::Background, "ApplicationWillResignActiveNotification;ApplicationDidEnterBackgroundNotification;"},
        {"becoming active from the background passes through the foreground",
         [] {
             pf::Driver::enterBackground();
             // One call, two notifications: the foreground one, then the active one.
             pf::Driver::becomeActive();
         },
         S::Active,
         "ApplicationWillResignActiveNotification;ApplicationDidEnterBackgroundNotification;"
         "ApplicationWillEnterForegroundNotification;ApplicationDidBecomeActiveNotification;"},
        {"foreground alone leaves it inactive", [] { pf::Driver::enterBackground(); pf::Driver::enterForeground(); },
         S::Inactive,
         "ApplicationWillResignActiveNotification;ApplicationDidEnterBackgroundNotification;"
         "ApplicationWillEnterForegroundNotification;"},
        {"terminate and memory warnings", [] { pf::Driver::memoryWarning(); pf::Driver::terminate(); }, S::Active,
         "ApplicationDidReceiveMemoryWarningNotification;ApplicationWillTerminateNotification;"},
    };
    for (const Case& k : cases)
    {
        // Reset before the log is cleared, so that nothing it may post is counted in the case.
        pf::Application::shared().reset();
        g_log.clear();
        k.steps();
        EXPECT_EQ(g_log, k.log) << k.what;
        // A memory warning and a terminate are announced without a change of state, so the last
        // case still expects Active.
        EXPECT_EQ(pf::Application::shared().applicationState(), k.state) << k.what;
    }
}

} // namespace event_test
