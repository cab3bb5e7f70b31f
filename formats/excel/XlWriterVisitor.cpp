/*
 * Puts record objects on a stream as a 16-bit id, a 16-bit length and a body, all little-endian.
 * Opening a record notes where its header starts, and closing it compares the bytes written with
 * the declared length and seeks back to correct a difference. Bodies too long for one record take
 * one of two routes: raw data is cut into pieces whose lengths are known beforehand, while strings
 * watch the room left and open CONTINUE records on demand. The string route passes along a limit,
 * an absolute stream position that must belong to the record now open.
 */
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlWriterVisitor.h"

#include "formats/excel/XlBof.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "formats/storage/OcText.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace XlRecordType;

// A full CONTINUE with its header: 4 + 8224 = 8228 bytes. Taking this from the limit of a CONTINUE
// gives back the position of its header, which is how writeBiffString finds its return value.
constexpr unsigned long kContinueSpan = 4 + XlWriterVisitor::kMaxBody;

long position(SsrwOOStream& s)
{
    return static_cast<long>(s.getPos());
}

// The characters of a string as written: its bytes when 8-bit (encoding 2)
// or UTF-16 (1); any other encoding as UTF-16.
struct Characters
{
    const unsigned char* bytes = nullptr;
    uint32_t count = 0;
    bool wide = false;
    std::vector<unsigned char> converted;
};

// The result may point into the string's own buffer instead of converted, so it holds only while s
// exists and keeps its text.
void charactersOf(const XlString& s, Characters& out)
{
    const OcText& t = s.text;
    const int32_t encoding = static_cast<int32_t>(t.m_encoding);
    out.count = t.m_length;
    if (encoding == 2 || encoding == 1)
    {
        out.wide = encoding == 1;
        if (!t.m_pBuffer)
            out.count = 0;
        // 8-bit text, and UTF-16 on a little-endian machine, is already in
        // the form written: no copy.
        const uint16_t probe = 1;
        // The first byte in memory of a 16-bit 1 is 1 on a little-endian machine and 0 on a
        // big-endian one.
        unsigned char low = 0;
        std::memcpy(&low, &probe, 1);
        if (!out.wide || low == 1)
        {
            out.bytes = out.count ? t.m_pBuffer : nullptr;
            return;
        }
        out.converted.resize(static_cast<size_t>(out.count) * (out.wide ? 2 : 1));
        if (out.wide)
        {
            const unsigned short* u = reinterpret_cast<const unsigned short*>(t.m_pBuffer);
            for (uint32_t i = 0; i < out.count; ++i)
            {
                out.converted[2 * i] = static_cast<unsigned char>(u[i]);
                out.converted[2 * i + 1] = static_cast<unsigned char>(u[i] >> 8);
            }
        }
        else if (out.count)
        {
            std::copy(t.m_pBuffer, t.m_pBuffer + out.count, out.converted.begin());
        }
        out.bytes = out.converted.data();
        return;
    }
    // Text of an older layout: its code page (0 meaning the western one)
    // converted to UTF-16.
    out.wide = true;
    out.count = 0;
    if (!t.m_pBuffer || t.m_length == 0)
        return;
    const CharacterEncodingEnums source =
        encoding == 0 ? static_cast<CharacterEncodingEnums>(1252) : t.m_encoding;
    // A code page that is not single-byte is taken to hold two bytes per character, so a length of
    // 5 hands 10 bytes to the conversion.
    const uint32_t bytesIn = OcText::isSingleByteEncoding(source) ? t.m_length : 2 * t.m_length;
    unsigned char* wide = nullptr;
    const int64_t n = OcText::convert(&wide, t.m_pBuffer, static_cast<CharacterEncodingEnums>(1), source, bytesIn);
    if (n < 0 || !wide)
    {
        // Unknown code page: the bytes as Latin-1.
        out.converted.resize(2 * static_cast<size_t>(t.m_length));
        for (uint32_t i = 0; i < t.m_length; ++i)
        {
            out.converted[2 * i] = t.m_pBuffer[i];
            out.converted[2 * i + 1] = 0;
        }
        out.count = t.m_length;
    }
    else
    {
        const unsigned short* u = reinterpret_cast<const unsigned short*>(wide);
        uint32_t units = static_cast<uint32_t>(n / 2);
        // Zero units at the end are not counted as characters; zeros before the last nonzero unit
        // stay.
        while (units && u[units - 1] == 0)
            --units;
        out.converted.resize(2 * static_cast<size_t>(units));
        for (uint32_t i = 0; i < units; ++i)
        {
            out.converted[2 * i] = static_cast<unsigned char>(u[i]);
            out.converted[2 * i + 1] = static_cast<unsigned char>(u[i] >> 8);
        }
        out.count = units;
        // The units are already copied into converted, so the buffer can go, unless it is the
        // string's own, which the string still needs.
        if (wide != t.m_pBuffer)
            delete[] wide;
    }
    out.bytes = out.converted.data();
}

} // namespace

XlWriterVisitor::XlWriterVisitor(SsrwOOStream* stream) : m_stream(stream), m_headerPos(-1), m_declared(0), m_open(false)
{
}

XlWriterVisitor::~XlWriterVisitor() {}

// Only the pointer changes. The header position, declared length and open state still describe the
// old stream, so switch streams between records, not inside one. The stream is never deleted here.
SsrwOOStream* XlWriterVisitor::setStream(SsrwOOStream* stream)
{
    SsrwOOStream* old = m_stream;
    m_stream = stream;
    return old;
}

// The count goes in by pointer and comes back as the number of bytes accepted; a short write
// throws 4. Zero bytes return early, which lets callers pass a null pointer for an empty body.
void XlWriterVisitor::writeBytes(const void* data, unsigned long n)
{
    if (n == 0)
        return;
    uint32_t count = static_cast<uint32_t>(n);
    m_stream->write(data, &count);
    if (count != n)
        throw CsException(4);
}

// The type is checked before anything is written, so a throw here leaves the stream as it was. The
// position and declared length are kept for endWrite and getRecordLimit.
void XlWriterVisitor::beginWrite(const XlRecord& record)
{
    const XlHeader& h = *record.getHeader();
    if (h.type == 0)
        throw CsException(15);
    m_headerPos = position(*m_stream);
    m_declared = h.length;
    m_open = true;
    m_stream->writeLEshort(h.type);
    m_stream->writeLEword(static_cast<uint16_t>(h.length));
}

// With a header at 100, a declared length of 20 and the stream now at 130, 26 body bytes were
// written: the length at 102 is patched to 26 and the stream returns to 130, where the next record
// starts. A second call does nothing, because the record is no longer open.
void XlWriterVisitor::endWrite()
{
    if (!m_open)
        return;
    m_open = false;
    const long end = position(*m_stream);
    const unsigned long written = static_cast<unsigned long>(end - m_headerPos - 4);
    if (written == m_declared)
        return;
    m_stream->seek(static_cast<int32_t>(m_headerPos + 2), STG_START);
    m_stream->writeLEword(static_cast<uint16_t>(written));
    m_stream->seek(static_cast<int32_t>(end), STG_START);
}

// Leaves the open-record state alone, so endWrite will not patch this header unless the caller
// sets that state itself, as checkContinue does.
void XlWriterVisitor::visit(XlHeader& header, unsigned char)
{
    if (header.type == 0)
        throw CsException(15);
    m_stream->writeLEshort(header.type);
    m_stream->writeLEword(static_cast<uint16_t>(header.length));
}

// With a header at 100, a declared length of 50 gives 154, while 10000 is capped to 8224 and gives
// 8328. Call it after beginWrite, which sets both values.
unsigned long XlWriterVisitor::getRecordLimit() const
{
    return static_cast<unsigned long>(m_headerPos) + 4 + std::min(m_declared, kMaxBody);
}

// The new header declares length 0, and the next endWrite, from here or from the caller, patches
// in the real one. A count larger than a whole CONTINUE still gets just one new record, so callers
// must loop over what remains.
void XlWriterVisitor::checkContinue(unsigned long count, unsigned long* limit)
{
    const unsigned long pos = static_cast<unsigned long>(position(*m_stream));
    if (pos + count <= *limit)
        return;
    endWrite();
    XlHeader header(kContinue, 0, 9);
    m_headerPos = position(*m_stream);
    visit(header, 9);
    m_declared = 0;
    m_open = true;
    *limit = static_cast<unsigned long>(m_headerPos) + kContinueSpan;
}

// 20000 bytes with a firstPart of 8224 go out as 8224, 8224 and 3552. The lengths are known in
// advance, so nothing is patched and the open-record state is not touched.
void XlWriterVisitor::writeDataAndContinues(const unsigned char* data, unsigned long total, unsigned long firstPart)
{
    unsigned long done = std::min(total, firstPart);
    writeBytes(data, done);
    while (done < total)
    {
        const unsigned long chunk = std::min(total - done, kMaxBody);
        m_stream->writeLEshort(kContinue);
        m_stream->writeLEword(static_cast<uint16_t>(chunk));
        writeBytes(data + done, chunk);
        done += chunk;
    }
}

unsigned long XlWriterVisitor::writeBiffString(const XlString* s, unsigned long* limit)
{
    return writeBiffString(s, limit, kCount16);
}

// Room for the count, flags, run count and extended length is requested in one piece, so these
// fields are not split between records. With kCount16, runs and an extended block that is 3 + 2 +
// 4 = 9 bytes.
unsigned long XlWriterVisitor::writeBiffString(const XlString* s, unsigned long* limit, XLBiffStringHdrType form)
{
    const unsigned long entry = *limit;
    Characters chars;
    if (s)
        charactersOf(*s, chars);
    const uint32_t runs = s ? s->runs.m_count : 0;
    const uint32_t ext = s && s->extendedText ? s->extendedTextLength : 0;
    const unsigned long extra = (runs ? 2 : 0) + (ext ? 4 : 0);
    switch (form)
    {
    case kCount16:
        checkContinue(extra + 3, limit);
        m_stream->writeLEword(static_cast<uint16_t>(chars.count));
        break;
    case kCount8:
        checkContinue(extra + 2, limit);
        m_stream->writeByte(static_cast<unsigned char>(chars.count));
        break;
    case kNoCount:
        checkContinue(extra + 1, limit);
        break;
    default:
        checkContinue(extra, limit);
        break;
    }
    unsigned char flags = chars.wide ? 1 : 0;
    if (ext)
        flags |= 0x04;
    if (runs)
        flags |= 0x08;
    m_stream->writeByte(flags);
    if (runs)
        m_stream->writeLEword(static_cast<uint16_t>(runs));
    if (ext)
        m_stream->writeLEdword(ext);
    const unsigned long last = writeBiffString(s, chars.count, flags, limit);
    if (last)
        return last;
    // The body began no CONTINUE, but the header fields may have; a moved limit shows that.
    return *limit != entry ? *limit - kContinueSpan : 0;
}

unsigned long XlWriterVisitor::writeBiffString(const XlString* s, unsigned long count, unsigned char flags,
                                               unsigned long* limit)
{
    const unsigned long entry = *limit;
    Characters chars;
    if (s)
        charactersOf(*s, chars);
    const bool wide = (flags & 1) != 0;
    // The characters in the form the flags announce.
    std::vector<unsigned char> narrowed;
    // The caller's flags win over the string's own form. Widening leaves the high bytes at the
    // zero set by resize; narrowing keeps just the low byte, so 0x20AC becomes 0xAC.
    const unsigned char* bytes = chars.bytes;
    unsigned long n = std::min<unsigned long>(count, chars.count);
    if (wide && !chars.wide)
    {
        narrowed.resize(2 * n);
        for (unsigned long i = 0; i < n; ++i)
            narrowed[2 * i] = bytes[i];
        bytes = narrowed.data();
    }
    else if (!wide && chars.wide)
    {
        narrowed.resize(n);
        for (unsigned long i = 0; i < n; ++i)
            narrowed[i] = bytes[2 * i];
        bytes = narrowed.data();
    }
    const unsigned long width = wide ? 2 : 1;
    unsigned long remaining = n * width;
    const unsigned char* p = bytes;

    auto roomNow = [&]() -> unsigned long {
        const unsigned long pos = static_cast<unsigned long>(position(*m_stream));
        return *limit > pos ? *limit - pos : 0;
    };
    // 16-bit characters never split: an odd room leaves a byte unused.
    auto characterRoom = [&]() -> unsigned long {
        // For 5000 wide characters and a room of 101, 50 go into this record. The next holds a
        // flag byte and, of its remaining 8223 bytes, uses 8222 for 4111 characters; the last 839
        // go into a third record.
        unsigned long room = roomNow();
        if (wide && (room & 1))
        {
            --room;
            if (remaining > room)
                --*limit;
        }
        return room;
    };

    // A surrogate pair never splits either: readers decode each record's
    // characters on their own.
    auto piece = [&](unsigned long room) -> unsigned long {
        unsigned long now = std::min(room, remaining);
        if (wide && now < remaining && now >= 2)
        {
            // If a cut after 100 bytes would end on a high surrogate, 98 are written and the pair
            // opens the next record.
            const unsigned unit = static_cast<unsigned>(p[now - 2] | (p[now - 1] << 8));
            if (unit >= 0xD800 && unit <= 0xDBFF)
                now -= 2;
        }
        return now;
    };

    unsigned long room = characterRoom();
    unsigned long now = piece(room);
    writeBytes(p, now);
    p += now;
    remaining -= now;
    // Each CONTINUE that carries on the characters starts with a byte repeating the width bit, so
    // the room is measured after that byte.
    while (remaining)
    {
        checkContinue(remaining, limit);
        m_stream->writeByte(static_cast<unsigned char>(flags & 1));
        room = characterRoom();
        now = piece(room);
        writeBytes(p, now);
        p += now;
        remaining -= now;
    }

    // Runs continue whole, without a leading byte.
    uint32_t runsLeft = (s && (flags & 0x08)) ? s->runs.m_count : 0;
    uint32_t runIndex = 0;
    // A run takes 4 bytes. With 5 runs and a room of 10, two are written and the other three need
    // 12 bytes, which forces a CONTINUE; the 2 unused bytes are not padded, as endWrite patches
    // the length.
    room = roomNow();
    while (runsLeft)
    {
        uint32_t take = runsLeft;
        if (4ul * runsLeft > room)
            take = static_cast<uint32_t>(room / 4);
        for (uint32_t i = 0; i < take; ++i, ++runIndex)
        {
            const unsigned short* r = s->runs[runIndex];
            m_stream->writeLEword(r ? r[0] : 0);
            m_stream->writeLEword(r ? r[1] : 0);
        }
        runsLeft -= take;
        if (!runsLeft)
            break;
        checkContinue(4ul * runsLeft, limit);
        room = roomNow();
    }

    // The extended block continues byte-wise; its first piece fills a room
    // rounded down to whole 4-byte units.
    const uint32_t ext = (s && (flags & 0x04) && s->extendedText) ? s->extendedTextLength : 0;
    if (ext)
    {
        unsigned long left = ext;
        const unsigned char* q = s->extendedText;
        room = roomNow();
        // With a room of 11 and 9 bytes left, 8 are written and the limit drops by 3. Without that
        // drop the ninth byte would still fit here and no CONTINUE would begin.
        if (room % 4)
        {
            const unsigned long cut = room % 4;
            room -= cut;
            if (left > room)
                *limit -= cut;
        }
        now = std::min(room, left);
        writeBytes(q, now);
        q += now;
        left -= now;
        while (left)
        {
            checkContinue(left, limit);
            room = roomNow();
            now = std::min(room, left);
            writeBytes(q, now);
            q += now;
            left -= now;
        }
    }
    // The limit is lowered only when another CONTINUE must follow, so after the last one it still
    // lies a full span past that header.
    return *limit > entry ? *limit - kContinueSpan : 0;
}

// The header's type is filled in just for the write and goes back to 0 afterwards, also when the
// write throws. Up to 65535 bytes stay in one record; 70000 become eight pieces of 8224 and one of
// 4208.
bool XlWriterVisitor::visit(XlGenericRecord& record)
{
    XlHeader& h = *record.getHeader();
    h.type = record.recordType;
    const unsigned long n = record.contents ? record.contentsLength : 0;
    try
    {
        if (n <= 0xFFFF)
        {
            h.length = static_cast<uint32_t>(n);
            beginWrite(record);
            writeBytes(record.contents, n);
            endWrite();
        }
        else
        {
            // Made in memory past one record's reach: split at the limit.
            h.length = static_cast<uint32_t>(kMaxBody);
            beginWrite(record);
            // The length just written is exact for the first piece. Left open, the record would
            // have its length patched by a later endWrite to span the CONTINUE records too.
            m_open = false;
            writeDataAndContinues(record.contents, n, kMaxBody);
        }
    }
    catch (...)
    {
        h.type = 0;
        throw;
    }
    h.type = 0;
    return true;
}

bool XlWriterVisitor::visit(XlContinue& record)
{
    record.getHeader()->length = record.content ? record.contentLength : 0;
    beginWrite(record);
    writeBytes(record.content, record.content ? record.contentLength : 0);
    endWrite();
    return true;
}

// The body size follows code: 4 bytes for 0, 6 for 1 to 4, 8 for 8, and 16 for other values from 5
// up.
bool XlWriterVisitor::visit(XlBof& record)
{
    record.getHeader()->length = static_cast<uint32_t>(record.getPersistLength());
    const unsigned char code = record.verifyExcelVersion();
    beginWrite(record);
    SsrwOOStream& s = *m_stream;
    s.writeLEword(record.biffVersion);
    s.writeLEword(static_cast<uint16_t>(record.substreamType));
    if (code != 0)
        s.writeLEword(record.build);
    if (code >= 5)
        s.writeLEword(record.year);
    if (code >= 5 && code != 8)
    {
        s.writeLEdword(record.historyFlags & 0x0000017Fu);
        s.writeLEdword(record.lowestVersion);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlEof& record)
{
    record.getHeader()->length = 0;
    beginWrite(record);
    endWrite();
    return true;
}

// Writes no header, so the caller must have a record open. The range takes 6 bytes with byte
// columns, which keep just the low 8 bits, and 8 bytes otherwise.
bool XlWriterVisitor::visit(XlRef& ref)
{
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(ref.firstRow);
    s.writeLEshort(ref.lastRow);
    if (ref.byteColumns)
    {
        s.writeByte(static_cast<unsigned char>(ref.firstColumn));
        s.writeByte(static_cast<unsigned char>(ref.lastColumn));
    }
    else
    {
        s.writeLEshort(ref.firstColumn);
        s.writeLEshort(ref.lastColumn);
    }
    return true;
}

// Also without a header: 36 bytes, made of two single bytes, one 16-bit and eight 32-bit values.
bool XlWriterVisitor::visit(XlSec& sec)
{
    SsrwOOStream& s = *m_stream;
    s.writeByte(sec.version);
    s.writeByte(sec.kind);
    s.writeLEshort(sec.mode);
    s.writeLElong(sec.modificationDate);
    s.writeLElong(sec.sectionId);
    s.writeLElong(sec.referenceConstant);
    s.writeLElong(sec.alias);
    s.writeLElong(sec.subPart);
    s.writeLElong(sec.nextSection);
    s.writeLElong(sec.controlBlock);
    s.writeLElong(sec.referenceNumber);
    return true;
}
