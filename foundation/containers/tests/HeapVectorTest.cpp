#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/CsHeapVector.h"
#include "foundation/containers/FixedSizeArray.h"
#include "foundation/containers/tests/Tracked.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace heap_vector_test {

using Log = std::vector<std::string>;

namespace {

std::vector<std::string> names(const CsSimpleHeapVector<Logged>& v)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < v.count(); ++i)
        out.push_back(v[i]->m_name);
    return out;
}

} // namespace

TEST(CsHeapVector, PushInsertAndTheirErrors)
{
    Log log;
    CsSimpleHeapVector<Logged> v(10);

    ChAutoPtr<Logged> empty;
    EXPECT_EQ(codeOf([&] { v.pushBack(empty); }), 1004);
    EXPECT_EQ(codeOf([&] { v.insert(0, ChAutoPtr<Logged>()); }), 1004);
    EXPECT_EQ(v.count(), 0u);

    ChAutoPtr<Logged> a(new Logged(log, "a"));
    v.pushBack(a);
    EXPECT_EQ(a.getValue(), nullptr); // the caller's holder is empty
    v.pushBack(ChAutoPtr<Logged>(new LoggedDerived(log, "c")));
    v.insert(1, ChAutoPtr<Logged>(new Logged(log, "b")));
    EXPECT_EQ(names(v), (std::vector<std::string>{"a", "b", "c"}));

    // A bad index: 1005 and the holder deletes the object.
    ChAutoPtr<Logged> stray(new Logged(log, "stray"));
    EXPECT_EQ(codeOf([&] { v.insert(4, stray); }), 1005);
    EXPECT_EQ(log, Log({"stray"}));
    EXPECT_EQ(names(v), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(codeOf([&] { v.at(3); }), 1005);

    v.popBack();
    EXPECT_EQ(log, Log({"stray", "derived c", "c"}));
    v.pushBack(ChAutoPtr<Logged>(new Logged(log, "d")));
    log.clear();
    v.clear(); // last first
    EXPECT_EQ(log, Log({"d", "b", "a"}));
    EXPECT_EQ(v.count(), 0u);
    EXPECT_EQ(v.m_vector.m_size, 10u);

    v.clear(); // empty: deletes nothing
    EXPECT_EQ(codeOf([&] { v.popBack(); }), 1005);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(v.count(), 0u);
}

TEST(CsHeapVector, DestructionDeletesEachObjectOnce)
{
    Log log;
    {
        CsComparableHeapVector<Logged> v(10);
        for (int i = 0; i < 25; ++i) // grows through three allocations
            v.pushBack(ChAutoPtr<Logged>(i % 2 ? new LoggedDerived(log, std::to_string(i)) : new Logged(log, std::to_string(i))));
        EXPECT_TRUE(log.empty());
    }
    ASSERT_EQ(log.size(), 25u + 12u);
    EXPECT_EQ(log.front(), "24");
    EXPECT_EQ(log[1], "derived 23");
    EXPECT_EQ(log.back(), "0");
}

TEST(CsHeapVector, AssignmentAndCopyElementsMakeClones)
{
    Log log;
    CsHeapVector<Logged> two(10);
    two.pushBack(ChAutoPtr<Logged>(new Logged(log, "x")));
    two.pushBack(ChAutoPtr<Logged>(new LoggedDerived(log, "y")));

    CsHeapVector<Logged> five(10);
    for (int i = 0; i < 5; ++i)
        five.pushBack(ChAutoPtr<Logged>(new Logged(log, std::to_string(i))));

    CsHeapVector<Logged>& same = five;
    five = same; // self: nothing
    EXPECT_EQ(five.count(), 5u);
    EXPECT_TRUE(log.empty());

    five = two;
    EXPECT_EQ(log, Log({"4", "3", "2", "1", "0"}));
    EXPECT_EQ(names(five), (std::vector<std::string>{"x'", "y'"}));
    EXPECT_NE(five[0], two[0]);
    EXPECT_NE(dynamic_cast<LoggedDerived*>(five[1]), nullptr); // same class as the source

    five.copyElements(two); // appended after the existing ones
    EXPECT_EQ(names(five), (std::vector<std::string>{"x'", "y'", "x'", "y'"}));

    CsHeapVector<Logged> copy(two);
    EXPECT_EQ(names(copy), (std::vector<std::string>{"x'", "y'"}));
}

TEST(FixedSizeArray, CopiesAndDestroysLastToFirst)
{
    FixedSizeArray<int, 4> a;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], 0);
    for (int i = 0; i < 4; ++i)
        a[i] = 10 * i;
    FixedSizeArray<int, 4> b(a);
    FixedSizeArray<int, 4> c;
    c = a;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(b[i], 10 * i);
        EXPECT_EQ(c[i], 10 * i);
    }

    std::vector<int> order;
    struct Mark
    {
        std::vector<int>* log = nullptr;
        int id = 0;
        ~Mark()
        {
            if (log)
                log->push_back(id);
        }
    };
    {
        FixedSizeArray<Mark, 3> marks;
        for (int i = 0; i < 3; ++i)
        {
            marks[i].log = &order;
            marks[i].id = i;
        }
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

}  // namespace heap_vector_test
