#pragma once
#include <vector>

#include "engines/richtext/ZV_CursorSelection.h"

namespace ORX {
namespace RTEngine {

class ZV_iRichTextProvider;
class ZV_RichTextLayout;

// The caret and selection of the main text. Positions outside the document
// are ignored; moving left steps over hidden characters.
class CursorSelectionMgr
{
public:
    CursorSelectionMgr(const ZV_iRichTextProvider& provider, unsigned docSize);

    const ZV_CursorSelection& selection() const { return m_selection; }
    void setDocSize(unsigned size);
    // Collapses at pos, or extends the selection to it.
    void MoveCursorToCharPos(unsigned pos, bool extend);
    void SetSelection(unsigned anchor, unsigned cursor);
    // direction 0: one visible character left; 1: one right.
    void MoveCursorByChar(int direction);

private:
    bool hiddenAt(unsigned pos) const;

    const ZV_iRichTextProvider& m_provider;
    ZV_CursorSelection m_selection;
};

// The editing questions asked about the selection: what typing replaces,
// what a deletion removes and whether a character may be deleted.
class ZV_EditHelper
{
public:
    enum RemoveDir
    {
        kBefore = 0,
        kAfter = 1
    };

    ZV_EditHelper(ZV_RichTextLayout& layout, const CursorSelectionMgr& selection)
        : m_layout(layout), m_selection(selection)
    {
    }

    ZV_CursorSelection GetCharRangeForReplacement() const;
    void GetCharRangeCollnForRemoval(std::vector<ZV_CursorSelection>& out) const;
    bool CanCharBeRemoved(RemoveDir direction) const;
    bool IsRangeReplacementAllowed() const;
    ZV_RichTextLayout& layout() const { return m_layout; }

private:
    ZV_RichTextLayout& m_layout;
    const CursorSelectionMgr& m_selection;
};

} // namespace RTEngine
} // namespace ORX
