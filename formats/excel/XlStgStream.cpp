/*
 * Lets drawing data that is cut up among workbook records be written and read as one continuous
 * stream. Positions seen by callers are logical: they start at the file position of the first data
 * byte and then count data bytes only, leaving out record headers. The writer computes file
 * positions from a fixed record span and patches the last length in finish, while the reader keeps
 * a list of mapped pieces and extends it on demand. Both must be started on a workbook stream
 * first, and both treat a position on a record boundary as the end of the earlier record, with no
 * room left.
 */
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlStgStream.h"

#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace XlRecordType;

// From one full record's header to the next.
constexpr uint32_t kSpan = 8228;

// Common failure for a stream that is not started, a position out of range or an unusable record
// layout.
void bad()
{
    throw CsException(3002);
}

// Shifts out one byte at a time, so the result does not depend on the byte order of the machine; n
// is at most 8.
void putLE(unsigned char* p, uint64_t v, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint64_t getLE(const unsigned char* p, unsigned n)
{
    uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

} // namespace

// ---- writing ----

XlWriteStgStream::XlWriteStgStream()
    : m_target(nullptr), m_hostType(kXlHostNone), m_room(0), m_firstHeader(0), m_firstData(0), m_recordCount(0),
      m_fileEnd(0)
{
}

XlWriteStgStream::~XlWriteStgStream() {}

SsrwOOStream& XlWriteStgStream::target() const
{
    if (!m_target)
        bad();
    return *m_target;
}

// Distance from a record's start to its first data byte. Together with fullRoom it makes 4 +
// kMaxBody for either kind of host, which is why one kSpan serves both.
uint32_t XlWriteStgStream::headerSize() const
{
    return m_hostType == kXlHostHFPicture ? 4 + kHfPrefix : 4;
}

uint32_t XlWriteStgStream::fullRoom() const
{
    return m_hostType == kXlHostHFPicture ? kMaxBody - kHfPrefix : kMaxBody;
}

// The caller has already written the first record's header, and the stream stands on its first
// data byte. Any earlier run is finished first, so its last length is patched before the state is
// replaced.
void XlWriteStgStream::start(SsrwOOStream* stream, XlHostEnums hostType)
{
    finish();
    if (!stream || hostType == kXlHostNone)
        bad();
    // Must be set before headerSize is called, since the header size depends on it.
    m_hostType = hostType;
    const uint32_t p = stream->getPos();
    if (p < headerSize())
    {
        m_hostType = kXlHostNone;
        bad();
    }
    m_target = stream;
    m_firstHeader = p - headerSize();
    m_firstData = p;
    m_recordCount = 1;
    m_fileEnd = p;
    m_room = static_cast<uint16_t>(fullRoom());
}

void XlWriteStgStream::finish()
{
    // With a single record there is nothing to patch here: the first header came from the caller,
    // and its length is left alone.
    if (m_target && m_recordCount > 1)
    {
        // The last continuation record holds what was written into it.
        const uint32_t header = m_firstHeader + (m_recordCount - 1) * kSpan;
        const uint32_t data = header + headerSize();
        uint32_t bytes = m_fileEnd > data ? m_fileEnd - data : 0;
        if (m_hostType == kXlHostHFPicture)
            bytes += kHfPrefix;
        // The length word sits 2 bytes into the header. For a first header at 1000, two records
        // and a file end of 9332, the last header is at 9228, its data at 9232, and 100 is written
        // at 9230.
        m_target->seek(static_cast<int32_t>(header + 2), STG_START);
        m_target->writeLEword(static_cast<uint16_t>(bytes));
        // Leaves the workbook stream after the last data byte, ready for the next record.
        m_target->seek(static_cast<int32_t>(m_fileEnd), STG_START);
    }
    m_target = nullptr;
    m_hostType = kXlHostNone;
    m_room = 0;
    m_recordCount = 0;
    m_firstHeader = m_firstData = m_fileEnd = 0;
}

// Turns a logical position into a file position and tells how many data bytes still fit in that
// record. With a first header at 1000, first data at 1004 and 8224 bytes of room, logical 9229 is
// byte 1 of the second record: 1000 + 8228 + 4 + 1 = 9233, room 8223.
uint32_t XlWriteStgStream::translateObjMemLocation(uint32_t logical, uint16_t& room) const
{
    if (!m_target || logical < m_firstData)
        bad();
    const uint32_t r = fullRoom();
    uint64_t k = (logical - m_firstData) / r;
    uint32_t off = (logical - m_firstData) % r;
    // A boundary counts as the end of the earlier record, because the next header may not exist
    // yet. Logical 9228 in the example above gives file position 9228 and room 0, and write then
    // decides whether to step over a header or create one.
    if (off == 0 && k > 0)
    {
        --k;
        off = r;
    }
    const uint64_t file = m_firstHeader + k * kSpan + headerSize() + off;
    // The stream's seek takes a signed 32-bit offset.
    if (file > 0x7FFFFFFFu)
        bad();
    room = static_cast<uint16_t>(r - off);
    return static_cast<uint32_t>(file);
}

uint32_t XlWriteStgStream::getFilePos(uint32_t logical) const
{
    uint16_t room = 0;
    return translateObjMemLocation(logical, room);
}

// Inverse of translateObjMemLocation, used by getPos.
uint32_t XlWriteStgStream::translateObjFileLocation(uint32_t filePos) const
{
    if (!m_target || filePos < m_firstData)
        bad();
    const uint32_t d = filePos - m_firstHeader;
    const uint32_t k = d / kSpan;
    const int64_t off = static_cast<int64_t>(d % kSpan) - headerSize();
    if (off < 0)
    {
        // Exactly on a later record's header is the boundary, so it equals the end of the data
        // before it: file 9228 gives 1004 + 8224 = 9228. A position further inside a header has no
        // logical counterpart.
        if (off == -static_cast<int64_t>(headerSize()) && k > 0)
            return m_firstData + k * fullRoom();
        bad();
    }
    return m_firstData + k * fullRoom() + static_cast<uint32_t>(off);
}

// Begins the next record at the current file position, which must be a record boundary. The length
// is written as if the record were full; finish corrects it for the last one.
void XlWriteStgStream::writeHostRecordHeader()
{
    SsrwOOStream& t = target();
    const uint32_t r = fullRoom();
    if (m_hostType == kXlHostHFPicture)
    {
        t.writeLEshort(static_cast<int16_t>(kHfPicture));
        t.writeLEword(static_cast<uint16_t>(r + kHfPrefix));
        // These 4 + 4 + 4 + 2 = 14 bytes are the prefix that kHfPrefix has to cover. They count
        // towards the record length but not towards the logical position.
        t.writeLEdword(kHfPicture);
        t.writeLEdword(0);
        t.writeLEdword(0);
        t.writeLEword(6);
    }
    else
    {
        t.writeLEshort(static_cast<int16_t>(kContinue));
        t.writeLEword(static_cast<uint16_t>(r));
    }
    ++m_recordCount;
    m_room = static_cast<uint16_t>(r);
    m_fileEnd = std::max(m_fileEnd, t.getPos());
}

// Offsets from STG_START are logical positions as getPos returns them, so they begin at
// m_firstData, not at zero. Seeking from the end is refused.
void XlWriteStgStream::seek(int32_t offset, SsrwOOSeekPos origin)
{
    int64_t logical = 0;
    if (origin == STG_START)
    {
        if (offset <= 0)
            bad();
        logical = offset;
    }
    else if (origin == STG_CUR)
        logical = static_cast<int64_t>(getPos()) + offset;
    else
        bad();
    if (logical < 0 || logical > 0x7FFFFFFF)
        bad();
    uint16_t room = 0;
    const uint32_t file = translateObjMemLocation(static_cast<uint32_t>(logical), room);
    target().seek(static_cast<int32_t>(file), STG_START);
    // write trusts m_room, so it has to change together with the file position.
    m_room = room;
}

uint32_t XlWriteStgStream::getPos()
{
    return translateObjFileLocation(target().getPos());
}

// Splits the data over as many records as it needs. With 8224 bytes of room, 10000 bytes become
// 8224 in the first record and 1776 in a new one. Data that ends exactly on a boundary starts no
// new record, so no empty one trails behind.
void XlWriteStgStream::write(const void* buffer, uint32_t* ioCount)
{
    SsrwOOStream& t = target();
    const unsigned char* p = static_cast<const unsigned char*>(buffer);
    uint32_t left = *ioCount;
    uint32_t done = 0;
    while (left)
    {
        if (m_room == 0)
        {
            // At a boundary: step over a header written before, or begin
            // the next record.
            const uint32_t q = t.getPos();
            const uint32_t k = (q - m_firstHeader) / kSpan;
            // On a boundary k is the index of the record that would start here. If it exists
            // already, its header is skipped and kept, which lets earlier data be overwritten
            // after a seek back.
            if (k < m_recordCount)
            {
                t.seek(static_cast<int32_t>(q + headerSize()), STG_START);
                m_room = static_cast<uint16_t>(fullRoom());
            }
            else
                writeHostRecordHeader();
        }
        uint32_t n = std::min<uint32_t>(m_room, left);
        const uint32_t want = n;
        t.write(p + done, &n);
        if (n != want)
            throw CsException(4);
        m_room = static_cast<uint16_t>(m_room - n);
        done += n;
        left -= n;
        // Taking the maximum keeps the end in place when earlier data is rewritten.
        m_fileEnd = std::max(m_fileEnd, t.getPos());
    }
    *ioCount = done;
}

void XlWriteStgStream::writeByte(unsigned char value)
{
    uint32_t n = 1;
    write(&value, &n);
}

void XlWriteStgStream::writeLEshort(int16_t value)
{
    writeLEword(static_cast<uint16_t>(value));
}

// Goes through write, so a value may be split between two records.
void XlWriteStgStream::writeLEword(uint16_t value)
{
    unsigned char b[2];
    putLE(b, value, 2);
    uint32_t n = 2;
    write(b, &n);
}

void XlWriteStgStream::writeLElong(int32_t value)
{
    writeLEdword(static_cast<uint32_t>(value));
}

void XlWriteStgStream::writeLEdword(uint32_t value)
{
    unsigned char b[4];
    putLE(b, value, 4);
    uint32_t n = 4;
    write(b, &n);
}

void XlWriteStgStream::writeLEfloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    writeLEdword(bits);
}

void XlWriteStgStream::writeLEdouble(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    unsigned char b[8];
    putLE(b, bits, 8);
    uint32_t n = 8;
    write(b, &n);
}

void XlWriteStgStream::writeLEwchar(unsigned short value)
{
    writeLEword(value);
}

void XlWriteStgStream::writeLEwstring(const unsigned short* text, int32_t* ioCount)
{
    for (int32_t i = 0; i < *ioCount; ++i)
        writeLEwchar(text[i]);
}

// The reads go straight to the workbook stream: they do not step over record headers and do not
// update m_room. Seek before writing again.
void XlWriteStgStream::read(void* buffer, uint32_t* ioCount)
{
    target().read(buffer, ioCount);
}
uint8_t XlWriteStgStream::readByte() { return target().readByte(); }
int16_t XlWriteStgStream::readLEshort() { return target().readLEshort(); }
uint16_t XlWriteStgStream::readLEword() { return target().readLEword(); }
int32_t XlWriteStgStream::readLElong() { return target().readLElong(); }
uint32_t XlWriteStgStream::readLEdword() { return target().readLEdword(); }
float XlWriteStgStream::readLEfloat() { return target().readLEfloat(); }
double XlWriteStgStream::readLEdouble() { return target().readLEdouble(); }
unsigned short XlWriteStgStream::readLEwchar() { return target().readLEwchar(); }
void XlWriteStgStream::readLEwstring(int32_t* ioCount, unsigned short* out) { target().readLEwstring(ioCount, out); }
void XlWriteStgStream::readString(int32_t* ioCount, char* out) { target().readString(ioCount, out); }
void XlWriteStgStream::close(bool ignoreErrors) { target().close(ignoreErrors); }
void XlWriteStgStream::setClass(const _SsrwOO_GUID* clsid) { target().setClass(clsid); }
SsrwOOStgInfo* XlWriteStgStream::getInfo() { return target().getInfo(); }
uint32_t XlWriteStgStream::getBytesAvailableToRead() { return target().getBytesAvailableToRead(); }

// ---- reading ----

XlReadStgStream::XlReadStgStream()
    : m_source(nullptr), m_hostType(kXlHostNone), m_start(0), m_end(0), m_textBoxPiece(false), m_pos(0), m_piece(0),
      m_room(0)
{
}

XlReadStgStream::~XlReadStgStream() {}

SsrwOOStream& XlReadStgStream::source() const
{
    if (!m_source)
        bad();
    return *m_source;
}

// Unlike the writer's start, this expects the stream to stand on the first record's header, not
// behind it.
void XlReadStgStream::start(SsrwOOStream* stream)
{
    finish();
    if (!stream)
        bad();
    m_source = stream;
    if (!mapStreamChunk(stream->getPos()))
    {
        finish();
        bad();
    }
    moveTo(m_start);
}

void XlReadStgStream::finish()
{
    m_source = nullptr;
    m_hostType = kXlHostNone;
    m_start = m_end = 0;
    m_textBoxPiece = false;
    m_pieces.clear();
    m_pos = m_piece = m_room = 0;
}

// Reads the type and length of the record at filePos, and succeeds only if its whole body lies in
// the stream. It moves the source stream, so callers have to seek again before they read data.
bool XlReadStgStream::headerAt(uint32_t filePos, uint16_t& type, uint32_t& length) const
{
    SsrwOOStream& s = source();
    if (filePos > 0x7FFFFFFFu)
        return false;
    s.seek(static_cast<int32_t>(filePos), STG_START);
    if (s.getPos() != filePos || s.getBytesAvailableToRead() < 4)
        return false;
    type = s.readLEword();
    length = s.readLEword();
    return s.getBytesAvailableToRead() >= length;
}

// Adds the record at a and the continuations that follow it directly to m_pieces, then places the
// reader on the first new piece. With 8224 data bytes at header 1000 and a CONTINUE of 100, the
// pieces have file data at 1004 and 9232, logical starts 1004 and 9228, and m_end becomes 9328.
bool XlReadStgStream::mapStreamChunk(uint32_t a)
{
    if (!m_source)
        return false;
    uint16_t type = 0;
    uint32_t length = 0;
    if (!headerAt(a, type, length) || length > kMaxBody)
        return false;
    XlHostEnums host = kXlHostNone;
    switch (type)
    {
    case kMsoDrawing:
    case kContinue: host = kXlHostDrawing; break;
    case kMsoDrawingGroup: host = kXlHostDrawingGroup; break;
    case kMsoDrawingSelection: host = kXlHostDrawingSelection; break;
    case kGelFrame: host = kXlHostDrawing; break;
    case kHfPicture:
        if (length < kHfPrefix)
            return false;
        host = kXlHostHFPicture;
        break;
    default: return false;
    }
    // Pieces are kept in file order, which the binary searches need. A header at or before the
    // last one is therefore never added: it is either known already or refused.
    if (!m_pieces.empty() && a <= m_pieces.back().header)
    {
        for (const Piece& p : m_pieces)
            if (p.header == a)
                return true;
        return false;
    }
    if (length == 0)
        return false;
    if (m_pieces.empty())
    {
        m_hostType = host;
        // The logical numbering begins at the file position of the first data byte, so both agree
        // throughout the first piece.
        m_start = m_end = a + (type == kHfPicture ? 4 + kHfPrefix : 4);
    }
    // Drawing groups and header pictures may also continue in records of their own type; 0 means
    // that only CONTINUE counts.
    const uint16_t continuation =
        m_hostType == kXlHostDrawingGroup ? kMsoDrawingGroup : (m_hostType == kXlHostHFPicture ? kHfPicture : 0);
    const size_t first = m_pieces.size();
    uint64_t counted = 0;
    uint32_t at = a;
    uint16_t nextType = 0;
    uint32_t nextLength = 0;
    bool haveNext = false;
    while (true)
    {
        // Decided for each record, since a plain CONTINUE after a picture record carries no
        // prefix.
        const bool hf = type == kHfPicture;
        const uint32_t dataLength = hf ? length - kHfPrefix : length;
        m_pieces.push_back(Piece{at, at + (hf ? 4 + kHfPrefix : 4), static_cast<uint32_t>(m_end + counted), dataLength});
        counted += dataLength;
        const uint64_t next = static_cast<uint64_t>(at) + 4 + length;
        haveNext = next <= 0x7FFFFFFFu && headerAt(static_cast<uint32_t>(next), nextType, nextLength);
        if (!haveNext || nextLength > kMaxBody)
            break;
        if (nextType == kContinue || (continuation && nextType == continuation))
        {
            if (nextType == kHfPicture && nextLength < kHfPrefix)
                break;
            at = static_cast<uint32_t>(next);
            type = nextType;
            length = nextLength;
            continue;
        }
        break;
    }
    if (haveNext && nextType == kObj)
    {
        // A client-text-box piece between an OBJ and its TXO belongs here.
        const Piece& last = m_pieces.back();
        const uint32_t obj = last.data + last.length;
        const uint32_t piece = obj + 4 + nextLength;
        uint16_t t = 0;
        uint32_t l = 0;
        uint16_t t2 = 0;
        uint32_t l2 = 0;
        // Following the OBJ, the record must be a CONTINUE or MSODRAWING and have a TXO right
        // behind it; otherwise it is left for processNextStreamChunk to judge.
        if (headerAt(piece, t, l) && (t == kContinue || t == kMsoDrawing) && l <= kMaxBody &&
            headerAt(piece + 4 + l, t2, l2) && t2 == kTxo)
        {
            m_pieces.push_back(Piece{piece, piece + 4, static_cast<uint32_t>(m_end + counted), l});
            counted += l;
            m_textBoxPiece = true;
        }
    }
    // Moved only now, because the logical starts above are computed from the old end plus counted.
    m_end = static_cast<uint32_t>(m_end + counted);
    const Piece& p = m_pieces[first];
    m_piece = static_cast<uint32_t>(first);
    m_pos = p.logical;
    m_room = p.length;
    // Probing for headers has moved the source stream away from the data.
    source().seek(static_cast<int32_t>(p.data), STG_START);
    return true;
}

// Looks for more drawing data behind the last piece by stepping over one TXO or OBJ and the
// records that belong to it. Returns false when something else follows, which ends the logical
// stream there.
bool XlReadStgStream::processNextStreamChunk()
{
    if (!m_source || m_pieces.empty() || m_hostType == kXlHostNone)
        return false;
    SsrwOOStream& s = source();
    uint16_t type = 0;
    uint32_t length = 0;
    if (!headerAt(m_pieces.back().header, type, length))
        return false;
    uint64_t p = static_cast<uint64_t>(m_pieces.back().header) + 4 + length;
    auto header = [&](uint64_t at) { return at <= 0x7FFFFFFFu && headerAt(static_cast<uint32_t>(at), type, length); };
    if (!header(p))
        return false;
    if (type == kTxo)
    {
        if (length < 12)
            return false;
        // The character count is the word at offset 10 of the TXO body; the text itself follows in
        // CONTINUE records.
        s.seek(static_cast<int32_t>(p + 4 + 10), STG_START);
        uint32_t chars = s.readLEword();
        p += 4 + length;
        const bool hadText = chars != 0;
        while (chars)
        {
            if (!header(p) || type != kContinue || length == 0)
                return false;
            s.seek(static_cast<int32_t>(p + 4), STG_START);
            // The first byte of a text record is a flag byte, whose bit 0 means two bytes per
            // character. For 5000 such characters, a record of 8223 bytes holds 4111, and 889
            // remain for the next.
            const uint32_t here = (s.readByte() & 1) ? (length - 1) / 2 : length - 1;
            // The minimum keeps the unsigned count from wrapping when a record has room for more
            // than is left.
            chars -= std::min(chars, here);
            p += 4 + length;
        }
        if (hadText)
        {
            // The formatting runs.
            if (!header(p))
                return false;
            p += 4 + length;
        }
    }
    else if (type == kObj)
    {
        if (length < 6)
            return false;
        // The object type is the word at offset 4 of the OBJ body.
        s.seek(static_cast<int32_t>(p + 4 + 4), STG_START);
        const uint16_t objectType = s.readLEword();
        p += 4 + length;
        if (objectType == 5)
        {
            // A chart: its whole substream, BOF to EOF.
            bool inChart = false;
            while (true)
            {
                if (!header(p))
                    return false;
                p += 4 + length;
                if (type == kBof)
                    inChart = true;
                else if (inChart && type == kEof)
                    break;
            }
        }
        else if (objectType == 8 && header(p) && type == kImData && length >= 8)
        {
            s.seek(static_cast<int32_t>(p + 4 + 4), STG_START);
            const uint64_t declared = s.readLEdword();
            uint64_t skipped = length - 8;
            p += 4 + length;
            // The declared size tells image data from drawing data, as both may come in CONTINUE
            // records. With 10000 declared and 8216 taken from the first record, a CONTINUE of
            // 1784 is skipped, and one after it is left to be mapped as drawing data.
            while (header(p) && (type == kContinue || type == kImData) && skipped + length <= declared)
            {
                skipped += length;
                p += 4 + length;
            }
        }
    }
    else
        return false;
    if (!header(p) || (type != kContinue && type != kMsoDrawing))
        return false;
    const uint32_t before = m_end;
    const size_t pieces = m_pieces.size();
    // Success requires that the map has grown, since mapStreamChunk also returns true for a known
    // piece, and the loops in seek and readSome need progress to end.
    return mapStreamChunk(static_cast<uint32_t>(p)) && (m_pieces.size() > pieces || m_end > before);
}

// With a text box piece a fixed 8 bytes are left out of the size, although m_end still counts
// them.
uint32_t XlReadStgStream::getStreamSize() const
{
    const uint32_t size = m_end - m_start;
    return m_textBoxPiece && size >= 8 ? size - 8 : size;
}

uint32_t XlReadStgStream::getStreamLocation() const
{
    if (m_pieces.empty())
        bad();
    return m_pieces.front().header;
}

uint32_t XlReadStgStream::getStreamMaxFileOffset() const
{
    if (m_pieces.empty())
        bad();
    return m_pieces.back().data + m_pieces.back().length;
}

// With pieces of 8224 and 100 bytes at logical 1004 and 9228 and file data at 1004 and 9232,
// logical 9229 gives file position 9233 and room 99. Logical 9228 stays at the end of the first
// piece, with room 0.
uint32_t XlReadStgStream::translateStreamLocation(uint32_t logical, uint16_t& room) const
{
    if (m_pieces.empty() || logical < m_start || logical > m_end)
        bad();
    // The first piece whose data reaches the position.
    auto it = std::lower_bound(m_pieces.begin(), m_pieces.end(), logical,
                               [](const Piece& p, uint32_t l) { return p.logical + p.length < l; });
    if (it == m_pieces.end())
        it = m_pieces.end() - 1;
    room = static_cast<uint16_t>(it->logical + it->length - logical);
    return it->data + (logical - it->logical);
}

// Positions outside the mapped pieces are clamped to m_start or m_end, and one inside a record
// header gives the start of that record's data.
uint32_t XlReadStgStream::translateStreamFileLocation(uint32_t filePos) const
{
    if (m_pieces.empty())
        bad();
    if (filePos <= m_pieces.front().data)
        return m_start;
    if (filePos >= getStreamMaxFileOffset())
        return m_end;
    // The last piece whose header lies at or before the position.
    auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), filePos,
                               [](uint32_t f, const Piece& p) { return f < p.header; });
    // Stepping back is valid, because filePos is already known to lie beyond the first header.
    const Piece& p = *(it - 1);
    if (filePos < p.data)
        return p.logical;
    if (filePos <= p.data + p.length)
        return p.logical + (filePos - p.data);
    // Between pieces: the start of the next.
    return it != m_pieces.end() ? it->logical : m_end;
}

// Sets the piece, logical position, room and source position together; they must agree before
// readSome continues.
void XlReadStgStream::moveTo(uint32_t logical)
{
    uint16_t room = 0;
    const uint32_t file = translateStreamLocation(logical, room);
    auto it = std::lower_bound(m_pieces.begin(), m_pieces.end(), logical,
                               [](const Piece& p, uint32_t l) { return p.logical + p.length < l; });
    if (it == m_pieces.end())
        it = m_pieces.end() - 1;
    m_piece = static_cast<uint32_t>(it - m_pieces.begin());
    m_pos = logical;
    m_room = room;
    source().seek(static_cast<int32_t>(file), STG_START);
}

// Takes the next piece from the map without reading its header again, and throws if the current
// piece is the last.
void XlReadStgStream::readNextHostRecordHeader()
{
    if (m_piece + 1 >= m_pieces.size())
        bad();
    ++m_piece;
    const Piece& p = m_pieces[m_piece];
    m_pos = p.logical;
    m_room = p.length;
    source().seek(static_cast<int32_t>(p.data), STG_START);
}

void XlReadStgStream::seek(int32_t offset, SsrwOOSeekPos origin)
{
    int64_t logical = 0;
    if (origin == STG_START)
        logical = offset;
    else if (origin == STG_CUR)
        logical = static_cast<int64_t>(m_pos) + offset;
    else
        logical = static_cast<int64_t>(m_end) - offset;
    if (logical < 0 || logical > 0x7FFFFFFF)
        bad();
    // Maps further chunks until the target is covered. If none is left, moveTo throws for a
    // position beyond m_end.
    while (static_cast<uint32_t>(logical) > m_end && processNextStreamChunk())
    {
    }
    moveTo(static_cast<uint32_t>(logical));
}

uint32_t XlReadStgStream::getPos()
{
    return m_pos;
}

// Copies up to n bytes across pieces and returns how many it got; fewer means that no more drawing
// data follows or that the source read fell short.
uint32_t XlReadStgStream::readSome(unsigned char* out, uint32_t n)
{
    SsrwOOStream& s = source();
    uint32_t got = 0;
    while (n)
    {
        if (m_room == 0)
        {
            if (m_piece + 1 < m_pieces.size())
                readNextHostRecordHeader();
            else if (processNextStreamChunk())
                moveTo(m_pos);
            else
                break;
            continue;
        }
        const Piece& p = m_pieces[m_piece];
        const uint32_t file = p.data + (m_pos - p.logical);
        // The whole body is the deciphering region of an encrypted
        // workbook (a plain stream ignores the marks).
        const uint32_t body = p.header + 4;
        // The region is marked with the stream at the body's start, and only then does the stream
        // move on to the wanted byte. They differ after a partial read or behind a picture prefix.
        s.seek(static_cast<int32_t>(body), STG_START);
        s.MarkEncrypted(static_cast<int32_t>(body), static_cast<int32_t>(p.data + p.length), 0);
        if (file > body)
            s.seek(static_cast<int32_t>(file - body), STG_CUR);
        uint32_t c = std::min(m_room, n);
        const uint32_t want = c;
        s.read(out + got, &c);
        // Ends the region before the next record header is read, as that lies outside it.
        s.MarkEncrypted(0, 0, 0);
        m_pos += c;
        m_room -= c;
        got += c;
        n -= c;
        if (c != want)
            break;
    }
    return got;
}

// For the fixed-size values: a short read throws 15, with the position already moved past the
// bytes that were read.
void XlReadStgStream::readExactly(unsigned char* out, uint32_t n)
{
    if (readSome(out, n) != n)
        throw CsException(15);
}

void XlReadStgStream::read(void* buffer, uint32_t* ioCount)
{
    *ioCount = readSome(static_cast<unsigned char*>(buffer), *ioCount);
}

uint8_t XlReadStgStream::readByte()
{
    unsigned char b = 0;
    readExactly(&b, 1);
    return b;
}

int16_t XlReadStgStream::readLEshort()
{
    return static_cast<int16_t>(readLEword());
}

uint16_t XlReadStgStream::readLEword()
{
    unsigned char b[2];
    readExactly(b, 2);
    return static_cast<uint16_t>(getLE(b, 2));
}

int32_t XlReadStgStream::readLElong()
{
    return static_cast<int32_t>(readLEdword());
}

uint32_t XlReadStgStream::readLEdword()
{
    unsigned char b[4];
    readExactly(b, 4);
    return static_cast<uint32_t>(getLE(b, 4));
}

float XlReadStgStream::readLEfloat()
{
    const uint32_t bits = readLEdword();
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
}

double XlReadStgStream::readLEdouble()
{
    unsigned char b[8];
    readExactly(b, 8);
    const uint64_t bits = getLE(b, 8);
    double d = 0;
    std::memcpy(&d, &bits, 8);
    return d;
}

unsigned short XlReadStgStream::readLEwchar()
{
    return readLEword();
}

// Stops after a zero, which is stored and counted: a limit of 10 on two characters and a zero
// returns 3. If the limit comes first, the text has no terminator.
void XlReadStgStream::readLEwstring(int32_t* ioCount, unsigned short* out)
{
    int32_t i = 0;
    while (i < *ioCount)
    {
        out[i] = readLEwchar();
        if (out[i++] == 0)
            break;
    }
    *ioCount = i;
}

void XlReadStgStream::readString(int32_t* ioCount, char* out)
{
    int32_t i = 0;
    while (i < *ioCount)
    {
        out[i] = static_cast<char>(readByte());
        if (out[i++] == 0)
            break;
    }
    *ioCount = i;
}

// Counts all bytes up to the end of the workbook stream, including headers and unrelated records,
// so it can exceed what the logical stream still holds.
uint32_t XlReadStgStream::getBytesAvailableToRead()
{
    // What the workbook stream holds from the read position on.
    SsrwOOStream& s = source();
    uint16_t room = 0;
    const uint32_t file = m_pieces.empty() ? s.getPos() : translateStreamLocation(m_pos, room);
    const uint32_t at = s.getPos();
    const uint64_t size = static_cast<uint64_t>(at) + s.getBytesAvailableToRead();
    return file < size ? static_cast<uint32_t>(size - file) : 0;
}

// The writes go to the workbook stream at its own position and leave m_pos and m_room unchanged.
void XlReadStgStream::write(const void* buffer, uint32_t* ioCount) { source().write(buffer, ioCount); }
void XlReadStgStream::writeByte(unsigned char value) { source().writeByte(value); }
void XlReadStgStream::writeLEshort(int16_t value) { source().writeLEshort(value); }
void XlReadStgStream::writeLEword(uint16_t value) { source().writeLEword(value); }
void XlReadStgStream::writeLElong(int32_t value) { source().writeLElong(value); }
void XlReadStgStream::writeLEdword(uint32_t value) { source().writeLEdword(value); }
void XlReadStgStream::writeLEfloat(float value) { source().writeLEfloat(value); }
void XlReadStgStream::writeLEdouble(double value) { source().writeLEdouble(value); }
void XlReadStgStream::writeLEwchar(unsigned short value) { source().writeLEwchar(value); }
void XlReadStgStream::writeLEwstring(const unsigned short* text, int32_t* ioCount)
{
    source().writeLEwstring(text, ioCount);
}
// Closes the workbook stream itself, not just this view of it; finish is the call that merely
// detaches.
void XlReadStgStream::close(bool ignoreErrors) { source().close(ignoreErrors); }
void XlReadStgStream::setClass(const _SsrwOO_GUID* clsid) { source().setClass(clsid); }
SsrwOOStgInfo* XlReadStgStream::getInfo() { return source().getInfo(); }
