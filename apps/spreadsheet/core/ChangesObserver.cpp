/*
 * Handles the document's change events: ReceiveAndKeep dispatches an event to its Visit overload,
 * which drives the sheet view, the formula bar, the dirty flag and, for changed values, the
 * engine. Row and column insertions and deletions meet in structure, which recalculates the
 * workbook and then takes the ValuesChanged path. Size and range changes go through positions
 * first, so that the later redraw works from rebuilt tables. Cached cells are dropped before the
 * view is told to redraw, since painting from the old cache would show stale content.
 */
#include "apps/spreadsheet/core/ChangesObserver.h"

#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "platform/runtime/PfRunLoop.h"

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

namespace {

// Serves as the wait argument of the screen calls: the event's thread waits for the main thread
// only when it is a different one.
bool offMain()
{
    return !pf::RunLoop::isMainThread();
}

} // namespace

bool ChangesObserver::ReceiveAndKeep(const TB_DocEvent& event)
{
    // Accept calls back the Visit overload for the event's concrete type, so the work is finished
    // or queued by the time true is returned.
    event.Accept(*this);
    return true;
}

void ChangesObserver::Visit(const TB_DocEvent_WorksheetRenamed&)
{
    m_controller->SetDirty(true);
}

void ChangesObserver::Visit(const TB_DocEvent_WorksheetInserted&)
{
    m_controller->SetDirty(true);
}

void ChangesObserver::Visit(const TB_DocEvent_WorksheetDeletionComplete&)
{
    m_controller->SetDirty(true);
}

void ChangesObserver::Visit(const TB_DocEvent_FormatChanged&)
{
    // A format change leaves values and positions alone: only the cached cells are dropped and
    // redrawn, with no recalculation.
    TabulorContainer* c = m_controller->GetContainer();
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidateCache(); }, true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidate(); }, offMain());
    m_controller->SetDirty(true);
}

void ChangesObserver::Visit(const TB_DocEvent_ValuesChanged&)
{
    TabulorContainer* c = m_controller->GetContainer();
    PerformOnContainer(c, [](TabulorContainer& x) { x.updateFormulaBar(); }, true);
    PerformOnContainer(c, [](TabulorContainer& x) { x.stopOperation(); }, true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidateCache(); }, true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidate(); }, true);
    m_controller->SetDirty(true);
    // The proxy reaches the engine through its document, so SetDocument must have been called
    // before value events arrive.
    m_controller->Engine()->UpdateCellsIfNecessary();
}

// Unlike the ValuesChanged handler, this one does not stop a running operation, and it waits for
// the formula bar and the redraw only off the main thread.
void ChangesObserver::Visit(const TB_DocEvent_CellValueChanged&)
{
    TabulorContainer* c = m_controller->GetContainer();
    PerformOnContainer(c, [](TabulorContainer& x) { x.updateFormulaBar(); }, offMain());
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidateCache(); }, true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidate(); }, offMain());
    m_controller->SetDirty(true);
    m_controller->Engine()->UpdateCellsIfNecessary();
}

void ChangesObserver::positions(const TCellRange& range, bool bothWhenNeither)
{
    // Rows 0 to 65535 give 65535 + 1 - 0 = 65536, so the block is whole columns; columns 0 to 255
    // give 255, so it is whole rows. The whole sheet is both, and both tables are rebuilt. B3:D5
    // is neither: with bothWhenNeither it rebuilds columns from 1 and rows 2 to 4, otherwise
    // nothing.
    const bool columns = range.bottomRight.row + 1 - range.topLeft.row == 65536;
    const bool rows = range.bottomRight.col - range.topLeft.col == 255;
    const bool doColumns = columns || (!rows && bothWhenNeither);
    const bool doRows = rows || (!columns && bothWhenNeither);
    const unsigned short left = static_cast<unsigned short>(range.topLeft.col);
    const unsigned short top = static_cast<unsigned short>(range.topLeft.row);
    const unsigned short bottom = static_cast<unsigned short>(range.bottomRight.row);
    // The sheet view is the main thread's: its tables are rebuilt there,
    // waited for, instead of on the event's thread.
    TabulorContainer* c = m_controller->GetContainer();
    if (doColumns)
        PerformOnSheetView(c, [left](TabulorSheetView& v) { v.CalcColsPositions(left); }, true);
    if (doRows)
        PerformOnSheetView(c, [top, bottom](TabulorSheetView& v) { v.CalcRowsPositions(top, bottom); }, true);
}

void ChangesObserver::Visit(const TB_DocEvent_RangeValuesChanged& event)
{
    TabulorContainer* c = m_controller->GetContainer();
    PerformOnContainer(c, [](TabulorContainer& x) { x.updateFormulaBar(); }, true);
    PerformOnContainer(c, [](TabulorContainer& x) { x.stopOperation(); }, true);
    positions(event.range, false);
    // The cell editor is resized after positions, because its place depends on the rebuilt rows
    // and columns.
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.resizeCellEditView(); }, true);
    m_controller->SetDirty(true);
    // Values are brought up to date before the cache is dropped, so the redraw that follows reads
    // the new results.
    m_controller->Engine()->UpdateCellsIfNecessary();
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidateCache(); }, true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidate(); }, true);
}

void ChangesObserver::Visit(const TB_DocEvent_RowOrColumnSizeChanged& event)
{
    TabulorContainer* c = m_controller->GetContainer();
    // Without ranges no positions are rebuilt, but the view is still redrawn. Several ranges are
    // treated as their one bounding block.
    if (event.ranges)
        positions(event.ranges->Bounds(), true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidateCache(); }, true);
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.invalidate(); }, offMain());
    PerformOnSheetView(c, [](TabulorSheetView& v) { v.resizeCellEditView(); }, true);
    m_controller->SetDirty(true);
}

void ChangesObserver::structure(const TB_DocEvent_Structure& event, bool rows)
{
    TabulorContainer* c = m_controller->GetContainer();
    if (rows)
        PerformOnSheetView(c, [](TabulorSheetView& v) { v.CalcRowsPositions(); }, offMain());
    else
        PerformOnSheetView(c, [](TabulorSheetView& v) { v.CalcColsPositions(); }, offMain());
    // Formulas moved or lost their references: every one is worked out
    // again over a graph built anew.
    if (m_dom && m_dom->Workbook())
    {
        m_dom->RecalcEngine().Init(*m_dom->Workbook());
        m_dom->RecalcEngine().RecalculateRebuilt(*m_dom->Workbook());
    }
    // The handler is called directly with a local event, so this refresh runs within the current
    // event, after the recalculation. It also runs when there is no workbook to recalculate.
    const TB_DocEvent_ValuesChanged made(event.sheet, event.ranges);
    Visit(made);
}

void ChangesObserver::Visit(const TB_DocEvent_RowInserted& event)
{
    structure(event, true);
}

void ChangesObserver::Visit(const TB_DocEvent_RowDeleted& event)
{
    structure(event, true);
}

void ChangesObserver::Visit(const TB_DocEvent_ColumnInserted& event)
{
    structure(event, false);
}

void ChangesObserver::Visit(const TB_DocEvent_ColumnDeleted& event)
{
    structure(event, false);
}

} // namespace TB_App
} // namespace ORX
