/*
 * Checks table lookups by text offset and nesting level, then the repair of vertical merges when
 * whole rows are deleted. The first test puts its queries to one document with a nested table, so
 * the expected values are offsets into that layout. The second builds a fresh document per case,
 * deletes rows inside a transaction and compares the first column's merge flags after the
 * deletion, its undo and its redo. Small helpers turn runs and merge flags into short strings,
 * which lets the expectations sit in case tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleter.h"
#include "engines/wordprocessing/operations/SC_TableUtils.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"
#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "formats/word/WrdParagraphProperties.h"

using namespace ORX::SCEngine;
using ORX::SC_Operations::SC_RangeDeleter;
using ORX::Smart_ptr;
using zvwp::Cell;
using zvwp::kMergeFirst;
using zvwp::kMergeGoesOn;
using zvwp::kNotMerged;

namespace {

// Writes a run as its start and length, so "13+14" covers offsets 13 to 26. A null pointer becomes
// "none", which lets a missing row or cell be compared like a found one.
std::string span(const Smart_ptr<SC_BaseRun>& run)
{
    return run ? std::to_string(run->Anchor()) + "+" + std::to_string(run->NumChars()) : "none";
}

} // namespace

// A 2 x 3 table after "before", with a 2 x 2 table nested in cell (1,1):
// before\n 0-6 | a 7 b 9 c 11 | d 13 [w 15 x 17 | y 19 z 21] e 23 f 25 |
// after 27.
TEST(SC_TableUtils, AnswersNestingQueries)
{
    // Each cell takes its text plus one end mark, so a, b and c fill 7 to 12 and the second row
    // starts at 13. The nested cells come first within their outer cell, before its own "e" at 23.
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder()
            .Paragraph("before")
            .TableOf({{Cell{"a"}, Cell{"b"}, Cell{"c"}},
                      {Cell{"d"}, Cell{"e", kNotMerged, {{Cell{"w"}, Cell{"x"}}, {Cell{"y"}, Cell{"z"}}}}, Cell{"f"}}})
            .Paragraph("after")
            .Build();
    // Stops the test if the document is malformed, since the offsets below would then mean
    // nothing.
    ASSERT_EQ("", zvwp::CheckInvariants(*doc));
    Scribent_DOM& d = *doc;
    typedef SC_TableUtils U;

    // Offsets 16 and 22 are the end marks of w and z and still count as nested; 23 is already back
    // in the outer cell.
    struct Level
    {
        uint32_t offset;
        uint16_t level;
    } levels[] = {{3, 0}, {7, 1}, {16, 2}, {22, 2}, {23, 1}, {28, 0}};
    for (const Level& l : levels)
        EXPECT_EQ(l.level, U::GetTableNestingLevel(d, 0, l.offset)) << l.offset;

    // 16 and 20 lie in different inner rows but in one outer cell, which gives 1. 7 and 13 are in
    // the same table but in different rows, which gives 0 although each alone is at level 1.
    struct Common
    {
        uint32_t a, b;
        uint16_t level;
    } commons[] = {{16, 20, 1}, {15, 17, 2}, {16, 16, 2}, {3, 8, 0}, {7, 13, 0}, {13, 27, 0}, {7, 7, 1}};
    for (const Common& c : commons)
        EXPECT_EQ(c.level, U::RangeCommonNestingLevel(d, 0, SC_CursorRange(c.a, c.b))) << c.a << "-" << c.b;

    // The level picks which enclosing row or cell is wanted, 1 being the outermost. At 16, level 1
    // gives the outer cell 15+10: four inner cells of two characters, then "e" and its mark. Level
    // 0, or a level deeper than the offset's nesting, gives none.
    struct At
    {
        uint32_t offset;
        uint16_t level;
        const char* row;
        const char* cell;
    } ats[] = {{16, 0, "none", "none"}, {16, 1, "13+14", "15+10"}, {16, 2, "15+4", "15+2"},
               {16, 3, "none", "none"}, {3, 1, "none", "none"},   {20, 2, "19+4", "19+2"}};
    for (const At& a : ats)
    {
        EXPECT_EQ(a.row, span(U::GetTableRow(d, 0, a.offset, a.level))) << a.offset << "/" << a.level;
        EXPECT_EQ(a.cell, span(U::GetTableCell(d, 0, a.offset, a.level))) << a.offset << "/" << a.level;
    }

    Smart_ptr<SC_TableRow> row0 = U::GetTableRow(d, 0, 7, 1);
    Smart_ptr<SC_TableRow> row1 = U::GetTableRow(d, 0, 13, 1);
    // Offset 15 lies in the outer second row and in the first inner row at once; passing level 2
    // selects the inner one.
    Smart_ptr<SC_TableRow> inner0 = U::GetTableRow(d, 0, 15, 2);
    Smart_ptr<SC_TableRow> inner1 = U::GetTableRow(d, 0, 19, 2);
    EXPECT_EQ(1, U::GetTableRowNestingLevel(d, 0, *row1));
    EXPECT_EQ(2, U::GetTableRowNestingLevel(d, 0, *inner1));

    // The index counts a row's own cells and skips nested ones: index 2 of row1 is f at 25, not a
    // cell of the inner table. An index equal to the cell count gives none.
    struct ByIndex
    {
        Smart_ptr<SC_TableRow> row;
        uint32_t index;
        const char* cell;
    } byIndex[] = {{row1, 0, "13+2"}, {row1, 1, "15+10"}, {row1, 2, "25+2"}, {row1, 3, "none"},
                   {inner1, 1, "21+2"}, {inner1, 2, "none"}, {row0, 2, "11+2"}};
    for (const ByIndex& b : byIndex)
        EXPECT_EQ(b.cell, span(U::GetCellInRowByIndex(d, 0, *b.row, b.index))) << span(b.row) << "/" << b.index;

    // The flag is true for the row above and false for the row below. The search stays within the
    // row's own table: inner0 has no neighbour above, although the outer table has a row there.
    uint32_t out = 99;
    EXPECT_FALSE(U::GetVertAlignedNeighborCell(d, 0, *row0, 1, true, out));
    EXPECT_TRUE(U::GetVertAlignedNeighborCell(d, 0, *row0, 1, false, out));
    EXPECT_EQ(1u, out);
    EXPECT_TRUE(U::GetVertAlignedNeighborCell(d, 0, *inner1, 0, true, out));
    EXPECT_EQ(0u, out);
    EXPECT_FALSE(U::GetVertAlignedNeighborCell(d, 0, *inner0, 0, true, out));
    EXPECT_FALSE(U::GetVertAlignedNeighborCell(d, 0, *row1, 2, false, out));

    // Properties fresh from init() read as level 1, not 0, through both the free function and the
    // member.
    WrdParagraphProperties zero;
    zero.init();
    EXPECT_EQ(1, getTableNestingLevel(zero));
    EXPECT_EQ(1, zero.getTableNestingLevel());
    zero.setTableNestingLevel(2);
    EXPECT_EQ(2, getTableNestingLevel(zero));
}

namespace {

// Column 0's merge flags of every row ("F" first, "C" continued, "-" not
// merged), checking that each cell's descriptor says what its row says.
std::string mergeColumn(Scribent_DOM& doc)
{
    std::string out;
    SC_TableRowList& rows = doc.MainTextStory().TableRowList();
    for (SC_TableRowList::iterator it = rows.begin(); it != rows.end(); ++it)
    {
        const SC_TableRow& row = static_cast<const SC_TableRow&>(**it);
        const SC_TableProperties* p = SC_TablePropsRetriever::GetProperties(doc, 0, row);
        for (uint8_t c = 0; c < p->getNumCellsInRow(); ++c)
        {
            // The merge flags are held in the row's properties and also reached through the cell,
            // so the two are compared for every column, not just the reported one. An update that
            // missed either side fails here.
            Smart_ptr<SC_TableCellDescriptor> own =
                const_cast<SC_TableProperties*>(p)->getTableCellDescriptorPtr(c);
            Smart_ptr<SC_TableCell> cell = SC_TableUtils::GetCellInRowByIndex(doc, 0, row, c);
            EXPECT_EQ(own->GetIsVerticallyMergedCell(), cell->GetTableCellDesc()->GetIsVerticallyMergedCell());
            EXPECT_EQ(own->GetIsFirstInSetOfVerticallyMergedCells(),
                      cell->GetTableCellDesc()->GetIsFirstInSetOfVerticallyMergedCells());
            // The first-cell flag is tested before the merged flag, so a cell carrying both reads
            // "F".
            if (c == 0)
                out += std::string(out.empty() ? "" : " ") +
                       (own->GetIsFirstInSetOfVerticallyMergedCells() ? "F"
                        : own->GetIsVerticallyMergedCell()         ? "C"
                                                                   : "-");
        }
    }
    return out;
}

} // namespace

// Removing rows of a table whose first column is merged vertically: the
// rows meeting at the removal get merge flags that agree, each cell of a
// changed row gets its descriptor again; undo and redo follow.
TEST(SC_DeleteRows_TablePropsUpdater, RepairsMergedColumn)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> merge; // column 0, per row
        // Both row numbers are inclusive. Row r starts at 4 + 9r, and the range ends where the row
        // after the last one starts, so removing rows 1 to 2 deletes from 13 up to 31.
        uint32_t first, last;        // rows removed
        const char* flags;
        // Cell property commands expected in the step: 3 when one remaining row's flags change,
        // one for each of its three cells, and 0 when the remaining flags already agree. Removing
        // the top turns the next row from "C" to "F"; leaving a single merged row turns it to "-".
        size_t cellCommands;
    } cases[] = {
        {"middle of the merge", {kMergeFirst, kMergeGoesOn, kMergeGoesOn, kNotMerged}, 1, 1, "F C -", 0},
        {"top of the merge", {kMergeFirst, kMergeGoesOn, kMergeGoesOn, kNotMerged}, 0, 0, "F C -", 3},
        {"bottom of the merge", {kMergeFirst, kMergeGoesOn, kMergeGoesOn, kNotMerged}, 2, 2, "F C -", 0},
        {"all but the first", {kMergeFirst, kMergeGoesOn, kMergeGoesOn, kNotMerged}, 1, 2, "- -", 3},
        {"all but the last", {kMergeFirst, kMergeGoesOn, kMergeGoesOn, kNotMerged}, 0, 1, "- -", 3},
        // A starting cell with nothing above and a continuing cell below
        // keeps its merge.
        {"start stays", {kNotMerged, kMergeFirst, kMergeGoesOn, kMergeGoesOn}, 0, 0, "F C C", 0},
    };
    for (const Case& c : cases)
    {
        std::vector<std::vector<Cell>> rows;
        for (size_t r = 0; r < c.merge.size(); ++r)
            rows.push_back({Cell{"a" + std::to_string(r), c.merge[r]}, Cell{"b" + std::to_string(r)},
                            Cell{"c" + std::to_string(r)}});
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("top").TableOf(rows).Paragraph("end").Build();
        const std::string original = mergeColumn(*doc);
        // "top\n" then rows of nine characters.
        const SC_CursorRange range(4 + 9 * c.first, 13 + 9 * c.last);
        SC_TransactionManager& tm = doc->GetTransactionManager();
        // The deletion runs inside an open transaction, so the text removal and the flag repair
        // become one step that a single Undo takes back.
        tm.OpenTransaction(Smart_ptr<SC_EditContext>(new SC_RemoveCharRangeContext(range)));
        SC_RangeDeleter()(*doc, 0, range);
        tm.CloseTransaction(true);
        ASSERT_EQ("", zvwp::CheckInvariants(*doc)) << c.name;
        EXPECT_EQ(c.flags, mergeColumn(*doc)) << c.name;
        // Read before Undo, while the deletion is still the latest step.
        const Smart_ptr<SC_CompoundCommand>& step = doc->CommandStackMonitor().Top()->GetCommand();
        size_t cellCommands = 0;
        for (size_t i = 0; i < step->Count(); ++i)
            cellCommands += dynamic_cast<SC_UpdateTableCellPropsCommand*>(step->At(i).get()) ? 1 : 0;
        EXPECT_EQ(c.cellCommands, cellCommands) << c.name;
        doc->Undo();
        EXPECT_EQ(original, mergeColumn(*doc)) << c.name;
        doc->Redo();
        EXPECT_EQ(c.flags, mergeColumn(*doc)) << c.name;
    }
}
