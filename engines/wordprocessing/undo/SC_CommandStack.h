#pragma once
#include <cstdint>
#include <vector>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_CommandPackage;

// The bounded undo history, oldest step first. The steps below the position
// are applied; those at and above it were undone and can be redone until the
// next push discards them. A depth of 0 keeps every step.
class SC_CommandStack
{
public:
    explicit SC_CommandStack(uint32_t depth);
    ~SC_CommandStack();
    SC_CommandStack(const SC_CommandStack&) = delete;
    SC_CommandStack& operator=(const SC_CommandStack&) = delete;

    // Drops the redo steps, then the oldest step when the stack is full, then
    // appends the package as the newest applied step.
    void Push(const ORX::Smart_ptr<SC_CommandPackage>& package);
    // The step to undo (position goes down); empty when none is applied.
    ORX::Smart_ptr<SC_CommandPackage> Undo();
    // The step to redo (position goes up); empty when none was undone.
    ORX::Smart_ptr<SC_CommandPackage> Redo();
    // The newest applied step; empty when none is applied.
    ORX::Smart_ptr<SC_CommandPackage> Top() const;
    bool CanRedo() const { return m_position < m_packages.size(); }
    // Releases the undone steps, newest first.
    void ResetRedoStack();
    void Reset();

    uint32_t Position() const { return m_position; }
    uint32_t Size() const { return static_cast<uint32_t>(m_packages.size()); }
    uint32_t Depth() const { return m_depth; }

private:
    std::vector<ORX::Smart_ptr<SC_CommandPackage>> m_packages;
    uint32_t m_position;
    uint32_t m_depth;
};

} // namespace SCEngine
} // namespace ORX
