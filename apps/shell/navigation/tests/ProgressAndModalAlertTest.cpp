// The modal alert's blanking window, reveal and dismissal on the virtual
// clock, its shade drawn over a white window, its place beside the
// keyboard, and the progress dialog's delayed show and dismiss, controls
// and cancel button.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfSwitch.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <cmath>

namespace {

class ModalAlertTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        pf::View::setAnimationsEnabled(true);
        // The application's own window below, white.
        main = pf::Window::create(pf::Screen::main().bounds());
        main->setBackgroundColor(pf::Color::white(1));
        main->makeKeyAndVisible();
    }
    void TearDown() override
    {
        ProgressAlertController::resetShared();
        pf::View::setAnimationsEnabled(true);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // The panel's scale as drawn now (the layer's presentation).
    static double shownScale(pf::View& v) { return v.layer().presentationValue("transform").v[0]; }
    static double shownAlpha(pf::View& v) { return v.layer().presentationValue("opacity").number(); }

    pf::VirtualClock clock;
    ShellHome home;
    pf::Ref<pf::Window> main;
};

// A plain panel of 200 x 100 on the modal alert.
class PlainAlert : public ZVModalAlertController
{
public:
    void loadView() override { setView(pf::View::create(pg::Rect{0, 0, 200, 100})); }
};

class CancelReceiver : public pf::Object
{
public:
    int cancels = 0;
};

TEST_F(ModalAlertTest, ShowFadesTheShadeInThenRevealsThePanel)
{
    auto alert = pf::make<PlainAlert>();
    alert->show();
    ZVModalAlertBlankingWindow* blanking = alert->blankingWindow();
    ASSERT_NE(blanking, nullptr);
    EXPECT_TRUE(alert->isRunning());
    EXPECT_EQ(blanking->windowLevel(), 1);
    EXPECT_EQ(pf::Window::keyWindow(), blanking);
    EXPECT_EQ(blanking->frame().w, 320);
    EXPECT_EQ(blanking->frame().h, 480);
    // Centred, the shade's clear point on the panel's centre.
    EXPECT_EQ(alert->view().frame().x, 60);
    EXPECT_EQ(alert->view().frame().y, 190);
    EXPECT_EQ(blanking->pointOfInterest().x, 160);
    EXPECT_EQ(blanking->pointOfInterest().y, 240);
    EXPECT_EQ(alert->view().superview(), nullptr);

    clock.advance(0.05);
    EXPECT_NEAR(shownAlpha(*blanking), 0.5, 1e-6);
    EXPECT_EQ(alert->view().superview(), nullptr);
    clock.advance(0.05);
    EXPECT_EQ(blanking->alpha(), 1);
    ASSERT_EQ(alert->view().superview(), blanking);
    // The reveal: from 0.8 to 1 in 0.2 s, easing out (past half way at
    // half the time).
    EXPECT_NEAR(shownScale(alert->view()), 0.8, 1e-6);
    clock.advance(0.1);
    EXPECT_GT(shownScale(alert->view()), 0.9);
    EXPECT_LT(shownScale(alert->view()), 1);
    clock.advance(0.1);
    EXPECT_EQ(shownScale(alert->view()), 1);

    // A second show while running changes nothing.
    alert->show();
    clock.advance(0.3);
    EXPECT_EQ(blanking->alpha(), 1);
    EXPECT_EQ(alert->blankingWindow(), blanking);
}

TEST_F(ModalAlertTest, DismissShrinksOrWaitsForTheApplicationToBeActive)
{
    auto alert = pf::make<PlainAlert>();
    alert->show();
    clock.advance(1);
    alert->dismiss();
    EXPECT_FALSE(alert->isRunning());
    // The main window is made key again (when there is an application).
    clock.advance(0.125);
    EXPECT_NEAR(shownAlpha(*alert->blankingWindow()), 0.5, 1e-6);
    EXPECT_NEAR(shownScale(alert->view()), 0.525, 1e-6);
    EXPECT_FALSE(alert->blankingWindow()->isHidden());
    clock.advance(0.125);
    EXPECT_TRUE(alert->blankingWindow()->isHidden());
    EXPECT_NEAR(alert->view().transform().a, 0.05, 1e-9);
    // Dismissing again: nothing.
    alert->dismiss();
    EXPECT_FALSE(alert->isRunning());

    // Shown again during the shrink: the shade stays.
    alert->show();
    clock.advance(1);
    alert->dismiss();
    clock.advance(0.1);
    alert->show();
    clock.advance(1);
    EXPECT_FALSE(alert->blankingWindow()->isHidden());
    EXPECT_EQ(alert->blankingWindow()->alpha(), 1);
    EXPECT_EQ(shownScale(alert->view()), 1);

    // In the background: the shade stays until the application is active,
    // then goes without animation.
    pf::Driver::resignActive();
    pf::Driver::enterBackground();
    alert->dismiss();
    clock.advance(1);
    EXPECT_FALSE(alert->blankingWindow()->isHidden());
    EXPECT_EQ(alert->blankingWindow()->alpha(), 1);
    pf::Driver::enterForeground();
    pf::Driver::becomeActive();
    EXPECT_TRUE(alert->blankingWindow()->isHidden());
    // Only once: a later activation after another show leaves it.
    alert->show();
    clock.advance(1);
    pf::Driver::resignActive();
    pf::Driver::becomeActive();
    EXPECT_FALSE(alert->blankingWindow()->isHidden());

    // Animations off: hidden at once.
    pf::View::setAnimationsEnabled(false);
    alert->dismiss();
    EXPECT_TRUE(alert->blankingWindow()->isHidden());
}

TEST_F(ModalAlertTest, TheShadeIsClearAtThePanelAndDarkestOnTheCornersCircle)
{
    auto alert = pf::make<PlainAlert>();
    alert->show();
    clock.advance(1);
    alert->view().setHidden(true); // the shade alone
    const double radius = std::sqrt(320.0 * 320 + 480 * 480) / 2;
    auto expectGrey = [&](pg::Point poi, int x, int y) {
        pg::ImageRef shot = pf::Driver::snapshot(1);
        const double d = std::hypot(x + 0.5 - poi.x, y + 0.5 - poi.y);
        const double alpha = d < radius ? 0.5 * d / radius : 0;
        const int expected = int(std::lround(255 * (1 - alpha)));
        const int red = int((shot->pixel(x, y) >> 16) & 0xFF);
        EXPECT_NEAR(red, expected, 3) << "at " << x << "," << y;
    };
    const pg::Point centre{160, 240};
    for (const pg::Point p : {pg::Point{160, 240}, pg::Point{160, 20}, pg::Point{0, 0}, pg::Point{319, 479},
                              pg::Point{300, 240}})
        expectGrey(centre, int(p.x), int(p.y));

    // With the keyboard up the clear point moves up with the panel, and
    // the bottom corners, beyond the circle, stay clear.
    pf::Value::Dictionary info;
    info[pf::KeyboardFrameEndUserInfoKey] = pf::valueWithRect(pg::Rect{0, 264, 320, 216});
    pf::NotificationCenter::defaultCenter().post(pf::KeyboardWillShowNotification, nullptr, pf::Value(info));
    EXPECT_EQ(alert->view().frame().y, 82); // (480 - 216 - 100) / 2
    EXPECT_EQ(alert->view().frame().x, 60);
    const pg::Point up = alert->blankingWindow()->pointOfInterest();
    EXPECT_EQ(up.x, 160);
    EXPECT_EQ(up.y, 132);
    clock.advance(0.1);
    for (const pg::Point p : {pg::Point{160, 132}, pg::Point{0, 0}, pg::Point{0, 479}, pg::Point{319, 470}})
        expectGrey(up, int(p.x), int(p.y));
    pf::NotificationCenter::defaultCenter().post(pf::KeyboardDidHideNotification, nullptr);
    EXPECT_EQ(alert->view().frame().y, 190);
    EXPECT_EQ(alert->blankingWindow()->pointOfInterest().y, 240);
}

TEST_F(ModalAlertTest, ProgressDialogDelayedShowAndDismissOnTheClock)
{
    ProgressAlertController& p = ProgressAlertController::sharedProgressController();
    EXPECT_EQ(&p, &ProgressAlertController::sharedProgressController());

    // A delayed show cancelled by a dismiss before it fires never shows.
    p.showAfterDelay(0.5);
    clock.advance(0.4);
    p.dismiss();
    clock.advance(1);
    EXPECT_FALSE(p.isShowing());
    EXPECT_EQ(p.blankingWindow(), nullptr);

    // A second delayed show moves the pending one's fire date.
    p.showAfterDelay(0.5);
    clock.advance(0.4);
    p.showAfterDelay(0.5);
    clock.advance(0.4);
    EXPECT_FALSE(p.isShowing());
    clock.advance(0.1);
    EXPECT_TRUE(p.isShowing());
    EXPECT_FALSE(p.hasPendingShow());
    // Already showing: a delayed show does nothing.
    p.showAfterDelay(0.1);
    EXPECT_FALSE(p.hasPendingShow());

    // dismissAfterDelay 2 then 1: dismissed after 1 s, one timer.
    p.dismissAfterDelay(2);
    clock.advance(0.5);
    p.dismissAfterDelay(1);
    clock.advance(0.9);
    EXPECT_TRUE(p.isShowing());
    clock.advance(0.1);
    EXPECT_FALSE(p.isShowing());
    EXPECT_FALSE(p.hasPendingDismiss());
    clock.advance(2);
    EXPECT_FALSE(p.isShowing());
    EXPECT_TRUE(p.blankingWindow()->isHidden());

    // A direct show cancels a pending dismiss; a delayed dismiss works
    // whether or not the dialog shows.
    p.dismissAfterDelay(0.3);
    p.show();
    clock.advance(1);
    EXPECT_TRUE(p.isShowing());
    p.dismiss();
    p.dismissAfterDelay(0.2);
    clock.advance(0.2);
    EXPECT_FALSE(p.isShowing());
    EXPECT_FALSE(p.hasPendingDismiss());
}

TEST_F(ModalAlertTest, ProgressDialogControlsAndCancelButton)
{
    ProgressAlertController& p = ProgressAlertController::sharedProgressController();
    p.view();
    // Loaded: spinner turning, bar hidden, cancel hidden.
    EXPECT_TRUE(p.isIndeterminate());
    EXPECT_TRUE(p.activityIndicator().isAnimating());
    EXPECT_TRUE(p.progressBar().isHidden());
    EXPECT_TRUE(p.cancelButton().isHidden());
    EXPECT_EQ(p.cancelButton().alpha(), 0.9);
    ASSERT_NE(p.cancelButton().backgroundImageForState(pf::ControlStateNormal), nullptr);
    EXPECT_EQ(p.cancelButton().backgroundImageForState(pf::ControlStateNormal)->leftCapWidth(), 6);

    p.setIsIndeterminate(false);
    EXPECT_FALSE(p.activityIndicator().isAnimating());
    EXPECT_TRUE(p.activityIndicator().isHidden());
    EXPECT_FALSE(p.progressBar().isHidden());
    EXPECT_EQ(shownAlpha(p.progressBar()), 0);
    clock.advance(0.2);
    EXPECT_EQ(shownAlpha(p.progressBar()), 1);
    p.setPercentComplete(0.4);
    EXPECT_EQ(p.percentComplete(), 0.4);
    p.setStatusMessage(u"Downloading Budget.xls");
    EXPECT_EQ(p.statusMessage(), u"Downloading Budget.xls");

    // A delegate without an action, then with one: shown on the next show.
    auto receiver = pf::make<CancelReceiver>();
    p.setCancelDelegate(receiver);
    p.show();
    EXPECT_TRUE(p.cancelButton().isHidden());
    p.cancelCurrentOperation(nullptr);
    EXPECT_EQ(receiver->cancels, 0);
    p.dismiss();
    p.setCancelDelegate(receiver);
    p.setCancelSelector([](pf::Object& o) { ++static_cast<CancelReceiver&>(o).cancels; });
    p.show();
    clock.advance(1);
    EXPECT_FALSE(p.cancelButton().isHidden());
    // The button's tap performs the action on the delegate.
    const pg::Rect b = p.cancelButton().bounds();
    const pg::Point c = p.cancelButton().convertPointToView(pg::Point{b.w / 2, b.h / 2}, nullptr);
    pf::Driver::tap(c, 1);
    EXPECT_EQ(receiver->cancels, 1);
    // Dismiss clears delegate and action, hiding the button.
    p.dismiss();
    EXPECT_EQ(p.cancelDelegate(), nullptr);
    EXPECT_FALSE(bool(p.cancelSelector()));
    EXPECT_TRUE(p.cancelButton().isHidden());
    // A delegate that is gone is no delegate (not retained).
    p.setCancelSelector([](pf::Object& o) { ++static_cast<CancelReceiver&>(o).cancels; });
    {
        auto gone = pf::make<CancelReceiver>();
        p.setCancelDelegate(gone);
        EXPECT_FALSE(p.cancelButton().isHidden());
    }
    p.show();
    EXPECT_TRUE(p.cancelButton().isHidden());
    p.cancelCurrentOperation(nullptr);
}

// Pictures against the committed references: the progress dialog at 40 %
// with its cancel button, and the shade with the panel half revealed.
TEST_F(ModalAlertTest, PicturesOfTheProgressDialogAndTheRevealingShade)
{
    main->setBackgroundColor(pf::Color{0.45, 0.55, 0.7, 1});
    auto receiver = pf::make<CancelReceiver>();
    auto check = [&](const std::string& name) {
        pf::RunLoop::main().runUntilIdle();
        const std::string reference = ZV_SOURCE_DIR "/apps/shell/navigation/tests/data/" + name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, 1));
            return;
        }
        pg::ImageRef got = pf::Driver::snapshot(1);
        pg::ImageRef want = pf::test::readPng(reference);
        ASSERT_TRUE(want) << reference;
        const pf::test::ImageDifference d = pf::test::compareImages(*got, *want, 40);
        EXPECT_TRUE(pf::test::withinLimits(d, pf::test::CompareLimits())) << name;
    };
    ProgressAlertController& p = ProgressAlertController::sharedProgressController();
    p.setIsIndeterminate(false);
    p.setStatusMessage(u"Downloading Budget.xls");
    p.setPercentComplete(0.4);
    p.setCancelDelegate(receiver);
    p.setCancelSelector([](pf::Object& o) { ++static_cast<CancelReceiver&>(o).cancels; });
    p.show();
    clock.advance(1);
    check("progress-40-cancel");
    p.dismiss();
    clock.advance(1);

    // Half of the reveal's time: the panel between 80 % and full size.
    p.setIsIndeterminate(true);
    p.setStatusMessage(u"Saving...");
    p.show();
    clock.advance(0.1);
    clock.advance(0.1);
    check("shade-mid-reveal");
}

} // namespace
