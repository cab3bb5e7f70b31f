#pragma once

namespace ORX {
namespace RTEngine {

class CursorSelectionMgr;

// Extends the manager's selection to a position: within one cell (or
// outside tables) character by character; a selection that reaches a
// cell's end mark or another cell grows to whole cells, one that reaches
// another row to whole rows. Sets the manager's mode.
class ZV_SelectToCharPosHelper
{
public:
    explicit ZV_SelectToCharPosHelper(CursorSelectionMgr& manager) : m_manager(manager) {}
    // False when the selection was left as it was.
    bool SelectTo(int pos);

private:
    void SetFinalSelection(int pos, int start, int end);

    CursorSelectionMgr& m_manager;
};

} // namespace RTEngine
} // namespace ORX
