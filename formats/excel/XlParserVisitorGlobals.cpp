// Reading the format tables and the shared string table: PALETTE, FONT, XF,
// FORMAT, STYLE, SST, EXTSST and LABELSST.
#include "formats/excel/XlFieldCursor.h"
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlXf.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// n bytes of 8-bit text of an older layout (encoding 0, terminated).
XlString* oldLayoutText(SsrwOOStream& s, uint32_t n)
{
    // The buffer holds one byte more than n, so the terminator at bytes[n] has room even when n is
    // 0.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[n + 1]);
    uint32_t got = n;
    if (n)
        s.read(bytes.get(), &got);
    // The call takes the wanted count in got and leaves the delivered count there, so a stream
    // that ends early shows as got != n. The buffer is still owned by bytes and is freed on the
    // throw.
    if (got != n)
        throw CsException(3002);
    bytes[n] = 0;
    std::unique_ptr<XlString> text(new XlString());
    text->takeString(bytes.release(), n + 1ul, n, static_cast<CharacterEncodingEnums>(0));
    return text.release();
}

} // namespace

// Reads one string of a record and hands its ownership to the caller through out, which stays
// untouched when parsing throws. A negative count means the string carries its own count and
// option byte, and optionByte is then ignored. Otherwise the caller has already read the count,
// and flags are 0 when there is no option byte.
void XlParserVisitor::readString(XlRecord& record, long count, bool optionByte, XlString*& out)
{
    const long end = recordEnd(record);
    std::unique_ptr<XlString> text(new XlString());
    if (count < 0)
    {
        // The string's own 16-bit count and option byte.
        m_strings.parse(*m_stream, end, *text);
    }
    else
    {
        if (optionByte && end - static_cast<long>(m_stream->getPos()) < 1)
            throw CsException(3002);
        const unsigned char flags = optionByte ? m_stream->readByte() : 0;
        m_strings.parse(*m_stream, count, flags, end, *text);
    }
    out = text.release();
    const long at = static_cast<long>(m_stream->getPos());
    // A string can run on past the record's own end; the header length then grows to cover all
    // that was consumed. With the body at 100 and a length of 20 the end is 120, and a string that
    // stops at 150 makes the length 50. The visit methods call endRead after this, so it works
    // with the grown length.
    if (at > end)
        record.getHeader()->length = static_cast<uint32_t>(at - getBodyStart());
}

bool XlParserVisitor::visit(XlPalette& r)
{
    beginRead();
    requireLength(r, 2);
    const int16_t count = m_stream->readLEshort();
    // A negative count is refused before it can size the array. A count of 56 needs 2 + 4 * 56 =
    // 226 body bytes.
    if (count < 0 || r.getHeader()->length < 2u + 4u * static_cast<uint32_t>(count))
        throw CsException(3002);
    std::unique_ptr<int32_t[]> colors(count ? new int32_t[count] : nullptr);
    for (int16_t i = 0; i < count; ++i)
        colors[i] = m_stream->readLElong();
    // The array now belongs to the record; an empty palette passes a null pointer with count 0.
    r.takeColors(colors.release(), count);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFont& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const unsigned char version = r.getHeader()->version;
    // The minimum is the fixed fields plus the name's count byte: 14 + 1 bytes above version 4, 6
    // + 1 for versions 1 to 4, and 4 + 1 for version 0, which has no colour word.
    requireLength(r, version > 4 ? 15 : version != 0 ? 7 : 5);
    r.height = s.readLEshort();
    const uint16_t attributes = s.readLEword();
    r.bold = attributes & 1;
    r.italic = (attributes >> 1) & 1;
    r.underline = (attributes >> 2) & 1;
    r.strikeout = (attributes >> 3) & 1;
    r.outline = (attributes >> 4) & 1;
    r.shadow = (attributes >> 5) & 1;
    // As a signed 16-bit value 0xFFFF is -1, which stands in where the layout stores no colour.
    r.color = version != 0 ? s.readLEshort() : static_cast<int16_t>(0xFFFF);
    if (version > 4)
    {
        r.weight = s.readLEshort();
        r.escapement = s.readLEshort();
        const uint8_t underline = s.readByte();
        // The stored value 0x23 is folded into style 1; other values are kept as they are.
        r.underlineStyle = underline == 0x23 ? 1 : underline;
        r.family = s.readByte();
        r.charset = s.readByte();
        // This byte is not kept, but it must be consumed because the name's count follows it.
        s.readByte();
    }
    else
    {
        // Layouts up to version 4 store none of these fields, so they get fixed values and a
        // reused object keeps nothing from an earlier read.
        r.weight = 400;
        r.escapement = 0;
        r.underlineStyle = 0;
        r.family = 0;
        r.charset = 0;
    }
    const uint8_t count = s.readByte();
    if (count)
    {
        XlString* name = nullptr;
        // The option byte exists in version 9 only; for the others readString parses with flags 0.
        // A count of 0 skips the call and leaves the name as it was.
        readString(r, count, version == 9, name);
        r.setName(name);
    }
    endRead(r);
    return true;
}

// Unpacks the bit fields of one XF record. Font, format, type and the low byte of the alignment
// word are laid out alike in both supported layouts; after that the two branches differ in word
// order and field widths.
bool XlParserVisitor::visit(XlXf& r)
{
    beginRead();
    const unsigned char version = r.getHeader()->version;
    if (version <= 7)
        throw CsException(8003);
    // Version 9 uses eight 16-bit words and one 32-bit word, 20 bytes; version 8 uses eight words,
    // 16 bytes. This one check covers the reads below.
    requireLength(r, version == 9 ? 20 : 16);
    SsrwOOStream& s = *m_stream;
    r.font = s.readLEshort();
    r.format = s.readLEshort();
    const uint16_t type = s.readLEword();
    r.locked = type & 1;
    r.hidden = (type >> 1) & 1;
    r.style = (type >> 2) & 1;
    r.prefix = (type >> 3) & 1;
    // The upper 12 bits are the parent. A type word of 0xFFF5 gives locked 1, hidden 0, style 1,
    // prefix 0 and parent 4095.
    r.parent = static_cast<int16_t>(type >> 4);
    const uint16_t align = s.readLEword();
    r.horizontal = align & 7;
    r.wrap = (align >> 3) & 1;
    r.vertical = (align >> 4) & 7;
    r.justifyLast = (align >> 7) & 1;
    if (version == 9)
    {
        // Here the whole high byte is the rotation, which is why the six attribute flags come from
        // the next word instead.
        r.rotation = static_cast<uint8_t>(align >> 8);
        const uint16_t indent = s.readLEword();
        r.indent = indent & 0x0F;
        r.shrink = (indent >> 4) & 1;
        r.merge = (indent >> 5) & 1;
        r.readingOrder = (indent >> 6) & 3;
        r.usesNumberFormat = (indent >> 10) & 1;
        r.usesFont = (indent >> 11) & 1;
        r.usesAlignment = (indent >> 12) & 1;
        r.usesBorders = (indent >> 13) & 1;
        r.usesPattern = (indent >> 14) & 1;
        r.usesProtection = (indent >> 15) & 1;
        const uint16_t borders = s.readLEword();
        r.leftStyle = borders & 0x0F;
        r.rightStyle = (borders >> 4) & 0x0F;
        r.topStyle = (borders >> 8) & 0x0F;
        r.bottomStyle = (borders >> 12) & 0x0F;
        const uint16_t sides = s.readLEword();
        // Two 7-bit colours and two bits for the diagonals share the word: 0x2040 gives left 64,
        // right 64 and no diagonal lines.
        r.leftColor = sides & 0x7F;
        r.rightColor = (sides >> 7) & 0x7F;
        r.diagonalLines = (sides >> 14) & 3;
        const uint32_t more = s.readLEdword();
        r.topColor = more & 0x7F;
        r.bottomColor = (more >> 7) & 0x7F;
        r.diagonalColor = (more >> 14) & 0x7F;
        // The style takes bits 21 to 24; bit 25 is passed over and the fill pattern takes the top
        // six bits.
        r.diagonalStyle = (more >> 21) & 0x0F;
        r.fillPattern = (more >> 26) & 0x3F;
        const uint16_t pattern = s.readLEword();
        r.patternColor = pattern & 0x7F;
        r.patternBackground = (pattern >> 7) & 0x7F;
        r.pivotButton = (pattern >> 14) & 1;
    }
    else
    {
        // The BIFF5/BIFF7 layout: orientation in bits 8-9, attribute flags
        // above, and the borders and fill in four words.
        static const uint8_t rotations[4] = {0, 255, 90, 180};
        // Two bits choose the table entry, so the index stays within 0 to 3. An alignment word of
        // 0x0220 gives vertical 2 and index 2, a rotation of 90.
        r.rotation = rotations[(align >> 8) & 3];
        r.indent = 0;
        r.shrink = 0;
        r.merge = 0;
        r.readingOrder = 0;
        r.usesNumberFormat = (align >> 10) & 1;
        r.usesFont = (align >> 11) & 1;
        r.usesAlignment = (align >> 12) & 1;
        r.usesBorders = (align >> 13) & 1;
        r.usesPattern = (align >> 14) & 1;
        r.usesProtection = (align >> 15) & 1;
        const uint16_t pattern = s.readLEword();
        r.patternColor = pattern & 0x7F;
        r.patternBackground = (pattern >> 7) & 0x7F;
        r.pivotButton = (pattern >> 14) & 1;
        const uint16_t fill = s.readLEword();
        r.fillPattern = fill & 0x3F;
        // Border styles are three bits wide here, against four in version 9, and the bottom edge
        // shares its word with the fill.
        r.bottomStyle = (fill >> 6) & 7;
        r.bottomColor = (fill >> 9) & 0x7F;
        const uint16_t top = s.readLEword();
        r.topStyle = top & 7;
        r.leftStyle = (top >> 3) & 7;
        r.rightStyle = (top >> 6) & 7;
        r.topColor = (top >> 9) & 0x7F;
        const uint16_t sides = s.readLEword();
        r.leftColor = sides & 0x7F;
        r.rightColor = (sides >> 7) & 0x7F;
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFormat& r)
{
    beginRead();
    const unsigned char version = r.getHeader()->version;
    SsrwOOStream& s = *m_stream;
    // Versions up to 2 have no id in the record, and r.id is left unchanged.
    if (version > 2)
    {
        requireLength(r, 2);
        r.id = s.readLEshort();
    }
    if (version == 9)
    {
        // The id, a 16-bit count and the option byte make 5 bytes, the least a version 9 record
        // can hold.
        requireLength(r, 5);
        const long end = recordEnd(r);
        std::unique_ptr<XlString> text(new XlString());
        m_strings.parse(s, end, *text);
        r.setString(text.release());
        const long at = static_cast<long>(s.getPos());
        // As in readString, a string that passes the record's end makes the header length grow
        // before endRead runs.
        if (at > end)
            r.getHeader()->length = static_cast<uint32_t>(at - getBodyStart());
    }
    else
    {
        const uint32_t idBytes = version > 2 ? 2 : 0;
        requireLength(r, idBytes + 1);
        s.readByte(); // the count; the text is the rest of the record
        // The length check above keeps this unsigned subtraction from wrapping. In version 4 a
        // body of 10 bytes gives 10 - 2 - 1 = 7 bytes of text.
        r.setString(oldLayoutText(s, r.getHeader()->length - idBytes - 1));
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlStyle& r)
{
    beginRead();
    requireLength(r, 2);
    SsrwOOStream& s = *m_stream;
    const uint16_t word = s.readLEword();
    // The low 12 bits are the index and bit 15 marks a built-in style: 0x8010 gives xf 16 with
    // builtIn set. Built-in styles then hold an id and a level byte, others a name.
    r.xf = static_cast<int16_t>(word & 0x0FFF);
    r.builtIn = (word >> 15) & 1;
    if (r.builtIn)
    {
        requireLength(r, 4);
        r.builtInId = s.readByte();
        r.level = s.readByte();
    }
    else if (r.getHeader()->version == 9)
    {
        requireLength(r, 5);
        const long end = recordEnd(r);
        std::unique_ptr<XlString> name(new XlString());
        m_strings.parse(s, end, *name);
        r.setName(name.release());
        const long at = static_cast<long>(s.getPos());
        if (at > end)
            r.getHeader()->length = static_cast<uint32_t>(at - getBodyStart());
    }
    else
    {
        // The older layout: an 8-bit count and 8-bit text.
        requireLength(r, 3);
        const uint8_t count = s.readByte();
        // The count comes from the record itself, so it is checked against the remaining body
        // before the text is allocated and read.
        if (bodyLeft() < count)
            throw CsException(3002);
        r.setName(oldLayoutText(s, count));
    }
    endRead(r);
    return true;
}

// Records where the string table lies in the stream and leaves its strings unread. Each part is a
// position and a length: the first starts after the two counts, the others are the bodies of the
// CONTINUE records.
bool XlParserVisitor::visit(XlSst& r)
{
    beginRead();
    requireLength(r, 8);
    SsrwOOStream& s = *m_stream;
    r.totalCount = s.readLEdword();
    r.uniqueCount = s.readLEdword();
    long pos = static_cast<long>(s.getPos());
    long length = static_cast<long>(r.getHeader()->length) - 8;
    r.registerTablePart(pos, length);
    // Every CONTINUE that follows is a part; no string is read here.
    while (true)
    {
        // The seek goes to the end of the latest part, where a further record header of 4 bytes
        // may stand.
        s.seek(static_cast<int32_t>(pos + length), STG_START);
        if (s.getBytesAvailableToRead() < 4)
            break;
        const int16_t type = s.readLEshort();
        const uint32_t next = s.readLEword();
        if (type != 0x003C)
        {
            // The header belongs to another record, so the stream steps back to its start and end
            // below does not include it.
            s.seek(-4, STG_CUR);
            break;
        }
        if (s.getBytesAvailableToRead() < next)
            throw CsException(3002);
        pos = static_cast<long>(s.getPos());
        length = static_cast<long>(next);
        r.registerTablePart(pos, length);
    }
    const long end = static_cast<long>(s.getPos());
    // The length spans all parts and the 4-byte headers between them. With the body at 100 and a
    // length of 8224, a CONTINUE of 50 bytes starts at 8328 and ends at 8378, which makes the
    // length 8278.
    r.getHeader()->length = static_cast<uint32_t>(end - getBodyStart());
    r.firstPosition = static_cast<int32_t>(getHeaderPosition());
    r.endPosition = static_cast<int32_t>(end);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlExtSst& r)
{
    beginRead();
    requireLength(r, 2);
    SsrwOOStream& s = *m_stream;
    // The bucket count is not stored but follows from the length at 8 bytes a bucket: 26 bytes
    // give (26 - 2) / 8 = 3. A remainder is ignored.
    const uint16_t count = static_cast<uint16_t>((r.getHeader()->length - 2) / 8);
    r.bucketSize = s.readLEword();
    // This must come before the loop, which writes into r.buckets by index.
    r.setBucketCount(count);
    for (uint16_t i = 0; i < count; ++i)
    {
        XlExtSst::XlSstInf& b = r.buckets[i];
        b.position = s.readLEdword();
        b.offset = s.readLEword();
        b.reserved = s.readLEword();
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlLabelSst& r)
{
    beginRead();
    unsigned char bytes[10];
    XlFieldCursor f = readCellFields(r, bytes, 10);
    // What is kept is the index of the string; its text is not looked up here.
    r.index = f.s32();
    endRead(r);
    return true;
}
