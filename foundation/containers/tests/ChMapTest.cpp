#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/containers/ChMap.h"

namespace ch_map_test {

namespace {

template <class K, class V>
std::vector<K> keys(const ChMap<K, V>& m)
{
    std::vector<K> out;
    for (typename ChMap<K, V>::const_iterator it = m.begin(); it != m.end(); ++it)
        out.push_back(it->first);
    return out;
}

// A key whose order ignores its tag, so "same key, different object" shows.
struct Tagged
{
    int key;
    std::string tag;
    bool operator<(const Tagged& o) const { return key < o.key; }
};

} // namespace

TEST(ChMap, ConstLookupThrows1004AndInsertsNothing)
{
    ChMap<int, int> m;
    const ChMap<int, int>& cm = m;
    try
    {
        cm[3];
        FAIL() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(e.m_code, 1004);
    }
    EXPECT_EQ(m.count(3), 0u);
    EXPECT_TRUE(m.begin() == m.end());

    m[1] = 10;
    EXPECT_THROW(cm[2], CsException);
    EXPECT_EQ(keys(m), std::vector<int>{1});
    EXPECT_EQ(cm[1], 10);
}

TEST(ChMap, InsertingIndexValueInitialises)
{
    ChMap<int, int> numbers;
    EXPECT_EQ(numbers[4], 0);
    EXPECT_EQ(numbers.count(4), 1u);
    numbers[4] = 9;
    EXPECT_EQ(numbers[4], 9);
    EXPECT_EQ(&numbers[4], &numbers[4]);

    ChMap<int, std::string*> pointers;
    EXPECT_EQ(pointers[1], nullptr);

    ChMap2<int, double> inner;
    EXPECT_EQ(inner[7], 0.0);
    EXPECT_EQ(inner.count(7), 1u);
    EXPECT_EQ(inner.count(8), 0u);
}

TEST(ChMap, InsertReplacesValueButKeepsStoredKey)
{
    ChMap<Tagged, int> m;
    ChPair<Tagged, int> a(Tagged{1, "first"}, 10);
    EXPECT_EQ(m.insert(a), 10);
    ChPair<Tagged, int> b(Tagged{1, "second"}, 20);
    int& stored = m.insert(b);
    EXPECT_EQ(stored, 20);
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m.begin()->first.tag, "first");
    EXPECT_EQ(b.first.tag, "second"); // the argument is not changed
    EXPECT_EQ(b.second, 20);
}

TEST(ChMap, EraseAndPositionsThatSurvive)
{
    ChMap<int, std::string> m;
    for (int k : {5, 1, 9, 3, 7})
        m[k] = std::to_string(k);
    ChMap<int, std::string>::iterator seven = m.find(7);
    EXPECT_EQ(m.erase(4), 0u);
    EXPECT_EQ(m.erase(3), 1u);
    m[4] = "4";
    m[8] = "8";
    EXPECT_EQ(seven->second, "7"); // survives other insertions and removals
    seven->second = "seven";
    EXPECT_EQ(m[7], "seven");

    // Prune while walking: step past an entry, then erase it by old position.
    std::vector<int> visited;
    for (ChMap<int, std::string>::iterator it = m.begin(); it != m.end();)
    {
        visited.push_back(it->first);
        ChMap<int, std::string>::iterator victim = it++;
        if (victim->first % 2 == 1)
            m.erase(victim);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 4, 5, 7, 8, 9}));
    EXPECT_EQ(keys(m), (std::vector<int>{4, 8}));
}

TEST(ChMap, KeyOrderFollowsKeySignedness)
{
    ChMap<int, int> s;
    for (int k : {-1, 5, 0})
        s[k] = k;
    EXPECT_EQ(keys(s), (std::vector<int>{-1, 0, 5}));

    ChMap<uint32_t, int> u;
    u[0xFFFFFFFFu] = 1;
    u[1] = 2;
    EXPECT_EQ(keys(u), (std::vector<uint32_t>{1, 0xFFFFFFFFu}));

    ChMap<unsigned short, int> us;
    us[0x8000] = 1;
    us[1] = 2;
    EXPECT_EQ(keys(us), (std::vector<unsigned short>{1, 0x8000}));
}

TEST(ChMap, PointerValuesOutliveTheMap)
{
    std::string alive = "alive";
    {
        ChMap<int, std::string*> m;
        m[1] = &alive;
        ChMap<int, std::string*> copy(m);
        EXPECT_EQ(copy[1], &alive);
    }
    EXPECT_EQ(alive, "alive");
}

}  // namespace ch_map_test
