// Typed formula text into bytes: the grammar's trees (precedence, ranges,
// intersections, arguments), the bytes the emitter writes, and the texts
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaDeStringifier.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace formula_text_in_test {

using namespace ORX::TB_Engine;

namespace {

typedef FormulaDeStringifier::FormulaElement Element;

std::string hexOf(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes)
    {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A tree as text: operators by name with their children in parentheses,
// cells as A1 (with a sheet name and !), areas as A1:B2, constants as
// numbers, errors as #kind, array constants as {columns x rows}, missing
// arguments as _.
std::string treeText(const FormulaDeStringifier::Node& node)
{
    static const char* names[] = {"add", "sub", "mul", "div", "lt", "le", "gt", "ge", "eq", "ne",
                                  "pow", "pct", "neg", "plus", "paren", "cat", "isect", "range", "call", "?", "union"};
    const Element& e = node.Value();
    if (e.isOperator)
    {
        std::string out = names[e.opType];
        if (e.opType == Element::functionCall)
            out += std::to_string(e.function);
        out += "(";
        for (size_t i = 0; i < node.ChildCount(); ++i)
            out += (i ? "," : "") + treeText(node.Child(i));
        return out + ")";
    }
    auto sheet = [](const ISpreadSheet* s) { return s ? zvformula::narrow(s->Name()) + "!" : std::string(); };
    switch (e.kind)
    {
    case TFormulaArg::ECell: return sheet(e.cell.sheet) + zvformula::cellName(e.cell.row, e.cell.col);
    case TFormulaArg::EArea:
        return sheet(e.area.firstSheet) + (e.area.lastSheet != e.area.firstSheet ? sheet(e.area.lastSheet) : "") +
               zvformula::cellName(e.area.topLeft.row, e.area.topLeft.col) + ":" +
               (e.area.bottomRight.col > 25 ? std::to_string(e.area.bottomRight.col) + "/" +
                                                  std::to_string(e.area.bottomRight.row + 1)
                                            : zvformula::cellName(e.area.bottomRight.row, e.area.bottomRight.col));
    case TFormulaArg::EConstant:
        if (e.value.type == TCellData::ENumber)
        {
            char b[32];
            std::snprintf(b, sizeof b, "%g", e.value.GetNumber());
            return b;
        }
        if (e.value.type == TCellData::EError)
            return "#" + std::to_string(e.value.GetErrorKind());
        return e.value.IsEmpty() ? "_" : "k";
    case TFormulaArg::EArray:
        return e.array ? "{" + std::to_string(e.array->columns) + "x" + std::to_string(e.array->rows) + "}" : "{}";
    default: return "?";
    }
}

// The tree of a text, or the parser's result when it fails.
std::string parse(zvformula::Book& book, const std::string& text)
{
    const CsString formula = zvformula::text(text);
    FormulaDeStringifier d(book.sheet(0), formula);
    d.ConstructL();
    const int result = yyparse(&d);
    if (result != 0)
        return "fail " + std::to_string(result);
    std::string out;
    for (size_t i = 0; i < d.Root().ChildCount(); ++i)
        out += (i ? " | " : "") + treeText(d.Root().Child(i));
    return out;
}

} // namespace

TEST(FormulaGrammar, TreesOfTypedText)
{
    zvformula::Book book({"Sheet1", "Sheet2", "Sheet3"});
    struct Case
    {
        const char* text;
        const char* tree;
    } cases[] = {
        {"=1+2*3", "add(1,mul(2,3))"},
        {"=(1+2)*3", "mul(paren(add(1,2)),3)"},
        {"=2^3^2", "pow(pow(2,3),2)"}, // from the left, as in other spreadsheets
        {"=-2^2", "pow(neg(2),2)"},
        {"=2^3%", "pow(2,pct(3))"},
        {"=-5%", "pct(neg(5))"},
        {"=1+2&3", "cat(add(1,2),3)"},
        {"=1<2=3", "eq(lt(1,2),3)"},
        {"=1-2-3", "sub(sub(1,2),3)"},
        {"=A1:B2", "range(A1,B2)"},
        // Two cells of one other sheet are its area (written back naming
        // the sheet once); cells of two sheets stay a range.
        {"=Sheet2!B2:A1", "Sheet2!A1:B2"},
        {"=Sheet2!A1:Sheet2!B2", "Sheet2!A1:B2"},
        {"=Sheet1:Sheet3!A1:B2", "Sheet1!Sheet3!A1:B2"},
        {"=Sheet1!A1:Sheet2!B2", "range(Sheet1!A1,Sheet2!B2)"},
        {"=A:C", "A1:C65536"},
        {"=3:5", "A3:255/5"},
        {"=$3:$5", "A3:255/5"},
        {"=A1:B2 C1", "isect(range(A1,B2),C1)"},
        {"=A1 B1 C1", "isect(A1,isect(B1,C1))"},
        {"=SUM(1,,2)", "call28(1,_,2)"},
        {"=SUM()", "call28()"},
        {"=SUM(1,)", "call28(1,_)"},
        {"=SUM(,1)", "call28(_,1)"},
        {"=SUM(,)", "call28(_,_)"},
        {"=IF(A1,SUM(B1,),3)", "call34(A1,call28(B1,_),3)"},
        // One cell of several sheets: their one-cell area.
        {"=Sheet1:Sheet3!A1", "Sheet1!Sheet3!A1:A1"},
        {"=SUM(Sheet2:Sheet3!$B$2)", "call28(Sheet2!Sheet3!B2:B2)"},
        {"=Sheet1:Sheet3!A1:", "fail 1"},
        {"=A1:Sheet2!B2", "fail 1"},
        {"=FOO(1)", "fail 1"},
        {"=1:70000", "fail 1"},
        {"=0:2", "fail 1"},
        {"=1.5:2", "fail 1"},
        {"=", "fail 1"},
        {"=1+", "fail 1"},
        {"=(1", "fail 1"},
        {"=SUM", "fail 1"},
        {"=A1 B1+", "fail 1"},
        {"=A1 #", "fail 1"},
        {"=1,2", "fail 1"},
        {"=A1 3", "fail 1"},
        {"=N:N", "N1:N65536"},
        // Unions are written in parentheses; every part is a reference.
        {"=(A1:A2,B3)", "paren(union(range(A1,A2),B3))"},
        {"=SUM((A1,B1,Sheet2!C1),D1)", "call28(paren(union(union(A1,B1),Sheet2!C1)),D1)"},
        {"=((A1,B1),C1:D2 D1)", "paren(union(paren(union(A1,B1)),isect(range(C1,D2),D1)))"},
        {"=(A1,INDIRECT(\"B1\"))", "paren(union(A1,call134(k)))"},
        {"=(1,2)", "fail 1"},
        {"=(A1,1)", "fail 1"},
        {"=(A1+1,B1)", "fail 1"},
        {"=(A1,)", "fail 1"},
        {"=(,A1)", "fail 1"},
        // Array constants: rows of numbers, texts, booleans and errors.
        {"={1,2;3,4}", "{2x2}"},
        {"={ 1 , -2.5 ,\"a;b}\", TRUE, #N/A }", "{5x1}"},
        {"={1;+2;3E2}", "{1x3}"},
        {"=SUM({1,2},3)", "call28({2x1},3)"},
        {"={1,2;3}", "fail 1"},
        {"={}", "fail 1"},
        {"={1,,2}", "fail 1"},
        {"={1,2", "fail 1"},
        {"={A1}", "fail 1"},
        {"={1+2}", "fail 1"},
        {"={-}", "fail 1"},
        {"={\"a}", "fail 1"},
        {"={#N/}", "fail 1"},
        {"={{1}}", "fail 1"},
        // Error literals, in any case.
        {"=#N/A", "#6"},
        {"=IF(A1,#n/a,#DIV/0!)", "call34(A1,#6,#1)"},
        {"=#NULL!+#NUM!+#VALUE!+#REF!+#NAME?", "add(add(add(add(#7,#2),#3),#5),#4)"},
        {"=#N", "fail 1"},
        {"=#ERR", "fail 1"},
        {"=#REF!:A1", "fail 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tree, parse(book, c.text)) << c.text;

    // The parser's stacks hold 200 entries.
    EXPECT_EQ("fail 2", parse(book, "=" + std::string(250, '(') + "1" + std::string(250, ')')));
}

TEST(FormulaEmitter, BytesOfTypedText)
{
    zvformula::Book book({"Sheet1", "Sheet2", "Sheet3"});
    const uint16_t sheet2 = book.link(1, 1);
    const std::string s2 = hexOf({static_cast<unsigned char>(sheet2), static_cast<unsigned char>(sheet2 >> 8)});
    struct Case
    {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"=1+2", "1E 01 00 1E 02 00 03"},
        {"=0.5", "1F 00 00 00 00 00 00 E0 3F"},
        {"=70000", "1F 00 00 00 00 00 17 F1 40"},
        {"=-1", "1E 01 00 13"},
        {"=A1", "44 00 00 00 C0"},
        {"=$A$1", "44 00 00 00 00"},
        {"=A1:B2", "44 00 00 00 C0 44 01 00 01 C0 11"},
        {"=SUM(A1:B2)", "44 00 00 00 C0 44 01 00 01 C0 11 42 01 04 00"},
        {"=A1:B2 C1", "44 00 00 00 C0 44 01 00 01 C0 11 24 00 00 02 C0 0F"},
        {"=\"abc\"", "17 03 00 61 62 63"},
        // Whole columns and rows keep the side that spans the sheet absolute.
        {"=Sheet2!A:A", "5B " + s2 + " 00 00 FF FF 00 40 00 40"},
        {"=SUM(2:3)", "25 01 00 02 00 00 80 FF 80 42 01 04 00"},
        {"=Sheet2!$B$3", "5A " + s2 + " 02 00 01 00"},
        {"=COUNT(Sheet2!B2:B4)", "3B " + s2 + " 01 00 03 00 01 C0 01 C0 42 01 00 00"},
        {"=TRUE", "1D 01"},
        {"=PI()", "41 13 00"},
        {"=ROUND(1,2)", "1E 01 00 1E 02 00 41 1B 00"},
        {"=IF(1,2)", "1E 01 00 1E 02 00 42 02 01 00"},
        {"=(1)", "1E 01 00 15"},
        {"=SUM(,1)", "16 1E 01 00 42 02 04 00"},
        {"=1%", "1E 01 00 14"},
        {"=+1", "1E 01 00 12"},
        {"=1&\"x\"", "1E 01 00 17 01 00 78 08"},
        {"=INDEX(A1:B2,1,1)", "44 00 00 00 C0 44 01 00 01 C0 11 1E 01 00 1E 01 00 42 03 1D 00"},
        // A union's parts are references, the union in its parentheses.
        {"=SUM((A1,B1:B2))", "24 00 00 00 C0 44 00 00 01 C0 44 01 00 01 C0 11 10 15 42 01 04 00"},
        {"=IF(A1,#N/A,1)", "24 00 00 00 C0 1C 2A 1E 01 00 42 03 01 00"},
        {"=#DIV/0!", "1C 07"},
    };
    for (const Case& c : cases)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.text), book.sheet(0));
        EXPECT_EQ(c.bytes, hexOf(f.TokenBytes())) << c.text;
        EXPECT_TRUE(f.ExtraBytes().empty());
    }

    // An array constant: its token, then its columns less one, rows less
    // one and elements row by row in the extra data.
    Formula array;
    array.InitializeFromText(zvformula::text("=SUM({1,\"ab\";TRUE,#N/A})"), book.sheet(0));
    EXPECT_EQ("60 00 00 00 00 00 00 00 42 01 04 00", hexOf(array.TokenBytes()));
    EXPECT_EQ("01 01 00 01 00 00 00 00 00 00 F0 3F 02 02 00 01 61 00 62 00 04 01 00 00 00 00 00 00 00 10 2A 00 00 00 00 00 00 00",
              hexOf(array.ExtraBytes()));

    // A UTF-16 string keeps two bytes a character.
    Formula wide;
    CsString text = zvformula::text("=\"a");
    text.append(static_cast<unsigned short>(0x416));
    text.append(static_cast<unsigned short>('"'));
    wide.InitializeFromText(text, book.sheet(0));
    EXPECT_EQ("17 02 01 61 00 16 04", hexOf(wide.TokenBytes()));

    // Refused: bad counts, syntax, literals that do not fit, text too long.
    Formula kept;
    kept.InitializeFromText(zvformula::text("=1"), book.sheet(0));
    for (const std::string& bad : {std::string("=PI(1)"), std::string("=ROUND(1)"), std::string("=1+"),
                                   std::string("=A1 #"), "=\"" + std::string(256, 'x') + "\"",
                                   std::string("=1E999"), "=" + std::string(8200, '1')})
    {
        EXPECT_EQ(22538, codeOf([&] { kept.InitializeFromText(zvformula::text(bad), book.sheet(0)); }))
            << bad.substr(0, 20);
        EXPECT_EQ("1E 01 00", hexOf(kept.TokenBytes()));
    }
    // Typed text evaluates through the same bytes.
    Formula sum;
    sum.InitializeFromText(zvformula::text("=SUM(1,2)*2^3^2"), book.sheet(0));
    TCellRef cell(0, 0);
    TCellData value;
    sum.Evaluate(book.sheet(0), cell, value);
    EXPECT_EQ(192, value.GetNumber());

    // So do unions, array constants and error literals.
    book.set(0, 0, 0, TCellData::Number(1));   // A1
    book.set(0, 1, 0, TCellData::Number(2));   // A2
    book.set(0, 2, 1, TCellData::Number(40));  // B3
    book.set(0, 3, 3, TCellData::Number(300)); // D4
    const struct
    {
        const char* text;
        const char* value;
    } evaluated[] = {
        {"=SUM((A1:A2,B3),D4)", "343"},
        {"=SUM((A1,A1:A2))", "4"},
        {"=COUNT((A1:B3,D4))", "4"},
        {"=SUM({1,2;3,4})", "10"},
        {"=SUM({1,2;3,4}*2)", "20"},
        {"=INDEX({1,2;3,4},2,1)", "3"},
        {"=IF(A1,#N/A,1)", "#6"},
        {"=IF(A1>5,#N/A,-1)", "-1"},
        {"=ISNA(#N/A)", "TRUE"},
        {"=ISERROR(#DIV/0!)", "TRUE"},
        {"=#REF!", "#5"},
    };
    for (const auto& e : evaluated)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(e.text), book.sheet(0));
        TCellData result;
        f.Evaluate(book.sheet(0), cell, result);
        std::string shown;
        if (result.type == TCellData::ENumber)
        {
            char b[32];
            std::snprintf(b, sizeof b, "%g", result.GetNumber());
            shown = b;
        }
        else if (result.type == TCellData::EError)
            shown = "#" + std::to_string(result.GetErrorKind());
        else if (result.type == TCellData::EBoolean)
            shown = result.GetBoolean() ? "TRUE" : "FALSE";
        EXPECT_EQ(e.value, shown) << e.text;
    }

    // They read back as typed (an array constant with a blank after its
    // brace, as the engine writes it), and that text gives the same bytes.
    for (const char* typed : {"=SUM((A1:A2,B3),D4)", "=(A1,Sheet2!B2:C3)", "=SUM({ 1,-2.5;\"a\",TRUE})",
                              "=IF(A1,#N/A,#DIV/0!)", "={ #REF!}"})
    {
        Formula f;
        f.InitializeFromText(zvformula::text(typed), book.sheet(0));
        std::unique_ptr<CsString> shown(f.BuildStringForDisplayPurposes(book.sheet(0), cell));
        EXPECT_EQ(typed, zvformula::narrow(*shown));
        Formula again;
        again.InitializeFromText(*shown, book.sheet(0));
        EXPECT_EQ(hexOf(f.TokenBytes()) + " / " + hexOf(f.ExtraBytes()),
                  hexOf(again.TokenBytes()) + " / " + hexOf(again.ExtraBytes()))
            << typed;
    }
}

namespace {

// The fields of one CSV line (double quotes around a field, doubled inside).
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quoted)
        {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

} // namespace

// Check: precedence cases typed as LibreOffice reads them give LibreOffice's
// values.
TEST(FormulaGrammar, PrecedenceAgreesWithLibreOffice)
{
    zvformula::Book book({"Sheet1"});
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/precedence.csv");
    std::string line;
    int cases = 0;
    while (std::getline(in, line))
    {
        const std::vector<std::string> f = csvFields(line);
        ASSERT_EQ(2u, f.size()) << line;
        std::string expected = f[0];
        Formula formula;
        formula.InitializeFromText(zvformula::text("=" + f[1]), book.sheet(0));
        TCellRef cell(0, 0);
        TCellData value;
        formula.Evaluate(book.sheet(0), cell, value);
        std::string ours;
        if (value.type == TCellData::EBoolean)
            ours = value.GetBoolean() ? "TRUE" : "FALSE";
        else if (value.type == TCellData::EString)
            ours = zvformula::narrow(*book.workbook.StringTable().GetL(value.GetStringIndex()));
        else if (value.type == TCellData::ENumber)
        {
            double shown = 0;
            if (!expected.empty() && expected.back() == '%')
                shown = std::stod(expected.substr(0, expected.size() - 1)) / 100;
            else
                shown = std::stod(expected);
            EXPECT_NEAR(shown, value.GetNumber(), 1e-9 * std::max(1.0, std::fabs(shown))) << f[1];
            ++cases;
            continue;
        }
        EXPECT_EQ(expected, ours) << f[1];
        ++cases;
    }
    EXPECT_LE(20, cases);
}

// Check: where the decimal separator is a comma, ";" separates arguments and
// "1,2" is one number.
TEST(FormulaGrammar, CommaDecimalLocale)
{
    zvformula::Book book({"Sheet1"});
    SetSeparatorOverride(',', '.');
    Formula two, one, array;
    two.InitializeFromText(zvformula::text("=SUM(1;2)"), book.sheet(0));
    one.InitializeFromText(zvformula::text("=SUM(1,2)"), book.sheet(0));
    // An array constant's columns are parted by "/" there, as the engine
    // writes them.
    array.InitializeFromText(zvformula::text("=SUM({1/2,5;3/4})"), book.sheet(0));
    std::unique_ptr<CsString> arrayText(array.BuildStringForDisplayPurposes(book.sheet(0), TCellRef(0, 0)));
    SetSeparatorOverride(0, 0);
    EXPECT_EQ("=SUM({ 1/2,5;3/4})", zvformula::narrow(*arrayText));
    TCellData value;
    TCellRef cell(0, 0);
    array.Evaluate(book.sheet(0), cell, value);
    EXPECT_EQ(10.5, value.GetNumber());
    EXPECT_EQ("1E 01 00 1E 02 00 42 02 04 00", hexOf(two.TokenBytes()));
    EXPECT_EQ("1F 33 33 33 33 33 33 F3 3F 42 01 04 00", hexOf(one.TokenBytes()));
}

// Check: xlrd decompiles the bytes written for typed formulas, over the
// sheets and external-sheet table of a LibreOffice workbook, into the same
// references, sheet names, function names and literals (xlrd writes 1 as 1.0
// and a cell of another sheet as a one-cell range).
TEST(FormulaEmitter, XlrdReadsTheBytesBack)
{
    ZV_REQUIRE_TOOL("python3-xlrd");
    const std::string workbookPath = std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/formulas.xls";
    zvformula::Book book({"Sheet1", "Sheet2", "Sheet3"});
    // The workbook's external-sheet table: Sheet2, Sheet3, Sheet2:Sheet3.
    std::unique_ptr<XlLinkTable> links(new XlLinkTable());
    XlLink* self = new XlLink();
    self->kind = 2;
    links->appendLink(self);
    for (const auto& span : {std::make_pair(1, 1), std::make_pair(2, 2), std::make_pair(1, 2)})
        links->lookup.appendExternRef(new XlXti(0, static_cast<int16_t>(span.first), static_cast<int16_t>(span.second)));
    book.workbook.LinkTable().Populate(*links, book.workbook);

    const std::vector<std::string> typed = {
        "=1+2",
        "=Sheet2!A1+Sheet3!$B$3",
        "=SUM(Sheet2:Sheet3!$A$1:$B$2)",
        "=A1:B2",
        "=$A$1*2.5",
        "=IF(A1>1,\"big\",\"small\")",
        "=TRUE",
        "=NOT(FALSE)",
        "=ROUND(PI(),2)",
        "=LEFT(\"hello\",2)&\"x\"",
        "=-A1%",
        "=AVERAGE(A1:C3,Sheet2!B7)",
        "=(1+2)*3",
        "=VLOOKUP(2,A1:B3,2,0)",
        "=A1<>B1",
        "=SUM((A1:B2,C3),D4)",
        "=IF(A1,#N/A,#DIV/0!)",
    };
    std::vector<std::string> lines = {workbookPath};
    for (const std::string& t : typed)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(t), book.sheet(0));
        std::string hex = hexOf(f.TokenBytes());
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        lines.push_back(hex);
    }
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/check_decompile.py", lines);
    ASSERT_EQ(typed.size(), theirs.size());
    for (size_t i = 0; i < typed.size(); ++i)
    {
        // xlrd writes a union's operator as a comma and drops the
        // parentheses around it.
        const std::string expected = typed[i] == "=SUM((A1:B2,C3),D4)" ? "=SUM(A1:B2,C3,D4)" : typed[i];
        EXPECT_EQ(zvformula::normaliseDecompiled(expected, false), zvformula::normaliseDecompiled(theirs[i], true)) << typed[i];
    }
}

// Text from outside: random strings over the formula alphabet give bytes or
// 22538; deep nesting and long chains end fast.
TEST(FormulaGrammar, MalformedTextIsRefusedQuickly)
{
    zvformula::Book book({"Sheet1", "Sheet2", "Sheet3"});
    const std::vector<std::string> pieces = {"=", "+", "-", "*", "/", "(", ")", "%", "^", "&", ":", ",", ";", "<",
                                             ">", "!", "\"", "'", " ", "$", "A", "B1", "C", "12", "3.5", "E",
                                             "Sheet2", "TRUE", "SUM", "IF", "PI", "#", "{", "1e5", "Sheet1:Sheet3"};
    std::mt19937 random(44);
    for (int i = 0; i < 10000; ++i)
    {
        std::string text = "=";
        const int n = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < n; ++k)
            text += pieces[random() % pieces.size()];
        Formula f;
        const int code = codeOf([&] { f.InitializeFromText(zvformula::text(text), book.sheet(0)); });
        EXPECT_TRUE(code == 0 || code == 22538) << text << " " << code;
    }
    Formula deep;
    EXPECT_EQ(22538, codeOf([&] { deep.InitializeFromText(zvformula::text("=" + std::string(8192, '(')), book.sheet(0)); }));
    std::string chain = "=";
    for (int i = 0; i < 4096; ++i)
        chain += "1+";
    EXPECT_EQ(22538, codeOf([&] { deep.InitializeFromText(zvformula::text(chain), book.sheet(0)); }));
    chain.pop_back();
    EXPECT_EQ(0, codeOf([&] { deep.InitializeFromText(zvformula::text(chain), book.sheet(0)); }));
}

}  // namespace formula_text_in_test

namespace formula_text_in_test {

// A name record: local to the 1-based sheet (0 for the workbook), built-in
// when code is 0 or more, defined by the token bytes.
XlName* nameRecord(const std::string& text, int sheet, int code, const std::vector<unsigned char>& tokens)
{
    XlHeader header(0x18, 0, 0);
    std::unique_ptr<XlName> name(new XlName(header));
    if (code >= 0)
    {
        name->builtIn = 1;
        name->builtInIndex = code;
    }
    else
    {
        std::unique_ptr<XlString> s(new XlString);
        s->setString(text.c_str());
        name->setName(s.release());
    }
    name->sheet = static_cast<int16_t>(sheet);
    unsigned char* bytes = new unsigned char[tokens.size()];
    std::copy(tokens.begin(), tokens.end(), bytes);
    name->setFormula(bytes, static_cast<short>(tokens.size()));
    name->cce = static_cast<int16_t>(tokens.size());
    return name.release();
}

// Defined names in typed text: a local name of the formula's sheet before a
// workbook name, letter case ignored, built-in names with or without their
// prefix; they read back as the same text and evaluate through their
// definitions. Definitions read as name records hold them.
TEST(FormulaEmitter, DefinedNames)
{
    zvformula::Book book({"Sheet1", "Sheet2", "Sheet3"});
    for (int r = 0; r < 3; ++r)
        book.set(0, r, 0, TCellData::Number(r + 1));
    book.set(1, 0, 0, TCellData::Number(10));
    const uint16_t own = book.link(0, 0), second = book.link(1, 1);
    const unsigned char o0 = static_cast<unsigned char>(own), o1 = static_cast<unsigned char>(own >> 8);
    const unsigned char s0 = static_cast<unsigned char>(second), s1 = static_cast<unsigned char>(second >> 8);
    XlNameTable table;
    table.append(nameRecord("Sales", 0, -1, {0x3B, o0, o1, 0, 0, 2, 0, 0, 0, 0, 0}));       // 1: Sheet1!$A$1:$A$3
    table.append(nameRecord("Rate", 0, -1, {0x1F, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));         // 2: 0.5
    table.append(nameRecord("Bonus", 1, -1, {0x3A, o0, o1, 1, 0, 0, 0}));                  // 3: Sheet1!$A$2
    table.append(nameRecord("Bonus", 2, -1, {0x3A, s0, s1, 0, 0, 0, 0}));                  // 4: Sheet2!$A$1
    table.append(nameRecord("", 1, 6, {0x3B, o0, o1, 0, 0, 2, 0, 0, 0, 0, 0}));            // 5: Print_Area
    table.append(nameRecord("Twice", 0, -1, {0x23, 2, 0, 0, 0, 0x1E, 2, 0, 0x05}));        // 6: Rate*2
    book.workbook.NameTable().populate(table);

    struct Case
    {
        int sheet;
        std::string text, bytes, value;
    } cases[] = {
        {0, "=SUM(Sales)*Rate", "23 01 00 00 00 42 01 04 00 43 02 00 00 00 05", "3"},
        {0, "=sales+RATE", "43 01 00 00 00 43 02 00 00 00 03", ""},
        {0, "=Bonus", "43 03 00 00 00", "2"},
        {1, "=Bonus", "43 04 00 00 00", "10"},
        {0, "=Twice", "43 06 00 00 00", "1"},
        {0, "=ROWS(Print_Area)", "23 05 00 00 00 41 4C 00", "3"},
        {0, "=ROWS(_xlnm.Print_Area)", "23 05 00 00 00 41 4C 00", ""},
        {0, "=SUM(A:A)", "25 00 00 FF FF 00 40 00 40 42 01 04 00", ""},
    };
    for (const Case& c : cases)
    {
        Formula f;
        f.InitializeFromText(zvformula::text(c.text), book.sheet(c.sheet));
        EXPECT_EQ(c.bytes, hexOf(f.TokenBytes())) << c.text;
        CsString shown;
        f.BuildStringForDisplayPurposes(book.sheet(c.sheet), TCellRef(9, 9), shown);
        // Names read back as the table holds them.
        const std::string back = c.text == "=sales+RATE"                ? "=Sales+Rate"
                                 : c.text == "=ROWS(_xlnm.Print_Area)" ? "=ROWS(Print_Area)"
                                                                       : c.text;
        EXPECT_EQ(back, zvformula::narrow(shown));
        if (c.value.empty())
            continue;
        TCellRef cell(9, 9);
        TCellData value;
        f.Evaluate(book.sheet(c.sheet), cell, value);
        EXPECT_EQ(ORX::TB_Engine::TCellData::ENumber, value.type) << c.text;
        EXPECT_EQ(std::stod(c.value), value.GetNumber()) << c.text;
    }
    // No local name of Sheet3 and no workbook name of the text; an unknown
    // name.
    Formula f;
    for (const auto& bad : {std::make_pair(2, "=Bonus"), std::make_pair(0, "=Nowhere*2")})
        EXPECT_EQ(22538, codeOf([&] { f.InitializeFromText(zvformula::text(bad.second), book.sheet(bad.first)); }))
            << bad.second;

    // Definitions: references keep the reference class, a list of them is a
    // union; values and functions as in a formula.
    struct Definition
    {
        std::string text, bytes;
    } definitions[] = {
        {"Sheet2!$A$1:$B$2", "3B " + hexOf({s0, s1}) + " 00 00 01 00 00 00 01 00"},
        {"Sheet2!$A:$A,Sheet2!$1:$1,'Sheet2'!$C$3",
         "3B " + hexOf({s0, s1}) + " 00 00 FF FF 00 00 00 00 3B " + hexOf({s0, s1}) + " 00 00 00 00 00 00 FF 00 10 3A " +
             hexOf({s0, s1}) + " 02 00 02 00 10"},
        {"0.25", "1F 00 00 00 00 00 00 D0 3F"},
        {"SUM(Sheet1!$A$1:$A$3,\"a,b\")", "3B " + hexOf({o0, o1}) + " 00 00 02 00 00 00 00 00 17 03 00 61 2C 62 42 02 04 00"},
        {"Sheet1!A1:Sheet2!B2", "5A " + hexOf({o0, o1}) + " 00 00 00 C0 5A " + hexOf({s0, s1}) + " 01 00 01 C0 11"},
        {"Twice*Sales", "43 06 00 00 00 43 01 00 00 00 05"},
    };
    std::vector<unsigned char> tokens;
    for (const Definition& d : definitions)
    {
        ParseNameDefinition(zvformula::text(d.text), book.sheet(0), tokens);
        EXPECT_EQ(d.bytes, hexOf(tokens)) << d.text;
    }
    // Error literals and array constants, which typed formulas take, are
    // refused in definitions.
    for (const char* bad : {"#REF!", "[1]Sheet1!$A$1", "Sheet2!$A$1,", "Unknown", "{1}", "SUM({1,2})", "IF(1,#N/A)"})
        EXPECT_EQ(22538, codeOf([&] { ParseNameDefinition(zvformula::text(bad), book.sheet(0), tokens); })) << bad;
}

} // namespace formula_text_in_test
