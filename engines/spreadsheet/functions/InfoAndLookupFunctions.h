#pragma once
// The lookup and reference worksheet functions (VLOOKUP, HLOOKUP, INDEX,
// CHOOSE, ADDRESS, ROWS, COLUMNS) and the information functions (the IS
// functions, N, TYPE, ERROR.TYPE).
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace InfoAndLookupFunctions {

typedef OperandToken* Body(ArgIterator args, const FormulaInfoProvider& provider);

Body vlookup;
Body hlookup;
Body matchImpl;
Body lookupImpl;
Body indexImpl;
Body chooseImpl;
Body addressImpl;
Body rowsImpl;
Body columnsImpl;

Body isNAImpl;
Body naImpl;
Body isErrorImpl;
Body isErrImpl;
Body isTextImpl;
Body isNumberImpl;
Body isBlankImpl;
Body isNonTextImpl;
Body isLogicalImpl;
Body isRefImpl;
Body nImpl;
Body typeImpl;
Body errorTypeImpl;

} // namespace InfoAndLookupFunctions

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
