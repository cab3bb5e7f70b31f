/*
 * Turns a package's links to other workbooks and DDE sources into entries of the engine's link
 * table, which holds them in the shape of .xls records, and writes such entries out again as
 * externalLink parts. Read follows each externalReference to its part, builds an XlLink from it
 * and appends that to the table, then makes the sheet entries formulas look up. Parts goes the
 * other way, asking the table for its links by number. EncodedPath and TargetOfEncodedPath
 * translate the book's path between a relationship target and the .xls virtual path. Order matters
 * throughout, as formulas refer to links by number and to sheets by position.
 */
#include "openxml/xlsx/XlsxExternalLinks.h"

#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/xlsx/XlsxPartRoot.h"
#include "openxml/xlsx/XlsxValues.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ORX {
namespace XlsXFilter {

using ORX::OfficeOpenXML::AttributeList;
using ORX::OfficeOpenXML::MsoxRelationship;
using ORX::OfficeOpenXML::MsoxRelationshipList;
using ORX::OfficeOpenXML::XmlName;
using ORX::OfficeOpenXML::XmlNode;

namespace linkparts {

const char16_t kRelationshipsNamespace[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const wchar_t kExternalLinkRel[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink";
const wchar_t kExternalLinkPathRel[] =
    L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";

// The most cells of another workbook kept: more than an .xls can cache.
const size_t kMostCachedCells = 1u << 22;

// The characters of an encoded book path (an .xls SUPBOOK's virtual path).
const unsigned short kEncoded = 0x01, kVolume = 0x01, kRoot = 0x02, kFolder = 0x03, kParent = 0x04, kUrl = 0x05;


// The r:id of an element.
const zvstring* relationshipId(const XmlNode& node)
{
    // The name is built as namespace, line feed, local name, the form FromParser splits. Comparing
    // both halves finds the attribute whatever prefix the file binds to the namespace, and passes
    // over a plain "id".
    std::u16string name(kRelationshipsNamespace);
    name += u"\nid";
    const XmlName wanted = XmlName::FromParser(reinterpret_cast<const unsigned short*>(name.c_str()));
    for (const auto& a : node.Attributes())
        if (a.first.GetLocalName() == wanted.GetLocalName() && a.first.GetNamespace() == wanted.GetNamespace())
            return &a.second;
    return nullptr;
}

// Finds a relationship by its id, null when the list has none. The pointer belongs to the list, so
// it must not outlive it.
const MsoxRelationship* relationshipOf(const MsoxRelationshipList& list, const zvstring& id)
{
    for (const auto& r : list)
        if (r->getId() && *r->getId() == id)
            return r.get();
    return nullptr;
}

XlString* xlString(const zvstring& text)
{
    return ORX::XlsFilter::CreateNonReferenceXlStringFromUnicodeBuffer(text.data(), static_cast<unsigned>(text.size()));
}

XlString* xlString(const CsString& text)
{
    return ORX::XlsFilter::CreateNonReferenceXlStringFromUnicodeBuffer(text.m_pBuffer, text.m_ulCount);
}

// The reverse of the error reading in cachedValue. Code 0x2A and any code not listed come out as
// "#N/A".
const char* errorText(int16_t code)
{
    switch (code)
    {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    default: return "#N/A";
    }
}

// A number as the whole text; false for anything else.
bool numberOf(const zvstring& text, double& value)
{
    // The length limit keeps the copy small; no ordinary written number comes near 64 characters.
    if (text.empty() || text.size() > 64)
        return false;
    std::string ascii;
    for (const auto c : text)
    {
        // Spaces are refused here because strtod would skip leading ones and accept the text.
        // Units above 0x7F are refused before the cast to char could turn them into something
        // else.
        if (c > 0x7F || c <= 0x20)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    value = std::strtod(ascii.c_str(), &end);
    // The end pointer must be at the terminator, so "12abc" fails. The finite test refuses "inf",
    // "nan" and a number too large for a double, such as "1e999".
    return end && *end == 0 && std::isfinite(value);
}

// A cached cell's value; null for a cell without one.
XlOper* cachedValue(const XmlNode& cell)
{
    // The caller owns the result. Null covers both a cell without a v element and a numeric cell
    // whose text is no number; readSheetData leaves such cells out.
    const XmlNode* v = XlsxChild(cell, u"v");
    if (!v)
        return nullptr;
    const zvstring* type = FindAttribute(cell, u"t");
    std::unique_ptr<XlOper> value(new XlOper());
    const zvstring& text = v->Text();
    // A cell without a type attribute is a number, as in worksheets.
    if (!type || *type == zvstring(L"n"))
    {
        double number = 0;
        if (!numberOf(text, number))
            return nullptr;
        value->type = XlOper::kNumber;
        value->number = number;
    }
    else if (*type == zvstring(L"b"))
    {
        value->type = XlOper::kBoolean;
        value->boolean = text == zvstring(L"1") || text == zvstring(L"true") ? 1 : 0;
    }
    else if (*type == zvstring(L"e"))
    {
        // An error text that is not recognised is kept as 0x2A, "#N/A", so the cell still counts
        // as an error and not as missing.
        value->type = XlOper::kError;
        if (!ErrorCodeOfText(text, value->error))
            value->error = 0x2A;
    }
    else
    {
        // "str" as the applications write a text; "s" and "inlineStr" hold
        // the text the same way here.
        value->type = XlOper::kString;
        // Text longer than 255 units is cut to its first 255.
        value->setString(xlString(text.size() > 255 ? zvstring(text.data(), text.data() + 255) : text));
    }
    return value.release();
}

// The XCT of one cached sheet and its CRN rows (runs of cells side by side).
void readSheetData(const XmlNode& data, uint16_t sheet, XlLink& link, size_t& cells)
{
    // The ordered map sorts the cells by row and then column whatever their order in the file,
    // which the grouping into runs below depends on. A cell given twice keeps its last value, the
    // earlier one being freed by reset.
    std::map<std::pair<int, int>, std::unique_ptr<XlOper>> values; // by (row, column)
    for (const XmlNode::Child& row : data.Children())
    {
        if (!XlsxNamed(row, u"row"))
            continue;
        for (const XmlNode::Child& cell : row.second.Children())
        {
            const zvstring* r = XlsxNamed(cell, u"cell") ? FindAttribute(cell.second, u"r") : nullptr;
            // The counter belongs to the caller and runs on over all sheets of the book, so the
            // limit holds for the book and not per sheet. Cells past it are dropped while the link
            // itself stays usable.
            if (!r || cells >= kMostCachedCells)
                continue;
            const TB_Engine::TCellRef at = CellRefFromText(*r);
            // Positions outside the .xls grid of 65,536 rows by 256 columns are left out, as the
            // records below hold the row in 16 bits and the column in 8.
            if (at.row < 0 || at.col < 0 || at.row > 65535 || at.col > 255)
                continue;
            if (XlOper* value = cachedValue(cell.second))
            {
                values[{at.row, at.col}].reset(value);
                ++cells;
            }
        }
    }
    std::vector<std::unique_ptr<XlCrn>> rows;
    XlHeader crnHeader(0x005A, 0, 0);
    for (auto& entry : values)
    {
        const int row = entry.first.first, column = entry.first.second;
        XlCrn* last = rows.empty() ? nullptr : rows.back().get();
        // A new record starts on a new row or after a gap. Values in A1, B1 and D1 make two: one
        // for columns 0 to 1 and one for column 3 alone.
        if (!last || last->row != row || last->lastColumn + 1 != column)
        {
            rows.emplace_back(new XlCrn(crnHeader));
            last = rows.back().get();
            last->row = static_cast<uint16_t>(row);
            last->firstColumn = static_cast<uint8_t>(column);
        }
        last->lastColumn = static_cast<uint8_t>(column);
        // The operands must go in from left to right, since their column is later worked out from
        // firstColumn and their position in the record.
        last->appendOperand(entry.second.release());
    }
    XlHeader xctHeader(0x0059, 4, 0);
    std::unique_ptr<XlXct> xct(new XlXct(xctHeader));
    // The count field is a signed 16-bit number, so it is capped at 32,767; the rows themselves
    // are all added below.
    xct->crnCount = static_cast<int16_t>(std::min<size_t>(rows.size(), 32767));
    xct->sheet = static_cast<int16_t>(sheet);
    // The XCT has to go in before its rows: a CRN carries no sheet of its own and belongs to the
    // XCT last seen, which is how appendSheetDataSet reads them back.
    link.takeOperandRecord(xct.release());
    for (std::unique_ptr<XlCrn>& crn : rows)
        link.takeOperandRecord(crn.release());
}

// A null string gives an empty text, so callers need no test of their own.
CsString textOf(const XlString* s)
{
    CsString text;
    if (s)
        TB_Engine::NameLinkTable::createCsStringFromOcText(s->text, text);
    return text;
}

// One cell of a name's reference: "$B$1" or "B1" (the marks are not kept,
// as another workbook's names are reached whole); false for other text.
bool cellOf(const zvstring& text, size_t from, size_t to, uint16_t& row, uint16_t& column)
{
    // Reads the half-open range from "from" to "to" and requires all of it to be used. Row and
    // column are written just on success, counted from 0.
    size_t i = from;
    if (i < to && text[i] == '$')
        ++i;
    uint32_t c = 0, r = 0;
    const size_t letters = i;
    // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, stored as column 27. Setting
    // bit 32 folds the case, and stopping after three letters keeps the number small.
    for (; i < to && i - letters < 3; ++i)
    {
        const unsigned short ch = text[i] | 32;
        if (text[i] > 0x7F || ch < 'a' || ch > 'z')
            break;
        c = c * 26 + (ch - 'a' + 1);
    }
    // Column 256 is "IV" (9 * 26 + 22), the last one of an .xls sheet.
    if (i == letters || c > 256)
        return false;
    if (i < to && text[i] == '$')
        ++i;
    const size_t digits = i;
    // At most six digits are taken, so the row cannot overflow. A seventh stays unread and fails
    // the test for the end of the range below.
    for (; i < to && text[i] >= '0' && text[i] <= '9' && i - digits < 6; ++i)
        r = r * 10 + (text[i] - '0');
    if (i != to || i == digits || r < 1 || r > 65536)
        return false;
    row = static_cast<uint16_t>(r - 1);
    column = static_cast<uint16_t>(c - 1);
    return true;
}

// Low byte first, the order of .xls records and the one nameReference reads.
void put16(std::vector<unsigned char>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

// The tokens of another workbook's name's reference ("=Sheet1!$B$1",
// "='My sheet'!$A$1:$B$2") as an .xls keeps them: a 3-D reference whose
// entry is the first and last sheet's place in the book (Excel's and
// LibreOffice's form). Anything else is #REF!, as Excel writes it.
std::vector<unsigned char> nameDefinition(const zvstring& text, const XlLink& link)
{
    // The two bytes are an error token and the code 0x17, which errorText above gives as "#REF!".
    const std::vector<unsigned char> none = {0x1C, 0x17};
    size_t at = !text.empty() && text[0] == '=' ? 1 : 0;
    // The last exclamation mark is the separator, as a quoted sheet name may contain one itself.
    const size_t bang = text.rfind('!');
    if (bang == zvstring::npos || bang <= at)
        return none;
    zvstring sheet;
    if (text[at] == '\'')
    {
        // The closing quote must stand right before the exclamation mark. The first test makes
        // sure that it is not the opening quote seen a second time.
        if (bang < at + 2 || text[bang - 1] != '\'')
            return none;
        // Doubled quotes inside the name become one: 'It''s' reads as It's. The bounds keep the
        // closing quote out of the name and out of any pair.
        for (size_t i = at + 1; i + 1 < bang; ++i)
        {
            sheet.push_back(text[i]);
            if (text[i] == '\'' && i + 2 < bang && text[i + 1] == '\'')
                ++i;
        }
    }
    else
        sheet = text.substr(at, bang - at);
    CsString wanted;
    wanted.append(sheet.data(), static_cast<uint32_t>(sheet.size()));
    // The token stores the sheet's position in the book's tab list, so the tab names must already
    // be in the link. With equal names the first one wins.
    int tab = -1;
    for (uint32_t i = 0; i < link.tabNames.m_count && tab < 0; ++i)
        if (textOf(link.getTabName(i)) == wanted)
            tab = static_cast<int>(i);
    if (tab < 0)
        return none;
    // The search starts at the exclamation mark, so a colon in the sheet part is not taken for
    // that of an area.
    const size_t colon = text.find(':', bang);
    uint16_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    std::vector<unsigned char> bytes;
    if (colon == zvstring::npos)
    {
        if (!cellOf(text, bang + 1, text.size(), r1, c1))
            return none;
        // A single cell takes nine bytes: the token, the tab as both first and last sheet, the row
        // and the column.
        bytes.push_back(0x3A);
        put16(bytes, static_cast<uint16_t>(tab));
        put16(bytes, static_cast<uint16_t>(tab));
        put16(bytes, r1);
        put16(bytes, c1);
        return bytes;
    }
    if (!cellOf(text, bang + 1, colon, r1, c1) || !cellOf(text, colon + 1, text.size(), r2, c2))
        return none;
    // An area takes thirteen bytes, with both rows before both columns. nameReference relies on
    // this layout and on both lengths.
    bytes.push_back(0x3B);
    put16(bytes, static_cast<uint16_t>(tab));
    put16(bytes, static_cast<uint16_t>(tab));
    // The corners are put in order, so "$B$2:$A$1" is stored as rows 0 to 1 and columns 0 to 1.
    put16(bytes, std::min(r1, r2));
    put16(bytes, std::max(r1, r2));
    put16(bytes, std::min(c1, c2));
    put16(bytes, std::max(c1, c2));
    return bytes;
}

// A defined name of another workbook as an EXTERNNAME: its sheet (from 1,
// 0 for the whole book) and the tokens of its reference.
XlExternName* externName(const XmlNode& element, const XlLink& link)
{
    // Gives null for an element without a name, which the caller then skips. The tab names of the
    // link must be complete, as both the sheet and the reference are checked against them.
    const zvstring* name = FindAttribute(element, u"name");
    if (!name || name->empty())
        return nullptr;
    XlHeader header(0x0023, 0, 0);
    std::unique_ptr<XlExternName> n(new XlExternName(header));
    const zvstring* sheetId = FindAttribute(element, u"sheetId");
    uint32_t sheet = 0;
    // The file counts sheets from 0 and the record from 1, so sheetId 2 is stored as 3. An id that
    // is no number or lies beyond the tab list is ignored, and the name is kept.
    if (sheetId && UnsignedText(*sheetId, sheet) && sheet < link.tabNames.m_count && sheet < 0xFFFF)
        n->reserved = sheet + 1;
    // The length field is a single byte, so the name is cut to 255 units before the length is
    // taken.
    const zvstring kept = name->size() > 255 ? zvstring(name->data(), name->data() + 255) : *name;
    n->setName(xlString(kept));
    n->nameLength = static_cast<uint8_t>(kept.size());
    const zvstring* refersTo = FindAttribute(element, u"refersTo");
    // A missing refersTo is passed on as empty text, which has no sheet and so becomes "#REF!".
    const std::vector<unsigned char> tokens = nameDefinition(refersTo ? *refersTo : zvstring(), link);
    unsigned char* bytes = new unsigned char[tokens.size()];
    std::copy(tokens.begin(), tokens.end(), bytes);
    n->setNameDefinition(bytes, static_cast<unsigned short>(tokens.size()));
    return n.release();
}

// Another workbook's link from its externalBook element, the book's path
// from its relationship.
XlLink* externalBook(const XmlNode& book, const zvstring& target)
{
    // The sheet names are read first, because the defined names and the cached cells after them
    // refer to sheets by position. Leaving early with null frees the unfinished link.
    std::unique_ptr<XlLink> link(new XlLink());
    link->kind = XlSupBook::kExternal;
    CsString encoded;
    // A target that cannot be encoded gives no link at all, and Read puts a placeholder in its
    // position.
    if (!XlsxExternalLinks::EncodedPath(target, encoded))
        return nullptr;
    link->takeEncodedName(xlString(encoded));
    if (const XmlNode* names = XlsxChild(book, u"sheetNames"))
        for (const XmlNode::Child& c : names->Children())
            if (XlsxNamed(c, u"sheetName") && link->tabNames.m_count < 65535)
            {
                const zvstring* value = FindAttribute(c.second, u"val");
                // A sheetName without a value still adds an empty tab. Skipping it would move the
                // sheets behind it to wrong positions.
                link->appendTabName(xlString(value ? *value : zvstring()));
            }
    link->sheetCount = static_cast<int16_t>(std::min<uint32_t>(link->tabNames.m_count, 32767));
    if (const XmlNode* names = XlsxChild(book, u"definedNames"))
        for (const XmlNode::Child& c : names->Children())
            if (XlsxNamed(c, u"definedName") && link->externNames.m_count < 65535)
                if (XlExternName* n = externName(c.second, *link))
                    link->appendExternalName(n);
    if (const XmlNode* set = XlsxChild(book, u"sheetDataSet"))
    {
        // One counter for all the sheets of this book, passed by reference so that they share the
        // limit.
        size_t cells = 0;
        for (const XmlNode::Child& c : set->Children())
        {
            const zvstring* id = XlsxNamed(c, u"sheetData") ? FindAttribute(c.second, u"sheetId") : nullptr;
            uint32_t sheet = 0;
            if (id && UnsignedText(*id, sheet) && sheet < link->tabNames.m_count)
                readSheetData(c.second, static_cast<uint16_t>(sheet), *link, cells);
        }
    }
    return link.release();
}

// A DDE or OLE source's link: kept for its number, its name "service" 0x03
// "topic" as an .xls names a DDE link (both empty for a part not read:
// readers of an .xls expect the name).
XlLink* otherSource(const XmlNode* dde)
{
    // With no element, or with neither attribute, the name is just the separator 0x03, which Parts
    // splits into an empty service and an empty topic.
    std::unique_ptr<XlLink> link(new XlLink());
    link->kind = XlSupBook::kDdeOrOle;
    CsString name;
    const zvstring* service = dde ? FindAttribute(*dde, u"ddeService") : nullptr;
    const zvstring* topic = dde ? FindAttribute(*dde, u"ddeTopic") : nullptr;
    // Service and topic are each cut to 255 units, leaving the separator between them in place.
    if (service)
        name.append(service->data(), static_cast<uint32_t>(std::min<size_t>(service->size(), 255)));
    name.append(kFolder);
    if (topic)
        name.append(topic->data(), static_cast<uint32_t>(std::min<size_t>(topic->size(), 255)));
    link->takeEncodedName(xlString(name));
    return link.release();
}

void appendEscaped(std::string& out, const unsigned short* text, size_t count)
{
    // Cleans the UTF-16 text first, so that ToUtf8 receives surrogates just as whole pairs. Markup
    // is escaped afterwards, on bytes, which is sound because the bytes of a multi-byte UTF-8
    // character are never ASCII.
    std::u16string kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            kept.push_back(c);
            kept.push_back(text[++i]);
            continue;
        }
        if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF)
            c = 0xFFFD;
        kept.push_back(c);
    }
    for (const char ch : ToUtf8(reinterpret_cast<const unsigned short*>(kept.data()), kept.size()))
        switch (ch)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(ch);
        }
}

void appendEscaped(std::string& out, const CsString& text)
{
    appendEscaped(out, text.m_pBuffer, text.m_ulCount);
}

void appendEscaped(std::string& out, const zvstring& text)
{
    appendEscaped(out, text.data(), text.size());
}

std::string numberText(double value)
{
    // to_chars writes the shortest text that reads back as the same double and uses a point in
    // every locale. Its longest result for a double is well under 64 characters.
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The sheetDataSet of a link's cached rows: one sheetData per XCT, its rows
// in order with their cells left to right.
void appendSheetDataSet(std::string& out, const XlLink& link)
{
    // The cells are gathered by sheet, row and column before writing, so the output is in order
    // even if the records are not, and several XCTs of one sheet share a single sheetData. For a
    // cell given twice the first value is kept.
    std::map<int, std::map<std::pair<int, int>, const XlOper*>> sheets;
    int sheet = -1;
    // The records are one flat list, in which an XCT sets the sheet for the CRNs that follow it,
    // up to the next XCT.
    for (uint32_t i = 0; i < link.operands.records.count(); ++i)
    {
        const XlRecord* record = link.operands.records[i];
        if (const XlXct* xct = dynamic_cast<const XlXct*>(record))
        {
            // The field is signed; going through uint16_t brings back a sheet number above 32,767,
            // such as 40,000, which is stored as a negative value.
            sheet = static_cast<uint16_t>(xct->sheet);
            // An XCT for a tab the book does not list sets -1, and its rows are dropped. For a
            // valid one the bare lookup creates the sheet's entry, so a sheet without cached rows
            // still gets an empty sheetData.
            if (static_cast<uint32_t>(sheet) >= link.tabNames.m_count)
                sheet = -1;
            else
                sheets[sheet];
            continue;
        }
        const XlCrn* crn = dynamic_cast<const XlCrn*>(record);
        if (!crn || sheet < 0)
            continue;
        // Bounded both by the operands held and by the last column stated, so a record in which
        // the two disagree is read just as far as both allow.
        for (uint32_t k = 0; k < crn->getOperandCount() && crn->firstColumn + k <= crn->lastColumn; ++k)
            sheets[sheet].emplace(std::make_pair(static_cast<int>(crn->row), static_cast<int>(crn->firstColumn + k)),
                                  crn->getOperand(k));
    }
    if (sheets.empty())
        return;
    out += "<sheetDataSet>";
    for (const auto& s : sheets)
    {
        out += "<sheetData sheetId=\"" + std::to_string(s.first) + "\"";
        if (s.second.empty())
        {
            out += "/>";
            continue;
        }
        out += ">";
        // -1 means that no row element is open yet.
        int row = -1;
        for (const auto& cell : s.second)
        {
            const XlOper* value = cell.second;
            // Other kinds of value are passed over before a row is opened, so a row holding
            // nothing else leaves no empty element behind.
            if (!value || (value->type != XlOper::kNumber && value->type != XlOper::kString &&
                           value->type != XlOper::kBoolean && value->type != XlOper::kError))
                continue;
            // The map is sorted by row, so a change of row number means the previous row is
            // complete and can be closed.
            if (cell.first.first != row)
            {
                if (row >= 0)
                    out += "</row>";
                row = cell.first.first;
                out += "<row r=\"" + std::to_string(row + 1) + "\">";
            }
            out += "<cell r=\"" + ToUtf8(CellRefToString(TB_Engine::TCellRef(cell.first.first, cell.first.second))) +
                   "\"";
            // Each case closes the start tag of the cell and opens the v element; the line after
            // the switch closes both elements. The default is a string, the one kind left by the
            // test above.
            switch (value->type)
            {
            case XlOper::kNumber: out += "><v>" + numberText(value->number); break;
            case XlOper::kBoolean: out += std::string(" t=\"b\"><v>") + (value->boolean ? "1" : "0"); break;
            case XlOper::kError: out += std::string(" t=\"e\"><v>") + errorText(value->error); break;
            default:
                out += " t=\"str\"><v>";
                appendEscaped(out, textOf(value->string));
                break;
            }
            out += "</v></cell>";
        }
        if (row >= 0)
            out += "</row>";
        out += "</sheetData>";
    }
    out += "</sheetDataSet>";
}

// The reference of an EXTERNNAME's tokens ("=Sheet1!$B$1"): a 3-D cell or
// area of one sheet, named by its place in the book; "=#REF!" for any
// other tokens.
std::string nameReference(const XlExternName& name, const XlLink& link)
{
    const unsigned char* b = name.definition;
    const uint16_t n = b ? name.definitionLength : 0;
    // Reads two bytes, low byte first, without checking the length; it may be called just after
    // the length has been tested.
    const auto at = [b](int i) { return static_cast<uint16_t>(b[i] | b[i + 1] << 8); };
    // Masking drops the token's class bits, so the 0x3A that nameDefinition writes and its other
    // classes all give 0x1A, and 0x3B gives 0x1B.
    const int kind = n ? (b[0] & 0x1F) : 0;
    // The kind and length are tested first, so with tokens of another length the later conditions,
    // which read the bytes, are not evaluated. References over several sheets or to a tab not
    // listed also end here.
    if (!((kind == 0x1A && n == 9) || (kind == 0x1B && n == 13)) || at(1) != at(3) ||
        at(1) >= link.tabNames.m_count)
        return "=#REF!";
    CsString sheet = textOf(link.getTabName(at(1)));
    // The name is quoted where formula syntax needs it, and the returned string is owned here.
    std::unique_ptr<CsString> quoted(ORX::TB_Engine::CXlFormulaTokenizer::EscapeSheetNameForFormula(
        sheet, ORX::TB_Engine::CXlFormulaTokenizer::SheetNameNeedsQuotes(sheet)));
    std::string out = "=";
    appendEscaped(out, *quoted);
    // The high byte of the column holds the relative marks in an .xls reference, so just the low
    // byte is used, and both parts are written with a dollar sign.
    const auto cell = [](uint16_t row, uint16_t column) {
        CsString text;
        ORX::TB_Engine::WriteCellRef(text, row, true, column & 0xFF, true);
        return text;
    };
    out += "!";
    if (kind == 0x1A)
        appendEscaped(out, cell(at(5), at(7)));
    else
    {
        // The area keeps its rows at bytes 5 and 7 and its columns at 9 and 11, so the first
        // corner is bytes 5 and 9 and not 5 and 7.
        appendEscaped(out, cell(at(5), at(9)));
        out += ":";
        appendEscaped(out, cell(at(7), at(11)));
    }
    return out;
}

// The definedNames of another workbook's link: its EXTERNNAMEs that are
// defined names, with their sheet and reference.
void appendDefinedNames(std::string& out, const XlLink& link)
{
    // Collected apart from the output, so that the definedNames element is left out when no name
    // qualifies.
    std::string names;
    for (uint32_t i = 0; i < link.externNames.m_count; ++i)
    {
        const XlExternName* n = link.getExternalName(i);
        if (!n || !n->name || n->getContentType() != XlExternName::kDefinedName)
            continue;
        names += "<definedName name=\"";
        appendEscaped(names, textOf(n->name));
        // The reference comes back already escaped for XML; escaping it again would spoil an
        // "&amp;" in a sheet name.
        names += "\" refersTo=\"" + nameReference(*n, link) + "\"";
        // The reverse of externName: 3 is written as sheetId 2, and 0, the whole book, gets no
        // attribute.
        const uint16_t sheet = static_cast<uint16_t>(n->reserved & 0xFFFF);
        if (sheet > 0 && sheet <= link.tabNames.m_count)
            names += " sheetId=\"" + std::to_string(sheet - 1) + "\"";
        names += "/>";
    }
    if (!names.empty())
        out += "<definedNames>" + names + "</definedNames>";
}

// Leaves the externalLink element open; Parts adds the content and the closing tag.
const char kPartHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<externalLink xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

} // namespace linkparts

bool XlsxExternalLinks::EncodedPath(const zvstring& target, CsString& encoded)
{
    using namespace linkparts;
    encoded = CsString();
    // Units below 0x20 serve as marks in the encoded form, so a target containing one could not be
    // told from a path with extra folders.
    for (const auto c : target)
        if (c < 0x20)
            return false;
    zvstring path = target;
    encoded.append(kEncoded);
    // Compares ASCII letters without case; the prefix itself has to be given in lower case.
    const auto startsWith = [&path](const wchar_t* prefix) {
        const size_t n = std::wcslen(prefix);
        if (path.size() < n)
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            unsigned short c = path[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<unsigned short>(c - 'A' + 'a');
            if (c != static_cast<unsigned short>(prefix[i]))
                return false;
        }
        return true;
    };
    // The form with three slashes must be tested first, as it also begins with the one with two.
    if (startsWith(L"file:///"))
    {
        // "file:///C:/..." names a drive, "file:///home/..." the root.
        path = zvstring(path.data() + 7, path.data() + path.size());
        // Cutting seven units leaves "/C:/..."; the slash before a drive letter is removed so that
        // the drive test below sees it. For "/home/..." the slash stays and marks the root.
        if (path.size() >= 3 && path[2] == ':')
            path.erase(0, 1);
    }
    else if (startsWith(L"file://"))
        path = zvstring(path.data() + 5, path.data() + path.size()); // a server's share: "//server/share"
    else if (path.find(zvstring(L"://")) != zvstring::npos)
    {
        // Any other address is kept whole.
        encoded.append(kUrl);
        // The address follows its own length, which TargetOfEncodedPath uses to know how far to
        // read.
        encoded.append(static_cast<unsigned short>(std::min<size_t>(path.size(), 0xFFFF)));
        encoded.append(path.data(), static_cast<uint32_t>(path.size()));
        return true;
    }
    // From here on a single separator is handled, whichever kind the target used.
    for (auto& c : path)
        if (c == '\\')
            c = '/';
    size_t at = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
    {
        encoded.append(kVolume);
        encoded.append(static_cast<unsigned short>(path[0]));
        at = 2;
        // The slashes after the drive are skipped, since the volume mark already implies the root
        // of that drive.
        while (at < path.size() && path[at] == '/')
            ++at;
    }
    else if (path.size() >= 2 && path[0] == '/' && path[1] == '/')
    {
        // \\server\share: the volume "@" then its folders.
        encoded.append(kVolume);
        // "//server/share" becomes the volume "@", then "server", 0x03, "share": the server is
        // treated as the first folder.
        encoded.append(static_cast<unsigned short>('@'));
        at = 2;
    }
    else if (!path.empty() && path[0] == '/')
    {
        encoded.append(kRoot);
        at = 1;
    }
    // The folder mark goes between names, so it is left out before the first one. A leading ".."
    // has its own mark and needs no separator: "../a/b" gives 0x04, "a", 0x03, "b".
    bool first = true;
    // A position equal to the size is still valid and gives an empty segment, which is skipped, as
    // are doubled slashes and ".". After the last segment the position is one past the size and
    // the loop ends.
    while (at <= path.size())
    {
        size_t end = path.find('/', at);
        if (end == zvstring::npos)
            end = path.size();
        const zvstring segment = path.substr(at, end - at);
        if (segment == zvstring(L".."))
            encoded.append(kParent);
        else if (!segment.empty() && segment != zvstring(L"."))
        {
            if (!first)
                encoded.append(kFolder);
            encoded.append(segment.data(), static_cast<uint32_t>(segment.size()));
            first = false;
        }
        at = end + 1;
    }
    return true;
}

zvstring XlsxExternalLinks::TargetOfEncodedPath(const CsString& encoded)
{
    using namespace linkparts;
    const unsigned short* p = encoded.m_pBuffer;
    const uint32_t n = encoded.m_ulCount;
    zvstring out;
    // A text without the leading mark is taken as a plain path: backslashes and control units
    // become slashes and nothing else changes.
    if (n == 0 || p[0] != kEncoded)
    {
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(p[i] == '\\' ? '/' : (p[i] < 0x20 ? '/' : p[i]));
        return out;
    }
    uint32_t i = 1;
    if (i < n && p[i] == kUrl)
    {
        // Reading stops at the stated length or at the end of the text, whichever comes first, and
        // a missing length counts as 0.
        const uint32_t count = i + 1 < n ? p[i + 1] : 0;
        for (uint32_t k = i + 2; k < n && k < i + 2 + count; ++k)
            out.push_back(p[k]);
        return out;
    }
    if (i + 1 < n && p[i] == kVolume)
    {
        if (p[i + 1] == '@')
            out = zvstring(L"file://");
        else
        {
            out = zvstring(L"file:///");
            out.push_back(p[i + 1]);
            out += zvstring(L":/");
        }
        i += 2;
    }
    else if (i < n && p[i] == kRoot)
    {
        out = zvstring(L"file:///");
        ++i;
    }
    // The folder and parent marks become "/" and "../"; other control units are dropped, so none
    // reaches the relationship's target.
    for (; i < n; ++i)
    {
        if (p[i] == kFolder)
            out.push_back('/');
        else if (p[i] == kParent)
            out += zvstring(L"../");
        else if (p[i] >= 0x20)
            out.push_back(p[i]);
    }
    return out;
}

int XlsxExternalLinks::Read(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& workbookPart,
                            const MsoxRelationshipList& relationships, const XmlNode& references,
                            TB_Engine::CWorkbook& workbook)
{
    using namespace linkparts;
    // Counts the references that end up as placeholders. They still take up a number in the table.
    int unread = 0;
    TB_Engine::BookLinkTable& table = workbook.LinkTable();
    for (const XmlNode::Child& reference : references.Children())
    {
        if (!XlsxNamed(reference, u"externalReference"))
            continue;
        const zvstring* id = relationshipId(reference.second);
        const MsoxRelationship* r = id ? relationshipOf(relationships, *id) : nullptr;
        std::unique_ptr<XlLink> link;
        // The part must be reached through an internal relationship of the externalLink type;
        // anything else leaves the link null and falls to the placeholder below.
        if (r && r->getType() && *r->getType() == zvstring(linkparts::kExternalLinkRel) && r->getTarget() &&
            r->getTargetMode() == MsoxRelationship::Internal)
        {
            // The part's name is checked as every part name of the package.
            const zvstring part = ORX::OfficeOpenXML::MsXmlArchive::ResolveTarget(workbookPart, *r->getTarget());
            XmlNode root;
            bool read = false;
            // A part that is absent or fails to parse affects just its own reference; the loop
            // goes on with the next one.
            try
            {
                if (ORX::minizip::ZipInputStream* stream = package.getReaderStream(part, false))
                {
                    ORX::OfficeOpenXML::ReadXmlPart(stream, new XlsxPartRoot(root));
                    read = true;
                }
            }
            catch (const CsException&)
            {
                read = false;
            }
            const XmlNode* book = read ? XlsxChild(root, u"externalBook") : nullptr;
            if (book)
            {
                // The other book's path: an outside target, kept as text.
                MsoxRelationshipList own;
                // A failure here is not reported by itself: without the relationship no path is
                // found, the link stays null and the reference counts as unread.
                try
                {
                    package.ReadRelsFile(ORX::OfficeOpenXML::MsXmlArchive::RelationshipsPartOf(part), own);
                }
                catch (const CsException&)
                {
                }
                // This id belongs to the link part's own relationships, not to the workbook's, so
                // it must be looked up in the list just read.
                const zvstring* bookId = relationshipId(*book);
                const MsoxRelationship* path = bookId ? relationshipOf(own, *bookId) : nullptr;
                if (path && path->getType() && *path->getType() == zvstring(linkparts::kExternalLinkPathRel) && path->getTarget())
                    link.reset(externalBook(*book, *path->getTarget()));
            }
            else if (read)
                link.reset(otherSource(XlsxChild(root, u"ddeLink")));
        }
        // Formulas name another workbook by its place in the list, as in "[2]Sheet1!A1". Dropping
        // an unread reference would make all later numbers point at the wrong book, so an empty
        // source takes its place.
        if (!link)
        {
            ++unread;
            link.reset(otherSource(nullptr));
        }
        // These values are copied out now because the link is released to the table below and the
        // pointer is null afterwards.
        const bool book = link->kind == XlSupBook::kExternal;
        const uint32_t sheets = link->tabNames.m_count;
        const bool names = link->externNames.m_count > 0;
        const int index = table.AppendLink(link.release());
        // The book's names are reached through the entry of the whole book.
        if (book && names && table.Table()->lookup.entries.m_count < 60000)
            table.AddOrFindExternalBook(index);
        // Each sheet's entry is made here, before the worksheets (read on
        // several threads) look them up: their formulas only find entries.
        // The entries an .xls can count stay well within its 16 bits.
        for (uint32_t sheet = 0; book && sheet < sheets && table.Table()->lookup.entries.m_count < 60000; ++sheet)
            table.AddOrFindExternalSheets(index, static_cast<int>(sheet), static_cast<int>(sheet));
    }
    return unread;
}

std::vector<XlsxExternalLinks::Part> XlsxExternalLinks::Parts(const TB_Engine::CWorkbook& workbook)
{
    using namespace linkparts;
    std::vector<Part> parts;
    const TB_Engine::BookLinkTable& table = workbook.LinkTable();
    // Links are asked for by number from 1 until the table has no more, so the parts come out in
    // the order in which formulas number them.
    for (int number = 1;; ++number)
    {
        const int index = table.ExternalBookLink(number);
        if (index < 0 || !table.Table())
            break;
        const XlLink& link = *table.Table()->getLink(static_cast<unsigned short>(index));
        Part part;
        part.xml = kPartHead;
        const CsString name = textOf(link.encodedName);
        if (link.kind == XlSupBook::kExternal)
        {
            // "rId1" must match the id in the relationships text built below, which carries the
            // book's path.
            part.xml += "<externalBook r:id=\"rId1\"><sheetNames>";
            for (uint32_t i = 0; i < link.tabNames.m_count; ++i)
            {
                part.xml += "<sheetName val=\"";
                appendEscaped(part.xml, textOf(link.getTabName(i)));
                part.xml += "\"/>";
            }
            part.xml += "</sheetNames>";
            // The schema fixes this order: sheet names, defined names, then cached cells.
            appendDefinedNames(part.xml, link);
            appendSheetDataSet(part.xml, link);
            part.xml += "</externalBook>";
            part.relationships = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"";
            part.relationships += ToUtf8(zvstring(linkparts::kExternalLinkPathRel));
            part.relationships += "\" Target=\"";
            // The stored path is turned back into a target and then escaped, as an address may
            // contain "&".
            appendEscaped(part.relationships, TargetOfEncodedPath(name));
            part.relationships += "\" TargetMode=\"External\"/></Relationships>";
        }
        else
        {
            // A DDE source: "service" 0x03 "topic".
            uint32_t split = 0;
            // Without a separator the whole name is the service and the topic is left empty.
            // Placeholders made by Read also pass here, so the numbering survives a save; their
            // relationships text stays empty.
            while (split < name.m_ulCount && name.m_pBuffer[split] != kFolder)
                ++split;
            part.xml += "<ddeLink xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                        "ddeService=\"";
            appendEscaped(part.xml, name.m_pBuffer, split);
            part.xml += "\" ddeTopic=\"";
            if (split < name.m_ulCount)
                appendEscaped(part.xml, name.m_pBuffer + split + 1, name.m_ulCount - split - 1);
            part.xml += "\"/>";
        }
        part.xml += "</externalLink>";
        parts.push_back(std::move(part));
    }
    return parts;
}

} // namespace XlsXFilter
} // namespace ORX
