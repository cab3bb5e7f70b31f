#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/runtime/PfObject.h"

namespace pf {

class Timer;
class VirtualClock;

// The main thread's run loop. One turn runs the tasks posted before it, the
// timers due at its start (in order of fire date, then of creation), the
// file-descriptor sources that are ready, then the end-of-turn observers
// (layout and display). It sleeps in poll() until a task is posted (an
// eventfd wakes it), a source is ready or the next timer is due; under a
// virtual clock it never sleeps, the clock's advance moves it.
class RunLoop
{
public:
    using Task = std::function<void()>;

    static RunLoop& main();
    // Whether the caller runs on the main thread (the thread that started
    // the program).
    static bool isMainThread();
    // Throws CsException 1004 off the main thread.
    static void checkMainThread();

    // From any thread: runs fn on the main thread on a later turn.
    void perform(Task fn);
    // Called (from the posting thread) after each perform, for a loop that
    // sleeps elsewhere than in runOnce (a windowed front end's event wait).
    void setWakeHook(Task hook);
    // From any thread: runs fn on the main thread once the delay has passed,
    // never inline (a delay of 0 runs on a later turn).
    void performAfter(double seconds, Task fn);
    // Runs fn on the main thread and returns when it has run; on the main
    // thread it runs at once.
    void performAndWait(Task fn);

    // Calls fn on the main thread when fd is ready for the poll events
    // (POLLIN, POLLOUT); returns an id for removeSource. Main thread only.
    int addSource(int fd, short events, std::function<void(short revents)> fn);
    void removeSource(int id);
    // Called at the end of every turn (layout and display).
    int addTurnObserver(Task fn);
    void removeTurnObserver(int id);

    // One turn; with a positive timeout (system clock only) it first waits
    // up to that many seconds for something to do. True when anything ran.
    bool runOnce(double timeout = 0);
    // Turns until idle at the current time: no posted task, no timer due.
    void runUntilIdle();
    // Turns until the clock reaches the date or stop() is called (under a
    // virtual clock: advances it to the date).
    void runUntil(double date);
    void stop();

    // The program's end, on the main thread: runs the posted work and waits
    // for the workers (pf::Thread, whose last act is often a post handing
    // a screen back) until neither is left or `seconds` have passed, then
    // lets go of what the loop still holds (tasks, timers, sources, turn
    // observers), so that no closure and nothing it keeps alive outlives
    // main. False when workers were still running.
    bool endOfProcess(double seconds);
    // Lets go of every posted task, timer, source and turn observer, in the
    // order they were added (main thread only).
    void discardAll();

    // The earliest fire date of a scheduled timer; +inf when none.
    double nextFireDate() const;
    bool hasPendingTasks() const;

    // Used by Timer and VirtualClock.
    void schedule(const Ref<Timer>& timer);
    void unschedule(Timer* timer);
    void advanceVirtual(VirtualClock& clock, double target);

    ~RunLoop();

private:
    RunLoop();
    RunLoop(const RunLoop&) = delete;
    bool fireDueTimers();
    bool pollSources(double timeout);

    struct TimerKey
    {
        double date;
        uint64_t sequence;
        bool operator<(const TimerKey& o) const
        {
            return date < o.date || (date == o.date && sequence < o.sequence);
        }
    };
    struct Source
    {
        int fd;
        short events;
        std::function<void(short)> fn;
    };

    mutable std::mutex m_mutex; // guards m_posted
    std::deque<Task> m_posted;
    Task m_wakeHook; // guarded by m_mutex
    int m_wakeFd = -1;
    std::map<TimerKey, Ref<Timer>> m_timers;
    std::map<int, Source> m_sources;
    std::map<int, Task> m_turnObservers;
    int m_lastId = 0;
    bool m_stopped = false;
};

} // namespace pf
