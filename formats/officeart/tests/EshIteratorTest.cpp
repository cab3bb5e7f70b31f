// Walks over drawing children: the offset and typed iterators, the null walk.
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace esh_iterator_test {

namespace {

// A walk over a list of objects the test keeps.
class ListIterator : public EshIterator<EshObject>
{
public:
    explicit ListIterator(const std::vector<EshObject*>& items) : m_items(items) {}
    EshIterator<EshObject>* getChildrenIterator() const override { return new NullEshIterator<EshObject>(); }
    EshObject* getObject() const override { return isAtEnd() ? nullptr : m_items[m_at]; }
    void advance() override
    {
        if (!isAtEnd())
            ++m_at;
    }
    bool isAtEnd() const override { return m_at >= m_items.size(); }

private:
    std::vector<EshObject*> m_items;
    size_t m_at = 0;
};

class ListCreator : public EshChildrenIteratorCreator
{
public:
    explicit ListCreator(std::vector<EshObject*> items) : m_items(std::move(items)) {}
    EshIterator<EshObject>* getChildrenIterator() const override { return new ListIterator(m_items); }

private:
    std::vector<EshObject*> m_items;
};

} // namespace

TEST(EshIterator, OffsetAndTypedWalks)
{
    EshShape a, c;
    EshObject b(6), d(6);
    ListCreator three({&a, &b, &c});

    std::unique_ptr<EshIterator<EshObject>> offset(three.getOffsetChildrenIterator(1));
    EXPECT_EQ(offset->getObject(), &b);
    offset.reset(three.getOffsetChildrenIterator(5));
    EXPECT_TRUE(offset->isAtEnd());

    // Types 7, 6, 7 filtered on 6: starts on the second child; one more step
    // ends the walk.
    std::unique_ptr<EshIterator<EshObject>> typed(three.getTypedChildrenIterator<EshObject>(0, 6, 0));
    EXPECT_EQ(typed->getObject(), &b);
    typed.reset(three.getTypedChildrenIterator<EshObject>(0, 6, 1));
    EXPECT_TRUE(typed->isAtEnd());
    EXPECT_EQ(typed->getObject(), nullptr);

    // Filtered on shapes, as shapes: the first one, then the third.
    std::unique_ptr<EshIterator<EshShape>> shapes(three.getTypedChildrenIterator<EshShape>(0, 7, 0));
    EXPECT_EQ(shapes->getObject(), &a);
    shapes->advance();
    EXPECT_EQ(shapes->getObject(), &c);
    shapes.reset(three.getTypedChildrenIterator<EshShape>(1, 7, 0));
    EXPECT_EQ(shapes->getObject(), &c);
    // An object that has the type id but not the class comes back as null.
    ListCreator fake({&d});
    std::unique_ptr<EshIterator<EshShape>> wrong(fake.getTypedChildrenIterator<EshShape>(0, 6, 0));
    EXPECT_FALSE(wrong->isAtEnd());
    EXPECT_EQ(wrong->getObject(), nullptr);
}

TEST(EshIterator, NullWalks)
{
    NullEshChildrenIteratorCreator none;
    std::unique_ptr<EshIterator<EshObject>> walk(none.getChildrenIterator());
    EXPECT_TRUE(walk->isAtEnd());
    EXPECT_EQ(walk->getObject(), nullptr);
    EXPECT_EQ(walk->getChildrenIterator(), nullptr);
    walk->advance();
    EXPECT_TRUE(walk->isAtEnd());
    std::unique_ptr<EshIterator<EshShape>> typed(none.getTypedChildrenIterator<EshShape>(2, 7, 3));
    EXPECT_TRUE(typed->isAtEnd());
}

}  // namespace esh_iterator_test
