#include "foundation/package/Relationships_Generator.h"

using ORX::OfficeOpenXML::MsoxRelationship;

namespace OOXml { namespace Rels {

iCT_Relationships_Generator* Relationships_Generator::Get_Relationships_Generator()
{
    if (!m_list)
        return nullptr;
    return new CT_Relationships_Generator(m_list);
}

iCT_Relationship_Generator* CT_Relationships_Generator::Get_Relationship_Generator()
{
    if (m_position == m_list->end())
        return nullptr;
    MsoxRelationship* relationship = m_position->get();
    ++m_position;
    return new CT_Relationship_Generator(relationship);
}

ORX::ObjectOrNothing<ST_TargetMode::Values> CT_Relationship_Generator::Get_TargetMode_Attribute()
{
    if (m_relationship->getTargetMode() == MsoxRelationship::External)
        return ORX::ObjectOrNothing<ST_TargetMode::Values>(ST_TargetMode::External);
    return ORX::ObjectOrNothing<ST_TargetMode::Values>();
}

// A null string (possible only for a relationship built by hand) is left out.
ORX::ObjectOrNothing<ORX::zvstring> CT_Relationship_Generator::Get_Target_Attribute()
{
    return ORX::ObjectOrNothing<ORX::zvstring>(m_relationship->getTarget());
}

ORX::ObjectOrNothing<ORX::zvstring> CT_Relationship_Generator::Get_Type_Attribute()
{
    return ORX::ObjectOrNothing<ORX::zvstring>(m_relationship->getType());
}

ORX::ObjectOrNothing<ORX::zvstring> CT_Relationship_Generator::Get_Id_Attribute()
{
    return ORX::ObjectOrNothing<ORX::zvstring>(m_relationship->getId());
}

} } // namespace OOXml::Rels
