#pragma once
// The hub of the spreadsheet editor's core: it owns the model, the engine
// proxy and the change observer, attaches a document to all of them, keeps
// the unsaved-changes flag, and is the one place through which the
// selection and the active cell change (each change is stored in the model,
// then announced to the screen and its sheet view on the main thread). It
// also sets the row, column, undo and redo commands' states, searches text
// and resizes columns and rows.
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/sigslot.h"

#include <cstdint>

namespace ORX {
namespace TB_App {

class ChangesObserver;
class EngineProxy;
class TabulorContainer;
class TabulorDocument;
class TabulorModel;

class TabulorController : public sigslot::has_slots<sigslot::multi_threaded_local>
{
public:
    // Row and column commands of the shared command list, and undo, redo.
    enum CommandId : uint32_t
    {
        kInsertRowsAbove = 51,
        kInsertRowsBelow = 52,
        kInsertColumnsLeft = 53,
        kInsertColumnsRight = 54,
        kDeleteRows = 61,
        kDeleteColumns = 62,
        kUndo = 81,
        kRedo = 82
    };

    TabulorController();
    ~TabulorController() override;
    TabulorController(const TabulorController&) = delete;
    TabulorController& operator=(const TabulorController&) = delete;

    void SetContainer(TabulorContainer* container) { m_container = container; }
    TabulorContainer* GetContainer() const { return m_container; }
    EngineProxy* Engine() const { return m_engine; }
    TabulorModel* Model() const { return m_model; }

    bool IsDirty() const { return m_dirty; }
    // Stores the flag and sets the undo and redo commands from CanUndo and
    // CanRedo (asserts that both commands are registered).
    void SetDirty(bool dirty);

    // Lets go of the document (model, then engine proxy); the memento
    // factory leaves the engine document with it.
    void Reset();
    void SetDocument(TabulorDocument* document);

    TB_Engine::TCellRefEx ActiveCell() const;
    void SetSelectedRange(const TB_Engine::TCellRange& range);
    // The selection does not follow. Always true.
    bool SetActiveCell(const TB_Engine::TCellRef& cell, bool applyAlignment);
    void SetCommandsStates();

    // A cell whose row or column is -1 when nothing matches; the active
    // cell does not move.
    TB_Engine::TCellRefEx Find(const CsString& text);
    TB_Engine::TCellRefEx FindNext();
    TB_Engine::TCellRefEx FindPrevious();

    void ChangeColumnWidth(int width, int column);
    void ChangeRowHeight(int height, int row);

    // A new collection holding the selected range on the active sheet.
    TB_Engine::CellRangeCollectionPtr CurrentSelection() const;

private:
    TB_Engine::TCellRefEx find(bool forward);

    TabulorModel* m_model;
    TabulorContainer* m_container = nullptr;
    EngineProxy* m_engine;
    bool m_dirty = false;
    ChangesObserver* m_changesObserver;
    CsString m_findText;
};

} // namespace TB_App
} // namespace ORX
