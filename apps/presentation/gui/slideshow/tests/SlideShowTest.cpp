// The slide show: the display mode chosen for an external screen, the
// source chooser's rows, and the show on the tablet's screen on the
// virtual clock (opening and closing, taps, swipes and their notices, the
// laser pointer, the controls panel of an external show, the keyboard's
// deferral, autosave and the screen going during a show).
#include "apps/presentation/gui/slideshow/ExternalMonitor.h"
#include "apps/presentation/gui/slideshow/LaserPointer.h"
#include "apps/presentation/gui/slideshow/SelectSourceController.h"
#include "apps/presentation/gui/slideshow/SlideShowBackgroundView.h"
#include "apps/presentation/gui/slideshow/SlideShowControlsView.h"
#include "apps/presentation/gui/slideshow/SlideShowText.h"
#include "apps/presentation/gui/slideshow/SlideShowView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/tests/PrezmoScreenFixture.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace slide_show_test {

using prezmo_screen_test::PrezmoScreen;

std::vector<pf::ScreenMode> modes(std::initializer_list<std::pair<double, double>> sizes)
{
    std::vector<pf::ScreenMode> out;
    for (auto [w, h] : sizes)
        out.push_back(pf::ScreenMode{pf::Size{w, h}, 1});
    return out;
}

TEST(ExternalMonitorTest, ModeTable)
{
    struct Case
    {
        std::vector<pf::ScreenMode> modes;
        float ratio;
        int best;
    } cases[] = {
        // Each larger in both sides than the one before: the last, whatever
        // the ratio.
        {modes({{640, 480}, {800, 600}, {1024, 768}}), 4.0f / 3, 2},
        {modes({{640, 480}, {800, 600}, {1024, 768}}), 16.0f / 9, 2},
        {modes({{640, 480}, {800, 600}, {1024, 768}}), 1.0f, 2},
        // Not larger in both: the closer ratio wins.
        {modes({{1280, 720}, {1024, 768}}), 4.0f / 3, 1},
        {modes({{1280, 720}, {1024, 768}}), 16.0f / 9, 0},
        {modes({{640, 480}, {1024, 768}, {1280, 720}}), 4.0f / 3, 1},
        {modes({{640, 480}, {1024, 768}, {1280, 720}}), 16.0f / 9, 2},
        // Equally close: the earlier stays.
        {modes({{1000, 500}, {500, 1000}}), 1.25f, 0},
        {modes({{1024, 768}}), 16.0f / 9, 0},
        {{}, 1.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.best, ExternalMonitor::bestModeIndex(c.modes, c.ratio)) << c.ratio << " of " << c.modes.size();
}

TEST(ExternalMonitorTest, PresentWindowOnAConnectedScreen)
{
    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    pf::Driver::disconnectScreen();
    EXPECT_EQ(1, ExternalMonitor::totalAvailable());
    EXPECT_FALSE(ExternalMonitor::isAvailable());
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{});
    EXPECT_FALSE(ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(*window, 1, 4.0f / 3));

    pf::Screen& external =
        pf::Driver::connectScreen(pf::Size{1024, 768}, 1, modes({{640, 480}, {1024, 768}, {1280, 720}}));
    EXPECT_TRUE(ExternalMonitor::isAvailable());
    EXPECT_TRUE(ExternalMonitor::isAvailable(1));
    EXPECT_FALSE(ExternalMonitor::isAvailable(2));
    ASSERT_EQ(3u, external.availableModes().size());
    EXPECT_EQ(1024, external.currentMode().size.w);
    // The device's own screen has no modes to choose.
    EXPECT_FALSE(ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(*window, 0, 4.0f / 3));
    EXPECT_FALSE(ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(*window, 2, 4.0f / 3));

    ASSERT_TRUE(ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(*window, 1, 16.0f / 9));
    EXPECT_EQ(1280, external.currentMode().size.w);
    EXPECT_EQ(&external, &window->screen());
    EXPECT_EQ(1280, window->frame().w);
    EXPECT_EQ(720, window->frame().h);

    // A list without the screen's own pixels starts on its first mode.
    pf::Screen& other = pf::Driver::connectScreen(pf::Size{1024, 768}, 1, modes({{800, 600}, {640, 480}}));
    EXPECT_EQ(800, other.currentMode().size.w);
    EXPECT_EQ(800, other.size().w);
    pf::Driver::disconnectScreen();
    EXPECT_FALSE(ExternalMonitor::presentWindowOnScreenIndexForAspectRatio(*window, 1, 4.0f / 3));
}

struct Chooser : SelectSourceControllerProtocol
{
    std::vector<std::string> log;
    void startModal(pf::NavigationController&) override { log.push_back("start modal"); }
    void cancelModal() override { log.push_back("cancel modal"); }
    void startOnMonitor(uint32_t index) override { log.push_back("start on " + std::to_string(index)); }
};

TEST(SelectSourceTest, RowsAndChoice)
{
    // Texts of screens 0 to 2 for lists of one to three screens.
    EXPECT_EQ(u"Main Screen", SelectSourceController::rowTitle(0, 1));
    EXPECT_EQ(u"Main Screen", SelectSourceController::rowTitle(0, 2));
    EXPECT_EQ(u"External Monitor", SelectSourceController::rowTitle(1, 2));
    EXPECT_EQ(u"External Monitor #1", SelectSourceController::rowTitle(1, 3));
    EXPECT_EQ(u"External Monitor #2", SelectSourceController::rowTitle(2, 3));
    EXPECT_EQ(u"", SelectSourceController::rowTitle(1, 1));
    EXPECT_EQ(u"5 of 12", slide_show_text::fillNumbers(u"%d of %d", {5, 12}));
    EXPECT_EQ(u"100% %d", slide_show_text::fillNumbers(u"%d%% %d", {100}));

    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    pf::Driver::connectScreen(pf::Size{800, 600}, 1);
    Chooser delegate;
    pf::Ref<SelectSourceController> chooser = pf::make<SelectSourceController>();
    chooser->initWithDelegate(&delegate);
    ASSERT_TRUE(chooser->navigationController());
    EXPECT_EQ(u"Select Source", chooser->tableViewController()->title());
    EXPECT_EQ(pf::TableView::Style::Grouped, chooser->tableViewController()->tableView().style());
    ASSERT_TRUE(chooser->tableViewController()->navigationItem().leftBarButtonItem());
    pf::TableView& table = chooser->tableViewController()->tableView();
    EXPECT_EQ(2, chooser->tableViewNumberOfRowsInSection(table, 0));
    EXPECT_EQ(u"Main Screen", chooser->tableViewCellForRowAtIndexPath(table, {0, 0})->textLabel().text());
    EXPECT_EQ(u"External Monitor", chooser->tableViewCellForRowAtIndexPath(table, {0, 1})->textLabel().text());
    chooser->start();
    chooser->tableViewDidSelectRowAtIndexPath(table, {0, 1});
    chooser->tableViewController()->navigationItem().leftBarButtonItem()->send();
    EXPECT_EQ((std::vector<std::string>{"start modal", "cancel modal", "start on 1", "cancel modal"}), delegate.log);
    pf::Driver::disconnectScreen();
}

// The tablet's screen on shapes.ppt (two 4:3 slides), its show started
// and run on the virtual clock.
class SlideShow : public PrezmoScreen
{
protected:
    void SetUp() override
    {
        PrezmoScreen::SetUp();
        pf::Driver::disconnectScreen();
        ZVLoadPrezmoViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/presentation/resources/PrezmoViewerRes");
    }
    void TearDown() override
    {
        pf::Driver::disconnectScreen();
        PrezmoScreen::TearDown();
    }
    void start(uint32_t index)
    {
        screen->startSlideShowOnScreen(index);
        settle();
        tick(1.0);
    }
    void tick(double s)
    {
        pf::Driver::advance(s);
        settle();
    }
    SlideShowViewController& show()
    {
        EXPECT_TRUE(screen->slideShowViewController());
        return *screen->slideShowViewController();
    }
    int slide() const { return screen->controller()->GetSelectedSlideIndex(); }
    pg::Point middle()
    {
        SlideShowView& v = *show().mainSlideShowView();
        const pg::Rect r = v.convertRectToView(v.bounds(), nullptr);
        return pg::Point{r.x + r.w / 2, r.y + r.h / 2};
    }
};

TEST_F(SlideShow, OpensFullScreenAndClosesBack)
{
    open(prezmo_screen_test::kShapes);
    const pg::Rect area = screen->pointViewOutlet()->slideArea();
    ASSERT_TRUE(screen->autoSaveTimer());
    ASSERT_FALSE(pf::Application::shared().isIdleTimerDisabled());
    screen->startSlideShowOnScreen(0);
    settle();
    ASSERT_TRUE(screen->slideShowMode());
    // A running show is an interaction: the filmstrip's edits and autosave
    // wait for its end.
    EXPECT_TRUE(screen->isUserInteractionInProgress());
    SlideShowViewController& s = show();
    EXPECT_FALSE(screen->autoSaveTimer());
    EXPECT_TRUE(pf::Application::shared().isIdleTimerDisabled());
    EXPECT_TRUE(pf::Application::shared().isIgnoringInteractionEvents());
    EXPECT_EQ(area.w, s.slideViewFrame().w);
    // Stopping and touches inside the opening animation are refused.
    screen->stopSlideShow();
    pf::Driver::tap(pg::Point{384, 512}, 2);
    tick(0.5);
    pf::Driver::tap(pg::Point{384, 512});
    EXPECT_TRUE(screen->fullScreenMode());
    EXPECT_TRUE(pf::Application::shared().isStatusBarHidden());
    EXPECT_FALSE(s.showAnimationDidFinished());
    tick(0.5);
    ASSERT_TRUE(s.showAnimationDidFinished());
    EXPECT_FALSE(s.stopping());
    tick(0.5);
    EXPECT_EQ(0, screen->controller()->GetSelectedSlideIndex());
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
    // The slide fills the width, centred: 768 x 576 at y 224.
    const pg::Rect f = s.mainSlideShowView()->convertRectToView(s.mainSlideShowView()->bounds(), nullptr);
    EXPECT_EQ((std::vector<double>{0, 224, 768, 576}), (std::vector<double>{f.x, f.y, f.w, f.h}));
    EXPECT_FALSE(s.extSlideShowWindow());
    EXPECT_FALSE(s.mainSlideShowView()->controlsView());
    EXPECT_EQ(1.0, s.backgroundView()->alpha());
    EXPECT_FALSE(screen->pointViewOutlet()->slideView());

    screen->stopSlideShow();
    tick(0.5);
    // Autosave runs again with a fresh timer once the show has ended.
    ASSERT_TRUE(screen->autoSaveTimer());
    EXPECT_NEAR(300.0, screen->autoSaveTimer()->fireDate() - pf::Clock::current().now(), 1e-6);
    tick(0.5);
    EXPECT_FALSE(screen->slideShowMode());
    EXPECT_FALSE(screen->isUserInteractionInProgress());
    EXPECT_FALSE(screen->fullScreenMode());
    EXPECT_FALSE(pf::Application::shared().isStatusBarHidden());
    EXPECT_FALSE(pf::Application::shared().isIdleTimerDisabled());
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
    ASSERT_TRUE(screen->pointViewOutlet()->slideView());
    EXPECT_EQ(area.w, screen->pointViewOutlet()->slideArea().w);
}

TEST_F(SlideShow, NoSlidesNoShow)
{
    open(ZV_SOURCE_DIR "/apps/presentation/gui/tests/data/wide.ppt");
    screen->deleteSlide(screen->getSlideIdByIndex(0));
    settle();
    ASSERT_EQ(0, screen->slidesCount());
    screen->startSlideShow();
    settle();
    EXPECT_FALSE(screen->slideShowMode());
    EXPECT_TRUE(screen->autoSaveTimer());
}

TEST_F(SlideShow, TapsAndSwipes)
{
    open(prezmo_screen_test::kShapes);
    start(0);
    ASSERT_EQ(0, slide());
    SlideShowView& device = *show().mainSlideShowView();
    // A swipe: 300 points in 0.2 s, apart from the last touch (a touch that
    // starts where the last ended, soon after, is a second tap).
    double y = 400;
    auto swipe = [&](bool left) {
        y += 20;
        pf::Driver::drag(pg::Point{left ? 600.0 : 300.0, y}, pg::Point{left ? 300.0 : 600.0, y}, 5, 0.2);
        settle();
    };
    // A tap: the next slide 0.4 s later.
    pf::Driver::tap(middle());
    tick(0.39);
    EXPECT_EQ(0, slide());
    tick(0.01);
    EXPECT_EQ(1, slide());
    // A tap held past the delay does nothing.
    pf::Driver::touchDown(0, middle());
    tick(0.45);
    pf::Driver::touchUp(0, middle());
    tick(0.5);
    EXPECT_EQ(1, slide());
    // Swipe left at the last slide: its notice, no move.
    swipe(true);
    EXPECT_EQ(1, slide());
    EXPECT_EQ("last", device.notificationName());
    EXPECT_FALSE(device.tapPending());
    // A second notice while one fades is not shown.
    tick(0.3);
    swipe(false);
    EXPECT_EQ(0, slide());
    EXPECT_EQ("last", device.notificationName());
    tick(1.0);
    EXPECT_FALSE(device.notificationShowing());
    // Swipe right at the first slide: nothing; from the second: the notice.
    swipe(false);
    EXPECT_FALSE(device.notificationShowing());
    EXPECT_EQ(0, slide());
    swipe(true);
    EXPECT_EQ(1, slide());
    tick(0.5);
    swipe(false);
    EXPECT_EQ("previous", device.notificationName());
    EXPECT_EQ(0, slide());
    tick(1.0);
    EXPECT_FALSE(device.notificationShowing());
    EXPECT_EQ(0, slide());
    // A double tap stops the show without advancing.
    pf::Driver::tap(middle(), 2);
    tick(1.0);
    EXPECT_EQ(0, slide());
    EXPECT_FALSE(screen->slideShowMode());
}

TEST_F(SlideShow, FilmstripAndLaserPointer)
{
    open(prezmo_screen_test::kShapes);
    start(0);
    SlideShowView& device = *show().mainSlideShowView();
    FilmstripView* strip = screen->pointViewOutlet()->filmstripView();
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->isHidden());
    // A tap on the filmstrip's band (on the black background) shows it.
    const double band = screen->filmstripSize();
    ASSERT_GT(band, 0);
    pf::Driver::tap(pg::Point{384, 1024 - band / 2});
    tick(0.4);
    EXPECT_TRUE(show().filmstripVisible());
    EXPECT_FALSE(strip->isHidden());
    // A tap on the slide now hides it instead of advancing.
    pf::Driver::tap(middle());
    tick(0.4);
    tick(0.3);
    EXPECT_FALSE(show().filmstripVisible());
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(0, slide());

    // The laser pointer 55 points above the finger, the filmstrip hidden
    // and shown again on lift only when it was shown before.
    pf::Driver::tap(pg::Point{384, 1024 - band / 2});
    tick(0.4);
    ASSERT_TRUE(show().filmstripVisible());
    const pg::Point finger = middle();
    pf::Driver::touchDown(0, finger);
    tick(0.6);
    ASSERT_TRUE(device.laserPointer());
    const pg::Point c = device.convertPointToView(device.laserPointer()->center(), nullptr);
    EXPECT_DOUBLE_EQ(finger.x, c.x);
    EXPECT_DOUBLE_EQ(finger.y - 55, c.y);
    EXPECT_FALSE(show().filmstripVisible());
    pf::Driver::touchMove(0, pg::Point{finger.x + 5, finger.y + 5});
    EXPECT_DOUBLE_EQ(finger.x + 5, device.convertPointToView(device.laserPointer()->center(), nullptr).x);
    pf::Driver::touchUp(0, pg::Point{finger.x + 5, finger.y + 5});
    tick(0.5);
    EXPECT_FALSE(device.laserPointer());
    EXPECT_TRUE(show().filmstripVisible());
    EXPECT_EQ(0, slide());
}

TEST_F(SlideShow, ExternalScreenWithControlsPanel)
{
    open(prezmo_screen_test::kShapes);
    pf::Driver::connectScreen(pf::Size{1024, 768}, 1, modes({{640, 480}, {1024, 768}, {1280, 720}}));
    // With an external screen the command leaves the choice to the phone.
    screen->startSlideShow();
    settle();
    EXPECT_FALSE(screen->slideShowMode());
    start(1);
    SlideShowViewController& s = show();
    ASSERT_TRUE(s.extSlideShowWindow());
    EXPECT_FALSE(s.extSlideShowWindow()->screen().isMain());
    const pg::Rect ext = s.extSlideShowView()->frame();
    EXPECT_EQ((std::vector<double>{0, 0, 1024, 768}), (std::vector<double>{ext.x, ext.y, ext.w, ext.h}));
    SlideShowControlsView* panel = s.mainSlideShowView()->controlsView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(1.0, panel->alpha());
    EXPECT_EQ(320, panel->bounds().w);
    EXPECT_EQ(140, panel->bounds().h);
    EXPECT_FALSE(panel->prevButton()->isEnabled());
    EXPECT_TRUE(panel->nextButton()->isEnabled());
    // Button centres on half points of the window.
    for (pf::Button* b : {panel->prevButton(), panel->nextButton(), panel->filmButton(), panel->closeButton()})
    {
        const pg::Point w = b->superview()->convertPointToView(b->center(), nullptr);
        EXPECT_DOUBLE_EQ(0.5, w.x - std::floor(w.x));
        EXPECT_DOUBLE_EQ(0.5, w.y - std::floor(w.y));
    }
    // The hint ends 25 points above the panel's bottom.
    pf::Driver::snapshot(1);
    EXPECT_NEAR(140 - 25, panel->laserHintRect().y + panel->laserHintRect().h, 1e-9);
    // A tap in the previous button's grown frame does not advance.
    const pg::Rect prev = panel->prevButton()->frame();
    const pg::Point near = panel->convertPointToView(pg::Point{prev.x - prev.w / 4, prev.y + prev.h / 2}, nullptr);
    pf::Driver::tap(near);
    tick(0.5);
    EXPECT_EQ(0, slide());
    EXPECT_FALSE(panel->isTapAllowed(pg::Point{prev.x - prev.w / 2 + 0.5, prev.y}));
    EXPECT_TRUE(panel->isTapAllowed(pg::Point{prev.x - prev.w / 2 - 0.5, prev.y}));
    // The next button goes on; at the last slide it is disabled.
    panel->nextButtonPressed();
    settle();
    EXPECT_EQ(1, slide());
    EXPECT_TRUE(panel->prevButton()->isEnabled());
    EXPECT_FALSE(panel->nextButton()->isEnabled());
    tick(1.0);

    // The laser pointer mirrored at the same place on the slide.
    const pg::Point finger = middle();
    pf::Driver::touchDown(0, finger);
    tick(0.6);
    ASSERT_TRUE(s.extSlideShowView()->laserPointer());
    EXPECT_DOUBLE_EQ(0, panel->alpha());
    const pg::Point d = s.mainSlideShowView()->laserPointer()->center();
    const pg::Point e = s.extSlideShowView()->laserPointer()->center();
    const double k = 1024.0 / s.mainSlideShowView()->bounds().w;
    EXPECT_NEAR(d.x * k, e.x, 1e-9);
    EXPECT_NEAR(d.y * k, e.y, 1e-9);
    pf::Driver::touchUp(0, finger);
    tick(0.5);
    EXPECT_FALSE(s.extSlideShowView()->laserPointer());
    EXPECT_DOUBLE_EQ(1, panel->alpha());

    // The screen goes: its window goes at once and the show stops.
    pf::Driver::disconnectScreen();
    EXPECT_FALSE(s.extSlideShowWindow());
    tick(1.0);
    EXPECT_FALSE(screen->slideShowMode());
}

TEST_F(SlideShow, IndexNoLongerListedRunsOnTheDevice)
{
    open(prezmo_screen_test::kShapes);
    start(1);
    SlideShowViewController& s = show();
    EXPECT_EQ(0u, s.screenIndex());
    EXPECT_FALSE(s.extSlideShowWindow());
    EXPECT_FALSE(s.mainSlideShowView()->controlsView());
    screen->stopSlideShow();
    tick(1.0);
}

TEST_F(SlideShow, WaitsForTheKeyboard)
{
    open(prezmo_screen_test::kShapes);
    const pg::Rect before = screen->pointViewOutlet()->frame();
    pf::Notification shown;
    shown.name = pf::KeyboardDidShowNotification;
    shown.userInfo = pf::Value(pf::Value::Dictionary{{pf::KeyboardFrameEndUserInfoKey, pf::valueWithRect(pg::Rect{0, 760, 768, 264})}});
    screen->keyboardWasShown(shown);
    // The part of the slide area it covers: the slide area ends at its top
    // (the toolbar under the slide area is under the keyboard too); the
    // filmstrip waits behind it.
    const pg::Rect room = screen->pointViewOutlet()->convertRectToView(screen->pointViewOutlet()->bounds(), nullptr);
    EXPECT_EQ(760, room.y + room.h);
    EXPECT_EQ(before.h - screen->keyboardHeight(), screen->pointViewOutlet()->frame().h);
    EXPECT_TRUE(screen->pointViewOutlet()->filmstripHidden());
    // Ignored keyboard events change nothing.
    screen->setShouldIgnoreKeyboardEvents(true);
    const double covered = screen->keyboardHeight();
    screen->keyboardWillBeHidden(shown);
    EXPECT_EQ(covered, screen->keyboardHeight());
    screen->setShouldIgnoreKeyboardEvents(false);

    screen->startSlideShowOnScreen(0);
    screen->startSlideShowOnScreen(1);
    settle();
    EXPECT_FALSE(screen->slideShowMode());
    EXPECT_EQ(1, screen->slideShowScreenIndex());
    screen->keyboardWillBeHidden(shown);
    EXPECT_EQ(0, screen->keyboardHeight());
    EXPECT_EQ(before.h, screen->pointViewOutlet()->frame().h);
    EXPECT_FALSE(screen->pointViewOutlet()->filmstripHidden());
    screen->keyboardDidHidden(shown);
    EXPECT_TRUE(screen->slideShowMode());
    EXPECT_EQ(-1, screen->slideShowScreenIndex());
    tick(1.0);
    screen->stopSlideShow();
    tick(1.0);
    EXPECT_FALSE(screen->slideShowMode());
}

TEST_F(SlideShow, RotationDuringAShow)
{
    open(prezmo_screen_test::kShapes);
    start(0);
    SlideShowView& device = *show().mainSlideShowView();
    const pg::Rect bar = pf::Application::shared().statusBarFrame();
    const double s = std::min(bar.w, bar.h);
    show().willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation::LandscapeLeft, 0.4);
    // The slide-shaped view for the turned sides, the bar's thickness moved
    // across: 1024 + s by 768 - s.
    const pg::Rect turned = show().calcViewRect(pg::Rect{0, 0, 1024 + s, 768 - s});
    EXPECT_EQ(turned.w, device.frame().w);
    EXPECT_EQ(turned.h, device.frame().h);
    EXPECT_FALSE(screen->pointViewOutlet()->slideView());
    tick(0.5);
    screen->stopSlideShow();
    tick(1.0);
}

} // namespace slide_show_test

namespace slide_show_test {

TEST_F(SlideShow, BusyWorkLockKeepsThePictureAndRetries)
{
    open(prezmo_screen_test::kShapes);
    start(0);
    SlideShowView& device = *show().mainSlideShowView();
    pf::Driver::snapshot(1);
    const int drawn = device.drawnPasses();
    ASSERT_GT(drawn, 0);
    // Another thread holds the work lock (as a save or a queued edit does).
    std::atomic<bool> held{false}, release{false};
    std::thread worker([&] {
        screen->workThreadLock().lock();
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        screen->workThreadLock().unlock();
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    device.setNeedsDisplay();
    pf::Driver::snapshot(1);
    EXPECT_EQ(1, device.busyPasses());
    EXPECT_TRUE(device.deferredDrawPending());
    // Every retry while it is busy keeps the picture and asks again.
    pf::Driver::advance(0.1);
    pf::Driver::snapshot(1);
    EXPECT_EQ(2, device.busyPasses());
    EXPECT_EQ(drawn, device.drawnPasses());
    release = true;
    worker.join();
    pf::Driver::advance(0.1);
    pf::Driver::snapshot(1);
    EXPECT_EQ(drawn + 1, device.drawnPasses());
    EXPECT_FALSE(device.deferredDrawPending());
    screen->stopSlideShow();
    tick(1.0);
}

} // namespace slide_show_test

namespace slide_show_test {

TEST_F(SlideShow, PanelHintRisesAsItWrapsButNotIntoThePreviousButton)
{
    // Narrower panels (the phone's variant sizes its own) wrap the hint.
    for (double width : {320.0, 200.0, 120.0})
    {
        pf::Ref<SlideShowControlsView> panel = SlideShowControlsView::initWithFrame(pg::Rect{10, 10, 0, 0});
        panel->setFrame(pg::Rect{10, 10, width, SlideShowControlsView::ControlsPanelHeight});
        window->addSubview(panel);
        panel->layoutIfNeeded();
        pf::Driver::snapshot(1);
        const pg::Rect hint = panel->laserHintRect();
        const pg::Rect prev = panel->prevButton()->frame();
        const double lowest = SlideShowControlsView::ControlsPanelHeight - SlideShowControlsView::LaserLabelBottom;
        if (hint.y + hint.h < lowest - 1e-9)
            ADD_FAILURE() << width << ": the hint ends above its line";
        if (hint.y + 1e-9 < prev.y + prev.h + 2)
            ADD_FAILURE() << width << ": the hint reaches into the previous button";
        // One line sits on its line; more lines stop under the button.
        if (width == 320.0)
            EXPECT_NEAR(lowest, hint.y + hint.h, 1e-9);
        else
            EXPECT_NEAR(prev.y + prev.h + 2, hint.y, 1e-9) << width;
        // Centred with the small laser picture.
        EXPECT_NEAR(width / 2, (hint.x - 15 + hint.x + hint.w) / 2, 0.5) << width;
        panel->removeFromSuperview();
    }
}

} // namespace slide_show_test

namespace slide_show_test {

// The phone's show on an external screen: the device's status bar comes
// back (black, opaque) and its strip stays free; the panel on the show's
// background ends at the bottom of the screen once the show runs (it must
// not slide down by the strip when the background takes the full
// rectangle). Stopping (with the filmstrip shown) hides the bar.
TEST_F(SlideShow, PhoneExternalShowKeepsTheStatusBar)
{
    phone = true;
    open(prezmo_screen_test::kShapes);
    pf::Application& app = pf::Application::shared();
    app.setStatusBarHidden(true);
    pf::Driver::connectScreen(pf::Size{1024, 768}, 1, modes({{1024, 768}}));
    start(1);
    SlideShowViewController& s = show();
    EXPECT_STREQ("rOza_SlideShowViewController", s.className());
    EXPECT_FALSE(app.isStatusBarHidden());
    EXPECT_EQ(pf::Application::StatusBarStyle::BlackOpaque, app.statusBarStyle());
    const pg::Rect full = s.fullRect();
    EXPECT_DOUBLE_EQ(pf::Application::kStatusBarHeight, full.y);
    SlideShowControlsView* panel = s.mainSlideShowView()->controlsView();
    ASSERT_TRUE(panel);
    const pf::View& root = *s.backgroundView()->superview();
    const pg::Rect p = panel->convertRectToView(panel->bounds(), &root);
    EXPECT_DOUBLE_EQ(root.bounds().h, p.y + p.h);
    EXPECT_DOUBLE_EQ(140, p.h);
    const pg::Rect d = s.mainSlideShowView()->convertRectToView(s.mainSlideShowView()->bounds(), &root);
    EXPECT_GE(d.y, full.y);
    EXPECT_LE(d.y + d.h, p.y);

    s.showFilmstripAnimated(true, false);
    tick(0.5);
    ASSERT_TRUE(s.filmstripVisible());
    screen->stopSlideShow();
    tick(2.0);
    EXPECT_FALSE(screen->slideShowMode());
    EXPECT_TRUE(app.isStatusBarHidden());
    EXPECT_EQ(pf::Application::StatusBarStyle::BlackOpaque, app.statusBarStyle());
    app.setStatusBarStyle(pf::Application::StatusBarStyle::Default);
    app.setStatusBarHidden(false);
}

} // namespace slide_show_test
