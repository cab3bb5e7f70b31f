// The grid and editor texts of a cell, and find in a worksheet.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/testsupport/LocalePinning.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_Command.h"
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
#include "engines/spreadsheet/workbook/TB_FindUtil.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace cell_text_test {

using namespace ORX::TB_Engine;

namespace {

CsString utf16(const std::string& s)
{
    const ORX::zvstring units = ORX::FromUtf8(s);
    CsString t;
    if (!units.empty())
        t.append(units.data(), static_cast<uint32_t>(units.size()));
    return t;
}

std::string narrow(const CsString* s)
{
    std::unique_ptr<const CsString> owned(s);
    return owned ? ORX::ToUtf8(owned->m_pBuffer, owned->m_ulCount) : "(null)";
}

// A new document's workbook and helpers to fill its first sheet.
struct Sheet
{
    Sheet() : workbook(WorkbookFactory::CreateL(strings, functions)) {}

    ISpreadSheet& sheet() { return *workbook->Sheet(0); }

    int format(const std::string& code)
    {
        TB_CompoundCommand commands;
        TCellFormat f;
        workbook->CellFormatTable().GetL(0, f);
        f.contentFormatIndex = TB_Command_Utils::AddContentFormat(*workbook, commands, utf16(code));
        return workbook->CellFormatTable().AddL(f);
    }
    void set(int row, int col, const TCellData& value, int formatIndex = 0, int formulaIndex = -1)
    {
        TCell cell(row, col);
        cell.value = value;
        cell.formatIndex = formatIndex;
        cell.formulaIndex = formulaIndex;
        sheet().SetCellL(cell);
    }
    void setText(int row, int col, const std::string& s)
    {
        set(row, col, TCellData::String(workbook->StringTable().AddL(new CsString(utf16(s)))));
    }
    void setFormula(int row, int col, const std::string& typed, const TCellData& value)
    {
        std::unique_ptr<Formula> f(new Formula);
        f->InitializeFromText(utf16(typed), sheet());
        set(row, col, value, 0, workbook->FormulaTable().AddL(f.release()));
    }

    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook;
};

std::string editText(Sheet& s, int row, int col)
{
    return narrow(TCellFacade(s.sheet(), TCellRef(row, col)).GetCellTextForEditing());
}

} // namespace

TEST(CellFacade, DisplayAndEditTexts)
{
    Sheet s;
    const int percent = s.format("0%");
    const int negatives = s.format("0;(0)");
    const int date = s.format("m/d/yyyy h:mm");
    s.set(0, 0, TCellData::Boolean(true));
    s.set(0, 1, TCellData::Boolean(false));
    s.set(0, 2, TCellData::Error(9));
    s.set(0, 3, TCellData::Error(TCellData::EDivZero));
    s.setText(0, 4, "say \"hi\"");
    s.set(1, 0, TCellData::Number(0.25), percent);
    s.set(1, 1, TCellData::Number(1234.5));
    s.set(1, 2, TCellData::Number(-5), negatives);
    s.setFormula(1, 3, "=SUM(A1:A3)", TCellData::Number(6));
    s.set(1, 4, TCellData::Empty(TCellData::EEmptyAlt), percent);
    struct Case
    {
        int row, col;
        const char* shown;
        const char* edited;
    } cases[] = {
        {0, 0, "TRUE", "TRUE"},
        {0, 1, "FALSE", "FALSE"},
        {0, 2, "#ERR", "#ERR"},
        {0, 3, "#DIV/0!", "#DIV/0!"},
        {0, 4, "say \"hi\"", "say \"hi\""},
        {1, 0, "25%", "0.25"},
        {1, 1, "1234.5", "1234.5"},
        {1, 2, "(5)", "-5"},
        {1, 3, "6", "=SUM(A1:A3)"},
        {1, 4, "", ""},
        {7, 7, "", ""},
    };
    for (const Case& c : cases)
    {
        const TCellFacade facade(s.sheet(), TCellRef(c.row, c.col));
        EXPECT_EQ(c.shown, narrow(facade.GetCellTextForDisplay(false))) << c.row << "," << c.col;
        EXPECT_EQ(c.shown, narrow(facade.GetCellTextForCompare(false))) << c.row << "," << c.col;
        EXPECT_EQ(c.edited, narrow(facade.GetCellTextForEditing())) << c.row << "," << c.col;
    }
    // The flag reaches the formatter, which then keeps the minus sign.
    EXPECT_EQ("-5", narrow(TCellFacade(s.sheet(), TCellRef(1, 2)).GetCellTextForDisplay(true)));

    // Dates and times are edited as one text that types back; numbers
    // outside the calendar as numbers.
    struct DateCase
    {
        double serial;
        const char* en;
        const char* de;
    } dates[] = {
        {40000.5, "7/6/2009, 12:00:00 PM", "06.07.2009, 12:00:00"},
        {40000, "7/6/2009", "06.07.2009"},
        {0.25, "6:00:00 AM", "06:00:00"},
        {40000.99999999, "7/7/2009", "07.07.2009"},
        {2958465.5, "12/31/9999, 12:00:00 PM", "31.12.9999, 12:00:00"},
        {-1, "-1", "-1"},
        {2958466, "2958466", "2958466"},
        {59.5, "2/28/1900, 12:00:00 PM", "28.02.1900, 12:00:00"},
        {60, "60", "60"},
        {60.75, "60.75", "60,75"},
        {59.999999999, "59.999999999", "59,999999999"},
        {61, "3/1/1900", "01.03.1900"},
    };
    for (const DateCase& d : dates)
    {
        s.set(2, 0, TCellData::Number(d.serial), date);
        EXPECT_EQ(d.en, editText(s, 2, 0)) << d.serial;
        const zvsheet::ScopedLocale german("de_DE");
        EXPECT_EQ(d.de, editText(s, 2, 0)) << d.serial;
    }
    // A cell pointing past the format table fails as the table does.
    s.set(3, 0, TCellData::Number(1), kMaxCellFormats - 1);
    EXPECT_THROW(TCellFacade(s.sheet(), TCellRef(3, 0)).GetCellTextForDisplay(false), CsException);
}

// Check: random serials with times of day, in a date format, edited and typed
// back give the same serial to the second.
TEST(CellFacade, DateEditTextsTypeBack)
{
    Sheet s;
    const int date = s.format("yyyy-mm-dd");
    std::mt19937 random(45);
    std::uniform_real_distribution<double> serials(0, 2958466);
    for (const char* locale : {"en_US", "de_DE"})
    {
        const zvsheet::ScopedLocale scoped(locale);
        for (int i = 0; i < 1000; ++i)
        {
            double serial = serials(random);
            if (i % 10 == 0)
                serial -= std::floor(serial); // a time alone
            s.set(0, 0, TCellData::Number(serial), date);
            const std::string text = editText(s, 0, 0);
            double back = -1;
            ASSERT_TRUE(TB_CellUtil::ParseDateTimeValue(utf16(text), *s.workbook, back)) << locale << " " << text;
            EXPECT_NEAR(std::round(serial * 86400), std::round(back * 86400), 0.5) << locale << " " << text;
        }
    }
}

TEST(FindUtil, NextAndPreviousInWorksheet)
{
    Sheet s;
    s.setText(0, 0, "xxABCyy");                                 // A1
    s.setText(2, 1, "sum of");                                  // B3
    s.setFormula(1, 3, "=SUM(A1:A3)", TCellData::Number(6));    // D2
    s.set(0, 4, TCellData::Number(0.25), s.format("0%"));       // E1
    s.setText(4, 2, "abc");                                     // C5
    ISpreadSheet* sheet = &s.sheet();
    struct Case
    {
        const char* find;
        int lookIn, action;
        int row, col;
        bool next;
        int foundRow, foundCol; // -1: nothing
    } cases[] = {
        {"abc", 0, 0, 1, 1, true, 4, 2},    // B2 → C5
        {"abc", 0, 0, 1, 1, false, 0, 0},   // B2 ← A1
        {"abc", 0, 0, 4, 2, true, -1, -1},  // from C5 nothing, no wrap
        {"abc", 0, 0, 0, 0, false, -1, -1}, // nothing before A1
        {"xxabc", 0, 0, 0, 0, true, -1, -1},  // the start is not tested
        {"abc", 0, 0, 5, 5, true, 0, 0},    // from the area's corner: all
        {"abc", 0, 0, 100, 0, true, 0, 0},  // from outside: all
        {"abc", 0, 0, 6, 0, false, 4, 2},   // backwards from below
        {"25%", 0, 0, 0, 0, true, 0, 4},    // the shown text
        {"0.25", 0, 0, 0, 0, true, -1, -1}, // not the stored value
        {"sum", 1, 0, 0, 0, true, 1, 3},    // formulas only
        {"sum", 0, 0, 0, 0, true, 2, 1},    // D2 shows 6
        {"sum", 2, 0, 0, 0, true, 1, 3},    // D2's formula, then B3
        {"sum", 2, 1, 0, 0, true, 2, 1},    // replacing: formula cells skipped
        {"6", 0, 0, 0, 0, true, 1, 3},
        {"6", 0, 1, 0, 0, true, -1, -1},
        {"sum", 3, 0, 0, 0, true, -1, -1},  // unknown where-to-look
        {"", 0, 0, 0, 0, true, -1, -1},
    };
    for (const Case& c : cases)
    {
        TB_FindReplaceInfo info;
        info.findText = utf16(c.find);
        info.lookIn = c.lookIn;
        info.action = c.action;
        TB_FindUtil find(info, *s.workbook, TCellRefEx(c.row, c.col, sheet));
        const TCellRefEx found = c.next ? find.FindNextInWorksheet() : find.FindPreviousInWorksheet();
        if (c.foundRow < 0)
        {
            EXPECT_FALSE(found.IsValid()) << c.find << " from " << c.row << "," << c.col;
            EXPECT_EQ(-1, found.row);
            EXPECT_EQ(nullptr, found.sheet);
        }
        else
        {
            EXPECT_TRUE(found.IsValid() && found.sheet == sheet && found.row == c.foundRow && found.col == c.foundCol)
                << c.find << " from " << c.row << "," << c.col << " gave " << found.row << "," << found.col;
        }
    }

    // A range search from the middle: after the start, then up to and
    // including it.
    TB_FindReplaceInfo info;
    info.findText = utf16("abc");
    TB_FindUtil find(info, *s.workbook, TCellRefEx(0, 0, sheet));
    const TCellRange area(0, 0, 4, 4);
    EXPECT_EQ(4, find.FindInRange(*sheet, TCellRef(2, 0), area, TB_FindUtil::ESearchAll).row);
    EXPECT_EQ(0, find.FindInRange(*sheet, TCellRef(2, 0), area, TB_FindUtil::ESearchUpToStart).row);
    EXPECT_EQ(0, find.FindInRange(*sheet, TCellRef(0, 0), area, TB_FindUtil::ESearchUpToStart).row);
    EXPECT_FALSE(find.FindInRange(*sheet, TCellRef(2, 0), TCellRange(0, 1, 4, 1), TB_FindUtil::ESearchAll).IsValid());

    // An empty worksheet has nothing to find.
    Sheet empty;
    TB_FindUtil none(info, *empty.workbook, TCellRefEx(0, 0, &empty.sheet()));
    EXPECT_FALSE(none.FindNextInWorksheet().IsValid());
    EXPECT_FALSE(none.FindPreviousInWorksheet().IsValid());
}

}  // namespace cell_text_test
