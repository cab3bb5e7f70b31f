#pragma once
// Jobs 0 .. count-1 run on worker threads, taken in order, while the caller
// waits for their outcomes in order: a deflate of the members of a package,
// the worksheet parts of a save.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ORX {

class OrderedJobs
{
public:
    // `run(i)` runs job i and must not throw; false leaves out the jobs
    // after i that no one has begun yet (they count as done without being
    // run); every job before i runs, whichever thread took it. At most
    // `workers` threads are started (fewer when the system refuses more);
    // with none, jobs run on the thread that waits for them.
    OrderedJobs(std::size_t count, unsigned workers, std::function<bool(std::size_t)> run);
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;
    // Leaves out the jobs not begun and joins the workers.
    ~OrderedJobs();

    // Returns once job i has run or was left out. With `help`, or when no
    // worker runs, the calling thread meanwhile runs the jobs no one has
    // taken yet, in order.
    void Wait(std::size_t i, bool help);

    bool Threaded() const { return !m_threads.empty(); }

private:
    bool Claim(std::size_t& i);
    void Run(std::size_t i);

    const std::size_t m_count;
    const std::function<bool(std::size_t)> m_run;
    std::vector<char> m_done; // under m_mutex
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false}; // the destructor: no job begins
    // The first job that returned false (m_count while none has): a job
    // after it is left out, one before it still runs. A job's index says
    // nothing of when its thread begins it (a worker may be held up between
    // taking a job and running it), so the failure's place decides.
    std::atomic<std::size_t> m_firstFailure;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
};

} // namespace ORX
