// The main-text view over helper documents with the test font (characters
// 10 pixels wide, lines 10 pixels high; paragraph "pN" per line): the
// working-set window as the view scrolls, scroll limits, the pending scroll
// target, the caret, every notification, the leaf drawing with a selection.
#include "engines/richtext/tests/ViewTestSupport.h"

#include "engines/richtext/ZV_RichTextDocWorkingSet.h"

#include <gtest/gtest.h>

namespace main_text_view_test {

using namespace zvrt_view_test;
typedef ORX::RTEngine::Rectangle<kViewSpace> ViewRect;

// Where paragraph n of numberedParagraphs begins ("pN" and its mark).
int startOf(int n)
{
    int pos = 0;
    for (int i = 0; i < n; ++i)
        pos += static_cast<int>(std::to_string(i).size()) + 2;
    return pos;
}

struct Long
{
    Long() : f(numberedParagraphs(300), ViewRect(0, 0, 150, 100)) { f.main().Update_ReformatAll(); }
    ZV_RichTextDocWorkingSet& set() { return f.main().layout().workingSet(); }
    std::string caret()
    {
        RecordingDevice device;
        f.main().updateCursorPositionNoRedraw(device);
        const std::vector<RecordingDevice::Call> c = device.named("caret");
        return c.empty() ? "none"
                         : std::to_string(c[0].values[0]) + "," + std::to_string(c[0].values[1]) + "," +
                               std::to_string(c[0].values[2]);
    }
    ViewFixture f;
};

TEST(MainTextView, WindowFollowsScrolling)
{
    Long l;
    MainTextView& m = l.f.main();
    EXPECT_EQ(0, l.set().start_pos());
    EXPECT_GE(l.set().end_pos(), startOf(10));
    EXPECT_EQ(-500, m.ScrollView(0, -500).y);
    EXPECT_EQ(-500, m.transformation().screenOffsetY);
    EXPECT_EQ(startOf(50), l.f.view->FirstVisibleChar());
    // Whole paragraphs above the view are dropped; the window reaches the
    // view's bottom.
    EXPECT_LE(l.set().start_pos(), startOf(50));
    EXPECT_GE(l.set().start_pos(), startOf(40));
    EXPECT_GE(l.set().end_pos(), startOf(60));
    EXPECT_LE(l.set().end_pos(), startOf(80));
    // Back up past the top: clamped to the first line.
    EXPECT_EQ(500, m.ScrollView(0, 10000).y);
    EXPECT_EQ(0, m.transformation().screenOffsetY);
    EXPECT_EQ(0, l.f.view->FirstVisibleChar());
    // Down past the end: the last line stays at the view's bottom.
    m.ScrollView(0, -100000);
    EXPECT_EQ(-2900, m.transformation().screenOffsetY);
    EXPECT_EQ(startOf(290), l.f.view->FirstVisibleChar());
    EXPECT_GE(l.f.view->LastVisibleChar(), startOf(299));
    EXPECT_EQ(0, m.isScrollingNeeded(-2900));
}

TEST(MainTextView, ScrollTargetAndShortDocuments)
{
    struct Case
    {
        zvwp::DocumentBuilder builder;
        unsigned target;
        int pending;
    };
    const Case cases[] = {
        {numberedParagraphs(3), 7, 7},
        {numberedParagraphs(3), 1000, 8},
        {zvwp::DocumentBuilder().Paragraph(""), 5, 0},
    };
    for (const Case& c : cases)
    {
        ViewFixture f(c.builder, ViewRect(0, 0, 150, 100));
        f.main().Update_ReformatAll();
        f.main().transformation().screenOffsetX = 12;
        f.main().ScrollToDocPos(c.target);
        EXPECT_EQ(c.pending, f.main().pendingScrollTarget()) << c.target;
        EXPECT_EQ(0, f.main().transformation().screenOffsetX);
        // A document shorter than the view never scrolls.
        EXPECT_EQ(0, f.main().ScrollView(0, -50).y);
        RecordingDevice device;
        f.view->Draw(device);
        EXPECT_EQ(-1, f.main().pendingScrollTarget());
        EXPECT_EQ(0, f.main().transformation().screenOffsetY);
    }
    // A long document drawn with a pending target scrolls it to the top.
    Long l;
    l.f.main().ScrollToDocPos(static_cast<unsigned>(startOf(120)));
    RecordingDevice device;
    l.f.view->Draw(device);
    EXPECT_EQ(startOf(120), l.f.view->FirstVisibleChar());
    EXPECT_EQ("p120", device.texts().substr(0, 4));
}

TEST(MainTextView, CaretPlacement)
{
    Long l;
    MainTextView& m = l.f.main();
    RecordingDevice device;
    m.SetCursorVisible(device, true);
    struct Case
    {
        unsigned cursor;
        const char* caret;
    };
    // (x, top, height): after "p" of p0 is 10; p1 begins a line at y 10.
    const Case cases[] = {{0, "0,0,10"}, {1, "10,0,10"}, {2, "20,0,10"}, {3, "0,10,10"}, {5, "20,10,10"},
                          {static_cast<unsigned>(startOf(12) + 2), "20,120,10"}};
    for (const Case& c : cases)
    {
        m.MoveCursorToCharPos(c.cursor, false, false);
        EXPECT_EQ(c.caret, l.caret()) << c.cursor;
    }
    m.SetCursorVisible(device, false);
    EXPECT_EQ("nocaret", device.calls.back().name);
    // Moving the cursor far down with scrolling brings it into view.
    m.SetCursorVisible(device, true);
    m.MoveCursorToCharPos(static_cast<unsigned>(startOf(200)), false, true);
    EXPECT_TRUE(m.IsCursorInView());
    EXPECT_TRUE(m.IsCursorInCurrentLayout());
    // Its line stands at the view's bottom.
    EXPECT_EQ(std::string("0,90,10"), l.caret());
    // Back to the top: the line shows whole at the view's top.
    m.MoveCursorToCharPos(static_cast<unsigned>(startOf(150)), false, true);
    EXPECT_EQ(std::string("0,0,10"), l.caret());
}

TEST(MainTextView, Notifications)
{
    Long l;
    MainTextView& m = l.f.main();
    const unsigned length = static_cast<unsigned>(l.f.adapter.GetDocumentLength());
    EXPECT_EQ(0u, m.GetCursorPosUponRangeIns(0, 0));

    // The count describes the change; the cursor advances by one.
    m.Update_CharInserted(static_cast<unsigned>(startOf(20)), 5);
    EXPECT_EQ(static_cast<unsigned>(startOf(20) + 1), m.selection().cursor);
    m.Update_ParagraphInserted(static_cast<unsigned>(startOf(21)), 3);
    EXPECT_EQ(static_cast<unsigned>(startOf(21) + 1), m.selection().cursor);
    m.Update_RangeInserted(static_cast<unsigned>(startOf(22)), 3, 3);
    EXPECT_EQ(static_cast<unsigned>(startOf(22) + 3), m.selection().cursor);
    EXPECT_TRUE(m.IsCursorInView());

    // Removal collapses the cursor at the position first.
    m.SetSelection(10, 40);
    m.Update_RangeRemoved(static_cast<unsigned>(startOf(30)), 4);
    EXPECT_EQ(static_cast<unsigned>(startOf(30)), m.selection().cursor);
    EXPECT_TRUE(m.selection().IsCollapsed());
    EXPECT_TRUE(l.set().contains_pos(startOf(30)));

    m.MoveCursorToCharPos(7, false, true);
    m.Update_CharRemoved(true);
    EXPECT_EQ(7u, m.selection().cursor);
    m.Update_CharRemoved(false);
    EXPECT_EQ(6u, m.selection().cursor);

    m.Update_FormatChanged(5, 9);
    EXPECT_EQ(6u, m.selection().cursor);

    // A paste of several ranges: laid out from the start, the cursor at the
    // larger end of the last range.
    m.Update_RangeCollnInserted({ZV_CursorSelection(3, 5, 0), ZV_CursorSelection(20, 12, 0)}, {});
    EXPECT_EQ(20u, m.selection().cursor);
    EXPECT_EQ(0, l.set().start_pos());

    // Positions past the end are taken as the end.
    m.Update_CharInserted(length + 100, 1);
    EXPECT_LE(m.selection().cursor, length);
    m.Update_FormatChanged(length + 5, length + 9);

    // The position is brought to the middle of the view.
    m.Update_ScaleFactorChanged(static_cast<unsigned>(startOf(100)));
    Point<kViewSpace> p;
    EXPECT_TRUE(m.DocPosToXyPos_MainText(static_cast<unsigned>(startOf(100)), p));
    EXPECT_EQ(50, p.y);
    m.Update_DrawAreaChanged();
    EXPECT_TRUE(m.DocPosToXyPos_MainText(static_cast<unsigned>(startOf(100)), p));
    EXPECT_EQ(50, p.y);

    m.Update_ReformatAll();
    EXPECT_EQ(0, l.set().start_pos());
}

// Moving left after a removal steps over hidden characters.
TEST(MainTextView, CharRemovedStepsOverHiddenCharacters)
{
    ViewFixture f(numberedParagraphs(5), ViewRect(0, 0, 150, 100));
    f.adapter.hidden = {3, 4};
    f.main().Update_ReformatAll();
    f.main().MoveCursorToCharPos(5, false, false);
    f.main().Update_CharRemoved(false);
    EXPECT_EQ(2u, f.main().selection().cursor);
}

TEST(MainTextView, LeafDrawingWithSelection)
{
    ViewFixture f(zvwp::DocumentBuilder().Paragraph("abcdefghij").Paragraph(std::string(400, 'x')),
                  ViewRect(0, 0, 5000, 100));
    f.main().Update_ReformatAll();
    f.main().SetSelection(3, 6);
    RecordingDevice device;
    f.view->Draw(device);
    std::vector<RecordingDevice::Call> texts = device.named("text");
    ASSERT_GE(texts.size(), 4u);
    const char* pieces[] = {"abc", "def", "ghij"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pieces[i], texts[static_cast<size_t>(i)].text);
        EXPECT_EQ(i == 1, texts[static_cast<size_t>(i)].selected) << i;
        EXPECT_EQ(30 * i, texts[static_cast<size_t>(i)].values[0]) << i;
        EXPECT_EQ(i == 2 ? 1 : 0, texts[static_cast<size_t>(i)].values[5]) << i;
    }
    // At most 300 characters of one leaf are drawn.
    size_t longest = 0;
    for (const RecordingDevice::Call& c : texts)
        longest = std::max(longest, c.text.size());
    EXPECT_EQ(300u, longest);
    // A selection across both paragraphs tints the second line's start.
    f.main().SetSelection(8, 13);
    RecordingDevice across;
    f.view->Draw(across);
    texts = across.named("text");
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ("ij", texts[1].text);
    EXPECT_TRUE(texts[1].selected);
    EXPECT_EQ("xx", texts[2].text);
    EXPECT_TRUE(texts[2].selected);
    EXPECT_FALSE(texts[3].selected);
}

} // namespace main_text_view_test
