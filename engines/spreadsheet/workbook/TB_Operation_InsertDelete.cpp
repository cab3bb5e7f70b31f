/*
 * Inserts and deletes rows or columns as a list of undoable commands. Execute has insertLines or
 * deleteLines fill an inner compound command: first line sizes and formats, then sheet features,
 * pane, names and link places, then the cells, and last the formulas elsewhere that read the moved
 * area. Commands are applied as they are made, so later steps see a sheet that is already partly
 * changed. One strategy object rewrites the formulas both of moved cells and of dependents,
 * through adjustCell. The recalculation engine is rebuilt only at the end, because the dependents
 * pass still asks it who reads the area.
 */
#include "engines/spreadsheet/workbook/TB_Operation_InsertDelete.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/CellDereference.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "formats/excel/XlName.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

// Returns true only if the formula changed. The entry in the formula table is not altered, so
// other cells with the same index keep their formula; the record gets the index of the rewritten
// one, and the caller still has to store the record.
template <class Visitor>
bool adjustCell(TCell& record, CWorkbook& workbook, TB_CompoundCommand& commands, Visitor& visitor)
{
    try
    {
        const TFormulaTable& formulas = workbook.FormulaTable();
        if (record.formulaIndex < 0 || record.formulaIndex >= formulas.Count())
            return false;
        const Formula* formula = formulas.GetL(record.formulaIndex);
        if (!formula)
            return false;
        // The visitor is given a pointer to this copy, so it has to live until getResult has been
        // called.
        const std::vector<unsigned char> source = formula->TokenBytes();
        visitor.setSource(&source);
        formula->Accept(visitor, workbook.Functions());
        if (!visitor.changed())
            return false;
        ChAutoPtr<Formula> result(visitor.getResult());
        // The index is assigned only after AddFormula has returned, so an exception leaves the
        // record as it was.
        record.formulaIndex = TB_Command_Utils::AddFormula(workbook, commands, result.releaseValue());
        return true;
    }
    catch (...)
    {
        // A formula that cannot be rewritten (a link into another workbook,
        // bytes that do not decode) stays as it is.
        return false;
    }
}

template bool adjustCell<FormulaEvaluation::ShiftRowReferences>(TCell&, CWorkbook&, TB_CompoundCommand&,
                                                                FormulaEvaluation::ShiftRowReferences&);
template bool adjustCell<FormulaEvaluation::ShiftColumnReferences>(TCell&, CWorkbook&, TB_CompoundCommand&,
                                                                   FormulaEvaluation::ShiftColumnReferences&);
template bool adjustCell<FormulaEvaluation::ShiftRowReferencesAfterDelete>(
    TCell&, CWorkbook&, TB_CompoundCommand&, FormulaEvaluation::ShiftRowReferencesAfterDelete&);
template bool adjustCell<FormulaEvaluation::ShiftColumnReferencesAfterDelete>(
    TCell&, CWorkbook&, TB_CompoundCommand&, FormulaEvaluation::ShiftColumnReferencesAfterDelete&);

template <bool Rows, bool Deletion>
bool ShiftStrategy<Rows, Deletion>::operator()(TCell& cell, CWorkbook& workbook, TB_CompoundCommand& commands)
{
    FormulaEvaluation::ReferenceShifter visitor(Rows, Deletion, m_first, m_count, m_worksheet);
    // A reference without a sheet name means the formula's own sheet, so it is touched by the edit
    // only if the formula stands on the edited sheet. With no formula sheet set, the edited one is
    // assumed.
    visitor.setFormulaOnEditedSheet(!m_formulaSheet || m_formulaSheet == &m_worksheet);
    return adjustCell(cell, workbook, commands, visitor);
}

// In this order: rows inserted, columns inserted, rows deleted, columns deleted.
template class ShiftStrategy<true, false>;
template class ShiftStrategy<false, false>;
template class ShiftStrategy<true, true>;
template class ShiftStrategy<false, true>;

namespace {

// Applies the command and keeps it only if Apply returns true; otherwise it is deleted. An Apply
// that returns false must therefore have left the workbook unchanged, as nothing would undo it.
void record(TB_Command* command, CWorkbook& workbook, TB_CompoundCommand& commands)
{
    ChAutoPtr<TB_Command> owned(command);
    if (owned->Apply(workbook))
        commands.AddCommand(owned.releaseValue());
}

TRowColRuns& runs(CWorkbook& workbook, int sheetIndex, bool rows)
{
    ISpreadSheet* sheet = workbook.Sheet(sheetIndex);
    return rows ? sheet->Rows() : sheet->Columns();
}

// (line, across) as (row, column) for row edits, (column, row) for column
// edits.
TCellRef at(bool rows, int line, int across)
{
    return rows ? TCellRef(line, across) : TCellRef(across, line);
}

// The stored cells of the block by the position across the edit, each list
// in line order.
std::vector<std::vector<int>> storedLines(const ISpreadSheet& sheet, const TCellRange& block, bool rows)
{
    std::vector<std::vector<int>> lines(size_t((rows ? kMaxCol : kMaxRow) + 1));
    ForEachStoredCellIn(sheet, block, [&](const TCell& cell) {
        if (rows)
            lines[size_t(cell.Col())].push_back(cell.Row());
        else
            lines[size_t(cell.Row())].push_back(cell.Col());
    });
    if (!rows)
        for (std::vector<int>& l : lines)
            std::sort(l.begin(), l.end());
    return lines;
}

// The area whose stored cells the edit moves. Taking the larger of first and the used count keeps
// it from turning upside down when the edit lies below the content: with 10 rows in use, first 3
// gives rows 3 to 10 and first 12 gives row 12 alone.
TCellRangeEx affectedBounds(int first, ISpreadSheet& sheet, bool rows)
{
    if (rows)
        return TCellRangeEx(TCellRange(first, 0, std::max(first, sheet.GetNumNonEmptyRows()), sheet.GetNumNonEmptyCols()),
                            &sheet, &sheet);
    return TCellRangeEx(TCellRange(0, first, sheet.GetNumNonEmptyRows(), std::max(first, sheet.GetNumNonEmptyCols())),
                        &sheet, &sheet);
}

// Everything at or after first: what a formula elsewhere may read and must
// follow, stored or not.
TCellRangeEx restOfSheet(int first, ISpreadSheet& sheet, bool rows)
{
    return TCellRangeEx(rows ? TCellRange(first, 0, kMaxRow, kMaxCol) : TCellRange(0, first, kMaxRow, kMaxCol), &sheet,
                        &sheet);
}

} // namespace

// Moves one cell and returns whether its formula was rewritten, not whether anything moved.
bool TB_Action_MoveCell::operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    // The target is cleared before the source is looked at, so a move from an empty cell still
    // empties the target. deleteLines relies on this for cells of the deleted block that nothing
    // replaces.
    if (!sheet->IsCellEmpty(m_to.row, m_to.col))
        TB_Action_Clear(m_sheetIndex, m_to, true, true)(workbook, commands);
    TCell cell(m_from);
    if (!sheet->GetCellCopy(cell))
        return false;
    m_rewritten = false;
    if (cell.formulaIndex >= 0)
    {
        m_strategy.SetFormulaSheet(sheet);
        m_rewritten = m_strategy(cell, workbook, commands);
    }
    // The changed key is what places the copy at the target; the value and the possibly rewritten
    // formula index travel with it.
    cell.key = TCell::MakeKey(m_to.row, m_to.col);
    ChAutoPtr<TB_Command> command(new TB_Command_SetCell(m_sheetIndex, cell));
    if (command->Apply(workbook))
    {
        commands.AddCommand(command.releaseValue());
        // The source is cleared only once the target has been set, so a refused command does not
        // lose the cell.
        TB_Action_Clear(m_sheetIndex, m_from, true, true)(workbook, commands);
    }
    return m_rewritten;
}

namespace {

// A line put in at the position with the information; a default one leaves
// no run of its own, so that undoing a deletion restores the runs exactly.
void insertLine(TRowColRuns& lines, int position, const TRowColInfo& info)
{
    if (!info.IsDefault())
    {
        lines.InsertEntry(position, info);
        return;
    }
    lines.ShiftRight(position);
    lines.ClearRange(position, position);
}

} // namespace

// Handles only the line's size and format; the cells are moved by commands of their own.
bool TB_Command_InsRowOrColumn::Apply(CWorkbook& workbook)
{
    insertLine(runs(workbook, m_sheetIndex, m_rows), m_position, m_info);
    return true;
}

// Needs no saved state: the insertion only pushed the later lines along, and deleting the entry
// brings them back.
bool TB_Command_InsRowOrColumn::Undo(CWorkbook& workbook)
{
    runs(workbook, m_sheetIndex, m_rows).DeleteEntry(m_position);
    return true;
}

bool TB_Command_DelRowOrColumn::Apply(CWorkbook& workbook)
{
    TRowColRuns& lines = runs(workbook, m_sheetIndex, m_rows);
    // Find returns a pointer into the runs, so the information is copied before DeleteEntry
    // changes them. Whether there was an entry at all is noted too, so that undo can put back a
    // line without one.
    const TRowColInfo* held = lines.Find(m_position);
    m_hadInfo = held != nullptr;
    m_saved = held ? *held : TRowColInfo();
    lines.DeleteEntry(m_position);
    return true;
}

bool TB_Command_DelRowOrColumn::Undo(CWorkbook& workbook)
{
    insertLine(runs(workbook, m_sheetIndex, m_rows), m_position, m_hadInfo ? m_saved : TRowColInfo());
    return true;
}

bool TB_Command_ShiftSheetFeatures::Apply(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    // All features are saved, not just the edit, because shifting the other way could not bring
    // back what a deletion cut off.
    m_before = sheet->Features();
    ShiftSheetFeatures(*sheet, m_edit);
    return true;
}

bool TB_Command_ShiftSheetFeatures::Undo(CWorkbook& workbook)
{
    workbook.Sheet(m_sheetIndex)->Features() = m_before;
    return true;
}

bool TB_Command_ShiftFreezePane::Apply(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    m_before = sheet->GetFreezePane();
    m_beforeTopLeft = sheet->GetTopLeftCell();
    // The shift works on copies, so if it reports no change the sheet has not been touched and the
    // command can be dropped.
    TPane pane = m_before;
    TCellRef topLeft = m_beforeTopLeft;
    if (!ShiftFreezePane(pane, topLeft, m_edit))
        return false;
    sheet->SetFreezePane(pane);
    sheet->SetTopLeftCell(topLeft);
    return true;
}

bool TB_Command_ShiftFreezePane::Undo(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    sheet->SetFreezePane(m_before);
    sheet->SetTopLeftCell(m_beforeTopLeft);
    return true;
}

// Shifts the references to the edited sheet in the workbook's defined names. With apply false it
// is a dry run: the result says whether a definition would change, and the name table stays as it
// is. insertLines and deleteLines use that to decide whether an edit beyond the content matters.
bool ShiftNameDefinitions(CWorkbook& workbook, const ISpreadSheet& sheet, const SheetLineEdit& edit, bool apply)
{
    if (edit.count <= 0 || edit.first < 0)
        return false;
    bool moves = false;
    auto rewrite = [&](const XlName& name, std::vector<unsigned char>& tokens, std::vector<unsigned char>& extra) {
        // An autofilter's _FilterDatabase moves with its filter on saving.
        if (name.builtIn && name.builtInIndex == 13)
            return false;
        try
        {
            FormulaEvaluation::ReferenceShifter visitor(edit.rows, edit.deletion, edit.first, edit.count, sheet);
            // A name has no sheet of its own: only its 3-D references name one.
            visitor.setFormulaOnEditedSheet(false);
            const Formula definition(tokens, extra);
            visitor.setSource(&tokens);
            definition.Accept(visitor, workbook.Functions());
            if (!visitor.changed())
                return false;
            // Set before apply is looked at, so that the dry run reports the change as well.
            // Returning false from the lambda keeps the definition.
            moves = true;
            if (!apply)
                return false;
            std::unique_ptr<Formula> result(visitor.getResult());
            if (!result)
                return false;
            // The visitor's source points at tokens, so they are overwritten only now that the new
            // formula is complete. Tokens and extra bytes belong together and are replaced
            // together.
            tokens = result->TokenBytes();
            extra = result->ExtraBytes();
            return true;
        }
        catch (...)
        {
            // A definition that does not decode, or names another
            // workbook, stays as it is.
            return false;
        }
    };
    workbook.NameTable().rewriteDefinitions(rewrite);
    return moves;
}

TB_Command_ShiftNames::TB_Command_ShiftNames(int sheetIndex, const SheetLineEdit& edit)
    : m_sheetIndex(sheetIndex), m_edit(edit)
{
}

TB_Command_ShiftNames::~TB_Command_ShiftNames() = default;

bool TB_Command_ShiftNames::Apply(CWorkbook& workbook)
{
    const ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    if (!sheet)
        return false;
    // Taken before the rewrite and again on each redo. If no name moves, Apply returns false and
    // the copy goes away with the command.
    m_before.reset(workbook.NameTable().generateXlNameTableCopy());
    return ShiftNameDefinitions(workbook, *sheet, m_edit, true);
}

bool TB_Command_ShiftNames::Undo(CWorkbook& workbook)
{
    if (m_before)
        workbook.NameTable().populate(*m_before);
    return true;
}

// Follows the edit on the other sheets: their hyperlinks, validations and conditional formats may
// refer to the edited sheet by name. The edited sheet is left out because
// TB_Command_ShiftSheetFeatures handles its features.
bool TB_Command_ShiftLinkPlaces::Apply(CWorkbook& workbook)
{
    const ISpreadSheet* edited = workbook.Sheet(m_sheetIndex);
    if (!edited)
        return false;
    const CsString& name = edited->Name();
    const std::u16string editedName =
        name.m_pBuffer ? std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount)
                       : std::u16string();
    // A redo starts afresh, so that undo restores the state found by the latest Apply.
    m_before.clear();
    for (int i = 0; i < workbook.SheetCount(); ++i)
    {
        ISpreadSheet* sheet = workbook.Sheet(i);
        if (i == m_sheetIndex || !sheet)
            continue;
        SheetFeatures& features = sheet->Features();
        if (features.hyperlinks.empty() && features.validations.empty() && features.conditionalFormats.empty())
            continue;
        Held before{features.hyperlinks, features.validations, features.conditionalFormats};
        ShiftLinkPlaces(features, m_edit, editedName, false);
        bool changed = ShiftReferencesToSheet(features, m_edit, editedName);
        // The result of ShiftReferencesToSheet does not cover the link places shifted just before
        // it, so the locations are compared one by one. This needs the shift to keep the number
        // and order of the hyperlinks.
        for (size_t k = 0; !changed && k < features.hyperlinks.size(); ++k)
            changed = !(features.hyperlinks[k].location == before.hyperlinks[k].location);
        // Only sheets that changed are kept, under their index. If there are none, Apply returns
        // false and the command is not recorded.
        if (changed)
            m_before[i] = std::move(before);
    }
    return !m_before.empty();
}

bool TB_Command_ShiftLinkPlaces::Undo(CWorkbook& workbook)
{
    // Puts back just the three lists that Apply may change; the other features of these sheets are
    // left alone.
    for (const auto& held : m_before)
        if (ISpreadSheet* sheet = workbook.Sheet(held.first))
        {
            sheet->Features().hyperlinks = held.second.hyperlinks;
            sheet->Features().validations = held.second.validations;
            sheet->Features().conditionalFormats = held.second.conditionalFormats;
        }
    return true;
}

// Stands in the list before the edit's own commands. Undo runs backwards, so this comes last, when
// lines and cells are back in place and the engine can be built from them.
bool TB_Command_ResetRecalcEngineOnUndo::Undo(CWorkbook& workbook)
{
    m_engine.Init(workbook);
    m_engine.RecalculateRebuilt(workbook);
    return true;
}

// The counterpart for the other direction: it stands after the edit's commands, so it also runs
// last on apply and redo.
bool TB_Command_ResetRecalcEngineOnApplyAndRedo::Apply(CWorkbook& workbook)
{
    m_engine.Init(workbook);
    m_engine.RecalculateRebuilt(workbook);
    return true;
}

DependentFormulaUpdater::DependentFormulaUpdater(const TCellRangeEx& area, CWorkbook& workbook,
                                                 FormulaMovementStrategy& strategy, TB_CompoundCommand& commands)
    : m_area(area), m_workbook(workbook), m_firstSheet(-1), m_lastSheet(-1), m_strategy(strategy),
      m_commands(commands), m_changed(false)
{
    TB_CellUtil::CalcSheetIndices(workbook, area, m_firstSheet, m_lastSheet);
}

// Called for each cell that reads the shifted part of the sheet; rewrites its formula where it
// stands.
void DependentFormulaUpdater::operator()(const TCellRefEx& cell)
{
    if (!cell.sheet)
        return;
    const int sheetIndex = m_workbook.SheetIndex(cell.sheet);
    if (sheetIndex < 0)
        return;
    // Cells of the area were rewritten as they moved.
    if (sheetIndex >= m_firstSheet && sheetIndex <= m_lastSheet && m_area.ContainsCell(TCellRef(cell.row, cell.col)))
        return;
    // A cell may be reached more than once, and a second rewrite would shift its references again:
    // with one row inserted above, A10 would become A11 and then A12.
    if (!m_handled.emplace(cell, true).second)
        return;
    // Cells outside the area have not moved, so the position known to the engine's graph is still
    // the place where the formula is stored.
    TCell copy(cell.row, cell.col);
    if (!cell.sheet->GetCellCopy(copy) || copy.formulaIndex < 0)
        return;
    // Set for each cell, since the strategy is shared and may still hold the sheet of the cell
    // before.
    m_strategy.SetFormulaSheet(cell.sheet);
    if (!m_strategy(copy, m_workbook, m_commands))
        return;
    m_changed = true;
    record(new TB_Command_SetCell(sheetIndex, copy), m_workbook, m_commands);
}

// The commands are gathered in a compound of their own, so that a failure halfway can be rolled
// back without touching what the caller's list already holds.
void TB_Operation_InsertDeleteBase::Execute(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    ChAutoPtr<TB_CompoundCommand> inner(new TB_CompoundCommand());
    try
    {
        ExecuteInternal(workbook, *inner);
    }
    catch (...)
    {
        // The document undoes only what reached its list.
        inner->Undo(workbook);
        throw;
    }
    // ExecuteInternal's result tells only whether a formula was rewritten. Whether anything was
    // edited shows in the list: a refused edit leaves it empty, and then the engine is not rebuilt
    // either.
    if (inner->IsEmpty())
        return;
    // Cells moved: the graph's positions are stale whether or not a formula
    // was rewritten, so the engine is rebuilt after every such edit.
    commands.AddCommand(new TB_Command_ResetRecalcEngineOnUndo(m_engine));
    commands.AddCommand(inner.releaseValue());
    record(new TB_Command_ResetRecalcEngineOnApplyAndRedo(m_engine), workbook, commands);
}

// The two areas have different uses: rest, which runs to the end of the sheet, is asked for its
// readers, while area, which ends with the content, marks the cells that were already rewritten
// when they moved and must not be shifted twice.
bool TB_Operation_InsertDeleteBase::UpdateDependents(CWorkbook& workbook, const TCellRangeEx& area,
                                                     const TCellRangeEx& rest, FormulaMovementStrategy& strategy,
                                                     TB_CompoundCommand& commands)
{
    DependentFormulaUpdater updater(area, workbook, strategy, commands);
    CellRangeCollection collection;
    collection.push_back(rest);
    m_engine.VisitDirectlyDependentCells(collection, updater);
    return updater.changed();
}

namespace {

// Notes whether the visit reached any cell.
struct AnyCell : TB_RecalcEngine::CellFunctor
{
    void operator()(const TCellRefEx&) override { found = true; }
    bool found = false;
};

} // namespace

// Changes no cell; it only tells whether a formula reads the area. The edits use it when nothing
// they would move is stored there.
bool TB_Operation_InsertDeleteBase::HasReaders(const TCellRangeEx& area) const
{
    AnyCell any;
    CellRangeCollection collection;
    collection.push_back(area);
    m_engine.VisitDirectlyDependentCells(collection, any);
    return any.found;
}

namespace {

// One edit, for rows or columns alike: count lines from index first on, which are rows if the flag
// is set and columns otherwise.
struct LineEdit
{
    bool rows;
    int first;
    int count;
    ISpreadSheet& sheet;
};

// A header cell's text, as names compare: without regard to case.
std::u16string headerName(const ISpreadSheet& sheet, int row, int column)
{
    TCell cell(row, column);
    // Only text counts as a name. A number or an empty cell gives an empty string, which cannot
    // equal a generated name.
    if (!sheet.GetCellCopy(cell) || cell.value.type != TCellData::EString)
        return std::u16string();
    const TB_StringTable& strings = sheet.Workbook().StringTable();
    const int index = cell.value.GetStringIndex();
    const CsString* text = strings.IsValid(index) ? strings.GetL(index) : nullptr;
    std::u16string name;
    for (uint32_t i = 0; text && text->m_pBuffer && i < text->m_ulCount; ++i)
    {
        const char16_t c = static_cast<char16_t>(text->m_pBuffer[i]);
        // Only A to Z are lowered, which is enough for the names to be generated: a header
        // "COLUMN2" becomes "column2", and Column2 is then passed over as taken.
        name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return name;
}

// The columns put in inside a table with a header row (the row of its
// filter's buttons, or one without them) get a header each: the first free
// name "ColumnN" of the header row, as in the spreadsheet programs. A
// table's columns need a header, which names its column.
void nameTableColumns(const LineEdit& e, int s, CWorkbook& workbook, TB_CompoundCommand& commands)
{
    // A copy, because the areas of three lists are joined in it. They have already been shifted by
    // TB_Command_ShiftSheetFeatures, so a table around the new columns includes them.
    std::vector<TSheetArea> tables = e.sheet.Features().tableFilters;
    const std::vector<TSheetArea>& headed = e.sheet.Features().tableHeaders;
    tables.insert(tables.end(), headed.begin(), headed.end());
    for (const SheetFeatures::Table& t : e.sheet.Features().tables)
        if (t.headerRow)
            tables.push_back(t.area);
    for (size_t i = 0; i < tables.size(); ++i)
    {
        const TSheetArea& a = tables[i];
        // The new columns must lie inside the table, with an old column to their left. Inserting
        // one column at 3 widens a table over columns 2 to 4 to 2 to 5, and it passes; inserting
        // at 2 moves the table to 3 to 5, and it is skipped.
        const int last = e.first + e.count - 1;
        if (a.firstColumn >= e.first || a.lastColumn < last)
            continue;
        // A table with a filter is in both lists: its header is named once.
        bool named = false;
        for (size_t j = 0; j < i; ++j)
            named = named || (tables[j].firstRow == a.firstRow && tables[j].firstColumn == a.firstColumn &&
                              tables[j].lastColumn == a.lastColumn);
        if (named)
            continue;
        std::vector<std::u16string> names;
        for (int c = a.firstColumn; c <= a.lastColumn; ++c)
            names.push_back(headerName(e.sheet, a.firstRow, c));
        // Goes on counting from one new column to the next, as lower numbers are known to be
        // taken. With Column1 present, two new columns become Column2 and Column3.
        int n = 1;
        for (int c = e.first; c <= last; ++c)
        {
            if (!e.sheet.IsCellEmpty(a.firstRow, c))
                continue;
            std::string name;
            for (;; ++n)
            {
                name = "Column" + std::to_string(n);
                // Skips the six letters of "Column" and keeps the digits, giving the lower-case
                // form that headerName produces.
                const std::u16string lower(u"column" + std::u16string(name.begin() + 6, name.end()));
                if (std::find(names.begin(), names.end(), lower) == names.end())
                {
                    names.push_back(lower);
                    break;
                }
            }
            CsString text;
            for (const char ch : name)
                text.append(static_cast<unsigned short>(ch));
            TCell cell(a.firstRow, c);
            // Starts from what is stored at the position, so that only the value and the formula
            // are replaced.
            e.sheet.GetCellCopy(cell);
            cell.value = TCellData::String(TB_Command_Utils::AddString(workbook, commands, text));
            cell.formulaIndex = -1;
            record(new TB_Command_SetCell(s, cell), workbook, commands);
        }
    }
}

// Whether the edit moves the sheet's frozen pane.
bool paneMoves(const ISpreadSheet& sheet, const SheetLineEdit& edit)
{
    // Tries the shift on copies; the sheet's own pane stays as it is.
    TPane pane = sheet.GetFreezePane();
    TCellRef topLeft = sheet.GetTopLeftCell();
    return ShiftFreezePane(pane, topLeft, edit);
}

// Returns whether any formula was rewritten. An edit that is refused or has no effect returns
// before the first command is recorded.
bool insertLines(const LineEdit& e, int source, CWorkbook& workbook, TB_CompoundCommand& commands,
                 FormulaMovementStrategy& strategy, TB_Operation_InsertDeleteBase& operation)
{
    const TCellRangeEx bounds = affectedBounds(e.first, e.sheet, e.rows);
    const int s = workbook.SheetIndex(&e.sheet);
    if (bounds.IsEmpty() || s < 0 || e.count <= 0 || e.first < 0)
        return false;
    const int limit = e.rows ? e.sheet.GetNumRows() : e.sheet.GetNumCols();
    // The index of the last line in use, -1 on an empty sheet. On a sheet of 100 lines with the
    // last used one at 95, four new lines move it to 99, the last place there is; five are
    // refused.
    const int last = (e.rows ? e.sheet.GetNumNonEmptyRows() : e.sheet.GetNumNonEmptyCols()) - 1;
    TRowColRuns& lines = e.rows ? e.sheet.Rows() : e.sheet.Columns();
    const int maxInfo = lines.GetMaxPosition();
    const int extent = std::max(last, maxInfo);
    // The last line in use, or cells that would be pushed off the sheet.
    if (e.first >= limit || last + 1 >= limit || last + e.count >= limit)
        return false;
    // The source is a position from before the insertion, so its information is copied here,
    // before the lines are shifted. Without a valid source the new lines get default information.
    const TRowColInfo* held = source >= 0 && source < limit ? lines.Find(source) : nullptr;
    TRowColInfo info = held ? *held : TRowColInfo();
    // New lines take the size and format of their neighbour but are always
    // shown, as the spreadsheet programs insert them: a copy of a hidden
    // neighbour would make the inserted rows or columns appear nowhere. A
    // neighbour hidden by a size of 0 gives the sheet's default size.
    info.hidden = false;
    info.collapsed = false;
    if (info.size == 0)
    {
        info.size = -1;
        info.fittedSize = -1;
    }
    const SheetLineEdit edit{e.rows, false, e.first, e.count};
    // Below (right of) everything the sheet holds, the edit still matters
    // when a formula, a name or a sheet feature reads what lies past it.
    if (!held && extent < e.first && !FeaturesFrom(e.sheet.Features(), e.rows, e.first) && !paneMoves(e.sheet, edit) &&
        !ShiftNameDefinitions(workbook, e.sheet, edit, false) &&
        !operation.HasReaders(restOfSheet(e.first, e.sheet, e.rows)))
        return false;
    for (int i = 0; i < e.count; ++i)
    {
        // If line information reaches the sheet's last line, that entry is removed first to make
        // room, by a command of its own so that undo restores it. Each round frees the same
        // position, because the insertion has just pushed the next entry into it.
        if (maxInfo + 1 >= limit)
            record(new TB_Command_DelRowOrColumn(s, maxInfo, e.rows), workbook, commands);
        record(new TB_Command_InsRowOrColumn(s, e.first, info, e.rows), workbook, commands);
    }
    // Comes before the cells are moved; nameTableColumns below needs the table areas in their
    // shifted form.
    record(new TB_Command_ShiftSheetFeatures(s, edit), workbook, commands);
    record(new TB_Command_ShiftFreezePane(s, edit), workbook, commands);
    record(new TB_Command_ShiftNames(s, edit), workbook, commands);
    record(new TB_Command_ShiftLinkPlaces(s, edit), workbook, commands);
    // Gathered with |=, which runs its right-hand side even when the flag is already true; ||
    // would stop moving cells after the first rewritten formula.
    bool rewritten = false;
    const TCellRange moving(at(e.rows, e.first, 0), at(e.rows, std::max(e.first, last), e.rows ? kMaxCol : kMaxRow));
    // Listed in full before the first move, because the moves change the set of stored cells that
    // is being read here.
    const std::vector<std::vector<int>> stored = storedLines(e.sheet, moving, e.rows);
    const int acrossEnd = e.rows ? bounds.bottomRight.col : bounds.bottomRight.row;
    for (int across = 0; across <= acrossEnd && across < int(stored.size()); ++across)
        // From the far end back: no cell is overwritten before it moved.
        for (auto it = stored[size_t(across)].rbegin(); it != stored[size_t(across)].rend(); ++it)
            rewritten |= TB_Action_MoveCell(s, at(e.rows, *it, across), at(e.rows, *it + e.count, across),
                                            strategy)(workbook, commands);
    // Follows the moves, which have already rewritten the formulas inside bounds; what is left are
    // readers elsewhere, on this sheet or others.
    rewritten |= operation.UpdateDependents(workbook, bounds, restOfSheet(e.first, e.sheet, e.rows), strategy, commands);
    // Done last, when the old header cells have reached their new columns and the inserted ones
    // are empty.
    if (!e.rows)
        nameTableColumns(e, s, workbook, commands);
    return rewritten;
}

// The reverse of insertLines, in the same order of steps. Returns whether any formula was
// rewritten.
bool deleteLines(const LineEdit& e, CWorkbook& workbook, TB_CompoundCommand& commands,
                 FormulaMovementStrategy& strategy, TB_Operation_InsertDeleteBase& operation)
{
    const TCellRangeEx bounds = affectedBounds(e.first, e.sheet, e.rows);
    const int s = workbook.SheetIndex(&e.sheet);
    if (bounds.IsEmpty() || s < 0 || e.count <= 0 || e.first < 0)
        return false;
    const int limit = e.rows ? e.sheet.GetNumRows() : e.sheet.GetNumCols();
    TRowColRuns& lines = e.rows ? e.sheet.Rows() : e.sheet.Columns();
    const int extent = std::max(e.rows ? e.sheet.GetNumNonEmptyRows() : e.sheet.GetNumNonEmptyCols(),
                                lines.GetMaxPosition());
    const SheetLineEdit edit{e.rows, true, e.first, e.count};
    // Beyond all content the edit still goes on if a feature, the pane, a name or a formula
    // reaches there. HasReaders comes last and is asked only if the other tests found nothing.
    if (e.first >= limit || (extent < e.first && !FeaturesFrom(e.sheet.Features(), e.rows, e.first) &&
                             !paneMoves(e.sheet, edit) && !ShiftNameDefinitions(workbook, e.sheet, edit, false) &&
                             !operation.HasReaders(restOfSheet(e.first, e.sheet, e.rows))))
        return false;
    for (int i = 0; i < e.count; ++i)
        record(new TB_Command_DelRowOrColumn(s, e.first, e.rows), workbook, commands);
    record(new TB_Command_ShiftSheetFeatures(s, edit), workbook, commands);
    record(new TB_Command_ShiftFreezePane(s, edit), workbook, commands);
    record(new TB_Command_ShiftNames(s, edit), workbook, commands);
    record(new TB_Command_ShiftLinkPlaces(s, edit), workbook, commands);
    // The moves run up to here; the sheet ends at limit - 1.
    const int end = std::min(std::max(e.first + 2 * e.count, extent), limit - 1);
    bool rewritten = false;
    // The end lies far enough out for each deleted line to have its source line in range, even if
    // the content stops sooner: deleting 5 to 7 takes from 8 to 10, and the end is at least 11
    // unless the sheet is shorter.
    const TCellRange moving(at(e.rows, e.first, 0), at(e.rows, end, e.rows ? kMaxCol : kMaxRow));
    const std::vector<std::vector<int>> stored = storedLines(e.sheet, moving, e.rows);
    const int acrossEnd = e.rows ? bounds.bottomRight.col : bounds.bottomRight.row;
    for (int across = 0; across <= acrossEnd && across < int(stored.size()); ++across)
    {
        // The moves that change something: those from a stored cell, and
        // those onto a stored cell of the deleted block.
        std::vector<int> sources;
        // When deleting 5 to 7 with 6 and 9 stored, 9 is a source itself, and 6 also names 9 as
        // the line that will replace it. A stored 5 names 8, and if that is empty the move just
        // clears 5. Only at the sheet's end is there no source, and the cell is cleared directly.
        for (const int line : stored[size_t(across)])
        {
            if (line >= e.first + e.count)
                sources.push_back(line);
            else if (line + e.count <= end)
                sources.push_back(line + e.count);
            else
                TB_Action_Clear(s, at(e.rows, line, across), true, true)(workbook, commands);
        }
        // Ascending order makes each target either part of the deleted block or already moved on.
        // Duplicates must go: a second move from 9 to 6 would clear the cell just placed at 6 and
        // then find 9 empty, losing it.
        std::sort(sources.begin(), sources.end());
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        for (const int line : sources)
            rewritten |= TB_Action_MoveCell(s, at(e.rows, line, across), at(e.rows, line - e.count, across),
                                            strategy)(workbook, commands);
    }
    // The area asked about starts at the first deleted line, so formulas that read deleted cells
    // are rewritten along with those that read shifted ones.
    rewritten |= operation.UpdateDependents(workbook, bounds, restOfSheet(e.first, e.sheet, e.rows), strategy, commands);
    return rewritten;
}

} // namespace

TCellRangeEx TB_Operation_InsertRow::getTotalAffectedBounds(int first, ISpreadSheet& sheet)
{
    return affectedBounds(first, sheet, true);
}

TCellRangeEx TB_Operation_InsertColumn::getTotalAffectedBounds(int first, ISpreadSheet& sheet)
{
    return affectedBounds(first, sheet, false);
}

// The strategy rewrites formulas and the LineEdit moves cells, so both must be given the same
// first line, count and sheet. The strategy lives for this one run and carries the formula sheet
// from cell to cell.
bool TB_Operation_InsertRow::ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    UpdateFormulaReferencingRowShiftedCells strategy(m_first, m_count, m_sheet);
    return insertLines(LineEdit{true, m_first, m_count, m_sheet}, m_source, workbook, commands, strategy, *this);
}

bool TB_Operation_InsertColumn::ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    UpdateFormulaReferencingColumnShiftedCells strategy(m_first, m_count, m_sheet);
    return insertLines(LineEdit{false, m_first, m_count, m_sheet}, m_source, workbook, commands, strategy, *this);
}

// Has no source line to pass on, since a deletion creates no lines that would need a size or
// format.
bool TB_Operation_DeleteRow::ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    UpdateFormulaReferencingDeletedRow strategy(m_first, m_count, m_sheet);
    return deleteLines(LineEdit{true, m_first, m_count, m_sheet}, workbook, commands, strategy, *this);
}

bool TB_Operation_DeleteColumn::ExecuteInternal(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    UpdateFormulaReferencingDeletedColumn strategy(m_first, m_count, m_sheet);
    return deleteLines(LineEdit{false, m_first, m_count, m_sheet}, workbook, commands, strategy, *this);
}

} // namespace TB_Engine
} // namespace ORX
