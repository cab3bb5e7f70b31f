/*
 * Runs the application side of a UI toolkit: its life cycle states, URLs and background tasks, the
 * status bar and orientation, and the dispatch of touches and motion. State changes go out as
 * notifications. Touch changes enter through sendTouches, which checks them against the fingers
 * down, finds each new touch's view, and serves gesture recognizers before views. Recognizers
 * report back through recognizerRecognized, recognizerFailed and recognizerFinished, which
 * withdraw touches from views, release what was held, or queue a reset. Impl's list of tracked
 * touches is the state these share, and its delivery counter decides who settles held touches.
 */
#include "platform/ui/PfApplication.h"

#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfEvent.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf {

const char* const ApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
const char* const ApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
const char* const ApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
const char* const ApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
const char* const ApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
const char* const ApplicationDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarningNotification";
const char* const ApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
const char* const DeviceOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";
// The two orientation notifications carry user info: the "will" one holds the coming orientation,
// the "did" one the orientation just left. The two frame notifications below follow the same rule.
const char* const ApplicationWillChangeStatusBarOrientationNotification =
    "ApplicationWillChangeStatusBarOrientationNotification";
const char* const ApplicationDidChangeStatusBarOrientationNotification =
    "ApplicationDidChangeStatusBarOrientationNotification";
const char* const ApplicationWillChangeStatusBarFrameNotification = "ApplicationWillChangeStatusBarFrameNotification";
const char* const ApplicationDidChangeStatusBarFrameNotification = "ApplicationDidChangeStatusBarFrameNotification";
// These keys are UTF-16, unlike the notification names, because they index a Value::Dictionary.
const char16_t* const ApplicationStatusBarOrientationUserInfoKey = u"ApplicationStatusBarOrientationUserInfoKey";
const char16_t* const ApplicationStatusBarFrameUserInfoKey = u"ApplicationStatusBarFrameUserInfoKey";
const char16_t* const ApplicationLaunchOptionsURLKey = u"ApplicationLaunchOptionsURLKey";
const char16_t* const ApplicationLaunchOptionsSourceApplicationKey = u"ApplicationLaunchOptionsSourceApplicationKey";

namespace {
// Taps count up for downs this close in time and place to the previous up.
constexpr double kTapInterval = 0.35;
// Measured between screen points, not window points, so a tap count can go on even when the second
// down lands in another window. A distance of exactly 10 still counts.
constexpr double kTapDistance = 10;

double distance(pg::Point a, pg::Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

// A touch down and what its view has been given of it. Views see a touch's
// begin at once, or once the recognizers that delay begins have failed;
// its end once no recognizer that delays ends may still recognize. A
// recognizer that recognizes with cancelsTouchesInView takes the touch
// from the view (touchesCancelled when the view had its begin).
struct Application::Impl
{
    // A touch that may go to its view starts Pending and leaves that state within the same
    // sendTouches call, for Held, Delivered or Done. Held goes on to Delivered, or to Done when a
    // recognizer takes the touch. None is kept for the touch's whole life, so such a touch reaches
    // recognizers at most.
    enum class ViewState
    {
        None,      // no view gets it (exclusive touch, interaction ignored)
        Pending,   // began in this event, not yet decided
        Held,      // its begin waits for recognizers
        Delivered, // the view has its begin
        Done,      // the view has its end, or never will
    };
    struct Tracked
    {
        Ref<Touch> touch;
        ViewState viewState = ViewState::None;
        bool endHeld = false; // its end (or cancel) waits
        bool taken = false;   // a recognizer took it from the view
        pg::Point downAt;     // where it went down, in the window
    };
    // find and findDown return pointers into this vector, so a pointer must not be used after an
    // entry has been added or erased.
    std::vector<Tracked> tracked; // down, or ended with an end still held
    // Minus infinity makes the time since the last up infinite, so the first down can't count as a
    // repeated tap.
    double lastUpTime = -std::numeric_limits<double>::infinity();
    pg::Point lastUpPoint;
    int lastTapCount = 0;
    // Above zero while sendTouches is handing out changes. The recognizer callbacks then leave
    // settling and resetting to the end of that call. With zero they must see to it themselves.
    int delivering = 0;
    // Finished recognizers waiting for flushResets. The references are weak, so waiting here keeps
    // none of them alive.
    std::vector<Weak<GestureRecognizer>> toReset;

    Tracked* find(const Touch* t)
    {
        for (auto& k : tracked)
            if (k.touch.get() == t)
                return &k;
        return nullptr;
    }
    // A touch whose end is still held stays in the list with its phase already Ended. Checking the
    // phase lets the same finger go down again meanwhile without the old touch being found.
    Tracked* findDown(int finger)
    {
        for (auto& k : tracked)
            if (k.touch->finger() == finger && k.touch->phase() != Touch::Phase::Ended &&
                k.touch->phase() != Touch::Phase::Cancelled)
                return &k;
        return nullptr;
    }

    // Returns strong references in a list of its own, so callers can go through it while a handler
    // changes the touch's recognizers or drops one. Recognizers that no longer exist are left out.
    static std::vector<Ref<GestureRecognizer>> recognizersOf(const Touch& t)
    {
        std::vector<Ref<GestureRecognizer>> list;
        for (const auto& w : t.m_recognizers)
            if (Ref<GestureRecognizer> r = w.lock())
                list.push_back(r);
        return list;
    }
    // A recognizer holds the begin back just while it is Possible and tracks this touch. Once it
    // recognizes, fails or ignores the touch it no longer counts, and the next settle can act.
    bool delaysBegin(const Touch& t)
    {
        for (const auto& r : recognizersOf(t))
            if (r->delaysTouchesBegan() && r->state() == GestureRecognizer::State::Possible && r->tracks(&t))
                return true;
        return false;
    }
    bool delaysEnd(const Touch& t)
    {
        for (const auto& r : recognizersOf(t))
            if (r->delaysTouchesEnded() && r->state() == GestureRecognizer::State::Possible && r->tracks(&t))
                return true;
        return false;
    }

    // Delivers to views, grouped by view and phase in the order given.
    static void deliver(const std::vector<std::pair<Ref<Touch>, int>>& list, Event& event)
    {
        // Only neighbours in the list are joined. Touches 1 and 2 on view A followed by touch 3 on
        // view B give two calls, while the order A, B, A gives three, which keeps the order of
        // events across views.
        size_t i = 0;
        while (i < list.size())
        {
            View* view = list[i].first->view();
            const int phase = list[i].second;
            TouchSet set;
            size_t j = i;
            while (j < list.size() && list[j].first->view() == view && list[j].second == phase)
                set.push_back(list[j++].first);
            i = j;
            // The view may be gone, or the touch never had one; its entries are passed over.
            if (!view)
                continue;
            // Holds the view through its handler, which may remove the view from its parent and
            // drop the last other reference.
            Ref<Object> keep = view->weak_from_this().lock();
            switch (Touch::Phase(phase))
            {
            case Touch::Phase::Began: view->touchesBegan(set, &event); break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary: view->touchesMoved(set, &event); break;
            case Touch::Phase::Ended: view->touchesEnded(set, &event); break;
            case Touch::Phase::Cancelled: view->touchesCancelled(set, &event); break;
            }
        }
    }

    // Releases held begins and ends whose recognizers have decided. A held
    // begin reaches the view where the touch went down, followed by a move
    // to where it is now when it has moved since: the view sees the touch
    // as it went, not as starting where the finger had got to (a drag begun
    // inside a selected shape started as a grab of the pin the finger had
    // reached meanwhile).
    void settle(Event& event)
    {
        // Everything to send is gathered, and every state changed, before a handler runs. A
        // handler may come back into this class and alter the tracked list, which would upset the
        // loop, and the states already set keep a nested settle from sending the same begin or end
        // twice.
        std::vector<std::pair<Ref<Touch>, int>> begins, moves, ends;
        for (auto& k : tracked)
        {
            const Touch& t = *k.touch;
            if (k.viewState == ViewState::Held && !delaysBegin(t))
            {
                if (k.taken)
                    k.viewState = ViewState::Done;
                else
                {
                    k.viewState = ViewState::Delivered;
                    begins.emplace_back(k.touch, int(Touch::Phase::Began));
                    // A touch that has already ended gets no move here: its end follows its begin
                    // and brings the final location.
                    if ((t.phase() == Touch::Phase::Moved || t.phase() == Touch::Phase::Stationary) &&
                        (t.m_location.x != k.downAt.x || t.m_location.y != k.downAt.y))
                        moves.emplace_back(k.touch, int(Touch::Phase::Moved));
                }
            }
            // Tested after the begin above, so a touch that went down and up while held can get
            // both in one pass. The begin still goes out before the end, since the lists are
            // delivered in that order.
            if (k.viewState == ViewState::Delivered && k.endHeld && !delaysEnd(t))
            {
                k.endHeld = false;
                k.viewState = ViewState::Done;
                ends.emplace_back(k.touch, int(k.taken ? Touch::Phase::Cancelled : t.phase()));
            }
        }
        // The begins with each touch as it went down, then as it is.
        struct Now
        {
            // Keeps the touch's true values while its fields are set back for the begin. Views and
            // recognizers share the same Touch object, so the values must be put back.
            Ref<Touch> touch;
            Touch::Phase phase;
            pg::Point location, previous, downAt;
        };
        std::vector<Now> now;
        for (const auto& b : begins)
        {
            Touch& t = *b.first;
            const Tracked* k = find(&t);
            // A touch down at (10, 10) that has reached (40, 10) is shown to its view as beginning
            // at (10, 10), with the previous location equal to it.
            const pg::Point down = k ? k->downAt : t.m_location;
            now.push_back(Now{b.first, t.m_phase, t.m_location, t.m_previous, down});
            t.m_phase = Touch::Phase::Began;
            t.m_location = t.m_previous = down;
        }
        deliver(begins, event);
        for (const Now& n : now)
        {
            n.touch->m_phase = n.phase;
            n.touch->m_location = n.location;
            // For the catch-up move, the previous location is the down point, so the view sees the
            // whole way from (10, 10) to (40, 10) as one step and loses no distance.
            n.touch->m_previous = n.downAt;
        }
        deliver(moves, event);
        // The real previous location returns before the ends go out and before other code reads
        // the touch again.
        for (const Now& n : now)
            n.touch->m_previous = n.previous;
        deliver(ends, event);
    }

    Ref<Event> makeEvent()
    {
        // Lists the touches still down. Touches that end in the current event have left that
        // group, so sendTouches adds them itself.
        Ref<Event> e = make<Event>(Event::Type::Touches, Clock::current().now());
        for (const auto& k : tracked)
            if (k.touch->phase() != Touch::Phase::Ended && k.touch->phase() != Touch::Phase::Cancelled)
                e->m_touches.push_back(k.touch);
        return e;
    }

    void flushResets()
    {
        std::vector<Weak<GestureRecognizer>> list;
        // Takes the queue away first, so a recognizer that finishes during these resets lands in a
        // fresh queue and is not added to the list being walked.
        list.swap(toReset);
        // A queued recognizer is looked at again here: if it is gone or no longer finished, it is
        // skipped. One queued twice is therefore not reset a second time unless it is still
        // finished after the first reset.
        for (const auto& w : list)
            if (Ref<GestureRecognizer> r = w.lock())
                if (r->isFinished())
                {
                    // It sees none of the touches still down again.
                    for (auto& k : tracked)
                    {
                        // Without this, later moves of a finger that stayed down would reach the
                        // recognizer after its reset, in the middle of a gesture whose start it no
                        // longer knows.
                        auto& rs = k.touch->m_recognizers;
                        rs.erase(std::remove_if(rs.begin(), rs.end(),
                                                [&](const Weak<GestureRecognizer>& x) { return x.lock() == r; }),
                                 rs.end());
                    }
                    r->resetAfterDelivery();
                }
    }

    void dropFinished()
    {
        // A finished touch stays while its begin or its end is still owed to the view. Dropping it
        // earlier would leave the view with a begin that has no end, or with neither.
        tracked.erase(std::remove_if(tracked.begin(), tracked.end(),
                                     [](const Tracked& k) {
                                         const Touch::Phase p = k.touch->phase();
                                         return (p == Touch::Phase::Ended || p == Touch::Phase::Cancelled) &&
                                                !k.endHeld && k.viewState != ViewState::Held;
                                     }),
                      tracked.end());
    }
};

Application::Application() : m_impl(new Impl) {}

Application::~Application()
{
    delete m_impl;
}

Application& Application::shared()
{
    static Application* app = new Application(); // lives as long as the program
    return *app;
}

void Application::post(const char* name)
{
    NotificationCenter::defaultCenter().post(name, this);
}

void Application::beginIgnoringInteractionEvents()
{
    RunLoop::checkMainThread();
    // Calls nest, and touches are let through again when the count is back at zero. The count is
    // read when a touch goes down: a touch already under way goes on, while one that starts
    // meanwhile reaches neither view nor recognizers, even after the count drops.
    ++m_ignoring;
}

void Application::endIgnoringInteractionEvents()
{
    RunLoop::checkMainThread();
    // A call without a matching begin changes nothing, so the count can't go below zero and let a
    // later begin pass without effect.
    if (m_ignoring > 0)
        --m_ignoring;
}

void Application::resignActive()
{
    RunLoop::checkMainThread();
    if (m_state != State::Active)
        return;
    m_state = State::Inactive;
    post(ApplicationWillResignActiveNotification);
}

void Application::enterBackground()
{
    RunLoop::checkMainThread();
    if (m_state == State::Background)
        return;
    // Leaving from Active passes through Inactive, so observers hear of the resignation before the
    // background. From Inactive this call does nothing, and the resignation isn't announced twice.
    resignActive();
    m_state = State::Background;
    // Unfinished background tasks have 600 seconds of the clock.
    m_backgroundSince = Clock::current().now();
    if (m_expiry)
        m_expiry->invalidate();
    // One timer serves all the background tasks together, counting from entry to the background
    // and not from the start of each task.
    m_expiry = Timer::scheduled(kBackgroundTime, false, [](Timer&) { Application::shared().expireBackgroundTasks(); });
    post(ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground()
{
    RunLoop::checkMainThread();
    if (m_state != State::Background)
        return;
    // Coming back ends in Inactive. It takes becomeActive to reach Active.
    m_state = State::Inactive;
    if (m_expiry)
        m_expiry->invalidate();
    // With the timer gone, tasks that outlast the stay in the background keep their handlers, and
    // the next entry gives them the full time again.
    m_expiry.reset();
    post(ApplicationWillEnterForegroundNotification);
}

void Application::becomeActive()
{
    RunLoop::checkMainThread();
    if (m_state == State::Active)
        return;
    // From the background, observers get the foreground notification first and then the active
    // one, the reverse of the order on the way out.
    if (m_state == State::Background)
        enterForeground();
    m_state = State::Active;
    post(ApplicationDidBecomeActiveNotification);
}

void Application::terminate()
{
    RunLoop::checkMainThread();
    // Tasks still open get their expiration handlers before observers hear of the termination,
    // whether or not the application is in the background.
    expireBackgroundTasks();
    post(ApplicationWillTerminateNotification);
}

// Services

ApplicationDelegate* Application::delegate() const
{
    return m_appDelegate.get();
}

bool Application::handleOpenURL(const std::u16string& url, const std::u16string& source, const Value& annotation)
{
    RunLoop::checkMainThread();
    // Calls a copy, so a handler may replace or clear m_openURLHandler while it runs. With no
    // handler set the URL counts as not handled.
    OpenURLHandler h = m_openURLHandler;
    return h ? h(url, source, annotation) : false;
}

bool Application::canOpenURL(const std::u16string& url) const
{
    // A scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
    const size_t colon = url.find(u':');
    // No colon means no scheme, and a colon in first place means an empty one.
    if (colon == std::u16string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
    {
        const char16_t c = url[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        // The first character must be a letter, the later ones may also be digits or the three
        // signs. So "a1+b:x" passes, while "1a:x" fails at its first character and "a_b:x" at the
        // underscore. What follows the colon isn't looked at.
        if (!letter && (i == 0 || !((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')))
            return false;
    }
    return true;
}

bool Application::openURL(const std::u16string& url)
{
    RunLoop::checkMainThread();
    if (!canOpenURL(url))
        return false;
    // Recorded, never handed to another program.
    if (m_openedURLs.size() < 10000)
        m_openedURLs.push_back(url);
    // The result tells whether the URL has a valid scheme. Beyond 10000 recorded URLs the answer
    // is still true, but the URL is not kept.
    return true;
}

void Application::setNetworkActivityIndicatorVisible(bool v)
{
    m_networkIndicator = v;
    updateStatusBar();
}

Application::BackgroundTaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(
    std::function<void()> handler)
{
    RunLoop::checkMainThread();
    // Identifiers rise by one with each task and are not started over by reset, so an old one does
    // not come to mean a newer task.
    const BackgroundTaskIdentifier id = m_nextTask++;
    m_tasks.push_back(BackgroundTask{id, std::move(handler)});
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier task)
{
    // An identifier that is unknown or already ended matches nothing, and the call has no effect.
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                 [task](const BackgroundTask& t) { return t.id == task; }),
                  m_tasks.end());
}

double Application::backgroundTimeRemaining() const
{
    if (m_state != State::Background)
        return std::numeric_limits<double>::infinity();
    // With a limit of 600 seconds, entry at clock time 100 and a call at 250 give 450. A call at
    // 800 would give -100 and is raised to 0. Outside the background the time is unlimited.
    return std::max(0.0, kBackgroundTime - (Clock::current().now() - m_backgroundSince));
}

void Application::expireBackgroundTasks()
{
    // Each handler once, in the order the tasks began; a handler may end
    // its task (or others).
    std::vector<BackgroundTask> tasks;
    // Handlers run from a list of their own. One that calls endBackgroundTask therefore can't
    // disturb the loop, and a task begun inside a handler goes into the emptied m_tasks, where it
    // isn't expired in this round.
    tasks.swap(m_tasks);
    for (BackgroundTask& t : tasks)
        if (t.expiration)
            t.expiration();
}

// The status bar

pg::Rect Application::statusBarFrameForOrientation(InterfaceOrientation o)
{
    // The frame is in the screen's fixed coordinates, which don't turn with the interface, so the
    // bar moves to another edge. On a 320 by 480 screen and with a bar height of 20,
    // PortraitUpsideDown gives (0, 460, 320, 20) and LandscapeLeft gives (300, 0, 20, 480).
    const Size s = Screen::main().size();
    const double h = kStatusBarHeight;
    switch (o)
    {
    case InterfaceOrientation::Portrait: return pg::Rect{0, 0, s.w, h};
    case InterfaceOrientation::PortraitUpsideDown: return pg::Rect{0, s.h - h, s.w, h};
    case InterfaceOrientation::LandscapeRight: return pg::Rect{0, 0, h, s.h};
    case InterfaceOrientation::LandscapeLeft: return pg::Rect{s.w - h, 0, h, s.h};
    }
    return pg::Rect{0, 0, s.w, h};
}

pg::Rect Application::statusBarFrame() const
{
    // A hidden bar has an empty frame, so layout that subtracts it loses no room.
    return m_statusBarHidden ? pg::Rect{} : statusBarFrameForOrientation(m_statusBarOrientation);
}

void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    m_statusBarStyle = style;
    updateStatusBar();
}

void Application::setStatusBarHidden(bool hidden, bool)
{
    m_statusBarHidden = hidden;
    updateStatusBar();
}

void Application::setStatusBarOrientation(InterfaceOrientation o, bool)
{
    // Setting the orientation already in force posts nothing. Otherwise the stored value changes
    // between the two calls, so observers of the "will" notifications still read the old one from
    // the application.
    if (o == m_statusBarOrientation)
        return;
    willChangeStatusBarOrientation(o);
    didChangeStatusBarOrientation(o);
}

void Application::willChangeStatusBarOrientation(InterfaceOrientation o)
{
    RunLoop::checkMainThread();
    NotificationCenter& nc = NotificationCenter::defaultCenter();
    Value::Dictionary orientation;
    orientation[ApplicationStatusBarOrientationUserInfoKey] = Value(int64_t(o));
    nc.post(ApplicationWillChangeStatusBarOrientationNotification, this, orientation);
    Value::Dictionary frame;
    // The coming frame is worked out from the argument, because statusBarFrame would still answer
    // for the present orientation.
    frame[ApplicationStatusBarFrameUserInfoKey] =
        valueWithRect(m_statusBarHidden ? pg::Rect{} : statusBarFrameForOrientation(o));
    nc.post(ApplicationWillChangeStatusBarFrameNotification, this, frame);
}

void Application::didChangeStatusBarOrientation(InterfaceOrientation o)
{
    RunLoop::checkMainThread();
    const InterfaceOrientation old = m_statusBarOrientation;
    // Must be read before the new orientation is stored, since statusBarFrame depends on it and
    // the "did" notification reports the frame that was left.
    const pg::Rect oldFrame = statusBarFrame();
    m_statusBarOrientation = o;
    // The bar and the keyboard are brought up to date before the notifications, so observers find
    // both already in their new places.
    updateStatusBar();
    // A keyboard that is up moves to the turned interface's bottom.
    if (Keyboard::shared().isVisible())
        Keyboard::shared().update();
    NotificationCenter& nc = NotificationCenter::defaultCenter();
    Value::Dictionary orientation;
    orientation[ApplicationStatusBarOrientationUserInfoKey] = Value(int64_t(old));
    nc.post(ApplicationDidChangeStatusBarOrientationNotification, this, orientation);
    Value::Dictionary frame;
    frame[ApplicationStatusBarFrameUserInfoKey] = valueWithRect(oldFrame);
    nc.post(ApplicationDidChangeStatusBarFrameNotification, this, frame);
}

namespace {
Application::RotationHandler& rotationHandler()
{
    // A static inside the function is built on first use, so the handler can be set during static
    // initialization without depending on the order of other globals.
    static Application::RotationHandler h;
    return h;
}
} // namespace

void Application::setRotationHandler(RotationHandler handler)
{
    rotationHandler() = std::move(handler);
}

void Application::setDeviceOrientation(DeviceOrientation o)
{
    RunLoop::checkMainThread();
    if (o == m_deviceOrientation)
        return;
    m_deviceOrientation = o;
    post(DeviceOrientationDidChangeNotification);
    // Runs after the observers, on a copy, so the handler may install another one while it runs.
    // Setting the same orientation again reaches neither observers nor handler.
    if (RotationHandler h = rotationHandler())
        h(o);
}

namespace {

// Our status bar: a strip in the style's colour with the network activity
// indicator's dot at its start.
class StatusBarView : public View
{
public:
    const char* className() const override { return "StatusBar"; }
    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        if (!c)
            return;
        const Application& app = Application::shared();
        const pg::Rect b = bounds();
        // Every style other than Default is drawn dark, with a light dot.
        const bool dark = app.statusBarStyle() != Application::StatusBarStyle::Default;
        c->setFillColor(dark ? pg::Rgba{0, 0, 0, 1} : pg::Rgba{0.62, 0.66, 0.72, 1});
        c->fillRect(b);
        if (app.isNetworkActivityIndicatorVisible())
        {
            c->setFillColor(dark ? pg::Rgba{1, 1, 1, 1} : pg::Rgba{0.15, 0.15, 0.15, 1});
            c->fillEllipseInRect(pg::Rect{b.x + 6, b.y + 6, 8, 8});
        }
    }
};

} // namespace

void Application::setDrawsStatusBar(bool d)
{
    m_drawsStatusBar = d;
    updateStatusBar();
}

void Application::updateStatusBar()
{
    if (!m_drawsStatusBar)
    {
        // The window is kept and just hidden, so switching the drawing on again reuses it.
        if (m_statusBar)
            m_statusBar->setHidden(true);
        return;
    }
    if (!m_statusBar)
    {
        // The window is made the first time the bar is to be drawn, so an application that doesn't
        // ask for it has no extra window.
        m_statusBar = Window::create(statusBarFrameForOrientation(m_statusBarOrientation));
        m_statusBar->setIdentifier("statusbar");
        m_statusBar->setWindowLevel(1000);
        auto strip = make<StatusBarView>();
        strip->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        m_statusBar->addSubview(strip);
        m_statusBar->makeVisible();
    }
    const pg::Rect f = statusBarFrameForOrientation(m_statusBarOrientation);
        m_statusBar->setFrame(f);
    // Relies on the strip made above staying the window's first subview.
    View& strip = *m_statusBar->subviews().front();
    // The strip starts at the window's own origin, whatever edge of the screen the window sits on.
    strip.setFrame(pg::Rect{0, 0, f.w, f.h});
    strip.setNeedsDisplay();
    m_statusBar->setHidden(m_statusBarHidden);
}

void Application::memoryWarning()
{
    RunLoop::checkMainThread();
    post(ApplicationDidReceiveMemoryWarningNotification);
}

bool Application::isFingerDown(int finger) const
{
    // A finger whose touch has ended counts as up, even while the view is still waiting for that
    // end.
    return m_impl->findDown(finger) != nullptr;
}

void Application::reset()
{
    // Puts the state back without posting notifications, and drops the background tasks without
    // calling their expiration handlers.
    m_state = State::Active;
    if (m_expiry)
        m_expiry->invalidate();
    m_expiry.reset();
    m_tasks.clear();
    m_openedURLs.clear();
    m_idleTimerDisabled = false;
    m_networkIndicator = false;
    m_statusBarStyle = StatusBarStyle::Default;
    m_statusBarHidden = false;
    m_statusBarOrientation = InterfaceOrientation::Portrait;
    m_deviceOrientation = DeviceOrientation::Portrait;
    m_drawsStatusBar = false;
    if (m_statusBar)
        m_statusBar->setHidden(true);
    m_statusBar.reset();
    m_openURLHandler = nullptr;
    m_sentTouchesHook = nullptr;
    m_appDelegate.reset();
    m_ignoring = 0;
    // Touches still down are forgotten and their views get no cancel. A later move or end for such
    // a finger is refused by sendTouches until it goes down again.
    m_impl->tracked.clear();
    m_impl->toReset.clear();
    m_impl->lastTapCount = 0;
    m_impl->lastUpTime = -std::numeric_limits<double>::infinity();
}

namespace {
// Asks the windows from the last in the list to the first and stops at the first view that is hit.
// When nothing is hit, window and inWindow keep what the caller put there.
View* hitView(pg::Point screenPoint, Window*& window, pg::Point& inWindow)
{
    const std::vector<Window*> list = Window::windows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        // Touches are the main screen's.
        if (!(*it)->screen().isMain())
            continue;
        // Each window may lie or be turned differently on the screen, so the point is converted
        // for each one before the test.
        const pg::Point p = (*it)->layer().convertPointFrom(screenPoint, nullptr);
        if (View* v = (*it)->hitTest(p))
        {
            window = *it;
            inWindow = p;
            return v;
        }
    }
    return nullptr;
}
} // namespace

bool Application::sendTouches(const std::vector<TouchChange>& changes)
{
    RunLoop::checkMainThread();
    Impl& d = *m_impl;
    // Every change must fit the fingers down.
    for (size_t i = 0; i < changes.size(); ++i)
    {
        const bool down = d.findDown(changes[i].finger) != nullptr;
        // A begin needs a finger that is up, any other phase one that is down. Both a second begin
        // and a move without a begin make the two sides equal and are refused. This loop ends
        // before anything is changed, so a refused list leaves no trace.
        if ((changes[i].phase == int(Touch::Phase::Began)) == down)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (changes[j].finger == changes[i].finger)
                return false;
    }
    const double now = Clock::current().now();
    TouchSet changed;
    for (const TouchChange& c : changes)
    {
        if (c.phase != int(Touch::Phase::Began))
        {
            Impl::Tracked* k = d.findDown(c.finger);
            Touch& t = *k->touch;
            t.m_previous = t.m_location;
            // Uses the window the touch began in, even when the finger has since moved over
            // another one, so a drag stays in one coordinate system. A touch without a window
            // stays in screen coordinates.
            if (t.m_window)
                t.m_location = t.m_window->layer().convertPointFrom(c.point, nullptr);
            else
                t.m_location = c.point;
            t.m_phase = Touch::Phase(c.phase);
            t.m_timestamp = now;
            changed.push_back(k->touch);
            // A cancelled touch is not a tap, so it leaves the last up as it was.
            if (t.m_phase == Touch::Phase::Ended)
            {
                d.lastUpTime = now;
                d.lastUpPoint = c.point;
                d.lastTapCount = t.m_tapCount;
            }
            continue;
        }
        Ref<Touch> t = make<Touch>();
        t->m_finger = c.finger;
        t->m_timestamp = now;
        t->m_phase = Touch::Phase::Began;
        Window* window = nullptr;
        pg::Point p = c.point;
        View* view = hitView(c.point, window, p);
        t->m_location = t->m_previous = p;
        Impl::Tracked k;
        k.touch = t;
        k.downAt = p;
        // After an up at time 1.0 with count 1, a down at 1.3 and 4 away gets count 2. A down at
        // 1.4 comes 0.4 later, over the 0.35 limit, and keeps the count a new Touch starts with.
        if (now - d.lastUpTime <= kTapInterval && distance(c.point, d.lastUpPoint) <= kTapDistance)
            t->m_tapCount = d.lastTapCount + 1;
        // A dropped touch is still tracked, with state None, so that the finger's later moves and
        // its end pass the check at the top.
        bool dropped = view == nullptr || m_ignoring > 0;
        // An exclusive-touch view tracking a touch keeps every other view
        // from getting one, and gets none while another view tracks one.
        for (const auto& o : d.tracked)
        {
            View* ov = o.touch->view();
            if (!ov || o.viewState == Impl::ViewState::Done || o.viewState == Impl::ViewState::None ||
                o.touch->phase() == Touch::Phase::Ended || o.touch->phase() == Touch::Phase::Cancelled)
                continue;
            // Other touches on the same view don't count here. The loop also sees touches begun
            // earlier in this same list, so of two fingers landing together on an exclusive view
            // and its neighbour, the first in the list wins.
            if (ov != view && (ov->isExclusiveTouch() || (view && view->isExclusiveTouch())))
                dropped = true;
        }
        if (!dropped)
        {
            t->m_view = std::dynamic_pointer_cast<View>(view->weak_from_this().lock());
            t->m_window = std::dynamic_pointer_cast<Window>(window->weak_from_this().lock());
            // The lock gives null when no shared pointer owns the object, and the touch can't
            // refer to such a view or window.
            dropped = !t->m_view || !t->m_window;
        }
        if (!dropped)
        {
            // Recognizers of the view and its ancestors, nearest first.
            for (View* v = view; v; v = v->superview())
                for (const auto& r : v->gestureRecognizers())
                {
                    // A finished recognizer waiting for its reset must not pick up a new touch in
                    // between.
                    if (!r->isEnabled() || r->isFinished())
                        continue;
                    t->m_recognizers.push_back(r);
                }
            // A view that takes one touch at a time gets no second one.
            bool second = false;
            if (!view->isMultipleTouchEnabled())
                for (const auto& o : d.tracked)
                    if (o.touch->view() == view && o.viewState != Impl::ViewState::None &&
                        o.touch->phase() != Touch::Phase::Ended && o.touch->phase() != Touch::Phase::Cancelled)
                        second = true;
            // A second touch is kept from the view but has its recognizers already, so a gesture
            // with two fingers still works on a view that takes one touch at a time.
            k.viewState = second ? Impl::ViewState::None : Impl::ViewState::Pending;
        }
        d.tracked.push_back(k);
        changed.push_back(t);
    }

    // From here until the counter goes down again, recognizers that recognize, fail or finish
    // leave the settling and the resets to the end of this method.
    ++d.delivering;
    Ref<Event> event = d.makeEvent();
    for (const auto& t : changed)
        if (t->phase() == Touch::Phase::Ended || t->phase() == Touch::Phase::Cancelled)
            event->m_touches.push_back(t);

    // Recognizers first, nearest view's first.
    std::vector<Ref<GestureRecognizer>> recognizers;
    // Collects each recognizer once, though several changed touches may share it, so that it gets
    // all its touches of one phase in a single call.
    for (const auto& t : changed)
        for (const auto& r : Impl::recognizersOf(*t))
            if (std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end())
                recognizers.push_back(r);
    for (const auto& r : recognizers)
    {
        // Phases go out in the order of their numeric values, with Cancelled as the upper bound,
        // so Cancelled has to be the greatest for the loop to reach them all.
        for (int phase = 0; phase <= int(Touch::Phase::Cancelled); ++phase)
        {
            // Tested again before each phase, because the handler of the phase before may have
            // finished or disabled the recognizer.
            if (!r->isEnabled() || r->isFinished())
                break;
            TouchSet set;
            for (const auto& t : changed)
            {
                if (int(t->phase()) != phase || r->ignores(t.get()))
                    continue;
                auto rs = Impl::recognizersOf(*t);
                if (std::find(rs.begin(), rs.end(), r) == rs.end())
                    continue;
                if (phase == int(Touch::Phase::Began))
                {
                    // The delegate is asked once per touch, at its begin. A refusal is remembered
                    // through ignoreTouch, and the test above then skips the touch in later
                    // phases.
                    if (Ref<GestureRecognizerDelegate> del = r->delegateRef())
                        if (!del->gestureRecognizerShouldReceiveTouch(*r, *t))
                        {
                            r->ignoreTouch(*t);
                            continue;
                        }
                    // Later phases reach the recognizer just for touches it tracks, so this has to
                    // come before its touchesBegan.
                    r->addTouch(t);
                }
                else if (!r->tracks(t.get()))
                    continue;
                set.push_back(t);
            }
            if (set.empty())
                continue;
            switch (Touch::Phase(phase))
            {
            case Touch::Phase::Began: r->touchesBegan(set, event.get()); break;
            case Touch::Phase::Moved:
            case Touch::Phase::Stationary: r->touchesMoved(set, event.get()); break;
            case Touch::Phase::Ended: r->touchesEnded(set, event.get()); break;
            case Touch::Phase::Cancelled: r->touchesCancelled(set, event.get()); break;
            }
        }
    }

    // Then the views.
    std::vector<std::pair<Ref<Touch>, int>> out;
    for (const auto& t : changed)
    {
        // Looked up afresh, because a recognizer's handler may have changed the tracked list, for
        // instance through reset.
        Impl::Tracked* k = d.find(t.get());
        if (!k)
            continue;
        switch (t->phase())
        {
        case Touch::Phase::Began:
            // Passes over touches no view gets, and those a recognizer took a moment ago in this
            // same event, which are Done by now.
            if (k->viewState != Impl::ViewState::Pending)
                break;
            if (k->taken)
                k->viewState = Impl::ViewState::Done;
            else if (d.delaysBegin(*t))
                k->viewState = Impl::ViewState::Held;
            else
            {
                k->viewState = Impl::ViewState::Delivered;
                out.emplace_back(t, int(Touch::Phase::Began));
            }
            break;
        case Touch::Phase::Moved:
        case Touch::Phase::Stationary:
            // Moves of a held touch are not stored. Once it is released, settle makes up for them
            // with a single move.
            if (k->viewState == Impl::ViewState::Delivered)
                out.emplace_back(t, int(Touch::Phase::Moved));
            break;
        case Touch::Phase::Ended:
        case Touch::Phase::Cancelled:
            // The begin must reach the view before the end, so the end is marked as waiting, and
            // settle sends both when the recognizers have decided.
            if (k->viewState == Impl::ViewState::Held)
                k->endHeld = true;
            else if (k->viewState == Impl::ViewState::Delivered && k->taken)
            {
                k->viewState = Impl::ViewState::Done;
                // The recognizer took the touch as it ended, so the view, which has its begin,
                // gets a cancel in place of the end and doesn't act on a tap.
                out.emplace_back(t, int(Touch::Phase::Cancelled));
            }
            else if (k->viewState == Impl::ViewState::Delivered)
            {
                // A cancel is not held back, since no recognizer's decision could change what the
                // view is told.
                if (t->phase() == Touch::Phase::Ended && d.delaysEnd(*t))
                    k->endHeld = true;
                else
                {
                    k->viewState = Impl::ViewState::Done;
                    out.emplace_back(t, int(t->phase()));
                }
            }
            break;
        }
    }
    Impl::deliver(out, *event);
    // Comes before the resets, since settle decides by the recognizers' present states and a reset
    // would wipe out what they decided. Dropping finished touches comes last, when no held begin
    // or end still needs them.
    d.settle(*event);
    --d.delivering;
    d.flushResets();
    // Recognizers left possible with every touch up start afresh.
    for (const auto& r : recognizers)
        if (r->isIdle())
            r->resetAfterDelivery();
    d.dropFinished();
    // What an application subclass adds to the dispatch, after it.
    if (m_sentTouchesHook)
    {
        const SentTouchesHook hook = m_sentTouchesHook; // may be replaced while it runs
        hook(changed);
    }
    return true;
}

void Application::recognizerRecognized(GestureRecognizer& recognizer)
{
    Impl& d = *m_impl;
    // Recognizers sharing a touch with it fail, unless one of the pair
    // agrees to recognize with the other.
    std::vector<Ref<GestureRecognizer>> others;
    for (const auto& t : recognizer.touches())
        for (const auto& r : Impl::recognizersOf(*t))
            if (r.get() != &recognizer && std::find(others.begin(), others.end(), r) == others.end())
                others.push_back(r);
    // The others are gathered into a list first, because failing one can lead back into this
    // class. Recognizers that have already left Possible are not touched.
    for (const auto& o : others)
        if (o->state() == GestureRecognizer::State::Possible && recognizer.canPreventOrBePrevented(*o))
            o->setState(GestureRecognizer::State::Failed);
    if (recognizer.cancelsTouchesInView())
    {
        Ref<Event> event = d.makeEvent();
        std::vector<std::pair<Ref<Touch>, int>> out;
        for (const auto& t : recognizer.touches())
        {
            Impl::Tracked* k = d.find(t.get());
            if (!k || k->taken)
                continue;
            // Marks the touch, so a second recognizer that recognizes with it doesn't cancel it
            // for the view again.
            k->taken = true;
            // The view hasn't heard of this touch, so there is nothing to cancel. Clearing endHeld
            // as well lets dropFinished remove it if it has already ended.
            if (k->viewState == Impl::ViewState::Held || k->viewState == Impl::ViewState::Pending)
            {
                k->viewState = Impl::ViewState::Done;
                k->endHeld = false;
            }
            else if (k->viewState == Impl::ViewState::Delivered)
            {
                const Touch::Phase p = t->phase();
                // An end not yet given to the view becomes a cancel when
                // the view's turn comes in this event.
                if ((p == Touch::Phase::Ended || p == Touch::Phase::Cancelled) && !k->endHeld)
                    continue;
                // Reached by a touch still down, or by one whose end was being held for a
                // recognizer. In both cases the view has seen the begin alone, and the cancel
                // closes it now.
                k->endHeld = false;
                k->viewState = Impl::ViewState::Done;
                out.emplace_back(t, int(Touch::Phase::Cancelled));
            }
        }
        Impl::deliver(out, *event);
    }
    // Recognition can also come outside a touch event, and then no sendTouches call is under way
    // to release the other held touches.
    if (!d.delivering)
    {
        Ref<Event> event = d.makeEvent();
        d.settle(*event);
        d.dropFinished();
    }
}

void Application::recognizerFailed(GestureRecognizer& recognizer)
{
    (void)recognizer;
    Impl& d = *m_impl;
    if (d.delivering)
        return; // settled at the end of the delivery
    Ref<Event> event = d.makeEvent();
    d.settle(*event);
    d.dropFinished();
}

void Application::recognizerFinished(GestureRecognizer& recognizer)
{
    Impl& d = *m_impl;
    // The recognizer is only queued here, since it is still in the midst of its own state change
    // when it calls this.
    d.toReset.push_back(std::dynamic_pointer_cast<GestureRecognizer>(recognizer.weak_from_this().lock()));
    // Outside a delivery no sendTouches call will flush the queue, so the main run loop is asked
    // to do it.
    if (!d.delivering)
        RunLoop::main().perform([] { Application::shared().m_impl->flushResets(); });
}

void Application::sendMotion(MotionType motion)
{
    RunLoop::checkMainThread();
    // The first responder comes before the key window, and the application itself is the last
    // resort, so the motion has a receiver in every case.
    Responder* r = Responder::firstResponder();
    if (!r)
        r = Window::keyWindow();
    if (!r)
        r = this;
    Ref<Event> event = make<Event>(Event::Type::Motion, Clock::current().now());
    // Keeps the receiver alive between the two calls, since motionBegan may lead to its removal.
    Ref<Object> keep = r->weak_from_this().lock();
    r->motionBegan(motion, event.get());
    r->motionEnded(motion, event.get());
}

} // namespace pf
