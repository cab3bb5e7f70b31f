#include "apps/shell/app/PasscodeLockViewController.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/navigation/RootNavigationController.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfBundle.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfLayer.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

namespace {

class ShellWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        pf::SystemSound::reset();
        // The home screen's toolbar buttons come from the shell's bundle.
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
    }
    void TearDown() override
    {
        gStowboxResBundle.reset();
        // The local repository lies in this test's root.
        RepositoriesManager::resetShared();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    ShellHome home;
};

// A screen of the navigation that wants the shared toolbar or not.
class ToolbarScreen : public pf::ViewController, public SharedToolbarUser
{
public:
    explicit ToolbarScreen(bool wants) : m_wants(wants) {}
    bool wantsSharedToolbar() override { return m_wants; }
    void setSharedToolbar(pf::Toolbar&) override { ++handed; }
    int handed = 0;

private:
    bool m_wants;
};

bool sameRect(const pg::Rect& a, const pg::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST_F(ShellWindowTest, SharedToolbarShownAndHiddenForTheScreens)
{
    auto wc = pf::make<ZelvaneAppWindowController>();
    wc->build();
    wc->presentWindow();
    const pg::Rect a{0, 20, 320, 460};
    pf::View& nav = wc->rootNavController().view();
    // The home screen at the root asks for the toolbar once it appears.
    clock.advance(1);
    EXPECT_TRUE(wc->toolbarShowing());
    EXPECT_TRUE(sameRect(nav.frame(), pg::Rect{0, 20, 320, 416}));
    EXPECT_TRUE(sameRect(wc->sharedToolbar().frame(), pg::Rect{0, 436, 320, 44}));
    wc->hideToolbarAnimated(false);
    EXPECT_TRUE(sameRect(nav.frame(), a));
    EXPECT_TRUE(sameRect(wc->sharedToolbar().frame(), pg::Rect{0, 480, 320, 44}));
    EXPECT_FALSE(wc->toolbarShowing());

    auto wants = pf::make<ToolbarScreen>(true), declines = pf::make<ToolbarScreen>(false);
    wc->refreshToolbarStatusForController(wants.get());
    clock.advance(1);
    EXPECT_TRUE(wc->toolbarShowing());
    EXPECT_EQ(wants->handed, 1);
    EXPECT_TRUE(sameRect(nav.frame(), pg::Rect{0, 20, 320, 416}));
    EXPECT_TRUE(sameRect(wc->sharedToolbar().frame(), pg::Rect{0, 436, 320, 44}));
    wc->showToolbarAnimated(false); // twice: nothing changes
    EXPECT_TRUE(sameRect(nav.frame(), pg::Rect{0, 20, 320, 416}));
    // Declining still gets the toolbar; a plain screen hides it.
    wc->refreshToolbarStatusForController(declines.get());
    clock.advance(1);
    EXPECT_FALSE(wc->toolbarShowing());
    EXPECT_EQ(declines->handed, 1);
    wc->hideToolbarAnimated(false);
    EXPECT_TRUE(sameRect(nav.frame(), a));
    wc->refreshToolbarStatusForController(wants.get());
    auto plain = pf::make<pf::ViewController>();
    wc->refreshToolbarStatusForController(plain.get());
    clock.advance(1);
    EXPECT_FALSE(wc->toolbarShowing());
    wc->refreshToolbarStatusForController(nullptr); // nothing
    // The settings screen opens with the toolbar hidden, at once.
    wc->showToolbarAnimated(false);
    wc->showSettingsDialog();
    EXPECT_FALSE(wc->toolbarShowing());
    EXPECT_TRUE(sameRect(wc->sharedToolbar().frame(), pg::Rect{0, 480, 320, 44}));
}

TEST_F(ShellWindowTest, ViewerSlidesInOverBothAndOutToWhereTheyWere)
{
    definePlaceholderViewerClasses();
    for (bool toolbar : {false, true})
    {
        auto wc = pf::make<ZelvaneAppWindowController>();
        wc->build();
        wc->presentWindow();
        if (toolbar)
            wc->showToolbarAnimated(false);
        const pg::Rect navBefore = wc->rootNavController().view().frame();
        const pg::Rect barBefore = wc->sharedToolbar().frame();
        std::filesystem::create_directories(home.root + "/Documents");
        std::ofstream(home.root + "/Documents/Budget.xls") << "cells";
        wc->rootNavController().openDocumentAtURL(shell_text::utf16("file://" + home.root + "/Documents/Budget.xls"));
        pf::ViewController* viewer = wc->rootNavController().viewer();
        ASSERT_TRUE(viewer);
        EXPECT_STREQ(viewer->className(), "WebBasedPreviewController"); // no registrations in this test
        // Halfway: moving; at 0.4 s: in place, the others off to the left.
        clock.advance(0.2);
        const double centre = viewer->view().layer().presentationValue("position").point().x;
        EXPECT_GT(centre, 160);
        EXPECT_LT(centre, 480);
        clock.advance(0.21);
        EXPECT_TRUE(sameRect(viewer->view().frame(), pg::Rect{0, 0, 320, 480}));
        EXPECT_EQ(wc->rootNavController().view().frame().x, -320);
        EXPECT_EQ(wc->sharedToolbar().frame().x, -320);
        EXPECT_TRUE(wc->rootNavController().isFullscreenDocumentViewerVisible());
        pf::Ref<pf::ViewController> keep = std::static_pointer_cast<pf::ViewController>(viewer->shared_from_this());
        wc->rootNavController().returnFromFullScreenController();
        clock.advance(0.41);
        // Back where they were; the home screen, shown again, asks for the
        // toolbar in any case.
        EXPECT_TRUE(sameRect(wc->rootNavController().view().frame(),
                             toolbar ? navBefore : pg::Rect{0, 20, 320, 416})) << toolbar;
        EXPECT_TRUE(sameRect(wc->sharedToolbar().frame(), toolbar ? barBefore : pg::Rect{0, 436, 320, 44}))
            << toolbar;
        EXPECT_TRUE(wc->toolbarShowing());
        EXPECT_EQ(keep->view().superview(), nullptr);
        EXPECT_EQ(wc->rootNavController().viewer(), nullptr);
        wc->window().setHidden(true);
    }
}

TEST_F(ShellWindowTest, AutorotationOnlyForAPreviewingRootNavigation)
{
    definePlaceholderViewerClasses();
    auto wc = pf::make<ZelvaneAppWindowController>();
    wc->build();
    wc->presentWindow();
    RootNavigationController& nav = wc->rootNavController();
    auto other = pf::make<pf::ViewController>();
    for (int o = 0; o <= 5; ++o)
    {
        EXPECT_FALSE(ZelvaneAppDelegate::shouldAutorotateToOrientation(nav, o)) << o; // not previewing
        EXPECT_FALSE(ZelvaneAppDelegate::shouldAutorotateToOrientation(*other, o)) << o;
    }
    std::filesystem::create_directories(home.root + "/Documents");
    std::ofstream(home.root + "/Documents/picture.png") << "png";
    nav.openDocumentAtURL(shell_text::utf16("file://" + home.root + "/Documents/picture.png"));
    clock.advance(1);
    for (int o = 0; o <= 5; ++o)
        EXPECT_EQ(ZelvaneAppDelegate::shouldAutorotateToOrientation(nav, o), o == 1 || o == 3 || o == 4) << o;
    // The viewer is closed before the test's repositories go: left open, it
    // would still answer the application's notifications of later tests.
    nav.returnFromFullScreenController();
    clock.advance(0.41);
    EXPECT_EQ(nav.viewer(), nullptr);
    wc->window().setHidden(true);
}

// On a tablet the home and the lists turn with the device as well (never
// upside down); the navigation and the shared toolbar take the turned
// application frame: the navigation above the toolbar, both as wide as the
// turned screen, standing on the screen's side.
TEST_F(ShellWindowTest, TheTabletsHomeTurnsWithTheDevice)
{
    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    definePlaceholderViewerClasses();
    auto wc = pf::make<ZelvaneAppWindowController>();
    wc->build();
    wc->presentWindow();
    wc->showToolbarAnimated(false);
    RootNavigationController& nav = wc->rootNavController();
    for (int o = 0; o <= 5; ++o)
        EXPECT_EQ(ZelvaneAppDelegate::shouldAutorotateToOrientation(nav, o), o == 1 || o == 3 || o == 4) << o;
    struct Case
    {
        pf::DeviceOrientation device;
        pf::InterfaceOrientation interface;
        pg::Rect navigation, toolbar; // on the screen
    };
    const Case cases[] = {
        // The status bar down the left edge, the toolbar down the right.
        {pf::DeviceOrientation::LandscapeLeft, pf::InterfaceOrientation::LandscapeRight, {20, 0, 704, 1024},
         {724, 0, 44, 1024}},
        {pf::DeviceOrientation::LandscapeRight, pf::InterfaceOrientation::LandscapeLeft, {44, 0, 704, 1024},
         {0, 0, 44, 1024}},
        {pf::DeviceOrientation::Portrait, pf::InterfaceOrientation::Portrait, {0, 20, 768, 960}, {0, 980, 768, 44}},
    };
    for (const Case& c : cases)
    {
        pf::Driver::rotate(c.device);
        clock.advance(1);
        EXPECT_EQ(pf::Application::shared().statusBarOrientation(), c.interface) << int(c.device);
        const pg::Rect n = nav.view().frame(), t = wc->sharedToolbar().frame();
        EXPECT_EQ(n.x, c.navigation.x) << int(c.device);
        EXPECT_EQ(n.y, c.navigation.y) << int(c.device);
        EXPECT_EQ(n.w, c.navigation.w) << int(c.device);
        EXPECT_EQ(n.h, c.navigation.h) << int(c.device);
        EXPECT_EQ(t.x, c.toolbar.x) << int(c.device);
        EXPECT_EQ(t.y, c.toolbar.y) << int(c.device);
        EXPECT_EQ(t.w, c.toolbar.w) << int(c.device);
        EXPECT_EQ(t.h, c.toolbar.h) << int(c.device);
        // The navigation's own width is the turned screen's.
        EXPECT_EQ(nav.view().bounds().w, pf::isLandscape(c.interface) ? 1024 : 768) << int(c.device);
    }
    wc->window().setHidden(true);
}

class LockDelegate : public PasscodeLockDelegate, public pf::Object
{
public:
    bool passcodeLockShouldClose(const std::u16string& text) override
    {
        entries.push_back(text);
        return answer;
    }
    void passcodeLockDidCancel() override { ++cancels; }
    bool responds(const char*) const override { return true; }
    std::vector<std::u16string> entries;
    bool answer = false;
    int cancels = 0;
};

struct LockScreen
{
    pf::Ref<pf::ViewController> presenter = pf::make<pf::ViewController>();
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 320, 480});
    pf::Ref<PasscodeLockViewController> lock = pf::make<PasscodeLockViewController>();
    pf::Ref<LockDelegate> delegate = pf::make<LockDelegate>();

    LockScreen(bool setMode, pf::VirtualClock& clock)
    {
        pf::ViewController::setRootViewController(*window, presenter);
        window->makeKeyAndVisible();
        lock->setDelegate(pf::Weak<PasscodeLockDelegate>(std::shared_ptr<PasscodeLockDelegate>(delegate)));
        lock->setVerifyPasscode(setMode);
        lock->setTitleText(setMode ? u"Set Passcode" : u"Enter Passcode");
        presenter->presentModalViewController(lock, false);
        clock.advance(1);
    }
    void type(const std::u16string& text)
    {
        for (char16_t c : text)
            pf::Driver::text(std::u16string(1, c));
    }
    std::string dots() const
    {
        std::string s;
        for (const auto& box : lock->passcodeChars())
            s += box->isSelected() ? '*' : '.';
        return s;
    }
    double rowX() const { return lock->passcodeChars()[0]->frame().x; }
};

TEST_F(ShellWindowTest, UnlockModeActsOnTheFourthDigit)
{
    LockScreen screen(false, clock);
    ASSERT_TRUE(screen.lock->passcodeTextField().isFirstResponder());
    const double x = screen.rowX();
    screen.type(u"123");
    EXPECT_EQ(screen.dots(), "***.....");
    EXPECT_TRUE(screen.delegate->entries.empty());
    screen.type(u"4"); // refused: vibration and a shake that ends where it began
    ASSERT_EQ(screen.delegate->entries.size(), 1u);
    EXPECT_EQ(screen.delegate->entries[0], u"1234");
    EXPECT_EQ(screen.lock->passcodeTextField().text(), u"");
    EXPECT_EQ(screen.dots(), "........"); // emptied for the next try
    EXPECT_EQ(pf::SystemSound::played(), std::vector<pf::SystemSound::SoundID>{4095});
    // The offsets +10, -20, +20, -20, +20, -10 in 0.05-s steps: where each
    // step is going, as each one ends.
    EXPECT_DOUBLE_EQ(screen.rowX() - x, 10);
    const double expected[] = {-10, 10, -10, 10, 0, 0};
    for (double e : expected)
    {
        clock.advance(0.0501);
        EXPECT_DOUBLE_EQ(screen.rowX() - x, e);
    }
    EXPECT_TRUE(screen.lock->badPasscodeAnimationsRemaining().empty());
    EXPECT_TRUE(screen.presenter->modalViewController());
    // Accepted: the screen goes.
    screen.delegate->answer = true;
    screen.type(u"4321");
    clock.advance(1);
    EXPECT_EQ(screen.presenter->modalViewController(), nullptr);
}

TEST_F(ShellWindowTest, SetModeTakesTwoEqualEntries)
{
    LockScreen screen(true, clock);
    const double x = screen.rowX();
    screen.type(u"1234");
    EXPECT_TRUE(screen.lock->isConfirming());
    EXPECT_TRUE(screen.delegate->entries.empty());
    clock.advance(1);
    EXPECT_DOUBLE_EQ(screen.rowX(), x - 320); // the re-entry row, one screen width on
    screen.type(u"12");
    EXPECT_EQ(screen.dots(), "******.."); // the first row keeps its dots
    screen.type(u"35"); // a mismatch: all dots cleared, shake, 0.3 s, back
    EXPECT_EQ(screen.dots(), "........");
    EXPECT_FALSE(screen.lock->isConfirming());
    clock.advance(0.31);
    EXPECT_DOUBLE_EQ(screen.rowX(), x - 320);
    clock.advance(0.28);
    EXPECT_DOUBLE_EQ(screen.rowX(), x - 320);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(screen.rowX(), x);
    EXPECT_TRUE(screen.delegate->entries.empty());
    // Two equal entries go to the delegate.
    screen.delegate->answer = true;
    screen.type(u"5678");
    clock.advance(1);
    screen.type(u"5678");
    ASSERT_EQ(screen.delegate->entries.size(), 1u);
    EXPECT_EQ(screen.delegate->entries[0], u"5678");
    clock.advance(1);
    EXPECT_EQ(screen.presenter->modalViewController(), nullptr);
}

// An entry that comes while a shake still plays, or before the row has slid
// back after a mismatch: the entry is taken at once as the screen's state
// says, a refused one shakes again from the start, and the row comes to
// rest at the place of the entry being made, with every offset played once.
TEST_F(ShellWindowTest, EntriesDuringAShakeLeaveTheRowInPlace)
{
    const struct
    {
        const char* name;
        bool setMode;
        // Typed in turn: an entry, then the seconds to wait before the next.
        std::vector<std::pair<std::u16string, double>> steps;
        size_t asked;      // entries the delegate was asked about
        size_t vibrations;
        bool confirming;   // at rest: the second entry is being made
    } cases[] = {
        {"unlock: refused twice within the first step", false, {{u"1111", 0.02}, {u"2222", 0}}, 2, 2, false},
        {"unlock: refused again in the fourth step", false, {{u"1111", 0.17}, {u"2222", 0}}, 2, 2, false},
        {"unlock: refused three times", false, {{u"1111", 0.07}, {u"2222", 0.12}, {u"3333", 0}}, 3, 3, false},
        {"set: a first entry typed during the shake", true, {{u"1234", 1}, {u"1235", 0.1}, {u"5678", 0}}, 0, 1, true},
        {"set: a first entry typed in the wait", true, {{u"1234", 1}, {u"1235", 0.45}, {u"5678", 0}}, 0, 1, true},
        {"set: a mismatch again during the shake", true,
         {{u"1234", 1}, {u"1235", 0.1}, {u"5678", 0.05}, {u"5670", 0}}, 0, 2, false},
    };
    for (const auto& c : cases)
    {
        pf::SystemSound::reset();
        LockScreen screen(c.setMode, clock);
        const double x = screen.rowX();
        const double labelX = screen.lock->enterLabel().frame().x;
        for (const auto& [entry, wait] : c.steps)
        {
            screen.type(entry);
            clock.advance(wait);
            // On the way, a row shown or being shaken: never pushed off the screen.
            EXPECT_GE(screen.rowX() - x, -320 - 10) << c.name;
            EXPECT_LE(screen.rowX() - x, 10) << c.name;
        }
        clock.advance(2);
        EXPECT_EQ(screen.delegate->entries.size(), c.asked) << c.name;
        EXPECT_EQ(pf::SystemSound::played().size(), c.vibrations) << c.name;
        EXPECT_EQ(screen.lock->isConfirming(), c.confirming) << c.name;
        EXPECT_TRUE(screen.lock->badPasscodeAnimationsRemaining().empty()) << c.name;
        const double shown = c.confirming ? -320 : 0;
        EXPECT_DOUBLE_EQ(screen.rowX() - x, shown) << c.name;
        EXPECT_DOUBLE_EQ(screen.lock->enterLabel().frame().x - labelX, shown) << c.name;
        for (size_t i = 1; i < 8; ++i)
            EXPECT_DOUBLE_EQ(screen.lock->passcodeChars()[i]->frame().x - screen.rowX(), (i % 4) * 71.0 + (i >= 4 ? 320 : 0))
                << c.name << " box " << i;
        if (c.confirming)
        {
            // The second entry goes on into the boxes shown, and a match closes.
            screen.delegate->answer = true;
            screen.type(u"56");
            EXPECT_EQ(screen.dots(), "******..") << c.name;
            screen.type(u"78");
            ASSERT_EQ(screen.delegate->entries.size(), 1u) << c.name;
            EXPECT_EQ(screen.delegate->entries[0], u"5678") << c.name;
        }
        else
            screen.lock->cancel();
        clock.advance(1);
        EXPECT_EQ(screen.presenter->modalViewController(), nullptr) << c.name;
    }
}

TEST_F(ShellWindowTest, CancelTellsTheDelegateAndCloses)
{
    LockScreen screen(false, clock);
    screen.lock->cancel();
    clock.advance(1);
    EXPECT_EQ(screen.delegate->cancels, 1);
    EXPECT_EQ(screen.presenter->modalViewController(), nullptr);
}

// The digit boxes against python3-cairo's drawing of their definition
// (passcode_box_redraw.py), by tools/imgdiff: sizes of the lock screen and
// odd ones, with and without the dot.
TEST_F(ShellWindowTest, DigitBoxesAgainstPythonCairo)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    const std::string dir = zvtest::makeTempDir("passcode-redraw");
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 320, 480});
    window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    window->makeKeyAndVisible();
    struct Box
    {
        pg::Rect frame;
        bool selected;
    } boxes[] = {{{23, 110, 61, 53}, true}, {{94, 110, 61, 53}, false}, {{20, 200, 120, 90}, true},
                 {{160, 200, 31, 17}, false}, {{200, 300, 80, 120}, true}};
    std::string args;
    for (const Box& b : boxes)
    {
        pf::Ref<PasscodeCharView> view = pf::View::create<PasscodeCharView>(b.frame);
        view->setSelected(b.selected);
        window->addSubview(view);
        char words[96];
        std::snprintf(words, sizeof words, " %g %g %g %g %d", b.frame.x, b.frame.y, b.frame.w, b.frame.h,
                      b.selected ? 1 : 0);
        args += words;
    }
    pf::Driver::runUntilIdle();
    const std::string ours = dir + "/ours.png", ref = dir + "/cairo.png";
    ASSERT_TRUE(pf::Driver::savePng(ours, 1));
    const std::string py = std::string(ZV_PYTHON) + " ";
    ASSERT_EQ(std::system((py + ZV_SOURCE_DIR "/apps/shell/app/tests/passcode_box_redraw.py " + ref + args).c_str()), 0);
    // Each box alone (a box is small beside the screen), held closely: a
    // missing dot or a frame a point off fails.
    bool same = true;
    for (const Box& b : boxes)
    {
        char crop[64];
        std::snprintf(crop, sizeof crop, "%g,%g,%g,%g", b.frame.x, b.frame.y, b.frame.x + b.frame.w,
                      b.frame.y + b.frame.h);
        const std::string cmd = py + ZV_SOURCE_DIR "/tools/imgdiff " + ours + " " + ref + " --crop " + crop +
                                " --mad 0.5 --within 8 --share 0.99";
        same = std::system(cmd.c_str()) == 0 && same;
    }
    if (!same)
    {
        const std::string kept = std::string(ZV_BINARY_DIR) + "/passcode-redraw";
        std::system(("cp " + ours + " " + kept + ".png && cp " + ref + " " + kept + "-ref.png").c_str());
        ADD_FAILURE() << "differs from python3-cairo's drawing; both kept as " << kept << "*.png";
    }
    window->setHidden(true);
}

} // namespace
