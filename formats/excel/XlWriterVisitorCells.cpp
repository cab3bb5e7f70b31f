// Writing cell, formula and row records.
#include "formats/excel/XlCell.h"
#include "formats/excel/XlCellBytes.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>

// Does not mark a record as open, so no later endWrite corrects this length. The caller must write
// exactly that many bytes or, as for XlFmlaString, set the state itself.
void XlWriterVisitor::writeOwnHeader(int16_t type, unsigned long length)
{
    m_stream->writeLEshort(type);
    m_stream->writeLEword(static_cast<uint16_t>(length));
}

using XlCellBytes::put16;
using XlCellBytes::put32;
using XlCellBytes::putCell;

// The header goes into the first 4 bytes of the caller's buffer, so a record needs one write
// instead of several. When n equals the declared length the record is closed at once, without
// asking for the position again; otherwise endWrite patches the length.
void XlWriterVisitor::writeWhole(const XlRecord& record, uint8_t* bytes, uint32_t n)
{
    const XlHeader& h = *record.getHeader();
    if (h.type == 0)
        throw CsException(15);
    m_headerPos = static_cast<long>(m_stream->getPos());
    m_declared = h.length;
    m_open = true;
    put16(bytes, static_cast<uint16_t>(h.type));
    put16(bytes + 2, static_cast<uint16_t>(h.length));
    uint32_t count = 4 + n;
    m_stream->write(bytes, &count);
    if (n == m_declared)
        m_open = false;
    else
        endWrite();
}

bool XlWriterVisitor::visit(XlBlank& r)
{
    // 4 bytes for the header, then row, column and format index at 2 bytes each.
    uint8_t bytes[4 + 6];
    putCell(bytes + 4, r.row, r.column, r.xf);
    writeWhole(r, bytes, 6);
    return true;
}

// The last column follows the array, so three entries make 2 + 2 + 6 + 2 = 12 bytes. A null array
// leaves 6 bytes, and endWrite corrects the length if the header declared more.
bool XlWriterVisitor::visit(XlMulBlank& r)
{
    beginWrite(r);
    m_stream->writeLEword(r.row);
    m_stream->writeLEshort(r.firstColumn);
    for (uint32_t i = 0; r.xfs && i < r.count; ++i)
        m_stream->writeLEshort(r.xfs[i]);
    m_stream->writeLEshort(r.lastColumn);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRk& r)
{
    uint8_t bytes[4 + 10];
    putCell(bytes + 4, r.row, r.column, r.xf);
    // Offset 10 is the 4 header bytes plus the 6 bytes of the cell.
    put32(bytes + 10, static_cast<uint32_t>(r.value));
    writeWhole(r, bytes, 10);
    return true;
}

bool XlWriterVisitor::visit(XlMulRk& r)
{
    beginWrite(r);
    m_stream->writeLEword(r.row);
    m_stream->writeLEshort(r.firstColumn);
    // Both arrays must be present, since each entry pairs a format index with a value in 6 bytes;
    // if either is null, no entry is written.
    for (uint32_t i = 0; r.xfs && r.rks && i < r.count; ++i)
    {
        m_stream->writeLEshort(r.xfs[i]);
        m_stream->writeLElong(r.rks[i]);
    }
    m_stream->writeLEshort(r.lastColumn);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlLabelSst& r)
{
    // Set to match the 10 bytes passed below, so writeWhole has nothing to patch.
    r.getHeader()->length = 10;
    uint8_t bytes[4 + 10];
    putCell(bytes + 4, r.row, r.column, r.xf);
    put32(bytes + 10, static_cast<uint32_t>(r.index));
    writeWhole(r, bytes, 10);
    return true;
}

bool XlWriterVisitor::visit(XlNumberFP& r)
{
    uint8_t bytes[4 + 14];
    putCell(bytes + 4, r.row, r.column, r.xf);
    // The double is copied bit for bit and stored low half first: 1.0, or 0x3FF0000000000000,
    // gives 0 at offset 10 and 0x3FF00000 at 14.
    uint64_t bits;
    std::memcpy(&bits, &r.value, sizeof bits);
    put32(bytes + 10, static_cast<uint32_t>(bits));
    put32(bytes + 14, static_cast<uint32_t>(bits >> 32));
    writeWhole(r, bytes, 14);
    return true;
}

bool XlWriterVisitor::visit(XlBoolErr& r)
{
    beginWrite(r);
    m_stream->writeLEword(r.row);
    m_stream->writeLEshort(r.column);
    m_stream->writeLEshort(r.xf);
    m_stream->writeByte(r.value);
    m_stream->writeByte(r.isError ? 1 : 0);
    endWrite();
    return true;
}

// The limit comes from the declared length, so the header must be filled in and written before
// getRecordLimit is called. A string that outgrows it continues in CONTINUE records, and endWrite
// then closes the last of them. Null text becomes a zero count with no flags byte.
bool XlWriterVisitor::visit(XlLabel& r)
{
    XlHeader& h = *r.getHeader();
    h.type = 0x0204;
    h.length = r.getPersistLength();
    beginWrite(r);
    m_stream->writeLEword(r.row);
    m_stream->writeLEshort(r.column);
    m_stream->writeLEshort(r.xf);
    if (r.text)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.text, &limit);
    }
    else
    {
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRString&)
{
    // Rich strings of the older layout are not written back.
    return true;
}

// The record object keeps the full length, but the stream gets at most 8224, which is exact for
// the first record, so there is no endWrite.
bool XlWriterVisitor::visit(XlFormula& r)
{
    const unsigned long length = r.getPersistLength();
    const unsigned long first = std::min(length, kMaxBody);
    r.getHeader()->length = static_cast<uint32_t>(length);
    writeOwnHeader(0x0006, first);
    SsrwOOStream& s = *m_stream;
    s.writeLEword(r.row);
    s.writeLEshort(r.column);
    s.writeLEshort(r.xf);
    s.writeLEdword(static_cast<uint32_t>(r.result));
    s.writeLEdword(static_cast<uint32_t>(r.result >> 32));
    // A formula with alwaysCalc and shared set, and no other flag, gives 0x0009.
    s.writeLEword(static_cast<uint16_t>((r.alwaysCalc ? 1 : 0) | (r.calcOnLoad ? 2 : 0) | (r.shared ? 8 : 0) |
                                        (r.clearErrors ? 0x20 : 0)));
    s.writeLEdword(0);
    s.writeLEshort(r.cce);
    // What is left of the first record after the fixed fields goes to tokens. kFixedLength must
    // equal the 22 bytes written above, or the first piece would not match the length in the
    // header; a field added there has to be counted in it.
    writeDataAndContinues(r.tokens, r.tokens ? r.tokenLength : 0, first - XlFormula::kFixedLength);
    return true;
}

namespace {

// A range to write: the record's own, or an unset one of the short form.
XlRef shortRange(const XlRef* held)
{
    XlRef r(true);
    if (held)
    {
        r = *held;
        r.byteColumns = true;
    }
    return r;
}

} // namespace

// Split like a formula, with a shorter fixed part: 6 bytes of range, 2 zero bytes and the 2 of cce
// make the 10 that kFixedLength must stand for.
bool XlWriterVisitor::visit(XlShrFmla& r)
{
    const unsigned long length = r.getPersistLength();
    const unsigned long first = std::min(length, kMaxBody);
    r.getHeader()->length = static_cast<uint32_t>(length);
    writeOwnHeader(0x04BC, first);
    XlRef area = shortRange(r.area);
    visit(area);
    m_stream->writeLEword(0); // reserved byte and use count
    m_stream->writeLEshort(r.cce);
    writeDataAndContinues(r.tokens, r.tokens ? r.tokenLength : 0, first - XlShrFmla::kFixedLength);
    return true;
}

bool XlWriterVisitor::visit(XlArray& r)
{
    const unsigned long length = r.getPersistLength();
    const unsigned long first = std::min(length, kMaxBody);
    r.getHeader()->length = static_cast<uint32_t>(length);
    writeOwnHeader(0x0221, first);
    XlRef range = shortRange(r.range);
    visit(range);
    m_stream->writeLEword(static_cast<uint16_t>((r.alwaysCalc ? 1 : 0) | (r.calcOnLoad ? 2 : 0)));
    m_stream->writeLEdword(0);
    m_stream->writeLEshort(r.cce);
    // The fixed part here is 6 + 2 + 4 + 2 = 14 bytes.
    writeDataAndContinues(r.tokens, r.tokens ? r.tokenLength : 0, first - XlArray::kFixedLength);
    return true;
}

// Goes through beginWrite and endWrite and is not split: the tail is written whole after 16 fixed
// bytes, and a short write of it throws 1.
bool XlWriterVisitor::visit(XlTable& r)
{
    r.getHeader()->length = static_cast<uint32_t>(r.getPersistLength());
    beginWrite(r);
    XlRef range = shortRange(r.range);
    visit(range);
    m_stream->writeLEword(static_cast<uint16_t>((r.alwaysCalc ? 1 : 0) | (r.calcOnLoad ? 2 : 0) |
                                                (r.rowInput ? 4 : 0) | (r.twoInputs ? 8 : 0)));
    m_stream->writeLEshort(r.rowInputRow);
    m_stream->writeLEshort(r.columnInputRow);
    m_stream->writeLEshort(r.rowInputColumn);
    m_stream->writeLEshort(r.columnInputColumn);
    if (r.tail)
    {
        uint32_t done = r.tailLength;
        m_stream->write(r.tail, &done);
        if (done != r.tailLength)
            throw CsException(1);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFmlaString& r)
{
    const unsigned long first = std::min(r.getPersistLength(), kMaxBody);
    // Taken before the header is written, because endWrite and checkContinue count from the
    // header's start. Together with the two assignments below it does by hand what beginWrite
    // does, but with the capped length.
    m_headerPos = static_cast<long>(m_stream->getPos());
    writeOwnHeader(0x0207, first);
    m_declared = first;
    m_open = true;
    if (r.string)
    {
        unsigned long limit = static_cast<unsigned long>(m_headerPos) + 4 + first;
        writeBiffString(r.string, &limit);
    }
    else
    {
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRow& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEword(r.row);
    s.writeLEshort(r.firstColumn);
    s.writeLEshort(r.columnLimit);
    // The top bit is the default-height flag, so the height keeps 15 bits: 300 with the flag gives
    // 0x812C.
    s.writeLEword(static_cast<uint16_t>((r.height & 0x7FFF) | (r.defaultHeight ? 0x8000 : 0)));
    s.writeLEword(0);
    s.writeLEword(0);
    // Bit 0x100 is set for every row. Level 2 with collapsed and customHeight gives 0x152; a level
    // above 7 loses its higher bits.
    s.writeLEword(static_cast<uint16_t>((r.outlineLevel & 7) | (r.collapsed ? 0x10 : 0) | (r.zeroHeight ? 0x20 : 0) |
                                        (r.customHeight ? 0x40 : 0) | (r.formatted ? 0x80 : 0) | 0x100));
    // The format index keeps 12 bits and shares the word with three flags: index 15 with thickTop
    // gives 0x100F.
    s.writeLEword(static_cast<uint16_t>((r.xf & 0x0FFF) | (r.thickTop ? 0x1000 : 0) | (r.thickBottom ? 0x2000 : 0) |
                                        (r.phonetic ? 0x4000 : 0)));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDbCell& r)
{
    beginWrite(r);
    m_stream->writeLEdword(r.firstRowOffset);
    // Without offsets just the first 4 bytes are written, and endWrite shortens the length if
    // needed.
    for (uint16_t i = 0; r.offsets && i < r.count; ++i)
        m_stream->writeLEword(r.offsets[i]);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlIndex& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEdword(0);
    s.writeLElong(r.firstRow);
    s.writeLElong(r.rowLimit);
    s.writeLEdword(0);
    // Here a null array still yields count entries, written as zeros, so the body stays at 16 + 4
    // * count bytes: 28 for three.
    for (uint32_t i = 0; i < r.count; ++i)
        s.writeLEdword(r.offsets ? r.offsets[i] : 0);
    endWrite();
    return true;
}

// A fixed body of 14 bytes, the last two zero.
bool XlWriterVisitor::visit(XlDimensions& r)
{
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLElong(r.firstRow);
    s.writeLElong(r.rowLimit);
    s.writeLEword(r.firstColumn);
    s.writeLEword(r.columnLimit);
    s.writeLEword(0);
    endWrite();
    return true;
}
