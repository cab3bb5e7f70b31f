#include "foundation/base/CsException.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfFreeMemory.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test runs on its own virtual clock, with the main loop drained.
class RuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.install();
        pf::RunLoop::main().runUntilIdle();
    }
    void TearDown() override
    {
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
};

TEST_F(RuntimeTest, TimersFireByDateThenCreation)
{
    std::string order;
    auto a = pf::Timer::scheduled(2, false, [&](pf::Timer&) { order += 'a'; });
    auto b = pf::Timer::scheduled(1, false, [&](pf::Timer&) { order += 'b'; });
    auto c = pf::Timer::scheduled(2, false, [&](pf::Timer&) { order += 'c'; });
    auto d = pf::Timer::scheduled(1, false, [&](pf::Timer&) { order += 'd'; });
    EXPECT_EQ(b->fireDate(), 1);
    clock.advance(0.5);
    EXPECT_EQ(order, "");
    clock.advance(5);
    EXPECT_EQ(order, "bdac");
    EXPECT_FALSE(a->isValid());
    EXPECT_FALSE(d->isValid());
}

// Free memory is given back once, a second after the last of several asks
// (a screen closing, then another); an ask after that gives it back again.
TEST_F(RuntimeTest, FreeMemoryGivenBackOnceASecondAfterTheLastAsk)
{
    const int before = pf::FreeMemory::timesGivenBack();
    pf::FreeMemory::giveBackSoon();
    clock.advance(0.6);
    pf::FreeMemory::giveBackSoon();
    clock.advance(0.6);
    EXPECT_EQ(pf::FreeMemory::timesGivenBack(), before);
    clock.advance(0.5);
    EXPECT_EQ(pf::FreeMemory::timesGivenBack(), before + 1);
    clock.advance(5);
    EXPECT_EQ(pf::FreeMemory::timesGivenBack(), before + 1);
    pf::FreeMemory::giveBackSoon();
    clock.advance(pf::FreeMemory::kDelay);
    EXPECT_EQ(pf::FreeMemory::timesGivenBack(), before + 2);
    EXPECT_GT(pf::FreeMemory::residentBytes(), 0u);
}

// The heap's bytes in use follow a large block's allocation and release,
// whichever heap serves the program (the address or thread checker's under
// either compiler, else the C library's).
TEST(FreeMemoryHeap, BytesInUseFollowABlock)
{
    const uint64_t size = 16u << 20;
    const uint64_t before = pf::FreeMemory::heapBytesInUse();
    std::unique_ptr<char[]> block(new char[size]);
    block[0] = 1;
    block[size - 1] = 1;
    const uint64_t held = pf::FreeMemory::heapBytesInUse();
    EXPECT_GE(held, before + size);
    block.reset();
    EXPECT_LE(pf::FreeMemory::heapBytesInUse() + size, held + (1u << 20));
    bool addressChecked = false;
#if defined(__SANITIZE_ADDRESS__)
    addressChecked = true;
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    addressChecked = true;
#endif
#endif
    EXPECT_EQ(addressChecked, pf::FreeMemory::heapIsTheAddressCheckers());
}

TEST_F(RuntimeTest, RepeatingTimerSkipsMissedFires)
{
    // Each row: the advances, then the times the timer saw (interval 1 from 0).
    struct Case
    {
        std::vector<double> steps;
        std::vector<double> fires;
    } cases[] = {
        {{3.5}, {1, 2, 3}},        // advancing fires each multiple at its own time
        {{0.5, 0.5, 0.5}, {1}},    // not before the date
        {{10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases)
    {
        pf::VirtualClock local;
        local.install();
        std::vector<double> fires;
        auto t = pf::Timer::scheduled(1, true, [&](pf::Timer&) { fires.push_back(local.now()); });
        for (double s : c.steps)
            local.advance(s);
        EXPECT_EQ(fires, c.fires);
        t->invalidate();
    }
    clock.install();

    // An interval that is no binary fraction (a frame, 1/60 s) fires once
    // at each multiple, however the advances fall: rounding once put a
    // multiple a hair after the time it fired at, and it fired again.
    {
        pf::VirtualClock local;
        local.install();
        local.advance(0.2);
        int count = 0;
        double last = -1;
        bool twice = false;
        auto frames = pf::Timer::scheduled(1.0 / 60, true, [&](pf::Timer&) {
            twice = twice || local.now() - last < 1.0 / 120;
            last = local.now();
            ++count;
        });
        local.advance(0.5);
        local.advance(2.5);
        EXPECT_EQ(count, 180);
        EXPECT_FALSE(twice);
        frames->invalidate();
    }
    clock.install();

    // A loop that comes late (the clock jumped without running it) fires
    // once, then at the next multiple: no burst.
    std::vector<double> fires;
    auto t = pf::Timer::scheduled(1, true, [&](pf::Timer&) { fires.push_back(clock.now()); });
    clock.setNow(clock.now() + 4.5);
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(fires.size(), 1u);
    EXPECT_DOUBLE_EQ(t->fireDate(), 5);
    clock.advance(0.5);
    EXPECT_EQ(fires.size(), 2u);
    t->invalidate();
}

TEST_F(RuntimeTest, TimerOperations)
{
    int count = 0;
    // Invalidating inside its own callback stops it.
    auto t = pf::Timer::scheduled(1, true, [&](pf::Timer& self) {
        if (++count == 2)
            self.invalidate();
    });
    clock.advance(10);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(t->isValid());

    // fire() calls at once; a repeating timer keeps its date, a one-shot one ends.
    int hits = 0;
    auto r = pf::Timer::scheduled(5, true, [&](pf::Timer&) { ++hits; });
    r->fire();
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(r->isValid());
    EXPECT_DOUBLE_EQ(r->fireDate(), clock.now() + 5);
    // A new fire date moves the multiples with it.
    r->setFireDate(clock.now() + 0.25);
    clock.advance(0.25);
    EXPECT_EQ(hits, 2);
    EXPECT_DOUBLE_EQ(r->fireDate(), clock.now() + 5);
    r->invalidate();
    auto once = pf::Timer::scheduled(1, false, [&](pf::Timer&) { ++hits; });
    once->fire();
    EXPECT_FALSE(once->isValid());
    clock.advance(2);
    EXPECT_EQ(hits, 3);

    // An unscheduled timer waits for schedule().
    auto later = pf::Timer::create(1, false, [&](pf::Timer&) { ++hits; });
    clock.advance(2);
    EXPECT_EQ(hits, 3);
    later->setFireDate(clock.now() + 1);
    later->schedule();
    clock.advance(1);
    EXPECT_EQ(hits, 4);
}

TEST_F(RuntimeTest, PerformsRunOnLaterTurns)
{
    pf::RunLoop& loop = pf::RunLoop::main();
    std::string order;
    loop.performAfter(0, [&] { order += 'z'; });
    EXPECT_EQ(order, "");
    loop.perform([&] {
        order += 'p';
        loop.perform([&] { order += 'q'; });
    });
    EXPECT_EQ(order, "");
    loop.runOnce();
    EXPECT_EQ(order, "pz"); // q was posted during the turn
    loop.runUntilIdle();
    EXPECT_EQ(order, "pzq");
    loop.performAfter(1.5, [&] { order += '!'; });
    clock.advance(1.4);
    EXPECT_EQ(order, "pzq");
    clock.advance(0.1);
    EXPECT_EQ(order, "pzq!");
    // On the main thread performAndWait runs at once.
    loop.performAndWait([&] { order += 'w'; });
    EXPECT_EQ(order, "pzq!w");
}

TEST(RunLoopSystemClock, WorkerWakesAnIdleLoop)
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    bool done = false;
    int fromWorker = 0;
    std::thread worker([&] {
        loop.performAndWait([&] { fromWorker = 7; });
        loop.perform([&] { done = true; });
    });
    // Waits in poll without a timer: only the worker's wake-up ends each wait.
    while (!done)
        loop.runOnce(60);
    worker.join();
    EXPECT_EQ(fromWorker, 7);

    // A file descriptor source: the pipe's data is read on the main thread.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    int id = loop.addSource(fds[0], POLLIN, [&](short) {
        char buf[8];
        ssize_t n = read(fds[0], buf, sizeof buf);
        got.append(buf, n > 0 ? size_t(n) : 0);
    });
    std::thread writer([&] { ASSERT_EQ(write(fds[1], "hi", 2), 2); });
    while (got.size() < 2)
        loop.runOnce(60);
    writer.join();
    loop.removeSource(id);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(got, "hi");
}

// A worker thread and an operation queue post into the main loop, by
// perform, performAfter and performAndWait, while the loop fires a repeating
// timer and a timer that posts: every post runs once, on the main thread, in
// the order each thread posted it. Under ThreadSanitizer (tools/test
// --threads) this is where the posting threads meet the loop's queue, its
// timers and its wake-up.
TEST(RunLoopSystemClock, PostsFromThreadsWhileTimersFire)
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    constexpr int kPosts = 400;
    std::vector<int> fromThread, fromQueue;
    int delayed = 0, waited = 0, ticks = 0, offMain = 0;
    auto timer = pf::Timer::scheduled(0.001, true, [&](pf::Timer&) {
        ++ticks;
        loop.perform([&] { offMain += pf::RunLoop::isMainThread() ? 0 : 1; });
    });
    std::atomic<int> finished{0};
    auto worker = pf::Thread::create([&](pf::Thread&) {
        for (int i = 0; i < kPosts; ++i)
        {
            loop.perform([&, i] { fromThread.push_back(i); });
            if (i % 50 == 0)
                loop.performAndWait([&] { ++waited; });
        }
        ++finished;
    });
    pf::OperationQueue queue(2);
    for (int i = 0; i < kPosts; ++i)
        queue.addOperation([&, i](pf::Operation&) {
            loop.performAfter(0, [&] { ++delayed; });
            loop.perform([&, i] { fromQueue.push_back(i); });
        });
    auto waiter = pf::Thread::create([&](pf::Thread&) {
        queue.waitUntilAllOperationsAreFinished();
        ++finished;
    });
    worker->start();
    waiter->start();
    // A few of the timer's fires too, however fast the posts are taken.
    while (finished.load() < 2 || fromThread.size() < size_t(kPosts) || delayed < kPosts || ticks < 3)
        loop.runOnce(0.01);
    timer->invalidate();
    worker->join();
    waiter->join();
    loop.runUntilIdle();
    EXPECT_EQ(waited, kPosts / 50);
    EXPECT_EQ(delayed, kPosts);
    EXPECT_EQ(offMain, 0);
    std::vector<int> all(kPosts);
    for (int i = 0; i < kPosts; ++i)
        all[size_t(i)] = i;
    EXPECT_EQ(fromThread, all);
    // The queue is two wide: two operations may post in either order.
    std::vector<int> sorted = fromQueue;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, all);
}

TEST(RunLoopSystemClock, EntriesOffTheMainThreadThrow1004)
{
    int code = 0;
    std::thread worker([&] {
        try
        {
            pf::RunLoop::main().runOnce();
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
    });
    worker.join();
    EXPECT_EQ(code, 1004);
}

TEST_F(RuntimeTest, NotificationFiltersAndRemovalDuringPost)
{
    pf::NotificationCenter center;
    int objA = 0, objB = 0;
    std::vector<std::string> heard;
    auto any = center.addObserver("", nullptr, [&](const pf::Notification& n) { heard.push_back("any:" + n.name); });
    auto named = center.addObserver("Go", nullptr, [&](const pf::Notification& n) {
        heard.push_back("go:" + std::to_string(n.userInfo[u"k"].toInt()));
    });
    auto ofA = center.addObserver("Go", &objA, [&](const pf::Notification&) { heard.push_back("goA"); });
    center.post("Go", &objB, pf::Value(pf::Value::Dictionary{{u"k", pf::Value(5)}}));
    EXPECT_EQ(heard, (std::vector<std::string>{"any:Go", "go:5"}));
    heard.clear();
    center.post("Stop", &objA);
    EXPECT_EQ(heard, (std::vector<std::string>{"any:Stop"}));
    heard.clear();
    center.post("Go", &objA);
    EXPECT_EQ(heard, (std::vector<std::string>{"any:Go", "go:0", "goA"}));

    // The first observer removes the later one and adds another: neither the
    // removed nor the added one is called in this post.
    pf::NotificationCenter c2;
    std::string log;
    pf::NotificationCenter::TokenRef second, added;
    auto first = c2.addObserver("N", nullptr, [&](const pf::Notification&) {
        log += '1';
        c2.removeObserver(second);
        if (!added)
            added = c2.addObserver("N", nullptr, [&](const pf::Notification&) { log += '3'; });
    });
    second = c2.addObserver("N", nullptr, [&](const pf::Notification&) { log += '2'; });
    c2.post("N");
    EXPECT_EQ(log, "1");
    c2.post("N");
    EXPECT_EQ(log, "113");
    // Removal by owner.
    int owner = 0;
    c2.addObserver("N", nullptr, [&](const pf::Notification&) { log += 'o'; }, &owner);
    c2.removeObserver(&owner);
    c2.post("N");
    EXPECT_EQ(log, "11313");
}

TEST(OperationQueueTest, SerialOrderWideQueueAndCancel)
{
    std::vector<int> order;
    std::mutex m;
    {
        pf::OperationQueue serial(1);
        pf::ConditionLock gate(0);
        serial.addOperation([&](pf::Operation&) { gate.lockWhenCondition(1); gate.unlock(); });
        std::vector<pf::Ref<pf::Operation>> ops;
        for (int i = 0; i < 6; ++i)
            ops.push_back(serial.addOperation([&, i](pf::Operation&) {
                std::lock_guard<std::mutex> l(m);
                order.push_back(i);
            }));
        ops[2]->cancel();
        ops[4]->cancel();
        gate.lock();
        gate.unlockWithCondition(1);
        serial.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 5}));
        EXPECT_TRUE(ops[2]->isFinished());
        EXPECT_EQ(serial.operationCount(), 0u);
    }
    // A queue three wide runs three at once: each waits for the others.
    pf::OperationQueue wide(3);
    std::atomic<int> arrived{0};
    std::atomic<int> most{0};
    for (int i = 0; i < 3; ++i)
        wide.addOperation([&](pf::Operation&) {
            int now = ++arrived;
            // A plain load-then-store could lose the highest count to a later, lower one.
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            while (arrived.load() < 3)
                std::this_thread::yield();
        });
    wide.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(most.load(), 3);
    // cancelAllOperations: those not started never run.
    pf::OperationQueue q(1);
    pf::ConditionLock gate(0);
    std::atomic<int> ran{0};
    q.addOperation([&](pf::Operation&) { gate.lockWhenCondition(1); gate.unlock(); });
    for (int i = 0; i < 4; ++i)
        q.addOperation([&](pf::Operation&) { ++ran; });
    q.cancelAllOperations();
    gate.lock();
    gate.unlockWithCondition(1);
    q.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 0);
}

TEST(ThreadTest, CancelFlagWillExitAndLocks)
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    std::atomic<const void*> exited{nullptr};
    auto token = center.addObserver(pf::Thread::kWillExitNotification, nullptr,
                                    [&](const pf::Notification& n) { exited = n.object; });
    std::atomic<int> loops{0};
    auto t = pf::Thread::create([&](pf::Thread& self) {
        EXPECT_EQ(pf::Thread::current(), &self);
        EXPECT_FALSE(pf::Thread::isMainThread());
        while (!self.isCancelled())
            ++loops, std::this_thread::yield();
    });
    t->start();
    while (loops.load() == 0)
        std::this_thread::yield();
    t->cancel();
    t->join();
    EXPECT_TRUE(t->isFinished());
    EXPECT_EQ(exited.load(), t.get());
    center.removeObserver(token);

    pf::Lock lock;
    pf::RecursiveLock rlock;
    pf::Clock system;
    lock.lock();
    bool other = true;
    std::thread([&] { other = lock.tryLock() || lock.lockBeforeDate(system.now() + 0.01); }).join();
    EXPECT_FALSE(other);
    lock.unlock();
    EXPECT_TRUE(lock.lockBeforeDate(system.now() + 1));
    lock.unlock();
    EXPECT_TRUE(rlock.tryLock());
    EXPECT_TRUE(rlock.tryLock());
    rlock.unlock();
    rlock.unlock();
    pf::ConditionLock cl(3);
    EXPECT_FALSE(cl.tryLockWhenCondition(2));
    EXPECT_FALSE(cl.lockWhenConditionBeforeDate(2, system.now() + 0.01));
    EXPECT_TRUE(cl.tryLockWhenCondition(3));
    cl.unlockWithCondition(2);
    EXPECT_EQ(cl.condition(), 2);
}

// The threads of this process, as the system lists them.
size_t processThreadCount()
{
    size_t n = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
            n += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return n;
}

// The process's thread count once it has come down to `expected`, or what
// it still is after many tries: a joined thread has ended for its joiner as
// soon as the system clears its id, a moment before the system lets go of its
// task, so a count taken right after the join may still include it.
size_t processThreadCountSettledAt(size_t expected)
{
    size_t n = processThreadCount();
    for (int tries = 0; n != expected && tries < 10000; ++tries)
    {
        pf::Thread::sleepFor(0.001);
        n = processThreadCount();
    }
    return n;
}

// Ends a thread slowly, after its body has returned (as the C++ runtime's
// and the sanitizers' own end of a thread may take its time).
struct SlowThreadEnd
{
    std::atomic<bool>* ended = nullptr;
    ~SlowThreadEnd()
    {
        pf::Thread::sleepFor(0.05);
        if (ended)
            *ended = true;
    }
};
thread_local SlowThreadEnd t_slowThreadEnd;

// What a program does before it returns: workers whose owners let them go
// while they ran (their objects end on their own threads) are waited for and
// joined, and one waiting for the main thread (performAndWait) finishes
// because the main loop turns meanwhile; while they are held, the bound ends
// the wait with false.
TEST(ThreadTest, WaitForAllToEndJoinsLetGoWorkersAndTurnsTheMainLoop)
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    const size_t threadsBefore = processThreadCount();
    std::atomic<bool> release{false}, lateEnded{false};
    int ranOnMain = 0;
    {
        auto late = pf::Thread::create([&](pf::Thread&) {
            while (!release)
                pf::Thread::sleepFor(0.001);
            t_slowThreadEnd.ended = &lateEnded;
        });
        auto waiting = pf::Thread::create([&](pf::Thread&) {
            while (!release)
                pf::Thread::sleepFor(0.001);
            loop.performAndWait([&] { ++ranOnMain; });
        });
        late->start();
        waiting->start();
    }
    EXPECT_FALSE(pf::Thread::waitForAllToEnd(0.05));
    EXPECT_EQ(pf::Thread::runningCount(), 2u);
    release = true;
    EXPECT_TRUE(pf::Thread::waitForAllToEnd(30));
    EXPECT_EQ(pf::Thread::runningCount(), 0u);
    EXPECT_TRUE(lateEnded);
    EXPECT_EQ(ranOnMain, 1);
    EXPECT_EQ(processThreadCountSettledAt(threadsBefore), threadsBefore);

    // A later start joins a thread that ended on its own object meanwhile,
    // so that such threads do not pile up in a long-running program.
    std::atomic<bool> letGoEnded{false};
    pf::Thread::create([&](pf::Thread&) { t_slowThreadEnd.ended = &letGoEnded; })->start();
    while (pf::Thread::runningCount() > 0)
        pf::Thread::sleepFor(0.001);
    auto next = pf::Thread::create([](pf::Thread&) {});
    next->start();
    EXPECT_TRUE(letGoEnded);
    next->join();
    EXPECT_EQ(processThreadCountSettledAt(threadsBefore), threadsBefore);
}

// The program's end: a worker whose last act posts the object it worked for
// (the last reference to it) has that post run on the main thread before
// endOfProcess returns, and what the loop still holds (a delayed perform, a
// timer, a turn observer) is let go then, not while the globals are
// destroyed. A queue ended on the main thread while its operation waits for
// the main thread (performAndWait) finishes instead of hanging.
TEST(ThreadTest, EndOfProcessRunsTheLastPostsAndLetsGoWhatTheLoopHolds)
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    struct Held
    {
        Held(std::atomic<int>* g, std::atomic<bool>* m) : gone(g), onMain(m) {}
        std::atomic<int>* gone;
        std::atomic<bool>* onMain;
        ~Held()
        {
            ++*gone;
            *onMain = pf::RunLoop::isMainThread();
        }
    };
    std::atomic<int> gone{0};
    std::atomic<bool> onMain{false}, timerOnMain{false};
    {
        auto held = std::make_shared<Held>(&gone, &onMain);
        pf::Thread::create([held](pf::Thread&) mutable {
            pf::Thread::sleepFor(0.05);
            pf::RunLoop::main().perform([held = std::move(held)] {});
        })->start();
        auto timed = std::make_shared<Held>(&gone, &timerOnMain);
        loop.performAfter(3600, [timed] {});
        loop.addTurnObserver([timed] {});
    }
    EXPECT_TRUE(loop.endOfProcess(30));
    EXPECT_EQ(gone.load(), 2);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(timerOnMain);
    EXPECT_FALSE(loop.hasPendingTasks());
    EXPECT_FALSE(loop.nextFireDate() < 1e300);

    // A watchdog: a queue that joined its worker at once would never end.
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1200 && !ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!ended)
        {
            std::fprintf(stderr, "the queue did not end: its operation waits for the main thread\n");
            std::_Exit(1);
        }
    });
    int handedOver = 0;
    {
        pf::OperationQueue queue(1);
        std::atomic<bool> started{false};
        queue.addOperation([&](pf::Operation&) {
            started = true;
            pf::RunLoop::main().performAndWait([&] { ++handedOver; });
        });
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ended = true;
    watchdog.join();
    EXPECT_EQ(handedOver, 1);
}

TEST(ValueTest, KindsAndConversions)
{
    pf::Value d(pf::Value::Dictionary{{u"n", pf::Value(int64_t(3))},
                                      {u"a", pf::Value(pf::Value::Array{pf::Value(true), pf::Value(u"x")})}});
    EXPECT_EQ(d[u"n"].toReal(), 3.0);
    EXPECT_TRUE(d[u"missing"].isNull());
    EXPECT_EQ(d[u"a"].array()[1].string(), u"x");
    EXPECT_TRUE(d[u"a"].array()[0].toBool());
    EXPECT_EQ(pf::Value(2.9).toInt(), 2);
    EXPECT_EQ(pf::Value(1e300).toInt(), 0);
    EXPECT_NE(pf::Value(1), pf::Value(1.0));
    EXPECT_EQ(pf::Value::date(5).dateSeconds(), 5);
    EXPECT_EQ(pf::Value::data({1, 2}).bytes().size(), 2u);
    EXPECT_TRUE(pf::Value(u"s").array().empty());
}

} // namespace
