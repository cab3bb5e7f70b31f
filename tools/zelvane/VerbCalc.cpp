// zelvane calc [--locale L] CELL=TEXT ...: types each TEXT into CELL ("A1" or
// "Sheet2!B3") of a new workbook with the sheets Sheet1 to Sheet3, as a user
// does, keeping the dependency graph current and recalculating after each
// entry; then prints every stored cell as "Sheet1!A1", a tab and the text the
// grid shows, sheet by sheet, row by row.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/testsupport/RecalcWiring.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/CsStringUtf8.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>

namespace {

using zelvane::fromUtf8;
using zelvane::toUtf8;

using namespace ORX::TB_Engine;

// Turns a zero-based column into its letters, the inverse of the letter loop in parseCell. The
// letters have no zero digit, so n is one-based and 1 is taken off before each division. Column 27
// starts with n = 28: 27 % 26 = 1 gives 'B', then n = 27 / 26 = 1 gives 'A' in front, so "AB".
// Column 25 gives "Z" and stops.
std::string columnName(int col)
{
    std::string name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

// "A1" on the first sheet or "Name!A1"; false for anything else.
bool parseCell(const CWorkbook& workbook, const std::string& text, int& sheet, int& row, int& col)
{
    std::string position = text;
    sheet = 0;
    // The last '!' separates the sheet from the position, so a sheet name may itself contain one.
    const size_t bang = text.rfind('!');
    if (bang != std::string::npos)
    {
        const std::string name = text.substr(0, bang);
        // -1 marks a name not found yet. The comparison below is exact, including case, and a name
        // without a match rejects the entry instead of falling back to the first sheet.
        sheet = -1;
        for (int i = 0; i < workbook.SheetCount(); ++i)
            if (toUtf8(workbook.Sheet(i)->Name()) == name)
                sheet = i;
        if (sheet < 0)
            return false;
        position = text.substr(bang + 1);
    }
    size_t i = 0;
    col = 0;
    // Reads at most three letters in either case (| 0x20 folds to lower case) as a one-based
    // number, which keeps col small: "AB" gives 1, then 1 * 26 + 2 = 28.
    while (i < position.size() && i < 3 && ((position[i] >= 'A' && position[i] <= 'Z') ||
                                            (position[i] >= 'a' && position[i] <= 'z')))
        col = col * 26 + ((position[i++] | 0x20) - 'a' + 1);
    // Needs at least one letter and one to five digits; the digit limit keeps row at 99999 or
    // less, so the sum below cannot overflow. col is still one-based here, hence kMaxCol + 1.
    if (i == 0 || col > kMaxCol + 1 || i == position.size() || position.size() - i > 5)
        return false;
    row = 0;
    for (; i < position.size(); ++i)
    {
        if (position[i] < '0' || position[i] > '9')
            return false;
        row = row * 10 + (position[i] - '0');
    }
    // From here both are zero-based. "A0" becomes row -1 and fails the range check below.
    col -= 1;
    row -= 1;
    return row >= 0 && row <= kMaxRow && col >= 0 && col <= kMaxCol;
}

// What the grid shows: the value under the cell's number format.
std::string gridText(const CWorkbook& workbook, IWorkbookStrings& strings, const TCell& cell)
{
    const TCellData& value = cell.value;
    // Errors and booleans are shown as words from the workbook strings, whatever the cell's number
    // format; string 0 is the word for true and 1 the one for false.
    if (value.type == TCellData::EError || value.type == TCellData::EBoolean)
    {
        const int id = value.type == TCellData::EError ? ErrorKindStringId(value.GetErrorKind())
                                                       : (value.GetBoolean() ? 0 : 1);
        std::unique_ptr<CsString> word(strings.CreateWorkbookString(id));
        return word ? toUtf8(*word) : std::string();
    }
    if (value.IsEmpty())
        return "";
    // A format that cannot be looked up leaves this null, and the value is then shown under
    // General instead of ending the listing.
    const ExcelContentFormat* format = nullptr;
    try
    {
        TCellFormat cellFormat;
        workbook.CellFormatTable().GetL(cell.formatIndex, cellFormat);
        format = workbook.FormatTable().GetL(cellFormat.contentFormatIndex);
    }
    catch (const CsException&)
    {
        format = nullptr;
    }
    const ExcelContentFormat general(0, fromUtf8("General"));
    GridContentFormatter formatter(workbook.GetDateSystem(), &workbook.StringTable());
    std::unique_ptr<FormattedContent> content(formatter(value, format ? format : &general, false));
    return content ? toUtf8(content->Text()) : std::string();
}

int runCalc(const std::vector<std::string>& args)
{
    std::string locale = "en_US";
    std::vector<std::string> entries;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // The option may stand before, between or after the entries; when it is repeated, the last
        // one counts for all of them.
        if (args[i] == "--locale")
        {
            if (i + 1 >= args.size())
                return zelvane::fail("--locale needs a locale name");
            locale = args[++i];
        }
        else
            entries.push_back(args[i]);
    }
    if (entries.empty())
        return zelvane::fail("usage: calc [--locale L] CELL=TEXT ...");
    // Set before the workbook exists, so one locale and one fixed time zone hold for every entry
    // and for the printed texts.
    SetDefaultLocale(locale.c_str());
    SetDefaultTimeZone("Etc/UTC");

    // dom is built on strings and engine, so they are declared first and destroyed after it.
    DefaultWorkbookStrings strings;
    TB_DependencyRecalcEngine engine;
    Tabulor_DOM dom(strings, engine);
    dom.CreateWorkbook();
    dom.InsertWorksheet(fromUtf8("Sheet2"), 1);
    dom.InsertWorksheet(fromUtf8("Sheet3"), 2);
    // Must be in place before the first entry is executed, since the loop below makes no
    // recalculation call of its own.
    zvsheet::RecalcWiring wiring(dom);
    CWorkbook& workbook = *dom.Workbook();

    for (const std::string& entry : entries)
    {
        // The first '=' ends the cell name and the rest is the typed text: "A1==B1*2" enters the
        // formula "=B1*2" into A1.
        const size_t equals = entry.find('=');
        int sheet = 0, row = 0, col = 0;
        // A bad entry ends the verb before anything is printed, even if earlier entries were
        // accepted, because the listing starts only after the last one.
        if (equals == std::string::npos || !parseCell(workbook, entry.substr(0, equals), sheet, row, col))
            return zelvane::fail(entry + ": not CELL=TEXT with a cell such as A1 or Sheet2!B3");
        const TCellRef cell(row, col);
        TB_Operation_SetCellValue operation(sheet, cell, fromUtf8(entry.substr(equals + 1)));
        try
        {
            dom.Execute(operation,
                        TB_EditContextPtr(new TB_EditContext_EditCellValue(workbook.Sheet(sheet), cell)));
        }
        catch (const CsException& e)
        {
            return zelvane::fail(entry + ": cannot be entered (error " + std::to_string(e.m_code) + ")");
        }
    }

    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        const ISpreadSheet& sheet = *workbook.Sheet(s);
        const std::string prefix = toUtf8(sheet.Name()) + "!";
        // Visits stored cells only, so cells that were never filled print no line. Row and column
        // are zero-based: row 0, column 0 of the first sheet is printed as "Sheet1!A1".
        for (const auto& stored : sheet)
            std::printf("%s%s%d\t%s\n", prefix.c_str(), columnName(stored.second.Col()).c_str(),
                        stored.second.Row() + 1, gridText(workbook, strings, stored.second).c_str());
    }
    return 0;
}

const zelvane::VerbRegistrar registerCalc({"calc", "[--locale L] CELL=TEXT ...",
                                           "types texts into cells of a new workbook and prints the recalculated cells",
                                           runCalc});

} // namespace
