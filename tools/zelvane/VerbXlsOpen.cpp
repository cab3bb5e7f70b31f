// zelvane xls-open FILE [--password P]: opens an .xls workbook as the
// spreadsheet application does (protection check, load into the engine)
// and lists it: per sheet "Name<TAB>used range" ("empty", or "chart" for a
// chart sheet), then each cell in row order as
// "Name!A1<TAB>type<TAB>display text<TAB>formula text". TAB, LF and CR in
// texts are written as \t, \n, \r, and a text ends at its first U+0000.
// The password is never printed and is wiped after use.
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

// Appends the UTF-8 form of s up to its first U+0000, with TAB, LF and CR
// written as \t, \n, \r; CsException 1 for text that is not valid UTF-16.
void appendEscaped(std::string& out, const CsString& s)
{
    const size_t from = out.size();
    if (s.m_pBuffer)
        ORX::AppendUtf8(out, s.m_pBuffer, s.m_ulCount);
    bool escapes = false;
    for (size_t k = from; k < out.size(); ++k)
    {
        const char c = out[k];
        if (c == '\0')
        {
            out.resize(k);
            break;
        }
        escapes = escapes || c == '\t' || c == '\n' || c == '\r';
    }
    if (!escapes)
        return;
    const std::string raw = out.substr(from);
    out.resize(from);
    for (char c : raw)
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
}

// The listing, gathered in one buffer and written in large pieces. Only
// whole lines go out: when an error leaves midway, the lines before it are
// written and the unfinished one is dropped.
class Listing
{
public:
    Listing() { m_text.reserve(kChunk + 4096); }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() { write(); }

    std::string& text() { return m_text; }
    // A1 form of a zero-based cell.
    void putAddress(int row, int col)
    {
        char letters[8];
        int n = 0;
        for (int c = col + 1; c > 0 && n < 8; c = (c - 1) / 26)
            letters[n++] = static_cast<char>('A' + (c - 1) % 26);
        while (n > 0)
            m_text.push_back(letters[--n]);
        m_text.append(std::to_string(row + 1));
    }
    void endLine()
    {
        m_text.push_back('\n');
        m_whole = m_text.size();
        if (m_whole >= kChunk)
            write();
    }

private:
    static const size_t kChunk = 1 << 16;

    void write()
    {
        std::fwrite(m_text.data(), 1, m_whole, stdout);
        m_text.erase(0, m_whole);
        m_whole = 0;
    }

    std::string m_text;
    size_t m_whole = 0; // the end of the last whole line
};

void appendWorkbookString(std::string& out, const CWorkbook& workbook, int id)
{
    std::unique_ptr<CsString> word(workbook.StringProvider()->CreateWorkbookString(id));
    if (word)
        appendEscaped(out, *word);
}

// The value as the grid shows it, through the workbook's formatter (general
// for a cell without a number format); text is a reused scratch string.
void appendDisplay(std::string& out, const CWorkbook& workbook, const TCell& cell,
                   const GridContentFormatter& formatter, const ExcelContentFormat& general, CsString& text)
{
    const TCellData& v = cell.value;
    switch (v.type)
    {
    case TCellData::EError:
        appendWorkbookString(out, workbook, ErrorKindStringId(v.GetErrorKind()));
        return;
    case TCellData::EBoolean:
        appendWorkbookString(out, workbook, v.GetBoolean() ? 0 : 1);
        return;
    case TCellData::EEmpty:
        return;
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
    formatter(v, format ? format : &general, false, text);
    appendEscaped(out, text);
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
    Listing listing;
    std::string& out = listing.text();
    CsString display, formula;
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        ISpreadSheet& sheet = *workbook.Sheet(s);
        std::string name;
        appendEscaped(name, sheet.Name());
        if (sheet.GetSheetType() == ISpreadSheet::EChartSheet)
        {
            out += name;
            out += "\tchart";
            listing.endLine();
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
        out += name;
        if (bottom < 0)
        {
            out += "\tempty";
            listing.endLine();
            continue;
        }
        out += '\t';
        listing.putAddress(top, left);
        out += ':';
        listing.putAddress(bottom, right);
        listing.endLine();
        name += '!';
        for (const auto& entry : sheet)
        {
            const TCell& cell = entry.second;
            if (cell.value.IsEmpty() && cell.formulaIndex < 0)
                continue;
            const int row = cell.key >> 8, col = cell.key & 0xFF;
            out += name;
            listing.putAddress(row, col);
            out += '\t';
            out += typeOf(cell.value);
            out += '\t';
            appendDisplay(out, workbook, cell, formatter, general, display);
            out += '\t';
            if (cell.formulaIndex >= 0 && cell.formulaIndex < workbook.FormulaTable().Count())
            {
                const Formula& f = *workbook.FormulaTable().GetL(cell.formulaIndex);
                // An array formula or data-table cell shows its block.
                std::unique_ptr<CsString> block(ORX::XlsFilter::CreateBlockFormulaText(
                    sheet, f.tokens.data(), static_cast<unsigned>(f.tokens.size())));
                if (block)
                    appendEscaped(out, *block);
                else
                {
                    f.BuildStringForDisplayPurposes(sheet, TCellRef(row, col), formula);
                    appendEscaped(out, formula);
                }
            }
            listing.endLine();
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
