/*
 * Works out where the moving end of a keyboard selection goes when it is extended or given up, by
 * characters, whole cells or whole rows. A mode starts from the adjacent position the manager
 * gives, or from the selection's ends, then snaps to the begin or end of a table segment looked up
 * in the manager's layout. Directions of 4 and up skip the snapping, and so does a missing layout.
 * The methods here hand back a position and leave it to the caller to apply it.
 */
#include "engines/richtext/CursorSelectionMode.h"

#include "engines/richtext/ZV_LayoutUtils.h"
#include "engines/richtext/ZV_RichTextTable.h"

namespace ORX {
namespace RTEngine {

namespace {

using CursorPos = CursorSelectionMgr::CursorPos;

int beginOf(const ZV_RichTextLayoutSegment& s)
{
    return s.GetAbsBegCharPos();
}

// The other members, trailing among them, stay as CursorPos is constructed, so a snapped place
// does not carry over the trailing mark of the move it came from.
CursorPos at(int pos)
{
    CursorPos p;
    p.pos = pos;
    return p;
}

} // namespace

CursorPos CursorSelectionMode::GetAdjCursorPos_ForSelection(int direction)
{
    if (m_manager.fastMove())
        return at(m_manager.GetAdjCursorPos_FastMove(direction));
    // A trailing place at 12 becomes plain 11. At 0 there is no character before it, so p goes
    // back as it is, mark included.
    const CursorPos p = m_manager.GetAdjCursorPos_NormalMove(direction);
    // A place past a line's end stays on that line: its last character
    // (so the cell or row found is the line's, not the next one's).
    return p.trailing && p.pos > 0 ? at(p.pos - 1) : p;
}

int CursorSelectionMode::GetNestLevelForUnSel(int a, int b) const
{
    if (!m_manager.layout())
        return 1;
    ZV_LayoutUtils u(*m_manager.layout());
    const ZV_RichTextTable* table = u.CommonParentTable(a, b);
    if (!table)
        return 1;
    const int level = table->nestingLevel();
    const unsigned short l = static_cast<unsigned short>(level);
    const ZV_RichTextTableCell* cell = u.GetCell(a, l);
    // For two ends in one cell of a level 1 table the answer is 2, the level of a table inside
    // that cell; in different cells it is 1. A cell not found counts as not shared.
    return cell && cell == u.GetCell(b, l) ? level + 1 : level;
}

int CursorSelectionMode::anchorEnd() const
{
    const ZV_CursorSelection& s = m_manager.selection();
    // Anchor 10 and cursor 4 select characters 4 to 9, so the anchor end is 9. A collapsed
    // selection gives the anchor itself.
    return static_cast<int>(s.cursor < s.anchor ? s.anchor - 1 : s.anchor);
}

int CursorSelectionMode::cursorEnd() const
{
    const ZV_CursorSelection& s = m_manager.selection();
    return static_cast<int>(s.anchor < s.cursor ? s.cursor - 1 : s.cursor);
}

// --- normal ---------------------------------------------------------------

// The row one level deeper than the cursor end at the new position, when
// the move enters it: its end or its begin.
CursorPos NormalSelectionMode::deeperRow(CursorPos p, bool toEnd) const
{
    // The layout is dereferenced unchecked: both callers return early when there is none.
    ZV_LayoutUtils u(*m_manager.layout());
    const int from = cursorEnd();
    if (!u.IsMovingToHigherNestedElement(from, p.pos))
        return p;
    // One level down from the cursor end, however deep p lies: going from level 1 to level 3 takes
    // the level 2 row, which encloses the deeper table.
    const unsigned short level = static_cast<unsigned short>(u.TableNestingLevel(from) + 1);
    if (const ZV_RichTextTableRow* row = u.GetRow(p.pos, level))
        return at(toEnd ? endOf(*row) : beginOf(*row));
    return p;
}

CursorPos NormalSelectionMode::GetNewCursorPos_ForSelection(int direction)
{
    const CursorPos p = GetAdjCursorPos_ForSelection(direction);
    if (direction >= 4 || m_manager.fastMove() || !m_manager.layout() || m_manager.selection().IsCollapsed())
        return p;
    return deeperRow(p, forward(direction));
}

CursorPos NormalSelectionMode::GetNewCursorPos_ForUnSelection(int direction)
{
    const CursorPos p = GetAdjCursorPos_ForSelection(direction);
    if (direction >= 4 || m_manager.fastMove() || !m_manager.layout() || m_manager.selection().IsCollapsed())
        return p;
    // The opposite end from the growing case: forward gives the begin of the row entered, back
    // gives its end.
    return deeperRow(p, !forward(direction));
}

// --- cell -----------------------------------------------------------------

CursorPos CellSelectionMode::GetNewCursorPos_ForSelection(int direction)
{
    const CursorPos p = GetAdjCursorPos_ForSelection(direction);
    if (direction >= 4 || m_manager.fastMove() || !m_manager.layout())
        return p;
    ZV_LayoutUtils u(*m_manager.layout());
    // A move out to a shallower level keeps the adjacent position, with no cell snapped to.
    if (u.IsMovingToLowerNestedElement(cursorEnd(), p.pos))
        return p;
    // The table is the one common to the anchor end and the new place, so a cell nested deeper
    // than that table is not taken alone; the cell of the common table around it is.
    const ZV_RichTextTable* table = u.CommonParentTable(anchorEnd(), p.pos);
    if (!table)
        return p;
    const ZV_RichTextTableCell* cell = u.GetCell(p.pos, static_cast<unsigned short>(table->nestingLevel()));
    if (!cell)
        return p;
    return at(forward(direction) ? endOf(*cell) : beginOf(*cell));
}

CursorPos CellSelectionMode::GetNewCursorPos_ForUnSelection(int direction)
{
    const int cursor = static_cast<int>(m_manager.selection().cursor);
    if (direction >= 4)
        return GetAdjCursorPos_ForSelection(direction);
    if (!m_manager.layout())
        return at(cursor);
    ZV_LayoutUtils u(*m_manager.layout());
    const int a = anchorEnd();
    const int c = cursorEnd();
    const ZV_RichTextTable* table = u.CommonParentTable(a, c);
    const ZV_RichTextTableCell* cell =
        table ? u.GetCell(c, static_cast<unsigned short>(table->nestingLevel())) : nullptr;
    if (!cell)
        return at(cursor);
    // The case of an anchor end on the first character of the cursor's cell. With anchor 20 and
    // cursor 30 the ends are 20 and 29: forward gives the anchor, 20, and back gives 29.
    if (a == beginOf(*cell))
        return at(forward(direction) ? static_cast<int>(m_manager.selection().anchor) : cursor - 1);
    return at(forward(direction) ? endOf(*cell) : beginOf(*cell));
}

// --- row ------------------------------------------------------------------

CursorPos RowSelectionMode::GetNewCursorPos_ForSelection(int direction)
{
    const CursorPos p = GetAdjCursorPos_ForSelection(direction);
    if (direction >= 4 || m_manager.fastMove() || !m_manager.layout())
        return p;
    ZV_LayoutUtils u(*m_manager.layout());
    const int from = cursorEnd();
    if (u.IsMovingToLowerNestedElement(from, p.pos))
        return p;
    // The level is that of the cursor end before the move, so a step into a nested table still
    // takes the whole outer row.
    const ZV_RichTextTableRow* row = u.GetRow(p.pos, u.TableNestingLevel(from));
    if (!row)
        return p;
    return at(forward(direction) ? endOf(*row) : beginOf(*row));
}

CursorPos RowSelectionMode::GetNewCursorPos_ForUnSelection(int direction)
{
    const int cursor = static_cast<int>(m_manager.selection().cursor);
    if (direction >= 4)
        return GetAdjCursorPos_ForSelection(direction);
    if (!m_manager.layout())
        return at(cursor);
    ZV_LayoutUtils u(*m_manager.layout());
    const int c = cursorEnd();
    // Two ends in one cell of a level 1 table look for a level 2 row around the cursor end; ends
    // in different cells look for the level 1 row. When none is found the caret stays at the
    // cursor.
    const int level = GetNestLevelForUnSel(anchorEnd(), c);
    const ZV_RichTextTableRow* row = u.GetRow(c, static_cast<unsigned short>(level));
    if (!row)
        return at(cursor);
    return at(forward(direction) ? endOf(*row) : beginOf(*row));
}

} // namespace RTEngine
} // namespace ORX
