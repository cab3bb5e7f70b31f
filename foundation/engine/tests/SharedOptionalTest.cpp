#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/Smart_ptr.h"

namespace shared_optional_test {

using ORX::ObjectOrNothing;
using ORX::Smart_ptr;

namespace {

std::vector<std::string> g_log;

struct Shared : ChAutoPointable, ORX::RefCount
{
    explicit Shared(std::string n) : name(std::move(n)) {}
    ~Shared() override { g_log.push_back(name); }
    std::string name;
    Smart_ptr<Shared> next; // lets an object hold the pointer that replaces it
};

struct SharedDerived : Shared
{
    explicit SharedDerived(std::string n) : Shared(std::move(n)) {}
    ~SharedDerived() override { g_log.push_back("derived " + name); }
};

// Counts what happens to optional values.
struct Probe
{
    static int copies, assigns, destroys;
    static void reset() { copies = assigns = destroys = 0; }
    int v;
    explicit Probe(int x) : v(x) {}
    Probe(const Probe& o) : v(o.v) { ++copies; }
    Probe& operator=(const Probe& o)
    {
        v = o.v;
        ++assigns;
        return *this;
    }
    ~Probe() { ++destroys; }
};
int Probe::copies, Probe::assigns, Probe::destroys;

} // namespace

TEST(Smart_ptr, CountsAndDeletesOnce)
{
    g_log.clear();
    Smart_ptr<Shared> none;
    none.release();
    EXPECT_EQ(none.get(), nullptr);
    none = Smart_ptr<Shared>();

    Shared* raw = new SharedDerived("a");
    EXPECT_EQ(raw->refCount(), 0);
    {
        Smart_ptr<Shared> p(raw);
        Smart_ptr<Shared> q(p);
        EXPECT_EQ(raw->refCount(), 2);
        q = p; // same object: unchanged
        EXPECT_EQ(raw->refCount(), 2);
        p.release();
        EXPECT_EQ(p.get(), nullptr);
        EXPECT_TRUE(g_log.empty());
        EXPECT_EQ(q->name, "a");
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived a", "a"}));

    g_log.clear();
    Smart_ptr<Shared> p(new Shared("old"));
    Smart_ptr<Shared> other(new Shared("new"));
    p = other; // drops the last reference of the old object
    EXPECT_EQ(g_log, std::vector<std::string>{"old"});
    EXPECT_EQ(other->refCount(), 2);

    Smart_ptr<const Shared, ORX::sp_traits_const<Shared>> c(other.get());
    EXPECT_EQ(other->refCount(), 3);
    c.release();
    EXPECT_EQ(other->refCount(), 2);
}

TEST(Smart_ptr, AssignFromPointerInsideTheReleasedObject)
{
    g_log.clear();
    Smart_ptr<Shared> p(new Shared("outer"));
    p->next = Smart_ptr<Shared>(new Shared("inner"));
    p = p->next; // the source dies with the object being released
    EXPECT_EQ(g_log, std::vector<std::string>{"outer"});
    ASSERT_NE(p.get(), nullptr);
    EXPECT_EQ(p->name, "inner");
    EXPECT_EQ(p->refCount(), 1);

    // A copy of a shared object starts without references.
    Shared copy(*p);
    EXPECT_EQ(copy.refCount(), 0);
}

TEST(ObjectOrNothing, ConstructionSetAndEmptying)
{
    Probe::reset();
    ObjectOrNothing<Probe> empty;
    EXPECT_FALSE(empty.hasValue());
    EXPECT_EQ(empty.get(), nullptr);
    ObjectOrNothing<Probe> fromNull(static_cast<const Probe*>(nullptr));
    EXPECT_FALSE(fromNull.hasValue());
    EXPECT_EQ(Probe::copies, 0); // nothing constructed while empty

    const Probe seven(7);
    ObjectOrNothing<Probe> held(seven);
    ASSERT_TRUE(held.hasValue());
    EXPECT_EQ(held.get()->v, 7);
    EXPECT_NE(held.get(), &seven);

    Probe::reset();
    Probe* where = held.get();
    held.set(Probe(8)); // assigns in place
    EXPECT_EQ(Probe::assigns, 1);
    EXPECT_EQ(Probe::copies, 0);
    EXPECT_EQ(held.get(), where);
    EXPECT_EQ(held.get()->v, 8);

    Probe::reset();
    empty.set(seven); // constructs
    EXPECT_EQ(Probe::copies, 1);
    EXPECT_EQ(Probe::assigns, 0);

    Probe::reset();
    held = fromNull; // empties: one destructor
    EXPECT_FALSE(held.hasValue());
    EXPECT_EQ(Probe::destroys, 1);
    held = fromNull; // empty into empty: nothing
    EXPECT_EQ(Probe::destroys, 1);
    held = &seven;
    EXPECT_EQ(held.get()->v, 7);
    held = static_cast<const Probe*>(nullptr);
    EXPECT_FALSE(held.hasValue());

    ObjectOrNothing<Probe> copy(empty);
    EXPECT_EQ(copy.get()->v, 7);
    ObjectOrNothing<Probe>& same = copy;
    copy = same;
    EXPECT_EQ(copy.get()->v, 7);
}

TEST(ObjectOrNothing, NestedStatesStayDistinct)
{
    typedef ObjectOrNothing<int> I1;
    typedef ObjectOrNothing<I1> I2;
    typedef ObjectOrNothing<I2> I3;

    I2 outerEmpty;
    I2 innerEmpty;
    innerEmpty.set(I1());
    I2 both(I1(5));
    EXPECT_FALSE(outerEmpty.hasValue());
    ASSERT_TRUE(innerEmpty.hasValue());
    EXPECT_FALSE(innerEmpty.get()->hasValue());
    ASSERT_TRUE(both.get()->hasValue());
    EXPECT_EQ(*both.get()->get(), 5);

    both.set(I1()); // outer stays present, inner becomes empty
    ASSERT_TRUE(both.hasValue());
    EXPECT_FALSE(both.get()->hasValue());

    I3 three;
    three.set(I2(I1(9)));
    EXPECT_EQ(*three.get()->get()->get(), 9);
    three.set(I2());
    ASSERT_TRUE(three.hasValue());
    EXPECT_FALSE(three.get()->hasValue());

    ObjectOrNothing<std::string> s(std::string(100, 'x'));
    s.set(std::string("short"));
    EXPECT_EQ(*s.get(), "short");
}

}  // namespace shared_optional_test
