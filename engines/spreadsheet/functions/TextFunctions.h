#pragma once
// The text worksheet functions. Lengths and positions count UTF-16 units.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {
namespace FormulaEvaluation {

namespace TextFunctions {

typedef OperandToken* Body(ArgIterator args, const FormulaInfoProvider& provider);

Body CONCATENATEImpl;
Body T_Impl;
Body LeftImpl;
Body RightImpl;
Body MIDImpl;
Body LENImpl;
Body reptImpl;
Body exactImpl;
Body replaceImpl;
Body substituteImpl;
Body cleanImpl;
Body findImpl;
Body searchImpl;
Body textImpl;
Body CHARImpl;
Body CODEImpl;
Body valueImpl;
Body lowerImpl;
Body upperImpl;
Body properImpl;
Body trimImpl;

} // namespace TextFunctions

} // namespace FormulaEvaluation
} // namespace TB_Engine
} // namespace ORX
