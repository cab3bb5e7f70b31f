// Writing the sheet-settings records: calculation, columns and sizes, sheet
// options and page breaks, page setup, merged cells and label ranges, the
// sheet list, views and protection.
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

// Characters of a text as stored: 8-bit bytes, or UTF-16LE units.
void writeCharacters(SsrwOOStream& s, const OcText& t, bool wide)
{
    // No count or terminator is written here, so the caller puts out the count and the width flag
    // first, as the XlRangeProtection visit does. Five characters take 10 bytes when wide and 5
    // when not.
    for (uint32_t i = 0; i < t.m_length; ++i)
    {
        const unsigned short u = t.getCharacter(i);
        // The narrow form keeps only the low byte, so 0x0141 would go out as 0x41; wide may be
        // false only for text in a single-byte encoding.
        if (wide)
            s.writeLEword(u);
        else
            s.writeByte(static_cast<unsigned char>(u));
    }
}

// Decided by the encoding alone, not by the characters, so plain ASCII held in a wider encoding
// still takes two bytes each.
bool isWide(const OcText& t)
{
    return !OcText::isSingleByteEncoding(t.m_encoding);
}

} // namespace

// Writes exactly n bytes or throws. The stream reports through the count's address how much it
// wrote; a short write would leave the body shorter than the length set in the header.
void XlWriterVisitor::writeRaw(const unsigned char* p, uint32_t n)
{
    // With n 0 the stream is not called, so p may be null then.
    if (!n)
        return;
    uint32_t done = n;
    m_stream->write(p, &done);
    if (done != n)
        throw CsException(1);
}

// The usual order for a whole record: set the header length, beginWrite, the body, endWrite. The
// body must come to exactly that length, since a reader of the file finds the next record by it.
void XlWriterVisitor::writeFlag(XlFlagRecord& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    // Bits above bit 0 are dropped: a flag of 3 goes out as 1, and 2 as 0.
    m_stream->writeLEword(r.flag & 1u);
    endWrite();
}

void XlWriterVisitor::writeWord(XlWordRecord& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    // Keeps the low 16 bits, so -1 goes out as 0xFFFF.
    m_stream->writeLEword(static_cast<uint16_t>(r.value));
    endWrite();
}

void XlWriterVisitor::writeDouble(XlDoubleRecord& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEdouble(r.value);
    endWrite();
}

namespace {

// For records whose presence alone carries the information. As a free template it needs no
// declaration in the writer class, but beginWrite and endWrite must be callable from outside that
// class.
template <class W, class R>
bool writeEmpty(W& w, R& r)
{
    r.getHeader()->length = 0;
    w.beginWrite(r);
    w.endWrite();
    return true;
}

} // namespace

// Calculation settings.

bool XlWriterVisitor::visit(XlCalcMode& r)
{
    writeWord(r);
    return true;
}

bool XlWriterVisitor::visit(XlCalcCount& r)
{
    writeWord(r);
    return true;
}

bool XlWriterVisitor::visit(XlRefMode& r)
{
    writeWord(r);
    return true;
}

bool XlWriterVisitor::visit(XlIteration& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlDelta& r)
{
    writeDouble(r);
    return true;
}

bool XlWriterVisitor::visit(XlSaveRecalc& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlPrecision& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlRecalcID& r)
{
    // Two fixed words and the four-byte build make 8; only build comes from the record.
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEword(0x01C1);
    m_stream->writeLEword(0);
    m_stream->writeLEdword(r.build);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlUnCalced& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(0);
    endWrite();
    return true;
}

// Other workbook records.

bool XlWriterVisitor::visit(XlPls& r)
{
    r.getHeader()->length = 2u + r.settingsLength;
    beginWrite(r);
    m_stream->writeLEword(r.environment & 1u);
    if (r.settings)
        writeRaw(r.settings, r.settingsLength);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlFnGroupName& r)
{
    // The two cases must match the branches below: a null name is stored as a 16-bit count of 0,
    // hence the length of 2.
    r.getHeader()->length = r.categoryName ? r.categoryName->getSizeInStream() : 2;
    beginWrite(r);
    if (r.categoryName)
    {
        // A fresh copy for this record: writeBiffString takes its address, so a change to it
        // cannot carry over to the next record.
        unsigned long limit = getRecordLimit();
        writeBiffString(r.categoryName, &limit, kCount16);
    }
    else
    {
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlGridSet& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlPrintSize& r)
{
    writeWord(r);
    return true;
}

bool XlWriterVisitor::visit(XlModify& r)
{
    return writeEmpty(*this, r);
}

bool XlWriterVisitor::visit(XlTemplate& r)
{
    return writeEmpty(*this, r);
}

bool XlWriterVisitor::visit(XlAddIn& r)
{
    return writeEmpty(*this, r);
}

// Columns and sizes.

bool XlWriterVisitor::visit(XlColInfo& r)
{
    // Four two-byte fields, two flag bytes and a closing zero word: 8 + 2 + 2 = 12.
    r.getHeader()->length = 12;
    beginWrite(r);
    m_stream->writeLEshort(r.firstColumn);
    m_stream->writeLEshort(r.lastColumn);
    m_stream->writeLEword(r.width);
    m_stream->writeLEshort(r.xf);
    m_stream->writeByte(static_cast<unsigned char>((r.hidden ? 1 : 0) | (r.customWidth ? 2 : 0) | (r.bestFit ? 4 : 0)));
    // The outline level fills bits 0 to 2, so it runs from 0 to 7, and collapsed is bit 4: level 2
    // collapsed gives 0x12.
    m_stream->writeByte(static_cast<unsigned char>((r.outlineLevel & 7u) | (r.collapsed ? 0x10 : 0)));
    m_stream->writeLEword(0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDefColWidth& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(r.width);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlStandardWidth& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(r.width);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlGcw& r)
{
    // The table's size is given twice, in the word that opens the body and, two higher, in the
    // header: a table of 32 bytes makes a length of 34.
    r.getHeader()->length = 2u + r.tableLength;
    beginWrite(r);
    m_stream->writeLEword(r.tableLength);
    if (r.table)
        writeRaw(r.table, r.tableLength);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlDefaultRowHeight& r)
{
    r.getHeader()->length = 4;
    beginWrite(r);
    // The flags are bits 0 to 3 in the order shown; customHeight with thickBottom gives 1 + 8 = 9.
    m_stream->writeLEword(static_cast<uint16_t>((r.customHeight ? 1 : 0) | (r.zeroHeight ? 2 : 0) |
                                                (r.thickTop ? 4 : 0) | (r.thickBottom ? 8 : 0)));
    m_stream->writeLEword(r.height);
    endWrite();
    return true;
}

// Sheet options and page breaks.

bool XlWriterVisitor::visit(XlWsBool& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(r.getWord());
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlGuts& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEword(r.rowGutter);
    m_stream->writeLEword(r.columnGutter);
    m_stream->writeLEword(r.rowLevels);
    m_stream->writeLEword(r.columnLevels);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSheetTab& r)
{
    // Any size from 40 up becomes 40 and any below becomes 20. The short form is 12 fixed bytes,
    // the 4-byte size and two words; the long one adds 4 + 4 + 4 + 8 for the flags, colour kind,
    // value and tint.
    const bool longForm = r.size >= 40;
    r.getHeader()->length = longForm ? 40 : 20;
    beginWrite(r);
    m_stream->writeLEdword(0x0862);
    m_stream->writeLEdword(0);
    m_stream->writeLEdword(0);
    // The body repeats the header's length, so both must come from the same longForm.
    m_stream->writeLEdword(longForm ? 40 : 20);
    // Seven bits of the colour are kept: 64 stays 64, but 128 would become 0.
    m_stream->writeLEword(static_cast<uint16_t>(r.tabColour & 0x7F));
    m_stream->writeLEword(0);
    if (longForm)
    {
        m_stream->writeLEdword(r.longFlags);
        m_stream->writeLEdword(r.colour.kind);
        m_stream->writeLEdword(r.colour.value);
        m_stream->writeLEdouble(r.colour.tint);
    }
    endWrite();
    return true;
}

// getPersistLength has to agree with what visit(XlBrk&) puts out: 2 bytes for the count, then 2
// for a short break or 6 for a long one, so three long breaks take 20.
void XlWriterVisitor::writePageBreaks(XlPageBreaks& r)
{
    r.getHeader()->length = static_cast<uint32_t>(r.getPersistLength());
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>(r.getCount()));
    for (uint32_t i = 0; i < r.getCount(); ++i)
        visit(*r.getPageBreak(i));
    endWrite();
}

bool XlWriterVisitor::visit(XlHorizPageBreaks& r)
{
    writePageBreaks(r);
    return true;
}

bool XlWriterVisitor::visit(XlVerticalPageBreaks& r)
{
    writePageBreaks(r);
    return true;
}

// Writes one entry of a list, not a record: it has no header of its own and must be called between
// the list's beginWrite and endWrite.
bool XlWriterVisitor::visit(XlBrk& b)
{
    m_stream->writeLEshort(b.position);
    if (!b.shortForm)
    {
        m_stream->writeLEshort(b.first);
        m_stream->writeLEshort(b.last);
    }
    return true;
}

bool XlWriterVisitor::visit(XlPrintHeaders& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlPrintGridlines& r)
{
    writeFlag(r);
    return true;
}

// Page setup.

namespace {

// A null text writes no body bytes at all, unlike the null names of XlBoundSheet and
// XlFnGroupName, which are stored as empty strings. getPersistLength must then give 0.
template <class W>
void writeHeaderFooter(W& w, XlHeaderFooterRecord& r)
{
    r.getHeader()->length = r.getPersistLength();
    w.beginWrite(r);
    if (r.text)
    {
        unsigned long limit = w.getRecordLimit();
        w.writeBiffString(r.text, &limit, W::kCount16);
    }
    w.endWrite();
}

} // namespace

bool XlWriterVisitor::visit(XlHdr& r)
{
    writeHeaderFooter(*this, r);
    return true;
}

bool XlWriterVisitor::visit(XlFooter& r)
{
    writeHeaderFooter(*this, r);
    return true;
}

bool XlWriterVisitor::visit(XlLeftMargin& r)
{
    writeDouble(r);
    return true;
}

bool XlWriterVisitor::visit(XlRightMargin& r)
{
    writeDouble(r);
    return true;
}

bool XlWriterVisitor::visit(XlTopMargin& r)
{
    writeDouble(r);
    return true;
}

bool XlWriterVisitor::visit(XlBottomMargin& r)
{
    writeDouble(r);
    return true;
}

bool XlWriterVisitor::visit(XlSetup& r)
{
    // Nine two-byte fields and two doubles: 18 + 16 = 34. The margins stand before copies, so the
    // fields cannot be grouped by size.
    r.getHeader()->length = 34;
    beginWrite(r);
    const XlSetupFields& f = r.fields;
    m_stream->writeLEshort(f.paperSize);
    m_stream->writeLEshort(f.scale);
    m_stream->writeLEshort(f.firstPageNumber);
    m_stream->writeLEshort(f.fitWidth);
    m_stream->writeLEshort(f.fitHeight);
    m_stream->writeLEword(f.getOptions());
    m_stream->writeLEshort(f.horizontalResolution);
    m_stream->writeLEshort(f.verticalResolution);
    m_stream->writeLEdouble(f.headerMargin);
    m_stream->writeLEdouble(f.footerMargin);
    m_stream->writeLEshort(f.copies);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlHCenter& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlVCenter& r)
{
    writeFlag(r);
    return true;
}

// Merged cells and label ranges.

bool XlWriterVisitor::visit(XlMerge& r)
{
    // The regions are written by their own visit inside this record, so getPersistLength must
    // count the same bytes as those visits write.
    r.getHeader()->length = static_cast<uint32_t>(r.getPersistLength());
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>(r.regions.m_count));
    for (uint32_t i = 0; i < r.regions.m_count; ++i)
        visit(*r.regions.at(i));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlLabelRanges& r)
{
    // Two counts of 2 bytes and 8 bytes a range: two row ranges and one column range give 4 + 24 =
    // 28. Both counts are written even for empty lists, since a reader needs them to tell where
    // the column ranges start.
    r.getHeader()->length = 4u + 8u * (r.rowRanges.m_count + r.columnRanges.m_count);
    beginWrite(r);
    m_stream->writeLEword(static_cast<uint16_t>(r.rowRanges.m_count));
    for (uint32_t i = 0; i < r.rowRanges.m_count; ++i)
        visit(*r.rowRanges.at(i));
    m_stream->writeLEword(static_cast<uint16_t>(r.columnRanges.m_count));
    for (uint32_t i = 0; i < r.columnRanges.m_count; ++i)
        visit(*r.columnRanges.at(i));
    endWrite();
    return true;
}

// The sheet list.

bool XlWriterVisitor::visit(XlBoundSheet& r)
{
    r.getHeader()->length = r.getPersistLength();
    beginWrite(r);
    // Goes out as r holds it at this moment; nothing in this visit works out the sheet's position.
    m_stream->writeLEdword(r.streamPosition);
    m_stream->writeByte(static_cast<unsigned char>(r.hiddenState));
    m_stream->writeByte(static_cast<unsigned char>(r.sheetType));
    if (r.name)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.name, &limit, kCount8);
    }
    else
    {
        // An empty name is a one-byte character count of 0 and a flag byte of 0, so
        // getPersistLength must come to 4 + 1 + 1 + 2 = 8 without a name.
        m_stream->writeByte(0);
        m_stream->writeByte(0);
    }
    endWrite();
    return true;
}

// Views.

bool XlWriterVisitor::visit(XlWindow2& r)
{
    // Must be read before the next line overwrites it, as the old length is what tells the two
    // forms apart here. From 18 up the long form is kept; any other length, 0 included, gives the
    // 10-byte form without the zoom values.
    const bool full = r.getHeader()->length >= 18;
    r.getHeader()->length = full ? 18 : 10;
    beginWrite(r);
    m_stream->writeLEword(r.getOptions());
    m_stream->writeLEword(r.topRow);
    m_stream->writeLEshort(r.leftColumn);
    m_stream->writeLElong(r.gridlineColour);
    if (full)
    {
        m_stream->writeLEshort(r.pageBreakZoom);
        m_stream->writeLEshort(r.normalZoom);
        m_stream->writeLEdword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlScl& r)
{
    r.getHeader()->length = 4;
    beginWrite(r);
    m_stream->writeLEshort(r.numerator);
    m_stream->writeLEshort(r.denominator);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlPageLayoutView& r)
{
    r.getHeader()->length = 16;
    beginWrite(r);
    m_stream->writeLEword(0x088B);
    m_stream->writeLEword(0);
    m_stream->writeLEdword(0);
    m_stream->writeLEdword(0);
    m_stream->writeLEword(r.zoom);
    // The masks keep a value above 1 from spilling into its neighbour's bit. Page layout with
    // whitespace hidden and no ruler gives 1 + 4 = 5.
    m_stream->writeLEword(static_cast<uint16_t>((r.pageLayout & 1) | (r.rulerShown & 1) << 1 |
                                                (r.whitespaceHidden & 1) << 2));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlPane& r)
{
    // A pane entirely at its defaults is never written.
    if (r.isDefault())
        return true;
    // The header is first touched here, after the early return, so a skipped pane puts nothing in
    // the stream.
    r.getHeader()->length = 10;
    beginWrite(r);
    m_stream->writeLEword(r.x);
    m_stream->writeLEword(r.y);
    m_stream->writeLEword(r.topRow);
    m_stream->writeLEword(r.leftColumn);
    m_stream->writeLEword(static_cast<uint16_t>(r.activePane));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSelection& r)
{
    // One byte and four two-byte fields make 9 bytes before the areas, and getPersistLength must
    // count them along with the areas.
    r.getHeader()->length = static_cast<uint32_t>(r.getPersistLength());
    beginWrite(r);
    m_stream->writeByte(static_cast<unsigned char>(r.pane));
    m_stream->writeLEword(r.activeRow);
    m_stream->writeLEshort(r.activeColumn);
    m_stream->writeLEshort(r.activeArea);
    m_stream->writeLEword(static_cast<uint16_t>(r.areas.m_count));
    for (uint32_t i = 0; i < r.areas.m_count; ++i)
        visit(*r.areas.at(i));
    endWrite();
    return true;
}

// Protection.

bool XlWriterVisitor::visit(XlProtect& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlWindowProtect& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlObjProtect& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlScenProtect& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlProt4Rev& r)
{
    writeFlag(r);
    return true;
}

bool XlWriterVisitor::visit(XlPassword& r)
{
    writeWord(r);
    return true;
}

bool XlWriterVisitor::visit(XlProt4RevPass& r)
{
    writeWord(r);
    return true;
}

bool XlWriterVisitor::visit(XlWriteProt& r)
{
    return writeEmpty(*this, r);
}

bool XlWriterVisitor::visit(XlFilePass& r)
{
    // Files are written unencrypted: the record keeps only the XOR form.
    r.getHeader()->length = 6;
    beginWrite(r);
    m_stream->writeLEword(r.encryptionType);
    m_stream->writeLEword(r.key);
    m_stream->writeLEword(r.verifier);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSheetProtection& r)
{
    // A raw body is written back byte for byte, and r.actions is then ignored. Without one the
    // body is 2 + 2 + 8 + 2 + 1 + 4 + 2 + 2 = 23 bytes, of which the actions word alone is taken
    // from r.
    r.getHeader()->length = r.raw ? r.rawLength : 23;
    beginWrite(r);
    if (r.raw)
    {
        writeRaw(r.raw, r.rawLength);
    }
    else
    {
        m_stream->writeLEword(0x0867);
        m_stream->writeLEword(0);
        for (int i = 0; i < 8; ++i)
            m_stream->writeByte(0);
        m_stream->writeLEword(2);
        m_stream->writeByte(1);
        m_stream->writeLEdword(0xFFFFFFFFu);
        m_stream->writeLEword(r.actions.getWord());
        m_stream->writeLEword(0);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlRangeProtection& r)
{
    // When the content was not understood, permissionContent is written as the entire body, and
    // the ranges, title and flags are left out. In the understood form the same field is just the
    // tail after the title.
    if (!r.understood)
    {
        r.getHeader()->length = r.permissionLength;
        beginWrite(r);
        if (r.permissionContent)
            writeRaw(r.permissionContent, r.permissionLength);
        endWrite();
        return true;
    }
    // Worked out once, because the length, the flag byte and writeCharacters must all go by the
    // same width. A missing title counts as narrow with 0 characters.
    const bool wide = r.rangeTitle && isWide(r.rangeTitle->text);
    const uint32_t titleChars = r.rangeTitle ? r.rangeTitle->text.m_length : 0;
    // 27 bytes come before the ranges, 8 go to each range, 8 to the flags and verifier, and 3 to
    // the title's count and width flag. Two ranges and a wide title of five characters with no
    // permission content give 27 + 16 + 8 + 3 + 10 = 64.
    r.getHeader()->length =
        27u + 8u * r.ranges.m_count + 8u + 3u + titleChars * (wide ? 2u : 1u) + r.permissionLength;
    beginWrite(r);
    m_stream->writeLEword(0x0868);
    m_stream->writeLEword(0);
    for (int i = 0; i < 8; ++i)
        m_stream->writeByte(0);
    m_stream->writeLEword(2);
    m_stream->writeByte(0);
    m_stream->writeLEdword(0);
    m_stream->writeLEword(static_cast<uint16_t>(r.ranges.m_count));
    m_stream->writeLEdword(0);
    m_stream->writeLEword(0);
    for (uint32_t i = 0; i < r.ranges.m_count; ++i)
        visit(*r.ranges.at(i));
    m_stream->writeLEdword(r.protectionFlags);
    m_stream->writeLEdword(r.passwordVerifier);
    m_stream->writeLEword(static_cast<uint16_t>(titleChars));
    m_stream->writeByte(wide ? 1 : 0);
    if (r.rangeTitle)
        writeCharacters(*m_stream, r.rangeTitle->text, wide);
    if (r.permissionContent)
        writeRaw(r.permissionContent, r.permissionLength);
    endWrite();
    return true;
}
