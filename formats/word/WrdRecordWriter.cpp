#include "formats/word/WrdRecordWriter.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdShading.h"
#include "foundation/base/CsException.h"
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
