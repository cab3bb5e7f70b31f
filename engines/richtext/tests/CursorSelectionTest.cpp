// The selection, its table-aware extension and the edit helper's ranges over
// helper-built documents in continuous layout.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_EditHelper.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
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

} // namespace cursor_selection_test
