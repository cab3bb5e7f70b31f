#pragma once
// What an edit touched, told to the document's observers: each context makes
// the event to publish after the edit is applied, undone and redone.
// Contexts never change after construction.
#include "engines/spreadsheet/workbook/TB_DocEvent.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

class TB_EditContext : public ORX::RefCount
{
public:
    virtual ~TB_EditContext() {}
    virtual TB_DocEventPtr ApplyContext() = 0;
    virtual TB_DocEventPtr UndoContext() = 0;
    virtual TB_DocEventPtr RedoContext() = 0;
};

typedef ORX::Smart_ptr<TB_EditContext> TB_EditContextPtr;

// Typing into a cell: the same cell-value event in all three directions.
class TB_EditContext_EditCellValue : public TB_EditContext
{
public:
    TB_EditContext_EditCellValue(ISpreadSheet* sheet, const TCellRef& cell) : m_sheet(sheet), m_cell(cell) {}
    TB_DocEventPtr ApplyContext() override;
    TB_DocEventPtr UndoContext() override { return ApplyContext(); }
    TB_DocEventPtr RedoContext() override { return ApplyContext(); }

private:
    ISpreadSheet* m_sheet;
    TCellRef m_cell;
};

// Pasting a block.
class TB_EditContext_Paste : public TB_EditContext
{
public:
    TB_EditContext_Paste(ISpreadSheet* sheet, const TCellRange& range) : m_sheet(sheet), m_range(range) {}
    TB_DocEventPtr ApplyContext() override;
    TB_DocEventPtr UndoContext() override { return ApplyContext(); }
    TB_DocEventPtr RedoContext() override { return ApplyContext(); }

private:
    ISpreadSheet* m_sheet;
    TCellRange m_range;
};

// The contexts over a sheet and a shared range collection whose event is the
// same in all three directions.
template <class Event>
class TB_EditContext_RangesT : public TB_EditContext
{
public:
    TB_EditContext_RangesT(ISpreadSheet* sheet, const CellRangeCollectionPtr& ranges)
        : m_sheet(sheet), m_ranges(ranges)
    {
    }
    TB_DocEventPtr ApplyContext() override { return TB_DocEventPtr(new Event(m_sheet, m_ranges)); }
    TB_DocEventPtr UndoContext() override { return ApplyContext(); }
    TB_DocEventPtr RedoContext() override { return ApplyContext(); }

private:
    ISpreadSheet* m_sheet;
    CellRangeCollectionPtr m_ranges;
};

// Clearing cells.
class TB_EditContext_ModifyValues : public TB_EditContext_RangesT<TB_DocEvent_ValuesChanged>
{
public:
    using TB_EditContext_RangesT::TB_EditContext_RangesT;
};

// Formatting cells, rows or columns.
class TB_EditContext_ModifyFormat : public TB_EditContext_RangesT<TB_DocEvent_FormatChanged>
{
public:
    using TB_EditContext_RangesT::TB_EditContext_RangesT;
};

// Resizing rows or columns.
class TB_EditContext_ChangeRowOrColumnSize : public TB_EditContext_RangesT<TB_DocEvent_RowOrColumnSizeChanged>
{
public:
    using TB_EditContext_RangesT::TB_EditContext_RangesT;
};

// Inserting or deleting rows or columns: undo publishes the opposite change
// of the same rows or columns, so observers can move their own row- or
// column-indexed state back.
template <class Forward, class Backward>
class TB_EditContext_StructureT : public TB_EditContext
{
public:
    TB_EditContext_StructureT(ISpreadSheet* sheet, int first, int count, const CellRangeCollectionPtr& ranges)
        : m_sheet(sheet), m_first(first), m_count(count), m_ranges(ranges)
    {
    }
    TB_DocEventPtr ApplyContext() override { return TB_DocEventPtr(new Forward(m_sheet, m_first, m_count, m_ranges)); }
    TB_DocEventPtr UndoContext() override { return TB_DocEventPtr(new Backward(m_sheet, m_first, m_count, m_ranges)); }
    TB_DocEventPtr RedoContext() override { return ApplyContext(); }

private:
    ISpreadSheet* m_sheet;
    int m_first;
    int m_count;
    CellRangeCollectionPtr m_ranges;
};

class TB_EditContext_InsertRow : public TB_EditContext_StructureT<TB_DocEvent_RowInserted, TB_DocEvent_RowDeleted>
{
public:
    using TB_EditContext_StructureT::TB_EditContext_StructureT;
};

class TB_EditContext_DeleteRow : public TB_EditContext_StructureT<TB_DocEvent_RowDeleted, TB_DocEvent_RowInserted>
{
public:
    using TB_EditContext_StructureT::TB_EditContext_StructureT;
};

class TB_EditContext_InsertColumn
    : public TB_EditContext_StructureT<TB_DocEvent_ColumnInserted, TB_DocEvent_ColumnDeleted>
{
public:
    using TB_EditContext_StructureT::TB_EditContext_StructureT;
};

class TB_EditContext_DeleteColumn
    : public TB_EditContext_StructureT<TB_DocEvent_ColumnDeleted, TB_DocEvent_ColumnInserted>
{
public:
    using TB_EditContext_StructureT::TB_EditContext_StructureT;
};

} // namespace TB_Engine
} // namespace ORX
