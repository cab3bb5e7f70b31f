// Fuzz target: the grid's cell view over a workbook laid out by a sheet-edit
// script (texts, numbers, wrapping, alignments, fills, sizes, hidden rows
// and columns of size 0), run on a blank workbook as zelvane sheet-edit
// runs it. The view then draws its area at the top left at the smallest
// zoom, scrolls by a row and a column, and draws the end of the used area
// at the largest zoom: the geometry, the record cache and the overflow
// marks must hold whatever the layout.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentTile.h"
#include "apps/spreadsheet/gui/sheet/DataContent/DataContentView.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfScrollView.h"
#include "platform/graphics/PgContext.h"
#include "tools/zelvane/SheetEditScript.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void drawAt(SheetView& view, std::unique_ptr<pg::Context>& context, int row, int col, float zoom)
{
    view.setZoomRate(zoom);
    view.setZoomRateFloat(zoom);
    view.setUpContent();
    view.contentScrollView()->setContentOffset(pg::Point{view.ColPos(col) * double(zoom), view.RowPos(row) * double(zoom)});
    view.relocateContent(false);
    DataContentTile& tile = *view.dataContentView()->contentTile();
    pg::pushContext(context.get());
    tile.drawRect(tile.bounds());
    pg::popContext();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Fonts come from the pinned test configuration: the machine's own
    // fontconfig setup keeps memory that the leak checker would report.
    static const bool fonts = setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    (void)fonts;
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
    ORX::TB_App::TabulorController controller;
    controller.SetDocument(&document);
    {
        pf::Ref<SheetView> view = pf::make<SheetView>(&controller);
        view->setFrame(pg::Rect{0, 0, 160, 120});
        view->CalcPixelsRatios();
        view->CalcGrid();
        std::unique_ptr<pg::Context> context = pg::Context::createBitmap(160, 120);
        context->translateCTM(0, 120);
        context->scaleCTM(1, -1);
        drawAt(*view, context, 0, 0, 0.425f);
        drawAt(*view, context, 1, 1, 0.425f);
        ORX::TB_Engine::ISpreadSheet* sheet = controller.Model()->ActiveSheet();
        const int rows = sheet->GetNumNonEmptyRows(), cols = sheet->GetNumNonEmptyCols();
        drawAt(*view, context, rows > 0 ? rows - 1 : 0, cols > 0 ? (cols - 1 > 255 ? 255 : cols - 1) : 0, 1.7f);
        view->invalidateCache();
        drawAt(*view, context, 0, 0, 1.7f);
    }
    controller.Reset();
    return 0;
}
