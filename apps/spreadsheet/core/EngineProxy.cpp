/*
 * Carries out the user's editing commands on the document's engine. Row and column commands read
 * the first range of the current selection, build an operation together with an edit context
 * naming the affected cells, and pass both to run, which executes them and marks the document
 * dirty. ChangeCellValue works on the active cell instead and turns an engine exception into an
 * error text. Undo, redo and recalculation are passed straight on. SetDocument has to come first,
 * because every command reaches the engine through dom.
 */
#include "apps/spreadsheet/core/EngineProxy.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_Operation_InsertDelete.h"
#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

namespace {

// This is a count, so a valid row index is below it, while kLastColumn is itself a valid index.
// That is why the range checks use < for rows and <= for columns.
const int kSheetRows = 65536;
const int kLastColumn = 255;

const uint32_t kMaxCellText = 32767;

// Replaces whatever the caller's string held with the localized refusal. The cast is needed
// because char16_t and unsigned short are distinct types, even though both hold 16-bit units here.
void refuse(CsString& error)
{
    error.clear();
    const std::u16string refusal = TabulorLocalizedString(u"CantSetCellContent");
    error.append(reinterpret_cast<const unsigned short*>(refusal.data()), static_cast<uint32_t>(refusal.size()));
}

// The edit contexts take a collection of ranges, so a single block is wrapped in one.
CellRangeCollectionPtr oneRange(const TCellRangeEx& range)
{
    CellRangeCollectionPtr ranges(new CellRangeCollection());
    ranges->push_back(range);
    return ranges;
}

} // namespace

// The proxy serves one document at a time: a second call is valid only after the first document
// has been reset.
void EngineProxy::SetDocument(TabulorDocument* document)
{
    ZV_ASSERT(document, "Document pointer can't be NULL. Call Reset() to reset TabulorDocument object to none");
    ZV_ASSERT(!m_document, "Engine shold be reset befor secondary using");
    m_document = document;
}

// The engine is asked of the document on each call and not kept, so a command works on the DOM the
// document holds at that moment.
Tabulor_DOM& EngineProxy::dom() const
{
    ZV_ASSERT(m_document, "Document should be specified first");
    return *m_document->GetDom();
}

void EngineProxy::run(TB_Operation& operation, TB_EditContext* context)
{
    // The raw context goes straight into a TB_EditContextPtr, so callers pass a new object and do
    // not delete it. If Execute throws, the exception reaches the caller and the dirty flag is not
    // set here.
    dom().Execute(operation, TB_EditContextPtr(context));
    m_controller.SetDirty(true);
}

void EngineProxy::UpdateCellsIfNecessary()
{
    dom().UpdateCellsIfNecessary();
}

void EngineProxy::Undo()
{
    dom().Undo();
}

void EngineProxy::Redo()
{
    dom().Redo();
}

bool EngineProxy::CanUndo() const
{
    return dom().CanUndo();
}

bool EngineProxy::CanRedo() const
{
    return dom().CanRedo();
}

void EngineProxy::DeleteColumns()
{
    Tabulor_DOM& d = dom();
    TabulorModel& model = *m_controller.Model();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // Only the first range counts, and the selection must hold at least one. With C:E selected the
    // columns are 2 to 4, so first is 2 and count is 4 - 2 + 1 = 3.
    const TCellRangeEx range = (*selection)[0];
    ZV_ASSERT(range.topLeft.col >= 0 && range.bottomRight.col <= kLastColumn, "Invalid opertion for Rows");
    ISpreadSheet& sheet = *model.ActiveSheet();
    const int first = range.topLeft.col;
    const int count = range.bottomRight.col - range.topLeft.col + 1;
    // The affected block is worked out while the sheet still has its old layout, before run
    // changes it.
    const CellRangeCollectionPtr affected = oneRange(TB_Operation_DeleteColumn::getTotalAffectedBounds(first, sheet));
    TB_Operation_DeleteColumn operation(first, count, sheet, d.RecalcEngine());
    run(operation, new TB_EditContext_DeleteColumn(&sheet, first, count, affected));
}

void EngineProxy::DeleteRows()
{
    Tabulor_DOM& d = dom();
    TabulorModel& model = *m_controller.Model();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // As with columns, further ranges of a multiple selection are ignored: rows 5 to 7 on screen
    // are indexes 4 to 6, giving first 4 and count 3.
    const TCellRangeEx range = (*selection)[0];
    ZV_ASSERT(range.topLeft.row >= 0 && range.bottomRight.row < kSheetRows, "Invalid opertion for Cols");
    ISpreadSheet& sheet = *model.ActiveSheet();
    const int first = range.topLeft.row;
    const int count = range.bottomRight.row - range.topLeft.row + 1;
    const CellRangeCollectionPtr affected = oneRange(TB_Operation_DeleteRow::getTotalAffectedBounds(first, sheet));
    TB_Operation_DeleteRow operation(first, count, sheet, d.RecalcEngine());
    run(operation, new TB_EditContext_DeleteRow(&sheet, first, count, affected));
}

// Inserts as many rows as the selection's first range spans. With indexes 2 to 3 selected, before
// gives at 2, source 1 and count 2; after gives at 4, source 4 and count 2.
void EngineProxy::insertRows(bool before)
{
    Tabulor_DOM& d = dom();
    TabulorModel& model = *m_controller.Model();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const TCellRangeEx range = (*selection)[0];
    ZV_ASSERT(range.topLeft.row >= 0 && range.bottomRight.row < kSheetRows, "Invalid opertion for Columns");
    ISpreadSheet& sheet = *model.ActiveSheet();
    // Before: at the top, copying the row above (-1 above row 0: nothing is
    // copied); after: below the last, copying the row that was below.
    const int at = before ? range.topLeft.row : range.bottomRight.row + 1;
    // The source is an index in the layout before the insertion. In the after case it equals the
    // insertion point, since that row is the one pushed down.
    const int source = before ? range.topLeft.row - 1 : range.bottomRight.row + 1;
    const int count = range.bottomRight.row - range.topLeft.row + 1;
    const CellRangeCollectionPtr affected = oneRange(TB_Operation_InsertRow::getTotalAffectedBounds(at, sheet));
    TB_Operation_InsertRow operation(at, count, source, sheet, d.RecalcEngine());
    run(operation, new TB_EditContext_InsertRow(&sheet, at, count, affected));
}

// The column counterpart of insertRows. With B:C selected (1 to 2), before inserts two columns at
// 1 with A (0) as source, and after inserts two at 3 with D (3) as source. Before column A the
// source is -1, so there is no column to copy from.
void EngineProxy::insertColumns(bool before)
{
    Tabulor_DOM& d = dom();
    TabulorModel& model = *m_controller.Model();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const TCellRangeEx range = (*selection)[0];
    ZV_ASSERT(range.topLeft.col >= 0 && range.bottomRight.col <= kLastColumn, "Invalid opertion for Rows");
    ISpreadSheet& sheet = *model.ActiveSheet();
    const int at = before ? range.topLeft.col : range.bottomRight.col + 1;
    const int source = before ? range.topLeft.col - 1 : range.bottomRight.col + 1;
    const int count = range.bottomRight.col - range.topLeft.col + 1;
    const CellRangeCollectionPtr affected = oneRange(TB_Operation_InsertColumn::getTotalAffectedBounds(at, sheet));
    TB_Operation_InsertColumn operation(at, count, source, sheet, d.RecalcEngine());
    run(operation, new TB_EditContext_InsertColumn(&sheet, at, count, affected));
}

void EngineProxy::InsertRowsBefore()
{
    insertRows(true);
}

void EngineProxy::InsertRowsAfter()
{
    insertRows(false);
}

void EngineProxy::InsertColumnsBefore()
{
    insertColumns(true);
}

void EngineProxy::InsertColumnsAfter()
{
    insertColumns(false);
}

// Puts the text into the active cell only, even when the selection is larger. On false, error
// holds the message and the cell keeps its content; on true, error is left untouched.
bool EngineProxy::ChangeCellValue(const CsString& text, CsString& error)
{
    Tabulor_DOM& d = dom();
    // Both file formats keep at most 32,767 characters in a cell (a longer
    // text would be cut or lost on save): refused like a bad formula.
    if (text.m_ulCount > kMaxCellText)
    {
        refuse(error);
        return false;
    }
    TabulorModel& model = *m_controller.Model();
    const int sheetIndex = model.ActiveIndex();
    const TCellRefEx active = m_controller.ActiveCell();
    const TCellRef cell(active.row, active.col);
    ISpreadSheet* sheet = model.ActiveSheet();
    TB_EditContextPtr context(new TB_EditContext_EditCellValue(sheet, cell));
    // The value and the optional wrap format run as one compound operation under one context, so a
    // failure in either undoes both.
    TB_CompoundOperation operation;
    operation.AppendOperation(new TB_Operation_SetCellValue(sheetIndex, cell, text));
    bool lineFeed = false;
    // The scan stops at the first line feed (code 10). A text with one also turns wrapping on for
    // the cell, so its lines can show; a text without one leaves the wrap setting as it is.
    for (uint32_t i = 0; i < text.m_ulCount && !lineFeed; ++i)
        lineFeed = text.m_pBuffer[i] == 10;
    if (lineFeed)
        operation.AppendOperation(
            new TB_Operation_WrapText(sheetIndex, CellRangeCollectionPtr(new CellRangeCollection(active)), true));
    try
    {
        // Execute is called here and not through run, so that a CsException becomes a refusal.
        // Exceptions of other types still pass to the caller.
        d.Execute(operation, context);
    }
    catch (const CsException&)
    {
        // The transaction was undone by Execute: the cell is as it was.
        refuse(error);
        return false;
    }
    // Reached only after a successful Execute, so a refused entry does not mark the document dirty
    // here.
    m_controller.SetDirty(true);
    return true;
}

} // namespace TB_App
} // namespace ORX
