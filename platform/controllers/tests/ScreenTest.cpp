// External screens: connecting and disconnecting with their notifications,
// modes, a window moved to the external screen and composited into that
// screen's own picture, touches kept to the main screen.
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

namespace screen_test {

using D = pf::Driver;

class Touched : public pf::View
{
public:
    int touches = 0;
    void touchesBegan(const pf::TouchSet&, pf::Event*) override { ++touches; }
};

TEST(ScreenTest, ConnectPlaceCompositeDisconnect)
{
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    pf::Application::shared().reset();
    std::string log;
    std::vector<pf::NotificationCenter::TokenRef> tokens;
    for (const char* name : {pf::ScreenDidConnectNotification, pf::ScreenDidDisconnectNotification,
                             pf::ScreenModeDidChangeNotification})
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&log, name](const pf::Notification&) { log += std::string(name) + ";"; }));
    auto main = pf::Window::create(pg::Rect{0, 0, 320, 480});
    main->setBackgroundColor(pf::Color{1, 1, 1, 1});
    main->makeKeyAndVisible();
    EXPECT_EQ(pf::Screen::screens().size(), 1u);

    pf::Screen& tv = D::connectScreen(pf::Size{1024, 768}, 1);
    EXPECT_EQ(log, "ScreenDidConnectNotification;");
    ASSERT_EQ(pf::Screen::screens().size(), 2u);
    EXPECT_EQ(pf::Screen::screens()[1], &tv);
    EXPECT_FALSE(tv.isMain());
    ASSERT_EQ(tv.availableModes().size(), 2u);
    EXPECT_EQ(tv.currentMode().size.w, 1024);
    EXPECT_EQ(tv.availableModes()[1].size.w, 640);

    // A red window on it: in its picture, not in the main screen's; a touch
    // where it lies reaches the main screen's window only.
    auto external = pf::Window::create(tv.bounds());
    external->setScreen(tv);
    external->setBackgroundColor(pf::Color{1, 0, 0, 1});
    auto target = pf::View::create<Touched>(pg::Rect{0, 0, 200, 200});
    external->addSubview(target);
    external->makeVisible();
    pg::ImageRef picture = D::snapshot(tv);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1024);
    EXPECT_EQ(picture->height(), 768);
    EXPECT_EQ(picture->pixel(500, 500), 0xFFFF0000u);
    EXPECT_EQ(D::snapshot(1)->pixel(100, 100), 0xFFFFFFFFu);
    D::tap(pg::Point{100, 100});
    EXPECT_EQ(target->touches, 0);

    // Another mode: the screen's size follows, the notification comes;
    // a mode it does not have changes nothing.
    tv.setCurrentMode(pf::ScreenMode{pf::Size{640, 480}, 1});
    tv.setCurrentMode(pf::ScreenMode{pf::Size{800, 600}, 1});
    EXPECT_EQ(tv.size().w, 640);
    EXPECT_EQ(log, "ScreenDidConnectNotification;ScreenModeDidChangeNotification;");

    // Gone: its windows come back to the main screen.
    D::disconnectScreen();
    D::disconnectScreen();
    EXPECT_EQ(log, "ScreenDidConnectNotification;ScreenModeDidChangeNotification;"
                   "ScreenDidDisconnectNotification;");
    EXPECT_EQ(pf::Screen::screens().size(), 1u);
    EXPECT_TRUE(external->screen().isMain());
    for (const auto& t : tokens)
        pf::NotificationCenter::defaultCenter().removeObserver(t);
    external.reset();
    main.reset();
    pf::Application::shared().reset();
    pf::RunLoop::main().runUntilIdle();
    pf::Clock::install(nullptr);
}

} // namespace screen_test
