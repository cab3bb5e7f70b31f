// Writing list definitions and overrides, the font table, the embedded-font
// records and the document file record.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "foundation/base/CsException.h"

#include <vector>

namespace {

// Names of an FFN may fill at most this many bytes (cbFfnM1 is 8 bits).
const uint32_t kFfnNameBytes = 255 - 39;

} // namespace

// Writes the count and the fixed part of all lists first, then the levels of all lists in the same
// order. The count is a signed 16-bit number, so more than 0x7FFF lists throw before anything is
// written.
void WrdRecordWriter::write(const WrdListFormatTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    const uint32_t start = stream.getPos();
    entry.fc = static_cast<int32_t>(start);
    if (table.count() == 0)
        return;
    if (table.count() > 0x7FFF)
        throw CsException(2001);
    stream.writeLEshort(static_cast<int16_t>(table.count()));
    for (uint32_t i = 0; i < table.count(); ++i)
        write(*table.getList(i), stream);
    // The length is taken here on purpose: it covers the count and the fixed parts, not the levels
    // that follow. Two lists give 2 + 2 * 28 = 58, however many levels come after.
    entry.lcb = stream.getPos() - start;
    for (uint32_t i = 0; i < table.count(); ++i) {
        const WrdListFormat& list = *table.getList(i);
        if (list.levelCount == 0)
            throw CsException(2000);
        // A reader takes one level after a simple list's LSTF and nine after
        // any other: a list made with fewer levels (a .docx abstractNum
        // may hold one to nine) is filled with empty levels, which show no
        // number, so the later lists and levels stay where they are read.
        const uint8_t stored = list.simpleList ? 1 : WrdListFormat::s_bMaxNumberOfLevels;
        for (uint8_t k = 0; k < stored; ++k) {
            if (k < list.levelCount)
                write(*list.getListLevel(k), stream);
            else
                write(WrdListLevelFormat(nullptr, nullptr), stream);
        }
    }
}

// The style indexes are written for all levels, even for a simple list, so the fixed part keeps
// one size.
void WrdRecordWriter::write(const WrdListFormat& list, SsrwOOStream& stream)
{
    stream.writeLElong(list.listID);
    stream.writeLElong(list.templateCode);
    for (uint8_t k = 0; k < WrdListFormat::s_bMaxNumberOfLevels; ++k)
        stream.writeLEword(list.getParagraphStyleIndex(k));
    // List flag 2 is never written.
    const uint8_t flags = static_cast<uint8_t>((list.simpleList ? 1u : 0u) | ((list.listFlags & 0x0Du) << 1));
    // Bit 0 marks a simple list, and list flags 0, 2 and 3 move up by one to bits 1, 3 and 4. A
    // simple list with flags 0x0F gives 0x1B.
    stream.writeByte(flags);
    stream.writeByte(list.htmlFlags);
}

void WrdRecordWriter::write(const WrdListLevelFormat& level, SsrwOOStream& stream)
{
    // A null buffer makes this a measuring call. Both sizes must be known first, because they are
    // stored ahead of the properties and have only one byte each; a larger size throws before any
    // of the level is written.
    const uint32_t characterSize = WrdChpSprmWriter::writeSPRMs(level.getCharacterProperties(), nullptr, false);
    const WrdPapSprmWriter::TabForm tabs = WrdPapSprmWriter::eListLevelTabs;
    const uint32_t paragraphSize = WrdPapSprmWriter::writeSPRMs(level.getParagraphProperties(), nullptr, false, tabs);
    if (characterSize > 255 || paragraphSize > 255)
        throw CsException(2001);
    // The spare byte keeps data() from being null when there are no properties. The writing calls
    // must use the same tab form as the measuring ones, or the bytes would not match the sizes.
    std::vector<char> paragraph(paragraphSize + 1u), character(characterSize + 1u);
    WrdPapSprmWriter::writeSPRMs(level.getParagraphProperties(), paragraph.data(), true, tabs);
    WrdChpSprmWriter::writeSPRMs(level.getCharacterProperties(), character.data(), true);

    stream.writeLElong(level.startAt);
    stream.writeByte(static_cast<unsigned char>(level.numberFormat & 0xFF));
    const uint8_t flags = static_cast<uint8_t>((level.alignment & 3) | (level.legal ? 0x04 : 0) |
                                               (level.noRestart ? 0x08 : 0) | (level.indentSav ? 0x10 : 0) |
                                               (level.converted ? 0x20 : 0) | (level.sixthFlag ? 0x40 : 0));
    stream.writeByte(flags);
    writeAll(stream, level.levelNumberPositions, sizeof level.levelNumberPositions);
    stream.writeByte(static_cast<unsigned char>(level.followCharacter & 0xFF));
    stream.writeLElong(level.indentSaved);
    stream.writeLElong(level.space);
    // The sizes come character first, but the bytes below come paragraph first.
    stream.writeByte(static_cast<unsigned char>(characterSize));
    stream.writeByte(static_cast<unsigned char>(paragraphSize));
    stream.writeByte(level.restartLimit);
    stream.writeByte(level.htmlFlags);
    if (paragraphSize)
        writeAll(stream, paragraph.data(), paragraphSize);
    if (characterSize)
        writeAll(stream, character.data(), characterSize);
    // The number text has a 16-bit length in units and no closing zero.
    const uint16_t n = level.getNumberTextLength();
    stream.writeLEword(n);
    for (uint16_t i = 0; i < n; ++i)
        stream.writeLEword(level.getNumberText()[i]);
}

// Fixed 16-byte entries come first, then for each override a -1 and its levels. Unlike in the list
// table, the length covers both parts.
void WrdRecordWriter::write(const WrdListFormatOverrideTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    const uint32_t start = stream.getPos();
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = 0;
    if (table.count() == 0)
        return;
    stream.writeLEdword(table.count());
    for (uint32_t i = 0; i < table.count(); ++i)
        write(table.getFormatOverride(i), stream);
    for (uint32_t i = 0; i < table.count(); ++i) {
        const WrdListFormatOverride& o = table.getFormatOverride(i);
        stream.writeLElong(-1);
        // The limit of 255 matches the one-byte level count in the override's fixed part; writing
        // more levels here than it states would shift what follows.
        for (uint32_t k = 0; k < o.getLevelOverrideCount() && k < 255; ++k)
            write(o.getListLevelFormatOverride(static_cast<uint8_t>(k)), stream);
    }
    entry.lcb = stream.getPos() - start;
}

void WrdRecordWriter::write(const WrdListFormatOverride& entry, SsrwOOStream& stream)
{
    stream.writeLElong(entry.listID);
    stream.writeLElong(0);
    stream.writeLElong(0);
    const uint32_t levels = entry.getLevelOverrideCount();
    stream.writeByte(static_cast<unsigned char>(levels > 255 ? 255 : levels));
    stream.writeByte(entry.autoNumberFilter);
    stream.writeByte(entry.htmlFlags);
    stream.writeByte(0);
}

void WrdRecordWriter::write(const WrdListLevelFormatOverride& entry, SsrwOOStream& stream)
{
    // A whole level without a restart of its own begins at the level's
    // start: Word takes it from the level, LibreOffice only from a restart,
    // so the restart states it too (Word ignores it beside a level).
    const bool whole = entry.getFormatting() && entry.getListLevelFormat();
    const bool restart = entry.startAtFlag || whole;
    // A whole level that starts at 5 and has no restart of its own writes 5 and sets the restart
    // bit. With a restart flag, or without a level, the override's own value is used.
    stream.writeLElong(entry.startAtFlag || !whole ? entry.startAt : entry.getListLevelFormat()->startAt);
    // The level number is in bits 0 to 3, the restart in bit 4, the formatting in bit 5 and the
    // HTML flags from bit 6. Level 2 with both bits and no HTML flags gives 0x32.
    const uint32_t w = (entry.level & 0x0Fu) | (restart ? 0x10u : 0u) |
                       (entry.getFormatting() ? 0x20u : 0u) | (uint32_t(entry.htmlFlags) << 6);
    stream.writeLEdword(w);
    // Formatting without a level to write throws, since bit 5 has already promised that a level
    // follows.
    if (entry.getFormatting()) {
        if (entry.getListLevelFormat())
            write(*entry.getListLevelFormat(), stream);
        else
            throw CsException(1004);
    }
}

// The count has 32 bits and is written for an empty table too, which then has length 4.
void WrdRecordWriter::write(const WrdFontFamilyNameTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    const uint32_t start = stream.getPos();
    entry.fc = static_cast<int32_t>(start);
    stream.writeLEdword(table.count());
    for (uint32_t i = 0; i < table.count(); ++i)
        write(table.getFontFamilyName(i), stream);
    entry.lcb = stream.getPos() - start;
}

void WrdRecordWriter::write(const WrdFontFamilyName& font, SsrwOOStream& stream)
{
    uint32_t nameUnits = font.name.m_ulCount;
    uint32_t altUnits = font.alternateName.m_ulCount;
    // The alternate name gives way first: if both names with their closing zeros don't fit, it is
    // dropped whole, and the main name is cut only if it is too long by itself.
    if (2u * (nameUnits + 1u) + (altUnits ? 2u * (altUnits + 1u) : 0u) > kFfnNameBytes)
        altUnits = 0;
    // The longest name is 107 units: with its closing zero it fills 216 bytes, and 39 + 216 is the
    // 255 that the length byte can hold.
    if (2u * (nameUnits + 1u) > kFfnNameBytes)
        nameUnits = kFfnNameBytes / 2u - 1u;
    // The length leaves out its own byte. A five-letter name without an alternate gives 39 + 12 =
    // 51.
    const uint32_t cbFfnM1 = 39u + 2u * (nameUnits + 1u) + (altUnits ? 2u * (altUnits + 1u) : 0u);
    stream.writeByte(static_cast<unsigned char>(cbFfnM1));
    // Pitch is in bits 0 and 1, the TrueType mark in bit 2 and the family in bits 4 to 6: family
    // 2, pitch 2 and TrueType give 0x26.
    stream.writeByte(static_cast<unsigned char>(((font.family & 7u) << 4) | (font.pitch & 3u) | (font.trueType ? 4u : 0u)));
    stream.writeLEshort(font.weight);
    stream.writeByte(static_cast<unsigned char>(font.characterSet & 0xFF));
    stream.writeByte(font.alternateNamePosition);
    unsigned char fixed[WrdFontFamilyName::s_bPanoseSize + WrdFontFamilyName::s_bFontSignatureSize];
    for (uint8_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
        fixed[i] = font.getPanose(i);
    for (uint8_t i = 0; i < WrdFontFamilyName::s_bFontSignatureSize; ++i)
        fixed[WrdFontFamilyName::s_bPanoseSize + i] = font.getFontSignature(i);
    writeAll(stream, fixed, sizeof fixed);
    for (uint32_t i = 0; i < nameUnits; ++i)
        stream.writeLEword(font.name.m_pBuffer[i]);
    stream.writeLEword(0);
    if (altUnits) {
        for (uint32_t i = 0; i < altUnits; ++i)
            stream.writeLEword(font.alternateName.m_pBuffer[i]);
        stream.writeLEword(0);
    }
}

// The header takes 10 bytes and each font 12, so three fonts give 46. An empty table writes
// nothing and has length 0.
void WrdRecordWriter::write(const WrdEmbeddedTTFRecordTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    const uint32_t start = stream.getPos();
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = 0;
    if (table.count() == 0)
        return;
    if (table.count() > 0xFFFF)
        throw CsException(2001);
    stream.writeLEword(0);
    stream.writeLEword(static_cast<uint16_t>(table.count()));
    stream.writeLEdword(64);
    stream.writeLEword(26);
    for (uint32_t i = 0; i < table.count(); ++i) {
        const WrdEmbeddedTTFRecord& record = table.getEmbeddedFont(i);
        stream.writeLEdword(record.offset);
        stream.writeLEword(record.fontIndex);
        stream.writeLEword(0);
        stream.writeLElong(-1);
    }
    entry.lcb = stream.getPos() - start;
}

// Types 8 and 6 are the ones written. For another type the stream is untouched and the entry keeps
// the current position with length 0.
void WrdRecordWriter::write(const WrdDocumentFileRecord& record, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& stream)
{
    const uint32_t start = stream.getPos();
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = 0;
    switch (record.getType()) {
    case 8:
        stream.writeLEdword(8);
        writeAll(stream, record.rawData.m_pBuffer, record.rawData.m_length);
        break;
    case 6: {
        const uint32_t n = record.getNumberOfListToStyleIndexes();
        // The size counts itself, the type and the pair count, 12 bytes, plus 4 for each pair: two
        // pairs give 20.
        stream.writeLEdword(12u + 4u * n);
        stream.writeLEdword(6);
        stream.writeLEdword(n);
        for (uint32_t i = 0; i < n; ++i) {
            const WrdDocumentFileRecord::WrdListToStyleIndex& pair = record.getListToStyleIndex(i);
            stream.writeLEword(pair.listIndex);
            stream.writeLEword(pair.styleIndex);
        }
        break;
    }
    default:
        return;
    }
    entry.lcb = stream.getPos() - start;
}
