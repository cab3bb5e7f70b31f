// The ordered set: the first of equal elements stays, iteration ascends,
// equality looks at size and elements in order.
#include "foundation/containers/ChSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace ch_set_test {

namespace {

struct Entry
{
    int key;
    int value;
    bool operator==(const Entry& o) const { return key == o.key && value == o.value; }
};
struct ByKey
{
    bool operator()(const Entry& a, const Entry& b) const { return a.key < b.key; }
};

std::vector<int> values(const ChSet<Entry, ByKey>& s)
{
    std::vector<int> out;
    for (const Entry& e : s)
        out.push_back(e.key * 100 + e.value);
    return out;
}

} // namespace

TEST(ChSet, InsertKeepsTheFirstAndIteratesInOrder)
{
    ChSet<Entry, ByKey> s;
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(s.insert({5, 1}));
    EXPECT_TRUE(s.insert({2, 1}));
    EXPECT_FALSE(s.insert({5, 2}));
    EXPECT_TRUE(s.insert({9, 3}));
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(values(s), (std::vector<int>{201, 501, 903}));

    ChSet<Entry, ByKey> t;
    t.insert({9, 3});
    t.insert({2, 1});
    EXPECT_FALSE(s == t);
    t.insert({5, 1});
    EXPECT_TRUE(s == t);
    ChSet<Entry, ByKey> u;
    u.insert({2, 1});
    u.insert({5, 7});
    u.insert({9, 3});
    EXPECT_TRUE(s != u);
    s.clear();
    EXPECT_EQ(s.size(), 0u);

    ChSet<unsigned> numbers;
    for (unsigned v : {0x80000000u, 1u, 7u, 1u})
        numbers.insert(v);
    EXPECT_EQ(*numbers.begin(), 1u);
    EXPECT_EQ(numbers.size(), 3u);
}

}  // namespace ch_set_test
