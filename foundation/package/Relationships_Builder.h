#pragma once
// Builders that fill an MsoxRelationshipList from a ".rels" part.
#include "foundation/base/ChAutoPtr.h"
#include "foundation/package/Relationships_State.h"

namespace ORX { namespace OfficeOpenXML { class MsoxRelationshipList; } }

namespace OOXml { namespace Rels {

class Relationships_Builder : public iRelationships_Builder
{
public:
    explicit Relationships_Builder(ORX::OfficeOpenXML::MsoxRelationshipList* list) : m_list(list) {}
    iCT_Relationships_Builder* GetRelationshipsBuilder() override;

private:
    ORX::OfficeOpenXML::MsoxRelationshipList* m_list;
};

class CT_Relationships_Builder : public iCT_Relationships_Builder
{
public:
    explicit CT_Relationships_Builder(ORX::OfficeOpenXML::MsoxRelationshipList* list) : m_list(list) {}
    iCT_Relationship_Builder* GetRelationshipBuilder() override;

private:
    ORX::OfficeOpenXML::MsoxRelationshipList* m_list;
};

// One Relationship element: appended to the list once id, type and target
// are known; one that lacks any of them is dropped without a word.
class CT_Relationship_Builder : public iCT_Relationship_Builder
{
public:
    explicit CT_Relationship_Builder(ORX::OfficeOpenXML::MsoxRelationshipList* list)
        : m_list(list), m_targetMode(ST_TargetMode::Internal) {}
    void set_TargetMode_Attribute(ST_TargetMode::Values value) override { m_targetMode = value; }
    void set_Target_Attribute(const ORX::zvstring& value) override;
    void set_Type_Attribute(const ORX::zvstring& value) override;
    void set_Id_Attribute(const ORX::zvstring& value) override;
    void FinishAttributes() override;

private:
    ORX::OfficeOpenXML::MsoxRelationshipList* m_list;
    ChAutoPtr<ORX::zvstring> m_id;
    ChAutoPtr<ORX::zvstring> m_type;
    ChAutoPtr<ORX::zvstring> m_target;
    ST_TargetMode::Values m_targetMode;
};

} } // namespace OOXml::Rels
