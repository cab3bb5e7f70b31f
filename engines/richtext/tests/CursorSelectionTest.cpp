// The selection, its table-aware extension and the edit helper's ranges over
// helper-built documents in continuous layout.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/CursorSelectionMode.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_EditHelper.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cursor_selection_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

TEST(ZV_CursorSelection, InvariantKeepingOperations)
{
    ZV_CursorSelection s(2, 2, 10);
    s.setCursor(10, false); // the size itself: nothing
    EXPECT_EQ(ZV_CursorSelection(2, 2, 10), s);
    s.setCursor(-1, true);
    EXPECT_EQ(ZV_CursorSelection(2, 2, 10), s);
    EXPECT_TRUE(s.isPosIncludedInSelection(2));
    EXPECT_FALSE(s.isPosIncludedInSelection(3));
    s.setCursor(5, true);
    EXPECT_EQ(ZV_CursorSelection(2, 5, 10), s);
    EXPECT_TRUE(s.isPosIncludedInSelection(4));
    EXPECT_FALSE(s.isPosIncludedInSelection(5));
    s.setCursor(9, false);
    s.moveCursorRight(true);
    EXPECT_EQ(9u, s.cursor);
    s.moveCursorLeft(true);
    EXPECT_EQ(ZV_CursorSelection(9, 8, 10), s);
    // A shorter document: valid ends go to its last character.
    s.setDocSize(4);
    EXPECT_EQ(ZV_CursorSelection(3, 3, 4), s);
    s.setDocSize(-2);
    EXPECT_EQ(4u, s.docSize);
    s.setDocSize(0);
    EXPECT_EQ(ZV_CursorSelection(0, 0, 0), s);
}

struct Edited
{
    explicit Edited(const zvwp::DocumentBuilder& builder)
        : doc(builder.Build()), adapter(*doc), paginator(adapter),
          layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                 Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), ZV_RichTextLayoutContext::kMainTextStory),
          manager(adapter, static_cast<unsigned>(adapter.GetDocumentLength())), helper(layout, manager)
    {
        layout.LayoutScreen(0, 500, 2000);
        manager.setLayout(&layout);
    }
    std::string ranges()
    {
        std::vector<ZV_CursorSelection> out;
        helper.GetRemoveCharRangeColln(out);
        std::string text;
        for (const ZV_CursorSelection& r : out)
            text += (text.empty() ? "" : " ") + std::to_string(r.anchor) + "-" + std::to_string(r.cursor);
        return text;
    }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    SC_DomAdapter adapter;
    ZV_RichTextPaginator paginator;
    ZV_RichTextLayout layout;
    CursorSelectionMgr manager;
    ZV_EditHelper helper;
};

// "before|" (0-6), a 3 × 3 table of "a1|".."c3|" (rows at 7, 16, 25), "after|" (34-39).
zvwp::DocumentBuilder table3x3()
{
    return zvwp::DocumentBuilder()
        .Paragraph("before")
        .Table({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}})
        .Paragraph("after");
}

TEST(CursorSelectionMgr, ExtensionFollowsCellsAndRows)
{
    struct Case
    {
        const char* name;
        unsigned anchor;
        unsigned to;
        unsigned newAnchor;
        unsigned cursor;
        int mode;
    };
    const Case cases[] = {
        {"inside one cell", 7, 8, 7, 8, CursorSelectionMgr::kNormalMode},
        {"up to a cell's end mark: the whole cell", 7, 10, 7, 10, CursorSelectionMgr::kCellMode},
        {"into another cell of the row", 8, 12, 7, 13, CursorSelectionMgr::kCellMode},
        {"into another row: both rows", 8, 20, 7, 25, CursorSelectionMgr::kRowMode},
        {"backwards into another row", 20, 8, 25, 7, CursorSelectionMgr::kRowMode},
        {"from before the table into it: to the row's end", 2, 8, 2, 16, CursorSelectionMgr::kRowMode},
        {"outside tables", 1, 4, 1, 4, CursorSelectionMgr::kNormalMode},
        {"back to the anchor collapses", 8, 8, 8, 8, CursorSelectionMgr::kNormalMode},
    };
    for (const Case& c : cases)
    {
        Edited e(table3x3());
        e.manager.MoveCursorToCharPos(c.anchor, false);
        e.manager.MoveCursorToCharPos(c.to, true);
        EXPECT_EQ(c.newAnchor, e.manager.selection().anchor) << c.name;
        EXPECT_EQ(c.cursor, e.manager.selection().cursor) << c.name;
        EXPECT_EQ(c.mode, e.manager.selectionMode()) << c.name;
    }
    Edited e(table3x3());
    e.manager.MoveCursorToCharPos(3, false);
    // Nothing to do: the same collapsed place.
    EXPECT_FALSE(e.manager.MoveCursorToCharPos(3, false));
    EXPECT_TRUE(e.manager.MoveCursorToCharPos(4, false));
    e.manager.SetSelection(8, 20);
    EXPECT_EQ(CursorSelectionMgr::kRowMode, e.manager.selectionMode());
}

TEST(ZV_EditHelper, RemovalInTables)
{
    Edited e(table3x3());
    struct Case
    {
        unsigned at;
        bool backspace;
        bool deletion;
    };
    // Backspace at a cell's first character or right after the table, delete
    // at a cell's last character or the document's last: refused.
    const Case cases[] = {{10, false, true}, {11, true, true}, {12, true, false}, {34, false, true},
                          {39, true, false}, {3, true, true}, {0, false, true}};
    for (const Case& c : cases)
    {
        e.manager.MoveCursorToCharPos(c.at, false);
        EXPECT_EQ(c.backspace, e.helper.CanRemoveChar(ZV_EditHelper::kBefore)) << c.at;
        EXPECT_EQ(c.deletion, e.helper.CanRemoveChar(ZV_EditHelper::kAfter)) << c.at;
    }
    e.manager.selection() = ZV_CursorSelection(39, 38, 40);
    EXPECT_TRUE(e.helper.CanRemoveChar(ZV_EditHelper::kAfter));
    EXPECT_TRUE(e.helper.CanRemoveChar(ZV_EditHelper::kBefore));

    // A row's three cells: one range each, without the end marks.
    e.manager.selection() = ZV_CursorSelection(7, 16, 40);
    EXPECT_EQ("7-9 10-12 13-15", e.ranges());
    EXPECT_TRUE(e.helper.IsRangeReplacementAllowed());
    // Part of one cell.
    e.manager.selection() = ZV_CursorSelection(11, 12, 40);
    EXPECT_EQ("11-12", e.ranges());
    EXPECT_EQ(11u, e.helper.GetCharRangeForReplacement().anchor);
    e.manager.selection() = ZV_CursorSelection(3, 3, 40);
    EXPECT_EQ("", e.ranges());
    EXPECT_TRUE(e.helper.IsRangeReplacementAllowed());
    // From inside the table to after it: refused as one replacement.
    e.manager.selection() = ZV_CursorSelection(30, 36, 40);
    EXPECT_FALSE(e.helper.IsRangeReplacementAllowed());

    // A cell of its end mark alone gives no range.
    Edited empty(zvwp::DocumentBuilder().Table({{"a", "", "c"}}).Paragraph("z"));
    empty.manager.selection() = ZV_CursorSelection(0, 5, 7);
    EXPECT_EQ("0-1 3-4", empty.ranges());
}

// Typing over selected cells that hold nothing but their end marks: the text
// goes into the first of them and every cell stays.
TEST(ZV_EditHelper, TypingOverEmptyCells)
{
    struct Case
    {
        const char* name;
        unsigned anchor;
        unsigned cursor;
        const char* text;
    };
    // "a|" (0-1), then two empty cells (marks at 2 and 3), "z|" after.
    const Case cases[] = {
        {"one empty cell", 2, 3, "a\nQ\n\nz\n"},
        {"two empty cells", 2, 4, "a\nQ\n\nz\n"},
        {"backwards over both", 4, 2, "a\nQ\n\nz\n"},
    };
    for (const Case& c : cases)
    {
        Edited e(zvwp::DocumentBuilder().Table({{"a", "", ""}}).Paragraph("z"));
        e.manager.SetSelection(c.anchor, c.cursor);
        ASSERT_TRUE(e.helper.IsRangeReplacementAllowed()) << c.name;
        const ZV_CursorSelection range = e.helper.GetCharRangeForReplacement();
        EXPECT_EQ(ZV_CursorSelection(2, 2, 6), range) << c.name;
        CsString q;
        const unsigned short unit = 'Q';
        q.append(&unit, 1);
        ORX::SC_Operations::SC_InsertText()(*e.doc, 0, ORX::SCEngine::SC_CursorRange(range.Lower(), range.Upper()),
                                            ORX::SCEngine::SC_CharUpdateProps(), q);
        EXPECT_EQ(c.text, zvwp::StoryText(e.doc->GetStory(0))) << c.name;
        EXPECT_EQ("", zvwp::CheckInvariants(*e.doc)) << c.name;
    }
    // Deleting them still removes nothing.
    Edited e(zvwp::DocumentBuilder().Table({{"a", "", ""}}).Paragraph("z"));
    e.manager.SetSelection(2, 4);
    EXPECT_EQ("", e.ranges());
}

// "one two|" (0-7), "three four five|" (8-23): word and paragraph moves.
TEST(CursorSelectionMgr, WordAndParagraphMoves)
{
    Edited e(zvwp::DocumentBuilder().Paragraph("one two").Paragraph("three four five"));
    struct Case
    {
        unsigned cursor;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {5, 0, 4},   // inside "two": its begin
        {4, 0, 0},   // at the begin of "two": the word before
        {0, 0, 0},   {9, 1, 14}, // "three " ends at 14
        {10, 2, 8},  // inside the second paragraph: its begin
        {8, 2, 0},   // at its begin: the paragraph before
        {3, 3, 8},   {8, 3, 24}, {5, 4, 5},
    };
    for (const Case& c : cases)
    {
        e.manager.MoveCursorToCharPos(c.cursor, false);
        EXPECT_EQ(c.expected, e.manager.GetAdjCursorPos_FastMove(c.direction)) << c.cursor << " " << c.direction;
    }
    // Home and end extend to the lines' ends (one line per paragraph here).
    e.manager.SetSelection(10, 12);
    e.manager.HandleNormalSelectionToHomeAndEnd(6);
    EXPECT_EQ(10u, e.manager.selection().anchor);
    EXPECT_EQ(8u, e.manager.selection().cursor);
    e.manager.SetSelection(1, 2);
    e.manager.HandleNormalSelectionToHomeAndEnd(7);
    EXPECT_EQ(1u, e.manager.selection().anchor);
    EXPECT_EQ(7u, e.manager.selection().cursor);
}

// Line moves keep the x they began at: through a short cell and back out,
// down and up again, the column comes back; a character move forgets it.
// "abcdefgh|" (0-8); a table {"abcdefgh", "x"}, {"a", "y"}, {"abcdefgh",
// "z"} (rows at 9, 20, 24) whose cells hold three characters a line;
// "abcdefgh|" (35-43).
TEST(CursorSelectionMgr, LineMovesKeepTheirColumn)
{
    Edited e(zvwp::DocumentBuilder()
                 .Paragraph("abcdefgh")
                 .Table({{"abcdefgh", "x"}, {"a", "y"}, {"abcdefgh", "z"}})
                 .Paragraph("abcdefgh"));
    ASSERT_EQ(44u, e.manager.selection().docSize);
    e.manager.MoveCursorToCharPos(6, false);
    struct Step
    {
        int direction;
        unsigned cursor;
    };
    // Down the first cell's lines at one column (11, 14, 17), onto the
    // short cell's end mark (21), back to the column below it (26, 29, 32)
    // and after the table (41, the column of the start); the bottom line
    // stays; up walks the same places back to the top.
    const Step steps[] = {{3, 11}, {3, 14}, {3, 17}, {3, 21}, {3, 26}, {3, 29}, {3, 32}, {3, 41}, {3, 41},
                          {2, 32}, {2, 29}, {2, 26}, {2, 21}, {2, 17}, {2, 14}, {2, 11}, {2, 6},  {2, 6}};
    for (const Step& s : steps)
    {
        e.manager.MoveCursor(s.direction, false);
        EXPECT_EQ(s.cursor, e.manager.selection().cursor) << "direction " << s.direction;
        EXPECT_TRUE(e.manager.selection().IsCollapsed());
    }
    EXPECT_GE(e.manager.rememberedX(), 0);
    e.manager.MoveCursor(1, false);
    EXPECT_EQ(-1, e.manager.rememberedX());
    EXPECT_EQ(7u, e.manager.selection().cursor);
    // Extending down into the table takes its first row whole.
    e.manager.MoveCursor(3, true);
    EXPECT_EQ(7u, e.manager.selection().anchor);
    EXPECT_EQ(20u, e.manager.selection().cursor);
    EXPECT_EQ(CursorSelectionMgr::kRowMode, e.manager.selectionMode());
}

// The three modes' keyboard moves over table3x3 (a1 at 7-9, b1 10-12, c1
// 13-15; rows at 7, 16, 25; "after" at 34). Line moves start from the
// selection's end character (before the cursor of a forward selection).
TEST(CursorSelectionMode, DirectionMoves)
{
    struct Case
    {
        const char* name;
        unsigned anchor;
        unsigned cursor;
        int direction;
        bool extend;
        unsigned newAnchor;
        unsigned newCursor;
        int mode;
    };
    const int N = CursorSelectionMgr::kNormalMode, C = CursorSelectionMgr::kCellMode,
              R = CursorSelectionMgr::kRowMode;
    const Case cases[] = {
        {"extend right in a cell", 7, 7, 1, true, 7, 8, N},
        {"extend onto the end mark: the cell", 7, 9, 1, true, 7, 10, C},
        {"cell mode grows by a cell", 7, 10, 1, true, 7, 13, C},
        {"cell mode down: both rows", 7, 10, 3, true, 7, 25, R},
        {"row mode down: one more row", 7, 16, 3, true, 7, 25, R},
        {"row mode up: to the anchor row's begin, collapsed", 7, 25, 2, true, 7, 7, N},
        {"cell mode left shrinks to the anchor", 7, 13, 0, true, 7, 10, C},
        {"collapse right in cell mode: after the cursor's cell", 7, 13, 1, false, 13, 13, N},
        {"collapse left in cell mode: its begin", 7, 13, 0, false, 10, 10, N},
        {"collapse left in row mode: the cursor's row begin", 7, 25, 0, false, 16, 16, N},
        {"collapse right in row mode: its end", 7, 25, 1, false, 25, 25, N},
        {"extend down from before the table: its row", 2, 4, 3, true, 2, 16, R},
        {"home and end move nothing in cell mode", 7, 10, 6, true, 7, 10, C},
        {"home extends to the line's begin", 2, 4, 6, true, 2, 0, N},
        {"collapsed home", 4, 4, 6, false, 0, 0, N},
        {"collapsed end: before the paragraph mark", 2, 2, 7, false, 6, 6, N},
        {"directions 4 and 5 change nothing", 2, 2, 4, false, 2, 2, N},
    };
    for (const Case& c : cases)
    {
        Edited e(table3x3());
        e.manager.MoveCursorToCharPos(c.anchor, false);
        if (c.cursor != c.anchor)
            e.manager.MoveCursorToCharPos(c.cursor, true);
        ASSERT_EQ(c.cursor, e.manager.selection().cursor) << c.name;
        e.manager.MoveCursor(c.direction, c.extend);
        EXPECT_EQ(c.newAnchor, e.manager.selection().anchor) << c.name;
        EXPECT_EQ(c.newCursor, e.manager.selection().cursor) << c.name;
        EXPECT_EQ(c.mode, e.manager.selectionMode()) << c.name;
    }
    Edited e(table3x3());
    // Same cell: one level deeper; different cells: the table's level.
    EXPECT_EQ(2, e.manager.currentMode().GetNestLevelForUnSel(7, 8));
    EXPECT_EQ(1, e.manager.currentMode().GetNestLevelForUnSel(7, 20));
    EXPECT_EQ(1, e.manager.currentMode().GetNestLevelForUnSel(1, 20));
    // A nested "n1|n2|" (0-5) before "x|" (6-7) in the first outer cell,
    // "y|" (8-9), "z|" (10-11): growing from "x" into the nested table takes
    // its row whole; levels for collapsing count the nested cells.
    Edited n(zvwp::DocumentBuilder()
                 .TableOf({{zvwp::Cell("x", zvwp::kNotMerged, {{zvwp::Cell("n1"), zvwp::Cell("n2")}}),
                            zvwp::Cell("y")}})
                 .Paragraph("z"));
    n.manager.SetSelection(7, 6);
    n.manager.MoveCursor(0, true);
    EXPECT_EQ(7u, n.manager.selection().anchor);
    EXPECT_EQ(0u, n.manager.selection().cursor);
    EXPECT_EQ(R, n.manager.selectionMode());
    EXPECT_EQ(2, n.manager.currentMode().GetNestLevelForUnSel(0, 4));
    EXPECT_EQ(3, n.manager.currentMode().GetNestLevelForUnSel(0, 1));
    EXPECT_EQ(1, n.manager.currentMode().GetNestLevelForUnSel(0, 8));
    // Fast moves go by word.
    e.manager.MoveCursorToCharPos(34, false);
    e.manager.setFastMove(true);
    e.manager.MoveCursor(1, false);
    EXPECT_EQ(39u, e.manager.selection().cursor);
}

// Reports characters 3 and 4 hidden, as a field code is.
class HiddenRangeAdapter : public SC_DomAdapter
{
public:
    using SC_DomAdapter::SC_DomAdapter;
    int GetCharRun(int pos, ZV_CharFormat& format) const override
    {
        const int n = SC_DomAdapter::GetCharRun(pos, format);
        format.hidden = pos == 3 || pos == 4;
        return n;
    }
};

TEST(CursorSelectionMgr, CharacterMovesSkipHiddenText)
{
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcdefgh").Build();
    HiddenRangeAdapter adapter(*doc);
    CursorSelectionMgr manager(adapter, 9);
    manager.MoveCursorToCharPos(2, false);
    manager.MoveCursor(1, false);
    EXPECT_EQ(5u, manager.selection().cursor);
    manager.MoveCursor(0, false);
    EXPECT_EQ(2u, manager.selection().cursor);
    manager.MoveCursorByChar(0);
    EXPECT_EQ(1u, manager.selection().cursor);
}

} // namespace cursor_selection_test
