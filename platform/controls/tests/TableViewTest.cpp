// Table views driven through pf::Driver on a virtual clock: cell reuse,
// selection, editing, swipe to delete, reordering, refused updates and the
// row animations of batch updates.
#include "foundation/base/CsException.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTableView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace table_view_test {

using D = pf::Driver;

std::string at(const pf::IndexPath& p)
{
    return std::to_string(p.section) + "." + std::to_string(p.row);
}

// Rows named "S.R" in sections of the given sizes; logs what it is told.
class Source : public pf::Object, public pf::TableViewDataSource, public pf::TableViewDelegate
{
public:
    std::vector<std::vector<std::string>> rows;
    std::string log;
    bool movable = false;
    // Will-select answers: redirect rows of section 1 to their row 0,
    // refuse row 2 of section 0.
    bool redirect = false;
    int extraRows = 0; // a source that misstates its counts

    explicit Source(std::vector<int> sizes = {})
    {
        for (size_t s = 0; s < sizes.size(); ++s)
        {
            rows.emplace_back();
            for (int r = 0; r < sizes[s]; ++r)
                rows.back().push_back(std::to_string(s) + "." + std::to_string(r));
        }
    }
    int numberOfSectionsInTableView(pf::TableView&) override { return int(rows.size()); }
    int tableViewNumberOfRowsInSection(pf::TableView&, int s) override
    {
        return int(rows[size_t(s)].size()) + extraRows;
    }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override
    {
        pf::Ref<pf::TableViewCell> c = t.dequeueReusableCellWithIdentifier("row");
        if (!c)
            c = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "row");
        const auto& list = rows[size_t(p.section)];
        const std::string text = size_t(p.row) < list.size() ? list[size_t(p.row)] : "?";
        c->textLabel().setText(std::u16string(text.begin(), text.end()));
        return c;
    }
    bool tableViewCanMoveRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override { return movable; }
    void tableViewCommitEditingStyleForRowAtIndexPath(pf::TableView& t, pf::TableViewCellEditingStyle s,
                                                      const pf::IndexPath& p) override
    {
        if (s != pf::TableViewCellEditingStyle::Delete)
            return;
        log += "commit delete " + at(p) + ";";
        rows[size_t(p.section)].erase(rows[size_t(p.section)].begin() + p.row);
        t.deleteRowsAtIndexPaths({p}, pf::TableViewRowAnimation::Fade);
    }
    void tableViewMoveRowAtIndexPathToIndexPath(pf::TableView&, const pf::IndexPath& a,
                                                const pf::IndexPath& b) override
    {
        log += "move " + at(a) + " " + at(b) + ";";
        const std::string text = rows[size_t(a.section)][size_t(a.row)];
        rows[size_t(a.section)].erase(rows[size_t(a.section)].begin() + a.row);
        rows[size_t(b.section)].insert(rows[size_t(b.section)].begin() + b.row, text);
    }
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        log += "will select " + at(p) + ";";
        if (!redirect)
            return p;
        if (p.section == 0 && p.row == 2)
            return std::nullopt;
        if (p.section == 1)
            return pf::IndexPath{1, 0};
        return p;
    }
    void tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        log += "did select " + at(p) + ";";
    }
    void tableViewDidDeselectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        log += "did deselect " + at(p) + ";";
    }
};

class TableViewTest : public ::testing::Test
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
    }
    void TearDown() override
    {
        if (table)
            table->removeFromSuperview();
        table.reset();
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    void make(const pf::Ref<Source>& s, double height = 440)
    {
        source = s;
        table = pf::make<pf::TableView>();
        table->setFrame(pg::Rect{0, 0, 320, height});
        table->setDataSource(source);
        table->setTableDelegate(source);
        window->addSubview(table);
        D::runUntilIdle();
    }
    // The texts of the rows shown, in order.
    std::string shown() const
    {
        std::string out;
        for (const pf::IndexPath& p : table->indexPathsForVisibleRows())
        {
            const std::u16string t = table->cellForRowAtIndexPath(p)->textLabel().text();
            out += std::string(t.begin(), t.end()) + " ";
        }
        return out;
    }
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<pf::TableView> table;
    pf::Ref<Source> source;
};

TEST_F(TableViewTest, ReusedCellsStayFewWhileAThousandRowsScroll)
{
    make(pf::make<Source>(std::vector<int>{1000}), 440);
    EXPECT_EQ(table->contentSize().h, 44000);
    // End to end in steps of 30 points, each laid out.
    size_t most = 0;
    for (double y = 0; y <= 44000 - 440; y += 30)
    {
        table->setContentOffset(pg::Point{0, y});
        D::runUntilIdle();
        most = std::max(most, table->visibleCells().size());
        const auto rows = table->indexPathsForVisibleRows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().row, int(std::floor(y / 44))) << y;
    }
    // 440 points hold 10 rows, 11 when cut at both ends.
    EXPECT_EQ(most, 11u);
    EXPECT_LE(table->cellCount(), 11u + 2u);
    EXPECT_EQ(shown().substr(0, 6), "0.990 ");
}

// A table scrolled to its end whose last rows go (deleted in a batch, or a
// reload with fewer rows) shows no empty space under the last row: the
// offset comes back to the shorter content's end; one that still fills the
// view keeps its offset, and one shorter than the view comes back to the top.
TEST_F(TableViewTest, RowsGoneFromTheEndLeaveNoEmptySpace)
{
    struct Case
    {
        const char* name;
        int rows, gone; // rows at the start; rows removed from the end
        double scrolledTo, after;
        bool reload; // a reload, else deletions in a batch
    };
    const Case cases[] = {
        {"three of twenty deleted at the end", 20, 3, 880 - 440, 748 - 440, false},
        {"three of twenty gone by a reload", 20, 3, 880 - 440, 748 - 440, true},
        {"a table scrolled near its top keeps its offset", 20, 1, 100, 100, false},
        {"all but two gone", 20, 18, 880 - 440, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        make(pf::make<Source>(std::vector<int>{c.rows}), 440);
        table->setContentOffset(pg::Point{0, c.scrolledTo});
        D::runUntilIdle();
        std::vector<pf::IndexPath> paths;
        for (int r = c.rows - c.gone; r < c.rows; ++r)
            paths.push_back(pf::IndexPath{0, r});
        source->rows[0].resize(size_t(c.rows - c.gone));
        if (c.reload)
            table->reloadData();
        else
        {
            table->beginUpdates();
            table->deleteRowsAtIndexPaths(paths, pf::TableViewRowAnimation::Fade);
            table->endUpdates();
        }
        D::advance(1);
        EXPECT_EQ(table->contentOffset().y, c.after);
        table->removeFromSuperview();
    }
}

TEST_F(TableViewTest, SelectionByTouchAndByCode)
{
    auto s = pf::make<Source>(std::vector<int>{3, 3});
    make(s);
    // Rows: section 0 from y 0, section 1 from y 132 (no headers).
    D::touchDown(0, {100, 20});
    D::advance(0.05);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isHighlighted()) << "not before 0.1 s";
    D::advance(0.06);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isHighlighted());
    D::touchUp(0, {100, 20});
    EXPECT_EQ(s->log, "will select 0.0;did select 0.0;");
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isHighlighted());
    // Another row: the first is deselected.
    s->log.clear();
    D::tap({100, 60});
    EXPECT_EQ(s->log, "will select 0.1;did deselect 0.0;did select 0.1;");
    // Redirected and refused.
    s->redirect = true;
    s->log.clear();
    D::tap({100, 210});
    EXPECT_EQ(s->log, "will select 1.1;did deselect 0.1;did select 1.0;");
    EXPECT_EQ(at(*table->indexPathForSelectedRow()), "1.0");
    s->log.clear();
    D::tap({100, 100});
    EXPECT_EQ(s->log, "will select 0.2;");
    EXPECT_EQ(at(*table->indexPathForSelectedRow()), "1.0");
    // By code: neither call.
    s->log.clear();
    table->selectRowAtIndexPath(pf::IndexPath{0, 1}, false, pf::TableViewScrollPosition::None);
    EXPECT_EQ(s->log, "");
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({1, 0})->isSelected());
    // A touch that scrolls before 0.1 s highlights and selects nothing.
    auto big = pf::make<Source>(std::vector<int>{50});
    make(big);
    D::touchDown(0, {100, 300});
    D::touchMove(0, {100, 280});
    D::touchMove(0, {100, 200});
    D::advance(0.2);
    D::touchUp(0, {100, 200});
    EXPECT_EQ(big->log, "");
    EXPECT_GT(table->contentOffset().y, 0);
    for (const auto& c : table->visibleCells())
        EXPECT_FALSE(c->isHighlighted() || c->isSelected());
}

TEST_F(TableViewTest, EditingSwipeToDeleteAndReordering)
{
    auto s = pf::make<Source>(std::vector<int>{4});
    s->movable = true;
    make(s);
    table->setEditing(true);
    D::runUntilIdle();
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isEditing());
    // The delete control at the row's left, then the confirmation button.
    D::tap({16, 66});
    EXPECT_EQ(s->log, "");
    EXPECT_NE(table->cellForRowAtIndexPath({0, 1})->describeState().find("confirming"), std::string::npos);
    D::tap({280, 66});
    EXPECT_EQ(s->log, "commit delete 0.1;");
    EXPECT_EQ(shown(), "0.0 0.2 0.3 ");
    // The reorder control at the right: 0.0 dragged down to the third row.
    s->log.clear();
    D::touchDown(0, {300, 22});
    D::touchMove(0, {300, 60});
    D::touchMove(0, {300, 110});
    D::touchUp(0, {300, 110});
    EXPECT_EQ(s->log, "move 0.0 0.2;");
    EXPECT_EQ(shown(), "0.2 0.3 0.0 ");
    // Not editing: a swipe across a row offers the deletion.
    table->setEditing(false);
    s->log.clear();
    D::drag({250, 22}, {150, 24}, 5, 0.1);
    EXPECT_NE(table->cellForRowAtIndexPath({0, 0})->describeState().find("confirming"), std::string::npos);
    EXPECT_EQ(table->contentOffset().y, 0) << "a sideways swipe does not scroll";
    // A tap elsewhere takes the offer back; a second swipe and its button
    // delete.
    D::tap({100, 110});
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->describeState().find("confirming"), std::string::npos);
    D::drag({250, 22}, {150, 24}, 5, 0.1);
    D::tap({280, 22});
    EXPECT_EQ(s->log, "commit delete 0.0;");
    EXPECT_EQ(shown(), "0.3 0.0 ");
}

TEST_F(TableViewTest, UpdatesTheSourceDoesNotMatchAreRefused)
{
    auto s = pf::make<Source>(std::vector<int>{3, 2});
    make(s);
    table->selectRowAtIndexPath(pf::IndexPath{1, 1}, false, pf::TableViewScrollPosition::None);
    struct Case
    {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a deletion the source did not make", [&] { table->deleteRowsAtIndexPaths({{0, 0}}, {}); }},
        {"a row that is not there", [&] {
             table->beginUpdates();
             table->deleteRowsAtIndexPaths({{0, 5}}, {});
             table->endUpdates();
         }},
        {"an insertion past the end", [&] {
             s->rows[0].push_back("x");
             table->insertRowsAtIndexPaths({{0, 9}}, {});
         }},
        {"counts misstated", [&] {
             s->extraRows = 1;
             table->reloadRowsAtIndexPaths({{0, 0}}, {});
         }},
    };
    for (const Case& c : cases)
    {
        int code = 0;
        try
        {
            c.change();
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
        EXPECT_EQ(code, 1004) << c.name;
        D::runUntilIdle();
        EXPECT_EQ(table->numberOfRowsInSection(0), 3) << c.name;
        EXPECT_EQ(shown(), "0.0 0.1 0.2 1.0 1.1 ") << c.name;
        s->rows[0].resize(3);
        s->extraRows = 0;
    }
    EXPECT_EQ(at(*table->indexPathForSelectedRow()), "1.1");
    // A matching batch: the selection follows its row.
    s->rows[0].erase(s->rows[0].begin());
    s->rows[1].insert(s->rows[1].begin(), "new");
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}}, {});
    table->insertRowsAtIndexPaths({{1, 0}}, {});
    table->endUpdates();
    EXPECT_EQ(shown(), "0.1 0.2 new 1.0 1.1 ");
    EXPECT_EQ(at(*table->indexPathForSelectedRow()), "1.2");
}

TEST_F(TableViewTest, BatchUpdatesPlayTheirRowAnimations)
{
    using A = pf::TableViewRowAnimation;
    // Row 0.1 (frame 0 44 320 44, centre 160 66) leaves; row 0.2 slides up
    // from centre y 110 to 66. Halfway through the 0.3 s (ease in and out:
    // half the way) the leaving cell's centre, height and opacity.
    struct Case
    {
        A animation;
        double x, y, h, opacity;
    } cases[] = {
        {A::Fade, 160, 66, 44, 0.5},  {A::Right, 320, 66, 44, 1}, {A::Left, 0, 66, 44, 1},
        {A::Top, 160, 44, 44, 0.5},   {A::Bottom, 160, 88, 44, 0.5}, {A::Middle, 160, 66, 22, 0.5},
    };
    for (const Case& c : cases)
    {
        const std::string name = "animation " + std::to_string(int(c.animation));
        make(pf::make<Source>(std::vector<int>{4}));
        pf::Ref<pf::TableViewCell> leaving =
            std::static_pointer_cast<pf::TableViewCell>(table->cellForRowAtIndexPath({0, 1})->shared_from_this());
        pf::TableViewCell* staying = table->cellForRowAtIndexPath({0, 2});
        source->rows[0].erase(source->rows[0].begin() + 1);
        table->deleteRowsAtIndexPaths({{0, 1}}, c.animation);
        EXPECT_EQ(shown(), "0.0 0.2 0.3 ") << name;
        EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), staying) << name;
        D::advance(0.15);
        pf::Layer& l = leaving->layer();
        EXPECT_EQ(leaving->superview(), table.get()) << name;
        EXPECT_NEAR(l.presentationValue("position").point().x, c.x, 0.01) << name;
        EXPECT_NEAR(l.presentationValue("position").point().y, c.y, 0.01) << name;
        EXPECT_NEAR(l.presentationValue("bounds").rect().h, c.h, 0.01) << name;
        EXPECT_NEAR(l.presentationValue("opacity").number(), c.opacity, 0.01) << name;
        EXPECT_NEAR(staying->layer().presentationValue("position").point().y, 88, 0.01) << name;
        D::advance(0.2);
        // Gone to its queue, whole again; the other row in its place.
        EXPECT_EQ(leaving->superview(), nullptr) << name;
        EXPECT_EQ(leaving->alpha(), 1) << name;
        EXPECT_EQ(table->dequeueReusableCellWithIdentifier("row").get(), leaving.get()) << name;
        EXPECT_NEAR(staying->layer().presentationValue("position").point().y, 66, 1e-9) << name;
        table->removeFromSuperview();
    }
    // Without animation the cell goes at once; an inserted row comes in
    // from the left, the rows below it slide down.
    make(pf::make<Source>(std::vector<int>{3}));
    pf::TableViewCell* first = table->cellForRowAtIndexPath({0, 0});
    pf::TableViewCell* last = table->cellForRowAtIndexPath({0, 2});
    source->rows[0].erase(source->rows[0].begin() + 2);
    table->deleteRowsAtIndexPaths({{0, 2}}, A::None);
    EXPECT_EQ(last->superview(), nullptr);
    source->rows[0].insert(source->rows[0].begin(), "new");
    table->insertRowsAtIndexPaths({{0, 0}}, A::Left);
    pf::TableViewCell* added = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(shown(), "new 0.0 0.1 ");
    D::advance(0.15);
    EXPECT_NEAR(added->layer().presentationValue("position").point().x, 0, 0.01);
    EXPECT_NEAR(first->layer().presentationValue("position").point().y, 44, 0.01);
    D::advance(0.2);
    EXPECT_NEAR(added->layer().presentationValue("position").point().x, 160, 1e-9);
    EXPECT_NEAR(first->layer().presentationValue("position").point().y, 66, 1e-9);
}

} // namespace table_view_test
