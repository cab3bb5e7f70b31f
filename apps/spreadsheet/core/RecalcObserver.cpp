/*
 * Turns document events into recalculation, using a visitor created for each event. Value changes
 * are first reported to the recalculation engine, whatever the mode, and then recalculated only
 * while the workbook is in automatic mode. A single cell has its own path, while ranges and
 * replacements share one that works on whole blocks. A renamed sheet recalculates just the
 * volatile formulas, and the remaining events have empty handlers.
 */
#include "apps/spreadsheet/core/RecalcObserver.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"

namespace ORX {
namespace TB_App {

namespace {

using namespace ORX::TB_Engine;

class RecalcVisitor : public TB_DocEventVisitor
{
public:
    explicit RecalcVisitor(Tabulor_DOM& dom) : m_dom(dom) {}

    void Visit(const TB_DocEvent_CellValueChanged& e) override
    {
        const TCellRefEx cell(e.cell.row, e.cell.col, const_cast<ISpreadSheet*>(e.sheet));
        // Comes before the recalculation, and also runs in manual mode, so the engine learns of
        // the new content either way.
        m_dom.RecalcEngine().HandleCellFormulaChange(cell);
        if (automatic())
            m_dom.RecalculateOnCellChange(cell);
    }
    void Visit(const TB_DocEvent_ValuesChanged& e) override { mass(e.sheet, e.ranges.get()); }
    void Visit(const TB_DocEvent_Replace& e) override { mass(e.sheet, e.ranges.get()); }
    void Visit(const TB_DocEvent_RangeValuesChanged& e) override
    {
        CellRangeCollection one;
        // The sheets can stay null because mass puts the event's sheet on every block it copies.
        one.push_back(TCellRangeEx(e.range, nullptr, nullptr));
        mass(e.sheet, &one);
    }
    void Visit(const TB_DocEvent_FormatChanged&) override {}
    // A text given to INDIRECT may name the sheet by its old or new name.
    void Visit(const TB_DocEvent_WorksheetRenamed&) override
    {
        if (automatic())
            m_dom.RecalculateVolatile();
    }
    void Visit(const TB_DocEvent_WorksheetInserted&) override {}
    void Visit(const TB_DocEvent_Recalc&) override {}
    void Visit(const TB_DocEvent_RowOrColumnSizeChanged&) override {}
    void Visit(const TB_DocEvent_WorksheetAboutToBeDeleted&) override {}
    void Visit(const TB_DocEvent_WorksheetDeletionComplete&) override {}
    void Visit(const TB_DocEvent_RowInserted&) override {}
    void Visit(const TB_DocEvent_RowDeleted&) override {}
    void Visit(const TB_DocEvent_ColumnInserted&) override {}
    void Visit(const TB_DocEvent_ColumnDeleted&) override {}

private:
    // A document without a workbook counts as manual.
    bool automatic() const { return m_dom.Workbook() && m_dom.Workbook()->AutomaticRecalculation(); }

    // Every block of the event placed on the event's sheet.
    void mass(const ISpreadSheet* sheet, const CellRangeCollection* ranges)
    {
        // Without ranges or a sheet there is nothing to place, so the engine is not called.
        if (!ranges || !sheet)
            return;
        CellRangeCollection placed;
        for (uint32_t i = 0; i < ranges->m_count; ++i)
            placed.push_back(
                TCellRangeEx((*ranges)[i], const_cast<ISpreadSheet*>(sheet), const_cast<ISpreadSheet*>(sheet)));
        // An empty list of ranges stops here too.
        if (placed.m_count == 0)
            return;
        m_dom.RecalcEngine().HandleMassCellModification(placed);
        if (automatic())
            m_dom.RecalculateOnMassCellChange(placed);
    }

    Tabulor_DOM& m_dom;
};

} // namespace

bool RecalcObserver::ReceiveAndKeep(const TB_Engine::TB_DocEvent& event)
{
    RecalcVisitor visitor(m_dom);
    event.Accept(visitor);
    // True for every event, including those the visitor ignores.
    return true;
}

} // namespace TB_App
} // namespace ORX
