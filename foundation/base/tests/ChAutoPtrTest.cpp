/*
 * Checks when the owning holder ChAutoPtr deletes its object, when it gives the object away and in
 * which order that happens. Logged objects write their name into a Log when they die, so comparing
 * the log shows which objects are gone and in what sequence. Each log is declared before the
 * holders that use it, because destructors running at the end of a scope still write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/containers/tests/Tracked.h"

namespace ch_auto_ptr_test {

using Log = std::vector<std::string>;

static_assert(sizeof(ChAutoPtr<int>) == sizeof(int*), "a holder is its one pointer");

TEST(ChAutoPtr, EmptyHolderDeletesNothingAndSetValueRules)
{
    Log log;
    {
        ChAutoPtr<Logged> empty;
        EXPECT_EQ(empty.getValue(), nullptr);
        empty.setValue(nullptr); // null on empty: nothing
        EXPECT_EQ(empty.getValue(), nullptr);
    }
    EXPECT_TRUE(log.empty());

    Logged* a = new Logged(log, "a");
    ChAutoPtr<Logged> h(a);
    h.setValue(a); // the pointer already held: nothing deleted
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(h.getValue(), a);

    h = static_cast<Logged*>(nullptr); // null on an owning holder deletes
    EXPECT_EQ(log, Log({"a"}));
    EXPECT_EQ(h.getValue(), nullptr);
}

// The old object dies before the new pointer is stored: its destructor, reading
// the holder, still sees itself.
struct PeekAtHolder
{
    // Both members refer to the test's own variables, so the destructor sees the holder as it
    // stands at that moment and can leave its finding behind after the object is gone.
    ChAutoPtr<PeekAtHolder>*& holder;
    PeekAtHolder*& seen;
    PeekAtHolder(ChAutoPtr<PeekAtHolder>*& h, PeekAtHolder*& s) : holder(h), seen(s) {}
    ~PeekAtHolder() { seen = holder->getValue(); }
};

TEST(ChAutoPtr, OldObjectDeletedBeforeNewPointerStored)
{
    ChAutoPtr<PeekAtHolder>* where = nullptr;
    PeekAtHolder* seen = nullptr;
    ChAutoPtr<PeekAtHolder> h;
    where = &h;
    PeekAtHolder* first = new PeekAtHolder(where, seen);
    h.setValue(first);
    // The first object dies inside this call. Had the new pointer been stored beforehand, seen
    // would be the second object.
    h.setValue(new PeekAtHolder(where, seen));
    EXPECT_EQ(seen, first);
    PeekAtHolder* second = h.getValue();
    h.setValue(nullptr);
    EXPECT_EQ(seen, second);
}

TEST(ChAutoPtr, TransferBetweenHolders)
{
    Log log;
    Logged* a = new Logged(log, "a");
    Logged* b = new Logged(log, "b");

    ChAutoPtr<Logged> ha(a);
    ChAutoPtr<Logged>& same = ha;
    ha = same; // self-assignment keeps the object
    EXPECT_EQ(ha.getValue(), a);
    EXPECT_TRUE(log.empty());

    ChAutoPtr<Logged> hb(b);
    hb = ha; // owning into owning: target's old object deleted
    EXPECT_EQ(log, Log({"b"}));
    EXPECT_EQ(hb.getValue(), a);
    EXPECT_EQ(ha.getValue(), nullptr);

    ChAutoPtr<Logged> empty;
    // Assigning an empty holder is no no-op: the target still deletes what it held, so "a" joins
    // the log after "b".
    hb = empty; // empty into owning: both end empty
    EXPECT_EQ(log, Log({"b", "a"}));
    EXPECT_EQ(hb.getValue(), nullptr);

    ChAutoPtr<Logged> hc(new Logged(log, "c"));
    ChAutoPtr<Logged> hd(hc); // copy construction from a non-const holder transfers
    EXPECT_EQ(hc.getValue(), nullptr);
    ASSERT_NE(hd.getValue(), nullptr);
    EXPECT_EQ(hd->m_name, "c");
}

TEST(ChAutoPtr, PassByValueTakesOwnershipAndDerivedDestructorRuns)
{
    Log log;
    // The parameter is built by the transferring copy, which empties the caller's holder, and its
    // destructor deletes the object by the time the call is over.
    auto sink = [](ChAutoPtr<Logged> h) { (void)h; };
    ChAutoPtr<LoggedDerived> hd(new LoggedDerived(log, "d"));
    sink(hd);
    EXPECT_EQ(hd.getValue(), nullptr);
    // The derived part logs first and the base part second, which shows that deletion through a
    // Logged pointer reaches the derived destructor.
    EXPECT_EQ(log, Log({"derived d", "d"}));
}

TEST(ChAutoPtr, GuardDeletesOnceOnThrowAndReleaseHandsOver)
{
    Log log;
    std::vector<Logged*> owner;
    auto build = [&](bool fail) {
        ChAutoPtr<Logged> guard(new Logged(log, fail ? "lost" : "kept"));
        if (fail)
            throw CsException(1);
        // The pointer is stored before the guard lets go: if push_back threw, the guard would
        // still own the object and delete it.
        owner.push_back(guard.getValue());
        guard.releaseValue();
    };
    EXPECT_THROW(build(true), CsException);
    EXPECT_EQ(log, Log({"lost"}));
    build(false);
    EXPECT_EQ(log, Log({"lost"}));
    ASSERT_EQ(owner.size(), 1u);
    // After releaseValue nobody deletes the object automatically, so the test has to, and "kept"
    // appears only now.
    delete owner[0];
    EXPECT_EQ(log, Log({"lost", "kept"}));
}

TEST(ChAutoPtr, Downcasts)
{
    Log log;
    LoggedDerived d(log, "d");
    Logged* base = &d;
    EXPECT_EQ((ChDOWNCAST<Logged, LoggedDerived>(base)), &d);
    EXPECT_EQ((ChDOWNCAST<Logged, LoggedDerived>(static_cast<Logged*>(nullptr))), nullptr);
    const Logged* cbase = base;
    auto cd = ChDOWNCAST_CONST<Logged, LoggedDerived>(cbase);
    static_assert(std::is_same<decltype(cd), const LoggedDerived*>::value, "stays const");
    EXPECT_EQ(cd, &d);
}

}  // namespace ch_auto_ptr_test
