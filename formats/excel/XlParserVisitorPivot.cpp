// Reading the pivot records: the cache blocks of the workbook globals with
// the external query and its pieces, and the view, line-item, rule, format
// and calculated-item records of a sheet's pivot tables.
#include "formats/excel/XlBodyReader.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRouting.h"

#include <vector>

namespace {

using namespace XlRecordType;

// n bytes kept as they are: count = byte count, single-byte encoding.
XlString* rawText(XlBodyReader& b, long n)
{
    // The buffer from owned goes to the string, with n as both buffer size and character count; no
    // terminator is counted.
    unsigned char* p = b.owned(n);
    std::unique_ptr<XlString> s(new XlString());
    s->takeString(p, static_cast<unsigned long>(n), static_cast<unsigned long>(n),
                  static_cast<CharacterEncodingEnums>(2));
    return s.release();
}

// A name of a stored length: option byte and characters when positive.
XlString* viewName(XlBodyReader& b, int16_t length)
{
    // A length of 0 or below means no name: a stored 0xFFFF reads as -1 and gives null. No option
    // byte is consumed then, so the next field follows directly.
    return length > 0 ? b.optionAndChars(static_cast<uint32_t>(length)) : nullptr;
}

// Page item or field id tables: one 16-bit value per two body bytes.
template <class T>
T* wordTable(XlBodyReader& b, uint16_t& count)
{
    // The table has no stored count; it is whatever the rest of the body holds. Nine bytes left
    // give 4 entries and one byte unread, and fewer than 2 give null with count 0.
    const long n = b.left() / 2;
    count = static_cast<uint16_t>(n);
    if (n == 0)
        return nullptr;
    std::unique_ptr<T[]> table(new T[static_cast<size_t>(n)]);
    for (long i = 0; i < n; ++i)
        table[static_cast<size_t>(i)] = static_cast<T>(b.u16());
    return table.release();
}

} // namespace

// Cache records.

bool XlParserVisitor::visit(XlSxIDStm& r)
{
    ZV_BODY(r);
    r.streamId = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxVs& r)
{
    ZV_BODY(r);
    r.sourceType = b.u16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxDB& r)
{
    ZV_BODY(r);
    r.recordCount = b.u32();
    r.streamId = b.s16();
    // Six flag bits are kept; the upper ten are dropped.
    r.flags = b.u16() & 0x3Fu;
    r.fieldCount = b.u16();
    r.baseFieldCount = b.u16();
    r.sourceFieldCount = b.u16();
    b.skip(2);
    r.dataType = b.s16();
    r.nameLength = b.u16();
    // The bytes are taken without an option byte, unlike the names read through viewName. A length
    // of 0 sets null and so clears an earlier value.
    r.setWhoString(r.nameLength ? rawText(b, r.nameLength) : nullptr);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxDBEx& r)
{
    ZV_BODY(r);
    r.lastRefresh = b.f64();
    r.calculatedFieldCount = b.s32();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxFDBType& r)
{
    ZV_BODY(r);
    r.sqlType = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxTbl& r)
{
    ZV_BODY(r);
    r.rangeCount = b.u16();
    r.pageFieldCount = b.u16();
    const uint16_t options = b.u16();
    // Of the 16 option bits, the lowest and the highest are kept.
    r.flag0 = options & 1u;
    r.flag15 = (options >> 15) & 1u;
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxTbRgiItm& r)
{
    ZV_BODY(r);
    r.value = b.u16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxTbPg& r)
{
    ZV_BODY(r);
    uint16_t n = 0;
    // The table is built in its own statement because the call also sets n. Inside the setter's
    // argument list n could be evaluated before it was filled.
    unsigned short* table = wordTable<unsigned short>(b, n);
    r.setPageItemIndices(table, n);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxString& r)
{
    ZV_BODY(r);
    const int16_t count = b.s16();
    // The count is signed, so both 0 and a stored 0xFFFF give a null string with no option byte
    // read.
    r.setString(count > 0 ? b.optionAndChars(static_cast<uint32_t>(count)) : nullptr);
    ZV_END(r);
}

// Reads the query record together with the records that belong to it. The counts come from its own
// body, the bodies of the others are read by their own visit methods, and the header length is
// widened at the end to cover the whole run.
bool XlParserVisitor::visit(XlSxExt& r)
{
    beginRead();
    // The start is saved now because the records read later begin bodies of their own, and the
    // final length is measured from here.
    const long start = getBodyStart();
    XlBodyReader b(*m_stream, m_strings, recordEnd(r));
    const uint16_t flags = b.u16();
    uint32_t source = flags & 7u;
    for (int i = 0; i < 6; ++i)
        r.flags[i] = (flags >> (3 + i)) & 1u;
    // Source values 5 to 7 are replaced by one derived from the flags. A word of 0x001F holds
    // source 7 with flags 0 and 1 set, which gives 1; with flag 3 set and not both of those it
    // gives 4, otherwise 2.
    if (source > 4)
        source = r.flags[0] && r.flags[1] ? 1u : r.flags[3] ? 4u : 2u;
    r.sourceType = source;
    // The counts are stored in a different order from the records: these are read as queries, ODBC
    // strings, web posts, parameters and SQL strings.
    const uint16_t params = b.u16();
    const uint16_t queries = b.u16();
    const uint16_t webPosts = b.u16();
    const uint16_t sqls = b.u16();
    const uint16_t odbcs = b.u16();
    // This record's body is closed before the nested ones are visited, since they use the same
    // visitor and stream.
    endRead(r);
    r.clearQueries();
    r.clearODBCs();
    r.clearWebPosts();
    r.clearParams();
    r.clearSQLs();

    // The counted records follow; the end of the stream stops every run.
    XlHeader h;
    auto next = [this, &h]() {
        getHeader(h, 9);
        // A header type of 0 means there are no more records. Counts that promise more than the
        // stream holds end in 3002.
        if (h.type == 0)
            throw CsException(3002);
    };
    auto strings = [&](uint16_t count, void (XlSxExt::*append)(XlSxString*)) {
        for (uint16_t i = 0; i < count; ++i)
        {
            next();
            std::unique_ptr<XlSxString> s(new XlSxString(h));
            // The string reads its own body through this visitor before it is appended. The
            // pointer is released after the append, so a throw before that point does not leak it.
            s->accept(*this);
            (r.*append)(s.get());
            s.release();
        }
    };
    strings(queries, &XlSxExt::appendQuery);
    strings(odbcs, &XlSxExt::appendODBC);
    strings(webPosts, &XlSxExt::appendWebPost);
    // The counter rises in the body and not in the loop header, because a string record between
    // the parameters is skipped without being counted. For a count of 2, the sequence parameter,
    // string, parameter is complete.
    for (uint16_t taken = 0; taken < params;)
    {
        next();
        if (h.type == kSxString)
        {
            seekNextRecord();
            continue;
        }
        if (h.type != kParamQry)
            throw CsException(3002);
        std::unique_ptr<XlParamQry> p(new XlParamQry(h));
        p->accept(*this);
        r.appendParam(p.get());
        p.release();
        ++taken;
    }
    strings(sqls, &XlSxExt::appendSQL);
    // The distance from the saved start to the current position takes in the nested records with
    // their headers.
    r.getHeader()->length = static_cast<uint32_t>(static_cast<long>(m_stream->getPos()) - start);
    return true;
}

// View records.

bool XlParserVisitor::visit(XlSxView& r)
{
    ZV_BODY(r);
    std::unique_ptr<XlRef> area(new XlRef());
    b.ref(*area);
    r.setPivotTableArea(area.release());
    r.firstHeaderRow = b.s16();
    r.firstDataRow = b.s16();
    r.firstDataColumn = b.s16();
    r.cacheIndex = b.s16();
    b.skip(2);
    r.dataAxis = b.s16();
    r.dataPosition = b.s16();
    r.fieldCount = b.s16();
    r.rowFieldCount = b.s16();
    r.columnFieldCount = b.s16();
    r.pageFieldCount = b.s16();
    r.dataFieldCount = b.s16();
    r.dataRowCount = b.s16();
    r.dataColumnCount = b.s16();
    // Option bits outside the mask are dropped at reading.
    r.options = b.u16() & XlSxView::kKeptOptions;
    r.autoFormatIndex = b.s16();
    r.tableNameLength = b.s16();
    r.dataFieldNameLength = b.s16();
    // Both lengths stand before both texts, so the texts must be read here in the order of the
    // lengths.
    r.setPivotTableName(viewName(b, r.tableNameLength));
    r.setDataFieldName(viewName(b, r.dataFieldNameLength));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxVd& r)
{
    ZV_BODY(r);
    r.axis = b.s16();
    r.subtotalCount = b.u16();
    // Twelve bits are kept, one for each possible subtotal function.
    r.subtotals = b.u16() & 0x0FFFu;
    r.itemCount = b.u16();
    r.nameLength = b.s16();
    r.setName(viewName(b, r.nameLength));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxVi& r)
{
    ZV_BODY(r);
    r.itemType = b.s16();
    const uint16_t options = b.u16();
    r.hidden = options & 1u;
    r.hideDetail = (options >> 1) & 1u;
    r.flag2 = (options >> 2) & 1u;
    r.formula = (options >> 3) & 1u;
    r.cacheIndex = b.s16();
    r.nameLength = b.s16();
    r.setNameString(viewName(b, r.nameLength));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxIVd& r)
{
    ZV_BODY(r);
    uint16_t n = 0;
    // The same table layout as the page items, but with signed entries. The call stands apart from
    // the setter so that n is set first.
    short* table = wordTable<short>(b, n);
    r.setFieldIDTable(table, n);
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSXLineItem&)
{
    // Line items have no record of their own; they are read field by field in the method below.
    return true;
}

// Reads the line items of one pivot axis across the record and the CONTINUE records after it. The
// local left counts the bytes still unread in the current piece; field draws on it and calls
// nextContinue when it reaches 0. The view must have set fieldsPerLine first, because the record
// does not say how many indices an item has.
bool XlParserVisitor::visit(XlSxLi& r)
{
    beginRead();
    SsrwOOStream& s = *m_stream;
    const long start = getBodyStart();
    long left = static_cast<long>(r.getHeader()->length);
    r.clearTable();
    auto finish = [&]() {
        // The length runs from the first body to the current position, so it includes the
        // continuations and their headers. Both return paths go through here, and m_bodyStart is
        // reset because endRead is not called.
        r.getHeader()->length = static_cast<uint32_t>(static_cast<long>(s.getPos()) - start);
        m_bodyStart = -1;
        return true;
    };
    // Steps into a following CONTINUE record; false (stream unmoved) when
    // the next record is another one.
    auto nextContinue = [&]() {
        const long at = static_cast<long>(s.getPos());
        XlHeader h;
        getHeader(h, 9);
        if (h.type == 0 || getPhysicalType() != kContinue)
        {
            // Going back to the saved position leaves the next record's header unread for whoever
            // reads it.
            s.seek(static_cast<int32_t>(at), STG_START);
            return false;
        }
        beginRead();
        left = static_cast<long>(h.length);
        return true;
    };
    s.seek(static_cast<int32_t>(start), STG_START);
    if (r.fieldsPerLine < 0)
    {
        // Not set by its view: the record and its continuations are passed.
        s.seek(static_cast<int32_t>(start + left), STG_START);
        while (nextContinue())
            s.seek(static_cast<int32_t>(left), STG_CUR);
        return finish();
    }
    // One 16-bit field; false when a first index finds no continuation.
    auto field = [&](int16_t& v, bool firstIndex) {
        // A loop and not a single test, so that a CONTINUE with an empty body is passed and the
        // next one tried.
        while (left < 2)
        {
            // A 16-bit field may start in a new piece but may not be split between two, so one
            // leftover byte is an error.
            if (left == 1)
                throw CsException(3002);
            if (!nextContinue())
            {
                if (firstIndex)
                    return false;
                throw CsException(3002);
            }
        }
        v = s.readLEshort();
        left -= 2;
        return true;
    };
    const int16_t n = r.fieldsPerLine;
    // The vector is reused for all items and grows as indices are really read, so a large
    // fieldsPerLine allocates nothing that the stream does not back.
    std::vector<short> indices;
    while (left > 0)
    {
        std::unique_ptr<XlSXLineItem> item(new XlSXLineItem(n));
        int16_t v = 0;
        // Four words lead each item, then n indices: with n = 3 an item takes 8 + 6 = 14 bytes.
        // The results are not tested because with false as second argument field either succeeds
        // or throws.
        field(item->repeatCount, false);
        field(v, false);
        item->itemType = v;
        field(item->maxIndex, false);
        field(v, false);
        item->setOptions(static_cast<uint16_t>(v));
        indices.clear();
        bool complete = true;
        for (int16_t i = 0; i < n; ++i)
        {
            // The data may end right after the four leading words. Such an item is still added,
            // with a null table, and reading stops; an end after the first index throws instead.
            if (!field(v, i == 0))
            {
                complete = false;
                break;
            }
            indices.push_back(v);
        }
        if (complete && n > 0)
        {
            std::unique_ptr<short[]> table(new short[indices.size()]);
            std::copy(indices.begin(), indices.end(), table.get());
            item->setViewItemIndexTable(table.release(), n);
        }
        else
        {
            item->setViewItemIndexTable(nullptr, 0);
        }
        r.addLineItem(item.get());
        item.release();
        if (!complete)
            break;
        // When an item ends exactly at the end of a piece, the next CONTINUE is entered to look
        // for more. Without one, or with an empty one, the table is complete.
        if (left == 0 && (!nextContinue() || left == 0))
            break;
    }
    return finish();
}

bool XlParserVisitor::visit(XlSxDI& r)
{
    ZV_BODY(r);
    r.sourceField = b.s16();
    r.function = b.u16();
    r.displayFormat = b.u16();
    r.baseField = b.u16();
    r.baseItem = b.u16();
    r.numberFormat = b.u16();
    r.nameLength = b.s16();
    r.setNameString(viewName(b, r.nameLength));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxVdEx& r)
{
    ZV_BODY(r);
    r.options = b.u32() & XlSxVdEx::kKeptOptions;
    // The short form is 4 bytes of options and three words, 10 in all. A longer body has two more
    // bytes before those words, of which the second is kept.
    if (r.getHeader()->length > 10)
    {
        b.skip(1);
        r.itemsToShow = b.u8();
    }
    r.autoSortField = b.s16();
    r.autoShowField = b.s16();
    r.numberFormat = b.u16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxEx& r)
{
    ZV_BODY(r);
    r.formatCount = b.u16();
    r.lengths[XlSxEx::kError] = b.s16();
    r.lengths[XlSxEx::kNull] = b.s16();
    r.lengths[XlSxEx::kTag] = b.s16();
    r.selectionCount = b.u16();
    r.pageRows = b.u16();
    r.pageColumns = b.u16();
    const uint16_t first = b.u16();
    r.acrossPage = first & 1u;
    // Four bits above the lowest one: a word of 0x0007 gives acrossPage 1 and wrapCount 3.
    r.wrapCount = (first >> 1) & 0xFu;
    r.flags = static_cast<uint8_t>(b.u16());
    r.lengths[XlSxEx::kFieldStyle] = b.s16();
    r.lengths[XlSxEx::kTableStyle] = b.s16();
    r.lengths[XlSxEx::kVacateStyle] = b.s16();
    // All texts are cleared first, so those with no stored length do not keep a value from an
    // earlier read.
    for (int i = 0; i < XlSxEx::kTextCount; ++i)
        r.setText(static_cast<XlSxEx::Text>(i), nullptr);
    // The twelve fixed words fill 24 bytes, so a body of that size has no texts, whatever the
    // lengths say. Otherwise the texts follow in the order of the Text values, and a length of 0
    // or below stores no bytes.
    if (r.getHeader()->length != 24)
        for (int i = 0; i < XlSxEx::kTextCount; ++i)
            if (r.lengths[i] > 0)
                r.setText(static_cast<XlSxEx::Text>(i), rawText(b, r.lengths[i]));
    ZV_END(r);
}

// Rule, format and calculated-item records.

bool XlParserVisitor::visit(XlSxRule& r)
{
    ZV_BODY(r);
    r.dimension = b.u8();
    r.fieldIndex = b.u8();
    r.options = b.u16() & XlSxRule::kKeptOptions;
    b.skip(2);
    r.filterCount = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxFilt& r)
{
    ZV_BODY(r);
    const uint16_t first = b.u16();
    // Bits 4 and 5 are passed over: a word of 0x0142 gives axes 2 and field index 5.
    r.axes = first & 0xFu;
    r.fieldIndex = first >> 6;
    r.value = b.u16() & 0x3FFu;
    r.flags = b.u16() & 0x1FFFu;
    r.itemCount = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxFormat& r)
{
    ZV_BODY(r);
    r.ruleType = b.u16() & 1u;
    r.dataSize = b.u16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxSelect& r)
{
    ZV_BODY(r);
    r.activeAxis = b.s16();
    r.fieldIndex = b.s16();
    // The rest is not kept.
    b.skip(std::min(22l, b.left()));
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxFormula& r)
{
    ZV_BODY(r);
    b.skip(2);
    r.cacheField = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxName& r)
{
    ZV_BODY(r);
    // Just bit 1 of the word is kept.
    r.errorName = (b.u16() >> 1) & 1u;
    r.cacheField = b.s16();
    r.function = b.u16();
    r.pairCount = b.s16();
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxPair& r)
{
    ZV_BODY(r);
    r.viewField = b.s16();
    r.cacheItem = b.u16();
    b.skip(2);
    const uint16_t options = b.u16();
    r.formula = options & 1u;
    // Bits 1 and 2 are passed over. An options word of 0x0019 sets formula, physical and relative.
    r.physical = (options >> 3) & 1u;
    r.relative = (options >> 4) & 1u;
    ZV_END(r);
}

bool XlParserVisitor::visit(XlSxFmla& r)
{
    ZV_BODY(r);
    const uint16_t n = b.u16();
    r.reserved = b.u16();
    // The stored length is checked against the body before a buffer of that size is made.
    b.need(n);
    // The header length is saved before setFmla and put back after it, so the header still gives
    // the size of the record as it was read, even if the setter changes it.
    const uint32_t length = r.getHeader()->length;
    r.setFmla(b.owned(n), n);
    r.getHeader()->length = length;
    ZV_END(r);
}
