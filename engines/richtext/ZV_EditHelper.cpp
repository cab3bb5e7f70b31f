#include "engines/richtext/ZV_EditHelper.h"

#include <algorithm>
#include <memory>

#include "engines/richtext/ZV_LayoutUtils.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextTable.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

namespace {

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
        // Typed text over cells that hold nothing goes into the first of
        // them: the whole selection would take their end marks, and with
        // them the cells, and the text would be lost.
        if (replacement && out.empty())
            out.push_back(range(static_cast<int>(s.Lower()), static_cast<int>(s.Lower()), size));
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
