// IF, TRUE, FALSE, AND, OR and NOT through typed formulas.
#include <gtest/gtest.h>

#include <memory>

#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/functions/LogicFunctions.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"

namespace logic_functions_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

struct Case
{
    const char* formula;
    const char* value;
};

// A1 empty, A2 TRUE, A3 a text, A4 #DIV/0!, A5 #N/A, A6 #NUM!, B1:B3 1, 2, 3.
void fill(zvfunctions::Sheet& sheet)
{
    sheet.boolean(1, 0, true);
    sheet.string(2, 0, "text");
    sheet.error(3, 0, TCellData::EDivZero);
    sheet.error(4, 0, TCellData::ENA);
    sheet.error(5, 0, TCellData::ENum);
    sheet.number(0, 1, 1);
    sheet.number(1, 1, 2);
    sheet.number(2, 1, 3);
}

void check(const Case* cases, size_t count)
{
    zvfunctions::Sheet sheet;
    fill(sheet);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].value, sheet.value(cases[i].formula)) << cases[i].formula;
}

} // namespace

TEST(LogicFunctions, IfChoosesOneArgumentByItsCondition)
{
    const Case cases[] = {
        {"=IF(1,\"a\",\"b\")", "a"},
        {"=IF(0,1)", "FALSE"},
        {"=IF(0.5,\"y\")", "y"},
        {"=IF(A1,1,2)", "2"},         // an empty cell is FALSE
        {"=IF(A2,B2,2)", "2"},        // a cell's boolean
        {"=IF(\"TRUE\",1,2)", "1"}, // a typed text reads as TRUE or FALSE, never a number
        {"=IF(\" 0 \",1,2)", "#VALUE!"},
        {"=IF(\"yes\",1,2)", "#VALUE!"},
        {"=IF(A3,1,2)", "#VALUE!"},
        {"=IF(A5,1,2)", "#N/A"},
        {"=IF(A4,1,2)", "#DIV/0!"},
        {"=IF(1,2,1/0)", "2"},        // the branch not taken is not looked at
        {"=IF(0,1/0,3)", "3"},
        {"=IF(1,A6,3)", "#NUM!"},
        // The chosen argument comes back as passed: a range stays a range.
        {"=SUM(IF(1,B1:B3,0))", "6"},
        {"=SUM(IF(0,0,B1:B3))", "6"},
    };
    check(cases, sizeof cases / sizeof cases[0]);
}

TEST(LogicFunctions, IfReturnsACopyOfTheReferenceItself)
{
    zvfunctions::Sheet sheet;
    TCellRef cell(0, 0);
    const FormulaInfoProvider provider(cell, sheet.sheet(0));
    std::unique_ptr<OperandToken> condition(new tNum(1));
    std::unique_ptr<OperandToken> area(new tArea(0, 1, 2, 1));
    OperandToken* args[] = {condition.get(), area.get()};
    std::unique_ptr<OperandToken> result(LogicFunctions::IF_impl(ArgIterator(args, args + 2), provider));
    const tArea* copy = dynamic_cast<const tArea*>(result.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(area.get(), copy);
    EXPECT_EQ(0, copy->topRow());
    EXPECT_EQ(2, copy->bottomRow());
}

TEST(LogicFunctions, NotTrueAndFalse)
{
    const Case cases[] = {
        {"=NOT(0)", "TRUE"},        {"=NOT(2)", "FALSE"},     {"=NOT(A1)", "TRUE"},
        {"=NOT(A2)", "FALSE"},      {"=NOT(\"a\")", "#VALUE!"}, {"=NOT(A5)", "#N/A"},
        {"=TRUE()", "TRUE"},      {"=FALSE()", "FALSE"},
    };
    check(cases, sizeof cases / sizeof cases[0]);
}

TEST(LogicFunctions, AndOrTakeNumbersAndBooleansAndSkipTextsInCells)
{
    const Case cases[] = {
        {"=AND(TRUE,)", "FALSE"}, // a missing argument counts as FALSE for AND
        {"=OR(FALSE,)", "FALSE"}, // and is taken without a value by OR
        {"=OR(TRUE,)", "TRUE"},
        {"=OR(,)", "FALSE"},
        {"=AND(A2:A3)", "TRUE"},  // the text in A3 is skipped
        {"=AND(A1)", "#VALUE!"},  // nothing taken
        {"=OR(A1:A1,A3)", "#VALUE!"},
        {"=AND(C1:C5)", "#VALUE!"},
        {"=AND(1,\"a\")", "#VALUE!"},
        // Typed texts: TRUE and FALSE in any case, or a number.
        {"=OR(\"TRUE\")", "TRUE"},
        {"=AND(\"true\",\"FALSE\")", "FALSE"},
        {"=AND(\"1\",1)", "#VALUE!"},
        {"=AND(TRUE,TRUE,\"1\")", "#VALUE!"},
        {"=OR(\" 0 \")", "#VALUE!"},
        {"=AND(\"yes\",1)", "#VALUE!"},
        {"=AND(1,2,0)", "FALSE"},
        {"=OR(1,2,0)", "TRUE"},
        {"=AND(B1:B3)", "TRUE"},
        {"=OR(0,A1:A2)", "TRUE"},
        // The first error wins even where the answer is known.
        {"=AND(0,A5)", "#N/A"},
        {"=OR(1,A4,A5)", "#DIV/0!"},
        {"=AND(A1:A4)", "#DIV/0!"},
    };
    check(cases, sizeof cases / sizeof cases[0]);
}

TEST(LogicFunctions, ArrayConstants)
{
    // Typed formulas have no array constants, so the bodies are called.
    zvfunctions::Sheet sheet;
    using zvfunctions::num;
    using zvfunctions::row;
    using zvfunctions::str;
    EXPECT_EQ("2", sheet.call(&LogicFunctions::IF_impl, {row({num(0), num(1)}), num(1), num(2)}));
    EXPECT_EQ("TRUE", sheet.call(&LogicFunctions::NOT_impl, {row({num(0), num(1)})}));
    // Texts in arrays are skipped; nothing else taken is #VALUE!.
    EXPECT_EQ("FALSE", sheet.call(&LogicFunctions::AND_impl, {row({num(1), str("a"), num(0)})}));
    EXPECT_EQ("#VALUE!", sheet.call(&LogicFunctions::OR_impl, {row({str("a")})}));
    EXPECT_EQ("#NUM!", sheet.call(&LogicFunctions::OR_impl, {row({num(1), zvfunctions::err(kErrNum)})}));
    EXPECT_EQ("#N/A", sheet.call(&LogicFunctions::AND_impl, {num(0), zvfunctions::err(kErrNA)}));
}

}  // namespace logic_functions_test
