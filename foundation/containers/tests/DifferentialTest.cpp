// Seeded random operations on each container and on a standard-library
// counterpart, comparing contents and walk orders after every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "foundation/containers/ChBinaryTree.h"
#include "foundation/containers/ChList.h"
#include "foundation/containers/ChMap.h"
#include "foundation/containers/ChStack.h"
#include "foundation/containers/ChVector.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace differential_test {

namespace {

const int kSteps = 10000;

} // namespace

TEST(Differential, ChVectorAgainstStdVector)
{
    std::mt19937 rng(20240601);
    ChVector<int> v(7);
    // The model keeps every slot of the storage, so that slots re-exposed by
    // resize can be compared too.
    std::vector<int> slots;
    uint32_t count = 0;
    auto regrow = [&](uint32_t c) {
        std::vector<int> fresh(c, 0);
        std::copy(slots.begin(), slots.begin() + count, fresh.begin());
        slots.swap(fresh);
    };

    for (int step = 0; step < kSteps; ++step)
    {
        const int value = static_cast<int>(rng() % 100000);
        const uint32_t pos = count ? rng() % (count + 2) : rng() % 2;
        switch (rng() % 8)
        {
        case 0:
        case 1:
            v.push_back(value);
            if (count + 1 > slots.size())
                regrow(static_cast<uint32_t>(slots.size()) + 7);
            slots[count++] = value;
            break;
        case 2:
            if (pos > count)
            {
                ASSERT_EQ(codeOf([&] { v.insert(pos, value); }), 1005);
                break;
            }
            v.insert(pos, value);
            if (count + 1 > slots.size())
                regrow(count + 1);
            for (uint32_t i = count; i > pos; --i)
                slots[i] = slots[i - 1];
            slots[pos] = value;
            ++count;
            break;
        case 3:
            if (pos >= count)
            {
                ASSERT_EQ(codeOf([&] { v.erase(pos); }), 1005);
                break;
            }
            v.erase(pos);
            for (uint32_t i = pos; i + 1 < count; ++i)
                slots[i] = slots[i + 1];
            --count;
            break;
        case 4:
            if (count == 0)
            {
                ASSERT_EQ(codeOf([&] { v.pop_back(); }), 1005);
                break;
            }
            v.pop_back();
            --count;
            break;
        case 5:
        {
            const uint32_t n = rng() % (static_cast<uint32_t>(slots.size()) + 3);
            v.resize(n);
            if (n > slots.size())
                regrow(n);
            count = n;
            break;
        }
        case 6:
            if (pos >= count)
            {
                ASSERT_EQ(codeOf([&] { v.at(pos); }), 1005);
            }
            else
            {
                ASSERT_EQ(v[pos], slots[pos]);
            }
            break;
        case 7:
            if (rng() % 50 == 0)
            {
                ChVector<int> copy;
                copy = v;
                ASSERT_TRUE(copy == v);
                v = copy;
            }
            else if (count)
            {
                ASSERT_EQ(v.back(), slots[count - 1]);
            }
            break;
        }
        ASSERT_EQ(v.m_count, count) << "step " << step;
        ASSERT_EQ(v.m_size, slots.size()) << "step " << step;
        for (uint32_t i = 0; i < count; ++i)
            ASSERT_EQ(v.m_vector[i], slots[i]) << "step " << step << " index " << i;
    }
}

TEST(Differential, ChMapAgainstStdMap)
{
    std::mt19937 rng(7);
    ChMap<int, int> m;
    std::map<int, int> ref;
    for (int step = 0; step < kSteps; ++step)
    {
        const int key = static_cast<int>(rng() % 600) - 300;
        const int value = static_cast<int>(rng());
        switch (rng() % 6)
        {
        case 0:
            m[key] = value;
            ref[key] = value;
            break;
        case 1:
        {
            ChPair<int, int> e(key, value);
            m.insert(e);
            ref[key] = value;
            break;
        }
        case 2:
            ASSERT_EQ(m.erase(key), ref.erase(key));
            break;
        case 3:
        {
            ChMap<int, int>::iterator it = m.find(key);
            ASSERT_EQ(it == m.end(), ref.count(key) == 0);
            if (it != m.end())
            {
                m.erase(it);
                ref.erase(key);
            }
            break;
        }
        case 4:
        {
            const ChMap<int, int>& cm = m;
            if (ref.count(key))
            {
                ASSERT_EQ(cm[key], ref[key]);
            }
            else
            {
                ASSERT_EQ(codeOf([&] { cm[key]; }), 1004);
                ASSERT_EQ(m.count(key), 0u);
            }
            break;
        }
        case 5:
            ASSERT_EQ(m.count(key), ref.count(key));
            break;
        }
        ASSERT_EQ(m.size(), ref.size());
        auto r = ref.begin();
        for (ChMap<int, int>::iterator it = m.begin(); it != m.end(); ++it, ++r)
        {
            ASSERT_EQ(it->first, r->first) << "step " << step;
            ASSERT_EQ(it->second, r->second) << "step " << step;
        }
    }
}

TEST(Differential, ChListAgainstStdList)
{
    std::mt19937 rng(99);
    ChList<int> l;
    std::list<int> ref;
    for (int step = 0; step < kSteps; ++step)
    {
        const int value = static_cast<int>(rng());
        const uint32_t pos = rng() % (ref.size() + 1);
        ChList<int>::iterator it = l.begin();
        std::list<int>::iterator r = ref.begin();
        for (uint32_t i = 0; i < pos; ++i, ++it, ++r)
        {
        }
        switch (rng() % 5)
        {
        case 0:
        case 1:
            ASSERT_EQ(*l.insert(it, value), *ref.insert(r, value));
            break;
        case 2:
            l.push_back(value);
            ref.push_back(value);
            break;
        case 3:
            if (r != ref.end())
            {
                ChList<int>::iterator next = l.erase(it);
                std::list<int>::iterator rnext = ref.erase(r);
                ASSERT_EQ(next == l.end(), rnext == ref.end());
                if (rnext != ref.end())
                {
                    ASSERT_EQ(*next, *rnext);
                }
            }
            break;
        case 4:
            if (rng() % 100 == 0)
            {
                l.clear();
                ref.clear();
            }
            break;
        }
        ASSERT_EQ(l.size(), ref.size());
        std::list<int>::iterator f = ref.begin();
        for (ChList<int>::iterator i = l.begin(); i != l.end(); ++i, ++f)
            ASSERT_EQ(*i, *f) << "step " << step;
        std::list<int>::reverse_iterator b = ref.rbegin();
        for (ChList<int>::reverse_iterator i = l.rbegin(); i != l.rend(); ++i, ++b)
            ASSERT_EQ(*i, *b) << "step " << step;
    }
}

TEST(Differential, ChBinaryTreeAgainstStdSet)
{
    typedef ChBinaryTree<int> Tree;
    std::mt19937 rng(3);
    Tree t;
    std::set<int> ref;
    std::vector<int> walk;
    std::vector<Tree::node*> pending;
    for (int step = 0; step < kSteps; ++step)
    {
        const int value = static_cast<int>(rng() % 1000);
        switch (rng() % 3)
        {
        case 0:
        case 1:
        {
            Tree::node* n = t.insert_internal(value, t.root, nullptr);
            const bool added = ref.insert(value).second;
            ASSERT_EQ(n != nullptr, added);
            if (n)
            {
                ASSERT_EQ(n->value, value);
            }
            break;
        }
        case 2:
            if (rng() % 500 == 0)
            {
                t.clear();
                ref.clear();
            }
            else
            {
                Tree::node* n = t.find_internal(value, t.root);
                ASSERT_EQ(n != nullptr, ref.count(value) == 1);
            }
            break;
        }
        // In-order walk, checking the parent links on the way.
        walk.clear();
        Tree::node* n = t.root;
        while (n || !pending.empty())
        {
            while (n)
            {
                if (n->left)
                {
                    ASSERT_EQ(n->left->parent, n);
                }
                if (n->right)
                {
                    ASSERT_EQ(n->right->parent, n);
                }
                pending.push_back(n);
                n = n->left;
            }
            n = pending.back();
            pending.pop_back();
            walk.push_back(n->value);
            n = n->right;
        }
        ASSERT_EQ(walk, std::vector<int>(ref.begin(), ref.end())) << "step " << step;
    }
}

TEST(Differential, ChStackAgainstStdVector)
{
    std::mt19937 rng(11);
    ChStack<int> s(10);
    std::vector<int> ref;
    for (int step = 0; step < kSteps; ++step)
    {
        switch (rng() % 5)
        {
        case 0:
        case 1:
        {
            const int value = static_cast<int>(rng());
            s.push(value);
            ref.push_back(value);
            break;
        }
        case 2:
        case 3:
            if (ref.empty())
            {
                ASSERT_EQ(codeOf([&] { s.pop(); }), 1000);
            }
            else
            {
                s.pop();
                ref.pop_back();
            }
            break;
        case 4:
            if (ref.empty())
            {
                ASSERT_EQ(codeOf([&] { s.top(); }), 1000);
            }
            else
            {
                ASSERT_EQ(s.top(), ref.back());
            }
            break;
        }
        ASSERT_EQ(s.count, ref.size());
        for (uint32_t i = 0; i < s.count; ++i)
            ASSERT_EQ(s.items[i], ref[i]) << "step " << step;
    }
}

}  // namespace differential_test
