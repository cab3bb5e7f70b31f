#include "foundation/xml/XmlPartReader.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdio>
#include "foundation/base/ChAutoPtr.h"

namespace ORX { namespace OfficeOpenXML {

void ReadXmlPart(XmlByteSource* source, ParsingState* root)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    XmlBaseParser parser(root);
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

void ReadXmlPart(ORX::minizip::ZipInputStream* stream, ParsingState* root)
{
    XmlBaseParser parser(root);
    parser.openDoc(stream);
    parser.Parse();
}

namespace {

void AppendName(std::string& out, const char* tag, const XmlName& name)
{
    char line[40];
    std::snprintf(line, sizeof line, "%s %08x %08x %08x", tag, name.GetPrefix(), name.GetLocalName(),
                  name.GetNamespace());
    out += line;
}

} // namespace

void AppendQuoted(std::string& out, const ORX::zvstring& text)
{
    out += '"';
    for (unsigned short u : text)
    {
        switch (u)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u >= 0x20 && u < 0x7F)
                out += static_cast<char>(u);
            else
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned int>(u));
                out += escape;
            }
        }
    }
    out += '"';
}

void XmlEventDump::Initialize(const XmlName&, const AttributeList&) {}

void XmlEventDump::StartElement(const XmlName& name, const AttributeList& attributes)
{
    AppendName(m_out, "S", name);
    m_out += '\n';
    for (const Attribute& a : attributes)
    {
        AppendName(m_out, "A", a.first);
        m_out += ' ';
        AppendQuoted(m_out, a.second);
        m_out += '\n';
    }
}

void XmlEventDump::EndElement(const XmlName& name)
{
    AppendName(m_out, "E", name);
    m_out += '\n';
}

void XmlEventDump::CharacterData(const ORX::zvstring& text)
{
    m_out += "T ";
    AppendQuoted(m_out, text);
    m_out += '\n';
}

std::string DumpXmlPart(XmlByteSource* source)
{
    std::string out;
    ReadXmlPart(source, new XmlEventDump(out));
    return out;
}

} } // namespace ORX::OfficeOpenXML
