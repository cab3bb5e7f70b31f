#pragma once
// The statistical worksheet functions.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

#include <cstdint>

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

class OperandToken;

// Used as a namespace: the bodies of the table of built-in functions.
struct StatsFunctions
{
    // The moment statistic a call of statsFunction computes.
    enum StatsType
    {
        kAverage = 0,
        kAveDev = 1,
        kStDev = 2,
        kVar = 3,
        kSkew = 4,
        kKurt = 5,
        kStDevP = 6,
        kVarP = 7,
        kVarA = 8,
        kVarPA = 9,
        kStDevA = 10,
        kStDevPA = 11
    };

    static OperandToken* count(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* countA(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* countBlank(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* countIf(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* min(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* max(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* large(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* small(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* median(ArgIterator args, const FormulaInfoProvider& provider);
    // SUBTOTAL(function, reference, ...): AVERAGE, COUNT, COUNTA, MAX, MIN,
    // PRODUCT, STDEV, STDEVP, SUM, VAR or VARP (1 to 11) over the cells of
    // the references but those whose formulas call SUBTOTAL themselves and
    // those in the rows the autofilter hides; with 101 to 111 also but those
    // in any hidden row.
    static OperandToken* subtotal(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* rand(ArgIterator args, const FormulaInfoProvider& provider);

    // The moment statistics: collects the arguments (texts and truth values
    // of cells count for the A forms), then computes the type's result.
    static OperandToken* calc(ArgIterator args, const FormulaInfoProvider& provider, StatsType type);
    template <StatsType T>
    static OperandToken* statsFunction(ArgIterator args, const FormulaInfoProvider& provider)
    {
        return calc(args, provider, T);
    }

    // A number in [0, 1) from this thread's generator.
    static double randomNumber();
    // With fixed, every thread's generator starts again from seed at its
    // next number, so that two runs over one workbook (the fuzz targets that
    // compare loads) draw the same numbers; each call starts the sequence
    // again. Without, the generators are seeded from the system again.
    static void SetRandomSeedForTesting(bool fixed, uint64_t seed);

private:
    // calc's work, without the results a recalculation keeps.
    static OperandToken* moments(ArgIterator args, const FormulaInfoProvider& provider, StatsType type);
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
