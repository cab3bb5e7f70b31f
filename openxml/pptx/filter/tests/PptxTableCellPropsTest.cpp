// Table cells resolved against a table style: which parts a cell takes its
// fill and text from and in what precedence, the cell masks, the lines of
// the edges, and references resolved against the theme's schemes. Styles
// are read from small parts through the builders.
#include <string>

#include <gtest/gtest.h>

#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace pptx_table_cell_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;
typedef PZX_TableCellPropsRetriever R;

// The first style of a part holding the body.
boost::shared_ptr<PZX_TableStyle> ReadStyle(const std::string& body)
{
    const std::string xml = "<a:tblStyleLst xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
                            "def='{T}'><a:tblStyle styleId='{T}' styleName='T'>" + body + "</a:tblStyle></a:tblStyleLst>";
    const boost::shared_ptr<PptXTableStyleHelper> registry(new PptXTableStyleHelper);
    PptXTableStyleArchive archive(registry);
    const OfficeOpenXML::MsoxRelationshipList rels;
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    const TopLevelParameter parameter = {&archive, &rels, &divisor};
    PZX_TableStyleList list;
    ReadPptxTableStyles(new OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), list, parameter);
    return registry->GetTableStyleByGuid(FromUtf8("{T}"));
}

std::string Solid(unsigned rgb)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", rgb);
    return std::string("<a:solidFill><a:srgbClr val='") + hex + "'/></a:solidFill>";
}

// A part with its own fill (the part's number) and the given text style.
std::string Part(const char* name, unsigned fill, const std::string& text = "", const std::string& borders = "")
{
    return std::string("<a:") + name + ">" + text + "<a:tcStyle>" + borders + "<a:fill>" + Solid(fill) +
           "</a:fill></a:tcStyle></a:" + name + ">";
}

const char* const kFont = "<a:font><a:latin typeface='W'/><a:ea typeface=''/><a:cs typeface=''/></a:font>";

// Every part with its own fill (its StyleId + 1); text fields from firstRow
// (b), lastRow (i), band2H (colour) and the whole table (all of them).
const std::string kParts =
    Part("wholeTbl", 1, std::string("<a:tcTxStyle b='off' i='off'>") + kFont + "<a:srgbClr val='000100'/></a:tcTxStyle>") +
    Part("band1H", 2) + Part("band2H", 3, "<a:tcTxStyle><a:srgbClr val='000200'/></a:tcTxStyle>") + Part("band1V", 4) +
    Part("band2V", 5) + Part("lastCol", 6) + Part("firstCol", 7) + Part("lastRow", 8, "<a:tcTxStyle i='on'/>") +
    Part("seCell", 9) + Part("swCell", 10) + Part("firstRow", 11, "<a:tcTxStyle b='on'/>") + Part("neCell", 12) +
    Part("nwCell", 13);

struct Table
{
    Table(const boost::shared_ptr<PZX_TableStyle>& style, unsigned rows, unsigned columns, const std::string& flags)
    {
        table.tblPr.reset(new PZX_TableProps);
        PZX_TableProps& p = *table.tblPr;
        p.firstRow = flags.find('F') != std::string::npos;
        p.lastRow = flags.find('L') != std::string::npos;
        p.firstCol = flags.find('f') != std::string::npos;
        p.lastCol = flags.find('l') != std::string::npos;
        p.bandRow = flags.find('B') != std::string::npos;
        p.bandCol = flags.find('b') != std::string::npos;
        if (style)
        {
            boost::shared_ptr<PZX_TableStyleId> id(new PZX_TableStyleId);
            id->style = style;
            p.tableStyle = id;
        }
        for (unsigned r = 0; r < rows; ++r)
            table.tr.Append(boost::shared_ptr<PZX_TableRow>(new PZX_TableRow));
        for (unsigned c = 0; c < columns; ++c)
            table.gridCol.Append(boost::shared_ptr<PZX_TableCol>(new PZX_TableCol));
    }
    PZX_Table table;
};

unsigned Rgb(const PZX_ColorSpec* color)
{
    const auto* rgb = dynamic_cast<const PZX_RgbColorHex*>(color);
    return rgb ? rgb->val : 0xFFFFFFFFu;
}

// "fill b i colour font" of a cell, - for what is unset.
std::string Cell(const R& retriever, unsigned row, unsigned column)
{
    R::CellProp cell;
    retriever.GetCellProps(row, column, cell);
    const auto* solid = dynamic_cast<const PZX_SolidFillProperty*>(cell.fill.fill.get());
    static const char* const kOnOff[] = {"on", "off", "def"};
    return (solid ? std::to_string(Rgb(solid->GetColorSpec().get())) : std::string("-")) + " " +
           (cell.text.b.IsSet() ? kOnOff[cell.text.b.Get()] : "-") + " " +
           (cell.text.i.IsSet() ? kOnOff[cell.text.i.Get()] : "-") + " " +
           (cell.text.color ? std::to_string(Rgb(cell.text.color)) : std::string("-")) + " " +
           (cell.text.font ? ToUtf8(cell.text.font->latin.typeface) : std::string("-"));
}

// A line given without fill: no line drawn.
bool Unfilled(const boost::shared_ptr<PZX_LineProps>& line)
{
    const boost::shared_ptr<PZX_LineFillProperty>* fill = line ? line->members.PrvGet<0>() : nullptr;
    return fill && *fill && dynamic_cast<const PZX_NoFillProperty*>(fill->get());
}

unsigned Width(const boost::shared_ptr<PZX_LineProps>& line)
{
    const auto* w = line->members.PrvGet<5>();
    return w ? w->Get() : 0;
}

PZX_FormatScheme kNoFormats;
PZX_FontScheme kNoFonts;

TEST(PptxTableCellProps, WithoutStyle)
{
    const Table t(nullptr, 2, 2, "FLflBb");
    const R retriever(kNoFormats, kNoFonts, t.table);
    R::CellProp cell;
    cell.text.b.Set(PZX_TableStyleTextStyle::def);
    retriever.GetCellProps(0, 0, cell);
    EXPECT_FALSE(cell.fill.fill);
    EXPECT_EQ(PZX_TableStyleTextStyle::def, cell.text.b.Get());
    EXPECT_FALSE(cell.text.i.IsSet());
    // Flags stay clear without a style: row 0 is a first band.
    EXPECT_EQ(R::maskBand1H | R::maskBand1V, retriever.GetCellMask(0, 0, 2, 2));
    // Every edge: a line without fill (nothing drawn), as LibreOffice shows
    // a table without style and cell borders.
    for (const boost::shared_ptr<PZX_LineProps>& line :
         {retriever.GetVBorder(0, 0x11), retriever.GetHBorder(0x11, 0x12), retriever.GetVBorder(0, 0)})
        EXPECT_TRUE(Unfilled(line));
    // A reference whose GUID found no style: the same.
    Table unresolved(nullptr, 2, 2, "F");
    unresolved.table.tblPr->tableStyle.reset(new PZX_TableStyleId);
    const R none(kNoFormats, kNoFonts, unresolved.table);
    R::CellProp empty;
    none.GetCellProps(0, 0, empty);
    EXPECT_FALSE(empty.fill.fill);
    EXPECT_EQ(R::maskBand1H | R::maskBand1V, none.GetCellMask(0, 0, 2, 2));
}

TEST(PptxTableCellProps, PrecedenceOfParts)
{
    const boost::shared_ptr<PZX_TableStyle> style = ReadStyle(kParts);
    ASSERT_TRUE(style);
    const struct
    {
        unsigned rows, columns;
        const char* flags;
        unsigned row, column;
        const char* cell;
    } cases[] = {
        // firstRow first, then band2H (row 0 counts as a second band), then
        // the whole table, field by field; row 1 is band1H.
        {3, 3, "FB", 0, 0, "11 on off 512 W"},
        {3, 3, "FB", 1, 0, "2 off off 256 W"},
        {3, 3, "FB", 2, 0, "3 off off 512 W"},
        // Without firstRow row 0 is band1H, row 1 band2H.
        {3, 3, "B", 0, 1, "2 off off 256 W"},
        {3, 3, "B", 1, 1, "3 off off 512 W"},
        // Bands off: the whole table.
        {3, 3, "", 1, 1, "1 off off 256 W"},
        // One row with firstRow and lastRow: both apply, firstRow first.
        {1, 3, "FL", 0, 1, "11 on on 256 W"},
        // All flags: corners, first and last columns, column bands over row
        // bands; the bottom row is a second band too (by parity).
        {3, 3, "FLflBb", 0, 0, "13 on off 512 W"},
        {3, 3, "FLflBb", 0, 2, "12 on off 512 W"},
        {3, 3, "FLflBb", 2, 0, "10 off on 512 W"},
        {3, 3, "FLflBb", 2, 2, "9 off on 512 W"},
        {3, 3, "FLflBb", 1, 0, "7 off off 256 W"},
        {3, 3, "FLflBb", 1, 2, "6 off off 256 W"},
        {3, 3, "FLflBb", 1, 1, "4 off off 256 W"},
        {4, 4, "Bb", 1, 1, "5 off off 512 W"},
        // No rows or no columns: the whole table only.
        {0, 3, "FLflBb", 0, 0, "1 off off 256 W"},
        {3, 0, "FLflBb", 2, 0, "1 off off 256 W"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + " " + c.flags + " " +
                     std::to_string(c.row) + "," + std::to_string(c.column));
        const Table t(style, c.rows, c.columns, c.flags);
        const R retriever(kNoFormats, kNoFonts, t.table);
        EXPECT_EQ(c.cell, Cell(retriever, c.row, c.column));
    }
    // What the caller set stays.
    const Table t(style, 3, 3, "F");
    const R retriever(kNoFormats, kNoFonts, t.table);
    R::CellProp own;
    own.text.b.Set(PZX_TableStyleTextStyle::off);
    retriever.GetCellProps(0, 0, own);
    EXPECT_EQ(PZX_TableStyleTextStyle::off, own.text.b.Get());
}

TEST(PptxTableCellProps, Masks)
{
    const boost::shared_ptr<PZX_TableStyle> style = ReadStyle(kParts);
    const struct
    {
        const char* flags;
        uint16_t row, column, rows, columns, mask;
    } cases[] = {
        {"", 0, 0, 3, 3, 0x05},        {"", 1, 1, 3, 3, 0x0A},        {"F", 0, 1, 3, 3, 0x18},
        {"F", 1, 1, 3, 3, 0x09},       {"F", 2, 1, 3, 3, 0x0A},       {"FL", 0, 0, 1, 3, 0x14},
        {"L", 2, 2, 3, 3, 0x24},       {"fl", 1, 0, 3, 3, 0x42},      {"fl", 1, 2, 3, 3, 0x82},
        {"f", 1, 1, 3, 3, 0x06},       {"FLfl", 0, 0, 0, 0, 0x50},    {"L", 0, 0, 0, 0, 0x05},
    };
    for (const auto& c : cases)
    {
        const Table t(style, c.rows, c.columns, c.flags);
        const R retriever(kNoFormats, kNoFonts, t.table);
        EXPECT_EQ(c.mask, retriever.GetCellMask(c.row, c.column, c.rows, c.columns))
            << c.flags << " " << c.row << "," << c.column << " of " << c.rows << "x" << c.columns;
    }
    const struct
    {
        R::StyleId style;
        uint16_t in, out;
    } members[] = {{R::wholeTbl, 0x01, 0},       {R::band1H, 0x01, 0x02},     {R::band2V, 0x08, 0x04},
                   {R::firstRow, 0x10, 0x20},    {R::nwCell, 0x50, 0x10},     {R::neCell, 0x90, 0x80},
                   {R::swCell, 0x60, 0x40},      {R::seCell, 0xA0, 0x20},     {R::lastCol, 0x80, 0x40}};
    for (const auto& m : members)
    {
        EXPECT_TRUE(R::IsMaskedStyle(m.style, m.in)) << m.style;
        EXPECT_FALSE(R::IsMaskedStyle(m.style, m.out)) << m.style;
    }
}

TEST(PptxTableCellProps, Edges)
{
    const auto line = [](const char* side, unsigned w) {
        return std::string("<a:") + side + "><a:ln w='" + std::to_string(w) + "'/></a:" + side + ">";
    };
    const std::string whole = "<a:tcBdr>" + line("left", 1) + line("right", 2) + line("top", 3) + line("bottom", 4) +
                              line("insideH", 5) + line("insideV", 6) + "</a:tcBdr>";
    const boost::shared_ptr<PZX_TableStyle> style = ReadStyle(
        Part("wholeTbl", 1, "", whole) +
        Part("band1H", 2, "", "<a:tcBdr>" + line("top", 7) + line("bottom", 8) + "</a:tcBdr>") +
        Part("band2H", 3, "", "<a:tcBdr/>") + Part("firstRow", 11, "", "<a:tcBdr>" + line("bottom", 9) + "</a:tcBdr>"));
    ASSERT_TRUE(style);
    const Table t(style, 3, 3, "F");
    const R retriever(kNoFormats, kNoFonts, t.table);
    const auto mask = [&](uint16_t r, uint16_t c) { return retriever.GetCellMask(r, c, 3, 3); };
    // Inside the first row: firstRow sets no insideV, the whole table's.
    EXPECT_EQ(6u, Width(retriever.GetVBorder(mask(0, 0), mask(0, 1))));
    // The table's left side, against no cell: the whole table's left.
    EXPECT_EQ(1u, Width(retriever.GetVBorder(0, mask(1, 0))));
    EXPECT_EQ(2u, Width(retriever.GetVBorder(mask(1, 2), 0)));
    // Below the first row: its bottom.
    EXPECT_EQ(9u, Width(retriever.GetHBorder(mask(0, 0), mask(1, 0))));
    // Between a first and a second band (bands off): band1H's bottom; the
    // empty tcBdr of band2H yields nothing.
    EXPECT_EQ(8u, Width(retriever.GetHBorder(mask(1, 0), mask(2, 0))));
    // Below the table: band2H is set but empty, the whole table's bottom.
    EXPECT_EQ(4u, Width(retriever.GetHBorder(mask(2, 0), 0)));
    // Two cells of one part, neither in any part with a line: whole table.
    EXPECT_EQ(5u, Width(R(kNoFormats, kNoFonts, Table(style, 3, 3, "").table).GetHBorder(0x0A, 0x0A)));
    // A mask of 0 on both sides belongs to no part: no line.
    EXPECT_TRUE(Unfilled(retriever.GetVBorder(0, 0)));
}

TEST(PptxTableCellProps, ReferencesIntoTheTheme)
{
    PZX_FormatScheme formats;
    boost::shared_ptr<PZX_SolidFillProperty> placeholder(new PZX_SolidFillProperty);
    boost::shared_ptr<PZX_SchemeColor> ph(new PZX_SchemeColor);
    ph->val = PZX_SchemeColor::phClr;
    placeholder->SetColorSpec(ph);
    formats.fillStyleLst.Append(placeholder);
    boost::shared_ptr<PZX_LineProps> themeLine(new PZX_LineProps);
    themeLine->members.Put<5>(PZ_Utils::LineWidth(9525));
    boost::shared_ptr<PZX_SolidFillProperty> lineFill(new PZX_SolidFillProperty);
    lineFill->SetColorSpec(boost::shared_ptr<PZX_ColorSpec>(ph->CloneSp()));
    themeLine->members.Put<0>(lineFill);
    formats.lnStyleLst.Append(themeLine);
    PZX_FontScheme fonts;
    fonts.minorFont.latin.typeface = FromUtf8("Minor");
    fonts.minorFont.ea.typeface = FromUtf8("MinorEa");
    boost::shared_ptr<PZX_SupplementalFont> extra(new PZX_SupplementalFont);
    fonts.minorFont.fonts.Append(extra);

    const boost::shared_ptr<PZX_TableStyle> style = ReadStyle(
        "<a:wholeTbl><a:tcTxStyle><a:fontRef idx='minor'/></a:tcTxStyle><a:tcStyle><a:tcBdr><a:left>"
        "<a:lnRef idx='1'><a:srgbClr val='654321'/></a:lnRef></a:left><a:right><a:lnRef idx='2'/></a:right></a:tcBdr>"
        "<a:fillRef idx='1'><a:srgbClr val='123456'/></a:fillRef></a:tcStyle></a:wholeTbl>"
        "<a:band1H><a:tcStyle><a:fillRef idx='5'/></a:tcStyle></a:band1H>");
    const Table t(style, 2, 2, "B");
    const R retriever(formats, fonts, t.table);
    R::CellProp cell;
    retriever.GetCellProps(1, 1, cell);
    const auto* solid = dynamic_cast<const PZX_SolidFillProperty*>(cell.fill.fill.get());
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ(0x123456u, Rgb(solid->GetColorSpec().get()));
    // The theme's fill keeps its placeholder.
    EXPECT_NE(nullptr, dynamic_cast<const PZX_SchemeColor*>(placeholder->GetColorSpec().get()));
    ASSERT_TRUE(cell.text.font);
    EXPECT_EQ("Minor", ToUtf8(cell.text.font->latin.typeface));
    EXPECT_EQ("MinorEa", ToUtf8(cell.text.font->ea.typeface));
    EXPECT_EQ(0u, cell.text.font->fonts.GetCount());
    // A fill reference naming no style leaves band1H's fill empty.
    EXPECT_FALSE(retriever.Part(R::band1H).fill.fill);

    const boost::shared_ptr<PZX_LineProps> left = retriever.GetVBorder(0, retriever.GetCellMask(0, 0, 2, 2));
    EXPECT_EQ(9525u, Width(left));
    EXPECT_EQ(0x654321u, Rgb(dynamic_cast<const PZX_SolidFillProperty&>(**left->members.PrvGet<0>()).GetColorSpec().get()));
    // lnRef 2 names no line style: that edge has no line.
    EXPECT_TRUE(Unfilled(retriever.GetVBorder(retriever.GetCellMask(0, 1, 2, 2), 0)));
}

} // namespace pptx_table_cell_test
