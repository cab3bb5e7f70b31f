// Fuzz target: bytes opened as a SpreadsheetML package as the spreadsheet
// application opens one (decryption when it is an encrypted package, load
// into a new engine workbook, full recalculation), through XlsxOpenWorkbook.
// Each input is loaded twice, its worksheet parts read by one parser and cut
// into small chunks read by workers: the two workbooks must hold the same.
// A third load reads the rows and cells of the worksheets through the
// generated states alone instead of the worksheet reader's own sheetData
// state: it too must give the same. The loads recalculate, so the volatile
// functions are made to give the same in each: the clock stands still and
// RAND draws the same numbers from the start of every load.
// Seeds: the packages of openxml/xlsx/tests/data.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/functions/StatsFunctions.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "fuzz/SeveralThreads.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// What a load put into the workbook: the table sizes, every cell's place,
// value bits and formula index.
void DescribeLoadedBook(ORX::TB_Engine::CWorkbook& workbook, std::string& out)
{
    out += "strings " + std::to_string(workbook.StringTable().Count()) + " formulas " +
           std::to_string(workbook.FormulaTable().Count()) + "\n";
    for (int s = 0; s < workbook.SheetCount(); ++s)
    {
        out += "sheet\n";
        for (const auto& entry : *workbook.Sheet(s))
        {
            const ORX::TB_Engine::TCell& c = entry.second;
            out += std::to_string(c.key) + " " + std::to_string(static_cast<int>(c.value.type)) + " " +
                   std::to_string(c.value.Bits()) + " " + std::to_string(c.formulaIndex) + "\n";
        }
    }
}

// One load of the bytes: what it gave and how it ended.
std::string LoadPackageBytes(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    // A file with a descriptor, as the host opens, so that the worksheets
    // are read side by side on threads of their own with their own readers;
    // from memory (read one at a time) where no such file can be made.
    FILE* in = nullptr;
    const int fd = memfd_create("xlsx_load", MFD_CLOEXEC);
    if (fd >= 0)
    {
        in = fdopen(fd, "w+b");
        if (!in)
            close(fd);
        else if (std::fwrite(data, 1, size, in) != size || std::fseek(in, 0, SEEK_SET) != 0)
        {
            std::fclose(in);
            in = nullptr;
        }
    }
    if (!in)
        in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return "not opened";
    std::string out;
    TB_Time::SetClockForTesting(true, 1773576000, 0);
    FormulaEvaluation::StatsFunctions::SetRandomSeedForTesting(true, 20260317);
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    try
    {
        std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
        TB_DependencyRecalcEngine recalculation;
        ORX::XlsXFilter::XlsxOpenResult result;
        static const ORX::zvstring password = {'Z', 'e', 'l', 'v', 'a', 'n', 'e', '-', 'X', 'L', 'S', 'X'};
        // The decryption may replace the file; whatever it holds is closed.
        ORX::XlsXFilter::XlsxOpenWorkbook(in, password, *workbook, result, &recalculation);
        out = "status " + std::to_string(result.status) + "\n";
        DescribeLoadedBook(*workbook, out);
    }
    catch (const CsException& e)
    {
        out += "error " + std::to_string(e.m_code) + "\n";
    }
    std::fclose(in);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    std::string first;
    zvfuzz::ExpectSameOnSeveralThreads([&]() {
        std::string loaded = LoadPackageBytes(data, size);
        if (first.empty())
            first = loaded;
        return loaded;
    });
    ORX::XlsXFilter::SetDirectSheetDataReading(false);
    const std::string generated = LoadPackageBytes(data, size);
    ORX::XlsXFilter::SetDirectSheetDataReading(true);
    if (generated != first)
        __builtin_trap();
    return 0;
}
