#pragma once
// Turns the engine document's change events into work for the screen: the
// sheet view drops its cached cells and redraws, row and column positions
// are rebuilt after size changes, the formula bar is refreshed, the running
// operation indicator stops, the document becomes dirty and out-of-date
// values are brought up to date. Every call of the screen or the sheet view
// runs on the main thread; the engine calls run on the event's thread.
#include "apps/spreadsheet/core/TB_ModelObserver.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"

namespace ORX {
namespace TB_Engine {
class Tabulor_DOM;
}
namespace TB_App {

class TabulorController;

class ChangesObserver : public TB_ModelObserver, public TB_Engine::TB_DocEventVisitor
{
public:
    ChangesObserver(TabulorController* controller, TB_Engine::Tabulor_DOM* dom)
        : m_dom(dom), m_controller(controller)
    {
    }
    void SetDom(TB_Engine::Tabulor_DOM* dom) { m_dom = dom; }
    // Always stays registered.
    bool ReceiveAndKeep(const TB_Engine::TB_DocEvent& event) override;

    void Visit(const TB_Engine::TB_DocEvent_CellValueChanged& event) override;
    void Visit(const TB_Engine::TB_DocEvent_FormatChanged& event) override;
    void Visit(const TB_Engine::TB_DocEvent_ValuesChanged& event) override;
    void Visit(const TB_Engine::TB_DocEvent_RangeValuesChanged& event) override;
    void Visit(const TB_Engine::TB_DocEvent_Replace&) override {}
    void Visit(const TB_Engine::TB_DocEvent_WorksheetRenamed& event) override;
    void Visit(const TB_Engine::TB_DocEvent_WorksheetInserted& event) override;
    void Visit(const TB_Engine::TB_DocEvent_Recalc&) override {}
    void Visit(const TB_Engine::TB_DocEvent_RowOrColumnSizeChanged& event) override;
    void Visit(const TB_Engine::TB_DocEvent_WorksheetAboutToBeDeleted&) override {}
    void Visit(const TB_Engine::TB_DocEvent_WorksheetDeletionComplete& event) override;
    void Visit(const TB_Engine::TB_DocEvent_RowInserted& event) override;
    void Visit(const TB_Engine::TB_DocEvent_RowDeleted& event) override;
    void Visit(const TB_Engine::TB_DocEvent_ColumnInserted& event) override;
    void Visit(const TB_Engine::TB_DocEvent_ColumnDeleted& event) override;

private:
    // Rebuilds positions for a changed block: whole columns from its left
    // column, whole rows for its rows; a block that is neither rebuilds
    // both only when bothWhenNeither.
    void positions(const TB_Engine::TCellRange& range, bool bothWhenNeither);
    void structure(const TB_Engine::TB_DocEvent_Structure& event, bool rows);

    TB_Engine::Tabulor_DOM* m_dom;
    TabulorController* m_controller;
};

} // namespace TB_App
} // namespace ORX
