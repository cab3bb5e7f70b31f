#pragma once
#include <vector>

#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

// Policy of a SimpleTable that leaves the copies GetL hands out as stored.
template <class T>
struct NoGetLPolicy
{
    static void Apply(int, T&) {}
};

// Values stored by value; the index of a value is its position. Equal values
// are stored once: AddL returns the first equal entry. A table holds at most
// MaxCount entries (where its indices are kept in fewer bits): adding one
// more throws 22541 and leaves the table as it was.
template <class T, class GetLPolicy, int MaxCount = 0x7FFFFFFF>
class SimpleTable
{
public:
    int AddL(const T& value)
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == value)
                return static_cast<int>(i);
        return AppendL(value);
    }

    // Appends a copy even when an equal entry exists (tables whose
    // positions matter, such as the built-in formats of a new workbook).
    int AppendL(const T& value)
    {
        if (m_items.size() >= static_cast<size_t>(MaxCount))
            throw CsException(22541);
        m_items.push_back(value);
        return static_cast<int>(m_items.size() - 1);
    }

    // A copy of the entry with the policy applied (the policy is given the
    // index); 22541 outside the table.
    void GetL(int index, T& out) const
    {
        out = GetLForOutput(index);
        GetLPolicy::Apply(index, out);
    }

    // The stored entry itself, without the policy (for file writers).
    const T& GetLForOutput(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            throw CsException(22541);
        return m_items[static_cast<size_t>(index)];
    }

    // Replaces an entry; 22541 outside the table.
    void SetL(int index, const T& value)
    {
        if (index < 0 || static_cast<size_t>(index) >= m_items.size())
            throw CsException(22541);
        m_items[static_cast<size_t>(index)] = value;
    }

    int Count() const { return static_cast<int>(m_items.size()); }
    void Reset() { m_items.clear(); }

private:
    std::vector<T> m_items;
};

} // namespace TB_Engine
} // namespace ORX
