#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

// Per-row or per-column information kept as sorted, non-overlapping runs of
// positions 0..kMaxPosition. A position no run covers has the default
// information. Set merges adjacent equal runs; the shifts never merge.
template <class Info>
class SparseRunCollection
{
public:
    static constexpr int32_t kMaxPosition = 65535;

    struct Entry
    {
        int32_t first;
        int32_t last;
        Info info;
    };
    typedef typename std::vector<Entry>::const_iterator const_iterator;
    typedef typename std::vector<Entry>::const_reverse_iterator const_reverse_iterator;

    // Gives every position in [first, last] the information. 22545, with
    // nothing changed, for a reversed run or a position outside the limits.
    void Set(int first, int last, const Info& info)
    {
        if (first > last || first < 0 || last > kMaxPosition)
            throw CsException(22545);
        m_entries.reserve(m_entries.size() + 2); // clearing and the insertion cannot fail now
        clearRange(first, last);
        size_t at = 0;
        while (at < m_entries.size() && m_entries[at].last < first)
            ++at;
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{first, last, info});
        if (at + 1 < m_entries.size() && m_entries[at + 1].first == last + 1 && m_entries[at + 1].info == info)
        {
            m_entries[at].last = m_entries[at + 1].last;
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at + 1));
        }
        if (at > 0 && m_entries[at - 1].last == first - 1 && m_entries[at - 1].info == info)
        {
            m_entries[at - 1].last = m_entries[at].last;
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    void Set(int pos, const Info& info) { Set(pos, pos, info); }

    // Positions first..last return to the default information. 22545, with
    // nothing changed, for a reversed range or a position outside the limits.
    void ClearRange(int first, int last)
    {
        if (first > last || first < 0 || last > kMaxPosition)
            throw CsException(22545);
        m_entries.reserve(m_entries.size() + 1); // a split cannot fail now
        clearRange(first, last);
    }

    // The information of the run covering pos, or null (the default applies).
    const Info* Find(int pos) const
    {
        const int i = FindIndexOfEntry(pos);
        return i < 0 ? nullptr : &m_entries[static_cast<size_t>(i)].info;
    }

    // Index of the run covering pos, or -1.
    int FindIndexOfEntry(int pos) const
    {
        int index;
        bool contained;
        FindIndexAndContainment(pos, index, contained);
        return contained ? index : -1;
    }

    // Binary search: index of the run covering pos (contained true), or of
    // the last run wholly before pos (contained false; -1 when pos lies
    // before every run).
    void FindIndexAndContainment(int pos, int& index, bool& contained) const
    {
        int lo = 0;
        int hi = static_cast<int>(m_entries.size()); // first run starting after pos
        while (lo < hi)
        {
            const int mid = lo + (hi - lo) / 2;
            if (m_entries[static_cast<size_t>(mid)].first <= pos)
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo - 1;
        contained = index >= 0 && pos <= m_entries[static_cast<size_t>(index)].last;
    }

    // last of the final run; 0 when there is none.
    int GetMaxPosition() const { return m_entries.empty() ? 0 : m_entries.back().last; }

    // A row or column inserted at pos with the given information.
    void InsertEntry(int pos, const Info& info)
    {
        CheckPosition(pos);
        m_entries.reserve(m_entries.size() + 2);
        ShiftRight(pos);
        Set(pos, pos, info);
    }
    // The row or column at pos removed.
    void DeleteEntry(int pos) { ShiftLeft(pos); }

    // Every position >= pos moves up by one; a run covering pos grows, so
    // the inserted position takes its information. What moves past the
    // last position falls off. 22545 for a position outside the limits.
    void ShiftRight(int pos)
    {
        CheckPosition(pos);
        if (m_entries.empty() || m_entries.back().last < pos)
            return;
        int index;
        bool contained;
        FindIndexAndContainment(pos, index, contained);
        for (size_t i = static_cast<size_t>(index + 1); i < m_entries.size(); ++i)
        {
            ++m_entries[i].first;
            ++m_entries[i].last;
        }
        if (contained)
            ++m_entries[static_cast<size_t>(index)].last;
        Entry& tail = m_entries.back();
        if (tail.first > kMaxPosition)
            m_entries.pop_back();
        else if (tail.last > kMaxPosition)
            tail.last = kMaxPosition;
    }

    // The position pos is removed: every position > pos moves down by one; a
    // run covering pos shrinks, or goes when pos was all it covered. 22545
    // for a position outside the limits.
    void ShiftLeft(int pos)
    {
        CheckPosition(pos);
        if (m_entries.empty() || m_entries.back().last < pos)
            return;
        int index;
        bool contained;
        FindIndexAndContainment(pos, index, contained);
        for (size_t i = static_cast<size_t>(index + 1); i < m_entries.size(); ++i)
        {
            --m_entries[i].first;
            --m_entries[i].last;
        }
        if (contained)
        {
            Entry& run = m_entries[static_cast<size_t>(index)];
            if (run.first == run.last)
                m_entries.erase(m_entries.begin() + index);
            else
                --run.last;
        }
    }

    size_t Count() const { return m_entries.size(); }
    const Entry& At(size_t i) const { return m_entries.at(i); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_reverse_iterator rbegin() const { return m_entries.rbegin(); }
    const_reverse_iterator rend() const { return m_entries.rend(); }
    void Clear() { m_entries.clear(); }

private:
    static void CheckPosition(int pos)
    {
        if (pos < 0 || pos > kMaxPosition)
            throw CsException(22545);
    }

    // Removes [first, last] from the runs: runs inside go, runs across an end
    // are trimmed, a run around the whole range is split in two.
    void clearRange(int first, int last)
    {
        size_t i = 0;
        while (i < m_entries.size())
        {
            Entry& run = m_entries[i];
            if (run.last < first || run.first > last)
            {
                ++i;
            }
            else if (run.first >= first && run.last <= last)
            {
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else if (run.first >= first)
            {
                run.first = last + 1;
                ++i;
            }
            else if (run.last <= last)
            {
                run.last = first - 1;
                ++i;
            }
            else
            {
                Entry after{last + 1, run.last, run.info};
                run.last = first - 1;
                m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(i + 1), after);
                i += 2;
            }
        }
    }

    std::vector<Entry> m_entries;
};

} // namespace TB_Engine
} // namespace ORX
