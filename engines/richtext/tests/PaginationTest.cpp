// Pagination of helper-built documents with the test font (lines 200 twips
// high, 15 characters to a line of 3000 twips) on pages whose main text is
// 3000 twips wide and, unless a case says otherwise, 1000 twips high: five
// lines to a page.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_ShapeAnchor.h"
#include "engines/richtext/ZV_Transformation.h"
#include "engines/richtext/ZV_WrapArea.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace pagination_test {

using namespace ORX::RTEngine;
using ORX::Smart_ptr;

namespace {

struct SectionSetup
{
    int length; // 0: to the end of the text
    ZV_PageProperties page;
    int32_t sectionBreak;
};

ZV_PageProperties pageOf(int mainHeight, bool restart = false, uint32_t start = 1,
                         ZV_PageProperties::NumberFormatEnums format = ZV_PageProperties::kDecimal)
{
    ZV_PageProperties page(4000, static_cast<uint32_t>(mainHeight + 1000));
    page.InitializePageSetup(500, 500, 500, 500, ZV_PageProperties::kPortrait);
    page.InitializePageNumberingSetup(start, restart, format);
    return page;
}

// The sections the test gives, in place of the document's.
class PagedAdapter : public SC_DomAdapter
{
public:
    PagedAdapter(ORX::SCEngine::Scribent_DOM& doc, const std::vector<SectionSetup>& sections, int spaceAfter = 0)
        : SC_DomAdapter(doc), m_sections(sections), m_spaceAfter(spaceAfter)
    {
    }
    // Every paragraph spaced below by the test's space after, when it gives
    // one, and free to leave a line alone on a page.
    void GetParagraphFormat(int pos, ZV_ParagraphFormat& format) const override
    {
        SC_DomAdapter::GetParagraphFormat(pos, format);
        if (m_spaceAfter > 0)
        {
            format.spaceAfterOverridden = true;
            format.spaceAfter = static_cast<uint32_t>(m_spaceAfter);
            format.widowControl = false;
        }
    }
    int GetSectionLength(int pos) const override
    {
        int begin = 0;
        const int index = find(pos, begin);
        const int length = m_sections[static_cast<size_t>(index)].length;
        return length ? length : GetDocumentLength() - begin;
    }
    void GetSectionProperties(int pos, ZV_SectionProperties& properties) const override
    {
        int begin = 0;
        fill(m_sections[static_cast<size_t>(find(pos, begin))], properties);
    }
    void GetSectionPropertiesFromNum(unsigned number, ZV_SectionProperties& properties) const override
    {
        if (number >= 1 && number <= m_sections.size())
            fill(m_sections[number - 1], properties);
    }
    int GetSectionNumber(int pos) const override
    {
        int begin = 0;
        return find(pos, begin);
    }

private:
    int find(int pos, int& begin) const
    {
        begin = 0;
        for (size_t i = 0; i + 1 < m_sections.size(); ++i)
        {
            if (pos < begin + m_sections[i].length)
                return static_cast<int>(i);
            begin += m_sections[i].length;
        }
        return static_cast<int>(m_sections.size()) - 1;
    }
    static void fill(const SectionSetup& section, ZV_SectionProperties& properties)
    {
        properties.pageProperties = section.page;
        properties.sectionBreak = section.sectionBreak;
    }
    std::vector<SectionSetup> m_sections;
    int m_spaceAfter;
};

// Lines 1000 twips high.
class TallFont : public zvrt_test::TestFont
{
public:
    int Ascent() const override { return 40; }
    int Descent() const override { return 10; }
    int Height() const override { return 50; }
    int LineHeight() const override { return 50; }
};

class FixedHeights : public ZV_RichTextPaginator::HeaderFooterHeights
{
public:
    explicit FixedHeights(int height) : m_height(height) {}
    int GetHeaderHeight(unsigned, int) const override { return m_height; }
    int GetFooterHeight(unsigned, int) const override { return m_height; }

private:
    int m_height;
};

struct PlacedLine
{
    int page;
    int first;
    int length;
    int top;
};

struct Paged
{
    Paged(const zvwp::DocumentBuilder& builder, const std::vector<SectionSetup>& sections, bool tall = false,
          const ZV_RichTextPaginator::HeaderFooterHeights* heights = nullptr, int spaceAfter = 0)
        : doc(builder.Build()), adapter(*doc, sections, spaceAfter), paginator(adapter, heights),
          layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                 tall ? Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts(new TallFont()))
                      : Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                 ZV_RichTextLayoutContext::kMainTextStory)
    {
        paginator.setOn(true);
        paginator.setLineSink([this](const ZV_RichTextLine& line, const ZV_RichTextPage& page) {
            lines.push_back(PlacedLine{page.pageIndex(), line.GetAbsBegCharPos(), line.length(), line.TopLeftAbsY()});
        });
        layout.PaginateFast();
        paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    }

    // Each page as "first:number:type:section".
    std::string pages() const
    {
        std::string out;
        for (const ZV_RichTextPaginator::PagePtr& page : paginator.pages())
        {
            CsString number;
            page->GetPageNumberString(number);
            out += (out.empty() ? "" : "|") + std::to_string(page->firstCharPos()) + ":" +
                   ORX::ToUtf8(number.m_pBuffer, number.m_ulCount) + ":" +
                   std::to_string(page->headerFooterPageType()) + ":" + std::to_string(page->section());
        }
        return out;
    }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    PagedAdapter adapter;
    ZV_RichTextPaginator paginator;
    ZV_RichTextLayout layout;
    std::vector<PlacedLine> lines;
};

zvwp::DocumentBuilder paragraphs(int count)
{
    zvwp::DocumentBuilder builder;
    for (int i = 0; i < count; ++i)
        builder.Paragraph("p" + std::to_string(i % 10));
    return builder;
}

} // namespace

TEST(ZV_RichTextPaginator, PagesOfHelperDocuments)
{
    const ZV_PageProperties plain = pageOf(1000);
    struct Case
    {
        const char* name;
        zvwp::DocumentBuilder builder;
        std::vector<SectionSetup> sections;
        bool tall;
        const char* pages;
    };
    const Case cases[] = {
        // The fifth line ends exactly at the end of the main text and stays;
        // types go 2, 1, 0.
        {"exact fit", paragraphs(12), {{0, plain, 2}}, false, "0:1:2:0|15:2:1:0|30:3:0:0"},
        // A first line of 1000 twips on a main text of 600: one page each,
        // never pushed.
        {"taller than the page", paragraphs(2), {{0, pageOf(600), 2}}, true, "0:1:2:0|3:2:1:0"},
        {"page break in a section", zvwp::DocumentBuilder().Paragraph("ab\x0C" "cd").Paragraph("e"), {{0, plain, 2}},
         false, "0:1:2:0|3:2:1:0"},
        // The break ends section 0; a continuous section 1 goes on on the
        // same page, a new-page section begins a page (of type 2).
        {"page break ending a continuous section", zvwp::DocumentBuilder().Paragraph("ab\x0C").Paragraph("x"),
         {{3, plain, 2}, {0, plain, 0}}, false, "0:1:2:0"},
        {"page break ending a new-page section", zvwp::DocumentBuilder().Paragraph("ab\x0C").Paragraph("x"),
         {{3, plain, 2}, {0, plain, 2}}, false, "0:1:2:0|4:2:2:1"},
        // Restart at 5 in letters, then decimal going on, then Roman from 4.
        {"numbering",
         paragraphs(9),
         {{6 * 3, plain, 2},
          {3, pageOf(1000, true, 5, ZV_PageProperties::kUpperLetter), 2},
          {3, pageOf(1000, false, 1, ZV_PageProperties::kOther), 2},
          {0, pageOf(1000, true, 4, ZV_PageProperties::kUpperRoman), 2}},
         false, "0:1:2:0|15:2:1:0|18:E:2:1|21:6:2:2|24:IV:2:3"},
    };
    for (const Case& c : cases)
    {
        Paged paged(c.builder, c.sections, c.tall);
        EXPECT_EQ(c.pages, paged.pages()) << c.name;
        // Every line is placed once, in order, and none is lost.
        int next = 0;
        for (const PlacedLine& line : paged.lines)
        {
            EXPECT_EQ(next, line.first) << c.name;
            next = line.first + line.length;
        }
        EXPECT_EQ(paged.adapter.GetDocumentLength(), next) << c.name;
    }
}

// The tall first line keeps its place at the top of its page.
TEST(ZV_RichTextPaginator, TallFirstLineIsNotPushed)
{
    Paged paged(paragraphs(2), {{0, pageOf(600), 2}}, true);
    ASSERT_EQ(2u, paged.lines.size());
    EXPECT_EQ(0, paged.lines[0].top);
    EXPECT_EQ(600, paged.paginator.getPage(0)->contentHeight());
    EXPECT_EQ(600, paged.paginator.getPage(1)->layoutTop());
}

// A long paragraph crossing pages: on a main text of 1100 the sixth line
// (1000 to 1200) straddles the end of the page; the page is padded and the
// line pushed to the next page's top with the seventh, the last.
TEST(ZV_RichTextPaginator, StraddlingLinesArePushed)
{
    Paged paged(zvwp::DocumentBuilder().Paragraph(std::string(7 * 15, 'a')), {{0, pageOf(1100), 2}});
    ASSERT_EQ(7u, paged.lines.size());
    ASSERT_EQ(2, paged.paginator.page_count());
    EXPECT_EQ(1100, paged.paginator.getPage(0)->contentHeight());
    EXPECT_EQ(1100, paged.paginator.getPage(1)->layoutTop());
    EXPECT_EQ(1, paged.lines[5].page);
    EXPECT_EQ(1100, paged.lines[5].top);
    EXPECT_EQ(75, paged.paginator.getPage(1)->firstCharPos());
}

TEST(ZV_RichTextPaginator, FlagOffGivesNoPagesAndIdentity)
{
    Paged paged(paragraphs(12), {{0, pageOf(1000), 2}});
    ASSERT_EQ(3, paged.paginator.page_count());
    paged.paginator.setOn(false);
    EXPECT_FALSE(paged.paginator.getPage(0));
    EXPECT_FALSE(paged.paginator.getLastPage());
    EXPECT_TRUE(Point<kPaginatedSpace>(7, 1100) == paged.paginator.convertToPaginated(Point<kLayoutSpace>(7, 1100)));
    EXPECT_TRUE(Point<kLayoutSpace>(7, 1100) == paged.paginator.convertToAbs(Point<kPaginatedSpace>(7, 1100)));
    ZV_Transformation t(paged.layout.context()->mapper());
    t.screenOffsetY = 3;
    EXPECT_TRUE(Point<kViewSpace>(1, 58) == paged.paginator.convertToView(Point<kPaginatedSpace>(20, 1100), t));
    EXPECT_TRUE(Point<kPaginatedSpace>(20, 1100) == paged.paginator.convertToPaginated(Point<kViewSpace>(1, 58), t));
}

// Pages of 2000 twips (main text 1000 at 500 from the top and the left).
TEST(ZV_RichTextPaginator, SpaceConversions)
{
    Paged paged(paragraphs(12), {{0, pageOf(1000), 2}});
    ZV_RichTextPaginator& p = paged.paginator;
    struct Case
    {
        Point<kLayoutSpace> layout;
        Point<kPaginatedSpace> paginated;
    };
    const Case cases[] = {
        {{100, 1100}, {600, 2600}},
        {{0, 0}, {500, 500}},
        // On the boundary: the page above.
        {{0, 1000}, {500, 1500}},
        {{3000, 2400}, {3500, 4900}},
    };
    for (const Case& c : cases)
    {
        const Point<kPaginatedSpace> paginated = p.convertToPaginated(c.layout);
        EXPECT_TRUE(c.paginated == paginated) << c.layout.y << " -> " << paginated.x << "," << paginated.y;
        const Point<kLayoutSpace> back = p.convertToAbs(paginated);
        EXPECT_TRUE(c.layout == back) << c.layout.y << " <- " << back.x << "," << back.y;
    }
    EXPECT_TRUE(Point<kPaginatedSpace>() == p.convertToPaginated(Point<kLayoutSpace>(0, 99999)));
    // Exclusive for the top-left corner, inclusive for the bottom-right.
    const Rectangle<kPaginatedSpace> r = p.convertToPaginated(Rectangle<kLayoutSpace>(0, 1000, 10, 2000));
    EXPECT_TRUE(Rectangle<kPaginatedSpace>(500, 2500, 510, 3500) == r);
    EXPECT_TRUE(Rectangle<kPaginatedSpace>(0, 0, 4000, 4000) == p.PageSequenceBoundingBoxNoGaps(2));
    EXPECT_EQ(1, p.getGapsBetweenPages(Point<kPaginatedSpace>(0, 2600)));

    // View: 8-pixel gaps above each page.
    ZV_Transformation t(paged.layout.context()->mapper());
    EXPECT_TRUE(Point<kViewSpace>(0, 146) == p.convertToView(Point<kPaginatedSpace>(600, 2600), t));
    EXPECT_TRUE(Point<kPaginatedSpace>(0, 2600) == p.convertToPaginated(Point<kViewSpace>(0, 146), t));
    EXPECT_EQ(1, p.FindPage(Point<kViewSpace>(0, 146), t)->pageIndex());
    // In the gap above page 3 (view y 100 + 8 + 100 + 8 = 216 .. 224): the
    // page below, so that a page showing less than the gap is passed over.
    EXPECT_EQ(2, p.FindPage(Point<kViewSpace>(0, 218), t)->pageIndex());
    EXPECT_EQ(1, p.FindPage(Point<kViewSpace>(0, 215), t)->pageIndex());
    EXPECT_EQ(0, p.FindPage(Point<kViewSpace>(0, 0), t)->pageIndex());
    EXPECT_EQ(2, p.FindPage(Point<kViewSpace>(0, 99999), t)->pageIndex());
    // Outside every page: the nearest page.
    EXPECT_TRUE(Point<kViewSpace>(0, 3) == p.convertToView(Point<kPaginatedSpace>(0, -100), t));
    EXPECT_TRUE(Point<kViewSpace>(0, 334) == p.convertToView(Point<kPaginatedSpace>(0, 6200), t));
}

// What a page's main text lays out again for drawing is what pagination put
// on it, also for a paragraph that began on an earlier page: every line on
// exactly one page, where pagination placed it. With a space after each
// paragraph the paragraph split by a page's end begins below the previous
// paragraph's last line by that space; laid out again from that line's
// bottom instead, the split paragraph ends higher and the line that began
// the next page falls back above it, on no page.
TEST(ZV_RichTextPaginator, PageMainTextMatchesPagination)
{
    zvwp::DocumentBuilder mixed = paragraphs(3);
    mixed.Paragraph(std::string(100, 'a')).Paragraph("ab\x0C" "cd");
    for (int i = 0; i < 6; ++i)
        mixed.Paragraph(std::string(20, 'b'));
    // Lines of 15 characters, 200 twips high, a space of 100 after each
    // paragraph: a paragraph of three lines ends at 600 and the next begins
    // at 700.
    auto lines = [](int count) { return std::string(static_cast<size_t>(15 * count - 1), 'a'); };
    struct Case
    {
        const char* name;
        zvwp::DocumentBuilder builder;
        int mainHeight;
        int spaceAfter;
        int pages;
    };
    const Case cases[] = {
        {"a page break and a long paragraph", mixed, 1100, 0, 6},
        // 700 to 900 on the first page, the second line (900 to 1100) begins
        // the second page.
        {"first line alone on the first page", zvwp::DocumentBuilder().Paragraph(lines(3)).Paragraph(lines(3)), 1000,
         100, 2},
        // Three lines from 300 on the first page, the fourth alone on the
        // second.
        {"last line alone on the second page", zvwp::DocumentBuilder().Paragraph("x").Paragraph(lines(4)), 1000, 100,
         2},
        {"a paragraph over three pages",
         zvwp::DocumentBuilder().Paragraph("x").Paragraph(lines(11)).Paragraph(lines(1)), 1000, 100, 3},
        {"paragraphs split on every page", zvwp::DocumentBuilder()
                                               .Paragraph(lines(3))
                                               .Paragraph(lines(3))
                                               .Paragraph(lines(4))
                                               .Paragraph(lines(3))
                                               .Paragraph(lines(2)),
         1000, 100, 4},
    };
    for (const Case& c : cases)
    {
        Paged paged(c.builder, {{0, pageOf(c.mainHeight), 2}}, false, nullptr, c.spaceAfter);
        EXPECT_EQ(c.pages, paged.paginator.page_count()) << c.name;
        std::vector<int> drawn;
        for (const ZV_RichTextPaginator::PagePtr& page : paged.paginator.pages())
        {
            std::vector<std::pair<int, int>> expected;
            for (const PlacedLine& line : paged.lines)
                if (line.page == page->pageIndex())
                    expected.push_back(std::make_pair(line.first, line.top));
            paged.layout.LayoutPageMainText(*page, true);
            std::vector<std::pair<int, int>> got;
            for (const ZV_RichTextLayoutSegment::Ptr& paragraph : paged.layout.workingSet().children())
                for (const ZV_RichTextLayoutSegment::Ptr& line : paragraph->children())
                {
                    const int top = line->TopLeftAbsY();
                    if (top >= page->layoutTop() && top < page->layoutTop() + page->contentHeight())
                    {
                        got.push_back(std::make_pair(line->GetAbsBegCharPos(), top));
                        drawn.push_back(line->GetAbsBegCharPos());
                    }
                }
            EXPECT_EQ(expected, got) << c.name << ", page " << page->pageIndex();
            EXPECT_EQ(static_cast<size_t>(paged.paginator.page_count()), paged.paginator.pages().size());
        }
        std::vector<int> placed;
        for (const PlacedLine& line : paged.lines)
            placed.push_back(line.first);
        EXPECT_EQ(placed, drawn) << c.name;
    }
}

// Pages of two columns 1000 apart on the main text of 3000 by 1000: lines
// of 5 characters (1000 twips), five to a column; the text runs down the
// first column, on at the top of the second (2000 to the right), then to
// the next page. Taps in a column find its text; a box across columns
// covers both.
TEST(ZV_RichTextPaginator, TwoColumnsOfAPage)
{
    ZV_PageProperties page = pageOf(1000);
    page.columnCount = 2;
    page.columnGap = 1000;
    zvwp::DocumentBuilder builder;
    builder.Paragraph(std::string(25, 'a'));
    for (int i = 0; i < 7; ++i)
        builder.Paragraph("p" + std::to_string(i));
    Paged paged(builder, {{0, page, 2}});
    ZV_RichTextPaginator& p = paged.paginator;
    ASSERT_EQ(12u, paged.lines.size());
    // Five letters a line, the last with the paragraph's mark.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i < 4 ? 5 : 6, paged.lines[static_cast<size_t>(i)].length) << i;
    ASSERT_EQ(2, p.page_count());
    for (size_t i = 0; i < paged.lines.size(); ++i)
    {
        EXPECT_EQ(i < 10 ? 0 : 1, paged.lines[i].page) << i;
        EXPECT_EQ(static_cast<int>(i) * 200, paged.lines[i].top) << i;
    }
    EXPECT_EQ(2000, p.getPage(1)->layoutTop());

    struct Case
    {
        Point<kLayoutSpace> layout;
        Point<kPaginatedSpace> paginated;
    };
    const Case cases[] = {
        {{0, 0}, {500, 500}},
        {{100, 1100}, {2600, 600}},
        {{999, 1999}, {3499, 1499}},
        // A column's foot: the column above (as the page above at a page's).
        {{0, 1000}, {500, 1500}},
        {{0, 2000}, {2500, 1500}},
        {{100, 2100}, {600, 2600}},
    };
    for (const Case& c : cases)
    {
        const Point<kPaginatedSpace> paginated = p.convertToPaginated(c.layout);
        EXPECT_TRUE(c.paginated == paginated) << c.layout.y << " -> " << paginated.x << "," << paginated.y;
    }
    const Case taps[] = {
        {{100, 1100}, {2600, 600}},
        {{100, 100}, {600, 600}},
        // In the gap: the nearer column, at its edge.
        {{1000, 200}, {1900, 700}},
        {{0, 1200}, {2100, 700}},
        {{100, 2100}, {600, 2600}},
    };
    for (const Case& c : taps)
    {
        const Point<kLayoutSpace> back = p.convertToAbs(c.paginated);
        EXPECT_TRUE(c.layout == back) << c.paginated.x << "," << c.paginated.y << " <- " << back.x << "," << back.y;
    }
    // The top of a line at a column's top lies in that column.
    EXPECT_TRUE(Rectangle<kPaginatedSpace>(2500, 500, 3500, 700) ==
                p.convertToPaginated(Rectangle<kLayoutSpace>(0, 1000, 1000, 1200)));
    EXPECT_TRUE(Rectangle<kPaginatedSpace>(500, 500, 3500, 1500) ==
                p.convertToPaginated(Rectangle<kLayoutSpace>(0, 800, 1000, 1200)));

    // What a tap in the second column finds: the first character of "p0"
    // (after the 25 letters and their paragraph's mark), of "p1" below it.
    paged.layout.LayoutPageMainText(*p.getPage(0), true);
    EXPECT_EQ(26u, paged.layout.getCharPos(Point<kPaginatedSpace>(2550, 600)));
    EXPECT_EQ(29u, paged.layout.getCharPos(Point<kPaginatedSpace>(2550, 800)));
}

// Column breaks (U+000E) on pages of two columns 1000 apart and of one
// column, five lines of 200 to a column: the text after a break begins the
// next column, or the next page from the last column (from the only one on
// a page of one), whether the break stands inside a paragraph, begins it
// (as a .docx's w:br of type column does) or ends it. Each row: the
// paragraphs, then every line as "page:first:top" (a page begins at the
// layout top of its first line).
TEST(ZV_RichTextPaginator, TextAfterAColumnBreakBeginsTheNextColumn)
{
    struct Case
    {
        const char* name;
        int columns;
        std::vector<std::string> paragraphs;
        std::string lines;
    };
    const Case cases[] = {
        {"inside a paragraph", 2, {"p0", "aa\x0E" "bb"}, "0:0:0 0:3:200 0:6:1000"},
        {"beginning a paragraph", 2, {"p0", "\x0E" "bb"}, "0:0:0 0:3:200 0:4:1000"},
        {"ending a paragraph", 2, {"p0", "aa\x0E", "bb"}, "0:0:0 0:3:200 0:7:1000"},
        {"in the last column", 2, {"p0", "\x0E" "bb", "c\x0E" "dd"}, "0:0:0 0:3:200 0:4:1000 0:7:1200 1:9:1400"},
        {"two breaks running", 2, {"p0", "\x0E\x0E" "bb"}, "0:0:0 0:3:200 0:4:1000 1:5:1200"},
        {"on a page of one column", 1, {"p0", "aa\x0E" "bb"}, "0:0:0 0:3:200 1:6:400"},
    };
    for (const Case& c : cases)
    {
        ZV_PageProperties page = pageOf(1000);
        page.columnCount = c.columns;
        page.columnGap = 1000;
        zvwp::DocumentBuilder builder;
        for (const std::string& text : c.paragraphs)
            builder.Paragraph(text);
        Paged paged(builder, {{0, page, 2}});
        std::string got;
        for (const PlacedLine& line : paged.lines)
            got += (got.empty() ? "" : " ") + std::to_string(line.page) + ":" + std::to_string(line.first) + ":" +
                   std::to_string(line.top);
        EXPECT_EQ(c.lines, got) << c.name;
    }
}

// A line across the page, a continuous section of two columns 1000 apart
// (a paragraph of five lines of 5 letters and one of one line), then a
// continuous section across the page again: the columns begin below the
// first line, are balanced at three lines each (600, the least height that
// holds the six), and the last line follows below them.
TEST(ZV_RichTextPaginator, ContinuousSectionsOfColumnsAreBalanced)
{
    ZV_PageProperties across = pageOf(1000);
    ZV_PageProperties two = across;
    two.columnCount = 2;
    two.columnGap = 1000;
    zvwp::DocumentBuilder builder;
    builder.Paragraph("x").Paragraph(std::string(25, 'a')).Paragraph("b").Paragraph("c");
    Paged paged(builder, {{2, across, 2}, {28, two, 0}, {0, across, 0}});
    ZV_RichTextPaginator& p = paged.paginator;
    ASSERT_EQ(1, p.page_count());
    ASSERT_EQ(8u, paged.lines.size());
    // Where each line's top-left lies on the page.
    const Point<kPaginatedSpace> expected[] = {{500, 500},  {500, 700},  {500, 900},  {500, 1100},
                                               {2500, 700}, {2500, 900}, {2500, 1100}, {500, 1300}};
    for (size_t i = 0; i < paged.lines.size(); ++i)
    {
        const Point<kPaginatedSpace> at = p.convertToPaginated(Rectangle<kLayoutSpace>(0, paged.lines[i].top, 10,
                                                                                       paged.lines[i].top + 200))
                                              .TopLeft();
        EXPECT_TRUE(expected[i] == at) << i << ": " << at.x << "," << at.y;
    }
    EXPECT_EQ(30, paged.lines[7].first);
    // Taps: in the second column, below the columns.
    EXPECT_TRUE(Point<kLayoutSpace>(100, 900) == p.convertToAbs(Point<kPaginatedSpace>(2600, 800)));
    EXPECT_TRUE(Point<kLayoutSpace>(100, 1450) == p.convertToAbs(Point<kPaginatedSpace>(600, 1350)));
    paged.layout.LayoutPageMainText(*p.getPage(0), true);
    EXPECT_EQ(28u, paged.layout.getCharPos(Point<kPaginatedSpace>(2550, 1150)));
    EXPECT_EQ(30u, paged.layout.getCharPos(Point<kPaginatedSpace>(550, 1350)));
}

// A line across the page, then a continuous section of two columns over
// two pages (two paragraphs of five lines of 5 letters, two of one line),
// then a line across again: page 1 fills its columns below the first line
// (three lines and four: the first paragraph keeps two lines together at
// the first column's foot), page 2 holds the rest balanced, the second
// paragraph's three last lines in its first column and "b" and "c" in its
// second, and the d's follow below them on page 2, on one line.
TEST(ZV_RichTextPaginator, ASectionOfColumnsOverPagesIsBalancedOnItsLast)
{
    ZV_PageProperties across = pageOf(1000);
    ZV_PageProperties two = across;
    two.columnCount = 2;
    two.columnGap = 1000;
    zvwp::DocumentBuilder builder;
    builder.Paragraph("x").Paragraph(std::string(25, 'a')).Paragraph(std::string(25, 'a')).Paragraph("b");
    builder.Paragraph("c").Paragraph(std::string(12, 'd'));
    Paged paged(builder, {{2, across, 2}, {56, two, 0}, {0, across, 0}});
    ZV_RichTextPaginator& p = paged.paginator;
    ASSERT_EQ(2, p.page_count());
    ASSERT_EQ(14u, paged.lines.size());
    const Point<kPaginatedSpace> expected[] = {
        {500, 500},  {500, 700},   {500, 900},   {500, 1100},  {2500, 700},  {2500, 900},  {2500, 1100},
        {2500, 1300}, {500, 2500}, {500, 2700}, {500, 2900}, {2500, 2500}, {2500, 2700}, {500, 3100}};
    for (size_t i = 0; i < paged.lines.size(); ++i)
    {
        const Point<kPaginatedSpace> at = p.convertToPaginated(Rectangle<kLayoutSpace>(0, paged.lines[i].top, 10,
                                                                                       paged.lines[i].top + 200))
                                              .TopLeft();
        EXPECT_TRUE(expected[i] == at) << i << ": " << at.x << "," << at.y;
    }
    // Laid out again to draw page 2 (from the paragraph begun on page 1),
    // the d's are there on one line below the columns: a tap past the
    // columns' gap finds the eleventh (on a column's width, the first
    // line's end).
    paged.layout.LayoutPageMainText(*p.getPage(1), true);
    EXPECT_EQ(68u, paged.layout.getCharPos(Point<kPaginatedSpace>(2550, 3150)));
}

// Columns of their own widths, 1000 and 1600 with 400 between: five letters
// to a line in the first, eight in the second; a line carried on into the
// second is laid out again at its width.
TEST(ZV_RichTextPaginator, ColumnsOfGivenWidths)
{
    ZV_PageProperties page = pageOf(1000);
    page.columnCount = 2;
    page.columnWidths = {1000, 1600};
    page.columnGaps = {400};
    Paged paged(zvwp::DocumentBuilder().Paragraph(std::string(41, 'a')), {{0, page, 2}});
    ZV_RichTextPaginator& p = paged.paginator;
    ASSERT_EQ(1, p.page_count());
    std::vector<int> lengths;
    for (const PlacedLine& line : paged.lines)
        lengths.push_back(line.length);
    EXPECT_EQ((std::vector<int>{5, 5, 5, 5, 5, 8, 9}), lengths);
    EXPECT_TRUE(Point<kPaginatedSpace>(1900, 600) == p.convertToPaginated(Point<kLayoutSpace>(0, 1100)));
    // A tap in the gap goes to the nearer column; past the second's right
    // edge, to its end.
    EXPECT_TRUE(Point<kLayoutSpace>(1000, 100) == p.convertToAbs(Point<kPaginatedSpace>(1600, 600)));
    EXPECT_TRUE(Point<kLayoutSpace>(0, 1100) == p.convertToAbs(Point<kPaginatedSpace>(1800, 600)));
    EXPECT_TRUE(Point<kLayoutSpace>(1600, 1100) == p.convertToAbs(Point<kPaginatedSpace>(3600, 600)));
}

// A column count the main text has no room for, or out of range, lays the
// text out in one column.
TEST(ZV_PageProperties, ColumnsWithoutRoomAreOne)
{
    struct Case
    {
        int32_t count, gap;
        int columns, width, second;
    };
    const Case cases[] = {
        {2, 1000, 2, 1000, 2000}, {3, 0, 3, 1000, 1000}, {1, 500, 1, 3000, 0},  {0, 0, 1, 3000, 0},
        {-4, 0, 1, 3000, 0},      {2, 3000, 1, 3000, 0}, {2, -10, 1, 3000, 0}, {46, 0, 1, 3000, 0},
        {45, 0, 45, 66, 66},
    };
    for (const Case& c : cases)
    {
        ZV_PageProperties page = pageOf(1000);
        page.columnCount = c.count;
        page.columnGap = c.gap;
        EXPECT_EQ(c.columns, page.ColumnCount()) << c.count << " " << c.gap;
        EXPECT_EQ(c.width, page.ColumnWidth()) << c.count << " " << c.gap;
        EXPECT_EQ(c.second, page.ColumnLeft(1)) << c.count << " " << c.gap;
    }
    // Widths given: used when as many as the columns, each above 0, and
    // within the main text (3000) with their gaps; else the columns are
    // even (at the gap of 0 here).
    struct Given
    {
        std::vector<int32_t> widths, gaps;
        bool used;
        int narrowest, second, third;
    };
    const Given given[] = {
        {{500, 1000, 1200}, {100, 200}, true, 500, 600, 1800},
        {{500, 1000, 1300}, {100, 200}, false, 1000, 1000, 2000},
        {{500, 1000}, {100, 200}, false, 1000, 1000, 2000},
        {{500, 0, 1200}, {100, 200}, false, 1000, 1000, 2000},
        {{500, 1000, 1200}, {100}, false, 1000, 1000, 2000},
        {{500, 1000, 1200}, {-100, 200}, false, 1000, 1000, 2000},
    };
    for (const Given& g : given)
    {
        ZV_PageProperties page = pageOf(1000);
        page.columnCount = 3;
        page.columnWidths = g.widths;
        page.columnGaps = g.gaps;
        EXPECT_EQ(g.used, page.HasColumnWidths()) << g.widths.size() << " " << g.widths.back();
        EXPECT_EQ(g.narrowest, page.ColumnWidth()) << g.widths.back();
        EXPECT_EQ(g.second, page.ColumnLeft(1)) << g.widths.back();
        EXPECT_EQ(g.third, page.ColumnLeft(2)) << g.widths.back();
    }
}

// Damaged page set-ups and many breaks end with a bounded number of pages.
TEST(ZV_RichTextPaginator, MalformedPageSetups)
{
    ZV_PageProperties zero(0, 0);
    ZV_PageProperties negative(static_cast<uint32_t>(-5000), static_cast<uint32_t>(-3000));
    ZV_PageProperties wideMargins(4000, 3000);
    wideMargins.InitializePageSetup(2999, 2999, 3999, 3999, ZV_PageProperties::kPortrait);
    const FixedHeights hugeHeader(100000);
    struct Case
    {
        const char* name;
        ZV_PageProperties page;
        const ZV_RichTextPaginator::HeaderFooterHeights* heights;
        int breaks;
        int maxPages;
    };
    const Case cases[] = {
        {"size 0", zero, nullptr, 0, 40},
        {"negative size", negative, nullptr, 0, 40},
        {"margins larger than the page", wideMargins, nullptr, 0, 40},
        {"header taller than the page", pageOf(1000), &hugeHeader, 0, 40},
        {"5,000 page breaks", pageOf(1000), nullptr, 5000, 5005},
    };
    for (const Case& c : cases)
    {
        zvwp::DocumentBuilder builder = paragraphs(20);
        if (c.breaks)
            builder.Paragraph(std::string(static_cast<size_t>(c.breaks), '\x0C'));
        Paged paged(builder, {{0, c.page, 2}}, false, c.heights);
        EXPECT_GE(paged.paginator.page_count(), 1) << c.name;
        EXPECT_LE(paged.paginator.page_count(), c.maxPages) << c.name;
        int next = 0;
        for (const PlacedLine& line : paged.lines)
            next = line.first + line.length;
        EXPECT_EQ(paged.adapter.GetDocumentLength(), next) << c.name;
    }
}


// A margin given as exact keeps the text where it is: the header (or
// footer) keeps its height and is drawn over the text instead of pushing it
// down (up). Pages 2000 twips high, margins 500, header and footer 400 high
// at 200 from the edge.
TEST(ZV_RichTextPaginator, ExactMarginsAreNotPushedByTheHeaderOrFooter)
{
    const FixedHeights heights(400);
    struct Case
    {
        bool exactTop;
        bool exactBottom;
        int top;
        int bottom;
    } cases[] = {
        {false, false, 600, 1400},
        {true, false, 500, 1400},
        {false, true, 600, 1500},
        {true, true, 500, 1500},
    };
    for (const Case& c : cases)
    {
        ZV_PageProperties page = pageOf(1000);
        page.pageLayout = ZV_PageLayout(200, 200, ZV_PageLayout::kAlignTop);
        page.topMarginExact = c.exactTop;
        page.bottomMarginExact = c.exactBottom;
        Paged paged(paragraphs(3), {{0, page, 2}}, false, &heights);
        ASSERT_GE(paged.paginator.page_count(), 1);
        const ZV_PageProperties& fitted = paged.paginator.pages().front()->pageProperties();
        const std::string name = std::to_string(c.exactTop) + std::to_string(c.exactBottom);
        EXPECT_EQ(c.top, fitted.GetFinalMainTextDrawAreaRect().top) << name;
        EXPECT_EQ(c.bottom, fitted.GetFinalMainTextDrawAreaRect().bottom) << name;
        EXPECT_EQ(400u, fitted.pageLayout.headerHeight) << name;
        EXPECT_EQ(400u, fitted.pageLayout.footerHeight) << name;
    }
}

namespace {

// The sections of PagedAdapter and the shapes the test anchors in the text.
class ShapesAdapter : public PagedAdapter
{
public:
    ShapesAdapter(ORX::SCEngine::Scribent_DOM& doc, const std::vector<SectionSetup>& sections)
        : PagedAdapter(doc, sections)
    {
    }
    void GetShapeAnchors(std::vector<ZV_ShapeAnchor>& out) const override { out = anchors; }
    void GetParagraphFormat(int pos, ZV_ParagraphFormat& format) const override
    {
        PagedAdapter::GetParagraphFormat(pos, format);
        format.rightToLeft = rightToLeft;
    }
    std::vector<ZV_ShapeAnchor> anchors;
    bool rightToLeft = false;
};

struct WrappedLine
{
    int first, length, top, left;
    friend std::ostream& operator<<(std::ostream& out, const WrappedLine& l)
    {
        return out << l.first << "+" << l.length << "@" << l.top << "<" << l.left;
    }
    bool operator==(const WrappedLine& o) const
    {
        return first == o.first && length == o.length && top == o.top && left == o.left;
    }
};

// A shape anchored at position, margin-relative across and paragraph-relative
// down, left to right and top to bottom, the text round it as wrap says.
ZV_ShapeAnchor shapeAt(int position, int left, int top, int right, int bottom, ZV_ShapeAnchor::Wrap wrap)
{
    ZV_ShapeAnchor anchor;
    anchor.position = position;
    anchor.left = left;
    anchor.top = top;
    anchor.right = right;
    anchor.bottom = bottom;
    anchor.vertical = ZV_ShapeAnchor::kColumnOrParagraph;
    anchor.wrap = wrap;
    return anchor;
}

} // namespace

// Lines of 15 characters of 200 twips, 200 twips high, five to a page: a
// shape of 1500 twips at the left margin over the first two lines of the
// paragraph anchoring it leaves those lines 7 characters (one word and its
// space) beginning at its right edge; one the text goes above and below
// only moves the paragraph's lines below it. After an edit before the
// shapes, the pages laid out again from the change are those a layout of
// the whole edited text makes, the shapes' areas with them.
TEST(ZV_RichTextPaginator, LinesFlowRoundShapesOnTheirPage)
{
    const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
    zvwp::DocumentBuilder builder;
    builder.Paragraph("first").Paragraph(words).Paragraph("middle").Paragraph(words).Paragraph("last");
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = builder.Build();
    const std::vector<SectionSetup> sections = {{0, pageOf(1000), 2}};
    ShapesAdapter adapter(*doc, sections);
    const int second = 6, fourth = second + 45 + 7;
    adapter.anchors = {shapeAt(second, 0, 0, 1500, 400, ZV_ShapeAnchor::kWrapAround),
                       shapeAt(fourth, 1000, 0, 2000, 600, ZV_ShapeAnchor::kWrapTopAndBottom)};
    ZV_RichTextPaginator paginator(adapter);
    ZV_RichTextLayout layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                             Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                             ZV_RichTextLayoutContext::kMainTextStory);
    paginator.setOn(true);
    std::vector<WrappedLine> lines;
    paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage&) {
        // A line laid out again round a shape where it was placed replaces it.
        if (!lines.empty() && lines.back().first == line.GetAbsBegCharPos())
            lines.pop_back();
        lines.push_back(WrappedLine{line.GetAbsBegCharPos(), line.length(), line.TopLeftAbsY(), line.wrapLeft()});
    });
    layout.PaginateFast();
    paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    const std::vector<WrappedLine> expected = {
        {0, 6, 0, 0},
        // Beside the shape, then under it (the paragraph's last two lines
        // on the next page, under widow control).
        {6, 5, 200, 1500},
        {11, 5, 400, 1500},
        {16, 15, 600, 0},
        {31, 15, 1000, 0},
        {46, 5, 1200, 0},
        {51, 7, 1400, 0},
        // Its paragraph's text goes below the shape the text only goes
        // above and below; there is no room for it on page 2, the
        // paragraph begins page 3 with the shape above its text.
        {58, 15, 2600, 0},
        {73, 15, 2800, 0},
        {88, 15, 3000, 0},
        {103, 5, 3200, 0}};
    EXPECT_EQ(expected, lines);

    // Typed into the first paragraph: the pages again, from the change.
    ORX::SCEngine::SC_CharUpdateProps props;
    CsString typed;
    const std::vector<unsigned short> units = {'x', 'y', ' '};
    typed.append(units.data(), static_cast<uint32_t>(units.size()));
    ORX::SC_Operations::SC_InsertText()(*doc, 0, ORX::SCEngine::SC_CursorRange(1, 1), props, typed);
    for (ZV_ShapeAnchor& anchor : adapter.anchors)
        anchor.position += 3;
    layout.invalidateText(1, 4);
    layout.PaginateFast();
    ShapesAdapter fresh(*doc, sections);
    fresh.anchors = adapter.anchors;
    ZV_RichTextPaginator whole(fresh);
    ZV_RichTextLayout again(fresh, fresh, whole, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                            Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                            ZV_RichTextLayoutContext::kMainTextStory);
    whole.setOn(true);
    again.PaginateFast();
    ASSERT_EQ(whole.page_count(), paginator.page_count());
    size_t areas = 0;
    for (int i = 0; i < whole.page_count(); ++i)
    {
        EXPECT_TRUE(whole.getPage(i)->state() == paginator.getPage(i)->state()) << i;
        areas += whole.getPage(i)->wrapAreas().size();
    }
    EXPECT_EQ(2u, areas);
}

// The areas a header and footer give every page: one over the top left of
// the text.
class HeaderShapes : public ZV_RichTextPaginator::HeaderFooterHeights
{
public:
    int GetHeaderHeight(unsigned, int) const override { return 0; }
    int GetFooterHeight(unsigned, int) const override { return 0; }
    void GetHeaderFooterWrapAreas(const ZV_RichTextPage&, std::vector<ZV_WrapArea>& out) const override
    {
        ZV_WrapArea area;
        area.position = -1;
        area.left = 0;
        area.top = 0;
        area.right = 1500;
        area.bottom = 700;
        area.fixed = true;
        out.push_back(area);
    }
};

// Lines of 15 characters of 200 twips, ten to a page (its text 500 twips
// from its top and left edges). A shape placed from the page's top (700 to
// 1100 down, 1500 wide at the margin) anchored in the page's last paragraph
// reaches the lines of the paragraph before it: they go beside it, the page
// laid out again once from its start (six paragraphs laid out for three);
// the page's first line goes beside its header's shape.
TEST(ZV_RichTextPaginator, LinesFlowRoundShapesFixedOnThePageAboveTheirAnchor)
{
    const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
    zvwp::DocumentBuilder builder;
    builder.Paragraph("first").Paragraph(words).Paragraph("anchor");
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = builder.Build();
    ShapesAdapter adapter(*doc, {{0, pageOf(2000), 2}});
    ZV_ShapeAnchor fixed = shapeAt(51, 0, 700, 1500, 1100, ZV_ShapeAnchor::kWrapAround);
    fixed.vertical = ZV_ShapeAnchor::kPage;
    adapter.anchors = {fixed};
    const HeaderShapes header;
    ZV_RichTextPaginator paginator(adapter, &header);
    ZV_RichTextLayout layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                             Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                             ZV_RichTextLayoutContext::kMainTextStory);
    paginator.setOn(true);
    std::vector<WrappedLine> lines;
    paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage&) {
        if (!lines.empty() && lines.back().first == line.GetAbsBegCharPos())
            lines.pop_back();
        lines.push_back(WrappedLine{line.GetAbsBegCharPos(), line.length(), line.TopLeftAbsY(), line.wrapLeft()});
    });
    // The page laid out again: the lines from where it goes back are told
    // again.
    int rewinds = 0;
    paginator.setRewindSink([&](int position) {
        ++rewinds;
        while (!lines.empty() && lines.back().first >= position)
            lines.pop_back();
    });
    layout.PaginateFast();
    paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    const std::vector<WrappedLine> expected = {
        {0, 6, 0, 1000}, {6, 5, 200, 1500}, {11, 5, 400, 1500}, {16, 15, 600, 0},
        {31, 15, 800, 0}, {46, 5, 1000, 0},  {51, 7, 1200, 0}};
    EXPECT_EQ(expected, lines);
    ASSERT_EQ(1, paginator.page_count());
    EXPECT_EQ(2u, paginator.getPage(0)->wrapAreas().size());
    EXPECT_EQ(1, rewinds);
    EXPECT_EQ(6, layout.segmentsLaidOut());
}

// A shape placed by alignment at the right of the margins (1500 of its
// 3000 twips): the lines beside it take the room on its left, where its
// area stood at the left, where its offset alone put it.
TEST(ZV_RichTextPaginator, LinesFlowRoundAShapeWhereItsAlignmentPlacesIt)
{
    const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
    zvwp::DocumentBuilder builder;
    builder.Paragraph("first").Paragraph(words);
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = builder.Build();
    ShapesAdapter adapter(*doc, {{0, pageOf(2000), 2}});
    ZV_ShapeAnchor aligned = shapeAt(6, 0, 0, 1500, 400, ZV_ShapeAnchor::kWrapAround);
    aligned.alignAcross = ORX::SCEngine::kShapeAlignEnd;
    adapter.anchors = {aligned};
    ZV_RichTextPaginator paginator(adapter);
    ZV_RichTextLayout layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                             Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                             ZV_RichTextLayoutContext::kMainTextStory);
    paginator.setOn(true);
    std::vector<WrappedLine> lines;
    paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage&) {
        if (!lines.empty() && lines.back().first == line.GetAbsBegCharPos())
            lines.pop_back();
        lines.push_back(WrappedLine{line.GetAbsBegCharPos(), line.length(), line.TopLeftAbsY(), line.wrapLeft()});
    });
    layout.PaginateFast();
    paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    ASSERT_LE(3u, lines.size());
    EXPECT_EQ((WrappedLine{6, 5, 200, 0}), lines[1]);
    EXPECT_EQ((WrappedLine{11, 5, 400, 0}), lines[2]);
}

// Widow control measures the lines ahead beside the shapes they flow round:
// five lines to a page, a paragraph of 35 characters begins at the fourth,
// beside a shape fixed on the page (its lines of 5 characters there). At
// the full width it would end on the next page's first line (two lines
// here and its last alone there: it moved to the next page whole); beside
// the shape it takes two lines here and two there.
TEST(ZV_RichTextPaginator, WidowControlCountsLinesBesideAShape)
{
    zvwp::DocumentBuilder builder;
    builder.Paragraph("p1").Paragraph("p2").Paragraph("p3").Paragraph("aaaa aaaa aaaa aaaa aaaa aaaa aaaa");
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = builder.Build();
    ShapesAdapter adapter(*doc, {{0, pageOf(1000), 2}});
    ZV_ShapeAnchor fixed = shapeAt(0, 0, 1100, 1500, 1500, ZV_ShapeAnchor::kWrapAround);
    fixed.vertical = ZV_ShapeAnchor::kPage;
    adapter.anchors = {fixed};
    ZV_RichTextPaginator paginator(adapter);
    ZV_RichTextLayout layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                             Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                             ZV_RichTextLayoutContext::kMainTextStory);
    paginator.setOn(true);
    std::vector<WrappedLine> lines;
    paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage&) {
        if (!lines.empty() && lines.back().first == line.GetAbsBegCharPos())
            lines.pop_back();
        lines.push_back(WrappedLine{line.GetAbsBegCharPos(), line.length(), line.TopLeftAbsY(), line.wrapLeft()});
    });
    layout.PaginateFast();
    paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    const std::vector<WrappedLine> expected = {{0, 3, 0, 0},        {3, 3, 200, 0},       {6, 3, 400, 0},
                                               {9, 5, 600, 1500},   {14, 5, 800, 1500},   {19, 15, 1000, 0},
                                               {34, 10, 1200, 0}};
    EXPECT_EQ(expected, lines);
}

// A right-to-left paragraph beside a shape on its left (1500 twips of the
// line's 3000): each line of a word (1000 twips) stands at the right edge,
// beside the shape, where mirrored about the line's start it lay over it.
TEST(ZV_RichTextPaginator, RightToLeftLinesBesideAShapeOnTheirLeftKeepRightOfIt)
{
    const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
    zvwp::DocumentBuilder builder;
    builder.Paragraph("first").Paragraph(words);
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = builder.Build();
    ShapesAdapter adapter(*doc, {{0, pageOf(2000), 2}});
    adapter.anchors = {shapeAt(6, 0, 0, 1500, 400, ZV_ShapeAnchor::kWrapAround)};
    adapter.rightToLeft = true;
    ZV_RichTextPaginator paginator(adapter);
    ZV_RichTextLayout layout(adapter, adapter, paginator, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                             Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                             ZV_RichTextLayoutContext::kMainTextStory);
    paginator.setOn(true);
    std::map<int, std::pair<int, int>> beside;
    paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage&) {
        if (line.wrapLeft() != 1500)
            return;
        std::pair<int, int> extent(1 << 30, -(1 << 30));
        for (const ZV_RichTextLayoutSegment::Ptr& leaf : line.children())
            if (leaf->width() > 0)
            {
                extent.first = std::min(extent.first, leaf->TopLeftAbsX());
                extent.second = std::max(extent.second, leaf->BottomRightAbsX());
            }
        beside[line.GetAbsBegCharPos()] = extent;
    });
    layout.PaginateFast();
    paginator.setLineSink(ZV_RichTextPaginator::LineSink());
    const std::map<int, std::pair<int, int>> expected = {{6, {2000, 3000}}, {11, {2000, 3000}}};
    EXPECT_EQ(expected, beside);
}

// A text box that grows to hold its text: the lines beside it run down as
// far as its text does (four lines of its own), not only its height of one.
TEST(ZV_RichTextPaginator, LinesFlowRoundATextBoxAsTallAsItsText)
{
    const std::string words = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
    zvwp::DocumentBuilder builder;
    builder.Paragraph("first").Paragraph(words);
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = builder.Build();
    zvwp::DocumentBuilder box;
    box.Paragraph("y1").Paragraph("y2").Paragraph("y3").Paragraph("y4");
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> text = box.Build();
    const std::vector<SectionSetup> sections = {{0, pageOf(2000), 2}};
    ShapesAdapter adapter(*doc, sections);
    for (const bool grows : {true, false})
    {
        ZV_ShapeAnchor anchor = shapeAt(6, 0, 0, 1500, 200, ZV_ShapeAnchor::kWrapAround);
        anchor.textDocument = text.get();
        anchor.textStart = 0;
        anchor.textEnd = text->MainTextStory().GetDocText().GetNumChars();
        anchor.growsWithText = grows;
        adapter.anchors = {anchor};
        ZV_RichTextPaginator paginator(adapter);
        ZV_RichTextLayout layout(adapter, adapter, paginator,
                                 Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                                 Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()),
                                 ZV_RichTextLayoutContext::kMainTextStory);
        paginator.setOn(true);
        std::vector<WrappedLine> lines;
        paginator.setLineSink([&](const ZV_RichTextLine& line, const ZV_RichTextPage&) {
            if (!lines.empty() && lines.back().first == line.GetAbsBegCharPos())
                lines.pop_back();
            lines.push_back(WrappedLine{line.GetAbsBegCharPos(), line.length(), line.TopLeftAbsY(), line.wrapLeft()});
        });
        layout.PaginateFast();
        paginator.setLineSink(ZV_RichTextPaginator::LineSink());
        int beside = 0;
        for (const WrappedLine& line : lines)
            beside += line.left == 1500 ? 1 : 0;
        EXPECT_EQ(grows ? 4 : 1, beside) << grows;
    }
}

} // namespace pagination_test

namespace wrap_area_test {

using ORX::RTEngine::ZV_ShapeAnchor;
using ORX::RTEngine::ZV_WrapArea;

// A line from x 1000 to 10000 between y 500 and 700 among shapes: the pieces
// of room it gets, or the y it moves down to.
TEST(ZV_WrapArea, PlacesALineBesideOrBelowShapes)
{
    auto area = [](int left, int top, int right, int bottom, int side = 0, bool above = false, int position = 0,
                   bool fixed = false) {
        ZV_WrapArea a;
        a.position = position;
        a.fixed = fixed;
        a.left = left;
        a.top = top;
        a.right = right;
        a.bottom = bottom;
        a.side = side;
        a.topAndBottom = above;
        return a;
    };
    typedef std::vector<std::pair<int, int>> Spans;
    ZV_WrapArea cellArea = area(0, 0, 3000, 2000);
    cellArea.cell = 5;
    struct Case
    {
        const char* name;
        std::vector<ZV_WrapArea> areas;
        int down;
        Spans spans;
    };
    const Case cases[] = {
        {"none", {}, 500, {{1000, 10000}}},
        {"above the line", {area(0, 0, 3000, 500)}, 500, {{1000, 10000}}},
        {"anchored after the text", {area(0, 0, 3000, 2000, 0, false, 50)}, 500, {{1000, 10000}}},
        {"fixed on the page, anchored after the text", {area(0, 0, 3000, 2000, 0, false, 50, true)}, 500,
         {{3000, 10000}}},
        {"a table cell's, the line outside tables", {cellArea}, 500, {{1000, 10000}}},
        {"at the left", {area(0, 0, 3000, 2000)}, 500, {{3000, 10000}}},
        {"both sides", {area(4000, 600, 6000, 2000)}, 500, {{1000, 4000}, {6000, 10000}}},
        {"left side only", {area(4000, 600, 6000, 2000, ZV_ShapeAnchor::kLeftSide)}, 500, {{1000, 4000}}},
        {"right side only", {area(4000, 600, 6000, 2000, ZV_ShapeAnchor::kRightSide)}, 500, {{6000, 10000}}},
        {"largest side", {area(3000, 600, 6000, 2000, ZV_ShapeAnchor::kLargestSide)}, 500, {{6000, 10000}}},
        {"narrow room on either side", {area(1500, 0, 9500, 2000)}, 500, {{1000, 1500}, {9500, 10000}}},
        {"no room beside", {area(500, 0, 10500, 2000)}, 2000, {}},
        {"two covering it", {area(0, 0, 5000, 1200), area(5000, 0, 10000, 900)}, 900, {}},
        {"above and below only", {area(8000, 650, 9000, 1500, 0, true)}, 1500, {}},
    };
    for (const Case& c : cases)
    {
        Spans spans;
        EXPECT_EQ(c.down, ZV_WrapArea::Place(c.areas, 10, 500, 700, 1000, 10000, spans)) << c.name;
        EXPECT_EQ(c.spans, spans) << c.name;
    }
    // Where a line whose text fits beside none of them goes: below the
    // first of them to end.
    Spans spans;
    int below = 0;
    ZV_WrapArea::Place({area(1500, 0, 9500, 2000), area(9600, 600, 9800, 1000)}, 10, 500, 700, 1000, 10000, spans,
                       &below);
    EXPECT_EQ(1000, below);
    // A line of that cell goes beside it.
    EXPECT_EQ(500, ZV_WrapArea::Place({cellArea}, 10, 500, 700, 1000, 10000, spans, nullptr, 5));
    EXPECT_EQ(Spans({{3000, 10000}}), spans);
}

// The area of a shape: its rectangle grown by its distances; none for a
// shape the text does not flow round, or one turned inside out.
TEST(ZV_WrapArea, AreaOfAShape)
{
    ZV_ShapeAnchor anchor;
    anchor.position = 7;
    anchor.setWrapOfDoc(2, 3);
    anchor.wrapDistances[0] = 180;
    anchor.wrapDistances[1] = 10;
    anchor.wrapDistances[2] = 200;
    anchor.wrapDistances[3] = 20;
    ZV_WrapArea area;
    ASSERT_TRUE(ZV_WrapArea::Of(anchor, 1000, 2000, 3000, 4000, area));
    EXPECT_EQ(7, area.position);
    EXPECT_EQ(820, area.left);
    EXPECT_EQ(1990, area.top);
    EXPECT_EQ(3200, area.right);
    EXPECT_EQ(4020, area.bottom);
    EXPECT_FALSE(area.topAndBottom);
    EXPECT_EQ(ZV_ShapeAnchor::kLargestSide, area.side);
    EXPECT_FALSE(ZV_WrapArea::Of(anchor, 3000, 2000, 1000, 4000, area));
    // A .doc shape's wrap modes: 1 above and below, 3 none, the rest beside.
    const std::pair<uint32_t, ZV_ShapeAnchor::Wrap> modes[] = {
        {0, ZV_ShapeAnchor::kWrapAround}, {1, ZV_ShapeAnchor::kWrapTopAndBottom}, {2, ZV_ShapeAnchor::kWrapAround},
        {3, ZV_ShapeAnchor::kWrapNone},   {4, ZV_ShapeAnchor::kWrapAround},       {5, ZV_ShapeAnchor::kWrapAround},
        {9, ZV_ShapeAnchor::kWrapNone}};
    for (const auto& mode : modes)
    {
        anchor.setWrapOfDoc(mode.first, 0);
        EXPECT_EQ(mode.second, anchor.wrap) << mode.first;
    }
    anchor.setWrapOfDoc(3, 0);
    EXPECT_FALSE(ZV_WrapArea::Of(anchor, 1000, 2000, 3000, 4000, area));
}

} // namespace wrap_area_test
