#pragma once
// spPr and grpSpPr (black-and-white mode, transform, geometry kind, fill,
// line) and a shape's style (line, fill and font references).
#include <boost/shared_ptr.hpp>

#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/pptx/filter/PptxPropertyBuilders.h"
#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Filter {

struct TopLevelParameter;

// The model's black-and-white mode of a schema value: a fixed switch, any
// other number auto (2).
PZX_Engine::PZX_CommonShapeProps::BlackWhiteMode BlackWhiteMode(DML::DrawMain::ST_BlackWhiteMode::Values value);

// spPr: the mode at once; fill, transform, geometry, line and effect list
// at the end, whether given or not (the last of each counts, the first
// fill). A custom geometry counts only when no preset is given.
class CT_ShapeProperties_Builder : public ShapeFillProperties_Builder<DML::DrawMain::iCT_ShapeProperties_Builder>
{
public:
    CT_ShapeProperties_Builder(PZX_Engine::PZX_ShapeProps& props, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_props(props), m_parameter(parameter)
    {
    }
    void set_bwMode_Attribute(DML::DrawMain::ST_BlackWhiteMode::Values value) override
    {
        m_props.bwMode = BlackWhiteMode(value);
    }
    DML::DrawMain::iCT_Transform2D_Builder* GetxfrmBuilder() override;
    DML::DrawMain::iCT_CustomGeometry2D_Builder* GetcustGeomBuilder() override;
    DML::DrawMain::iCT_PresetGeometry2D_Builder* GetprstGeomBuilder() override;
    DML::DrawMain::iCT_LineProperties_Builder* GetlnBuilder() override;
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override;
    DML::DrawMain::iCT_EffectContainer_Builder* GeteffectDagBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Scene3D_Builder* Getscene3dBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Shape3D_Builder* Getsp3dBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_ShapeProps& m_props;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_Transform2D> m_xfrm;
    boost::shared_ptr<PZX_Engine::PZX_GeometryBase> m_preset;
    boost::shared_ptr<PZX_Engine::PZX_GeometryBase> m_custom;
    boost::shared_ptr<PZX_Engine::PZX_LineProps> m_ln;
    boost::shared_ptr<PZX_Engine::PZX_EffectProps> m_effects;
};

// grpSpPr: the mode at once; fill and transform at the end.
class CT_GroupShapeProperties_Builder
    : public ShapeFillProperties_Builder<DML::DrawMain::iCT_GroupShapeProperties_Builder>
{
public:
    CT_GroupShapeProperties_Builder(PZX_Engine::PZX_GroupShapeProps& props, const TopLevelParameter& parameter)
        : ShapeFillProperties_Builder(&parameter), m_props(props)
    {
    }
    void set_bwMode_Attribute(DML::DrawMain::ST_BlackWhiteMode::Values value) override
    {
        m_props.bwMode = BlackWhiteMode(value);
    }
    DML::DrawMain::iCT_GroupTransform2D_Builder* GetxfrmBuilder() override;
    DML::DrawMain::iCT_EffectList_Builder* GeteffectLstBuilder() override { return nullptr; }
    DML::DrawMain::iCT_EffectContainer_Builder* GeteffectDagBuilder() override { return nullptr; }
    DML::DrawMain::iCT_Scene3D_Builder* Getscene3dBuilder() override { return nullptr; }
    DML::DrawMain::iCT_OfficeArtExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_GroupShapeProps& m_props;
    boost::shared_ptr<PZX_Engine::PZX_GroupTransform2D> m_xfrm;
};

// style: lnRef (field 0), fontRef (field 1) and fillRef (field 2)
// required, each entering the style at its start, as effectRef does.
class CT_ShapeStyle_Builder : public DML::DrawMain::iCT_ShapeStyle_Builder, public PptxValidateObject
{
public:
    CT_ShapeStyle_Builder(PZX_Engine::PZX_ShapeStyle& style, const TopLevelParameter&)
        : PptxValidateObject(3), m_style(style)
    {
    }
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GetlnRefBuilder() override;
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GetfillRefBuilder() override;
    DML::DrawMain::iCT_StyleMatrixReference_Builder* GeteffectRefBuilder() override;
    DML::DrawMain::iCT_FontReference_Builder* GetfontRefBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName&) override { ValidateRequiredFields(); }

private:
    PZX_Engine::PZX_ShapeStyle& m_style;
};

} // namespace PZX_Filter
} // namespace ORX
