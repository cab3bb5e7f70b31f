// The parser's readers of notes, annotations, form-field data blocks and the
// custom XML tables.
#include "formats/word/WrdParser.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstring>
#include <vector>

namespace {

const uint32_t kMostEntries = 0xFFFF;
// The pair of the extra annotation records, and the pairs of the XML tables.
const uint16_t kAtrdExtra = 112;
const uint16_t kXmlSchemas = 136;
const uint16_t kXmlDefinitions = 137;
const uint16_t kXmlStarts = 138;
const uint16_t kXmlEnds = 139;

void logError(const char* message)
{
    ChLog(message, ChLogAreaWord, ChLogLevelError);
}

// Little-endian reads over bytes held in memory; every read past the end
// throws 2001.
class ByteCursor
{
public:
    ByteCursor(const unsigned char* data, uint32_t size) : m_data(data), m_size(size), m_pos(0) {}

    uint32_t pos() const { return m_pos; }
    uint32_t left() const { return m_size - m_pos; }
    void need(uint64_t n) const { damagedUnless(n <= left()); }
    void skip(uint64_t n)
    {
        need(n);
        m_pos += static_cast<uint32_t>(n);
    }
    void moveTo(uint64_t at)
    {
        damagedUnless(at <= m_size);
        m_pos = static_cast<uint32_t>(at);
    }
    const unsigned char* here() const { return m_data + m_pos; }
    uint8_t u8()
    {
        need(1);
        return m_data[m_pos++];
    }
    uint16_t u16()
    {
        need(2);
        const uint16_t v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    uint32_t u32()
    {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    // n UTF-16 units into the string.
    void units(uint64_t n, CsString& out)
    {
        need(n * 2);
        out.setCount(0);
        out.reserve(static_cast<uint32_t>(n));
        for (uint64_t i = 0; i < n; ++i)
            out.append(u16());
    }
    // A 16-bit count and that many units.
    void counted(CsString& out) { units(u16(), out); }

private:
    const unsigned char* m_data;
    uint32_t m_size;
    uint32_t m_pos;
};

// Reads n bytes of a stream at its position.
std::vector<unsigned char> readBytes(SsrwOOStream* stream, uint32_t n)
{
    std::vector<unsigned char> bytes(n);
    if (n == 0)
        return bytes;
    uint32_t count = n;
    stream->read(bytes.data(), &count);
    damagedUnless(count == n);
    return bytes;
}

// A hyperlink string: a 32-bit count that includes the terminating null,
// then the units and the null; 0 stands for an empty string.
void hyperlinkString(ByteCursor& c, CsString& out, bool skipNull)
{
    const uint32_t n = c.u32();
    out.setCount(0);
    if (n == 0)
        return;
    c.need(uint64_t(n) * 2);
    c.units(n - 1u, out);
    if (skipNull)
        c.skip(2);
}

void copyText(OcText& text, const unsigned char* bytes, uint32_t size, uint32_t length)
{
    text.removeBuffer();
    text.m_length = 0;
    if (size == 0)
        return;
    text.copyBuffer(bytes, size);
    text.m_length = length;
}

void readMoniker(ByteCursor& c, WrdFormFieldBinaryData& d)
{
    c.need(16);
    const unsigned char* id = c.here();
    c.skip(16);
    if (std::memcmp(id, WrdFormFieldBinaryData::s_urlMonikerClassId, 16) == 0) {
        const uint32_t n = c.u32();
        c.need(n);
        const uint32_t end = c.pos() + n;
        // The URL ends at its null; what may follow it in the moniker (a
        // serialisation id and flags) is not part of the address.
        uint32_t count = 0;
        while (count < n / 2 && (c.here()[2 * count] | c.here()[2 * count + 1]) != 0)
            ++count;
        c.units(count, d.address);
        c.moveTo(end);
    } else if (std::memcmp(id, WrdFormFieldBinaryData::s_fileMonikerClassId, 16) == 0) {
        c.u16(); // parent references
        const uint32_t n = c.u32();
        c.need(n);
        copyText(d.filePath, c.here(), n ? n - 1u : 0u, n ? n - 1u : 0u);
        c.skip(n);
        c.skip(24);
        uint32_t total = c.u32();
        c.need(total);
        const uint32_t end = c.pos() + total;
        while (total != 0) {
            if (total < 6)
                break;
            const uint32_t size = c.u32();
            const uint16_t type = c.u16();
            // An item larger than what is left of the total ends the list.
            if (uint64_t(size) + 6 > total)
                break;
            c.need(size);
            if (type == 3)
                copyText(d.unicodePath, c.here(), size & ~1u, size / 2);
            else if (type == 4)
                copyText(d.ansiText, c.here(), size, size);
            else if (type == 1)
                d.extraData.copyBuffer(c.here(), size);
            c.skip(size);
            total -= size + 6;
        }
        c.moveTo(end);
    }
}

void readHyperlink(ByteCursor& c, WrdFormFieldBinaryData& d)
{
    c.u32(); // stream version
    const uint32_t flags = c.u32();
    d.absolute = (flags & 0x02) != 0;
    // 0x10 says a display name follows; 0x04 (the site gave it) never comes
    // without 0x10.
    if (flags & 0x10)
        hyperlinkString(c, d.displayName, true);
    if (flags & 0x80)
        hyperlinkString(c, d.frameName, true);
    if (flags & 0x100)
        hyperlinkString(c, d.address, true);
    else if (flags & 0x01)
        readMoniker(c, d);
    if (flags & 0x08)
        hyperlinkString(c, d.location, false);
}

void moveFields(WrdFormFieldBinaryData& to, WrdFormFieldBinaryData& from)
{
    to.isRaw = from.isRaw;
    to.rawData = from.rawData;
    to.absolute = from.absolute;
    to.leadByteIs8 = from.leadByteIs8;
    to.filePath = from.filePath;
    to.frameName = from.frameName;
    to.location = from.location;
    to.displayName = from.displayName;
    to.address = from.address;
    to.unicodePath = from.unicodePath;
    to.ansiText = from.ansiText;
    to.extraData = from.extraData;
}

} // namespace

void WrdParser::parse(WrdNoteReferencePositionTable& table, NoteTypeEnums type)
{
    const FCLCBIndexEnums entry =
        static_cast<FCLCBIndexEnums>(WrdFileInformationBlock::getNoteReferencePositionFCLCBIndex(type));
    uint32_t fc, lcb;
    if (!tableEntry(entry, fc, lcb)) {
        table.setNumberOfNoteReferences(0);
        return;
    }
    damagedUnless(lcb >= 4);
    const uint32_t n = (lcb - 4) / 6;
    damagedUnless(n <= kMostEntries);
    seekTo(m_pTable, fc);
    table.setNumberOfNoteReferences(n);
    for (uint32_t i = 0; i < n; ++i)
        table.setCP(i, m_pTable->readLElong());
    table.limitCP = m_pTable->readLElong();
    for (uint32_t i = 0; i < n; ++i)
        table.setAuto(static_cast<uint16_t>(i), m_pTable->readLEshort());
}

void WrdParser::parse(WrdAnnotationReferenceDescriptor& descriptor)
{
    const std::vector<unsigned char> bytes = readBytes(m_pTable, 30);
    ByteCursor c(bytes.data(), 30);
    uint16_t count = c.u16();
    // The field holds 9 characters; a larger count keeps those and the
    // record still takes its 30 bytes.
    if (count > WrdAnnotationReferenceDescriptor::s_unNumberOfCharactersForAuthor - 1)
        count = WrdAnnotationReferenceDescriptor::s_unNumberOfCharactersForAuthor - 1;
    c.units(count, descriptor.initials);
    c.moveTo(20);
    descriptor.authorIndex = static_cast<int16_t>(c.u16());
    c.skip(4);
    descriptor.bookmarkTag = static_cast<int32_t>(c.u32());
}

void WrdParser::parse(WrdAnnotationReferenceDescriptorTable& table)
{
    uint32_t fc, lcb;
    if (!tableEntry(ePlcfandRef, fc, lcb)) {
        table.setNumberOfAnnotationReferences(0);
        return;
    }
    damagedUnless(lcb >= 4);
    const uint32_t n = (lcb - 4) / 34;
    damagedUnless(n <= kMostEntries);
    table.setNumberOfAnnotationReferences(static_cast<uint16_t>(n));
    seekTo(m_pTable, fc + 4 * (n + 1));
    for (uint32_t i = 0; i < n; ++i)
        parse(table.getDescriptorReference(static_cast<uint16_t>(i)));
}

void WrdParser::parse(WrdAnnotationDateTimeTable& table)
{
    if (m_fib.getCountOfFCLCBs() <= 111)
        return;
    uint32_t fc, lcb;
    if (!tableEntry(static_cast<FCLCBIndexEnums>(kAtrdExtra), fc, lcb)) {
        table.clear();
        return;
    }
    const uint32_t n = lcb / 18;
    damagedUnless(n <= kMostEntries);
    seekTo(m_pTable, fc);
    for (uint32_t i = 0; i < n; ++i) {
        ChAutoPtr<WrdDateTime> dateTime(makeWrdObject<WrdDateTime>(m_pFactory, eWrdDateTime));
        parseStream(*dateTime.getValue(), *m_pTable);
        seekTo(m_pTable, m_pTable->getPos() + 14);
        table.append(dateTime.releaseValue());
    }
}

void WrdParser::parse(WrdFormFieldBinaryData& data, int32_t location)
{
    if (!m_pData)
        return;
    const uint32_t size = streamSize(m_pData);
    const uint32_t at = static_cast<uint32_t>(location);
    if (location < 0 || at >= size)
        return;
    damagedUnless(size - at >= 4);
    seekTo(m_pData, at);
    const uint32_t lcb = m_pData->readLEdword();
    damagedUnless(lcb >= 4 && lcb <= size - at);
    seekTo(m_pData, at);
    std::vector<unsigned char> block = readBytes(m_pData, lcb);
    ByteCursor c(block.data(), lcb);
    c.skip(4);

    WrdFormFieldBinaryData read;
    bool hyperlink = false;
    if (lcb >= 6) {
        const uint16_t header = c.u16();
        if (header >= 6 && uint64_t(header) + 1 <= lcb) {
            c.moveTo(header);
            const uint8_t lead = c.u8();
            if (lead == 8)
                hyperlink = c.left() >= 16;
            else if (lead == 0)
                hyperlink = c.left() >= 16 && std::memcmp(c.here(), WrdFormFieldBinaryData::s_hyperlinkClassId, 16) == 0;
            read.leadByteIs8 = lead == 8;
        }
    }
    if (hyperlink) {
        c.skip(16);
        readHyperlink(c, read);
        read.isRaw = false;
    } else {
        read.leadByteIs8 = false;
        read.isRaw = true;
        read.rawData.copyBuffer(block.data(), lcb);
    }
    moveFields(data, read);
}

void WrdParser::parse(WrdXmlSchemaTable& table)
{
    table.clear();
    if (m_fib.getCountOfFCLCBs() <= kXmlSchemas)
        return;
    uint32_t fc, lcb;
    if (!tableEntry(static_cast<FCLCBIndexEnums>(kXmlSchemas), fc, lcb))
        return;
    seekTo(m_pTable, fc);
    const std::vector<unsigned char> bytes = readBytes(m_pTable, lcb);
    ByteCursor c(bytes.data(), lcb);
    const uint32_t count = c.u32();
    // A schema takes at least 20 bytes.
    damagedUnless(count <= c.left() / 20);
    for (uint32_t i = 0; i < count; ++i) {
        ChAutoPtr<WrdXmlSchema> schema(makeWrdObject<WrdXmlSchema>(m_pFactory, eWrdXmlSchema));
        WrdXmlSchema& s = *schema.getValue();
        c.counted(s.name);
        c.skip(4);
        const uint32_t elements = c.u32();
        c.skip(2);
        damagedUnless(elements <= c.left() / 2);
        for (uint32_t e = 0; e < elements; ++e) {
            ChAutoPtr<CsString> name(new CsString());
            c.counted(*name.getValue());
            s.appendElement(name);
        }
        c.skip(2);
        const uint32_t attributes = c.u32();
        c.skip(2);
        damagedUnless(attributes <= c.left() / 2);
        for (uint32_t a = 0; a < attributes; ++a) {
            ChAutoPtr<CsString> name(new CsString());
            c.counted(*name.getValue());
            s.appendAttribute(name);
        }
        table.append(schema);
    }
}

void WrdParser::parse(WrdXmlElementTable& table)
{
    table.clear();
    if (m_fib.getCountOfFCLCBs() < 140)
        return;
    parseDefinitions(table);
    if (table.elements.m_count > 0) {
        parseStartPositions(table);
        parseEndPositions(table);
    }
}

void WrdParser::parseDefinitions(WrdXmlElementTable& table)
{
    uint32_t fc, lcb;
    if (!tableEntry(static_cast<FCLCBIndexEnums>(kXmlDefinitions), fc, lcb))
        return;
    seekTo(m_pTable, fc);
    const std::vector<unsigned char> bytes = readBytes(m_pTable, lcb);
    ByteCursor c(bytes.data(), lcb);
    c.skip(2);
    const uint32_t count = c.u32();
    c.skip(2);
    // A definition takes at least 26 bytes.
    damagedUnless(count <= c.left() / 26);
    for (uint32_t i = 0; i < count; ++i) {
        ChAutoPtr<WrdXmlElement> element(makeWrdObject<WrdXmlElement>(m_pFactory, eWrdXmlElement));
        WrdXmlElement& e = *element.getValue();
        c.skip(6);
        e.firstId = static_cast<int32_t>(c.u32());
        e.secondId = static_cast<int32_t>(c.u32());
        e.setDisplayType(static_cast<WrdXmlElement::DisplayType>(c.u32()));
        const uint32_t attributes = c.u32();
        c.skip(4);
        // An attribute takes at least 10 bytes.
        damagedUnless(attributes <= c.left() / 10);
        for (uint32_t a = 0; a < attributes; ++a) {
            ChAutoPtr<WrdXmlAttribute> attribute(makeWrdObject<WrdXmlAttribute>(m_pFactory, eWrdXmlAttribute));
            attribute.getValue()->firstId = static_cast<int32_t>(c.u32());
            attribute.getValue()->secondId = static_cast<int32_t>(c.u32());
            c.counted(attribute.getValue()->value);
            e.appendAttribute(attribute);
        }
        table.append(element);
    }
}

void WrdParser::parseStartPositions(WrdXmlElementTable& table)
{
    const uint32_t n = table.elements.m_count;
    uint32_t fc = 0, lcb = 0;
    tableEntry(static_cast<FCLCBIndexEnums>(kXmlStarts), fc, lcb);
    if (uint64_t(lcb) != uint64_t(n) * 14 + 4) {
        logError("Wrong number of XML element start positions");
        throw CsException(kDamaged);
    }
    seekTo(m_pTable, fc);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t cp = static_cast<uint32_t>(m_pTable->readLElong());
        TextTypeEnums story = eMainText;
        convertToRelativeCP(cp, story, true);
        table.elements[i]->textType = story;
        table.elements[i]->startCP = cp;
    }
}

void WrdParser::parseEndPositions(WrdXmlElementTable& table)
{
    const uint32_t n = table.elements.m_count;
    uint32_t fc = 0, lcb = 0;
    tableEntry(static_cast<FCLCBIndexEnums>(kXmlEnds), fc, lcb);
    if (uint64_t(lcb) != uint64_t(n) * 12 + 4) {
        logError("Wrong number of XML element end positions");
        throw CsException(kDamaged);
    }
    seekTo(m_pTable, fc);
    const std::vector<unsigned char> bytes = readBytes(m_pTable, lcb);
    ByteCursor c(bytes.data(), lcb);
    std::vector<uint32_t> cps(n);
    for (uint32_t j = 0; j < n; ++j)
        cps[j] = c.u32();
    c.skip(4);
    for (uint32_t j = 0; j < n; ++j) {
        const uint32_t k = c.u32();
        if (k >= n) {
            logError("Bad XML element index");
            throw CsException(kDamaged);
        }
        uint32_t cp = cps[j];
        TextTypeEnums story = eMainText;
        convertToRelativeCP(cp, story, false);
        WrdXmlElement& element = *table.elements[k];
        if (story != element.textType) {
            logError("Start CP and end CP of XML element are not in the same text type.");
            throw CsException(kDamaged);
        }
        element.endCP = cp;
        c.skip(4);
    }
}
