// The text flow: layout rules, hit tests, line breaking against FreeType
// metrics through python3-pil, and drawn text against PIL's drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "formats/metafile/MfGdiRasterBitmap.h"
#include "formats/metafile/driver/iPhoneFont.h"
#include "formats/metafile/driver/iPhoneTextFlow.h"
#include "formats/metafile/driver/tests/DriverTestSupport.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace i_phone_text_flow_test {

using drivertest::Canvas;
using Flow = iPhoneTextFlow;

static const bool g_fontsPinned = (pgtest::useTestFonts(), true);

namespace {

struct Para
{
    uint32_t count;
    MfGdiParagraphRun::PARAGRAPH_FORMAT format;
};
struct Chars
{
    uint32_t count;
    MfGdiCharacterRun::CHARACTER_FORMAT format;
};

MfGdiParagraphRun::PARAGRAPH_FORMAT para(int32_t firstLine = 0)
{
    MfGdiParagraphRun::PARAGRAPH_FORMAT f;
    f.m_firstLineOffset = firstLine;
    return f;
}

MfGdiCharacterRun::CHARACTER_FORMAT chars(uint32_t size, const char* face = "Arial", uint16_t style = 0)
{
    MfGdiCharacterRun::CHARACTER_FORMAT f;
    f.m_size = size;
    f.m_styleFlags = style;
    f.m_faceName.append(face);
    return f;
}

CsString str(const std::string& s)
{
    CsString r;
    for (unsigned char c : s)
        r.append(static_cast<unsigned short>(c));
    return r;
}

// Lays out (and draws) text in a rectangle through the driver; the flow stays
// for inspection.
struct FlowRun
{
    Canvas canvas;
    uint32_t count = 0;
    FlowRun(const std::string& text, const std::vector<Para>& paras, const std::vector<Chars>& runs,
            CsRect<int32_t> rect, int32_t valign = 0, int w = 400, int h = 300, bool shrink = false,
            double reference = 0, bool wrap = true, double fitFrom = 1, bool faceHeight = false)
        : canvas(w, h)
    {
        ChVector<CsRect<int32_t> > rects;
        rects.push_back(rect);
        ChVector<MfGdiParagraphRun::enVerticalAlignment> al;
        al.push_back(static_cast<MfGdiParagraphRun::enVerticalAlignment>(valign));
        ChVector<MfGdiCharacterRun*> cr;
        ChVector<MfGdiParagraphRun*> pr;
        for (const Chars& c : runs)
            cr.push_back(canvas.driver->CreateCharacterRun(c.count, c.format));
        for (const Para& p : paras)
            pr.push_back(canvas.driver->CreateParagraphRun(p.count, p.format));
        canvas.driver->StartFlow(canvas.dc, rects, al, cr, pr);
        if (shrink)
            canvas.driver->ShrinkFlowOnOverflow();
        if (fitFrom < 1)
            canvas.driver->FitFlowFrom(fitFrom);
        if (reference > 0)
            canvas.driver->MeasureFlowAt(reference);
        if (!wrap)
            canvas.driver->UnwrappedFlow();
        if (faceHeight)
            canvas.driver->FaceHeightFlowLines();
        canvas.driver->Flow(str(text));
        canvas.driver->EndFlow(count, false);
        for (uint32_t i = 0; i < cr.m_count; ++i)
            delete cr.m_vector[i];
        for (uint32_t i = 0; i < pr.m_count; ++i)
            delete pr.m_vector[i];
    }
    Flow& flow() { return *canvas.driver->GetTextFlow(); }
    const Flow::Line& line(size_t i) { return *flow().Lines().at(i); }
};

int32_t heightAt(uint32_t size, const char* face = "Arial")
{
    iPhoneFont f;
    f.init(int32_t(size), false, false, false, false, str(face));
    return f.GetHeight();
}

int32_t ascentAt(uint32_t size, const char* face)
{
    iPhoneFont f;
    f.init(int32_t(size), false, false, false, false, str(face));
    return f.GetAscent();
}

float widthOf(const std::string& s, uint32_t size)
{
    iPhoneFont f;
    f.init(int32_t(size), false, false, false, false, str("Arial"));
    const CsString t = str(s);
    return f.MeasureText(t.m_pBuffer, t.m_ulCount)[0];
}

// Ten paragraphs of one word: the text the shrinking tests fit.
std::string tenLines()
{
    std::string text = "line";
    for (int i = 1; i < 10; ++i)
        text += "\rline";
    return text;
}

} // namespace

TEST(iPhoneTextFlow, LayoutRules)
{
    const CsRect<int32_t> wide(0, 0, 10000, 10000);
    const int32_t h20 = heightAt(20);
    {
        SCOPED_TRACE("carriage return starts a paragraph, vertical tab continues it");
        FlowRun cr("ab\rcd", {{5, para(200)}}, {{5, chars(20)}}, wide);
        ASSERT_EQ(cr.flow().Lines().size(), 2u);
        EXPECT_TRUE(cr.line(1).firstLine);
        EXPECT_EQ(cr.line(1).x, 200);
        EXPECT_EQ(cr.line(1).first, 3u);
        FlowRun vt("ab\x0b" "cd", {{5, para(200)}}, {{5, chars(20)}}, wide);
        ASSERT_EQ(vt.flow().Lines().size(), 2u);
        EXPECT_FALSE(vt.line(1).firstLine);
        EXPECT_EQ(vt.line(1).x, 0);
        EXPECT_EQ(cr.count, uint32_t(2 * h20));
    }
    {
        SCOPED_TRACE("a break in a larger font ends a line of text without raising it; alone it makes the line");
        const int32_t h40 = heightAt(40);
        FlowRun r("ab\r\rcd", {{6, para()}}, {{2, chars(20)}, {2, chars(40)}, {2, chars(20)}}, wide);
        ASSERT_EQ(r.flow().Lines().size(), 3u);
        EXPECT_EQ(r.line(0).height, uint32_t(h20));
        EXPECT_EQ(r.line(0).size, 20);
        EXPECT_EQ(r.line(1).height, uint32_t(h40));
        EXPECT_EQ(r.line(2).y, h20 + h40);
    }
    {
        SCOPED_TRACE("word wrap: a long word on an empty line breaks inside it");
        const int32_t w = int32_t(widthOf("abcd", 20)) + 1;
        FlowRun alone("abcdefghij", {{10, para()}}, {{10, chars(20)}}, CsRect<int32_t>(0, 0, w, 1000));
        ASSERT_GE(alone.flow().Lines().size(), 2u);
        EXPECT_EQ(alone.line(1).first, 4u);
        const int32_t w2 = int32_t(widthOf("ab abcdef", 20)) - 2;
        FlowRun moved("ab abcdefg", {{10, para()}}, {{10, chars(20)}}, CsRect<int32_t>(0, 0, w2, 1000));
        ASSERT_GE(moved.flow().Lines().size(), 2u);
        EXPECT_EQ(moved.line(1).first, 3u); // the word moves whole to the next line
    }
    {
        SCOPED_TRACE("a line may end after a hyphen inside a word or a slash, not before a digit or after a "
                     "leading hyphen");
        const struct
        {
            const char* text;
            const char* fits; // what the box is made to hold, less a unit
            uint32_t next;    // where the second line starts
        } rows[] = {{"ab agri-food", "ab agri-fo", 8}, {"ab pre-5000", "ab pre-50", 3}, {"ab -food", "ab -fo", 3},
                    {"ab and/or", "ab and/o", 7}, {"ab 1/25", "ab 1/2", 3}};
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.text);
            const uint32_t n = static_cast<uint32_t>(std::strlen(row.text));
            FlowRun r(row.text, {{n, para()}}, {{n, chars(20)}},
                      CsRect<int32_t>(0, 0, int32_t(widthOf(row.fits, 20)) - 1, 1000));
            ASSERT_GE(r.flow().Lines().size(), 2u);
            EXPECT_EQ(r.line(1).first, row.next);
        }
    }
    {
        SCOPED_TRACE("the spaces a line wraps at stay on it when the word before them fits and they do not");
        for (const char* fits : {"ab ", "ab  "})
        {
            FlowRun r("ab  cd", {{6, para()}}, {{6, chars(20)}},
                      CsRect<int32_t>(0, 0, int32_t(widthOf(fits, 20)) - 1, 1000));
            ASSERT_EQ(r.flow().Lines().size(), 2u) << fits;
            EXPECT_EQ(r.line(1).first, 4u) << fits;
        }
        // Words joined by no-break spaces, too long for the line, break where
        // it is full: the no-break space there ends the line.
        FlowRun joined("abcd\xA0" "efgh", {{9, para()}}, {{9, chars(20)}},
                       CsRect<int32_t>(0, 0, int32_t(widthOf("abcd ", 20)) - 1, 1000));
        ASSERT_EQ(joined.flow().Lines().size(), 2u);
        EXPECT_EQ(joined.line(1).first, 5u);
    }
    {
        SCOPED_TRACE("a word that goes on in the next run (a colour changing inside it) moves whole to the next "
                     "line, as a word of one run does");
        const int32_t room = int32_t(widthOf("ab cde", 20)) - 1;
        FlowRun r("ab cdef gh", {{10, para()}}, {{5, chars(20)}, {5, chars(20)}}, CsRect<int32_t>(0, 0, room, 1000));
        ASSERT_GE(r.flow().Lines().size(), 2u);
        EXPECT_EQ(r.line(1).first, 3u);
        ASSERT_EQ(r.line(0).boxes.size(), 1u);
        EXPECT_EQ(r.line(0).boxes[0]->end, 3u);
    }
    {
        SCOPED_TRACE("centred lines: the space a wrapped line ends with takes no room, one before a break does");
        MfGdiParagraphRun::PARAGRAPH_FORMAT centred = para();
        centred.m_alignment = MfGdiParagraphRun::ALIGN_CENTRE;
        const int32_t w = int32_t(widthOf("abcd efg", 20)) - 2;
        FlowRun wrapped("abcd efgh", {{9, centred}}, {{9, chars(20)}}, CsRect<int32_t>(0, 0, w, 1000));
        ASSERT_EQ(wrapped.flow().Lines().size(), 2u);
        EXPECT_NEAR(wrapped.line(0).x, (w - widthOf("abcd", 20)) / 2, 1.01);
        FlowRun broken("abcd \x0b" "efgh", {{10, centred}}, {{10, chars(20)}}, CsRect<int32_t>(0, 0, w, 1000));
        ASSERT_EQ(broken.flow().Lines().size(), 2u);
        EXPECT_NEAR(broken.line(0).x, (w - widthOf("abcd ", 20)) / 2, 1.01);
    }
    {
        SCOPED_TRACE("tabs");
        FlowRun tab("a\tb", {{3, para()}}, {{3, chars(20)}}, wide);
        ASSERT_EQ(tab.flow().Lines().size(), 1u);
        ASSERT_EQ(tab.line(0).boxes.size(), 2u);
        EXPECT_EQ(tab.line(0).boxes[1]->x, 720);
        MfGdiParagraphRun::PARAGRAPH_FORMAT stops = para();
        stops.m_tabStops.push_back(MfGdiTabStop(0, 300));
        FlowRun stop("a\tb", {{3, stops}}, {{3, chars(20)}}, wide);
        EXPECT_EQ(stop.line(0).boxes[1]->x, 300);
        // A hanging first line (starting 500 left of its paragraph's indent):
        // without stops the tab reaches the indent; a stop of its own counts
        // from the indent.
        const struct
        {
            int32_t stop;
            int32_t x;
        } hangingRows[] = {{0, 500}, {300, 800}, {600, 1100}};
        for (const auto& h : hangingRows)
        {
            MfGdiParagraphRun::PARAGRAPH_FORMAT f = para(-500);
            f.m_leftIndent = 500;
            if (h.stop > 0)
                f.m_tabStops.push_back(MfGdiTabStop(0, h.stop));
            FlowRun run("a\tb", {{3, f}}, {{3, chars(20)}}, wide);
            ASSERT_EQ(run.line(0).boxes.size(), 2u) << h.stop;
            EXPECT_EQ(run.line(0).boxes[1]->x, h.x) << h.stop;
        }
        // 720 or less left: the tab starts the next line.
        const int32_t room = int32_t(widthOf("a", 20)) + 700;
        FlowRun wraps("a\tb", {{3, para()}}, {{3, chars(20)}}, CsRect<int32_t>(0, 0, room, 1000));
        ASSERT_EQ(wraps.flow().Lines().size(), 2u);
        EXPECT_EQ(wraps.line(1).first, 1u);
        EXPECT_EQ(wraps.line(1).boxes.at(0)->x, 720);
        // Tabs count from the left indent: a hanging first line (starting
        // 200 before it) reaches the stop at 300 past the indent, and a
        // default tab first reaches the indent itself; a line after a break
        // starts at the indent.
        MfGdiParagraphRun::PARAGRAPH_FORMAT hanging = stops;
        hanging.m_leftIndent = 200;
        hanging.m_firstLineOffset = -200;
        FlowRun hung("a\tb\x0b" "c\td", {{7, hanging}}, {{7, chars(20)}}, wide);
        ASSERT_EQ(hung.flow().Lines().size(), 2u);
        EXPECT_EQ(hung.line(0).x, 0);
        EXPECT_EQ(hung.line(0).boxes.at(1)->x, 500);
        EXPECT_EQ(hung.line(1).x, 200);
        EXPECT_EQ(hung.line(1).boxes.at(1)->x, 300);
        MfGdiParagraphRun::PARAGRAPH_FORMAT hangingDefault = para();
        hangingDefault.m_leftIndent = 200;
        hangingDefault.m_firstLineOffset = -200;
        FlowRun toIndent("a\tb", {{3, hangingDefault}}, {{3, chars(20)}}, wide);
        EXPECT_EQ(toIndent.line(0).boxes.at(1)->x, 200);
    }
    {
        SCOPED_TRACE("line spacing and paragraph spacing");
        MfGdiParagraphRun::PARAGRAPH_FORMAT oneHalf = para(), value = para(), doubled = para(), spaced = para();
        oneHalf.m_lineSpacingRule = 1;
        value.m_lineSpacingRule = 3;
        value.m_lineSpacingValue = 480;
        doubled.m_lineSpacingRule = 2;
        doubled.m_lineSpacingValue = 0;
        spaced.m_spaceBefore = 50;
        struct Case
        {
            MfGdiParagraphRun::PARAGRAPH_FORMAT f;
            int32_t secondY;
        };
        // Slide text: lines of 1.2 times the font size in percent, or of an
        // exact height.
        MfGdiParagraphRun::PARAGRAPH_FORMAT single = para(), wider = para(), tighter = para(), exact = para();
        single.m_lineSpacingRule = wider.m_lineSpacingRule = tighter.m_lineSpacingRule =
            MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
        single.m_lineSpacingValue = 100;
        wider.m_lineSpacingValue = 150;
        tighter.m_lineSpacingValue = 50;
        exact.m_lineSpacingRule = MfGdiParagraphRun::SPACING_EXACT;
        exact.m_lineSpacingValue = 40;
        // Every paragraph of a run takes its space before, the first and
        // the second.
        const Case cases[] = {{oneHalf, h20 * 3 / 2}, {value, h20 * 2}, {doubled, 0}, {spaced, 50 + h20 + 50},
                              {single, 24},          {wider, 36},        {tighter, 12}, {exact, 40}};
        for (const Case& c : cases)
        {
            FlowRun r("ab\rcd", {{5, c.f}}, {{5, chars(20)}}, wide);
            ASSERT_EQ(r.flow().Lines().size(), 2u);
            EXPECT_EQ(r.line(1).y, c.secondY) << c.f.m_lineSpacingRule << " " << c.f.m_lineSpacingValue;
        }
        // Lines in percent are 1.2 times their size apart, the fraction kept
        // from line to line: the tenth line of 21-unit text at 100 % is
        // 9 x 25.2 below the first (225 when each line is rounded down).
        FlowRun ten("a\x0b" "b\x0b" "c\x0b" "d\x0b" "e\x0b" "f\x0b" "g\x0b" "h\x0b" "i\x0b" "j", {{19, single}},
                    {{19, chars(21)}}, wide);
        ASSERT_EQ(ten.flow().Lines().size(), 10u);
        EXPECT_EQ(ten.line(9).y, 227);
        // In percent the baseline lies the size below the cell's top (a
        // sixth of the cell below it, whatever the face's descent); what a
        // wider percentage adds goes above the text (the first line's too);
        // a tighter one keeps at most four fifths of the line above the
        // baseline (50 %: 9.6 of 12, to the nearest unit). An exact line
        // keeps the face's descent below it.
        FlowRun one("ab", {{2, single}}, {{2, chars(20)}}, wide), two("ab", {{2, wider}}, {{2, chars(20)}}, wide);
        FlowRun fixed("ab", {{2, exact}}, {{2, chars(20)}}, wide), plain("ab", {{2, para()}}, {{2, chars(20)}}, wide);
        const int32_t ascent = plain.line(0).ascent, descent = int32_t(h20) - ascent;
        EXPECT_EQ(one.line(0).ascent, 20);
        EXPECT_EQ(two.line(0).ascent, 20 + 12);
        FlowRun half("ab", {{2, tighter}}, {{2, chars(20)}}, wide);
        EXPECT_EQ(half.line(0).ascent, 10);
        EXPECT_EQ(fixed.line(0).ascent, 40 - descent);
        // Under tighter spacing a line of the first paragraph that holds
        // only its break keeps its full 24 (the empty first line, the one
        // after a line break); an empty line of a later paragraph shrinks
        // to 12 like any other.
        const struct
        {
            const char* text;
            size_t line;
            int32_t y;
        } empty[] = {{"\rab", 1, 24}, {"ab\x0b\rcd", 2, 12 + 24}, {"ab\r\rcd", 2, 12 + 12},
                     {"ab\rcd\x0b\ref", 3, 12 + 12 + 12}};
        for (const auto& row : empty)
        {
            SCOPED_TRACE(row.text);
            const uint32_t n = static_cast<uint32_t>(std::strlen(row.text));
            FlowRun r(row.text, {{n, tighter}}, {{n, chars(20)}}, wide);
            ASSERT_GT(r.flow().Lines().size(), row.line);
            EXPECT_EQ(r.line(row.line).y, row.y);
        }
    }
    {
        SCOPED_TRACE("a hanging bullet leaves the rest of the first line to the text");
        MfGdiParagraphRun::PARAGRAPH_FORMAT hanging = para();
        hanging.m_bulletFlags = 1;
        hanging.m_leftIndent = 200;
        hanging.m_firstLineOffset = -200;
        // The text fits beside the bullet with 100 to spare: the left
        // indent is where the text starts, not a second margin.
        const int32_t text = int32_t(widthOf("abc def", 20));
        FlowRun r("* abc def", {{9, hanging}}, {{2, chars(20)}, {7, chars(20)}},
                  CsRect<int32_t>(0, 0, 200 + text + 100, 1000));
        ASSERT_EQ(r.flow().Lines().size(), 1u);
        EXPECT_EQ(r.line(0).boxes.at(1)->x, 200);
    }
    {
        SCOPED_TRACE("vertical and horizontal alignment");
        FlowRun bottom("ab", {{2, para()}}, {{2, chars(20)}}, CsRect<int32_t>(10, 20, 410, 120), 2);
        EXPECT_EQ(bottom.flow().Frame().y, 20 + 100 - h20);
        FlowRun middle("ab", {{2, para()}}, {{2, chars(20)}}, CsRect<int32_t>(10, 20, 410, 120), 1);
        EXPECT_DOUBLE_EQ(middle.flow().Frame().y, 20 + 50 - h20 / 2.0);
        MfGdiParagraphRun::PARAGRAPH_FORMAT right = para(), centre = para(), justified = para();
        right.m_alignment = 1;
        centre.m_alignment = 4;
        justified.m_alignment = 5;
        FlowRun r("ab", {{2, right}}, {{2, chars(20)}}, CsRect<int32_t>(0, 0, 400, 100));
        EXPECT_EQ(r.line(0).x, int32_t(400 - r.line(0).width));
        FlowRun c("ab", {{2, centre}}, {{2, chars(20)}}, CsRect<int32_t>(0, 0, 400, 100));
        EXPECT_EQ(c.line(0).x, int32_t(200 - c.line(0).width / 2));
        FlowRun j("ab", {{2, justified}}, {{2, chars(20)}}, CsRect<int32_t>(0, 0, 400, 100));
        EXPECT_EQ(j.line(0).x, 0);
        // Indents narrow the room a line is aligned in: a right-aligned line
        // ends at the right indent, a centred one is centred between the
        // indents (the first line from its first-line offset on), and
        // neither reaches past the rectangle.
        struct Indented
        {
            int32_t alignment, left, first, right;
            int32_t from, to; // the room of the first line
        } indented[] = {
            {1, 100, 0, 0, 100, 400},  {1, 100, 0, 50, 100, 350}, {4, 100, 0, 0, 100, 400},
            {4, 60, 40, 20, 100, 380}, {1, 60, 40, 0, 100, 400},
        };
        for (const Indented& row : indented)
        {
            MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
            f.m_alignment = row.alignment;
            f.m_leftIndent = row.left;
            f.m_firstLineOffset = row.first;
            f.m_rightIndent = row.right;
            FlowRun in("ab", {{2, f}}, {{2, chars(20)}}, CsRect<int32_t>(0, 0, 400, 100));
            const int32_t width = int32_t(in.line(0).width);
            const int32_t want = row.alignment == 1 ? row.to - width
                                                    : row.from + (row.to - row.from) / 2 - width / 2;
            EXPECT_EQ(in.line(0).x, want) << row.alignment << " " << row.left << " " << row.first << " " << row.right;
        }
    }
    {
        SCOPED_TRACE("sub- and superscript");
        int32_t shift = 0;
        std::unique_ptr<iPhoneFont> sub(Flow::CreateFont(chars(20, "Arial", 0x80), shift));
        EXPECT_EQ(sub->m_height, 13);
        EXPECT_EQ(shift, -3);
        std::unique_ptr<iPhoneFont> sup(Flow::CreateFont(chars(20, "Arial", 0x100), shift));
        EXPECT_EQ(sup->m_height, 13);
        EXPECT_EQ(shift, 7);
        std::unique_ptr<iPhoneFont> bold(Flow::CreateFont(chars(20, "Arial", 0x2 | 0x8), shift));
        EXPECT_EQ(bold->PlatformFaceName(), "Arial-BoldItalicMT");
        EXPECT_EQ(shift, 0);
    }
    {
        SCOPED_TRACE("runs shorter than the text are extended");
        FlowRun r("abcdef", {{2, para()}}, {{1, chars(20)}}, wide);
        ASSERT_EQ(r.flow().Lines().size(), 1u);
        EXPECT_EQ(r.line(0).boxes.back()->end, 6u);
    }
    {
        SCOPED_TRACE("a rectangle narrower than a character still places one per line");
        FlowRun r("abc", {{3, para()}}, {{3, chars(20)}}, CsRect<int32_t>(0, 0, 0, 1000));
        EXPECT_EQ(r.flow().Lines().size(), 3u);
        FlowRun tabs("\t\t\t", {{3, para()}}, {{3, chars(20)}}, CsRect<int32_t>(0, 0, 5, 1000));
        EXPECT_LE(tabs.flow().Lines().size(), 3u);
    }
}

// Lines break as LibreOffice breaks slide text when the flow measures on a
// reference device (600 pixels per inch of 576 units, as for slides): a
// 20-point line that fits its box by exact widths by a unit or two is
// wider there (the face at 167 pixels per em, not 166.67, every advance a
// whole pixel) and breaks before its last word; the line is as wide as
// those advances make it, and each character is drawn where they place it.
// A flow that does not wrap keeps a line wider than its box whole, a
// centred one overhanging both sides alike.
TEST(iPhoneTextFlow, ReferenceWidthsAndUnwrappedLines)
{
    const std::string text = "bei nur voruebergehendem Arbeitsrueckgang Kurzarbeit moeglich";
    const uint32_t n = static_cast<uint32_t>(text.size());
    const float exact = widthOf(text, 160);
    const int32_t room = int32_t(std::ceil(exact)) + 1;
    const double reference = 600.0 / 576.0;
    {
        SCOPED_TRACE("exact widths: one line");
        FlowRun r(text, {{n, para()}}, {{n, chars(160)}}, CsRect<int32_t>(0, 0, room, 10000));
        ASSERT_EQ(r.flow().Lines().size(), 1u);
    }
    {
        SCOPED_TRACE("reference widths: the last word moves down");
        FlowRun r(text, {{n, para()}}, {{n, chars(160)}}, CsRect<int32_t>(0, 0, room, 10000), 0, 400, 300, false,
                  reference);
        ASSERT_EQ(r.flow().Lines().size(), 2u);
        EXPECT_EQ(r.line(1).first, static_cast<uint32_t>(text.rfind(' ') + 1));
        // 167 pixels per em of 160 units: each advance of the face's 2,048
        // units to the em rounded to a pixel, 600 pixels to 576 units.
        const CsString first = str(text.substr(0, text.rfind(' ') + 1));
        iPhoneFont font;
        font.init(160, false, false, false, false, str("Arial"));
        std::vector<double> advances;
        font.getUIFont()->measure(first.m_pBuffer, first.m_ulCount, &advances);
        double pixels = 0;
        for (double a : advances)
            pixels += std::round(a * 167 / 160);
        EXPECT_NEAR(r.line(0).width, pixels * 576 / 600, 1.0);
    }
    {
        SCOPED_TRACE("on the reference device lines in percent are whole hundredths of a millimetre apart");
        // 16 points (128 units) at 80 %: the size is 564 hundredths, the
        // cell 676 (676.8 truncated), the line 540 (540.8): 122.46 units,
        // where 1.2 times the size gives 122.88; the third line starts at
        // 245 units, not 246.
        MfGdiParagraphRun::PARAGRAPH_FORMAT tighter = para();
        tighter.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
        tighter.m_lineSpacingValue = 80;
        FlowRun r("a\x0b" "b\x0b" "c", {{5, tighter}}, {{5, chars(128)}}, CsRect<int32_t>(0, 0, 10000, 10000), 0, 400,
                  300, false, reference);
        ASSERT_EQ(r.flow().Lines().size(), 3u);
        EXPECT_EQ(r.line(2).y, 245);
        FlowRun exact("a\x0b" "b\x0b" "c", {{5, tighter}}, {{5, chars(128)}}, CsRect<int32_t>(0, 0, 10000, 10000));
        EXPECT_EQ(exact.line(2).y, 246);
    }
    {
        SCOPED_TRACE("on the reference device an exact line's baseline is a fifth of the size above its bottom");
        // 28 points (224 units) on lines of 33 points (264 units): the
        // baseline 264 - 44.8 below the line's top, whatever the face's
        // descent (Arial's is about 47 units here).
        MfGdiParagraphRun::PARAGRAPH_FORMAT fixed = para();
        fixed.m_lineSpacingRule = MfGdiParagraphRun::SPACING_EXACT;
        fixed.m_lineSpacingValue = 264;
        FlowRun r("a\x0b" "b", {{3, fixed}}, {{3, chars(224)}}, CsRect<int32_t>(0, 0, 10000, 10000), 0, 400, 300,
                  false, reference);
        ASSERT_EQ(r.flow().Lines().size(), 2u);
        EXPECT_EQ(r.line(0).ascent, 219);
        EXPECT_EQ(r.line(1).y, 264);
    }
    {
        SCOPED_TRACE("a wide enough box keeps the line whole on the reference device too");
        FlowRun r(text, {{n, para()}}, {{n, chars(160)}}, CsRect<int32_t>(0, 0, room + 40, 10000), 0, 400, 300, false,
                  reference);
        EXPECT_EQ(r.flow().Lines().size(), 1u);
    }
    {
        SCOPED_TRACE("no wrapping: one line in a box a third as wide, centred on it");
        MfGdiParagraphRun::PARAGRAPH_FORMAT centred = para();
        centred.m_alignment = MfGdiParagraphRun::ALIGN_CENTRE;
        const int32_t narrow = room / 3;
        FlowRun r(text + "\x0b" "x", {{n + 2, centred}}, {{n + 2, chars(160)}}, CsRect<int32_t>(0, 0, narrow, 10000),
                  0, 400, 300, false, 0, false);
        ASSERT_EQ(r.flow().Lines().size(), 2u) << "the line break still breaks";
        EXPECT_NEAR(r.line(0).x, (narrow - exact) / 2, 1.5);
        FlowRun wrapped(text, {{n, centred}}, {{n, chars(160)}}, CsRect<int32_t>(0, 0, narrow, 10000));
        EXPECT_GT(wrapped.flow().Lines().size(), 2u);
    }
}

// A flow asked to shrink on overflow lays a text taller than its rectangle
// out again at a smaller whole percentage until it fits: sizes, spacing
// and indents shrink, the rectangle does not. Ten paragraphs of one line
// of 100-unit text, each 30 units below the last (1,500 units high): 1,455
// units take two tries (98 % is still 1,465 high, 97 % fits); 800 units
// take more; a text that fits and a flow not asked stay at 100 %; a
// rectangle of no height ends at the smallest percentage tried. Text stored
// at 80 % of the size it fits from (a file's own font scale) counts its
// percentages from that size, its spacing and indents too: it grows back
// to 100 % where there is room; in 1,455 units the tries climb from 80 %
// and end at 91 %, the largest that fitted (its 30 units of spacing count
// as 80 % of 37.5).
// Lines in percent of a flow asking for its face's height (table text) are
// that share of the face's ascent and descent apart, the baseline the
// face's ascent below the top (plus what a wider share adds); Carlito's
// height is its size, where other text takes 1.2 times it.
TEST(iPhoneTextFlow, FaceHeightLinesTakeTheFaceOwnHeight)
{
    const CsRect<int32_t> wide(0, 0, 10000, 10000);
    const int32_t h = heightAt(128, "Carlito"), ascent = ascentAt(128, "Carlito");
    ASSERT_GT(h, 0);
    ASSERT_NEAR(h, 128, 3);
    const struct
    {
        int32_t percent;
        bool faceHeight;
        int32_t secondY;
        int32_t firstAscent;
    } rows[] = {
        {100, true, h, ascent},
        {150, true, int32_t(std::lround(1.5 * h)), ascent + int32_t(std::lround(0.5 * h))},
        {100, false, 154, 128},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.percent) + (row.faceHeight ? " face" : " size"));
        MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
        f.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
        f.m_lineSpacingValue = row.percent;
        FlowRun r("ab\x0b" "cd\x0b" "ef", {{9, f}}, {{9, chars(128, "Carlito")}}, wide, 0, 400, 300, false, 0, true,
                  1, row.faceHeight);
        ASSERT_EQ(r.flow().Lines().size(), 3u);
        EXPECT_NEAR(r.line(1).y, row.secondY, 1);
        EXPECT_NEAR(r.line(2).y, 2 * row.secondY, 1);
        EXPECT_NEAR(r.line(0).ascent, row.firstAscent, 1);
    }
}

TEST(iPhoneTextFlow, ShrinksOnOverflowUntilTheTextFits)
{
    MfGdiParagraphRun::PARAGRAPH_FORMAT spaced = para(-100);
    spaced.m_leftIndent = 200;
    spaced.m_spaceBefore = 30;
    spaced.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
    spaced.m_lineSpacingValue = 100;
    const std::string text = tenLines();
    const uint32_t n = static_cast<uint32_t>(text.size());
    const struct
    {
        int32_t height;
        bool shrink;
        uint32_t scale; // 0: below 90 %
        double stored;  // the share of its size the text is stored at
    } rows[] = {{1500, true, 100, 1}, {1455, true, 97, 1}, {800, true, 0, 1},  {5000, true, 100, 1},
                {800, false, 100, 1}, {0, true, 0, 1},     {5000, true, 100, 0.8}, {1455, true, 91, 0.8}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.height) + (row.shrink ? " shrink" : "") + " " + std::to_string(row.stored));
        const uint32_t size = static_cast<uint32_t>(std::lround(100 * row.stored));
        FlowRun r(text, {{n, spaced}}, {{n, chars(size)}}, CsRect<int32_t>(0, 0, 10000, row.height), 0, 400, 300,
                  row.shrink, 0, true, row.stored);
        const uint32_t scale = r.flow().Scale();
        if (row.scale)
            EXPECT_EQ(row.scale, scale);
        else
            EXPECT_LT(scale, 90u);
        EXPECT_GE(scale, 1u);
        ASSERT_EQ(10u, r.flow().Lines().size());
        const auto& last = *r.flow().Lines().back();
        const int64_t bottom = int64_t(last.y) + last.height;
        if (row.shrink && row.height > 0)
        {
            EXPECT_LE(bottom, row.height);
        }
        EXPECT_EQ(int64_t(r.count), bottom);
        // Sizes, spacing and indents at the scale drawn, of the text fitted
        // from (the stored values over their share of it).
        const double base = row.shrink ? row.stored : 1;
        auto at = [scale, base](int64_t v) {
            return static_cast<int32_t>(std::llround(double(v) * scale / (100 * base)));
        };
        EXPECT_EQ(at(size), last.size);
        EXPECT_EQ(at(200) - at(100), r.line(1).x);
        EXPECT_EQ(r.line(1).y - r.line(0).y, std::lround(last.size * 1.2 + at(30)));
    }
}

// On the reference device a shrunk text is sized as LibreOffice scales it:
// the full size in whole hundredths of a millimetre, scaled and truncated.
// Ten paragraphs of 28 points (224 units, 988 hundredths) in 2,400 units
// end at 89 %: 879 hundredths, where 89 % of 224 units (199) would give
// 878. Lines are 1,054 hundredths apart (239.02 units: the tenth line at
// 2,151, not 2,149), and the face is measured at 208 pixels per em (879
// hundredths at 600 pixels per inch), not 207.
TEST(iPhoneTextFlow, ShrunkTextIsSizedInHundredthsOfAMillimetre)
{
    MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
    f.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
    f.m_lineSpacingValue = 100;
    const std::string text = tenLines();
    const uint32_t n = static_cast<uint32_t>(text.size());
    FlowRun r(text, {{n, f}}, {{n, chars(224)}}, CsRect<int32_t>(0, 0, 10000, 2400), 0, 400, 300, true,
              600.0 / 576.0);
    ASSERT_EQ(89u, r.flow().Scale());
    ASSERT_EQ(10u, r.flow().Lines().size());
    EXPECT_EQ(199, r.line(0).size) << "drawn at the nearest whole unit";
    EXPECT_EQ(2151, r.line(9).y);
    iPhoneFont font;
    font.init(224, false, false, false, false, str("Arial"));
    const CsString word = str("line");
    std::vector<double> advances;
    font.getUIFont()->measure(word.m_pBuffer, word.m_ulCount, &advances);
    double pixels = 0;
    for (double a : advances)
        pixels += std::round(a * 208 / 224);
    EXPECT_NEAR(r.line(0).width, pixels * 576 / 600, 1.0);
}

// The fit compares the text's unrounded height with its box: ten 28-point
// lines at 79 % end 0.58 of a unit below a box of 2,122 units (their
// rounded tops and heights ended on it, and 79 % was taken); 78 % fits. A
// box of 2,400 takes 89 % either way.
TEST(iPhoneTextFlow, ShrunkTextFitsByItsUnroundedHeight)
{
    MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
    f.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
    f.m_lineSpacingValue = 100;
    const std::string text = tenLines();
    const uint32_t n = static_cast<uint32_t>(text.size());
    const struct
    {
        int32_t box;
        uint32_t scale;
    } rows[] = {{2122, 78}, {2400, 89}};
    for (const auto& row : rows)
    {
        FlowRun r(text, {{n, f}}, {{n, chars(224)}}, CsRect<int32_t>(0, 0, 10000, row.box), 0, 400, 300, true,
                  600.0 / 576.0);
        EXPECT_EQ(row.scale, r.flow().Scale()) << row.box;
        ASSERT_EQ(10u, r.flow().Lines().size());
        EXPECT_LE(int64_t(r.line(9).y) + r.line(9).height, row.box) << row.box;
    }
}

// A tab near the end of a full line that ends there (a paragraph break or
// the text's end after it) stays on that line, as LibreOffice keeps it:
// it starts no empty line of its own.
TEST(iPhoneTextFlow, ATabEndingAFullLineStaysOnIt)
{
    const int32_t room = int32_t(std::ceil(widthOf("aaaa bbbb", 100))) + 100;
    const struct
    {
        const char* text;
        size_t lines;
    } rows[] = {{"aaaa bbbb\t\rcc", 2}, {"aaaa bbbb\t", 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const std::string text = row.text;
        const uint32_t n = static_cast<uint32_t>(text.size());
        FlowRun r(text, {{n, para()}}, {{n, chars(100)}}, CsRect<int32_t>(0, 0, room, 10000));
        ASSERT_EQ(row.lines, r.flow().Lines().size());
        if (row.lines == 2)
        {
            EXPECT_EQ(text.rfind('c') - 1, r.line(1).first);
        }
    }
}

// The fit on overflow measures the text down to its last line that is not
// an empty paragraph: empty paragraphs a text ends with do not shrink it
// (as LibreOffice fits such text); empty lines after line breaks do.
TEST(iPhoneTextFlow, EmptyParagraphsAtTheEndDoNotShrinkTheText)
{
    MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
    f.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
    f.m_lineSpacingValue = 100;
    const struct
    {
        const char* text;
        bool shrinks;
    } rows[] = {
        {"a\ra\ra", false},
        {"a\ra\ra\r\r\r", false},
        {"a\r\r\ra\ra", true},
        {"a\ra\ra\v\v", true},
        {"a\ra\ra\v\r\r", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const uint32_t n = static_cast<uint32_t>(std::string(row.text).size());
        // Three lines of 120 units in 400: the text fits unless the empty
        // lines count.
        FlowRun r(row.text, {{n, f}}, {{n, chars(100)}}, CsRect<int32_t>(0, 0, 1000, 400), 0, 400, 300, true);
        if (row.shrinks)
            EXPECT_LT(r.flow().Scale(), 100u);
        else
            EXPECT_EQ(100u, r.flow().Scale());
    }
}

// A bullet sits on its line's baseline, or with bit 1 of the bullet flags
// (a character bullet) centred on the line's text cell (1.2 times its
// largest size): an "o" of 50 units before text of 100, the bottom of its
// ink at the baseline it is drawn on.
TEST(iPhoneTextFlow, CharacterBulletsAreCentredOnTheirLine)
{
    iPhoneFont small;
    small.init(50, false, false, false, false, str("Arial"));
    for (const bool centred : {false, true})
    {
        SCOPED_TRACE(centred ? "centred" : "on the baseline");
        MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
        f.m_bulletFlags = centred ? 3 : 1;
        f.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
        f.m_lineSpacingValue = 100;
        FlowRun r("o Text", {{6, f}}, {{2, chars(50)}, {4, chars(100)}}, CsRect<int32_t>(0, 0, 400, 300));
        ASSERT_EQ(1u, r.flow().Lines().size());
        const Flow::Line& line = r.line(0);
        const int expected = centred ? int(std::lround(120 / 2.0 - small.GetHeight() / 2.0 + small.GetAscent()))
                                     : line.y + line.ascent;
        int bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < int(widthOf("o", 50)); ++x)
                if ((r.canvas.at(x, y) >> 24) > 128)
                    bottom = y;
        EXPECT_NEAR(expected, bottom + 1, 2);
    }
}

// A run carrying a picture (a picture bullet) is laid out as its
// characters but drawn as the picture: as high as the run's size, as wide
// as the picture's proportions make it, standing on the baseline or, as a
// bullet centred on its line, centred as a character bullet is; none of its
// characters is drawn.
TEST(iPhoneTextFlow, PictureRunsAreDrawnAsTheirPicture)
{
    // An 8 x 4 picture of red.
    static const unsigned char kRed[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x3C, 0xAF, 0xE9, 0xA7, 0x00, 0x00, 0x00,
        0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xFC, 0xCF, 0x80, 0x1D, 0x30, 0x31, 0x50, 0x4D, 0x02, 0x00,
        0x64, 0x91, 0x01, 0x07, 0x1F, 0xFE, 0xA3, 0x9B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
        0x60, 0x82};
    Canvas maker(4, 4);
    std::shared_ptr<const MfGdiRasterBitmap> red(
        maker.driver->CreatePNGBitmap(kRed, sizeof kRed, MfGdiRasterBitmap::Orientation()));
    ASSERT_TRUE(red && red->GetWidth() == 8 && red->GetHeight() == 4);
    for (const bool centred : {false, true})
    {
        SCOPED_TRACE(centred ? "centred" : "on the baseline");
        MfGdiParagraphRun::PARAGRAPH_FORMAT f = para();
        f.m_bulletFlags = centred ? 3 : 1;
        f.m_lineSpacingRule = MfGdiParagraphRun::SPACING_PERCENT_OF_SIZE;
        f.m_lineSpacingValue = 150;
        MfGdiCharacterRun::CHARACTER_FORMAT bullet = chars(20);
        bullet.m_picture = red;
        FlowRun r("oooooo Text", {{11, f}}, {{7, bullet}, {4, chars(100)}}, CsRect<int32_t>(0, 0, 400, 300));
        ASSERT_EQ(1u, r.flow().Lines().size());
        const Flow::Line& line = r.line(0);
        EXPECT_EQ(100, line.size); // the picture's size does not count above the text's
        const double cell = line.size * 1.2;
        const int bottomExpected = centred ? int(std::lround(line.y + (line.height - cell) + cell / 2 + 10))
                                           : line.y + line.ascent;
        const int placeholder = int(widthOf("oooooo ", 20));
        ASSERT_GT(placeholder, 45);
        int left = 1000, right = -1, top = 1000, bottom = -1, dark = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < placeholder; ++x)
            {
                const uint32_t p = r.canvas.at(x, y);
                const int cr = int(p >> 16) & 0xFF, cg = int(p >> 8) & 0xFF;
                if ((p >> 24) > 128 && cr > 200 && cg < 60)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                else if ((p >> 24) > 128 && cr < 100 && x < placeholder - 4)
                    ++dark; // a drawn "o" (the text after the run starts at its end)
            }
        EXPECT_EQ(0, dark);
        EXPECT_NEAR(0, left, 1);
        EXPECT_NEAR(40, right + 1, 1); // 20 high, twice as wide
        EXPECT_NEAR(bottomExpected - 20, top, 1);
        EXPECT_NEAR(bottomExpected, bottom + 1, 1);
    }
}

TEST(iPhoneTextFlow, UnderlineNeedsTenUnits)
{
    // "i" at size 12 is narrower than 10, "mmmm" wider.
    for (const std::string& text : {std::string("i"), std::string("mmmm")})
    {
        FlowRun r(text, {{uint32_t(text.size()), para()}}, {{uint32_t(text.size()), chars(12, "Arial", 0x40)}},
                  CsRect<int32_t>(0, 0, 100, 100), 0, 100, 100);
        const Flow::Line& l = r.line(0);
        iPhoneFont f;
        f.init(12, false, false, false, false, str("Arial"));
        const int a = f.GetAscent();
        const int b = int(f.MeasureText(str(text).m_pBuffer, 1)[1]);
        const int y = a + (b - a) / 2;
        // A one-unit line whose top edge is y (half way down the descent)
        // covers the pixel row from y alone (below the letters' ink).
        auto inkAt = [&](int yy) {
            int n = 0;
            for (int x = 0; x < int(l.width); ++x)
                n += (r.canvas.at(x, yy) >> 24) > 128;
            return n;
        };
        if (text == "i")
            EXPECT_LE(inkAt(y), 2); // the letter's own stem at most
        else
        {
            EXPECT_GE(inkAt(y), int(l.width) - 2);
            EXPECT_EQ(inkAt(y + 1), 0);
        }
    }
}

TEST(iPhoneTextFlow, UnderlinesInTheirOwnColourAndWeight)
{
    // Black "mmmm" at size 12: a plain underline is one unit in the text's
    // colour, one with its own colour is drawn in it, a heavy one is two
    // units from the same top edge.
    const struct
    {
        bool coloured, heavy;
        uint32_t colour; // the underline row's pixel
        int rows;
    } rows[] = {
        {false, false, 0xFF000000u, 1},
        {true, false, 0xFF0000FFu, 1},
        {true, true, 0xFF0000FFu, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.coloured) + std::to_string(row.heavy));
        MfGdiCharacterRun::CHARACTER_FORMAT f = chars(12, "Arial", MfGdiCharacterRun::STYLE_UNDERLINE);
        f.m_textColour = CsColour(0u);
        f.m_underlineColourSet = row.coloured;
        f.m_underlineColour = CsColour(0x0000FFu);
        f.m_heavyUnderline = row.heavy;
        FlowRun r("mmmm", {{4, para()}}, {{4, f}}, CsRect<int32_t>(0, 0, 100, 100), 0, 100, 100);
        const Flow::Line& l = r.line(0);
        iPhoneFont font;
        font.init(12, false, false, false, false, str("Arial"));
        const int a = font.GetAscent();
        const int b = int(font.MeasureText(str("m").m_pBuffer, 1)[1]);
        const int y = a + (b - a) / 2;
        const int mid = int(l.width) / 2;
        EXPECT_EQ(row.colour, r.canvas.at(mid, y));
        EXPECT_EQ(row.rows == 2 ? row.colour : 0u, r.canvas.at(mid, y + 1));
        EXPECT_EQ(0u, r.canvas.at(mid, y + row.rows));
    }
}

TEST(iPhoneTextFlow, HitTestsOnABulletedFlow)
{
    // Two bulleted paragraphs: bullet characters U+2022 and a space lead each.
    MfGdiParagraphRun::PARAGRAPH_FORMAT bullets = para(0);
    bullets.m_bulletFlags = 1;
    CsString text;
    const std::string a = "one two\r", b = "three";
    text.append(static_cast<unsigned short>(0x2022));
    text.append(static_cast<unsigned short>(' '));
    text.append(str(a));
    text.append(static_cast<unsigned short>(0x2022));
    text.append(static_cast<unsigned short>(' '));
    text.append(str(b));
    Canvas canvas(400, 200);
    ChVector<CsRect<int32_t> > rects;
    rects.push_back(CsRect<int32_t>(10, 20, 390, 180));
    ChVector<MfGdiParagraphRun::enVerticalAlignment> al;
    al.push_back(MfGdiParagraphRun::VA_TOP);
    // Bullet runs of 2 characters, then the text runs.
    MfGdiCharacterRun::CHARACTER_FORMAT bf = chars(20), tf = chars(20), other = chars(20, "Times New Roman");
    ChVector<MfGdiCharacterRun*> cr;
    cr.push_back(canvas.driver->CreateCharacterRun(2, bf));
    cr.push_back(canvas.driver->CreateCharacterRun(4, tf));
    cr.push_back(canvas.driver->CreateCharacterRun(4, other));
    cr.push_back(canvas.driver->CreateCharacterRun(2, bf));
    cr.push_back(canvas.driver->CreateCharacterRun(5, tf));
    ChVector<MfGdiParagraphRun*> pr;
    pr.push_back(canvas.driver->CreateParagraphRun(10, bullets));
    pr.push_back(canvas.driver->CreateParagraphRun(7, bullets));
    canvas.driver->StartFlow(canvas.dc, rects, al, cr, pr);
    canvas.driver->Flow(text);
    iPhoneTextRange all(0, 13);
    canvas.driver->setSelectionRange(all);
    uint32_t count = 0;
    canvas.driver->EndFlow(count, false);
    for (uint32_t i = 0; i < cr.m_count; ++i)
        delete cr.m_vector[i];
    for (uint32_t i = 0; i < pr.m_count; ++i)
        delete pr.m_vector[i];
    Flow& f = *canvas.driver->GetTextFlow();
    ASSERT_EQ(f.Lines().size(), 2u);

    // Model <-> flow positions.
    struct Pos
    {
        uint32_t model, flow;
    } pos[] = {{0, 2}, {3, 5}, {8, 12}, {9, 13}, {12, 16}};
    for (const Pos& p : pos)
        EXPECT_EQ(f.IncludeBulletsPos(p.model), p.flow) << p.model;
    EXPECT_EQ(f.ExcludeBulletsPos(12), 8u);
    EXPECT_EQ(f.ExcludeBulletsPos(1), 0u); // inside the first bullet

    // Rectangles and points agree, in the rectangles' space.
    const pg::Rect r0 = f.GetRectAtPos(0);
    const pg::Rect r4 = f.GetRectAtPos(4);
    const pg::Rect r8 = f.GetRectAtPos(8);
    EXPECT_GT(r0.x, 10 + f.Lines()[0]->boxes[0]->width - 1); // just after the bullet
    EXPECT_GT(r4.x, r0.x);
    EXPECT_GT(r8.y, r0.y);
    EXPECT_EQ(f.GetPosAtPoint({r4.x + 1, r4.y + 2}), 4);
    EXPECT_EQ(f.GetPosAtPoint({0, r0.y + 2}), 0);      // left of all text: first text position
    EXPECT_EQ(f.GetPosAtPoint({r8.x + 1, 190}), 8);    // below all lines: the last line
    EXPECT_TRUE(f.TextContainsPoint({r4.x, r4.y + 2}, 0));
    EXPECT_FALSE(f.TextContainsPoint({395, 175}, 2));

    // Formats at a run boundary: the earlier run.
    std::unique_ptr<MfGdiCharacterRun::CHARACTER_FORMAT> at6(f.GetCharacterFormatAtPos(6));
    ASSERT_TRUE(at6);
    EXPECT_TRUE(at6->m_faceName == "Arial");
    std::unique_ptr<MfGdiCharacterRun::CHARACTER_FORMAT> at7(f.GetCharacterFormatAtPos(7));
    EXPECT_TRUE(at7->m_faceName == "Times New Roman");
    EXPECT_EQ(f.GetCharacterFormatAtPos(1000), nullptr);

    // The bullets are not highlighted, the text is: the highlight colour
    // (194, 212, 255) shows left of the first letter but not on the bullet.
    const pg::Rect bulletBox{10, 20, double(f.Lines()[0]->boxes[0]->width), 10};
    bool bulletHighlighted = false;
    for (int x = int(bulletBox.x) + 1; x < int(bulletBox.x + bulletBox.w) - 1; ++x)
        bulletHighlighted |= canvas.at(x, int(r0.y) + 2) == 0xFFC2D4FFu;
    EXPECT_FALSE(bulletHighlighted);
    EXPECT_EQ(canvas.at(int(r0.x) + 1, int(r0.y) + 1), 0xFFC2D4FFu);
}

TEST(iPhoneTextFlow, EmptyFlowAnswersNothing)
{
    FlowRun r("", {{0, para()}}, {{0, chars(20)}}, CsRect<int32_t>(0, 0, 100, 100));
    Flow& f = r.flow();
    const pg::Rect z = f.GetRectAtPos(3);
    EXPECT_EQ(z.w, 0);
    EXPECT_EQ(f.GetPosAtPoint({5, 5}), -1);
    EXPECT_FALSE(f.TextContainsPoint({5, 5}, 10));
    EXPECT_EQ(f.GetCharacterFormatAtPos(0), nullptr);
    EXPECT_EQ(r.count, 0u);
}

TEST(iPhoneTextFlow, LineBreaksAgreeWithFreeType)
{
    pgtest::TempDir dir;
    struct Case
    {
        const char* face;
        const char* file;
        uint32_t size;
        int32_t width;
        std::string text;
    } cases[] = {
        {"Arial", "liberation2/LiberationSans-Regular.ttf", 12, 180,
         "The quick brown fox jumps over the lazy dog while the cat watches from the window sill."},
        {"Times New Roman", "liberation2/LiberationSerif-Regular.ttf", 14, 150,
         "Typography is the art and technique of arranging type to make written language legible."},
        {"Courier New", "liberation2/LiberationMono-Regular.ttf", 11, 120,
         "Monospaced faces give every character the same advance, so breaks are easy to predict."},
        {"Verdana", "dejavu/DejaVuSans.ttf", 10, 140,
         "A supercalifragilisticexpialidocious word is longer than the line and breaks inside itself."},
        {"Arial", "liberation2/LiberationSans-Regular.ttf", 12, 90, "Short words in a narrow column wrap often."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string textFile = dir.path + "/text.txt";
        std::ofstream(textFile) << c.text;
        const PythonOutput ref = runPythonScript("formats/metafile/driver/tests/flow_reference.py",
                                                 "breaks " + std::to_string(c.width) + " " + std::to_string(c.size) +
                                                     " /usr/share/fonts/truetype/" + c.file + " " + textFile);
        ASSERT_EQ(ref.status, 0) << ref.out;
        FlowRun r(c.text, {{uint32_t(c.text.size()), para()}}, {{uint32_t(c.text.size()), chars(c.size, c.face)}},
                  CsRect<int32_t>(0, 0, c.width, 10000));
        std::istringstream lines(ref.out);
        uint32_t first;
        double width;
        size_t i = 0;
        while (lines >> first >> width)
        {
            ASSERT_LT(i, r.flow().Lines().size());
            EXPECT_EQ(r.line(i).first, first) << "line " << i;
            EXPECT_NEAR(double(r.line(i).width), width, 1.0) << "line " << i;
            // Walking the text: the rectangle of the first position starts the line.
            EXPECT_NEAR(r.flow().GetRectAtPos(first).x, 0, 0.5) << "line " << i;
            ++i;
        }
        EXPECT_EQ(i, r.flow().Lines().size());
    }
}

TEST(iPhoneTextFlow, DrawnTextMatchesPil)
{
    pgtest::TempDir dir;
    const std::string text = "Drawn text: the quick brown fox jumps over the lazy dog again and again.";
    FlowRun r(text, {{uint32_t(text.size()), para()}}, {{uint32_t(text.size()), chars(16)}},
              CsRect<int32_t>(10, 10, 290, 190), 0, 300, 200);
    const std::string ours = dir.path + "/ours.png";
    ASSERT_TRUE(drivertest::renderToPng(*r.canvas.driver, ours));
    // The same lines, at the same baselines, for PIL.
    iPhoneFont f;
    f.init(16, false, false, false, false, str("Arial"));
    const double ascender = f.getUIFont()->ascender();
    std::ofstream lineList(dir.path + "/lines.txt");
    for (const auto& l : r.flow().Lines())
    {
        std::string s = text.substr(l->first, l->last + 1 - l->first);
        char head[64];
        std::snprintf(head, sizeof head, "%.3f %.3f ", 10.0 + l->x, 10.0 + l->y + l->ascent - f.GetAscent() + ascender);
        lineList << head << s << "\n";
    }
    lineList.close();
    const std::string theirs = dir.path + "/pil.png";
    const PythonOutput ref =
        runPythonScript("formats/metafile/driver/tests/flow_reference.py",
                        "draw " + theirs + " 300 200 /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf 16 " +
                            dir.path + "/lines.txt");
    ASSERT_EQ(ref.status, 0) << ref.out;
    const PythonOutput cmp = zvtest::imageDiffOutput(theirs + " " + ours + " --mad 8 --within 40 --share 0.95");
    EXPECT_EQ(cmp.status, 0) << cmp.out;
    std::printf("drawn text: %s", cmp.out.c_str());
}

}  // namespace i_phone_text_flow_test
