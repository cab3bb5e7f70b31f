#pragma once
#include <atomic>
#include <cstdint>

namespace ORX { namespace OfficeOpenXML {

// The processors left free by parts read side by side: a reader of a part
// in chunks takes one more worker from here at a time while chunks wait for
// one, and gives its extra workers back when it is done with them; the
// caller counts the threads of its parts in and out as they start and end.
// The count may fall below zero (more threads running than processors);
// nothing is taken then.
class SpareWorkers
{
public:
    explicit SpareWorkers(int32_t count) : m_count(count) {}
    SpareWorkers(const SpareWorkers&) = delete;
    SpareWorkers& operator=(const SpareWorkers&) = delete;

    // One processor, when one is free.
    bool Take()
    {
        int32_t n = m_count.load(std::memory_order_relaxed);
        while (n > 0)
            if (m_count.compare_exchange_weak(n, n - 1, std::memory_order_relaxed))
                return true;
        return false;
    }
    // Processors freed (n > 0) or taken up (n < 0).
    void Add(int32_t n) { m_count.fetch_add(n, std::memory_order_relaxed); }
    int32_t Count() const { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_count;
};

} } // namespace ORX::OfficeOpenXML
