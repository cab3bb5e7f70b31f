#pragma once
#include <cstdint>

namespace ORX {
namespace SCEngine {

// Two text offsets of a story in either order: the range type of every
// editing interface. A caret is a range whose ends are equal.
class SC_CursorRange
{
public:
    SC_CursorRange() : m_first(0), m_second(0) {}
    SC_CursorRange(uint32_t first, uint32_t second) : m_first(first), m_second(second) {}

    uint32_t First() const { return m_first; }
    uint32_t Second() const { return m_second; }
    uint32_t Lower() const { return m_first < m_second ? m_first : m_second; }
    uint32_t Upper() const { return m_first < m_second ? m_second : m_first; }
    uint32_t Length() const { return Upper() - Lower(); }
    bool IsEmpty() const { return m_first == m_second; }

    // Both ends moved by delta (32-bit unsigned arithmetic).
    SC_CursorRange Offset(int32_t delta) const
    {
        return SC_CursorRange(m_first + static_cast<uint32_t>(delta), m_second + static_cast<uint32_t>(delta));
    }

    bool operator==(const SC_CursorRange& other) const
    {
        return m_first == other.m_first && m_second == other.m_second;
    }
    bool operator!=(const SC_CursorRange& other) const { return !(*this == other); }

private:
    uint32_t m_first;
    uint32_t m_second;
};

} // namespace SCEngine
} // namespace ORX
