#pragma once
// Inserting and deleting whole rows or columns of a worksheet as one undoable
// edit: the row (column) information moves, the cells below (to the right)
// move one by one, the formulas of the moved cells and of the cells that read
// them are rewritten so that they still name the same cells, the sheet's
// merges, links, notes, checks and page breaks move with the cells, as do the
// references of the workbook's defined names to the sheet, and the
// recalculation engine is rebuilt after the edit, its undo and its redo.
#include <map>
#include <memory>

#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TB_Command.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"

class XlNameTable;

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class ISpreadSheet;

// Moves the references of the workbook's defined names to the edited sheet
// as the cells' formulas move (a name over deleted cells becomes #REF!, an
// area losing some lines shrinks), whatever the names' scope; the
// autofilters' own names are left to the saves, which move them with their
// filters. With apply false nothing changes. Gives whether a definition
// moved (or would).
bool ShiftNameDefinitions(CWorkbook& workbook, const ISpreadSheet& sheet, const SheetLineEdit& edit, bool apply);

// Rewrites one moved or dependent formula cell for the edit; true when its
// formula was replaced (the cell then holds the new formula's index).
class FormulaMovementStrategy
{
public:
    virtual ~FormulaMovementStrategy() {}
    virtual bool operator()(TCell& cell, CWorkbook& workbook, TB_CompoundCommand& commands) = 0;
    // The sheet of the formulas handed in next (the edited sheet unless
    // set): 2-D references name the formula's own sheet, so they shift only
    // in formulas of the edited sheet.
    void SetFormulaSheet(const ISpreadSheet* sheet) { m_formulaSheet = sheet; }

protected:
    const ISpreadSheet* m_formulaSheet = nullptr;
};

// Lets the visitor rewrite the cell's formula; when it reports a change the
// new formula goes into the formula table (an undoable command) and the cell
// takes its index. Any exception leaves the cell as it was and gives false.
template <class Visitor>
bool adjustCell(TCell& record, CWorkbook& workbook, TB_CompoundCommand& commands, Visitor& visitor);

// The four strategies, each over one of the reference shifters.
class UpdateFormulaReferencingRowShiftedCells;
class UpdateFormulaReferencingColumnShiftedCells;
class UpdateFormulaReferencingDeletedRow;
class UpdateFormulaReferencingDeletedColumn;

template <bool Rows, bool Deletion>
class ShiftStrategy : public FormulaMovementStrategy
{
public:
    ShiftStrategy(int first, int count, const ISpreadSheet& worksheet)
        : m_first(first), m_count(count), m_worksheet(worksheet)
    {
    }
    bool operator()(TCell& cell, CWorkbook& workbook, TB_CompoundCommand& commands) override;

private:
    int m_first;
    int m_count;
    const ISpreadSheet& m_worksheet;
};

class UpdateFormulaReferencingRowShiftedCells : public ShiftStrategy<true, false>
{
public:
    using ShiftStrategy::ShiftStrategy;
};
class UpdateFormulaReferencingColumnShiftedCells : public ShiftStrategy<false, false>
{
public:
    using ShiftStrategy::ShiftStrategy;
};
class UpdateFormulaReferencingDeletedRow : public ShiftStrategy<true, true>
{
public:
    using ShiftStrategy::ShiftStrategy;
};
class UpdateFormulaReferencingDeletedColumn : public ShiftStrategy<false, true>
{
public:
    using ShiftStrategy::ShiftStrategy;
};

// Moves one cell within a sheet: the destination is cleared first, a
// formula is rewritten by the strategy, the source is cleared once the cell
// stands at the destination. The call reports whether a formula was rewritten.
class TB_Action_MoveCell
{
public:
    TB_Action_MoveCell(int sheetIndex, const TCellRef& from, const TCellRef& to, FormulaMovementStrategy& strategy)
        : m_sheetIndex(sheetIndex), m_from(from), m_to(to), m_strategy(strategy), m_rewritten(false)
    {
    }
    bool operator()(CWorkbook& workbook, TB_CompoundCommand& commands);

private:
    int m_sheetIndex;
    TCellRef m_from;
    TCellRef m_to;
    FormulaMovementStrategy& m_strategy;
    bool m_rewritten;
};

// A row (column) with the given information put in at a position; the later
// ones move on by one.
class TB_Command_InsRowOrColumn : public TB_Command
{
public:
    TB_Command_InsRowOrColumn(int sheetIndex, int position, const TRowColInfo& info, bool rows)
        : m_sheetIndex(sheetIndex), m_position(position), m_info(info), m_rows(rows)
    {
    }
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    int m_position;
    TRowColInfo m_info;
    bool m_rows;
};

// The row (column) at a position taken out, its information kept for undo.
class TB_Command_DelRowOrColumn : public TB_Command
{
public:
    TB_Command_DelRowOrColumn(int sheetIndex, int position, bool rows)
        : m_sheetIndex(sheetIndex), m_position(position), m_rows(rows), m_hadInfo(false)
    {
    }
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    int m_position;
    bool m_rows;
    TRowColInfo m_saved;
    bool m_hadInfo;
};

// The sheet's merges, links, notes, checks and page breaks moved by the
// edit (ShiftSheetFeatures); undo puts back what they were.
class TB_Command_ShiftSheetFeatures : public TB_Command
{
public:
    TB_Command_ShiftSheetFeatures(int sheetIndex, const SheetLineEdit& edit) : m_sheetIndex(sheetIndex), m_edit(edit)
    {
    }
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    SheetLineEdit m_edit;
    SheetFeatures m_before;
};

// The sheet's frozen pane and view moved by the edit (ShiftFreezePane); undo
// puts back what they were.
class TB_Command_ShiftFreezePane : public TB_Command
{
public:
    TB_Command_ShiftFreezePane(int sheetIndex, const SheetLineEdit& edit) : m_sheetIndex(sheetIndex), m_edit(edit) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    SheetLineEdit m_edit;
    TPane m_before;
    TCellRef m_beforeTopLeft;
};

// The defined names moved by an edit of the sheet (ShiftNameDefinitions);
// undo puts back the table as it was.
class TB_Command_ShiftNames : public TB_Command
{
public:
    TB_Command_ShiftNames(int sheetIndex, const SheetLineEdit& edit);
    ~TB_Command_ShiftNames() override;
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    int m_sheetIndex;
    SheetLineEdit m_edit;
    std::unique_ptr<XlNameTable> m_before;
};

// The places in the workbook of the other sheets' links, and the references
// of their checks and rules to the sheet, moved by an edit of the sheet
// (ShiftLinkPlaces, ShiftReferencesToSheet); undo puts back what they were.
class TB_Command_ShiftLinkPlaces : public TB_Command
{
public:
    TB_Command_ShiftLinkPlaces(int sheetIndex, const SheetLineEdit& edit) : m_sheetIndex(sheetIndex), m_edit(edit) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    struct Held
    {
        std::vector<SheetFeatures::Hyperlink> hyperlinks;
        std::vector<SheetFeatures::Validation> validations;
        std::vector<SheetFeatures::ConditionalFormat> conditionalFormats;
    };
    int m_sheetIndex;
    SheetLineEdit m_edit;
    std::map<int, Held> m_before;
};

// Rebuild the dependency graph and recalculate everything: on undo only,
// and on apply and redo only.
class TB_Command_ResetRecalcEngineOnUndo : public TB_Command
{
public:
    explicit TB_Command_ResetRecalcEngineOnUndo(TB_RecalcEngine& engine) : m_engine(engine) {}
    bool Apply(CWorkbook&) override { return true; }
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook&) override { return true; }

private:
    TB_RecalcEngine& m_engine;
};

class TB_Command_ResetRecalcEngineOnApplyAndRedo : public TB_Command
{
public:
    explicit TB_Command_ResetRecalcEngineOnApplyAndRedo(TB_RecalcEngine& engine) : m_engine(engine) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook&) override { return true; }
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }

private:
    TB_RecalcEngine& m_engine;
};

// Rewrites the formulas outside the moved area that read it.
class DependentFormulaUpdater : public TB_RecalcEngine::CellFunctor
{
public:
    DependentFormulaUpdater(const TCellRangeEx& area, CWorkbook& workbook, FormulaMovementStrategy& strategy,
                            TB_CompoundCommand& commands);
    void operator()(const TCellRefEx& cell) override;
    bool changed() const { return m_changed; }

private:
    std::map<TCellRefEx, bool, TB_DependencyRecalcEngine::compare> m_handled;
    const TCellRangeEx& m_area;
    CWorkbook& m_workbook;
    int m_firstSheet;
    int m_lastSheet;
    FormulaMovementStrategy& m_strategy;
    TB_CompoundCommand& m_commands;
    bool m_changed;
};

class TB_Operation_InsertDeleteBase : public TB_Operation
{
public:
    explicit TB_Operation_InsertDeleteBase(TB_RecalcEngine& engine) : m_engine(engine) {}
    // Runs the edit into an inner compound command; when it applied anything,
    // records it between the two engine resets (the one for apply and redo
    // applied at once).
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    // True when a formula was rewritten.
    virtual bool ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands) = 0;

    // The strategy's rewrites of the formulas outside the area that read it
    // (or read the cells after it).
    bool UpdateDependents(CWorkbook& workbook, const TCellRangeEx& area, const TCellRangeEx& rest,
                          FormulaMovementStrategy& strategy, TB_CompoundCommand& commands);
    // True when some formula of the workbook reads a cell of the area.
    bool HasReaders(const TCellRangeEx& area) const;

protected:
    TB_RecalcEngine& m_engine;
};

class TB_Operation_InsertRow : public TB_Operation_InsertDeleteBase
{
public:
    TB_Operation_InsertRow(int first, int count, int source, ISpreadSheet& sheet, TB_RecalcEngine& engine)
        : TB_Operation_InsertDeleteBase(engine), m_first(first), m_count(count), m_source(source), m_sheet(sheet)
    {
    }
    bool ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    // Rows first to max(first, rows used) by columns 0 to columns used.
    static TCellRangeEx getTotalAffectedBounds(int first, ISpreadSheet& sheet);

private:
    int m_first;
    int m_count;
    int m_source;
    ISpreadSheet& m_sheet;
};

class TB_Operation_InsertColumn : public TB_Operation_InsertDeleteBase
{
public:
    TB_Operation_InsertColumn(int first, int count, int source, ISpreadSheet& sheet, TB_RecalcEngine& engine)
        : TB_Operation_InsertDeleteBase(engine), m_first(first), m_count(count), m_source(source), m_sheet(sheet)
    {
    }
    bool ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    static TCellRangeEx getTotalAffectedBounds(int first, ISpreadSheet& sheet);

private:
    int m_first;
    int m_count;
    int m_source;
    ISpreadSheet& m_sheet;
};

class TB_Operation_DeleteRow : public TB_Operation_InsertDeleteBase
{
public:
    TB_Operation_DeleteRow(int first, int count, ISpreadSheet& sheet, TB_RecalcEngine& engine)
        : TB_Operation_InsertDeleteBase(engine), m_first(first), m_count(count), m_sheet(sheet)
    {
    }
    bool ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    static TCellRangeEx getTotalAffectedBounds(int first, ISpreadSheet& sheet)
    {
        return TB_Operation_InsertRow::getTotalAffectedBounds(first, sheet);
    }

private:
    int m_first;
    int m_count;
    ISpreadSheet& m_sheet;
};

class TB_Operation_DeleteColumn : public TB_Operation_InsertDeleteBase
{
public:
    TB_Operation_DeleteColumn(int first, int count, ISpreadSheet& sheet, TB_RecalcEngine& engine)
        : TB_Operation_InsertDeleteBase(engine), m_first(first), m_count(count), m_sheet(sheet)
    {
    }
    bool ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    static TCellRangeEx getTotalAffectedBounds(int first, ISpreadSheet& sheet)
    {
        return TB_Operation_InsertColumn::getTotalAffectedBounds(first, sheet);
    }

private:
    int m_first;
    int m_count;
    ISpreadSheet& m_sheet;
};

} // namespace TB_Engine
} // namespace ORX
