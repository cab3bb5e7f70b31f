/*
 * Answers position questions about a laid-out document: which line, table, row or cell holds a
 * character, where tables, rows and words begin and end, and which line lies above or below
 * another. Table and row ranges are worked out from the provider's paragraph and row lengths,
 * while lines, tables and cells as objects come from walking the layout tree. Most tree lookups
 * start at the leaf at a position, or at its line when there is no leaf, and go outwards through
 * the parents. Nesting level 0 stands for text outside a table, and end positions are exclusive.
 */
#include "engines/richtext/ZV_LayoutUtils.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/ZV_WordUtils.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

namespace {

// The most characters read for one word search. It is also the size of the stack buffers that
// receive them, so a count passed to CopyText must not exceed it.
const int kWordWindow = 75;

} // namespace

int ZV_LayoutUtils::docLength() const
{
    return m_layout.context()->provider().GetDocumentLength();
}

bool ZV_LayoutUtils::IsLastCharInDocument(int pos) const
{
    return docLength() == pos + 1;
}

ZV_RichTextLayoutSegment* ZV_LayoutUtils::rectangleAtChar(int pos) const
{
    // Must come before the cast, which would turn -1 into a huge unsigned position.
    if (pos < 0)
        return nullptr;
    return m_layout.findRectangleAtCharPos(static_cast<unsigned>(pos));
}

ZV_RichTextLayoutSegment* ZV_LayoutUtils::lineAtChar(int pos) const
{
    if (pos < 0)
        return nullptr;
    // A leaf whose parent is not a line gives null at once; the walk below serves only positions
    // without a leaf.
    if (ZV_RichTextLayoutSegment* leaf = rectangleAtChar(pos))
        return ZV_RichTextLayoutSegmentTypeCast(leaf->parent()).line ? leaf->parent() : nullptr;
    // No leaf there (a mark that is not drawn): the deepest segment holding
    // pos, when it is a line.
    const ZV_RichTextLayoutSegment::Children* list = &m_layout.workingSet().children();
    for (bool descended = true; descended;)
    {
        descended = false;
        for (const ZV_RichTextLayoutSegment::Ptr& child : *list)
        {
            // containsAbsPos compares rather than tests: 0 means that pos lies inside the child.
            if (child->containsAbsPos(pos) != 0)
                continue;
            if (ZV_RichTextLayoutSegmentTypeCast(child.get()).line)
                return child.get();
            // The range loop stays bound to the old list, so the break is needed to go on with the
            // child's own children.
            list = &child->children();
            descended = true;
            break;
        }
    }
    return nullptr;
}

ZV_RichTextLayoutSegment* ZV_LayoutUtils::findParaByAbsPos(int pos) const
{
    // The parent of a line is taken as its paragraph.
    ZV_RichTextLayoutSegment* line = lineAtChar(pos);
    return line ? line->parent() : nullptr;
}

bool ZV_LayoutUtils::IsInTable(int pos) const
{
    if (pos < 0)
        return false;
    std::shared_ptr<ZV_ParagraphFormat> format = m_layout.context()->GetParagraphFormat(pos);
    return format && format->inTable;
}

uint16_t ZV_LayoutUtils::TableNestingLevel(int pos) const
{
    // Level 0 is what the callers below take as "no table", so it is settled from the paragraph
    // format before the provider is asked.
    if (!IsInTable(pos))
        return 0;
    return static_cast<uint16_t>(m_layout.context()->provider().GetTableNestingLevel(pos));
}

// A paragraph of a deeper table lies inside a cell of this one: it belongs
// to the table too.
int ZV_LayoutUtils::GetTableStartPosition(int pos) const
{
    ZV_iRichTextProvider& provider = m_layout.context()->provider();
    const uint16_t level = TableNestingLevel(pos);
    int start = provider.GetParagraphStartPos(pos);
    // Steps back one paragraph at a time while the level stays at least that of pos. With
    // paragraphs at 0, 10, 20 and 30 of levels 0, 1, 2 and 1, position 30 goes to 20, then 10, and
    // stops there. At level 0 the result is the start of pos's own paragraph.
    while (start > 0)
    {
        const int previous = provider.GetParagraphStartPos(start - 1);
        // The first test ends the loop when the provider makes no progress backwards; otherwise it
        // could run forever.
        if (previous >= start || TableNestingLevel(previous) < level || level == 0)
            break;
        start = previous;
    }
    return start;
}

// Gives the position just past the table, walking forwards by paragraph lengths until the level
// drops below that of pos. Outside a table it is the end of pos's own paragraph. A paragraph
// length of 0 or less stops the walk, and the result never exceeds the document's length.
int ZV_LayoutUtils::GetTableEndPosition(int pos) const
{
    ZV_iRichTextProvider& provider = m_layout.context()->provider();
    const uint16_t level = TableNestingLevel(pos);
    const int length = docLength();
    int p = provider.GetParagraphStartPos(pos);
    while (p < length)
    {
        const int paragraph = provider.GetParagraphLength(p);
        if (paragraph <= 0)
            break;
        p += paragraph;
        if (level == 0 || TableNestingLevel(p) < level)
            break;
    }
    return std::min(p, length);
}

int ZV_LayoutUtils::GetTableRowStartPosition(int pos) const
{
    ZV_iRichTextProvider& provider = m_layout.context()->provider();
    const uint16_t level = TableNestingLevel(pos);
    int start = GetTableStartPosition(pos);
    // Skips whole rows that end at or before pos. With the table at 100, rows of 10 and 8
    // characters and pos 112, start moves to 110 and stays, as 118 lies past pos. A length of 0 or
    // less ends the loop.
    for (int length; (length = provider.GetRowLength(start, level)) > 0 && start + length <= pos;)
        start += length;
    return start;
}

int ZV_LayoutUtils::GetTableRowEndPosition(int pos) const
{
    const int start = GetTableRowStartPosition(pos);
    const int length = m_layout.context()->provider().GetRowLength(start, TableNestingLevel(pos));
    // Exclusive end; a negative row length counts as an empty row.
    return start + std::max(length, 0);
}

ZV_RichTextTable* ZV_LayoutUtils::GetTable(int pos, unsigned short level) const
{
    if (level == 0)
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = rectangleAtChar(pos);
    if (!leaf)
        leaf = lineAtChar(pos);
    // Tables deeper than the level asked for are passed over on the way out, so a position in a
    // nested table can still find the table around it.
    for (ZV_RichTextLayoutSegment* s = leaf ? leaf->parent() : nullptr; s; s = s->parent())
        if (ZV_RichTextTable* table = ZV_RichTextLayoutSegmentTypeCast(s).get<ZV_RichTextTable>())
        {
            if (table->nestingLevel() == level)
                return table;
            // Walking outwards only gets shallower.
            if (table->nestingLevel() < level)
                return nullptr;
        }
    return nullptr;
}

ZV_RichTextTableRow* ZV_LayoutUtils::GetRow(int pos, unsigned short level) const
{
    ZV_RichTextTableCell* cell = GetCell(pos, level);
    return cell ? cell->row() : nullptr;
}

ZV_RichTextTableCell* ZV_LayoutUtils::GetCell(int pos, unsigned short level) const
{
    if (level == 0)
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = rectangleAtChar(pos);
    if (!leaf)
        leaf = lineAtChar(pos);
    // The same outward walk as in GetTable, but stopping at cells.
    for (ZV_RichTextLayoutSegment* s = leaf ? leaf->parent() : nullptr; s; s = s->parent())
        if (ZV_RichTextTableCell* cell = ZV_RichTextLayoutSegmentTypeCast(s).get<ZV_RichTextTableCell>())
        {
            if (cell->nestingLevel() == level)
                return cell;
            if (cell->nestingLevel() < level)
                return nullptr;
        }
    return nullptr;
}

ZV_RichTextTable* ZV_LayoutUtils::innermostTable(int pos) const
{
    // Needs no check of its own for text outside a table: level 0 makes GetTable return null.
    return GetTable(pos, TableNestingLevel(pos));
}

ZV_RichTextTableCell* ZV_LayoutUtils::innermostCell(int pos) const
{
    return GetCell(pos, TableNestingLevel(pos));
}

bool ZV_LayoutUtils::IsFirstInTable(int pos) const
{
    const ZV_RichTextTable* table = innermostTable(pos);
    return table && table->GetAbsBegCharPos() == pos;
}

bool ZV_LayoutUtils::IsLastInTable(int pos) const
{
    const ZV_RichTextTable* table = innermostTable(pos);
    return table && endOf(*table) - 1 == pos;
}

bool ZV_LayoutUtils::IsFirstInTableCell(int pos) const
{
    const ZV_RichTextTableCell* cell = innermostCell(pos);
    return cell && cell->GetAbsBegCharPos() == pos;
}

bool ZV_LayoutUtils::IsLastInTableCell(int pos) const
{
    const ZV_RichTextTableCell* cell = innermostCell(pos);
    return cell && endOf(*cell) - 1 == pos;
}

// The level is that of a, and b may lie deeper, so the order of the arguments matters: with a at
// level 1 and b in a table nested there the answer can be true, with the two swapped it is false.
bool ZV_LayoutUtils::AreInSameTable(int a, int b) const
{
    const uint16_t level = TableNestingLevel(a);
    if (level == 0 || TableNestingLevel(b) < level)
        return false;
    ZV_iRichTextProvider& provider = m_layout.context()->provider();
    const int target = provider.GetParagraphStartPos(std::min(a, b));
    int p = provider.GetParagraphStartPos(std::max(a, b));
    // Walks from the later paragraph back to the earlier one; one paragraph of a lower level
    // between them means two separate tables.
    while (p > target)
    {
        const int previous = provider.GetParagraphStartPos(p - 1);
        if (previous >= p || TableNestingLevel(previous) < level)
            return false;
        p = previous;
    }
    return p == target;
}

bool ZV_LayoutUtils::AreInSameTableCell(int a, int b) const
{
    if (!AreInSameTable(a, b))
        return false;
    const ZV_RichTextTableCell* first = innermostCell(a);
    const ZV_RichTextTableCell* second = innermostCell(b);
    // Cells are matched by the range of characters they cover, not by pointer.
    return first && second && first->GetAbsBegCharPos() == second->GetAbsBegCharPos() &&
           first->length() == second->length();
}

ZV_RichTextTable* ZV_LayoutUtils::CommonParentTable(int a, int b) const
{
    if (!IsInTable(a) || !IsInTable(b))
        return nullptr;
    ZV_RichTextLayoutSegment* leaf = rectangleAtChar(a);
    if (!leaf)
        leaf = lineAtChar(a);
    // Going outwards from a, the first table that also holds b is the innermost one they share.
    for (ZV_RichTextLayoutSegment* s = leaf ? leaf->parent() : nullptr; s; s = s->parent())
        if (ZV_RichTextTable* table = ZV_RichTextLayoutSegmentTypeCast(s).get<ZV_RichTextTable>())
            if (table->containsAbsPos(b) == 0)
                return table;
    return nullptr;
}

// "Higher" means a deeper nesting level: true on entering a table from plain text, or on moving
// into a cell nested in the one left.
bool ZV_LayoutUtils::IsMovingToHigherNestedElement(int from, int to) const
{
    const int length = docLength();
    if (from < 0 || to < 0 || from >= length || to >= length || from == to)
        return false;
    const bool fromIn = IsInTable(from);
    const bool toIn = IsInTable(to);
    if (!fromIn && toIn)
        return true;
    if (!fromIn || !toIn)
        return false;
    const ZV_RichTextTableCell* a = innermostCell(from);
    const ZV_RichTextTableCell* b = innermostCell(to);
    // With from's cell at 10 to 50 and to's at 20 to 30 this is true. The strict test on the ends
    // makes it false for two positions in the same cell.
    return a && b && b->GetAbsBegCharPos() >= a->GetAbsBegCharPos() && endOf(*b) < endOf(*a);
}

// The mirror of the method above: leaving a table, or moving out to a cell that encloses the one
// left.
bool ZV_LayoutUtils::IsMovingToLowerNestedElement(int from, int to) const
{
    const int length = docLength();
    if (from < 0 || to < 0 || from >= length || to >= length || from == to)
        return false;
    const bool fromIn = IsInTable(from);
    const bool toIn = IsInTable(to);
    if (fromIn && !toIn)
        return true;
    if (!fromIn || !toIn)
        return false;
    const ZV_RichTextTableCell* a = innermostCell(from);
    const ZV_RichTextTableCell* b = innermostCell(to);
    return a && b && a->GetAbsBegCharPos() >= b->GetAbsBegCharPos() && endOf(*a) < endOf(*b);
}

ZV_RichTextTableCell* ZV_LayoutUtils::cellOf(const ZV_RichTextLayoutSegment& segment)
{
    return findFirstUpTree<ZV_RichTextTableCell>(segment);
}

bool ZV_LayoutUtils::IsFirstLineInCell(const ZV_RichTextLayoutSegment& line)
{
    const ZV_RichTextTableCell* cell = cellOf(line);
    return cell && cell->GetAbsBegCharPos() == line.GetAbsBegCharPos();
}

bool ZV_LayoutUtils::IsLastLineInCell(const ZV_RichTextLayoutSegment& line)
{
    const ZV_RichTextTableCell* cell = cellOf(line);
    return cell && endOf(*cell) == endOf(line);
}

// Inside a cell the next line in the text is the one below. After a cell's last line the text goes
// on elsewhere, often in the cell beside it, so the cell below is looked up instead, and past the
// last row the line that follows the table.
ZV_RichTextLayoutSegment* ZV_LayoutUtils::GetLineBelow(const ZV_RichTextLayoutSegment& line) const
{
    ZV_RichTextLayoutSegment* next = m_layout.findNextLine(line);
    if (!next || !IsLastLineInCell(line))
        return next;
    const ZV_RichTextTableCell* cell = cellOf(line);
    if (const ZV_RichTextTableCell* below = cell->GetVisibleCellBelow())
        return lineAtChar(below->GetAbsBegCharPos());
    const ZV_RichTextTableRow* row = cell->row();
    const ZV_RichTextTable* table = row ? row->table() : nullptr;
    return table ? lineAtChar(endOf(*table)) : next;
}

ZV_RichTextLayoutSegment* ZV_LayoutUtils::GetLineAbove(const ZV_RichTextLayoutSegment& line) const
{
    ZV_RichTextLayoutSegment* previous = m_layout.findPreviousLine(line);
    if (!previous)
        return nullptr;
    const ZV_RichTextTableCell* previousCell = cellOf(*previous);
    const ZV_RichTextTableCell* cell = cellOf(line);
    // True when the line before lies in a table that this line is outside of, or in one nested
    // deeper than this line's own cell.
    const bool deeper = previousCell && (!cell || previousCell->nestingLevel() > cell->nestingLevel());
    if (deeper)
    {
        // Coming up into a table from below: the first cell of the row above.
        const ZV_RichTextTableRow* row = previousCell->row();
        if (!row || row->children().empty())
            return previous;
        const ZV_RichTextTableCell* first =
            ZV_RichTextLayoutSegmentTypeCast(row->children().front().get()).get<ZV_RichTextTableCell>();
        // A hidden cell has no line to land on, so the nearest visible one above it is taken; if
        // there is none, the previous line serves.
        if (first && (first->hidden() || row->hidden()))
            first = first->GetVisibleCellAbove();
        return first ? lineAtChar(endOf(*first) - 1) : previous;
    }
    // From here on the line is either in plain text or in a cell; only a cell's first line needs
    // the jump to the cell above.
    if (!cell || !IsFirstLineInCell(line))
        return previous;
    if (const ZV_RichTextTableCell* above = cell->GetVisibleCellAbove())
        return lineAtChar(endOf(*above) - 1);
    const ZV_RichTextTableRow* row = cell->row();
    const ZV_RichTextTable* table = row ? row->table() : nullptr;
    // A table at the very start of the document has no line above it.
    if (!table || table->GetAbsBegCharPos() <= 0)
        return nullptr;
    return lineAtChar(table->GetAbsBegCharPos() - 1);
}

int ZV_LayoutUtils::GetEndPosOfWord(int pos) const
{
    const int length = docLength();
    if (pos < 0 || pos >= length)
        return 0;
    ZV_iRichTextProvider& provider = m_layout.context()->provider();
    // A hard line break is a word of its own, one character long.
    if (ZV_SpCharUtil::IsHardLineBreak(provider.GetCharAtPos(pos)))
        return pos + 1;
    unsigned short text[kWordWindow];
    // Near the end of the document the window shrinks to what is left: 20 characters before the
    // end, only 20 are asked for.
    const int count = provider.CopyText(pos, text, std::min(kWordWindow, length - pos));
    if (count <= 0)
        return pos;
    std::unique_ptr<ZV_WordUtils> words(ZV_WordUtilFactory::GetWordUtil());
    return pos + words->GetWordEnd(text, count, 0);
}

int ZV_LayoutUtils::GetBegPosOfWord(int pos) const
{
    const int length = docLength();
    if (pos < 0 || pos >= length)
        return 0;
    // Places pos last in the window: for pos 100 start is 26 and pos has index 74. Nearer the
    // start of the document the window begins at 0 and may reach beyond pos.
    const int start = std::max(0, pos - (kWordWindow - 1));
    unsigned short text[kWordWindow];
    const int count =
        m_layout.context()->provider().CopyText(start, text, std::min(kWordWindow, length - start));
    // The copied text must include pos itself, or its index would lie outside what was filled.
    if (count <= pos - start)
        return pos;
    std::unique_ptr<ZV_WordUtils> words(ZV_WordUtilFactory::GetWordUtil());
    return start + words->GetWordBeg(text, count, pos - start);
}

} // namespace RTEngine
} // namespace ORX
