#include "openxml/pptx/filter/GraphicFrameBuilders.h"

#include <string>

#include "foundation/engine/Utf8.h"
#include "foundation/package/MsoxRelationship.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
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
    if (m_frame->graphicData.objectPicture && m_xfrm)
    {
        // An embedded object is shown by its picture, stretched over the
        // frame, as a picture of the same name and place.
        boost::shared_ptr<PZX_Picture> picture(new PZX_Picture);
        picture->nvProps.cNvPr = m_frame->nvProps.cNvPr;
        picture->nvProps.nvPr = m_frame->nvProps.nvPr;
        picture->nvProps.nvPr.ph.reset();
        picture->spPr.xfrm = m_xfrm;
        picture->blipFill.reset(new PZX_BlipFillProperty);
        picture->blipFill->blip = m_frame->graphicData.objectPicture;
        picture->blipFill->fillMode.reset(new PZX_StretchFillModeProperty);
        m_group.children.Append(picture);
    }
    else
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

namespace {

// The value of the node's attribute of the local name; null when none.
const zvstring* AttributeOf(const OfficeOpenXML::XmlNode& node, const char* local)
{
    const unsigned int code = PptxNameCode(local);
    for (const auto& a : node.Attributes())
        if (a.first.GetLocalName() == code)
            return &a.second;
    return nullptr;
}

// The r:embed of the first a:blip in the node's tree (an object's own
// p:pic); null when none.
const zvstring* BlipEmbed(const OfficeOpenXML::XmlNode& node, int depth = 0)
{
    if (depth > 16)
        return nullptr;
    for (const auto& child : node.Children())
    {
        if (child.first.GetLocalName() == PptxNameCode("blip"))
            if (const zvstring* embed = AttributeOf(child.second, "embed"))
                return embed;
        if (const zvstring* found = BlipEmbed(child.second, depth + 1))
            return found;
    }
    return nullptr;
}

// The internal target of the relationship of the id, or of the first whose
// type ends in the segment when id is null; null when none.
const zvstring* TargetOf(const OfficeOpenXML::MsoxRelationshipList& list, const zvstring* id, const char* segment)
{
    const std::string tail(segment);
    for (const OfficeOpenXML::MsoxRelationshipPtr& r : list)
    {
        if (r->getTargetMode() != OfficeOpenXML::MsoxRelationship::Internal || !r->getTarget())
            continue;
        if (id)
        {
            if (r->getId() && *r->getId() == *id)
                return r->getTarget();
            continue;
        }
        const std::string type = r->getType() ? ToUtf8(*r->getType()) : std::string();
        if (type.size() >= tail.size() && type.compare(type.size() - tail.size(), tail.size(), tail) == 0)
            return r->getTarget();
    }
    return nullptr;
}

} // namespace

OfficeOpenXML::XmlNode* CT_GraphicalObjectData_Builder::GetUnknownChildNode(const OfficeOpenXML::XmlName& name)
{
    if (m_object || name.GetLocalName() != PptxNameCode("oleObj"))
        return nullptr;
    m_object.reset(new OfficeOpenXML::XmlNode);
    return m_object.get();
}

void CT_GraphicalObjectData_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    if (!m_object || !m_parameter.archive || !m_parameter.relationships)
        return;
    // The object's own picture, else the one the slide's legacy drawing
    // shows for the object's shape.
    zvstring part;
    if (const zvstring* embed = BlipEmbed(*m_object))
    {
        if (const zvstring* target = TargetOf(*m_parameter.relationships, embed, ""))
            part = *target;
    }
    else if (const zvstring* spid = AttributeOf(*m_object, "spid"))
    {
        if (const zvstring* drawing = TargetOf(*m_parameter.relationships, nullptr, "/vmlDrawing"))
            part = m_parameter.archive->LegacyShapePicture(*drawing, *spid);
    }
    m_object.reset();
    if (part.empty())
        return;
    const boost::shared_ptr<PptXImageNameProviderBuilder> names = m_parameter.archive->GetImageNameProviderBuilder();
    if (!names)
        return;
    const unsigned int index = names->Build(part);
    if (index == PptXImageNameProviderBuilder::kNoPicture)
        return;
    boost::shared_ptr<PZX_Blip> blip(new PZX_Blip);
    blip->pictureIndex.Set(index);
    names->PixelSize(index, blip->pixelWidth, blip->pixelHeight);
    m_data.objectPicture = blip;
}

DM::iCT_Table_Builder* CT_GraphicalObjectData_Builder::GettblBuilder()
{
    boost::shared_ptr<PZX_Table> table(new PZX_Table);
    m_data.objects.Append(table);
    return new CT_Table_Builder(*table, m_parameter);
}

} // namespace PZX_Filter
} // namespace ORX
