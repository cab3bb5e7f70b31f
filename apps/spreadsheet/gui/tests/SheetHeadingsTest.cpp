// Row and column headings over a blank workbook (columns 120 pixels, rows
// 28): relocation by half lengths, resizing by a held touch on the virtual
// clock, taps and double-tap drags, formula references, and pixel probes of
// the drawn strips; the resize indicator's strip.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/ColsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/ResizeGridIndicator.h"
#include "apps/spreadsheet/gui/sheet/RowsHeadingView.h"
#include "apps/spreadsheet/gui/sheet/SheetFormulaPeer.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"
#include "foundation/base/CsString.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace sheet_headings_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_App;

class FakeFormulaBar : public SheetFormulaPeer
{
public:
    bool getIsEditing() const override { return editing; }
    bool getIsFunction() const override { return function; }
    void formulaBarAddTextAtCursor(const std::u16string& t) override { typed += t; }
    bool shouldChangeActiveCell() override { return mayChange; }
    bool editing = false, function = false, mayChange = true;
    std::u16string typed;
};

// A 400 x 300 sheet view (cell area 356 x 268 at 44, 32) over a blank
// workbook, on the virtual clock.
class Headings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        ASSERT_TRUE(
            ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/resources/TabulorViewerRes"));
        m_list = CommandList::create();
        for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
            m_list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
        m_document.CreateEmptyDOM();
        m_controller.SetDocument(&m_document);
        sheet().SetDefaultRowHeight(255);
        sheet().SetDefaultColumnWidth(1080);
        view = pf::make<SheetView>(&m_controller);
        view->setFrame(pg::Rect{0, 0, 400, 300});
        view->doInit();
        view->setFormulaPeer(&bar);
        cols = view->colsHeadingView();
        rows = view->rowsHeadingView();
        ASSERT_TRUE(cols && rows);
    }
    void TearDown() override
    {
        view.reset();
        m_controller.Reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    ISpreadSheet& sheet() { return *m_controller.Model()->ActiveSheet(); }
    TCellRange selection() { return m_controller.Model()->GetSelectedRange(); }
    // A touch held at p (heading points) long enough to start resizing.
    void hold(HeadingView& h, pg::Point p)
    {
        h.touchBegan(p, 1);
        clock.advance(0.25);
    }
    uint16_t colWidth(int c)
    {
        view->CalcColsPositions();
        return view->GetColWidthInPixels(c);
    }
    uint16_t rowHeight(int r)
    {
        view->CalcRowsPositions();
        return view->GetRowHeightInPixels(r);
    }

    pf::VirtualClock clock;
    pf::Ref<CommandList> m_list;
    TabulorDocument m_document;
    TabulorController m_controller;
    pf::Ref<SheetView> view;
    FakeFormulaBar bar;
    ColsHeadingView* cols = nullptr;
    RowsHeadingView* rows = nullptr;
};

// The view and its subtree as shown, in a bitmap of its size.
std::unique_ptr<pg::Context> render(pf::View& v)
{
    const pg::Rect b = v.bounds();
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(b.w), int(b.h));
    c->translateCTM(0, b.h);
    c->scaleCTM(1, -1);
    v.layer().renderInContext(*c);
    c->flush();
    return c;
}

::testing::AssertionResult same(const pg::Rect& f, const pg::Rect& r)
{
    if (f.x == r.x && f.y == r.y && f.w == r.w && f.h == r.h)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << f.x << "," << f.y << " " << f.w << "x" << f.h << " expected "
                                         << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

int red(uint32_t p) { return int((p >> 16) & 255); }
int green(uint32_t p) { return int((p >> 8) & 255); }
int blue(uint32_t p) { return int(p & 255); }

TEST_F(Headings, TreeAndRelocationByHalves)
{
    const std::vector<pf::Ref<pf::View>>& subs = cols->subviews();
    ASSERT_EQ(subs.size(), 5u);
    EXPECT_STREQ(subs[0]->className(), "ColsHeadingSel");
    EXPECT_STREQ(subs[1]->className(), "ColsHeadingTile");
    EXPECT_STREQ(subs[3]->className(), "ColsHeadingCapt");
    EXPECT_EQ(rows->subviews()[4]->className(), std::string("RowsHeadingCapt"));
    EXPECT_EQ(cols->backgroundColor(), *view->GetColor(5));
    // Tiles are half the heading: 356 wide for columns, 268 high for rows.
    EXPECT_TRUE(same(cols->headingTile(1)->frame(), pg::Rect{356, 0, 356, 32}));
    EXPECT_TRUE(same(rows->captionTile(1)->frame(), pg::Rect{0, 268, 44, 268}));

    auto settle = [&] { render(*cols); };
    auto dirty = [&](int i) { return cols->headingTile(i)->layer().needsDisplay(); };
    settle();
    const struct
    {
        double x;
        int offset;
        double frameX;
        double slot0X; // where tile 0 lies
        bool redraw0, redraw1;
    } steps[] = {
        {100, 0, 0, 0, false, false},     // same half: nothing
        {400, 1, 356, 356, true, false},  // one step on: half 2 comes in (tile 0)
        {800, 2, 712, 0, false, true},    // one more: half 3 (tile 1)
        {750, 2, 712, 0, false, false},   // still within the half
        {500, 1, 356, 356, false, true},  // one step back: half 1 (tile 1)
        {3000, 8, 2848, 0, true, true},   // a jump: both
    };
    for (const auto& s : steps)
    {
        view->transparentScrollView()->setContentOffset(pg::Point{s.x, 0});
        EXPECT_EQ(cols->offset(), s.offset) << s.x;
        EXPECT_EQ(cols->frame().x, s.frameX) << s.x;
        EXPECT_EQ(cols->headingTile(0)->frame().x, s.slot0X) << s.x;
        EXPECT_EQ(cols->captionTile(0)->frame().x, s.slot0X) << s.x;
        EXPECT_EQ(dirty(0), s.redraw0) << s.x;
        EXPECT_EQ(dirty(1), s.redraw1) << s.x;
        settle();
    }
    // Rows move the same way along y.
    view->transparentScrollView()->setContentOffset(pg::Point{0, 600});
    EXPECT_EQ(rows->offset(), 2);
    EXPECT_EQ(rows->frame().y, 536);
    // Far offsets stay bounded (held at the sheet's end).
    view->transparentScrollView()->setContentOffset(pg::Point{1e7, 1e7});
    EXPECT_GT(rows->offset(), 0);
    EXPECT_LE(rows->frame().y, view->RowPos(65536) * 0.85 + 536);
}

TEST_F(Headings, HeldTouchNearABoundaryPicksTheColumn)
{
    // Column edges at 0, 119, 238, ... unzoomed; u = floor(x) / 0.85.
    const struct
    {
        double x;
        bool pending;
        int column;
    } cases[] = {
        {110, true, 0},  // u 129.4: 10 right of A's right edge
        {198, true, 1},  // u 232.9: 5 left of B's right edge
        {4, false, 0},   // near column A's left edge: nothing
        {50, false, 0},  // middle of A
        {90, true, 0},   // u 105.9: 13 left of A's right edge
    };
    for (const auto& c : cases)
    {
        cols->touchBegan(pg::Point{c.x, 10}, 1);
        EXPECT_EQ(cols->startColumnResize(), c.pending) << c.x;
        if (c.pending)
        {
            EXPECT_EQ(cols->currentColumn(), c.column) << c.x;
        }
        cols->touchCancelled(pg::Point{c.x, 10});
        EXPECT_FALSE(cols->startColumnResize());
    }
    // A narrow column: within reach of both its edges, the nearer wins and a
    // tie keeps the left one.
    m_controller.ChangeColumnWidth(180, 1); // 20 pixels: 119 to 138
    view->CalcColsPositions();
    cols->touchBegan(pg::Point{std::floor(128.5 * 0.85) + 0.5, 10}, 1); // u 128.2: 9.2 and 9.8
    EXPECT_EQ(cols->currentColumn(), 0);
    cols->touchCancelled(pg::Point{});
    cols->touchBegan(pg::Point{std::floor(133 * 0.85) + 0.5, 10}, 1); // u 132.9: 13.9 and 5.1
    EXPECT_EQ(cols->currentColumn(), 1);
    cols->touchCancelled(pg::Point{});
}

// A hidden column (row) has no boundary of its own: near the boundary it
// shares, the pick goes to the nearest shown line on each side, and a drag
// resizes that one, leaving the hidden one hidden.
TEST_F(Headings, BoundaryPickSkipsHiddenLines)
{
    // C hidden: edges A 0-119, B 119-238, C 238-238, D 238-357, E 357-476.
    sheet().Columns().Set(2, 2, TRowColInfo(1080, -1, 0, true));
    // Row 3 hidden: rows 1 0-27, 2 27-54, 3 54-54, 4 54-81.
    sheet().Rows().Set(2, 2, TRowColInfo(255, -1, 0, true));
    view->CalcColsPositions();
    view->CalcRowsPositions();
    const struct
    {
        bool rowsHeading;
        double at; // heading points; u = floor(at) / 0.85
        int line;
    } cases[] = {
        {false, 202.5, 1}, // u 237.6: B's right edge, from the left
        {false, 206.5, 1}, // u 242.4: 4 right of B|D, not the hidden C
        {false, 299.5, 3}, // u 351.8: 5 left of D's right edge
        {false, 308.5, 3}, // u 362.4: 5 right of D's right edge, not E
        {true, 45.5, 1},   // u 52.9: row 2's bottom edge, from above
        {true, 48.5, 1},   // u 56.5: 2.5 below row 2|4, not the hidden row 3
        {true, 70.5, 3},   // u 82.4: 1.4 below row 4's bottom edge
    };
    for (const auto& c : cases)
    {
        HeadingView& h = c.rowsHeading ? static_cast<HeadingView&>(*rows) : *cols;
        const pg::Point p = c.rowsHeading ? pg::Point{10, c.at} : pg::Point{c.at, 10};
        h.touchBegan(p, 1);
        EXPECT_EQ(c.rowsHeading ? rows->startRowResize() : cols->startColumnResize(), true) << c.at;
        EXPECT_EQ(c.rowsHeading ? rows->currentRow() : cols->currentColumn(), c.line) << c.at;
        h.touchCancelled(p);
    }
    // Dragging D's right boundary 17 points right widens D by 20 pixels.
    hold(*cols, pg::Point{308.5, 10});
    ASSERT_TRUE(cols->columnResizeState());
    cols->touchMoved(pg::Point{325.5, 10}, 1);
    cols->touchEnded(pg::Point{325.5, 10}, 1);
    EXPECT_EQ(colWidth(2), 0);
    EXPECT_EQ(colWidth(4), 120);
    EXPECT_NEAR(colWidth(3), 140, 1);
    // Dragging just right of B|D resizes B; C stays hidden.
    hold(*cols, pg::Point{206.5, 10});
    ASSERT_TRUE(cols->columnResizeState());
    cols->touchMoved(pg::Point{223.5, 10}, 1);
    cols->touchEnded(pg::Point{223.5, 10}, 1);
    EXPECT_EQ(colWidth(2), 0);
    EXPECT_NEAR(colWidth(1), 140, 1);
}

TEST_F(Headings, ColumnResizeOnTheClock)
{
    // Held still for 0.2 s at B's right edge (238 x 0.85 = 202.3 points).
    cols->touchBegan(pg::Point{198, 10}, 1);
    clock.advance(0.1);
    EXPECT_FALSE(cols->columnResizeState());
    EXPECT_EQ(cols->resizeIndicator(), nullptr);
    clock.advance(0.15);
    ASSERT_TRUE(cols->columnResizeState());
    ResizeGridIndicator* ind = cols->resizeIndicator();
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->style(), 1);
    // The strip is 3 wide, one point left of the boundary (202.3 + 44).
    EXPECT_NEAR(ind->position(), 245.3, 1e-3);
    EXPECT_EQ(ind->dashedLineLayer().frame().w, 3);
    EXPECT_EQ(ind->dashedLineLayer().frame().h, 300);
    EXPECT_EQ(ind->dashedLineLayer().superlayer(), &view->layer());
    EXPECT_EQ(*ind->color(), *view->GetColor(18));
    // Dragging 30 points right moves the strip with the finger; the end
    // applies 30 / 0.85 more pixels.
    cols->touchMoved(pg::Point{228, 10}, 1);
    EXPECT_NEAR(ind->position(), 276.3, 1e-3);
    cols->touchEnded(pg::Point{228, 10}, 1);
    EXPECT_FALSE(cols->columnResizeState());
    EXPECT_EQ(cols->resizeIndicator(), nullptr);
    EXPECT_EQ(view->layer().sublayers().back().get() == &view->transparentScrollView()->layer(), true)
        << "the strip left the sheet view";
    EXPECT_EQ(colWidth(1), 155); // 232.3 / 0.85 - 119 + 1, as 1395 twips

    // Dragging far left stops 10 unzoomed pixels (scaled) right of the
    // column's left edge; far right is held at the widest column.
    const struct
    {
        double endX;
        bool cancelled;
        uint16_t width;
    } drags[] = {
        {0, true, 186}, // a cancelled touch still applies: 26.5 points more
        {-500, false, 10},
        {1e7, false, 7281},
    };
    for (const auto& d : drags)
    {
        // Held at B's current right edge.
        const double edge = view->ColPos(2) * 0.85;
        hold(*cols, pg::Point{edge - 2, 10});
        ASSERT_TRUE(cols->columnResizeState()) << d.endX;
        EXPECT_EQ(cols->currentColumn(), 1);
        if (d.cancelled)
            cols->touchCancelled(pg::Point{edge - 2 + 26.5, 10});
        else
            cols->touchEnded(pg::Point{d.endX, 10}, 1);
        EXPECT_EQ(colWidth(1), d.width) << d.endX;
    }
}

TEST_F(Headings, PendingResizeEndsWithoutResizing)
{
    // A move, a second tap, a lift or a cancel before the hold ends: no
    // indicator ever appears and the width stays.
    for (int how = 0; how < 4; ++how)
    {
        cols->touchBegan(pg::Point{198, 10}, 1);
        ASSERT_TRUE(cols->startColumnResize());
        if (how == 0)
            cols->touchMoved(pg::Point{199, 10}, 1);
        else if (how == 1)
            cols->touchBegan(pg::Point{198, 10}, 2);
        else if (how == 2)
            cols->touchEnded(pg::Point{198, 10}, 1);
        else
            cols->touchCancelled(pg::Point{198, 10});
        clock.advance(1);
        EXPECT_FALSE(cols->columnResizeState()) << how;
        EXPECT_EQ(cols->resizeIndicator(), nullptr) << how;
    }
    EXPECT_EQ(colWidth(1), 120);
    // While the formula bar edits no resize starts.
    bar.editing = true;
    cols->touchBegan(pg::Point{198, 10}, 1);
    EXPECT_FALSE(cols->startColumnResize());
}

TEST_F(Headings, RowResizeOnTheClock)
{
    // Row 2's bottom edge: 54 unzoomed, 45.9 points; the strip one point
    // lower than the boundary in the sheet view (32 + 45.9 + 1), less 1.
    hold(*rows, pg::Point{10, 45});
    ASSERT_TRUE(rows->rowResizeState());
    EXPECT_EQ(rows->currentRow(), 1);
    ResizeGridIndicator* ind = rows->resizeIndicator();
    ASSERT_NE(ind, nullptr);
    EXPECT_EQ(ind->style(), 2);
    EXPECT_NEAR(ind->position(), 77.9, 1e-3);
    EXPECT_EQ(ind->dashedLineLayer().frame().w, 400);
    EXPECT_EQ(ind->dashedLineLayer().frame().h, 3);
    rows->touchMoved(pg::Point{10, 62.5}, 1);
    EXPECT_NEAR(ind->position(), 32 + 63.4 + 1, 1e-3);
    rows->touchEnded(pg::Point{10, 62.5}, 1);
    EXPECT_EQ(rowHeight(1), 47); // 63.4 / 0.85 - 27, no + 1
    // The tallest row the files keep: 8,190 twips.
    hold(*rows, pg::Point{10, view->RowPos(2) * 0.85 - 1});
    ASSERT_TRUE(rows->rowResizeState());
    rows->touchEnded(pg::Point{10, 1e7}, 1);
    EXPECT_EQ(rowHeight(1), 910);
}

TEST_F(Headings, TapsDragsAndFormulaReferences)
{
    const double colC = 2.5 * 119 * 0.85; // middle of column C
    const double row3 = 2.5 * 27 * 0.85;  // middle of row 3
    struct Case
    {
        const char* what;
        bool rowsHeading;
        double at;
        int tapCount;
        bool editing, function, mayChange;
        TCellRange expected;
        const char16_t* typed;
    };
    const TCellRange start(4, 3, 6, 5);
    const Case cases[] = {
        {"tap on C", false, colC, 1, false, false, true, TCellRange(0, 2, 65535, 2), u""},
        {"tap on 3", true, row3, 1, false, false, true, TCellRange(2, 0, 2, 255), u""},
        {"formula: C:C", false, colC, 1, true, true, true, start, u"C:C"},
        {"formula: 3:3", true, row3, 1, true, true, true, start, u"3:3"},
        {"editing a text: selects", false, colC, 1, true, false, true, TCellRange(0, 2, 65535, 2), u""},
        {"may not change", false, colC, 1, false, false, false, start, u""},
        {"double tap lift", false, colC, 2, false, false, true, start, u""},
    };
    for (const Case& c : cases)
    {
        m_controller.SetActiveCell(TCellRef(4, 3), false);
        m_controller.SetSelectedRange(start);
        bar = FakeFormulaBar();
        bar.editing = c.editing;
        bar.function = c.function;
        bar.mayChange = c.mayChange;
        HeadingView& h = c.rowsHeading ? static_cast<HeadingView&>(*rows) : *cols;
        const pg::Point p = c.rowsHeading ? pg::Point{10, c.at} : pg::Point{c.at, 10};
        h.touchBegan(p, c.tapCount);
        h.touchEnded(p, c.tapCount);
        EXPECT_EQ(selection(), c.expected) << c.what;
        EXPECT_EQ(bar.typed, std::u16string(c.typed)) << c.what;
        if (c.expected == TCellRange(0, 2, 65535, 2))
        {
            EXPECT_EQ(m_controller.ActiveCell().col, 2) << c.what;
        }
    }

    // A double-tap drag runs from the active column (row) to the one under
    // the finger, either way.
    bar = FakeFormulaBar();
    m_controller.SetActiveCell(TCellRef(4, 3), false);
    cols->touchMoved(pg::Point{5.5 * 119 * 0.85, 10}, 2);
    EXPECT_EQ(selection(), TCellRange(0, 3, 65535, 5));
    cols->touchMoved(pg::Point{0.5 * 119 * 0.85, 10}, 2);
    EXPECT_EQ(selection(), TCellRange(0, 0, 65535, 3));
    rows->touchMoved(pg::Point{10, 9.5 * 27 * 0.85}, 2);
    EXPECT_EQ(selection(), TCellRange(4, 0, 9, 255));
    // ... but not with one tap or while the formula bar edits.
    rows->touchMoved(pg::Point{10, 20.5 * 27 * 0.85}, 1);
    bar.editing = true;
    rows->touchMoved(pg::Point{10, 20.5 * 27 * 0.85}, 2);
    EXPECT_EQ(selection(), TCellRange(4, 0, 9, 255));
}

TEST_F(Headings, DrawnStripsHighlightAndLines)
{
    // Whole columns C:D: light blue behind them, fading from white at the
    // top; the rows heading shows the orange of a partial selection.
    m_controller.SetSelectedRange(TCellRange(0, 2, 65535, 3));
    std::unique_ptr<pg::Context> shot = render(*view);
    const int cx = 44 + int(2.5 * 119 * 0.85);
    const uint32_t low = shot->pixel(cx, 29), high = shot->pixel(cx, 1);
    EXPECT_GT(blue(low), red(low) + 40) << std::hex << low;
    EXPECT_NEAR(red(low), int(0.7 * 255 + 0.3 * 255 * 1.5 / 32), 12) << std::hex << low;
    EXPECT_GE(red(high), 240) << std::hex << high;
    // Column A is not selected: the grey-white background shade.
    const uint32_t a = shot->pixel(44 + 30, 29);
    EXPECT_NEAR(red(a), blue(a), 3) << std::hex << a;
    // The bottom point row is the grey line under the heading.
    const uint32_t line = shot->pixel(44 + 30, 31);
    EXPECT_NEAR(red(line), 138, 3) << std::hex << line;
    // A separator at B's left edge: floor(119 x 0.85) = 101.
    const uint32_t sep = shot->pixel(44 + 101, 16);
    EXPECT_NEAR(red(sep), 138, 3) << std::hex << sep;

    m_controller.SetSelectedRange(TCellRange(1, 1, 2, 2));
    view->selectionInvalidate();
    shot = render(*view);
    const uint32_t orange = shot->pixel(40, 32 + int(1.5 * 27 * 0.85));
    EXPECT_GE(red(orange), 245) << std::hex << orange;
    EXPECT_LT(blue(orange), 225) << std::hex << orange;
    EXPECT_GT(green(orange), blue(orange)) << std::hex << orange;
    // Whole rows turn blue.
    m_controller.SetSelectedRange(TCellRange(1, 0, 2, 255));
    view->selectionInvalidate();
    shot = render(*view);
    const uint32_t rowBlue = shot->pixel(40, 32 + int(1.5 * 27 * 0.85));
    EXPECT_GT(blue(rowBlue), red(rowBlue) + 40) << std::hex << rowBlue;
}

// The screen's own touches: a window holds the sheet view, the driver sends
// the fingers.
TEST_F(Headings, TouchesThroughTheWindow)
{
    pf::Screen::main().configure(pf::Size{400, 300}, 1);
    pf::Application::shared().reset();
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, 400, 300});
    window->makeKeyAndVisible();
    window->addSubview(view);
    // A tap on column D's letter selects the column.
    pf::Driver::tap(pg::Point{44 + 3.5 * 119 * 0.85, 16});
    EXPECT_EQ(selection(), TCellRange(0, 3, 65535, 3));
    EXPECT_EQ(m_controller.ActiveCell().col, 3);
    // Held at B's right edge, dragged 30 points right, lifted.
    clock.advance(1);
    const pg::Point edge{44 + 238 * 0.85 - 3, 16};
    ASSERT_TRUE(pf::Driver::touchDown(0, edge));
    clock.advance(0.3);
    ASSERT_TRUE(cols->columnResizeState());
    pf::Driver::touchMove(0, pg::Point{edge.x + 15, 16});
    pf::Driver::touchMove(0, pg::Point{edge.x + 30, 16});
    pf::Driver::touchUp(0, pg::Point{edge.x + 30, 16});
    EXPECT_FALSE(cols->columnResizeState());
    EXPECT_EQ(colWidth(1), 155);
    // Row 5's number: the row.
    clock.advance(1);
    pf::Driver::tap(pg::Point{20, 32 + 4.5 * 27 * 0.85});
    EXPECT_EQ(selection(), TCellRange(4, 0, 4, 255));
    view->removeFromSuperview();
    pf::Application::shared().reset();
    window.reset();
    pf::RunLoop::main().runUntilIdle();
}

TEST(ResizeIndicator, StripPositionsAndLook)
{
    pf::Ref<pf::View> owner = pf::View::create(pg::Rect{0, 0, 300, 200});
    pf::Ref<ResizeGridIndicator> v = ResizeGridIndicator::create(*owner, 1, pg::Point{120, 0});
    EXPECT_TRUE(same(v->dashedLineLayer().frame(), pg::Rect{119, 0, 3, 200}));
    EXPECT_EQ(v->position(), 119);
    v->setPosition(150);
    EXPECT_TRUE(same(v->dashedLineLayer().frame(), pg::Rect{150, 0, 3, 200}));
    pf::Ref<ResizeGridIndicator> h = ResizeGridIndicator::create(*owner, 2, pg::Point{0, 80});
    EXPECT_TRUE(same(h->dashedLineLayer().frame(), pg::Rect{0, 79, 300, 3}));
    EXPECT_EQ(h->position(), 79);
    h.reset();
    // The arrows fly out over a second to 45 points either side.
    EXPECT_EQ(v->forwardArrowLayer().position().x, 45);
    EXPECT_EQ(v->reverseArrowLayer().position().x, -45);
    EXPECT_TRUE(v->forwardArrowLayer().animationForKey("arrowAppearance"));
    // Without a colour it draws nothing; with one, dashes 10 long with gaps
    // of 5 in the arrow blue.
    owner->setBackgroundColor(pf::Color::white(1));
    std::unique_ptr<pg::Context> shot = render(*owner);
    EXPECT_EQ(shot->pixel(151, 100) & 0xffffff, 0xffffffu);
    v->setColor(pf::Color{0.42, 0.52, 0.65, 1});
    v->forwardArrowLayer().removeAllAnimations();
    shot = render(*owner);
    int dashed = 0, gaps = 0;
    for (int y = 60; y < 90; ++y)
    {
        const uint32_t p = shot->pixel(151, y);
        if (blue(p) < 250)
            ++dashed;
        else
            ++gaps;
    }
    EXPECT_NEAR(dashed, 20, 3);
    EXPECT_NEAR(gaps, 10, 3);
    v.reset();
    EXPECT_TRUE(owner->layer().sublayers().empty()) << "its layers leave with it";
}

} // namespace sheet_headings_test
