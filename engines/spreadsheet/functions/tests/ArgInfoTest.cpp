// Argument descriptions: minimum, maximum and validation of every
// description, and the table of built-in functions against them and xlrd.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/functions/ArgInfo.h"
#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/testsupport/TestFunctions.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/TestTools.h"

namespace arg_info_test {

using namespace ORX::TB_Engine;

namespace {

ArgInfoList::ArgDescriptor descriptor(int d)
{
    return static_cast<ArgInfoList::ArgDescriptor>(d);
}

} // namespace

TEST(ArgInfoList, EveryDescriptionAcceptsExactlyItsRange)
{
    struct Case
    {
        int descriptor;
        int min;
        int max;
        size_t elements;
    } cases[] = {
        {0, 0, 0, 2},   {1, 1, 1, 2},   {2, 2, 2, 2},   {3, 3, 3, 2},  {4, 4, 4, 2},
        {5, 1, 2, 2},   {6, 2, 3, 2},   {7, 2, 5, 2},   {8, 3, 5, 2},  {9, 3, 6, 2},
        {10, 4, 5, 2},  {11, 4, 6, 2},  {12, 1, 1, 2},  {13, 2, 2, 3}, {14, 1, 2, 3},
        {15, 2, 3, 3},  {16, 2, 4, 3},  {17, 3, 4, 4},  {18, 1, 30, 2}, {19, 2, 30, 3},
        {20, 0, 1, 2},  {21, 3, 4, 2},
    };
    ArgInfoListRegistry registry;
    FormulaEvaluation::OperandToken* stack[32] = {};
    for (const Case& c : cases)
    {
        const ArgInfoList* list = registry.find(descriptor(c.descriptor));
        ASSERT_NE(nullptr, list) << c.descriptor;
        EXPECT_EQ(c.min, list->getMinArgs()) << c.descriptor;
        EXPECT_EQ(c.max, list->getMaxArgs()) << c.descriptor;
        EXPECT_EQ(c.elements, list->groups().size()) << c.descriptor;
        EXPECT_TRUE(list->groups().back().isEnd());
        for (int n = 0; n <= 31; ++n)
            EXPECT_EQ(n >= c.min && n <= c.max, list->validateArgs(ArgIterator(stack, stack + n)))
                << "descriptor " << c.descriptor << ", " << n << " arguments";
    }
    // Descriptor 0: no group, two end markers.
    EXPECT_TRUE(registry.find(descriptor(0))->groups()[0].isEnd());
    EXPECT_EQ(nullptr, registry.find(descriptor(22)));
    EXPECT_EQ(nullptr, registry.find(descriptor(-1)));
}

TEST(ArgInfoList, RegisteringAPresentDescriptorKeepsTheFirst)
{
    ArgInfoListRegistry registry;
    const ArgInfoList* first = registry.find(descriptor(5));
    registry.registerArgInfoList(descriptor(5), new ArgInfoList(descriptor(18)));
    EXPECT_EQ(first, registry.find(descriptor(5)));
    EXPECT_EQ(2, registry.find(descriptor(5))->getMaxArgs());
}

// The codes of the engine's own functions, MATCH and the conditional sums
// and counts, products, lookups, roundings, text, reference and statistical
// functions added to them.
TEST(BuiltInFunctionTable, HoldsTheEngineCodesAndMatchWithValidDescriptors)
{
    size_t count = 0;
    const BuiltInFunctionRow* table = BuiltInFunctionTable(count);
    ASSERT_EQ(142u, count);
    std::set<int> codes;
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_GE(table[i].descriptor, 0);
        EXPECT_LT(table[i].descriptor, 22);
        EXPECT_TRUE(codes.insert(table[i].code).second) << table[i].code;
        if (i > 0)
        {
            EXPECT_LT(table[i - 1].code, table[i].code);
        }
    }
    // Codes the engine leaves unsupported.
    for (int code : {13, 14, 226})
        EXPECT_EQ(0u, codes.count(code)) << code;
}

// The bare registry holds exactly the rows with a body, answering from their
// descriptions; every other code is the unsupported function.
TEST(BuiltInFunctionTable, RegistersTheRowsWithABody)
{
    zvsheet::BareRegistryScope bare;
    FunctionRegistry registry;
    size_t count = 0;
    const BuiltInFunctionRow* table = BuiltInFunctionTable(count);
    size_t withBody = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const BuiltInFunction* f = registry.find(static_cast<ExcelFunctionCode>(table[i].code));
        EXPECT_EQ(table[i].body != nullptr, f->isSupported()) << table[i].code;
        if (!table[i].body)
            continue;
        ++withBody;
        const ArgInfoList* list = registry.argInfoLists().find(descriptor(table[i].descriptor));
        EXPECT_EQ(list->getMinArgs(), f->getMinArgs());
        EXPECT_EQ(list->getMaxArgs(), f->getMaxArgs());
    }
    EXPECT_EQ(withBody, registry.size());
    EXPECT_FALSE(registry.find(static_cast<ExcelFunctionCode>(13))->isSupported());
}

// Check: the counts of every row equal xlrd's table of BIFF function codes,
// except the six minimums xlrd gives as 0.
TEST(BuiltInFunctionTable, CountsAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    size_t count = 0;
    const BuiltInFunctionRow* table = BuiltInFunctionTable(count);
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i)
        lines.push_back(std::to_string(table[i].code));
    const std::vector<std::string> out =
        zvsheet::runPythonOnLines("engines/spreadsheet/functions/tests/xlrd_counts.py", lines);
    ASSERT_EQ(count, out.size());
    ArgInfoListRegistry lists;
    // COUNT SUM COUNTA PRODUCT CONCATENATE SUMSQ
    const std::set<int> zeroMinimumInXlrd = {0, 4, 169, 183, 336, 321};
    for (size_t i = 0; i < count; ++i)
    {
        std::istringstream in(out[i]);
        int code = 0, min = -1, max = -1;
        in >> code >> min >> max;
        ASSERT_EQ(table[i].code, code) << out[i];
        const ArgInfoList* list = lists.find(descriptor(table[i].descriptor));
        EXPECT_EQ(zeroMinimumInXlrd.count(code) ? 0 : list->getMinArgs(), min) << "code " << code;
        EXPECT_EQ(list->getMaxArgs(), max) << "code " << code;
    }
}

// Formula text checks its counts against the registered functions, and a
// code without a body stays unsupported when its bytes are evaluated.
TEST(BuiltInFunctionTable, FormulasUseTheRegisteredCounts)
{
    zvsheet::BareRegistryScope bare;
    zvformula::Book book({"Sheet1"});
    for (const char* bad : {"=SQRT()", "=SQRT(1,2)", "=ATANH(1,2,3)"})
    {
        Formula f;
        EXPECT_EQ(22538, codeOf([&] { f.InitializeFromText(zvformula::text(bad), book.sheet(0)); })) << bad;
        EXPECT_TRUE(f.TokenBytes().empty()) << bad;
    }
    TCellRef at(0, 0);
    Formula sqrt;
    sqrt.InitializeFromText(zvformula::text("=SQRT(16)"), book.sheet(0));
    // A fixed count: tFunc with the 16-bit code.
    ASSERT_EQ(3u + 3u, sqrt.TokenBytes().size());
    EXPECT_EQ(0x41, sqrt.TokenBytes()[3]);
    EXPECT_EQ(20, sqrt.TokenBytes()[4]);
    EXPECT_EQ(0, sqrt.TokenBytes()[5]);
    TCellData value;
    sqrt.Evaluate(book.sheet(0), at, value);
    ASSERT_EQ(TCellData::ENumber, value.type);
    EXPECT_EQ(4, value.GetNumber());
    // DOLLAR (13) has no body: its call is refused, and the cell without a
    // value shows #NAME?.
    Formula match({0x1E, 9, 0, 0x1E, 1, 0, 0x22, 2, 0x0D, 0}, {});
    TCellData none;
    match.Evaluate(book.sheet(0), at, none);
    ASSERT_EQ(TCellData::EError, none.type);
    EXPECT_EQ(TCellData::EName, none.GetErrorKind());
}

}  // namespace arg_info_test
