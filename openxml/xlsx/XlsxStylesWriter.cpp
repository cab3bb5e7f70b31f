// The styles part written from the engine's tables: number formats, fonts,
// the fills and borders the cell formats use (numbered on the way), the cell
// formats in engine order, the palette, and what the book record kept of the
// part that was read.
#include "openxml/xlsx/XlsxStyles.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellStyles.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/Opaque.h"
#include "openxml/spreadsheetml/SmlChoice.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxGradients.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"
#include "openxml/xlsx/XlsxValues.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace XlsXFilter {

using namespace ::XlsX::SML;
using ORX::ObjectOrNothing;
using ORX::OfficeOpenXML::OpaqueGenerator;
using ORX::OfficeOpenXML::XmlNode;
using ORX::TB_Engine::CWorkbook;
using ORX::TB_Engine::TB_Color;
using ORX::TB_Engine::TCellFont;
using ORX::TB_Engine::TCellFormat;
typedef BookOpaqueFilterData::FormatExtras FormatExtras;
typedef BookOpaqueFilterData::FontExtras FontExtras;

namespace {

// The result is null when the workbook holds no opaque data at index 0 or holds data of another
// type, as the dynamic_cast then fails. The callers therefore test the pointer before reading kept
// extras, and null means that nothing was kept. The const_cast is needed to call the accessor on a
// const workbook; the record comes back const, so nothing is changed through it.
const BookOpaqueFilterData* StoredRecord(const CWorkbook& workbook)
{
    return dynamic_cast<const BookOpaqueFilterData*>(const_cast<CWorkbook&>(workbook).GetOpaqueFilterData(0));
}

// ---- colours ----

class ColorWriter : public iCT_Color_Generator
{
public:
    // Null for the automatic colour (and kinds no file holds): the element
    // is left out, which means automatic.
    static iCT_Color_Generator* CreateIfApplicable(const TB_Color& read, const CWorkbook& workbook)
    {
        // A colour the editor added past the 64 entries that a file's
        // palette holds has no index there (64 and on name system colours):
        // it goes as its value.
        TB_Color color = read;
        unsigned int added = 0;
        // An index of 64 or more is converted while the engine's table has a valid entry there.
        // For example, index 70 with an entry becomes an RGB colour and goes out as rgb, while
        // index 64 without an entry stays an index and goes out as indexed 64.
        if (color.kind == TB_Color::kIndexed && static_cast<int32_t>(color.value) >= 64 &&
            workbook.ColorTable().IsValid(static_cast<int>(color.value)))
        {
            workbook.ColorTable().GetL(static_cast<int>(color.value), added);
            color = TB_Color::Rgb(added);
        }
        // The signed test refuses indexed values with the top bit set: 0xFFFFFFFF reads as -1, so
        // null is returned and the element is left out. RGB and themed values are taken without a
        // range test.
        if ((color.kind == TB_Color::kIndexed && static_cast<int32_t>(color.value) >= 0) ||
            color.kind == TB_Color::kRgb || color.kind == TB_Color::kThemed)
            return new ColorWriter(color);
        return nullptr;
    }
    // A colour has one kind, so at most one of indexed, rgb and theme returns a value for it. The
    // other getters return an empty object, which leaves their attribute out.
    ObjectOrNothing<unsigned int> Get_indexed_Attribute() override
    {
        return m_color.kind == TB_Color::kIndexed ? Some<unsigned int>(m_color.value) : ObjectOrNothing<unsigned int>();
    }
    // The engine keeps blue in the high byte and the file keeps red there. Pure red is 0x000000FF
    // in the engine; RgbToFile turns it into 0x00FF0000 and the alpha byte makes it 0xFFFF0000.
    // The mask drops whatever the engine holds in the top byte before the conversion.
    ObjectOrNothing<unsigned int> Get_rgb_Attribute() override
    {
        // Opaque: an alpha of 00 would be a transparent colour.
        return m_color.kind == TB_Color::kRgb ? Some<unsigned int>(0xFF000000u | RgbToFile(m_color.value & 0xFFFFFFu))
                                              : ObjectOrNothing<unsigned int>();
    }
    ObjectOrNothing<unsigned int> Get_theme_Attribute() override
    {
        return m_color.kind == TB_Color::kThemed ? Some<unsigned int>(m_color.value) : ObjectOrNothing<unsigned int>();
    }
    // The tint goes with a themed colour alone and is written even when it is 0.
    ObjectOrNothing<double> Get_tint_Attribute() override
    {
        return m_color.kind == TB_Color::kThemed ? Some(m_color.tint) : ObjectOrNothing<double>();
    }

private:
    explicit ColorWriter(const TB_Color& color) : m_color(color) {}
    // The colour after the palette conversion, held by value, so it can differ from the one in the
    // engine's font, fill or border.
    TB_Color m_color;
};

// A palette entry. Its alpha byte is 00, as Excel writes the palette:
// LibreOffice reads an entry of alpha FF as a transparent colour, so that
// every cell, font and line in a palette colour would lose it.
class RgbColorWriter : public iCT_RgbColor_Generator
{
public:
    explicit RgbColorWriter(unsigned int bgr) : m_bgr(bgr) {}
    ObjectOrNothing<unsigned int> Get_rgb_Attribute() override
    {
        // The mask clears the top byte, so the alpha written is 00 whatever the table holds there.
        // This differs on purpose from the rgb attribute in ColorWriter, which sets alpha to FF.
        return Some<unsigned int>(RgbToFile(m_bgr & 0xFFFFFFu));
    }

private:
    unsigned int m_bgr;
};

// Hands out one palette entry per call and null at the end. An entry's position in the element is
// the index that colours refer to, so entries must go out in table order without gaps.
class IndexedColorsWriter : public iCT_IndexedColors_Generator
{
public:
    explicit IndexedColorsWriter(const CWorkbook& workbook) : m_workbook(workbook) {}
    iCT_RgbColor_Generator* Get_rgbColor_Generator() override
    {
        // A file's palette holds 64 entries; colours added past them go as
        // their values.
        const ORX::TB_Engine::TColorTable& palette = m_workbook.ColorTable();
        // Stops at the smaller of the table's size and 64. A table of 70 entries gives 64
        // elements, and ColorWriter writes colours 64 to 69 by value where those entries are
        // valid.
        if (m_next >= palette.Count() || m_next >= 64)
            return nullptr;
        // An entry that is not valid is still written, as 0 (black). Skipping it would move each
        // later entry down by one and change the colour of what refers to them.
        unsigned int rgb = 0;
        if (palette.IsValid(m_next))
            palette.GetL(m_next, rgb);
        ++m_next;
        return new RgbColorWriter(rgb);
    }

private:
    const CWorkbook& m_workbook;
    int m_next = 0;
};

// True when the palette is the one every new workbook has.
bool IsDefaultPalette(const CWorkbook& workbook)
{
    const ORX::TB_Engine::TColorTable& palette = workbook.ColorTable();
    // The expected size is taken from the array itself, so the comparison follows the array if it
    // grows. A table with more or fewer entries than that is not the default one, even if the
    // shared entries agree.
    const int n = static_cast<int>(sizeof ORX::TB_Engine::WorkbookFactory::kDefaultPalette /
                                   sizeof ORX::TB_Engine::WorkbookFactory::kDefaultPalette[0]);
    if (palette.Count() != n)
        return false;
    for (int i = 0; i < n; ++i)
    {
        unsigned int rgb = 0;
        // A default palette has no gaps, so an entry that is not valid already makes the palette a
        // changed one. The test comes before GetL, so that rgb is not compared without having been
        // filled.
        if (!palette.IsValid(i))
            return false;
        palette.GetL(i, rgb);
        if (rgb != ORX::TB_Engine::WorkbookFactory::kDefaultPalette[i])
            return false;
    }
    return true;
}

// Writes the palette, the recent colours or both. Get_colors_Generator creates it when at least
// one of them is wanted, so the colors element does not go out empty.
class ColorsWriter : public iCT_Colors_Generator
{
public:
    ColorsWriter(const CWorkbook& workbook, bool palette, const XmlNode* recent)
        : m_workbook(workbook), m_palette(palette), m_recent(recent) {}
    iCT_IndexedColors_Generator* Get_indexedColors_Generator() override
    {
        return m_palette ? new IndexedColorsWriter(m_workbook) : nullptr;
    }
    iCT_MRUColors_Generator* Get_mruColors_Generator() override
    {
        return m_recent ? new OpaqueGenerator<iCT_MRUColors_Generator>(*m_recent) : nullptr;
    }

private:
    const CWorkbook& m_workbook;
    bool m_palette;
    // Points into the book record and is not owned. Null means that no recent colours were kept.
    const XmlNode* m_recent;
};

// ---- number formats and fonts ----

class NumFmtWriter : public iCT_NumFmt_Generator
{
public:
    explicit NumFmtWriter(const ORX::TB_Engine::ExcelContentFormat& format)
        : m_id(static_cast<unsigned int>(format.GetId()))
    {
        // The code is copied into m_code before escaping, so the engine's own text is left as it
        // is. A format without a buffer leaves m_code empty, and the attribute is then written as
        // an empty string.
        const CsString& code = format.GetOriginalFormatCode();
        if (code.m_pBuffer)
            m_code.assign(code.m_pBuffer, code.m_ulCount);
        EscapeXstring(m_code);
    }
    ObjectOrNothing<unsigned int> Get_numFmtId_Attribute() override { return Some(m_id); }
    ObjectOrNothing<zvstring> Get_formatCode_Attribute() override { return Some(m_code); }

private:
    unsigned int m_id;
    zvstring m_code;
};

// The formats the workbook defines itself: a built-in one goes by its id
// alone (its code written out would make a reader take the en-US text
// literally, a currency sign as text and a date in the US order).
std::vector<const ORX::TB_Engine::ExcelContentFormat*> OwnNumberFormats(const CWorkbook& workbook)
{
    // The pointers refer to formats that the engine's table owns, so the table must not change
    // while the list is in use. Table order is kept.
    std::vector<const ORX::TB_Engine::ExcelContentFormat*> own;
    const ORX::TB_Engine::TFormatTable& formats = workbook.FormatTable();
    for (int i = 0; i < formats.Count(); ++i)
    {
        const ORX::TB_Engine::ExcelContentFormat* format = formats.GetL(i);
        // The id written for these formats comes from GetId, the same source XfWriter uses for
        // numFmtId. That is what ties a cell format to its code; the position in this list plays
        // no part.
        if (!ORX::TB_Engine::WorkbookFactory::IsBuiltInFormat(workbook, *format))
            own.push_back(format);
    }
    return own;
}

// The count comes from the whole list and not from m_next, so it is the same before, during and
// after the entries are handed out.
class NumFmtsWriter : public iCT_NumFmts_Generator
{
public:
    explicit NumFmtsWriter(std::vector<const ORX::TB_Engine::ExcelContentFormat*> formats)
        : m_formats(std::move(formats)) {}
    ObjectOrNothing<unsigned int> Get_count_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_formats.size()));
    }
    iCT_NumFmt_Generator* Get_numFmt_Generator() override
    {
        if (m_next >= m_formats.size())
            return nullptr;
        return new NumFmtWriter(*m_formats[m_next++]);
    }

private:
    std::vector<const ORX::TB_Engine::ExcelContentFormat*> m_formats;
    size_t m_next = 0;
};

class FontWriter : public iCT_Font_Generator
{
public:
    // Name and underline are worked out here, and the remaining values are derived in their
    // getters. The report is used during construction and not stored, and it is raised once per
    // font written, however many cells use the font.
    FontWriter(const CWorkbook& workbook, const TCellFont& font, const FontExtras& extras, StylesWriteReport& report)
        : m_workbook(workbook), m_font(font), m_extras(extras)
    {
        const ORX::TB_Engine::TFontNameTable& names = workbook.FontNameTable();
        // A name index outside the table, a null entry and an entry without a buffer all leave the
        // name empty instead of failing. The name leaf is still written then, as an empty string.
        if (font.nameIndex >= 0 && font.nameIndex < names.Count())
            if (const CsString* name = names.GetL(font.nameIndex))
                if (name->m_pBuffer)
                    m_name.assign(name->m_pBuffer, name->m_ulCount);
        EscapeXstring(m_name);
        // The low three bits of the flags hold the underline code and the higher bits hold other
        // properties. Flags of 12 are 8 (italic) plus code 4: code 4 is one of those replaced, so
        // the report rises by one and the font is written with code 1 and italic.
        uint32_t code = font.styleFlags & 7u;
        if (code == 3 || code == 4 || code == 7)
        {
            ++report.underlines;
            code = 1;
        }
        m_underline = static_cast<ST_UnderlineValues::Values>(UnderlineValue(code));
    }
    ObjectOrNothing<zvstring> Get_name_Leaf() override { return Some(m_name); }
    ObjectOrNothing<int> Get_charset_Leaf() override { return Some<int>(m_font.charset); }
    ObjectOrNothing<int> Get_family_Leaf() override { return Some<int>(m_font.family); }
    // The engine keeps a numeric weight and the file a yes or no, with the limit at 700. A weight
    // of 600 is written as not bold, so the exact weight does not survive a save.
    ObjectOrNothing<bool> Get_b_Leaf() override { return Some(m_font.weight >= 700); }
    ObjectOrNothing<bool> Get_i_Leaf() override { return Some((m_font.styleFlags & 8u) != 0); }
    ObjectOrNothing<bool> Get_strike_Leaf() override { return Some((m_font.styleFlags & 16u) != 0); }
    ObjectOrNothing<bool> Get_outline_Leaf() override { return Some((m_font.styleFlags & 128u) != 0); }
    ObjectOrNothing<bool> Get_shadow_Leaf() override { return Some((m_font.styleFlags & 256u) != 0); }
    // The kept value has three states: negative leaves the element out, 0 writes false and any
    // other value writes true. Get_extend_Leaf works in the same way, and a negative scheme also
    // leaves its element out.
    ObjectOrNothing<bool> Get_condense_Leaf() override
    {
        return m_extras.condense >= 0 ? Some(m_extras.condense != 0) : ObjectOrNothing<bool>();
    }
    ObjectOrNothing<bool> Get_extend_Leaf() override
    {
        return m_extras.extend >= 0 ? Some(m_extras.extend != 0) : ObjectOrNothing<bool>();
    }
    iCT_Color_Generator* Get_color_Generator() override { return ColorWriter::CreateIfApplicable(m_font.color, m_workbook); }
    // The height is held in twentieths of a point: 220 is written as 11 and 210 as 10.5. A height
    // of 0 leaves the size out.
    ObjectOrNothing<double> Get_sz_Leaf() override
    {
        return m_font.height != 0 ? Some(m_font.height / 20.0) : ObjectOrNothing<double>();
    }
    ObjectOrNothing<ST_UnderlineValues::Values> Get_u_Leaf() override { return Some(m_underline); }
    // The subscript bit is tested first, so a font with both bits set is written as subscript.
    // With neither bit set, baseline is written explicitly.
    ObjectOrNothing<ST_VerticalAlignRun::Values> Get_vertAlign_Leaf() override
    {
        if (m_font.styleFlags & 32u)
            return Some(ST_VerticalAlignRun::subscript);
        if (m_font.styleFlags & 64u)
            return Some(ST_VerticalAlignRun::superscript);
        return Some(ST_VerticalAlignRun::baseline);
    }
    ObjectOrNothing<ST_FontScheme::Values> Get_scheme_Leaf() override
    {
        return m_extras.scheme >= 0 ? Some(static_cast<ST_FontScheme::Values>(m_extras.scheme))
                                    : ObjectOrNothing<ST_FontScheme::Values>();
    }

private:
    const CWorkbook& m_workbook;
    TCellFont m_font;
    FontExtras m_extras;
    zvstring m_name;
    ST_UnderlineValues::Values m_underline;
};

// Writes the fonts in table order. XfWriter writes a format's fontIndex unchanged as fontId, so
// leaving out or reordering a font here would give cells the wrong font.
class FontsWriter : public iCT_Fonts_Generator
{
public:
    FontsWriter(const CWorkbook& workbook, const BookOpaqueFilterData* record, StylesWriteReport& report)
        : m_workbook(workbook), m_record(record), m_report(report) {}
    ObjectOrNothing<unsigned int> Get_count_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_workbook.FontTable().Count()));
    }
    iCT_Font_Generator* Get_font_Generator() override
    {
        if (m_next >= m_workbook.FontTable().Count())
            return nullptr;
        // Extras are looked up by the font's position in the table. A font without an entry, or a
        // workbook without a record, goes out with default-constructed extras.
        FontExtras extras;
        if (m_record)
        {
            const auto found = m_record->fontExtras.find(static_cast<uint32_t>(m_next));
            if (found != m_record->fontExtras.end())
                extras = found->second;
        }
        // The position is advanced here, after the extras were looked up by it. Advancing earlier
        // would give each font the extras of its neighbour.
        const TCellFont& font = m_workbook.FontTable().GetLForOutput(m_next++);
        return new FontWriter(m_workbook, font, extras, m_report);
    }

private:
    const CWorkbook& m_workbook;
    const BookOpaqueFilterData* m_record;
    StylesWriteReport& m_report;
    int m_next = 0;
};

// ---- fills and borders ----

// The numbers fills and borders get on save: the reserved ones first, then
// each in order of first use by the cell formats, then by the style formats.
struct StyleMaps
{
    // The maps answer which number a fill or border has and the lists give the order of writing.
    // An entry's number is its place in the list, so a map and its list must grow together, which
    // add takes care of.
    std::map<FileIndices::Fill, uint32_t> fills;
    std::map<FileIndices::Borders, uint32_t> borders;
    std::vector<FileIndices::Fill> fillList;
    std::vector<FileIndices::Borders> borderList;

    void add(const FileIndices::Fill& fill)
    {
        // The number offered is the list's current size, and insert ignores it when an equal fill
        // is already there. With two fills in the list a new one gets 2, while a repeat keeps its
        // first number and the list does not grow. Equality here means that neither fill is less
        // than the other by operator<.
        if (fills.insert({fill, static_cast<uint32_t>(fillList.size())}).second)
            fillList.push_back(fill);
    }
    void add(const FileIndices::Borders& b)
    {
        if (borders.insert({b, static_cast<uint32_t>(borderList.size())}).second)
            borderList.push_back(b);
    }
};

// The borders of a format as written: an edge without a line has no colour
// (new formats carry palette colour 0 there, files carry none).
FileIndices::Borders BordersOf(const TCellFormat& format)
{
    // Works on a copy, so the engine's format keeps its colours. The result is a key of StyleMaps,
    // so numbering and lookup must both come through this function: a raw Borders of the same
    // format could differ in an unused colour and would not be found. It also lets formats that
    // differ in nothing but such colours share one border.
    FileIndices::Borders borders(format);
    for (FileIndices::Borders::Border& edge : borders.edges)
        if (edge.style == 0)
            edge.color = TB_Color();
    return borders;
}

// The fill of a format as written: its kept gradient while no fill was set
// in the session (the element as read, else the engine's gradient of a
// format read from an .xls or pasted from another workbook), else the
// engine's pattern.
FileIndices::Fill FillOf(const TCellFormat& format, const FormatExtras& extras)
{
    FileIndices::Fill fill(format);
    // extras.gradient is a position plus one, so 0 means none. Once keptFill is false the kept
    // gradient no longer counts, and the engine's gradient is asked for in the next step.
    fill.gradient = format.keptFill ? extras.gradient : 0;
    // At most one of the two gradient numbers is set. The pattern and its colours stay in the key
    // beside it, so two formats with the same gradient but different patterns get separate fills.
    if (!fill.gradient)
        fill.engineGradient = format.StandingGradient();
    return fill;
}

// A gradientFill made from the engine's gradient, written as a kept one.
class EngineGradientWriter : public iCT_GradientFill_Generator
{
public:
    // The element is built once and held by this writer. GetOpaqueOverride hands out a pointer to
    // it, which is valid as long as the writer lives.
    explicit EngineGradientWriter(const ORX::TB_Engine::TCellGradient& gradient) : m_node(ElementOfGradient(gradient)) {}
    const XmlNode* GetOpaqueOverride() override { return &m_node; }
    bool ForceStart() override { return true; }

private:
    XmlNode m_node;
};

class PatternFillWriter : public iCT_PatternFill_Generator
{
public:
    PatternFillWriter(const FileIndices::Fill& fill, const CWorkbook& workbook) : m_fill(fill), m_workbook(workbook) {}
    // The range is tested when the attribute is asked for, so a bad pattern ends the save while
    // the fills are being written and not earlier. Fills that go out as a gradient do not come
    // through here.
    ObjectOrNothing<ST_PatternType::Values> Get_patternType_Attribute() override
    {
        // The engine's pattern codes are the schema's positions.
        if (m_fill.pattern > static_cast<uint32_t>(ST_PatternType::gray0625))
            throw CsException(-1);
        return Some(static_cast<ST_PatternType::Values>(m_fill.pattern));
    }
    iCT_Color_Generator* Get_fgColor_Generator() override { return ColorWriter::CreateIfApplicable(m_fill.foreground, m_workbook); }
    iCT_Color_Generator* Get_bgColor_Generator() override { return ColorWriter::CreateIfApplicable(m_fill.background, m_workbook); }

private:
    FileIndices::Fill m_fill;
    const CWorkbook& m_workbook;
};

class FillWriter : public iCT_Fill_Generator
{
public:
    FillWriter(const FileIndices::Fill& fill, const BookOpaqueFilterData* record, const CWorkbook& workbook)
        : m_fill(fill), m_record(record), m_workbook(workbook)
    {
    }
    // A fill holds one choice, so the second call returns null. The order of preference is the
    // kept gradient, then the engine's gradient, then the pattern.
    CT_Fill_Choice* Get_CT_Fill_Choice_Generator() override
    {
        if (m_done)
            return nullptr;
        m_done = true;
        // The kept number is one more than the position: 1 means gradients[0]. A missing record or
        // a number past the end of the list does not fail but falls through to the next choice.
        if (m_fill.gradient && m_record && m_fill.gradient <= m_record->gradients.size())
            return new CT_Fill_Choice_gradientFill(
                new OpaqueGenerator<iCT_GradientFill_Generator>(m_record->gradients[m_fill.gradient - 1]));
        // A null result means that the table has no gradient for this number, and the fill is then
        // written as a pattern.
        if (const ORX::TB_Engine::TCellGradient* gradient = m_workbook.GradientTable().Get(m_fill.engineGradient))
            return new CT_Fill_Choice_gradientFill(new EngineGradientWriter(*gradient));
        return new CT_Fill_Choice_patternFill(new PatternFillWriter(m_fill, m_workbook));
    }

private:
    FileIndices::Fill m_fill;
    const BookOpaqueFilterData* m_record;
    const CWorkbook& m_workbook;
    bool m_done = false;
};

// Writes the list in order, so the position of a fill element is the number that XfWriter writes
// as fillId. The maps are held by reference and belong to StylesheetWriter, which must live until
// the fills are written.
class FillsWriter : public iCT_Fills_Generator
{
public:
    FillsWriter(const StyleMaps& maps, const BookOpaqueFilterData* record, const CWorkbook& workbook)
        : m_maps(maps), m_record(record), m_workbook(workbook)
    {
    }
    ObjectOrNothing<unsigned int> Get_count_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_maps.fillList.size()));
    }
    iCT_Fill_Generator* Get_fill_Generator() override
    {
        if (m_next >= m_maps.fillList.size())
            return nullptr;
        return new FillWriter(m_maps.fillList[m_next++], m_record, m_workbook);
    }

private:
    const StyleMaps& m_maps;
    const BookOpaqueFilterData* m_record;
    const CWorkbook& m_workbook;
    size_t m_next = 0;
};

class EdgeWriter : public iCT_BorderPr_Generator
{
public:
    EdgeWriter(const FileIndices::Borders::Border& edge, StylesWriteReport& report, const CWorkbook& workbook)
        : m_edge(edge), m_workbook(workbook)
    {
        // Codes 0 to 13 go through; a code of 14 or -1 becomes 1 and raises the report by one. The
        // change is made on this writer's copy, after the borders were numbered, so the numbers in
        // StyleMaps stay valid. The count is per edge of a distinct border, not per cell.
        if (m_edge.style < 0 || m_edge.style > 13)
        {
            ++report.borderStyles;
            m_edge.style = 1; // thin
        }
    }
    ObjectOrNothing<ST_BorderStyle::Values> Get_style_Attribute() override
    {
        return Some(static_cast<ST_BorderStyle::Values>(BorderStyleValue(m_edge.style)));
    }
    iCT_Color_Generator* Get_color_Generator() override { return ColorWriter::CreateIfApplicable(m_edge.color, m_workbook); }

private:
    FileIndices::Borders::Border m_edge;
    const CWorkbook& m_workbook;
};

class BorderWriter : public iCT_Border_Generator
{
public:
    BorderWriter(const FileIndices::Borders& borders, StylesWriteReport& report, const CWorkbook& workbook)
        : m_borders(borders), m_report(report), m_workbook(workbook)
    {
    }
    // The two directions are separate bits: 1 is down, 2 is up and 3 draws both. They share the
    // single line style and colour held in edge 4.
    ObjectOrNothing<bool> Get_diagonalUp_Attribute() override { return Some((m_borders.diagonal & 2) != 0); }
    ObjectOrNothing<bool> Get_diagonalDown_Attribute() override { return Some((m_borders.diagonal & 1) != 0); }
    iCT_BorderPr_Generator* Get_left_Generator() override { return edge(0); }
    iCT_BorderPr_Generator* Get_right_Generator() override { return edge(1); }
    // The edges are stored as left, right, bottom, top, diagonal, which is not the order of these
    // getters. Top is therefore 3 and bottom is 2; exchanging them would turn each border upside
    // down.
    iCT_BorderPr_Generator* Get_top_Generator() override { return edge(3); }
    iCT_BorderPr_Generator* Get_bottom_Generator() override { return edge(2); }
    iCT_BorderPr_Generator* Get_diagonal_Generator() override { return edge(4); }

private:
    // Each call creates a new writer, and creating it may raise the report. Asking twice for the
    // same edge would count a replaced style twice.
    iCT_BorderPr_Generator* edge(int i) { return new EdgeWriter(m_borders.edges[i], m_report, m_workbook); }
    FileIndices::Borders m_borders;
    StylesWriteReport& m_report;
    const CWorkbook& m_workbook;
};

class BordersWriter : public iCT_Borders_Generator
{
public:
    BordersWriter(const StyleMaps& maps, StylesWriteReport& report, const CWorkbook& workbook)
        : m_maps(maps), m_report(report), m_workbook(workbook)
    {
    }
    ObjectOrNothing<unsigned int> Get_count_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_maps.borderList.size()));
    }
    iCT_Border_Generator* Get_border_Generator() override
    {
        if (m_next >= m_maps.borderList.size())
            return nullptr;
        // Entry 0 is the empty border that StylesheetWriter adds first. The position here is what
        // XfWriter writes as borderId.
        return new BorderWriter(m_maps.borderList[m_next++], m_report, m_workbook);
    }

private:
    const StyleMaps& m_maps;
    StylesWriteReport& m_report;
    const CWorkbook& m_workbook;
    size_t m_next = 0;
};

// ---- cell formats ----

class AlignmentWriter : public iCT_CellAlignment_Generator
{
public:
    explicit AlignmentWriter(const TCellFormat& format) : m_format(format) {}
    // HorizontalValue throws CsException for a value outside its table, and so does VerticalValue
    // below. The exception arises while the format is being written.
    ObjectOrNothing<ST_HorizontalAlignment::Values> Get_horizontal_Attribute() override
    {
        return Some(static_cast<ST_HorizontalAlignment::Values>(HorizontalValue(m_format.horAlign)));
    }
    ObjectOrNothing<ST_VerticalAlignment::Values> Get_vertical_Attribute() override
    {
        return Some(static_cast<ST_VerticalAlignment::Values>(VerticalValue(m_format.verAlign)));
    }
    // Rotation and indent are written as the engine holds them, without conversion or a range
    // test.
    ObjectOrNothing<unsigned int> Get_textRotation_Attribute() override { return Some<unsigned int>(m_format.rotation); }
    ObjectOrNothing<bool> Get_wrapText_Attribute() override { return Some(m_format.wrapText); }
    ObjectOrNothing<unsigned int> Get_indent_Attribute() override { return Some<unsigned int>(m_format.indent); }
    ObjectOrNothing<bool> Get_justifyLastLine_Attribute() override { return Some(m_format.justifyLastLine); }
    ObjectOrNothing<bool> Get_shrinkToFit_Attribute() override { return Some(m_format.shrinkToFit); }
    // mergeCell is read but not written: the schema's alignment has no such
    // attribute, so strict readers refuse it (merged ranges live in the
    // worksheet).
    ObjectOrNothing<unsigned int> Get_readingOrder_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_format.readingOrder));
    }

private:
    TCellFormat m_format;
};

class ProtectionWriter : public iCT_CellProtection_Generator
{
public:
    explicit ProtectionWriter(const TCellFormat& format) : m_format(format) {}
    ObjectOrNothing<bool> Get_locked_Attribute() override { return Some(m_format.locked); }
    ObjectOrNothing<bool> Get_hidden_Attribute() override { return Some(m_format.formulaHidden); }

private:
    TCellFormat m_format;
};

// Writes one format, for the cell formats and the style formats alike. The number format, fill and
// border ids are looked up in the constructor, so a format that was not numbered fails here and
// not halfway through its attributes.
class XfWriter : public iCT_Xf_Generator
{
public:
    XfWriter(const CWorkbook& workbook, const TCellFormat& format, const FormatExtras& extras, const StyleMaps& maps)
        : m_format(format), m_extras(extras)
    {
        // The file names a number format by its id, not by its place in the engine's table. A
        // format at index 5 whose GetId is 170 is written with numFmtId 170.
        m_numFmtId = static_cast<unsigned int>(workbook.FormatTable().GetL(format.contentFormatIndex)->GetId());
        // at throws std::out_of_range for a fill that was not numbered. The format and the
        // gradient in extras must therefore be those StylesheetWriter used in its constructor.
        // CellXfsWriter may change the xfId in its extras, which FillOf does not read, so the key
        // stays the same.
        m_fillId = maps.fills.at(FillOf(format, extras));
        m_borderId = maps.borders.at(BordersOf(format));
    }
    ObjectOrNothing<unsigned int> Get_numFmtId_Attribute() override { return Some(m_numFmtId); }
    ObjectOrNothing<unsigned int> Get_fontId_Attribute() override
    {
        // The index goes out unchanged because FontsWriter writes the whole font table in the same
        // order.
        return Some(static_cast<unsigned int>(m_format.fontIndex));
    }
    ObjectOrNothing<unsigned int> Get_fillId_Attribute() override { return Some(m_fillId); }
    ObjectOrNothing<unsigned int> Get_borderId_Attribute() override { return Some(m_borderId); }
    ObjectOrNothing<unsigned int> Get_xfId_Attribute() override
    {
        return m_extras.hasXfId ? Some(m_extras.xfId) : ObjectOrNothing<unsigned int>();
    }
    // The engine's own flag wins. When it is false, the kept flag decides whether the attribute is
    // left out or written with the value read.
    ObjectOrNothing<bool> Get_quotePrefix_Attribute() override
    {
        // Text typed after an apostrophe in the session, or read so.
        return m_format.quotePrefix ? Some(true) : flag(FormatExtras::kQuotePrefix);
    }
    ObjectOrNothing<bool> Get_pivotButton_Attribute() override { return flag(FormatExtras::kPivotButton); }
    ObjectOrNothing<bool> Get_applyNumberFormat_Attribute() override { return flag(FormatExtras::kApplyNumberFormat); }
    ObjectOrNothing<bool> Get_applyFont_Attribute() override { return flag(FormatExtras::kApplyFont); }
    ObjectOrNothing<bool> Get_applyFill_Attribute() override { return flag(FormatExtras::kApplyFill); }
    ObjectOrNothing<bool> Get_applyBorder_Attribute() override { return flag(FormatExtras::kApplyBorder); }
    ObjectOrNothing<bool> Get_applyAlignment_Attribute() override { return flag(FormatExtras::kApplyAlignment); }
    ObjectOrNothing<bool> Get_applyProtection_Attribute() override { return flag(FormatExtras::kApplyProtection); }
    iCT_CellAlignment_Generator* Get_alignment_Generator() override { return new AlignmentWriter(m_format); }
    iCT_CellProtection_Generator* Get_protection_Generator() override { return new ProtectionWriter(m_format); }

private:
    // Keeps apart an attribute that was not given and one given as false. If the bit is missing
    // from present, nothing is written; if it is in present but not in values, false is written;
    // if it is in both, true is written.
    ObjectOrNothing<bool> flag(uint32_t bit) const
    {
        return (m_extras.present & bit) ? Some((m_extras.values & bit) != 0) : ObjectOrNothing<bool>();
    }

    TCellFormat m_format;
    FormatExtras m_extras;
    unsigned int m_numFmtId, m_fillId, m_borderId;
};

const FormatExtras& ExtrasOf(const BookOpaqueFilterData* record, const TCellFormat& format)
{
    // The function returns a reference, so the empty extras have to outlive the call, which is why
    // they are static. A result found in the record is valid as long as the record is.
    static const FormatExtras kNone;
    // A keptLook of 0 means that the format has no kept extras. A key missing from the record
    // gives the same empty result.
    if (!record || !format.keptLook)
        return kNone;
    const auto found = record->formatExtras.find(format.keptLook);
    return found == record->formatExtras.end() ? kNone : found->second;
}

// The named styles a save writes beyond those it writes back as read: the
// engine's styles of a file or the session that the kept part does not hold
// (all of them for a workbook of the other kind), their formats after the
// kept style formats, each style's xfId, and the cellStyles element.
struct NamedStylePlan
{
    NamedStylePlan(const CWorkbook& workbook, const BookOpaqueFilterData* record)
    {
        // Tells the two situations apart: with kept style formats new styles are appended to them,
        // and without them the list of style formats starts from nothing.
        const bool kept = record && record->hasStyleFormats;
        const ORX::TB_Engine::TStyleTable& styles = workbook.StyleTable();
        std::vector<int> added;
        // With a kept part, the styles at indices below stylesRead are already in it. If
        // stylesRead is 10, style 9 is passed over and style 10 is added. Without a kept part each
        // style that IsFileCellStyle accepts is added.
        for (int i = 0; i < styles.Count(); ++i)
            if (ORX::TB_Engine::IsFileCellStyle(workbook, i) && (!kept || i >= record->stylesRead))
                added.push_back(i);
        // Copied before the early return below, because XfIdOf needs these links even when no
        // style is added.
        if (kept)
            xfIdOfStyle = record->xfIdOfStyle;
        // With nothing to add, active stays false and the generators write the kept cellStyles
        // unchanged or fall back to a single Normal.
        if (added.empty())
            return;
        active = true;
        // A copy is extended, so the record stays as read and a second save does not find the
        // styles of the first one in it.
        if (kept && record->cellStyles)
            cellStyles = *record->cellStyles;
        // The first free xfId. With 3 kept style formats, numbers 0 to 2 are theirs and the first
        // format added gets 3.
        base = kept ? static_cast<uint32_t>(record->styleFormats.size()) : 0;
        // Normal first: its format is the first style format readers expect.
        std::stable_sort(added.begin(), added.end(), [&](int a, int b) {
            // The comparison is true when a has built-in id 0 and b has not, which moves Normal to
            // the front. The sort is stable, so the other styles keep their table order.
            ORX::TB_Engine::TCellStyle x, y;
            styles.GetL(a, x);
            styles.GetL(b, y);
            return (x.builtInId == 0) > (y.builtInId == 0);
        });
        bool normal = false;
        for (const int i : added)
        {
            ORX::TB_Engine::TCellStyle style;
            styles.GetL(i, style);
            normal = normal || style.builtInId == 0;
        }
        // Without kept formats and without a Normal among the added styles, one is made at xfId 0.
        // The added styles then start at 1: two of them get 1 and 2. An empty cell format table
        // offers no format to build it from, so the step is left out.
        if (!kept && !normal && workbook.CellFormatTable().Count() > 0)
        {
            // A Normal style over the workbook's first format.
            formats.push_back(workbook.CellFormatTable().GetLForOutput(0));
            append(zvstring(L"Normal"), 0, 0, 0, true, false);
        }
        for (const int i : added)
        {
            ORX::TB_Engine::TCellStyle style;
            styles.GetL(i, style);
            // Taken before the format is pushed, so the number is the place the format is about to
            // get. With base 3 and one format already in the list, the result is 4.
            const uint32_t xfId = base + static_cast<uint32_t>(formats.size());
            TCellFormat format = workbook.StyleFormatTable().GetLForOutput(style.formatIndex);
            // The mark is cleared on the copy, and the engine's style format keeps it.
            format.isStyle = false;
            formats.push_back(format);
            // Cell formats that link to this style find their xfId here through XfIdOf.
            xfIdOfStyle[i] = xfId;
            const CsString name = ORX::TB_Engine::CellStyleName(workbook, style);
            // A negative built-in id marks a style of the user's own, which is then written
            // without builtinId. The name is copied from its buffer and length.
            append(zvstring(name.m_pBuffer, name.m_pBuffer + name.m_ulCount), xfId, style.builtInId,
                   style.outlineLevel, style.builtInId >= 0, style.hidden != 0);
        }
        // Set after the last append, because the count read with a kept element does not include
        // the styles added here. It covers the kept children and the new ones together.
        const std::string count = std::to_string(cellStyles.Children().size());
        SetAttribute(cellStyles, u"count", zvstring(count.begin(), count.end()));
    }

    // The xfId a cell format names: the one it was read with, else its
    // style's, else none.
    bool XfIdOf(const TCellFormat& format, const FormatExtras& extras, uint32_t& xfId) const
    {
        // The xfId read comes first, so a format that was loaded keeps its link whatever the style
        // table says now.
        if (extras.hasXfId)
        {
            xfId = extras.xfId;
            return true;
        }
        const auto found = xfIdOfStyle.find(format.styleIndex);
        // A negative styleIndex means that the format has no style. A style without a number is
        // treated in the same way: the function returns false and leaves xfId as it was.
        if (format.styleIndex < 0 || found == xfIdOfStyle.end())
            return false;
        xfId = found->second;
        return true;
    }

    bool active = false;
    // The number of kept style formats, and so the xfId of formats[0]. CellStyleXfsWriter
    // subtracts it to get from an xfId to a place in formats.
    uint32_t base = 0;
    std::vector<TCellFormat> formats;
    // Keyed by the index in the engine's style table, with the xfId in the written part as the
    // value.
    std::map<int, uint32_t> xfIdOfStyle;
    XmlNode cellStyles;

private:
    void append(const zvstring& name, uint32_t xfId, int builtInId, int level, bool builtIn, bool hidden)
    {
        XmlNode style;
        // Turns a number into decimal text in the wide string type that attributes take. Digits
        // are plain ASCII, so copying them character by character is enough.
        auto number = [](uint32_t v) {
            const std::string text = std::to_string(v);
            return zvstring(text.begin(), text.end());
        };
        SetAttribute(style, u"name", name);
        SetAttribute(style, u"xfId", number(xfId));
        if (builtIn)
        {
            SetAttribute(style, u"builtinId", number(static_cast<uint32_t>(builtInId)));
            // The level is written for built-in ids 1 and 2 alone; for other styles the value
            // passed in is ignored.
            if (builtInId == 1 || builtInId == 2)
                SetAttribute(style, u"iLevel", number(static_cast<uint32_t>(level)));
        }
        if (hidden)
            SetAttribute(style, u"hidden", zvstring(L"1"));
        // The element's name is given as the namespace and the local name separated by a line
        // break. The node is moved in, so style must not be used after this.
        cellStyles.Children().emplace_back(
            PlainName(u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\ncellStyle"), std::move(style));
    }
};

// Writes the whole cell format table in engine order, style formats in it included. A cell's
// format index is written as its "s", so leaving one out would shift the look of the cells that
// use later formats.
class CellXfsWriter : public iCT_CellXfs_Generator
{
public:
    CellXfsWriter(const CWorkbook& workbook, const BookOpaqueFilterData* record, const StyleMaps& maps,
                  const NamedStylePlan& plan)
        : m_workbook(workbook), m_record(record), m_maps(maps), m_plan(plan) {}
    ObjectOrNothing<unsigned int> Get_count_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_workbook.CellFormatTable().Count()));
    }
    iCT_Xf_Generator* Get_xf_Generator() override
    {
        if (m_next >= m_workbook.CellFormatTable().Count())
            return nullptr;
        const TCellFormat& format = m_workbook.CellFormatTable().GetLForOutput(m_next++);
        // A copy, because an xfId may be put into it below while the record's extras must stay as
        // read.
        FormatExtras extras = ExtrasOf(m_record, format);
        uint32_t xfId = 0;
        // Fills in the link for formats that were not read with one. Formats marked as style
        // formats are passed over, since xfId is the link from a cell format to its style.
        if (!format.isStyle && !extras.hasXfId && m_plan.XfIdOf(format, extras, xfId))
        {
            extras.hasXfId = true;
            extras.xfId = xfId;
        }
        return new XfWriter(m_workbook, format, extras, m_maps);
    }

private:
    const CWorkbook& m_workbook;
    const BookOpaqueFilterData* m_record;
    const StyleMaps& m_maps;
    const NamedStylePlan& m_plan;
    int m_next = 0;
};

// The style formats: those read when there were any, else the one of the
// "Normal" style, the workbook's first cell format.
class CellStyleXfsWriter : public iCT_CellStyleXfs_Generator
{
public:
    CellStyleXfsWriter(const CWorkbook& workbook, const BookOpaqueFilterData* record, const StyleMaps& maps,
                       const NamedStylePlan& plan)
        : m_workbook(workbook), m_record(record), m_maps(maps), m_plan(plan) {}
    ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(static_cast<unsigned int>(count())); }
    iCT_Xf_Generator* Get_xf_Generator() override
    {
        if (m_next >= count())
            return nullptr;
        // The number handed out is an xfId and the order has to match NamedStylePlan: kept formats
        // first, then the added ones. With 3 kept and 2 added, k of 0 to 2 comes from the record,
        // and 3 and 4 are formats[0] and formats[1] of the plan.
        const size_t k = m_next++;
        if (kept() && k < m_record->styleFormats.size())
            return new XfWriter(m_workbook, m_record->styleFormats[k].first, m_record->styleFormats[k].second, m_maps);
        if (m_plan.active)
            return new XfWriter(m_workbook, m_plan.formats[k - m_plan.base], FormatExtras(), m_maps);
        // Reached when nothing was kept and nothing is added, where count is 1. It needs a first
        // cell format, and Get_cellStyleXfs_Generator returns null for an empty table without kept
        // formats.
        return new XfWriter(m_workbook, m_workbook.CellFormatTable().GetLForOutput(0), FormatExtras(), m_maps);
    }

private:
    bool kept() const { return m_record && m_record->hasStyleFormats; }
    // Used for the count attribute and for the end of the list, so that the two agree.
    size_t count() const
    {
        if (m_plan.active)
            return m_plan.base + m_plan.formats.size();
        return kept() ? m_record->styleFormats.size() : 1;
    }

    const CWorkbook& m_workbook;
    const BookOpaqueFilterData* m_record;
    const StyleMaps& m_maps;
    const NamedStylePlan& m_plan;
    size_t m_next = 0;
};

// The one style of a part without named styles of its own. Its xfId 0 refers to the first format
// that CellStyleXfsWriter hands out.
class CellStyleWriter : public iCT_CellStyle_Generator
{
public:
    ObjectOrNothing<zvstring> Get_name_Attribute() override { return Some(zvstring(L"Normal")); }
    ObjectOrNothing<unsigned int> Get_xfId_Attribute() override { return Some(0u); }
    ObjectOrNothing<unsigned int> Get_builtinId_Attribute() override { return Some(0u); }
};

class CellStylesWriter : public iCT_CellStyles_Generator
{
public:
    ObjectOrNothing<unsigned int> Get_count_Attribute() override { return Some(1u); }
    iCT_CellStyle_Generator* Get_cellStyle_Generator() override
    {
        if (m_done)
            return nullptr;
        m_done = true;
        return new CellStyleWriter;
    }

private:
    bool m_done = false;
};

// Holds what the child generators share: the record, the plan for named styles and the numbers of
// fills and borders. The children refer to these members, so this object must outlive them.
class StylesheetWriter : public iCT_Stylesheet_Generator
{
public:
    // All numbering is done here, before a child generator is asked for. XfWriter can then look up
    // its ids whatever the order in which the elements are written, and the counts are final from
    // the start.
    StylesheetWriter(const CWorkbook& workbook, StylesWriteReport& report)
        : m_workbook(workbook), m_record(StoredRecord(workbook)), m_report(report), m_plan(workbook, m_record)
    {
        // "none" and "gray125" are where every reader expects them, and so
        // is the empty border.
        FileIndices::Fill gray;
        gray.pattern = static_cast<uint32_t>(ST_PatternType::gray125);
        // The order of these three calls fixes the numbers: the plain fill is 0, gray125 is 1 and
        // the empty border is 0. They must come before the loop over the formats, which would
        // otherwise take those numbers. A format equal to one of them shares its entry.
        m_maps.add(FileIndices::Fill());
        m_maps.add(gray);
        m_maps.add(FileIndices::Borders());
        const ORX::TB_Engine::TCellFormatTable& formats = workbook.CellFormatTable();
        for (int i = 0; i < formats.Count(); ++i)
        {
            const TCellFormat& format = formats.GetLForOutput(i);
            // Uses the same extras as CellXfsWriter, because the kept gradient is part of the key.
            m_maps.add(FillOf(format, ExtrasOf(m_record, format)));
            m_maps.add(BordersOf(format));
        }
        // Kept style formats are written even when no cell format links to them, so their fills
        // and borders need numbers too.
        if (m_record && m_record->hasStyleFormats)
            for (const auto& style : m_record->styleFormats)
            {
                m_maps.add(FillOf(style.first, style.second));
                m_maps.add(BordersOf(style.first));
            }
        for (const TCellFormat& format : m_plan.formats)
        {
            // Empty extras, as CellStyleXfsWriter passes for these formats. Different extras in
            // the two places could give a key that is not found.
            m_maps.add(FillOf(format, FormatExtras()));
            m_maps.add(BordersOf(format));
        }
    }
    iCT_NumFmts_Generator* Get_numFmts_Generator() override
    {
        std::vector<const ORX::TB_Engine::ExcelContentFormat*> own = OwnNumberFormats(m_workbook);
        // Returning null leaves out the whole element, so a workbook with nothing but built-in
        // formats has no numFmts.
        return own.empty() ? nullptr : new NumFmtsWriter(std::move(own));
    }
    iCT_Fonts_Generator* Get_fonts_Generator() override
    {
        return m_workbook.FontTable().Count() > 0 ? new FontsWriter(m_workbook, m_record, m_report) : nullptr;
    }
    iCT_Fills_Generator* Get_fills_Generator() override { return new FillsWriter(m_maps, m_record, m_workbook); }
    iCT_Borders_Generator* Get_borders_Generator() override { return new BordersWriter(m_maps, m_report, m_workbook); }
    iCT_CellStyleXfs_Generator* Get_cellStyleXfs_Generator() override
    {
        // Without kept style formats the entry is made from the first cell format. If that is
        // missing as well, the element is left out.
        if ((!m_record || !m_record->hasStyleFormats) && m_workbook.CellFormatTable().Count() == 0)
            return nullptr;
        return new CellStyleXfsWriter(m_workbook, m_record, m_maps, m_plan);
    }
    iCT_CellXfs_Generator* Get_cellXfs_Generator() override
    {
        return m_workbook.CellFormatTable().Count() > 0 ? new CellXfsWriter(m_workbook, m_record, m_maps, m_plan)
                                                        : nullptr;
    }
    iCT_CellStyles_Generator* Get_cellStyles_Generator() override
    {
        // The named styles read refer to the style formats read; those added
        // since follow them.
        if (m_plan.active)
            return new OpaqueGenerator<iCT_CellStyles_Generator>(m_plan.cellStyles);
        // Kept names are written when the kept style formats go out too, as their xfIds count
        // positions in that list. If formats were kept but no names, the single Normal below
        // refers to the first of them.
        if (m_record && m_record->hasStyleFormats && m_record->cellStyles)
            return new OpaqueGenerator<iCT_CellStyles_Generator>(*m_record->cellStyles);
        // The same test as in Get_cellStyleXfs_Generator: without a style format, the xfId 0 of
        // the single Normal would refer to nothing.
        if ((!m_record || !m_record->hasStyleFormats) && m_workbook.CellFormatTable().Count() == 0)
            return nullptr;
        return new CellStylesWriter;
    }
    iCT_Dxfs_Generator* Get_dxfs_Generator() override
    {
        // The dxfs read, then those of the conditional formats of sheets
        // read from the other kind.
        m_dxfs.reset(new XmlNode(m_record && m_record->dxfs ? *m_record->dxfs : XmlNode()));
        // A false result means that the extended copy is not used: the kept element goes out as it
        // was read, or none if there was none.
        if (!XlsxSheetFeatures::WriteDifferentialFormats(m_workbook, *m_dxfs))
            return m_record && m_record->dxfs ? new OpaqueGenerator<iCT_Dxfs_Generator>(*m_record->dxfs) : nullptr;
        // Counted after the formats were added, so it replaces a count that was read with fewer
        // entries.
        const std::string count = std::to_string(m_dxfs->Children().size());
        SetAttribute(*m_dxfs, u"count", ORX::zvstring(count.begin(), count.end()));
        return new OpaqueGenerator<iCT_Dxfs_Generator>(*m_dxfs);
    }
    iCT_TableStyles_Generator* Get_tableStyles_Generator() override
    {
        return m_record && m_record->tableStyles ? new OpaqueGenerator<iCT_TableStyles_Generator>(*m_record->tableStyles)
                                                 : nullptr;
    }
    iCT_Colors_Generator* Get_colors_Generator() override
    {
        // The palette only when it is not the one every workbook has.
        const bool palette = m_workbook.ColorTable().Count() > 0 && !IsDefaultPalette(m_workbook);
        const XmlNode* recent = m_record ? m_record->mruColors.get() : nullptr;
        // Recent colours alone are reason enough for the element. The palette flag is then false
        // and indexedColors is left out of it.
        return palette || recent ? new ColorsWriter(m_workbook, palette, recent) : nullptr;
    }
    iCT_ExtensionList_Generator* Get_extLst_Generator() override
    {
        return m_record && m_record->stylesExtLst ? new OpaqueGenerator<iCT_ExtensionList_Generator>(*m_record->stylesExtLst)
                                                  : nullptr;
    }

private:
    const CWorkbook& m_workbook;
    const BookOpaqueFilterData* m_record;
    std::unique_ptr<XmlNode> m_dxfs; // what the dxfs generator writes, when made here
    StylesWriteReport& m_report;
    // Built from m_record in the constructor. Members are initialised in the order of their
    // declaration, so m_record has to stay declared above it.
    NamedStylePlan m_plan;
    StyleMaps m_maps;
};

class StylesRootWriter : public istyleSheet_Generator
{
public:
    StylesRootWriter(const CWorkbook& workbook, StylesWriteReport& report) : m_workbook(workbook), m_report(report) {}
    // The numbering and the style plan are made when the element is asked for, not when the root
    // generator is created. The workbook must therefore stay unchanged from then until writing
    // ends.
    iCT_Stylesheet_Generator* Get_styleSheet_Generator() override { return new StylesheetWriter(m_workbook, m_report); }

private:
    const CWorkbook& m_workbook;
    StylesWriteReport& m_report;
};

} // namespace

// Creating the generator reads nothing from the workbook and leaves the report as it is. The
// report is filled while fonts and borders are written, so its numbers are complete once the
// writing is done.
istyleSheet_Generator* NewStylesRootGenerator(const CWorkbook& workbook, StylesWriteReport& report)
{
    return new StylesRootWriter(workbook, report);
}

} } // namespace ORX::XlsXFilter
