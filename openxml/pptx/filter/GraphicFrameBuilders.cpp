#include "openxml/pptx/filter/GraphicFrameBuilders.h"

#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/TableBuilders.h"
#include "openxml/pptx/filter/TransformBuilders.h"
#include "openxml/pptx/model/PZX_Table.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;
namespace PML = PptX::PML;

PML::iCT_GraphicalObjectFrameNonVisual_Builder* CT_GraphicalObjectFrame_Builder::GetnvGraphicFramePrBuilder()
{
    SetValidField(2);
    return new CT_GraphicalObjectFrameNonVisual_Builder(m_frame->nvProps);
}

DM::iCT_Transform2D_Builder* CT_GraphicalObjectFrame_Builder::GetxfrmBuilder()
{
    SetValidField(0);
    m_xfrm.reset(new PZX_Transform2D);
    return new CT_Transform2D_Builder(*m_xfrm);
}

DM::iCT_GraphicalObject_Builder* CT_GraphicalObjectFrame_Builder::GetgraphicBuilder()
{
    SetValidField(1);
    return new CT_GraphicalObject_Builder(m_frame->graphicData, m_parameter);
}

void CT_GraphicalObjectFrame_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    ValidateRequiredFields();
    m_frame->xfrm = m_xfrm;
    m_group.children.Append(m_frame);
    // The progress display is refreshed once per element of a tree.
    if (m_parameter.divisor)
        m_parameter.divisor->increment(0);
}

DM::iCT_GraphicalObjectData_Builder* CT_GraphicalObject_Builder::GetgraphicDataBuilder()
{
    SetValidField(0);
    return new CT_GraphicalObjectData_Builder(m_data, m_parameter);
}

DM::iCT_Table_Builder* CT_GraphicalObjectData_Builder::GettblBuilder()
{
    boost::shared_ptr<PZX_Table> table(new PZX_Table);
    m_data.objects.Append(table);
    return new CT_Table_Builder(*table, m_parameter);
}

} // namespace PZX_Filter
} // namespace ORX
