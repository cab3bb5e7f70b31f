/*
 * Reads a page background into the model: the parent builder stores the mode and, at the start tag
 * of bgPr or bgRef, makes that object, clears its counterpart and hands a child builder a
 * reference to fill.
 */
#include "openxml/pptx/filter/BackgroundBuilders.h"

#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/ShapePropertyBuilders.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TableStyle.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;
namespace PML = PptX::PML;

void CT_Background_Builder::set_bwMode_Attribute(DM::ST_BlackWhiteMode::Values value)
{
    m_background.bwMode = BlackWhiteMode(value);
}

PML::iCT_BackgroundProperties_Builder* CT_Background_Builder::GetbgPrBuilder()
{
    // The alternative is in the background before its children are read.
    m_background.bgRef.reset();
    m_background.bgPr.reset(new PZX_BackgroundProps);
    // The child builder keeps a reference into the background, so bgPr has to exist first and stay
    // in place while its children are read.
    return new CT_BackgroundProperties_Builder(*m_background.bgPr, m_parameter);
}

DM::iCT_StyleMatrixReference_Builder* CT_Background_Builder::GetbgRefBuilder()
{
    m_background.bgPr.reset();
    m_background.bgRef.reset(new PZX_FillPropsStyleRef);
    return new CT_StyleMatrixReference_Builder(*m_background.bgRef);
}

void CT_BackgroundProperties_Builder::set_shadeToTitle_Attribute(bool value)
{
    m_props.shadeToTitle = value;
}

void CT_BackgroundProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // The fill is settled once the fill children have been read, so it is taken here.
    m_props.fill = GetFillProperty();
}

} // namespace PZX_Filter
} // namespace ORX
