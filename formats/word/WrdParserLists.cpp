// Reading lists, list overrides, the font table, the embedded-font records and
// the document file record from the table stream.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Reads from a stream no further than a limit; anything past it is damage.
class Bounded
{
public:
    // The stream is borrowed and its position is shared. Nothing but the limit is kept here, so
    // each parse method can make its own reader and carry on where the previous one stopped.
    Bounded(SsrwOOStream* stream, uint32_t end) : m_s(stream), m_end(end) {}
    uint32_t pos() const { return m_s->getPos(); }
    uint32_t left() const
    {
        // A position beyond the limit gives 0; a plain subtraction would wrap round and let any
        // read through.
        const uint32_t p = pos();
        return p < m_end ? m_end - p : 0;
    }
    void need(uint32_t n) const { damagedUnless(n <= left()); }
    uint8_t u8()
    {
        need(1);
        return m_s->readByte();
    }
    uint16_t u16()
    {
        need(2);
        return m_s->readLEword();
    }
    uint32_t u32()
    {
        need(4);
        return m_s->readLEdword();
    }
    void skip(uint32_t n)
    {
        // Checking first also keeps the sum below from wrapping round.
        need(n);
        seek(pos() + n);
    }
    void seek(uint32_t p)
    {
        // The stream's seek takes a signed offset, hence the second bound.
        damagedUnless(p <= m_end && p <= 0x7FFFFFFFu);
        m_s->seek(static_cast<int32_t>(p), STG_START);
    }

private:
    SsrwOOStream* m_s;
    uint32_t m_end;
};

// This must equal what parse(WrdListFormat&) reads: 4 + 4 bytes, 2 for each level's style index
// and 2 of flags, which makes 28 with nine levels.
const uint32_t kLstfSize = 28;
// This must equal what parse(WrdListFormatOverride&) reads: 4 for the list ID, 8 skipped and 4
// single bytes.
const uint32_t kLfoSize = 16;
const uint32_t kFfnFixed = 39; // an entry's bytes after cbFfnM1, before the names

// The kind must be the one that creates a T, since the cast is not checked at run time. The caller
// owns the object until it releases it to a table.
template <class T> std::unique_ptr<T> made(WrdObjectFactory* factory, WordObjectEnum kind)
{
    damagedUnless(factory != nullptr);
    std::unique_ptr<T> object(static_cast<T*>(factory->createObject(kind)));
    if (!object)
        throw CsException(1004);
    return object;
}

} // namespace

// Returns how many lists have all their levels. The table can hold more than that when reading
// stops early, so the caller has to cut it to the returned count.
uint32_t WrdParser::parseListDefinitions(WrdListFormatTable& table)
{
    table.clear();
    uint32_t fc = 0, lcb = 0;
    if (!tableEntry(ePlfLst, fc, lcb))
        return 0;
    // The limit is the whole table stream, not the entry: lcb is checked against the list records
    // only, and the levels are read from the bytes that follow them.
    Bounded in(m_pTable, m_tableSize);
    in.seek(fc);
    damagedUnless(lcb >= 2);
    const int16_t cLst = static_cast<int16_t>(in.u16());
    if (cLst <= 0)
        return 0;
    // Three lists need 2 + 3 * 28 = 86 bytes.
    damagedUnless(2u + uint32_t(cLst) * kLstfSize <= lcb);
    for (int16_t i = 0; i < cLst; ++i) {
        auto list = made<WrdListFormat>(m_pFactory, eWrdListFormat);
        parse(*list);
        list->levelCount = list->simpleList ? 1 : WrdListFormat::s_bMaxNumberOfLevels;
        table.append(list.release());
    }
    // A second pass is needed because the levels start only after the last list record. They come
    // without a count; levelCount, set in the first pass, says how many belong to each list.
    for (uint32_t j = 0; j < table.count(); ++j) {
        WrdListFormat& list = *table.getList(j);
        for (uint8_t k = 0; k < list.levelCount; ++k) {
            // List j may have some of its levels already, but it does not count as complete, so j
            // is the number to keep.
            if (!checkForValidListLevels())
                return j;
            auto level = made<WrdListLevelFormat>(m_pFactory, eWrdListLevelFormat);
            parse(*level);
            list.append(level.release());
        }
    }
    return table.count();
}

void WrdParser::parse(WrdListFormatTable& table)
{
    const uint32_t kept = parseListDefinitions(table);
    // Drops the lists whose levels could not be read in full.
    table.truncate(kept);
}

void WrdParser::parse(WrdListFormat& list)
{
    // Reads from the stream's current position, which the caller has set.
    Bounded in(m_pTable, m_tableSize);
    list.listID = static_cast<int32_t>(in.u32());
    list.templateCode = static_cast<int32_t>(in.u32());
    for (uint8_t i = 0; i < WrdListFormat::s_bMaxNumberOfLevels; ++i)
        list.setParagraphStyleIndex(i, in.u16());
    const uint8_t flags = in.u8();
    list.simpleList = (flags & 1u) != 0;
    // Bits 1 to 4 are moved down: flags 0x0B gives a simple list with listFlags 5.
    list.listFlags = static_cast<uint8_t>((flags >> 1) & 0x0Fu);
    const uint8_t grfhic = in.u8();
    // The byte is read for every version, to keep the stream in step, but its value counts only
    // after Word 97.
    list.htmlFlags = m_version > eWord97 ? grfhic : 0;
}

void WrdParser::parse(WrdListLevelFormat& level)
{
    // The fixed part is followed by paragraph properties, character properties and the number
    // text, each of variable length. skipListLevelFormat passes over the same layout, so a change
    // here has to be made there too.
    Bounded in(m_pTable, m_tableSize);
    level.startAt = static_cast<int32_t>(in.u32());
    level.numberFormat = static_cast<NumberFormatEnums>(in.u8());
    const uint8_t flags = in.u8();
    // The low two bits are a number, the others single flags: 0x0A gives alignment 2 and
    // noRestart.
    level.alignment = flags & 3u;
    level.legal = (flags & 0x04u) != 0;
    level.noRestart = (flags & 0x08u) != 0;
    level.indentSav = (flags & 0x10u) != 0;
    level.converted = (flags & 0x20u) != 0;
    level.sixthFlag = (flags & 0x40u) != 0;
    for (uint8_t& p : level.levelNumberPositions)
        p = in.u8();
    level.followCharacter = in.u8();
    level.indentSaved = static_cast<int32_t>(in.u32());
    level.space = static_cast<int32_t>(in.u32());
    // The two sizes are stored in the opposite order to the data: the character size comes first,
    // but the paragraph properties do.
    const uint8_t characterSize = in.u8();
    const uint8_t paragraphSize = in.u8();
    const uint8_t restart = in.u8();
    const uint8_t grfhic = in.u8();
    if (m_version > eWord97) {
        level.restartLimit = restart;
        level.htmlFlags = grfhic;
    }
    in.need(uint32_t(paragraphSize) + characterSize);
    // The position is worked out from the declared sizes and set again after each parseGrpprl, so
    // the next part is found wherever that call leaves the stream.
    uint32_t at = in.pos();
    parseGrpprl(m_pTable, paragraphSize, false, nullptr, &level.getParagraphPropertiesReference(), nullptr, nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    at += paragraphSize;
    in.seek(at);
    parseGrpprl(m_pTable, characterSize, false, nullptr, nullptr, &level.getCharacterPropertiesReference(), nullptr,
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    at += characterSize;
    in.seek(at);
    const uint16_t n = in.u16();
    // Checked before the text is given its length, so a damaged count is refused before it is
    // used.
    in.need(2u * n);
    level.setNumberTextLength(n);
    unsigned short* text = level.getNumberText();
    for (uint16_t i = 0; i < n; ++i)
        text[i] = in.u16();
}

// Looks ahead at up to 10 bytes and rejects them if all are spaces. The end of the stream also
// gives false. The position is put back only on success, because the caller stops reading
// otherwise.
bool WrdParser::checkForValidListLevels()
{
    Bounded in(m_pTable, m_tableSize);
    const uint32_t m = in.left() < 10 ? in.left() : 10;
    if (m == 0)
        return false;
    const uint32_t start = in.pos();
    bool spaces = true;
    for (uint32_t i = 0; i < m; ++i)
        if (in.u8() != 0x20)
            spaces = false;
    if (spaces) {
        ChLog("Spaces appearing where the list level should!", ChLogAreaWord, ChLogLevelWarning);
        return false;
    }
    in.seek(start);
    return true;
}

// Reads all fixed entries first, then the level data of each in the same order. The callback gets
// the one-based number of an entry and decides whether its levels are kept; without a callback all
// are kept.
void WrdParser::parse(WrdListFormatOverrideTable& table, bool (*used)(void*, uint32_t), void* context)
{
    table.clear();
    uint32_t fc = 0, lcb = 0;
    if (!tableEntry(ePlfLfo, fc, lcb))
        return;
    Bounded in(m_pTable, m_tableSize);
    in.seek(fc);
    damagedUnless(lcb >= 4);
    const int32_t lfoMac = static_cast<int32_t>(in.u32());
    if (lfoMac > 0)
        parseListFormatOverrides(table, lfoMac);
    for (uint32_t i = 0; i < table.count(); ++i) {
        WrdListFormatOverride& entry = table.getFormatOverrideReference(i);
        const bool keep = !used || used(context, i + 1u);
        in.u32(); // the cp of the override's data
        for (uint32_t k = 0; k < entry.getLevelOverrideCount(); ++k) {
            WrdListLevelFormatOverride& level = entry.getListLevelFormatOverrideReference(static_cast<uint8_t>(k));
            // This is read for unused entries too, since it tells whether a list level follows in
            // the stream.
            parse(level);
            if (!level.needsListLevel())
                continue;
            if (keep)
                parse(*level.getListLevelFormatReference());
            else
                skipListLevelFormat(m_pTable);
        }
        // Done only after the loop, which runs over the very levels that this removes.
        if (!keep)
            entry.setNumberOfLevelsOverridden(0);
    }
    // Here lcb covers the level data as well. A mismatch is only logged, and the entries read stay
    // in the table.
    if (in.pos() != fc + lcb)
        ChLog("Wrong number of bytes reading WrdListFormatOverrideTable\n", ChLogAreaWord, ChLogLevelError);
}

void WrdParser::parseListFormatOverrides(WrdListFormatOverrideTable& table, int32_t count)
{
    uint32_t fc = 0, lcb = 0;
    // Looked up again for its size only; the stream must already stand behind the count. Three
    // entries need 4 + 3 * 16 = 52 bytes.
    tableEntry(ePlfLfo, fc, lcb);
    damagedUnless(count >= 0 && 4u + uint64_t(count) * kLfoSize <= lcb);
    for (int32_t i = 0; i < count; ++i) {
        auto entry = made<WrdListFormatOverride>(m_pFactory, eWrdListFormatOverride);
        parse(*entry);
        table.append(entry.release());
    }
}

void WrdParser::parse(WrdListFormatOverride& entry)
{
    Bounded in(m_pTable, m_tableSize);
    entry.listID = static_cast<int32_t>(in.u32());
    in.skip(8);
    const uint8_t levels = in.u8();
    // Each level override takes at least 8 bytes of the stream.
    damagedUnless(uint32_t(levels) * 8u <= m_tableSize);
    entry.setNumberOfLevelsOverridden(levels);
    const uint8_t filter = in.u8();
    const uint8_t grfhic = in.u8();
    if (m_version > eWord97) {
        entry.autoNumberFilter = filter;
        entry.htmlFlags = grfhic;
    }
    // The last of the entry's 16 bytes is not used, but it must be read so that the next entry
    // starts in the right place.
    in.u8();
}

void WrdParser::parse(WrdListLevelFormatOverride& entry)
{
    Bounded in(m_pTable, m_tableSize);
    uint32_t value = in.u32();
    // Such values are passed over as filler. The loop cannot run on without end, because each turn
    // reads 4 bytes and the reader stops at the end of the table.
    while (value == 0xFFFFFFFFu) {
        ChLog("Skipping unexpected 0xFFFFFFFF at start of LFOLVL", ChLogAreaWord, ChLogLevelWarning);
        value = in.u32();
    }
    entry.startAt = static_cast<int32_t>(value);
    const uint32_t w = in.u32();
    // The word is split by bits: 0x33 gives level 3, startAtFlag set and formatting 1.
    entry.level = static_cast<uint8_t>(w & 0x0Fu);
    entry.startAtFlag = (w & 0x10u) != 0;
    entry.setFormatting(static_cast<unsigned short>((w >> 5) & 1u));
    if (m_version > eWord97)
        entry.htmlFlags = static_cast<uint8_t>((w >> 6) & 0xFFu);
}

void WrdParser::skipListLevelFormat(SsrwOOStream* stream)
{
    Bounded in(stream, stream == m_pTable ? m_tableSize : streamSize(stream));
    // The 24 bytes end just before the two sizes. The later skip starts with 2 bytes for the
    // restart and HTML bytes, and the text is counted in 16-bit units.
    in.skip(24);
    const uint8_t characterSize = in.u8();
    const uint8_t paragraphSize = in.u8();
    in.skip(2u + characterSize + paragraphSize);
    const uint16_t n = in.u16();
    in.skip(2u * n);
}

void WrdParser::parse(WrdDocumentFileRecord& record)
{
    record.clear();
    if (m_fib.getCountOfFCLCBs() <= 98)
        return;
    uint32_t fc = 0, lcb = 0;
    if (!tableEntry(eRgDofr, fc, lcb))
        return;
    // This record lies wholly inside its entry, so the entry's end is the limit.
    Bounded in(m_pTable, fc + lcb);
    in.seek(fc);
    if (lcb < 4)
        return;
    const uint32_t first = in.u32();
    // With 8 as the first value the rest is kept as raw bytes and not decoded.
    if (first == 8) {
        const uint32_t n = lcb - 4;
        if (n == 0)
            return;
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[n]);
        uint32_t got = n;
        m_pTable->read(bytes.get(), &got);
        damagedUnless(got == n);
        // The array comes from new[], and after the release rawData is its only holder.
        record.rawData.takeBuffer(bytes.release(), n);
        return;
    }
    // A second value other than 6 leaves the record empty without an error; only a count that does
    // not fit counts as damage.
    if (in.left() < 8 || in.u32() != 6)
        return;
    const uint32_t n = in.u32();
    damagedUnless(uint64_t(n) * 4u <= in.left());
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t list = in.u16();
        const uint16_t style = in.u16();
        record.appendListToStyleIndex(WrdDocumentFileRecord::WrdListToStyleIndex(list, style));
    }
}

void WrdParser::parse(WrdFontFamilyNameTable& table)
{
    table.clear();
    uint32_t fc = 0, lcb = 0;
    if (!tableEntry(eSttbfFfn, fc, lcb))
        return;
    const uint32_t end = fc + lcb;
    Bounded in(m_pTable, end);
    in.seek(fc);
    const uint32_t count = in.u32();
    // Every entry takes at least its fixed part.
    damagedUnless(uint64_t(count) * (kFfnFixed + 1u) <= in.left());
    for (uint32_t i = 0; i < count; ++i) {
        auto font = made<WrdFontFamilyName>(m_pFactory, eWrdFontFamilyName);
        // The record's end goes along, so an entry cannot read beyond the font table.
        parse(*font, end);
        table.append(font.release());
    }
}

void WrdParser::parse(WrdFontFamilyName& font, uint32_t end)
{
    // The nearer of the two limits holds, in case the declared end lies beyond the stream.
    Bounded in(m_pTable, end < m_tableSize ? end : m_tableSize);
    const uint32_t start = in.pos();
    const uint8_t cbFfnM1 = in.u8();
    damagedUnless(cbFfnM1 >= kFfnFixed);
    in.need(cbFfnM1);
    const uint8_t flags = in.u8();
    // Pitch, type and family share one byte: 0x16 gives pitch 2, trueType 1 and family 1.
    font.pitch = flags & 3u;
    font.trueType = (flags >> 2) & 1u;
    font.family = (flags >> 4) & 7u;
    font.weight = static_cast<int16_t>(in.u16());
    font.characterSet = in.u8();
    font.alternateNamePosition = in.u8();
    for (uint8_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
        font.setPanose(i, in.u8());
    for (uint8_t i = 0; i < WrdFontFamilyName::s_bFontSignatureSize; ++i)
        font.setFontSignature(i, in.u8());
    // What the declared size leaves after the fixed part is names, in 16-bit units: 59 gives 10
    // units. This holds only while the fields read above add up to kFfnFixed bytes.
    const uint32_t units = (cbFfnM1 - kFfnFixed) / 2u;
    font.name.clear();
    font.alternateName.clear();
    uint32_t k = 0;
    for (; k < units; ++k) {
        const uint16_t c = in.u16();
        if (c == 0)
            break;
        font.name.append(c);
    }
    // The second name is found by the zero that ends the first, not by alternateNamePosition. With
    // 10 units and a name of 5, the zero is unit 5 and the second name starts at unit 6. If no
    // zero was met, k equals units and there is no second name.
    if (k + 1u < units) {
        for (++k; k < units; ++k) {
            const uint16_t c = in.u16();
            if (c == 0)
                break;
            font.alternateName.append(c);
        }
    }
    // The next entry starts after this one's declared size.
    in.seek(start + 1u + cbFfnM1);
}

void WrdParser::parse(WrdEmbeddedTTFRecordTable& table)
{
    table.clear();
    uint32_t fc = 0, lcb = 0;
    if (!tableEntry(eSttbTtmbd, fc, lcb))
        return;
    Bounded in(m_pTable, fc + lcb);
    in.seek(fc);
    // The header takes 10 bytes: 2 skipped, the count, and 6 more skipped.
    in.skip(2);
    const uint16_t n = in.u16();
    in.skip(6);
    // A record takes 4 + 2 + 6 = 12 bytes, so 5 records need 60.
    damagedUnless(uint32_t(n) * 12u <= in.left());
    for (uint16_t i = 0; i < n; ++i) {
        std::unique_ptr<WrdEmbeddedTTFRecord> record(new WrdEmbeddedTTFRecord());
        record->offset = in.u32();
        record->fontIndex = in.u16();
        in.skip(6);
        table.append(record.release());
    }
}
