// Fuzz target: a compound file opened as the spreadsheet application opens
// an .xls (protection check, load into a new engine workbook, full
// recalculation). Seeds: the
// workbook fixtures of formats/excel/tests/data.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/XlsOpen.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    using namespace ORX::TB_Engine;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    try
    {
        std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
        TB_DependencyRecalcEngine recalculation;
        ORX::XlsFilter::XlsOpenResult result;
        static const ORX::zvstring password = {'Z', 'e', 'l', 'v', 'a', 'n', 'e', '-', 'R', 'C', '4'};
        ORX::XlsFilter::XlsOpenWorkbook(in, password, *workbook, result, &recalculation);
    }
    catch (const CsException&)
    {
    }
    std::fclose(in);
    return 0;
}
