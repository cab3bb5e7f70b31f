#pragma once
// Writing binding of "[Content_Types].xml": data-source interfaces, the choice
// of Types, and the writers, in the shape of generated bindings.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/xml/WritingState.h"

namespace OOXml { namespace ContentType {

class CT_Types_Visitor;

class iCT_Default_Generator : public ORX::OfficeOpenXML::GeneratorBase
{
public:
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_Extension_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_ContentType_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
};

class iCT_Override_Generator : public ORX::OfficeOpenXML::GeneratorBase
{
public:
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_ContentType_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_PartName_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
};

// A member of the choice of Types: a Default or an Override with its data
// source, written through the visitor.
class CT_Types_Choice : public ORX::OfficeOpenXML::ChoiceBase
{
public:
    virtual ~CT_Types_Choice() {}
    virtual void accept(CT_Types_Visitor& visitor) = 0;
};

class CT_Types_Choice_Default : public CT_Types_Choice
{
public:
    explicit CT_Types_Choice_Default(iCT_Default_Generator* generator) : m_generator(generator) {}
    ~CT_Types_Choice_Default() override;
    void accept(CT_Types_Visitor& visitor) override;
    // Hands the data source to a Default writer and writes the element.
    void Write(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces);

private:
    CT_Types_Choice_Default(const CT_Types_Choice_Default&) = delete;
    CT_Types_Choice_Default& operator=(const CT_Types_Choice_Default&) = delete;
    iCT_Default_Generator* m_generator;
};

class CT_Types_Choice_Override : public CT_Types_Choice
{
public:
    explicit CT_Types_Choice_Override(iCT_Override_Generator* generator) : m_generator(generator) {}
    ~CT_Types_Choice_Override() override;
    void accept(CT_Types_Visitor& visitor) override;
    void Write(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces);

private:
    CT_Types_Choice_Override(const CT_Types_Choice_Override&) = delete;
    CT_Types_Choice_Override& operator=(const CT_Types_Choice_Override&) = delete;
    iCT_Override_Generator* m_generator;
};

class CT_Types_Visitor
{
public:
    explicit CT_Types_Visitor(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler) : m_handler(handler) {}
    void visit(CT_Types_Choice_Default& choice);
    void visit(CT_Types_Choice_Override& choice);

private:
    ORX::OfficeOpenXML::ExtendedSyOutputHandler& m_handler;
};

class iCT_Types_Generator : public ORX::OfficeOpenXML::GeneratorBase
{
public:
    // The next child, owned by the caller, or null at the end.
    virtual CT_Types_Choice* Get_CT_Types_Choice_Generator() { return nullptr; }
};

// The data source of the whole part.
class iTypes_Generator
{
public:
    virtual ~iTypes_Generator() {}
    // The data source of the Types element, owned by the caller, or null.
    virtual iCT_Types_Generator* Get_Types_Generator() = 0;
};

// Writing state of the content-types vocabulary: unprefixed, in its namespace.
class CTP_WritingState : public ORX::OfficeOpenXML::WritingState
{
protected:
    CTP_WritingState();
};

// The writers own their data source. They are local objects of the writing
// code and are not copied.
class Types_Writer final : public CTP_WritingState
{
public:
    explicit Types_Writer(iTypes_Generator* generator) : m_generator(generator) {}
    ~Types_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;

private:
    Types_Writer(const Types_Writer&) = delete;
    Types_Writer& operator=(const Types_Writer&) = delete;
    iTypes_Generator* m_generator;
};

class CT_Types_Writer final : public CTP_WritingState
{
public:
    explicit CT_Types_Writer(iCT_Types_Generator* generator) : m_generator(generator) {}
    ~CT_Types_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;
    bool ForceStart() override { return m_generator ? m_generator->ForceStart() : WritingState::ForceStart(); }

private:
    CT_Types_Writer(const CT_Types_Writer&) = delete;
    CT_Types_Writer& operator=(const CT_Types_Writer&) = delete;
    iCT_Types_Generator* m_generator;
};

class CT_Default_Writer final : public CTP_WritingState
{
public:
    explicit CT_Default_Writer(iCT_Default_Generator* generator) : m_generator(generator) {}
    ~CT_Default_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;

private:
    CT_Default_Writer(const CT_Default_Writer&) = delete;
    CT_Default_Writer& operator=(const CT_Default_Writer&) = delete;
    iCT_Default_Generator* m_generator;
};

class CT_Override_Writer final : public CTP_WritingState
{
public:
    explicit CT_Override_Writer(iCT_Override_Generator* generator) : m_generator(generator) {}
    ~CT_Override_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;

private:
    CT_Override_Writer(const CT_Override_Writer&) = delete;
    CT_Override_Writer& operator=(const CT_Override_Writer&) = delete;
    iCT_Override_Generator* m_generator;
};

} } // namespace OOXml::ContentType
