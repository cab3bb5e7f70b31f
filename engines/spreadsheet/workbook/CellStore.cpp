#include "engines/spreadsheet/workbook/CellStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>

namespace ORX {
namespace TB_Engine {

namespace {

static_assert(std::is_trivially_copyable<TCell>::value, "records move between chunks with memcpy");

// A sheet's first chunk starts small, so that a sheet of a few cells stays
// small; it doubles up to the full size.
const int kFirstChunkCells = 4;

// How many cells a lookup from a given cell steps over before it searches.
const int kNearCells = 32;

// Chunks come from blocks once a sheet holds this many (about 8,000 cells
// and more), so that a small sheet never holds a block.
const size_t kPooledFromSlots = 64;
const size_t kBlockBytes = size_t(2) << 20;
// A block's head, padded so that the chunks after it stay aligned.
struct BlockHead
{
    int live;
};
const size_t kBlockHeadBytes = 64;

BlockHead* blockOf(const void* p)
{
    return reinterpret_cast<BlockHead*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(kBlockBytes) - 1));
}

// The first of count items whose key is key or above. Keys of stored cells
// mostly rise evenly (a row's cells sit side by side), so the search starts
// where the key would lie if they rose exactly evenly between the first and
// the last: in a chunk or slot list not in the cache it reads two or three
// lines where halving reads one per step. When the guess misses, it halves
// without a branch on the keys, which a walk of lookups at scattered keys
// cannot predict.
template <class T, class KeyOf>
T* lowerBoundBy(T* items, size_t count, int key, KeyOf keyOf)
{
    if (count == 0 || key <= keyOf(items[0]))
        return items;
    const int first = keyOf(items[0]);
    const int last = keyOf(items[count - 1]);
    if (key > last)
        return items + count;
    // From here items[0] lies below key and items[count - 1] does not: the
    // answer is in (lo, hi] for any such lo and hi.
    size_t lo = 0, hi = count - 1;
    if (count > 16)
    {
        const size_t guess =
            static_cast<size_t>((int64_t(key) - first) * int64_t(count - 1) / (int64_t(last) - first));
        const size_t reach = 4;
        const size_t a = guess > reach ? guess - reach : 0;
        const size_t b = std::min(guess + reach, count - 1);
        if (keyOf(items[a]) < key && keyOf(items[b]) >= key)
        {
            lo = a;
            hi = b;
        }
    }
    T* base = items + lo + 1;
    size_t n = hi - lo;
    while (n > 1)
    {
        const size_t half = n / 2;
        base = keyOf(base[half]) < key ? base + half : base;
        n -= half;
    }
    return keyOf(base[0]) < key ? base + 1 : base;
}

TCell* lowerBoundIn(TCell* cells, int count, int key)
{
    return lowerBoundBy(cells, static_cast<size_t>(count), key, [](const TCell& c) { return c.key; });
}

// A new block, aligned to its size and marked for huge pages, or nullptr.
char* NewBlock()
{
    void* block = nullptr;
    if (posix_memalign(&block, kBlockBytes, kBlockBytes) != 0)
        return nullptr;
    madvise(block, kBlockBytes, MADV_HUGEPAGE);
    return static_cast<char*>(block);
}

// Whether the kernel can fill in a range's pages as a write would, without
// writing to them (Linux 5.14 and later): asked once, of a page of its own.
bool CanPopulateWrite()
{
#ifdef MADV_POPULATE_WRITE
    static const bool can = [] {
        void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return false;
        const bool done = madvise(page, 4096, MADV_POPULATE_WRITE) == 0;
        munmap(page, 4096);
        return done;
    }();
    return can;
#else
    return false;
#endif
}

} // namespace

// The kernel clears each page of a new block on its first touch, which costs
// about as much as filling it with cells. A large sheet has its next blocks
// readied on threads of their own while the cells go into the ones before:
// as many as it holds already, up to kAhead (so at most kAhead blocks are
// readied and never used). Where the kernel fills pages in without writing
// to them, a block is handed out at once, its thread still at work (the
// cells and the thread both fill in pages, the first to reach a page clears
// it): a thread that the system runs late never holds up the cells. Else
// the thread writes into each page and the block waits for it.
struct CellStore::NextBlock
{
    static const int kAhead = 3;
    // Readied blocks, the oldest first, each with the thread touching it.
    char* blocks[kAhead] = {};
    std::thread fillers[kAhead];
    int count = 0;
    // The threads of blocks handed out while still at work.
    std::vector<std::thread> handedOut;
    void join()
    {
        for (std::thread& t : fillers)
            if (t.joinable())
                t.join();
        for (std::thread& t : handedOut)
            t.join();
        handedOut.clear();
    }
};

void CellStore::ReadyNextBlock() noexcept
{
    try
    {
        if (!m_next)
            m_next = new NextBlock;
        NextBlock& next = *m_next;
        const int want = static_cast<int>(std::min<size_t>(NextBlock::kAhead, m_blocks.size()));
        const bool populate = CanPopulateWrite();
        while (next.count < want)
        {
            std::thread& filler = next.fillers[next.count];
            if (filler.joinable())
                filler.join();
            char* block = NewBlock();
            if (!block)
                return;
            next.blocks[next.count++] = block;
            filler = std::thread([block, populate] {
#ifdef MADV_POPULATE_WRITE
                // Pages filled in this way keep what the cells wrote.
                if (populate)
                {
                    madvise(block, kBlockBytes, MADV_POPULATE_WRITE);
                    return;
                }
#endif
                // A zero written into each page, which the kernel cleared
                // already: the block's bytes stay as they are, and the block
                // is handed out only once the thread is done.
                for (size_t at = 0; at < kBlockBytes; at += 4096)
                    static_cast<volatile char*>(block)[at] = 0;
            });
        }
    }
    catch (const std::bad_alloc&)
    {
    }
    catch (const std::system_error&)
    {
    }
}

char* CellStore::TakeNextBlock() noexcept
{
    if (!m_next || m_next->count == 0)
        return nullptr;
    NextBlock& next = *m_next;
    char* block = next.blocks[0];
    if (next.fillers[0].joinable())
    {
        bool handedOut = false;
        if (CanPopulateWrite())
        {
            try
            {
                next.handedOut.push_back(std::move(next.fillers[0]));
                handedOut = true;
            }
            catch (const std::bad_alloc&)
            {
            }
        }
        if (!handedOut)
            next.fillers[0].join();
    }
    // The rest move up with their threads, which stay at work.
    for (int i = 1; i < next.count; ++i)
    {
        next.blocks[i - 1] = next.blocks[i];
        std::swap(next.fillers[i - 1], next.fillers[i]);
    }
    next.blocks[--next.count] = nullptr;
    return block;
}

void CellStore::EndNextBlocks() noexcept
{
    if (!m_next)
        return;
    m_next->join();
    for (int i = 0; i < m_next->count; ++i)
        std::free(m_next->blocks[i]);
    delete m_next;
    m_next = nullptr;
}

CellStore::Chunk* CellStore::NewChunk(int capacity)
{
    if (capacity == kChunkCells && m_slots.size() >= kPooledFromSlots)
        return PooledChunk();
    void* raw = ::operator new(sizeof(Chunk) + static_cast<size_t>(capacity) * sizeof(TCell));
    Chunk* chunk = new (raw) Chunk;
    chunk->count = 0;
    chunk->capacity = capacity;
    chunk->pooled = 0;
    return chunk;
}

CellStore::Chunk* CellStore::PooledChunk()
{
    // Rounded up to 8 bytes: a free chunk holds a pointer.
    const size_t chunkBytes = (sizeof(Chunk) + kChunkCells * sizeof(TCell) + 7) & ~size_t(7);
    const int chunksPerBlock = static_cast<int>((kBlockBytes - kBlockHeadBytes) / chunkBytes);
    void* raw;
    if (m_freeChunks)
    {
        raw = m_freeChunks;
        m_freeChunks = m_freeChunks->next;
    }
    else
    {
        if (m_unusedInLast == 0)
        {
            // Room first, so that a block once taken is never lost.
            if (m_blocks.size() == m_blocks.capacity())
                m_blocks.reserve(2 * m_blocks.size() + 8);
            char* block = TakeNextBlock();
            if (!block && !(block = NewBlock()))
                throw std::bad_alloc();
            m_blocks.push_back(block);
            new (block) BlockHead{0};
            m_unusedInLast = chunksPerBlock;
            if (m_blocks.size() >= 2)
                ReadyNextBlock();
        }
        raw = m_blocks.back() + kBlockHeadBytes + static_cast<size_t>(chunksPerBlock - m_unusedInLast) * chunkBytes;
        // A sheet that fills half a block is large: the next block is
        // readied while it fills the rest.
        if (--m_unusedInLast == chunksPerBlock / 2)
            ReadyNextBlock();
    }
    ++blockOf(raw)->live;
    Chunk* chunk = new (raw) Chunk;
    chunk->count = 0;
    chunk->capacity = kChunkCells;
    chunk->pooled = 1;
    return chunk;
}

void CellStore::DeleteChunk(Chunk* chunk)
{
    if (!chunk->pooled)
    {
        ::operator delete(chunk);
        return;
    }
    BlockHead* head = blockOf(chunk);
    if (--head->live > 0)
    {
        m_freeChunks = new (chunk) FreeChunk{m_freeChunks};
        return;
    }
    // The block's last live chunk: its free chunks leave the list and the
    // block goes back. Every block before the last is handed out whole, so
    // without the last one no block has unused chunks.
    FreeChunk** link = &m_freeChunks;
    while (*link)
    {
        if (blockOf(*link) == head)
            *link = (*link)->next;
        else
            link = &(*link)->next;
    }
    if (reinterpret_cast<char*>(head) == m_blocks.back())
        m_unusedInLast = 0;
    m_blocks.erase(std::find(m_blocks.begin(), m_blocks.end(), reinterpret_cast<char*>(head)));
    std::free(head);
}

CellStore::Chunk* CellStore::GrownChunk(Chunk* chunk)
{
    Chunk* bigger = NewChunk(std::min(chunk->capacity * 2, kChunkCells));
    std::memcpy(static_cast<void*>(bigger->cells()), chunk->cells(), sizeof(TCell) * chunk->count);
    bigger->count = chunk->count;
    DeleteChunk(chunk);
    return bigger;
}

size_t CellStore::slotFor(int key) const
{
    // The last slot whose first key is key or below (the one before the
    // first slot whose first key lies above it), else the first slot.
    const Slot* slots = m_slots.data();
    if (key == std::numeric_limits<int>::max())
        return m_slots.size() - 1;
    const Slot* above = lowerBoundBy(slots, m_slots.size(), key + 1, [](const Slot& s) { return s.firstKey; });
    return above == slots ? 0 : static_cast<size_t>(above - slots) - 1;
}

namespace {

// Where the last lookups on this thread ended: the slot and the position in
// its chunk. A formula reads cells near each other (the operands of its row,
// then those of the next row's formula), so the next lookup mostly falls in
// the same chunk a few cells before or after one of them. They are only a
// guess, checked against the store they are used on (any store, after any
// change), so they never change what a lookup finds; being per thread,
// readers never share them. Each store address (modulo kHintSets) has a set
// of two: formulas read cells of other sheets between those of their own,
// and cells of a fixed place (a rate, a date) between those of their row,
// and one position would send every other lookup back to a search.
struct LookupHint
{
    size_t slot = 0;
    int pos = 0;
};
struct LookupHints
{
    LookupHint near[2];
    int last = 0; // the one the last lookup ended at
};
const size_t kHintSets = 8;
thread_local LookupHints t_lookupHints[kHintSets];

// How many cells a lookup steps over from the hint before it searches.
const int kHintSteps = 16;

} // namespace

const TCell* CellStore::find(int key) const
{
    const size_t slotCount = m_slots.size();
    if (slotCount == 0)
        return nullptr;
    LookupHints& hints = t_lookupHints[(reinterpret_cast<uintptr_t>(this) / sizeof(CellStore)) % kHintSets];
    const Slot* slots = m_slots.data();
    // The hint to start from: one in the slot slotFor gives (its first key
    // is key or below and the next slot's lies above key), the nearer to key
    // if both are.
    const auto inSlot = [&](const LookupHint& h) {
        return h.slot < slotCount && h.pos >= 0 && slots[h.slot].firstKey <= key &&
               (h.slot + 1 == slotCount || slots[h.slot + 1].firstKey > key) && h.pos < slots[h.slot].chunk->count;
    };
    const auto distance = [&](const LookupHint& h) {
        const int64_t d = int64_t(slots[h.slot].chunk->cells()[h.pos].key) - key;
        return d < 0 ? -d : d;
    };
    int use = -1;
    for (int i : {hints.last, 1 - hints.last})
        if (inSlot(hints.near[i]) && (use < 0 || distance(hints.near[i]) < distance(hints.near[use])))
            use = i;
    const bool sameSlot = use >= 0;
    const size_t s = sameSlot ? hints.near[use].slot : slotFor(key);
    Chunk* chunk = slots[s].chunk;
    TCell* cells = chunk->cells();
    const int count = chunk->count;
    int pos = sameSlot ? hints.near[use].pos : 0;
    bool searched = !sameSlot;
    if (sameSlot)
    {
        if (cells[pos].key < key)
        {
            // The answer lies after pos: step on, then search what is left.
            const int stop = std::min(count, pos + kHintSteps);
            while (pos < stop && cells[pos].key < key)
                ++pos;
            if (pos == stop && pos < count)
            {
                pos = static_cast<int>(lowerBoundIn(cells + pos, count - pos, key) - cells);
                searched = true;
            }
        }
        else
        {
            // The answer is pos or lies before it: step back while the cell
            // before still is key or above, then search what is left.
            const int stop = std::max(0, pos - kHintSteps);
            while (pos > stop && cells[pos - 1].key >= key)
                --pos;
            if (pos == stop && pos > 0 && cells[pos - 1].key >= key)
            {
                pos = static_cast<int>(lowerBoundIn(cells, pos, key) - cells);
                searched = true;
            }
        }
    }
    else
    {
        pos = static_cast<int>(lowerBoundIn(cells, count, key) - cells);
    }
    // A lookup found near a hint moves that hint; one that had to search
    // replaces the other, so the place left keeps its hint.
    const int into = !searched ? use : (use >= 0 ? 1 - use : 1 - hints.last);
    hints.near[into].slot = s;
    hints.near[into].pos = pos < count ? pos : count - 1;
    hints.last = into;
    return pos < count && cells[pos].key == key ? cells + pos : nullptr;
}

CellStore::const_iterator CellStore::lower_bound(int key) const
{
    if (m_slots.empty())
        return end();
    const Slot* slot = m_slots.data() + slotFor(key);
    Chunk* chunk = slot->chunk;
    const int pos = static_cast<int>(lowerBoundIn(chunk->cells(), chunk->count, key) - chunk->cells());
    return pos == chunk->count ? const_iterator(slot + 1, 0) : const_iterator(slot, pos);
}

CellStore::const_iterator CellStore::lower_bound(int key, const_iterator from) const
{
    const Slot* const slotsEnd = m_slots.data() + m_slots.size();
    const Slot* slot = from.m_slot;
    if (slot != slotsEnd)
    {
        // A near key (the end of a row, say) is found by stepping over the
        // cells from from: they lie one after another, so the steps read
        // ahead of themselves, where each probe of a search waits for
        // memory. A key further away is searched for below.
        Chunk* chunk = slot->chunk;
        const TCell* cells = chunk->cells();
        const int stop = std::min(chunk->count, from.m_pos + kNearCells);
        int pos = from.m_pos;
        while (pos < stop && cells[pos].key < key)
            ++pos;
        if (pos < stop)
            return const_iterator(slot, pos);
        if (pos == chunk->count && slot + 1 != slotsEnd && slot[1].chunk->cells()[0].key >= key)
            return const_iterator(slot + 1, 0);
    }
    for (int step = 0; step < 2 && slot != slotsEnd; ++step, ++slot)
    {
        Chunk* chunk = slot->chunk;
        if (chunk->cells()[chunk->count - 1].key < key)
            continue;
        const int start = step == 0 ? from.m_pos : 0;
        TCell* at = lowerBoundIn(chunk->cells() + start, chunk->count - start, key);
        return const_iterator(slot, static_cast<int>(at - chunk->cells()));
    }
    // Every cell of from's chunk lies below key, so a lookup from the start
    // finds nothing before from.
    return slot == slotsEnd ? end() : lower_bound(key);
}

bool CellStore::insert_or_assign(const TCell& cell)
{
    const int key = cell.key;
    if (m_slots.empty())
    {
        Chunk* first = NewChunk(kFirstChunkCells);
        try
        {
            m_slots.push_back(Slot{key, first});
        }
        catch (...)
        {
            DeleteChunk(first);
            throw;
        }
    }
    // A file's cells come in key order: a key past the last goes to the end
    // without a search.
    size_t s = m_slots.size() - 1;
    Chunk* chunk = m_slots[s].chunk;
    int pos = chunk->count;
    if (pos == 0 || chunk->cells()[pos - 1].key >= key)
    {
        s = slotFor(key);
        chunk = m_slots[s].chunk;
        pos = static_cast<int>(lowerBoundIn(chunk->cells(), chunk->count, key) - chunk->cells());
    }
    if (pos < chunk->count && chunk->cells()[pos].key == key)
    {
        chunk->cells()[pos] = cell;
        return false;
    }
    if (chunk->count == chunk->capacity)
    {
        if (chunk->capacity < kChunkCells)
        {
            m_slots[s].chunk = chunk = GrownChunk(chunk);
        }
        else if (s + 1 < m_slots.size() && m_slots[s + 1].chunk->count < m_slots[s + 1].chunk->capacity)
        {
            // A neighbour with room takes a cell before the chunk splits, so
            // that cells added out of order (a column at a time, say) fill
            // their chunks rather than halve them. The next chunk takes the
            // last cell (or the new one, when it goes last) at its front.
            Chunk* next = m_slots[s + 1].chunk;
            TCell* nextCells = next->cells();
            std::memmove(static_cast<void*>(nextCells + 1), nextCells, sizeof(TCell) * next->count);
            ++next->count;
            if (pos == chunk->count)
            {
                new (nextCells) TCell(cell);
                m_slots[s + 1].firstKey = key;
                ++m_size;
                return true;
            }
            --chunk->count;
            std::memcpy(static_cast<void*>(nextCells), chunk->cells() + chunk->count, sizeof(TCell));
            m_slots[s + 1].firstKey = nextCells[0].key;
        }
        else if (s > 0 && pos > 0 && pos < chunk->count && m_slots[s - 1].chunk->count < m_slots[s - 1].chunk->capacity)
        {
            // The previous chunk takes the first cell at its end.
            Chunk* previous = m_slots[s - 1].chunk;
            TCell* cells = chunk->cells();
            std::memcpy(static_cast<void*>(previous->cells() + previous->count), cells, sizeof(TCell));
            ++previous->count;
            --chunk->count;
            std::memmove(static_cast<void*>(cells), cells + 1, sizeof(TCell) * chunk->count);
            --pos;
        }
        else
        {
            // Cells added in key order start a new chunk and leave the full
            // one full; any other insert splits the chunk in halves.
            const bool append = s + 1 == m_slots.size() && pos == chunk->count;
            const int keep = append ? chunk->count : kChunkCells / 2;
            Chunk* next = NewChunk(kChunkCells);
            try
            {
                m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(s) + 1,
                               Slot{append ? key : chunk->cells()[keep].key, next});
            }
            catch (...)
            {
                DeleteChunk(next);
                throw;
            }
            next->count = chunk->count - keep;
            std::memcpy(static_cast<void*>(next->cells()), chunk->cells() + keep, sizeof(TCell) * next->count);
            chunk->count = keep;
            if (pos > keep || append)
            {
                chunk = next;
                pos -= keep;
                ++s;
            }
        }
    }
    TCell* cells = chunk->cells();
    // A file's cells come at the end: nothing to move for them.
    if (pos < chunk->count)
        std::memmove(static_cast<void*>(cells + pos + 1), cells + pos, sizeof(TCell) * (chunk->count - pos));
    new (cells + pos) TCell(cell);
    ++chunk->count;
    m_slots[s].firstKey = cells[0].key;
    ++m_size;
    return true;
}

void CellStore::append(const TCell* cells, size_t count)
{
    size_t i = 0;
    while (i < count)
    {
        if (m_slots.empty())
        {
            Chunk* first = NewChunk(kFirstChunkCells);
            try
            {
                m_slots.push_back(Slot{cells[i].key, first});
            }
            catch (...)
            {
                DeleteChunk(first);
                throw;
            }
        }
        Slot& last = m_slots.back();
        Chunk* chunk = last.chunk;
        if (chunk->count == chunk->capacity)
        {
            // The growth and the new chunks of insert_or_assign's appends.
            if (chunk->capacity < kChunkCells)
            {
                last.chunk = chunk = GrownChunk(chunk);
            }
            else
            {
                chunk = NewChunk(kChunkCells);
                try
                {
                    m_slots.push_back(Slot{cells[i].key, chunk});
                }
                catch (...)
                {
                    DeleteChunk(chunk);
                    throw;
                }
            }
        }
        const size_t n = std::min(count - i, static_cast<size_t>(chunk->capacity - chunk->count));
        std::memcpy(static_cast<void*>(chunk->cells() + chunk->count), cells + i, sizeof(TCell) * n);
        chunk->count += static_cast<int>(n);
        m_size += n;
        i += n;
    }
}

bool CellStore::erase(int key)
{
    if (m_slots.empty())
        return false;
    const size_t s = slotFor(key);
    Chunk* chunk = m_slots[s].chunk;
    TCell* cells = chunk->cells();
    const int pos = static_cast<int>(lowerBoundIn(cells, chunk->count, key) - cells);
    if (pos == chunk->count || cells[pos].key != key)
        return false;
    std::memmove(static_cast<void*>(cells + pos), cells + pos + 1, sizeof(TCell) * (chunk->count - pos - 1));
    --chunk->count;
    --m_size;
    if (chunk->count == 0)
    {
        DeleteChunk(chunk);
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(s));
        return true;
    }
    m_slots[s].firstKey = cells[0].key;
    // A chunk a quarter full joins a neighbour that has room for it, so
    // that removing cells gives memory back.
    if (chunk->count <= kChunkCells / 4)
    {
        size_t into = m_slots.size();
        if (s + 1 < m_slots.size() && chunk->count + m_slots[s + 1].chunk->count <= chunk->capacity)
            into = s;
        else if (s > 0 && m_slots[s - 1].chunk->count + chunk->count <= m_slots[s - 1].chunk->capacity)
            into = s - 1;
        if (into < m_slots.size())
        {
            Chunk* a = m_slots[into].chunk;
            Chunk* b = m_slots[into + 1].chunk;
            std::memcpy(static_cast<void*>(a->cells() + a->count), b->cells(), sizeof(TCell) * b->count);
            a->count += b->count;
            DeleteChunk(b);
            m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(into) + 1);
        }
    }
    return true;
}

void CellStore::clear()
{
    EndNextBlocks();
    for (const Slot& slot : m_slots)
        if (!slot.chunk->pooled)
            ::operator delete(slot.chunk);
    for (char* block : m_blocks)
        std::free(block);
    std::vector<char*>().swap(m_blocks);
    m_freeChunks = nullptr;
    m_unusedInLast = 0;
    std::vector<Slot>().swap(m_slots);
    m_size = 0;
}

} // namespace TB_Engine
} // namespace ORX
