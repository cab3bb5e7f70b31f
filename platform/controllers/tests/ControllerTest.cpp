// View controllers on the virtual clock: loading, the appearance hooks of
// pushes, pops and presentations (animated and not) in order and at their
// times, refusals, the responder chain and memory warnings.
#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace controller_test {

using D = pf::Driver;

// One string for the controllers, the navigation delegate and the notification handlers, so that
// entries from different objects stand in the order in which they happened. Being static it also
// outlives each test and has to be cleared.
std::string& journal()
{
    static std::string j;
    return j;
}

// Two decimals hide the rounding error of summed times, so 0.35 + 0.35 prints as 0.70 and can be
// compared as text.
std::string stamp()
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", pf::Clock::current().now());
    return buf;
}

// Writes its hooks to the journal with the clock's time.
class Logged : public pf::ViewController
{
public:
    explicit Logged(const std::string& id, const std::string& nib = std::string()) : pf::ViewController(nib)
    {
        // Each entry begins with the identifier, so it is set here, before a hook can run.
        setIdentifier(id);
    }
    void add(const std::string& what) { journal() += identifier() + " " + what + ";"; }
    void loadView() override
    {
        // Written before the base class does its work, so "load" comes ahead of whatever the
        // base's loading sets off.
        add("load");
        pf::ViewController::loadView();
    }
    void viewDidLoad() override { add("did load"); }
    // The flag shows only as the word "animated", so an entry reads "a will appear animated 0.00"
    // or "a will appear 0.00". The other three appearance hooks follow the same pattern.
    void viewWillAppear(bool a) override { add(std::string("will appear") + (a ? " animated" : "") + " " + stamp()); }
    void viewDidAppear(bool a) override { add(std::string("did appear") + (a ? " animated" : "") + " " + stamp()); }
    void viewWillDisappear(bool a) override
    {
        add(std::string("will disappear") + (a ? " animated" : "") + " " + stamp());
    }
    void viewDidDisappear(bool a) override
    {
        add(std::string("did disappear") + (a ? " animated" : "") + " " + stamp());
    }
    void didReceiveMemoryWarning() override { add("memory warning"); }
};

// Writes to the same journal as the controllers, which lets a test check that the delegate is told
// before the first hook of a transition and after the last one.
class NavDelegate : public pf::Object, public pf::NavigationControllerDelegate
{
public:
    void navigationControllerWillShowViewControllerAnimated(pf::NavigationController&, pf::ViewController& c,
                                                            bool) override
    {
        journal() += "nav will show " + c.identifier() + ";";
    }
    void navigationControllerDidShowViewControllerAnimated(pf::NavigationController&, pf::ViewController& c,
                                                           bool) override
    {
        journal() += "nav did show " + c.identifier() + " " + stamp() + ";";
    }
};

class ControllerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        // Entries left by an earlier test would otherwise stand in front of this test's first
        // expectation.
        journal().clear();
        // Collects the refusals one per line. The lambda holds the fixture's address, so the sink
        // has to be taken out again before the fixture is destroyed.
        pf::ViewController::setLogSink([this](const std::string& l) { refusals += l + "\n"; });
    }
    void TearDown() override
    {
        // The root is taken off while the window, the clock and the log sink still exist, since
        // the hooks this sets off read the clock for their stamps.
        pf::ViewController::setRootViewController(*window, nullptr);
        pf::ViewController::setLogSink(nullptr);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        // Work still queued runs after the window is released but under the virtual clock, which
        // is uninstalled only afterwards because it is a member of this fixture.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Reads the journal and empties it in one step, so each expectation covers only what happened
    // since the last call. Called without using the result, it discards entries a test does not
    // care about.
    static std::string take()
    {
        std::string j;
        j.swap(journal());
        return j;
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::string refusals;
};

TEST_F(ControllerTest, ViewsLoadOnFirstAccessAndAnswerTheChain)
{
    auto a = pf::make<Logged>("a", "MainView");
    EXPECT_EQ(a->nibName(), "MainView");
    EXPECT_FALSE(a->isViewLoaded());
    a->setTitle(u"Home");
    // Neither the nib name nor the title touches the view, so nothing has loaded yet.
    EXPECT_EQ(take(), "");
    pf::View& v = a->view();
    // The second access finds the view loaded: the journal holds one "load" and one "did load" for
    // two calls.
    a->view();
    EXPECT_EQ(take(), "a load;a did load;");
    // Below the status bar, the controller next after its view, then the
    // view's superview.
    EXPECT_EQ(v.frame().y, 20);
    // The screen's height less the status bar: 480 - 20 = 460.
    EXPECT_EQ(v.frame().h, 460);
    pf::ViewController::setRootViewController(*window, a);
    // No load entries here, as the view was loaded above. A root appears at once and without
    // animation.
    EXPECT_EQ(take(), "a will appear 0.00;a did appear 0.00;");
    EXPECT_EQ(v.nextResponder(), a.get());
    EXPECT_EQ(a->nextResponder(), window.get());
    auto button = pf::View::create<pf::Button>(pg::Rect{0, 0, 10, 10});
    v.addSubview(button);
    EXPECT_EQ(button->nextResponder(), &v);
    EXPECT_EQ(a->navigationItem().title(), u"Home");
    // A memory warning reaches every controller and keeps the view.
    auto b = pf::make<Logged>("b");
    D::memoryWarning();
    EXPECT_EQ(take(), "a memory warning;b memory warning;");
    EXPECT_TRUE(a->isViewLoaded());
    // Setting the same root again is no transition; another root is one.
    pf::ViewController::setRootViewController(*window, a);
    EXPECT_EQ(take(), "");
    pf::ViewController::setRootViewController(*window, b);
    // The old root is told it will disappear before the new one even loads, and its disappearance
    // is complete before the new one has appeared.
    EXPECT_EQ(take(), "a will disappear 0.00;b load;b did load;b will appear 0.00;a did disappear 0.00;"
                      "b did appear 0.00;");
    EXPECT_EQ(v.superview(), nullptr);
}

TEST_F(ControllerTest, PushesAndPopsCallTheHooksInOrderAtTheirTimes)
{
    auto root = pf::make<Logged>("root");
    auto nav = pf::make<pf::NavigationController>(root);
    nav->setIdentifier("nav");
    auto delegate = pf::make<NavDelegate>();
    nav->setDelegate(delegate);
    pf::ViewController::setRootViewController(*window, nav);
    // The stack itself is a plain navigation controller and writes nothing. It passes the
    // appearance on to its top, and those are the entries seen here.
    EXPECT_EQ(take(), "root load;root did load;root will appear 0.00;root did appear 0.00;");
    // Below the bar.
    EXPECT_EQ(root->view().frame().y, 44);
    EXPECT_EQ(nav->navigationBar().frame().y, 0);
    auto a = pf::make<Logged>("a");
    auto b = pf::make<Logged>("b");
    auto c = pf::make<Logged>("c");
    a->setTitle(u"A");
    // One change to the stack and everything expected of it. The steps share one stack and one
    // clock, so each begins where the one before ended and their order cannot be changed freely.
    struct Step
    {
        const char* name;
        // Returns whether the stack accepted the change, brought to a bool from the different
        // results of pushing and popping.
        std::function<bool()> act;
        // Seconds to advance after the change: the slide's 0.35 when animated, 0 when not, since
        // the hooks have then all run before the call returns.
        double wait;
        // The whole journal of the step. The stamps add up over the steps: three animated ones end
        // at 0.35, 0.70 and 1.05, and the others take no time.
        const char* journal;
        const char* top;
    } steps[] = {
        {"push a animated", [&] { return nav->pushViewController(a, true); }, 0.35,
         "nav will show a;root will disappear animated 0.00;a load;a did load;a will appear animated 0.00;"
         "root did disappear animated 0.35;a did appear animated 0.35;nav did show a 0.35;",
         "a"},
        {"push b", [&] { return nav->pushViewController(b, false); }, 0,
         "nav will show b;a will disappear 0.35;b load;b did load;b will appear 0.35;a did disappear 0.35;"
         "b did appear 0.35;nav did show b 0.35;",
         "b"},
        {"push c animated", [&] { return nav->pushViewController(c, true); }, 0.35,
         "nav will show c;b will disappear animated 0.35;c load;c did load;c will appear animated 0.35;"
         "b did disappear animated 0.70;c did appear animated 0.70;nav did show c 0.70;",
         "c"},
        {"pop to a animated", [&] { return !nav->popToViewController(*a, true).empty(); }, 0.35,
         "nav will show a;c will disappear animated 0.70;a will appear animated 0.70;"
         "c did disappear animated 1.05;a did appear animated 1.05;nav did show a 1.05;",
         "a"},
        {"pop", [&] { return nav->popViewControllerAnimated(false) != nullptr; }, 0,
         "nav will show root;a will disappear 1.05;root will appear 1.05;a did disappear 1.05;"
         "root did appear 1.05;nav did show root 1.05;",
         "root"},
    };
    for (const Step& s : steps)
    {
        EXPECT_TRUE(s.act()) << s.name;
        // In an animated step the "will" entries are stamped with the start and the "did" entries
        // with the end. Advancing by exactly the slide's length is enough to get both.
        D::advance(s.wait);
        // Popping from c to a also removes b, but b has no entries in that step: it had already
        // disappeared when c covered it.
        EXPECT_EQ(take(), s.journal) << s.name;
        EXPECT_EQ(nav->topViewController()->identifier(), s.top) << s.name;
        // Only the top's view stays in the stack's view.
        for (const auto& x : {root, a, b, c})
            if (x->isViewLoaded())
            {
                // Comparing the two conditions checks both directions: the top's view has a
                // superview and the others have none. Controllers that are not loaded are skipped,
                // because asking for their view would load it and add entries to the next step's
                // journal.
                EXPECT_EQ(x->view().superview() != nullptr, x->identifier() == s.top) << s.name << x->identifier();
            }
    }
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // This one left from the middle of the stack, not from its top, and its tie to the parent must
    // be cut all the same.
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(a->navigationController(), nullptr);
}

TEST_F(ControllerTest, RefusedChangesLogOneLineAndChangeNothing)
{
    auto root = pf::make<Logged>("root");
    auto nav = pf::make<pf::NavigationController>(root);
    nav->setIdentifier("nav");
    pf::ViewController::setRootViewController(*window, nav);
    auto a = pf::make<Logged>("a");
    // A second stack with its own root, used below to show that a controller on one stack is not
    // accepted by another.
    auto other = pf::make<pf::NavigationController>(pf::make<Logged>("x"));
    take();
    // A refused pop answers with nothing, a null controller here and an empty list from the next
    // call, so a caller can tell it from a pop that worked.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_TRUE(nav->popToRootViewControllerAnimated(true).empty());
    EXPECT_FALSE(nav->pushViewController(root, true));
    EXPECT_FALSE(nav->pushViewController(other->viewControllers()[0], false));
    EXPECT_TRUE(nav->pushViewController(a, true));
    // While it slides.
    EXPECT_FALSE(nav->pushViewController(pf::make<Logged>("b"), false));
    // Refused as well, though it asks for no animation: what counts is the slide already under
    // way.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
    // 0.4 s outlasts the slide of 0.35. The stack then holds root and a; the push refused in
    // between was dropped and not kept for later.
    D::advance(0.4);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // A presenter that presents already; a controller not in a window.
    auto m1 = pf::make<Logged>("m1");
    auto m2 = pf::make<Logged>("m2");
    // Works only now that a has settled as the stack's top and is in the window, which presenting
    // requires.
    EXPECT_TRUE(a->presentModalViewController(m1, false));
    EXPECT_FALSE(a->presentModalViewController(m2, false));
    EXPECT_FALSE(pf::make<Logged>("lonely")->presentModalViewController(m2, false));
    EXPECT_TRUE(a->dismissModalViewController(false));
    // The dismissal before it has cut the tie, so a second one finds nothing to dismiss and is
    // refused.
    EXPECT_FALSE(a->dismissModalViewController(false));
    // Nine refused calls give nine lines, in the order of the calls. The accepted push,
    // presentation and dismissal add none.
    EXPECT_EQ(refusals, "nav shows its root: nothing popped\n"
                        "nav shows its root: nothing popped\n"
                        "root is on a stack already: not pushed\n"
                        "x is on a stack already: not pushed\n"
                        "nav is sliding: pushing b refused\n"
                        "nav is sliding: popping refused\n"
                        "a already presents m1: m2 not presented\n"
                        "lonely is not in a window: m2 not presented\n"
                        "a presents nothing: nothing dismissed\n");
}

TEST_F(ControllerTest, PresentationsCoverAndUncover)
{
    auto root = pf::make<Logged>("root");
    auto nav = pf::make<pf::NavigationController>(root);
    nav->setIdentifier("nav");
    pf::ViewController::setRootViewController(*window, nav);
    take();
    auto modal = pf::make<Logged>("modal");
    // Full screen, animated: the stack's top disappears with the stack.
    ASSERT_TRUE(root->presentModalViewController(modal, true));
    // The tie runs both ways, and it exists as soon as the presentation starts, before the cover
    // has finished.
    EXPECT_EQ(root->modalViewController(), modal.get());
    EXPECT_EQ(modal->presentingViewController(), root.get());
    // Cover from below: halfway (ease in and out) its centre halfway from
    // 480 + 230 up to 20 + 230.
    D::advance(0.2);
    // The view is 460 high, so its centre lies 230 below its top edge. Half of the way from 710 to
    // 250 is 480.
    EXPECT_NEAR(modal->view().layer().presentationValue("position").point().y, (710 + 250) / 2.0, 0.01);
    // Brings the clock to 0.41, just past the end of the cover at 0.40. The "did" entries still
    // carry 0.40, the time they were due, while the next transition starts at 0.41.
    D::advance(0.21);
    EXPECT_EQ(take(), "root will disappear animated 0.00;modal load;modal did load;"
                      "modal will appear animated 0.00;root did disappear animated 0.40;"
                      "modal did appear animated 0.40;");
    // Once the cover is complete the covered stack's view is taken out of the window.
    EXPECT_EQ(nav->view().superview(), nullptr);
    EXPECT_EQ(modal->view().frame().y, 20);
    // Dismissed from the presented one: the stack comes back under it.
    ASSERT_TRUE(modal->dismissModalViewController(true));
    // Checked before any time passes: the stack's view must be back at the start, or the leaving
    // view would uncover an empty window.
    EXPECT_EQ(nav->view().superview(), window.get());
    D::advance(0.41);
    // Both "did" entries come at 0.41 + 0.4 = 0.81.
    EXPECT_EQ(take(), "root will appear animated 0.41;modal will disappear animated 0.41;"
                      "modal did disappear animated 0.81;root did appear animated 0.81;");
    EXPECT_EQ(modal->view().superview(), nullptr);
    EXPECT_EQ(root->modalViewController(), nullptr);
    // On the tablet a form sheet is 540 x 620 in the middle over a dimmed
    // backdrop, and the presenter stays.
    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    window->setFrame(pg::Rect{0, 0, 768, 1024});
    auto sheet = pf::make<Logged>("sheet");
    sheet->setModalPresentationStyle(pf::ModalPresentationStyle::FormSheet);
    sheet->setModalTransitionStyle(pf::ModalTransitionStyle::CrossDissolve);
    ASSERT_TRUE(root->presentModalViewController(sheet, false));
    // There are no entries for root, unlike the full-screen case, because it stays visible around
    // the sheet and so does not disappear.
    EXPECT_EQ(take(), "sheet load;sheet did load;sheet will appear 0.82;sheet did appear 0.82;");
    const pg::Rect f = sheet->view().frame();
    // Centred across: (768 - 540) / 2 = 114.
    EXPECT_EQ(f.x, 114);
    // Centred in the space below the status bar: 1024 - 20 = 1004, half of 1004 - 620 is 192, and
    // 20 more gives 212.
    EXPECT_EQ(f.y, 20 + (1004 - 620) / 2.0);
    EXPECT_EQ(f.w, 540);
    EXPECT_EQ(f.h, 620);
    EXPECT_EQ(nav->view().superview(), window.get());
    // The backdrop is a separate view in the window, found by its identifier. An alpha above 0.3
    // counts as dimmed, so the exact shade may change without breaking the test.
    bool dimmed = false;
    for (const auto& v : window->subviews())
        dimmed = dimmed || (v->identifier() == "backdrop" && v->backgroundColor().a > 0.3);
    EXPECT_TRUE(dimmed);
    ASSERT_TRUE(root->dismissModalViewController(true));
    D::advance(0.2);
    // The dissolve also takes 0.4 s, so after 0.2 s the sheet is half transparent.
    EXPECT_NEAR(sheet->view().layer().presentationValue("opacity").number(), 0.5, 0.01);
    D::advance(0.21);
    EXPECT_EQ(take(), "sheet will disappear animated 0.82;sheet did disappear animated 1.22;");
    // Only the stack's view is left, so the backdrop went together with the sheet.
    EXPECT_EQ(window->subviews().size(), 1u);
}

// Dismissing a chain: the topmost leaves by its own transition while the
// ones between go at once; what the chain covered comes back under it.
TEST_F(ControllerTest, DismissingAChainAnimatesTheTopmostAway)
{
    auto root = pf::make<Logged>("root");
    pf::ViewController::setRootViewController(*window, root);
    auto a = pf::make<Logged>("a");
    auto b = pf::make<Logged>("b");
    // Gives b a transition other than a's. The opacity checked halfway then proves that b's own
    // transition is the one that runs.
    b->setModalTransitionStyle(pf::ModalTransitionStyle::CrossDissolve);
    ASSERT_TRUE(root->presentModalViewController(a, false));
    ASSERT_TRUE(a->presentModalViewController(b, false));
    take();
    // Asked of the bottom presenter, which takes away everything above it and not just a.
    ASSERT_TRUE(root->dismissModalViewController(true));
    // Halfway: b half dissolved over the root; a is gone already.
    D::advance(0.2);
    EXPECT_NEAR(b->view().layer().presentationValue("opacity").number(), 0.5, 0.01);
    EXPECT_EQ(a->view().superview(), nullptr);
    ASSERT_EQ(window->subviews().size(), 2u);
    // Subviews are listed from back to front: root has returned at the bottom and b still lies
    // over it.
    EXPECT_EQ(window->subviews()[0].get(), &root->view());
    EXPECT_EQ(window->subviews()[1].get(), &b->view());
    D::advance(0.21);
    // There is nothing about a: it had disappeared when b covered it, and it does not come back
    // into sight on the way out.
    EXPECT_EQ(take(), "root will appear animated 0.00;b will disappear animated 0.00;"
                      "b did disappear animated 0.40;root did appear animated 0.40;");
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_EQ(a->modalViewController(), nullptr);
    // The controller that left without animation must have lost its ties in both directions too,
    // or presenting it again below would be refused.
    EXPECT_EQ(a->presentingViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    // The dissolve ends at zero. The opacity has to be put back to 1, otherwise b would be
    // invisible when it is presented again.
    EXPECT_EQ(b->view().layer().opacity(), 1);
    // Both can be presented again, and a's dismissal from b (its presented
    // one) takes b alone.
    ASSERT_TRUE(root->presentModalViewController(a, false));
    ASSERT_TRUE(a->presentModalViewController(b, false));
    // b presents nothing itself, so the request goes to its presenter a. That ends one link of the
    // chain and leaves a presented by root.
    ASSERT_TRUE(b->dismissModalViewController(false));
    EXPECT_EQ(root->modalViewController(), a.get());
    EXPECT_EQ(a->modalViewController(), nullptr);
    // With b gone a presents nothing any more, so the same rule now makes this call dismiss a
    // itself.
    ASSERT_TRUE(a->dismissModalViewController(false));
    // On the tablet: a form sheet presenting a full-screen one; the
    // presenter stays, the sheet's backdrop fades with the topmost.
    pf::Screen::main().configure(pf::Size{768, 1024}, 1);
    window->setFrame(pg::Rect{0, 0, 768, 1024});
    // The styles now differ: a is a sheet that leaves root visible, and b still covers the full
    // screen.
    a->setModalPresentationStyle(pf::ModalPresentationStyle::FormSheet);
    ASSERT_TRUE(root->presentModalViewController(a, false));
    ASSERT_TRUE(a->presentModalViewController(b, false));
    take();
    ASSERT_TRUE(root->dismissModalViewController(true));
    D::advance(0.2);
    pf::View* backdrop = nullptr;
    for (const auto& v : window->subviews())
        if (v->identifier() == "backdrop")
            backdrop = v.get();
    // Stops the test here if no backdrop was found, since the next line dereferences the pointer.
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NEAR(backdrop->layer().presentationValue("opacity").number(), 0.5, 0.01);
    D::advance(0.21);
    // Root has no entries because the sheet never hid it, and a has none because b covered it. The
    // stamps run from 0.41 to 0.41 + 0.4 = 0.81.
    EXPECT_EQ(take(), "b will disappear animated 0.41;b did disappear animated 0.81;");
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(window->subviews()[0].get(), &root->view());
}

TEST_F(ControllerTest, TheNavigationBarsBackButtonPopsAndTablesServeThemselves)
{
    // Supplies only the number of rows. The rest comes from the base class, which is the table's
    // data source and delegate without further setup.
    class Rows : public pf::TableViewController
    {
    public:
        int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return 3; }
    };
    auto list = pf::make<Rows>();
    list->setIdentifier("list");
    list->setTitle(u"List");
    auto nav = pf::make<pf::NavigationController>(list);
    pf::ViewController::setRootViewController(*window, nav);
    D::runUntilIdle();
    EXPECT_EQ(list->tableView().numberOfRowsInSection(0), 3);
    // All three rows fit on the screen, so the number of visible cells equals the number of rows.
    EXPECT_EQ(list->tableView().visibleCells().size(), 3u);
    // Selected without animation before the push, so that there is something to clear when the
    // list returns.
    list->tableView().selectRowAtIndexPath(pf::IndexPath{0, 1}, false, pf::TableViewScrollPosition::None);
    auto detail = pf::make<Logged>("detail");
    detail->setTitle(u"Detail");
    ASSERT_TRUE(nav->pushViewController(detail, false));
    // One item for each controller on the stack, the last of them giving the title that is shown.
    EXPECT_EQ(nav->navigationBar().items().size(), 2u);
    EXPECT_EQ(nav->navigationBar().titleLabel().text(), u"Detail");
    pf::Button* back = nav->navigationBar().backButton();
    ASSERT_NE(back, nullptr);
    // The button's rectangle is converted out of its own coordinates because the driver's tap
    // takes a point on the screen. Tapping its centre tests the way from touch to pop and not just
    // the pop.
    const pg::Rect r = back->convertRectToView(back->bounds(), nullptr);
    D::tap(pg::Point{r.x + r.w / 2, r.y + r.h / 2});
    // Longer than the slide of 0.35 s, so the pop is complete when the stack is checked.
    D::advance(0.4);
    EXPECT_EQ(nav->topViewController(), list.get());
    EXPECT_EQ(nav->navigationBar().items().size(), 1u);
    // The list clears its selection as it comes back.
    EXPECT_FALSE(list->tableView().indexPathForSelectedRow());
    // Hiding the bar gives the top view the room.
    nav->setNavigationBarHidden(true, false);
    EXPECT_EQ(list->view().frame().y, 0);
    nav->setToolbarHidden(false, false);
    // The stack's view is 480 - 20 = 460 high, so a toolbar of 44 at its foot starts at 416.
    EXPECT_EQ(nav->toolbar().frame().y, 460 - 44);
    // With the bar hidden the list reaches from 0 down to the toolbar, 416 points in all.
    EXPECT_EQ(list->view().frame().h, 460 - 44);
}

// Turns only to the orientations it is given; logs the rotation calls.
class Turning : public Logged
{
public:
    using Logged::Logged;
    // One bit for each orientation, at the position of its number. Portrait is 1, so the mask is 1
    // << 1 = 2; 0xFF, used by the tests below, lets in the numbers 0 to 7 and with them every
    // orientation.
    unsigned allowed = 1u << int(pf::InterfaceOrientation::Portrait);
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override
    {
        return allowed & (1u << int(o));
    }
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double d) override
    {
        // The duration is cut to three characters, so 0.300000 becomes "0.3". This entry and the
        // next name the orientation turned to.
        add("will rotate " + std::to_string(int(o)) + " " + std::to_string(d).substr(0, 3) + " " + stamp());
    }
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double) override
    {
        add("will animate " + std::to_string(int(o)) + " " + stamp());
    }
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation o) override
    {
        // Names the orientation that was left, not the new one: turning from portrait to landscape
        // left reads "did rotate from 1".
        add("did rotate from " + std::to_string(int(o)) + " " + stamp());
    }
};

TEST_F(ControllerTest, RotationAllowedAndRefused)
{
    std::vector<pf::NotificationCenter::TokenRef> tokens;
    for (const char* name : {pf::DeviceOrientationDidChangeNotification,
                             pf::ApplicationWillChangeStatusBarOrientationNotification,
                             pf::ApplicationWillChangeStatusBarFrameNotification,
                             pf::ApplicationDidChangeStatusBarOrientationNotification,
                             pf::ApplicationDidChangeStatusBarFrameNotification})
        tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [name](const pf::Notification& n) {
                // Cuts the name to 22 letters. The orientation and frame notifications then read
                // the same, as in "ApplicationWillChangeS", and are told apart by what follows:
                // one number or four.
                std::string l = std::string(name).substr(0, 22);
                const pf::Value& o = n.userInfo[pf::ApplicationStatusBarOrientationUserInfoKey];
                const pf::Value& f = n.userInfo[pf::ApplicationStatusBarFrameUserInfoKey];
                if (!o.isNull())
                    l += " " + std::to_string(o.toInt());
                // The device's own notification carries neither value, so its entry is the bare
                // name.
                if (!f.isNull())
                {
                    const pg::Rect r = pf::rectValue(f);
                    char buf[64];
                    std::snprintf(buf, sizeof buf, " %g %g %g %g", r.x, r.y, r.w, r.h);
                    l += buf;
                }
                journal() += l + ";";
            }));
    auto top = pf::make<Turning>("top");
    auto nav = pf::make<pf::NavigationController>(top);
    nav->setIdentifier("nav");
    pf::ViewController::setRootViewController(*window, nav);
    take();
    // Refused: only the device's notification.
    D::rotate(pf::DeviceOrientation::LandscapeRight);
    // Turning the device and turning the interface are separate: the device reports its new
    // position even when the controller refuses to follow.
    EXPECT_EQ(take(), "DeviceOrientationDidCh;");
    EXPECT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(top->interfaceOrientation(), pf::InterfaceOrientation::Portrait);
    // Allowed (the stack asks its top): the device turned right puts the
    // interface's top at the screen's right, the status bar along it.
    top->allowed = 0xFF;
    // The device still lies in landscape from the refused turn. It is set upright first so that
    // the next call is a real change, and the entries of that step are dropped.
    D::rotate(pf::DeviceOrientation::Portrait);
    take();
    D::rotate(pf::DeviceOrientation::LandscapeRight);
    // The order is device, "will" notifications with the new values, the controller's hooks, then
    // "did" notifications with the old ones, all at 0.00. Only the controller's last message waits
    // for the animation.
    EXPECT_EQ(take(), "DeviceOrientationDidCh;ApplicationWillChangeS 4;ApplicationWillChangeS 300 0 20 480;"
                      "top will rotate 4 0.3 0.00;top will animate 4 0.00;"
                      "ApplicationDidChangeSt 1;ApplicationDidChangeSt 0 0 320 20;");
    D::advance(0.3);
    EXPECT_EQ(take(), "top did rotate from 1 0.30;");
    // The names cross over: the device's landscape right is the interface's landscape left, number
    // 4.
    EXPECT_EQ(top->interfaceOrientation(), pf::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(nav->interfaceOrientation(), pf::InterfaceOrientation::LandscapeLeft);
    // The root view: 480 x 300, turned a quarter clockwise, beside the bar.
    const pg::Rect b = nav->view().bounds();
    // Bounds are in the view's own turned coordinates: 480 along the long side and 320 - 20 = 300
    // across it.
    EXPECT_EQ(b.w, 480);
    EXPECT_EQ(b.h, 300);
    const pg::Rect f = nav->view().frame();
    // The frame is in the window's upright coordinates, so width and height change places. It
    // covers x from 0 to 300, and the status bar has the remaining 20.
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.w, 300);
    EXPECT_EQ(f.h, 480);
    // The bar is laid out in the turned bounds and so spans the long side.
    EXPECT_EQ(nav->navigationBar().frame().w, 480);
    // Back the other way, then upside down.
    D::rotate(pf::DeviceOrientation::Portrait);
    D::advance(0.3);
    // The same sequence with the values swapped. It starts at 0.30, where the last turn ended, and
    // finishes at 0.60.
    EXPECT_EQ(take(), "DeviceOrientationDidCh;ApplicationWillChangeS 1;ApplicationWillChangeS 0 0 320 20;"
                      "top will rotate 1 0.3 0.30;top will animate 1 0.30;"
                      "ApplicationDidChangeSt 4;ApplicationDidChangeSt 300 0 20 480;top did rotate from 4 0.60;");
    EXPECT_EQ(nav->view().frame().y, 20);
    EXPECT_EQ(nav->view().frame().h, 460);
    // A presented controller on top decides for it.
    auto modal = pf::make<Turning>("modal");
    ASSERT_TRUE(top->presentModalViewController(modal, false));
    take();
    D::rotate(pf::DeviceOrientation::PortraitUpsideDown);
    EXPECT_EQ(take(), "DeviceOrientationDidCh;");
    for (const auto& t : tokens)
        pf::NotificationCenter::defaultCenter().removeObserver(t);
}

// The device turned while the controller on top refused: whoever comes on
// top next and allows the device's orientation turns to it when its
// transition ends (a window's root at once, a push after its slide, a
// presentation or a dismissal after its cover).
TEST_F(ControllerTest, ControllersShownAfterTheDeviceTurnedFollowIt)
{
    using T = pf::Ref<Turning>;
    struct Case
    {
        const char* name;
        // 0 stands for a change that is complete when the call returns; the checks just before and
        // after the end are then skipped.
        double seconds; // when the transition ends
        // What is shown when the device turns, then what comes on top.
        std::function<void(const T& upright, const T& free, pf::Ref<pf::NavigationController>& nav)> before, show;
    };
    const Case cases[] = {
        {"root", 0, [&](auto& upright, auto&, auto&) { pf::ViewController::setRootViewController(*window, upright); },
         [&](auto&, auto& free, auto&) { pf::ViewController::setRootViewController(*window, free); }},
        {"push", 0.35,
         [&](auto& upright, auto&, auto& nav) {
             // The parameter refers to the loop's own variable, so the stack made here is the one
             // the second function pushes on.
             nav = pf::make<pf::NavigationController>(upright);
             pf::ViewController::setRootViewController(*window, nav);
         },
         [&](auto&, auto& free, auto& nav) { nav->pushViewController(free, true); }},
        {"present", 0.4, [&](auto& upright, auto&, auto&) { pf::ViewController::setRootViewController(*window, upright); },
         [&](auto& upright, auto& free, auto&) { upright->presentModalViewController(free, true); }},
        {"dismiss", 0.4,
         [&](auto& upright, auto& free, auto&) {
             pf::ViewController::setRootViewController(*window, free);
             // Here the upright controller lies over the free one, so it is the dismissal that
             // brings the controller willing to turn to the top.
             free->presentModalViewController(upright, false);
         },
         [&](auto& upright, auto&, auto&) { upright->dismissModalViewController(true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Takes the last case's controllers out of the window and sets the application back, so
        // that each case starts with an upright interface.
        pf::ViewController::setRootViewController(*window, nullptr);
        pf::Application::shared().reset();
        auto upright = pf::make<Turning>("upright");
        auto free = pf::make<Turning>("free");
        free->allowed = 0xFF;
        pf::Ref<pf::NavigationController> nav;
        // Nothing on top allows it yet: the interface stays upright.
        c.before(upright, free, nav);
        D::rotate(pf::DeviceOrientation::LandscapeRight);
        // Without this the later check would prove nothing, as the interface might have turned
        // before the free controller was shown.
        ASSERT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::Portrait);
        c.show(upright, free, nav);
        if (c.seconds > 0)
        {
            // Brackets the end of the transition by 0.01 s on each side: the push is still upright
            // at 0.34 s and turned at 0.36 s.
            D::advance(c.seconds - 0.01);
            EXPECT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::Portrait);
            D::advance(0.02);
        }
        // Drops the transition's entries. The message that the rotation is done comes 0.3 s after
        // the turn starts, so it is not among them yet.
        take();
        EXPECT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::LandscapeLeft);
        EXPECT_EQ(free->interfaceOrientation(), pf::InterfaceOrientation::LandscapeLeft);
        D::advance(0.3);
        // Coming "from 1" shows a real rotation out of portrait, not a view that was merely laid
        // out in landscape from the start.
        EXPECT_NE(take().find("free did rotate from 1 "), std::string::npos);
        // The view on top lies along the turned screen.
        ASSERT_FALSE(window->subviews().empty());
        // The last subview is the frontmost, which is the free controller's view or, after a push,
        // the view of the stack that holds it.
        const pf::View& shown = *window->subviews().back();
        EXPECT_EQ(shown.bounds().w, 480);
        EXPECT_EQ(shown.frame().w, 300);
    }
}

// A turned controller dismissed while the device stays turned, over one
// that takes only the upright: the interface turns upright with it (the
// status bar back along the top, the uncovered view upright under it),
// animated and with the rotation messages; over one that takes the turn,
// the interface stays turned.
TEST_F(ControllerTest, DismissedTurnedControllerLeavesAnUprightOneUpright)
{
    for (const bool uncoveredTurns : {false, true})
    {
        SCOPED_TRACE(uncoveredTurns ? "uncovered takes the turn" : "uncovered upright only");
        pf::ViewController::setRootViewController(*window, nullptr);
        pf::Application::shared().reset();
        auto under = pf::make<Turning>("under");
        if (uncoveredTurns)
            under->allowed = 0xFF;
        auto free = pf::make<Turning>("free");
        free->allowed = 0xFF;
        pf::ViewController::setRootViewController(*window, under);
        // The free controller is on top when the device turns, so it alone decides, and the
        // interface turns even over one that allows only portrait.
        ASSERT_TRUE(under->presentModalViewController(free, false));
        D::rotate(pf::DeviceOrientation::LandscapeRight);
        D::advance(0.3);
        ASSERT_EQ(pf::Application::shared().statusBarOrientation(), pf::InterfaceOrientation::LandscapeLeft);
        // Drops the messages of the first turn, so that what is searched below belongs to the
        // dismissal.
        take();
        ASSERT_TRUE(under->dismissModalViewController(true));
        D::advance(0.4);
        // 0.4 s for the dismissal and 0.3 s for a rotation, enough for both even when one follows
        // the other.
        D::advance(0.3);
        const std::string told = take();
        const pf::InterfaceOrientation want =
            uncoveredTurns ? pf::InterfaceOrientation::LandscapeLeft : pf::InterfaceOrientation::Portrait;
        EXPECT_EQ(pf::Application::shared().statusBarOrientation(), want);
        EXPECT_EQ(under->interfaceOrientation(), want);
        const pg::Rect f = under->view().frame();
        if (uncoveredTurns)
        {
            EXPECT_EQ(under->view().bounds().w, 480);
            // The interface is landscape before and after, so there is nothing to turn and no
            // rotation message may come.
            EXPECT_EQ(told.find("under did rotate"), std::string::npos) << told;
        }
        else
        {
            EXPECT_EQ(f.x, 0);
            // Back under the upright status bar: 20 down, and 480 - 20 = 460 high.
            EXPECT_EQ(f.y, 20);
            EXPECT_EQ(f.w, 320);
            EXPECT_EQ(f.h, 460);
            // The orientation left is 4, landscape left, though this controller does not allow it:
            // the interface had turned while it was covered.
            EXPECT_NE(told.find("under did rotate from 4 "), std::string::npos) << told;
        }
    }
}

} // namespace controller_test
