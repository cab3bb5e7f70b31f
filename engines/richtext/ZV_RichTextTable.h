#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

struct ZV_TableCellProps;
struct ZV_TableRowProps;
class ZV_RichTextTableRow;
class ZV_RichTextTableCell;

// A table of the layout tree: rows of cells, each cell holding paragraphs
// (or nested tables). Lengths are twips; row and cell properties are read
// through the layout context's caches whenever they are needed.
class ZV_RichTextTable : public ZV_RichTextLayoutSegment
{
public:
    // Placed at x; its rows move it to their first cells' edges when it closes
    // (in the continuous layout a top-level table no further left than 20
    // twips right of x).
    ZV_RichTextTable(int relativeBegin, ZV_RichTextLayoutSegment* parent, int x, int y, uint16_t level = 1);
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    // Appends a row; the table grows by its height (and to its width unless
    // the row is hidden). False for null.
    bool addChild(const Ptr& row) override;

    // Lays the rows out from the table's begin while the paragraphs stay in
    // a table of this level; only the first row when firstOnly. The whole
    // table takes the room of the line along its last row's foot too.
    // Returns the table's length.
    int Layout(bool firstOnly);

    // 1 for a table of the main flow, 2 for a table in a cell of it, ...
    int nestingLevel() const { return m_level; }
    void setNestingLevel(int level) { m_level = static_cast<uint16_t>(level); }
    ZV_RichTextTableRow* GetRow(unsigned index) const;
    // The row repeated at the top of each later page: the first row when it
    // is a header row (or the one set), else null.
    ZV_RichTextTableRow* GetHeaderRow() const;
    void setHeaderRow(const Ptr& row) { m_headerRow = row; }
    unsigned GetDrawAreaWidthAvailInParent() const;
    // Horizontal placement: alignment, right-to-left, overflow.
    void close();
    void Finalize();
    void AdjustRelXs_PageLayoutMode();

    // Rows whose first paragraph is kept with the next stay on the page of
    // the row after them, as Word's tables are kept together: laid out
    // ahead from the row at offset (index), the height of that chain of
    // rows and the row that ends it (followed until it ends or is taller
    // than limit), and whether they would reach the next page from where
    // the table stands now.
    bool keptRowsLeavePage(int offset, unsigned index, int limit, int& height);

private:
    // Twips of the widest line drawn along the foot of the last row that
    // takes room (0 without one).
    int bottomLineWidth() const;

    uint16_t m_level;
    Ptr m_headerRow;
};

class ZV_RichTextTableRow : public ZV_RichTextLayoutSegment
{
public:
    // Reads the row's height and length; in page layout moves to the row's
    // absolute horizontal position.
    ZV_RichTextTableRow(int relativeBegin, unsigned rowIndex, ZV_RichTextLayoutSegment* table, int x, int y);
    // A row made outside a table layout (tests, drawing).
    ZV_RichTextTableRow(int relativeBegin, ZV_RichTextLayoutSegment* table, int x, int y);
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    Rectangle<kLayoutSpace> AbsBoundingBox() const override;
    // Appends a cell; the row grows by its width. False for null.
    bool addChild(const Ptr& cell) override;

    int Layout(bool firstOnly);

    ZV_RichTextTable* table() const;
    int nestingLevel() const;
    unsigned rowIndex() const { return m_rowIndex; }
    std::shared_ptr<const ZV_TableRowProps> GetProperties() const;
    std::shared_ptr<const ZV_TableRowProps> GetRowProps() const { return GetProperties(); }
    bool IsHeaderRow() const;
    ZV_RichTextTableRow* GetHeaderRow() const;
    // Scanning from the right, the first cell not right of x; the first
    // cell when all are; null without cells.
    ZV_RichTextTableCell* GetCell(int x) const;
    bool CanSplitRow() const;
    void SetVertDimensions();
    void MarkIfNewPageNeeded();
    // The row, whose first lines do not fit where it begins, moves to the
    // top of the next column, or closes the page for the next.
    void LeaveColumn();
    // The first line of the paragraph at position laid out at width while
    // the row looked whether it begins a new page, handed out once; null
    // when there is none.
    Ptr takeProbedLine(int position, int width);
    // Keeps the first line of probe's first paragraph for the row's layout.
    void keepProbedLine(const ZV_RichTextTableCell& probe);
    // Records a place where the header row is drawn again for this row.
    void AppendHeaderRow(const Point<kLayoutSpace>& a, const Point<kLayoutSpace>& b);
    void ReformatYPosOfAddedChildren(int dy);
    unsigned AbsBoundingBoxHeight() const;
    void Finalize();
    void AdjustRelXs_PageLayoutMode();

    bool isSplit() const { return m_split != 0; }
    // Where the table's header row is drawn again (layout space).
    bool repeatsHeader() const { return m_split != 0 && !m_places.empty(); }
    const std::vector<Rectangle<kLayoutSpace>>& repeatPlaces() const { return m_places; }
    void addRepeatPlace(const Rectangle<kLayoutSpace>& place)
    {
        m_split = 1;
        m_places.push_back(place);
    }

private:
    unsigned m_rowIndex;
    uint8_t m_split;
    struct ProbedLine
    {
        int position;
        int width;
        Ptr line;
    };
    std::vector<ProbedLine> m_probedLines;
    std::vector<Rectangle<kLayoutSpace>> m_places;
};

class ZV_RichTextTableCell : public ZV_RichTextLayoutSegment
{
public:
    // Reads the cell's length; in page layout x is the cell's left edge.
    ZV_RichTextTableCell(int relativeBegin, ZV_RichTextLayoutSegment* row, int x, int y);
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    unsigned DrawAreaWidth() const override;
    // Appends a paragraph or nested table; the cell grows to its bottom.
    bool addChild(const Ptr& child) override;

    // True when the whole cell was laid out. The first cell of a vertical
    // merge waits for the last one of its set.
    bool Layout(bool firstOnly);
    bool LayoutContents(bool firstOnly);

    ZV_RichTextTableRow* row() const;
    int nestingLevel() const;
    std::shared_ptr<const ZV_TableCellProps> GetProperties() const;
    std::shared_ptr<const ZV_TableCellProps> GetCellProps() const { return GetProperties(); }
    unsigned GetMinHeightNeeded() const;
    // Twips from the cell's top to its text (top padding and the line along
    // its top) and from its text to its foot (bottom padding and the line
    // along its foot): each part of a row split over columns or pages has
    // both.
    int topInset() const;
    int bottomInset() const;
    unsigned GetVisibleTextHeight() const;
    unsigned GetSumOfHtsOfRowsAboveInThisMergedSet() const;
    ZV_RichTextTableCell* GetNeighborAbove() const;
    ZV_RichTextTableCell* GetNeighborBelow() const;
    ZV_RichTextTableCell* GetVisibleCellAbove() const;
    ZV_RichTextTableCell* GetVisibleCellBelow() const;
    ZV_RichTextTableCell* mergedNeighborAbove() const { return m_mergedAbove; }
    void SetMergedNeighborAbove();
    void UpdateHeightOfVisibleCellInMergedSet(unsigned height);
    // The text area of the cell (inside its paddings); empty (false) for a
    // cell without children.
    bool GetAbsTextRect(Rectangle<kLayoutSpace>& rect) const;
    // The rectangle a child of the cell is drawn in (layout space).
    Rectangle<kLayoutSpace> GetAbsTextRect(const ZV_RichTextLayoutSegment& child) const
    {
        return child.AbsBoundingBox();
    }
    void Finalize();

private:
    ZV_RichTextTableCell* neighbour(int step) const;
    // The lowest bottom, from the cell's top, of the shapes anchored to
    // the paragraph at offset (laid out at y): a shape placed from its
    // paragraph in a cell stays inside the cell, which grows to hold it.
    int64_t anchoredShapesBottom(int offset, int length, int y) const;

    ZV_RichTextTableCell* m_mergedAbove;
    // The lowest of those bottoms over the cell's paragraphs; 0 for none.
    int64_t m_shapesBottom;
};

} // namespace RTEngine
} // namespace ORX
