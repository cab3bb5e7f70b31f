#pragma once
// An index of one table to the index it became in another, as the .xls load
// and save translate them (file to engine, engine to file). The indices are
// small and dense, so they index an array and a cell's lookup is one load;
// any other key goes to a map.
#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace ORX {
namespace XlsFilter {

class XlsIndexMap
{
public:
    bool Contains(int key) const
    {
        return dense(key) ? m_present[static_cast<size_t>(key)] != 0 : m_other.count(key) != 0;
    }
    // -1 when absent.
    int Retrieve(int key) const
    {
        if (dense(key))
            return m_present[static_cast<size_t>(key)] ? m_values[static_cast<size_t>(key)] : -1;
        auto it = m_other.find(key);
        return it == m_other.end() ? -1 : it->second;
    }
    // The value of key, added (0) when absent.
    int& operator[](int key)
    {
        if (!dense(key) && (key < 0 || key >= kDenseLimit))
            return m_other[key];
        if (static_cast<size_t>(key) >= m_values.size())
        {
            m_values.resize(static_cast<size_t>(key) + 1, 0);
            m_present.resize(static_cast<size_t>(key) + 1, 0);
        }
        m_present[static_cast<size_t>(key)] = 1;
        return m_values[static_cast<size_t>(key)];
    }
    bool empty() const
    {
        return m_other.empty() && std::find(m_present.begin(), m_present.end(), 1) == m_present.end();
    }

private:
    static constexpr int kDenseLimit = 1 << 22;
    bool dense(int key) const { return key >= 0 && static_cast<size_t>(key) < m_values.size(); }

    std::vector<int> m_values;
    std::vector<unsigned char> m_present;
    std::map<int, int> m_other;
};

} // namespace XlsFilter
} // namespace ORX
