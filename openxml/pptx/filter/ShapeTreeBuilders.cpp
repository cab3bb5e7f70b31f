/*
 * Turns the elements of cSld into a page's model: a Get...Builder call answers a start tag with a
 * builder for that element, and FinishChildren runs when its children are done. Builders hold
 * references to the objects they fill, so those must be owned elsewhere, by a parent's list or a
 * shared pointer, while the builder lives. Required children are ticked off by number with
 * SetValidField and checked in FinishChildren. The tree grows in the cSld builder and is handed to
 * the slide after that check.
 */
#include "openxml/pptx/filter/ShapeTreeBuilders.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/pptx/filter/BackgroundBuilders.h"
#include "openxml/pptx/filter/GraphicFrameBuilders.h"
#include "openxml/pptx/filter/NonVisualBuilders.h"
#include "openxml/pptx/filter/PictureBuilders.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/ShapePropertyBuilders.h"
#include "openxml/pptx/filter/TextBodyBuilders.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;
namespace PML = PptX::PML;

namespace {

// The progress display is refreshed once per element of a tree.
void Report(const TopLevelParameter& parameter)
{
    if (parameter.divisor)
        parameter.divisor->increment(0);
}

} // namespace

// cSld.

CT_CommonSlideData_Builder::CT_CommonSlideData_Builder(PZX_CommonSlide& slide, const TopLevelParameter& parameter)
    : PptxValidateObject(1), m_slide(slide), m_parameter(parameter), m_tree(new PZX_ShapeTree)
{
}

void CT_CommonSlideData_Builder::set_name_Attribute(const zvstring& value)
{
    m_slide.name = value;
}

PML::iCT_Background_Builder* CT_CommonSlideData_Builder::GetbgBuilder()
{
    // Each bg makes a new background; the last one reaches the page with
    // the tree at the end of cSld.
    m_bg.reset(new PZX_SlideBackground);
    return new CT_Background_Builder(*m_bg, m_parameter);
}

PML::iCT_GroupShape_Builder* CT_CommonSlideData_Builder::GetspTreeBuilder()
{
    // A second spTree fills the same tree.
    SetValidField(0);
    // The tree itself has depth 0, so 32 grpSp levels fit inside it: the innermost gets depth 32,
    // and a group within that one is refused.
    return new CT_GroupShape_Builder(*m_tree, m_parameter, 0);
}

void CT_CommonSlideData_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    // Both are handed over even if no bg came: m_bg is then null, and so is the page's background
    // afterwards.
    m_slide.spTree = m_tree;
    m_slide.bg = m_bg;
}

// Groups.

PML::iCT_GroupShapeNonVisual_Builder* CT_GroupShape_Builder::GetnvGrpSpPrBuilder()
{
    SetValidField(0);
    return new CT_GroupShapeNonVisual_Builder(m_group.nvGrpSpPr);
}

DM::iCT_GroupShapeProperties_Builder* CT_GroupShape_Builder::GetgrpSpPrBuilder()
{
    SetValidField(1);
    return new CT_GroupShapeProperties_Builder(m_group.grpSpPr, m_parameter);
}

PML::iCT_Shape_Builder* CT_GroupShape_Builder::GetspBuilder()
{
    return new CT_Shape_Builder(m_group, m_parameter);
}

PML::iCT_GroupShape_Builder* CT_GroupShape_Builder::GetgrpSpBuilder()
{
    // The check comes before the group is made, so a refused one never enters the tree.
    if (m_depth >= kMaxGroupDepth)
        throw CsException(1004);
    boost::shared_ptr<PZX_GroupShape> group(new PZX_GroupShape);
    // The parent's list owns the group from here on; the builder keeps a bare reference, which
    // would dangle once the local pointer is gone.
    m_group.children.Append(group);
    return new CT_GroupShape_Builder(*group, m_parameter, m_depth + 1);
}

PML::iCT_GraphicalObjectFrame_Builder* CT_GroupShape_Builder::GetgraphicFrameBuilder()
{
    return new CT_GraphicalObjectFrame_Builder(m_group, m_parameter);
}

PML::iCT_Connector_Builder* CT_GroupShape_Builder::GetcxnSpBuilder()
{
    return new CT_Connector_Builder(m_group, m_parameter);
}

PML::iCT_Picture_Builder* CT_GroupShape_Builder::GetpicBuilder()
{
    return new CT_Picture_Builder(m_group, m_parameter);
}

void CT_GroupShape_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    Report(m_parameter);
}

// Shapes, connectors, pictures.

template <class I, class S>
DM::iCT_ShapeProperties_Builder* ShapeKind_Builder<I, S>::GetspPrBuilder()
{
    // spPr lives inside the shape, unlike style, so a second spPr writes into the same object.
    SetValidField(1);
    return new CT_ShapeProperties_Builder(m_shape->spPr, m_parameter);
}

template <class I, class S>
DM::iCT_ShapeStyle_Builder* ShapeKind_Builder<I, S>::GetstyleBuilder()
{
    m_shape->style.reset(new PZX_ShapeStyle);
    return new CT_ShapeStyle_Builder(*m_shape->style, m_parameter);
}

template <class I, class S>
void ShapeKind_Builder<I, S>::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    // Siblings end in the order they start, so appending at the end still keeps document order; a
    // shape that fails validation is not added.
    m_group.children.Append(m_shape);
    Report(m_parameter);
}

// The template's bodies stand in this file, so other files can link only to the kinds instantiated
// here; a new kind needs its own line.
template class ShapeKind_Builder<PML::iCT_Shape_Builder, PZX_Shape>;
template class ShapeKind_Builder<PML::iCT_Connector_Builder, PZX_Connector>;
template class ShapeKind_Builder<PML::iCT_Picture_Builder, PZX_Picture>;

DM::iCT_TextBody_Builder* CT_Shape_Builder::GettxBodyBuilder()
{
    m_shape->txBody.reset(new PZX_TextBody);
    return new CT_TextBody_Builder(*m_shape->txBody, m_parameter);
}

PML::iCT_ShapeNonVisual_Builder* CT_Shape_Builder::GetnvSpPrBuilder()
{
    SetValidField(0);
    return new CT_ShapeNonVisual_Builder(m_shape->nvProps, &m_parameter);
}

PML::iCT_ConnectorNonVisual_Builder* CT_Connector_Builder::GetnvCxnSpPrBuilder()
{
    SetValidField(0);
    return new CT_ConnectorNonVisual_Builder(m_shape->nvProps, &m_parameter);
}

PML::iCT_PictureNonVisual_Builder* CT_Picture_Builder::GetnvPicPrBuilder()
{
    SetValidField(0);
    return new CT_PictureNonVisual_Builder(m_shape->nvProps, &m_parameter);
}

DM::iCT_BlipFillProperties_Builder* CT_Picture_Builder::GetblipFillBuilder()
{
    SetValidField(2);
    // A later blipFill replaces the earlier.
    m_shape->blipFill.reset(new PZX_BlipFillProperty);
    return new CT_BlipFillProperties_Builder(*m_shape->blipFill, m_parameter);
}

void CT_Picture_Builder::FinishChildren(const OfficeOpenXML::XmlName& name)
{
    // A picture without blipFill is accepted.
    SetValidField(2);
    // The base validates all three fields, so field 2 must be marked before this call: with
    // nvPicPr and spPr alone, 0 and 1 came from the elements and 2 from here.
    ShapeKind_Builder::FinishChildren(name);
}

} // namespace PZX_Filter
} // namespace ORX
