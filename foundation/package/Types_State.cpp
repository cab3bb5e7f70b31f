#include "foundation/package/Types_State.h"

using ORX::OfficeOpenXML::AttributeList;
using ORX::OfficeOpenXML::ParsingHandler;
using ORX::OfficeOpenXML::ParsingState;
using ORX::OfficeOpenXML::XmlName;

namespace OOXml { namespace ContentType {

namespace {

// Local-name codes of the vocabulary.
const unsigned int kTypes = 0x602DAF15u;
const unsigned int kDefault = 0x4A2C38A0u;
const unsigned int kOverride = 0xCD722E40u;
const unsigned int kExtension = 0x0D291326u;
const unsigned int kContentType = 0x02BC4935u;
const unsigned int kPartName = 0x969C6BABu;

} // namespace

// Types_State ---------------------------------------------------------------

Types_State::Types_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

Types_State::~Types_State() { delete m_builder; }

void Types_State::Initialize(const XmlName& name, const AttributeList&)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    m_builder->FinishAttributes();
}

void Types_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder && name.GetLocalName() == kTypes)
        changeState<iCT_Types_Builder, CT_Types_State>(m_builder->GetTypesBuilder(), *this, name, attributes);
    else
        changeToSkipState(name, attributes);
}

void Types_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void Types_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

// CT_Types_State ------------------------------------------------------------

CT_Types_State::CT_Types_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

CT_Types_State::~CT_Types_State() { delete m_builder; }

CT_Types_State* CT_Types_State::NewL(ParsingHandler* handler, ParsingState* parent)
{
    return new CT_Types_State(handler, parent);
}

void CT_Types_State::Initialize(const XmlName& name, const AttributeList&)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    m_builder->FinishAttributes();
}

void CT_Types_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder && name.GetLocalName() == kDefault)
        changeState<iCT_Default_Builder, CT_Default_State>(m_builder->GetDefaultBuilder(), *this, name, attributes);
    else if (m_builder && name.GetLocalName() == kOverride)
        changeState<iCT_Override_Builder, CT_Override_State>(m_builder->GetOverrideBuilder(), *this, name, attributes);
    else
        changeToSkipState(name, attributes);
}

void CT_Types_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void CT_Types_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

// CT_Default_State ----------------------------------------------------------

CT_Default_State::CT_Default_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

CT_Default_State::~CT_Default_State() { delete m_builder; }

CT_Default_State* CT_Default_State::NewL(ParsingHandler* handler, ParsingState* parent)
{
    return new CT_Default_State(handler, parent);
}

void CT_Default_State::Initialize(const XmlName& name, const AttributeList& attributes)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    AttributeList::const_iterator it = GetAttributeIter(attributes, kExtension);
    if (it != attributes.end())
        m_builder->set_Extension_Attribute(it->second);
    it = GetAttributeIter(attributes, kContentType);
    if (it != attributes.end())
        m_builder->set_ContentType_Attribute(it->second);
    m_builder->FinishAttributes();
}

void CT_Default_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    changeToSkipState(name, attributes);
}

void CT_Default_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void CT_Default_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

// CT_Override_State ---------------------------------------------------------

CT_Override_State::CT_Override_State(ParsingHandler* handler, ParsingState* parent)
    : ParsingState(handler, parent), m_builder(nullptr) {}

CT_Override_State::~CT_Override_State() { delete m_builder; }

CT_Override_State* CT_Override_State::NewL(ParsingHandler* handler, ParsingState* parent)
{
    return new CT_Override_State(handler, parent);
}

void CT_Override_State::Initialize(const XmlName& name, const AttributeList& attributes)
{
    if (!m_builder)
        return;
    m_builder->InitializeElement(name);
    AttributeList::const_iterator it = GetAttributeIter(attributes, kContentType);
    if (it != attributes.end())
        m_builder->set_ContentType_Attribute(it->second);
    it = GetAttributeIter(attributes, kPartName);
    if (it != attributes.end())
        m_builder->set_PartName_Attribute(it->second);
    m_builder->FinishAttributes();
}

void CT_Override_State::StartElement(const XmlName& name, const AttributeList& attributes)
{
    changeToSkipState(name, attributes);
}

void CT_Override_State::EndElement(const XmlName& name)
{
    if (m_builder)
        m_builder->FinishChildren(name);
    delete this;
}

void CT_Override_State::CharacterData(const ORX::zvstring& text)
{
    if (m_builder)
        m_builder->Contents(text);
}

} } // namespace OOXml::ContentType
