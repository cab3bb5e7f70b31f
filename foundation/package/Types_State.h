#pragma once
// Reading binding of "[Content_Types].xml": builder interfaces and parsing
// states of Types, Default and Override, in the shape of generated bindings.
#include "foundation/xml/ParsingState.h"

namespace OOXml { namespace ContentType {

class iCT_Default_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual void set_Extension_Attribute(const ORX::zvstring& value) = 0;
    virtual void set_ContentType_Attribute(const ORX::zvstring& value) = 0;
};

class iCT_Override_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual void set_ContentType_Attribute(const ORX::zvstring& value) = 0;
    virtual void set_PartName_Attribute(const ORX::zvstring& value) = 0;
};

class iCT_Types_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual iCT_Default_Builder* GetDefaultBuilder() = 0;
    virtual iCT_Override_Builder* GetOverrideBuilder() = 0;
};

class iTypes_Builder : public ORX::OfficeOpenXML::Builder
{
public:
    virtual iCT_Types_Builder* GetTypesBuilder() = 0;
};

// Root state of the part: receives the document element.
class Types_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    Types_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~Types_State() override;
    void SetBuilder(iTypes_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iTypes_Builder* m_builder;
};

class CT_Types_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    CT_Types_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~CT_Types_State() override;
    static CT_Types_State* NewL(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    void SetBuilder(iCT_Types_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iCT_Types_Builder* m_builder;
};

class CT_Default_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    CT_Default_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~CT_Default_State() override;
    static CT_Default_State* NewL(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    void SetBuilder(iCT_Default_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iCT_Default_Builder* m_builder;
};

class CT_Override_State : public ORX::OfficeOpenXML::ParsingState
{
public:
    CT_Override_State(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    ~CT_Override_State() override;
    static CT_Override_State* NewL(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent);
    void SetBuilder(iCT_Override_Builder* builder) { m_builder = builder; }

    void Initialize(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override;
    void EndElement(const ORX::OfficeOpenXML::XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    iCT_Override_Builder* m_builder;
};

} } // namespace OOXml::ContentType
