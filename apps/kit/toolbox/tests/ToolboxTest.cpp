// The toolbox in its toolbar: the switches there and back with their clock
// times and delegate steps (a show while showing, a hide while hiding or
// during the switch in), the remembered page, tab widths, page changes and
// their fade, full-size items opened and closed with and without animation,
// and the application's touches ignored only while a full-size item moves.
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "platform/controls/PfBars.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace toolbox_test {

// One list shared by the pages and the host, so that the order of messages between them can be
// checked too. SetUp empties it, and tests clear it between steps to look at one step alone.
std::vector<std::string> journal;

// Stands in for both a tab's page and a full-size item, depending on the last constructor
// argument. It logs its messages under its title, so the journal tells which page was addressed.
class Page : public pf::View, public ToolboxItemProtocol
{
public:
    Page(std::u16string t, double h, bool full = false) : m_title(std::move(t)), m_height(h), m_full(full) {}
    void setDelegate(ToolboxProtocol* toolbox) override { delegate = toolbox; }
    std::u16string title() override { return m_title; }
    double contentHeightForOrientation(bool) override { return m_height; }
    // Only the three logged messages are claimed, so whoever asks first can skip the other
    // optional ones. The names must match exactly.
    bool responds(const char* s) const override
    {
        return std::strcmp(s, "documentSelectionChanged") == 0 || std::strcmp(s, "fullSizeItemHidden") == 0 ||
               std::strcmp(s, "fullSizeItemWillHide") == 0;
    }
    bool fullSize() override { return m_full; }
    void documentSelectionChanged() override { journal.push_back(name() + " refresh"); }
    void fullSizeItemWillHide() override { journal.push_back(name() + " will hide"); }
    void fullSizeItemHidden() override { journal.push_back(name() + " item hidden"); }
    std::string name() const { return std::string(m_title.begin(), m_title.end()); }
    // Kept public so a test can see that the toolbox sets it when an item opens and clears it when
    // the item is gone.
    ToolboxProtocol* delegate = nullptr;

private:
    std::u16string m_title;
    double m_height;
    bool m_full;
};

// Plays both delegates at once, the toolbar's and the toolbox's, and writes each step down. Since
// it claims to implement everything, no optional step is left out of the journal.
class Host : public ToolbarDelegate, public ToolboxDelegateProtocol
{
public:
    pf::View* view() override { return hostView.get(); }
    bool responds(const char*) const override { return true; }
    void switchToToolboxPhase1WillStart(const pg::Rect& f) override { say("box1 start y " + num(f.y)); }
    void switchToToolboxPhase1Finished() override { say("box1 done"); }
    void switchToToolboxPhase2Animation() override { say("box2 anim"); }
    void switchToToolboxPhase2Finished() override { say("box2 done"); }
    void switchToToolbarPhase1WillStart(const pg::Rect& f) override { say("bar1 start y " + num(f.y)); }
    void switchToToolbarPhase1Finished() override { say("bar1 done"); }
    void switchToToolbarPhase2Animation() override { say("bar2 anim"); }
    void switchToToolbarPhase2Finished() override { say("bar2 done"); }
    void toolboxShowFullSizeItem(pf::View&) override { say("show item"); }
    void toolboxHideFullSizeItem() override { say("hide item"); }
    void toolboxShowFullSizeItemWillStart(const pg::Rect& f) override { say("show start y " + num(f.y)); }
    void toolboxShowFullSizeItemDidFinish() override { say("show done"); }
    void toolboxHideFullSizeItemWillStart() override { say("hide start"); }
    void toolboxHideFullSizeItemDidFinish() override { say("hide done"); }
    void toolboxControlWillChange(const pg::Rect& f) override { say("change y " + num(f.y) + " h " + num(f.h)); }
    void toolboxControlDidChange() override { say("changed"); }
    // The %g format writes whole coordinates without decimals, which keeps expected entries short,
    // such as y 480.
    static std::string num(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    void say(const std::string& s) { journal.push_back(s); }
    pf::Ref<pf::View> hostView;
};

// Places a toolbar of 44 at the bottom of a 320 x 480 host view, 436 + 44 = 480, under virtual
// time. Tests step the clock by hand and can stop in the middle of an animation.
class ToolboxTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        journal.clear();
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        host.hostView = pf::View::create(pg::Rect{0, 0, 320, 480});
        window->addSubview(host.hostView);
        toolbar = Toolbar::create(pg::Rect{0, 436, 320, 44}, CommandList::create());
        toolbar->setDelegate(&host);
        host.hostView->addSubview(toolbar);
        pf::Driver::runUntilIdle();
    }
    void TearDown() override
    {
        // The toolbar is reset while the host, its delegate, is still whole, and only then
        // released. A test may have called Reset already, so a second call has to be harmless.
        toolbar->Reset();
        toolbar.reset();
        pf::Application::shared().reset();
        host.hostView.reset();
        window.reset();
        // What is still queued runs under the virtual clock, which is uninstalled only afterwards.
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Makes new pages for each call, one per height. There are three titles, so at most three
    // heights may be passed. The default heights differ, which makes a change of page visible in
    // the toolbar's frame.
    std::vector<pf::Ref<pf::View>> pages(std::vector<double> heights = {100, 150})
    {
        std::vector<pf::Ref<pf::View>> out;
        const char16_t* names[] = {u"Font", u"Paragraph", u"Shape"};
        for (size_t i = 0; i < heights.size(); ++i)
            out.push_back(pf::make<Page>(names[i], heights[i]));
        return out;
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    Host host;
    pf::Ref<Toolbar> toolbar;
};

TEST_F(ToolboxTest, SwitchesThereAndBack)
{
    // The states as this test walks through them: 2 the toolbar slides out, 3 the toolbox slides
    // in, 4 it is shown, 5 it slides out, 0 the toolbar slides in, 1 the toolbar is shown. A
    // full-size item adds 6 coming in, 7 open and 8 leaving.
    toolbar->showToolboxWithItems(pages(), &host);
    EXPECT_EQ(toolbar->toolbarState(), 2);
    EXPECT_TRUE(toolbar->toolboxIsShowing());
    toolbar->showToolboxWithItems(pages(), &host);
    EXPECT_EQ(toolbar->toolbarState(), 2) << "a show while showing does nothing";
    // Half of the 0.2 s slide out; the state may change only when the other half is over.
    clock.advance(0.1);
    EXPECT_EQ(toolbar->toolbarState(), 2);
    clock.advance(0.1);
    // The toolbox page of 100 needs 100 + 30 + 14 + 26 = 170, its bottom
    // where the toolbar's was (off screen at 480 + 44 first).
    EXPECT_EQ(toolbar->toolbarState(), 3);
    ASSERT_TRUE(toolbar->toolboxView());
    EXPECT_EQ(toolbar->frame().h, 170);
    EXPECT_EQ(toolbar->toolboxHeight(), 170);
    EXPECT_EQ(toolbar->toolbarHeight(), 44);
    // The second phase takes 0.3 s, so a complete showing needs 0.5 s, the step the other tests
    // use.
    clock.advance(0.3);
    EXPECT_EQ(toolbar->toolbarState(), 4);
    EXPECT_EQ(toolbar->frame().y, 480 - 170);
    EXPECT_TRUE(toolbar->isToolboxMode());
    // The full rectangle is empty as long as no full-size item is open.
    EXPECT_EQ(toolbar->getFullRect().w, 0);
    // The frame announced keeps the bottom of the toolbar that has slid out, 480 + 44 = 524, so
    // its top is 524 - 170 = 354. The page is refreshed before the second animation starts, so it
    // comes into view with current values.
    EXPECT_EQ(journal, (std::vector<std::string>{"box1 start y 480", "box1 done", "change y 354 h 170", "Font refresh",
                                                 "box2 anim", "box2 done"}));
    journal.clear();

    toolbar->hideToolbox();
    EXPECT_EQ(toolbar->toolbarState(), 5);
    EXPECT_TRUE(toolbar->toolboxIsHiding());
    toolbar->hideToolbox();
    EXPECT_EQ(toolbar->toolbarState(), 5) << "a hide while hiding does nothing";
    clock.advance(0.3);
    EXPECT_EQ(toolbar->toolbarState(), 0);
    // The toolbox view goes at the end of the first phase, so a pointer or reference to it must
    // not be used after this.
    EXPECT_FALSE(toolbar->toolboxView());
    EXPECT_EQ(toolbar->frame().h, 44);
    clock.advance(0.2);
    EXPECT_EQ(toolbar->toolbarState(), 1);
    const pg::Rect f = toolbar->frame();
    EXPECT_EQ(f.y, 436);
    EXPECT_EQ(toolbar->toolboxHeight(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"bar1 start y 480", "bar1 done", "bar2 anim", "bar2 done"}));

    // Without animation the way back ends at once.
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(0.5);
    toolbar->hideToolbox(false);
    // No clock step lies between the call and this check: the whole way back, with its state and
    // frame, has to be finished when the call returns.
    EXPECT_EQ(toolbar->toolbarState(), 1);
    EXPECT_EQ(toolbar->frame().y, 436);

    // A hide while the toolbar slides out: it comes back to where it was
    // (not to where the slide out was taking it), no toolbox is made.
    toolbar->showToolboxWithItems(pages(), &host);
    // Halfway through the slide out, in state 2. A hide is accepted here, unlike in states 5 and 8
    // where it is ignored.
    clock.advance(0.1);
    toolbar->hideToolbox();
    clock.advance(1);
    EXPECT_EQ(toolbar->toolbarState(), 1);
    EXPECT_FALSE(toolbar->toolboxView());
    EXPECT_EQ(toolbar->frame().y, 436);
    EXPECT_EQ(toolbar->frame().h, 44);

    // The toolbox delegate forgotten while the toolbar slides out (its owner
    // going away): the toolbox made at the end of the slide has none, and
    // one shown forgets it too.
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(0.1);
    // At this moment the toolbox does not exist yet, and the toolbar holds the delegate for it.
    // Forgetting has to clear that held pointer, or the new toolbox would be given a delegate that
    // may be gone.
    toolbar->resetToolboxDelegate();
    clock.advance(1);
    ASSERT_TRUE(toolbar->toolboxView());
    EXPECT_EQ(toolbar->toolboxView()->toolboxDelegate(), nullptr);
    toolbar->hideToolbox(false);
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(1);
    ASSERT_TRUE(toolbar->toolboxView());
    // Forgetting lasts for that one showing; the next call hands the delegate over again.
    EXPECT_EQ(toolbar->toolboxView()->toolboxDelegate(), &host);
    toolbar->resetToolboxDelegate();
    EXPECT_EQ(toolbar->toolboxView()->toolboxDelegate(), nullptr);
    toolbar->hideToolbox(false);
}

TEST_F(ToolboxTest, RememberedPageAndPageChanges)
{
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(0.5);
    ToolboxMainView& box = *toolbar->toolboxView();
    pf::View* first = box.currentContentView();
    journal.clear();
    box.setSelectedIndex(1);
    // The new page fades in from 0.5 over 0.3 s, the toolbar taking its
    // height (150 + 70) at once; the old page goes at the end.
    EXPECT_EQ(toolbar->frame().h, 220);
    EXPECT_EQ(toolbar->frame().y, 480 - 220);
    // The index is remembered at the moment of the change, not at the end of the fade or when the
    // toolbox hides.
    EXPECT_EQ(toolbar->prevToolboxIndex(), 1);
    pf::View* second = box.currentContentView();
    // The presentation value is the one on screen in mid-animation, so it shows the fade's
    // starting point.
    EXPECT_NEAR(second->layer().presentationValue("opacity").number(), 0.5, 1e-9);
    clock.advance(0.15);
    const double mid = second->layer().presentationValue("opacity").number();
    // A linear fade from 0.5 to 1 would stand at exactly 0.75 after half its time.
    EXPECT_GT(mid, 0.75) << "ease-out: past the middle at half time";
    EXPECT_EQ(first->superview(), &box);
    clock.advance(0.15);
    EXPECT_EQ(first->superview(), nullptr);
    // The new frame, 480 - 220 = 260, is announced and the page refreshed at the start, while the
    // closing message belongs to the end of the fade.
    EXPECT_EQ(journal, (std::vector<std::string>{"change y 260 h 220", "Paragraph refresh", "changed"}));

    // The next showing opens the remembered page; with fewer pages, page 0.
    toolbar->hideToolbox(false);
    toolbar->showToolboxWithItems(pages({80, 90, 100}), &host);
    clock.advance(0.5);
    // Page 1 exists among the three new pages, so it opens although they are not the pages shown
    // before.
    EXPECT_EQ(toolbar->toolboxView()->selectedIndex(), 1);
    toolbar->hideToolbox(false);
    toolbar->showToolboxWithItems(pages({80}), &host);
    clock.advance(0.5);
    // The remembered 1 is out of range for a single page, so the index falls back to 0.
    EXPECT_EQ(toolbar->toolboxView()->selectedIndex(), 0);
}

TEST_F(ToolboxTest, TabWidthsFollowTheTitles)
{
    auto box = ToolboxMainView::create(pages({100, 100, 100}));
    box->segmentedControl()->setFrame(pg::Rect{0, 0, 300, 30});
    box->adjustTitles();
    const pf::Font font = pf::Font::systemFontOfSize(14);
    const double w[] = {pf::TextDrawing::width(u"Font", font), pf::TextDrawing::width(u"Paragraph", font),
                        pf::TextDrawing::width(u"Shape", font)};
    const double least = std::min(w[0], std::min(w[1], w[2]));
    // The narrowest title gets one unit and the others their multiple of it. With title widths 30,
    // 60 and 40 the ratios are 1, 2 and 1.33, the unit is 300 / 4.33 = 69.2, and the tabs become
    // 69, 138 and 93.
    const double unit = 300 / (w[0] / least + w[1] / least + w[2] / least);
    const double a = std::trunc(w[0] / least * unit), b = std::trunc(w[1] / least * unit);
    EXPECT_EQ(box->segmentedControl()->widthForSegmentAtIndex(0), a);
    EXPECT_EQ(box->segmentedControl()->widthForSegmentAtIndex(1), b);
    // The first two widths are cut to whole numbers and the last tab takes what is left, so the
    // three add up to exactly 300.
    EXPECT_EQ(box->segmentedControl()->widthForSegmentAtIndex(2), 300 - a - b);
    // One past the first border must hit the second tab, which shows that touches follow the
    // adjusted widths and not equal thirds.
    EXPECT_EQ(box->segmentedControl()->segmentAtPoint(pg::Point{a + 1, 10}), 1);
}

TEST_F(ToolboxTest, FullSizeItems)
{
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(0.5);
    ToolboxMainView& box = *toolbar->toolboxView();
    auto item = pf::make<Page>(u"Colours", 250, true);
    journal.clear();
    ASSERT_TRUE(box.displayFullSizeItem(item));
    EXPECT_EQ(toolbar->toolbarState(), 6);
    EXPECT_TRUE(pf::Application::shared().isIgnoringInteractionEvents());
    // The refused item leaves the open one in place, as the next check confirms.
    EXPECT_FALSE(box.displayFullSizeItem(pf::make<Page>(u"Other", 10, true))) << "one at a time";
    EXPECT_EQ(box.fullSizeItem(), item);
    EXPECT_EQ(item->delegate, &box);
    // Laid out nothing while open.
    const pg::Rect pageFrame = box.currentContentView()->frame();
    // A new size arrives while the item covers the page. The page keeps its old frame for now, and
    // the size is taken up after closing, further down.
    toolbar->setFrame(pg::Rect{0, 100, 400, 300});
    box.setFrame(toolbar->bounds());
    box.layoutIfNeeded();
    EXPECT_EQ(box.currentContentView()->frame().h, pageFrame.h);
    clock.advance(0.25);
    EXPECT_EQ(toolbar->toolbarState(), 7);
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
    EXPECT_TRUE(toolbar->isFullSizeItemDisplayed());
    // While open, the full rectangle has the item's own height of 250, not the toolbar's.
    EXPECT_EQ(toolbar->getFullRect().h, 250);
    // The item shares the bottom of the toolbar, which was 170 high when it opened, so its top is
    // at 170 - 250 = -80.
    EXPECT_EQ(journal, (std::vector<std::string>{"show start y -80", "show item", "Colours refresh", "show done"}));
    journal.clear();

    toolbar->exitFullSizeMode(true);
    EXPECT_EQ(toolbar->toolbarState(), 8);
    toolbar->hideToolbox();
    EXPECT_EQ(toolbar->toolbarState(), 8) << "hide ignored while leaving full size";
    clock.advance(0.25);
    EXPECT_EQ(toolbar->toolbarState(), 4);
    EXPECT_FALSE(box.fullSizeMode());
    EXPECT_EQ(item->superview(), nullptr);
    // The test still holds the item, so its pointer to the toolbox has to be cleared, or it would
    // outlive the toolbox.
    EXPECT_EQ(item->delegate, nullptr);
    // Two different pages are told: the item before it leaves, and the page underneath once the
    // item is hidden.
    EXPECT_EQ(journal, (std::vector<std::string>{"hide start", "Colours will hide", "hide item", "Font item hidden",
                                                 "hide done"}));
    // The size taken while the item was open is laid out once it is gone:
    // the page and the tabs span the new width.
    box.layoutIfNeeded();
    // The page keeps 14 free on each side and the tabs 7, so a width of 400 gives 372 and 386.
    EXPECT_EQ(box.currentContentView()->frame().w, 400 - 28);
    EXPECT_GT(box.currentContentView()->frame().h, pageFrame.h);
    EXPECT_EQ(box.segmentedControl()->frame().w, 400 - 2 * 7);

    // Closed without animation: gone at once.
    ASSERT_TRUE(box.displayFullSizeItem(item));
    clock.advance(0.25);
    journal.clear();
    // Called on the toolbox itself this time, where the earlier exit went through the toolbar;
    // both lead back to state 4.
    box.exitFullSizeMode(false);
    EXPECT_FALSE(box.fullSizeMode());
    EXPECT_EQ(toolbar->toolbarState(), 4);
    EXPECT_EQ(journal.back(), "hide done");

    // Hidden while an item is open: the item closes first.
    ASSERT_TRUE(box.displayFullSizeItem(item));
    clock.advance(0.25);
    // One call has to close the item and switch back to the toolbar, from state 7 straight to 1.
    // The box reference is no longer valid after it.
    toolbar->hideToolbox(false);
    EXPECT_EQ(toolbar->toolbarState(), 1);
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
}

TEST_F(ToolboxTest, HiddenWhileAFullSizeItemMoves)
{
    // Hidden while the item is still coming in: the item leaves, the switch
    // back ends in state 1 without a toolbox, touches taken again.
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(0.5);
    ASSERT_TRUE(toolbar->toolboxView()->displayFullSizeItem(pf::make<Page>(u"Colours", 250, true)));
    // The item needs 0.25 s to come in, so the hide arrives while it is still moving and touches
    // are being ignored.
    clock.advance(0.1);
    toolbar->hideToolbox();
    EXPECT_EQ(toolbar->toolbarState(), 5);
    clock.advance(0.25);
    // 0.35 s have passed since the item was opened, so its own animation time is over, while the
    // toolbox's 0.3 s slide has 0.05 s to go. An item's end that set the state without looking
    // would put 4 or 7 here.
    EXPECT_EQ(toolbar->toolbarState(), 5) << "the item's end leaves the switch alone";
    clock.advance(1);
    EXPECT_EQ(toolbar->toolbarState(), 1);
    EXPECT_FALSE(toolbar->toolboxView());
    EXPECT_EQ(toolbar->frame().y, 436);
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
}

TEST_F(ToolboxTest, IgnoringTouchesIsBalanced)
{
    toolbar->showToolboxWithItems(pages(), &host);
    clock.advance(0.5);
    ASSERT_TRUE(toolbar->toolboxView()->displayFullSizeItem(pf::make<Page>(u"Colours", 250, true)));
    EXPECT_TRUE(pf::Application::shared().isIgnoringInteractionEvents());
    // The toolbar goes before the item's animation ends.
    toolbar->Reset();
    // The toolbar has to give touches back itself, since the animation that would have done so is
    // cut short.
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
    clock.advance(0.25);
    // Past the moment when the animation would have ended: its end must not change the ignoring
    // again, so that one start is matched by one stop.
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
}

} // namespace toolbox_test
