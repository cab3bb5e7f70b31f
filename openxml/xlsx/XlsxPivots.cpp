/*
 * Turns the pivot table parts of a worksheet into the engine's pivot structure, and such a
 * structure back into the texts of three parts. Reading follows the relationships from the sheet
 * to the table part, its cache definition and the saved records. The cache is read before the
 * view, because the view's indexes are checked against the cache's fields and items. Whatever the
 * structure cannot hold throws NotHeld, which drops that one table and counts it in the layout.
 * Writing builds texts from the structure alone and refuses a table whose sheet or source has been
 * edited.
 */
#include "openxml/xlsx/XlsxPivots.h"

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxPartRoot.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxValues.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace ORX {
namespace XlsXFilter {

using ORX::OfficeOpenXML::MsoxRelationship;
using ORX::OfficeOpenXML::MsoxRelationshipList;
using ORX::OfficeOpenXML::ValueEquals;
using ORX::OfficeOpenXML::XmlNode;
using TB_Engine::SheetFeatures;
typedef SheetFeatures::PivotTable Pivot;

namespace {
namespace pivotparts {

const wchar_t kPivotTableType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotTable";
const wchar_t kCacheDefinitionType[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotCacheDefinition";
const wchar_t kCacheRecordsType[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/pivotCacheRecords";

// What an .xls pivot table holds at most: item and field indexes are
// signed 16-bit, and so are the line counts.
const size_t kMaxIndex = 0x7FFE;

// A table the form cannot hold.
struct NotHeld
{
};


// Gives the first internal relationship of the type, and of the id if one is passed; null without
// a match. A result has a target, so callers may dereference getTarget() without a test of their
// own.
const MsoxRelationship* internalOfType(const MsoxRelationshipList& list, const wchar_t* type,
                                       const zvstring* id = nullptr)
{
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : list)
        if (r->getType() && *r->getType() == zvstring(type) && r->getTarget() &&
            r->getTargetMode() == MsoxRelationship::Internal && (!id || (r->getId() && *r->getId() == *id)))
            return r.get();
    return nullptr;
}

// The caller passes the value the format gives a missing attribute, which is true for some names
// and false for others.
bool flag(const XmlNode& node, const char16_t* name, bool absent)
{
    const zvstring* v = FindAttribute(node, name);
    return v ? TrueText(*v) : absent;
}

// A whole decimal number (signed), else the default.
long long integer(const XmlNode& node, const char16_t* name, long long absent)
{
    const zvstring* v = FindAttribute(node, name);
    if (!v)
        return absent;
    const std::string text = ORX::ToUtf8(*v);
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // Text that is present but not wholly a number drops the table instead of falling back to the
    // default: "12a" stops at the "a", and an empty text leaves end at its start.
    if (end == text.c_str() || *end)
        throw NotHeld();
    return n;
}

// An index below limit, or -1 where the attribute's absence or -1 means
// none.
int indexOf(const XmlNode& node, const char16_t* name, size_t limit, long long absent = 0)
{
    const long long n = integer(node, name, absent);
    // The default decides the lowest value taken. With limit 5 and default 0 the range is 0 to 4;
    // with default -1 it is -1 to 4. The test for n >= 0 keeps -1 from turning into a huge
    // unsigned number. With limit 0 even a missing attribute throws when its default is 0.
    if (n < (absent < 0 ? -1 : 0) || (n >= 0 && static_cast<unsigned long long>(n) >= limit))
        throw NotHeld();
    return static_cast<int>(n);
}

CsString text(const XmlNode& node, const char16_t* name)
{
    // A missing attribute and an empty one both give an empty string, so a caller cannot tell them
    // apart.
    CsString s;
    if (const zvstring* v = FindAttribute(node, name))
        AppendUnescapedXstring(s, *v);
    return s;
}

// A date and time as "2024-01-15T13:30:15" writes it (the time, and the
// seconds' fraction, may be left off); false for anything else.
bool dateOf(const std::string& t, int (&date)[6])
{
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    const char separators[6] = {0, '-', '-', 'T', ':', ':'};
    size_t at = 0;
    for (int k = 0; k < 6; ++k)
    {
        // A date alone ends here: "2024-01-15" is used up at position 10, and the hour, minute and
        // second stay as the caller passed them. Once a "T" follows, all three must be there.
        if (k == 3 && at == t.size())
            break;
        // The separator is consumed by the same test that checks it, so the digits are read from
        // the place after it.
        if (k > 0 && (at >= t.size() || t[at++] != separators[k]))
            return false;
        int v = 0;
        for (int d = 0; d < lengths[k]; ++d, ++at)
        {
            if (at >= t.size() || t[at] < '0' || t[at] > '9')
                return false;
            v = v * 10 + (t[at] - '0');
        }
        date[k] = v;
    }
    // The fraction is skipped, not rounded: "13:30:15.9" gives 15 seconds.
    if (at < t.size() && t[at] == '.')
        for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9';)
            ++at;
    // Upper bounds from year to second; month and day must also be at least 1, while the year and
    // the time parts may be 0.
    static const int limits[6] = {9999, 12, 31, 23, 59, 59};
    for (int k = 0; k < 6; ++k)
        if (date[k] > limits[k] || (k > 0 && k < 3 && date[k] < 1))
            return false;
    // Text left over, such as a zone letter after the seconds, makes the whole value no date.
    return at == t.size();
}

// One value of the cache (a shared item, or a value a record holds itself);
// false for an element that is none.
bool itemOf(const XmlNode::Child& c, Pivot::Item& item)
{
    // There are three outcomes: true with the item filled, false for an element of another name,
    // which callers pass over, and NotHeld for a value that cannot be kept. An s, n, b, e or d
    // without its v attribute throws, as does an x, which is an index and not a value.
    const zvstring* v = FindAttribute(c.second, u"v");
    if (XlsxNamed(c, u"m"))
        item.kind = Pivot::Item::EBlank;
    else if (XlsxNamed(c, u"s") && v)
    {
        item.kind = Pivot::Item::EText;
        AppendUnescapedXstring(item.text, *v);
    }
    else if (XlsxNamed(c, u"n") && v)
    {
        const std::string t = ORX::ToUtf8(*v);
        char* end = nullptr;
        item.number = std::strtod(t.c_str(), &end);
        if (end == t.c_str() || *end)
            throw NotHeld();
        item.kind = Pivot::Item::ENumber;
    }
    else if (XlsxNamed(c, u"b") && v)
    {
        item.kind = Pivot::Item::EBoolean;
        item.number = TrueText(*v) ? 1 : 0;
    }
    else if (XlsxNamed(c, u"e") && v)
    {
        item.kind = Pivot::Item::EError;
        int16_t code = 0;
        if (!ErrorCodeOfText(*v, code))
            throw NotHeld();
        // The error is kept as its numeric code in the number; itemElement turns it back into
        // text.
        item.number = code;
    }
    else if (XlsxNamed(c, u"d") && v)
    {
        item.kind = Pivot::Item::EDate;
        if (!dateOf(ORX::ToUtf8(*v), item.date))
            throw NotHeld();
    }
    else if (XlsxNamed(c, u"x") || XlsxNamed(c, u"d") || XlsxNamed(c, u"s") || XlsxNamed(c, u"n") ||
             XlsxNamed(c, u"b") || XlsxNamed(c, u"e"))
        throw NotHeld();
    else
        return false;
    return true;
}

// Fills the pivot's source area, source sheet name, cache fields and records, and must run on a
// fresh pivot since it appends to the lists. Without a records node the fields are still read and
// the records stay empty.
void readCache(const XmlNode& definition, const XmlNode* records, Pivot& pivot)
{
    // Only a worksheet area of this workbook, of fields of plain values.
    const XmlNode* source = XlsxChild(definition, u"cacheSource");
    const XmlNode* sheet = source ? XlsxChild(*source, u"worksheetSource") : nullptr;
    // The source must give both a sheet and a ref; one given by a name, a consolidation, cache
    // hierarchies or calculated items has no place in the structure.
    if (!sheet || !ValueEquals(FindAttribute(*source, u"type"), "worksheet") || XlsxChild(*source, u"consolidation") ||
        !FindAttribute(*sheet, u"ref") || !FindAttribute(*sheet, u"sheet") || FindAttribute(*sheet, u"name") ||
        XlsxChild(definition, u"cacheHierarchies") || XlsxChild(definition, u"calculatedItems"))
        throw NotHeld();
    // An id on the source refers to another workbook through a relationship. It is compared by
    // local name, so the namespace prefix it carries does not matter.
    for (const auto& a : sheet->Attributes())
        if (a.first.GetLocalName() == XlsxLocalCode(u"id"))
            throw NotHeld();
    if (!XlsxSheetFeatures::AreaOfRef(*FindAttribute(*sheet, u"ref"), pivot.source))
        throw NotHeld();
    pivot.sourceSheet = text(*sheet, u"sheet");
    const XmlNode* fields = XlsxChild(definition, u"cacheFields");
    if (!fields)
        throw NotHeld();
    // Fields whose records hold their values themselves get their items
    // from the records, in order of first appearance.
    std::vector<bool> inlineValues;
    for (const XmlNode::Child& c : fields->Children())
    {
        if (!XlsxNamed(c, u"cacheField"))
            continue;
        // Calculated fields, grouped fields and fields that are not in the source data drop the
        // table.
        if (FindAttribute(c.second, u"formula") || XlsxChild(c.second, u"fieldGroup") ||
            flag(c.second, u"databaseField", true) == false)
            throw NotHeld();
        pivot.cacheFields.emplace_back();
        Pivot::CacheField& field = pivot.cacheFields.back();
        field.name = text(c.second, u"name");
        if (const XmlNode* shared = XlsxChild(c.second, u"sharedItems"))
            for (const XmlNode::Child& i : shared->Children())
            {
                Pivot::Item item;
                if (!itemOf(i, item))
                    continue;
                field.items.push_back(item);
                // The check follows the push, so a field may hold 32766 items, the last of them at
                // index 32765.
                if (field.items.size() > kMaxIndex)
                    throw NotHeld();
            }
        // Decided here once, before the records are read: they add items to such a field, so a
        // later test for an empty list would give a different answer after the first record.
        inlineValues.push_back(field.items.empty());
        if (pivot.cacheFields.size() > kMaxIndex)
            throw NotHeld();
    }
    if (pivot.cacheFields.empty())
        throw NotHeld();
    if (!records)
        return;
    for (const XmlNode::Child& r : records->Children())
    {
        if (!XlsxNamed(r, u"r"))
            continue;
        std::vector<uint32_t> row;
        for (const XmlNode::Child& v : r.second.Children())
        {
            // The number of values taken so far is the field the next one belongs to. An element
            // that is no value adds nothing and so does not shift the fields after it.
            const size_t k = row.size();
            if (k >= pivot.cacheFields.size())
                throw NotHeld();
            std::vector<Pivot::Item>& items = pivot.cacheFields[k].items;
            if (XlsxNamed(v, u"x"))
            {
                // An index needs the field's shared items to point into. A field without them
                // takes its values from the records themselves, and its growing list must not be
                // indexed from the file.
                if (inlineValues[k])
                    throw NotHeld();
                row.push_back(static_cast<uint32_t>(indexOf(v.second, u"v", items.size())));
                continue;
            }
            Pivot::Item item;
            if (!itemOf(v, item))
                continue;
            // The reverse case: a field with shared items must be referred to by index, so a value
            // standing in the record drops the table.
            if (!inlineValues[k])
                throw NotHeld();
            // The record keeps the item's position in the field's list. Values a, b, a become
            // items a, b and indexes 0, 1, 0; a negative position means there is none to keep.
            const int at = pivot.cacheFields[k].indexOf(item, kMaxIndex);
            if (at < 0)
                throw NotHeld();
            row.push_back(static_cast<uint32_t>(at));
        }
        // Each record ends up with exactly one index per cache field, so a row's position can
        // stand for the field both here and in cacheRecords.
        if (row.size() != pivot.cacheFields.size())
            throw NotHeld();
        pivot.records.push_back(std::move(row));
    }
}

// The ST_ItemType texts in the order the line and item types count them.
int itemType(const XmlNode& node)
{
    // A missing type is 0, "data". The result is a position in the list below, where "grand" is 13
    // and "blank" 14; kItemTypes must keep the same order, since the writer uses the number as its
    // index. An unknown text throws.
    const zvstring* t = FindAttribute(node, u"t");
    if (!t)
        return 0;
    static const char* const types[] = {"data", "default", "sum",    "countA", "avg", "max",   "min", "product",
                                        "count", "stdDev", "stdDevP", "var",   "varP", "grand", "blank"};
    for (int k = 0; k < 15; ++k)
        if (ValueEquals(t, types[k]))
            return k;
    throw NotHeld();
}

// Reads the lines of the row or the column area. A line repeats its first r indexes from the line
// before it and lists the rest as x elements, so its meaning depends on the lines above it.
void readLines(const XmlNode* list, size_t perLine, size_t dataFields, std::vector<Pivot::Line>& lines)
{
    if (!list)
        return;
    for (const XmlNode::Child& c : list->Children())
    {
        if (!XlsxNamed(c, u"i"))
            continue;
        Pivot::Line line;
        line.type = itemType(c.second);
        // The limit is one more than the fields per line, since a line may repeat all of them.
        line.repeat = indexOf(c.second, u"r", perLine + 1);
        // A line without an i attribute means data field 0. The limit is at least 1 so that this
        // default also passes in a table without data fields.
        line.dataField = indexOf(c.second, u"i", std::max<size_t>(dataFields, 1));
        for (const XmlNode::Child& x : c.second.Children())
            if (XlsxNamed(x, u"x"))
                line.indices.push_back(indexOf(x.second, u"v", kMaxIndex));
        // Repeated and listed indexes together must fit the axis. With 3 fields, r of 2 and one x
        // makes 3 and passes; a second x makes 4 and throws. An axis without fields takes lines
        // with neither.
        if (static_cast<size_t>(line.repeat) + line.indices.size() > perLine)
            throw NotHeld();
        lines.push_back(std::move(line));
        if (lines.size() > kMaxIndex)
            throw NotHeld();
    }
}

void readFieldList(const XmlNode* list, const char16_t* element, size_t fields, std::vector<int>& out)
{
    if (!list)
        return;
    for (const XmlNode::Child& c : list->Children())
        if (XlsxNamed(c, element))
        {
            const long long x = integer(c.second, u"x", 0);
            // The value -2 is no field index but marks where the data fields stand among the row
            // or column fields; any other value must name a field of the table.
            if (x != -2 && (x < 0 || static_cast<size_t>(x) >= fields))
                throw NotHeld();
            out.push_back(static_cast<int>(x));
        }
}

// Needs the cache fields already filled by readCache: their number and their item counts are the
// limits for what is read here. The order inside matters as well, since page fields look into the
// view's items and lines are measured by the field lists.
void readView(const XmlNode& table, Pivot& pivot)
{
    const size_t fieldCount = pivot.cacheFields.size();
    pivot.name = text(table, u"name");
    pivot.dataCaption = text(table, u"dataCaption");
    pivot.dataOnRows = flag(table, u"dataOnRows", false);
    // A value of -1 stands for a missing position; tableDefinition leaves a negative one out
    // again.
    pivot.dataPosition = static_cast<int>(integer(table, u"dataPosition", -1));
    pivot.rowGrandTotals = flag(table, u"rowGrandTotals", true);
    pivot.columnGrandTotals = flag(table, u"colGrandTotals", true);
    const XmlNode* location = XlsxChild(table, u"location");
    if (!location || !FindAttribute(*location, u"ref") ||
        !XlsxSheetFeatures::AreaOfRef(*FindAttribute(*location, u"ref"), pivot.area))
        throw NotHeld();
    // Both ends of the area belong to it, hence the + 1. The header and data offsets count from
    // its first row and column: rows 3 to 10 are 8 rows, so an offset may be 0 to 7.
    const int rows = pivot.area.lastRow - pivot.area.firstRow + 1;
    const int columns = pivot.area.lastColumn - pivot.area.firstColumn + 1;
    pivot.firstHeaderRow = indexOf(*location, u"firstHeaderRow", static_cast<size_t>(rows));
    pivot.firstDataRow = indexOf(*location, u"firstDataRow", static_cast<size_t>(rows));
    pivot.firstDataColumn = indexOf(*location, u"firstDataCol", static_cast<size_t>(columns));

    const XmlNode* fields = XlsxChild(table, u"pivotFields");
    if (!fields)
        throw NotHeld();
    static const char16_t* const subtotalNames[] = {u"sumSubtotal",    u"countASubtotal",  u"avgSubtotal",
                                                    u"maxSubtotal",    u"minSubtotal",     u"productSubtotal",
                                                    u"countSubtotal",  u"stdDevSubtotal",  u"stdDevPSubtotal",
                                                    u"varSubtotal",    u"varPSubtotal"};
    for (const XmlNode::Child& c : fields->Children())
    {
        if (!XlsxNamed(c, u"pivotField"))
            continue;
        // View fields and cache fields match by position alone. One too many is refused before the
        // cache field of that position is looked up, and one too few after the loop.
        if (pivot.fields.size() >= fieldCount)
            throw NotHeld();
        const size_t cacheItems = pivot.cacheFields[pivot.fields.size()].items.size();
        pivot.fields.emplace_back();
        Pivot::Field& field = pivot.fields.back();
        field.name = text(c.second, u"name");
        const zvstring* axis = FindAttribute(c.second, u"axis");
        // The axis is a set of bits: 1 row, 2 column, 4 page, 8 data. No axis is 0, and an unknown
        // text becomes -1 and drops the table.
        field.axis = !axis                              ? 0
                     : ValueEquals(axis, "axisRow")     ? 1
                     : ValueEquals(axis, "axisCol")     ? 2
                     : ValueEquals(axis, "axisPage")    ? 4
                     : ValueEquals(axis, "axisValues")  ? 8
                                                        : -1;
        if (field.axis < 0)
            throw NotHeld();
        // A field can stand on an axis and be summarised as well: a row field that is also a data
        // field gets 1 | 8 = 9.
        if (flag(c.second, u"dataField", false))
            field.axis |= 8;
        // Bit 0 is the default subtotal, on unless the file turns it off. The eleven named
        // functions take the bits from 1 up in the order of subtotalNames: sum is 2, the average
        // at k = 2 is 8.
        field.subtotals = flag(c.second, u"defaultSubtotal", true) ? 1 : 0;
        field.showAll = flag(c.second, u"showAll", true);
        field.outline = flag(c.second, u"outline", true);
        field.subtotalsAtTop = flag(c.second, u"subtotalTop", true);
        field.blankLineAfter = flag(c.second, u"insertBlankRow", false);
        const zvstring* sort = FindAttribute(c.second, u"sortType");
        // Any other sort text counts as 0, no sorting, and does not drop the table.
        field.sort = ValueEquals(sort, "ascending") ? 1 : ValueEquals(sort, "descending") ? 2 : 0;
        for (int k = 0; k < 11; ++k)
            if (flag(c.second, subtotalNames[k], false))
                field.subtotals |= 2 << k;
        if (const XmlNode* items = XlsxChild(c.second, u"items"))
            for (const XmlNode::Child& i : items->Children())
            {
                if (!XlsxNamed(i, u"item"))
                    continue;
                Pivot::ViewItem item;
                item.type = itemType(i.second);
                // Types 13 and 14, grand total and blank, are taken for lines but not for the
                // items of a field.
                if (item.type > 12)
                    throw NotHeld();
                // A data item points into the items of the cache field at the same position.
                // Without an x it means item 0, so it throws when that field has none; subtotal
                // items carry -1.
                item.cacheIndex = item.type == 0 ? indexOf(i.second, u"x", cacheItems) : -1;
                item.hidden = flag(i.second, u"h", false);
                // The attribute says whether details are shown, and the structure keeps the
                // opposite; a missing one means shown.
                item.hideDetails = !flag(i.second, u"sd", true);
                item.name = text(i.second, u"n");
                field.items.push_back(item);
                if (field.items.size() > kMaxIndex)
                    throw NotHeld();
            }
    }
    if (pivot.fields.size() != fieldCount)
        throw NotHeld();
    readFieldList(XlsxChild(table, u"rowFields"), u"field", fieldCount, pivot.rowFields);
    readFieldList(XlsxChild(table, u"colFields"), u"field", fieldCount, pivot.columnFields);
    if (const XmlNode* pages = XlsxChild(table, u"pageFields"))
        for (const XmlNode::Child& c : pages->Children())
            if (XlsxNamed(c, u"pageField"))
            {
                Pivot::PageField page;
                page.field = indexOf(c.second, u"fld", fieldCount);
                if (page.field < 0)
                    throw NotHeld();
                // The page's item is a position in the view field's own item list, not in the
                // cache, so the fields must have been read before. No item is -1, no single one
                // picked.
                page.item = indexOf(c.second, u"item", pivot.fields[static_cast<size_t>(page.field)].items.size(), -1);
                pivot.pageFields.push_back(page);
            }
    if (const XmlNode* data = XlsxChild(table, u"dataFields"))
        for (const XmlNode::Child& c : data->Children())
        {
            if (!XlsxNamed(c, u"dataField"))
                continue;
            Pivot::DataField d;
            d.name = text(c.second, u"name");
            d.field = indexOf(c.second, u"fld", fieldCount);
            if (d.field < 0)
                throw NotHeld();
            static const char* const functions[] = {"sum",     "count",  "average", "max",  "min", "product",
                                                    "countNums", "stdDev", "stdDevp", "var", "varp"};
            const zvstring* f = FindAttribute(c.second, u"subtotal");
            // Stays -1 when the text matches none of the names, which drops the table below. A
            // missing attribute picks the first name, "sum", and showDataAs works the same way
            // with "normal".
            d.function = -1;
            for (int k = 0; k < 11; ++k)
                if (!f ? k == 0 : ValueEquals(f, functions[k]))
                    d.function = k;
            static const char* const shows[] = {"normal",     "difference",   "percent",  "percentDiff",
                                                "runTotal",   "percentOfRow", "percentOfCol",
                                                "percentOfTotal", "index"};
            const zvstring* s = FindAttribute(c.second, u"showDataAs");
            d.showAs = -1;
            for (int k = 0; k < 9; ++k)
                if (!s ? k == 0 : ValueEquals(s, shows[k]))
                    d.showAs = k;
            if (d.function < 0 || d.showAs < 0)
                throw NotHeld();
            // A base field of -1 or none at all is kept as 0; the field has to be a plain index in
            // the structure.
            d.baseField = std::max(indexOf(c.second, u"baseField", fieldCount, -1), 0);
            // The base item's "previous" and "next" stand beyond the items.
            const long long item = integer(c.second, u"baseItem", 0);
            // A base item outside 0 to 32767 becomes 0 and the table is kept, unlike an index that
            // fails a check.
            d.baseItem = item >= 0 && item <= 0x7FFF ? static_cast<int>(item) : 0;
            const long long format = integer(c.second, u"numFmtId", 0);
            // Ids from 164 up refer to the workbook's own number formats, which the structure does
            // not carry, so they become 0, the general format: 4 stays 4, 170 becomes 0.
            d.numberFormat = format > 0 && format < 164 ? static_cast<int>(format) : 0;
            pivot.dataFields.push_back(d);
            if (pivot.dataFields.size() > kMaxIndex)
                throw NotHeld();
        }
    // Read last, as the limits come from lists filled above. A -2 among the row or column fields
    // counts as a field here, because the lines hold an index for it too.
    readLines(XlsxChild(table, u"rowItems"), pivot.rowFields.size(), pivot.dataFields.size(), pivot.rowLines);
    readLines(XlsxChild(table, u"colItems"), pivot.columnFields.size(), pivot.dataFields.size(), pivot.columnLines);
}

// ---- Writing ----

const char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRelationshipsNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The ST_ItemType texts, as itemType reads them.
const char* const kItemTypes[] = {"data", "default", "sum",    "countA", "avg", "max",   "min", "product",
                                  "count", "stdDev", "stdDevP", "var",   "varP", "grand", "blank"};

std::string numberText(double v)
{
    // The shortest text that reads back as the same double has at most 24 characters, so the
    // buffer is large enough, and to_chars writes a point as decimal sign whatever the locale.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}

// Starts with a space so that calls can be strung together inside a tag. The value goes through
// AppendText, the name goes in as it is and must be a plain literal.
std::string attribute(const char* name, const CsString& value)
{
    std::string out = std::string(" ") + name + "=\"";
    XlsxSheetFeatures::AppendText(out, value);
    return out + "\"";
}

// Takes the numbers; counts are cast to long long at the call.
std::string attribute(const char* name, long long value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// The counterpart of dateOf. The time is written even if the value was read as a date alone; a
// date within dateOf's limits takes 19 characters.
std::string dateText(const int (&d)[6])
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d[0], d[1], d[2], d[3], d[4], d[5]);
    return text;
}

// The counterpart of itemOf: each kind becomes the element it was read from.
std::string itemElement(const Pivot::Item& item)
{
    switch (item.kind)
    {
    case Pivot::Item::EText:
        return "<s" + attribute("v", item.text) + "/>";
    case Pivot::Item::ENumber:
        return "<n v=\"" + numberText(item.number) + "\"/>";
    case Pivot::Item::EBoolean:
        return std::string("<b v=\"") + (item.number != 0 ? "1" : "0") + "\"/>";
    case Pivot::Item::EError:
    {
        const char* text = ErrorTextOfCode(static_cast<int16_t>(item.number));
        // A code without a text of its own is written as #N/A, so the element has a value in any
        // case.
        return std::string("<e v=\"") + (text ? text : "#N/A") + "\"/>";
    }
    case Pivot::Item::EDate:
        return "<d v=\"" + dateText(item.date) + "\"/>";
    case Pivot::Item::EBlank:
        // A blank leaves the switch for the element after it, which carries no value.
        break;
    }
    return "<m/>";
}

// A cache field's shared items, with what kinds of value they hold.
std::string sharedItems(const Pivot::CacheField& field)
{
    // The loop gathers the kinds and extremes first, because the opening tag that states them
    // comes before the items. The integers flag starts as true and means something only once a
    // number has been seen.
    bool text = false, number = false, integers = true, blank = false, date = false, other = false;
    double low = 0, high = 0;
    const Pivot::Item* first = nullptr;
    const Pivot::Item* last = nullptr;
    for (const Pivot::Item& item : field.items)
    {
        text = text || item.kind == Pivot::Item::EText;
        blank = blank || item.kind == Pivot::Item::EBlank;
        other = other || item.kind == Pivot::Item::EBoolean || item.kind == Pivot::Item::EError;
        if (item.kind == Pivot::Item::EDate)
        {
            // The six parts run from year to second, so comparing them one after another gives the
            // order in time.
            if (!first || std::lexicographical_compare(item.date, item.date + 6, first->date, first->date + 6))
                first = &item;
            if (!last || std::lexicographical_compare(last->date, last->date + 6, item.date, item.date + 6))
                last = &item;
            date = true;
        }
        if (item.kind == Pivot::Item::ENumber)
        {
            // The first number sets both ends, since 0 would be wrong for values such as 5 and 9.
            // This works because the number flag is set after the two lines.
            low = number ? std::min(low, item.number) : item.number;
            high = number ? std::max(high, item.number) : item.number;
            number = true;
            integers = integers && std::floor(item.number) == item.number;
        }
    }
    std::string out = "<sharedItems";
    // Blanks are not counted as a kind: numbers with blanks count 1 and are not mixed, numbers
    // with texts count 2 and are. Booleans and errors count together as one.
    const int kinds = int(text) + int(number) + int(date) + int(other);
    // The attributes here that default to true are written when they are false, the others when
    // they are true.
    if (!text && !blank && !other)
        out += " containsSemiMixedTypes=\"0\"";
    if (date && !text && !number && !other)
        out += " containsNonDate=\"0\"";
    if (date)
        out += " containsDate=\"1\"";
    if (!text)
        out += " containsString=\"0\"";
    if (blank)
        out += " containsBlank=\"1\"";
    if (kinds > 1)
        out += " containsMixedTypes=\"1\"";
    if (number)
        out += std::string(" containsNumber=\"1\"") + (integers ? " containsInteger=\"1\"" : "") + " minValue=\"" +
               numberText(low) + "\" maxValue=\"" + numberText(high) + "\"";
    // Both pointers are set whenever the date flag is, as the first date fills them.
    if (date)
        out += " minDate=\"" + dateText(first->date) + "\" maxDate=\"" + dateText(last->date) + "\"";
    out += attribute("count", static_cast<long long>(field.items.size())) + ">";
    for (const Pivot::Item& item : field.items)
        out += itemElement(item);
    return out + "</sharedItems>";
}

// Builds the cache definition. When records exist it names them by the id rId1, so whoever stores
// the parts has to give the definition's relationship to the records that same id.
std::string cacheDefinition(const Pivot& pivot)
{
    const bool saved = !pivot.records.empty();
    std::string out = std::string(kHead) + "<pivotCacheDefinition xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" +
                      kRelationshipsNamespace + "\"";
    // Without its rows the cache is made again from the source on opening.
    out += saved ? " r:id=\"rId1\"" : " saveData=\"0\" refreshOnLoad=\"1\"";
    out += attribute("recordCount", static_cast<long long>(pivot.records.size()));
    // The source is written from the stored area and the stored sheet name, the form readCache
    // accepts.
    out += "><cacheSource type=\"worksheet\"><worksheetSource ref=\"" +
           ORX::ToUtf8(XlsxSheetFeatures::RefOfArea(pivot.source)) + "\"" + attribute("sheet", pivot.sourceSheet) +
           "/></cacheSource>";
    out += "<cacheFields" + attribute("count", static_cast<long long>(pivot.cacheFields.size())) + ">";
    for (const Pivot::CacheField& field : pivot.cacheFields)
        out += "<cacheField" + attribute("name", field.name) + " numFmtId=\"0\">" + sharedItems(field) + "</cacheField>";
    return out + "</cacheFields></pivotCacheDefinition>";
}

// Writes each record as indexes into the shared items. Fields whose values stood in the records
// when read are written this way too, since reading collected those values as items that
// cacheDefinition lists.
std::string cacheRecords(const Pivot& pivot)
{
    std::string out = std::string(kHead) + "<pivotCacheRecords xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" +
                      kRelationshipsNamespace + "\"" + attribute("count", static_cast<long long>(pivot.records.size())) +
                      ">";
    for (const std::vector<uint32_t>& row : pivot.records)
    {
        out += "<r>";
        for (uint32_t x : row)
            out += x ? "<x v=\"" + std::to_string(x) + "\"/>" : std::string("<x/>");
        out += "</r>";
    }
    return out + "</pivotCacheRecords>";
}

std::string fieldList(const char* element, const std::vector<int>& fields)
{
    // An empty list gives no element at all, rather than one with a count of 0.
    if (fields.empty())
        return std::string();
    std::string out = std::string("<") + element + attribute("count", static_cast<long long>(fields.size())) + ">";
    for (int x : fields)
        out += "<field" + attribute("x", x) + "/>";
    return out + "</" + element + ">";
}

// The lines of an area; none where one does not fit its fields.
std::string lineList(const char* element, const std::vector<Pivot::Line>& lines, size_t perLine)
{
    std::string out = std::string("<") + element + attribute("count", static_cast<long long>(lines.size())) + ">";
    for (const Pivot::Line& line : lines)
    {
        // One bad line drops the whole list, because the lines after it repeat indexes from those
        // before. The bounds on the type also keep the lookup in kItemTypes within its 15 entries.
        if (line.repeat < 0 || static_cast<size_t>(line.repeat) + line.indices.size() > perLine || line.type < 0 ||
            line.type > 14)
            return std::string();
        out += "<i";
        if (line.type > 0)
            out += std::string(" t=\"") + kItemTypes[line.type] + "\"";
        if (line.repeat > 0)
            out += attribute("r", line.repeat);
        if (line.dataField > 0)
            out += attribute("i", line.dataField);
        out += ">";
        // Index 0 is written without its value, which readLines takes as 0 again.
        for (int x : line.indices)
            out += x ? "<x" + attribute("v", x) + "/>" : std::string("<x/>");
        out += "</i>";
    }
    // Without lines the opening tag built above is thrown away, so the element is missing instead
    // of empty.
    return lines.empty() ? std::string() : out + "</" + element + ">";
}

std::string pivotField(const Pivot::Field& field)
{
    static const char* const subtotalNames[] = {"sumSubtotal",   "countASubtotal", "avgSubtotal",     "maxSubtotal",
                                                "minSubtotal",   "productSubtotal", "countSubtotal",  "stdDevSubtotal",
                                                "stdDevPSubtotal", "varSubtotal",   "varPSubtotal"};
    // Apart from the compact setting, attributes are written where they differ from the defaults
    // readView assumes, so a value left out reads back the same.
    std::string out = "<pivotField";
    if (field.name.m_ulCount)
        out += attribute("name", field.name);
    // A field has one axis in the file, so the first bit found decides; the data bit is written
    // apart and may join any of them.
    if (field.axis & 1)
        out += " axis=\"axisRow\"";
    else if (field.axis & 2)
        out += " axis=\"axisCol\"";
    else if (field.axis & 4)
        out += " axis=\"axisPage\"";
    if (field.axis & 8)
        out += " dataField=\"1\"";
    // The binary format has no compact form: each row field stands in a
    // column of its own.
    out += " compact=\"0\"";
    if (!field.outline)
        out += " outline=\"0\"";
    if (!field.showAll)
        out += " showAll=\"0\"";
    if (field.sort)
        out += field.sort == 1 ? " sortType=\"ascending\"" : " sortType=\"descending\"";
    if (field.blankLineAfter)
        out += " insertBlankRow=\"1\"";
    if (!field.subtotalsAtTop)
        out += " subtotalTop=\"0\"";
    if (!(field.subtotals & 1))
        out += " defaultSubtotal=\"0\"";
    // Uses the same shift as the reading loop, so the names here must keep the order of the list
    // in readView: a value of 10 (2 + 8) writes the sum and the average.
    for (int k = 0; k < 11; ++k)
        if (field.subtotals & (2 << k))
            out += std::string(" ") + subtotalNames[k] + "=\"1\"";
    // The items of a field in an area, or with one hidden.
    const bool hidden = std::any_of(field.items.begin(), field.items.end(),
                                    [](const Pivot::ViewItem& i) { return i.hidden; });
    // The mask 7 covers row, column and page. A field of data alone has axis 8, which leaves 0,
    // and so gets no items unless one of them is hidden.
    if (field.items.empty() || (!(field.axis & 7) && !hidden))
        return out + "/>";
    out += "><items" + attribute("count", static_cast<long long>(field.items.size())) + ">";
    for (const Pivot::ViewItem& item : field.items)
    {
        out += "<item";
        if (item.name.m_ulCount)
            out += attribute("n", item.name);
        if (item.type > 0 && item.type <= 12)
            out += std::string(" t=\"") + kItemTypes[item.type] + "\"";
        if (item.hidden)
            out += " h=\"1\"";
        if (item.hideDetails)
            out += " sd=\"0\"";
        // Subtotal items have no cache item; their index is -1 and is not written.
        if (item.type == 0)
            out += attribute("x", item.cacheIndex);
        out += "/>";
    }
    return out + "</items></pivotField>";
}

// Puts the table part together. The format fixes the order of the child elements: location, pivot
// fields, row fields and lines, column fields and lines, page fields, data fields. The cacheId
// ties the table to the cache entry in the workbook part that has the same number.
std::string tableDefinition(const Pivot& pivot, int cacheId)
{
    static const char* const functions[] = {"sum",      "count",  "average", "max", "min", "product",
                                            "countNums", "stdDev", "stdDevp", "var", "varp"};
    static const char* const shows[] = {"normal",       "difference",   "percent",        "percentDiff", "runTotal",
                                        "percentOfRow", "percentOfCol", "percentOfTotal", "index"};
    // True when -2 stands among the row or column fields. The data fields' place is then given by
    // the list itself, and dataPosition is left out below.
    const bool dataListed = std::count(pivot.rowFields.begin(), pivot.rowFields.end(), -2) +
                                std::count(pivot.columnFields.begin(), pivot.columnFields.end(), -2) >
                            0;
    std::string out = std::string(kHead) + "<pivotTableDefinition xmlns=\"" + kMainNamespace + "\"" +
                      attribute("name", pivot.name) + attribute("cacheId", cacheId);
    if (pivot.dataOnRows)
        out += " dataOnRows=\"1\"";
    if (pivot.dataPosition >= 0 && !dataListed)
        out += attribute("dataPosition", pivot.dataPosition);
    CsString caption = pivot.dataCaption;
    // The format requires a data caption, so an empty one is written as "Values".
    if (!caption.m_ulCount)
    {
        static const unsigned short kValues[] = {'V', 'a', 'l', 'u', 'e', 's'};
        caption.append(kValues, 6);
    }
    out += attribute("dataCaption", caption);
    if (!pivot.rowGrandTotals)
        out += " rowGrandTotals=\"0\"";
    if (!pivot.columnGrandTotals)
        out += " colGrandTotals=\"0\"";
    // Compact layout is turned off for the table as a whole, in line with what pivotField writes
    // for each field.
    out += " compact=\"0\" compactData=\"0\">";
    out += "<location ref=\"" + ORX::ToUtf8(XlsxSheetFeatures::RefOfArea(pivot.area)) + "\"" +
           attribute("firstHeaderRow", pivot.firstHeaderRow) + attribute("firstDataRow", pivot.firstDataRow) +
           attribute("firstDataCol", pivot.firstDataColumn);
    // The page fields are laid out in a single column, one row for each.
    if (!pivot.pageFields.empty())
        out += attribute("rowPageCount", static_cast<long long>(pivot.pageFields.size())) + " colPageCount=\"1\"";
    out += "/><pivotFields" + attribute("count", static_cast<long long>(pivot.fields.size())) + ">";
    for (const Pivot::Field& field : pivot.fields)
        out += pivotField(field);
    out += "</pivotFields>";
    out += fieldList("rowFields", pivot.rowFields);
    out += lineList("rowItems", pivot.rowLines, pivot.rowFields.size());
    out += fieldList("colFields", pivot.columnFields);
    out += lineList("colItems", pivot.columnLines, pivot.columnFields.size());
    if (!pivot.pageFields.empty())
    {
        out += "<pageFields" + attribute("count", static_cast<long long>(pivot.pageFields.size())) + ">";
        // A page without a picked item leaves the attribute out, which reads back as -1. The
        // hierarchy of -1 says the field belongs to none.
        for (const Pivot::PageField& page : pivot.pageFields)
            out += "<pageField" + attribute("fld", page.field) + (page.item >= 0 ? attribute("item", page.item) : "") +
                   " hier=\"-1\"/>";
        out += "</pageFields>";
    }
    if (!pivot.dataFields.empty())
    {
        out += "<dataFields" + attribute("count", static_cast<long long>(pivot.dataFields.size())) + ">";
        for (const Pivot::DataField& data : pivot.dataFields)
        {
            out += "<dataField";
            if (data.name.m_ulCount)
                out += attribute("name", data.name);
            out += attribute("fld", data.field);
            // Function 0, the sum, is the default and is not written; the upper bound keeps the
            // lookup inside the array. The showDataAs lookup below follows the same rule.
            if (data.function > 0 && data.function <= 10)
                out += std::string(" subtotal=\"") + functions[data.function] + "\"";
            if (data.showAs > 0 && data.showAs <= 8)
                out += std::string(" showDataAs=\"") + shows[data.showAs] + "\"";
            out += attribute("baseField", data.baseField) + attribute("baseItem", data.baseItem);
            if (data.numberFormat > 0)
                out += attribute("numFmtId", data.numberFormat);
            out += "/>";
        }
        out += "</dataFields>";
    }
    return out + "</pivotTableDefinition>";
}

} // namespace pivotparts
} // namespace

void XlsxPivots::Read(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                      const MsoxRelationshipList& relationships, SheetFeatures& layout)
{
    // Cleared first, so a second call replaces the earlier result instead of adding to it.
    layout.pivotTables.clear();
    layout.pivotTablesLeftOut = 0;
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
    {
        // Relationships of another type, without a target or pointing outside the package are
        // passed over and not counted as left out.
        if (!r->getType() || !(*r->getType() == zvstring(pivotparts::kPivotTableType)) || !r->getTarget() ||
            r->getTargetMode() != MsoxRelationship::Internal)
            continue;
        // A new structure for each table: one that fails halfway is thrown away with whatever it
        // had been filled with, and the layout receives complete tables.
        Pivot pivot;
        try
        {
            XmlNode table, definition, records;
            if (!ReadRelatedPart(package, sheetPart, *r, table))
                throw pivotparts::NotHeld();
            // Targets are relative to the part that holds the relationship, so the table resolves
            // against the sheet, the cache against the table and the records against the cache.
            const zvstring tablePart = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r->getTarget());
            MsoxRelationshipList tableRelationships;
            package.ReadRelsFile(ORX::OfficeOpenXML::MsXmlArchive::RelationshipsPartOf(tablePart), tableRelationships);
            const MsoxRelationship* cache = pivotparts::internalOfType(tableRelationships, pivotparts::kCacheDefinitionType);
            if (!cache || !ReadRelatedPart(package, tablePart, *cache, definition))
                throw pivotparts::NotHeld();
            const zvstring cachePart =
                ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(tablePart, *cache->getTarget());
            MsoxRelationshipList cacheRelationships;
            package.ReadRelsFile(ORX::OfficeOpenXML::MsXmlArchive::RelationshipsPartOf(cachePart), cacheRelationships);
            // The records the definition names by its r:id, else its one
            // records part; a definition without records has none saved.
            const zvstring* id = nullptr;
            // Compared by local name, so the id is found under any namespace prefix.
            for (const auto& a : definition.Attributes())
                if (a.first.GetLocalName() == XlsxLocalCode(u"id"))
                    id = &a.second;
            // When the definition names an id that matches no records relationship, the result is
            // null and the table is kept without records.
            const MsoxRelationship* saved = pivotparts::internalOfType(cacheRelationships, pivotparts::kCacheRecordsType, id);
            // Records that are listed but cannot be read drop the table, unlike records that are
            // simply not there.
            if (saved && !ReadRelatedPart(package, cachePart, *saved, records))
                throw pivotparts::NotHeld();
            // The cache has to come first: readView takes its limits from the fields and items
            // this call fills in.
            pivotparts::readCache(definition, saved ? &records : nullptr, pivot);
            pivotparts::readView(table, pivot);
            layout.pivotTables.push_back(std::move(pivot));
        }
        catch (const pivotparts::NotHeld&)
        {
            ++layout.pivotTablesLeftOut;
        }
        catch (const CsException&)
        {
            // An error from the package or its parts costs this table alone; the loop goes on with
            // the next relationship.
            ++layout.pivotTablesLeftOut;
        }
    }
}

} // namespace XlsXFilter
} // namespace ORX

namespace ORX {
namespace XlsXFilter {

// Builds the three texts for the table at the index. On false the parts are left untouched, and
// nothing is stored in a package here: the caller places the texts and links them.
bool XlsxPivots::Write(const TB_Engine::CWorkbook& workbook, const TB_Engine::ISpreadSheet& sheet, size_t index,
                       int cacheId, Parts& parts)
{
    const SheetFeatures& layout = sheet.Features();
    if (index >= layout.pivotTables.size())
        return false;
    const Pivot& pivot = layout.pivotTables[index];
    // The source sheet by the name it had; one renamed or with rows or
    // columns put in or taken out since is not followed.
    const TB_Engine::ISpreadSheet* source = nullptr;
    // Stops at the first sheet that matches. Chart sheets are passed over because they have no
    // cells to serve as a source.
    for (int k = 0; k < workbook.SheetCount() && !source; ++k)
    {
        const TB_Engine::ISpreadSheet* s = workbook.Sheet(k);
        if (s && s->GetSheetType() != TB_Engine::ISpreadSheet::EChartSheet &&
            // Sheet names match with letter case aside, as the formats do.
            TB_Engine::EqualIgnoringCase(pivot.sourceSheet.m_pBuffer, pivot.sourceSheet.m_ulCount,
                                         s->Name().m_pBuffer, s->Name().m_ulCount))
            source = s;
    }
    // The areas are kept as they were read, so edits on the table's own sheet or on the source
    // sheet would leave them pointing at the wrong cells. The field counts must agree because view
    // and cache fields are paired by position.
    if (!source || !layout.edits.empty() || !source->Features().edits.empty() ||
        pivot.fields.size() != pivot.cacheFields.size() || pivot.cacheFields.empty())
        return false;
    parts.table = pivotparts::tableDefinition(pivot, cacheId);
    parts.definition = pivotparts::cacheDefinition(pivot);
    // Empty text means there is no records part to store. It rests on the same test as in
    // cacheDefinition, so the definition names records exactly when this text has some.
    parts.records = pivot.records.empty() ? std::string() : pivotparts::cacheRecords(pivot);
    return true;
}

} // namespace XlsXFilter
} // namespace ORX
