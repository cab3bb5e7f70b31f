// SUMIF, COUNTIF, SUMPRODUCT, TEXT, SEARCH, CEILING, FLOOR, LOOKUP, SUMSQ,
// EVEN, ODD, NA, SIGN, SUBSTITUTE, CLEAN, MEDIAN, ROW and COLUMN: the calls of data/conditional_calls.tsv against the values
// LibreOffice computed for them (Excel's where the two differ), and the
// typing of the calls.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/functions/tests/CallTable.h"

namespace conditional_calls_test {

using namespace ORX::TB_Engine;

namespace {

struct Book : zvfunctions::TableBook
{
    Book() : zvfunctions::TableBook({"Sheet1", "Sheet2"}) {}
};

} // namespace

TEST(ConditionalCalls, AgreeWithLibreOfficeOrExcel)
{
    EXPECT_GT(zvfunctions::checkCallTable("engines/spreadsheet/functions/tests/data/conditional_calls.tsv",
                                          {"Sheet1", "Sheet2"}, false),
              100);
}

// TEXT under fraction codes ("# ?/?", "# ??/??", "?/8", improper "?/?",
// digits padded by '?' and '0', a whole number without its fraction) and
// "_x" blanks: data/text_fractions.tsv, LibreOffice's texts but where a
// fraction lies exactly half way (rounded up here).
TEST(ConditionalCalls, TextWritesFractions)
{
    EXPECT_GT(zvfunctions::checkCallTable("engines/spreadsheet/functions/tests/data/text_fractions.tsv", {"Sheet1"},
                                          false),
              300);
}

// Criteria and shapes the table leaves out: a criteria range given as an
// array, a sum range past the sheet's edge, a reference over two sheets, an
// error as criterion, a missing sum range.
TEST(ConditionalCalls, CriteriaAndShapes)
{
    Book book;
    book.input(0, 0, 0, "1");
    book.input(0, 1, 0, "2");
    book.input(0, 2, 0, "text:2");
    book.input(0, 3, 0, "error:#N/A");
    book.input(0, 0, 1, "10");
    book.input(0, 1, 1, "20");
    book.input(0, 2, 1, "30");
    book.input(0, 3, 1, "40");
    book.input(0, 65535, 2, "5");
    book.input(0, 0, 3, "error:#N/A");
    book.input(1, 0, 0, "7");
    const struct
    {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=COUNTIF(A1:A4,D1)", "1"},
        {"=COUNTIF(A:A,\"<>2\")", "65534"},
        {"=COUNTIF(B:C,\"\")", "131067"},
        {"=SUMIF(A:A,\"=\",B:B)", "0"},
        {"=COUNTIF(A1:A4,\"#n/a\")", "1"},
        {"=SUMIF(A1:A4,\"<>#N/A\",B1:B4)", "60"},
        {"=SUMIF(A1:A4,2,B1:B4)", "20"},
        {"=SUMIF(A1:A4,\"2\",B1:B4)", "50"},
        {"=SUMIF(A1:A4,\"=2\",B1:B4)", "50"},
        {"=COUNTIF(A1:A4,\"<>2\")", "2"},
        {"=SUMIF(A1:A2,\">0\",C65535)", "5"},
        {"=SUMIF(A1:A3,\">0\",C65536)", "5"},
        {"=SUMIF(Sheet1:Sheet2!A1,\">0\")", "#VALUE!"},
        {"=COUNTIF(Sheet2!A1:A3,7)", "1"},
        {"=SUMIF(1/0,1)", "#DIV/0!"},
        {"=SUMPRODUCT(A1:A2,Sheet1:Sheet2!A1:A2)", "#VALUE!"},
        {"=SUMPRODUCT(A1:A3,B1:B3)", "50"},
        {"=SUMPRODUCT(A1:A4,B1:B4)", "#N/A"},
        {"=LOOKUP(1.5,A1:A2,B1)", "10"},
        {"=LOOKUP(1/0,A1:A2)", "#DIV/0!"},
        {"=SEARCH(\"~?\",\"a?b\")", "2"},
        {"=SEARCH(\"*\",\"abc\",3)", "3"},
        {"=TEXT(TRUE(),\"0\")", "TRUE"},
        {"=TEXT(\"abc\",\"@\")", "abc"},
        {"=TEXT(1/0,\"0\")", "#DIV/0!"},
        {"=CEILING(\"x\",1)", "#VALUE!"},
        {"=EVEN(2.0000001)", "4"},
        {"=ODD(1)", "1"},
        {"=SUMSQ(A1:A4)", "#N/A"},
        {"=SUMSQ(TRUE(),A3)", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, book.value(c.formula)) << c.formula;
}

// Typed calls are accepted with their counts and written back as typed;
// the fixed counts of COUNTIF, TEXT, CEILING, FLOOR, EVEN and ODD are tFunc
// tokens, the others tFuncVar with their count.
TEST(ConditionalCalls, TypedWithTheirCounts)
{
    Book book;
    const struct
    {
        const char* formula;
        int code;
        int count; // -1: a tFunc token
    } cases[] = {
        {"=SUMIF(A1:A3,1)", 345, 2},   {"=SUMIF(A1:A3,1,B1:B3)", 345, 3}, {"=COUNTIF(A1:A3,1)", 346, -1},
        {"=SUMPRODUCT(A1:A3)", 228, 1}, {"=TEXT(1,\"0\")", 48, -1},        {"=SEARCH(\"a\",\"b\",1)", 82, 3},
        {"=CEILING(1,1)", 288, -1},     {"=FLOOR(1,1)", 285, -1},          {"=LOOKUP(1,A1:A3)", 28, 2},
        {"=SUMSQ(1,2)", 321, 2},        {"=EVEN(1)", 279, -1},             {"=ODD(1)", 298, -1},
    };
    for (const auto& c : cases)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.formula), book.sheet(0));
        const std::vector<unsigned char> bytes = f.TokenBytes();
        ASSERT_GE(bytes.size(), 3u) << c.formula;
        const size_t at = bytes.size() - (c.count < 0 ? 3 : 4);
        EXPECT_EQ(c.count < 0 ? 0x01 : 0x02, bytes[at] & 0x1F) << c.formula;
        if (c.count >= 0)
            EXPECT_EQ(c.count, bytes[at + 1]) << c.formula;
        EXPECT_EQ(c.code, bytes[bytes.size() - 2] | (bytes[bytes.size() - 1] << 8)) << c.formula;
        TCellRef cell(9, 9);
        std::unique_ptr<CsString> text(f.BuildStringForDisplayPurposes(book.sheet(0), cell));
        EXPECT_EQ(std::string(c.formula), zvformula::narrow(*text)) << c.formula;
    }
    for (const char* bad : {"=COUNTIF(A1:A3)", "=SUMIF(A1,1,A1,A1)", "=TEXT(1)", "=EVEN(1,2)", "=LOOKUP(1)"})
        EXPECT_EQ("exception 22538", book.value(bad)) << bad;
}

} // namespace conditional_calls_test
