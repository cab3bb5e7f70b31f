// Writing the pivot records back: cache blocks, the external query with its
// pieces, and the view, line-item, rule, format and calculated-item records.
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRecordWriting.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

using namespace XlRecordType;

// Writes n bytes or throws. The stream takes the count by address and reports back through it how
// many it wrote; a short write raises CsException, which also leaves the calling visit method
// before its endWrite. A null pointer or a zero size writes nothing.
void bytes(SsrwOOStream& s, const unsigned char* p, uint32_t n)
{
    if (!p || !n)
        return;
    uint32_t done = n;
    s.write(p, &done);
    if (done != n)
        throw CsException(1);
}

// A text kept as raw bytes, written as exactly those bytes.
void rawText(SsrwOOStream& s, const XlString* t)
{
    if (!t || !t->text.m_pBuffer)
        return;
    const bool single = OcText::isSingleByteEncoding(t->text.m_encoding);
    // m_length counts characters, so a double-byte text of 5 characters is 10 bytes. Neither a
    // count nor an option byte is added, so the caller must have stored the length elsewhere.
    bytes(s, t->text.m_pBuffer, t->text.m_length * (single ? 1u : 2u));
}

// Records whose size follows from what they hold.
// Option byte and characters, no count.
void viewName(XlWriterVisitor& w, const XlString* s)
{
    // A missing name adds nothing, not even an option byte. The callers write the length as a
    // separate field earlier in the record.
    if (!s)
        return;
    unsigned long limit = w.getRecordLimit();
    w.writeBiffString(s, &limit, XlWriterVisitor::kNoCount);
}

// Writes a cell range as four 16-bit values, rows before columns. A null range is written as a
// default XlRef, so the 8 bytes are present either way and later fields keep their offsets.
void ref(SsrwOOStream& s, const XlRef* r)
{
    const XlRef empty;
    const XlRef& v = r ? *r : empty;
    s.writeLEshort(v.firstRow);
    s.writeLEshort(v.lastRow);
    s.writeLEshort(v.firstColumn);
    s.writeLEshort(v.lastColumn);
}

} // namespace

// Cache records.

bool XlWriterVisitor::visit(XlSxIDStm& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEshort(r.streamId);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxVs& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(r.sourceType);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxDB& r)
{
    // beginSized replaces the pair of setting the length and calling beginWrite in records whose
    // size depends on a text or a list.
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLEdword(r.recordCount);
    s.writeLEshort(r.streamId);
    // Only the low six option bits are written.
    s.writeLEword(r.flags & 0x3Fu);
    s.writeLEword(r.fieldCount);
    s.writeLEword(r.baseFieldCount);
    s.writeLEword(r.sourceFieldCount);
    s.writeLEword(0);
    s.writeLEshort(static_cast<int16_t>(r.dataType));
    s.writeLEword(r.nameLength);
    // The text goes out as raw bytes with no count, so nameLength is the reader's only guide to
    // its size and must agree with whoString.
    if (r.nameLength)
        rawText(s, r.whoString);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxDBEx& r)
{
    // An 8-byte double and a 4-byte integer.
    r.getHeader()->length = 12;
    beginWrite(r);
    m_stream->writeLEdouble(r.lastRefresh);
    m_stream->writeLElong(r.calculatedFieldCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxFDBType& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEshort(r.sqlType);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxTbl& r)
{
    r.getHeader()->length = 6;
    beginWrite(r);
    m_stream->writeLEword(r.rangeCount);
    m_stream->writeLEword(r.pageFieldCount);
    // The two flags sit at opposite ends of the word: both set give 0x8001, with the bits between
    // them clear.
    m_stream->writeLEword(static_cast<uint16_t>((r.flag0 & 1u) | (r.flag15 & 1u) << 15));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxTbRgiItm& r)
{
    r.getHeader()->length = 2;
    beginWrite(r);
    m_stream->writeLEword(r.value);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxTbPg& r)
{
    // Without an index array the record is written with an empty body. The count is not stored,
    // since the length implies it.
    const uint16_t n = r.indices ? r.count : 0;
    r.getHeader()->length = 2u * n;
    beginWrite(r);
    for (uint16_t i = 0; i < n; ++i)
        m_stream->writeLEword(r.indices[i]);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxString& r)
{
    beginSized(*this, r);
    if (r.string)
    {
        unsigned long limit = getRecordLimit();
        writeBiffString(r.string, &limit, kCount16);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxExt& r)
{
    r.getHeader()->length = 12;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    // The source type takes bits 0 to 2 and the six flags bits 3 to 8. Type 2 with the first and
    // last flags set gives 2 | 8 | 0x100 = 0x10A.
    uint16_t flags = static_cast<uint16_t>(r.sourceType & 7u);
    for (int i = 0; i < 6; ++i)
        flags |= static_cast<uint16_t>((r.flags[i] & 1u) << (3 + i));
    s.writeLEword(flags);
    // These counts announce the records that follow. Their order here differs from the order in
    // which the lists are written below, so the two sequences must not be aligned with each other
    // by mistake.
    s.writeLEword(static_cast<uint16_t>(r.params.m_count));
    s.writeLEword(static_cast<uint16_t>(r.queries.m_count));
    s.writeLEword(static_cast<uint16_t>(r.webPosts.m_count));
    s.writeLEword(static_cast<uint16_t>(r.sql.m_count));
    s.writeLEword(static_cast<uint16_t>(r.odbc.m_count));
    // This record is closed before the lists are visited, because each child writes a record of
    // its own through accept.
    endWrite();
    for (uint32_t i = 0; i < r.queries.m_count; ++i)
        r.queries[i]->accept(*this);
    for (uint32_t i = 0; i < r.odbc.m_count; ++i)
        r.odbc[i]->accept(*this);
    for (uint32_t i = 0; i < r.webPosts.m_count; ++i)
        r.webPosts[i]->accept(*this);
    for (uint32_t i = 0; i < r.params.m_count; ++i)
    {
        // The type is stamped on the child's header just before writing, so parameters go out as
        // kParamQry whatever type the header held. The change stays in the object afterwards.
        r.params[i]->getHeader()->type = kParamQry;
        r.params[i]->accept(*this);
    }
    for (uint32_t i = 0; i < r.sql.m_count; ++i)
        r.sql[i]->accept(*this);
    return true;
}

// View records.

bool XlWriterVisitor::visit(XlSxView& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    // The range and the eighteen 16-bit fields after it make 44 fixed bytes ahead of the two
    // names.
    ref(s, r.area);
    s.writeLEshort(r.firstHeaderRow);
    s.writeLEshort(r.firstDataRow);
    s.writeLEshort(r.firstDataColumn);
    s.writeLEshort(r.cacheIndex);
    s.writeLEword(0);
    s.writeLEshort(r.dataAxis);
    s.writeLEshort(r.dataPosition);
    s.writeLEshort(r.fieldCount);
    s.writeLEshort(r.rowFieldCount);
    s.writeLEshort(r.columnFieldCount);
    s.writeLEshort(r.pageFieldCount);
    s.writeLEshort(r.dataFieldCount);
    s.writeLEshort(r.dataRowCount);
    s.writeLEshort(r.dataColumnCount);
    // Option bits outside kKeptOptions are dropped.
    s.writeLEword(r.options & XlSxView::kKeptOptions);
    s.writeLEshort(r.autoFormatIndex);
    s.writeLEshort(r.tableNameLength);
    s.writeLEshort(r.dataFieldNameLength);
    // Both lengths are already out, and the names must follow in the same order because they carry
    // no count.
    viewName(*this, r.tableName);
    viewName(*this, r.dataFieldName);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxVd& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(static_cast<int16_t>(r.axis));
    s.writeLEword(r.subtotalCount);
    // Twelve subtotal bits are kept; the top four are written as zero.
    s.writeLEword(r.subtotals & 0x0FFFu);
    s.writeLEword(r.itemCount);
    s.writeLEshort(r.nameLength);
    viewName(*this, r.name);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxVi& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(static_cast<int16_t>(r.itemType));
    s.writeLEword(static_cast<uint16_t>((r.hidden & 1u) | (r.hideDetail & 1u) << 1 | (r.flag2 & 1u) << 2 |
                                        (r.formula & 1u) << 3));
    s.writeLEshort(r.cacheIndex);
    s.writeLEshort(r.nameLength);
    viewName(*this, r.name);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxIVd& r)
{
    const uint16_t n = r.fieldIds ? r.count : 0;
    r.getHeader()->length = 2u * n;
    beginWrite(r);
    for (uint16_t i = 0; i < n; ++i)
        m_stream->writeLEshort(r.fieldIds[i]);
    endWrite();
    return true;
}

// Writes a single line item straight to the stream, with no header and no check for a full record.
// XlSxLi repeats this field order through its own helper, so a layout change belongs in both
// places. An item with three indices takes 8 + 6 = 14 bytes.
bool XlWriterVisitor::visit(XlSXLineItem& item)
{
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(item.repeatCount);
    s.writeLEshort(static_cast<int16_t>(item.itemType));
    s.writeLEshort(item.maxIndex);
    s.writeLEword(item.getOptions());
    if (item.indices)
        for (int16_t i = 0; i < item.indexCount; ++i)
            s.writeLEshort(item.indices[i]);
    return true;
}

bool XlWriterVisitor::visit(XlSxLi& r)
{
    // Items fill each record to its largest body and continue in CONTINUE
    // records, split only between 16-bit fields.
    beginSized(*this, r);
    unsigned long limit = getRecordLimit();
    // Every field goes through this helper. It asks for room for 2 bytes before writing them, and
    // the captured limit carries any move on to the next field and the next item.
    auto field = [&](int16_t v) {
        checkContinue(2, &limit);
        m_stream->writeLEshort(v);
    };
    for (uint32_t i = 0; i < r.items.m_count; ++i)
    {
        const XlSXLineItem& item = *r.items[i];
        // An item without an index array writes its four leading fields only, whatever indexCount
        // says.
        const int16_t n = item.indices ? item.indexCount : 0;
        field(item.repeatCount);
        field(static_cast<int16_t>(item.itemType));
        field(item.maxIndex);
        // The cast only fits the helper's signed parameter; the 16 bits are written unchanged.
        field(static_cast<int16_t>(item.getOptions()));
        for (int16_t k = 0; k < n; ++k)
            field(item.indices[k]);
    }
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxDI& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLEshort(r.sourceField);
    s.writeLEword(static_cast<uint16_t>(r.function));
    s.writeLEword(static_cast<uint16_t>(r.displayFormat));
    s.writeLEword(r.baseField);
    s.writeLEword(r.baseItem);
    s.writeLEword(r.numberFormat);
    s.writeLEshort(r.nameLength);
    viewName(*this, r.name);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxVdEx& r)
{
    // The length found in the header selects the layout, so it is saved before being overwritten.
    // Up to 10 gives the short form of 10 bytes; anything larger adds the two bytes around
    // itemsToShow, for 12. A declared 8 is raised to 10, and 11 to 12.
    const uint32_t declared = r.getHeader()->length;
    const uint32_t fixed = declared > 10 ? 12u : 10u;
    r.getHeader()->length = declared > fixed ? declared : fixed;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeLEdword(r.options & XlSxVdEx::kKeptOptions);
    if (declared > 10)
    {
        s.writeByte(0);
        s.writeByte(r.itemsToShow);
    }
    s.writeLEshort(r.autoSortField);
    s.writeLEshort(r.autoShowField);
    s.writeLEword(r.numberFormat);
    // A longer declared length is kept and filled with zeros: 20 leaves 8 bytes after the 12 fixed
    // ones.
    for (uint32_t i = fixed; i < declared; ++i)
        s.writeByte(0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxEx& r)
{
    beginSized(*this, r);
    SsrwOOStream& s = *m_stream;
    s.writeLEword(r.formatCount);
    // The six text lengths are split into two groups of three around the page settings. The texts
    // come last without counts, so the order of r.texts has to match the order of these lengths.
    s.writeLEshort(r.lengths[XlSxEx::kError]);
    s.writeLEshort(r.lengths[XlSxEx::kNull]);
    s.writeLEshort(r.lengths[XlSxEx::kTag]);
    s.writeLEword(r.selectionCount);
    s.writeLEword(r.pageRows);
    s.writeLEword(r.pageColumns);
    // The wrap count takes bits 1 to 4, so a count of 3 with acrossPage set gives 1 | 6 = 7.
    s.writeLEword(static_cast<uint16_t>((r.acrossPage & 1u) | (r.wrapCount & 0xFu) << 1));
    s.writeLEword(r.flags);
    s.writeLEshort(r.lengths[XlSxEx::kFieldStyle]);
    s.writeLEshort(r.lengths[XlSxEx::kTableStyle]);
    s.writeLEshort(r.lengths[XlSxEx::kVacateStyle]);
    for (const XlString* t : r.texts)
        rawText(s, t);
    endWrite();
    return true;
}

// Rule, format and calculated-item records.

bool XlWriterVisitor::visit(XlSxRule& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    s.writeByte(r.dimension);
    s.writeByte(r.fieldIndex);
    s.writeLEword(r.options & XlSxRule::kKeptOptions);
    s.writeLEword(0);
    s.writeLEshort(r.filterCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxFilt& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    SsrwOOStream& s = *m_stream;
    // The axes take the low four bits and the field index the top ten, with bits 4 and 5 clear.
    // Axis 2 and field 5 give 2 | 0x140 = 0x142.
    s.writeLEword(static_cast<uint16_t>((r.axes & 0xFu) | (r.fieldIndex & 0x3FFu) << 6));
    s.writeLEword(r.value & 0x3FFu);
    s.writeLEword(r.flags & 0x1FFFu);
    s.writeLEshort(r.itemCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxFormat& r)
{
    r.getHeader()->length = 4;
    beginWrite(r);
    m_stream->writeLEword(r.ruleType);
    m_stream->writeLEword(r.dataSize);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxSelect& r)
{
    r.getHeader()->length = 26;
    beginWrite(r);
    m_stream->writeLEshort(r.activeAxis);
    m_stream->writeLEshort(r.fieldIndex);
    // Eleven zero words fill the remaining 22 of the 26 bytes.
    for (int i = 0; i < 11; ++i)
        m_stream->writeLEword(0);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxFormula& r)
{
    r.getHeader()->length = 4;
    beginWrite(r);
    m_stream->writeLEword(0);
    m_stream->writeLEshort(r.cacheField);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxName& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    // The error flag is bit 1, so this word is either 0 or 2.
    m_stream->writeLEword(static_cast<uint16_t>((r.errorName & 1u) << 1));
    m_stream->writeLEshort(r.cacheField);
    m_stream->writeLEword(static_cast<uint16_t>(r.function));
    m_stream->writeLEshort(r.pairCount);
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxPair& r)
{
    r.getHeader()->length = 8;
    beginWrite(r);
    m_stream->writeLEshort(r.viewField);
    m_stream->writeLEword(r.cacheItem);
    m_stream->writeLEword(0);
    // Bits 1 and 2 stay clear; all three flags set give 1 | 8 | 0x10 = 0x19.
    m_stream->writeLEword(
        static_cast<uint16_t>((r.formula & 1u) | (r.physical & 1u) << 3 | (r.relative & 1u) << 4));
    endWrite();
    return true;
}

bool XlWriterVisitor::visit(XlSxFmla& r)
{
    // The size is taken as zero when there are no tokens, so the length, the stored size and the
    // bytes written agree.
    const uint16_t n = r.tokens ? r.size : 0;
    r.getHeader()->length = 4u + n;
    beginWrite(r);
    m_stream->writeLEword(n);
    m_stream->writeLEword(r.reserved);
    bytes(*m_stream, r.tokens, n);
    endWrite();
    return true;
}
