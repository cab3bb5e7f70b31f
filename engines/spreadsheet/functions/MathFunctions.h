#pragma once
// The mathematical and trigonometric worksheet functions.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

class OperandToken;

// Used as a namespace: the bodies of the table of built-in functions and the
// numeric functions they compute with.
struct MathFunctions
{
    // Bodies.
    static OperandToken* sum(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* product(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* sumSq(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* sumIf(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* sumProduct(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* ceiling(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* floor(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* even(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* odd(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* piImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* round(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* roundUpImpl(ArgIterator args, const FormulaInfoProvider& provider);
    // ROUNDDOWN and TRUNC.
    static OperandToken* roundDownImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* mod(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* atan2(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* log(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* power(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* fact(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* sinhImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* coshImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* tanhImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* asinhImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* acoshImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* atanhImpl(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* radians(ArgIterator args, const FormulaInfoProvider& provider);
    static OperandToken* degrees(ArgIterator args, const FormulaInfoProvider& provider);

    // Rounding of x to the digit count (truncated toward zero; negative
    // counts round to tens, hundreds ...): |x| scaled by the power of ten
    // and taken to 15 significant digits, then halves away from zero
    // (roundNumber), away from zero (roundUp) or toward zero (roundDown).
    // A digit count whose power of ten overflows gives x for positive counts
    // and 0 for negative ones (roundUp: infinity, for #NUM!).
    static double roundNumber(double x, double digits);
    static double roundUp(double x, double digits);
    static double roundDown(double x, double digits);
    // A positive finite m to 15 significant digits: the value that printing
    // it with "%.14e" and reading the text back gives.
    static double fifteenDigits(double m);

    // n! of the integer part of x (0 <= x < 171), as an exact product rounded
    // once to a double.
    static double factorial(double x);

    // x away from zero to the next even (odd) whole number.
    static double evenNumber(double x);
    static double oddNumber(double x);

    static double sinh(double x);
    static double cosh(double x);
    static double tanh(double x);
    static double asinh(double x);
    static double acosh(double x);
    static double atanh(double x);
    static double degToRad(double x);
    static double radToDeg(double x);
};

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
