// The toolbar's row, items, touches, group presses and popup bars: layouts
// that fit, fit exactly and overflow; item sizes per style; presses,
// disabled commands and fingers lifted outside; popups opened, replaced,
// closed by a second press, by the cancel view and by their members; nested
// bars and their cascade; popup geometry in each quadrant; rotation fades.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/toolbar/PopupBar.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfWindow.h"

#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace toolbar_test {

// Where fired commands are written down.
class Recorder : public pf::Object
{
public:
    std::vector<uint32_t> fired;
};

class Host : public ToolbarDelegate
{
public:
    pf::View* view() override { return hostView.get(); }
    pf::Ref<pf::View> hostView;
};

enum : uint32_t
{
    kPlain = 1001,
    kGroup = 1002,
    kColumn = 1003,
    kDisabled = 1004,
    kMemberA = 1011,
    kMemberB = 1012,
    kInnerGroup = 1013,
    kInnerA = 1021,
};

class ToolbarTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        host.hostView = pf::View::create(pg::Rect{0, 0, 320, 480});
        window->addSubview(host.hostView);
        list = CommandList::create();
        // 24 x 24 icons, two cells.
        std::vector<uint32_t> px(48 * 24, 0xFF3060C0u);
        auto strip = pf::Image::withBitmap(
            pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(px.data()), 48, 24, 48 * 4), 1);
        list->setNormalImageTable(pf::make<ImageTable>(strip, pf::Size{24, 24}));
        recorder = pf::make<Recorder>();
        for (uint32_t id : {kMemberA, kMemberB, kInnerA})
            add(id, CommandController::kTypePlain);
        add(kInnerGroup, CommandController::kTypeGroup, {kInnerA});
        add(kPlain, CommandController::kTypePlain);
        add(kGroup, CommandController::kTypeGroup, {kMemberA, SEPARATOR_ID, kInnerGroup});
        add(kColumn, CommandController::kTypeGroup, {kMemberA, kMemberB});
        add(kDisabled, CommandController::kTypePlain)->setState(CommandController::kStateDisabled);
    }
    void TearDown() override
    {
        if (toolbar)
            toolbar->Reset();
        toolbar.reset();
        list->Reset();
        pf::Application::shared().reset();
        host.hostView.reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::Ref<CommandController> add(uint32_t id, int type, std::vector<uint32_t> members = {})
    {
        auto c = pf::make<CommandController>(type);
        c->setCaption(u"Item " + std::u16string(1, char16_t('0' + id % 10)));
        c->setDelegate(recorder);
        c->setSelector([id](pf::Object& d, pf::Object*, pf::Object*) { static_cast<Recorder&>(d).fired.push_back(id); });
        for (uint32_t m : members)
            c->addCommand(m);
        list->addCommandWithCommandId(c, id);
        return c;
    }
    // A toolbar along the host's bottom with the items given.
    void makeToolbar(const std::vector<std::pair<uint32_t, bool>>& items, double width = 320)
    {
        toolbar = Toolbar::create(pg::Rect{0, 436, width, 44}, list);
        toolbar->setDelegate(&host);
        host.hostView->addSubview(toolbar);
        for (const auto& item : items)
            ASSERT_TRUE(toolbar->addItemVerticalOrientation(item.first, item.second));
        pf::Driver::runUntilIdle();
    }
    pg::Point centreOf(const pf::View& v)
    {
        const pg::Rect f = v.superview()->convertRectToView(v.frame(), nullptr);
        return pg::Point{f.x + f.w / 2, f.y + f.h / 2};
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    Host host;
    pf::Ref<CommandList> list;
    pf::Ref<Recorder> recorder;
    pf::Ref<Toolbar> toolbar;
};

TEST_F(ToolbarTest, RowLayout)
{
    const struct
    {
        double width;
        std::vector<double> items;
        std::vector<double> xs;
    } cases[] = {
        {320, {32, 32, 32}, {56, 144, 232}},        // gap (320 - 96) / 4
        {96, {32, 32, 32}, {0, 32, 64}},            // fits exactly: no gap
        {100.9, {32.6, 32.6, 32.6}, {1, 34, 67}},   // whole points: 100 - 96 = 4, gap 1
        {80, {32, 32, 32}, {0, 32, 64}},            // too wide: no gap, past the edge
        {320, {}, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::pair<uint32_t, bool>> ids;
        for (size_t i = 0; i < c.items.size(); ++i)
            ids.push_back({kPlain, false});
        makeToolbar(ids, c.width);
        for (size_t i = 0; i < c.items.size(); ++i)
            toolbar->topItems()[i]->setFrame(pg::Rect{0, 0, c.items[i], 30});
        toolbar->relayout();
        for (size_t i = 0; i < c.items.size(); ++i)
        {
            const pg::Rect f = toolbar->topItems()[i]->frame();
            EXPECT_DOUBLE_EQ(f.x, c.xs[i]) << c.width << " item " << i;
            EXPECT_DOUBLE_EQ(f.y, 7) << "centred: (44 - 30) / 2";
        }
        EXPECT_EQ(toolbar->getRootItemsCount(), c.items.size());
        toolbar->Reset();
        toolbar->removeFromSuperview();
    }
}

TEST_F(ToolbarTest, ItemSizesPerStyle)
{
    pf::Ref<CommandController> command = list->getCommandByCommandId(kPlain);
    pf::Ref<ToolbarItem> probe = ToolbarItem::create(command, 2);
    const pf::Size text = probe->calcTextSize();
    probe->detach();
    ASSERT_GT(text.w, 20);
    ASSERT_LT(text.h, 32);
    const struct
    {
        int style;
        pf::Size size;
    } cases[] = {
        {1, {32, 32}},                      // 3 + 24 + 3 = 30, raised to the minimum
        {2, {text.w + 6, 38}},              // text height raised to 32, padded
        {3, {24 + text.w + 10 + 6, 38}},    // icon, 10, caption
        {4, {1, 10}},
        {8, {10, 1}},
        {5, {32, 32}},
    };
    for (const auto& c : cases)
    {
        pf::Ref<ToolbarItem> item = ToolbarItem::create(command, c.style);
        EXPECT_DOUBLE_EQ(item->frame().w, c.size.w) << c.style;
        EXPECT_DOUBLE_EQ(item->frame().h, c.size.h) << c.style;
        EXPECT_EQ(item->tag(), int(kPlain));
        item->detach();
    }
    // A separator of a bar has no command; a horizontal line keeps 10 at
    // each side.
    pf::Ref<ToolbarItem> line = ToolbarItem::create(nullptr, 4);
    EXPECT_EQ(line->itemPaddingLeft(), 10);
    EXPECT_EQ(line->itemPaddingRight(), 10);
    EXPECT_EQ(ToolbarItem::create(nullptr, 2)->frame().w, 32) << "no command, no text";
    EXPECT_EQ(command->observers().size(), 0u) << "detached items observe nothing";
}

TEST_F(ToolbarTest, PressesFireDisabledAndLiftedOutside)
{
    makeToolbar({{kPlain, false}, {kDisabled, false}});
    ToolbarItem& plain = *toolbar->topItems()[0];
    ToolbarItem& disabled = *toolbar->topItems()[1];
    const pg::Point p = centreOf(plain);

    pf::Driver::touchDown(0, p);
    EXPECT_TRUE(plain.itemSelected());
    pf::Driver::touchUp(0, p);
    EXPECT_FALSE(plain.itemSelected());
    EXPECT_EQ(recorder->fired, (std::vector<uint32_t>{kPlain}));

    // Lifted outside the item: cleared, nothing fired.
    pf::Driver::touchDown(0, p);
    pf::Driver::touchMove(0, pg::Point{p.x, 300});
    pf::Driver::touchUp(0, pg::Point{p.x, 300});
    EXPECT_FALSE(plain.itemSelected());
    EXPECT_EQ(recorder->fired.size(), 1u);

    // Disabled: neither pressed nor fired.
    const pg::Point d = centreOf(disabled);
    pf::Driver::touchDown(0, d);
    EXPECT_FALSE(disabled.itemSelected());
    pf::Driver::touchUp(0, d);
    EXPECT_EQ(recorder->fired.size(), 1u);

    // A touch on the toolbar between items ends by clearing the pressed one.
    plain.setItemSelected(true);
    pf::Driver::tap(pg::Point{2, 458});
    EXPECT_FALSE(plain.itemSelected());
}

TEST_F(ToolbarTest, GroupPressesOpenReplaceAndClosePopups)
{
    makeToolbar({{kPlain, false}, {kGroup, false}, {kColumn, true}});
    ToolbarItem& group = *toolbar->topItems()[1];
    ToolbarItem& column = *toolbar->topItems()[2];

    pf::Driver::tap(centreOf(group));
    ASSERT_TRUE(toolbar->popupBar());
    EXPECT_STREQ(toolbar->popupBar()->className(), "HorPopupBar");
    EXPECT_TRUE(toolbar->cancelView());
    EXPECT_EQ(toolbar->popupBar()->itemsList().size(), 3u);
    EXPECT_EQ(toolbar->popupBar()->itemsList()[1]->drawStyle(), 8) << "separator";
    EXPECT_EQ(toolbar->popupBar()->alpha(), 1);
    EXPECT_NEAR(toolbar->popupBar()->layer().presentationValue("opacity").number(), 0, 1e-9) << "fades in";
    clock.advance(0.05);
    EXPECT_NEAR(toolbar->popupBar()->layer().presentationValue("opacity").number(), 0.5, 1e-6) << "linear over 0.1 s";
    clock.advance(0.05);
    // The group's command fired from its button, then once more from the
    // toolbar as the button's single press.
    EXPECT_EQ(recorder->fired, (std::vector<uint32_t>{kGroup, kGroup}));

    // Another group replaces it.
    pf::Driver::tap(centreOf(column));
    ASSERT_TRUE(toolbar->popupBar());
    EXPECT_STREQ(toolbar->popupBar()->className(), "VertPopupBar");
    EXPECT_EQ(toolbar->popupBar()->parentItem().get(), &column);
    pf::Ref<CommandController> memberA = list->getCommandByCommandId(kMemberA);
    EXPECT_EQ(memberA->observers().size(), 2u) << "the column and its item";

    // A second press on its button closes it; the bar stopped observing.
    pf::Driver::tap(centreOf(column));
    EXPECT_FALSE(toolbar->popupBar());
    EXPECT_FALSE(toolbar->cancelView());
    EXPECT_EQ(memberA->observers().size(), 0u);

    // The cancel view: a touch-down outside the toolbar closes the popup,
    // firing nothing.
    pf::Driver::tap(centreOf(group));
    ASSERT_TRUE(toolbar->popupBar());
    const size_t before = recorder->fired.size();
    pf::Driver::touchDown(0, pg::Point{160, 100});
    EXPECT_FALSE(toolbar->popupBar());
    pf::Driver::touchUp(0, pg::Point{160, 100});
    EXPECT_EQ(recorder->fired.size(), before);

    // A member of the column fires and closes it.
    pf::Driver::tap(centreOf(column));
    ASSERT_TRUE(toolbar->popupBar());
    clock.advance(0.1);
    pf::Ref<ToolbarItem> member = toolbar->popupBar()->itemsList()[1];
    pf::Driver::tap(centreOf(*member));
    EXPECT_EQ(recorder->fired.back(), kMemberB);
    EXPECT_FALSE(toolbar->popupBar());
    EXPECT_FALSE(toolbar->cancelView());
}

TEST_F(ToolbarTest, NestedBarsAndTheirCascade)
{
    makeToolbar({{kGroup, false}});
    pf::Driver::tap(centreOf(*toolbar->topItems()[0]));
    clock.advance(0.1);
    auto outer = std::dynamic_pointer_cast<HorPopupBar>(toolbar->popupBar());
    ASSERT_TRUE(outer);
    pf::Ref<ToolbarItem> inner = outer->itemsList()[2];
    pf::Driver::tap(centreOf(*inner));
    ASSERT_TRUE(outer->popupBar());
    EXPECT_EQ(outer->popupBar()->parentItem(), inner);
    EXPECT_EQ(outer->popupBar()->superview(), host.hostView.get());
    // The same member again closes the nested bar; once more opens it.
    pf::Driver::tap(centreOf(*inner));
    EXPECT_FALSE(outer->popupBar());
    pf::Driver::tap(centreOf(*inner));
    ASSERT_TRUE(outer->popupBar());
    // A plain member of the nested bar fires and closes every bar.
    pf::Ref<ToolbarItem> leaf = outer->popupBar()->itemsList()[0];
    pf::Driver::tap(centreOf(*leaf));
    EXPECT_EQ(recorder->fired.back(), kInnerA);
    EXPECT_FALSE(toolbar->popupBar());
    EXPECT_FALSE(outer->popupBar());
    for (uint32_t id : {kMemberA, kInnerGroup, kInnerA})
        EXPECT_EQ(list->getCommandByCommandId(id)->observers().size(), 0u) << id;
}

TEST_F(ToolbarTest, PopupGeometryPerQuadrant)
{
    // A parent item 40 wide in each quadrant of a 320 x 480 host; a row of
    // n icon items (32 wide each) gives a content of 32 n x 32.
    const struct
    {
        pg::Rect item;
        int members;
        bool right, up;
        pg::Rect frame;
    } cases[] = {
        // Left half, lower half: right of the item, upward. E = 40 - 20 =
        // 20, X = 10, W = 64 + 10, H = 32 + 10 + 40 = 82, Y = 440 - 82.
        {{20, 400, 40, 40}, 2, true, true, {9, 357, 76, 84}},
        // Left half, too wide: cut at the right edge (W = 320 - 10).
        {{20, 400, 40, 40}, 12, true, true, {9, 357, 312, 84}},
        // Right half, lower: the tab at the right end; X = E - (W - iw - S).
        // E = 280 - 20 = 260; W = 74; X = 260 - (74 - 40 - 10) = 236;
        // W = 260 + 40 + 10 - 236 = 74.
        {{260, 400, 40, 40}, 2, false, true, {235, 357, 76, 84}},
        // Right half, too wide: starts at 0 and is narrower than its content.
        {{260, 400, 40, 40}, 12, false, true, {-1, 357, 312, 84}},
        // Upper half: the bar keeps its place (the item's top), below it.
        {{20, 20, 40, 40}, 2, true, false, {9, 19, 76, 84}}, // started at the item's top, less the border
        {{260, 20, 40, 40}, 2, false, false, {235, 19, 76, 84}},
    };
    for (const auto& c : cases)
    {
        std::vector<uint32_t> members(size_t(c.members), kMemberA);
        auto group = add(2000 + uint32_t(&c - cases), CommandController::kTypeGroup, members);
        pf::Ref<ToolbarItem> parent = ToolbarItem::create(group, 1);
        parent->setFrame(c.item);
        host.hostView->addSubview(parent);
        auto owner = Toolbar::create(pg::Rect{}, list);
        pf::Ref<HorPopupBar> bar = HorPopupBar::create(parent, list, *owner, *owner);
        host.hostView->addSubview(bar);
        for (uint32_t id : members)
            bar->addMenuItem(id);
        SCOPED_TRACE(c.item.x + c.item.y);
        EXPECT_EQ(bar->isRightPopup(), c.right);
        EXPECT_EQ(bar->isPopupBar(), c.up);
        const pg::Rect f = bar->frame();
        EXPECT_DOUBLE_EQ(f.x, c.frame.x);
        EXPECT_DOUBLE_EQ(f.y, c.frame.y);
        EXPECT_DOUBLE_EQ(f.w, c.frame.w);
        EXPECT_DOUBLE_EQ(f.h, c.frame.h);
        // The scroller lies below the tab when the bar opens downward.
        EXPECT_DOUBLE_EQ(static_cast<pf::View&>(*bar->scroller()).frame().y, c.up ? 6 : 46);
        EXPECT_DOUBLE_EQ(bar->scroller()->contentSize().w, 32.0 * c.members);
        // Relaid out again, it stays where it is.
        bar->relayout();
        EXPECT_DOUBLE_EQ(bar->frame().y, c.frame.y);
        // The tab's touch rectangle lies over the parent item's middle, at
        // the bar's edge next to the item (a point off the drawn tab, whose
        // outline is inset by the border).
        const pg::Rect tab = host.hostView->convertRectFromView(bar->barButtonRect(), bar.get());
        EXPECT_DOUBLE_EQ(tab.x + tab.w / 2, c.item.x + c.item.w / 2 + (c.right ? -1 : 1)) << "tab over the item";
        EXPECT_DOUBLE_EQ(c.up ? tab.y + tab.h : tab.y, c.up ? c.item.y + c.item.h + 1 : c.item.y - 1);
        bar->removeFromSuperview();
        bar->Reset();
        parent->removeFromSuperview();
        parent->detach();
    }
}

// A toolbar placed in the upper half of its view, below its top: the bars
// open downward from the tapped item where the item stands in the view, the
// tab over it, the nested bar likewise from its member in the outer bar.
TEST_F(ToolbarTest, DownwardBarsOpenAtTheirItem)
{
    for (double top : {0.0, 60.0, 150.0})
    {
        SCOPED_TRACE(top);
        toolbar = Toolbar::create(pg::Rect{0, top, 320, 44}, list);
        toolbar->setDelegate(&host);
        host.hostView->addSubview(toolbar);
        ASSERT_TRUE(toolbar->addItemVerticalOrientation(kGroup, false));
        pf::Driver::runUntilIdle();
        pf::Driver::tap(centreOf(*toolbar->topItems()[0]));
        clock.advance(0.1);
        auto outer = std::dynamic_pointer_cast<HorPopupBar>(toolbar->popupBar());
        ASSERT_TRUE(outer);
        const pg::Rect item = host.hostView->convertRectFromView(toolbar->topItems()[0]->frame(), toolbar.get());
        EXPECT_FALSE(outer->isPopupBar());
        EXPECT_DOUBLE_EQ(outer->frame().y, item.y - 1);
        pg::Rect tab = host.hostView->convertRectFromView(outer->barButtonRect(), outer.get());
        EXPECT_DOUBLE_EQ(tab.y, item.y - 1);
        EXPECT_DOUBLE_EQ(tab.x + tab.w / 2, item.x + item.w / 2 + (outer->isRightPopup() ? -1 : 1));
        outer->relayout();
        EXPECT_DOUBLE_EQ(outer->frame().y, item.y - 1);

        pf::Ref<ToolbarItem> member = outer->itemsList()[2];
        pf::Driver::tap(centreOf(*member));
        pf::Ref<PopupBar> nested = outer->popupBar();
        ASSERT_TRUE(nested);
        const pg::Rect at = host.hostView->convertRectFromView(member->frame(), member->superview());
        EXPECT_DOUBLE_EQ(nested->frame().y, at.y - 1);
        tab = host.hostView->convertRectFromView(nested->barButtonRect(), nested.get());
        EXPECT_DOUBLE_EQ(tab.x + tab.w / 2, at.x + at.w / 2 + (nested->isRightPopup() ? -1 : 1));

        toolbar->Reset();
        toolbar->removeFromSuperview();
        toolbar.reset();
        pf::Driver::runUntilIdle();
    }
}

TEST_F(ToolbarTest, TabPressAndRotationFades)
{
    makeToolbar({{kGroup, false}});
    pf::Driver::tap(centreOf(*toolbar->topItems()[0]));
    clock.advance(0.1);
    pf::Ref<PopupBar> bar = toolbar->popupBar();
    ASSERT_TRUE(bar);
    // The tab highlights while pressed; its touch goes on to the toolbar,
    // whose button under it closes the popup when released.
    const pg::Rect tab = window->convertRectFromView(bar->barButtonRect(), bar.get());
    const pg::Point p{tab.x + tab.w / 2, tab.y + tab.h / 2};
    pf::Driver::touchDown(0, p);
    EXPECT_TRUE(bar->barButtonSelected());
    pf::Driver::touchUp(0, p);
    EXPECT_FALSE(bar->barButtonSelected());
    EXPECT_FALSE(toolbar->popupBar());

    pf::Driver::tap(centreOf(*toolbar->topItems()[0]));
    clock.advance(0.1);
    bar = toolbar->popupBar();
    toolbar->willRotateWithDuration(0.3);
    EXPECT_EQ(bar->alpha(), 0);
    toolbar->didRotate();
    clock.advance(0.05);
    EXPECT_NEAR(bar->layer().presentationValue("opacity").number(), 0.5, 1e-6) << "back over a third of 0.3 s";
    clock.advance(0.05);
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(host.hostView->subviews().back(), bar) << "brought to the front";
}

// The toolbar's background and the outlines of four popup bars, one in each
// quadrant (every combination of the turn and the mirror), as python3-cairo
// draws them from their definitions (redraw_check.py), by tools/imgdiff.
TEST_F(ToolbarTest, BackgroundAndOutlinesAgainstPythonCairo)
{
    ZV_REQUIRE_TOOL("python3-cairo");
    const std::string dir = zvtest::makeTempDir("toolbar-redraw");
    host.hostView->setBackgroundColor(pf::Color{1, 1, 1, 1});
    makeToolbar({});
    // Parents with transparent icons: the tabs show only their outline.
    std::vector<uint32_t> clear(24 * 24, 0);
    list->setNormalImageTable(pf::make<ImageTable>(
        pf::Image::withBitmap(pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(clear.data()), 24, 24, 96), 1),
        pf::Size{24, 24}));
    auto group = add(3000, CommandController::kTypeGroup);
    const pg::Rect items[] = {{20, 400, 40, 40}, {260, 400, 40, 40}, {20, 20, 40, 40}, {260, 20, 40, 40}};
    std::vector<pf::Ref<PopupBar>> bars;
    std::vector<pf::Ref<ToolbarItem>> parents;
    std::string args = " toolbar 0 436 320 44";
    for (const pg::Rect& r : items)
    {
        pf::Ref<ToolbarItem> parent = ToolbarItem::create(group, 1);
        parent->setFrame(r);
        parent->setHidden(true);
        host.hostView->addSubview(parent);
        pf::Ref<HorPopupBar> bar = HorPopupBar::create(parent, list, *toolbar, *toolbar);
        host.hostView->addSubview(bar);
        for (int i = 0; i < 10; ++i)
            bar->addMenuItem(SEPARATOR_ID);
        const pg::Rect f = bar->frame();
        char words[128];
        std::snprintf(words, sizeof words, " bar %g %g %g %g %d %d", f.x, f.y, f.w, f.h, bar->isRightPopup() ? 1 : 0,
                      bar->isPopupBar() ? 1 : 0);
        args += words;
        bars.push_back(bar);
        parents.push_back(parent);
    }
    pf::Driver::runUntilIdle();
    const std::string ours = dir + "/ours.png", ref = dir + "/cairo.png";
    ASSERT_TRUE(pf::Driver::savePng(ours, 1));
    const std::string py = std::string(ZV_PYTHON) + " ";
    ASSERT_EQ(std::system((py + ZV_SOURCE_DIR "/apps/kit/toolbar/tests/redraw_check.py " + ref + args).c_str()), 0)
        << args;
    const std::string cmd = py + ZV_SOURCE_DIR "/tools/imgdiff " + ours + " " + ref + " --mad 1 --within 24 --share 0.995";
    if (std::system(cmd.c_str()) != 0)
    {
        const std::string kept = std::string(ZV_BINARY_DIR) + "/toolbar-redraw";
        std::system(("cp " + ours + " " + kept + ".png && cp " + ref + " " + kept + "-ref.png").c_str());
        ADD_FAILURE() << "differs from python3-cairo's drawing; both kept as " << kept << "*.png";
    }
    for (size_t i = 0; i < bars.size(); ++i)
    {
        bars[i]->removeFromSuperview();
        bars[i]->Reset();
        parents[i]->removeFromSuperview();
        parents[i]->detach();
    }
}

} // namespace toolbar_test
