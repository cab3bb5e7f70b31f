/*
 * Holds recorded XML behind a shared pointer and copies it only on change. Readers see empty lists
 * when there is no node, every change passes through Writable, and comparison goes from pointers
 * to a full walk of both trees.
 */
#include "engines/wordprocessing/model/SC_KeptXml.h"

#include <utility>
#include <vector>

namespace ORX {
namespace SCEngine {

using ORX::OfficeOpenXML::XmlNode;

const ORX::OfficeOpenXML::AttributeList& SC_KeptXml::Attributes() const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const ORX::OfficeOpenXML::AttributeList kNone;
    return m_node ? m_node->Attributes() : kNone;
}

const XmlNode::ChildList& SC_KeptXml::Children() const
{
    static const XmlNode::ChildList kNone;
    return m_node ? m_node->Children() : kNone;
}

// An empty value gets a blank node here, which is how SetPresent makes Empty() false. Use the
// reference at once: a copy of the value made later would share the node.
XmlNode& SC_KeptXml::Writable()
{
    // Shared content is copied before it changes.
    if (!m_node || m_node.use_count() > 1)
        m_node = std::make_shared<const XmlNode>(m_node ? XmlNode(*m_node) : XmlNode());
    return const_cast<XmlNode&>(*m_node);
}

void SC_KeptXml::AddAttribute(const ORX::OfficeOpenXML::Attribute& attribute)
{
    Writable().Attributes().push_back(attribute);
}

void SC_KeptXml::AddChild(const ORX::OfficeOpenXML::XmlName& name, XmlNode&& child)
{
    Writable().Children().emplace_back(name, std::move(child));
}

bool SC_KeptXml::operator==(const SC_KeptXml& other) const
{
    if (m_node == other.m_node)
        return true;
    // No node and a blank node differ: an absent element is not equal to one present but empty.
    if (!m_node || !other.m_node)
        return false;
    return SameXml(*m_node, *other.m_node);
}

bool SameXml(const XmlNode& a, const XmlNode& b)
{
    // An explicit stack: recorded elements nest as deep as the parser lets them.
    std::vector<std::pair<const XmlNode*, const XmlNode*>> pending(1, {&a, &b});
    while (!pending.empty())
    {
        const XmlNode& x = *pending.back().first;
        const XmlNode& y = *pending.back().second;
        // x and y refer to the nodes, not to the stack entry, so they stay valid after the pop.
        pending.pop_back();
        // Equal child counts let the loop below index both lists together; children are compared
        // in order.
        if (x.Text() != y.Text() || x.Attributes() != y.Attributes() || x.Children().size() != y.Children().size())
            return false;
        for (size_t i = 0; i < x.Children().size(); ++i)
        {
            if (x.Children()[i].first != y.Children()[i].first)
                return false;
            pending.emplace_back(&x.Children()[i].second, &y.Children()[i].second);
        }
    }
    return true;
}

} // namespace SCEngine
} // namespace ORX
