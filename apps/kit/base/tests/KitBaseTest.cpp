// The kit's foundation slice: the observer set during a walk, references
// by identity, timers that do not keep their targets, whole-pixel sizes.
#include "apps/kit/base/ZVObjectRef.h"
#include "apps/kit/base/ZVObserverSet.h"
#include "apps/kit/base/ZVSizeValue.h"
#include "apps/kit/base/ZVTimer.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace kit_base_test {

// The set takes plain pointers to its members, so a bare struct will do, and the observers are
// locals that live until the test ends.
struct Observer
{
    std::string name;
};

// Traces one walk with changes: a removes itself and adds c, yet the walk still visits a and b,
// giving "ab". The changes show in the next walk, giving "bc".
TEST(ZVObserverSet, ChangesDuringAWalkGoToACopy)
{
    ZVObserverSet<Observer> set;
    Observer a{"a"}, b{"b"}, c{"c"};
    EXPECT_TRUE(set.isEmpty());
    set.addObject(&a);
    set.addObject(&b);
    std::string walked;
    // Held by reference, so the loop runs over the very array the set handed out. Were it changed
    // in place, removing a could skip b, and adding c could move the storage under the loop.
    const auto& members = set.beginEnumeration();
    for (Observer* o : members)
    {
        walked += o->name;
        if (o == &a)
        {
            set.removeObject(&a); // removes itself
            set.addObject(&c);    // and adds another
        }
    }
    EXPECT_EQ(walked, "ab") << "the walked array never changes";
    set.endEnumeration();
    walked.clear();
    // The later walk shows both edits at once, and in order: b closes up to the front and c stands
    // at the end.
    for (Observer* o : set.beginEnumeration())
        walked += o->name;
    set.endEnumeration();
    EXPECT_EQ(walked, "bc");

    // No change during a walk: the same array is kept.
    const auto* before = set.currentMembers();
    // A walk with no change must cost no copy, which the unmoved address of the array shows.
    set.beginEnumeration();
    EXPECT_FALSE(set.isEmpty());
    set.endEnumeration();
    EXPECT_EQ(set.currentMembers(), before);
    set.removeObject(&b);
    set.removeObject(&c);
    set.removeObject(&c); // absent: nothing
    EXPECT_TRUE(set.isEmpty());
}

// References count as equal when they name the same object, whatever its content: x and y both
// hold 0 and still differ.
TEST(ZVObjectRef, IdentityAndHash)
{
    int x = 0, y = 0;
    ZVObjectRef rx(&x), rx2(&x), ry(&y), none;
    EXPECT_EQ(rx, rx2);
    EXPECT_NE(rx, ry);
    EXPECT_EQ(none.object(), nullptr);
    const uintptr_t a = reinterpret_cast<uintptr_t>(&x);
    // Two shifted views of the address are mixed and cut to 16 bits. For address 0x40010 the parts
    // are 1 and 0x10004, their exclusive or is 0x10005, and the hash is 5.
    EXPECT_EQ(rx.hash(), uint32_t(((a >> 18) ^ (a >> 2)) & 0xFFFF));
    std::unordered_map<ZVObjectRef, int> map;
    map[rx] = 1;
    map[ry] = 2;
    // rx2 names x as rx does, so this overwrites the 1 stored under rx; the map keeps two entries.
    map[rx2] = 3;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[ZVObjectRef(&x)], 3);
    // rfind with position 0 can match only at the very start, so it serves as a prefix test.
    EXPECT_EQ(rx.description("View").rfind("ZVObjectRef(0x", 0), 0u);
    EXPECT_NE(rx.description("View").find(" : View)"), std::string::npos);
}

class Target : public pf::Object
{
public:
    std::vector<double> fired;
    // Points into the timer that holds the value, so it must not be followed once that timer is
    // gone; the test only compares it with null.
    const pf::Value* userInfo = nullptr;
    void timerFired(ZVTimer& t)
    {
        // Notes the time on the installed clock, so a test can check when a fire came as well as
        // how many there were.
        fired.push_back(pf::Clock::current().now());
        userInfo = &t.userInfo();
    }
};

TEST(ZVTimer, FiresItsTargetWithoutKeepingIt)
{
    // Time moves only by advance(), which makes the fire times exact. The clock is a local, so it
    // has to be uninstalled before the test returns.
    pf::VirtualClock clock;
    clock.install();
    // The downcast holds because the timers below are all made with a Target.
    auto call = [](pf::Object& target, ZVTimer& t) { static_cast<Target&>(target).timerFired(t); };
    {
        // One-shot: fires once, then the run loop lets the timer go.
        pf::Ref<Target> target = pf::make<Target>();
        pf::Weak<ZVTimer> weak;
        {
            // The inner scope drops the test's own reference, leaving the timer to whatever the
            // run loop holds.
            pf::Ref<ZVTimer> t = ZVTimer::create(0.5, target, call, pf::Value(int64_t(7)), false);
            weak = t;
            EXPECT_TRUE(t->isValid());
            EXPECT_DOUBLE_EQ(t->timeInterval(), 0.5);
        }
        EXPECT_FALSE(weak.expired()) << "scheduled: kept by the run loop";
        clock.advance(1);
        ASSERT_EQ(target->fired.size(), 1u);
        // The clock reads 0.5 during the fire, the time it was due, though advance() was asked for
        // a whole second.
        EXPECT_DOUBLE_EQ(target->fired[0], 0.5);
        ASSERT_NE(target->userInfo, nullptr);
        EXPECT_TRUE(weak.expired()) << "a fired one-shot timer is let go";
    }
    {
        // Repeating, its target gone: nothing is called and nothing kept
        // the target alive; invalidate lets the timer go.
        pf::Weak<Target> weakTarget;
        pf::Ref<ZVTimer> t;
        {
            // The target's one strong reference ends with this scope; a timer holding another
            // would keep weakTarget from expiring.
            pf::Ref<Target> target = pf::make<Target>();
            weakTarget = target;
            t = ZVTimer::create(0.1, target, call, pf::Value(), true);
        }
        EXPECT_TRUE(weakTarget.expired());
        clock.advance(0.35);
        EXPECT_TRUE(t->isValid());
        pf::Weak<ZVTimer> weak = t;
        // Two references remain, the run loop's and t. Both must go before the weak one expires.
        t->invalidate();
        t.reset();
        EXPECT_TRUE(weak.expired());
    }
    {
        pf::Ref<Target> target = pf::make<Target>();
        pf::Ref<ZVTimer> t = ZVTimer::create(0.1, target, call, pf::Value(), true);
        clock.advance(0.35);
        // Fires fall due near 0.1, 0.2 and 0.3. Stopping at 0.35, midway to the next, keeps
        // rounding of the sums from changing the count.
        EXPECT_EQ(target->fired.size(), 3u);
        t->invalidate();
        clock.advance(1);
        EXPECT_EQ(target->fired.size(), 3u);
    }
    pf::RunLoop::main().runUntilIdle();
    pf::Clock::install(nullptr);
}

TEST(ZVSizeValue, EqualityHashAndConversion)
{
    EXPECT_FALSE(ZVSizeValue(10, 20) == ZVSizeValue(10, 30)) << "heights count too";
    EXPECT_TRUE(ZVSizeValue(10, 20) == ZVSizeValue(10, 20));
    EXPECT_EQ(ZVSizeValue(10, 20).hash(), ZVSizeValue(10, 20).hash());
    EXPECT_EQ(ZVSizeValue(10, 20).hash(), 200u);
    EXPECT_TRUE(ZVSizeValue().isEqualToZVSize(ZVSize{0, 0}));
    // Products are rounded with halves going up, then held to the 32-bit range: 10.25 x 2 = 20.5
    // gives 21, -3 gives 0 and 1e12 gives the largest value.
    struct Case
    {
        double w, h, scale;
        uint32_t pw, ph;
    } cases[] = {
        {10.25, 10.75, 2, 21, 22},
        {2.4999999, 1, 1, 3, 1}, // the product in single precision is 2.5 exactly
        {0.2, 0.24, 1, 0, 0},
        {-3, 1e12, 1, 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        const ZVSize s = ZVSizeFromCGSize(pf::Size{c.w, c.h}, c.scale);
        EXPECT_EQ(s.width, c.pw) << c.w;
        EXPECT_EQ(s.height, c.ph) << c.h;
    }
    EXPECT_TRUE(ZVSizeValue::withWidthHeightScale(10.25, 10.75, 2).isEqualToZVSize(ZVSize{21, 22}));
    // The comparison scales and rounds the point size in the same way, so 10.25 x 10.75 at scale 2
    // equals 21 x 22.
    EXPECT_TRUE(ZVSizeValue(21, 22).isEqualToCGSize(pf::Size{10.25, 10.75}, 2));
}

} // namespace kit_base_test
