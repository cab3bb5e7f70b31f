// zelvane xls-open FILE [--password P]: opens an .xls workbook as the
// spreadsheet application does (protection check, load into the engine)
// and lists it: per sheet "Name<TAB>used range" ("empty", or "chart" for a
// chart sheet), then each cell in row order as
// "Name!A1<TAB>type<TAB>display text<TAB>formula text". TAB, LF and CR in
// texts are written as \t, \n, \r. The password is never printed and is
// wiped after use.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/XlsOpen.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace ORX::TB_Engine;

std::string utf8(const CsString* s)
{
    return s && s->m_pBuffer ? ORX::ToUtf8(s->m_pBuffer, s->m_ulCount) : std::string();
}

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string address(int row, int col)
{
    std::string letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string workbookString(const CWorkbook& workbook, int id)
{
    std::unique_ptr<CsString> word(workbook.StringProvider()->CreateWorkbookString(id));
    return utf8(word.get());
}

// The value as the grid shows it, through the workbook's formatter (general
// for a cell without a number format).
std::string display(const CWorkbook& workbook, const TCell& cell, const GridContentFormatter& formatter,
                    const ExcelContentFormat& general)
{
    const TCellData& v = cell.value;
    switch (v.type)
    {
    case TCellData::EError:
        return workbookString(workbook, ErrorKindStringId(v.GetErrorKind()));
    case TCellData::EBoolean:
        return workbookString(workbook, v.GetBoolean() ? 0 : 1);
    case TCellData::EEmpty:
        return std::string();
    default:
        break;
    }
    const ExcelContentFormat* format = nullptr;
    if (cell.formatIndex >= 0 && cell.formatIndex < workbook.CellFormatTable().Count())
    {
        const int content = workbook.CellFormatTable().GetLForOutput(cell.formatIndex).contentFormatIndex;
        if (content >= 0 && content < workbook.FormatTable().Count())
            format = workbook.FormatTable().GetL(content);
    }
    std::unique_ptr<FormattedContent> content(formatter(v, format ? format : &general, false));
    return content ? utf8(&content->Text()) : std::string();
}

const char* typeOf(const TCellData& v)
{
    switch (v.type)
    {
    case TCellData::ENumber:
        return "number";
    case TCellData::EString:
        return "text";
    case TCellData::EBoolean:
        return "boolean";
    case TCellData::EError:
        return "error";
    default:
        return "empty";
    }
}

void list(CWorkbook& workbook)
{
    const ExcelContentFormat general(0, CsString());
    const GridContentFormatter formatter(workbook.GetDateSystem(), &workbook.StringTable());
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        ISpreadSheet& sheet = *workbook.Sheet(s);
        const std::string name = escaped(utf8(&sheet.Name()));
        if (sheet.GetSheetType() == ISpreadSheet::EChartSheet)
        {
            std::printf("%s\tchart\n", name.c_str());
            continue;
        }
        int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
        for (const auto& entry : sheet)
        {
            const TCell& cell = entry.second;
            if (cell.value.IsEmpty() && cell.formulaIndex < 0)
                continue;
            const int row = cell.key >> 8, col = cell.key & 0xFF;
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
        if (bottom < 0)
        {
            std::printf("%s\tempty\n", name.c_str());
            continue;
        }
        std::printf("%s\t%s:%s\n", name.c_str(), address(top, left).c_str(), address(bottom, right).c_str());
        for (const auto& entry : sheet)
        {
            const TCell& cell = entry.second;
            if (cell.value.IsEmpty() && cell.formulaIndex < 0)
                continue;
            const int row = cell.key >> 8, col = cell.key & 0xFF;
            std::string formula;
            if (cell.formulaIndex >= 0 && cell.formulaIndex < workbook.FormulaTable().Count())
            {
                const Formula& f = *workbook.FormulaTable().GetL(cell.formulaIndex);
                // An array formula or data-table cell shows its block.
                std::unique_ptr<CsString> text(ORX::XlsFilter::CreateBlockFormulaText(
                    sheet, f.tokens.data(), static_cast<unsigned>(f.tokens.size())));
                if (!text)
                    text.reset(f.BuildStringForDisplayPurposes(sheet, TCellRef(row, col)));
                formula = utf8(text.get());
            }
            std::printf("%s!%s\t%s\t%s\t%s\n", name.c_str(), address(row, col).c_str(), typeOf(cell.value),
                        escaped(display(workbook, cell, formatter, general)).c_str(), escaped(formula).c_str());
        }
    }
}

int run(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xls-open FILE [--password P]";
    std::vector<std::string> positional;
    zelvane::VerbPassword password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take took = password.take(args, i);
        if (took == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (took == zelvane::VerbPassword::kNotPassword)
            positional.push_back(args[i]);
    }
    if (positional.size() != 1)
        return zelvane::fail(usage);
    const std::string& path = positional[0];
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    SetDefaultLocale("en_US");
    SetDefaultTimeZone("Etc/UTC");
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    ORX::XlsFilter::XlsOpenResult result;
    int code = 0;
    bool outOfMemory = false;
    std::unique_ptr<CWorkbook> workbook;
    // The application's recalculation: the graph of the loaded workbook,
    // then every formula.
    TB_DependencyRecalcEngine recalculation;
    try
    {
        workbook.reset(WorkbookFactory::CreateL(strings, functions));
        ORX::XlsFilter::XlsOpenWorkbook(f, password.units(), *workbook, result, &recalculation);
    }
    catch (const CsException& e)
    {
        code = e.m_code ? e.m_code : -3;
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory = true;
    }
    std::fclose(f);
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    switch (code)
    {
    case 0:
        break;
    case 8006:
        return zelvane::fail(path + ": unsupported encryption");
    case 8003:
        return zelvane::fail(path + ": not a BIFF8 workbook");
    case 8004:
        return zelvane::fail(path + ": no workbook stream");
    default:
        return zelvane::fail(path + ": damaged workbook (error " + std::to_string(code) + ")");
    }
    if (result.status == -1)
        return zelvane::fail(path + ": a password is needed (--password P)");
    if (result.status == -2)
        return zelvane::fail(path + ": wrong password");
    if (result.status != 0)
        return zelvane::fail(path + ": cannot open (error " + std::to_string(result.status) + ")");
    for (const ORX::zvstring& w : result.warnings)
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), ORX::ToUtf8(w.data(), w.size()).c_str());
    list(*workbook);
    return 0;
}

const zelvane::VerbRegistrar registrar({"xls-open", "FILE [--password P]",
                                        "open a workbook into the engine and list its sheets and cells", run});

} // namespace
