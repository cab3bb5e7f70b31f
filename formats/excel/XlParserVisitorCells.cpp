// Reading cell, formula and row records.
#include "formats/excel/XlBodyReader.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlFieldCursor.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlString.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// count bytes of 8-bit text of an older layout (encoding 0, terminated).
XlString* oldText(SsrwOOStream& s, uint32_t count)
{
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[count + 1]);
    uint32_t n = count;
    if (n)
        s.read(bytes.get(), &n);
    if (n != count)
        throw CsException(3002);
    bytes[count] = 0;
    std::unique_ptr<XlString> text(new XlString());
    text->takeString(bytes.release(), count + 1ul, count, static_cast<CharacterEncodingEnums>(0));
    return text.release();
}

} // namespace

template <class R>
void XlParserVisitor::readTokens(R& record)
{
    const long read = static_cast<long>(m_stream->getPos()) - getBodyStart();
    const long rest = static_cast<long>(record.getHeader()->length) - read;
    if (rest > 0)
    {
        unsigned long n = static_cast<unsigned long>(rest);
        std::unique_ptr<unsigned char[]> bytes;
        const long next = getDataAndContinues(n, bytes);
        record.setFormula(bytes.release(), n);
        record.getHeader()->length = static_cast<uint32_t>(next - getBodyStart());
    }
    // The parsed expression lies within the token bytes.
    if (record.cce < 0 || static_cast<uint32_t>(record.cce) > record.tokenLength)
        throw CsException(3002);
}

bool XlParserVisitor::visit(XlBlank& r)
{
    beginRead();
    unsigned char bytes[6];
    readCellFields(r, bytes, 6);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlMulBlank& r)
{
    beginRead();
    requireLength(r, 6);
    const uint32_t count = (r.getHeader()->length - 6) / 2;
    r.row = m_stream->readLEword();
    r.firstColumn = m_stream->readLEshort();
    std::unique_ptr<short[]> xfs(count ? new short[count] : nullptr);
    for (uint32_t i = 0; i < count; ++i)
        xfs[i] = m_stream->readLEshort();
    r.lastColumn = m_stream->readLEshort();
    if (count && r.lastColumn != static_cast<int16_t>(r.firstColumn + count - 1))
        throw CsException(3002);
    r.setCellFormats(xfs.release(), count);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRk& r)
{
    beginRead();
    unsigned char bytes[10];
    XlFieldCursor f = readCellFields(r, bytes, 10);
    r.value = f.s32();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlMulRk& r)
{
    beginRead();
    requireLength(r, 6);
    const uint32_t count = (r.getHeader()->length - 6) / 6;
    r.row = m_stream->readLEword();
    r.firstColumn = m_stream->readLEshort();
    std::unique_ptr<int32_t[]> rks(count ? new int32_t[count] : nullptr);
    std::unique_ptr<short[]> xfs(count ? new short[count] : nullptr);
    for (uint32_t i = 0; i < count; ++i)
    {
        xfs[i] = m_stream->readLEshort();
        rks[i] = m_stream->readLElong();
    }
    r.lastColumn = m_stream->readLEshort();
    if (count && r.lastColumn != static_cast<int16_t>(r.firstColumn + count - 1))
        throw CsException(3002);
    r.setNumbers(rks.release(), xfs.release(), count);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlNumberFP& r)
{
    beginRead();
    unsigned char bytes[14];
    XlFieldCursor f = readCellFields(r, bytes, 14);
    r.value = f.f64();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlBoolErr& r)
{
    beginRead();
    unsigned char bytes[8];
    XlFieldCursor f = readCellFields(r, bytes, 8);
    r.value = f.u8();
    r.isError = f.u8() == 1 ? 1 : 0;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlLabel& r)
{
    beginRead();
    requireLength(r, 8);
    r.row = m_stream->readLEword();
    r.column = m_stream->readLEshort();
    r.xf = m_stream->readLEshort();
    const uint16_t count = m_stream->readLEword();
    if (count > 255)
        throw CsException(3002);
    if (count)
    {
        const long end = recordEnd(r);
        const bool biff8 = r.getHeader()->version == 9;
        if (biff8 && end - static_cast<long>(m_stream->getPos()) < 1)
            throw CsException(3002);
        const unsigned char flags = biff8 ? m_stream->readByte() : 0;
        std::unique_ptr<XlString> text(new XlString());
        m_strings.parse(*m_stream, count, flags, end, *text);
        r.setText(text.release());
        const long at = static_cast<long>(m_stream->getPos());
        if (at > end)
            r.getHeader()->length = static_cast<uint32_t>(at - getBodyStart());
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRString& r)
{
    beginRead();
    requireLength(r, 8);
    SsrwOOStream& s = *m_stream;
    r.row = s.readLEword();
    r.column = s.readLEshort();
    r.formatIndex = s.readLEshort();
    const uint16_t count = s.readLEword();
    if (bodyLeft() < static_cast<long>(count))
        throw CsException(3002);
    r.setText(oldText(s, count));
    r.clearRuns();
    if (bodyLeft() >= 1)
    {
        const uint8_t runs = s.readByte();
        if (bodyLeft() < 2l * runs)
            throw CsException(3002);
        for (uint8_t i = 0; i < runs; ++i)
        {
            std::unique_ptr<unsigned char[]> run(new unsigned char[2]);
            run[0] = s.readByte();
            run[1] = s.readByte();
            r.appendRun(run.get());
            run.release();
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFormula& r)
{
    beginRead();
    const bool cacheField = r.getHeader()->version >= 5;
    const uint32_t fixed = cacheField ? 22 : 18;
    unsigned char bytes[22];
    XlFieldCursor f = readCellFields(r, bytes, fixed);
    const uint64_t low = f.u32();
    const uint64_t high = f.u32();
    r.setEncodedResult(low | high << 32);
    const uint16_t options = f.u16();
    r.alwaysCalc = options & 1;
    r.calcOnLoad = (options >> 1) & 1;
    r.shared = (options >> 3) & 1;
    r.clearErrors = (options >> 5) & 1;
    if (cacheField)
        f.skip(4);
    r.cce = f.s16();
    readTokens(r);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlShrFmla& r)
{
    beginRead();
    requireLength(r, 10);
    std::unique_ptr<XlRef> area(new XlRef(true));
    visit(*area);
    r.setShrFmlaArea(area.release());
    m_stream->readLEword(); // reserved byte and use count
    r.cce = m_stream->readLEshort();
    readTokens(r);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlArray& r)
{
    beginRead();
    requireLength(r, 14);
    std::unique_ptr<XlRef> range(new XlRef(true));
    visit(*range);
    r.setCellRange(range.release());
    const uint16_t options = m_stream->readLEword();
    r.alwaysCalc = options & 1;
    r.calcOnLoad = (options >> 1) & 1;
    r.chn = m_stream->readLElong();
    r.cce = m_stream->readLEshort();
    readTokens(r);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlTable& r)
{
    beginRead();
    requireLength(r, 16);
    std::unique_ptr<XlRef> range(new XlRef(true));
    visit(*range);
    r.setTableArea(range.release());
    const uint16_t options = m_stream->readLEword();
    r.alwaysCalc = options & 1;
    r.calcOnLoad = (options >> 1) & 1;
    r.rowInput = (options >> 2) & 1;
    r.twoInputs = (options >> 3) & 1;
    r.rowInputRow = m_stream->readLEshort();
    r.columnInputRow = m_stream->readLEshort();
    r.rowInputColumn = m_stream->readLEshort();
    r.columnInputColumn = m_stream->readLEshort();
    XlBodyReader b(*m_stream, m_strings, recordEnd(r));
    const long rest = b.left();
    if (rest > 0xFFFF)
        throw CsException(3002);
    r.takeTail(b.owned(rest), static_cast<uint16_t>(rest));
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFmlaString& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const unsigned char version = r.getHeader()->version;
    if (version < 9)
    {
        requireLength(r, version == 0 ? 1 : 2);
        const uint32_t count = version == 0 ? s.readByte() : s.readLEword();
        if (bodyLeft() < static_cast<long>(count))
            throw CsException(3002);
        r.setString(oldText(s, count));
    }
    else
    {
        requireLength(r, 2);
        const uint16_t count = s.readLEword();
        const long end = recordEnd(r);
        if (count)
        {
            if (end - static_cast<long>(s.getPos()) < 1)
                throw CsException(3002);
            const unsigned char flags = s.readByte();
            std::unique_ptr<XlString> text(new XlString());
            m_strings.parse(s, count, flags, end, *text);
            r.setString(text.release());
            const long at = static_cast<long>(s.getPos());
            if (at > end)
                r.getHeader()->length = static_cast<uint32_t>(at - getBodyStart());
        }
        else if (end - static_cast<long>(s.getPos()) >= 1)
        {
            // An empty string with its option byte.
            std::unique_ptr<XlString> text(new XlString());
            text->setString("");
            r.setString(text.release());
        }
        else
        {
            r.setString(nullptr);
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRow& r)
{
    beginRead();
    requireLength(r, 16);
    unsigned char bytes[16];
    readFields(bytes, 16);
    XlFieldCursor f(bytes);
    r.row = f.u16();
    r.firstColumn = f.s16();
    r.columnLimit = f.s16();
    const uint16_t height = f.u16();
    r.height = height & 0x7FFF;
    r.defaultHeight = height >> 15;
    f.skip(4); // reserved and unused
    const uint16_t options = f.u16();
    r.outlineLevel = options & 7;
    r.collapsed = (options >> 4) & 1;
    r.zeroHeight = (options >> 5) & 1;
    r.customHeight = (options >> 6) & 1;
    r.formatted = (options >> 7) & 1;
    r.reservedBit = (options >> 8) & 1;
    const uint16_t xf = f.u16();
    r.xf = xf & 0x0FFF;
    r.thickTop = (xf >> 12) & 1;
    r.thickBottom = (xf >> 13) & 1;
    r.phonetic = (xf >> 14) & 1;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlDbCell& r)
{
    beginRead();
    requireLength(r, 4);
    const uint32_t count = (r.getHeader()->length - 4) / 2;
    r.firstRowOffset = m_stream->readLEdword();
    std::unique_ptr<unsigned short[]> offsets(count ? new unsigned short[count] : nullptr);
    for (uint32_t i = 0; i < count; ++i)
        offsets[i] = m_stream->readLEword();
    r.takeCellOffsets(offsets.release(), static_cast<unsigned short>(count));
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlIndex& r)
{
    beginRead();
    const bool biff8 = r.getHeader()->version >= 9;
    const uint32_t header = biff8 ? 16 : 12;
    requireLength(r, header);
    SsrwOOStream& s = *m_stream;
    s.readLEdword();
    r.firstRow = biff8 ? s.readLElong() : s.readLEword();
    r.rowLimit = biff8 ? s.readLElong() : s.readLEword();
    s.readLEdword(); // where DEFCOLWIDTH stood
    const uint32_t count = (r.getHeader()->length - header) / 4;
    std::unique_ptr<uint32_t[]> offsets(count ? new uint32_t[count] : nullptr);
    for (uint32_t i = 0; i < count; ++i)
        offsets[i] = s.readLEdword();
    r.setDbCellOffsets(offsets.release(), count);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlDimensions& r)
{
    beginRead();
    const bool biff8 = r.getHeader()->version >= 9;
    requireLength(r, biff8 ? 12 : 8);
    SsrwOOStream& s = *m_stream;
    r.firstRow = biff8 ? s.readLElong() : s.readLEword();
    r.rowLimit = biff8 ? s.readLElong() : s.readLEword();
    r.firstColumn = s.readLEword();
    r.columnLimit = s.readLEword();
    if (r.rowLimit <= r.firstRow)
        r.rowLimit = r.firstRow + 1;
    if (r.columnLimit <= r.firstColumn)
        r.columnLimit = static_cast<uint16_t>(r.firstColumn + 1);
    endRead(r);
    return true;
}
