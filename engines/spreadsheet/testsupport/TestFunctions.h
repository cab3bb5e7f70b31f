#pragma once
// The test seam of the function registry: functions added here are
// registered first by every FunctionRegistry built afterwards (also the one
// a document object makes), so they win over the built-in ones.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace zvsheet {

typedef ORX::TB_Engine::BuiltInFunction* (*TestFunctionMaker)();

void AddTestFunction(ORX::TB_Engine::ExcelFunctionCode code, TestFunctionMaker make);
void ClearTestFunctions();

} // namespace zvsheet
