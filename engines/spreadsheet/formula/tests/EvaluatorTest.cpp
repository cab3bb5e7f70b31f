// Evaluating formula bytes: operands, unary and binary operators, arrays,
// names, functions of the test registry, the cell data of the result, what
// cannot be evaluated, malformed bytes; the operand visitors; and LibreOffice's
// values for the same formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/ArrayOperations.h"
#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/BinaryOperators.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/OperandVisitors.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/TestTools.h"

namespace evaluator_test {

using namespace ORX::TB_Engine;
using namespace ORX::TB_Engine::FormulaEvaluation;
using zvformula::textOf;

namespace {

// Runs formula bytes through the engine and compares the outcome as text. Most evaluator cases
// take one path: hex turns a readable byte string into bytes, EvalBook::eval builds a Formula from
// them and evaluates it on the first sheet, and dataText renders the resulting cell data. Names
// and links live in the workbook, so a test installs them before it evaluates formulas that use
// them. The array and visitor tests skip the bytes and build operand tokens directly, with a
// FormulaInfoProvider naming the cell and sheet. The last two tests hand work to Python scripts,
// one judging comparison results and the other extracting the cases from a spreadsheet file.
typedef std::vector<unsigned char> Bytes;

// Characters that are not hex digits are skipped, so the spaces in the test strings only separate
// the bytes for the reader. "1E 04 00" becomes the three bytes 1E, 04, 00, and an empty string
// gives an empty vector.
Bytes hex(const std::string& text)
{
    Bytes out;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    // Takes the digits in pairs. The bound i + 1 < size leaves out an unpaired last digit and also
    // holds for an empty string.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Cell data as text: numbers %.15g, texts in quotes, booleans, error names,
// "empty".
std::string dataText(const TCellData& d, const CWorkbook& workbook)
{
    // The position is the error kind, so the order matters: kind 1 must be #DIV/0! and kind 6
    // #N/A. The table of file error codes in AgreesWithLibreOffice yields these same positions.
    static const char* errors[] = {"#ERR", "#DIV/0!", "#NUM!", "#VALUE!", "#NAME?", "#REF!", "#N/A", "#NULL!"};
    char buffer[40];
    switch (d.type)
    {
    // Fifteen significant digits hide differences in the last bits of a double, and the sign of a
    // negative zero stays visible, which is why some cases expect "-0".
    case TCellData::ENumber: std::snprintf(buffer, sizeof buffer, "%.15g", d.GetNumber()); return buffer;
    case TCellData::EBoolean: return d.GetBoolean() ? "TRUE" : "FALSE";
    // String data holds an index, so the characters have to be fetched from the string table of
    // the workbook the formula was evaluated in.
    case TCellData::EString: return "\"" + zvformula::narrow(*workbook.StringTable().GetL(d.GetStringIndex())) + "\"";
    case TCellData::EError: return d.GetErrorKind() >= 0 && d.GetErrorKind() < 8 ? errors[d.GetErrorKind()] : "#?";
    default: return "empty";
    }
}

// Names for the workbook: each (token count, bytes).
void setNames(CWorkbook& workbook, const std::vector<std::pair<int, Bytes>>& names)
{
    // A name is known to formulas by its one-based position here, so the order of the vector
    // decides which name the index in a name token reaches.
    XlNameTable table;
    for (const auto& n : names)
    {
        XlHeader header(0x18, 0, 0);
        XlName* name = new XlName(header);
        // The extra byte keeps the allocation non-empty for a name without a definition. The
        // length passed to setFormula leaves it out.
        unsigned char* bytes = new unsigned char[n.second.size() + 1];
        std::copy(n.second.begin(), n.second.end(), bytes);
        name->setFormula(bytes, static_cast<short>(n.second.size()));
        // The token count is stored apart from the length of the bytes because a definition may
        // carry further data after its tokens. A count of 0 makes the name empty.
        name->cce = static_cast<int16_t>(n.first);
        table.append(name);
    }
    workbook.NameTable().populate(table);
}

// A workbook of three sheets: Sheet1 A1:A3 = 1, 2, 3; B1 = "x"; B2 = TRUE;
// B3 = #DIV/0!; C1:C3 = 10, 20, 30; A4 empty.
struct EvalBook : zvformula::Book
{
    // Rows and columns are zero-based in the set calls: set(0, 0, 1, ...) fills B1 of the first
    // sheet. Tests depend on these exact values, for example SUM-like results of 6 for column A
    // and 60 for column C.
    EvalBook() : Book({"Sheet1", "Sheet2", "Sheet3"})
    {
        for (int r = 0; r < 3; ++r)
        {
            set(0, r, 0, TCellData::Number(r + 1));
            set(0, r, 2, TCellData::Number(10 * (r + 1)));
        }
        set(0, 0, 1, textValue("x"));
        set(0, 1, 1, TCellData::Boolean(true));
        set(0, 2, 1, TCellData::Error(TCellData::EDivZero));
    }
    // The value of the bytes as Sheet1's formula in the cell.
    std::string eval(const std::string& tokens, const std::string& extra = "", int row = 9, int col = 9)
    {
        // The second string carries the values of array constants, which are kept apart from the
        // tokens. The default cell, row 9 and column 9, lies outside the filled cells, so a
        // formula there has no previous value to fall back on.
        const Formula f(hex(tokens), hex(extra));
        TCellRef cell(row, col);
        TCellData result;
        // The result goes into a separate object and is not stored in the sheet by this method, so
        // cases can share one book.
        f.Evaluate(sheet(0), cell, result);
        return dataText(result, workbook);
    }
};

} // namespace

// The bytes are in postfix order, operands first and their operator after them: TRUE=1 is written
// as 1D 01, then 1E 01 00, then the operator 0B. Expected values carry quotes when the result is a
// text, which tells the text "3" from the number 3.
TEST(FormulaEvaluator, OperatorsOnValues)
{
    EvalBook book;
    // The extra bytes are empty unless the tokens contain an array constant.
    struct Case
    {
        const char* tokens;
        const char* extra;
        const char* value;
    } cases[] = {
        // Arithmetic converts parsable text; comparisons never do.
        {"17 01 00 33 1E 04 00 03", "", "7"},
        {"17 03 00 61 62 63 1E 04 00 03", "", "#VALUE!"},
        {"1D 01 1D 01 03", "", "2"},
        {"1C 2A 1C 07 03", "", "#N/A"},
        {"1E 01 00 1E 00 00 06", "", "#DIV/0!"},
        {"1E 00 00 1E 00 00 07", "", "1"},
        {"1E 08 00 13 1E 01 00 1E 03 00 06 07", "", "#NUM!"},
        {"1E 0A 00 1E 90 01 07", "", "#NUM!"},
        {"1F 00 00 00 00 00 00 E0 3F 1E 02 00 07", "", "0.25"},
        {"17 03 00 61 62 63 17 03 00 41 42 43 0B", "", "TRUE"},
        {"1E 01 00 17 01 00 61 09", "", "TRUE"},
        {"17 01 00 33 1E 03 00 0B", "", "FALSE"},
        {"1E 03 00 17 01 00 32 09", "", "TRUE"},
        {"17 01 00 62 17 01 00 41 0D", "", "TRUE"},
        // A boolean compares as the number 1 or 0, below any text, as
        // LibreOffice computes it: TRUE=1, FALSE=0, not TRUE>1, not
        // FALSE>"TRUE", "a"<TRUE false, FALSE<TRUE, not 9<FALSE.
        {"1D 01 1E 01 00 0B", "", "TRUE"},
        {"1D 00 1E 00 00 0B", "", "TRUE"},
        {"1D 01 1E 01 00 0D", "", "FALSE"},
        {"1D 00 17 04 00 54 52 55 45 0D", "", "FALSE"},
        {"17 01 00 61 1D 01 09", "", "FALSE"},
        {"1D 00 1D 01 09", "", "TRUE"},
        {"1E 09 00 1D 00 09", "", "FALSE"},
        {"17 01 00 78 1E 01 00 08", "", "\"x1\""},
        {"1C 2A 17 01 00 78 08", "", "#N/A"},
        {"1F 00 00 00 00 00 00 F0 7F 1E 01 00 05", "", "#NUM!"},
        // Unary operators.
        {"1D 01 13", "", "-1"},
        {"1D 01 14", "", "0.01"},
        // Minus and percent read a text that spells a number; plus leaves it.
        {"17 01 00 33 13", "", "-3"},
        {"17 03 00 32 35 30 14", "", "2.5"},
        {"17 01 00 61 14", "", "#VALUE!"},
        {"17 01 00 33 12", "", "\"3\""},
        {"16 13", "", "-0"},
        {"16 12", "", "0"},
        {"60 00 00 00 00 00 00 00 13", "01 00 00 01 00 00 00 00 00 00 00 40 01 00 00 00 00 00 00 08 40", "-2"},
        {"60 00 00 00 00 00 00 00 14", "00 00 00 01 00 00 00 00 00 00 49 40", "0.5"},
        // Arrays: the top-left element of the result.
        {"1E 0A 00 60 00 00 00 00 00 00 00 04", "01 00 00 01 00 00 00 00 00 00 F0 3F 01 00 00 00 00 00 00 00 40",
         "9"},
        {"17 01 00 78 60 00 00 00 00 00 00 00 08", "01 00 00 01 00 00 00 00 00 00 F0 3F 01 00 00 00 00 00 00 00 40",
         "\"x1\""},
    };
    // The token string is added to the message because the cases share one expectation and the
    // line number alone would not tell which of them failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.value, book.eval(c.tokens, c.extra)) << c.tokens;
}

// Covers operands that have to be looked up, in cells, ranges or names, before an operator or
// function can use them.
TEST(FormulaEvaluator, ReferencesNamesAndFunctions)
{
    EvalBook book;
    const std::string a4 = "24 03 00 00 C0";      // A4, empty
    const std::string a1a3 = "25 00 00 02 00 00 C0 00 C0"; // A1:A3
    // Row and column are those of the cell holding the formula. They matter when a range stands
    // where one value is needed: A1:A3 read from row index 1 gives that row's value 2, while from
    // row index 5, outside the range, it gives #VALUE!.
    struct Case
    {
        std::string tokens;
        int row, col;
        std::string value;
    } cases[] = {
        {a4, 9, 9, "0"}, // a formula never yields an empty value
        {a4 + " 1E 00 00 03", 9, 9, "0"},
        {a4 + " 13", 9, 9, "-0"},
        {a1a3, 1, 5, "2"},
        {a1a3, 5, 5, "#VALUE!"},
        {"24 00 00 01 C0", 9, 9, "\"x\""},
        {"24 01 00 01 C0 24 01 00 01 C0 03", 9, 9, "2"},
        {"24 02 00 01 C0 1E 01 00 03", 9, 9, "#DIV/0!"},
        // An operator's operands read through references: the left one's
        // error wins, an empty cell meets a text as the empty text.
        {"24 02 00 01 C0 1C 2A 03", 9, 9, "#DIV/0!"},
        {"1C 2A 24 02 00 01 C0 03", 9, 9, "#N/A"},
        {"24 00 00 00 C0 24 02 00 02 C0 05", 9, 9, "30"},
        {"24 00 00 01 C0 1E 01 00 03", 9, 9, "#VALUE!"},
        {a4 + " 17 00 00 0B", 9, 9, "TRUE"},
        {"17 00 00 " + a4 + " 0B", 9, 9, "TRUE"},
        {a1a3 + " 25 00 00 00 00 00 C0 02 C0 10", 1, 5, "#VALUE!"},
        // A reference operator meeting an error or a value gives it as the
        // formula's error, which the operators and functions above it see:
        // A1 B1 C1, ISERROR(A1 B1 C1), A1:#DIV/0!, A1:1.
        {"24 00 00 00 C0 24 00 00 01 C0 24 00 00 02 C0 0F 0F", 9, 9, "#NULL!"},
        {"24 00 00 00 C0 24 00 00 01 C0 24 00 00 02 C0 0F 0F 41 03 00", 9, 9, "TRUE"},
        {"24 00 00 00 C0 1C 07 11", 9, 9, "#DIV/0!"},
        {"24 00 00 00 C0 1E 01 00 11", 9, 9, "#VALUE!"},
        {a1a3 + " 19 10 00 00", 9, 9, "6"},
        {a1a3 + " 22 01 04 00", 9, 9, "6"},
        {"25 00 00 02 00 02 C0 02 C0 19 10 00 00", 9, 9, "60"},
        {"25 00 00 02 00 00 C0 02 C0 19 10 00 00", 9, 9, "#DIV/0!"},
        {"2A 00 00 00 00", 9, 9, "#REF!"},
        // IF evaluates both branches; the one not taken may fail.
        {"1D 01 19 02 05 00 1E 01 00 19 08 07 00 1E 01 00 1E 00 00 06 19 08 03 00 42 03 01 00", 9, 9, "1"},
        {"1E D9 07 1E 07 00 1E 06 00 41 41 00", 9, 9, "40000"},
        {"41 DD 00", 9, 9, "46096"},   // TODAY on the pinned clock, 2026-03-15 12:00
        {"41 4A 00", 9, 9, "46096.5"}, // NOW
        // Names: 1 = A1:A3 on Sheet1, 2 = 0.5, 3 empty, 4 = itself, 5 and 6
        // through each other, 7 = itself + itself (2^32 steps unless bounded).
        {"23 01 00 00 00 19 10 00 00", 9, 9, "6"},
        {"23 02 00 00 00 1E 02 00 05", 9, 9, "1"},
        {"23 03 00 00 00", 9, 9, "#NAME?"},
        {"23 04 00 00 00", 9, 9, "#NAME?"},
        {"23 05 00 00 00", 9, 9, "#NAME?"},
        {"23 01 00 00 00", 1, 5, "2"},
        {"23 07 00 00 00", 9, 9, "#NAME?"},
    };
    // A 3-D reference does not name its sheet but carries an index into the link table. The index
    // is only known at run time, so it is put into the bytes below, low byte first.
    const uint16_t own = book.link(0, 0);
    Bytes area3d = {0x3B, static_cast<unsigned char>(own), static_cast<unsigned char>(own >> 8), 0, 0, 2, 0, 0, 0,
                    0, 0};
    // Has to come before the loop, since the cases with a 23 token look these names up. The first
    // number of each pair is the length of the definition's tokens in bytes, 11 for the area.
    setNames(book.workbook, {{11, area3d},
                             {9, hex("1F 00 00 00 00 00 00 E0 3F")},
                             {0, Bytes()},
                             {5, hex("23 04 00 00 00")},
                             {5, hex("23 06 00 00 00")},
                             {5, hex("23 05 00 00 00")},
                             {11, hex("23 07 00 00 00 23 07 00 00 00 03")}});
    for (const Case& c : cases)
        EXPECT_EQ(c.value, book.eval(c.tokens, "", c.row, c.col)) << c.tokens;

    // Names replaced are read as newly defined: 1 = C1:C3, 2 = the cell C2.
    Bytes c1c3 = area3d;
    // Bytes 7 and 9 are the low bytes of the first and last column, so setting both to 2 moves the
    // area from column A to column C and leaves rows 1 to 3 as they were.
    c1c3[7] = c1c3[9] = 2;
    // Uses the same workbook in which names 1 and 2 were already evaluated, so a result kept from
    // the old definitions would show: name 1 summed to 6 before and must now give 10 + 20 + 30 =
    // 60.
    setNames(book.workbook, {{11, c1c3}, {7, {0x3A, area3d[1], area3d[2], 1, 0, 2, 0}}});
    EXPECT_EQ("60", book.eval("23 01 00 00 00 19 10 00 00", "", 9, 9));
    EXPECT_EQ("20", book.eval("23 02 00 00 00", "", 9, 9));

    // A text result goes to the string table.
    const Formula text(hex("17 02 00 6F 6B"), Bytes());
    TCellRef cell(9, 9);
    TCellData result;
    text.Evaluate(book.sheet(0), cell, result);
    // Stops the test for another type, because the line below reads the result as a string index.
    ASSERT_EQ(TCellData::EString, result.type);
    EXPECT_EQ("ok", zvformula::narrow(*book.workbook.StringTable().GetL(result.GetStringIndex())));
}

// Checks that a name record survives the way into the table and back out, including the parts the
// evaluator does not need, such as the description and the hidden flag.
TEST(NameLinkTable, DisplayTextAndCopies)
{
    XlNameTable source;
    XlHeader header(0x18, 0, 0);
    XlName* printArea = new XlName(header);
    // No name text is set on this record. Its display text has to be derived from the built-in
    // index, 6 giving Print_Area.
    printArea->builtIn = 1;
    printArea->builtInIndex = 6;
    source.append(printArea);
    XlName* rate = new XlName(header);
    rate->setName(new XlString());
    rate->name->setString("Rate");
    rate->setDescription(new XlString());
    rate->description->setString("a rate");
    // Twelve bytes are stored but only the first nine are tokens, as cce says below. The three
    // left over, 01 02 03, stand for data that follows the tokens and must not be lost in a copy.
    unsigned char* bytes = new unsigned char[12];
    const Bytes definition = hex("1F 00 00 00 00 00 00 E0 3F 01 02 03");
    std::copy(definition.begin(), definition.end(), bytes);
    rate->setFormula(bytes, 12);
    rate->cce = 9;
    rate->hidden = 1;
    source.append(rate);

    NameLinkTable names;
    names.populate(source);
    // The caller owns the returned string, hence the unique_ptr. Positions count from 1 here,
    // while records.at below counts from 0.
    EXPECT_EQ("Print_Area", zvformula::narrow(*std::unique_ptr<CsString>(names.getDisplayText(1))));
    EXPECT_EQ("Rate", zvformula::narrow(*std::unique_ptr<CsString>(names.getDisplayText(2))));
    // Two names exist, so position 3 must throw. The delete only matters if the call returns after
    // all, when it frees the string.
    EXPECT_EQ(1005, codeOf([&] { delete names.getDisplayText(3); }));

    std::unique_ptr<XlNameTable> copy(names.generateXlNameTableCopy());
    // An assertion that ends the test, since the lines below index the two records.
    ASSERT_EQ(2u, copy->records.count());
    // The cast to a reference throws if the record has another type, so a wrong copy cannot be
    // read as a name.
    const XlName& back = dynamic_cast<const XlName&>(*copy->records.at(1));
    EXPECT_EQ(9, back.cce);
    EXPECT_EQ(12, back.formulaLength);
    EXPECT_EQ(definition, Bytes(back.formula, back.formula + 12));
    EXPECT_EQ(1, back.hidden);
    EXPECT_EQ(nullptr, back.customMenu);
    // The following data is what remains after the tokens: 12 stored bytes minus 9 token bytes
    // leaves 3.
    EXPECT_EQ(3, copy->getFollowingDataLength(2));
    // Builds the text from pointer and length, so the comparison does not depend on a terminating
    // zero.
    EXPECT_EQ("a rate", std::string(reinterpret_cast<const char*>(back.description->text.m_pBuffer),
                                    back.description->text.m_length));
    const XlName& builtIn = dynamic_cast<const XlName&>(*copy->records.at(0));
    EXPECT_EQ(1, builtIn.builtIn);
    EXPECT_EQ(6, builtIn.builtInIndex);
}

// Tokens and functions that cannot be evaluated keep the cell's value;
// malformed bytes give the generic error; nothing throws.
TEST(FormulaEvaluator, WhatCannotBeEvaluatedKeepsTheCellsValue)
{
    EvalBook book;
    // Row 6, column 6 is G7. Its value has to outlast the whole test, because the cases and the
    // link check further down each expect to find 42 there.
    book.set(0, 6, 6, TCellData::Number(42));
    struct Case
    {
        std::string tokens;
        std::string held;  // the cell G7 holds 42
        std::string other; // a cell without a value
    } cases[] = {
        {"1E 01 00 21 FF 00", "42", "#NAME?"},         // a function nobody knows
        {"01 00 00 00 00", "42", "#NAME?"},            // tExp
        {"2C 00 00 00 C0", "42", "#NAME?"},            // tRefN
        {"18 05", "42", "#NAME?"},                     // tExtended
        {"39 00 00 01 00 00 00", "42", "#NAME?"},      // tNameX
        {"03", "#ERR", "#ERR"},                        // an operator without operands
        {"22 7F 04 00", "#ERR", "#ERR"},               // 127 arguments on an empty stack
        {"12", "#ERR", "#ERR"},
        {"1A", "#ERR", "#ERR"},                        // an unknown token
        {"", "#ERR", "#ERR"},                          // nothing to take the result from
        {"23 09 00 00 00", "#ERR", "#ERR"},            // a name that does not exist
    };
    // Each formula runs in G7 and in the empty H8. The pair separates the two outcomes: an
    // unsupported formula gives 42 and #NAME?, malformed bytes give #ERR in both cells.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.held, book.eval(c.tokens, "", 6, 6)) << c.tokens;
        EXPECT_EQ(c.other, book.eval(c.tokens, "", 7, 7)) << c.tokens;
    }

    // A 3-D reference into a sheet of another workbook the file caches nothing of.
    std::unique_ptr<XlLinkTable> table(new XlLinkTable());
    // Links are addressed by the order they are appended. This one, the workbook itself, becomes
    // link 0 and the external one link 1, which is the link the XlXti below names.
    XlLink* self = new XlLink();
    self->kind = 2;
    table->appendLink(self);
    XlLink* external = new XlLink();
    external->kind = 1;
    external->appendTabName(new XlString());
    table->appendLink(external);
    table->lookup.appendExternRef(new XlXti(1, 0, 0));
    book.workbook.LinkTable().Populate(*table, book.workbook);
    EXPECT_EQ("42", book.eval("3A 00 00 00 00 00 C0", "", 6, 6));

    // Many operands and no operator: the first one is the value.
    std::string many;
    // The tokens are 100000 integers of three bytes each, 300000 bytes in all, with nothing that
    // combines them.
    for (int i = 0; i < 100000; ++i)
        many += "1E 05 00 ";
    EXPECT_EQ("5", book.eval(many));
}

// Checks how the sizes of two arrays are reconciled before an operator is applied element by
// element. In the expected texts a comma separates columns and a semicolon separates rows.
TEST(ArrayOperations, ShapesPairUp)
{
    EvalBook book;
    TCellRef cell(0, 0);
    const FormulaInfoProvider provider(cell, book.sheet(0));
    // Values are listed row by row, and the second argument is the width: six values with 2
    // columns make three rows. The tokens in owned are destroyed when the lambda returns, so the
    // array handed back must not rely on them afterwards.
    auto array = [](const std::vector<double>& values, unsigned columns) {
        std::vector<std::unique_ptr<tNum>> owned;
        std::vector<ConstantOperandToken*> elements;
        for (double v : values)
        {
            owned.emplace_back(new tNum(v));
            elements.push_back(owned.back().get());
        }
        return tArray(elements, columns);
    };
    // The results show what op selects: 0 adds, 1 subtracts, 2 multiplies, 3 divides and 4 raises
    // to a power. Op 7 is a comparison, whose results appear as 1 and 0 inside an array.
    struct Case
    {
        tArray left;
        tArray right;
        int op;
        std::string result;
    } cases[] = {
        {array({1, 2, 3}, 3), array({10, 20, 30}, 3), 0, "{11,22,33}"},
        {array({1, 2, 3}, 3), array({2}, 1), 2, "{2,4,6}"},
        {array({2}, 1), array({1, 2, 3}, 3), 2, "{2,4,6}"},
        {array({10}, 1), array({1, 2}, 2), 1, "{9,8}"},
        {array({1, 2}, 2), array({10}, 1), 1, "{-9,-8}"},
        {array({1, 2, 3}, 1), array({1, 1, 2, 2, 3, 3}, 2), 0, "{2,2;4,4;6,6}"},
        {array({1, 1, 2, 2, 3, 3}, 2), array({1, 2, 3}, 1), 1, "{0,0;0,0;0,0}"},
        {array({1, 2}, 2), array({1, 2, 3, 4, 5, 6}, 2), 0, "{2,4;4,6;6,8}"},
        // A row and a column spread over each other; past an array's own
        // rows or columns, #N/A.
        {array({1, 2, 3}, 3), array({1, 2}, 1), 0, "{2,3,4;3,4,5}"},
        {array({1, 2, 3}, 1), array({10, 20}, 2), 0, "{11,21;12,22;13,23}"},
        {array({1, 2, 3, 4}, 2), array({1, 2, 3}, 3), 0, "{2,4,#N/A;4,6,#N/A}"},
        {array({1, 2, 3}, 1), array({1, 2, 3, 4}, 2), 0, "{2,3;5,6;#N/A,#N/A}"},
        {array({1, 2}, 2), array({1, 2, 3}, 3), 0, "{2,4,#N/A}"},
        {array({1, 0}, 2), array({0}, 1), 3, "{#DIV/0!,#DIV/0!}"},
        {array({1, 2}, 2), array({1, 3}, 2), 7, "{1,0}"},
        {array({1, 2}, 2), array({4}, 1), 4, "{1,16}"},
    };
    // The result takes the larger row count and the larger column count. A column {1;2;3} plus
    // {1,2;3,4} gives three rows of two: the single column is repeated sideways, giving 2,3 and
    // 5,6, but the second array has no third row, so that row is #N/A.
    for (const Case& c : cases)
        EXPECT_EQ(c.result, textOf(ArrayOpStrategy::runBinaryOp(c.left, c.right, c.op, provider))) << c.result;

    // Text elements: arithmetic gives #VALUE! there only; & joins texts.
    tNum one(1);
    tStr a(zvformula::text("a"));
    // The array is built from pointers to the two locals above, which stay alive until the end of
    // the test.
    const tArray mixed({&one, &a}, 2);
    EXPECT_EQ("{2,#VALUE!}", textOf(ArrayOpStrategy::runBinaryOp(mixed, array({1}, 1), 0, provider)));
    EXPECT_EQ("{x1,x2}", textOf(tArray(zvformula::text("x")).concatenate(array({1, 2}, 2), provider)));
}

// Exercises the visitors without any formula bytes: a token accepts a visitor, which then holds
// the value read or throws a numeric error code.
TEST(OperandVisitors, ReadersAndAccumulators)
{
    EvalBook book;
    // A1:A5 of Sheet2 hold 1, "x", TRUE, (empty), 2; B1:B3 1, #N/A, 3.
    book.set(1, 0, 0, TCellData::Number(1));
    book.set(1, 1, 0, book.textValue("x"));
    book.set(1, 2, 0, TCellData::Boolean(true));
    book.set(1, 4, 0, TCellData::Number(2));
    book.set(1, 0, 1, TCellData::Number(1));
    book.set(1, 1, 1, TCellData::Error(TCellData::ENA));
    book.set(1, 2, 1, TCellData::Number(3));
    TCellRef cell(0, 0);
    // Bound to the second sheet, so the references below, which name no sheet, read the cells just
    // set there.
    const FormulaInfoProvider provider(cell, book.sheet(1));
    // The arguments are first row, first column, last row, last column, all zero-based.
    const tArea column(0, 0, 4, 0);
    // Sets the accumulator's three flags together. With them off a range gives only its numbers,
    // "1 2"; with them on the text counts as 0 and TRUE as 1, "1 0 1 2". The empty cell A4 is
    // skipped either way.
    auto collect = [&](bool on, const OperandToken& operand) {
        CollectingAccumulator c(on, on, provider, on);
        operand.accept(c);
        std::string out;
        // Values are shown as integers, so the inputs of this lambda have to be whole numbers.
        for (double v : c.values())
            out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(v));
        // An error is appended after the values read before it. For B1:B3 the output is "1 #N/A":
        // the 3 behind the error is not collected.
        if (c.error())
            out += (out.empty() ? "" : " ") + zvformula::TokenText::of(c.error());
        return out;
    };
    EXPECT_EQ("1 2", collect(false, column));
    EXPECT_EQ("1 0 1 2", collect(true, column));
    EXPECT_EQ("1 #N/A", collect(false, tArea(0, 1, 2, 1)));
    // A typed text converts when it reads as a number; other text stops.
    EXPECT_EQ("3", collect(false, tStr(zvformula::text(" 3 "))));
    EXPECT_EQ("#VALUE!", collect(false, tStr(zvformula::text("3x"))));
    EXPECT_EQ("0", collect(false, tMissArg()));

    // Single values.
    const TCellData trueText = book.textValue("TRUE");
    book.set(1, 9, 9, trueText);
    BoolVisitor boolean(provider, false, true);
    // A referenced text is refused even when it spells a boolean. The same visitor is used again
    // right after the exception and takes 0.5, being non-zero, as TRUE.
    EXPECT_EQ(22529, codeOf([&] { tRef(9, true, 9, true).accept(boolean); }));
    tNum(0.5).accept(boolean);
    EXPECT_TRUE(boolean.result());
    // A small concrete visitor for testing the base class. The using declaration for visit is
    // needed because the two overrides would otherwise hide the base's other overloads. Their
    // empty bodies leave the stored number untouched.
    class Number : public NumberVisitorBase
    {
    public:
        using NumberVisitorBase::NumberVisitorBase;
        using NumberVisitorBase::visit;
        void visit(const tMissArg&) override {}
        void visit(const tBool&) override {}
    } number(provider);
    EXPECT_EQ(22529, codeOf([&] { tStr(zvformula::text("abc")).accept(number); }));
    // The reference is to B2 of the second sheet, which holds #N/A. The code 22536 is the one the
    // table below pairs with 0x2A.
    EXPECT_EQ(22536, codeOf([&] { tRef(1, true, 1, true).accept(number); }));
    tStr(zvformula::text("2.5")).accept(number);
    EXPECT_EQ(2.5, number.number());

    IsBlank blank(provider);
    // An empty text is not blank; only the reference to the empty cell A4 is. The flag is set anew
    // by each operand, so one visitor serves for both.
    tStr(CsString()).accept(blank);
    EXPECT_FALSE(blank.flag());
    tRef(3, true, 0, true).accept(blank);
    EXPECT_TRUE(blank.flag());
    IsNonText nonText(provider);
    tErr(kErrNA).accept(nonText);
    EXPECT_TRUE(nonText.flag());

    // Pairs the codes thrown during evaluation with the error codes of formula tokens. The mapping
    // is not one to one: 22529 and 22532 both become 0x0F.
    const struct
    {
        int code;
        int error;
    } errors[] = {{22529, 0x0F}, {22530, 0x00}, {22531, 0x07}, {22532, 0x0F}, {22533, 0x17},
                  {22534, 0x1D}, {22535, 0x24}, {22536, 0x2A}, {22537, 0xFF}};
    for (const auto& e : errors)
        EXPECT_EQ(e.error, std::unique_ptr<tErr>(ValueVisitor::convertErrorToFormulaToken(e.code))->code());
    // A code outside the table above makes the conversion throw instead of returning some default
    // error token.
    EXPECT_EQ(1005, codeOf([] { delete ValueVisitor::convertErrorToFormulaToken(1005); }));

    // Operands as text.
    struct Text
    {
        const OperandToken* token;
        bool missingAsZero;
        std::string text;
    } texts[] = {{new tNum(2.5), false, "2.5"},        {new tBool(true), false, "TRUE"},
                 {new tErr(kErrDiv0), false, "#DIV/0!"}, {new tErr(5), false, "#ERR"},
                 {new tMissArg(), false, ""},           {new tMissArg(), true, "0"}};
    for (const Text& t : texts)
    {
        // Takes ownership before the token is used, so it is freed even if accept throws.
        std::unique_ptr<const OperandToken> owned(t.token);
        StringifyOperandToken s(provider, false, t.missingAsZero);
        t.token->accept(s);
        EXPECT_EQ(t.text, zvformula::narrow(s.text()));
    }
    // With the second argument true an error operand is thrown as its code, 22531 for #DIV/0!,
    // instead of being written out as text as in the loop.
    StringifyOperandToken throwing(provider, true, false);
    EXPECT_EQ(22531, codeOf([&] { tErr(kErrDiv0).accept(throwing); }));
}

// Check: comparison results over random pairs of numbers, texts, booleans and
// empty cells equal a small Python model of the comparison rules.
TEST(BinaryOperators, ComparisonsAgreeWithAModel)
{
    // The model is a Python script, so the comparison needs the interpreter.
    ZV_REQUIRE_TOOL("python3");
    EvalBook book;
    // Chosen for pairs that differ only in case or accent, digits that remain texts, and the empty
    // text. Some literals are split because a hex escape takes in as many hex digits as follow:
    // without the gap, the "bc" after \xA4 would become part of the escape.
    const std::vector<std::string> texts = {"abc", "ABC", "Abd", "\xC3\xA4" "bc", "\xC3\x84" "BC", "b", "B", "",
                                            "3",   "10",  "a b", "\xEF\xBD\x82", "\xC3\xA9t\xC3\xA9", "ete", "z"};
    // A fixed seed gives the same pairs on each run, so a disagreement can be reproduced.
    std::mt19937 random(43);
    std::vector<std::string> lines;
    TCellRef cell(0, 0);
    const FormulaInfoProvider provider(cell, book.sheet(0));
    // Operands: n number, t text index, b boolean, e empty cell (A4).
    auto make = [&](char kind, int value) -> OperandToken* {
        switch (kind)
        {
        // Halving gives the numbers 0, 0.5, 1 up to 4. The line sent to the script carries the
        // undivided value, so the halving, like the odd-is-TRUE rule for booleans, has to be kept
        // in step with the model.
        case 'n': return new tNum(value / 2.0);
        case 't':
        {
            CsString s;
            const std::string& utf8 = texts[value];
            // The loop has no increment of its own, since a character takes one to three bytes and
            // the step is added at the end of the body.
            for (size_t i = 0; i < utf8.size();)
            {
                // Read as unsigned, because a plain char may be signed and bytes from 0x80 up
                // would then be negative and fail the comparisons below.
                const unsigned char c = utf8[i];
                unsigned code = c;
                int extra = c >= 0xE0 ? 2 : (c >= 0xC0 ? 1 : 0);
                if (extra)
                    code = c & (extra == 2 ? 0x0F : 0x1F);
                // Each continuation byte adds six bits. For C3 A4 the lead byte leaves 3, and (3
                // << 6) | 0x24 gives 0xE4. Sequences of four bytes are not handled, and the texts
                // above contain none.
                for (int k = 1; k <= extra; ++k)
                    code = (code << 6) | (utf8[i + k] & 0x3F);
                s.append(static_cast<unsigned short>(code));
                i += 1 + extra;
            }
            return new tStr(s);
        }
        case 'b': return new tBool(value % 2 == 1);
        default: return new tRef(3, true, 0, true);
        }
    };
    const char kinds[] = {'n', 't', 'b', 'e'};
    for (int i = 0; i < 10000; ++i)
    {
        const char ka = kinds[random() % 4], kb = kinds[random() % 4];
        // For a text the value is an index into texts and must stay below its size; for the other
        // kinds it runs from 0 to 8 and is ignored for an empty cell.
        const int va = static_cast<int>(ka == 't' ? random() % texts.size() : random() % 9);
        const int vb = static_cast<int>(kb == 't' ? random() % texts.size() : random() % 9);
        std::unique_ptr<OperandToken> a(make(ka, va)), b(make(kb, vb));
        // Tab-separated: kind and value of the left operand, then of the right one. The comparison
        // results follow as the last field, joined without separators.
        std::string line = std::string(1, ka) + "\t" + (ka == 't' ? texts[va] : std::to_string(va)) + "\t" +
                           std::string(1, kb) + "\t" + (kb == 't' ? texts[vb] : std::to_string(vb)) + "\t";
        // Relies on the comparison operators being consecutive in the enumeration. Their order is
        // also the order of the results in the line, which the script has to share.
        for (int op = BinaryOpFunctor::lessThan; op <= BinaryOpFunctor::notEqual; ++op)
        {
            std::unique_ptr<BinaryOpFunctor> f(BinaryOpFunctor::create(op, provider));
            // The temporary unique_ptr lives until the end of the statement, so the result token
            // is still valid while its text is made and is freed afterwards.
            line += zvformula::TokenText::of(std::unique_ptr<OperandToken>(f->calc(*a, *b)).get());
        }
        lines.push_back(line);
    }
    const std::vector<std::string> out =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/comparison_model.py", lines);
    ASSERT_EQ(1u, out.size());
    // The count in the script's answer must match the number of loop rounds above; changing one
    // means changing the other.
    EXPECT_EQ("10000 agree", out[0]);
}

// Check: each formula of the LibreOffice file, evaluated from its bytes over
// the file's values and names, gives LibreOffice's cached value.
TEST(FormulaEvaluator, AgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("python3-xlrd");
    // The script turns the file into tab-separated lines whose first field names the record: cell,
    // supbook, xti, name or formula.
    const std::vector<std::string> lines =
        zvsheet::runPythonOnLines("engines/spreadsheet/formula/tests/evaluation_cases.py",
                                  {std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/formula/tests/data/evaluation.xls"});
    ASSERT_FALSE(lines.empty());
    // A plain book instead of EvalBook, so that no prepared cells mix with the file's values.
    zvformula::Book book({"Sheet1"});
    std::map<std::pair<int, int>, std::string> cached;
    // Formulas are only collected while reading. They are evaluated once the cells, links and
    // names are in place, so the order of the script's lines does not matter for them.
    std::vector<std::vector<std::string>> formulas;
    std::vector<std::pair<int, Bytes>> names;
    std::unique_ptr<XlLinkTable> links(new XlLinkTable());
    for (const std::string& line : lines)
    {
        std::vector<std::string> f;
        std::stringstream split(line);
        std::string field;
        // Reading this way drops an empty field at the end of a line. An empty text value
        // therefore leaves only four fields, which the size checks for strings below allow for.
        while (std::getline(split, field, '\t'))
            f.push_back(field);
        if (f[0] == "cell")
        {
            const int r = std::stoi(f[1]), c = std::stoi(f[2]);
            TCellData value;
            std::string text;
            if (f[3] == "n")
            {
                value = TCellData::Number(std::stod(f[4]));
                // The same format as in dataText, so expected and computed numbers are rounded
                // alike before they are compared as text.
                char buffer[40];
                std::snprintf(buffer, sizeof buffer, "%.15g", std::stod(f[4]));
                text = buffer;
            }
            else if (f[3] == "s")
            {
                value = book.textValue(f.size() > 4 ? f[4] : "");
                text = "\"" + (f.size() > 4 ? f[4] : "") + "\"";
            }
            else if (f[3] == "b")
            {
                value = TCellData::Boolean(f[4] == "1");
                text = f[4] == "1" ? "TRUE" : "FALSE";
            }
            else
            {
                // Translates the file's error codes to the engine's error kinds: 42 becomes 6,
                // which dataText shows as #N/A. A code that is not listed becomes kind 0, the
                // generic #ERR.
                const std::map<int, int> kinds = {{0, 7}, {7, 1}, {15, 3}, {23, 5}, {29, 4}, {36, 2}, {42, 6}};
                value = TCellData::Error(kinds.count(std::stoi(f[4])) ? kinds.at(std::stoi(f[4])) : 0);
                text = dataText(value, book.workbook);
            }
            // Stores LibreOffice's value in the sheet as well as in cached. A formula that refers
            // to another formula's cell thus reads LibreOffice's value, and a wrong result does
            // not spread to the formulas depending on it.
            book.set(0, r, c, value);
            cached[{r, c}] = text;
        }
        else if (f[0] == "supbook")
        {
            // Appended in the order of the lines, because an xti record refers to a link by
            // position. A link that is not internal gets one tab name without text.
            XlLink* link = new XlLink();
            link->kind = f[2] == "internal" ? 2 : 1;
            if (link->kind != 2)
                link->appendTabName(new XlString());
            links->appendLink(link);
        }
        else if (f[0] == "xti")
            links->lookup.appendExternRef(new XlXti(static_cast<int16_t>(std::stoi(f[1])),
                                                    static_cast<int16_t>(std::stoi(f[2])),
                                                    static_cast<int16_t>(std::stoi(f[3]))));
        else if (f[0] == "name")
            names.emplace_back(std::stoi(f[2]), hex(f[3]));
        else if (f[0] == "formula")
            formulas.push_back(f);
    }
    // Links and names go into the workbook before the first evaluation, as the formulas look both
    // up there.
    book.workbook.LinkTable().Populate(*links, book.workbook);
    setNames(book.workbook, names);
    // Guards against an extraction that yields few formulas or none, with which the loop below
    // would pass without checking much.
    ASSERT_LE(30u, formulas.size());

    // Where the engine's rules differ from LibreOffice's on purpose (rows of
    // column D): our value and why.
    const std::map<int, std::pair<std::string, std::string>> divergences = {
        {9, {"#NUM!", "(-8)^(1/3): a negative base with a fractional exponent is #NUM!; LibreOffice takes the odd root"}},
        {12, {"#N/A", "#N/A+(1/0): the left operand's error wins; LibreOffice reports the division's"}},
        {32, {"-1", "-TRUE(): a number; LibreOffice keeps the boolean type and caches TRUE"}},
    };
    for (const auto& f : formulas)
    {
        const int r = std::stoi(f[1]), c = std::stoi(f[2]);
        const Bytes record = hex(f[3]);
        Formula formula;
        // The record starts with the length of the tokens, low byte first. Initialize gets that
        // length and the size of the rest, so bytes beyond the tokens are passed on as additional
        // data. A record 03 00 1E 05 00 has length 3 and a rest of 3, so nothing follows its
        // tokens.
        const unsigned count = record[0] | (record[1] << 8);
        formula.Initialize(record.data() + 2, count, static_cast<unsigned>(record.size() - 2));
        TCellRef at(r, c);
        TCellData result;
        formula.Evaluate(book.sheet(0), at, result);
        // A formula cell for which the file gave no value is expected to come out as "empty".
        std::string expected = cached.count({r, c}) ? cached[{r, c}] : "empty";
        const auto special = divergences.find(r);
        if (c == 3 && special != divergences.end())
        {
            // Requires the divergence to be real. If LibreOffice's value ever equals ours, this
            // fails and shows that the entry in the table is no longer needed.
            EXPECT_NE(expected, special->second.first) << special->second.second;
            expected = special->second.first;
        }
        EXPECT_EQ(expected, dataText(result, book.workbook)) << "row " << r + 1 << " col " << c;
    }
}

}  // namespace evaluator_test
