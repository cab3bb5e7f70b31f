#pragma once
// The test seam of the function registry: every FunctionRegistry built in a
// test (also the one a document object makes) first registers the functions
// added here, then a double for each record of the function table without
// a written body (supported, with the table's argument counts, #N/A when
// calculated), so all of them win over the built-in ones.
#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace zvsheet {

typedef ORX::TB_Engine::BuiltInFunction* (*TestFunctionMaker)();

void AddTestFunction(ORX::TB_Engine::ExcelFunctionCode code, TestFunctionMaker make);
// Removes the functions added (the doubles stay).
void ClearTestFunctions();

// While one lives, registries are built without the doubles and the added
// functions: only what the function library registers.
class BareRegistryScope
{
public:
    BareRegistryScope();
    ~BareRegistryScope();
    BareRegistryScope(const BareRegistryScope&) = delete;
    BareRegistryScope& operator=(const BareRegistryScope&) = delete;
};

} // namespace zvsheet
