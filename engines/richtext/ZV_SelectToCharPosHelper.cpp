/*
 * Works out which characters, cells or rows a selection from the anchor to a new position must
 * cover. SelectTo compares the table nesting of the first and last covered characters, picks a
 * half-open range, and lets SetFinalSelection write it to the manager's selection in the right
 * direction. The selection mode is set afterwards to match.
 */
#include "engines/richtext/ZV_SelectToCharPosHelper.h"

#include <algorithm>

#include "engines/richtext/CursorSelectionMgr.h"
#include "engines/richtext/ZV_LayoutUtils.h"
#include "engines/richtext/ZV_RichTextTable.h"

namespace ORX {
namespace RTEngine {

namespace {

int beginOf(const ZV_RichTextLayoutSegment* s)
{
    return s->GetAbsBegCharPos();
}

// One past the last character: a segment beginning at 10 with length 5 ends at 15.
int endOf(const ZV_RichTextLayoutSegment* s)
{
    return s->GetAbsBegCharPos() + s->length();
}

} // namespace

// Writes the range [start, end) so that the cursor stays on the side the user moves to: forward,
// the anchor goes to start and the cursor to end; backward, the other way round. An anchor outside
// the document is not stored, and the cursor is held to docSize - 1 at most: with size 10 and end
// 10 it lands on 9.
void ZV_SelectToCharPosHelper::SetFinalSelection(int pos, int start, int end)
{
    ZV_CursorSelection& s = m_manager.selection();
    const int anchor = static_cast<int>(s.anchor);
    const int size = static_cast<int>(s.docSize);
    if (pos == anchor)
        return;
    if (anchor < pos)
    {
        if (start >= 0 && start < size)
            s.anchor = static_cast<unsigned>(start);
        s.setCursor(std::min(end, size - 1), start != end);
    }
    else
    {
        if (end >= 0 && end < size)
            s.anchor = static_cast<unsigned>(end);
        s.setCursor(std::max(start, 0), true);
    }
}

bool ZV_SelectToCharPosHelper::SelectTo(int pos)
{
    ZV_CursorSelection& s = m_manager.selection();
    const int anchor = static_cast<int>(s.anchor);
    if (pos == anchor)
    {
        s.setCursor(anchor, false);
        m_manager.SetSelectionMode(CursorSelectionMgr::kNormalMode);
        return true;
    }
    ZV_RichTextLayout* layout = m_manager.layout();
    if (!layout)
    {
        s.setCursor(pos, true);
        return true;
    }
    ZV_LayoutUtils u(*layout);
    const bool forward = anchor < pos;
    const int d = std::min(anchor, pos);
    // The last covered character, whichever way the selection runs: anchor 5 with pos 9 and anchor
    // 9 with pos 5 both give d = 5 and b = 8.
    const int b = forward ? pos - 1 : anchor - 1;
    const uint16_t levelD = u.TableNestingLevel(d);
    const uint16_t levelB = u.TableNestingLevel(b);
    // The whole cell holding b.
    auto wholeCell = [&]() {
        const ZV_RichTextTableCell* cell = u.GetCell(b, levelB);
        // Nothing has been changed yet at this point, so callers can go on to their next rule when
        // this gives false.
        if (!cell)
            return false;
        SetFinalSelection(pos, beginOf(cell), endOf(cell));
        m_manager.SetSelectionMode(CursorSelectionMgr::kCellMode);
        return true;
    };
    if ((levelD == 0 && levelB == 0) || u.AreInSameTableCell(d, b))
    {
        // With a cell at [10, 15) and anchor 12, pos 15 makes b = 14, the cell's last position,
        // and the whole cell is taken; pos 14 selects just [12, 14).
        if (levelB != 0 && u.IsLastInTableCell(b) && wholeCell())
            return true;
        SetFinalSelection(pos, d, b + 1);
        m_manager.SetSelectionMode(CursorSelectionMgr::kNormalMode);
        return true;
    }
    const ZV_RichTextTable* common = u.CommonParentTable(d, b);
    // Level 0 stands for no common table, so the tests below also cover text outside tables.
    const uint16_t g = common ? static_cast<uint16_t>(common->nestingLevel()) : 0;
    if (common)
    {
        const ZV_RichTextTableRow* rowD = u.GetRow(d, g);
        const ZV_RichTextTableRow* rowB = u.GetRow(b, g);
        const ZV_RichTextTableCell* cellD = u.GetCell(d, g);
        const ZV_RichTextTableCell* cellB = u.GetCell(b, g);
        if (rowD && rowB && cellD && cellB)
        {
            if (rowD == rowB && cellD != cellB)
            {
                SetFinalSelection(pos, beginOf(cellD), endOf(cellB));
                m_manager.SetSelectionMode(CursorSelectionMgr::kCellMode);
                return true;
            }
            if (rowD != rowB)
            {
                SetFinalSelection(pos, beginOf(rowD), endOf(rowB));
                m_manager.SetSelectionMode(CursorSelectionMgr::kRowMode);
                return true;
            }
        }
    }
    // Only b lies in a deeper table: the end grows to its whole row one level below g, while d
    // stays exact. The mode follows the cursor's end, so it is row mode only when moving forward.
    if (g == levelD && g < levelB)
    {
        const ZV_RichTextTableRow* rowB = u.GetRow(b, static_cast<unsigned short>(g + 1));
        if (!rowB)
            return false;
        SetFinalSelection(pos, d, endOf(rowB));
        m_manager.SetSelectionMode(forward ? CursorSelectionMgr::kRowMode : CursorSelectionMgr::kNormalMode);
        return true;
    }
    if (g == levelB && g < levelD)
    {
        // Tried first because the cell ending at b also encloses the deeper table that holds d.
        if (levelB != 0 && u.IsLastInTableCell(b) && wholeCell())
            return true;
        const ZV_RichTextTableRow* rowD = u.GetRow(d, static_cast<unsigned short>(g + 1));
        if (!rowD)
            return false;
        SetFinalSelection(pos, beginOf(rowD), b + 1);
        m_manager.SetSelectionMode(forward ? CursorSelectionMgr::kNormalMode : CursorSelectionMgr::kRowMode);
        return true;
    }
    // Reached, for example, when the ends lie in two separate top-level tables: both levels are 1
    // and g is 0.
    return false;
}

} // namespace RTEngine
} // namespace ORX
