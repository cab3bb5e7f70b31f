#pragma once
// cSld and its shape tree: groups (nesting at most 32 deep), shapes,
// connectors and pictures in document order, each validated and counted in
// the load's progress. The tree and the background reach the page only at
// the end of cSld. Text bodies, picture fills and graphic frames are not
// read yet.
#include <boost/shared_ptr.hpp>

#include "openxml/pptx/filter/PptxValidateObject.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/presentationml/PmlBuilders.h"

namespace ORX {
namespace PZX_Engine { class PZX_CommonSlide; class PZX_SlideBackground; }
namespace PZX_Filter {

struct TopLevelParameter;

// The deepest nesting of groups read; a deeper group ends the load with
// 1004 (copies, destructors and the drawing of a tree recurse).
const unsigned int kMaxGroupDepth = 32;

// cSld: spTree required.
class CT_CommonSlideData_Builder : public PptX::PML::iCT_CommonSlideData_Builder, public PptxValidateObject
{
public:
    CT_CommonSlideData_Builder(PZX_Engine::PZX_CommonSlide& slide, const TopLevelParameter& parameter);
    void set_name_Attribute(const zvstring& value) override;
    PptX::PML::iCT_Background_Builder* GetbgBuilder() override;
    PptX::PML::iCT_GroupShape_Builder* GetspTreeBuilder() override;
    PptX::PML::iCT_CustomerDataList_Builder* GetcustDataLstBuilder() override { return nullptr; }
    PptX::PML::iCT_ControlList_Builder* GetcontrolsBuilder() override { return nullptr; }
    PptX::PML::iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_CommonSlide& m_slide;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<PZX_Engine::PZX_ShapeTree> m_tree;
    boost::shared_ptr<PZX_Engine::PZX_SlideBackground> m_bg;
};

// spTree and grpSp: nvGrpSpPr and grpSpPr required; a nested group joins
// its parent at its start tag, the other kinds at their end.
class CT_GroupShape_Builder : public PptX::PML::iCT_GroupShape_Builder, public PptxValidateObject
{
public:
    CT_GroupShape_Builder(PZX_Engine::PZX_GroupShape& group, const TopLevelParameter& parameter, unsigned int depth)
        : PptxValidateObject(2), m_group(group), m_parameter(parameter), m_depth(depth)
    {
    }
    PptX::PML::iCT_GroupShapeNonVisual_Builder* GetnvGrpSpPrBuilder() override;
    DML::DrawMain::iCT_GroupShapeProperties_Builder* GetgrpSpPrBuilder() override;
    PptX::PML::iCT_Shape_Builder* GetspBuilder() override;
    PptX::PML::iCT_GroupShape_Builder* GetgrpSpBuilder() override;
    PptX::PML::iCT_GraphicalObjectFrame_Builder* GetgraphicFrameBuilder() override;
    PptX::PML::iCT_Connector_Builder* GetcxnSpBuilder() override;
    PptX::PML::iCT_Picture_Builder* GetpicBuilder() override;
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

private:
    PZX_Engine::PZX_GroupShape& m_group;
    const TopLevelParameter& m_parameter;
    unsigned int m_depth;
};

// What shapes, connectors and pictures share: the object made at the start,
// appended to the group after validation at the end; style replacing.
template <class I, class S>
class ShapeKind_Builder : public I, public PptxValidateObject
{
public:
    ShapeKind_Builder(PZX_Engine::PZX_GroupShape& group, const TopLevelParameter& parameter, unsigned int fields)
        : PptxValidateObject(fields), m_group(group), m_parameter(parameter), m_shape(new S)
    {
    }
    DML::DrawMain::iCT_ShapeProperties_Builder* GetspPrBuilder() override;
    DML::DrawMain::iCT_ShapeStyle_Builder* GetstyleBuilder() override;
    PptX::PML::iCT_ExtensionListModify_Builder* GetextLstBuilder() override { return nullptr; }
    void FinishChildren(const OfficeOpenXML::XmlName&) override;

protected:
    PZX_Engine::PZX_GroupShape& m_group;
    const TopLevelParameter& m_parameter;
    boost::shared_ptr<S> m_shape;
};

// sp: nvSpPr (field 0) and spPr (field 1) required.
class CT_Shape_Builder : public ShapeKind_Builder<PptX::PML::iCT_Shape_Builder, PZX_Engine::PZX_Shape>
{
public:
    CT_Shape_Builder(PZX_Engine::PZX_GroupShape& group, const TopLevelParameter& parameter)
        : ShapeKind_Builder(group, parameter, 2)
    {
    }
    void set_useBgFill_Attribute(bool value) override { m_shape->useBgFill = value; }
    PptX::PML::iCT_ShapeNonVisual_Builder* GetnvSpPrBuilder() override;
    // A new text body per txBody, the last one kept.
    DML::DrawMain::iCT_TextBody_Builder* GettxBodyBuilder() override;
};

// cxnSp: nvCxnSpPr (field 0) and spPr (field 1) required.
class CT_Connector_Builder : public ShapeKind_Builder<PptX::PML::iCT_Connector_Builder, PZX_Engine::PZX_Connector>
{
public:
    CT_Connector_Builder(PZX_Engine::PZX_GroupShape& group, const TopLevelParameter& parameter)
        : ShapeKind_Builder(group, parameter, 2)
    {
    }
    PptX::PML::iCT_ConnectorNonVisual_Builder* GetnvCxnSpPrBuilder() override;
};

// pic: nvPicPr (field 0) and spPr (field 1) required; blipFill (field 2)
// counted but optional.
class CT_Picture_Builder : public ShapeKind_Builder<PptX::PML::iCT_Picture_Builder, PZX_Engine::PZX_Picture>
{
public:
    CT_Picture_Builder(PZX_Engine::PZX_GroupShape& group, const TopLevelParameter& parameter)
        : ShapeKind_Builder(group, parameter, 3)
    {
    }
    PptX::PML::iCT_PictureNonVisual_Builder* GetnvPicPrBuilder() override;
    DML::DrawMain::iCT_BlipFillProperties_Builder* GetblipFillBuilder() override;
    void FinishChildren(const OfficeOpenXML::XmlName& name) override;
};

} // namespace PZX_Filter
} // namespace ORX
