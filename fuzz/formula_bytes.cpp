// Fuzz target: formula bytes as a record holds them (16-bit token count,
// token bytes, extra data). They decode and are written back, or fail with
// 22541; what was written back reads back to the same bytes, and the tokens'
// own sizes agree with what they wrote. Array constants that decoded are
// walked, indexed and cut without failing, and the formula is evaluated on a
// small workbook with three sheets and defined names and written as text.
// The four reference shifters of row and column insertion and deletion run
// over it too: each gives a formula that decodes again, and inserting rows
// then deleting the same rows gives the formula back when the insertion
// moved nothing off the sheet.
#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaBytesReader.h"
#include "engines/spreadsheet/formula/FormulaToken.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class SizeVisitor : public ORX::TB_Engine::FormulaEvaluation::CommonActionTokenVisitor
{
public:
    void commonAction(const ORX::TB_Engine::FormulaEvaluation::FormulaToken& token) override
    {
        tokenBytes += token.byteCodeSize();
        extraBytes += token.followingDataSize();
    }
    size_t tokenBytes = 0;
    size_t extraBytes = 0;
};

class ArrayWalker : public ORX::TB_Engine::FormulaEvaluation::IgnoringTokenVisitor
{
public:
    using IgnoringTokenVisitor::visit;
    void visit(const ORX::TB_Engine::FormulaEvaluation::tArray& array) override
    {
        using namespace ORX::TB_Engine::FormulaEvaluation;
        size_t count = 0;
        for (auto it = array.begin(); it != array.end() && count < 4096; ++it)
            ++count;
        std::unique_ptr<ConstantOperandToken> last(array.atNoBoundsCheck(array.rows() - 1, array.columns() - 1));
        std::unique_ptr<tArray> row(array.getRow(0));
        std::unique_ptr<tArray> col(array.getCol(array.columns() - 1));
        if (!last || row->columns() != array.columns() || col->rows() != array.rows())
            std::abort();
    }
};

// The formula rewritten by the shifter; null when the visit failed as it
// may (a link into another workbook).
std::unique_ptr<ORX::TB_Engine::Formula> shift(const ORX::TB_Engine::Formula& formula,
                                               ORX::TB_Engine::FormulaEvaluation::ReferenceShifter& shifter,
                                               const ORX::TB_Engine::FunctionRegistry& registry)
{
    const std::vector<unsigned char> source = formula.TokenBytes();
    shifter.setSource(&source);
    try
    {
        formula.Accept(shifter, registry);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 22541)
            std::abort();
        return nullptr;
    }
    std::unique_ptr<ORX::TB_Engine::Formula> result(shifter.getResult());
    SizeVisitor sizes;
    result->Accept(sizes, registry);
    return result;
}

// Counts the #REF! constants and references of a formula and the references
// that reach the last row: an area grown onto it by the insertion spans all
// rows, which the deletion then keeps, and one pushed past it is lost.
class RefErrors : public ORX::TB_Engine::FormulaEvaluation::IgnoringTokenVisitor
{
public:
    using IgnoringTokenVisitor::visit;
    void visit(const ORX::TB_Engine::FormulaEvaluation::tErr& token) override { count += token.code() == 0x17; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRefErr&) override { ++count; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tAreaErr&) override { ++count; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRefErr3d&) override { ++count; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tAreaErr3d&) override { ++count; }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRef& token) override { count += 1000 * (token.getRow() == 0xFFFF); }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tRef3d& token) override
    {
        count += 1000 * (token.getRow() == 0xFFFF);
    }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tArea& token) override { note(token); }
    void visit(const ORX::TB_Engine::FormulaEvaluation::tArea3d& token) override { note(token.area()); }
    int count = 0;

private:
    void note(const ORX::TB_Engine::FormulaEvaluation::tArea& area)
    {
        count += 1000 * (area.getTopLeftRow() == 0xFFFF || area.getBottomRightRow() == 0xFFFF);
    }
};

void shiftAll(const ORX::TB_Engine::Formula& formula, const uint8_t* data, size_t size,
              const ORX::TB_Engine::FunctionRegistry& registry, ORX::TB_Engine::SampleWorkbook& sample)
{
    using namespace ORX::TB_Engine::FormulaEvaluation;
    const ORX::TB_Engine::ISpreadSheet& sheet = *sample.workbook().Sheet(size % 3);
    const int first = size > 0 ? data[0] % 8 : 2, count = size > 1 ? 1 + data[size - 1] % 4 : 1;
    for (const bool rows : {true, false})
        for (const bool deletion : {false, true})
        {
            ReferenceShifter shifter(rows, deletion, first, count, sheet);
            shift(formula, shifter, registry);
        }
    // Rows in, then the same rows out.
    ReferenceShifter insert(true, false, first, count, sheet);
    std::unique_ptr<ORX::TB_Engine::Formula> inserted = shift(formula, insert, registry);
    if (!inserted)
        return;
    RefErrors before, after;
    try
    {
        formula.Accept(before, registry);
        inserted->Accept(after, registry);
    }
    catch (const CsException&)
    {
        return;
    }
    ReferenceShifter remove(true, true, first, count, sheet);
    std::unique_ptr<ORX::TB_Engine::Formula> back = shift(*inserted, remove, registry);
    ReferenceShifter none(true, false, 0x7FFF, 0, sheet);
    std::unique_ptr<ORX::TB_Engine::Formula> same = shift(formula, none, registry);
    if (back && same && after.count == before.count && !(*back == *same))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    static FunctionRegistry* registry = new FunctionRegistry;
    static SampleWorkbook* sample = new SampleWorkbook(*registry);
    FormulaBytesReport report;
    try
    {
        report = ReadFormulaBytes(data, size, *registry, sample);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 22541)
            std::abort();
        return 0;
    }
    const Formula again = ReEmitFormula(report.written, *registry);
    if (!(again == report.written))
        std::abort();
    SizeVisitor sizes;
    report.written.Accept(sizes, *registry);
    ArrayWalker arrays;
    report.read.Accept(arrays, *registry);
    // The text form of whatever decoded never fails with anything but text.
    std::unique_ptr<CsString> text(
        report.read.BuildStringForDisplayPurposes(*sample->workbook().Sheet(0), ORX::TB_Engine::TCellRef(4, 4)));
    if (sizes.tokenBytes != report.written.TokenByteLen() || sizes.extraBytes != report.written.ExtraByteLen())
        std::abort();
    shiftAll(report.read, data, size, *registry, *sample);
    return 0;
}
