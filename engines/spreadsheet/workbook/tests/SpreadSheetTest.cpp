/*
 * Checks how CSpreadSheet stores cells, derives its row and column limits from them, keeps view
 * state and refuses positions outside the sheet. Each test builds a workbook, makes a sheet with
 * NewL and, apart from the defaults test, sizes it with ResetL before storing anything. Fixed
 * examples cover single rules. The last two tests compare whole sheets instead, one against a
 * plain set of positions under random edits, the other against a second sheet that is filled one
 * cell at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engines/spreadsheet/workbook/CChart.h"
#include "engines/spreadsheet/workbook/CSpreadSheet.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_Charts.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace spread_sheet_test {

using namespace ORX::TB_Engine;

namespace {

// A workbook over the default strings and an empty registry.
struct Book
{
    // Declaration order matters: strings and functions are passed to the workbook's constructor,
    // so they must be built before it and destroyed after it.
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    CWorkbook workbook{strings, functions};
};

// A 65536 by 256 worksheet in a workbook of its own. The raw sheet pointer is owned here.
struct Sheet
{
    // The default initialisers of book and workbook run first because those members are declared
    // before sheet, so NewL receives a finished workbook. ResetL is needed because a new sheet has
    // no rows or columns.
    Sheet() : sheet(CSpreadSheet::NewL(workbook, ISpreadSheet::EWorksheet)) { sheet->ResetL(65536, 256); }
    // The body runs before the members are destroyed, so the sheet goes while its workbook still
    // exists.
    ~Sheet() { delete sheet; }

    void set(int row, int col, double v)
    {
        TCell c(row, col);
        c.value = TCellData::Number(v);
        sheet->SetCellL(c);
    }
    void clear(int row, int col) { sheet->ClearCellL(TCell(row, col)); }

    Book book;
    CWorkbook& workbook = book.workbook;
    CSpreadSheet* sheet;
};

// Counts destructions, which shows when the sheet deletes filter data it was given. The counter is
// held by reference and must outlive the object.
struct CountingFilterData : OpaqueFilterData
{
    CountingFilterData(int id, int& deaths) : OpaqueFilterData(id), deaths(deaths) {}
    ~CountingFilterData() override { ++deaths; }
    int& deaths;
};

} // namespace

TEST(SpreadSheet, Defaults)
{
    Book book;
    CWorkbook& workbook = book.workbook;
    CSpreadSheet* raw = CSpreadSheet::NewL(workbook, ISpreadSheet::EChartSheet);
    std::unique_ptr<CSpreadSheet> sheet(raw);
    EXPECT_EQ(&workbook, &sheet->Workbook());
    EXPECT_EQ(ISpreadSheet::EChartSheet, sheet->GetSheetType());
    EXPECT_EQ(0, sheet->GetNumRows());
    EXPECT_EQ(0, sheet->GetNumCols());
    EXPECT_EQ(720, sheet->DefaultColumnWidth());
    EXPECT_EQ(240, sheet->DefaultRowHeight());
    // These counts are the highest used index plus one, with the index starting at 0, so an empty
    // sheet reports 1 and not 0.
    EXPECT_EQ(1, sheet->GetNumNonEmptyRows());
    EXPECT_EQ(1, sheet->GetNumNonEmptyCols());
    EXPECT_EQ(TCellRef(-1, -1), sheet->GetClipboardDataOffset());
    EXPECT_EQ(TPane(), sheet->GetFreezePane());
    EXPECT_EQ(-1, sheet->GetFreezePane().splitType);
    EXPECT_EQ(-1, sheet->GetFreezePane().topRow);
    EXPECT_EQ(-1, sheet->GetFreezePane().leftCol);
    EXPECT_EQ(0u, sheet->Name().m_ulCount);
    EXPECT_FALSE(sheet->IsPresentationModified());
    EXPECT_FALSE(sheet->CanInsertRow()); // no rows until ResetL
    CsString name;
    name.append("Data");
    sheet->SetNameL(name);
    EXPECT_TRUE(sheet->Name() == "Data");
}

TEST(SpreadSheet, EmptyCellsAreNotStored)
{
    Sheet s;
    s.set(2, 3, 1.0);
    TCell empty(2, 3);
    s.sheet->SetCellL(empty); // value type 0, format 0, no formula: a clear
    EXPECT_TRUE(s.sheet->IsCellEmpty(2, 3));
    EXPECT_EQ(0, s.sheet->GetCellCount());

    TCell formatted(2, 3);
    // A format alone is enough to keep a record, even with no value.
    formatted.formatIndex = 3;
    s.sheet->SetCellL(formatted);
    EXPECT_FALSE(s.sheet->IsCellEmpty(2, 3));
    TCell withFormula(5, 5);
    // Index 0 is a real formula index, so this record is stored although its value is empty.
    withFormula.formulaIndex = 0;
    s.sheet->SetCellL(withFormula);
    TCell emptyAlt(6, 6);
    // An empty value made with 5 differs from the default one and is kept, which brings the count
    // to three: (2,3), (5,5) and (6,6).
    emptyAlt.value = TCellData::Empty(5);
    s.sheet->SetCellL(emptyAlt);
    EXPECT_EQ(3, s.sheet->GetCellCount());

    TCell copy(2, 3);
    ASSERT_TRUE(s.sheet->GetCellCopy(copy));
    EXPECT_EQ(3, copy.formatIndex);
    TCell untouched(7, 7);
    // A miss must leave the caller's cell as it was; 42 would be lost if defaults were written
    // back.
    untouched.formatIndex = 42;
    EXPECT_FALSE(s.sheet->GetCellCopy(untouched));
    EXPECT_EQ(42, untouched.formatIndex);
}

TEST(SpreadSheet, MaxRowFollowsSetsAndClears)
{
    Sheet s;
    s.set(4, 1, 1.0);
    s.set(9, 7, 2.0);
    EXPECT_EQ(10, s.sheet->GetNumNonEmptyRows());
    EXPECT_EQ(8, s.sheet->GetNumNonEmptyCols());
    // The removed cell held both maxima, so both must drop to those of (4,1), giving 5 rows and 2
    // columns.
    s.clear(9, 7);
    EXPECT_EQ(5, s.sheet->GetNumNonEmptyRows());
    EXPECT_EQ(2, s.sheet->GetNumNonEmptyCols());
    s.clear(4, 1);
    EXPECT_EQ(1, s.sheet->GetNumNonEmptyRows());
    EXPECT_EQ(1, s.sheet->GetNumNonEmptyCols());
    s.clear(4, 1); // nothing stored: nothing happens
    EXPECT_EQ(0, s.sheet->GetCellCount());

    EXPECT_TRUE(s.sheet->CanInsertRow());
    // Inserting a row would push the last one off the sheet, so a cell in row 65535 forbids it.
    // Columns are still free until column 255 is used.
    s.set(65535, 0, 1.0);
    EXPECT_FALSE(s.sheet->CanInsertRow());
    EXPECT_TRUE(s.sheet->CanInsertColumn());
    s.set(0, 255, 1.0);
    EXPECT_FALSE(s.sheet->CanInsertColumn());
}

TEST(SpreadSheet, ViewState)
{
    // Outlives the sheet, whose death ends the last filter data.
    int deaths = 0;
    Sheet s;
    TPane pane;
    pane.paneType = TPane::EBottomRight;
    pane.ySplit = 2;
    // With no column split the position's column is -1, while its row is the top row plus the
    // split, 10 + 2 = 12. A split of 3 then gives column 5 + 3 = 8.
    pane.xSplit = -1;
    s.sheet->SetFreezePane(pane);
    s.sheet->SetTopLeftCell(TCellRef(10, 5));
    EXPECT_EQ(TCellRef(12, -1), s.sheet->GetFreezePanePosition());
    pane.xSplit = 3;
    s.sheet->SetFreezePane(pane);
    EXPECT_EQ(TCellRef(12, 8), s.sheet->GetFreezePanePosition());

    EXPECT_EQ(nullptr, s.sheet->GetSelection(TPane::ENone));
    EXPECT_EQ(nullptr, s.sheet->GetSelection(TPane::ETopLeft));
    TSelection* first = new TSelection(TCellRef(1, 1));
    first->ranges.push_back(TCellRange(TCellRef(1, 1), TCellRef(3, 3)));
    // The sheet takes ownership, so first must not be used once another selection is set for the
    // same pane.
    s.sheet->SetSelection(TPane::EBottomLeft, first);
    EXPECT_EQ(first, s.sheet->GetSelection(TPane::EBottomLeft));
    s.sheet->SetSelection(TPane::EBottomLeft, new TSelection(TCellRef(2, 2))); // first is deleted
    EXPECT_EQ(TCellRef(2, 2), s.sheet->GetSelection(TPane::EBottomLeft)->activeCell);
    s.sheet->SetSelection(TPane::ENone, new TSelection()); // not stored, not leaked
    EXPECT_EQ(nullptr, s.sheet->GetSelection(TPane::ENone));

    // Only the second call, which moves to (4,1), marks the presentation modified.
    s.sheet->SetActiveCellAndMarkPresDirty(TCellRef(0, 0));
    EXPECT_FALSE(s.sheet->IsPresentationModified());
    s.sheet->SetActiveCellAndMarkPresDirty(TCellRef(4, 1));
    EXPECT_TRUE(s.sheet->IsPresentationModified());
    EXPECT_EQ(TCellRef(4, 1), s.sheet->GetActiveCell());

    s.sheet->SetOpaqueFilterData(new CountingFilterData(7, deaths));
    EXPECT_EQ(nullptr, s.sheet->GetOpaqueFilterData(8));
    ASSERT_NE(nullptr, s.sheet->GetOpaqueFilterData(7));
    // Replacing the data deletes the old object, hence one death. The lookup answers only for the
    // id now held.
    s.sheet->SetOpaqueFilterData(new CountingFilterData(8, deaths));
    EXPECT_EQ(1, deaths);
    EXPECT_EQ(8, static_cast<const ISpreadSheet*>(s.sheet)->GetOpaqueFilterData(8)->id);

    TB_Charts& charts = s.sheet->Charts();
    EXPECT_EQ(&charts, &s.sheet->Charts());
    charts.Add(new Chart::CChart());
    EXPECT_EQ(1, s.sheet->Charts().Count());
}

TEST(SpreadSheet, ResetKeepsRowRunsAndEmptiesTheRest)
{
    Sheet s;
    s.set(3, 3, 1.0);
    s.sheet->Rows().Set(1, 2, TRowColInfo(300, -1, 0, false));
    s.sheet->Columns().Set(1, 2, TRowColInfo(900, -1, 0, false));
    s.sheet->SetTopLeftCell(TCellRef(5, 5));
    s.sheet->SetSelection(TPane::ETopLeft, new TSelection());
    s.sheet->ResetL(100, 10);
    EXPECT_EQ(100, s.sheet->GetNumRows());
    EXPECT_EQ(10, s.sheet->GetNumCols());
    EXPECT_EQ(0, s.sheet->GetCellCount());
    EXPECT_EQ(1, s.sheet->GetNumNonEmptyRows());
    EXPECT_EQ(TCellRef(0, 0), s.sheet->GetTopLeftCell());
    EXPECT_EQ(nullptr, s.sheet->GetSelection(TPane::ETopLeft));
    // Row runs survive ResetL while column runs do not, so a sheet that is reset still carries its
    // earlier row settings.
    EXPECT_EQ(1u, s.sheet->Rows().Count());
    EXPECT_EQ(0u, s.sheet->Columns().Count());
}

TEST(SpreadSheet, OutOfSheetPositionsAreRefused)
{
    Sheet s;
    s.set(1, 1, 1.0);
    // Each pair is one step past an edge: below, above, right and left of the 65536 by 256 sheet.
    const int bad[][2] = {{65536, 0}, {-1, 0}, {0, 256}, {0, -1}};
    for (const auto& p : bad)
        EXPECT_EQ(22545, codeOf([&] { s.sheet->IsCellEmpty(p[0], p[1]); }));
    TCell forged(0, 0);
    // The key is written directly to get past the row and column constructor. 1 << 24 equals 65536
    // * 256, the number of positions on the sheet.
    forged.key = 1 << 24;
    forged.value = TCellData::Number(1.0);
    EXPECT_EQ(22545, codeOf([&] { s.sheet->SetCellL(forged); }));
    forged.key = -5;
    EXPECT_EQ(22545, codeOf([&] { s.sheet->SetCellL(forged); }));
    // A refused store must change neither the cells nor the limits; (1,1) alone still gives 2
    // rows.
    EXPECT_EQ(1, s.sheet->GetCellCount());
    EXPECT_EQ(2, s.sheet->GetNumNonEmptyRows());
}

// maxRow, maxCol, RowHasContent, ColumnHasContent, CanInsertRow and the
// iteration order against a scan of a plain set of positions, with few cells
// and with cells in several storage chunks.
TEST(SpreadSheet, AgreesWithAScanOfTheStoredCells)
{
    // The fixed seed makes a failing step repeatable.
    std::mt19937 rng(37);
    for (int target : {60, 600})
    {
        Sheet s;
        s.sheet->ResetL(40, 256); // few rows, so row insertion can be refused
        std::set<std::pair<int, int>> model;
        // 40 rows by 31 columns give 1240 positions, enough room for the target of 600.
        std::uniform_int_distribution<int> rowOf(0, 39), colOf(0, 30);
        for (int step = 0; step < 6000; ++step)
        {
            const int row = rowOf(rng), col = colOf(rng);
            // Below the target three steps in four add a cell; from there on it is one in two, so
            // the count climbs and then hovers around the target.
            const bool add = static_cast<int>(model.size()) < target ? (rng() % 4 != 0) : (rng() % 2 == 0);
            if (add)
            {
                // Step 0 stores the number 0, which must count as content like any other number.
                s.set(row, col, step);
                model.insert({row, col});
            }
            else
            {
                // Clear a stored cell most of the time, so the maxima move.
                if (!model.empty() && rng() % 3 != 0)
                {
                    auto it = model.begin();
                    std::advance(it, rng() % model.size());
                    const auto p = *it;
                    s.clear(p.first, p.second);
                    model.erase(it);
                }
                else
                {
                    // The position may hold nothing, in which case both the sheet and the model
                    // must stay unchanged.
                    s.clear(row, col);
                    model.erase({row, col});
                }
            }
            // Starting at 0 matches the sheet's own floor, so an empty model also expects 1 and 1.
            int maxRow = 0, maxCol = 0;
            for (const auto& p : model)
            {
                maxRow = std::max(maxRow, p.first);
                maxCol = std::max(maxCol, p.second);
            }
            ASSERT_EQ(maxRow + 1, s.sheet->GetNumNonEmptyRows()) << step;
            ASSERT_EQ(maxCol + 1, s.sheet->GetNumNonEmptyCols()) << step;
            ASSERT_EQ(maxRow + 1 < 40, s.sheet->CanInsertRow());
            ASSERT_EQ(static_cast<int>(model.size()), s.sheet->GetCellCount());
            if (step % 50 == 0)
            {
                for (int r = 0; r < 40; ++r)
                {
                    bool has = false;
                    for (const auto& p : model)
                        has = has || p.first == r;
                    ASSERT_EQ(has, s.sheet->RowHasContent(r)) << r;
                }
                // Column 31 is never filled, so one column is certain to be empty.
                for (int c = 0; c <= 31; ++c)
                {
                    bool has = false;
                    for (const auto& p : model)
                        has = has || p.second == c;
                    ASSERT_EQ(has, s.sheet->ColumnHasContent(c)) << c;
                }
                std::vector<std::pair<int, int>> order;
                for (auto it = s.sheet->begin(); it != s.sheet->end(); ++it)
                    order.push_back({it->second.Row(), it->second.Col()});
                // The set sorts by row and then column, so iteration must follow that order. The
                // four-iterator form also fails when the lengths differ.
                ASSERT_TRUE(std::equal(order.begin(), order.end(), model.begin(), model.end()));
            }
        }
        // Makes sure the larger run really ended with more than 255 cells.
        if (target > 255)
        {
            EXPECT_GT(s.sheet->GetCellCount(), 255);
        }
    }
}

// Cells stored together read as the same cells stored one by one, with the
// same counts and limits: batches in key order past the last stored cell
// (through the first arrays' growth and many arrays), and batches that are
// not (keys before the last, a key twice, an empty record that clears a
// stored cell or names none).
TEST(SpreadSheet, CellsStoredTogetherEqualCellsStoredOneByOne)
{
    auto number = [](int row, int col, double v) {
        TCell c(row, col);
        c.value = TCellData::Number(v);
        c.formatIndex = col % 3;
        return c;
    };
    auto empty = [](int row, int col) { return TCell(row, col); };
    std::vector<TCell> ascending;
    // Start and spacing vary by row, yet keys still ascend: row 2 has columns 2, 5, 8 up to 29,
    // row 3 has 3, 4, 5 up to 29. All lie after (1,200), the last cell of the batch before.
    for (int row = 2; row < 40; ++row)
        for (int col = row % 7; col < 30; col += 1 + row % 3)
            ascending.push_back(number(row, col, row * 1000 + col));
    // Batches build on each other in the same two sheets, so their order matters. For example, the
    // fifth replaces (0,5) from the second and inserts (3,1) among the ascending cells, since row
    // 3 there starts at column 3.
    const std::vector<std::vector<TCell>> batches = {
        {},
        {number(0, 5, 1)},
        {number(0, 6, 2), number(1, 0, 3), number(1, 200, 4)},
        ascending,
        {number(0, 5, 9), number(3, 1, 10)},                    // before the last: replaced
        {number(50, 1, 11), number(50, 1, 12)},                 // one key twice: the second stays
        {number(60, 2, 13), number(59, 3, 14)},                 // descending
        {number(61, 0, 15), empty(61, 4), number(61, 9, 16)},   // an empty record past the last
        {empty(1, 200), number(70, 0, 17)},                     // an empty record that clears a cell
    };
    Sheet together, oneByOne;
    for (size_t b = 0; b < batches.size(); ++b)
    {
        SCOPED_TRACE(b);
        // The first batch is empty, so a count of zero must be accepted, where data() may be null.
        together.sheet->SetCellsL(batches[b].data(), batches[b].size());
        for (const TCell& c : batches[b])
            oneByOne.sheet->SetCellL(c);
        std::vector<TCell> a, o;
        for (const auto& e : *together.sheet)
            a.push_back(e.second);
        for (const auto& e : *oneByOne.sheet)
            o.push_back(e.second);
        // Compares the cells and their iteration order.
        ASSERT_EQ(o, a);
        EXPECT_EQ(oneByOne.sheet->GetNumNonEmptyRows(), together.sheet->GetNumNonEmptyRows());
        EXPECT_EQ(oneByOne.sheet->GetNumNonEmptyCols(), together.sheet->GetNumNonEmptyCols());
        // Runs over all 256 columns, so it sees column 200 filled by the third batch and emptied
        // by the last, after which the limits are 71 rows and 30 columns.
        for (int c = 0; c < 256; ++c)
            ASSERT_EQ(oneByOne.sheet->ColumnHasContent(c), together.sheet->ColumnHasContent(c)) << c;
    }
    EXPECT_GT(together.sheet->GetCellCount(), 300);
}

}  // namespace spread_sheet_test
