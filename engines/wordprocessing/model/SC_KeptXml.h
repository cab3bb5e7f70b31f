#pragma once
// What a property container read from a file holds beyond what the engine
// models: its unmodelled attributes and child elements, kept to be written
// back with it. A value: copies share the content until one of them changes
// (copied then), and two are equal when their contents are.
#include "foundation/xml/XmlNode.h"

#include <memory>

namespace ORX {
namespace SCEngine {

class SC_KeptXml
{
public:
    bool Empty() const { return !m_node; }
    // In the order they were added; empty lists for an empty value.
    const ORX::OfficeOpenXML::AttributeList& Attributes() const;
    const ORX::OfficeOpenXML::XmlNode::ChildList& Children() const;

    // Kept though it holds nothing: the element was there, empty.
    void SetPresent() { Writable(); }
    void AddAttribute(const ORX::OfficeOpenXML::Attribute& attribute);
    void AddChild(const ORX::OfficeOpenXML::XmlName& name, ORX::OfficeOpenXML::XmlNode&& child);

    bool operator==(const SC_KeptXml& other) const;
    bool operator!=(const SC_KeptXml& other) const { return !(*this == other); }

private:
    ORX::OfficeOpenXML::XmlNode& Writable();

    std::shared_ptr<const ORX::OfficeOpenXML::XmlNode> m_node;
};

// Two recorded elements' contents (text, attributes, children at every
// depth) are the same.
bool SameXml(const ORX::OfficeOpenXML::XmlNode& a, const ORX::OfficeOpenXML::XmlNode& b);

} // namespace SCEngine
} // namespace ORX
