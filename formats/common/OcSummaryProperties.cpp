/*
 * Converts a summary and its user-defined properties between stored buffers tagged with a code
 * page and the UTF-16 strings of the document property structures. Reading decodes each buffer by
 * its own tag. Writing first looks through all the texts to choose one code page, and only then
 * encodes, since the texts of a set share that choice. Both directions lean on the same helpers,
 * so the code page a writer sets has to be one the decoder handles.
 */
#include "formats/common/OcSummaryProperties.h"

#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcSummary.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Windows-1252's characters at 0x80-0x9F (0 where it has none).
const unsigned short kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

// The 1252 byte of a unit; 0 when it has none (or is NUL).
unsigned char byte1252(unsigned short u)
{
    // Units 0x80 to 0x9F are kept out of this shortcut because those bytes mean other characters
    // in 1252. U+0085, for example, goes on to the table, is not found and gives 0, which makes
    // the callers choose a Unicode encoding.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    // The unit cannot be 0 here, so the table's 0 holes never match. U+20AC is found at index 0
    // and becomes byte 0x80.
    for (unsigned i = 0; i < 32; ++i)
        if (kHigh1252[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

ORX::zvstring unitsOf(const OcText& t)
{
    ORX::zvstring out;
    if (!t.m_pBuffer || t.m_length == 0)
        return out;
    // For the two-byte encodings m_length counts units while m_capacity counts bytes, hence the
    // doubled index. With a capacity of 5, units 0 and 1 are read (3 < 5) and unit 2 is not (5 < 5
    // fails).
    if (!OcText::isSingleByteEncoding(t.m_encoding))
    {
        // UTF-16 units, never past the buffer, up to a terminator.
        for (uint32_t i = 0; i < t.m_length && 2u * uint64_t(i) + 1 < t.m_capacity; ++i)
        {
            const unsigned short u = CsLeReadUnsignedShort(t.m_pBuffer + 2u * i);
            if (!u)
                break;
            out += u;
        }
        return out;
    }
    std::string bytes;
    for (uint32_t i = 0; i < t.m_length && i < t.m_capacity && t.m_pBuffer[i]; ++i)
        bytes += static_cast<char>(t.m_pBuffer[i]);
    if (t.m_encoding == 65001)
    {
        try
        {
            return ORX::FromUtf8(bytes);
        }
        catch (const CsException&)
        {
            // Not UTF-8 after all: widened byte by byte below.
        }
    }
    for (unsigned char b : bytes)
    {
        // Byte 0x80 of a 1252 text becomes U+20AC, and 0x81, a hole in the table, becomes U+FFFD.
        // Under other encodings the byte value is the unit, which is also how text that failed to
        // decode as UTF-8 ends up.
        unsigned short u = b;
        if (t.m_encoding == 1252 && b >= 0x80 && b < 0xA0)
            u = kHigh1252[b - 0x80] ? kHigh1252[b - 0x80] : 0xFFFD;
        out += u;
    }
    return out;
}

void setBytes(OcText& t, const std::string& bytes, CharacterEncodingEnums encoding)
{
    // The terminating NUL is copied along with the text but not counted in m_length, so "abc"
    // takes 4 bytes of buffer and has length 3.
    t.copyBuffer(reinterpret_cast<const unsigned char*>(bytes.c_str()), static_cast<uint32_t>(bytes.size() + 1));
    t.m_length = static_cast<uint32_t>(bytes.size());
    t.m_encoding = encoding;
}

// With utf8 false, each nonzero unit must already be known to have a 1252 byte. One without would
// be stored as a NUL and cut the string short for a reader, so the callers test all units with
// byte1252 before they decide.
std::string encode(const ORX::zvstring& text, bool utf8)
{
    // A NUL would end the stored string: it is left out.
    ORX::zvstring units;
    for (unsigned short u : text)
        if (u)
            units += u;
    if (!utf8)
    {
        std::string out;
        for (unsigned short u : units)
            out += static_cast<char>(byte1252(u));
        return out;
    }
    // An unpaired surrogate cannot be encoded: U+FFFD stands for it.
    for (size_t i = 0; i < units.size(); ++i)
    {
        // A proper pair is stepped over whole, so its low half is not taken for an unpaired one.
        // D83D DE00 stays as it is, while D83D 0041 becomes FFFD 0041.
        const unsigned short u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            ++i;
        else if (u >= 0xD800 && u <= 0xDFFF)
            units[i] = 0xFFFD;
    }
    return ORX::ToUtf8(units);
}

} // namespace

ORX::DocumentProperties OcPropertiesOfSummary(const OcSummary& s)
{
    ORX::DocumentProperties p;
    p.title = unitsOf(s.m_title);
    p.subject = unitsOf(s.m_subject);
    p.author = unitsOf(s.m_author);
    p.keywords = unitsOf(s.m_keywords);
    p.comments = unitsOf(s.m_comments);
    p.lastAuthor = unitsOf(s.m_lastAuthor);
    p.category = unitsOf(s.m_category);
    p.manager = unitsOf(s.m_manager);
    p.company = unitsOf(s.m_company);
    p.revision = unitsOf(s.m_revNum);
    p.contentStatus = unitsOf(s.m_contentStatus);
    p.language = unitsOf(s.m_language);
    p.version = unitsOf(s.m_docVersion);
    // The two 32-bit halves form one 64-bit time: high 1 and low 2 give 0x100000002. The cast
    // comes before the shift because shifting a 32-bit value by 32 is undefined.
    p.created = (static_cast<uint64_t>(s.m_created.dwHighDateTime) << 32) | s.m_created.dwLowDateTime;
    p.read = true;
    return p;
}

void OcSetSummaryProperties(const ORX::DocumentProperties& p, OcSummary& s)
{
    // Pairs a text inside the summary, by reference, with its own copy of the new value. All
    // values are gathered before the first text is written, so the kept ones are still decoded
    // with their old encoding.
    struct Entry
    {
        OcText& text;
        ORX::zvstring value;
    };
    // The texts of the summary the properties do not name keep their value.
    Entry entries[] = {{s.m_title, p.title},           {s.m_subject, p.subject},
                       {s.m_author, p.author},         {s.m_keywords, p.keywords},
                       {s.m_comments, p.comments},     {s.m_lastAuthor, p.lastAuthor},
                       {s.m_category, p.category},     {s.m_manager, p.manager},
                       {s.m_company, p.company},       {s.m_template, unitsOf(s.m_template)},
                       {s.m_contentStatus, p.contentStatus}, {s.m_language, p.language},
                       {s.m_docVersion, p.version},
                       // A revision number the properties do not give stays.
                       {s.m_revNum, p.revision.empty() ? unitsOf(s.m_revNum) : p.revision},
                       {s.m_appName, unitsOf(s.m_appName)},
                       {s.m_presFormat, unitsOf(s.m_presFormat)}};
    bool utf8 = false;
    // A single character outside 1252, in any text, moves all of them to UTF-8. NULs are passed
    // over because byte1252 answers 0 for them too and encode drops them anyway.
    for (const Entry& e : entries)
        for (unsigned short u : e.value)
            if (u && !byte1252(u))
                utf8 = true;
    const CharacterEncodingEnums encoding = static_cast<CharacterEncodingEnums>(utf8 ? 65001 : 1252);
    for (Entry& e : entries)
    {
        // An empty value removes the stored text but still sets the encoding, so that all the
        // entries agree on one code page.
        if (e.value.empty())
        {
            e.text.removeBuffer();
            e.text.m_encoding = encoding;
        }
        else
            setBytes(e.text, encode(e.value, utf8), encoding);
    }
    // Zero stands for no creation time given, and the summary then keeps its own.
    if (p.created)
    {
        s.m_created.dwLowDateTime = static_cast<uint32_t>(p.created);
        s.m_created.dwHighDateTime = static_cast<uint32_t>(p.created >> 32);
    }
}

namespace {

// An 8-bit string of a section of the code page, as UTF-16 units (a
// Unicode section's strings arrive as UTF-8).
ORX::zvstring unitsOfBytes(const char* bytes, int32_t codePage)
{
    OcText text;
    if (!bytes)
        return ORX::zvstring();
    const std::string b(bytes);
    setBytes(text, b, static_cast<CharacterEncodingEnums>(codePage == 1200 ? 65001 : codePage));
    return unitsOf(text);
}

} // namespace

std::vector<ORX::CustomProperty> OcCustomPropertiesOf(const OcCustomProperties& properties)
{
    std::vector<ORX::CustomProperty> out;
    // The code page is stored as a signed 16-bit number, in which 65001 reads as -535. Going
    // through uint16_t brings back 65001, the value unitsOf compares with.
    const int32_t codePage = static_cast<uint16_t>(properties.m_codePage);
    for (uint32_t i = 0; i < properties.m_properties.m_count; ++i)
    {
        const OcCustomProperty* property = properties.m_properties.m_vector[i];
        if (!property || !property->getName() || !*property->getName())
            continue;
        ORX::CustomProperty p;
        p.name = unitsOfBytes(reinterpret_cast<const char*>(property->getName()), codePage);
        const _PropVariant& v = property->m_value.value();
        switch (property->m_value.getType())
        {
        case VT_LPSTR:
            p.kind = ORX::CustomProperty::kText;
            p.text = unitsOfBytes(v.pszVal, codePage);
            break;
        case VT_I2:
            p.kind = ORX::CustomProperty::kInteger;
            p.integer = v.iVal;
            break;
        case VT_I4:
        case VT_INT:
            p.kind = ORX::CustomProperty::kInteger;
            p.integer = v.lVal;
            break;
        case VT_R8:
            p.kind = ORX::CustomProperty::kNumber;
            p.number = v.dblVal;
            break;
        case VT_BOOL:
            p.kind = ORX::CustomProperty::kBoolean;
            p.boolean = v.boolVal != 0;
            break;
        case VT_FILETIME:
            p.kind = ORX::CustomProperty::kTime;
            p.time = (static_cast<uint64_t>(v.filetime.dwHighDateTime) << 32) | v.filetime.dwLowDateTime;
            break;
        // This continue belongs to the loop, not the switch, so a property of another type is
        // dropped before it reaches push_back.
        default:
            continue;
        }
        out.push_back(p);
    }
    return out;
}

void OcSetCustomProperties(const std::vector<ORX::CustomProperty>& custom, OcCustomProperties& properties)
{
    properties.clear();
    // The texts of number, boolean and time properties are looked at as well, so a stray character
    // there also selects 1200. The choice must be final before the first name is encoded.
    bool unicode = false;
    for (const ORX::CustomProperty& p : custom)
        for (const ORX::zvstring* text : {&p.name, &p.text})
            for (unsigned short u : *text)
                if (u && !byte1252(u))
                    unicode = true;
    properties.m_codePage = static_cast<int16_t>(unicode ? 1200 : 1252);
    for (const ORX::CustomProperty& p : custom)
    {
        // Under code page 1200 the names and texts are handed over as UTF-8, the same form in
        // which unitsOfBytes expects them back. A name made only of NULs encodes to nothing and is
        // skipped like an empty one.
        const std::string name = encode(p.name, unicode);
        if (name.empty())
            continue;
        // Owned here until release, so an exception while the name or value is being set does not
        // leak the property.
        std::unique_ptr<OcCustomProperty> property(new OcCustomProperty());
        property->setName(reinterpret_cast<const unsigned char*>(name.c_str()));
        switch (p.kind)
        {
        case ORX::CustomProperty::kInteger:
            property->m_value.setSInt4Value(p.integer);
            break;
        case ORX::CustomProperty::kNumber:
            property->m_value.setDoubleValue(p.number);
            break;
        case ORX::CustomProperty::kBoolean:
            property->m_value.setBoolValue(p.boolean);
            break;
        case ORX::CustomProperty::kTime:
            property->m_value.setFileTimeValue(p.time);
            break;
        case ORX::CustomProperty::kText:
        default:
            property->m_value.setStringValue(encode(p.text, unicode).c_str());
            break;
        }
        properties.m_properties.push_back(property.release());
    }
}
