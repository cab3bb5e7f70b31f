#include "formats/word/WrdRecordWriter.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"

namespace {

void put16(char* at, uint16_t v)
{
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}

void put32(char* at, uint32_t v)
{
    put16(at, static_cast<uint16_t>(v & 0xFFFF));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
}

void needDestination(const char* at, bool write)
{
    if (write && !at)
        throw CsException(1004);
}

bool isNil(const WrdBorder& border)
{
    return border.borderType == WrdBorder::kNilBorder || border.borderType == 255;
}

} // namespace

uint32_t WrdRecordWriter::writeBuffer(const CsColour& colour, char* at, bool write)
{
    if (write) {
        at[0] = static_cast<char>(colour.red & 0xFF);
        at[1] = static_cast<char>(colour.green & 0xFF);
        at[2] = static_cast<char>(colour.blue & 0xFF);
        at[3] = static_cast<char>((255u - colour.alpha) & 0xFF);
    }
    return 4;
}

uint32_t WrdRecordWriter::writeBuffer(const WrdDateTime& d, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        put16(at, static_cast<uint16_t>((d.minutes & 0x3F) | (d.hours & 0x1F) << 6 | (d.dayOfMonth & 0x1F) << 11));
        put16(at + 2, static_cast<uint16_t>((d.month & 0x0F) | (d.year & 0x1FF) << 4 | (d.weekday & 0x07) << 13));
    }
    return 4;
}

void WrdRecordWriter::write(const WrdDateTime& dateTime, SsrwOOStream& stream)
{
    char bytes[4];
    writeBuffer(dateTime, bytes, true);
    uint32_t n = 4;
    stream.write(bytes, &n);
}

uint32_t WrdRecordWriter::writeBuffer(const WrdShading& shading, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        writeBuffer(shading.foregroundColour, at, true);
        writeBuffer(shading.backgroundColour, at + 4, true);
        put16(at + 8, static_cast<uint16_t>(shading.pattern & 0xFFFF));
    }
    return 10;
}

uint32_t WrdRecordWriter::writeSHD80(const WrdShading& shading, char* at, bool write)
{
    if (write) {
        // Each field masked to its width, so a large index cannot spill into the pattern.
        const uint16_t word =
            shading.pattern == WrdShading::kNilPattern
                ? 0
                : static_cast<uint16_t>((shading.foregroundColourIndex & 0x1F) |
                                        (shading.backgroundColourIndex & 0x1F) << 5 | (shading.pattern & 0x3F) << 10);
        put16(at, word);
    }
    return 2;
}

uint32_t WrdRecordWriter::writeBuffer(const WrdBorder& border, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        writeBuffer(border.colour, at, true);
        if (isNil(border))
            put32(at + 4, 0xFFFFFFFFu);
        else
            put32(at + 4, uint32_t(border.lineWidth) | uint32_t(border.borderType & 0xFF) << 8 |
                              uint32_t(border.space & 0x1F) << 16 | uint32_t(border.shadow) << 21 |
                              uint32_t(border.frame) << 22);
    }
    return 8;
}

uint32_t WrdRecordWriter::writeBRC80(const WrdBorder& border, char* at, bool write)
{
    if (write) {
        if (isNil(border)) {
            put32(at, 0xFFFFFFFFu);
            return 4;
        }
        int32_t type = border.borderType;
        if (type == 26)
            type = 18;
        else if (type == 27)
            type = 17;
        put16(at, static_cast<uint16_t>(border.lineWidth | (type & 0xFF) << 8));
        uint16_t second = static_cast<uint16_t>((border.colourIndex & 0xFF) | (border.space & 0x1F) << 8 |
                                                border.shadow << 13 | border.frame << 14);
        if (second == 0x7FFF)
            second = 0xFFFF;
        put16(at + 2, second);
    }
    return 4;
}

void WrdRecordWriter::writeBRC80(const WrdBorder& border, SsrwOOStream& stream)
{
    char bytes[4];
    writeBRC80(border, bytes, true);
    uint32_t n = 4;
    stream.write(bytes, &n);
}

uint32_t WrdRecordWriter::writeBuffer(const WrdTabDescriptor& tab, char* at, bool write)
{
    if (write)
        at[0] = static_cast<char>((tab.alignment & 7) | (tab.leader & 7) << 3);
    return 1;
}

uint32_t WrdRecordWriter::writeBuffer(const WrdDropCap& dropCap, char* at, bool write)
{
    needDestination(at, write);
    if (write)
        put16(at, static_cast<uint16_t>((dropCap.dropCapType & 7) | (dropCap.numberOfLines & 0x1F) << 3));
    return 2;
}

uint32_t WrdRecordWriter::writeBuffer(const WrdLineSpaceDescriptor& lineSpace, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        put16(at, static_cast<uint16_t>(lineSpace.spacing));
        put16(at + 2, lineSpace.multipleSpacing);
    }
    return 4;
}

uint32_t WrdRecordWriter::writeANLV80(const WrdAutoNumberLevelDescriptor& l, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        at[0] = static_cast<char>(l.numberFormat & 0xFF);
        at[1] = static_cast<char>(l.textBefore);
        at[2] = static_cast<char>(l.textAfter);
        at[3] = static_cast<char>((l.justification & 3) | l.previous << 2 | l.hang << 3 | l.setBold << 4 |
                                  l.setItalic << 5 | l.setSmallCaps << 6 | l.setCaps << 7);
        at[4] = static_cast<char>(l.setStrike | l.setUnderline << 1 | l.previousSpace << 2 | l.bold << 3 |
                                  l.italic << 4 | l.smallCaps << 5 | l.caps << 6 | l.strike << 7);
        at[5] = static_cast<char>(l.underline | (l.colourIndex & 0x1F) << 3);
        put16(at + 6, static_cast<uint16_t>(l.fontIndex));
        put16(at + 8, l.fontSize);
        put16(at + 10, l.startAt);
        put16(at + 12, static_cast<uint16_t>(l.indent & 0xFFFF));
        put16(at + 14, static_cast<uint16_t>(l.space & 0xFFFF));
    }
    return 16;
}

void WrdRecordWriter::writeText32(const CsString& text, char* at)
{
    const uint32_t n = text.m_ulCount < 32 ? text.m_ulCount : 32;
    for (uint32_t i = 0; i < 32; ++i)
        put16(at + 2 * i, i < n ? text.m_pBuffer[i] : 0);
}

uint32_t WrdRecordWriter::writeANLD80(const WrdAutoNumberListDescriptor& list, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        writeANLV80(list.getLevelDescriptor(), at, true);
        at[16] = static_cast<char>(list.number1);
        at[17] = static_cast<char>(list.numberAcross);
        at[18] = static_cast<char>(list.restartHeading);
        at[19] = 0;
        writeText32(list.text, at + 20);
    }
    return 84;
}

uint32_t WrdRecordWriter::writeOLST80(const WrdOutlineListData& outline, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        for (uint8_t i = 0; i < WrdOutlineListData::kLevels; ++i)
            writeANLV80(outline.getAutoNumberLevelDescriptor(i), at + 16 * i, true);
        at[144] = static_cast<char>(outline.restartHeading != 0);
        writeText32(outline.text, at + 148);
    }
    return 212;
}

uint32_t WrdRecordWriter::write(const WrdNumberRevisionMarkData& n, char* at, bool write)
{
    needDestination(at, write);
    if (write) {
        at[0] = static_cast<char>(n.numberRevisionMark);
        at[1] = 0;
        put16(at + 2, n.author);
        writeBuffer(n.getDateTime(), at + 4, true);
        for (uint32_t i = 0; i < WrdNumberRevisionMarkData::kLevels; ++i) {
            at[8 + i] = static_cast<char>(n.getIndexIntoNumberPlaceHolders(i));
            at[17 + i] = static_cast<char>(n.getNumberFormats(i) & 0xFF);
            put32(at + 28 + 4 * i, static_cast<uint32_t>(n.getNumberValue(i)));
        }
        at[26] = at[27] = 0;
        writeText32(n.text, at + 64);
    }
    return 128;
}
