#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlNode.h"

namespace ORX { namespace OfficeOpenXML {

ParsingHandler::~ParsingHandler()
{
    while (m_current)
    {
        ParsingState* state = m_current;
        delete state;
        // A state that was not pushed through this handler would not pop
        // itself; never loop on it.
        if (m_current == state)
            m_current = nullptr;
    }
}

void ParsingHandler::StartElement(const XmlName& name, const AttributeList& attributes)
{
    if (m_current)
        m_current->StartElement(name, attributes);
}

void ParsingHandler::EndElement(const XmlName& name)
{
    if (m_current)
        m_current->EndElement(name);
}

void ParsingHandler::CharacterData(const ORX::zvstring& text)
{
    if (m_current)
        m_current->CharacterData(text);
}

ParsingState::ParsingState(ParsingHandler* handler, ParsingState* parent)
    : m_handler(handler), m_parent(parent)
{
    if (m_handler)
        m_handler->SetState(this);
}

ParsingState::~ParsingState()
{
    if (m_handler)
        m_handler->SetState(m_parent);
}

void ParsingState::SetParser(ParsingHandler* handler)
{
    m_handler = handler;
    if (m_handler)
        m_handler->SetState(this);
}

ParsingState* ParsingState::createSkipState()
{
    return new SkipState(m_handler, this);
}

void ParsingState::changeToSkipState(const XmlName& name, const AttributeList& attributes)
{
    createSkipState()->Initialize(name, attributes);
}

ParsingState* ParsingState::changeToOpaqueState(XmlNode& node, Builder* builder)
{
    // The builder is deleted if the state cannot be allocated.
    ChAutoPtr<Builder> held(builder);
    OpaqueState* state = new OpaqueState(m_handler, this, node, held.getValue());
    held.releaseValue();
    return state;
}

void ParsingState::changeState(Builder* builder, ParsingState& parent, const XmlName& name,
                               const AttributeList& attributes, ChildMaker make, const void* data)
{
    ParsingState* pushed = nullptr;
    if (!builder)
        pushed = parent.createSkipState();
    else
    {
        // Held until a state has it: deleted if GetOpaqueOverride or the
        // state's construction throws.
        ChAutoPtr<Builder> held(builder);
        if (XmlNode* node = held->GetOpaqueOverride())
            pushed = parent.changeToOpaqueState(*node, held.releaseValue());
        else
        {
            pushed = make(parent.GetHandler(), &parent, held.getValue(), data);
            held.releaseValue();
        }
    }
    pushed->Initialize(name, attributes);
}

AttributeList::const_iterator ParsingState::GetAttributeIter(const AttributeList& attributes,
                                                             unsigned int local)
{
    AttributeList::const_iterator it = attributes.begin();
    for (; it != attributes.end(); ++it)
        if (it->first.GetLocalName() == local)
            break;
    return it;
}

AttributeList::const_iterator ParsingState::GetAttributeIter(const AttributeList& attributes,
                                                             unsigned int prefix, unsigned int local)
{
    AttributeList::const_iterator it = attributes.begin();
    for (; it != attributes.end(); ++it)
        if (it->first.GetPrefix() == prefix && it->first.GetLocalName() == local)
            break;
    return it;
}

void SkipState::Initialize(const XmlName&, const AttributeList&) {}

void SkipState::StartElement(const XmlName&, const AttributeList&)
{
    ++m_depth;
}

void SkipState::EndElement(const XmlName&)
{
    if (m_depth != 0)
        --m_depth;
    else
        delete this;
}

void SkipState::CharacterData(const ORX::zvstring&) {}

} } // namespace ORX::OfficeOpenXML
