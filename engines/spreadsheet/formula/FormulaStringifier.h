#pragma once
// Formula token bytes back into formula text, and the A1 writers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

struct FormulaInfoProvider;

namespace FormulaEvaluation {

// The working storage of the text builder below: the texts of the operands
// on its stack lie one after another in `text`, each operand knowing where
// its text starts. A caller that writes many formulas keeps one and passes
// it to each builder, so that the storage is allocated once.
struct StringifierBuffers
{
    struct Operand
    {
        uint32_t start;
        bool parenthesise;
    };
    std::vector<Operand> operands;
    CsString text;
    CsString scratch;
    // Another workbook's sheets named as an .xlsx names them, by the book's
    // number among the outside links ([1]Sheet!A1), not by its file name.
    bool bookNumbers = false;
};

class FormulaStringifierVisitor : public TokenVisitor
{
public:
    // Without buffers the builder uses storage of its own.
    explicit FormulaStringifierVisitor(const FormulaInfoProvider& provider, StringifierBuffers* buffers = nullptr);
    ~FormulaStringifierVisitor() override;

    // The finished text (the visitor keeps it); 22541 when no operand is left.
    const CsString& getResult();

#define ZV_STRINGIFIER_VISIT(T) void visit(const T& token) override;
    ZV_FORMULA_TOKEN_CLASSES(ZV_STRINGIFIER_VISIT)
#undef ZV_STRINGIFIER_VISIT

private:
    typedef StringifierBuffers::Operand Operand;

    // Starts an empty operand on top of the stack; its text is appended to
    // the returned string.
    CsString& push();
    // Operand i's text, in parentheses when it is marked so.
    void appendWrapped(CsString& text, size_t i) const;
    // Replaces the operands from first to the top by one holding m_scratch.
    void replaceTop(size_t first);
    void binary(int operatorString);
    void prefix(int operatorString);
    void function(int excelCode, int argCount);
    void appendString(CsString& text, int id) const;

    const FormulaInfoProvider& m_provider;
    StringifierBuffers m_own;
    std::vector<Operand>& m_operands;
    CsString& m_text;
    CsString& m_scratch;
    const bool m_bookNumbers;
};

} // namespace FormulaEvaluation

void WriteCellColumnString(CsString& text, int column, bool absolute);
void WriteCellRowString(CsString& text, int row, bool absolute);
void WriteCellRef(CsString& text, int row, bool rowAbsolute, int column, bool columnAbsolute);
// The text WriteCellRef gives a relative reference, in ASCII at `to` (room
// for kCellRefAsciiRoom bytes): returns its end, or null (nothing written)
// when the locale's text for the row number is not plain ASCII.
constexpr size_t kCellRefAsciiRoom = 2 + kAsciiNumberRoom;
char* WriteCellRefAscii(char* to, int row, int column);
// With fullForm off, a block of all rows is written A:C, of all columns 2:4.
void WriteCellRefPair(CsString& text, int firstRow, bool firstRowAbsolute, int firstColumn, bool firstColumnAbsolute,
                      int lastRow, bool lastRowAbsolute, int lastColumn, bool lastColumnAbsolute, bool fullForm);
// The cell a whole text names ("B12" → row 11, column 1); row -1 when the
// text is not a cell reference.
TCellRef ReadCellRef(const CsString& text);
// The sheet prefix of a link ("Sheet1!", "Sheet1:Sheet3!", "'My Sheet'!"),
// true; or the #REF! text when the link no longer reaches valid sheets, false:
// that reference is then #REF! as a whole, written without its cells.
bool AppendSheetName(CsString& text, int link, const FormulaInfoProvider& provider, bool bookNumbers = false);

} // namespace TB_Engine
} // namespace ORX
