// Tables into table providers: cell rectangles from the frame's corner,
// merged cells and their nil positions, insets and fills, the border each
// segment takes and where it lies, id counts, deep copies, and tables of
// any shape (rows short of cells, spans past the grid or below 1,
// continuation marks with nothing to continue).
#include <gtest/gtest.h>

#include <string>

#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/convert/TableConverter.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace table_conversion_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;

const int64_t Inch = 914400;

// A table of the given row heights and column widths in EMU, every row
// with one empty cell per column.
PZX_Table MakeTable(const std::vector<int64_t>& heights, const std::vector<int64_t>& widths)
{
    PZX_Table table;
    for (int64_t w : widths)
    {
        boost::shared_ptr<PZX_TableCol> col(new PZX_TableCol);
        col->w = w;
        table.gridCol.Append(col);
    }
    for (int64_t h : heights)
    {
        boost::shared_ptr<PZX_TableRow> row(new PZX_TableRow);
        row->h = h;
        for (size_t c = 0; c < widths.size(); ++c)
            row->tc.Append(boost::shared_ptr<PZX_TableCell>(new PZX_TableCell));
        table.tr.Append(row);
    }
    return table;
}

PZX_TableCell& CellAt(PZX_Table& table, unsigned r, unsigned c)
{
    return table.tr.Get(r).tc.Get(c);
}

PZX_TableCellProps& PropsOf(PZX_TableCell& cell)
{
    if (!cell.tcPr)
        cell.tcPr.reset(new PZX_TableCellProps);
    return *cell.tcPr;
}

boost::shared_ptr<PZX_LineProps> Line(unsigned width)
{
    boost::shared_ptr<PZX_LineProps> line(new PZX_LineProps);
    line->members.Put<5>(PZ_Utils::LineWidth(width));
    return line;
}

std::string Rect(const PptShapeInfoProviderImpl& shape)
{
    const PptOrientedBounds* b = shape.GetOrientedBounds();
    if (!b)
        return "nil";
    const CsRect<int32_t>& r = b->m_rect;
    return std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " +
           std::to_string(r[3]);
}

std::string Cells(const PptTableInfoProviderImpl& table)
{
    std::string out;
    for (const PptCellInfoProviderPtr& cell : table.Cells())
        out += (out.empty() ? "" : ", ") + Rect(*cell->GetShapeInfoProvider());
    return out;
}

// A segment whose line has no fill: nothing drawn.
bool Unfilled(const PptShapeInfoProviderImpl& line)
{
    const boost::shared_ptr<PZX_LineFillProperty>* fill =
        line.GetLine() ? line.GetLine()->members.PrvGet<0>() : nullptr;
    return fill && *fill && dynamic_cast<const PZX_NoFillProperty*>(fill->get());
}

unsigned Width(const PptShapeInfoProviderImpl& line)
{
    const PZ_Utils::LineWidth* w = line.GetLine() ? line.GetLine()->members.PrvGet<5>() : nullptr;
    return w ? w->Get() : 0;
}

class CountingIds : public PptShapeIdGenerator
{
public:
    uint32_t Generate() override { return ++last; }
    uint32_t last = 0;
};

TEST(PptTableConverter, CellsFromTheFrameCorner)
{
    // Two one-inch columns, two half-inch rows, the frame at one inch.
    PZX_Table table = MakeTable({Inch / 2, Inch / 2}, {Inch, Inch});
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(576, 576, 1728, 1152), nullptr);
    EXPECT_EQ("576 576 1152 864, 1152 576 1728 864, 576 864 1152 1152, 1152 864 1728 1152", Cells(*provider));
    EXPECT_EQ(2u, provider->GetColumnCount());
    EXPECT_EQ(2u, provider->GetRowCount());
    EXPECT_EQ((std::vector<int32_t>{288, 288}), provider->DefRowHeights());
    for (const PptCellInfoProviderPtr& cell : provider->Cells())
    {
        // Rectangles of the other-text style; no text, so no insets or
        // anchoring; no style and no own fill, so no fill.
        EXPECT_EQ(1, cell->GetShapeInfoProvider()->GetShapeType().Get());
        EXPECT_EQ(TextTypeIndex_other, cell->GetShapeInfoProvider()->GetTextTypeIndex());
        EXPECT_FALSE(cell->GetShapeInfoProvider()->GetLeftInset().IsSet());
        EXPECT_FALSE(cell->GetShapeInfoProvider()->GetFill());
    }
    // 6 + 6 segments, none nil, each without a line to draw (neither the
    // cells nor a style give one) on its line: row line 1 at 864.
    ASSERT_EQ(6u, provider->RowLines().size());
    ASSERT_EQ(6u, provider->ColLines().size());
    EXPECT_EQ("576 576 1152 576", Rect(*provider->RowLines()[0]));
    EXPECT_EQ("1152 864 1728 864", Rect(*provider->RowLines()[3]));
    EXPECT_EQ("1152 864 1152 1152", Rect(*provider->ColLines()[3]));
    for (const auto* lines : {&provider->RowLines(), &provider->ColLines()})
        for (const PptLineInfoProviderPtr& line : *lines)
        {
            EXPECT_EQ(20, line->GetShapeType().Get());
            EXPECT_TRUE(Unfilled(*line));
        }

    // Ids: the table, 4 cells, 6 row lines, 6 column lines.
    CountingIds ids;
    provider->SetId(ids);
    EXPECT_EQ(17u, ids.last);
    EXPECT_EQ(1u, provider->GetId());
    EXPECT_EQ(2u, provider->Cells()[0]->GetShapeInfoProvider()->GetId());
    EXPECT_EQ(6u, provider->RowLines()[0]->GetId());
    EXPECT_EQ(12u, provider->ColLines()[0]->GetId());
}

TEST(PptTableConverter, MergedCellsAndNilPositions)
{
    // 3 x 4: row 0 cells 0-1 merged across (gridSpan 2, hMerge), column 3
    // rows 0-1 merged down (rowSpan 2, vMerge).
    PZX_Table table = MakeTable({Inch, Inch, Inch}, {Inch, Inch, Inch, Inch});
    CellAt(table, 0, 0).gridSpan.Set(2);
    CellAt(table, 0, 1).hMerge = 2;
    CellAt(table, 0, 3).rowSpan.Set(2);
    CellAt(table, 1, 3).vMerge = 2;
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 2304, 1728), nullptr);
    ASSERT_EQ(12u, provider->Cells().size());
    EXPECT_EQ("0 0 1152 576", Rect(*provider->Cells()[0]->GetShapeInfoProvider()));
    EXPECT_EQ("nil", Rect(*provider->Cells()[1]->GetShapeInfoProvider()));
    EXPECT_TRUE(provider->Cells()[1]->IsHMerge());
    EXPECT_EQ("1152 0 1728 576", Rect(*provider->Cells()[2]->GetShapeInfoProvider()));
    EXPECT_EQ("1728 0 2304 1152", Rect(*provider->Cells()[3]->GetShapeInfoProvider()));
    EXPECT_EQ(2, provider->Cells()[3]->GetRowSpan());
    EXPECT_EQ("nil", Rect(*provider->Cells()[7]->GetShapeInfoProvider()));
    EXPECT_TRUE(provider->Cells()[7]->IsVMerge());

    // Counts stay whatever the merges; only the inner segments are nil:
    // column line 1 in row 0 (index 1 x 3 + 0) and row line 1 in column 3
    // (index 1 x 4 + 3).
    ASSERT_EQ(16u, provider->RowLines().size());
    ASSERT_EQ(15u, provider->ColLines().size());
    for (size_t i = 0; i < provider->RowLines().size(); ++i)
        EXPECT_EQ(i == 7, !provider->RowLines()[i]->GetOrientedBounds()) << "row line " << i;
    for (size_t i = 0; i < provider->ColLines().size(); ++i)
        EXPECT_EQ(i == 3, !provider->ColLines()[i]->GetOrientedBounds()) << "column line " << i;

    CountingIds ids;
    provider->SetId(ids);
    EXPECT_EQ(1u + 12 + 16 + 15, ids.last);
}

TEST(PptTableConverter, NoSegmentInsideABlockMergedBothWays)
{
    // 3 x 3 with a 2 x 2 block at the bottom right, marked as PowerPoint
    // and LibreOffice write it: the first cell spans both ways, the rest of
    // its row continues it across, the row below continues it down (the
    // last position both ways). The segments inside the block are nil,
    // and nothing else.
    PZX_Table table = MakeTable({Inch, Inch, Inch}, {Inch, Inch, Inch});
    CellAt(table, 1, 1).gridSpan.Set(2);
    CellAt(table, 1, 1).rowSpan.Set(2);
    CellAt(table, 1, 2).hMerge = 2;
    CellAt(table, 2, 1).vMerge = 2;
    CellAt(table, 2, 2).hMerge = 2;
    CellAt(table, 2, 2).vMerge = 2;
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1728, 1728), nullptr);
    EXPECT_EQ("0 0 576 576, 576 0 1152 576, 1152 0 1728 576, 0 576 576 1152, 576 576 1728 1728, nil, "
              "0 1152 576 1728, nil, nil",
              Cells(*provider));
    // Row line 2 in columns 1 and 2 (2 x 3 + 1, + 2), column line 2 in
    // rows 1 and 2 (2 x 3 + 1, + 2).
    for (size_t i = 0; i < provider->RowLines().size(); ++i)
        EXPECT_EQ(i == 7 || i == 8, !provider->RowLines()[i]->GetOrientedBounds()) << "row line " << i;
    for (size_t i = 0; i < provider->ColLines().size(); ++i)
        EXPECT_EQ(i == 7 || i == 8, !provider->ColLines()[i]->GetOrientedBounds()) << "column line " << i;
}

TEST(PptTableConverter, TextInsetsAnchoringAndFill)
{
    PZX_Table table = MakeTable({Inch}, {Inch, Inch, Inch});
    // Text with marL 0 only: the other three insets default.
    CellAt(table, 0, 0).txBody.reset(new PZX_TextBody);
    PropsOf(CellAt(table, 0, 0)).members.Put<1>(0);
    // Text with every margin, anchored at the bottom, centred, turned to
    // read upwards (vert270), and a fill.
    PZX_TableCell& full = CellAt(table, 0, 1);
    full.txBody.reset(new PZX_TextBody);
    PropsOf(full).members.Put<0>(1);
    PropsOf(full).members.Put<1>(2);
    PropsOf(full).members.Put<2>(3);
    PropsOf(full).members.Put<3>(4);
    PropsOf(full).members.Put<6>(PZX_TextBodyProps::AnchorBottom);
    PropsOf(full).members.Put<7>(true);
    PropsOf(full).members.Put<4>(PZX_TextBodyProps::VertRotated270);
    PropsOf(full).members.Put<14>(boost::shared_ptr<PZX_FillProperty>(new PZX_NoFillProperty));
    // Properties naming no fill: an empty pointer, no fill.
    PropsOf(CellAt(table, 0, 2)).members.Put<14>(boost::shared_ptr<PZX_FillProperty>());
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1728, 576), nullptr);

    const PptShapeInfoProviderImpl& first = *provider->Cells()[0]->GetShapeInfoProvider();
    EXPECT_EQ(0, first.GetLeftInset().Get());
    EXPECT_EQ(91440, first.GetRightInset().Get());
    EXPECT_EQ(45720, first.GetTopInset().Get());
    EXPECT_EQ(45720, first.GetBottomInset().Get());
    EXPECT_EQ(ShapePropsConverterUtils::ConvertAnchor(PZX_TextBodyProps::AnchorTop, false), first.GetAnchor().Get());
    EXPECT_FALSE(first.GetTextDirection().IsSet());

    const PptShapeInfoProviderImpl& second = *provider->Cells()[1]->GetShapeInfoProvider();
    EXPECT_EQ(1, second.GetBottomInset().Get());
    EXPECT_EQ(2, second.GetLeftInset().Get());
    EXPECT_EQ(3, second.GetTopInset().Get());
    EXPECT_EQ(4, second.GetRightInset().Get());
    EXPECT_EQ(ShapePropsConverterUtils::ConvertAnchor(PZX_TextBodyProps::AnchorBottom, true),
              second.GetAnchor().Get());
    EXPECT_EQ(2, second.GetTextDirection().Get());
    EXPECT_TRUE(second.GetFill());
    EXPECT_FALSE(provider->Cells()[2]->GetShapeInfoProvider()->GetFill());
    EXPECT_FALSE(provider->Cells()[2]->GetShapeInfoProvider()->GetAnchor().IsSet());
}

TEST(PptTableConverter, BorderChoice)
{
    // Which cell's own border a segment takes; any width other than 0
    // names the cell and side it came from; where neither cell gives one
    // the segment has no line to draw.
    // Every segment lies on its row or column line (LibreOffice centres a
    // border on the edge between the cells).
    PZX_Table table = MakeTable({Inch, Inch}, {Inch, Inch});
    // (0,0) lnR 576 master units wide, (0,1) lnL: the wider, the left one.
    // 9525 EMU are 6 master units.
    PropsOf(CellAt(table, 0, 0)).members.Put<11>(Line(914400));
    PropsOf(CellAt(table, 0, 1)).members.Put<9>(Line(2 * 9525));
    // (1,1) lnL only: taken over the style's line.
    PropsOf(CellAt(table, 1, 1)).members.Put<9>(Line(3 * 9525));
    // Outer edges: (1,0) lnL, (1,1) lnR, (0,1) lnT, (1,0) lnB.
    PropsOf(CellAt(table, 1, 0)).members.Put<9>(Line(1 * 9525));
    PropsOf(CellAt(table, 1, 1)).members.Put<11>(Line(4 * 9525));
    PropsOf(CellAt(table, 0, 1)).members.Put<10>(Line(5 * 9525));
    PropsOf(CellAt(table, 1, 0)).members.Put<8>(Line(6 * 9525));
    // (0,0) lnB 0 wide: taken, lying on its line.
    PropsOf(CellAt(table, 0, 0)).members.Put<8>(Line(0));
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1152, 1152), nullptr);
    const auto& rows = provider->RowLines();
    const auto& cols = provider->ColLines();
    const struct
    {
        const PptShapeInfoProviderImpl& line;
        unsigned width;
        const char* rect;
    } expected[] = {
        {*cols[2], 914400, "576 0 576 576"},       // column line 1, row 0: left cell's lnR
        {*cols[3], 3 * 9525, "576 576 576 1152"},  // column line 1, row 1: the right cell's lnL
        {*cols[1], 9525, "0 576 0 1152"},          // left edge of row 1
        {*cols[5], 4 * 9525, "1152 576 1152 1152"}, // right edge of row 1
        {*rows[1], 5 * 9525, "576 0 1152 0"},      // top edge of column 1
        {*rows[4], 6 * 9525, "0 1152 576 1152"},   // bottom edge of column 0
        {*rows[2], 0, "0 576 576 576"},            // row line 1, column 0: lnB of width 0
        {*rows[3], 0, "576 576 1152 576"},         // row line 1, column 1: none (below)
    };
    EXPECT_TRUE(Unfilled(*rows[3]));
    EXPECT_FALSE(Unfilled(*rows[2]));
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.width, Width(e.line)) << e.rect;
        EXPECT_EQ(e.rect, Rect(e.line));
    }
}

TEST(PptTableConverter, TheBorderThatShowsMoreIsDrawn)
{
    // Where two cells' borders meet, the wider one is drawn whichever cell
    // gives it; a line without fill gives way to a drawn one; of two equal
    // ones the upper or left cell's.
    PZX_Table table = MakeTable({Inch, Inch}, {Inch, Inch});
    PropsOf(CellAt(table, 0, 0)).members.Put<8>(Line(1 * 9525));
    PropsOf(CellAt(table, 1, 0)).members.Put<10>(Line(4 * 9525));
    PropsOf(CellAt(table, 0, 1)).members.Put<8>(Line(5 * 9525));
    PropsOf(CellAt(table, 1, 1)).members.Put<10>(Line(2 * 9525));
    boost::shared_ptr<PZX_LineProps> none = Line(8 * 9525);
    none->members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_NoFillProperty));
    PropsOf(CellAt(table, 0, 0)).members.Put<11>(none);
    PropsOf(CellAt(table, 0, 1)).members.Put<9>(Line(1 * 9525));
    boost::shared_ptr<PZX_LineProps> rounded = Line(3 * 9525);
    rounded->members.Put<6>(PZX_LineProps::rnd);
    PropsOf(CellAt(table, 1, 0)).members.Put<11>(rounded);
    PropsOf(CellAt(table, 1, 1)).members.Put<9>(Line(3 * 9525));
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1152, 1152), nullptr);
    EXPECT_EQ(4u * 9525, Width(*provider->RowLines()[2])); // the lower cell's lnT
    EXPECT_EQ(5u * 9525, Width(*provider->RowLines()[3])); // the upper cell's lnB
    EXPECT_EQ(1u * 9525, Width(*provider->ColLines()[2])); // the drawn lnL, not the unfilled lnR
    const PptShapeInfoProviderImpl& tie = *provider->ColLines()[3];
    ASSERT_TRUE(tie.GetLine());
    EXPECT_TRUE(tie.GetLine()->members.PrvGet<6>()) << "the left cell's lnR";
}

TEST(PptTableConverter, BorderOfACellStartingLaterAcrossTheLine)
{
    // Column 0 merged over rows 0 and 1; the row-1 cell of column 1 gives
    // lnL: the segment of column line 1 in row 1 takes it, being wider than
    // the merged cell's lnR, which decides in row 0.
    PZX_Table table = MakeTable({Inch, Inch}, {Inch, Inch});
    CellAt(table, 0, 0).rowSpan.Set(2);
    CellAt(table, 1, 0).vMerge = 2;
    PropsOf(CellAt(table, 0, 0)).members.Put<11>(Line(50 * 9525));
    PropsOf(CellAt(table, 1, 1)).members.Put<9>(Line(70 * 9525));
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1152, 1152), nullptr);
    EXPECT_EQ(50u * 9525, Width(*provider->ColLines()[2]));
    EXPECT_EQ(70u * 9525, Width(*provider->ColLines()[3]));
    // Row line 1 in column 0 lies inside the merged cell.
    EXPECT_FALSE(provider->RowLines()[2]->GetOrientedBounds());
}

TEST(PptTableConverter, TablesOfAnyShape)
{
    // A row short of cells, a span past the grid, spans of 0 and -1, an
    // hMerge in the first column and a vMerge in the first row, a
    // continuation mark running past a span: counts stay R x C, nothing
    // reads past the rows, every cell stays inside the frame.
    PZX_Table table = MakeTable({Inch, Inch, Inch}, {Inch, Inch, Inch});
    table.tr.Get(2).tc.GetContainer().resize(1);
    CellAt(table, 0, 0).gridSpan.Set(5);
    CellAt(table, 0, 0).hMerge = 2;
    CellAt(table, 0, 0).vMerge = 2;
    CellAt(table, 0, 1).hMerge = 2;
    CellAt(table, 0, 2).hMerge = 2;
    CellAt(table, 1, 0).rowSpan.Set(0);
    CellAt(table, 1, 1).gridSpan.Set(-1);
    CellAt(table, 1, 1).rowSpan.Set(9);
    CellAt(table, 2, 0).vMerge = 2;
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1728, 1728), nullptr);
    ASSERT_EQ(9u, provider->Cells().size());
    EXPECT_EQ(12u, provider->RowLines().size());
    EXPECT_EQ(12u, provider->ColLines().size());
    // (2,1) is missing, so an empty cell of its own under the cell
    // spanning rows 1 and 2 above it.
    EXPECT_EQ("0 0 1728 576, nil, nil, 0 576 576 1152, 576 576 1152 1728, 1152 576 1728 1152, nil, "
              "576 1152 1152 1728, 1152 1152 1728 1728",
              Cells(*provider));
    CountingIds ids;
    provider->SetId(ids);
    EXPECT_EQ(1u + 9 + 12 + 12, ids.last);

    // A table without rows or columns.
    PZX_Table empty;
    provider = PptTableConverter::Convert(empty, CsRect<int32_t>(0, 0, 0, 0), nullptr);
    EXPECT_TRUE(provider->Cells().empty());
    EXPECT_TRUE(provider->RowLines().empty());
    EXPECT_TRUE(provider->ColLines().empty());
}

// A table style read from a small part: the whole table filled 000001,
// the first row 00000B, the last row 000008.
boost::shared_ptr<PZX_TableStyle> ReadStyle()
{
    const std::string xml =
        "<a:tblStyleLst xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' def='{T}'>"
        "<a:tblStyle styleId='{T}' styleName='T'>"
        "<a:wholeTbl><a:tcStyle><a:fill><a:solidFill><a:srgbClr val='000001'/></a:solidFill></a:fill></a:tcStyle>"
        "</a:wholeTbl>"
        "<a:lastRow><a:tcStyle><a:fill><a:solidFill><a:srgbClr val='000008'/></a:solidFill></a:fill></a:tcStyle>"
        "</a:lastRow>"
        "<a:firstRow><a:tcStyle><a:fill><a:solidFill><a:srgbClr val='00000B'/></a:solidFill></a:fill></a:tcStyle>"
        "</a:firstRow></a:tblStyle></a:tblStyleLst>";
    const boost::shared_ptr<PZX_Filter::PptXTableStyleHelper> registry(new PZX_Filter::PptXTableStyleHelper);
    PZX_Filter::PptXTableStyleArchive archive(registry);
    const OfficeOpenXML::MsoxRelationshipList rels;
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    const PZX_Filter::TopLevelParameter parameter = {&archive, &rels, &divisor};
    PZX_TableStyleList list;
    PZX_Filter::ReadPptxTableStyles(new OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), list, parameter);
    return registry->GetTableStyleByGuid(FromUtf8("{T}"));
}

// The colour of a solid fill as a number, "-" for no fill.
std::string FillOf(const PptCellInfoProviderImpl& cell)
{
    const auto* solid =
        dynamic_cast<const PZX_SolidFillProperty*>(cell.GetShapeInfoProvider()->GetFill().get());
    if (!solid)
        return cell.GetShapeInfoProvider()->GetFill() ? "other" : "-";
    const auto* rgb = dynamic_cast<const PZX_RgbColorHex*>(solid->GetColorSpec().get());
    return rgb ? std::to_string(rgb->val) : "?";
}

TEST(PptTableConverter, FillsFromTheTableStyle)
{
    // 3 x 3 with first and last row: column 0 has a cell spanning rows 1
    // and 2 (it reaches the last row: the last row's fill), column 1 one
    // spanning all three rows (its own position, the first row's), column 2
    // ordinary cells, the middle one with its own fill.
    PZX_Table table = MakeTable({Inch, Inch, Inch}, {Inch, Inch, Inch});
    table.tblPr.reset(new PZX_TableProps);
    table.tblPr->firstRow = true;
    table.tblPr->lastRow = true;
    boost::shared_ptr<PZX_TableStyleId> id(new PZX_TableStyleId);
    id->style = ReadStyle();
    ASSERT_TRUE(id->style);
    table.tblPr->tableStyle = id;
    CellAt(table, 1, 0).rowSpan.Set(2);
    CellAt(table, 2, 0).vMerge = 2;
    CellAt(table, 0, 1).rowSpan.Set(3);
    CellAt(table, 1, 1).vMerge = 2;
    CellAt(table, 2, 1).vMerge = 2;
    boost::shared_ptr<PZX_SolidFillProperty> own(new PZX_SolidFillProperty);
    boost::shared_ptr<PZX_RgbColorHex> rgb(new PZX_RgbColorHex);
    rgb->val = 0x123456;
    own->SetColorSpec(rgb);
    PropsOf(CellAt(table, 1, 2)).members.Put<14>(boost::shared_ptr<PZX_FillProperty>(own));
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1728, 1728), nullptr);
    std::string fills;
    for (const PptCellInfoProviderPtr& cell : provider->Cells())
        fills += FillOf(*cell) + " ";
    EXPECT_EQ("11 11 11 8 - 1193046 - - 8 ", fills);

    // Without a style a cell without its own fill has none.
    table.tblPr.reset();
    provider = PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1728, 1728), nullptr);
    EXPECT_EQ("-", FillOf(*provider->Cells()[0]));
    EXPECT_EQ("1193046", FillOf(*provider->Cells()[5]));
}

TEST(PptTableConverter, StyleTextFillsWhatEachLevelLeaves)
{
    // A first-row style text: bold on, italic def, a colour and a font.
    PptFontCollectionInfoProviderImpl collection;
    PptFontInfoProviderBuilderImpl builder{collection};
    PZX_TextFont before;
    before.typeface = FromUtf8("Arial");
    ASSERT_EQ(0u, builder.Build(before));
    PZX_TableCellPropsRetriever::TextProp style;
    style.b.Set(PZX_TableStyleTextStyle::on);
    style.i.Set(PZX_TableStyleTextStyle::def);
    PZX_RgbColorHex red;
    red.val = 0xC00000;
    style.color = &red;
    style.font.reset(new PZX_FontCollection);
    style.font->latin.typeface = FromUtf8("Georgia");

    // A list style setting bold off and a colour at level 1, a font at
    // level 2 keeps them; every other value comes from the style.
    PptMasterTextStyleInfoProviderImpl own;
    own.GetLevelImpl(0).GetCharPropsImpl().bold.Set(false);
    own.GetLevelImpl(0).GetCharPropsImpl().color.reset(new PptColorWrapper);
    own.GetLevelImpl(1).GetCharPropsImpl().fonts.typeface.Set(0);
    PptTableConverter::ApplyStyleText(style, own, builder);
    // A text without a list style: the style's values at all five levels.
    PptMasterTextStyleInfoProviderImpl none;
    PptTableConverter::ApplyStyleText(style, none, builder);
    for (unsigned level = 0; level < 5; ++level)
    {
        const PptCharPropsProviderImpl& a = own.GetLevelImpl(level).GetCharPropsImpl();
        const PptCharPropsProviderImpl& b = none.GetLevelImpl(level).GetCharPropsImpl();
        ASSERT_TRUE(a.bold.IsSet() && a.italic.IsSet() && a.color && a.fonts.typeface.IsSet()) << level;
        EXPECT_EQ(level != 0, a.bold.Get()) << level;
        EXPECT_FALSE(a.italic.Get()) << level;
        EXPECT_EQ(level != 0, a.color->GetSpec() != nullptr) << level;
        EXPECT_EQ(level == 1 ? 0 : 1, a.fonts.typeface.Get()) << level;
        ASSERT_TRUE(b.bold.IsSet() && b.italic.IsSet() && b.color && b.fonts.typeface.IsSet()) << level;
        EXPECT_TRUE(b.bold.Get());
        EXPECT_FALSE(b.italic.Get());
        ASSERT_TRUE(b.color->GetSpec());
        EXPECT_EQ(0xC00000u, static_cast<const PZX_RgbColorHex*>(b.color->GetSpec())->val);
        EXPECT_EQ(1, b.fonts.typeface.Get());
        EXPECT_EQ(1, b.fonts.ansiTypeface.Get());
    }

    // Without a style text nothing is set.
    PptMasterTextStyleInfoProviderImpl untouched;
    PptTableConverter::ApplyStyleText(PZX_TableCellPropsRetriever::TextProp(), untouched, builder);
    const PptCharPropsProviderImpl& c = untouched.GetLevelImpl(2).GetCharPropsImpl();
    EXPECT_FALSE(c.bold.IsSet() || c.italic.IsSet() || c.color || c.fonts.typeface.IsSet());
}

TEST(PptTableInfoProvider, PostprocessingKeepsCellsAndSegments)
{
    // A cell without fill and a border without fill show nothing, yet stay
    // a rectangle and a line; nil shapes stay without a type.
    PZX_Table table = MakeTable({Inch}, {Inch, Inch});
    CellAt(table, 0, 0).gridSpan.Set(2);
    CellAt(table, 0, 1).hMerge = 2;
    boost::shared_ptr<PZX_LineProps> none = Line(12700);
    none->members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_NoFillProperty));
    PropsOf(CellAt(table, 0, 0)).members.Put<10>(none);
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 1152, 576), nullptr);
    provider->Postprocess(ShapePostprocessParam());
    EXPECT_EQ(1, provider->Cells()[0]->GetShapeInfoProvider()->GetShapeType().Get());
    EXPECT_FALSE(provider->Cells()[1]->GetShapeInfoProvider()->GetShapeType().IsSet());
    EXPECT_EQ(20, provider->RowLines()[0]->GetShapeType().Get());
    EXPECT_FALSE(provider->ColLines()[1]->GetShapeType().IsSet());
}

TEST(PptTableInfoProvider, CopiesAreDeep)
{
    PZX_Table table = MakeTable({Inch, Inch / 2}, {Inch});
    boost::shared_ptr<PptTableInfoProviderImpl> source =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, 576, 864), nullptr);
    boost::shared_ptr<PptTableInfoProviderImpl> copy =
        boost::static_pointer_cast<PptTableInfoProviderImpl>(source->Clone(true));
    EXPECT_EQ(source->DefRowHeights(), copy->DefRowHeights());
    EXPECT_NE(source->Cells()[0]->GetShapeInfoProvider(), copy->Cells()[0]->GetShapeInfoProvider());
    EXPECT_NE(source->RowLines()[0], copy->RowLines()[0]);
    source.reset();
    EXPECT_EQ(Cells(*copy), "0 0 576 576, 0 576 576 864");
    EXPECT_EQ(2u, copy->GetRowCount());
    EXPECT_EQ(1u, copy->GetColumnCount());
}

} // namespace table_conversion_test
