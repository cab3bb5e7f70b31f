// The mathematical and statistical functions: LibreOffice's results for
// their edge cases over a block of every input kind (data/edge_cases.tsv, made
// by data/make_edge_cases.py), values only the engine's marks can show, and
// extreme arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/functions/MathFunctions.h"
#include "engines/spreadsheet/functions/StatsFunctions.h"
#include "engines/spreadsheet/functions/tests/FormulaValue.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/TestTools.h"

namespace function_values_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;

namespace {

std::string errorName(int kind)
{
    switch (kind)
    {
    case TCellData::EDivZero: return "#DIV/0!";
    case TCellData::ENum: return "#NUM!";
    case TCellData::EValue: return "#VALUE!";
    case TCellData::EName: return "#NAME?";
    case TCellData::ERef: return "#REF!";
    case TCellData::ENA: return "#N/A";
    case TCellData::ENull: return "#NULL!";
    }
    return "#ERR" + std::to_string(kind);
}

// The block the cases read: A1:A8 4, "4", "x", TRUE, empty, #N/A, #DIV/0!,
// ""; B1:B5 3, 1, 4, 1, 5; C1:C3 1, 2, "x".
struct Block
{
    Block() : book({"Cases"})
    {
        book.set(0, 0, 0, TCellData::Number(4));
        book.set(0, 1, 0, book.textValue("4"));
        book.set(0, 2, 0, book.textValue("x"));
        book.set(0, 3, 0, TCellData::Boolean(true));
        book.set(0, 5, 0, TCellData::Error(TCellData::ENA));
        book.set(0, 6, 0, TCellData::Error(TCellData::EDivZero));
        book.set(0, 7, 0, book.textValue(""));
        const double b[] = {3, 1, 4, 1, 5};
        for (int r = 0; r < 5; ++r)
            book.set(0, r, 1, TCellData::Number(b[r]));
        book.set(0, 0, 2, TCellData::Number(1));
        book.set(0, 1, 2, TCellData::Number(2));
        book.set(0, 2, 2, book.textValue("x"));
    }

    // The value of the formula text in E(row + 1).
    TCellData value(const std::string& text, int row = 40)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(text), book.sheet(0));
        TCellRef at(row, 4);
        TCellData v;
        f.Evaluate(book.sheet(0), at, v);
        return v;
    }

    // "number 1.5", "error #N/A", "bool TRUE" or "other".
    std::string text(const std::string& formula)
    {
        const TCellData v = value(formula);
        char buffer[40];
        switch (v.type)
        {
        case TCellData::ENumber: std::snprintf(buffer, sizeof buffer, "number %.15g", v.GetNumber()); return buffer;
        case TCellData::EError: return "error " + errorName(v.GetErrorKind());
        case TCellData::EBoolean: return std::string("bool ") + (v.GetBoolean() ? "TRUE" : "FALSE");
        }
        return "other";
    }

    zvformula::Book book;
};

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

std::vector<unsigned char> bytesOf(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Compares one result with LibreOffice's: numbers within 1e-12 relative,
// error kinds exact (LibreOffice's own Err:5xx codes stand for any error).
void expectResult(const std::string& what, const TCellData& v, const std::string& kind, const std::string& want)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v.GetNumber());
    const std::string got = v.type == TCellData::ENumber   ? std::string("number ") + text
                            : v.type == TCellData::EError   ? "error " + errorName(v.GetErrorKind())
                            : v.type == TCellData::EBoolean ? std::string("bool ") + (v.GetBoolean() ? "TRUE" : "FALSE")
                                                            : "type " + std::to_string(v.type);
    if (kind == "number" && v.type == TCellData::ENumber)
    {
        const double expected = std::stod(want);
        EXPECT_LE(std::fabs(v.GetNumber() - expected), 1e-12 * std::fabs(expected)) << what << " gave " << got;
    }
    else if (kind == "error" && v.type == TCellData::EError)
    {
        if (want.rfind("Err:", 0) != 0)
        {
            EXPECT_EQ(want, errorName(v.GetErrorKind())) << what;
        }
    }
    else if (kind == "bool" && v.type == TCellData::EBoolean)
    {
        EXPECT_EQ(want == "TRUE", v.GetBoolean()) << what;
    }
    else
    {
        ADD_FAILURE() << what << " gave " << got << ", not " << kind << " " << want;
    }
}

} // namespace

// Every case, from LibreOffice's token bytes and from its text, equals
// LibreOffice's result, except the rows marked "engine", which hold the
// engine's own value and why it differs. Cases with array constants come from
// the bytes only: typed text has no array constants.
TEST(MathAndStatsFunctions, EdgeCasesAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/functions/tests/data/";
    const std::string dir = zvtest::makeTempDir("zvedge");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON,
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/functions/tests/last_function.py",
                                     data + "edge_cases.xls"},
                                    dir + "/walk.txt"));
    std::vector<std::vector<std::string>> formulas; // row, column, kind, code, tokens, extra
    {
        std::ifstream walk(dir + "/walk.txt");
        std::string line;
        while (std::getline(walk, line))
        {
            std::vector<std::string> f = split(line);
            if (f.size() == 6 && f[1] == "4")
                formulas.push_back(f);
        }
    }
    std::ifstream in(data + "edge_cases.tsv");
    ASSERT_TRUE(in.good());
    Block block;
    std::string line;
    size_t cases = 0, own = 0, typed = 0;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = split(line);
        ASSERT_GE(f.size(), 3u) << line;
        ASSERT_LT(cases, formulas.size());
        const std::vector<std::string>& stored = formulas[cases];
        ASSERT_EQ(std::to_string(cases), stored[0]) << line;
        const int row = static_cast<int>(cases++);
        own += f.size() > 3;

        Formula fromFile(bytesOf(stored[4]), bytesOf(stored[5]));
        TCellRef at(row, 4);
        TCellData v;
        fromFile.Evaluate(block.book.sheet(0), at, v);
        expectResult(f[0] + " (LibreOffice's bytes)", v, f[1], f[2]);

        Formula fromText;
        const int thrown =
            codeOf([&] { fromText.InitializeFromText(zvformula::text(f[0]), block.book.sheet(0)); });
        if (thrown == 22538 && stored[5] != "-")
            continue;
        ASSERT_EQ(0, thrown) << f[0];
        ++typed;
        TCellData t;
        fromText.Evaluate(block.book.sheet(0), at, t);
        expectResult(f[0], t, f[1], f[2]);
    }
    EXPECT_EQ(formulas.size(), cases);
    EXPECT_GT(typed, 150u);
    EXPECT_GT(own, 0u);
}

// The sources LibreOffice's files cannot show: missing array elements,
// booleans and empty texts inside arrays, through the bodies directly.
TEST(MathAndStatsFunctions, MissingArrayElementsAndDirectValues)
{
    zvformula::Book book({"Sheet1"});
    TCellRef cell(9, 9);
    FormulaInfoProvider provider(cell, book.sheet(0));
    auto call = [&](FunctionBody body, std::vector<OperandToken*> args) {
        std::vector<std::unique_ptr<OperandToken>> owned(args.begin(), args.end());
        return zvformula::textOf(body(ArgIterator(args.data(), args.data() + args.size()), provider));
    };
    // {5, <missing>, ""}: the missing element counts in COUNTBLANK only and
    // is 0 for MIN and MAX.
    auto withGap = [] {
        std::vector<ConstantOperandToken*> e = {new tNum(5), new tMissArg(), new tStr(zvformula::text(""))};
        OperandToken* a = new tArray(e, 3);
        for (ConstantOperandToken* t : e)
            delete t;
        return a;
    };
    struct Case
    {
        FunctionBody body;
        const char* want;
    } cases[] = {
        {&StatsFunctions::min, "0"},      {&StatsFunctions::max, "5"},        {&StatsFunctions::count, "1"},
        {&StatsFunctions::countA, "2"},   {&StatsFunctions::countBlank, "2"}, {&MathFunctions::sum, "5"},
        {&MathFunctions::product, "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, call(c.body, {withGap()})) << c.want;
    // Every element of an array constant is walked: the last error stays
    // (a range stops at its first).
    std::vector<ConstantOperandToken*> errors = {new tNum(1), new tErr(kErrNA), new tErr(kErrDiv0)};
    OperandToken* errorArray = new tArray(errors, 3);
    for (ConstantOperandToken* t : errors)
        delete t;
    EXPECT_EQ("#DIV/0!", call(&MathFunctions::sum, {errorArray}));
    // A direct missing argument and a direct empty text.
    EXPECT_EQ("2", call(&StatsFunctions::countBlank, {new tMissArg(), new tStr(zvformula::text(""))}));
    EXPECT_EQ("-1", call(&StatsFunctions::max, {new tNum(-3), new tNum(-1), new tNum(-2)}));
}

// Huge digit counts, positions and products end with a number or #NUM!.
TEST(MathAndStatsFunctions, ExtremeArguments)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double (*f)(double, double);
        double x;
        double digits;
        double want;
    } cases[] = {
        {MathFunctions::roundNumber, 123.456, 1e10, 123.456},  {MathFunctions::roundNumber, 123.456, -1e10, 0},
        {MathFunctions::roundUp, 123.456, 1e10, 123.456},      {MathFunctions::roundUp, 123.456, -1e10, inf},
        {MathFunctions::roundUp, -123.456, -400, -inf},        {MathFunctions::roundDown, 123.456, -400, 0},
        {MathFunctions::roundUp, 5, -308, 1e308},              {MathFunctions::roundNumber, 1e300, 20, 1e300},
        {MathFunctions::roundUp, 1e-320, 2, 0.01},             {MathFunctions::roundDown, 1e20, -2, 1e20},
        {MathFunctions::roundNumber, 0.5, std::nan(""), 1},    {MathFunctions::roundUp, 1.5, -inf, inf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.f(c.x, c.digits)) << c.x << " " << c.digits;
    EXPECT_TRUE(std::isnan(MathFunctions::roundNumber(std::nan(""), 2)));

    Block block;
    for (const char* text : {"=ROUNDUP(1,-1E10)", "=FACT(1E10)", "=LARGE(B1:B5,-1E10)", "=PRODUCT(1E308,1E308)",
                             "=POWER(1E308,2)", "=SUM(1E308,1E308,-1E308)", "=MOD(1E308,1E-308)"})
        EXPECT_EQ("error #NUM!", block.text(text)) << text;
    EXPECT_EQ("number 1.21", block.text("=ROUNDUP(1.2001,2)"));
    EXPECT_EQ("number 1e+308", block.text("=ROUND(1E308,-308)"));
}

// The bare registry supports every mathematical and statistical code, and
// TRUNC and ROUNDDOWN share their body.
TEST(MathAndStatsFunctions, RegisteredCodes)
{
    zvsheet::BareRegistryScope bare;
    FunctionRegistry registry;
    for (int code : {0,   4,   5,   6,   7,   12,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  27,
                     39,  46,  63,  97,  98,  99,  109, 169, 183, 184, 193, 194, 197, 212, 213, 229, 230, 231,
                     232, 233, 234, 269, 322, 323, 325, 326, 337, 342, 343, 347, 364, 365, 366, 367})
        EXPECT_TRUE(registry.find(static_cast<ExcelFunctionCode>(code))->isSupported()) << code;
    size_t count = 0;
    const BuiltInFunctionRow* table = BuiltInFunctionTable(count);
    FunctionBody trunc = nullptr, roundDown = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        if (table[i].code == 197)
            trunc = table[i].body;
        if (table[i].code == 213)
            roundDown = table[i].body;
    }
    EXPECT_EQ(roundDown, trunc);
}

// Blocks are walked through their stored cells, the empty positions between
// them counted as runs: whole-sheet blocks give what a walk of every position
// gives (stored cells at the block's edges, before and after gaps, an error
// that ends the walk in row order), and cost what their stored cells cost.
TEST(FunctionValues, LargeBlocksWalkStoredCellsInRowOrder)
{
    zvfunctions::Sheet sheet;
    sheet.number(0, 0, 5);          // A1
    sheet.string(2, 0, "x");        // A3
    sheet.number(4, 2, 2);          // C5
    sheet.boolean(4, 3, true);      // D5
    sheet.string(6, 1, "");         // B7
    sheet.number(65535, 255, 1);    // IV65536
    sheet.number(100, 255, -3);     // IV101
    const struct
    {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=SUM(A1:IV65536)", "5"},
        {"=PRODUCT(A1:IV65536)", "-30"},
        {"=COUNT(A1:IV65536)", "4"},
        {"=COUNTA(A1:IV65536)", "7"},
        {"=COUNTBLANK(A1:IV65536)", "16777210"}, // 2^24 - 7 stored + the empty text
        {"=COUNTBLANK(A2:C7)", "16"},             // 18 positions less "x" and 2
        {"=MAX(A1:IV65536)", "5"},
        {"=MIN(A1:IV65536)", "-3"},
        {"=AVERAGE(A1:IV65536)", "1.25"},
        {"=AND(A1:IV65536)", "TRUE"},
        {"=OR(B2:IV65536)", "TRUE"},
        {"=SUM(B1:IV100)", "2"},                  // skips A and row 101 on
        {"=SUM(IV1:IV65536)", "-2"},              // one column, cells at its last row
        {"=COUNTBLANK(IV65536:IV65536)", "0"},
        {"=COUNTBLANK(IU65536:IV65536)", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, sheet.eval(c.formula).text) << c.formula;

    sheet.error(3, 200, TCellData::ENA);  // GS4: reached before C5 in row order
    sheet.error(4, 1, TCellData::ENum);   // B5
    EXPECT_EQ("#N/A", sheet.eval("=SUM(A1:IV65536)").text);
    EXPECT_EQ("#NUM!", sheet.eval("=MAX(A5:IV65536)").text);
    EXPECT_EQ("16777208", sheet.eval("=COUNTBLANK(A1:IV65536)").text);
}

}  // namespace function_values_test
