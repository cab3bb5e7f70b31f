// OFFSET, INDIRECT and MATCH: the calls of data/reference_calls.tsv against
// the values LibreOffice computed for them (Excel's where the two differ),
// the texts INDIRECT reads, and the typing of the calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/spreadsheet/functions/tests/CallTable.h"

namespace reference_calls_test {

using namespace ORX::TB_Engine;

TEST(ReferenceCalls, AgreeWithLibreOfficeOrExcel)
{
    EXPECT_GT(zvfunctions::checkCallTable("engines/spreadsheet/functions/tests/data/reference_calls.tsv",
                                          {"Sheet1", "Sheet2", "My Sheet"}, true),
              60);
}

// What the table leaves out: references at the sheet's edges, texts that
// only look like references, a reference over two sheets, quoted names with
// a quote inside, relative R1C1 parts past the edge (the formula is J10).
TEST(ReferenceCalls, EdgesAndTexts)
{
    zvfunctions::TableBook book({"Sheet1", "Sheet2", "It's"});
    book.input(0, 0, 0, "1");
    book.input(0, 65535, 255, "5");
    book.input(0, 8, 9, "4"); // J9
    book.input(1, 0, 0, "2");
    book.input(2, 0, 0, "3");
    const struct
    {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=OFFSET(A1,65535,255)", "5"},
        {"=OFFSET(IV65536,-65535,-255)", "1"},
        {"=SUM(OFFSET(A1,0,0,65536,256))", "10"},
        {"=OFFSET(A1,0,0,65537,1)", "#REF!"},
        {"=OFFSET(A1,0,0,-1,1)", "#REF!"},
        {"=OFFSET(A1,0,0,1,-1)", "#REF!"},
        {"=OFFSET(A1,1E+300,0)", "#REF!"},
        {"=OFFSET(A1,-1E+300,0)", "#REF!"},
        {"=OFFSET(Sheet1:Sheet2!A1,0,0)", "#VALUE!"},
        {"=OFFSET(\"A1\",0,0)", "#VALUE!"},
        {"=OFFSET(A1,0,0,1/0)", "#DIV/0!"},
        {"=SUM(OFFSET(A1:B2,0,0))", "1"},
        {"=ROWS(OFFSET(A1:B3,1,1))", "3"},
        {"=OFFSET(A1:B2,0,0)", "#VALUE!"},
        {"=INDIRECT(\"IV65536\")", "5"},
        {"=INDIRECT(\"'It''s'!A1\")", "3"},
        {"=INDIRECT(\"It's!A1\")", "3"},
        {"=INDIRECT(\"'It''s!A1\")", "#REF!"},
        {"=INDIRECT(\"!A1\")", "#REF!"},
        {"=INDIRECT(\"Sheet1:Sheet2!A1\")", "#REF!"},
        {"=INDIRECT(\"[Book]Sheet2!A1\")", "#REF!"},
        {"=INDIRECT(\"A1B2\")", "#REF!"},
        {"=INDIRECT(\"AAAA1\")", "#REF!"},
        {"=INDIRECT(\"A99999999\")", "#REF!"},
        {"=INDIRECT(\"A\")", "#REF!"},
        {"=INDIRECT(\"1\")", "#REF!"},
        {"=INDIRECT(\"A1:2\")", "#REF!"},
        {"=INDIRECT(\"$A$1\")", "1"},
        {"=INDIRECT(\"A$1\")", "1"},
        {"=INDIRECT(\"R[-1]C\",FALSE())", "4"},
        {"=INDIRECT(\"r[-1]c\",0)", "4"},
        {"=INDIRECT(\"R[-10]C\",0)", "#REF!"},
        {"=INDIRECT(\"R1C[-10]\",0)", "#REF!"},
        {"=INDIRECT(\"R[+1]C[1]\",0)", "0"},
        {"=INDIRECT(\"R[1\",0)", "#REF!"},
        {"=INDIRECT(\"R65536C256\",0)", "5"},
        {"=INDIRECT(\"R65537C1\",0)", "#REF!"},
        {"=INDIRECT(\"R1C257\",0)", "#REF!"},
        {"=INDIRECT(\"R1C1\",TRUE())", "#REF!"},
        {"=INDIRECT(\"A1\",FALSE())", "#REF!"},
        {"=INDIRECT(\"Sheet2!R1C1\",0)", "2"},
        {"=INDIRECT(\"R1C1:R2\",0)", "#REF!"},
        {"=SUM(INDIRECT(\"R1:R2\",0))", "1"},
        {"=SUM(INDIRECT(\"C1\",0))", "1"},
        {"=INDIRECT(\"A1\",\"x\")", "#VALUE!"},
        {"=INDIRECT()", "exception 22538"},
        {"=OFFSET(A1,1)", "exception 22538"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, book.value(c.formula)) << c.formula;
}

// The three are typed, written back as typed and stored as tFuncVar calls
// with their counts; OFFSET and INDIRECT give references, so a call asked
// for a reference (inside SUM) is of the reference class, and a formula
// calling either leads with tAttrVolatile.
TEST(ReferenceCalls, TypedWithTheirCounts)
{
    zvfunctions::TableBook book({"Sheet1"});
    const struct
    {
        const char* formula;
        int code;
        int count;
    } cases[] = {
        {"=OFFSET(A1,1,1)", 78, 3},     {"=OFFSET(A1,1,1,2,2)", 78, 5}, {"=INDIRECT(\"A1\")", 148, 1},
        {"=INDIRECT(\"R1C1\",0)", 148, 2}, {"=MATCH(1,A1:A3)", 64, 2},    {"=MATCH(1,A1:A3,0)", 64, 3},
    };
    for (const auto& c : cases)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.formula), book.sheet(0));
        const std::vector<unsigned char> bytes = f.TokenBytes();
        ASSERT_GE(bytes.size(), 4u) << c.formula;
        const size_t at = bytes.size() - 4;
        EXPECT_EQ(0x42, bytes[at]) << c.formula;
        EXPECT_EQ(c.count, bytes[at + 1]) << c.formula;
        EXPECT_EQ(c.code, bytes[at + 2] | (bytes[at + 3] << 8)) << c.formula;
        TCellRef cell(9, 9);
        std::unique_ptr<CsString> text(f.BuildStringForDisplayPurposes(book.sheet(0), cell));
        EXPECT_EQ(std::string(c.formula), zvformula::narrow(*text)) << c.formula;
    }
    Formula sum;
    sum.InitializeFromText(zvformula::text("=SUM(OFFSET(A1,0,0,2,1))"), book.sheet(0));
    const std::vector<unsigned char> bytes = sum.TokenBytes();
    // tAttrVolatile, tRef A1, four tInt, tFuncVarR OFFSET, then SUM.
    ASSERT_GE(bytes.size(), 25u);
    EXPECT_EQ(std::vector<unsigned char>({0x19, 0x01, 0x00, 0x00, 0x24}),
              std::vector<unsigned char>(bytes.begin(), bytes.begin() + 5));
    EXPECT_EQ(0x22, bytes[21]);
    // MATCH is no volatile function.
    Formula match;
    match.InitializeFromText(zvformula::text("=MATCH(1,A1:A3)"), book.sheet(0));
    EXPECT_NE(0x19, match.TokenBytes()[0]);
    for (const char* bad : {"=OFFSET(A1,1)", "=OFFSET(A1,1,1,1,1,1)", "=INDIRECT(\"A1\",1,1)", "=MATCH(1)"})
        EXPECT_EQ("exception 22538", book.value(bad)) << bad;
}

} // namespace reference_calls_test
