#pragma once
#include "engines/richtext/CursorSelectionMgr.h"

namespace ORX {
namespace RTEngine {

// How a keyboard move changes the selection in one selection mode: where
// the cursor goes when the selection grows (ForSelection) and where the
// caret lands when it collapses (ForUnSelection). The selection's ends are
// read as characters: when anchor < cursor the cursor end is cursor − 1,
// when cursor < anchor the anchor end is anchor − 1.
class CursorSelectionMode
{
public:
    explicit CursorSelectionMode(CursorSelectionMgr& manager) : m_manager(manager) {}
    virtual ~CursorSelectionMode() {}

    virtual void HandleNormalSelectionToHomeAndEnd(int) {}
    virtual CursorSelectionMgr::CursorPos GetNewCursorPos_ForSelection(int direction) = 0;
    virtual CursorSelectionMgr::CursorPos GetNewCursorPos_ForUnSelection(int direction) = 0;

    // The fast or normal adjacent position, by the manager's fast-move flag.
    CursorSelectionMgr::CursorPos GetAdjCursorPos_ForSelection(int direction);
    // 1 without a table common to a and b; else that table's level, one
    // more when a and b share its cell.
    int GetNestLevelForUnSel(int a, int b) const;

protected:
    int anchorEnd() const;
    int cursorEnd() const;
    static bool forward(int direction) { return direction == 1 || direction == 3; }

    CursorSelectionMgr& m_manager;
};

// Character selection: a growing selection that enters a deeper table takes
// that table's row whole.
class NormalSelectionMode : public CursorSelectionMode
{
public:
    using CursorSelectionMode::CursorSelectionMode;
    void HandleNormalSelectionToHomeAndEnd(int direction) override
    {
        m_manager.HandleNormalSelectionToHomeAndEnd(direction);
    }
    CursorSelectionMgr::CursorPos GetNewCursorPos_ForSelection(int direction) override;
    CursorSelectionMgr::CursorPos GetNewCursorPos_ForUnSelection(int direction) override;

private:
    CursorSelectionMgr::CursorPos deeperRow(CursorSelectionMgr::CursorPos p, bool toEnd) const;
};

// Whole cells: the selection grows and shrinks by cells of the common table.
class CellSelectionMode : public CursorSelectionMode
{
public:
    using CursorSelectionMode::CursorSelectionMode;
    CursorSelectionMgr::CursorPos GetNewCursorPos_ForSelection(int direction) override;
    CursorSelectionMgr::CursorPos GetNewCursorPos_ForUnSelection(int direction) override;
};

// Whole rows.
class RowSelectionMode : public CursorSelectionMode
{
public:
    using CursorSelectionMode::CursorSelectionMode;
    CursorSelectionMgr::CursorPos GetNewCursorPos_ForSelection(int direction) override;
    CursorSelectionMgr::CursorPos GetNewCursorPos_ForUnSelection(int direction) override;
};

} // namespace RTEngine
} // namespace ORX
