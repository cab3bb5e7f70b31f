#pragma once
#include <memory>

#include "engines/richtext/ZV_CursorSelection.h"

namespace ORX {
namespace RTEngine {

class CursorSelectionMode;
class ZV_iRichTextProvider;
class ZV_RichTextLayout;
class ZV_RichTextLayoutSegment;

// The caret and selection of the main text. Positions outside the document
// are ignored; moving by character steps over hidden text; with a layout,
// a selection leaving a table cell grows to whole cells or whole rows, and
// vertical moves keep the x where they began.
//
// Directions: 0 left, 1 right, 2 up, 3 down, 6 line begin, 7 line end (4
// and 5 leave the cursor where it is).
class CursorSelectionMgr
{
public:
    enum SEL_MODE_ENUM
    {
        kNormalMode = 0,
        kCellMode = 1,
        kRowMode = 2
    };
    // A caret place; trailing: it belongs after the character before pos
    // (as at the end of a wrapped line).
    struct CursorPos
    {
        int pos = 0;
        bool trailing = false;
    };

    CursorSelectionMgr(const ZV_iRichTextProvider& provider, unsigned docSize);
    ~CursorSelectionMgr();
    CursorSelectionMgr(const CursorSelectionMgr&) = delete;
    CursorSelectionMgr& operator=(const CursorSelectionMgr&) = delete;

    // The layout whose tables the selection follows (none: plain ranges).
    void setLayout(ZV_RichTextLayout* layout) { m_layout = layout; }
    ZV_RichTextLayout* layout() const { return m_layout; }
    const ZV_CursorSelection& selection() const { return m_selection; }
    ZV_CursorSelection& selection() { return m_selection; }
    void setDocSize(unsigned size) { m_selection.setDocSize(static_cast<int>(size)); }
    // Collapses at pos, or extends the selection to it (table-aware). False
    // when nothing was to be done.
    bool MoveCursorToCharPos(unsigned pos, bool extend);
    void PositionCursor(unsigned pos, bool extend, bool before);
    void SetSelection(unsigned anchor, unsigned cursor);
    // direction 0: one visible character left; 1: one right.
    void MoveCursorByChar(int direction);
    int selectionMode() const { return m_mode; }
    void SetSelectionMode(int mode)
    {
        if (mode >= kNormalMode && mode <= kRowMode)
            m_mode = mode;
    }
    // The object of the current mode.
    CursorSelectionMode& currentMode() const { return *m_modes[m_mode]; }
    // Fast moves go by word (left, right) and paragraph (up, down).
    bool fastMove() const { return m_fastMove; }
    void setFastMove(bool on) { m_fastMove = on; }
    // The remembered x of vertical moves (layout twips; −1: none).
    int rememberedX() const { return m_rememberedX; }

    // One keyboard move in a direction: extending the selection (the
    // current mode decides how it grows) or collapsing it (by character
    // over hidden text, by line at the remembered x, or to the line's ends).
    void MoveCursor(int direction, bool extend);

    // Positions around the cursor (they need the layout; without one, the
    // cursor). Line: its begin, and begin + length.
    int GetBegPosOfLineAtCursor() const;
    int GetEndPosOfLineAtCursor() const;
    // The begin of the word at the cursor, or of the one before when the
    // cursor begins its word; the end of the word at the cursor.
    int GetBegPosOfPrevWordAtCursor() const;
    int GetEndPosOfNextWordAtCursor() const;
    // The begin of the cursor's paragraph (of the one before when the cursor
    // begins it); the end of the cursor's paragraph.
    int GetBegPosOfPrevParaAtCursor() const;
    int GetEndPosOfNextParaAtCursor() const;
    // By character (0, 1: the remembered x is forgotten) or line (2, 3: at
    // the remembered x).
    CursorPos GetAdjCursorPos_NormalMove(int direction);
    // By word (0, 1), paragraph (2, 3) or line end (6, 7).
    int GetAdjCursorPos_FastMove(int direction) const;
    // The position on the line above (below) the line of the selection's
    // end (the cursor, or the character before it when the selection grows
    // forward) at the remembered x; that line itself at the top (bottom).
    // False when the place lies past the line's end (at begin + length).
    bool GetLineAboveCursor(int& pos);
    bool GetLineBelowCursor(int& pos);
    CursorPos GetLineAboveSelEnd();
    CursorPos GetLineBelowSelEnd();
    // The offset in line of the character under the remembered x (taken
    // from pos when none is remembered); false past the line's end.
    bool GetCursorPosInNewLine(int pos, const ZV_RichTextLayoutSegment& line, unsigned& offset);
    // Home (6) and end (7) in normal selection: the selection grows to the
    // begin of the line at its lower end, or to one before the end of the
    // line at its upper end.
    void HandleNormalSelectionToHomeAndEnd(int direction);

private:
    bool hiddenAt(unsigned pos) const;
    int layoutXOf(int pos, bool after) const;
    bool lineNextToCursor(bool above, int& pos);

    const ZV_iRichTextProvider& m_provider;
    ZV_RichTextLayout* m_layout;
    ZV_CursorSelection m_selection;
    int m_rememberedX;
    int m_mode;
    std::unique_ptr<CursorSelectionMode> m_modes[3];
    bool m_fastMove;
};

} // namespace RTEngine
} // namespace ORX
