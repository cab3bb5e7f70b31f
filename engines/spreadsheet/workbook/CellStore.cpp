#include "engines/spreadsheet/workbook/CellStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ORX {
namespace TB_Engine {

namespace {

static_assert(std::is_trivially_copyable<TCell>::value, "records move between chunks with memcpy");

// A sheet's first chunk starts small, so that a sheet of a few cells stays
// small; it doubles up to the full size.
const int kFirstChunkCells = 4;

// The first of count cells whose key is key or above. The halving has no
// branch on the keys, which a walk of lookups at scattered keys cannot
// predict.
TCell* lowerBoundIn(TCell* cells, int count, int key)
{
    if (count == 0)
        return cells;
    TCell* base = cells;
    while (count > 1)
    {
        const int half = count / 2;
        base = base[half].key < key ? base + half : base;
        count -= half;
    }
    return base + (base->key < key ? 1 : 0);
}

} // namespace

CellStore::Chunk* CellStore::NewChunk(int capacity)
{
    void* raw = ::operator new(sizeof(Chunk) + static_cast<size_t>(capacity) * sizeof(TCell));
    Chunk* chunk = new (raw) Chunk;
    chunk->count = 0;
    chunk->capacity = capacity;
    return chunk;
}

size_t CellStore::slotFor(int key) const
{
    // The last slot whose first key is key or below, else the first slot;
    // halving without a branch on the keys, as in lowerBoundIn.
    const Slot* base = m_slots.data();
    size_t count = m_slots.size();
    while (count > 1)
    {
        const size_t half = count / 2;
        base = base[half].firstKey <= key ? base + half : base;
        count -= half;
    }
    return static_cast<size_t>(base - m_slots.data());
}

const TCell* CellStore::find(int key) const
{
    if (m_slots.empty())
        return nullptr;
    Chunk* chunk = m_slots[slotFor(key)].chunk;
    const TCell* at = lowerBoundIn(chunk->cells(), chunk->count, key);
    return at != chunk->cells() + chunk->count && at->key == key ? at : nullptr;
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
            ::operator delete(first);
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
            Chunk* bigger = NewChunk(std::min(chunk->capacity * 2, kChunkCells));
            std::memcpy(static_cast<void*>(bigger->cells()), chunk->cells(), sizeof(TCell) * chunk->count);
            bigger->count = chunk->count;
            ::operator delete(chunk);
            m_slots[s].chunk = chunk = bigger;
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
                ::operator delete(next);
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
    std::memmove(static_cast<void*>(cells + pos + 1), cells + pos, sizeof(TCell) * (chunk->count - pos));
    new (cells + pos) TCell(cell);
    ++chunk->count;
    m_slots[s].firstKey = cells[0].key;
    ++m_size;
    return true;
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
        ::operator delete(chunk);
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
            ::operator delete(b);
            m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(into) + 1);
        }
    }
    return true;
}

void CellStore::clear()
{
    for (const Slot& slot : m_slots)
        ::operator delete(slot.chunk);
    std::vector<Slot>().swap(m_slots);
    m_size = 0;
}

} // namespace TB_Engine
} // namespace ORX
