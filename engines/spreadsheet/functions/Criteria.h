#pragma once
// The blocks of values that conditional sums and counts, and products of
// arrays, walk position by position, and the criteria of SUMIF and COUNTIF.
#include <functional>
#include <memory>
#include <string>

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;
class TCellData;
struct FormulaInfoProvider;

namespace FormulaEvaluation {

class ConstantOperandToken;
class OperandToken;
class tArray;

// One value as a criterion or a block reads it.
struct CellValue
{
    enum Kind
    {
        EEmpty,
        ENumber,
        EText,
        EBool,
        EError
    } kind = EEmpty;
    double number = 0;
    const CsString* text = nullptr; // EText: the text, alive while the value is used
    bool truth = false;
    int error = 0; // EError: the BIFF error code
};

// A rectangle of values an argument names: cells of one sheet read in place,
// an array constant or array result, or one value given directly (a block of
// one position).
class ValueBlock
{
public:
    ValueBlock();
    ~ValueBlock();
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;

    // The block the operand names; false with the BIFF error code in error
    // for an error value, a reference over several sheets (#VALUE!) or, when
    // onlyBlocks is set, anything but a reference or an array (#VALUE!).
    bool read(const OperandToken& token, const FormulaInfoProvider& provider, bool onlyBlocks, int& error);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // A block of cells (null for an array or a single value).
    const ISpreadSheet* sheet() const { return m_sheet; }
    int top() const { return m_top; }
    int left() const { return m_left; }
    // The same block with the size of another: cells from the same top-left,
    // as far as the sheet reaches (arrays and single values keep their size).
    void resize(int rows, int cols);

    // The value at (r, c); positions of a block of cells beyond its size read
    // the sheet's cells there (empty past the sheet's edge), positions beyond
    // an array are empty. holder keeps an array element's text alive.
    CellValue at(int r, int c, std::unique_ptr<ConstantOperandToken>& holder) const;

private:
    int m_rows = 0;
    int m_cols = 0;
    const ISpreadSheet* m_sheet = nullptr;
    bool m_noSheet = false; // a reference whose link names no sheet: #REF! everywhere
    int m_top = 0;
    int m_left = 0;
    const tArray* m_array = nullptr;
    std::unique_ptr<ConstantOperandToken> m_single;
};

// The value of a stored cell (texts from the workbook's string table).
CellValue ValueOfCell(const TCellData& data, const ISpreadSheet& sheet);
// The value of a constant operand; a missing argument reads as empty.
CellValue ValueOfToken(const ConstantOperandToken* token);

class Criterion;

// Calls f(r, c) for every position of the block whose value the criterion
// matches, row by row, until f returns false. A block of cells visits only
// its stored cells unless the criterion matches empty positions.
void ForEachMatch(const ValueBlock& block, const Criterion& criterion, const std::function<bool(int, int)>& f);

// A criterion of SUMIF and COUNTIF: a number, a boolean, an error or a text
// matches equal values of its own kind (a boolean is no number); a text may
// start with "=", "<>", "<", "<=", ">" or ">=" before a number (a percent or
// a date too, which also match texts that spell the same number), a truth
// value, an error's name or a text; texts compare without case, and "=" and
// "<>" texts with "*", "?" and "~" as wildcards ("*" matches texts only).
// "" matches empty cells and empty texts, "=" only empty cells, "<>" every
// cell that is not empty; "<>" before anything matches what "=" does not.
class Criterion
{
public:
    // The criterion of the operand (a reference reads the one value it stands
    // for); an empty cell or a missing argument is the number 0.
    Criterion(const OperandToken& token, const FormulaInfoProvider& provider);

    bool matches(const CellValue& value) const;
    // Whether an empty position matches.
    bool matchesEmpty() const { return m_matchesEmpty; }

private:
    enum Op
    {
        EEqual,
        ENotEqual,
        ELess,
        ELessEqual,
        EGreater,
        EGreaterEqual
    };
    bool equalTo(const CellValue& value) const;
    bool ordered(int order) const;

    Op m_op = EEqual;
    CellValue::Kind m_kind = CellValue::ENumber;
    double m_number = 0;
    bool m_truth = false;
    int m_error = 0;
    bool m_numberText = false; // a number read from a criterion text
    // An empty criterion text: "" (empty cells and empty texts) or "=" (only
    // empty cells).
    bool m_emptyText = false;
    bool m_onlyEmptyCells = false;
    std::u16string m_folded;
    bool m_wildcard = false;
    bool m_matchesEmpty = false;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
