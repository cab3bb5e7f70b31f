// Recalculated values as the application that writes workbooks stores them:
// comparison across kinds, number texts under percent and minus, typed texts
// in logical functions, implicit intersection, lookups by bisection over
// unsorted tables and the order of their argument faults, CHAR and CODE in
// the workbook's code page, the intersection of named ranges, the formula
// texts of functions the engine does not calculate, and MATCH (LibreOffice
// stores the same values but for a wildcard, which it reads as a regular
// expression, and a block of two columns, #VALUE! where the writing
// application gives #N/A). Each case is a row of
// data/stored_values.xls (made by make_stored_values.py through LibreOffice,
// whose own cached values are not used): the formula in column B, the stored
// value in C (D where the code page is Mac Roman), the text in E.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/XlsOpen.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace stored_values_xls_test {

using namespace ORX::TB_Engine;

namespace {

struct Recalculated
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

void openRecalculated(Recalculated& r, const std::string& path)
{
    r.workbook.reset(WorkbookFactory::CreateL(r.strings, r.functions));
    TB_DependencyRecalcEngine engine;
    ORX::XlsFilter::XlsOpenResult result;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    ORX::XlsFilter::XlsOpenWorkbook(f, ORX::zvstring(), *r.workbook, result, &engine);
    std::fclose(f);
    ASSERT_EQ(0, result.status);
}

// A value as the table writes it: numbers to 15 digits, texts quoted, an
// error by its name; an empty cell as "".
std::string show(const TCellData& v, const CWorkbook& workbook)
{
    static const char* const errors[] = {"#ERR", "#DIV/0!", "#NUM!", "#VALUE!", "#NAME?", "#REF!", "#N/A", "#NULL!"};
    switch (v.type)
    {
    case TCellData::ENumber:
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", v.GetNumber());
        return text;
    }
    case TCellData::EBoolean: return v.GetBoolean() ? "TRUE" : "FALSE";
    case TCellData::EString:
    {
        const CsString* s = workbook.StringTable().GetL(v.GetStringIndex());
        return "\"" + (s && s->m_pBuffer ? ORX::ToUtf8(s->m_pBuffer, s->m_ulCount) : std::string()) + "\"";
    }
    case TCellData::EError:
        return v.GetErrorKind() >= 0 && v.GetErrorKind() < 8 ? errors[v.GetErrorKind()] : "#ERR";
    default: return "";
    }
}

// The table's expectation: a text starting with "#" stands for that error.
std::string expected(const TCellData& v, const CWorkbook& workbook)
{
    const std::string shown = show(v, workbook);
    if (shown.size() > 2 && shown[0] == '"' && shown[1] == '#')
        return shown.substr(1, shown.size() - 2);
    return shown;
}

TCellData valueAt(const ISpreadSheet& sheet, int row, int col)
{
    TCell cell{TCellRef(row, col)};
    return sheet.GetCellCopy(cell) ? cell.value : TCellData();
}

// Checks every case row of the workbook; stored: the column of the stored
// values (2, or 3 where the case has one for a Mac Roman workbook).
void checkCases(const std::string& file, bool macRoman)
{
    Recalculated r;
    openRecalculated(r, ZV_SOURCE_DIR "/engines/spreadsheet/xls/tests/data/" + file);
    const ISpreadSheet& cases = *r.workbook->Sheet(0);
    int checked = 0;
    for (int row = 1;; ++row)
    {
        TCell formulaCell{TCellRef(row, 1)};
        if (!cases.GetCellCopy(formulaCell) || formulaCell.formulaIndex < 0)
            break;
        const std::string what = show(valueAt(cases, row, 0), *r.workbook);
        SCOPED_TRACE(file + " row " + std::to_string(row + 1) + ": " + what);
        TCellData want = valueAt(cases, row, 2);
        if (macRoman && !valueAt(cases, row, 3).IsEmpty())
            want = valueAt(cases, row, 3);
        EXPECT_EQ(expected(want, *r.workbook), show(formulaCell.value, *r.workbook));
        const TCellData text = valueAt(cases, row, 4);
        if (!text.IsEmpty())
        {
            std::unique_ptr<CsString> written(r.workbook->FormulaTable()
                                                  .GetL(formulaCell.formulaIndex)
                                                  ->BuildStringForDisplayPurposes(cases, TCellRef(row, 1)));
            EXPECT_EQ(show(text, *r.workbook), "\"" + ORX::ToUtf8(written->m_pBuffer, written->m_ulCount) + "\"");
        }
        ++checked;
    }
    EXPECT_EQ(74, checked);
}

} // namespace

TEST(WritingApplicationValues, CasesOfAWorkbookInWindows1252)
{
    checkCases("stored_values.xls", false);
}

// The same workbook with the code page of a Mac: CHAR and CODE read bytes
// as Mac Roman.
TEST(WritingApplicationValues, CasesOfAWorkbookInMacRoman)
{
    checkCases("stored_values_mac.xls", true);
}

// References into another workbook are written with its file name and
// sheet; the .xlsx writer, which writes no external links, knows them by
// ReadsOtherWorkbooks and keeps such cells' values only.
TEST(WritingApplicationValues, ReferencesIntoOtherWorkbooksHaveTheirTexts)
{
    Recalculated r;
    openRecalculated(r, ZV_SOURCE_DIR "/formats/excel/tests/data/links.xls");
    const ISpreadSheet& sheet = *r.workbook->Sheet(0);
    const struct
    {
        int col;
        const char* text;
        bool otherWorkbook;
    } cases[] = {
        {1, "=SUM(First:Third!A1:A1)", false},
        {2, "=[other.ods]Data!A1+1", true},
        {3, "=[other.ods]Data!B1", true},
        {4, "=SUM([other.ods]Data!A2:C2)", true},
    };
    for (const auto& c : cases)
    {
        TCell cell{TCellRef(0, c.col)};
        ASSERT_TRUE(sheet.GetCellCopy(cell) && cell.formulaIndex >= 0) << c.text;
        const Formula* formula = r.workbook->FormulaTable().GetL(cell.formulaIndex);
        std::unique_ptr<CsString> written(formula->BuildStringForDisplayPurposes(sheet, TCellRef(0, c.col)));
        EXPECT_EQ(c.text, ORX::ToUtf8(written->m_pBuffer, written->m_ulCount));
        EXPECT_EQ(c.otherWorkbook, formula->ReadsOtherWorkbooks(*r.workbook)) << c.text;
    }
}

} // namespace stored_values_xls_test
