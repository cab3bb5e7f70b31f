// Fuzz target: a SpreadsheetML package opened (XlsxOpenWorkbook), a row or
// column edit made on every sheet's features, and the workbook saved into
// memory over the package (XlsxSaveLoaded), so that every element and part
// the save moves (merges, links, checks and their formulas, breaks, the
// autofilter and its defined name, conditional formats and their formulas,
// the notes' and the pivot tables' parts) is read from the input. The first
// three bytes give the edit (bit 0 of the first: columns, bit 1: a
// deletion; the first line; the count, 1 to 8; bit 2: every sheet renamed
// too, to a name that needs quotes, so that the save renames the sheets in
// the formula texts it kept), the rest is the package. Seeds: the packages
// of xlsx_resave behind an edit, and LibreOffice's package of the .xls
// pivot fixture.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "fuzz/MovedSave.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "openxml/xlsx/XlsxSave.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    if (size < 4 || size > (1u << 22))
        return 0;
    const SheetLineEdit edit = EditOfBytes(data);
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    FILE* in = fmemopen(const_cast<uint8_t*>(data + 3), size - 3, "rb");
    if (!in)
        return 0;
    FILE* out = std::tmpfile();
    if (!out)
    {
        std::fclose(in);
        return 0;
    }
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    try
    {
        ORX::XlsXFilter::XlsxOpenResult result;
        ORX::XlsXFilter::XlsxOpenWorkbook(in, ORX::zvstring(), *workbook, result);
        if (result.status == 0)
        {
            EditEverySheet(*workbook, edit);
            for (int i = 0; (data[0] & 4) && i < workbook->SheetCount(); ++i)
            {
                CsString name;
                for (const char c : "Sheet's " + std::to_string(i))
                    name.append(static_cast<unsigned short>(static_cast<unsigned char>(c)));
                try
                {
                    workbook->RenameWorksheet(i, name);
                }
                catch (const CsException&)
                {
                }
            }
            ORX::XlsXFilter::XlsxSaveLoaded(*workbook, in, out, ORX::XlsXFilter::XlsxKind::Workbook);
        }
    }
    catch (const CsException&)
    {
    }
    std::fclose(in);
    std::fclose(out);
    return 0;
}
