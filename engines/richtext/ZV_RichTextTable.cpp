#include "engines/richtext/ZV_RichTextTable.h"

#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_TableProps.h"

namespace ORX {
namespace RTEngine {

void ZV_RichTextTable::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTable(*this);
}

void ZV_RichTextTableRow::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTableRow(*this);
}

ZV_RichTextTable* ZV_RichTextTableRow::table() const
{
    return ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTable>();
}

std::shared_ptr<const ZV_TableRowProps> ZV_RichTextTableRow::GetRowProps() const
{
    const ZV_RichTextTable* t = table();
    return m_context->GetTableRowProps(GetAbsBegCharPos(), t ? t->nestingLevel() : 1);
}

void ZV_RichTextTableCell::visit(ZV_iRichTextLayoutSegmentVisitor& visitor)
{
    visitor.visitTableCell(*this);
}

ZV_RichTextTableRow* ZV_RichTextTableCell::row() const
{
    return ZV_RichTextLayoutSegmentTypeCast(m_parent).get<ZV_RichTextTableRow>();
}

int ZV_RichTextTableCell::nestingLevel() const
{
    const ZV_RichTextTableRow* r = row();
    const ZV_RichTextTable* t = r ? r->table() : nullptr;
    return t ? t->nestingLevel() : 1;
}

std::shared_ptr<const ZV_TableCellProps> ZV_RichTextTableCell::GetCellProps() const
{
    return m_context->GetTableCellProps(GetAbsBegCharPos(), nestingLevel());
}

} // namespace RTEngine
} // namespace ORX
