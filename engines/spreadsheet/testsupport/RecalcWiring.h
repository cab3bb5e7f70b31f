#pragma once
// Keeps a document's recalculation engine current, as the application does:
// a changed cell patches the graph and, with automatic recalculation on, is
// recalculated with what depends on it; a changed block likewise. Used by the
// tests and the command-line host.
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"

namespace zvsheet {

class RecalcWiring : public ORX::TB_Engine::TB_IDocumentObserver, public ORX::TB_Engine::TB_DocEventVisitor
{
public:
    // Registers itself with the document until it dies.
    explicit RecalcWiring(ORX::TB_Engine::Tabulor_DOM& dom) : m_dom(dom) { m_dom.AddDocumentObserver(this); }
    ~RecalcWiring() override { m_dom.RemoveDocumentObserver(this); }
    RecalcWiring(const RecalcWiring&) = delete;
    RecalcWiring& operator=(const RecalcWiring&) = delete;

    void ReceiveDocEvent(const ORX::TB_Engine::TB_DocEvent& event) override { event.Accept(*this); }

    void Visit(const ORX::TB_Engine::TB_DocEvent_CellValueChanged& e) override
    {
        using namespace ORX::TB_Engine;
        const TCellRefEx cell(e.cell.row, e.cell.col, const_cast<ISpreadSheet*>(e.sheet));
        m_dom.RecalcEngine().HandleCellFormulaChange(cell);
        if (automatic())
            m_dom.RecalculateOnCellChange(cell);
    }
    void Visit(const ORX::TB_Engine::TB_DocEvent_ValuesChanged& e) override { mass(e.sheet, e.ranges.get()); }
    void Visit(const ORX::TB_Engine::TB_DocEvent_Replace& e) override { mass(e.sheet, e.ranges.get()); }
    void Visit(const ORX::TB_Engine::TB_DocEvent_RangeValuesChanged& e) override
    {
        ORX::TB_Engine::CellRangeCollection one;
        one.push_back(ORX::TB_Engine::TCellRangeEx(e.range, nullptr, nullptr));
        mass(e.sheet, &one);
    }
    void Visit(const ORX::TB_Engine::TB_DocEvent_FormatChanged&) override {}
    // A text given to INDIRECT may name the sheet by its old or new name.
    void Visit(const ORX::TB_Engine::TB_DocEvent_WorksheetRenamed&) override
    {
        if (automatic())
            m_dom.RecalculateVolatile();
    }
    void Visit(const ORX::TB_Engine::TB_DocEvent_WorksheetInserted&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_Recalc&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_RowOrColumnSizeChanged&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_WorksheetAboutToBeDeleted&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_WorksheetDeletionComplete&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_RowInserted&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_RowDeleted&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_ColumnInserted&) override {}
    void Visit(const ORX::TB_Engine::TB_DocEvent_ColumnDeleted&) override {}

private:
    bool automatic() const { return m_dom.Workbook() && m_dom.Workbook()->AutomaticRecalculation(); }

    // Every block of the event is placed on the event's sheet.
    void mass(const ORX::TB_Engine::ISpreadSheet* sheet, const ORX::TB_Engine::CellRangeCollection* ranges)
    {
        using namespace ORX::TB_Engine;
        if (!ranges || !sheet)
            return;
        CellRangeCollection placed;
        for (uint32_t i = 0; i < ranges->m_count; ++i)
            placed.push_back(TCellRangeEx((*ranges)[i], const_cast<ISpreadSheet*>(sheet),
                                          const_cast<ISpreadSheet*>(sheet)));
        if (placed.m_count == 0)
            return;
        m_dom.RecalcEngine().HandleMassCellModification(placed);
        if (automatic())
            m_dom.RecalculateOnMassCellChange(placed);
    }

    ORX::TB_Engine::Tabulor_DOM& m_dom;
};

} // namespace zvsheet
