#pragma once
// The document element of a kept .xlsx part (comments, external links) read
// into a node whole, the name code of a local element name, and the
// children of a node found by their local names.
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"

#include <string>

namespace ORX {
namespace OfficeOpenXML {
class MsXmlArchive;
class MsoxRelationship;
}
namespace XlsXFilter {

// The parser's starting state: the document element and all it holds go
// into the node as read.
class XlsxPartRoot : public ORX::OfficeOpenXML::ParsingState
{
public:
    explicit XlsxPartRoot(ORX::OfficeOpenXML::XmlNode& node) : ParsingState(nullptr, nullptr), m_node(node) {}
    void Initialize(const ORX::OfficeOpenXML::XmlName&, const ORX::OfficeOpenXML::AttributeList&) override {}
    void StartElement(const ORX::OfficeOpenXML::XmlName& name,
                      const ORX::OfficeOpenXML::AttributeList& attributes) override
    {
        changeToOpaqueState(m_node, nullptr)->Initialize(name, attributes);
    }
    void EndElement(const ORX::OfficeOpenXML::XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    ORX::OfficeOpenXML::XmlNode& m_node;
};

// The name code of a local name, as a node's names compare.
inline unsigned XlsxLocalCode(const char16_t* name)
{
    return ORX::OfficeOpenXML::NameCode(reinterpret_cast<const unsigned short*>(name),
                                        std::char_traits<char16_t>::length(name));
}

// Whether a node's child has the local name.
inline bool XlsxNamed(const ORX::OfficeOpenXML::XmlNode::Child& c, const char16_t* local)
{
    return c.first.GetLocalName() == XlsxLocalCode(local);
}

// The node's first child of the local name; null without one.
inline const ORX::OfficeOpenXML::XmlNode* XlsxChild(const ORX::OfficeOpenXML::XmlNode& node, const char16_t* local)
{
    for (const ORX::OfficeOpenXML::XmlNode::Child& c : node.Children())
        if (XlsxNamed(c, local))
            return &c.second;
    return nullptr;
}

// The part a relationship of fromPart names, read whole into root; false
// (root empty) when it is missing or does not parse.
bool ReadRelatedPart(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& fromPart,
                     const ORX::OfficeOpenXML::MsoxRelationship& r, ORX::OfficeOpenXML::XmlNode& root);

} // namespace XlsXFilter
} // namespace ORX
