#include "openxml/xlsx/XlsxSharedStrings.h"

#include "foundation/base/CsException.h"

namespace ORX { namespace XlsXFilter {

namespace {

// Entries read between two wakings of the cells waiting for one.
const uint32_t kWakeRun = 256;

} // namespace

void SharedStringIndices::Begin()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_read = false;
    m_ended.store(false);
}

void SharedStringIndices::Add(uint32_t index)
{
    const uint32_t count = m_count.load(std::memory_order_relaxed);
    if (count == 0)
        m_first = index;
    else if (index != m_first + count)
        throw CsException(1);
    // Waiting cells are woken once per run of entries (and at the end), not
    // for each entry: a sheet that refers to the entries about as they come
    // would otherwise be woken, and put to sleep again, for every one.
    // Sequentially consistent with the waiting count: at a run's end either
    // a waiting cell sees the new count, or this sees it waiting and wakes it.
    m_count.store(count + 1);
    if (((count + 1) & (kWakeRun - 1)) == 0 && m_waiting.load() != 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    }
}

void SharedStringIndices::End(bool read)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_read = read;
        m_ended.store(true);
    }
    m_changed.notify_all();
}

bool SharedStringIndices::Find(uint32_t position, uint32_t& index) const
{
    // The end is looked at before the count: End comes after the part's
    // last Add, so a count read after an end seen is the part's whole count.
    // Read the other way round, the part could be read to its end between
    // the two looks, and an entry added meanwhile would seem not there.
    const bool ended = m_ended.load(std::memory_order_acquire);
    if (position >= m_count.load(std::memory_order_acquire))
    {
        if (ended)
            return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting.fetch_add(1);
        m_changed.wait(lock, [this, position] { return position < m_count.load() || m_ended.load(); });
        m_waiting.fetch_sub(1);
        if (position >= m_count.load())
            return false;
    }
    index = m_first + position;
    return true;
}

bool SharedStringIndices::WaitEnd() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ended.load(); });
    return m_read;
}

} } // namespace ORX::XlsXFilter
