// Segmented controls, toolbars and navigation bars through pf::Driver.
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bars_test {

// Serves both as the navigation bar's delegate and as the target of control and item actions. What
// it is told is appended to one string, so a single comparison checks the calls and their order.
class Recorder : public pf::Object, public pf::NavigationBarDelegate
{
public:
    std::string log;
    // While set, a pop is still asked about and logged, but the answer is no.
    bool refusePop = false;
    bool navigationBarShouldPushItem(pf::NavigationBar&, pf::NavigationItem& i) override
    {
        log += "should push " + name(i) + ";";
        return true;
    }
    void navigationBarDidPushItem(pf::NavigationBar&, pf::NavigationItem& i) override { log += "did push " + name(i) + ";"; }
    bool navigationBarShouldPopItem(pf::NavigationBar&, pf::NavigationItem& i) override
    {
        log += "should pop " + name(i) + ";";
        return !refusePop;
    }
    void navigationBarDidPopItem(pf::NavigationBar&, pf::NavigationItem& i) override { log += "did pop " + name(i) + ";"; }
    // Copies each UTF-16 unit into a char, which keeps the text intact only for ASCII titles such
    // as those used here.
    static std::string name(pf::NavigationItem& i) { return std::string(i.title().begin(), i.title().end()); }
};

// Gives each test a 320 x 480 screen at scale 1, a key window and a clock that moves only when
// told. The application and keyboard are shared objects, so they are reset both before and after a
// test to keep state from leaking into the next.
class BarsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Fontconfig reads its configuration from this variable, so it is set before any text is
        // measured; label and button widths depend on the fonts found.
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        recorder = pf::make<Recorder>();
    }
    void TearDown() override
    {
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        // Work still queued runs while the virtual clock is in place. The clock is a member of the
        // fixture and dies with it, so it is uninstalled last.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Taps the centre of the view in the outermost coordinates: one at 10, 436 measuring 40 x 44
    // is tapped at 30, 458.
    static void tapView(pf::View& v)
    {
        const pg::Rect f = v.convertRectToView(v.bounds(), nullptr);
        pf::Driver::tap({f.x + f.w / 2, f.y + f.h / 2});
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Recorder> recorder;
};

TEST_F(BarsTest, SegmentsSelectAndMomentary)
{
    auto s = pf::make<pf::SegmentedControl>(std::vector<std::u16string>{u"A", u"B", u"C"});
    // Three segments share 300 points from x = 10, so they span 10 to 110, 110 to 210 and 210 to
    // 310. The taps at 40, 160 and 280 hit segments 0, 1 and 2.
    s->setFrame(pg::Rect{10, 10, 300, 44});
    s->setSegmentedControlStyle(pf::SegmentedControl::Style::Bar);
    // The Bar style brings its own height of 30 in place of the 44 set before.
    EXPECT_EQ(30, s->frame().h);
    window->addSubview(s);
    // Logs the index as it stands while the action runs, which is what the momentary part below
    // relies on.
    s->addTarget(recorder, "changed", [](pf::Object& t, pf::Control& c, pf::Event*) {
        static_cast<Recorder&>(t).log += std::to_string(static_cast<pf::SegmentedControl&>(c).selectedSegmentIndex()) + ";";
    }, pf::ControlEventValueChanged);
    s->setEnabledForSegmentAtIndex(false, 2);
    pf::Driver::tap({160, 20});
    clock.advance(1);
    pf::Driver::tap({160, 20}); // already selected: nothing
    clock.advance(1);
    pf::Driver::tap({280, 20}); // disabled segment
    clock.advance(1);
    pf::Driver::tap({40, 20});
    // The first tap gives "1;", the repeated one and the one on the disabled segment add nothing,
    // and the last gives "0;".
    EXPECT_EQ("1;0;", recorder->log);
    EXPECT_EQ(0, s->selectedSegmentIndex());
    // Momentary: selected while the action runs, none after.
    s->setMomentary(true);
    clock.advance(1);
    pf::Driver::tap({160, 20});
    clock.advance(1);
    pf::Driver::tap({160, 20});
    // Since no selection stays behind, the second tap on the same segment counts as a change again
    // and adds another "1;".
    EXPECT_EQ("1;0;1;1;", recorder->log);
    EXPECT_EQ(pf::SegmentedControl::kNoSegment, s->selectedSegmentIndex());
    // Inserting at 0 moves the others up by one and makes four of three.
    s->insertSegmentWithTitle(u"Z", 0);
    EXPECT_EQ(u"Z", s->titleForSegmentAtIndex(0));
    EXPECT_EQ(4, s->numberOfSegments());
}

TEST_F(BarsTest, ToolbarSharesRoomBetweenFlexibleSpaces)
{
    auto bar = pf::View::create<pf::Toolbar>(pg::Rect{0, 436, 320, 44});
    window->addSubview(bar);
    std::string sent;
    auto item = [&](const char16_t* title) {
        return pf::make<pf::BarButtonItem>(title, pf::BarButtonItem::Style::Bordered, recorder,
                                           [&sent](pf::Object&, pf::BarButtonItem& i) {
                                               sent += std::string(i.title().begin(), i.title().end()) + ";";
                                           });
    };
    auto flex = [] {
        // A flexible space is only room, so it gets neither target nor action.
        return pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::FlexibleSpace, nullptr, nullptr);
    };
    auto a = item(u"Left");
    auto b = item(u"Middle");
    auto c = item(u"Right");
    bar->setItems({a, flex(), b, flex(), c});
    // Lets the pending layout happen before the frames are read.
    pf::Driver::runUntilIdle();
    const pg::Rect fa = bar->viewForItem(a.get())->frame();
    const pg::Rect fb = bar->viewForItem(b.get())->frame();
    const pg::Rect fc = bar->viewForItem(c.get())->frame();
    // The outer items keep 6 points from the bar's edges: 6 on the left, 320 - 6 = 314 on the
    // right.
    EXPECT_EQ(6, fa.x);
    EXPECT_EQ(314, fc.x + fc.w);
    // The middle is taken between the inner edges of the outer items, not at the bar's centre of
    // 160, because "Left" and "Right" may differ in width. With edges at 50 and 260, the middle
    // item belongs around 155.
    EXPECT_NEAR((fa.x + fa.w + fc.x) / 2, fb.x + fb.w / 2, 4); // the middle one about centred
    // Tapped in the opposite order to the layout, so the log shows that each button sends its own
    // item.
    tapView(*bar->viewForItem(c.get()));
    tapView(*bar->viewForItem(a.get()));
    EXPECT_EQ("Right;Left;", sent);
}

// An item enabled or disabled while its bar shows it: the shown button
// follows at once, in a toolbar and in a navigation bar alike, and a
// disabled one sends nothing.
TEST_F(BarsTest, ShownItemsFollowTheirEnabledState)
{
    auto toolbar = pf::View::create<pf::Toolbar>(pg::Rect{0, 436, 320, 44});
    auto navBar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 20, 320, 44});
    window->addSubview(toolbar);
    window->addSubview(navBar);
    std::string sent;
    auto item = [&](const char16_t* title) {
        return pf::make<pf::BarButtonItem>(title, pf::BarButtonItem::Style::Bordered, recorder,
                                           [&sent](pf::Object&, pf::BarButtonItem& i) {
                                               sent += std::string(i.title().begin(), i.title().end()) + ";";
                                           });
    };
    auto tool = item(u"Tool");
    auto save = item(u"Save");
    toolbar->setItems({tool});
    auto top = pf::make<pf::NavigationItem>(u"Editor");
    top->setRightBarButtonItem(save);
    // Checks that a state set before the push is carried over when the bar makes its button.
    save->setEnabled(false); // before the bar shows it
    navBar->pushNavigationItem(top);
    pf::Driver::runUntilIdle();
    struct Step
    {
        bool toolEnabled, saveEnabled;
        // Each row gives the two states and what a tap on both buttons then sends, the tool first.
        // The rows cover all four combinations, and from one row to the next at least one item
        // switches.
        const char* sent;
    } steps[] = {{true, false, "Tool;"}, {false, true, "Save;"}, {true, true, "Tool;Save;"}, {false, false, ""}};
    for (const Step& s : steps)
    {
        tool->setEnabled(s.toolEnabled);
        save->setEnabled(s.saveEnabled);
        pf::Driver::runUntilIdle();
        // Looked up afresh in each step, so the test does not depend on whether a bar updates its
        // button or replaces it. The cast yields null if the view is no control, which the
        // assertion below catches.
        auto* toolButton = dynamic_cast<pf::Control*>(toolbar->viewForItem(tool.get()));
        auto* saveButton = dynamic_cast<pf::Control*>(navBar->rightView());
        ASSERT_TRUE(toolButton && saveButton);
        EXPECT_EQ(s.toolEnabled, toolButton->isEnabled());
        EXPECT_EQ(s.saveEnabled, saveButton->isEnabled());
        // Emptied so that the comparison sees this step's taps alone.
        sent.clear();
        tapView(*toolButton);
        clock.advance(1);
        tapView(*saveButton);
        clock.advance(1);
        EXPECT_EQ(s.sent, sent);
    }
}

TEST_F(BarsTest, NavigationBarPushPopAndBack)
{
    auto bar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 20, 320, 44});
    window->addSubview(bar);
    bar->setDelegate(recorder);
    auto root = pf::make<pf::NavigationItem>(u"Files");
    auto detail = pf::make<pf::NavigationItem>(u"Report");
    auto more = pf::make<pf::NavigationItem>(u"Page");
    bar->pushNavigationItem(root);
    // With a single item there is nothing to go back to, hence no button.
    EXPECT_EQ(nullptr, bar->backButton());
    bar->pushNavigationItem(detail);
    pf::Driver::runUntilIdle();
    ASSERT_TRUE(bar->backButton());
    // The button names the item it leads to, not the one on show.
    EXPECT_EQ(u"Files", bar->backButton()->currentTitle());
    EXPECT_EQ(u"Report", bar->titleLabel().text());
    // The back item's own title wins; a right item sits at the right edge.
    detail->setBackBarButtonItem(pf::make<pf::BarButtonItem>(u"Up", pf::BarButtonItem::Style::Bordered, nullptr, nullptr));
    more->setRightBarButtonItem(
        pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Edit, nullptr, nullptr));
    bar->pushNavigationItem(more);
    pf::Driver::runUntilIdle();
    EXPECT_EQ(u"Up", bar->backButton()->currentTitle());
    // The same 6 points of margin as in a toolbar: 320 - 6 = 314.
    EXPECT_EQ(314, bar->rightView()->frame().x + bar->rightView()->frame().w);
    // The back button pops; the delegate may refuse.
    recorder->log.clear();
    recorder->refusePop = true;
    tapView(*bar->backButton());
    // The refused pop leaves the stack as it was.
    EXPECT_EQ(more.get(), bar->topItem());
    recorder->refusePop = false;
    clock.advance(1);
    tapView(*bar->backButton());
    EXPECT_EQ(detail.get(), bar->topItem());
    EXPECT_EQ(root.get(), bar->backItem());
    // Two taps ask twice, but only the second goes through, so "did pop" appears once.
    EXPECT_EQ("should pop Page;should pop Page;did pop Page;", recorder->log);
    // Takes off the second item, leaving the root alone for the call after it.
    bar->popNavigationItemAnimated(false);
    EXPECT_EQ(nullptr, bar->popNavigationItemAnimated(false)); // the last item stays
    EXPECT_EQ(root.get(), bar->topItem());
}

// A top item's prompt asks for 30 points more; given them, the bar shows it
// in a line above the title and buttons. Without a prompt the bar holds no
// label for one.
TEST_F(BarsTest, NavigationBarShowsThePromptAboveTheItems)
{
    auto bar = pf::View::create<pf::NavigationBar>(pg::Rect{0, 20, 320, 44});
    window->addSubview(bar);
    auto item = pf::make<pf::NavigationItem>(u"Attachments");
    item->setRightBarButtonItem(pf::make<pf::BarButtonItem>(pf::BarButtonItem::SystemItem::Save, nullptr, nullptr));
    bar->pushNavigationItem(item);
    // The plain height, measured first so that the 74 below can be put down to the prompt: 44 +
    // 30.
    EXPECT_EQ(44, bar->sizeThatFits(pf::Size{320, 0}).h);
    // The label can be reached at any time; having no superview is what shows that the bar does
    // not display it.
    EXPECT_FALSE(bar->promptLabel().superview());
    item->setPrompt(u"Enter e-mails list for attachments");
    // Called after the change so that the bar takes up its top item's new prompt.
    bar->topItemChanged();
    EXPECT_EQ(74, bar->sizeThatFits(pf::Size{320, 0}).h);
    // sizeThatFits() only tells the height wanted; the frame is set here, and the layout that
    // follows places the prompt.
    bar->setFrame(pg::Rect{0, 20, 320, 74});
    pf::Driver::runUntilIdle();
    ASSERT_EQ(bar.get(), bar->promptLabel().superview());
    EXPECT_EQ(u"Enter e-mails list for attachments", bar->promptLabel().text());
    EXPECT_FALSE(bar->promptLabel().isHidden());
    // The prompt must end within the first 30 points, where the title begins. The right button
    // starts 7 points below that line, at 37.
    EXPECT_LE(bar->promptLabel().frame().y + bar->promptLabel().frame().h, 30);
    EXPECT_EQ(30, bar->titleLabel().frame().y);
    EXPECT_EQ(30 + 7, bar->rightView()->frame().y);
    // An empty prompt counts as none: the label leaves the bar and the wanted height falls back to
    // 44, although the frame is still 74 high.
    item->setPrompt(std::u16string());
    bar->topItemChanged();
    EXPECT_FALSE(bar->promptLabel().superview());
    EXPECT_EQ(44, bar->sizeThatFits(pf::Size{320, 0}).h);
}

} // namespace bars_test
