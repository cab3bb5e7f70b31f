/*
 * Carries a worksheet's features between the XML elements kept from its part, the engine's
 * SheetFeatures, and the elements and part texts of a save. Read goes from kept elements to
 * SheetFeatures; Write and the part and relationship writers go back. Move, MoveCells and the
 * rename functions instead work on references inside what was kept, following the edits made since
 * the load. Relationship ids and dxf ids are stored nowhere: separate functions find them again by
 * counting the same items in the same order, so a condition changed in one must change in the
 * others.
 */
#include "openxml/xlsx/XlsxSheetFeatures.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/xlsx/XlsxChartPart.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxNotes.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxShapePreset.h"
#include "openxml/xlsx/XlsxStyles.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ORX {
namespace XlsXFilter {

using ORX::OfficeOpenXML::XmlName;
using ORX::OfficeOpenXML::XmlNode;
using TB_Engine::SheetFeatures;

namespace {

const char16_t kMainNamespace[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Namespace, local name and prefix joined by newlines. Links are recognised by this name on
// reading and given it on writing, so both sides use the one constant.
const char16_t kRelationshipId[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships\nid\nr";
const wchar_t kHyperlinkRelationship[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
const wchar_t kTableRelationship[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table";
const wchar_t kDrawingRelationship[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const wchar_t kImageRelationship[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const wchar_t kCommentsRelationship[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
const wchar_t kNotesDrawingRelationship[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";

// The child name of the worksheet's namespace.
XmlName mainName(const char16_t* local)
{
    // Namespace, a newline, then the local name. Elements are built and looked up by the same
    // joined name, so what Write makes is found again by isMainChild.
    std::u16string name(kMainNamespace);
    name.push_back(u'\n');
    name += local;
    return PlainName(name.c_str());
}

// A missing attribute and one with any other text, such as "TRUE" or "on", both give false. A
// caller whose default is true has to test for the attribute first, as readShown does.
bool layoutFlag(const XmlNode& node, const char16_t* name)
{
    const zvstring* v = FindAttribute(node, name);
    return v && (*v == zvstring(L"1") || *v == zvstring(L"true"));
}

// Sets value only on success, so a caller can pass a field that already holds its default and
// ignore the result, as Read does with the page margins.
bool layoutNumber(const XmlNode& node, const char16_t* name, double& value)
{
    const zvstring* v = FindAttribute(node, name);
    if (!v || v->empty() || v->size() > 64)
        return false;
    // Units above 0x7F are refused before the narrowing cast, which would otherwise turn some of
    // them into digits.
    std::string text;
    for (char16_t c : *v)
    {
        if (c > 0x7F)
            return false;
        text.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text must have been used, so "12px" fails. The range is tested in negated form
    // because a NaN compares false with everything and is refused that way.
    if (!end || *end != 0 || !(d >= -1e9 && d <= 1e9))
        return false;
    value = d;
    return true;
}

// Accepts a number written with a fraction or exponent as long as it is whole: "2.0" gives 2 and
// "2e1" gives 20, while "2.5" fails and leaves value alone. The cast to long long is within range
// because layoutNumber has already limited the size.
bool layoutInteger(const XmlNode& node, const char16_t* name, int& value)
{
    double d = 0;
    if (!layoutNumber(node, name, d) || d != static_cast<double>(static_cast<long long>(d)) || d < -2147483647.0 ||
        d > 2147483647.0)
        return false;
    value = static_cast<int>(d);
    return true;
}

// Gives the first match, or null. The pointer goes into the node's own child list and holds only
// as long as that list is not changed.
const XmlNode* childNamed(const XmlNode& node, const char16_t* local)
{
    const XmlName wanted = mainName(local);
    for (const XmlNode::Child& c : node.Children())
        if (c.first.GetLocalName() == wanted.GetLocalName() && c.first.GetNamespace() == wanted.GetNamespace())
            return &c.second;
    return nullptr;
}

// Collects the manual breaks between 1 and limit, sorted and without repeats: ids 5, 3 and 5 give
// 3 and 5. No node gives an empty list, and whatever out held before is gone.
void readBreaks(const XmlNode* node, int limit, std::vector<int>& out)
{
    out.clear();
    if (!node)
        return;
    const XmlName brk = mainName(u"brk");
    for (const XmlNode::Child& c : node->Children())
    {
        int id = 0;
        if (c.first.GetLocalName() != brk.GetLocalName() || !layoutInteger(c.second, u"id", id) || id <= 0 ||
            id > limit)
            continue;
        // A break without the man attribute is taken as manual; only one that has it and says no
        // is passed over. movedBreaks counts by the same rule.
        const zvstring* manual = FindAttribute(c.second, u"man");
        if (manual && !layoutFlag(c.second, u"man"))
            continue;
        out.push_back(id);
    }
    // unique removes only neighbours that are equal, so the list has to be sorted first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Looks for the shortest text that reads back as the same double. 0.1 is settled at 15 digits; the
// sum of 0.1 and 0.2 needs all 17 and becomes 0.30000000000000004.
zvstring numberText(double value)
{
    char buffer[40];
    for (int digits = 15; digits <= 17; ++digits)
    {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    return zvstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

zvstring integerText(int value)
{
    const std::string text = std::to_string(value);
    return zvstring(text.begin(), text.end());
}

// A CsString may have no buffer at all, which gives an empty text. Otherwise the length comes from
// its count and not from a terminator.
zvstring csText(const CsString& text)
{
    return text.m_pBuffer ? zvstring(text.m_pBuffer, text.m_pBuffer + text.m_ulCount) : zvstring();
}

// The text as the file stores an escaped string.
zvstring escapedXstring(const CsString& text)
{
    zvstring stored = csText(text);
    EscapeXstring(stored);
    return stored;
}

// The same escaping as a CsString, which is what AppendXmlText takes. An overload further down
// takes a std::string and escapes markup instead; the argument's type alone decides between them.
CsString escapedText(const CsString& text)
{
    const zvstring stored = escapedXstring(text);
    CsString out;
    out.append(stored.data(), static_cast<uint32_t>(stored.size()));
    return out;
}

// Puts a new empty element in the slot and destroys the one that was there. The record owns it;
// the pointer is good until the slot is set again.
XmlNode* newSlot(SheetOpaqueFilterData& record, SheetSlot slot)
{
    record.sheet[slot].reset(new XmlNode);
    return record.sheet[slot].get();
}

// The actions of sheetProtection's attributes, by the bit of
// SheetFeatures::Protection::allowed each stands for. An attribute set
// protects the action, and is set where not given except for selecting.
struct ProtectedAction
{
    const char16_t* name;
    int bit;
};
// Reading and writing both walk this table, so a further action needs a row here, and an entry in
// protectedWhereNotGiven if leaving its attribute out means allowed.
const ProtectedAction kProtectedActions[] = {
    {u"formatCells", 2},  {u"formatColumns", 3},      {u"formatRows", 4},  {u"insertColumns", 5},
    {u"insertRows", 6},   {u"insertHyperlinks", 7},   {u"deleteColumns", 8}, {u"deleteRows", 9},
    {u"selectLockedCells", 10}, {u"sort", 11},        {u"autoFilter", 12}, {u"pivotTables", 13},
    {u"selectUnlockedCells", 14}};

// Bits 10 and 14 are the two selecting actions. The answer is needed in both directions: to read a
// missing attribute, and to leave out on writing an attribute that would say no more than its
// absence.
bool protectedWhereNotGiven(int bit)
{
    return bit != 10 && bit != 14;
}

// The legacy hash of a password attribute, four hexadecimal digits; a hash
// of another algorithm (hashValue) has no form of this kind.
void readLegacyHash(const XmlNode& node, uint16_t& out)
{
    const zvstring* hash = FindAttribute(node, u"password");
    if (!hash)
        return;
    // "CC1A" adds up digit by digit to 0xCC1A, which is 52250. More than four digits would not fit
    // the 16-bit hash and are refused.
    uint32_t value = 0;
    bool good = !hash->empty() && hash->size() <= 4;
    for (char16_t c : *hash)
    {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        good = good && digit >= 0;
        value = value * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
    }
    // Without a good value out keeps what it had, which for a fresh structure is its default.
    if (good)
        out = static_cast<uint16_t>(value);
}

void readProtection(const XmlNode& node, SheetFeatures::Protection& p)
{
    p = SheetFeatures::Protection();
    p.sheet = layoutFlag(node, u"sheet");
    p.objects = layoutFlag(node, u"objects");
    p.scenarios = layoutFlag(node, u"scenarios");
    // Built up from nothing allowed. An element without any action attribute ends with bits 10 and
    // 14 set, 0x4400; one that also says sort="0" adds bit 11 and gives 0x4C00.
    p.allowed = 0;
    for (const ProtectedAction& a : kProtectedActions)
    {
        const zvstring* v = FindAttribute(node, a.name);
        // The attributes say what is locked and the field says what is allowed, so the sense is
        // turned round here and again in writeProtection.
        const bool locked = v ? layoutFlag(node, a.name) : protectedWhereNotGiven(a.bit);
        if (!locked)
            p.allowed = static_cast<uint16_t>(p.allowed | (1u << a.bit));
    }
    readLegacyHash(node, p.passwordHash);
}

// Pads to four digits, so 0x1A becomes "001A", a form readLegacyHash reads back to the same value.
zvstring legacyHashText(uint16_t hash)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(hash));
    return zvstring(hex, hex + 4);
}

// An unprotected sheet gets no element.
void writeProtection(const SheetFeatures::Protection& p, SheetOpaqueFilterData& record)
{
    if (!p.any())
        return;
    XmlNode* node = newSlot(record, kSheetProtection);
    // A hash of 0 stands for no password and is not written.
    if (p.passwordHash != 0)
        SetAttribute(*node, u"password", legacyHashText(p.passwordHash));
    const std::pair<bool, const char16_t*> locked[] = {{p.sheet, u"sheet"}, {p.objects, u"objects"},
                                                       {p.scenarios, u"scenarios"}};
    for (const auto& l : locked)
        if (l.first)
            SetAttribute(*node, l.second, zvstring(L"1"));
    for (const ProtectedAction& a : kProtectedActions)
    {
        const bool locked = !(p.allowed & (1u << a.bit));
        // Writes an attribute only where the state differs from what its absence means, so a sheet
        // with the usual locks has none of them.
        if (locked != protectedWhereNotGiven(a.bit))
            SetAttribute(*node, a.name, zvstring(locked ? L"1" : L"0"));
    }
}

void writeBreaks(const std::vector<int>& breaks, int max, SheetOpaqueFilterData& record, SheetSlot slot)
{
    if (breaks.empty())
        return;
    // Both counts are the list's length because each break below is written as manual.
    XmlNode* node = newSlot(record, slot);
    SetAttribute(*node, u"count", integerText(static_cast<int>(breaks.size())));
    SetAttribute(*node, u"manualBreakCount", integerText(static_cast<int>(breaks.size())));
    for (int at : breaks)
    {
        XmlNode brk;
        SetAttribute(brk, u"id", integerText(at));
        // max is how far the break line reaches across the other direction, which is why row
        // breaks are given a column index and column breaks a row index.
        SetAttribute(brk, u"max", integerText(max));
        SetAttribute(brk, u"man", zvstring(L"1"));
        node->Children().emplace_back(mainName(u"brk"), std::move(brk));
    }
}

// The area of a reference ("B2" or "B2:C4"); false for anything else.
bool areaOfRef(const zvstring& ref, TB_Engine::TSheetArea& area)
{
    // Without a colon find gives npos, and the substring from 0 is then the whole text, used for
    // both corners. "B2:C4" becomes rows 1 to 3 and columns 1 to 2, counted from 0.
    const size_t colon = ref.find(':');
    const TB_Engine::TCellRef first = CellRefFromText(ref.substr(0, colon));
    const TB_Engine::TCellRef last = colon == zvstring::npos ? first : CellRefFromText(ref.substr(colon + 1));
    // A negative row or column marks a text that is no cell. Corners in reverse order are refused,
    // not swapped, and area is untouched on failure. No upper limit is tested here; callers that
    // need the engine's limits test them.
    if (first.row < 0 || first.col < 0 || last.row < first.row || last.col < first.col)
        return false;
    area.firstRow = first.row;
    area.firstColumn = first.col;
    area.lastRow = last.row;
    area.lastColumn = last.col;
    return true;
}

// Rejects areas with negative or reversed edges. The writers skip those, and the functions that
// count relationships must skip the very same ones, or ids and relationships drift apart.
bool wholeArea(const TB_Engine::TSheetArea& area)
{
    return area.firstRow >= 0 && area.firstColumn >= 0 && area.lastRow >= area.firstRow &&
           area.lastColumn >= area.firstColumn;
}

// The inverse of areaOfRef. A single cell is written without a colon, so "B2" and not "B2:B2";
// Write builds the references of merges itself for that reason.
zvstring refOfArea(const TB_Engine::TSheetArea& area)
{
    zvstring ref = CellRefToString(TB_Engine::TCellRef(area.firstRow, area.firstColumn));
    if (area.lastRow != area.firstRow || area.lastColumn != area.firstColumn)
    {
        ref.push_back(':');
        ref += CellRefToString(TB_Engine::TCellRef(area.lastRow, area.lastColumn));
    }
    return ref;
}

// Appends, so out has to be empty where the text should replace it. A null or empty text changes
// nothing, which lets callers pass the result of FindAttribute straight in.
void putText(const zvstring* text, CsString& out)
{
    if (text && !text->empty())
        out.append(text->data(), static_cast<uint32_t>(text->size()));
}

// The areas of a space-separated list of references ("A1:B2 D4").
void areasOfList(const zvstring& list, std::vector<TB_Engine::TSheetArea>& out)
{
    // Adds to out without clearing it. Two spaces in a row give an empty piece, which is passed
    // over.
    for (size_t start = 0; start < list.size();)
    {
        size_t end = list.find(' ', start);
        if (end == zvstring::npos)
            end = list.size();
        TB_Engine::TSheetArea area;
        // A piece that is no reference is dropped alone; the others in the list still count.
        if (end > start && areaOfRef(list.substr(start, end - start), area))
            out.push_back(area);
        start = end + 1;
    }
}

// Whether the link has a target outside the workbook (a relationship).
bool linksOut(const SheetFeatures::Hyperlink& h)
{
    // Decides which links take a relationship id, so Write, WriteRelationships and linksOutCount
    // all depend on it.
    return h.target.m_pBuffer && h.target.m_ulCount > 0;
}

// The input methods of a check, in the numbers both file kinds use.
const wchar_t* const kImeModes[] = {L"noControl", L"off", L"on", L"disabled", L"hiragana", L"fullKatakana",
                                    L"halfKatakana", L"fullAlpha", L"halfAlpha", L"fullHangul", L"halfHangul"};
// Has to stay the length of kImeModes, since it limits the search on reading and the index on
// writing.
const int kImeModeCount = 11;

// The checks of dataValidations, each with its areas, and the list's own
// settings; a check whose kind, comparison or error style is not one of the
// known names is left out, an unknown input method is no control.
void readValidations(const XmlNode& node, SheetFeatures& layout)
{
    std::vector<SheetFeatures::Validation>& out = layout.validations;
    layout.validationPromptsOff = layoutFlag(node, u"disablePrompts");
    int x = 0, y = 0;
    // A missing, unreadable or negative position becomes 0, which Write takes as not given.
    layout.validationWindowX = layoutInteger(node, u"xWindow", x) && x > 0 ? static_cast<uint32_t>(x) : 0;
    layout.validationWindowY = layoutInteger(node, u"yWindow", y) && y > 0 ? static_cast<uint32_t>(y) : 0;
    // The place in each of these lists is the number stored in the validation, so their order is
    // fixed, and Write has the same lists in the same order.
    static const wchar_t* const types[] = {L"none", L"whole", L"decimal", L"list", L"date", L"time", L"textLength",
                                           L"custom"};
    static const wchar_t* const comparisons[] = {L"between", L"notBetween", L"equal", L"notEqual", L"greaterThan",
                                                 L"lessThan", L"greaterThanOrEqual", L"lessThanOrEqual"};
    static const wchar_t* const styles[] = {L"stop", L"warning", L"information"};
    // A missing attribute is no failure: it gives index 0, the first name of each list. A name not
    // in the list fails, also with index 0.
    const auto pick = [](const zvstring* value, const wchar_t* const* names, int count, int& index) {
        index = 0;
        if (!value)
            return true;
        for (int i = 0; i < count; ++i)
            if (*value == zvstring(names[i]))
            {
                index = i;
                return true;
            }
        return false;
    };
    const XmlName check = mainName(u"dataValidation");
    for (const XmlNode::Child& c : node.Children())
    {
        // The reference is looked up only on an element of the right name; anything else falls out
        // with the checks that have no areas.
        const zvstring* sqref = c.first.GetLocalName() == check.GetLocalName() ? FindAttribute(c.second, u"sqref")
                                                                               : nullptr;
        if (!sqref)
            continue;
        SheetFeatures::Validation v;
        int type = 0, comparison = 0, style = 0;
        if (!pick(FindAttribute(c.second, u"type"), types, 8, type) ||
            !pick(FindAttribute(c.second, u"operator"), comparisons, 8, comparison) ||
            !pick(FindAttribute(c.second, u"errorStyle"), styles, 3, style))
            continue;
        areasOfList(*sqref, v.areas);
        // None of the listed areas could be read, so the check would apply to nothing.
        if (v.areas.empty())
            continue;
        v.type = static_cast<SheetFeatures::Validation::Type>(type);
        v.comparison = static_cast<uint8_t>(comparison);
        v.errorStyle = static_cast<uint8_t>(style);
        v.allowBlank = layoutFlag(c.second, u"allowBlank");
        // Taken over as it stands, since the attribute being set means there is no drop-down.
        v.noDropDown = layoutFlag(c.second, u"showDropDown");
        v.showPrompt = layoutFlag(c.second, u"showInputMessage");
        v.showError = layoutFlag(c.second, u"showErrorMessage");
        int ime = 0;
        // An unknown name does not cost the whole check here, unlike the three attributes above;
        // the field just keeps its default.
        if (pick(FindAttribute(c.second, u"imeMode"), kImeModes, kImeModeCount, ime))
            v.imeMode = static_cast<uint8_t>(ime);
        // The messages are escaped strings: "_x000D_" and the like stand for
        // the units XML cannot carry.
        const std::pair<const char16_t*, CsString*> messages[] = {{u"promptTitle", &v.promptTitle},
                                                                  {u"prompt", &v.prompt},
                                                                  {u"errorTitle", &v.errorTitle},
                                                                  {u"error", &v.error}};
        for (const auto& m : messages)
            if (const zvstring* stored = FindAttribute(c.second, m.first))
                AppendUnescapedXstring(*m.second, *stored);
        if (const XmlNode* f = childNamed(c.second, u"formula1"))
            putText(&f->Text(), v.formula1);
        if (const XmlNode* f = childNamed(c.second, u"formula2"))
            putText(&f->Text(), v.formula2);
        out.push_back(v);
    }
}

// The inverse of areasOfList, without areas that are not whole. An empty result means there is
// nothing to write, and callers test for it before they create an element.
zvstring listOfAreas(const std::vector<TB_Engine::TSheetArea>& areas)
{
    zvstring list;
    for (const TB_Engine::TSheetArea& a : areas)
        if (wholeArea(a))
            list += (list.empty() ? zvstring() : zvstring(L" ")) + refOfArea(a);
    return list;
}

// Compares the namespace as well as the local name, so an extension's element that happens to
// share a name is not taken for one of the worksheet's own.
bool isMainChild(const XmlNode::Child& c, const char16_t* local)
{
    const XmlName wanted = mainName(local);
    return c.first.GetLocalName() == wanted.GetLocalName() && c.first.GetNamespace() == wanted.GetNamespace();
}

// The editable ranges of protectedRanges that name an area of the sheet.
void readProtectedRanges(const XmlNode& node, std::vector<SheetFeatures::ProtectedRange>& out)
{
    for (const XmlNode::Child& c : node.Children())
    {
        const zvstring* sqref = isMainChild(c, u"protectedRange") ? FindAttribute(c.second, u"sqref") : nullptr;
        if (!sqref)
            continue;
        SheetFeatures::ProtectedRange range;
        // Whether the range is kept depends on areas that could be read, not on the attribute
        // being there.
        areasOfList(*sqref, range.areas);
        if (range.areas.empty())
            continue;
        if (const zvstring* name = FindAttribute(c.second, u"name"))
            AppendUnescapedXstring(range.title, *name);
        readLegacyHash(c.second, range.passwordHash);
        out.push_back(range);
    }
}

void writeProtectedRanges(const std::vector<SheetFeatures::ProtectedRange>& ranges, SheetOpaqueFilterData& record)
{
    // The surrounding element is created at the first range that has an area, so a list of ranges
    // without one leaves no empty protectedRanges behind.
    XmlNode* node = nullptr;
    for (const SheetFeatures::ProtectedRange& range : ranges)
    {
        const zvstring areas = listOfAreas(range.areas);
        if (areas.empty())
            continue;
        if (!node)
            node = newSlot(record, kSheetProtectedRanges);
        XmlNode element;
        if (range.passwordHash != 0)
            SetAttribute(element, u"password", legacyHashText(range.passwordHash));
        SetAttribute(element, u"sqref", areas);
        SetAttribute(element, u"name", escapedXstring(range.title));
        node->Children().emplace_back(mainName(u"protectedRange"), std::move(element));
    }
}

// The what-if scenarios of scenarios: each scenario with the input cells
// that name one cell of the sheet; the current and shown ones by index.
void readScenarios(const XmlNode& node, SheetFeatures& layout)
{
    for (const XmlNode::Child& c : node.Children())
    {
        if (!isMainChild(c, u"scenario"))
            continue;
        SheetFeatures::Scenario scenario;
        if (const zvstring* name = FindAttribute(c.second, u"name"))
            AppendUnescapedXstring(scenario.name, *name);
        if (const zvstring* comment = FindAttribute(c.second, u"comment"))
            AppendUnescapedXstring(scenario.comment, *comment);
        if (const zvstring* user = FindAttribute(c.second, u"user"))
            AppendUnescapedXstring(scenario.user, *user);
        scenario.locked = layoutFlag(c.second, u"locked");
        scenario.hidden = layoutFlag(c.second, u"hidden");
        for (const XmlNode::Child& input : c.second.Children())
        {
            const zvstring* ref = isMainChild(input, u"inputCells") ? FindAttribute(input.second, u"r") : nullptr;
            TB_Engine::TSheetArea area;
            // The limits are the engine's, so an input cell beyond its grid is left out even
            // though the file may hold it. Cells marked deleted are left out too.
            if (!ref || !areaOfRef(*ref, area) || area.firstRow > TB_Engine::kMaxRow ||
                area.firstColumn > TB_Engine::kMaxCol || layoutFlag(input.second, u"deleted"))
                continue;
            SheetFeatures::Scenario::Cell cell;
            cell.row = area.firstRow;
            cell.column = area.firstColumn;
            if (const zvstring* value = FindAttribute(input.second, u"val"))
                AppendUnescapedXstring(cell.value, *value);
            int format = 0;
            // Ids from 164 up are a workbook's own formats in SpreadsheetML, so only the numbers 1
            // to 163 are kept.
            if (layoutInteger(input.second, u"numFmtId", format) && format > 0 && format < 164)
                cell.numberFormat = format;
            scenario.cells.push_back(cell);
        }
        // Added even when no input cell was kept, so that positions in the list stay those the
        // file's current and show refer to. writeScenarios leaves such a scenario out.
        layout.scenarios.push_back(scenario);
    }
    const int count = static_cast<int>(layout.scenarios.size());
    int index = 0;
    // An index outside the list is ignored and the field keeps its default.
    if (layoutInteger(node, u"current", index) && index >= 0 && index < count)
        layout.currentScenario = index;
    if (layoutInteger(node, u"show", index) && index >= 0 && index < count)
        layout.shownScenario = index;
    if (const zvstring* sqref = FindAttribute(node, u"sqref"))
        areasOfList(*sqref, layout.scenarioResults);
}

void writeScenarios(const SheetFeatures& layout, SheetOpaqueFilterData& record)
{
    // Some scenarios are not written, so the current and shown ones are translated from places in
    // the layout to places among those written. With scenarios 0, 1 and 2, where 1 has no cell and
    // 2 is current, the file gets current="1".
    XmlNode* node = nullptr;
    int current = 0, shown = -1, written = 0;
    for (size_t k = 0; k < layout.scenarios.size(); ++k)
    {
        const SheetFeatures::Scenario& scenario = layout.scenarios[k];
        XmlNode element;
        SetAttribute(element, u"name", escapedXstring(scenario.name));
        if (scenario.locked)
            SetAttribute(element, u"locked", zvstring(L"1"));
        if (scenario.hidden)
            SetAttribute(element, u"hidden", zvstring(L"1"));
        int cells = 0;
        for (const SheetFeatures::Scenario::Cell& cell : scenario.cells)
        {
            // Cells outside the engine's grid are dropped here, before the cells are counted.
            if (cell.row < 0 || cell.row > TB_Engine::kMaxRow || cell.column < 0 || cell.column > TB_Engine::kMaxCol)
                continue;
            XmlNode input;
            SetAttribute(input, u"r", CellRefToString(TB_Engine::TCellRef(cell.row, cell.column)));
            SetAttribute(input, u"val", escapedXstring(cell.value));
            if (cell.numberFormat > 0 && cell.numberFormat < 164)
                SetAttribute(input, u"numFmtId", integerText(cell.numberFormat));
            element.Children().emplace_back(mainName(u"inputCells"), std::move(input));
            ++cells;
        }
        // A scenario without a cell is no scenario to Excel.
        if (cells == 0)
            continue;
        SetAttribute(element, u"count", integerText(cells));
        if (scenario.user.m_ulCount > 0)
            SetAttribute(element, u"user", escapedXstring(scenario.user));
        if (scenario.comment.m_ulCount > 0)
            SetAttribute(element, u"comment", escapedXstring(scenario.comment));
        if (!node)
            node = newSlot(record, kSheetScenarios);
        // Compared with the place in the layout, but set to the number written so far, which is
        // the place this scenario is about to take.
        if (static_cast<int>(k) == layout.currentScenario)
            current = written;
        if (static_cast<int>(k) == layout.shownScenario)
            shown = written;
        node->Children().emplace_back(mainName(u"scenario"), std::move(element));
        ++written;
    }
    if (!node)
        return;
    // current is written in any case and falls back to 0 when the current scenario was left out. A
    // shown one that was left out stays -1, and show is not written.
    SetAttribute(*node, u"current", integerText(current));
    if (shown >= 0)
        SetAttribute(*node, u"show", integerText(shown));
    const zvstring results = listOfAreas(layout.scenarioResults);
    if (!results.empty())
        SetAttribute(*node, u"sqref", results);
}

// The names of a filter's comparisons, by their number in the form.
const wchar_t* const kFilterComparisons[] = {nullptr,       L"lessThan", L"equal",
                                             L"lessThanOrEqual", L"greaterThan", L"notEqual",
                                             L"greaterThanOrEqual"};

// A filtered column of autoFilter: up to two values picked (filters) or up
// to two conditions (customFilters). False for any other filter, which
// the other kind cannot hold.
bool readFilterColumn(const XmlNode& node, SheetFeatures::FilterColumn& column)
{
    // The column counts from the filter area's first column. 16383 is the last a worksheet can
    // have; whether it lies in the area is for the caller to test.
    if (!layoutInteger(node, u"colId", column.column) || column.column < 0 || column.column > 16383)
        return false;
    // Exactly one child is accepted. With none there is no filter to read, and with a second the
    // column holds more than the form can say.
    const XmlNode::Child* only = nullptr;
    for (const XmlNode::Child& c : node.Children())
    {
        if (only)
            return false;
        only = &c;
    }
    if (!only)
        return false;
    const XmlNode& filter = only->second;
    if (isMainChild(*only, u"filters"))
    {
        // Picked blanks and values of another calendar have no place in the form, so the column is
        // refused instead of being read without them.
        if (layoutFlag(filter, u"blank") || FindAttribute(filter, u"calendarType"))
            return false;
        column.picked = true;
        for (const XmlNode::Child& c : filter.Children())
        {
            const zvstring* value = isMainChild(c, u"filter") ? FindAttribute(c.second, u"val") : nullptr;
            // A child of another kind, or a third value, refuses the column as a whole; half of a
            // filter would show other rows than the file's. The caller throws away what was filled
            // in so far.
            if (!value || column.conditions.size() == 2)
                return false;
            SheetFeatures::FilterCondition condition;
            putText(value, condition.value);
            column.conditions.push_back(condition);
        }
    }
    else if (isMainChild(*only, u"customFilters"))
    {
        column.joinAnd = layoutFlag(filter, u"and");
        for (const XmlNode::Child& c : filter.Children())
        {
            const zvstring* value = isMainChild(c, u"customFilter") ? FindAttribute(c.second, u"val") : nullptr;
            if (!value || column.conditions.size() == 2)
                return false;
            SheetFeatures::FilterCondition condition;
            const zvstring* comparison = FindAttribute(c.second, u"operator");
            // No operator means equal. The loop reads the attribute only while found is 0, and
            // found is 0 at the start only when there is an attribute, so a null pointer is never
            // followed.
            int found = comparison ? 0 : SheetFeatures::FilterCondition::EEqual;
            for (int i = 1; i <= 6 && !found; ++i)
                if (*comparison == zvstring(kFilterComparisons[i]))
                    found = i;
            if (!found)
                return false;
            condition.comparison = static_cast<SheetFeatures::FilterCondition::Comparison>(found);
            putText(value, condition.value);
            column.conditions.push_back(condition);
        }
    }
    else
        return false;
    // An element without conditions is refused as well, so a column that was accepted has one or
    // two.
    return !column.conditions.empty();
}

void readAutoFilter(const XmlNode& node, SheetFeatures& layout)
{
    // Without an area that can be read nothing else of the filter is kept, since its columns count
    // from that area.
    const zvstring* ref = FindAttribute(node, u"ref");
    if (!ref || !areaOfRef(*ref, layout.autoFilter))
        return;
    layout.hasAutoFilter = true;
    for (const XmlNode::Child& c : node.Children())
    {
        if (!isMainChild(c, u"filterColumn"))
            continue;
        // An area B1:D9 has a difference of 2 between its edges and takes column ids 0 to 2. A
        // column beyond that, or one the form cannot hold, is only counted, so that the loss can
        // be told.
        SheetFeatures::FilterColumn column;
        if (readFilterColumn(c.second, column) &&
            column.column <= layout.autoFilter.lastColumn - layout.autoFilter.firstColumn)
            layout.filterColumns.push_back(column);
        else
            ++layout.filterColumnsLeftOut;
    }
}

// A colour of a dxf part ("FFFF0000" or "FF0000" as rgb); false for a
// theme or palette colour, which the form does not hold.
bool readColour(const XmlNode* node, uint32_t& colour)
{
    // Takes eight digits with the alpha first or six without. "FF336699" gives 0x336699, since the
    // mask drops the alpha. colour is set only on success.
    const zvstring* rgb = node ? FindAttribute(*node, u"rgb") : nullptr;
    if (!rgb || (rgb->size() != 8 && rgb->size() != 6))
        return false;
    uint32_t value = 0;
    for (char16_t c : *rgb)
    {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    colour = value & 0xFFFFFF;
    return true;
}

// A tab colour: an RGB one as it is; a theme colour with its tint and a
// palette index kept as given, with the RGB they show (from the workbook's
// theme and palette) for a kind that holds only an RGB or another index.
void readTabColour(const XmlNode* node, const TB_Engine::CWorkbook* workbook, SheetFeatures& layout)
{
    uint32_t colour = 0;
    if (readColour(node, colour))
    {
        layout.tabColour = static_cast<int32_t>(colour);
        return;
    }
    if (!node || !workbook)
        return;
    double number = 0, tint = 0;
    // A tint outside -1 to 1 counts as none, and the colour itself is still used.
    if (layoutNumber(*node, u"tint", tint) && !(tint >= -1 && tint <= 1))
        tint = 0;
    TB_Engine::TB_Color resolved;
    // The number is held below 64 before it is cast, and the theme is asked whether it has that
    // colour.
    if (layoutNumber(*node, u"theme", number) && number >= 0 && number < 64 &&
        workbook->Theme().IsValid(static_cast<int>(number)))
    {
        layout.tabTheme = static_cast<int>(number);
        layout.tabTint = tint;
        resolved = TB_Engine::TB_Color::Themed(layout.tabTheme, tint);
    }
    else if (layoutNumber(*node, u"indexed", number) && number >= 0 && number < 64 &&
             number < workbook->ColorTable().Count() && workbook->ColorTable().IsValid(static_cast<int>(number)))
    {
        layout.tabIndexed = static_cast<int>(number);
        resolved = TB_Engine::TB_Color::Indexed(layout.tabIndexed);
        // A tinted palette colour is the RGB it shows.
        if (tint != 0)
        {
            // Resolved to RGB first, tinted after that, and the index is given up, because an
            // index alone could not carry the tint.
            resolved = TB_Engine::TB_Color::Rgb(TintedRgb(TB_Engine::resolve(resolved, *workbook, 0), tint));
            layout.tabIndexed = -1;
        }
    }
    else
        return;
    // The engine keeps red in the low byte.
    const unsigned bgr = TB_Engine::resolve(resolved, *workbook, 0);
    // Swaps the outer bytes: the engine's red, 0x0000FF, becomes 0xFF0000 in the field.
    layout.tabColour = static_cast<int32_t>((bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}

// Whether a font's b or i element is there, and set.
void readToggle(const XmlNode& font, const char16_t* local, bool& has, bool& on)
{
    // Three outcomes matter to the rule. No element leaves the cell's own setting, an element
    // without val turns it on, and val="0" turns it off.
    const XmlNode* toggle = childNamed(font, local);
    has = toggle != nullptr;
    on = has && (!FindAttribute(*toggle, u"val") || layoutFlag(*toggle, u"val"));
}

// The underlines by name, with their codes in the form.
const std::pair<const wchar_t*, uint8_t> kDxfUnderlines[] = {
    {L"none", 0}, {L"single", 1}, {L"double", 2}, {L"singleAccounting", 0x21}, {L"doubleAccounting", 0x22}};

// The place in this list and in the vertical one is the number stored in the rule, and
// differentialFormat looks the word up by it again.
const wchar_t* const kDxfHorizontal[] = {L"general", L"left", L"center", L"right", L"fill", L"justify",
                                      L"centerContinuous", L"distributed"};
const wchar_t* const kDxfVertical[] = {L"top", L"center", L"bottom", L"justify", L"distributed"};

// The parts of the alignment and the protection a dxf gives, each as it
// stands: what it leaves out stays as the cell has it.
void readAlignment(const XmlNode& dxf, SheetFeatures::ConditionalFormat::Rule& rule)
{
    // An unknown word leaves has as it was, so the rule does not claim an alignment it could not
    // read. The lists have no repeats, so going on after a match does no harm.
    const auto keyword = [](const XmlNode& node, const char16_t* name, const wchar_t* const* words, int count,
                            bool& has, uint8_t& value) {
        const zvstring* text = FindAttribute(node, name);
        for (int k = 0; text && k < count; ++k)
            if (*text == zvstring(words[k]))
            {
                has = true;
                value = static_cast<uint8_t>(k);
            }
    };
    const auto flag = [](const XmlNode& node, const char16_t* name, bool& has, bool& value) {
        has = FindAttribute(node, name) != nullptr;
        value = has && layoutFlag(node, name);
    };
    // A number outside the range is treated as if the attribute were missing; nothing is clamped.
    const auto number = [](const XmlNode& node, const char16_t* name, int highest, bool& has, uint8_t& value) {
        int n = 0;
        if (FindAttribute(node, name) && layoutInteger(node, name, n) && n >= 0 && n <= highest)
        {
            has = true;
            value = static_cast<uint8_t>(n);
        }
    };
    if (const XmlNode* a = childNamed(dxf, u"alignment"))
    {
        keyword(*a, u"horizontal", kDxfHorizontal, 8, rule.hasHorizontal, rule.horizontal);
        keyword(*a, u"vertical", kDxfVertical, 5, rule.hasVertical, rule.vertical);
        flag(*a, u"wrapText", rule.hasWrap, rule.wrap);
        flag(*a, u"shrinkToFit", rule.hasShrink, rule.shrink);
        number(*a, u"textRotation", 255, rule.hasRotation, rule.rotation);
        // Rotations run from 0 to 180, with 255 as the special value for stacked text, so 181 to
        // 254 mean nothing and are dropped again after the general range test.
        if (rule.hasRotation && rule.rotation > 180 && rule.rotation != 255)
            rule.hasRotation = false;
        number(*a, u"indent", 15, rule.hasIndent, rule.indent);
    }
    if (const XmlNode* p = childNamed(dxf, u"protection"))
    {
        flag(*p, u"locked", rule.hasLocked, rule.locked);
        flag(*p, u"hidden", rule.hasHidden, rule.hidden);
    }
}

// Fourteen names whose places are the stored style numbers; reading searches 14 of them and
// writing refuses a style above 13.
const wchar_t* const kDxfBorderStyles[] = {L"none",          L"thin",       L"medium",           L"dashed",
                                         L"dotted",        L"thick",      L"double",           L"hair",
                                         L"mediumDashed",  L"dashDot",    L"mediumDashDot",    L"dashDotDot",
                                         L"mediumDashDotDot", L"slantDashDot"};
// In the order of the rule's sides, which are read and written by the same index.
const char16_t* const kDxfSides[] = {u"left", u"right", u"top", u"bottom"};

// The border's sides a dxf gives (a side element with a style; one without
// leaves the cell's side as it is) and its number format's code.
void readBordersAndNumber(const XmlNode& dxf, SheetFeatures::ConditionalFormat::Rule& rule)
{
    if (const XmlNode* border = childNamed(dxf, u"border"))
        for (int i = 0; i < 4; ++i)
        {
            const XmlNode* side = childNamed(*border, kDxfSides[i]);
            const zvstring* style = side ? FindAttribute(*side, u"style") : nullptr;
            // "none" is a name of the list too, at 0, so a side that says it counts as set and
            // removes the cell's line, unlike a side without a style.
            for (int k = 0; style && k < 14; ++k)
                if (*style == zvstring(kDxfBorderStyles[k]))
                {
                    SheetFeatures::ConditionalFormat::Rule::Side& s = rule.sides[i];
                    s.set = true;
                    s.style = static_cast<uint8_t>(k);
                    s.hasColour = readColour(childNamed(*side, u"color"), s.colour);
                }
        }
    if (const XmlNode* number = childNamed(dxf, u"numFmt"))
        if (const zvstring* code = FindAttribute(*number, u"formatCode"))
            if (!code->empty() && code->size() <= 255)
            {
                // Only the code matters; an element that gives just an id leaves the rule without
                // a number format. Codes above 255 units are passed over.
                rule.hasNumberFormat = true;
                putText(code, rule.numberFormat);
            }
}

// What the rule's dxf sets of the font, the fill, the alignment, the
// protection, the border and the number format.
void readDifferentialFormat(const XmlNode& dxf, SheetFeatures::ConditionalFormat::Rule& rule)
{
    if (const XmlNode* font = childNamed(dxf, u"font"))
    {
        readToggle(*font, u"b", rule.hasBold, rule.bold);
        readToggle(*font, u"i", rule.hasItalic, rule.italic);
        readToggle(*font, u"strike", rule.hasStrike, rule.strike);
        rule.hasFontColour = readColour(childNamed(*font, u"color"), rule.fontColour);
        if (const XmlNode* u = childNamed(*font, u"u"))
        {
            // Single without a value.
            const zvstring* value = FindAttribute(*u, u"val");
            // With a value the name decides. Without one the test turns to the code, and 1 is the
            // single underline.
            for (const auto& kind : kDxfUnderlines)
                if (value ? *value == zvstring(kind.first) : kind.second == 1)
                {
                    rule.hasUnderline = true;
                    rule.underline = kind.second;
                }
        }
    }
    readAlignment(dxf, rule);
    readBordersAndNumber(dxf, rule);
    const XmlNode* fill = childNamed(dxf, u"fill");
    const XmlNode* pattern = fill ? childNamed(*fill, u"patternFill") : nullptr;
    // The fill comes last in this function, so the early returns from here on skip nothing else.
    if (!pattern)
        return;
    // A missing pattern type counts as solid; any other pattern leaves the rule without a fill.
    const zvstring* type = FindAttribute(*pattern, u"patternType");
    if (type && *type != zvstring(L"solid"))
        return;
    // A solid fill of a dxf has its colour as the background; some
    // writers give it as the foreground only.
    rule.hasFill = readColour(childNamed(*pattern, u"bgColor"), rule.fillColour) ||
                   readColour(childNamed(*pattern, u"fgColor"), rule.fillColour);
}

// The conditionalFormatting elements' cellIs and expression rules, each
// format's in order of priority, with what their dxfs set; other rules are
// counted as left out.
void readConditionalFormats(const std::vector<XmlNode>& formats, const XmlNode* dxfs, SheetFeatures& layout)
{
    static const wchar_t* const comparisons[] = {L"between", L"notBetween", L"equal", L"notEqual", L"greaterThan",
                                                 L"lessThan", L"greaterThanOrEqual", L"lessThanOrEqual"};
    // A rule names its format by place among the dxf elements, so only those are gathered and
    // their order is kept.
    std::vector<const XmlNode*> differential;
    if (dxfs)
        for (const XmlNode::Child& c : dxfs->Children())
            if (isMainChild(c, u"dxf"))
                differential.push_back(&c.second);
    for (const XmlNode& node : formats)
    {
        SheetFeatures::ConditionalFormat format;
        if (const zvstring* sqref = FindAttribute(node, u"sqref"))
            areasOfList(*sqref, format.areas);
        std::vector<std::pair<int, SheetFeatures::ConditionalFormat::Rule>> rules;
        int left = 0;
        for (const XmlNode::Child& c : node.Children())
        {
            if (!isMainChild(c, u"cfRule"))
                continue;
            // Counts the rule as left out in advance, and the count is taken back at the end once
            // the rule is accepted. So each continue in between counts the loss without saying so.
            ++left;
            const zvstring* type = FindAttribute(c.second, u"type");
            SheetFeatures::ConditionalFormat::Rule rule;
            if (!type || (*type != zvstring(L"cellIs") && *type != zvstring(L"expression")))
                continue;
            rule.formulaRule = *type == zvstring(L"expression");
            // An expression rule has no comparison and skips this; a cellIs rule without a known
            // operator is left out.
            if (!rule.formulaRule)
            {
                const zvstring* comparison = FindAttribute(c.second, u"operator");
                int found = -1;
                for (int i = 0; i < 8 && comparison && found < 0; ++i)
                    if (*comparison == zvstring(comparisons[i]))
                        found = i;
                if (found < 0)
                    continue;
                rule.comparison = static_cast<uint8_t>(found);
            }
            int formulas = 0;
            // The first formula goes to formula1 and later ones are appended to formula2. Three of
            // them would run together there, but the count below then refuses the rule.
            for (const XmlNode::Child& f : c.second.Children())
                if (isMainChild(f, u"formula"))
                    putText(&f.second.Text(), ++formulas == 1 ? rule.formula1 : rule.formula2);
            // Comparisons 0 and 1, between and notBetween, need two formulas; the other
            // comparisons and expression rules need one.
            const int wanted = rule.formulaRule || rule.comparison > 1 ? 1 : 2;
            if (formulas != wanted || rule.formula1.m_ulCount == 0)
                continue;
            // A rule without a dxfId is fine and sets no format. One whose id cannot be read or
            // points past the list is left out, since what it would show is unknown.
            int dxf = -1;
            if (FindAttribute(c.second, u"dxfId") &&
                (!layoutInteger(c.second, u"dxfId", dxf) || dxf < 0 ||
                 static_cast<size_t>(dxf) >= differential.size()))
                continue;
            if (dxf >= 0)
                readDifferentialFormat(*differential[static_cast<size_t>(dxf)], rule);
            // A rule without a readable priority gets 0 and so sorts ahead of those numbered from
            // 1.
            int priority = 0;
            if (!layoutInteger(c.second, u"priority", priority))
                priority = 0;
            rules.emplace_back(priority, rule);
            --left;
        }
        // Stable, so rules of equal priority keep the order they have in the file.
        std::stable_sort(rules.begin(), rules.end(),
                         [](const std::pair<int, SheetFeatures::ConditionalFormat::Rule>& a,
                            const std::pair<int, SheetFeatures::ConditionalFormat::Rule>& b) {
                             return a.first < b.first;
                         });
        for (auto& r : rules)
            format.rules.push_back(r.second);
        // Without an area its accepted rules are lost as well and join the count. Two accepted
        // rules and one refused then give 3.
        if (format.areas.empty() || format.rules.empty())
            left += static_cast<int>(format.rules.size());
        else
            layout.conditionalFormats.push_back(format);
        layout.formatRulesLeftOut += left;
    }
}

// A rule Write writes: of a format with areas, with the formulas its
// comparison needs.
bool ruleWritten(const SheetFeatures::ConditionalFormat& format, const SheetFeatures::ConditionalFormat::Rule& rule)
{
    // FirstDifferentialFormat, WriteDifferentialFormats and writeConditionalFormats all ask this.
    // If one of them judged a rule differently, the dxf ids of the rules after it would point at
    // the wrong formats.
    return !listOfAreas(format.areas).empty() && rule.comparison <= 7 && rule.formula1.m_ulCount > 0 &&
           (rule.formulaRule || rule.comparison > 1 || rule.formula2.m_ulCount > 0);
}

// Puts a full alpha in front: 0x336699 becomes "FF336699", which readColour reads back to the same
// number.
zvstring colourText(uint32_t colour)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "FF%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return zvstring(buffer, buffer + 8);
}

XmlNode colourNode(uint32_t colour)
{
    XmlNode node;
    SetAttribute(node, u"rgb", colourText(colour));
    return node;
}

// Builds a part only when the rule sets something of it, because an element that is there would
// override the cell's own format. numberFormatId comes from the caller, which knows the ids
// already used.
XmlNode differentialFormat(const SheetFeatures::ConditionalFormat::Rule& rule, int numberFormatId)
{
    XmlNode dxf;
    if (rule.hasBold || rule.hasItalic || rule.hasFontColour || rule.hasStrike || rule.hasUnderline)
    {
        XmlNode font;
        const std::pair<bool, bool> toggles[] = {
            {rule.hasBold, rule.bold}, {rule.hasItalic, rule.italic}, {rule.hasStrike, rule.strike}};
        const char16_t* const names[] = {u"b", u"i", u"strike"};
        for (int i = 0; i < 3; ++i)
            if (toggles[i].first)
            {
                XmlNode toggle;
                // On is the bare element and off needs val="0"; leaving the element out would mean
                // neither, but the cell's own setting.
                if (!toggles[i].second)
                    SetAttribute(toggle, u"val", zvstring(L"0"));
                font.Children().emplace_back(mainName(names[i]), std::move(toggle));
            }
        for (const auto& kind : kDxfUnderlines)
            if (rule.hasUnderline && rule.underline == kind.second)
            {
                XmlNode u;
                // A bare u element already means single, so only the other kinds carry a value.
                if (kind.second != 1)
                    SetAttribute(u, u"val", zvstring(kind.first));
                font.Children().emplace_back(mainName(u"u"), std::move(u));
            }
        if (rule.hasFontColour)
            font.Children().emplace_back(mainName(u"color"), colourNode(rule.fontColour));
        dxf.Children().emplace_back(mainName(u"font"), std::move(font));
    }
    if (rule.hasNumberFormat)
    {
        XmlNode number;
        SetAttribute(number, u"numFmtId", integerText(numberFormatId));
        SetAttribute(number, u"formatCode", csText(rule.numberFormat));
        dxf.Children().emplace_back(mainName(u"numFmt"), std::move(number));
    }
    if (rule.hasFill)
    {
        XmlNode pattern;
        SetAttribute(pattern, u"patternType", zvstring(L"solid"));
        // The same colour goes in as foreground and as background, so a reader finds it whichever
        // of the two it takes for a solid fill.
        pattern.Children().emplace_back(mainName(u"fgColor"), colourNode(rule.fillColour));
        pattern.Children().emplace_back(mainName(u"bgColor"), colourNode(rule.fillColour));
        XmlNode fill;
        fill.Children().emplace_back(mainName(u"patternFill"), std::move(pattern));
        dxf.Children().emplace_back(mainName(u"fill"), std::move(fill));
    }
    const auto flag = [](XmlNode& node, const char16_t* name, bool value) {
        SetAttribute(node, name, zvstring(value ? L"1" : L"0"));
    };
    if (rule.hasHorizontal || rule.hasVertical || rule.hasWrap || rule.hasRotation || rule.hasIndent || rule.hasShrink)
    {
        XmlNode a;
        // Tested before the word is looked up, as the number could otherwise lead past the end of
        // the list.
        if (rule.hasHorizontal && rule.horizontal < 8)
            SetAttribute(a, u"horizontal", zvstring(kDxfHorizontal[rule.horizontal]));
        if (rule.hasVertical && rule.vertical < 5)
            SetAttribute(a, u"vertical", zvstring(kDxfVertical[rule.vertical]));
        if (rule.hasRotation)
            SetAttribute(a, u"textRotation", integerText(rule.rotation));
        if (rule.hasWrap)
            flag(a, u"wrapText", rule.wrap);
        if (rule.hasIndent)
            SetAttribute(a, u"indent", integerText(rule.indent));
        if (rule.hasShrink)
            flag(a, u"shrinkToFit", rule.shrink);
        dxf.Children().emplace_back(mainName(u"alignment"), std::move(a));
    }
    if (rule.hasLocked || rule.hasHidden)
    {
        XmlNode p;
        if (rule.hasLocked)
            flag(p, u"locked", rule.locked);
        if (rule.hasHidden)
            flag(p, u"hidden", rule.hidden);
        dxf.Children().emplace_back(mainName(u"protection"), std::move(p));
    }
    bool anySide = false;
    for (const SheetFeatures::ConditionalFormat::Rule::Side& side : rule.sides)
        anySide = anySide || side.set;
    if (anySide)
    {
        XmlNode border;
        for (int i = 0; i < 4; ++i)
        {
            const SheetFeatures::ConditionalFormat::Rule::Side& side = rule.sides[i];
            // A style without a name drops this side alone. The test also keeps the lookup below
            // inside the list.
            if (!side.set || side.style > 13)
                continue;
            XmlNode line;
            SetAttribute(line, u"style", zvstring(kDxfBorderStyles[side.style]));
            if (side.hasColour)
                line.Children().emplace_back(mainName(u"color"), colourNode(side.colour));
            else
            {
                // A side without a known RGB is written with the automatic colour.
                XmlNode automatic;
                SetAttribute(automatic, u"auto", zvstring(L"1"));
                line.Children().emplace_back(mainName(u"color"), std::move(automatic));
            }
            border.Children().emplace_back(mainName(kDxfSides[i]), std::move(line));
        }
        dxf.Children().emplace_back(mainName(u"border"), std::move(border));
    }
    return dxf;
}

void writeAutoFilter(const SheetFeatures& layout, SheetOpaqueFilterData& record)
{
    // An area that is not whole has no reference to write, and without one the columns mean
    // nothing either.
    if (!layout.hasAutoFilter || !wholeArea(layout.autoFilter))
        return;
    XmlNode* filter = newSlot(record, kSheetAutoFilter);
    SetAttribute(*filter, u"ref", refOfArea(layout.autoFilter));
    for (const SheetFeatures::FilterColumn& column : layout.filterColumns)
    {
        // The same limits readAutoFilter and readFilterColumn set: the column inside the area and
        // one or two conditions.
        if (column.column < 0 || column.column > layout.autoFilter.lastColumn - layout.autoFilter.firstColumn ||
            column.conditions.empty() || column.conditions.size() > 2)
            continue;
        XmlNode conditions;
        if (column.picked)
            for (const SheetFeatures::FilterCondition& c : column.conditions)
            {
                XmlNode value;
                SetAttribute(value, u"val", csText(c.value));
                conditions.Children().emplace_back(mainName(u"filter"), std::move(value));
            }
        else
        {
            // Joining by and says something only when there are two conditions; the attribute is
            // left out for one.
            if (column.joinAnd && column.conditions.size() == 2)
                SetAttribute(conditions, u"and", zvstring(L"1"));
            for (const SheetFeatures::FilterCondition& c : column.conditions)
            {
                // An unknown comparison ends the loop early, and the count after it then differs
                // and drops the column. So a column is written with all its conditions or not at
                // all.
                if (c.comparison < 1 || c.comparison > 6)
                    break;
                XmlNode condition;
                // Equal is the meaning of a missing operator, as readFilterColumn takes it.
                if (c.comparison != SheetFeatures::FilterCondition::EEqual)
                    SetAttribute(condition, u"operator", zvstring(kFilterComparisons[c.comparison]));
                SetAttribute(condition, u"val", csText(c.value));
                conditions.Children().emplace_back(mainName(u"customFilter"), std::move(condition));
            }
            if (conditions.Children().size() != column.conditions.size())
                continue;
        }
        XmlNode node;
        SetAttribute(node, u"colId", integerText(column.column));
        node.Children().emplace_back(mainName(column.picked ? u"filters" : u"customFilters"), std::move(conditions));
        filter->Children().emplace_back(mainName(u"filterColumn"), std::move(node));
    }
}

// firstDxf is the sheet's first place in the workbook's list of formats and goes up by one for
// each rule written. WriteDifferentialFormats must add its formats in this same order of formats
// and rules.
void writeConditionalFormats(const SheetFeatures& layout, int firstDxf, SheetOpaqueFilterData& record)
{
    static const wchar_t* const comparisons[] = {L"between", L"notBetween", L"equal", L"notEqual", L"greaterThan",
                                                 L"lessThan", L"greaterThanOrEqual", L"lessThanOrEqual"};
    // Runs on over all formats of the sheet, from 1, so the order in the layout becomes the order
    // of priority.
    int priority = 0;
    for (const SheetFeatures::ConditionalFormat& format : layout.conditionalFormats)
    {
        XmlNode node;
        SetAttribute(node, u"sqref", listOfAreas(format.areas));
        for (const SheetFeatures::ConditionalFormat::Rule& rule : format.rules)
        {
            if (!ruleWritten(format, rule))
                continue;
            XmlNode r;
            SetAttribute(r, u"type", zvstring(rule.formulaRule ? L"expression" : L"cellIs"));
            SetAttribute(r, u"dxfId", integerText(firstDxf++));
            SetAttribute(r, u"priority", integerText(++priority));
            if (!rule.formulaRule)
                SetAttribute(r, u"operator", zvstring(comparisons[rule.comparison]));
            const CsString* formulas[] = {&rule.formula1, &rule.formula2};
            // Formula2 is written for the two between comparisons alone, the same rule by which
            // the reader expects it.
            const int count = rule.formulaRule || rule.comparison > 1 ? 1 : 2;
            for (int i = 0; i < count; ++i)
            {
                XmlNode formula;
                formula.Text() = csText(*formulas[i]);
                r.Children().emplace_back(mainName(u"formula"), std::move(formula));
            }
            node.Children().emplace_back(mainName(u"cfRule"), std::move(r));
        }
        // A format whose rules were all skipped leaves no element. The others are added to what
        // the record already holds.
        if (!node.Children().empty())
            record.conditionalFormatting.push_back(std::move(node));
    }
}

bool noteInSheet(const SheetFeatures::Note& n)
{
    // The largest row and column of a worksheet part, counted from 0. The comments, their drawing
    // and the relationship count all use this test, so they agree on which notes exist.
    return n.row >= 0 && n.column >= 0 && n.row <= 1048575 && n.column <= 16383;
}

int linksOutCount(const SheetFeatures& layout)
{
    // Counts exactly the links that WriteRelationships gives ids to. They take ids 1 to this
    // number, and the ids of notes, tables, drawing and background are counted on from there.
    int count = 0;
    for (const SheetFeatures::Hyperlink& h : layout.hyperlinks)
        if (wholeArea(h.area) && linksOut(h))
            ++count;
    return count;
}

bool hasNotes(const SheetFeatures& layout)
{
    // One note inside the sheet is enough, since the two relationships are for the parts and not
    // for single notes.
    for (const SheetFeatures::Note& n : layout.notes)
        if (noteInSheet(n))
            return true;
    return false;
}

// The pictures' drawing comes after the links, the notes' two parts and
// the tables.
int drawingRelationshipId(const SheetFeatures& layout)
{
    // With two outer links, notes and one table, the links are 1 and 2, the comments 3, their
    // drawing 4, the table 5, and so the drawing is 6.
    return linksOutCount(layout) + (hasNotes(layout) ? 2 : 0) + static_cast<int>(layout.tables.size()) + 1;
}

int backgroundRelationshipId(const SheetFeatures& layout)
{
    // Directly after the drawing, or in its place when the sheet has none; in the example of the
    // drawing's id it would be 7.
    return drawingRelationshipId(layout) + (XlsxSheetFeatures::HasDrawing(layout) ? 1 : 0);
}

// Escaped text as an attribute value: its line breaks and tabs as
// references (a reader turns them into spaces where they stand as they are).
void appendAttributeText(std::string& out, const std::string& escaped)
{
    // Takes text whose markup is escaped already. Done the other way round, the & of these
    // references would be escaped itself.
    for (char c : escaped)
        if (c == '\n')
            out += "&#10;";
        else if (c == '\t')
            out += "&#9;";
        else
            out.push_back(c);
}

// A filtered column of a table's filter as its filterColumn element: the
// values picked or the conditions; empty for one the element cannot hold
// (past the table's count of columns, no condition or more than two).
std::string filterColumnText(const SheetFeatures::FilterColumn& column, int count)
{
    // count is the number of the table's columns, so the last id allowed is one less.
    if (column.column < 0 || column.column >= count || column.conditions.empty() || column.conditions.size() > 2)
        return std::string();
    std::string out = "<filterColumn colId=\"" + std::to_string(column.column) + "\">";
    if (column.picked)
    {
        out += "<filters>";
        for (const SheetFeatures::FilterCondition& c : column.conditions)
        {
            out += "<filter val=\"";
            AppendXmlText(out, escapedText(c.value));
            out += "\"/>";
        }
        return out + "</filters></filterColumn>";
    }
    out += column.joinAnd && column.conditions.size() == 2 ? "<customFilters and=\"1\">" : "<customFilters>";
    for (const SheetFeatures::FilterCondition& c : column.conditions)
    {
        // Returns empty and drops what was built, so a column never goes out with some of its
        // conditions missing.
        if (c.comparison < 1 || c.comparison > 6)
            return std::string();
        out += "<customFilter";
        if (c.comparison != SheetFeatures::FilterCondition::EEqual)
            out += " operator=\"" + ToUtf8(zvstring(kFilterComparisons[c.comparison])) + "\"";
        out += " val=\"";
        AppendXmlText(out, escapedText(c.value));
        out += "\"/>";
    }
    return out + "</customFilters></filterColumn>";
}

} // namespace

std::string XlsxSheetFeatures::TablePart(const SheetFeatures::Table& table, int id)
{
    // Builds the part as text. Everything taken from the table goes through escapedText and
    // AppendXmlText, apart from references and numbers.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"" +
                      std::to_string(id) + "\" name=\"";
    std::string name;
    AppendXmlText(name, escapedText(table.name));
    out += name + "\" displayName=\"" + name + "\" ref=\"" + ToUtf8(refOfArea(table.area)) + "\"";
    if (!table.headerRow)
        out += " headerRowCount=\"0\"";
    if (table.totalsRow)
        out += " totalsRowCount=\"1\"";
    out += ">";
    if (table.headerRow)
    {
        // The filter covers the heading and the data but not the totals: a table on A1:C10 with a
        // totals row filters A1:C9. A table of one row is not shrunk, as its area would turn
        // inside out.
        TB_Engine::TSheetArea filtered = table.area;
        if (table.totalsRow && filtered.lastRow > filtered.firstRow)
            --filtered.lastRow;
        out += "<autoFilter ref=\"" + ToUtf8(refOfArea(filtered)) + "\"";
        std::string columns;
        for (const SheetFeatures::FilterColumn& column : table.filterColumns)
            columns += filterColumnText(column, static_cast<int>(table.columns.size()));
        out += columns.empty() ? "/>" : ">" + columns + "</autoFilter>";
    }
    out += "<tableColumns count=\"" + std::to_string(table.columns.size()) + "\">";
    for (size_t k = 0; k < table.columns.size(); ++k)
    {
        // Column ids count from 1, while the filter's column ids count from 0.
        out += "<tableColumn id=\"" + std::to_string(k + 1) + "\" name=\"";
        AppendXmlText(out, escapedText(table.columns[k]));
        out += "\"/>";
    }
    out += "</tableColumns>";
    // Without a style name the stripes and marked columns are not written either, as they are
    // attributes of the style's element.
    if (table.styleName.m_ulCount > 0)
    {
        out += "<tableStyleInfo name=\"";
        AppendXmlText(out, escapedText(table.styleName));
        out += std::string("\" showFirstColumn=\"") + (table.firstColumn ? "1" : "0") + "\" showLastColumn=\"" +
               (table.lastColumn ? "1" : "0") + "\" showRowStripes=\"" + (table.rowStripes ? "1" : "0") +
               "\" showColumnStripes=\"" + (table.columnStripes ? "1" : "0") + "\"/>";
    }
    out += "</table>";
    return out;
}

void XlsxSheetFeatures::WriteTableRelationships(const SheetFeatures& layout, const std::vector<zvstring>& targets,
                                                ORX::OfficeOpenXML::MsoxRelationshipList& relationships)
{
    using ORX::OfficeOpenXML::MsoxRelationship;
    // The same sum as in Write, where the tablePart elements get their ids. A change to what comes
    // before the tables has to be made in both and in drawingRelationshipId.
    const int32_t first = linksOutCount(layout) + (hasNotes(layout) ? 2 : 0) + 1;
    // targets[k] belongs to tables[k]; a surplus on either side gets no relationship.
    for (size_t k = 0; k < targets.size() && k < layout.tables.size(); ++k)
        relationships.AddRelationship(ORX::OfficeOpenXML::MsoxRelationshipPtr(
            new MsoxRelationship(first + static_cast<int32_t>(k), new zvstring(kTableRelationship),
                                 new zvstring(targets[k]), MsoxRelationship::Internal)));
}

void XlsxSheetFeatures::WriteDrawingRelationship(const SheetFeatures& layout, const zvstring& target,
                                                 ORX::OfficeOpenXML::MsoxRelationshipList& relationships)
{
    using ORX::OfficeOpenXML::MsoxRelationship;
    // Adds the relationship whatever the layout holds, while Write refers to this id only when
    // HasDrawing is true. Calls should follow the same condition.
    relationships.AddRelationship(ORX::OfficeOpenXML::MsoxRelationshipPtr(
        new MsoxRelationship(drawingRelationshipId(layout), new zvstring(kDrawingRelationship), new zvstring(target),
                             MsoxRelationship::Internal)));
}

void XlsxSheetFeatures::WriteBackgroundRelationship(const SheetFeatures& layout, const zvstring& target,
                                                    ORX::OfficeOpenXML::MsoxRelationshipList& relationships)
{
    using ORX::OfficeOpenXML::MsoxRelationship;
    // The counterpart of the picture element Write makes when the layout has a background; both
    // take the id from backgroundRelationshipId.
    relationships.AddRelationship(ORX::OfficeOpenXML::MsoxRelationshipPtr(
        new MsoxRelationship(backgroundRelationshipId(layout), new zvstring(kImageRelationship), new zvstring(target),
                             MsoxRelationship::Internal)));
}

int64_t XlsxSheetFeatures::LineSize(const TB_Engine::ISpreadSheet& sheet, bool rows, int line)
{
    const TB_Engine::TRowColRuns& runs = rows ? sheet.Rows() : sheet.Columns();
    const int fallback = rows ? sheet.DefaultRowHeight() : sheet.DefaultColumnWidth();
    const TB_Engine::TRowColInfo* info = runs.Find(line);
    // A line that no run covers has the sheet's default size.
    if (!info)
        return fallback;
    // Hidden comes before size, so a hidden line takes no room whatever size it keeps. A negative
    // size stands for the default.
    return info->hidden ? 0 : (info->size < 0 ? fallback : info->size);
}

int64_t XlsxSheetFeatures::LineStart(const TB_Engine::ISpreadSheet& sheet, bool rows, int line)
{
    const TB_Engine::TRowColRuns& runs = rows ? sheet.Rows() : sheet.Columns();
    const int fallback = rows ? sheet.DefaultRowHeight() : sheet.DefaultColumnWidth();
    // Starts as if all lines before this one had the default size and then corrects for the runs,
    // so the work depends on the number of runs and not of lines.
    int64_t at = static_cast<int64_t>(line) * fallback;
    for (const TB_Engine::TRowColRuns::Entry& e : runs)
    {
        // Relies on the runs being in order of their first line; the first one at or after line
        // ends the search.
        if (e.first >= line)
            break;
        // Counts the run's lines before this one. With a default of 255 and rows 2 to 4 at 300,
        // the start of row 4 is 1020 plus 2 times 45, so 1110.
        const int64_t lines = std::min(e.last, line - 1) - e.first + 1;
        const int64_t own = e.info.hidden ? 0 : (e.info.size < 0 ? fallback : e.info.size);
        at += lines * (own - fallback);
    }
    return at;
}

bool XlsxSheetFeatures::HasDrawing(const TB_Engine::SheetFeatures& layout)
{
    // Counts a shape even if no preset can draw it, so the drawing's id does not depend on how the
    // shapes turn out.
    return !layout.pictures.empty() || !layout.shapes.empty() || !layout.charts.empty();
}


namespace {

// A drawn shape's preset geometry (a:prstGeom with its adjust values,
// worked out on its own extent in EMUs) as UTF-8 bytes; false for a shape
// no preset draws as its drawn type does.
bool PresetGeometry(const SheetFeatures::Shape& s, int64_t width, int64_t height, std::string& xml)
{
    // xml is meaningful only when true is returned; on false it keeps whatever it held before.
    ShapePreset preset;
    if (!ShapePresetOf(s, width, height, preset))
        return false;
    xml = "<a:prstGeom prst=\"" + preset.name + "\">";
    // No values means the preset's defaults, for which the list stays empty.
    if (preset.values.empty())
        xml += "<a:avLst/>";
    else
    {
        xml += "<a:avLst>";
        for (size_t k = 0; k < preset.values.size(); ++k)
            xml += "<a:gd name=\"" + preset.names[k] + "\" fmla=\"val " + std::to_string(preset.values[k]) + "\"/>";
        xml += "</a:avLst>";
    }
    xml += "</a:prstGeom>";
    return true;
}

} // namespace

int XlsxSheetFeatures::ShapesNotWritten(const SheetFeatures& layout)
{
    std::string xml;
    // The extent of 0 by 0 is good enough for counting: ShapePresetOf turns a shape away before it
    // looks at the size, which only affects the adjust values.
    return static_cast<int>(std::count_if(layout.shapes.begin(), layout.shapes.end(), [&](const SheetFeatures::Shape& s) {
        return !PresetGeometry(s, 0, 0, xml);
    }));
}

std::string XlsxSheetFeatures::PicturesDrawingPart(const TB_Engine::ISpreadSheet& sheet)
{
    // Each drawing object sits in a two-cell anchor, pictures first, then charts, then shapes.
    // Anchors are worked out from the sheet's present row heights and column widths, so the boxes
    // fit the sheet as it is saved.
    const SheetFeatures& layout = sheet.Features();
    const auto size = [&sheet](bool rows, int line) { return XlsxSheetFeatures::LineSize(sheet, rows, line); };
    const auto start = [&sheet](bool rows, int line) { return XlsxSheetFeatures::LineStart(sheet, rows, line); };
    const bool columns = false, rows = true;
    const int64_t emu = 635; // a twip
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    // An anchor's place: its corners as the drawing writes them, and its
    // box on the sheet in EMUs.
    struct Place
    {
        std::string corners;
        int64_t left, top, width, height;
    };
    const auto placeOf = [&](const SheetFeatures::Anchor& p) {
        // Offsets are parts of the cell, 1024 to a column's width and 256 to a row's height. Half
        // of a column of 960 twips is 512, which gives 960 * 512 * 635 / 1024 = 304800 EMUs.
        // Multiplying first keeps the precision.
        const int64_t fromX = size(columns, p.firstColumn) * p.firstColumnOffset * emu / 1024;
        const int64_t fromY = size(rows, p.firstRow) * p.firstRowOffset * emu / 256;
        const int64_t toX = size(columns, p.lastColumn) * p.lastColumnOffset * emu / 1024;
        const int64_t toY = size(rows, p.lastRow) * p.lastRowOffset * emu / 256;
        Place place;
        place.left = start(columns, p.firstColumn) * emu + fromX;
        place.top = start(rows, p.firstRow) * emu + fromY;
        // An anchor whose far corner lies before its near one gives a width of 0 and not a
        // negative extent.
        place.width = std::max<int64_t>(start(columns, p.lastColumn) * emu + toX - place.left, 0);
        place.height = std::max<int64_t>(start(rows, p.lastRow) * emu + toY - place.top, 0);
        const auto corner = [](const char* name, int column, int64_t columnOffset, int row, int64_t rowOffset) {
            return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(column) + "</xdr:col><xdr:colOff>" +
                   std::to_string(columnOffset) + "</xdr:colOff><xdr:row>" + std::to_string(row) +
                   "</xdr:row><xdr:rowOff>" + std::to_string(rowOffset) + "</xdr:rowOff></xdr:" + name + ">";
        };
        static const char* const placements[] = {"twoCell", "oneCell", "absolute"};
        // The remainder keeps an unexpected placement number inside the list.
        place.corners = std::string("<xdr:twoCellAnchor editAs=\"") + placements[p.placement % 3] + "\">" +
                        corner("from", p.firstColumn, fromX, p.firstRow, fromY) +
                        corner("to", p.lastColumn, toX, p.lastRow, toY);
        return place;
    };
    // Attribute values keep their line breaks and tabs as references (a
    // reader turns them into spaces where they stand as they are).
    const auto attribute = [&out](const CsString& text) {
        // Markup is escaped first and line breaks after it, as appendAttributeText needs it.
        std::string escaped;
        AppendXmlText(escaped, text);
        appendAttributeText(out, escaped);
    };
    // Begins by closing the quotes of the id attribute, so the text before a call must end right
    // after the id's number.
    const auto names = [&](const CsString& name, const CsString& description, const std::string& fallback) {
        out += "\" name=\"";
        if (name.m_ulCount > 0)
            attribute(name);
        else
            out += fallback;
        out += "\"";
        if (description.m_ulCount > 0)
        {
            out += " descr=\"";
            attribute(description);
            out += "\"";
        }
    };
    // Numbers the objects across all three kinds. The object id is k + 1, while pictures and
    // charts use k itself as their relationship number. Shapes come last because they have no
    // relationship and would leave gaps.
    int k = 0;
    for (const SheetFeatures::Picture& p : layout.pictures)
    {
        const Place place = placeOf(p);
        ++k;
        out += place.corners;
        out += "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(k + 1);
        names(p.name, p.description, "Picture " + std::to_string(k));
        out += "/><xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
               "<xdr:blipFill><a:blip r:embed=\"rId" +
               std::to_string(k) + "\"/>";
        // The crops in thousandths of a percent of the picture's size.
        const auto percent = [](int crop) { return std::to_string(static_cast<int64_t>(crop) * 100000 / 65536); };
        // The crops are stored as parts of 65536: 16384 is a quarter and becomes 25000.
        if (p.cropLeft || p.cropTop || p.cropRight || p.cropBottom)
            out += "<a:srcRect l=\"" + percent(p.cropLeft) + "\" t=\"" + percent(p.cropTop) + "\" r=\"" +
                   percent(p.cropRight) + "\" b=\"" + percent(p.cropBottom) + "\"/>";
        out += "<a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
               "<xdr:spPr><a:xfrm><a:off x=\"" +
               std::to_string(place.left) + "\" y=\"" + std::to_string(place.top) + "\"/><a:ext cx=\"" +
               std::to_string(place.width) + "\" cy=\"" + std::to_string(place.height) +
               "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
               "<xdr:clientData/></xdr:twoCellAnchor>";
    }
    // The charts after the pictures, their parts' relationships after the
    // pictures' too.
    for (const SheetFeatures::Chart& c : layout.charts)
    {
        const Place place = placeOf(c);
        ++k;
        out += place.corners;
        out += XlsxChartPart::Frame(k + 1, c.name, k) + "<xdr:clientData/></xdr:twoCellAnchor>";
    }
    const auto colour = [](uint32_t rgb) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
        return std::string("<a:solidFill><a:srgbClr val=\"") + hex + "\"/></a:solidFill>";
    };
    int drawn = 0;
    for (const SheetFeatures::Shape& s : layout.shapes)
    {
        // Not constant, because a shape that stands on its side has its box turned back below.
        Place place = placeOf(s);
        // Its geometry on its own extent, which a quarter turn swaps.
        const bool quarter = s.rotation / 60000 % 180 >= 45 && s.rotation / 60000 % 180 < 135;
        std::string geometry;
        // Comes before the counters move, so a shape that is not drawn leaves no gap in the
        // numbers or the fallback names.
        if (!PresetGeometry(s, quarter ? place.height : place.width, quarter ? place.width : place.height, geometry))
            continue;
        ++k, ++drawn;
        out += place.corners;
        out += "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + std::to_string(k + 1);
        names(s.name, s.description, (s.textBox ? "TextBox " : "Shape ") + std::to_string(drawn));
        out += std::string("/><xdr:cNvSpPr") + (s.textBox ? " txBox=\"1\"" : "") + "/></xdr:nvSpPr><xdr:spPr><a:xfrm";
        if (s.rotation)
            out += " rot=\"" + std::to_string(s.rotation) + "\"";
        if (s.flipHorizontal)
            out += " flipH=\"1\"";
        if (s.flipVertical)
            out += " flipV=\"1\"";
        // A shape turned nearer a quarter than a half stands on the sheet
        // in its turned box; its own box is that one turned back.
        const int degrees = s.rotation / 60000 % 180;
        // Rotation counts 60000 to a degree, and modulo 180 puts 90 and 270 together. A box of 200
        // by 100 at 0, 0 moves to 50, -50 and becomes 100 by 200, with its centre still at 100,
        // 50.
        if (degrees >= 45 && degrees < 135)
        {
            place.left += (place.width - place.height) / 2;
            place.top += (place.height - place.width) / 2;
            std::swap(place.width, place.height);
        }
        out += "><a:off x=\"" + std::to_string(place.left) + "\" y=\"" + std::to_string(place.top) +
               "\"/><a:ext cx=\"" + std::to_string(place.width) + "\" cy=\"" + std::to_string(place.height) +
               "\"/></a:xfrm>" + geometry;
        out += s.filled ? colour(s.fillColour) : std::string("<a:noFill/>");
        out += "<a:ln w=\"" + std::to_string(s.lineWidth) + "\">" +
               (s.outlined ? colour(s.lineColour) : std::string("<a:noFill/>")) + "</a:ln></xdr:spPr>";
        // A text box gets its text body even when it is empty; another shape gets one only with
        // text.
        if (s.text.m_ulCount > 0 || s.textBox)
        {
            static const char* const across[] = {"l", "ctr", "r", "just"};
            static const char* const down[] = {"t", "ctr", "b"};
            out += std::string("<xdr:txBody><a:bodyPr vertOverflow=\"clip\" wrap=\"") +
                   (s.textWraps ? "square" : "none") + "\" lIns=\"" + std::to_string(s.textMargins[0]) + "\" tIns=\"" +
                   std::to_string(s.textMargins[1]) + "\" rIns=\"" + std::to_string(s.textMargins[2]) + "\" bIns=\"" +
                   std::to_string(s.textMargins[3]) + "\" rtlCol=\"0\" anchor=\"" + down[s.textDown % 3] +
                   "\"/><a:lstStyle/>";
            // One paragraph per line of the text.
            const unsigned short* t = s.text.m_pBuffer;
            uint32_t from = 0;
            // Runs one step past the end so that the last line is closed like the others. "a", an
            // empty line and "b" give three paragraphs, the middle one without a run. t is not
            // read at the end, nor at all for an empty text.
            for (uint32_t at = 0; at <= s.text.m_ulCount; ++at)
            {
                if (at < s.text.m_ulCount && t[at] != '\n')
                    continue;
                out += std::string("<a:p><a:pPr algn=\"") + across[s.textAcross % 4] + "\"/>";
                if (at > from)
                {
                    CsString line;
                    line.append(t + from, at - from);
                    out += "<a:r><a:t>";
                    AppendXmlText(out, line);
                    out += "</a:t></a:r>";
                }
                out += "</a:p>";
                from = at + 1;
            }
            out += "</xdr:txBody>";
        }
        out += "</xdr:sp><xdr:clientData/></xdr:twoCellAnchor>";
    }
    out += "</xdr:wsDr>";
    return out;
}

std::string XlsxSheetFeatures::CommentsPart(const SheetFeatures& layout)
{
    // The author ids are places in the list, given at an author's first note, so several notes by
    // one author share an entry.
    std::map<std::u16string, int> authorIds;
    std::vector<const CsString*> authors;
    for (const SheetFeatures::Note& n : layout.notes)
    {
        const std::u16string key(reinterpret_cast<const char16_t*>(n.author.m_pBuffer), n.author.m_ulCount);
        // The test for the sheet comes first, so an author whose notes all lie outside is not
        // listed.
        if (noteInSheet(n) && authorIds.emplace(key, static_cast<int>(authors.size())).second)
            authors.push_back(&n.author);
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors>";
    for (const CsString* a : authors)
    {
        out += "<author>";
        AppendXmlText(out, escapedText(*a));
        out += "</author>";
    }
    out += "</authors><commentList>";
    for (const SheetFeatures::Note& n : layout.notes)
    {
        if (!noteInSheet(n))
            continue;
        const std::u16string key(reinterpret_cast<const char16_t*>(n.author.m_pBuffer), n.author.m_ulCount);
        // The lookup finds its author every time, since the loop above entered those of exactly
        // the notes that get this far.
        out += "<comment ref=\"" + ToUtf8(refOfArea({n.row, n.row, n.column, n.column})) + "\" authorId=\"" +
               std::to_string(authorIds[key]) + "\"><text><t xml:space=\"preserve\">";
        AppendXmlText(out, escapedText(n.text));
        out += "</t></text></comment>";
    }
    out += "</commentList></comments>";
    return out;
}

std::string XlsxSheetFeatures::NotesDrawingPart(const SheetFeatures& layout, int drawing)
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"" +
        std::to_string(drawing) +
        "\"/></o:shapelayout>"
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\">"
        "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>";
    // Shape ids come in blocks of 1024 per drawing: drawing 2 begins with 2049. Two drawings with
    // the same number would share ids.
    int shape = drawing * 1024;
    for (const SheetFeatures::Note& n : layout.notes)
    {
        if (!noteInSheet(n))
            continue;
        // The box stands where the file placed it, else right of the cell, a
        // row above it where there is one: columns, offsets (in pixels of
        // a cell of the default size, 64 by 20) and rows of its corners.
        const int top = n.row > 0 ? n.row - 1 : 0;
        // Two columns wide and four rows high, starting in the column after the cell. For a note
        // in row 0 the box starts in that row, as there is none above.
        int anchor[8] = {n.column + 1, 15, top, 10, n.column + 3, 15, top + 4, 4};
        std::string size = "width:108pt;height:59.25pt";
        if (n.hasBox)
        {
            // Of each group of four, the second is a column offset in parts of 1024 and the fourth
            // a row offset in parts of 256; the others are lines and stay. Offsets 512 and 128
            // become 32 and 10 pixels.
            for (size_t k = 0; k < 8; ++k)
                anchor[k] = k % 4 == 1 ? n.box[k] * 64 / 1024 : k % 4 == 3 ? n.box[k] * 20 / 256 : n.box[k];
            // Points of 3/4 of a pixel, with a point as the decimal mark
            // whatever the locale.
            const auto points = [](int pixels) {
                // Counts in hundredths to stay with whole numbers. 79 pixels are 5925 hundredths,
                // "59.25pt"; 80 are 6000, and the extra zero makes that "60.00pt".
                const int hundredths = std::max(pixels, 0) * 75;
                const int fraction = hundredths % 100;
                return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction) + "pt";
            };
            // Measured in cells of the default size, whatever the rows and columns really are; the
            // anchor carries the real place.
            size = "width:" + points((anchor[4] - anchor[0]) * 64 + anchor[5] - anchor[1]) +
                   ";height:" + points((anchor[6] - anchor[2]) * 20 + anchor[7] - anchor[3]);
        }
        std::string anchorText;
        for (size_t k = 0; k < 8; ++k)
            anchorText += (k ? ", " : "") + std::to_string(anchor[k]);
        ++shape;
        out += "<v:shape id=\"_x0000_s" + std::to_string(shape) +
               "\" type=\"#_x0000_t202\" style=\"position:absolute;" + size + ";z-index:" +
               std::to_string(shape - drawing * 1024) + (n.shown ? "" : ";visibility:hidden") +
               "\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
               "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
               "<v:textbox style=\"mso-direction-alt:auto\"/>"
               "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>" + anchorText +
               "</x:Anchor><x:AutoFill>False</x:AutoFill><x:Row>" + std::to_string(n.row) + "</x:Row><x:Column>" +
               std::to_string(n.column) + "</x:Column>" + (n.shown ? "<x:Visible/>" : "") + "</x:ClientData></v:shape>";
    }
    out += "</xml>";
    return out;
}

void XlsxSheetFeatures::WriteNotesRelationships(const SheetFeatures& layout, const zvstring& commentsTarget,
                                                const zvstring& drawingTarget,
                                                ORX::OfficeOpenXML::MsoxRelationshipList& relationships)
{
    if (!hasNotes(layout))
        return;
    using ORX::OfficeOpenXML::MsoxRelationship;
    // The comments take the first id after the links and their drawing the next, which is the one
    // Write puts in legacyDrawing.
    const int32_t first = linksOutCount(layout) + 1;
    relationships.AddRelationship(ORX::OfficeOpenXML::MsoxRelationshipPtr(new MsoxRelationship(
        first, new zvstring(kCommentsRelationship), new zvstring(commentsTarget), MsoxRelationship::Internal)));
    relationships.AddRelationship(ORX::OfficeOpenXML::MsoxRelationshipPtr(new MsoxRelationship(
        first + 1, new zvstring(kNotesDrawingRelationship), new zvstring(drawingTarget), MsoxRelationship::Internal)));
}

// How the sheet is shown, from the kept "sheetViews" (the last view
// wins, as for the panes), for a save as .xls.
static void readShown(const XmlNode& views, SheetFeatures::View& shown, bool& symbols)
{
    const XmlName viewName = mainName(u"sheetView");
    for (const XmlNode::Child& view : views.Children())
    {
        if (view.first.GetLocalName() != viewName.GetLocalName())
            continue;
        // Starts again from the defaults for each view, so nothing of an earlier one shows through
        // in the last.
        shown = SheetFeatures::View();
        const struct
        {
            const char16_t* name;
            bool* value;
        } flags[] = {{u"showGridLines", &shown.gridlines},
                     {u"showRowColHeaders", &shown.headings},
                     {u"showZeros", &shown.zeros},
                     {u"showFormulas", &shown.formulas},
                     {u"rightToLeft", &shown.rightToLeft}};
        // An attribute that is missing leaves the default, and some of these are on by default,
        // which layoutFlag alone would turn off.
        for (const auto& flag : flags)
            if (FindAttribute(view.second, flag.name))
                *flag.value = layoutFlag(view.second, flag.name);
        double zoom = 0;
        if (layoutNumber(view.second, u"zoomScale", zoom) && zoom >= 10 && zoom <= 400)
            shown.zoom = static_cast<int>(zoom);
        // The outline symbols are shown unless the attribute is there and says no.
        symbols = !FindAttribute(view.second, u"showOutlineSymbols") || layoutFlag(view.second, u"showOutlineSymbols");
        if (const zvstring* kind = FindAttribute(view.second, u"view"))
        {
            if (*kind == zvstring(L"pageBreakPreview"))
                shown.kind = SheetFeatures::View::EPageBreakPreview;
            else if (*kind == zvstring(L"pageLayout"))
                shown.kind = SheetFeatures::View::EPageLayout;
        }
        if (layoutNumber(view.second, u"zoomScaleSheetLayoutView", zoom) && zoom >= 10 && zoom <= 400)
            shown.pageBreakZoom = static_cast<int>(zoom);
        if (layoutNumber(view.second, u"zoomScalePageLayoutView", zoom) && zoom >= 10 && zoom <= 400)
            shown.pageLayoutZoom = static_cast<int>(zoom);
        // A split pane (a frozen one is the engine's own): its offsets in
        // twips, as an .xls holds them too.
        const XmlNode* pane = childNamed(view.second, u"pane");
        const zvstring* state = pane ? FindAttribute(*pane, u"state") : nullptr;
        // A pane without a state counts as split. Frozen ones are passed over here.
        if (pane && (!state || *state == zvstring(L"split")))
        {
            double x = 0, y = 0;
            // Written so that an offset outside the range, like a missing one, ends up as 0; a
            // split needs one of the two to be left.
            if (!layoutNumber(*pane, u"xSplit", x) || !(x > 0 && x < 65535))
                x = 0;
            if (!layoutNumber(*pane, u"ySplit", y) || !(y > 0 && y < 65535))
                y = 0;
            shown.hasSplit = x > 0 || y > 0;
            // The half makes the cast round to the nearest whole instead of cutting off.
            shown.splitX = static_cast<int>(x + 0.5);
            shown.splitY = static_cast<int>(y + 0.5);
            TB_Engine::TSheetArea first;
            if (const zvstring* at = FindAttribute(*pane, u"topLeftCell"))
                if (areaOfRef(*at, first))
                {
                    // A first cell beyond the engine's grid becomes row or column 0; the split
                    // itself is kept.
                    shown.splitTopRow = first.firstRow > TB_Engine::kMaxRow ? 0 : first.firstRow;
                    shown.splitLeftColumn = first.firstColumn > TB_Engine::kMaxCol ? 0 : first.firstColumn;
                }
            // The place in this list is the number stored for the active pane.
            static const wchar_t* const panes[] = {L"topLeft", L"topRight", L"bottomLeft", L"bottomRight"};
            if (const zvstring* active = FindAttribute(*pane, u"activePane"))
                for (int t = 0; t < 4; ++t)
                    if (*active == zvstring(panes[t]))
                        shown.splitActivePane = t;
        }
    }
}

void XlsxSheetFeatures::Read(const SheetOpaqueFilterData& record, const XmlNode* dxfs, SheetFeatures& layout,
                             const TB_Engine::CWorkbook* workbook)
{
    // Whatever the layout held is dropped, and fields without an element in the record keep their
    // defaults. dxfs and workbook may be null: rules that name a format are then left out, and
    // theme or palette tab colours are not read.
    layout = SheetFeatures();
    if (const XmlNode* views = record.sheet[kSheetViews].get())
        readShown(*views, layout.view, layout.outline.symbols);
    if (const XmlNode* merges = record.sheet[kSheetMergeCells].get())
    {
        const XmlName mergeCell = mainName(u"mergeCell");
        for (const XmlNode::Child& c : merges->Children())
        {
            const zvstring* ref = c.first.GetLocalName() == mergeCell.GetLocalName() ? FindAttribute(c.second, u"ref")
                                                                                     : nullptr;
            TB_Engine::TSheetArea range;
            // A merge needs two corners, so a reference without a colon is passed over here,
            // although areaOfRef would take it.
            if (!ref || ref->find(':') == zvstring::npos || !areaOfRef(*ref, range))
                continue;
            layout.merges.push_back(range);
        }
    }
    const XmlNode* margins = record.sheet[kSheetPageMargins].get();
    const XmlNode* setup = record.sheet[kSheetPageSetup].get();
    const XmlNode* options = record.sheet[kSheetPrintOptions].get();
    const XmlNode* headerFooter = record.sheet[kSheetHeaderFooter].get();
    // One of the four elements is enough. Write uses this to decide whether the sheet gets page
    // settings at all.
    layout.hasPage = margins || setup || options || headerFooter;
    if (margins)
    {
        // The results are not looked at: a margin that is missing or unreadable keeps the default.
        layoutNumber(*margins, u"left", layout.leftMargin);
        layoutNumber(*margins, u"right", layout.rightMargin);
        layoutNumber(*margins, u"top", layout.topMargin);
        layoutNumber(*margins, u"bottom", layout.bottomMargin);
        layoutNumber(*margins, u"header", layout.headerMargin);
        layoutNumber(*margins, u"footer", layout.footerMargin);
    }
    if (setup)
    {
        if (const zvstring* o = FindAttribute(*setup, u"orientation"))
            layout.orientation = *o == zvstring(L"portrait")
                                     ? SheetFeatures::EPortrait
                                     : *o == zvstring(L"landscape") ? SheetFeatures::ELandscape
                                                                    : SheetFeatures::EDefaultOrientation;
        int value = 0;
        if (layoutInteger(*setup, u"paperSize", value) && value > 0)
            layout.paperSize = value;
        if (layoutInteger(*setup, u"scale", value) && value >= 10 && value <= 400)
            layout.scale = value;
        if (layoutInteger(*setup, u"fitToWidth", value) && value >= 0)
            layout.fitWidth = value;
        if (layoutInteger(*setup, u"fitToHeight", value) && value >= 0)
            layout.fitHeight = value;
        if (layoutInteger(*setup, u"firstPageNumber", value))
            layout.firstPageNumber = value;
        layout.useFirstPageNumber = layoutFlag(*setup, u"useFirstPageNumber");
        const zvstring* notes = FindAttribute(*setup, u"cellComments");
        // Any setting other than none prints the notes; where they are printed is not kept.
        layout.printNotes = notes && *notes != zvstring(L"none");
        const zvstring* order = FindAttribute(*setup, u"pageOrder");
        layout.overThenDown = order && *order == zvstring(L"overThenDown");
        layout.blackAndWhite = layoutFlag(*setup, u"blackAndWhite");
        layout.draft = layoutFlag(*setup, u"draft");
    }
    if (options)
    {
        layout.centreHorizontally = layoutFlag(*options, u"horizontalCentered");
        layout.centreVertically = layoutFlag(*options, u"verticalCentered");
        layout.printGridlines = layoutFlag(*options, u"gridLines");
        layout.printHeadings = layoutFlag(*options, u"headings");
    }
    if (headerFooter)
    {
        // The odd pages' texts are those of every page unless the sheet
        // asks for others.
        if (const XmlNode* header = childNamed(*headerFooter, u"oddHeader"))
        {
            // Looks at the stored text, so an empty header element counts as no header.
            layout.hasHeader = !header->Text().empty();
            AppendUnescapedXstring(layout.header, header->Text());
        }
        if (const XmlNode* footer = childNamed(*headerFooter, u"oddFooter"))
        {
            layout.hasFooter = !footer->Text().empty();
            AppendUnescapedXstring(layout.footer, footer->Text());
        }
    }
    if (const XmlNode* properties = record.sheet[kSheetPr].get())
    {
        if (const XmlNode* pageSetUp = childNamed(*properties, u"pageSetUpPr"))
            layout.fitToPage = layoutFlag(*pageSetUp, u"fitToPage");
        // The tab's colour and where the outline's summaries go.
        readTabColour(childNamed(*properties, u"tabColor"), workbook, layout);
        if (const XmlNode* outline = childNamed(*properties, u"outlinePr"))
        {
            // These two are tested for presence first because summaries go below and to the right
            // by default.
            if (FindAttribute(*outline, u"summaryBelow"))
                layout.outline.summaryBelow = layoutFlag(*outline, u"summaryBelow");
            if (FindAttribute(*outline, u"summaryRight"))
                layout.outline.summaryRight = layoutFlag(*outline, u"summaryRight");
        }
    }
    // The limits are those of the engine's grid, so a break beyond it is not taken over.
    readBreaks(record.sheet[kSheetRowBreaks].get(), TB_Engine::kMaxRow, layout.rowBreaks);
    readBreaks(record.sheet[kSheetColBreaks].get(), TB_Engine::kMaxCol, layout.columnBreaks);
    if (const XmlNode* links = record.sheet[kSheetHyperlinks].get())
    {
        const XmlName hyperlink = mainName(u"hyperlink");
        const XmlName relationship(reinterpret_cast<const unsigned short*>(kRelationshipId));
        for (const XmlNode::Child& c : links->Children())
        {
            const zvstring* ref = c.first.GetLocalName() == hyperlink.GetLocalName() ? FindAttribute(c.second, u"ref")
                                                                                    : nullptr;
            SheetFeatures::Hyperlink h;
            if (!ref || !areaOfRef(*ref, h.area))
                continue;
            // The target is found by the relationship's id and not by the attribute's prefix.
            // Without the sheet's relationships a link can still be kept by its location.
            for (const auto& a : c.second.Attributes())
                if (a.first.GetLocalName() == relationship.GetLocalName() &&
                    a.first.GetNamespace() == relationship.GetNamespace() && record.relationships)
                    putText(record.relationships->getTargetFromId(a.second), h.target);
            putText(FindAttribute(c.second, u"location"), h.location);
            putText(FindAttribute(c.second, u"display"), h.display);
            putText(FindAttribute(c.second, u"tooltip"), h.tooltip);
            // A link that leads nowhere, neither outside nor inside the workbook, is dropped.
            if (h.target.m_ulCount == 0 && h.location.m_ulCount == 0)
                continue;
            layout.hyperlinks.push_back(h);
        }
    }
    if (const XmlNode* checks = record.sheet[kSheetDataValidations].get())
        readValidations(*checks, layout);
    layout.hasAutoFilter = false;
    layout.filterColumns.clear();
    layout.filterColumnsLeftOut = 0;
    if (const XmlNode* filter = record.sheet[kSheetAutoFilter].get())
        readAutoFilter(*filter, layout);
    layout.conditionalFormats.clear();
    layout.formatRulesLeftOut = 0;
    // Called without a test, since these elements are a list of their own and not a slot; an empty
    // list simply adds nothing.
    readConditionalFormats(record.conditionalFormatting, dxfs, layout);
    if (const XmlNode* protection = record.sheet[kSheetProtection].get())
        readProtection(*protection, layout.protection);
    layout.protectedRanges.clear();
    if (const XmlNode* ranges = record.sheet[kSheetProtectedRanges].get())
        readProtectedRanges(*ranges, layout.protectedRanges);
    if (const XmlNode* scenarios = record.sheet[kSheetScenarios].get())
        readScenarios(*scenarios, layout);
}

namespace {

// Whether the sheet is written from its form (it has no record of a part
// it came from), and so the dxfs of its rules are made at the save.
bool formsDifferentialFormats(const TB_Engine::ISpreadSheet& sheet)
{
    // Decided by the type of the record kept for filter 0. The functions that count, write and
    // number the formats must agree on these sheets.
    return !dynamic_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
}

int keptDifferentialFormats(const TB_Engine::CWorkbook& workbook)
{
    const BookOpaqueFilterData* book =
        dynamic_cast<const BookOpaqueFilterData*>(const_cast<TB_Engine::CWorkbook&>(workbook).GetOpaqueFilterData(0));
    int count = 0;
    // Formats made at the save follow those kept from the load, so this count is the place of the
    // first new one.
    if (book && book->dxfs)
        for (const XmlNode::Child& c : book->dxfs->Children())
            count += isMainChild(c, u"dxf") ? 1 : 0;
    return count;
}

} // namespace

int XlsxSheetFeatures::FirstDifferentialFormat(const TB_Engine::CWorkbook& workbook, const TB_Engine::ISpreadSheet& sheet)
{
    // With 3 formats kept and a sheet before this one that writes 2 rules from its form, this
    // sheet's formats begin at 5. Counting stops at the sheet itself, so the order of sheets must
    // not change between this and WriteDifferentialFormats.
    int first = keptDifferentialFormats(workbook);
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const TB_Engine::ISpreadSheet* other = workbook.Sheet(i);
        if (!other || other == &sheet)
            break;
        // A sheet with a kept record keeps the ids its own rules already have and adds no formats.
        if (formsDifferentialFormats(*other))
            for (const SheetFeatures::ConditionalFormat& format : other->Features().conditionalFormats)
                for (const SheetFeatures::ConditionalFormat::Rule& rule : format.rules)
                    first += ruleWritten(format, rule) ? 1 : 0;
    }
    return first;
}

bool XlsxSheetFeatures::WriteDifferentialFormats(const TB_Engine::CWorkbook& workbook, XmlNode& dxfs)
{
    // Expects dxfs to hold the kept formats already, as the new ones are appended and their places
    // are their ids. The result tells whether anything was added.
    bool any = false;
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const TB_Engine::ISpreadSheet* sheet = workbook.Sheet(i);
        if (!sheet || !formsDifferentialFormats(*sheet))
            continue;
        for (const SheetFeatures::ConditionalFormat& format : sheet->Features().conditionalFormats)
            for (const SheetFeatures::ConditionalFormat::Rule& rule : format.rules)
                if (ruleWritten(format, rule))
                {
                    // A dxf's number format takes an id of its own, past
                    // those the cells' formats take.
                    dxfs.Children().emplace_back(
                        mainName(u"dxf"), differentialFormat(rule, 1000 + static_cast<int>(dxfs.Children().size())));
                    any = true;
                }
    }
    return any;
}

void XlsxSheetFeatures::Write(const SheetFeatures& layout, SheetOpaqueFilterData& record, int firstDxf)
{
    // Fills the slots of a record from the layout, a slot being created only when there is
    // something for it. firstDxf has to come from FirstDifferentialFormat for this sheet. The
    // relationship ids given here are matched by the separate relationship writers, which work on
    // the same layout.
    writeAutoFilter(layout, record);
    writeConditionalFormats(layout, firstDxf, record);
    writeProtection(layout.protection, record);
    writeProtectedRanges(layout.protectedRanges, record);
    writeScenarios(layout, record);
    // Filtered into a list first, so that the count written is that of the merges written.
    std::vector<TB_Engine::TSheetArea> whole;
    for (const TB_Engine::TSheetArea& range : layout.merges)
        if (wholeArea(range))
            whole.push_back(range);
    if (!whole.empty())
    {
        XmlNode* merges = newSlot(record, kSheetMergeCells);
        SetAttribute(*merges, u"count", integerText(static_cast<int>(whole.size())));
        for (const TB_Engine::TSheetArea& range : whole)
        {
            XmlNode cell;
            // Put together here because a merge is written with both corners, even where refOfArea
            // would give a single cell.
            zvstring ref = CellRefToString(TB_Engine::TCellRef(range.firstRow, range.firstColumn));
            ref.push_back(':');
            ref += CellRefToString(TB_Engine::TCellRef(range.lastRow, range.lastColumn));
            SetAttribute(cell, u"ref", ref);
            merges->Children().emplace_back(mainName(u"mergeCell"), std::move(cell));
        }
    }
    XmlNode* links = nullptr;
    // Goes up for links with an outside target only, in list order, as WriteRelationships counts
    // them. A link inside the workbook takes no number.
    int relationship = 0;
    for (const SheetFeatures::Hyperlink& h : layout.hyperlinks)
    {
        if (!wholeArea(h.area))
            continue;
        if (!links)
            links = newSlot(record, kSheetHyperlinks);
        XmlNode link;
        SetAttribute(link, u"ref", refOfArea(h.area));
        if (linksOut(h))
            link.Attributes().emplace_back(PlainName(kRelationshipId), zvstring(L"rId") + integerText(++relationship));
        if (h.location.m_ulCount > 0)
            SetAttribute(link, u"location", csText(h.location));
        if (h.tooltip.m_ulCount > 0)
            SetAttribute(link, u"tooltip", csText(h.tooltip));
        if (h.display.m_ulCount > 0)
            SetAttribute(link, u"display", csText(h.display));
        links->Children().emplace_back(mainName(u"hyperlink"), std::move(link));
    }
    XmlNode* validations = nullptr;
    for (const SheetFeatures::Validation& v : layout.validations)
    {
        const zvstring areas = listOfAreas(v.areas);
        // The numbers are tested because they pick names from the lists below.
        if (areas.empty() || v.type > SheetFeatures::Validation::ECustom || v.comparison > 7 || v.errorStyle > 2)
            continue;
        // Created with the first check written, so the list's own settings are lost with it when
        // no check can be written.
        if (!validations)
        {
            validations = newSlot(record, kSheetDataValidations);
            if (layout.validationPromptsOff)
                SetAttribute(*validations, u"disablePrompts", zvstring(L"1"));
            // The place as the binary kind holds it, a signed 32-bit number.
            if (layout.validationWindowX > 0 && layout.validationWindowX <= INT32_MAX)
                SetAttribute(*validations, u"xWindow", integerText(static_cast<int>(layout.validationWindowX)));
            if (layout.validationWindowY > 0 && layout.validationWindowY <= INT32_MAX)
                SetAttribute(*validations, u"yWindow", integerText(static_cast<int>(layout.validationWindowY)));
        }
        static const wchar_t* const types[] = {L"none", L"whole", L"decimal", L"list", L"date", L"time", L"textLength",
                                               L"custom"};
        static const wchar_t* const comparisons[] = {L"between", L"notBetween", L"equal", L"notEqual", L"greaterThan",
                                                     L"lessThan", L"greaterThanOrEqual", L"lessThanOrEqual"};
        static const wchar_t* const styles[] = {L"stop", L"warning", L"information"};
        XmlNode check;
        // These four attributes are written only when they differ from the first name of their
        // list, which is what the reader takes a missing one for.
        if (v.type != SheetFeatures::Validation::EAny)
            SetAttribute(check, u"type", zvstring(types[v.type]));
        if (v.errorStyle != 0)
            SetAttribute(check, u"errorStyle", zvstring(styles[v.errorStyle]));
        if (v.imeMode != 0 && v.imeMode < kImeModeCount)
            SetAttribute(check, u"imeMode", zvstring(kImeModes[v.imeMode]));
        if (v.comparison != 0)
            SetAttribute(check, u"operator", zvstring(comparisons[v.comparison]));
        if (v.allowBlank)
            SetAttribute(check, u"allowBlank", zvstring(L"1"));
        // The attribute's name says the opposite of what it does: set, the
        // list has no drop-down.
        if (v.noDropDown)
            SetAttribute(check, u"showDropDown", zvstring(L"1"));
        if (v.showPrompt)
            SetAttribute(check, u"showInputMessage", zvstring(L"1"));
        if (v.showError)
            SetAttribute(check, u"showErrorMessage", zvstring(L"1"));
        const std::pair<const char16_t*, const CsString*> texts[] = {
            {u"errorTitle", &v.errorTitle}, {u"error", &v.error}, {u"promptTitle", &v.promptTitle}, {u"prompt", &v.prompt}};
        for (const auto& t : texts)
            if (t.second->m_ulCount > 0)
                SetAttribute(check, t.first, escapedXstring(*t.second));
        SetAttribute(check, u"sqref", areas);
        const std::pair<const char16_t*, const CsString*> formulas[] = {{u"formula1", &v.formula1},
                                                                        {u"formula2", &v.formula2}};
        for (const auto& f : formulas)
            if (f.second->m_ulCount > 0)
            {
                XmlNode formula;
                formula.Text() = csText(*f.second);
                check.Children().emplace_back(mainName(f.first), std::move(formula));
            }
        validations->Children().emplace_back(mainName(u"dataValidation"), std::move(check));
    }
    // Set at the end, when it is known how many checks were not skipped.
    if (validations)
        SetAttribute(*validations, u"count", integerText(static_cast<int>(validations->Children().size())));
    if (hasNotes(layout))
    {
        // The drawing's relationship follows the comments part's.
        XmlNode* drawing = newSlot(record, kSheetLegacyDrawing);
        drawing->Attributes().emplace_back(PlainName(kRelationshipId),
                                           zvstring(L"rId") + integerText(linksOutCount(layout) + 2));
    }
    if (HasDrawing(layout))
    {
        // The pictures' drawing's relationship follows the tables'.
        XmlNode* drawing = newSlot(record, kSheetDrawing);
        drawing->Attributes().emplace_back(PlainName(kRelationshipId),
                                           zvstring(L"rId") + integerText(drawingRelationshipId(layout)));
    }
    if (layout.background)
    {
        // The background picture's relationship follows the drawing's.
        XmlNode* picture = newSlot(record, kSheetPicture);
        picture->Attributes().emplace_back(PlainName(kRelationshipId),
                                           zvstring(L"rId") + integerText(backgroundRelationshipId(layout)));
    }
    if (!layout.tables.empty())
    {
        // The table parts' relationships follow the notes'.
        XmlNode* parts = newSlot(record, kSheetTableParts);
        SetAttribute(*parts, u"count", integerText(static_cast<int>(layout.tables.size())));
        // Same start as in WriteTableRelationships, and the k-th part takes the k-th id from
        // there.
        const int first = linksOutCount(layout) + (hasNotes(layout) ? 2 : 0) + 1;
        for (size_t k = 0; k < layout.tables.size(); ++k)
        {
            XmlNode part;
            part.Attributes().emplace_back(PlainName(kRelationshipId),
                                           zvstring(L"rId") + integerText(first + static_cast<int>(k)));
            parts->Children().emplace_back(mainName(u"tablePart"), std::move(part));
        }
    }
    // Page breaks span the whole sheet of the other kind: the largest
    // column or row index there.
    writeBreaks(layout.rowBreaks, 16383, record, kSheetRowBreaks);
    writeBreaks(layout.columnBreaks, 1048575, record, kSheetColBreaks);
    if (!layout.hasPage)
        return;
    if (layout.centreHorizontally || layout.centreVertically || layout.printGridlines || layout.printHeadings)
    {
        XmlNode* options = newSlot(record, kSheetPrintOptions);
        if (layout.centreHorizontally)
            SetAttribute(*options, u"horizontalCentered", zvstring(L"1"));
        if (layout.centreVertically)
            SetAttribute(*options, u"verticalCentered", zvstring(L"1"));
        if (layout.printHeadings)
            SetAttribute(*options, u"headings", zvstring(L"1"));
        if (layout.printGridlines)
            SetAttribute(*options, u"gridLines", zvstring(L"1"));
    }
    // All six are written once the sheet has page settings, with defaults where the file gave
    // none.
    XmlNode* margins = newSlot(record, kSheetPageMargins);
    SetAttribute(*margins, u"left", numberText(layout.leftMargin));
    SetAttribute(*margins, u"right", numberText(layout.rightMargin));
    SetAttribute(*margins, u"top", numberText(layout.topMargin));
    SetAttribute(*margins, u"bottom", numberText(layout.bottomMargin));
    SetAttribute(*margins, u"header", numberText(layout.headerMargin));
    SetAttribute(*margins, u"footer", numberText(layout.footerMargin));
    // Built aside and moved into its slot only if an attribute was set, so that plain settings
    // leave no empty pageSetup.
    XmlNode setup;
    if (layout.paperSize > 0)
        SetAttribute(setup, u"paperSize", integerText(layout.paperSize));
    // A scale of 100, a fit of 1 page and a first page of 1 are the defaults and are not written.
    // A fit of 0 is different from 1 and is.
    if (layout.scale != 100)
        SetAttribute(setup, u"scale", integerText(layout.scale));
    if (layout.useFirstPageNumber || layout.firstPageNumber != 1)
        SetAttribute(setup, u"firstPageNumber", integerText(layout.firstPageNumber));
    if (layout.fitWidth != 1)
        SetAttribute(setup, u"fitToWidth", integerText(layout.fitWidth));
    if (layout.fitHeight != 1)
        SetAttribute(setup, u"fitToHeight", integerText(layout.fitHeight));
    if (layout.overThenDown)
        SetAttribute(setup, u"pageOrder", zvstring(L"overThenDown"));
    if (layout.orientation != SheetFeatures::EDefaultOrientation)
        SetAttribute(setup, u"orientation",
                     zvstring(layout.orientation == SheetFeatures::EPortrait ? L"portrait" : L"landscape"));
    if (layout.blackAndWhite)
        SetAttribute(setup, u"blackAndWhite", zvstring(L"1"));
    if (layout.draft)
        SetAttribute(setup, u"draft", zvstring(L"1"));
    // The layout keeps only whether notes are printed, so where they are printed is fixed here.
    if (layout.printNotes)
        SetAttribute(setup, u"cellComments", zvstring(L"asDisplayed"));
    if (layout.useFirstPageNumber)
        SetAttribute(setup, u"useFirstPageNumber", zvstring(L"1"));
    if (!setup.Attributes().empty())
        *newSlot(record, kSheetPageSetup) = std::move(setup);
    if (layout.hasHeader || layout.hasFooter)
    {
        XmlNode* headerFooter = newSlot(record, kSheetHeaderFooter);
        if (layout.hasHeader)
        {
            XmlNode text;
            text.Text() = escapedXstring(layout.header);
            headerFooter->Children().emplace_back(mainName(u"oddHeader"), std::move(text));
        }
        if (layout.hasFooter)
        {
            XmlNode text;
            text.Text() = escapedXstring(layout.footer);
            headerFooter->Children().emplace_back(mainName(u"oddFooter"), std::move(text));
        }
    }
    // Only a summary that is not in its default place needs the element.
    const bool outline = !layout.outline.summaryBelow || !layout.outline.summaryRight;
    if (layout.fitToPage || layout.tabColour >= 0 || outline)
    {
        XmlNode* properties = newSlot(record, kSheetPr);
        // Both fields are negative when not given. A theme colour goes out as the theme's number;
        // any other, a palette colour included, as the RGB in tabColour.
        if (layout.tabColour >= 0 && layout.tabTheme >= 0)
        {
            // A theme colour (from an .xls's longer tab record) as given.
            XmlNode tab;
            SetAttribute(tab, u"theme", zvstring(std::to_wstring(layout.tabTheme).c_str()));
            if (layout.tabTint != 0)
                SetAttribute(tab, u"tint", numberText(layout.tabTint));
            properties->Children().emplace_back(mainName(u"tabColor"), std::move(tab));
        }
        else if (layout.tabColour >= 0)
            properties->Children().emplace_back(mainName(u"tabColor"),
                                                colourNode(static_cast<uint32_t>(layout.tabColour)));
        if (outline)
        {
            XmlNode summaries;
            if (!layout.outline.summaryBelow)
                SetAttribute(summaries, u"summaryBelow", zvstring(L"0"));
            if (!layout.outline.summaryRight)
                SetAttribute(summaries, u"summaryRight", zvstring(L"0"));
            properties->Children().emplace_back(mainName(u"outlinePr"), std::move(summaries));
        }
        // The children go in as tabColor, outlinePr, pageSetUpPr, the order the schema of sheetPr
        // asks for.
        if (layout.fitToPage)
        {
            XmlNode pageSetUp;
            SetAttribute(pageSetUp, u"fitToPage", zvstring(L"1"));
            properties->Children().emplace_back(mainName(u"pageSetUpPr"), std::move(pageSetUp));
        }
    }
}

void XlsxSheetFeatures::WriteRelationships(const SheetFeatures& layout,
                                           ORX::OfficeOpenXML::MsoxRelationshipList& relationships)
{
    // Numbers from 1 in list order with the same two conditions as Write, so that each r:id there
    // finds its target here. The targets are external, so they are not parts of the package.
    int32_t number = 0;
    for (const SheetFeatures::Hyperlink& h : layout.hyperlinks)
        if (wholeArea(h.area) && linksOut(h))
            relationships.AddRelationship(ORX::OfficeOpenXML::MsoxRelationshipPtr(new ORX::OfficeOpenXML::MsoxRelationship(
                ++number, new zvstring(kHyperlinkRelationship), new zvstring(csText(h.target)),
                ORX::OfficeOpenXML::MsoxRelationship::External)));
}

namespace {

typedef std::vector<TB_Engine::SheetLineEdit> LineEdits;

// The largest row and column of a worksheet part.
constexpr int kPartMaxRow = 1048575;
constexpr int kPartMaxColumn = 16383;

// A reference moved by the edits: false when one deleted it; a text that is
// no reference stays as it is.
bool movedRefText(zvstring& ref, const LineEdits& edits, bool keepSingleCell)
{
    TB_Engine::TSheetArea area;
    if (!areaOfRef(ref, area))
        return true;
    // Kept for the comparison below: a reference that did not move stays exactly as it was
    // written, and is not put into the form refOfArea gives.
    const TB_Engine::TSheetArea read = area;
    // The edits are applied in the order they were made, each to the result of the one before,
    // since later ones count from lines already moved.
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (!TB_Engine::ShiftArea(area, e, kPartMaxRow, kPartMaxColumn))
            return false;
    if (area.firstRow == read.firstRow && area.lastRow == read.lastRow && area.firstColumn == read.firstColumn &&
        area.lastColumn == read.lastColumn)
        return true;
    // A merge the edits left one cell is none.
    if (!keepSingleCell && area.firstRow == area.lastRow && area.firstColumn == area.lastColumn)
        return false;
    ref = refOfArea(area);
    return true;
}

// A copy of the element without the children for which keep gives false;
// null when none remains. count (when the element has one) counts them.
std::unique_ptr<XmlNode> keptChildren(const XmlNode* node, const std::function<bool(XmlNode&)>& keep)
{
    if (!node)
        return nullptr;
    // Works on a copy, so the record stays as loaded. keep may change the child it is given, which
    // is how the callers move references while they filter.
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    XmlNode::ChildList& children = moved->Children();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](XmlNode::Child& c) { return !keep(c.second); }),
                   children.end());
    // Null leaves the slot empty, so no list element without entries is written.
    if (children.empty())
        return nullptr;
    if (FindAttribute(*moved, u"count"))
        SetAttribute(*moved, u"count", integerText(static_cast<int>(children.size())));
    return moved;
}

// The children's attribute that holds a reference, moved.
std::unique_ptr<XmlNode> movedRefs(const XmlNode* node, const char16_t* attribute, const LineEdits& edits,
                                   bool keepSingleCell)
{
    return keptChildren(node, [&](XmlNode& child) {
        // A child without the attribute names no cell and is kept as it is.
        const zvstring* ref = FindAttribute(child, attribute);
        if (!ref)
            return true;
        zvstring moved = *ref;
        if (!movedRefText(moved, edits, keepSingleCell))
            return false;
        SetAttribute(child, attribute, moved);
        return true;
    });
}

// The element's list of areas in sqref moved; false when none remains.
// A list of areas (separated by spaces) moved; false when none is left.
bool movedAreaListText(zvstring& list, const LineEdits& edits)
{
    zvstring areas;
    // Runs up to and including the end, where the last piece is empty and is skipped. Repeated
    // spaces are dropped the same way.
    for (size_t start = 0; start <= list.size();)
    {
        size_t end = list.find(' ', start);
        if (end == zvstring::npos)
            end = list.size();
        zvstring ref = list.substr(start, end - start);
        // A piece that is no reference stays in the list, as movedRefText lets it pass. list
        // itself changes only when something remains.
        if (!ref.empty() && movedRefText(ref, edits, true))
            areas += (areas.empty() ? zvstring() : zvstring(L" ")) + ref;
        start = end + 1;
    }
    if (areas.empty())
        return false;
    list = areas;
    return true;
}

bool movedAreaList(XmlNode& element, const LineEdits& edits)
{
    const zvstring* sqref = FindAttribute(element, u"sqref");
    // An element without a list of areas is not lost with the edits.
    if (!sqref)
        return true;
    zvstring areas = *sqref;
    if (!movedAreaListText(areas, edits))
        return false;
    SetAttribute(element, u"sqref", areas);
    return true;
}

// The children's lists of areas (sqref) moved; a child left without an area
// goes.
std::unique_ptr<XmlNode> movedAreaLists(const XmlNode* node, const LineEdits& edits)
{
    return keptChildren(node, [&](XmlNode& child) { return movedAreaList(child, edits); });
}

// The references of a formula's text moved (ShiftFormulaText).
bool movedFormulaText(zvstring& formula, const LineEdits& edits, const std::u16string& sheetName,
                      bool bareOnSheet = true)
{
    std::u16string text(formula.begin(), formula.end());
    bool changed = false;
    // The call stands before the or, so that it runs for each edit; after it, the first change
    // would end the shifting. bareOnSheet says whether a reference without a sheet name counts as
    // one of this sheet.
    for (const TB_Engine::SheetLineEdit& e : edits)
        changed = TB_Engine::ShiftFormulaText(text, e, sheetName, kPartMaxRow, kPartMaxColumn, bareOnSheet) || changed;
    if (changed)
        formula.assign(text.begin(), text.end());
    return changed;
}

// The name of an element in the namespace of Excel's later extensions
// (xm:sqref, xm:f).
XmlName excelExtensionName(const char16_t* local)
{
    std::u16string name(u"http://schemas.microsoft.com/office/excel/2006/main");
    name.push_back(u'\n');
    name += local;
    return PlainName(name.c_str());
}

bool namedAs(const XmlNode::Child& c, const XmlName& wanted)
{
    return c.first.GetLocalName() == wanted.GetLocalName() && c.first.GetNamespace() == wanted.GetNamespace();
}

// An extension's items (the later conditional formats, checks and
// sparklines of an extension list) moved, at any depth: each list of areas
// (xm:sqref) and each formula (xm:f); false when the node's own list of
// areas went whole, so that the item goes with its cells, and for a list
// whose every item went so.
bool movedExtensionItem(XmlNode& node, const LineEdits& edits, const std::u16string& sheetName)
{
    static const XmlName sqref = excelExtensionName(u"sqref"), formula = excelExtensionName(u"f");
    // kept follows the node's own list of areas and removed whether a child went. They are
    // separate because a node without any children at all must not be taken for an emptied one.
    bool kept = true, removed = false;
    XmlNode::ChildList& children = node.Children();
    for (auto c = children.begin(); c != children.end();)
    {
        // Both texts are moved in place. The call again stands first, so a second list is still
        // moved after one has gone.
        if (namedAs(*c, sqref))
            kept = movedAreaListText(c->second.Text(), edits) && kept;
        else if (namedAs(*c, formula))
            movedFormulaText(c->second.Text(), edits, sheetName);
        else if (!movedExtensionItem(c->second, edits, sheetName))
        {
            // erase gives the next child, so the step at the end of the loop has to be skipped.
            c = children.erase(c);
            removed = true;
            continue;
        }
        ++c;
    }
    // A list that counts its items (x14:dataValidations) counts those left.
    if (removed && !children.empty() && FindAttribute(node, u"count"))
        SetAttribute(node, u"count", integerText(static_cast<int>(children.size())));
    // A list goes when its last item went here, and the loss passes upwards through lists that are
    // emptied in turn.
    return kept && !(removed && children.empty());
}

std::unique_ptr<XmlNode> movedExtensions(const XmlNode* node, const LineEdits& edits, const std::u16string& sheetName)
{
    if (!node)
        return nullptr;
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    // The result is not used: the extension list itself stays even if all inside it went.
    movedExtensionItem(*moved, edits, sheetName);
    return moved;
}

// Whether an attribute of a control's anchor is on ("1" or "true"); off
// when absent, as the attributes default.
bool anchorFlag(const XmlNode& anchor, const char16_t* name)
{
    const zvstring* v = FindAttribute(anchor, name);
    return v && (*v == zvstring(L"1") || *v == zvstring(L"true"));
}

// The first child of the local name, whatever its namespace.
XmlNode* childNamed(XmlNode& node, unsigned int local)
{
    // Tells the names apart by their number alone and gives a child that can be changed, unlike
    // the overload for names in the worksheet's namespace.
    for (XmlNode::Child& c : node.Children())
        if (c.first.GetLocalName() == local)
            return &c.second;
    return nullptr;
}

// A corner's line (col or row) read; false for anything but a small number.
bool cornerLine(XmlNode* child, int& value)
{
    if (!child)
        return false;
    const zvstring& text = child->Text();
    // Eight digits are at most 99999999, which fits an int, so the sum below cannot overflow.
    if (text.empty() || text.size() > 8)
        return false;
    value = 0;
    for (char16_t u : text)
    {
        if (u < u'0' || u > u'9')
            return false;
        value = value * 10 + (u - u'0');
    }
    return true;
}

// A control's anchor (from and to, each a col, colOff, row and rowOff)
// moved as its flags say: not at all unless it moves with its cells, its
// far corner as far as its first unless it sizes with them too; a corner
// in deleted lines begins after them, at offset 0.
void movedControlAnchor(XmlNode& anchor, const LineEdits& edits)
{
    if (!anchorFlag(anchor, u"moveWithCells"))
        return;
    static const unsigned int kFrom = ORX::OfficeOpenXML::AsciiNameCode("from"),
                              kTo = ORX::OfficeOpenXML::AsciiNameCode("to"),
                              kCol = ORX::OfficeOpenXML::AsciiNameCode("col"),
                              kRow = ORX::OfficeOpenXML::AsciiNameCode("row"),
                              kColOff = ORX::OfficeOpenXML::AsciiNameCode("colOff"),
                              kRowOff = ORX::OfficeOpenXML::AsciiNameCode("rowOff");
    XmlNode* corners[2] = {childNamed(anchor, kFrom), childNamed(anchor, kTo)};
    // All tests come before the first change, so an anchor that lacks a corner or a line is left
    // whole and not half moved.
    if (!corners[0] || !corners[1])
        return;
    // Near column, near row, far column, far row. The code after it depends on this order: an odd
    // place is a row, and half the place is the corner.
    XmlNode* cells[4] = {childNamed(*corners[0], kCol), childNamed(*corners[0], kRow), childNamed(*corners[1], kCol),
                         childNamed(*corners[1], kRow)};
    int lines[4];
    for (int k = 0; k < 4; ++k)
        if (!cornerLine(cells[k], lines[k]))
            return;
    bool inDeleted[4] = {false, false, false, false};
    // The second argument turns the flag round: true keeps the distance between the corners, for a
    // control that does not size with its cells.
    TB_Engine::MoveAnchorCorners(lines, !anchorFlag(anchor, u"sizeWithCells"), edits, kPartMaxRow, kPartMaxColumn,
                                 inDeleted);
    for (int k = 0; k < 4; ++k)
    {
        cells[k]->Text() = integerText(lines[k]);
        // For place 3, the far row, this clears the rowOff of the to corner. The old offset
        // belonged to a line that is gone.
        if (inDeleted[k])
            if (XmlNode* offset = childNamed(*corners[k / 2], k % 2 ? kRowOff : kColOff))
                offset->Text() = zvstring(L"0");
    }
}

// The sheet's controls moved, at any depth (each inside its alternate
// content), in node or (outside, as when the list itself stands inside
// alternate content) in the controls lists under it: each control's
// anchor as it says, and the cells its properties link to and list from
// (linkedCell, listFillRange) as the cells moved.
void movedControlItems(XmlNode& node, const LineEdits& edits, const std::u16string& sheetName, bool inside = true)
{
    static const unsigned int kAnchor = ORX::OfficeOpenXML::AsciiNameCode("anchor"),
                              kControlPr = ORX::OfficeOpenXML::AsciiNameCode("controlPr"),
                              kControls = ORX::OfficeOpenXML::AsciiNameCode("controls");
    for (XmlNode::Child& c : node.Children())
    {
        // Outside, nothing is moved; the search goes on downwards until a controls element is met
        // and works as inside from there.
        if (!inside)
        {
            movedControlItems(c.second, edits, sheetName, c.first.GetLocalName() == kControls);
            continue;
        }
        if (c.first.GetLocalName() == kAnchor)
        {
            movedControlAnchor(c.second, edits);
            continue;
        }
        if (c.first.GetLocalName() == kControlPr)
            for (const char16_t* name : {u"linkedCell", u"listFillRange"})
                if (const zvstring* place = FindAttribute(c.second, name))
                {
                    // Moved as formulas because the place may name a sheet; a reference without
                    // one counts as this sheet's.
                    zvstring moved = *place;
                    if (movedFormulaText(moved, edits, sheetName))
                        SetAttribute(c.second, name, moved);
                }
        // Goes on inside, so anchors and properties are found under any wrapping elements.
        movedControlItems(c.second, edits, sheetName);
    }
}

std::unique_ptr<XmlNode> movedControls(const XmlNode* node, const LineEdits& edits, const std::u16string& sheetName)
{
    if (!node)
        return nullptr;
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    movedControlItems(*moved, edits, sheetName);
    return moved;
}

// The formulas among the element's children (each of the local names)
// moved.
void movedFormulas(XmlNode& element, const std::vector<const char16_t*>& locals, const LineEdits& edits,
                   const std::u16string& sheetName)
{
    // Only the named children are touched. Their references without a sheet name are taken as this
    // sheet's.
    for (XmlNode::Child& c : element.Children())
        for (const char16_t* local : locals)
            if (isMainChild(c, local))
                movedFormulaText(c.second.Text(), edits, sheetName);
}

std::unique_ptr<XmlNode> movedChecks(const XmlNode* node, const LineEdits& edits, const std::u16string& sheetName)
{
    return keptChildren(node, [&](XmlNode& check) {
        // The areas come first: a check whose cells all went is dropped and its formulas need no
        // work.
        if (!movedAreaList(check, edits))
            return false;
        movedFormulas(check, {u"formula1", u"formula2"}, edits, sheetName);
        return true;
    });
}

// A conditional format's areas and its rules' formulas moved; false when
// no area remains.
bool movedConditionalFormat(XmlNode& format, const LineEdits& edits, const std::u16string& sheetName)
{
    // The areas are moved before the formulas, so on false the format is half moved. The caller
    // works on a copy and throws it away.
    if (!movedAreaList(format, edits))
        return false;
    for (XmlNode::Child& c : format.Children())
        if (isMainChild(c, u"cfRule"))
            movedFormulas(c.second, {u"formula"}, edits, sheetName);
    return true;
}

// A sort state's area and its conditions' areas moved: a condition whose
// area the edits deleted goes, and the whole sort state with its area or
// its last condition (it would sort cells no longer there). Null then; one
// whose ref is no area stays as it is.
std::unique_ptr<XmlNode> movedSortState(const XmlNode* node, const LineEdits& edits)
{
    if (!node)
        return nullptr;
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    const zvstring* ref = FindAttribute(*moved, u"ref");
    if (!ref)
        return moved;
    zvstring area = *ref;
    if (!movedRefText(area, edits, true))
        return nullptr;
    SetAttribute(*moved, u"ref", area);
    XmlNode::ChildList& children = moved->Children();
    const auto condition = [](const XmlNode::Child& c) { return isMainChild(c, u"sortCondition"); };
    // Remembers whether there were conditions at the start, so that a sort state that never had
    // one is not dropped for having none left.
    const bool any = std::any_of(children.begin(), children.end(), condition);
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](XmlNode::Child& c) {
                                      // A child that is no condition, or a condition without an
                                      // area, stays.
                                      const zvstring* at = condition(c) ? FindAttribute(c.second, u"ref") : nullptr;
                                      if (!at)
                                          return false;
                                      zvstring now = *at;
                                      if (!movedRefText(now, edits, true))
                                          return true;
                                      SetAttribute(c.second, u"ref", now);
                                      return false;
                                  }),
                   children.end());
    if (any && std::none_of(children.begin(), children.end(), condition))
        return nullptr;
    return moved;
}

// The autofilter's area moved and its filtered columns with their columns
// (a deleted one goes), its sort state as movedSortState moves it; null
// when the edits deleted the area.
std::unique_ptr<XmlNode> movedAutoFilter(const XmlNode* node, const LineEdits& edits)
{
    if (!node)
        return nullptr;
    // The sort state is handled before the filter's own area is looked at, so it moves even when
    // that area cannot be read.
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    {
        XmlNode::ChildList& children = moved->Children();
        for (auto c = children.begin(); c != children.end();)
        {
            if (!isMainChild(*c, u"sortState"))
            {
                ++c;
                continue;
            }
            std::unique_ptr<XmlNode> sort = movedSortState(&c->second, edits);
            if (!sort)
                c = children.erase(c);
            else
                (c++)->second = std::move(*sort);
        }
    }
    const zvstring* ref = FindAttribute(*moved, u"ref");
    TB_Engine::TSheetArea area;
    // Filter columns count from the area, so without one that can be read they are left as they
    // are.
    if (!ref || !areaOfRef(*ref, area))
        return moved;
    for (const TB_Engine::SheetLineEdit& e : edits)
    {
        // Taken before the area moves: the column ids still count from the old first column at
        // this point.
        const int firstColumn = area.firstColumn;
        if (!TB_Engine::ShiftArea(area, e, kPartMaxRow, kPartMaxColumn))
            return nullptr;
        // Rows put in or taken out move the area but no column.
        if (e.rows)
            continue;
        XmlNode::ChildList& children = moved->Children();
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [&](XmlNode::Child& c) {
                                          int id = 0;
                                          if (!isMainChild(c, u"filterColumn") || !layoutInteger(c.second, u"colId", id) ||
                                              id < 0 || id > kPartMaxColumn)
                                              return false;
                                          // Turned into a column of the sheet, moved, and counted
                                          // from the new first column. On C1:F9 id 2 is column E;
                                          // when D is deleted the area becomes C to E, that column
                                          // is now D, and the id becomes 1.
                                          int column = firstColumn + id;
                                          if (!TB_Engine::ShiftLine(column, e, kPartMaxColumn) ||
                                              column < area.firstColumn || column > area.lastColumn)
                                              return true;
                                          SetAttribute(c.second, u"colId", integerText(column - area.firstColumn));
                                          return false;
                                      }),
                       children.end());
    }
    // ref still points at the text as read, since the attributes have not been touched so far. It
    // is replaced only if the area really moved, which keeps its spelling otherwise.
    zvstring text = *ref;
    TB_Engine::TSheetArea read;
    areaOfRef(text, read);
    if (read.firstRow != area.firstRow || read.lastRow != area.lastRow || read.firstColumn != area.firstColumn ||
        read.lastColumn != area.lastColumn)
        SetAttribute(*moved, u"ref", refOfArea(area));
    return moved;
}

std::unique_ptr<XmlNode> movedBreaks(const XmlNode* node, bool rows, const LineEdits& edits)
{
    std::unique_ptr<XmlNode> moved = keptChildren(node, [&](XmlNode& brk) {
        int id = 0;
        // A break without a readable id cannot be moved and is kept.
        if (!layoutInteger(brk, u"id", id))
            return true;
        // Row breaks follow row edits and column breaks column edits. A break whose line was
        // deleted goes.
        for (const TB_Engine::SheetLineEdit& e : edits)
            if (e.rows == rows && !TB_Engine::ShiftLine(id, e, rows ? kPartMaxRow : kPartMaxColumn))
                return false;
        if (id <= 0)
            return false;
        SetAttribute(brk, u"id", integerText(id));
        return true;
    });
    if (moved && FindAttribute(*moved, u"manualBreakCount"))
    {
        int manual = 0;
        // Counted anew from the breaks left, with a missing man counted as manual, as in
        // readBreaks.
        for (const XmlNode::Child& c : moved->Children())
            manual += (!FindAttribute(c.second, u"man") || layoutFlag(c.second, u"man")) ? 1 : 0;
        SetAttribute(*moved, u"manualBreakCount", integerText(manual));
    }
    return moved;
}

// The sheet's custom views, each one's page breaks and autofilter moved
// as the sheet's own move (one left without a break or an area goes);
// where each view stood and what it selected stay, as the sheet's own view
// does.
std::unique_ptr<XmlNode> movedCustomViews(const XmlNode* node, const LineEdits& edits)
{
    if (!node)
        return nullptr;
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    for (XmlNode::Child& view : moved->Children())
    {
        if (!isMainChild(view, u"customSheetView"))
            continue;
        XmlNode::ChildList& children = view.second.Children();
        for (auto c = children.begin(); c != children.end();)
        {
            // Also tells movedBreaks which edits to follow, since it is false for column breaks.
            const bool rows = isMainChild(*c, u"rowBreaks");
            std::unique_ptr<XmlNode> kept;
            if (rows || isMainChild(*c, u"colBreaks"))
                kept = movedBreaks(&c->second, rows, edits);
            else if (isMainChild(*c, u"autoFilter"))
                kept = movedAutoFilter(&c->second, edits);
            else
            {
                ++c;
                continue;
            }
            // Null means nothing is left of the element, so it goes from the view; otherwise the
            // moved copy takes its place.
            if (!kept)
                c = children.erase(c);
            else
                (c++)->second = std::move(*kept);
        }
    }
    return moved;
}

// The sheet's list of table parts without the tables the edits removed
// (XlsxNotes::MoveTable, on the table parts' texts as read): an entry
// whose table was not read stays. Null when none remains.
std::unique_ptr<XmlNode> movedTableParts(const SheetOpaqueFilterData& record, const LineEdits& edits)
{
    const XmlNode* node = record.sheet[kSheetTableParts].get();
    if (!node)
        return nullptr;
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    const XmlName relationship(reinterpret_cast<const unsigned short*>(kRelationshipId));
    XmlNode::ChildList& parts = moved->Children();
    const size_t before = parts.size();
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [&](const XmlNode::Child& c) {
                                   for (const auto& a : c.second.Attributes())
                                   {
                                       if (a.first.GetLocalName() != relationship.GetLocalName() ||
                                           a.first.GetNamespace() != relationship.GetNamespace())
                                           continue;
                                       const auto table = record.tables.find(a.second);
                                       // MoveTable changes the text it is given, so it gets a
                                       // copy; here only the answer counts, whether the table is
                                       // still there.
                                       std::string text = table == record.tables.end() ? std::string() : table->second;
                                       return table != record.tables.end() && !XlsxNotes::MoveTable(text, edits);
                                   }
                                   // An entry without a relationship id cannot be matched to a
                                   // table and stays.
                                   return false;
                               }),
                parts.end());
    if (parts.empty())
        return nullptr;
    if (parts.size() != before && FindAttribute(*moved, u"count"))
        SetAttribute(*moved, u"count", integerText(static_cast<int>(parts.size())));
    return moved;
}

} // namespace

namespace {

// The what-if scenarios moved with their cells, as an .xls keeps them: an
// input cell the edits deleted leaves its scenario, a scenario left without
// input cells leaves the list (the chosen and shown ones follow), and the
// result areas (sqref) move; null when no scenario remains.
std::unique_ptr<XmlNode> movedScenarios(const XmlNode* node, const LineEdits& edits)
{
    if (!node)
        return nullptr;
    std::unique_ptr<XmlNode> moved(new XmlNode(*node));
    // Result areas that all went cost the list its sqref and nothing more; the scenarios do not
    // depend on them.
    if (!movedAreaList(*moved, edits))
        RemoveAttribute(*moved, u"sqref");
    int current = -1, shown = -1;
    // Remembered so that an attribute the list did not have is not added at the end.
    const bool hasCurrent = layoutInteger(*moved, u"current", current);
    const bool hasShown = layoutInteger(*moved, u"show", shown);
    XmlNode::ChildList& scenarios = moved->Children();
    // Counts scenario elements only, as current and show do; other children are stepped over
    // without counting.
    int index = 0;
    for (auto it = scenarios.begin(); it != scenarios.end();)
    {
        if (!isMainChild(*it, u"scenario"))
        {
            ++it;
            continue;
        }
        XmlNode::ChildList& cells = it->second.Children();
        const size_t before = cells.size();
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](XmlNode::Child& cell) {
                                       const zvstring* r = isMainChild(cell, u"inputCells")
                                                               ? FindAttribute(cell.second, u"r")
                                                               : nullptr;
                                       if (!r)
                                           return false;
                                       zvstring ref = *r;
                                       if (!movedRefText(ref, edits, true))
                                           return true;
                                       SetAttribute(cell.second, u"r", ref);
                                       return false;
                                   }),
                    cells.end());
        // No cell went, but the references may have moved already. This also keeps a scenario that
        // had no cells to begin with.
        if (cells.size() == before)
        {
            ++it;
            ++index;
            continue;
        }
        if (FindAttribute(it->second, u"count"))
            SetAttribute(it->second, u"count", FromUtf8(std::to_string(cells.size())));
        if (!cells.empty())
        {
            ++it;
            ++index;
            continue;
        }
        it = scenarios.erase(it);
        // The places after the removed scenario move down by one. With current 2 and show 1,
        // removing scenario 1 gives current 1 and show -1. index stays, because the next scenario
        // now has this place.
        if (current > index)
            --current;
        else if (current == index)
            current = 0;
        if (shown > index)
            --shown;
        else if (shown == index)
            shown = -1;
    }
    bool any = false;
    for (const XmlNode::Child& c : scenarios)
        any = any || isMainChild(c, u"scenario");
    if (!any)
        return nullptr;
    if (hasCurrent)
        SetAttribute(*moved, u"current", FromUtf8(std::to_string(current)));
    // A shown scenario that went leaves none shown, so the attribute goes as well.
    if (hasShown)
    {
        if (shown < 0)
            RemoveAttribute(*moved, u"show");
        else
            SetAttribute(*moved, u"show", FromUtf8(std::to_string(shown)));
    }
    return moved;
}

} // namespace

void XlsxSheetFeatures::Move(const SheetOpaqueFilterData& record, const std::vector<TB_Engine::SheetLineEdit>& edits,
                             const zvstring& sheetName, SheetOpaqueFilterData& moved)
{
    // Sets the slots below in moved and leaves the others alone; MovesSlot has to name exactly
    // these. sheetName is the name formulas use for this sheet. record is not changed.
    const std::u16string name(sheetName.begin(), sheetName.end());
    // Merges are the one list here where an area shrunk to a single cell is dropped; a link or
    // watch on one cell is still good.
    moved.sheet[kSheetMergeCells] = movedRefs(record.sheet[kSheetMergeCells].get(), u"ref", edits, false);
    moved.sheet[kSheetHyperlinks] = movedRefs(record.sheet[kSheetHyperlinks].get(), u"ref", edits, true);
    moved.sheet[kSheetDataValidations] = movedChecks(record.sheet[kSheetDataValidations].get(), edits, name);
    moved.sheet[kSheetRowBreaks] = movedBreaks(record.sheet[kSheetRowBreaks].get(), true, edits);
    moved.sheet[kSheetColBreaks] = movedBreaks(record.sheet[kSheetColBreaks].get(), false, edits);
    moved.sheet[kSheetAutoFilter] = movedAutoFilter(record.sheet[kSheetAutoFilter].get(), edits);
    moved.sheet[kSheetSortState] = movedSortState(record.sheet[kSheetSortState].get(), edits);
    moved.sheet[kSheetTableParts] = movedTableParts(record, edits);
    moved.sheet[kSheetScenarios] = movedScenarios(record.sheet[kSheetScenarios].get(), edits);
    // What names cells of the sheet by their place: a smart tag or a watch
    // whose cell went goes with it, a protected range or a list of ignored
    // errors keeps the areas left.
    moved.sheet[kSheetSmartTags] = movedRefs(record.sheet[kSheetSmartTags].get(), u"r", edits, true);
    moved.sheet[kSheetCellWatches] = movedRefs(record.sheet[kSheetCellWatches].get(), u"r", edits, true);
    moved.sheet[kSheetProtectedRanges] = movedAreaLists(record.sheet[kSheetProtectedRanges].get(), edits);
    moved.sheet[kSheetIgnoredErrors] = movedAreaLists(record.sheet[kSheetIgnoredErrors].get(), edits);
    // The later conditional formats, checks and sparklines kept in the
    // extension list name their cells too.
    moved.sheet[kSheetExtLst] = movedExtensions(record.sheet[kSheetExtLst].get(), edits, name);
    moved.sheet[kSheetCustomSheetViews] = movedCustomViews(record.sheet[kSheetCustomSheetViews].get(), edits);
    // The form controls' anchors and the cells they link to.
    moved.sheet[kSheetControls] = movedControls(record.sheet[kSheetControls].get(), edits, name);
    // A controls list inside alternate content (as Excel writes it) is
    // kept as an element the binding does not know.
    moved.unknown = record.unknown;
    // Starts outside, so in an unknown element only what lies under a controls list is touched.
    for (SheetOpaqueFilterData::Unknown& u : moved.unknown)
        movedControlItems(u.element.second, edits, name, false);
    moved.conditionalFormatting.clear();
    for (const XmlNode& format : record.conditionalFormatting)
    {
        // Moved on a copy, which is dropped when the edits left the format no area.
        XmlNode copy(format);
        if (movedConditionalFormat(copy, edits, name))
            moved.conditionalFormatting.push_back(std::move(copy));
    }
}

std::unique_ptr<SheetOpaqueFilterData> XlsxSheetFeatures::MoveCells(const SheetOpaqueFilterData& record,
                                                                     const TB_Engine::ISpreadSheet& sheet)
{
    // Renames count too: formulas kept from the load still have the old sheet names, even when no
    // line was edited.
    const Renames renames = SheetRenames(sheet.Workbook());
    // Null tells the caller that nothing changed and the record can be used as it is. An edit on
    // any sheet is enough to go on, since formulas here may refer to it.
    if (!TB_Engine::AnySheetEdited(sheet) && renames.empty())
        return nullptr;
    const LineEdits& edits = sheet.Features().edits;
    const CsString& sheetName = sheet.Name();
    const std::u16string name = sheetName.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(sheetName.m_pBuffer),
                                                                     sheetName.m_ulCount)
                                                    : std::u16string();
    // A cell's new key, false when an edit deleted it.
    auto movedKey = [&edits](int32_t key, int32_t& to) {
        // A key is the row times 256 plus the column: 0x502 is row 5, column 2. to is set only if
        // the cell is still there.
        int row = key >> 8, column = key & 0xFF;
        for (const TB_Engine::SheetLineEdit& e : edits)
            if (!TB_Engine::ShiftLine(e.rows ? row : column, e, e.rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol))
                return false;
        to = TB_Engine::TCell::MakeKey(row, column);
        return true;
    };
    // The tables and columns the edits of any sheet took: the kept
    // formulas' references to them break.
    const std::vector<XlsxNotes::TableLoss> losses = TableLosses(sheet.Workbook());
    std::unique_ptr<SheetOpaqueFilterData> moved(new SheetOpaqueFilterData);
    for (const auto& kept : record.formulas)
    {
        int32_t key = 0;
        if (!movedKey(kept.first, key))
            continue;
        SheetOpaqueFilterData::KeptFormula copy = kept.second;
        // The area a shared or array formula covers, which moves along with the cell.
        if (const zvstring* ref = FindAttribute(copy.f, u"ref"))
        {
            zvstring area = *ref;
            if (movedRefText(area, edits, true))
                SetAttribute(copy.f, u"ref", area);
        }
        // The input cells of a data table's formula.
        for (const char16_t* input : {u"r1", u"r2"})
            if (const zvstring* ref = FindAttribute(copy.f, input))
            {
                zvstring cell = *ref;
                if (movedRefText(cell, edits, true))
                    SetAttribute(copy.f, input, cell);
            }
        if (!copy.f.Text().empty())
        {
            // Sheets are renamed first, because the steps after this look for this sheet and the
            // others by the names they have now.
            RenameSheets(copy.f.Text(), renames);
            XlsxNotes::BreakTableReferences(copy.f.Text(), losses);
            movedFormulaText(copy.f.Text(), edits, name);
            // After this sheet's own edits, those made on other sheets are applied to the
            // references that name them.
            std::u16string text(copy.f.Text().begin(), copy.f.Text().end());
            if (TB_Engine::ShiftByOtherSheets(text, sheet, kPartMaxRow, kPartMaxColumn))
                copy.f.Text().assign(text.begin(), text.end());
        }
        moved->formulas[key] = std::move(copy);
    }
    for (const SheetOpaqueFilterData::ArrayRange& block : record.arrays)
    {
        int32_t anchor = 0;
        if (!movedKey(block.anchor, anchor))
            continue;
        // Put together from the anchor, which is the first cell, and the stored last row and
        // column. The limits are the engine's, as these blocks lie inside its grid.
        TB_Engine::TSheetArea area;
        area.firstRow = block.anchor >> 8;
        area.firstColumn = block.anchor & 0xFF;
        area.lastRow = block.lastRow;
        area.lastColumn = block.lastColumn;
        bool kept = true;
        for (const TB_Engine::SheetLineEdit& e : edits)
            kept = kept && TB_Engine::ShiftArea(area, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol);
        // The moved block must still begin at the cell its anchor moved to; one that does not is
        // no longer kept as an array.
        if (!kept || TB_Engine::TCell::MakeKey(area.firstRow, area.firstColumn) != anchor)
            continue;
        moved->arrays.push_back(SheetOpaqueFilterData::ArrayRange{anchor, area.lastRow, area.lastColumn});
        // Worked out anew from the blocks that remain, since edits can make a block higher or
        // lower.
        moved->tallestArray = std::max(moved->tallestArray, area.lastRow - area.firstRow);
    }
    // The list is put back in order of anchor, whatever the edits did to the order.
    std::sort(moved->arrays.begin(), moved->arrays.end(),
              [](const SheetOpaqueFilterData::ArrayRange& a, const SheetOpaqueFilterData::ArrayRange& b) {
                  return a.anchor < b.anchor;
              });
    for (const auto& extra : record.cells)
    {
        int32_t key = 0;
        if (movedKey(extra.first, key))
            moved->cells[key] = extra.second;
    }
    for (const auto& extra : record.rows)
    {
        int row = static_cast<int>(extra.first);
        // Tested on the unsigned number, as a row beyond the grid is not one the engine's edits
        // can move.
        bool kept = extra.first <= static_cast<uint32_t>(TB_Engine::kMaxRow);
        for (const TB_Engine::SheetLineEdit& e : edits)
            kept = kept && (!e.rows || TB_Engine::ShiftLine(row, e, TB_Engine::kMaxRow));
        if (kept)
            moved->rows[static_cast<uint32_t>(row)] = extra.second;
    }
    for (const auto& extra : record.columns)
    {
        // A run moves by the column edits as its columns do; one whose
        // columns all went goes with them. Its end past column IV stays.
        TB_Engine::TSheetArea area;
        // Limited before the cast, so that a very large column number does not become a negative
        // one. Starts beyond the grid are refused by kept just below.
        area.firstColumn = static_cast<int>(std::min<uint32_t>(extra.first, TB_Engine::kMaxCol + 1));
        area.lastColumn = static_cast<int>(std::min<uint32_t>(std::max(extra.second.last, extra.first),
                                                              TB_Engine::kMaxCol));
        bool kept = extra.first <= static_cast<uint32_t>(TB_Engine::kMaxCol);
        for (const TB_Engine::SheetLineEdit& e : edits)
            kept = kept && (e.rows || TB_Engine::ShiftArea(area, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol));
        if (!kept)
            continue;
        SheetOpaqueFilterData::ColumnExtra copy = extra.second;
        // A run that ends inside the grid takes its moved end. One that reaches beyond keeps the
        // end it had, as the limited end in area is not its real one.
        if (copy.last <= static_cast<uint32_t>(TB_Engine::kMaxCol))
            copy.last = static_cast<uint32_t>(area.lastColumn);
        moved->columns[static_cast<uint32_t>(area.firstColumn)] = copy;
    }
    for (const auto& beyond : record.cellsBeyond)
    {
        // Here the number is a row, and the cells are those the engine has no columns for. So they
        // follow row edits and no column edits.
        int row = static_cast<int>(beyond.first);
        bool kept = true;
        for (const TB_Engine::SheetLineEdit& e : edits)
            kept = kept && (!e.rows || TB_Engine::ShiftLine(row, e, TB_Engine::kMaxRow));
        if (kept)
            moved->cellsBeyond[static_cast<uint32_t>(row)] = beyond.second;
    }
    // Taken over unchanged.
    moved->rowsBeyond = record.rowsBeyond;
    return moved;
}

zvstring XlsxSheetFeatures::RefOfArea(const TB_Engine::TSheetArea& area)
{
    return refOfArea(area);
}

void XlsxSheetFeatures::AppendText(std::string& out, const CsString& text)
{
    // Three steps in a fixed order: units XML cannot carry, then markup, then line breaks and tabs
    // as references. In another order a later step would escape the signs an earlier one put in.
    std::string escaped;
    AppendXmlText(escaped, escapedText(text));
    appendAttributeText(out, escaped);
}

bool XlsxSheetFeatures::AreaOfRef(const zvstring& ref, TB_Engine::TSheetArea& area)
{
    return areaOfRef(ref, area);
}

bool XlsxSheetFeatures::ReadFilterColumn(const XmlNode& node, SheetFeatures::FilterColumn& column)
{
    return readFilterColumn(node, column);
}

XlsxSheetFeatures::Renames XlsxSheetFeatures::SheetRenames(const TB_Engine::CWorkbook& workbook)
{
    Renames renames;
    // Without a record of the loaded workbook there are no old names to compare, so no sheet
    // counts as renamed.
    const BookOpaqueFilterData* book = dynamic_cast<const BookOpaqueFilterData*>(workbook.GetOpaqueFilterData(0));
    if (!book)
        return renames;
    // A sheet whose record the .xls writer's took over (a save as .xls
    // replaces them sheet by sheet) may be any sheet read: none is known
    // removed then. A sheet added since the load has no record.
    bool recordsKnown = true;
    for (int j = 0; j < workbook.SheetCount() && recordsKnown; ++j)
        recordsKnown = !workbook.Sheet(j)->GetOpaqueFilterData(XlsFilter::XlsSheetData::kFilterId);
    for (const BookOpaqueFilterData::ReadSheet& read : book->readSheets)
    {
        bool found = false;
        for (int j = 0; j < workbook.SheetCount() && !found; ++j)
        {
            const TB_Engine::ISpreadSheet* sheet = workbook.Sheet(j);
            const SheetOpaqueFilterData* record =
                dynamic_cast<const SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0));
            // Matched by the relationship id from the package, because the name is just what may
            // have changed.
            if (!record || record->relationshipId != read.relationshipId)
                continue;
            const CsString& name = sheet->Name();
            const std::u16string now = name.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer),
                                                                       name.m_ulCount)
                                                      : std::u16string();
            const std::u16string was(read.name.begin(), read.name.end());
            // Sheets that kept their name are not listed, so an empty result means there is
            // nothing to rename.
            if (now != was)
                renames.push_back({was, now});
            found = true;
        }
        // A worksheet or chart sheet the engine held and holds no more was
        // removed (a dialog sheet was never the engine's).
        if (!found && read.engineIndex >= 0 && recordsKnown)
            renames.push_back({std::u16string(read.name.begin(), read.name.end()), std::u16string()});
    }
    return renames;
}

namespace {

bool sameSheetName(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        // Folds a to z only, so "Sheet1" and "SHEET1" are the same sheet, while accented letters
        // have to match exactly.
        char16_t x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// The name now of a sheet renamed since the load; null when it was not.
const std::u16string* renamedTo(const std::u16string& name, const XlsxSheetFeatures::Renames& renames)
{
    // Null means not renamed; a pointer to an empty name means the sheet was removed. It points
    // into renames and is good as long as that list is.
    for (const auto& r : renames)
        if (sameSheetName(r.first, name))
            return &r.second;
    return nullptr;
}

} // namespace

bool XlsxSheetFeatures::RenameSheets(zvstring& formula, const Renames& renames)
{
    // Works on a copy in the engine's string type, and the formula is written back only after a
    // change.
    std::u16string text(formula.begin(), formula.end());
    if (!TB_Engine::RenameSheetsInFormulaText(text, renames))
        return false;
    formula.assign(text.begin(), text.end());
    return true;
}

bool XlsxSheetFeatures::RenameSheetsIn(XmlNode& element, const Renames& renames)
{
    // Takes the element that holds the items, such as a list of checks, a conditional format or
    // the links. Checks and rules are entered in turn, since their formulas lie one level down.
    bool changed = false;
    for (XmlNode::Child& c : element.Children())
    {
        if (isMainChild(c, u"formula") || isMainChild(c, u"formula1") || isMainChild(c, u"formula2"))
        {
            // The call comes before the or, so that formulas after the first change are still
            // renamed.
            changed = RenameSheets(c.second.Text(), renames) || changed;
            continue;
        }
        if (isMainChild(c, u"hyperlink"))
        {
            if (const zvstring* location = FindAttribute(c.second, u"location"))
            {
                // Removed sheets are left out for links: a link's place stays as it was instead of
                // becoming a broken reference.
                Renames renamed;
                for (const auto& r : renames)
                    if (!r.second.empty())
                        renamed.push_back(r);
                zvstring place = *location;
                if (RenameSheets(place, renamed))
                {
                    SetAttribute(c.second, u"location", place);
                    changed = true;
                }
            }
            continue;
        }
        if (isMainChild(c, u"dataValidation") || isMainChild(c, u"cfRule"))
            changed = RenameSheetsIn(c.second, renames) || changed;
    }
    return changed;
}

bool XlsxSheetFeatures::MoveLinkPlaces(XmlNode& links, const TB_Engine::ISpreadSheet& sheet)
{
    bool changed = false;
    for (XmlNode::Child& c : links.Children())
    {
        const zvstring* location = FindAttribute(c.second, u"location");
        // Links that lead only outside have no place in the workbook to move.
        if (!location || location->empty())
            continue;
        // The sheet is handed over with its edits and its workbook, so places on it and on others
        // can be told apart by name.
        std::u16string place(location->begin(), location->end());
        if (!TB_Engine::ShiftLinkPlace(place, sheet, kPartMaxRow, kPartMaxColumn))
            continue;
        SetAttribute(c.second, u"location", zvstring(place.begin(), place.end()));
        changed = true;
    }
    return changed;
}

std::vector<XlsxNotes::TableLoss> XlsxSheetFeatures::TableLosses(const TB_Engine::CWorkbook& workbook)
{
    std::vector<XlsxNotes::TableLoss> losses;
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const TB_Engine::ISpreadSheet* other = workbook.Sheet(i);
        const SheetOpaqueFilterData* own =
            other ? dynamic_cast<const SheetOpaqueFilterData*>(other->GetOpaqueFilterData(0)) : nullptr;
        // A sheet made since the load has no kept tables, and one without edits has lost nothing.
        if (!own || other->Features().edits.empty())
            continue;
        // The table parts are kept as texts as they were read, so the whole list of edits applies
        // to them.
        for (const auto& table : own->tables)
        {
            XlsxNotes::TableLoss loss;
            if (XlsxNotes::LossOfTable(table.second, other->Features().edits, loss))
                losses.push_back(std::move(loss));
        }
    }
    return losses;
}

bool XlsxSheetFeatures::MoveOtherSheetReferences(XmlNode& element, const TB_Engine::ISpreadSheet& sheet,
                                                 const std::vector<XlsxNotes::TableLoss>& losses)
{
    // Deals only with what edits on other sheets do to this sheet's formulas; its own edits are
    // Move's work. Using both in a save gives the formulas their full shift.
    bool changed = false;
    for (XmlNode::Child& c : element.Children())
    {
        if (isMainChild(c, u"formula") || isMainChild(c, u"formula1") || isMainChild(c, u"formula2"))
        {
            zvstring& formula = c.second.Text();
            // References to lost tables are broken before the ranges are shifted, and the shift
            // then works on that text.
            changed = XlsxNotes::BreakTableReferences(formula, losses) || changed;
            std::u16string text(formula.begin(), formula.end());
            if (TB_Engine::ShiftByOtherSheets(text, sheet, kPartMaxRow, kPartMaxColumn))
            {
                formula.assign(text.begin(), text.end());
                changed = true;
            }
            continue;
        }
        if (isMainChild(c, u"dataValidation") || isMainChild(c, u"cfRule"))
            changed = MoveOtherSheetReferences(c.second, sheet, losses) || changed;
    }
    return changed;
}

bool XlsxSheetFeatures::MovesSlot(int slot)
{
    // The slots that Move fills. A slot added to one and not to the other would be written with
    // stale references or come out empty.
    return slot == kSheetMergeCells || slot == kSheetHyperlinks || slot == kSheetDataValidations ||
           slot == kSheetRowBreaks || slot == kSheetColBreaks || slot == kSheetAutoFilter || slot == kSheetSortState ||
           slot == kSheetTableParts || slot == kSheetScenarios || slot == kSheetSmartTags || slot == kSheetCellWatches ||
           slot == kSheetProtectedRanges || slot == kSheetIgnoredErrors || slot == kSheetExtLst ||
           slot == kSheetControls || slot == kSheetCustomSheetViews;
}

void XlsxSheetFeatures::MoveFilterName(zvstring& formula, const std::vector<TB_Engine::SheetLineEdit>& edits,
                                       const zvstring& sheetName)
{
    // References without a sheet name count as the named sheet's here, which is the default of
    // movedFormulaText.
    movedFormulaText(formula, edits, std::u16string(sheetName.begin(), sheetName.end()));
}

bool XlsxSheetFeatures::MoveNameFormula(zvstring& formula, const std::vector<TB_Engine::SheetLineEdit>& edits,
                                        const zvstring& sheetName)
{
    // The last argument is false: a name or a chart does not stand on a sheet, so only references
    // that name the sheet are moved.
    return movedFormulaText(formula, edits, std::u16string(sheetName.begin(), sheetName.end()), false);
}

namespace {

// The text of an element's content: the five predefined entities and
// character references unescaped; false for another entity.
bool unescapedText(const std::string& in, std::string& out)
{
    // out is filled while reading and is incomplete on false; callers then leave the text in the
    // part as it stands.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i)
    {
        if (in[i] != '&')
        {
            out += in[i];
            continue;
        }
        const size_t end = in.find(';', i);
        // An & that no semicolon follows cannot be read as an entity.
        if (end == std::string::npos)
            return false;
        const std::string name = in.substr(i + 1, end - i - 1);
        static const char* const kNames[][2] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
        bool known = false;
        for (const auto& n : kNames)
            if (name == n[0])
            {
                out += n[1];
                known = true;
            }
        if (!known)
            return false;
        // Goes on after the semicolon, so the text an entity gave is not read a second time:
        // "&amp;lt;" becomes "&lt;" and not "<".
        i = end;
    }
    return true;
}

std::string escapedText(const std::string& in)
{
    // For element content, where quotes may stand as they are. For attributes escapedAttribute
    // adds them.
    std::string out;
    for (const char c : in)
        out += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;")
                                                                                          : std::string(1, c);
    return out;
}

} // namespace

namespace {

// The place of the value of an attribute of the start tag [from, to) and its
// length; false when the tag has none.
bool attributeValue(const std::string& part, size_t from, size_t to, const char* name, size_t& at, size_t& length)
{
    // The space in front keeps a search for ref from stopping at an attribute whose name merely
    // ends in it.
    const std::string key = std::string(" ") + name + "=";
    for (size_t k = part.find(key, from); k != std::string::npos && k < to; k = part.find(key, k + 1))
    {
        const size_t open = k + key.size();
        // A match without quotes after it, or beyond the tag, is not the attribute, and the search
        // goes on.
        if (open >= to || (part[open] != '"' && part[open] != '\''))
            continue;
        const size_t close = part.find(part[open], open + 1);
        if (close == std::string::npos || close > to)
            return false;
        // Gives a place in the part and not a copy, so the caller can replace the value there. The
        // text is still escaped.
        at = open + 1;
        length = close - at;
        return true;
    }
    return false;
}

// Text for an attribute value in either kind of quotes.
std::string escapedAttribute(const std::string& in)
{
    std::string out;
    // Quotes are handled here and the markup signs by escapedText, one character at a time, so
    // nothing is escaped twice.
    for (const char c : in)
        out += c == '"' ? std::string("&quot;") : c == '\'' ? std::string("&apos;") : escapedText(std::string(1, c));
    return out;
}

} // namespace

bool XlsxSheetFeatures::MovePivotSources(std::string& part, const EditedSheets& sheets, const Renames& renames)
{
    bool changed = false;
    for (size_t at = part.find("worksheetSource"); at != std::string::npos; at = part.find("worksheetSource", at + 1))
    {
        // The start tag <worksheetSource ...> of any prefix.
        size_t open = at;
        // Steps back over a prefix to the opening bracket. A space or a closing bracket on the way
        // means the word stands in a value or in text and is no tag.
        while (open > 0 && part[open - 1] != '<' && part[open - 1] != '>' && part[open - 1] != ' ')
            --open;
        if (open == 0 || part[open - 1] != '<')
            continue;
        const size_t end = part.find('>', at);
        if (end == std::string::npos)
            break;
        // A source without a sheet attribute, such as one given by name alone, is left as it is.
        size_t sheetAt = 0, sheetLength = 0;
        std::string stored;
        if (!attributeValue(part, at, end, "sheet", sheetAt, sheetLength) ||
            !unescapedText(part.substr(sheetAt, sheetLength), stored))
            continue;
        const zvstring read = FromUtf8(stored);
        std::u16string name(read.begin(), read.end());
        if (const std::u16string* now = renamedTo(name, renames))
            if (!now->empty())
            {
                // From here on the sheet goes by its present name, which is what the edited sheets
                // are compared with below.
                name = *now;
                const std::string text = escapedAttribute(ToUtf8(zvstring(name.begin(), name.end())));
                part.replace(sheetAt, sheetLength, text);
                changed = true;
            }
        // Looked up again, because a longer or shorter sheet name has moved the end of the tag.
        const size_t tagEnd = part.find('>', at);
        size_t refAt = 0, refLength = 0;
        if (tagEnd == std::string::npos || !attributeValue(part, at, tagEnd, "ref", refAt, refLength))
            continue;
        for (const auto& sheet : sheets)
        {
            if (!sameSheetName(std::u16string(sheet.second.begin(), sheet.second.end()), name))
                continue;
            zvstring ref = FromUtf8(part.substr(refAt, refLength));
            const zvstring before = ref;
            // Compared with the text before, so changed is reported only for a reference that
            // really differs. One whose cells were all deleted stays as it was.
            if (movedRefText(ref, *sheet.first, true) && ref != before)
            {
                part.replace(refAt, refLength, ToUtf8(ref));
                changed = true;
            }
            // Sheet names are unique in a workbook, so the first match is the only one.
            break;
        }
    }
    return changed;
}

bool XlsxSheetFeatures::MovePivotLocation(std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits)
{
    for (size_t at = part.find("location"); at != std::string::npos; at = part.find("location", at + 1))
    {
        // The start tag <location ...> of any prefix.
        size_t open = at;
        // Goes back to a colon first, and if there is one, on over the prefix to the bracket.
        while (open > 0 && part[open - 1] != '<' && part[open - 1] != '>' && part[open - 1] != ' ' &&
               part[open - 1] != ':')
            --open;
        if (open > 0 && part[open - 1] == ':')
            while (open > 0 && part[open - 1] != '<' && part[open - 1] != '>' && part[open - 1] != ' ')
                --open;
        // 8 is the length of "location". A space or line break must follow, so longer names that
        // begin with the word are not taken.
        const size_t nameEnd = at + 8;
        if (open == 0 || part[open - 1] != '<' || nameEnd >= part.size() ||
            (part[nameEnd] != ' ' && part[nameEnd] != '\t' && part[nameEnd] != '\r' && part[nameEnd] != '\n'))
            continue;
        const size_t end = part.find('>', at);
        size_t refAt = 0, refLength = 0;
        // The first such element decides: when its reference cannot be read, the search does not
        // go on to a later one.
        if (end == std::string::npos || !attributeValue(part, at, end, "ref", refAt, refLength))
            return false;
        TB_Engine::TSheetArea area;
        if (!areaOfRef(FromUtf8(part.substr(refAt, refLength)), area))
            return false;
        // The table's rows, columns and items are laid out from this place:
        // it moves only whole, as its cells did.
        TB_Engine::TSheetArea moved = area;
        // Shifts a copy and keeps area as it was for the comparison of sizes.
        for (const TB_Engine::SheetLineEdit& e : edits)
            if (!TB_Engine::ShiftArea(moved, e, kPartMaxRow, kPartMaxColumn))
                return false;
        // A table grown or shrunk by the edits, and one that did not move, both leave the part
        // untouched, and the result is then false. True means the reference was rewritten.
        if (moved.lastRow - moved.firstRow != area.lastRow - area.firstRow ||
            moved.lastColumn - moved.firstColumn != area.lastColumn - area.firstColumn ||
            (moved.firstRow == area.firstRow && moved.firstColumn == area.firstColumn))
            return false;
        part.replace(refAt, refLength, ToUtf8(refOfArea(moved)));
        return true;
    }
    return false;
}

bool XlsxSheetFeatures::MoveChartFormulas(std::string& part, const EditedSheets& sheets, const Renames& renames)
{
    bool changed = false;
    // The new text is put together in out while part stays unchanged, so places found in part hold
    // throughout. done is how far part has been copied.
    std::string out;
    size_t done = 0;
    for (size_t at = part.find('<'); at != std::string::npos; at = part.find('<', at + 1))
    {
        // An f element of any prefix, without attributes: <c:f>TEXT</c:f>.
        size_t name = at + 1;
        // Reads what may be a prefix. If no colon follows, it was the start of the name itself and
        // the name begins right after the bracket.
        while (name < part.size() && (std::isalnum(static_cast<unsigned char>(part[name])) || part[name] == '_' ||
                                      part[name] == '-' || part[name] == '.'))
            ++name;
        std::string prefix;
        if (name < part.size() && part[name] == ':')
        {
            prefix = part.substr(at + 1, name - at - 1);
            ++name;
        }
        else
            name = at + 1;
        // The closing bracket belongs to the test, so names that merely start with f, and an f
        // with attributes, do not match.
        if (part.compare(name, 2, "f>") != 0)
            continue;
        const size_t start = name + 2;
        const std::string close = "</" + (prefix.empty() ? std::string() : prefix + ":") + "f>";
        const size_t end = part.find(close, start);
        // The first bracket after the text must be that of the end tag; an element with others
        // inside is passed over.
        if (end == std::string::npos || part.find('<', start) != end)
            continue;
        std::string text;
        if (!unescapedText(part.substr(start, end - start), text))
            continue;
        zvstring formula = FromUtf8(text);
        // Renamed before it is moved, since the edited sheets are given by their present names.
        bool moved = RenameSheets(formula, renames);
        // Each edited sheet moves only the references that name it, so one formula can be changed
        // by several sheets in turn.
        for (const auto& sheet : sheets)
            moved = MoveNameFormula(formula, *sheet.first, sheet.second) || moved;
        if (!moved)
            continue;
        // Copies what lies between the last formula and this one, tags included, and then the new
        // text. done and at go to the end tag, which the next piece copied begins with.
        out.append(part, done, start - done);
        out += escapedText(ToUtf8(formula));
        done = end;
        at = end;
        changed = true;
    }
    // The rest after the last changed formula is added, and only then does the new text take the
    // place of the old. Without a change part is not touched.
    if (changed)
    {
        out.append(part, done, std::string::npos);
        part.swap(out);
    }
    return changed;
}

} // namespace XlsXFilter
} // namespace ORX
