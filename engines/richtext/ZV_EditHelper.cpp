#include "engines/richtext/ZV_EditHelper.h"

#include <memory>

#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

CursorSelectionMgr::CursorSelectionMgr(const ZV_iRichTextProvider& provider, unsigned docSize)
    : m_provider(provider), m_selection(0, 0, docSize)
{
}

void CursorSelectionMgr::setDocSize(unsigned size)
{
    m_selection.docSize = size;
    // A shorter document pulls the selection in with it.
    const unsigned last = size > 0 ? size - 1 : 0;
    m_selection.anchor = std::min(m_selection.anchor, last);
    m_selection.cursor = std::min(m_selection.cursor, last);
}

void CursorSelectionMgr::MoveCursorToCharPos(unsigned pos, bool extend)
{
    if (pos > m_selection.docSize)
        return;
    m_selection.cursor = pos;
    if (!extend)
        m_selection.anchor = pos;
}

void CursorSelectionMgr::SetSelection(unsigned anchor, unsigned cursor)
{
    if (anchor > m_selection.docSize || cursor > m_selection.docSize)
        return;
    m_selection.anchor = anchor;
    m_selection.cursor = cursor;
}

bool CursorSelectionMgr::hiddenAt(unsigned pos) const
{
    ZV_CharFormat format;
    m_provider.GetCharRun(static_cast<int>(pos), format);
    return format.hidden;
}

void CursorSelectionMgr::MoveCursorByChar(int direction)
{
    unsigned c = m_selection.cursor;
    if (direction == 0)
    {
        if (c == 0)
            return;
        --c;
        while (c > 0 && hiddenAt(c))
            --c;
    }
    else
    {
        if (c + 1 > m_selection.docSize)
            return;
        ++c;
        while (c < m_selection.docSize && hiddenAt(c))
            ++c;
    }
    m_selection.anchor = m_selection.cursor = c;
}

ZV_CursorSelection ZV_EditHelper::GetCharRangeForReplacement() const
{
    const ZV_CursorSelection& s = m_selection.selection();
    return ZV_CursorSelection(s.Lower(), s.Upper(), s.docSize);
}

void ZV_EditHelper::GetCharRangeCollnForRemoval(std::vector<ZV_CursorSelection>& out) const
{
    out.clear();
    const ZV_CursorSelection& s = m_selection.selection();
    if (!s.IsCollapsed())
        out.push_back(ZV_CursorSelection(s.Lower(), s.Upper(), s.docSize));
}

bool ZV_EditHelper::CanCharBeRemoved(RemoveDir direction) const
{
    const ZV_CursorSelection& s = m_selection.selection();
    if (!s.IsCollapsed())
        return true;
    if (direction == kBefore)
        return s.cursor > 0;
    // The last paragraph mark stays.
    return s.docSize > 0 && s.cursor + 1 < s.docSize;
}

bool ZV_EditHelper::IsRangeReplacementAllowed() const
{
    const ZV_CursorSelection& s = m_selection.selection();
    return s.Upper() <= s.docSize;
}

} // namespace RTEngine
} // namespace ORX
