#pragma once
// The row blocks of the reader's current sheet, read on a thread of their
// own a few blocks ahead of the load that takes them in order: the reading
// of the records and the making of the engine's cells then run side by
// side. The reader is the thread's alone until this object is gone.
#include "formats/excel/XlCell.h"
#include "formats/excel/XlRow.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

class XlBinaryReader;

namespace ORX {
namespace XlsFilter {

class XlsRowBlockReadAhead
{
public:
    // Starts reading; without a thread (the system refuses one) each block
    // is read when it is asked for.
    explicit XlsRowBlockReadAhead(XlBinaryReader& reader);
    // Stops the reading and waits for the thread.
    ~XlsRowBlockReadAhead();
    XlsRowBlockReadAhead(const XlsRowBlockReadAhead&) = delete;
    XlsRowBlockReadAhead& operator=(const XlsRowBlockReadAhead&) = delete;

    // The next block and its plain cells, as XlBinaryReader::read(XlRowBlock&,
    // std::vector<XlPlainCell>&) gives them while the sheet has more rows;
    // false after the last. What the read of a block threw is thrown here,
    // in that block's turn. The block is the caller's until the next call.
    bool next(XlRowBlock*& block, std::vector<XlPlainCell>*& plain);

private:
    enum State
    {
        kFree,
        kRead,
        kEnd,
        kFailed
    };
    struct Slot
    {
        XlRowBlock block;
        std::vector<XlPlainCell> plain;
        State state = kFree;
        std::exception_ptr failure;
    };
    // Blocks read ahead, the one the caller holds among them.
    static const unsigned kSlots = 3;

    // Reads the next block into the slot: kRead, kEnd or kFailed.
    State readInto(Slot& slot);
    void work();

    XlBinaryReader& m_reader;
    Slot m_slots[kSlots];
    // The slot the caller takes next, and whether it holds the one before.
    unsigned m_next = 0;
    bool m_holding = false;
    bool m_stop = false; // under m_mutex
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
};

} // namespace XlsFilter
} // namespace ORX
