/*
 * Turns writers holding plain data into XML bytes, and parses XML text back into a node.
 * WriteDocument runs a top-level writer, whose root goes through WriteChild; a TestWriter then
 * emits attributes, text, children and its after hook, in that order. Namespace declarations come
 * from a cursor that is not reset, so each is handed out once.
 */
#include "foundation/xml/tests/XmlWriterTestSupport.h"

#include "foundation/engine/Utf8.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xwtest {

ORX::zvstring Z(const char* utf8)
{
    return ORX::FromUtf8(utf8, std::strlen(utf8));
}

std::string U8(const ORX::zvstring& text)
{
    return ORX::ToUtf8(text);
}

unsigned int KnownCode(const char* utf8)
{
    const ORX::zvstring text = Z(utf8);
    const unsigned int code = NameCode(text.data(), text.size());
    if (!Literals::FindInTable(code))
        Literals::Record(code, text.data(), text.size());
    return code;
}

void TestWriter::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring& name, bool declare)
{
    // Markup written by the generator replaces everything below, including the after hook.
    if (this->generator && WriteMarkupOf(handler, *this->generator))
        return;
    ORX::CSyGenerator& generator = handler.Generator();
    for (const auto& attribute : attributes)
    {
        // The start is requested before each attribute and again before text, so a writer with
        // neither requests none itself.
        StartElement(handler, name, declare);
        generator.SetAttributeL(attribute.first, attribute.second);
    }
    if (!text.empty())
    {
        StartElement(handler, name, declare);
        generator.CharactersL(text);
    }
    for (const Child& child : children)
        WriteChild(handler, this, name, declare, *child.writer, child.name, child.declare);
    if (after)
        after(handler);
}

ORX::ObjectOrNothing<NamespaceDecl> TestWriter::getNamespaceDecl()
{
    if (m_nextDecl >= decls.size())
        return ORX::ObjectOrNothing<NamespaceDecl>();
    const auto& d = decls[m_nextDecl++];
    return ORX::ObjectOrNothing<NamespaceDecl>(NamespaceDecl(d.first.c_str(), d.second.c_str()));
}

void DocumentWriter::DoWrite(ExtendedSyOutputHandler& handler, const ORX::zvstring&, bool)
{
    if (root)
        WriteChild(handler, nullptr, ORX::zvstring(), false, *root, rootName, true);
    if (body)
        body(handler);
}

std::string WriteDocument(WritingState& top)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    if (!stream)
        return std::string();
    struct Closer
    {
        FILE* stream;
        char*& data;
        ~Closer()
        {
            // The stream may move its buffer until it is closed, so closing comes before freeing,
            // and data is a reference to see the final pointer.
            std::fclose(stream);
            std::free(data);
        }
    } closer{stream, data};
    {
        // This block destroys the handler before the flush, so anything its destructor writes
        // still reaches the result.
        ExtendedSyOutputHandler handler(*stream);
        top.Write(handler);
    }
    // The flush brings data and size up to date, and the string is copied before closer frees the
    // buffer.
    std::fflush(stream);
    return std::string(data, size);
}

namespace {

// A root state that records the document element into a node.
class RecordingRoot : public ParsingState
{
public:
    RecordingRoot(XmlNode& node, XmlName& name) : ParsingState(nullptr, nullptr), m_node(node), m_name(name) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        m_name = name;
        // The root's start tag has already arrived here, so the new state is given its name and
        // attributes directly.
        changeToOpaqueState(m_node, nullptr)->Initialize(name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    XmlNode& m_node;
    XmlName& m_name;
};

} // namespace

void RecordXml(const std::string& xml, XmlNode& node, XmlName& rootName)
{
    ReadXmlPart(new XmlMemorySource(xml.data(), xml.size()), new RecordingRoot(node, rootName));
}

} // namespace xwtest
