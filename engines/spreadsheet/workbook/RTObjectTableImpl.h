#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"

namespace ORX {
namespace TB_Engine {

// One slot of an RTObjectTableImpl: a value and its reference count. A count
// below 1 marks a free slot, which cannot be read.
template <class T>
class TRefCount
{
public:
    TRefCount() : value(), refCount(0) {}
    TRefCount(const T& v, int32_t count) : value(v), refCount(count) {}

    void AddRefL()
    {
        if (refCount < 1)
            throw CsException(22545);
        ++refCount;
    }
    void GetL(T& out) const
    {
        if (refCount < 1)
            throw CsException(22545);
        out = value;
    }
    bool IsValid() const { return refCount >= 1; }

    T value;
    int32_t refCount;
};

// A table of plain values with reference counts. Adding an equal value raises
// its count instead of storing it again; counts never go down and free slots
// are never reused by AddL.
template <class T>
class RTObjectTableImpl
{
    static_assert(std::is_trivially_copyable<T>::value, "values are compared byte by byte");

public:
    // The highest index ReserveAndSetL grows the table to: palette and theme
    // indices from a file never need more.
    static constexpr int kMaxReserveIndex = 65535;

    RTObjectTableImpl() : m_slots(10) {}

    bool IsValid(int index) const
    {
        return index >= 0 && static_cast<uint32_t>(index) < m_slots.m_count &&
               m_slots[static_cast<uint32_t>(index)].IsValid();
    }

    // 22541 outside the table or on a free slot.
    void GetL(int index, T& out) const
    {
        if (!IsValid(index))
            throw CsException(22541);
        out = m_slots[static_cast<uint32_t>(index)].value;
    }

    // The first valid slot holding the same bytes, else -1.
    int FindByValue(const T& value) const
    {
        for (uint32_t i = 0; i < m_slots.m_count; ++i)
        {
            const TRefCount<T>& slot = m_slots[i];
            if (slot.IsValid() && std::memcmp(&slot.value, &value, sizeof(T)) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    int AddL(const T& value)
    {
        const int found = FindByValue(value);
        if (found >= 0)
        {
            m_slots[static_cast<uint32_t>(found)].AddRefL();
            return found;
        }
        m_slots.push_back(TRefCount<T>(value, 1));
        return static_cast<int>(m_slots.m_count - 1);
    }

    // Appends the value with count 1 even when an equal one is there (values
    // known to differ: no search).
    int AppendL(const T& value)
    {
        m_slots.push_back(TRefCount<T>(value, 1));
        return static_cast<int>(m_slots.m_count - 1);
    }

    // Room for n slots, so that appending that many does not grow the table
    // step by step.
    void Reserve(uint32_t n) { m_slots.reserve(n); }

    // Overwrites an existing slot; its count becomes 1. 22541 outside the table.
    void SetL(int index, const T& value)
    {
        if (index < 0 || static_cast<uint32_t>(index) >= m_slots.m_count)
            throw CsException(22541);
        m_slots[static_cast<uint32_t>(index)] = TRefCount<T>(value, 1);
    }

    // Appends free slots until index exists, then SetL. 22541 for an index
    // below 0 or above kMaxReserveIndex; the table is then unchanged.
    void ReserveAndSetL(int index, const T& value)
    {
        if (index < 0 || index > kMaxReserveIndex)
            throw CsException(22541);
        const uint32_t needed = static_cast<uint32_t>(index) + 1u;
        if (needed > m_slots.m_count)
        {
            m_slots.reserve(needed);
            while (m_slots.m_count < needed)
                m_slots.push_back(TRefCount<T>());
        }
        SetL(index, value);
    }

    // The slot itself (for its count); 22541 outside the table.
    const TRefCount<T>& Slot(int index) const
    {
        if (index < 0 || static_cast<uint32_t>(index) >= m_slots.m_count)
            throw CsException(22541);
        return m_slots[static_cast<uint32_t>(index)];
    }

    int Count() const { return static_cast<int>(m_slots.m_count); }
    void Reset() { m_slots.resize(0); }

private:
    ChVector<TRefCount<T>> m_slots;
};

// A style: an index into the style-name table and a built-in style number.
// A file's named cell style also says which of the file formats' built-in
// styles it is (builtInId, the published numbering: 0 Normal, 3 Comma, 26
// Good ...; -1: a style of its own, known by its name) with the outline level
// of the row and column level styles (1 and 2), and where its own format is:
// an entry of the workbook's style-format table (-1: none, as for the
// application's default styles, which no file carries) and the entry of the
// cell-format table that stands for it where the file kept its style formats
// among the cell formats (an .xls's style XFs; -1: none). All fields are
// 32-bit so that the table's byte comparison sees no padding.
struct TCellStyle
{
    int32_t styleNameIndex;
    int32_t builtInStyleNumber;
    int32_t builtInId = -1;
    int32_t outlineLevel = 0;
    int32_t formatIndex = -1;
    int32_t cellFormatIndex = -1;
    int32_t hidden = 0;
};

} // namespace TB_Engine
} // namespace ORX
