#include "openxml/pptx/filter/GraphicFrameBuilders.h"

#include <algorithm>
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

namespace {

// The box around the transforms of the shapes (each unrotated, as a group's
// child extent holds them); false when none has a transform.
class ChildBox : public PZX_ShapeConstVisitor
{
public:
    void visit(const PZX_GroupShape& g) override { Add(g.grpSpPr.xfrm.get()); }
    void visit(const PZX_Shape& s) override { Add(s.GetXfrm()); }
    void visit(const PZX_GraphicalObjectFrame& f) override { Add(f.GetXfrm()); }
    void visit(const PZX_Connector& c) override { Add(c.GetXfrm()); }
    void visit(const PZX_Picture& p) override { Add(p.GetXfrm()); }

    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;

private:
    void Add(const PZX_Transform2D* xfrm)
    {
        if (!xfrm)
            return;
        const int64_t r = xfrm->off.x + int64_t(xfrm->ext.cx), b = xfrm->off.y + int64_t(xfrm->ext.cy);
        left = any ? std::min(left, xfrm->off.x) : xfrm->off.x;
        top = any ? std::min(top, xfrm->off.y) : xfrm->off.y;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
};

} // namespace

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
    else if (m_frame->graphicData.diagram && m_xfrm)
    {
        // A diagram is shown by the shapes it was drawn as, placed from the
        // frame's corner in EMU: a group of the frame's name over the box of
        // its members at that scale. The group's extent is that box, as a
        // drawing program makes a group's, since readers of a .ppt save
        // (LibreOffice) place the members by their box, not by the group's
        // own coordinates.
        const boost::shared_ptr<PZX_GroupShape> group = m_frame->graphicData.diagram;
        group->nvGrpSpPr.cNvPr = m_frame->nvProps.cNvPr;
        ChildBox box;
        for (unsigned int i = 0; i < group->children.GetCount(); ++i)
            group->children.Get(i).accept(box);
        if (!box.any)
        {
            box.right = int64_t(m_xfrm->ext.cx);
            box.bottom = int64_t(m_xfrm->ext.cy);
        }
        boost::shared_ptr<PZX_GroupTransform2D> xfrm(new PZX_GroupTransform2D);
        xfrm->off.x = m_xfrm->off.x + box.left;
        xfrm->off.y = m_xfrm->off.y + box.top;
        xfrm->ext.cx = uint64_t(std::max<int64_t>(0, box.right - box.left));
        xfrm->ext.cy = uint64_t(std::max<int64_t>(0, box.bottom - box.top));
        xfrm->rot = m_xfrm->rot;
        xfrm->flipH = m_xfrm->flipH;
        xfrm->flipV = m_xfrm->flipV;
        xfrm->chOff.x = box.left;
        xfrm->chOff.y = box.top;
        xfrm->chExt = xfrm->ext;
        group->grpSpPr.xfrm = xfrm;
        m_frame->graphicData.diagram.reset();
        m_group.children.Append(group);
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
    if (!m_diagram && name.GetLocalName() == PptxNameCode("relIds"))
    {
        m_diagram.reset(new OfficeOpenXML::XmlNode);
        return m_diagram.get();
    }
    if (m_object || name.GetLocalName() != PptxNameCode("oleObj"))
        return nullptr;
    m_object.reset(new OfficeOpenXML::XmlNode);
    return m_object.get();
}

void CT_GraphicalObjectData_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    if (m_diagram && m_parameter.archive)
    {
        if (const zvstring* data = AttributeOf(*m_diagram, "dm"))
            m_data.diagram = m_parameter.archive->DiagramDrawing(m_parameter, *data);
        m_diagram.reset();
    }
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
