#pragma once
// Carrying an element through unchanged: a builder that has the element
// captured whole into a node instead of parsed, and a generator that has the
// captured node written back in place of generated content.
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/WritingState.h"

namespace ORX { namespace OfficeOpenXML {

// B is the do-nothing builder of a type (iCT_<Type>_Builder_Default).
template <class B>
class OpaqueBuilder : public B
{
public:
    // The node must outlive the parse of the element.
    explicit OpaqueBuilder(XmlNode& node) : m_node(node) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }

private:
    XmlNode& m_node;
};

// I is a generator interface with default bodies; every operation but these
// two comes from them, and the writer never asks them on this path.
template <class I>
class OpaqueGenerator : public I
{
public:
    // The node is not owned and must outlive the writing.
    explicit OpaqueGenerator(const XmlNode& node) : m_node(node) {}
    const XmlNode* GetOpaqueOverride() override { return &m_node; }
    bool ForceStart() override { return true; }

private:
    const XmlNode& m_node;
};

} } // namespace ORX::OfficeOpenXML
