// Reading the sheet-settings records: calculation, columns and sizes, sheet
// options and page breaks, page setup, merged cells and label ranges, the
// sheet list, views and protection.
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

typedef std::vector<unsigned char> Body;

// 3002 when the record's body is shorter than n bytes.
void needBody(const XlRecord& record, unsigned long n)
{
    if (record.getHeader()->length < n)
        throw CsException(3002);
}

// The whole body of the current record.
Body readBody(SsrwOOStream& s, uint32_t n)
{
    Body b(n);
    uint32_t got = n;
    if (n)
        s.read(b.data(), &got);
    if (got != n)
        throw CsException(3002);
    return b;
}

uint16_t le16(const Body& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t le32(const Body& b, size_t at)
{
    return static_cast<uint32_t>(le16(b, at)) | (static_cast<uint32_t>(le16(b, at + 2)) << 16);
}

unsigned char* copyOf(const unsigned char* p, size_t n)
{
    unsigned char* out = new unsigned char[n ? n : 1];
    if (n)
        std::memcpy(out, p, n);
    return out;
}

// count characters of 8-bit text (kept with encoding) or UTF-16 at p.
XlString* textOf(const unsigned char* p, uint32_t count, bool wide, CharacterEncodingEnums narrowEncoding)
{
    std::unique_ptr<XlString> s(new XlString());
    if (wide)
    {
        std::unique_ptr<unsigned char[]> units(new unsigned char[2u * (count + 1u)]);
        for (uint32_t i = 0; i < count; ++i)
        {
            const unsigned short u = static_cast<unsigned short>(p[2 * i] | (p[2 * i + 1] << 8));
            std::memcpy(units.get() + 2 * i, &u, 2);
        }
        std::memset(units.get() + 2u * count, 0, 2);
        s->takeString(units.release(), 2ul * (count + 1u), count, static_cast<CharacterEncodingEnums>(1));
    }
    else
    {
        unsigned char* bytes = new unsigned char[count + 1u];
        if (count)
            std::memcpy(bytes, p, count);
        bytes[count] = 0;
        s->takeString(bytes, count + 1ul, count, narrowEncoding);
    }
    return s.release();
}

} // namespace

void XlParserVisitor::readFlag(XlFlagRecord& r)
{
    beginRead();
    needBody(r, 2);
    r.flag = m_stream->readLEword() & 1u;
    endRead(r);
}

void XlParserVisitor::readWord(XlWordRecord& r, bool isSigned)
{
    beginRead();
    needBody(r, 2);
    r.value = isSigned ? static_cast<int32_t>(m_stream->readLEshort()) : static_cast<int32_t>(m_stream->readLEword());
    endRead(r);
}

void XlParserVisitor::readDouble(XlDoubleRecord& r)
{
    beginRead();
    needBody(r, 8);
    r.value = m_stream->readLEdouble();
    endRead(r);
}

XlString* XlParserVisitor::readCountedString(XlRecord& r)
{
    const long end = recordEnd(r);
    if (end - static_cast<long>(m_stream->getPos()) < 2)
        throw CsException(3002);
    const uint16_t count = m_stream->readLEword();
    if (count == 0)
        return nullptr;
    if (end - static_cast<long>(m_stream->getPos()) < 1)
        throw CsException(3002);
    const unsigned char flags = m_stream->readByte();
    std::unique_ptr<XlString> s(new XlString());
    m_strings.parse(*m_stream, count, flags, end, *s);
    // A string that ran on into CONTINUE records takes them into the record.
    if (m_strings.getRecordEnd() > end)
        r.getHeader()->length = static_cast<uint32_t>(m_strings.getRecordEnd() - getBodyStart());
    return s.release();
}

// Calculation settings.

bool XlParserVisitor::visit(XlCalcMode& r)
{
    readWord(r, true);
    return true;
}

bool XlParserVisitor::visit(XlCalcCount& r)
{
    readWord(r, true);
    return true;
}

bool XlParserVisitor::visit(XlRefMode& r)
{
    readWord(r, false);
    return true;
}

bool XlParserVisitor::visit(XlIteration& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlDelta& r)
{
    readDouble(r);
    return true;
}

bool XlParserVisitor::visit(XlSaveRecalc& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlPrecision& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlRecalcID& r)
{
    beginRead();
    needBody(r, 8);
    m_stream->readLEdword(); // the repeated record id and its flags
    r.build = m_stream->readLEdword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlUnCalced& r)
{
    beginRead();
    endRead(r);
    return true;
}

// Other workbook records.

bool XlParserVisitor::visit(XlPls& r)
{
    beginRead();
    needBody(r, 2);
    const uint32_t rest = r.getHeader()->length - 2;
    if (rest > 0xFFFF)
        throw CsException(3002);
    r.environment = m_stream->readLEword() & 1u;
    if (rest)
    {
        Body b = readBody(*m_stream, rest);
        r.setRgb(copyOf(b.data(), rest), static_cast<unsigned short>(rest));
    }
    else
    {
        r.setRgb(nullptr, 0);
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFnGroupName& r)
{
    beginRead();
    r.setCategoryName(readCountedString(r));
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlGridSet& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlPrintSize& r)
{
    readWord(r, true);
    return true;
}

bool XlParserVisitor::visit(XlModify& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlTemplate& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlAddIn& r)
{
    beginRead();
    endRead(r);
    return true;
}

// Columns and sizes.

bool XlParserVisitor::visit(XlColInfo& r)
{
    beginRead();
    needBody(r, 10);
    SsrwOOStream& s = *m_stream;
    r.firstColumn = s.readLEshort();
    r.lastColumn = s.readLEshort();
    r.width = s.readLEword();
    r.xf = s.readLEshort();
    const uint16_t options = s.readLEword();
    r.hidden = options & 1u;
    r.customWidth = (options >> 1) & 1u;
    r.bestFit = (options >> 2) & 1u;
    r.outlineLevel = (options >> 8) & 7u;
    r.collapsed = (options >> 12) & 1u;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlDefColWidth& r)
{
    beginRead();
    needBody(r, 2);
    r.width = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlStandardWidth& r)
{
    beginRead();
    needBody(r, 2);
    r.width = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlGcw& r)
{
    beginRead();
    needBody(r, 2);
    const uint16_t n = m_stream->readLEword();
    if (2ul + n > r.getHeader()->length)
        throw CsException(3002);
    Body b = readBody(*m_stream, n);
    r.setTable(copyOf(b.data(), n), n);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlDefaultRowHeight& r)
{
    beginRead();
    const bool flags = r.getHeader()->version != 0;
    needBody(r, flags ? 4 : 2);
    if (flags)
    {
        const uint16_t w = m_stream->readLEword();
        r.customHeight = w & 1u;
        r.zeroHeight = (w >> 1) & 1u;
        r.thickTop = (w >> 2) & 1u;
        r.thickBottom = (w >> 3) & 1u;
    }
    r.height = m_stream->readLEword();
    endRead(r);
    return true;
}

// Sheet options and page breaks.

bool XlParserVisitor::visit(XlWsBool& r)
{
    beginRead();
    needBody(r, 2);
    r.setWord(m_stream->readLEword());
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlGuts& r)
{
    beginRead();
    needBody(r, 8);
    r.rowGutter = m_stream->readLEword();
    r.columnGutter = m_stream->readLEword();
    r.rowLevels = m_stream->readLEword();
    r.columnLevels = m_stream->readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlSheetTab& r)
{
    beginRead();
    needBody(r, 18);
    m_stream->seek(12, STG_CUR);
    r.size = m_stream->readLEdword();
    // The bits above the colour index are flags.
    r.tabColour = static_cast<int16_t>(m_stream->readLEword() & 0x7F);
    // The longer form, where the body holds it: its flags and colour.
    if (r.size >= 40 && r.getHeader()->length >= 40)
    {
        m_stream->seek(2, STG_CUR);
        r.longFlags = m_stream->readLEdword();
        r.colour.kind = m_stream->readLEdword();
        r.colour.value = m_stream->readLEdword();
        r.colour.tint = m_stream->readLEdouble();
        if (!std::isfinite(r.colour.tint) || r.colour.tint < -1 || r.colour.tint > 1)
            r.colour.tint = 0;
    }
    else
        r.size = 20;
    endRead(r);
    return true;
}

void XlParserVisitor::readPageBreaks(XlPageBreaks& r)
{
    beginRead();
    needBody(r, 2);
    const uint16_t count = m_stream->readLEword();
    if (2ul + 6ul * count > r.getHeader()->length)
        throw CsException(3002);
    r.clearPageBreaks();
    for (uint16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlBrk> b(new XlBrk());
        visit(*b);
        r.appendPageBreak(b.get());
        b.release();
    }
    endRead(r);
}

bool XlParserVisitor::visit(XlHorizPageBreaks& r)
{
    readPageBreaks(r);
    return true;
}

bool XlParserVisitor::visit(XlVerticalPageBreaks& r)
{
    readPageBreaks(r);
    return true;
}

bool XlParserVisitor::visit(XlBrk& b)
{
    b.position = m_stream->readLEshort();
    if (!b.shortForm)
    {
        b.first = m_stream->readLEshort();
        b.last = m_stream->readLEshort();
    }
    return true;
}

bool XlParserVisitor::visit(XlPrintHeaders& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlPrintGridlines& r)
{
    readFlag(r);
    return true;
}

// Page setup.

bool XlParserVisitor::visit(XlHdr& r)
{
    beginRead();
    r.setText(r.getHeader()->length ? readCountedString(r) : nullptr);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFooter& r)
{
    beginRead();
    r.setText(r.getHeader()->length ? readCountedString(r) : nullptr);
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlLeftMargin& r)
{
    readDouble(r);
    return true;
}

bool XlParserVisitor::visit(XlRightMargin& r)
{
    readDouble(r);
    return true;
}

bool XlParserVisitor::visit(XlTopMargin& r)
{
    readDouble(r);
    return true;
}

bool XlParserVisitor::visit(XlBottomMargin& r)
{
    readDouble(r);
    return true;
}

bool XlParserVisitor::visit(XlSetup& r)
{
    beginRead();
    needBody(r, 34);
    SsrwOOStream& s = *m_stream;
    XlSetupFields& f = r.fields;
    f.paperSize = s.readLEshort();
    f.scale = s.readLEshort();
    f.firstPageNumber = s.readLEshort();
    f.fitWidth = s.readLEshort();
    f.fitHeight = s.readLEshort();
    f.setOptions(s.readLEword());
    f.horizontalResolution = s.readLEshort();
    f.verticalResolution = s.readLEshort();
    f.headerMargin = s.readLEdouble();
    f.footerMargin = s.readLEdouble();
    f.copies = s.readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlHCenter& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlVCenter& r)
{
    readFlag(r);
    return true;
}

// Merged cells and label ranges.

bool XlParserVisitor::visit(XlMerge& r)
{
    beginRead();
    needBody(r, 2);
    const int16_t count = m_stream->readLEshort();
    if (count < 0 || 2l + 8l * count > static_cast<long>(r.getHeader()->length))
        throw CsException(3002);
    r.clearMergedRegions();
    r.ownsRegions = 1;
    for (int16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlRef> ref(new XlRef());
        visit(*ref);
        r.appendMergeRegion(ref.get());
        ref.release();
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlLabelRanges& r)
{
    beginRead();
    const long end = recordEnd(r);
    auto readList = [&](bool rows) {
        if (end - static_cast<long>(m_stream->getPos()) < 2)
            throw CsException(3002);
        const int16_t count = m_stream->readLEshort();
        if (count < 0 || 8l * count > end - static_cast<long>(m_stream->getPos()))
            throw CsException(3002);
        for (int16_t i = 0; i < count; ++i)
        {
            std::unique_ptr<XlRef> ref(new XlRef());
            visit(*ref);
            if (rows)
                r.appendRowLabelRange(ref.get());
            else
                r.appendColLabelRange(ref.get());
            ref.release();
        }
    };
    r.clearRowLabelRanges();
    r.clearColLabelRanges();
    readList(true);
    readList(false);
    endRead(r);
    return true;
}

// The sheet list.

bool XlParserVisitor::visit(XlBoundSheet& r)
{
    beginRead();
    const unsigned char version = r.getHeader()->version;
    const uint32_t length = r.getHeader()->length;
    SsrwOOStream& s = *m_stream;
    if (version > 4)
    {
        needBody(r, 7);
        // The BOF position stands in clear in an encrypted workbook.
        s.MarkEncrypted(0, 0, 0);
        r.streamPosition = s.readLEdword();
        s.MarkEncrypted(static_cast<int32_t>(getHeaderPosition()), static_cast<int32_t>(getNextRecordPosition()), 4);
        r.hiddenState = s.readByte() & 3u;
        r.sheetType = s.readByte();
    }
    else
    {
        needBody(r, 1);
        r.streamPosition = 0;
        r.hiddenState = 0;
        r.sheetType = 0;
    }
    const uint32_t count = s.readByte();
    if (version == 9)
    {
        if (count == 0)
        {
            r.setName(nullptr);
        }
        else
        {
            needBody(r, 8);
            const bool wide = (s.readByte() & 1u) != 0;
            const uint32_t bytes = count * (wide ? 2u : 1u);
            if (8ul + bytes > length)
                throw CsException(3002);
            Body b = readBody(s, bytes);
            r.setName(textOf(b.data(), count, wide, static_cast<CharacterEncodingEnums>(2)));
        }
    }
    else if (version == 8)
    {
        if (7ul + count > length)
            throw CsException(3002);
        Body b = readBody(s, count);
        r.setName(count ? textOf(b.data(), count, false, static_cast<CharacterEncodingEnums>(0)) : nullptr);
    }
    else
    {
        throw CsException(8003);
    }
    endRead(r);
    return true;
}

// Views.

bool XlParserVisitor::visit(XlWindow2& r)
{
    beginRead();
    r.verifyVersion();
    if (r.getHeader()->version == 0)
        throw CsException(8003);
    needBody(r, 10);
    SsrwOOStream& s = *m_stream;
    r.setOptions(s.readLEword() & 0x0FFFu);
    r.topRow = s.readLEword();
    r.leftColumn = s.readLEshort();
    r.gridlineColour = s.readLElong();
    if (r.getHeader()->length >= 18)
    {
        r.pageBreakZoom = s.readLEshort();
        r.normalZoom = s.readLEshort();
    }
    else
    {
        r.pageBreakZoom = 100;
        r.normalZoom = 100;
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlScl& r)
{
    beginRead();
    needBody(r, 4);
    r.numerator = m_stream->readLEshort();
    r.denominator = m_stream->readLEshort();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlPageLayoutView& r)
{
    beginRead();
    needBody(r, 16);
    m_stream->seek(12, STG_CUR);
    r.zoom = m_stream->readLEword();
    const uint16_t flags = m_stream->readLEword();
    r.pageLayout = flags & 1;
    r.rulerShown = (flags >> 1) & 1;
    r.whitespaceHidden = (flags >> 2) & 1;
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlPane& r)
{
    beginRead();
    needBody(r, 10);
    SsrwOOStream& s = *m_stream;
    r.x = s.readLEword();
    r.y = s.readLEword();
    r.topRow = s.readLEword();
    r.leftColumn = s.readLEword();
    r.activePane = s.readLEword();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlSelection& r)
{
    beginRead();
    needBody(r, 9);
    SsrwOOStream& s = *m_stream;
    r.pane = s.readByte();
    r.activeRow = s.readLEword();
    r.activeColumn = s.readLEshort();
    r.activeArea = s.readLEshort();
    const int16_t count = s.readLEshort();
    if (count < 0 || 9l + 6l * count > static_cast<long>(r.getHeader()->length))
        throw CsException(3002);
    if (r.ownsAreas)
        r.clearSelectionAreas();
    r.ownsAreas = 1;
    for (int16_t i = 0; i < count; ++i)
    {
        std::unique_ptr<XlRef> ref(new XlRef(true));
        visit(*ref);
        r.appendSelectionArea(ref.get());
        ref.release();
    }
    endRead(r);
    return true;
}

// Protection.

bool XlParserVisitor::visit(XlProtect& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlWindowProtect& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlObjProtect& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlScenProtect& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlProt4Rev& r)
{
    readFlag(r);
    return true;
}

bool XlParserVisitor::visit(XlPassword& r)
{
    readWord(r, false);
    return true;
}

bool XlParserVisitor::visit(XlProt4RevPass& r)
{
    readWord(r, false);
    return true;
}

bool XlParserVisitor::visit(XlWriteProt& r)
{
    beginRead();
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlFilePass& r)
{
    beginRead();
    needBody(r, 2);
    const uint32_t length = r.getHeader()->length;
    SsrwOOStream& s = *m_stream;
    r.encryptionType = s.readLEword();
    if (r.encryptionType == 0)
    {
        needBody(r, 6);
        r.key = s.readLEword();
        r.verifier = s.readLEword();
    }
    else if (r.encryptionType == 1 && length >= 4)
    {
        r.majorVersion = s.readLEword();
        // Everything after the major version is kept for the reader.
        Body rest = readBody(s, length - 4);
        r.takeEncryptionHeader(copyOf(rest.data(), rest.size()), static_cast<uint32_t>(rest.size()));
        if (rest.size() >= 2)
            r.minorVersion = le16(rest, 0);
        if (r.majorVersion == 1)
        {
            if (rest.size() < 2 + 48)
                throw CsException(3002);
            std::memcpy(r.salt, rest.data() + 2, 16);
            std::memcpy(r.encryptedVerifier, rest.data() + 18, 16);
            std::memcpy(r.encryptedVerifierHash, rest.data() + 34, 16);
        }
        else if (r.majorVersion == 2 || r.majorVersion == 3)
        {
            // Flags, the header size and the header must lie in the body.
            if (rest.size() < 10 || le32(rest, 6) > rest.size() - 10)
                throw CsException(3002);
        }
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlSheetProtection& r)
{
    beginRead();
    const uint32_t length = r.getHeader()->length;
    Body b = readBody(*m_stream, length);
    // Only a header of the protection kind fills the allowed actions; any
    // other kind travels as read.
    if (length >= 21 && le16(b, 12) == 2)
    {
        r.takeRaw(nullptr, 0);
        r.actions.setWord(le16(b, 19) & 0x7FFFu);
    }
    else
    {
        r.takeRaw(copyOf(b.data(), length), length);
    }
    endRead(r);
    return true;
}

bool XlParserVisitor::visit(XlRangeProtection& r)
{
    beginRead();
    const uint32_t length = r.getHeader()->length;
    if (length > 0xFFFF)
        throw CsException(3002);
    const Body b = readBody(*m_stream, length);
    r.clearRanges();
    r.setRangeTitle(nullptr);
    r.passwordVerifier = 0;
    // The fixed part: future-record header of this id, protection kind,
    // reserved fields 0, range count, no feature data size.
    bool ok = length >= 27 && le16(b, 0) == 0x0868 && le16(b, 12) == 2 && b[14] == 0 && le32(b, 15) == 0 &&
              le32(b, 21) == 0 && le16(b, 25) == 0;
    for (size_t i = 2; ok && i < 12; ++i)
        ok = b[i] == 0;
    size_t at = 27;
    if (ok)
    {
        const uint16_t count = le16(b, 19);
        ok = at + 8ul * count + 8 + 3 <= length;
        for (uint16_t i = 0; ok && i < count; ++i, at += 8)
        {
            std::unique_ptr<XlRef> ref(new XlRef());
            ref->firstRow = static_cast<int16_t>(le16(b, at));
            ref->lastRow = static_cast<int16_t>(le16(b, at + 2));
            ref->firstColumn = static_cast<int16_t>(le16(b, at + 4));
            ref->lastColumn = static_cast<int16_t>(le16(b, at + 6));
            r.appendRange(ref.get());
            ref.release();
        }
    }
    uint32_t flags = 0;
    uint32_t verifier = 0;
    if (ok)
    {
        flags = le32(b, at);
        verifier = le32(b, at + 4);
        at += 8;
        ok = flags <= 0xFFFF && verifier <= 0xFFFF;
    }
    if (ok)
    {
        const uint16_t count = le16(b, at);
        const unsigned char option = b[at + 2];
        at += 3;
        const size_t bytes = static_cast<size_t>(count) * ((option & 1u) ? 2u : 1u);
        ok = (option & ~1u) == 0 && at + bytes <= length;
        if (ok)
        {
            r.setRangeTitle(textOf(b.data() + at, count, (option & 1u) != 0, static_cast<CharacterEncodingEnums>(2)));
            at += bytes;
        }
    }
    if (ok)
    {
        r.passwordVerifier = static_cast<uint16_t>(verifier);
        r.takePermissionContent(copyOf(b.data() + at, length - at), static_cast<unsigned short>(length - at),
                                static_cast<unsigned short>(flags));
        r.understood = 1;
    }
    else
    {
        // Held raw, as the whole body.
        r.clearRanges();
        r.setRangeTitle(nullptr);
        r.takePermissionContent(copyOf(b.data(), length), static_cast<unsigned short>(length), 0);
        r.understood = 0;
    }
    endRead(r);
    return true;
}
