// The listing of a workbook opened into the engine, shared by xls-open and
// xlsx-open: per sheet "Name<TAB>used range" ("empty", or "chart" for a
// chart sheet), then each cell in row order as
// "Name!A1<TAB>type<TAB>display text<TAB>formula text". TAB, LF and CR in
// texts are written as \t, \n, \r, and a text ends at its first U+0000.
#include "tools/zelvane/WorkbookListing.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/zip/ZipRewrite.h"
#include "openxml/xlsx/XlsxWorksheet.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace zelvane {

using namespace ORX::TB_Engine;

namespace {

// An empty cell that carries a formula the .xlsx filter keeps as text (its
// kind 5 empty value marks it).
bool KeptFormulaAt(const ORX::TB_Engine::ISpreadSheet& sheet, const ORX::TB_Engine::TCell& cell)
{
    ORX::zvstring text;
    return cell.value.type == ORX::TB_Engine::TCellData::EEmptyAlt &&
           ORX::XlsXFilter::KeptFormulaText(sheet, cell.Row(), cell.Col(), text);
}


// Writes the UTF-8 form of the units up to the first U+0000, with TAB, LF
// and CR as \t, \n, \r, to `to`, which has room for three bytes a unit;
// returns the end. CsException 1 when the units are not valid UTF-16 (past
// a U+0000 too).
char* escape(char* to, const unsigned short* units, uint32_t count)
{
    bool ended = false;
    uint32_t i = 0;
    while (i < count)
    {
        uint32_t c = units[i++];
        // Printable ASCII, most of any text, goes straight through.
        if (c - 0x20 < 0x60 && !ended)
        {
            *to++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
        {
            // Only a high surrogate followed by a low one forms a character.
            if (c > 0xDBFF || i >= count || units[i] < 0xDC00 || units[i] > 0xDFFF)
                throw CsException(1);
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00u);
        }
        if (ended || c == 0)
        {
            ended = true;
            continue;
        }
        if (c < 0x80)
        {
            const char escaped = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : 0;
            if (escaped)
            {
                *to++ = '\\';
                *to++ = escaped;
            }
            else
                *to++ = static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            *to++ = static_cast<char>(0xC0 | (c >> 6));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            *to++ = static_cast<char>(0xE0 | (c >> 12));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            *to++ = static_cast<char>(0xF0 | (c >> 18));
            *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return to;
}

uint32_t unitCount(const CsString& s)
{
    return s.m_pBuffer ? s.m_ulCount : 0;
}

std::string escaped(const CsString& s)
{
    std::string text(3 * size_t(unitCount(s)), '\0');
    text.resize(static_cast<size_t>(escape(&text[0], s.m_pBuffer, unitCount(s)) - text.data()));
    return text;
}

// The listing, gathered in one buffer and written in large pieces. Only
// whole lines go out: when an error leaves midway, the lines before it are
// written and the unfinished one is dropped.
class Listing
{
public:
    // toOutput false: the whole lines are kept in memory, for writeKept.
    explicit Listing(bool toOutput = true)
        : m_data(new char[kChunk * 2]), m_capacity(kChunk * 2), m_toOutput(toOutput)
    {
        // The letters of the 256 columns a sheet can have, made once.
        for (int col = 0; col < kColumns; ++col)
        {
            char* end = m_letters[col] + sizeof m_letters[col];
            char* p = end;
            for (int c = col + 1; c > 0; c = (c - 1) / 26)
                *--p = static_cast<char>('A' + (c - 1) % 26);
            m_letterCount[col] = static_cast<unsigned char>(end - p);
            std::memmove(m_letters[col], p, m_letterCount[col]);
        }
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing()
    {
        if (m_toOutput)
            write();
    }

    void put(const char* s, size_t n)
    {
        std::memcpy(room(n), s, n);
        m_size += n;
    }
    void put(const char* s) { put(s, std::strlen(s)); }
    // A sheet name of at most kRun bytes is copied as a run of kRun.
    static constexpr size_t kRun = 32;
    void put(const std::string& s) { put(s.data(), s.size()); }
    void put(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    void putEscaped(const CsString& s)
    {
        char* at = room(3 * size_t(unitCount(s)));
        m_size += static_cast<size_t>(escape(at, s.m_pBuffer, unitCount(s)) - at);
    }
    // Room for n bytes at the end; finish(end) takes what was written there.
    char* reserve(size_t n) { return room(n); }
    void finish(const char* end) { m_size = static_cast<size_t>(end - m_data.get()); }
    // A1 form of a zero-based cell.
    void putAddress(int row, int col) { finish(writeAddress(room(kAddressRoom), row, col)); }
    // The A1 form written at `to`, which has room for kAddressRoom bytes;
    // returns its end. A row's cells come one after another, so the row's
    // digits are kept from its first cell.
    char* writeAddress(char* to, int row, int col)
    {
        if (row != m_row)
        {
            char* end = m_rowDigits + sizeof m_rowDigits;
            char* p = end;
            for (unsigned r = static_cast<unsigned>(row) + 1; r > 0 && p > m_rowDigits; r /= 10)
                *--p = static_cast<char>('0' + r % 10);
            m_rowLength = static_cast<size_t>(end - p);
            std::memmove(m_rowDigits, p, m_rowLength);
            m_row = row;
        }
        if (col >= 0 && col < kColumns)
        {
            // Two bytes go whole: the second is written over when the
            // column has one letter.
            std::memcpy(to, m_letters[col], 2);
            to += m_letterCount[col];
        }
        else
        {
            char letters[8];
            char* end = letters + sizeof letters;
            char* q = end;
            for (int c = col + 1; c > 0 && q > letters; c = (c - 1) / 26)
                *--q = static_cast<char>('A' + (c - 1) % 26);
            while (q < end)
                *to++ = *q++;
        }
        // The digits buffer goes whole: what lies past the row's digits is
        // written over next.
        std::memcpy(to, m_rowDigits, sizeof m_rowDigits);
        return to + m_rowLength;
    }
    static const size_t kAddressRoom = 8 + 12;
    // A line written through reserve and finish has ended.
    void lineEnded()
    {
        m_whole = m_size;
        if (m_whole >= kChunk)
            write();
    }
    // Writes this listing's whole lines, then the whole lines that `kept`
    // (a listing in memory) holds.
    void writeKept(Listing& kept)
    {
        write();
        kept.write();
        for (const std::string& piece : kept.m_kept)
            std::fwrite(piece.data(), 1, piece.size(), stdout);
        kept.m_kept.clear();
    }
    void endLine()
    {
        put('\n');
        lineEnded();
    }

private:
    static const size_t kChunk = 1 << 16;
    static const int kColumns = 256;

    char* room(size_t n)
    {
        if (m_capacity - m_size < n)
        {
            const size_t capacity = std::max(2 * m_capacity, m_size + n);
            std::unique_ptr<char[]> grown(new char[capacity]);
            std::memcpy(grown.get(), m_data.get(), m_size);
            m_data.swap(grown);
            m_capacity = capacity;
        }
        return m_data.get() + m_size;
    }
    void write()
    {
        if (m_toOutput)
            std::fwrite(m_data.get(), 1, m_whole, stdout);
        else if (m_whole)
            m_kept.emplace_back(m_data.get(), m_whole);
        std::memmove(m_data.get(), m_data.get() + m_whole, m_size - m_whole);
        m_size -= m_whole;
        m_whole = 0;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_capacity;
    const bool m_toOutput;
    std::vector<std::string> m_kept; // whole lines of a listing in memory, in order
    size_t m_size = 0;
    size_t m_whole = 0; // the end of the last whole line
    int m_row = -1;     // the row whose digits m_rowDigits holds
    char m_rowDigits[12] = {};
    size_t m_rowLength = 0;
    char m_letters[kColumns][2];
    unsigned char m_letterCount[kColumns];
};

// The escaped texts of shared strings shown as stored, each made at its
// first use: a text shared by many cells is escaped once and copied after,
// without reading the string itself again. Long texts are escaped each time
// instead of kept.
class SharedTexts
{
public:
    explicit SharedTexts(const TB_StringTable& strings) : m_places(strings.Count()) {}

    // Writes the text of index when it was made before; false otherwise.
    bool putMade(Listing& out, int index)
    {
        if (index < 0 || static_cast<size_t>(index) >= m_places.size())
            return false;
        const Place& place = m_places[static_cast<size_t>(index)];
        if (place.at == kNotMade)
            return false;
        out.put(m_text.data() + place.at, place.length);
        return true;
    }
    void put(Listing& out, int index, const CsString& text)
    {
        if (index >= 0 && static_cast<size_t>(index) < m_places.size())
        {
            Place& place = m_places[static_cast<size_t>(index)];
            if (place.at != kNotMade)
            {
                out.put(m_text.data() + place.at, place.length);
                return;
            }
            const uint32_t units = unitCount(text);
            if (units <= kLongest && m_text.size() < kNotMade - 3 * kLongest)
            {
                const size_t at = m_text.size();
                m_text.resize(at + 3 * size_t(units));
                char* start = &m_text[0] + at;
                const size_t length = static_cast<size_t>(escape(start, text.m_pBuffer, units) - start);
                m_text.resize(at + length);
                place.at = static_cast<uint32_t>(at);
                place.length = static_cast<uint32_t>(length);
                out.put(m_text.data() + at, length);
                return;
            }
        }
        out.putEscaped(text);
    }

private:
    static const uint32_t kLongest = 64;
    static const uint32_t kNotMade = UINT32_MAX;
    struct Place
    {
        uint32_t at = kNotMade;
        uint32_t length = 0;
    };
    std::vector<Place> m_places;
    std::string m_text;

public:
    // The cell format last looked up and its number format.
    int formatIndex = INT_MIN;
    const ExcelContentFormat* format = nullptr;
    // Whether that format shows every number as a plain number (1) or none
    // (0), when a format of one number section says so for all; -1 when not
    // known.
    int simpleNumbers = -1;
    // Whether it shows texts as stored (1) or not (0); -1 when not known.
    int textsStored = -1;
};

void putWorkbookString(Listing& out, const CWorkbook& workbook, int id)
{
    std::unique_ptr<CsString> word(workbook.StringProvider()->CreateWorkbookString(id));
    if (word)
        out.putEscaped(*word);
}

// The value as the grid shows it, through the workbook's formatter (general
// for a cell without a number format); text is a reused scratch string.
void putDisplay(Listing& out, const CWorkbook& workbook, const TCell& cell, const GridContentFormatter& formatter,
                const ExcelContentFormat& general, CsString& text, SharedTexts& shared)
{
    const TCellData& v = cell.value;
    switch (v.type)
    {
    case TCellData::EError:
        putWorkbookString(out, workbook, ErrorKindStringId(v.GetErrorKind()));
        return;
    case TCellData::EBoolean:
        putWorkbookString(out, workbook, v.GetBoolean() ? 0 : 1);
        return;
    case TCellData::EEmpty:
        return;
    default:
        break;
    }
    // Neighbouring cells mostly share their format: the last one found is
    // kept.
    if (cell.formatIndex != shared.formatIndex)
    {
        shared.formatIndex = cell.formatIndex;
        shared.format = nullptr;
        shared.simpleNumbers = -1;
        shared.textsStored = -1;
        if (cell.formatIndex >= 0 && cell.formatIndex < workbook.CellFormatTable().Count())
        {
            const int content = workbook.CellFormatTable().GetLForOutput(cell.formatIndex).contentFormatIndex;
            if (content >= 0 && content < workbook.FormatTable().Count())
                shared.format = workbook.FormatTable().GetL(content);
        }
    }
    const ExcelContentFormat* format = shared.format;
    if (v.type == TCellData::EString)
    {
        // Whether a text shows as stored depends on the format alone; a
        // text written before is copied without being looked up.
        if (shared.textsStored != 0)
        {
            if (shared.textsStored > 0 && shared.putMade(out, v.GetStringIndex()))
                return;
            if (const CsString* stored = formatter.ShownAsStored(v, format ? format : &general))
            {
                shared.textsStored = 1;
                shared.put(out, v.GetStringIndex(), *stored);
                return;
            }
            shared.textsStored = 0;
        }
    }
    else if (v.type == TCellData::ENumber)
    {
        // A number under "General" is plain ASCII in most locales, which
        // needs no escaping: it is written straight into the listing.
        bool simple = shared.simpleNumbers > 0;
        if (shared.simpleNumbers < 0)
        {
            const ExcelContentFormat& f = format ? *format : general;
            simple = formatter.ShownAsSimpleNumber(v.GetNumber(), f);
            // One number section serves every number alike.
            if (f.NumNumericClauses() <= 1)
                shared.simpleNumbers = simple ? 1 : 0;
        }
        if (simple)
        {
            if (const char* end = AppendNumAscii(out.reserve(kAsciiNumberRoom), ShownValue(v.GetNumber())))
            {
                out.finish(end);
                return;
            }
        }
    }
    formatter(v, format ? format : &general, false, text);
    out.putEscaped(text);
}

// The type's word and a TAB written at `to`, which has room for 8 bytes;
// returns the end.
char* writeType(char* to, const TCellData& v)
{
    // Each padded to the 8 bytes copied.
    static const char kWords[][8] = {{'e', 'm', 'p', 't', 'y', '\t'},
                                     {'n', 'u', 'm', 'b', 'e', 'r', '\t'},
                                     {'b', 'o', 'o', 'l', 'e', 'a', 'n', '\t'},
                                     {'t', 'e', 'x', 't', '\t'},
                                     {'e', 'r', 'r', 'o', 'r', '\t'}};
    static const unsigned char kLengths[] = {6, 7, 8, 5, 6};
    const unsigned word = v.type <= TCellData::EError ? v.type : 0;
    std::memcpy(to, kWords[word], 8);
    return to + kLengths[word];
}

} // namespace

// What a listing's pieces are and hold; named, as ListingAhead keeps them.
namespace listing {

// The bounds of the cells a listing shows: those with a value, a formula
// or a formula the .xlsx filter kept as text. bottom -1: none.
struct Bounds
{
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;

    void add(const Bounds& o)
    {
        top = std::min(top, o.top);
        left = std::min(left, o.left);
        bottom = std::max(bottom, o.bottom);
        right = std::max(right, o.right);
    }
};

// A run of a sheet's rows listed as one job: rows first to end - 1. The
// sheet's first piece also writes the sheet's line before its cells.
struct Piece
{
    int sheet;
    int firstRow;
    int endRow;
    bool head;
    // For a head piece: the sheet's bounds when they were found beforehand
    // (side by side, for a sheet of many pieces), else it finds them.
    bool bounded = false;
    Bounds bounds;
};

// The formula cells of a piece and the escaped formula texts made for the
// first `ready` of them while the workbook was recalculated: a formula's
// text depends on the formula and its cell, never on values.
struct PieceFormulas
{
    std::vector<int> keys;     // the cells' keys, in listing order
    std::vector<int> formulas; // their formula indices
    std::string bytes;         // the texts one after another
    std::vector<uint32_t> ends; // where each text ends in bytes
    size_t ready = 0;
};

} // namespace listing

namespace {

using listing::Bounds;
using listing::Piece;
using listing::PieceFormulas;

// Widens bounds by the shown cells of rows first to end - 1; with
// `formulas`, also gathers the formula cells among them.
void addShownCells(const ISpreadSheet& sheet, bool mayKeep, int first, int end, Bounds& bounds,
                   PieceFormulas* formulas = nullptr)
{
    const int formulaCount = sheet.Workbook().FormulaTable().Count();
    const ISpreadSheet::const_iterator stop = sheet.end();
    const int endKey = end > (INT_MAX >> 8) ? INT_MAX : TCell::MakeKey(end, 0);
    for (ISpreadSheet::const_iterator it = sheet.LowerBound(TCell::MakeKey(first, 0)); it != stop && it->first < endKey;
         ++it)
    {
        const TCell& cell = it->second;
        if (formulas && cell.formulaIndex >= 0 && cell.formulaIndex < formulaCount)
        {
            formulas->keys.push_back(cell.key);
            formulas->formulas.push_back(cell.formulaIndex);
        }
        if (cell.value.IsEmpty() && cell.formulaIndex < 0 && !(mayKeep && KeptFormulaAt(sheet, cell)))
            continue;
        const int row = cell.key >> 8, col = cell.key & 0xFF;
        bounds.top = std::min(bounds.top, row);
        bounds.bottom = std::max(bounds.bottom, row);
        bounds.left = std::min(bounds.left, col);
        bounds.right = std::max(bounds.right, col);
    }
}


// The text a formula cell shows: its block's for an array formula or
// data-table cell, else the formula's own as built for display. The scratch
// text and buffers are kept from formula to formula.
class FormulaTexts
{
public:
    const CsString& operator()(const ISpreadSheet& sheet, const Formula& f, int row, int col)
    {
        m_block.reset(ORX::XlsFilter::CreateBlockFormulaText(sheet, f.TokenData(), f.TokenByteLen()));
        if (m_block)
            return *m_block;
        // A cell of an array formula an .xlsx keeps as text.
        ORX::zvstring kept;
        if (f.TokenByteLen() == 5 && f.TokenData()[0] == 0x01 && ORX::XlsXFilter::KeptFormulaText(sheet, row, col, kept))
        {
            m_text.clear();
            m_text.append(kept.data(), static_cast<uint32_t>(kept.size()));
            return m_text;
        }
        f.BuildStringForDisplayPurposes(sheet, TCellRef(row, col), m_text, &m_buffers);
        return m_text;
    }

private:
    std::unique_ptr<CsString> m_block;
    CsString m_text;
    FormulaEvaluation::StringifierBuffers m_buffers;
};

// What listing one sheet takes besides the workbook: the formatter, the
// scratch texts and the caches of one thread.
struct SheetLister
{
    explicit SheetLister(CWorkbook& book)
        : workbook(book), general(0, CsString()), formatter(book.GetDateSystem(), &book.StringTable()),
          shared(book.StringTable())
    {
    }

    void list(Listing& out, ISpreadSheet& sheet, const struct Piece& piece, const PieceFormulas* made = nullptr);

    CWorkbook& workbook;
    const ExcelContentFormat general;
    const GridContentFormatter formatter;
    CsString display;
    SharedTexts shared;
    FormulaTexts formulaText;
    ORX::zvstring kept;
};

void SheetLister::list(Listing& out, ISpreadSheet& sheet, const Piece& piece, const PieceFormulas* made)
{
    std::string name = escaped(sheet.Name());
    if (sheet.GetSheetType() == ISpreadSheet::EChartSheet)
    {
        if (piece.head)
        {
            out.put(name);
            out.put("\tchart");
            out.endLine();
        }
        return;
    }
    // Formula texts kept by the .xlsx filter live in the sheet's filter
    // data: a sheet that keeps none has none to look up for each cell.
    const bool mayKeep = ORX::XlsXFilter::KeepsFormulaText(sheet);
    if (piece.head)
    {
        Bounds bounds = piece.bounds;
        if (!piece.bounded)
            addShownCells(sheet, mayKeep, 0, INT_MAX, bounds);
        const int top = bounds.top, left = bounds.left, bottom = bounds.bottom, right = bounds.right;
        out.put(name);
        if (bottom < 0)
        {
            out.put("\tempty");
            out.endLine();
            return;
        }
        out.put('\t');
        out.putAddress(top, left);
        out.put(':');
        out.putAddress(bottom, right);
        out.endLine();
    }
    name += '!';
    // The name with room to be copied as a run of at least kRun bytes.
    const size_t nameLength = name.size();
    const size_t nameRoom = std::max(nameLength, Listing::kRun);
    name.resize(nameRoom);
    const ISpreadSheet::const_iterator end = sheet.end();
    const int endKey = piece.endRow > (INT_MAX >> 8) ? INT_MAX : TCell::MakeKey(piece.endRow, 0);
    size_t nextMade = 0; // the first text made ahead not yet used
    for (ISpreadSheet::const_iterator it = sheet.LowerBound(TCell::MakeKey(piece.firstRow, 0));
         it != end && it->first < endKey; ++it)
    {
        const TCell& cell = it->second;
        if (cell.value.IsEmpty() && cell.formulaIndex < 0 && !(mayKeep && KeptFormulaAt(sheet, cell)))
            continue;
        const int row = cell.key >> 8, col = cell.key & 0xFF;
        // "Name!A1<TAB>type<TAB>" in one piece of room.
        char* p = out.reserve(nameRoom + Listing::kAddressRoom + 1 + 8);
        if (nameLength <= Listing::kRun)
            std::memcpy(p, name.data(), Listing::kRun);
        else
            std::memcpy(p, name.data(), nameLength);
        p = out.writeAddress(p + nameLength, row, col);
        *p++ = '\t';
        out.finish(writeType(p, cell.value));
        putDisplay(out, workbook, cell, formatter, general, display, shared);
        if (cell.formulaIndex < 0 && !mayKeep)
        {
            // No formula text: the line ends here.
            char* end = out.reserve(2);
            end[0] = '\t';
            end[1] = '\n';
            out.finish(end + 2);
            out.lineEnded();
            continue;
        }
        out.put('\t');
        if (cell.formulaIndex >= 0 && cell.formulaIndex < workbook.FormulaTable().Count())
        {
            while (made && nextMade < made->ready && made->keys[nextMade] < cell.key)
                ++nextMade;
            if (made && nextMade < made->ready && made->keys[nextMade] == cell.key &&
                made->formulas[nextMade] == cell.formulaIndex)
            {
                const uint32_t from = nextMade ? made->ends[nextMade - 1] : 0;
                out.put(made->bytes.data() + from, made->ends[nextMade] - from);
                ++nextMade;
            }
            else
                out.putEscaped(formulaText(sheet, *workbook.FormulaTable().GetL(cell.formulaIndex), row, col));
        }
        else if (mayKeep && ORX::XlsXFilter::KeptFormulaText(sheet, row, col, kept))
        {
            CsString text;
            text.append(kept.data(), static_cast<uint32_t>(kept.size()));
            out.putEscaped(text);
        }
        out.endLine();
    }
}
// A piece listed by a worker thread: its lines in memory until their turn.
struct PieceJob
{
    std::unique_ptr<Listing> listing;
    std::exception_ptr failure;
    bool done = false;
};

// A sheet of more cells than this is listed in pieces of about as many
// cells (its rows cut evenly), so that one large sheet is listed by every
// thread: about half a megabyte of lines each.
constexpr int kPieceCells = 16384;

// The pieces of the workbook in listing order.
std::vector<Piece> cutIntoPieces(CWorkbook& workbook)
{
    std::vector<Piece> pieces;
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        const ISpreadSheet& sheet = *workbook.Sheet(s);
        const int cells = sheet.GetCellCount();
        if (cells <= kPieceCells || sheet.GetSheetType() == ISpreadSheet::EChartSheet)
        {
            pieces.push_back(Piece{s, 0, INT_MAX, true, false, Bounds()});
            continue;
        }
        const int first = sheet.begin()->first >> 8;
        const int last = (--sheet.end())->first >> 8;
        const int64_t rows = int64_t(last) - first + 1;
        const int64_t count = std::min<int64_t>(rows, (int64_t(cells) + kPieceCells - 1) / kPieceCells);
        for (int64_t p = 0; p < count; ++p)
        {
            const int from = p == 0 ? 0 : static_cast<int>(first + rows * p / count);
            const int to = p + 1 == count ? INT_MAX : static_cast<int>(first + rows * (p + 1) / count);
            pieces.push_back(Piece{s, from, to, p == 0, false, Bounds()});
        }
    }
    return pieces;
}

// Finds the bounds of every sheet cut into pieces, each piece's rows by
// one of up to `threads` threads, and hands them to the sheet's head piece:
// its line is written before its cells, and finding them alone would keep
// every other piece of the sheet waiting. A piece that fails (out of
// memory) leaves its sheet's head piece to find them itself. With
// `formulas` (one per piece), each piece's formula cells are gathered too;
// a piece that fails gathers none.
void boundCutSheets(CWorkbook& workbook, std::vector<Piece>& pieces, int threads,
                    std::vector<PieceFormulas>* formulas = nullptr)
{
    std::vector<size_t> cut; // pieces of sheets cut into more than one
    for (size_t k = 0; k < pieces.size(); ++k)
        if ((k + 1 < pieces.size() && pieces[k + 1].sheet == pieces[k].sheet && !pieces[k + 1].head) ||
            !pieces[k].head)
            cut.push_back(k);
    if (cut.empty())
        return;
    std::vector<Bounds> found(cut.size());
    std::unique_ptr<std::atomic<bool>[]> failed(new std::atomic<bool>[cut.size()]);
    for (size_t i = 0; i < cut.size(); ++i)
        failed[i] = false;
    std::atomic<size_t> next(0);
    auto work = [&]() {
        for (size_t i = next.fetch_add(1); i < cut.size(); i = next.fetch_add(1))
        {
            const Piece& piece = pieces[cut[i]];
            const ISpreadSheet& sheet = *workbook.Sheet(piece.sheet);
            PieceFormulas* gathered = formulas ? &(*formulas)[cut[i]] : nullptr;
            try
            {
                addShownCells(sheet, ORX::XlsXFilter::KeepsFormulaText(sheet), piece.firstRow, piece.endRow, found[i],
                              gathered);
            }
            catch (...)
            {
                failed[i] = true;
                if (gathered)
                {
                    gathered->keys.clear();
                    gathered->formulas.clear();
                }
            }
        }
    };
    std::vector<std::thread> running;
    for (int t = 1; t < threads && static_cast<size_t>(t) < cut.size(); ++t)
    {
        try
        {
            running.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            break; // the calling thread finds what is left
        }
    }
    work();
    for (std::thread& t : running)
        t.join();
    // Each sheet's pieces follow its head piece.
    size_t head = 0;
    bool whole = true;
    Bounds bounds;
    for (size_t i = 0; i <= cut.size(); ++i)
    {
        if (i == cut.size() || pieces[cut[i]].head)
        {
            if (i > 0 && whole)
            {
                pieces[head].bounds = bounds;
                pieces[head].bounded = true;
            }
            if (i == cut.size())
                break;
            head = cut[i];
            whole = true;
            bounds = Bounds();
        }
        whole = whole && !failed[i];
        bounds.add(found[i]);
    }
}

} // namespace

// What ListingAhead finds before the recalculation and makes during it.
struct ListingAhead::State
{
    CWorkbook* workbook = nullptr;
    std::vector<Piece> pieces;
    std::vector<PieceFormulas> formulas; // one per piece
    std::vector<int> cellCounts;         // each sheet's, when found
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::atomic<size_t> next{0};      // the next piece whose texts to make
    std::atomic<int64_t> room{0};     // bytes of text that may still be kept

    // Makes the texts of pieces, one piece at a time in listing order,
    // until told to stop or out of room. A text that fails (out of memory,
    // text that is not valid UTF-16) ends its piece's texts: the listing
    // makes it again and fails where it would have.
    void makeTexts()
    {
        FormulaTexts text;
        std::string escapedText;
        for (size_t k = next.fetch_add(1); k < formulas.size(); k = next.fetch_add(1))
        {
            PieceFormulas& made = formulas[k];
            if (made.keys.empty())
                continue;
            const ISpreadSheet& sheet = *workbook->Sheet(pieces[k].sheet);
            const TFormulaTable& table = workbook->FormulaTable();
            try
            {
                made.ends.reserve(made.keys.size());
                for (size_t i = 0; i < made.keys.size(); ++i)
                {
                    if (stop.load(std::memory_order_relaxed))
                        return;
                    const int key = made.keys[i];
                    const CsString& units = text(sheet, *table.GetL(made.formulas[i]), key >> 8, key & 0xFF);
                    escapedText.resize(3 * size_t(unitCount(units)));
                    escapedText.resize(static_cast<size_t>(
                        escape(&escapedText[0], units.m_pBuffer, unitCount(units)) - escapedText.data()));
                    if (room.fetch_sub(static_cast<int64_t>(escapedText.size())) < static_cast<int64_t>(escapedText.size()))
                    {
                        stop.store(true);
                        return;
                    }
                    made.bytes += escapedText;
                    made.ends.push_back(static_cast<uint32_t>(made.bytes.size()));
                    made.ready = i + 1;
                }
            }
            catch (...)
            {
                // The texts made before stay.
            }
        }
    }

    void stopAndJoin()
    {
        stop.store(true);
        for (std::thread& t : threads)
            t.join();
        threads.clear();
    }
};

ListingAhead::ListingAhead() = default;

ListingAhead::~ListingAhead()
{
    if (m_state)
        m_state->stopAndJoin();
}

void ListingAhead::recalculate(CWorkbook& workbook, TB_RecalcEngine& recalculation)
{
    prepare(workbook);
    recalculation.Init(workbook);
    startTexts();
    recalculation.RecalculateLoaded(workbook);
}

void ListingAhead::prepare(CWorkbook& workbook) noexcept
{
    // Only sheets cut into pieces are looked at ahead: their bounds would
    // be found by a walk of their own anyway.
    const unsigned cores = ORX::minizip::UsableCores();
    try
    {
        std::unique_ptr<State> state(new State);
        state->workbook = &workbook;
        state->pieces = cutIntoPieces(workbook);
        if (state->pieces.size() < 2 || cores < 2)
            return;
        state->formulas.resize(state->pieces.size());
        for (int s = 0; s < workbook.SheetCount(); ++s)
            state->cellCounts.push_back(workbook.Sheet(s)->GetCellCount());
        boundCutSheets(workbook, state->pieces, static_cast<int>(std::min(cores, 8u)), &state->formulas);
        m_state = std::move(state);
    }
    catch (...)
    {
        // The listing finds everything itself.
    }
}

void ListingAhead::startTexts() noexcept
{
    if (!m_state || std::all_of(m_state->formulas.begin(), m_state->formulas.end(),
                                [](const PieceFormulas& f) { return f.keys.empty(); }))
        return;
    // The recalculation keeps the calling thread and may use a helper of
    // its own: the texts take the cores left.
    const unsigned cores = ORX::minizip::UsableCores();
    const unsigned threads = cores >= 3 ? std::min(cores - 2, 6u) : 1u;
    // Texts kept for the listing, at most this many bytes in all.
    m_state->room.store(int64_t(64) << 20);
    for (unsigned t = 0; t < threads; ++t)
    {
        try
        {
            m_state->threads.emplace_back([state = m_state.get()] { state->makeTexts(); });
        }
        catch (...)
        {
            break; // fewer threads; the listing makes what is left
        }
    }
}

void listWorkbook(CWorkbook& workbook, ListingAhead* ahead)
{
    Listing out;
    SheetLister lister(workbook);
    // Sheets are cut into pieces of rows (a small sheet is one), listed side
    // by side when there are two or more: the calling thread lists the next
    // piece that no worker has taken straight to the output, and the workers
    // list the pieces after it into memory, at most a window of pieces ahead
    // of the output. The lines go out in order, and a failure ends the
    // listing where listing one sheet after the other ends it: after the
    // whole lines before the failing one.
    // Pieces cut, bounded and given formula texts during the recalculation
    // are taken as they are; a sheet whose count of cells changed since is
    // bounded again and its texts are made again.
    ListingAhead::State* made = ahead && ahead->m_state && ahead->m_state->workbook == &workbook
                                    ? ahead->m_state.get()
                                    : nullptr;
    std::vector<Piece> pieces;
    if (made)
    {
        made->stopAndJoin();
        pieces = std::move(made->pieces);
        for (size_t k = 0; k < pieces.size(); ++k)
        {
            const int s = pieces[k].sheet;
            if (s < static_cast<int>(made->cellCounts.size()) && made->cellCounts[s] == workbook.Sheet(s)->GetCellCount())
                continue;
            pieces[k].bounded = false;
            made->formulas[k].ready = 0;
        }
    }
    else
        pieces = cutIntoPieces(workbook);
    const PieceFormulas* texts = made ? made->formulas.data() : nullptr;
    const int count = static_cast<int>(pieces.size());
    const unsigned cores = ORX::minizip::UsableCores();
    const int workers = count < 2 || cores < 2 ? 0 : std::min(count - 1, static_cast<int>(std::min(cores - 1, 7u)));
    const int window = 2 * workers + 2;
    if (workers > 0)
    {
        // A number format splits its code into sections at its first use,
        // without a lock: every format is split here, before the workers
        // share them.
        for (int f = 0; f < workbook.FormatTable().Count(); ++f)
            if (const ExcelContentFormat* format = workbook.FormatTable().GetL(f))
                format->TextClauseIndex();
        if (!made)
            boundCutSheets(workbook, pieces, workers + 1);
    }
    std::vector<PieceJob> jobs(static_cast<size_t>(count));
    std::atomic<int> next(1); // piece 0 is the calling thread's
    std::mutex mutex;
    std::condition_variable changed;
    int written = 0;     // pieces before this one are out (under mutex)
    bool stopped = false; // no worker starts another piece (under mutex)
    // Lists piece k into memory; its lines wait there for their turn.
    auto listJob = [&](SheetLister& with, int k) {
        PieceJob& job = jobs[static_cast<size_t>(k)];
        const Piece& piece = pieces[static_cast<size_t>(k)];
        try
        {
            job.listing.reset(new Listing(false));
            with.list(*job.listing, *workbook.Sheet(piece.sheet), piece, texts ? &texts[k] : nullptr);
        }
        catch (...)
        {
            job.failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            job.done = true;
        }
        changed.notify_all();
    };
    auto work = [&]() {
        std::unique_ptr<SheetLister> own;
        try
        {
            own.reset(new SheetLister(workbook));
        }
        catch (...)
        {
            return; // the pieces it would have taken are listed by the others
        }
        for (;;)
        {
            const int k = next.fetch_add(1);
            if (k >= count)
                return;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stopped || k < written + window; });
                if (stopped)
                    return;
            }
            listJob(*own, k);
        }
    };
    std::vector<std::thread> running;
    // Every way out lets no worker take another piece and joins them all.
    struct Joiner
    {
        std::vector<std::thread>& running;
        std::atomic<int>& next;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stopped;
        int count;
        ~Joiner()
        {
            next.store(count);
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopped = true;
            }
            changed.notify_all();
            for (std::thread& t : running)
                t.join();
        }
    } joiner{running, next, mutex, changed, stopped, count};
    for (int w = 0; w < workers; ++w)
    {
        try
        {
            running.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            break; // fewer workers; the calling thread takes what is left
        }
    }
    for (int k = 0; k < count; ++k)
    {
        const Piece& piece = pieces[static_cast<size_t>(k)];
        int expected = k;
        if (k == 0 || next.compare_exchange_strong(expected, k + 1))
            lister.list(out, *workbook.Sheet(piece.sheet), piece, texts ? &texts[k] : nullptr);
        else
        {
            // While a worker lists piece k, the calling thread lists an
            // untaken piece inside the window into memory instead of
            // waiting; when none is left it waits.
            PieceJob& job = jobs[static_cast<size_t>(k)];
            for (;;)
            {
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    if (job.done)
                        break;
                }
                int j = next.load();
                if (j >= count || j >= k + window)
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&job] { return job.done; });
                    break;
                }
                if (next.compare_exchange_strong(j, j + 1))
                    listJob(lister, j);
            }
            if (job.listing)
                out.writeKept(*job.listing);
            job.listing.reset();
            if (job.failure)
                std::rethrow_exception(job.failure);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            written = k + 1;
        }
        changed.notify_all();
    }
}

} // namespace zelvane
