// The formula object's bytes, the function records and their names, the
// formula table of the workbook and the test registry's doubles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FunctionInfo.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/CSpreadSheet.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace formula_test {

using namespace ORX::TB_Engine;

namespace {

// Checks how a Formula stores, copies and compares its bytes, and how the function table, the
// workbook's formula table and the test registry answer lookups. A Formula is one run of bytes
// split by the token length, so the storage tests vary both the total and the split. The function
// tests start from gFunctions and go by engine number, Excel code and name, once against xlrd's
// own table. Cells refer to formulas by an index into the workbook's table, and the last tests
// cover indexes without an entry and registry doubles that must match their records.
typedef std::vector<unsigned char> Bytes;

// Keeps the low byte of each unit, which is enough for the ASCII function names compared here;
// other characters would be mangled.
std::string narrow(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

} // namespace

TEST(Formula, BytesInAndOut)
{
    Formula empty;
    EXPECT_EQ(0u, empty.TokenByteLen());
    EXPECT_EQ(0u, empty.TotalByteStreamLen());
    // A null buffer is accepted when there is nothing to copy.
    empty.CopyFormulaBytes(nullptr, 0);

    // SUM({1,2}) as tokens and the array constant behind them.
    const Bytes bytes = {0x60, 0, 0, 0, 0, 0, 0, 0, 0x22, 0x01, 0x04, 0x00,
                         0x01, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x40};
    Formula f;
    // The first length covers the tokens, the second the whole run: 12 token bytes of 33, which
    // leaves 21 for the array constant.
    f.Initialize(bytes.data(), 12, static_cast<unsigned>(bytes.size()));
    EXPECT_EQ(12u, f.TokenByteLen());
    EXPECT_EQ(bytes.size(), f.TotalByteStreamLen());
    // Two bytes more than needed, filled with a marker, show that the copy stops at the formula's
    // own length and not at the room offered.
    Bytes out(bytes.size() + 2, 0xAA);
    f.CopyFormulaBytes(out.data(), static_cast<unsigned>(out.size()));
    EXPECT_EQ(bytes, Bytes(out.begin(), out.begin() + bytes.size()));
    EXPECT_EQ(0xAA, out.back());
    Formula back;
    back.Initialize(out.data(), f.TokenByteLen(), f.TotalByteStreamLen());
    EXPECT_TRUE(back == f);

    // Too little room: nothing is written.
    Bytes small(5, 0xAA);
    EXPECT_EQ(22541, codeOf([&] { f.CopyFormulaBytes(small.data(), 5); }));
    EXPECT_EQ(Bytes(5, 0xAA), small);
    // A total below the token length leaves the formula as it was.
    EXPECT_EQ(22541, codeOf([&] { f.Initialize(bytes.data(), 12, 11); }));
    // The refused call must not have touched the object: the lengths are checked before the old
    // bytes are replaced.
    EXPECT_EQ(12u, f.TokenByteLen());
    // Three bytes are only part of the first token and are accepted all the same, since Initialize
    // stores bytes without parsing them. The old extra data has to go as well.
    f.Initialize(bytes.data(), 3, 3);
    EXPECT_EQ(3u, f.TotalByteStreamLen());
    EXPECT_TRUE(f.ExtraBytes().empty());
}

// Short formulas keep their bytes inside the object, longer ones in a block
// of their own: every size around the edge reads back, copies and assigns
// (from a formula of the other kind and from a part of itself) the same.
TEST(Formula, BytesAroundTheInlineSizeCopyAndAssign)
{
    // Pairs of token and extra sizes. Totals of 16 and 17 each come as tokens alone and as both
    // parts together, because the storage depends on the total while the split must survive either
    // way.
    const std::vector<std::pair<size_t, size_t>> sizes = {{0, 0}, {1, 0}, {9, 0}, {16, 0}, {15, 1},
                                                          {17, 0}, {12, 5}, {3, 40}, {200, 0}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.first) + "+" + std::to_string(size.second));
        Bytes tokens(size.first), extra(size.second);
        // Tokens start 01, 08, 0F and extra data F0, EF, EE, so bytes that are shifted or taken
        // from the wrong part show up.
        for (size_t i = 0; i < tokens.size(); ++i)
            tokens[i] = static_cast<unsigned char>(i * 7 + 1);
        for (size_t i = 0; i < extra.size(); ++i)
            extra[i] = static_cast<unsigned char>(0xF0 - i);
        const Formula f(tokens, extra);
        EXPECT_EQ(tokens, f.TokenBytes());
        EXPECT_EQ(extra, f.ExtraBytes());
        EXPECT_EQ(size.first + size.second, f.TotalByteStreamLen());
        Formula copy(f);
        EXPECT_TRUE(copy == f);
        for (const auto& other : sizes)
        {
            // The target starts with other bytes and another size, so the assignment has to
            // replace both lengths and leave none of the filler behind.
            Formula target(Bytes(other.first, 0x11), Bytes(other.second, 0x22));
            target = f;
            EXPECT_TRUE(target == f) << other.first << "+" << other.second;
            // Names the target itself, which makes the next line a self-assignment; the bytes must
            // not be released or overwritten before they are read.
            const Formula& self = target;
            target = self;
            EXPECT_TRUE(target == f);
        }
        // The tokens of a formula set as its own bytes again.
        copy.SetBytes(copy.ExtraBytes(), copy.TokenBytes());
        EXPECT_EQ(extra, copy.TokenBytes());
        EXPECT_EQ(tokens, copy.ExtraBytes());
        // Equality looks at the split as well as the bytes. For 16+0 the swapped copy holds the
        // same 16 bytes, but as extra data, and must differ; only the empty formula equals its
        // swapped self.
        EXPECT_EQ(tokens.empty() && extra.empty(), copy == f);
    }
}

TEST(FunctionInfo, RecordsByEngineNumberAndExcelCode)
{
    unsigned count = 0;
    // This lookup returns null for a number without a record, so gaps can be counted.
    // FindFunctionInfoForTBCode, used below, throws 22541 for them instead.
    for (int code = -1; code < 150; ++code)
        if (FindMatchingFunctionRecord<MatchTBFunctionCode>(code))
            ++count;
    EXPECT_EQ(142u, count);
    for (int missing : {90, 94, -1, 144})
        EXPECT_EQ(22541, codeOf([&] { FindFunctionInfoForTBCode(missing); })) << missing;
    EXPECT_EQ(102, FindFunctionInfoForTBCode(121)->excelCode);
    EXPECT_EQ(345, FindFunctionInfoForTBCode(122)->excelCode);
    EXPECT_EQ(298, FindFunctionInfoForTBCode(132)->excelCode);
    EXPECT_EQ(78, FindFunctionInfoForTBCode(133)->excelCode);
    EXPECT_EQ(64, FindFunctionInfoForTBCode(135)->excelCode);
    EXPECT_EQ(10, FindFunctionInfoForTBCode(136)->excelCode);
    EXPECT_EQ(9, FindFunctionInfoForTBCode(142)->excelCode);

    struct Case
    {
        int code;
        uint16_t excel;
        int count;
    } cases[] = {{28, 4, -1}, {18, 19, 0}, {90, 777, -1}, {34, 1, -1}, {39, 65, 3}};
    for (const Case& c : cases)
    {
        // Start values that no record gives. For engine number 90, which has no record, 777 must
        // remain while the count still becomes -1. A count of -1 also stands for functions with a
        // varying number of arguments, such as SUM, so it does not prove that a record is missing.
        uint16_t excel = 777;
        int n = 42;
        ConvertTBFuncCodeToExcelFuncCode(c.code, excel, n);
        EXPECT_EQ(c.excel, excel) << c.code;
        EXPECT_EQ(c.count, n) << c.code;
    }

    DefaultWorkbookStrings strings;
    // A code without a name gives null and no exception. Otherwise the caller owns the string,
    // hence the unique_ptr below.
    EXPECT_EQ(nullptr, convertExcelCodeToString(13, strings));
    std::unique_ptr<CsString> sum(convertExcelCodeToString(4, strings));
    ASSERT_NE(nullptr, sum);
    EXPECT_EQ("SUM", narrow(*sum));
}

TEST(FunctionInfo, NamesAndCodesAgreeWithXlrd)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    std::vector<std::string> codes;
    for (const FunctionInfo& r : gFunctions)
        codes.push_back(std::to_string(r.excelCode));
    // One Excel code goes out per record and one line comes back for it in the same order, so the
    // loop can pair them by index. The size is asserted first to keep theirs[i] in range.
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/check_functions.py", codes);
    ASSERT_EQ(kFunctionCount, theirs.size());
    DefaultWorkbookStrings strings;
    // xlrd lets these take no argument; the table rules.
    const std::vector<std::string> openMinimum = {"SUM", "PRODUCT", "COUNT", "COUNTA", "CONCATENATE", "SUMSQ"};
    for (size_t i = 0; i < kFunctionCount; ++i)
    {
        const FunctionInfo& r = gFunctions[i];
        std::unique_ptr<CsString> name(strings.CreateFunctionNameString(r.code));
        const std::string n = narrow(*name);
        // For the six names above, the minimum is replaced by 0 before comparing, so SUM's line
        // starts with 4, SUM and 0. Their own minArgs therefore go unchecked here.
        const int minimum =
            std::find(openMinimum.begin(), openMinimum.end(), n) != openMinimum.end() ? 0 : r.minArgs;
        EXPECT_EQ(std::to_string(r.excelCode) + "\t" + n + "\t" + std::to_string(minimum) + "\t" +
                      std::to_string(r.maxArgs),
                  theirs[i]);
    }
}

TEST(Formula, WorkbookTableAndCellsWithFormulas)
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    CWorkbook workbook(strings, functions);
    std::unique_ptr<CSpreadSheet> sheet(CSpreadSheet::NewL(workbook, ISpreadSheet::EWorksheet));
    sheet->ResetL(65536, 256);
    // The returned index is what a cell stores in formulaIndex; the cell holds no formula bytes
    // itself.
    const int index = workbook.FormulaTable().AddL(new Formula(Bytes{0x1E, 1, 0}, Bytes()));
    TCell withFormula(2, 3);
    withFormula.formulaIndex = index;
    sheet->SetCellL(withFormula);
    TCell dangling(4, 4);
    // The table has a single entry, so this index leads nowhere. A cell counts as having a formula
    // only if its index finds one, not merely because an index is set.
    dangling.formulaIndex = index + 5;
    sheet->SetCellL(dangling);
    TCell plain(5, 5);
    plain.value = TCellData::Number(1);
    sheet->SetCellL(plain);
    EXPECT_TRUE(CellHasFormula(*sheet, 2, 3));
    EXPECT_FALSE(CellHasFormula(*sheet, 4, 4));
    EXPECT_FALSE(CellHasFormula(*sheet, 5, 5));
    // No cell was ever set here, which must read as no formula and not as an error; a reference
    // without a sheet, below, is treated the same way.
    EXPECT_FALSE(CellHasFormula(*sheet, 9, 9));
    EXPECT_TRUE(CellHasFormula(TCellRefEx(2, 3, sheet.get())));
    EXPECT_FALSE(CellHasFormula(TCellRefEx(2, 3, nullptr)));
}

TEST(FunctionRegistry, TestRegistryHoldsADoubleForEachRecord)
{
    FunctionRegistry registry;
    // The 142 of the engine's table, MATCH among them.
    EXPECT_EQ(142u, registry.size());
    for (const FunctionInfo& r : gFunctions)
    {
        const BuiltInFunction* f = registry.find(static_cast<ExcelFunctionCode>(r.excelCode));
        // Asserted because find also returns an object for codes it does not support; its argument
        // limits would say nothing about the record.
        ASSERT_TRUE(f->isSupported()) << r.code;
        EXPECT_EQ(r.minArgs, f->getMinArgs()) << r.code;
        EXPECT_EQ(r.maxArgs, f->getMaxArgs()) << r.code;
    }
}

}  // namespace formula_test
