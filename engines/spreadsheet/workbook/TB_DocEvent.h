#pragma once
// The events the document object sends its observers: what an edit, an undo
// or redo, a sheet change or a recalculation touched. Events are shared
// through Smart_ptr and read through a visitor.
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;
class TB_DocEventVisitor;

class TB_DocEvent : public ORX::RefCount
{
public:
    virtual ~TB_DocEvent() {}
    // Calls the visitor's Visit for the event's own class.
    virtual void Accept(TB_DocEventVisitor& visitor) const = 0;
};

typedef ORX::Smart_ptr<TB_DocEvent> TB_DocEventPtr;
typedef ORX::Smart_ptr<CellRangeCollection> CellRangeCollectionPtr;

// One cell's content changed.
class TB_DocEvent_CellValueChanged : public TB_DocEvent
{
public:
    TB_DocEvent_CellValueChanged(const ISpreadSheet* s, const TCellRef& c) : sheet(s), cell(c) {}
    void Accept(TB_DocEventVisitor& visitor) const override;
    const ISpreadSheet* const sheet;
    const TCellRef cell;
};

// Blocks of a sheet, for the events that carry a range collection.
class TB_DocEvent_Ranges : public TB_DocEvent
{
public:
    TB_DocEvent_Ranges(const ISpreadSheet* s, const CellRangeCollectionPtr& r) : sheet(s), ranges(r) {}
    const ISpreadSheet* const sheet;
    const CellRangeCollectionPtr ranges;
};

class TB_DocEvent_FormatChanged : public TB_DocEvent_Ranges
{
public:
    using TB_DocEvent_Ranges::TB_DocEvent_Ranges;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_ValuesChanged : public TB_DocEvent_Ranges
{
public:
    using TB_DocEvent_Ranges::TB_DocEvent_Ranges;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

// Cells replaced in bulk; nothing in the engine raises it.
class TB_DocEvent_Replace : public TB_DocEvent_Ranges
{
public:
    using TB_DocEvent_Ranges::TB_DocEvent_Ranges;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_RowOrColumnSizeChanged : public TB_DocEvent_Ranges
{
public:
    using TB_DocEvent_Ranges::TB_DocEvent_Ranges;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

// One block's values changed (a paste).
class TB_DocEvent_RangeValuesChanged : public TB_DocEvent
{
public:
    TB_DocEvent_RangeValuesChanged(const ISpreadSheet* s, const TCellRange& r) : sheet(s), range(r) {}
    void Accept(TB_DocEventVisitor& visitor) const override;
    const ISpreadSheet* const sheet;
    const TCellRange range;
};

// Events about one sheet, named by its index.
class TB_DocEvent_SheetIndex : public TB_DocEvent
{
public:
    explicit TB_DocEvent_SheetIndex(int index) : sheetIndex(index) {}
    const int sheetIndex;
};

class TB_DocEvent_WorksheetRenamed : public TB_DocEvent_SheetIndex
{
public:
    using TB_DocEvent_SheetIndex::TB_DocEvent_SheetIndex;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

// Carries the index the caller asked for, which may lie past the end.
class TB_DocEvent_WorksheetInserted : public TB_DocEvent_SheetIndex
{
public:
    using TB_DocEvent_SheetIndex::TB_DocEvent_SheetIndex;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_WorksheetAboutToBeDeleted : public TB_DocEvent_SheetIndex
{
public:
    using TB_DocEvent_SheetIndex::TB_DocEvent_SheetIndex;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_WorksheetDeletionComplete : public TB_DocEvent
{
public:
    void Accept(TB_DocEventVisitor& visitor) const override;
};

// Values changed through recalculation.
class TB_DocEvent_Recalc : public TB_DocEvent
{
public:
    void Accept(TB_DocEventVisitor& visitor) const override;
};

// Rows or columns inserted or deleted: the first one, how many, and the
// blocks affected.
class TB_DocEvent_Structure : public TB_DocEvent
{
public:
    TB_DocEvent_Structure(const ISpreadSheet* s, int f, int n, const CellRangeCollectionPtr& r)
        : sheet(s), first(f), count(n), ranges(r)
    {
    }
    const ISpreadSheet* const sheet;
    const int first;
    const int count;
    const CellRangeCollectionPtr ranges;
};

class TB_DocEvent_RowInserted : public TB_DocEvent_Structure
{
public:
    using TB_DocEvent_Structure::TB_DocEvent_Structure;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_RowDeleted : public TB_DocEvent_Structure
{
public:
    using TB_DocEvent_Structure::TB_DocEvent_Structure;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_ColumnInserted : public TB_DocEvent_Structure
{
public:
    using TB_DocEvent_Structure::TB_DocEvent_Structure;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEvent_ColumnDeleted : public TB_DocEvent_Structure
{
public:
    using TB_DocEvent_Structure::TB_DocEvent_Structure;
    void Accept(TB_DocEventVisitor& visitor) const override;
};

class TB_DocEventVisitor
{
public:
    virtual ~TB_DocEventVisitor() {}
    virtual void Visit(const TB_DocEvent_CellValueChanged& event) = 0;
    virtual void Visit(const TB_DocEvent_FormatChanged& event) = 0;
    virtual void Visit(const TB_DocEvent_ValuesChanged& event) = 0;
    virtual void Visit(const TB_DocEvent_RangeValuesChanged& event) = 0;
    virtual void Visit(const TB_DocEvent_Replace& event) = 0;
    virtual void Visit(const TB_DocEvent_WorksheetRenamed& event) = 0;
    virtual void Visit(const TB_DocEvent_WorksheetInserted& event) = 0;
    virtual void Visit(const TB_DocEvent_Recalc& event) = 0;
    virtual void Visit(const TB_DocEvent_RowOrColumnSizeChanged& event) = 0;
    virtual void Visit(const TB_DocEvent_WorksheetAboutToBeDeleted& event) = 0;
    virtual void Visit(const TB_DocEvent_WorksheetDeletionComplete& event) = 0;
    virtual void Visit(const TB_DocEvent_RowInserted& event) = 0;
    virtual void Visit(const TB_DocEvent_RowDeleted& event) = 0;
    virtual void Visit(const TB_DocEvent_ColumnInserted& event) = 0;
    virtual void Visit(const TB_DocEvent_ColumnDeleted& event) = 0;
};

// Implemented by the application's model and observers.
class TB_IDocumentObserver
{
public:
    virtual void ReceiveDocEvent(const TB_DocEvent& event) = 0;
    virtual ~TB_IDocumentObserver() {}
};

} // namespace TB_Engine
} // namespace ORX
