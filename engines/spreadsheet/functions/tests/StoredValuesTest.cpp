// Calls whose values must be the ones a spreadsheet application stores in
// its files: a reference to an empty cell, INDEX of one row with one index,
// text constants typed into numeric and logical functions, and wildcards in
// exact lookups. The expected values are LibreOffice's (checked by hand with
// LibreOffice 7.4) but where it refuses a typed number text: there the value
// is the one the writing application of stored workbooks gives (logical
// functions take TRUE and FALSE only).
#include <gtest/gtest.h>

#include "engines/spreadsheet/functions/InfoAndLookupFunctions.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"

namespace stored_values_test {

namespace {

struct Case
{
    const char* formula;
    const char* value;
};

// A1:C1 1, 2, 3; A2:B5 a lookup table of texts with wildcard characters in
// its keys; D7 and everything around it empty.
void fill(zvfunctions::Sheet& sheet)
{
    sheet.number(0, 0, 1);
    sheet.number(0, 1, 2);
    sheet.number(0, 2, 3);
    const char* const table[4][2] = {{"d1", "x"}, {"dog", "y"}, {"a*b", "star"}, {"a?b", "q"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            sheet.string(r + 1, c, table[r][c]);
}

void check(const Case* cases, size_t count)
{
    zvfunctions::Sheet sheet;
    fill(sheet);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].value, sheet.value(cases[i].formula)) << cases[i].formula;
}

} // namespace

TEST(StoredValues, AReferenceToAnEmptyCellIsZero)
{
    const Case cases[] = {
        {"=D7", "0"},
        {"=Sheet1!D7", "0"},
        {"=D7+1", "1"},
        {"=LEN(D7)", "0"},
        {"=D7&\"x\"", "x"},
        {"=ISBLANK(D7)", "TRUE"},
        {"=COUNT(D7)", "0"},
        // Compared with a text an empty cell is the empty text, with a
        // number 0.
        {"=IF(D7=\"\",1,2)", "1"},
        {"=D7<\"a\"", "TRUE"},
        {"=D7=0", "TRUE"},
        {"=\"\"=D7", "TRUE"},
        {"=IF(TRUE,D7)", "0"},
    };
    check(cases, sizeof cases / sizeof cases[0]);
}

TEST(StoredValues, IndexOfOneRowCountsColumns)
{
    const Case cases[] = {
        {"=INDEX(A1:C1,2)", "2"},
        {"=INDEX(A1:C1,3)", "3"},
        {"=INDEX(A1:C1,1,2)", "2"},
        {"=ROWS(INDEX(A1:C1,0))", "1"},
        {"=COLUMNS(INDEX(A1:C1,0))", "3"},
        // A single column counts rows, with one index or two.
        {"=INDEX(A2:A4,2)", "dog"},
        {"=INDEX(A2:A4,2,1)", "dog"},
        // Past the end: #REF! (LibreOffice stores #VALUE! for these).
        {"=INDEX(A1:C1,4)", "#REF!"},
        {"=INDEX(A2:A4,1,2)", "#REF!"},
    };
    check(cases, sizeof cases / sizeof cases[0]);

    // Array constants (typed formulas have none, so the body is called).
    zvfunctions::Sheet sheet;
    using namespace zvfunctions;
    using ORX::TB_Engine::FormulaEvaluation::InfoAndLookupFunctions::indexImpl;
    EXPECT_EQ("2", sheet.call(&indexImpl, {row({num(1), num(2), num(3)}), num(2)}));
    EXPECT_EQ("3", sheet.call(&indexImpl, {row({num(1), num(2), num(3)}), num(3)}));
    EXPECT_EQ("#REF!", sheet.call(&indexImpl, {row({num(1), num(2), num(3)}), num(4)}));
}

TEST(StoredValues, TypedNumberTextsConvertInNumericAndLogicalFunctions)
{
    // LibreOffice gives #VALUE! for every converted case here.
    const Case cases[] = {
        {"=SUM(\"2\",3)", "5"},
        {"=SUM(\"1e3\",0)", "1000"},
        {"=SUM(\" 2 \",0)", "2"},
        {"=AVERAGE(\"1\",3)", "2"},
        {"=PRODUCT(\"2\",A1)", "2"},
        {"=MAX(\"4\",1)", "4"},
        {"=MIN(\"-4\",1)", "-4"},
        {"=STDEV(\"1\",\"2\")", "0.707106781186548"},
        {"=VAR(\"1\",\"3\")", "2"},
        {"=VARP(\"1\",\"3\")", "1"},
        {"=LARGE(\"2.3\",1)", "2.3"},
        {"=COUNT(\" 4 \",1)", "2"},
        {"=AND(\"TRUE\",1)", "TRUE"},
        {"=OR(\"false\")", "FALSE"},
        // A logical function takes a typed text only when it reads TRUE or
        // FALSE.
        {"=AND(\"1\",1)", "#VALUE!"},
        {"=AND(\"0\",1)", "#VALUE!"},
        // Texts that read as no number stay #VALUE!.
        {"=SUM(\"abc\",1)", "#VALUE!"},
        {"=SUM(\"\",1)", "#VALUE!"},
        {"=SUM(\"1e\",1)", "#VALUE!"},
        {"=AVERAGE(\"a\",1)", "#VALUE!"},
        {"=AND(\"yes\",1)", "#VALUE!"},
        // Texts read from cells are still skipped.
        {"=SUM(A2:B2,1)", "1"},
        {"=AND(A2,TRUE)", "TRUE"},
    };
    check(cases, sizeof cases / sizeof cases[0]);
}

TEST(StoredValues, ExactLookupsMatchWildcards)
{
    const Case cases[] = {
        {"=VLOOKUP(\"d*\",A2:B3,2,FALSE)", "x"},
        {"=VLOOKUP(\"D?\",A2:B3,2,FALSE)", "x"},
        {"=VLOOKUP(\"?o*\",A2:B5,2,FALSE)", "y"},
        {"=VLOOKUP(\"a*\",A2:B5,2,FALSE)", "star"},
        {"=VLOOKUP(\"a~*b\",A2:B5,2,FALSE)", "star"},
        {"=VLOOKUP(\"a~?b\",A2:B5,2,FALSE)", "q"},
        {"=VLOOKUP(\"do~g\",A2:B3,2,FALSE)", "y"},
        {"=VLOOKUP(\"*x\",A2:B5,2,FALSE)", "#N/A"},
        {"=HLOOKUP(\"d*\",A2:B3,1,FALSE)", "d1"},
        {"=HLOOKUP(\"D?G\",A3:B3,2,FALSE)", "#REF!"}, // LibreOffice: #VALUE!
    };
    check(cases, sizeof cases / sizeof cases[0]);
}

}  // namespace stored_values_test
