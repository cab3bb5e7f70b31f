#pragma once
// The editor's selection state kept with each undoable edit: the active
// cell and the selection before and after it, put back by undo and redo.
#include "engines/spreadsheet/workbook/TB_Transaction.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

namespace ORX {
namespace TB_App {

class TabulorController;

class Memento : public TB_Engine::TB_UiMemento
{
public:
    // Takes the controller's active cell and selection now.
    explicit Memento(TabulorController& controller);
    // The active cell (no alignment applied), the selection, then a scroll
    // to the active cell that is not waited for.
    void Restore() override;

    const TB_Engine::TCellRef& ActiveCell() const { return m_activeCell; }
    const TB_Engine::TCellRange& Selection() const { return m_selection; }

private:
    TabulorController& m_controller;
    TB_Engine::TCellRef m_activeCell;
    TB_Engine::TCellRange m_selection;
};

class MementoFactory : public TB_Engine::TB_UiMementoFactory
{
public:
    explicit MementoFactory(TabulorController& controller) : m_controller(controller) {}
    TB_Engine::TB_UiMementoPtr TakeSnapshot() override;

private:
    TabulorController& m_controller;
};

} // namespace TB_App
} // namespace ORX
