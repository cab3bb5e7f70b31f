#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/containers/ChVector.h"
#include "foundation/containers/tests/Tracked.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace ch_vector_test {

namespace {

std::vector<int> contents(const ChVector<int>& v)
{
    std::vector<int> out;
    for (uint32_t i = 0; i < v.m_count; ++i)
        out.push_back(v[i]);
    return out;
}

} // namespace

TEST(ChVector, PushBackGrowsByOneStep)
{
    ChVector<int> v;
    EXPECT_EQ(v.m_vector, nullptr);
    EXPECT_EQ(v.m_count, 0u);
    EXPECT_EQ(v.m_size, 0u);
    EXPECT_EQ(v.m_blockSize, 10u);

    std::vector<uint32_t> sizes;
    for (int i = 0; i < 31; ++i)
    {
        v.push_back(i);
        sizes.push_back(v.m_size);
    }
    EXPECT_EQ(sizes[0], 10u);
    EXPECT_EQ(sizes[9], 10u);
    EXPECT_EQ(sizes[10], 20u);
    EXPECT_EQ(sizes[20], 30u);
    EXPECT_EQ(sizes[30], 40u);
    EXPECT_EQ(v.m_tmpVector, nullptr);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(v[i], i);

    ChVector<int> step3(3);
    for (int i = 0; i < 4; ++i)
        step3.push_back(i);
    EXPECT_EQ(step3.m_size, 6u);
}

TEST(ChVector, InsertReserveAndResizeAllocateExactly)
{
    ChVector<int> v;
    v.insert(0, 7); // new vector: capacity exactly 1
    EXPECT_EQ(v.m_size, 1u);
    v.push_back(8); // then a step
    EXPECT_EQ(v.m_size, 11u);

    ChVector<int> full;
    for (int i = 0; i < 10; ++i)
        full.push_back(i);
    full.insert(5, 99);
    EXPECT_EQ(full.m_size, 11u);
    EXPECT_EQ(contents(full), (std::vector<int>{0, 1, 2, 3, 4, 99, 5, 6, 7, 8, 9}));
    full.insert(full.m_count, 100); // at the count: appends, one more slot
    EXPECT_EQ(full.m_size, 12u);
    EXPECT_EQ(full.back(), 100);
    full.push_back(101);
    EXPECT_EQ(full.m_size, 22u);

    ChVector<int> r;
    r.reserve(5);
    EXPECT_EQ(r.m_size, 5u);
    EXPECT_EQ(r.m_count, 0u);
    r.reserve(3);
    EXPECT_EQ(r.m_size, 5u);
    r.resize(4); // within the capacity: only the count; new storage is zeroed
    EXPECT_EQ(r.m_size, 5u);
    EXPECT_EQ(contents(r), (std::vector<int>{0, 0, 0, 0}));
    r.resize(6); // capacity + 1: exactly that
    EXPECT_EQ(r.m_size, 6u);
    r.resize(0);
    EXPECT_EQ(r.m_size, 6u);
}

TEST(ChVector, BadIndexesThrow1005AndChangeNothing)
{
    ChVector<int> empty;
    ChVector<int> three;
    for (int i = 1; i <= 3; ++i)
        three.push_back(i);
    const ChVector<int>& cthree = three;

    struct Case
    {
        const char* what;
        ChVector<int>* v;
        void (*op)(ChVector<int>&);
    };
    const Case cases[] = {
        {"back on empty", &empty, [](ChVector<int>& v) { v.back(); }},
        {"pop_back on empty", &empty, [](ChVector<int>& v) { v.pop_back(); }},
        {"at(0xFFFFFFFF) on empty", &empty, [](ChVector<int>& v) { v.at(0xFFFFFFFFu); }},
        {"[0] on empty", &empty, [](ChVector<int>& v) { v[0]; }},
        {"erase(0) on empty", &empty, [](ChVector<int>& v) { v.erase(0); }},
        {"insert(1) on empty", &empty, [](ChVector<int>& v) { v.insert(1, 5); }},
        {"at(count)", &three, [](ChVector<int>& v) { v.at(3); }},
        {"[count]", &three, [](ChVector<int>& v) { v[3]; }},
        {"erase(count)", &three, [](ChVector<int>& v) { v.erase(3); }},
        {"insert(count + 1)", &three, [](ChVector<int>& v) { v.insert(4, 5); }},
    };
    for (const Case& c : cases)
    {
        const std::vector<int> before = contents(*c.v);
        const uint32_t size = c.v->m_size;
        EXPECT_EQ(codeOf([&] { c.op(*c.v); }), 1005) << c.what;
        EXPECT_EQ(contents(*c.v), before) << c.what;
        EXPECT_EQ(c.v->m_size, size) << c.what;
    }
    EXPECT_EQ(codeOf([&] { cthree.at(3); }), 1005);
    EXPECT_EQ(cthree.at(2), 3);
    EXPECT_EQ(cthree[2], 3);
    EXPECT_EQ(cthree.back(), 3);
}

TEST(ChVector, EraseAndPopLeaveOldSlotsInPlace)
{
    ChVector<int> one;
    one.push_back(42);
    one.erase(0);
    EXPECT_EQ(one.m_count, 0u);
    one.resize(1); // the removed value is still in slot 0
    EXPECT_EQ(one[0], 42);

    ChVector<int> v;
    for (int i = 0; i < 5; ++i)
        v.push_back(i);
    v.erase(1);
    EXPECT_EQ(contents(v), (std::vector<int>{0, 2, 3, 4}));
    v.resize(5); // old last slot holds a copy of the new last element
    EXPECT_EQ(contents(v), (std::vector<int>{0, 2, 3, 4, 4}));
    v.pop_back();
    v.pop_back();
    EXPECT_EQ(contents(v), (std::vector<int>{0, 2, 3}));
    v.resize(5);
    EXPECT_EQ(contents(v), (std::vector<int>{0, 2, 3, 4, 4}));
}

TEST(ChVector, AssignmentCopyAndEquality)
{
    ChVector<int> src;
    for (int i = 0; i < 25; ++i)
        src.push_back(i);

    ChVector<int> target; // keeps its own step and grows by it
    target = src;
    EXPECT_EQ(target.m_size, 30u);
    EXPECT_EQ(contents(target), contents(src));

    ChVector<int> step7(7);
    step7 = src;
    EXPECT_EQ(step7.m_size, 28u);
    EXPECT_EQ(step7.m_blockSize, 7u);

    ChVector<int> empty(3);
    target = empty; // empties, keeps storage
    EXPECT_EQ(target.m_count, 0u);
    EXPECT_EQ(target.m_size, 30u);

    ChVector<int>& same = src;
    src = same; // self-assignment keeps the elements
    EXPECT_EQ(src.m_count, 25u);
    EXPECT_EQ(src[24], 24);

    ChVector<int> copy(src);
    EXPECT_EQ(contents(copy), contents(src));
    EXPECT_NE(copy.m_vector, src.m_vector);

    // Vectors of vectors: new slots are step-10 vectors, filled by assignment.
    ChVector<ChVector<int>> nested(2);
    nested.push_back(src);
    nested.push_back(copy);
    nested.push_back(empty);
    EXPECT_EQ(nested[2].m_blockSize, 10u);
    EXPECT_TRUE(nested[0] == src);
    EXPECT_EQ(nested[0].m_size, 30u);

    // Equality ignores capacity and step.
    ChVector<int> a(1), b(50);
    EXPECT_TRUE(a == b);
    b.reserve(100);
    EXPECT_TRUE(a == b);
    a.push_back(1);
    EXPECT_FALSE(a == b);
    b.push_back(1);
    EXPECT_TRUE(a == b);
    a.push_back(2);
    b.push_back(3);
    EXPECT_FALSE(a == b);
}

TEST(ChVector, InstrumentedElementsGrowthAndDestruction)
{
    const Inst eleventh(10);
    {
        ChVector<Inst> v;
        for (int i = 0; i < 10; ++i)
            v.push_back(Inst(i));
        Inst::reset();
        v.push_back(eleventh);
        // Ten moves into the new storage, each from a modifiable old slot,
        // then the new element from its const source.
        EXPECT_EQ(Inst::counts.assignsFromModifiable, 10);
        EXPECT_EQ(Inst::counts.assignsFromConst, 1);
        EXPECT_EQ(Inst::counts.defaults, 20);  // every new slot constructed
        EXPECT_EQ(Inst::counts.destroys, 10);  // every old slot destroyed
        EXPECT_EQ(Inst::counts.copies, 0);
        EXPECT_EQ(v.m_size, 20u);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(v[i].value, i);

        v.erase(0);
        v.pop_back();
        EXPECT_EQ(Inst::counts.destroys, 10); // removal destroys nothing
        Inst::reset();
    }
    EXPECT_EQ(Inst::counts.destroys, 20); // capacity-many destructors
}

TEST(ChVector, OwningHoldersSurviveThreeReallocations)
{
    std::vector<std::string> log;
    {
        ChVector<ChAutoPtr<Logged>> v;
        for (int i = 0; i < 35; ++i) // capacities 10, 20, 30, 40
            v.push_back(ChAutoPtr<Logged>(new Logged(log, std::to_string(i))));
        EXPECT_EQ(v.m_size, 40u);
        EXPECT_TRUE(log.empty());
        for (int i = 0; i < 35; ++i)
            EXPECT_EQ(v[i]->m_name, std::to_string(i));

        ChAutoPtr<Logged> h(new Logged(log, "inserted"));
        v.insert(0, std::move(h)); // the holder's object moves into the slot
        EXPECT_EQ(h.getValue(), nullptr);
        EXPECT_EQ(v[0]->m_name, "inserted");
        EXPECT_EQ(v[35]->m_name, "34");
        EXPECT_TRUE(log.empty());

        // Swapping through CsSwap keeps each object exactly once.
        v.sort([](const ChAutoPtr<Logged>& a, const ChAutoPtr<Logged>& b) {
            return a->m_name < b->m_name;
        });
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(v[0]->m_name, "0");
        EXPECT_EQ(v[35]->m_name, "inserted");
    }
    ASSERT_EQ(log.size(), 36u);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(std::unique(log.begin(), log.end()), log.end());
}

TEST(ChVector, SortOrdersAndSkipsTrivialRanges)
{
    int calls = 0;
    auto counting = [&](int a, int b) {
        ++calls;
        return a < b;
    };
    // Zero or one element: no comparison and no draw from rand().
    for (int n = 0; n <= 1; ++n)
    {
        ChVector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(5);
        std::srand(77);
        const int expected = std::rand();
        std::srand(77);
        v.sort(counting);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(std::rand(), expected);
    }

    std::srand(1234);
    for (int n : {2, 3, 10, 257})
    {
        for (int pattern = 0; pattern < 4; ++pattern)
        {
            ChVector<int> v;
            std::vector<int> ref;
            for (int i = 0; i < n; ++i)
            {
                int x = pattern == 0 ? std::rand() % 1000 : pattern == 1 ? i : pattern == 2 ? n - i : 7;
                v.push_back(x);
                ref.push_back(x);
            }
            v.sort(counting);
            std::sort(ref.begin(), ref.end());
            EXPECT_EQ(contents(v), ref) << "n=" << n << " pattern=" << pattern;
        }
    }

    // Descending with a custom swap object.
    struct CountingSwap
    {
        int* swaps;
        void operator()(int& a, int& b) const
        {
            ++*swaps;
            std::swap(a, b);
        }
    };
    int swaps = 0;
    ChVector<int> v;
    for (int x : {3, 1, 4, 1, 5, 9, 2, 6})
        v.push_back(x);
    v.sort([](int a, int b) { return a > b; }, CountingSwap{&swaps});
    EXPECT_EQ(contents(v), (std::vector<int>{9, 6, 5, 4, 3, 2, 1, 1}));
    EXPECT_GT(swaps, 0);
}

}  // namespace ch_vector_test
