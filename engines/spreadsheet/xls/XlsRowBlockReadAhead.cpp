/*
 * Passes row blocks from a reading thread to the caller through a ring of slots that both sides
 * walk in the same order, so blocks arrive in sheet order. A slot's state says whose it is: the
 * thread fills free ones, the caller takes the others. One mutex and one condition variable cover
 * both directions.
 */
#include "engines/spreadsheet/xls/XlsRowBlockReadAhead.h"

#include "formats/excel/XlBinaryReader.h"

#include <system_error>

namespace ORX {
namespace XlsFilter {

XlsRowBlockReadAhead::XlsRowBlockReadAhead(XlBinaryReader& reader) : m_reader(reader)
{
    try
    {
        m_thread = std::thread([this] { work(); });
    }
    catch (const std::system_error&)
    {
        // Read on the caller's thread instead.
    }
}

XlsRowBlockReadAhead::~XlsRowBlockReadAhead()
{
    if (!m_thread.joinable())
        return;
    {
        // Set under the lock, or the thread could test m_stop, miss the notify and sleep on, and
        // the join would hang. A block being read is finished first.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

XlsRowBlockReadAhead::State XlsRowBlockReadAhead::readInto(Slot& slot)
{
    try
    {
        if (!m_reader.hasMoreRows())
            return kEnd;
        m_reader.read(slot.block, slot.plain);
        return kRead;
    }
    catch (...)
    {
        // An exception leaving the thread's function would end the process, so it is kept for
        // next() to rethrow.
        slot.failure = std::current_exception();
        return kFailed;
    }
}

void XlsRowBlockReadAhead::work()
{
    for (unsigned i = 0;; i = (i + 1) % kSlots)
    {
        Slot& slot = m_slots[i];
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || slot.state == kFree; });
            if (m_stop)
                return;
        }
        // The slot is this thread's until its state says otherwise.
        const State state = readInto(slot);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            slot.state = state;
        }
        m_changed.notify_all();
        if (state != kRead)
            return;
    }
}

bool XlsRowBlockReadAhead::next(XlRowBlock*& block, std::vector<XlPlainCell>*& plain)
{
    if (!m_thread.joinable())
    {
        // One slot, read here.
        Slot& slot = m_slots[0];
        const State state = readInto(slot);
        if (state == kFailed)
            std::rethrow_exception(slot.failure);
        if (state == kEnd)
            return false;
        block = &slot.block;
        plain = &slot.plain;
        return true;
    }
    Slot& slot = m_slots[m_next];
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // With three slots and m_next 0, the block held is in slot 2.
        if (m_holding)
        {
            // The block given last goes back to be read into again.
            m_slots[(m_next + kSlots - 1) % kSlots].state = kFree;
            m_holding = false;
            m_changed.notify_all();
        }
        m_changed.wait(lock, [&] { return slot.state != kFree; });
    }
    // Read without the lock: the thread leaves a slot alone until it is free again. After the end
    // or a failure m_next stays, so further calls give the same outcome.
    if (slot.state == kFailed)
        std::rethrow_exception(slot.failure);
    if (slot.state == kEnd)
        return false;
    block = &slot.block;
    plain = &slot.plain;
    m_holding = true;
    m_next = (m_next + 1) % kSlots;
    return true;
}

} // namespace XlsFilter
} // namespace ORX
