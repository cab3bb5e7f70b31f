#include "engines/spreadsheet/xls/XlsSheetFeatures.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDXf.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlListTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlPalette.h"
#include "formats/excel/XlPivotInfoTable.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/storage/OcText.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace ORX {
namespace XlsFilter {

using TB_Engine::SheetFeatures;

namespace {

// The break positions of a list, in order, without repeats.
void readBreakList(const ChVector<XlBrk*>& breaks, std::vector<int>& out)
{
    out.clear();
    for (uint32_t i = 0; i < breaks.m_count; ++i)
        if (breaks[i] && breaks[i]->position > 0)
            out.push_back(static_cast<uint16_t>(breaks[i]->position));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void layoutText(const OcText* text, bool& has, CsString& out)
{
    has = text && text->m_length > 0;
    out = CsString();
    if (has)
        CreateCsStringFromOcText(*text, out);
}

CsString linkText(const XlString* text)
{
    CsString out;
    if (text)
        CreateCsStringFromXlString(*text, out);
    return out;
}

XlString* linkString(const CsString& text)
{
    return text.m_pBuffer && text.m_ulCount > 0 ? CreateNonReferenceXlStringFromCsString(text) : nullptr;
}

// The smallest area holding every one of areas (not empty).
TB_Engine::TSheetArea enclosingArea(const std::vector<TB_Engine::TSheetArea>& areas)
{
    TB_Engine::TSheetArea bounds = areas[0];
    for (const TB_Engine::TSheetArea& a : areas)
    {
        bounds.firstRow = std::min(bounds.firstRow, a.firstRow);
        bounds.lastRow = std::max(bounds.lastRow, a.lastRow);
        bounds.firstColumn = std::min(bounds.firstColumn, a.firstColumn);
        bounds.lastColumn = std::max(bounds.lastColumn, a.lastColumn);
    }
    return bounds;
}

XlRef* areaRef(const TB_Engine::TSheetArea& area)
{
    XlRef* r = new XlRef;
    r->firstRow = static_cast<int16_t>(area.firstRow);
    r->lastRow = static_cast<int16_t>(area.lastRow);
    r->firstColumn = static_cast<int16_t>(area.firstColumn);
    r->lastColumn = static_cast<int16_t>(area.lastColumn);
    return r;
}

bool areaInSheet(const TB_Engine::TSheetArea& range)
{
    return range.firstRow >= 0 && range.lastRow <= TB_Engine::kMaxRow && range.firstColumn >= 0 &&
           range.lastColumn <= TB_Engine::kMaxCol && range.lastRow >= range.firstRow &&
           range.lastColumn >= range.firstColumn;
}

// The areas of a record's ranges that lie in the sheet (its words read
// unsigned).
void readAreas(const ChVector<XlRef*>& ranges, std::vector<TB_Engine::TSheetArea>& out)
{
    for (uint32_t k = 0; k < ranges.m_count; ++k)
    {
        const XlRef* r = ranges[k];
        if (!r)
            continue;
        TB_Engine::TSheetArea area;
        area.firstRow = static_cast<uint16_t>(r->firstRow);
        area.lastRow = static_cast<uint16_t>(r->lastRow);
        area.firstColumn = static_cast<uint16_t>(r->firstColumn);
        area.lastColumn = static_cast<uint16_t>(r->lastColumn);
        if (areaInSheet(area))
            out.push_back(area);
    }
}

// Whether a target names its scheme ("https:", "mailto:"): a URL moniker
// holds it; any other target is a file path.
bool hasScheme(const CsString& text)
{
    uint32_t i = 0;
    for (; i < text.m_ulCount; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!(letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            break;
    }
    // One letter before the colon is a drive ("C:").
    return i > 1 && i < text.m_ulCount && text.m_pBuffer[i] == ':';
}

bool asciiOnly(const CsString& text)
{
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        if (text.m_pBuffer[i] == 0 || text.m_pBuffer[i] > 0x7E)
            return false;
    return true;
}

// A DV text: an empty one is stored as one NUL.
CsString validityText(const XlString* text)
{
    CsString out = linkText(text);
    if (out.m_ulCount == 1 && out.m_pBuffer[0] == 0)
        return CsString();
    return out;
}

void appendValidityAscii(CsString& out, const std::string& text)
{
    for (char c : text)
    {
        const unsigned short u = static_cast<unsigned char>(c);
        out.append(&u, 1);
    }
}

std::string validityColumnName(unsigned column)
{
    std::string name;
    for (unsigned n = column + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// A cell of a reference token: the row and the column word with its flags
// (bit 15 the row relative, bit 14 the column).
std::string validityCellText(uint16_t row, uint16_t column)
{
    return ((column & 0x4000) ? "" : "$") + validityColumnName(column & 0xFF) + ((column & 0x8000) ? "" : "$") +
           std::to_string(row + 1u);
}

// The comparisons a formula may hold between two operands, by token.
const char* const kComparisonTexts[] = {"<", "<=", "=", ">=", ">", "<>"};
constexpr unsigned char kFirstComparison = 0x09;

// The size of the formula token at i with its operands (a tAttrChoose's
// offsets too); 0 for a token this does not know or one that runs past
// the end.
size_t formulaTokenSize(const std::vector<unsigned char>& t, size_t i)
{
    const unsigned char ptg = t[i];
    const unsigned char base = ptg < 0x20 ? ptg : static_cast<unsigned char>((ptg & 0x1F) | 0x20);
    const auto word = [&t](size_t at) { return static_cast<size_t>(t[at] | (t[at + 1] << 8)); };
    size_t size = 0;
    switch (base)
    {
    case 0x01:
    case 0x02:
    case 0x23:
    case 0x24:
    case 0x2A:
    case 0x2C:
        size = 5;
        break;
    case 0x17:
        if (i + 3 > t.size())
            return 0;
        size = 3 + static_cast<size_t>(t[i + 1]) * ((t[i + 2] & 1) ? 2 : 1);
        break;
    case 0x19:
        if (i + 4 > t.size())
            return 0;
        size = (t[i + 1] & 0x04) ? 4 + 2 * (word(i + 2) + 1) : 4;
        break;
    case 0x1C:
    case 0x1D:
        size = 2;
        break;
    case 0x1E:
    case 0x21:
    case 0x29:
    case 0x2E:
    case 0x2F:
        size = 3;
        break;
    case 0x1F:
    case 0x25:
    case 0x2B:
    case 0x2D:
        size = 9;
        break;
    case 0x20:
        size = 8;
        break;
    case 0x22:
        size = 4;
        break;
    case 0x26:
    case 0x27:
    case 0x28:
    case 0x39:
    case 0x3A:
    case 0x3C:
        size = 7;
        break;
    case 0x3B:
    case 0x3D:
        size = 11;
        break;
    default:
        if (base >= 0x03 && base <= 0x16)
            size = 1;
        break;
    }
    return size > 0 && i + size <= t.size() ? size : 0;
}

// The text of a check's or a rule's formula tokens; false for a token other
// than a number, a text, a truth value, a reference or area of the sheet
// (#REF! for one whose cells were deleted), a minus after a number or a reference, or (with `compare`, for a rule)
// one comparison between two of those. A text that is a list (items split
// by NULs) becomes one quoted text of items split by commas. A rule's
// relative references are taken from `base`, the top-left cell of its first
// area.
bool formulaText(const unsigned char* p, size_t n, bool list, bool compare, const TB_Engine::TSheetArea& base,
                 CsString& out)
{
    out = CsString();
    if (!p || n == 0)
        return true;
    size_t at = 0;
    const auto u16 = [&](size_t i) { return static_cast<uint16_t>(p[i] | (p[i + 1] << 8)); };
    // The operands read, each with whether it may take a minus.
    std::vector<std::pair<std::u16string, bool>> operands;
    bool compared = false;
    // A rule's relative row and column are offsets from the base, counted
    // round the sheet's 65,536 rows and 256 columns (as LibreOffice reads
    // them whichever reference token holds them).
    const auto relative = [&](uint16_t& row, uint16_t& column) {
        if (column & 0x8000)
            row = static_cast<uint16_t>(row + base.firstRow);
        if (column & 0x4000)
            column = static_cast<uint16_t>((column & 0xC000) | ((column + base.firstColumn) & 0xFF));
    };
    const auto ascii = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    while (at < n)
    {
        const unsigned char token = p[at++];
        if (token == 0x13)
        {
            if (operands.empty() || !operands.back().second || operands.back().first[0] == '-')
                return false;
            operands.back().first.insert(operands.back().first.begin(), u'-');
            continue;
        }
        if (token >= kFirstComparison && token < kFirstComparison + 6)
        {
            if (!compare || compared || operands.size() != 2)
                return false;
            operands[0].first += ascii(kComparisonTexts[token - kFirstComparison]) + operands[1].first;
            operands[0].second = false;
            operands.pop_back();
            compared = true;
            continue;
        }
        if (operands.size() == (compare && !compared ? 2u : 1u))
            return false;
        std::u16string text;
        bool number = true;
        switch (token)
        {
        case 0x1E:
            if (at + 2 > n)
                return false;
            text = ascii(std::to_string(u16(at)));
            at += 2;
            break;
        case 0x1F:
        {
            if (at + 8 > n)
                return false;
            double d = 0;
            std::memcpy(&d, p + at, 8);
            at += 8;
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.15g", d);
            text = ascii(buffer);
            break;
        }
        case 0x1D:
            if (at + 1 > n)
                return false;
            text = p[at++] ? u"TRUE" : u"FALSE";
            number = false;
            break;
        case 0x17:
        {
            if (at + 2 > n)
                return false;
            const size_t count = p[at];
            const bool wide = p[at + 1] & 1;
            at += 2;
            if (at + count * (wide ? 2 : 1) > n)
                return false;
            text.push_back(u'"');
            for (size_t i = 0; i < count; ++i)
            {
                const char16_t u = wide ? u16(at + 2 * i) : p[at + i];
                const char16_t c = list && u == 0 ? u',' : u;
                text.push_back(c);
                if (c == u'"')
                    text.push_back(c);
            }
            text.push_back(u'"');
            at += count * (wide ? 2 : 1);
            number = false;
            break;
        }
        case 0x24:
        case 0x44:
        case 0x64:
        case 0x2C:
        case 0x4C:
        case 0x6C:
        {
            if (at + 4 > n)
                return false;
            uint16_t row = u16(at), column = u16(at + 2);
            if ((token & 0x0F) == 0x0C && !compare)
                return false;
            if (compare)
                relative(row, column);
            text = ascii(validityCellText(row, column));
            at += 4;
            break;
        }
        case 0x25:
        case 0x45:
        case 0x65:
        case 0x2D:
        case 0x4D:
        case 0x6D:
        {
            if (at + 8 > n)
                return false;
            uint16_t row1 = u16(at), row2 = u16(at + 2), column1 = u16(at + 4), column2 = u16(at + 6);
            if ((token & 0x0F) == 0x0D && !compare)
                return false;
            if (compare)
            {
                relative(row1, column1);
                relative(row2, column2);
            }
            text = ascii(validityCellText(row1, column1) + ":" + validityCellText(row2, column2));
            at += 8;
            break;
        }
        case 0x2A:
        case 0x4A:
        case 0x6A:
        case 0x2B:
        case 0x4B:
        case 0x6B:
        {
            // A reference whose cells were deleted.
            const size_t size = (token & 0x0F) == 0x0A ? 4 : 8;
            if (at + size > n)
                return false;
            text = u"#REF!";
            number = false;
            at += size;
            break;
        }
        default:
            return false;
        }
        operands.emplace_back(text, number);
    }
    if (operands.size() != 1)
        return false;
    out.append(reinterpret_cast<const unsigned short*>(operands[0].first.data()),
               static_cast<uint32_t>(operands[0].first.size()));
    return true;
}

// A check's or a rule's formula holds the relative parts of its
// references as offsets from its base (the top-left cell of its first
// area), read so from every reference token of the sheet, written in the
// relative kind of token (a 3-D reference in its own). toBaseOffsets turns a formula of the sheet's
// cells into that form (a whole row's or column's span made absolute,
// which names the same cells); fromBaseOffsets turns it back, every
// reference in its plain kind. Both keep each token's class and refuse
// (false) a token they do not know, a block's formula, an array constant
// and another workbook's name.
bool baseOffsets(std::vector<unsigned char>& t, const TB_Engine::TSheetArea& base, bool to)
{
    const auto word = [&t](size_t at) { return static_cast<uint16_t>(t[at] | (t[at + 1] << 8)); };
    const auto put = [&t](size_t at, uint16_t v) {
        t[at] = static_cast<unsigned char>(v & 0xFF);
        t[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    for (size_t i = 0; i < t.size();)
    {
        const size_t size = formulaTokenSize(t, i);
        if (size == 0)
            return false;
        const unsigned char kind = t[i] & 0x60;
        const unsigned char plain = t[i] < 0x20 ? t[i] : static_cast<unsigned char>((t[i] & 0x1F) | 0x20);
        switch (plain)
        {
        case 0x01:
        case 0x02:
        case 0x20:
        case 0x39:
            return false;
        case 0x3C:
        case 0x3D:
            // A 3-D reference whose cells were deleted names no cell.
            break;
        case 0x3A:
        case 0x3B:
            // The sheets' name comes through the link table; a relative
            // part goes as an offset from the base in the same token (it
            // has no relative kind), as Excel and LibreOffice read it.
            // fall through
        case 0x24:
        case 0x25:
        case 0x2C:
        case 0x2D:
        {
            const bool threeD = plain == 0x3A || plain == 0x3B;
            const size_t at = threeD ? i + 2 : i;
            const bool area = plain == 0x25 || plain == 0x2D || plain == 0x3B;
            const bool relativeKind = plain == 0x2C || plain == 0x2D;
            if (to && relativeKind)
                return false;
            bool wholeColumns = false, wholeRows = false;
            if (to && area)
            {
                wholeColumns = word(at + 1) == 0 && word(at + 3) == TB_Engine::kMaxRow;
                wholeRows = (word(at + 5) & 0xFF) == 0 && (word(at + 7) & 0xFF) == TB_Engine::kMaxCol;
            }
            bool relative = false;
            for (size_t k = 0; k < (area ? 2u : 1u); ++k)
            {
                const size_t rowAt = at + 1 + 2 * k, columnAt = at + 1 + (area ? 4 : 2) + 2 * k;
                uint16_t row = word(rowAt), column = word(columnAt);
                if (wholeColumns)
                    column = static_cast<uint16_t>(column & ~0x8000);
                if (wholeRows)
                    column = static_cast<uint16_t>(column & ~0x4000);
                const int sign = to ? -1 : 1;
                if (column & 0x8000)
                    row = static_cast<uint16_t>(row + sign * base.firstRow);
                if (column & 0x4000)
                    column = static_cast<uint16_t>((column & 0xC000) | ((column + sign * base.firstColumn) & 0xFF));
                relative = relative || (column & 0xC000);
                put(rowAt, row);
                put(columnAt, column);
            }
            const unsigned char plainToken = area ? 0x05 : 0x04;
            if (!threeD)
                t[i] = static_cast<unsigned char>(kind | (to && relative ? plainToken + 0x08 : plainToken));
            break;
        }
        default:
            break;
        }
        i += size;
    }
    return true;
}

bool toBaseOffsets(std::vector<unsigned char>& t, const TB_Engine::TSheetArea& base)
{
    return baseOffsets(t, base, true);
}

bool fromBaseOffsets(std::vector<unsigned char>& t, const TB_Engine::TSheetArea& base)
{
    return baseOffsets(t, base, false);
}

// The text of a check's or a rule's formula tokens (their references as
// fromBaseOffsets gives them) as the engine reads them at the base, for
// formulas beyond the kinds formulaText reads (functions, operators,
// names). False for tokens the engine cannot give as text.
bool engineFormulaText(const std::vector<unsigned char>& t, const TB_Engine::ISpreadSheet& sheet,
                       const TB_Engine::TSheetArea& base, CsString& out)
{
    out = CsString();
    if (t.empty() || t.size() > 0x7FFF)
        return false;
    CsString text;
    try
    {
        TB_Engine::FileFormulaSyntax syntax;
        TB_Engine::Formula formula;
        formula.Initialize(t.data(), static_cast<unsigned>(t.size()), static_cast<unsigned>(t.size()));
        formula.BuildStringForDisplayPurposes(sheet, TB_Engine::TCellRef(base.firstRow, base.firstColumn), text);
    }
    catch (const CsException&)
    {
        return false;
    }
    if (!text.m_pBuffer || text.m_ulCount < 2 || text.m_pBuffer[0] != '=')
        return false;
    // The engine's text for a token it cannot show.
    if (const TB_Engine::IWorkbookStrings* strings = sheet.Workbook().StringProvider())
    {
        std::unique_ptr<CsString> unsupported(strings->CreateWorkbookString(TB_Engine::IWorkbookStrings::EUnsupported));
        if (unsupported && unsupported->m_ulCount + 1 == text.m_ulCount &&
            std::equal(unsupported->m_pBuffer, unsupported->m_pBuffer + unsupported->m_ulCount, text.m_pBuffer + 1))
            return false;
    }
    out.append(text.m_pBuffer + 1, text.m_ulCount - 1);
    return true;
}

// A check's formula bytes as text at its base: of the kinds formulaText
// reads, else (given the sheet) as the engine reads them.
bool checkFormulaText(const unsigned char* p, size_t n, bool list, const TB_Engine::TSheetArea& base,
                      const TB_Engine::ISpreadSheet* sheet, CsString& out)
{
    out = CsString();
    if (!p || n == 0)
        return true;
    std::vector<unsigned char> t(p, p + n);
    if (!fromBaseOffsets(t, base))
        return false;
    return formulaText(t.data(), t.size(), list, false, base, out) || (sheet && engineFormulaText(t, *sheet, base, out));
}

bool validityFormula(const XlSxFmla* formula, bool list, const TB_Engine::TSheetArea& base,
                     const TB_Engine::ISpreadSheet* sheet, CsString& out)
{
    out = CsString();
    if (!formula || !formula->tokens || formula->size == 0)
        return true;
    return checkFormulaText(formula->tokens, formula->size, list, base, sheet, out);
}

// A column and row of a cell's text ("$B$3", "c7"), from at; false for
// anything else.
bool validityCell(const std::u16string& text, size_t& at, uint16_t& row, uint16_t& column)
{
    const auto upper = [](char16_t c) { return static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    column = 0x4000 | 0x8000;
    if (at < text.size() && text[at] == '$')
    {
        column &= ~0x4000;
        ++at;
    }
    unsigned col = 0;
    size_t letters = 0;
    for (; at < text.size() && upper(text[at]) >= 'A' && upper(text[at]) <= 'Z' && letters < 3; ++at, ++letters)
        col = col * 26 + (upper(text[at]) - 'A' + 1);
    if (letters == 0 || col == 0 || col - 1 > TB_Engine::kMaxCol)
        return false;
    if (at < text.size() && text[at] == '$')
    {
        column &= ~0x8000;
        ++at;
    }
    unsigned r = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6; ++at, ++digits)
        r = r * 10 + (text[at] - '0');
    if (digits == 0 || r == 0 || r - 1 > static_cast<unsigned>(TB_Engine::kMaxRow))
        return false;
    row = static_cast<uint16_t>(r - 1);
    column = static_cast<uint16_t>(column | (col - 1));
    return true;
}

// The tokens of one operand's text of the kinds formulaText reads: a
// number, a quoted text (a list's items split by commas become NULs), TRUE
// or FALSE, a cell or an area of the sheet, #REF!. False for any other.
bool operandTokens(const std::u16string& text, bool list, const TB_Engine::TSheetArea* base,
                   std::vector<unsigned char>& bytes)
{
    const auto u16 = [&bytes](uint32_t v) {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    if (text.empty())
        return false;
    if (text.size() >= 2 && text[0] == '"' && text.back() == '"')
    {
        std::u16string items;
        for (size_t i = 1; i + 1 < text.size(); ++i)
        {
            if (text[i] == '"')
            {
                if (i + 2 >= text.size() || text[i + 1] != '"')
                    return false;
                ++i;
            }
            items.push_back(list && text[i] == ',' ? u'\0' : text[i]);
        }
        if (items.size() > 255)
            return false;
        bytes.push_back(0x17);
        bytes.push_back(static_cast<unsigned char>(items.size()));
        bytes.push_back(1);
        for (char16_t c : items)
            u16(c);
    }
    else if (text == u"#REF!")
    {
        bytes.push_back(base ? 0x4A : 0x2A);
        bytes.insert(bytes.end(), 4, 0);
    }
    else if (text == u"TRUE" || text == u"FALSE")
    {
        bytes.push_back(0x1D);
        bytes.push_back(text == u"TRUE" ? 1 : 0);
    }
    else if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '.')
    {
        std::string ascii;
        for (char16_t c : text)
        {
            if (c > 0x7F)
                return false;
            ascii.push_back(static_cast<char>(c));
        }
        char* end = nullptr;
        const double d = std::strtod(ascii.c_str(), &end);
        if (!end || *end != 0 || !(d >= -1e308 && d <= 1e308))
            return false;
        if (d >= 0 && d <= 65535 && d == static_cast<double>(static_cast<int>(d)))
        {
            bytes.push_back(0x1E);
            u16(static_cast<uint32_t>(d));
        }
        else
        {
            bytes.push_back(0x1F);
            unsigned char b[8];
            std::memcpy(b, &d, 8);
            bytes.insert(bytes.end(), b, b + 8);
        }
    }
    else
    {
        size_t at = 0;
        uint16_t row1 = 0, col1 = 0, row2 = 0, col2 = 0;
        if (!validityCell(text, at, row1, col1))
            return false;
        const bool single = at == text.size();
        if (!single && (text[at] != ':' || !validityCell(text, ++at, row2, col2) || at != text.size()))
            return false;
        // A rule's relative row and column go as offsets from its base, in
        // the relative form of the tokens.
        const auto offset = [base](uint16_t& row, uint16_t& column) {
            if (column & 0x8000)
                row = static_cast<uint16_t>(row - base->firstRow);
            if (column & 0x4000)
                column = static_cast<uint16_t>((column & 0xC000) | ((column - base->firstColumn) & 0xFF));
        };
        if (base)
        {
            offset(row1, col1);
            offset(row2, col2);
        }
        if (single)
        {
            bytes.push_back(base ? 0x4C : 0x24);
            u16(row1);
            u16(col1);
        }
        else
        {
            bytes.push_back(base ? 0x4D : 0x25);
            u16(row1);
            u16(row2);
            u16(col1);
            u16(col2);
        }
    }
    return true;
}

std::u16string trimmedFormula(const std::u16string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.substr(first, last - first);
}

// The tokens of a check's or a rule's formula text (a leading "=" allowed),
// of the kinds formulaText reads; for a rule (with its base) one
// comparison between two operands too. Empty bytes for an empty text;
// false for any other.
bool formulaTokens(const CsString& formula, bool list, const TB_Engine::TSheetArea* base,
                   std::vector<unsigned char>& bytes)
{
    const bool compare = base != nullptr;
    bytes.clear();
    std::u16string text = trimmedFormula(std::u16string(
        reinterpret_cast<const char16_t*>(formula.m_pBuffer ? formula.m_pBuffer : nullptr),
        formula.m_pBuffer ? formula.m_ulCount : 0));
    if (!text.empty() && text[0] == '=')
        text = trimmedFormula(text.substr(1));
    if (text.empty())
        return true;
    if (compare)
    {
        // The first comparison outside quotes splits the two operands.
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '"')
                quoted = !quoted;
            if (quoted || (text[i] != '<' && text[i] != '>' && text[i] != '='))
                continue;
            size_t length = 1;
            if (i + 1 < text.size() && (text[i + 1] == '=' || (text[i] == '<' && text[i + 1] == '>')))
                length = 2;
            const std::string op(text.begin() + static_cast<std::ptrdiff_t>(i),
                                 text.begin() + static_cast<std::ptrdiff_t>(i + length));
            int code = -1;
            for (int k = 0; k < 6; ++k)
                if (op == kComparisonTexts[k])
                    code = k;
            if (code < 0 || !operandTokens(trimmedFormula(text.substr(0, i)), false, base, bytes) ||
                !operandTokens(trimmedFormula(text.substr(i + length)), false, base, bytes))
                return false;
            bytes.push_back(static_cast<unsigned char>(kFirstComparison + code));
            return true;
        }
    }
    return operandTokens(text, list, base, bytes);
}

// The tokens of a check's or a rule's formula text as the engine compiles
// it for the sheet, for formulas beyond the kinds formulaTokens writes, in
// the form toBaseOffsets gives. False for a text the engine does not read
// or one whose tokens a check or rule cannot hold.
bool engineFormulaTokens(const CsString& formula, TB_Engine::ISpreadSheet& sheet, const TB_Engine::TSheetArea& base,
                         std::vector<unsigned char>& bytes)
{
    bytes.clear();
    CsString text;
    text.append(static_cast<unsigned short>('='));
    if (formula.m_pBuffer && formula.m_ulCount > 0)
    {
        const bool led = formula.m_pBuffer[0] == '=';
        text.append(formula.m_pBuffer + (led ? 1 : 0), formula.m_ulCount - (led ? 1 : 0));
    }
    if (text.m_ulCount < 2)
        return false;
    std::vector<unsigned char> t;
    try
    {
        TB_Engine::FileFormulaSyntax syntax;
        TB_Engine::Formula compiled;
        compiled.InitializeFromText(text, sheet);
        const unsigned total = compiled.TotalByteStreamLen();
        if (total == 0 || compiled.TokenByteLen() != total || total > 0x7FFF)
            return false;
        t.resize(total);
        compiled.CopyFormulaBytes(t.data(), total);
    }
    catch (const CsException&)
    {
        return false;
    }
    if (!toBaseOffsets(t, base))
        return false;
    bytes.swap(t);
    return true;
}

// A check's formula text as tokens at its base: of the kinds formulaTokens
// writes, else (given the sheet) as the engine compiles it.
bool checkFormulaTokens(const CsString& formula, bool list, const TB_Engine::TSheetArea& base,
                        TB_Engine::ISpreadSheet* sheet, std::vector<unsigned char>& bytes)
{
    if (formulaTokens(formula, list, nullptr, bytes))
        return bytes.empty() || toBaseOffsets(bytes, base);
    return sheet && engineFormulaTokens(formula, *sheet, base, bytes);
}


// The tokens of a check's formula text, in a holder: of the plain kinds,
// else (given its sheet) as the engine compiles it; false when neither
// holds it.
bool validityTokens(const CsString& formula, bool list, const TB_Engine::TSheetArea& base,
                    TB_Engine::ISpreadSheet* sheet, std::unique_ptr<XlSxFmla>& out)
{
    out.reset();
    std::vector<unsigned char> bytes;
    if (!checkFormulaTokens(formula, list, base, sheet, bytes))
        return false;
    if (bytes.empty())
        return true;
    out.reset(XlSxFmla::make(static_cast<uint16_t>(bytes.size())));
    unsigned char* tokens = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), tokens);
    out->setFmla(tokens, static_cast<uint16_t>(bytes.size()));
    return true;
}

// A DV text: at most 255 characters, an empty one as one NUL.
XlString* validityString(const CsString& text, uint32_t most)
{
    CsString kept;
    if (text.m_pBuffer && text.m_ulCount > 0)
        kept.append(text.m_pBuffer, std::min(text.m_ulCount, most));
    else
    {
        const unsigned short nul = 0;
        kept.append(&nul, 1);
    }
    return CreateNonReferenceXlStringFromCsString(kept);
}

} // namespace

void XlsSheetFeatures::WriteValidations(const SheetFeatures& layout, XlDataValidityTable& validations,
                                        TB_Engine::ISpreadSheet* sheet)
{
    validations.reset();
    for (const SheetFeatures::Validation& v : layout.validations)
    {
        if (v.type > SheetFeatures::Validation::ECustom || v.comparison > 7 || v.errorStyle > 2)
            continue;
        const bool list = v.type == SheetFeatures::Validation::EList;
        XlHeader header(0x01BE, 0, 0);
        std::unique_ptr<XlDV> dv(new XlDV(header));
        const TB_Engine::TSheetArea* base = nullptr;
        for (const TB_Engine::TSheetArea& area : v.areas)
            if (areaInSheet(area) && dv->ranges.m_count < 0xFFFF)
            {
                dv->appendRef(areaRef(area));
                if (!base)
                    base = &area;
            }
        std::unique_ptr<XlSxFmla> first, second;
        if (!base || !validityTokens(v.formula1, list, *base, sheet, first) ||
            !validityTokens(v.formula2, false, *base, sheet, second))
            continue;
        dv->valueType = v.type;
        dv->errorStyle = v.errorStyle;
        dv->listInFormula = list && v.formula1.m_ulCount > 0 && v.formula1.m_pBuffer[0] == '"' ? 1 : 0;
        dv->allowBlank = v.allowBlank ? 1 : 0;
        dv->suppressDropDown = v.noDropDown ? 1 : 0;
        dv->showInputMessage = v.showPrompt ? 1 : 0;
        dv->showErrorMessage = v.showError ? 1 : 0;
        dv->imeMode = v.imeMode;
        dv->comparison = v.comparison + 1u;
        // Titles hold at most 32 characters, the texts 255.
        dv->setPromptTitle(validityString(v.promptTitle, 32));
        dv->setErrorTitle(validityString(v.errorTitle, 32));
        dv->setPrompt(validityString(v.prompt, 255));
        dv->setError(validityString(v.error, 255));
        dv->setMinFmla(first.release());
        dv->setMaxFmla(second.release());
        validations.append(dv.release());
    }
    if (validations.records.count() == 0)
        return;
    XlHeader header(0x01B2, 18, 0);
    std::unique_ptr<XlDVal> head(new XlDVal(header));
    head->dropDownId = -1; // no drop-down object yet
    head->windowClosed = layout.validationPromptsOff ? 1 : 0;
    head->left = static_cast<int32_t>(std::min<uint32_t>(layout.validationWindowX, INT32_MAX));
    head->top = static_cast<int32_t>(std::min<uint32_t>(layout.validationWindowY, INT32_MAX));
    validations.takeDataValidityList(head.release());
}

void XlsSheetFeatures::ReadValidations(const XlDataValidityTable& validations, SheetFeatures& layout,
                                       const TB_Engine::ISpreadSheet* sheet)
{
    layout.validations.clear();
    layout.validationPromptsOff = validations.list && validations.list->windowClosed;
    layout.validationWindowX = validations.list ? static_cast<uint32_t>(std::max<int32_t>(validations.list->left, 0)) : 0;
    layout.validationWindowY = validations.list ? static_cast<uint32_t>(std::max<int32_t>(validations.list->top, 0)) : 0;
    for (uint32_t i = 0; i < validations.records.count(); ++i)
    {
        const XlDV* dv = dynamic_cast<const XlDV*>(validations.records[i]);
        if (!dv || dv->valueType > 7 || dv->comparison < 1 || dv->comparison > 8 || dv->errorStyle > 2)
            continue;
        SheetFeatures::Validation v;
        readAreas(dv->ranges, v.areas);
        v.type = static_cast<SheetFeatures::Validation::Type>(dv->valueType);
        const bool list = v.type == SheetFeatures::Validation::EList && dv->listInFormula;
        if (v.areas.empty() || !validityFormula(dv->minFormula, list, v.areas[0], sheet, v.formula1) ||
            !validityFormula(dv->maxFormula, false, v.areas[0], sheet, v.formula2))
            continue;
        v.comparison = static_cast<uint8_t>(dv->comparison - 1);
        v.errorStyle = static_cast<uint8_t>(dv->errorStyle);
        v.allowBlank = dv->allowBlank != 0;
        v.noDropDown = dv->suppressDropDown != 0;
        v.showPrompt = dv->showInputMessage != 0;
        v.showError = dv->showErrorMessage != 0;
        v.imeMode = dv->imeMode;
        v.promptTitle = validityText(dv->promptTitle);
        v.prompt = validityText(dv->prompt);
        v.errorTitle = validityText(dv->errorTitle);
        v.error = validityText(dv->error);
        layout.validations.push_back(v);
    }
}

namespace {

// The area of a sheet's _FilterDatabase name: its 3-D reference or area.
bool filterDatabaseArea(const XlNameTable& names, int sheet, TB_Engine::TSheetArea& area)
{
    for (uint32_t i = 0; i < names.records.count(); ++i)
    {
        const XlName* name = dynamic_cast<const XlName*>(names.records.at(i));
        if (!name || !name->builtIn || name->builtInIndex != 13 || name->sheet != sheet + 1 || !name->formula ||
            name->cce <= 0 || name->cce > name->formulaLength)
            continue;
        const unsigned char* p = name->formula;
        const size_t n = static_cast<size_t>(name->cce);
        const auto u16 = [p](size_t k) { return static_cast<uint16_t>(p[k] | (p[k + 1] << 8)); };
        const unsigned char token = p[0];
        if ((token == 0x3B || token == 0x5B || token == 0x7B) && n >= 11)
        {
            area.firstRow = u16(3);
            area.lastRow = u16(5);
            area.firstColumn = u16(7) & 0xFF;
            area.lastColumn = u16(9) & 0xFF;
        }
        else if ((token == 0x3A || token == 0x5A || token == 0x7A) && n >= 7)
        {
            area.firstRow = area.lastRow = u16(3);
            area.firstColumn = area.lastColumn = u16(5) & 0xFF;
        }
        else
            continue;
        return areaInSheet(area);
    }
    return false;
}

// A DOPER's value as the form holds it; false for a kind it does not hold
// (a truth value, an error, blanks, non-blanks).
bool filterValue(const XlDoper& d, CsString& value)
{
    value = CsString();
    if (d.valueType == 2 || d.valueType == 4)
    {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15g", d.number);
        appendValidityAscii(value, buffer);
        return true;
    }
    if (d.valueType == 6 && d.string)
    {
        CreateCsStringFromXlString(*d.string, value);
        return true;
    }
    return false;
}

// A number in the plain form the file gives ("12", "-0.5", "1e3"), for
// the DOPER that holds a number rather than a text.
bool plainNumber(const CsString& text, double& number)
{
    if (!text.m_pBuffer || text.m_ulCount == 0 || text.m_ulCount > 64)
        return false;
    std::string ascii;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
    {
        const unsigned short c = text.m_pBuffer[i];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    number = std::strtod(ascii.c_str(), &end);
    return end && *end == 0 && number >= -1e308 && number <= 1e308;
}

// A value picked from the list is the text shown in its cells, as the
// form holds it: it goes as a text, as LibreOffice writes and reads it.
XlDoper* filterDoper(const SheetFeatures::FilterCondition& c, bool picked)
{
    std::unique_ptr<XlDoper> d(new XlDoper);
    d->comparison = c.comparison;
    double number = 0;
    if (!picked && plainNumber(c.value, number))
    {
        d->valueType = 4;
        d->number = number;
    }
    else
    {
        CsString kept;
        if (c.value.m_pBuffer)
            kept.append(c.value.m_pBuffer, std::min<uint32_t>(c.value.m_ulCount, 255));
        d->valueType = 6;
        d->stringLength = static_cast<uint8_t>(kept.m_ulCount);
        if (kept.m_ulCount > 0)
            d->setString(CreateNonReferenceXlStringFromCsString(kept));
    }
    return d.release();
}

// A filtered column of an AUTOFILTER record (or of a table's field) in
// the form's terms, as column (from the area's first) of an area width + 1
// columns wide; false for a filter the form does not hold (a top 10, a
// condition on truth values, errors or blanks).
bool filterColumnOf(const XlAutoFilterData& f, int column, int width, SheetFeatures::FilterColumn& out)
{
    out = SheetFeatures::FilterColumn();
    out.column = column;
    out.joinAnd = !f.joinOr;
    bool kept = !f.topN && column >= 0 && column <= width;
    for (const XlDoper* d : {f.firstCondition, f.secondCondition})
    {
        if (!d || d->valueType == 0)
            continue;
        SheetFeatures::FilterCondition c;
        if (d->comparison < 1 || d->comparison > 6 || !filterValue(*d, c.value))
            kept = false;
        c.comparison = static_cast<SheetFeatures::FilterCondition::Comparison>(d->comparison);
        out.conditions.push_back(c);
    }
    // Values picked from the list are equal conditions joined by or,
    // marked simple.
    out.picked = f.firstSimple && !out.conditions.empty() && (out.conditions.size() == 1 || (f.secondSimple && f.joinOr));
    for (const SheetFeatures::FilterCondition& c : out.conditions)
        if (c.comparison != SheetFeatures::FilterCondition::EEqual)
            out.picked = false;
    if (out.picked)
        out.joinAnd = false;
    return kept && !out.conditions.empty();
}

// The AUTOFILTER record of a filtered column of an area count columns
// wide; null for one the record cannot hold.
std::unique_ptr<XlAutoFilter> filterRecord(const SheetFeatures::FilterColumn& column, int count)
{
    if (column.column < 0 || column.column >= count || column.conditions.empty() || column.conditions.size() > 2)
        return nullptr;
    for (const SheetFeatures::FilterCondition& c : column.conditions)
        if (c.comparison < 1 || c.comparison > 6 || (column.picked && c.comparison != 2))
            return nullptr;
    XlHeader header(0x009E, 0, 0);
    std::unique_ptr<XlAutoFilter> f(new XlAutoFilter(header));
    f->columnIndex = static_cast<uint16_t>(column.column);
    f->joinOr = column.picked || !column.joinAnd ? 1 : 0;
    if (column.conditions.size() == 1)
        f->joinOr = 0;
    f->firstSimple = column.picked ? 1 : 0;
    f->secondSimple = column.picked && column.conditions.size() == 2 ? 1 : 0;
    f->setFirstCondDoper(filterDoper(column.conditions[0], column.picked));
    if (column.conditions.size() == 2)
        f->setSecondCondDoper(filterDoper(column.conditions[1], column.picked));
    else
        f->setSecondCondDoper(new XlDoper);
    f->secondCondition->comparison = column.conditions.size() == 2 ? column.conditions[1].comparison : 0;
    return f;
}

// An AUTOFILTER record's body as a table's field holds it: the column,
// the options, both conditions (a number or the length of a text), then
// the texts, each with its option byte.
std::vector<unsigned char> filterBody(const XlAutoFilter& f)
{
    std::vector<unsigned char> b;
    const auto add16 = [&b](uint32_t v) {
        b.push_back(static_cast<unsigned char>(v & 0xFF));
        b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    add16(f.columnIndex);
    add16(f.getOptions());
    std::vector<CsString> texts;
    for (const XlDoper* d : {f.firstCondition, f.secondCondition})
    {
        const uint32_t type = d ? d->valueType : 0;
        b.push_back(static_cast<unsigned char>(type));
        b.push_back(static_cast<unsigned char>(d ? d->comparison : 0));
        if (type == 4)
        {
            uint64_t bits = 0;
            std::memcpy(&bits, &d->number, sizeof bits);
            for (int i = 0; i < 8; ++i)
                b.push_back(static_cast<unsigned char>((bits >> (8 * i)) & 0xFF));
        }
        else if (type == 6)
        {
            b.resize(b.size() + 4, 0);
            b.push_back(d->string ? d->stringLength : 0);
            b.resize(b.size() + 3, 0);
            if (d->string && d->stringLength)
            {
                texts.emplace_back();
                CreateCsStringFromXlString(*d->string, texts.back());
            }
        }
        else
            b.resize(b.size() + 8, 0);
    }
    for (const CsString& text : texts)
    {
        bool wide = false;
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            wide = wide || text.m_pBuffer[i] > 0xFF;
        b.push_back(wide ? 1 : 0);
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            if (wide)
                add16(text.m_pBuffer[i]);
            else
                b.push_back(static_cast<unsigned char>(text.m_pBuffer[i]));
    }
    return b;
}

// The default palette's colours (0xRRGGBB), from index 0 on.
std::vector<uint32_t> defaultPalette()
{
    static const uint32_t fixed[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    std::vector<uint32_t> out(fixed, fixed + 8);
    XlColorTable table;
    table.init();
    table.setDefault();
    for (int16_t i = 8; i < table.getSize(); ++i)
        out.push_back(static_cast<uint32_t>(table.getRed(i)) << 16 | static_cast<uint32_t>(table.getGreen(i)) << 8 |
                      table.getBlue(i));
    return out;
}

// The palette index of the colour, or of the nearest one it has.
int16_t paletteIndex(const std::vector<uint32_t>& palette, uint32_t colour)
{
    int16_t best = 8;
    long bestDistance = -1;
    for (size_t i = 8; i < palette.size() && i < 64; ++i)
    {
        long distance = 0;
        for (int shift : {0, 8, 16})
        {
            const long d = static_cast<long>((palette[i] >> shift) & 0xFF) - static_cast<long>((colour >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = static_cast<int16_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

bool paletteColour(const std::vector<uint32_t>& palette, uint32_t index, uint32_t& colour)
{
    if (index >= palette.size() || index >= 64)
        return false;
    colour = palette[index];
    return true;
}

// A rule's formula bytes of a CF record, as text: of the plain kinds, else
// (given its sheet) as the engine reads them.
bool ruleFormula(const unsigned char* p, int16_t size, const TB_Engine::TSheetArea& base,
                 const TB_Engine::ISpreadSheet* sheet, CsString& out)
{
    const size_t n = p && size > 0 ? static_cast<size_t>(size) : 0;
    if (formulaText(p, n, false, true, base, out))
        return true;
    std::vector<unsigned char> t(p, p + n);
    return sheet && n > 0 && fromBaseOffsets(t, base) && engineFormulaText(t, *sheet, base, out);
}

// A rule's formula text as CF tokens at its base: of the plain kinds, else
// (given its sheet) as the engine compiles it.
bool ruleTokens(const CsString& formula, const TB_Engine::TSheetArea* base, TB_Engine::ISpreadSheet* sheet,
                std::vector<unsigned char>& bytes)
{
    return formulaTokens(formula, false, base, bytes) ||
           (sheet && base && engineFormulaTokens(formula, *sheet, *base, bytes));
}

// What a CF record's differential format sets that the form holds.
void readRuleFormat(const XlDXf& dxf, const std::vector<uint32_t>& palette, SheetFeatures::ConditionalFormat::Rule& rule)
{
    if ((dxf.header[3] & XlDXf::kFontBit) && dxf.font)
    {
        const XlDXfFont& f = *dxf.font;
        rule.hasFontColour = f.values[0] != 0xFFFFFFFFu && paletteColour(palette, f.values[0], rule.fontColour);
        // The not-changed flags: of italic in the style's, and of the weight.
        rule.hasItalic = !(f.values[2] & 0x02);
        rule.italic = rule.hasItalic && (f.style & 0x02);
        rule.hasBold = f.values[5] == 0;
        rule.bold = rule.hasBold && f.weight >= 600;
        // Strike-through's not-changed flag is in the style's too, the
        // underline's in its own word.
        rule.hasStrike = !(f.values[2] & 0x80);
        rule.strike = rule.hasStrike && (f.style & 0x80);
        const uint32_t underline = f.underline;
        rule.hasUnderline = !(f.values[4] & 0x01) &&
                            (underline == 0 || underline == 1 || underline == 2 || underline == 0x21 || underline == 0x22);
        rule.underline = static_cast<uint8_t>(rule.hasUnderline ? underline : 0);
    }
    // The alignment's and the protection's parts that are not flagged as
    // left as they were.
    if ((dxf.header[3] & XlDXf::kAlignmentBit) && dxf.alignment)
    {
        const XlDXfAlign& a = *dxf.alignment;
        const unsigned char kept = dxf.header[0];
        rule.hasHorizontal = !(kept & 0x01) && a.horizontal < 8;
        rule.horizontal = static_cast<uint8_t>(rule.hasHorizontal ? a.horizontal : 0);
        rule.hasVertical = !(kept & 0x02) && a.vertical < 5;
        rule.vertical = static_cast<uint8_t>(rule.hasVertical ? a.vertical : 2);
        rule.hasWrap = !(kept & 0x04);
        rule.wrap = rule.hasWrap && a.wrap;
        const int rotation = a.rotation & 0xFF;
        rule.hasRotation = !(kept & 0x08) && (rotation <= 180 || rotation == 255);
        rule.rotation = static_cast<uint8_t>(rule.hasRotation ? rotation : 0);
        rule.hasIndent = !(kept & 0x20);
        rule.indent = static_cast<uint8_t>(rule.hasIndent ? a.indent & 0x0F : 0);
        rule.hasShrink = !(kept & 0x40);
        rule.shrink = rule.hasShrink && a.shrinkToFit;
    }
    if ((dxf.header[3] & XlDXf::kProtectionBit) && dxf.protection)
    {
        rule.hasLocked = !(dxf.header[1] & 0x01);
        rule.locked = !rule.hasLocked || dxf.protection->locked;
        rule.hasHidden = !(dxf.header[1] & 0x02);
        rule.hidden = rule.hasHidden && dxf.protection->hidden;
    }
    // The sides of the border not flagged as left as they were, with their
    // colours (the automatic one has none), and a number format given by
    // its code.
    if ((dxf.header[3] & XlDXf::kBordersBit) && dxf.borders)
    {
        const XlDXfBorders& b = *dxf.borders;
        const uint32_t styles[4] = {b.left, b.right, b.top, b.bottom};
        const int16_t colours[4] = {b.leftColour, b.rightColour, b.topColour, b.bottomColour};
        for (int i = 0; i < 4; ++i)
        {
            SheetFeatures::ConditionalFormat::Rule::Side& side = rule.sides[i];
            side.set = !(dxf.header[1] & (0x04 << i)) && styles[i] <= 13;
            side.style = static_cast<uint8_t>(side.set ? styles[i] : 0);
            side.hasColour = side.set && paletteColour(palette, static_cast<uint16_t>(colours[i]), side.colour);
        }
    }
    if ((dxf.header[3] & XlDXf::kNumberFormatBit) && dxf.numberFormat && !(dxf.header[2] & 0x08) &&
        dxf.numberFormat->userFormat && dxf.numberFormat->formatText)
    {
        CreateCsStringFromXlString(*dxf.numberFormat->formatText, rule.numberFormat);
        rule.hasNumberFormat = rule.numberFormat.m_ulCount > 0;
    }
    // A pattern whose kind is not left as it was and is solid: its
    // background colour, or its foreground where only that is set.
    if ((dxf.header[3] & XlDXf::kPatternBit) && dxf.pattern && !(dxf.header[2] & 0x01) && dxf.pattern->pattern == 1)
    {
        const bool background = !(dxf.header[2] & 0x04), foreground = !(dxf.header[2] & 0x02);
        rule.hasFill = (background && paletteColour(palette, static_cast<uint16_t>(dxf.pattern->background),
                                                    rule.fillColour)) ||
                       (foreground && paletteColour(palette, static_cast<uint16_t>(dxf.pattern->foreground),
                                                    rule.fillColour));
    }
}

XlDXf* ruleFormat(const SheetFeatures::ConditionalFormat::Rule& rule, const std::vector<uint32_t>& palette)
{
    std::unique_ptr<XlDXf> dxf(new XlDXf);
    // Every part not given is left as it was: the alignment, protection
    // and border flags of the first word, and the pattern's three.
    dxf->header[0] = 0xFF;
    dxf->header[1] = 0xFF;
    dxf->header[2] = 0x3F; // the pattern, its two colours, the number format and the font
    if (rule.hasFontColour || rule.hasBold || rule.hasItalic || rule.hasStrike || rule.hasUnderline)
    {
        std::unique_ptr<XlDXfFont> font(new XlDXfFont);
        font->height = 0xFFFFFFFFu;
        font->style = (rule.hasItalic && rule.italic ? 0x02 : 0) | (rule.hasStrike && rule.strike ? 0x80 : 0);
        font->underline = rule.hasUnderline ? rule.underline : 0;
        font->weight = static_cast<int16_t>(rule.hasBold && rule.bold ? 700 : 400);
        font->values[0] = rule.hasFontColour ? static_cast<uint32_t>(paletteIndex(palette, rule.fontColour)) : 0xFFFFFFFFu;
        // The not-changed flags of the style (italic, outline, shadow,
        // strike-through): italic's also stands for the weight where
        // LibreOffice reads the block, so it is cleared for either.
        font->values[2] = (rule.hasItalic || rule.hasBold ? 0x18 : 0x1A) | (rule.hasStrike ? 0 : 0x80);
        font->values[3] = 1;
        font->values[4] = rule.hasUnderline ? 0 : 1;
        font->values[5] = rule.hasBold ? 0 : 1;
        font->fontIndex = 1;
        dxf->setFontChanges(font.release());
    }
    if (rule.hasFill)
    {
        std::unique_ptr<XlDXfPattern> pattern(new XlDXfPattern);
        pattern->pattern = 1;
        pattern->foreground = pattern->background = paletteIndex(palette, rule.fillColour);
        dxf->setPatternChanges(pattern.release());
        dxf->header[2] &= static_cast<unsigned char>(~0x07);
    }
    if (rule.hasHorizontal || rule.hasVertical || rule.hasWrap || rule.hasRotation || rule.hasIndent || rule.hasShrink)
    {
        std::unique_ptr<XlDXfAlign> a(new XlDXfAlign);
        const std::pair<bool, unsigned char> parts[] = {{rule.hasHorizontal, 0x01}, {rule.hasVertical, 0x02},
                                                        {rule.hasWrap, 0x04},       {rule.hasRotation, 0x08},
                                                        {rule.hasIndent, 0x20},     {rule.hasShrink, 0x40}};
        for (const std::pair<bool, unsigned char>& part : parts)
            if (part.first)
                dxf->header[0] &= static_cast<unsigned char>(~part.second);
        a->horizontal = rule.hasHorizontal ? rule.horizontal & 7u : 0;
        a->vertical = rule.hasVertical ? rule.vertical & 7u : 2;
        a->wrap = rule.hasWrap && rule.wrap ? 1 : 0;
        a->rotation = static_cast<int16_t>(rule.hasRotation ? rule.rotation : 0);
        a->indent = static_cast<int16_t>(rule.hasIndent ? rule.indent & 0x0F : 0);
        a->shrinkToFit = rule.hasShrink && rule.shrink ? 1 : 0;
        dxf->setAlignChanges(a.release());
        // The reading order, which the form does not hold, is left as it was.
        dxf->header[3] |= 0x80;
    }
    // The sides the rule sets, each side's not-changed flag cleared; an
    // automatic colour is the system's window text (64).
    bool anySide = false;
    for (const SheetFeatures::ConditionalFormat::Rule::Side& side : rule.sides)
        anySide = anySide || (side.set && side.style <= 13);
    if (anySide)
    {
        std::unique_ptr<XlDXfBorders> b(new XlDXfBorders);
        uint32_t* styles[4] = {&b->left, &b->right, &b->top, &b->bottom};
        int16_t* colours[4] = {&b->leftColour, &b->rightColour, &b->topColour, &b->bottomColour};
        for (int i = 0; i < 4; ++i)
        {
            const SheetFeatures::ConditionalFormat::Rule::Side& side = rule.sides[i];
            *colours[i] = 64;
            if (!side.set || side.style > 13)
                continue;
            *styles[i] = side.style;
            if (side.hasColour)
                *colours[i] = paletteIndex(palette, side.colour);
            dxf->header[1] &= static_cast<unsigned char>(~(0x04 << i));
        }
        dxf->setBorderChanges(b.release());
    }
    // A number format is not written: LibreOffice reads a CF record's
    // number format block in another layout than the one the format
    // gives it (an index where a counted text stands), which moves its
    // reading of the border, pattern and protection after it.
    if (rule.hasLocked || rule.hasHidden)
    {
        std::unique_ptr<XlDXfProtect> p(new XlDXfProtect);
        if (rule.hasLocked)
            dxf->header[1] &= static_cast<unsigned char>(~0x01);
        if (rule.hasHidden)
            dxf->header[1] &= static_cast<unsigned char>(~0x02);
        p->locked = !rule.hasLocked || rule.locked ? 1 : 0;
        p->hidden = rule.hasHidden && rule.hidden ? 1 : 0;
        dxf->setProtectChanges(p.release());
    }
    return dxf.release();
}

unsigned char* copiedBytes(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return nullptr;
    unsigned char* p = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), p);
    return p;
}

} // namespace

void XlsSheetFeatures::ReadAutoFilter(const XlNameTable& names, int sheet, const XlAutoFilterTable& filters,
                                      SheetFeatures& layout)
{
    layout.hasAutoFilter = false;
    layout.filterColumns.clear();
    layout.filterColumnsLeftOut = 0;
    if (filters.dropDownCount <= 0 || !filterDatabaseArea(names, sheet, layout.autoFilter))
        return;
    layout.hasAutoFilter = true;
    const int width = layout.autoFilter.lastColumn - layout.autoFilter.firstColumn;
    for (uint32_t i = 0; i < filters.filters.m_count; ++i)
    {
        const XlAutoFilter* f = filters.filters[i];
        if (!f)
            continue;
        SheetFeatures::FilterColumn column;
        if (filterColumnOf(*f, f->columnIndex, width, column))
            layout.filterColumns.push_back(column);
        else
            ++layout.filterColumnsLeftOut;
    }
}

int XlsSheetFeatures::SheetEntry(XlLinkTable& links, int sheet, int sheetCount)
{
    if (sheet < 0 || sheet > 0x7FFF)
        return -1;
    int self = -1;
    for (uint32_t k = 0; k < links.links.m_count && self < 0; ++k)
        if (links.links[k] && links.links[k]->kind == XlSupBook::kSelf)
            self = static_cast<int>(k);
    for (uint32_t k = 0; self >= 0 && k < links.lookup.entries.m_count; ++k)
    {
        const XlXti* e = links.lookup.entries[k];
        if (e && e->book == self && e->firstSheet == sheet && e->lastSheet == sheet)
            return static_cast<int>(k);
    }
    if (links.lookup.entries.m_count >= 0xFFFF)
        return -1;
    if (self < 0)
    {
        std::unique_ptr<XlLink> link(new XlLink);
        link->kind = XlSupBook::kSelf;
        link->sheetCount = static_cast<int16_t>(sheetCount);
        links.appendLink(link.release());
        self = static_cast<int>(links.links.m_count - 1);
    }
    links.lookup.appendExternRef(
        new XlXti(static_cast<int16_t>(self), static_cast<int16_t>(sheet), static_cast<int16_t>(sheet)));
    return static_cast<int>(links.lookup.entries.m_count - 1);
}

void XlsSheetFeatures::AddFilterNames(const TB_Engine::CWorkbook& workbook, XlLinkTable& links, XlNameTable& names)
{
    for (int i = 0; i < workbook.SheetCount() && i < 0x7FFF; ++i)
    {
        const TB_Engine::ISpreadSheet* sheet = workbook.Sheet(i);
        TB_Engine::TSheetArea kept;
        if (!sheet || !sheet->Features().hasAutoFilter || !areaInSheet(sheet->Features().autoFilter) ||
            filterDatabaseArea(names, i, kept))
            continue;
        const int xti = SheetEntry(links, i, workbook.SheetCount());
        if (xti < 0)
            continue;
        const TB_Engine::TSheetArea& area = sheet->Features().autoFilter;
        const uint16_t words[] = {static_cast<uint16_t>(xti), static_cast<uint16_t>(area.firstRow),
                                  static_cast<uint16_t>(area.lastRow), static_cast<uint16_t>(area.firstColumn),
                                  static_cast<uint16_t>(area.lastColumn)};
        unsigned char* formula = new unsigned char[11];
        formula[0] = 0x3B;
        for (int k = 0; k < 5; ++k)
        {
            formula[1 + 2 * k] = static_cast<unsigned char>(words[k]);
            formula[2 + 2 * k] = static_cast<unsigned char>(words[k] >> 8);
        }
        XlHeader header(0x0018, 0, 0);
        std::unique_ptr<XlName> name(new XlName(header));
        name->builtIn = 1;
        name->builtInIndex = 13;
        name->hidden = 1;
        name->sheet = static_cast<int16_t>(i + 1);
        name->setFormula(formula, 11);
        name->cce = 11;
        names.append(name.release());
    }
}

void XlsSheetFeatures::WriteAutoFilter(const SheetFeatures& layout, XlAutoFilterTable& filters)
{
    filters.clear();
    filters.dropDownCount = 0;
    filters.filterMode = 0;
    if (!layout.hasAutoFilter || !areaInSheet(layout.autoFilter))
        return;
    filters.dropDownCount = static_cast<int16_t>(layout.autoFilter.lastColumn - layout.autoFilter.firstColumn + 1);
    for (const SheetFeatures::FilterColumn& column : layout.filterColumns)
    {
        if (std::unique_ptr<XlAutoFilter> f = filterRecord(column, filters.dropDownCount))
            filters.appendAutoFilter(f.release());
    }
    filters.filterMode = filters.filters.m_count > 0 ? 1 : 0;
}

std::vector<uint32_t> XlsSheetFeatures::Palette(const TB_Engine::CWorkbook& workbook)
{
    std::vector<uint32_t> palette = defaultPalette();
    const TB_Engine::TColorTable& colours = workbook.ColorTable();
    for (int i = 8; i < colours.Count() && static_cast<size_t>(i) < palette.size(); ++i)
    {
        unsigned value = 0;
        if (!colours.IsValid(i))
            continue;
        colours.GetL(i, value);
        // The engine keeps red in the low byte.
        palette[static_cast<size_t>(i)] = (value & 0xFF) << 16 | (value & 0xFF00) | ((value >> 16) & 0xFF);
    }
    return palette;
}

void XlsSheetFeatures::ReadTabAndOutline(const XlWorksheetProperties& properties,
                                         const std::vector<uint32_t>& palette, TB_Engine::SheetFeatures& layout)
{
    uint32_t colour = 0;
    layout.tabColour = -1;
    layout.tabTheme = layout.tabIndexed = -1;
    layout.tabTint = 0;
    if (properties.tabColour >= 0 && paletteColour(palette, static_cast<uint32_t>(properties.tabColour), colour))
        layout.tabColour = static_cast<int32_t>(colour);
    // The longer record's theme colour, or its exact RGB (0xAABBGGRR), over
    // the palette's nearest entry.
    const XlTabColour& exact = properties.tabColourForm;
    if (layout.tabColour >= 0 && properties.hasTabColourForm && exact.kind == 3 && exact.value < 64)
    {
        layout.tabTheme = static_cast<int>(exact.value);
        layout.tabTint = exact.tint;
    }
    else if (layout.tabColour >= 0 && properties.hasTabColourForm && exact.kind == 2)
        layout.tabColour = static_cast<int32_t>((exact.value & 0xFF) << 16 | (exact.value & 0xFF00) |
                                                ((exact.value >> 16) & 0xFF));
    layout.outline.summaryBelow = properties.summaryRowsBelow != 0;
    layout.outline.summaryRight = properties.summaryColumnsRight != 0;
    layout.outline.symbols = properties.showOutlineSymbols != 0;
}

void XlsSheetFeatures::WriteTabAndOutline(const TB_Engine::SheetFeatures& layout,
                                          const std::vector<uint32_t>& palette, XlWorksheetProperties& properties)
{
    properties.tabColour =
        layout.tabColour >= 0 ? paletteIndex(palette, static_cast<uint32_t>(layout.tabColour)) : int16_t(-1);
    // A palette index given as such stays that index; a theme colour goes
    // into the longer record beside the nearest entry that readers of the
    // index alone show.
    if (layout.tabColour >= 0 && layout.tabIndexed >= 8 && layout.tabIndexed < 64)
        properties.tabColour = static_cast<int16_t>(layout.tabIndexed);
    properties.hasTabColourForm = layout.tabColour >= 0 && layout.tabTheme >= 0;
    properties.tabFlags = properties.hasTabColourForm ? static_cast<uint32_t>(properties.tabColour & 0x7F) : 0;
    properties.tabColourForm = XlTabColour();
    if (properties.hasTabColourForm)
    {
        properties.tabColourForm.kind = 3;
        properties.tabColourForm.value = static_cast<uint32_t>(layout.tabTheme);
        properties.tabColourForm.tint = layout.tabTint;
    }
    properties.summaryRowsBelow = layout.outline.summaryBelow ? 1 : 0;
    properties.summaryColumnsRight = layout.outline.summaryRight ? 1 : 0;
    properties.showOutlineSymbols = layout.outline.symbols ? 1 : 0;
}

void XlsSheetFeatures::ReadConditionalFormats(const XlConditionalFormatTable& formats,
                                              const std::vector<uint32_t>& palette, SheetFeatures& layout,
                                              const TB_Engine::ISpreadSheet* sheet)
{
    layout.conditionalFormats.clear();
    layout.formatRulesLeftOut = 0;
    for (uint32_t i = 0; i < formats.groups.m_count; ++i)
    {
        const XlConditionalFormat* group = formats.groups[i];
        if (!group || !group->rangeInfo)
            continue;
        SheetFeatures::ConditionalFormat format;
        readAreas(group->rangeInfo->ranges, format.areas);
        int left = 0;
        for (uint32_t k = 0; k < group->records.count(); ++k)
        {
            const XlCf* cf = dynamic_cast<const XlCf*>(group->records.at(k));
            if (!cf)
                continue;
            SheetFeatures::ConditionalFormat::Rule rule;
            rule.formulaRule = cf->conditionType == 2;
            const bool known = (cf->conditionType == 1 && cf->comparison >= 1 && cf->comparison <= 8) ||
                               cf->conditionType == 2;
            if (!known || format.areas.empty() ||
                !ruleFormula(cf->firstFormula, cf->firstFormulaSize, format.areas[0], sheet, rule.formula1) ||
                !ruleFormula(cf->secondFormula, cf->secondFormulaSize, format.areas[0], sheet, rule.formula2) ||
                rule.formula1.m_ulCount == 0)
            {
                ++left;
                continue;
            }
            rule.comparison = rule.formulaRule ? 0 : static_cast<uint8_t>(cf->comparison - 1);
            if (rule.formulaRule)
                rule.formula2 = CsString();
            if (!rule.formulaRule && rule.comparison <= 1 && rule.formula2.m_ulCount == 0)
            {
                ++left;
                continue;
            }
            if (cf->format)
                readRuleFormat(*cf->format, palette, rule);
            format.rules.push_back(rule);
        }
        if (!format.rules.empty())
            layout.conditionalFormats.push_back(format);
        layout.formatRulesLeftOut += left;
    }
}

int XlsSheetFeatures::WriteConditionalFormats(const SheetFeatures& layout, const std::vector<uint32_t>& palette,
                                             XlConditionalFormatTable& formats, TB_Engine::ISpreadSheet* sheet)
{
    formats.clear();
    int left = 0;
    for (const SheetFeatures::ConditionalFormat& format : layout.conditionalFormats)
    {
        std::vector<TB_Engine::TSheetArea> areas;
        for (const TB_Engine::TSheetArea& a : format.areas)
            if (areaInSheet(a) && areas.size() < 0x7FFF)
                areas.push_back(a);
        std::unique_ptr<XlConditionalFormat> group(new XlConditionalFormat);
        for (const SheetFeatures::ConditionalFormat::Rule& rule : format.rules)
        {
            std::vector<unsigned char> first, second;
            const int formulas = rule.formulaRule || rule.comparison > 1 ? 1 : 2;
            // A CONDFMT holds at most three rules.
            if (areas.empty() || rule.comparison > 7 || group->records.count() == 3 ||
                !ruleTokens(rule.formula1, &areas[0], sheet, first) || first.empty() ||
                (formulas == 2 && (!ruleTokens(rule.formula2, &areas[0], sheet, second) || second.empty())) ||
                first.size() > 0x7FFF || second.size() > 0x7FFF)
            {
                ++left;
                continue;
            }
            XlHeader header(0x01B1, 0, 0);
            std::unique_ptr<XlCf> cf(new XlCf(header));
            cf->conditionType = rule.formulaRule ? 2 : 1;
            cf->comparison = rule.formulaRule ? 0 : rule.comparison + 1u;
            cf->setDifferentialFormat(ruleFormat(rule, palette));
            cf->firstFormulaSize = static_cast<int16_t>(first.size());
            cf->setFirstFmla(copiedBytes(first));
            cf->secondFormulaSize = static_cast<int16_t>(second.size());
            cf->setSecondFmla(copiedBytes(second));
            group->append(cf.release());
        }
        if (group->records.count() == 0)
            continue;
        XlHeader header(0x01B0, 0, 0);
        std::unique_ptr<XlCondFmt> head(new XlCondFmt(header));
        for (const TB_Engine::TSheetArea& a : areas)
            head->appendCellRange(areaRef(a));
        head->setAreaBounds(areaRef(enclosingArea(areas)));
        head->ruleCount = static_cast<int16_t>(group->records.count());
        head->toughRecalc = 1;
        group->takeRangeInfo(head.release());
        formats.append(group.release());
    }
    return left;
}

void XlsSheetFeatures::ReadProtection(const XlWorksheetProtection& protection, SheetFeatures& layout)
{
    SheetFeatures::Protection& p = layout.protection;
    p = SheetFeatures::Protection();
    p.sheet = protection.sheetLocked != 0;
    p.objects = protection.objectsLocked != 0;
    p.scenarios = protection.scenariosLocked != 0;
    p.passwordHash = protection.passwordVerifier;
    // The objects' and scenarios' bits are their flags' business.
    p.allowed = static_cast<uint16_t>(protection.actions.getWord() & 0x7FFC);
}

void XlsSheetFeatures::WriteProtection(const SheetFeatures& layout, XlWorksheetProtection& protection)
{
    const SheetFeatures::Protection& p = layout.protection;
    protection.setDefault();
    if (!p.any())
        return;
    protection.sheetLocked = p.sheet ? 1 : 0;
    protection.objectsLocked = p.objects ? 1 : 0;
    protection.scenariosLocked = p.scenarios ? 1 : 0;
    protection.passwordVerifier = p.passwordHash;
    // Editing objects and scenarios is allowed where they are not locked.
    protection.actions.setWord(
        static_cast<uint16_t>((p.allowed & 0x7FFC) | (p.objects ? 0 : 1) | (p.scenarios ? 0 : 2)));
}

void XlsSheetFeatures::ReadProtectedRanges(const XlRangeProtectionTable& ranges, SheetFeatures& layout)
{
    layout.protectedRanges.clear();
    for (uint32_t i = 0; i < ranges.records.count(); ++i)
    {
        const XlRangeProtection* r = dynamic_cast<const XlRangeProtection*>(ranges.records[i]);
        if (!r || !r->understood)
            continue;
        SheetFeatures::ProtectedRange range;
        readAreas(r->ranges, range.areas);
        if (range.areas.empty())
            continue;
        range.title = linkText(r->rangeTitle);
        range.passwordHash = r->passwordVerifier;
        layout.protectedRanges.push_back(range);
    }
}

void XlsSheetFeatures::WriteProtectedRanges(const SheetFeatures& layout, XlRangeProtectionTable& ranges)
{
    ranges.records.clear();
    for (const SheetFeatures::ProtectedRange& range : layout.protectedRanges)
    {
        XlHeader header(0x0868, 0, 0);
        std::unique_ptr<XlRangeProtection> record(new XlRangeProtection(header));
        for (const TB_Engine::TSheetArea& area : range.areas)
            if (areaInSheet(area))
                record->appendRange(areaRef(area));
        if (record->ranges.m_count == 0)
            continue;
        // The record's title holds at most 255 characters.
        if (range.title.m_pBuffer && range.title.m_ulCount > 0)
            record->setRangeTitle(
                CreateNonReferenceXlStringFromUnicodeBuffer(range.title.m_pBuffer, std::min(range.title.m_ulCount, 255u)));
        record->passwordVerifier = range.passwordHash;
        record->understood = 1;
        ranges.append(record.release());
    }
}

void XlsSheetFeatures::ReadScenarios(const XlScenarioTable& scenarios, SheetFeatures& layout)
{
    layout.scenarios.clear();
    layout.scenarioResults.clear();
    layout.currentScenario = 0;
    layout.shownScenario = -1;
    const XlScenMan* manager = nullptr;
    for (uint32_t i = 0; i < scenarios.records.count(); ++i)
    {
        const XlRecord* record = scenarios.records[i];
        if (const XlScenMan* m = dynamic_cast<const XlScenMan*>(record))
        {
            if (!manager)
                manager = m;
            continue;
        }
        const XlScenario* r = dynamic_cast<const XlScenario*>(record);
        if (!r)
            continue;
        SheetFeatures::Scenario scenario;
        scenario.name = linkText(r->name);
        scenario.comment = linkText(r->comment);
        scenario.user = linkText(r->user);
        scenario.locked = r->locked != 0;
        scenario.hidden = r->hidden != 0;
        const uint32_t held = std::min<uint32_t>({static_cast<uint32_t>(r->cellCount > 0 ? r->cellCount : 0),
                                                  r->cellValues.m_count, r->cellFormats.m_count,
                                                  r->changingCells.m_count / 2});
        for (uint32_t j = 0; j < held; ++j)
        {
            SheetFeatures::Scenario::Cell cell;
            cell.row = r->changingCells[2 * j];
            cell.column = r->changingCells[2 * j + 1];
            if (cell.row > TB_Engine::kMaxRow || cell.column > TB_Engine::kMaxCol)
                continue;
            cell.value = linkText(r->cellValues[j]);
            cell.numberFormat = r->cellFormats[j];
            scenario.cells.push_back(cell);
        }
        layout.scenarios.push_back(scenario);
    }
    if (!manager)
    {
        layout.scenarios.clear();
        return;
    }
    readAreas(manager->resultAreas, layout.scenarioResults);
    const int count = static_cast<int>(layout.scenarios.size());
    layout.currentScenario = manager->currentScenario < count ? manager->currentScenario : 0;
    layout.shownScenario =
        manager->shownScenario >= 0 && manager->shownScenario < count ? manager->shownScenario : -1;
}

namespace {

// A scenario's text: at most limit characters (its length is one byte);
// null for none.
XlString* scenarioString(const CsString& text, uint32_t limit = 255)
{
    if (!text.m_pBuffer || text.m_ulCount == 0)
        return nullptr;
    return CreateNonReferenceXlStringFromUnicodeBuffer(text.m_pBuffer, std::min(text.m_ulCount, limit));
}

// The name and the user a record must hold (one character at least, the
// user at most 54): a blank stands in for an empty one, so that readers
// that take both as always there (LibreOffice) read the rest in place.
XlString* requiredScenarioString(const CsString& text, uint32_t limit)
{
    if (XlString* s = scenarioString(text, limit))
        return s;
    const unsigned short blank = ' ';
    return CreateNonReferenceXlStringFromUnicodeBuffer(&blank, 1);
}

uint32_t scenarioTextSize(const XlString* text, uint32_t lengthBytes)
{
    return text ? lengthBytes + 1 + 2 * text->getCharCount() : 0;
}

} // namespace

void XlsSheetFeatures::WriteScenarios(const SheetFeatures& layout, XlScenarioTable& scenarios)
{
    scenarios.records.clear();
    // One record holds at most 8224 bytes: a scenario keeps the cells that
    // fit (Excel itself takes at most 32).
    const uint32_t kRecordLimit = 8224;
    std::vector<std::unique_ptr<XlScenario>> written;
    int current = 0, shown = -1;
    for (size_t k = 0; k < layout.scenarios.size() && written.size() < 0x7FFF; ++k)
    {
        const SheetFeatures::Scenario& scenario = layout.scenarios[k];
        XlHeader header(0x00AF, 0, 0);
        std::unique_ptr<XlScenario> record(new XlScenario(header));
        record->locked = scenario.locked ? 1 : 0;
        record->hidden = scenario.hidden ? 1 : 0;
        record->setNameString(requiredScenarioString(scenario.name, 255));
        record->setCommentString(scenarioString(scenario.comment));
        record->setUserString(requiredScenarioString(scenario.user, 54));
        uint32_t size = 8 + scenarioTextSize(record->name, 0) + scenarioTextSize(record->user, 2) +
                        scenarioTextSize(record->comment, 2);
        for (const SheetFeatures::Scenario::Cell& cell : scenario.cells)
        {
            if (cell.row < 0 || cell.row > TB_Engine::kMaxRow || cell.column < 0 || cell.column > TB_Engine::kMaxCol)
                continue;
            std::unique_ptr<XlString> value(scenarioString(cell.value));
            if (!value)
                value.reset(new XlString);
            const uint32_t cellSize = 6 + scenarioTextSize(value.get(), 2);
            if (size + cellSize > kRecordLimit || record->changingCells.m_count / 2 >= 0x7FFF)
                break;
            size += cellSize;
            record->changingCells.push_back(static_cast<uint16_t>(cell.row));
            record->changingCells.push_back(static_cast<uint16_t>(cell.column));
            record->appendCellValue(value.release());
            record->cellFormats.push_back(static_cast<uint16_t>(cell.numberFormat & 0xFFFF));
        }
        record->cellCount = static_cast<int16_t>(record->cellValues.m_count);
        // A scenario without a cell is no scenario to Excel.
        if (record->cellCount == 0)
            continue;
        if (static_cast<int>(k) == layout.currentScenario)
            current = static_cast<int>(written.size());
        if (static_cast<int>(k) == layout.shownScenario)
            shown = static_cast<int>(written.size());
        written.push_back(std::move(record));
    }
    if (written.empty())
        return;
    XlHeader header(0x00AE, 0, 0);
    std::unique_ptr<XlScenMan> manager(new XlScenMan(header));
    manager->scenarioCount = static_cast<uint16_t>(written.size());
    manager->currentScenario = static_cast<uint16_t>(current);
    manager->shownScenario = static_cast<int16_t>(shown);
    for (const TB_Engine::TSheetArea& area : layout.scenarioResults)
        if (areaInSheet(area) && manager->resultAreas.m_count < 1024)
            manager->appendResultArea(areaRef(area));
    manager->resultAreaCount = static_cast<uint16_t>(manager->resultAreas.m_count);
    scenarios.append(manager.release());
    for (std::unique_ptr<XlScenario>& record : written)
        scenarios.append(record.release());
}

void XlsSheetFeatures::ReadLinks(const XlHyperlinkTable& links, SheetFeatures& layout)
{
    layout.hyperlinks.clear();
    bool lastRead = false;
    for (uint32_t i = 0; i < links.records.count(); ++i)
    {
        const XlRecord* record = links.records[i];
        if (const XlHLink* link = dynamic_cast<const XlHLink*>(record))
        {
            lastRead = false;
            if (link->raw || !link->area)
                continue;
            SheetFeatures::Hyperlink h;
            h.area.firstRow = static_cast<uint16_t>(link->area->firstRow);
            h.area.lastRow = static_cast<uint16_t>(link->area->lastRow);
            h.area.firstColumn = static_cast<uint16_t>(link->area->firstColumn);
            h.area.lastColumn = static_cast<uint16_t>(link->area->lastColumn);
            if (!areaInSheet(h.area))
                continue;
            if (link->type == kXlHLinkUrl || link->type == kXlHLinkString)
                h.target = linkText(link->path);
            else if (link->type == kXlHLinkFile)
            {
                // The long path when there is one; each level up as "..\".
                for (uint16_t up = 0; up < link->upLevelCount && up < 256; ++up)
                    h.target.append("..\\");
                CsString path = linkText(link->path ? link->path : link->shortPath);
                if (path.m_pBuffer)
                    h.target.append(path.m_pBuffer, path.m_ulCount);
            }
            h.location = linkText(link->textMark);
            h.display = linkText(link->description);
            if (h.target.m_ulCount == 0 && h.location.m_ulCount == 0)
                continue;
            layout.hyperlinks.push_back(h);
            lastRead = true;
        }
        else if (const XlHLinkToolTip* tip = dynamic_cast<const XlHLinkToolTip*>(record))
        {
            // The tooltip is stored null-terminated: the text ends at the
            // first null.
            if (lastRead)
            {
                CsString tooltip = linkText(tip->text);
                for (uint32_t k = 0; k < tooltip.m_ulCount; ++k)
                    if (tooltip.m_pBuffer[k] == 0)
                    {
                        tooltip.erase(k);
                        break;
                    }
                layout.hyperlinks.back().tooltip = tooltip;
            }
            lastRead = false;
        }
    }
}

void XlsSheetFeatures::WriteLinks(const SheetFeatures& layout, XlHyperlinkTable& links)
{
    links.records.clear();
    for (const SheetFeatures::Hyperlink& h : layout.hyperlinks)
    {
        if (!areaInSheet(h.area) || (h.target.m_ulCount == 0 && h.location.m_ulCount == 0))
            continue;
        XlHeader header(0x01B8, 0, 0);
        std::unique_ptr<XlHLink> link(new XlHLink(header));
        link->setHyperlinkArea(areaRef(h.area));
        if (h.target.m_ulCount > 0)
        {
            if (hasScheme(h.target) || !asciiOnly(h.target))
            {
                link->type = kXlHLinkUrl;
                link->absolute = 1;
                link->setPath(linkString(h.target));
            }
            else
            {
                link->type = kXlHLinkFile;
                link->setPathDOS(linkString(h.target));
            }
        }
        link->setTextMark(linkString(h.location));
        link->setDescription(linkString(h.display));
        links.append(link.release());
        if (h.tooltip.m_ulCount > 0)
        {
            XlHeader tipHeader(0x0800, 0, 0);
            std::unique_ptr<XlHLinkToolTip> tip(new XlHLinkToolTip(tipHeader));
            tip->setToolTipArea(areaRef(h.area));
            CsString terminated = h.tooltip;
            terminated.append(static_cast<unsigned short>(0));
            tip->setToolTipText(linkString(terminated));
            links.append(tip.release());
        }
    }
}

void XlsSheetFeatures::ReadNotes(XlBinaryReader& reader, SheetFeatures& layout,
                                 const std::map<int, std::array<int, 8>>& boxes)
{
    layout.notes.clear();
    XlNoteTable notes;
    reader.read(notes);
    if (notes.records.count() == 0)
        return;
    // The texts of the sheet's note objects (OBJ of type 0x19 and its TXO),
    // by object id.
    std::map<uint16_t, CsString> texts;
    for (uint32_t step = 0; step < 0x10000; ++step)
    {
        XlGraphicsInfo graphic;
        reader.read(graphic);
        if (graphic.getStateElementCount() == 0 && !graphic.hasText && !graphic.hasPicture && graphic.chartLength == 0)
            break;
        if (graphic.objectType == 0x19 && graphic.hasText && graphic.text)
            CreateCsStringFromXlString(*graphic.text, texts[graphic.objectId]);
    }
    for (uint32_t i = 0; i < notes.records.count(); ++i)
    {
        const XlNote* note = dynamic_cast<const XlNote*>(notes.records[i]);
        if (!note || note->row > TB_Engine::kMaxRow || note->column > TB_Engine::kMaxCol)
            continue;
        SheetFeatures::Note n;
        n.row = note->row;
        n.column = note->column;
        n.shown = note->shown != 0;
        n.author = linkText(note->author);
        const auto text = texts.find(note->objectId);
        if (text != texts.end())
            n.text = text->second;
        else if (note->comment)
            n.text = linkText(note->comment); // the older layout holds the text itself
        const auto box = boxes.find(note->objectId);
        if (box != boxes.end())
        {
            n.hasBox = true;
            std::copy(box->second.begin(), box->second.end(), n.box);
        }
        layout.notes.push_back(n);
    }
}

void XlsSheetFeatures::Read(const XlMergeTable& merges, const XlPageProperties& page,
                         const XlWorksheetProperties& properties, SheetFeatures& layout)
{
    layout = SheetFeatures();
    for (uint32_t i = 0; i < merges.regions.m_count; ++i)
    {
        const XlRef* r = merges.regions[i];
        if (!r)
            continue;
        TB_Engine::TSheetArea range;
        range.firstRow = static_cast<uint16_t>(r->firstRow);
        range.lastRow = static_cast<uint16_t>(r->lastRow);
        range.firstColumn = static_cast<uint16_t>(r->firstColumn);
        range.lastColumn = static_cast<uint16_t>(r->lastColumn);
        if (!areaInSheet(range))
            continue;
        layout.merges.push_back(range);
    }
    layout.hasPage = true;
    layout.leftMargin = page.leftMargin;
    layout.rightMargin = page.rightMargin;
    layout.topMargin = page.topMargin;
    layout.bottomMargin = page.bottomMargin;
    layout.headerMargin = page.setup.headerMargin;
    layout.footerMargin = page.setup.footerMargin;
    // Without printer data the paper, scale and orientation are not given.
    if (!page.setup.noPrinterData)
    {
        if (!page.setup.noOrientation)
            layout.orientation = page.setup.portrait ? SheetFeatures::EPortrait : SheetFeatures::ELandscape;
        layout.paperSize = page.setup.paperSize > 0 ? page.setup.paperSize : 0;
        if (page.setup.scale >= 10 && page.setup.scale <= 400)
            layout.scale = page.setup.scale;
    }
    layout.fitToPage = properties.fitToPage != 0;
    layout.fitWidth = std::max<int>(0, page.setup.fitWidth);
    layout.fitHeight = std::max<int>(0, page.setup.fitHeight);
    layout.useFirstPageNumber = page.setup.useFirstPageNumber != 0;
    layout.firstPageNumber = page.setup.firstPageNumber;
    layout.centreHorizontally = page.centreHorizontally != 0;
    layout.centreVertically = page.centreVertically != 0;
    layout.printGridlines = properties.printGridlines != 0;
    layout.printHeadings = properties.printHeadings != 0;
    layout.printNotes = page.setup.printNotes != 0;
    layout.overThenDown = page.setup.leftToRight != 0;
    layout.blackAndWhite = page.setup.blackAndWhite != 0;
    layout.draft = page.setup.draft != 0;
    layoutText(page.headerText, layout.hasHeader, layout.header);
    layoutText(page.footerText, layout.hasFooter, layout.footer);
    readBreakList(properties.horizontalBreaks, layout.rowBreaks);
    readBreakList(properties.verticalBreaks, layout.columnBreaks);
}

void XlsSheetFeatures::Write(const SheetFeatures& layout, XlMergeTable& merges, XlPageProperties& page,
                          XlWorksheetProperties& properties)
{
    merges.clear();
    for (const TB_Engine::TSheetArea& range : layout.merges)
    {
        if (!areaInSheet(range))
            continue;
        merges.appendMergeRegion(areaRef(range));
    }
    properties.clearHorizPageBreaks();
    properties.clearVertPageBreaks();
    const auto addBreaks = [&properties](const std::vector<int>& breaks, bool rows) {
        for (int at : breaks)
        {
            if (at <= 0 || at > (rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol))
                continue;
            XlBrk* b = new XlBrk;
            b->position = static_cast<int16_t>(at);
            // A row break spans every column, a column break every row.
            b->first = 0;
            b->last = static_cast<int16_t>(rows ? TB_Engine::kMaxCol : TB_Engine::kMaxRow);
            if (rows)
                properties.appendHorizPageBreak(b);
            else
                properties.appendVertPageBreak(b);
        }
    };
    addBreaks(layout.rowBreaks, true);
    addBreaks(layout.columnBreaks, false);
    if (!layout.hasPage)
        return;
    properties.fitToPage = layout.fitToPage ? 1 : 0;
    properties.printGridlines = layout.printGridlines ? 1 : 0;
    properties.printHeadings = layout.printHeadings ? 1 : 0;
    page.setDefault();
    page.leftMargin = layout.leftMargin;
    page.rightMargin = layout.rightMargin;
    page.topMargin = layout.topMargin;
    page.bottomMargin = layout.bottomMargin;
    page.setup.headerMargin = layout.headerMargin;
    page.setup.footerMargin = layout.footerMargin;
    page.centreHorizontally = layout.centreHorizontally ? 1 : 0;
    page.centreVertically = layout.centreVertically ? 1 : 0;
    // Paper, scale and orientation all unset are a page without printer
    // data, as they were read from one.
    page.setup.noPrinterData = layout.paperSize <= 0 && layout.scale == 100 &&
                                       layout.orientation == SheetFeatures::EDefaultOrientation
                                   ? 1
                                   : 0;
    page.setup.printNotes = layout.printNotes ? 1 : 0;
    page.setup.leftToRight = layout.overThenDown ? 1 : 0;
    page.setup.blackAndWhite = layout.blackAndWhite ? 1 : 0;
    page.setup.draft = layout.draft ? 1 : 0;
    page.setup.noOrientation = layout.orientation == SheetFeatures::EDefaultOrientation ? 1 : 0;
    page.setup.portrait = layout.orientation != SheetFeatures::ELandscape ? 1 : 0;
    page.setup.paperSize = static_cast<int16_t>(std::min(std::max(layout.paperSize, 0), 0x7FFF));
    page.setup.scale = static_cast<int16_t>(std::min(std::max(layout.scale, 10), 400));
    page.setup.fitWidth = static_cast<int16_t>(std::min(std::max(layout.fitWidth, 0), 0x7FFF));
    page.setup.fitHeight = static_cast<int16_t>(std::min(std::max(layout.fitHeight, 0), 0x7FFF));
    page.setup.useFirstPageNumber = layout.useFirstPageNumber ? 1 : 0;
    page.setup.firstPageNumber = static_cast<int16_t>(std::min(std::max(layout.firstPageNumber, -0x8000), 0x7FFF));
    const auto setText = [](const CsString& text, bool has, OcText* (XlPageProperties::*get)(), XlPageProperties& p) {
        OcText* target = (p.*get)();
        if (!has || !text.m_pBuffer || text.m_ulCount == 0)
            return;
        // A header or footer holds at most 255 characters.
        CsString kept;
        kept.append(text.m_pBuffer, std::min<uint32_t>(text.m_ulCount, 255));
        std::unique_ptr<XlString> s(CreateNonReferenceXlStringFromCsString(kept));
        *target = s->text;
    };
    setText(layout.header, layout.hasHeader, &XlPageProperties::getHeaderString, page);
    setText(layout.footer, layout.hasFooter, &XlPageProperties::getFooterString, page);
}

namespace {

// A stored area moved by the edits; false when one deleted it.
bool movedRef(XlRef& ref, const XlsSheetFeatures::Edits& edits)
{
    TB_Engine::TSheetArea area;
    area.firstRow = static_cast<uint16_t>(ref.firstRow);
    area.lastRow = static_cast<uint16_t>(ref.lastRow);
    area.firstColumn = static_cast<uint16_t>(ref.firstColumn);
    area.lastColumn = static_cast<uint16_t>(ref.lastColumn);
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (!TB_Engine::ShiftArea(area, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol))
            return false;
    ref.firstRow = static_cast<int16_t>(area.firstRow);
    ref.lastRow = static_cast<int16_t>(area.lastRow);
    ref.firstColumn = static_cast<int16_t>(area.firstColumn);
    ref.lastColumn = static_cast<int16_t>(area.lastColumn);
    return true;
}

// A stored row (rows) or column moved by the edits of its kind.
bool movedLine(uint16_t& line, bool rows, const XlsSheetFeatures::Edits& edits)
{
    int at = line;
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (e.rows == rows && !TB_Engine::ShiftLine(at, e, rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol))
            return false;
    line = static_cast<uint16_t>(at);
    return true;
}

// Drops the owned elements of the list for which keep gives false.
template <class T, class Keep>
void keepElements(ChVector<T*>& list, Keep keep)
{
    for (uint32_t i = list.m_count; i-- > 0;)
    {
        if (keep(list[i]))
            continue;
        delete list[i];
        list.erase(i);
    }
}

// Where a record's formula stands, for moving its references by one edit:
// relative parts of the references are offsets from a base cell (the
// top-left cell of the record's first area) in the reference tokens of
// the relative kind, and in every kind with baseAll (a rule's formula, as
// the reader takes them); a 3-D reference moves when ownSheet says its
// EXTERNSHEET entry names the edited sheet.
struct FormulaPlace
{
    bool baseAll = false;
    int baseRow = 0, baseColumn = 0;       // before the edit
    int movedRow = 0, movedColumn = 0;     // after it
    std::function<bool(uint16_t)> ownSheet;
    // Only 3-D references move (the edit was of another sheet).
    bool only3d = false;
    // The relative parts of 3-D references are offsets from the base too
    // (a check's or a rule's, not a chart's).
    bool based3d = true;
};

uint16_t wordAt(const std::vector<unsigned char>& t, size_t i)
{
    return static_cast<uint16_t>(t[i] | (t[i + 1] << 8));
}

void putWord(std::vector<unsigned char>& t, size_t i, uint16_t v)
{
    t[i] = static_cast<unsigned char>(v & 0xFF);
    t[i + 1] = static_cast<unsigned char>(v >> 8);
}

// The cell of a row word and a column word (its flags in the top bits),
// relative parts taken from the base when relative.
void cellOfWords(uint16_t row, uint16_t column, bool relative, const FormulaPlace& place, int& r, int& c)
{
    r = row;
    c = column & 0xFF;
    if (relative && (column & 0x8000))
        r = static_cast<uint16_t>(row + place.baseRow);
    if (relative && (column & 0x4000))
        c = (column + place.baseColumn) & 0xFF;
}

void wordsOfCell(int r, int c, bool relative, const FormulaPlace& place, uint16_t& row, uint16_t& column)
{
    const uint16_t flags = column & 0xC000;
    row = static_cast<uint16_t>(relative && (flags & 0x8000) ? r - place.movedRow : r);
    const int at = relative && (flags & 0x4000) ? c - place.movedColumn : c;
    column = static_cast<uint16_t>(flags | (relative && (flags & 0x4000) ? (at & 0xFF) : (column & 0x3F00) | (at & 0xFF)));
}

// The reference of count words (2: row, column; 4: rows, columns) at `at`
// moved by the edit; false when the edit deleted it.
bool moveReferenceWords(std::vector<unsigned char>& t, size_t at, bool area, bool relative, const FormulaPlace& place,
                        const TB_Engine::SheetLineEdit& edit)
{
    const uint16_t row1 = wordAt(t, at), row2 = area ? wordAt(t, at + 2) : row1;
    const uint16_t col1 = wordAt(t, at + (area ? 4 : 2)), col2 = area ? wordAt(t, at + 6) : col1;
    TB_Engine::TSheetArea a;
    cellOfWords(row1, col1, relative, place, a.firstRow, a.firstColumn);
    cellOfWords(row2, col2, relative, place, a.lastRow, a.lastColumn);
    const TB_Engine::TSheetArea read = a;
    if (a.firstRow > a.lastRow || a.firstColumn > a.lastColumn)
        return true;
    if (!TB_Engine::ShiftArea(a, edit, TB_Engine::kMaxRow, TB_Engine::kMaxCol))
        return false;
    if (!area && (a.firstRow != a.lastRow || a.firstColumn != a.lastColumn))
        return false;
    const bool moved = a.firstRow != read.firstRow || a.lastRow != read.lastRow ||
                       a.firstColumn != read.firstColumn || a.lastColumn != read.lastColumn;
    // A relative part changes with the base even where the cells stay.
    if (!moved && (!relative || (place.baseRow == place.movedRow && place.baseColumn == place.movedColumn)))
        return true;
    uint16_t r1 = row1, c1 = col1, r2 = row2, c2 = col2;
    wordsOfCell(a.firstRow, a.firstColumn, relative, place, r1, c1);
    wordsOfCell(a.lastRow, a.lastColumn, relative, place, r2, c2);
    putWord(t, at, r1);
    if (area)
    {
        putWord(t, at + 2, r2);
        putWord(t, at + 4, c1);
        putWord(t, at + 6, c2);
    }
    else
        putWord(t, at + 2, c1);
    return true;
}

// The tokens of a formula (no extra data) with their references moved by
// the edit, each deleted one in its #REF! form of the same size; false and
// nothing changed for a token this does not know.
bool moveFormulaTokens(std::vector<unsigned char>& tokens, const TB_Engine::SheetLineEdit& edit,
                       const FormulaPlace& place)
{
    std::vector<unsigned char> t = tokens;
    size_t i = 0;
    while (i < t.size())
    {
        const unsigned char ptg = t[i];
        const unsigned char base = ptg < 0x20 ? ptg : static_cast<unsigned char>((ptg & 0x1F) | 0x20);
        const unsigned char kind = ptg & 0x60;
        const size_t size = formulaTokenSize(t, i);
        if (size == 0)
            return false;
        switch (base)
        {
        case 0x24:
        case 0x2C:
        case 0x25:
        case 0x2D:
        {
            if (place.only3d)
                break;
            const bool area = base == 0x25 || base == 0x2D;
            const bool relative = base == 0x2C || base == 0x2D || place.baseAll;
            if (!moveReferenceWords(t, i + 1, area, relative, place, edit))
                t[i] = static_cast<unsigned char>(kind | (area ? 0x0B : 0x0A));
            break;
        }
        case 0x3A:
        case 0x3B:
        {
            // A reference to another sheet keeps its cells as the base
            // moves, its offsets changing.
            const bool area = base == 0x3B;
            const bool edited = place.ownSheet && place.ownSheet(wordAt(t, i + 1));
            if (!edited && (place.only3d || !place.based3d))
                break;
            if (!moveReferenceWords(t, i + 3, area, place.based3d, place, edited ? edit : TB_Engine::SheetLineEdit{}))
                t[i] = static_cast<unsigned char>(kind | (area ? 0x1D : 0x1C));
            break;
        }
        default:
            break;
        }
        i += size;
    }
    tokens.swap(t);
    return true;
}

// A formula held as array-new bytes of a count, moved in place.
void moveFormulaBytes(unsigned char* bytes, size_t size, const TB_Engine::SheetLineEdit& edit,
                      const FormulaPlace& place)
{
    if (!bytes || size == 0)
        return;
    std::vector<unsigned char> tokens(bytes, bytes + size);
    if (moveFormulaTokens(tokens, edit, place))
        std::copy(tokens.begin(), tokens.end(), bytes);
}

// A record's areas moved by one edit, with the base of its formulas (the
// top-left cell of its first area) before and after into place; false
// when no area remains.
bool movedAreas(ChVector<XlRef*>& ranges, const TB_Engine::SheetLineEdit& edit, FormulaPlace& place)
{
    keepElements(ranges, [](XlRef* r) { return r != nullptr; });
    if (ranges.m_count == 0)
        return false;
    place.baseRow = static_cast<uint16_t>(ranges[0]->firstRow);
    place.baseColumn = static_cast<uint16_t>(ranges[0]->firstColumn) & 0xFF;
    keepElements(ranges, [&](XlRef* r) { return movedRef(*r, XlsSheetFeatures::Edits{edit}); });
    if (ranges.m_count == 0)
        return false;
    place.movedRow = static_cast<uint16_t>(ranges[0]->firstRow);
    place.movedColumn = static_cast<uint16_t>(ranges[0]->firstColumn) & 0xFF;
    return true;
}

// The base of a record's formulas (the top-left cell of its first area)
// into place, for an edit of another sheet, which leaves it where it is;
// false without an area.
bool unmovedBase(const ChVector<XlRef*>& ranges, FormulaPlace& place)
{
    if (ranges.m_count == 0 || !ranges[0])
        return false;
    place.baseRow = place.movedRow = static_cast<uint16_t>(ranges[0]->firstRow);
    place.baseColumn = place.movedColumn = static_cast<uint16_t>(ranges[0]->firstColumn) & 0xFF;
    return true;
}

void moveBreakList(ChVector<XlBrk*>& breaks, bool rows, const XlsSheetFeatures::Edits& edits)
{
    keepElements(breaks, [&](XlBrk* b) {
        if (!b)
            return false;
        uint16_t line = static_cast<uint16_t>(b->position);
        if (!movedLine(line, rows, edits) || line == 0)
            return false;
        b->position = static_cast<int16_t>(line);
        return true;
    });
}

} // namespace

void XlsSheetFeatures::MoveMerges(XlMergeTable& merges, const Edits& edits)
{
    // A merge the edits left one cell is none.
    keepElements(merges.regions, [&](XlRef* r) {
        if (!r)
            return false;
        const bool single = r->firstRow == r->lastRow && r->firstColumn == r->lastColumn;
        return movedRef(*r, edits) && (single || r->firstRow != r->lastRow || r->firstColumn != r->lastColumn);
    });
}

namespace {

// A FEAT record held raw as its whole body: of the ignored errors' kind
// (its areas after the fixed part, four bytes of flags after them), its
// areas moved, one the edits deleted gone; false when none is left. A
// record of another kind stays as read.
bool moveIgnoredErrors(XlRangeProtection& feature, const XlsSheetFeatures::Edits& edits)
{
    const unsigned char* b = feature.permissionContent;
    const size_t n = feature.permissionLength;
    constexpr size_t kAreas = 27;
    if (!b || n < kAreas || (b[0] | (b[1] << 8)) != 0x0868 || (b[12] | (b[13] << 8)) != 3)
        return true;
    const size_t count = b[19] | (b[20] << 8);
    if (kAreas + 8 * count > n)
        return true;
    std::vector<unsigned char> moved(b, b + kAreas);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char* a = b + kAreas + 8 * i;
        XlRef ref;
        ref.firstRow = static_cast<int16_t>(a[0] | (a[1] << 8));
        ref.lastRow = static_cast<int16_t>(a[2] | (a[3] << 8));
        ref.firstColumn = static_cast<int16_t>(a[4] | (a[5] << 8));
        ref.lastColumn = static_cast<int16_t>(a[6] | (a[7] << 8));
        if (!movedRef(ref, edits))
            continue;
        for (const int16_t v : {ref.firstRow, ref.lastRow, ref.firstColumn, ref.lastColumn})
        {
            moved.push_back(static_cast<unsigned char>(static_cast<uint16_t>(v) & 0xFF));
            moved.push_back(static_cast<unsigned char>(static_cast<uint16_t>(v) >> 8));
        }
        ++kept;
    }
    if (kept == 0)
        return false;
    moved.insert(moved.end(), b + kAreas + 8 * count, b + n);
    moved[19] = static_cast<unsigned char>(kept & 0xFF);
    moved[20] = static_cast<unsigned char>(kept >> 8);
    unsigned char* body = new unsigned char[moved.size()];
    std::copy(moved.begin(), moved.end(), body);
    feature.takePermissionContent(body, static_cast<unsigned short>(moved.size()), feature.protectionFlags);
    return true;
}

} // namespace

void XlsSheetFeatures::MoveProtectedRanges(XlRangeProtectionTable& ranges, const Edits& edits)
{
    // A range whose areas the edits all deleted goes; a feature of the
    // ignored errors held raw moves its areas, one of another kind stays as
    // it was read.
    keepElements(ranges.records.m_vector, [&](XlRecord* record) {
        XlRangeProtection* range = dynamic_cast<XlRangeProtection*>(record);
        if (!range)
            return true;
        if (!range->understood)
            return moveIgnoredErrors(*range, edits);
        keepElements(range->ranges, [&](XlRef* r) { return r && movedRef(*r, edits); });
        return range->ranges.m_count > 0;
    });
}

namespace {

uint32_t u32At(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void put16(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v & 0xFF);
    b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

void append16(std::vector<unsigned char>& b, uint32_t v)
{
    b.resize(b.size() + 2);
    put16(b, b.size() - 2, v);
}

void append32(std::vector<unsigned char>& b, uint32_t v)
{
    b.resize(b.size() + 4);
    put32(b, b.size() - 4, v);
}

// A string as the list record stores it: a 16-bit count, an option byte
// whose bit 0 says the characters are 16-bit, the characters.
void appendText(std::vector<unsigned char>& b, const CsString& text)
{
    bool wide = false;
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        wide = wide || text.m_pBuffer[i] > 0xFF;
    append16(b, text.m_ulCount);
    b.push_back(wide ? 1 : 0);
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        if (wide)
            append16(b, text.m_pBuffer[i]);
        else
            b.push_back(static_cast<unsigned char>(text.m_pBuffer[i]));
}

// The string at `at` within the body: its text and where it ends; false
// when it runs past the body.
bool textAt(const std::vector<unsigned char>& b, size_t at, CsString* text, size_t& end)
{
    if (at + 3 > b.size())
        return false;
    const size_t count = b[at] | (b[at + 1] << 8);
    const bool wide = b[at + 2] & 1;
    end = at + 3 + count * (wide ? 2 : 1);
    if (end > b.size())
        return false;
    for (size_t i = 0; text && i < count; ++i)
        text->append(static_cast<unsigned short>(wide ? b[at + 3 + 2 * i] | (b[at + 4 + 2 * i] << 8) : b[at + 3 + i]));
    return true;
}

} // namespace

void XlsSheetFeatures::ReadTables(const XlListTable& lists, TB_Engine::SheetFeatures& layout)
{
    layout.tables.clear();
    std::vector<uint32_t> listIds; // of the tables kept, in order
    for (uint32_t i = 0; i < lists.count(); ++i)
    {
        const XlList* list = lists.m_vector[i];
        if (!list)
            continue;
        TB_Engine::SheetFeatures::Table table;
        table.area.firstRow = static_cast<uint16_t>(list->range.firstRow);
        table.area.lastRow = static_cast<uint16_t>(list->range.lastRow);
        table.area.firstColumn = static_cast<uint16_t>(list->range.firstColumn);
        table.area.lastColumn = static_cast<uint16_t>(list->range.lastColumn);
        table.headerRow = list->headerRow;
        table.totalsRow = list->totalsRow;
        CreateCsStringFromXlString(list->name, table.name);
        const int width = static_cast<int>(list->columns.count()) - 1;
        for (uint32_t k = 0; k < list->columns.count(); ++k)
        {
            CsString name;
            const XlListColumn* column = list->columns.m_vector[k];
            if (column)
                CreateCsStringFromXlString(column->columnName, name);
            table.columns.push_back(name);
            // A field's filter, which the form holds as the autofilter's.
            TB_Engine::SheetFeatures::FilterColumn filtered;
            if (column && column->hasFilter && filterColumnOf(column->filter, static_cast<int>(k), width, filtered))
                table.filterColumns.push_back(filtered);
        }
        const TB_Engine::TSheetArea& a = table.area;
        if (a.firstRow > a.lastRow || a.firstColumn > a.lastColumn || a.lastRow > TB_Engine::kMaxRow ||
            a.lastColumn > TB_Engine::kMaxCol || table.name.m_ulCount == 0 ||
            table.columns.size() != static_cast<size_t>(a.lastColumn - a.firstColumn + 1))
            continue;
        layout.tables.push_back(table);
        listIds.push_back(list->id);
    }
    // A list's style: its LIST12 of kind 1 (after the 12-byte header, the
    // kind, the list's id, the flags of the parts it shows and the style's
    // name). A list without one shows no style.
    for (const std::vector<unsigned char>& b : lists.list12)
    {
        if (b.size() < 20 || (b[12] | (b[13] << 8)) != 1)
            continue;
        const auto at = std::find(listIds.begin(), listIds.end(), u32At(b, 14));
        CsString name;
        size_t end = 0;
        if (at == listIds.end() || !textAt(b, 20, &name, end) || name.m_ulCount == 0)
            continue;
        TB_Engine::SheetFeatures::Table& table = layout.tables[static_cast<size_t>(at - listIds.begin())];
        table.styleName = name;
        table.firstColumn = b[18] & 0x01;
        table.lastColumn = b[18] & 0x02;
        table.rowStripes = b[18] & 0x04;
        table.columnStripes = b[18] & 0x08;
    }
}

namespace {

// A range table's FEAT11 body taken apart where its field list lies: the
// bytes before the list (the header, the table's data and name, the field
// count and the list's optional strings), each field's bytes with its name,
// and what follows the last field. Only a table of cells whose fields hold
// nothing past their names, formats and filters is taken apart: the others
// keep their fields as read.
struct TableRecord
{
    static constexpr size_t kDataStart = 27; // after the header and before the list of areas
    std::vector<unsigned char> head;
    struct Field
    {
        std::vector<unsigned char> bytes;
        CsString name;
    };
    std::vector<Field> fields;
    std::vector<unsigned char> tail;
    size_t table = 0; // where the table's data begins, after the areas
    size_t countAt = 0;

    bool headerRow() const { return u32At(head, table + 8) != 0; }

    bool parse(const std::vector<unsigned char>& b)
    {
        if (b.size() < kDataStart)
            return false;
        const size_t areas = b[19] | (b[20] << 8);
        table = kDataStart + 8 * areas;
        if (table + 64 > b.size() || u32At(b, table) != 0)
            return false;
        const bool header = u32At(b, table + 8) != 0;
        const uint32_t options = u32At(b, table + 28);
        size_t at = 0;
        if (!textAt(b, table + 64, nullptr, at) || at + 2 > b.size())
            return false;
        countAt = at;
        const size_t count = b[at] | (b[at + 1] << 8);
        at += 2;
        for (const uint32_t bit : {14u, 20u})
            if ((options & (1u << bit)) && !textAt(b, at, nullptr, at))
                return false;
        head.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at));
        fields.clear();
        for (size_t k = 0; k < count; ++k)
        {
            const size_t first = at;
            if (at + 36 > b.size())
                return false;
            const uint32_t totalsFormat = u32At(b, at + 16);
            const uint32_t flags = u32At(b, at + 24);
            const uint32_t insertFormat = u32At(b, at + 28);
            // An XML mapping, a column formula or a totals formula: parts
            // of their own kinds, passed over by no length.
            if (flags & ((1u << 2) | (1u << 3) | (1u << 7) | (1u << 8)))
                return false;
            Field field;
            if (!textAt(b, at + 36, &field.name, at) || (header && !textAt(b, at, nullptr, at)))
                return false;
            const uint64_t formats = static_cast<uint64_t>(totalsFormat) + insertFormat;
            if (formats > b.size() - at)
                return false;
            at += static_cast<size_t>(formats);
            if (flags & 1u)
            {
                if (at + 6 > b.size() || u32At(b, at) > b.size() - at - 6)
                    return false;
                at += 6 + u32At(b, at);
            }
            if ((flags & (1u << 10)) && !textAt(b, at, nullptr, at))
                return false;
            field.bytes.assign(b.begin() + static_cast<std::ptrdiff_t>(first), b.begin() + static_cast<std::ptrdiff_t>(at));
            fields.push_back(field);
        }
        tail.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.end());
        return true;
    }

    // A new field of the id, named by name, without formats or a filter.
    static Field newField(uint32_t id, const CsString& name, bool header)
    {
        Field f;
        f.name = name;
        for (const uint32_t v : {id, 0u, 0u, 0u, 0u, 0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu})
            append32(f.bytes, v);
        appendText(f.bytes, name);
        if (header)
            appendText(f.bytes, name);
        return f;
    }

    std::vector<unsigned char> bytes() const
    {
        std::vector<unsigned char> out = head;
        put16(out, countAt, static_cast<uint32_t>(fields.size()));
        for (const Field& f : fields)
            out.insert(out.end(), f.bytes.begin(), f.bytes.end());
        out.insert(out.end(), tail.begin(), tail.end());
        // The table's length after the areas, where the record gives one.
        if (u32At(out, 21) != 0)
            put32(out, 21, static_cast<uint32_t>(out.size() - table));
        return out;
    }
};

// A field read with a header row that lost it: its caption goes.
void dropCaption(TableRecord::Field& field)
{
    size_t name = 0, caption = 0;
    if (!textAt(field.bytes, 36, nullptr, name) || !textAt(field.bytes, name, nullptr, caption))
        return;
    field.bytes.erase(field.bytes.begin() + static_cast<std::ptrdiff_t>(name),
                      field.bytes.begin() + static_cast<std::ptrdiff_t>(caption));
}

// A table's FEAT11 or AUTOFILTER12 record moved by the edits; false when
// they deleted the table whole.
bool moveTable(uint16_t type, std::vector<unsigned char>& body, const XlsSheetFeatures::Edits& edits)
{
    // A cell area of four 16-bit words: first row, last row, first column,
    // last column.
    const auto areaAt = [&body](size_t at) {
        const auto word = [&body, at](int k) { return static_cast<int>(body[at + 2 * k] | (body[at + 2 * k + 1] << 8)); };
        TB_Engine::TSheetArea area;
        area.firstRow = word(0);
        area.lastRow = word(1);
        area.firstColumn = word(2);
        area.lastColumn = word(3);
        return area;
    };
    const auto putArea = [&body](size_t at, const TB_Engine::TSheetArea& area) {
        const int words[4] = {area.firstRow, area.lastRow, area.firstColumn, area.lastColumn};
        for (int k = 0; k < 4; ++k)
            put16(body, at + 2 * k, static_cast<uint32_t>(words[k]));
    };
    const auto moveArea = [&](size_t at) {
        TB_Engine::TSheetArea area = areaAt(at);
        for (const TB_Engine::SheetLineEdit& e : edits)
            if (!TB_Engine::ShiftArea(area, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol))
                return false;
        putArea(at, area);
        return true;
    };
    // The future-record header: the id again, a flag word whose bit 0 says
    // an area follows, the area.
    if (body.size() < 12)
        return true;
    // A range table's fields, one for each of its columns, and its header
    // and totals rows follow the edits as the engine's tables do; the
    // record's own area is the table's.
    TableRecord record;
    bool fields = type == 0x0872 && (body[2] & 1) && record.parse(body) &&
                  record.fields.size() == static_cast<size_t>(areaAt(4).lastColumn - areaAt(4).firstColumn + 1);
    SheetFeatures::Table table;
    // Each column's field as read, or none for a column put in.
    std::vector<int> from;
    if (fields)
    {
        table.area = areaAt(4);
        table.headerRow = record.headerRow();
        table.totalsRow = u32At(body, record.table + 12) != 0;
        for (size_t k = 0; k < record.fields.size(); ++k)
        {
            table.columns.push_back(record.fields[k].name);
            from.push_back(static_cast<int>(k));
        }
        for (const TB_Engine::SheetLineEdit& e : edits)
        {
            const TB_Engine::TSheetArea before = table.area;
            if (!TB_Engine::ShiftTable(table, e))
                return false;
            if (e.rows)
                continue;
            if (e.deletion)
            {
                for (int c = before.lastColumn; c >= before.firstColumn; --c)
                    if (c >= e.first && c - e.first < e.count && static_cast<size_t>(c - before.firstColumn) < from.size())
                        from.erase(from.begin() + (c - before.firstColumn));
            }
            else if (e.first > before.firstColumn && e.first <= before.lastColumn)
                from.insert(from.begin() + std::min<std::ptrdiff_t>(e.first - before.firstColumn,
                                                                    static_cast<std::ptrdiff_t>(from.size())),
                            static_cast<size_t>(e.count), -1);
        }
        // Columns pushed past the sheet's last leave it with their fields.
        const size_t width = static_cast<size_t>(table.area.lastColumn - table.area.firstColumn + 1);
        if (from.size() > width && table.columns.size() > width)
        {
            from.resize(width);
            table.columns.resize(width);
        }
        fields = from.size() == width && table.columns.size() == width;
    }
    if (fields)
    {
        uint32_t next = u32At(body, record.table + 16);
        for (const TableRecord::Field& f : record.fields)
            next = std::max(next, (u32At(f.bytes, 0) & 0xFFFF) + 1);
        std::vector<TableRecord::Field> moved;
        for (size_t k = 0; k < from.size(); ++k)
        {
            if (from[k] < 0)
                moved.push_back(TableRecord::newField(next++, table.columns[k], table.headerRow));
            else
            {
                moved.push_back(record.fields[static_cast<size_t>(from[k])]);
                if (record.headerRow() && !table.headerRow)
                    dropCaption(moved.back());
            }
        }
        record.fields = moved;
        put32(record.head, record.table + 8, table.headerRow ? 1 : 0);
        put32(record.head, record.table + 12, table.totalsRow ? 1 : 0);
        put32(record.head, record.table + 16, next);
        body = record.bytes();
        putArea(4, table.area);
    }
    else if ((body[2] & 1) && !moveArea(4))
        return false;
    if (type != 0x0872 || body.size() < TableRecord::kDataStart)
        return true;
    // FEAT11: the kind (2 bytes), 5 reserved bytes, the count of areas, the
    // feature's length, 2 reserved bytes, then the areas.
    const size_t count = body[19] | (body[20] << 8);
    for (size_t k = 0; k < count && TableRecord::kDataStart + 8 * (k + 1) <= body.size(); ++k)
        if (!moveArea(TableRecord::kDataStart + 8 * k))
            return false;
    return true;
}

} // namespace

bool XlsSheetFeatures::MoveTableRecord(uint16_t type, std::vector<unsigned char>& body, const Edits& edits,
                                       std::vector<uint32_t>& deleted)
{
    if (type == 0x0877)
        return body.size() < 18 || std::find(deleted.begin(), deleted.end(), u32At(body, 14)) == deleted.end();
    if (type == 0x0872 && !moveTable(type, body, edits))
    {
        if (body.size() >= TableRecord::kDataStart)
        {
            const size_t table = TableRecord::kDataStart + 8 * (body[19] | (body[20] << 8));
            if (table + 8 <= body.size())
                deleted.push_back(u32At(body, table + 4));
        }
        return false;
    }
    return type == 0x0872 || moveTable(type, body, edits);
}

namespace {

// A Ref8U (first row, last row, first column, last column: 16 bits each) at
// `at` as an area.
TB_Engine::TSheetArea ref8At(const std::vector<unsigned char>& b, size_t at)
{
    TB_Engine::TSheetArea a;
    a.firstRow = b[at] | (b[at + 1] << 8);
    a.lastRow = b[at + 2] | (b[at + 3] << 8);
    a.firstColumn = b[at + 4] | (b[at + 5] << 8);
    a.lastColumn = b[at + 6] | (b[at + 7] << 8);
    return a;
}

void putRef8(std::vector<unsigned char>& b, size_t at, const TB_Engine::TSheetArea& a)
{
    put16(b, at, static_cast<uint32_t>(a.firstRow));
    put16(b, at + 2, static_cast<uint32_t>(a.lastRow));
    put16(b, at + 4, static_cast<uint32_t>(a.firstColumn));
    put16(b, at + 6, static_cast<uint32_t>(a.lastColumn));
}

bool sameArea(const TB_Engine::TSheetArea& a, const TB_Engine::TSheetArea& b)
{
    return a.firstRow == b.firstRow && a.lastRow == b.lastRow && a.firstColumn == b.firstColumn &&
           a.lastColumn == b.lastColumn;
}

bool shiftedArea(TB_Engine::TSheetArea& a, const TB_Engine::SheetLineEdit& e)
{
    return a.firstRow <= a.lastRow && a.firstColumn <= a.lastColumn &&
           TB_Engine::ShiftArea(a, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol);
}

} // namespace

bool XlsSheetFeatures::MoveConditionalFormat12(uint16_t type, std::vector<unsigned char>& body, const Edits& edits,
                                               const std::function<bool(uint16_t)>& ownSheet, Format12& format)
{
    // Every one begins with its future record header: type, flags, an area
    // (which counts where the flags' first bit says it names cells).
    constexpr size_t kHeader = 12;
    if (body.size() < kHeader)
        return type != 0x087A || !format.deleted;
    const bool referenced = (body[2] & 1) != 0;
    const auto asArray = [](const TB_Engine::TSheetArea& a) {
        return std::array<int, 4>{a.firstRow, a.lastRow, a.firstColumn, a.lastColumn};
    };
    const auto ofArray = [](const std::array<int, 4>& v) {
        TB_Engine::TSheetArea a;
        a.firstRow = v[0];
        a.lastRow = v[1];
        a.firstColumn = v[2];
        a.lastColumn = v[3];
        return a;
    };
    // A header's area: the format's bounds now where it named them as read,
    // else moved with its cells; false when the edits deleted it.
    const auto moveHeader = [&](int id) {
        if (!referenced)
            return true;
        TB_Engine::TSheetArea head = ref8At(body, 4);
        const auto known = format.bounds.find(id);
        if (known != format.bounds.end() && asArray(head) == known->second.first)
            head = ofArray(known->second.second);
        else
            for (const TB_Engine::SheetLineEdit& e : edits)
                if (!shiftedArea(head, e))
                    return false;
        putRef8(body, 4, head);
        return true;
    };
    if (type == 0x0879)
    {
        // The format: its rule count, id (above a flag bit) at 14, bounds
        // at 16 and areas at 24 (a count, then the areas).
        constexpr size_t kBounds = 16, kAreas = 24;
        format.deleted = false;
        format.bases.clear();
        format.id = -1;
        if (body.size() < kAreas + 2)
            return true;
        const size_t count = body[kAreas] | (body[kAreas + 1] << 8);
        if (count == 0 || kAreas + 2 + 8 * count > body.size())
            return true;
        format.id = (body[14] | (body[15] << 8)) >> 1;
        std::vector<TB_Engine::TSheetArea> areas;
        for (size_t i = 0; i < count; ++i)
            areas.push_back(ref8At(body, kAreas + 2 + 8 * i));
        const TB_Engine::TSheetArea bounds = ref8At(body, kBounds), head = ref8At(body, 4);
        for (const TB_Engine::SheetLineEdit& e : edits)
        {
            std::array<int, 4> base = {areas[0].firstRow, areas[0].firstColumn, 0, 0};
            std::vector<TB_Engine::TSheetArea> left;
            for (TB_Engine::TSheetArea a : areas)
                if (shiftedArea(a, e))
                    left.push_back(a);
            areas.swap(left);
            if (areas.empty())
            {
                format.deleted = true;
                format.gone.push_back(format.id);
                return false;
            }
            base[2] = areas[0].firstRow;
            base[3] = areas[0].firstColumn;
            format.bases.push_back(base);
        }
        const TB_Engine::TSheetArea now = enclosingArea(areas);
        format.bounds[format.id] = {asArray(bounds), asArray(now)};
        body.erase(body.begin() + static_cast<long>(kAreas + 2 + 8 * areas.size()),
                   body.begin() + static_cast<long>(kAreas + 2 + 8 * count));
        put16(body, kAreas, static_cast<uint32_t>(areas.size()));
        for (size_t i = 0; i < areas.size(); ++i)
            putRef8(body, kAreas + 2 + 8 * i, areas[i]);
        putRef8(body, kBounds, now);
        if (referenced && sameArea(head, bounds))
            putRef8(body, 4, now);
        return true;
    }
    if (type == 0x087A)
    {
        // A rule of the format before it; its formulas (lengths at 14 and
        // 16) come after its format block (a length at 18, then that many
        // bytes, or two reserved bytes for none).
        if (format.deleted)
            return false;
        moveHeader(format.id);
        if (body.size() < 22 || format.bases.size() != edits.size())
            return true;
        const size_t first = body[14] | (body[15] << 8), second = body[16] | (body[17] << 8);
        const uint32_t block = u32At(body, 18);
        const uint64_t at = 22 + uint64_t(block ? block : 2);
        if (at + first + second > body.size())
            return true;
        for (size_t i = 0; i < edits.size(); ++i)
        {
            FormulaPlace place;
            place.baseAll = true;
            place.ownSheet = ownSheet;
            place.baseRow = format.bases[i][0];
            place.baseColumn = format.bases[i][1];
            place.movedRow = format.bases[i][2];
            place.movedColumn = format.bases[i][3];
            moveFormulaBytes(body.data() + at, first, edits[i], place);
            moveFormulaBytes(body.data() + at + first, second, edits[i], place);
        }
        return true;
    }
    if (type == 0x087B)
    {
        // An extension of the format of its id (at 16) over that format's
        // cells.
        const int id = body.size() >= 18 ? body[16] | (body[17] << 8) : -1;
        if (id >= 0 && std::find(format.gone.begin(), format.gone.end(), id) != format.gone.end())
            return false;
        return moveHeader(id);
    }
    return true;
}

std::vector<std::pair<uint16_t, std::vector<unsigned char>>>
XlsSheetFeatures::WriteTables(const TB_Engine::SheetFeatures& layout, uint32_t& nextId)
{
    std::vector<std::pair<uint16_t, std::vector<unsigned char>>> records;
    std::vector<const SheetFeatures::Table*> tables;
    for (const SheetFeatures::Table& t : layout.tables)
    {
        const TB_Engine::TSheetArea& a = t.area;
        if (a.firstRow < 0 || a.firstColumn < 0 || a.firstRow > a.lastRow || a.firstColumn > a.lastColumn ||
            a.lastRow > 0xFFFF || a.lastColumn > 0xFF || t.name.m_ulCount == 0 || t.name.m_ulCount > 255 ||
            t.columns.size() != static_cast<size_t>(a.lastColumn - a.firstColumn + 1))
            continue;
        tables.push_back(&t);
    }
    if (tables.empty())
        return records;
    const auto area = [](std::vector<unsigned char>& b, const TB_Engine::TSheetArea& a) {
        for (const int v : {a.firstRow, a.lastRow, a.firstColumn, a.lastColumn})
            append16(b, static_cast<uint32_t>(v));
    };
    // FEATHDR11: the header of the sheet's tables, with the next table id.
    std::vector<unsigned char> header;
    append16(header, 0x0871);
    header.resize(12, 0);
    append16(header, 5); // tables
    header.push_back(1);
    append32(header, 0xFFFFFFFF);
    append32(header, 0);
    const size_t nextAt = header.size();
    append32(header, 0);
    append16(header, 0);
    std::vector<std::pair<uint16_t, std::vector<unsigned char>>> lists;
    for (const SheetFeatures::Table* t : tables)
    {
        std::vector<unsigned char> b;
        append16(b, 0x0872);
        append16(b, 1); // an area follows
        area(b, t->area);
        append16(b, 5);
        b.push_back(0);
        append32(b, 0);
        append16(b, 1); // one area
        append32(b, 0); // the table's length, set below
        append16(b, 0);
        area(b, t->area);
        const size_t table = b.size();
        append32(b, 0); // a range of cells
        append32(b, nextId++);
        append32(b, t->headerRow ? 1 : 0);
        append32(b, t->totalsRow ? 1 : 0);
        append32(b, static_cast<uint32_t>(t->columns.size()) + 1);
        append32(b, 0x40);
        append32(b, 0); // build number and a reserved word
        // A header row holds the filter's buttons; written by version 12.
        append32(b, (t->headerRow ? 0x0006u : 0u) | (0xCu << 16));
        b.resize(b.size() + 32, 0);
        appendText(b, t->name);
        append16(b, static_cast<uint32_t>(t->columns.size()));
        for (size_t k = 0; k < t->columns.size(); ++k)
        {
            TableRecord::Field f = TableRecord::newField(static_cast<uint32_t>(k + 1), t->columns[k], t->headerRow);
            // A filtered column's criteria (the filter's buttons are in the
            // header row): the field's flag, the length, 2 unused bytes and
            // an AUTOFILTER record's body after the names.
            for (const SheetFeatures::FilterColumn& c : t->filterColumns)
            {
                const std::unique_ptr<XlAutoFilter> filter =
                    t->headerRow && c.column == static_cast<int>(k)
                        ? filterRecord(c, static_cast<int>(t->columns.size()))
                        : nullptr;
                if (!filter)
                    continue;
                const std::vector<unsigned char> body = filterBody(*filter);
                put32(f.bytes, 24, u32At(f.bytes, 24) | 1u);
                append32(f.bytes, static_cast<uint32_t>(body.size()));
                append16(f.bytes, 0);
                f.bytes.insert(f.bytes.end(), body.begin(), body.end());
                break;
            }
            b.insert(b.end(), f.bytes.begin(), f.bytes.end());
        }
        put32(b, 21, static_cast<uint32_t>(b.size() - table));
        // A record of one physical piece: a table past it is left out.
        if (b.size() > 8224)
        {
            --nextId;
            continue;
        }
        records.emplace_back(0x0872, b);
        // LIST12 of the table's style: which parts of it the table shows
        // (first and last columns, row and column stripes) and its name.
        if (t->styleName.m_ulCount > 0 && t->styleName.m_ulCount <= 255)
        {
            std::vector<unsigned char> style;
            append16(style, 0x0877);
            style.resize(12, 0);
            append16(style, 1);
            append32(style, u32At(b, table + 4));
            append16(style, (t->firstColumn ? 0x01u : 0u) | (t->lastColumn ? 0x02u : 0u) |
                                (t->rowStripes ? 0x04u : 0u) | (t->columnStripes ? 0x08u : 0u));
            appendText(style, t->styleName);
            lists.emplace_back(0x0877, style);
        }
        // LIST12 of the display name: the table's name and no comment.
        std::vector<unsigned char> name;
        append16(name, 0x0877);
        name.resize(12, 0);
        append16(name, 2);
        append32(name, u32At(b, table + 4));
        appendText(name, t->name);
        append16(name, 0);
        name.push_back(0);
        lists.emplace_back(0x0877, name);
    }
    if (records.empty())
        return records;
    put32(header, nextAt, nextId);
    records.insert(records.begin(), {0x0871, header});
    records.insert(records.end(), lists.begin(), lists.end());
    return records;
}

void XlsSheetFeatures::MoveLinks(XlHyperlinkTable& links, const Edits& edits,
                                 const std::function<bool(std::u16string&)>& movePlace)
{
    keepElements(links.records.m_vector, [&](XlRecord* record) {
        XlHLink* link = dynamic_cast<XlHLink*>(record);
        XlHLinkToolTip* tip = dynamic_cast<XlHLinkToolTip*>(record);
        XlRef* area = link ? link->area : tip ? tip->area : nullptr;
        if (!area)
            return true;
        if (!movedRef(*area, edits))
            return false;
        // A place alone (no target) is written anew from its fields; a body
        // kept as read with a target keeps its place.
        if (link && movePlace && link->textMark && (!link->raw || link->type == kXlHLinkNone))
        {
            const CsString mark = linkText(link->textMark);
            std::u16string place(mark.m_pBuffer ? reinterpret_cast<const char16_t*>(mark.m_pBuffer) : u"",
                                 mark.m_pBuffer ? mark.m_ulCount : 0);
            if (movePlace(place))
            {
                CsString moved;
                moved.append(reinterpret_cast<const unsigned short*>(place.data()), static_cast<uint32_t>(place.size()));
                link->setTextMark(linkString(moved));
                link->takeRaw(nullptr, 0);
            }
        }
        // A body kept as read starts with the area.
        if (link && link->raw && link->rawLength >= 8)
        {
            const int16_t words[4] = {area->firstRow, area->lastRow, area->firstColumn, area->lastColumn};
            for (int k = 0; k < 4; ++k)
            {
                link->raw[2 * k] = static_cast<unsigned char>(static_cast<uint16_t>(words[k]) & 0xFF);
                link->raw[2 * k + 1] = static_cast<unsigned char>(static_cast<uint16_t>(words[k]) >> 8);
            }
        }
        return true;
    });
}

void XlsSheetFeatures::MoveValidations(XlDataValidityTable& validations, const Edits& edits,
                                       const std::function<bool(uint16_t)>& ownSheet)
{
    keepElements(validations.records.m_vector, [&](XlRecord* record) {
        XlDV* dv = dynamic_cast<XlDV*>(record);
        if (!dv)
            return true;
        for (const TB_Engine::SheetLineEdit& e : edits)
        {
            FormulaPlace place;
            if (!movedAreas(dv->ranges, e, place))
                return false;
            place.ownSheet = ownSheet;
            for (XlSxFmla* f : {dv->minFormula, dv->maxFormula})
                if (f)
                    moveFormulaBytes(f->tokens, f->size, e, place);
        }
        return dv->ranges.m_count > 0;
    });
}

void XlsSheetFeatures::MoveValidationsToSheet(XlDataValidityTable& validations, const Edits& edits,
                                              const std::function<bool(uint16_t)>& sheetEntry)
{
    FormulaPlace place;
    place.only3d = true;
    place.ownSheet = sheetEntry;
    for (uint32_t i = 0; i < validations.records.count(); ++i)
        if (XlDV* dv = dynamic_cast<XlDV*>(validations.records.at(i)))
        {
            if (!unmovedBase(dv->ranges, place))
                continue;
            for (const TB_Engine::SheetLineEdit& e : edits)
                for (XlSxFmla* f : {dv->minFormula, dv->maxFormula})
                    if (f)
                        moveFormulaBytes(f->tokens, f->size, e, place);
        }
}

void XlsSheetFeatures::MoveConditionalFormatsToSheet(XlConditionalFormatTable& formats, const Edits& edits,
                                                     const std::function<bool(uint16_t)>& sheetEntry)
{
    FormulaPlace place;
    place.only3d = true;
    place.ownSheet = sheetEntry;
    for (uint32_t g = 0; g < formats.groups.m_count; ++g)
    {
        XlConditionalFormat* group = formats.groups[g];
        if (!group || !group->rangeInfo || !unmovedBase(group->rangeInfo->ranges, place))
            continue;
        // A rule's references are all taken from the base where relative.
        place.baseAll = true;
        for (uint32_t i = 0; i < group->records.count(); ++i)
            if (XlCf* cf = dynamic_cast<XlCf*>(group->records.at(i)))
                for (const TB_Engine::SheetLineEdit& e : edits)
                {
                    moveFormulaBytes(cf->firstFormula, cf->firstFormulaSize > 0 ? cf->firstFormulaSize : 0, e, place);
                    moveFormulaBytes(cf->secondFormula, cf->secondFormulaSize > 0 ? cf->secondFormulaSize : 0, e,
                                     place);
                }
    }
}

void XlsSheetFeatures::MoveChartFormula(unsigned char* formula, size_t size, const Edits& edits,
                                        const std::function<bool(uint16_t)>& sheetEntry)
{
    FormulaPlace place;
    place.only3d = true;
    place.based3d = false;
    place.ownSheet = sheetEntry;
    for (const TB_Engine::SheetLineEdit& e : edits)
        moveFormulaBytes(formula, size, e, place);
}

void XlsSheetFeatures::MoveObjectFormula(unsigned char* formula, size_t size, const Edits& edits,
                                         const std::function<bool(uint16_t)>& sheetEntry)
{
    FormulaPlace place;
    place.based3d = false;
    place.ownSheet = sheetEntry;
    for (const TB_Engine::SheetLineEdit& e : edits)
        moveFormulaBytes(formula, size, e, place);
}

void XlsSheetFeatures::MoveConditionalFormats(XlConditionalFormatTable& formats, const Edits& edits,
                                              const std::function<bool(uint16_t)>& ownSheet)
{
    keepElements(formats.groups, [&](XlConditionalFormat* group) {
        XlCondFmt* head = group ? group->rangeInfo : nullptr;
        if (!head)
            return group != nullptr;
        for (const TB_Engine::SheetLineEdit& e : edits)
        {
            FormulaPlace place;
            if (!movedAreas(head->ranges, e, place))
                return false;
            // A rule's references are all taken from the base where
            // relative, as the reader takes them.
            place.baseAll = true;
            place.ownSheet = ownSheet;
            for (uint32_t i = 0; i < group->records.count(); ++i)
                if (XlCf* cf = dynamic_cast<XlCf*>(group->records.at(i)))
                {
                    moveFormulaBytes(cf->firstFormula, cf->firstFormulaSize > 0 ? cf->firstFormulaSize : 0, e,
                                     place);
                    moveFormulaBytes(cf->secondFormula, cf->secondFormulaSize > 0 ? cf->secondFormulaSize : 0, e,
                                     place);
                }
        }
        // The bounds are those of the areas left.
        if (head->bounds && head->ranges.m_count > 0)
        {
            XlRef bounds = *head->ranges[0];
            for (uint32_t i = 1; i < head->ranges.m_count; ++i)
            {
                const XlRef& r = *head->ranges[i];
                bounds.firstRow = std::min<uint16_t>(bounds.firstRow, r.firstRow);
                bounds.lastRow = std::max<uint16_t>(bounds.lastRow, r.lastRow);
                bounds.firstColumn = std::min<uint16_t>(bounds.firstColumn, r.firstColumn);
                bounds.lastColumn = std::max<uint16_t>(bounds.lastColumn, r.lastColumn);
            }
            head->bounds->firstRow = bounds.firstRow;
            head->bounds->lastRow = bounds.lastRow;
            head->bounds->firstColumn = bounds.firstColumn;
            head->bounds->lastColumn = bounds.lastColumn;
        }
        return true;
    });
}

void XlsSheetFeatures::MoveAutoFilter(XlAutoFilterTable& filters, const XlNameTable& names, int sheet,
                                      const Edits& edits)
{
    TB_Engine::TSheetArea area;
    if (filters.dropDownCount <= 0 || !filterDatabaseArea(names, sheet, area))
        return;
    for (const TB_Engine::SheetLineEdit& e : edits)
    {
        const int firstColumn = area.firstColumn;
        if (!TB_Engine::ShiftArea(area, e, TB_Engine::kMaxRow, TB_Engine::kMaxCol))
        {
            // The edits took the filter's whole area.
            filters.clear();
            filters.dropDownCount = 0;
            filters.filterMode = 0;
            return;
        }
        if (e.rows)
            continue;
        keepElements(filters.filters, [&](XlAutoFilter* f) {
            if (!f)
                return false;
            int column = firstColumn + f->columnIndex;
            if (!TB_Engine::ShiftLine(column, e, TB_Engine::kMaxCol) || column < area.firstColumn ||
                column > area.lastColumn)
                return false;
            f->columnIndex = static_cast<uint16_t>(column - area.firstColumn);
            return true;
        });
    }
    filters.dropDownCount = static_cast<int16_t>(area.lastColumn - area.firstColumn + 1);
    if (filters.filters.m_count == 0)
        filters.filterMode = 0;
}

void XlsSheetFeatures::MoveScenarios(XlScenarioTable& scenarios, const Edits& edits)
{
    XlScenMan* manager = nullptr;
    for (uint32_t i = 0; i < scenarios.records.count() && !manager; ++i)
        manager = dynamic_cast<XlScenMan*>(scenarios.records[i]);
    if (manager)
    {
        keepElements(manager->resultAreas, [&](XlRef* r) { return r && movedRef(*r, edits); });
        manager->resultAreaCount = static_cast<uint16_t>(manager->resultAreas.m_count);
    }
    int index = 0; // of the scenario among the manager's
    for (uint32_t i = 0; i < scenarios.records.count();)
    {
        XlScenario* s = dynamic_cast<XlScenario*>(scenarios.records[i]);
        if (!s)
        {
            ++i;
            continue;
        }
        // The cells the record holds whole (as the writer writes them).
        const uint32_t held = std::min<uint32_t>({static_cast<uint32_t>(s->cellCount > 0 ? s->cellCount : 0),
                                                  s->cellValues.m_count, s->cellFormats.m_count,
                                                  s->changingCells.m_count / 2});
        uint32_t kept = 0;
        for (uint32_t j = 0; j < held; ++j)
        {
            uint16_t row = s->changingCells[2 * j], column = s->changingCells[2 * j + 1];
            if (!movedLine(row, true, edits) || !movedLine(column, false, edits))
            {
                delete s->cellValues[j];
                s->cellValues[j] = nullptr;
                continue;
            }
            s->changingCells[2 * kept] = row;
            s->changingCells[2 * kept + 1] = column;
            s->cellValues[kept] = s->cellValues[j];
            s->cellFormats[kept] = s->cellFormats[j];
            ++kept;
        }
        if (kept == held)
        {
            ++i;
            ++index;
            continue;
        }
        // Only whole cells are held from here on.
        for (uint32_t j = held; j < s->cellValues.m_count; ++j)
            delete s->cellValues[j];
        s->cellValues.resize(kept);
        s->cellFormats.resize(kept);
        s->changingCells.resize(2 * kept);
        s->cellCount = static_cast<int16_t>(kept);
        if (kept > 0)
        {
            ++i;
            ++index;
            continue;
        }
        // A scenario without cells goes; the manager's count and its current
        // and shown scenarios follow those after it.
        delete s;
        scenarios.records.m_vector.erase(i);
        if (manager)
        {
            if (manager->scenarioCount > 0)
                --manager->scenarioCount;
            if (manager->currentScenario > index)
                --manager->currentScenario;
            else if (manager->currentScenario == index)
                manager->currentScenario = 0;
            if (manager->shownScenario > index)
                --manager->shownScenario;
            else if (manager->shownScenario == index)
                manager->shownScenario = -1;
        }
    }
}

void XlsSheetFeatures::MoveFilterNames(const TB_Engine::CWorkbook& workbook, XlNameTable& names)
{
    FormulaPlace place;
    // The name's 3-D reference names its own sheet.
    place.ownSheet = [](uint16_t) { return true; };
    place.based3d = false;
    for (uint32_t i = 0; i < names.records.count(); ++i)
    {
        XlName* name = dynamic_cast<XlName*>(names.records.at(i));
        if (!name || !name->builtIn || name->builtInIndex != 13 || name->sheet < 1 || !name->formula ||
            name->cce <= 0 || name->cce > name->formulaLength)
            continue;
        const TB_Engine::ISpreadSheet* sheet = workbook.Sheet(name->sheet - 1);
        if (!sheet || name->sheet > workbook.SheetCount())
            continue;
        for (const TB_Engine::SheetLineEdit& e : sheet->Features().edits)
            moveFormulaBytes(name->formula, static_cast<size_t>(name->cce), e, place);
    }
}

void XlsSheetFeatures::MoveAnchor(int objectType, unsigned char* anchor, const Edits& edits)
{
    // Drop-down (20) and note (25) objects go with their cells. Every other
    // object (pictures, charts, text boxes, shapes, groups, controls) as
    // its flags say: one fixed on the page (bit 0) keeps its cells, one
    // that keeps its size (bit 1) moves its far corner as far as its
    // first, as the engine's form of a picture moves; the rest moves and
    // sizes with its cells, down to nothing where all its lines go.
    if (!anchor)
        return;
    const bool withCell = objectType == 20 || objectType == 25;
    if (!withCell && (anchor[0] & 1))
        return;
    const bool keepSize = !withCell && (anchor[0] & 2);
    // The words after the flags: first column, its offset, first row, its
    // offset, then the same of the last corner.
    const auto word = [anchor](int k) { return static_cast<int>(anchor[2 * k] | (anchor[2 * k + 1] << 8)); };
    const auto put = [anchor](int k, int v) {
        anchor[2 * k] = static_cast<unsigned char>(v & 0xFF);
        anchor[2 * k + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    int lines[4] = {word(1), word(3), word(5), word(7)}; // column, row, column, row
    bool inDeleted[4] = {false, false, false, false};
    TB_Engine::MoveAnchorCorners(lines, keepSize, edits, TB_Engine::kMaxRow, TB_Engine::kMaxCol, inDeleted);
    for (int k = 0; k < 4; ++k)
    {
        put(1 + 2 * k, lines[k]);
        // A shape's corner at the line after the deleted ones begins there.
        if (inDeleted[k] && !withCell)
            put(2 + 2 * k, 0);
    }
}

std::function<bool(uint16_t)> XlsSheetFeatures::OwnSheet(const XlLinkTable& links, int sheet)
{
    std::vector<bool> own(links.lookup.entries.m_count, false);
    for (uint32_t k = 0; k < links.lookup.entries.m_count; ++k)
    {
        const XlXti* e = links.lookup.entries[k];
        if (!e || e->firstSheet != sheet || e->lastSheet != sheet || e->book < 0 ||
            static_cast<uint32_t>(e->book) >= links.links.m_count)
            continue;
        const XlLink* link = links.links[static_cast<uint32_t>(e->book)];
        own[k] = link && link->kind == XlSupBook::kSelf;
    }
    return [own](uint16_t xti) { return xti < own.size() && own[xti]; };
}

std::function<int(uint16_t)> XlsSheetFeatures::SheetOfEntry(const XlLinkTable& links)
{
    std::vector<int> sheets(links.lookup.entries.m_count, -1);
    for (uint32_t k = 0; k < links.lookup.entries.m_count; ++k)
    {
        const XlXti* e = links.lookup.entries[k];
        if (!e || e->firstSheet < 0 || e->firstSheet != e->lastSheet || e->book < 0 ||
            static_cast<uint32_t>(e->book) >= links.links.m_count)
            continue;
        const XlLink* link = links.links[static_cast<uint32_t>(e->book)];
        if (link && link->kind == XlSupBook::kSelf)
            sheets[k] = e->firstSheet;
    }
    return [sheets](uint16_t xti) { return xti < sheets.size() ? sheets[xti] : -1; };
}

void XlsSheetFeatures::MoveNotes(XlNoteTable& notes, const Edits& edits)
{
    keepElements(notes.records.m_vector, [&](XlRecord* record) {
        XlNote* note = dynamic_cast<XlNote*>(record);
        return !note || (movedLine(note->row, true, edits) && movedLine(note->column, false, edits));
    });
}

std::vector<uint16_t> XlsSheetFeatures::DeletedNoteObjects(const XlNoteTable& notes, const Edits& edits)
{
    std::vector<uint16_t> deleted;
    for (uint32_t i = 0; i < notes.records.count(); ++i)
    {
        const XlNote* note = dynamic_cast<const XlNote*>(notes.records.at(i));
        if (!note)
            continue;
        uint16_t row = note->row, column = note->column;
        if (!movedLine(row, true, edits) || !movedLine(column, false, edits))
            deleted.push_back(note->objectId);
    }
    return deleted;
}

bool XlsSheetFeatures::ObjectDeleted(int objectType, int objectId, const unsigned char* anchor, const Edits& edits,
                                     const std::vector<uint16_t>& deletedNotes)
{
    if (objectType == 25)
        return std::find(deletedNotes.begin(), deletedNotes.end(), objectId) != deletedNotes.end();
    if (objectType != 20 || !anchor)
        return false;
    // The anchor's words after its flags: first column, offset, first row.
    uint16_t column = static_cast<uint16_t>(anchor[2] | (anchor[3] << 8));
    uint16_t row = static_cast<uint16_t>(anchor[6] | (anchor[7] << 8));
    return !movedLine(row, true, edits) || !movedLine(column, false, edits);
}

void XlsSheetFeatures::MoveBreaks(XlWorksheetProperties& properties, const Edits& edits)
{
    moveBreakList(properties.horizontalBreaks, true, edits);
    moveBreakList(properties.verticalBreaks, false, edits);
}

void XlsSheetFeatures::MovePivotView(unsigned char* body, uint32_t size, const Edits& edits)
{
    // First and last row, first and last column, first header row, first
    // data row, first data column: seven 16-bit words.
    if (!body || size < 14)
        return;
    const auto word = [&](int i) { return static_cast<uint16_t>(body[2 * i] | (body[2 * i + 1] << 8)); };
    const auto put = [&](int i, int v) {
        body[2 * i] = static_cast<unsigned char>(v & 0xFF);
        body[2 * i + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    XlRef area;
    area.firstRow = static_cast<int16_t>(word(0));
    area.lastRow = static_cast<int16_t>(word(1));
    area.firstColumn = static_cast<int16_t>(word(2));
    area.lastColumn = static_cast<int16_t>(word(3));
    if (area.firstRow < 0 || area.firstColumn < 0 || area.lastRow < area.firstRow || area.lastColumn < area.firstColumn)
        return;
    // The line items describe the table cell by cell: it moves only whole,
    // as its cells did.
    XlRef moved = area;
    if (!movedRef(moved, edits) || moved.lastRow - moved.firstRow != area.lastRow - area.firstRow ||
        moved.lastColumn - moved.firstColumn != area.lastColumn - area.firstColumn)
        return;
    const int rows = moved.firstRow - area.firstRow, columns = moved.firstColumn - area.firstColumn;
    put(0, moved.firstRow);
    put(1, moved.lastRow);
    put(2, moved.firstColumn);
    put(3, moved.lastColumn);
    put(4, word(4) + rows);
    put(5, word(5) + rows);
    put(6, word(6) + columns);
}

void XlsSheetFeatures::MovePivotSources(XlPivotInfoTable& caches,
                                        const std::function<const Edits*(std::u16string& name)>& sheet)
{
    for (uint32_t c = 0; c < caches.infos.m_count; ++c)
    {
        XlPivotInfo* cache = caches.infos[c];
        for (uint32_t i = 0; cache && i < cache->records.count(); ++i)
        {
            XlDConRef* source = dynamic_cast<XlDConRef*>(cache->records[i]);
            if (!source || !source->area || !source->book)
                continue;
            // A sheet of this workbook: the self-reference mark 2, then the
            // sheet's name.
            CsString book;
            CreateCsStringFromXlString(*source->book, book);
            if (!book.m_pBuffer || book.m_ulCount < 2 || book.m_pBuffer[0] != 2)
                continue;
            const std::u16string read(reinterpret_cast<const char16_t*>(book.m_pBuffer) + 1, book.m_ulCount - 1);
            std::u16string now = read;
            const Edits* edits = sheet(now);
            if (!edits)
                continue;
            XlRef moved = *source->area;
            if (movedRef(moved, *edits))
                *source->area = moved;
            if (now == read || now.empty())
                continue;
            CsString named;
            const unsigned short mark = 2;
            named.append(&mark, 1);
            named.append(reinterpret_cast<const unsigned short*>(now.data()), static_cast<uint32_t>(now.size()));
            std::unique_ptr<XlString> text(CreateNonReferenceXlStringFromCsString(named));
            // The body's length follows the name; a trailing byte as read
            // stays (the writer writes it when the length leaves room).
            XlHeader* header = source->getHeader();
            const unsigned long area = source->area->getStoredSize(), before = area + source->book->getSizeInStream();
            const unsigned long trailing = header->length > before ? header->length - before : 0;
            header->length = static_cast<uint32_t>(area + text->getSizeInStream() + trailing);
            source->bookLength = static_cast<uint16_t>(text->getCharCount());
            source->setBookString(text.release());
        }
    }
}

int16_t XlsSheetFeatures::PaletteIndex(const std::vector<uint32_t>& palette, uint32_t colour)
{
    return paletteIndex(palette, colour);
}

} // namespace XlsFilter
} // namespace ORX
