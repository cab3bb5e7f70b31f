#pragma once
// The writers of leaf elements: a value leaf <b val="1"></b> and a text
// element <t>text</t>. They have no generator: the value is given when the
// writer is made. The templates derive from a family's writing state; the
// table-driven writers use LeafWriter, which takes the prefix and namespace
// of the writer whose child the leaf is.
#include "foundation/xml/WritingState.h"

namespace ORX { namespace OfficeOpenXML {

// Starts the leaf's element and sets "val" to the value: with the element's
// prefix when qualified and the element has one (a family whose schema
// qualifies its attributes), else bare.
void WriteValAttribute(ExtendedSyOutputHandler& handler, WritingState& leaf, const ORX::zvstring& name,
                       bool declareNamespaces, const ORX::zvstring& value, bool qualified = true);
// Starts the element (also for an empty text), adds xml:space="preserve"
// when the text begins or ends with white space, then writes the text.
void WriteSpacePreserving(ExtendedSyOutputHandler& handler, WritingState& leaf, const ORX::zvstring& name,
                          bool declareNamespaces, const ORX::zvstring& text);
// Whether a text needs xml:space="preserve": its first or last unit is a
// blank, tab, line feed or carriage return. The set is fixed, so that the
// answer never depends on the process locale.
bool NeedsSpacePreserve(const ORX::zvstring& text);
// Writes the bare element in the self-closing form, after the leaf's parent.
void WriteEmptyLeaf(ExtendedSyOutputHandler& handler, WritingState& leaf, const ORX::zvstring& name);

// A value leaf over the writing state W: the value converted by Converter.
template <class T, class Converter, class W>
class SimpleLeaf_Writer : public W
{
public:
    explicit SimpleLeaf_Writer(const T& value) : m_value(value) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces) override
    {
        WriteValAttribute(handler, *this, name, declareNamespaces, Converter::convertToDescriptor(m_value));
    }
    // The element alone, without "val": <name/>.
    void WriteEmpty(ExtendedSyOutputHandler& handler, const ORX::zvstring& name)
    {
        WriteEmptyLeaf(handler, *this, name);
    }

private:
    T m_value;
};

// A text element over the writing state W.
template <class W>
class SpacePreservingString_Writer : public W
{
public:
    explicit SpacePreservingString_Writer(const ORX::zvstring& text) : m_text(text) {}
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces) override
    {
        WriteSpacePreserving(handler, *this, name, declareNamespaces, m_text);
    }

private:
    ORX::zvstring m_text;
};

// A value leaf (text false) or a text element (text true) in the prefix and
// namespace of another writer. DrawingML and SpreadsheetML leave their
// attributes unqualified, so "val" is bare there even under a prefixed
// element (<a:spcPts val="600">); WordprocessingML qualifies it. A plain text element is
// written as it is, never with xml:space (formulas).
class LeafWriter : public WritingState
{
public:
    // qualified: "val" takes the element's prefix (a family whose schema
    // qualifies its attributes: w:val).
    LeafWriter(const WritingState& like, const ORX::zvstring& value, bool text, bool plain = false,
               bool qualified = false)
        : WritingState(like.HasPrefix(), like.GetPrefixCode(), like.GetNamespaceCode()), m_value(value), m_text(text),
          m_plain(plain), m_qualified(qualified)
    {
    }
    void DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces) override;

private:
    const ORX::zvstring& m_value;
    bool m_text;
    bool m_plain;
    bool m_qualified;
};

} } // namespace ORX::OfficeOpenXML
