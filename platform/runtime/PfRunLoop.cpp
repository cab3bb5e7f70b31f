/*
 * Runs the main thread's work in turns: posted tasks, due timers, ready file descriptors, then
 * turn observers. Other threads reach it through perform, which queues a task under the mutex and
 * writes to an eventfd that ends the poll; timers, sources and turn observers are kept without a
 * lock, for the main thread. Under a virtual clock a turn does not wait in poll: advanceVirtual
 * sets the clock to each timer's date and runs the loop until idle there. endOfProcess runs
 * remaining work while the workers end, then discards what is left.
 */
#include "platform/runtime/PfRunLoop.h"

#include "foundation/base/CsException.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pf {

namespace {
// The thread that ran the program's static initialisation: the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();
} // namespace

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

bool RunLoop::isMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}

void RunLoop::checkMainThread()
{
    if (!isMainThread())
        throw CsException(1004);
}

RunLoop::RunLoop()
{
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

RunLoop::~RunLoop()
{
    if (m_wakeFd >= 0)
        close(m_wakeFd);
}

void RunLoop::perform(Task fn)
{
    Task hook;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back(std::move(fn));
        // Copied under the lock but called after it, so that the hook may call setWakeHook without
        // deadlock.
        hook = m_wakeHook;
    }
    if (m_wakeFd >= 0)
    {
        uint64_t one = 1;
        ssize_t n = write(m_wakeFd, &one, sizeof one);
        (void)n; // a full counter already wakes the loop
    }
    if (hook)
        hook();
}

void RunLoop::setWakeHook(Task hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakeHook = std::move(hook);
}

void RunLoop::performAfter(double seconds, Task fn)
{
    if (!isMainThread())
    {
        // Timers belong to the main thread, so the call is posted there; the timer is made when
        // that task runs, not now.
        perform([seconds, fn = std::move(fn)]() mutable { RunLoop::main().performAfter(seconds, std::move(fn)); });
        return;
    }
    Timer::scheduled(seconds, false, [fn = std::move(fn)](Timer&) { fn(); });
}

void RunLoop::performAndWait(Task fn)
{
    if (isMainThread())
    {
        fn();
        return;
    }
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    perform([&] {
        fn();
        // Notified with the lock held: the waiter, whose stack holds these variables, cannot
        // return before notify_all is done with them.
        std::lock_guard<std::mutex> lock(m);
        finished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    done.wait(lock, [&] { return finished; });
}

int RunLoop::addSource(int fd, short events, std::function<void(short)> fn)
{
    checkMainThread();
    // Ids start at 1, which leaves 0 to mark the wake descriptor in pollSources; turn observers
    // draw from the same counter.
    m_sources[++m_lastId] = Source{fd, events, std::move(fn)};
    return m_lastId;
}

void RunLoop::removeSource(int id)
{
    m_sources.erase(id);
}

int RunLoop::addTurnObserver(Task fn)
{
    checkMainThread();
    m_turnObservers[++m_lastId] = std::move(fn);
    return m_lastId;
}

void RunLoop::removeTurnObserver(int id)
{
    m_turnObservers.erase(id);
}

double RunLoop::nextFireDate() const
{
    return m_timers.empty() ? std::numeric_limits<double>::infinity() : m_timers.begin()->first.date;
}

bool RunLoop::hasPendingTasks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_posted.empty();
}

void RunLoop::schedule(const Ref<Timer>& timer)
{
    // The key holds the fire date, so a timer must be unscheduled before its date changes, or
    // unschedule would not find it.
    m_timers[TimerKey{timer->m_fireDate, timer->m_sequence}] = timer;
    timer->m_scheduled = true;
}

void RunLoop::unschedule(Timer* timer)
{
    if (!timer->m_scheduled)
        return;
    timer->m_scheduled = false;
    auto it = m_timers.find(TimerKey{timer->m_fireDate, timer->m_sequence});
    if (it != m_timers.end())
        m_timers.erase(it); // the timer may go with it
}

bool RunLoop::fireDueTimers()
{
    // Only the timers due when this step starts: a timer made or moved by a
    // callback waits for a later turn.
    const double now = Clock::current().now();
    std::vector<std::pair<TimerKey, Ref<Timer>>> due;
    for (auto it = m_timers.begin(); it != m_timers.end() && it->first.date <= now; ++it)
        due.emplace_back(it->first, it->second);
    for (auto& d : due)
    {
        Timer& t = *d.second;
        // Skipped when invalidated or moved by an earlier callback.
        if (!t.m_scheduled || t.m_fireDate != d.first.date)
            continue;
        t.fireScheduled(now);
    }
    return !due.empty();
}

bool RunLoop::pollSources(double timeout)
{
    std::vector<pollfd> fds;
    std::vector<int> ids;
    if (m_wakeFd >= 0)
    {
        fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
        ids.push_back(0);
    }
    for (const auto& s : m_sources)
    {
        fds.push_back(pollfd{s.second.fd, s.second.events, 0});
        ids.push_back(s.first);
    }
    if (fds.empty())
        return false;
    int ms = 0;
    // Rounded up, as 0.0004 s would otherwise become 0 ms and the loop would spin until the timer
    // is due. Anything above an hour, infinity included, waits an hour.
    if (timeout > 0)
        ms = timeout > 3600 ? 3600 * 1000 : static_cast<int>(std::ceil(timeout * 1000));
    int n = poll(fds.data(), fds.size(), ms);
    if (n <= 0)
        return false;
    bool ran = false;
    for (size_t i = 0; i < fds.size(); ++i)
    {
        if (!fds[i].revents)
            continue;
        if (ids[i] == 0)
        {
            // One read takes the whole count back to zero, however many calls to perform added to
            // it; their tasks run on a later turn.
            uint64_t count;
            ssize_t r = read(m_wakeFd, &count, sizeof count);
            (void)r;
            continue;
        }
        auto it = m_sources.find(ids[i]);
        if (it == m_sources.end())
            continue; // removed by an earlier callback
        // Copied, since the callback may remove its own source and with it the function being run.
        auto fn = it->second.fn;
        fn(fds[i].revents);
        ran = true;
    }
    return ran;
}

bool RunLoop::runOnce(double timeout)
{
    checkMainThread();
    bool ran = false;
    std::deque<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Takes only what is queued now: a task posted by one of these waits for the next turn, so
        // timers and sources still get theirs.
        tasks.swap(m_posted);
    }
    for (auto& t : tasks)
        t();
    ran = !tasks.empty();
    ran = fireDueTimers() || ran;
    double wait = 0;
    // With a timeout of 5 and a timer due in 2 seconds, the wait is 2. A task posted after this
    // check still ends the poll, through the wake descriptor.
    if (!ran && timeout > 0 && !Clock::current().isVirtual() && !hasPendingTasks())
        wait = std::min(timeout, nextFireDate() - Clock::current().now());
    ran = pollSources(wait) || ran;
    const std::map<int, Task> observers = m_turnObservers;
    // An observer removed earlier in this turn is skipped; one added during it is first called
    // next turn.
    for (const auto& o : observers)
        if (m_turnObservers.count(o.first))
            o.second();
    return ran;
}

void RunLoop::runUntilIdle()
{
    while (runOnce(0) || hasPendingTasks() || nextFireDate() <= Clock::current().now())
    {
    }
}

void RunLoop::runUntil(double date)
{
    Clock& clock = Clock::current();
    if (clock.isVirtual())
    {
        advanceVirtual(static_cast<VirtualClock&>(clock), date);
        return;
    }
    m_stopped = false;
    while (!m_stopped && clock.now() < date)
        runOnce(std::min(date, nextFireDate()) - clock.now());
}

void RunLoop::stop()
{
    m_stopped = true;
}

bool RunLoop::endOfProcess(double seconds)
{
    checkMainThread();
    // Measured in real time even under a virtual clock. The upper bound keeps the count of
    // microseconds at 1e13, well within int64_t.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(static_cast<int64_t>(std::max(0.0, std::min(seconds, 1e7)) * 1e6));
    auto left = [&] {
        return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    };
    bool ended = false;
    for (;;)
    {
        // What is posted runs first (it may start or end a worker); a task
        // that posts again is run on the next round.
        while (left() > 0 && (runOnce(0) || hasPendingTasks()))
        {
        }
        ended = Thread::waitForAllToEnd(std::max(0.0, left()));
        // A worker's last post comes just before it ends: it is run here,
        // not left to the loop's own destruction.
        if ((ended && !hasPendingTasks()) || left() <= 0)
            break;
    }
    discardAll();
    return ended;
}

void RunLoop::discardAll()
{
    checkMainThread();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wakeHook = nullptr;
    }
    // What goes may post or schedule again from its destructor: that goes
    // on a later round (a bounded number of them).
    for (int round = 0; round < 16; ++round)
    {
        // Everything is moved into locals first, so that a destructor that posts or schedules
        // changes the loop's own containers, not those being emptied.
        std::deque<Task> tasks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            tasks.swap(m_posted);
        }
        std::map<TimerKey, Ref<Timer>> timers;
        timers.swap(m_timers);
        std::map<int, Source> sources;
        sources.swap(m_sources);
        std::map<int, Task> observers;
        observers.swap(m_turnObservers);
        if (tasks.empty() && timers.empty() && sources.empty() && observers.empty())
            break;
        while (!tasks.empty())
            tasks.pop_front();
        // With the flag cleared, unschedule returns at once for a timer that a destructor below
        // still reaches.
        for (auto& t : timers)
            t.second->m_scheduled = false;
        while (!timers.empty())
            timers.erase(timers.begin());
        sources.clear();
        observers.clear();
    }
}

void RunLoop::advanceVirtual(VirtualClock& clock, double target)
{
    checkMainThread();
    m_stopped = false;
    runUntilIdle();
    // From 0 to a target of 2 with timers at 1 and 3: the clock goes to 1, that timer fires, then
    // the clock goes to 2 and the other stays scheduled.
    while (!m_stopped)
    {
        double next = nextFireDate();
        if (!(next <= target))
            break;
        if (next > clock.now())
            clock.setNow(next);
        runUntilIdle();
    }
    if (target > clock.now())
        clock.setNow(target);
    runUntilIdle();
}

} // namespace pf
