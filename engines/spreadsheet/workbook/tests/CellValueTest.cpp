// Typed cell values (numbers, booleans, dates and times, currency amounts,
// text), clearing, the date-function check and the currency parser, checked
// against Python's decimal and datetime and a second reading of currency
// amounts in Python.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/testsupport/LocalePinning.h"
#include "engines/spreadsheet/testsupport/PythonCheck.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_CurrencyParser.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/tests/DocumentTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/engine/Utf8.h"

namespace cell_value_test {

using namespace ORX::TB_Engine;
using namespace zvdoc;

namespace {

// CsString holds UTF-16 units, so the text is converted first and then appended with its length
// given, not found from a terminator. The euro sign, three bytes in UTF-8, becomes the single unit
// 20ac.
CsString utf8(const std::string& s)
{
    const ORX::zvstring units = ORX::FromUtf8(s);
    CsString t;
    t.append(units.data(), static_cast<uint32_t>(units.size()));
    return t;
}

std::string narrowText(const CsString& s)
{
    return ORX::ToUtf8(s.m_pBuffer, s.m_ulCount);
}

// Writes each UTF-16 unit as four hex digits with nothing between them, so "," gives 002c. Blanks,
// a euro sign or an empty text can then go to and from the Python scripts one text to a line, and
// a blank stays free to separate fields.
std::string hexOf(const CsString& s)
{
    std::string out;
    char buffer[8];
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
    {
        std::snprintf(buffer, sizeof buffer, "%04x", s.m_pBuffer[i]);
        out += buffer;
    }
    return out;
}

// The cell carries its position into GetCellCopy, which fills in the rest. Rows and columns count
// from 0, so (0, 1) is B1.
TCell cellAt(const ISpreadSheet& sheet, int row, int col)
{
    TCell cell(row, col);
    sheet.GetCellCopy(cell);
    return cell;
}

// The code is two lookups away: the cell's index leads to a cell format, whose contentFormatIndex
// leads to the number format. A negative cell index, meaning no format of its own, is read as
// format 0.
std::string codeOfCell(const CWorkbook& wb, const TCell& cell)
{
    TCellFormat format;
    wb.CellFormatTable().GetL(cell.formatIndex < 0 ? 0 : cell.formatIndex, format);
    return narrowText(wb.FormatTable().GetL(format.contentFormatIndex)->GetOriginalFormatCode());
}

// Sends the text through the document as an operation on the first sheet instead of writing the
// cell directly. That is what makes the typing undoable, and what lets the tests below count on
// one Undo for each call that changes something.
void type(Tabulor_DOM& dom, int row, int col, const std::string& text)
{
    TB_Operation_SetCellValue op(0, TCellRef(row, col), utf8(text));
    dom.Execute(op, new TB_EditContext_EditCellValue(dom.Workbook()->Sheet(0), TCellRef(row, col)));
}

const std::string kDollar = "$";
const std::string kEuro = "\xE2\x82\xAC";

} // namespace

TEST(CurrencyParser, AmountsAndRefusals)
{
    DefaultWorkbookStrings strings;
    const TB_CurrencyParser parser(strings);
    const std::string p0 = "\"$\"#,##0";
    const std::string p2 = "\"$\"#,##0.00";
    // Builds the two-section code for an amount. The first section ends in "_)", which leaves the
    // width of a closing parenthesis so that positive amounts line up with negative ones; the
    // second shows negatives in red parentheses. For p0 the result is
    // "$"#,##0_);[Red]\("$"#,##0\).
    auto code = [](const std::string& p) { return p + "_);[Red]\\(" + p + "\\)"; };
    struct Case
    {
        std::string text;
        bool ok;
        double value;
        std::string code;
    };
    // A decimal point alone selects the two-place code: "$5." gets p2 while "$5" gets p0, and
    // "$.5" needs no leading digit. Grouping is not simply by threes: 1,2345 is accepted, 1,23 and
    // 1,234567 are refused, and 1,234567 with a further comma at its end is accepted again. The
    // Python model has to agree with these cases.
    const std::vector<Case> cases = {
        {"$5", true, 5, code(p0)},
        {"  - $ 1,234.50  ", true, -1234.5, code(p2)},
        {"$-5", true, -5, code(p0)},
        {"-5" + kEuro, true, -5, code("#,##0\"" + kEuro + "\"")},
        {"5 " + kEuro, true, 5, code("#,##0\"" + kEuro + "\"")},
        {"$.5", true, 0.5, code(p2)},
        {"$5.", true, 5, code(p2)},
        {"$1,2345", true, 12345, code(p0)},
        {"$1,234,567", true, 1234567, code(p0)},
        {"$12345678901.25", true, 12345678901.25, code(p2)},
        {"$", false, 0, ""},
        {"5", false, 0, ""},
        {"$5$", false, 0, ""},
        {"--$5", false, 0, ""},
        {"($5)", false, 0, ""},
        {"$5 apples", false, 0, ""},
        {"$1,234567", false, 0, ""},
        {"$1,23", false, 0, ""},
        {"$1,234567,", true, 1234567, code(p0)},
        // A digit of another script counts with its value.
        {"$\xD9\xA3", true, 3, code(p0)},
    };
    for (const Case& c : cases)
    {
        // Both outputs start with marker values, so that the refused cases can show that Parse
        // left them alone and did not merely return false.
        double value = 99;
        CsString result = text("untouched");
        EXPECT_EQ(c.ok, parser.Parse(utf8(c.text), value, result)) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(c.value, value) << c.text;
            EXPECT_EQ(c.code, narrowText(result)) << c.text;
        }
        else
        {
            EXPECT_EQ(99, value) << c.text;
            EXPECT_EQ("untouched", narrowText(result)) << c.text;
        }
    }
    // Ten thousand digits are not an amount.
    double value = 0;
    CsString result;
    // As a number this would lie far beyond the largest double, about 1.8e308, so there is no
    // finite value to return.
    EXPECT_FALSE(parser.Parse(utf8("$" + std::string(10000, '9')), value, result));

    // A blank thousands separator is left out of the code.
    const zvsheet::ScopedSeparators blank(',', 0x00A0);
    // A new parser is built once the separators are pinned, so the result does not depend on
    // whether a parser takes them up when it is built or when it reads.
    const TB_CurrencyParser spaced(strings);
    // The literal is split after \xA0 because a hex escape takes in every hex digit that follows
    // it; unsplit, the digits 234 would become part of the escape. The text is 1, a no-break
    // space, 234, a decimal comma and 5, which reads as 1234.5.
    EXPECT_TRUE(spaced.Parse(utf8("$1\xC2\xA0" "234,5"), value, result));
    EXPECT_EQ(1234.5, value);
    // #,##0.00 without its comma is ###0.00. The code keeps '.' as its decimal point although the
    // amount was typed with a comma.
    EXPECT_EQ("\"$\"###0.00_);[Red]\\(\"$\"###0.00\\)", narrowText(result));
}

TEST(CurrencyParserCheck, RandomTextsReadAsPythonReadsThemAndRoundTrip)
{
    ZV_REQUIRE_TOOL("python3");
    DefaultWorkbookStrings strings;
    const TB_CurrencyParser parser(strings);
    // The seed is fixed so that a text that fails comes up again on the next run.
    std::mt19937 random(5123);
    // Gives 0 to n-1, so n must be positive. Used as a condition, pick(n) is false about once in n
    // draws: pick(3) ? "" : "-" puts in a minus sign a third of the time.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> symbols = {"$", "\xC2\xA3", kEuro, "\xC2\xA5", "\xE5\x85\x83"};
    std::vector<CsString> texts;
    for (int i = 0; i < 10000; ++i)
    {
        std::string body;
        // Zero digits is a wanted outcome: it produces texts such as a lone symbol or a symbol
        // with just a point, which test the refusals.
        const int digits = pick(12);
        for (int d = 0; d < digits; ++d)
        {
            body += static_cast<char>('0' + pick(10));
            // The digits still to come decide where a separator belongs. With seven digits, 6 are
            // left after the first and 3 after the fourth, giving 1,234,567.
            const int left = digits - d - 1;
            // A proper separator is left out now and then, and the other branch puts a stray one
            // in about one time in forty, so that well grouped, ungrouped and badly grouped
            // numbers all occur.
            if (left > 0 && left % 3 == 0 && pick(4) != 0)
                body += pick(20) ? "," : "";
            else if (pick(40) == 0)
                body += ",";
        }
        if (pick(2))
        {
            body += ".";
            // The count is drawn once, as the loop starts, and gives 0 to 3 decimals. Zero leaves
            // a bare point at the end; three make amounts that two places cannot show exactly.
            for (int d = pick(4); d > 0; --d)
                body += static_cast<char>('0' + pick(10));
        }
        const std::string symbol = symbols[static_cast<size_t>(pick(5))];
        std::string t;
        // Of twelve shapes, five put the symbol in front and five behind, one puts it on both
        // sides and one leaves it out. The last two are there to be refused, as "$5$" and "5" are
        // in the test above.
        const int shape = pick(12);
        if (shape < 5)
            t = (pick(3) ? "" : "-") + symbol + (pick(3) ? "" : " ") + (pick(4) ? "" : "-") + body;
        else if (shape < 10)
            t = (pick(3) ? "" : "-") + body + (pick(2) ? "" : " ") + symbol;
        else if (shape < 11)
            t = symbol + body + symbol;
        else
            t = body + (pick(2) ? " x" : "");
        if (pick(5) == 0)
            t = "  " + t + " ";
        // Parentheses are what the codes show negatives in, but the parser does not read them
        // back, so these texts should be refused whatever is inside.
        if (pick(30) == 0)
            t = "(" + t + ")";
        texts.push_back(utf8(t));
    }
    // The first line tells the model the decimal point, the thousands separator and the known
    // symbols, all in hex; the texts follow one to a line.
    std::vector<std::string> lines = {"002e 002c"};
    for (const std::string& s : symbols)
        lines[0] += " " + hexOf(utf8(s));
    for (const CsString& t : texts)
        lines.push_back(hexOf(t));
    const std::vector<std::string> answers =
        zvsheet::runPythonOnLines("engines/spreadsheet/workbook/tests/currency_model.py", lines);
    // The header line gets no answer, so answers and texts pair up by index. A different count
    // would shift each comparison after the gap, hence the hard stop.
    ASSERT_EQ(texts.size(), answers.size());

    int amounts = 0;
    int roundTrips = 0;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        double value = 0;
        CsString code;
        const bool ok = parser.Parse(texts[i], value, code);
        const std::string& answer = answers[i];
        // An answer is either "no" or the value, a blank and the code in hex. Agreeing on what to
        // refuse matters as much as agreeing on the amounts.
        ASSERT_EQ(answer != "no", ok) << narrowText(texts[i]);
        if (!ok)
            continue;
        ++amounts;
        // The hex text contains no blanks, so the first blank ends the number and the rest is the
        // whole code.
        const size_t blank = answer.find(' ');
        // Compared without a tolerance: the parser has to reach the very double that strtod reads
        // from Python's digits.
        EXPECT_EQ(std::strtod(answer.substr(0, blank).c_str(), nullptr), value) << narrowText(texts[i]);
        EXPECT_EQ(answer.substr(blank + 1), hexOf(code)) << narrowText(texts[i]);

        // Shown under its code and typed back: the same amount and code
        // (for amounts the code shows without rounding or parentheses).
        if (std::signbit(value) || std::round(value * 100) != value * 100)
            continue;
        ExcelContentFormat format(200, code);
        GridContentFormatter formatter(CWorkbook::E1900, nullptr);
        // The formatter's result belongs to the caller, so the unique_ptr frees it at the end of
        // each turn of the loop.
        std::unique_ptr<FormattedContent> shown(formatter(TCellData::Number(value), &format, false));
        double again = 0;
        CsString codeAgain;
        ASSERT_TRUE(parser.Parse(shown->Text(), again, codeAgain)) << narrowText(shown->Text());
        EXPECT_EQ(value, again) << narrowText(shown->Text());
        EXPECT_EQ(hexOf(code), hexOf(codeAgain)) << narrowText(shown->Text());
        ++roundTrips;
    }
    // These floors keep the test from passing on next to nothing. If a change to the generator
    // made most texts refusals, or left few amounts fit for the round trip, the loop above would
    // still succeed.
    EXPECT_GT(amounts, 3000);
    EXPECT_GT(roundTrips, 1000);
}

TEST(CellValues, TypedTextBecomesTheRightKindOfValue)
{
    ZV_REQUIRE_TOOL("python3");
    // Dates come from Python as serial numbers, with "serial" as a header that gets no answer. The
    // times are asked for on 31 December 1899, the day before serial 1 in the 1900 date system, so
    // that only the fraction of the day counts.
    const std::vector<std::string> serials = zvsheet::runPythonOnLines(
        "engines/spreadsheet/workbook/tests/check_workbook.py",
        {"serial", "1945 1 2 0 0 0", "1899 12 31 10 30 0", "1899 12 31 22 30 0", "2009 7 6 0 0 0"});
    // The table below indexes these answers, so a short reply has to stop the test here.
    ASSERT_EQ(4u, serials.size());
    DocFixture f;
    CWorkbook& wb = f.workbook();
    struct Case
    {
        std::string text;
        int type;
        double number;
        std::string code;
    };
    // The number is compared for ENumber, only tested against zero for EBoolean and ignored for
    // EString. Serial 46392 is 5 January 2027, and 13:45 adds 13.75 / 24 to it; 45351 is 29
    // February 2024, a day that 2027 does not have, so the same date there stays text.
    const std::vector<Case> cases = {
        {"12", TCellData::ENumber, 12, "General"},
        {"1,234", TCellData::ENumber, 1234, "General"},
        {"-0.5", TCellData::ENumber, -0.5, "General"},
        {"true", TCellData::EBoolean, 1, "General"},
        {"FALSE", TCellData::EBoolean, 0, "General"},
        {"=", TCellData::EString, 0, "General"},
        {"$5", TCellData::ENumber, 5, "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
        {"5 " + kEuro, TCellData::ENumber, 5, "#,##0\"" + kEuro + "\"_);[Red]\\(#,##0\"" + kEuro + "\"\\)"},
        {"(5)", TCellData::EString, 0, "General"},
        // The international date form, in every locale, as the spreadsheets
        // read it; a month or day that does not exist stays text.
        {"2027-01-05", TCellData::ENumber, 46392, "yyyy-MM-dd"},
        {" 2027-1-5 13:45 ", TCellData::ENumber, 46392 + 13.75 / 24, "yyyy-MM-dd HH:mm:ss"},
        {"2024-02-29T08:00:30", TCellData::ENumber, 45351 + (8 * 3600 + 30) / 86400.0, "yyyy-MM-dd HH:mm:ss"},
        {"2027-02-29", TCellData::EString, 0, "General"},
        {"2027-13-05", TCellData::EString, 0, "General"},
        {"2027-01-05x", TCellData::EString, 0, "General"},
        // A percentage is a hundredth of its number, as every spreadsheet
        // reads it, shown with the places typed.
        {"45%", TCellData::ENumber, 0.45, "0%"},
        {" -12.5 % ", TCellData::ENumber, -0.125, "0.00%"},
        {"%", TCellData::EString, 0, "General"},
        {"5%%", TCellData::EString, 0, "General"},
        {"abc%", TCellData::EString, 0, "General"},
        {"1/2/45", TCellData::ENumber, std::strtod(serials[0].c_str(), nullptr), "M/d/yy"},
        {"10:30", TCellData::ENumber, std::strtod(serials[1].c_str(), nullptr), "H:mm"},
        {"10:30 PM", TCellData::ENumber, std::strtod(serials[2].c_str(), nullptr), "h:mm AM/PM"},
        // Without '/', ':' or a second '.' the text counts as probably numeric
        // and is not read as a date.
        {"Jul 6, 2009", TCellData::EString, 0, "General"},
        {"1/2 apples", TCellData::EString, 0, "General"},
        {"$" + std::string(10000, '7'), TCellData::EString, 0, "General"},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        // Each text gets a cell of its own, because the format a cell already has can change how
        // the next text is read or shown, as the checks after the loop demonstrate.
        type(f.dom, row, 0, c.text);
        const TCell cell = cellAt(f.sheet(), row, 0);
        EXPECT_EQ(c.type, cell.value.type) << c.text;
        EXPECT_EQ(-1, cell.formulaIndex) << c.text;
        if (c.type == TCellData::ENumber)
        {
            // The tolerance is for fractions of a day: 1e-9 of a day is less than a tenth of a
            // millisecond.
            EXPECT_NEAR(c.number, cell.value.GetNumber(), 1e-9) << c.text;
        }
        if (c.type == TCellData::EBoolean)
        {
            EXPECT_EQ(c.number != 0, cell.value.GetBoolean()) << c.text;
        }
        if (c.type == TCellData::EString)
        {
            // A refused reading must leave the text exactly as typed. The cell holds only an
            // index; the characters are in the workbook's string table.
            EXPECT_EQ(c.text, narrowText(*wb.StringTable().GetL(cell.value.GetStringIndex()))) << c.text;
        }
        EXPECT_EQ(c.code, codeOfCell(wb, cell)) << c.text;
        ++row;
    }

    // Typing an amount over the same number still gives the currency format.
    type(f.dom, 60, 0, "5");
    // The value is 5 both times and only the format differs, so a shortcut that compared values
    // alone would take this for no change.
    type(f.dom, 60, 0, "$5");
    EXPECT_EQ("\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)", codeOfCell(wb, cellAt(f.sheet(), 60, 0)));

    // A percentage typed over a percentage keeps the cell's own places.
    type(f.dom, 61, 0, "12.5%");
    // In a new cell "30%" would get 0%, as "45%" does above. Here the 0.00% left by the first text
    // has to win.
    type(f.dom, 61, 0, "30%");
    EXPECT_EQ("0.00%", codeOfCell(wb, cellAt(f.sheet(), 61, 0)));
    EXPECT_NEAR(0.3, cellAt(f.sheet(), 61, 0).value.GetNumber(), 1e-12);

    // A cell formatted as text keeps what is typed as text.
    const int textFormat = [&] {
        // Sets up a cell format that is the default one with the number format "@", the code for
        // text. It goes straight into the tables and not through the document, so it is no step in
        // the undo history.
        TB_CompoundCommand commands;
        TCellFormat format;
        wb.CellFormatTable().GetL(0, format);
        format.contentFormatIndex = TB_Command_Utils::AddContentFormat(wb, commands, text("@"));
        return wb.CellFormatTable().AddL(format);
    }();
    for (const char* t : {"=1+2", "12", "true"})
    {
        // The cell is written afresh for each text, empty and formatted as text, so no case
        // depends on what the one before left behind.
        TCell cell(40, 0);
        cell.formatIndex = textFormat;
        f.sheet().SetCellL(cell);
        type(f.dom, 40, 0, t);
        EXPECT_EQ(TCellData::EString, cellAt(f.sheet(), 40, 0).value.type) << t;
    }

    // A new cell takes its row's format; empty text on a default cell
    // removes it.
    f.sheet().Rows().Set(50, 50, TRowColInfo(-1, textFormat, 0, false));
    // The row's format is the text format from above, so the new cell shows it in two ways: it has
    // that format index, and 12 is stored as a string.
    type(f.dom, 50, 3, "12");
    EXPECT_EQ(textFormat, cellAt(f.sheet(), 50, 3).formatIndex);
    EXPECT_EQ(TCellData::EString, cellAt(f.sheet(), 50, 3).value.type);
    // A1 still holds the 12 from the first case of the table, in the default format. With no
    // format worth keeping, empty text removes the cell itself and not just its value.
    type(f.dom, 0, 0, "");
    EXPECT_TRUE(f.sheet().IsCellEmpty(0, 0));
}

// A leading apostrophe keeps what follows as text, without the apostrophe,
// and the editor shows it again; typing anything else over the cell drops
// the mark. Undo brings back the quoted text with its mark.
TEST(CellValues, ApostropheKeepsTheRestAsText)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    // Both helpers look at the one cell B4 and take ownership of the string the facade returns.
    // The text for editing includes the apostrophe, the text for display does not.
    auto edited = [&] { return narrowText(*std::unique_ptr<CsString>(TCellFacade(f.sheet(), TCellRef(3, 1)).GetCellTextForEditing())); };
    auto shown = [&] { return narrowText(*std::unique_ptr<CsString>(TCellFacade(f.sheet(), TCellRef(3, 1)).GetCellTextForDisplay(false))); };
    struct Case
    {
        const char* typed;
        int type;
        const char* display;
        const char* edit;
    } cases[] = {
        {"'0123", TCellData::EString, "0123", "'0123"},
        {"'=1+2", TCellData::EString, "=1+2", "'=1+2"},
        {"'1/2/45", TCellData::EString, "1/2/45", "'1/2/45"},
        {"'", TCellData::EString, "", "'"},
        {"''x", TCellData::EString, "'x", "''x"},
        {"abc", TCellData::EString, "abc", "abc"},
        {"'TRUE", TCellData::EString, "TRUE", "'TRUE"},
        {"0123", TCellData::ENumber, "123", "123"},
    };
    // All cases are typed over the same cell, so their order is part of the test: "abc" after
    // "''x" shows that the mark goes away, and the undo below relies on "'TRUE" being followed by
    // "0123" at the end.
    for (const Case& c : cases)
    {
        type(f.dom, 3, 1, c.typed);
        const TCell cell = cellAt(f.sheet(), 3, 1);
        EXPECT_EQ(c.type, cell.value.type) << c.typed;
        EXPECT_EQ(-1, cell.formulaIndex) << c.typed;
        EXPECT_EQ(c.display, shown()) << c.typed;
        EXPECT_EQ(c.edit, edited()) << c.typed;
    }
    // Takes back the last case only, the number 123, and so returns to the quoted TRUE.
    f.dom.Undo();
    EXPECT_EQ("'TRUE", edited());
    EXPECT_EQ(TCellData::EString, cellAt(f.sheet(), 3, 1).value.type);
    // A formula typed over a quoted text drops the mark too.
    type(f.dom, 3, 1, "'x");
    type(f.dom, 3, 1, "=1+2");
    TCellFormat format;
    // The mark is kept in the cell format as quotePrefix and not in the stored text, so dropping
    // it means giving the cell another format.
    wb.CellFormatTable().GetL(cellAt(f.sheet(), 3, 1).formatIndex, format);
    EXPECT_FALSE(format.quotePrefix);
    // Plain typing asks for no new format.
    const int formats = wb.CellFormatTable().Count();
    // Neither text touches a quoted cell, so there is no mark to clear and the format table must
    // not grow.
    type(f.dom, 5, 1, "12");
    type(f.dom, 6, 1, "text");
    EXPECT_EQ(formats, wb.CellFormatTable().Count());
}

TEST(CellValues, TypedFormulasAreStoredAsTokenBytes)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    // The cell starts with a plain number, so that typing the formula has a value to replace and
    // the last undo one to bring back.
    f.sheet().SetCellL(numberCell(0, 0, 9));
    type(f.dom, 0, 0, "=1+2");
    const TCell typed = cellAt(f.sheet(), 0, 0);
    ASSERT_GE(typed.formulaIndex, 0);
    // Typing stores the formula but does not calculate it, and the old 9 must not remain as if it
    // were the result.
    EXPECT_TRUE(typed.value.IsEmpty());
    // The extra parentheses around the vector are needed: braces do not stop the macro from
    // splitting its arguments at the commas inside them.
    EXPECT_EQ((std::vector<unsigned char>{0x1E, 0x01, 0x00, 0x1E, 0x02, 0x00, 0x03}),
              wb.FormulaTable().GetL(typed.formulaIndex)->TokenBytes());
    type(f.dom, 1, 0, "=SUM(A1:A3)");
    EXPECT_GE(cellAt(f.sheet(), 1, 0).formulaIndex, 0);
    // TODAY() in a General cell gives it the short date format.
    type(f.dom, 2, 0, "=TODAY()");
    TCellFormat format;
    wb.CellFormatTable().GetL(cellAt(f.sheet(), 2, 0).formatIndex, format);
    EXPECT_EQ(14, format.contentFormatIndex);

    // Text that is not a formula: the parser's code, nothing stored.
    const std::string before = sheetSnapshot(f.sheet());
    // The formula table is counted as well, because a formula added there but used by no cell need
    // not show up in the sheet's snapshot.
    const int formulas = wb.FormulaTable().Count();
    EXPECT_EQ(22538, codeOf([&] { type(f.dom, 5, 0, "=1+"); }));
    EXPECT_EQ(before, sheetSnapshot(f.sheet()));
    EXPECT_EQ(formulas, wb.FormulaTable().Count());
    // Three undos for the three formulas that were stored. The refused text must not have added a
    // step of its own, or these would stop short of the original 9.
    f.dom.Undo();
    f.dom.Undo();
    f.dom.Undo();
    EXPECT_TRUE(cellAt(f.sheet(), 0, 0) == numberCell(0, 0, 9));
}

TEST(CellValues, DateFunctionsGiveADateFormatUnlessOneIsThere)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    TB_CompoundCommand commands;
    // =TODAY() and =DATE(2009,7,6) as token bytes.
    const int today = TB_Command_Utils::AddFormula(wb, commands, new Formula({0x41, 0xDD, 0x00}, {}));
    const int date = TB_Command_Utils::AddFormula(
        wb, commands, new Formula({0x1E, 0xD9, 0x07, 0x1E, 0x07, 0x00, 0x1E, 0x06, 0x00, 0x41, 0x41, 0x00}, {}));
    const int sum = TB_Command_Utils::AddFormula(wb, commands, new Formula({0x1E, 0x01, 0x00}, {}));
    // A cell format that already shows a date, using number format 17, to test that it is not
    // overwritten.
    const int dated = [&] {
        TCellFormat format;
        wb.CellFormatTable().GetL(0, format);
        format.contentFormatIndex = 17;
        return wb.CellFormatTable().AddL(format);
    }();
    struct Case
    {
        int formula;
        int format;
        bool found;
        int expectedNumberFormat;
    };
    const std::vector<Case> cases = {
        {today, 0, true, 14}, {date, 0, true, 14}, {sum, 0, false, 0}, {today, dated, true, 17}};
    int row = 0;
    for (const Case& c : cases)
    {
        TCell cell(row, 1);
        cell.formulaIndex = c.formula;
        cell.formatIndex = c.format;
        f.sheet().SetCellL(cell);
        // The check looks at the formula alone and is true for the cell with format 17 as well.
        // Leaving that format in place is up to ApplyDateContentFormatIfNeeded, which changes
        // General to 14 but keeps 17.
        EXPECT_EQ(c.found, ContainsDateFunction(wb, 0, TCellRef(row, 1))) << row;
        if (c.found)
            ApplyDateContentFormatIfNeeded(wb, 0, TCellRef(row, 1), commands);
        TCellFormat format;
        wb.CellFormatTable().GetL(cellAt(f.sheet(), row, 1).formatIndex, format);
        EXPECT_EQ(c.expectedNumberFormat, format.contentFormatIndex) << row;
        ++row;
    }
    // Nothing was ever put in this cell. The check has to answer false for it and not fail for
    // want of a formula.
    EXPECT_FALSE(ContainsDateFunction(wb, 0, TCellRef(30, 1)));
}

// A typed formula takes the short date format when its value is the date
// DATE or TODAY gives (a day added or taken off too), not when such a date
// only goes into something else: =YEAR(TODAY()) is a year, and showed as
// 7/1/1905 in a date format.
TEST(CellValues, TypedFormulasWhoseValueIsADateTakeTheDateFormat)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    const struct
    {
        const char* formula;
        bool dated;
    } cases[] = {
        {"=TODAY()", true},
        {"=DATE(2009,1,31)", true},
        {"=(DATE(2009,1,31))", true},
        {"=TODAY()+7", true},
        {"=7+TODAY()", true},
        {"=TODAY()-1", true},
        {"=+TODAY()", true},
        {"=YEAR(TODAY())", false},
        {"=YEAR(DATE(2009,1,31))", false},
        {"=DAYS360(DATE(2009,1,31),DATE(2009,3,1))", false},
        {"=TODAY()-DATE(2009,1,1)", false},
        {"=TODAY()*2", false},
        {"=IF(A1,TODAY(),0)", false},
        {"=1+2", false},
    };
    int row = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        // Each formula goes into a new row, so no date format from an earlier case can be mistaken
        // for one given by this formula.
        type(f.dom, row, 0, c.formula);
        TCellFormat format;
        wb.CellFormatTable().GetL(cellAt(f.sheet(), row, 0).formatIndex, format);
        // 14 is the short date and 0 is General, the format a new cell starts with, so the false
        // cases show that typing left it alone.
        EXPECT_EQ(c.dated ? 14 : 0, format.contentFormatIndex);
        ++row;
    }
}

// A typed formula whose value is a date read from a cell (a day added or
// taken off too) takes that cell's date format, as a typed =A2+1 over a date
// does in both common suites; it once stayed a bare serial number. Two dates
// added or taken apart, or a date scaled, are plain numbers.
TEST(CellValues, TypedFormulasOverADateCellTakeItsFormat)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    f.dom.InsertWorksheet(utf8("Two"), 1);
    // Copies the default cell format with another number format and returns its index. Like the
    // SetCellL calls below it bypasses the document, so the undo at the end has only typed
    // formulas to take back.
    const auto withNumberFormat = [&](int numberFormat) {
        TCellFormat format;
        wb.CellFormatTable().GetL(0, format);
        format.contentFormatIndex = numberFormat;
        return wb.CellFormatTable().AddL(format);
    };
    TCell date = numberCell(0, 1, 45000); // B1: a date shown as mmm-yy
    date.formatIndex = withNumberFormat(17);
    f.sheet().SetCellL(date);
    f.sheet().SetCellL(numberCell(0, 2, 45000)); // C1: the same number, no format
    TCell other = numberCell(0, 1, 45100); // Two!B1: d-mmm
    other.formatIndex = withNumberFormat(16);
    // The same position on the second sheet has number format 16 instead of 17, so a lookup that
    // ignored the sheet in =Two!B1+1 would give itself away.
    f.sheet(1).SetCellL(other);
    const struct
    {
        const char* formula;
        int numberFormat;
    } cases[] = {
        {"=B1", 17},
        {"=B1+1", 17},
        {"=1+B1", 17},
        {"=(B1-7)", 17},
        {"=$B$1+C1", 17},
        {"=Two!B1+1", 16},
        {"=B1-B1", 0},
        {"=B1+B1", 0},
        {"=B1+TODAY()", 0},
        {"=B1*2", 0},
        {"=-B1", 0},
        {"=C1+1", 0},
        {"=YEAR(B1)", 0},
        {"=B1&\"\"", 0},
        {"=TODAY()+1", 14},
    };
    int row = 2;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.formula);
        type(f.dom, row, 0, c.formula);
        TCellFormat format;
        wb.CellFormatTable().GetL(cellAt(f.sheet(), row, 0).formatIndex, format);
        EXPECT_EQ(c.numberFormat, format.contentFormatIndex);
        ++row;
    }
    // One undo takes the format back with the formula.
    f.dom.Undo();
    // row has already moved past the last case, hence the - 1. That cell got number format 14 from
    // =TODAY()+1 and must be back at cell format 0.
    EXPECT_EQ(0, cellAt(f.sheet(), row - 1, 0).formatIndex);
}

TEST(CellValues, ClearingTakesFormatsContentsAndRowOrColumnFormats)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    TCell formatted = numberCell(1, 1, 5);
    formatted.formatIndex = 3;
    sheet.SetCellL(formatted);
    TCell other = numberCell(2, 1, 6);
    other.formatIndex = 3;
    sheet.SetCellL(other);
    sheet.SetCellL(numberCell(4, 2, 7));
    // Column C has both a size and a format, so that clearing its formats can be seen to leave the
    // size alone.
    sheet.Columns().Set(2, 2, TRowColInfo(900, 5, 0, false));
    CellRangeCollectionPtr b2(new CellRangeCollection(TCellRefEx(1, 1, &sheet)));
    CellRangeCollectionPtr b3(new CellRangeCollection(TCellRefEx(2, 1, &sheet)));
    CellRangeCollectionPtr columnC(new CellRangeCollection());
    // The range runs from row 0 to kMaxRow, a whole column. That is what makes the clear below
    // reach the column's own format as well as the cells in it.
    columnC->push_back(TCellRangeEx(TCellRange(0, 2, kMaxRow, 2), &sheet, &sheet));

    // The setup wrote straight to the sheet and left no undo steps, so undoing everything at the
    // end leads back to exactly this state.
    const std::string before = sheetSnapshot(sheet);
    // The first flag clears formats and the second contents. With both set nothing is left of the
    // cell, so it is gone from the sheet.
    TB_Operation_Clear both(0, b2, true, true);
    f.dom.Execute(both, new TB_EditContext_ModifyValues(&sheet, b2));
    EXPECT_TRUE(sheet.IsCellEmpty(1, 1));
    TB_Operation_Clear contents(0, b3, false, true);
    f.dom.Execute(contents, new TB_EditContext_ModifyValues(&sheet, b3));
    // Only the contents were cleared. The cell therefore stays, without a value but with its
    // format 3.
    EXPECT_EQ(3, cellAt(sheet, 2, 1).formatIndex);
    EXPECT_TRUE(cellAt(sheet, 2, 1).value.IsEmpty());
    TB_Operation_Clear column(0, columnC, true, false);
    f.dom.Execute(column, new TB_EditContext_ModifyValues(&sheet, columnC));
    // The reverse case: formats are cleared and contents kept, so the cell with 7 must still be
    // there.
    EXPECT_TRUE(sheet.IsCellEmpty(4, 2) == false);
    EXPECT_EQ(0, cellAt(sheet, 4, 2).formatIndex);
    ASSERT_NE(nullptr, sheet.Columns().Find(2));
    EXPECT_EQ(0, sheet.Columns().Find(2)->cellFormatIndex);
    EXPECT_EQ(900, sheet.Columns().Find(2)->size);

    // Every clear undone restores the cells exactly.
    while (f.dom.CanUndo())
        f.dom.Undo();
    EXPECT_EQ(before, sheetSnapshot(sheet));
    (void)wb;
}

TEST(CellValues, UndoRestoresEveryTypedCellExactly)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    int stored = 0;
    // The counter goes up when the document stores an undo step, which is how the loop learns
    // whether the typing left anything to undo.
    f.dom.SetUndoObserver(new StoreCounter(stored));
    std::mt19937 random(48);
    const std::vector<std::string> texts = {"12", "x", "", "true", "$5", "1/2/45", "10:30 PM", "5 " + kEuro,
                                            "=",  "1,234", "apple", "=1+2", "=TODAY()", "=A1*2"};
    for (int round = 0; round < 40; ++round)
    {
        // Forty rounds share twelve cells, so many texts land on cells that already hold a value,
        // a formula or a format.
        const int row = static_cast<int>(random() % 4);
        const int col = static_cast<int>(random() % 3);
        const TCell before = cellAt(f.sheet(), row, col);
        const int strings = static_cast<int>(wb.StringTable().Count());
        const int formats = wb.CellFormatTable().Count();
        const std::string typed = texts[random() % texts.size()];
        const int storedBefore = stored;
        type(f.dom, row, col, typed);
        const TCell after = cellAt(f.sheet(), row, col);
        // If typing stored no step, Undo would take back one from an earlier round and the
        // comparison would be meaningless.
        if (stored == storedBefore)
            continue;
        f.dom.Undo();
        const TCell undone = cellAt(f.sheet(), row, col);
        EXPECT_TRUE(before == undone) << round << " " << typed << " f" << before.formatIndex << "/" << undone.formatIndex
                                      << " x" << before.formulaIndex << "/" << undone.formulaIndex << " t"
                                      << before.value.type << "/" << undone.value.type;
        // Undo may leave the strings and formats it no longer needs in the tables, but there must
        // never be fewer than before, since other cells refer to them by index.
        EXPECT_GE(static_cast<int>(wb.StringTable().Count()), strings);
        EXPECT_GE(wb.CellFormatTable().Count(), formats);
        // Redo does more than check itself: it leaves the typed text in place, so later rounds
        // build on a changing sheet.
        f.dom.Redo();
        EXPECT_TRUE(after == cellAt(f.sheet(), row, col)) << round;
    }
}

TEST(CellValues, MatchedDatePatternsBecomeNumberFormatCodes)
{
    // The left side uses the locale's date-pattern letters, the right side number format codes.
    // EEEE becomes dddd, a single y becomes yyyy while yy stays, and a becomes AM/PM. Text in
    // single quotes moves into double quotes, where a doubled apostrophe becomes one: 'o''clock'
    // gives "o'clock".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"M/d/yy", "M/d/yy"},
        {"h:mm a", "h:mm AM/PM"},
        {"MMM d, y", "MMM d, yyyy"},
        {"EEEE, MMMM d, y", "dddd, MMMM d, yyyy"},
        {"EEE d.M.yyyy", "ddd d.M.yyyy"},
        {"d 'de' MMMM 'de' y", "d \"de\" MMMM \"de\" yyyy"},
        {"HH:mm:ss", "HH:mm:ss"},
        {"h 'o''clock' a", "h \"o'clock\" AM/PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, narrowText(TB_CellUtil::DateCodeFromPattern(utf8(c.first)))) << c.first;
}

TEST(CellValues, GermanNumbersAndAmounts)
{
    // Declared before the fixture, so the German locale is in force while the document is built,
    // used and destroyed, and is put back only afterwards.
    const zvsheet::ScopedLocale german("de_DE");
    DocFixture f;
    type(f.dom, 0, 0, "1.234,5");
    type(f.dom, 1, 0, "12,5");
    type(f.dom, 2, 0, "1.234,50 " + kEuro);
    EXPECT_EQ(1234.5, cellAt(f.sheet(), 0, 0).value.GetNumber());
    EXPECT_EQ(12.5, cellAt(f.sheet(), 1, 0).value.GetNumber());
    const TCell amount = cellAt(f.sheet(), 2, 0);
    EXPECT_EQ(1234.5, amount.value.GetNumber());
    // Format codes group with ',' whatever the locale: the amount shows as
    // typed.
    EXPECT_EQ("#,##0.00\"" + kEuro + "\"_);[Red]\\(#,##0.00\"" + kEuro + "\"\\)", codeOfCell(f.workbook(), amount));
    GridContentFormatter formatter(CWorkbook::E1900, nullptr);
    TCellFormat format;
    f.workbook().CellFormatTable().GetL(amount.formatIndex, format);
    std::unique_ptr<FormattedContent> shown(
        formatter(amount.value, f.workbook().FormatTable().GetL(format.contentFormatIndex), false));
    // The separators come out in German style although the code has them the other way round. The
    // blank typed before the euro sign is not part of the code, so it does not come back.
    EXPECT_EQ("1.234,50" + kEuro, narrowText(shown->Text()));
}

TEST(CellValues, PastedFormulaBytesMoveTheirRelativeReferences)
{
    DocFixture f;
    CWorkbook& wb = f.workbook();
    ISpreadSheet& sheet = f.sheet();
    TCell old = numberCell(4, 3, 9);
    old.formatIndex = 3;
    sheet.SetCellL(old);
    // =A1+$B$2 copied from B2.
    const unsigned char bytes[] = {0x24, 0x00, 0x00, 0x00, 0xC0, 0x24, 0x01, 0x00, 0x01, 0x00, 0x03};
    // tokens is the length of the token stream and total that of the whole buffer; they are passed
    // separately so that a call can make them disagree. The operation gets a heap copy, at least
    // one byte long even for no data, and B2 as the place the formula was copied from.
    auto paste = [&](const unsigned char* data, unsigned tokens, unsigned total, TCellRef to) {
        unsigned char* copy = new unsigned char[total ? total : 1];
        std::copy(data, data + total, copy);
        TB_Operation_SetCellFormula op(0, to, TCellRef(1, 1), tokens, total, copy);
        f.dom.Execute(op, new TB_EditContext_EditCellValue(&sheet, to));
    };
    const TCell before = cellAt(sheet, 4, 3);
    paste(bytes, sizeof bytes, sizeof bytes, TCellRef(4, 3));
    const TCell pasted = cellAt(sheet, 4, 3);
    ASSERT_GE(pasted.formulaIndex, 0);
    // Pasting a formula replaces the 9 but keeps the format of the cell it lands on.
    EXPECT_EQ(3, pasted.formatIndex);
    EXPECT_TRUE(pasted.value.IsEmpty());
    // Three rows down and two columns right: =C4+$B$2.
    const std::vector<unsigned char> expected = {0x24, 0x03, 0x00, 0x02, 0xC0, 0x24, 0x01, 0x00, 0x01, 0x00, 0x03};
    EXPECT_EQ(expected, wb.FormulaTable().GetL(pasted.formulaIndex)->TokenBytes());
    // The target held a value and a format before the paste, so the comparison covers both.
    f.dom.Undo();
    EXPECT_TRUE(before == cellAt(sheet, 4, 3));

    // Garbage the move cannot read goes in unmoved; lengths that do not fit
    // fail with 22541 and change nothing; no bytes do nothing.
    const unsigned char garbage[] = {0xFF, 0x24, 0x00};
    paste(garbage, sizeof garbage, sizeof garbage, TCellRef(6, 6));
    const TCell unmoved = cellAt(sheet, 6, 6);
    ASSERT_GE(unmoved.formulaIndex, 0);
    EXPECT_EQ(std::vector<unsigned char>(garbage, garbage + 3), wb.FormulaTable().GetL(unmoved.formulaIndex)->TokenBytes());
    const std::string snapshot = sheetSnapshot(sheet);
    // Eleven token bytes are claimed in a buffer of four, which must be refused before anything is
    // stored.
    EXPECT_EQ(22541, codeOf([&] { paste(bytes, sizeof bytes, 4, TCellRef(7, 7)); }));
    // codeOf gives 0 when nothing is thrown, so an empty paste is accepted quietly; the snapshot
    // below shows that neither call touched the sheet.
    EXPECT_EQ(0, codeOf([&] { paste(bytes, 0, 0, TCellRef(7, 7)); }));
    EXPECT_EQ(snapshot, sheetSnapshot(sheet));
}

}  // namespace cell_value_test
