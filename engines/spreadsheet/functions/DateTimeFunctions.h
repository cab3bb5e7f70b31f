#pragma once
// The date and time worksheet functions. Dates are serial numbers of the
// workbook's date system (1900 or 1904); in the 1900 system serial 60 is the
// 29 February 1900 that never was.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

class DateTimeFunctions
{
public:
    static OperandToken* dateImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* timeImpl(ArgIterator args, const FormulaInfoProvider& provider);
    // DAY 67, MONTH 68, YEAR 69, HOUR 71, MINUTE 72, SECOND 73.
    static OperandToken* datePartsImpl(int code, ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* weekdayImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* days360Impl(ArgIterator args, const FormulaInfoProvider& provider);
    // DATEVALUE 140, TIMEVALUE 141.
    static OperandToken* dateTimeValueImpl(int code, ArgIterator args, const FormulaInfoProvider& provider);
    // The engine's clock, read at every call.
    static OperandToken* now(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* today(ArgIterator args, const FormulaInfoProvider& provider);

    DateTimeFunctions() = delete;
};

template <int Code>
OperandToken* dateParts(ArgIterator args, const FormulaInfoProvider& provider)
{
    return DateTimeFunctions::datePartsImpl(Code, args, provider);
}

template <int Code>
OperandToken* dateAndTimeValue(ArgIterator args, const FormulaInfoProvider& provider)
{
    return DateTimeFunctions::dateTimeValueImpl(Code, args, provider);
}

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
