#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace cell_types_test {

using namespace ORX::TB_Engine;

namespace {

TCellRange range(int top, int left, int bottom, int right)
{
    return TCellRange(TCellRef(top, left), TCellRef(bottom, right));
}

void expectRange(const TCellRange& r, int top, int left, int bottom, int right)
{
    EXPECT_EQ(top, r.topLeft.row);
    EXPECT_EQ(left, r.topLeft.col);
    EXPECT_EQ(bottom, r.bottomRight.row);
    EXPECT_EQ(right, r.bottomRight.col);
}

} // namespace

TEST(CellRange, CornersAreNormalisedIndependently)
{
    expectRange(range(5, 7, 2, 3), 2, 3, 5, 7);
    expectRange(range(5, 3, 2, 7), 2, 3, 5, 7);
    TCellRange r;
    r.SetTopLeftAndBottomRight(TCellRef(1, 9), TCellRef(4, 2));
    expectRange(r, 1, 2, 4, 9);
}

TEST(CellRange, EmptinessAndSingleCells)
{
    struct Case
    {
        TCellRange r;
        bool empty;
        bool single;
    } cases[] = {
        {range(0, 0, 0, 0), false, true},
        {TCellRange(), true, false},
        {range(-1, 0, 3, 3), true, false},
        {range(0, 0, 0, 1), false, false},
        {range(2, 2, 3, 2), false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.empty, c.r.IsEmpty());
        EXPECT_EQ(c.single, c.r.IsSingleCell());
    }
    EXPECT_TRUE(range(1, 1, 2, 3).ContainsCell(TCellRef(2, 3)));
    EXPECT_FALSE(range(1, 1, 2, 3).ContainsCell(TCellRef(3, 3)));
}

TEST(CellRange, UnionAndIntersect)
{
    TCellRange r = range(1, 1, 2, 2);
    r.Union(TCellRange());
    expectRange(r, 1, 1, 2, 2);
    TCellRange e;
    e.Union(r);
    expectRange(e, 1, 1, 2, 2);
    r.Union(range(0, 5, 1, 6));
    expectRange(r, 0, 1, 2, 6);

    TCellRange a = range(0, 0, 1, 1);
    a.Intersect(range(3, 3, 4, 4));
    EXPECT_TRUE(a.IsEmpty());
    expectRange(a, -1, -1, -1, -1);
    TCellRange b = range(0, 0, 5, 5);
    b.Intersect(range(3, 2, 9, 4));
    expectRange(b, 3, 2, 5, 4);
    // Emptiness is not tested first: an empty range reaching row -1 still
    // yields the overlap.
    TCellRange c = range(-1, 2, 3, 4);
    ASSERT_TRUE(c.IsEmpty());
    c.Intersect(range(0, 0, 5, 5));
    expectRange(c, 0, 2, 3, 4);
}

TEST(CellRange, ElementsAndIteration)
{
    const TCellRange r = range(1, 1, 2, 3);
    EXPECT_EQ(6, r.Count());
    EXPECT_EQ(TCellRef(1, 1), r.element(0));
    EXPECT_EQ(TCellRef(1, 3), r.element(2));
    EXPECT_EQ(TCellRef(2, 1), r.element(3));
    EXPECT_EQ(TCellRef(2, 3), r.element(5));
    EXPECT_EQ(22545, codeOf([&] { r.element(6); }));
    EXPECT_EQ(22545, codeOf([&] { r.element(-1); }));

    std::vector<TCellRef> seen;
    for (TCellRange::const_iterator it = r.begin(); it != r.end(); ++it)
        seen.push_back(*it);
    ASSERT_EQ(6u, seen.size());
    EXPECT_EQ(TCellRef(2, 1), seen[3]);

    // The empty range has no cells.
    const TCellRange empty;
    EXPECT_EQ(0, empty.Count());
    EXPECT_FALSE(empty.begin() != empty.end());

    TCellRange::const_iterator end = r.end();
    ++end;
    EXPECT_FALSE(end != r.end());
    TCellRange::const_iterator it = r.begin();
    --it;
    EXPECT_EQ(-1, it.index());
    --it;
    EXPECT_EQ(-1, it.index());
    EXPECT_EQ(22545, codeOf([&] { *it; }));

    TCellRange::const_iterator none;
    EXPECT_EQ(22545, codeOf([&] { *none; }));
    EXPECT_EQ(22545, codeOf([&] { ++none; }));
    EXPECT_EQ(22545, codeOf([&] { --none; }));
    EXPECT_EQ(22545, codeOf([&] { (void)(none != r.begin()); }));
    const TCellRange other = range(1, 1, 2, 3);
    EXPECT_EQ(22541, codeOf([&] { (void)(r.begin() != other.begin()); }));
}

TEST(CellRange, MemCompare)
{
    const char abc[] = {'a', 'b', 'c'};
    const char abd[] = {'a', 'b', 'd'};
    EXPECT_EQ(-1, MemCompare(abc, 2, abc, 3));
    EXPECT_EQ(1, MemCompare(abc, 3, abc, 2));
    EXPECT_GT(MemCompare(abd, 3, abc, 3), 0);
    EXPECT_LT(MemCompare(abc, 3, abd, 3), 0);
    EXPECT_EQ(0, MemCompare(abc, 3, abc, 3));
    EXPECT_EQ(0, MemCompare(nullptr, 0, nullptr, 0));
    EXPECT_EQ(7, codeOf([] { AssertAndThrow(false, 7); }));
    EXPECT_EQ(0, codeOf([] { AssertAndThrow(true, 7); }));
}

TEST(CellData, Equality)
{
    struct Case
    {
        TCellData a;
        TCellData b;
        bool equal;
    } cases[] = {
        {TCellData::Empty(5), TCellData::Empty(5), true},
        {TCellData::Empty(0), TCellData::Empty(5), false},
        {TCellData(), TCellData(), true},
        {TCellData::Number(1.5), TCellData::Number(1.5), true},
        {TCellData::Number(0.0), TCellData::Number(-0.0), true},
        {TCellData::Number(NAN), TCellData::Number(NAN), false},
        {TCellData::Boolean(true), TCellData::Boolean(true), true},
        {TCellData::Boolean(true), TCellData::Boolean(false), false},
        {TCellData::String(3), TCellData::String(3), true},
        {TCellData::String(3), TCellData::Error(3), false},
        {TCellData::Error(2), TCellData::Error(4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, c.a == c.b) << int(c.a.type) << " " << int(c.b.type);
    EXPECT_TRUE(TCellData::Empty(5).IsEmpty());
}

TEST(CellData, ErrorKindsMapToStringIds)
{
    const int expected[][2] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 2}, {-1, 2}, {1000, 2}};
    for (const auto& e : expected)
        EXPECT_EQ(e[1], ErrorKindStringId(e[0])) << e[0];
}

TEST(Cell, KeyAndDefaults)
{
    TCell c(65535, 255);
    EXPECT_EQ((65535 << 8) | 255, c.key);
    EXPECT_EQ(65535, c.Row());
    EXPECT_EQ(255, c.Col());
    EXPECT_EQ(0, c.formatIndex);
    EXPECT_EQ(-1, c.formulaIndex);
    EXPECT_EQ(0, c.value.type);
    EXPECT_TRUE(c.IsEmptyRecord());

    TCell d(TCellRef(4, 2));
    EXPECT_EQ((4 << 8) | 2, d.key);
    TCell e = d;
    EXPECT_TRUE(e == d);
    e.formulaIndex = 3;
    EXPECT_FALSE(e == d);
    e = d;
    e.value = TCellData::Empty(5);
    EXPECT_FALSE(e == d);

    // Positions outside the sheet would alias another key.
    const int bad[][2] = {{65536, 0}, {-1, 0}, {0, 256}, {0, -1}, {INT32_MAX, INT32_MAX}};
    for (const auto& p : bad)
        EXPECT_EQ(22545, codeOf([&] { TCell x(p[0], p[1]); }));
}

// The record keeps the format index in 16 bits and the payload in 2-byte
// words: every value a cell can hold reads back as it was stored.
TEST(Cell, ValuesAndFormatIndicesReadBackFromTheSmallRecord)
{
    TCell c(3, 4);
    for (int index : {-1, 0, 1, 255, 32767, 32768, kMaxCellFormats - 1})
    {
        c.formatIndex = index;
        EXPECT_EQ(index, c.formatIndex);
        TCell copy = c;
        EXPECT_TRUE(copy == c) << index;
    }
    // Outside the range the record cannot hold it; the cell keeps its index.
    for (int index : {-2, kMaxCellFormats, 65536, INT32_MAX, INT32_MIN})
    {
        EXPECT_EQ(22541, codeOf([&] { c.formatIndex = index; })) << index;
        EXPECT_EQ(kMaxCellFormats - 1, c.formatIndex);
    }
    TCell other(3, 4);
    other.formatIndex = kMaxCellFormats - 2;
    other.value = c.value;
    EXPECT_FALSE(other == c);

    for (int index : {0, 1, 65535, 65536, INT32_MAX})
    {
        EXPECT_EQ(index, TCellData::String(index).GetStringIndex());
        EXPECT_EQ(uint64_t(uint32_t(index)), TCellData::String(index).Bits());
        EXPECT_EQ(index, TCellData::Error(index).GetErrorKind());
    }
    EXPECT_EQ(-1, TCellData::Error(-1).GetErrorKind());
    EXPECT_FALSE(TCellData::String(65536) == TCellData::String(0));
    for (double d : {0.0, -0.0, 1.5, -1e308, 5e-324, 1.0 / 3.0})
    {
        c.value = TCellData::Number(d);
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        EXPECT_EQ(bits, c.value.Bits());
        EXPECT_EQ(bits, TCell(c).value.Bits());
    }
    EXPECT_TRUE(TCellData::Boolean(true).GetBoolean());
    EXPECT_FALSE(TCellData::Boolean(false).GetBoolean());
}

TEST(CellRangeCollection, BoundsSingleCellAndSharing)
{
    int sheetTag = 0;
    ISpreadSheet* sheet = reinterpret_cast<ISpreadSheet*>(&sheetTag);
    {
        CellRangeCollection empty;
        EXPECT_TRUE(empty.Bounds().IsEmpty());
        EXPECT_FALSE(empty.IsSingleCell());
        EXPECT_EQ(0, empty.refCount());
    }
    ORX::Smart_ptr<CellRangeCollection> shared(new CellRangeCollection(TCellRefEx(3, 4, sheet)));
    EXPECT_EQ(1, shared->refCount());
    {
        ORX::Smart_ptr<CellRangeCollection> second = shared;
        EXPECT_EQ(2, shared->refCount());
    }
    EXPECT_EQ(1, shared->refCount());
    EXPECT_TRUE(shared->IsSingleCell());
    EXPECT_EQ(sheet, (*shared)[0].firstSheet);
    EXPECT_EQ(sheet, (*shared)[0].lastSheet);
    shared->AppendCell(TCellRefEx(1, 7, nullptr));
    EXPECT_FALSE(shared->IsSingleCell());
    expectRange(shared->Bounds(), 1, 4, 3, 7);
    EXPECT_EQ(1005, codeOf([&] { (*shared)[2]; }));

    EXPECT_TRUE(TCellRefEx(0, 0, sheet).IsValid());
    EXPECT_FALSE(TCellRefEx(0, 0, nullptr).IsValid());
    EXPECT_FALSE(TCellRefEx(-1, 0, sheet).IsValid());
}

}  // namespace cell_types_test
