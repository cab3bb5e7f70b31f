/*
 * Turns the style sheet of an xlsx package into entries of the workbook's own tables, and holds
 * the value mappings that reading and saving share. A tree of builders follows the XML: StylesRoot
 * hands out StylesheetReader, which hands out a reader for a list, which hands out a reader for an
 * entry. They share the CWorkbook and a FileIndices, whose lists turn a position in the file into
 * an engine index or a collected value. Cell formats look up fonts, fills, borders and number
 * formats there, so those lists have to be read first. What the engine cannot hold goes into the
 * workbook's BookOpaqueFilterData, when it has one. ReadNamedStyles runs after the whole sheet has
 * been read, because it joins the kept cellStyles with the formats collected before.
 */
#include "openxml/xlsx/XlsxStyles.h"

#include "engines/spreadsheet/workbook/CellStyles.h"

#include <algorithm>

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/Opaque.h"
#include "openxml/spreadsheetml/SmlBuilders.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxGradients.h"
#include "openxml/xlsx/XlsxRecords.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

namespace ORX { namespace XlsXFilter {

using namespace ::XlsX::SML;
using ORX::TB_Engine::CWorkbook;
using ORX::TB_Engine::TB_Color;
using ORX::TB_Engine::TCellFont;
using ORX::TB_Engine::TCellFormat;
using ORX::TB_Engine::TCellGradient;

namespace {

// One row of a two-way table. In the tables below each value occurs once on its side, so a value
// mapped forward and back is the same again; a repeated value would make the search stop at the
// first row and lose the other.
template <class A, class B>
struct Pair
{
    A a;
    B b;
};

// The first pair's other side; CsException -1 when no pair holds the value.
template <class A, class B, size_t N>
B MapForward(const Pair<A, B> (&pairs)[N], A a)
{
    for (const auto& p : pairs)
        if (p.a == a)
            return p.b;
    throw CsException(-1);
}

// The same search from the engine's side. A code without a row throws as well, so
// UnderlineValue(3) fails instead of writing some neighbouring style.
template <class A, class B, size_t N>
A MapBack(const Pair<A, B> (&pairs)[N], B b)
{
    for (const auto& p : pairs)
        if (p.b == b)
            return p.a;
    throw CsException(-1);
}

// The rows need no order, since the search is linear. The engine codes cover 0 to 13 without a
// gap, and 0 is the edge without a line, which AsStored relies on.
const Pair<uint32_t, int32_t> kBorderStyles[] = {
    {ST_BorderStyle::dashDotDot, 11}, {ST_BorderStyle::none, 0},          {ST_BorderStyle::medium, 2},
    {ST_BorderStyle::dashDot, 9},     {ST_BorderStyle::dotted, 4},        {ST_BorderStyle::mediumDashDot, 10},
    {ST_BorderStyle::dashed, 3},      {ST_BorderStyle::mediumDashed, 8},  {ST_BorderStyle::mediumDashDotDot, 12},
    {ST_BorderStyle::hair, 7},        {ST_BorderStyle::thin, 1},          {ST_BorderStyle::double_, 6},
    {ST_BorderStyle::thick, 5},       {ST_BorderStyle::slantDashDot, 13},
};

const Pair<uint32_t, TCellFormat::THorAlign> kHorizontal[] = {
    {ST_HorizontalAlignment::right, TCellFormat::EHorRight},
    {ST_HorizontalAlignment::center, TCellFormat::EHorCentre},
    {ST_HorizontalAlignment::centerContinuous, TCellFormat::EHorCentreAcross},
    {ST_HorizontalAlignment::justify, TCellFormat::EHorJustify},
    {ST_HorizontalAlignment::general, TCellFormat::EHorGeneral},
    {ST_HorizontalAlignment::distributed, TCellFormat::EHorDistributed},
    {ST_HorizontalAlignment::left, TCellFormat::EHorLeft},
    {ST_HorizontalAlignment::fill, TCellFormat::EHorFill},
};

const Pair<uint32_t, TCellFormat::TVerAlign> kVertical[] = {
    {ST_VerticalAlignment::top, TCellFormat::EVerTop},
    {ST_VerticalAlignment::justify, TCellFormat::EVerJustify},
    {ST_VerticalAlignment::center, TCellFormat::EVerCentre},
    {ST_VerticalAlignment::distributed, TCellFormat::EVerDistributed},
    {ST_VerticalAlignment::bottom, TCellFormat::EVerBottom},
};

// The engine codes skip 3 and 4. The largest is 6, so each fits the three lowest bits of a font's
// styleFlags, where FontReader stores it.
const Pair<uint32_t, uint32_t> kUnderline[] = {
    {ST_UnderlineValues::none, 0},
    {ST_UnderlineValues::single, 1},
    {ST_UnderlineValues::double_, 2},
    {ST_UnderlineValues::singleAccounting, 5},
    {ST_UnderlineValues::doubleAccounting, 6},
};

// Sorted by text (16-bit unit order) for the bisection.
struct ErrorText
{
    // Plain ASCII, compared with 16-bit text one unit at a time.
    const char* text;
    uint32_t code;
};
// A new entry must go in at its sorted place or the bisection in ErrorCode misses it. "#N/A"
// stands before "#NAME?" because '/' (47) is below 'A' (65), and "#NULL!" before "#NUM!" because L
// is below M.
const ErrorText kErrors[] = {
    {"#DIV/0!", 1}, {"#ERR", 0}, {"#N/A", 6}, {"#NAME?", 4}, {"#NULL!", 7}, {"#NUM!", 2}, {"#REF!", 5}, {"#VALUE!", 3},
};

// Gives -1, 0 or 1 as the text sorts before, at or after the ASCII string. The text is bounded by
// its length and needs no terminator; case counts.
int CompareText(const unsigned short* text, size_t length, const char* ascii)
{
    const size_t n = std::strlen(ascii);
    for (size_t i = 0; i < length && i < n; ++i)
    {
        // Going through unsigned char keeps a char above 127 from being sign-extended on platforms
        // where char is signed.
        const unsigned short c = static_cast<unsigned char>(ascii[i]);
        if (text[i] != c)
            return text[i] < c ? -1 : 1;
    }
    // All shared units are equal here, so the shorter string sorts first: "#N" comes before
    // "#N/A".
    return length < n ? -1 : length > n ? 1 : 0;
}

bool Less(const TB_Color& a, const TB_Color& b)
{
    return a < b;
}

} // namespace

// Each pair of functions from here to UnderlineValue reads one table in both directions, so a new
// style needs only one new row to be both read and saved.
int32_t BorderStyleCode(uint32_t schemaValue) { return MapForward(kBorderStyles, schemaValue); }
uint32_t BorderStyleValue(int32_t code) { return MapBack(kBorderStyles, code); }
TCellFormat::THorAlign HorizontalCode(uint32_t schemaValue) { return MapForward(kHorizontal, schemaValue); }
uint32_t HorizontalValue(TCellFormat::THorAlign code) { return MapBack(kHorizontal, code); }
TCellFormat::TVerAlign VerticalCode(uint32_t schemaValue) { return MapForward(kVertical, schemaValue); }
uint32_t VerticalValue(TCellFormat::TVerAlign code) { return MapBack(kVertical, code); }
uint32_t UnderlineCode(uint32_t schemaValue) { return MapForward(kUnderline, schemaValue); }
uint32_t UnderlineValue(uint32_t code) { return MapBack(kUnderline, code); }

// Finds the engine's code of an error text by an exact match. When the text is no known error the
// result is false and code keeps what the caller had in it.
bool ErrorCode(const unsigned short* text, size_t length, uint32_t& code)
{
    // high is the last index and not the count, so both ends are always valid entries; with eight
    // entries the search starts as 0 to 7.
    size_t low = 0, high = sizeof kErrors / sizeof kErrors[0] - 1;
    while (high > low)
    {
        // Narrows to the first entry not below the text. For "#N/A": mid 3 is "#NAME?", so high
        // becomes 3; mid 1 is "#ERR", so low becomes 2; mid 2 is equal, so high becomes 2 and the
        // loop ends there.
        const size_t mid = (low + high) / 2;
        if (CompareText(text, length, kErrors[mid].text) <= 0)
            high = mid;
        else
            low = mid + 1;
    }
    // The loop ends on some entry whether or not the text is in the table (a text above all of
    // them ends on the last), so equality has to be tested once more.
    if (CompareText(text, length, kErrors[low].text) != 0)
        return false;
    code = kErrors[low].code;
    return true;
}

// The file has red in the third byte and blue in the lowest, the engine the other way round.
// 0xFF112233 becomes 0x332211; the top byte is dropped.
uint32_t RgbFromFile(uint32_t argb)
{
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// The same swap back, 0x332211 to 0x112233. The top byte of the result is 0, so the alpha of the
// file's form is not restored here.
uint32_t RgbToFile(uint32_t bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// Applies a tint to an engine colour through its lightness, leaving hue and saturation as they
// were. A tint of 0 or outside -1 to 1 returns the colour unchanged.
uint32_t TintedRgb(uint32_t bgr, double tint)
{
    // Written as a negated range test so that a NaN, for which both comparisons are false, also
    // returns here.
    if (!(tint >= -1.0 && tint <= 1.0) || tint == 0)
        return bgr;
    ORX::TB_Engine::HslColor hsl(bgr);
    // A negative tint scales the lightness towards 0, a positive one moves it towards 1. A
    // lightness of 0.8 becomes 0.8 * 0.75 = 0.6 at tint -0.25 and 0.8 * 0.75 + 0.25 = 0.85 at tint
    // 0.25.
    if (tint < 0)
        hsl.lightness = hsl.lightness * (1 + tint);
    else
        hsl.lightness = hsl.lightness * (1 - tint) + tint;
    return hsl.toRgb();
}

// Collects the border settings of an engine format in the edge order left, right, bottom, top,
// diagonal. BorderReader and XfReader use the same numbers, so a change of order has to be made in
// all three places.
FileIndices::Borders::Borders(const TCellFormat& format)
{
    const int32_t styles[5] = {format.leftBorderStyle, format.rightBorderStyle, format.bottomBorderStyle,
                               format.topBorderStyle, format.diagonalBorderStyle};
    const TB_Color* colors[5] = {&format.leftBorderColor, &format.rightBorderColor, &format.bottomBorderColor,
                                 &format.topBorderColor, &format.diagonalBorderColor};
    for (int i = 0; i < 5; ++i)
    {
        edges[i].style = styles[i];
        edges[i].color = *colors[i];
    }
    diagonal = format.diagonalKind;
}

// Orders by line style first and by colour only between equal styles, so two edges are equivalent
// only when both agree.
bool operator<(const FileIndices::Borders::Border& a, const FileIndices::Borders::Border& b)
{
    if (a.style != b.style)
        return a.style < b.style;
    return Less(a.color, b.color);
}

// Compares edge by edge in index order and decides at the first difference. Both directions are
// tested, because "not less" alone does not tell a greater edge from an equal one.
bool operator<(const FileIndices::Borders& a, const FileIndices::Borders& b)
{
    for (int i = 0; i < 5; ++i)
    {
        if (a.edges[i] < b.edges[i])
            return true;
        if (b.edges[i] < a.edges[i])
            return false;
    }
    return a.diagonal < b.diagonal;
}

// Orders fills by each of their fields in turn, so fills are equivalent only when all of them
// agree. A field added to Fill must be added here too, or fills that differ only in it would count
// as the same one.
bool operator<(const FileIndices::Fill& a, const FileIndices::Fill& b)
{
    if (a.foreground != b.foreground)
        return Less(a.foreground, b.foreground);
    if (a.background != b.background)
        return Less(a.background, b.background);
    if (a.pattern != b.pattern)
        return a.pattern < b.pattern;
    if (a.gradient != b.gradient)
        return a.gradient < b.gradient;
    // The readers below set gradient and leave engineGradient at its default, so this last
    // comparison does not tell apart two fills that came from a file.
    return a.engineGradient < b.engineGradient;
}

namespace {

// The workbook's filter data in slot 0, or null when there is none or it is of another type. The
// const_cast lets readers that hold a const workbook add to the record, so constness of the
// workbook does not mean that the record stays unchanged. Callers have to test for null.
BookOpaqueFilterData* Record(const CWorkbook& workbook)
{
    return dynamic_cast<BookOpaqueFilterData*>(const_cast<CWorkbook&>(workbook).GetOpaqueFilterData(0));
}

// One SpreadsheetML colour: the attributes arrive in the order auto,
// indexed, rgb, theme, tint whatever the document's, and the colour is
// decided once they are all there.
class ColorReader : public iCT_Color_Builder
{
public:
    // Both arguments are kept as references. The target is usually a field of the reader that
    // asked for this one, so that reader must live until the attributes are finished.
    ColorReader(TB_Color& target, const CWorkbook& workbook) : m_target(target), m_workbook(workbook) {}
    void set_auto_Attribute(bool value) override { m_auto = value; }
    void set_indexed_Attribute(unsigned int value) override
    {
        m_hasIndexed = true;
        m_indexed = value;
    }
    void set_rgb_Attribute(unsigned int value) override
    {
        m_hasRgb = true;
        m_rgb = value;
    }
    void set_theme_Attribute(unsigned int value) override
    {
        m_hasTheme = true;
        m_theme = value;
    }
    void set_tint_Attribute(double value) override
    {
        m_hasTint = true;
        m_tint = value;
    }
    void FinishAttributes() override
    {
        // A missing, infinite or NaN tint counts as no tint.
        const double tint = m_hasTint && std::isfinite(m_tint) ? m_tint : 0;
        // With several attributes the first of auto, theme, rgb and indexed wins. A theme colour
        // keeps its tint beside it and can follow a change of theme; for the other kinds the tint
        // is worked into the RGB at once.
        if (m_auto)
            m_target = TB_Color(); // automatic
        else if (m_hasTheme)
            m_target = TB_Color::Themed(static_cast<int>(m_theme), tint);
        else if (m_hasRgb)
            m_target = TB_Color::Rgb(TintedRgb(RgbFromFile(m_rgb), tint));
        else if (m_hasIndexed)
        {
            // A tinted palette colour becomes the RGB it shows.
            const ORX::TB_Engine::TColorTable& palette = m_workbook.ColorTable();
            unsigned int rgb = 0;
            // An untinted entry stays an index and so follows the palette. The index is checked
            // before the lookup; one beyond the palette also stays an index, and its tint is then
            // not applied.
            if (tint != 0 && m_indexed < static_cast<unsigned>(palette.Count()))
            {
                palette.GetL(static_cast<int>(m_indexed), rgb);
                m_target = TB_Color::Rgb(TintedRgb(rgb, tint));
            }
            else
                m_target = TB_Color::Indexed(static_cast<int>(m_indexed));
        }
        else if (m_hasTint)
            m_target = TB_Color::Themed(0, tint);
        else
            m_target = TB_Color::Indexed(0);
    }

private:
    TB_Color& m_target;
    const CWorkbook& m_workbook;
    bool m_auto = false, m_hasIndexed = false, m_hasRgb = false, m_hasTheme = false, m_hasTint = false;
    uint32_t m_indexed = 0, m_rgb = 0, m_theme = 0;
    double m_tint = 0;
};

// Reads one custom number format. The attributes are only collected; the format is made at the end
// of the element, when both id and code are known.
class NumFmtReader : public iCT_NumFmt_Builder
{
public:
    NumFmtReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_numFmtId_Attribute(unsigned int value) override { m_id = value; }
    // Format codes and font names are escaped strings ("_xHHHH_").
    void set_formatCode_Attribute(const zvstring& value) override
    {
        m_code = value;
        ORX::XlsXFilter::UnescapeXstring(m_code);
    }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override
    {
        // A format the workbook already has by that id keeps its own code.
        ORX::TB_Engine::TFormatTable& formats = m_workbook.FormatTable();
        // Also covers an id declared twice in the file: the first one is in the table by then, so
        // the second changes nothing. The entry in numberFormats is already right in either case.
        for (int i = 0; i < formats.Count(); ++i)
            if (static_cast<uint32_t>(formats.GetL(i)->GetId()) == m_id)
                return;
        CsString code;
        code.append(m_code.data(), static_cast<unsigned int>(m_code.size()));
        // The table's index is not the file's id. If the format with id 164 lands at index 40,
        // numberFormats[164] is 40, and an xf with numFmtId 164 gets contentFormatIndex 40.
        const int index = formats.AddL(new ORX::TB_Engine::ExcelContentFormat(static_cast<int>(m_id), code));
        m_indices.numberFormats[m_id] = static_cast<uint32_t>(index);
    }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
    uint32_t m_id = 0;
    zvstring m_code;
};

class NumFmtsReader : public iCT_NumFmts_Builder
{
public:
    NumFmtsReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    // The count is ignored here and in the other lists; they grow with the elements that really
    // arrive, so a wrong count does no harm to the positions.
    void set_count_Attribute(unsigned int) override {}
    iCT_NumFmt_Builder* GetnumFmtBuilder() override { return new NumFmtReader(m_workbook, m_indices); }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

void SetFlag(TCellFont& font, uint32_t flag, bool on)
{
    font.styleFlags = on ? (font.styleFlags | flag) : (font.styleFlags & ~flag);
}

// Builds one font in m_font and what the engine's font lacks in m_extras. Each element adds
// exactly one entry to m_indices.fonts, whose position is the fontId that cell formats use.
class FontReader : public iCT_Font_Builder
{
public:
    // A font without b is of normal weight, as one with b val="0".
    FontReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices)
    {
        m_font.weight = 400;
    }
    void Set_name_Leaf(const zvstring& value) override
    {
        // The unique_ptr frees the string if unescaping throws; it is released only when the name
        // is handed to the table.
        std::unique_ptr<CsString> name(new CsString);
        ORX::XlsXFilter::AppendUnescapedXstring(*name, value);
        m_font.nameIndex = m_workbook.FontNameTable().AddL(name.release());
        m_named = true;
    }
    void Set_charset_Leaf(int value) override { m_font.charset = static_cast<int16_t>(value); }
    void Set_family_Leaf(int value) override { m_font.family = static_cast<int16_t>(value); }
    void Set_b_Leaf(bool value) override { m_font.weight = value ? 700 : 400; }
    // styleFlags holds the underline code in its three lowest bits and one bit for each of italic
    // (8), strike (16), subscript (32), superscript (64), outline (128) and shadow (256).
    void Set_i_Leaf(bool value) override { SetFlag(m_font, 8, value); }
    void Set_strike_Leaf(bool value) override { SetFlag(m_font, 16, value); }
    void Set_outline_Leaf(bool value) override { SetFlag(m_font, 128, value); }
    void Set_shadow_Leaf(bool value) override { SetFlag(m_font, 256, value); }
    // Kept as 1 or 0, so that an element with a false value differs from a missing one, for which
    // the test at the end of the font expects a negative number.
    void Set_condense_Leaf(bool value) override { m_extras.condense = value ? 1 : 0; }
    void Set_extend_Leaf(bool value) override { m_extras.extend = value ? 1 : 0; }
    iCT_Color_Builder* GetcolorBuilder() override { return new ColorReader(m_font.color, m_workbook); }
    void Set_sz_Leaf(double value) override
    {
        // Twentieths of a point, truncated; sizes outside the field give 0.
        const double twips = value * 20.0;
        // The range is tested before the cast, since converting a double that does not fit the
        // integer type is undefined; a NaN fails the test too. A size of 11.33 gives 226.6 and is
        // stored as 226, while 2000 gives 40000 and is stored as 0.
        m_font.height = twips >= 0 && twips < 32768 ? static_cast<int16_t>(twips) : 0;
        m_sized = true;
    }
    void Set_u_Leaf(ST_UnderlineValues::Values value) override
    {
        // The old underline code is cleared first: or-ing single (1) onto double (2) would give 3,
        // which has no row in the table.
        m_font.styleFlags = (m_font.styleFlags & ~7u) | UnderlineCode(value);
    }
    void Set_vertAlign_Leaf(ST_VerticalAlignRun::Values value) override
    {
        // The baseline value sets neither bit and needs no branch.
        if (value == ST_VerticalAlignRun::superscript)
            SetFlag(m_font, 64, true);
        else if (value == ST_VerticalAlignRun::subscript)
            SetFlag(m_font, 32, true);
    }
    void Set_scheme_Leaf(ST_FontScheme::Values value) override { m_extras.scheme = static_cast<int32_t>(value); }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override
    {
        // A font equal to the one at its own position stays there (the
        // built-in fonts of a new workbook are equal to each other; a saved
        // workbook read back keeps each at its place).
        ORX::TB_Engine::TFontTable& table = m_workbook.FontTable();
        // As every earlier font added one entry, the size of the list is this font's own position
        // in the file.
        const int position = static_cast<int>(m_indices.fonts.size());
        // A font without a name or a size (writers leave out what a font
        // does not change) has those of the file's first font, the one the
        // Normal style uses; the first has the engine's own default's. A
        // height of 0 would leave its cells' text undrawn.
        if ((!m_named || !m_sized) && table.Count() > 0)
        {
            // The first font of the file need not be at index 0 of the engine's table, so its
            // index is taken from the list; 0 serves while the list is still empty.
            const int base = m_indices.fonts.empty() ? 0 : static_cast<int>(m_indices.fonts[0]);
            const TCellFont& first = table.GetLForOutput(base < table.Count() ? base : 0);
            if (!m_named)
                m_font.nameIndex = first.nameIndex;
            if (!m_sized)
                m_font.height = first.height;
        }
        // Runs after the missing name and size were filled in, as they take part in the
        // comparison. Otherwise a font that a writer shortened would never equal the one at its
        // position and would be added again.
        const uint32_t index = static_cast<uint32_t>(
            position < table.Count() && table.GetLForOutput(position) == m_font ? position : table.AddL(m_font));
        m_indices.fonts.push_back(index);
        BookOpaqueFilterData* record = Record(m_workbook);
        if (record && (m_extras.scheme >= 0 || m_extras.condense >= 0 || m_extras.extend >= 0))
            record->fontExtras.insert({index, m_extras}); // the first font that became this one
    }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
    TCellFont m_font;
    bool m_named = false;
    bool m_sized = false;
    BookOpaqueFilterData::FontExtras m_extras;
};

class FontsReader : public iCT_Fonts_Builder
{
public:
    FontsReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_count_Attribute(unsigned int) override {}
    iCT_Font_Builder* GetfontBuilder() override { return new FontReader(m_workbook, m_indices); }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

class PatternFillReader : public iCT_PatternFill_Builder
{
public:
    PatternFillReader(const CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_patternType_Attribute(ST_PatternType::Values value) override
    {
        // The engine's pattern codes are the schema's positions.
        m_fill.pattern = static_cast<uint32_t>(value);
    }
    // The colour readers write straight into m_fill, which is why the fill is copied to the list
    // only when its children have ended.
    iCT_Color_Builder* GetfgColorBuilder() override { return new ColorReader(m_fill.foreground, m_workbook); }
    iCT_Color_Builder* GetbgColorBuilder() override { return new ColorReader(m_fill.background, m_workbook); }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override { m_indices.fills.push_back(m_fill); }

private:
    const CWorkbook& m_workbook;
    FileIndices& m_indices;
    FileIndices::Fill m_fill;
};

class FillReader : public iCT_Fill_Builder
{
public:
    FillReader(const CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    iCT_PatternFill_Builder* GetpatternFillBuilder() override { return new PatternFillReader(m_workbook, m_indices); }
    iCT_GradientFill_Builder* GetgradientFillBuilder() override
    {
        // The engine has no gradients: the cell gets the default fill and
        // the gradient is kept whole for the save.
        FileIndices::Fill fill;
        BookOpaqueFilterData* record = Record(m_workbook);
        if (!record)
        {
            // Without a record the gradient cannot be kept, but the default fill still takes its
            // place in the list, so that the fillIds after it keep pointing at the right fills.
            m_indices.fills.push_back(fill);
            return nullptr;
        }
        record->gradients.emplace_back();
        // The number is one-based because 0 means no gradient: the first one gets 1 and is found
        // again as gradients[0].
        fill.gradient = static_cast<uint32_t>(record->gradients.size());
        m_indices.fills.push_back(fill);
        // The builder writes into the entry just added through a reference, so nothing may be
        // added to or removed from gradients until this element has ended.
        return new ORX::OfficeOpenXML::OpaqueBuilder<iCT_GradientFill_Builder_Default>(record->gradients.back());
    }

private:
    const CWorkbook& m_workbook;
    FileIndices& m_indices;
};

class FillsReader : public iCT_Fills_Builder
{
public:
    FillsReader(const CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_count_Attribute(unsigned int) override {}
    iCT_Fill_Builder* GetfillBuilder() override { return new FillReader(m_workbook, m_indices); }

private:
    const CWorkbook& m_workbook;
    FileIndices& m_indices;
};

// Reads one side of a border directly into the Border of the BorderReader that made it. A side
// without a style attribute keeps the default style.
class EdgeReader : public iCT_BorderPr_Builder
{
public:
    EdgeReader(FileIndices::Borders::Border& edge, const CWorkbook& workbook) : m_edge(edge), m_workbook(workbook) {}
    void set_style_Attribute(ST_BorderStyle::Values value) override { m_edge.style = BorderStyleCode(value); }
    iCT_Color_Builder* GetcolorBuilder() override { return new ColorReader(m_edge.color, m_workbook); }

private:
    FileIndices::Borders::Border& m_edge;
    const CWorkbook& m_workbook;
};

class BorderReader : public iCT_Border_Builder
{
public:
    BorderReader(const CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    // Bit 2 is the rising diagonal and bit 1 the falling one, so a border with both has 3. The
    // line style and colour are shared and come from edge 4.
    void set_diagonalUp_Attribute(bool value) override
    {
        if (value)
            m_borders.diagonal |= 2;
    }
    void set_diagonalDown_Attribute(bool value) override
    {
        if (value)
            m_borders.diagonal |= 1;
    }
    void set_outline_Attribute(bool) override {}
    // The index given here must match the order in FileIndices::Borders::Borders and in
    // set_borderId_Attribute: 0 left, 1 right, 2 bottom, 3 top, 4 diagonal.
    iCT_BorderPr_Builder* GetleftBuilder() override { return edge(0); }
    iCT_BorderPr_Builder* GetrightBuilder() override { return edge(1); }
    iCT_BorderPr_Builder* GetbottomBuilder() override { return edge(2); }
    iCT_BorderPr_Builder* GettopBuilder() override { return edge(3); }
    iCT_BorderPr_Builder* GetdiagonalBuilder() override { return edge(4); }
    // The inner lines of a range have no place among the five edges, so no reader is made for them
    // and nothing of them is kept.
    iCT_BorderPr_Builder* GetverticalBuilder() override { return nullptr; }
    iCT_BorderPr_Builder* GethorizontalBuilder() override { return nullptr; }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override { m_indices.borders.push_back(m_borders); }

private:
    iCT_BorderPr_Builder* edge(int i) { return new EdgeReader(m_borders.edges[i], m_workbook); }
    const CWorkbook& m_workbook;
    FileIndices& m_indices;
    FileIndices::Borders m_borders;
};

class BordersReader : public iCT_Borders_Builder
{
public:
    BordersReader(const CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_count_Attribute(unsigned int) override {}
    iCT_Border_Builder* GetborderBuilder() override { return new BorderReader(m_workbook, m_indices); }

private:
    const CWorkbook& m_workbook;
    FileIndices& m_indices;
};

// Writes the alignment straight into the cell format under construction. Settings beyond
// horizontal, vertical and wrap also raise hasExtraSettings, even when the attribute only spells
// out a default.
class AlignmentReader : public iCT_CellAlignment_Builder
{
public:
    explicit AlignmentReader(TCellFormat& format) : m_format(format) {}
    void set_horizontal_Attribute(ST_HorizontalAlignment::Values value) override
    {
        m_format.horAlign = HorizontalCode(value);
    }
    void set_vertical_Attribute(ST_VerticalAlignment::Values value) override { m_format.verAlign = VerticalCode(value); }
    void set_textRotation_Attribute(unsigned int value) override
    {
        // Only the low eight bits are stored: 255 is kept, 256 would become 0.
        m_format.rotation = static_cast<uint8_t>(value);
        m_format.hasExtraSettings = true;
    }
    void set_wrapText_Attribute(bool value) override { m_format.wrapText = value; }
    void set_indent_Attribute(unsigned int value) override
    {
        // Cut to eight bits like the rotation.
        m_format.indent = static_cast<uint8_t>(value);
        m_format.hasExtraSettings = true;
    }
    void set_relativeIndent_Attribute(int) override {}
    void set_justifyLastLine_Attribute(bool value) override
    {
        m_format.justifyLastLine = value;
        m_format.hasExtraSettings = true;
    }
    void set_shrinkToFit_Attribute(bool value) override
    {
        m_format.shrinkToFit = value;
        m_format.hasExtraSettings = true;
    }
    void set_mergeCell_Attribute(bool value) override
    {
        m_format.mergeCell = value;
        m_format.hasExtraSettings = true;
    }
    void set_readingOrder_Attribute(unsigned int value) override
    {
        m_format.readingOrder = static_cast<int32_t>(value);
        m_format.hasExtraSettings = true;
    }

private:
    TCellFormat& m_format;
};

// Writes the protection into the cell format under construction. The file's hidden attribute
// concerns the cell's formula, hence formulaHidden.
class ProtectionReader : public iCT_CellProtection_Builder
{
public:
    explicit ProtectionReader(TCellFormat& format) : m_format(format) {}
    void set_locked_Attribute(bool value) override
    {
        m_format.locked = value;
        m_format.hasExtraSettings = true;
    }
    void set_hidden_Attribute(bool value) override
    {
        m_format.formulaHidden = value;
        m_format.hasExtraSettings = true;
    }

private:
    TCellFormat& m_format;
};

// Keys of kept cell-format extras, unique in the process (0 is none).
uint32_t NewKeptLookKey()
{
    // Atomic, so that workbooks read on different threads at the same time never get the same key
    // from one step of the counter.
    static std::atomic<uint32_t> last{0};
    uint32_t key = ++last;
    // The counter passes 0 when it wraps around, and 0 in keptLook means that a format has no
    // extras.
    while (key == 0)
        key = ++last;
    return key;
}

// A hash of fields a cell format's equality compares (formats that are
// equal hash alike; colours are left out).
uint64_t FormatHash(const TCellFormat& f)
{
    // Every field listed here must be one that equality compares. With any other field, equal
    // formats could get different hashes, and addWithExtras would miss the existing one and add a
    // duplicate. Leaving a field out only costs time, as the candidates are compared in full.
    const int64_t fields[] = {f.fontIndex,         f.contentFormatIndex,   static_cast<int64_t>(f.horAlign),
                              static_cast<int64_t>(f.verAlign),            f.fillPattern,
                              f.parentIndex,       static_cast<int64_t>(f.leftBorderStyle),
                              static_cast<int64_t>(f.rightBorderStyle),    static_cast<int64_t>(f.topBorderStyle),
                              static_cast<int64_t>(f.bottomBorderStyle),   f.rotation,
                              f.indent,            f.isStyle ? 1 : 0,      f.wrapText ? 1 : 0,
                              f.locked ? 1 : 0,    f.keptLook};
    uint64_t h = 14695981039346656037ull;
    // Each field is mixed in before the multiplication, so its place in the list counts: a left
    // border alone and a right border alone hash differently.
    for (const int64_t v : fields)
        h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
    return h;
}

// Builds one cell format by resolving its ids through the lists in FileIndices, which must
// therefore be complete before the first xf. At the end a cellStyleXfs entry goes to the book
// record, and a cellXfs entry to the engine's table with its index noted in cellFormats.
class XfReader : public iCT_Xf_Builder
{
public:
    // style: an entry of cellStyleXfs, kept in the book record instead of
    // the engine's table.
    XfReader(CWorkbook& workbook, FileIndices& indices, bool style = false)
        : m_workbook(workbook), m_indices(indices), m_style(style)
    {
        // An xf without a fontId uses the file's first font, which may lie at any index of the
        // engine's table.
        if (!indices.fonts.empty())
            m_format.fontIndex = static_cast<int32_t>(indices.fonts[0]);
    }
    void set_numFmtId_Attribute(unsigned int value) override
    {
        // An id that neither the workbook nor the file defines leaves the default number format,
        // and is not counted as a bad reference.
        const auto found = m_indices.numberFormats.find(value);
        if (found != m_indices.numberFormats.end())
            m_format.contentFormatIndex = static_cast<int32_t>(found->second);
    }
    void set_fontId_Attribute(unsigned int value) override
    {
        if (value < m_indices.fonts.size())
            m_format.fontIndex = static_cast<int32_t>(m_indices.fonts[value]);
        else
            ++m_indices.badReferences; // stays at the first font
    }
    void set_fillId_Attribute(unsigned int value) override
    {
        // An id past the end counts as bad and falls back to the first fill: fillId 7 in a list of
        // 3 uses fill 0. With no fills at all the format keeps its defaults.
        if (value >= m_indices.fills.size())
        {
            ++m_indices.badReferences;
            if (m_indices.fills.empty())
                return;
            value = 0;
        }
        const FileIndices::Fill& fill = m_indices.fills[value];
        // Only the gradient's number is taken here; the gradient itself is looked up once the
        // element has ended.
        m_extras.gradient = fill.gradient;
        m_format.patternColor = fill.foreground;
        m_format.patternBackColor = fill.background;
        m_format.fillPattern = static_cast<int32_t>(fill.pattern);
    }
    void set_borderId_Attribute(unsigned int value) override
    {
        // Treated like a bad fillId: counted, then the first border, or the defaults when the list
        // is empty.
        if (value >= m_indices.borders.size())
        {
            ++m_indices.badReferences;
            if (m_indices.borders.empty())
                return;
            value = 0;
        }
        const FileIndices::Borders& b = m_indices.borders[value];
        m_format.leftBorderStyle = b.edges[0].style;
        m_format.rightBorderStyle = b.edges[1].style;
        m_format.bottomBorderStyle = b.edges[2].style;
        m_format.topBorderStyle = b.edges[3].style;
        m_format.diagonalBorderStyle = b.edges[4].style;
        m_format.diagonalKind = b.diagonal;
        // The colours are passed in edge order, left, right, bottom, top, diagonal, the same order
        // as the styles above.
        m_format.SetBorderColors(b.edges[0].color, b.edges[1].color, b.edges[2].color, b.edges[3].color,
                                 b.edges[4].color);
    }
    void set_xfId_Attribute(unsigned int value) override
    {
        // The flag tells xfId="0" from a missing attribute; both would leave xfId at 0.
        m_extras.hasXfId = true;
        m_extras.xfId = value;
    }
    void set_quotePrefix_Attribute(bool value) override
    {
        flag(Extras::kQuotePrefix, value);
        // The editor shows the apostrophe of such a cell's text.
        m_format.quotePrefix = value;
    }
    void set_pivotButton_Attribute(bool value) override { flag(Extras::kPivotButton, value); }
    // The apply attributes do not change the format. Their presence and value are kept for the
    // save, which can then tell applyFont="0" from no applyFont at all.
    void set_applyNumberFormat_Attribute(bool value) override { flag(Extras::kApplyNumberFormat, value); }
    void set_applyFont_Attribute(bool value) override { flag(Extras::kApplyFont, value); }
    void set_applyFill_Attribute(bool value) override { flag(Extras::kApplyFill, value); }
    void set_applyBorder_Attribute(bool value) override { flag(Extras::kApplyBorder, value); }
    void set_applyAlignment_Attribute(bool value) override { flag(Extras::kApplyAlignment, value); }
    void set_applyProtection_Attribute(bool value) override { flag(Extras::kApplyProtection, value); }
    iCT_CellAlignment_Builder* GetalignmentBuilder() override { return new AlignmentReader(m_format); }
    iCT_CellProtection_Builder* GetprotectionBuilder() override { return new ProtectionReader(m_format); }
    iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override
    {
        BookOpaqueFilterData* record = Record(m_workbook);
        // Set from the file's gradient even when the conversion below fails, so the format still
        // shows that its fill has a kept original.
        m_format.keptFill = m_extras.gradient != 0;
        // The engine's form of the gradient, which a save as .xls and a
        // paste into another workbook carry.
        TCellGradient gradient;
        // The number is one-based, so it is checked against the size and then lowered by one. If
        // the element cannot be expressed as an engine gradient, the format keeps only the number
        // in its extras.
        if (record && m_extras.gradient && m_extras.gradient <= record->gradients.size() &&
            GradientOfElement(record->gradients[m_extras.gradient - 1], gradient))
            m_format.gradient = m_workbook.GradientTable().Add(gradient);
        // Style entries must not reach cellFormats: cells name their format by its position among
        // the cellXfs alone. Without a record a style entry is dropped.
        if (m_style)
        {
            if (record)
                record->styleFormats.push_back({m_format, m_extras});
            return;
        }
        // One entry for each xf, duplicates included, so that cellFormats[n] is the engine format
        // of the file's n-th one. Two equal xfs simply hold the same engine index twice.
        m_indices.cellFormats.push_back(record ? addWithExtras(*record) : static_cast<uint32_t>(
                                                                               m_workbook.CellFormatTable().AddL(m_format)));
    }

private:
    typedef BookOpaqueFilterData::FormatExtras Extras;

    // The engine format equal to this one, its kept extras named by the
    // format's key, else a new one: a cell format that differs only in its
    // gradient, quote prefix or named style keeps its own engine format, and
    // the formats an edit derives from it keep the key, so that none of them
    // is lost on save.
    uint32_t addWithExtras(BookOpaqueFilterData& record)
    {
        ORX::TB_Engine::TCellFormatTable& table = m_workbook.CellFormatTable();
        // The key has to be set before any comparison or hash, since keptLook takes part in both.
        // That is what keeps two formats apart that differ only in their extras.
        if (m_extras.hasXfId || m_extras.present || m_extras.gradient)
            m_format.keptLook = keyOf(record);
        // A built-in format written by a save reads back without what a
        // cellXfs entry cannot hold (its style flag, parent, unused border
        // colours). At its own position it is that built-in format again, so
        // that loading a saved workbook adds no formats and a second save
        // keeps every cell's index.
        const int position = static_cast<int>(m_indices.cellFormats.size());
        // Both sides go through AsStored, so only what an entry can express is compared. The
        // position itself is returned, and not the first equal format, because built-in formats
        // may equal each other in this form.
        if (position <= kLastBuiltInFormat && position < table.Count() &&
            AsStored(table.GetLForOutput(position)) == AsStored(m_format))
            return static_cast<uint32_t>(position);
        // The first equal format, found through the hash of the formats read
        // so far (the table only grows at its end).
        for (; m_indices.formatsIndexed < table.Count(); ++m_indices.formatsIndexed)
            m_indices.formatsByHash.emplace(FormatHash(table.GetLForOutput(m_indices.formatsIndexed)),
                                            m_indices.formatsIndexed);
        // The hash only picks candidates; equality decides. Among equal formats the lowest index
        // is taken, whatever order the container yields them in, so the result is the one a search
        // from the start of the table would give.
        int first = -1;
        const auto candidates = m_indices.formatsByHash.equal_range(FormatHash(m_format));
        for (auto c = candidates.first; c != candidates.second; ++c)
            if ((first < 0 || c->second < first) && table.GetLForOutput(c->second) == m_format)
                first = c->second;
        if (first >= 0)
            return static_cast<uint32_t>(first);
        // No equal format exists, so this one is appended without another search. formatsIndexed
        // still ends before it, and the next call adds it to the hash table.
        return static_cast<uint32_t>(table.AppendL(m_format));
    }

    // The key of these extras in the record: the one given to equal extras
    // before, else a new one.
    uint32_t keyOf(BookOpaqueFilterData& record) const
    {
        // All the extras take part, present as well as values: applyFont="0" sets a bit in present
        // only, a missing applyFont sets none, and the two get different keys. A field added to
        // the extras must be added here, or formats that differ in it would share one key.
        const std::array<uint32_t, 5> value = {m_extras.hasXfId ? 1u : 0u, m_extras.xfId, m_extras.present,
                                               m_extras.values, m_extras.gradient};
        const auto found = m_indices.keptLooks.find(value);
        if (found != m_indices.keptLooks.end())
            return found->second;
        const uint32_t key = NewKeptLookKey();
        // The record keeps the extras by key for the save; keptLooks is the way back from extras
        // to key that later formats of this read use.
        record.formatExtras[key] = m_extras;
        m_indices.keptLooks.emplace(value, key);
        return key;
    }

    // A cell format as a cellXfs entry stores it.
    static TCellFormat AsStored(TCellFormat format)
    {
        // The format came in by value, so clearing fields here does not touch the table's entry or
        // m_format.
        format.isStyle = false;
        format.parentIndex = 0;
        format.hasExtraSettings = false;
        format.hasBorders = false;
        format.mergeCell = false;
        format.applyProtection = false;
        format.quotePrefix = false;
        format.pivotButton = false;
        // The colour of an edge without a line is not visible and may be missing in the file, so
        // it is set to one fixed colour on both sides of the comparison.
        const TB_Color none = TB_Color::Indexed(0);
        if (format.leftBorderStyle == 0)
            format.leftBorderColor = none;
        if (format.rightBorderStyle == 0)
            format.rightBorderColor = none;
        if (format.bottomBorderStyle == 0)
            format.bottomBorderColor = none;
        if (format.topBorderStyle == 0)
            format.topBorderColor = none;
        if (format.diagonalBorderStyle == 0)
            format.diagonalBorderColor = none;
        return format;
    }

    // Positions 0 to 20, that is 21 formats; later ones are always looked up by content.
    static const int kLastBuiltInFormat = 20;

    // Records both that the attribute was there and what it said. A bit in values means something
    // only when the same bit is set in present.
    void flag(uint32_t bit, bool value)
    {
        m_extras.present |= bit;
        m_extras.values = value ? (m_extras.values | bit) : (m_extras.values & ~bit);
    }

    CWorkbook& m_workbook;
    FileIndices& m_indices;
    bool m_style;
    TCellFormat m_format;
    Extras m_extras;
};

// Differs from CellXfsReader only in the last argument of XfReader, which sends the entries to the
// record's styleFormats.
class CellStyleXfsReader : public iCT_CellStyleXfs_Builder
{
public:
    CellStyleXfsReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_count_Attribute(unsigned int) override {}
    iCT_Xf_Builder* GetxfBuilder() override { return new XfReader(m_workbook, m_indices, true); }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

class CellXfsReader : public iCT_CellXfs_Builder
{
public:
    CellXfsReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    void set_count_Attribute(unsigned int) override {}
    iCT_Xf_Builder* GetxfBuilder() override { return new XfReader(m_workbook, m_indices); }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

// One palette entry, noted by its list: the table grows by a fixed step, so
// entries are stored once the list has ended, the last first (one growth).
struct PaletteEntry
{
    // Stays false for an entry without an rgb attribute and for gaps made by growing the list, so
    // that the palette keeps its own colour there.
    bool set = false;
    uint32_t rgb = 0;
};

class RgbColorReader : public iCT_RgbColor_Builder
{
public:
    RgbColorReader(std::vector<PaletteEntry>& entries, FileIndices& indices, size_t position)
        : m_entries(entries), m_indices(indices), m_position(position) {}
    void set_rgb_Attribute(unsigned int value) override
    {
        // An entry beyond the largest index the palette can hold is counted and dropped before the
        // list grows, so a very long list takes no memory for it.
        if (m_position > static_cast<size_t>(ORX::TB_Engine::TColorTable::kMaxReserveIndex))
        {
            ++m_indices.droppedPalette;
            return;
        }
        // Entries passed over by a missing rgb are created here as unset ones: if positions 0 and
        // 1 had none, position 2 makes the list three long.
        if (m_entries.size() <= m_position)
            m_entries.resize(m_position + 1);
        m_entries[m_position].set = true;
        m_entries[m_position].rgb = RgbFromFile(value);
    }

private:
    std::vector<PaletteEntry>& m_entries;
    FileIndices& m_indices;
    size_t m_position;
};

class IndexedColorsReader : public iCT_IndexedColors_Builder
{
public:
    IndexedColorsReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    // The position advances with each element, even one without a colour, because a palette index
    // is the element's place in the list.
    iCT_RgbColor_Builder* GetrgbColorBuilder() override { return new RgbColorReader(m_entries, m_indices, m_next++); }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override
    {
        ORX::TB_Engine::TColorTable& palette = m_workbook.ColorTable();
        // Testing before the decrement lets an unsigned index run down to 0 and stop: three
        // entries are visited as 2, 1, 0, and an empty list not at all.
        for (size_t i = m_entries.size(); i-- > 0;)
            if (m_entries[i].set)
                palette.ReserveAndSetL(static_cast<int>(i), m_entries[i].rgb);
    }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
    std::vector<PaletteEntry> m_entries;
    size_t m_next = 0;
};

class ColorsReader : public iCT_Colors_Builder
{
public:
    ColorsReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    iCT_IndexedColors_Builder* GetindexedColorsBuilder() override
    {
        return new IndexedColorsReader(m_workbook, m_indices);
    }
    iCT_MRUColors_Builder* GetmruColorsBuilder() override
    {
        BookOpaqueFilterData* record = Record(m_workbook);
        if (!record)
            return nullptr;
        // The record owns the node and the builder only fills it, so the record must not be
        // replaced while the element is read. A second mruColors element starts afresh.
        record->mruColors.reset(new ORX::OfficeOpenXML::XmlNode);
        return new ORX::OfficeOpenXML::OpaqueBuilder<iCT_MRUColors_Builder_Default>(*record->mruColors);
    }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

// Hands each list of the style sheet to its reader. Lists the engine understands are read into
// tables; cellStyles, dxfs, tableStyles and the extension list are captured as XML in the record.
class StylesheetReader : public iCT_Stylesheet_Builder
{
public:
    StylesheetReader(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices)
    {
        // Every number format the workbook has, by id (a later one of the
        // same id wins).
        ORX::TB_Engine::TFormatTable& formats = workbook.FormatTable();
        // Files use built-in ids without declaring them in numFmts, so the map has to be filled
        // before the first xf is read; otherwise such a format would be taken as unknown.
        for (int i = 0; i < formats.Count(); ++i)
            indices.numberFormats[static_cast<uint32_t>(formats.GetL(i)->GetId())] = static_cast<uint32_t>(i);
    }
    iCT_NumFmts_Builder* GetnumFmtsBuilder() override { return new NumFmtsReader(m_workbook, m_indices); }
    iCT_Fonts_Builder* GetfontsBuilder() override { return new FontsReader(m_workbook, m_indices); }
    iCT_Fills_Builder* GetfillsBuilder() override { return new FillsReader(m_workbook, m_indices); }
    iCT_Borders_Builder* GetbordersBuilder() override { return new BordersReader(m_workbook, m_indices); }
    iCT_CellStyleXfs_Builder* GetcellStyleXfsBuilder() override
    {
        // Without a record there is nowhere to put style formats, so the list is not read.
        // hasStyleFormats is set even for an empty list, which tells it from a missing one.
        BookOpaqueFilterData* record = Record(m_workbook);
        if (!record)
            return nullptr;
        // A second list replaces the first, as a second element of the
        // other lists does.
        record->hasStyleFormats = true;
        record->styleFormats.clear();
        return new CellStyleXfsReader(m_workbook, m_indices);
    }
    iCT_CellXfs_Builder* GetcellXfsBuilder() override { return new CellXfsReader(m_workbook, m_indices); }
    iCT_CellStyles_Builder* GetcellStylesBuilder() override
    {
        return keep<iCT_CellStyles_Builder_Default>(&BookOpaqueFilterData::cellStyles);
    }
    iCT_Dxfs_Builder* GetdxfsBuilder() override { return keep<iCT_Dxfs_Builder_Default>(&BookOpaqueFilterData::dxfs); }
    iCT_TableStyles_Builder* GettableStylesBuilder() override
    {
        return keep<iCT_TableStyles_Builder_Default>(&BookOpaqueFilterData::tableStyles);
    }
    iCT_Colors_Builder* GetcolorsBuilder() override { return new ColorsReader(m_workbook, m_indices); }
    iCT_ExtensionList_Builder* GetextLstBuilder() override
    {
        return keep<iCT_ExtensionList_Builder_Default>(&BookOpaqueFilterData::stylesExtLst);
    }

private:
    // The element captured whole into a slot of the book record (none
    // without a record).
    template <class B>
    B* keep(std::unique_ptr<ORX::OfficeOpenXML::XmlNode> BookOpaqueFilterData::*slot)
    {
        // The slot is a pointer to a member of the record, so one function serves all captured
        // elements. An earlier capture in the slot is freed before the new one begins.
        BookOpaqueFilterData* record = Record(m_workbook);
        if (!record)
            return nullptr;
        (record->*slot).reset(new ORX::OfficeOpenXML::XmlNode);
        return new ORX::OfficeOpenXML::OpaqueBuilder<B>(*(record->*slot));
    }

    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

class StylesRoot : public istyleSheet_Builder
{
public:
    StylesRoot(CWorkbook& workbook, FileIndices& indices) : m_workbook(workbook), m_indices(indices) {}
    iCT_Stylesheet_Builder* GetstyleSheetBuilder() override { return new StylesheetReader(m_workbook, m_indices); }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
};

} // namespace

namespace {

// An unsigned attribute's value, or false when it is not a number.
bool unsignedOf(const zvstring& text, uint32_t& value)
{
    // Nine digits reach at most 999,999,999, which fits 32 bits, so the loop needs no overflow
    // test. Ten digits, an empty text, a sign or a blank give false, and value is then left as it
    // was.
    if (text.empty() || text.size() > 9)
        return false;
    uint32_t v = 0;
    for (const unsigned short c : text)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// "1" and "true" give true; "0", "false" and an empty text give false.
bool trueOf(const zvstring& text)
{
    return text.size() == 1 ? text[0] == '1' : text.size() == 4 && text[0] == 't';
}

} // namespace

// Makes engine styles of the file's cellStyles and links the cell formats to them. It needs the
// style formats, the captured cellStyles and the finished cell formats, so it belongs after the
// style sheet has been read. Without the first two it returns and leaves the workbook's styles
// alone.
void ReadNamedStyles(CWorkbook& workbook)
{
    BookOpaqueFilterData* record = Record(workbook);
    if (!record || !record->hasStyleFormats || !record->cellStyles)
        return;
    workbook.StyleFormatTable().Reset();
    // Names are compared as codes of their local part, so the prefix a writer chose does not
    // matter.
    const unsigned kName = XlsxLocalCode(u"name"), kXfId = XlsxLocalCode(u"xfId"),
                   kBuiltinId = XlsxLocalCode(u"builtinId"), kLevel = XlsxLocalCode(u"iLevel"),
                   kHidden = XlsxLocalCode(u"hidden"), kCellStyle = XlsxLocalCode(u"cellStyle");
    // From the file's xfId to the engine's style index, filled in the first loop and used in the
    // second.
    std::map<uint32_t, int> styleOfXfId;
    // An upper bound: children that are not cellStyle count here too, so the table may reserve
    // more room than it needs but never too little for the styles taken.
    const size_t most = std::min(record->cellStyles->Children().size(),
                                 static_cast<size_t>(ORX::TB_Engine::kMostFileCellStyles));
    workbook.StyleTable().Reserve(static_cast<uint32_t>(workbook.StyleTable().Count() + most));
    size_t taken = 0;
    for (const ORX::OfficeOpenXML::XmlNode::Child& c : record->cellStyles->Children())
    {
        // The limit applies to styles really added; entries skipped for a missing format do not
        // use it up.
        if (c.first.GetLocalName() != kCellStyle || taken >= most)
            continue;
        CsString name;
        uint32_t xfId = 0, builtinId = 0, level = 0;
        bool hasXfId = false, builtIn = false, hidden = false;
        for (const auto& a : c.second.Attributes())
        {
            const unsigned local = a.first.GetLocalName();
            if (local == kName)
                name.append(a.second.data(), static_cast<uint32_t>(a.second.size()));
            else if (local == kXfId)
                hasXfId = unsignedOf(a.second, xfId);
            else if (local == kBuiltinId)
                builtIn = unsignedOf(a.second, builtinId) && builtinId <= 53;
            else if (local == kLevel)
                unsignedOf(a.second, level);
            else if (local == kHidden)
                hidden = trueOf(a.second);
        }
        // A style whose format is not there is left to the kept markup.
        if (!hasXfId || xfId >= record->styleFormats.size())
            continue;
        // A builtinId that is missing, not a number or above 53 makes a custom style, passed as
        // -1. The level is cut to its three lowest bits, so it stays within 0 to 7 and a 9 would
        // become 1.
        const int index = ORX::TB_Engine::AddCellStyleL(workbook, name, builtIn ? static_cast<int>(builtinId) : -1,
                                                        static_cast<int>(level & 7),
                                                        record->styleFormats[xfId].first, -1, hidden);
        ++taken;
        // When two styles name the same xfId, emplace keeps the first, and cell formats with that
        // xfId link to it. The next line still records the xfId for each of the styles.
        styleOfXfId.emplace(xfId, index);
        record->xfIdOfStyle[index] = xfId;
    }
    // The size of the style table once the file's styles are in, so a style added later can be
    // told by an index at or above it.
    record->stylesRead = workbook.StyleTable().Count();
    // Each cell format keeps its link to its style.
    ORX::TB_Engine::TCellFormatTable& table = workbook.CellFormatTable();
    for (int i = 0; i < table.Count(); ++i)
    {
        const TCellFormat& f = table.GetLForOutput(i);
        // Without a key there are no extras and so no xfId to follow. Formats that belong to a
        // style are not cell formats and are passed over.
        if (!f.keptLook || f.isStyle)
            continue;
        const auto extras = record->formatExtras.find(f.keptLook);
        if (extras == record->formatExtras.end() || !extras->second.hasXfId)
            continue;
        // No entry means that the style was skipped above; the format then keeps its present link.
        // One that is already right is not written again.
        const auto style = styleOfXfId.find(extras->second.xfId);
        if (style == styleOfXfId.end() || style->second == f.styleIndex)
            continue;
        // f refers to the table's own entry, so the change is made on a copy and stored at the
        // same index, which keeps the indices in cellFormats valid. styleIndex is not among the
        // fields of FormatHash, so the hashes collected earlier still hold.
        TCellFormat linked = f;
        linked.styleIndex = style->second;
        table.SetL(i, linked);
    }
}

// The entry point of the reader tree. The builders keep references to both arguments, so workbook
// and indices must outlive the whole parse.
istyleSheet_Builder* NewStylesRootBuilder(CWorkbook& workbook, FileIndices& indices)
{
    return new StylesRoot(workbook, indices);
}

// Gives other readers the same colour rules. The target is written when the attributes have ended
// and keeps its old value until then.
iCT_Color_Builder* NewColorReader(TB_Color& target, const CWorkbook& workbook)
{
    return new ColorReader(target, workbook);
}

} } // namespace ORX::XlsXFilter
