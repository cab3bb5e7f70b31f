#pragma once
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engines/spreadsheet/workbook/TCell.h"

namespace ORX {
namespace TB_Engine {

// What an iterator shows of a stored cell, in the shape of a map entry: its
// key (the record's own) and its record.
template <class Cell>
struct CellEntryRef
{
    const int& first;
    Cell& second;
    // Lets it->first and it->second reach through the iterator's result.
    const CellEntryRef* operator->() const { return this; }
};

// The stored cells of a sheet in key order (row by row, each row left to
// right). The records sit in arrays of at most kChunkCells, listed in key
// order with the first key of each, so a sheet costs little more than its
// records, a lookup is two binary searches over contiguous memory and a walk
// steps through arrays. Adding or removing a cell invalidates iterators and
// record pointers; replacing a stored cell keeps them.
class CellStore
{
    // A chunk's header; its cells follow it in the same allocation.
    struct alignas(TCell) Chunk
    {
        int count;
        int capacity;
        // Carved from one of the store's blocks rather than allocated alone.
        int pooled;
        TCell* cells() { return reinterpret_cast<TCell*>(this + 1); }
    };
    struct FreeChunk
    {
        FreeChunk* next;
    };
    struct Slot
    {
        int firstKey;
        Chunk* chunk;
    };

public:
    typedef CellEntryRef<const TCell> value_type;

    template <bool Const>
    class Iterator
    {
    public:
        typedef typename std::conditional<Const, const TCell, TCell>::type Cell;
        typedef std::bidirectional_iterator_tag iterator_category;
        typedef CellEntryRef<Cell> value_type;
        typedef std::ptrdiff_t difference_type;
        // Both are the entry itself, made on the fly: it refers to the
        // stored record.
        typedef CellEntryRef<Cell> pointer;
        typedef CellEntryRef<Cell> reference;

        Iterator() : m_slot(nullptr), m_pos(0) {}
        // An iterator converts to a const_iterator.
        template <bool C = Const, typename = typename std::enable_if<C>::type>
        Iterator(const Iterator<false>& o) : m_slot(o.m_slot), m_pos(o.m_pos)
        {
        }

        reference operator*() const
        {
            Cell& cell = CellsOf(*m_slot)[m_pos];
            return reference{cell.key, cell};
        }
        pointer operator->() const { return **this; }
        Iterator& operator++()
        {
            if (++m_pos == CountOf(*m_slot))
            {
                ++m_slot;
                m_pos = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--()
        {
            if (m_pos == 0)
            {
                --m_slot;
                m_pos = CountOf(*m_slot);
            }
            --m_pos;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const Iterator& o) const { return m_slot == o.m_slot && m_pos == o.m_pos; }
        bool operator!=(const Iterator& o) const { return !(*this == o); }

    private:
        friend class CellStore;
        friend class Iterator<true>;
        Iterator(const Slot* slot, int pos) : m_slot(slot), m_pos(pos) {}

        // The end is the slot past the last one, at position 0; a chunk is
        // never empty, so every other position names a cell.
        const Slot* m_slot;
        int m_pos;
    };
    typedef Iterator<false> iterator;
    typedef Iterator<true> const_iterator;

    CellStore() {}
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;
    ~CellStore() { clear(); }

    iterator begin() { return iterator(m_slots.data(), 0); }
    iterator end() { return iterator(m_slots.data() + m_slots.size(), 0); }
    const_iterator begin() const { return const_iterator(m_slots.data(), 0); }
    const_iterator end() const { return const_iterator(m_slots.data() + m_slots.size(), 0); }
    // The first cell whose key is key or above.
    const_iterator lower_bound(int key) const;
    // The first cell at or after from whose key is key or above. A walk
    // that skips ahead finds a near cell within from's chunk or the next.
    const_iterator lower_bound(int key, const_iterator from) const;
    // The stored record of key, or nullptr.
    const TCell* find(int key) const;
    TCell* find(int key) { return const_cast<TCell*>(static_cast<const CellStore&>(*this).find(key)); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The arrays the cells sit in.
    size_t ChunkCount() const { return m_slots.size(); }

    // Stores cell under cell.key, replacing a cell stored there; true when
    // the cell was added rather than replaced.
    bool insert_or_assign(const TCell& cell);
    // Stores count cells whose keys ascend, the first past every stored key
    // (the caller makes sure), as insert_or_assign would one by one, with a
    // copy per chunk instead of a search per cell. On failure the cells
    // stored are the first size() - (size before) of them.
    void append(const TCell* cells, size_t count);
    // The largest stored key; the store must not be empty.
    int lastKey() const { return m_slots.back().chunk->cells()[m_slots.back().chunk->count - 1].key; }
    // Removes the cell of key; false when none is stored.
    bool erase(int key);
    // Removes every cell and gives the memory back; never throws.
    void clear();

private:
    static constexpr int kChunkCells = 128;
    static TCell* CellsOf(const Slot& slot) { return slot.chunk->cells(); }
    static int CountOf(const Slot& slot) { return slot.chunk->count; }
    Chunk* NewChunk(int capacity);
    void DeleteChunk(Chunk* chunk);
    // A chunk below the full size copied into one of twice its capacity (at
    // most the full size); the old one is released.
    Chunk* GrownChunk(Chunk* chunk);
    // A full-size chunk from the blocks: a freed one, else the next unused
    // one of the last block, else the first of a new block.
    Chunk* PooledChunk();
    // Sets blocks aside for the next ones a large sheet will need and has
    // their pages touched (so cleared by the kernel) on threads of their own
    // meanwhile; without memory or a thread a block fills on first touch as
    // before.
    void ReadyNextBlock() noexcept;
    // The oldest block set aside, once its thread is done, or nullptr.
    char* TakeNextBlock() noexcept;
    // Waits for those threads and frees the blocks set aside.
    void EndNextBlocks() noexcept;
    // The slot whose chunk holds key or would hold it; m_slots must not be
    // empty.
    size_t slotFor(int key) const;

    std::vector<Slot> m_slots;
    size_t m_size = 0;
    // A large sheet takes its full-size chunks from blocks of kBlockBytes,
    // aligned to their size (so a chunk finds its block by masking its
    // address) and marked for huge pages: filling them costs a page fault
    // per block, not per 4 KiB. Each block begins with its count of live
    // chunks and is given back when that falls to 0.
    std::vector<char*> m_blocks;
    FreeChunk* m_freeChunks = nullptr;
    // Chunks of the last block not yet handed out.
    int m_unusedInLast = 0;
    // The blocks set aside by ReadyNextBlock and the threads filling them.
    struct NextBlock;
    NextBlock* m_next = nullptr;
};

} // namespace TB_Engine
} // namespace ORX
