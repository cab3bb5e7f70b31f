/*
 * Builds the properties of shapes and group shapes and the style references of a shape from their
 * DrawingML elements. The two property builders keep each child's result in an object of their own
 * and assign them to the target together in FinishChildren, after a choice between the geometries.
 * The style builder instead creates each reference directly in the style and marks required ones
 * as present.
 */
#include "openxml/pptx/filter/ShapePropertyBuilders.h"

#include "openxml/pptx/filter/EffectBuilders.h"
#include "openxml/pptx/filter/GeometryBuilders.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/TransformBuilders.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_TableStyle.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

// The numbers do not follow the order of the names, so a cast cannot replace the table: clr gives
// 10, grayWhite 0. A value that is not listed is treated like auto_ and gives 2.
PZX_CommonShapeProps::BlackWhiteMode BlackWhiteMode(DM::ST_BlackWhiteMode::Values value)
{
    switch (value)
    {
    case DM::ST_BlackWhiteMode::clr: return 10;
    case DM::ST_BlackWhiteMode::auto_: return 2;
    case DM::ST_BlackWhiteMode::gray: return 7;
    case DM::ST_BlackWhiteMode::ltGray: return 4;
    case DM::ST_BlackWhiteMode::invGray: return 1;
    case DM::ST_BlackWhiteMode::grayWhite: return 0;
    case DM::ST_BlackWhiteMode::blackGray: return 3;
    case DM::ST_BlackWhiteMode::blackWhite: return 6;
    case DM::ST_BlackWhiteMode::black: return 5;
    case DM::ST_BlackWhiteMode::white: return 8;
    case DM::ST_BlackWhiteMode::hidden: return 9;
    default: return 2;
    }
}

DM::iCT_Transform2D_Builder* CT_ShapeProperties_Builder::GetxfrmBuilder()
{
    // The child builder writes through a reference into this object, so m_xfrm must keep it alive
    // until the element ends. A second xfrm would replace the first.
    m_xfrm.reset(new PZX_Transform2D);
    return new CT_Transform2D_Builder(*m_xfrm);
}

DM::iCT_CustomGeometry2D_Builder* CT_ShapeProperties_Builder::GetcustGeomBuilder()
{
    // The typed pointer is kept for the child builder, which needs the custom geometry itself;
    // m_custom holds it in a form that can also be assigned to the general geometry property.
    PZX_CustomGeometry* geometry = new PZX_CustomGeometry;
    m_custom.reset(geometry);
    return new CT_CustomGeometry2D_Builder(*geometry);
}

DM::iCT_PresetGeometry2D_Builder* CT_ShapeProperties_Builder::GetprstGeomBuilder()
{
    PZX_PresetGeometry* geometry = new PZX_PresetGeometry;
    m_preset.reset(geometry);
    return new CT_PresetGeometry2D_Builder(*geometry);
}

DM::iCT_LineProperties_Builder* CT_ShapeProperties_Builder::GetlnBuilder()
{
    m_ln.reset(new PZX_LineProps);
    return new CT_LineProperties_Builder(*m_ln, m_parameter);
}

DM::iCT_EffectList_Builder* CT_ShapeProperties_Builder::GeteffectLstBuilder()
{
    m_effects.reset(new PZX_EffectProps);
    return new CT_EffectList_Builder(*m_effects);
}

void CT_ShapeProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_props.fill = GetFillProperty();
    // Assigned even when no xfrm came: the pointer is then empty and clears what the target held.
    // The same goes for geometry, line and effects below.
    m_props.xfrm = m_xfrm;
    // A custom geometry stands only where no preset is given.
    m_props.geometry = m_preset ? m_preset : m_custom;
    m_props.ln = m_ln;
    m_props.effectLst = m_effects;
}

DM::iCT_GroupTransform2D_Builder* CT_GroupShapeProperties_Builder::GetxfrmBuilder()
{
    m_xfrm.reset(new PZX_GroupTransform2D);
    return new CT_GroupTransform2D_Builder(*m_xfrm);
}

void CT_GroupShapeProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // A group takes over only its fill and its transform; it has no geometry or line of its own
    // here.
    m_props.fill = GetFillProperty();
    m_props.xfrm = m_xfrm;
}

DM::iCT_StyleMatrixReference_Builder* CT_ShapeStyle_Builder::GetlnRefBuilder()
{
    m_style.lnRef.reset(new PZX_LinePropsStyleRef);
    SetValidField(0);
    return new CT_StyleMatrixReference_Builder(*m_style.lnRef);
}

DM::iCT_StyleMatrixReference_Builder* CT_ShapeStyle_Builder::GetfillRefBuilder()
{
    m_style.fillRef.reset(new PZX_FillPropsStyleRef);
    SetValidField(2);
    return new CT_StyleMatrixReference_Builder(*m_style.fillRef);
}

DM::iCT_StyleMatrixReference_Builder* CT_ShapeStyle_Builder::GeteffectRefBuilder()
{
    m_style.effectRef.reset(new PZX_EffectPropsStyleRef);
    return new CT_StyleMatrixReference_Builder(*m_style.effectRef);
}

DM::iCT_FontReference_Builder* CT_ShapeStyle_Builder::GetfontRefBuilder()
{
    m_style.fontRef.reset(new PZX_FontStyleRef);
    SetValidField(1);
    return new CT_FontReference_Builder(*m_style.fontRef);
}

} // namespace PZX_Filter
} // namespace ORX
