/*
 * Turns the pivot records of an .xls into the engine's pivot tables. The constructor reads each
 * cache once, from its info block and its stream in the storage; Read then joins a view's records
 * with the cache the view names by index. Any check that fails throws NotHeld, which the public
 * methods catch, so a table that does not fit is left out whole and the rest of the workbook still
 * loads. ReadCacheStream runs the stream parser alone, on bytes the caller already has.
 */
#include "engines/spreadsheet/xls/XlsPivotReader.h"

#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRef.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>

namespace ORX {
namespace XlsFilter {

typedef TB_Engine::SheetFeatures::PivotTable Pivot;

// Serves as a template: readView copies the pivot and fills in the view's parts, so several views
// can share one cache without changing each other.
struct XlsPivotReader::Cache
{
    // The source, fields, items and rows; the view's parts empty.
    Pivot pivot;
};

namespace {
namespace pivotrecords {

// A table the form cannot hold.
struct NotHeld
{
};

// Item and field indexes are signed 16-bit.
const size_t kMaxIndex = 0x7FFE;

// The records of a cache stream, each checked against the bytes there.
class Records
{
public:
    // Keeps a reference, not a copy, so the bytes must outlive this object.
    explicit Records(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // The next record's type and body; false at the stream's end.
    bool next(uint16_t& type, const uint8_t*& body, size_t& length)
    {
        // The stream may end only between records: one to three bytes left over are refused below
        // as a broken header.
        if (m_at == m_bytes.size())
            return false;
        if (m_bytes.size() - m_at < 4)
            throw NotHeld();
        type = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        length = static_cast<size_t>(m_bytes[m_at + 2] | (m_bytes[m_at + 3] << 8));
        m_at += 4;
        // m_at never passes the size, so this subtraction cannot wrap round.
        if (m_bytes.size() - m_at < length)
            throw NotHeld();
        // Points into the caller's bytes and stays valid only while that vector is unchanged.
        body = m_bytes.data() + m_at;
        m_at += length;
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Reads a little-endian word. The limit is the record's own length, not the stream's, so a short
// record is refused instead of being read on into the next one.
unsigned word(const uint8_t* b, size_t length, size_t at)
{
    if (at + 2 > length)
        throw NotHeld();
    return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}

// A count of characters, the option byte and the characters (one byte
// each, or two with bit 0 of the option byte), from at.
CsString textAt(const uint8_t* b, size_t length, size_t at)
{
    // The count takes two bytes and the option byte one, so the characters begin three bytes on:
    // 02 00 00 41 42 is the text "AB".
    const size_t count = word(b, length, at);
    if (at + 3 > length)
        throw NotHeld();
    const bool wide = (b[at + 2] & 1) != 0;
    at += 3;
    // The check above keeps at within length, so the difference cannot wrap. It also runs before
    // the buffer is allocated, so a false count costs no memory.
    if ((length - at) < count * (wide ? 2 : 1))
        throw NotHeld();
    std::vector<unsigned short> units(count);
    for (size_t k = 0; k < count; ++k)
        units[k] = wide ? static_cast<unsigned short>(b[at + 2 * k] | (b[at + 2 * k + 1] << 8)) : b[at + k];
    CsString s;
    if (count)
        s.append(units.data(), static_cast<uint32_t>(count));
    return s;
}

// One cache value of an item record; false for a record that is none.
bool itemOf(uint16_t type, const uint8_t* b, size_t length, Pivot::Item& item)
{
    // An unknown type returns false and leaves the decision to readStream. A known type with too
    // short a body throws.
    switch (type)
    {
    case 0x00C9: // SXNUM
    {
        if (length < 8)
            throw NotHeld();
        // Copied byte by byte because the body may start at any address, aligned or not.
        std::memcpy(&item.number, b, 8);
        item.kind = Pivot::Item::ENumber;
        return true;
    }
    case 0x00CC: // SXINT
        item.kind = Pivot::Item::ENumber;
        // The cast brings back the sign: the word FFFF is -1.
        item.number = static_cast<int16_t>(word(b, length, 0));
        return true;
    case 0x00CA: // SXBOOL
        item.kind = Pivot::Item::EBoolean;
        item.number = word(b, length, 0) != 0 ? 1 : 0;
        return true;
    case 0x00CB: // SXERR
        item.kind = Pivot::Item::EError;
        // Only the low byte is kept as the error code.
        item.number = word(b, length, 0) & 0xFF;
        return true;
    case 0x00CD: // SXSTRING
        item.kind = Pivot::Item::EText;
        item.text = textAt(b, length, 0);
        return true;
    case 0x00CE: // SXDTR
    {
        if (length < 8)
            throw NotHeld();
        item.kind = Pivot::Item::EDate;
        item.date[0] = static_cast<int>(word(b, length, 0));
        item.date[1] = static_cast<int>(word(b, length, 2));
        // Year and month are words, the other four parts single bytes: k = 2 reads byte 4, k = 5
        // reads byte 7.
        for (int k = 2; k < 6; ++k)
            item.date[k] = b[k + 2];
        static const int limits[6] = {9999, 12, 31, 23, 59, 59};
        // Only month and day have a lower limit of 1; the year and the time parts may be 0.
        for (int k = 0; k < 6; ++k)
            if (item.date[k] > limits[k] || (k > 0 && k < 3 && item.date[k] < 1))
                throw NotHeld();
        return true;
    }
    case 0x00CF: // SXNIL
        item.kind = Pivot::Item::EBlank;
        return true;
    default:
        return false;
    }
}

// The cache stream: SXDB, SXDBEX, each field (SXFDB, SXFDBTYPE, its items),
// each source row (SXDBB with the item indexes of the fields that list
// their items, then the values of those that do not), EOF.
void readStream(const std::vector<uint8_t>& bytes, Pivot& pivot)
{
    // The records come in two phases. Until the first SXDBB, items belong to the field read last;
    // after it, they are values of the current row. inRows tells the phases apart.
    Records records(bytes);
    uint16_t type = 0;
    const uint8_t* b = nullptr;
    size_t length = 0;
    if (!records.next(type, b, length) || type != 0x00C6 || length < 14)
        throw NotHeld();
    // The top byte is widened to unsigned before the shift, as a value of 128 or more would
    // otherwise land in the sign bit of an int.
    const uint32_t rowCount = static_cast<uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) | (uint32_t(b[3]) << 24);
    const bool saved = (word(b, length, 6) & 0x0001) != 0;
    const size_t fieldCount = word(b, length, 10);
    // Grouped fields stand beyond the source's own.
    if (fieldCount == 0 || fieldCount > kMaxIndex || word(b, length, 12) != fieldCount)
        throw NotHeld();
    // Per field: its items declared, whether the rows index them (else they
    // hold the values themselves), and two bytes an index.
    std::vector<size_t> declared;
    // These two and declared grow together with pivot.cacheFields, one entry for each SXFDB, so
    // one index k serves all four.
    std::vector<bool> indexed, wide;
    size_t inRow = 0;          // the values read of the row being read
    bool inRows = false, ended = false;
    std::vector<uint32_t> row;
    // Closes the row in hand. A row's own values follow its SXDBB, so it is complete only when the
    // next SXDBB arrives or the stream is over. Before the first row it does nothing.
    const auto finishRow = [&]() {
        if (!inRows)
            return;
        // The values after the SXDBB: one each for the fields it does not index.
        for (size_t k = inRow; k < fieldCount; ++k)
            if (!indexed[k])
                throw NotHeld();
        pivot.records.push_back(row);
    };
    while (records.next(type, b, length))
    {
        // Nothing may follow the EOF record.
        if (ended)
            throw NotHeld();
        Pivot::Item item;
        if (type == 0x0122) // SXDBEX: calculated fields
        {
            // A non-zero count in bytes 8 to 11 means there are calculated fields, and the table
            // is refused.
            if (length < 12 || (b[8] | b[9] | b[10] | b[11]) != 0)
                throw NotHeld();
        }
        else if (type == 0x01BB) // SXFDBTYPE
        {
        }
        else if (type == 0x00C7) // SXFDB
        {
            // No field may come after the first row, nor more fields than the header announced.
            if (inRows || pivot.cacheFields.size() >= fieldCount)
                throw NotHeld();
            // The previous field must have all its declared items before a new one starts. The
            // last field has no successor, so it is checked at the first SXDBB, or after the loop
            // if there are no rows.
            if (!pivot.cacheFields.empty() && pivot.cacheFields.back().items.size() != declared.back())
                throw NotHeld();
            const unsigned flags = word(b, length, 0);
            // Items are accepted only for a field whose flag bit 0 is set.
            const size_t items = word(b, length, 12);
            // A field with a parent or a base stands in a group.
            if (word(b, length, 2) != 0 || word(b, length, 4) != 0 || items > kMaxIndex ||
                ((flags & 0x0001) == 0 && items > 0))
                throw NotHeld();
            pivot.cacheFields.emplace_back();
            pivot.cacheFields.back().name = textAt(b, length, 14);
            declared.push_back(items);
            // A field that declares no items has its values written out in each row.
            indexed.push_back(items > 0);
            wide.push_back((flags & 0x0200) != 0);
        }
        else if (type == 0x00C8) // SXDBB
        {
            // The first after the fields, each with the items it declared.
            if (!inRows &&
                (pivot.cacheFields.size() != fieldCount || pivot.cacheFields.back().items.size() != declared.back()))
                throw NotHeld();
            finishRow();
            inRows = true;
            // Fields without an index start at 0 and get their number when their value is read.
            row.assign(fieldCount, 0);
            size_t at = 0;
            for (size_t k = 0; k < fieldCount; ++k)
            {
                if (!indexed[k])
                    continue;
                unsigned x = 0;
                // The comma joins both assignments under the one if. For a one-byte field, a field
                // without an index and a two-byte field, the bytes 03 01 00 give the row 3, 0, 1.
                if (wide[k])
                    x = word(b, length, at), at += 2;
                else if (at < length)
                    x = b[at++];
                else
                    throw NotHeld();
                // Every later use of the row looks up an item by this number, so it must lie
                // within the field's declared items.
                if (x >= declared[k])
                    throw NotHeld();
                row[k] = x;
            }
            // Moves to the first field that expects a value of its own. If all fields are indexed,
            // inRow reaches fieldCount and any value that follows is refused.
            inRow = 0;
            while (inRow < fieldCount && indexed[inRow])
                ++inRow;
        }
        else if (type == 0x000A) // EOF
            ended = true;
        else if (itemOf(type, b, length, item))
        {
            // Before the rows, the item goes to the field read last, and one more than it declared
            // is refused.
            if (!inRows)
            {
                if (pivot.cacheFields.empty() || pivot.cacheFields.back().items.size() >= declared.back())
                    throw NotHeld();
                pivot.cacheFields.back().items.push_back(item);
                continue;
            }
            // A value of the row for the next field the SXDBB did not index.
            if (inRow >= fieldCount)
                throw NotHeld();
            // The value is turned into an item index, so pivot.records holds indexes for every
            // field, whichever way the file stored them. A negative result means no index could be
            // given.
            const int at = pivot.cacheFields[inRow].indexOf(item, kMaxIndex);
            if (at < 0)
                throw NotHeld();
            row[inRow++] = static_cast<uint32_t>(at);
            while (inRow < fieldCount && indexed[inRow])
                ++inRow;
        }
        else
            // Groups, formulas, continued texts: not held.
            throw NotHeld();
        // Stops a stream with more rows than its header says without reading it to the end.
        if (pivot.records.size() > rowCount)
            throw NotHeld();
    }
    if (pivot.cacheFields.size() != fieldCount ||
        (!inRows && pivot.cacheFields.back().items.size() != declared.back()))
        throw NotHeld();
    // The last row has no SXDBB after it and is closed here, before the rows are counted.
    finishRow();
    // Rows are the cache's only where it says it saved them all.
    if (!pivot.records.empty() && (!saved || pivot.records.size() != rowCount))
        throw NotHeld();
}

std::vector<uint8_t> streamOf(SsrwOOStorage& root, int streamId)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // The stream's name is the low 16 bits of its id as four upper-case hex digits: 10 gives
    // "000A".
    const unsigned id = static_cast<unsigned>(streamId) & 0xFFFF;
    const char name[5] = {kDigits[(id >> 12) & 15], kDigits[(id >> 8) & 15], kDigits[(id >> 4) & 15],
                          kDigits[id & 15], 0};
    // findChild has to answer 0 for the storage here and 1 for the stream below; any other answer
    // refuses the cache.
    if (root.findChild("_SX_DB_CUR") != 0)
        throw NotHeld();
    std::unique_ptr<SsrwOOStorage> storage(root.openStorage("_SX_DB_CUR"));
    if (!storage || storage->findChild(name) != 1)
        throw NotHeld();
    std::unique_ptr<SsrwOOStgStream> stream(storage->openStream(name));
    if (!stream)
        throw NotHeld();
    // Sized for what the stream offers. n carries that size into read and the number of bytes read
    // out of it, and the vector is then cut to n.
    std::vector<uint8_t> bytes(stream->getBytesAvailableToRead());
    uint32_t n = static_cast<uint32_t>(bytes.size());
    if (n)
        stream->read(bytes.data(), &n);
    bytes.resize(n);
    return bytes;
}

// A missing string gives an empty text, so callers need no null check.
CsString textOf(const XlString* s)
{
    CsString out;
    if (s)
        CreateCsStringFromXlString(*s, out);
    return out;
}

std::unique_ptr<XlsPivotReader::Cache> readCache(const XlPivotInfo& block, SsrwOOStorage* root)
{
    std::unique_ptr<XlsPivotReader::Cache> cache(new XlsPivotReader::Cache);
    // The loop only collects these records, so their order in the block does not matter; they are
    // judged together after it.
    const XlSxIDStm* head = nullptr;
    const XlSxVs* kind = nullptr;
    const XlDConRef* source = nullptr;
    for (uint32_t i = 0; i < block.records.count(); ++i)
    {
        const XlRecord* r = block.records[i];
        if (const XlSxIDStm* h = dynamic_cast<const XlSxIDStm*>(r))
            head = h;
        else if (const XlSxVs* v = dynamic_cast<const XlSxVs*>(r))
            kind = v;
        else if (const XlDConRef* d = dynamic_cast<const XlDConRef*>(r))
        {
            // A second source area is refused, as the engine's table has room for one.
            if (source)
                throw NotHeld();
            source = d;
        }
        else if (r->getHeader()->type == 0x0052 || r->getHeader()->type == 0x01B5)
            // A source by a name (DCONNAME, DCONBIN).
            throw NotHeld();
    }
    // A sheet area of this workbook: the self-reference mark 2 and the
    // sheet's name (none: the view's own sheet).
    if (!root || !head || !kind || kind->sourceType != 1 || !source || !source->area)
        throw NotHeld();
    const CsString book = textOf(source->book);
    if (book.m_ulCount > 0 && book.m_pBuffer[0] != 2)
        throw NotHeld();
    // The mark is cut off and the rest is the sheet name. With the mark alone, or no text at all,
    // sourceSheet stays empty and readView puts in the view's own sheet.
    if (book.m_ulCount > 1)
        cache->pivot.sourceSheet.append(book.m_pBuffer + 1, book.m_ulCount - 1);
    const XlRef& area = *source->area;
    cache->pivot.source.firstRow = static_cast<uint16_t>(area.firstRow);
    cache->pivot.source.lastRow = static_cast<uint16_t>(area.lastRow);
    cache->pivot.source.firstColumn = static_cast<uint8_t>(area.firstColumn);
    cache->pivot.source.lastColumn = static_cast<uint8_t>(area.lastColumn);
    // An inverted area is refused here, which also keeps the column count below at 1 or more.
    if (cache->pivot.source.firstRow > cache->pivot.source.lastRow ||
        cache->pivot.source.firstColumn > cache->pivot.source.lastColumn)
        throw NotHeld();
    readStream(streamOf(*root, head->streamId), cache->pivot);
    // Each source column is one field: an area over columns 1 to 4 needs exactly 4 fields in the
    // stream.
    if (cache->pivot.cacheFields.size() !=
        static_cast<size_t>(cache->pivot.source.lastColumn - cache->pivot.source.firstColumn + 1))
        throw NotHeld();
    return cache;
}

// A field index of a list, or -2 for the data fields as one field.
int fieldIndex(int v, size_t fields)
{
    // -2 passes through unchanged, so a caller that needs a real field must still check for a
    // negative result.
    if (v != -2 && (v < 0 || static_cast<size_t>(v) >= fields))
        throw NotHeld();
    return v;
}

// Reads the lines of one area, row or column. perLine is the number of fields on that axis and
// limits how many indexes a line may use.
void readLines(const XlSxLi& li, std::vector<Pivot::Line>& lines, size_t perLine, size_t dataFields)
{
    for (uint32_t i = 0; i < li.items.m_count; ++i)
    {
        const XlSXLineItem* item = li.items[i];
        if (!item)
            throw NotHeld();
        Pivot::Line line;
        line.repeat = item->repeatCount;
        line.type = item->itemType;
        line.dataField = item->dataIndex;
        // The last index the line uses (some writers give the count there).
        const int last = std::min<int>(item->maxIndex, item->indexCount - 1);
        // With maxIndex 3 and indexCount 3, last is 2. The casts to size_t turn a negative
        // dataField into a huge number, which fails the comparison. Without data fields, dataField
        // may still be 0.
        if (line.type < 0 || line.type > 14 || line.repeat < 0 || last + 1 < line.repeat ||
            static_cast<size_t>(last + 1) > perLine ||
            static_cast<size_t>(line.dataField) >= std::max<size_t>(dataFields, 1) || (last >= 0 && !item->indices))
            throw NotHeld();
        // The first repeat indexes are not stored; line.repeat records how many there were. With
        // repeat 1 and last 2, only indices[1] and indices[2] are kept.
        for (int k = line.repeat; k <= last; ++k)
        {
            if (item->indices[k] < 0)
                throw NotHeld();
            line.indices.push_back(item->indices[k]);
        }
        lines.push_back(std::move(line));
    }
}

// Copies the cache, takes the layout from the view's first record, then walks the others in file
// order. Item and option records belong to the field read last, so that order matters. The
// caller's pivot may be half filled when this throws.
void readView(const XlPivotTable& table, const std::vector<std::unique_ptr<XlsPivotReader::Cache>>& caches,
              const CsString& sheetName, Pivot& pivot)
{
    // The view record must come first, as everything after it is checked against its counts and
    // its cache index.
    const XlSxView* view = table.records.count() ? dynamic_cast<const XlSxView*>(table.records[0]) : nullptr;
    if (!view || !view->area || view->cacheIndex < 0 || static_cast<size_t>(view->cacheIndex) >= caches.size() ||
        !caches[static_cast<size_t>(view->cacheIndex)])
        throw NotHeld();
    // Copied before anything else is set, because the assignment replaces the whole pivot.
    pivot = caches[static_cast<size_t>(view->cacheIndex)]->pivot;
    if (pivot.sourceSheet.m_ulCount == 0)
        pivot.sourceSheet = sheetName;
    const size_t fieldCount = pivot.cacheFields.size();
    pivot.area.firstRow = static_cast<uint16_t>(view->area->firstRow);
    pivot.area.lastRow = static_cast<uint16_t>(view->area->lastRow);
    pivot.area.firstColumn = static_cast<uint16_t>(view->area->firstColumn);
    pivot.area.lastColumn = static_cast<uint16_t>(view->area->lastColumn);
    // The file gives sheet positions and the engine wants offsets within the area: a header row of
    // 5 in an area starting at row 3 becomes 2.
    pivot.firstHeaderRow = static_cast<uint16_t>(view->firstHeaderRow) - pivot.area.firstRow;
    pivot.firstDataRow = static_cast<uint16_t>(view->firstDataRow) - pivot.area.firstRow;
    pivot.firstDataColumn = static_cast<uint16_t>(view->firstDataColumn) - pivot.area.firstColumn;
    const int rows = pivot.area.lastRow - pivot.area.firstRow + 1;
    const int columns = pivot.area.lastColumn - pivot.area.firstColumn + 1;
    // The offsets must fall inside the area, and the view must have as many fields as its cache,
    // since the two are matched by position below.
    if (rows < 1 || columns < 1 || pivot.area.lastColumn > 0xFF || pivot.firstHeaderRow < 0 ||
        pivot.firstHeaderRow >= rows || pivot.firstDataRow < 0 || pivot.firstDataRow >= rows ||
        pivot.firstDataColumn < 0 || pivot.firstDataColumn >= columns ||
        static_cast<size_t>(static_cast<uint16_t>(view->fieldCount)) != fieldCount)
        throw NotHeld();
    pivot.name = textOf(view->tableName);
    pivot.dataCaption = textOf(view->dataFieldName);
    pivot.rowGrandTotals = (view->options & 0x0001) != 0;
    pivot.columnGrandTotals = (view->options & 0x0002) != 0;
    pivot.dataOnRows = view->dataAxis == 1;
    // FFFF means no position is given and becomes -1.
    pivot.dataPosition = static_cast<uint16_t>(view->dataPosition) == 0xFFFF ? -1 : view->dataPosition;

    // Field lists are told apart only by order, rows first. A view without row fields has no list
    // for them, so its first list already belongs to the columns.
    bool rowsRead = view->rowFieldCount == 0, linesOfRows = true;
    for (uint32_t i = 1; i < table.records.count(); ++i)
    {
        const XlRecord* r = table.records[i];
        if (const XlSxVd* vd = dynamic_cast<const XlSxVd*>(r))
        {
            // Only the low four axis bits are accepted; a field with any other bit set is refused.
            if (pivot.fields.size() >= fieldCount || (vd->axis & ~0x0F) != 0)
                throw NotHeld();
            pivot.fields.emplace_back();
            Pivot::Field& field = pivot.fields.back();
            field.axis = vd->axis;
            field.subtotals = vd->subtotals & 0x0FFF;
            // A length of -1 means the field has no name of its own, and field.name stays empty.
            if (vd->nameLength != -1)
                field.name = textOf(vd->name);
            // Outline form is the option bit that says so; without an SXVDEX none.
            field.outline = false;
            field.subtotalsAtTop = false;
            // Ascending, like the two settings above, holds unless an SXVDEX for this field
            // follows and replaces it.
            field.sort = 1;
        }
        else if (const XlSxVi* vi = dynamic_cast<const XlSxVi*>(r))
        {
            if (pivot.fields.empty() || vi->itemType < 0 || vi->itemType > 12 || vi->formula)
                throw NotHeld();
            Pivot::Field& field = pivot.fields.back();
            // The view's fields come in cache order, so the field read last matches the cache
            // field at the same position.
            const size_t cacheItems = pivot.cacheFields[pivot.fields.size() - 1].items.size();
            Pivot::ViewItem item;
            item.type = vi->itemType;
            // Only an item of type 0 points at a cache item, and its index is checked below. Other
            // types get -1.
            item.cacheIndex = item.type == 0 ? vi->cacheIndex : -1;
            if (item.type == 0 && (vi->cacheIndex < 0 || static_cast<size_t>(vi->cacheIndex) >= cacheItems))
                throw NotHeld();
            item.hidden = vi->hidden != 0;
            item.hideDetails = vi->hideDetail != 0;
            if (vi->nameLength != -1)
                item.name = textOf(vi->name);
            field.items.push_back(item);
        }
        else if (const XlSxVdEx* ex = dynamic_cast<const XlSxVdEx*>(r))
        {
            if (pivot.fields.empty())
                throw NotHeld();
            Pivot::Field& field = pivot.fields.back();
            field.showAll = (ex->options & 0x00000001) != 0;
            // A field without a sort of its own shows its items in ascending
            // order, as LibreOffice reads an .xls (whatever the items' order).
            field.sort = (ex->options & 0x00000600) == 0x00000200 ? 2 : 1;
            field.outline = (ex->options & 0x00200000) != 0;
            field.blankLineAfter = (ex->options & 0x00400000) != 0;
            field.subtotalsAtTop = (ex->options & 0x00800000) != 0;
        }
        else if (const XlSxIVd* ivd = dynamic_cast<const XlSxIVd*>(r))
        {
            // The first list goes to the rows and the next to the columns. A list that is already
            // filled is refused.
            std::vector<int>& list = rowsRead ? pivot.columnFields : pivot.rowFields;
            if (!list.empty() || (ivd->count && !ivd->fieldIds))
                throw NotHeld();
            for (uint16_t k = 0; k < ivd->count; ++k)
                list.push_back(fieldIndex(ivd->fieldIds[k], fieldCount));
            rowsRead = true;
        }
        else if (const XlSxDI* di = dynamic_cast<const XlSxDI*>(r))
        {
            Pivot::DataField d;
            // fieldIndex lets -2 through, but a data field needs a real source field, hence the
            // test for a negative value below.
            d.field = fieldIndex(di->sourceField, fieldCount);
            if (d.field < 0 || di->function > 10 || di->displayFormat > 8 || di->baseField >= fieldCount)
                throw NotHeld();
            d.function = static_cast<int>(di->function);
            d.showAs = static_cast<int>(di->displayFormat);
            d.baseField = di->baseField;
            // A base item above 7FFF is no plain item index and is replaced by 0.
            d.baseItem = di->baseItem <= 0x7FFF ? di->baseItem : 0;
            // Number formats from 164 on are defined by each workbook itself, so their index is
            // not carried over and 0, the general format, takes its place.
            d.numberFormat = di->numberFormat < 164 ? di->numberFormat : 0;
            if (di->nameLength != -1)
                d.name = textOf(di->name);
            pivot.dataFields.push_back(d);
        }
        else if (const XlSxLi* li = dynamic_cast<const XlSxLi*>(r))
        {
            // The first the row area's, the second the column area's.
            if (linesOfRows)
                readLines(*li, pivot.rowLines, pivot.rowFields.size(), static_cast<size_t>(view->dataFieldCount));
            else
                readLines(*li, pivot.columnLines, pivot.columnFields.size(),
                          static_cast<size_t>(view->dataFieldCount));
            // Line records too are told apart by order alone, and the row area's comes first even
            // if there are no row fields.
            linesOfRows = false;
        }
        else if (dynamic_cast<const XlSxFormula*>(r) || dynamic_cast<const XlSxName*>(r) ||
                 dynamic_cast<const XlSxPair*>(r) || r->getHeader()->type == static_cast<short>(0x00F9))
            // Calculated fields and items.
            throw NotHeld();
        else if (const XlGenericRecord* g = dynamic_cast<const XlGenericRecord*>(r))
        {
            // Other records kept in generic form are passed over without refusing the table.
            if (g->recordType != 0x00B6) // SXPI: the page fields
                continue;
            if (!pivot.pageFields.empty() || (g->contentsLength && !g->contents))
                throw NotHeld();
            // Each page field takes six bytes, of which the first four are used: the field and the
            // item shown. A remainder shorter than six bytes is ignored.
            for (uint32_t at = 0; at + 6 <= g->contentsLength; at += 6)
            {
                Pivot::PageField page;
                page.field = static_cast<int16_t>(g->contents[at] | (g->contents[at + 1] << 8));
                const unsigned shown = g->contents[at + 2] | (g->contents[at + 3] << 8);
                // Checked against the view fields read so far, so the fields must stand before the
                // page fields.
                if (page.field < 0 || static_cast<size_t>(page.field) >= pivot.fields.size())
                    throw NotHeld();
                // 7FFD names no single item and becomes -1. Any other value must be an index into
                // that field's view items.
                page.item = shown == 0x7FFD ? -1 : static_cast<int>(shown);
                if (page.item >= 0 &&
                    static_cast<size_t>(page.item) >= pivot.fields[static_cast<size_t>(page.field)].items.size())
                    throw NotHeld();
                pivot.pageFields.push_back(page);
            }
        }
    }
    // Compares what was collected with the counts in the view record, so a missing record refuses
    // the table. A negative count is taken as 0.
    if (pivot.fields.size() != fieldCount ||
        pivot.rowFields.size() != static_cast<size_t>(std::max<int16_t>(view->rowFieldCount, 0)) ||
        pivot.columnFields.size() != static_cast<size_t>(std::max<int16_t>(view->columnFieldCount, 0)) ||
        pivot.dataFields.size() != static_cast<size_t>(std::max<int16_t>(view->dataFieldCount, 0)))
        throw NotHeld();
}

} // namespace pivotrecords
} // namespace

// Reads all caches up front. One that fails costs only the views that use it, since both kinds of
// exception are caught inside the loop.
XlsPivotReader::XlsPivotReader(const XlPivotInfoTable& caches, SsrwOOStorage* root)
{
    for (uint32_t i = 0; i < caches.infos.m_count; ++i)
    {
        std::unique_ptr<Cache> cache;
        try
        {
            if (caches.infos[i])
                cache = pivotrecords::readCache(*caches.infos[i], root);
        }
        catch (const pivotrecords::NotHeld&)
        {
            cache.reset();
        }
        catch (const CsException&)
        {
            // Errors thrown as CsException, such as by the storage code, also leave out just this
            // cache.
            cache.reset();
        }
        // An empty entry is added for a failed cache too, because views name their cache by
        // position. readView refuses a view whose entry is empty.
        m_caches.push_back(std::move(cache));
    }
}

// Defined here because destroying the caches needs the full Cache type, which only this file has.
XlsPivotReader::~XlsPivotReader() {}

// On false, pivot may hold the fields and rows read before the failure, so the caller should not
// use it.
bool XlsPivotReader::ReadCacheStream(const std::vector<uint8_t>& stream, Pivot& pivot)
{
    try
    {
        pivotrecords::readStream(stream, pivot);
        return true;
    }
    catch (const pivotrecords::NotHeld&)
    {
        return false;
    }
}

void XlsPivotReader::Read(const XlPivotTable& view, const CsString& sheetName, TB_Engine::SheetFeatures& layout) const
{
    // Filled apart from the layout and moved in only when complete, so a refused view adds no
    // partial table.
    Pivot pivot;
    try
    {
        pivotrecords::readView(view, m_caches, sheetName, pivot);
        layout.pivotTables.push_back(std::move(pivot));
    }
    catch (const pivotrecords::NotHeld&)
    {
        // The count tells later code that the sheet had a pivot table which is not in the list.
        ++layout.pivotTablesLeftOut;
    }
}

} // namespace XlsFilter
} // namespace ORX
