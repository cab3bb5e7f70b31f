#pragma once
// The engine string indices of a shared-strings part's entries. The part
// may be read on a thread of its own while the worksheets are read: a cell
// that refers to an entry waits only while that entry is not read yet, and
// the worksheets' own table entries wait until the whole part is in.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace ORX { namespace XlsXFilter {

class SharedStringIndices
{
public:
    SharedStringIndices() = default;
    SharedStringIndices(const SharedStringIndices&) = delete;
    SharedStringIndices& operator=(const SharedStringIndices&) = delete;

    // The part is being read from now on, until End: cells wait for the
    // entries not read yet. Without it every entry is taken as read.
    void Begin();
    // The part's next entry went into the engine's string table at index.
    // The entries of one part are appended to the table one after the
    // other, so entry i is at the first entry's index + i; an index out of
    // that run throws (the cells would get the wrong strings).
    void Add(uint32_t index);
    // No more entries come: the part was read (read), failed or is not
    // there. Cells waiting for an entry past the last go on without it.
    void End(bool read);

    // The engine index of entry `position`, waiting while the part is still
    // read and the entry not yet; false when the part has no such entry.
    bool Find(uint32_t position, uint32_t& index) const;
    // Waits until End; whether the part was read.
    bool WaitEnd() const;

    // The entries read so far, and the index of one of them.
    size_t size() const { return m_count.load(std::memory_order_acquire); }
    uint32_t operator[](size_t position) const { return m_first + static_cast<uint32_t>(position); }

private:
    uint32_t m_first = 0;
    std::atomic<uint32_t> m_count{0};
    std::atomic<bool> m_ended{true};
    bool m_read = true;
    // Cells waiting for an entry; Add wakes them only while there are any.
    mutable std::atomic<uint32_t> m_waiting{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
};

} } // namespace ORX::XlsXFilter
