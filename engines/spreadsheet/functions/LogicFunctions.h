#pragma once
// The logical worksheet functions: IF, TRUE, FALSE, AND, OR and NOT.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

class LogicFunctions
{
public:
    // A copy of the chosen argument as it was passed (a reference stays a
    // reference); FALSE when the condition fails and there is no third one.
    static OperandToken* IF_impl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* TRUE_Impl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* FALSE_Impl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* NOT_impl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* AND_impl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* OR_impl(ArgIterator args, const FormulaInfoProvider& provider);

    class AndAccumulator;
    class OrAccumulator;

    LogicFunctions() = delete;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
