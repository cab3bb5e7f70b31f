// The activity panel: a delayed show dismissed in time never shows, every
// show needs its dismiss, a dismiss without a show is reported and changes
// nothing, and a dismiss in the background keeps the window until the
// application is active again.
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/screens/NavBarVisibilityController.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ObviousActivityTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        ShellLog::setSink([this](const std::string& line) { log += line + "\n"; });
    }
    void TearDown() override
    {
        ObviousActivityController::resetShared();
        ShellLog::setSink(nullptr);
        if (pf::Application::shared().applicationState() != pf::Application::State::Active)
        {
            pf::Application::shared().enterForeground();
            pf::Application::shared().becomeActive();
        }
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    void wait(double seconds)
    {
        clock.advance(seconds);
        pf::RunLoop::main().runUntilIdle();
    }
    // Among the screen's windows, not hidden, and above the others.
    bool windowShown(ObviousActivityController& a)
    {
        // Hidden windows that earlier tests of the program left do not count.
        std::vector<pf::Window*> shown;
        for (pf::Window* w : pf::Window::windows())
            if (!w->isHidden())
                shown.push_back(w);
        return a.floatingWindow() && !a.floatingWindow()->isHidden() && !shown.empty() &&
               shown.back() == a.floatingWindow();
    }
    pf::VirtualClock clock;
    std::string log;
};

TEST_F(ObviousActivityTest, DelayedShowDismissedInTimeNeverShows)
{
    ObviousActivityController& a = ObviousActivityController::sharedActivityController();
    a.showAfterDelay(1);
    EXPECT_TRUE(a.hasPendingShow());
    wait(0.5);
    a.dismiss();
    EXPECT_FALSE(a.hasPendingShow());
    wait(2);
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(nullptr, a.floatingWindow());

    // A second delayed show moves the pending one instead of adding a timer.
    a.showAfterDelay(1);
    wait(0.8);
    a.showAfterDelay(1);
    wait(0.5);
    EXPECT_FALSE(a.isRunning());
    wait(0.6);
    EXPECT_TRUE(a.isRunning());
    EXPECT_TRUE(windowShown(a));
    EXPECT_TRUE(a.activityIndicator().isAnimating());
    EXPECT_EQ(2, a.activityShowCounter());
}

TEST_F(ObviousActivityTest, EveryShowNeedsItsDismiss)
{
    ObviousActivityController& a = ObviousActivityController::sharedActivityController();
    a.dismiss();
    EXPECT_EQ("assertion: Trying to stop activity indicator without starting it\n", log);
    EXPECT_EQ(0, a.activityShowCounter());

    a.show();
    a.show();
    ASSERT_TRUE(windowShown(a));
    const pf::Window& w = *a.floatingWindow();
    const pg::Rect s = pf::Screen::main().bounds();
    EXPECT_EQ(s.x + (s.w - ObviousActivityPanel::kSide) / 2, w.frame().x);
    EXPECT_EQ(s.y + (s.h - ObviousActivityPanel::kSide) / 2, w.frame().y);
    EXPECT_EQ(ObviousActivityController::kWindowLevel, w.windowLevel());
    a.dismiss();
    wait(1);
    EXPECT_TRUE(a.isRunning());
    EXPECT_TRUE(windowShown(a));
    a.dismiss();
    EXPECT_FALSE(a.isRunning());
    EXPECT_FALSE(a.activityIndicator().isAnimating());
    wait(1);
    EXPECT_EQ(nullptr, a.floatingWindow()) << "released after the fade";
}

// Shown again while the panel fades out (a list refreshed again at once):
// the fade-out that the new fade-in ends must not release the window the
// fade-in is being given, and the panel stays until its own dismiss.
TEST_F(ObviousActivityTest, ShownAgainWhileFadingOut)
{
    ObviousActivityController& a = ObviousActivityController::sharedActivityController();
    a.show();
    wait(1);
    a.dismiss();
    wait(ObviousActivityController::kFadeDuration / 3);
    ASSERT_NE(nullptr, a.floatingWindow()) << "still fading out";
    a.show();
    EXPECT_TRUE(a.isRunning());
    EXPECT_TRUE(windowShown(a));
    wait(1);
    EXPECT_TRUE(windowShown(a));
    EXPECT_EQ(1.0, a.floatingWindow()->alpha());
    a.dismiss();
    wait(1);
    EXPECT_EQ(nullptr, a.floatingWindow());
}

TEST_F(ObviousActivityTest, DismissInTheBackgroundWaitsForReactivation)
{
    ObviousActivityController& a = ObviousActivityController::sharedActivityController();
    a.show();
    wait(1);
    pf::Application::shared().enterBackground();
    a.dismiss();
    wait(5);
    EXPECT_FALSE(a.isRunning());
    EXPECT_TRUE(windowShown(a)) << "kept while the application is not active";
    pf::Application::shared().enterForeground();
    pf::Application::shared().becomeActive();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(nullptr, a.floatingWindow());
}

TEST(NavBarVisibilityTest, ShowsAndHidesTheBarOverTheContent)
{
    NavBarVisibilityController c;
    c.parentView = pf::View::create(pg::Rect{0, 20, 320, 460});
    c.navBar = pf::View::create(pg::Rect{0, 0, 320, 44});
    c.contentView = pf::View::create(pg::Rect{0, 0, 10, 10});
    c.awakeFromNib();
    EXPECT_TRUE(c.navBar->isHidden());
    const auto frame = [](const pf::View& v) {
        const pg::Rect r = v.frame();
        return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
               std::to_string(int(r.h));
    };
    EXPECT_EQ("0,-24 320x44", frame(*c.navBar));
    EXPECT_EQ("0,20 320x460", frame(*c.contentView));
    c.showNavBarAnimated(false);
    EXPECT_FALSE(c.navBar->isHidden());
    EXPECT_EQ("0,20 320x44", frame(*c.navBar));
    EXPECT_EQ("0,64 320x416", frame(*c.contentView));
    c.hideNavBarAnimated(false);
    EXPECT_TRUE(c.navBar->isHidden());
    EXPECT_EQ("0,20 320x460", frame(*c.contentView));
}

} // namespace
