// The layout's formats and the providers over documents built through the
// model's own calls.
#include "engines/richtext/DocPaginate.h"
#include "engines/richtext/DocRender.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/SC_RichTextMainTextProvider.h"
#include "engines/richtext/ZV_Bullet.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_TableProps.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdStyleSheet.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/richtext/FontStyle.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace providers_test {

using namespace ORX::RTEngine;
using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

typedef ZV_iRichTextHeadersFootersProviderSelector Selector;

// ASCII with '|' for the paragraph mark, to 16-bit units.
std::vector<unsigned short> units(const std::string& text)
{
    std::vector<unsigned short> out;
    for (char c : text)
        out.push_back(c == '|' ? 0x2029 : static_cast<unsigned char>(c));
    return out;
}

std::string ascii(const unsigned short* p, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += p[i] == 0x2029 ? '|' : p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
    return out;
}

std::string ascii(const CsString& s)
{
    return ascii(s.m_pBuffer, static_cast<int>(s.m_ulCount));
}

// The presented text, read through CopyText.
std::string textOf(const ZV_iRichTextProvider& provider)
{
    std::vector<unsigned short> buffer(provider.GetDocumentLength() + 1);
    const int n = provider.CopyText(0, buffer.data(), static_cast<int>(buffer.size()));
    return ascii(buffer.data(), n);
}

void setParagraphProperties(Scribent_DOM& doc, uint32_t offset, const SC_ParagraphProperties& properties)
{
    SC_Story& story = doc.MainTextStory();
    Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(offset);
    const uint32_t index = story.ParagraphPropertyTable().Attach(properties);
    paragraph->SetOrigPropertiesIndex(index);
    paragraph->SetTrackedPropertiesIndex(index);
}

void setCharacterProperties(Scribent_DOM& doc, uint32_t offset, const SC_CharacterProperties& properties)
{
    SC_Story& story = doc.MainTextStory();
    Smart_ptr<SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(offset);
    const uint32_t index = story.CharacterPropertiesTable().Attach(properties);
    run->SetOrigPropertiesIndex(index);
    run->SetTrackedPropertiesIndex(index);
}

// A table row over [anchor, anchor + sum of cells) of the main text with the
// given cell boundaries and, per cell, the flags (merged, first of merged).
struct CellPlan
{
    uint32_t length;
    bool merged;
    bool first;
};

void addRow(Scribent_DOM& doc, uint32_t anchor, const std::vector<CellPlan>& cells,
            const std::vector<int16_t>& boundaries)
{
    SC_Story& story = doc.MainTextStory();
    SC_TableProperties properties;
    for (size_t c = 0; c < cells.size(); ++c)
    {
        properties.getTableCellPropsReference(static_cast<uint8_t>(c));
        Smart_ptr<SC_TableCellDescriptor> d = properties.getTableCellDescriptorPtr(static_cast<uint8_t>(c));
        d->SetIsVerticallyMergedCell(cells[c].merged);
        d->SetIsFirstInSetOfVerticallyMergedCells(cells[c].first);
    }
    for (size_t b = 0; b < boundaries.size(); ++b)
        properties.setCellPosition(static_cast<uint8_t>(b), boundaries[b]);
    const uint32_t tableIndex = story.TablePropertiesTable().Attach(properties);
    SC_TableProperties* shared = story.TablePropertiesTable().Retrieve(tableIndex);
    uint32_t at = anchor;
    for (size_t c = 0; c < cells.size(); ++c)
    {
        Smart_ptr<SC_TableCell> cell(new SC_TableCell(shared->getTableCellDescriptorPtr(static_cast<uint8_t>(c))));
        cell->SetTextOffsets2(at, cells[c].length);
        story.TableCellList().AddTableCell(cell);
        at += cells[c].length;
    }
    SC_Paragraph rowParagraph(anchor, at - anchor, 0, 0, tableIndex, tableIndex, false, false);
    story.TableRowList().AddTableRow(Smart_ptr<SC_TableRow>(new SC_TableRow(rowParagraph)));
}

void markInTable(Scribent_DOM& doc, uint32_t offset, uint32_t level)
{
    SC_ParagraphProperties p;
    p.SetParagraphInTable(true);
    p.SetNestingLevel(level);
    setParagraphProperties(doc, offset, p);
}

// The headers story: per section the six pieces in the story's order (even
// header, odd header, even footer, odd footer, first header, first footer),
// each ending with a paragraph mark when not empty.
void fillHeaders(Scribent_DOM& doc, const std::vector<std::vector<std::string>>& sections)
{
    SC_HeadersAndFootersStory& story = doc.HeadersAndFootersStory();
    story.Reset();
    ChVector<int32_t>& cps = story.PositionTable().cps;
    for (int i = 0; i < 6; ++i)
        cps.push_back(0);
    for (const std::vector<std::string>& pieces : sections)
        for (const std::string& piece : pieces)
        {
            const uint32_t start = story.GetDocText().GetNumChars();
            cps.push_back(static_cast<int32_t>(start));
            if (piece.empty())
                continue;
            const std::vector<unsigned short> text = units(piece);
            story.GetDocText().AppendText(text.data(), static_cast<uint32_t>(text.size()));
            const uint32_t n = static_cast<uint32_t>(text.size());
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

} // namespace

TEST(ZV_Formats, PictureCroppingAndTabStops)
{
    struct Case
    {
        int32_t crop[4];
        bool cropped;
        int32_t stored[4];
        int32_t width;
        int32_t height;
    };
    // Uncropped size 1000 × 800 in every case.
    const Case cases[] = {
        {{900, 50, 100, 700}, true, {100, 50, 900, 700}, 800, 650},
        {{300, 100, 300, 500}, true, {300, 100, 300, 500}, 0, 400},
        {{0, 0, 0, 0}, false, {0, 0, 0, 0}, 1000, 800},
    };
    for (const Case& c : cases)
    {
        ZV_PictureProperties p;
        p.setUncroppedWidthInTwips(1000);
        p.setUncroppedHeightInTwips(800);
        p.setCropping(c.crop[0], c.crop[1], c.crop[2], c.crop[3]);
        int32_t s[4];
        p.getCropping(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(c.cropped, p.isCropped()) << c.crop[0];
        EXPECT_EQ(std::vector<int32_t>(c.stored, c.stored + 4), std::vector<int32_t>(s, s + 4));
        EXPECT_EQ(c.width, p.getFinalWidthInTwips()) << c.crop[0];
        EXPECT_EQ(c.height, p.getFinalHeightInTwips()) << c.crop[0];
    }
    EXPECT_FALSE(ZV_PictureProperties().isCropped());

    ZV_ParagraphFormat format;
    EXPECT_EQ(-1, format.getNextTabStop(0));
    format.tabStops = {720, 1440};
    EXPECT_EQ(720, format.getNextTabStop(0));
    EXPECT_EQ(1440, format.getNextTabStop(720));
    EXPECT_EQ(-1, format.getNextTabStop(1440));
}

TEST(ZV_Formats, DefaultsAndFontSpecEquality)
{
    ZV_CharFormat format;
    EXPECT_EQ(0u, format.fontSpec.size);
    EXPECT_EQ(0u, format.fontSpec.style.Bits());
    EXPECT_FALSE(format.fontSpec.typeface.HasName());
    EXPECT_EQ(ZV_FontIndependentSpec::kLineNone, format.appearance.strikethrough);
    EXPECT_EQ(ZV_FontIndependentSpec::kLineNone, format.appearance.underline);
    EXPECT_EQ(ZV_Color(0, 0, 0, 255), format.appearance.textColor);

    CsString* first = new CsString();
    first->append("Arial");
    CsString second;
    second.append("Arial");
    ZV_FontSpec a, b, bold;
    a.Initialize(first, 240, 0, 0, 0);
    b.Initialize(&second, 240, 0, 0, 0);
    bold.Initialize(&second, 240, 0, 1, 0);
    // The font keeps its own copy of the name: it outlives the string it came from.
    delete first;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == bold);
    EXPECT_EQ(0x111u, a.style.Bits());
    EXPECT_EQ(1, bold.style.StrokeWeight());

    ZV_Bullet bullet;
    EXPECT_EQ(0x25CF, bullet.text.m_pBuffer[0]);
    EXPECT_EQ("Times New Roman", ascii(bullet.fontName));
    EXPECT_EQ(240u, bullet.fontSpec.size);
    EXPECT_EQ(240u, bullet.gap);
}

// A run longer than a chunk of the text store comes back cut at the chunk's
// end; the next call continues in the same format.
TEST(SC_RichTextProvider, CharRunStopsAtChunkEnd)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                            .Paragraph("x")
                                            .Paragraph({zvwp::Run{std::string(40000, 'a'), zvwp::kBold, 280}})
                                            .Build();
    SC_DomAdapter adapter(*doc);
    ASSERT_EQ(40003, adapter.GetDocumentLength());
    int pos = 2;
    std::vector<int> runs;
    while (pos < 40003)
    {
        ZV_CharFormat format;
        const int n = adapter.GetCharRun(pos, format);
        ASSERT_GT(n, 0);
        const unsigned short* text = nullptr;
        EXPECT_LE(n, adapter.GetDocTextPtr(pos, text)) << pos;
        EXPECT_EQ(280u, format.fontSpec.size);
        EXPECT_EQ(1, format.fontSpec.style.StrokeWeight());
        EXPECT_TRUE(format.fontSpec.typeface.HasName());
        runs.push_back(n);
        pos += n;
    }
    EXPECT_EQ(40003, pos);
    EXPECT_GE(runs.size(), 2u);
    // Past the end: nothing, and the record untouched.
    ZV_CharFormat untouched;
    EXPECT_EQ(0, adapter.GetCharRun(40003, untouched));
    EXPECT_EQ(0u, untouched.fontSpec.size);
}

// Shape anchors (U+0008) are runs of their own, hidden. One provider is asked
// again after each edit: the runs it reports follow the text.
TEST(SC_RichTextProvider, ShapeAnchorRunsFollowEdits)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("ab\x08\x08" "cd\x08" "e").Build();
    SC_DomAdapter adapter(*doc);
    // The runs from the start, anchors as '#', hidden runs marked '*'.
    const auto runs = [&adapter] {
        std::string out;
        std::vector<unsigned short> text(adapter.GetDocumentLength());
        adapter.CopyText(0, text.data(), adapter.GetDocumentLength());
        for (int pos = 0; pos < adapter.GetDocumentLength();)
        {
            ZV_CharFormat format;
            const int n = adapter.GetCharRun(pos, format);
            if (n <= 0)
                return out + "stuck";
            for (int i = pos; i < pos + n; ++i)
                out += text[i] == 0x08 ? '#' : ascii(&text[i], 1)[0];
            out += format.hidden ? "*/" : "/";
            pos += n;
        }
        return out;
    };
    using ORX::SC_Operations::SC_InsertText;
    using ORX::SC_Operations::SC_RemoveCharRange;
    CsString xyz;
    xyz.append(units("xyz").data(), 3);
    struct Step
    {
        const char* name;
        std::function<void()> edit;
        const char* runs;
    };
    CsString q;
    q.append(units("q").data(), 1);
    const Step steps[] = {
        {"as built", [] {}, "ab/##*/cd/#*/e|/"},
        {"typing before the anchors",
         [&] { SC_InsertText()(*doc, 0, SC_CursorRange(1, 1), SC_CharUpdateProps(), xyz); }, "a/xyz/b/##*/cd/#*/e|/"},
        // The text keeps its length: only its content tells the runs changed.
        {"typing over the last anchor",
         [&] { SC_InsertText()(*doc, 0, SC_CursorRange(9, 10), SC_CharUpdateProps(), q); }, "a/xyz/b/##*/cdqe|/"},
        {"deleting one of two anchors", [&] { SC_RemoveCharRange()(*doc, 0, SC_CursorRange(5, 6)); },
         "a/xyz/b/#*/cdqe|/"},
        {"deleting the text after the anchor", [&] { SC_RemoveCharRange()(*doc, 0, SC_CursorRange(6, 9)); },
         "a/xyz/b/#*/e|/"},
        {"deleting the anchor", [&] { SC_RemoveCharRange()(*doc, 0, SC_CursorRange(5, 6)); }, "a/xyz/be|/"},
    };
    for (const Step& step : steps)
    {
        step.edit();
        EXPECT_EQ(step.runs, runs()) << step.name;
    }
}

TEST(SC_RichTextProvider, CharacterMapping)
{
    struct Case
    {
        const char* name;
        void (*set)(SC_CharacterProperties&);
        uint32_t styleBits;
        int32_t strike;
        int32_t underline;
        ZV_Color color;
        int32_t highlighted;
        bool hidden;
    };
    const ZV_Color black(0, 0, 0, 255);
    // The final view: an insertion is plain text, a deletion and hidden text
    // are not shown; capitals are a style bit of the font, and so is text set
    // without pair kerning (u: all but a run that sets a size to kern from).
    const uint32_t u = 0x2000;
    const Case cases[] = {
        {"plain", [](SC_CharacterProperties&) {}, u, 1, 1, black, 0, false},
        {"bold italic",
         [](SC_CharacterProperties& p) {
             p.SetBold(kPropsOn);
             p.SetItalic(kPropsOn);
         },
         0x22 | u, 1, 1, black, 0, false},
        {"superscript", [](SC_CharacterProperties& p) { p.SetSuperSubscript(1); }, 0x200 | u, 1, 1, black, 0, false},
        {"subscript", [](SC_CharacterProperties& p) { p.SetSuperSubscript(2); }, 0x400 | u, 1, 1, black, 0, false},
        {"struck and underlined",
         [](SC_CharacterProperties& p) {
             p.SetStrikethrough(kPropsOn);
             p.SetUnderlined(1);
         },
         u, 0, 0, black, 0, false},
        {"coloured", [](SC_CharacterProperties& p) { p.SetFontColor(SC_Color(0, 128, 255, 255)); }, u, 1, 1,
         ZV_Color(0, 128, 255, 255), 0, false},
        {"coloured by its Word 97 index only",
         [](SC_CharacterProperties& p) { p.getVeltrixObject()->setColor97(static_cast<Word97ColorEnums>(6)); }, u, 1,
         1, ZV_Color(255, 0, 0, 255), 0, false},
        {"Word 97 index auto", [](SC_CharacterProperties& p) { p.getVeltrixObject()->setColor97(eWord97Auto); }, u, 1,
         1, black, 0, false},
        {"highlighted",
         [](SC_CharacterProperties& p) {
             p.SetHighlighted(true);
             p.SetHighlight(7);
         },
         u, 1, 1, black, 1, false},
        {"all capitals", [](SC_CharacterProperties& p) { p.getVeltrixObject()->setCaps(WrdCharacterProperties::eOn); },
         0x1000 | u, 1, 1, black, 0, false},
        {"inserted", [](SC_CharacterProperties& p) { p.setRevisionMark(kPropsOn); }, u, 1, 1, black, 0, false},
        {"inserted against the style",
         [](SC_CharacterProperties& p) { p.setRevisionMark(kPropsOppositeOfBase); }, u, 1, 1, black, 0, false},
        {"deleted", [](SC_CharacterProperties& p) { p.setRevisionMarkDelete(kPropsOn); }, u, 1, 1, black, 0, true},
        {"deleted against the style",
         [](SC_CharacterProperties& p) { p.setRevisionMarkDelete(kPropsOppositeOfBase); }, u, 1, 1, black, 0, true},
        {"deleted and inserted",
         [](SC_CharacterProperties& p) {
             p.setRevisionMark(kPropsOn);
             p.setRevisionMarkDelete(kPropsOn);
         },
         u, 1, 1, black, 0, true},
        {"hidden", [](SC_CharacterProperties& p) { p.SetHidden(kPropsOn); }, u, 1, 1, black, 0, true},
        {"kerned", [](SC_CharacterProperties& p) { p.getVeltrixObject()->setKerning(2); }, 0, 1, 1, black, 0, false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("text").Build();
        SC_CharacterProperties properties;
        c.set(properties);
        setCharacterProperties(*doc, 0, properties);
        SC_DomAdapter adapter(*doc);
        ZV_CharFormat format;
        EXPECT_EQ(5, adapter.GetCharRun(0, format)) << c.name;
        EXPECT_EQ(c.styleBits, format.fontSpec.style.Bits()) << c.name;
        EXPECT_EQ(c.strike, format.appearance.strikethrough) << c.name;
        EXPECT_EQ(c.underline, format.appearance.underline) << c.name;
        EXPECT_EQ(c.color, format.appearance.textColor) << c.name;
        EXPECT_EQ(c.highlighted, format.appearance.highlighted) << c.name;
        EXPECT_EQ(c.hidden, format.hidden) << c.name;
    }
}

// Superscripts and subscripts at 58 % of the size, raised or lowered from
// the baseline; text raised or lowered by half points keeps its size. On a
// page, a superscript or subscript leaves its line as tall as its text (the
// line once came out shorter, the next one drawn across it), and raised
// text makes its line taller.
TEST(SC_RichTextProvider, RaisedAndLoweredText)
{
    struct Case
    {
        const char* name;
        uint32_t superSubscript;
        int16_t halfPoints;
        uint32_t size;
        int32_t raise;
        int taller;
    };
    const Case cases[] = {
        {"plain", 0, 0, 240, 0, 0},
        {"superscript", 1, 0, 139, 88, 0},
        {"subscript", 2, 0, 139, -21, 0},
        {"raised 4 pt", 0, 8, 240, 80, 1},
        {"lowered 3 pt", 0, -6, 240, -60, 1},
    };
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.0f));
    Smart_ptr<ZV_FontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    int plainTop = -1;
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc =
            zvwp::DocumentBuilder().Paragraph(std::vector<zvwp::Run>{{"Text"}, {"2"}, {" more"}}).Paragraph("Next").Build();
        SC_CharacterProperties plain;
        plain.SetFontHeight(240);
        for (uint32_t at : {0u, 5u, 11u})
            setCharacterProperties(*doc, at, plain);
        SC_CharacterProperties properties;
        properties.SetFontHeight(240);
        properties.SetSuperSubscript(c.superSubscript);
        properties.getVeltrixObject()->setCharacterPosition(c.halfPoints);
        setCharacterProperties(*doc, 4, properties);
        SC_DomAdapter adapter(*doc);
        ZV_CharFormat format;
        EXPECT_EQ(1, adapter.GetCharRun(4, format)) << c.name;
        EXPECT_EQ(c.size, format.fontSpec.size) << c.name;
        EXPECT_EQ(c.raise, format.raise) << c.name;
        const DocPaginateResult result = DocPaginate(*doc, mapper, fonts, false);
        ASSERT_EQ(1u, result.pages.size()) << c.name;
        ASSERT_EQ(2u, result.pages[0].lines.size()) << c.name;
        const int top = result.pages[0].lines[1].top - result.pages[0].lines[0].top;
        if (plainTop < 0)
            plainTop = top;
        if (c.taller)
            EXPECT_GT(top, plainTop) << c.name;
        else
            EXPECT_EQ(plainTop, top) << c.name;
    }
}

// Small capitals: runs end where lower-case letters begin or end; the
// lower-case ones are capitals at 80 % of the height.
TEST(SC_RichTextProvider, SmallCapitalsSplitRunsByCase)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("Ab cD").Build();
    SC_CharacterProperties properties;
    properties.getVeltrixObject()->setSmallCaps(WrdCharacterProperties::eOn);
    properties.SetFontHeight(200);
    setCharacterProperties(*doc, 0, properties);
    SC_DomAdapter adapter(*doc);
    // A, "b", " ", "c", D, the paragraph mark.
    const struct
    {
        int pos;
        int length;
        bool capitals;
        uint32_t size;
    } runs[] = {{0, 1, false, 200}, {1, 1, true, 160}, {2, 1, false, 200}, {3, 1, true, 160}, {4, 2, false, 200}};
    for (const auto& r : runs)
    {
        ZV_CharFormat format;
        EXPECT_EQ(r.length, adapter.GetCharRun(r.pos, format)) << r.pos;
        EXPECT_EQ(r.capitals, format.fontSpec.style.Capitals()) << r.pos;
        EXPECT_EQ(r.size, format.fontSpec.size) << r.pos;
    }
    EXPECT_EQ('A', FontStyle::Capital('a'));
    EXPECT_EQ(0x0178, FontStyle::Capital(0xFF));
    EXPECT_EQ(0x0141, FontStyle::Capital(0x0142));
    EXPECT_EQ(0x0416, FontStyle::Capital(0x0436));
    EXPECT_EQ(0xDF, FontStyle::Capital(0xDF));
}

// A run that names no font takes the style sheet's default for its script.
TEST(SC_RichTextProvider, DefaultFontsOfTheStyleSheet)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("ab \xE4\xB8\xAD\xE6\x96\x87 cd").Build();
    ASSERT_TRUE(doc->GetFontTable() && doc->GetStyleTable());
    CsString carlito, noto;
    carlito.append("Carlito");
    noto.append("Noto Sans CJK SC");
    const uint32_t western = doc->GetFontTable()->AddFont(carlito);
    const uint32_t eastAsian = doc->GetFontTable()->AddFont(noto);
    WrdStyleSheet& sheet = *doc->GetStyleTable()->getVeltrixObject();
    sheet.defaultAsciiFont = static_cast<uint16_t>(western);
    sheet.defaultEastAsianFont = static_cast<uint16_t>(eastAsian);
    SC_DomAdapter adapter(*doc);
    ZV_CharFormat format;
    // Western text up to the first East Asian letter, the space with it.
    EXPECT_EQ(3, adapter.GetCharRun(0, format));
    EXPECT_TRUE(carlito == format.fontSpec.typeface.Name());
    // The East Asian letters and the space after them.
    ZV_CharFormat asian;
    EXPECT_EQ(3, adapter.GetCharRun(3, asian));
    EXPECT_TRUE(noto == asian.fontSpec.typeface.Name());
}

TEST(SC_RichTextProvider, ParagraphMapping)
{
    // Justification: centred 2, right 1, justified and the further codes 3.
    const uint32_t justifications[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 3}, {8, 3}, {9, 0}};
    for (const auto& j : justifications)
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
        SC_ParagraphProperties p;
        p.SetJustification(j[0]);
        setParagraphProperties(*doc, 0, p);
        SC_DomAdapter adapter(*doc);
        ZV_ParagraphFormat format;
        adapter.GetParagraphFormat(0, format);
        EXPECT_EQ(static_cast<int32_t>(j[1]), format.alignment) << j[0];
        EXPECT_TRUE(format.justificationOverridden);
    }

    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Paragraph("b").Paragraph("c").Build();
    SC_ParagraphProperties p;
    p.SetLineSpacing(3, 360);
    p.SetSpaceBefore(120);
    p.SetLeadingIndent(720);
    p.getVeltrixObject()->setNumberOfTabStopsAdded(2);
    p.getVeltrixObject()->setTabPositionAdded(0, 1440);
    p.getVeltrixObject()->setTabPositionAdded(1, 2880);
    p.getVeltrixObject()->setPageBreakBefore(1);
    setParagraphProperties(*doc, 0, p);
    // A list index that names no list: in no list and without a mark (the
    // index is kept).
    SC_ParagraphProperties listed;
    listed.SetListFormatOverrideIndex(5);
    setParagraphProperties(*doc, 4, listed);
    SC_DomAdapter adapter(*doc);

    ZV_ParagraphFormat format;
    adapter.GetParagraphFormat(1, format);
    EXPECT_EQ(ZV_ParagraphFormat::kSpacingMultiple, format.lineSpacingMethod);
    EXPECT_EQ(360, format.lineSpacing);
    EXPECT_EQ(120u, format.spaceBefore);
    EXPECT_EQ(720, format.leadingIndent);
    EXPECT_EQ(std::vector<int16_t>({1440, 2880}), format.tabStops);
    EXPECT_EQ(1, format.pageBreakBefore);
    EXPECT_TRUE(format.pageBreakBeforeOverridden);
    EXPECT_FALSE(format.inList);
    EXPECT_FALSE(format.bullet);

    ZV_ParagraphFormat plain;
    adapter.GetParagraphFormat(2, plain);
    EXPECT_TRUE(plain.tabStops.empty());
    EXPECT_EQ(0, plain.pageBreakBefore);

    ZV_ParagraphFormat list;
    adapter.GetParagraphFormat(4, list);
    EXPECT_FALSE(list.inList);
    EXPECT_FALSE(list.hasBullet);
    EXPECT_FALSE(list.bullet);
    EXPECT_FALSE(list.numbered);
    EXPECT_EQ(5, list.listFormatOverrideIndex);

    // Keys are the identity of the properties object.
    EXPECT_NE(0u, adapter.GetParagraphFormatCacheKey(0));
    EXPECT_EQ(adapter.GetParagraphFormatCacheKey(0), adapter.GetParagraphFormatCacheKey(1));
    EXPECT_NE(adapter.GetParagraphFormatCacheKey(0), adapter.GetParagraphFormatCacheKey(2));
    EXPECT_EQ(0u, adapter.GetParagraphFormatCacheKey(6));
    EXPECT_EQ(2, adapter.GetParagraphLength(3));
    EXPECT_EQ(2, adapter.GetParagraphStartPos(3));
    EXPECT_EQ(0, adapter.GetParagraphLength(6));
    EXPECT_EQ(240, adapter.MultipleSpacingDenominator());
    EXPECT_EQ(0, adapter.GetCommandsCount(0, 6));
    EXPECT_EQ(0, adapter.GetPictureCacheKey(0));
    EXPECT_EQ(nullptr, adapter.CreatePicture(0));
}

TEST(SC_RichTextProvider, Sections)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("one").Section().Paragraph("two").Paragraph("2b").Build();
    SC_SectionProperties properties;
    WrdSectionProperties& w = *properties.getVeltrixObject();
    w.setNumberFormat(7);
    w.setPageNumberStart(7);
    w.setPageNumberRestart(1);
    w.setPageWidth(0);
    w.setPageHeight(20000);
    w.setTopMargin(25000);
    w.setTopPositionOfHeader(500);
    const uint32_t index = doc->SectionPropertyTable().Attach(properties);
    doc->SectionList().GetSectionForSectionNum(2)->SetOriginalPropertiesIndex(index);
    SC_DomAdapter adapter(*doc);

    EXPECT_EQ(4, adapter.GetSectionLength(0));
    EXPECT_EQ(7, adapter.GetSectionLength(4));
    EXPECT_EQ(0, adapter.GetSectionNumber(3));
    EXPECT_EQ(1, adapter.GetSectionNumber(4));
    EXPECT_EQ(0, adapter.GetSectionLength(11));

    ZV_SectionProperties first, second, byNumber;
    adapter.GetSectionProperties(0, first);
    adapter.GetSectionProperties(10, second);
    adapter.GetSectionPropertiesFromNum(2, byNumber);
    EXPECT_EQ(ZV_PageProperties::kDecimal, first.pageProperties.numberFormat);
    EXPECT_EQ(ZV_PageProperties::kOther, second.pageProperties.numberFormat);
    EXPECT_EQ(7u, second.pageProperties.startingPageNumber);
    EXPECT_TRUE(second.pageProperties.restartNumbering);
    // Width 0 from the file: the Letter width; a top margin past the page: 1440.
    EXPECT_EQ(12240u, second.pageProperties.PageWidth());
    EXPECT_EQ(20000u, second.pageProperties.PageHeight());
    EXPECT_EQ(1440u, second.pageProperties.topMargin);
    EXPECT_EQ(500u, second.pageProperties.pageLayout.headerDistance);
    EXPECT_EQ(ZV_PageProperties::kOther, byNumber.pageProperties.numberFormat);
    // No section 3 and no section 0: untouched.
    ZV_SectionProperties untouched;
    untouched.pageProperties.startingPageNumber = 99;
    adapter.GetSectionPropertiesFromNum(3, untouched);
    adapter.GetSectionPropertiesFromNum(0, untouched);
    EXPECT_EQ(99u, untouched.pageProperties.startingPageNumber);
}

// A negative top or bottom margin is that margin exactly: its size, and
// marked so the header or footer does not push the text.
TEST(SC_RichTextProvider, NegativeMarginsAreExact)
{
    struct Case
    {
        int32_t top;
        int32_t bottom;
        uint32_t pageTop;
        uint32_t pageBottom;
        bool exactTop;
        bool exactBottom;
    } cases[] = {
        {-2000, 1000, 2000, 1000, true, false},
        {1000, -720, 1000, 720, false, true},
        {-1440, -1440, 1440, 1440, true, true},
        {-32768, 0, 1440, 0, true, false}, // past the page: the default size
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("one").Build();
        SC_SectionProperties properties;
        WrdSectionProperties& w = *properties.getVeltrixObject();
        w.setTopMargin(c.top);
        w.setBottomMargin(c.bottom);
        const uint32_t index = doc->SectionPropertyTable().Attach(properties);
        doc->SectionList().GetSectionForSectionNum(1)->SetOriginalPropertiesIndex(index);
        SC_DomAdapter adapter(*doc);
        ZV_SectionProperties got;
        adapter.GetSectionProperties(0, got);
        const std::string name = std::to_string(c.top) + " " + std::to_string(c.bottom);
        EXPECT_EQ(c.pageTop, got.pageProperties.topMargin) << name;
        EXPECT_EQ(c.pageBottom, got.pageProperties.bottomMargin) << name;
        EXPECT_EQ(c.exactTop, got.pageProperties.topMarginExact) << name;
        EXPECT_EQ(c.exactBottom, got.pageProperties.bottomMarginExact) << name;
    }
}

TEST(SC_RichTextProviderSelector, HeaderAndFooterSelection)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("a").Section().Paragraph("b").Section().Paragraph("c").Build();
    fillHeaders(*doc, {
                          {"EvenH0|", "OddH0|", "", "", "", ""},
                          {"", "", "", "", "", ""},
                          {"", "OddH2|", "", "", "", "FirstF2|"},
                      });
    SC_DomAdapter adapter(*doc);
    ZV_iRichTextProviderSelector& selector = adapter.RichTextProviderSelector();
    ASSERT_EQ(3u, selector.GetNumberOfSectionsForHeadersAndFooters());

    struct Case
    {
        bool header;
        Selector::PageType requested;
        unsigned section;
        bool facingPages;
        bool titlePage;
        Selector::PageType used;
        unsigned usedSection;
        const char* text;
    };
    const Case cases[] = {
        // Even pages with facing pages: empty in 2 and 1, found in 0.
        {true, Selector::kEvenPage, 2, true, false, Selector::kEvenPage, 0, "EvenH0|"},
        // No facing pages: even becomes odd.
        {true, Selector::kEvenPage, 2, false, false, Selector::kOddPage, 2, "OddH2|"},
        // No even footer anywhere: at section 0 the odd one (empty) is used.
        {false, Selector::kEvenPage, 2, true, false, Selector::kOddPage, 0, ""},
        // A first-page footer without a title page is the odd footer.
        {false, Selector::kFirstPage, 2, false, false, Selector::kOddPage, 0, ""},
        {false, Selector::kFirstPage, 2, false, true, Selector::kFirstPage, 2, "FirstF2|"},
        {true, Selector::kOddPage, 1, false, false, Selector::kOddPage, 0, "OddH0|"},
    };
    for (const Case& c : cases)
    {
        doc->GetDocumentProperties()->setFacingPages(c.facingPages);
        SC_SectionProperties properties;
        properties.getVeltrixObject()->setTitlePage(c.titlePage ? 1 : 0);
        doc->SectionList().GetSectionForSectionNum(3)->SetOriginalPropertiesIndex(
            doc->SectionPropertyTable().Attach(properties));
        Selector::PageType used = Selector::kFirstPage;
        unsigned usedSection = 99;
        ZV_iRichTextProvider* provider =
            c.header ? selector.GetHeaderProvider(c.requested, c.section, used, usedSection)
                     : selector.GetFooterProvider(c.requested, c.section, used, usedSection);
        ASSERT_NE(nullptr, provider) << c.text;
        EXPECT_EQ(c.used, used) << c.text;
        EXPECT_EQ(c.usedSection, usedSection) << c.text;
        EXPECT_EQ(c.text, textOf(*provider));
        // Made once, kept by the selector.
        Selector::PageType again;
        unsigned againSection;
        EXPECT_EQ(provider, c.header ? selector.GetHeaderProvider(c.requested, c.section, again, againSection)
                                     : selector.GetFooterProvider(c.requested, c.section, again, againSection));
    }
    Selector::PageType used;
    unsigned usedSection;
    EXPECT_EQ(nullptr, selector.GetHeaderProvider(Selector::kOddPage, 3, used, usedSection));
    EXPECT_EQ(nullptr, selector.GetFooterProvider(Selector::kOddPage, 3, used, usedSection));
}

// The headers story has more sections than the main text: a first page of the
// extra section has no title page.
TEST(SC_RichTextProviderSelector, SectionMissingFromMainText)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
    fillHeaders(*doc, {{"", "H0|", "", "", "", ""}, {"", "H1|", "", "", "F1|", ""}});
    SC_DomAdapter adapter(*doc);
    Selector::PageType used;
    unsigned usedSection;
    ZV_iRichTextProvider* provider =
        adapter.RichTextProviderSelector().GetHeaderProvider(Selector::kFirstPage, 1, used, usedSection);
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(Selector::kOddPage, used);
    EXPECT_EQ("H1|", textOf(*provider));
}

// Positions of a header provider count from its own start.
TEST(SC_RichTextHeadersFootersProvider, PositionsRelativeToItsStart)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("a").Section().Paragraph("b").Section().Paragraph("c").Build();
    fillHeaders(*doc, {
                          {"", "Header zero|", "", "Footer zero|", "", ""},
                          {"", "Second one|", "", "", "", ""},
                          {"", "Two|Lines|", "", "", "", ""},
                      });
    SC_DomAdapter adapter(*doc);
    Selector::PageType used;
    unsigned usedSection;
    ZV_iRichTextProvider& p =
        *adapter.RichTextProviderSelector().GetHeaderProvider(Selector::kOddPage, 2, used, usedSection);
    EXPECT_EQ(10, p.GetDocumentLength());
    EXPECT_EQ(0, p.GetParagraphStartPos(0));
    EXPECT_EQ(0, p.GetParagraphStartPos(3));
    EXPECT_EQ(4, p.GetParagraphStartPos(5));
    EXPECT_EQ(6, p.GetParagraphLength(5));
    EXPECT_EQ('T', p.GetCharAtPos(0));
    EXPECT_EQ(0, p.GetCharAtPos(10));
    const unsigned short* text = nullptr;
    EXPECT_EQ(2, p.GetDocTextPtr(8, text));
    EXPECT_EQ('s', text[0]);
    EXPECT_EQ(0, p.GetDocTextPtr(10, text));
    unsigned short buffer[64];
    EXPECT_EQ(3, p.CopyText(7, buffer, 64));
    EXPECT_EQ("es|", ascii(buffer, 3));
    ZV_CharFormat format;
    EXPECT_EQ(4, p.GetCharRun(0, format));
    EXPECT_EQ(0, p.GetCharRun(10, format));
    EXPECT_EQ(0, p.GetCharRun(-1, format));
}

// Header fields keep their marks and codes as text: those are reported
// hidden, the stored result shown.
// A header's last paragraph, when empty after another, is the file's guard
// and not shown: the text ends at the mark before it.
TEST(SC_RichTextHeadersFootersProvider, GuardParagraphNotShown)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
    fillHeaders(*doc, {{"", "Head||", "", "|", "", ""}});
    SC_DomAdapter adapter(*doc);
    Selector::PageType used;
    unsigned usedSection;
    Selector& selector = adapter.RichTextProviderSelector();
    // "Head|" and its guard; an empty footer of one mark keeps it.
    EXPECT_EQ(5, selector.GetHeaderProvider(Selector::kOddPage, 0, used, usedSection)->GetDocumentLength());
    EXPECT_EQ(1, selector.GetFooterProvider(Selector::kOddPage, 0, used, usedSection)->GetDocumentLength());
}

TEST(SC_RichTextHeadersFootersProvider, FieldCodesHidden)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
    fillHeaders(*doc, {{"", "Page \x13 PAGE \x14"
                            "3\x15 of \x13NUMPAGES\x15|",
                        "", "", "", ""}});
    SC_DomAdapter adapter(*doc);
    Selector::PageType used;
    unsigned usedSection;
    ZV_iRichTextProvider& p =
        *adapter.RichTextProviderSelector().GetHeaderProvider(Selector::kOddPage, 0, used, usedSection);
    std::string shown, hidden;
    std::vector<unsigned short> buffer(p.GetDocumentLength());
    p.CopyText(0, buffer.data(), p.GetDocumentLength());
    for (int pos = 0; pos < p.GetDocumentLength();)
    {
        ZV_CharFormat format;
        const int n = p.GetCharRun(pos, format);
        ASSERT_GT(n, 0);
        (format.hidden ? hidden : shown) += ascii(buffer.data() + pos, n) + "/";
        pos += n;
    }
    EXPECT_EQ("Page /3/ of /|/", shown);
    EXPECT_EQ("\x13 PAGE \x14/\x15/\x13NUMPAGES\x15/", hidden);
}

// A page number takes the place of its field's stored result and is drawn
// in the format of the field's begin mark, as LibreOffice draws a Word
// file's page fields: a result stored at 22 pt beside a 12 pt begin mark
// was drawn at 22 pt where LibreOffice shows 12 pt. The result's run ends
// with the result; a field that numbers no page keeps its result's own
// format, and so does a result that is hidden text of its own.
TEST(SC_RichTextProvider, PageNumberTakesItsBeginMarksFormat)
{
    const struct
    {
        const char* name;
        bool command;
        bool hiddenResult;
        bool beginsFormat;
    } cases[] = {
        {"page field", true, false, true},
        {"other field", false, false, false},
        {"hidden result", true, true, true},
    };
    for (const auto& c : cases)
    {
        // "Page " 0-4, begin mark 5, " PAGE " 6-11, separator 12, result
        // "7" 13, end mark 14, " end" 15-18.
        std::unique_ptr<Scribent_DOM> doc =
            zvwp::DocumentBuilder()
                .Paragraph(std::vector<zvwp::Run>{{"Page "}, {"\x13 PAGE \x14"}, {"7"}, {"\x15 end"}})
                .Build();
        SC_CharacterProperties begin;
        begin.SetFontHeight(240);
        setCharacterProperties(*doc, 5, begin);
        SC_CharacterProperties result;
        result.SetFontHeight(440);
        if (c.hiddenResult)
            result.SetHidden(kPropsOn);
        setCharacterProperties(*doc, 13, result);
        if (c.command)
            doc->MainTextStory().CommandList().AddCommand(
                Smart_ptr<ORX::SCEngine::SC_FieldsCommand>(new ORX::SCEngine::SC_FieldsCommand(13, 1, 1)));
        SC_DomAdapter adapter(*doc);
        ZV_CharFormat format;
        EXPECT_EQ(1, adapter.GetCharRun(13, format)) << c.name;
        EXPECT_EQ(c.beginsFormat ? 240u : 440u, format.fontSpec.size) << c.name;
        EXPECT_EQ(c.hiddenResult, format.vanished || format.hidden) << c.name;
        ZV_CharFormat after;
        adapter.GetCharRun(14, after);
        EXPECT_NE(440u, after.fontSpec.size) << c.name;
    }
}

// The placeholder character (U+8709) in UTF-8.
const char* const kPlaceholder = "\xE8\x9C\x89";

// What the model keeps on a placeholder character, as the filters keep it:
// a form field's check box, a note the document numbers (1 footnote, 2
// endnote), or neither.
struct KeptOnPlaceholder : SC_OpaqueData
{
    KeptOnPlaceholder(int box, int note, uint32_t drawn = 0) : box(box), note(note), drawn(drawn) {}
    uint32_t DrawnCharacter() const override { return drawn; }
    int CheckBox(uint16_t& halfPoints) const override
    {
        halfPoints = 0;
        return box;
    }
    int NumberedNote() const override { return note; }
    int box;
    int note;
    uint32_t drawn;
};

void keepOn(Scribent_DOM& doc, uint32_t at, ORX_DATATYPE type, int box, int note, uint32_t drawn = 0)
{
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(type));
    run->SetData(new KeptOnPlaceholder(box, note, drawn));
    run->SetTextOffsets2(at, 1);
    doc.MainTextStory().OpaqueList().AppendRun(run);
}

// Each run of the main text as drawn: its text, "[hidden]" after hidden
// runs, "[box N]" for a check box and "[mark M]" for a note's mark.
std::string drawnRuns(const ZV_iRichTextProvider& p)
{
    std::vector<unsigned short> buffer(p.GetDocumentLength());
    p.CopyText(0, buffer.data(), p.GetDocumentLength());
    std::string out;
    for (int pos = 0; pos < p.GetDocumentLength();)
    {
        ZV_CharFormat format;
        const int n = p.GetCharRun(pos, format);
        if (n <= 0)
            return out + "[stuck]";
        std::string text;
        for (int i = 0; i < n; ++i)
            text += buffer[pos + i] == 0x8709 ? std::string("#") : ascii(buffer.data() + pos + i, 1);
        out += text;
        if (format.hidden)
            out += "[hidden]";
        if (format.checkBox)
            out += "[box " + std::to_string(format.checkBox) + "]";
        if (format.markLength)
            out += "[mark " + ORX::ToUtf8(format.mark, format.markLength) + "]";
        if (format.symbol)
        {
            char code[16];
            std::snprintf(code, sizeof code, "[drawn %04X]", static_cast<unsigned>(format.symbol));
            out += code;
        }
        out += "/";
        pos += n;
    }
    return out;
}

// Field marks left in the main text (no field record named them) are
// hidden with the code between a begin mark and its separator or end; the
// result shows. A placeholder draws its check box, note mark or the
// character its content stands for (a non-breaking hyphen), or nothing for
// other kept content; one with nothing kept on it is text. A .doc's
// non-breaking hyphen is drawn as such.
TEST(SC_RichTextMainTextProvider, FieldCodesAndPlaceholders)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder()
            .Paragraph("Tools\x13 XE \"T\" \x15, \x13 AUTHOR \x14Me\x15 \x13 A \x13 B \x14x\x15 \x14y\x15.")
            .Paragraph(std::string(kPlaceholder) + "a" + kPlaceholder + "b" + kPlaceholder + "c" + kPlaceholder +
                       "d\x02." + kPlaceholder + "e\x1e" + "f")
            .Build();
    uint32_t second = 0;
    while (doc->MainTextStory().GetDocText().GetChar(second) != 0x8709)
        ++second;
    keepOn(*doc, second, eOpaqueDocField, 2, 0);
    keepOn(*doc, second + 2, eOpaqueDocField, 0, 0);
    keepOn(*doc, second + 4, eOpaqueDocxFootnoteReference, 0, 1);
    // The .doc's note reference: the auto-number character.
    keepOn(*doc, second + 8, eOpaqueDocNote, 0, 2);
    // A .docx's non-breaking hyphen, kept as an element of its own.
    keepOn(*doc, second + 10, eOpaqueDocxRecorded, 0, 0, 0x2011);
    SC_RichTextMainTextProvider p(*doc);
    EXPECT_EQ("Tools/\x13 XE \"T\" \x15[hidden]/, /\x13 AUTHOR \x14[hidden]/Me/\x15[hidden]/ /"
              "\x13 A \x13 B \x14x\x15 \x14[hidden]/y/\x15[hidden]/.|/"
              "#[box 2]/a/#[hidden]/b/#[mark 1]/c/#/d/\x02[mark i]/./#[drawn 2011]/e/\x1e[drawn 2011]/f|/",
              drawnRuns(p));
}

// The marks of the notes the document numbers: by the document's numbering
// of each kind, a section's own where it sets one (starting again there when
// it says so); a note with a mark of its own takes no number.
TEST(SC_RichTextMainTextProvider, NoteMarksNumbered)
{
    struct Numbering
    {
        int32_t format;
        uint32_t start;
        bool restarts;
    };
    struct Case
    {
        const char* notes; // per placeholder: F footnote, E endnote, C a note with its own mark; | a section
        Numbering footnotes;
        Numbering endnotes;
        // The second section's footnote format, start and restart (-1: not set).
        int32_t format;
        int32_t start;
        int32_t restarts;
        const char* marks;
    };
    const Case cases[] = {
        {"FFE|F", {0, 1, false}, {2, 1, false}, -1, -1, -1, "1 2 i 3"},
        {"FEF|EF", {4, 3, false}, {3, 1, false}, -1, -1, -1, "c A d B e"},
        {"FFF|FFF", {9, 3, false}, {2, 1, false}, -1, -1, -1, "\xE2\x80\xA1 \xC2\xA7 ** \xE2\x80\xA0\xE2\x80\xA0 "
                                                        "\xE2\x80\xA1\xE2\x80\xA1 \xC2\xA7\xC2\xA7"},
        {"FF|FF", {1, 4, false}, {2, 1, false}, -1, -1, -1, "IV V VI VII"},
        {"FF|FF", {0, 1, true}, {2, 1, false}, -1, -1, -1, "1 2 1 2"},
        {"FF|FF", {0, 1, false}, {2, 1, false}, -1, 10, 1, "1 2 10 11"},
        {"FF|FF", {0, 1, false}, {2, 1, false}, 3, -1, -1, "1 2 C D"},
        // Restarting each page: from 1 in each section, the first number named ignored.
        {"FF|FF", {0, 1, false}, {2, 1, false}, 4, 3, 2, "1 2 a b"},
        {"FF|FF", {4, 1, false}, {2, 1, false}, -1, 5, 2, "a b a b"},
        {"FCF|CE", {0, 1, false}, {2, 1, false}, -1, -1, -1, "1 - 2 - i"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.notes);
        std::string first, second;
        bool inSecond = false;
        for (const char* k = c.notes; *k; ++k)
            if (*k == '|')
                inSecond = true;
            else
                (inSecond ? second : first) += kPlaceholder;
        std::unique_ptr<Scribent_DOM> doc =
            zvwp::DocumentBuilder().Paragraph(first).Section().Paragraph(second).Build();
        doc->GetDocumentProperties()->setNoteNumbering(false, {c.footnotes.format, c.footnotes.start, c.footnotes.restarts});
        doc->GetDocumentProperties()->setNoteNumbering(true, {c.endnotes.format, c.endnotes.start, c.endnotes.restarts});
        if (c.format >= 0 || c.start >= 0 || c.restarts >= 0)
        {
            SC_SectionProperties properties;
            WrdSectionProperties& w = *properties.getVeltrixObject();
            if (c.format >= 0)
                w.setFootnoteNumberFormat(c.format);
            if (c.start >= 0)
                w.setFootnoteStartNumber(static_cast<uint16_t>(c.start));
            if (c.restarts >= 0)
                w.setFootnoteNumberingRestart(c.restarts);
            doc->SectionList().GetSectionForSectionNum(2)->SetOriginalPropertiesIndex(
                doc->SectionPropertyTable().Attach(properties));
        }
        // The first section ends with its paragraph's mark, the second
        // begins after it.
        uint32_t at = 0;
        for (const char* k = c.notes; *k; ++k, ++at)
            if (*k == '|')
                at = static_cast<uint32_t>(first.size() / 3);
            else
                keepOn(*doc, at, *k == 'E' ? eOpaqueDocxEndnoteReference : eOpaqueDocxFootnoteReference, 0,
                       *k == 'F' ? 1 : *k == 'E' ? 2 : 0);
        SC_RichTextMainTextProvider p(*doc);
        std::string marks;
        for (int pos = 0; pos < p.GetDocumentLength(); ++pos)
        {
            if (p.GetCharAtPos(pos) != 0x8709)
                continue;
            ZV_CharFormat format;
            ASSERT_EQ(1, p.GetCharRun(pos, format));
            marks += std::string(marks.empty() ? "" : " ") +
                     (format.markLength ? ORX::ToUtf8(format.mark, format.markLength) : format.hidden ? "-" : "?");
        }
        EXPECT_EQ(c.marks, marks);
    }
}

TEST(SC_RichTextProvider, TablesAndNesting)
{
    // "in|" nested twice, "out|" in the outer cell, then "|" outside.
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("in").Paragraph("out").Paragraph("").Build();
    markInTable(*doc, 0, 2);
    markInTable(*doc, 3, 1);
    addRow(*doc, 0, {{7, false, false}}, {0, 3000});
    addRow(*doc, 0, {{3, false, false}}, {100, 2000});
    SC_DomAdapter adapter(*doc);
    EXPECT_EQ(2, adapter.GetTableNestingLevel(0));
    EXPECT_EQ(1, adapter.GetTableNestingLevel(4));
    EXPECT_EQ(0, adapter.GetTableNestingLevel(7));
    EXPECT_TRUE(adapter.IsParaInTable(4));
    EXPECT_FALSE(adapter.IsParaInTable(7));
    EXPECT_EQ(7, adapter.GetCellLength(0, 1));
    EXPECT_EQ(3, adapter.GetCellLength(0, 2));
    EXPECT_EQ(0, adapter.GetCellLength(0, 3));
    EXPECT_EQ(0, adapter.GetCellLength(0, 0));
    EXPECT_EQ(7, adapter.GetRowLength(4, 1));
    EXPECT_EQ(0, adapter.GetRowLength(4, 2));
    EXPECT_EQ(1, adapter.GetNumCellsInRow(0, 2));
    EXPECT_EQ(0, adapter.GetNumCellsInRow(0, 3));

    ZV_TableCellProps inner, outer;
    adapter.GetTableCellProps(0, 2, inner);
    adapter.GetTableCellProps(0, 1, outer);
    EXPECT_EQ(100, inner.leftEdge);
    EXPECT_EQ(2000, inner.rightEdge);
    EXPECT_EQ(3000, outer.rightEdge);
    ZV_TableCellProps none;
    none.leftEdge = 77;
    adapter.GetTableCellProps(0, 3, none);
    EXPECT_EQ(77, none.leftEdge);
    ZV_TableRowProps row;
    adapter.GetTableRowProps(0, 1, row);
    EXPECT_EQ(1, row.rowHeightRule);
}

// A cell's borders in the colour a paragraph's would take: the automatic
// colour is black (it was drawn transparent), an older record names one of
// Word 97's, a given colour is kept; a border merged away stays undrawn.
TEST(SC_RichTextProvider, CellBorderColours)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("cell").Paragraph("").Build();
    markInTable(*doc, 0, 1);
    addRow(*doc, 0, {{5, false, false}}, {0, 3000});
    SC_Story& story = doc->MainTextStory();
    Smart_ptr<SC_TableCell> cell = story.TableCellList().GetTableCellFromTextOffset(0);
    ASSERT_TRUE(cell);
    Smart_ptr<SC_TableCellDescriptor> d = cell->GetTableCellDesc();
    // A single line in a colour (alpha 0: automatic) and a Word 97 index.
    auto border = [](int32_t type, uint32_t blue, uint32_t alpha, int index) {
        WrdBorder b;
        b.borderType = type;
        b.lineWidth = 6;
        b.colour.blue = blue;
        b.colour.alpha = alpha;
        b.colourIndex = static_cast<Word97ColorEnums>(index);
        return Smart_ptr<SC_Border>(new SC_Border(b));
    };
    d->SetBorder_Top(border(1, 0, 0, 0));
    d->SetBorder_Right(border(1, 0, 0, 6));
    d->SetBorder_Bottom(border(1, 255, 255, 0));
    d->SetBorder_Left(border(WrdBorder::kNilBorder, 0, 0, 0));
    SC_DomAdapter adapter(*doc);
    ZV_TableCellProps props;
    adapter.GetTableCellProps(0, 1, props);
    EXPECT_EQ(ZV_Color(0, 0, 0, 255), props.borders.top.color);
    EXPECT_EQ(ZV_Color(255, 0, 0, 255), props.borders.right.color);
    EXPECT_EQ(ZV_Color(0, 0, 255, 255), props.borders.bottom.color);
    EXPECT_TRUE(props.borders.top.drawn());
    EXPECT_FALSE(props.borders.left.drawn());
}

// The last cell of a vertical merge: the next row's cells are matched by
// their left and right positions.
TEST(SC_RichTextProvider, LastCellOfVerticalMerge)
{
    struct Case
    {
        const char* name;
        std::vector<int16_t> nextBoundaries;
        bool nextMerged;
        uint16_t cell;
        bool last;
    };
    const Case cases[] = {
        {"continued below", {0, 1000, 2000}, true, 0, false},
        {"second cell continued below", {0, 1000, 2000}, true, 1, false},
        {"below starts its own set", {0, 1000, 2000}, false, 0, true},
        {"below shifted by one twip", {1, 1000, 2000}, true, 0, true},
        {"below narrower", {0, 999, 2000}, true, 0, true},
    };
    for (const Case& c : cases)
    {
        // Two rows of two one-paragraph cells: "a|b|" then "c|d|".
        std::unique_ptr<Scribent_DOM> doc =
            zvwp::DocumentBuilder().Paragraph("a").Paragraph("b").Paragraph("c").Paragraph("d").Paragraph("").Build();
        for (uint32_t at : {0u, 2u, 4u, 6u})
            markInTable(*doc, at, 1);
        addRow(*doc, 0, {{2, true, true}, {2, true, true}}, {0, 1000, 2000});
        addRow(*doc, 4, {{2, c.nextMerged, false}, {2, c.nextMerged, false}}, c.nextBoundaries);
        SC_DomAdapter adapter(*doc);
        ZV_TableCellProps props;
        adapter.GetTableCellProps(c.cell * 2, 1, props);
        EXPECT_TRUE(props.verticallyMerged) << c.name;
        EXPECT_TRUE(props.firstInMergedSet) << c.name;
        EXPECT_EQ(c.last, props.lastInMergedSet) << c.name;
        // The last row's cells have no row below.
        ZV_TableCellProps below;
        adapter.GetTableCellProps(4 + c.cell * 2, 1, below);
        EXPECT_EQ(c.nextMerged, below.lastInMergedSet) << c.name;
    }
}

// A bullet is its level's text in its level's font and size; in a symbol
// font the code is drawn as the character it stands for, in a face that has
// it (0xF0B7 of Symbol is OpenSymbol's own bullet U+E12C, as LibreOffice
// draws it; a code the font leaves empty draws nothing).
TEST(SC_RichTextProvider, SymbolFontBullets)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const struct
    {
        const char* font;
        unsigned short code;
        const char* text;
    } cases[] = {{"Symbol", 0xF0B7, "\xEE\x84\xAC"}, {"Symbol", 0x00B7, "\xEE\x84\xAC"},
                 {"Wingdings", 0xF0A7, "\xE2\x96\xAA"}, {"Wingdings", 0xF0FC, "\xE2\x9C\x94"},
                 {"Liberation Serif", 0x2013, "\xE2\x80\x93"}};
    for (const auto& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
        SC_CreateDefaultListStyleCommand(false).Apply(*doc);
        WrdListLevelFormat& level = *doc->ListData().FormatTable().getVeltrixObject()->getList(0)->getListLevel(0);
        level.numberFormat = static_cast<NumberFormatEnums>(23); // a bullet
        level.setNumberTextLength(1);
        level.getNumberText()[0] = c.code;
        CsString family;
        family.append(c.font);
        level.getCharacterPropertiesReference().setFontIndexForASCIIText(
            static_cast<uint16_t>(doc->GetFontTable()->AddFont(family)));
        level.getCharacterPropertiesReference().setFontSize(28);
        SC_ParagraphProperties p;
        p.SetListFormatOverrideIndex(1);
        p.SetListLevel(0);
        setParagraphProperties(*doc, 0, p);
        SC_DomAdapter adapter(*doc);
        ZV_ParagraphFormat format;
        adapter.GetParagraphFormat(0, format);
        ASSERT_TRUE(format.bullet) << c.font;
        EXPECT_FALSE(format.numbered) << c.font;
        EXPECT_EQ(c.text, ORX::ToUtf8(format.bullet->text.m_pBuffer, format.bullet->text.m_ulCount)) << c.font;
        EXPECT_EQ(280u, format.bullet->fontSpec.size) << c.font;
        const std::string face = ORX::ToUtf8(format.bullet->fontName.m_pBuffer, format.bullet->fontName.m_ulCount);
        if (std::string(c.font) == "Liberation Serif")
            EXPECT_EQ("Liberation Serif", face);
        else
            EXPECT_FALSE(face.empty() || face == c.font) << c.font << " " << face;
    }
}

// A bullet whose level sets no size takes the size of the paragraph's mark,
// as Word and LibreOffice draw it (it took the paragraph style's); a level
// that sets one keeps it.
TEST(SC_RichTextProvider, BulletTakesTheMarkSize)
{
    for (const uint8_t levelSize : {uint8_t(0), uint8_t(28)})
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
        SC_CreateDefaultListStyleCommand(false).Apply(*doc);
        WrdListLevelFormat& level = *doc->ListData().FormatTable().getVeltrixObject()->getList(0)->getListLevel(0);
        level.numberFormat = static_cast<NumberFormatEnums>(23); // a bullet
        level.setNumberTextLength(1);
        level.getNumberText()[0] = 0x2013;
        if (levelSize)
            level.getCharacterPropertiesReference().setFontSize(levelSize);
        SC_ParagraphProperties p;
        p.SetListFormatOverrideIndex(1);
        p.SetListLevel(0);
        setParagraphProperties(*doc, 0, p);
        SC_CharacterProperties mark;
        mark.SetFontHeight(360);
        setCharacterProperties(*doc, 1, mark);
        SC_DomAdapter adapter(*doc);
        ZV_ParagraphFormat format;
        adapter.GetParagraphFormat(0, format);
        ASSERT_TRUE(format.bullet);
        EXPECT_EQ(levelSize ? 280u : 360u, format.bullet->fontSpec.size) << int(levelSize);
    }
}

// A paragraph mark formatted hidden hides the paragraph's text that says
// nothing itself of being hidden (LibreOffice reads the mark's formatting
// as the paragraph's), and only that text; hidden so, or formatted hidden,
// the text is vanished (a paragraph of it alone takes no room), which a
// shape's anchor is not.
TEST(SC_RichTextProvider, HiddenMarkHidesTheTextThatSaysNothing)
{
    // Marks are runs of their own: "Title" (0-4, mark 5 hidden), "Kept" set
    // shown (6-9, mark 10 hidden), "Plain" (11-15), "Own" formatted hidden
    // (17-19), a shape's anchor and "x" (21-22).
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                            .Paragraph(std::vector<zvwp::Run>{{"Title"}, {""}})
                                            .Paragraph(std::vector<zvwp::Run>{{"Kept"}, {""}})
                                            .Paragraph(std::vector<zvwp::Run>{{"Plain"}, {""}})
                                            .Paragraph(std::vector<zvwp::Run>{{"Own"}, {""}})
                                            .Paragraph(std::vector<zvwp::Run>{{"\x08"}, {"x"}})
                                            .Build();
    SC_CharacterProperties hidden;
    hidden.SetHidden(kPropsOn);
    setCharacterProperties(*doc, 5, hidden);
    setCharacterProperties(*doc, 10, hidden);
    setCharacterProperties(*doc, 17, hidden);
    SC_CharacterProperties shown;
    shown.SetHidden(kPropsOff);
    setCharacterProperties(*doc, 6, shown);
    SC_DomAdapter adapter(*doc);
    const struct
    {
        int at;
        bool hidden;
        bool vanished;
    } cases[] = {{0, true, true}, {5, true, true}, {6, false, false}, {10, true, true},
                 {11, false, false}, {17, true, true}, {21, true, false}, {22, false, false}};
    for (const auto& c : cases)
    {
        ZV_CharFormat format;
        EXPECT_GT(adapter.GetCharRun(c.at, format), 0) << c.at;
        EXPECT_EQ(c.hidden, format.hidden) << c.at;
        EXPECT_EQ(c.vanished, format.vanished) << c.at;
    }
}

// An inserted symbol (Word keeps a stand-in character with the symbol's
// font and code) and text in a symbol font: a run of one character drawn as
// the character the code stands for, in a face that has it (Symbol's degree
// as the ring above LibreOffice draws for it); a code of a
// font of letters is its own character in that font; a code the font
// leaves empty draws nothing.
TEST(SC_RichTextProvider, SymbolsAndSymbolFontText)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const struct
    {
        const char* name;
        const char* font;
        bool inserted; // a stand-in character, else text in the font
        unsigned short code;
        uint32_t symbol;
        bool hidden;
    } cases[] = {{"degree", "Symbol", true, 0xF0B0, 0x02DA, false},
                 {"alpha", "Symbol", true, 0x0061, 0x03B1, false},
                 {"tick", "Wingdings", true, 0xF0FC, 0x2714, false},
                 {"letters", "Liberation Serif", true, 0xF041, 0x0041, false},
                 {"empty code", "Symbol", true, 0xF07F, 0, true},
                 {"degree text", "Symbol", false, 0xF0B0, 0x02DA, false},
                 {"alpha text", "Symbol", false, 0x0061, 0x03B1, false},
                 {"tick text", "Wingdings", false, 0xF0FC, 0x2714, false}};
    for (const auto& c : cases)
    {
        const std::string standIn = c.inserted ? "(" : ORX::ToUtf8(&c.code, 1);
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                                .Paragraph(std::vector<zvwp::Run>{{"160"}, {standIn + standIn}, {"C"}})
                                                .Build();
        CsString family;
        family.append(c.font);
        const uint16_t font = static_cast<uint16_t>(doc->GetFontTable()->AddFont(family));
        SC_CharacterProperties properties;
        if (c.inserted)
        {
            properties.getVeltrixObject()->setFontIndexForSymbol(font);
            properties.getVeltrixObject()->setSymbolCharacter(c.code);
        }
        else
            properties.SetFontTableIndex(font);
        setCharacterProperties(*doc, 3, properties);
        SC_DomAdapter adapter(*doc);
        ZV_CharFormat before;
        EXPECT_EQ(3, adapter.GetCharRun(0, before)) << c.name;
        EXPECT_EQ(0u, before.symbol) << c.name;
        // Each of the two characters a run of its own.
        for (int at : {3, 4})
        {
            ZV_CharFormat format;
            EXPECT_EQ(1, adapter.GetCharRun(at, format)) << c.name;
            EXPECT_EQ(c.symbol, format.symbol) << c.name;
            EXPECT_EQ(c.hidden, format.hidden) << c.name;
            const std::string face =
                ORX::ToUtf8(format.fontSpec.typeface.Name().m_pBuffer, format.fontSpec.typeface.Name().m_ulCount);
            if (!c.hidden)
            {
                EXPECT_TRUE(std::string(c.font) == "Liberation Serif" ? face == c.font
                                                                       : !face.empty() && face != c.font)
                    << c.name << " " << face;
            }
        }
        ZV_CharFormat after;
        EXPECT_EQ(2, adapter.GetCharRun(5, after)) << c.name;
        EXPECT_EQ(0u, after.symbol) << c.name;
    }
}

// An inserted degree among digits and a letter ("160°C") is one word to
// the line breaker: the lines of a paragraph that runs it past the line's
// end, at each of thirty places, never end at "160" (they broke before the
// stand-in character, an opening bracket).
TEST(SC_RichTextProvider, InsertedSymbolsBreakAsTheirCharacters)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.0f));
    Smart_ptr<ZV_FontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    int begun = 0;
    for (int k = 0; k < 30; ++k)
    {
        const std::string before = "Material melts, in words of the line " + std::string(static_cast<size_t>(k), 'x') +
                                   " and more words than that, at approximately 160";
        std::unique_ptr<Scribent_DOM> doc =
            zvwp::DocumentBuilder().Paragraph(std::vector<zvwp::Run>{{before}, {"("}, {"C with decomposition."}}).Build();
        CsString family;
        family.append("Symbol");
        const uint16_t font = static_cast<uint16_t>(doc->GetFontTable()->AddFont(family));
        SC_CharacterProperties properties;
        properties.getVeltrixObject()->setFontIndexForSymbol(font);
        properties.getVeltrixObject()->setSymbolCharacter(0xF0B0);
        setCharacterProperties(*doc, static_cast<uint32_t>(before.size()), properties);
        const DocPaginateResult result = DocPaginate(*doc, mapper, fonts, false);
        ASSERT_FALSE(result.pages.empty());
        for (const DocPaginateLine& line : result.pages.front().lines)
        {
            std::string text = line.text;
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            EXPECT_FALSE(text.size() >= 3 && text.compare(text.size() - 3, 3, "160") == 0) << k << ": " << line.text;
            begun += line.text.compare(0, 4, "160(") == 0;
        }
    }
    EXPECT_GT(begun, 0);
}

// A text holding an unpaired surrogate (a damaged file's text, read as it
// stands) is listed and drawn with U+FFFD in its place: the listing of its
// lines and the text a rendering reports failed for the whole document
// ("damaged compound file" from doc-pages of a file doc-render drew).
TEST(SC_RichTextProvider, UnpairedSurrogatesAreShownAsReplacements)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.0f));
    Smart_ptr<ZV_FontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("Ab XY cd").Build();
    // The same length, so the runs and the paragraph still tile the text.
    const unsigned short lone = 0xD800;
    doc->MainTextStory().GetDocText().RemoveText(3, 1);
    doc->MainTextStory().GetDocText().InsertText(&lone, 1, 3);
    const DocPaginateResult result = DocPaginate(*doc, mapper, fonts, false);
    ASSERT_EQ(1u, result.pages.size());
    ASSERT_FALSE(result.pages.front().lines.empty());
    EXPECT_EQ(0u, result.pages.front().lines.front().text.find("Ab \xEF\xBF\xBDY cd"))
        << result.pages.front().lines.front().text;
    std::string drawn;
    DocRenderOptions options;
    options.textSink = [&drawn](int, const std::string& text, int, int) { drawn += text; };
    DocRenderer renderer(*doc, options);
    std::string error;
    EXPECT_TRUE(renderer.renderPage(0, std::string(), error)) << error;
    EXPECT_NE(std::string::npos, drawn.find("\xEF\xBF\xBD")) << drawn;
}

// An empty paragraph after one whose mark is set larger takes that size and
// face unless its own mark sets them; a paragraph with text, or an empty one
// after a table paragraph, keeps its own.
TEST(SC_RichTextProvider, EmptyParagraphsTakeTheRunBefore)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                            .Paragraph("Head")
                                            .Paragraph(std::vector<zvwp::Run>{})
                                            .Paragraph("Big")
                                            .Paragraph(std::vector<zvwp::Run>{})
                                            .Paragraph("x")
                                            .Build();
    // "Head" and its mark at 18 pt in Carlito, the empty paragraph at 5 as
    // the style; "Big" and its mark at 20 pt, the empty one after it at 8.
    CsString carlito;
    carlito.append("Carlito");
    const uint16_t font = static_cast<uint16_t>(doc->GetFontTable()->AddFont(carlito));
    SC_CharacterProperties head;
    head.SetFontHeight(360);
    head.SetFontTableIndex(font);
    setCharacterProperties(*doc, 0, head);
    SC_CharacterProperties big;
    big.SetFontHeight(400);
    setCharacterProperties(*doc, 6, big);
    SC_CharacterProperties own;
    own.SetFontHeight(160);
    setCharacterProperties(*doc, 10, own);
    SC_DomAdapter adapter(*doc);
    ZV_CharFormat style;
    adapter.GetCharRun(11, style);
    const struct
    {
        int pos;
        int length;
        uint32_t size;
        bool carlito;
    } cases[] = {{5, 1, 360, true}, {10, 1, 160, false}, {11, 2, style.fontSpec.size, false}};
    for (const auto& c : cases)
    {
        ZV_CharFormat format;
        EXPECT_EQ(c.length, adapter.GetCharRun(c.pos, format)) << c.pos;
        EXPECT_EQ(c.size, format.fontSpec.size) << c.pos;
        EXPECT_EQ(c.carlito, carlito == format.fontSpec.typeface.Name()) << c.pos;
    }
}

// A list level that gives its indents by side only (left and first line,
// as Word 97 writes its lists) indents its paragraphs as leading ones; the
// bullet says what follows it (a tab, a space, nothing).
TEST(SC_RichTextProvider, ListLevelIndentsBySide)
{
    for (int32_t follow : {0, 1, 2})
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("a").Build();
        SC_CreateDefaultListStyleCommand(false).Apply(*doc);
        WrdListLevelFormat& level = *doc->ListData().FormatTable().getVeltrixObject()->getList(0)->getListLevel(0);
        WrdParagraphProperties& indents = level.getParagraphPropertiesReference();
        indents.reset();
        indents.setLeftIndent(360);
        indents.setFirstLineLeftIndent(-360);
        level.followCharacter = follow;
        SC_ParagraphProperties p;
        p.SetListFormatOverrideIndex(1);
        p.SetListLevel(0);
        setParagraphProperties(*doc, 0, p);
        SC_DomAdapter adapter(*doc);
        ZV_ParagraphFormat format;
        adapter.GetParagraphFormat(0, format);
        EXPECT_EQ(360, format.leadingIndent) << follow;
        EXPECT_EQ(-360, format.firstLineIndent) << follow;
        ASSERT_TRUE(format.bullet) << follow;
        EXPECT_EQ(follow, format.bullet->follow);
    }
}

// A paragraph framed beside the text it stands in: placed right, centred or
// from the leading edge, and down by its vertical placement; a frame placed
// from the page or margin is laid out in the flow.
TEST(SC_RichTextProvider, FramedParagraphs)
{
    const struct
    {
        VerticalPositionEnums from;
        int32_t across;
        bool framed;
        int32_t alignment;
        int32_t leading;
    } cases[] = {{eVerticalPositionText, -8, true, ZV_ParagraphFormat::kAlignRight, 0},
                 {eVerticalPositionText, -4, true, ZV_ParagraphFormat::kAlignCentre, 0},
                 {eVerticalPositionText, 300, true, ZV_ParagraphFormat::kAlignLeft, 300},
                 {eVerticalPositionPage, -8, false, ZV_ParagraphFormat::kAlignLeft, 0}};
    for (const auto& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("1").Build();
        SC_ParagraphProperties p;
        p.getVeltrixObject()->setVerticalPosition(c.from);
        p.getVeltrixObject()->setHorizontalPlacement(c.across);
        p.getVeltrixObject()->setVerticalPlacement(40);
        setParagraphProperties(*doc, 0, p);
        SC_DomAdapter adapter(*doc);
        ZV_ParagraphFormat format;
        adapter.GetParagraphFormat(0, format);
        EXPECT_EQ(c.framed, format.framed) << c.across;
        EXPECT_EQ(c.alignment, format.alignment) << c.across;
        EXPECT_EQ(c.leading, format.leadingIndent) << c.across;
        EXPECT_EQ(c.framed ? 40 : 0, format.frameOffset) << c.across;
    }
}

// A numbered paragraph shows its list number; a bulleted one and one
// outside lists show none.
TEST(SC_RichTextProvider, ParagraphNumbering)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("a").Paragraph("b").Paragraph("c").Paragraph("d").Paragraph("e").Build();
    SC_CreateDefaultListStyleCommand(true).Apply(*doc);
    WrdListFormat& list = *doc->ListData().FormatTable().getVeltrixObject()->getList(0);
    WrdListLevelFormat& one = *list.getListLevel(1);
    one.setNumberTextLength(4);
    const unsigned short twoLevels[] = {0, '.', 1, '.'};
    for (int i = 0; i < 4; ++i)
        one.getNumberText()[i] = twoLevels[i];
    WrdListLevelFormat& two = *list.getListLevel(2);
    two.numberFormat = eNumberFormatLowerRoman;
    two.startAt = 4;
    two.getNumberText()[1] = ')';
    const uint32_t levels[] = {0, 0, 1, 1, 2};
    for (uint32_t k = 0; k < 5; ++k)
    {
        SC_ParagraphProperties p;
        p.SetListFormatOverrideIndex(1);
        p.SetListLevel(levels[k]);
        setParagraphProperties(*doc, 2 * k, p);
    }
    SC_Numbering::CreateListItemData(*doc, 0);
    SC_DomAdapter adapter(*doc);
    const char* expected[] = {"1.", "2.", "2.1.", "2.2.", "iv)"};
    for (int k = 0; k < 5; ++k)
    {
        ZV_ParagraphFormat format;
        adapter.GetParagraphFormat(2 * k + 1, format);
        EXPECT_TRUE(format.numbered) << k;
        CsString text;
        text.append("old");
        adapter.GetParagraphNumbering(2 * k + 1, text);
        EXPECT_EQ(expected[k], ascii(text)) << k;
    }
    CsString none;
    none.append("old");
    adapter.GetParagraphNumbering(10, none);
    EXPECT_EQ("", ascii(none));
}

}  // namespace providers_test
