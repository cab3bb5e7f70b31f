#include "foundation/xml/LeafWriter.h"

#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Literals.h"

namespace ORX { namespace OfficeOpenXML {

namespace {

bool IsXmlBlank(unsigned short u)
{
    return u == 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

} // namespace

bool NeedsSpacePreserve(const ORX::zvstring& text)
{
    return !text.empty() && (IsXmlBlank(text.front()) || IsXmlBlank(text.back()));
}

void WriteValAttribute(ExtendedSyOutputHandler& handler, WritingState& leaf, const ORX::zvstring& name,
                       bool declareNamespaces, const ORX::zvstring& value, bool qualified)
{
    leaf.StartElement(handler, name, declareNamespaces);
    static const ORX::zvstring kVal(L"val");
    if (qualified && leaf.HasPrefix())
        handler.Generator().SetAttributeL(ORX::zvstring(Literals::CrcToString(leaf.GetPrefixCode())), kVal, value);
    else
        handler.Generator().SetAttributeL(kVal, value);
}

void WriteSpacePreserving(ExtendedSyOutputHandler& handler, WritingState& leaf, const ORX::zvstring& name,
                          bool declareNamespaces, const ORX::zvstring& text)
{
    leaf.StartElement(handler, name, declareNamespaces);
    if (NeedsSpacePreserve(text))
    {
        static const ORX::zvstring kXml(L"xml"), kSpace(L"space"), kPreserve(L"preserve");
        handler.Generator().SetAttributeL(kXml, kSpace, kPreserve);
    }
    handler.Generator().CharactersL(text);
}

void WriteEmptyLeaf(ExtendedSyOutputHandler& handler, WritingState& leaf, const ORX::zvstring& name)
{
    leaf.StartParent(handler);
    if (leaf.HasPrefix())
        handler.Generator().EmptyElementL(ORX::zvstring(Literals::CrcToString(leaf.GetPrefixCode())), name);
    else
        handler.Generator().EmptyElementL(name);
}

void LeafWriter::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declareNamespaces)
{
    if (m_text && m_plain)
    {
        // Started also for an empty text: the element itself is the answer.
        StartElement(handler, name, declareNamespaces);
        if (!m_value.empty())
            handler.Generator().CharactersL(m_value);
    }
    else if (m_text)
        WriteSpacePreserving(handler, *this, name, declareNamespaces, m_value);
    else
        WriteValAttribute(handler, *this, name, declareNamespaces, m_value, m_qualified);
}

} } // namespace ORX::OfficeOpenXML
