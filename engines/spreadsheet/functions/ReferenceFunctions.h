#pragma once
// OFFSET and INDIRECT: the worksheet functions that make a reference from
// their arguments. Neither reads a cell known before it runs, so a formula
// calling one is recalculated at every recalculation.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace ReferenceFunctions {

typedef OperandToken* Body(ArgIterator args, const FormulaInfoProvider& provider);

// OFFSET(reference, rows, cols, [height], [width]).
Body offsetImpl;
// INDIRECT(ref_text, [a1]).
Body indirectImpl;
// ROW(reference) and COLUMN(reference): the 1-based row or column of the
// reference's top-left cell, or of the formula's own cell when left out.
Body rowImpl;
Body columnImpl;

} // namespace ReferenceFunctions

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
