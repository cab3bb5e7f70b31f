#pragma once
// Tells the screen when the engine's undo stacks change, so that it can
// refresh its undo and redo controls. Owned by the engine's undo manager.
#include "engines/spreadsheet/workbook/UndoManager.h"

namespace ORX {
namespace TB_App {

class TabulorContainer;

class UndoObserver : public TB_Engine::UndoStackObserver
{
public:
    // The container is not owned; it may be null (nothing is told).
    explicit UndoObserver(TabulorContainer* container) : m_container(container) {}
    // Both post to the main thread without waiting.
    void Reset() override;
    void Store(TB_Engine::TB_Transaction* transaction) override;
    void Undo(TB_Engine::CWorkbook&) override {}
    void Redo(TB_Engine::CWorkbook&) override {}

private:
    TabulorContainer* m_container;
};

} // namespace TB_App
} // namespace ORX
