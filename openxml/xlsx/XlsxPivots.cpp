#include "openxml/xlsx/XlsxPivots.h"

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


const MsoxRelationship* internalOfType(const MsoxRelationshipList& list, const wchar_t* type,
                                       const zvstring* id = nullptr)
{
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : list)
        if (r->getType() && *r->getType() == zvstring(type) && r->getTarget() &&
            r->getTargetMode() == MsoxRelationship::Internal && (!id || (r->getId() && *r->getId() == *id)))
            return r.get();
    return nullptr;
}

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
    if (end == text.c_str() || *end)
        throw NotHeld();
    return n;
}

// An index below limit, or -1 where the attribute's absence or -1 means
// none.
int indexOf(const XmlNode& node, const char16_t* name, size_t limit, long long absent = 0)
{
    const long long n = integer(node, name, absent);
    if (n < (absent < 0 ? -1 : 0) || (n >= 0 && static_cast<unsigned long long>(n) >= limit))
        throw NotHeld();
    return static_cast<int>(n);
}

CsString text(const XmlNode& node, const char16_t* name)
{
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
        if (k == 3 && at == t.size())
            break;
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
    if (at < t.size() && t[at] == '.')
        for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9';)
            ++at;
    static const int limits[6] = {9999, 12, 31, 23, 59, 59};
    for (int k = 0; k < 6; ++k)
        if (date[k] > limits[k] || (k > 0 && k < 3 && date[k] < 1))
            return false;
    return at == t.size();
}

// One value of the cache (a shared item, or a value a record holds itself);
// false for an element that is none.
bool itemOf(const XmlNode::Child& c, Pivot::Item& item)
{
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

bool sameItem(const Pivot::Item& a, const Pivot::Item& b)
{
    return a.kind == b.kind && a.number == b.number && a.text == b.text &&
           std::equal(a.date, a.date + 6, b.date);
}

void readCache(const XmlNode& definition, const XmlNode* records, Pivot& pivot)
{
    // Only a worksheet area of this workbook, of fields of plain values.
    const XmlNode* source = XlsxChild(definition, u"cacheSource");
    const XmlNode* sheet = source ? XlsxChild(*source, u"worksheetSource") : nullptr;
    if (!sheet || !ValueEquals(FindAttribute(*source, u"type"), "worksheet") || XlsxChild(*source, u"consolidation") ||
        !FindAttribute(*sheet, u"ref") || !FindAttribute(*sheet, u"sheet") || FindAttribute(*sheet, u"name") ||
        XlsxChild(definition, u"cacheHierarchies") || XlsxChild(definition, u"calculatedItems"))
        throw NotHeld();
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
                if (field.items.size() > kMaxIndex)
                    throw NotHeld();
            }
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
            const size_t k = row.size();
            if (k >= pivot.cacheFields.size())
                throw NotHeld();
            std::vector<Pivot::Item>& items = pivot.cacheFields[k].items;
            if (XlsxNamed(v, u"x"))
            {
                if (inlineValues[k])
                    throw NotHeld();
                row.push_back(static_cast<uint32_t>(indexOf(v.second, u"v", items.size())));
                continue;
            }
            Pivot::Item item;
            if (!itemOf(v, item))
                continue;
            if (!inlineValues[k])
                throw NotHeld();
            size_t at = 0;
            while (at < items.size() && !sameItem(items[at], item))
                ++at;
            if (at == items.size())
            {
                if (items.size() >= kMaxIndex)
                    throw NotHeld();
                items.push_back(item);
            }
            row.push_back(static_cast<uint32_t>(at));
        }
        if (row.size() != pivot.cacheFields.size())
            throw NotHeld();
        pivot.records.push_back(std::move(row));
    }
}

// The ST_ItemType texts in the order the line and item types count them.
int itemType(const XmlNode& node)
{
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
        line.repeat = indexOf(c.second, u"r", perLine + 1);
        line.dataField = indexOf(c.second, u"i", std::max<size_t>(dataFields, 1));
        for (const XmlNode::Child& x : c.second.Children())
            if (XlsxNamed(x, u"x"))
                line.indices.push_back(indexOf(x.second, u"v", kMaxIndex));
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
            if (x != -2 && (x < 0 || static_cast<size_t>(x) >= fields))
                throw NotHeld();
            out.push_back(static_cast<int>(x));
        }
}

void readView(const XmlNode& table, Pivot& pivot)
{
    const size_t fieldCount = pivot.cacheFields.size();
    pivot.name = text(table, u"name");
    pivot.dataCaption = text(table, u"dataCaption");
    pivot.dataOnRows = flag(table, u"dataOnRows", false);
    pivot.dataPosition = static_cast<int>(integer(table, u"dataPosition", -1));
    pivot.rowGrandTotals = flag(table, u"rowGrandTotals", true);
    pivot.columnGrandTotals = flag(table, u"colGrandTotals", true);
    const XmlNode* location = XlsxChild(table, u"location");
    if (!location || !FindAttribute(*location, u"ref") ||
        !XlsxSheetFeatures::AreaOfRef(*FindAttribute(*location, u"ref"), pivot.area))
        throw NotHeld();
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
        if (pivot.fields.size() >= fieldCount)
            throw NotHeld();
        const size_t cacheItems = pivot.cacheFields[pivot.fields.size()].items.size();
        pivot.fields.emplace_back();
        Pivot::Field& field = pivot.fields.back();
        field.name = text(c.second, u"name");
        const zvstring* axis = FindAttribute(c.second, u"axis");
        field.axis = !axis                              ? 0
                     : ValueEquals(axis, "axisRow")     ? 1
                     : ValueEquals(axis, "axisCol")     ? 2
                     : ValueEquals(axis, "axisPage")    ? 4
                     : ValueEquals(axis, "axisValues")  ? 8
                                                        : -1;
        if (field.axis < 0)
            throw NotHeld();
        if (flag(c.second, u"dataField", false))
            field.axis |= 8;
        field.subtotals = flag(c.second, u"defaultSubtotal", true) ? 1 : 0;
        field.showAll = flag(c.second, u"showAll", true);
        field.outline = flag(c.second, u"outline", true);
        field.subtotalsAtTop = flag(c.second, u"subtotalTop", true);
        field.blankLineAfter = flag(c.second, u"insertBlankRow", false);
        const zvstring* sort = FindAttribute(c.second, u"sortType");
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
                if (item.type > 12)
                    throw NotHeld();
                item.cacheIndex = item.type == 0 ? indexOf(i.second, u"x", cacheItems) : -1;
                item.hidden = flag(i.second, u"h", false);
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
            d.baseField = std::max(indexOf(c.second, u"baseField", fieldCount, -1), 0);
            // The base item's "previous" and "next" stand beyond the items.
            const long long item = integer(c.second, u"baseItem", 0);
            d.baseItem = item >= 0 && item <= 0x7FFF ? static_cast<int>(item) : 0;
            const long long format = integer(c.second, u"numFmtId", 0);
            d.numberFormat = format > 0 && format < 164 ? static_cast<int>(format) : 0;
            pivot.dataFields.push_back(d);
            if (pivot.dataFields.size() > kMaxIndex)
                throw NotHeld();
        }
    readLines(XlsxChild(table, u"rowItems"), pivot.rowFields.size(), pivot.dataFields.size(), pivot.rowLines);
    readLines(XlsxChild(table, u"colItems"), pivot.columnFields.size(), pivot.dataFields.size(), pivot.columnLines);
}

} // namespace pivotparts
} // namespace

void XlsxPivots::Read(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                      const MsoxRelationshipList& relationships, SheetFeatures& layout)
{
    layout.pivotTables.clear();
    layout.pivotTablesLeftOut = 0;
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
    {
        if (!r->getType() || !(*r->getType() == zvstring(pivotparts::kPivotTableType)) || !r->getTarget() ||
            r->getTargetMode() != MsoxRelationship::Internal)
            continue;
        Pivot pivot;
        try
        {
            XmlNode table, definition, records;
            if (!ReadRelatedPart(package, sheetPart, *r, table))
                throw pivotparts::NotHeld();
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
            for (const auto& a : definition.Attributes())
                if (a.first.GetLocalName() == XlsxLocalCode(u"id"))
                    id = &a.second;
            const MsoxRelationship* saved = pivotparts::internalOfType(cacheRelationships, pivotparts::kCacheRecordsType, id);
            if (saved && !ReadRelatedPart(package, cachePart, *saved, records))
                throw pivotparts::NotHeld();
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
            ++layout.pivotTablesLeftOut;
        }
    }
}

} // namespace XlsXFilter
} // namespace ORX
