/*
 * Hands out job indices through an atomic counter, so that one thread, worker or waiter, takes
 * each job and then marks it done, even when it was skipped.
 */
#include "foundation/engine/OrderedJobs.h"

#include <system_error>

namespace ORX {

OrderedJobs::OrderedJobs(std::size_t count, unsigned workers, std::function<bool(std::size_t)> run)
    : m_count(count), m_run(std::move(run)), m_done(count, 0), m_firstFailure(count)
{
    try
    {
        for (unsigned i = 0; i < workers; ++i)
            m_threads.emplace_back([this] {
                std::size_t i;
                while (Claim(i))
                    Run(i);
            });
    }
    catch (const std::system_error&)
    {
        // Fewer threads: Wait runs what none takes.
    }
}

OrderedJobs::~OrderedJobs()
{
    // Set before the joins, so that workers use up the remaining indices without running them.
    m_stop = true;
    for (std::thread& t : m_threads)
        t.join();
}

bool OrderedJobs::Claim(std::size_t& i)
{
    i = m_next.fetch_add(1);
    return i < m_count;
}

void OrderedJobs::Run(std::size_t i)
{
    if (!m_stop && i < m_firstFailure && !m_run(i))
    {
        // Lowers the mark to i unless an earlier failure holds it; a failed exchange reloads
        // `first`, so failures of 5 and 3 leave 3 in either order.
        std::size_t first = m_firstFailure;
        while (i < first && !m_firstFailure.compare_exchange_weak(first, i))
        {
        }
    }
    {
        // Under the mutex, so that a waiter cannot miss the change between its check and its
        // sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done[i] = 1;
    }
    m_changed.notify_all();
}

void OrderedJobs::Wait(std::size_t i, bool help)
{
    help = help || m_threads.empty();
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done[i])
                return;
        }
        std::size_t taken;
        if (help && Claim(taken))
        {
            Run(taken);
            continue;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this, i] { return m_done[i] != 0; });
        return;
    }
}

} // namespace ORX
