#include "formats/officeart/EshParserVisitor.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "formats/officeart/EshAlignRule.h"
#include "formats/officeart/EshArcRule.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshCalloutRule.h"
#include "formats/officeart/EshColorMRU.h"
#include "formats/officeart/EshConnectorRule.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDeletedPspl.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshPropValParserVisitor.h"
#include "formats/officeart/EshQuickTimeData.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRegroupItems.h"
#include "formats/officeart/EshSelection.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshSplitMenuColors.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/ChLog.h"

namespace {

// Any level without a label of its own is logged as a message.
const uint16_t kLevelMessage = 8;
// Seek offsets are signed 32-bit.
const uint64_t kMaxSeek = 0x7FFFFFFFu;

} // namespace

const char* const EshParserVisitor::s_lengthMessage = "Esher Record Length NOT as expected!\n";
const char* const EshParserVisitor::s_quickTimeMarkerMessage =
    "A new kind of unknown word has been found for a Quick Time data atom.";
const char* const EshParserVisitor::s_quickTimeLengthMessage = "Quick time data has invalid length.";
const char* const EshParserVisitor::s_embeddedBlipMessage =
    "Encountered blip embedded in property table (unimplemented)!\n";

EshParserVisitor::EshParserVisitor(SsrwOOStream* stream, const EshObjectFactory& factory)
    : m_stream(stream), m_factory(factory), m_end(0), m_mismatch(false)
{
}

EshParserVisitor::~EshParserVisitor() {}

void EshParserVisitor::takeClientVisitor(EshClientDataModelVisitor* client)
{
    m_client.setValue(client);
}

// ---------------------------------------------------------------------------
// Positions and bounded reads

uint64_t EshParserVisitor::streamEnd()
{
    return static_cast<uint64_t>(m_stream->getPos()) + m_stream->getBytesAvailableToRead();
}

void EshParserVisitor::seekTo(uint64_t pos)
{
    const uint64_t end = streamEnd();
    if (pos > end)
        pos = end;
    if (pos > kMaxSeek)
        pos = kMaxSeek;
    m_stream->seek(static_cast<int32_t>(pos), STG_START);
}

uint64_t EshParserVisitor::statedEnd(const EshRecord& record)
{
    const int32_t length = record.getDataLength();
    return static_cast<uint64_t>(record.getOffset()) + EshHeader::Size +
           (length > 0 ? static_cast<uint64_t>(length) : 0u);
}

uint32_t EshParserVisitor::bytesLeft()
{
    const uint64_t pos = m_stream->getPos();
    return m_end > pos ? static_cast<uint32_t>(m_end - pos) : 0u;
}

bool EshParserVisitor::readByte(uint8_t& out)
{
    if (bytesLeft() < 1)
    {
        m_mismatch = true;
        return false;
    }
    out = m_stream->readByte();
    return true;
}

bool EshParserVisitor::readWord(uint16_t& out)
{
    if (bytesLeft() < 2)
    {
        m_mismatch = true;
        return false;
    }
    out = m_stream->readLEword();
    return true;
}

bool EshParserVisitor::readDword(uint32_t& out)
{
    if (bytesLeft() < 4)
    {
        m_mismatch = true;
        return false;
    }
    out = m_stream->readLEdword();
    return true;
}

bool EshParserVisitor::readUid(EshBlip::UID& out)
{
    if (bytesLeft() < sizeof(out.m_bytes))
    {
        m_mismatch = true;
        return false;
    }
    parseBlipUid(out);
    return true;
}

uint32_t EshParserVisitor::fitCount(uint64_t count, uint32_t size)
{
    const uint32_t room = bytesLeft() / size;
    if (count <= room)
        return static_cast<uint32_t>(count);
    m_mismatch = true;
    return room;
}

void EshParserVisitor::parseBlipUid(EshBlip::UID& uid)
{
    uint32_t n = sizeof(uid.m_bytes);
    m_stream->read(uid.m_bytes, &n);
    if (n < sizeof(uid.m_bytes))
        std::memset(uid.m_bytes + n, 0, sizeof(uid.m_bytes) - n);
}

void EshParserVisitor::readData(OcBinaryData& data, uint32_t count)
{
    const uint32_t left = bytesLeft();
    if (count > left)
    {
        m_mismatch = true;
        count = left;
    }
    data.removeBuffer();
    if (count == 0)
        return;
    data.setMinimumCapacity(count);
    uint32_t n = count;
    m_stream->read(data.m_pBuffer, &n);
    data.m_length = n;
    if (n < count)
        m_mismatch = true;
}

// ---------------------------------------------------------------------------
// Headers and the record frame

bool EshParserVisitor::visit(EshHeader& header, int32_t pos)
{
    if (pos != -1)
        m_stream->seek(pos, STG_START);
    const uint32_t start = m_stream->getPos();
    unsigned char bytes[EshHeader::Size];
    uint32_t n = EshHeader::Size;
    m_stream->read(bytes, &n);
    if (n < EshHeader::Size)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    header.readBytes(bytes);
    header.m_offset = start;
    return true;
}

void EshParserVisitor::beginRead(EshRecord& record)
{
    // A negative length reads nothing and is reported.
    m_mismatch = record.getDataLength() < 0;
    seekTo(static_cast<uint64_t>(record.getOffset()) + EshHeader::Size);
    const uint64_t stated = statedEnd(record);
    const uint64_t end = streamEnd();
    m_end = stated < end ? stated : end;
    if (EshAtom* atom = dynamic_cast<EshAtom*>(&record))
        atom->m_rest.clear();
}

void EshParserVisitor::endRead(EshRecord& record)
{
    const uint64_t expected = statedEnd(record);
    const uint64_t pos = m_stream->getPos();
    // What an atom's fields leave of its body is kept to be written back
    // after them; a body too short for its fields keeps nothing, and a
    // property table keeps its whole body as read.
    EshAtom* atom = dynamic_cast<EshAtom*>(&record);
    if (atom && !m_mismatch && pos < m_end && !dynamic_cast<EshOpt*>(atom))
    {
        // m_end never lies past the stream's end, so the buffer is no larger
        // than what is there.
        atom->m_rest.resize(static_cast<size_t>(m_end - pos));
        uint32_t n = static_cast<uint32_t>(atom->m_rest.size());
        m_stream->read(atom->m_rest.data(), &n);
        atom->m_rest.resize(n);
    }
    if (pos != expected || m_mismatch)
    {
        ChLog(s_lengthMessage, ChLogAreaDrawing, ChLogLevelError);
        seekTo(expected);
    }
    m_mismatch = false;
}

bool EshParserVisitor::accept(EshVisitorVisitor& visitorVisitor)
{
    if (m_client.getValue())
    {
        const uint32_t before = m_stream->getPos();
        if (!visitorVisitor.visit(*m_client.getValue()))
            return false;
        if (m_stream->getPos() != before)
            return true;
    }
    return EshDataModelVisitor::accept(visitorVisitor);
}

const EshColor& EshParserVisitor::decodeColor(uint32_t value)
{
    m_color = EshColor::decodeColor(value);
    return m_color;
}

// ---------------------------------------------------------------------------
// Generic records

bool EshParserVisitor::visit(EshAtom& atom)
{
    beginRead(atom);
    seekTo(statedEnd(atom));
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshContainer& container)
{
    beginRead(container);
    container.removeChildren();
    uint64_t p = m_stream->getPos();
    while (p < m_end)
    {
        if (m_end - p < EshHeader::Size)
        {
            m_mismatch = true;
            break;
        }
        if (p > kMaxSeek)
            break;
        EshHeader child;
        visit(child, static_cast<int32_t>(p));
        // A negative length would move backwards: the scan ends there.
        if (child.m_dataLength < 0)
        {
            m_mismatch = true;
            break;
        }
        container.addChild(child);
        p += EshHeader::Size + static_cast<uint64_t>(child.m_dataLength);
    }
    seekTo(statedEnd(container));
    endRead(container);
    return true;
}

// ---------------------------------------------------------------------------
// Drawing group and drawing atoms

bool EshParserVisitor::visit(EshSp& atom)
{
    beginRead(atom);
    uint32_t v = 0;
    if (readDword(v))
    {
        atom.setShapeId(v);
        if (readDword(v))
            atom.setFlagWord(v);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshDg& atom)
{
    beginRead(atom);
    uint32_t v = 0;
    if (readDword(v))
    {
        atom.setShapeCount(v);
        if (readDword(v))
            atom.setLastShapeId(v);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshDgg& atom)
{
    beginRead(atom);
    uint32_t v[4];
    bool ok = true;
    for (uint32_t i = 0; i < 4 && ok; ++i)
        ok = readDword(v[i]);
    if (ok)
    {
        atom.setMaxShapeId(v[0]);
        atom.setClusterCount(v[1]);
        atom.setSavedShapeCount(v[2]);
        atom.setSavedDrawingCount(v[3]);
        const int32_t length = atom.getDataLength();
        const uint32_t clusters = fitCount(length >= 16 ? static_cast<uint32_t>(length - 16) / 8u : 0u, 8);
        atom.getClusters().reserve(clusters);
        for (uint32_t i = 0; i < clusters; ++i)
        {
            const uint32_t drawing = m_stream->readLEdword();
            const uint32_t current = m_stream->readLEdword();
            atom.addCluster(drawing, current);
        }
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshRectAtom& atom)
{
    beginRead(atom);
    // A body of another length than the two forms still holds the longest
    // form it reaches (12 bytes the short, 20 the long); what follows it is
    // kept after it. One shorter than the short form holds no rectangle and
    // is kept whole.
    const int32_t length = atom.getDataLength();
    atom.setReadForm(EshRectForm::Unread);
    if (length >= 0 && length < 8)
    {
        atom.setBounds(0, 0, 0, 0);
        atom.setReadForm(EshRectForm::None);
    }
    else if (length >= 8 && length < 16 && bytesLeft() >= 8)
    {
        const int16_t top = m_stream->readLEshort();
        const int16_t left = m_stream->readLEshort();
        const int16_t right = m_stream->readLEshort();
        const int16_t bottom = m_stream->readLEshort();
        atom.setBounds(left, top, right, bottom);
        atom.setReadForm(EshRectForm::Short);
    }
    else if (length >= 16 && bytesLeft() >= 16)
    {
        const int32_t left = m_stream->readLElong();
        const int32_t top = m_stream->readLElong();
        const int32_t right = m_stream->readLElong();
        const int32_t bottom = m_stream->readLElong();
        atom.setBounds(left, top, right, bottom);
        atom.setReadForm(EshRectForm::Long);
    }
    else
    {
        // A body the stream cuts short of its form holds no rectangle.
        atom.setBounds(0, 0, 0, 0);
        m_mismatch = true;
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshDeletedPspl& atom)
{
    beginRead(atom);
    uint32_t v = 0;
    if (readDword(v))
        atom.setWord(v);
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshRegroupItems& atom)
{
    beginRead(atom);
    const uint32_t count = fitCount(static_cast<uint16_t>(atom.getInstance()) & 0xFFFu, 4);
    atom.getItems().m_count = 0;
    atom.getItems().reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t newId = m_stream->readLEword();
        const uint16_t oldId = m_stream->readLEword();
        atom.addItem(newId, oldId);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshSelection& atom)
{
    beginRead(atom);
    uint32_t count = 0, kind = 0, focus = 0;
    if (readDword(count) && readDword(kind) && readDword(focus))
    {
        atom.setSelectionKind(kind);
        atom.setFocusShapeId(focus);
        readDwordList(atom.getShapeIds(), count);
    }
    endRead(atom);
    return true;
}

void EshParserVisitor::readDwordList(ChVector<uint32_t>& list, uint32_t count)
{
    count = fitCount(count, 4);
    list.m_count = 0;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        list.push_back(m_stream->readLEdword());
}

void EshParserVisitor::readColorList(EshColorListAtom& atom)
{
    beginRead(atom);
    const uint32_t count = fitCount(static_cast<uint16_t>(atom.getInstance()) & 0xFFFu, 4);
    atom.getColors().m_count = 0;
    atom.getColors().reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        atom.getColors().push_back(decodeColor(m_stream->readLEdword()));
    endRead(atom);
}

bool EshParserVisitor::visit(EshColorMRU& atom)
{
    readColorList(atom);
    return true;
}

bool EshParserVisitor::visit(EshSplitMenuColors& atom)
{
    readColorList(atom);
    return true;
}

// ---------------------------------------------------------------------------
// Rule atoms, QuickTime data and raw atoms

bool EshParserVisitor::visit(EshConnectorRule& atom)
{
    beginRead(atom);
    uint32_t v[6];
    bool ok = true;
    for (uint32_t i = 0; i < 6 && ok; ++i)
        ok = readDword(v[i]);
    if (ok)
    {
        atom.setRuleId(v[0]);
        atom.setShapeA(v[1]);
        atom.setShapeB(v[2]);
        atom.setConnector(v[3]);
        atom.setSiteA(v[4]);
        atom.setSiteB(v[5]);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshAlignRule& atom)
{
    beginRead(atom);
    uint32_t rule = 0, flags = 0, count = 0;
    if (readDword(rule) && readDword(flags) && readDword(count))
    {
        atom.setRuleId(rule);
        atom.setFlagWord(flags);
        readDwordList(atom.getProxies(), count);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshArcRule& atom)
{
    beginRead(atom);
    uint32_t rule = 0, shape = 0;
    if (readDword(rule) && readDword(shape))
    {
        atom.setRuleId(rule);
        atom.setShapeId(shape);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshCalloutRule& atom)
{
    beginRead(atom);
    uint32_t rule = 0, shape = 0;
    if (readDword(rule) && readDword(shape))
    {
        atom.setRuleId(rule);
        atom.setShapeId(shape);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshQuickTimeData& atom)
{
    beginRead(atom);
    uint16_t marker = 0;
    uint32_t size = 0;
    if (readWord(marker) && readDword(size))
    {
        if (marker != EshQuickTimeData::Marker)
            ChLog(s_quickTimeMarkerMessage, ChLogAreaDrawing, kLevelMessage);
        if (static_cast<uint64_t>(static_cast<int64_t>(atom.getDataLength())) != static_cast<uint64_t>(size) + 6u)
            ChLog(s_quickTimeLengthMessage, ChLogAreaDrawing, ChLogLevelWarning);
        // At most what the record holds; readData marks a longer size.
        readData(atom.getData(), size);
    }
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshRawAtom& atom)
{
    beginRead(atom);
    const int32_t length = atom.getDataLength();
    readData(atom.getData(), length > 0 ? static_cast<uint32_t>(length) : 0u);
    endRead(atom);
    return true;
}

// ---------------------------------------------------------------------------
// Blip store entries and pictures

bool EshParserVisitor::blipStartsAt(uint64_t pos, uint64_t entryEnd)
{
    if (pos > entryEnd || entryEnd - pos < EshHeader::Size || pos > kMaxSeek)
        return false;
    const uint32_t back = m_stream->getPos();
    EshHeader header;
    visit(header, static_cast<int32_t>(pos));
    m_stream->seek(static_cast<int32_t>(back), STG_START);
    return EshBlip::isPictureRecordType(header.m_recordType) &&
           header.m_version != EshHeader::ContainerVersion && header.m_dataLength >= 0 &&
           pos + EshHeader::Size + static_cast<uint64_t>(header.m_dataLength) <= entryEnd;
}

void EshParserVisitor::readEmbeddedBlip(EshBSE& entry)
{
    const uint64_t entryEnd = m_end;
    const uint64_t pos = m_stream->getPos();
    if (!blipStartsAt(pos, entryEnd))
    {
        // A container, an unknown type or a record longer than the entry:
        // nothing is read; endRead logs and keeps the bytes after the fields.
        return;
    }
    EshHeader header;
    visit(header, -1);
    ChAutoPtr<EshRecord> record(m_factory.createRecord(header.m_recordType, header.m_version));
    EshBlip* blip = dynamic_cast<EshBlip*>(record.getValue());
    if (!blip || !(dynamic_cast<EshBitmapBlip*>(blip) || dynamic_cast<EshDibBlip*>(blip) ||
                   dynamic_cast<EshMetafileBlip*>(blip)))
    {
        m_mismatch = true;
        return;
    }
    blip->setHeader(header);
    blip->accept(*this);
    record.releaseValue();
    entry.takeBlip(blip);
    // The picture's own frame is done; go on with the entry's.
    m_end = entryEnd;
    m_mismatch = false;
}

bool EshParserVisitor::visit(EshBSE& atom)
{
    beginRead(atom);
    uint8_t win32 = 0, mac = 0, usage = 0, nameBytes = 0, unused2 = 0, unused3 = 0;
    uint16_t tag = 0;
    uint32_t size = 0, ref = 0, delay = 0;
    EshBlip::UID uid;
    if (readByte(win32) && readByte(mac) && readUid(uid) && readWord(tag) && readDword(size) && readDword(ref) &&
        readDword(delay) && readByte(usage) && readByte(nameBytes) && readByte(unused2) && readByte(unused3))
    {
        atom.setWin32Type(static_cast<EshBlipTypeEnums>(win32));
        atom.setMacOSType(static_cast<EshBlipTypeEnums>(mac));
        atom.getUid() = uid;
        atom.setTag(tag);
        atom.setSize(size);
        atom.setCRef(ref);
        atom.setFoDelay(delay);
        atom.setUsage(static_cast<EshBlipUsageEnums>(usage));
        atom.setUnused2(unused2);
        atom.setUnused3(unused3);
        atom.takeBlipName(nullptr);
        atom.setNameLen(0);

        // The stored name length counts bytes. Files that counted 16-bit
        // units instead are recognised by where the picture record starts.
        const uint64_t nameStart = m_stream->getPos();
        uint32_t units = nameBytes / 2u;
        uint32_t skip = nameBytes;
        if (nameBytes != 0 && !blipStartsAt(nameStart + nameBytes, m_end) &&
            blipStartsAt(nameStart + 2u * nameBytes, m_end))
        {
            units = nameBytes;
            skip = 2u * nameBytes;
        }
        if (skip > bytesLeft())
        {
            m_mismatch = true;
            units = bytesLeft() / 2u;
            skip = units * 2u;
        }
        if (units != 0)
        {
            uint16_t* name = new uint16_t[units + 1];
            unsigned char raw[2];
            for (uint32_t i = 0; i < units; ++i)
            {
                uint32_t n = 2;
                m_stream->read(raw, &n);
                name[i] = CsLeReadUnsignedShort(raw);
            }
            name[units] = 0;
            atom.takeBlipName(name);
            atom.setNameLen(static_cast<uint8_t>(units));
        }
        seekTo(nameStart + skip);

        if (bytesLeft() != 0)
            readEmbeddedBlip(atom);
    }
    endRead(atom);
    return true;
}

void EshParserVisitor::readBitmapBody(EshBlip& blip, EshBlip::Info& info, uint8_t& tag)
{
    if (!readUid(blip.getUid()))
        return;
    if (info.hasSecondUid() && !readUid(info.getUid2()))
        return;
    if (!readByte(tag))
        return;
    readData(info.getData(), bytesLeft());
}

bool EshParserVisitor::visit(EshBitmapBlip& atom)
{
    beginRead(atom);
    readBitmapBody(atom, atom.getPrimary(), atom.getPrimary().m_tag);
    endRead(atom);
    return true;
}

bool EshParserVisitor::visit(EshDibBlip& atom)
{
    beginRead(atom);
    readBitmapBody(atom, atom.getPrimary(), atom.getPrimary().m_tag);
    parseDibHeader(atom.getPrimary());
    endRead(atom);
    return true;
}

namespace {

// Bounded little-endian reads over a byte block.
class ByteCursor
{
public:
    ByteCursor(const unsigned char* p, uint32_t n) : m_p(p), m_n(n), m_pos(0) {}
    bool has(uint32_t n) const { return m_n - m_pos >= n; }
    uint32_t left() const { return m_n - m_pos; }
    uint32_t pos() const { return m_pos; }
    void moveTo(uint32_t pos) { m_pos = pos < m_n ? pos : m_n; }
    uint8_t byte() { return m_p[m_pos++]; }
    uint16_t word()
    {
        const uint16_t v = CsLeReadUnsignedShort(m_p + m_pos);
        m_pos += 2;
        return v;
    }
    uint32_t dword()
    {
        const uint32_t v = CsLeReadUnsignedLong(m_p + m_pos);
        m_pos += 4;
        return v;
    }

private:
    const unsigned char* m_p;
    uint32_t m_n;
    uint32_t m_pos;
};

} // namespace

// Decodes the bitmap header and the palette at the start of the data; the
// data itself is kept whole. Only the bytes that are there are decoded.
void EshParserVisitor::parseDibHeader(EshDibBlipInfo& info)
{
    const OcBinaryData& data = info.getData();
    ByteCursor c(data.m_pBuffer, data.m_pBuffer ? data.m_length : 0u);
    info.setPaletteEntryCount(0);
    if (!c.has(4))
        return;
    const uint32_t s = c.dword();
    info.m_headerSize = s;
    if (s == 12)
    {
        if (!c.has(8))
            return;
        info.m_width = c.word();
        info.m_height = c.word();
        info.m_planes = c.word();
        info.m_bitCount = c.word();
    }
    else
    {
        if (!c.has(12))
            return;
        info.m_width = static_cast<int32_t>(c.dword());
        info.m_height = static_cast<int32_t>(c.dword());
        info.m_planes = c.word();
        info.m_bitCount = c.word();
        if (s > 39)
        {
            if (!c.has(24))
                return;
            info.m_compression = c.dword();
            info.m_imageSize = c.dword();
            info.m_xPelsPerMeter = static_cast<int32_t>(c.dword());
            info.m_yPelsPerMeter = static_cast<int32_t>(c.dword());
            info.m_colorsUsed = c.dword();
            info.m_colorsImportant = c.dword();
        }
        if (s > 107)
        {
            if (!c.has(68))
                return;
            info.m_redMask = c.dword();
            info.m_greenMask = c.dword();
            info.m_blueMask = c.dword();
            info.m_alphaMask = c.dword();
            info.m_colorSpaceType = c.dword();
            for (uint32_t& e : info.m_endpoints)
                e = c.dword();
            info.m_gammaRed = c.dword();
            info.m_gammaGreen = c.dword();
            info.m_gammaBlue = c.dword();
        }
        if (s > 123)
        {
            if (!c.has(16))
                return;
            info.m_intent = c.dword();
            info.m_profileData = c.dword();
            info.m_profileSize = c.dword();
            info.m_reserved = c.dword();
        }
    }
    const int16_t used = static_cast<int16_t>(info.m_colorsUsed);
    if (info.m_bitCount < 1 || info.m_bitCount > 8 || used <= 0)
        return;
    // The palette follows the header, whose size the header states.
    if (s > c.pos())
        c.moveTo(s);
    const uint32_t entrySize = s == 12 ? 3u : 4u;
    uint32_t count = static_cast<uint32_t>(used);
    if (count > c.left() / entrySize)
        count = c.left() / entrySize;
    info.setPaletteEntryCount(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t blue = c.byte();
        const uint8_t green = c.byte();
        const uint8_t red = c.byte();
        const uint8_t reserved = entrySize == 4 ? c.byte() : 0;
        info.addPaletteEntry(red, green, blue, reserved);
    }
}

bool EshParserVisitor::readMetafileBlock(EshMetafileBlipInfo& info)
{
    if (bytesLeft() < 34)
    {
        m_mismatch = true;
        return false;
    }
    info.m_uncompressedSize = m_stream->readLEdword();
    const int32_t left = m_stream->readLElong();
    const int32_t top = m_stream->readLElong();
    const int32_t right = m_stream->readLElong();
    const int32_t bottom = m_stream->readLElong();
    info.setBounds(left, top, right, bottom);
    const int32_t width = m_stream->readLElong();
    const int32_t height = m_stream->readLElong();
    info.setSize(width, height);
    info.m_savedSize = m_stream->readLEdword();
    info.m_compression = m_stream->readByte();
    info.m_filter = m_stream->readByte();
    readData(info.getData(), info.m_savedSize);
    return true;
}

bool EshParserVisitor::visit(EshMetafileBlip& atom)
{
    beginRead(atom);
    atom.setSecondarySignatureWord(0xFFE);
    if (readUid(atom.getUid()) && (!atom.getPrimary().hasSecondUid() || readUid(atom.getPrimary().getUid2())) &&
        readMetafileBlock(atom.getPrimary()) && bytesLeft() != 0)
    {
        // Bytes after the picture too few for a second one are kept as they
        // are, not taken for a second picture's start.
        const uint64_t secondary = m_stream->getPos();
        uint16_t signature = 0;
        bool whole = false;
        if (readWord(signature))
        {
            atom.setSecondarySignatureWord(signature);
            whole = (!atom.getSecondary().hasSecondUid() || readUid(atom.getSecondary().getUid2())) &&
                    readMetafileBlock(atom.getSecondary());
        }
        if (!whole)
        {
            atom.setSecondarySignatureWord(0xFFE);
            m_mismatch = false;
            seekTo(secondary);
        }
    }
    endRead(atom);
    return true;
}

// ---------------------------------------------------------------------------
// Property tables

const EshBlipFlags& EshParserVisitor::decodeBlipFlags(uint32_t value)
{
    m_blipFlags = EshBlipFlags::decode(value);
    return m_blipFlags;
}

const EshFillMethod& EshParserVisitor::decodeFillMethod(uint32_t value)
{
    m_fillMethod = EshFillMethod::decode(value);
    return m_fillMethod;
}

const EshTableProperties& EshParserVisitor::decodeTableProperties(uint32_t value)
{
    m_tableProperties = EshTableProperties::decode(value);
    return m_tableProperties;
}

uint64_t EshParserVisitor::readComplexProperty(EshOpt& opt, uint32_t id, bool blipId, uint64_t start,
                                               uint32_t length, EshPropValParserVisitor& values)
{
    const uint64_t next = start + length;
    if (start > m_end || length > m_end - start)
    {
        // The value's bytes are not in the record: nothing is stored, and
        // the complex data after it cannot be placed either.
        m_mismatch = true;
        return next;
    }
    seekTo(start);
    switch (EshOpt::getPropertyType(id))
    {
    case EshOpt::Complex:
    {
        if (length == 0)
        {
            opt.takeComplexProperty(id, nullptr);
            return next;
        }
        ChAutoPtr<EshPropVal> value(EshPropValFactory::createPropVal(static_cast<uint16_t>(id)));
        values.setRemainingLength(length);
        values.setSpareLength(static_cast<uint32_t>(std::min<uint64_t>(m_end - next, 6)));
        value.getValue()->accept(&values);
        opt.takeComplexProperty(id, value.releaseValue());
        // The value's own format tells where it ends.
        return m_stream->getPos();
    }
    case EshOpt::String:
    {
        // length / 2 units, the last one being the terminator; a single byte
        // gives an empty string.
        ChAutoPtr<CsString> text(new CsString());
        const uint32_t units = length / 2u;
        if (units > 1)
        {
            text.getValue()->setCount(units - 1);
            for (uint32_t i = 0; i + 1 < units; ++i)
                text.getValue()->m_pBuffer[i] = m_stream->readLEword();
        }
        opt.takeStringProperty(id, text.releaseValue());
        return next;
    }
    case EshOpt::Blip:
        if (length == 0)
            opt.setBlipProperty(id, 0);
        else
            ChLog(s_embeddedBlipMessage, ChLogAreaDrawing, ChLogLevelError);
        return next;
    case EshOpt::Generic:
    {
        ChAutoPtr<EshOpt::GenericValue> generic(new EshOpt::GenericValue(blipId, true, 0));
        if (length != 0)
        {
            unsigned char* bytes = new unsigned char[length];
            uint32_t n = length;
            m_stream->read(bytes, &n);
            generic.getValue()->m_data.init(n, bytes);
            delete[] bytes;
        }
        opt.takeGenericProperty(id, generic.releaseValue());
        return next;
    }
    default:
        // A typed simple property flagged complex: its bytes are skipped.
        return next;
    }
}

bool EshParserVisitor::visit(EshOpt& atom)
{
    beginRead(atom);
    const uint32_t entrySize = atom.getVersion() <= 2 ? 8u : 6u;
    const int32_t length = atom.getDataLength();
    const uint32_t fits = length > 0 ? static_cast<uint32_t>(length) / entrySize : 0u;
    const int16_t instance = atom.getInstance();
    uint32_t count = instance >= 0 && static_cast<uint32_t>(instance) < fits ? static_cast<uint32_t>(instance) : fits;
    count = fitCount(count, entrySize);

    const uint64_t table = m_stream->getPos();
    uint64_t complex = table + static_cast<uint64_t>(entrySize) * count;
    EshPropValParserVisitor values(m_stream);
    for (uint32_t i = 0; i < count; ++i)
    {
        seekTo(table + static_cast<uint64_t>(entrySize) * i);
        const uint16_t op = m_stream->readLEword();
        if (entrySize == 8)
            m_stream->readLEword();
        const uint32_t value = m_stream->readLEdword();
        const uint32_t id = op & 0x3FFFu;
        const bool blipId = (op & 0x4000u) != 0;
        const bool isComplex = (op & 0x8000u) != 0;

        if ((id & 0x3Fu) == 0x3Fu)
        {
            // A flags entry: bit j is property id - j when its use bit 16 + j is set.
            for (uint32_t j = 0; j < 16; ++j)
                if (value & (1u << (16 + j)))
                    atom.setBoolProperty(id - j, ((value >> j) & 1u) != 0);
            continue;
        }
        if (isComplex)
        {
            complex = readComplexProperty(atom, id, blipId, complex, value, values);
            continue;
        }
        switch (EshOpt::getPropertyType(id))
        {
        case EshOpt::Generic:
            atom.takeGenericProperty(id, new EshOpt::GenericValue(blipId, false, value));
            break;
        case EshOpt::Long:
            atom.setLongProperty(id, static_cast<int32_t>(value));
            break;
        case EshOpt::FixedPoint:
            atom.setFixedPointProperty(id, static_cast<int32_t>(value));
            break;
        case EshOpt::Color:
            atom.setColorProperty(id, decodeColor(value));
            break;
        case EshOpt::BlipFlags:
            atom.setBlipFlagsProperty(id, decodeBlipFlags(value));
            break;
        case EshOpt::FillMethod:
            atom.setFillMethodProperty(id, decodeFillMethod(value));
            break;
        case EshOpt::TableProperties:
            atom.setTablePropertiesProperty(id, decodeTableProperties(value));
            break;
        case EshOpt::Blip:
            atom.setBlipProperty(id, value);
            break;
        default:
            // Boolean, string and complex types carry no simple value.
            break;
        }
    }
    if (!m_mismatch && entrySize == 6 && instance >= 0 && static_cast<uint32_t>(instance) == count)
        keepAsRead(atom);
    seekTo(statedEnd(atom));
    endRead(atom);
    return true;
}

void EshParserVisitor::keepAsRead(EshOpt& atom)
{
    // Only a body that lies wholly in the stream is kept.
    const uint64_t start = static_cast<uint64_t>(atom.getOffset()) + EshHeader::Size;
    if (statedEnd(atom) != m_end)
        return;
    std::shared_ptr<EshOpt::AsRead> asRead = std::make_shared<EshOpt::AsRead>();
    const uint32_t length = static_cast<uint32_t>(m_end - start);
    if (length != 0)
    {
        seekTo(start);
        asRead->body.resize(length);
        uint32_t n = length;
        m_stream->read(asRead->body.data(), &n);
        if (n != length)
            return;
    }
    try
    {
        asRead->encoding = EshRecordWriterVisitor::encodeOpt(atom);
    }
    catch (const CsException&)
    {
        return; // written from its entries, as any table not kept
    }
    asRead->instance = atom.getInstance();
    atom.keepAsRead(std::move(asRead));
}
