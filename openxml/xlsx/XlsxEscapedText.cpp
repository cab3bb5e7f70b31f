/*
 * Converts text between its form in memory and the forms a package part can store. EscapeXstring
 * and UnescapeXstring are inverses working in place; both use EscapeAt to recognise an escape, so
 * what one writes the other can find. AppendXmlText is a separate, one-way path: it replaces what
 * XML cannot hold instead of encoding it, then escapes markup in the UTF-8 result.
 */
#include "openxml/xlsx/XlsxEscapedText.h"

#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace ORX {
namespace XlsXFilter {

namespace {

int HexValue(unsigned short u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Whether text[at] starts "_xHHHH_"; its unit in value.
bool EscapeAt(const zvstring& text, size_t at, unsigned short& value)
{
    // Callers pass a position inside the text, so the subtraction cannot wrap. Seven units are
    // needed: "_x", four digits and the closing underscore.
    if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return false;
    unsigned v = 0;
    for (size_t i = at + 2; i < at + 6; ++i)
    {
        const int h = HexValue(text[i]);
        if (h < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(h);
    }
    value = static_cast<unsigned short>(v);
    return true;
}

bool IsHigh(unsigned short u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(unsigned short u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Whether text[at] is a unit XML cannot carry (a high surrogate with its
// low one after it can).
bool Illegal(const zvstring& text, size_t at)
{
    // Looks at both neighbours, so the text tested must be the unmodified one: a half of a
    // surrogate pair is legal just when its partner is beside it.
    const unsigned short u = text[at];
    if (u < 0x20)
        return u != 0x09 && u != 0x0A && u != 0x0D;
    if (u == 0xFFFE || u == 0xFFFF)
        return true;
    if (IsHigh(u))
        return at + 1 >= text.size() || !IsLow(text[at + 1]);
    if (IsLow(u))
        return at == 0 || !IsHigh(text[at - 1]);
    return false;
}

void AppendEscape(zvstring& out, unsigned short u)
{
    static const char kDigits[] = "0123456789ABCDEF";
    out.push_back('_');
    out.push_back('x');
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(static_cast<unsigned short>(kDigits[(u >> shift) & 15]));
    out.push_back('_');
}

} // namespace

void EscapeXstring(zvstring& text)
{
    // Most texts need nothing: they are left as they are.
    size_t i = 0;
    unsigned short value = 0;
    // Finds the first unit to escape; everything before it is later copied in one go.
    for (; i < text.size(); ++i)
        if (Illegal(text, i) || (text[i] == '_' && EscapeAt(text, i, value)))
            break;
    if (i == text.size())
        return;
    zvstring out(text, 0, i);
    for (; i < text.size(); ++i)
    {
        // Tests the source, not the output, so an escape just written is not escaped again.
        // "_x0041_" becomes "_x005F_x0041_": the leading underscore is replaced and the rest
        // follows unchanged.
        if (Illegal(text, i) || (text[i] == '_' && EscapeAt(text, i, value)))
            AppendEscape(out, text[i]);
        else
            out.push_back(text[i]);
    }
    text.swap(out);
}

void UnescapeXstring(zvstring& text)
{
    size_t i = text.find('_');
    unsigned short value = 0;
    while (i != zvstring::npos && !EscapeAt(text, i, value))
        i = text.find('_', i + 1);
    if (i == zvstring::npos)
        return;
    zvstring out(text, 0, i);
    while (i < text.size())
    {
        if (text[i] == '_' && EscapeAt(text, i, value))
        {
            // The decoded unit goes straight to the output and reading resumes after the escape,
            // so "_x005F_x0041_" gives "_x0041_" and not "A".
            out.push_back(value);
            i += 7;
        }
        else
            out.push_back(text[i++]);
    }
    text.swap(out);
}

void AppendUnescapedXstring(CsString& out, const zvstring& stored)
{
    zvstring text = stored;
    UnescapeXstring(text);
    out.append(text.data(), static_cast<uint32_t>(text.size()));
}

// Text as XML character data or an attribute value in UTF-8: markup
// characters escaped, code units XML does not allow (and unpaired
// surrogates) as U+FFFD.
void AppendXmlText(std::string& out, const CsString& text)
{
    std::u16string kept;
    kept.reserve(text.m_ulCount);
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
    {
        // A whole surrogate pair is copied here and the second half skipped, so a surrogate that
        // reaches the next test is unpaired.
        char16_t c = text.m_pBuffer[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.m_ulCount && text.m_pBuffer[i + 1] >= 0xDC00 &&
            text.m_pBuffer[i + 1] <= 0xDFFF)
        {
            kept.push_back(c);
            kept.push_back(text.m_pBuffer[++i]);
            continue;
        }
        if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF)
            c = 0xFFFD;
        kept.push_back(c);
    }
    const std::string utf8 = ToUtf8(reinterpret_cast<const unsigned short*>(kept.data()), kept.size());
    for (char c : utf8)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // A raw CR would be turned into LF by an XML parser, so it is written as a character
        // reference.
        case '\r': out += "&#13;"; break;
        default: out.push_back(c);
        }
}

} // namespace XlsXFilter
} // namespace ORX
