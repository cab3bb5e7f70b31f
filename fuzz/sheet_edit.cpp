// Fuzz target: the script runner of zelvane sheet-edit. The input is a
// script run on a blank workbook through the spreadsheet controller, as the
// verb runs it; a bad line ends the run. Afterwards the workbook must still
// list every cell of its used area. The clipboard lines write into a
// folder of the run's own.
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "tools/zelvane/SheetEditScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The clipboard lines write the store file and the pasteboard: into
    // folders of this run's own.
    zvtest::useTempHome("zv-fuzz-sheetedit");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 14))
        return 0;
    ORX::TB_App::TabulorDocument document;
    document.CreateEmptyDOM();
    try
    {
        zelvane::runSheetEditScript(document, std::string(reinterpret_cast<const char*>(data), size),
                                    [](const std::string&) {});
    }
    catch (const zelvane::SheetEditError&)
    {
    }
    catch (const CsException&)
    {
    }
    ORX::TB_App::TabulorModel model;
    model.SetDocument(&document);
    ORX::TB_Engine::ISpreadSheet* sheet = model.ActiveSheet();
    const int rows = sheet->GetNumNonEmptyRows(), cols = sheet->GetNumNonEmptyCols();
    for (int r = 0; r < rows && r < 64; ++r)
        for (int c = 0; c < cols && c < 64; ++c)
        {
            CellData cell;
            model.RequestCellData(ORX::TB_Engine::TCellRefEx(r, c, sheet), cell);
        }
    model.Reset();
    return 0;
}
