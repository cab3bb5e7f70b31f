/*
 * Unpacks Word's fixed-size formatting records from little-endian bytes into colour, date, border,
 * shading, list and paragraph objects. The buffer readers check the pointer, then the size, and
 * only then write, so a short buffer changes nothing; bytes past the record are ignored. Composite
 * records hand slices of their buffer to the readers of the smaller ones. Where a record can also
 * come from a stream, both routes fetch two 16-bit words and share one static apply function, so
 * the bit layout is kept in one place. Targets are not reset as a rule, so a field that a record
 * lacks keeps its earlier value.
 */
#include "formats/word/WrdBaseParser.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdProperty.h"
#include "formats/word/WrdShading.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"

namespace {

void needBuffer(const unsigned char* buffer, int32_t code = 1004)
{
    if (!buffer)
        throw CsException(code);
}

} // namespace

WrdBaseParser::~WrdBaseParser() {}

bool WrdBaseParser::parseBuffer(CsColour& colour, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 4)
        return false;
    colour.red = buffer[0];
    colour.green = buffer[1];
    colour.blue = buffer[2];
    // The fourth byte counts against opacity: 0x00 gives alpha 255 (opaque) and 0xFF gives alpha
    // 0, which marks an automatic colour.
    colour.alpha = static_cast<uint16_t>(255 - buffer[3]);
    return true;
}

// The first word holds minutes in bits 0-5, hours in 6-10 and the day in 11-15; the second holds
// the month in bits 0-3, the year in 4-12 and the weekday in 13-15. A first word of 0x7B5E gives
// day 15, 13 hours and 30 minutes. The year is stored as the raw nine-bit number, with no base
// year added.
void WrdBaseParser::applyDTTM(WrdDateTime& d, uint16_t first, uint16_t second)
{
    d.minutes = first & 0x3F;
    d.hours = (first >> 6) & 0x1F;
    d.dayOfMonth = (first >> 11) & 0x1F;
    d.month = second & 0x0F;
    d.year = (second >> 4) & 0x1FF;
    d.weekday = (second >> 13) & 0x07;
}

bool WrdBaseParser::parseBuffer(WrdDateTime& dateTime, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 4)
        return false;
    applyDTTM(dateTime, le16(buffer), le16(buffer + 2));
    return true;
}

void WrdBaseParser::parseStream(WrdDateTime& dateTime, SsrwOOStream& stream) const
{
    // Separate statements fix the order of the two reads. As arguments of one call they could be
    // evaluated in either order and swap the words.
    const uint16_t first = static_cast<uint16_t>(stream.readLEshort());
    const uint16_t second = static_cast<uint16_t>(stream.readLEshort());
    applyDTTM(dateTime, first, second);
    // The bit fields can hold more than a clock or calendar allows, such as minute 63 or hour 31.
    // A zero day or month passes, so a date that is wholly zero is accepted as it stands.
    if (dateTime.minutes > 59 || dateTime.hours > 23 || dateTime.dayOfMonth > 31 || dateTime.month > 12 ||
        dateTime.weekday == 7)
        dateTime.reset();
}

bool WrdBaseParser::parseBuffer(WrdShading& shading, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 10)
        return false;
    // The size test above already covers both four-byte colours, so the results of the nested
    // calls need no check.
    parseBuffer(shading.foregroundColour, buffer, 4);
    parseBuffer(shading.backgroundColour, buffer + 4, 4);
    shading.pattern = le16(buffer + 8);
    return true;
}

bool WrdBaseParser::parseSHD80(WrdShading& shading, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 2)
        return false;
    // Five bits of foreground index, five of background index and six of pattern. The word 0x0422
    // gives foreground 2, background 1 and pattern 1.
    const uint16_t word = le16(buffer);
    shading.foregroundColourIndex = static_cast<Word97ColorEnums>(word & 0x1F);
    shading.backgroundColourIndex = static_cast<Word97ColorEnums>((word >> 5) & 0x1F);
    shading.pattern = (word >> 10) & 0x3F;
    WrdProperty::convertWord97ColorEnumToColor(shading.foregroundColourIndex, shading.foregroundColour);
    WrdProperty::convertWord97ColorEnumToColor(shading.backgroundColourIndex, shading.backgroundColour);
    // The automatic colour under the pattern is no fill (as an SHD's
    // automatic colour reads), not black: Word and other readers show an
    // unshaded cell where a table gives every cell an entry of 0.
    if (shading.backgroundColourIndex == eWord97Auto)
        shading.backgroundColour.alpha = 0;
    return true;
}

bool WrdBaseParser::parseBuffer(WrdBorder& border, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 8)
        return false;
    parseBuffer(border.colour, buffer, 4);
    // From the low end: eight bits of width, eight of type, five of space, then the shadow and
    // frame bits. The value 0x00250104 gives width 4, type 1, space 5, shadow set and frame clear.
    const uint32_t packed = le32(buffer + 4);
    border.lineWidth = static_cast<uint8_t>(packed & 0xFF);
    border.borderType = (packed >> 8) & 0xFF;
    border.space = static_cast<uint8_t>((packed >> 16) & 0x1F);
    border.shadow = (packed >> 21) & 1;
    border.frame = (packed >> 22) & 1;
    return true;
}

bool WrdBaseParser::parseBRMayBeNill(WrdBorder& border, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 8)
        return false;
    // This test must come before the plain reader, which would take all ones as width 255, type
    // 255 and space 31 with both flags set. The colour is still read, while width, space and flags
    // keep what the target held.
    if (le32(buffer + 4) == 0xFFFFFFFFu) {
        parseBuffer(border.colour, buffer, 4);
        border.borderType = WrdBorder::kNilBorder;
        return true;
    }
    return parseBuffer(border, buffer, size);
}

void WrdBaseParser::applyBRC80(WrdBorder& border, uint16_t first, uint16_t second)
{
    // Both words must be all ones; one alone is decoded as an ordinary border. Returning here
    // keeps the target's width, colour, space and flags.
    if (first == 0xFFFF && second == 0xFFFF) {
        border.borderType = WrdBorder::kNilBorder;
        return;
    }
    // Width is the low byte and type the high byte, so a first word of 0x0106 is type 1 with width
    // 6.
    border.lineWidth = static_cast<uint8_t>(first & 0xFF);
    border.borderType = first >> 8;
    border.colourIndex = static_cast<Word97ColorEnums>(second & 0xFF);
    WrdProperty::convertWord97ColorEnumToColor(border.colourIndex, border.colour);
    border.space = static_cast<uint8_t>((second >> 8) & 0x1F);
    border.shadow = (second >> 13) & 1;
    border.frame = (second >> 14) & 1;
}

bool WrdBaseParser::parseBRC80(WrdBorder& border, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer, 2001);
    if (size < 4)
        return false;
    applyBRC80(border, le16(buffer), le16(buffer + 2));
    return true;
}

void WrdBaseParser::parseBRC80(WrdBorder& border, SsrwOOStream& stream) const
{
    // The words are read in separate statements because the order of evaluation within a call's
    // argument list is not fixed.
    const uint16_t first = stream.readLEword();
    const uint16_t second = stream.readLEword();
    applyBRC80(border, first, second);
}

bool WrdBaseParser::parseBRC70(WrdBorder& border, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 4)
        return false;
    const uint16_t first = le16(buffer), second = le16(buffer + 2);
    // The low byte is a code here, not a width: codes 0-5 index this table, so a first word of
    // 0x0102 gives type 1 and width 17.
    static const uint8_t kWidths[6] = {6, 12, 17, 24, 34, 48};
    const uint8_t code = static_cast<uint8_t>(first & 0xFF);
    border.borderType = first >> 8;
    if (code < 6) {
        border.lineWidth = kWidths[code];
    } else if (code == 6 || code == 7) {
        // Codes 6 and 7 name a border type instead of a width, so they replace the type already
        // taken from the high byte. A first word of 0x0106 ends as type 6, width 1.
        border.lineWidth = 1;
        border.borderType = code;
    } else {
        // An unknown code is not a failure: the type from the high byte stays, the width falls
        // back to 1 and the reader still answers true.
        border.lineWidth = 1;
        ChLog("Unknown line width", ChLogAreaWord, ChLogLevelWarning);
    }
    border.colourIndex = static_cast<Word97ColorEnums>(second & 0xFF);
    WrdProperty::convertWord97ColorEnumToColor(border.colourIndex, border.colour);
    border.space = static_cast<uint8_t>((second >> 8) & 0x1F);
    border.shadow = (second >> 13) & 1;
    return true;
}

bool WrdBaseParser::parseBRC10(WrdBorder& border, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 2)
        return false;
    const uint16_t word = le16(buffer);
    // The border is described by three 3-bit numbers, one for each line and one for the gap. The
    // word 0x0049 splits into 1, 1, 1, which the table below turns into type 3 with width 1.
    const int line2 = word & 7, between = (word >> 3) & 7, line1 = (word >> 6) & 7;
    struct Row
    {
        int line1, between, line2, type, width; // width -1: unchanged
    };
    static const Row kRows[] = {{0, 0, 0, 0, -1}, {1, 0, 0, 1, 1}, {1, 1, 1, 3, 1}, {4, 0, 0, 2, 2},
                                {2, 0, 0, 2, 1},  {6, 0, 0, 6, 1}, {7, 0, 0, 5, 1}};
    // A combination without a row leaves type and width as they were; the colour, space and shadow
    // below are set all the same.
    for (const Row& r : kRows) {
        if (r.line1 == line1 && r.between == between && r.line2 == line2) {
            border.borderType = r.type;
            if (r.width >= 0)
                border.lineWidth = static_cast<uint8_t>(r.width);
            break;
        }
    }
    // The lines, space and shadow take up 15 of the 16 bits, which leaves no room for a colour.
    // The automatic one is filled in so that index and colour agree.
    WrdProperty::convertWord97ColorEnumToColor(eWord97Auto, border.colour);
    border.colourIndex = eWord97Auto;
    border.space = static_cast<uint8_t>((word >> 9) & 0x1F);
    border.shadow = (word >> 14) & 1;
    border.frame = 0;
    return true;
}

bool WrdBaseParser::parseBuffer(WrdDropCap& dropCap, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 2)
        return false;
    // For example, 0x0019 gives type 1 over 3 lines.
    const uint16_t word = le16(buffer);
    dropCap.dropCapType = word & 7;
    dropCap.numberOfLines = static_cast<uint8_t>((word >> 3) & 0x1F);
    return true;
}

bool WrdBaseParser::parseBuffer(WrdLineSpaceDescriptor& lineSpace, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 4)
        return false;
    // The spacing is signed and must pass through int16_t: 0xFF10 means -240, not 65296.
    lineSpace.spacing = static_cast<int16_t>(le16(buffer));
    lineSpace.multipleSpacing = le16(buffer + 2);
    return true;
}

bool WrdBaseParser::parseANLV80(WrdAutoNumberLevelDescriptor& level, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 16)
        return false;
    level.numberFormat = buffer[0];
    level.textBefore = buffer[1];
    level.textAfter = buffer[2];
    // The flags run from the lowest bit up across the bytes. The second byte is shared: its bits
    // 0-2 finish the group begun in the first, and bits 3-7 start the next group.
    const unsigned char a = buffer[3], b = buffer[4], c = buffer[5];
    level.justification = a & 3;
    level.previous = (a >> 2) & 1;
    level.hang = (a >> 3) & 1;
    level.setBold = (a >> 4) & 1;
    level.setItalic = (a >> 5) & 1;
    level.setSmallCaps = (a >> 6) & 1;
    level.setCaps = (a >> 7) & 1;
    level.setStrike = b & 1;
    level.setUnderline = (b >> 1) & 1;
    level.previousSpace = (b >> 2) & 1;
    level.bold = (b >> 3) & 1;
    level.italic = (b >> 4) & 1;
    level.smallCaps = (b >> 5) & 1;
    level.caps = (b >> 6) & 1;
    level.strike = (b >> 7) & 1;
    // Three bits of underline kind shrink to a yes or no, and the upper five bits are the colour
    // index. The byte 0x32 gives underline set and colour 6.
    level.underline = (c & 7) != 0;
    level.colourIndex = c >> 3;
    const uint16_t font = le16(buffer + 6);
    // 0x8001 is mapped to font 0; cast like the other values it would become index -32767.
    level.fontIndex = font == 0x8001 ? 0 : static_cast<int16_t>(font);
    level.fontSize = le16(buffer + 8);
    level.startAt = le16(buffer + 10);
    level.indent = le16(buffer + 12);
    level.space = le16(buffer + 14);
    return true;
}

// Reads 64 bytes with no size or null test of its own, so the caller must have checked that they
// are there. Both callers here do: their texts start at 64 of 128 and at 148 of 212 bytes. Earlier
// text is replaced, not extended.
void WrdBaseParser::parseText32(CsString& text, const unsigned char* buffer)
{
    text.clear();
    text.reserve(32);
    for (int i = 0; i < 32; ++i)
        text.append(le16(buffer + 2 * i));
}

bool WrdBaseParser::parseBuffer(WrdNumberRevisionMarkData& numberRevision, const unsigned char* buffer,
                                uint32_t size) const
{
    needBuffer(buffer);
    if (size < 128)
        return false;
    numberRevision.numberRevisionMark = buffer[0] != 0;
    numberRevision.author = le16(buffer + 2);
    parseBuffer(numberRevision.getDateTimeReference(), buffer + 4, 4);
    // Three parallel arrays are read in step: placeholder indices from byte 8, formats from 17 and
    // 32-bit values from 28. The gaps between them fit nine levels, the values ending at byte 63,
    // just before the text.
    for (uint32_t i = 0; i < WrdNumberRevisionMarkData::kLevels; ++i) {
        numberRevision.setIndexIntoNumberPlaceHolders(i, buffer[8 + i]);
        numberRevision.setNumberFormats(i, static_cast<NumberFormatEnums>(buffer[17 + i]));
        numberRevision.setNumberValue(i, static_cast<int32_t>(le32(buffer + 28 + 4 * i)));
    }
    parseText32(numberRevision.text, buffer + 64);
    return true;
}

bool WrdBaseParser::parseOLST80(WrdOutlineListData& outline, const unsigned char* buffer, uint32_t size) const
{
    needBuffer(buffer);
    if (size < 212)
        return false;
    // Placed after the size test, so that a short buffer leaves the outline as it was.
    outline.init();
    // Level i starts at byte 16 * i, so nine levels fill bytes 0-143 and the restart flag follows
    // at 144.
    for (uint8_t i = 0; i < WrdOutlineListData::kLevels; ++i)
        parseANLV80(outline.getAutoNumberLevelDescriptorReference(i), buffer + 16 * i, 16);
    outline.restartHeading = buffer[144] != 0;
    parseText32(outline.text, buffer + 148);
    return true;
}
