#include "engines/richtext/ZV_EditHelper.h"

#include <algorithm>
#include <memory>

#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_LayoutUtils.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_SelectToCharPosHelper.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

CursorSelectionMgr::CursorSelectionMgr(const ZV_iRichTextProvider& provider, unsigned docSize)
    : m_provider(provider), m_layout(nullptr), m_selection(0, 0, docSize), m_rememberedX(-1), m_mode(kNormalMode)
{
}

bool CursorSelectionMgr::MoveCursorToCharPos(unsigned pos, bool extend)
{
    if (pos == m_selection.cursor && extend == (pos != m_selection.anchor))
        return false;
    if (extend)
        ZV_SelectToCharPosHelper(*this).SelectTo(static_cast<int>(pos));
    else
    {
        m_selection.setCursor(static_cast<int>(pos), false);
        m_mode = kNormalMode;
    }
    return true;
}

void CursorSelectionMgr::PositionCursor(unsigned pos, bool extend, bool before)
{
    MoveCursorToCharPos(before && pos > 0 ? pos - 1 : pos, extend);
}

void CursorSelectionMgr::SetSelection(unsigned anchor, unsigned cursor)
{
    m_mode = kNormalMode;
    if (anchor < m_selection.docSize)
        m_selection.anchor = anchor;
    MoveCursorToCharPos(cursor, true);
}

bool CursorSelectionMgr::hiddenAt(unsigned pos) const
{
    ZV_CharFormat format;
    m_provider.GetCharRun(static_cast<int>(pos), format);
    return format.hidden;
}

void CursorSelectionMgr::MoveCursorByChar(int direction)
{
    if (direction != 0 && direction != 1)
        return;
    m_rememberedX = -1;
    m_mode = kNormalMode;
    // Each step moves one character (or stops): the walk ends.
    for (;;)
    {
        const unsigned before = m_selection.cursor;
        if (direction == 0)
            m_selection.moveCursorLeft(false);
        else
            m_selection.moveCursorRight(false);
        if (m_selection.cursor == before || !hiddenAt(m_selection.cursor))
            break;
    }
}

int CursorSelectionMgr::GetBegPosOfLineAtCursor() const
{
    if (!m_layout)
        return static_cast<int>(m_selection.cursor);
    const ZV_RichTextLayoutSegment* line = ZV_LayoutUtils(*m_layout).lineAtChar(static_cast<int>(m_selection.cursor));
    return line ? line->GetAbsBegCharPos() : static_cast<int>(m_selection.cursor);
}

int CursorSelectionMgr::GetEndPosOfLineAtCursor() const
{
    if (!m_layout)
        return static_cast<int>(m_selection.cursor);
    const ZV_RichTextLayoutSegment* line = ZV_LayoutUtils(*m_layout).lineAtChar(static_cast<int>(m_selection.cursor));
    return line ? line->GetAbsBegCharPos() + line->length() : static_cast<int>(m_selection.cursor);
}

int CursorSelectionMgr::GetBegPosOfPrevWordAtCursor() const
{
    const int cursor = static_cast<int>(m_selection.cursor);
    if (!m_layout || cursor == 0)
        return 0;
    ZV_LayoutUtils u(*m_layout);
    const int begin = u.GetBegPosOfWord(cursor);
    return begin == cursor ? u.GetBegPosOfWord(cursor - 1) : begin;
}

int CursorSelectionMgr::GetEndPosOfNextWordAtCursor() const
{
    const int cursor = static_cast<int>(m_selection.cursor);
    return m_layout ? ZV_LayoutUtils(*m_layout).GetEndPosOfWord(cursor) : cursor;
}

int CursorSelectionMgr::GetBegPosOfPrevParaAtCursor() const
{
    const int cursor = static_cast<int>(m_selection.cursor);
    const int b = m_provider.GetParagraphStartPos(cursor);
    const int length = m_provider.GetParagraphLength(b);
    if (b < cursor && cursor < b + length)
        return b;
    if (b - 1 >= 0 && b - 1 < static_cast<int>(m_selection.docSize))
        return m_provider.GetParagraphStartPos(b - 1);
    return b;
}

int CursorSelectionMgr::GetEndPosOfNextParaAtCursor() const
{
    const int cursor = static_cast<int>(m_selection.cursor);
    const int b = m_provider.GetParagraphStartPos(cursor);
    const int e = b + m_provider.GetParagraphLength(b);
    if (b <= cursor && cursor < e)
        return e;
    if (e >= 0 && e < static_cast<int>(m_selection.docSize))
        return e + m_provider.GetParagraphLength(e);
    return e;
}

int CursorSelectionMgr::GetAdjCursorPos_FastMove(int direction) const
{
    switch (direction)
    {
    case 0:
        return GetBegPosOfPrevWordAtCursor();
    case 1:
        return GetEndPosOfNextWordAtCursor();
    case 2:
        return GetBegPosOfPrevParaAtCursor();
    case 3:
        return GetEndPosOfNextParaAtCursor();
    case 6:
        return GetBegPosOfLineAtCursor();
    case 7:
        return GetEndPosOfLineAtCursor();
    default:
        return static_cast<int>(m_selection.cursor);
    }
}

void CursorSelectionMgr::HandleNormalSelectionToHomeAndEnd(int direction)
{
    if (!m_layout || (direction != 6 && direction != 7))
        return;
    ZV_LayoutUtils u(*m_layout);
    if (direction == 6)
    {
        const ZV_RichTextLayoutSegment* line = u.lineAtChar(static_cast<int>(m_selection.Lower()));
        if (line)
            PositionCursor(static_cast<unsigned>(line->GetAbsBegCharPos()), true, false);
        return;
    }
    const ZV_RichTextLayoutSegment* line = u.lineAtChar(static_cast<int>(m_selection.Upper()));
    if (line)
        PositionCursor(static_cast<unsigned>(line->GetAbsBegCharPos() + line->length()), true, true);
}

namespace {

int endOf(const ZV_RichTextLayoutSegment& s)
{
    return s.GetAbsBegCharPos() + s.length();
}

ZV_CursorSelection range(int a, int b, unsigned size)
{
    return ZV_CursorSelection(static_cast<unsigned>(a), static_cast<unsigned>(b), size);
}

// The text before a table is deleted apart from the table: (a, S − 1) is
// added and S, the table's begin, returned; a stays when it begins its
// paragraph and the deletion is not a replacement.
int selectTillBegOfTable(ZV_LayoutUtils& u, ZV_iRichTextProvider& provider, int a, int b, bool replacement,
                         std::vector<ZV_CursorSelection>& out, unsigned size)
{
    if (provider.GetParagraphStartPos(a) == a && !replacement)
        return a;
    const int start = u.GetTableStartPosition(b);
    if (start <= a)
        return a;
    if (start - 1 > a)
        out.push_back(range(a, start - 1, size));
    return start;
}

} // namespace

std::vector<ZV_CursorSelection> ZV_EditHelper::UpdateTextRangeForRemoval(DeleteType type) const
{
    std::vector<ZV_CursorSelection> out;
    const ZV_CursorSelection& s = m_selection.selection();
    const unsigned size = s.docSize;
    if (s.IsCollapsed())
    {
        out.push_back(range(static_cast<int>(s.anchor), static_cast<int>(s.anchor), size));
        return out;
    }
    ZV_LayoutUtils u(m_layout);
    ZV_iRichTextProvider& provider = m_layout.context()->provider();
    int c = static_cast<int>(s.Lower());
    const int d = static_cast<int>(s.Upper());
    const ZV_RichTextTable* table = u.CommonParentTable(c, d - 1);
    const bool replacement = type == kReplacement;
    if (table && table->nestingLevel() > 0)
    {
        const unsigned short level = static_cast<unsigned short>(table->nestingLevel());
        // Cell by cell; each step moves c to the next cell's begin.
        while (c < d)
        {
            const ZV_RichTextTableCell* cell = u.GetCell(c, level);
            if (!cell)
                break;
            const int end = endOf(*cell);
            if (d < end)
            {
                int from = c;
                if (u.TableNestingLevel(c) == level && u.TableNestingLevel(d) > level)
                    from = selectTillBegOfTable(u, provider, c, d, replacement, out, size);
                out.push_back(range(from, d, size));
                break;
            }
            // The end mark stays: a cell of its mark alone gives nothing.
            if (end - 1 > c)
                out.push_back(range(c, end - 1, size));
            if (end <= c)
                break;
            c = end;
        }
        return out;
    }
    if (!u.IsInTable(c) && u.IsInTable(d))
        c = selectTillBegOfTable(u, provider, c, d, replacement, out, size);
    out.push_back(range(c, d, size));
    return out;
}

ZV_CursorSelection ZV_EditHelper::GetCharRangeForReplacement() const
{
    const std::vector<ZV_CursorSelection> ranges = UpdateTextRangeForRemoval(kReplacement);
    return ranges.empty() ? m_selection.selection() : ranges.front();
}

void ZV_EditHelper::GetCharRangeCollnForRemoval(std::vector<ZV_CursorSelection>& out) const
{
    out.clear();
    const ZV_CursorSelection& s = m_selection.selection();
    // A collapsed selection removes nothing by itself.
    if (s.IsCollapsed())
        return;
    out = UpdateTextRangeForRemoval(kDeletion);
}

bool ZV_EditHelper::CanCharBeRemoved(RemoveDir direction) const
{
    const ZV_CursorSelection& s = m_selection.selection();
    if (!s.IsCollapsed())
        return true;
    ZV_LayoutUtils u(m_layout);
    const int p = static_cast<int>(s.anchor);
    if (direction == kBefore)
        return p > 0 && !u.IsFirstInTableCell(p) && !u.IsFirstCharAfterTable(p);
    if (u.IsLastInTableCell(p) || u.IsLastCharInDocument(p) || static_cast<unsigned>(p) + 1 >= s.docSize)
        return false;
    if (u.IsLastCharBeforeTable(p))
        return m_layout.context()->provider().GetParagraphLength(p) == 1;
    return true;
}

bool ZV_EditHelper::IsRangeReplacementAllowed() const
{
    const ZV_CursorSelection& s = m_selection.selection();
    if (s.IsCollapsed() || UpdateTextRangeForRemoval(kReplacement).size() >= 2)
        return true;
    ZV_LayoutUtils u(m_layout);
    const int a = static_cast<int>(s.Lower());
    const int b = static_cast<int>(s.Upper()) - 1;
    const ZV_RichTextTable* table = u.CommonParentTable(a, b);
    const int level = table ? table->nestingLevel() : 0;
    if (table && u.GetCell(a, static_cast<unsigned short>(level)) != u.GetCell(b, static_cast<unsigned short>(level)))
        return true;
    return !(u.TableNestingLevel(a) > level && u.TableNestingLevel(b) >= level);
}

} // namespace RTEngine
} // namespace ORX
