/*
 * Turns CSV text into sparse rows of numbers and shared strings, then writes them as a binary
 * workbook. Text arrives in chunks of any size; the quote, line-end and field state is kept
 * between calls, so a chunk may end anywhere. Finished fields become cells, finished records
 * become rows, and the finish call closes a last record that has no line end. The first limit
 * exceeded sets a status that stops further parsing. Call finish before reading the values or
 * writing the workbook, or an unterminated last record is left out.
 */
#include "formats/excel/XlCsvSheet.h"

#include "formats/excel/XlBinaryWriter.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <charconv>
#include <cstring>
#include <memory>

namespace {

using namespace XlRecordType;

const char kBom[] = "\xEF\xBB\xBF";
constexpr uint16_t kDefaultCellXf = 15;

// UTF-8 to UTF-16 units; a byte that starts no valid sequence gives U+FFFD.
void toUtf16(const std::string& in, std::vector<unsigned short>& out)
{
    out.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n)
    {
        const unsigned char c = p[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        size_t need = 0;
        uint32_t min = 0;
        // C0, C1 and F5 to FF match no branch: they could only start overlong forms or values past
        // 10FFFF. They keep the preset U+FFFD and a length of 1, as does a stray continuation
        // byte.
        if (c < 0x80)
        {
            cp = c;
        }
        else if (c >= 0xC2 && c <= 0xDF)
        {
            need = 1;
            cp = c & 0x1F;
            min = 0x80;
        }
        else if (c >= 0xE0 && c <= 0xEF)
        {
            need = 2;
            cp = c & 0x0F;
            min = 0x800;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            need = 3;
            cp = c & 0x07;
            min = 0x10000;
        }
        if (need)
        {
            // The continuation bytes must be there.
            bool ok = i + need < n;
            for (size_t k = 1; ok && k <= need; ++k)
            {
                if ((p[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            // The minimum rejects overlong forms, and surrogate values are refused as well. For C3
            // A9 the bits give (3 << 6) | 0x29 = 0xE9, which passes. On failure the length stays
            // 1, so decoding resumes at the next byte: E2 82 41 gives U+FFFD twice, then A.
            if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
                len = need + 1;
            else
                cp = 0xFFFD;
        }
        // Beyond 16 bits a surrogate pair is needed: 1F600 less 10000 is F600, giving D83D and
        // DE00.
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out.push_back(static_cast<unsigned short>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<unsigned short>(0xDC00 + (cp & 0x3FF)));
        }
        else
        {
            out.push_back(static_cast<unsigned short>(cp));
        }
        i += len;
    }
}

// A BIFF string of the text: one byte a character when every character
// fits, else UTF-16.
XlString* makeString(const std::string& utf8)
{
    std::vector<unsigned short> units;
    toUtf16(utf8, units);
    bool narrow = true;
    for (unsigned short u : units)
    {
        if (u > 0xFF)
        {
            narrow = false;
            break;
        }
    }
    std::unique_ptr<XlString> s(new XlString());
    const size_t n = units.size();
    if (narrow)
    {
        unsigned char* buffer = new unsigned char[n + 1];
        for (size_t i = 0; i < n; ++i)
            buffer[i] = static_cast<unsigned char>(units[i]);
        buffer[n] = 0;
        s->takeString(buffer, n + 1, n, static_cast<CharacterEncodingEnums>(2));
    }
    else
    {
        unsigned short* buffer = new unsigned short[n + 1];
        std::memcpy(buffer, units.data(), n * sizeof(unsigned short));
        buffer[n] = 0;
        s->takeString(reinterpret_cast<unsigned char*>(buffer), 2 * (n + 1), n, static_cast<CharacterEncodingEnums>(1));
    }
    return s.release();
}

} // namespace

// The first column starts at the maximum and the column limit at 0, so the first stored cell sets
// both.
XlCsvSheet::XlCsvSheet()
    : m_status(kOk), m_fieldIndex(0), m_inQuotes(false), m_quoteSeen(false), m_fieldQuoted(false), m_afterCr(false),
      m_recordStarted(false), m_bomChecked(false), m_rowIndex(0), m_cellCount(0), m_firstColumn(kMaxColumns),
      m_columnLimit(0)
{
    m_row.index = 0;
}

// The grammar is checked by hand first because from_chars would also take words such as inf and
// nan. On failure the value is left untouched.
bool XlCsvSheet::parseNumber(const std::string& text, double& value)
{
    // [+-] digits [. digits] [e [+-] digits], at least one mantissa digit.
    const char* p = text.c_str();
    const char* end = p + text.size();
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // from_chars accepts a leading minus but no plus, so a plus is skipped for the conversion.
    const char* number = *start == '+' ? start + 1 : start;
    size_t digits = 0;
    while (p < end && *p >= '0' && *p <= '9')
        ++p, ++digits;
    if (p < end && *p == '.')
    {
        ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    // The count spans both sides of the point, so "5." and ".5" pass while "." and "-" do not.
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        size_t exponent = 0;
        while (p < end && *p >= '0' && *p <= '9')
            ++p, ++exponent;
        if (exponent == 0)
            return false;
    }
    if (p != end)
        return false;
    double v = 0;
    const std::from_chars_result r = std::from_chars(number, end, v, std::chars_format::general);
    // A well-formed number outside the range of double, such as 1e999, fails here and is kept as
    // text.
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    value = v;
    return true;
}

// Stores the collected text as a cell of the current row and prepares for the next field. Empty
// fields store nothing but still use up a column, so in "a,,b" the b lands in column 2, counted
// from 0. Quoted and bare text are treated alike, so a quoted 12 becomes a number too.
void XlCsvSheet::endField()
{
    const uint32_t column = m_fieldIndex++;
    // Only the first field of the text can carry the byte-order mark, so the test runs once. If
    // that field was quoted, the flag is already set and its content stays as it is.
    if (!m_bomChecked)
    {
        m_bomChecked = true;
        if (m_field.compare(0, 3, kBom) == 0)
            m_field.erase(0, 3);
    }
    if (m_status == kOk && !m_field.empty())
    {
        // The limits are tested only for fields with content, so trailing commas or blank lines
        // past them raise no error.
        if (column >= kMaxColumns)
            m_status = kTooManyColumns;
        else if (m_rowIndex >= kMaxRows)
            m_status = kTooManyRows;
        if (m_status == kOk)
        {
            Cell cell;
            cell.column = static_cast<uint16_t>(column);
            cell.number = 0;
            cell.string = 0;
            cell.isString = !parseNumber(m_field, cell.number);
            if (cell.isString)
            {
                auto found = m_stringIndex.find(m_field);
                if (found == m_stringIndex.end())
                {
                    // The index is the list size before the push, which keeps the map and the list
                    // in step; repeated text reuses the first index.
                    found = m_stringIndex.emplace(m_field, static_cast<uint32_t>(m_strings.size())).first;
                    m_strings.push_back(m_field);
                }
                cell.string = found->second;
            }
            m_row.cells.push_back(cell);
            ++m_cellCount;
            if (column < m_firstColumn)
                m_firstColumn = column;
            if (column + 1 > m_columnLimit)
                m_columnLimit = column + 1;
        }
    }
    m_field.clear();
    m_fieldQuoted = false;
}

void XlCsvSheet::endRecord()
{
    // Rows without cells are not stored, but the row number still advances: with a blank line
    // between two records, the second is row 2. Stored indexes therefore strictly increase, which
    // the used range and the block grouping rely on.
    if (!m_row.cells.empty())
    {
        m_row.index = m_rowIndex;
        m_rows.push_back(std::move(m_row));
        // A moved-from row has no guaranteed content, so a new one replaces it.
        m_row = Row();
    }
    ++m_rowIndex;
    m_fieldIndex = 0;
    m_recordStarted = false;
}

// Runs the text through a small state machine, one byte at a time. Working on bytes is sound for
// UTF-8, since commas, quotes and line ends never occur inside a multibyte sequence.
XlCsvSheet::Status XlCsvSheet::feed(const char* data, size_t size)
{
    for (size_t i = 0; i < size && m_status == kOk; ++i)
    {
        const char c = data[i];
        if (m_inQuotes)
        {
            // A quote inside quotes is ambiguous until the next character: a second quote means a
            // literal one, anything else ends the quoted part. The flag is a member because that
            // next character may come in the next chunk.
            if (m_quoteSeen)
            {
                m_quoteSeen = false;
                if (c == '"')
                {
                    m_field += '"';
                    continue;
                }
                // That quote closed the field; this character follows it.
                m_inQuotes = false;
            }
            else if (c == '"')
            {
                m_quoteSeen = true;
                continue;
            }
            else
            {
                m_field += c;
                continue;
            }
        }
        // CR, LF and CR LF each end one record; the LF of a pair is swallowed here so that it adds
        // no blank row.
        if (m_afterCr)
        {
            m_afterCr = false;
            if (c == '\n')
                continue;
        }
        switch (c)
        {
        case ',':
            // After "a," the field is empty, and only this flag tells finish that a record is
            // still open; without it that row would be lost.
            m_recordStarted = true;
            endField();
            break;
        case '\r':
            endField();
            endRecord();
            m_afterCr = true;
            break;
        case '\n':
            endField();
            endRecord();
            break;
        case '"':
            m_recordStarted = true;
            // A quote opens a field only at its start (a byte-order mark of
            // the text may stand before the first one).
            if (!m_fieldQuoted && (m_field.empty() || (!m_bomChecked && m_field == kBom)))
            {
                if (!m_bomChecked)
                {
                    m_bomChecked = true;
                    m_field.clear();
                }
                m_inQuotes = true;
                m_fieldQuoted = true;
            }
            else
            {
                m_field += c;
            }
            break;
        default:
            m_recordStarted = true;
            m_field += c;
            break;
        }
    }
    return m_status;
}

// Text that ended with a line break leaves nothing open, so no extra row is added. A quote still
// open at the end is closed here, and its text is kept as the field.
XlCsvSheet::Status XlCsvSheet::finish()
{
    if (m_status == kOk && (m_recordStarted || m_inQuotes || !m_field.empty() || m_fieldQuoted))
    {
        m_inQuotes = false;
        m_quoteSeen = false;
        endField();
        endRecord();
    }
    return m_status;
}

// The limits are one past the last used position: cells in rows 2 to 5 and columns 1 to 3 give 2,
// 6, 1 and 4. An empty sheet gives four zeros.
void XlCsvSheet::getUsedRange(uint32_t& firstRow, uint32_t& rowLimit, uint32_t& firstColumn,
                              uint32_t& columnLimit) const
{
    if (m_rows.empty())
    {
        firstRow = rowLimit = firstColumn = columnLimit = 0;
        return;
    }
    // Computed in 32 bits: a value in row 65535 gives the limit 65536.
    firstRow = m_rows.front().index;
    rowLimit = m_rows.back().index + 1;
    firstColumn = m_firstColumn;
    columnLimit = m_columnLimit;
}

std::vector<XlCsvSheet::Value> XlCsvSheet::getValues() const
{
    std::vector<Value> out;
    for (const Row& row : m_rows)
    {
        for (const Cell& c : row.cells)
            out.push_back(Value{row.index, c.column, c.isString, c.isString ? m_strings[c.string] : std::string(),
                                c.isString ? 0.0 : c.number});
    }
    return out;
}

// The string table goes out first, in list order, because cells refer to strings by their position
// in it. The sheet info follows and needs the number of blocks, so the grouping is worked out
// before any row is written.
void XlCsvSheet::writeWorkbook(FILE* file) const
{
    XlBinaryWriter writer;
    writer.start(file);

    {
        XlStringTable table;
        table.reserve(m_strings.size());
        for (const std::string& s : m_strings)
            table.append(makeString(s));
        writer.write(table);
    }

    // Rows are grouped in blocks of 32 row numbers.
    std::vector<size_t> blockStarts;
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        // Comparing neighbours is enough because rows are in ascending order. Rows 0, 31, 32 and
        // 100 fall in blocks 0, 0, 1 and 3, so the starts are 0, 2 and 3; blocks without rows are
        // left out.
        if (i == 0 || m_rows[i].index / kRowsPerBlock != m_rows[i - 1].index / kRowsPerBlock)
            blockStarts.push_back(i);
    }
    XlSheetInfo info;
    info.substreamType = 0x0010;
    info.rowBlockCount = static_cast<int32_t>(blockStarts.size());
    writer.write(info);

    XlCellTableInfo usedRange;
    uint32_t firstRow, rowLimit, firstColumn, columnLimit;
    getUsedRange(firstRow, rowLimit, firstColumn, columnLimit);
    usedRange.setDimensions(firstRow, rowLimit, firstColumn, columnLimit);
    writer.write(usedRange);

    for (size_t b = 0; b < blockStarts.size(); ++b)
    {
        const size_t end = b + 1 < blockStarts.size() ? blockStarts[b + 1] : m_rows.size();
        XlRowBlock block;
        for (size_t r = blockStarts[b]; r < end; ++r)
        {
            const Row& source = m_rows[r];
            // The smart pointers hold the row and its cells while they are being filled, and
            // release them only when handed on.
            std::unique_ptr<XlCellRow> row(new XlCellRow());
            row->init();
            XlRowProperties& p = *row->properties;
            p.row = static_cast<uint16_t>(source.index);
            p.height = 255;
            p.defaultHeight = 0;
            p.xf = kDefaultCellXf;
            p.initialised = 1;
            for (const Cell& c : source.cells)
            {
                std::unique_ptr<XlCell> cell(new XlCell());
                cell->row = p.row;
                cell->column = static_cast<int16_t>(c.column);
                cell->xf = kDefaultCellXf;
                if (c.isString)
                {
                    // The cell's string carries just the index; its text is in the table written
                    // above.
                    XlString* shared = new XlString();
                    shared->setIndex(static_cast<long>(c.string));
                    cell->takeString(shared);
                }
                else
                {
                    cell->setNumber(c.number);
                }
                row->takeCell(cell.release());
            }
            block.takeRow(row.release());
        }
        writer.write(block);
    }
    writer.finish();
}
