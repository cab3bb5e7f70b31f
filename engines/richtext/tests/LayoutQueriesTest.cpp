// The layout queries over helper-built documents in continuous layout with
// the test font (characters 200 twips wide, lines 200 high).
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_LayoutUtils.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace layout_queries_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;
using zvwp::Cell;

// Builds a document and lays it out in one step, so that a test can query it straight away. The
// members are declared in dependency order: the adapter refers to the document, the paginator to
// the adapter, the layout to both and the utilities to the layout. Initialization follows
// declaration order, so moving a member would hand out references to objects not yet built.
struct Laid
{
    explicit Laid(const zvwp::DocumentBuilder& builder)
        : doc(builder.Build()), adapter(*doc), paginator(adapter),
          layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                 Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), ZV_RichTextLayoutContext::kMainTextStory),
          utils(layout)
    {
        // The tests query right after construction, so the lines and tables must exist by the end
        // of it.
        layout.LayoutScreen(0, 500, 2000);
    }
    // A null line becomes -1, which no real line start equals, so a missing neighbour fails a
    // comparison instead of being dereferenced.
    int lineStart(const ZV_RichTextLayoutSegment* line) const { return line ? line->GetAbsBegCharPos() : -1; }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    SC_DomAdapter adapter;
    ZV_RichTextPaginator paginator;
    ZV_RichTextLayout layout;
    ZV_LayoutUtils utils;
};

// "before|" (0-6), a 3 × 3 table of "a1|".."c3|" (rows at 7, 16, 25), "after|" (34).
zvwp::DocumentBuilder threeByThree()
{
    // Each cell is two letters and its mark, so a row takes 9 positions and the table 27. For
    // example, b2 begins at 7 + 9 + 3 = 19.
    return zvwp::DocumentBuilder()
        .Paragraph("before")
        .Table({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}})
        .Paragraph("after");
}

TEST(ZV_LayoutUtils, TablePositions)
{
    Laid l(threeByThree());
    ZV_LayoutUtils& u = l.utils;
    EXPECT_FALSE(u.IsInTable(-1));
    EXPECT_EQ(0, u.TableNestingLevel(3));
    EXPECT_EQ(1, u.TableNestingLevel(20));
    // Levels count from 1 for the outermost table; level 0, or one deeper than the position lies,
    // gives null.
    EXPECT_EQ(nullptr, u.GetTable(8, 0));
    EXPECT_EQ(nullptr, u.GetTable(8, 2));
    ZV_RichTextTable* table = u.GetTable(8, 1);
    ASSERT_TRUE(table);
    EXPECT_EQ(7, table->GetAbsBegCharPos());
    EXPECT_EQ(27, table->length());
    EXPECT_EQ(table, u.GetRow(30, 1)->table());
    // Position 30 is the mark of b3, whose cell begins one cell into the third row: 25 + 3 = 28.
    EXPECT_EQ(28, u.GetCell(30, 1)->GetAbsBegCharPos());
    EXPECT_EQ(7, u.GetTableStartPosition(30));
    // End positions are exclusive: 7 + 27 = 34 is already the first character of "after".
    EXPECT_EQ(34, u.GetTableEndPosition(8));
    // The third row, whatever the rows before it.
    EXPECT_EQ(25, u.GetTableRowStartPosition(29));
    EXPECT_EQ(34, u.GetTableRowEndPosition(29));
    // A row's end is also the start of the next row: 16 + 9 = 25.
    EXPECT_EQ(25, u.GetTableRowEndPosition(16));

    struct Flag
    {
        const char* name;
        bool (ZV_LayoutUtils::*query)(int) const;
        int pos;
        bool expected;
    };
    // The last position of a cell is its mark, not its last letter: b1 holds 10 and 11, and its
    // mark is 12. Likewise 33 is the mark of c3 and 39 the mark of "after".
    const Flag flags[] = {
        {"first in table", &ZV_LayoutUtils::IsFirstInTable, 7, true},
        {"first in table (second cell)", &ZV_LayoutUtils::IsFirstInTable, 10, false},
        {"last in table", &ZV_LayoutUtils::IsLastInTable, 33, true},
        {"first in cell", &ZV_LayoutUtils::IsFirstInTableCell, 10, true},
        {"first in cell (inside)", &ZV_LayoutUtils::IsFirstInTableCell, 11, false},
        {"last in cell", &ZV_LayoutUtils::IsLastInTableCell, 12, true},
        {"first after table", &ZV_LayoutUtils::IsFirstCharAfterTable, 34, true},
        {"last before table", &ZV_LayoutUtils::IsLastCharBeforeTable, 6, true},
        {"outside", &ZV_LayoutUtils::IsFirstInTable, 0, false},
        {"last char", &ZV_LayoutUtils::IsLastCharInDocument, 39, true},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(f.expected, (u.*f.query)(f.pos)) << f.name;

    EXPECT_TRUE(u.AreInSameTable(8, 30));
    EXPECT_TRUE(u.AreInSameTable(30, 8));
    EXPECT_FALSE(u.AreInSameTable(3, 8));
    EXPECT_FALSE(u.AreInSameTable(8, 35));
    EXPECT_TRUE(u.AreInSameTableCell(7, 8));
    // Positions 8 and 11 share a row but lie in a1 and b1.
    EXPECT_FALSE(u.AreInSameTableCell(8, 11));
    EXPECT_EQ(table, u.CommonParentTable(8, 30));
    EXPECT_EQ(nullptr, u.CommonParentTable(8, 35));
    // Into a table from outside is "higher"; within one cell neither.
    EXPECT_TRUE(u.IsMovingToHigherNestedElement(2, 8));
    EXPECT_FALSE(u.IsMovingToHigherNestedElement(7, 8));
    EXPECT_FALSE(u.IsMovingToHigherNestedElement(8, 8));
    // A negative position stands for no place in the document, so no move is reported.
    EXPECT_FALSE(u.IsMovingToHigherNestedElement(-1, 8));
    EXPECT_TRUE(u.IsMovingToLowerNestedElement(8, 35));
    EXPECT_FALSE(u.IsMovingToLowerNestedElement(7, 8));
}

TEST(ZV_LayoutUtils, LinesAcrossCells)
{
    Laid l(threeByThree());
    ZV_LayoutUtils& u = l.utils;
    struct Move
    {
        int from;
        bool below;
        int to;
    };
    // Moves between rows keep the column, but entering the table from below does not depend on
    // one: 34 goes up to a3 at 25.
    const Move moves[] = {
        {31, true, 34}, // last cell of the last row: the line after the table
        {7, true, 16},  // a1 to a2
        {10, true, 19}, // b1 to b2
        {19, false, 10},
        {16, false, 7},
        {7, false, 0},  // first row: the line before the table
        {0, true, 7},
        {34, false, 25}, // from below into the first cell of the last row
    };
    for (const Move& m : moves)
    {
        ZV_RichTextLayoutSegment* line = u.lineAtChar(m.from);
        // The line is dereferenced next, so a null one has to end the test here.
        ASSERT_TRUE(line) << m.from;
        ZV_RichTextLayoutSegment* to = m.below ? u.GetLineBelow(*line) : u.GetLineAbove(*line);
        EXPECT_EQ(m.to, l.lineStart(to)) << m.from << (m.below ? " down" : " up");
    }
    EXPECT_EQ(nullptr, u.GetLineAbove(*u.lineAtChar(0)));
    // Both lookups must yield the same line object, not just equal positions.
    EXPECT_EQ(u.lineAtChar(11), u.findParaByAbsPos(11)->children().front().get());
}

TEST(ZV_LayoutUtils, NestedTables)
{
    // Nested "n1|n2|" (0-5) before "x|" (6) in the first outer cell, "y|" (8), then "z|" (10).
    Laid l(zvwp::DocumentBuilder()
               .TableOf({{Cell("x", zvwp::kNotMerged, {{Cell("n1"), Cell("n2")}}), Cell("y")}})
               .Paragraph("z"));
    ZV_LayoutUtils& u = l.utils;
    EXPECT_EQ(2, u.TableNestingLevel(0));
    ASSERT_TRUE(u.GetTable(0, 2));
    EXPECT_EQ(2, u.GetTable(0, 2)->nestingLevel());
    EXPECT_EQ(1, u.GetTable(0, 1)->nestingLevel());
    EXPECT_EQ(nullptr, u.GetTable(6, 2));
    // Without a level argument the innermost table at the position counts. Position 6 is in the
    // outer table only, while 3 is in the nested one, hence the different ends 10 and 6 below.
    EXPECT_EQ(0, u.GetTableStartPosition(6));
    EXPECT_EQ(6, u.GetTableEndPosition(3));
    EXPECT_EQ(10, u.GetTableEndPosition(6));
    // "Higher" means a greater nesting level: 6 is at level 1 and 0 at level 2.
    EXPECT_TRUE(u.IsMovingToHigherNestedElement(6, 0));
    EXPECT_FALSE(u.IsMovingToHigherNestedElement(0, 6));
    EXPECT_TRUE(u.IsMovingToLowerNestedElement(0, 6));
    EXPECT_EQ(u.GetTable(0, 1), u.CommonParentTable(0, 8));
    // Positions 0 and 4 lie in n1 and n2, so the deepest table they share is the nested one.
    EXPECT_EQ(u.GetTable(0, 2), u.CommonParentTable(0, 4));
}

TEST(ZV_LayoutUtils, WordBounds)
{
    Laid l(zvwp::DocumentBuilder().Paragraph("hello world").Paragraph(std::string(300, 'a')));
    ZV_LayoutUtils& u = l.utils;
    // The end takes in the space after the word: "hello" is 0 to 4, the space 5, the end 6.
    EXPECT_EQ(6, u.GetEndPosOfWord(0));
    EXPECT_EQ(6, u.GetBegPosOfWord(8));
    EXPECT_EQ(0, u.GetBegPosOfWord(3));
    EXPECT_EQ(0, u.GetBegPosOfWord(-1));
    EXPECT_EQ(0, u.GetBegPosOfWord(10000));
    EXPECT_EQ(0, u.GetEndPosOfWord(10000));
    // A long word: 75 characters are read, from pos − 74.
    EXPECT_EQ(12, u.GetBegPosOfWord(22));
    // The window counts the position itself: 212 − 74 = 138, which is 12 + 126. From 22 it would
    // reach back past the paragraph's start, so the result there is 12.
    EXPECT_EQ(12 + 126, u.GetBegPosOfWord(12 + 200));
    EXPECT_EQ(12 + 75, u.GetEndPosOfWord(12));
}

} // namespace layout_queries_test
