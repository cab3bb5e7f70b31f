/*
 * Turns XML property lists into Value trees and back. read() has the XML parser build a tree of
 * nodes, with PlistRoot catching the document element, and PlistReader then walks that tree to
 * build the Value; write() goes the other way through writeValue() and appendText(). Reading is
 * strict: an unknown element, a misplaced child or a malformed number throws CsException 1, with
 * the reason stored in why when the caller gave one. The texts of the parsed tree are zeroed
 * before it is freed, on success and on failure. looksLikePropertyList() only glances at the
 * opening bytes.
 */
#include "platform/store/PfPropertyList.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlWipe.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace pf {

namespace {

using ORX::OfficeOpenXML::AttributeList;
using ORX::OfficeOpenXML::XmlName;
using ORX::OfficeOpenXML::XmlNode;

// Gives the number that the parser's names carry, so elements are compared as integers. The buffer
// takes 16 units, so a name must be ASCII and no longer than that; the longest used below,
// integer, has 7.
unsigned code(const char* name)
{
    unsigned short units[16];
    size_t n = 0;
    for (; name[n]; ++n)
        units[n] = static_cast<unsigned short>(name[n]);
    return ORX::OfficeOpenXML::NameCode(units, n);
}

// Records the document element into a node.
class PlistRoot : public ORX::OfficeOpenXML::ParsingState
{
public:
    PlistRoot(XmlNode& node, XmlName& name) : ParsingState(nullptr, nullptr), m_node(node), m_name(name) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // Child nodes come paired with their names, but the document element has no parent node to
        // hold its own, so it is kept apart for PlistReader::root(). The new state is given the
        // name and attributes by hand because this start event has already been delivered here.
        m_name = name;
        changeToOpaqueState(m_node, nullptr)->Initialize(name, attributes);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    XmlNode& m_node;
    XmlName& m_name;
};

// Walks the parsed tree from the top down. Any failure throws, so the caller gets a complete Value
// or none.
class PlistReader
{
public:
    explicit PlistReader(std::string* why) : m_why(why) {}

    // Attributes are not looked at, so any plist version is accepted.
    Value root(const XmlName& name, const XmlNode& node)
    {
        if (!isPlain(name, m_plist))
            fail("the document element is not plist");
        const XmlNode::Child* only = nullptr;
        for (const auto& child : node.Children())
        {
            if (only)
                fail("plist holds more than one value");
            only = &child;
        }
        if (!only)
            fail("plist holds no value");
        return value(only->first, only->second);
    }

private:
    // Being noreturn, it can end value() without a return statement, and it lets base64() leave v
    // unset on the failing branch.
    [[noreturn]] void fail(const std::string& reason)
    {
        if (m_why)
            *m_why = reason;
        throw CsException(1);
    }

    // An element with a prefix or a namespace matches no name here, so it ends as an unknown
    // element even if its local name is dict.
    static bool isPlain(const XmlName& name, unsigned local)
    {
        return name.GetLocalName() == local && name.GetNamespace() == 0 && name.GetPrefix() == 0;
    }

    static std::u16string text(const XmlNode& node)
    {
        return std::u16string(node.Text().begin(), node.Text().end());
    }

    // The text as ASCII without surrounding white space; false when it holds
    // anything else.
    static bool ascii(const XmlNode& node, std::string& out)
    {
        out.clear();
        for (unsigned short u : node.Text())
        {
            if (u >= 0x80)
                return false;
            out += char(u);
        }
        // Text of white space alone gives true with an empty string, so the number branches test
        // for empty themselves.
        const size_t first = out.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
        {
            out.clear();
            return true;
        }
        out = out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
        return true;
    }

    void noChildren(const XmlNode& node, const char* what)
    {
        if (!node.Children().empty())
            fail(std::string(what) + " holds elements");
    }

    // Tries the known element names in turn and calls itself for the contents of array and dict.
    // String text keeps its surrounding white space; numbers and dates are trimmed by ascii().
    Value value(const XmlName& name, const XmlNode& node)
    {
        std::string t;
        if (isPlain(name, m_string))
        {
            noChildren(node, "string");
            return Value(text(node));
        }
        if (isPlain(name, m_integer))
        {
            noChildren(node, "integer");
            if (!ascii(node, t) || t.empty())
                fail("bad integer");
            // strtoll() reports overflow through errno and never clears it, so an old ERANGE would
            // fail a good number. 9223372036854775808, one past the largest value, is refused this
            // way.
            errno = 0;
            char* end = nullptr;
            // The base is chosen by hand because base 0 would read 010 as octal 8 instead of 10.
            // 0x1F gives 31; a bare 0x is read as decimal, stops at the x and fails.
            const bool hex = t.size() > 2 && (t.compare(0, 2, "0x") == 0 || t.compare(0, 2, "0X") == 0);
            const long long v = std::strtoll(t.c_str(), &end, hex ? 16 : 10);
            if (errno == ERANGE || *end != '\0' || end == t.c_str())
                fail("bad integer \"" + t.substr(0, 40) + "\"");
            return Value(int64_t(v));
        }
        if (isPlain(name, m_real))
        {
            noChildren(node, "real");
            if (!ascii(node, t) || t.empty())
                fail("bad real");
            char* end = nullptr;
            const double v = std::strtod(t.c_str(), &end);
            // The whole text must be used, so 1.5abc is refused. strtod() also takes nan, inf and
            // -inf, the words writeValue() emits.
            if (*end != '\0' || end == t.c_str())
                fail("bad real \"" + t.substr(0, 40) + "\"");
            return Value(v);
        }
        if (isPlain(name, m_true) || isPlain(name, m_false))
        {
            noChildren(node, "true or false");
            return Value(isPlain(name, m_true));
        }
        if (isPlain(name, m_date))
        {
            noChildren(node, "date");
            return Value::date(date(node));
        }
        if (isPlain(name, m_data))
        {
            noChildren(node, "data");
            return Value::data(base64(node));
        }
        if (isPlain(name, m_array))
        {
            Value::Array items;
            items.reserve(node.Children().size());
            for (const auto& child : node.Children())
                items.push_back(value(child.first, child.second));
            return Value(std::move(items));
        }
        if (isPlain(name, m_dict))
        {
            Value::Dictionary items;
            const auto& children = node.Children();
            // Children are taken in pairs, key at the even index and value after it. Key, value,
            // key fails at i = 2 for want of a value. When a key is repeated, the last value
            // stays.
            for (size_t i = 0; i < children.size(); i += 2)
            {
                if (!isPlain(children[i].first, m_key))
                    fail("dict entry without a key");
                noChildren(children[i].second, "key");
                if (i + 1 >= children.size())
                    fail("dict key without a value");
                items[text(children[i].second)] = value(children[i + 1].first, children[i + 1].second);
            }
            return Value(std::move(items));
        }
        fail("unknown element");
    }

    double date(const XmlNode& node)
    {
        std::string t;
        int y, mo, d, h, mi, s;
        char z = 0;
        int used = 0;
        // The result is 7 because %n is not counted. It sets used to the characters consumed, 20
        // for 2024-02-29T12:30:00Z, and comparing that with the size refuses trailing text. If the
        // match stops early, the count test fails first and the unset fields are not looked at.
        if (!ascii(node, t) || std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &s, &z, &used) != 7 ||
            z != 'Z' || size_t(used) != t.size() || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 ||
            y < 1 || h < 0 || mi < 0 || s < 0)
            fail("bad date");
        // struct tm counts years from 1900 and months from 0, so February 2024 is 124 and 1.
        // timegm() reads the fields as UTC, whatever the local time zone; a second of 60 carries
        // into the next minute.
        struct tm tm = {};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        return double(timegm(&tm));
    }

    // Collects six bits per character and emits three bytes for every four characters. White space
    // is skipped anywhere, and missing padding is accepted.
    std::vector<uint8_t> base64(const XmlNode& node)
    {
        std::vector<uint8_t> out;
        out.reserve(node.Text().size() / 4 * 3);
        uint32_t bits = 0;
        int count = 0;
        int padding = 0;
        for (unsigned short u : node.Text())
        {
            int v;
            if (u >= 'A' && u <= 'Z')
                v = u - 'A';
            else if (u >= 'a' && u <= 'z')
                v = u - 'a' + 26;
            else if (u >= '0' && u <= '9')
                v = u - '0' + 52;
            else if (u == '+')
                v = 62;
            else if (u == '/')
                v = 63;
            else if (u == '=')
            {
                ++padding;
                continue;
            }
            else if (u == ' ' || u == '\t' || u == '\r' || u == '\n')
                continue;
            else
                fail("bad base64 data");
            // Once an equals sign has been seen, only more of them or white space may follow.
            if (padding)
                fail("bad base64 data");
            bits = bits << 6 | uint32_t(v);
            if (++count == 4)
            {
                out.push_back(uint8_t(bits >> 16));
                out.push_back(uint8_t(bits >> 8));
                out.push_back(uint8_t(bits));
                bits = 0;
                count = 0;
            }
        }
        // A single character left over carries six bits, too few for a byte.
        if (count == 1 || padding > 2)
            fail("bad base64 data");
        // Two characters left over hold 12 bits and three hold 18, so the lowest 4 or 2 are filler
        // and are dropped. For QUI= bits is 66824; shifted by 10 that is 65, and shifted by 2 and
        // cut to a byte it is 66, the letters AB.
        if (count == 2)
            out.push_back(uint8_t(bits >> 4));
        else if (count == 3)
        {
            out.push_back(uint8_t(bits >> 10));
            out.push_back(uint8_t(bits >> 2));
        }
        return out;
    }

    std::string* m_why;
    // Worked out when the reader is made, so isPlain() only compares numbers during the walk.
    const unsigned m_plist = code("plist"), m_dict = code("dict"), m_key = code("key"), m_array = code("array"),
                   m_string = code("string"), m_integer = code("integer"), m_real = code("real"),
                   m_true = code("true"), m_false = code("false"), m_date = code("date"), m_data = code("data");
};

// Text for XML: escapes, and U+FFFD for what XML 1.0 cannot carry.
void appendText(std::string& out, const std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        // A surrogate pair becomes one code point, and ++i steps over its second half: D83D DE00
        // gives 10000 + F400 + 200 = 1F600 in hex. A half without its partner falls to the next
        // branch and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF ||
                 (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            c = 0xFFFD;
        // Each continue belongs to the for loop and skips the UTF-8 step below. The carriage
        // return is written as a character reference because an XML parser turns a raw one into a
        // line feed.
        switch (c)
        {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '\r': out += "&#13;"; continue;
        default: break;
        }
        // UTF-8 by size of the code point: U+20AC takes the three-byte branch and gives E2 82 AC,
        // U+1F600 the four-byte one and gives F0 9F 98 80.
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

// Each call writes its own indentation and line end, so a container only passes level + 1 down. A
// throw leaves out half written, which does no harm because write() owns that string and drops it.
void writeValue(std::string& out, const Value& v, int level)
{
    out.append(size_t(level), '\t');
    switch (v.kind())
    {
    case Value::Kind::Null:
        // Property lists have no element for null, so one anywhere in the tree makes the whole
        // write fail.
        throw CsException(1);
    case Value::Kind::Bool:
        out += v.toBool() ? "<true/>\n" : "<false/>\n";
        return;
    case Value::Kind::Integer:
        out += "<integer>" + std::to_string(v.toInt()) + "</integer>\n";
        return;
    case Value::Kind::Real:
    {
        const double d = v.toReal();
        char buffer[40];
        // The words are set by hand because printf may add a sign or more to a nan. Ordinary
        // numbers get 17 significant digits, enough for a double to read back unchanged; 0.1 is
        // written as 0.10000000000000001.
        if (std::isnan(d))
            std::strcpy(buffer, "nan");
        else if (std::isinf(d))
            std::strcpy(buffer, d < 0 ? "-inf" : "inf");
        else
            std::snprintf(buffer, sizeof buffer, "%.17g", d);
        out += std::string("<real>") + buffer + "</real>\n";
        return;
    }
    case Value::Kind::Date:
    {
        const double s = v.dateSeconds();
        // Checked before the conversion below, since casting a double that time_t cannot hold is
        // undefined.
        if (!std::isfinite(s) || s < -62135596800.0 || s > 253402300799.0)
            throw CsException(1);
        // Fractions are dropped downwards, before 1970 too: -0.5 becomes -1, written as
        // 1969-12-31T23:59:59Z, where a plain cast would give 0.
        const time_t whole = time_t(std::floor(s));
        struct tm t;
        gmtime_r(&whole, &t);
        char buffer[40];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &t);
        out += std::string("<date>") + buffer + "</date>\n";
        return;
    }
    case Value::Kind::String:
        out += "<string>";
        appendText(out, v.string());
        out += "</string>\n";
        return;
    case Value::Kind::Data:
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const std::vector<uint8_t>& b = v.bytes();
        out += "<data>";
        size_t i = 0;
        for (; i + 3 <= b.size(); i += 3)
        {
            // Three bytes make 24 bits, cut into four groups of six: 65, 66, 67 give the indexes
            // 16, 20, 9, 3 and so QUJD.
            const uint32_t n = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
            out += alphabet[n >> 18];
            out += alphabet[(n >> 12) & 63];
            out += alphabet[(n >> 6) & 63];
            out += alphabet[n & 63];
        }
        if (i < b.size())
        {
            // One byte left over gives two characters and two equals signs, two bytes give three
            // and one. The byte 65 alone becomes QQ==.
            const uint32_t n = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? uint32_t(b[i + 1]) << 8 : 0);
            out += alphabet[n >> 18];
            out += alphabet[(n >> 12) & 63];
            out += i + 1 < b.size() ? alphabet[(n >> 6) & 63] : '=';
            out += '=';
        }
        out += "</data>\n";
        return;
    }
    case Value::Kind::Array:
        if (v.array().empty())
        {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (const Value& e : v.array())
            writeValue(out, e, level + 1);
        out.append(size_t(level), '\t');
        out += "</array>\n";
        return;
    case Value::Kind::Dictionary:
        if (v.dictionary().empty())
        {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& e : v.dictionary())
        {
            out.append(size_t(level + 1), '\t');
            out += "<key>";
            appendText(out, e.first);
            out += "</key>\n";
            writeValue(out, e.second, level + 1);
        }
        out.append(size_t(level), '\t');
        out += "</dict>\n";
        return;
    }
}

} // namespace

namespace {

// Zeroes every text of a read tree before it goes.
void wipeTexts(XmlNode& node)
{
    // Overwrites the texts in place and goes down through the children, so it must run while the
    // tree still exists.
    ORX::OfficeOpenXML::XmlWipeText(node.Text());
    for (auto& a : node.Attributes())
        ORX::OfficeOpenXML::XmlWipeText(a.second);
    for (auto& child : node.Children())
        wipeTexts(child.second);
}

} // namespace

Value PropertyList::read(const uint8_t* data, size_t size, std::string* why)
{
    XmlNode node;
    XmlName name;
    // Declared after node, so it is destroyed first and the texts are zeroed before their memory
    // is released, also when an exception leaves the function.
    struct Wipe
    {
        XmlNode& node;
        ~Wipe() { wipeTexts(node); }
    } wipe{node};
    {
        // Property lists carry the secret store's records and the
        // keychain's items (passwords): no text of theirs stays behind in
        // the XML parser's freed memory.
        const ORX::OfficeOpenXML::XmlWipeScope wiping;
        // Declared after wiping, so the parser is destroyed while that scope is still in force.
        ORX::OfficeOpenXML::XmlBaseParser parser(new PlistRoot(node, name));
        parser.openSource(new ORX::OfficeOpenXML::XmlMemorySource(data, size));
        try
        {
            parser.Parse();
        }
        catch (const CsException&)
        {
            // The line number is fetched here because the parser is gone once the block ends.
            if (why)
                *why = "not well-formed XML at line " + std::to_string(parser.ErrorLine());
            throw CsException(1);
        }
    }
    // The result is fully built before wipe runs, since destructors of locals follow the
    // evaluation of the return value.
    return PlistReader(why).root(name, node);
}

std::string PropertyList::write(const Value& value)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

bool PropertyList::looksLikePropertyList(const uint8_t* data, size_t size)
{
    // Only the first 4096 bytes are copied and searched, so a plist tag that starts later is not
    // found.
    std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    size_t at = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (;;)
    {
        at = head.find_first_not_of(" \t\r\n", at);
        if (at == std::string::npos || head[at] != '<')
            return false;
        // The character after the name must end it, so an element called plists is refused, as is
        // a head that stops right after the name.
        if (head.compare(at, 6, "<plist") == 0)
            return at + 6 < head.size() && std::strchr(" \t\r\n>/", head[at + 6]) != nullptr;
        const char* end = nullptr;
        if (head.compare(at, 2, "<?") == 0)
            end = "?>";
        else if (head.compare(at, 4, "<!--") == 0)
            end = "-->";
        else if (head.compare(at, 9, "<!DOCTYPE") == 0)
            end = ">";
        else
            return false;
        if (std::strcmp(end, ">") == 0)
        {
            // A document type may hold an internal subset in brackets.
            const size_t bracket = head.find('[', at);
            const size_t close = head.find('>', at);
            if (bracket != std::string::npos && bracket < close)
            {
                const size_t subsetEnd = head.find("]", bracket);
                if (subsetEnd == std::string::npos)
                    return false;
                at = subsetEnd;
            }
        }
        const size_t found = head.find(end, at + 2);
        // Markup whose end lies beyond the copied bytes counts as not a property list.
        if (found == std::string::npos)
            return false;
        at = found + std::strlen(end);
    }
}

} // namespace pf
