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
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    const unsigned short* u = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        // A run of printable ASCII other than the quote and the backslash
        // goes in at once.
        std::size_t run = i;
        while (run < n && u[run] >= 0x20 && u[run] < 0x7F && u[run] != '"' && u[run] != '\\')
            ++run;
        if (run > i)
        {
            const std::size_t at = out.size();
            out.resize(at + (run - i));
            char* to = &out[at];
            for (; i < run; ++i)
                *to++ = static_cast<char>(u[i]);
            continue;
        }
        const unsigned short c = u[i++];
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
        {
            const char escape[6] = {'\\', 'u', kHex[(c >> 12) & 15], kHex[(c >> 8) & 15], kHex[(c >> 4) & 15],
                                    kHex[c & 15]};
            out.append(escape, sizeof escape);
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
