// Writing the records that describe the document as a whole.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdDocumentPropertiesLayout.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace {

// Turns document-wide tables into bytes and places them in a stream. The recordBytes overloads
// build a whole record in memory, so a value that doesn't fit can throw before the stream or the
// entry is touched. The matching write then passes the bytes to emit, which notes position and
// length in the FCLCB entry. The customization record is assembled inside its own write instead,
// because it holds stream positions. Numbers go out low byte first, and a table or slip without
// items yields no bytes, so its entry gets length zero.
typedef std::vector<unsigned char> Bytes;

void put8(Bytes& b, uint32_t v) { b.push_back(static_cast<unsigned char>(v)); }
void put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// A 16-bit count, then the units; longer texts are cut to what the count holds.
void putCounted16(Bytes& b, const CsString& s)
{
    const uint32_t n = std::min<uint32_t>(s.m_ulCount, 0xFFFF);
    put16(b, n);
    for (uint32_t i = 0; i < n; ++i)
        put16(b, s.m_pBuffer[i]);
}
// An 8-bit text with a 16-bit count that includes its closing zero byte.
void putText8(Bytes& b, const CsString& s)
{
    // The cut is one lower than in putCounted16, because the count written is n + 1: a text of
    // 65535 units keeps 65534, and the count becomes 0xFFFF instead of wrapping to 0.
    const uint32_t n = std::min<uint32_t>(s.m_ulCount, 0xFFFE);
    put16(b, n + 1);
    for (uint32_t i = 0; i < n; ++i)
        put8(b, s.m_pBuffer[i] & 0xFF);
    put8(b, 0);
}

// The position is taken before writing, so fc is where the record begins. An empty record still
// gets a valid position, with lcb 0. The stream reports through n how many bytes it took, and a
// short write throws CsException(1).
void emit(const Bytes& b, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream)
{
    entry.fc = static_cast<int32_t>(stream.getPos());
    entry.lcb = static_cast<uint32_t>(b.size());
    if (b.empty())
        return;
    uint32_t n = static_cast<uint32_t>(b.size());
    stream.write(b.data(), &n);
    if (n != b.size())
        throw CsException(1);
}

// Overwrites four bytes in place and never grows the vector, so callers must make sure that at + 4
// does not pass its end.
void set32(Bytes& b, uint32_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

Bytes WrdRecordWriter::recordBytes(const WrdDocumentProperties& dop)
{
    // A longer record read from a file (a later Word's options after the
    // fields written here) keeps its further bytes as they were.
    Bytes out(std::max<size_t>(kDocumentPropertiesLength, dop.storedBytes.size()), 0);
    // The stored bytes go in first and the fields are laid over them; the other way round, old
    // values would undo changes made to the properties.
    std::copy(dop.storedBytes.begin(), dop.storedBytes.end(), out.begin());
    storeDocumentPropertiesRecord(dop, out.data());
    return out;
}

void WrdRecordWriter::write(const WrdDocumentProperties& dop, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    emit(recordBytes(dop), entry, stream);
}

void WrdRecordWriter::write(const WrdCustomization& c, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream)
{
    Bytes b;
    if (c.rawBytes.m_pBuffer && c.rawBytes.m_length)
        b.assign(c.rawBytes.m_pBuffer, c.rawBytes.m_pBuffer + c.rawBytes.m_length);
    // This must be read before emit moves the stream on; it is the same position that emit puts in
    // entry.fc.
    const uint32_t position = stream.getPos();
    // Positions inside the record move with it; a pair outside the bytes is
    // left alone.
    for (uint32_t i = 0; i < c.offsetPairs.m_count; ++i) {
        const WrdOffsetPairList::OffsetPair& p = c.offsetPairs.at(i);
        // The first number says where in the record to patch, the second is a distance from the
        // record's start. With the record at 1000, a pair (6, 24) stores 1024 in bytes 6 to 9,
        // which needs at least 10 bytes. The sum is made in 64 bits so that adding 4 cannot
        // overflow.
        if (p.first >= 0 && uint64_t(p.first) + 4 <= b.size())
            set32(b, static_cast<uint32_t>(p.first), position + static_cast<uint32_t>(p.second));
    }
    emit(b, entry, stream);
}

Bytes WrdRecordWriter::recordBytes(const WrdRoutingSlip& slip)
{
    Bytes b;
    if (slip.getNumberOfRecipients() == 0)
        return b;
    put16(b, slip.fHeaderFlag1 ? 1 : 0);
    put16(b, slip.fHeaderFlag2 ? 1 : 0);
    put16(b, slip.fHeaderFlag3 ? 1 : 0);
    put16(b, 0);
    put16(b, static_cast<uint32_t>(slip.headerValue5) & 0xFFFF);
    put16(b, slip.headerValue6);
    put16(b, slip.fHeaderFlag7 ? 1 : 0);
    const uint32_t count = std::min<uint32_t>(slip.getNumberOfRecipients(), 0xFFFF);
    put16(b, count);
    putText8(b, slip.text1);
    putText8(b, slip.text2);
    putText8(b, slip.text3);
    putText8(b, slip.text4);
    for (uint32_t i = 0; i < count; ++i) {
        const WrdRoutingRecipient& r = *slip.getRoutingRecipient(static_cast<unsigned short>(i));
        const Bytes block = r.joinMailParameters();
        // The 28 bytes run from this size field through the fHasExtra byte: 2 + 2 + 4 + 16 + 2 + 1
        // + 1. A 10-byte block with the extra fields gives 42. The four zero bytes beside the
        // block and the name are not counted.
        const uint32_t size = static_cast<uint32_t>(block.size()) + 28 + (r.fHasExtra ? 4 : 0);
        if (size > 0xFFFF)
            throw CsException(1004);
        const uint32_t nameLength = std::min<uint32_t>(r.name.m_ulCount, 0xFFFE);
        put16(b, size);
        put16(b, nameLength + 1);
        put32(b, 0);
        b.insert(b.end(), r.guid.bytes, r.guid.bytes + 16);
        put16(b, r.fSlashSeparated ? 1 : 0);
        put8(b, r.fRecipientFlag1 ? 1 : 0);
        put8(b, r.fHasExtra ? 1 : 0);
        if (r.fHasExtra) {
            put8(b, r.extraByte1);
            put8(b, r.extraByte2);
            put16(b, r.extraWord);
        }
        // The four zero bytes are written once for a recipient: before the block if it is
        // slash-separated, otherwise after it.
        if (r.fSlashSeparated)
            put32(b, 0);
        b.insert(b.end(), block.begin(), block.end());
        if (!r.fSlashSeparated)
            put32(b, 0);
        for (uint32_t k = 0; k < nameLength; ++k)
            put8(b, r.name.m_pBuffer[k] & 0xFF);
        put8(b, 0);
    }
    return b;
}

void WrdRecordWriter::write(const WrdRoutingSlip& slip, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream)
{
    emit(recordBytes(slip), entry, stream);
}

// Names and values go out in two passes: first the names, each with its two extra words (the 4 in
// the header is their size in bytes), then the values. Only the shared order ties a value to its
// name, so both loops must use the same n and the same indexes.
Bytes WrdRecordWriter::recordBytes(const WrdVariableTable& table)
{
    Bytes b;
    const uint32_t n = std::min<uint32_t>(table.getNumberOfVariables(), 0xFFFF);
    if (n == 0)
        return b;
    put16(b, 0xFFFF);
    put16(b, n);
    put16(b, 4);
    for (uint32_t i = 0; i < n; ++i) {
        const WrdVariable& v = table.getVariable(i);
        putCounted16(b, v.name);
        put16(b, v.extra1);
        put16(b, v.extra2);
    }
    for (uint32_t i = 0; i < n; ++i)
        putCounted16(b, table.getVariable(i).value);
    return b;
}

void WrdRecordWriter::write(const WrdVariableTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    emit(recordBytes(table), entry, stream);
}

Bytes WrdRecordWriter::recordBytes(const WrdVersionInfoTable& table)
{
    Bytes b;
    const uint32_t n = table.getNumberOfVersions();
    if (n == 0)
        return b;
    put16(b, table.header);
    put32(b, n);
    for (uint32_t i = 0; i < n; ++i) {
        const WrdVersionInfo& v = *table.getVersionInfo(i);
        // The entry as read, with value, date and text laid over it.
        Bytes entry(v.storedBytes.begin(), v.storedBytes.begin() + std::min<size_t>(v.storedBytes.size(), 22));
        // Short stored entries are padded with zeros to 22 bytes, so the value at 10 to 13 and the
        // date at 14 to 17 fall inside the entry.
        entry.resize(22, 0);
        set32(entry, 10, static_cast<uint32_t>(v.value));
        char dttm[4];
        writeBuffer(v.dateTime, dttm, true);
        std::copy(dttm, dttm + 4, entry.begin() + 14);
        // The count written below is in 16-bit units and includes the 11 units of the fixed part,
        // hence the lower limit. A text of 5 units makes 32 bytes, written as 16.
        const uint32_t units = std::min<uint32_t>(v.text.m_ulCount, 0xFFFF - 11);
        for (uint32_t k = 0; k < units; ++k)
            put16(entry, v.text.m_pBuffer[k]);
        put16(b, static_cast<uint32_t>(entry.size() / 2));
        b.insert(b.end(), entry.begin(), entry.end());
    }
    return b;
}

void WrdRecordWriter::write(const WrdVersionInfoTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    emit(recordBytes(table), entry, stream);
}

// Writes n + 1 positions, then n entries of 12 bytes, 16n + 4 bytes in all. No count is stored; it
// follows from the length: 36 bytes mean two entries.
Bytes WrdRecordWriter::recordBytes(const WrdWorkBookTable& table)
{
    Bytes b;
    const uint32_t n = table.getNumberOfWorkBooks();
    if (n == 0)
        return b;
    for (uint32_t i = 0; i < n; ++i)
        put32(b, static_cast<uint32_t>(table.getCP(i)));
    put32(b, static_cast<uint32_t>(table.lastCP));
    for (uint32_t i = 0; i < n; ++i) {
        const WrdWorkBook& w = *table.getWorkBook(i);
        put16(b, static_cast<uint16_t>(w.fn));
        put16(b, w.grfwkb);
        put16(b, static_cast<uint16_t>(w.lvl));
        // fnpt takes the low four bits and fnpd the twelve above: 3 and 5 give 0x53.
        put16(b, static_cast<uint16_t>((w.fnpt & 0xF) | w.fnpd << 4));
        put32(b, static_cast<uint32_t>(w.doc));
    }
    return b;
}

void WrdRecordWriter::write(const WrdWorkBookTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    emit(recordBytes(table), entry, stream);
}

// Map and starts keep the table's order, while ends are sorted. An index after the starts
// therefore links a range to its end.
void WrdRecordWriter::recordBytes(const WrdUserRestrictionTable& table, Bytes& map, Bytes& starts, Bytes& ends)
{
    map.clear();
    starts.clear();
    ends.clear();
    const uint32_t n = table.getNumberOfUserRestrictions();
    if (n == 0)
        return;
    put16(map, 0xFFFF);
    put32(map, n);
    put16(map, 8);
    std::vector<int32_t> sorted(n);
    for (uint32_t i = 0; i < n; ++i) {
        const WrdUserRestriction& r = *table.getUserRestriction(i);
        put16(map, 0);
        put16(map, static_cast<uint16_t>(r.userIndex));
        put16(map, 1);
        put32(map, 0);
        sorted[i] = r.endCP;
    }
    std::sort(sorted.begin(), sorted.end());
    for (int32_t cp : sorted)
        put32(ends, static_cast<uint32_t>(cp));
    put32(ends, static_cast<uint32_t>(table.lastCP));
    for (uint32_t i = 0; i < n; ++i)
        put32(starts, static_cast<uint32_t>(table.getUserRestriction(i)->startCP));
    put32(starts, static_cast<uint32_t>(table.lastCP));
    // Ranges ending at the same place take distinct indexes in table order.
    std::vector<bool> taken(n, false);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t end = table.getUserRestriction(i)->endCP;
        // Ends 30, 10, 10 sort to 10, 10, 30, and the ranges get indexes 2, 0, 1. The search finds
        // the first equal end and the loop steps past those in use. It stays within the equal
        // ends, since there are as many of them as ranges ending there.
        uint32_t k = static_cast<uint32_t>(std::lower_bound(sorted.begin(), sorted.end(), end) - sorted.begin());
        while (taken[k])
            ++k;
        taken[k] = true;
        put16(starts, k);
        put32(starts, 0);
    }
}

void WrdRecordWriter::write(const WrdUserRestrictionTable& table, WrdFileInformationBlock::FCLCB& map,
                            WrdFileInformationBlock::FCLCB& starts, WrdFileInformationBlock::FCLCB& ends,
                            SsrwOOStream& stream)
{
    Bytes m, s, e;
    recordBytes(table, m, s, e);
    emit(m, map, stream);
    emit(e, ends, stream);
    emit(s, starts, stream);
}
