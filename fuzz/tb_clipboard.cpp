// Fuzz target: spreadsheet clipboard store files, read as a paste reads
// them, then pasted into a blank workbook at a cell the file names; the
// workbook must then list its cells and undo and redo the paste.
// Seeds: stores saved by copies (values, formulas, formats, named styles, whole rows and
// columns).
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/clipboard/TBClipboard.h"
#include "apps/spreadsheet/clipboard/TBClipboardHandler.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/runtime/PfRunLoop.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The application's folders of this run's own: nothing reaches the
    // user's.
    zvtest::useTempHome("zv-fuzz-tbclip");
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    for (uint32_t id : {51u, 52u, 53u, 54u, 61u, 62u, 81u, 82u})
        if (!list->getCommandByCommandId(id))
            list->addCommandWithCommandId(pf::make<CommandController>(CommandController::kTypePlain), id);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    pf::Ref<TBClipboard> clipboard;
    try
    {
        clipboard = TBClipboard::Read(std::vector<uint8_t>(data, data + size));
    }
    catch (const CsException&)
    {
        return 0;
    }
    ORX::TB_App::TabulorDocument document;
    document.CreateEmptyDOM();
    {
        ORX::TB_App::TabulorController controller;
        controller.SetDocument(&document);
        // Pasted where it was copied from (a damaged start wraps into the
        // sheet).
        const ORX::TB_Engine::TCellRef at(static_cast<int>(clipboard->startRow % 65536),
                                          static_cast<int>(clipboard->startCol % 256));
        controller.SetActiveCell(at, false);
        controller.SetSelectedRange(ORX::TB_Engine::TCellRange(at, at));
        try
        {
            ORX::TB_App::TBClipboardHandler::Paste(controller, *clipboard);
        }
        catch (const CsException&)
        {
        }
        ORX::TB_App::TabulorModel& model = *controller.Model();
        ORX::TB_Engine::ISpreadSheet* sheet = model.ActiveSheet();
        auto list = [&] {
            const int rows = sheet->GetNumNonEmptyRows(), cols = sheet->GetNumNonEmptyCols();
            for (int r = at.row; r < rows && r < at.row + 32; ++r)
                for (int c = at.col; c < cols && c < at.col + 32; ++c)
                {
                    CellData cell;
                    model.RequestCellData(ORX::TB_Engine::TCellRefEx(r, c, sheet), cell);
                }
        };
        list();
        if (controller.Engine()->CanUndo())
        {
            controller.Engine()->Undo();
            controller.Engine()->Redo();
            list();
        }
        controller.Reset();
    }
    pf::RunLoop::main().runUntilIdle();
    return 0;
}
