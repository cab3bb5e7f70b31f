#pragma once
// The financial worksheet functions: the time value of money (PV, FV, PMT,
// NPER, IPMT, PPMT), RATE, IRR, NPV and the depreciations SLN, SYD and DDB.
// Money paid out is negative, money received positive.
#include <cstddef>

#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

class FinancialFunctions
{
public:
    // The formulas on doubles; each throws 22531 (#DIV/0!) or 22535 (#NUM!)
    // where it has no answer. A type other than 0 means payments at the
    // beginning of each period.
    static double pvImpl(double rate, double nper, double pmt, double fv, double type);
    static double fvImpl(double rate, double nper, double pmt, double pv, double type);
    static double pmtImpl(double rate, double nper, double pv, double fv, double type);
    static double nperImpl(double rate, double pmt, double pv, double fv, double type);
    static double ipmt_ppmtImpl(double rate, double per, double nper, double pv, double fv, double type,
                                bool interest);
    // 1 / (1 + rate)^n, or 0 when the power is exactly 0.
    static double PVIF(double rate, double n);
    // The values discounted at the rate, the first by one period.
    static double NPV(double rate, const double* values, size_t count);
    // The depreciation of one period by the declining balance at factor /
    // life per period, never going below the salvage; a fractional period
    // counts as the next whole one.
    static double ddbValue(double cost, double salvage, double life, double period, double factor);

    static OperandToken* pv(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* fv(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* pmt(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* nper(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* ipmt(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* ppmt(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* rateImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* IRR_Impl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* npv(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* slnImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* sydImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* ddbImpl(ArgIterator args, const FormulaInfoProvider& provider);

    FinancialFunctions() = delete;
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
