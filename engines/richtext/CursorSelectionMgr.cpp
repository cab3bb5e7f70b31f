/*
 * Keeps the caret and selection of a document and turns moves into new character positions.
 * MoveCursor asks the current mode object or the line helpers for a target, clamps it to the
 * document and hands it to MoveCursorToCharPos, while a plain character step changes the selection
 * directly. There, extending goes through ZV_SelectToCharPosHelper, and collapsing sets the cursor
 * and returns to normal mode. Vertical moves share m_rememberedX: the first one measures it, later
 * ones reuse it, and a move in another direction sets it back to -1. Line and word lookups need
 * the layout, but paragraph lookups ask only the provider.
 */
#include "engines/richtext/CursorSelectionMgr.h"

#include <algorithm>

#include "engines/richtext/CursorSelectionMode.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_LayoutUtils.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_SegmentCast.h"
#include "engines/richtext/ZV_SelectToCharPosHelper.h"
#include "engines/richtext/ZV_iRichTextProvider.h"

namespace ORX {
namespace RTEngine {

CursorSelectionMgr::CursorSelectionMgr(const ZV_iRichTextProvider& provider, unsigned docSize)
    : m_provider(provider), m_layout(nullptr), m_selection(0, 0, docSize), m_rememberedX(-1), m_mode(kNormalMode),
      m_fastMove(false)
{
    // Each slot index must equal its enum value, because currentMode() indexes m_modes with m_mode
    // directly.
    m_modes[kNormalMode].reset(new NormalSelectionMode(*this));
    m_modes[kCellMode].reset(new CellSelectionMode(*this));
    m_modes[kRowMode].reset(new RowSelectionMode(*this));
}

// Defined here because destroying the unique_ptr members needs the complete CursorSelectionMode,
// which the header only forward-declares.
CursorSelectionMgr::~CursorSelectionMgr() {}

bool CursorSelectionMgr::MoveCursorToCharPos(unsigned pos, bool extend)
{
    // Nothing to do when the cursor is already at pos and the selection already has the requested
    // shape. With anchor 3 and cursor 7, extending to 7 returns false, but a move to 7 without
    // extending goes on and collapses the range.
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
    // The test for 0 keeps the unsigned subtraction from wrapping round.
    MoveCursorToCharPos(before && pos > 0 ? pos - 1 : pos, extend);
}

void CursorSelectionMgr::SetSelection(unsigned anchor, unsigned cursor)
{
    m_mode = kNormalMode;
    // An anchor outside the document leaves the old one in place. It is set before the cursor
    // moves, since the extension starts from it.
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
        // An unchanged cursor means the document's edge was reached, so the caret can come to rest
        // on hidden text there. With 4 and 5 hidden, a step right from 3 passes both and stops at
        // 6.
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
    // The end is exclusive: a line that begins at 10 with length 5 gives 15, the position where
    // following text starts.
    return line ? line->GetAbsBegCharPos() + line->length() : static_cast<int>(m_selection.cursor);
}

int CursorSelectionMgr::GetBegPosOfPrevWordAtCursor() const
{
    const int cursor = static_cast<int>(m_selection.cursor);
    if (!m_layout || cursor == 0)
        return 0;
    ZV_LayoutUtils u(*m_layout);
    const int begin = u.GetBegPosOfWord(cursor);
    // A cursor that begins its word looks up the word holding the character before it; the return
    // above for cursor 0 keeps that lookup from asking for -1.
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
    // For a paragraph at 20 with length 10, cursor 25 gives 20, while cursor 20 falls through and
    // gives the start of the paragraph holding 19. At 0 there is none before, so 0 is returned.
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
    // Reached only when the cursor lies outside its paragraph's range, for instance when the
    // length is 0; e is then taken as the start of the next paragraph.
    if (e >= 0 && e < static_cast<int>(m_selection.docSize))
        return e + m_provider.GetParagraphLength(e);
    return e;
}

CursorSelectionMgr::CursorPos CursorSelectionMgr::GetAdjCursorPos_NormalMove(int direction)
{
    CursorPos p;
    p.pos = static_cast<int>(m_selection.cursor);
    switch (direction)
    {
    case 0:
    case 1:
    {
        m_rememberedX = -1;
        const int next = p.pos + (direction == 0 ? -1 : 1);
        // A step that would leave the document keeps the current position. Hidden text is not
        // skipped here.
        if (next >= 0 && next < static_cast<int>(m_selection.docSize))
            p.pos = next;
        return p;
    }
    case 2:
        return GetLineAboveSelEnd();
    case 3:
        return GetLineBelowSelEnd();
    default:
        return p;
    }
}

// Needs a layout; its caller checks for one. For a leaf at 10 with length 5, pos 12 measures
// offset 2, while pos 14 with after set gives offset 5, which is outside the leaf, so screen keeps
// the full width.
int CursorSelectionMgr::layoutXOf(int pos, bool after) const
{
    ZV_RichTextLayoutSegment* segment = m_layout->findRectangleAtCharPos(static_cast<unsigned>(pos));
    if (!segment)
    {
        const ZV_RichTextLayoutSegment* line = ZV_LayoutUtils(*m_layout).lineAtChar(pos);
        return line ? line->BottomRightAbsX() : 0;
    }
    // Past the leaf's last character: its right edge.
    int x = segment->TopLeftAbsX();
    unsigned screen = segment->width();
    const int offset = pos - segment->GetAbsBegCharPos() + (after ? 1 : 0);
    if (segment->isLeaf() && offset >= 0 && offset < segment->length())
        static_cast<const ZV_RichTextLeafRectangle*>(segment)->GetScreenPosition(static_cast<unsigned>(offset), screen);
    return x + static_cast<int>(screen);
}

bool CursorSelectionMgr::GetCursorPosInNewLine(int pos, const ZV_RichTextLayoutSegment& line, unsigned& offset)
{
    offset = 0;
    const ZV_RichTextLine* l = ZV_RichTextLayoutSegmentTypeCast(const_cast<ZV_RichTextLayoutSegment*>(&line)).line;
    if (!m_layout || !l)
        return true;
    // The caret's x: after pos when the selection grows forward (pos is
    // then the character before the cursor).
    if (m_rememberedX < 0)
        m_rememberedX = layoutXOf(pos, m_selection.anchor < m_selection.cursor);
    // The x is made relative to the target line. A line that starts to the right of it gives 0,
    // because a negative difference would become a huge unsigned value.
    return l->GetCharPosition(offset, static_cast<unsigned>(std::max(m_rememberedX - line.TopLeftAbsX(), 0)));
}

bool CursorSelectionMgr::lineNextToCursor(bool above, int& pos)
{
    pos = static_cast<int>(m_selection.cursor);
    if (!m_layout)
        return true;
    // The selection's end character: a selection growing forward ends
    // before the cursor (which may begin the next line or row).
    if (m_selection.anchor < m_selection.cursor)
        --pos;
    ZV_LayoutUtils u(*m_layout);
    const ZV_RichTextLayoutSegment* line = u.lineAtChar(pos);
    if (!line)
        return true;
    const ZV_RichTextLayoutSegment* next = above ? u.GetLineAbove(*line) : u.GetLineBelow(*line);
    // At the first or last line the search runs on the same line, so the caret can still shift to
    // the remembered x.
    if (!next)
        next = line;
    unsigned offset = 0;
    const bool inside = GetCursorPosInNewLine(pos, *next, offset);
    pos = next->GetAbsBegCharPos() + static_cast<int>(offset);
    return inside;
}

bool CursorSelectionMgr::GetLineAboveCursor(int& pos)
{
    return lineNextToCursor(true, pos);
}

bool CursorSelectionMgr::GetLineBelowCursor(int& pos)
{
    return lineNextToCursor(false, pos);
}

CursorSelectionMgr::CursorPos CursorSelectionMgr::GetLineAboveSelEnd()
{
    CursorPos p;
    // Past the line's end, pos equals the begin of whatever follows; trailing is what lets
    // MoveCursor keep the caret on this line.
    p.trailing = !GetLineAboveCursor(p.pos);
    return p;
}

CursorSelectionMgr::CursorPos CursorSelectionMgr::GetLineBelowSelEnd()
{
    CursorPos p;
    p.trailing = !GetLineBelowCursor(p.pos);
    return p;
}

void CursorSelectionMgr::MoveCursor(int direction, bool extend)
{
    // An empty document must stop here, as last would otherwise be -1.
    if (direction < 0 || direction > 7 || m_selection.docSize == 0)
        return;
    if (direction != 2 && direction != 3)
        m_rememberedX = -1;
    const int last = static_cast<int>(m_selection.docSize) - 1;
    // A place past a line's end stays on that line: before its last
    // character (its paragraph mark, or the space it wrapped at).
    auto place = [last](CursorPos p) {
        // For a line at 10 with length 5, a trailing 15 becomes 14. The clamp then turns an
        // exclusive end equal to docSize into the last character.
        const int pos = p.trailing && p.pos > 0 ? p.pos - 1 : p.pos;
        return static_cast<unsigned>(std::max(0, std::min(pos, last)));
    };
    if (extend)
    {
        // In cell and row mode, home and end skip this branch and take their target from the mode
        // object below.
        if ((direction == 6 || direction == 7) && m_mode == kNormalMode)
        {
            currentMode().HandleNormalSelectionToHomeAndEnd(direction);
            return;
        }
        MoveCursorToCharPos(place(currentMode().GetNewCursorPos_ForSelection(direction)), true);
        return;
    }
    if (direction == 6 || direction == 7)
    {
        // Home and end: the line's first character, or its last (the caret
        // before the mark or space that ends the line).
        CursorPos p;
        p.pos = direction == 6 ? GetBegPosOfLineAtCursor() : GetEndPosOfLineAtCursor();
        // The comparison keeps a line of length 0 from stepping back onto the line before. Without
        // a layout both lookups return the cursor, so it stays put.
        p.trailing = direction == 7 && p.pos > GetBegPosOfLineAtCursor();
        MoveCursorToCharPos(place(p), false);
        return;
    }
    // A range or a fast move goes to the mode object instead, which picks the place to collapse
    // to.
    if ((direction == 0 || direction == 1) && !m_fastMove && m_selection.IsCollapsed())
    {
        MoveCursorByChar(direction);
        return;
    }
    MoveCursorToCharPos(place(currentMode().GetNewCursorPos_ForUnSelection(direction)), false);
}

// Line and paragraph ends come back exclusive and without a trailing flag, so a caller must clamp
// them before using them as a cursor position.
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
    // Passing true for before turns the exclusive end into the line's last character: 10 + 5 gives
    // 14, where end without extending also lands.
    if (line)
        PositionCursor(static_cast<unsigned>(line->GetAbsBegCharPos() + line->length()), true, true);
}

} // namespace RTEngine
} // namespace ORX
