// Fuzz target: bytes opened as a SpreadsheetML package (XlsxOpenWorkbook)
// and saved as an .xls (the .xls filter's save of a workbook without a
// source: cells, drawings with their pictures, shapes, notes and charts),
// then that .xls opened again. A save that fails with anything but a
// CsException, or an .xls saved that does not open again, is a finding.
// Seeds: packages with drawings and charts.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "foundation/base/CsException.h"
#include "openxml/xlsx/XlsxOpen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace xlsx_xls_save {

class QuietProgress : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring&) override {}
};

} // namespace xlsx_xls_save

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    using namespace ORX::TB_Engine;
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    bool loaded = false;
    try
    {
        ORX::XlsXFilter::XlsxOpenResult result;
        ORX::XlsXFilter::XlsxOpenWorkbook(in, ORX::zvstring(), *workbook, result);
        loaded = result.status == 0;
    }
    catch (const CsException&)
    {
    }
    std::fclose(in);
    if (!loaded)
        return 0;
    FILE* out = std::tmpfile();
    if (!out)
        return 0;
    xlsx_xls_save::QuietProgress progress;
    bool saved = false;
    try
    {
        ORX::XlsFilter::TblFilter filter;
        filter.WriteFile(out, *workbook, progress);
        saved = std::fflush(out) == 0;
    }
    catch (const CsException&)
    {
    }
    if (saved)
    {
        std::rewind(out);
        std::unique_ptr<CWorkbook> again(WorkbookFactory::CreateL(strings, functions));
        try
        {
            ORX::XlsFilter::TblFilter filter;
            filter.LoadFile(out, *again, progress);
        }
        catch (const CsException&)
        {
            std::abort();
        }
    }
    std::fclose(out);
    return 0;
}
