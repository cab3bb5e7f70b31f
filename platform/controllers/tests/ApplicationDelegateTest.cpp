// The application's delegate and services on the virtual clock: launch
// with and without a URL, URLs opened later, the lifecycle calls beside the
// notifications, background-task expiration, the recordings of what only a
// phone does, and the status bar's frames and notifications.
#include "platform/controllers/PfApplicationDelegate.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace application_delegate_test {

using D = pf::Driver;

// Turns each UTF-16 unit into one char by plain narrowing, so the result is readable only for
// ASCII text, which the URLs and source names in these tests are.
std::string ascii(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// Writes each call it gets as one entry ended by a semicolon into a single string, so one
// comparison checks which calls came, how often and in what order.
class Delegate : public pf::ApplicationDelegate
{
public:
    std::string log;
    // The answer this delegate gives when a URL is opened later. The test turns it off to see that
    // the driver returns the delegate's own answer.
    bool takesURLs = true;
    bool applicationDidFinishLaunchingWithOptions(pf::Application&, const pf::Value& options) override
    {
        // The key is looked up on a launch without a URL too. A missing key reads as a null value,
        // and the entry is then plain "launched;" with no blank after it.
        const pf::Value& url = options[pf::ApplicationLaunchOptionsURLKey];
        log += "launched" + (url.isNull() ? std::string() : " " + ascii(url.string())) + ";";
        return true;
    }
    bool applicationOpenURLSourceApplicationAnnotation(pf::Application&, const std::u16string& url,
                                                       const std::u16string& source, const pf::Value&) override
    {
        log += "open " + ascii(url) + " from " + ascii(source) + ";";
        return takesURLs;
    }
    void applicationWillResignActive(pf::Application&) override { log += "resign;"; }
    void applicationDidEnterBackground(pf::Application&) override { log += "background;"; }
    void applicationWillEnterForeground(pf::Application&) override { log += "foreground;"; }
    void applicationDidBecomeActive(pf::Application&) override { log += "active;"; }
    void applicationWillTerminate(pf::Application&) override { log += "terminate;"; }
    void applicationDidReceiveMemoryWarning(pf::Application&) override { log += "memory;"; }
};

// Works on process-wide objects (screen, application, keyboard, system sound), so each test starts
// by resetting them and ends by undoing what it left in them.
class ApplicationDelegateTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Fontconfig reads this variable when it loads its configuration, so it is set before the
        // test body can draw text. The last argument, 1, replaces a value inherited from the
        // environment.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        // At scale 1 a point is one pixel, so the colour checks below can use point coordinates
        // directly.
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        pf::SystemSound::reset();
    }
    void TearDown() override
    {
        // Running with no delegate takes the test's own delegate away from the shared application
        // before the rest is cleared.
        pf::Application::run(nullptr);
        pf::Application::shared().reset();
        pf::RunLoop::main().runUntilIdle();
        // The clock is a member of the fixture and dies with it. It is uninstalled last, after the
        // run loop has drained, so queued work still sees virtual time and the global clock never
        // refers to a destroyed object.
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
};

TEST_F(ApplicationDelegateTest, LaunchURLsAndTheLifecycle)
{
    // Without a URL the options hold none; with one, under its key.
    auto plain = pf::make<Delegate>();
    pf::Application::run(plain);
    EXPECT_EQ(plain->log, "launched;");
    auto d = pf::make<Delegate>();
    // A second run replaces the delegate. The source "mail" does not show in the log because the
    // delegate reads only the URL's key from the options.
    pf::Application::run(d, u"zelvane://open/report.doc", u"mail");
    EXPECT_EQ(pf::Application::shared().delegate(), d.get());
    EXPECT_TRUE(D::openURL(u"zelvane://open/other.xls", u"files"));
    d->takesURLs = false;
    // The refusal is the delegate's answer, not a lack of delivery: the log below still holds the
    // entry for this URL.
    EXPECT_FALSE(D::openURL(u"zelvane://x", u"web"));
    EXPECT_EQ(d->log, "launched zelvane://open/report.doc;open zelvane://open/other.xls from files;"
                      "open zelvane://x from web;");
    d->log.clear();
    // The lifecycle, beside its notifications; the first delegate hears
    // nothing more.
    plain->log.clear();
    // This one call yields two entries, "resign" and "background", while the way back takes two
    // calls. So five driver calls give the six entries expected below.
    D::enterBackground();
    D::enterForeground();
    D::becomeActive();
    D::memoryWarning();
    D::terminate();
    EXPECT_EQ(d->log, "resign;background;foreground;active;memory;terminate;");
    EXPECT_EQ(plain->log, "");
}

TEST_F(ApplicationDelegateTest, BackgroundTasksExpire)
{
    pf::Application& app = pf::Application::shared();
    std::string log;
    const auto a = app.beginBackgroundTaskWithExpirationHandler([&] { log += "a;"; });
    const auto b = app.beginBackgroundTaskWithExpirationHandler([&] { log += "b;"; });
    EXPECT_NE(a, b);
    EXPECT_NE(a, pf::Application::kInvalidBackgroundTask);
    // Ended before it can expire, so "b;" must not turn up in the log at any later point.
    app.endBackgroundTask(b);
    app.endBackgroundTask(9999); // unknown: nothing
    D::enterBackground();
    D::advance(100);
    // 500 s left after 100 s means the allowance is 600 s, counted from entering the background
    // and not from beginning the task.
    EXPECT_DOUBLE_EQ(app.backgroundTimeRemaining(), 500);
    D::advance(499.5);
    EXPECT_EQ(log, "");
    // 100 + 499.5 + 0.5 is exactly 600 s. The check before it, at 599.5 s, shows that the handler
    // does not run early.
    D::advance(0.5);
    EXPECT_EQ(log, "a;");
    // An expired task is finished: another 700 s in the background does not run its handler a
    // second time.
    D::advance(700);
    EXPECT_EQ(log, "a;");
    // Back in front the clock stops; terminating runs what is left.
    D::enterForeground();
    D::becomeActive();
    // Begun in front, then sent to the background and back with no time passing. The 700 s that
    // follow exceed the allowance but are spent in front, so they do not count.
    app.beginBackgroundTaskWithExpirationHandler([&] { log += "c;"; });
    D::enterBackground();
    D::enterForeground();
    D::advance(700);
    EXPECT_EQ(log, "a;");
    D::terminate();
    // Only "c;" is added. The handler of a ran at its expiration and is not among what termination
    // still has to run.
    EXPECT_EQ(log, "a;c;");
}

TEST_F(ApplicationDelegateTest, WhatOnlyAPhoneDoesIsRecorded)
{
    pf::Application& app = pf::Application::shared();
    EXPECT_TRUE(app.openURL(u"tel:555"));
    EXPECT_TRUE(app.openURL(u"http://example.org/a"));
    // No colon here, and nothing before the colon in the next one: both lack a scheme. Refused
    // URLs are not recorded, which is why the list holds two and the http one has index 1.
    EXPECT_FALSE(app.openURL(u"no scheme"));
    EXPECT_FALSE(app.openURL(u":x"));
    ASSERT_EQ(app.openedURLs().size(), 2u);
    EXPECT_EQ(app.openedURLs()[1], u"http://example.org/a");
    app.setIdleTimerDisabled(true);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    pf::SystemSound::play(1000);
    pf::SystemSound::play(pf::SystemSound::kVibrate);
    // The vibration is recorded like any other sound, under its ID 4095, in the order of the
    // calls.
    EXPECT_EQ(pf::SystemSound::played(), (std::vector<pf::SystemSound::SoundID>{1000, 4095}));
    // Our status bar is drawn once a delegate runs, the network indicator
    // in it.
    auto window = pf::Window::create(pg::Rect{0, 0, 320, 480});
    // White behind the bar gives the last check a known colour once the bar is hidden.
    window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    window->makeKeyAndVisible();
    auto d = pf::make<Delegate>();
    pf::Application::run(d);
    app.setNetworkActivityIndicatorVisible(true);
    pg::ImageRef shot = D::snapshot(1);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(300, 10), 0xFF9EA8B8u);
    // The mask drops the top byte, the alpha, so only the colour is compared at this point of the
    // bar.
    EXPECT_EQ(shot->pixel(10, 10) & 0xFFFFFF, 0x262626u);
    app.setStatusBarStyle(pf::Application::StatusBarStyle::BlackOpaque);
    // The same pixel is read for each state: the default style's colour first, black here, and the
    // window's white when the bar no longer covers it.
    EXPECT_EQ(D::snapshot(1)->pixel(300, 10), 0xFF000000u);
    app.setStatusBarHidden(true);
    EXPECT_EQ(D::snapshot(1)->pixel(300, 10), 0xFFFFFFFFu);
}

TEST_F(ApplicationDelegateTest, StatusBarFramesAndNotifications)
{
    pf::Application& app = pf::Application::shared();
    std::string log;
    std::vector<pf::NotificationCenter::TokenRef> tokens;
    auto rect = [](const pg::Rect& r) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g %g %g %g", r.x, r.y, r.w, r.h);
        return std::string(buf);
    };
    for (const char* name : {pf::ApplicationWillChangeStatusBarOrientationNotification,
                             pf::ApplicationWillChangeStatusBarFrameNotification,
                             pf::ApplicationDidChangeStatusBarOrientationNotification,
                             pf::ApplicationDidChangeStatusBarFrameNotification})
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&, name](const pf::Notification& n) {
                // Skips the 11 letters of "Application", which the four names share, to keep the
                // expected text short.
                log += std::string(name).substr(11) + " ";
                const pf::Value& o = n.userInfo[pf::ApplicationStatusBarOrientationUserInfoKey];
                const pf::Value& f = n.userInfo[pf::ApplicationStatusBarFrameUserInfoKey];
                // An orientation change carries a number and a frame change a rectangle, each
                // under its own key. When the orientation is missing the frame is read instead.
                log += o.isNull() ? rect(pf::rectValue(f)) : std::to_string(o.toInt());
                log += ";";
            }));
    EXPECT_EQ(rect(app.statusBarFrame()), "0 0 320 20");
    // To landscape (home button at the right) and back.
    app.setStatusBarOrientation(pf::InterfaceOrientation::LandscapeRight);
    // The frame stays in the coordinates of the upright 320 x 480 screen, so a landscape bar is a
    // strip 20 wide and 480 high, here along the left edge.
    EXPECT_EQ(rect(app.statusBarFrame()), "0 0 20 480");
    app.setStatusBarOrientation(pf::InterfaceOrientation::Portrait);
    // The "will" notifications carry the new value and the "did" ones the old. Turning to
    // landscape gives 3 before and 1 after, turning back gives 1 before and 3 after.
    EXPECT_EQ(log, "WillChangeStatusBarOrientationNotification 3;WillChangeStatusBarFrameNotification 0 0 20 480;"
                   "DidChangeStatusBarOrientationNotification 1;DidChangeStatusBarFrameNotification 0 0 320 20;"
                   "WillChangeStatusBarOrientationNotification 1;WillChangeStatusBarFrameNotification 0 0 320 20;"
                   "DidChangeStatusBarOrientationNotification 3;DidChangeStatusBarFrameNotification 0 0 20 480;");
    // The other sides.
    EXPECT_EQ(rect(pf::Application::statusBarFrameForOrientation(pf::InterfaceOrientation::LandscapeLeft)),
              "300 0 20 480");
    // Asked for without turning anything. The strips lie at the far edges: x is 320 - 20 = 300 for
    // landscape left, y is 480 - 20 = 460 for upside down.
    EXPECT_EQ(rect(pf::Application::statusBarFrameForOrientation(pf::InterfaceOrientation::PortraitUpsideDown)),
              "0 460 320 20");
    app.setStatusBarHidden(true);
    EXPECT_EQ(rect(app.statusBarFrame()), "0 0 0 0");
    // The handlers write to the local log by reference while the notification centre outlives the
    // test, so they must be removed before this function returns.
    for (const auto& t : tokens)
        pf::NotificationCenter::defaultCenter().removeObserver(t);
}

} // namespace application_delegate_test
