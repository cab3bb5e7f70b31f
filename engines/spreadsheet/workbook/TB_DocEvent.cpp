/*
 * Second half of a double dispatch: a caller holding only a TB_DocEvent calls Accept, and the
 * override hands the visitor the event under its own class, which selects the matching Visit
 * overload. Visit runs before Accept returns, and no reference count is taken here.
 */
#include "engines/spreadsheet/workbook/TB_DocEvent.h"

namespace ORX {
namespace TB_Engine {

void TB_DocEvent_CellValueChanged::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_FormatChanged::Accept(TB_DocEventVisitor& visitor) const
{
    // Cannot move up into TB_DocEvent_Ranges: there *this would have the base type, for which the
    // visitor has no overload.
    visitor.Visit(*this);
}

void TB_DocEvent_ValuesChanged::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_RangeValuesChanged::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_Replace::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_WorksheetRenamed::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_WorksheetInserted::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_Recalc::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_RowOrColumnSizeChanged::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_WorksheetAboutToBeDeleted::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_WorksheetDeletionComplete::Accept(TB_DocEventVisitor& visitor) const
{
    // This event carries no sheet index; a visitor that needs one must keep it from
    // TB_DocEvent_WorksheetAboutToBeDeleted.
    visitor.Visit(*this);
}

void TB_DocEvent_RowInserted::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_RowDeleted::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_ColumnInserted::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

void TB_DocEvent_ColumnDeleted::Accept(TB_DocEventVisitor& visitor) const
{
    visitor.Visit(*this);
}

} // namespace TB_Engine
} // namespace ORX
