#pragma once
// Copy, cut and paste of cells: the selection of the active sheet into the
// spreadsheet clipboard, and the clipboard back at the active cell as one
// undoable edit (the target cleared, the copied rows' and columns' sizes
// and formats applied, then every cell's format and its value or its
// formula, moved from its source cell to its target).
#include "platform/runtime/PfObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CellInfo;
class TBClipboard;

namespace ORX {
namespace TB_Engine {
class ISpreadSheet;
class TB_CellFormatProvider;
class TB_CompoundOperation;
class TCellFont;
class TCellFormat;
class TCellRange;
} // namespace TB_Engine
namespace TB_App {

class TabulorController;
class TabulorSheetView;

class TBClipboardHandler
{
public:
    using Providers = std::vector<std::unique_ptr<TB_Engine::TB_CellFormatProvider>>;

    // The selection into the clipboard, saved (nothing for an empty
    // selection; a block of more stored cells than a store holds gives the
    // alert "Copy error" and copies nothing).
    static void CopyToClipboard(TabulorController& controller, TabulorSheetView* sheetView);
    // Copy, then the selection's formats and contents cleared as one more
    // step (not when nothing was copied).
    static void CutToClipboard(TabulorController& controller, TabulorSheetView* sheetView);
    // The stored clipboard (or another program's text) at the active cell.
    static void PasteFromClipboard(TabulorController& controller, TabulorSheetView* sheetView);

    // What a copy stores, unsaved; null for an empty selection or a stored
    // block of more than TBClipboard::kMaxStoredCells cells.
    static pf::Ref<TBClipboard> MakeClipboard(TabulorController& controller);
    // The paste of a given clipboard: nothing unless it is the spreadsheet's
    // and its block has rows and columns; the size alert for a block that
    // would leave the sheet or does not fit the selection, the formula alert
    // for formula bytes the engine cannot read (nothing changes then).
    static void Paste(TabulorController& controller, const TBClipboard& clipboard);
    // The size check, the clearing of the target, and the copied columns'
    // and rows' sizes and formats appended to compound; false (after the
    // size alert) when the block does not fit the selection.
    static bool CheckPasteAreaAndApplyFormatting(const TBClipboard& clipboard, TB_Engine::TB_CompoundOperation& compound,
                                                 TB_Engine::ISpreadSheet& sheet, TabulorController& controller,
                                                 const TB_Engine::TCellRange& selection, Providers& providers);

    // A snapshot of a cell format's font, alignment, borders, fill, number
    // format and round-trip settings.
    static void FillCellInfo(const TB_Engine::ISpreadSheet& sheet, const TB_Engine::TCellFormat& format,
                             CellInfo& info);
    // The snapshot into a prepared format and a cleared font (the font name
    // added to the workbook's table; the number format left at 0, it
    // travels as text).
    // The workbook's named styles by name, filled at the first look-up of a
    // paste and kept up as the paste adds styles: a paste of many cells
    // looks each cell's style up once in it.
    struct PasteStyles
    {
        std::map<std::u16string, int> byName;
        bool filled = false;
    };
    // The snapshot's named style (the workbook's of that name, else the
    // copied one added) goes into the format's style; styles, when given,
    // serves the look-ups of one paste.
    static void FillCellFormat(TB_Engine::ISpreadSheet& sheet, TB_Engine::TCellFormat& format,
                               TB_Engine::TCellFont& font, const CellInfo& info, PasteStyles* styles = nullptr);

    static void ShowPasteSizeError(TabulorController& controller);
    static void ShowPasteFormulaError(TabulorController& controller);
};

} // namespace TB_App
} // namespace ORX
