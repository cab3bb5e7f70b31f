// Paragraph and line layout with a font where every character is 10 pixels
// wide (ascent 8, descent 2) at 20 twips a pixel: a character is 200 twips
// wide and a line 200 twips high.
#include "engines/richtext/tests/RichTextTestSupport.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayoutContext.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_RichTextParagraph.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTabDescriptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace line_layout_test {

using namespace ORX::RTEngine;
using ORX::SCEngine::SC_ParagraphProperties;
using ORX::Smart_ptr;

namespace {

using zvrt_test::Mapper;
using zvrt_test::TestFonts;

// A paginator with pages that never pushes: counts the pages it closes.
class PagedPaginator : public ZV_RichTextPaginator
{
public:
    explicit PagedPaginator(const ZV_DomAdapter& adapter) : ZV_RichTextPaginator(adapter) {}
    bool hasLastPage() const override { return pages > 0; }
    void CloseLastPage() override { ++closed; }
    int GetMainTextDrawAreaHeight(const ZV_RichTextLine&) const override { return room; }
    bool Paginate(ZV_RichTextLine&, int& shift) override
    {
        shift = 0;
        if (pages == 0)
            pages = 1;
        return false;
    }
    int pages = 0;
    int closed = 0;
    int room = 0x3FFFFFFF;
};

struct Layout
{
    explicit Layout(const zvwp::DocumentBuilder& builder, bool paged = false)
        : doc(builder.Build()), adapter(*doc), paginator(adapter),
          context(ZV_RichTextLayoutContext::create(adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new Mapper()),
                                                   Smart_ptr<ZV_FontFactory>(new TestFonts()), paginator,
                                                   ZV_RichTextLayoutContext::kMainTextStory))
    {
        paginator.setOn(paged);
        doc->GetDocumentProperties()->setDefaultTabWidth(720);
    }

    void setParagraph(uint32_t offset, const std::function<void(SC_ParagraphProperties&)>& set)
    {
        SC_ParagraphProperties properties;
        set(properties);
        ORX::SCEngine::SC_Story& story = doc->MainTextStory();
        Smart_ptr<ORX::SCEngine::SC_Paragraph> p = story.ParagraphList().GetParagraphFromTextOffset(offset);
        const uint32_t index = story.ParagraphPropertyTable().Attach(properties);
        p->SetOrigPropertiesIndex(index);
        p->SetTrackedPropertiesIndex(index);
    }

    // The paragraph at begin laid out at width.
    Smart_ptr<ZV_RichTextParagraph> paragraph(int begin, unsigned width)
    {
        context->invalidate_cache();
        Smart_ptr<ZV_RichTextParagraph> p(new ZV_RichTextParagraph(begin, context, 0, 0));
        p->Layout(width, false);
        return p;
    }

    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc;
    SC_DomAdapter adapter;
    PagedPaginator paginator;
    Smart_ptr<ZV_RichTextLayoutContext> context;
};

// Each line as "x:leaf|leaf" with every leaf as kind letter, begin and width
// (t text, b tab, u bullet, p picture).
std::string describe(const ZV_RichTextParagraph& paragraph)
{
    std::string out;
    for (const ZV_RichTextLayoutSegment::Ptr& line : paragraph.children())
    {
        out += std::to_string(line->x()) + ":";
        for (const ZV_RichTextLayoutSegment::Ptr& leaf : line->children())
        {
            ZV_RichTextLayoutSegmentTypeCast cast(leaf.get());
            out += cast.lineRectangle ? "t" : cast.tabRectangle ? "b" : cast.bulletRectangle ? "u" : "p";
            out += std::to_string(leaf->GetAbsBegCharPos()) + "/" + std::to_string(leaf->x()) + "+" +
                   std::to_string(leaf->width()) + " ";
        }
        out += "; ";
    }
    return out;
}

} // namespace

TEST(ZV_RichTextParagraph, LineBreaksAndForcedCharacters)
{
    struct Case
    {
        const char* name;
        std::string text;
        unsigned width;
        const char* lines;
        unsigned height;
    };
    const Case cases[] = {
        {"break after the space", "hello world", 1400, "0:t0/0+1200 ; 0:t6/0+1000 t11/1000+200 ; ", 400},
        // The mark after a line's last word hangs past the end, as spaces
        // do: no line of its own, the word stays (it once wrapped alone).
        {"word longer than the line", "abcdefghij", 1000, "0:t0/0+1000 ; 0:t5/0+1000 t10/1000+200 ; ", 400},
        {"mark past the end", "abcd efghi", 1000, "0:t0/0+1000 ; 0:t5/0+1000 t10/1000+200 ; ", 400},
        {"mark after hanging spaces", "abc defgh   ", 1000, "0:t0/0+800 ; 0:t4/0+1600 t12/1600+200 ; ", 400},
        // The mark after a lone character too wide for the line hangs past
        // it too, as LibreOffice sets it (it once took a line of its own).
        {"character wider than the line", "ab", 100, "0:t0/0+200 ; 0:t1/0+200 t2/200+200 ; ", 400},
        {"empty paragraph", "", 2000, "0:t0/0+200 ; ", 200},
        {"manual line break", "ab\xE2\x80\xA8" "cd", 2000, "0:t0/0+400 t2/400+200 ; 0:t3/0+400 t5/400+200 ; ", 400},
        {"hyphen", "abc-defgh", 1400, "0:t0/0+800 ; 0:t4/0+1000 t9/1000+200 ; ", 400},
    };
    for (const Case& c : cases)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph(c.text));
        Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(0, c.width);
        EXPECT_EQ(c.lines, describe(*p)) << c.name;
        EXPECT_EQ(c.height, p->height()) << c.name;
        EXPECT_EQ(l.adapter.GetDocumentLength(), p->length()) << c.name;
    }
}

TEST(ZV_RichTextParagraph, SpacingIndentsAndAlignment)
{
    struct Case
    {
        const char* name;
        std::function<void(SC_ParagraphProperties&)> set;
        unsigned width;
        const char* lines;
        unsigned height;
    };
    const Case cases[] = {
        {"exactly 300", [](SC_ParagraphProperties& p) { p.SetLineSpacing(1, 300); }, 1400, nullptr, 600},
        {"at least 100", [](SC_ParagraphProperties& p) { p.SetLineSpacing(2, 100); }, 1400, nullptr, 400},
        {"multiple 360", [](SC_ParagraphProperties& p) { p.SetLineSpacing(3, 360); }, 1400, nullptr, 600},
        {"space before and after",
         [](SC_ParagraphProperties& p) {
             p.SetSpaceBefore(100);
             p.SetSpaceAfter(50);
         },
         1400, nullptr, 550},
        {"centred", [](SC_ParagraphProperties& p) { p.SetJustification(1); }, 3000,
         "300:t0/0+2200 t11/2200+200 ; ", 200},
        {"right", [](SC_ParagraphProperties& p) { p.SetJustification(2); }, 3000, "600:t0/0+2200 t11/2200+200 ; ", 200},
        {"first-line and leading indents",
         [](SC_ParagraphProperties& p) {
             p.SetLeadingIndent(200);
             p.SetFirstLineLeadingIndent(400);
         },
         1800, "0:t0/600+1200 ; 0:t6/200+1000 t11/1200+200 ; ", 400},
        {"indent capped at 2250",
         [](SC_ParagraphProperties& p) { p.SetLeadingIndent(5000); }, 6000, "0:t0/2250+2200 t11/4450+200 ; ", 200},
        {"negative indent raised to 0", [](SC_ParagraphProperties& p) { p.SetLeadingIndent(-400); }, 3000,
         "0:t0/0+2200 t11/2200+200 ; ", 200},
        // The lines end at the trailing indent; a negative one reaches out.
        {"trailing indent",
         [](SC_ParagraphProperties& p) { p.getVeltrixObject()->setTrailingIndent(1000); }, 3000,
         "0:t0/0+1200 ; 0:t6/0+1000 t11/1000+200 ; ", 400},
        {"negative trailing indent",
         [](SC_ParagraphProperties& p) { p.getVeltrixObject()->setTrailingIndent(-600); }, 2000,
         "0:t0/0+2200 t11/2200+200 ; ", 200},
        // An older writer's side indents stand for the leading and trailing
        // ones.
        {"left and right indents only",
         [](SC_ParagraphProperties& p) {
             p.getVeltrixObject()->setLeftIndent(400);
             p.getVeltrixObject()->setRightIndent(600);
         },
         3000, "0:t0/400+1200 ; 0:t6/400+1000 t11/1400+200 ; ", 400},
        // Right-aligned right to left: the line at 0, its leaves mirrored.
        {"right to left, right-aligned",
         [](SC_ParagraphProperties& p) {
             p.SetBiDi(1);
             p.SetJustification(2);
         },
         3000, "0:t0/200+2200 t11/0+200 ; ", 200},
        // A full line is neither aligned nor mirrored.
        {"right to left, full", [](SC_ParagraphProperties& p) { p.SetBiDi(1); }, 2400,
         "0:t0/0+2200 t11/2200+200 ; ", 200},
    };
    for (const Case& c : cases)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("hello world"));
        l.setParagraph(0, c.set);
        Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(0, c.width);
        if (c.lines)
        {
            EXPECT_EQ(c.lines, describe(*p)) << c.name;
        }
        EXPECT_EQ(c.height, p->height()) << c.name;
    }

    // An indent leaving 89 twips or less: laid out 90 wide (a character a
    // line, the mark after the last), the format's indents as they were
    // afterwards.
    Layout narrow(zvwp::DocumentBuilder().Paragraph("ab"));
    narrow.setParagraph(0, [](SC_ParagraphProperties& p) { p.getVeltrixObject()->setLeftIndent(1000); });
    Smart_ptr<ZV_RichTextParagraph> p = narrow.paragraph(0, 1050);
    EXPECT_EQ(2u, p->children().size());
    EXPECT_EQ(1000, narrow.context->GetParagraphFormat(0)->leftIndent);
    EXPECT_EQ(1000, narrow.context->GetParagraphFormat(0)->leadingIndent);
}

// Where a spaced line puts the room its text does not take: above the text
// for exact and at-least spacing (the baseline moves down), below it for
// multiple spacing, as LibreOffice sets Word's lines. A line spaced at less
// than single is as low as its spacing: the first of a paragraph with its
// baseline four fifths down, a later one with the room taken from above its
// text; none is single, less than half is half. The test font's line is 200
// twips, its baseline 160 down.
TEST(ZV_RichTextLine, SpacingRoomAboveOrBelowTheText)
{
    struct Case
    {
        const char* name;
        int rule;
        int amount;
        unsigned height; // of the line
        int ascent;      // its baseline below its top
        unsigned advance;
    };
    const Case cases[] = {
        {"single", 0, 240, 200, 160, 200},
        {"multiple 360", 3, 360, 200, 160, 300},
        {"at least 300", 2, 300, 300, 260, 300},
        {"at least 100", 2, 100, 200, 160, 200},
        {"at least 200", 2, 200, 200, 160, 200},
        {"exactly 300", 1, 300, 300, 240, 300},
        {"multiple 120", 3, 120, 100, 80, 100},
        {"multiple 60", 3, 60, 100, 80, 100},
        {"multiple 0", 3, 0, 200, 160, 200},
    };
    for (const Case& c : cases)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("hello"));
        l.setParagraph(0, [&](SC_ParagraphProperties& p) { p.SetLineSpacing(c.rule, c.amount); });
        Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(0, 5000);
        ASSERT_EQ(1u, p->children().size()) << c.name;
        const ZV_RichTextLine* line = ZV_RichTextLayoutSegmentTypeCast(p->children()[0].get()).line;
        EXPECT_EQ(c.height, line->height()) << c.name;
        EXPECT_EQ(c.ascent, line->ascent()) << c.name;
        EXPECT_EQ(c.advance, p->height()) << c.name;
        // The text sits on the line's baseline.
        const ZV_RichTextLeafRectangle* leaf =
            ZV_RichTextLayoutSegmentTypeCast(line->children()[0].get()).lineRectangle;
        ASSERT_NE(nullptr, leaf) << c.name;
        EXPECT_EQ(c.ascent - 160, leaf->y()) << c.name;
    }

    // Two lines at half spacing: the second keeps the text's 40 twips below
    // its baseline.
    Layout l(zvwp::DocumentBuilder().Paragraph("hello world"));
    l.setParagraph(0, [](SC_ParagraphProperties& p) { p.SetLineSpacing(3, 120); });
    Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(0, 1400);
    ASSERT_EQ(2u, p->children().size());
    const ZV_RichTextLine* second = ZV_RichTextLayoutSegmentTypeCast(p->children()[1].get()).line;
    EXPECT_EQ(100, second->y());
    EXPECT_EQ(100u, second->height());
    EXPECT_EQ(60, second->ascent());
    EXPECT_EQ(200u, p->height());
}

// Between two paragraphs stands the larger of the first's space after and
// the second's space before, as LibreOffice lays out a Word document that
// does not ask for the two to be added; with the document's option to add
// them, their sum (the second once took its whole space before always).
TEST(ZV_RichTextParagraph, SpaceBetweenParagraphs)
{
    struct Case
    {
        const char* name;
        unsigned after;  // of the first paragraph
        unsigned before; // of the second
        bool adds;
        unsigned height; // of the second: its share of the space, a line
    };
    const Case cases[] = {
        {"before the larger", 300, 480, false, 180 + 200},
        {"after the larger", 480, 300, false, 200},
        {"equal", 240, 240, false, 200},
        {"no space after", 0, 480, false, 480 + 200},
        {"added", 300, 480, true, 480 + 200},
    };
    for (const Case& c : cases)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("ab").Paragraph("cd"));
        l.doc->GetDocumentProperties()->setAddsParagraphSpacing(c.adds);
        l.setParagraph(0, [&](SC_ParagraphProperties& p) { p.SetSpaceAfter(c.after); });
        l.setParagraph(3, [&](SC_ParagraphProperties& p) { p.SetSpaceBefore(c.before); });
        EXPECT_EQ(200u + c.after, l.paragraph(0, 2000)->height()) << c.name;
        EXPECT_EQ(c.height, l.paragraph(3, 2000)->height()) << c.name;
    }

    // A page break ending the first paragraph keeps the two apart.
    Layout broken(zvwp::DocumentBuilder().Paragraph("a\f").Paragraph("cd"));
    broken.setParagraph(0, [](SC_ParagraphProperties& p) { p.SetSpaceAfter(300); });
    broken.setParagraph(3, [](SC_ParagraphProperties& p) { p.SetSpaceBefore(480); });
    EXPECT_EQ(680u, broken.paragraph(3, 2000)->height());
}

// A paragraph that asks for no space between paragraphs of its style drops
// its own space before next to a paragraph of its style before it, and its
// own space after next to one after it; the other paragraph's flag governs
// that one's spacing only, as Word and LibreOffice lay it out. Three
// paragraphs of a line each, 240 twips before and 360 after, the larger of
// two spacings between them: each paragraph's height holds its share.
TEST(ZV_RichTextParagraph, NoSpaceBetweenParagraphsOfOneStyle)
{
    const uint16_t kAsking = 0xFFFF;
    struct Case
    {
        const char* name;
        bool flagged[3];
        uint16_t style[3];
        unsigned heights[3];
    };
    const Case cases[] = {
        {"not asked", {false, false, false}, {1, 1, 1}, {800, 560, 560}},
        {"all asked", {true, true, true}, {1, 1, 1}, {440, 200, 560}},
        {"the first asks: its space after goes", {true, false, false}, {1, 1, 1}, {440, 800, 560}},
        {"the second asks: its space before and after go", {false, true, false}, {1, 1, 1}, {800, 200, 800}},
        {"another style between", {true, true, true}, {1, 2, 1}, {800, 560, 560}},
        {"the style asks", {false, false, false}, {kAsking, kAsking, kAsking}, {440, 200, 560}},
    };
    for (const Case& c : cases)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("ab").Paragraph("cd").Paragraph("ef"));
        // A style of its own that asks for it, for the style kAsking.
        ORX::SCEngine::SC_StyleTable& styles = *l.doc->GetStyleTable();
        Smart_ptr<ORX::SCEngine::SC_Style> asking = styles.AddStyle();
        asking->SetStyleType(1);
        asking->setDefined();
        asking->GetParagraphProperties()->getVeltrixObject()->setContextualSpacing(1);
        const uint16_t added = static_cast<uint16_t>(styles.GetStyleCount() - 1);
        for (int n = 0; n < 3; ++n)
            l.setParagraph(static_cast<uint32_t>(3 * n), [&](SC_ParagraphProperties& p) {
                p.SetBaseStyleIndex(c.style[n] == kAsking ? added : c.style[n]);
                p.SetSpaceBefore(240);
                p.SetSpaceAfter(360);
                if (c.flagged[n])
                    p.getVeltrixObject()->setContextualSpacing(1);
            });
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(c.heights[n], l.paragraph(3 * n, 2000)->height()) << c.name << " paragraph " << n;
    }
}

// A paragraph that asks for no space between paragraphs of its style keeps
// its space before below one of its style that does not ask, and loses it
// below one that asks too (its space after goes by its own flag alone), as
// LibreOffice lays out Word's files. Two paragraphs of a line each, 480
// twips before and none after.
TEST(ZV_RichTextParagraph, SpaceBeforeGoesOnlyBetweenTwoThatAsk)
{
    struct Case
    {
        const char* name;
        bool flagged[2];
        unsigned second;
    };
    const Case cases[] = {
        {"neither asks", {false, false}, 680},
        {"only the second asks", {false, true}, 680},
        {"only the first asks", {true, false}, 680},
        {"both ask", {true, true}, 200},
    };
    for (const Case& c : cases)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("ab").Paragraph("cd"));
        for (int n = 0; n < 2; ++n)
            l.setParagraph(static_cast<uint32_t>(3 * n), [&](SC_ParagraphProperties& p) {
                p.SetBaseStyleIndex(1);
                p.SetSpaceBefore(480);
                p.SetSpaceAfter(0);
                if (c.flagged[n])
                    p.getVeltrixObject()->setContextualSpacing(1);
            });
        EXPECT_EQ(c.second, l.paragraph(3, 2000)->height()) << c.name;
    }
}

// A justified line spreads the room left over the gaps after its words (the
// spaces at its end hang); the paragraph's last line and a line ended by a
// manual break stay as they are.
TEST(ZV_RichTextLine, JustifiedLinesSpread)
{
    Layout l(zvwp::DocumentBuilder().Paragraph("aa bb cc dd" "\xE2\x80\xA8" "ee ff"));
    l.setParagraph(0, [](SC_ParagraphProperties& p) { p.SetJustification(3); });
    Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(0, 1900);
    EXPECT_EQ("0:t0/0+750 t3/750+750 t6/1500+600 ; 0:t9/0+400 t11/400+200 ; "
              "0:t12/0+600 t15/600+400 t17/1000+200 ; ",
              describe(*p));

    // The last line shown, followed by a line of deleted text only (a line
    // takes at most 300 characters), is not spread either.
    Layout d(zvwp::DocumentBuilder().Paragraph(std::vector<zvwp::Run>{{"aa bb cc"}, {std::string(400, 'x')}}));
    d.setParagraph(0, [](SC_ParagraphProperties& p) { p.SetJustification(3); });
    ORX::SCEngine::SC_CharacterProperties deleted;
    deleted.setRevisionMarkDelete(ORX::SCEngine::kPropsOn);
    ORX::SCEngine::SC_Story& story = d.doc->MainTextStory();
    Smart_ptr<ORX::SCEngine::SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(8);
    const uint32_t index = story.CharacterPropertiesTable().Attach(deleted);
    run->SetOrigPropertiesIndex(index);
    run->SetTrackedPropertiesIndex(index);
    const std::string lines = describe(*d.paragraph(0, 1900));
    EXPECT_EQ(0u, lines.find("0:t0/0+600 t3/600+600 t6/1200+400 ")) << lines;
}

TEST(ZV_RichTextLine, TabsBulletsAndScripts)
{
    // Tab at x 1000: stops 720 and 1440 give 440; no stop after x and the
    // default 720 give 440; continuous layout: two spaces.
    struct TabCase
    {
        bool paged;
        std::vector<int16_t> stops;
        const char* lines;
    };
    const TabCase tabs[] = {
        {true, {720, 1440}, "0:t0/0+1000 b5/1000+440 t6/1440+200 t7/1640+200 ; "},
        {true, {}, "0:t0/0+1000 b5/1000+440 t6/1440+200 t7/1640+200 ; "},
        {false, {720, 1440}, "0:t0/0+1000 b5/1000+400 t6/1400+200 t7/1600+200 ; "},
    };
    for (const TabCase& c : tabs)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("abcde\tf"), c.paged);
        std::vector<int16_t> stops = c.stops;
        l.setParagraph(0, [&stops](SC_ParagraphProperties& p) {
            if (stops.empty())
                return;
            p.getVeltrixObject()->setNumberOfTabStopsAdded(static_cast<int16_t>(stops.size()));
            for (size_t i = 0; i < stops.size(); ++i)
                p.getVeltrixObject()->setTabPositionAdded(static_cast<int16_t>(i), stops[i]);
        });
        EXPECT_EQ(c.lines, describe(*l.paragraph(0, 5000))) << c.paged << c.stops.size();
    }

    // Before a right stop the text up to the next tab ends at the stop;
    // before a centred one it is centred on it; a stop the paragraph
    // deletes and adds again is its own.
    struct AlignedCase
    {
        int32_t alignment;
        bool deleted;
        const char* lines;
    };
    const AlignedCase aligned[] = {
        {2, false, "0:t0/0+1000 b5/1000+2600 t6/3600+400 t8/4000+200 ; "},
        {1, false, "0:t0/0+1000 b5/1000+2800 t6/3800+400 t8/4200+200 ; "},
        {2, true, "0:t0/0+1000 b5/1000+2600 t6/3600+400 t8/4000+200 ; "},
    };
    for (const AlignedCase& c : aligned)
    {
        Layout l(zvwp::DocumentBuilder().Paragraph("abcde\tfg"), true);
        l.setParagraph(0, [&c](SC_ParagraphProperties& p) {
            WrdParagraphProperties& w = *p.getVeltrixObject();
            w.setNumberOfTabStopsAdded(1);
            w.setTabPositionAdded(0, 4000);
            w.getTabDescriptorAddedReference(0).alignment = c.alignment;
            if (c.deleted)
                w.insertTabStopInTabsToBeDeleted(0, 4000, 0);
        });
        EXPECT_EQ(c.lines, describe(*l.paragraph(0, 5000))) << c.alignment << c.deleted;
    }

    // The text after a tab is measured again from the tab's end.
    Layout wrap(zvwp::DocumentBuilder().Paragraph("ab\tcd ef"));
    EXPECT_EQ("0:t0/0+400 b2/400+400 t3/800+600 ; 0:t6/0+400 t8/400+200 ; ", describe(*wrap.paragraph(0, 1600)));

    // A list paragraph of the default list (indent 720, hanging 360): its
    // bullet first (200, its tab to 720), on the second line when the
    // paragraph begins with a page break, that line indented as a first
    // line; in a right-to-left paragraph the gap is the bullet's offset.
    Layout list(zvwp::DocumentBuilder().Paragraph("ab").Paragraph("\x0c" "cd"));
    ORX::SCEngine::SC_CreateDefaultListStyleCommand(false).Apply(*list.doc);
    list.setParagraph(0, [](SC_ParagraphProperties& p) { p.SetListFormatOverrideIndex(1); });
    list.setParagraph(3, [](SC_ParagraphProperties& p) { p.SetListFormatOverrideIndex(1); });
    Smart_ptr<ZV_RichTextParagraph> bulleted = list.paragraph(0, 5000);
    EXPECT_EQ("0:u0/360+360 t0/720+400 t2/1120+200 ; ", describe(*bulleted));
    ZV_RichTextBulletRectangle* bullet =
        ZV_RichTextLayoutSegmentTypeCast(bulleted->children()[0]->children()[0].get()).bulletRectangle;
    ASSERT_NE(nullptr, bullet);
    EXPECT_EQ(0, bullet->getBulletOffset());
    EXPECT_EQ("0:t3/360+200 ; 0:u4/360+360 t4/720+400 t6/1120+200 ; ", describe(*list.paragraph(3, 5000)));
    list.setParagraph(0, [](SC_ParagraphProperties& p) {
        p.SetListFormatOverrideIndex(1);
        p.SetBiDi(1);
    });
    Smart_ptr<ZV_RichTextParagraph> rtl = list.paragraph(0, 5000);
    bullet = ZV_RichTextLayoutSegmentTypeCast(rtl->children()[0]->children()[0].get()).bulletRectangle;
    ASSERT_NE(nullptr, bullet);
    EXPECT_EQ(160, bullet->getBulletOffset());

    // Latin and Hebrew split at the first Hebrew letter; digits and
    // punctuation stay with the leaf before.
    Layout scripts(zvwp::DocumentBuilder().Paragraph("ab 12, \xD7\x90\xD7\x91 c"));
    EXPECT_EQ("0:t0/0+1400 t7/1400+600 t10/2000+200 t11/2200+200 ; ", describe(*scripts.paragraph(0, 9000)));
    const unsigned short mixed[] = {'a', '1', ',', 0x05D0, 'b'};
    EXPECT_EQ(3, ZV_RichTextLeafRectangle::countSameLanguageChars(mixed, 5));
    EXPECT_EQ(3, ZV_RichTextLeafRectangle::countSameLanguageChars(mixed, 3));

    // Hit testing in a leaf and a line.
    Layout hit(zvwp::DocumentBuilder().Paragraph("hello"));
    Smart_ptr<ZV_RichTextParagraph> hp = hit.paragraph(0, 5000);
    ZV_RichTextLine* line = ZV_RichTextLayoutSegmentTypeCast(hp->children()[0].get()).line;
    ZV_RichTextLeafRectangle* leaf =
        ZV_RichTextLayoutSegmentTypeCast(line->children()[0].get()).lineRectangle;
    unsigned index = 99;
    EXPECT_TRUE(leaf->GetCharPosition(index, 0));
    EXPECT_EQ(0u, index);
    EXPECT_TRUE(leaf->GetCharPosition(index, 450));
    EXPECT_EQ(2u, index);
    EXPECT_TRUE(leaf->GetCharPosition(index, 400));
    EXPECT_EQ(2u, index);
    EXPECT_FALSE(leaf->GetCharPosition(index, 1000));
    unsigned x = 0;
    EXPECT_TRUE(leaf->GetScreenPosition(3, x));
    EXPECT_EQ(600u, x);
    EXPECT_FALSE(line->GetCharPosition(index, 1200));
    EXPECT_EQ(6u, index);
    EXPECT_TRUE(line->GetCharPosition(index, 1050));
    EXPECT_EQ(5u, index);
    // Every leaf on the line's baseline: ascent 160 of a 200-twip line.
    EXPECT_EQ(160, line->ascent());
    EXPECT_EQ(0, leaf->y());

    // A page field without a result before "llo": its number ("1", 200
    // twips) stands first in the leaf, the characters after it; the caret
    // and hit testing count it, and it is no trailing space.
    Layout numbered(zvwp::DocumentBuilder().Paragraph("hel lo  "));
    numbered.doc->MainTextStory().CommandList().AddCommand(
        Smart_ptr<ORX::SCEngine::SC_FieldsCommand>(new ORX::SCEngine::SC_FieldsCommand(2, 0, 1)));
    Smart_ptr<ZV_RichTextParagraph> np = numbered.paragraph(0, 5000);
    ZV_RichTextLine* nline = ZV_RichTextLayoutSegmentTypeCast(np->children()[0].get()).line;
    ZV_RichTextLeafRectangle* after = nullptr;
    for (const ZV_RichTextLayoutSegment::Ptr& child : nline->children())
        if (child->GetAbsBegCharPos() == 2)
            after = ZV_RichTextLayoutSegmentTypeCast(child.get()).lineRectangle;
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(1400u, after->width());
    EXPECT_TRUE(after->GetScreenPosition(1, x));
    EXPECT_EQ(400u, x);
    EXPECT_TRUE(after->GetCharPosition(index, 100));
    EXPECT_EQ(0u, index);
    EXPECT_TRUE(after->GetCharPosition(index, 450));
    EXPECT_EQ(1u, index);
    EXPECT_EQ(400u, after->TrailingSpaceWidth());
}

TEST(ZV_RichTextParagraph, PageBreakBeforeAndWorkingSet)
{
    Layout l(zvwp::DocumentBuilder().Paragraph("one").Paragraph("two"), true);
    l.setParagraph(0, [](SC_ParagraphProperties& p) { p.getVeltrixObject()->setPageBreakBefore(1); });
    l.setParagraph(4, [](SC_ParagraphProperties& p) { p.getVeltrixObject()->setPageBreakBefore(1); });
    // At the very start there is no page to close.
    l.paragraph(0, 5000);
    EXPECT_EQ(0, l.paginator.closed);
    l.paragraph(4, 5000);
    EXPECT_EQ(1, l.paginator.closed);

    // Without a layouter the working set lays real paragraphs out.
    Layout w(zvwp::DocumentBuilder().Paragraph("hello world").Paragraph("ab"));
    Smart_ptr<ZV_RichTextDocWorkingSet> set(new ZV_RichTextDocWorkingSet(w.context));
    set->LayoutScreen(0, 70, 100);
    ASSERT_EQ(2u, set->children().size());
    EXPECT_EQ(400u, set->children()[0]->height());
    EXPECT_EQ(400, set->children()[1]->y());
    EXPECT_EQ(15, set->end_pos());
    EXPECT_EQ(ZV_RichTextLayoutSegment::Ptr(), set->findByCharPos(15));
    EXPECT_TRUE(ZV_RichTextLayoutSegmentTypeCast(set->findByCharPos(13).get()).lineRectangle);
}

// A picture of 1500 × 3000 twips at position 1 of "a\x01b".
class PictureAdapter : public SC_DomAdapter
{
public:
    using SC_DomAdapter::SC_DomAdapter;
    uintptr_t GetPictureCacheKey(int pos) const override { return pos == 1 ? 1 : 0; }
    void GetPictureProperties(int pos, ZV_PictureProperties& p) const override
    {
        if (pos != 1)
            return;
        p.setUncroppedWidthInTwips(1500);
        p.setUncroppedHeightInTwips(3000);
    }
};

// A picture too wide for the rest of the line waits for the next one, where
// it is forced and cut to the width; too tall for the room left on the page,
// it is cut to that room.
TEST(ZV_RichTextPictureRectangle, RefusedThenForced)
{
    for (int roomLimit : {0, 2000})
    {
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
            zvwp::DocumentBuilder().Paragraph({zvwp::Run{"a"}, zvwp::Run{"\x01"}, zvwp::Run{"b"}}).Build();
        PictureAdapter adapter(*doc);
        PagedPaginator paginator(adapter);
        paginator.setOn(true);
        if (roomLimit)
            paginator.room = roomLimit;
        Smart_ptr<ZV_RichTextLayoutContext> context = ZV_RichTextLayoutContext::create(
            adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new Mapper()),
            Smart_ptr<ZV_FontFactory>(new TestFonts()), paginator, ZV_RichTextLayoutContext::kHeaderFooterStory);
        Smart_ptr<ZV_RichTextParagraph> p(new ZV_RichTextParagraph(0, context, 0, 0));
        p->Layout(1000, false);
        EXPECT_EQ("0:t0/0+200 ; 0:p1/0+999 ; 0:t2/0+200 t3/200+200 ; ", describe(*p)) << roomLimit;
        // 6 twips of room above the picture.
        EXPECT_EQ(roomLimit ? 1800u : 3006u, p->children()[1]->height()) << roomLimit;
    }
}

// The picture of "a\x01b" formatted hidden, as Word keeps the pictures of
// its picture bullets: a hidden character, taking no room and no picture's.
class HiddenPictureAdapter : public PictureAdapter
{
public:
    using PictureAdapter::PictureAdapter;
    int GetCharRun(int pos, ZV_CharFormat& format) const override
    {
        const int n = PictureAdapter::GetCharRun(pos, format);
        if (pos == 1)
            format.hidden = true;
        return pos <= 1 ? std::min(n, 1) : n;
    }
};

TEST(ZV_RichTextPictureRectangle, HiddenPictureTakesNoRoom)
{
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph({zvwp::Run{"a"}, zvwp::Run{"\x01"}, zvwp::Run{"b"}}).Build();
    HiddenPictureAdapter adapter(*doc);
    ZV_RichTextPaginator paginator(adapter);
    Smart_ptr<ZV_RichTextLayoutContext> context = ZV_RichTextLayoutContext::create(
        adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new Mapper()), Smart_ptr<ZV_FontFactory>(new TestFonts()),
        paginator, ZV_RichTextLayoutContext::kMainTextStory);
    Smart_ptr<ZV_RichTextParagraph> p(new ZV_RichTextParagraph(0, context, 0, 0));
    p->Layout(1000, false);
    EXPECT_EQ("0:t0/0+200 t1/200+0 t2/200+200 t3/400+200 ; ", describe(*p));
    ASSERT_EQ(1u, p->children().size());
    EXPECT_TRUE(p->children()[0]->children()[1]->IsHidden());
    // As tall as its text, not as the picture (3006 twips with its room).
    EXPECT_EQ(200u, p->children()[0]->height());
}

// In the continuous layout a picture takes its size on the page at every
// zoom, as the text beside it does: on the screen it grows and shrinks with
// the text (75 by 150 points of 1500 by 3000 twips, times the zoom).
TEST(ZV_RichTextPictureRectangle, ContinuousLayoutZoomsPicturesWithTheText)
{
    for (float scale : {1.0f, 1.3f, 2.6f})
    {
        SCOPED_TRACE(scale);
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
            zvwp::DocumentBuilder().Paragraph({zvwp::Run{"a"}, zvwp::Run{"\x01"}, zvwp::Run{"b"}}).Build();
        PictureAdapter adapter(*doc);
        ZV_RichTextPaginator paginator(adapter);
        Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(scale));
        Smart_ptr<ZV_RichTextLayoutContext> context =
            ZV_RichTextLayoutContext::create(adapter, adapter, mapper, Smart_ptr<ZV_FontFactory>(new TestFonts()),
                                             paginator, ZV_RichTextLayoutContext::kMainTextStory);
        ASSERT_FALSE(context->isPaginatorOn());
        Smart_ptr<ZV_RichTextParagraph> p(new ZV_RichTextParagraph(0, context, 0, 0));
        p->Layout(20000, false);
        ASSERT_EQ(1u, p->children().size());
        ZV_RichTextLayoutSegmentTypeCast picture(p->children()[0]->children()[1].get());
        ASSERT_TRUE(picture.pictureRectangle);
        EXPECT_EQ(1500u, picture.pictureRectangle->width());
        EXPECT_NEAR(75 * scale, mapper->HorizontalTwipsToPixels(int(picture.pictureRectangle->width()), false), 0.51);
        EXPECT_NEAR(150 * scale,
                    mapper->VerticalTwipsToPixels(int(picture.pictureRectangle->height()) - 6, false), 0.51);
    }
}

// Positions 2 to 4 reported hidden, as a header's field code is.
class HidingAdapter : public SC_DomAdapter
{
public:
    using SC_DomAdapter::SC_DomAdapter;
    int GetCharRun(int pos, ZV_CharFormat& format) const override
    {
        int n = SC_DomAdapter::GetCharRun(pos, format);
        if (pos >= 2 && pos < 5)
        {
            format.hidden = true;
            return std::min(n, 5 - pos);
        }
        return pos < 2 ? std::min(n, 2 - pos) : n;
    }
};

// Hidden characters stay in the line's range but take no room.
TEST(ZV_RichTextLine, HiddenCharactersTakeNoRoom)
{
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abXYZcd").Build();
    HidingAdapter adapter(*doc);
    ZV_RichTextPaginator paginator(adapter);
    Smart_ptr<ZV_RichTextLayoutContext> context = ZV_RichTextLayoutContext::create(
        adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new Mapper()), Smart_ptr<ZV_FontFactory>(new TestFonts()),
        paginator, ZV_RichTextLayoutContext::kMainTextStory);
    Smart_ptr<ZV_RichTextParagraph> p(new ZV_RichTextParagraph(0, context, 0, 0));
    p->Layout(1000, false);
    // a b (400), the hidden X Y Z (0), c d (400), the mark (200): one line.
    EXPECT_EQ("0:t0/0+400 t2/400+0 t5/400+400 t7/800+200 ; ", describe(*p));
    EXPECT_EQ(1000u, p->children()[0]->width());
    EXPECT_TRUE(p->children()[0]->children()[1]->IsHidden());
}

// A font whose widths and metrics are not whole pixels: 10.41 pixels a
// character, line height 11.45, ascent 8.6, descent 2.3.
class FractionalFont : public zvrt_test::TestFont
{
public:
    int MeasureText(const unsigned short*, int length) const override
    {
        return static_cast<int>(kAdvance * length);
    }
    double ExactWidth(const unsigned short*, int length) const override { return kAdvance * length; }
    int ExactTextCount(const unsigned short*, int length, double width, double& remaining) const override
    {
        const int n = std::max(0, std::min(length, static_cast<int>(width / kAdvance)));
        remaining = width - kAdvance * n;
        return n;
    }
    double ExactAscent() const override { return 8.6; }
    double ExactDescent() const override { return 2.3; }
    double ExactLineHeight() const override { return 11.45; }

    static constexpr double kAdvance = 10.41;
};

// Lines fill and stand on unrounded widths and heights, kept to the twip:
// 45 characters (468.45 pixels, 468 in whole pixels) do not fit into 468
// pixels; a leaf of 44 is 9161 twips wide; the line is 229 twips high with
// its baseline 172 twips down.
TEST(ZV_RichTextParagraph, UnroundedWidthsAndHeights)
{
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph(std::string(46, 'a')).Build();
    SC_DomAdapter adapter(*doc);
    ZV_RichTextPaginator paginator(adapter);
    Smart_ptr<ZV_RichTextLayoutContext> context = ZV_RichTextLayoutContext::create(
        adapter, adapter, Smart_ptr<ZV_iTwipsPixelsMapper>(new Mapper()),
        Smart_ptr<ZV_FontFactory>(new TestFonts(new FractionalFont())), paginator,
        ZV_RichTextLayoutContext::kMainTextStory);
    Smart_ptr<ZV_RichTextParagraph> p(new ZV_RichTextParagraph(0, context, 0, 0));
    p->Layout(9360, false);
    ASSERT_EQ(2u, p->children().size());
    const ZV_RichTextLayoutSegment& first = *p->children()[0];
    EXPECT_EQ(44, first.length());
    EXPECT_EQ(9161u, first.children()[0]->width());
    EXPECT_EQ(229u, first.height());
    EXPECT_EQ(172, static_cast<const ZV_RichTextLine&>(first).ascent());
    EXPECT_EQ(458u, p->height());
}

// Lines after a tab at every width from 400 to 6,000 twips, in page layout
// (tabs to the stops) and continuous layout (a tab two spaces wide): a line
// begins after a space, a tab or a hyphen, at a tab or space that did not
// fit, or inside a word only when the line before holds nothing but that
// word's start (a word wider than the line). The text after a tab once lost
// the break before its first word and cut that word where the width ended
// ("he" and "re.").
TEST(ZV_RichTextParagraph, WordsAfterATabStayWhole)
{
    const std::string texts[] = {
        "Last line with e-mail style words, don't stop; (brackets) and a tab\there.",
        "ab\tcdef gh\tijklmnop\tq r",
        "\tword\t\tlonger words\t  spaced",
    };
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto opens = [&blank](char c) { return blank(c) || c == '-'; };
    for (const bool paged : {false, true})
        for (const std::string& text : texts)
        {
            Layout l(zvwp::DocumentBuilder().Paragraph(text), paged);
            for (unsigned width = 400; width <= 6000; width += 20)
            {
                Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(0, width);
                int previous = 0, covered = 0;
                for (const ZV_RichTextLayoutSegment::Ptr& line : p->children())
                {
                    const int start = line->GetAbsBegCharPos();
                    ASSERT_EQ(covered, start);
                    if (start > 0 && !opens(text[static_cast<size_t>(start - 1)]) &&
                        !blank(text[static_cast<size_t>(start)]))
                    {
                        for (int i = previous; i < start - 1; ++i)
                        {
                            ASSERT_FALSE(opens(text[static_cast<size_t>(i)]))
                                << "\"" << text << "\" at " << width << (paged ? " paged" : "") << ": a line at "
                                << start << " \"" << text.substr(static_cast<size_t>(start)) << "\"";
                        }
                    }
                    previous = start;
                    covered += line->length();
                }
                ASSERT_EQ(p->length(), covered) << width;
            }
        }
}

// Random paragraphs with tabs, line and page breaks and right-to-left
// letters at widths down to 90 twips: no sanitizer report, every line holds
// at least one character and the lines cover the paragraph.
TEST(ZV_RichTextParagraph, RandomParagraphs)
{
    std::mt19937 random(129);
    const char* pieces[] = {"a", "b", " ", "\t", "\xE2\x80\xA8", "\x0c", "\xD7\x90", "\xD8\xA8", "-", "(", "7", "."};
    zvwp::DocumentBuilder builder;
    for (int i = 0; i < 1000; ++i)
    {
        std::string text;
        const int n = static_cast<int>(random() % 40);
        for (int k = 0; k < n; ++k)
            text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        builder.Paragraph(text);
    }
    Layout l(builder);
    int begin = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const unsigned width = 90 + static_cast<unsigned>(random() % 3000);
        Smart_ptr<ZV_RichTextParagraph> p = l.paragraph(begin, width);
        int covered = 0;
        for (const ZV_RichTextLayoutSegment::Ptr& line : p->children())
        {
            ASSERT_GT(line->length(), 0) << i;
            covered += line->length();
        }
        ASSERT_EQ(p->length(), covered) << i;
        begin += p->length();
    }
    EXPECT_EQ(l.adapter.GetDocumentLength(), begin);
}

}  // namespace line_layout_test
