// Fuzz target: two formulas as records hold them (a 16-bit token count,
// tokens, extra data), the first byte of the input giving where the first
// ends. Each goes into two cells of a small workbook with three sheets, names
// (one defined through itself) and numbers the formulas may read, so that
// they read each other, themselves and blocks around them. The dependency
// graph is built and recalculated, then patched as cells change one at a time
// and in blocks; none of it may throw, whatever the bytes. The evaluator
// walks every position of a block, so formulas over blocks of more than
// 16,384 positions exercise the graph without recalculation.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaBytesReader.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace ORX::TB_Engine;

// The largest block the formula names, in positions.
class LargestBlock : public FormulaEvaluation::IgnoringTokenVisitor
{
public:
    using IgnoringTokenVisitor::visit;
    void visit(const FormulaEvaluation::tArea& token) override { note(token); }
    void visit(const FormulaEvaluation::tArea3d& token) override { note(token.area()); }
    uint64_t largest = 0;

private:
    void note(const FormulaEvaluation::tArea& area)
    {
        const uint64_t n = uint64_t(area.rowSize()) * uint64_t(area.colSize());
        largest = n > largest ? n : largest;
    }
};

uint64_t largestBlock(const uint8_t* data, size_t size, const FunctionRegistry& registry)
{
    LargestBlock visitor;
    try
    {
        ParseFormulaRecordBytes(data, size).Accept(visitor, registry);
    }
    catch (const CsException&)
    {
    }
    return visitor.largest;
}

bool place(CWorkbook& book, int sheet, int row, int col, const uint8_t* data, size_t size)
{
    Formula formula;
    try
    {
        formula = ParseFormulaRecordBytes(data, size);
    }
    catch (const CsException&)
    {
        return false;
    }
    TCell cell(row, col);
    cell.formulaIndex = book.FormulaTable().AddL(new Formula(formula));
    book.Sheet(sheet)->SetCellL(cell);
    return true;
}

void clear(CWorkbook& book, int sheet, int row, int col)
{
    TCell cell(row, col);
    cell.value = TCellData::Number(row + col);
    book.Sheet(sheet)->SetCellL(cell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FunctionRegistry* registry = new FunctionRegistry;
    if (size < 1)
        return 0;
    const size_t split = 1 + (size_t(data[0]) * (size - 1)) / 255;
    SampleWorkbook sample(*registry);
    CWorkbook& book = sample.workbook();
    const bool first = place(book, 0, 0, 0, data + 1, split - 1) && place(book, 0, 4, 4, data + 1, split - 1);
    const bool second = place(book, 1, 1, 1, data + split, size - split) && place(book, 0, 1, 1, data + split, size - split);
    if (!first && !second)
        return 0;
    const bool recalculate = largestBlock(data + 1, split - 1, *registry) <= 16384 &&
                             largestBlock(data + split, size - split, *registry) <= 16384;
    book.SetAutomaticRecalculation(recalculate);
    try
    {
        TB_DependencyRecalcEngine engine;
        engine.Init(book);
        if (recalculate)
            engine.GlobalRecalculate(book);
        const TCellRefEx a1(0, 0, book.Sheet(0)), b1(1, 1, book.Sheet(0)), e5(4, 4, book.Sheet(0));
        clear(book, 0, 0, 0);
        engine.HandleCellFormulaChange(a1);
        if (recalculate)
            engine.RecalculateOnCellChange(book, a1);
        place(book, 0, 0, 0, data + 1, split - 1);
        engine.HandleCellFormulaChange(a1);
        if (recalculate)
            engine.RecalculateOnCellChange(book, a1);
        clear(book, 0, 1, 1);
        engine.HandleCellFormulaChange(b1);
        if (recalculate)
            engine.RecalculateOnCellChange(book, b1);
        CellRangeCollection block;
        block.push_back(TCellRangeEx(TCellRange(0, 0, 2, 2), book.Sheet(0), book.Sheet(1)));
        engine.HandleMassCellModification(block);
        if (recalculate)
            engine.RecalculateOnMassCellChange(book, block);
        place(book, 0, 1, 1, data + split, size - split);
        clear(book, 0, 4, 4);
        CellRangeCollection cells;
        cells.AppendCell(b1);
        cells.AppendCell(e5);
        engine.HandleMassCellModification(cells);
        if (recalculate)
            engine.RecalculateOnMassCellChange(book, cells);
        if (recalculate)
            engine.RecalculateIfNecessary();
        engine.PreWorksheetRemoval(book, 1);
        engine.PostWorksheetRemoval(book);
    }
    catch (const CsException&)
    {
        std::abort();
    }
    return 0;
}
