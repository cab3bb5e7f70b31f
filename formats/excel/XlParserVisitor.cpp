/*
 * Steps through the records of a workbook stream and fills record objects from their bodies.
 * getHeader notes where the record starts and where the next one begins; beginRead then notes the
 * body's start and marks the range to decipher, and endRead uses these positions to leave the
 * record. The positions are shared state, so a header has to be read or taken before a record is
 * visited. Parts nested in a record, such as a cell reference, are read in place without that
 * bracket. Malformed lengths and short reads end in a CsException.
 */
#include "formats/excel/XlParserVisitor.h"

#include "formats/excel/XlBof.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlStreamIo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using namespace XlRecordType;

} // namespace

// Decides for beginRead whether the body gets an empty deciphering range. FILEPASS has to be
// readable as it stands because it holds what deciphering is set up from.
bool XlParserVisitor::keptInClear(int16_t type)
{
    switch (static_cast<uint16_t>(type))
    {
    case 0x0009:
    case 0x0209:
    case 0x0409:
    case 0x0809: // BOF
    case 0x002F: // FILEPASS
    case 0x00E1: // INTERFACEHDR
    case 0x0138: // RRDHEAD
    case 0x0194: // USREXCL
    case 0x0195: // FILELOCK
    case 0x0196: // RRDINFO
        return true;
    default:
        return false;
    }
}

namespace {

} // namespace

// The positions start at -1, meaning no record yet; seekNextRecord does nothing while m_nextPos is
// negative.
XlParserVisitor::XlParserVisitor(SsrwOOStream* stream)
    : m_stream(stream), m_skipGeneric(true), m_bodyStart(-1), m_headerPos(-1), m_nextPos(-1), m_dataOffset(4),
      m_insideFrt(false), m_currentType(0), m_physicalType(0), m_physicalLength(0), m_startObject{0, 0}
{
}

XlParserVisitor::~XlParserVisitor() {}

// The record positions are not reset and still describe the old stream, so read a header from the
// new one before seeking by them.
SsrwOOStream* XlParserVisitor::setStream(SsrwOOStream* stream)
{
    SsrwOOStream* old = m_stream;
    m_stream = stream;
    return old;
}

void XlParserVisitor::getHeader(XlHeader& header, unsigned char version)
{
    SsrwOOStream& s = *m_stream;
    m_headerPos = static_cast<long>(s.getPos());
    m_dataOffset = 4;
    m_insideFrt = false;
    const uint32_t available = s.getBytesAvailableToRead();
    if (available == 0)
    {
        // At the end the next position equals the current one, so a later seekNextRecord stays
        // put.
        m_nextPos = m_headerPos;
        m_physicalType = 0;
        m_physicalLength = 0;
        m_currentType = 0;
        header.type = 0;
        header.length = 0;
        return;
    }
    if (available < 4)
        throw CsException(3002);
    // The type is the low half and the length the high half: bytes 09 08 10 00 give type 0x0809
    // and length 16.
    const uint32_t typeAndLength = s.readLEdword();
    const int16_t type = static_cast<int16_t>(typeAndLength & 0xFFFF);
    const uint32_t length = typeAndLength >> 16;
    m_physicalType = type;
    m_physicalLength = length;
    m_nextPos = m_headerPos + 4 + static_cast<long>(length);
    // The caller sees length 0, yet m_nextPos and m_physicalLength keep the length that was
    // stored. This test comes before the length check, so trailing zero bytes do not throw.
    if (type == 0)
    {
        m_currentType = 0;
        header.type = 0;
        header.length = 0;
        return;
    }
    // The count was taken before the header was read, hence the 4 subtracted; it is at least 4
    // here, so the unsigned difference cannot wrap.
    if (available - 4 < length)
        throw CsException(3002);
    int16_t presentedType = type;
    uint32_t presentedLength = length;
    if (type == kStartObject)
    {
        if (length >= 12)
        {
            s.readLEdword();
            m_startObject[0] = s.readLEdword();
            m_startObject[1] = s.readLEdword();
        }
        else
        {
            m_startObject[0] = m_startObject[1] = 0;
        }
        // The words were only looked at: the stream returns to the body's start so that the
        // record's own visit can read the body in full.
        seekTo(s, m_headerPos + 4);
    }
    else if (type == kFrtWrapper)
    {
        // A future-record header, then a whole record inside the body.
        if (length < 8)
            throw CsException(3002);
        m_insideFrt = true;
        // The inner type and length sit at bytes 4 to 7 of the wrapper's body. A wrapper of length
        // 20 can therefore hold an inner body of at most 12 bytes, which begins 12 bytes after the
        // wrapper's header position. m_nextPos keeps pointing past the whole wrapper.
        s.seek(4, STG_CUR);
        presentedType = s.readLEshort();
        presentedLength = s.readLEword();
        if (presentedLength > length - 8)
            throw CsException(3002);
        m_dataOffset += 8;
    }
    m_currentType = presentedType;
    header.type = presentedType;
    header.length = presentedLength;
    header.version = version;
}

// Sets the same position state as getHeader without touching the stream. A header at position 100
// with length 8 puts the next record at 112.
void XlParserVisitor::takeHeader(XlHeader& header, unsigned char version, long position, int16_t type,
                                 uint32_t length)
{
    m_headerPos = position;
    m_dataOffset = 4;
    m_insideFrt = false;
    m_physicalType = m_currentType = type;
    m_physicalLength = length;
    m_nextPos = position + 4 + static_cast<long>(length);
    header.type = type;
    header.length = length;
    header.version = version;
}

void XlParserVisitor::skipAhead(XlHeader& header, unsigned char version)
{
    seekNextRecord();
    getHeader(header, version);
}

// Leaves the stream at the physical header, while the position state already describes the record
// peeked at. A following skipHeader moves on to its body.
void XlParserVisitor::peekAhead(XlHeader& header, unsigned char version)
{
    getHeader(header, version);
    // getHeader stops m_dataOffset bytes past the header position, 4 normally and 12 inside a
    // wrapper. For type 0 it may have read four bytes or none, so the way back is an absolute
    // seek.
    if (header.type != 0)
        m_stream->seek(-static_cast<int32_t>(m_dataOffset), STG_CUR);
    else
        seekTo(*m_stream, m_headerPos);
}

void XlParserVisitor::skipHeader()
{
    m_stream->seek(static_cast<int32_t>(m_insideFrt ? 12 : 4), STG_CUR);
}

void XlParserVisitor::getNextUniqueHeader(XlHeader& header)
{
    SsrwOOStream& s = *m_stream;
    const int16_t same = header.type;
    const unsigned char version = header.version;
    // Each pass consumes a header, so the walk ends at the stream's end.
    while (true)
    {
        if (s.getBytesAvailableToRead() == 0)
            throw CsException(3002);
        XlHeader next;
        getHeader(next, version);
        if (next.type != same)
        {
            header = next;
            // m_headerPos is the physical header, so for a wrapped record the stream stands before
            // the wrapper, although the types compared are the inner ones.
            seekTo(s, m_headerPos);
            return;
        }
        seekTo(s, m_nextPos);
    }
}

// Works on physical headers and leaves the record positions untouched, so getHeader has to follow
// before seekNextRecord or the position getters refer to the record reached.
void XlParserVisitor::skipRecordsWhile(bool (*skippable)(uint16_t type))
{
    // Only a compound-file stream holds its bytes in a window.
    SsrwOOStgStream* held = dynamic_cast<SsrwOOStgStream*>(m_stream);
    if (!held)
        return;
    SsrwOOStgStream& s = *held;
    // A run repeats a few types: each type found skippable is kept by its
    // low byte, so the test is asked once per type rather than per record.
    uint32_t skippableTypes[256];
    // No 16-bit type equals UINT32_MAX, so an unused slot never matches, not even for type 0.
    std::fill(std::begin(skippableTypes), std::end(skippableTypes), UINT32_MAX);
    uint32_t count = 0;
    while (const uint8_t* bytes = s.peekStored(&count))
    {
        // Records wholly inside the bytes held, walked by a pointer (a
        // header's fields are then two loads).
        const uint8_t* p = bytes;
        const uint8_t* const end = bytes + count;
        while (end - p >= 4)
        {
            const uint16_t type = static_cast<uint16_t>(p[0] | p[1] << 8);
            const uint32_t length = static_cast<uint32_t>(p[2] | p[3] << 8);
            // Types with the same low byte, such as 0x0009 and 0x0809, share a slot and displace
            // each other. That costs another call of the test but gives no wrong answer, because
            // the whole type is compared.
            uint32_t& known = skippableTypes[type & 0xFF];
            if (known != type)
            {
                if (!skippable(type))
                    break;
                known = type;
            }
            // The body runs past the bytes held; p stays on this record's header so that the
            // stream part below can deal with it.
            if (static_cast<uint32_t>(end - p) - 4 < length)
                break;
            p += 4 + length;
        }
        const uint32_t at = static_cast<uint32_t>(p - bytes);
        // The next record is of another type or runs past the bytes held:
        // its header is read from the stream, and a record of the run that
        // the stream holds whole is passed over, which moves to the bytes
        // after it.
        const uint32_t here = s.getPos() + at;
        s.seek(static_cast<int32_t>(here), STG_START);
        if (s.getBytesAvailableToRead() < 4)
            return;
        const uint32_t typeAndLength = s.readLEdword();
        const uint32_t length = typeAndLength >> 16;
        // The walk may have stopped for either reason, so both the type and the length are tested
        // again here. On refusal the stream goes back to before the header.
        if (!skippable(static_cast<uint16_t>(typeAndLength & 0xFFFF)) || s.getBytesAvailableToRead() < length)
        {
            s.seek(static_cast<int32_t>(here), STG_START);
            return;
        }
        s.seek(static_cast<int32_t>(here + 4 + length), STG_START);
    }
}

void XlParserVisitor::seekNextRecord()
{
    if (m_nextPos >= 0)
        seekTo(*m_stream, m_nextPos);
}

// Outside a wrapper this is a relative step, so it is right only while the stream stands at the
// first body byte. Inside one it returns to the wrapper's header from anywhere.
void XlParserVisitor::seekCurrentRecord()
{
    if (m_insideFrt)
        seekTo(*m_stream, m_headerPos);
    else
        m_stream->seek(-4, STG_CUR);
}

// Has to run before the first body byte is read, since both the body's start and the deciphering
// range are taken from the stream's position and the current record.
void XlParserVisitor::beginRead()
{
    m_bodyStart = static_cast<long>(m_stream->getPos());
    if (keptInClear(m_currentType))
        m_stream->MarkEncrypted(0, 0, 0);
    else
        m_stream->MarkEncrypted(static_cast<int32_t>(m_bodyStart), static_cast<int32_t>(m_nextPos), 0);
}

// Inside a wrapper the physical end counts, because the inner length may stop short of it.
// Otherwise the record's own length is used: a string read across CONTINUE records enlarges it,
// whereas m_nextPos would still point at the first of those.
void XlParserVisitor::endRead(XlRecord& record)
{
    if (m_insideFrt)
        seekTo(*m_stream, m_nextPos);
    else
        seekTo(*m_stream, m_bodyStart + static_cast<long>(record.getHeader()->length));
    m_bodyStart = -1;
}

// Measures to the physical end fixed by getHeader, which a record length enlarged later does not
// move. The result is negative once the stream has passed that end.
long XlParserVisitor::bodyLeft() const
{
    return m_nextPos - static_cast<long>(m_stream->getPos());
}

// Meaningful only between beginRead and endRead, because endRead sets the body's start back to -1.
long XlParserVisitor::recordEnd(const XlRecord& record) const
{
    return m_bodyStart + static_cast<long>(record.getHeader()->length);
}

long XlParserVisitor::getDataAndContinues(unsigned long& length, std::unique_ptr<unsigned char[]>& out,
                                          short continuationType)
{
    SsrwOOStream& s = *m_stream;
    auto continues = [continuationType](int16_t t) { return t == kContinue || t == continuationType; };
    // The first part is read under the mark its record's reading set; each
    // continuation's body is marked as its header is read. Nothing is
    // allocated beyond the bytes actually there.
    auto readPart = [&s](unsigned char* into, uint32_t n) {
        uint32_t got = n;
        if (n)
            s.read(into, &got);
        if (got != n)
            throw CsException(3002);
    };
    // The first part is read straight into the buffer handed out; only a
    // body that continues is joined in a growing one.
    uint32_t current = static_cast<uint32_t>(length);
    if (s.getBytesAvailableToRead() < current)
        throw CsException(3002);
    // At least one byte is allocated, so out is never null on return, even for an empty body.
    std::unique_ptr<unsigned char[]> first(new unsigned char[current ? current : 1]);
    const uint32_t firstSize = current;
    readPart(first.get(), current);
    std::vector<unsigned char> joined;
    bool continued = false;
    while (true)
    {
        int16_t type = 0;
        const uint32_t next = XlReadContinuationHeader(s, type);
        if (!continues(type))
            break;
        // The first part is copied only when a continuation really follows, which spares the usual
        // single-record body a second copy.
        if (!continued)
            joined.assign(first.get(), first.get() + firstSize);
        continued = true;
        current = next;
        if (s.getBytesAvailableToRead() < current)
            throw CsException(3002);
        const size_t at = joined.size();
        joined.resize(at + current);
        readPart(joined.data() + at, current);
    }
    s.MarkEncrypted(0, 0, 0);
    // Steps back over the header that ended the loop, so the caller finds the stream in front of
    // it.
    s.seek(-4, STG_CUR);
    if (continued)
    {
        out.reset(new unsigned char[joined.empty() ? 1 : joined.size()]);
        if (!joined.empty())
            std::memcpy(out.get(), joined.data(), joined.size());
        // A first body of 8224 bytes followed by one continuation of 100 returns 8324.
        length = static_cast<unsigned long>(joined.size());
    }
    else
    {
        out = std::move(first);
        length = firstSize;
    }
    return static_cast<long>(s.getPos());
}

// Compares the length stated in the header, not the bytes the stream has left; readFields covers
// the latter.
void XlParserVisitor::requireLength(const XlRecord& record, unsigned long n) const
{
    if (record.getHeader()->length < n)
        throw CsException(3002);
}

void XlParserVisitor::readFields(unsigned char* into, uint32_t n)
{
    uint32_t got = n;
    m_stream->read(into, &got);
    if (got != n)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
}

// The expected value is not compared: two bytes are consumed whatever they hold.
void XlParserVisitor::readConstantUInt2(unsigned short)
{
    m_stream->readLEword();
}

void XlParserVisitor::readConstantUInt4(unsigned long)
{
    m_stream->readLEdword();
}

bool XlParserVisitor::visit(XlGenericRecord& record)
{
    beginRead();
    // When contents are skipped nothing is read, and endRead alone carries the stream past the
    // body.
    if (!m_skipGeneric)
    {
        const uint32_t n = record.getHeader()->length;
        std::unique_ptr<unsigned char[]> body(n ? new unsigned char[n] : nullptr);
        uint32_t got = n;
        if (n)
            m_stream->read(body.get(), &got);
        if (got != n)
            throw CsException(3002);
        // Ownership passes to the record only after the full read has been confirmed; until then a
        // throw frees the buffer.
        record.takeContents(body.release(), n);
    }
    endRead(record);
    return true;
}

bool XlParserVisitor::visit(XlContinue& record)
{
    beginRead();
    const uint32_t n = record.getHeader()->length;
    std::unique_ptr<unsigned char[]> body(n ? new unsigned char[n] : nullptr);
    uint32_t got = n;
    if (n)
        m_stream->read(body.get(), &got);
    // The length is narrowed to 16 bits below, so a larger one is refused rather than cut.
    if (got != n || n > 0xFFFF)
        throw CsException(3002);
    record.takeContent(body.release(), static_cast<unsigned short>(n));
    endRead(record);
    return true;
}

// The version code decides which fields are expected, and the body's length decides which are
// really read. With code 9 and a body of 8 bytes, the four words are filled and both double words
// become 0.
bool XlParserVisitor::visit(XlBof& record)
{
    beginRead();
    const unsigned char code = record.verifyExcelVersion();
    const long end = recordEnd(record);
    SsrwOOStream& s = *m_stream;
    // Fields the body does not reach read as 0.
    auto word = [&]() -> uint16_t { return end - static_cast<long>(s.getPos()) >= 2 ? s.readLEword() : 0; };
    auto dword = [&]() -> uint32_t { return end - static_cast<long>(s.getPos()) >= 4 ? s.readLEdword() : 0; };
    record.biffVersion = word();
    record.substreamType = word();
    record.build = code != 0 ? word() : 0;
    record.year = code >= 5 ? word() : 0;
    if (code >= 5 && code != 8)
    {
        record.historyFlags = dword();
        record.lowestVersion = dword();
    }
    else
    {
        record.historyFlags = 0;
        record.lowestVersion = 0;
    }
    endRead(record);
    return true;
}

// There are no fields to fill, but the bracket still moves the stream over any body bytes the
// header declares.
bool XlParserVisitor::visit(XlEof& record)
{
    beginRead();
    endRead(record);
    return true;
}

// Part of a larger record, so it relies on the enclosing visit for the deciphering mark and the
// final seek. It consumes 6 bytes with byte columns and 8 with word columns, and the caller must
// set byteColumns beforehand.
bool XlParserVisitor::visit(XlRef& ref)
{
    SsrwOOStream& s = *m_stream;
    ref.firstRow = s.readLEshort();
    ref.lastRow = s.readLEshort();
    if (ref.byteColumns)
    {
        ref.firstColumn = s.readByte();
        ref.lastColumn = s.readByte();
    }
    else
    {
        ref.firstColumn = s.readLEshort();
        ref.lastColumn = s.readLEshort();
    }
    return true;
}

// Consumes 36 bytes at the stream's position: two single bytes, one word and eight 4-byte values.
// The order of the reads is the layout, so no line can be moved.
bool XlParserVisitor::visit(XlSec& sec)
{
    SsrwOOStream& s = *m_stream;
    sec.version = s.readByte();
    sec.kind = s.readByte();
    sec.mode = s.readLEshort();
    sec.modificationDate = s.readLElong();
    sec.sectionId = s.readLElong();
    sec.referenceConstant = s.readLElong();
    sec.alias = s.readLElong();
    sec.subPart = s.readLElong();
    sec.nextSection = s.readLElong();
    sec.controlBlock = s.readLElong();
    sec.referenceNumber = s.readLElong();
    return true;
}
