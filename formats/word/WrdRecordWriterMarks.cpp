// The records of names, fields and bookmarks: string tables, FLDs and BKFs.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <vector>

namespace {

// Writes string tables, field descriptors and bookmark starts straight to the stream, without
// building the record first. The two string tables set both position and length in their FCLCB
// entry. The field and bookmark tables only add their size to the length, so the caller must have
// set the entry beforehand, for whatever part precedes the descriptors. Text from both string
// tables passes through writeUnits, which puts units out low byte first and throws on a short
// write.
void writeUnits(SsrwOOStream& s, const unsigned short* units, uint32_t n)
{
    std::vector<unsigned char> bytes(2u * n);
    for (uint32_t i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    uint32_t count = 2u * n;
    // With no units the stream is not called; count stays 0 and passes the check below.
    if (n)
        s.write(bytes.data(), &count);
    if (count != 2u * n)
        throw CsException(1);
}

} // namespace

void WrdRecordWriter::write(const WrdStringTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    entry.fc = static_cast<int32_t>(start);
    for (uint32_t i = 0; i < table.getNumberOfStrings(); ++i) {
        const CsString* string = table.getString(static_cast<uint16_t>(i));
        // A string without even its terminating unit is written empty.
        const uint32_t n = string->m_ulCount ? string->m_ulCount - 1u : 0u;
        // The stored count of a string includes its terminating unit, which is not written: a
        // count of 6 writes the length 5 and five units.
        if (n > 0xFFFFu)
            throw CsException(2001);
        s.writeLEword(static_cast<uint16_t>(n));
        writeUnits(s, string->m_pBuffer, n);
    }
    entry.lcb = s.getPos() - start;
}

void WrdRecordWriter::write(const WrdStringWithDataTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    // All limits are checked before the first byte, so a refused table leaves the stream and the
    // entry as they were.
    if (table.numberOfStrings > 0xFFFFu)
        throw CsException(2001);
    for (uint32_t i = 0; i < table.numberOfStrings; ++i)
        if (table.getStringData(i).string.m_ulCount > 0xFFFFu)
            throw CsException(2001);
    const uint32_t start = s.getPos();
    entry.fc = static_cast<int32_t>(start);
    s.writeLEword(0xFFFF);
    s.writeLEword(static_cast<uint16_t>(table.numberOfStrings));
    s.writeLEword(table.extraDataSize);
    std::vector<unsigned char> extra(table.extraDataSize);
    for (uint32_t i = 0; i < table.numberOfStrings; ++i) {
        const WrdStringWithDataTable::StringData& e = table.getStringData(i);
        // Here the string's count is written in full; no terminating unit is taken off, unlike in
        // the plain string table.
        s.writeLEword(static_cast<uint16_t>(e.string.m_ulCount));
        writeUnits(s, e.string.m_pBuffer, e.string.m_ulCount);
        if (table.extraDataSize) {
            // Short data is filled up with zeros and long data cut, so items keep one size: 2
            // bytes of data in a 4-byte field are followed by two zeros. The buffer is reused, so
            // without the zeros a previous string's bytes would remain.
            for (uint16_t k = 0; k < table.extraDataSize; ++k)
                extra[k] = e.data && k < e.dataSize ? e.data[k] : 0;
            uint32_t count = table.extraDataSize;
            s.write(extra.data(), &count);
            if (count != table.extraDataSize)
                throw CsException(1);
        }
    }
    entry.lcb = s.getPos() - start;
}

void WrdRecordWriter::write(const WrdFieldDescriptor& d, SsrwOOStream& s)
{
    uint8_t first, second;
    if (d.characterType == 19) {
        // 0x93 is character 19 (0x13) with the top bit set; a page field goes without that bit.
        first = d.getFieldType() == eFieldPage ? 0x13 : 0x93;
        second = static_cast<uint8_t>(d.getFieldType() & 0xFF);
    } else if (d.characterType == 20) {
        first = 0x14;
        second = static_cast<uint8_t>(d.getFieldType() & 0xFF);
    } else {
        first = static_cast<uint8_t>(d.characterType & 0xFF);
        // For other characters the second byte holds flags from bit 1 up: locked with a separator
        // gives 0x90.
        second = static_cast<uint8_t>((d.getZombieEmbed() << 1) | (d.getResultDirty() << 2) |
                                      (d.getResultEdited() << 3) | (d.getLocked() << 4) |
                                      (d.getPrivateResult() << 5) | (d.getNested() << 6) |
                                      (d.getHasSeparator() << 7));
    }
    s.writeByte(first);
    s.writeByte(second);
}

void WrdRecordWriter::write(const WrdFieldDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    for (uint32_t i = 0; i < table.getNumberOfFieldDescriptors(); ++i)
        write(table.getFieldDescriptor(i), s);
    // Added, not assigned, and fc is left alone, so calling this with a fresh entry needs lcb at
    // 0.
    entry.lcb += s.getPos() - start;
}

void WrdRecordWriter::write(const WrdBookmarkFirstDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    const uint32_t n = table.getNumberOfBookmarks() & 0xFFFFu;
    for (uint32_t i = 0; i < n; ++i) {
        const WrdBookmarkFirstDescriptor& d = table.getBookmarkFirstDescriptor(i);
        s.writeLEword(d.index);
        // The first column is in bits 0 to 6, the public mark in bit 7, the limit column in bits 8
        // to 14 and the column mark in bit 15. Columns 1 to 3 with the column mark give 0x8301.
        s.writeLEword(static_cast<uint16_t>((d.firstColumn & 0x7F) | ((d.limitColumn << 8) & 0x7F00) |
                                            (d.isPublic ? 0x80 : 0) | (d.column ? 0x8000 : 0)));
    }
    entry.lcb += s.getPos() - start;
}
