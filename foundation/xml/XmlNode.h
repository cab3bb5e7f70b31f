#pragma once
#include "foundation/xml/ParsingState.h"

#include <utility>
#include <vector>

namespace ORX { namespace OfficeOpenXML {

// An element recorded whole, for markup that is not modelled but must be
// written back: its direct text (all pieces joined, in document order), its
// attributes and its child elements with their names. The element's own name
// is kept by whoever holds the node. Copies are deep and independent.
class XmlNode
{
public:
    typedef std::pair<XmlName, XmlNode> Child;
    typedef std::vector<Child> ChildList;

    XmlNode() {}

    ORX::zvstring& Text() { return m_text; }
    const ORX::zvstring& Text() const { return m_text; }
    AttributeList& Attributes() { return m_attributes; }
    const AttributeList& Attributes() const { return m_attributes; }
    ChildList& Children() { return m_children; }
    const ChildList& Children() const { return m_children; }

private:
    // Declared in this order so that copies go text, attributes, children and
    // destruction goes children, attributes, text.
    ORX::zvstring m_text;
    AttributeList m_attributes;
    ChildList m_children;
};

// The node's first child of that local name, whatever its namespace; null
// when there is none.
const XmlNode* ChildByLocalName(const XmlNode& node, unsigned int local);
// The value of the node's attribute of that local name in no namespace (as
// the markup's own attributes stand); null when absent.
const ORX::zvstring* UnprefixedAttribute(const XmlNode& node, unsigned int local);
// Whether the value is there and equals the ASCII text.
bool ValueEquals(const ORX::zvstring* value, const char* text);

// Records one element into a node: attributes at the start, text as it comes,
// each child element into a new child node through a nested recording state.
// The state of the top element owns the builder that asked for the recording;
// at the end tag that builder gets FinishAttributes and FinishChildren only.
class OpaqueState : public ParsingState
{
public:
    OpaqueState(ParsingHandler* handler, ParsingState* parent, XmlNode& node, Builder* builder)
        : ParsingState(handler, parent), m_node(node), m_builder(builder) {}
    ~OpaqueState() override;

    void Initialize(const XmlName& name, const AttributeList& attributes) override;
    void StartElement(const XmlName& name, const AttributeList& attributes) override;
    void EndElement(const XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    XmlNode& m_node;
    Builder* m_builder;
};

} } // namespace ORX::OfficeOpenXML
