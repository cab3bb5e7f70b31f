#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/PfObject.h"

namespace pf {

// A worker thread with a cancel flag the work checks. Before it ends it
// posts kWillExitNotification (object: the thread) on its own thread.
// Workers never touch views; they hand results back with
// RunLoop::main().perform.
class Thread : public Object
{
public:
    static constexpr const char* kWillExitNotification = "ThreadWillExitNotification";
    using Body = std::function<void(Thread&)>;
    explicit Thread(Body body) : m_body(std::move(body)) {}
    ~Thread() override;
    static Ref<Thread> create(Body body) { return make<Thread>(std::move(body)); }
    // Starts once; later calls do nothing.
    void start();
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }
    void join();
    // The Thread object running the caller; null on threads not made here.
    static Thread* current();
    // Waits until every started Thread has returned from its body and ended
    // (a thread whose object went on the thread itself is joined here), at
    // most the given seconds; on the main thread the main run loop turns
    // meanwhile, so a worker waiting in performAndWait finishes. False when
    // some are still running. A program calls it before it returns, so that
    // no worker runs while its globals are destroyed.
    static bool waitForAllToEnd(double seconds);
    // Threads started here whose body has not yet returned.
    static size_t runningCount();
    static bool isMainThread();
    static void sleepFor(double seconds);

private:
    void launch(Ref<Thread> self);
    Body m_body;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_executing{false};
    std::atomic<bool> m_finished{false};
};

// Locks that time out at a date on the system's monotonic clock
// (Clock::now of the system clock, seconds).
class Lock
{
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }
    bool lockBeforeDate(double date);

private:
    std::timed_mutex m_mutex;
};

class RecursiveLock
{
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool tryLock() { return m_mutex.try_lock(); }
    bool lockBeforeDate(double date);

private:
    std::recursive_timed_mutex m_mutex;
};

// A lock with an integer condition: lockWhenCondition waits until it is
// unlocked with that condition.
class ConditionLock
{
public:
    explicit ConditionLock(int condition = 0) : m_condition(condition) {}
    int condition() const;
    void lock();
    bool tryLock();
    void lockWhenCondition(int condition);
    bool tryLockWhenCondition(int condition);
    bool lockWhenConditionBeforeDate(int condition, double date);
    void unlock();
    void unlockWithCondition(int condition);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_condition;
    bool m_locked = false;
};

// One piece of work of an operation queue.
class Operation : public Object
{
public:
    explicit Operation(std::function<void(Operation&)> body) : m_body(std::move(body)) {}
    // A cancelled operation that has not started never runs; a running one
    // sees isCancelled.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }

private:
    friend class OperationQueue;
    std::function<void(Operation&)> m_body;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_executing{false};
    std::atomic<bool> m_finished{false};
};

// Runs operations on worker threads in the order they were added, at most
// maxConcurrentOperationCount at a time (1: a serial queue). The workers
// end with the queue, after its operations.
class OperationQueue
{
public:
    explicit OperationQueue(int maxConcurrent = 1);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    int maxConcurrentOperationCount() const { return m_width; }
    void setMaxConcurrentOperationCount(int n);
    Ref<Operation> addOperation(std::function<void(Operation&)> body);
    void addOperation(const Ref<Operation>& op);
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    size_t operationCount() const;

private:
    void work();
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Ref<Operation>> m_waiting;
    std::vector<std::thread> m_workers;
    int m_width;
    int m_running = 0;
    bool m_ending = false;
};

} // namespace pf
