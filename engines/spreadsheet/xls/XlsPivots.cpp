/*
 * Turns the pivot tables held in a workbook's sheets into the record bodies and cache streams of
 * the .xls form. The XlsPivots constructor does all the conversion: for each table it builds a
 * cache description, a cache stream and a view, and keeps the three together in m_built, or counts
 * the table as left out. The position in m_built is the shared key: it is the cache index written
 * in the view, and one more than it is the stream id written in the description and stream.
 * Caches, CacheStreams and Views later just read m_built, so their results agree as long as its
 * order stays as built. The helpers signal a table they cannot write by throwing DoesNotFit, which
 * the constructor catches for that one table.
 */
#include "engines/spreadsheet/xls/XlsPivots.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ORX {
namespace XlsFilter {

using TB_Engine::CWorkbook;
using TB_Engine::ISpreadSheet;
typedef TB_Engine::SheetFeatures::PivotTable Pivot;

namespace {
namespace pivotrecords {

// A table that does not fit the records.
struct DoesNotFit
{
};

// The most one record body holds; a longer SXLI goes on in CONTINUE records.
const size_t kMaxBody = 8224;
const size_t kMaxName = 255;
// Both limits are the last zero-based index, so the grid has 65536 rows and 256 columns.
const int kMaxRow = 0xFFFF, kMaxColumn = 0xFF;

typedef std::vector<uint8_t> Bytes;
// The record type and its body; the four header bytes are not part of it.
typedef std::pair<uint16_t, Bytes> Record;

// Low byte first. Negative values come out in two's complement, which the callers rely on: -1
// gives FF FF and the data field marker -2 gives FE FF. Bits above the sixteenth are dropped
// silently, so a range has to be checked before the call.
void put16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& b, uint32_t v)
{
    put16(b, static_cast<int>(v & 0xFFFF));
    put16(b, static_cast<int>(v >> 16));
}

// The bits are copied with memcpy and written low half first, so 1.0 comes out as 00 00 00 00 00
// 00 F0 3F.
void putDouble(Bytes& b, double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    put32(b, static_cast<uint32_t>(bits));
    put32(b, static_cast<uint32_t>(bits >> 32));
}

// The units of a text, at most limit of them.
std::vector<uint16_t> unitsOf(const CsString& s, size_t limit = kMaxName)
{
    std::vector<uint16_t> u;
    if (s.m_pBuffer)
        u.assign(s.m_pBuffer, s.m_pBuffer + std::min<size_t>(s.m_ulCount, limit));
    return u;
}

// The option byte and the characters: one byte each when every unit fits
// in one.
void putChars(Bytes& b, const std::vector<uint16_t>& u)
{
    // One unit above 0xFF widens the whole text: "ab" takes three bytes with its option byte, but
    // two units of which one is 0x20AC take five.
    const bool wide = std::any_of(u.begin(), u.end(), [](uint16_t c) { return c > 0xFF; });
    b.push_back(wide ? 1 : 0);
    for (uint16_t c : u)
        if (wide)
            put16(b, c);
        else
            b.push_back(static_cast<uint8_t>(c));
}

// A count of characters, the option byte and the characters.
void putString(Bytes& b, const std::vector<uint16_t>& u)
{
    put16(b, static_cast<int>(u.size()));
    putChars(b, u);
}

// A name's count (0xFFFF: none, the item's or field's own stands) and, for
// one that is there, its option byte and characters; the characters follow
// the rest of the record.
void putNameCount(Bytes& b, const CsString& name)
{
    // The cap must stay the one unitsOf applies by default, since putName writes the characters
    // separately: a name of 300 units is counted as 255 and cut to 255. An empty name gets 0xFFFF
    // here and no option byte from putName.
    put16(b, name.m_ulCount ? static_cast<int>(std::min<size_t>(name.m_ulCount, kMaxName)) : 0xFFFF);
}

void putName(Bytes& b, const CsString& name)
{
    if (name.m_ulCount)
        putChars(b, unitsOf(name));
}

// Appends the type, the body's size and the body to a cache stream. The size is checked before
// anything is written, and nothing is split here: a body over 8224 bytes gives up the whole table.
void putRecord(Bytes& stream, uint16_t type, const Bytes& body)
{
    if (body.size() > kMaxBody)
        throw DoesNotFit();
    put16(stream, type);
    put16(stream, static_cast<int>(body.size()));
    stream.insert(stream.end(), body.begin(), body.end());
}

// Only a to z are folded, so "Sheet1" matches "SHEET1" while units outside that range must be
// equal. The lengths are compared first, which keeps the loop within both texts.
bool sameName(const CsString& a, const std::u16string& b)
{
    // Sheet names match with letter case aside, as the formats do.
    const auto fold = [](uint16_t c) { return c >= u'a' && c <= u'z' ? static_cast<uint16_t>(c - 32) : c; };
    if (a.m_ulCount != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (fold(a.m_pBuffer[i]) != fold(b[i]))
            return false;
    return true;
}

// A sheet without a name buffer gives an empty text, since a u16string may not be built from a
// null pointer.
std::u16string nameOf(const ISpreadSheet& sheet)
{
    const CsString& name = sheet.Name();
    return name.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount)
                          : std::u16string();
}

// Accepts an area only when its corners are in order and within the limits. The row and column
// writers rely on this: a source column is cast to a single byte, so 256 would turn into 0.
bool withinGrid(const TB_Engine::TSheetArea& a)
{
    return a.firstRow >= 0 && a.firstRow <= a.lastRow && a.lastRow <= kMaxRow && a.firstColumn >= 0 &&
           a.firstColumn <= a.lastColumn && a.lastColumn <= kMaxColumn;
}

// The cache stream: SXDB, SXDBEX, each field (SXFDB, SXFDBTYPE, its
// items), one SXDBB a source row, EOF.
Bytes cacheStream(const Pivot& pivot, uint16_t streamId)
{
    const size_t fields = pivot.cacheFields.size();
    Bytes stream, b;
    put32(b, static_cast<uint32_t>(pivot.records.size()));
    put16(b, streamId);
    put16(b, 0x0021); // the data saved, refresh enabled
    put16(b, 0x1FFF); // records a block
    put16(b, static_cast<int>(fields));
    put16(b, static_cast<int>(fields));
    put16(b, 0);
    put16(b, 1); // a sheet area
    putString(b, {});
    putRecord(stream, 0x00C6, b);
    b.clear();
    putDouble(b, 0);
    put32(b, 0);
    putRecord(stream, 0x0122, b);
    std::vector<bool> wideIndexes;
    for (const Pivot::CacheField& field : pivot.cacheFields)
    {
        // These sum up the kinds of item in the field. Blank items change none of them, and
        // integers is only looked at when number is set.
        bool text = false, number = false, integers = true, dates = false;
        for (const Pivot::Item& item : field.items)
        {
            text = text || item.kind == Pivot::Item::EText || item.kind == Pivot::Item::EBoolean ||
                   item.kind == Pivot::Item::EError;
            dates = dates || item.kind == Pivot::Item::EDate;
            if (item.kind == Pivot::Item::ENumber)
            {
                number = true;
                // Whole here means without a fraction and below 2^31 in size, either sign: 7 and
                // -7 pass, 7.5 and 2147483648 do not. One number that fails makes the whole field
                // count as not whole.
                integers = integers && std::floor(item.number) == item.number && std::fabs(item.number) < 2147483648.0;
            }
        }
        // Decides how many bytes each source row spends on this field's item index. With 255 items
        // the largest index is 254 and one byte is enough; from 256 items on two are written. The
        // flag 0x0200 below and the row loop must both follow this value, or the rows could not be
        // split into fields again.
        const bool wide = field.items.size() >= 0x100;
        wideIndexes.push_back(wide);
        // Its items saved, and what they are: text (with truths and errors),
        // numbers (whole ones), both, or dates (which go with neither).
        if (dates && (text || number))
            throw DoesNotFit();
        // Items 1 and 2 give 0x0561, 1 and 2.5 give 0x0521, "a" and 1 give 0x05A1, and text alone
        // gives 0x0481.
        int flags = 0x0001 | (dates         ? 0x0900
                              : text && number ? 0x05A0
                              : number         ? (integers ? 0x0560 : 0x0520)
                                               : 0x0480);
        if (wide)
            flags |= 0x0200;
        b.clear();
        put16(b, flags);
        put16(b, 0);
        put16(b, 0);
        put16(b, static_cast<int>(field.items.size()));
        put16(b, 0);
        put16(b, 0);
        put16(b, static_cast<int>(field.items.size()));
        putString(b, unitsOf(field.name));
        putRecord(stream, 0x00C7, b);
        putRecord(stream, 0x01BB, Bytes{0, 0});
        for (const Pivot::Item& item : field.items)
        {
            b.clear();
            switch (item.kind)
            {
            case Pivot::Item::EText:
                // Item texts are not cut at 255 units as names are; the record size is the limit.
                // After the count and option byte 8221 bytes remain, so 8221 narrow or 4110 wide
                // units still fit, and a longer text makes putRecord throw.
                putString(b, unitsOf(item.text, 0xFFFF));
                putRecord(stream, 0x00CD, b);
                break;
            case Pivot::Item::ENumber:
                putDouble(b, item.number);
                putRecord(stream, 0x00C9, b);
                break;
            case Pivot::Item::EBoolean:
                put16(b, item.number != 0 ? 1 : 0);
                putRecord(stream, 0x00CA, b);
                break;
            case Pivot::Item::EError:
                put16(b, static_cast<int>(item.number));
                putRecord(stream, 0x00CB, b);
                break;
            case Pivot::Item::EBlank:
                putRecord(stream, 0x00CF, b);
                break;
            case Pivot::Item::EDate:
                // The first two parts take 16 bits and the other four one byte each, eight bytes
                // in all.
                put16(b, item.date[0]);
                put16(b, item.date[1]);
                for (int k = 2; k < 6; ++k)
                    b.push_back(static_cast<uint8_t>(item.date[k]));
                putRecord(stream, 0x00CE, b);
                break;
            }
        }
    }
    // A source row holds no values, only the position of each value in its field's item list, in
    // field order and with no separators. The items above must therefore be written in the same
    // order the indexes were counted in.
    for (const std::vector<uint32_t>& row : pivot.records)
    {
        b.clear();
        for (size_t k = 0; k < fields && k < row.size(); ++k)
            if (wideIndexes[k])
                put16(b, static_cast<int>(row[k]));
            else
                b.push_back(static_cast<uint8_t>(row[k]));
        putRecord(stream, 0x00C8, b);
    }
    putRecord(stream, 0x000A, {});
    return stream;
}

// The cache description of the globals: SXIDSTM, SXVS and the DCONREF of
// the source area, its sheet named in this workbook ("\x02" and the name).
std::vector<Record> cacheDescription(const Pivot& pivot, const std::u16string& sheet, uint16_t streamId)
{
    std::vector<Record> records;
    records.push_back({0x00D5, {}});
    put16(records.back().second, streamId);
    records.push_back({0x00E3, {}});
    put16(records.back().second, 1);
    Bytes b;
    put16(b, pivot.source.firstRow);
    put16(b, pivot.source.lastRow);
    b.push_back(static_cast<uint8_t>(pivot.source.firstColumn));
    b.push_back(static_cast<uint8_t>(pivot.source.lastColumn));
    // The leading 0x02 is counted as a character, so "Sheet1" is written with a count of 7.
    std::vector<uint16_t> name{0x02};
    name.insert(name.end(), sheet.begin(), sheet.end());
    putString(b, name);
    b.push_back(0);
    records.push_back({0x0051, b});
    return records;
}

// Looks for the entry -2, which stands for the data fields, among the row fields and then the
// column fields. Row fields {0, -2} give axis 1 and position 1. Without such an entry the position
// is 0xFFFF, which viewRecords tests later, and dataOnRows picks the axis.
int axisOfData(const Pivot& pivot, int& position)
{
    for (int axis = 1; axis <= 2; ++axis)
    {
        const std::vector<int>& list = axis == 1 ? pivot.rowFields : pivot.columnFields;
        const auto at = std::find(list.begin(), list.end(), -2);
        if (at != list.end())
        {
            position = static_cast<int>(at - list.begin());
            return axis;
        }
    }
    position = 0xFFFF;
    return pivot.dataOnRows ? 1 : 2;
}

// Each step clears the lowest set bit, so the loop runs once per set bit: 5 becomes 4, then 0,
// which gives 2. The callers mask the value to twelve bits first.
int bitCount(int v)
{
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

// Writes the line items of one axis, each as four 16-bit values followed by perLine indexes. The
// input leaves out the leading indexes a line shares with the one before it, so each line is
// completed from the previous one.
void putLines(std::vector<Record>& records, const std::vector<Pivot::Line>& lines, size_t perLine, bool dataHere,
              size_t dataFields)
{
    Bytes b;
    std::vector<int> previous(perLine, 0);
    for (const Pivot::Line& line : lines)
    {
        std::vector<int> indices(perLine, 0);
        // Held between 0 and perLine so that the copy stays inside both vectors. With perLine 2, a
        // line {4, 0} followed by one with repeat 1 and index 3 gives the full indexes {4, 3}.
        const size_t repeat = std::min<size_t>(static_cast<size_t>(std::max(line.repeat, 0)), perLine);
        for (size_t k = 0; k < repeat; ++k)
            indices[k] = previous[k];
        for (size_t k = 0; k < line.indices.size() && repeat + k < perLine; ++k)
            indices[repeat + k] = line.indices[k];
        put16(b, static_cast<int>(repeat));
        put16(b, line.type);
        put16(b, static_cast<int>(repeat + line.indices.size()) - 1);
        // The data field's number sits in bits 1 to 8, so data field 3 gives 0x0006; bit 0 is left
        // for the flag set below.
        int flags = (line.dataField << 1) & 0x1FE;
        if (line.type >= 1 && line.type <= 12)
            flags |= 0x0200;
        if (line.type == 13)
            flags |= 0x0800;
        // Set on every line of the axis that carries the data fields, and only when there are at
        // least two of them.
        if (dataHere && dataFields > 1)
            flags |= 0x1001;
        put16(b, flags);
        for (int v : indices)
            put16(b, v);
        // The completed indexes are kept, not the shortened input, because the next line may
        // repeat entries that this line itself took over.
        previous = indices;
    }
    // The line items go on in CONTINUE records past one record's reach.
    size_t at = 0;
    // The body runs at least once, so an axis without lines still gets its one empty 0x00B5
    // record. A body of 10000 bytes becomes 8224 bytes in 0x00B5 and 1776 in 0x003C. The cut
    // ignores where lines end, but as 8224 is even it never splits a 16-bit value.
    do
    {
        const size_t n = std::min(kMaxBody, b.size() - at);
        records.push_back({static_cast<uint16_t>(at == 0 ? 0x00B5 : 0x003C), Bytes(b.begin() + at, b.begin() + at + n)});
        at += n;
    } while (at < b.size());
}

// The view's records in stream order.
std::vector<Record> viewRecords(const Pivot& pivot, int cacheIndex)
{
    std::vector<Record> records;
    // The equal field counts matter further down, where the cache field is looked up with the
    // index of the view field.
    if (!withinGrid(pivot.area) || pivot.fields.size() != pivot.cacheFields.size())
        throw DoesNotFit();
    int dataPosition = 0;
    const int dataAxis = axisOfData(pivot, dataPosition);
    Bytes b;
    put16(b, pivot.area.firstRow);
    put16(b, pivot.area.lastRow);
    put16(b, pivot.area.firstColumn);
    put16(b, pivot.area.lastColumn);
    // The header and data positions are kept relative to the area's corner and written as sheet
    // positions: an area from row 4 with firstDataRow 2 writes 6.
    put16(b, pivot.area.firstRow + pivot.firstHeaderRow);
    put16(b, pivot.area.firstRow + pivot.firstDataRow);
    put16(b, pivot.area.firstColumn + pivot.firstDataColumn);
    put16(b, cacheIndex);
    put16(b, 0);
    put16(b, dataAxis);
    put16(b, dataPosition);
    put16(b, static_cast<int>(pivot.fields.size()));
    put16(b, static_cast<int>(pivot.rowFields.size()));
    put16(b, static_cast<int>(pivot.columnFields.size()));
    put16(b, static_cast<int>(pivot.pageFields.size()));
    put16(b, static_cast<int>(pivot.dataFields.size()));
    put16(b, static_cast<int>(pivot.rowLines.size()));
    put16(b, static_cast<int>(pivot.columnLines.size()));
    // The grand totals, and the widths set when the table is laid out.
    put16(b, (pivot.rowGrandTotals ? 0x0001 : 0) | (pivot.columnGrandTotals ? 0x0002 : 0) | 0x0200);
    put16(b, 1);
    // The counts are taken from the texts already cut to 255 units, so they match the characters
    // that follow. An empty text writes neither characters nor an option byte.
    const std::vector<uint16_t> name = unitsOf(pivot.name), caption = unitsOf(pivot.dataCaption);
    put16(b, static_cast<int>(name.size()));
    put16(b, static_cast<int>(caption.size()));
    if (!name.empty())
        putChars(b, name);
    if (!caption.empty())
        putChars(b, caption);
    records.push_back({0x00B0, b});

    for (size_t f = 0; f < pivot.fields.size(); ++f)
    {
        const Pivot::Field& field = pivot.fields[f];
        // A field without items of its own shows every cache item, then
        // its subtotals.
        std::vector<Pivot::ViewItem> items = field.items;
        // With four cache items and subtotals 0x0005, the list becomes items 0 to 3, then one of
        // type 1 and one of type 3: six records. A field that brings its own items is written as
        // it is, and nothing is added for its subtotals.
        if (items.empty())
        {
            for (size_t k = 0; k < pivot.cacheFields[f].items.size(); ++k)
            {
                items.emplace_back();
                items.back().cacheIndex = static_cast<int>(k);
            }
            for (int k = 0; k < 12; ++k)
                if (field.subtotals & (1 << k))
                {
                    items.emplace_back();
                    items.back().type = k + 1;
                }
        }
        b.clear();
        put16(b, field.axis);
        put16(b, bitCount(field.subtotals & 0x0FFF));
        put16(b, field.subtotals & 0x0FFF);
        // This must equal the number of 0x00B2 records written after this one, hence the list is
        // completed before the field's record is put together.
        put16(b, static_cast<int>(items.size()));
        putNameCount(b, field.name);
        putName(b, field.name);
        records.push_back({0x00B1, b});
        for (const Pivot::ViewItem& item : items)
        {
            b.clear();
            put16(b, item.type);
            put16(b, (item.hidden ? 0x0001 : 0) | (item.hideDetails ? 0x0002 : 0));
            // Only an item of type 0 points into the cache; the others, such as subtotals, get -1.
            put16(b, item.type == 0 ? item.cacheIndex : -1);
            putNameCount(b, item.name);
            putName(b, item.name);
            records.push_back({0x00B2, b});
        }
        // The field's further options: dragging it to every area allowed,
        // the best ten items shown where it shows its best, no data field
        // sorting or showing it, no caption for its subtotals.
        uint32_t options = 0x0A00101E;
        options |= field.showAll ? 0x00000001 : 0;
        // A sort of 1 sets both bits, another non-zero value only 0x0200, and zero neither.
        options |= field.sort ? 0x00000200 : 0;
        options |= field.sort == 1 ? 0x00000400 : 0;
        options |= field.outline ? 0x00200000 : 0;
        options |= field.blankLineAfter ? 0x00400000 : 0;
        // The condition covers both names: subtotalsAtTop has no effect unless the field is in
        // outline form.
        options |= field.outline && field.subtotalsAtTop ? 0x00800000 : 0;
        b.clear();
        put32(b, options);
        put16(b, -1);
        put16(b, -1);
        put16(b, 0);
        put16(b, 0xFFFF);
        // Twelve bytes are written so far; the rest up to 20 is filled with zeros.
        b.resize(20, 0);
        records.push_back({0x0100, b});
    }
    // Rows come before columns, and an empty list writes no record. The entry -2 is written among
    // the field numbers, so these lists can be longer than the count of real fields in them.
    for (const std::vector<int>* list : {&pivot.rowFields, &pivot.columnFields})
        if (!list->empty())
        {
            b.clear();
            for (int v : *list)
                put16(b, v);
            records.push_back({0x00B4, b});
        }
    if (!pivot.pageFields.empty())
    {
        b.clear();
        for (const Pivot::PageField& page : pivot.pageFields)
        {
            put16(b, page.field);
            // A negative item means no single one is picked, and it is written as 0x7FFD.
            put16(b, page.item < 0 ? 0x7FFD : page.item);
            put16(b, 0);
        }
        records.push_back({0x00B6, b});
    }
    for (const Pivot::DataField& data : pivot.dataFields)
    {
        b.clear();
        put16(b, data.field);
        put16(b, data.function);
        put16(b, data.showAs);
        put16(b, data.baseField);
        put16(b, data.baseItem);
        put16(b, data.numberFormat);
        putNameCount(b, data.name);
        putName(b, data.name);
        records.push_back({0x00C5, b});
    }
    // The data fields as one field among the row or column fields.
    const bool dataAmongFields = dataPosition != 0xFFFF;
    // At most one of the two calls gets the data flag, since dataAxis has one value. Both calls
    // always run, rows first, so the view holds a 0x00B5 record for each axis even when one has no
    // lines.
    putLines(records, pivot.rowLines, pivot.rowFields.size(), dataAmongFields && dataAxis == 1,
             pivot.dataFields.size());
    putLines(records, pivot.columnLines, pivot.columnFields.size(), dataAmongFields && dataAxis == 2,
             pivot.dataFields.size());
    // The page fields stand in one column, one a row.
    b.clear();
    put16(b, 0);
    put16(b, 0xFFFF);
    put16(b, 0xFFFF);
    put16(b, 0xFFFF);
    put16(b, 0);
    put16(b, static_cast<int>(pivot.pageFields.size()));
    put16(b, pivot.pageFields.empty() ? 0 : 1);
    put16(b, 0x0200);
    // The wizard, drilling down and the field dialog enabled, formats kept
    // on refreshing, a text shown for empty cells.
    put16(b, 0x004F);
    put16(b, 0xFFFF);
    put16(b, 0xFFFF);
    put16(b, 0xFFFF);
    records.push_back({0x00F1, b});
    // The table's name for the versions that look it up by name.
    b.clear();
    put16(b, 0x0802);
    put16(b, 0);
    put16(b, 1); // a pivot table
    put16(b, 1); // refreshing enabled
    put32(b, 0);
    b.push_back(0);
    b.push_back(0);
    // An offset from the start of this body: four 16-bit values, one of 32 bits, two zero bytes
    // and this pair make 16, which is 0x10. It has to change along with anything put in ahead of
    // the name.
    b.push_back(0x10); // where the name's count stands
    b.push_back(0);
    putString(b, name);
    put16(b, 1);
    records.push_back({0x0802, b});
    // The view's records are collected without putRecord, so their size is checked here at the
    // end. Line items are already split and pass; an oversized list of page fields, at six bytes
    // each, gives up the table.
    for (const Record& r : records)
        if (r.second.size() > kMaxBody)
            throw DoesNotFit();
    return records;
}

// Makes a new record object from the type and body, which the caller then owns. The size is cast
// to short, which holds because sizes were limited to 8224 when the records were built.
XlGenericRecord* recordOf(const Record& r)
{
    std::unique_ptr<XlGenericRecord> record(
        new XlGenericRecord(static_cast<short>(r.first), static_cast<short>(r.second.size()), 9));
    // At least one byte is allocated, as a body can be empty: an axis without lines gives such a
    // record.
    unsigned char* body = new unsigned char[std::max<size_t>(r.second.size(), 1)];
    if (!r.second.empty())
        std::memcpy(body, r.second.data(), r.second.size());
    record->takeContents(body, r.second.size());
    return record.release();
}

} // namespace pivotrecords
} // namespace

struct XlsPivots::Built
{
    // The index of the sheet that shows the table, not of the one its source rows are on.
    int sheet = 0;
    std::vector<pivotrecords::Record> description;
    pivotrecords::Bytes stream;
    std::vector<pivotrecords::Record> view;
};

// Converts every table at once, in sheet order and then in the order of each sheet's list. Each
// table gets a cache of its own, even when two share a source area.
XlsPivots::XlsPivots(const CWorkbook& workbook)
{
    const int n = workbook.SheetCount();
    m_leftOut.assign(static_cast<size_t>(std::max(n, 0)), 0);
    for (int i = 0; i < n; ++i)
    {
        const ISpreadSheet* sheet = workbook.Sheet(i);
        if (!sheet)
            continue;
        for (const Pivot& pivot : sheet->Features().pivotTables)
        {
            // The source sheet by the name it had; one renamed or with rows
            // or columns put in or taken out since is not followed.
            const ISpreadSheet* source = nullptr;
            // Takes the first sheet whose name matches and which is not a chart sheet; the search
            // goes on past a chart sheet.
            for (int k = 0; k < n && !source; ++k)
                if (workbook.Sheet(k) && pivotrecords::sameName(pivot.sourceSheet, pivotrecords::nameOf(*workbook.Sheet(k))) &&
                    workbook.Sheet(k)->GetSheetType() != ISpreadSheet::EChartSheet)
                    source = workbook.Sheet(k);
            // Used up only when the table is kept. If the second of three tables does not fit, the
            // others get stream ids 1 and 2 and cache indexes 0 and 1, without a gap.
            const uint16_t streamId = static_cast<uint16_t>(m_built.size() + 1);
            std::unique_ptr<Built> built(new Built);
            built->sheet = i;
            try
            {
                // Edits on either the showing or the source sheet rule the table out. The source
                // area is checked here because cacheDescription does not check it, and the limit
                // on the count keeps ids and indexes within 16 bits.
                if (!source || !sheet->Features().edits.empty() || !source->Features().edits.empty() ||
                    !pivotrecords::withinGrid(pivot.source) || m_built.size() >= 0x7FFF)
                    throw pivotrecords::DoesNotFit();
                built->description = pivotrecords::cacheDescription(pivot, pivotrecords::nameOf(*source), streamId);
                built->stream = pivotrecords::cacheStream(pivot, streamId);
                built->view = pivotrecords::viewRecords(pivot, static_cast<int>(m_built.size()));
                // Stored only after all three parts are built, so a throw from any of them leaves
                // m_built as it was and no half-written cache behind.
                m_built.push_back(std::move(built));
            }
            catch (const pivotrecords::DoesNotFit&)
            {
                ++m_leftOut[static_cast<size_t>(i)];
            }
        }
    }
}

XlsPivots::~XlsPivots() {}

// Appends one description per kept table, in the order of m_built, which is the order the views'
// cache indexes count in. If caches already held entries, those indexes would no longer point at
// the right ones.
void XlsPivots::Caches(XlPivotInfoTable& caches) const
{
    for (const std::unique_ptr<Built>& built : m_built)
    {
        std::unique_ptr<XlPivotInfo> info(new XlPivotInfo);
        for (const pivotrecords::Record& r : built->description)
            info->append(pivotrecords::recordOf(r));
        caches.append(info.release());
    }
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> XlsPivots::CacheStreams() const
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> streams;
    for (size_t k = 0; k < m_built.size(); ++k)
    {
        // Named by the stream id in four hexadecimal digits.
        static const char kDigits[] = "0123456789ABCDEF";
        // Must give the same id the constructor wrote into the stream: the first is "0001" and the
        // 26th "001A".
        const unsigned id = static_cast<unsigned>(k + 1);
        const std::string name{kDigits[(id >> 12) & 15], kDigits[(id >> 8) & 15], kDigits[(id >> 4) & 15],
                               kDigits[id & 15]};
        streams.push_back({name, m_built[k]->stream});
    }
    return streams;
}

// Builds new objects on each call and leaves m_built unchanged. A sheet without kept tables gives
// an empty list.
std::vector<std::unique_ptr<XlPivotTable>> XlsPivots::Views(int sheet) const
{
    std::vector<std::unique_ptr<XlPivotTable>> views;
    for (const std::unique_ptr<Built>& built : m_built)
        if (built->sheet == sheet)
        {
            std::unique_ptr<XlPivotTable> view(new XlPivotTable);
            for (const pivotrecords::Record& r : built->view)
                view->append(pivotrecords::recordOf(r));
            views.push_back(std::move(view));
        }
    return views;
}

// An index outside the sheets seen by the constructor gives 0 and not an error.
int XlsPivots::LeftOut(int sheet) const
{
    return sheet >= 0 && static_cast<size_t>(sheet) < m_leftOut.size() ? m_leftOut[static_cast<size_t>(sheet)] : 0;
}

} // namespace XlsFilter
} // namespace ORX
