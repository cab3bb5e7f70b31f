#pragma once
#include <vector>

#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

struct ZV_TableCellProps;
struct ZV_TableRowProps;

// A table of the layout tree: rows of cells, each cell holding paragraphs
// (or nested tables). The table layout builds them; drawing reads them.
class ZV_RichTextTable : public ZV_RichTextLayoutSegment
{
public:
    using ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;

    // 1 for a table of the main flow, 2 for a table in a cell of it, ...
    int nestingLevel() const { return m_level; }
    void setNestingLevel(int level) { m_level = level; }
    // The row repeated at the top of each later page, or null.
    ZV_RichTextLayoutSegment* GetHeaderRow() const { return m_headerRow.get(); }
    void setHeaderRow(const Ptr& row) { m_headerRow = row; }

private:
    int m_level = 1;
    Ptr m_headerRow;
};

class ZV_RichTextTableRow : public ZV_RichTextLayoutSegment
{
public:
    using ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;

    ZV_RichTextTable* table() const;
    std::shared_ptr<const ZV_TableRowProps> GetRowProps() const;
    // Where the table's header row is drawn again (layout space), when this
    // row holds them.
    bool repeatsHeader() const { return m_repeat != 0; }
    const std::vector<Rectangle<kLayoutSpace>>& repeatPlaces() const { return m_places; }
    void addRepeatPlace(const Rectangle<kLayoutSpace>& place)
    {
        m_repeat = 1;
        m_places.push_back(place);
    }

private:
    uint8_t m_repeat = 0;
    std::vector<Rectangle<kLayoutSpace>> m_places;
};

class ZV_RichTextTableCell : public ZV_RichTextLayoutSegment
{
public:
    using ZV_RichTextLayoutSegment::ZV_RichTextLayoutSegment;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;

    ZV_RichTextTableRow* row() const;
    int nestingLevel() const;
    std::shared_ptr<const ZV_TableCellProps> GetCellProps() const;
    // The rectangle of a child of the cell (layout space).
    Rectangle<kLayoutSpace> GetAbsTextRect(const ZV_RichTextLayoutSegment& child) const
    {
        return child.AbsBoundingBox();
    }
};

} // namespace RTEngine
} // namespace ORX
