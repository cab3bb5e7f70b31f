// The document view and segment drawing with a recording device: the view
// rectangle, pruning of segments that only touch the visible area, hidden
// paragraphs, clipped borders, table gridlines by layout, pages drawn in
// print layout (first page, neighbours, centring), scale and header heights.
#include "engines/richtext/tests/ViewTestSupport.h"

#include "engines/richtext/SegmentDrawVisitor.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/richtext/transformation_guard.h"

#include <gtest/gtest.h>

namespace document_view_test {

using namespace zvrt_view_test;
typedef ORX::RTEngine::Rectangle<kViewSpace> ViewRect;

TEST(DocumentView, ViewRectangleOfTheDrawingArea)
{
    struct Case
    {
        ViewRect area;
        ViewRect view;
    };
    // Rectangles are kept normalised, so a "negative" area is one whose
    // corners were given the other way round: its size is still positive.
    const Case cases[] = {
        {ViewRect(0, 0, 300, 200), ViewRect(0, 0, 300, 200)},
        {ViewRect(50, 20, 350, 220), ViewRect(0, 0, 300, 200)},
        {ViewRect(300, 200, 0, 0), ViewRect(0, 0, 300, 200)},
    };
    for (const Case& c : cases)
    {
        ViewFixture f(numberedParagraphs(3), ViewRect(0, 0, 10, 10));
        f.view->SetDrawingArea(c.area);
        EXPECT_TRUE(c.view == f.view->view_rect()) << c.area.left << "," << c.area.top;
        // The device adapter gets the area unchanged.
        EXPECT_TRUE(c.area == f.view->windowDevice().drawArea());
    }
}

// Lines are 10 pixels high: paragraph i lies from 10 i to 10 i + 10. In a
// view 100 pixels high paragraph 10 only touches the bottom edge: not drawn.
TEST(DocumentView, ContinuousDrawPrunesTouchingAndHiddenSegments)
{
    ViewFixture f(numberedParagraphs(30), ViewRect(0, 0, 150, 100));
    f.main().Update_ReformatAll();
    RecordingDevice device;
    f.view->Draw(device);
    EXPECT_EQ("p0|p1|p2|p3|p4|p5|p6|p7|p8|p9", device.texts());
    // Clip first, resource cache dropped last, target unbound.
    ASSERT_FALSE(device.calls.empty());
    EXPECT_EQ("clip", device.calls.front().name);
    EXPECT_EQ("invalidate", device.calls.back().name);
    EXPECT_EQ(nullptr, f.view->windowDevice().target());

    // A hidden paragraph is not drawn even on screen.
    ZV_RichTextDocWorkingSet& set = f.main().layout().workingSet();
    for (const ZV_RichTextLayoutSegment::Ptr& p : set.children())
        if (p->GetAbsBegCharPos() == 3)
            p->setHidden(true);
    RecordingDevice again;
    f.view->Draw(again);
    EXPECT_EQ("p0|p2|p3|p4|p5|p6|p7|p8|p9", again.texts());

    // Scrolled by half a line, paragraph 10 shows.
    f.main().ScrollView(0, -5);
    EXPECT_EQ(-5, f.main().transformation().screenOffsetY);
    RecordingDevice scrolled;
    f.view->Draw(scrolled);
    EXPECT_EQ("p0|p2|p3|p4|p5|p6|p7|p8|p9|p10", scrolled.texts());
}

// A bordered paragraph whose top lies above the view keeps its sides and
// bottom but gets no top line. Paragraphs 1 and 3 are bordered (two
// paragraphs bordered alike one after the other would share one box).
TEST(DocumentView, BordersClippedAtTheTop)
{
    ViewFixture f(numberedParagraphs(10), ViewRect(0, 0, 150, 100));
    f.adapter.bordered = {3, 9};
    f.main().Update_ReformatAll();
    struct Case
    {
        int offset;
        int top;
        int sides;
    };
    // Paragraph 1 (position 3) from 10 to 22 with its borders, paragraph 3
    // from 32 to 44.
    const Case cases[] = {{0, 2, 6}, {-15, 1, 6}, {-36, 0, 3}};
    for (const Case& c : cases)
    {
        f.main().transformation().screenOffsetY = c.offset;
        RecordingDevice device;
        f.view->Draw(device);
        int tops = 0;
        int others = 0;
        for (const RecordingDevice::Call& b : device.named("border"))
            (b.values[4] == ZV_iDevice::kBorderTop ? tops : others)++;
        EXPECT_EQ(c.top, tops) << c.offset;
        EXPECT_EQ(c.sides, others) << c.offset;
    }
    EXPECT_TRUE(DocSubComponentView::IsPointInAvailView(Point<kViewSpace>(-900, 5), ViewRect(0, 0, 10, 10)));
    EXPECT_FALSE(DocSubComponentView::IsPointInAvailView(Point<kViewSpace>(5, 11), ViewRect(0, 0, 10, 10)));
    EXPECT_TRUE(ViewRect(0, 2, 10, 8) ==
                DocSubComponentView::GetBorderedRectInAvailView(ViewRect(0, -5, 10, 20), ViewRect(0, 2, 10, 8)));
}

// A borderless one-cell table: grey gridlines in continuous layout, none on
// pages; a repeated header row is drawn over an erased box.
TEST(DocumentView, TableGridlinesAndRepeatedHeader)
{
    // Cells over plain paragraphs: their properties have no borders.
    ViewFixture f(numberedParagraphs(3), ViewRect(0, 0, 150, 100));
    f.main().Update_ReformatAll();
    ZV_RichTextDocWorkingSet& set = f.main().layout().workingSet();
    Smart_ptr<ZV_RichTextTable> table(new ZV_RichTextTable(0, &set, 0, 0));
    Smart_ptr<ZV_RichTextTableRow> row(new ZV_RichTextTableRow(0, table.get(), 0, 0));
    Smart_ptr<ZV_RichTextTableCell> cell(new ZV_RichTextTableCell(0, row.get(), 0, 0));
    table->addChild(row);
    row->addChild(cell);
    for (ZV_RichTextLayoutSegment* s : {static_cast<ZV_RichTextLayoutSegment*>(table.get()),
                                        static_cast<ZV_RichTextLayoutSegment*>(row.get()),
                                        static_cast<ZV_RichTextLayoutSegment*>(cell.get())})
    {
        s->SetOnScreenWidth(1000);
        s->SetOnScreenHeight(400);
        s->setLength(2);
    }
    RecordingDevice device;
    SegmentDrawVisitor visitor(device, f.main(), false, f.view->view_rect(), false);
    table->visit(visitor);
    const std::vector<RecordingDevice::Call> borders = device.named("border");
    ASSERT_EQ(4u, borders.size());
    for (const RecordingDevice::Call& b : borders)
    {
        EXPECT_EQ(1, b.values[5]);
        EXPECT_EQ(208, b.values[6]);
    }
    // The table at its place, as on pages.
    EXPECT_EQ((std::vector<int>{0, 0, 50, 0, 0, 1, 208}), borders[0].values);

    ZV_BorderSet none;
    f.main().layout().paginator().setOn(true);
    visitor.updateCellBorder(none, *cell);
    f.main().layout().paginator().setOn(false);
    EXPECT_EQ(0, none.top.style);
    EXPECT_EQ(0, none.left.style);
    ZV_BorderSet grid;
    visitor.updateCellBorder(grid, *cell);
    EXPECT_EQ(1, grid.bottom.style);

    // The row repeats the header row at a place 30 pixels down.
    table->setHeaderRow(row);
    Smart_ptr<ZV_RichTextTableRow> later(new ZV_RichTextTableRow(0, table.get(), 0, 400));
    later->SetOnScreenWidth(1000);
    later->SetOnScreenHeight(400);
    later->setLength(2);
    later->addRepeatPlace(ORX::RTEngine::Rectangle<kLayoutSpace>(0, 600, 1000, 1000));
    table->addChild(later);
    RecordingDevice repeated;
    SegmentDrawVisitor again(repeated, f.main(), false, f.view->view_rect(), false);
    later->visit(again);
    const std::vector<RecordingDevice::Call> erased = repeated.named("erase");
    ASSERT_EQ(1u, erased.size());
    EXPECT_EQ((std::vector<int>{0, 30, 50, 50}), erased[0].values);
    // The header cell's top border drawn at the place's top.
    bool atPlace = false;
    for (const RecordingDevice::Call& b : repeated.named("border"))
        atPlace = atPlace || (b.values[4] == ZV_iDevice::kBorderTop && b.values[1] == 30);
    EXPECT_TRUE(atPlace);
    EXPECT_EQ(0, f.main().verticalDrawingOffset());
}

// A cell of a row split across pages (layout 600 to 1400 twips; page
// bands of 1000) draws its sides on each page it reaches, never across the
// gap and the margins between them.
TEST(DocumentView, CellSplitAcrossPagesDrawsOnEachPage)
{
    ViewFixture f(numberedParagraphs(15), ViewRect(0, 0, 400, 300));
    f.view->SetPrintLayoutMode(true);
    ASSERT_EQ(3, f.view->paginator().page_count());
    ZV_RichTextDocWorkingSet& set = f.main().layout().workingSet();
    Smart_ptr<ZV_RichTextTable> table(new ZV_RichTextTable(0, &set, 0, 0));
    Smart_ptr<ZV_RichTextTableRow> row(new ZV_RichTextTableRow(0, table.get(), 0, 600));
    Smart_ptr<ZV_RichTextTableCell> cell(new ZV_RichTextTableCell(0, row.get(), 0, 0));
    table->addChild(row);
    row->addChild(cell);
    cell->SetOnScreenWidth(1000);
    cell->SetOnScreenHeight(800);
    ZV_BorderSet lines;
    lines.top = lines.right = lines.bottom = lines.left = ZV_Border(20, 1, ZV_Color(0, 0, 0));
    RecordingDevice device;
    f.main().DrawBorders(device, *cell, lines, f.view->view_rect(), true);
    std::vector<std::vector<int>> left;
    for (const RecordingDevice::Call& b : device.named("border"))
        if (b.values[4] == ZV_iDevice::kBorderLeft)
            left.push_back({b.values[3], b.values[1]});
    // Outside Draw no page gaps are added: page 0's text from 25 to 75,
    // page 1's from 125.
    EXPECT_EQ((std::vector<std::vector<int>>{{55, 75}, {125, 145}}), left);
    EXPECT_EQ(8u, device.named("border").size());
}

// Pages of 200 x 100 pixels, 15 paragraphs: three pages of five lines.
struct PagesCase
{
    const char* name;
    int offsetX;
    int offsetY;
    int pages;       // page designs drawn (the first invisible one too)
    int firstTop;    // the first drawn page's top
    int textTop;     // the top of the first page with text on screen
    const char* texts;
};

TEST(DocumentView, PrintLayoutDrawsVisiblePages)
{
    const PagesCase cases[] = {
        // Page 0 at 8..108, page 1 at 116..216 (its first line, from 141,
        // shows), page 2 at 224: not (its sheet is drawn outside the view,
        // its text is not).
        {"top", 0, 0, 3, 8, 8, "p0|p1|p2|p3|p4|p5"},
        // Scrolled between pages: page 0 ends at 8 (its text above the
        // view), pages 1 and 2 (from 124, its first line at 149) show too.
        {"between", 0, -100, 3, -92, 16, "p5|p6|p7|p8|p9|p10"},
        // Page 0 shows less than 8 pixels (to 5; view y 8 lies in the gap
        // above page 1): drawing starts with page 1, at 13.
        {"past the first", 0, -103, 2, 13, 13, "p5|p6|p7|p8|p9|p10"},
        // Centred whatever the horizontal scroll.
        {"scrolled sideways", 70, 0, 3, 8, 8, "p0|p1|p2|p3|p4|p5"},
    };
    for (const PagesCase& c : cases)
    {
        ViewFixture f(numberedParagraphs(15), ViewRect(0, 0, 400, 150));
        f.view->SetPrintLayoutMode(true);
        ASSERT_EQ(3, f.view->paginator().page_count());
        f.main().transformation().screenOffsetX = c.offsetX;
        f.main().transformation().screenOffsetY = c.offsetY;
        RecordingDevice device;
        f.view->Draw(device);
        const std::vector<RecordingDevice::Call> shades = device.named("shade");

        ASSERT_EQ(static_cast<size_t>(1 + 2 * c.pages), shades.size()) << c.name;
        // Desk, then each page's shadow (+5, +5, grey) and sheet (white).
        EXPECT_EQ((std::vector<int>{0, 0, 400, 150, 192}), shades[0].values) << c.name;
        EXPECT_EQ((std::vector<int>{105, c.firstTop + 5, 305, c.firstTop + 105, 128}), shades[1].values) << c.name;
        EXPECT_EQ((std::vector<int>{100, c.firstTop, 300, c.firstTop + 100, 255}), shades[2].values) << c.name;
        EXPECT_EQ(c.texts, device.texts()) << c.name;
        // The first line of the first page drawn: its baseline 25 + 8 pixels
        // below the page's top (margin 25, ascent 8).
        const std::vector<RecordingDevice::Call> texts = device.named("text");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(c.textTop + 33, texts[0].values[2]) << c.name;
        EXPECT_EQ(125, texts[0].values[0]) << c.name;
        // The drawing moved nothing for good.
        EXPECT_EQ(c.offsetY, f.main().transformation().screenOffsetY) << c.name;
    }
}

TEST(DocumentView, PageNarrowerOrWiderThanTheView)
{
    ViewFixture f(numberedParagraphs(5), ViewRect(0, 0, 100, 150));
    f.view->SetPrintLayoutMode(true);
    ORX::Smart_ptr<ZV_RichTextPage> page = f.view->paginator().getPage(0);
    ASSERT_TRUE(page);
    // 200 pixels in a view of 100: the page may not leave a gap at either
    // edge of the view; a narrower page is centred.
    const int cases[][2] = {{0, 0}, {-150, 50}, {30, -30}, {-60, 0}};
    for (const auto& c : cases)
    {
        f.main().transformation().screenOffsetX = c[0];
        EXPECT_EQ(c[1], f.view->GetNormalizeOffsetX(*page)) << c[0];
    }
    f.view->SetDrawingArea(ViewRect(0, 0, 300, 150));
    f.main().transformation().screenOffsetX = 40;
    EXPECT_EQ(50 - 40, f.view->GetNormalizeOffsetX(*page));
}

TEST(DocumentView, ScaleAndHeaderHeights)
{
    for (bool print : {false, true})
    {
        ViewFixture f(numberedParagraphs(5), ViewRect(0, 0, 400, 150),
                      Smart_ptr<ZV_iTwipsPixelsMapper>(new ZV_iPhoneTwipsPixelsMapper()));
        f.view->SetPrintLayoutMode(print);
        f.view->SetScaleFactor(0.7f);
        EXPECT_FLOAT_EQ(0.7f, f.view->GetScaleFactor()) << print;
        EXPECT_FLOAT_EQ(print ? 0.35f : 0.7f, f.view->mapper()->GetScaleFactor()) << print;
        EXPECT_EQ(0, f.view->GetHeaderTextHeight(0, 2));
        EXPECT_EQ(0, f.view->GetFooterTextHeight(7, 0));
    }
}

// At most the view height over the smallest page height, plus 2, pages are
// walked by one Draw, however many tiny pages the document has.
TEST(DocumentView, ManyTinyPagesAreNotAllWalked)
{
    ZV_PageProperties tiny(4000, 240);
    tiny.InitializePageSetup(10, 10, 500, 500, ZV_PageProperties::kPortrait);
    ViewFixture f(numberedParagraphs(400), ViewRect(0, 0, 400, 150),
                  Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                  Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), tiny);
    f.view->SetPrintLayoutMode(true);
    ASSERT_EQ(400, f.view->paginator().page_count());
    EXPECT_EQ(150 / 12 + 2, f.view->maxPagesPerDraw());
    RecordingDevice device;
    f.view->Draw(device);
    const size_t pages = (device.named("shade").size() - 1) / 2;
    EXPECT_LE(pages, static_cast<size_t>(f.view->maxPagesPerDraw()));
    EXPECT_GE(pages, 7u);
}

} // namespace document_view_test
