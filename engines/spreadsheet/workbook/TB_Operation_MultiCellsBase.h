#pragma once
// Formatting operations: one format attribute, or a whole prepared format,
// put on every range of a selection of one sheet as one edit. Plain ranges
// format each position; whole rows, whole columns and the whole sheet format
// the stored cells and the row or column information instead, so unstored
// positions show the change through their row or column.
#include <vector>

#include "engines/spreadsheet/workbook/TB_Action_CellFormat.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"

namespace ORX {
namespace TB_Engine {

class TB_Operation_MultiCellsBase : public TB_Operation
{
public:
    // 22541 from Execute for a sheet outside the list and 22545 for a range
    // outside the sheet, before anything changes.
    TB_Operation_MultiCellsBase(int sheetIndex, const CellRangeCollectionPtr& ranges)
        : m_sheetIndex(sheetIndex), m_ranges(ranges)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;

    // The change for one cell.
    virtual void performAction(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellRef& cell) = 0;
    // The new information of a row or column stretch (newInfo holds a copy
    // of oldInfo).
    virtual void ModifyRowOrColumnInfo(CWorkbook& workbook, TB_CompoundCommand& commands, bool isRow,
                                       const TRowColInfo& oldInfo, TRowColInfo& newInfo) = 0;
    // Whether a cell inside whole rows or columns gets the cell change too.
    virtual bool shouldOverrideRowOrColumnActionForCell(CWorkbook& workbook, const TCellRef& cell) = 0;

    void ModifyRowsOrColumns(CWorkbook& workbook, int first, int last, TB_CompoundCommand& commands, bool isRow);
    // The stored cells of the range cut to the used area that pass the
    // override test, row by row.
    void OverrideCellsAfterModifyingRowsOrColumns(CWorkbook& workbook, const TCellRange& range,
                                                  TB_CompoundCommand& commands, bool isRow);
    // Rows with a format of their own show the change over the new column
    // formats too.
    void OverrideRowsAfterModifyingColumns(CWorkbook& workbook, TB_CompoundCommand& commands);

protected:
    // The checks made before anything changes.
    void checkArguments(CWorkbook& workbook) const;
    // A crossing position the change left unstored, and the format it
    // showed.
    struct CrossingCell;
    // The positions crossing the runs with a format of their own of the
    // other direction, row by row.
    void formatCrossingCells(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellRange& range,
                             bool wholeRows, std::vector<CrossingCell>& unchanged);
    void keepCrossingCells(CWorkbook& workbook, TB_CompoundCommand& commands,
                           const std::vector<CrossingCell>& unchanged);

    int m_sheetIndex;
    CellRangeCollectionPtr m_ranges;
};

// Calls the operation's row/column computation for one direction.
class MultiCellsBaseRowColInfoAdapter
{
public:
    MultiCellsBaseRowColInfoAdapter(TB_Operation_MultiCellsBase* operation, bool isRow)
        : m_operation(operation), m_isRow(isRow)
    {
    }
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands, const TRowColInfo& oldInfo,
                    TRowColInfo& newInfo) const
    {
        m_operation->ModifyRowOrColumnInfo(workbook, commands, m_isRow, oldInfo, newInfo);
    }

private:
    TB_Operation_MultiCellsBase* m_operation;
    bool m_isRow;
};

// One attribute: the cell action, the row/column action and the override
// test built for each cell or stretch with the operation's value.
template <class CellAction, class RowColumnAction, class Override, class Value>
class TB_Operation_MultiCells1 : public TB_Operation_MultiCellsBase
{
public:
    TB_Operation_MultiCells1(int sheetIndex, const CellRangeCollectionPtr& ranges, Value value)
        : TB_Operation_MultiCellsBase(sheetIndex, ranges), m_value(value)
    {
    }
    void performAction(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellRef& cell) override
    {
        CellAction action(m_sheetIndex, cell, m_value);
        action(workbook, commands);
    }
    void ModifyRowOrColumnInfo(CWorkbook& workbook, TB_CompoundCommand& commands, bool isRow,
                               const TRowColInfo& oldInfo, TRowColInfo& newInfo) override
    {
        RowColumnAction action(m_sheetIndex, isRow, m_value);
        action(workbook, commands, oldInfo, newInfo);
    }
    bool shouldOverrideRowOrColumnActionForCell(CWorkbook& workbook, const TCellRef& cell) override
    {
        return Override(m_sheetIndex, cell)(workbook);
    }

protected:
    Value m_value;
};

#define ZV_FORMAT_OPERATION(Name, Cell, RowColumn, Override, Value)                                             \
    class Name : public TB_Operation_MultiCells1<Cell, RowColumn, Override, Value>                             \
    {                                                                                                          \
    public:                                                                                                    \
        using TB_Operation_MultiCells1::TB_Operation_MultiCells1;                                              \
    };

ZV_FORMAT_OPERATION(TB_Operation_FontName, TB_Action_FontName, TB_Action_RowColumnSet_FontName,
                    TB_Override_RowColumnSet_CellHasOwnFont, int)
ZV_FORMAT_OPERATION(TB_Operation_FontWeight, TB_Action_FontWeight, TB_Action_RowColumnSet_FontWeight,
                    TB_Override_RowColumnSet_CellHasOwnFont, short)
ZV_FORMAT_OPERATION(TB_Operation_FontItalic, TB_Action_FontItalic, TB_Action_RowColumnSet_FontItalic,
                    TB_Override_RowColumnSet_CellHasOwnFont, bool)
ZV_FORMAT_OPERATION(TB_Operation_FontColor, TB_Action_FontColor, TB_Action_RowColumnSet_FontColor,
                    TB_Override_RowColumnSet_CellHasOwnFont, TB_Color)
ZV_FORMAT_OPERATION(TB_Operation_CellColor, TB_Action_CellColor, TB_Action_RowOrColumnSet_CellColor,
                    TB_Override_RowColumnSet_CellHasOwnFormat, TB_Color)
ZV_FORMAT_OPERATION(TB_Operation_HorAlign, TB_Action_HorAlign, TB_Action_RowOrColumnSet_HorAlign,
                    TB_Override_RowColumnSet_CellHasOwnFormat, TCellFormat::THorAlign)
ZV_FORMAT_OPERATION(TB_Operation_VerAlign, TB_Action_VerAlign, TB_Action_RowOrColumnSet_VerAlign,
                    TB_Override_RowColumnSet_CellHasOwnFormat, TCellFormat::TVerAlign)
ZV_FORMAT_OPERATION(TB_Operation_WrapText, TB_Action_WrapText, TB_Action_RowOrColumnSet_WrapText,
                    TB_Override_RowColumnSet_CellHasOwnFormat, bool)
// The code is referred to: it must outlive the operation.
ZV_FORMAT_OPERATION(TB_Operation_NumberFormat, TB_Action_NumberFormat, TB_Action_RowOrColumnSet_NumberFormat,
                    TB_Override_RowColumnSet_CellHasOwnFormat, const CsString&)
ZV_FORMAT_OPERATION(TB_Operation_LeftBorderStyle, TB_Action_LeftBorderStyle,
                    TB_Action_RowOrColumnSet_LeftBorderStyle, TB_Override_RowColumnSet_CellHasOwnFormat,
                    TCellFormat::TBorderStyles)
ZV_FORMAT_OPERATION(TB_Operation_RightBorderStyle, TB_Action_RightBorderStyle,
                    TB_Action_RowOrColumnSet_RightBorderStyle, TB_Override_RowColumnSet_CellHasOwnFormat,
                    TCellFormat::TBorderStyles)
ZV_FORMAT_OPERATION(TB_Operation_TopBorderStyle, TB_Action_TopBorderStyle, TB_Action_RowOrColumnSet_TopBorderStyle,
                    TB_Override_RowColumnSet_CellHasOwnFormat, TCellFormat::TBorderStyles)
ZV_FORMAT_OPERATION(TB_Operation_BottomBorderStyle, TB_Action_BottomBorderStyle,
                    TB_Action_RowOrColumnSet_BottomBorderStyle, TB_Override_RowColumnSet_CellHasOwnFormat,
                    TCellFormat::TBorderStyles)

#undef ZV_FORMAT_OPERATION

// Font heights above 32,767 are refused (22541) before anything changes.
class TB_Operation_FontSize : public TB_Operation_MultiCells1<TB_Action_FontSize, TB_Action_RowColumnSet_FontSize,
                                                              TB_Override_RowColumnSet_CellHasOwnFont, unsigned int>
{
public:
    using TB_Operation_MultiCells1::TB_Operation_MultiCells1;
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;
};

// Puts the RGB colour into the colour table (one colour command, always
// kept, ahead of the others) and applies its index.
class TB_Operation_AddAndApplyFontColor : public TB_Operation_FontColor
{
public:
    TB_Operation_AddAndApplyFontColor(int sheetIndex, const CellRangeCollectionPtr& ranges, uint32_t rgb)
        : TB_Operation_FontColor(sheetIndex, ranges, TB_Color::Indexed(0)), m_rgb(rgb)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;

private:
    uint32_t m_rgb;
};

class TB_Operation_AddAndApplyCellColor : public TB_Operation_CellColor
{
public:
    TB_Operation_AddAndApplyCellColor(int sheetIndex, const CellRangeCollectionPtr& ranges, uint32_t rgb)
        : TB_Operation_CellColor(sheetIndex, ranges, TB_Color::Indexed(0)), m_rgb(rgb)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;

private:
    uint32_t m_rgb;
};

// A font, a number-format code and a base format that together make one
// cell format of the workbook (each addition undoable).
class TB_CellFormatProvider
{
public:
    TB_CellFormatProvider(const TCellFont& f, const CsString& code, const TCellFormat& base)
        : font(f), formatCode(code), format(base)
    {
    }
    // The cell-format index of the base format with the font and the code.
    int buildCellFormat(CWorkbook& workbook, TB_CompoundCommand& commands) const;

    TCellFont font;
    CsString formatCode;
    TCellFormat format;
};

// Gives the ranges exactly the provider's format (the paste of formats). The
// provider must outlive the operation.
class TB_Operation_ApplyCellFormat : public TB_Operation_MultiCellsBase
{
public:
    TB_Operation_ApplyCellFormat(int sheetIndex, const CellRangeCollectionPtr& ranges,
                                 const TB_CellFormatProvider& provider)
        : TB_Operation_MultiCellsBase(sheetIndex, ranges), m_formatIndex(0), m_provider(provider)
    {
    }
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override;
    void performAction(CWorkbook& workbook, TB_CompoundCommand& commands, const TCellRef& cell) override;
    void ModifyRowOrColumnInfo(CWorkbook& workbook, TB_CompoundCommand& commands, bool isRow,
                               const TRowColInfo& oldInfo, TRowColInfo& newInfo) override;
    bool shouldOverrideRowOrColumnActionForCell(CWorkbook& workbook, const TCellRef& cell) override;

private:
    int m_formatIndex;
    const TB_CellFormatProvider& m_provider;
};

} // namespace TB_Engine
} // namespace ORX
