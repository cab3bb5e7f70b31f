// The lookup, information and text functions, evaluated from typed formulas
// over a small workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <cstdio>
#include <random>
#include <memory>
#include <string>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/tests/TokenTestSupport.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

namespace lookup_info_text_test {

using namespace ORX::TB_Engine;

namespace {

// Turns a UTF-8 test literal into the engine's string of 16-bit units, so a character outside the
// BMP arrives as two units and the counting functions see both. Empty input returns a
// default-built string without calling append.
CsString utf16(const std::string& s)
{
    const ORX::zvstring units = ORX::FromUtf8(s);
    CsString t;
    if (!units.empty())
        t.append(units.data(), static_cast<uint32_t>(units.size()));
    return t;
}

// Three sheets; Sheet1 and Sheet2 hold the data the cases read.
struct Workbook
{
    // Rows and columns are zero-based throughout, so column 3 is D and row 0 is row 1. Passing
    // false leaves the three sheets empty for a test that brings its own cells.
    explicit Workbook(bool withData = true) : book({"Sheet1", "Sheet2", "Sheet3"})
    {
        // The first block below gives each cell r * 3 + c + 1: B2 is row 1, column 1, hence 1 * 3
        // + 1 + 1 = 5, the value =INDEX(A1:C3,2,2) expects.
        if (!withData)
            return;
        // A1:C3 numbers 1-9 by row.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                number(0, r, c, r * 3 + c + 1);
        // D1:E4: a first column holding 2 twice.
        const double d[] = {1, 2, 2, 5};
        // The two rows keyed 2 carry different texts, "q" and "r", so the result shows which
        // duplicate a lookup picked: the range search expects "r", the exact one "q".
        const char* e[] = {"p", "q", "r", "s"};
        for (int r = 0; r < 4; ++r)
        {
            number(0, r, 3, d[r]);
            text(0, r, 4, e[r]);
        }
        // G1:H3: an unsorted first column 1, 3, 2.
        const double g[] = {1, 3, 2};
        // The order 1, 3, 2 tells a halving search from a scan. Looking for 2.5, the middle value
        // 3 is too big, so the search goes left and ends on 1, giving "g1"; a scan to the end
        // would have reached 2 and given "g2".
        for (int r = 0; r < 3; ++r)
        {
            number(0, r, 6, g[r]);
            text(0, r, 7, "g" + std::to_string(static_cast<int>(g[r])));
        }
        // J1:K4: 1, 2, an empty cell, 4.
        number(0, 0, 9, 1);
        number(0, 1, 9, 2);
        // Row index 2 is passed over on purpose, which leaves J3 empty while K3 still gets "j3". A
        // lookup of 5 has to get beyond that gap to reach J4 and answer "j4".
        number(0, 3, 9, 4);
        for (int r = 0; r < 4; ++r)
            text(0, r, 10, "j" + std::to_string(r + 1));
        // M1:N3: the text a, the number 7, the text c.
        text(0, 0, 12, "a");
        // The number sits between the two texts, where a halving search for "b" looks first. It
        // must be ignored for the search to settle on "a" and return "m1".
        number(0, 1, 12, 7);
        text(0, 2, 12, "c");
        for (int r = 0; r < 3; ++r)
            text(0, r, 13, "m" + std::to_string(r + 1));
        // R1 #REF!, R2 TRUE, R3 a text.
        book.set(0, 0, 17, TCellData::Error(TCellData::ERef));
        // Column index 17 is R. These cells let the information functions read an error, a boolean
        // and a text through a reference instead of as a typed constant.
        book.set(0, 1, 17, TCellData::Boolean(true));
        text(0, 2, 17, "words");
        // Sheet2!A1:B2 3, "three"; 4, "four". Sheet3!A1 5.
        number(1, 0, 0, 3);
        text(1, 0, 1, "three");
        number(1, 1, 0, 4);
        text(1, 1, 1, "four");
        number(2, 0, 0, 5);
    }
    void number(int sheet, int row, int col, double v) { book.set(sheet, row, col, TCellData::Number(v)); }
    // A text cell stores an index into the workbook's string table, not the characters. The string
    // is therefore added to the table first, and eval goes through the same table to read a text
    // result back.
    void text(int sheet, int row, int col, const std::string& s)
    {
        book.set(sheet, row, col,
                 TCellData::String(book.workbook.StringTable().AddL(new CsString(utf16(s)))));
    }

    // The value of the formula typed in Sheet1!Z100, as the tests write it.
    std::string eval(const std::string& typed)
    {
        Formula f;
        // A formula that cannot be read raises CsException. Turning it into a string makes that
        // one case fail with its code in the message while the remaining cases still run.
        try
        {
            f.InitializeFromText(utf16(typed), book.sheet(0));
        }
        catch (const CsException& e)
        {
            return "not read: " + std::to_string(e.m_code);
        }
        // Row 99, column 25 is Z100, outside every block filled above. The cases use its neighbour
        // Z99 as their empty cell, so nothing may be stored there.
        TCellRef cell(99, 25);
        TCellData value;
        f.Evaluate(book.sheet(0), cell, value);
        // Each kind of value gets its own spelling, so a result of the wrong type cannot pass: the
        // number 5 becomes 5, the text 5 becomes "5" in quotes, an empty text is a pair of quotes
        // and an empty value is (empty).
        switch (value.type)
        {
        case TCellData::ENumber:
        {
            CsString t;
            AppendNum(t, value.GetNumber());
            return zvformula::narrow(t);
        }
        case TCellData::EString:
        {
            const CsString* s = book.workbook.StringTable().GetL(value.GetStringIndex());
            return "\"" + ORX::ToUtf8(s->m_pBuffer, s->m_ulCount) + "\"";
        }
        case TCellData::EBoolean:
            return value.GetBoolean() ? "TRUE" : "FALSE";
        case TCellData::EError:
        {
            // The error kind is the index into this table, so its order has to follow the
            // numbering of the kinds in TCellData. A kind outside 0 to 7 reads as #ERR instead of
            // running off the array.
            static const char* names[] = {"#ERR", "#DIV/0!", "#NUM!", "#VALUE!", "#NAME?", "#REF!", "#N/A", "#NULL!"};
            const int kind = value.GetErrorKind();
            return kind >= 0 && kind < 8 ? names[kind] : "#ERR";
        }
        default:
            return "(empty)";
        }
    }

    // Holds the sheets, the string table and the function registry. Tests that call a function
    // directly take it from book.functions and skip eval.
    zvformula::Book book;
};

// A typed formula and the exact text eval must give for it, including the quotes around a text
// result. Both are bare pointers, so the characters have to outlive the call to check.
struct Case
{
    const char* formula;
    const char* value;
};

// Uses EXPECT, so one mismatch does not hide the later ones, and prints the formula because the
// two values alone would not tell which case failed. The comparison is by characters, as eval
// returns a std::string.
void check(Workbook& w, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(c.value, w.eval(c.formula)) << c.formula;
}

} // namespace

// Covers both search modes: without a fourth argument the lookup accepts the nearest value not
// above the one sought, with FALSE it needs an equal one. Column numbers are cut to whole numbers,
// those below 1 give #VALUE! and those beyond the table #REF!.
TEST(LookupFunctions, VlookupAndHlookup)
{
    Workbook w;
    // In A1:C3 the first column is 1, 4, 7. Looking up 4.5 in range mode stops at 4 and returns 5
    // from column 2; in exact mode it finds nothing and gives #N/A. For =HLOOKUP(5,A2:C3,2) the
    // first row is 4, 5, 6, so the match is column B and the second row there holds 8.
    check(w, {
                 {"=VLOOKUP(2,D1:E4,2)", "\"r\""},                 // the last of equals
                 {"=VLOOKUP(2,D1:E4,2,FALSE)", "\"q\""},           // the first
                 {"=VLOOKUP(2.5,G1:H3,2)", "\"g1\""},              // binary search, unsorted
                 {"=VLOOKUP(5,J1:K4,2)", "\"j4\""},                // the empty cell is stepped over
                 {"=VLOOKUP(\"b\",M1:N3,2)", "\"m1\""},            // numbers are skipped
                 {"=VLOOKUP(4,A1:C3,0)", "#VALUE!"},
                 {"=VLOOKUP(4,A1:C3,4)", "#REF!"},
                 {"=VLOOKUP(4,A1:C3,2.9)", "5"},
                 {"=VLOOKUP(4,A1:C3,2,\"x\")", "#VALUE!"},
                 {"=VLOOKUP(4,A1:C3,2,Z99)", "5"},                  // an empty cell is FALSE
                 {"=VLOOKUP(4.5,A1:C3,2,Z99)", "#N/A"},
                 {"=VLOOKUP(4.5,A1:C3,2,)", "#N/A"},                // and so is an empty argument
                 {"=VLOOKUP(4.5,A1:C3,2)", "5"},
                 {"=VLOOKUP(0,A1:C3,2)", "#N/A"},
                 {"=VLOOKUP(1,\"table\",1)", "#VALUE!"},
                 {"=VLOOKUP(1,1/0,1)", "#DIV/0!"},
                 {"=VLOOKUP(1,5,1)", "#N/A"},
                 {"=VLOOKUP(R1,A1:C3,1)", "#REF!"},
                 {"=VLOOKUP(1,A1,1)", "1"},
                 {"=VLOOKUP(1,A1,2)", "#REF!"},
                 {"=VLOOKUP(4,Sheet2!A1:B2,2,FALSE)", "\"four\""},
                 {"=VLOOKUP(3,Sheet2!A1,1)", "3"},
                 {"=VLOOKUP(3,Sheet2:Sheet3!A1:B2,2)", "#VALUE!"},
                 {"=HLOOKUP(5,A2:C3,2)", "8"},
                 {"=HLOOKUP(5,A2:C3,3)", "#REF!"},
             });

    // A long column: a sorted search and a full scan that misses.
    for (int r = 0; r < 30000; ++r)
        w.number(2, r, 5, r);
    // Row r holds r counting from 0, so F30000 holds 29999 and is the nearest value not above
    // 29999.5. The next check looks for -1, which is below every stored value, in exact mode.
    EXPECT_EQ("29999", w.eval("=VLOOKUP(29999.5,Sheet3!F1:F30000,1)"));
    EXPECT_EQ("#N/A", w.eval("=VLOOKUP(-1,Sheet3!F1:F30000,1,FALSE)"));
}

// Checks that INDEX and CHOOSE hand back references where they can, which ISREF, ROWS and COLUMNS
// make visible, and pins down the limits of ADDRESS.
TEST(LookupFunctions, IndexChooseAddressRowsColumns)
{
    Workbook w;
    // A row or column of 0 in INDEX selects the whole line, so =INDEX(A1:C3,0,2) has 3 rows and 1
    // column. A negative position is #VALUE!, one past the range #REF!. In ADDRESS, 0 is accepted
    // for a relative part in R1C1 style, where it is an offset of nothing and prints as RC. The
    // last column, 256, is 9 * 26 + 22, hence IV.
    check(w, {
                 {"=ROWS(INDEX(A1:C3,0,2))", "3"},
                 {"=COLUMNS(INDEX(A1:C3,0,2))", "1"},
                 {"=COLUMNS(INDEX(A1:C3,2,0))", "3"},
                 {"=ROWS(INDEX(A1:C3,0,0))", "3"},
                 {"=ISREF(INDEX(A1:C3,2,2))", "TRUE"},
                 {"=INDEX(A1:C3,2,2)", "5"},
                 {"=INDEX(A1:C3,4,1)", "#REF!"},
                 {"=INDEX(A1:C3,1,4)", "#REF!"},
                 {"=INDEX(A1:C3,1,1,2)", "1"},
                 {"=INDEX(A1,1,1)", "1"},
                 {"=INDEX(A1,2,1)", "#REF!"},
                 {"=INDEX(A1,1,1,2)", "#REF!"},
                 {"=INDEX(5,1,1)", "5"},
                 {"=INDEX(5,2,1)", "#REF!"},
                 {"=INDEX(\"t\",1,1)", "#VALUE!"},
                 {"=INDEX(TRUE,1,1)", "#VALUE!"},
                 {"=INDEX(A1:B2,-1,1)", "#VALUE!"},
                 {"=INDEX(A1:B2,1,1,0)", "#VALUE!"},
                 {"=INDEX(A1:B2,-1E10,1)", "#VALUE!"},
                 {"=INDEX(A1:B2,\"x\",1)", "#VALUE!"},
                 {"=INDEX(Sheet2!A1:B2,2,2)", "\"four\""},
                 {"=INDEX(Sheet2:Sheet3!A1:B2,1,1)", "#VALUE!"},
                 {"=CHOOSE(2,\"x\",\"y\",\"z\")", "\"y\""},
                 {"=CHOOSE(0,\"x\")", "#VALUE!"},
                 {"=CHOOSE(30,\"x\")", "#VALUE!"},
                 {"=CHOOSE(4,\"x\",\"y\",\"z\")", "#VALUE!"},
                 {"=CHOOSE(1.9,\"x\",\"y\")", "\"x\""},
                 {"=CHOOSE(1E10,\"x\")", "#VALUE!"},
                 {"=ISREF(CHOOSE(2,A1,B1))", "TRUE"},
                 {"=CHOOSE(2,A1,B1)", "2"},
                 {"=ADDRESS(3,2)", "\"$B$3\""},
                 {"=ADDRESS(3,2,4)", "\"B3\""},
                 {"=ADDRESS(3,2,2)", "\"B$3\""},
                 {"=ADDRESS(3,2,3)", "\"$B3\""},
                 {"=ADDRESS(3,2,1,FALSE)", "\"R3C2\""},
                 {"=ADDRESS(3,2,4,FALSE)", "\"R[3]C[2]\""},
                 {"=ADDRESS(3,2,2,FALSE)", "\"R3C[2]\""},
                 {"=ADDRESS(0,0,4,FALSE)", "\"RC\""},
                 {"=ADDRESS(0,2)", "#VALUE!"},
                 {"=ADDRESS(1,257)", "#VALUE!"},
                 {"=ADDRESS(65537,1)", "#VALUE!"},
                 {"=ADDRESS(65536,256)", "\"$IV$65536\""},
                 {"=ADDRESS(1,1,1,TRUE,\"Sheet2\")", "\"Sheet2!$A$1\""},
                 {"=ADDRESS(1,1,0)", "#VALUE!"},
                 {"=ADDRESS(1,1,9)", "\"$A$1\""},
                 {"=ROWS(A1:C5)", "5"},
                 {"=COLUMNS(A1:C5)", "3"},
                 {"=ROWS(7)", "1"},
                 {"=ROWS(A1)", "1"},
                 {"=ROWS(\"t\")", "#VALUE!"},
                 {"=ROWS(Sheet2!A1:B3)", "3"},
                 {"=ROWS(Sheet2:Sheet3!A1:B3)", "#VALUE!"},
             });
}

// An empty cell is a kind of its own here: ISBLANK accepts Z99 but not an empty text, and ISNUMBER
// refuses it although N reads it as 0 and TYPE reports 1.
TEST(InformationFunctions, EveryKindOfOperand)
{
    Workbook w;
    // A range given to N counts by its top left cell, so B2:C3 yields the 5 of B2. The whole
    // column A:A and the whole row 1:1 yield 0 instead, even though A1 holds 1.
    check(w, {
                 {"=ISERROR(1)", "FALSE"},
                 {"=ISNUMBER(Z99)", "FALSE"},
                 {"=ISLOGICAL(Z99)", "FALSE"},
                 {"=ISBLANK(Z99)", "TRUE"},
                 {"=ISBLANK(\"\")", "FALSE"},
                 {"=TYPE(Z99)", "1"},
                 {"=N(Z99)", "0"},
                 {"=ERROR.TYPE(5)", "#N/A"},
                 {"=ERROR.TYPE(R1)", "4"},
                 {"=N(A1:B2)", "1"},
                 {"=N(B2:C3)", "5"},
                 {"=N(A:A)", "0"},
                 {"=N(1:1)", "0"},
                 {"=N(R2)", "1"},
                 {"=N(R3)", "0"},
                 {"=TYPE(\"t\")", "2"},
                 {"=TYPE(TRUE)", "4"},
                 {"=TYPE(A1)", "1"},
                 {"=ISTEXT(R3)", "TRUE"},
                 {"=ISTEXT(1)", "FALSE"},
                 {"=ISNONTEXT(R3)", "FALSE"},
                 {"=ISNONTEXT(Z99)", "TRUE"},
                 {"=ISNUMBER(\"1\")", "FALSE"},
                 {"=ISNUMBER(A1)", "TRUE"},
                 {"=ISLOGICAL(R2)", "TRUE"},
                 {"=ISREF(A1)", "TRUE"},
                 {"=ISREF(1)", "FALSE"},
                 {"=ISREF(Sheet2!A1)", "TRUE"},
             });
}

// Positions and lengths count 16-bit units, not characters. The cases lean on the borders: zero,
// negative, one past the end, and numbers far too large for a text.
TEST(TextFunctions, UnitsCountsAndCase)
{
    Workbook w;
    // LEFT with a count of 1 cuts this pair in half and leaves a lone surrogate, which has no
    // place in the code page; that is why CODE then gives 63, the question mark.
    const std::string grin = "\xF0\x9F\x98\x80"; // U+1F600, two units
    // The c_str() pointers in this list come from temporaries that live until the whole call to
    // check ends, so the list must not be moved into a variable of its own. REPT stops between 2 *
    // 16383 = 32766 units, accepted, and 2 * 16384 = 32768, refused; 4 * 1073741824 is 2^32, which
    // would wrap to 0 in 32 bits and must still be refused. Likewise 65601 is 65536 + 65 and must
    // not pass as the letter A. Literals are split before an e because it would extend the hex
    // escape.
    check(w, {
                 {("=LEN(\"" + grin + "\")").c_str(), "2"},
                 // CODE and CHAR in the workbook's code page (none read:
                 // Windows-1252); a character it lacks is "?".
                 {("=CODE(LEFT(\"" + grin + "\",1))").c_str(), "63"},
                 {"=CODE(\"\xE2\x82\xAC\")", "128"},
                 {"=CHAR(128)", "\"\xE2\x82\xAC\""},
                 {"=CODE(CHAR(129))", "129"},
                 {"=LEN(TRUE)", "4"},
                 {"=LEN(1/4)", "4"},
                 {"=LEN(Z99)", "0"},
                 {"=LEFT(\"abc\")", "\"a\""},
                 {"=LEFT(\"abc\",0)", "\"\""},
                 {"=LEFT(\"abc\",5)", "\"abc\""},
                 {"=LEFT(\"abc\",-1)", "#VALUE!"},
                 {"=RIGHT(\"abc\",2)", "\"bc\""},
                 {"=RIGHT(\"abc\")", "\"c\""},
                 {"=MID(\"abcdef\",3,2)", "\"cd\""},
                 {"=MID(\"abcdef\",5,10)", "\"ef\""},
                 {"=MID(\"abcdef\",7,1)", "\"\""},
                 {"=MID(\"abcdef\",0,1)", "#VALUE!"},
                 {"=MID(\"abcdef\",1,-1)", "#VALUE!"},
                 {"=MID(\"abcdef\",1E10,1)", "\"\""},
                 {"=REPLACE(\"abcdef\",2,3,\"X\")", "\"aXef\""},
                 {"=REPLACE(\"abcdef\",10,1,\"X\")", "\"abcdefX\""},
                 {"=REPLACE(\"abcdef\",0,1,\"X\")", "#VALUE!"},
                 {"=REPLACE(\"abc\",2,1E10,\"X\")", "\"aX\""},
                 {"=REPT(\"ab\",3)", "\"ababab\""},
                 {"=LEN(REPT(\"ab\",16383))", "32766"},
                 {"=REPT(\"ab\",16384)", "#VALUE!"},
                 {"=REPT(\"abcd\",1073741824)", "#VALUE!"},
                 {"=REPT(\"\",1E9)", "\"\""},
                 {"=REPT(\"a\",-1)", "#VALUE!"},
                 {"=EXACT(\"abc\",\"ABC\")", "FALSE"},
                 {"=EXACT(1,\"1\")", "TRUE"},
                 {"=FIND(\"b\",\"abcb\")", "2"},
                 {"=FIND(\"b\",\"abcb\",3)", "4"},
                 {"=FIND(\"B\",\"abc\")", "#VALUE!"},
                 {"=FIND(\"\",\"abc\")", "1"},
                 {"=FIND(\"\",\"abc\",4)", "4"},
                 {"=FIND(\"\",\"abc\",5)", "#VALUE!"},
                 {"=FIND(\"a\",\"\")", "#VALUE!"},
                 {"=FIND(\"a\",\"abc\",0)", "#VALUE!"},
                 {"=FIND(\"c\",\"abc\",4)", "#VALUE!"},
                 {"=CHAR(65)", "\"A\""},
                 {"=CHAR(0)", "#VALUE!"},
                 {"=CHAR(256)", "#VALUE!"},
                 {"=CHAR(65601)", "#VALUE!"},
                 {"=CHAR(233)", "\"\xC3\xA9\""},
                 {"=CODE(\"\")", "#VALUE!"},
                 {"=VALUE(\"1.5\")", "1.5"},
                 {"=VALUE(\"7/6/2009\")", "40000"},
                 {"=VALUE(\"abc\")", "#VALUE!"},
                 {"=VALUE(2)", "2"},
                 {"=UPPER(\"stra\xC3\x9F" "e\")", "\"STRA\xC3\x9F" "E\""},
                 {"=UPPER(\"\xC3\xA9t\xC3\xA9\")", "\"\xC3\x89T\xC3\x89\""},
                 {"=LOWER(\"ABC\xC3\x89\")", "\"abc\xC3\xA9\""},
                 {"=PROPER(\"hello wORLD\")", "\"Hello World\""},
                 {"=PROPER(\"o'neil\")", "\"O'Neil\""},
                 {"=PROPER(\"2nd\")", "\"2Nd\""},
                 {"=TRIM(\"  ab   cd \")", "\"ab cd\""},
                 {"=TRIM(\"ab\tcd\")", "\"ab\tcd\""},
                 {"=TRIM(\"   \")", "\"\""},
                 {"=TRIM(\"\tab\")", "\"\tab\""},
                 {"=TRIM(\"a\n\nb\")", "\"a\n\nb\""},
                 {"=CONCATENATE(1,TRUE)", "\"1TRUE\""},
                 {"=CONCATENATE(\"x\")", "\"x\""},
                 {"=CONCATENATE(\"a\",B1,\"c\")", "\"a2c\""},
                 {"=T(1)", "\"\""},
                 {"=T(\"t\")", "\"t\""},
                 {"=T(R3)", "\"words\""},
             });
}

namespace {

using namespace ORX::TB_Engine::FormulaEvaluation;

// Operands that typed text cannot give: arrays, error values, lists.
OperandToken* num(double v) { return new tNum(v); }
// Like the other builders here that return a pointer, this gives a new token that belongs to the
// caller. The tests put such tokens into unique_ptrs, and array deletes the ones it is given.
OperandToken* str(const std::string& s) { return new tStr(utf16(s)); }
// Takes the code an error token carries, which is not the error kind that indexes the table in
// eval: #DIV/0! is code 7 here and entry 1 there.
OperandToken* err(int code) { return new tErr(code); }
OperandToken* boolean(bool b) { return new tBool(b); }
// Lists the elements row by row; the number of rows follows from the column count, so eight
// elements with 2 columns make four rows. The call consumes its elements: they are deleted before
// it returns and may not be used again.
OperandToken* array(std::vector<OperandToken*> elements, unsigned columns)
{
    // The cast in this loop is unchecked, so each element must be a constant such as a number,
    // text, boolean or error. A reference or an area must not be passed.
    std::vector<ConstantOperandToken*> constants;
    for (OperandToken* e : elements)
        constants.push_back(static_cast<ConstantOperandToken*>(e));
    OperandToken* made = new tArray(constants, columns);
    for (ConstantOperandToken* e : constants)
        delete e;
    return made;
}
// Narrows the position to a 16-bit row and an 8-bit column, which just holds the sheet's last
// cell: zero-based row 65535 and column 255. It returns a value rather than a pointer so that area
// and list can use it for corners.
tRef cellRef(const char* name)
{
    const TCellRef r = ReadCellRef(utf16(name));
    return tRef(static_cast<uint16_t>(r.row), false, static_cast<uint8_t>(r.col), false);
}
OperandToken* ref(const char* name) { return new tRef(cellRef(name)); }
// Both corners belong to the area, so A1 and C3 give nine cells.
OperandToken* area(const char* first, const char* last) { return new tArea(cellRef(first), cellRef(last)); }

// The codes that err expects. resultText below compares with the same 15 for #VALUE!.
const int kNA = 42, kDiv0 = 7, kNull = 0, kRefCode = 23, kValueCode = 15;

} // namespace

// Calls the functions directly with operand tokens, without the parser and without turning the
// result into a cell value. An array or a reference therefore stays visible in the result, as in
// {1,2} or B1:B3.
TEST(WorksheetFunctions, ArraysErrorsAndLists)
{
    Workbook w;
    ISpreadSheet& sheet = w.book.sheet(0);
    // Builds one operand out of two areas on the given sheet, from four corner names. With A1, B2,
    // C1, D2 the first area is A1:B2 and the second C1:D2, so INDEX with row 1, column 1, area 2
    // gives C1.
    auto list = [&](const char* a, const char* b, const char* c, const char* d) {
        return new tRefList(tRefList(tArea(cellRef(a), cellRef(b)), sheet), tRefList(tArea(cellRef(c), cellRef(d)), sheet));
    };
    // A function rather than a shared token, because each case owns and frees its operands. The
    // four rows are keyed 1, 2, "x", 4: looking up 5 must get past the text to the last row and
    // return "d".
    auto abcd = [] { return array({num(1), str("a"), num(2), str("b"), str("x"), str("c"), num(4), str("d")}, 2); };
    // Two rows, 1 and "a", then TRUE and 2. ISNUMBER gives {1,0;0,1} for them and N gives
    // {1,0;1,2}, since N turns the text into 0 and TRUE into 1.
    auto mixed = [] { return array({num(1), str("a"), boolean(true), num(2)}, 2); };
    struct Case
    {
        const char* what;
        // The number under which the function is registered, for instance 102 for VLOOKUP, 101 for
        // HLOOKUP, 29 for INDEX and 100 for CHOOSE.
        int code;
        // Raw pointers in the order of the function's arguments. They are created along with the
        // table and handed to owners as the loop reaches the case, so a case can run just once.
        std::vector<OperandToken*> args;
        // The wording of textOf: texts without quotes, booleans as 1 and 0, commas between columns
        // and semicolons between rows. For "areas by position", the indexes 2, 1, 1 take the empty
        // Z99 as 0, then the second column of A1:B2, which is 2, then a third column that A1:B2
        // lacks, hence #N/A. The second row has no indexes at all and is #N/A throughout.
        const char* expected;
    } cases[] = {
        {"arrays scan to the end", 102, {num(5), abcd(), num(2)}, "d"},
        {"binary search of an unsorted array", 102, {num(2.5), array({num(1), str("a"), num(3), str("b"), num(2), str("c")}, 2), num(2), boolean(true)}, "a"},
        {"texts compare folded", 102, {str("ABC"), array({str("abc"), num(1)}, 2), num(2), boolean(false)}, "1"},
        {"folded, not above", 102, {str("B"), array({str("a"), num(1), str("c"), num(2)}, 2), num(2)}, "1"},
        {"a text never matches a number", 102, {str("5"), array({num(5), num(1)}, 2), num(2), boolean(false)}, "#N/A"},
        {"TRUE never matches 1", 102, {boolean(true), array({num(1), num(1)}, 2), num(2), boolean(false)}, "#N/A"},
        {"booleans in range mode", 102, {boolean(true), array({boolean(false), num(1), boolean(true), num(2)}, 2), num(2)}, "2"},
        {"an empty cell is 0", 102, {ref("Z99"), array({num(0), str("zero")}, 2), num(2), boolean(false)}, "zero"},
        {"a missing value is 0", 102, {new tMissArg, array({num(0), str("zero")}, 2), num(2), boolean(false)}, "zero"},
        {"an array's first element", 102, {array({num(2), num(9)}, 2), area("A1", "C3"), num(1)}, "1"},
        {"an error table", 102, {num(1), err(kDiv0), num(1)}, "#DIV/0!"},
        {"an error value", 102, {err(kNull), area("A1", "C3"), num(1)}, "#NULL!"},
        {"a list as value", 102, {list("A1", "A1", "B1", "B1"), area("A1", "C3"), num(1)}, "#VALUE!"},
        {"a list as table", 102, {num(1), list("A1", "B2", "C1", "D2"), num(1)}, "#N/A"},
        {"the lookup value's error first", 102, {err(kNull), area("A1", "C3"), err(kDiv0)}, "#NULL!"},
        {"an index error is #REF!", 102, {num(1), area("A1", "C3"), err(kDiv0)}, "#REF!"},
        {"hlookup", 101, {num(2), array({num(1), num(2), num(3), str("a"), str("b"), str("c")}, 3), num(2), boolean(false)}, "b"},
        {"hlookup past the rows", 101, {num(2), array({num(1), num(2)}, 2), num(2)}, "#REF!"},
        {"index of an error", 29, {err(kNA), num(1), num(1)}, "#N/A"},
        {"index picks an area", 29, {list("A1", "B2", "C1", "D2"), num(1), num(1), num(2)}, "C1!0"},
        {"index in the first area", 29, {list("A1", "B2", "C1", "D2"), num(2), num(2), num(1)}, "B2!0"},
        {"index past the areas", 29, {list("A1", "B2", "C1", "D2"), num(1), num(1), num(3)}, "#REF!"},
        {"index of an array", 29, {array({num(1), num(2), num(3), num(4)}, 2), num(2), num(1)}, "3"},
        {"a row of an array", 29, {array({num(1), num(2), num(3), num(4)}, 2), num(1), num(0)}, "{1,2}"},
        {"a column of an area", 29, {area("A1", "C3"), num(0), num(2)}, "B1:B3"},
        {"a row of an area", 29, {area("A1", "C3"), num(2), num(0)}, "A2:C2"},
        {"the whole area", 29, {area("A1", "C3"), num(0), num(0)}, "A1:C3"},
        {"choose with an error index", 100, {err(kDiv0), str("x")}, "#DIV/0!"},
        {"choose by an array", 100, {array({num(1), num(2)}, 2), str("x"), str("y")}, "{x,y}"},
        {"the index array's shape is not kept", 100, {array({num(1), num(2)}, 1), str("x"), str("y")}, "{x,y}"},
        {"outside the values", 100, {array({num(1), num(3)}, 2), str("x"), str("y")}, "{x,#VALUE!}"},
        {"numbers run out", 100, {array({num(1), num(2)}, 2), array({num(10), num(20)}, 1), str("x")}, "{10,x;#N/A,#N/A}"},
        {"areas by position, empty as 0", 100, {array({num(2), num(1), num(1)}, 3), area("A1", "B2"), ref("Z99")}, "{0,2,#N/A;#N/A,#N/A,#N/A}"},
        {"rows of an array", 76, {array({num(1), num(2), num(3), num(4), num(5), num(6)}, 2)}, "3"},
        {"columns of an array", 77, {array({num(1), num(2), num(3), num(4), num(5), num(6)}, 2)}, "2"},
        {"rows of a list", 76, {list("A1", "A1", "B2", "B2")}, "#REF!"},
        {"rows of an error", 76, {err(kNA)}, "#N/A"},
        {"columns of a boolean", 77, {boolean(true)}, "#VALUE!"},
        {"isna", 2, {err(kNA)}, "1"},
        {"iserr of #N/A", 126, {err(kNA)}, "0"},
        {"iserr", 126, {err(kDiv0)}, "1"},
        {"isna of #DIV/0!", 2, {err(kDiv0)}, "0"},
        {"iserror", 3, {err(kNA)}, "1"},
        {"isnumber of an array", 128, {mixed()}, "{1,0;0,1}"},
        {"islogical of an array", 198, {mixed()}, "{0,0;1,0}"},
        {"n of an array", 131, {mixed()}, "{1,0;1,2}"},
        {"n keeps errors in arrays", 131, {array({num(1), err(kRefCode)}, 2)}, "{1,#REF!}"},
        {"type of an array", 86, {mixed()}, "64"},
        {"arrays are not looked into by isna", 2, {array({err(kNA)}, 1)}, "0"},
        {"nor by iserr", 126, {array({err(kDiv0)}, 1)}, "0"},
        {"error.type #VALUE!", 261, {err(kValueCode)}, "3"},
        {"error.type #NULL!", 261, {err(kNull)}, "1"},
        {"error.type #N/A", 261, {err(kNA)}, "7"},
        {"error.type of code 255", 261, {err(255)}, "#N/A"},
        {"error.type of an unknown code", 261, {err(99)}, "#N/A"},
        {"n of an error", 131, {err(kNA)}, "#N/A"},
        {"type of a list", 86, {list("A1", "A1", "B1", "B1")}, "16"},
        {"iserr of a list", 126, {list("A1", "A1", "B1", "B1")}, "1"},
        {"isref of a list", 105, {list("A1", "A1", "B1", "B1")}, "1"},
        {"type of an error", 86, {err(kNA)}, "16"},
        {"len of an error", 32, {err(kDiv0)}, "#DIV/0!"},
        {"left error first", 336, {err(kNA), err(kDiv0)}, "#N/A"},
        {"t of an error", 130, {err(kRefCode)}, "#REF!"},
        {"upper of an array's first element", 113, {array({str("ab"), str("cd")}, 2)}, "AB"},
    };
    // The same Z100 that eval uses, so references such as Z99 mean the same empty cell in both
    // kinds of test.
    TCellRef cell(99, 25);
    const FormulaInfoProvider provider(cell, sheet);
    for (Case& c : cases)
    {
        // Takes the operands over before anything is evaluated, so they are freed at the end of
        // the pass, also when the ASSERT below leaves the test. They must stay alive until
        // calculate has returned and its result has been written out.
        std::vector<std::unique_ptr<OperandToken>> owned;
        for (OperandToken* a : c.args)
            owned.emplace_back(a);
        const BuiltInFunction* function = w.book.functions.find(static_cast<ExcelFunctionCode>(c.code));
        // Stops the test here, because calling calculate on a function without an implementation
        // would say nothing about the expected value.
        ASSERT_TRUE(function->isSupported()) << c.code;
        // The iterator gets the first operand and the position one past the last, so the function
        // can tell how many arguments there are; omitted trailing arguments are simply not in the
        // range.
        EXPECT_EQ(c.expected, zvformula::textOf(function->calculate(ArgIterator(c.args.data(), c.args.data() + c.args.size()), provider)))
            << c.what;
    }
}

// Check: ADDRESS over every kind, both styles and the edges of the sheet
// equals a transcription of its rules written in Python.
TEST(LookupFunctions, AddressMatchesItsModel)
{
    Workbook w;
    std::vector<std::string> lines;
    std::vector<std::string> ours;
    TCellRef cell(99, 25);
    const FormulaInfoProvider provider(cell, w.book.sheet(0));
    const BuiltInFunction* address = w.book.functions.find(static_cast<ExcelFunctionCode>(219));
    // Runs 10 kinds, 2 styles, 4 rows and 5 columns, 400 combinations in all. Rows 0 and 65537 and
    // columns 0 and 257 lie just outside the sheet, and column 26 is the last with a single
    // letter.
    for (int kind = 0; kind <= 9; ++kind)
        for (int a1 = 0; a1 <= 1; ++a1)
            for (int row : {0, 1, 65536, 65537})
                for (int col : {0, 1, 26, 256, 257})
                {
                    // The line carries the same four values as the operands below, in the order
                    // row, column, kind, style. The Python model splits it by position, so both
                    // sides must change together.
                    lines.push_back(std::to_string(row) + " " + std::to_string(col) + " " + std::to_string(kind) + " " +
                                    std::to_string(a1));
                    std::vector<OperandToken*> args = {num(row), num(col), num(kind), boolean(a1 == 1)};
                    // Frees the operands at the end of each round; args keeps the plain pointers
                    // that ArgIterator walks over.
                    std::vector<std::unique_ptr<OperandToken>> owned(args.begin(), args.end());
                    ours.push_back(zvformula::textOf(
                        address->calculate(ArgIterator(args.data(), args.data() + args.size()), provider)));
                }
    // All the lines go to Python in one call instead of 400, and the answers are matched to the
    // questions by position alone.
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/functions/tests/address_model.py", lines);
    // Has to be an ASSERT: the loop below indexes both lists with the same i, and a shorter answer
    // would be read past its end.
    ASSERT_EQ(lines.size(), theirs.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(theirs[i], ours[i]) << lines[i];
}

namespace {

// Writes each unit as four hex digits, low byte first, so 0xD83D becomes 3DD8. This keeps lone
// surrogates intact, which could not be passed on as UTF-8. An empty text becomes a dash, because
// the line sent to Python is separated by spaces and an empty field would vanish.
std::string unitsHex(const CsString& s)
{
    if (s.m_ulCount == 0)
        return "-";
    std::string out;
    // Two hex digits and the terminating zero that snprintf adds.
    char byte[3];
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        for (unsigned shift : {0u, 8u})
        {
            std::snprintf(byte, sizeof byte, "%02X", (s.m_pBuffer[i] >> shift) & 0xFF);
            out += byte;
        }
    return out;
}

// Puts a result into the form the Python model prints, with a prefix that keeps the text 1 apart
// from the number 1. It takes ownership of the token, so the caller must not use it afterwards.
std::string resultText(const OperandToken* token)
{
    std::unique_ptr<const OperandToken> owned(token);
    // An empty result is written as s: with nothing after it, not with the dash that unitsHex
    // would give; the dash is for input lines.
    if (const tStr* s = dynamic_cast<const tStr*>(token))
        return "s:" + (s->text().m_ulCount ? unitsHex(s->text()) : std::string());
    // Dropping the fraction loses nothing here, as the numbers these functions return are lengths
    // and positions.
    if (const tNum* n = dynamic_cast<const tNum*>(token))
        return "n:" + std::to_string(static_cast<long long>(n->value()));
    if (const tBool* b = dynamic_cast<const tBool*>(token))
        return b->value() ? "b:1" : "b:0";
    // Code 15 is #VALUE!. Any other error keeps its number in the output, so an unexpected one
    // shows up in the failure message.
    if (const tErr* e = dynamic_cast<const tErr*>(token))
        return e->code() == 15 ? "#VALUE!" : "#ERR" + std::to_string(e->code());
    return "?";
}

} // namespace

// Check: the counting text functions over random texts (ASCII, Latin-1, a
// character outside the BMP, lone surrogates) equal Python on the texts'
// UTF-16 units.
TEST(TextFunctions, CountsMatchPythonOnUtf16Units)
{
    Workbook w;
    TCellRef cell(99, 25);
    const FormulaInfoProvider provider(cell, w.book.sheet(0));
    // Holds the surrogate pair as one piece and its two halves as separate ones. The halves can
    // also be drawn one after the other, in which case they form the pair again.
    const std::vector<std::vector<unsigned short>> pieces = {
        {'a'}, {'b'}, {'A'}, {' '}, {0xE9}, {0xDF}, {0xD83D, 0xDE00}, {0xD83D}, {0xDE00}};
    // The fixed seed makes each run produce the same cases, so a failure can be repeated. Texts
    // and numbers draw from this one generator, and an extra draw anywhere changes all the cases
    // after it.
    std::mt19937 random(53);
    // Joins 0 to 6 pieces. A pair counts as one piece but two units, so a text has at most 12
    // units.
    auto randomText = [&]() {
        CsString t;
        const int n = static_cast<int>(random() % 7);
        for (int i = 0; i < n; ++i)
            for (unsigned short u : pieces[random() % pieces.size()])
                t.append(u);
        return t;
    };
    // Gives -2 to 11, which covers negative counts, zero, positions inside the text and, for most
    // texts, positions beyond the end.
    auto randomInt = [&]() { return static_cast<int>(random() % 14) - 2; };
    struct Function
    {
        const char* name;
        int code;
        // One letter for each argument, in order. It drives both the operands built and the fields
        // written, so REPLACE with tnnt gets a text, two numbers and a text.
        const char* shape; // t text, n number
    } functions[] = {
        {"LEN", 32, "t"},          {"LEFT", 115, "tn"}, {"RIGHT", 116, "tn"},   {"MID", 31, "tnn"},
        {"REPLACE", 119, "tnnt"}, {"REPT", 30, "tn"},  {"FIND", 124, "ttn"},   {"EXACT", 117, "tt"},
    };
    std::vector<std::string> lines;
    std::vector<std::string> ours;
    for (int i = 0; i < 3000; ++i)
    {
        // Takes the eight functions in turn, which gives each of them 3000 / 8 = 375 cases.
        const Function& f = functions[static_cast<size_t>(i) % (sizeof functions / sizeof functions[0])];
        std::string line = f.name;
        std::vector<OperandToken*> args;
        for (const char* k = f.shape; *k; ++k)
        {
            if (*k == 't')
            {
                // Drawn once and used twice, for the line and for the operand, so that Python and
                // the engine work on the same text. LEFT of "a" with 3 is sent as LEFT 6100 3.
                const CsString t = randomText();
                line += " " + unitsHex(t);
                args.push_back(new tStr(t));
            }
            else
            {
                const int n = randomInt();
                line += " " + std::to_string(n);
                args.push_back(num(n));
            }
        }
        std::vector<std::unique_ptr<OperandToken>> owned(args.begin(), args.end());
        const BuiltInFunction* function = w.book.functions.find(static_cast<ExcelFunctionCode>(f.code));
        ours.push_back(resultText(function->calculate(ArgIterator(args.data(), args.data() + args.size()), provider)));
        lines.push_back(line);
    }
    const std::vector<std::string> theirs =
        zvsheet::runPythonOnLines("engines/spreadsheet/functions/tests/text_model.py", lines);
    // Ends the test if an answer is missing, since from there on each answer would be compared
    // with the wrong question or read past the end.
    ASSERT_EQ(lines.size(), theirs.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(theirs[i], ours[i]) << lines[i];
}

// Check: the edge cases over an input block equal LibreOffice's results
// (data/lookup_text.tsv): texts exactly, numbers to 1e-12 relative, errors
// by kind (LibreOffice's own Err:5xx codes match any error); the rows where
// the engine differs by design hold the engine's result and the reason.
TEST(WorksheetFunctions, MatchLibreOffice)
{
    // Starts without the standard data, because the cells come from the file and leftovers from
    // the other tests' blocks would change the results.
    Workbook w(false);
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/engines/spreadsheet/functions/tests/data/lookup_text.tsv");
    ASSERT_TRUE(in.good());
    std::string line;
    int cases = 0;
    // Rows take effect in file order, so a cell has to appear before the first formula that
    // depends on it.
    while (std::getline(in, line))
    {
        std::vector<std::string> f;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            f.push_back(field);
        // Reading to the next tab yields no field after a final tab, so an expected empty text at
        // the end of a row would be missing. Padding to four fields restores it as an empty string
        // and makes f[0] to f[3] valid for short rows too.
        f.resize(4);
        if (f[0] == "cell")
        {
            const TCellRef at = ReadCellRef(utf16(f[1]));
            // The second-last field gives the type: n number, s text, b boolean. Any other type
            // stores #DIV/0!, whatever the last field says.
            if (f[2] == "n")
                w.number(0, at.row, at.col, std::stod(f[3]));
            else if (f[2] == "s")
                w.text(0, at.row, at.col, f[3]);
            else if (f[2] == "b")
                w.book.set(0, at.row, at.col, TCellData::Boolean(f[3] == "true"));
            else
                w.book.set(0, at.row, at.col, TCellData::Error(TCellData::EDivZero));
            continue;
        }
        // Counts formulas, not the cell rows, which have already left the loop pass through
        // continue.
        ++cases;
        const std::string ours = w.eval(f[1]);
        // These rows are laid out differently: the engine's full result as eval writes it, quotes
        // included, comes third and the reason fourth. The other rows have the type third and the
        // expected value fourth.
        if (f[0] == "ours")
        {
            EXPECT_EQ(f[2], ours) << f[1] << " (" << f[3] << ")";
        }
        else if (f[2] == "n")
        {
            // The margin grows with the expected value, for instance 4e-8 at 40000, but does not
            // drop below 1e-12. Without that floor an expected 0 would leave no margin at all.
            const double expected = std::stod(f[3]);
            EXPECT_NEAR(expected, std::strtod(ours.c_str(), nullptr), 1e-12 * std::max(1.0, std::fabs(expected)))
                << f[1] << " gave " << ours;
        }
        else if (f[2] == "s")
        {
            // The file holds the bare text, so the quotes that eval puts around a text are added
            // before comparing.
            EXPECT_EQ("\"" + f[3] + "\"", ours) << f[1];
        }
        else if (f[2] == "b")
        {
            // Compared with eval's TRUE and FALSE, so formula rows need capitals, while the cell
            // rows above test for a lower-case true.
            EXPECT_EQ(f[3], ours) << f[1];
        }
        else if (f[3] == "*")
        {
            // Every error text from eval begins with #, and a text result begins with a quote, so
            // the first character is enough to recognise an error of any kind.
            EXPECT_EQ('#', ours.empty() ? ' ' : ours[0]) << f[1] << " gave " << ours;
        }
        else
        {
            EXPECT_EQ(f[3], ours) << f[1];
        }
    }
    // Guards against a file that is cut short or no longer parsed as expected, where the loop
    // would check next to nothing and the test would still pass.
    EXPECT_LE(100, cases);
}

}  // namespace lookup_info_text_test
