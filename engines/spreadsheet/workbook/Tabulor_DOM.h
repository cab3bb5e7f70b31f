#pragma once
// The spreadsheet document: the one entry point through which the
// application changes a workbook. It owns the workbook and the function
// registry, runs each edit as a transaction kept for undo, forwards
// recalculation to the recalculation engine and tells its observers what
// changed.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engines/spreadsheet/workbook/UndoManager.h"
#include "foundation/engine/sigslot.h"

class CsString;

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class FunctionRegistry;
class IWorkbookStrings;
class TB_IDocumentObserver;
class TB_Operation;
class TB_RecalcEngine;
struct TCellRefEx;

class Tabulor_DOM : public sigslot::has_slots<sigslot::multi_threaded_local>
{
public:
    // Neither the strings nor the engine is owned.
    Tabulor_DOM(IWorkbookStrings& strings, TB_RecalcEngine& recalcEngine);
    Tabulor_DOM(const Tabulor_DOM&) = delete;
    Tabulor_DOM& operator=(const Tabulor_DOM&) = delete;
    ~Tabulor_DOM() override;

    CWorkbook* Workbook() const { return m_workbook; }
    TB_RecalcEngine& RecalcEngine() const { return m_recalcEngine; }

    // A new workbook with one sheet; a workbook held before is destroyed
    // first, as DestroyWorkbook does.
    void CreateWorkbook();
    // Drops the undo history and the workbook.
    void DestroyWorkbook();

    // Runs one edit as a transaction: when it changed something it is kept
    // for undo and the context's event goes to the observers (no event
    // without a context). When the operation throws, what it applied is
    // undone and the exception passes on. Never recalculates.
    void Execute(TB_Operation& operation, TB_EditContextPtr context);

    void Undo();
    void Redo();
    // Changes with every edit run, undone or redone and every change of the
    // workbook or its sheets, to a value no document had before: who noted
    // it knows whether this document changed since.
    uint64_t EditSerial() const { return m_editSerial.load(); }
    bool CanUndo() const { return m_undoManager.CanUndo(); }
    bool CanRedo() const { return m_undoManager.CanRedo(); }
    // Owned from the call on.
    void SetUndoObserver(UndoStackObserver* observer) { m_undoManager.SetObserver(observer); }
    void SetMementoFactory(TB_UiMementoFactoryPtr factory) { m_mementoFactory = factory; }

    // Observers are not owned and hear events in the order they were added
    // (one added twice hears each event twice).
    void AddDocumentObserver(TB_IDocumentObserver* observer);
    // Removes the first occurrence; false for null or an unknown observer.
    bool RemoveDocumentObserver(TB_IDocumentObserver* observer);
    // Sends the event to every observer registered when the call began; an
    // observer may remove itself or another while it handles the event.
    void notifyObservers(TB_DocEventPtr event);

    // Not undoable. Inserting, deleting and reordering drop the undo
    // history, since edits address sheets by position. The inserted event
    // carries the index as passed; a refused name (22544) or index (22541)
    // sends no event.
    void InsertWorksheet(const CsString& name, int index);
    void DeleteWorksheet(int index);
    void ReorderWorksheet(int from, int to);
    void RenameWorksheet(int index, const CsString& name);

    void GlobalRecalculate();
    // After a load: the circular groups keep the values the file stored
    // (TB_RecalcEngine::RecalculateLoaded).
    void RecalculateLoaded();
    // After the graph was built again for a structural edit: the circular
    // groups keep their values (TB_RecalcEngine::RecalculateRebuilt).
    void RecalculateRebuilt();
    void UpdateCellsIfNecessary();
    bool RecalculateOnCellChange(const TCellRefEx& cell);
    bool RecalculateOnMassCellChange(const CellRangeCollection& ranges);
    // The formulas calling OFFSET or INDIRECT, and what reads them, after a
    // sheet's rename (a text may name the sheet); a recalculation event when
    // any ran.
    bool RecalculateVolatile();

private:
    IWorkbookStrings& m_strings;
    TB_RecalcEngine& m_recalcEngine;
    UndoManager m_undoManager;
    std::vector<TB_IDocumentObserver*> m_observers;
    CWorkbook* m_workbook;
    FunctionRegistry* m_functions;
    TB_UiMementoFactoryPtr m_mementoFactory;
    std::atomic<uint64_t> m_editSerial{0};
};

} // namespace TB_Engine
} // namespace ORX
