#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/ChBinaryTree.h"
#include "foundation/containers/ChList.h"
#include "foundation/containers/ChStack.h"
#include "foundation/containers/tests/Tracked.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace ch_stack_list_tree_test {

namespace {

std::vector<int> stackContents(const ChStack<int>& s)
{
    return std::vector<int>(s.items, s.items + s.count);
}

template <class L>
std::vector<std::string> forward(L& l)
{
    std::vector<std::string> out;
    for (auto it = l.begin(); it != l.end(); ++it)
        out.push_back(*it);
    return out;
}

template <class L>
std::vector<std::string> backward(L& l)
{
    std::vector<std::string> out;
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        out.push_back(*it);
    return out;
}

} // namespace

TEST(ChStack, GrowthTopAndPop)
{
    ChStack<int> s;
    EXPECT_EQ(s.count, 0u);
    EXPECT_EQ(s.items, nullptr);
    EXPECT_EQ(codeOf([&] { s.top(); }), 1000);
    EXPECT_EQ(codeOf([&] { s.pop(); }), 1000);
    EXPECT_EQ(s.count, 0u);
    EXPECT_EQ(s.items, nullptr);

    for (int i = 0; i < 11; ++i)
        s.push(i);
    EXPECT_EQ(s.capacity, 20u);
    EXPECT_EQ(stackContents(s), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (int i = 11; i < 21; ++i)
        s.push(i);
    EXPECT_EQ(s.capacity, 30u);
    EXPECT_EQ(s.top(), 20);
    s.pop();
    EXPECT_EQ(s.top(), 19);
    EXPECT_EQ(s.items[20], 20); // the popped slot is left as it was

    ChStack<int> one;
    one.push(1);
    one.pop();
    EXPECT_EQ(codeOf([&] { one.top(); }), 1000);
    EXPECT_EQ(codeOf([&] { one.pop(); }), 1000);
    EXPECT_EQ(one.count, 0u);
    one.push(2); // the stack still works after a refused pop
    EXPECT_EQ(one.top(), 2);
    EXPECT_EQ(one.count, 1u);
}

TEST(ChStack, PoppedClassValueLivesUntilOverwrittenOrDestroyed)
{
    Inst::reset();
    {
        ChStack<Inst> s;
        s.push(Inst(1));
        s.push(Inst(2));
        const int before = Inst::counts.destroys;
        s.pop();
        EXPECT_EQ(Inst::counts.destroys, before);
        EXPECT_EQ(s.top().value, 1);
        Inst::reset();
    }
    EXPECT_EQ(Inst::counts.destroys, 10); // every slot of the array
}

TEST(ChStack, AssignmentKeepsLargerCapacityAndCopiesStep)
{
    ChStack<int> big;
    for (int i = 0; i < 15; ++i)
        big.push(i);
    ChStack<int> small(5);
    for (int i = 0; i < 3; ++i)
        small.push(100 + i);
    small = big;
    EXPECT_EQ(small.capacity, 20u);
    EXPECT_EQ(small.growBy, 10u);
    EXPECT_EQ(stackContents(small), stackContents(big));

    ChStack<int> wide;
    for (int i = 0; i < 25; ++i)
        wide.push(i);
    ChStack<int> empty(3);
    wide = empty;
    EXPECT_EQ(wide.capacity, 30u);
    EXPECT_EQ(wide.count, 0u);
    EXPECT_EQ(wide.growBy, 3u);

    ChStack<int>& same = big;
    big = same;
    EXPECT_EQ(big.count, 15u);
    ChStack<int> copy(big);
    EXPECT_EQ(stackContents(copy), stackContents(big));
    EXPECT_NE(copy.items, big.items);
}

TEST(ChList, WalksInsertAndErase)
{
    ChList<std::string> l;
    EXPECT_TRUE(l.begin() == l.end());
    EXPECT_TRUE(l.rbegin() == l.rend());

    ChList<std::string> single;
    single.insert(single.begin(), "only");
    EXPECT_EQ(*single.begin(), "only");
    EXPECT_EQ(*single.rbegin(), "only");
    EXPECT_EQ(single.size(), 1u);

    l.push_back("a");
    l.push_back("b");
    l.push_back("c");
    EXPECT_EQ(forward(l), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(backward(l), (std::vector<std::string>{"c", "b", "a"}));

    ChList<std::string>::iterator middle = l.begin();
    ++middle;
    ChList<std::string>::iterator after = l.erase(middle);
    EXPECT_EQ(*after, "c");
    EXPECT_EQ(l.size(), 2u);
    EXPECT_TRUE(l.erase(after) == l.end());

    EXPECT_TRUE(l.erase(l.end()) == l.end()); // the sentinel is never removed
    EXPECT_EQ(l.size(), 1u);

    ChList<std::string>::iterator x = l.insert(l.begin(), "x");
    EXPECT_EQ(*x, "x");
    EXPECT_EQ(forward(l), (std::vector<std::string>{"x", "a"}));

    ChList<std::string> copy(l);
    l.clear();
    EXPECT_EQ(l.size(), 0u);
    EXPECT_TRUE(l.begin() == l.end());
    EXPECT_EQ(forward(copy), (std::vector<std::string>{"x", "a"}));
    l = copy;
    l.push_back("z");
    EXPECT_EQ(forward(copy), (std::vector<std::string>{"x", "a"}));
    const ChList<std::string>& cl = l;
    EXPECT_EQ(backward(cl), (std::vector<std::string>{"z", "a", "x"}));
}

namespace {

// Logs its destruction so the order of clear shows.
struct Noisy
{
    int key;
    std::vector<int>* log;
    Noisy(int k, std::vector<int>* l) : key(k), log(l) {}
    Noisy(const Noisy& o) : key(o.key), log(o.log) {}
    ~Noisy()
    {
        if (log)
            log->push_back(key);
    }
    bool operator<(const Noisy& o) const { return key < o.key; }
};

} // namespace

TEST(ChBinaryTree, InsertFindAndPostOrderClear)
{
    std::vector<int> log;
    {
        ChBinaryTree<Noisy> t;
        t.clear(); // empty: nothing
        for (int k : {50, 30, 70, 20, 40, 60, 80, 35})
            ASSERT_NE(t.insert_internal(Noisy(k, nullptr), t.root, nullptr), nullptr);
        EXPECT_EQ(t.insert_internal(Noisy(40, nullptr), t.root, nullptr), nullptr);
        EXPECT_EQ(t.find_internal(Noisy(99, nullptr), t.root), nullptr);
        auto n35 = t.find_internal(Noisy(35, nullptr), t.root);
        ASSERT_NE(n35, nullptr);
        EXPECT_EQ(n35->parent->value.key, 40);
        EXPECT_EQ(t.root->parent, nullptr);
        EXPECT_EQ(t.root->left->left->value.key, 20);

        // Give every node a log, then clear.
        for (int k : {50, 30, 70, 20, 40, 60, 80, 35})
            t.find_internal(Noisy(k, nullptr), t.root)->value.log = &log;
        t.clear();
        EXPECT_EQ(t.root, nullptr);
        EXPECT_EQ(log, (std::vector<int>{20, 35, 40, 30, 60, 80, 70, 50}));

        ASSERT_NE(t.insert_internal(Noisy(1, nullptr), t.root, nullptr), nullptr);
        EXPECT_EQ(t.root->value.key, 1);
    }
}

TEST(ChBinaryTree, MillionKeyChainNeedsNoDeepStack)
{
    typedef ChBinaryTree<uint32_t> Tree;
    Tree t;
    const uint32_t n = 1000000;
    Tree::node* last = t.insert_internal(0, t.root, nullptr);
    for (uint32_t k = 1; k < n; ++k)
        last = t.insert_internal(k, last->right, last);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(t.find_internal(n - 1, t.root), last);
    EXPECT_EQ(t.insert_internal(n - 1, t.root, nullptr), nullptr);
    EXPECT_EQ(t.find_internal(n, t.root), nullptr);
    t.clear();
    EXPECT_EQ(t.root, nullptr);
}

}  // namespace ch_stack_list_tree_test
