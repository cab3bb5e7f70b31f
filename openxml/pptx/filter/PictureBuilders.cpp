#include "openxml/pptx/filter/PictureBuilders.h"

#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/pptx/filter/GradientBuilders.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/model/PZX_Blip.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;
namespace DM = DML::DrawMain;

DM::iCT_Blip_Builder* CT_BlipFillProperties_Builder::GetblipBuilder()
{
    m_blip.reset(new PZX_Blip);
    return new CT_Blip_Builder(*m_blip, m_parameter);
}

DM::iCT_RelativeRect_Builder* CT_BlipFillProperties_Builder::GetsrcRectBuilder()
{
    m_srcRect.reset(new PZX_RelativeRect);
    return new CT_RelativeRect_Builder(*m_srcRect);
}

DM::iCT_TileInfoProperties_Builder* CT_BlipFillProperties_Builder::GettileBuilder()
{
    PZX_TileFillModeProperty* tile = new PZX_TileFillModeProperty;
    m_fillMode.reset(tile);
    return new CT_TileInfoProperties_Builder(*tile);
}

DM::iCT_StretchInfoProperties_Builder* CT_BlipFillProperties_Builder::GetstretchBuilder()
{
    PZX_StretchFillModeProperty* stretch = new PZX_StretchFillModeProperty;
    m_fillMode.reset(stretch);
    return new CT_StretchInfoProperties_Builder(*stretch);
}

void CT_BlipFillProperties_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_fill.srcRect = m_srcRect;
    m_fill.blip = m_blip;
    m_fill.fillMode = m_fillMode;
}

void CT_Blip_Builder::set_embed_Attribute(const zvstring& value)
{
    m_named = true;
    m_embed = value;
    if (!m_parameter.archive || !m_parameter.relationships)
        return;
    // Only a picture inside the package counts: an external target is a
    // link, which is never fetched.
    const zvstring* target = nullptr;
    for (const OfficeOpenXML::MsoxRelationshipPtr& r : *m_parameter.relationships)
        if (r->getId() && *r->getId() == value)
        {
            if (r->getTargetMode() == OfficeOpenXML::MsoxRelationship::Internal)
                target = r->getTarget();
            break;
        }
    if (!target)
        return;
    m_targetFound = true;
    const boost::shared_ptr<PptXImageNameProviderBuilder> names = m_parameter.archive->GetImageNameProviderBuilder();
    if (!names)
        return;
    const unsigned int index = names->Build(*target);
    if (index != PptXImageNameProviderBuilder::kNoPicture)
    {
        m_blip.pictureIndex = index;
        names->PixelSize(index, m_blip.pixelWidth, m_blip.pixelHeight);
        names->Resolution(index, m_blip.perInchX, m_blip.perInchY);
        SetValidField(0);
    }
}

void CT_Blip_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    // A blip naming no picture at all shows none, like one whose picture
    // is not found, without a word (there is no id to name). Named but not
    // found: the picture registry already warned about a part it could not
    // read; an id that names no picture warns here.
    if (IsFieldValid(0) || (!m_named && m_link.empty()))
        return;
    if (!m_parameter.archive || m_targetFound)
        return;
    const boost::shared_ptr<PptXImageNameProviderBuilder> names = m_parameter.archive->GetImageNameProviderBuilder();
    if (names)
        names->NotFound(m_named ? m_embed : m_link, m_parameter.part);
}

DM::iCT_RelativeRect_Builder* CT_StretchInfoProperties_Builder::GetfillRectBuilder()
{
    m_stretch.fillRect.reset(new PZX_RelativeRect);
    return new CT_RelativeRect_Builder(*m_stretch.fillRect);
}

} // namespace PZX_Filter
} // namespace ORX
