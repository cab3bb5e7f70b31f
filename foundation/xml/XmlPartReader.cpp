#include "foundation/xml/XmlPartReader.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdio>
#include "foundation/base/ChAutoPtr.h"

namespace ORX { namespace OfficeOpenXML {

void ReadXmlPart(XmlByteSource* source, ParsingState* root, bool parallel)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    XmlBaseParser parser(root);
    parser.SetParallel(parallel);
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

void ReadXmlPart(ORX::minizip::ZipInputStream* stream, ParsingState* root, bool parallel)
{
    XmlBaseParser parser(root);
    parser.SetParallel(parallel);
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
    const unsigned short* u = text.data();
    const std::size_t n = text.size();
    // Room for one byte a unit and the quotes, made once; an escape makes
    // room for its extra bytes when it comes.
    std::size_t at = out.size();
    out.resize(at + n + 2);
    char* to = &out[at];
    *to++ = '"';
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned short c = u[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
        {
            *to++ = static_cast<char>(c);
            continue;
        }
        char escape[6] = {'\\', 0, 0, 0, 0, 0};
        std::size_t length = 2;
        switch (c)
        {
        case '"': escape[1] = '"'; break;
        case '\\': escape[1] = '\\'; break;
        case '\b': escape[1] = 'b'; break;
        case '\f': escape[1] = 'f'; break;
        case '\n': escape[1] = 'n'; break;
        case '\r': escape[1] = 'r'; break;
        case '\t': escape[1] = 't'; break;
        default:
            escape[1] = 'u';
            escape[2] = kHex[(c >> 12) & 15];
            escape[3] = kHex[(c >> 8) & 15];
            escape[4] = kHex[(c >> 4) & 15];
            escape[5] = kHex[c & 15];
            length = 6;
        }
        at = static_cast<std::size_t>(to - &out[0]);
        out.resize(at + length + (n - i - 1) + 1);
        to = &out[at];
        for (std::size_t k = 0; k < length; ++k)
            *to++ = escape[k];
    }
    *to++ = '"';
    out.resize(static_cast<std::size_t>(to - &out[0]));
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
