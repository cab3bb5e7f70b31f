/*
 * Puts entries into the workbook's shared tables and swaps stored cells, each change wrapped in a
 * command that can be undone. The Add functions pass a new command through applyAndKeep, which
 * applies it, reads the resulting index and stores the command in the caller's compound list if
 * Apply returned true. Undoing a table command does not remove its entry, while the two cell
 * commands exchange the sheet's content with what they hold. The remaining functions only read:
 * they find the format governing a position or test whether a cell is stored there.
 */
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"

namespace ORX {
namespace TB_Engine {

namespace {

// Number-format ids below this are Excel's built-in ones.
const int kLastBuiltInFormatId = 163;

// Applies the command and keeps it when it changed something; returns the
// index it produced.
template <class Command, class Index>
int applyAndKeep(CWorkbook& workbook, TB_CompoundCommand& commands, Command* command, Index index)
{
    // Owns the command while Apply runs, so an exception deletes it; AddCommand takes over
    // ownership only on the kept path.
    ChAutoPtr<Command> holder(command);
    const bool changed = command->Apply(workbook);
    // Must be read before the command is handed over or dropped: a command that changed nothing is
    // deleted on return, yet its index is still the caller's answer.
    const int result = (command->*index)();
    if (changed)
        commands.AddCommand(holder.releaseValue());
    return result;
}

} // namespace

bool TB_Command_AddCellFont::Apply(CWorkbook& workbook)
{
    m_index = workbook.FontTable().AddL(m_font);
    // True even when an equal font was already there, so the command is kept and its index stays
    // available for redo.
    return true;
}

bool TB_Command_AddCellFont::Undo(CWorkbook&)
{
    m_index = -1;
    return true;
}

bool TB_Command_AddCellFormat::Apply(CWorkbook& workbook)
{
    m_index = workbook.CellFormatTable().AddL(m_format);
    return true;
}

bool TB_Command_AddCellFormat::Undo(CWorkbook&)
{
    m_index = -1;
    return true;
}

bool TB_Command_AddColor::Apply(CWorkbook& workbook)
{
    // The file formats give the indices 64 to 81 to system colours (window
    // text and background, the chart's and the tooltip's): a font, fill or
    // line read with one of them shows the automatic colour while the
    // palette has no entry there, so an added colour goes past them.
    const int firstSystem = 64, pastSystem = 82;
    TColorTable& palette = workbook.ColorTable();
    // With 70 entries a new colour goes to index 82. With fewer than 64, or with 82 and more, the
    // plain AddL below is enough, and an equal colour goes there too, whatever the count.
    if (palette.FindByValue(m_rgb) < 0 && palette.Count() >= firstSystem && palette.Count() < pastSystem)
    {
        palette.ReserveAndSetL(pastSystem, m_rgb);
        m_index = pastSystem;
        return true;
    }
    m_index = palette.AddL(m_rgb);
    return true;
}

bool TB_Command_AddContentFormat::Apply(CWorkbook& workbook)
{
    TFormatTable& table = workbook.FormatTable();
    const int found = table.FindByValue(m_code);
    if (found >= 0)
    {
        m_index = found;
        return true;
    }
    // Ids are scanned because they need not follow table positions. Null entries are skipped, and
    // an empty table leaves -1.
    int largest = -1;
    for (int i = 0; i < table.Count(); ++i)
    {
        const ExcelContentFormat* format = table.GetL(i);
        if (format && format->GetId() > largest)
            largest = format->GetId();
    }
    // A largest id of 49 is raised to 163, so the new format gets 164; a largest id of 170 gives
    // 171.
    if (largest < kLastBuiltInFormatId)
        largest = kLastBuiltInFormatId;
    m_index = table.AddL(new ExcelContentFormat(largest + 1, m_code));
    return true;
}

bool TB_Command_AddContentFormat::Undo(CWorkbook&)
{
    m_index = -1;
    return true;
}

TB_Command_AddFormula::TB_Command_AddFormula(Formula* formula) : m_formula(formula), m_index(-1) {}

// Defined here because deleting the held formula needs the complete Formula type, which the header
// only declares.
TB_Command_AddFormula::~TB_Command_AddFormula() {}

bool TB_Command_AddFormula::Apply(CWorkbook& workbook)
{
    // Gives away the only pointer, so Apply can run once per command; redo therefore leaves the
    // table and the index as they are.
    m_index = workbook.FormulaTable().AddL(m_formula.releaseValue());
    return true;
}

bool TB_Command_AddString::Apply(CWorkbook& workbook)
{
    int index = -1;
    const bool added = workbook.StringTable().AddL(new CsString(m_text), index);
    m_index = index;
    return added;
}

bool TB_Command_SetCell::swapCellValue(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    TCell current(m_cell.Row(), m_cell.Col());
    // Where nothing is stored, current remains the blank record built for this position, and that
    // is what undo later writes back.
    sheet->GetCellCopy(current);
    if (current == m_cell)
        return false;
    sheet->SetCellL(m_cell);
    // One swap serves apply, undo and redo: with 5 in the sheet and 7 held, the sheet gets 7 and
    // the command holds 5, ready for the way back. The held cell changes only after the write, so
    // a write that throws leaves it intact.
    m_cell = current;
    return true;
}

bool TB_Command_SetCellFormat::swapCellFormat(CWorkbook& workbook)
{
    ISpreadSheet* sheet = workbook.Sheet(m_sheetIndex);
    TCell cell(m_ref);
    sheet->GetCellCopy(cell);
    if (cell.formatIndex == m_formatIndex)
        return false;
    // Only the format index is exchanged; the value and formula just read from the sheet are
    // written back with it.
    const int previous = cell.formatIndex;
    cell.formatIndex = m_formatIndex;
    sheet->SetCellL(cell);
    m_formatIndex = previous;
    return true;
}

int TB_Command_Utils::AddString(CWorkbook& workbook, TB_CompoundCommand& commands, const CsString& text)
{
    return applyAndKeep(workbook, commands, new TB_Command_AddString(text), &TB_Command_AddString::StringID);
}

int TB_Command_Utils::AddColor(CWorkbook& workbook, TB_CompoundCommand& commands, uint32_t rgb)
{
    return applyAndKeep(workbook, commands, new TB_Command_AddColor(rgb), &TB_Command_AddColor::ID);
}

int TB_Command_Utils::AddFormula(CWorkbook& workbook, TB_CompoundCommand& commands, Formula* formula)
{
    ChAutoPtr<Formula> holder(formula);
    TB_Command_AddFormula* command = new TB_Command_AddFormula(holder.releaseValue());
    return applyAndKeep(workbook, commands, command, &TB_Command_AddFormula::FormulaID);
}

int TB_Command_Utils::AddCellFormat(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellFormat& format)
{
    return applyAndKeep(workbook, commands, new TB_Command_AddCellFormat(format),
                        &TB_Command_AddCellFormat::CellFormatID);
}

int TB_Command_Utils::AddContentFormat(CWorkbook& workbook, TB_CompoundCommand& commands, const CsString& code)
{
    return applyAndKeep(workbook, commands, new TB_Command_AddContentFormat(code),
                        &TB_Command_AddContentFormat::ContentFormatID);
}

int TB_Command_Utils::AddCellFont(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellFont& font)
{
    return applyAndKeep(workbook, commands, new TB_Command_AddCellFont(font), &TB_Command_AddCellFont::CellFontID);
}

int TB_Command_Utils::GetEffectiveCellFormat(const ISpreadSheet& sheet, const TCellRef& ref)
{
    TCell cell(ref);
    // A stored cell ends the search even without a format of its own: in a row with format 5, a
    // stored cell holding -1 gives 0, not 5.
    if (sheet.GetCellCopy(cell))
        return cell.formatIndex == -1 ? 0 : cell.formatIndex;
    // The row is asked before the column, so where row format 5 crosses column format 7 the result
    // is 5. An index of -1 means no format is set and passes the question on.
    const TRowColInfo* row = sheet.Rows().Find(ref.row);
    if (row && row->cellFormatIndex != -1)
        return row->cellFormatIndex;
    const TRowColInfo* column = sheet.Columns().Find(ref.col);
    if (column && column->cellFormatIndex != -1)
        return column->cellFormatIndex;
    return 0;
}

bool TB_Override_RowColumnSet_CellHasOwnFormat::operator()(const CWorkbook& workbook) const
{
    TCell cell(m_ref);
    // Being stored is the whole test; a stored cell with format index 0 counts as well.
    return workbook.Sheet(m_sheetIndex)->GetCellCopy(cell);
}

bool TB_Override_RowColumnSet_CellHasOwnFont::operator()(const CWorkbook& workbook) const
{
    TCell cell(m_ref);
    // Same storage test as for the format; the font itself is not compared.
    return workbook.Sheet(m_sheetIndex)->GetCellCopy(cell);
}

} // namespace TB_Engine
} // namespace ORX
