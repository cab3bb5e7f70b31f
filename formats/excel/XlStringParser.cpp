/*
 * Turns a stored string into an XlString, or only measures it, while following it across CONTINUE
 * records. The overloads of parse narrow down to one that works in three stages, characters,
 * formatting runs and extended block, each taking what the current record still holds and then
 * calling crossInto for the next. A local count of bytes left and m_recordEnd move together at
 * each crossing. Sizes are checked against the stream before buffers are allocated, and the
 * finished buffers are handed over to the output string.
 */
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlStreamIo.h"
#include "formats/excel/XlStringParser.h"

#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace XlRecordType;

// The difference is taken in signed 64 bits, so a position past the record's end gives a negative
// count that callers can test, not a huge unsigned one.
int64_t bytesLeft(SsrwOOStream& stream, long recordEnd)
{
    return static_cast<int64_t>(recordEnd) - static_cast<int64_t>(stream.getPos());
}

void skip(SsrwOOStream& stream, uint32_t n)
{
    // Callers pass 0 freely, for instance when a record ends exactly after a character; the stream
    // is then left untouched.
    if (n == 0)
        return;
    if (stream.getBytesAvailableToRead() < n)
        throw CsException(3002);
    stream.seek(static_cast<int32_t>(n), STG_CUR);
}

// Reads the header of the record a string continues into; it must be
// CONTINUE.
uint32_t crossInto(SsrwOOStream& stream, XlString& out, long& recordEnd)
{
    // On return the stream stands on the first body byte, recordEnd is moved to the end of the new
    // body, and the result is the number of bytes that body holds.
    int16_t type = 0;
    const uint32_t length = XlReadContinuationHeader(stream, type);
    if (type != kContinue)
    {
        // Text or runs may already have been handed to the string by now, so it is emptied before
        // the throw and the caller never sees half of it.
        out.reset();
        throw CsException(3003);
    }
    recordEnd = static_cast<long>(stream.getPos()) + static_cast<long>(length);
    return length;
}

} // namespace

uint32_t XlReadContinuationHeader(SsrwOOStream& stream, int16_t& type)
{
    // Record headers are stored in plain even in an enciphered stream, so the old region has to be
    // cleared before the type and length are read.
    stream.MarkEncrypted(0, 0, 0);
    if (stream.getBytesAvailableToRead() < 4)
        throw CsException(3002);
    type = stream.readLEshort();
    const uint32_t length = stream.readLEword();
    // The whole body must be present before its range is marked; callers may then rely on the
    // returned length.
    if (stream.getBytesAvailableToRead() < length)
        throw CsException(3002);
    const int32_t start = static_cast<int32_t>(stream.getPos());
    stream.MarkEncrypted(start, start + static_cast<int32_t>(length), 0);
    return length;
}

long XlStringParser::parse(SsrwOOStream& stream, long recordEnd, XlString& out)
{
    if (bytesLeft(stream, recordEnd) < 3)
        throw CsException(3002);
    // The count takes 2 bytes and the flags 1, hence the check for 3 above and the 3 added to what
    // the inner parse consumed.
    const long count = stream.readLEword();
    const unsigned char flags = stream.readByte();
    return 3 + parse(stream, count, flags, recordEnd, out);
}

long XlStringParser::parseSize(SsrwOOStream& stream, long recordEnd)
{
    // The store switch belongs to the object, so it is put back on both ways out; otherwise a
    // failed measurement would leave later parses storing nothing.
    const bool store = m_store;
    m_store = false;
    XlString scratch;
    long n = 0;
    try
    {
        n = parse(stream, recordEnd, scratch);
    }
    catch (...)
    {
        m_store = store;
        throw;
    }
    m_store = store;
    return n;
}

long XlStringParser::parse(SsrwOOStream& stream, long count, unsigned char flags, long recordEnd, XlString& out)
{
    out.reset();
    m_recordEnd = recordEnd;
    if (count < 0)
        throw CsException(3002);
    // Taken after count and flags, so the result covers neither; the overload that reads them adds
    // their 3 bytes itself.
    const uint32_t start = stream.getPos();
    int64_t left = bytesLeft(stream, recordEnd);
    if (left < 0)
        throw CsException(3002);

    // The header is never split: its fields lie in this record.
    uint32_t runCount = 0;
    uint32_t extLength = 0;
    // The run count comes before the extended length whichever flags are set, so these two blocks
    // must keep their order.
    if (flags & 0x08)
    {
        if (left < 2)
            throw CsException(3002);
        runCount = stream.readLEword();
        left -= 2;
    }
    if (flags & 0x04)
    {
        if (left < 4)
            throw CsException(3002);
        extLength = stream.readLEdword();
        left -= 4;
    }
    // Nothing is allocated for more than the stream still holds.
    const uint64_t needed = static_cast<uint64_t>(count) * ((flags & 1) ? 2u : 1u) + 4ull * runCount + extLength;
    // The sum is 64-bit so that large lengths cannot wrap. Ten 16-bit characters with 2 runs and
    // no extended block need 20 + 8 = 28 bytes.
    if (needed > stream.getBytesAvailableToRead())
        throw CsException(3002);

    // Characters. wide tells the buffer's form; the segment's own width may
    // differ after a continuation byte.
    bool wide = (flags & 1) != 0;
    bool segmentWide = wide;
    const uint32_t n = static_cast<uint32_t>(count);
    std::unique_ptr<unsigned char[]> narrow;
    std::unique_ptr<unsigned short[]> units;
    if (m_store)
    {
        if (wide)
        {
            // One unit more than the count leaves room for the terminating zero, so an empty
            // string still gets a buffer.
            units.reset(new unsigned short[n + 1]);
            units[n] = 0;
        }
        else
        {
            narrow.reset(new unsigned char[n + 1]);
            narrow[n] = 0;
        }
    }
    std::vector<unsigned char> chunk;
    uint32_t done = 0;
    while (true)
    {
        const uint32_t width = segmentWide ? 2 : 1;
        const uint32_t remaining = n - done;
        uint32_t take = remaining;
        // Only whole characters are taken. With 5 wide characters to come and 7 bytes left, 10 >
        // 7, so 3 characters (6 bytes) are read and 1 byte stays over.
        const bool fits = static_cast<int64_t>(remaining) * width <= left;
        if (!fits)
            take = static_cast<uint32_t>(left / width);
        const uint32_t bytes = take * width;
        if (m_store && segmentWide)
        {
            // Read into the units' own bytes, then put each unit together
            // from its two bytes (in place: a unit reads only its own).
            unsigned char* raw = reinterpret_cast<unsigned char*>(units.get() + done);
            readExactly(stream, raw, bytes);
            for (uint32_t i = 0; i < take; ++i)
            {
                const unsigned char lo = raw[2 * i];
                const unsigned char hi = raw[2 * i + 1];
                units[done + i] = static_cast<unsigned short>(lo | hi << 8);
            }
        }
        else if (m_store && wide)
        {
            // An 8-bit segment of a string already held as 16-bit units goes through a side
            // buffer, because each byte has to be widened to a unit.
            chunk.resize(bytes);
            readExactly(stream, chunk.data(), bytes);
            for (uint32_t i = 0; i < take; ++i)
                units[done + i] = chunk[i];
        }
        else if (m_store)
        {
            if (bytes)
                readExactly(stream, narrow.get() + done, bytes);
        }
        else
        {
            skip(stream, bytes);
        }
        done += take;
        left -= bytes;
        // Tested before crossing: a string that ends exactly with its record must not consume the
        // header of the record after it.
        if (done == n)
            break;
        // An odd byte left before a 16-bit continuation is not a character.
        skip(stream, static_cast<uint32_t>(left));
        const uint32_t length = crossInto(stream, out, m_recordEnd);
        // Each character continuation opens with a repeated flag byte, of which only bit 0 is used
        // here; an empty body cannot supply it.
        if (length < 1)
            throw CsException(3002);
        const unsigned char again = stream.readByte();
        left = static_cast<int64_t>(length) - 1;
        segmentWide = (again & 1) != 0;
        // The first wide segment after narrow ones moves the characters read so far into 16-bit
        // units. The buffer never goes back: later 8-bit segments are widened instead.
        if (segmentWide && !wide && m_store)
        {
            units.reset(new unsigned short[n + 1]);
            for (uint32_t i = 0; i < done; ++i)
                units[i] = narrow[i];
            units[n] = 0;
            narrow.reset();
        }
        if (segmentWide)
            wide = true;
    }
    if (m_store)
    {
        // Ownership passes with release(), so the buffers are not freed here. The size is in bytes
        // with the terminator, the length in characters: 3 wide characters give 8 and 3.
        if (wide)
            out.takeString(reinterpret_cast<unsigned char*>(units.release()), (n + 1) * 2ul, n,
                           static_cast<CharacterEncodingEnums>(1));
        else
            out.takeString(narrow.release(), n + 1ul, n, static_cast<CharacterEncodingEnums>(2));
    }

    // Formatting runs continue whole, without a leading byte.
    uint32_t runsLeft = runCount;
    while (runsLeft)
    {
        // A run is 4 bytes and is not split. With 3 runs due and 10 bytes left, 2 are read, the
        // last 2 bytes are skipped and the third comes from the next record.
        uint32_t take = runsLeft;
        if (4ll * runsLeft > left)
            take = static_cast<uint32_t>(left / 4);
        for (uint32_t i = 0; i < take; ++i)
        {
            const unsigned short first = stream.readLEword();
            const unsigned short font = stream.readLEword();
            if (m_store)
                out.appendRun(first, font);
        }
        runsLeft -= take;
        left -= 4ll * take;
        if (!runsLeft)
            break;
        skip(stream, static_cast<uint32_t>(left));
        // No flag byte is repeated here, so the full body length counts as left.
        left = crossInto(stream, out, m_recordEnd);
    }

    // The extended block continues byte-wise.
    if (extLength)
    {
        std::unique_ptr<unsigned char[]> ext(m_store ? new unsigned char[extLength]() : nullptr);
        uint32_t got = 0;
        while (true)
        {
            // The take may be 0 when the runs or characters used up the record; the loop then
            // simply crosses into the next one.
            const uint32_t take = static_cast<uint32_t>(std::min<int64_t>(extLength - got, left));
            if (m_store)
                readExactly(stream, ext.get() + got, take);
            else
                skip(stream, take);
            got += take;
            left -= take;
            if (got == extLength)
                break;
            left = crossInto(stream, out, m_recordEnd);
        }
        if (m_store)
            out.setExtendedText(ext.release(), extLength);
    }
    // Measured by position, so CONTINUE headers, repeated flag bytes and skipped remainders are
    // all counted.
    return static_cast<long>(stream.getPos() - start);
}
