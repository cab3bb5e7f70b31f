#include "platform/runtime/PfThread.h"

#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace pf {

namespace {
thread_local Thread* t_currentThread = nullptr;

// The threads started and not yet ended. A thread whose object goes on the
// thread itself (its owner let go first) cannot join itself: it leaves its
// std::thread here for waitForAllToEnd to join.
struct ThreadRegistry
{
    std::mutex mutex;
    std::condition_variable changed;
    size_t running = 0;
    std::vector<std::thread> unjoined;
};

ThreadRegistry& threadRegistry()
{
    // Never destroyed: a thread may end while the program's globals go.
    static ThreadRegistry* registry = new ThreadRegistry;
    return *registry;
}

// Joins the threads left to the registry. Each was left in its last steps,
// so the join is short; a thread never joins itself.
void joinUnjoined()
{
    ThreadRegistry& registry = threadRegistry();
    std::vector<std::thread> unjoined;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        unjoined.swap(registry.unjoined);
    }
    for (std::thread& t : unjoined)
        if (t.joinable() && t.get_id() != std::this_thread::get_id())
            t.join();
        else if (t.joinable())
            t.detach();
}

// A date on the system's monotonic clock as a steady_clock time point.
std::chrono::steady_clock::time_point steadyAt(double date)
{
    static const Clock systemClock;
    double delay = date - systemClock.now();
    if (!(delay > 0))
        delay = 0;
    if (delay > 1e7)
        delay = 1e7;
    return std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(delay * 1e6));
}
} // namespace

Thread::~Thread()
{
    // A thread object outlived by its thread would leave it running on a
    // freed body: the owner waits here instead.
    if (m_thread.joinable())
    {
        if (m_thread.get_id() == std::this_thread::get_id())
        {
            ThreadRegistry& registry = threadRegistry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            registry.unjoined.push_back(std::move(m_thread));
        }
        else
            m_thread.join();
    }
}

void Thread::start()
{
    if (m_executing || m_finished || m_thread.joinable())
        return;
    // The threads that ended on their own objects since are joined here,
    // so that their stacks do not pile up in a long-running program.
    joinUnjoined();
    m_executing = true;
    Ref<Thread> self = std::static_pointer_cast<Thread>(shared_from_this());
    ThreadRegistry& registry = threadRegistry();
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        ++registry.running;
    }
    try
    {
        launch(std::move(self));
    }
    catch (...)
    {
        {
            std::lock_guard<std::mutex> lock(registry.mutex);
            --registry.running;
        }
        m_executing = false;
        throw;
    }
}

void Thread::launch(Ref<Thread> self)
{
    m_thread = std::thread([this, self]() mutable {
        t_currentThread = this;
        m_body(*this);
        NotificationCenter::defaultCenter().post(kWillExitNotification, this);
        m_executing = false;
        m_finished = true;
        t_currentThread = nullptr;
        // The last reference may go here (the object then hands its
        // std::thread to the registry), before the thread counts as ended.
        self.reset();
        ThreadRegistry& ending = threadRegistry();
        {
            std::lock_guard<std::mutex> lock(ending.mutex);
            --ending.running;
        }
        ending.changed.notify_all();
    });
}

size_t Thread::runningCount()
{
    ThreadRegistry& registry = threadRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.running;
}

bool Thread::waitForAllToEnd(double seconds)
{
    ThreadRegistry& registry = threadRegistry();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(static_cast<int64_t>(std::max(0.0, std::min(seconds, 1e7)) * 1e6));
    const bool onMain = RunLoop::isMainThread();
    bool ended = false;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(registry.mutex);
            if (!onMain)
                registry.changed.wait_until(lock, deadline, [&] { return registry.running == 0; });
            ended = registry.running == 0;
        }
        if (ended || std::chrono::steady_clock::now() >= deadline)
            break;
        // A worker may be waiting for the main thread (performAndWait).
        if (onMain && !RunLoop::main().runOnce(0.01))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    joinUnjoined();
    return ended;
}

void Thread::join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

Thread* Thread::current()
{
    return t_currentThread;
}

bool Thread::isMainThread()
{
    return RunLoop::isMainThread();
}

void Thread::sleepFor(double seconds)
{
    if (std::isfinite(seconds) && seconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(std::min(seconds, 1e7) * 1e6)));
}

bool Lock::lockBeforeDate(double date)
{
    return m_mutex.try_lock_until(steadyAt(date));
}

bool RecursiveLock::lockBeforeDate(double date)
{
    return m_mutex.try_lock_until(steadyAt(date));
}

int ConditionLock::condition() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_condition;
}

void ConditionLock::lock()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_locked; });
    m_locked = true;
}

bool ConditionLock::tryLock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_locked)
        return false;
    m_locked = true;
    return true;
}

void ConditionLock::lockWhenCondition(int condition)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_locked && m_condition == condition; });
    m_locked = true;
}

bool ConditionLock::tryLockWhenCondition(int condition)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_locked || m_condition != condition)
        return false;
    m_locked = true;
    return true;
}

bool ConditionLock::lockWhenConditionBeforeDate(int condition, double date)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_changed.wait_until(lock, steadyAt(date), [&] { return !m_locked && m_condition == condition; }))
        return false;
    m_locked = true;
    return true;
}

void ConditionLock::unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locked = false;
    }
    m_changed.notify_all();
}

void ConditionLock::unlockWithCondition(int condition)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locked = false;
        m_condition = condition;
    }
    m_changed.notify_all();
}

OperationQueue::OperationQueue(int maxConcurrent) : m_width(maxConcurrent < 1 ? 1 : maxConcurrent) {}

OperationQueue::~OperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    // An operation still to run may wait for the main thread
    // (performAndWait hands its result over): ended there, the queue turns
    // the main loop until its operations are done instead of joining at once.
    if (RunLoop::isMainThread())
        for (;;)
        {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_waiting.empty() && m_running == 0)
                    break;
            }
            if (!RunLoop::main().runOnce(0.01))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    for (auto& w : m_workers)
        w.join();
}

void OperationQueue::setMaxConcurrentOperationCount(int n)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_width = n < 1 ? 1 : n;
    }
    m_changed.notify_all();
}

Ref<Operation> OperationQueue::addOperation(std::function<void(Operation&)> body)
{
    Ref<Operation> op = make<Operation>(std::move(body));
    addOperation(op);
    return op;
}

void OperationQueue::addOperation(const Ref<Operation>& op)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(op);
        // A worker per possible concurrent operation, made as needed.
        if (m_workers.size() < static_cast<size_t>(m_width))
            m_workers.emplace_back([this] { work(); });
    }
    m_changed.notify_all();
}

void OperationQueue::cancelAllOperations()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& op : m_waiting)
        op->cancel();
}

size_t OperationQueue::operationCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting.size() + m_running;
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_waiting.empty() && m_running == 0; });
}

void OperationQueue::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_changed.wait(lock, [&] { return m_ending || (!m_waiting.empty() && m_running < m_width); });
        if (m_waiting.empty())
            return; // ending, nothing left
        Ref<Operation> op = m_waiting.front();
        m_waiting.pop_front();
        ++m_running;
        lock.unlock();
        if (!op->isCancelled())
        {
            op->m_executing = true;
            op->m_body(*op);
            op->m_executing = false;
        }
        op->m_finished = true;
        lock.lock();
        --m_running;
        m_changed.notify_all();
    }
}

} // namespace pf
