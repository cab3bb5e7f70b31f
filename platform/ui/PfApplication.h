#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfOrientation.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class ApplicationDelegate;
class GestureRecognizer;
class Timer;
class Touch;
class Window;

extern const char* const ApplicationWillResignActiveNotification;
extern const char* const ApplicationDidEnterBackgroundNotification;
extern const char* const ApplicationWillEnterForegroundNotification;
extern const char* const ApplicationDidBecomeActiveNotification;
extern const char* const ApplicationWillTerminateNotification;
extern const char* const ApplicationDidReceiveMemoryWarningNotification;
extern const char* const ApplicationDidFinishLaunchingNotification;
// Posted with the application as the object when the device turns.
extern const char* const DeviceOrientationDidChangeNotification;
// Before and after the status bar turns or moves; the user info holds the
// new (will) or old (did) orientation or frame under these keys.
extern const char* const ApplicationWillChangeStatusBarOrientationNotification;
extern const char* const ApplicationDidChangeStatusBarOrientationNotification;
extern const char* const ApplicationWillChangeStatusBarFrameNotification;
extern const char* const ApplicationDidChangeStatusBarFrameNotification;
extern const char16_t* const ApplicationStatusBarOrientationUserInfoKey;
extern const char16_t* const ApplicationStatusBarFrameUserInfoKey;
// The launch options' key of the URL the application was opened with.
extern const char16_t* const ApplicationLaunchOptionsURLKey;
extern const char16_t* const ApplicationLaunchOptionsSourceApplicationKey;

// The application: the end of the responder chain, its state (active,
// inactive, background) with the notifications of each change, and the
// delivery of touches to gesture recognizers and views. Main thread only.
class Application : public Responder
{
public:
    enum class State
    {
        Active,
        Inactive,
        Background,
    };
    static Application& shared();

    State applicationState() const { return m_state; }
    // Counted: touches that begin while the count is above 0 are dropped.
    void beginIgnoringInteractionEvents();
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return m_ignoring > 0; }

    // State changes, each posting its notification when the state moves:
    // resignActive (active -> inactive), enterBackground (resigning first
    // when active), enterForeground (background -> inactive), becomeActive.
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    // Runs the unfinished background tasks' expiration handlers, then
    // posts will-terminate.
    void terminate();
    void memoryWarning();

    // Launches with a delegate: did-finish-launching with the options (the
    // launch URL under its key when given), then the lifecycle calls beside
    // the notifications and the URLs opened later. The run loop itself is
    // the front end's (or the test's). Defined with the controllers.
    static void run(const Ref<ApplicationDelegate>& delegate, const std::u16string& launchURL = std::u16string(),
                    const std::u16string& sourceApplication = std::u16string());
    ApplicationDelegate* delegate() const;
    // What another program asks us to open (the driver's openURL): given
    // to the handler the delegate installs; false when none takes it.
    bool handleOpenURL(const std::u16string& url, const std::u16string& sourceApplication, const Value& annotation);
    using OpenURLHandler =
        std::function<bool(const std::u16string& url, const std::u16string& source, const Value& annotation)>;
    void setOpenURLHandler(OpenURLHandler handler) { m_openURLHandler = std::move(handler); }

    // Things only a phone does are recorded, not performed: URLs towards
    // other programs (true for one with a scheme), the idle timer and the
    // network activity indicator (drawn in our status bar).
    bool openURL(const std::u16string& url);
    bool canOpenURL(const std::u16string& url) const;
    const std::vector<std::u16string>& openedURLs() const { return m_openedURLs; }
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    void setIdleTimerDisabled(bool d) { m_idleTimerDisabled = d; }
    bool isNetworkActivityIndicatorVisible() const { return m_networkIndicator; }
    void setNetworkActivityIndicatorVisible(bool v);

    // Background tasks: an unfinished task's expiration handler runs after
    // 600 seconds of clock time in the background or when the application
    // terminates; ending an unknown id does nothing.
    using BackgroundTaskIdentifier = uint64_t;
    static constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;
    static constexpr double kBackgroundTime = 600;
    BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(BackgroundTaskIdentifier task);
    // Seconds left in the background (infinite in the foreground).
    double backgroundTimeRemaining() const;

    // The status bar: a 20-point strip along the interface's top edge, in
    // screen coordinates (in landscape along a long side); a zero rectangle
    // while hidden.
    enum class StatusBarStyle
    {
        Default,
        BlackTranslucent,
        BlackOpaque,
    };
    static constexpr double kStatusBarHeight = 20;
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    InterfaceOrientation statusBarOrientation() const { return m_statusBarOrientation; }
    // Turns the status bar with the will- and did-change notifications of
    // its orientation and frame.
    void setStatusBarOrientation(InterfaceOrientation o, bool animated = false);
    // The same in two steps, around a rotation: the will-change
    // notifications, then the turn and the did-change ones.
    void willChangeStatusBarOrientation(InterfaceOrientation o);
    void didChangeStatusBarOrientation(InterfaceOrientation o);

    // The device's orientation: a change posts its notification, then the
    // rotation handler (the controllers') turns the interface when the
    // topmost controller allows it.
    DeviceOrientation deviceOrientation() const { return m_deviceOrientation; }
    void setDeviceOrientation(DeviceOrientation o);
    using RotationHandler = std::function<void(DeviceOrientation)>;
    static void setRotationHandler(RotationHandler handler);
    pg::Rect statusBarFrame() const;
    // The status bar's frame for an orientation (shown or not).
    static pg::Rect statusBarFrameForOrientation(InterfaceOrientation o);
    // Whether our status bar strip is drawn (once an application delegate
    // runs; scripts and tests draw none otherwise).
    bool drawsStatusBar() const { return m_drawsStatusBar; }
    void setDrawsStatusBar(bool d);

    // One change of touches, in screen points: what the driver sends.
    struct TouchChange
    {
        int finger;
        int phase; // Touch::Phase
        pg::Point point;
    };
    // False when a change names a finger that is not down (or a down one
    // that is); nothing is delivered then.
    bool sendTouches(const std::vector<TouchChange>& changes);
    bool isFingerDown(int finger) const;
    // Called after each delivery of touches with the touches that changed
    // (the place of an application's own additions to event dispatch);
    // none by default.
    using SentTouchesHook = std::function<void(const std::vector<Ref<Touch>>& touches)>;
    void setSentTouchesHook(SentTouchesHook hook) { m_sentTouchesHook = std::move(hook); }
    void sendMotion(MotionType motion);

    // Used by gesture recognizers.
    void recognizerRecognized(GestureRecognizer& recognizer);
    void recognizerFailed(GestureRecognizer& recognizer);
    void recognizerFinished(GestureRecognizer& recognizer);
    // Forgets every touch, held delivery and tap count, and is active
    // again with interaction on (between tests and scenes).
    void reset();

    struct Impl;

private:
    Application();
    ~Application() override;
    void post(const char* name);
    void expireBackgroundTasks();
    void updateStatusBar();
    State m_state = State::Active;
    int m_ignoring = 0;
    friend class ApplicationLauncher;
    Ref<ApplicationDelegate> m_appDelegate;
    OpenURLHandler m_openURLHandler;
    SentTouchesHook m_sentTouchesHook;
    std::vector<std::u16string> m_openedURLs;
    bool m_idleTimerDisabled = false;
    bool m_networkIndicator = false;
    struct BackgroundTask
    {
        BackgroundTaskIdentifier id;
        std::function<void()> expiration;
    };
    std::vector<BackgroundTask> m_tasks;
    BackgroundTaskIdentifier m_nextTask = 1;
    double m_backgroundSince = 0;
    Ref<Timer> m_expiry;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
    InterfaceOrientation m_statusBarOrientation = InterfaceOrientation::Portrait;
    bool m_drawsStatusBar = false;
    DeviceOrientation m_deviceOrientation = DeviceOrientation::Portrait;
    Ref<Window> m_statusBar;
    Impl* m_impl;
};

} // namespace pf
