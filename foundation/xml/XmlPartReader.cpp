#include "foundation/xml/XmlPartReader.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/EchoTree.h"

#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "foundation/base/ChAutoPtr.h"

namespace ORX { namespace OfficeOpenXML {

void ReadXmlPart(XmlByteSource* source, ParsingState* root, bool parallel, int32_t workers, SpareWorkers* spare,
                 std::vector<ORX::zvstring>* namespaces)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    XmlBaseParser parser(root);
    parser.SetParallel(parallel);
    parser.SetParallelWorkers(workers);
    parser.SetSpareWorkers(spare);
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
    if (namespaces)
        *namespaces = parser.DocumentNamespaces();
    ReleaseLargeBlockAhead();
}

void ReadXmlPart(ORX::minizip::ZipInputStream* stream, ParsingState* root, bool parallel, int32_t workers,
                 SpareWorkers* spare, std::vector<ORX::zvstring>* namespaces)
{
    XmlBaseParser parser(root);
    parser.SetParallel(parallel);
    parser.SetParallelWorkers(workers);
    parser.SetSpareWorkers(spare);
    parser.openDoc(stream);
    parser.Parse();
    if (namespaces)
        *namespaces = parser.DocumentNamespaces();
    ReleaseLargeBlockAhead();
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
#if defined(__SSE2__)
        // Eight printable ASCII units at a time (U+0020 to U+007E, compared
        // as signed after moving the range to its bottom), none a quote or
        // a backslash, go out as they are.
        while (i + 8 <= n)
        {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            const __m128i shown = _mm_cmplt_epi16(
                _mm_xor_si128(_mm_sub_epi16(x, _mm_set1_epi16(0x20)), _mm_set1_epi16(static_cast<short>(0x8000))),
                _mm_set1_epi16(static_cast<short>((0x7F - 0x20) ^ 0x8000)));
            const __m128i escaped =
                _mm_or_si128(_mm_cmpeq_epi16(x, _mm_set1_epi16('"')), _mm_cmpeq_epi16(x, _mm_set1_epi16('\\')));
            if (_mm_movemask_epi8(_mm_andnot_si128(escaped, shown)) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(x, x));
            to += 8;
            i += 8;
        }
        if (i >= n)
            break;
#endif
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
