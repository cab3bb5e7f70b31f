#pragma once
// The workbook's recalculation engine: a graph of which formula cells read
// which cells, kept current as formulas change, a calculation level for every
// formula (circular groups folded into one unit), and recalculation of what a
// change makes stale, level by level.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace TB_Engine {

class CellRangeCollection;
class CWorkbook;
class Formula;
class StoredCellCursor;
class TCellData;

// Cell order of the engine: sheet index in the workbook (never the pointer),
// then row, then column. A cell without a sheet sorts before every sheet.
// CompareCellsOnSheets orders cells of two different sheets.
int CompareCellsOnSheets(const TCellRefEx& a, const TCellRefEx& b);
inline int CompareCells(const TCellRefEx& a, const TCellRefEx& b)
{
    if (a.sheet != b.sheet)
        return CompareCellsOnSheets(a, b);
    if (a.row != b.row)
        return a.row < b.row ? -1 : 1;
    return a.col < b.col ? -1 : a.col > b.col ? 1 : 0;
}

// A shared, sorted list of cells without duplicates. A list of one cell (the
// common case: most cells have one reader) keeps it inside the object.
class DependencyList : public ORX::RefCount
{
public:
    typedef const TCellRefEx* const_iterator;

    DependencyList() : m_size(0), m_capacity(1), m_node(0xFFFFFFFFu), m_data(&m_inline), m_inTableMemory(false) {}
    DependencyList(const DependencyList& other);
    DependencyList& operator=(const DependencyList& other);
    ~DependencyList();

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const TCellRefEx& operator[](size_t i) const { return m_data[i]; }
    const TCellRefEx& front() const { return m_data[0]; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }
    bool Contains(const TCellRefEx& cell) const;

    // The cells, sorted, each once.
    void Assign(std::vector<TCellRefEx> cells);
    // The cells, given sorted and each once already.
    void AssignSorted(const TCellRefEx* cells, size_t count) { SetCells(cells, count); }
    // Adds the cell in order; nothing when it is there already.
    void InsertSorted(const TCellRefEx& cell);
    // True when the cell was there.
    bool RemoveCellIfPresent(const TCellRefEx& cell);
    // Merges the other list in, skipping cells held already.
    void DumpOnto(DependencyList& target) const;
    // Drops every cell for which the predicate holds, keeping the order.
    template <class Pred>
    void RemoveMatching(Pred pred)
    {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_size; ++i)
            if (!pred(m_data[i]))
                m_data[kept++] = m_data[i];
        m_size = kept;
    }

private:
    friend class NodeTable;

    // Room for at least the given count; the cells held are kept.
    void Reserve(size_t count);
    void SetCells(const TCellRefEx* cells, size_t count);

    uint32_t m_size;
    uint32_t m_capacity;
    // A list of one cell remembers the id of that cell's node for walks
    // along the graph; the node table checks the id before it trusts it.
    mutable uint32_t m_node;
    TCellRefEx* m_data;
    TCellRefEx m_inline;
    // Made in a node table's memory (NodeTable::NewList).
    bool m_inTableMemory;

    friend struct ORX::sp_traits_normal<DependencyList>;
    // After the last reference: a list in a table's memory is only
    // destroyed, its memory goes with the table's.
    void Destroy()
    {
        if (m_inTableMemory)
            this->~DependencyList();
        else
            delete this;
    }
};

} // namespace TB_Engine

template <>
struct sp_traits_normal<TB_Engine::DependencyList>
{
    typedef TB_Engine::DependencyList* pointer;
    typedef TB_Engine::DependencyList& reference;
    static void addRef(TB_Engine::DependencyList* p) { ++static_cast<RefCount*>(p)->m_refCount; }
    static void release(TB_Engine::DependencyList* p)
    {
        if (--static_cast<RefCount*>(p)->m_refCount == 0)
            p->Destroy();
    }
};

namespace TB_Engine {

typedef ORX::Smart_ptr<DependencyList> DependencyListPtr;

// A new list with the cells of the source (empty for none).
DependencyListPtr CloneListPtr(const DependencyListPtr& source);

// What the engine knows of one node.
struct PerNodeInfo
{
    PerNodeInfo() : score(-1), isFormula(false), readsFormula(false), marks(0), m_inTable(false) {}

    size_t NumOutputs() const { return outputs ? outputs->size() : 0; }
    // Creates the list when absent, then adds the cell.
    static void CreateAndInsert(DependencyListPtr& list, const TCellRefEx& cell);

    // Formula cells that read this cell.
    DependencyListPtr outputs;
    // The outputs as they were before the node was folded into its loop;
    // present exactly while the node is folded.
    DependencyListPtr savedOutputs;
    // The circular group the node belongs to, shared by its members; its
    // first cell is the group's head.
    DependencyListPtr loop;
    // Calculation level; -1 when not scored.
    int score;
    // A formula whose inputs are recorded.
    bool isFormula;
    // Some input of the formula is a formula cell.
    bool readsFormula;
    // Scratch flags of one walk (dirty marking, loop search); every walk
    // clears the ones it set before it returns.
    mutable uint8_t marks;

private:
    friend class NodeTable;
    // Set by the node table while the record is one of its nodes'; kept in
    // the record so that checking a remembered node reads nothing else.
    bool m_inTable;
};

// The cell order as a strict weak ordering.
struct CellOrder
{
    bool operator()(const TCellRefEx& a, const TCellRefEx& b) const { return CompareCells(a, b) < 0; }
};

// One node of the graph: its cell and what the engine knows of it.
struct NodeEntry
{
    TCellRefEx first;
    PerNodeInfo second;
};

// The nodes, walked in cell order. Entries live in fixed blocks and never
// move, so references and pointers to them stay valid until their own node
// is erased; a hash index of node ids finds a cell's node in a probe or two.
// The cell order is a list of ids, sorted when a walk or a search by order
// needs it after nodes were added. Iterators behave as a map's: erasing a
// node leaves iterators to other nodes valid, and a walk goes on from where
// its node stands even when nodes were added meanwhile.
class NodeTable
{
    template <bool Const>
    class Iter;

public:
    typedef NodeEntry value_type;
    typedef Iter<false> iterator;
    typedef Iter<true> const_iterator;

    NodeTable();
    NodeTable(const NodeTable&) = delete;
    NodeTable& operator=(const NodeTable&) = delete;
    ~NodeTable();

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    iterator find(const TCellRefEx& cell);
    const_iterator find(const TCellRefEx& cell) const;
    size_t count(const TCellRefEx& cell) const { return FindId(cell) == kNone ? 0 : 1; }
    // The first node at the cell or after it.
    iterator lower_bound(const TCellRefEx& cell);
    const_iterator lower_bound(const TCellRefEx& cell) const;
    // The node's record, made when missing.
    PerNodeInfo& operator[](const TCellRefEx& cell);
    // The record of a new node for a cell known to have none (cheaper than
    // operator[], which looks first).
    PerNodeInfo& AddAbsent(const TCellRefEx& cell);
    // A new empty list made in the table's memory, for the records of this
    // table only: clear() and the table's end free that memory once the
    // records are gone.
    DependencyList* NewList();
    iterator erase(iterator it);
    void clear();
    // Room in the index and the order for about n nodes without growing on
    // the way; with the memory of n new nodes and of `lists` new lists made
    // ahead when it is large.
    void Reserve(size_t n, size_t lists = 0);
    // Nodes added from now on are entered in the hash index together, at the
    // next search by cell or erasure (or IndexDeferred), rather than one by
    // one: each lands at a random place in the index, and entering many at
    // once lets the next ones' places be fetched while one is entered.
    void DeferIndexing();
    void IndexDeferred() const;
    // The node of the list's cell at i (end() when it has none); a list of
    // one cell keeps what was found for the next time.
    iterator NodeOf(const DependencyList& list, size_t i);
    // Calls f(const NodeEntry&) for every node in cell order, faster than a
    // walk with an iterator; f must not add or erase nodes.
    template <class F>
    void ForEachInOrder(F f) const
    {
        Tidy();
        for (const uint32_t id : m_order)
            f(static_cast<const NodeEntry&>(Entry(id)));
    }
    // The same with f(NodeEntry&), for walks that change what nodes hold.
    template <class F>
    void ForEachInOrder(F f)
    {
        Tidy();
        // By position: a node added by mistake would move the order's array.
        for (size_t i = 0; i < m_order.size(); ++i)
            f(Entry(m_order[i]));
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr unsigned kBlockBits = 8;

    NodeEntry& Entry(uint32_t id) const { return m_blocks[id >> kBlockBits][id & ((1u << kBlockBits) - 1)]; }
    bool Live(uint32_t id) const { return id < m_ids && Entry(id).second.m_inTable; }
    bool Pending() const { return m_firstNew < m_ids || !m_reused.empty(); }
    size_t SlotOf(const TCellRefEx& cell) const;
    uint32_t FindId(const TCellRefEx& cell) const;
    iterator FindNodeOf(const DependencyList& list, size_t i);
    void Place(uint32_t id) const;
    // Doubles the index, or makes it at least the given number of slots (a
    // power of two).
    void Grow(size_t atLeast = 0);
    // Sorts the ids added since the last time into the order and drops the
    // erased ones; their ids become free for reuse.
    void Tidy() const;
    // Puts the ids in the order of their cells.
    void SortIds(std::vector<uint32_t>& ids) const;
    // The position of a live node in the sorted order.
    uint32_t PositionOf(uint32_t id) const;
    // The first live node at position pos or after it.
    void SkipErased(uint32_t& id, uint32_t& pos) const
    {
        while (pos < m_order.size() && !Entry(m_order[pos]).second.m_inTable)
            ++pos;
        id = pos < m_order.size() ? m_order[pos] : kNone;
    }
    void Advance(uint32_t& id, uint32_t& pos) const
    {
        // A node added since the walk began goes where it sorts; the walk
        // goes on from where its node stands now.
        if (Pending() || pos >= m_order.size() || m_order[pos] != id)
            pos = PositionOf(id);
        ++pos;
        SkipErased(id, pos);
    }
    uint32_t LowerBoundPosition(const TCellRefEx& cell) const;

    // Memory of a large table: 2 MB pieces, each asked of the kernel as one
    // large page (a first touch of each small page costs a trap into it).
    class Memory;
    struct FreeSlots
    {
        void operator()(uint32_t* slots) const;
    };

    // Blocks of 2^kBlockBits entries, each made when its first id is handed
    // out and taken from m_memory.
    std::vector<NodeEntry*> m_blocks;
    std::unique_ptr<Memory> m_memory;
    // Ids handed out so far.
    uint32_t m_ids;
    mutable std::vector<uint32_t> m_free;
    // Ids in cell order; erased ids stay in place until the next tidying.
    mutable std::vector<uint32_t> m_order;
    // Nodes added since the last tidying and not in the order yet: the new
    // ids from m_firstNew up, and the ids reused.
    mutable uint32_t m_firstNew;
    mutable std::vector<uint32_t> m_reused;
    mutable size_t m_erased;
    size_t m_size;
    // Open addressing with linear probing: node ids, kNone for an empty
    // slot; kept at most five eighths full.
    std::unique_ptr<uint32_t[], FreeSlots> m_slots;
    size_t m_slotCount;
    unsigned m_shift;
    // While deferring, the ids from m_deferFrom up are not in the index yet.
    mutable bool m_deferring;
    mutable uint32_t m_deferFrom;
};

template <bool Const>
class NodeTable::Iter
{
public:
    typedef std::forward_iterator_tag iterator_category;
    typedef NodeEntry value_type;
    typedef std::ptrdiff_t difference_type;
    typedef typename std::conditional<Const, const NodeEntry*, NodeEntry*>::type pointer;
    typedef typename std::conditional<Const, const NodeEntry&, NodeEntry&>::type reference;

    Iter() : m_table(nullptr), m_entry(nullptr), m_id(kNone), m_pos(kNone) {}
    // An iterator converts to a const_iterator.
    template <bool C, class = typename std::enable_if<Const && !C>::type>
    Iter(const Iter<C>& other) : m_table(other.m_table), m_entry(other.m_entry), m_id(other.m_id), m_pos(other.m_pos)
    {
    }

    reference operator*() const { return *m_entry; }
    pointer operator->() const { return m_entry; }
    Iter& operator++()
    {
        m_table->Advance(m_id, m_pos);
        m_entry = m_id == kNone ? nullptr : &m_table->Entry(m_id);
        return *this;
    }
    Iter operator++(int)
    {
        Iter old(*this);
        ++*this;
        return old;
    }
    template <bool C>
    bool operator==(const Iter<C>& other) const
    {
        return m_id == other.m_id;
    }
    template <bool C>
    bool operator!=(const Iter<C>& other) const
    {
        return m_id != other.m_id;
    }

private:
    friend class NodeTable;
    template <bool>
    friend class Iter;

    Iter(const NodeTable* table, uint32_t id, uint32_t pos)
        : m_table(table), m_entry(id == kNone ? nullptr : &table->Entry(id)), m_id(id), m_pos(pos)
    {
    }

    const NodeTable* m_table;
    NodeEntry* m_entry;
    uint32_t m_id;
    // Where the node stood in the order when last seen; checked before use.
    uint32_t m_pos;
};

inline NodeTable::iterator NodeTable::end()
{
    return iterator(this, kNone, kNone);
}

inline NodeTable::const_iterator NodeTable::end() const
{
    return const_iterator(this, kNone, kNone);
}

inline NodeTable::iterator NodeTable::NodeOf(const DependencyList& list, size_t i)
{
    // The node a one-cell list remembers, while that node is still its cell's.
    if (list.m_size == 1 && Live(list.m_node))
    {
        const TCellRefEx& cell = Entry(list.m_node).first;
        if (cell.sheet == list.m_data[0].sheet && cell.row == list.m_data[0].row && cell.col == list.m_data[0].col)
            return iterator(this, list.m_node, kNone);
    }
    return FindNodeOf(list, i);
}

inline NodeTable::iterator NodeTable::find(const TCellRefEx& cell)
{
    return iterator(this, FindId(cell), kNone);
}

inline NodeTable::const_iterator NodeTable::find(const TCellRefEx& cell) const
{
    return const_iterator(this, FindId(cell), kNone);
}

// The flags one walk sets on nodes, and the nodes it set them on, each once;
// the flags are cleared when the walk's record goes.
class NodeMarks
{
public:
    enum : uint8_t
    {
        kDirty = 1,
        kTraversed = 2,
        kOnPath = 4,
        kVisited = 8
    };
    typedef const NodeTable::value_type* Node;

    // The walk owns the flags of the mask.
    explicit NodeMarks(uint8_t mask) : m_mask(mask) {}
    NodeMarks(const NodeMarks&) = delete;
    NodeMarks& operator=(const NodeMarks&) = delete;
    ~NodeMarks()
    {
        for (Node node : m_touched)
            node->second.marks &= static_cast<uint8_t>(~m_mask);
    }

    static bool Has(const NodeTable::value_type& node, uint8_t flags) { return (node.second.marks & flags) != 0; }
    void Set(const NodeTable::value_type& node, uint8_t flags)
    {
        if ((node.second.marks & m_mask) == 0)
            m_touched.push_back(&node);
        node.second.marks |= flags;
    }
    static void Clear(const NodeTable::value_type& node, uint8_t flags)
    {
        node.second.marks &= static_cast<uint8_t>(~flags);
    }
    // The nodes flagged, in the order first flagged.
    const std::vector<Node>& Touched() const { return m_touched; }

private:
    uint8_t m_mask;
    std::vector<Node> m_touched;
};

// Formulas marked dirty by a change.
class DirtySet : public NodeMarks
{
public:
    DirtySet() : NodeMarks(kDirty | kTraversed) {}
};

// A block on the sheets from its first to its last sheet (by index, both
// inclusive, as stored).
bool RangeContainsCell(const TCellRangeEx& range, const TCellRefEx& cell);
bool RangeCollectionContainsCell(const CellRangeCollection& collection, const TCellRefEx& cell);
bool RangeOverlapsCollection(const TCellRangeEx& range, const CellRangeCollection& collection);

class TB_DependencyRecalcEngine : public TB_RecalcEngine
{
public:
    typedef CellOrder compare;
    struct compare_range
    {
        bool operator()(const TCellRangeEx& a, const TCellRangeEx& b) const;
    };
    typedef NodeTable NodeMap;
    typedef std::map<TCellRangeEx, DependencyListPtr, compare_range> RangeMap;
    typedef std::map<TCellRefEx, bool, compare> CandidateMap;
    typedef DirtySet DirtyMap;

    class ArgCollector;
    class ArgContext;

    TB_DependencyRecalcEngine();
    TB_DependencyRecalcEngine(const TB_DependencyRecalcEngine&) = delete;
    TB_DependencyRecalcEngine& operator=(const TB_DependencyRecalcEngine&) = delete;
    ~TB_DependencyRecalcEngine() override;

    void Init(CWorkbook& workbook) override;
    void GlobalRecalculate(CWorkbook& workbook) const override;
    void RecalculateLoaded(CWorkbook& workbook) const override;
    void RecalculateRebuilt(CWorkbook& workbook) const override;
    // How many formulas the last full recalculation evaluated side by side
    // on several threads.
    size_t FormulasEvaluatedSideBySide() const { return m_sideBySide; }
    void RecalculateIfNecessary() const override;
    bool RecalculateOnCellChange(CWorkbook& workbook, const TCellRefEx& cell) const override;
    bool RecalculateOnMassCellChange(CWorkbook& workbook, const CellRangeCollection& ranges) const override;
    bool RecalculateVolatile(CWorkbook& workbook) const override;
    void HandleCellFormulaChange(const TCellRefEx& cell) override;
    void HandleMassCellModification(const CellRangeCollection& ranges) override;
    void PreWorksheetRemoval(CWorkbook& workbook, int sheetIndex) override;
    void PostWorksheetRemoval(CWorkbook& workbook) override;
    void VisitDirectlyDependentCells(const CellRangeCollection& ranges, CellFunctor& functor) const override;

    const NodeMap& Nodes() const
    {
        MakeDeferredNodes();
        return nodes;
    }
    const RangeMap& Ranges() const { return ranges; }

    // The node's record, made when missing.
    PerNodeInfo& NodeInfo(const TCellRefEx& cell);
    // 1004 when the cell is not a node.
    const PerNodeInfo& NodeInfo(const TCellRefEx& cell) const;
    // The record of the cell, or of its loop's head when it is on a loop;
    // head is the cell whose record it is.
    const PerNodeInfo& InfoForNodeOrLoopHead(const TCellRefEx& cell, TCellRefEx& head) const;

    // Graph upkeep.
    void AttemptToAddNewFormula(const TCellRefEx& cell);
    void RemoveFormulaFromGraph(const TCellRefEx& cell);

    // Levels and loops.
    void ApplyScoreToNode(const TCellRefEx& cell, int score, bool promote);
    // Raises a formula (or a group's head) to one above its highest input
    // when it sits lower; a level raised through one input only may still
    // be below another's.
    void ScoreFromInputsIfLower(const TCellRefEx& cell, bool promote);
    void PromoteOutputs(const DependencyListPtr& list);
    void ScoreNodesViaTreeTraversal();
    void LookForLoops();
    void FindAndScoreLoopsAmongCells(const CandidateMap& candidates);
    void ConsolidateLoopNodeInputsAndOutputs(const TCellRefEx& cell);
    void ConsolidateUnconsolidatedLoopNodes(const DependencyListPtr& loop);
    void RemoveCellsThatAreNoLongerOnLoop(const DependencyListPtr& loop);

    // Recalculation.
    void RecalcFromDirtyMap(const DirtyMap& dirty, int minimum, int maximum) const;
    void MarkCellsDirty(const TCellRefEx& cell, DirtyMap& dirty, int& minimum, int& maximum) const;
    void MarkCellsDirty(const CellRangeCollection& collection, DirtyMap& dirty, int& minimum, int& maximum) const;
    void RecalcNode(const TCellRefEx& cell, const PerNodeInfo& info) const;
    void RecalcCell(const TCellRefEx& cell) const;
    // The same along a walk: the cursor remembers where the last cell was
    // stored, and the next one is often just after it.
    void RecalcNode(const TCellRefEx& cell, const PerNodeInfo& info, StoredCellCursor& cursor) const;
    void RecalcCell(const TCellRefEx& cell, StoredCellCursor& cursor) const;
    void RecalcLoop(const DependencyList& loop) const;
    // Every formula level by level; with keepLoops, the circular groups
    // whose formulas all hold a value are left as they are unless an input
    // formula of theirs took another value in the pass.
    void RecalculateAll(CWorkbook& workbook, bool keepLoops) const;
    // One level of a full recalculation with the formulas that only read
    // evaluated on several threads and written in node order with the rest;
    // false, with nothing written, when the level goes on one thread.
    // With changed, the positions in the level of the formulas whose value
    // the level changed are added to it.
    bool RecalcLevelSideBySide(const NodeEntry* const* level, size_t count, StoredCellCursor& cursor,
                               std::vector<size_t>* changed = nullptr) const;
    bool RecalcNodeIfNecessary(const TCellRefEx& cell, const PerNodeInfo& info) const;
    // The formulas calling OFFSET or INDIRECT: the cells they read are known
    // only once they run, so every recalculation runs them.
    const std::vector<TCellRefEx>& VolatileFormulas() const;
    // The cell holds a formula that calls OFFSET or INDIRECT.
    static bool CallsVolatileFunction(const TCellRefEx& cell);
    // Runs the volatile formulas and the formulas that read them, level by
    // level, again until a round leaves their values as they were (a cell
    // one reads may sit on a higher level and change after it); false when
    // there is none.
    bool RecalcVolatileFormulas() const;
    static bool CellValuesMatch(const TCellData& a, const TCellData& b, const CWorkbook& workbook);

private:
    friend class ArgContextForInsertion;
    // Builds the whole graph of a workbook at once (Init).
    class GraphBuilder;
    // What the first build leaves for later: the cells formulas read that
    // hold no formula, with their readers.
    struct DeferredInputs;

    // A full recalculation needs only the formula nodes: the first build
    // makes those, and the nodes of the plain cells that formulas read are
    // made when anything else first looks at the graph (an open that lists
    // or saves the recalculated values never does). Every entry point that
    // looks up, walks or changes nodes calls this first.
    void MakeDeferredNodes() const
    {
        if (m_deferred)
            const_cast<TB_DependencyRecalcEngine*>(this)->MakeDeferredNodesNow();
    }
    void MakeDeferredNodesNow();
    // Puts the readers of the block nodes in their place in every list and
    // removes the nodes.
    void ExpandBlockNodes(const std::vector<TCellRefEx>& blockNodes);

    // A node taking part in level walks: a formula that is on no loop or is
    // its loop's head.
    static bool TakesPart(const TCellRefEx& cell, const PerNodeInfo& info);
    // The nodes taking part, level by level from level 0, in node order
    // inside a level.
    std::vector<const NodeEntry*> NodesByLevel() const;
    // The readers' list of the block, made with its entry when missing.
    DependencyListPtr& BlockReaders(const TCellRangeEx& block);
    // Calls f(entry) for every block that contains the cell.
    template <class F>
    void ForEachBlockContaining(const TCellRefEx& cell, F f) const;
    void IndexBlock(const RangeMap::value_type& entry);
    // The nodes lying inside the blocks, in node order, each once.
    std::vector<NodeMap::const_iterator> NodesInside(const CellRangeCollection& collection) const;
    void ReindexBlocks();
    void PropagateDirt(DirtyMap& dirty, int& minimum, int& maximum) const;
    void MarkDependent(const TCellRefEx& cell, DirtyMap& dirty, int& minimum, int& maximum) const;

    NodeMap nodes;
    RangeMap ranges;
    // The blocks by the 1,024-row bands of each column they cover, so that a
    // cell is matched against the blocks near it, not against all of them.
    // A column's bands are made when a block first covers it.
    std::vector<std::vector<std::vector<const RangeMap::value_type*>>> m_blockIndex;
    std::unique_ptr<DeferredInputs> m_deferred;
    mutable size_t m_sideBySide = 0;
    // Keep VolatileFormulas current as one formula joins or leaves the graph.
    void NoteFormulaAdded(const TCellRefEx& cell);
    void NoteFormulaRemoved(const TCellRefEx& cell);

    // VolatileFormulas, found again after a change to the graph as a whole.
    mutable std::vector<TCellRefEx> m_volatile;
    mutable bool m_volatileKnown = false;
};

// The highest level among the formula inputs of the cell's formula, inputs on
// its own loop left out; -1 when none (or when the cell holds no formula).
// 1004 when the cell holds a formula but is not a node.
int MaxScoreFromInputsToFormula(const TCellRefEx& cell, const TB_DependencyRecalcEngine::NodeMap& nodes);
int MaxScoreFromAllLoopInputs(const DependencyList& loop, const TB_DependencyRecalcEngine::NodeMap& nodes);
// Merges a newly found cycle into the loop one of its cells is on already
// (and every loop its cells are on into one), or makes it a loop.
void FindAHomeForThisLoop(const DependencyListPtr& list, TB_DependencyRecalcEngine::NodeMap& nodes);
// Unfolds the loop's members and takes them off it.
void BreakLoop(const DependencyListPtr& loop, TB_DependencyRecalcEngine::NodeMap& nodes);

// Collects the references a formula reads, one block each: a single cell is
// a one-cell block on one sheet. Every reference passes transformArg first.
class TB_DependencyRecalcEngine::ArgCollector : public FormulaEvaluation::IgnoringTokenVisitor
{
public:
    explicit ArgCollector(const TCellRefEx& formulaCell) : m_cell(formulaCell) {}
    ~ArgCollector() override {}
    virtual void transformArg(TCellRangeEx&) {}
    virtual void Commit() = 0;

    // Lets the cell's formula hand its tokens to the collector. A formula
    // that cannot be decoded to its end keeps what was collected before.
    void CollectFrom(const CWorkbook& workbook);
    // The same with the cell's formula at hand.
    void CollectFrom(const CWorkbook& workbook, const Formula& formula);

    using FormulaEvaluation::IgnoringTokenVisitor::visit;
    void visit(const FormulaEvaluation::tRef& token) override;
    void visit(const FormulaEvaluation::tArea& token) override;
    void visit(const FormulaEvaluation::tRef3d& token) override;
    void visit(const FormulaEvaluation::tArea3d& token) override;
    void visit(const FormulaEvaluation::tName& token) override;
    void visit(const FormulaEvaluation::tRefList& token) override;
    void visit(const FormulaEvaluation::tRange& token) override;
    // SUMIF's sum range and LOOKUP's result line are read with the size of
    // another argument from their top-left cell: the last block collected
    // before such a call grows to the largest size collected for the
    // formula (more cells than it reads at most, never fewer).
    void visit(const FormulaEvaluation::tFuncVar& token) override;

    const std::vector<TCellRangeEx>& Collected() const { return m_collected; }

protected:
    void add(const TCellRangeEx& range);

    TCellRefEx m_cell;
    std::vector<TCellRangeEx> m_collected;
};

// Records the collected references as edges of the graph.
class TB_DependencyRecalcEngine::ArgContext : public TB_DependencyRecalcEngine::ArgCollector
{
public:
    ArgContext(TB_DependencyRecalcEngine& engine, const TCellRefEx& formulaCell);
    static ArgContext* New(TB_DependencyRecalcEngine& engine, const TCellRefEx& formulaCell)
    {
        return new ArgContext(engine, formulaCell);
    }
    void Commit() override;

protected:
    void ProcessSingleCellRef(const TCellRangeEx& range);
    void ProcessCellRange(const TCellRangeEx& range);

    TB_DependencyRecalcEngine& m_engine;
    PerNodeInfo* m_info;
};

// The collector for one formula added to a graph: loops an input formula is
// on are broken first, and those inputs become candidates of the loop search.
class ArgContextForInsertion : public TB_DependencyRecalcEngine::ArgContext
{
public:
    ArgContextForInsertion(TB_DependencyRecalcEngine::CandidateMap& candidates, TB_DependencyRecalcEngine& engine,
                           const TCellRefEx& formulaCell)
        : ArgContext(engine, formulaCell), m_candidates(candidates)
    {
    }
    static ArgContextForInsertion* New(TB_DependencyRecalcEngine::CandidateMap& candidates,
                                       TB_DependencyRecalcEngine& engine, const TCellRefEx& formulaCell)
    {
        return new ArgContextForInsertion(candidates, engine, formulaCell);
    }
    void Commit() override;

private:
    void BreakLoopOf(const TCellRefEx& cell);

    TB_DependencyRecalcEngine::CandidateMap& m_candidates;
};

} // namespace TB_Engine
} // namespace ORX
