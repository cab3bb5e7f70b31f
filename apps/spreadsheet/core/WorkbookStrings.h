#pragma once
// The spreadsheet application's provider of the engine's words: the fixed
// tables of boolean and error names, operators, style names, function names
// and built-in number formats, and the currency symbols of the viewer's
// bundle (so that they follow the device language).
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"

class WorkbookStrings : public ORX::TB_Engine::IWorkbookStrings
{
public:
    // An id outside its table is a programming error: an assertion before
    // any table is read. Each call returns a new string the caller owns.
    CsString* CreateWorkbookString(StringID id) const override;
    void AppendWorkbookString(StringID id, CsString& text) const override;
    CsString* CreateFunctionNameString(FormulaFunction function) const override;
    CsString* CreateContentFormatString(FormatID id) const override;
    CsString* CreateCurrencyString(CurrencyID id) const override;
};
