// Table layout over helper-built tables with the test font (characters 200
// twips wide, lines 200 twips high). The row and cell records are the real
// provider's, patched per (row, cell) by each case.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_LayoutUtilsTree.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace table_layout_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

typedef std::function<void(int row, ZV_TableRowProps&)> RowPatch;
typedef std::function<void(int row, int cell, ZV_TableCellProps&)> CellPatch;

// One section of pages whose main text is 9000 wide and mainHeight high;
// top-level rows and cells patched by the case.
class TableAdapter : public SC_DomAdapter
{
public:
    TableAdapter(ORX::SCEngine::Scribent_DOM& doc, int mainHeight) : SC_DomAdapter(doc), m_page(10000, 1000)
    {
        m_page = ZV_PageProperties(10000, static_cast<uint32_t>(mainHeight + 1000));
        m_page.InitializePageSetup(500, 500, 500, 500, ZV_PageProperties::kPortrait);
    }
    int GetSectionLength(int) const override { return GetDocumentLength(); }
    void GetSectionProperties(int, ZV_SectionProperties& properties) const override
    {
        properties.pageProperties = m_page;
        properties.sectionBreak = 2;
    }
    void GetSectionPropertiesFromNum(unsigned, ZV_SectionProperties& properties) const override
    {
        GetSectionProperties(0, properties);
    }
    int GetSectionNumber(int) const override { return 0; }
    void GetTableRowProps(int pos, uint16_t level, ZV_TableRowProps& props) const override
    {
        SC_DomAdapter::GetTableRowProps(pos, level, props);
        // The rows draw no line along their tops or feet unless a test
        // asks: such a line takes room in the row (or below the last),
        // which the tests of heights leave out.
        if (!topLines)
            props.borders.top = ZV_Border();
        if (!bottomLines)
            props.borders.bottom = ZV_Border();
        int row = 0, cell = 0;
        if (level == 1 && rowPatch && locate(pos, row, cell))
            rowPatch(row, props);
    }
    void GetTableCellProps(int pos, uint16_t level, ZV_TableCellProps& props) const override
    {
        SC_DomAdapter::GetTableCellProps(pos, level, props);
        if (!bottomLines)
            props.borders.bottom = ZV_Border();
        int row = 0, cell = 0;
        if (level == 1 && cellPatch && locate(pos, row, cell))
            cellPatch(row, cell, props);
    }

    RowPatch rowPatch;
    CellPatch cellPatch;
    bool topLines = false;
    bool bottomLines = false;

private:
    // The row and cell of a top-level table holding pos, counted from the
    // table's first paragraph.
    bool locate(int pos, int& row, int& cell) const
    {
        if (!IsParaInTable(pos))
            return false;
        int start = GetParagraphStartPos(pos);
        while (start > 0 && IsParaInTable(start - 1))
            start = GetParagraphStartPos(start - 1);
        row = 0;
        for (int length; (length = GetRowLength(start, 1)) > 0 && start + length <= pos; start += length)
            ++row;
        cell = 0;
        for (int length; (length = GetCellLength(start, 1)) > 0 && start + length <= pos; start += length)
            ++cell;
        return true;
    }
    ZV_PageProperties m_page;
};

struct Tables
{
    explicit Tables(const zvwp::DocumentBuilder& builder, int mainHeight = 20000)
        : doc(builder.Build()), adapter(*doc, mainHeight), paginator(adapter),
          layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                 Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), ZV_RichTextLayoutContext::kMainTextStory)
    {
        layout.workingSet().setLayoutSize(9000, 100000);
    }
    // The top-level table (or paragraph) at pos laid out at y 0.
    ZV_RichTextTable* lay(int pos = 0)
    {
        segment = layout.workingSet().LayoutParaOrTable(pos, 0);
        return segment ? ZV_RichTextLayoutSegmentTypeCast(segment.get()).get<ZV_RichTextTable>() : nullptr;
    }
    ZV_RichTextTableCell* cell(ZV_RichTextTable& table, unsigned row, size_t index)
    {
        ZV_RichTextTableRow* r = table.GetRow(row);
        if (!r || index >= r->children().size())
            return nullptr;
        return ZV_RichTextLayoutSegmentTypeCast(r->children()[index].get()).get<ZV_RichTextTableCell>();
    }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    TableAdapter adapter;
    ZV_RichTextPaginator paginator;
    ZV_RichTextLayout layout;
    ZV_RichTextLayoutSegment::Ptr segment;
};

void paddings(ZV_TableCellProps& p, int left, int top, int right, int bottom)
{
    p.leftPadding.width = static_cast<int16_t>(left);
    p.topPadding.width = static_cast<int16_t>(top);
    p.rightPadding.width = static_cast<int16_t>(right);
    p.bottomPadding.width = static_cast<int16_t>(bottom);
}

TEST(ZV_RichTextTable, CellWidthsFromTheEdges)
{
    Tables t(zvwp::DocumentBuilder().Table({{"a", "b", "c"}}).Paragraph("after"));
    // Boundaries 0, 1000, 2500, 4000 with spacing 108 on both sides.
    const int edges[3][2] = {{216, 1000}, {1000, 2500}, {2500, 3784}};
    t.adapter.cellPatch = [&](int, int c, ZV_TableCellProps& p) {
        p.leftEdge = edges[c][0];
        p.rightEdge = edges[c][1];
        paddings(p, 50, 0, 30, 0);
    };
    ZV_RichTextTable* table = t.lay();
    ASSERT_TRUE(table);
    EXPECT_EQ(6, table->length());
    const unsigned widths[3] = {784, 1500, 1284};
    int x = 0;
    for (size_t c = 0; c < 3; ++c)
    {
        ZV_RichTextTableCell* cell = t.cell(*table, 0, c);
        ASSERT_TRUE(cell);
        EXPECT_EQ(widths[c], cell->width()) << c;
        EXPECT_EQ(widths[c] - 80, cell->DrawAreaWidth()) << c;
        // Cells side by side from the first one's edge, text after the
        // left padding.
        EXPECT_EQ(x, cell->x()) << c;
        EXPECT_EQ(50, cell->children().front()->x()) << c;
        x += static_cast<int>(widths[c]);
    }
    EXPECT_EQ(3568u, table->width());
    // The continuous layout, as the page's, sets the table at its first
    // cell's left edge: from the text's left edge as the body text starts.
    EXPECT_EQ(216, table->x());
    EXPECT_EQ(table, ZV_LayoutUtils::findFirstUpTree<ZV_RichTextTable>(*t.cell(*table, 0, 2)));
}

TEST(ZV_RichTextTable, RowHeightsByRule)
{
    struct Case
    {
        int rule;
        unsigned specified;
        unsigned height;
    };
    // The cell needs 100 + 200 (one line) + 100.
    const Case cases[] = {{1, 300, 400}, {2, 300, 400}, {2, 500, 500}, {0, 300, 300}, {1, 0, 400}};
    for (const Case& c : cases)
    {
        Tables t(zvwp::DocumentBuilder().Table({{"a", "b"}}));
        t.adapter.rowPatch = [&](int, ZV_TableRowProps& p) {
            p.rowHeightRule = c.rule;
            p.rowHeight = c.specified;
        };
        t.adapter.cellPatch = [](int, int, ZV_TableCellProps& p) { paddings(p, 0, 100, 0, 100); };
        ZV_RichTextTable* table = t.lay();
        ASSERT_TRUE(table);
        EXPECT_EQ(c.height, table->GetRow(0)->height()) << c.rule << " " << c.specified;
        EXPECT_EQ(c.height, table->height()) << c.rule << " " << c.specified;
        // Every cell takes its row's height.
        EXPECT_EQ(c.height, t.cell(*table, 0, 1)->height());
        EXPECT_EQ(400u, t.cell(*table, 0, 0)->GetMinHeightNeeded());
    }
    // A line drawn along the row's top (the table's, 10 twips, or a cell's
    // own, 30) takes room above the text, as in LibreOffice's tables.
    for (int own : {0, 30})
    {
        Tables t(zvwp::DocumentBuilder().Table({{"a", "b"}}));
        t.adapter.topLines = true;
        t.adapter.rowPatch = [](int, ZV_TableRowProps& p) { p.borders.top = ZV_Border(10, 1, ZV_Color()); };
        t.adapter.cellPatch = [own](int, int cell, ZV_TableCellProps& p) {
            paddings(p, 0, 100, 0, 100);
            if (own && cell == 0)
                p.borders.top = ZV_Border(own, 1, ZV_Color());
        };
        ZV_RichTextTable* table = t.lay();
        ASSERT_TRUE(table);
        const unsigned line = own ? own : 10;
        EXPECT_EQ(400u + line, table->GetRow(0)->height()) << own;
        EXPECT_EQ(400u + line, t.cell(*table, 0, 0)->GetMinHeightNeeded()) << own;
        EXPECT_EQ(static_cast<int>(100 + line), t.cell(*table, 0, 0)->children().front()->y()) << own;
        EXPECT_EQ(410u, t.cell(*table, 0, 1)->GetMinHeightNeeded()) << own;
    }
}

// The line along the foot of a table's last row takes room below it, as
// in LibreOffice's tables (the widest of the cells' own lines, else the
// row's): the table is that much taller than its rows and what follows
// begins below it; the lines along the other rows' feet take none, nor
// does a line style that draws nothing.
TEST(ZV_RichTextTable, LineAlongTheFootTakesRoomBelow)
{
    struct Case
    {
        int rowLine;
        int style;
        int ownLine;
        unsigned below;
    };
    const Case cases[] = {{10, 1, 0, 10}, {10, 1, 30, 30}, {0, 0, 20, 20}, {10, 253, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        Tables t(zvwp::DocumentBuilder().Table({{"a", "b"}, {"c", "d"}}).Paragraph("after"));
        t.adapter.bottomLines = true;
        t.adapter.rowPatch = [&](int, ZV_TableRowProps& p) {
            p.borders.bottom = ZV_Border(c.rowLine, c.style, ZV_Color());
        };
        t.adapter.cellPatch = [&](int row, int cell, ZV_TableCellProps& p) {
            paddings(p, 0, 100, 0, 100);
            p.borders.bottom = row == 1 && cell == 1 && c.ownLine ? ZV_Border(c.ownLine, 1, ZV_Color()) : ZV_Border();
        };
        ZV_RichTextTable* table = t.lay();
        ASSERT_TRUE(table);
        const std::string name = std::to_string(c.rowLine) + "/" + std::to_string(c.style) + " " +
                                 std::to_string(c.ownLine);
        EXPECT_EQ(400u, table->GetRow(0)->height()) << name;
        EXPECT_EQ(400u, table->GetRow(1)->height()) << name;
        EXPECT_EQ(800u + c.below, table->height()) << name;
        ZV_RichTextDocWorkingSet& window = t.layout.workingSet();
        ASSERT_EQ(static_cast<int>(800u + c.below), window.Init(0, 0)) << name;
        ASSERT_GT(window.ScrollDown(), 0) << name;
        EXPECT_EQ(static_cast<int>(800u + c.below), window.children().back()->y()) << name;
    }
}

TEST(ZV_RichTextTable, VerticalMerges)
{
    using zvwp::Cell;
    // Column 0 merged over three rows of 300, 300 and 400 (exactly).
    Tables t(zvwp::DocumentBuilder().TableOf({{Cell("m", zvwp::kMergeFirst), Cell("a")},
                                              {Cell("", zvwp::kMergeGoesOn), Cell("b")},
                                              {Cell("", zvwp::kMergeGoesOn), Cell("c")}}));
    const unsigned heights[3] = {300, 300, 400};
    t.adapter.rowPatch = [&](int r, ZV_TableRowProps& p) {
        p.rowHeightRule = 0;
        p.rowHeight = heights[r];
    };
    ZV_RichTextTable* table = t.lay();
    ASSERT_TRUE(table);
    ZV_RichTextTableCell* first = t.cell(*table, 0, 0);
    EXPECT_EQ(1000u, first->height());
    EXPECT_FALSE(first->hidden());
    EXPECT_EQ(1u, first->children().size());
    for (unsigned r = 1; r < 3; ++r)
    {
        ZV_RichTextTableCell* goesOn = t.cell(*table, r, 0);
        EXPECT_TRUE(goesOn->hidden()) << r;
        EXPECT_EQ(t.cell(*table, r - 1, 0), goesOn->mergedNeighborAbove()) << r;
        EXPECT_EQ(heights[r], goesOn->height()) << r;
        EXPECT_EQ(first, goesOn->GetVisibleCellAbove()) << r;
    }
    EXPECT_EQ(1000u, table->height());
    EXPECT_EQ(t.cell(*table, 2, 1), t.cell(*table, 1, 1)->GetVisibleCellBelow());
    EXPECT_EQ(nullptr, t.cell(*table, 0, 1)->GetNeighborAbove());
    EXPECT_EQ(nullptr, t.cell(*table, 2, 1)->GetNeighborBelow());
    // The first row's box reaches the bottom of the merged cell.
    EXPECT_EQ(1000u, table->GetRow(0)->AbsBoundingBoxHeight());

    // The last cell of a set below two rows of 300 whose merged text is 400
    // high (two lines) needs only its paddings; with 800 of text it needs
    // what exceeds the rows above.
    for (const std::string& text : {std::string(6, 'x'), std::string(16, 'x')})
    {
        Tables m(zvwp::DocumentBuilder().TableOf({{Cell(text, zvwp::kMergeFirst), Cell("a")},
                                                  {Cell("", zvwp::kMergeGoesOn), Cell("b")},
                                                  {Cell("", zvwp::kMergeGoesOn), Cell("c")}}));
        m.adapter.rowPatch = [](int r, ZV_TableRowProps& p) {
            p.rowHeightRule = r < 2 ? 0 : 1;
            p.rowHeight = r < 2 ? 300 : 0;
        };
        m.adapter.cellPatch = [](int, int, ZV_TableCellProps& p) { paddings(p, 0, 10, 0, 20); };
        ZV_RichTextTable* merged = m.lay();
        ASSERT_TRUE(merged);
        ZV_RichTextTableCell* last = m.cell(*merged, 2, 0);
        const unsigned high = text.size() > 10 ? 800u : 400u;
        EXPECT_EQ(high, last->GetVisibleTextHeight());
        EXPECT_EQ(600u, last->GetSumOfHtsOfRowsAboveInThisMergedSet());
        EXPECT_EQ(30u + (high > 600 ? high - 600 : 0), last->GetMinHeightNeeded()) << high;
    }
}

TEST(ZV_RichTextTable, HorizontalPlacement)
{
    struct Case
    {
        const char* name;
        bool paged;
        int alignment;
        bool rtl;
        unsigned avail;
        int x;
        int border;
        // Every cell's edges moved by it: a table set left of the text's
        // edge (python-docx's cell margins before it) or indented.
        int shift = 0;
    };
    // Three cells of 1000; the first cell's right padding is 108.
    const Case cases[] = {
        {"right in page layout", true, 2, false, 9000, 6108, 0},
        {"centred in page layout", true, 1, false, 9000, 3000, 0},
        {"too wide and centred", true, 1, false, 2000, -500, 0},
        {"left in page layout", true, 0, false, 9000, 0, 0},
        // The continuous view keeps 20 twips before a table whose left
        // border would stand left of them (outside the view); an indented
        // table keeps its place as on pages.
        {"centred in continuous layout", false, 1, false, 9000, 20, 0},
        {"left of the text's edge in continuous layout", false, 0, false, 9000, 20, 0, -108},
        {"indented in continuous layout", false, 0, false, 9000, 720, 0, 720},
        {"at the room in continuous layout", false, 0, false, 9000, 20, 0, 20},
        {"left of the text's edge in page layout", true, 0, false, 9000, -108, 0, -108},
        {"right to left in continuous layout", false, 0, true, 9000, 6108, 0},
        {"right to left, too wide", false, 0, true, 2000, 108 - 1000, 0},
        {"right to left and right aligned in page layout", true, 2, true, 9000, 0, 0},
        // Continuous right to left: four times a drawn right border to the left.
        {"right to left with a border", false, 0, true, 9000, 6108 - 60, 15},
        {"right aligned with a border in page layout", true, 2, false, 9000, 6108, 15},
    };
    for (const Case& c : cases)
    {
        Tables t(zvwp::DocumentBuilder().Table({{"a", "b", "c"}}));
        t.layout.workingSet().setLayoutSize(c.avail, 100000);
        t.paginator.setOn(c.paged);
        t.adapter.rowPatch = [&](int, ZV_TableRowProps& p) {
            p.alignment = c.alignment;
            p.rightToLeft = c.rtl;
            p.borders.right = ZV_Border(c.border, c.border ? 1 : 0, ZV_Color());
        };
        t.adapter.cellPatch = [&](int, int, ZV_TableCellProps& p) {
            paddings(p, 108, 0, 108, 0);
            p.leftEdge += c.shift;
            p.rightEdge += c.shift;
        };
        ZV_RichTextTable* table = t.lay();
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(3000u, table->width()) << c.name;
        EXPECT_EQ(c.x, table->x()) << c.name;
    }
}

// Right to left: cells of 1000 and 2000 change sides.
TEST(ZV_RichTextTable, RightToLeftRowAndNestedTable)
{
    Tables t(zvwp::DocumentBuilder().Table({{"a", "b"}}));
    t.adapter.rowPatch = [](int, ZV_TableRowProps& p) { p.rightToLeft = true; };
    t.adapter.cellPatch = [](int, int c, ZV_TableCellProps& p) {
        p.leftEdge = c == 0 ? 0 : 1000;
        p.rightEdge = c == 0 ? 1000 : 3000;
    };
    ZV_RichTextTable* table = t.lay();
    ASSERT_TRUE(table);
    EXPECT_EQ(2000, t.cell(*table, 0, 0)->x());
    EXPECT_EQ(0, t.cell(*table, 0, 1)->x());

    // A table nested in the first cell at level 2, at the cell's left
    // padding and its own first cell's edge; the outer cell grows around it
    // (the nested cells have the model's default paddings of 115).
    using zvwp::Cell;
    Tables n(zvwp::DocumentBuilder().TableOf({{Cell("out", zvwp::kNotMerged, {{Cell("i1"), Cell("i2")}}), Cell("b")}}));
    n.adapter.cellPatch = [](int, int, ZV_TableCellProps& p) { paddings(p, 40, 0, 0, 0); };
    ZV_RichTextTable* outer = n.lay();
    ASSERT_TRUE(outer);
    ZV_RichTextTableCell* cell = n.cell(*outer, 0, 0);
    ASSERT_EQ(2u, cell->children().size());
    ZV_RichTextTable* inner = ZV_RichTextLayoutSegmentTypeCast(cell->children()[0].get()).get<ZV_RichTextTable>();
    ASSERT_TRUE(inner);
    EXPECT_EQ(2, inner->nestingLevel());
    ASSERT_FALSE(inner->GetRow(0)->children().empty());
    const ZV_RichTextTableCell* innerFirst =
        ZV_RichTextLayoutSegmentTypeCast(inner->GetRow(0)->children().front().get()).get<ZV_RichTextTableCell>();
    ASSERT_TRUE(innerFirst);
    EXPECT_EQ(40 + innerFirst->GetProperties()->leftEdge, inner->x() + inner->GetRow(0)->x());
    EXPECT_EQ(2u, inner->GetRow(0)->children().size());
    EXPECT_EQ(200, cell->children()[1]->y());
    EXPECT_EQ(400u, outer->height());
    EXPECT_EQ(n.adapter.GetDocumentLength(), outer->length());
}

// Pagination runs through tables: every line is placed once, in order; a
// row whose first lines do not fit starts the next page whole; a row of
// set height never straddles a page; the pages' bands stay contiguous
// with a row taller than a page that may not split (rule 2 below).
// A cell whose text and mark are a tracked deletion keeps one line of its
// mark's height (a cell is never empty of lines); a cell of hidden text
// takes none, so a row of such cells takes only its paddings.
TEST(ZV_RichTextTable, DeletedAndHiddenCells)
{
    for (const bool deleted : {true, false})
    {
        Tables t(zvwp::DocumentBuilder().Table({{"ab", "cd"}, {"ef", "gh"}}));
        t.adapter.cellPatch = [](int, int, ZV_TableCellProps& p) { paddings(p, 0, 0, 0, 0); };
        ORX::SCEngine::SC_CharacterProperties gone;
        if (deleted)
            gone.setRevisionMarkDelete(ORX::SCEngine::kPropsOn);
        else
            gone.SetHidden(ORX::SCEngine::kPropsOn);
        ORX::SCEngine::SC_Story& story = t.doc->MainTextStory();
        for (uint32_t at : {6u, 9u})
        {
            Smart_ptr<ORX::SCEngine::SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(at);
            const uint32_t index = story.CharacterPropertiesTable().Attach(gone);
            run->SetOrigPropertiesIndex(index);
            run->SetTrackedPropertiesIndex(index);
        }
        ZV_RichTextTable* table = t.lay();
        ASSERT_TRUE(table);
        const unsigned line = table->GetRow(0)->height();
        EXPECT_GT(line, 0u);
        EXPECT_EQ(deleted ? line : 0u, table->GetRow(1)->height()) << deleted;
    }
}

// Paragraphs of one style that ask for no space between them keep their
// spacing when they stand in different cells: a cell's last paragraph keeps
// its space after above the next row's paragraph.
TEST(ZV_RichTextTable, CellsKeepSpacingBetweenParagraphsOfOneStyle)
{
    Tables t(zvwp::DocumentBuilder().Table({{"ab"}, {"cd"}}));
    t.adapter.cellPatch = [](int, int, ZV_TableCellProps& p) { paddings(p, 0, 0, 0, 0); };
    ORX::SCEngine::SC_ParagraphProperties flagged;
    flagged.SetParagraphInTable(true);
    flagged.SetNestingLevel(1);
    flagged.SetSpaceAfter(360);
    flagged.getVeltrixObject()->setContextualSpacing(1);
    ORX::SCEngine::SC_Story& story = t.doc->MainTextStory();
    const uint32_t index = story.ParagraphPropertyTable().Attach(flagged);
    for (uint32_t at : {0u, 3u})
    {
        Smart_ptr<ORX::SCEngine::SC_Paragraph> p = story.ParagraphList().GetParagraphFromTextOffset(at);
        p->SetOrigPropertiesIndex(index);
        p->SetTrackedPropertiesIndex(index);
    }
    ZV_RichTextTable* table = t.lay();
    ASSERT_TRUE(table);
    EXPECT_EQ(560u, table->GetRow(0)->height());
    EXPECT_EQ(560u, table->GetRow(1)->height());
}

TEST(ZV_RichTextTable, RowsOnPages)
{
    zvwp::DocumentBuilder builder;
    builder.Paragraph("before");
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 12; ++r)
        rows.push_back({"r" + std::to_string(r % 10), std::string(r == 5 ? 50 : 2, 'x')});
    builder.Table(rows).Paragraph("after");
    for (const int rule : {1, 0, 2})
    {
        Tables t(builder, 1000);
        t.adapter.rowPatch = [&](int, ZV_TableRowProps& p) {
            p.rowHeightRule = rule == 2 ? 1 : rule;
            p.rowHeight = 300;
            p.cannotSplit = rule == 2;
        };
        std::vector<std::pair<int, int>> placed; // (first, page)
        t.paginator.setOn(true);
        t.paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage& page) {
            placed.push_back(std::make_pair(line.GetAbsBegCharPos(), page.pageIndex()));
        });
        t.layout.PaginateFast();
        std::vector<int> firsts;
        for (const std::pair<int, int>& p : placed)
            firsts.push_back(p.first);
        std::vector<int> sorted = firsts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, firsts) << rule;
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(0, placed.front().first);
        // Each row's cells start on one page.
        t.paginator.setLineSink(ZV_RichTextPaginator::LineSink());
        t.paginator.setOn(true);
        EXPECT_GE(t.paginator.page_count(), 3) << rule;
        // The pages' bands follow each other.
        for (int i = 1; i < t.paginator.page_count(); ++i)
            EXPECT_EQ(t.paginator.getPage(i - 1)->layoutTop() + t.paginator.getPage(i - 1)->contentHeight(),
                      t.paginator.getPage(i)->layoutTop())
                << rule << " page " << i;
        for (int pos = 7; pos < t.adapter.GetDocumentLength() - 6;)
        {
            const int rowLength = t.adapter.GetRowLength(pos, 1);
            ASSERT_GT(rowLength, 0);
            const int cell2 = pos + t.adapter.GetCellLength(pos, 1);
            int pageA = -1, pageB = -1;
            for (const std::pair<int, int>& p : placed)
            {
                if (p.first == pos)
                    pageA = p.second;
                if (p.first == cell2)
                    pageB = p.second;
            }
            EXPECT_EQ(pageA, pageB) << rule << " row at " << pos;
            pos += rowLength;
        }
    }
}

// A table over three pages whose first row is a header row: each later page
// the table reaches begins with a copy of the header row, recorded by the
// row that crosses onto it, and the first line placed there sits just
// below the copy. A long cell splits its row over a page boundary.
TEST(ZV_RichTextTable, HeaderRowRepeatedOnEachPage)
{
    zvwp::DocumentBuilder builder;
    builder.Paragraph("before");
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"hd", "hd"});
    for (int r = 1; r < 12; ++r)
        rows.push_back({"r" + std::to_string(r % 10), std::string(r == 6 ? 60 : 2, 'x')});
    builder.Table(rows).Paragraph("after");
    Tables t(builder, 1000);
    t.adapter.rowPatch = [](int row, ZV_TableRowProps& p) {
        p.rowHeightRule = 1;
        p.headerRow = row == 0;
    };
    struct Placed
    {
        int first, top, page;
        bool inTable;
    };
    std::vector<Placed> placed;
    t.paginator.setOn(true);
    t.paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage& page) {
        placed.push_back(Placed{line.GetAbsBegCharPos(), line.TopLeftAbsY(), page.pageIndex(), line.IsInTable()});
    });
    // The table's rows are read as it is placed, before it is dropped.
    int h = 0, headerWidth = 0, headerX = 0, tables = 0;
    std::vector<Rectangle<kLayoutSpace>> places;
    t.layout.setSegmentSink([&](const ZV_RichTextLayoutSegment& segment) {
        const ZV_RichTextTable* table =
            ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(&segment)).get<ZV_RichTextTable>();
        if (!table)
            return;
        ++tables;
        const ZV_RichTextTableRow* header = table->GetHeaderRow();
        ASSERT_TRUE(header);
        h = static_cast<int>(header->height());
        headerWidth = static_cast<int>(header->width());
        headerX = header->TopLeftAbsX();
        for (const ZV_RichTextLayoutSegment::Ptr& child : table->children())
        {
            const ZV_RichTextTableRow* row = ZV_RichTextLayoutSegmentTypeCast(child.get()).get<ZV_RichTextTableRow>();
            ASSERT_TRUE(row);
            EXPECT_EQ(row->IsHeaderRow(), row == header);
            if (row == header)
            {
                EXPECT_TRUE(row->repeatPlaces().empty());
            }
            places.insert(places.end(), row->repeatPlaces().begin(), row->repeatPlaces().end());
        }
    });
    t.layout.PaginateFast();
    t.paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    ASSERT_EQ(1, tables);
    EXPECT_GT(h, 0);
    int lastTablePage = 0;
    for (const Placed& p : placed)
        if (p.inTable)
            lastTablePage = std::max(lastTablePage, p.page);
    ASSERT_GE(lastTablePage, 2);
    EXPECT_EQ(static_cast<size_t>(lastTablePage), places.size());
    for (int page = 1; page <= lastTablePage; ++page)
    {
        const ZV_RichTextPaginator::PagePtr pg = t.paginator.getPage(page);
        ASSERT_TRUE(pg);
        int copies = 0;
        for (const Rectangle<kLayoutSpace>& r : places)
            if (r.top == pg->layoutTop())
            {
                ++copies;
                EXPECT_EQ(h, r.Height());
                EXPECT_EQ(headerWidth, r.Width());
                EXPECT_EQ(headerX, r.left);
            }
        EXPECT_EQ(1, copies) << "page " << page;
        // Every table line on the page lies below the copy, the first one
        // right below it (inside its cell's top padding).
        int highest = -1;
        for (const Placed& p : placed)
            if (p.page == page && p.inTable)
            {
                EXPECT_GE(p.top, pg->layoutTop() + h) << "line at " << p.first;
                highest = highest < 0 ? p.top : std::min(highest, p.top);
            }
        EXPECT_GE(highest, 0) << "page " << page;
        EXPECT_LT(highest, pg->layoutTop() + h + 200) << "page " << page;
    }
}

} // namespace table_layout_test

