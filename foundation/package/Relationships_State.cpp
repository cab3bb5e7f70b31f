#include "foundation/package/Relationships_State.h"

#include "foundation/xml/DescriptorConverter.h"

using ORX::OfficeOpenXML::AttributeList;
using ORX::OfficeOpenXML::ParsingHandler;
using ORX::OfficeOpenXML::ParsingState;
using ORX::OfficeOpenXML::XmlName;

namespace OOXml { namespace Rels {

const wchar_t* const ST_TargetMode::Strings[] = {L"External", L"Internal", nullptr};

namespace {

// Local-name codes of the vocabulary.
const unsigned int kRelationships = 0xC5F25B08u;
const unsigned int kRelationship = 0x9B3AABAAu;
const unsigned int kTargetMode = 0xB4139E7Fu;
const unsigned int kTarget = 0x0A9C6E92u;
const unsigned int kType = 0x84374D09u;
const unsigned int kId = 0x5A4B5B76u;

} // namespace

// Relationships_State -------------------------------------------------------

Relationships_State::Relationships_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

Relationships_State::~Relationships_State() { delete m_builder; }

void Relationships_State::Initialize(const XmlName& name, const AttributeList&)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    m_builder->FinishAttributes();
}

void Relationships_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder && name.GetLocalName() == kRelationships)
        changeState<iCT_Relationships_Builder, CT_Relationships_State>(m_builder->GetRelationshipsBuilder(), *this,
                                                                       name, attributes);
    else
        changeToSkipState(name, attributes);
}

void Relationships_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void Relationships_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

// CT_Relationships_State ----------------------------------------------------

CT_Relationships_State::CT_Relationships_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

CT_Relationships_State::~CT_Relationships_State() { delete m_builder; }

CT_Relationships_State* CT_Relationships_State::NewL(ParsingHandler* handler, ParsingState* parent)
{
    return new CT_Relationships_State(handler, parent);
}

void CT_Relationships_State::Initialize(const XmlName& name, const AttributeList&)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    m_builder->FinishAttributes();
}

void CT_Relationships_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder && name.GetLocalName() == kRelationship)
        changeState<iCT_Relationship_Builder, CT_Relationship_State>(m_builder->GetRelationshipBuilder(), *this, name,
                                                                     attributes);
    else
        changeToSkipState(name, attributes);
}

void CT_Relationships_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void CT_Relationships_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

// CT_Relationship_State -----------------------------------------------------

CT_Relationship_State::CT_Relationship_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

CT_Relationship_State::~CT_Relationship_State() { delete m_builder; }

CT_Relationship_State* CT_Relationship_State::NewL(ParsingHandler* handler, ParsingState* parent)
{
    return new CT_Relationship_State(handler, parent);
}

void CT_Relationship_State::Initialize(const XmlName& name, const AttributeList& attributes)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    AttributeList::const_iterator it = GetAttributeIter(attributes, kTargetMode);
    if (it != attributes.end())
        m_builder->set_TargetMode_Attribute(
            ORX::OfficeOpenXML::STTypeDescriptorConverterHelper<ST_TargetMode::Values>::convertFromDescriptor(
                ST_TargetMode::Strings, it->second));
    it = GetAttributeIter(attributes, kTarget);
    if (it != attributes.end())
        m_builder->set_Target_Attribute(it->second);
    it = GetAttributeIter(attributes, kType);
    if (it != attributes.end())
        m_builder->set_Type_Attribute(it->second);
    it = GetAttributeIter(attributes, kId);
    if (it != attributes.end())
        m_builder->set_Id_Attribute(it->second);
    m_builder->FinishAttributes();
}

void CT_Relationship_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    changeToSkipState(name, attributes);
}

void CT_Relationship_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void CT_Relationship_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

} } // namespace OOXml::Rels
