// Formula texts read through the per-sheet shapes give the tokens (or the
// failure) of a parse of each text alone, whatever came before them.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "openxml/xlsx/XlsxFormulaShapes.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace xlsx_formula_shapes_test {

using namespace ORX::TB_Engine;
using namespace ORX::XlsXFilter;
using ORX::zvstring;

zvstring Z(const std::string& ascii)
{
    zvstring s;
    for (char c : ascii)
        s.push_back(static_cast<unsigned char>(c));
    return s;
}

// The tokens of text parsed alone, or the failure's code as a negative
// marker.
std::vector<int> Alone(const std::string& text, ISpreadSheet& sheet)
{
    CsString full;
    full.append("=");
    full.append(text.c_str());
    Formula formula;
    try
    {
        formula.InitializeFromText(full, sheet);
    }
    catch (const CsException& e)
    {
        return {-1, e.m_code};
    }
    return std::vector<int>(formula.TokenData(), formula.TokenData() + formula.TotalByteStreamLen());
}

std::vector<int> Shaped(FormulaShapes& shapes, const std::string& text, ISpreadSheet& sheet)
{
    Formula formula;
    try
    {
        shapes.Parse(Z(text), sheet, formula);
    }
    catch (const CsException& e)
    {
        return {-1, e.m_code};
    }
    return std::vector<int>(formula.TokenData(), formula.TokenData() + formula.TotalByteStreamLen());
}

TEST(XlsxFormulaShapes, SameTokensAsAParseAlone)
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    FileFormulaSyntax syntax;
    ISpreadSheet& sheet = *workbook->Sheet(0);
    // Each row: texts read one after another through one set of shapes, the
    // first of a shape parsed, the later ones made from it.
    const std::vector<std::vector<std::string>> runs = {
        {"A1+B1*C1", "A2+B2*C2", "IV65536+AA10*$C$3", "a7+b7*c7"},
        // Ranges: the parse orders the corners, each keeps its own "$".
        {"SUM(A1:C1)", "SUM(C2:A2)", "SUM($C5:A$1)", "SUM(B$9:$A3)", "SUM(A4:A4)"},
        {"$A$1+A2", "A$1*$B2", "$B$7+C9"},
        // Intersections, unary operators, percent, numbers, empty arguments.
        {"A1 B1", "C3 D4", "A1:B1 B1:C1", "C2:A2 D5:B1"},
        {"-A1%", "-B2%", "(A1+1.5)/2", "(Z9+1.5)/2", "MAX(A1,,B1)", "MAX(C3,,D4)", "B1  -   C1", "D4  -   E5"},
        {"IF(A1>B1,A1,B1)", "IF(A2>B2,A2,B2)", "A1&B1", "A9&B9", "A1<>B1", "C3<>D4", "ROUND(A1,2)", "ROUND(B7,2)"},
        {"LOG10(A1)", "LOG10(B2)", "PI()*A1", "PI()*IV2"},
        // Forms parsed in full every time (names, sheets, strings, whole
        // columns, exponents, failures) give the same result too.
        {"SUM(A:A)", "SUM(B:B)", "Sheet1!A1+1", "Sheet1!A2+1", "\"x\"&A1", "\"x\"&A2", "TRUE", "1-E1", "1-E2"},
        {"A1*1E3", "A2*1E3", "SUM(A1:B1:C1)", "SUM(A2:B2:C2)", "NOTAFUNC(A1)", "NOTAFUNC(A2)", "A1+", "A2+"},
        {"IW1+1", "A65537+1", "A1+1", "A0+1", "A1.5+1", "A1+Name1", "A2+Name1"},
    };
    for (const std::vector<std::string>& run : runs)
    {
        FormulaShapes shapes;
        for (const std::string& text : run)
            EXPECT_EQ(Alone(text, sheet), Shaped(shapes, text, sheet)) << text;
    }
}

} // namespace xlsx_formula_shapes_test
