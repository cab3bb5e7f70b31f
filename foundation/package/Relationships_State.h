#pragma once
// Reading binding of ".rels" parts: the TargetMode type, builder interfaces
// and parsing states of Relationships and Relationship, in the shape of
// generated bindings.
#include "foundation/xml/ParsingState.h"

namespace OOXml { namespace Rels {

// Note the order: External is 0 here, while MsoxRelationship counts internal
// as 0.
struct ST_TargetMode
{
    enum Values
    {
        External = 0,
        Internal = 1,
    };
    // "External", "Internal", null.
    static const wchar_t* const Strings[];
};

class iCT_Relationship_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual void set_TargetMode_Attribute(ST_TargetMode::Values value) = 0;
    virtual void set_Target_Attribute(const ORX::zvstring& value) = 0;
    virtual void set_Type_Attribute(const ORX::zvstring& value) = 0;
    virtual void set_Id_Attribute(const ORX::zvstring& value) = 0;
};

class iCT_Relationships_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual iCT_Relationship_Builder* GetRelationshipBuilder() = 0;
};

class iRelationships_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual iCT_Relationships_Builder* GetRelationshipsBuilder() = 0;
};

// Root state of the part: receives the document element.
class Relationships_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    Relationships_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~Relationships_State() override;
    void SetBuilder(iRelationships_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iRelationships_Builder* m_builder;
};

class CT_Relationships_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    CT_Relationships_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~CT_Relationships_State() override;
    static CT_Relationships_State* NewL(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    void SetBuilder(iCT_Relationships_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iCT_Relationships_Builder* m_builder;
};

class CT_Relationship_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    CT_Relationship_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~CT_Relationship_State() override;
    static CT_Relationship_State* NewL(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    void SetBuilder(iCT_Relationship_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iCT_Relationship_Builder* m_builder;
};

} } // namespace OOXml::Rels
