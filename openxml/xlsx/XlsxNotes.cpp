/*
 * Reads what a worksheet's relationships lead to (comments, note shapes, pictures, drawn shapes,
 * charts, a background, tables) into SheetFeatures, and rewrites the text of such parts when rows
 * or columns are put in or deleted. Reading walks XmlNode trees, and a part that is missing or
 * does not parse leaves its feature empty. Moving works on the part's raw text instead: elements
 * are found by position and just the changed spans are replaced, so the rest keeps its bytes.
 * Positions go stale with each replacement, so the code works from the back or finds elements
 * again. LossOfTable supplies the losses that the formula-breaking methods take.
 */
#include "openxml/xlsx/XlsxNotes.h"

#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/pptx/convert/PresetOutlines.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/xlsx/XlsXArchive.h"
#include "openxml/xlsx/XlsxChartPart.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxPartRoot.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"
#include "openxml/xlsx/XlsxWorksheet.h"
#include "platform/graphics/PgImage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ORX {
namespace XlsXFilter {

using ORX::OfficeOpenXML::AttributeList;
using ORX::OfficeOpenXML::XmlName;
using ORX::OfficeOpenXML::XmlNode;
using TB_Engine::SheetFeatures;

// The target is resolved against the part that owns the relationship, which may be a sheet or a
// drawing. The relationship must have a target, since it is dereferenced without a test; the calls
// in this file check that through ofType first. Both a missing part and a parse error give false.
bool ReadRelatedPart(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationship& r, XmlNode& root)
{
    try
    {
        const zvstring part = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r.getTarget());
        ORX::minizip::ZipInputStream* stream = package.getReaderStream(part, false);
        if (!stream)
            return false;
        ORX::OfficeOpenXML::ReadXmlPart(stream, new XlsxPartRoot(root));
        return true;
    }
    catch (const CsException&)
    {
        // The parser may have filled part of the tree before it failed, so the tree is emptied and
        // a caller does not meet half a part.
        root = XmlNode();
        return false;
    }
}

namespace {

const wchar_t kCommentsRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
const wchar_t kNotesDrawingRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
const wchar_t kImageRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const wchar_t kTableRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table";

// Matches on the local name alone, whatever the namespace. That lets the same helpers walk
// comments, VML and DrawingML trees, which use different namespaces and prefixes.
bool noteNamed(const XmlNode::Child& c, const char16_t* local)
{
    return c.first.GetLocalName() == XlsxLocalCode(local);
}

// The first child of that name. The pointer leads into the node itself, so it holds as long as the
// node lives and its children are not changed.
const XmlNode* noteChild(const XmlNode& node, const char16_t* local)
{
    for (const XmlNode::Child& c : node.Children())
        if (noteNamed(c, local))
            return &c.second;
    return nullptr;
}

// An external target is refused because it names nothing inside the package. The test for a target
// here is what lets the callers dereference getTarget() unchecked afterwards.
bool ofType(const ORX::OfficeOpenXML::MsoxRelationshipPtr& r, const wchar_t* type)
{
    return r->getType() && *r->getType() == zvstring(type) && r->getTarget() &&
           r->getTargetMode() == ORX::OfficeOpenXML::MsoxRelationship::Internal;
}

bool readTarget(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                const ORX::OfficeOpenXML::MsoxRelationship& r, XmlNode& root)
{
    return ReadRelatedPart(package, sheetPart, r, root);
}

// The bytes of the part the relationship names; false when it is missing
// or cannot be read whole.
bool partBytes(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
               const ORX::OfficeOpenXML::MsoxRelationship& r, std::string& text)
{
    try
    {
        const zvstring part = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *r.getTarget());
        std::unique_ptr<ORX::minizip::ZipInputStream> stream(package.getReaderStream(part, false));
        if (!stream)
            return false;
        std::vector<unsigned char> buffer(1 << 16);
        int32_t n = 0;
        // ReadBytes gives a positive count while there is data, zero at the end and a negative
        // number on failure. The loop ends on both of the latter, and the return tells them apart.
        // After a failure text may hold the first part of the bytes, so the result must be looked
        // at.
        while ((n = stream->ReadBytes(buffer.data(), static_cast<uint32_t>(buffer.size()))) > 0)
            text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
        return n == 0;
    }
    catch (const CsException&)
    {
        text.clear();
        return false;
    }
}

// The part the first relationship of the type names, read whole; false when
// there is none or it does not parse.
bool readPart(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
              const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, const wchar_t* type, XmlNode& root)
{
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
        if (ofType(r, type))
            return readTarget(package, sheetPart, *r, root);
    return false;
}

// The text of a comment: its plain text or the texts of its runs, without
// the phonetic runs.
void commentText(const XmlNode& text, CsString& out)
{
    for (const XmlNode::Child& c : text.Children())
    {
        // A rich run keeps its text in a nested t element, while plain text is a t directly below.
        // The pieces are appended in document order with nothing between them; a child of another
        // name gives nullptr and is passed over.
        const XmlNode* t = noteNamed(c, u"t") ? &c.second : noteNamed(c, u"r") ? noteChild(c.second, u"t") : nullptr;
        if (t && !t->Text().empty())
            AppendUnescapedXstring(out, t->Text());
    }
}

// Reads a zero-based row or column from a note's client data, with white space around the digits
// allowed. The one limit, 1048575, is the last row and serves columns as well. The value is left
// alone on failure.
bool cellNumber(const XmlNode* node, int& value)
{
    uint32_t v = 0;
    if (!node)
        return false;
    zvstring text = node->Text();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\n' || text[start] == '\t'))
        ++start;
    if (!UnsignedText(text.substr(start), v) || v > 1048575)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A note box's anchor: left column, offset, top row, offset, right column,
// offset, bottom row, offset, the offsets in pixels; into the engine's
// form, offsets in parts of a cell of the default size (64 by 20 pixels).
// False for one that is not eight numbers.
bool noteBox(const XmlNode* node, int (&box)[8])
{
    if (!node)
        return false;
    const zvstring& text = node->Text();
    int values[8];
    size_t count = 0;
    // The loop also runs with at equal to the size, so that an empty field after a last comma is
    // seen and refused: "1,2," has three fields, the third one empty.
    for (size_t at = 0; at <= text.size();)
    {
        size_t end = text.find(u',', at);
        if (end == zvstring::npos)
            end = text.size();
        size_t first = at, last = end;
        const auto space = [](unsigned short c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (first < last && space(text[first]))
            ++first;
        while (last > first && space(text[last - 1]))
            --last;
        uint32_t v = 0;
        // The count is tested before the value is stored, so a ninth field ends in false instead
        // of running past the array.
        if (count == 8 || first == last || !UnsignedText(text.substr(first, last - first), v) || v > 1048575)
            return false;
        values[count++] = static_cast<int>(v);
        at = end + 1;
    }
    if (count != 8)
        return false;
    const int limits[8] = {TB_Engine::kMaxCol, 1023, TB_Engine::kMaxRow, 255, TB_Engine::kMaxCol, 1023,
                           TB_Engine::kMaxRow, 255};
    for (size_t k = 0; k < 8; ++k)
    {
        int v = values[k];
        // Offsets stand at places 1 and 5 for columns and at 3 and 7 for rows. With the default
        // cell of 64 by 20 pixels, 15 pixels across give 15 * 1024 / 64 = 240 and 10 pixels down
        // give 10 * 256 / 20 = 128. The limit of 1048575 on the input keeps the product with 1024
        // within an int.
        if (k % 4 == 1)
            v = v * 1024 / 64;
        else if (k % 4 == 3)
            v = v * 256 / 20;
        // An offset wider than a default cell stops at the last share of the cell, 1023 or 255,
        // and a line past the sheet at its last line.
        box[k] = std::min(v, limits[k]);
    }
    // The far corner may not lie before the first one. Just the lines are put in order here; the
    // offsets stay as they came.
    box[4] = std::max(box[4], box[0]);
    box[6] = std::max(box[6], box[2]);
    return true;
}

// A length of a shape's style ("width:200px", "height:59.25pt") in
// pixels; false when the style gives none of a unit known.
bool styleLength(const zvstring& style, const char16_t* key, int& pixels)
{
    const std::u16string text(style.begin(), style.end());
    const std::u16string name(key);
    for (size_t at = 0; at < text.size();)
    {
        size_t end = text.find(u';', at);
        if (end == std::u16string::npos)
            end = text.size();
        size_t colon = text.find(u':', at);
        // A declaration without a colon finds the next declaration's colon or npos, and neither is
        // before end, so it is passed over.
        if (colon < end)
        {
            size_t first = at;
            while (first < colon && text[first] == ' ')
                ++first;
            // The whole name must match, so "width" does not answer to a longer property name that
            // contains it. The first declaration that matches decides the result, even when its
            // value turns out to be unusable.
            if (text.compare(first, colon - first, name) == 0)
            {
                // Digits, a point and two letters of unit at most.
                std::string value;
                for (size_t k = colon + 1; k < end && value.size() < 24; ++k)
                    if (text[k] != ' ')
                        value.push_back(text[k] < 0x80 ? static_cast<char>(text[k]) : '?');
                char* unit = nullptr;
                const double v = std::strtod(value.c_str(), &unit);
                const std::string u = unit ? unit : "";
                double px = -1;
                if (u == "px" || u.empty())
                    px = v;
                else if (u == "pt")
                    px = v * 4 / 3;
                else if (u == "in")
                    px = v * 96;
                else if (u == "cm")
                    px = v * 96 / 2.54;
                else if (u == "mm")
                    px = v * 96 / 25.4;
                // Written with a negation so that a NaN fails as well. An unknown unit left px at
                // -1 and fails here too. For "59.25pt" px is 59.25 * 4 / 3 = 79, which passes.
                if (!(px >= 1 && px <= 100000))
                    return false;
                pixels = static_cast<int>(px + 0.5);
                return true;
            }
        }
        at = end + 1;
    }
    return false;
}

// A note box of a shape without an anchor, from its style's width and
// height, its top-left corner where a note's box stands by default (right
// of the cell, a row above it where there is one); the engine's form as
// noteBox gives it. False without both lengths.
bool styleBox(const zvstring* style, int row, int column, int (&box)[8])
{
    int width = 0, height = 0;
    if (!style || !styleLength(*style, u"width", width) || !styleLength(*style, u"height", height))
        return false;
    // The corner starts 15 pixels into the column after the cell and 10 pixels into the row above.
    // For a note in row 0 there is no row above, so the box starts in row 0 itself.
    const int left = column + 1, leftOffset = 15, top = row > 0 ? row - 1 : 0, topOffset = 10;
    const int right = leftOffset + width, bottom = topOffset + height;
    // The far corner counts cells of the default size. A width of 200 ends 215 pixels past the
    // left column's start, which is 3 columns on and 23 pixels in; a height of 79 ends at 89
    // pixels, 4 rows on and 9 pixels in.
    const int values[8] = {left, leftOffset, top, topOffset, left + right / 64, right % 64, top + bottom / 20,
                           bottom % 20};
    const int limits[8] = {TB_Engine::kMaxCol, 1023, TB_Engine::kMaxRow, 255, TB_Engine::kMaxCol, 1023,
                           TB_Engine::kMaxRow, 255};
    for (size_t k = 0; k < 8; ++k)
    {
        const int v = k % 4 == 1 ? values[k] * 1024 / 64 : k % 4 == 3 ? values[k] * 256 / 20 : values[k];
        // The far lines are not before the first ones and both are cut at the same limit, so their
        // order survives near the sheet's edge and needs no correction as in noteBox.
        box[k] = std::min(v, limits[k]);
    }
    return true;
}

} // namespace

// Joins two parts by cell. The comments part gives the notes with their authors and texts, and the
// VML drawing then says which are shown and where their boxes stand. The notes are complete before
// the drawing is opened, so a sheet whose drawing is missing or unreadable keeps them, without a
// box and not marked as shown here.
void XlsxNotes::Read(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, SheetFeatures& layout)
{
    layout.notes.clear();
    XmlNode comments;
    if (!readPart(package, sheetPart, relationships, kCommentsRelType, comments))
        return;
    std::vector<CsString> authors;
    if (const XmlNode* list = noteChild(comments, u"authors"))
        for (const XmlNode::Child& c : list->Children())
            if (noteNamed(c, u"author"))
            {
                // An entry is made even for an empty author, because authorId counts the author
                // elements by position and a skipped one would shift the later names.
                authors.emplace_back();
                AppendUnescapedXstring(authors.back(), c.second.Text());
            }
    const XmlNode* list = noteChild(comments, u"commentList");
    if (!list)
        return;
    for (const XmlNode::Child& c : list->Children())
    {
        const zvstring* ref = noteNamed(c, u"comment") ? FindAttribute(c.second, u"ref") : nullptr;
        if (!ref)
            continue;
        // A reference that does not parse to a cell gives a negative row or column, and the
        // comment is dropped, as it could not be placed or matched to a shape.
        const TB_Engine::TCellRef cell = CellRefFromText(*ref);
        if (cell.row < 0 || cell.col < 0)
            continue;
        SheetFeatures::Note n;
        n.row = cell.row;
        n.column = cell.col;
        uint32_t author = 0;
        const zvstring* id = FindAttribute(c.second, u"authorId");
        // An author id that is missing, not a number or past the list leaves the note without an
        // author; the note itself is kept.
        if (id && UnsignedText(*id, author) && author < authors.size())
            n.author = authors[author];
        if (const XmlNode* text = noteChild(c.second, u"text"))
            commentText(*text, n.text);
        layout.notes.push_back(n);
    }
    if (layout.notes.empty())
        return;
    // Shown notes: the drawing's note shapes whose client data is visible.
    XmlNode drawing;
    if (!readPart(package, sheetPart, relationships, kNotesDrawingRelType, drawing))
        return;
    // Both maps are keyed by row and column, the one thing a VML shape and a comment share here.
    // When two note shapes name one cell, the later one decides.
    std::map<std::pair<int, int>, bool> shown;
    std::map<std::pair<int, int>, std::array<int, 8>> boxes;
    for (const XmlNode::Child& shape : drawing.Children())
    {
        const XmlNode* data = noteNamed(shape, u"shape") ? noteChild(shape.second, u"ClientData") : nullptr;
        const zvstring* type = data ? FindAttribute(*data, u"ObjectType") : nullptr;
        int row = 0, column = 0;
        // Form controls also carry ClientData, so the object type is tested; a note shape without
        // a readable row and column cannot be matched to a comment and is passed over.
        if (!type || *type != zvstring(L"Note") || !cellNumber(noteChild(*data, u"Row"), row) ||
            !cellNumber(noteChild(*data, u"Column"), column))
            continue;
        // The presence of the Visible element decides; its text is not looked at.
        shown[{row, column}] = noteChild(*data, u"Visible") != nullptr;
        int box[8];
        // The anchor is preferred, and the size in the shape's style is the second choice. With
        // neither, no entry is made and the note is left without a box below.
        if (noteBox(noteChild(*data, u"Anchor"), box) || styleBox(FindAttribute(shape.second, u"style"), row, column, box))
            std::copy(box, box + 8, boxes[{row, column}].begin());
    }
    for (SheetFeatures::Note& n : layout.notes)
    {
        const auto at = shown.find({n.row, n.column});
        n.shown = at != shown.end() && at->second;
        const auto box = boxes.find({n.row, n.column});
        if (box != boxes.end())
        {
            n.hasBox = true;
            std::copy(box->second.begin(), box->second.end(), n.box);
        }
    }
}

namespace {

const wchar_t kDrawingRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
const wchar_t kChartRelType[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";

// The kind of picture bytes an .xls blip holds, by their signature; empty
// for any other.
std::string pictureKind(const std::string& bytes)
{
    // The length is given explicitly because several signatures contain zero bytes, at which a
    // comparison of C strings would stop: "II*" and a zero are four bytes.
    const auto starts = [&bytes](const char* magic, size_t n) { return bytes.size() >= n && bytes.compare(0, n, magic, n) == 0; };
    if (starts("\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (starts("\xFF\xD8\xFF", 3))
        return "jpeg";
    if (starts("BM", 2))
        return "bmp";
    if (starts("II*\0", 4) || starts("MM\0*", 4))
        return "tiff";
    // A metafile: an enhanced one's header record with its signature, a
    // placeable one's key, or a standard one's header (memory or disk, nine
    // words, version 1 or 3).
    if (starts("\x01\0\0\0", 4) && bytes.size() >= 88 && bytes.compare(40, 4, " EMF") == 0)
        return "emf";
    if (starts("\xD7\xCD\xC6\x9A", 4) ||
        (bytes.size() >= 18 && (starts("\x01\0\x09\0", 4) || starts("\x02\0\x09\0", 4)) &&
         (bytes.compare(4, 2, "\0\x03", 2) == 0 || bytes.compare(4, 2, "\0\x01", 2) == 0)))
        return "wmf";
    return std::string();
}

// The leading number of the node's text: "12abc" gives 12, while a null node or text without
// digits gives 0. An absent value and a zero thus look alike. No range is enforced here; that is
// left to the callers.
int64_t numberOf(const XmlNode* node)
{
    if (!node)
        return 0;
    const std::string text = ORX::ToUtf8(node->Text());
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : static_cast<int64_t>(v);
}

// As numberOf, for an attribute. It takes a null node as well, so callers can pass on the result
// of a failed noteChild without a test of their own.
int64_t attributeNumber(const XmlNode* node, const char16_t* name)
{
    const zvstring* v = node ? FindAttribute(*node, name) : nullptr;
    if (!v)
        return 0;
    const std::string text = ORX::ToUtf8(*v);
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : static_cast<int64_t>(n);
}

// A place on the sheet in EMUs from its top-left corner, as a line and an
// offset into it in shares of `scale` of the line's size.
void placeOn(const TB_Engine::ISpreadSheet& sheet, bool rows, int64_t emu, int scale, int& line, int& offset)
{
    const int last = rows ? TB_Engine::kMaxRow : TB_Engine::kMaxCol;
    // A twip is 635 EMUs (914400 to the inch against 1440), and the line positions are compared in
    // twips. A place left of or above the sheet counts as its edge.
    const int64_t twips = std::max<int64_t>(emu, 0) / 635;
    // The last line beginning at or before the place.
    int low = 0, high = last;
    while (low < high)
    {
        // The middle is rounded up. With low and high next to each other, a middle rounded down
        // would equal low, and low = mid would repeat without end. The search needs line starts
        // that do not decrease.
        const int mid = low + (high - low + 1) / 2;
        if (XlsxSheetFeatures::LineStart(sheet, rows, mid) <= twips)
            low = mid;
        else
            high = mid - 1;
    }
    line = low;
    const int64_t size = XlsxSheetFeatures::LineSize(sheet, rows, line);
    // The offset is taken from the EMUs again and not from the rounded twips. In a line of 960
    // twips (609600 EMUs) a place 304800 EMUs in gives 512 of 1024. A line of no size gives 0,
    // which also avoids the division by zero, and the cap at scale - 1 keeps a place past the last
    // line inside it.
    const int64_t into = std::max<int64_t>(emu, 0) - XlsxSheetFeatures::LineStart(sheet, rows, line) * 635;
    offset = size > 0 ? static_cast<int>(std::min<int64_t>(into * scale / (size * 635), scale - 1)) : 0;
}

// A corner given as a cell and offsets in EMUs into it.
void cornerOf(const TB_Engine::ISpreadSheet& sheet, const XmlNode& corner, int& column, int& columnOffset, int& row,
              int& rowOffset)
{
    // The cell is brought onto the engine's grid before its size is asked for, so a corner outside
    // the sheet lands in its last column or row.
    const int64_t c = std::min<int64_t>(std::max<int64_t>(numberOf(noteChild(corner, u"col")), 0), TB_Engine::kMaxCol);
    const int64_t r = std::min<int64_t>(std::max<int64_t>(numberOf(noteChild(corner, u"row")), 0), TB_Engine::kMaxRow);
    column = static_cast<int>(c);
    row = static_cast<int>(r);
    const int64_t width = XlsxSheetFeatures::LineSize(sheet, false, column) * 635;
    const int64_t height = XlsxSheetFeatures::LineSize(sheet, true, row) * 635;
    const int64_t dx = std::max<int64_t>(numberOf(noteChild(corner, u"colOff")), 0);
    const int64_t dy = std::max<int64_t>(numberOf(noteChild(corner, u"rowOff")), 0);
    // An offset larger than the cell stops at its far edge instead of running into the next cell,
    // and a column of no width gives 0. With a column 609600 EMUs wide, an offset of 152400 gives
    // 256.
    columnOffset = width > 0 ? static_cast<int>(std::min<int64_t>(dx * 1024 / width, 1023)) : 0;
    rowOffset = height > 0 ? static_cast<int>(std::min<int64_t>(dy * 256 / height, 255)) : 0;
}

// A DrawingML colour among the children of `holder` (a solid fill, a line's
// fill, a style reference) as 0x00BBGGRR: an sRGB value, or a scheme colour
// through the workbook's theme; false for none or another kind.
bool drawnColourOf(const XmlNode* holder, const TB_Engine::CWorkbook& workbook, uint32_t& bgr)
{
    if (!holder)
        return false;
    if (const XmlNode* rgb = noteChild(*holder, u"srgbClr"))
    {
        const zvstring* value = FindAttribute(*rgb, u"val");
        const std::string hex = value ? ORX::ToUtf8(*value) : std::string();
        char* end = nullptr;
        const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
        // Exactly six hexadecimal digits are accepted. A srgbClr that fails this ends the search;
        // a schemeClr beside it is not tried.
        if (hex.size() != 6 || *end != '\0')
            return false;
        // Swaps the outer bytes: "FF8000" is read as 0xFF8000 and becomes 0x0080FF, with red in
        // the lowest byte.
        bgr = static_cast<uint32_t>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
        return true;
    }
    const XmlNode* scheme = noteChild(*holder, u"schemeClr");
    const zvstring* value = scheme ? FindAttribute(*scheme, u"val") : nullptr;
    if (!value)
        return false;
    // The theme's slots: lt1, dk1, lt2, dk2, the six accents, the links.
    static const char* const names[] = {"lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",  "accent3",
                                        "accent4", "accent5", "accent6", "hlink",   "folHlink", "bg1",     "tx1",
                                        "bg2",     "tx2"};
    const std::string name = ORX::ToUtf8(*value);
    for (int k = 0; k < 16; ++k)
        if (name == names[k])
        {
            // The last four names are second names of the first four slots: "bg1" stands at 12 and
            // gives slot 0 (lt1), "tx1" at 13 gives slot 1 (dk1).
            const int slot = k < 12 ? k : k - 12;
            if (!workbook.Theme().IsValid(slot))
                return false;
            // The theme's colour is resolved against this workbook at once, so the shape holds a
            // fixed colour and no longer follows the theme.
            bgr = TB_Engine::resolve(TB_Engine::TB_Color::Themed(slot, 0), workbook, 0);
            return true;
        }
    return false;
}

// A drawn shape of the sheet's drawing (xdr:sp) in the engine's form, its
// place aside: false for a geometry the form does not hold.
bool drawnShapeOf(const XmlNode& sp, const TB_Engine::CWorkbook& workbook, SheetFeatures::Shape& shape)
{
    const XmlNode* props = noteChild(sp, u"spPr");
    const XmlNode* geometry = props ? noteChild(*props, u"prstGeom") : nullptr;
    const zvstring* preset = geometry ? FindAttribute(*geometry, u"prst") : nullptr;
    // A preset that an OfficeArt shape type draws as the package does.
    using PZX_Engine_Conv::ShapePropsConverterUtils;
    using PZX_Engine_Conv::PresetOutlines;
    const std::string name = preset ? ORX::ToUtf8(*preset) : std::string();
    uint32_t prst = 0;
    // Three refusals: a name that is no known preset, a preset without an OfficeArt shape type,
    // and one with an outline of its own. A shape without spPr or prstGeom arrives with an empty
    // name and has to stop here, because props is dereferenced without a test further down.
    if (!ShapePropsConverterUtils::PresetNumber(name.c_str(), prst) ||
        ShapePropsConverterUtils::ShapeTypeOfPreset(prst) == 0 || PresetOutlines::OwnOutline(prst))
        return false;
    shape.geometry = name;
    const XmlNode* nv = noteChild(sp, u"nvSpPr");
    if (const XmlNode* c = nv ? noteChild(*nv, u"cNvPr") : nullptr)
    {
        if (const zvstring* n = FindAttribute(*c, u"name"))
            AppendUnescapedXstring(shape.name, *n);
        if (const zvstring* d = FindAttribute(*c, u"descr"))
            AppendUnescapedXstring(shape.description, *d);
    }
    const XmlNode* box = nv ? noteChild(*nv, u"cNvSpPr") : nullptr;
    const zvstring* txBox = box ? FindAttribute(*box, u"txBox") : nullptr;
    shape.textBox = txBox && (*txBox == zvstring(L"1") || *txBox == zvstring(L"true"));
    if (const XmlNode* xfrm = noteChild(*props, u"xfrm"))
    {
        // Angles are in 60000ths of a degree, a full turn being 21600000. The remainder keeps the
        // sign in C++, so a negative turn is brought up by one: -5400000 becomes 16200000, which
        // is 270 degrees.
        const int64_t rot = attributeNumber(xfrm, u"rot") % 21600000;
        shape.rotation = static_cast<int>(rot < 0 ? rot + 21600000 : rot);
        const auto flag = [xfrm](const char16_t* n) {
            const zvstring* v = FindAttribute(*xfrm, n);
            return v && (*v == zvstring(L"1") || *v == zvstring(L"true"));
        };
        shape.flipHorizontal = flag(u"flipH");
        shape.flipVertical = flag(u"flipV");
    }
    // Its drawn type with that type's adjust values: the preset's given by
    // name (the others at their defaults), converted on the shape's extent.
    {
        const XmlNode* xfrm = noteChild(*props, u"xfrm");
        const XmlNode* ext = xfrm ? noteChild(*xfrm, u"ext") : nullptr;
        const auto side = [ext](const char16_t* n) {
            return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(attributeNumber(ext, n), 0), 0x7FFFFFFF));
        };
        std::vector<std::string> names;
        std::vector<int32_t> values;
        const XmlNode* avLst = geometry ? noteChild(*geometry, u"avLst") : nullptr;
        bool given = false;
        // AdjustDefinition supplies the preset's adjust names with their default values; the loop
        // then overwrites those the shape names, matching by name and not by position.
        if (avLst && PresetOutlines::AdjustDefinition(prst, names, values))
            for (const XmlNode::Child& gd : avLst->Children())
            {
                const zvstring* n = noteNamed(gd, u"gd") ? FindAttribute(gd.second, u"name") : nullptr;
                const zvstring* f = n ? FindAttribute(gd.second, u"fmla") : nullptr;
                const std::string formula = f ? ORX::ToUtf8(*f) : std::string();
                const auto at = n ? std::find(names.begin(), names.end(), ORX::ToUtf8(*n)) : names.end();
                // Just a literal "val N" is taken. A name the preset does not have, or another
                // kind of formula, leaves the default in place.
                if (at == names.end() || formula.compare(0, 4, "val ") != 0)
                    continue;
                values[static_cast<size_t>(at - names.begin())] =
                    static_cast<int32_t>(std::max(-2147483647LL, std::min(2147483647LL, std::atoll(formula.c_str() + 4))));
                given = true;
            }
        // With nothing given the defaults are dropped again, so ConvertPreset starts from an empty
        // list.
        if (!given)
            values.clear();
        shape.drawnType = ShapePropsConverterUtils::ConvertPreset(prst, side(u"cx"), side(u"cy"), values);
        shape.adjustSet = 0;
        // Bit k of adjustSet says that adjust[k] holds a value, so three values give 7. The form
        // has room for eight, and the mask is one byte.
        for (size_t k = 0; k < values.size() && k < 8; ++k)
        {
            shape.adjust[k] = values[k];
            shape.adjustSet = static_cast<uint8_t>(shape.adjustSet | (1u << k));
        }
    }
    // The fill and outline the shape gives, else those its style refers to;
    // neither, none.
    const XmlNode* style = noteChild(sp, u"style");
    // An index of 0 in a style reference means that the style gives no fill or line, so the colour
    // beside it must not be used.
    const auto styled = [&](const char16_t* ref, uint32_t& bgr) {
        const XmlNode* r = style ? noteChild(*style, ref) : nullptr;
        return r && attributeNumber(r, u"idx") > 0 && drawnColourOf(r, workbook, bgr);
    };
    // drawnColourOf gives red in the lowest byte and the shape's fields want it in the highest, so
    // the outer bytes are swapped once more.
    const auto rgbOf = [](uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); };
    uint32_t bgr = 0;
    // What the shape says itself decides, even when its colour cannot be read: a solidFill with an
    // unsupported colour means no fill, not the style's. A fill that is neither solidFill nor
    // noFill goes on to the style reference.
    if (const XmlNode* fill = noteChild(*props, u"solidFill"))
        shape.filled = drawnColourOf(fill, workbook, bgr);
    else if (noteChild(*props, u"noFill"))
        shape.filled = false;
    else
        shape.filled = styled(u"fillRef", bgr);
    if (shape.filled)
        shape.fillColour = rgbOf(bgr);
    const XmlNode* line = noteChild(*props, u"ln");
    if (line && noteChild(*line, u"noFill"))
        shape.outlined = false;
    else if (const XmlNode* fill = line ? noteChild(*line, u"solidFill") : nullptr)
        shape.outlined = drawnColourOf(fill, workbook, bgr);
    else
        shape.outlined = styled(u"lnRef", bgr);
    if (shape.outlined)
        shape.lineColour = rgbOf(bgr);
    // The width is set just when the attribute is there, so an outline without one keeps the
    // default of the Shape. The value is held between 0 and 20116800 EMUs.
    if (line && FindAttribute(*line, u"w"))
        shape.lineWidth = static_cast<int>(std::min<int64_t>(std::max<int64_t>(attributeNumber(line, u"w"), 0), 20116800));
    // A line encloses nothing, yet its style may well refer to a fill, so the fill worked out
    // above is taken back here.
    if (shape.geometry == "line")
        shape.filled = false;
    // The text: its paragraphs' runs and breaks, parted by line feeds; the
    // first paragraph's alignment and the body's anchor.
    const XmlNode* body = noteChild(sp, u"txBody");
    if (!body)
        return true;
    // Set until the first paragraph is done. It puts the line feed between paragraphs and not
    // before the first, so "a", an empty paragraph and "b" give "a", two line feeds and "b". It
    // also limits the alignment to the first paragraph, as the shape holds one for its whole text.
    bool first = true;
    for (const XmlNode::Child& p : body->Children())
    {
        if (!noteNamed(p, u"p"))
            continue;
        if (!first)
            shape.text.append(static_cast<unsigned short>('\n'));
        const XmlNode* pPr = noteChild(p.second, u"pPr");
        if (first && pPr)
            if (const zvstring* algn = FindAttribute(*pPr, u"algn"))
                shape.textAcross = *algn == zvstring(L"ctr") ? 1 : *algn == zvstring(L"r") ? 2
                                   : *algn == zvstring(L"just") ? 3 : 0;
        first = false;
        for (const XmlNode::Child& r : p.second.Children())
            if (noteNamed(r, u"br"))
                shape.text.append(static_cast<unsigned short>('\n'));
            else if (noteNamed(r, u"r") || noteNamed(r, u"fld"))
                if (const XmlNode* t = noteChild(r.second, u"t"))
                    AppendUnescapedXstring(shape.text, t->Text());
    }
    if (const XmlNode* bodyPr = noteChild(*body, u"bodyPr"))
    {
        if (const zvstring* anchor = FindAttribute(*bodyPr, u"anchor"))
            shape.textDown = *anchor == zvstring(L"ctr") ? 1 : *anchor == zvstring(L"b") ? 2 : 0;
        if (const zvstring* wrap = FindAttribute(*bodyPr, u"wrap"))
            shape.textWraps = *wrap != zvstring(L"none");
        // A margin the body does not give keeps the default of the Shape, which is why presence is
        // tested first: attributeNumber would give 0 for a missing one.
        const char16_t* const insets[] = {u"lIns", u"tIns", u"rIns", u"bIns"};
        for (int k = 0; k < 4; ++k)
            if (FindAttribute(*bodyPr, insets[k]))
                shape.textMargins[k] =
                    static_cast<int>(std::min<int64_t>(std::max<int64_t>(attributeNumber(bodyPr, insets[k]), 0), 20116800));
    }
    return true;
}

} // namespace

// The lists and counters are cleared before anything can fail, so a sheet without a readable
// drawing ends with none. After that an anchor of a known kind ends in exactly one place: a shape,
// a chart, a picture, or one of the two counts of what was left out.
void XlsxNotes::ReadPictures(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                             const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                             const TB_Engine::ISpreadSheet& sheet, SheetFeatures& layout)
{
    layout.pictures.clear();
    layout.shapes.clear();
    layout.charts.clear();
    layout.chartsLeftOut = layout.drawingObjectsLeftOut = 0;
    const ORX::OfficeOpenXML::MsoxRelationship* drawingRel = nullptr;
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
        if (ofType(r, kDrawingRelType))
        {
            drawingRel = r.get();
            break;
        }
    XmlNode drawing;
    if (!drawingRel || !readTarget(package, sheetPart, *drawingRel, drawing))
        return;
    zvstring drawingPart;
    try
    {
        // Relationship targets inside the drawing are relative to the drawing part, not to the
        // sheet, so its resolved path is needed for its relationships file and for the charts and
        // pictures below.
        drawingPart = ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sheetPart, *drawingRel->getTarget());
    }
    catch (const CsException&)
    {
        return;
    }
    ORX::OfficeOpenXML::MsoxRelationshipList pictureRels;
    package.ReadRelsFile(XlsXArchive::RelationshipsPartOf(drawingPart), pictureRels);
    static const XmlName embedName(
        reinterpret_cast<const unsigned short*>(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships\nembed"));
    static const XmlName idName(
        reinterpret_cast<const unsigned short*>(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships\nid"));
    // A chart's links name the sheets by their positions in the file.
    const TB_Engine::CWorkbook& workbook = sheet.Workbook();
    // Gives a sheet's index by its exact name, or -1. It holds the workbook by reference and so
    // must not outlive this call's sheet.
    const XlsxChartPart::SheetPosition sheetPosition = [&workbook](const CsString& name) {
        for (int q = 0; q < workbook.SheetCount(); ++q)
            if (const TB_Engine::ISpreadSheet* s = workbook.Sheet(q))
                if (s->Name() == name)
                    return q;
        return -1;
    };
    // Each picture part once, shared by the shapes that show it.
    std::map<zvstring, std::pair<std::string, std::shared_ptr<const std::vector<unsigned char>>>> parts;
    for (const XmlNode::Child& anchor : drawing.Children())
    {
        const bool two = noteNamed(anchor, u"twoCellAnchor"), one = noteNamed(anchor, u"oneCellAnchor"),
                   absolute = noteNamed(anchor, u"absoluteAnchor");
        if (!two && !one && !absolute)
            continue;
        // The anchor's corners on the sheet's lines: two cells, a cell and
        // a size, or a place and a size; false when a corner is missing.
        const auto placed = [&](SheetFeatures::Anchor& at) {
            // The lambda writes through an Anchor reference, and pictures, shapes and charts are
            // passed to it alike. It may have set part of the anchor before it gives false, so
            // callers discard the object then.
            if (two)
            {
                const zvstring* editAs = FindAttribute(anchor.second, u"editAs");
                // Without editAs, or with another value than these two, the object moves and sizes
                // with its cells.
                at.placement = editAs && *editAs == zvstring(L"oneCell")    ? SheetFeatures::Anchor::EMove
                               : editAs && *editAs == zvstring(L"absolute") ? SheetFeatures::Anchor::EFixed
                                                                             : SheetFeatures::Anchor::EMoveAndSize;
                const XmlNode* from = noteChild(anchor.second, u"from");
                const XmlNode* to = noteChild(anchor.second, u"to");
                if (!from || !to)
                    return false;
                cornerOf(sheet, *from, at.firstColumn, at.firstColumnOffset, at.firstRow, at.firstRowOffset);
                cornerOf(sheet, *to, at.lastColumn, at.lastColumnOffset, at.lastRow, at.lastRowOffset);
                return true;
            }
            const XmlNode* ext = noteChild(anchor.second, u"ext");
            int64_t x = 0, y = 0;
            if (one)
            {
                at.placement = SheetFeatures::Anchor::EMove;
                const XmlNode* from = noteChild(anchor.second, u"from");
                if (!from)
                    return false;
                cornerOf(sheet, *from, at.firstColumn, at.firstColumnOffset, at.firstRow, at.firstRowOffset);
                // The start is worked out again from the EMU offset and not from the share stored
                // in the anchor, since that one is rounded and cut at the cell's edge; the far
                // corner is found from this start plus the size.
                x = XlsxSheetFeatures::LineStart(sheet, false, at.firstColumn) * 635 +
                    std::max<int64_t>(numberOf(noteChild(*from, u"colOff")), 0);
                y = XlsxSheetFeatures::LineStart(sheet, true, at.firstRow) * 635 +
                    std::max<int64_t>(numberOf(noteChild(*from, u"rowOff")), 0);
            }
            else
            {
                at.placement = SheetFeatures::Anchor::EFixed;
                const XmlNode* pos = noteChild(anchor.second, u"pos");
                x = std::max<int64_t>(attributeNumber(pos, u"x"), 0);
                y = std::max<int64_t>(attributeNumber(pos, u"y"), 0);
                placeOn(sheet, false, x, 1024, at.firstColumn, at.firstColumnOffset);
                placeOn(sheet, true, y, 256, at.firstRow, at.firstRowOffset);
            }
            // A missing ext gives a size of 0. The bound of 2^40 EMUs keeps a wild size from
            // driving the products in placeOn, which multiplies by up to 1024, towards the end of
            // 64 bits.
            const int64_t cx = std::min<int64_t>(std::max<int64_t>(attributeNumber(ext, u"cx"), 0), int64_t(1) << 40);
            const int64_t cy = std::min<int64_t>(std::max<int64_t>(attributeNumber(ext, u"cy"), 0), int64_t(1) << 40);
            placeOn(sheet, false, x + cx, 1024, at.lastColumn, at.lastColumnOffset);
            placeOn(sheet, true, y + cy, 256, at.lastRow, at.lastRowOffset);
            return true;
        };
        const XmlNode* pic = noteChild(anchor.second, u"pic");
        if (const XmlNode* sp = pic ? nullptr : noteChild(anchor.second, u"sp"))
        {
            SheetFeatures::Shape shape;
            // The shape is read before it is placed, and either failure counts it as left out
            // once.
            if (!drawnShapeOf(*sp, sheet.Workbook(), shape) || !placed(shape))
            {
                ++layout.drawingObjectsLeftOut;
                continue;
            }
            // One turned nearer a quarter than a half stands in its box
            // turned, as an .xls anchors it: the shape's own box (its
            // transform's) turned about its centre.
            const int degrees = shape.rotation / 60000 % 180;
            const XmlNode* props = noteChild(*sp, u"spPr");
            const XmlNode* xfrm = props ? noteChild(*props, u"xfrm") : nullptr;
            const XmlNode* off = xfrm ? noteChild(*xfrm, u"off") : nullptr;
            const XmlNode* ext = xfrm ? noteChild(*xfrm, u"ext") : nullptr;
            if (degrees >= 45 && degrees < 135 && off && ext)
            {
                const auto bounded = [](int64_t v) { return std::min<int64_t>(std::max<int64_t>(v, 0), int64_t(1) << 40); };
                const int64_t cx = bounded(attributeNumber(ext, u"cx")), cy = bounded(attributeNumber(ext, u"cy"));
                // The centre stays and the half sides change places. A shape at 100,100 of size
                // 400 by 200 has its centre at 300,200, so its turned box runs from 200 to 400
                // across and from 0 to 400 down. These corners replace the ones placed() set; the
                // placement kind stays.
                const int64_t midX = bounded(attributeNumber(off, u"x")) + cx / 2;
                const int64_t midY = bounded(attributeNumber(off, u"y")) + cy / 2;
                placeOn(sheet, false, midX - cy / 2, 1024, shape.firstColumn, shape.firstColumnOffset);
                placeOn(sheet, true, midY - cx / 2, 256, shape.firstRow, shape.firstRowOffset);
                placeOn(sheet, false, midX + cy / 2, 1024, shape.lastColumn, shape.lastColumnOffset);
                placeOn(sheet, true, midY + cx / 2, 256, shape.lastRow, shape.lastRowOffset);
            }
            layout.shapes.push_back(std::move(shape));
            continue;
        }
        if (!pic)
        {
            const XmlNode* frame = noteChild(anchor.second, u"graphicFrame");
            const XmlNode* graphic = frame ? noteChild(*frame, u"graphic") : nullptr;
            const XmlNode* data = graphic ? noteChild(*graphic, u"graphicData") : nullptr;
            const XmlNode* link = data ? noteChild(*data, u"chart") : nullptr;
            if (!link)
            {
                ++layout.drawingObjectsLeftOut;
                continue;
            }
            // The chart part its relationship names, in the engine's form
            // where that holds it.
            const zvstring* id = nullptr;
            // Compared with the namespace as well, unlike the element names, because an attribute
            // called id may also stand there without the relationships namespace.
            for (const auto& a : link->Attributes())
                if (a.first.GetLocalName() == idName.GetLocalName() &&
                    a.first.GetNamespace() == idName.GetNamespace())
                    id = &a.second;
            const ORX::OfficeOpenXML::MsoxRelationship* target = nullptr;
            for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : pictureRels)
                if (id && ofType(r, kChartRelType) && r->getId() && *r->getId() == *id)
                    target = r.get();
            XmlNode part;
            SheetFeatures::Chart chart;
            // Runs left to right: the part is read, then converted, then placed. A failure at one
            // of these steps, or no matching relationship, counts the chart as left out.
            if (target && readTarget(package, drawingPart, *target, part) &&
                XlsxChartPart::Read(part, sheetPosition, chart) && placed(chart))
            {
                const XmlNode* nv = noteChild(*frame, u"nvGraphicFramePr");
                const XmlNode* props = nv ? noteChild(*nv, u"cNvPr") : nullptr;
                if (const zvstring* name = props ? FindAttribute(*props, u"name") : nullptr)
                    AppendUnescapedXstring(chart.name, *name);
                layout.charts.push_back(std::move(chart));
            }
            else
                ++layout.chartsLeftOut;
            continue;
        }
        const XmlNode* fill = noteChild(*pic, u"blipFill");
        const XmlNode* blip = fill ? noteChild(*fill, u"blip") : nullptr;
        const zvstring* id = nullptr;
        for (const auto& a : blip ? blip->Attributes() : XmlNode().Attributes())
            if (a.first.GetLocalName() == embedName.GetLocalName() && a.first.GetNamespace() == embedName.GetNamespace())
                id = &a.second;
        const ORX::OfficeOpenXML::MsoxRelationship* target = nullptr;
        for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : pictureRels)
            if (id && ofType(r, kImageRelType) && r->getId() && *r->getId() == *id)
                target = r.get();
        // The cache is keyed by the target as the relationship writes it. Without a target the
        // result is end(), which the test after the loading reads as nothing to show.
        auto known = target ? parts.find(*target->getTarget()) : parts.end();
        if (target && known == parts.end())
        {
            std::string bytes, kind;
            if (partBytes(package, drawingPart, *target, bytes))
            {
                kind = pictureKind(bytes);
                if (kind.empty())
                {
                    // Another kind of bitmap (a GIF) goes as the PNG of its pixels.
                    const unsigned char* d = reinterpret_cast<const unsigned char*>(bytes.data());
                    int width = 0, height = 0;
                    // The size is read from the header before the pixels are decoded, so a picture
                    // that declares more than 4096 pixels on a side is not decoded.
                    if (pg::Image::peekSize(d, bytes.size(), width, height) && width > 0 && height > 0 &&
                        width <= 4096 && height <= 4096)
                        if (const pg::ImageRef image = pg::Image::fromData(d, bytes.size()))
                        {
                            const std::vector<uint8_t> png = image->toPng();
                            bytes.assign(png.begin(), png.end());
                            kind = png.empty() ? std::string() : "png";
                        }
                }
            }
            // A part that could not be read or converted is entered too, with an empty kind and no
            // bytes. Later shapes that show it then fail at once instead of reading it again.
            known = parts
                        .emplace(*target->getTarget(),
                                 std::make_pair(kind, kind.empty() ? nullptr
                                                                   : std::make_shared<const std::vector<unsigned char>>(
                                                                         bytes.begin(), bytes.end())))
                        .first;
        }
        if (known == parts.end() || !known->second.second)
        {
            ++layout.drawingObjectsLeftOut;
            continue;
        }
        SheetFeatures::Picture picture;
        picture.kind = known->second.first;
        // The pointer is shared, so a logo shown by ten anchors is held in memory once. The bytes
        // are const for that reason.
        picture.bytes = known->second.second;
        if (!placed(picture))
        {
            ++layout.drawingObjectsLeftOut;
            continue;
        }
        const XmlNode* nv = noteChild(*pic, u"nvPicPr");
        const XmlNode* props = nv ? noteChild(*nv, u"cNvPr") : nullptr;
        if (const zvstring* name = props ? FindAttribute(*props, u"name") : nullptr)
            AppendUnescapedXstring(picture.name, *name);
        if (const zvstring* descr = props ? FindAttribute(*props, u"descr") : nullptr)
            AppendUnescapedXstring(picture.description, *descr);
        // The crops in thousandths of a percent, as 16.16 shares.
        if (const XmlNode* crop = fill ? noteChild(*fill, u"srcRect") : nullptr)
        {
            const auto share = [crop](const char16_t* side) {
                // A whole side is 100000 in the file and 65536 here, so a crop of 25000 gives
                // 16384, a quarter. Negative crops, which widen the picture, are kept. The bounds
                // keep the result within an int.
                const int64_t v = std::min<int64_t>(std::max<int64_t>(attributeNumber(crop, side), -10000000), 10000000);
                return static_cast<int>(v * 65536 / 100000);
            };
            picture.cropLeft = share(u"l");
            picture.cropTop = share(u"t");
            picture.cropRight = share(u"r");
            picture.cropBottom = share(u"b");
        }
        layout.pictures.push_back(std::move(picture));
    }
}

// The picture node is the sheet's element that holds the relationship id, and the id is looked up
// among the sheet's own relationships. The background is reset first, so each early return below
// leaves the sheet without one.
void XlsxNotes::ReadBackground(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                               const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, const XmlNode& picture,
                               SheetFeatures& layout)
{
    layout.background.reset();
    static const XmlName id(
        reinterpret_cast<const unsigned short*>(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships\nid"));
    const zvstring* wanted = nullptr;
    // The relationship id in its namespace, under whatever prefix.
    for (const auto& a : picture.Attributes())
        if (a.first.GetLocalName() == id.GetLocalName() && a.first.GetNamespace() == id.GetNamespace())
            wanted = &a.second;
    std::string bytes;
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
        if (wanted && ofType(r, kImageRelType) && r->getId() && *r->getId() == *wanted)
        {
            if (!partBytes(package, sheetPart, *r, bytes))
                return;
            break;
        }
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // A background tiles a picture of a few hundred pixels; one larger than
    // this is not carried (its bitmap would take what its header declares).
    const int kLargest = 4096;
    int width = 0, height = 0;
    if (bytes.empty() || !pg::Image::peekSize(data, bytes.size(), width, height) || width <= 0 || height <= 0 ||
        width > kLargest || height > kLargest)
        return;
    const pg::ImageRef image = pg::Image::fromData(data, bytes.size());
    // The buffer below is sized from the peeked width and height while the pixels come from the
    // decoded image, so the two must agree or the loops would read outside the image.
    if (!image || image->width() != width || image->height() != height)
        return;
    // A BMP file of 24-bit rows from the bottom up, each padded to 4 bytes,
    // with the 12-byte header an .xls bitmap has.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // The file is 14 bytes of file header, 12 of bitmap header and the rows. It starts as zeros,
    // so the reserved fields and the padding at the row ends need no writing.
    std::vector<unsigned char> file(14 + 12 + row * static_cast<size_t>(height), 0);
    // Writes the lowest bytes of a value, the lowest first, as the BMP format stores its numbers
    // whatever the machine's own order.
    const auto put = [&file](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + static_cast<size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<uint32_t>(file.size()), 4);
    // The pixels start right behind the two headers, at byte 26. The fields that follow are the
    // header's own size, the width and height in 16 bits (4096 at most here), one plane and 24
    // bits to the pixel.
    put(10, 14 + 12, 4);
    put(14, 12, 4);
    put(18, static_cast<uint32_t>(width), 2);
    put(20, static_cast<uint32_t>(height), 2);
    put(22, 1, 2);
    put(24, 24, 2);
    for (int y = 0; y < height; ++y)
    {
        // The image is read from the top and the file stored from the bottom, so row 0 goes to the
        // last place in the file.
        unsigned char* out = file.data() + 26 + row * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x, out += 3)
        {
            // Premultiplied: white shows through as much as the pixel lets.
            const uint32_t p = image->pixel(x, y);
            // The colour is already multiplied by its alpha, so laying it on white means adding
            // the missing share to each channel. Half-clear red with alpha 128 and red 128 gives
            // 255 for red and 127 for green and blue.
            const uint32_t clear = 255 - (p >> 24);
            out[0] = static_cast<unsigned char>(std::min<uint32_t>((p & 0xFF) + clear, 255));
            out[1] = static_cast<unsigned char>(std::min<uint32_t>(((p >> 8) & 0xFF) + clear, 255));
            out[2] = static_cast<unsigned char>(std::min<uint32_t>(((p >> 16) & 0xFF) + clear, 255));
        }
    }
    layout.background = std::make_shared<const std::vector<unsigned char>>(std::move(file));
}

namespace {

typedef std::vector<TB_Engine::SheetLineEdit> NoteEdits;

// The last row and column of a worksheet part. The moves below work on this grid and not on the
// engine's kMaxRow and kMaxCol, because they rewrite text that stays in the part.
const int kPartLastRow = 1048575, kPartLastColumn = 16383;

// A cell moved by the edits, on a worksheet part's grid; false when an edit
// deleted it.
bool movedNoteCell(int& row, int& column, const NoteEdits& edits)
{
    // The edits run in order, each on the position the one before it left. On false the row or
    // column may already be partly moved, so the caller must drop both.
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (!TB_Engine::ShiftLine(e.rows ? row : column, e, e.rows ? 1048575 : 16383))
            return false;
    return true;
}

// The characters that may follow a tag name. Testing for them keeps a search for "<comment" from
// stopping at "<comments" or "<commentList".
bool nameEnds(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// An A1 cell name (no "$", nothing after it); false for anything else.
bool parseCellName(const std::string& text, int& row, int& column)
{
    size_t i = 0;
    long long c = 0, r = 0;
    // Setting bit 32 makes an ASCII letter small, so both cases count. The limits on c and r stop
    // the loops long before an overflow, and the characters left over then fail the test on i
    // below. "AB12" gives c = 1 * 26 + 2 = 28 and r = 12, so column 27 and row 11. Whether the
    // cell lies on the grid is not tested here.
    for (; i < text.size() && ((text[i] | 32) >= 'a' && (text[i] | 32) <= 'z') && c < 100000; ++i)
        c = c * 26 + ((text[i] | 32) - 'a' + 1);
    const size_t letters = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && r < 10000000; ++i)
        r = r * 10 + (text[i] - '0');
    if (letters == 0 || i == letters || i != text.size() || c < 1 || r < 1)
        return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(c - 1);
    return true;
}

std::string cellName(int row, int column)
{
    std::string letters;
    // Column letters have no zero digit, hence the c - 1 in both places. For column 27, c is 28:
    // 27 % 26 gives "B", 27 / 26 leaves 1, which gives "A", and the name is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

// The value of the attribute in the start tag text[from, to): where it
// starts and ends (npos when absent).
std::pair<size_t, size_t> attributeValue(const std::string& text, size_t from, size_t to, const char* name)
{
    const std::string key = std::string(name) + "=";
    for (size_t at = text.find(key, from); at != std::string::npos && at < to; at = text.find(key, at + 1))
    {
        const size_t quote = at + key.size();
        // The name must follow white space or a slash, so that looking for "ref" does not stop
        // inside a longer name ending in it, and a quote must follow the equals sign. Otherwise
        // the search goes on from the next place.
        if (at == 0 || !nameEnds(text[at - 1]) || text[at - 1] == '>' || quote >= to ||
            (text[quote] != '"' && text[quote] != '\''))
            continue;
        const size_t end = text.find(text[quote], quote + 1);
        // A value whose closing quote lies outside the tag is malformed, and the attribute counts
        // as absent.
        if (end == std::string::npos || end >= to)
            break;
        return {quote + 1, end};
    }
    return {std::string::npos, std::string::npos};
}

// The text of the first element <open>...</close> in block: where it
// starts and ends (npos when absent).
std::pair<size_t, size_t> elementText(const std::string& block, const char* open, const char* close)
{
    // The opening tag is matched literally, so an element written with attributes or under another
    // prefix is not found and counts as absent.
    const size_t start = block.find(open);
    if (start == std::string::npos)
        return {std::string::npos, std::string::npos};
    const size_t from = start + std::char_traits<char>::length(open);
    const size_t end = block.find(close, from);
    return end == std::string::npos ? std::make_pair(std::string::npos, std::string::npos) : std::make_pair(from, end);
}

bool smallNumber(const std::string& text, int& value)
{
    // Eight digits at most keep the number below 100000000, so atoi cannot overflow and there is
    // room for the additions made later. A sign, a space or an empty text is refused.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::atoi(text.c_str());
    return true;
}

// The numbers of a VML anchor (left column, offset, top row, offset, right
// column, offset, bottom row, offset) where they stand in block; false
// unless there are eight small numbers.
bool readVmlAnchor(const std::string& block, std::pair<size_t, size_t>& at, std::vector<int>& values)
{
    at = elementText(block, "<x:Anchor>", "</x:Anchor>");
    if (at.first == std::string::npos)
        return false;
    values.clear();
    const std::string anchor = block.substr(at.first, at.second - at.first);
    // Reading stops after nine values, which is enough to tell that there are too many. The loop
    // includes the end of the text, so an empty field after a last comma makes the whole anchor
    // invalid.
    for (size_t from = 0; from <= anchor.size() && values.size() < 9;)
    {
        size_t end = anchor.find(',', from);
        if (end == std::string::npos)
            end = anchor.size();
        const size_t first = anchor.find_first_not_of(" \t\r\n", from);
        // An anchor that begins with a comma has end at 0, and end - 1 would wrap around to the
        // largest size. For a blank field the last position found belongs to an earlier one, which
        // the tests below catch.
        const size_t last = anchor.find_last_not_of(" \t\r\n", end == 0 ? 0 : end - 1);
        int v = 0;
        if (first == std::string::npos || first >= end || last < first ||
            !smallNumber(anchor.substr(first, last - first + 1), v))
            return false;
        values.push_back(v);
        from = end + 1;
    }
    return values.size() == 8;
}

void writeVmlAnchor(std::string& block, const std::pair<size_t, size_t>& at, const std::vector<int>& values)
{
    std::string text;
    // The numbers are written back with a comma and a space between them, whatever the spacing
    // was. The span must come from readVmlAnchor on this same text, with no change made to the
    // block since.
    for (size_t k = 0; k < values.size(); ++k)
        text += (k ? ", " : "") + std::to_string(values[k]);
    block.replace(at.first, at.second - at.first, text);
}

// A VML shape other than a note (a form control: checkbox, list, button,
// spinner...) whose client data anchors it to cells, its anchor moved as
// its flags say: present, x:MoveWithCells keeps it where it is and
// x:SizeWithCells keeps its size (its far corner moves as far as its
// first); without either it moves and sizes with its cells. A corner in
// deleted lines begins after them, at offset 0.
void moveControlShape(std::string& block, const NoteEdits& edits)
{
    if (block.find("<x:ClientData") == std::string::npos || block.find("<x:MoveWithCells") != std::string::npos)
        return;
    std::pair<size_t, size_t> at;
    std::vector<int> values;
    if (!readVmlAnchor(block, at, values))
        return;
    // MoveAnchorCorners takes left, top, right and bottom, which are the anchor's values 0, 2, 4
    // and 6; the offsets between them take no part.
    int lines[4] = {values[0], values[2], values[4], values[6]};
    bool inDeleted[4] = {false, false, false, false};
    TB_Engine::MoveAnchorCorners(lines, block.find("<x:SizeWithCells") != std::string::npos, edits, kPartLastRow,
                                 kPartLastColumn, inDeleted);
    std::vector<int> moved = values;
    for (size_t k = 0; k < 4; ++k)
    {
        moved[2 * k] = lines[k];
        // The line this offset was measured in is gone, so the old distance would mean nothing in
        // the line that follows.
        if (inDeleted[k])
            moved[2 * k + 1] = 0;
    }
    // Compared first so that an anchor the edits do not touch keeps its own spacing.
    if (moved != values)
        writeVmlAnchor(block, at, moved);
}

// The shape's note moved: its row and column, and the rows and columns of
// its box's anchor (left column, offset, top row, offset, right column,
// offset, bottom row, offset) by as much. False when an edit deleted the
// note's cell; true, unchanged, for a shape that is no note.
bool moveNoteShape(std::string& block, const NoteEdits& edits)
{
    if (block.find("ObjectType=\"Note\"") == std::string::npos && block.find("ObjectType='Note'") == std::string::npos)
    {
        moveControlShape(block, edits);
        return true;
    }
    const std::pair<size_t, size_t> rowAt = elementText(block, "<x:Row>", "</x:Row>");
    const std::pair<size_t, size_t> columnAt = elementText(block, "<x:Column>", "</x:Column>");
    int row = 0, column = 0;
    if (rowAt.first == std::string::npos || columnAt.first == std::string::npos ||
        !smallNumber(block.substr(rowAt.first, rowAt.second - rowAt.first), row) ||
        !smallNumber(block.substr(columnAt.first, columnAt.second - columnAt.first), column))
        return true;
    const int oldRow = row, oldColumn = column;
    if (!movedNoteCell(row, column, edits))
        return false;
    // With the cell unmoved the box is left alone as well, even if an edit falls within the lines
    // it covers.
    if (row == oldRow && column == oldColumn)
        return true;
    // The later element first, so that the earlier one's place holds.
    const bool rowFirst = rowAt.first < columnAt.first;
    const std::pair<size_t, size_t> later = rowFirst ? columnAt : rowAt;
    const std::pair<size_t, size_t> earlier = rowFirst ? rowAt : columnAt;
    block.replace(later.first, later.second - later.first, std::to_string(rowFirst ? column : row));
    block.replace(earlier.first, earlier.second - earlier.first, std::to_string(rowFirst ? row : column));
    std::pair<size_t, size_t> anchorAt;
    std::vector<int> values;
    // The anchor is looked up after the two replacements, because these may have changed the
    // length of the text before it: row 9 moved to 10 shifts what follows by one.
    if (!readVmlAnchor(block, anchorAt, values))
        return true;
    // Both columns move by the note's own distance, so the box keeps its span of cells; the rows
    // follow in the same way. A note moved from row 4 to 6 takes a box over rows 3 to 7 to rows 5
    // to 9. A line that would fall before the sheet stops at 0.
    for (int k : {0, 4})
        values[size_t(k)] = std::max(0, values[size_t(k)] + column - oldColumn);
    for (int k : {2, 6})
        values[size_t(k)] = std::max(0, values[size_t(k)] + row - oldRow);
    writeVmlAnchor(block, anchorAt, values);
    return true;
}

// An element of a part's text: where its start tag starts, where that
// tag's ">" stands and where the element ends (past its end tag or "/>").
struct PartElement
{
    // A default-made element has npos as its start, and found() goes by that alone.
    size_t start = std::string::npos, close = std::string::npos, end = std::string::npos;
    std::string name; // as written, with its prefix
    bool found() const { return start != std::string::npos; }
};

// The ">" that ends the tag from at on, past quoted values; npos for none.
size_t tagClose(const std::string& text, size_t at)
{
    // quote holds the kind of quote that opened the value, or 0 outside one. An apostrophe inside
    // double quotes therefore ends nothing, and a ">" inside a value is passed over.
    for (char quote = 0; at < text.size(); ++at)
    {
        const char c = text[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return at;
    }
    return std::string::npos;
}

// The first element in text[from, to) whose local name is local, whatever
// its prefix; none when it is missing or not closed.
PartElement findElement(const std::string& text, const char* local, size_t from, size_t to)
{
    const std::string wanted(local);
    // An end tag yields an empty name, because the slash stops the name at once, and is skipped.
    // For the rest the part behind the prefix must match as a whole: "x:table" answers to "table",
    // "tableColumns" does not.
    for (size_t at = text.find('<', from); at != std::string::npos && at < to; at = text.find('<', at + 1))
    {
        size_t nameEnd = at + 1;
        while (nameEnd < text.size() && !nameEnds(text[nameEnd]))
            ++nameEnd;
        const std::string name = text.substr(at + 1, nameEnd - at - 1);
        const size_t colon = name.rfind(':');
        if (name.empty() || name.compare(colon == std::string::npos ? 0 : colon + 1, std::string::npos, wanted) != 0)
            continue;
        PartElement e;
        e.start = at;
        e.name = name;
        e.close = tagClose(text, nameEnd);
        if (e.close == std::string::npos || e.close >= to)
            return PartElement();
        // An element closed in its own tag has no content, and its end lies just behind that tag.
        if (text[e.close - 1] == '/')
        {
            e.end = e.close + 1;
            return e;
        }
        // The end tag is the next one with the same name and prefix. An element that held another
        // of its own name would end at the inner one, so this suits just elements that do not nest
        // in themselves.
        const std::string closing = "</" + name + ">";
        const size_t end = text.find(closing, e.close);
        if (end == std::string::npos || end + closing.size() > to)
            return PartElement();
        e.end = end + closing.size();
        return e;
    }
    return PartElement();
}

// The elements of that name directly in text[from, to), in order.
std::vector<PartElement> findElements(const std::string& text, const char* local, size_t from, size_t to)
{
    std::vector<PartElement> found;
    // The search goes on behind the end of the element just found. The positions are collected on
    // unchanged text, so a caller that edits must work through the list from the back.
    for (PartElement e = findElement(text, local, from, to); e.found(); e = findElement(text, local, e.end, to))
        found.push_back(e);
    return found;
}

std::string attributeOf(const std::string& text, const PartElement& e, const char* name)
{
    const std::pair<size_t, size_t> at = attributeValue(text, e.start, e.close, name);
    return at.first == std::string::npos ? std::string() : text.substr(at.first, at.second - at.first);
}

// Tells an absent attribute from an empty one; attributeOf gives an empty string for both.
bool hasAttribute(const std::string& text, const PartElement& e, const char* name)
{
    return attributeValue(text, e.start, e.close, name).first != std::string::npos;
}

// Sets the attribute of the element's start tag, adding it where missing.
void setAttribute(std::string& text, const PartElement& e, const char* name, const std::string& value)
{
    // The value goes in as it is, without escaping, which suits the numbers and cell names it is
    // called with. The element's positions must be current, and its close and end may be stale
    // afterwards when the length changed.
    const std::pair<size_t, size_t> at = attributeValue(text, e.start, e.close, name);
    if (at.first != std::string::npos)
        text.replace(at.first, at.second - at.first, value);
    else
        text.insert(text[e.close - 1] == '/' ? e.close - 1 : e.close, std::string(" ") + name + "=\"" + value + "\"");
}

// An area's text in a part ("A1:C9", or one cell); false for anything else.
bool parseArea(const std::string& text, TB_Engine::TSheetArea& area)
{
    const size_t colon = text.find(':');
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    // For a single cell colon is npos, and substr then takes the whole text.
    if (!parseCellName(text.substr(0, colon), firstRow, firstColumn))
        return false;
    lastRow = firstRow;
    lastColumn = firstColumn;
    if (colon != std::string::npos && !parseCellName(text.substr(colon + 1), lastRow, lastColumn))
        return false;
    // An area with its corners the wrong way round or beyond the part's grid is refused, so the
    // moves can rely on first not being after last.
    if (lastRow < firstRow || lastColumn < firstColumn || lastRow > kPartLastRow || lastColumn > kPartLastColumn)
        return false;
    area.firstRow = firstRow;
    area.firstColumn = firstColumn;
    area.lastRow = lastRow;
    area.lastColumn = lastColumn;
    return true;
}

std::string areaName(const TB_Engine::TSheetArea& area)
{
    const std::string first = cellName(area.firstRow, area.firstColumn);
    // A single cell is written as "B2" and not as "B2:B2"; parseArea reads both.
    if (area.firstRow == area.lastRow && area.firstColumn == area.lastColumn)
        return first;
    return first + ":" + cellName(area.lastRow, area.lastColumn);
}

// How an area in a table moves: false when it goes.
typedef std::function<bool(TB_Engine::TSheetArea&)> AreaMove;

// The element's ref attribute moved; false when its area went. One whose
// ref is no area stays.
bool moveRef(std::string& text, const PartElement& e, const AreaMove& move)
{
    TB_Engine::TSheetArea area;
    if (!parseArea(attributeOf(text, e, "ref"), area))
        return true;
    if (!move(area))
        return false;
    setAttribute(text, e, "ref", areaName(area));
    return true;
}

// A sort state's area and its conditions' areas moved; a condition whose
// area went goes, and the sort state with its area or its last condition.
void moveSortState(std::string& text, size_t from, size_t to, const AreaMove& edit)
{
    const PartElement sort = findElement(text, "sortState", from, to);
    if (!sort.found())
        return;
    const std::vector<PartElement> conditions = findElements(text, "sortCondition", sort.close, sort.end);
    // A sort state that had no conditions from the start is kept; one that had some is kept if at
    // least one survives.
    bool kept = conditions.empty();
    // From the last to the first, because both a changed ref and an erased condition shift the
    // text behind them, while the positions of the earlier ones hold.
    for (size_t i = conditions.size(); i-- > 0;)
    {
        if (moveRef(text, conditions[i], edit))
            kept = true;
        else
            text.erase(conditions[i].start, conditions[i].end - conditions[i].start);
    }
    // The changes lay behind the start tag, so the start still holds, but the old end and the
    // caller's limit may not; hence the search without a limit.
    const PartElement again = findElement(text, "sortState", sort.start, std::string::npos);
    if (again.found() && (!kept || !moveRef(text, again, edit)))
        text.erase(again.start, again.end - again.start);
}

// The first number "ColumnN" that names none of the names (compared as
// Excel compares them, without regard to case).
std::string freeColumnName(std::vector<std::string>& names)
{
    // Folds the 26 ASCII letters alone. The new name is added to names, so several columns put in
    // by one edit get different numbers: with "Column1" and "Sales" present, two calls give
    // "Column2" and "Column3".
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return s;
    };
    for (int n = 1;; ++n)
    {
        const std::string name = "Column" + std::to_string(n);
        bool taken = false;
        for (const std::string& other : names)
            taken = taken || lower(other) == lower(name);
        if (!taken)
        {
            names.push_back(name);
            return name;
        }
    }
}

// A table part's text moved by one edit; false when the table goes: the
// edit deleted its whole area, or every row of its body. A table whose
// header row was deleted keeps its body without one (and without the
// filter its header held); one whose totals row was deleted, without it.
bool moveTableOnce(std::string& text, const TB_Engine::SheetLineEdit& edit)
{
    PartElement table = findElement(text, "table", 0, text.size());
    TB_Engine::TSheetArea area;
    // A part this code cannot read as a table is left unchanged and reported as kept; the same
    // goes for row counts that are no small numbers.
    if (!table.found() || !parseArea(attributeOf(text, table, "ref"), area))
        return true;
    // What a missing attribute means in a table part: one header row and no totals row.
    int header = 1, totals = 0;
    if (hasAttribute(text, table, "headerRowCount") && !smallNumber(attributeOf(text, table, "headerRowCount"), header))
        return true;
    if (hasAttribute(text, table, "totalsRowCount") && !smallNumber(attributeOf(text, table, "totalsRowCount"), totals))
        return true;
    const TB_Engine::TSheetArea old = area;
    if (!TB_Engine::ShiftArea(area, edit, kPartLastRow, kPartLastColumn))
        return false;
    // The areas inside the table (its filter's and sort state's) move as
    // the table's cells; rows put in at a totals row join its body, so an
    // area that ended on the body's last row grows by them too.
    const int bodyEnd = old.lastRow - totals;
    const AreaMove inner = [&edit, bodyEnd, totals](TB_Engine::TSheetArea& a) {
        // Decided before ShiftArea changes the area, since the comparison is with the old last
        // row.
        const bool atTotals = edit.rows && !edit.deletion && totals > 0 && edit.first == bodyEnd + 1 &&
                              a.lastRow == bodyEnd && a.firstRow <= bodyEnd;
        if (!TB_Engine::ShiftArea(a, edit, kPartLastRow, kPartLastColumn))
            return false;
        if (atTotals)
            a.lastRow = std::min(kPartLastRow, a.lastRow + edit.count);
        return true;
    };
    const auto deleted = [&edit](int line) {
        // Compares the distance with the count instead of adding count to first, so a large count
        // cannot overflow.
        return edit.deletion && line >= edit.first && line - edit.first < edit.count;
    };
    const bool headerGone = edit.rows && header > 0 && deleted(old.firstRow);
    const bool totalsGone = edit.rows && totals > 0 && deleted(old.lastRow);
    const int headerNow = headerGone ? 0 : header, totalsNow = totalsGone ? 0 : totals;
    // At least one body row must remain. A table of three rows with header and totals that loses
    // its middle row has 2 - 1 - 1 = 0 left and goes.
    if (area.lastRow - area.firstRow + 1 - headerNow - totalsNow < 1)
        return false;

    // The body's elements, the last first, so that the earlier ones stand
    // where they were found.
    const PartElement columns = findElement(text, "tableColumns", table.close, table.end);
    if (!edit.rows && columns.found())
    {
        std::vector<PartElement> list = findElements(text, "tableColumn", columns.close, columns.end);
        const int width = area.lastColumn - area.firstColumn + 1;
        // The columns are matched to the sheet's by position, so this is done just when there is
        // one element for each column of the old area.
        if (list.size() == static_cast<size_t>(old.lastColumn - old.firstColumn + 1))
        {
            std::vector<std::string> names;
            // New columns are numbered on from the highest id found, so they meet none of the ids
            // that could be read.
            int lastId = 0;
            for (const PartElement& c : list)
            {
                names.push_back(attributeOf(text, c, "name"));
                int id = 0;
                if (smallNumber(attributeOf(text, c, "id"), id))
                    lastId = std::max(lastId, id);
            }
            std::string edited;
            // at is the first position not yet copied. Columns are copied together with the text
            // before them, so white space between the elements is kept.
            size_t at = columns.close + 1;
            const std::string name = list.front().name;
            // Where the new columns go, counted from the table's first. Zero or less means that
            // the table was moved as a whole and gains none.
            const int inserted = edit.first - old.firstColumn;
            int made = 0;
            for (size_t j = 0; j <= list.size(); ++j)
            {
                const int column = old.firstColumn + static_cast<int>(j);
                if (!edit.deletion && inserted > 0 && static_cast<int>(j) == inserted)
                    for (int k = 0; k < edit.count && made < width; ++k, ++made)
                        edited += "<" + name + " id=\"" + std::to_string(++lastId) + "\" name=\"" +
                                  freeColumnName(names) + "\"/>";
                if (j == list.size())
                    break;
                const size_t next = list[j].end;
                // A column is dropped when it was deleted, or when the new width is already
                // filled, as when the sheet's edge cut the table off.
                if (!deleted(column) && made < width)
                {
                    edited.append(text, at, next - at);
                    ++made;
                }
                else
                    edited.append(text, at, list[j].start - at);
                at = next;
            }
            text.replace(columns.close + 1, at - columns.close - 1, edited);
            // The replacement changed the length of the table, so table.end is stale and the
            // search runs without a limit. The count attribute is corrected just where the part
            // has one.
            const PartElement again = findElement(text, "tableColumns", table.close, std::string::npos);
            if (again.found() && hasAttribute(text, again, "count"))
                setAttribute(text, again, "count", std::to_string(width));
        }
    }
    // The table's own sort state follows its filter, which may hold one.
    table = findElement(text, "table", 0, text.size());
    // The table's own sort state is handled before the filter because it stands later in the text.
    // It is looked for behind the filter, so that a sort state inside the filter is not taken for
    // it.
    const PartElement before = findElement(text, "autoFilter", table.close, table.end);
    moveSortState(text, before.found() ? before.end : table.close, table.end, inner);
    table = findElement(text, "table", 0, text.size());
    const PartElement filter = findElement(text, "autoFilter", table.close, table.end);
    if (filter.found())
    {
        moveSortState(text, filter.close, filter.end, inner);
        const PartElement again = findElement(text, "autoFilter", table.close, std::string::npos);
        TB_Engine::TSheetArea filtered;
        // The filter's area is read before moveRef rewrites it, because colId counts from the old
        // first column.
        const bool own = again.found() && parseArea(attributeOf(text, again, "ref"), filtered);
        // A filter hangs on the header row, so without one it is removed whole, as it is when its
        // own area was deleted.
        if (again.found() && (headerNow == 0 || !moveRef(text, again, inner)))
            text.erase(again.start, again.end - again.start);
        else if (own && !edit.rows)
        {
            // A filtered column goes with its column, and is counted from
            // the area's first column again.
            TB_Engine::TSheetArea now = filtered;
            inner(now);
            const PartElement moved = findElement(text, "autoFilter", table.close, std::string::npos);
            const std::vector<PartElement> kept = findElements(text, "filterColumn", moved.close, moved.end);
            for (size_t i = kept.size(); i-- > 0;)
            {
                // One whose number is out of the area's range stays.
                int id = 0;
                if (!smallNumber(attributeOf(text, kept[i], "colId"), id) ||
                    id > filtered.lastColumn - filtered.firstColumn)
                    continue;
                // colId is relative to the filter's first column. In a filter over columns 1 to 4,
                // colId 2 is sheet column 3; if column 2 is deleted it becomes column 2 and gets
                // colId 1. A filter column that was itself deleted is erased.
                int column = filtered.firstColumn + id;
                if (TB_Engine::ShiftLine(column, edit, kPartLastColumn) && column >= now.firstColumn &&
                    column <= now.lastColumn)
                    setAttribute(text, kept[i], "colId", std::to_string(column - now.firstColumn));
                else
                    text.erase(kept[i].start, kept[i].end - kept[i].start);
            }
        }
    }
    // Setting an attribute may change the tag's length, so the table is found again before each of
    // the settings that follow.
    table = findElement(text, "table", 0, text.size());
    if (table.found() && headerGone)
        setAttribute(text, table, "headerRowCount", "0");
    table = findElement(text, "table", 0, text.size());
    if (table.found() && totalsGone)
        setAttribute(text, table, "totalsRowCount", "0");
    table = findElement(text, "table", 0, text.size());
    if (table.found())
        setAttribute(text, table, "ref", areaName(area));
    return true;
}

} // namespace

// Parts are read twice, once as a tree for the areas and the table's features and once as raw
// text, which goes into texts under the relationship id. A part that does not parse is passed over
// and gets no text either.
void XlsxNotes::ReadTableFilters(ORX::OfficeOpenXML::MsXmlArchive& package, const zvstring& sheetPart,
                                 const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                                 SheetFeatures& layout, std::map<zvstring, std::string>& texts)
{
    layout.tableFilters.clear();
    layout.tableHeaders.clear();
    layout.tables.clear();
    texts.clear();
    for (const ORX::OfficeOpenXML::MsoxRelationshipPtr& r : relationships)
    {
        XmlNode table;
        if (!ofType(r, kTableRelType) || !readTarget(package, sheetPart, *r, table))
            continue;
        std::string text;
        if (r->getId() && partBytes(package, sheetPart, *r, text))
            texts[*r->getId()] = text;
        const XmlNode* filter = noteChild(table, u"autoFilter");
        const zvstring* ref = filter ? FindAttribute(*filter, u"ref") : nullptr;
        TB_Engine::TSheetArea area;
        if (ref && XlsxSheetFeatures::AreaOfRef(*ref, area))
            layout.tableFilters.push_back(area);
        // Its header row, which a table has unless it says none.
        const zvstring* whole = FindAttribute(table, u"ref");
        const zvstring* header = FindAttribute(table, u"headerRowCount");
        // One more area from the same variable: the table's whole ref is stored as the header's
        // area, and a table counts as having a header unless it says "0".
        if (whole && XlsxSheetFeatures::AreaOfRef(*whole, area) && (!header || *header != zvstring(L"0")))
            layout.tableHeaders.push_back(area);
        // The table in the engine's form too, for a save as .xls: its area,
        // the name shown, its header and totals rows and its columns' names.
        SheetFeatures::Table kept;
        if (!whole || !XlsxSheetFeatures::AreaOfRef(*whole, kept.area))
            continue;
        const zvstring* name = FindAttribute(table, u"displayName");
        // The displayed name is the one formulas use; the plain name stands in when it is missing
        // or empty.
        if (!name || name->empty())
            name = FindAttribute(table, u"name");
        if (name)
            AppendUnescapedXstring(kept.name, *name);
        kept.headerRow = !header || *header != zvstring(L"0");
        const zvstring* totals = FindAttribute(table, u"totalsRowCount");
        kept.totalsRow = totals && *totals != zvstring(L"0");
        if (const XmlNode* columns = noteChild(table, u"tableColumns"))
            for (const XmlNode::Child& c : columns->Children())
                if (noteNamed(c, u"tableColumn"))
                {
                    // A column is entered even when it has no name, so that the list's length can
                    // be compared with the table's width at the end.
                    kept.columns.emplace_back();
                    if (const zvstring* column = FindAttribute(c.second, u"name"))
                        AppendUnescapedXstring(kept.columns.back(), *column);
                }
        // Its filter's columns, from the table's first column.
        if (filter)
            for (const XmlNode::Child& c : filter->Children())
            {
                SheetFeatures::FilterColumn column;
                if (noteNamed(c, u"filterColumn") && XlsxSheetFeatures::ReadFilterColumn(c.second, column))
                    kept.filterColumns.push_back(column);
            }
        if (const XmlNode* style = noteChild(table, u"tableStyleInfo"))
        {
            if (const zvstring* styleName = FindAttribute(*style, u"name"))
                AppendUnescapedXstring(kept.styleName, *styleName);
            const auto flag = [style](const char16_t* attribute) {
                const zvstring* v = FindAttribute(*style, attribute);
                return v && (*v == zvstring(L"1") || *v == zvstring(L"true"));
            };
            kept.firstColumn = flag(u"showFirstColumn");
            kept.lastColumn = flag(u"showLastColumn");
            kept.rowStripes = flag(u"showRowStripes");
            kept.columnStripes = flag(u"showColumnStripes");
        }
        // The engine's form needs a name and one column entry for each column of the area. A table
        // that fails this is left out of tables, but its filter and header areas stay in the lists
        // filled above.
        if (kept.name.m_ulCount > 0 &&
            kept.columns.size() == static_cast<size_t>(kept.area.lastColumn - kept.area.firstColumn + 1))
            layout.tables.push_back(kept);
    }
}

// Copies the part in pieces. at is the first position not yet copied, and the loop moves it
// forward past each element, so what no branch changes goes over byte for byte. The element's name
// is matched as written, with its prefix if it has one.
std::string XlsxNotes::MoveComments(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits,
                                    const char* element)
{
    const std::string open = std::string("<") + element, close = std::string("</") + element + ">";
    std::string out;
    out.reserve(part.size());
    size_t at = 0;
    for (size_t start = part.find(open); start != std::string::npos; start = part.find(open, at))
    {
        const size_t after = start + open.size();
        // The name goes on, as in "<comments", so this is another element: its beginning is copied
        // and the search continues inside it.
        if (after >= part.size() || !nameEnds(part[after]))
        {
            out.append(part, at, after - at);
            at = after;
            continue;
        }
        const size_t tagEnd = part.find('>', after);
        // A tag or element that is not closed ends the loop, and the rest is copied unchanged
        // behind it.
        if (tagEnd == std::string::npos)
            break;
        size_t end = part[tagEnd - 1] == '/' ? tagEnd + 1 : part.find(close, tagEnd);
        if (end == std::string::npos)
            break;
        if (part[tagEnd - 1] != '/')
            end += close.size();
        const std::pair<size_t, size_t> ref = attributeValue(part, after, tagEnd, "ref");
        int row = 0, column = 0;
        // Without a readable cell there is nothing to move, and the element is kept as it stands.
        if (ref.first == std::string::npos ||
            !parseCellName(part.substr(ref.first, ref.second - ref.first), row, column))
        {
            out.append(part, at, end - at);
            at = end;
            continue;
        }
        if (!movedNoteCell(row, column, edits))
        {
            // Copies up to the element and then steps over it, which drops the comment of a
            // deleted cell with its text.
            out.append(part, at, start - at);
            at = end;
            continue;
        }
        // Just the value of ref is exchanged; the tag before it and the rest of the element are
        // copied around the new name.
        out.append(part, at, ref.first - at);
        out += cellName(row, column);
        out.append(part, ref.second, end - ref.second);
        at = end;
    }
    out.append(part, at, std::string::npos);
    return out;
}

// The edits are applied one at a time, each to the text the one before it left. Those with no
// count or a negative first line are skipped. On false the part may hold the result of the earlier
// edits, so it must not be written back as a table.
bool XlsxNotes::MoveTable(std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits)
{
    for (const TB_Engine::SheetLineEdit& e : edits)
        if (e.count > 0 && e.first >= 0 && !moveTableOnce(part, e))
            return false;
    return true;
}

namespace {

// An attribute's value with its character references and the five named
// ones read, as UTF-16.
zvstring attributeText(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i)
    {
        const size_t end = value[i] == '&' ? value.find(';', i) : std::string::npos;
        // An ampersand without a semicolon within ten characters is taken as a plain character.
        if (end == std::string::npos || end - i > 10)
        {
            out.push_back(value[i]);
            continue;
        }
        const std::string entity = value.substr(i + 1, end - i - 1);
        static const std::pair<const char*, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool read = false;
        for (const auto& n : named)
            if (entity == n.first)
            {
                out.push_back(n.second);
                read = true;
            }
        if (!read && entity.size() > 1 && entity[0] == '#')
        {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string digits = entity.substr(hex ? 2 : 1);
            char* stop = nullptr;
            const unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // The whole of the digits must parse, and the code must be a Unicode code point other
            // than zero. "&#xE9;" gives 0xE9, written as the two bytes C3 A9.
            if (stop && *stop == 0 && code > 0 && code <= 0x10FFFF)
            {
                // UTF-8 of the code point.
                if (code < 0x80)
                    out.push_back(static_cast<char>(code));
                else if (code < 0x800)
                {
                    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                }
                else if (code < 0x10000)
                {
                    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                }
                else
                {
                    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                }
                read = true;
            }
        }
        // An entity that is not known stays in the text: the ampersand is copied and the
        // characters behind it follow one by one.
        if (!read)
        {
            out.push_back(value[i]);
            continue;
        }
        // Goes on behind the semicolon, so what was just decoded is not read again: "&amp;lt;"
        // gives the text "&lt;" and not "<".
        i = end;
    }
    return ORX::FromUtf8(out);
}

// Compares as freeColumnName does, folding the 26 ASCII letters; other letters must be the same in
// both.
bool sameName(const zvstring& a, const zvstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto lower = [](unsigned short c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned short>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Units from 0x80 up count as part of a name, so names in other scripts, surrogate pairs included,
// are taken whole.
bool tableNameUnit(unsigned short c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '\\' || c >= 0x80;
}

// A column's name in a structured reference, its escapes ("'[", "']",
// "'#", "''") read.
zvstring columnName(const zvstring& text)
{
    zvstring out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // An apostrophe hands its place to the character behind it: "a'[b" gives "a[b" and "''"
        // gives one apostrophe. One at the very end has nothing behind it and is kept.
        if (text[i] == '\'' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

// Where the bracket opened at open closes (its escapes and nested
// brackets passed); npos when it does not.
size_t closingBracket(const zvstring& text, size_t open)
{
    // The position given must be that of an opening bracket, so that the depth becomes 1 at once
    // and returns to 0 at its partner.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i)
    {
        // Steps over the escaped character as well, so that a bracket in a column's name is not
        // counted.
        if (text[i] == '\'')
            ++i;
        else if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return i;
    }
    return zvstring::npos;
}

// The columns a structured reference's brackets name: the text inside its
// outer brackets is one column, an item ("#All"), or items in brackets.
std::vector<zvstring> referencedColumns(const zvstring& inside)
{
    std::vector<zvstring> columns;
    size_t first = 0;
    while (first < inside.size() && inside[first] == ' ')
        ++first;
    if (first == inside.size())
        return columns;
    // Without an inner bracket the whole is one column, or an item such as "#All", which names no
    // column.
    if (inside[first] != '[')
    {
        if (inside[first] != '#')
            columns.push_back(columnName(inside));
        return columns;
    }
    // "[#Totals],[Sales]" gives "Sales", and a range "[A]:[C]" gives its two ends. Separators
    // between the brackets are passed over.
    for (size_t i = first; i < inside.size(); ++i)
    {
        if (inside[i] != '[')
            continue;
        const size_t close = closingBracket(inside, i);
        if (close == zvstring::npos)
            break;
        const zvstring item = inside.substr(i + 1, close - i - 1);
        if (!item.empty() && item[0] != '#')
            columns.push_back(columnName(item));
        i = close;
    }
    return columns;
}

} // namespace

// Finds out what the edits would take from a table, without changing its part. It gives false both
// when nothing is lost and when the table cannot be read well enough to say, so false calls for no
// change to formulas. It has to be asked with the part as it was before the move.
bool XlsxNotes::LossOfTable(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits,
                            TableLoss& loss)
{
    loss = TableLoss();
    const PartElement table = findElement(part, "table", 0, part.size());
    TB_Engine::TSheetArea area;
    if (!table.found() || !parseArea(attributeOf(part, table, "ref"), area))
        return false;
    loss.name = attributeText(attributeOf(part, table, "displayName"));
    if (loss.name.empty())
        loss.name = attributeText(attributeOf(part, table, "name"));
    std::string moved = part;
    // Tried out on a copy, since MoveTable rewrites its argument.
    if (!MoveTable(moved, edits))
    {
        loss.whole = true;
        return !loss.name.empty();
    }
    const PartElement columns = findElement(part, "tableColumns", table.close, table.end);
    if (!columns.found())
        return false;
    const std::vector<PartElement> list = findElements(part, "tableColumn", columns.close, columns.end);
    if (list.size() != static_cast<size_t>(area.lastColumn - area.firstColumn + 1))
        return false;
    for (size_t j = 0; j < list.size(); ++j)
    {
        // The column is followed through the edits in order, as its number changes with each. Row
        // edits and those MoveTable skips are passed over, and once a column is deleted the short
        // circuit stops further shifts.
        int column = area.firstColumn + static_cast<int>(j);
        bool kept = true;
        for (const TB_Engine::SheetLineEdit& e : edits)
            kept = kept && (e.rows || e.count <= 0 || e.first < 0 || TB_Engine::ShiftLine(column, e, kPartLastColumn));
        if (!kept)
            loss.columns.push_back(attributeText(attributeOf(part, list[j], "name")));
    }
    return !loss.name.empty() && !loss.columns.empty();
}

// Goes through the formula once from left to right and builds a new text. A structured reference
// to a lost table or column becomes "#REF!" with its brackets, so "SUM(Sales[Q1])" becomes
// "SUM(#REF!)" when Q1 is gone. The formula is written just when something changed, and the result
// says so.
bool XlsxNotes::BreakTableReferences(zvstring& formula, const std::vector<TableLoss>& losses)
{
    if (losses.empty())
        return false;
    zvstring out;
    bool changed = false;
    size_t i = 0;
    while (i < formula.size())
    {
        const unsigned short c = formula[i];
        if (c == '"' || c == '\'')
        {
            // A text or a quoted sheet name, whose doubled quotes stay in it.
            size_t end = i + 1;
            while (end < formula.size() && !(formula[end] == c && (end + 1 >= formula.size() || formula[end + 1] != c)))
                end += formula[end] == c ? 2 : 1;
            end = std::min(end + 1, formula.size());
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        // A name begins where the character before it is neither part of a name nor a closing
        // bracket. The latter marks a name in another workbook, as in "[1]Sales", which is not
        // this workbook's table.
        if (!tableNameUnit(c) || (i > 0 && (tableNameUnit(formula[i - 1]) || formula[i - 1] == ']')))
        {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < formula.size() && tableNameUnit(formula[end]))
            ++end;
        // A name counts as a table's just when a bracket follows directly and is closed; otherwise
        // close stays npos and the name is copied.
        const size_t close = end < formula.size() && formula[end] == '[' ? closingBracket(formula, end) : zvstring::npos;
        const TableLoss* lost = nullptr;
        if (close != zvstring::npos)
            for (const TableLoss& loss : losses)
                if (sameName(loss.name, formula.substr(i, end - i)))
                    lost = &loss;
        bool broken = lost && lost->whole;
        // One lost column among those named is enough to break the reference as a whole.
        if (lost && !broken)
            for (const zvstring& column : referencedColumns(formula.substr(end + 1, close - end - 1)))
                for (const zvstring& gone : lost->columns)
                    broken = broken || sameName(column, gone);
        if (broken)
        {
            out += zvstring(L"#REF!");
            changed = true;
            i = close + 1;
            continue;
        }
        // Another table's brackets go as they are: their escapes are no
        // quotes.
        const size_t to = close != zvstring::npos ? close + 1 : end;
        out.append(formula, i, to - i);
        i = to;
    }
    if (changed)
        formula = out;
    return changed;
}

bool XlsxNotes::BreakTableFormulas(std::string& part, const std::vector<TableLoss>& losses)
{
    if (losses.empty())
        return false;
    return MoveTableFormulas(part, [&losses](zvstring& formula) { return BreakTableReferences(formula, losses); });
}

// The callback gets a formula decoded from the part's text and says whether it changed it; just
// then is the text escaped and written back. Formulas that are not changed keep their bytes.
bool XlsxNotes::MoveTableFormulas(std::string& part, const std::function<bool(zvstring&)>& move)
{
    const PartElement table = findElement(part, "table", 0, part.size());
    const PartElement columns = table.found() ? findElement(part, "tableColumns", table.close, table.end) : PartElement();
    if (!columns.found())
        return false;
    bool changed = false;
    // The last first, so that the earlier ones stand where they were found.
    const std::vector<PartElement> list = findElements(part, "tableColumn", columns.close, columns.end);
    for (size_t j = list.size(); j-- > 0;)
        for (const char* local : {"totalsRowFormula", "calculatedColumnFormula"})
        {
            const PartElement f = findElement(part, local, list[j].close, list[j].end);
            if (!f.found() || part[f.close - 1] == '/')
                continue;
            // The last "<" within the element is that of its end tag, so the text between is the
            // formula.
            const size_t from = f.close + 1, to = part.rfind('<', f.end - 1);
            zvstring formula = attributeText(part.substr(from, to - from));
            if (!move(formula))
                continue;
            std::string text;
            // In an element's text these three characters are escaped; quotes may stay as they
            // are.
            for (const char c : ORX::ToUtf8(formula))
                text += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;")
                                                                                            : std::string(1, c);
            part.replace(from, to - from, text);
            changed = true;
        }
    return changed;
}

// Serves two kinds of part, VML drawings and control properties, by looking for the elements of
// both. Changes are collected first and applied afterwards, so the positions stay right while the
// part is searched and the order of the searches does not matter.
bool XlsxNotes::MoveControlFormulas(std::string& part, const std::function<bool(zvstring&)>& move)
{
    struct Change
    {
        size_t at, length;
        std::string text;
    };
    std::vector<Change> changes;
    // With a quote given, that character is escaped too, as it would end the attribute it stands
    // in. Element text passes 0.
    const auto escaped = [](const zvstring& formula, char quote) {
        std::string text;
        for (const char c : ORX::ToUtf8(formula))
            text += c == '&'                 ? std::string("&amp;")
                    : c == '<'               ? std::string("&lt;")
                    : c == '>'               ? std::string("&gt;")
                    : quote && c == quote    ? std::string(c == '"' ? "&quot;" : "&apos;")
                                             : std::string(1, c);
        return text;
    };
    // A VML drawing: the formulas of its shapes' client data.
    for (const char* local : {"FmlaLink", "FmlaRange", "FmlaTxbx", "FmlaGroup", "FmlaPict"})
        for (const PartElement& e : findElements(part, local, 0, part.size()))
        {
            if (part[e.close - 1] == '/')
                continue;
            // The end tag is the name with three more characters, "</" and ">", so this is where
            // the element's text ends.
            const size_t from = e.close + 1, to = e.end - (e.name.size() + 3);
            zvstring formula = attributeText(part.substr(from, to - from));
            if (move(formula))
                changes.push_back({from, to - from, escaped(formula, 0)});
        }
    // A control's properties part: the cells it links to and lists from.
    const PartElement root = findElement(part, "formControlPr", 0, part.size());
    if (root.found())
        for (const char* name : {"fmlaLink", "fmlaRange", "fmlaTxbx", "fmlaGroup"})
        {
            const std::pair<size_t, size_t> at = attributeValue(part, root.start, root.close, name);
            if (at.first == std::string::npos)
                continue;
            zvstring formula = attributeText(part.substr(at.first, at.second - at.first));
            // The character before the value is the quote that opened it, and so the one that must
            // be escaped.
            if (move(formula))
                changes.push_back({at.first, at.second - at.first, escaped(formula, part[at.first - 1])});
        }
    if (changes.empty())
        return false;
    // From the back to the front, so that a replacement of another length does not shift those
    // still to be made.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.at > b.at; });
    for (const Change& c : changes)
        part.replace(c.at, c.length, c.text);
    return true;
}

std::string XlsxNotes::MoveDrawing(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits)
{
    if (edits.empty())
        return part;
    struct Change
    {
        size_t at, length;
        std::string text;
    };
    std::vector<Change> changes;
    // Where the text of a corner's child stands, and its number.
    struct Value
    {
        size_t at = std::string::npos, length = 0;
        int value = 0;
    };
    // A line must be a number; an offset (EMUs) is only replaced, by 0.
    const auto valueOf = [&part](const PartElement& corner, const char* local, Value& v) {
        // Gives false for a child that is missing or has no content, and the anchor as a whole is
        // then left alone.
        const PartElement e = findElement(part, local, corner.close, corner.end);
        if (!e.found() || part[e.close - 1] == '/')
            return false;
        v.at = e.close + 1;
        v.length = e.end - (e.name.size() + 3) - v.at;
        const bool line = std::string(local) == "col" || std::string(local) == "row";
        // An offset that is no small number, such as a negative one, is accepted all the same: the
        // 1 is just a filler, because an offset's value is not used later, only its place in the
        // text.
        return smallNumber(part.substr(v.at, v.length), v.value) || (!line && (v.value = 1, true));
    };
    const PartElement root = findElement(part, "wsDr", 0, part.size());
    if (!root.found() || part[root.close - 1] == '/')
        return part;
    // An absoluteAnchor is tied to no cell, so it is not looked for.
    for (const char* kind : {"twoCellAnchor", "oneCellAnchor"})
        for (const PartElement& anchor : findElements(part, kind, root.close, root.end))
        {
            const bool two = kind[0] == 't';
            const std::string editAs = attributeOf(part, anchor, "editAs");
            // Fixed on the sheet although it names cells, so moving the lines must not move it.
            if (two && editAs == "absolute")
                continue;
            const bool keepSize = !two || editAs == "oneCell";
            const PartElement from = findElement(part, "from", anchor.close, anchor.end);
            const PartElement to = two && from.found() ? findElement(part, "to", from.end, anchor.end) : PartElement();
            if (!from.found() || (two && !to.found()))
                continue;
            // Column, its offset, row, its offset; then the far corner's.
            Value v[8];
            bool read = true;
            for (int c = 0; c < (two ? 2 : 1) && read; ++c)
            {
                const PartElement& corner = c == 0 ? from : to;
                read = valueOf(corner, "col", v[4 * c]) && valueOf(corner, "colOff", v[4 * c + 1]) &&
                       valueOf(corner, "row", v[4 * c + 2]) && valueOf(corner, "rowOff", v[4 * c + 3]);
            }
            if (!read)
                continue;
            // A one-cell anchor has no far corner: it keeps its size.
            int lines[4] = {v[0].value, v[2].value, two ? v[4].value : 0, two ? v[6].value : 0};
            bool startsAfterDeletion[4] = {false, false, false, false};
            TB_Engine::MoveAnchorCorners(lines, keepSize, edits, kPartLastRow, kPartLastColumn, startsAfterDeletion);
            for (int k = 0; k < (two ? 4 : 2); ++k)
            {
                const Value& line = v[2 * k];
                if (lines[k] != line.value)
                    changes.push_back({line.at, line.length, std::to_string(lines[k])});
                // An offset that already reads "0" is not recorded, so a drawing without a real
                // change is given back as it came.
                if (startsAfterDeletion[k] && part.compare(v[2 * k + 1].at, v[2 * k + 1].length, "0") != 0)
                    changes.push_back({v[2 * k + 1].at, v[2 * k + 1].length, "0"});
            }
        }
    if (changes.empty())
        return part;
    // The two kinds of anchor were gathered one after the other, so the list is not in the order
    // of the text and has to be sorted before it is applied from the back.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.at > b.at; });
    std::string out = part;
    for (const Change& c : changes)
        out.replace(c.at, c.length, c.text);
    return out;
}

// Copies the drawing and hands each closed v:shape to moveNoteShape, which moves notes and
// controls alike and gives false for a note whose cell was deleted. Such a shape is left out of
// the result, in step with MoveComments, which drops its comment.
std::string XlsxNotes::MoveNotesDrawing(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits)
{
    std::string out;
    out.reserve(part.size());
    size_t at = 0;
    for (size_t start = part.find("<v:shape"); start != std::string::npos; start = part.find("<v:shape", at))
    {
        const size_t after = start + 8;
        // "<v:shapetype" begins in the same way and is told apart by the character behind the
        // name.
        const size_t tagEnd = after < part.size() && nameEnds(part[after]) ? part.find('>', after) : std::string::npos;
        const size_t close = tagEnd == std::string::npos || part[tagEnd - 1] == '/' ? std::string::npos
                                                                                     : part.find("</v:shape>", tagEnd);
        // A shape type, a shape closed in its own tag or one without an end tag is no candidate.
        // Just its beginning is copied, and the search goes on from there.
        if (close == std::string::npos)
        {
            out.append(part, at, after - at);
            at = after;
            continue;
        }
        // Ten is the length of the end tag "</v:shape>", so the block holds the shape from its
        // first to its last character.
        const size_t end = close + 10;
        std::string block = part.substr(start, end - start);
        out.append(part, at, start - at);
        if (moveNoteShape(block, edits))
            out += block;
        at = end;
    }
    out.append(part, at, std::string::npos);
    return out;
}

} // namespace XlsXFilter
} // namespace ORX
