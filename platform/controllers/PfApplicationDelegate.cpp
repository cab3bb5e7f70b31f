#include "platform/controllers/PfApplicationDelegate.h"

#include "platform/controllers/PfSystemSound.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"

namespace pf {

namespace {

std::vector<SystemSound::SoundID>& sounds()
{
    static std::vector<SystemSound::SoundID> s;
    return s;
}

std::vector<NotificationCenter::TokenRef>& lifecycleTokens()
{
    static std::vector<NotificationCenter::TokenRef> t;
    return t;
}

} // namespace

void SystemSound::play(SoundID id)
{
    if (sounds().size() < 10000)
        sounds().push_back(id);
}

const std::vector<SystemSound::SoundID>& SystemSound::played()
{
    return sounds();
}

void SystemSound::reset()
{
    sounds().clear();
}

// Installs the delegate in place of the application's (the friend of
// Application that touches its delegate).
class ApplicationLauncher
{
public:
    static void install(Application& app, const Ref<ApplicationDelegate>& d) { app.m_appDelegate = d; }
};

void Application::run(const Ref<ApplicationDelegate>& delegate, const std::u16string& launchURL,
                      const std::u16string& sourceApplication)
{
    RunLoop::checkMainThread();
    Application& app = shared();
    NotificationCenter& nc = NotificationCenter::defaultCenter();
    for (const auto& t : lifecycleTokens())
        nc.removeObserver(t);
    lifecycleTokens().clear();
    ApplicationLauncher::install(app, delegate);
    app.setOpenURLHandler(nullptr);
    if (!delegate)
        return;
    app.setDrawsStatusBar(true);
    // The lifecycle calls come beside the notifications, to the delegate
    // installed now (held weakly: the application holds it).
    Weak<ApplicationDelegate> weak = delegate;
    auto hear = [&](const char* name, void (ApplicationDelegate::*call)(Application&)) {
        lifecycleTokens().push_back(nc.addObserver(name, nullptr, [weak, call](const Notification&) {
            if (Ref<ApplicationDelegate> d = weak.lock())
                ((*d).*call)(Application::shared());
        }));
    };
    hear(ApplicationWillResignActiveNotification, &ApplicationDelegate::applicationWillResignActive);
    hear(ApplicationDidEnterBackgroundNotification, &ApplicationDelegate::applicationDidEnterBackground);
    hear(ApplicationWillEnterForegroundNotification, &ApplicationDelegate::applicationWillEnterForeground);
    hear(ApplicationDidBecomeActiveNotification, &ApplicationDelegate::applicationDidBecomeActive);
    hear(ApplicationWillTerminateNotification, &ApplicationDelegate::applicationWillTerminate);
    hear(ApplicationDidReceiveMemoryWarningNotification, &ApplicationDelegate::applicationDidReceiveMemoryWarning);
    app.setOpenURLHandler([weak](const std::u16string& url, const std::u16string& source, const Value& annotation) {
        Ref<ApplicationDelegate> d = weak.lock();
        return d && d->applicationOpenURLSourceApplicationAnnotation(Application::shared(), url, source, annotation);
    });
    Value::Dictionary options;
    if (!launchURL.empty())
    {
        options[ApplicationLaunchOptionsURLKey] = Value(launchURL);
        if (!sourceApplication.empty())
            options[ApplicationLaunchOptionsSourceApplicationKey] = Value(sourceApplication);
    }
    delegate->applicationDidFinishLaunchingWithOptions(app, options.empty() ? Value() : Value(options));
    nc.post(ApplicationDidFinishLaunchingNotification, &app);
}

} // namespace pf
