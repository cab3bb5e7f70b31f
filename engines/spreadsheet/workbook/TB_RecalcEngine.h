#pragma once
// What the document object and the structural operations ask of the
// recalculation engine. The dependency-graph engine implements it; tests use
// a recording stand-in.

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class CellRangeCollection;
struct TCellRefEx;

class TB_RecalcEngine
{
public:
    // Called once for each cell a visit reaches.
    class CellFunctor
    {
    public:
        virtual ~CellFunctor() {}
        virtual void operator()(const TCellRefEx& cell) = 0;
    };

    virtual ~TB_RecalcEngine() {}

    // Rebuilds the whole dependency graph of the workbook.
    virtual void Init(CWorkbook& workbook) = 0;
    // Recalculates every formula, level by level.
    virtual void GlobalRecalculate(CWorkbook& workbook) const = 0;
    // The recalculation after a load: every formula as GlobalRecalculate
    // does, except a circular group whose formulas all hold a value (the
    // values the file stored), which keeps them. Calculated once more from
    // those values it would give another result at every open (A1 =B1+1,
    // B1 =A1 grew by one each time), where the file's values are what its
    // author last saw.
    virtual void RecalculateLoaded(CWorkbook& workbook) const { GlobalRecalculate(workbook); }
    // The recalculation after the graph was built again for an edit of the
    // workbook's structure (rows, columns or sheets inserted, deleted or
    // moved, and the undo and redo of such edits): as after a load, a
    // circular group whose formulas all hold a value keeps it, unless an
    // input formula of the group took another value in this pass. The edit
    // moved the group's cells and inputs, it gave them no new values:
    // calculated once more the group would change at every such edit (A1
    // =B1+1, B1 =A1 grew by one at each inserted row and at its undo).
    virtual void RecalculateRebuilt(CWorkbook& workbook) const { GlobalRecalculate(workbook); }
    // Recalculates the formulas that read the clock, and their dependents.
    virtual void RecalculateIfNecessary() const = 0;
    // Recalculation after one cell changed; true when values changed.
    virtual bool RecalculateOnCellChange(CWorkbook& workbook, const TCellRefEx& cell) const = 0;
    // Recalculation after many cells changed; true when values changed.
    virtual bool RecalculateOnMassCellChange(CWorkbook& workbook, const CellRangeCollection& ranges) const = 0;
    // Recalculates the formulas whose inputs are known only when they run
    // (a reference given as text reads a sheet by its name), and their
    // dependents, after a change no cell shows: a renamed sheet. True when
    // any ran.
    virtual bool RecalculateVolatile(CWorkbook& workbook) const = 0;
    // Patches the graph after one cell's content changed.
    virtual void HandleCellFormulaChange(const TCellRefEx& cell) = 0;
    // Patches the graph after many cells changed.
    virtual void HandleMassCellModification(const CellRangeCollection& ranges) = 0;
    // Drops the nodes and blocks of a sheet about to go.
    virtual void PreWorksheetRemoval(CWorkbook& workbook, int sheetIndex) = 0;
    // Rescores and recalculates what a sheet removal left unscored.
    virtual void PostWorksheetRemoval(CWorkbook& workbook) = 0;
    // Calls the functor for every formula that reads a cell of the ranges
    // directly.
    virtual void VisitDirectlyDependentCells(const CellRangeCollection& ranges, CellFunctor& functor) const = 0;
};

} // namespace TB_Engine
} // namespace ORX
