#pragma once
// Tables of graphic frames: tbl with its properties, grid, rows and cells.
// Rows, grid columns and cells enter the table when their element starts;
// tblPr, a cell's txBody and tcPr replace an earlier one. Nothing compares
// rows, cells or spans with the grid.
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Table.h"

namespace ORX {
namespace PZX_Engine {
class PZX_TableStyle;
}
namespace PZX_Filter {

struct TopLevelParameter;

// tbl: tblGrid required (1003 at the end).
class CT_Table_Builder : public DML::DrawMain::iCT_Table_Builder, public PptxValidateObject
{
public:
    CT_Table_Builder(PZX_Engine::PZX_Table& table, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_table(table), m_parameter(parameter)
    {
    }
    DML::DrawMain::iCT_TableProperties_Builder* GettblPrBuilder() override;
    DML::DrawMain::iCT_TableGrid_Builder* GettblGridBuilder() override;
    DML::DrawMain::iCT_TableRow_Builder* GettrBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_Table& m_table;
    const TopLevelParameter& m_parameter;
};

// tblPr: the seven flags; the first fill child is the table's fill (set at
// the end, empty without one); the style is the later of an inline
// tableStyle (registered by GUID at its end, the first under a GUID
// staying) and a tableStyleId (looked up exactly; an unknown GUID gives a
// reference without a style). Effects and extensions are skipped.
class CT_TableProperties_Builder : public ShapeFillProperties_Builder<DML::DrawMain::iCT_TableProperties_Builder>
{
public:
    CT_TableProperties_Builder(PZX_Engine::PZX_TableProps& props, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_props(props), m_parameter(parameter)
    {
    }
    void set_rtl_Attribute(bool value) override { m_props.rtl = value; }
    void set_firstRow_Attribute(bool value) override { m_props.firstRow = value; }
    void set_firstCol_Attribute(bool value) override { m_props.firstCol = value; }
    void set_lastRow_Attribute(bool value) override { m_props.lastRow = value; }
    void set_lastCol_Attribute(bool value) override { m_props.lastCol = value; }
    void set_bandRow_Attribute(bool value) override { m_props.bandRow = value; }
    void set_bandCol_Attribute(bool value) override { m_props.bandCol = value; }
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_EffectContainer_Builder* GeteffectDagBuilder() override { return nullptr; }
    DML::DrawMain::iCT_TableStyle_Builder* GettableStyleBuilder() override;
    void Set_tableStyleId_Leaf(const zvstring& value) override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_props.fill = GetFillProperty(); }

private:
    PZX_Engine::PZX_TableProps& m_props;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_TableStyle> m_style;
};

class CT_TableGrid_Builder : public DML::DrawMain::iCT_TableGrid_Builder
{
public:
    CT_TableGrid_Builder(PZX_Engine::PZX_Table& table, const TopLevelParameter&) : m_table(table) {}
    DML::DrawMain::iCT_TableCol_Builder* GetgridColBuilder() override;

private:
    PZX_Engine::PZX_Table& m_table;
};

// gridCol: w required (1003 at the end).
class CT_TableCol_Builder : public DML::DrawMain::iCT_TableCol_Builder, public PptxValidateObject
{
public:
    explicit CT_TableCol_Builder(PZX_Engine::PZX_TableCol& column) : PptxValidateObject(1), m_column(column) {}
    void set_w_Attribute(int value) override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_TableCol& m_column;
};

// tr: h required (1003 at the end).
class CT_TableRow_Builder : public DML::DrawMain::iCT_TableRow_Builder, public PptxValidateObject
{
public:
    CT_TableRow_Builder(PZX_Engine::PZX_TableRow& row, const TopLevelParameter& parameter)
        : PptxValidateObject(1), m_row(row), m_parameter(parameter)
    {
    }
    void set_h_Attribute(int value) override;
    DML::DrawMain::iCT_TableCell_Builder* GettcBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_TableRow& m_row;
    const TopLevelParameter& m_parameter;
};

// tc: spans stored as given; merge marks 1 false, 2 true.
class CT_TableCell_Builder : public DML::DrawMain::iCT_TableCell_Builder
{
public:
    CT_TableCell_Builder(PZX_Engine::PZX_TableCell& cell, const TopLevelParameter& parameter)
        : m_cell(cell), m_parameter(parameter)
    {
    }
    void set_rowSpan_Attribute(int value) override { m_cell.rowSpan = value; }
    void set_gridSpan_Attribute(int value) override { m_cell.gridSpan = value; }
    void set_hMerge_Attribute(bool value) override { m_cell.hMerge = value ? 2 : 1; }
    void set_vMerge_Attribute(bool value) override { m_cell.vMerge = value ? 2 : 1; }
    DML::DrawMain::iCT_TextBody_Builder* GettxBodyBuilder() override;
    DML::DrawMain::iCT_TableCellProperties_Builder* GettcPrBuilder() override;
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    PZX_Engine::PZX_TableCell& m_cell;
    const TopLevelParameter& m_parameter;
};

// tcPr: margins as given (members 1 marL, 3 marR, 2 marT, 0 marB), vert 4,
// horzOverflow 5 and anchor 6 in the text body's numbering, anchorCtr 7;
// borders put when they start (9 lnL, 11 lnR, 10 lnT, 8 lnB, 13 lnTlToBr,
// 12 lnBlToTr; a later one of a side replaces it); member 14, the first
// fill, always set at the end (empty without one). cell3D skipped.
class CT_TableCellProperties_Builder
    : public ShapeFillProperties_Builder<DML::DrawMain::iCT_TableCellProperties_Builder>
{
public:
    CT_TableCellProperties_Builder(PZX_Engine::PZX_TableCellProps& props, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_props(props), m_parameter(parameter)
    {
    }
    void set_marL_Attribute(int value) override { m_props.members.Put<1>(value); }
    void set_marR_Attribute(int value) override { m_props.members.Put<3>(value); }
    void set_marT_Attribute(int value) override { m_props.members.Put<2>(value); }
    void set_marB_Attribute(int value) override { m_props.members.Put<0>(value); }
    void set_vert_Attribute(DML::DrawMain::ST_TextVerticalType::Values value) override;
    void set_anchor_Attribute(DML::DrawMain::ST_TextAnchoringType::Values value) override;
    void set_anchorCtr_Attribute(bool value) override { m_props.members.Put<7>(value); }
    void set_horzOverflow_Attribute(DML::DrawMain::ST_TextHorzOverflowType::Values value) override;
    DML::DrawMain::iCT_LineProperties_Builder* GetlnLBuilder() override { return Border<9>(); }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnRBuilder() override { return Border<11>(); }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnTBuilder() override { return Border<10>(); }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnBBuilder() override { return Border<8>(); }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnTlToBrBuilder() override { return Border<13>(); }
    DML::DrawMain::iCT_LineProperties_Builder* GetlnBlToTrBuilder() override { return Border<12>(); }
    DML::DrawMain::iCT_Cell3D_Builder* Getcell3DBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override { m_props.members.Put<14>(GetFillProperty()); }

private:
    template <int N>
    DML::DrawMain::iCT_LineProperties_Builder* Border();

    PZX_Engine::PZX_TableCellProps& m_props;
    const TopLevelParameter& m_parameter;
};

} // namespace PZX_Filter
} // namespace ORX
