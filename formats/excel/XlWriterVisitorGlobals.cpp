// Writing the format tables and the shared string table records.
#include "formats/excel/XlFont.h"
#include "formats/excel/XlFormat.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStyle.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/XlXf.h"
#include "formats/storage/SsrwOOStream.h"

#include <memory>

// Writes the palette, font, cell format, number format, style and shared string records to
// m_stream. The methods share one sequence: settle the body length in the record's header, call
// beginWrite, put out the fields in file order, then call endWrite. The length is computed before
// any field goes out, so a change to the fields needs the same change in the length. Missing
// pointers are written as empty values or zero counts. Texts go through writeBiffString with a
// limit taken from getRecordLimit after beginWrite.
bool XlWriterVisitor::visit(XlPalette& r)
{
    // A null table or a negative count becomes zero, and the record is still written with a 2-byte
    // body. Three colours give 2 + 4 * 3 = 14 bytes.
    const int16_t count = r.colors && r.count > 0 ? r.count : 0;
    r.getHeader()->length = 2u + 4u * static_cast<uint32_t>(count);
    beginWrite(r);
    m_stream->writeLEshort(count);
    for (int16_t i = 0; i < count; ++i)
        m_stream->writeLElong(r.colors[i]);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFont& r)
{
    // An 8-bit count holds at most 255 characters.
    std::unique_ptr<XlString> cut;
    const XlString* name = r.name;
    if (name && name->text.m_length > 255)
    {
        // Shortening a second XlString leaves r.name at its full length. The owner is declared
        // outside this block so that name stays valid until the text is written.
        cut.reset(new XlString(name->text));
        cut->text.m_length = 255;
        name = cut.get();
    }
    // Fourteen fixed bytes precede the name, yet 13 is added: the 8-bit count takes one byte less
    // than a 16-bit one. Without a name the body is those 14 bytes plus the zero word below, hence
    // 16.
    r.getHeader()->length = name ? static_cast<uint32_t>(name->getSizeInStream() + 13) : 16;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(r.height);
    // Bold and underline can each come from either of two fields. A weight of 700 with italic set
    // gives 1 | 2 = 3, even when r.bold is clear.
    s.writeLEword(static_cast<uint16_t>(((r.bold || r.weight > 400) ? 1 : 0) | (r.italic ? 2 : 0) |
                                        ((r.underline || r.underlineStyle != 0) ? 4 : 0) | (r.strikeout ? 8 : 0) |
                                        (r.outline ? 0x10 : 0) | (r.shadow ? 0x20 : 0)));
    s.writeLEshort(r.color);
    s.writeLEshort(r.weight);
    s.writeLEshort(static_cast<int16_t>(r.escapement));
    s.writeByte(static_cast<unsigned char>(r.underlineStyle));
    s.writeByte(r.family);
    s.writeByte(r.charset);
    s.writeByte(0);
    if (name)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(name, &limit, kCount8);
    }
    else
    {
        s.writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlXf& r)
{
    r.getHeader()->length = 20;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(r.font);
    s.writeLEshort(r.format);
    // The masks keep each value inside its own bits. A locked style format with parent 0xFFF gives
    // 1 | 4 | 0xFFF0 = 0xFFF5.
    s.writeLEword(static_cast<uint16_t>((r.locked & 1) | (r.hidden & 1) << 1 | (r.style & 1) << 2 |
                                        (r.prefix & 1) << 3 | (r.parent & 0x0FFF) << 4));
    // Rotation has no mask; the cast to 16 bits leaves only its low byte in the upper half.
    s.writeLEword(static_cast<uint16_t>((r.horizontal & 7) | (r.wrap & 1) << 3 | (r.vertical & 7) << 4 |
                                        (r.justifyLast & 1) << 7 | r.rotation << 8));
    s.writeLEword(static_cast<uint16_t>((r.indent & 0x0F) | (r.shrink & 1) << 4 | (r.merge & 1) << 5 |
                                        (r.readingOrder & 3) << 6 | (r.usesNumberFormat & 1) << 10 |
                                        (r.usesFont & 1) << 11 | (r.usesAlignment & 1) << 12 |
                                        (r.usesBorders & 1) << 13 | (r.usesPattern & 1) << 14 |
                                        (r.usesProtection & 1) << 15));
    s.writeLEword(static_cast<uint16_t>((r.leftStyle & 0x0F) | (r.rightStyle & 0x0F) << 4 |
                                        (r.topStyle & 0x0F) << 8 | (r.bottomStyle & 0x0F) << 12));
    s.writeLEword(static_cast<uint16_t>((r.leftColor & 0x7F) | (r.rightColor & 0x7F) << 7 |
                                        (r.diagonalLines & 3) << 14));
    // The widening casts come before the shifts because fillPattern reaches bit 31, which a signed
    // int could not hold. Bit 25 stays clear.
    s.writeLEdword(static_cast<uint32_t>(r.topColor & 0x7F) | static_cast<uint32_t>(r.bottomColor & 0x7F) << 7 |
                   static_cast<uint32_t>(r.diagonalColor & 0x7F) << 14 |
                   static_cast<uint32_t>(r.diagonalStyle & 0x0F) << 21 |
                   static_cast<uint32_t>(r.fillPattern & 0x3F) << 26);
    s.writeLEword(static_cast<uint16_t>((r.patternColor & 0x7F) | (r.patternBackground & 0x7F) << 7 |
                                        (r.pivotButton & 1) << 14));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFormat& r)
{
    // Without a string the body is the 2-byte id, a zero 16-bit count and a zero option byte, 5 in
    // all.
    r.getHeader()->length = r.string ? r.getPersistLength() : 5;
    beginWrite(r);
    m_stream->writeLEshort(r.id);
    if (r.string)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.string, &limit);
    }
    else
    {
        // The empty string.
        m_stream->writeLEword(0);
        m_stream->writeByte(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlStyle& r)
{
    // The built-in flag wins over a name: such a style stores only its id and level.
    const bool named = !r.builtIn && r.name;
    r.getHeader()->length = named ? r.getPersistLength() : 4;
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>((r.xf & 0x0FFF) | (r.builtIn ? 0x8000 : 0)));
    if (r.builtIn)
    {
        m_stream->writeByte(static_cast<unsigned char>(r.builtInId));
        m_stream->writeByte(r.level);
    }
    else if (r.name)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.name, &limit);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSst& r)
{
    r.getHeader()->length = 8u + (r.content ? r.contentLength : 0);
    beginWrite(r);
    m_stream->writeLEdword(r.totalCount);
    m_stream->writeLEdword(r.uniqueCount);
    if (r.content && r.contentLength)
        writeBytes(r.content, r.contentLength);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlExtSst& r)
{
    const uint16_t count = r.buckets ? r.bucketCount : 0;
    // Each bucket takes 4 + 2 + 2 bytes, the last two being zero, so three buckets give 2 + 24 =
    // 26.
    r.getHeader()->length = 2u + 8u * count;
    beginWrite(r);
    m_stream->writeLEword(r.bucketSize);
    for (uint16_t i = 0; i < count; ++i)
    {
        m_stream->writeLEdword(r.buckets[i].position);
        m_stream->writeLEword(r.buckets[i].offset);
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

