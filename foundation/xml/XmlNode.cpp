#include "foundation/xml/XmlNode.h"

namespace ORX { namespace OfficeOpenXML {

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
