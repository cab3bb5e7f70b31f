#pragma once
// Writing binding of ".rels" parts: data-source interfaces and writers, in
// the shape of generated bindings.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/package/Relationships_State.h"
#include "foundation/xml/WritingState.h"

namespace OOXml { namespace Rels {

class iCT_Relationship_Generator : public ORX::OfficeOpenXML::GeneratorBase
{
public:
    virtual ORX::ObjectOrNothing<ST_TargetMode::Values> Get_TargetMode_Attribute()
    {
        return ORX::ObjectOrNothing<ST_TargetMode::Values>();
    }
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_Target_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_Type_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
    virtual ORX::ObjectOrNothing<ORX::zvstring> Get_Id_Attribute() { return ORX::ObjectOrNothing<ORX::zvstring>(); }
};

class iCT_Relationships_Generator : public ORX::OfficeOpenXML::GeneratorBase
{
public:
    // The next relationship's data source, owned by the caller, or null.
    virtual iCT_Relationship_Generator* Get_Relationship_Generator() { return nullptr; }
};

// The data source of the whole part.
class iRelationships_Generator
{
public:
    virtual ~iRelationships_Generator() {}
    // The data source of the Relationships element, owned by the caller, or null.
    virtual iCT_Relationships_Generator* Get_Relationships_Generator() = 0;
};

// Writing state of the relationships vocabulary: unprefixed, in its namespace.
class REL_WritingState : public ORX::OfficeOpenXML::WritingState
{
protected:
    REL_WritingState();
};

// The writers own their data source. They are local objects of the writing
// code and are not copied.
class Relationships_Writer final : public REL_WritingState
{
public:
    explicit Relationships_Writer(iRelationships_Generator* generator) : m_generator(generator) {}
    ~Relationships_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;

private:
    Relationships_Writer(const Relationships_Writer&) = delete;
    Relationships_Writer& operator=(const Relationships_Writer&) = delete;
    iRelationships_Generator* m_generator;
};

class CT_Relationships_Writer final : public REL_WritingState
{
public:
    explicit CT_Relationships_Writer(iCT_Relationships_Generator* generator) : m_generator(generator) {}
    ~CT_Relationships_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;
    bool ForceStart() override { return m_generator ? m_generator->ForceStart() : WritingState::ForceStart(); }

private:
    CT_Relationships_Writer(const CT_Relationships_Writer&) = delete;
    CT_Relationships_Writer& operator=(const CT_Relationships_Writer&) = delete;
    iCT_Relationships_Generator* m_generator;
};

class CT_Relationship_Writer final : public REL_WritingState
{
public:
    explicit CT_Relationship_Writer(iCT_Relationship_Generator* generator) : m_generator(generator) {}
    ~CT_Relationship_Writer();
    void DoWrite(ORX::OfficeOpenXML::ExtendedSyOutputHandler& handler, const ORX::zvstring& name,
                 bool declareNamespaces) override;

private:
    CT_Relationship_Writer(const CT_Relationship_Writer&) = delete;
    CT_Relationship_Writer& operator=(const CT_Relationship_Writer&) = delete;
    iCT_Relationship_Generator* m_generator;
};

} } // namespace OOXml::Rels
