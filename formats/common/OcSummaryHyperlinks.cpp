/*
 * Reads and rewrites the hyperlink list in the user-defined section of a document summary property
 * set. A stream is split into header, sections and properties, and the section's dictionary is
 * searched for the id that carries the list's name; that id leads to the value holding the links.
 * Reading decodes this value, while setting encodes a new one and builds the whole stream again
 * from the parts. Values other than the list and the dictionary are carried as raw bytes. The
 * caller's stream is assigned only at the very end, so a refused set stays as it was.
 */
#include "formats/common/OcSummaryHyperlinks.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/ByteOrder.h"

// Named, not anonymous: the file is built together with others that have
// helpers of these names.
namespace oc_summary_hyperlinks {

const uint32_t kSetHeader = 24; // byte order, version, system, class id
const uint32_t kSetEntry = 20;  // format id and offset of one section
const uint32_t kDictionary = 0;
const uint32_t kCodePage = 1;
// The property set types VT_I2, VT_I4, VT_LPWSTR and VT_BLOB; they fill the low 16 bits of a type
// word, so readers mask the rest away.
const uint16_t kI2 = 2, kI4 = 3, kLpwstr = 31, kBlob = 65;
const uint32_t kUnicodeCodePage = 1200;
const char kName[] = "_PID_HLINKS";
// Far more than any document's links; a list claiming more is not read.
const uint32_t kMostEntries = 6u << 20;

const unsigned char kDocumentSummaryId[16] = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                              0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
const unsigned char kUserDefinedId[16] = {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                          0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

typedef std::vector<unsigned char> Bytes;

// The value keeps its type word and any padding, so a type this code does not know is written back
// as it was read.
struct Property
{
    uint32_t id;
    Bytes value; // from its type word (or a dictionary's count) to the next value
};

// The properties stay in the order of the pair table. The format id comes from the set's entry
// table, so readSet fills it and readSection does not.
struct Section
{
    unsigned char formatId[16];
    std::vector<Property> properties;
};

uint32_t at32(const Bytes& b, size_t i)
{
    return CsLeReadUnsignedLong(b.data() + i);
}

void add32(Bytes& b, uint32_t v)
{
    b.resize(b.size() + 4);
    CsLeWriteUnsignedLong(v, b.data() + b.size() - 4);
}

// Counts from the buffer's start: 6 bytes become 8, and 8 stay 8.
void pad4(Bytes& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

// The section at start, its values as the bytes up to the next value (or
// the section's end); false when its table or values do not lie inside it
// or two properties share a value.
bool readSection(const Bytes& b, uint32_t start, uint64_t limit, Section& section)
{
    if (uint64_t(start) + 8 > limit)
        return false;
    const uint32_t length = at32(b, start);
    const uint32_t count = at32(b, start + 4);
    // The test for 8 comes first, so the subtraction cannot wrap. A length of 48 leaves room for
    // at most 5 pairs.
    if (length < 8 || uint64_t(start) + length > limit || count > (length - 8) / 8)
        return false;
    const uint64_t table = 8 + uint64_t(count) * 8;
    std::vector<std::pair<uint32_t, uint32_t>> pairs; // offset, id
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t id = at32(b, start + 8 + size_t(i) * 8);
        const uint32_t offset = at32(b, start + 12 + size_t(i) * 8);
        // Offsets count from the section's start. With 2 pairs the table ends at 24, so an offset
        // of 20 would point into the table and is refused.
        if (offset < table || offset >= length)
            return false;
        pairs.emplace_back(offset, id);
    }
    // The sorted copy serves to find where values end; the pairs themselves keep the table's
    // order, in which the properties are stored.
    std::vector<std::pair<uint32_t, uint32_t>> sorted = pairs;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i].first == sorted[i - 1].first)
            return false;
    for (const auto& pair : pairs)
    {
        // The largest id as second part makes the search pass the pair itself and stop at the next
        // higher offset. In a section of 48 bytes with values at 24 and 32, the first takes 8
        // bytes and the last 16, up to the section's end.
        const auto next = std::upper_bound(sorted.begin(), sorted.end(), std::make_pair(pair.first, UINT32_MAX));
        const uint32_t end = next == sorted.end() ? length : next->first;
        section.properties.push_back(
            Property{pair.second, Bytes(b.begin() + start + pair.first, b.begin() + start + end)});
    }
    return true;
}

bool readSet(const Bytes& b, Bytes& header, std::vector<Section>& sections)
{
    const size_t size = b.size();
    if (size < kSetHeader + 4 || b[0] != 0xFE || b[1] != 0xFF)
        return false;
    const uint32_t count = at32(b, kSetHeader);
    if (count == 0 || count > 2 || kSetHeader + 4 + uint64_t(count) * kSetEntry > size)
        return false;
    std::vector<uint32_t> starts;
    for (uint32_t k = 0; k < count; ++k)
    {
        const uint32_t start = at32(b, kSetHeader + 4 + k * kSetEntry + 16);
        // No section may begin inside the entry table, which ends at 48 for one section and at 68
        // for two.
        if (start < kSetHeader + 4 + count * kSetEntry || start >= size)
            return false;
        starts.push_back(start);
    }
    // All starts are gathered before this loop because the entries need not be in the order of the
    // sections' places in the stream.
    for (uint32_t k = 0; k < count; ++k)
    {
        // A section ends where it says, before any section after it.
        uint64_t limit = size;
        for (uint32_t other : starts)
            if (other > starts[k])
                limit = std::min<uint64_t>(limit, other);
        Section section;
        std::memcpy(section.formatId, b.data() + kSetHeader + 4 + k * kSetEntry, 16);
        if (!readSection(b, starts[k], limit, section))
            return false;
        sections.push_back(section);
    }
    // Only the 24 bytes before the section count are kept; writeSet writes the count and the
    // entries anew.
    header.assign(b.begin(), b.begin() + kSetHeader);
    return true;
}

// Lays the sections out one after another with fresh lengths and offsets, so a value may have
// changed its size since it was read. Gaps between sections are not kept.
Bytes writeSet(const Bytes& header, const std::vector<Section>& sections)
{
    Bytes out(header);
    add32(out, uint32_t(sections.size()));
    std::vector<Bytes> bodies;
    for (const Section& section : sections)
    {
        Bytes body;
        // Holds the place of the section's length, which is known only when all values are in.
        add32(body, 0);
        add32(body, uint32_t(section.properties.size()));
        uint32_t offset = 8 + uint32_t(section.properties.size()) * 8;
        for (const Property& p : section.properties)
        {
            add32(body, p.id);
            add32(body, offset);
            // Must advance by the padded size, just as pad4 pads below: a value of 6 bytes moves
            // the next offset by 8.
            offset += uint32_t((p.value.size() + 3) / 4 * 4);
        }
        for (const Property& p : section.properties)
        {
            body.insert(body.end(), p.value.begin(), p.value.end());
            pad4(body);
        }
        CsLeWriteUnsignedLong(uint32_t(body.size()), body.data());
        bodies.push_back(body);
    }
    // The header and count take 28 bytes here, so with two sections the first starts at 28 + 2 *
    // 20 = 68.
    uint32_t at = uint32_t(out.size() + sections.size() * kSetEntry);
    for (size_t k = 0; k < sections.size(); ++k)
    {
        out.insert(out.end(), sections[k].formatId, sections[k].formatId + 16);
        add32(out, at);
        at += uint32_t(bodies[k].size());
    }
    for (const Bytes& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Returns the first match. The pointer goes into the section's vector and is no longer valid once
// a property is inserted or appended.
Property* find(Section& section, uint32_t id)
{
    for (Property& p : section.properties)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Falls back to 1252 when the property is absent, too short or of another type. The number follows
// the 4-byte type word, low byte first: B0 04 gives 1200.
uint32_t codePageOf(Section& section)
{
    const Property* p = find(section, kCodePage);
    if (!p || p->value.size() < 6 || (at32(p->value, 0) & 0xFFFF) != kI2)
        return 1252;
    return uint32_t(p->value[4]) | uint32_t(p->value[5]) << 8;
}

bool sameName(const Bytes& name)
{
    // The name's characters before its end, compared without case.
    const size_t n = std::strlen(kName);
    if (name.size() < n)
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const unsigned char c = name[i];
        // After the last character only a terminator will do, so _PID_HLINKS2 does not match,
        // while a name that ends right here without a terminator does. Bytes behind the terminator
        // are not looked at.
        if (i >= n)
            return c == 0;
        const unsigned char want = static_cast<unsigned char>(kName[i]);
        if (c != want && !(c >= 'a' && c <= 'z' && c - 32 == want))
            return false;
    }
    return true;
}

// The id the dictionary names "_PID_HLINKS" (0 for none) and where its
// entries end; false when it cannot be read.
bool readDictionary(const Bytes& d, uint32_t codePage, uint32_t& id, size_t& end)
{
    id = 0;
    if (d.size() < 4)
        return false;
    const uint32_t count = at32(d, 0);
    size_t at = 4;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (at + 8 > d.size())
            return false;
        const uint32_t entry = at32(d, at);
        const uint32_t length = at32(d, at + 4);
        // The length counts characters, which take two bytes each in the Unicode code page. The
        // 64-bit product keeps a huge length from wrapping past the check below.
        const uint64_t bytes = codePage == kUnicodeCodePage ? uint64_t(length) * 2 : length;
        if (at + 8 + bytes > d.size())
            return false;
        Bytes name;
        // A 16-bit unit with a high byte becomes 0xFF, which occurs nowhere in the name sought, so
        // cutting units to one byte cannot produce a false match.
        for (uint64_t k = 0; k < bytes; k += codePage == kUnicodeCodePage ? 2 : 1)
            name.push_back(codePage == kUnicodeCodePage && d[at + 8 + k + 1] ? 0xFF : d[at + 8 + k]);
        if (sameName(name) && !id)
            id = entry;
        at += 8 + size_t(bytes);
        // Only Unicode entries are padded to 4 bytes; those of other code pages follow each other
        // directly.
        if (codePage == kUnicodeCodePage)
            at = (at + 3) / 4 * 4;
    }
    // Where the next entry goes, as a reader looks for it (past padding a
    // value may lack at its end).
    end = at;
    return true;
}

void addName(Bytes& d, size_t end, uint32_t codePage, uint32_t id)
{
    // Cuts off padding behind the last entry, or adds what is missing, so that the new entry
    // starts exactly where readDictionary would look for it.
    d.resize(end, 0);
    CsLeWriteUnsignedLong(at32(d, 0) + 1, d.data());
    // The length includes the terminator: 12 characters, which make an entry of 20 bytes, or 32 in
    // the Unicode code page.
    const size_t n = std::strlen(kName) + 1;
    add32(d, id);
    add32(d, uint32_t(n));
    for (size_t i = 0; i < n; ++i)
    {
        d.push_back(i + 1 < n ? static_cast<unsigned char>(kName[i]) : 0);
        if (codePage == kUnicodeCodePage)
            d.push_back(0);
    }
    pad4(d);
}

void addI4(Bytes& b, int32_t v)
{
    add32(b, kI4);
    add32(b, static_cast<uint32_t>(v));
}

// The count includes the terminator. A string of 2 units gets count 3 and takes 8 + 6 bytes,
// padded to 16; an empty one takes 12.
void addString(Bytes& b, const CsString& s)
{
    add32(b, kLpwstr);
    add32(b, s.m_ulCount + 1);
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
    {
        b.push_back(static_cast<unsigned char>(s.m_pBuffer[i] & 0xFF));
        b.push_back(static_cast<unsigned char>(s.m_pBuffer[i] >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    pad4(b);
}

bool readI4(const Bytes& b, size_t& at, int32_t& v)
{
    if (at + 8 > b.size() || (at32(b, at) & 0xFFFF) != kI4)
        return false;
    v = static_cast<int32_t>(at32(b, at + 4));
    at += 8;
    return true;
}

bool readString(const Bytes& b, size_t& at, CsString& s)
{
    if (at + 8 > b.size() || (at32(b, at) & 0xFFFF) != kLpwstr)
        return false;
    const uint32_t count = at32(b, at + 4);
    if (uint64_t(at) + 8 + uint64_t(count) * 2 > b.size())
        return false;
    s = CsString();
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned short unit = static_cast<unsigned short>(b[at + 8 + i * 2] | b[at + 9 + i * 2] << 8);
        // Only a zero in the last place is the terminator and is dropped. A string without one
        // keeps all its units, and a count of 0 gives an empty string.
        if (unit == 0 && i + 1 == count)
            break;
        s.append(unit);
    }
    // May end up to 3 bytes past the blob when the last string lacks its padding; a further read
    // then fails its own size check.
    at = (at + 8 + size_t(count) * 2 + 3) / 4 * 4;
    return true;
}

// The entries of a list value (its type word first).
std::vector<OcSummaryHyperlink> entriesOf(const Bytes& value)
{
    std::vector<OcSummaryHyperlink> links;
    if (value.size() < 12 || (at32(value, 0) & 0xFFFF) != kBlob)
        return links;
    const uint32_t size = at32(value, 4);
    // The size covers the element count and the links. Bytes behind it, such as padding, are
    // allowed and ignored.
    if (size < 4 || uint64_t(size) + 8 > value.size())
        return links;
    const Bytes blob(value.begin() + 8, value.begin() + 8 + size);
    const uint32_t elements = at32(blob, 0);
    // Each link is 6 elements, four numbers and two strings, so 12 elements are 2 links and 13 are
    // refused.
    if (elements % 6 != 0 || elements > kMostEntries)
        return links;
    size_t at = 4;
    for (uint32_t i = 0; i < elements / 6; ++i)
    {
        OcSummaryHyperlink link;
        // One unreadable link drops the whole list, so callers never get part of one. They cannot
        // tell such a list from an empty one.
        if (!readI4(blob, at, link.hash) || !readI4(blob, at, link.app) || !readI4(blob, at, link.shape) ||
            !readI4(blob, at, link.info) || !readString(blob, at, link.target) || !readString(blob, at, link.location))
            return std::vector<OcSummaryHyperlink>();
        links.push_back(link);
    }
    return links;
}

bool sameText(const CsString& a, const CsString& b)
{
    return a.m_ulCount == b.m_ulCount &&
           (a.m_ulCount == 0 || std::memcmp(a.m_pBuffer, b.m_pBuffer, a.m_ulCount * sizeof(unsigned short)) == 0);
}

Bytes listValue(const std::vector<OcSummaryHyperlink>& links, const std::vector<OcSummaryHyperlink>& before)
{
    std::vector<bool> taken(before.size(), false);
    Bytes blob;
    add32(blob, uint32_t(links.size() * 6));
    // Taken as a copy, since the numbers of an earlier link may replace its own.
    for (OcSummaryHyperlink link : links)
    {
        // A link whose target and location match an earlier one exactly keeps that one's four
        // numbers. Each earlier link serves once, so two equal links take the numbers of the first
        // and the second match in turn.
        for (size_t k = 0; k < before.size(); ++k)
            if (!taken[k] && sameText(before[k].target, link.target) && sameText(before[k].location, link.location))
            {
                taken[k] = true;
                link.hash = before[k].hash;
                link.app = before[k].app;
                link.shape = before[k].shape;
                link.info = before[k].info;
                break;
            }
        addI4(blob, link.hash);
        addI4(blob, link.app);
        addI4(blob, link.shape);
        addI4(blob, link.info);
        addString(blob, link.target);
        addString(blob, link.location);
    }
    Bytes value;
    add32(value, kBlob);
    add32(value, uint32_t(blob.size()));
    value.insert(value.end(), blob.begin(), blob.end());
    return value;
}

Section* userSection(std::vector<Section>& sections)
{
    for (Section& s : sections)
        if (std::memcmp(s.formatId, kUserDefinedId, 16) == 0)
            return &s;
    return nullptr;
}

// True also when there was nothing to change; false means the set could not be read or extended.
// With add false a list already there is still replaced, but none is created.
bool setLinks(Bytes& stream, const std::vector<OcSummaryHyperlink>& links, bool add)
{
    Bytes header;
    std::vector<Section> sections;
    // An empty list is never created, though it can replace an existing one, which then has 0
    // elements.
    const bool adds = add && !links.empty();
    if (stream.empty())
    {
        if (!adds)
            return true;
        // Byte order, version 0, the system of a 32-bit Windows, no class.
        header.assign(kSetHeader, 0);
        header[0] = 0xFE;
        header[1] = 0xFF;
        CsLeWriteUnsignedLong(0x00020006, header.data() + 4);
        Section first;
        std::memcpy(first.formatId, kDocumentSummaryId, 16);
        Bytes codePage;
        add32(codePage, kI2);
        add32(codePage, 1252);
        first.properties.push_back(Property{kCodePage, codePage});
        sections.push_back(first);
    }
    else if (!readSet(stream, header, sections))
        return false;

    Section* user = userSection(sections);
    if (!user)
    {
        if (!adds)
            return true;
        // The user-defined section follows the document summary's.
        if (sections.size() != 1 || std::memcmp(sections[0].formatId, kDocumentSummaryId, 16) != 0)
            return false;
        Section made;
        std::memcpy(made.formatId, kUserDefinedId, 16);
        Bytes dictionary;
        add32(dictionary, 0);
        // The dictionary starts with a count of 0. It is read below like any other, giving id 0
        // and end 4, and the name is added then.
        made.properties.push_back(Property{kDictionary, dictionary});
        Bytes codePage;
        add32(codePage, kI2);
        add32(codePage, 1252);
        made.properties.push_back(Property{kCodePage, codePage});
        sections.push_back(made);
        // The pointer is taken after the append, which may move the sections.
        user = &sections.back();
    }

    const uint32_t codePage = codePageOf(*user);
    Property* dictionary = find(*user, kDictionary);
    uint32_t id = 0;
    size_t end = 0;
    if (dictionary && !readDictionary(dictionary->value, codePage, id, end))
        return false;
    // Id 0 means that the name was not found; it must not be looked up, as property 0 is the
    // dictionary itself.
    Property* list = id ? find(*user, id) : nullptr;
    if (!list && !adds)
        return true;
    const std::vector<OcSummaryHyperlink> before = list ? entriesOf(list->value) : std::vector<OcSummaryHyperlink>();
    const Bytes value = listValue(links, before);
    if (list)
        list->value = value;
    else
    {
        // A new id past every other one of the section, named in its
        // dictionary (made when it has none).
        // A name without its value takes the value under the id it names.
        if (!id)
        {
            // Ids 0 and 1 belong to the dictionary and the code page, so 2 is the lowest choice.
            // With ids 0, 1, 2 and 5 present the result is 6. Ids from 0x7FFFFFFF up are passed
            // over, so adding 1 cannot carry the new id beyond that value.
            id = 2;
            for (const Property& p : user->properties)
                if (p.id >= id && p.id < 0x7FFFFFFFu)
                    id = p.id + 1;
            if (!dictionary)
            {
                Bytes made;
                add32(made, 0);
                user->properties.insert(user->properties.begin(), Property{kDictionary, made});
                // Inserting moved the properties, so the pointer has to be taken again. The end of
                // 4 lies just behind the new dictionary's count.
                dictionary = &user->properties.front();
                end = 4;
            }
            addName(dictionary->value, end, codePage, id);
        }
        // Comes after addName, because appending may move the properties and leave the dictionary
        // pointer invalid.
        user->properties.push_back(Property{id, value});
    }
    stream = writeSet(header, sections);
    return true;
}

// Gives an empty result for a set that cannot be read as well as for one without a section, name
// or value for the list.
std::vector<OcSummaryHyperlink> linksOf(const Bytes& stream)
{
    Bytes header;
    std::vector<Section> sections;
    if (!readSet(stream, header, sections))
        return std::vector<OcSummaryHyperlink>();
    Section* user = userSection(sections);
    if (!user)
        return std::vector<OcSummaryHyperlink>();
    Property* dictionary = find(*user, kDictionary);
    uint32_t id = 0;
    size_t end = 0;
    if (!dictionary || !readDictionary(dictionary->value, codePageOf(*user), id, end) || !id)
        return std::vector<OcSummaryHyperlink>();
    const Property* list = find(*user, id);
    return list ? entriesOf(list->value) : std::vector<OcSummaryHyperlink>();
}

} // namespace oc_summary_hyperlinks

bool OcSetSummaryHyperlinks(std::vector<unsigned char>& stream, const std::vector<OcSummaryHyperlink>& links,
                            bool add)
{
    return oc_summary_hyperlinks::setLinks(stream, links, add);
}

std::vector<OcSummaryHyperlink> OcSummaryHyperlinksOf(const std::vector<unsigned char>& stream)
{
    return oc_summary_hyperlinks::linksOf(stream);
}
