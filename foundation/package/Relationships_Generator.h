#pragma once
// The data sources that write an MsoxRelationshipList as a ".rels" part, in
// list order; TargetMode is written for external relationships only.
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/package/Relationships_Writer.h"

namespace OOXml { namespace Rels {

class Relationships_Generator : public iRelationships_Generator
{
public:
    explicit Relationships_Generator(const ORX::OfficeOpenXML::MsoxRelationshipList* list) : m_list(list) {}
    iCT_Relationships_Generator* Get_Relationships_Generator() override;

private:
    const ORX::OfficeOpenXML::MsoxRelationshipList* m_list;
};

class CT_Relationships_Generator : public iCT_Relationships_Generator
{
public:
    explicit CT_Relationships_Generator(const ORX::OfficeOpenXML::MsoxRelationshipList* list)
        : m_position(list->begin()), m_list(list) {}
    iCT_Relationship_Generator* Get_Relationship_Generator() override;
    // The document element is written also for a list without entries: a
    // part without one is no XML document.
    bool ForceStart() override { return true; }

private:
    ORX::OfficeOpenXML::MsoxRelationshipList::const_iterator m_position;
    const ORX::OfficeOpenXML::MsoxRelationshipList* m_list;
};

// Reads one relationship, which the list keeps alive while the part is written.
class CT_Relationship_Generator : public iCT_Relationship_Generator
{
public:
    explicit CT_Relationship_Generator(ORX::OfficeOpenXML::MsoxRelationship* relationship)
        : m_relationship(relationship) {}
    ORX::ObjectOrNothing<ST_TargetMode::Values> Get_TargetMode_Attribute() override;
    ORX::ObjectOrNothing<ORX::zvstring> Get_Target_Attribute() override;
    ORX::ObjectOrNothing<ORX::zvstring> Get_Type_Attribute() override;
    ORX::ObjectOrNothing<ORX::zvstring> Get_Id_Attribute() override;

private:
    ORX::OfficeOpenXML::MsoxRelationship* m_relationship;
};

} } // namespace OOXml::Rels
