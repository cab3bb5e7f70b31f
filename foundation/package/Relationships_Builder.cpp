#include "foundation/package/Relationships_Builder.h"

#include "foundation/package/MsoxRelationshipList.h"

using ORX::OfficeOpenXML::MsoxRelationship;
using ORX::OfficeOpenXML::MsoxRelationshipPtr;

namespace OOXml { namespace Rels {

iCT_Relationships_Builder* Relationships_Builder::GetRelationshipsBuilder()
{
    return new CT_Relationships_Builder(m_list);
}

iCT_Relationship_Builder* CT_Relationships_Builder::GetRelationshipBuilder()
{
    return new CT_Relationship_Builder(m_list);
}

void CT_Relationship_Builder::set_Target_Attribute(const ORX::zvstring& value)
{
    m_target = new ORX::zvstring(value);
}

void CT_Relationship_Builder::set_Type_Attribute(const ORX::zvstring& value)
{
    m_type = new ORX::zvstring(value);
}

void CT_Relationship_Builder::set_Id_Attribute(const ORX::zvstring& value)
{
    m_id = new ORX::zvstring(value);
}

void CT_Relationship_Builder::FinishAttributes()
{
    if (!m_id.getValue() || !m_type.getValue() || !m_target.getValue())
        return;
    MsoxRelationship::TargetMode_t mode =
        m_targetMode == ST_TargetMode::External ? MsoxRelationship::External : MsoxRelationship::Internal;
    // The strings stay with the builder until the relationship has been made,
    // so a failure on the way frees them once.
    MsoxRelationship* relationship = new MsoxRelationship(m_id.getValue(), m_type.getValue(), m_target.getValue(), mode);
    m_id.releaseValue();
    m_type.releaseValue();
    m_target.releaseValue();
    m_list->AddRelationship(MsoxRelationshipPtr(relationship));
}

} } // namespace OOXml::Rels
