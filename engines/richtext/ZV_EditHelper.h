#pragma once
#include <vector>

#include "engines/richtext/ZV_CursorSelection.h"

namespace ORX {
namespace RTEngine {

class ZV_iRichTextProvider;
class ZV_RichTextLayout;

// The caret and selection of the main text. Positions outside the document
// are ignored; moving by character steps over hidden text; with a layout,
// a selection leaving a table cell grows to whole cells or whole rows.
class CursorSelectionMgr
{
public:
    enum SEL_MODE_ENUM
    {
        kNormalMode = 0,
        kCellMode = 1,
        kRowMode = 2
    };

    CursorSelectionMgr(const ZV_iRichTextProvider& provider, unsigned docSize);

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
    // The remembered x of vertical moves (−1: none).
    int rememberedX() const { return m_rememberedX; }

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
    // By word (0, 1), paragraph (2, 3) or line end (6, 7).
    int GetAdjCursorPos_FastMove(int direction) const;
    // Home (6) and end (7) in normal selection: the selection grows to the
    // begin of the line at its lower end, or to one before the end of the
    // line at its upper end.
    void HandleNormalSelectionToHomeAndEnd(int direction);

private:
    bool hiddenAt(unsigned pos) const;

    const ZV_iRichTextProvider& m_provider;
    ZV_RichTextLayout* m_layout;
    ZV_CursorSelection m_selection;
    int m_rememberedX;
    int m_mode;
};

// The editing questions asked about the selection: what typing replaces,
// what a deletion removes (cell by cell, end marks kept) and whether a
// character may be deleted.
class ZV_EditHelper
{
public:
    enum RemoveDir
    {
        kBefore = 0,
        kAfter = 1
    };
    enum DeleteType
    {
        kDeletion = 0,
        kReplacement = 1
    };

    ZV_EditHelper(ZV_RichTextLayout& layout, const CursorSelectionMgr& selection)
        : m_layout(layout), m_selection(selection)
    {
    }

    // The first range a typed character replaces.
    ZV_CursorSelection GetCharRangeForReplacement() const;
    // Every range a deletion removes.
    void GetCharRangeCollnForRemoval(std::vector<ZV_CursorSelection>& out) const;
    void GetRemoveCharRangeColln(std::vector<ZV_CursorSelection>& out) const { GetCharRangeCollnForRemoval(out); }
    bool CanCharBeRemoved(RemoveDir direction) const;
    bool CanRemoveChar(RemoveDir direction) const { return CanCharBeRemoved(direction); }
    bool IsRangeReplacementAllowed() const;
    // The ranges of a deletion or replacement of the selection.
    std::vector<ZV_CursorSelection> UpdateTextRangeForRemoval(DeleteType type) const;
    ZV_RichTextLayout& layout() const { return m_layout; }

private:
    ZV_RichTextLayout& m_layout;
    const CursorSelectionMgr& m_selection;
};

} // namespace RTEngine
} // namespace ORX
