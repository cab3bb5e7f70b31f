#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/TPane.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <cstring>
#include <new>
#include <cstdlib>
#include <exception>
#include <map>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <type_traits>

#include "engines/spreadsheet/formula/ArrayTokens.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyTraversal.h"
#include "formats/excel/XlName.h"

namespace ORX {
namespace TB_Engine {

using namespace FormulaEvaluation;

// ---------------------------------------------------------------------------
// Orders, lists and block predicates

int SheetIndexOf(const ISpreadSheet* sheet)
{
    return sheet ? sheet->Workbook().SheetIndex(sheet) : -1;
}

int CompareCellsOnSheets(const TCellRefEx& a, const TCellRefEx& b)
{
    const int ia = SheetIndexOf(a.sheet), ib = SheetIndexOf(b.sheet);
    if (ia != ib)
        return ia < ib ? -1 : 1;
    // Two sheets outside the workbook: any fixed order keeps maps sound.
    return std::less<const ISpreadSheet*>()(a.sheet, b.sheet) ? -1 : 1;
}

bool TB_DependencyRecalcEngine::compare_range::operator()(const TCellRangeEx& a, const TCellRangeEx& b) const
{
    // Sheets by index, then by address; the same sheet needs no lookup.
    if (a.firstSheet != b.firstSheet)
    {
        const int fa = SheetIndexOf(a.firstSheet), fb = SheetIndexOf(b.firstSheet);
        if (fa != fb)
            return fa < fb;
        return std::less<const ISpreadSheet*>()(a.firstSheet, b.firstSheet);
    }
    if (a.lastSheet != b.lastSheet)
    {
        const int la = SheetIndexOf(a.lastSheet), lb = SheetIndexOf(b.lastSheet);
        if (la != lb)
            return la < lb;
        return std::less<const ISpreadSheet*>()(a.lastSheet, b.lastSheet);
    }
    if (a.topLeft.row != b.topLeft.row)
        return a.topLeft.row < b.topLeft.row;
    if (a.topLeft.col != b.topLeft.col)
        return a.topLeft.col < b.topLeft.col;
    if (a.bottomRight.row != b.bottomRight.row)
        return a.bottomRight.row < b.bottomRight.row;
    return a.bottomRight.col < b.bottomRight.col;
}

namespace {

bool CellLess(const TCellRefEx& a, const TCellRefEx& b)
{
    return CompareCells(a, b) < 0;
}

} // namespace

DependencyList::DependencyList(const DependencyList& other)
    : RefCount(other), m_size(0), m_capacity(1), m_node(0xFFFFFFFFu), m_data(&m_inline), m_inTableMemory(false)
{
    SetCells(other.m_data, other.m_size);
}

DependencyList& DependencyList::operator=(const DependencyList& other)
{
    if (&other != this)
        SetCells(other.m_data, other.m_size);
    return *this;
}

DependencyList::~DependencyList()
{
    if (m_data != &m_inline)
        delete[] m_data;
}

void DependencyList::Reserve(size_t count)
{
    if (count <= m_capacity)
        return;
    size_t capacity = std::max<size_t>(count, size_t(m_capacity) * 2);
    if (capacity > 0xFFFFFFFFu)
        throw std::bad_alloc();
    TCellRefEx* data = new TCellRefEx[capacity];
    std::copy(m_data, m_data + m_size, data);
    if (m_data != &m_inline)
        delete[] m_data;
    m_data = data;
    m_capacity = static_cast<uint32_t>(capacity);
}

void DependencyList::SetCells(const TCellRefEx* cells, size_t count)
{
    if (count > m_capacity)
    {
        // Nothing held is kept: start from the smallest buffer that fits.
        m_size = 0;
        Reserve(count);
    }
    std::copy(cells, cells + count, m_data);
    m_size = static_cast<uint32_t>(count);
}

bool DependencyList::Contains(const TCellRefEx& cell) const
{
    const auto it = std::lower_bound(begin(), end(), cell, CellLess);
    return it != end() && CompareCells(*it, cell) == 0;
}

void DependencyList::Assign(std::vector<TCellRefEx> cells)
{
    std::sort(cells.begin(), cells.end(), CellLess);
    cells.erase(std::unique(cells.begin(), cells.end(), SameCell), cells.end());
    SetCells(cells.data(), cells.size());
}

void DependencyList::InsertSorted(const TCellRefEx& cell)
{
    size_t at = m_size;
    if (m_size > 0 && CompareCells(m_data[m_size - 1], cell) >= 0)
    {
        const auto it = std::lower_bound(begin(), end(), cell, CellLess);
        if (it != end() && CompareCells(*it, cell) == 0)
            return;
        at = static_cast<size_t>(it - begin());
    }
    Reserve(size_t(m_size) + 1);
    std::copy_backward(m_data + at, m_data + m_size, m_data + m_size + 1);
    m_data[at] = cell;
    ++m_size;
}

bool DependencyList::RemoveCellIfPresent(const TCellRefEx& cell)
{
    const auto it = std::lower_bound(begin(), end(), cell, CellLess);
    if (it == end() || CompareCells(*it, cell) != 0)
        return false;
    const size_t at = static_cast<size_t>(it - begin());
    std::copy(m_data + at + 1, m_data + m_size, m_data + at);
    --m_size;
    return true;
}

void DependencyList::DumpOnto(DependencyList& target) const
{
    if (&target == this || m_size == 0)
        return;
    std::vector<TCellRefEx> merged;
    merged.reserve(size_t(m_size) + target.m_size);
    const TCellRefEx* a = begin();
    const TCellRefEx* b = target.begin();
    while (a != end() || b != target.end())
    {
        if (b == target.end() || (a != end() && CompareCells(*a, *b) < 0))
            merged.push_back(*a++);
        else
        {
            if (a != end() && CompareCells(*a, *b) == 0)
                ++a;
            merged.push_back(*b++);
        }
    }
    target.SetCells(merged.data(), merged.size());
}

// A named namespace: the graph builder and the deferred inputs, classes of
// the engine, hold vectors of these.
namespace GraphMemory {

const size_t kLargePage = size_t(2) << 20;

// Bytes on a boundary of a large page, rounded up to whole large pages, with
// the kernel asked to back them with large pages unless `large` is false
// (memory that may stay mostly unused: a large page is resident whole from
// its first touch); nullptr when none.
void* NewLargePages(size_t bytes, bool large = true)
{
    void* at = nullptr;
    if (posix_memalign(&at, kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    if (large)
        madvise(at, bytes, MADV_HUGEPAGE);  // advice only: without it the memory is small pages
#endif
    return at;
}

// Room for the large arrays of a graph's first build: large pages from 2 MB
// on, the heap below.
template <class T>
struct LargePageAllocator
{
    typedef T value_type;
    LargePageAllocator() {}
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T) / 2)
            throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        void* at = bytes >= kLargePage ? NewLargePages(bytes) : std::malloc(bytes ? bytes : 1);
        if (!at)
            throw std::bad_alloc();
        return static_cast<T*>(at);
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const LargePageAllocator<U>&) const
    {
        return false;
    }
};

template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

// The same room, whose elements a resize leaves as they are (for arrays of
// plain values that are filled right after, by several threads at once):
// the zeroes written first would touch every page on the resizing thread.
template <class T>
struct UnfilledLargePageAllocator : LargePageAllocator<T>
{
    template <class U>
    struct rebind
    {
        typedef UnfilledLargePageAllocator<U> other;
    };
    UnfilledLargePageAllocator() {}
    template <class U>
    UnfilledLargePageAllocator(const UnfilledLargePageAllocator<U>&)
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        static_assert(std::is_trivially_default_constructible<U>::value, "only plain values stay unfilled");
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};

template <class T>
using UnfilledLargeVector = std::vector<T, UnfilledLargePageAllocator<T>>;

// Room for one more element before a push_back, so that the push_back cannot
// throw once the element's memory is taken. The room grows by doubling: one
// more at a time would copy the whole array on every call.
template <class V>
void RoomForOneMore(V& v)
{
    if (v.size() == v.capacity())
        v.reserve(std::max<size_t>(16, v.capacity() * 2));
}

// A formula's reference to a cell: the cell's number, the formula's
// position in a list of formula cells.
struct CellEdge
{
    uint64_t input;
    uint32_t reader;
};

} // namespace GraphMemory

using namespace GraphMemory;

// Hands out pieces of memory, all given back at once when it goes. The first
// megabyte comes from the heap, piece by piece, so that a small table costs
// no large page.
class NodeTable::Memory
{
public:
    Memory() {}
    Memory(const Memory&) = delete;
    Memory& operator=(const Memory&) = delete;
    ~Memory()
    {
        StopToucher();
        for (void* piece : m_small)
            ::operator delete(piece);
        for (void* page : m_large)
            std::free(page);
        for (size_t i = m_aheadUsed; i < m_ahead.size(); ++i)
            std::free(m_ahead[i]);
    }
    // bytes at most kLargePage; every piece starts on a 16-byte boundary.
    void* Take(size_t bytes)
    {
        bytes = (bytes + 15) & ~size_t(15);
        if (m_smallBytes + bytes <= kLargePage / 2 && m_ahead.empty())
        {
            RoomForOneMore(m_small);
            m_small.push_back(::operator new(bytes));
            m_smallBytes += bytes;
            return m_small.back();
        }
        if (m_left < bytes)
        {
            RoomForOneMore(m_large);
            // A table that outgrows its heap pieces without having been
            // sized ahead may need little of its first page: that one is
            // backed by small pages, so that only what is used is resident.
            void* page = TakeAhead();
            if (!page)
                page = NewLargePages(kLargePage, !m_large.empty());
            if (!page)
                throw std::bad_alloc();
            m_large.push_back(page);
            m_at = static_cast<char*>(page);
            m_left = kLargePage;
        }
        void* piece = m_at;
        m_at += bytes;
        m_left -= bytes;
        return piece;
    }
    // Makes the large pieces for about `bytes` more now, and has threads of
    // their own touch their pages: the kernel clears each fresh page on its
    // first touch, which costs about as much as filling it, and this way it
    // clears them while the table fills the pieces before. Nothing happens
    // when pieces were made ahead already, or when the memory or a thread
    // cannot be had (the pieces are then made as they are needed).
    void Ahead(size_t bytes)
    {
        if (!m_ahead.empty() || bytes < kLargePage)
            return;
        try
        {
            const size_t count = bytes / kLargePage + 1;
            m_ahead.reserve(count);
            for (size_t i = 0; i < count; ++i)
            {
                void* page = NewLargePages(kLargePage);
                if (!page)
                    break;
                m_ahead.push_back(page);
            }
            m_touched.reset(new std::atomic<uint8_t>[m_ahead.size()]);
            for (size_t i = 0; i < m_ahead.size(); ++i)
                m_touched[i].store(0, std::memory_order_relaxed);
            const auto touch = [this] {
                const size_t pieces = m_ahead.size();
                for (size_t i = m_claimed.fetch_add(1); i < pieces; i = m_claimed.fetch_add(1))
                {
                    // A zero written into each small page, which the kernel
                    // cleared already: the piece's bytes stay as they are.
                    char* piece = static_cast<char*>(m_ahead[i]);
                    for (size_t at = 0; at < kLargePage; at += 4096)
                        static_cast<volatile char*>(piece)[at] = 0;
                    m_touched[i].store(1, std::memory_order_release);
                }
            };
            // One thread clears a piece more slowly than the build fills
            // one: two share the pieces of a large build, so that the build
            // seldom waits for a piece.
            m_touchers.reserve(2);
            for (size_t t = 0; t < std::min<size_t>(2, m_ahead.size()); ++t)
                m_touchers.emplace_back(touch);
        }
        catch (const std::bad_alloc&)
        {
        }
        catch (const std::system_error&)
        {
        }
    }

private:
    // The next piece made ahead, once a thread is done with it; when no
    // thread has come to it yet, the piece is taken from them and touched
    // here as it fills. Null when none is left.
    void* TakeAhead()
    {
        if (m_aheadUsed == m_ahead.size())
            return nullptr;
        const size_t i = m_aheadUsed++;
        if (m_touchers.empty())
            return m_ahead[i];
        size_t expected = i;
        // Pieces below i were all claimed: the claim counter is i or more.
        if (m_claimed.load() <= i && m_claimed.compare_exchange_strong(expected, i + 1))
            return m_ahead[i];
        while (!m_touched[i].load(std::memory_order_acquire))
            std::this_thread::yield();
        return m_ahead[i];
    }
    void StopToucher()
    {
        if (m_touchers.empty())
            return;
        m_claimed.store(m_ahead.size());
        for (std::thread& toucher : m_touchers)
            toucher.join();
        m_touchers.clear();
    }

    std::vector<void*> m_small;
    size_t m_smallBytes = 0;
    std::vector<void*> m_large;
    char* m_at = nullptr;
    size_t m_left = 0;
    // Large pieces made ahead, taken in order; a thread touching them
    // claims each before it touches it, and so does Take.
    std::vector<void*> m_ahead;
    size_t m_aheadUsed = 0;
    std::atomic<size_t> m_claimed{0};
    std::unique_ptr<std::atomic<uint8_t>[]> m_touched;
    std::vector<std::thread> m_touchers;
};

void NodeTable::FreeSlots::operator()(uint32_t* slots) const
{
    std::free(slots);
}

NodeTable::NodeTable()
    : m_ids(0), m_firstNew(0), m_erased(0), m_size(0), m_slotCount(0), m_shift(64), m_deferring(false), m_deferFrom(0)
{
}

NodeTable::~NodeTable()
{
    clear();
}

size_t NodeTable::SlotOf(const TCellRefEx& cell) const
{
    uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(cell.sheet)) * 0x9E3779B97F4A7C15ull;
    x ^= (uint64_t(uint32_t(cell.row)) << 20) ^ uint64_t(uint32_t(cell.col));
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 29;
    x *= 0xC4CEB9FE1A85EC53ull;
    return size_t(x >> m_shift);
}

uint32_t NodeTable::FindId(const TCellRefEx& cell) const
{
    if (m_deferring)
        IndexDeferred();
    if (m_slotCount == 0)
        return kNone;
    const size_t mask = m_slotCount - 1;
    for (size_t i = SlotOf(cell);; i = (i + 1) & mask)
    {
        const uint32_t id = m_slots[i];
        if (id == kNone || SameCell(Entry(id).first, cell))
            return id;
    }
}

void NodeTable::Place(uint32_t id) const
{
    const size_t mask = m_slotCount - 1;
    size_t i = SlotOf(Entry(id).first);
    while (m_slots[i] != kNone)
        i = (i + 1) & mask;
    m_slots[i] = id;
}

void NodeTable::DeferIndexing()
{
    // Ids free for reuse lie below m_ids: a node given one is entered at
    // once. An erasure ends the waiting before it frees an id.
    if (m_deferring)
        return;
    m_deferring = true;
    m_deferFrom = m_ids;
}

void NodeTable::IndexDeferred() const
{
    if (!m_deferring)
        return;
    m_deferring = false;
    // The slot of the node a few ids ahead is fetched while this one is
    // entered, so that several misses are under way at once.
    const uint32_t kAhead = 16;
    for (uint32_t id = m_deferFrom; id < m_ids; ++id)
    {
        if (m_ids - id > kAhead)
            __builtin_prefetch(&m_slots[SlotOf(Entry(id + kAhead).first)], 1);
        if (Entry(id).second.m_inTable)
            Place(id);
    }
}

void NodeTable::Reserve(size_t n, size_t lists)
{
    if (n >= (size_t(1) << 28) || lists >= (size_t(1) << 28))
        return;
    // The memory of the new nodes' blocks and lists is made first, so that
    // its pages are cleared while the index below is made.
    const size_t blocks = (n + (size_t(1) << kBlockBits) - 1) >> kBlockBits;
    const size_t bytes = blocks * (sizeof(NodeEntry) << kBlockBits) + lists * ((sizeof(DependencyList) + 15) & ~size_t(15));
    if (bytes >= kLargePage)
    {
        if (!m_memory)
            m_memory.reset(new Memory);
        m_memory->Ahead(bytes);
    }
    // At most five slots in eight are used, as operator[] keeps them.
    if (n * 8 > m_slotCount * 5)
        Grow(n * 8 / 5 + 1);
    if (!Pending() && m_erased == 0)
        m_order.reserve(n);
}

void NodeTable::Grow(size_t atLeast)
{
    // 2^bits slots; the top bits of the hash pick the slot.
    size_t slots = m_slotCount == 0 ? 64 : m_slotCount * 2;
    while (slots < atLeast)
        slots *= 2;
    unsigned bits = 0;
    while ((size_t(1) << bits) < slots)
        ++bits;
    m_slots.reset();
    m_slotCount = 0;
    const size_t bytes = slots * sizeof(uint32_t);
    uint32_t* made = static_cast<uint32_t*>(bytes >= kLargePage ? NewLargePages(bytes) : std::malloc(bytes));
    if (!made)
        throw std::bad_alloc();
    m_slots.reset(made);
    m_slotCount = slots;
    std::fill(made, made + slots, kNone);
    m_shift = 64 - bits;
    for (uint32_t id = 0; id < m_ids; ++id)
        if (Entry(id).second.m_inTable)
            Place(id);
    // Every node is entered now, deferred ones included.
    m_deferFrom = m_ids;
}

PerNodeInfo& NodeTable::operator[](const TCellRefEx& cell)
{
    const uint32_t found = FindId(cell);
    if (found != kNone)
        return Entry(found).second;
    return AddAbsent(cell);
}

DependencyList* NodeTable::NewList()
{
    if (!m_memory)
        m_memory.reset(new Memory);
    DependencyList* list = new (m_memory->Take(sizeof(DependencyList))) DependencyList();
    list->m_inTableMemory = true;
    return list;
}

PerNodeInfo& NodeTable::AddAbsent(const TCellRefEx& cell)
{
    if ((m_size + 1) * 8 > m_slotCount * 5)
        Grow();
    // Nodes made in cell order go straight into the order; any other waits
    // for the next tidying.
    const bool inOrder = !Pending() && (m_order.empty() || CompareCells(Entry(m_order.back()).first, cell) < 0);
    uint32_t id;
    if (!m_free.empty())
    {
        id = m_free.back();
        m_free.pop_back();
        if (!inOrder)
            m_reused.push_back(id);
    }
    else
    {
        if (m_ids >= kNone)
            throw std::bad_alloc();
        id = m_ids;
        if ((id >> kBlockBits) == m_blocks.size())
        {
            if (!m_memory)
                m_memory.reset(new Memory);
            RoomForOneMore(m_blocks);
            NodeEntry* block = static_cast<NodeEntry*>(m_memory->Take(sizeof(NodeEntry) << kBlockBits));
            for (size_t i = 0; i < (size_t(1) << kBlockBits); ++i)
                new (block + i) NodeEntry();
            m_blocks.push_back(block);
        }
        ++m_ids;
        if (inOrder)
            m_firstNew = id + 1;
    }
    if (inOrder)
        m_order.push_back(id);
    NodeEntry& entry = Entry(id);
    entry.first = cell;
    entry.second = PerNodeInfo();
    entry.second.m_inTable = true;
    ++m_size;
    if (!m_deferring || id < m_deferFrom)
        Place(id);
    return entry.second;
}

void NodeTable::Tidy() const
{
    if (!Pending() && m_erased == 0)
        return;
    // Ids erased before they reached the order become free here.
    std::vector<uint32_t> added;
    added.reserve(m_reused.size() + (m_ids - m_firstNew));
    const auto take = [&](uint32_t id) {
        if (Entry(id).second.m_inTable)
            added.push_back(id);
        else
            m_free.push_back(id);
    };
    for (uint32_t id : m_reused)
        take(id);
    for (uint32_t id = m_firstNew; id < m_ids; ++id)
        take(id);
    std::vector<uint32_t>().swap(m_reused);
    m_firstNew = m_ids;
    const auto less = [this](uint32_t a, uint32_t b) { return CompareCells(Entry(a).first, Entry(b).first) < 0; };
    SortIds(added);
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(),
                                 [this](uint32_t id) {
                                     if (Entry(id).second.m_inTable)
                                         return false;
                                     m_free.push_back(id);
                                     return true;
                                 }),
                  m_order.end());
    if (m_order.empty())
        m_order.swap(added);
    else if (!added.empty())
    {
        std::vector<uint32_t> merged;
        merged.reserve(m_order.size() + added.size());
        std::merge(m_order.begin(), m_order.end(), added.begin(), added.end(), std::back_inserter(merged), less);
        m_order.swap(merged);
    }
    else if (m_order.capacity() - m_order.size() > m_order.size() / 4 + 64)
        std::vector<uint32_t>(m_order).swap(m_order);
    m_erased = 0;
}

void NodeTable::SortIds(std::vector<uint32_t>& ids) const
{
    const auto less = [this](uint32_t a, uint32_t b) { return CompareCells(Entry(a).first, Entry(b).first) < 0; };
    if (std::is_sorted(ids.begin(), ids.end(), less))
        return;
    // Cells inside a sheet's bounds on at most 256 sheets sort as one number
    // each: sheet rank, row, column, then the id, without a look at the
    // entries for every comparison.
    std::vector<const ISpreadSheet*> sheets;
    const ISpreadSheet* last = nullptr;
    bool numbers = true;
    for (uint32_t id : ids)
    {
        const TCellRefEx& cell = Entry(id).first;
        if (cell.row < 0 || cell.row > kMaxRow || cell.col < 0 || cell.col > kMaxCol)
        {
            numbers = false;
            break;
        }
        if ((cell.sheet != last || sheets.empty()) &&
            std::find(sheets.begin(), sheets.end(), cell.sheet) == sheets.end())
        {
            if (sheets.size() == 256)
            {
                numbers = false;
                break;
            }
            sheets.push_back(cell.sheet);
        }
        last = cell.sheet;
    }
    if (!numbers)
    {
        std::sort(ids.begin(), ids.end(), less);
        return;
    }
    std::sort(sheets.begin(), sheets.end(), [](const ISpreadSheet* a, const ISpreadSheet* b) {
        return CompareCells(TCellRefEx(0, 0, const_cast<ISpreadSheet*>(a)), TCellRefEx(0, 0, const_cast<ISpreadSheet*>(b))) < 0;
    });
    std::vector<uint64_t> keys;
    keys.reserve(ids.size());
    uint64_t rank = 0;
    last = nullptr;
    for (uint32_t id : ids)
    {
        const TCellRefEx& cell = Entry(id).first;
        if (cell.sheet != last || keys.empty())
        {
            rank = uint64_t(std::find(sheets.begin(), sheets.end(), cell.sheet) - sheets.begin());
            last = cell.sheet;
        }
        keys.push_back(rank << 56 | uint64_t(cell.row) << 40 | uint64_t(cell.col) << 32 | id);
    }
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<uint32_t>(keys[i]);
}

uint32_t NodeTable::LowerBoundPosition(const TCellRefEx& cell) const
{
    // Erased ids sit where their cells sort: the order stays searchable.
    return static_cast<uint32_t>(
        std::lower_bound(m_order.begin(), m_order.end(), cell,
                         [this](uint32_t id, const TCellRefEx& c) { return CompareCells(Entry(id).first, c) < 0; }) -
        m_order.begin());
}

uint32_t NodeTable::PositionOf(uint32_t id) const
{
    if (Pending())
        Tidy();
    return LowerBoundPosition(Entry(id).first);
}

NodeTable::iterator NodeTable::begin()
{
    Tidy();
    uint32_t id = kNone, pos = 0;
    SkipErased(id, pos);
    return iterator(this, id, pos);
}

NodeTable::const_iterator NodeTable::begin() const
{
    return const_cast<NodeTable*>(this)->begin();
}

NodeTable::iterator NodeTable::lower_bound(const TCellRefEx& cell)
{
    if (Pending())
        Tidy();
    uint32_t id = kNone, pos = LowerBoundPosition(cell);
    SkipErased(id, pos);
    return iterator(this, id, pos);
}

NodeTable::const_iterator NodeTable::lower_bound(const TCellRefEx& cell) const
{
    return const_cast<NodeTable*>(this)->lower_bound(cell);
}

NodeTable::iterator NodeTable::FindNodeOf(const DependencyList& list, size_t i)
{
    if (list.m_size != 1)
        return find(list[i]);
    const uint32_t id = FindId(list[0]);
    if (id != kNone)
        list.m_node = id;
    return iterator(this, id, kNone);
}

NodeTable::iterator NodeTable::erase(iterator it)
{
    IndexDeferred();
    iterator next = it;
    ++next;
    const uint32_t id = it.m_id;
    const size_t mask = m_slotCount - 1;
    size_t i = SlotOf(Entry(id).first);
    while (m_slots[i] != id)
        i = (i + 1) & mask;
    // Backward-shift deletion: entries after the hole that may sit there
    // move up, so that no probe sequence is cut short.
    for (size_t j = (i + 1) & mask; m_slots[j] != kNone; j = (j + 1) & mask)
    {
        const size_t home = SlotOf(Entry(m_slots[j]).first);
        // The entry at j may move to i when its home is not in (i, j].
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between)
        {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = kNone;
    // The cell stays for searches by order until the id is reused; what the
    // node held goes now.
    Entry(id).second = PerNodeInfo();
    --m_size;
    ++m_erased;
    return next;
}

void NodeTable::clear()
{
    for (NodeEntry* block : m_blocks)
        for (size_t i = 0; i < (size_t(1) << kBlockBits); ++i)
            block[i].~NodeEntry();
    std::vector<NodeEntry*>().swap(m_blocks);
    m_memory.reset();
    m_ids = 0;
    std::vector<uint32_t>().swap(m_free);
    std::vector<uint32_t>().swap(m_order);
    m_slots.reset();
    m_slotCount = 0;
    std::vector<uint32_t>().swap(m_reused);
    m_firstNew = 0;
    m_erased = m_size = 0;
    m_shift = 64;
    m_deferring = false;
    m_deferFrom = 0;
}

DependencyListPtr CloneListPtr(const DependencyListPtr& source)
{
    DependencyListPtr copy(new DependencyList());
    if (source)
        *copy = *source;
    return copy;
}

void PerNodeInfo::CreateAndInsert(DependencyListPtr& list, const TCellRefEx& cell)
{
    if (!list)
        list = DependencyListPtr(new DependencyList());
    list->InsertSorted(cell);
}

bool RangeContainsCell(const TCellRangeEx& range, const TCellRefEx& cell)
{
    // The rectangle first: it rules out nearly every block at once.
    if (!range.ContainsCell(TCellRef(cell.row, cell.col)))
        return false;
    if (cell.sheet && cell.sheet == range.firstSheet && cell.sheet == range.lastSheet)
        return true;
    const int index = SheetIndexOf(cell.sheet);
    return index >= SheetIndexOf(range.firstSheet) && index <= SheetIndexOf(range.lastSheet);
}

bool RangeCollectionContainsCell(const CellRangeCollection& collection, const TCellRefEx& cell)
{
    for (uint32_t i = 0; i < collection.m_count; ++i)
        if (RangeContainsCell(collection[i], cell))
            return true;
    return false;
}

bool RangeOverlapsCollection(const TCellRangeEx& range, const CellRangeCollection& collection)
{
    const int first = SheetIndexOf(range.firstSheet), last = SheetIndexOf(range.lastSheet);
    for (uint32_t i = 0; i < collection.m_count; ++i)
    {
        const TCellRangeEx& other = collection[i];
        if (SheetIndexOf(other.lastSheet) < first || last < SheetIndexOf(other.firstSheet))
            continue;
        TCellRange meet(other);
        meet.Intersect(range);
        if (!meet.IsEmpty())
            return true;
    }
    return false;
}

bool SheetSpan(const TCellRangeEx& range, CWorkbook*& workbook, int& first, int& last)
{
    ISpreadSheet* sheet = range.firstSheet ? range.firstSheet : range.lastSheet;
    if (!sheet)
        return false;
    workbook = &sheet->Workbook();
    first = SheetIndexOf(range.firstSheet ? range.firstSheet : range.lastSheet);
    last = SheetIndexOf(range.lastSheet ? range.lastSheet : range.firstSheet);
    if (first > last)
        std::swap(first, last);
    return first >= 0;
}

uint64_t CountPositions(const CellRangeCollection& collection)
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < collection.m_count; ++i)
    {
        const TCellRangeEx& r = collection[i];
        if (r.IsEmpty())
            continue;
        const uint64_t rows = uint64_t(int64_t(r.bottomRight.row) - r.topLeft.row + 1);
        const uint64_t cols = uint64_t(int64_t(r.bottomRight.col) - r.topLeft.col + 1);
        const int a = SheetIndexOf(r.firstSheet), b = SheetIndexOf(r.lastSheet);
        const uint64_t sheets = uint64_t(a > b ? a - b : b - a) + 1;
        total += rows * cols * sheets;
    }
    return total;
}

// ---------------------------------------------------------------------------
// Collecting a formula's references

void TB_DependencyRecalcEngine::ArgCollector::CollectFrom(const CWorkbook& workbook)
{
    if (!m_cell.sheet)
        return;
    TCell cell(m_cell.row, m_cell.col);
    if (!m_cell.sheet->GetCellCopy(cell) || cell.formulaIndex < 0)
        return;
    const TFormulaTable& formulas = workbook.FormulaTable();
    if (cell.formulaIndex >= formulas.Count())
        return;
    const Formula* formula = formulas.GetL(cell.formulaIndex);
    if (formula)
        CollectFrom(workbook, *formula);
}

void TB_DependencyRecalcEngine::ArgCollector::CollectFrom(const CWorkbook& workbook, const Formula& formula)
{
    if (!m_cell.sheet)
        return;
    try
    {
        // A cell of an array formula reads what the array formula reads.
        ArrayFormulaBlock block;
        if (FindArrayFormula(*m_cell.sheet, formula, block))
        {
            Formula array;
            array.Initialize(block.formula.data(), block.formulaTokens, static_cast<unsigned>(block.formula.size()));
            array.Accept(*this, workbook.Functions());
            return;
        }
        formula.Accept(*this, workbook.Functions());
    }
    catch (const CsException&)
    {
        // Undecodable bytes: what came before them still counts.
    }
}

void TB_DependencyRecalcEngine::ArgCollector::add(const TCellRangeEx& range)
{
    TCellRangeEx copy(range);
    transformArg(copy);
    m_collected.push_back(copy);
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tRef& token)
{
    add(TCellRangeEx(TCellRange(token.getRow(), token.getCol(), token.getRow(), token.getCol()), m_cell.sheet,
                     m_cell.sheet));
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tArea& token)
{
    add(TCellRangeEx(TCellRange(token.topRow(), token.leftCol(), token.bottomRow(), token.rightCol()), m_cell.sheet,
                     m_cell.sheet));
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tRef3d& token)
{
    ISpreadSheet* first = nullptr;
    ISpreadSheet* last = nullptr;
    try
    {
        m_cell.sheet->Workbook().LinkTable().ResolveInternal(token.getExternalLinkRef(), m_cell.sheet->Workbook(),
                                                             first, last);
    }
    catch (const CsException&)
    {
        // Another workbook's cells never change here.
        return;
    }
    if (!first || !last)
        return;
    add(TCellRangeEx(TCellRange(token.getRow(), token.getCol(), token.getRow(), token.getCol()), first, last));
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tArea3d& token)
{
    ISpreadSheet* first = nullptr;
    ISpreadSheet* last = nullptr;
    try
    {
        m_cell.sheet->Workbook().LinkTable().ResolveInternal(token.getExternalLinkRef(), m_cell.sheet->Workbook(),
                                                             first, last);
    }
    catch (const CsException&)
    {
        return;
    }
    if (!first || !last)
        return;
    const tArea& area = token.area();
    add(TCellRangeEx(TCellRange(area.topRow(), area.leftCol(), area.bottomRow(), area.rightCol()), first, last));
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tName& token)
{
    TCellRef at(m_cell.row, m_cell.col);
    const FormulaInfoProvider provider(at, *m_cell.sheet);
    try
    {
        m_cell.sheet->Workbook().NameTable().visitResolvedLink(token.index(), *this, provider);
    }
    catch (const CsException&)
    {
        // A name whose definition cannot be read adds nothing.
    }
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tRefList& token)
{
    token.acceptAndIterate(static_cast<TokenVisitor&>(*this));
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tRange&)
{
    if (m_collected.size() < 2)
        return;
    const TCellRangeEx b = m_collected.back();
    m_collected.pop_back();
    TCellRangeEx& a = m_collected.back();
    const int indexes[4] = {SheetIndexOf(a.firstSheet), SheetIndexOf(a.lastSheet), SheetIndexOf(b.firstSheet),
                            SheetIndexOf(b.lastSheet)};
    const int lo = *std::min_element(indexes, indexes + 4), hi = *std::max_element(indexes, indexes + 4);
    a.Union(b);
    if (lo >= 0)
    {
        CWorkbook& workbook = m_cell.sheet->Workbook();
        a.firstSheet = workbook.Sheet(lo);
        a.lastSheet = workbook.Sheet(hi);
    }
}

void TB_DependencyRecalcEngine::ArgCollector::visit(const tFuncVar& token)
{
    const bool sumIf = token.code() == 345 && token.argCount() == 3;
    const bool lookup = token.code() == 28 && token.argCount() == 3;
    if ((!sumIf && !lookup) || m_collected.size() < 2)
        return;
    int rows = 0, cols = 0;
    for (size_t i = 0; i + 1 < m_collected.size(); ++i)
    {
        rows = std::max(rows, m_collected[i].bottomRight.row - m_collected[i].topLeft.row + 1);
        cols = std::max(cols, m_collected[i].bottomRight.col - m_collected[i].topLeft.col + 1);
    }
    TCellRangeEx& last = m_collected.back();
    if (lookup)
    {
        // A result line reads on along its own row or column.
        const int length = std::max(rows, cols);
        if (last.topLeft.row == last.bottomRight.row && last.topLeft.col != last.bottomRight.col)
            rows = 1, cols = length;
        else
            rows = length, cols = 1;
    }
    last.bottomRight.row = std::min(kMaxRow, std::max(last.bottomRight.row, last.topLeft.row + rows - 1));
    last.bottomRight.col = std::min(kMaxCol, std::max(last.bottomRight.col, last.topLeft.col + cols - 1));
}

TB_DependencyRecalcEngine::ArgContext::ArgContext(TB_DependencyRecalcEngine& engine, const TCellRefEx& formulaCell)
    : ArgCollector(formulaCell), m_engine(engine), m_info(&engine.NodeInfo(formulaCell))
{
}

void TB_DependencyRecalcEngine::ArgContext::Commit()
{
    for (const TCellRangeEx& range : m_collected)
    {
        if (range.IsSingleCell() && range.firstSheet == range.lastSheet)
            ProcessSingleCellRef(range);
        else
            ProcessCellRange(range);
    }
    m_info->isFormula = true;
}

void TB_DependencyRecalcEngine::ArgContext::ProcessSingleCellRef(const TCellRangeEx& range)
{
    const TCellRefEx input(range.topLeft.row, range.topLeft.col, range.firstSheet ? range.firstSheet : m_cell.sheet);
    PerNodeInfo::CreateAndInsert(m_engine.NodeInfo(input).outputs, m_cell);
    if (!m_info->readsFormula && CellHasFormula(input))
        m_info->readsFormula = true;
}

namespace {

// Calls f(cell) for every formula cell stored inside the block (what
// CellHasFormula asks, of the record at hand).
template <class F>
void ForEachFormulaIn(const TCellRangeEx& block, F f)
{
    CWorkbook* workbook = nullptr;
    int first = 0, last = -1;
    if (!SheetSpan(block, workbook, first, last))
        return;
    for (int s = first; s <= last; ++s)
    {
        ISpreadSheet* sheet = workbook->Sheet(s);
        const TFormulaTable& formulas = workbook->FormulaTable();
        const int rows = sheet->GetNumRows(), cols = sheet->GetNumCols();
        ForEachStoredCellIn(*sheet, block, [&](const TCell& cell) {
            if (cell.Row() >= rows || cell.Col() >= cols || cell.formulaIndex < 0 ||
                cell.formulaIndex >= formulas.Count() || !formulas.GetL(cell.formulaIndex))
                return;
            f(TCellRefEx(cell.Row(), cell.Col(), sheet));
        });
    }
}

} // namespace

void TB_DependencyRecalcEngine::ArgContext::ProcessCellRange(const TCellRangeEx& range)
{
    TCellRangeEx block(range);
    if (!block.firstSheet || !block.lastSheet)
        block.firstSheet = block.lastSheet = m_cell.sheet;
    ForEachFormulaIn(block, [&](const TCellRefEx& input) {
        PerNodeInfo::CreateAndInsert(m_engine.NodeInfo(input).outputs, m_cell);
        m_info->readsFormula = true;
    });
    PerNodeInfo::CreateAndInsert(m_engine.BlockReaders(block), m_cell);
}

void ArgContextForInsertion::BreakLoopOf(const TCellRefEx& cell)
{
    PerNodeInfo& info = m_engine.NodeInfo(cell);
    if (!info.loop)
        return;
    BreakLoop(DependencyListPtr(info.loop), m_engine.nodes);
    m_candidates[cell] = true;
}

void ArgContextForInsertion::Commit()
{
    for (const TCellRangeEx& range : m_collected)
    {
        if (range.IsSingleCell() && range.firstSheet == range.lastSheet)
        {
            BreakLoopOf(TCellRefEx(range.topLeft.row, range.topLeft.col,
                                   range.firstSheet ? range.firstSheet : m_cell.sheet));
            continue;
        }
        TCellRangeEx block(range);
        if (!block.firstSheet || !block.lastSheet)
            block.firstSheet = block.lastSheet = m_cell.sheet;
        CWorkbook* workbook = nullptr;
        int first = 0, last = -1;
        if (!SheetSpan(block, workbook, first, last))
            continue;
        for (int s = first; s <= last; ++s)
        {
            ISpreadSheet* sheet = workbook->Sheet(s);
            std::vector<TCellRefEx> formulas;
            ForEachStoredCellIn(*sheet, block, [&](const TCell& cell) {
                if (CellHasFormula(*sheet, cell.Row(), cell.Col()))
                    formulas.push_back(TCellRefEx(cell.Row(), cell.Col(), sheet));
            });
            for (const TCellRefEx& cell : formulas)
                BreakLoopOf(cell);
        }
    }
    ArgContext::Commit();
}

// ---------------------------------------------------------------------------
// The graph

// The cells formulas read that hold no formula, each with the formulas that
// read it, as the first build collected them: the cells of the workbook's
// sheets as numbers that sort as the cell order does (sheet rank, row,
// column), the other cells as they are.
struct TB_DependencyRecalcEngine::DeferredInputs
{
    TCellRefEx Cell(uint64_t key) const
    {
        return TCellRefEx(int((key >> 8) & 0xFFFFFF), int(key & 0xFF), sheets[size_t(key >> 32)]);
    }

    // The sheets by rank when the build ran: a sheet moved or added since
    // keeps the cells it had.
    std::vector<ISpreadSheet*> sheets;
    // The numbers of the formula cells of the build, in cell order.
    UnfilledLargeVector<uint64_t> formulas;
    // By input, then by reader (a position in formulas), each pair once:
    // the build's own array of pairs, which these are left in.
    UnfilledLargeVector<CellEdge> edges;
    // Inputs that have no number, with the number of their reader.
    std::vector<std::pair<TCellRefEx, uint64_t>> odd;
    // The block nodes of the build, which give way to direct pairs.
    std::vector<TCellRefEx> blockNodes;
};

TB_DependencyRecalcEngine::TB_DependencyRecalcEngine() {}

TB_DependencyRecalcEngine::~TB_DependencyRecalcEngine() {}

void TB_DependencyRecalcEngine::MakeDeferredNodesNow()
{
    // Taken first: what follows looks at the graph through calls that would
    // come here again.
    const std::unique_ptr<DeferredInputs> deferred(std::move(m_deferred));
    const DeferredInputs& d = *deferred;
    if (!d.blockNodes.empty())
        ExpandBlockNodes(d.blockNodes);
    size_t lists = 0;
    for (size_t e = 0; e < d.edges.size(); ++e)
        if (e == 0 || d.edges[e - 1].input != d.edges[e].input)
            ++lists;
    nodes.Reserve(nodes.size() + lists + d.odd.size(), lists);
    nodes.DeferIndexing();
    std::vector<TCellRefEx> readers;
    for (size_t e = 0; e < d.edges.size();)
    {
        const uint64_t key = d.edges[e].input;
        readers.clear();
        for (; e < d.edges.size() && d.edges[e].input == key; ++e)
            readers.push_back(d.Cell(d.formulas[d.edges[e].reader]));
        PerNodeInfo& info = nodes.AddAbsent(d.Cell(key));
        info.outputs = DependencyListPtr(nodes.NewList());
        info.outputs->AssignSorted(readers.data(), readers.size());
    }
    nodes.IndexDeferred();
    for (const auto& odd : d.odd)
        PerNodeInfo::CreateAndInsert(nodes[odd.first].outputs, d.Cell(odd.second));
}

void TB_DependencyRecalcEngine::ExpandBlockNodes(const std::vector<TCellRefEx>& blockNodes)
{
    // Each list that holds block nodes gets their readers in their place:
    // the graph every change of it works on reads no block node. The lists
    // are sorted: the readers are merged in.
    std::vector<TCellRefEx> cells, merged;
    const auto expand = [&](DependencyListPtr& list) {
        if (!list || std::none_of(list->begin(), list->end(), IsBlockNode))
            return;
        cells.clear();
        for (const TCellRefEx& cell : *list)
            if (!IsBlockNode(cell))
                cells.push_back(cell);
        for (const TCellRefEx& cell : *list)
        {
            if (!IsBlockNode(cell))
                continue;
            // A block node folded into a circular group keeps its readers
            // in its saved list.
            const auto node = nodes.find(cell);
            if (node == nodes.end())
                continue;
            const DependencyListPtr& readers =
                node->second.savedOutputs ? node->second.savedOutputs : node->second.outputs;
            if (!readers || readers->empty())
                continue;
            merged.clear();
            std::set_union(cells.begin(), cells.end(), readers->begin(), readers->end(), std::back_inserter(merged),
                           CellLess);
            cells.swap(merged);
        }
        list = DependencyListPtr(nodes.NewList());
        list->AssignSorted(cells.data(), cells.size());
    };
    nodes.ForEachInOrder([&](NodeEntry& entry) {
        if (IsBlockNode(entry.first))
            return;
        expand(entry.second.outputs);
        expand(entry.second.savedOutputs);
    });
    for (const TCellRefEx& cell : blockNodes)
    {
        const auto node = nodes.find(cell);
        if (node == nodes.end())
            continue;
        if (node->second.loop)
            node->second.loop->RemoveCellIfPresent(cell);
        nodes.erase(node);
    }
}

DependencyListPtr& TB_DependencyRecalcEngine::BlockReaders(const TCellRangeEx& block)
{
    // One search: where the block is, or where it goes.
    const auto at = ranges.lower_bound(block);
    if (at != ranges.end() && !ranges.key_comp()(block, at->first))
        return at->second;
    const auto made = ranges.emplace_hint(at, block, DependencyListPtr());
    IndexBlock(*made);
    return made->second;
}

void TB_DependencyRecalcEngine::IndexBlock(const RangeMap::value_type& entry)
{
    const TCellRange& r = entry.first;
    if (r.IsEmpty())
        return;
    if (m_blockIndex.empty())
        m_blockIndex.resize(size_t(kMaxCol + 1));
    const int top = std::max(0, r.topLeft.row) >> kBandShift, bottom = std::min(kMaxRow, r.bottomRight.row) >> kBandShift;
    const int left = std::max(0, r.topLeft.col), right = std::min(kMaxCol, r.bottomRight.col);
    for (int col = left; col <= right; ++col)
        for (int band = top; band <= bottom; ++band)
        {
            std::vector<std::vector<const RangeMap::value_type*>>& bands = m_blockIndex[size_t(col)];
            if (bands.empty())
                bands.resize(kBandsPerColumn);
            bands[size_t(band)].push_back(&entry);
        }
}

void TB_DependencyRecalcEngine::ReindexBlocks()
{
    m_blockIndex.clear();
    for (const auto& entry : ranges)
        IndexBlock(entry);
}

PerNodeInfo& TB_DependencyRecalcEngine::NodeInfo(const TCellRefEx& cell)
{
    MakeDeferredNodes();
    return nodes[cell];
}

const PerNodeInfo& TB_DependencyRecalcEngine::NodeInfo(const TCellRefEx& cell) const
{
    MakeDeferredNodes();
    const auto it = nodes.find(cell);
    if (it == nodes.end())
        throw CsException(1004);
    return it->second;
}

const PerNodeInfo& TB_DependencyRecalcEngine::InfoForNodeOrLoopHead(const TCellRefEx& cell, TCellRefEx& head) const
{
    MakeDeferredNodes();
    const PerNodeInfo& info = NodeInfo(cell);
    head = cell;
    if (!info.loop || info.loop->empty() || SameCell(info.loop->front(), cell))
        return info;
    head = info.loop->front();
    return NodeInfo(head);
}

namespace {

// The references of formulas, collected as (input, reader) pairs: the input
// a cell's number, the reader the formula's position in the collector's own
// list of formula cells. A cell of one of the workbook's sheets is held as
// one number that sorts as the cell order does: sheet index, row, column.
// A collector reads the workbook and changes nothing, so collectors of
// different sheets can run side by side.
class ReferenceCollector : public TB_DependencyRecalcEngine::ArgCollector
{
public:
    typedef CellEdge Edge;
    static constexpr uint64_t kOdd = ~uint64_t(0);

    explicit ReferenceCollector(const CWorkbook& workbook) : ArgCollector(TCellRefEx()), m_workbook(workbook) {}

    // The formula cells of the sheet, in cell order, then the sheet's block
    // nodes.
    void CollectSheet(int index)
    {
        ISpreadSheet* sheet = const_cast<ISpreadSheet*>(m_workbook.Sheet(index));
        m_rank = index;
        const TFormulaTable& table = m_workbook.FormulaTable();
        for (const auto& entry : *static_cast<const ISpreadSheet*>(sheet))
        {
            const TCell& cell = entry.second;
            if (cell.formulaIndex < 0 || cell.formulaIndex >= table.Count())
                continue;
            const Formula* formula = table.GetL(cell.formulaIndex);
            if (!formula)
                continue;
            m_cell = TCellRefEx(cell.Row(), cell.Col(), sheet);
            m_collected.clear();
            formulas.push_back(Key(m_cell));
            CollectFrom(m_workbook, *formula);
            Commit();
        }
        if (m_blockNodes == 0)
            return;
        // The block nodes follow the sheet's cells in the cell order; the
        // pairs they read get their place now.
        const uint32_t first = static_cast<uint32_t>(formulas.size());
        for (uint32_t k = 0; k < m_blockNodes; ++k)
            formulas.push_back(BlockNodeKey(k));
        for (Edge& edge : edges)
            if (edge.reader & kBlockReader)
                edge.reader = first + (edge.reader & ~kBlockReader);
    }
    void Commit() override;

    // The number of the cell, or kOdd for a cell outside the sheets' bounds
    // or on no sheet of the workbook.
    uint64_t Key(const TCellRefEx& cell)
    {
        if (cell.sheet != m_lastSheet)
        {
            const int index = SheetIndexOf(cell.sheet);
            m_lastSheet = cell.sheet;
            m_lastRank = index >= 0 && m_workbook.Sheet(index) == cell.sheet ? index : -1;
        }
        if (m_lastRank < 0 || cell.row < 0 || cell.row > kMaxRow || cell.col < 0 || cell.col > kMaxCol)
            return kOdd;
        return uint64_t(m_lastRank) << 32 | uint64_t(cell.row) << 8 | uint64_t(cell.col);
    }

    LargeVector<uint64_t> formulas;
    LargeVector<Edge> edges;
    // Inputs that have no number, added one at a time.
    std::vector<std::pair<TCellRefEx, uint32_t>> odd;
    // The blocks read, each with its reader, in the order read.
    std::vector<std::pair<TCellRangeEx, TCellRefEx>> blocks;
    // What stopped the collection on another thread, for the caller.
    std::exception_ptr failure;

private:
    void Read(const TCellRefEx& input)
    {
        const uint32_t reader = static_cast<uint32_t>(formulas.size() - 1);
        const uint64_t key = Key(input);
        if (key == kOdd)
            odd.emplace_back(input, reader);
        else
            edges.push_back(Edge{key, reader});
    }

    // A pair read by the block node of this number, until the sheet's
    // formulas are all collected and the node's place is known.
    static constexpr uint32_t kBlockReader = 0x80000000u;
    // Block nodes one sheet may have: their rows stay within the key's.
    static constexpr uint32_t kMostBlockNodes = 1u << 20;
    // Formulas inside a block from which its readers read it through a
    // block node: one pair per reader costs less than one per formula.
    static constexpr size_t kFormulasForBlockNode = 2;

    uint64_t BlockNodeKey(uint32_t k) const
    {
        return uint64_t(m_rank) << 32 | uint64_t(kFirstBlockNodeRow + int(k)) << 8;
    }

    // The formula cells found in a large block, so that the next formula
    // reading the block does not walk it again (no cell changes meanwhile),
    // and the number of its block node on this sheet (-1 while it has none).
    struct Inside
    {
        std::vector<TCellRefEx> formulas;
        int64_t node = -1;
    };

    const CWorkbook& m_workbook;
    std::map<TCellRangeEx, Inside, TB_DependencyRecalcEngine::compare_range> m_blockFormulas;
    const ISpreadSheet* m_lastSheet = nullptr;
    int m_lastRank = -1;
    int m_rank = 0;
    uint32_t m_blockNodes = 0;
};

void ReferenceCollector::Commit()
{
    for (const TCellRangeEx& range : m_collected)
    {
        if (range.IsSingleCell() && range.firstSheet == range.lastSheet)
        {
            Read(TCellRefEx(range.topLeft.row, range.topLeft.col, range.firstSheet ? range.firstSheet : m_cell.sheet));
            continue;
        }
        TCellRangeEx block(range);
        if (!block.firstSheet || !block.lastSheet)
            block.firstSheet = block.lastSheet = m_cell.sheet;
        const auto read = [&](const TCellRefEx& input) { Read(input); };
        // Small blocks cost little to walk again.
        const uint64_t positions = uint64_t(std::max(0, block.bottomRight.row - block.topLeft.row + 1)) *
                                   uint64_t(std::max(0, block.bottomRight.col - block.topLeft.col + 1));
        if (positions < 64)
            ForEachFormulaIn(block, read);
        else
        {
            auto at = m_blockFormulas.lower_bound(block);
            if (at == m_blockFormulas.end() || m_blockFormulas.key_comp()(block, at->first))
            {
                Inside inside;
                ForEachFormulaIn(block, [&](const TCellRefEx& input) { inside.formulas.push_back(input); });
                at = m_blockFormulas.emplace_hint(at, block, std::move(inside));
                Inside& made = at->second;
                // A block node reads the formulas inside once; its readers
                // read the node.
                if (made.formulas.size() >= kFormulasForBlockNode &&
                    m_blockNodes < kMostBlockNodes &&
                    std::all_of(made.formulas.begin(), made.formulas.end(),
                                [&](const TCellRefEx& input) { return Key(input) != kOdd; }))
                {
                    made.node = m_blockNodes++;
                    for (const TCellRefEx& input : made.formulas)
                        edges.push_back(Edge{Key(input), kBlockReader | uint32_t(made.node)});
                }
            }
            if (at->second.node >= 0)
                edges.push_back(Edge{BlockNodeKey(uint32_t(at->second.node)),
                                     static_cast<uint32_t>(formulas.size() - 1)});
            else
                for (const TCellRefEx& input : at->second.formulas)
                    read(input);
        }
        blocks.emplace_back(block, m_cell);
    }
}

// From this many formulas on, the sheets of a workbook are collected side by
// side; a thread costs more than the collection of a small workbook.
const int kFormulasForThreads = 16384;

} // namespace

// Builds the graph of a whole workbook in one go. The references of every
// formula are collected, sheet by sheet, as (input, reader) pairs and sorted
// by input; the nodes are then made in cell order, each with its whole list
// of readers at once, where adding each reference as it comes costs a lookup
// of its input's node and an insertion into its readers' list.
class TB_DependencyRecalcEngine::GraphBuilder
{
public:
    typedef CellEdge Edge;

    GraphBuilder(TB_DependencyRecalcEngine& engine, CWorkbook& workbook) : m_engine(engine), m_workbook(workbook) {}

    // Collects the references of every formula, sheets in their order.
    void Collect();
    // Makes the nodes of the formula cells; what is left, the cells read
    // that hold no formula, is handed back (null when there is none).
    std::unique_ptr<DeferredInputs> Finish();

private:
    TCellRefEx Cell(uint64_t key) const
    {
        return TCellRefEx(int((key >> 8) & 0xFFFFFF), int(key & 0xFF), m_workbook.Sheet(int(key >> 32)));
    }

    TB_DependencyRecalcEngine& m_engine;
    CWorkbook& m_workbook;
    UnfilledLargeVector<uint64_t> m_formulas;
    UnfilledLargeVector<Edge> m_edges;
    std::vector<std::pair<TCellRefEx, uint32_t>> m_odd;
};

void TB_DependencyRecalcEngine::GraphBuilder::Collect()
{
    const int sheets = m_workbook.SheetCount();
    std::vector<std::unique_ptr<ReferenceCollector>> parts;
    parts.reserve(size_t(sheets));
    for (int s = 0; s < sheets; ++s)
        parts.emplace_back(new ReferenceCollector(m_workbook));
    // Each sheet is taken by the first thread free; the calling thread takes
    // its share. A name's definition is evaluated while its references are
    // collected, and may call any function: a workbook with names is
    // collected on the calling thread alone.
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int s = next.fetch_add(1); s < sheets; s = next.fetch_add(1))
        {
            try
            {
                parts[size_t(s)]->CollectSheet(s);
            }
            catch (...)
            {
                parts[size_t(s)]->failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    if (sheets > 1 && m_workbook.FormulaTable().Count() >= kFormulasForThreads &&
        m_workbook.NameTable().Table().records.count() == 0)
    {
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        const int helpers = std::min(std::min(sheets, cores), 8) - 1;
        threads.reserve(size_t(helpers));
        try
        {
            for (int t = 0; t < helpers; ++t)
                threads.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            // Fewer threads: the sheets left are taken by those there are.
        }
    }
    const int helpersUsed = int(threads.size());
    work();
    for (std::thread& thread : threads)
        thread.join();

    // The parts one after the other: their formulas follow each other in
    // cell order, and the blocks are entered in the order a collection on
    // one thread meets them.
    size_t formulas = 0, edges = 0;
    std::vector<size_t> formulaAt, edgeAt;
    formulaAt.reserve(parts.size());
    edgeAt.reserve(parts.size());
    for (const auto& part : parts)
    {
        if (part->failure)
            std::rethrow_exception(part->failure);
        formulaAt.push_back(formulas);
        edgeAt.push_back(edges);
        formulas += part->formulas.size();
        edges += part->edges.size();
    }
    // Each part is copied to its place; where the sheets were collected side
    // by side, so are the copies, so that the kernel clears the fresh pages
    // of the large arrays on several threads rather than on this one.
    m_formulas.resize(formulas);
    m_edges.resize(edges);
    const auto copy = [&](size_t p) {
        const ReferenceCollector& part = *parts[p];
        std::copy(part.formulas.begin(), part.formulas.end(), m_formulas.begin() + std::ptrdiff_t(formulaAt[p]));
        const uint32_t base = static_cast<uint32_t>(formulaAt[p]);
        Edge* to = m_edges.data() + edgeAt[p];
        for (const Edge& edge : part.edges)
            *to++ = Edge{edge.input, edge.reader + base};
    };
    next = 0;
    const auto copyWork = [&] {
        for (int s = next.fetch_add(1); s < sheets; s = next.fetch_add(1))
            copy(size_t(s));
    };
    threads.clear();
    if (helpersUsed > 0)
    {
        try
        {
            for (int t = 0; t < helpersUsed; ++t)
                threads.emplace_back(copyWork);
        }
        catch (const std::system_error&)
        {
        }
    }
    copyWork();
    for (std::thread& thread : threads)
        thread.join();
    for (size_t p = 0; p < parts.size(); ++p)
    {
        const uint32_t base = static_cast<uint32_t>(formulaAt[p]);
        for (const auto& odd : parts[p]->odd)
            m_odd.emplace_back(odd.first, odd.second + base);
        for (const auto& block : parts[p]->blocks)
            PerNodeInfo::CreateAndInsert(m_engine.BlockReaders(block.first), block.second);
        parts[p].reset();
    }
}

std::unique_ptr<TB_DependencyRecalcEngine::DeferredInputs> TB_DependencyRecalcEngine::GraphBuilder::Finish()
{
    // By input, then by reader: the readers of an input come in cell order,
    // as the formulas came. A formula naming a cell twice reads it once.
    // Formulas that each read the cell before them (a chain down a column)
    // give the pairs in order already.
    const auto byInput = [](const Edge& a, const Edge& b) {
        return a.input != b.input ? a.input < b.input : a.reader < b.reader;
    };
    if (!std::is_sorted(m_edges.begin(), m_edges.end(), byInput))
        std::sort(m_edges.begin(), m_edges.end(), byInput);
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end(),
                              [](const Edge& a, const Edge& b) { return a.input == b.input && a.reader == b.reader; }),
                  m_edges.end());
    // The pairs whose input holds no formula go to the deferred part, the
    // others stay, both in their order. The larger share stays in the
    // array, moved together in place; only the smaller one is copied out,
    // so that a workbook whose formulas read plain cells (or only formula
    // cells) makes no second array of its size.
    const auto forEachPair = [&](auto f) {
        size_t at = 0;
        for (size_t e = 0; e < m_edges.size(); ++e)
        {
            while (at < m_formulas.size() && m_formulas[at] < m_edges[e].input)
                ++at;
            f(e, at < m_formulas.size() && m_formulas[at] == m_edges[e].input);
        }
    };
    size_t toFormulas = 0;
    forEachPair([&](size_t, bool formulaInput) { toFormulas += formulaInput ? 1 : 0; });
    std::unique_ptr<DeferredInputs> deferred(new DeferredInputs);
    {
        const bool keepInPlace = toFormulas * 2 >= m_edges.size();
        UnfilledLargeVector<Edge> out;
        out.reserve(keepInPlace ? m_edges.size() - toFormulas : toFormulas);
        size_t inPlace = 0;
        forEachPair([&](size_t e, bool formulaInput) {
            if (formulaInput == keepInPlace)
                m_edges[inPlace++] = m_edges[e];
            else
                out.push_back(m_edges[e]);
        });
        m_edges.resize(inPlace);
        if (keepInPlace)
            deferred->edges.swap(out);
        else
        {
            deferred->edges.swap(m_edges);
            m_edges.swap(out);
        }
    }
    size_t lists = 0;
    for (size_t e = 0; e < m_edges.size(); ++e)
        if (e == 0 || m_edges[e - 1].input != m_edges[e].input)
            ++lists;
    // A formula read through a single cell counts where that cell lies
    // inside its sheet (what CellHasFormula asks); one found inside a block
    // does. The readers are marked first, each node takes its mark as it is
    // made.
    LargeVector<uint8_t> readsFormula(m_formulas.size(), 0);
    for (size_t e = 0; e < m_edges.size();)
    {
        const uint64_t key = m_edges[e].input;
        const TCellRefEx cell = Cell(key);
        // A block node reads only formulas found inside the sheet.
        const bool formulaInside = IsBlockNode(cell) ||
                                   (cell.row < cell.sheet->GetNumRows() && cell.col < cell.sheet->GetNumCols());
        for (; e < m_edges.size() && m_edges[e].input == key; ++e)
            if (formulaInside)
                readsFormula[m_edges[e].reader] = 1;
    }
    NodeTable& graph = m_engine.nodes;
    graph.Reserve(m_formulas.size() + lists, lists);
    graph.DeferIndexing();
    // The formula nodes in cell order, each made at the end of the table's
    // order; every input left is a formula cell.
    std::vector<TCellRefEx> readers;
    std::vector<TCellRefEx> blockNodes;
    size_t e = 0;
    for (size_t f = 0; f < m_formulas.size(); ++f)
    {
        const uint64_t key = m_formulas[f];
        const TCellRefEx cell = Cell(key);
        if (IsBlockNode(cell))
            blockNodes.push_back(cell);
        PerNodeInfo& info = graph.AddAbsent(cell);
        info.isFormula = true;
        if (readsFormula[f])
            info.readsFormula = true;
        if (e == m_edges.size() || m_edges[e].input != key)
            continue;
        readers.clear();
        for (; e < m_edges.size() && m_edges[e].input == key; ++e)
            readers.push_back(Cell(m_formulas[m_edges[e].reader]));
        info.outputs = DependencyListPtr(graph.NewList());
        info.outputs->AssignSorted(readers.data(), readers.size());
    }
    graph.IndexDeferred();
    if (deferred->edges.empty() && m_odd.empty() && blockNodes.empty())
        return nullptr;
    deferred->blockNodes.swap(blockNodes);
    // Never a formula cell: stored cells are inside the bounds of a sheet of
    // the workbook.
    deferred->odd.reserve(m_odd.size());
    for (const auto& odd : m_odd)
        deferred->odd.emplace_back(odd.first, m_formulas[odd.second]);
    for (int s = 0; s < m_workbook.SheetCount(); ++s)
        deferred->sheets.push_back(m_workbook.Sheet(s));
    deferred->formulas.swap(m_formulas);
    return deferred;
}

void TB_DependencyRecalcEngine::Init(CWorkbook& workbook)
{
    m_volatileKnown = false;
    nodes.clear();
    ranges.clear();
    m_blockIndex.clear();
    m_deferred.reset();
    GraphBuilder builder(*this, workbook);
    builder.Collect();
    std::unique_ptr<DeferredInputs> deferred = builder.Finish();
    // Levels and loops run along formula cells only: the deferred cells are
    // no formulas and none of them is any formula's reader.
    ScoreNodesViaTreeTraversal();
    m_deferred = std::move(deferred);
}

void TB_DependencyRecalcEngine::AttemptToAddNewFormula(const TCellRefEx& cell)
{
    MakeDeferredNodes();
    if (!CellHasFormula(cell))
        return;
    NoteFormulaAdded(cell);
    CandidateMap candidates;
    {
        std::unique_ptr<ArgContextForInsertion> context(ArgContextForInsertion::New(candidates, *this, cell));
        context->CollectFrom(cell.sheet->Workbook());
        context->Commit();
    }
    PerNodeInfo& info = NodeInfo(cell);
    ForEachBlockContaining(cell, [&](const RangeMap::value_type& entry) {
        for (const TCellRefEx& reader : *entry.second)
            PerNodeInfo::CreateAndInsert(info.outputs, reader);
    });
    candidates[cell] = true;
    FindAndScoreLoopsAmongCells(candidates);

    if (info.loop)
    {
        const DependencyListPtr loop = info.loop;
        ConsolidateUnconsolidatedLoopNodes(loop);
        ScoreFromInputsIfLower(loop->front(), false);
    }
    else
        ApplyScoreToNode(cell, MaxScoreFromInputsToFormula(cell, nodes) + 1, false);
}

void TB_DependencyRecalcEngine::RemoveFormulaFromGraph(const TCellRefEx& cell)
{
    MakeDeferredNodes();
    const auto found = nodes.find(cell);
    if (found == nodes.end() || !found->second.isFormula)
        return;
    NoteFormulaRemoved(cell);
    PerNodeInfo& info = found->second;
    info.isFormula = false;
    info.readsFormula = false;
    info.score = -1;
    const DependencyListPtr loop = info.loop;
    for (auto& entry : nodes)
    {
        if (entry.second.outputs)
            entry.second.outputs->RemoveCellIfPresent(cell);
        if (entry.second.savedOutputs)
            entry.second.savedOutputs->RemoveCellIfPresent(cell);
    }
    for (auto& entry : ranges)
        if (entry.second)
            entry.second->RemoveCellIfPresent(cell);
    // A folded member keeps the cells that read it in its saved list; they
    // still read it once it is a plain cell.
    if (info.savedOutputs)
    {
        info.outputs = info.savedOutputs;
        info.savedOutputs = DependencyListPtr();
    }
    info.loop = DependencyListPtr();
    if (loop)
    {
        loop->RemoveCellIfPresent(cell);
        if (!loop->empty())
            RemoveCellsThatAreNoLongerOnLoop(loop);
    }
    // Those that read it may sit lower now.
    PromoteOutputs(info.outputs);
}

void TB_DependencyRecalcEngine::HandleCellFormulaChange(const TCellRefEx& cell)
{
    MakeDeferredNodes();
    const auto it = nodes.find(cell);
    if (it != nodes.end() && it->second.isFormula)
        RemoveFormulaFromGraph(cell);
    if (CellHasFormula(cell))
        AttemptToAddNewFormula(cell);
}

void TB_DependencyRecalcEngine::HandleMassCellModification(const CellRangeCollection& collection)
{
    m_volatileKnown = false;
    MakeDeferredNodes();
    if (collection.m_count == 0)
        return;
    CWorkbook* workbook = nullptr;
    int first = 0, last = -1;
    if (!SheetSpan(collection[0], workbook, first, last))
        return;
    if (uint64_t(nodes.size()) < CountPositions(collection))
    {
        Init(*workbook);
        return;
    }

    CandidateMap affected;
    bool loopBroken = false;
    const auto inside = [&](const TCellRefEx& c) { return RangeCollectionContainsCell(collection, c); };
    for (auto& entry : ranges)
        if (entry.second)
            entry.second->RemoveMatching(inside);

    for (auto& entry : nodes)
    {
        if (!entry.second.loop || !inside(entry.first))
            continue;
        const DependencyListPtr loop = entry.second.loop;
        BreakLoop(loop, nodes);
        loopBroken = true;
        // The other members are no longer folded; they need a level again.
        for (const TCellRefEx& member : *loop)
            if (!inside(member))
                affected[member] = true;
    }

    for (auto& entry : nodes)
    {
        PerNodeInfo& info = entry.second;
        const bool isInside = inside(entry.first);
        if (isInside)
        {
            info.isFormula = false;
            info.readsFormula = false;
            info.score = -1;
            if (info.outputs)
                for (const TCellRefEx& output : *info.outputs)
                    if (!inside(output))
                    {
                        const auto it = nodes.find(output);
                        if (it != nodes.end())
                            it->second.score = -1;
                        affected[output] = true;
                    }
        }
        if (info.savedOutputs)
            info.savedOutputs->RemoveMatching(inside);
        if (info.NumOutputs() == 0)
            continue;
        const size_t before = info.outputs->size();
        info.outputs->RemoveMatching(inside);
        if (!isInside && info.outputs->size() != before)
        {
            info.score = -1;
            affected[entry.first] = true;
        }
    }

    if (loopBroken)
        FindAndScoreLoopsAmongCells(affected);
    // Group heads among them too: their level was dropped as well.
    for (const auto& entry : affected)
        ScoreFromInputsIfLower(entry.first, true);

    for (uint32_t i = 0; i < collection.m_count; ++i)
    {
        CWorkbook* book = nullptr;
        int lo = 0, hi = -1;
        if (!SheetSpan(collection[i], book, lo, hi))
            continue;
        for (int s = lo; s <= hi; ++s)
        {
            ISpreadSheet* sheet = book->Sheet(s);
            std::vector<TCellRefEx> cells;
            ForEachStoredCellIn(*sheet, collection[i], [&](const TCell& cell) {
                if (cell.formulaIndex >= 0)
                    cells.push_back(TCellRefEx(cell.Row(), cell.Col(), sheet));
            });
            for (const TCellRefEx& cell : cells)
                AttemptToAddNewFormula(cell);
        }
    }
}

void TB_DependencyRecalcEngine::PreWorksheetRemoval(CWorkbook& workbook, int sheetIndex)
{
    m_volatileKnown = false;
    MakeDeferredNodes();
    for (auto& entry : nodes)
        if (entry.second.loop && workbook.SheetIndex(entry.first.sheet) == -1)
            BreakLoop(DependencyListPtr(entry.second.loop), nodes);
    // Loops with a member on the removed sheet come apart too; the members
    // elsewhere are rescored afterwards.
    for (auto& entry : nodes)
        if (entry.second.loop && SheetIndexOf(entry.first.sheet) == sheetIndex)
            BreakLoop(DependencyListPtr(entry.second.loop), nodes);

    const auto onSheet = [&](const TCellRefEx& c) { return SheetIndexOf(c.sheet) == sheetIndex; };
    const auto unscore = [&](const DependencyListPtr& list) {
        if (!list)
            return;
        for (const TCellRefEx& c : *list)
        {
            const auto it = nodes.find(c);
            if (it != nodes.end())
                it->second.score = -1;
        }
    };
    for (auto it = nodes.begin(); it != nodes.end();)
    {
        if (it->second.outputs)
            it->second.outputs->RemoveMatching(onSheet);
        if (it->second.savedOutputs)
            it->second.savedOutputs->RemoveMatching(onSheet);
        if (onSheet(it->first))
        {
            const DependencyListPtr outputs = it->second.outputs;
            it = nodes.erase(it);
            unscore(outputs);
        }
        else
            ++it;
    }
    for (auto it = ranges.begin(); it != ranges.end();)
    {
        if (it->second)
            it->second->RemoveMatching(onSheet);
        // A block that ends on the removed sheet would keep a pointer to it.
        if (SheetIndexOf(it->first.firstSheet) == sheetIndex || SheetIndexOf(it->first.lastSheet) == sheetIndex)
        {
            const DependencyListPtr readers = it->second;
            it = ranges.erase(it);
            unscore(readers);
        }
        else
            ++it;
    }
    ReindexBlocks();
}

void TB_DependencyRecalcEngine::PostWorksheetRemoval(CWorkbook& workbook)
{
    m_volatileKnown = false;
    MakeDeferredNodes();
    CandidateMap candidates;
    for (const auto& entry : nodes)
        if (entry.second.isFormula && entry.second.score == -1)
            candidates[entry.first] = true;
    FindAndScoreLoopsAmongCells(candidates);
    for (const auto& entry : candidates)
        ScoreFromInputsIfLower(entry.first, true);
    if (!workbook.AutomaticRecalculation())
        return;
    DirtyMap dirty;
    int minimum = 2147483647, maximum = -1;
    for (const auto& entry : candidates)
    {
        const auto it = nodes.find(entry.first);
        if (it != nodes.end() && it->second.isFormula)
            RecalcNode(entry.first, it->second);
        int lo = 0, hi = 0;
        MarkCellsDirty(entry.first, dirty, lo, hi);
        minimum = std::min(minimum, lo);
        maximum = std::max(maximum, hi);
    }
    RecalcFromDirtyMap(dirty, minimum, maximum);
}

} // namespace TB_Engine
} // namespace ORX
