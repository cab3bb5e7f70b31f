/*
 * Keeps cell references, and whatever else a sheet ties to cells, in step with inserted or deleted
 * lines, moved blocks and renamed sheets. The same shifting rules are applied to stored areas
 * (ShiftLine, ShiftArea), to formula text (rewriteReferences with a callback) and to parsed tokens
 * (the visitors in FormulaEvaluation). ShiftSheetFeatures carries out one edit on a sheet's own
 * features and then appends it to their edits list, which ShiftLinkPlace and ShiftByOtherSheets
 * replay in that order over text still written for the earlier grid. The two shifting visitors
 * hold back single-cell references until they know whether a range operator joins them, so
 * finish() has to run after the last token.
 */
#include "engines/spreadsheet/formula/ShiftReferences.h"

#include <algorithm>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

bool ShiftLine(int& line, const SheetLineEdit& edit, int maxLine)
{
    // A line already beyond the sheet counts as unmoved, not as lost.
    if (line < edit.first || line > maxLine)
        return true;
    if (!edit.deletion)
    {
        // Subtracting from maxLine instead of adding to line keeps a large count from overflowing
        // the sum.
        if (line > maxLine - edit.count)
            return false;
        line += edit.count;
        return true;
    }
    // line is at least edit.first here, so the difference is the line's place within or after the
    // deleted block, and first + count need not be formed.
    if (line - edit.first < edit.count)
        return false;
    line -= edit.count;
    return true;
}

// Replays a list of edits over the four corner lines of an anchor. Each edit works on the lines
// the one before it left, so the list must be in the order the edits were made. inDeleted is only
// ever set to true here, so the caller has to clear it beforehand.
void MoveAnchorCorners(int (&lines)[4], bool keepSize, const std::vector<SheetLineEdit>& edits, int maxRow,
                       int maxColumn, bool (&inDeleted)[4])
{
    for (const SheetLineEdit& e : edits)
        for (int k = 0; k < 4; ++k)
        {
            // Odd entries are rows and even ones columns; entries 0 and 1 are the near corner, and
            // k + 2 is the far corner on the same axis. With keepSize the far entries are skipped
            // because the near ones carry them along.
            const bool row = k % 2 == 1;
            if (row != e.rows || (keepSize && k >= 2))
                continue;
            const int maxLine = row ? maxRow : maxColumn;
            const int was = lines[k];
            int at = lines[k];
            if (ShiftLine(at, e, maxLine))
                lines[k] = at;
            else if (e.deletion)
            {
                lines[k] = e.first;
                inDeleted[k] = true;
            }
            // The far corner moves by as much as the near one just did, so near 4 and far 9 become
            // 6 and 11 after two lines go in above. It stops at the sheet's last line and does not
            // pass in front of the near corner.
            if (keepSize)
                lines[k + 2] = std::max(lines[k], std::min(lines[k + 2] + lines[k] - was, maxLine));
        }
}

// Moves, stretches or shrinks an area along the edited axis. True also covers an area the edit
// does not touch; false means that nothing of it is left on the sheet, and the area is then
// unchanged, so the caller should drop it or write an error.
bool ShiftArea(TSheetArea& area, const SheetLineEdit& edit, int maxRow, int maxColumn)
{
    // The references let one body serve rows and columns: writing to low or high writes straight
    // into the area.
    const int limit = edit.rows ? maxRow : maxColumn;
    int& low = edit.rows ? area.firstRow : area.firstColumn;
    int& high = edit.rows ? area.lastRow : area.lastColumn;
    // Left as they are: areas outside the sheet on either axis, reversed ones, those that end
    // before the edit, and those that span the whole axis. The last rule keeps a whole column
    // whole, where shifting would leave it starting or ending short of the sheet's edge.
    if (area.firstRow < 0 || area.firstColumn < 0 || area.lastRow > maxRow || area.lastColumn > maxColumn ||
        low > high || (low == 0 && high == limit) || high < edit.first)
        return true;
    if (!edit.deletion)
    {
        if (low >= edit.first)
        {
            if (low > limit - edit.count)
                return false;
            low += edit.count;
        }
        // An end pushed past the sheet is cut off at the last line, so the area loses its tail but
        // survives, whereas a first line pushed past it fails above.
        high = high > limit - edit.count ? limit : high + edit.count;
        return true;
    }
    const int end = edit.first + edit.count; // one past the deleted block
    if (low >= edit.first && high < end)
        return false;
    low = low < edit.first ? low : (low < end ? edit.first : low - edit.count);
    // When high falls inside the block, low lies before it, since the wholly deleted case has
    // returned; first - 1 is therefore still at or after low.
    high = high >= end ? high - edit.count : edit.first - 1;
    return true;
}

namespace {

// Keeps the elements that keep: those for which move gives true.
template <class T, class Move>
void keepMovedFeatures(std::vector<T>& items, Move move)
{
    // move changes the item in place as well as judging it, so the survivors are already shifted
    // when they close up. Their order is kept.
    items.erase(std::remove_if(items.begin(), items.end(), [&](T& item) { return !move(item); }), items.end());
}

void shiftPageBreaks(std::vector<int>& breaks, const SheetLineEdit& edit, int maxLine)
{
    // A break is the first line of a new page: it goes with its line, and
    // one that would stand on the first line breaks nothing.
    keepMovedFeatures(breaks, [&](int& line) { return ShiftLine(line, edit, maxLine) && line > 0; });
    // unique drops only equal neighbours, so the sort has to come first.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
}

// Only the far edge is tested, because ShiftArea leaves alone an area that ends before the edited
// line.
bool areaReaches(const TSheetArea& area, bool rows, int first)
{
    return (rows ? area.lastRow : area.lastColumn) >= first;
}

} // namespace

namespace {

// Each UTF-16 unit above 0x7F counts as part of a name, halves of surrogate pairs included, so
// names in other scripts are not split. The signs "$", ":", "!" and brackets are not included;
// callers that accept them test for them separately.
bool isNameUnit(char16_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '\\' || c > 0x7F;
}

// Folds the 26 ASCII letters only, and other characters compare as they stand. The column reader
// relies on this too, as it tests the result against A to Z.
char16_t upperUnit(char16_t c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 32) : c;
}

bool sameSheetName(const std::u16string& a, const std::u16string& b)
{
    // Equal lengths are needed before the loop, which indexes both strings with one counter.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperUnit(a[i]) != upperUnit(b[i]))
            return false;
    return true;
}

// One end of a reference as written: a column, a row or both, each with
// whether a "$" fixes it.
struct RefEnd
{
    bool hasColumn = false, hasRow = false;
    bool fixedColumn = false, fixedRow = false;
    // Both are zero-based, so "B3" is column 1, row 2. They hold a written position only where the
    // matching has flag is set.
    int column = 0, row = 0;
};

// The end written at `at` (moved past it); false when none is there.
bool readRefEnd(const std::u16string& text, size_t& at, RefEnd& end)
{
    // Scanning is done on a copy of the position, so at stays put when nothing is found. end is
    // cleared and may be partly filled even then, so it must not be used after false.
    size_t i = at;
    end = RefEnd();
    // Whose "$" this is becomes clear only later: in "$A1" letters follow and it fixes the column,
    // in "$5" none do and it is still pending when the row is read.
    bool dollar = i < text.size() && text[i] == '$';
    if (dollar)
        ++i;
    long column = 0;
    size_t letters = 0;
    // Reads up to four letters, one more than a column may have, so that a longer word such as
    // "RATE1" is recognised and turned down below. The cap also bounds the value of column.
    while (i < text.size() && upperUnit(text[i]) >= 'A' && upperUnit(text[i]) <= 'Z' && letters < 4)
    {
        // Columns count in base 26 without a zero: "AB" gives 1 * 26 + 2 = 28, kept as index 27.
        column = column * 26 + (upperUnit(text[i]) - 'A' + 1);
        ++i;
        ++letters;
    }
    if (letters > 3)
        return false;
    if (letters > 0)
    {
        end.hasColumn = true;
        end.fixedColumn = dollar;
        end.column = static_cast<int>(column - 1);
        // The column has used up the first "$", so the flag is read afresh for the row.
        dollar = i < text.size() && text[i] == '$';
        if (dollar)
            ++i;
    }
    long row = 0;
    size_t digits = 0;
    // One digit more than allowed is read here as well, which exposes a longer number and keeps
    // row well inside the range of int.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 8)
    {
        row = row * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    // Rows are written from 1, so "A0" is no reference.
    if (digits > 7 || (digits > 0 && row == 0))
        return false;
    // Without digits, a "$" still waiting for its row, as in "$A$", means that no valid end stands
    // here.
    if (digits > 0)
    {
        end.hasRow = true;
        end.fixedRow = dollar;
        end.row = static_cast<int>(row - 1);
    }
    else if (dollar)
        return false;
    // Neither a column nor a row was read, as happens at an operator or at the end of the text.
    if (!end.hasColumn && !end.hasRow)
        return false;
    at = i;
    return true;
}

// The counterpart of readRefEnd. Letters come out in upper case and rows without leading zeros, so
// text read as "a01" is written back as "A1".
std::u16string refEndText(const RefEnd& end)
{
    std::u16string out;
    if (end.hasColumn)
    {
        if (end.fixedColumn)
            out += u'$';
        std::u16string letters;
        // Takes the last letter first and puts each new one in front. For index 27, n is 28: 27 %
        // 26 gives "B", then n becomes 1 and gives "A", so the result is "AB". The n - 1 makes up
        // for the missing zero digit.
        for (int n = end.column + 1; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), static_cast<char16_t>('A' + (n - 1) % 26));
        out += letters;
    }
    if (end.hasRow)
    {
        if (end.fixedRow)
            out += u'$';
        const std::string digits = std::to_string(end.row + 1);
        out.append(digits.begin(), digits.end());
    }
    return out;
}

// A reference written at `at`: a cell, or two ends of one kind joined by
// ":" (a single column or row is none). `to` is one past it. False when no
// reference starts there.
bool readReference(const std::u16string& text, size_t at, size_t& to, RefEnd& first, RefEnd& second, bool& pair)
{
    size_t i = at;
    if (!readRefEnd(text, i, first))
        return false;
    pair = false;
    if (i < text.size() && text[i] == ':')
    {
        size_t j = i + 1;
        // The second end is read with its own position, so if it is missing or of another kind, i
        // still points at the ":". "A1:B" is then read as the cell A1 alone, and the rest is left
        // to the caller.
        if (readRefEnd(text, j, second) && second.hasColumn == first.hasColumn && second.hasRow == first.hasRow)
        {
            pair = true;
            i = j;
        }
    }
    // A lone "A" may be a name and a lone "5" a number; only as a pair, "A:A" or "5:5", do they
    // stand for cells.
    if (!pair && !(first.hasColumn && first.hasRow))
        return false;
    // A name, a function or a number goes on past it.
    if (i < text.size() && (isNameUnit(text[i]) || text[i] == '(' || text[i] == '!' || text[i] == '$'))
        return false;
    // Reached by "A1" but not by "LOG10(" or "A1B", which begin like a cell and were turned down
    // by the check on the next character.
    to = i;
    return true;
}

// The reference moved by the edit into out; false when the edit deleted it.
bool shiftReference(RefEnd first, RefEnd second, bool pair, const SheetLineEdit& edit, int maxRow, int maxColumn,
                    std::u16string& out)
{
    // A single cell is handled as an area with equal ends, so one path covers both forms.
    if (!pair)
        second = first;
    TSheetArea area;
    // An axis that is not written spans the whole sheet. "A:A" thus covers all rows, and ShiftArea
    // leaves it alone when rows are edited but moves it when columns are.
    area.firstRow = first.hasRow ? first.row : 0;
    area.lastRow = second.hasRow ? second.row : maxRow;
    area.firstColumn = first.hasColumn ? first.column : 0;
    area.lastColumn = second.hasColumn ? second.column : maxColumn;
    // Ends written the wrong way round are one area.
    const bool rowsSwapped = area.firstRow > area.lastRow, columnsSwapped = area.firstColumn > area.lastColumn;
    // ShiftArea ignores reversed areas, so the ends are put in order first; the flags remember
    // which axis to turn back.
    if (rowsSwapped)
        std::swap(area.firstRow, area.lastRow);
    if (columnsSwapped)
        std::swap(area.firstColumn, area.lastColumn);
    // One outside the sheet stays as it is.
    if (area.lastRow > maxRow || area.lastColumn > maxColumn)
    {
        // The ends are still as written here, since only area was reordered.
        out = refEndText(first);
        if (pair)
            out += u':' + refEndText(second);
        return true;
    }
    if (!ShiftArea(area, edit, maxRow, maxColumn))
        return false;
    // A single cell is deleted with its line.
    if (!pair && (area.firstRow != area.lastRow || area.firstColumn != area.lastColumn))
        return false;
    // Turning the ends back keeps the written order and leaves each "$" with the end it was
    // written on, so "B5:A1" stays reversed after the move.
    if (rowsSwapped)
        std::swap(area.firstRow, area.lastRow);
    if (columnsSwapped)
        std::swap(area.firstColumn, area.lastColumn);
    // Positions are copied for both axes, but refEndText writes only those whose has flag is set,
    // so the full-sheet limits put in for a missing axis do not show up.
    first.row = area.firstRow;
    first.column = area.firstColumn;
    second.row = area.lastRow;
    second.column = area.lastColumn;
    out = refEndText(first);
    if (pair)
        out += u':' + refEndText(second);
    return true;
}

// A reference found in formula text: its sheet as written (when named) and
// its ends.
struct ReferenceSite
{
    std::u16string sheet;
    // external is set by a bracket that stands before the sheet name. A bracket inside the quotes
    // stays part of the sheet text.
    bool named = false, external = false;
    RefEnd first, second;
    bool pair = false;
};

// Formula text with each reference handed to onReference(site, written,
// out), which appends what stands in its place to out and gives whether it
// differs; quoted texts, error values, names and functions stay as they
// are. Gives whether the text changed.
template <class OnReference>
bool rewriteReferences(std::u16string& text, OnReference onReference)
{
    // The result is built apart, and text is replaced only at the end if something changed, so an
    // unchanged formula keeps its exact spelling.
    std::u16string out;
    bool changed = false;
    size_t i = 0;
    while (i < text.size())
    {
        const char16_t c = text[i];
        if (c == '"')
        {
            // A quoted text, its quotes doubled inside.
            size_t j = i + 1;
            // A quote followed by another is a quote inside the text, and both are skipped
            // together. The loop stops at a quote that has no partner, or at the end when the text
            // is not closed.
            while (j < text.size() && !(text[j] == '"' && (j + 1 >= text.size() || text[j + 1] != '"')))
                j += text[j] == '"' ? 2 : 1;
            // The minimum covers an unclosed text, where j may already be at or past the end.
            j = std::min(j + 1, text.size());
            out.append(text, i, j - i);
            i = j;
            continue;
        }
        if (c == '#')
        {
            // An error value such as #REF! or #N/A.
            size_t j = i + 1;
            // Taken as one piece, since otherwise the "REF!" of "#REF!" would look like a sheet
            // name before its "!". The slash is accepted for "#N/A" and "#DIV/0!".
            while (j < text.size() && (isNameUnit(text[j]) || text[j] == '/'))
                ++j;
            if (j < text.size() && (text[j] == '!' || text[j] == '?'))
                ++j;
            out.append(text, i, j - i);
            i = j;
            continue;
        }
        // Operators, blanks, commas and parentheses cannot start a reference and are copied one at
        // a time.
        if (c != '\'' && c != '[' && c != '$' && !isNameUnit(c))
        {
            out += c;
            ++i;
            continue;
        }
        // A sheet before "!": quoted, or a plain name; a workbook's index in
        // brackets before it.
        size_t start = i, refAt = i;
        bool external = false, named = false;
        std::u16string sheet;
        size_t j = i;
        if (text[j] == '[')
        {
            // For "[1]Sheet1!A1" this leaves j on the "S". Without a closing bracket the rest of
            // the text is taken.
            while (j < text.size() && text[j] != ']')
                ++j;
            external = true;
            j = std::min(j + 1, text.size());
        }
        if (j < text.size() && text[j] == '\'')
        {
            size_t k = j + 1;
            for (; k < text.size(); ++k)
            {
                // A doubled quote in a sheet name stands for one, so sheet ends up as the bare
                // name, ready to compare with the workbook's.
                if (text[k] != '\'')
                    sheet += text[k];
                else if (k + 1 < text.size() && text[k + 1] == '\'')
                    sheet += text[++k];
                else
                    break;
            }
            // k is at the closing quote; the reference can start only after the "!" that follows
            // it, hence k + 2.
            if (k + 1 < text.size() && text[k + 1] == '!')
            {
                named = true;
                refAt = k + 2;
            }
            else
            {
                // Not a sheet: copied as it is.
                k = std::min(k + 1, text.size());
                out.append(text, i, k - i);
                i = k;
                continue;
            }
        }
        else
        {
            size_t k = j;
            // The ":" lets a span such as "Jan:Dec!A1" be taken as one sheet text. That text
            // equals no single sheet's name, so the references of a span are left as written by
            // ShiftFormulaText.
            while (k < text.size() && (isNameUnit(text[k]) || text[k] == ':'))
                ++k;
            if (k < text.size() && text[k] == '!' && k > j)
            {
                sheet.assign(text, j, k - j);
                named = true;
                refAt = k + 1;
            }
            else if (external)
            {
                // Brackets without a sheet behind them, as in a table's "[Column]", are copied as
                // a unit; otherwise their content could be mistaken for cells.
                out.append(text, i, j - i);
                i = j;
                continue;
            }
        }
        size_t to = 0;
        RefEnd first, second;
        bool pair = false;
        // Text that directly follows a name character or "$" is the tail of something longer and
        // must not be read as a cell.
        const bool previousName = start > 0 && (isNameUnit(text[start - 1]) || text[start - 1] == '$');
        if (previousName || !readReference(text, refAt, to, first, second, pair))
        {
            // A name, a function, a number or a sheet with something else
            // after it: copied to its end.
            size_t k = named ? refAt : start;
            // With a sheet in front, the scan begins after its "!", and the copy below still
            // starts at start, so the sheet goes out together with what follows it.
            while (k < text.size() && (isNameUnit(text[k]) || text[k] == '$'))
                ++k;
            // At least one character is consumed, or the outer loop would not move on.
            if (k == start)
                ++k;
            out.append(text, start, k - start);
            i = k;
            continue;
        }
        // The sheet part is copied here as it was written; the callback sees and replaces only the
        // cells behind it.
        out.append(text, start, refAt - start);
        ReferenceSite site;
        site.sheet = sheet;
        site.named = named;
        site.external = external;
        site.first = first;
        site.second = second;
        site.pair = pair;
        // The callback must stand to the left of the ||: it also writes to out, and with the
        // operands the other way round a reference after the first change would be missing from
        // the result.
        changed = onReference(site, text.substr(refAt, to - refAt), out) || changed;
        i = to;
    }
    if (changed)
        text = out;
    return changed;
}

} // namespace

// Shifts the references in text that point at the edited sheet. bareOnSheet says whether a
// reference without a sheet name is on that sheet: true for the sheet's own formulas, false for
// those of other sheets. With two rows inserted at first 2, "A5+Other!A5" on the edited sheet
// becomes "A7+Other!A5".
bool ShiftFormulaText(std::u16string& text, const SheetLineEdit& edit, const std::u16string& sheetName, int maxRow,
                      int maxColumn, bool bareOnSheet)
{
    // An empty or negative edit changes nothing, and the arithmetic further down relies on a
    // positive count and a first of at least 0.
    if (edit.count <= 0 || edit.first < 0)
        return false;
    return rewriteReferences(text, [&](const ReferenceSite& site, const std::u16string& written, std::u16string& out) {
        const bool edited = !site.external && (site.named ? sameSheetName(site.sheet, sheetName) : bareOnSheet);
        std::u16string moved;
        if (!edited)
        {
            out += written;
            return false;
        }
        if (!shiftReference(site.first, site.second, site.pair, edit, maxRow, maxColumn, moved))
        {
            // The sheet part is already in out, so a deleted "Sheet1!A1" becomes "Sheet1!#REF!".
            out += u"#REF!";
            return true;
        }
        out += moved;
        // Compared as text, so a reference that did not move but was written in lower case is
        // reported as changed too.
        return moved != written;
    });
}

bool PastGridReferencesToPlaceholders(std::u16string& text, int maxRow, int maxColumn, int fileMaxRow,
                                      int fileMaxColumn, std::vector<unsigned char>& refs)
{
    refs.clear();
    return rewriteReferences(text, [&](const ReferenceSite& site, const std::u16string& written, std::u16string& out) {
        // second is not filled for a single cell, so first serves as both ends.
        const RefEnd& last = site.pair ? site.second : site.first;
        const auto beyond = [&](const RefEnd& e, int rows, int columns) {
            return (e.hasRow && e.row > rows) || (e.hasColumn && e.column > columns);
        };
        // One end past the grid is enough to replace the whole reference, but both ends must fit
        // the file's grid. Axes that are not written are not tested.
        const bool outside = beyond(site.first, maxRow, maxColumn) || beyond(last, maxRow, maxColumn);
        const bool inFile = !beyond(site.first, fileMaxRow, fileMaxColumn) && !beyond(last, fileMaxRow, fileMaxColumn);
        // Another workbook's cells are not this grid's.
        const unsigned char form = site.pair ? kTwoEnds : 0;
        if (site.external || !outside || !inFile)
        {
            // Kept references need an entry as well: the entries are matched to the tokens by
            // position alone, and one left out would shift those after it.
            refs.push_back(form);
            out += written;
            return false;
        }
        refs.push_back(form | kPastGrid);
        // The first cell, column or row, in the reference's own form (an
        // area over two, which the parser keeps as one area).
        RefEnd end;
        // Only the has flags are copied, which leaves column and row at 0 and without "$": a cell
        // gives "A1".
        end.hasColumn = site.first.hasColumn;
        end.hasRow = site.first.hasRow;
        out += refEndText(end);
        if (site.pair)
        {
            // The pair forms come out as "A1:B2", "A:B" or "1:2", depending on the axes written.
            end.column = end.row = 1;
            out += u':' + refEndText(end);
        }
        return true;
    });
}

// Moves a table together with its column names and filter columns. False means that the table is
// gone. The steps that compare the edit with the old area have to run before ShiftArea changes it.
bool ShiftTable(SheetFeatures::Table& table, const SheetLineEdit& edit)
{
    TSheetArea& a = table.area;
    if (edit.rows)
    {
        if (edit.deletion)
        {
            const auto deleted = [&edit](int row) { return row >= edit.first && row - edit.first < edit.count; };
            // Deleting the header or totals row only clears its flag; the table lives on with the
            // rows that remain.
            if (table.headerRow && deleted(a.firstRow))
                table.headerRow = false;
            if (table.totalsRow && deleted(a.lastRow))
                table.totalsRow = false;
        }
        return ShiftArea(a, edit, kMaxRow, kMaxCol);
    }
    if (edit.deletion)
    {
        // Going from the last column to the first keeps the index of the columns still to be
        // tested valid while names are erased. The size check allows for a list of names shorter
        // than the area.
        for (int c = a.lastColumn; c >= a.firstColumn; --c)
        {
            const size_t at = static_cast<size_t>(c - a.firstColumn);
            if (c >= edit.first && c - edit.first < edit.count && at < table.columns.size())
                table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    else if (edit.first > a.firstColumn && edit.first <= a.lastColumn)
    {
        // Reached only for an insertion inside the table: one at its first column moves the table
        // whole, and one after its last does not touch it. The minimum again covers a short list
        // of names.
        const size_t at = std::min(static_cast<size_t>(edit.first - a.firstColumn), table.columns.size());
        // Not reset between the new columns. Each name goes into table.columns at once, so the
        // next search finds it taken and counts on: with "Column1" present, two new columns become
        // "Column2" and "Column3".
        int number = 1;
        for (int k = 0; k < edit.count; ++k)
        {
            CsString name;
            for (;; ++number)
            {
                name.clear();
                name.append("Column");
                for (char c : std::to_string(number))
                    name.append(static_cast<unsigned short>(c));
                // As the header cell put in for it is named: letter case aside.
                bool taken = false;
                for (const CsString& other : table.columns)
                {
                    // The length is compared first, so the loop can index both buffers up to one
                    // count.
                    bool same = other.m_ulCount == name.m_ulCount;
                    for (uint32_t i = 0; same && i < name.m_ulCount; ++i)
                        same = upperUnit(static_cast<char16_t>(other.m_pBuffer[i])) ==
                               upperUnit(static_cast<char16_t>(name.m_pBuffer[i]));
                    taken = taken || same;
                }
                if (!taken)
                    break;
            }
            // Adding k puts the new names in rising order, one after the other, at the insertion
            // point.
            table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(at) + k, name);
        }
    }
    // The filter columns are offsets from the old first column, which ShiftArea is about to
    // overwrite.
    const int firstColumn = a.firstColumn;
    if (!ShiftArea(a, edit, kMaxRow, kMaxCol))
        return false;
    // A filtered column goes with its column, and is counted from the
    // table's first column again.
    std::vector<SheetFeatures::FilterColumn> filtered;
    for (SheetFeatures::FilterColumn& f : table.filterColumns)
    {
        // The offset is turned into a sheet column, shifted, and turned back. In a table starting
        // at column 2, offset 3 is sheet column 5; one column inserted at 4 makes that 6, and the
        // new offset is 4.
        int column = firstColumn + f.column;
        if (!ShiftLine(column, edit, kMaxCol) || column < a.firstColumn || column > a.lastColumn)
            continue;
        f.column = column - a.firstColumn;
        filtered.push_back(f);
    }
    table.filterColumns = filtered;
    return true;
}

namespace {

// Applies ShiftFormulaText to a stored formula. The characters are taken over unit by unit, since
// both types hold 16 bits, and the stored string is replaced only after a change. A null or empty
// formula gives false.
bool shiftFormula(CsString& formula, const SheetLineEdit& edit, const std::u16string& sheetName,
                  bool bareOnSheet = true)
{
    if (!formula.m_pBuffer || formula.m_ulCount == 0)
        return false;
    std::u16string text(reinterpret_cast<const char16_t*>(formula.m_pBuffer), formula.m_ulCount);
    if (!ShiftFormulaText(text, edit, sheetName, kMaxRow, kMaxCol, bareOnSheet))
        return false;
    CsString moved;
    moved.append(reinterpret_cast<const unsigned short*>(text.data()), static_cast<uint32_t>(text.size()));
    formula = moved;
    return true;
}

void shiftAutoFilter(SheetFeatures& features, const SheetLineEdit& edit)
{
    if (!features.hasAutoFilter)
        return;
    TSheetArea& area = features.autoFilter;
    // Remembered before the shift, as the offsets below count from the old first column.
    const int firstColumn = area.firstColumn;
    if (!ShiftArea(area, edit, kMaxRow, kMaxCol))
    {
        // When the filtered area is gone, its column filters go too, as they have nothing left to
        // count from.
        features.hasAutoFilter = false;
        features.filterColumns.clear();
        return;
    }
    // A row edit does not alter which columns are filtered.
    if (edit.rows)
        return;
    // A filtered column goes with its column, and is counted from the
    // area's first column again.
    keepMovedFeatures(features.filterColumns, [&](SheetFeatures::FilterColumn& f) {
        int column = firstColumn + f.column;
        if (!ShiftLine(column, edit, kMaxCol) || column < area.firstColumn || column > area.lastColumn)
            return false;
        f.column = column - area.firstColumn;
        return true;
    });
}

} // namespace

// Applies one edit to the features of the edited sheet itself. Bare references in its formulas are
// on this sheet, so they move with it. Formulas and links on other sheets that point here are
// handled by ShiftReferencesToSheet and ShiftLinkPlaces.
void ShiftSheetFeatures(SheetFeatures& features, const SheetLineEdit& edit, const std::u16string& sheetName)
{
    if (edit.count <= 0 || edit.first < 0)
        return;
    auto area = [&](TSheetArea& a) { return ShiftArea(a, edit, kMaxRow, kMaxCol); };
    // A merge the edit leaves one cell is none.
    keepMovedFeatures(features.merges, [&](TSheetArea& a) {
        // Noted before area(a) changes the corners. It tells a merge that was already one cell,
        // which is kept, from one that the edit has shrunk to one cell, which is dropped.
        const bool single = a.firstRow == a.lastRow && a.firstColumn == a.lastColumn;
        return area(a) && (single || a.firstRow != a.lastRow || a.firstColumn != a.lastColumn);
    });
    keepMovedFeatures(features.hyperlinks, [&](SheetFeatures::Hyperlink& h) { return area(h.area); });
    // A link place without a sheet name is taken to be on this sheet, hence true.
    ShiftLinkPlaces(features, edit, sheetName, true);
    keepMovedFeatures(features.notes, [&](SheetFeatures::Note& n) {
        // A reference into the note, so the shift moves the note itself. If its line is deleted or
        // pushed off the sheet, the note is dropped.
        int& line = edit.rows ? n.row : n.column;
        const int was = line;
        if (!ShiftLine(line, edit, edit.rows ? kMaxRow : kMaxCol))
            return false;
        // Its box goes with it, its size kept.
        const int maxLine = edit.rows ? kMaxRow : kMaxCol;
        // Entries 0 and 4 of the box are its columns and 2 and 6 its rows. Both move by as many
        // lines as the note did and are held within the sheet; the entries between them are not
        // touched.
        for (int k : {edit.rows ? 2 : 0, edit.rows ? 6 : 4})
            n.box[k] = std::max(0, std::min(n.box[k] + line - was, maxLine));
        return true;
    });
    // A picture's or shape's corners move with their cells, one in deleted
    // lines to the line after them, so that it shrinks with its cells; one
    // that keeps its size moves its far corner as far as its first; one
    // fixed on the page keeps its cells. A chart's anchor moves alike.
    const auto moveAnchor = [&](SheetFeatures::Anchor& p) {
        if (p.placement == SheetFeatures::Anchor::EFixed)
            return;
        // The references pick the axis once, so the code below is the same for rows and columns.
        int& first = edit.rows ? p.firstRow : p.firstColumn;
        int& last = edit.rows ? p.lastRow : p.lastColumn;
        int& firstOffset = edit.rows ? p.firstRowOffset : p.firstColumnOffset;
        int& lastOffset = edit.rows ? p.lastRowOffset : p.lastColumnOffset;
        const int maxLine = edit.rows ? kMaxRow : kMaxCol;
        const auto move = [&](int& line, int& offset) {
            int at = line;
            if (ShiftLine(at, edit, maxLine))
                line = at;
            else if (edit.deletion)
            {
                // The offset was measured in a line that no longer exists, so the corner starts at
                // the edge of the line that took its place. A corner that an insertion would push
                // off the sheet keeps both its line and its offset.
                line = edit.first;
                offset = 0;
            }
        };
        if (p.placement == SheetFeatures::Anchor::EMove)
        {
            // Rows 3 and 8 with two lines inserted at 1 become 5 and 10. The far offset is left
            // alone, as the size is meant to stay.
            const int was = first;
            move(first, firstOffset);
            last = std::max(first, std::min(last + first - was, maxLine));
        }
        else
        {
            move(first, firstOffset);
            move(last, lastOffset);
        }
    };
    for (SheetFeatures::Picture& p : features.pictures)
        moveAnchor(p);
    for (SheetFeatures::Shape& s : features.shapes)
        moveAnchor(s);
    for (SheetFeatures::Chart& c : features.charts)
        moveAnchor(c);
    keepMovedFeatures(features.validations, [&](SheetFeatures::Validation& v) {
        // The formulas are shifted apart from the areas; a check left without an area is dropped
        // whatever its formulas say.
        keepMovedFeatures(v.areas, area);
        shiftFormula(v.formula1, edit, sheetName);
        shiftFormula(v.formula2, edit, sheetName);
        return !v.areas.empty();
    });
    keepMovedFeatures(features.protectedRanges, [&](SheetFeatures::ProtectedRange& r) {
        keepMovedFeatures(r.areas, area);
        return !r.areas.empty();
    });
    // A scenario's changing cell goes with its cell; a scenario left
    // without cells goes, and the current and shown ones follow.
    {
        const int maxLine = edit.rows ? kMaxRow : kMaxCol;
        // index counts through the old list, while current and shown collect positions in the new
        // one.
        int current = features.currentScenario, shown = features.shownScenario, index = 0;
        std::vector<SheetFeatures::Scenario> kept;
        for (SheetFeatures::Scenario& scenario : features.scenarios)
        {
            // A scenario that had no cells to begin with is kept; only one emptied by this edit
            // goes.
            const bool had = !scenario.cells.empty();
            keepMovedFeatures(scenario.cells, [&](SheetFeatures::Scenario::Cell& c) {
                return ShiftLine(edit.rows ? c.row : c.column, edit, maxLine);
            });
            // The place this scenario takes in kept if it stays, so it has to be read before the
            // push.
            const int at = static_cast<int>(kept.size());
            if (had && scenario.cells.empty())
            {
                // The test uses the stored old index, not current, which may already hold a new
                // position. With three scenarios, the last one current and the first removed,
                // current goes from 2 to 1. A removed current scenario falls back to 0, a removed
                // shown one to -1.
                if (features.currentScenario == index)
                    current = 0;
                if (features.shownScenario == index)
                    shown = -1;
            }
            else
            {
                if (features.currentScenario == index)
                    current = at;
                if (features.shownScenario == index)
                    shown = at;
                kept.push_back(std::move(scenario));
            }
            ++index;
        }
        features.scenarios.swap(kept);
        // Also brings an index beyond the list back into range, which includes 0 for an empty
        // list.
        features.currentScenario = current < static_cast<int>(features.scenarios.size()) ? current : 0;
        features.shownScenario = shown < static_cast<int>(features.scenarios.size()) ? shown : -1;
        keepMovedFeatures(features.scenarioResults, area);
    }
    shiftAutoFilter(features, edit);
    // A table whose header row goes keeps its body without a header, and
    // so without the filter its header held.
    const auto table = [&](TSheetArea& a) {
        // Worked out before area(a) moves the first row. These lists lose the whole entry when the
        // header row is deleted, while ShiftTable keeps its table and clears the flag.
        const bool header = edit.rows && edit.deletion && a.firstRow >= edit.first && a.firstRow - edit.first < edit.count;
        return !header && area(a);
    };
    keepMovedFeatures(features.tableFilters, table);
    keepMovedFeatures(features.tableHeaders, table);
    keepMovedFeatures(features.tables, [&](SheetFeatures::Table& t) { return ShiftTable(t, edit); });
    keepMovedFeatures(features.conditionalFormats, [&](SheetFeatures::ConditionalFormat& f) {
        keepMovedFeatures(f.areas, area);
        for (SheetFeatures::ConditionalFormat::Rule& r : f.rules)
        {
            shiftFormula(r.formula1, edit, sheetName);
            shiftFormula(r.formula2, edit, sheetName);
        }
        return !f.areas.empty();
    });
    // Breaks of the other axis keep their place, since their lines are not renumbered.
    shiftPageBreaks(edit.rows ? features.rowBreaks : features.columnBreaks, edit, edit.rows ? kMaxRow : kMaxCol);
    // Recorded for later replay over text that still uses the old positions. The line numbers of
    // an edit count in the grid left by the edits before it, so the order of this list matters.
    features.edits.push_back(edit);
}

void ShiftSheetFeatures(ISpreadSheet& sheet, const SheetLineEdit& edit)
{
    const CsString& name = sheet.Name();
    // A u16string may not be built from a null pointer, so a sheet without a name buffer gives an
    // empty name.
    ShiftSheetFeatures(sheet.Features(), edit,
                       name.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount)
                                      : std::u16string());
}

// Keeps the same lines frozen when lines are put in or removed. The frozen block runs from the
// first visible line, view, over split lines; scrolled is the first line of the part that scrolls.
// Gives whether anything changed.
bool ShiftFreezePane(TPane& pane, TCellRef& topLeft, const SheetLineEdit& edit)
{
    int& split = edit.rows ? pane.ySplit : pane.xSplit;
    // Nothing to do if this axis has no frozen lines.
    if (edit.count <= 0 || edit.first < 0 || pane.splitType <= 0 || split <= 0)
        return false;
    int& view = edit.rows ? topLeft.row : topLeft.col;
    int& scrolled = edit.rows ? pane.topRow : pane.leftCol;
    const int maxLine = edit.rows ? kMaxRow : kMaxCol;
    const int start = std::max(view, 0);
    int from = start, to = start + split;
    // A scroll position unset or inside the frozen block is taken as the first line after the
    // block.
    int next = scrolled >= to ? scrolled : to;
    // A position moves back by the deleted lines before it.
    auto moved = [&](int line) { return line - std::max(0, std::min(line, edit.first + edit.count) - edit.first); };
    if (edit.deletion)
    {
        from = moved(from);
        to = moved(to);
        next = moved(next);
    }
    else if (edit.first < to)
    {
        // Lines put in before the block move it whole; lines put in at its start or inside it make
        // it longer, so a block of three with two lines inserted at 1 becomes five. An insertion
        // at or after its end changes nothing.
        if (edit.first < from)
            from += edit.count;
        to += edit.count;
        next += edit.count;
    }
    else
        return false;
    // The block and the scrolled part stay on the sheet.
    to = std::min(to, maxLine);
    from = std::min(from, to);
    next = std::min(std::max(next, to), maxLine);
    const int newSplit = to - from;
    // Compared before the values are overwritten. Negative positions are left out, as they are not
    // updated.
    const bool changed = newSplit != split || (view >= 0 && from != view) || (scrolled >= 0 && next != scrolled);
    split = newSplit;
    if (view >= 0)
        view = from;
    if (scrolled >= 0)
        scrolled = next;
    if (newSplit == 0)
    {
        // What stays frozen is the other way's block alone; its active
        // pane is the one that scrolls that way.
        pane.splitType &= edit.rows ? 1 : 2;
        // The remaining value 1 stands for frozen columns alone and 2 for frozen rows alone. With
        // neither left, the pane type keeps its old value.
        if (pane.splitType == 1)
            pane.paneType = TPane::ETopRight;
        else if (pane.splitType == 2)
            pane.paneType = TPane::EBottomLeft;
    }
    return changed;
}

// Shifts only the places that links point to, not the cells the links stand on. It serves the
// edited sheet with bareOnSheet true; for the links of another sheet a bare place is not on the
// edited one.
void ShiftLinkPlaces(SheetFeatures& features, const SheetLineEdit& edit, const std::u16string& editedName,
                     bool bareOnSheet)
{
    if (edit.count <= 0 || edit.first < 0)
        return;
    for (SheetFeatures::Hyperlink& h : features.hyperlinks)
        shiftFormula(h.location, edit, editedName, bareOnSheet);
}

// For the features of a sheet other than the edited one: its areas do not move, but its checks and
// rules may name the edited sheet. Bare references belong to the sheet that holds them, so false
// is passed. Links are not covered here; ShiftLinkPlaces does them.
bool ShiftReferencesToSheet(SheetFeatures& features, const SheetLineEdit& edit, const std::u16string& editedName)
{
    if (edit.count <= 0 || edit.first < 0)
        return false;
    bool changed = false;
    for (SheetFeatures::Validation& v : features.validations)
    {
        // The shift stands before the ||, so it runs even when an earlier formula has already
        // changed.
        changed = shiftFormula(v.formula1, edit, editedName, false) || changed;
        changed = shiftFormula(v.formula2, edit, editedName, false) || changed;
    }
    for (SheetFeatures::ConditionalFormat& f : features.conditionalFormats)
        for (SheetFeatures::ConditionalFormat::Rule& r : f.rules)
        {
            changed = shiftFormula(r.formula1, edit, editedName, false) || changed;
            changed = shiftFormula(r.formula2, edit, editedName, false) || changed;
        }
    return changed;
}

namespace {

std::u16string sheetNameOf(const ISpreadSheet& sheet)
{
    const CsString& name = sheet.Name();
    return name.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount)
                          : std::u16string();
}

} // namespace

// Brings text up to date with the recorded edits of the other sheets in the workbook. The
// formula's own sheet is left out, and bare references are not touched.
bool ShiftByOtherSheets(std::u16string& text, const ISpreadSheet& own, int maxRow, int maxColumn)
{
    const CWorkbook& workbook = own.Workbook();
    bool changed = false;
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        const ISpreadSheet* sheet = workbook.Sheet(i);
        if (!sheet || sheet == &own)
            continue;
        const std::u16string name = sheetNameOf(*sheet);
        // Replayed from first to last, because each edit expects the positions the one before it
        // produced.
        for (const SheetLineEdit& e : sheet->Features().edits)
            changed = ShiftFormulaText(text, e, name, maxRow, maxColumn, false) || changed;
    }
    return changed;
}

// Replays the edits of the link's own sheet, where a bare place counts as on it, and then those of
// the other sheets.
bool ShiftLinkPlace(std::u16string& place, const ISpreadSheet& own, int maxRow, int maxColumn)
{
    bool changed = false;
    const std::u16string name = sheetNameOf(own);
    for (const SheetLineEdit& e : own.Features().edits)
        changed = ShiftFormulaText(place, e, name, maxRow, maxColumn, true) || changed;
    // The call comes first in the ||, so the other sheets' edits are applied even if the own
    // sheet's already changed the place.
    return ShiftByOtherSheets(place, own, maxRow, maxColumn) || changed;
}

namespace {

// The tokenizer is asked, so names are quoted by the same rule it uses for formula text.
bool sheetNameNeedsQuotes(const std::u16string& name)
{
    CsString asText;
    for (char16_t c : name)
        asText.append(static_cast<unsigned short>(c));
    return CXlFormulaTokenizer::SheetNameNeedsQuotes(asText);
}

// Text in single quotes, inner quotes doubled.
std::u16string quoted(const std::u16string& text)
{
    // "It's" becomes 'It''s', which the readers here turn back into the plain name.
    std::u16string out(1, '\'');
    for (char16_t c : text)
    {
        out.push_back(c);
        if (c == '\'')
            out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

// A sheet, or a span of sheets (first and last), as formula text: bare when
// each name reads as a name and not as a reference or a truth value, else
// the whole in single quotes ('First sheet:Last'), the rule the formula text
// of cells is written by.
std::u16string sheetsText(const std::u16string& first, const std::u16string* last)
{
    // One name that needs quotes puts the whole span in them, as the quotes enclose both names and
    // the ":".
    const bool quote = sheetNameNeedsQuotes(first) || (last && sheetNameNeedsQuotes(*last));
    const std::u16string text = last ? first + u':' + *last : first;
    return quote ? quoted(text) : text;
}

// The name now of a sheet renamed since the load; null when it was not.
const std::u16string* renamedTo(const std::u16string& name, const SheetRenames& renames)
{
    // The first matching entry wins, letter case aside. The pointer leads into renames and is
    // valid only as long as that list is. An empty string behind it means that the sheet was
    // removed, which differs from null.
    for (const auto& r : renames)
        if (sameSheetName(r.first, name))
            return &r.second;
    return nullptr;
}

// The end of a bare name starting at i (i itself when none starts there).
size_t bareNameEnd(const std::u16string& text, size_t i)
{
    while (i < text.size() && isNameUnit(text[i]))
        ++i;
    return i;
}

// The end of the cells, area or name a sheet's "!" is followed by, from i
// ("$A$1:$B$2", "A:A", "Rate", "#REF!").
size_t referenceEnd(const std::u16string& text, size_t i)
{
    // "#" is no name character, so the error form has to be tested for on its own. compare throws
    // when i lies past the end of the text; the caller passes the place right after a "!", which
    // is at most the end.
    if (text.compare(i, 5, u"#REF!") == 0)
        return i + 5;
    while (i < text.size() && (isNameUnit(text[i]) || text[i] == '$' || text[i] == ':'))
        ++i;
    return i;
}

} // namespace

// Rewrites the sheet names before "!" by the list of renames; an empty new name marks a removed
// sheet, whose references become "#REF!". The text is walked once and new names are not looked up
// again, so two sheets can swap names in one call.
bool RenameSheetsInFormulaText(std::u16string& formula, const SheetRenames& renames)
{
    if (renames.empty())
        return false;
    const std::u16string text = formula;
    std::u16string out;
    bool changed = false;
    size_t i = 0;
    while (i < text.size())
    {
        const char16_t c = text[i];
        if (c == '"')
        {
            // A text with doubled quotes inside is read as two texts back to back, which copies
            // the same characters.
            const size_t end = text.find('"', i + 1);
            const size_t stop = end == std::u16string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop;
            continue;
        }
        // Stays equal to i when no sheet name or other word starts here, and the character is then
        // copied alone.
        size_t end = i; // past the sheets and before their "!"
        std::u16string name;
        bool quotedName = false;
        if (c == '\'')
        {
            size_t j = i + 1;
            for (; j < text.size(); ++j)
                if (text[j] == '\'')
                {
                    // A doubled quote adds one quote to the name and does not end it.
                    if (j + 1 < text.size() && text[j + 1] == '\'')
                    {
                        name.push_back('\'');
                        ++j;
                        continue;
                    }
                    break;
                }
                else
                    name.push_back(text[j]);
            // An unclosed quote takes the rest of the text; no "!" can follow then, so it is
            // copied unchanged.
            end = j < text.size() ? j + 1 : text.size();
            quotedName = true;
        }
        else if (isNameUnit(c) && (i == 0 || !isNameUnit(text[i - 1])))
        {
            end = bareNameEnd(text, i);
            name = text.substr(i, end - i);
            // After "[1]" (or inside quotes after it) the sheets are another
            // workbook's.
            if (i > 0 && text[i - 1] == ']')
            {
                out.append(text, i, end - i);
                i = end;
                continue;
            }
        }
        if (end == i)
        {
            out.push_back(c);
            ++i;
            continue;
        }
        // The sheets named: one, or a span of two (in one pair of quotes,
        // or bare on both sides of ":" when no sheet's "!" stands before,
        // where the name would be a cell of that sheet).
        std::u16string first = name, last;
        bool span = false;
        if (!quotedName && end < text.size() && text[end] == ':' && (i == 0 || text[i - 1] != '!'))
        {
            const size_t lastEnd = bareNameEnd(text, end + 1);
            // Both sides count as sheets only if a second name is there and "!" follows it.
            // "A1:B2" fails this and stays an ordinary area.
            if (lastEnd > end + 1 && lastEnd < text.size() && text[lastEnd] == '!')
            {
                last = text.substr(end + 1, lastEnd - end - 1);
                span = true;
                end = lastEnd;
            }
        }
        const std::u16string* firstNow = nullptr;
        const std::u16string* lastNow = nullptr;
        // A word with no "!" behind it is a name, a function or a cell and is not looked up.
        // Quoted text starting with "[" belongs to another workbook.
        if (end < text.size() && text[end] == '!' && !(quotedName && !name.empty() && name[0] == '['))
        {
            firstNow = renamedTo(first, renames);
            // Quoted text that names no renamed sheet whole may be a span:
            // sheet names hold no ":".
            for (size_t colon = name.find(':'); quotedName && !firstNow && colon != std::u16string::npos;
                 colon = name.find(':', colon + 1))
            {
                // Tries each ":" in turn until one side is a renamed sheet; both sides are looked
                // up, as either or both may have changed.
                first = name.substr(0, colon);
                last = name.substr(colon + 1);
                firstNow = renamedTo(first, renames);
                lastNow = renamedTo(last, renames);
                span = firstNow || lastNow;
                if (span)
                    break;
            }
            // For a bare span only the first name has been looked up so far.
            if (span && !lastNow)
                lastNow = renamedTo(last, renames);
        }
        if ((firstNow && firstNow->empty()) || (lastNow && lastNow->empty()))
        {
            // A sheet removed: the reference, its cells or name after the
            // "!" with it, is no more.
            out += u"#REF!";
            // Takes the "!" and what it leads to along with the name, so "Gone!A1+1" becomes
            // "#REF!+1". One removed end is enough to lose a whole span.
            end = referenceEnd(text, end + 1);
            changed = true;
        }
        else if (firstNow || lastNow)
        {
            // A side that was not renamed keeps its name, and the need for quotes is judged again
            // for the new pair: Jan renamed to "Jan 1" turns "Jan:Dec!A1" into "'Jan 1:Dec'!A1".
            const std::u16string& firstText = firstNow ? *firstNow : first;
            const std::u16string& lastText = lastNow ? *lastNow : last;
            out += sheetsText(firstText, span ? &lastText : nullptr);
            changed = true;
        }
        else
            out.append(text, i, end - i);
        // The "!" itself was not copied in the renaming case; the next round does that as for an
        // ordinary character.
        i = end;
    }
    if (changed)
        formula = out;
    return changed;
}

// Renames the sheet in a link's place, which is a single reference and not a whole formula. Gives
// false, with place unchanged, when it names no sheet or no renamed one.
bool RenameLinkPlace(std::u16string& place, const SheetRenames& renames)
{
    std::u16string sheet;
    size_t bang = 0;
    if (!place.empty() && place[0] == '\'')
    {
        size_t k = 1;
        for (; k < place.size(); ++k)
        {
            if (place[k] != '\'')
                sheet += place[k];
            else if (k + 1 < place.size() && place[k + 1] == '\'')
                sheet += place[++k];
            else
                break;
        }
        // k is at the closing quote, or at the end if there is none; without a "!" right after it
        // this is no sheet.
        if (k + 1 >= place.size() || place[k + 1] != '!')
            return false;
        bang = k + 1;
    }
    else
    {
        bang = place.find(u'!');
        // A place without "!", or with nothing before it, names no sheet and has nothing to
        // rename.
        if (bang == std::u16string::npos || bang == 0)
            return false;
        sheet = place.substr(0, bang);
    }
    // A span of sheets or a book in brackets is left as it is.
    if (sheet.empty() || sheet.find(u':') != std::u16string::npos || sheet[0] == '[')
        return false;
    for (const auto& r : renames)
    {
        // A removed sheet, marked by an empty new name, is passed over, so the link keeps its old
        // text, whereas a formula would get "#REF!".
        if (r.second.empty() || !sameSheetName(sheet, r.first))
            continue;
        CsString name;
        name.append(reinterpret_cast<const unsigned short*>(r.second.data()), static_cast<uint32_t>(r.second.size()));
        std::u16string text;
        if (CXlFormulaTokenizer::SheetNameNeedsQuotes(name))
        {
            text += u'\'';
            for (char16_t c : r.second)
            {
                text += c;
                if (c == '\'')
                    text += c;
            }
            text += u'\'';
        }
        else
            text = r.second;
        // Everything from the "!" on is taken over as written.
        place = text + place.substr(bang);
        return true;
    }
    return false;
}

// Goes through the checks and conditional formats of the whole workbook, since a formula on one
// sheet may name another.
void RenameSheetsInChecksAndRules(CWorkbook& workbook, const SheetRenames& renames)
{
    const auto rename = [&renames](CsString& formula) {
        if (!formula.m_pBuffer || formula.m_ulCount == 0)
            return;
        std::u16string text(reinterpret_cast<const char16_t*>(formula.m_pBuffer), formula.m_ulCount);
        // The stored string is rebuilt only after a change.
        if (!RenameSheetsInFormulaText(text, renames))
            return;
        CsString renamed;
        renamed.append(reinterpret_cast<const unsigned short*>(text.data()), static_cast<uint32_t>(text.size()));
        formula = renamed;
    };
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        ISpreadSheet* sheet = workbook.Sheet(i);
        if (!sheet)
            continue;
        for (SheetFeatures::Validation& v : sheet->Features().validations)
        {
            rename(v.formula1);
            rename(v.formula2);
        }
        for (SheetFeatures::ConditionalFormat& f : sheet->Features().conditionalFormats)
            for (SheetFeatures::ConditionalFormat::Rule& r : f.rules)
            {
                rename(r.formula1);
                rename(r.formula2);
            }
    }
}

// Carries one rename through the whole workbook: first the formulas of checks and rules, then the
// places of links.
void RenameLinkPlaces(CWorkbook& workbook, const std::u16string& was, const std::u16string& now)
{
    // An exact comparison, so a rename that alters only letter case is still carried out.
    if (was == now)
        return;
    const SheetRenames renames{{was, now}};
    RenameSheetsInChecksAndRules(workbook, renames);
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        ISpreadSheet* sheet = workbook.Sheet(i);
        if (!sheet)
            continue;
        for (SheetFeatures::Hyperlink& h : sheet->Features().hyperlinks)
        {
            if (!h.location.m_pBuffer || h.location.m_ulCount == 0)
                continue;
            std::u16string place(reinterpret_cast<const char16_t*>(h.location.m_pBuffer), h.location.m_ulCount);
            if (!RenameLinkPlace(place, renames))
                continue;
            CsString renamed;
            renamed.append(reinterpret_cast<const unsigned short*>(place.data()), static_cast<uint32_t>(place.size()));
            h.location = renamed;
        }
    }
}

// True as soon as one sheet has a recorded edit, which is when ShiftByOtherSheets or
// ShiftLinkPlace may have something to replay.
bool AnySheetEdited(const ISpreadSheet& anySheet)
{
    const CWorkbook& workbook = anySheet.Workbook();
    for (int i = 0; i < workbook.SheetCount(); ++i)
        if (const ISpreadSheet* sheet = workbook.Sheet(i))
            if (!sheet->Features().edits.empty())
                return true;
    return false;
}

// Tells whether an edit at line first could matter to the sheet's features. It errs towards true:
// a formula counts whatever cells it names, and a drawing counts even if it is fixed on the page.
bool FeaturesFrom(const SheetFeatures& features, bool rows, int first)
{
    for (const TSheetArea& a : features.merges)
        if (areaReaches(a, rows, first))
            return true;
    for (const SheetFeatures::Hyperlink& h : features.hyperlinks)
        if (areaReaches(h.area, rows, first))
            return true;
    // A note has one cell, so its own line is compared.
    for (const SheetFeatures::Note& n : features.notes)
        if ((rows ? n.row : n.column) >= first)
            return true;
    // A check's or rule's formula may name cells anywhere.
    for (const SheetFeatures::Validation& v : features.validations)
        if (v.formula1.m_ulCount > 0 || v.formula2.m_ulCount > 0)
            return true;
        else
            for (const TSheetArea& a : v.areas)
                if (areaReaches(a, rows, first))
                    return true;
    for (const SheetFeatures::ProtectedRange& r : features.protectedRanges)
        for (const TSheetArea& a : r.areas)
            if (areaReaches(a, rows, first))
                return true;
    for (const SheetFeatures::Scenario& scenario : features.scenarios)
        for (const SheetFeatures::Scenario::Cell& c : scenario.cells)
            if ((rows ? c.row : c.column) >= first)
                return true;
    for (const TSheetArea& a : features.scenarioResults)
        if (areaReaches(a, rows, first))
            return true;
    if (features.hasAutoFilter && areaReaches(features.autoFilter, rows, first))
        return true;
    for (const std::vector<TSheetArea>* tables : {&features.tableFilters, &features.tableHeaders})
        for (const TSheetArea& a : *tables)
            if (areaReaches(a, rows, first))
                return true;
    for (const SheetFeatures::Table& t : features.tables)
        if (areaReaches(t.area, rows, first))
            return true;
    // A single conditional format is enough, wherever its areas lie, as its rules may hold
    // formulas.
    if (!features.conditionalFormats.empty())
        return true;
    for (const int line : rows ? features.rowBreaks : features.columnBreaks)
        if (line >= first)
            return true;
    // Pictures, charts and other drawing objects go with their cells (the
    // ones held only as the file had them carry no anchor here), as do
    // pivot tables.
    for (const SheetFeatures::Picture& p : features.pictures)
        if ((rows ? p.lastRow : p.lastColumn) >= first)
            return true;
    for (const SheetFeatures::Shape& s : features.shapes)
        if ((rows ? s.lastRow : s.lastColumn) >= first)
            return true;
    for (const SheetFeatures::Chart& c : features.charts)
        if ((rows ? c.lastRow : c.lastColumn) >= first)
            return true;
    // For the items known only by their number there is no position to compare, so their presence
    // alone counts.
    return features.chartsLeftOut > 0 || features.drawingObjectsLeftOut > 0 || features.pivotTablesLeftOut > 0 ||
           !features.pivotTables.empty();
}

namespace FormulaEvaluation {

namespace {

// A reference's four words: rows first and last, column words first and last
// (a single cell has first = last).
struct Words
{
    // Written out in this order, the four words form the corner bytes that the area tokens are
    // built from. A column word holds the column in its low byte and further bits in its high
    // byte.
    uint16_t rowFirst, rowLast, colFirst, colLast;
};

ByteVector areaBytes(const Words& w)
{
    ByteVector bytes;
    for (uint16_t v : {w.rowFirst, w.rowLast, w.colFirst, w.colLast})
    {
        // Low byte first: 0x0102 becomes 02 01.
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    return bytes;
}

// A 3-D area of the token's type and link over the corners of area.
tArea3d area3dOver(const tArea3d& token, const tArea& area)
{
    // The link index stands ahead of the corners, also low byte first, so the new token points to
    // the same sheet as the old.
    const uint16_t xti = token.getExternalLinkRef();
    ByteVector bytes{static_cast<unsigned char>(xti & 0xFF), static_cast<unsigned char>(xti >> 8)};
    const ByteVector corners = areaBytes(Words{area.topLeftRef().getRow(), area.bottomRightRef().getRow(),
                                               area.topLeftRef().getColWord(), area.bottomRightRef().getColWord()});
    bytes.insert(bytes.end(), corners.begin(), corners.end());
    unsigned position = 0;
    return tArea3d(token.type(), bytes, position);
}

} // namespace

// Turns an error code caught during a shift into a token in place of original. asArea asks for the
// form that stands for a whole area although original is only its first corner.
void ShiftBase::emitErrorOrThrow(const FormulaToken& original, int code, bool asArea) const
{
    // Listed in the order of the codes from kNullError to kNAError, because the code's distance
    // from kNullError is the index below.
    static const int kErrors[] = {kErrNull, kErrDiv0, kErrValue, kErrRef, kErrName, kErrNum, kErrNA};
    // Any other code is no cell error and is thrown on; it would also index outside the table.
    if (code < kNullError || code > kNAError)
        throw CsException(code);
    if (code == kRefError)
    {
        // A reference into deleted cells stays a reference, in its #REF! form.
        std::unique_ptr<FormulaToken> lost(NewReferenceError(original, asArea));
        // When original has no such form, the plain error value is used instead.
        if (lost)
        {
            m_rewriter.replace(original, lost.get());
            return;
        }
    }
    const tErr error(kErrors[code - kNullError]);
    m_rewriter.replace(original, &error);
}

// The token version of ShiftLine: a deleted position, or one pushed off the sheet, is reported by
// throwing kRefError instead of by false.
int ReferenceShifter::shiftPosition(int position) const
{
    const int limit = m_rows ? kMaxRow : kMaxCol;
    if (position < m_first)
        return position;
    if (!m_deletion)
    {
        if (position + m_count > limit)
            throw CsException(kRefError);
        return position + m_count;
    }
    if (position < m_first + m_count)
        throw CsException(kRefError);
    return position - m_count;
}

// Moves an area's ends, which must be in rising order. It differs from ShiftArea when an insertion
// pushes the far end off the sheet: that throws here, where ShiftArea cuts the area short. False
// means that nothing moved.
bool ReferenceShifter::shiftSpan(int& low, int& high) const
{
    const int limit = m_rows ? kMaxRow : kMaxCol;
    // Whole columns (rows) stay whole.
    if (low == 0 && high == limit)
        return false;
    if (!m_deletion)
    {
        // Each end moves on its own: an area across the insertion grows.
        const int newLow = low >= m_first ? low + m_count : low;
        const int newHigh = high >= m_first ? high + m_count : high;
        if (newLow == low && newHigh == high)
            return false;
        // Tested before low and high are assigned, so they are unchanged when this throws.
        if (newLow > limit || newHigh > limit)
            throw CsException(kRefError);
        low = newLow;
        high = newHigh;
        return true;
    }
    const int end = m_first + m_count; // one past the deleted block
    if (high < m_first)
        return false;
    if (low >= m_first && high < end)
        throw CsException(kRefError); // wholly deleted
    // Ends inside the block keep the rows that remain.
    low = low < m_first ? low : (low < end ? m_first : low - m_count);
    high = high >= end ? high - m_count : m_first - 1;
    return true;
}

tRef ReferenceShifter::shiftRef(const tRef& ref, bool& moved) const
{
    const uint16_t colWord = ref.getColWord();
    int row = ref.getRow(), col = ref.getCol();
    if (m_rows)
        row = shiftPosition(row);
    else
        col = shiftPosition(col);
    moved = row != ref.getRow() || col != ref.getCol();
    // Only the low byte of the column word is replaced; the bits above it are carried over from
    // the old reference.
    return tRef(ref.type(), static_cast<uint16_t>(row), static_cast<uint16_t>((colWord & 0xFF00) | col));
}

tArea ReferenceShifter::shiftArea(const tArea& area, bool& moved) const
{
    const tRef& a = area.topLeftRef();
    const tRef& b = area.bottomRightRef();
    int lowRow = a.getRow(), highRow = b.getRow(), lowCol = a.getCol(), highCol = b.getCol();
    // These refer to the locals above, so shiftSpan changes the row or column pair directly and
    // the other pair goes into the result as it was.
    int& low = m_rows ? lowRow : lowCol;
    int& high = m_rows ? highRow : highCol;
    // A reversed area is shifted as the block it covers and kept reversed.
    const bool reversed = low > high;
    if (reversed)
        std::swap(low, high);
    moved = shiftSpan(low, high);
    // Also runs when nothing moved, so the corners go back to where they were read from.
    if (reversed)
        std::swap(low, high);
    const Words w{static_cast<uint16_t>(lowRow), static_cast<uint16_t>(highRow),
                  static_cast<uint16_t>((a.getColWord() & 0xFF00) | lowCol),
                  static_cast<uint16_t>((b.getColWord() & 0xFF00) | highCol)};
    const ByteVector bytes = areaBytes(w);
    unsigned position = 0;
    return tArea(area.type(), bytes, position);
}

// A range operator comes after its two operands, so a cell cannot be rewritten until the next
// tokens show whether it is a corner. Up to two copies wait in m_pending, together with whether
// each may shift.
void ReferenceShifter::defer(const OperandToken& token, bool shiftable)
{
    if (m_pending.size() == 2)
    {
        // A third reference means that the oldest can no longer belong to a coming pair. It goes
        // out first, which keeps the tokens in order.
        emitSingle(m_pending.front());
        m_pending.erase(m_pending.begin());
    }
    m_pending.push_back(Pending{std::unique_ptr<OperandToken>(token.clone()), shiftable});
}

// Writes out what is still waiting, oldest first. References at the end of a formula have nothing
// after them to push them out, so they would be missing without this call.
void ReferenceShifter::finish() const
{
    for (const Pending& pending : m_pending)
        emitSingle(pending);
    m_pending.clear();
}

void ReferenceShifter::visit(const tRef& token)
{
    defer(token, m_twoDimensional);
}

void ReferenceShifter::visit(const tRef3d& token)
{
    // A reference with a sheet shifts only if its link leads to the edited sheet alone.
    defer(token, TB_CellUtil::IsOnlyFromSameSheet(token, m_worksheet));
}

void ReferenceShifter::commonAction(const FormulaToken& token)
{
    // The waiting references stand before this token in the formula, so they have to be written
    // before it.
    finish();
    m_rewriter.keep(token);
}

void ReferenceShifter::visit(const tRange& token)
{
    if (m_pending.size() == 2)
    {
        // Taken out and cleared before emitPair, so that a later finish does not write them a
        // second time.
        const Pending a{std::move(m_pending[0].token), m_pending[0].shiftable};
        const Pending b{std::move(m_pending[1].token), m_pending[1].shiftable};
        m_pending.clear();
        emitPair(a, b, token);
        return;
    }
    commonAction(token);
}

void ReferenceShifter::emitSingle(const Pending& pending) const
{
    const OperandToken& token = *pending.token;
    const tRef* ref = dynamic_cast<const tRef*>(&token);
    const tRef3d* ref3d = dynamic_cast<const tRef3d*>(&token);
    if (!pending.shiftable || (!ref && !ref3d))
    {
        // Tokens that do not shift are still written, since the rewriter builds the new formula
        // from what it is given.
        m_rewriter.keep(token);
        return;
    }
    try
    {
        bool moved = false;
        const tRef shifted = shiftRef(ref ? *ref : ref3d->ref(), moved);
        // An unmoved reference is kept as the original token and does not set m_changed.
        if (!moved)
        {
            m_rewriter.keep(token);
            return;
        }
        if (ref)
            m_rewriter.replace(token, &shifted);
        else
        {
            const tRef3d replacement(ref3d->type(), ref3d->getExternalLinkRef(), shifted.getRow(),
                                     shifted.getColWord());
            m_rewriter.replace(token, &replacement);
        }
    }
    catch (const CsException& e)
    {
        // If the code is no cell error this throws, and m_changed below is not reached. Otherwise
        // the error token counts as a change.
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void ReferenceShifter::emitPair(const Pending& pa, const Pending& pb, const FormulaToken& range)
{
    const OperandToken& a = *pa.token;
    const OperandToken& b = *pb.token;
    const tRef* ra = dynamic_cast<const tRef*>(&a);
    const tRef* rb = dynamic_cast<const tRef*>(&b);
    const tRef3d* ta = dynamic_cast<const tRef3d*>(&a);
    const tRef3d* tb = dynamic_cast<const tRef3d*>(&b);
    const bool flat = ra && rb;
    // Two references with sheets form one area only when they share the same link.
    const bool deep = ta && tb && ta->getExternalLinkRef() == tb->getExternalLinkRef();
    if (!flat && !deep)
    {
        // Not one area: each reference on its own.
        emitSingle(pa);
        emitSingle(pb);
        m_rewriter.keep(range);
        return;
    }
    // One flag speaks for both corners: they are either both without a sheet or both on the same
    // link.
    if (!pa.shiftable)
    {
        m_rewriter.keep(a);
        m_rewriter.keep(b);
        m_rewriter.keep(range);
        return;
    }
    const tRef& first = flat ? *ra : ta->ref();
    const tRef& second = flat ? *rb : tb->ref();
    // The corners are shifted together as one area. Shifted singly, a deletion that takes only one
    // corner would turn that corner into an error, where the area should merely shrink. The type
    // given here does not reach the result; the new tokens take theirs from the originals.
    const tArea area(tRef(0x24, first.getRow(), first.getColWord()), tRef(0x24, second.getRow(), second.getColWord()));
    try
    {
        bool moved = false;
        const tArea shifted = shiftArea(area, moved);
        if (!moved)
        {
            m_rewriter.keep(a);
            m_rewriter.keep(b);
            m_rewriter.keep(range);
            return;
        }
        const tRef& na = shifted.topLeftRef();
        const tRef& nb = shifted.bottomRightRef();
        if (flat)
        {
            const tRef newA(ra->type(), na.getRow(), na.getColWord()), newB(rb->type(), nb.getRow(), nb.getColWord());
            m_rewriter.replace(a, &newA);
            m_rewriter.replace(b, &newB);
        }
        else
        {
            const tRef3d newA(ta->type(), ta->getExternalLinkRef(), na.getRow(), na.getColWord());
            const tRef3d newB(tb->type(), tb->getExternalLinkRef(), nb.getRow(), nb.getColWord());
            m_rewriter.replace(a, &newA);
            m_rewriter.replace(b, &newB);
        }
        // The operator is kept behind its two new corners.
        m_rewriter.keep(range);
    }
    catch (const CsException& e)
    {
        // The whole area goes: one error in place of the two references and
        // the operator.
        emitErrorOrThrow(a, e.m_code, true);
        // A null replacement drops the token.
        m_rewriter.replace(b, nullptr);
        m_rewriter.replace(range, nullptr);
    }
    m_changed = true;
}

void ReferenceShifter::visit(const tArea& token)
{
    // Writes out waiting cells first: an area is an operand of its own and ends any pair being
    // collected.
    finish();
    if (!m_twoDimensional)
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        bool moved = false;
        const tArea shifted = shiftArea(token, moved);
        if (!moved)
        {
            m_rewriter.keep(token);
            return;
        }
        m_rewriter.replace(token, &shifted);
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void ReferenceShifter::visit(const tArea3d& token)
{
    finish();
    // Areas on other sheets, or on more than this one, are not affected by the edit.
    if (!TB_CellUtil::IsOnlyFromSameSheet(token, m_worksheet))
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        bool moved = false;
        const tArea shifted = shiftArea(token.area(), moved);
        if (!moved)
        {
            m_rewriter.keep(token);
            return;
        }
        // Built from the old token's type and link, with only the corners replaced.
        const tArea3d replacement = area3dOver(token, shifted);
        m_rewriter.replace(token, &replacement);
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void ReferenceShifter::visit(const tMemArea& token)
{
    // The token is dropped and m_changed is not set, so a formula in which nothing else moved does
    // not count as changed.
    finish();
    m_rewriter.replace(token, nullptr);
}

void ReferenceShifter::visit(const tRefList& token)
{
    finish();
    m_rewriter.replace(token, nullptr);
}

BlockMoveShifter::BlockMoveShifter(const TCellRange& block, int rowOffset, int colOffset, const ISpreadSheet& sheet,
                                   bool formulaOnSheet)
    : m_top(block.topLeft.row), m_left(block.topLeft.col), m_bottom(block.bottomRight.row),
      m_right(block.bottomRight.col), m_rowOffset(rowOffset), m_colOffset(colOffset), m_sheet(sheet),
      m_formulaOnSheet(formulaOnSheet)
{
}

// Copies the settings only: the base and the list of waiting tokens start fresh, so a copy can
// begin on another formula.
BlockMoveShifter::BlockMoveShifter(const BlockMoveShifter& other)
    : CommonActionTokenVisitor(other), ShiftBase(), m_top(other.m_top), m_left(other.m_left), m_bottom(other.m_bottom),
      m_right(other.m_right), m_rowOffset(other.m_rowOffset), m_colOffset(other.m_colOffset), m_sheet(other.m_sheet),
      m_formulaOnSheet(other.m_formulaOnSheet)
{
}

// The bounds are inclusive on all four sides.
bool BlockMoveShifter::inBlock(int row, int col) const
{
    return row >= m_top && row <= m_bottom && col >= m_left && col <= m_right;
}

// Says whether a reference is on the sheet of the moved block: by its link when it has one,
// otherwise by where the formula stands.
bool BlockMoveShifter::follows(const OperandToken& token) const
{
    if (const tRef3d* deep = dynamic_cast<const tRef3d*>(&token))
        return TB_CellUtil::IsOnlyFromSameSheet(*deep, m_sheet);
    return m_formulaOnSheet && dynamic_cast<const tRef*>(&token);
}

void BlockMoveShifter::emitRef(const OperandToken& token, bool move) const
{
    const tRef3d* deep = dynamic_cast<const tRef3d*>(&token);
    const tRef* flat = deep ? nullptr : dynamic_cast<const tRef*>(&token);
    const tRef* ref = deep ? &deep->ref() : flat;
    if (!move || !ref)
    {
        m_rewriter.keep(token);
        return;
    }
    tRef moved(*ref);
    try
    {
        // Works on a copy, so the original can still be kept or named in the error.
        moved.shiftBy(m_rowOffset, m_colOffset, true);
    }
    catch (const CsException& e)
    {
        // The return below matters: without it the reference would be written twice, once as an
        // error and once as moved.
        emitErrorOrThrow(token, e.m_code);
        m_changed = true;
        return;
    }
    if (deep)
    {
        const tRef3d replacement(deep->type(), deep->getExternalLinkRef(), moved.getRow(), moved.getColWord());
        m_rewriter.replace(token, &replacement);
    }
    else
    {
        const tRef replacement(ref->type(), moved.getRow(), moved.getColWord());
        m_rewriter.replace(token, &replacement);
    }
    m_changed = true;
}

void BlockMoveShifter::emitSingle(const OperandToken& token) const
{
    const tRef3d* deep = dynamic_cast<const tRef3d*>(&token);
    // The cast relies on hold being called only for tRef and tRef3d tokens.
    const tRef& ref = deep ? deep->ref() : static_cast<const tRef&>(token);
    emitRef(token, follows(token) && inBlock(ref.getRow(), ref.getCol()));
}

void BlockMoveShifter::finish() const
{
    for (const std::unique_ptr<OperandToken>& pending : m_pending)
        emitSingle(*pending);
    m_pending.clear();
}

// The same two-place queue as in ReferenceShifter, for the same reason. Whether a cell follows the
// block is decided when it is written, not here.
void BlockMoveShifter::hold(const OperandToken& token)
{
    if (m_pending.size() == 2)
    {
        emitSingle(*m_pending.front());
        m_pending.erase(m_pending.begin());
    }
    m_pending.emplace_back(token.clone());
}

void BlockMoveShifter::commonAction(const FormulaToken& token)
{
    finish();
    m_rewriter.keep(token);
}

void BlockMoveShifter::visit(const tRange& token)
{
    if (m_pending.size() != 2)
    {
        commonAction(token);
        return;
    }
    const std::unique_ptr<OperandToken> a = std::move(m_pending[0]), b = std::move(m_pending[1]);
    m_pending.clear();
    const tRef3d* ta = dynamic_cast<const tRef3d*>(a.get());
    const tRef3d* tb = dynamic_cast<const tRef3d*>(b.get());
    const bool flat = !ta && !tb;
    const bool deep = ta && tb && ta->getExternalLinkRef() == tb->getExternalLinkRef();
    const tRef& first = ta ? ta->ref() : static_cast<const tRef&>(*a);
    const tRef& second = tb ? tb->ref() : static_cast<const tRef&>(*b);
    if (!flat && !deep)
    {
        // Not one area: each reference on its own.
        emitSingle(*a);
        emitSingle(*b);
    }
    else
    {
        // One area: it follows only when it lies wholly inside the block.
        const int top = std::min(first.getRow(), second.getRow()), bottom = std::max(first.getRow(), second.getRow());
        const int left = std::min(first.getCol(), second.getCol()), right = std::max(first.getCol(), second.getCol());
        // Both outer corners inside means that the whole area is inside. With A1:A3 moved, A1:A2
        // follows, but A1:A5 stays as it is. follows is asked for one corner only, as both are on
        // the same sheet here.
        const bool move = follows(*a) && inBlock(top, left) && inBlock(bottom, right);
        emitRef(*a, move);
        emitRef(*b, move);
    }
    m_rewriter.keep(token);
}

// Fills moved and gives true when the area lies wholly inside the block; otherwise gives false and
// leaves moved alone. Throws kRefError when the target is off the sheet.
bool BlockMoveShifter::moveArea(const tArea& area, tArea& moved) const
{
    if (!inBlock(area.topRow(), area.leftCol()) || !inBlock(area.bottomRow(), area.rightCol()))
        return false;
    const tRef& a = area.topLeftRef();
    const tRef& b = area.bottomRightRef();
    // Whole columns keep all their rows, whole rows all their columns.
    const bool allRows = area.topRow() == 0 && area.bottomRow() == kMaxRow;
    const bool allColumns = area.leftCol() == 0 && area.rightCol() == kMaxCol;
    // An area over the full height has no room to move down, and any row offset would push it off
    // the sheet, so that axis keeps its ends and only the other one moves.
    const int dr = allRows ? 0 : m_rowOffset, dc = allColumns ? 0 : m_colOffset;
    const int rowFirst = a.getRow() + dr, rowLast = b.getRow() + dr;
    const int colFirst = a.getCol() + dc, colLast = b.getCol() + dc;
    // Tested as int before the casts to 16 bits below, which would otherwise wrap a negative
    // position round to a large one. min and max allow for reversed corners.
    if (std::min(rowFirst, rowLast) < 0 || std::max(rowFirst, rowLast) > kMaxRow || std::min(colFirst, colLast) < 0 ||
        std::max(colFirst, colLast) > kMaxCol)
        throw CsException(kRefError);
    const Words w{static_cast<uint16_t>(rowFirst), static_cast<uint16_t>(rowLast),
                  static_cast<uint16_t>((a.getColWord() & 0xFF00) | colFirst),
                  static_cast<uint16_t>((b.getColWord() & 0xFF00) | colLast)};
    const ByteVector bytes = areaBytes(w);
    unsigned position = 0;
    moved = tArea(area.type(), bytes, position);
    return true;
}

void BlockMoveShifter::visit(const tRef& token)
{
    hold(token);
}

void BlockMoveShifter::visit(const tRef3d& token)
{
    hold(token);
}

void BlockMoveShifter::visit(const tArea& token)
{
    finish();
    // An area without a sheet belongs to the formula's sheet, so on another sheet it cannot be
    // inside the block.
    if (!m_formulaOnSheet)
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        tArea moved;
        if (!moveArea(token, moved))
        {
            m_rewriter.keep(token);
            return;
        }
        m_rewriter.replace(token, &moved);
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

void BlockMoveShifter::visit(const tArea3d& token)
{
    finish();
    if (!TB_CellUtil::IsOnlyFromSameSheet(token, m_sheet))
    {
        m_rewriter.keep(token);
        return;
    }
    try
    {
        tArea moved;
        if (!moveArea(token.area(), moved))
        {
            m_rewriter.keep(token);
            return;
        }
        const tArea3d replacement = area3dOver(token, moved);
        m_rewriter.replace(token, &replacement);
    }
    catch (const CsException& e)
    {
        emitErrorOrThrow(token, e.m_code);
    }
    m_changed = true;
}

// Cached areas and reference lists are dropped, as every rewrite drops them.
void BlockMoveShifter::visit(const tMemArea& token)
{
    finish();
    m_rewriter.replace(token, nullptr);
}

void BlockMoveShifter::visit(const tRefList& token)
{
    finish();
    m_rewriter.replace(token, nullptr);
}

namespace {

// Walks the parsed tokens alongside the entries made by PastGridReferencesToPlaceholders and puts
// a #REF! form where an entry carries kPastGrid. An area may arrive as one token or as two cells
// and a range operator, so the visitor remembers what it still expects: first the second corner,
// then the operator. A token that does not fit marks the whole result as bad.
class PlaceholderErrors : public CommonActionTokenVisitor
{
public:
    explicit PlaceholderErrors(const std::vector<unsigned char>& refs) : m_refs(refs) {}
    void visit(const tRef& token) override { reference(token, true); }
    void visit(const tArea& token) override { reference(token, false); }
    void visit(const tRef3d& token) override { reference(token, true); }
    void visit(const tArea3d& token) override { reference(token, false); }
    void visit(const tRange& token) override
    {
        // This operator belonged to an area that has become one error, so it has no operands left.
        if (m_dropRange)
        {
            m_dropRange = false;
            m_rewriter.replace(token, nullptr);
        }
        else
            commonAction(token);
    }
    using CommonActionTokenVisitor::visit;
    void commonAction(const FormulaToken& token) override
    {
        // Another token came where a second corner or its operator was due, so the tokens do not
        // line up with the entries.
        if (m_secondCorner || m_dropRange)
            m_bad = true;
        m_rewriter.keep(token);
    }
    void setSource(const ByteVector* tokens) { m_rewriter.setSource(tokens); }
    // All entries must be used up and no area left half done; otherwise an error may have been put
    // in the wrong place.
    bool matched() const { return !m_bad && !m_secondCorner && !m_dropRange && m_next == m_refs.size(); }
    Formula* result() const { return m_rewriter.result(); }

private:
    void reference(const FormulaToken& token, bool cell)
    {
        if (m_dropRange)
            m_bad = true;
        if (m_secondCorner)
        {
            // The second corner of an area typed as two: with its range
            // operator it goes where the first became the area's #REF!.
            m_secondCorner = false;
            if (!cell)
                m_bad = true;
            // The entry of the first corner covers both, so no new one is taken. If the area is
            // kept, its operator is kept later in the ordinary way.
            if (m_cornersPast)
            {
                m_rewriter.replace(token, nullptr);
                m_dropRange = true;
            }
            else
                m_rewriter.keep(token);
            return;
        }
        // There are more references among the tokens than were found in the text.
        if (m_next >= m_refs.size())
        {
            m_bad = true;
            m_rewriter.keep(token);
            return;
        }
        const unsigned char form = m_refs[m_next++];
        const bool past = (form & kPastGrid) != 0;
        // An area that was parsed into one token also carries kTwoEnds, but no second corner
        // follows it, hence the test for a cell.
        const bool corners = cell && (form & kTwoEnds) != 0;
        if (corners)
        {
            m_secondCorner = true;
            m_cornersPast = past;
        }
        if (!past)
        {
            m_rewriter.keep(token);
            return;
        }
        // The error takes the area form when this cell stands for both corners.
        const std::unique_ptr<FormulaToken> error(NewReferenceError(token, corners));
        if (!error)
            m_bad = true;
        m_rewriter.replace(token, error.get());
    }

    // Held by reference, so the list must outlive the visitor.
    const std::vector<unsigned char>& m_refs;
    size_t m_next = 0;
    bool m_secondCorner = false, m_cornersPast = false, m_dropRange = false, m_bad = false;
    FormulaRewriter m_rewriter;
};

} // namespace

// Gives null when the formula's references do not match refs one for one, so a caller must be
// ready for no result.
Formula* PlaceholdersToReferenceErrors(const Formula& formula, const std::vector<unsigned char>& refs,
                                       const FunctionRegistry& registry)
{
    PlaceholderErrors visitor(refs);
    // The rewriter is given a pointer to these bytes, so they are kept in a local that lasts until
    // the result is taken.
    const std::vector<unsigned char> source = formula.TokenBytes();
    visitor.setSource(&source);
    formula.Accept(visitor, registry);
    if (!visitor.matched())
        return nullptr;
    return visitor.result();
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
