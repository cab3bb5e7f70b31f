#pragma once
// A registered worksheet function: its argument description and its body.
#include <cstddef>

#include "engines/spreadsheet/functions/ArgInfo.h"

namespace ORX {
namespace TB_Engine {

typedef FormulaEvaluation::OperandToken* (*FunctionBody)(ArgIterator, const FormulaInfoProvider&);

class BuiltInFunctionExtImpl : public BuiltInFunction
{
public:
    BuiltInFunctionExtImpl(FunctionBody function, ArgInfoList::ArgDescriptor descriptor,
                           const ArgInfoListRegistry* lists);

    bool isSupported() const override { return true; }
    // The body's result, exceptions included; the count is not checked here.
    FormulaEvaluation::OperandToken* calculate(ArgIterator args, const FormulaInfoProvider& provider) const override;
    int getMaxArgs() const override;
    int getMinArgs() const override;
    bool validateArgs(ArgIterator args) const override;

private:
    FunctionBody m_function;
    const ArgInfoList* m_argInfo;
};

// One row of the table of built-in functions: a row without a body is not
// registered, so its code stays unsupported.
struct BuiltInFunctionRow
{
    int code;
    int descriptor;
    FunctionBody body;
};

// The table of built-in functions, ordered by code.
const BuiltInFunctionRow* BuiltInFunctionTable(size_t& count);

} // namespace TB_Engine
} // namespace ORX
