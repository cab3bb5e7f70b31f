#pragma once
// The elementary commands: an entry put into one of the workbook's shared
// tables (fonts, cell formats, colours, number formats, formulas, strings),
// one stored cell replaced, one cell's format index replaced; and the
// functions that create, apply and keep them. Indices are -1 until a command
// has been applied. Commands that address a sheet check its index against
// the sheet list (22541) before changing anything.
#include <cstdint>

#include "engines/spreadsheet/workbook/TB_Command.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class Formula;
class ISpreadSheet;

// Shares an equal font of the table; undo forgets the index (the table keeps
// the entry), redo finds it again.
class TB_Command_AddCellFont : public TB_Command
{
public:
    explicit TB_Command_AddCellFont(const TCellFont& font) : m_font(font), m_index(-1) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }
    int CellFontID() const { return m_index; }

private:
    TCellFont m_font;
    int32_t m_index;
};

class TB_Command_AddCellFormat : public TB_Command
{
public:
    explicit TB_Command_AddCellFormat(const TCellFormat& format) : m_format(format), m_index(-1) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }
    int CellFormatID() const { return m_index; }

private:
    TCellFormat m_format;
    int32_t m_index;
};

// An equal colour gains a reference, else the colour is appended (past the
// indices the file formats give to system colours); undo and redo leave the
// table alone.
class TB_Command_AddColor : public TB_Command
{
public:
    explicit TB_Command_AddColor(uint32_t rgb) : m_rgb(rgb), m_index(-1) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook&) override { return true; }
    bool Redo(CWorkbook&) override { return true; }
    int ID() const { return m_index; }

private:
    uint32_t m_rgb;
    int32_t m_index;
};

// An existing code gives its position; a new one is appended with an id one
// above the largest in the table, never below 164 (the first custom number
// format id). The index is the table position, not the id.
class TB_Command_AddContentFormat : public TB_Command
{
public:
    explicit TB_Command_AddContentFormat(const CsString& code) : m_code(code), m_index(-1) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook& workbook) override;
    bool Redo(CWorkbook& workbook) override { return Apply(workbook); }
    int ContentFormatID() const { return m_index; }

private:
    CsString m_code;
    int32_t m_index;
};

// Owns the formula until Apply hands it to the formula table (formulas are
// never shared).
class TB_Command_AddFormula : public TB_Command
{
public:
    explicit TB_Command_AddFormula(Formula* formula);
    ~TB_Command_AddFormula() override;
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook&) override { return true; }
    bool Redo(CWorkbook&) override { return true; }
    int FormulaID() const { return m_index; }

private:
    ChAutoPtr<Formula> m_formula;
    int32_t m_index;
};

// Apply is false when an equal string was already in the table (its index
// is kept all the same).
class TB_Command_AddString : public TB_Command
{
public:
    explicit TB_Command_AddString(const CsString& text) : m_text(text), m_index(-1) {}
    bool Apply(CWorkbook& workbook) override;
    bool Undo(CWorkbook&) override { return true; }
    bool Redo(CWorkbook&) override { return true; }
    int StringID() const { return m_index; }

private:
    CsString m_text;
    int32_t m_index;
};

// Exchanges the sheet's cell at the held position with the held cell; false
// when they are equal. Undoing the creation of a cell writes back an empty
// record, which the sheet drops.
class TB_Command_SetCell : public TB_Command
{
public:
    TB_Command_SetCell(int sheetIndex, const TCell& cell) : m_sheetIndex(sheetIndex), m_cell(cell) {}
    bool Apply(CWorkbook& workbook) override { return swapCellValue(workbook); }
    bool Undo(CWorkbook& workbook) override { return swapCellValue(workbook); }
    bool Redo(CWorkbook& workbook) override { return swapCellValue(workbook); }
    const TCell& Cell() const { return m_cell; }

private:
    bool swapCellValue(CWorkbook& workbook);

    int m_sheetIndex;
    TCell m_cell;
};

// Exchanges the format index of the cell at the held position with the held
// one; false when they are equal (format 0 on an unstored position changes
// nothing, another index there makes a cell with an empty value).
class TB_Command_SetCellFormat : public TB_Command
{
public:
    TB_Command_SetCellFormat(int sheetIndex, const TCellRef& ref, int formatIndex)
        : m_sheetIndex(sheetIndex), m_ref(ref), m_formatIndex(formatIndex)
    {
    }
    bool Apply(CWorkbook& workbook) override { return swapCellFormat(workbook); }
    bool Undo(CWorkbook& workbook) override { return swapCellFormat(workbook); }
    bool Redo(CWorkbook& workbook) override { return swapCellFormat(workbook); }
    int FormatIndex() const { return m_formatIndex; }

private:
    bool swapCellFormat(CWorkbook& workbook);

    int m_sheetIndex;
    TCellRef m_ref;
    int32_t m_formatIndex;
};

// Each Add function creates its command, applies it, reads the index it
// produced and keeps the command in the compound command when Apply reported
// a change (only AddString ever drops one). A command not yet kept is deleted
// when an exception leaves the function.
class TB_Command_Utils
{
public:
    static int AddString(CWorkbook& workbook, TB_CompoundCommand& commands, const CsString& text);
    static int AddColor(CWorkbook& workbook, TB_CompoundCommand& commands, uint32_t rgb);
    // Owns the formula from the call on.
    static int AddFormula(CWorkbook& workbook, TB_CompoundCommand& commands, Formula* formula);
    static int AddCellFormat(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellFormat& format);
    static int AddContentFormat(CWorkbook& workbook, TB_CompoundCommand& commands, const CsString& code);
    static int AddCellFont(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellFont& font);

    // The cell-format index governing a position: a stored cell's own (-1
    // read as 0), else its row's, else its column's, else 0.
    static int GetEffectiveCellFormat(const ISpreadSheet& sheet, const TCellRef& ref);
};

// Whether the sheet stores a cell at the position: such a cell carries its
// own format, so a row or column change must be applied to it separately.
class TB_Override_RowColumnSet_CellHasOwnFormat
{
public:
    TB_Override_RowColumnSet_CellHasOwnFormat(int sheetIndex, const TCellRef& ref)
        : m_sheetIndex(sheetIndex), m_ref(ref)
    {
    }
    bool operator()(const CWorkbook& workbook) const;

private:
    int m_sheetIndex;
    TCellRef m_ref;
};

class TB_Override_RowColumnSet_CellHasOwnFont
{
public:
    TB_Override_RowColumnSet_CellHasOwnFont(int sheetIndex, const TCellRef& ref)
        : m_sheetIndex(sheetIndex), m_ref(ref)
    {
    }
    bool operator()(const CWorkbook& workbook) const;

private:
    int m_sheetIndex;
    TCellRef m_ref;
};

} // namespace TB_Engine
} // namespace ORX
