#pragma once
#include <vector>

#include "engines/richtext/CursorSelectionMgr.h"
#include "engines/richtext/ZV_CursorSelection.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextLayout;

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
