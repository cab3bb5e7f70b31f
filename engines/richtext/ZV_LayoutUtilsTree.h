#pragma once
#include <cstdint>
#include <vector>

#include "engines/richtext/ZV_RichTextLayoutSegment.h"
#include "engines/richtext/ZV_SegmentCast.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextLayout;
class ZV_RichTextTable;
class ZV_RichTextTableRow;
class ZV_RichTextTableCell;

// Questions caret movement, selection and hit testing ask of a laid-out
// main text (positions are absolute; levels count from 1 for a top-level
// table). The static functions work on segments alone; the others read the
// provider and the layout, and a leaf lookup may grow the laid-out window.
class ZV_LayoutUtils
{
public:
    explicit ZV_LayoutUtils(ZV_RichTextLayout& layout) : m_layout(layout) {}

    bool IsLastCharInDocument(int pos) const;
    ZV_RichTextLayoutSegment* rectangleAtChar(int pos) const;
    // The line holding pos (also where no leaf covers pos, as for a
    // paragraph mark), or null.
    ZV_RichTextLayoutSegment* lineAtChar(int pos) const;
    ZV_RichTextLayoutSegment* findParaByAbsPos(int pos) const;
    bool IsInTable(int pos) const;
    uint16_t TableNestingLevel(int pos) const;
    int GetTableStartPosition(int pos) const;
    // The first position after the table.
    int GetTableEndPosition(int pos) const;
    int GetTableRowStartPosition(int pos) const;
    // The first position after the row holding pos.
    int GetTableRowEndPosition(int pos) const;
    ZV_RichTextTable* GetTable(int pos, unsigned short level) const;
    ZV_RichTextTableRow* GetRow(int pos, unsigned short level) const;
    ZV_RichTextTableCell* GetCell(int pos, unsigned short level) const;
    bool IsFirstInTable(int pos) const;
    bool IsLastInTable(int pos) const;
    bool IsFirstInTableCell(int pos) const;
    bool IsLastInTableCell(int pos) const;
    bool IsFirstCharAfterTable(int pos) const { return IsLastInTable(pos - 1); }
    bool IsLastCharBeforeTable(int pos) const { return IsFirstInTable(pos + 1); }
    bool AreInSameTable(int a, int b) const;
    bool AreInSameTableCell(int a, int b) const;
    ZV_RichTextTable* CommonParentTable(int a, int b) const;
    bool IsMovingToHigherNestedElement(int from, int to) const;
    bool IsMovingToLowerNestedElement(int from, int to) const;
    // The line above (below) in reading order, across table cells.
    ZV_RichTextLayoutSegment* GetLineAbove(const ZV_RichTextLayoutSegment& line) const;
    ZV_RichTextLayoutSegment* GetLineBelow(const ZV_RichTextLayoutSegment& line) const;
    // Word bounds from at most 75 characters around pos.
    int GetBegPosOfWord(int pos) const;
    int GetEndPosOfWord(int pos) const;

    // The innermost cell holding a segment, or null.
    static ZV_RichTextTableCell* cellOf(const ZV_RichTextLayoutSegment& segment);
    static bool IsFirstLineInCell(const ZV_RichTextLayoutSegment& line);
    static bool IsLastLineInCell(const ZV_RichTextLayoutSegment& line);

    // The nearest ancestor of kind T, starting at the parent (never the
    // segment itself); null when none.
    template <class T>
    static T* findFirstUpTree(const ZV_RichTextLayoutSegment& segment)
    {
        for (ZV_RichTextLayoutSegment* s = segment.parent(); s; s = s->parent())
            if (T* found = ZV_RichTextLayoutSegmentTypeCast(s).get<T>())
                return found;
        return nullptr;
    }
    // Stacks the segments from y down, in order; returns the y below the last.
    static int ajustHeight(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments, int y);
    static void setOnScreenRelativeY(ZV_RichTextLayoutSegment& segment, int y) { segment.setY(y); }
    // The line under (x, y) in layout space, or the nearest one (vertical
    // distance first, then horizontal); null for no lines.
    static ZV_RichTextLayoutSegment* findLineByAbsPoint(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments,
                                                        int x, int y);
    // The leaf of that line under x: its last leaf right of the line, its
    // first left of every leaf.
    static ZV_RichTextLayoutSegment* findLeafByAbsPoint(const std::vector<ZV_RichTextLayoutSegment::Ptr>& segments,
                                                        int x, int y);

private:
    int docLength() const;
    // The innermost table (cell) holding pos in the layout, or null.
    ZV_RichTextTable* innermostTable(int pos) const;
    ZV_RichTextTableCell* innermostCell(int pos) const;

    ZV_RichTextLayout& m_layout;
};

} // namespace RTEngine
} // namespace ORX
