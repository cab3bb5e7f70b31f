// Reading the string tables, the field descriptors and the bookmark
// descriptors from the table stream.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsException.h"

#include <vector>

namespace {

// n little-endian 16-bit units.
void readUnits(SsrwOOStream* stream, std::vector<unsigned short>& units, uint32_t n)
{
    units.resize(n ? n : 1);
    std::vector<unsigned char> bytes(2u * n);
    uint32_t got = 2u * n;
    if (n)
        stream->read(bytes.data(), &got);
    damagedUnless(got == 2u * n);
    for (uint32_t i = 0; i < n; ++i)
        units[i] = static_cast<unsigned short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

} // namespace

void WrdParser::parse(WrdStringTable& table, FCLCBIndexEnums entry)
{
    uint32_t fc, lcb;
    if (!tableEntry(entry, fc, lcb))
        return;
    seekTo(m_pTable, fc);
    std::vector<unsigned short> units;
    uint32_t used = 0;
    while (used < lcb) {
        damagedUnless(lcb - used >= 2);
        const uint32_t cch = m_pTable->readLEword();
        damagedUnless(2u * cch <= lcb - used - 2u);
        readUnits(m_pTable, units, cch);
        units.resize(cch + 1u);
        units[cch] = 0;
        table.appendString(units.data(), cch + 1u);
        used += 2u + 2u * cch;
    }
}

void WrdParser::parse(WrdStringWithDataTable& table, FCLCBIndexEnums entry)
{
    uint32_t fc, lcb;
    if (!tableEntry(entry, fc, lcb)) {
        table.setNumberOfStrings(0);
        return;
    }
    // Associated strings that one old product wrote unreadably are skipped.
    if (entry == eSttbfAssoc && m_fib.nProduct == 0x0047 && m_fib.lid == 0x0407 && !m_fib.fWord97Saved) {
        table.setNumberOfStrings(0);
        return;
    }
    seekTo(m_pTable, fc);
    damagedUnless(lcb >= 4);
    const uint16_t first = m_pTable->readLEword();
    const bool wide = first == 0xFFFF;
    uint32_t used = 2;
    uint32_t count = first;
    if (wide) {
        damagedUnless(lcb >= 6);
        count = m_pTable->readLEword();
        used += 2;
    }
    const uint16_t extra = m_pTable->readLEword();
    used += 2;
    // Every entry takes at least its count and its extra data.
    const uint32_t least = (wide ? 2u : 1u) + extra;
    damagedUnless(uint64_t(count) * least <= lcb - used);
    table.setNumberOfStrings(count);
    table.extraDataSize = extra;
    std::vector<unsigned short> units;
    std::vector<unsigned char> bytes;
    for (uint32_t i = 0; i < count; ++i) {
        WrdStringWithDataTable::StringData& e = table.getStringDataReference(i);
        uint32_t cch;
        if (wide) {
            damagedUnless(lcb - used >= 2);
            cch = m_pTable->readLEword();
            used += 2;
            damagedUnless(uint64_t(2u) * cch + extra <= lcb - used);
            readUnits(m_pTable, units, cch);
            used += 2u * cch;
        } else {
            damagedUnless(lcb - used >= 1);
            cch = m_pTable->readByte();
            used += 1;
            damagedUnless(uint64_t(cch) + extra <= lcb - used);
            bytes.resize(cch ? cch : 1);
            uint32_t got = cch;
            if (cch)
                m_pTable->read(bytes.data(), &got);
            damagedUnless(got == cch);
            units.resize(cch ? cch : 1);
            for (uint32_t k = 0; k < cch; ++k)
                units[k] = bytes[k];
            ChConvertANSICharactersToUnicode(units.data(), cch);
            used += cch;
        }
        e.string.clear();
        if (cch)
            e.string.append(units.data(), cch);
        if (extra) {
            e.setDataSize(extra);
            uint32_t got = extra;
            m_pTable->read(e.data, &got);
            damagedUnless(got == extra);
            used += extra;
        }
    }
}

void WrdParser::parse(WrdFieldDescriptorTable& table, TextTypeEnums story)
{
    table.setNumberOfFieldDescriptors(0);
    uint32_t fc, lcb;
    const FCLCBIndexEnums entry =
        static_cast<FCLCBIndexEnums>(WrdFileInformationBlock::getFieldPositionFCLCBIndex(story));
    if (!tableEntry(entry, fc, lcb))
        return;
    // n + 1 CPs and n FLDs.
    damagedUnless(lcb >= 4 && (lcb - 4) % 6 == 0);
    const uint32_t n = (lcb - 4) / 6;
    table.setNumberOfFieldDescriptors(n);
    seekTo(m_pTable, fc + (n + 1) * 4);
    for (uint32_t i = 0; i < n; ++i)
        parse(table.getFieldDescriptorReference(i));
}

void WrdParser::parse(WrdFieldDescriptor& descriptor)
{
    const uint8_t first = m_pTable->readByte();
    const uint8_t second = m_pTable->readByte();
    descriptor.characterType = first & 0x1F;
    if (descriptor.characterType == 19 || descriptor.characterType == 20) {
        descriptor.setFieldType(static_cast<FieldTypeEnums>(second));
    } else {
        descriptor.setZombieEmbed(second >> 1);
        descriptor.setResultDirty(second >> 2);
        descriptor.setResultEdited(second >> 3);
        descriptor.setLocked(second >> 4);
        descriptor.setPrivateResult(second >> 5);
        descriptor.setNested(second >> 6);
        descriptor.setHasSeparator(second >> 7);
    }
}

void WrdParser::parse(WrdBookmarkFirstDescriptorTable& table)
{
    table.setNumberOfBookmarks(0);
    uint32_t fc, lcb;
    if (!tableEntry(table.textType != eMainText ? ePlcfAtnBkf : ePlcfBkf, fc, lcb))
        return;
    damagedUnless(lcb >= 4 && (lcb - 4) % 8 == 0 && (lcb - 4) / 8 <= 0xFFFF);
    const uint32_t n = (lcb - 4) / 8;
    table.setNumberOfBookmarks(n);
    seekTo(m_pTable, fc + (n + 1) * 4);
    for (uint32_t i = 0; i < n; ++i) {
        WrdBookmarkFirstDescriptor& d = table.getBookmarkFirstDescriptorReference(i);
        d.index = m_pTable->readLEword();
        const uint16_t bits = m_pTable->readLEword();
        d.firstColumn = bits & 0x7F;
        d.isPublic = (bits >> 7) & 1;
        d.limitColumn = (bits >> 8) & 0x7F;
        d.column = (bits >> 15) & 1;
    }
}
