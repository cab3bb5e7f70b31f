// Reading typed formula text into tokens: numbers, strings, words, function
// names, references, sheet names, separators and operators, in both decimal
// styles.
#include <gtest/gtest.h>

#include <charconv>

#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace formula_tokenizer_test {

using namespace ORX::TB_Engine;

namespace {

// Text goes through zvformula::text, so the \x escapes in the cases below are single bytes, not
// UTF-8.
CsString utf16(const std::string& s)
{
    return zvformula::text(s);
}

// The tokens of a formula as text: F<function>, V<value>, C/R/K<row>,<col>
// with $ markers, S<sheet>, ; for the list separator, <=, >=, <>, the
// operator characters, ! for -1.
std::string tokens(zvformula::Book& book, const std::string& formula)
{
    // A fresh tokenizer for each formula, so nothing left from one case can affect the next.
    CXlFormulaTokenizer tokenizer;
    tokenizer.ConstructL(&book.sheet(0));
    // Kept in a named variable because SetFormula receives just the raw pointer; the buffer has to
    // stay valid while the loop reads tokens.
    const CsString text = utf16(formula);
    tokenizer.SetFormula(text.m_pBuffer);
    std::string out;
    // The bound stops the test from hanging should EEnd not arrive. A formula of more than 50
    // tokens would be cut short here.
    for (int i = 0; i < 50; ++i)
    {
        TToken token;
        const int code = tokenizer.GetToken(token);
        if (code == CXlFormulaTokenizer::EEnd)
            break;
        out += out.empty() ? "" : " ";
        // Column comes before row and both count from zero, so $B$12 prints as $1,$11.
        auto ref = [](const TToken::TCellRefWithFlags& r) {
            return std::string(r.colAbsolute ? "$" : "") + std::to_string(r.col) + "," +
                   (r.rowAbsolute ? "$" : "") + std::to_string(r.row);
        };
        switch (code)
        {
        // Reading ends at the first error, but the tokens before it stay in the text: "=A1 #"
        // gives "C0,0 !".
        case CXlFormulaTokenizer::EError: return out + "!";
        case CXlFormulaTokenizer::FUNC: out += "F" + std::to_string(token.function); break;
        // A value holds a number, a boolean or an index into the workbook's string table, which is
        // why the book is needed to print a string.
        case CXlFormulaTokenizer::VALUE:
            if (token.value.type == TCellData::ENumber)
            {
                // The shortest text that reads back as the same double.
                char b[40];
                // to_chars writes no terminator, so r.ptr marks where the text ends.
                const std::to_chars_result r = std::to_chars(b, b + sizeof b, token.value.GetNumber());
                out += "V" + std::string(b, r.ptr);
            }
            else if (token.value.type == TCellData::EBoolean)
                out += token.value.GetBoolean() ? "VTRUE" : "VFALSE";
            else
                out += "V\"" + zvformula::narrow(*book.workbook.StringTable().GetL(token.value.GetStringIndex())) + "\"";
            break;
        case CXlFormulaTokenizer::CELLREF: out += "C" + ref(token.reference); break;
        case CXlFormulaTokenizer::ROWREF: out += "R" + ref(token.reference); break;
        case CXlFormulaTokenizer::COLREF: out += "K" + ref(token.reference); break;
        case CXlFormulaTokenizer::SHEET: out += "S" + zvformula::narrow(token.sheet->Name()); break;
        case CXlFormulaTokenizer::ARGSEP: out += ";"; break;
        case CXlFormulaTokenizer::LE: out += "<="; break;
        case CXlFormulaTokenizer::GE: out += ">="; break;
        case CXlFormulaTokenizer::NE: out += "<>"; break;
        // One-character tokens use the character itself as their code. The ! after a sheet name
        // arrives this way, whereas the ! of an error has already returned.
        default: out += static_cast<char>(code); break;
        }
    }
    return out;
}

} // namespace

TEST(FormulaTokenizer, TokensOfTypedText)
{
    // Names chosen to collide or to need quotes: Sheet1 is the beginning of Sheet10, A is also a
    // column letter, and My Sheet and It's are accepted in quotes.
    zvformula::Book book({"Sheet1", "Sheet10", "My Sheet", "It's", "A", "R\xe9sum\xe9", "Resume"});
    // In ab7 the column is 27, since Z is 25 and AA is 26, and the row is 6. A -1 fills the half
    // that a whole row or column lacks. The grid ends at IV65536, so IW1 and A65537 fail. Without
    // a $, 3:5 stays two numbers, and TRUE becomes function 36 just when a parenthesis follows.
    struct Case
    {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"=SUM(1,2)", "F28 ( V1 ; V2 )"},
        {"=1.5E3+2e-2", "V1500 + V0.02"},
        {"=1E+20", "V1e+20"},
        {"=2.5e+3*1.1E-5", "V2500 * V1.1e-05"},
        {"=1E+", "!"},
        {"=1E5x", "!"},
        {"=.5", "V0.5"},
        {"=A1<>B1", "C0,0 <> C1,0"},
        {"=A1< >B1", "C0,0 < > C1,0"},
        {"=A1<=B1>=C1", "C0,0 <= C1,0 >= C2,0"},
        {"=\"say \"\"hi\"\"\"", "V\"say \"hi\"\""},
        {"=\"open", "V\"open\""},
        {"=TRUE+true", "VTRUE + VTRUE"},
        {"=FALSE", "VFALSE"},
        {"=TRUE()", "F36 ( )"},
        {"=$B$12", "C$1,$11"},
        {"=ab7", "C27,6"},
        {"=$3:$5", "R-1,$2 : R-1,$4"},
        {"=3:5", "V3 : V5"},
        {"=C:$AB", "K2,-1 : K$27,-1"},
        {"='My Sheet'!A1", "SMy Sheet ! C0,0"},
        {"=My Sheet!A1", "!"},
        {"='It''s'!A1", "SIt's ! C0,0"},
        {"='Sheet1'!A1", "SSheet1 ! C0,0"},
        {"=Sheet10!A1", "SSheet10 ! C0,0"},
        {"=Sheet1:Sheet10!A1", "SSheet1 : SSheet10 ! C0,0"},
        {"=A1+A!B2", "C0,0 + SA ! C1,1"},
        // A sheet named with the text's accents before one that matches
        // only without them; case never counts. Resume! reached Résumé, the
        // first sheet that matched without accents ("?" stands for é).
        {"=Resume!A1", "SResume ! C0,0"},
        {"=RESUME!A1", "SResume ! C0,0"},
        {"=r\xc9sum\xc9!A1", "SR?sum? ! C0,0"},
        {"=R\xe9sume!A1", "SR?sum? ! C0,0"},
        {"=Resume:R\xe9sum\xe9!A1", "SResume : SR?sum? ! C0,0"},
        {"=A1 #", "C0,0 !"},
        {"=N:N", "K13,-1 : K13,-1"},
        {"=sum (A1)", "F28 ( C0,0 )"},
        {"=A1x", "!"},
        {"=IW1", "!"},
        {"=A65537", "!"},
        {"=A65536", "C0,65535"},
        {"=IV1", "C255,0"},
        {"=1E999", "!"},
        {"=1%^2&3", "V1 % ^ V2 & V3"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tokens, tokens(book, c.text)) << c.text;

    // Where the decimal separator is a comma, ";" separates arguments.
    SetSeparatorOverride(',', '.');
    // The same "1,2" that gave two arguments above is the single number 1.2 under this override.
    EXPECT_EQ("F28 ( V1 ; V2 )", tokens(book, "=SUM(1;2)"));
    EXPECT_EQ("F28 ( V1.2 )", tokens(book, "=SUM(1,2)"));
    // Zeros hand both separators back to the locale. Left in place, the override would change how
    // later tests read commas and points.
    SetSeparatorOverride(0, 0);

    // A string literal that the one-byte count of its token cannot hold.
    EXPECT_EQ("!", tokens(book, "=\"" + std::string(256, 'x') + "\""));
    // A tokenizer needs a sheet: a null one raises this code.
    EXPECT_EQ(22541, codeOf([] { CXlFormulaTokenizer().ConstructL(nullptr); }));
}

TEST(FormulaTokenizer, ReferencesAndSheetNames)
{
    // Row precedes column here, unlike in the printed tokens, and row -1 means refused. Leading
    // zeros are accepted, so B007 is row 6. ZZ would be column 701, past the last one at 255, and
    // the twenty-digit row must be refused, not wrap round to a valid one.
    struct Ref
    {
        const char* text;
        int row, col;
    } refs[] = {{"A1", 0, 0}, {"$Z$9", 8, 25}, {"AA1", 0, 26}, {"IV65536", 65535, 255}, {"ZZ1", -1, -1},
                {"A0", -1, -1}, {"A", -1, -1}, {"1A", -1, -1}, {"A1B", -1, -1}, {"$", -1, -1},
                {"B007", 6, 1}, {"A000065536", 65535, 0}, {"A65537", -1, -1}, {"A99999999999999999999", -1, -1}};
    for (const Ref& r : refs)
    {
        const TToken::TCellRefWithFlags ref = CXlFormulaTokenizer::GetCellRefToken(utf16(r.text));
        EXPECT_EQ(r.row, ref.row) << r.text;
        // A refused reference is recognised by its row alone, so its column is not checked.
        if (r.row >= 0)
        {
            EXPECT_EQ(r.col, ref.col) << r.text;
        }
    }
    // A slash needs no quotes, although the plus and minus signs in the next list do.
    for (const char* name : {"Sheet1", "a.b", "x_y", "Ölçü", "a/b"})
        EXPECT_FALSE(CXlFormulaTokenizer::DoesSheetNameRequireEscaping(utf16(name))) << name;
    for (const char* name : {"My Sheet", "a-b", "a+b", "it's", "x@y", "a{b", "a;b", "(1)"})
        EXPECT_TRUE(CXlFormulaTokenizer::DoesSheetNameRequireEscaping(utf16(name))) << name;
    // The caller owns the returned string. An inner quote is doubled, the form the tokenizer reads
    // back in 'It''s'!A1.
    std::unique_ptr<CsString> quoted(CXlFormulaTokenizer::EscapeSheetNameForFormula(utf16("It's"), false));
    EXPECT_EQ("'It''s'", zvformula::narrow(*quoted));
    std::unique_ptr<CsString> plain(CXlFormulaTokenizer::EscapeSheetNameForFormula(utf16("Sheet1"), false));
    EXPECT_EQ("Sheet1", zvformula::narrow(*plain));
    // The second argument is the prefix. Case is ignored, and text shorter than the prefix does
    // not match.
    EXPECT_TRUE(StringLeftMatches(utf16("SHEET1!"), utf16("sheet1")));
    EXPECT_FALSE(StringLeftMatches(utf16("She"), utf16("Sheet1")));
}

}  // namespace formula_tokenizer_test
