// Fuzz target: a formula pasted into another cell. Two bytes give the row and
// column distance of the move (signed), the rest is the formula as a record
// holds it (16-bit token count, token bytes, extra data). Bytes that decode
// are moved; what a move gives decodes again, and moving it once more by
// nothing gives the same bytes (jump distances and sub-expression lengths stay
// put). Bytes that do not decode fail with 22541.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    static const FunctionRegistry* registry = new FunctionRegistry;
    if (size < 4)
        return 0;
    const int rowDelta = static_cast<int8_t>(data[0]) * 257;
    const int colDelta = static_cast<int8_t>(data[1]);
    const unsigned count = static_cast<unsigned>(data[2] | (data[3] << 8));
    const unsigned total = static_cast<unsigned>(size - 4);
    Formula formula;
    try
    {
        formula.Initialize(data + 4, count, total);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 22541)
            std::abort();
        return 0;
    }
    const TCellRef from(32768, 128);
    const TCellRef to(32768 + rowDelta, 128 + colDelta);
    std::unique_ptr<Formula> moved;
    try
    {
        moved.reset(formula.RewriteFormulaForCell(from, to, *registry));
    }
    catch (const CsException& e)
    {
        if (e.m_code != 22541)
            std::abort();
        return 0;
    }
    std::unique_ptr<Formula> again;
    try
    {
        again.reset(moved->RewriteFormulaForCell(to, to, *registry));
    }
    catch (const CsException&)
    {
        std::abort();
    }
    if (!(*again == *moved))
        std::abort();
    return 0;
}
