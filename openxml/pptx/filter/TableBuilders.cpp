/*
 * Builds a table from tbl downwards: rows, columns and cells are created at their start tag,
 * appended to their parent at once and then filled by a builder that holds a reference. The
 * parent's list owns the object, which keeps that reference valid. Widths and heights are
 * range-checked on the way in, and cell text is passed on to the text body builders. The table's
 * style comes either inline or by lookup through the archive's style helper.
 */
#include "openxml/pptx/filter/TableBuilders.h"

#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/TextBodyBuilders.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_TableStyle.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

namespace {

// A width or height: the field is marked before the range is checked.
int64_t Length(int value)
{
    return PptxTypesRangeChecker::Check<int64_t>(value, kTableLengthMin, kTableLengthMax);
}

} // namespace

DM::iCT_TableProperties_Builder* CT_Table_Builder::GettblPrBuilder()
{
    m_table.tblPr.reset(new PZX_TableProps);
    return new CT_TableProperties_Builder(*m_table.tblPr, m_parameter);
}

DM::iCT_TableGrid_Builder* CT_Table_Builder::GettblGridBuilder()
{
    // The grid builder appends to the table's own column list, so a second tblGrid adds its
    // columns after the first's.
    SetValidField(0);
    return new CT_TableGrid_Builder(m_table, m_parameter);
}

DM::iCT_TableRow_Builder* CT_Table_Builder::GettrBuilder()
{
    boost::shared_ptr<PZX_TableRow> row(new PZX_TableRow);
    m_table.tr.Append(row);
    return new CT_TableRow_Builder(*row, m_parameter);
}

DM::iCT_TableStyle_Builder* CT_TableProperties_Builder::GettableStyleBuilder()
{
    m_style.reset(new PZX_TableStyle);
    // The properties share the style object before it is filled, so no further step is needed when
    // tableStyle ends.
    m_props.tableStyle = m_style;
    return new CT_TableStyle_Builder(m_style, &m_parameter);
}

void CT_TableProperties_Builder::Set_tableStyleId_Leaf(const zvstring& value)
{
    boost::shared_ptr<PZX_TableStyleId> id(new PZX_TableStyleId);
    // Without an archive or a helper the lookup is left out, yet the reference is still stored and
    // replaces an inline style read before.
    if (m_parameter.archive)
        if (const boost::shared_ptr<PptXTableStyleHelper> helper = m_parameter.archive->GetTableStyleHelper())
            id->style = helper->GetTableStyleByGuid(value);
    m_props.tableStyle = id;
}

DM::iCT_TableCol_Builder* CT_TableGrid_Builder::GetgridColBuilder()
{
    boost::shared_ptr<PZX_TableCol> column(new PZX_TableCol);
    m_table.gridCol.Append(column);
    return new CT_TableCol_Builder(*column);
}

void CT_TableCol_Builder::set_w_Attribute(int value)
{
    SetValidField(0);
    m_column.w = Length(value);
}

void CT_TableRow_Builder::set_h_Attribute(int value)
{
    SetValidField(0);
    m_row.h = Length(value);
}

DM::iCT_TableCell_Builder* CT_TableRow_Builder::GettcBuilder()
{
    boost::shared_ptr<PZX_TableCell> cell(new PZX_TableCell);
    m_row.tc.Append(cell);
    return new CT_TableCell_Builder(*cell, m_parameter);
}

DM::iCT_TextBody_Builder* CT_TableCell_Builder::GettxBodyBuilder()
{
    m_cell.txBody.reset(new PZX_TextBody);
    return new CT_TextBody_Builder(*m_cell.txBody, m_parameter);
}

DM::iCT_TableCellProperties_Builder* CT_TableCell_Builder::GettcPrBuilder()
{
    m_cell.tcPr.reset(new PZX_TableCellProps);
    return new CT_TableCellProperties_Builder(*m_cell.tcPr, m_parameter);
}

void CT_TableCellProperties_Builder::set_vert_Attribute(DM::ST_TextVerticalType::Values value)
{
    // The text body's own mapping is used, so a cell and a text body turn the same vert into the
    // same model value.
    m_props.members.Put<4>(CT_TextBodyProperties_Builder::MapVertical(value));
}

void CT_TableCellProperties_Builder::set_anchor_Attribute(DM::ST_TextAnchoringType::Values value)
{
    m_props.members.Put<6>(CT_TextBodyProperties_Builder::MapAnchor(value));
}

void CT_TableCellProperties_Builder::set_horzOverflow_Attribute(DM::ST_TextHorzOverflowType::Values value)
{
    m_props.members.Put<5>(CT_TextBodyProperties_Builder::MapHorzOverflow(value));
}

template <int N>
DM::iCT_LineProperties_Builder* CT_TableCellProperties_Builder::Border()
{
    boost::shared_ptr<PZX_LineProps> line(new PZX_LineProps);
    // The stored pointer keeps the line alive after this call returns, while the builder fills it
    // through the reference.
    m_props.members.Put<N>(line);
    return new CT_LineProperties_Builder(*line, m_parameter);
}

} // namespace PZX_Filter
} // namespace ORX
