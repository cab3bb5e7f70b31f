// Formula bytes back into text: typed formulas read back to the same bytes,
// the A1 forms, sheet prefixes, arrays, and formulas without a text form.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/engine/Utf8.h"

namespace formula_text_out_test {

using namespace ORX::TB_Engine;

namespace {

std::string textOf(zvformula::Book& book, const Formula& f)
{
    std::unique_ptr<CsString> text(f.BuildStringForDisplayPurposes(book.sheet(0), TCellRef(0, 0)));
    // The same text into one string and one builder storage reused from
    // formula to formula.
    static CsString reused;
    static FormulaEvaluation::StringifierBuffers buffers;
    f.BuildStringForDisplayPurposes(book.sheet(0), TCellRef(0, 0), reused, &buffers);
    EXPECT_EQ(zvformula::narrow(*text), zvformula::narrow(reused));
    return zvformula::narrow(*text);
}

std::vector<unsigned char> hex(const std::string& text)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < text.size(); i += 3)
        out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

} // namespace

TEST(FormulaText, TypedFormulasReadBack)
{
    zvformula::Book book({"Sheet1", "Sheet2", "My Sheet"});
    struct Case
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"=1+2*3", "=1+2*3"},
        {"= 1 + 2", "=1+2"},
        {"=((1+2))*3", "=(1+2)*3"},
        {"=-A1%", "=-A1%"},
        {"=+A1-(-2)", "=+A1-(-2)"},
        {"=$A$1:B$2", "=$A$1:B$2"},
        {"=A:C", "=A:C"},
        {"=$2:4", "=$2:4"},
        {"=Sheet2!A1+'My Sheet'!$B$3", "=Sheet2!A1+'My Sheet'!$B$3"},
        {"=Sheet1:Sheet2!A1:B2", "=Sheet1:Sheet2!A1:B2"},
        // An area of another sheet names it once.
        {"=COUNT(Sheet2!B2:B4)", "=COUNT(Sheet2!B2:B4)"},
        {"=VLOOKUP(1,'My Sheet'!A1:Sheet2!B2,2)", "=VLOOKUP(1,'My Sheet'!A1:Sheet2!B2,2)"},
        {"=SUM(1,,2)", "=SUM(1,,2)"},
        {"=IF(A1>1,\"big\",\"small\")&\"x\"", "=IF(A1>1,\"big\",\"small\")&\"x\""},
        {"=TRUE<>FALSE", "=TRUE<>FALSE"},
        {"=A1:B2 C1", "=A1:B2 C1"},
        {"=AA10+IV65536", "=AA10+IV65536"},
        {"=ROUND(PI(),2)^2", "=ROUND(PI(),2)^2"},
        {"=0.5+1E3", "=0.5+1000"},
        {"=\"say \"\"hi\"\"\"&A1", "=\"say \"\"hi\"\"\"&A1"},
        // Operators after operands with and without parentheses, on either
        // side, chained, and a percent sign after each kind.
        {"=A1+B1+C1-D1*E1/F1^G1&H1", "=A1+B1+C1-D1*E1/F1^G1&H1"},
        {"=(A1+B1)*C1+(D1-E1)", "=(A1+B1)*C1+(D1-E1)"},
        {"=A1*(B1+(C1-D1))-((E1))", "=A1*(B1+(C1-D1))-(E1)"},
        {"=(A1+B1)%+C1%*(D1)%", "=(A1+B1)%+C1%*(D1)%"},
        {"=SUM(A1,B1)%-(SUM(C1)+1)%", "=SUM(A1,B1)%-(SUM(C1)+1)%"},
        {"=(A1)", "=(A1)"},
        {"=-(A1+B1)", "=-(A1+B1)"},
    };
    for (const Case& c : cases)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.typed), book.sheet(0));
        const std::string shown = textOf(book, f);
        EXPECT_EQ(c.shown, shown) << c.typed;
        // Doubled parentheses are written once, so their bytes differ.
        if (std::string(c.typed).find("((") != std::string::npos)
            continue;
        Formula back;
        back.InitializeFromText(zvformula::text(shown), book.sheet(0));
        EXPECT_EQ(f.TokenBytes(), back.TokenBytes()) << c.typed;
    }
}

// A sheet whose name reads as a reference, a truth value or a number, or
// holds a character the grammar gives a meaning, is written in quotes, a
// span of sheets in one pair; the text reads back to the same bytes. The
// bare forms earlier files hold read too, and a range typed beside a sheet
// named like its first cell stays a range.
TEST(FormulaText, SheetNamesQuotedWhereTheGrammarNeedsIt)
{
    zvformula::Book book({"Sheet1", "A1", "R1C1", "AB12", "TRUE", "2024", "My.Data", "Plain", "Q'1",
                          "Donn\xE9" "es", "Two\xA0Words", "RC", "ABCD1"});
    struct Case
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"='A1'!B2", "='A1'!B2"},
        {"=A1!B2", "='A1'!B2"},
        {"=R1C1!B2+'AB12'!C3", "='R1C1'!B2+'AB12'!C3"},
        {"=true!B2", "='TRUE'!B2"},
        {"='2024'!A1", "='2024'!A1"},
        {"=My.Data!A1+Plain!A1+ABCD1!A1", "=My.Data!A1+Plain!A1+ABCD1!A1"},
        {"='Q''1'!A1", "='Q''1'!A1"},
        // Letters of any script read as a name, a no-break space does not
        // (both shown here as "?").
        {"=Donn\xE9" "es!A1", "=Donn?es!A1"},
        {"='Two\xA0Words'!A1", "='Two?Words'!A1"},
        {"=RC!A1", "='RC'!A1"},
        {"=SUM(A1:B2)+A1!C3", "=SUM(A1:B2)+'A1'!C3"},
        {"=SUM('A1:TRUE'!B2:C3)", "=SUM('A1:TRUE'!B2:C3)"},
        {"=SUM(A1:TRUE!B2)", "=SUM('A1:TRUE'!B2:B2)"},
        // The sheets in their order in the workbook.
        {"=SUM('Plain':'2024'!B2)", "=SUM('2024:Plain'!B2:B2)"},
        {"=SUM(Plain:ABCD1!B2)", "=SUM(Plain:ABCD1!B2:B2)"},
        {"=SUM('A1'!B2:'TRUE'!C3)", "=SUM('A1'!B2:'TRUE'!C3)"},
    };
    for (const Case& c : cases)
    {
        Formula f;
        EXPECT_EQ(0, codeOf([&] { f.InitializeFromText(zvformula::text(c.typed), book.sheet(0)); })) << c.typed;
        const std::string shown = textOf(book, f);
        EXPECT_EQ(c.shown, shown) << c.typed;
        std::unique_ptr<CsString> full(f.BuildStringForDisplayPurposes(book.sheet(0), TCellRef(0, 0)));
        Formula back;
        EXPECT_EQ(0, codeOf([&] { back.InitializeFromText(*full, book.sheet(0)); })) << shown;
        EXPECT_EQ(f.TokenBytes(), back.TokenBytes()) << c.typed;
    }
    // The span's text ends where its sheets do: a quote around one sheet
    // and an unknown name inside the pair are refused.
    for (const char* bad : {"='A1:Nowhere'!B2", "='A1:'!B2", "=':A1'!B2"})
    {
        Formula f;
        EXPECT_NE(0, codeOf([&] { f.InitializeFromText(zvformula::text(bad), book.sheet(0)); })) << bad;
    }
}

TEST(FormulaText, BytesFromFilesAndWhatHasNoText)
{
    zvformula::Book book({"Sheet1"});
    struct Case
    {
        std::string bytes;
        std::string extra;
        std::string shown;
    } cases[] = {
        {"60 00 00 00 00 00 00 00", "01 01 00 01 00 00 00 00 00 00 F0 3F 02 02 00 00 61 62 04 01 00 00 00 00 00 00 00 "
                                    "10 07 00 00 00 00 00 00 00",
         "={ 1,\"ab\";TRUE,#DIV/0!}"},
        {"60 00 00 00 00 00 00 00", "00 00 00 02 03 00 00 61 22 62", "={ \"a\"\"b\"}"},
        {"25 00 00 02 00 00 C0 02 C0 19 10 00 00", "", "=SUM(A1:C3)"},
        {"2A 00 00 00 00 1E 01 00 03", "", "=#REF!+1"},
        {"01 00 00 00 00", "", "=#UNSUPPORTED"},
        {"1A", "", "=#UNSUPPORTED"},
        {"1E 01 00 21 FF 00", "", "=#UNSUPPORTED"},
        {"03", "", "=#UNSUPPORTED"},
        // Functions by their own names: NA() and COUNTIF of fixed argument
        // counts, DOLLAR outside the engine's table, a call of code 255
        // through a defined name (an extern name the link table lacks reads
        // #REF!).
        {"41 0A 00", "", "=NA()"},
        {"1E 01 00 22 01 0D 00", "", "=DOLLAR(1)"},
        {"25 00 00 02 00 00 C0 00 C0 17 01 00 31 41 5A 01", "", "=COUNTIF(A1:A3,\"1\")"},
        {"39 00 00 01 00 00 00 1E 02 00 42 02 FF 00", "", "=#REF!(2)"},
    };
    for (const Case& c : cases)
    {
        const Formula f(hex(c.bytes + " "), hex(c.extra.empty() ? "" : c.extra + " "));
        EXPECT_EQ(c.shown, textOf(book, f)) << c.bytes;
    }

    CsString a1;
    WriteCellRefPair(a1, 0, false, 0, true, 65535, false, 2, false, true);
    EXPECT_EQ("$A1:C65536", zvformula::narrow(a1));
}

TEST(FormulaText, CellReferencesFromText)
{
    struct Case
    {
        const char* text;
        int row, col;
    } cases[] = {
        {"B12", 11, 1}, {"$C$3", 2, 2}, {"IV65536", 65535, 255}, {"aa1", 0, 26}, {"12B", -1, -1},
        {"IW1", -1, -1}, {"A0", -1, -1}, {"A65537", -1, -1}, {"A1 ", -1, -1}, {"", -1, -1},
    };
    for (const Case& c : cases)
    {
        const TCellRef ref = ReadCellRef(zvformula::text(c.text));
        EXPECT_EQ(c.row, ref.row) << c.text;
        if (c.row >= 0)
        {
            EXPECT_EQ(c.col, ref.col) << c.text;
        }
    }
}

// Check: the column letters are openpyxl's for every column.
TEST(FormulaText, ColumnLettersMatchOpenpyxl)
{
    ZV_REQUIRE_TOOL("python3-openpyxl");
    std::vector<std::string> columns;
    for (int c = 0; c < 256; ++c)
        columns.push_back(std::to_string(c));
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/column_letters.py", columns);
    ASSERT_EQ(columns.size(), theirs.size());
    for (int c = 0; c < 256; ++c)
    {
        CsString ours;
        WriteCellColumnString(ours, c, false);
        EXPECT_EQ(theirs[static_cast<size_t>(c)], zvformula::narrow(ours)) << c;
    }
}

// Check: the texts of the 2-D formulas LibreOffice wrote into an .xls equal
// xlrd's reading of the same bytes.
TEST(FormulaText, LibreOfficeFormulasReadAsXlrdReadsThem)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string workbookPath = std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/formulas.xls";
    const std::string dir = zvtest::makeTempDir("zvformula");
    const std::string recordsPath = dir + "/records.txt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON,
                                     std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/formula_records.py",
                                     workbookPath},
                                    recordsPath, 120));
    zvformula::Book book({"Sheet1", "Sheet2", "Sheet3"});
    std::vector<std::string> ourTexts;
    std::vector<std::string> lines = {workbookPath};
    std::ifstream in(recordsPath);
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        ASSERT_LE(3u, fields.size()) << line;
        // Cell formulas over this sheet's cells and constants: no other
        // sheets, names, arrays or shared-formula parts.
        if (fields[0] != "FORMULA")
            continue;
        bool twoD = true;
        for (const char* kind : {"3d", "tName", "tExp", "tArray", "tRefN", "tAreaN", "tTbl"})
            twoD = twoD && fields[2].find(kind) == std::string::npos;
        if (!twoD)
            continue;
        std::vector<unsigned char> packed;
        for (size_t i = 0; i + 1 < fields[1].size(); i += 2)
            packed.push_back(static_cast<unsigned char>(std::stoi(fields[1].substr(i, 2), nullptr, 16)));
        ASSERT_LE(2u, packed.size());
        const size_t count = packed[0] | (packed[1] << 8);
        ASSERT_LE(count + 2, packed.size());
        const std::vector<unsigned char> tokens(packed.begin() + 2, packed.begin() + 2 + static_cast<long>(count));
        const Formula f(tokens, std::vector<unsigned char>(packed.begin() + 2 + static_cast<long>(count), packed.end()));
        std::unique_ptr<CsString> text(f.BuildStringForDisplayPurposes(book.sheet(0), TCellRef(0, 0)));
        ourTexts.push_back(ORX::ToUtf8(text->m_pBuffer, text->m_ulCount));
        lines.push_back(fields[1].substr(4, count * 2));
    }
    ASSERT_LE(30u, ourTexts.size());
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/check_decompile.py", lines);
    ASSERT_EQ(ourTexts.size(), theirs.size());
    // Where the two differ by design: a union passed as one argument keeps
    // its parentheses here (without them it would read back as two
    // arguments). Functions outside this suite's table (NA, COUNTIF) are
    // written by their names as well.
    const std::map<std::string, std::string> differ = {
        {"SUM(A1,B2)", "SUM((A1,B2))"},
    };
    for (size_t i = 0; i < ourTexts.size(); ++i)
    {
        const std::string expected = zvformula::normaliseDecompiled(theirs[i], true);
        const auto exception = differ.find(expected);
        EXPECT_EQ(exception == differ.end() ? expected : exception->second,
                  zvformula::normaliseDecompiled(ourTexts[i], false))
            << lines[i + 1];
    }
}

}  // namespace formula_text_out_test
