#pragma once
// Formula token bytes back into formula text, and the A1 writers.
#include <memory>
#include <vector>

#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

class CsString;

namespace ORX {
namespace TB_Engine {

struct FormulaInfoProvider;

namespace FormulaEvaluation {

class FormulaStringifierVisitor : public TokenVisitor
{
public:
    struct State
    {
        State();
        ~State();
        std::unique_ptr<CsString> text;
        bool parenthesise = false;
    };

    explicit FormulaStringifierVisitor(const FormulaInfoProvider& provider);
    ~FormulaStringifierVisitor() override;

    // The finished text (the visitor keeps it); 22541 when no state is left.
    const CsString& getResult();

#define ZV_STRINGIFIER_VISIT(T) void visit(const T& token) override;
    ZV_FORMULA_TOKEN_CLASSES(ZV_STRINGIFIER_VISIT)
#undef ZV_STRINGIFIER_VISIT

private:
    State* push();
    std::unique_ptr<State> pop();
    void binary(int operatorString);
    void prefix(int operatorString);
    void function(int excelCode, int argCount);
    void appendString(CsString& text, int id) const;

    const FormulaInfoProvider& m_provider;
    std::vector<std::unique_ptr<State>> m_states;
};

} // namespace FormulaEvaluation

void WriteCellColumnString(CsString& text, int column, bool absolute);
void WriteCellRowString(CsString& text, int row, bool absolute);
void WriteCellRef(CsString& text, int row, bool rowAbsolute, int column, bool columnAbsolute);
// With fullForm off, a block of all rows is written A:C, of all columns 2:4.
void WriteCellRefPair(CsString& text, int firstRow, bool firstRowAbsolute, int firstColumn, bool firstColumnAbsolute,
                      int lastRow, bool lastRowAbsolute, int lastColumn, bool lastColumnAbsolute, bool fullForm);
// The cell a whole text names ("B12" → row 11, column 1); row -1 when the
// text is not a cell reference.
TCellRef ReadCellRef(const CsString& text);
// The sheet prefix of a link ("Sheet1!", "Sheet1:Sheet3!", "'My Sheet'!"), or
// the #REF! text when the link no longer reaches valid sheets.
void AppendSheetName(CsString& text, int link, const FormulaInfoProvider& provider);

} // namespace TB_Engine
} // namespace ORX
