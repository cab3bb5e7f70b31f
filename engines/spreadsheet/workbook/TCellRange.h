#pragma once
#include <cstdint>

#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

// Highest row and column a worksheet has (rows 0-65535, columns 0-255).
const int kMaxRow = 65535;
const int kMaxCol = 255;

// A cell position, 0-based.
struct TCellRef
{
    TCellRef() : row(0), col(0) {}
    TCellRef(int r, int c) : row(r), col(c) {}
    bool operator==(const TCellRef& o) const { return row == o.row && col == o.col; }
    bool operator!=(const TCellRef& o) const { return !(*this == o); }

    int row;
    int col;
};

// A position on a given sheet (the sheet is not owned).
struct TCellRefEx
{
    TCellRefEx() : row(0), col(0), sheet(nullptr) {}
    TCellRefEx(int r, int c, ISpreadSheet* s) : row(r), col(c), sheet(s) {}
    bool IsValid() const { return sheet != nullptr && row >= 0 && col >= 0; }

    int row;
    int col;
    ISpreadSheet* sheet;
};

// Iterator over an indexed container that answers element(i) and Count().
// Stepping past either end stays there; using it without a container throws
// 22545, comparing iterators of two containers throws 22541.
template <class Container, class Index, class Value>
class iterator_impl
{
public:
    iterator_impl() : m_container(nullptr), m_index(0) {}
    iterator_impl(Container* c, Index i) : m_container(c), m_index(i) {}

    Value operator*() const
    {
        check();
        return m_container->element(m_index);
    }
    iterator_impl& operator++()
    {
        check();
        if (m_index != static_cast<Index>(m_container->Count()))
            ++m_index;
        return *this;
    }
    iterator_impl& operator--()
    {
        check();
        if (m_index != static_cast<Index>(-1))
            --m_index;
        return *this;
    }
    bool operator==(const iterator_impl& o) const
    {
        check();
        o.check();
        if (m_container != o.m_container)
            throw CsException(22541);
        return m_index == o.m_index;
    }
    bool operator!=(const iterator_impl& o) const { return !(*this == o); }
    Index index() const { return m_index; }

private:
    void check() const
    {
        if (!m_container)
            throw CsException(22545);
    }

    Container* m_container;
    Index m_index;
};

// An inclusive block of cells. The empty range has all four coordinates -1.
class TCellRange
{
public:
    typedef iterator_impl<TCellRange const, int, TCellRef> const_iterator;

    TCellRange() : topLeft(-1, -1), bottomRight(-1, -1) {}
    TCellRange(const TCellRef& a, const TCellRef& b) { SetTopLeftAndBottomRight(a, b); }
    TCellRange(int top, int left, int bottom, int right)
    {
        SetTopLeftAndBottomRight(TCellRef(top, left), TCellRef(bottom, right));
    }

    // Stores both corners, then orders rows and columns independently.
    void SetTopLeftAndBottomRight(const TCellRef& a, const TCellRef& b);

    bool IsEmpty() const;
    bool IsSingleCell() const;
    bool ContainsCell(const TCellRef& ref) const;
    void Union(const TCellRange& other);
    // Does not test either range for emptiness first.
    void Intersect(const TCellRange& other);

    // Number of cells; 0 for the empty range.
    int Count() const;
    // The i-th cell in row-major order; 22545 outside 0..Count()-1.
    TCellRef element(int i) const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, Count()); }

    bool operator==(const TCellRange& o) const
    {
        return topLeft == o.topLeft && bottomRight == o.bottomRight;
    }
    bool operator!=(const TCellRange& o) const { return !(*this == o); }

    TCellRef topLeft;
    TCellRef bottomRight;
};

// A block on a run of sheets (neither sheet is owned).
class TCellRangeEx : public TCellRange
{
public:
    TCellRangeEx() : firstSheet(nullptr), lastSheet(nullptr) {}
    TCellRangeEx(const TCellRange& r, ISpreadSheet* first, ISpreadSheet* last)
        : TCellRange(r), firstSheet(first), lastSheet(last)
    {
    }

    ISpreadSheet* firstSheet;
    ISpreadSheet* lastSheet;
};

// Byte comparison of the common prefix; on an equal prefix the shorter
// sequence is the smaller one.
int MemCompare(const void* a, uint32_t lengthA, const void* b, uint32_t lengthB);

// Throws CsException(code) when the condition is false.
inline void AssertAndThrow(bool condition, int code)
{
    if (!condition)
        throw CsException(code);
}

} // namespace TB_Engine
} // namespace ORX
