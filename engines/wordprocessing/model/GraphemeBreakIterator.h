#pragma once
#include <cstdint>

#include "foundation/engine/GraphemeBreakProperty.h"

namespace ORX {
namespace TextUtils {

namespace BreakDetail {

// The code unit at a character iterator: a plain pointer dereferences to the
// unit, the story text's iterator to the unit's address.
inline uint16_t UnitOf(unsigned short unit) { return unit; }
inline uint16_t UnitOf(const unsigned short* address) { return *address; }

template <class It>
uint16_t UnitAt(const It& it)
{
    return UnitOf(*it);
}

} // namespace BreakDetail

// Steps over 16-bit text one grapheme cluster at a time, over any
// bidirectional iterator of code units (a plain pointer, or the story text's
// character iterator). Only the unit that starts a cluster is classified, and
// each half of a surrogate pair is a cluster of its own unless a rule joins
// it. A value type: three iterators, nothing on the heap.
template <class It>
class GraphemeBreakIterator
{
public:
    GraphemeBreakIterator(It current, It begin, It end) : m_current(current), m_begin(begin), m_end(end) {}

    // Whether a cluster boundary lies between unit a and the unit b after it.
    static bool breakAtCurrent(uint16_t a, uint16_t b)
    {
        typedef GraphemeBreakProperty P;
        if (P::IsCR(a) && P::IsLF(b))
            return false;
        if (P::IsControl(a) || P::IsCR(a) || P::IsLF(a) || P::IsControl(b) || P::IsCR(b) || P::IsLF(b))
            return true;
        if (P::IsL(a) && (P::IsL(b) || P::IsV(b) || P::IsLV(b) || P::IsLVT(b)))
            return false;
        if ((P::IsLV(a) || P::IsV(a)) && (P::IsV(b) || P::IsT(b)))
            return false;
        if ((P::IsLVT(a) || P::IsT(a)) && P::IsT(b))
            return false;
        if (P::IsExtend(b))
            return false;
        return true;
    }

    // To the start of the next cluster, or the end; nothing at the end.
    GraphemeBreakIterator& operator++()
    {
        while (m_current != m_end)
        {
            const uint16_t before = BreakDetail::UnitAt(m_current);
            ++m_current;
            if (m_current == m_end || breakAtCurrent(before, BreakDetail::UnitAt(m_current)))
                break;
        }
        return *this;
    }

    // To the start of the previous cluster; nothing at the beginning.
    GraphemeBreakIterator& operator--()
    {
        while (m_current != m_begin)
        {
            --m_current;
            if (m_current == m_begin)
                break;
            It before = m_current;
            --before;
            if (breakAtCurrent(BreakDetail::UnitAt(before), BreakDetail::UnitAt(m_current)))
                break;
        }
        return *this;
    }

    // The unit that starts the cluster (not at the end).
    uint16_t operator*() const { return BreakDetail::UnitAt(m_current); }

    bool operator==(const GraphemeBreakIterator& other) const { return m_current == other.m_current; }
    bool operator!=(const GraphemeBreakIterator& other) const { return m_current != other.m_current; }

    const It& position() const { return m_current; }
    const It& begin() const { return m_begin; }
    const It& end() const { return m_end; }
    bool atBegin() const { return m_current == m_begin; }
    bool atEnd() const { return m_current == m_end; }

private:
    It m_current;
    It m_begin;
    It m_end;
};

} // namespace TextUtils
} // namespace ORX
