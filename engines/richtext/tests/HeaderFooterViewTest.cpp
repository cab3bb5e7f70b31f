// Header and footer views over a helper-built document of three sections
// (title page on the second, facing pages on) with the test font: which
// view each page draws and the main-text band each page keeps.
#include "engines/richtext/tests/ViewTestSupport.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/HeaderFooterView.h"
#include "engines/richtext/HeaderTextView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "foundation/engine/Utf8.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdSectionProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace header_footer_view_test {

using namespace zvrt_view_test;
using ORX::SCEngine::Scribent_DOM;
typedef ORX::RTEngine::Rectangle<kViewSpace> Area;

// The headers story: per section its six parts in the story's order (even
// header, odd header, even footer, odd footer, first header, first footer);
// "|" ends a paragraph.
void storeHeaderParts(Scribent_DOM& doc, const std::vector<std::vector<std::string>>& sections)
{
    using namespace ORX::SCEngine;
    SC_HeadersAndFootersStory& story = doc.HeadersAndFootersStory();
    story.Reset();
    ChVector<int32_t>& cps = story.PositionTable().cps;
    for (int i = 0; i < 6; ++i)
        cps.push_back(0);
    for (const std::vector<std::string>& parts : sections)
        for (const std::string& part : parts)
        {
            const uint32_t start = story.GetDocText().GetNumChars();
            cps.push_back(static_cast<int32_t>(start));
            std::vector<unsigned short> text;
            for (char c : part)
                text.push_back(c == '|' ? 0x2029 : static_cast<unsigned short>(c));
            if (text.empty())
                continue;
            const uint32_t n = static_cast<uint32_t>(text.size());
            story.GetDocText().AppendText(text.data(), n);
            story.RunList().AddAttributeRun(Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(start, n, 0, 0, false)));
            uint32_t paragraph = start;
            for (uint32_t i = 0; i < n; ++i)
                if (text[i] == 0x2029)
                {
                    story.ParagraphList().AddParagraph(Smart_ptr<SC_Paragraph>(
                        new SC_Paragraph(paragraph, start + i + 1 - paragraph, 0, 0, 0, 0, false, false)));
                    paragraph = start + i + 1;
                }
        }
    cps.push_back(static_cast<int32_t>(story.GetDocText().GetNumChars()));
}

struct ThreeSections
{
    // The odd footer's text, and the first section's first page number
    // (0: as the section's properties start).
    explicit ThreeSections(const std::string& oddFooter = "f0|", int32_t firstPageNumber = 0)
    {
        zvwp::DocumentBuilder builder;
        for (int s = 0; s < 3; ++s)
        {
            for (int i = 0; i < 90; ++i)
                builder.Paragraph("s" + std::to_string(s));
            if (s < 2)
                builder.Section();
        }
        doc = builder.Build();
        storeHeaderParts(*doc, {
                                   {"E0|", "H0|", "", oddFooter, "F0|", ""},
                                   {"", "", "", "", "T1|", ""},
                                   {"", "H2a|H2b|H2c|H2d|H2e|H2f|H2g|H2h|H2i|H2j|", "", "", "", ""},
                               });
        doc->GetDocumentProperties()->setFacingPages(true);
        ORX::SCEngine::SC_SectionProperties title;
        title.getVeltrixObject()->setTitlePage(1);
        doc->SectionList().GetSectionForSectionNum(2)->SetOriginalPropertiesIndex(
            doc->SectionPropertyTable().Attach(title));
        if (firstPageNumber > 0)
        {
            ORX::SCEngine::SC_SectionProperties numbered;
            numbered.getVeltrixObject()->setPageNumberStart(firstPageNumber);
            numbered.getVeltrixObject()->setPageNumberRestart(1);
            doc->SectionList().GetSectionForSectionNum(1)->SetOriginalPropertiesIndex(
                doc->SectionPropertyTable().Attach(numbered));
        }
        layOut();
    }
    // A new view of the document as it stands.
    void layOut()
    {
        view.reset();
        adapter.reset(new SC_DomAdapter(*doc));
        view.reset(new DocumentView(*adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new zvrt_test::Mapper()),
                                    Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), Area(0, 0, 1000, 1000)));
        view->SetPrintLayoutMode(true);
    }
    // The header (or footer) text the page draws.
    std::string drawn(int index, bool header)
    {
        RecordingDevice device;
        Smart_ptr<ZV_RichTextPage> page = view->paginator().getPage(index);
        if (header)
            view->DrawHeader(device, *page);
        else
            view->DrawFooter(device, *page);
        return device.texts();
    }

    std::unique_ptr<Scribent_DOM> doc;
    std::unique_ptr<SC_DomAdapter> adapter;
    std::unique_ptr<DocumentView> view;
};

TEST(HeaderFooterView, PagesDrawTheirSectionsHeaders)
{
    ThreeSections t;
    HeaderFooterManager& m = t.view->headersFooters();
    // Views for every (section, type) whose resolved part has text.
    EXPECT_EQ(9u, m.headerCount());
    EXPECT_EQ(9u, m.footerCount());
    EXPECT_EQ(2u, m.GetHeaderView(1, 0)->sectionNumber());
    // Heights: one line, or ten for section 2's odd header.
    EXPECT_EQ(200, t.view->GetHeaderTextHeight(0, 1));
    EXPECT_EQ(2000, t.view->GetHeaderTextHeight(2, 0));
    EXPECT_EQ(0, t.view->GetHeaderTextHeight(7, 0));

    // The link rule per (section, type): no title page in sections 0 and 2
    // (first → odd); even pages find section 0's even header.
    std::map<std::pair<unsigned, int>, std::string> expected = {
        {{0, 0}, "H0"}, {{0, 1}, "E0"}, {{0, 2}, "H0"}, {{1, 0}, "H0"}, {{1, 1}, "E0"},
        {{1, 2}, "T1"}, {{2, 0}, "H2a|H2b|H2c|H2d|H2e|H2f|H2g|H2h|H2i|H2j"}, {{2, 1}, "E0"}, {{2, 2}, "H2a|H2b|H2c|H2d|H2e|H2f|H2g|H2h|H2i|H2j"}};
    const int pages = t.view->paginator().page_count();
    ASSERT_GE(pages, 6);
    std::map<unsigned, int> seenTypes;
    for (int i = 0; i < pages; ++i)
    {
        Smart_ptr<ZV_RichTextPage> page = t.view->paginator().getPage(i);
        const std::pair<unsigned, int> key(page->section(), page->headerFooterPageType());
        ++seenTypes[page->section() * 10 + static_cast<unsigned>(page->headerFooterPageType())];
        EXPECT_EQ(expected[key], t.drawn(i, true)) << "page " << i;
        // The page being drawn is known to the view (for page-number text).
        EXPECT_EQ(i, t.view->headersFooters().GetHeaderView(key.first, key.second)->pageIndex());
        EXPECT_EQ("f0", t.drawn(i, false)) << "page " << i;
        // The tall header (odd and first pages of section 2) pushes the main
        // text down; the others keep the section's margin.
        const ZV_PageProperties& props = page->pageProperties();
        const int top = props.GetMainTextDrawAreaRectangle().top;
        const int pushed = static_cast<int>(props.pageLayout.headerDistance) + 2000;
        const bool tall = page->section() == 2 && page->headerFooterPageType() != 1;
        EXPECT_EQ(tall ? pushed : 1440, top) << "page " << i;
        EXPECT_GT(pushed, 1440);
    }
    // Each section begins with its first page.
    EXPECT_EQ(1, seenTypes[2]);
    EXPECT_EQ(1, seenTypes[12]);
    EXPECT_EQ(1, seenTypes[22]);
}

// Field commands in the headers story: the footer's page-number field
// shows the number of the page drawn, the even header's number-of-pages
// field the page count, whichever page laid the views out.
TEST(HeaderFooterView, PageFieldsShowTheDrawnPage)
{
    using namespace ORX::SCEngine;
    ThreeSections t;
    // "E0" (even header) at 0 and "f0" (odd footer) at 6 of the story.
    SC_FieldsCommandList& commands = t.doc->HeadersAndFootersStory().CommandList();
    commands.AddCommand(Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(6, 2, 1)));
    commands.AddCommand(Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(0, 2, 2)));
    const int pages = t.view->paginator().page_count();
    ASSERT_GE(pages, 6);
    for (int i = pages; i-- > 0;)
    {
        Smart_ptr<ZV_RichTextPage> page = t.view->paginator().getPage(i);
        EXPECT_EQ(std::to_string(i + 1), t.drawn(i, false)) << "page " << i;
        if (page->headerFooterPageType() == 1)
        {
            EXPECT_EQ(std::to_string(pages), t.drawn(i, true)) << "page " << i;
        }
    }
}

// A page number longer than the field's text as stored (a one-character
// result, the pages numbered from 9) is drawn whole, as Word and
// LibreOffice show it.
TEST(HeaderFooterView, PageNumbersLongerThanTheStoredResultAreDrawnWhole)
{
    using namespace ORX::SCEngine;
    ThreeSections t("f|", 9);
    t.doc->HeadersAndFootersStory().CommandList().AddCommand(
        Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(6, 1, 1)));
    const int pages = t.view->paginator().page_count();
    ASSERT_GE(pages, 2);
    for (int i : {0, 1, pages - 1})
        EXPECT_EQ(std::to_string(9 + i), t.drawn(i, false)) << "page " << i;
}

// A page field whose stored result is empty (a command of no characters
// where the field stood) shows the page's number before the text after it,
// in room of its own, or alone where it ends its paragraph.
TEST(HeaderFooterView, PageFieldsWithoutAResultShowTheNumber)
{
    using namespace ORX::SCEngine;
    struct Case
    {
        uint32_t at;
        const char* page1;
        const char* page2;
    } const cases[] = {{7, "a|1b", "a|2b"}, {8, "ab|1", "ab|2"}, {6, "1ab", "2ab"}};
    for (const Case& c : cases)
    {
        // "ab" (the odd footer) at 6 of the story.
        ThreeSections t("ab|");
        t.doc->HeadersAndFootersStory().CommandList().AddCommand(
            Smart_ptr<SC_FieldsCommand>(new SC_FieldsCommand(c.at, 0, 1)));
        t.layOut();
        EXPECT_EQ(c.page1, t.drawn(0, false)) << c.at;
        EXPECT_EQ(c.page2, t.drawn(1, false)) << c.at;
        // Each leaf begins where the one before it ends, at least as wide as
        // its characters (the test face's are all as wide): the number has
        // room.
        RecordingDevice device;
        t.view->DrawFooter(device, *t.view->paginator().getPage(0));
        int previousRight = -1, unit = 0;
        for (const RecordingDevice::Call& call : device.named("text"))
        {
            if (call.text == "\xE2\x80\xA9")
                continue;
            const int width = call.values[1] - call.values[0];
            if (!unit)
                unit = width / static_cast<int>(call.text.size());
            // (A paragraph's mark keeps its own room after the number.)
            EXPECT_LE(unit * static_cast<int>(call.text.size()), width) << c.at << " " << call.text;
            if (previousRight >= 0)
                EXPECT_EQ(previousRight, call.values[0]) << c.at << " " << call.text;
            previousRight = call.values[1];
        }
        EXPECT_GT(unit, 0);
    }
}

// An empty headers story: no views, heights 0, margins as given; a view
// replaced under its key is released; continuous layout draws no header.
TEST(HeaderFooterView, EmptyPartsAndReplacement)
{
    ViewFixture f(numberedParagraphs(3), Area(0, 0, 400, 300));
    f.view->SetPrintLayoutMode(true);
    EXPECT_EQ(0u, f.view->headersFooters().headerCount());
    EXPECT_EQ(0, f.view->GetHeaderTextHeight(0, 0));

    HeaderFooterManager manager;
    ZV_iRichTextProvider& provider = f.adapter;
    HeaderTextView* first = new HeaderTextView(*f.view, f.adapter, provider, f.view->paginator(), f.view->mapper(),
                                               Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), 0);
    Smart_ptr<HeaderFooterView> kept(first);
    manager.AddHeaderView(0, 0, first);
    EXPECT_EQ(first, manager.GetHeaderView(0, 0));
    EXPECT_EQ(2, first->refCount());
    manager.AddHeaderView(0, 0, new HeaderTextView(*f.view, f.adapter, provider, f.view->paginator(),
                                                   f.view->mapper(),
                                                   Smart_ptr<ZV_FontFactory>(new zvrt_test::TestFonts()), 0));
    EXPECT_EQ(1, first->refCount());
    EXPECT_NE(first, manager.GetHeaderView(0, 0));
    // Laid out whole (three paragraphs) however small the view.
    first->LayoutPageHeaderFooter();
    EXPECT_EQ(600, first->FormattedDocumentHeight());
    RecordingDevice device;
    first->DrawNormal(device);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_FALSE(first->DrawPage(device, 99));
    manager.Clear();
    EXPECT_EQ(nullptr, manager.GetHeaderView(0, 0));
}

} // namespace header_footer_view_test

