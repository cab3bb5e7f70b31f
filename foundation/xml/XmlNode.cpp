#include "foundation/xml/XmlNode.h"

#include <cstring>

namespace ORX { namespace OfficeOpenXML {

const XmlNode* ChildByLocalName(const XmlNode& node, unsigned int local)
{
    for (const XmlNode::Child& c : node.Children())
        if (c.first.GetLocalName() == local)
            return &c.second;
    return nullptr;
}

const ORX::zvstring* UnprefixedAttribute(const XmlNode& node, unsigned int local)
{
    for (const Attribute& a : node.Attributes())
        if (a.first.GetLocalName() == local && a.first.GetNamespace() == 0)
            return &a.second;
    return nullptr;
}

bool ValueEquals(const ORX::zvstring* value, const char* text)
{
    if (!value)
        return false;
    const size_t n = std::strlen(text);
    if (value->size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if ((*value)[i] != static_cast<unsigned char>(text[i]))
            return false;
    return true;
}

OpaqueState::~OpaqueState()
{
    delete m_builder;
}

void OpaqueState::Initialize(const XmlName& name, const AttributeList& attributes)
{
    if (m_builder)
        m_builder->InitializeElement(name);
    m_node.Attributes().insert(m_node.Attributes().end(), attributes.begin(), attributes.end());
}

void OpaqueState::StartElement(const XmlName& name, const AttributeList& attributes)
{
    XmlNode::ChildList& children = m_node.Children();
    children.emplace_back(name, XmlNode());
    // The child state keeps a reference into the list, which must not move
    // while the child is recorded: no sibling is added before its end tag.
    XmlNode& child = children.back().second;
    OpaqueState* state = new OpaqueState(m_handler, this, child, nullptr);
    state->Initialize(name, attributes);
}

void OpaqueState::EndElement(const XmlName& name)
{
    if (m_builder)
    {
        m_builder->FinishAttributes();
        m_builder->FinishChildren(name);
    }
    delete this;
}

void OpaqueState::CharacterData(const ORX::zvstring& text)
{
    m_node.Text() += text;
}

} } // namespace ORX::OfficeOpenXML
