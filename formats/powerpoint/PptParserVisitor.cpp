/*
 * Reads record headers and bodies from a document stream into record objects, keeping every field
 * read inside the current body. init() has to bind a stream first; beginRead then sets m_end and
 * m_short for one record, the get, skip and readUnits calls work against those two, and endRead
 * deals with what remains. A read that does not fit sets m_short, which makes bytesLeft() answer
 * 0, so later reads in that body fail too. Containers collect only their children's headers, and
 * binary payloads are measured against the last header parsed.
 */
#include "formats/powerpoint/PptParserVisitor.h"

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptRecordBounds.h"
#include "formats/powerpoint/PptSkipVisitor.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstring>
#include <memory>

namespace {

const uint16_t kBinaryTagDataBlob = 0x138B;

} // namespace

// The factory is kept by reference and must outlive the visitor. The null pointers let init() and
// the destructor delete unconditionally.
PptParserVisitor::PptParserVisitor(const PptEshObjectFactory& factory)
    : m_factory(factory), m_stream(nullptr), m_esh(nullptr), m_skip(nullptr), m_end(0), m_short(false),
      m_bigEndian(false)
{
}

PptParserVisitor::~PptParserVisitor()
{
    delete m_esh;
    delete m_skip;
}

void PptParserVisitor::init(SsrwOOStream* stream)
{
    if (!stream)
        throw CsException(4001);
    // Both helpers are built before the old ones are deleted, so if a constructor throws, the
    // visitor keeps its earlier stream and helpers.
    std::unique_ptr<EshParserVisitor> esh(new EshParserVisitor(stream, m_factory));
    std::unique_ptr<PptSkipVisitor> skip(new PptSkipVisitor(stream, true, false));
    delete m_esh;
    delete m_skip;
    m_esh = esh.release();
    m_skip = skip.release();
    m_stream = stream;
}

void PptParserVisitor::parse(EshHeader& header, int32_t offset)
{
    if (!m_stream)
        throw CsException(4001);
    parse(header, offset, *m_stream);
}

void PptParserVisitor::parse(EshHeader& header, int32_t offset, SsrwOOStream& stream)
{
    if (offset != -1)
        stream.seek(offset, STG_START);
    const uint32_t start = stream.getPos();
    unsigned char bytes[EshHeader::Size];
    uint32_t n = EshHeader::Size;
    stream.read(bytes, &n);
    // A partial header throws before the caller's header or m_lastHeader is changed.
    if (n < EshHeader::Size)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    header.readBytes(bytes);
    header.m_offset = start;
    // The version is set before the copy below, so m_lastHeader carries it as well.
    if (header.m_recordType == kBinaryTagDataBlob)
        header.m_version = EshHeader::ContainerVersion;
    m_lastHeader = header;
}

void PptParserVisitor::beginRead(EshRecord& record)
{
    if (!m_stream)
        throw CsException(4001);
    // All positions are summed in 64 bits, because an offset plus a length from the file can
    // exceed 32 bits.
    const uint64_t streamEnd = static_cast<uint64_t>(m_stream->getPos()) + m_stream->getBytesAvailableToRead();
    uint64_t body = static_cast<uint64_t>(record.getOffset()) + EshHeader::Size;
    if (body > streamEnd)
        body = streamEnd;
    if (body > kMaxSeek)
        body = kMaxSeek;
    m_stream->seek(static_cast<int32_t>(body), STG_START);
    const uint64_t stated = bodyEnd(record);
    // The body ends at whichever comes first. If bodyEnd() gives 158 but the stream stops at 120,
    // m_end is 120 and reads stop there.
    m_end = stated < streamEnd ? stated : streamEnd;
    // A negative length has no body to read.
    m_short = record.getDataLength() < 0;
    m_skip->beginRead(record);
    // Emptied here so that reading the same atom twice does not keep bytes from the first pass.
    if (PptAtom* atom = dynamic_cast<PptAtom*>(&record))
        atom->m_rest.clear();
}

void PptParserVisitor::endRead(EshRecord& record)
{
    // After a short read nothing more is skipped or kept, and m_rest stays empty as beginRead left
    // it.
    if (m_short)
        return;
    // What an atom's fields leave of its body is kept to be written back; a
    // record with a payload leaves the payload for the stream.
    PptAtom* atom = dynamic_cast<PptAtom*>(&record);
    if (!atom || atom->hasUnreadBinaryData())
    {
        skipUnknown(record, bytesLeft());
        return;
    }
    const uint64_t at = position();
    // Stepped over first, so that the unread bytes are still reported.
    skipUnknown(record, bytesLeft());
    // Goes back and reads the same bytes into m_rest, which brings the stream forward again. With
    // fields ending at 132 and the body at 140, the skip moves to 140, the seek returns to 132 and
    // 8 bytes are kept.
    if (m_stream->getPos() > at && seekInBody(at))
        atom->m_rest = getRest();
}

uint32_t PptParserVisitor::position()
{
    return m_stream->getPos();
}

bool PptParserVisitor::seekInBody(uint64_t offset)
{
    // An offset equal to m_end is accepted; it simply leaves no bytes to read.
    if (m_short || offset > m_end || offset > kMaxSeek)
    {
        m_short = true;
        return false;
    }
    m_stream->seek(static_cast<int32_t>(offset), STG_START);
    return true;
}

uint32_t PptParserVisitor::bytesLeft()
{
    if (m_short)
        return 0;
    const uint64_t pos = m_stream->getPos();
    // A position past m_end gives 0 instead of wrapping to a huge unsigned count.
    return m_end > pos ? static_cast<uint32_t>(m_end - pos) : 0u;
}

std::vector<unsigned char> PptParserVisitor::getRest()
{
    // bytesLeft() never counts past the stream's end, so the buffer is no
    // larger than what is there.
    std::vector<unsigned char> out(bytesLeft());
    uint32_t n = static_cast<uint32_t>(out.size());
    if (n)
        m_stream->read(out.data(), &n);
    // The read call puts the number of bytes it delivered in n, so the vector shrinks to what
    // really arrived.
    out.resize(n);
    return out;
}

bool PptParserVisitor::get(uint8_t& out)
{
    // The comma expression sets m_short and returns false. With 3 bytes left, a failed 4-byte get
    // also makes a following 1-byte get fail, so fields after a gap are not filled from the wrong
    // bytes.
    if (bytesLeft() < 1)
        return m_short = true, false;
    out = m_stream->readByte();
    return true;
}

bool PptParserVisitor::get(int8_t& out)
{
    uint8_t v;
    // The unsigned overload does the bounds check and sets m_short.
    if (!get(v))
        return false;
    out = static_cast<int8_t>(v);
    return true;
}

bool PptParserVisitor::get(uint16_t& out)
{
    if (bytesLeft() < 2)
        return m_short = true, false;
    out = m_stream->readLEword();
    return true;
}

bool PptParserVisitor::get(int16_t& out)
{
    if (bytesLeft() < 2)
        return m_short = true, false;
    out = m_stream->readLEshort();
    return true;
}

bool PptParserVisitor::get(uint32_t& out)
{
    if (bytesLeft() < 4)
        return m_short = true, false;
    out = m_stream->readLEdword();
    return true;
}

bool PptParserVisitor::get(int32_t& out)
{
    if (bytesLeft() < 4)
        return m_short = true, false;
    out = m_stream->readLElong();
    return true;
}

bool PptParserVisitor::get(float& out)
{
    if (bytesLeft() < 4)
        return m_short = true, false;
    out = m_stream->readLEfloat();
    return true;
}

void PptParserVisitor::skipKnown(EshRecord& record, uint32_t n)
{
    const uint32_t left = bytesLeft();
    m_skip->skipKnownBytes(record, n < left ? n : left);
}

void PptParserVisitor::skipUnknown(EshRecord& record, uint32_t n)
{
    const uint32_t left = bytesLeft();
    m_skip->skipUnknownBytes(record, n < left ? n : left);
}

uint32_t PptParserVisitor::readUnits(CsString& out, uint32_t maxUnits, bool keepZero)
{
    // Whole units only: with 7 bytes left and 10 units asked for, 3 are read and the odd byte
    // stays in the body.
    const uint32_t room = bytesLeft() / 2;
    if (maxUnits > room)
        maxUnits = room;
    if (maxUnits == 0)
        return 0;
    // One unit more: a compound-file stream terminates what it read.
    std::unique_ptr<unsigned short[]> units(new unsigned short[maxUnits + 1]);
    // Passes the capacity in and brings the number of units read back.
    int32_t count = static_cast<int32_t>(maxUnits);
    m_stream->readLEwstring(&count, units.get());
    const uint32_t n = count > 0 ? static_cast<uint32_t>(count) : 0u;
    for (uint32_t i = 0; i < n; ++i)
        if (units[i] != 0 || keepZero)
            out.append(units[i]);
    // Zeros count here even when they were not appended, so callers can work out how far the
    // stream moved.
    return n;
}

void PptParserVisitor::readText(EshRecord& record, CsString& text)
{
    beginRead(record);
    text.clear();
    const int32_t length = record.getDataLength();
    if (length > 0)
        readUnits(text, static_cast<uint32_t>(length) / 2, true);
    // Picks up an odd last byte or whatever follows the terminating zero.
    endRead(record);
}

bool PptParserVisitor::visit(EshAtom& record)
{
    beginRead(record);
    endRead(record);
    return true;
}

bool PptParserVisitor::visit(EshContainer& record)
{
    beginRead(record);
    // Old children go first, so visiting a container again does not duplicate them.
    record.removeChildren();
    // Each child header must fit in the body together with the body it
    // declares; every step moves on by at least the 8 header bytes.
    while (bytesLeft() >= EshHeader::Size)
    {
        EshHeader child;
        parse(child, -1);
        const uint64_t childBody = static_cast<uint64_t>(child.m_offset) + EshHeader::Size;
        // In a body from 8 to 48, a child at 8 with length 12 ends at 28 and is added; one at 28
        // with length 20 would end at 56 and stops the loop. The rejected header has still become
        // m_lastHeader.
        if (child.m_dataLength < 0 || childBody + static_cast<uint64_t>(child.m_dataLength) > m_end)
            break;
        record.addChild(child);
        const uint64_t next = childBody + static_cast<uint64_t>(child.m_dataLength);
        m_stream->seek(static_cast<int32_t>(next), STG_START);
    }
    // Leaves the stream at the container's end even when the loop stopped early, so a following
    // sibling can be read from there.
    if (m_end <= kMaxSeek)
        m_stream->seek(static_cast<int32_t>(m_end), STG_START);
    return true;
}

bool PptParserVisitor::visit(OcBinaryData& data)
{
    if (!m_stream)
        throw CsException(4001);
    // Relies on m_lastHeader rather than m_end, so no other header may be parsed between the
    // payload's own header and this call. A negative length also ends in the 4010 throw.
    const int64_t left = static_cast<int64_t>(m_lastHeader.m_dataLength) - static_cast<int64_t>(data.m_type);
    if (left < 1)
        throw CsException(4010);
    // Never more than the stream still holds.
    uint64_t count = static_cast<uint64_t>(left);
    const uint32_t available = m_stream->getBytesAvailableToRead();
    if (count > available)
        count = available;
    // With a header length of 100, m_type 16, 50 bytes in the stream and 4096 asked for, 84 is cut
    // to 50, and only 50 bytes are allocated.
    const uint32_t asked = data.m_length < count ? data.m_length : static_cast<uint32_t>(count);
    data.setMinimumCapacity(asked);
    data.m_length = asked;
    uint32_t n = data.m_length;
    if (n)
        m_stream->read(data.m_pBuffer, &n);
    // The length ends up as the count actually read, which may be below what was asked.
    data.m_length = n;
    return true;
}
