/*
 * Turns one stored cell into the text shown in the grid, used for comparing, or put into the
 * editor. The constructor copies the cell once, so a later change to the sheet's cell doesn't
 * reach an existing object, while the workbook's tables are read afresh on each call. Display goes
 * through the number format. Editing prefers the formula and otherwise picks a form by value type.
 * The sheet is held by reference and has to outlive the object.
 */
#include "engines/spreadsheet/workbook/TCellFacade.h"

#include <cmath>
#include <memory>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

namespace {

// The serial of 9999-12-31 plus one: later numbers are no date.
const double kFirstSerialAfterLastDate = 2958466.0;

// Serial 60 of the 1900 system is the 29 February 1900 that the calendar
// lacks: no date text types back to it (2/28/1900 is 59), so it is edited as
// its number. Taken to the second, as the date text would be.
bool isMissingLeapDay(double serial, CWorkbook::TDateSystem system)
{
    // Rounding to whole seconds comes before the floor, so a serial a hair under the day counts as
    // the day: 59.999999 is 5183999.91 seconds, rounds to 5184000 and gives 60.
    const double day = std::floor(std::round(serial * 86400.0) / 86400.0);
    return system != CWorkbook::E1904 && day == 60.0;
}

// Never returns null: without a provider, or when it has no word for the id, the caller gets an
// empty text to own.
CsString* workbookString(const CWorkbook& workbook, int id)
{
    const IWorkbookStrings* strings = workbook.StringProvider();
    CsString* word = strings ? strings->CreateWorkbookString(id) : nullptr;
    return word ? word : new CsString;
}

// Two lookups: the cell's formatIndex finds its cell format, whose contentFormatIndex then finds
// the number format.
const ExcelContentFormat* numberFormatOf(const CWorkbook& workbook, const TCell& cell)
{
    TCellFormat format;
    workbook.CellFormatTable().GetL(cell.formatIndex, format);
    return workbook.FormatTable().GetL(format.contentFormatIndex);
}

// A date-formatted number as one text that typing it back gives again, to
// the second: the date from day 1 on, the time when there is one.
CsString* dateEditText(double serial, CWorkbook::TDateSystem system)
{
    // Work in whole seconds so that the date and time tests agree with each other: 1.5 is 129600
    // seconds, a date with 43200 seconds of time; 2.0 leaves no remainder and shows the date
    // alone; 0.25 is below day 1 and shows the time alone.
    const double seconds = std::round(serial * 86400.0);
    const double rounded = seconds / 86400.0;
    const bool withDate = rounded >= 1.0;
    const bool withTime = std::fmod(seconds, 86400.0) != 0.0;
    TB_Time time(rounded, system);
    const int micro = time.Microsecond();
    // A second is seldom an exact binary fraction of a day, so the conversion can land slightly
    // off. Snap to the nearest second: 999998 microseconds gain 2, 3 microseconds are taken away.
    if (micro != 0)
        time.AddMicroseconds(micro >= 500000 ? 1000000 - micro : -micro);
    return new CsString(time.FormatForEditing(withDate, withTime));
}

} // namespace

TCellFacade::TCellFacade(const ISpreadSheet& sheet, const TCellRef& ref) : m_sheet(sheet), m_cell(ref)
{
    // The cell already carries ref from the initializer, which is how the sheet knows the position
    // to read.
    m_sheet.GetCellCopy(m_cell);
}

CsString* TCellFacade::GetCellTextForDisplay(bool keepSign) const
{
    const CWorkbook& workbook = m_sheet.Workbook();
    switch (m_cell.value.type)
    {
    case TCellData::ENumber:
    case TCellData::EString:
    {
        // Strings take this path too, since a number format can also shape text. The value holds
        // only an index for a string, hence the string table handed to the formatter.
        const ExcelContentFormat* format = numberFormatOf(workbook, m_cell);
        GridContentFormatter formatter(workbook.GetDateSystem(), &workbook.StringTable());
        std::unique_ptr<FormattedContent> content(formatter(m_cell.value, format, keepSign));
        return new CsString(content->Text());
    }
    case TCellData::EBoolean:
        return workbookString(workbook, m_cell.value.GetBoolean() ? 0 : 1);
    case TCellData::EError:
        return workbookString(workbook, ErrorKindStringId(m_cell.value.GetErrorKind()));
    default:
        return new CsString;
    }
}

CsString* TCellFacade::GetCellTextForCompare(bool keepSign) const
{
    // Comparison sees the formatted text, so different values that display alike compare as the
    // same.
    return GetCellTextForDisplay(keepSign);
}

CsString* TCellFacade::GetCellTextForEditing() const
{
    const CWorkbook& workbook = m_sheet.Workbook();
    // A negative index means no formula. If the table yields none for the index, the stored value
    // is edited instead.
    if (m_cell.formulaIndex >= 0)
    {
        if (const Formula* formula = workbook.FormulaTable().GetL(m_cell.formulaIndex))
            return formula->BuildStringForDisplayPurposes(m_sheet, m_cell.Ref());
    }
    switch (m_cell.value.type)
    {
    case TCellData::EString:
    {
        const CsString* text = workbook.StringTable().GetL(m_cell.value.GetStringIndex());
        std::unique_ptr<CsString> shown(new CsString);
        // A text typed after an apostrophe is edited with it again.
        TCellFormat format;
        // The index is checked against the table first, so a cell whose format isn't there merely
        // loses the apostrophe and keeps its text.
        if (m_cell.formatIndex >= 0 && m_cell.formatIndex < workbook.CellFormatTable().Count())
        {
            workbook.CellFormatTable().GetL(m_cell.formatIndex, format);
            if (format.quotePrefix)
                shown->append(static_cast<unsigned short>('\''));
        }
        if (text)
            shown->append(*text);
        return shown.release();
    }
    case TCellData::EBoolean:
        return workbookString(workbook, m_cell.value.GetBoolean() ? 0 : 1);
    case TCellData::EError:
        return workbookString(workbook, ErrorKindStringId(m_cell.value.GetErrorKind()));
    case TCellData::ENumber:
    {
        const double number = m_cell.value.GetNumber();
        const ExcelContentFormat* format = numberFormatOf(workbook, m_cell);
        // Only serials that a date text can reproduce go this way. Negative numbers, those past
        // the last date and the missing leap day fall through and are edited as plain numbers,
        // even under a date format.
        if (format && format->IsDateFormat() && number >= 0 && number < kFirstSerialAfterLastDate &&
            !isMissingLeapDay(number, workbook.GetDateSystem()))
            return dateEditText(number, workbook.GetDateSystem());
        std::unique_ptr<CsString> text(new CsString);
        AppendNum(*text, number);
        return text.release();
    }
    default:
        return new CsString;
    }
}

} // namespace TB_Engine
} // namespace ORX
