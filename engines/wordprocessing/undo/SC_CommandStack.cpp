/*
 * Holds the undo history in one vector split by a position: Undo and Redo just move that position
 * and hand the step back, leaving its commands for the caller to run, while Push cuts off the
 * undone tail.
 */
#include "engines/wordprocessing/undo/SC_CommandStack.h"

#include "engines/wordprocessing/undo/SC_CommandPackage.h"

namespace ORX {
namespace SCEngine {

SC_CommandStack::SC_CommandStack(uint32_t depth) : m_position(0), m_depth(depth)
{
    m_packages.reserve(depth);
}

SC_CommandStack::~SC_CommandStack()
{
    Reset();
}

void SC_CommandStack::Push(const ORX::Smart_ptr<SC_CommandPackage>& package)
{
    ResetRedoStack();
    // With the redo steps gone, size equals position, so position == depth means full. At depth 3
    // with 3 applied steps, the oldest is erased, the position drops to 2, and the append below
    // brings it back to 3.
    if (m_depth != 0 && m_position == m_depth)
    {
        m_packages.erase(m_packages.begin());
        --m_position;
    }
    m_packages.push_back(package);
    ++m_position;
}

ORX::Smart_ptr<SC_CommandPackage> SC_CommandStack::Undo()
{
    if (m_position == 0)
        return ORX::Smart_ptr<SC_CommandPackage>();
    --m_position;
    return m_packages[m_position];
}

ORX::Smart_ptr<SC_CommandPackage> SC_CommandStack::Redo()
{
    if (!CanRedo())
        return ORX::Smart_ptr<SC_CommandPackage>();
    // Returns the step at the old position, then counts it as applied.
    return m_packages[m_position++];
}

ORX::Smart_ptr<SC_CommandPackage> SC_CommandStack::Top() const
{
    if (m_position == 0 || m_packages.empty())
        return ORX::Smart_ptr<SC_CommandPackage>();
    return m_packages[m_position - 1];
}

void SC_CommandStack::ResetRedoStack()
{
    while (m_packages.size() > m_position)
        m_packages.pop_back();
}

void SC_CommandStack::Reset()
{
    while (!m_packages.empty())
        m_packages.pop_back();
    m_position = 0;
}

} // namespace SCEngine
} // namespace ORX
