// Recalculation over the dependency graph: stale formulas are marked dirty
// along the graph and evaluated level by level, so each formula comes after
// the formulas it reads; a circular group is evaluated once, member by member.
#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <set>
#include <system_error>
#include <thread>

#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/LookupTableIndex.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyTraversal.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "foundation/zip/ZipRewrite.h"

namespace ORX {
namespace TB_Engine {

namespace {

typedef TB_DependencyRecalcEngine::NodeMap NodeMap;

// Marks every node it reaches dirty and widens the level range by its level.
class MarkDirtyFunc : public TraversalVisitorBase
{
public:
    MarkDirtyFunc(DirtySet& dirty, int& minimum, int& maximum) : m_dirty(dirty), m_minimum(minimum), m_maximum(maximum)
    {
    }
    bool Visit(const NodeMap::value_type& node)
    {
        if (NodeMarks::Has(node, NodeMarks::kTraversed))
            return false;
        m_dirty.Set(node, NodeMarks::kDirty | NodeMarks::kTraversed);
        m_minimum = std::min(m_minimum, node.second.score);
        m_maximum = std::max(m_maximum, node.second.score);
        return true;
    }

private:
    DirtySet& m_dirty;
    int& m_minimum;
    int& m_maximum;
};

// The stored cells with a formula inside the blocks, block by block, sheet by
// sheet, row by row.
std::vector<TCellRefEx> FormulaCellsIn(const CellRangeCollection& collection)
{
    std::vector<TCellRefEx> cells;
    for (uint32_t i = 0; i < collection.m_count; ++i)
    {
        CWorkbook* workbook = nullptr;
        int first = 0, last = -1;
        if (!SheetSpan(collection[i], workbook, first, last))
            continue;
        for (int s = first; s <= last; ++s)
        {
            ISpreadSheet* sheet = workbook->Sheet(s);
            ForEachStoredCellIn(*sheet, collection[i], [&](const TCell& cell) {
                if (cell.formulaIndex >= 0)
                    cells.push_back(TCellRefEx(cell.Row(), cell.Col(), sheet));
            });
        }
    }
    return cells;
}

// Lookup indexes for one recalculation of the workbook, unless one under
// way keeps them already.
class LookupIndexScope
{
public:
    explicit LookupIndexScope(CWorkbook& workbook) : m_workbook(workbook), m_owner(!workbook.LookupIndexes())
    {
        if (m_owner)
            workbook.SetLookupIndexes(&m_indexes);
    }
    ~LookupIndexScope()
    {
        if (m_owner)
            m_workbook.SetLookupIndexes(nullptr);
    }
    LookupIndexScope(const LookupIndexScope&) = delete;
    LookupIndexScope& operator=(const LookupIndexScope&) = delete;

private:
    CWorkbook& m_workbook;
    const bool m_owner;
    LookupIndexCache m_indexes;
};

// A recalculated cell's value changed: lookups no longer read it from an
// index.
void ValueWritten(const ISpreadSheet& sheet, int row, int col)
{
    if (LookupIndexCache* indexes = sheet.Workbook().LookupIndexes())
        indexes->CellChanged(&sheet, row, col);
}

} // namespace

std::vector<TB_DependencyRecalcEngine::NodeMap::const_iterator> TB_DependencyRecalcEngine::NodesInside(
    const CellRangeCollection& collection) const
{
    std::vector<NodeMap::const_iterator> inside;
    for (uint32_t i = 0; i < collection.m_count; ++i)
    {
        const TCellRangeEx& block = collection[i];
        CWorkbook* workbook = nullptr;
        int first = 0, last = -1;
        if (block.IsEmpty() || !SheetSpan(block, workbook, first, last))
            continue;
        const int top = std::max(0, block.topLeft.row), bottom = std::min(kMaxRow, block.bottomRight.row);
        const int left = std::max(0, block.topLeft.col), right = std::min(kMaxCol, block.bottomRight.col);
        for (int s = first; s <= last; ++s)
        {
            ISpreadSheet* sheet = workbook->Sheet(s);
            // Rows and stretches of rows outside the block are skipped with
            // one lookup each.
            auto it = nodes.lower_bound(TCellRefEx(top, left, sheet));
            while (it != nodes.end() && it->first.sheet == sheet && it->first.row <= bottom)
            {
                if (it->first.col < left)
                    it = nodes.lower_bound(TCellRefEx(it->first.row, left, sheet));
                else if (it->first.col > right)
                    it = nodes.lower_bound(TCellRefEx(it->first.row + 1, left, sheet));
                else
                    inside.push_back(it++);
            }
        }
    }
    if (collection.m_count > 1)
    {
        std::sort(inside.begin(), inside.end(), [](const NodeMap::const_iterator& a, const NodeMap::const_iterator& b) {
            return CompareCells(a->first, b->first) < 0;
        });
        inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    }
    return inside;
}

bool TB_DependencyRecalcEngine::TakesPart(const TCellRefEx& cell, const PerNodeInfo& info)
{
    return info.isFormula && !IsBlockNode(cell) &&
           (!info.loop || info.loop->empty() || SameCell(info.loop->front(), cell));
}

std::vector<const NodeEntry*> TB_DependencyRecalcEngine::NodesByLevel() const
{
    // Counted per level first, so that one array of the exact size holds
    // them all.
    std::vector<size_t> starts;
    nodes.ForEachInOrder([&](const NodeEntry& entry) {
        const int score = entry.second.score;
        if (score < 0 || !TakesPart(entry.first, entry.second))
            return;
        if (size_t(score) >= starts.size())
            starts.resize(size_t(score) + 1);
        ++starts[size_t(score)];
    });
    size_t total = 0;
    for (size_t& start : starts)
    {
        const size_t count = start;
        start = total;
        total += count;
    }
    std::vector<const NodeEntry*> ordered(total);
    nodes.ForEachInOrder([&](const NodeEntry& entry) {
        const int score = entry.second.score;
        if (score >= 0 && TakesPart(entry.first, entry.second))
            ordered[starts[size_t(score)]++] = &entry;
    });
    return ordered;
}

// Finds stored cells for a walk that mostly goes forward through a sheet: a
// cell a few stored cells after the last one found (the next formula of a
// column, a row down, in a narrow table) is reached by stepping on, any
// other by a lookup. Where the cells sought lie farther apart (a column of a
// wide table), the steps only read memory the lookup does not need: after a
// miss the cursor looks up the next few cells at once before it tries
// stepping again.
class StoredCellCursor
{
public:
    StoredCellCursor() : m_sheet(nullptr), m_lookupsLeft(0) {}
    // The cell's stored record, or nullptr.
    const TCell* Find(const ISpreadSheet& sheet, int key)
    {
        const ISpreadSheet::const_iterator end = sheet.end();
        if (m_sheet == &sheet && m_at != end && m_at->first < key)
        {
            if (m_lookupsLeft > 0)
                --m_lookupsLeft;
            else
            {
                ISpreadSheet::const_iterator next = m_at;
                for (int steps = 0; steps < kMostSteps && next != end && next->first < key; ++steps)
                    ++next;
                if (next == end || next->first >= key)
                {
                    m_at = next;
                    return m_at != end && m_at->first == key ? &m_at->second : nullptr;
                }
                m_lookupsLeft = kLookupsAfterMiss;
            }
        }
        m_sheet = &sheet;
        m_at = sheet.LowerBound(key);
        return m_at != end && m_at->first == key ? &m_at->second : nullptr;
    }

private:
    static const int kMostSteps = 16;
    static const int kLookupsAfterMiss = 8;
    const ISpreadSheet* m_sheet;
    ISpreadSheet::const_iterator m_at;
    int m_lookupsLeft;
};

namespace {

// The formula of the cell's stored record, found through the cursor, and
// that record; null when the cell lies outside the grid or its record holds
// no formula of the workbook's table.
const Formula* StoredFormula(const TCellRefEx& cell, StoredCellCursor& cursor, const TCell*& stored)
{
    stored = nullptr;
    if (!cell.sheet || cell.row < 0 || cell.row > kMaxRow || cell.col < 0 || cell.col > kMaxCol)
        return nullptr;
    stored = cursor.Find(*cell.sheet, TCell::MakeKey(cell.row, cell.col));
    if (!stored || stored->formulaIndex < 0)
        return nullptr;
    const TFormulaTable& formulas = cell.sheet->Workbook().FormulaTable();
    if (stored->formulaIndex >= formulas.Count())
        return nullptr;
    return formulas.GetL(stored->formulaIndex);
}

} // namespace

void TB_DependencyRecalcEngine::RecalcCell(const TCellRefEx& cell) const
{
    StoredCellCursor cursor;
    RecalcCell(cell, cursor);
}

void TB_DependencyRecalcEngine::RecalcCell(const TCellRefEx& cell, StoredCellCursor& cursor) const
{
    // One lookup: the stored record is found once, and the result is written
    // into it (a formula record never turns empty, so nothing else of the
    // sheet's bookkeeping changes).
    const TCell* stored = nullptr;
    const Formula* formula = StoredFormula(cell, cursor, stored);
    if (!formula)
        return;
    TCellRef at(cell.row, cell.col);
    TCellData result;
    formula->Evaluate(*cell.sheet, at, result);
    // Evaluation reads cells and never removes one: the record is still there.
    const_cast<TCell*>(stored)->value = result;
    ValueWritten(*cell.sheet, cell.row, cell.col);
}

void TB_DependencyRecalcEngine::RecalcLoop(const DependencyList& loop) const
{
    const DependencyList members(loop);
    for (const TCellRefEx& cell : members)
    {
        if (!cell.sheet || IsBlockNode(cell))
            continue;
        TCell record(cell.row, cell.col);
        if (!cell.sheet->GetCellCopy(record) || record.formulaIndex < 0)
            continue;
        const CWorkbook& workbook = cell.sheet->Workbook();
        if (record.formulaIndex >= workbook.FormulaTable().Count())
            continue;
        const Formula* formula = workbook.FormulaTable().GetL(record.formulaIndex);
        if (!formula)
            continue;
        TCellRef at(cell.row, cell.col);
        TCellData result;
        formula->Evaluate(*cell.sheet, at, result);
        if (CellValuesMatch(record.value, result, workbook))
            continue;
        record.value = result;
        cell.sheet->SetCellL(record);
        ValueWritten(*cell.sheet, cell.row, cell.col);
    }
}

void TB_DependencyRecalcEngine::RecalcNode(const TCellRefEx& cell, const PerNodeInfo& info) const
{
    StoredCellCursor cursor;
    RecalcNode(cell, info, cursor);
}

void TB_DependencyRecalcEngine::RecalcNode(const TCellRefEx& cell, const PerNodeInfo& info,
                                           StoredCellCursor& cursor) const
{
    if (info.loop)
        RecalcLoop(*DependencyListPtr(info.loop));
    else if (info.isFormula)
        RecalcCell(cell, cursor);
}

bool TB_DependencyRecalcEngine::CellValuesMatch(const TCellData& a, const TCellData& b, const CWorkbook& workbook)
{
    if (a.type != b.type || a.type > TCellData::EEmptyAlt)
        return false;
    switch (a.type)
    {
    case TCellData::EEmpty:
    case TCellData::EEmptyAlt: return true;
    case TCellData::ENumber:
    {
        const double d = a.GetNumber() - b.GetNumber();
        return d < 0.01 && d > -0.01;
    }
    case TCellData::EBoolean: return a.GetBoolean() == b.GetBoolean();
    case TCellData::EString:
    {
        const TB_StringTable& strings = workbook.StringTable();
        if (!strings.IsValid(a.GetStringIndex()) || !strings.IsValid(b.GetStringIndex()))
            return false;
        const CsString* sa = strings.GetL(a.GetStringIndex());
        const CsString* sb = strings.GetL(b.GetStringIndex());
        if (!sa || !sb)
            return false;
        // An absent buffer reads as the empty text.
        static const unsigned short kEmpty[1] = {0};
        return CompareText(true, sa->m_pBuffer ? sa->m_pBuffer : kEmpty, sa->m_pBuffer ? sa->m_ulCount : 0,
                           sb->m_pBuffer ? sb->m_pBuffer : kEmpty, sb->m_pBuffer ? sb->m_ulCount : 0) == 0;
    }
    default: return a.GetErrorKind() == b.GetErrorKind();
    }
}

namespace {

// A level is shared among threads from this many formulas on: below it the
// threads' start costs about what they save.
const size_t kFormulasForHelpers = 4096;
// Formulas a thread takes at a time: neighbours in cell order, so that its
// cursor steps from one to the next.
const size_t kFormulasPerTake = 512;

// What a helper made of a node of the level.
struct LevelResult
{
    // The formula's stored record, and its value; null when the node is left
    // to the calling thread.
    TCell* record;
    TCellData value;
};

} // namespace

namespace {

// The stored value of a cell (empty when it holds none).
TCellData StoredValue(const TCellRefEx& cell)
{
    TCell record(cell.row, cell.col);
    if (!cell.sheet || !cell.sheet->GetCellCopy(record))
        return TCellData();
    return record.value;
}

// The same value: numbers exactly, the rest as the recalculation compares them.
bool SameValue(const TCellData& a, const TCellData& b, const CWorkbook& workbook)
{
    if (a.type == TCellData::ENumber && b.type == TCellData::ENumber)
        return a.GetNumber() == b.GetNumber() || (a.GetNumber() != a.GetNumber() && b.GetNumber() != b.GetNumber());
    return TB_DependencyRecalcEngine::CellValuesMatch(a, b, workbook);
}

} // namespace

bool TB_DependencyRecalcEngine::RecalcLevelSideBySide(const NodeEntry* const* level, size_t count,
                                                      StoredCellCursor& cursor, std::vector<size_t>* changed) const
{
    // The cores this process may run on, not the machine's: more threads
    // than those only take turns.
    const unsigned cores = ORX::minizip::UsableCores();
    const size_t threads = std::min<size_t>({cores, 8, count / (kFormulasForHelpers / 4)});
    if (threads < 2 || count == 0)
        return false;
    // A circular group is evaluated with writes into the sheets, which may
    // move stored cells: its level goes on one thread.
    for (size_t k = 0; k < count; ++k)
        if (level[k]->second.loop)
            return false;
    // Looking nodes up must not index the table on several threads.
    nodes.find(level[0]->first);
    const int score = level[0]->second.score;
    // Memory without records: each record is made by the thread that takes
    // its node, so that the array's fresh pages are cleared on the helpers.
    struct Free
    {
        void operator()(LevelResult* p) const { ::operator delete(p); }
    };
    const std::unique_ptr<LevelResult, Free> memory(static_cast<LevelResult*>(::operator new(count * sizeof(LevelResult))));
    LevelResult* const results = memory.get();
    std::atomic<size_t> next{0};
    std::atomic<size_t> refused{0};
    // Set when a formula of the level reads another of the level (a cycle
    // the levels missed): the order inside the level then matters, and it
    // goes on one thread.
    std::atomic<bool> oneThread{false};
    const auto take = [&] {
        StoredCellCursor own;
        for (size_t from = next.fetch_add(kFormulasPerTake); from < count; from = next.fetch_add(kFormulasPerTake))
        {
            const size_t to = std::min(count, from + kFormulasPerTake);
            for (size_t k = from; k < to; ++k)
            {
                LevelResult& out = *new (&results[k]) LevelResult{nullptr, TCellData()};
                const TCellRefEx& cell = level[k]->first;
                const PerNodeInfo& info = level[k]->second;
                if (oneThread.load(std::memory_order_relaxed))
                    return;
                // The readers' list is read in place: copying its pointer
                // would count a reference, which threads must not.
                if (const DependencyList* readers = info.outputs.get())
                    for (const TCellRefEx& reader : *readers)
                    {
                        const auto it = nodes.find(reader);
                        if (it == nodes.end())
                            continue;
                        const PerNodeInfo* read = &it->second;
                        if (read->loop && !read->loop->empty() && !SameCell(read->loop->front(), reader))
                        {
                            const auto head = nodes.find(read->loop->front());
                            if (head == nodes.end())
                                continue;
                            read = &head->second;
                        }
                        if (read->score == score)
                        {
                            oneThread.store(true);
                            return;
                        }
                    }
                // Many formulas that cannot be evaluated here: the rest is
                // left to the calling thread without trying.
                if (refused.load(std::memory_order_relaxed) * 8 > count)
                    continue;
                if (!info.isFormula)
                    continue;
                const TCell* stored = nullptr;
                const Formula* formula = StoredFormula(cell, own, stored);
                if (!formula)
                    continue;
                TCellRef at(cell.row, cell.col);
                if (formula->EvaluateReadingOnly(*cell.sheet, at, out.value))
                    out.record = const_cast<TCell*>(stored);
                else
                    refused.fetch_add(1, std::memory_order_relaxed);
            }
        }
    };
    const auto work = [&]() noexcept {
        try
        {
            take();
        }
        catch (...)
        {
            oneThread.store(true);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    try
    {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // Fewer threads: the formulas left are taken by those there are.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (oneThread.load())
        return false;
    // In node order, as on one thread: the values made are written, and the
    // formulas left are evaluated here. Only those may grow the string
    // table or fail, and the level's other formulas read none of the cells
    // they write, so the workbook goes through the same states.
    for (size_t k = 0; k < count; ++k)
    {
        const LevelResult& made = results[k];
        const TCellRefEx& cell = level[k]->first;
        if (!made.record)
        {
            const TCellData before = changed ? StoredValue(cell) : TCellData();
            RecalcNode(cell, level[k]->second, cursor);
            if (changed && !SameValue(before, StoredValue(cell), cell.sheet->Workbook()))
                changed->push_back(k);
            continue;
        }
        if (changed && !SameValue(made.record->value, made.value, cell.sheet->Workbook()))
            changed->push_back(k);
        made.record->value = made.value;
        ValueWritten(*cell.sheet, cell.row, cell.col);
        ++m_sideBySide;
    }
    return true;
}

namespace {

// Whether every formula of a circular group holds a value.
bool LoopHoldsValues(const DependencyList& loop)
{
    for (const TCellRefEx& cell : loop)
    {
        if (!cell.sheet || !CellHasFormula(cell))
            continue;
        TCell record(cell.row, cell.col);
        if (!cell.sheet->GetCellCopy(record) || record.value.type == TCellData::EEmpty ||
            record.value.type == TCellData::EEmptyAlt)
            return false;
    }
    return true;
}

} // namespace

void TB_DependencyRecalcEngine::GlobalRecalculate(CWorkbook& workbook) const
{
    RecalculateAll(workbook, false);
}

void TB_DependencyRecalcEngine::RecalculateLoaded(CWorkbook& workbook) const
{
    RecalculateAll(workbook, true);
}

void TB_DependencyRecalcEngine::RecalculateRebuilt(CWorkbook& workbook) const
{
    RecalculateAll(workbook, true);
}

void TB_DependencyRecalcEngine::RecalculateAll(CWorkbook& workbook, bool keepLoops) const
{
    const LookupIndexScope indexes(workbook);
    StoredCellCursor cursor;
    m_sideBySide = 0;
    const std::vector<const NodeEntry*> ordered = NodesByLevel();
    // Keeping circular groups, the groups an input formula of which took
    // another value in this pass are calculated all the same (a value their
    // formulas have not seen yet).
    bool anyLoop = false;
    if (keepLoops)
        for (const NodeEntry* node : ordered)
            anyLoop = anyLoop || node->second.loop;
    std::set<const DependencyList*> stale;
    const auto inputChanged = [&](const PerNodeInfo& info) {
        if (const DependencyList* readers = info.outputs.get())
            for (const TCellRefEx& reader : *readers)
            {
                const auto it = nodes.find(reader);
                if (it != nodes.end() && it->second.loop)
                    stale.insert(it->second.loop.get());
            }
    };
    std::vector<size_t> changed;
    // Level by level; a large level's formulas that only read are evaluated
    // on several threads, since none of them reads a cell of its own level.
    for (size_t first = 0; first < ordered.size();)
    {
        size_t end = first + 1;
        while (end < ordered.size() && ordered[end]->second.score == ordered[first]->second.score)
            ++end;
        changed.clear();
        if (end - first >= kFormulasForHelpers &&
            RecalcLevelSideBySide(ordered.data() + first, end - first, cursor, anyLoop ? &changed : nullptr))
        {
            for (size_t k : changed)
                inputChanged(ordered[first + k]->second);
        }
        else
            for (size_t k = first; k < end; ++k)
            {
                const TCellRefEx& cell = ordered[k]->first;
                const PerNodeInfo& info = ordered[k]->second;
                if (keepLoops && info.loop && !stale.count(info.loop.get()) && LoopHoldsValues(*info.loop))
                    continue;
                if (!anyLoop || info.loop)
                {
                    RecalcNode(cell, info, cursor);
                    continue;
                }
                const TCellData before = StoredValue(cell);
                RecalcNode(cell, info, cursor);
                if (!SameValue(before, StoredValue(cell), workbook))
                    inputChanged(info);
            }
        first = end;
    }
    RecalcVolatileFormulas();
}

namespace {

// The rounds of the volatile formulas after a recalculation: each formula
// one reads through another changes at most one round later.
const int kVolatileRounds = 8;

} // namespace

bool TB_DependencyRecalcEngine::CallsVolatileFunction(const TCellRefEx& cell)
{
    // OFFSET and INDIRECT (each takes a count, so a tFuncVar).
    static const int kVolatileCodes[] = {78, 148};
    if (!CellHasFormula(cell))
        return false;
    TCell record(cell.row, cell.col);
    cell.sheet->GetCellCopy(record);
    return FormulaCallsFunction(*cell.sheet, record, kVolatileCodes, 2);
}

const std::vector<TCellRefEx>& TB_DependencyRecalcEngine::VolatileFormulas() const
{
    if (m_volatileKnown)
        return m_volatile;
    m_volatile.clear();
    for (const auto& entry : nodes)
        if (entry.second.isFormula && CallsVolatileFunction(entry.first))
            m_volatile.push_back(entry.first);
    m_volatileKnown = true;
    return m_volatile;
}

void TB_DependencyRecalcEngine::NoteFormulaAdded(const TCellRefEx& cell)
{
    if (m_volatileKnown && CallsVolatileFunction(cell) &&
        std::none_of(m_volatile.begin(), m_volatile.end(), [&](const TCellRefEx& c) { return SameCell(c, cell); }))
        m_volatile.push_back(cell);
}

void TB_DependencyRecalcEngine::NoteFormulaRemoved(const TCellRefEx& cell)
{
    m_volatile.erase(std::remove_if(m_volatile.begin(), m_volatile.end(),
                                    [&](const TCellRefEx& c) { return SameCell(c, cell); }),
                     m_volatile.end());
}

bool TB_DependencyRecalcEngine::RecalcVolatileFormulas() const
{
    const std::vector<TCellRefEx> cells = VolatileFormulas();
    if (cells.empty())
        return false;
    MakeDeferredNodes();
    const CWorkbook& workbook = cells.front().sheet->Workbook();
    std::vector<TCellData> before(cells.size());
    for (int round = 0; round < kVolatileRounds; ++round)
    {
        for (size_t i = 0; i < cells.size(); ++i)
            before[i] = StoredValue(cells[i]);
        DirtyMap dirty;
        int minimum = 2147483647, maximum = -1;
        for (const TCellRefEx& cell : cells)
        {
            MarkDependent(cell, dirty, minimum, maximum);
            ForEachBlockContaining(cell, [&](const RangeMap::value_type& entry) {
                for (const TCellRefEx& reader : *DependencyListPtr(entry.second))
                    MarkDependent(reader, dirty, minimum, maximum);
            });
        }
        PropagateDirt(dirty, minimum, maximum);
        RecalcFromDirtyMap(dirty, minimum, maximum);
        bool settled = true;
        for (size_t i = 0; i < cells.size() && settled; ++i)
            settled = SameValue(before[i], StoredValue(cells[i]), workbook);
        if (settled)
            break;
    }
    return true;
}

void TB_DependencyRecalcEngine::RecalcFromDirtyMap(const DirtyMap& dirty, int minimum, int maximum) const
{
    MakeDeferredNodes();
    if (maximum < minimum)
        return;
    // Level by level, in cell order inside a level.
    std::vector<NodeMarks::Node> order;
    order.reserve(dirty.Touched().size());
    for (const NodeMarks::Node node : dirty.Touched())
        if (NodeMarks::Has(*node, NodeMarks::kDirty) && TakesPart(node->first, node->second) &&
            node->second.score >= minimum && node->second.score <= maximum)
            order.push_back(node);
    std::sort(order.begin(), order.end(), [](NodeMarks::Node a, NodeMarks::Node b) {
        if (a->second.score != b->second.score)
            return a->second.score < b->second.score;
        return CompareCells(a->first, b->first) < 0;
    });
    StoredCellCursor cursor;
    for (const NodeMarks::Node node : order)
        RecalcNode(node->first, node->second, cursor);
}

void TB_DependencyRecalcEngine::MarkDependent(const TCellRefEx& cell, DirtyMap& dirty, int& minimum,
                                              int& maximum) const
{
    auto it = nodes.find(cell);
    if (it == nodes.end())
        return;
    const PerNodeInfo& info = it->second;
    if (info.loop && !info.loop->empty() && !SameCell(info.loop->front(), cell))
    {
        it = nodes.find(info.loop->front());
        if (it == nodes.end())
            throw CsException(1004);
    }
    if (it->second.score >= 0)
    {
        minimum = std::min(minimum, it->second.score);
        maximum = std::max(maximum, it->second.score);
    }
    dirty.Set(*it, NodeMarks::kDirty);
}

void TB_DependencyRecalcEngine::PropagateDirt(DirtyMap& dirty, int& minimum, int& maximum) const
{
    NodeMap& graph = const_cast<NodeMap&>(nodes);
    const ReturnHeadRoZaLoopPolicy policy(graph);
    MarkDirtyFunc visitor(dirty, minimum, maximum);
    // The walks add to the list; what they add is traversed already.
    for (size_t i = 0; i < dirty.Touched().size(); ++i)
    {
        const NodeMarks::Node node = dirty.Touched()[i];
        if (!NodeMarks::Has(*node, NodeMarks::kDirty) || NodeMarks::Has(*node, NodeMarks::kTraversed))
            continue;
        if (!node->second.isFormula || node->second.NumOutputs() == 0)
            continue;
        DepthFirstTraverseFrom(const_cast<NodeMap::value_type&>(*node), policy, visitor, graph);
    }
}

void TB_DependencyRecalcEngine::MarkCellsDirty(const TCellRefEx& cell, DirtyMap& dirty, int& minimum,
                                               int& maximum) const
{
    MakeDeferredNodes();
    minimum = 2147483647;
    maximum = -1;
    const auto it = nodes.find(cell);
    if (it != nodes.end())
    {
        // A folded member's readers are kept by its head.
        TCellRefEx head;
        const PerNodeInfo& info = InfoForNodeOrLoopHead(cell, head);
        if (info.outputs)
            for (const TCellRefEx& output : *DependencyListPtr(info.outputs))
                MarkDependent(output, dirty, minimum, maximum);
    }
    ForEachBlockContaining(cell, [&](const RangeMap::value_type& entry) {
        for (const TCellRefEx& reader : *DependencyListPtr(entry.second))
            MarkDependent(reader, dirty, minimum, maximum);
    });
    PropagateDirt(dirty, minimum, maximum);
}

void TB_DependencyRecalcEngine::MarkCellsDirty(const CellRangeCollection& collection, DirtyMap& dirty, int& minimum,
                                               int& maximum) const
{
    MakeDeferredNodes();
    minimum = 2147483647;
    maximum = -1;
    for (const NodeMap::const_iterator& entry : NodesInside(collection))
    {
        TCellRefEx head;
        const PerNodeInfo& info = InfoForNodeOrLoopHead(entry->first, head);
        if (info.outputs)
            for (const TCellRefEx& output : *DependencyListPtr(info.outputs))
                MarkDependent(output, dirty, minimum, maximum);
    }
    for (const auto& entry : ranges)
        if (entry.second && RangeOverlapsCollection(entry.first, collection))
            for (const TCellRefEx& reader : *entry.second)
                MarkDependent(reader, dirty, minimum, maximum);
    PropagateDirt(dirty, minimum, maximum);
}

bool TB_DependencyRecalcEngine::RecalculateOnCellChange(CWorkbook& workbook, const TCellRefEx& cell) const
{
    MakeDeferredNodes();
    const LookupIndexScope indexes(workbook);
    bool changed = false;
    const auto it = nodes.find(cell);
    if (it != nodes.end() && it->second.isFormula)
    {
        RecalcNode(cell, it->second);
        changed = true;
    }
    DirtyMap dirty;
    int minimum = 0, maximum = 0;
    MarkCellsDirty(cell, dirty, minimum, maximum);
    if (maximum >= minimum && !dirty.Touched().empty())
    {
        RecalcFromDirtyMap(dirty, minimum, maximum);
        changed = true;
    }
    return RecalcVolatileFormulas() || changed;
}

bool TB_DependencyRecalcEngine::RecalculateOnMassCellChange(CWorkbook& workbook,
                                                            const CellRangeCollection& collection) const
{
    MakeDeferredNodes();
    const LookupIndexScope indexes(workbook);
    if (uint64_t(nodes.size()) < CountPositions(collection))
    {
        GlobalRecalculate(workbook);
        return true;
    }
    for (const TCellRefEx& cell : FormulaCellsIn(collection))
        RecalcCell(cell);
    DirtyMap dirty;
    int minimum = 0, maximum = 0;
    MarkCellsDirty(collection, dirty, minimum, maximum);
    bool changed = false;
    if (maximum >= minimum && !dirty.Touched().empty())
    {
        RecalcFromDirtyMap(dirty, minimum, maximum);
        changed = true;
    }
    return RecalcVolatileFormulas() || changed;
}

bool TB_DependencyRecalcEngine::RecalculateVolatile(CWorkbook& workbook) const
{
    MakeDeferredNodes();
    const LookupIndexScope indexes(workbook);
    return RecalcVolatileFormulas();
}

bool TB_DependencyRecalcEngine::RecalcNodeIfNecessary(const TCellRefEx& cell, const PerNodeInfo& info) const
{
    if (!info.isFormula || !CellHasFormula(cell))
        return false;
    TCell record(cell.row, cell.col);
    cell.sheet->GetCellCopy(record);
    const CWorkbook& workbook = cell.sheet->Workbook();
    const Formula* formula = workbook.FormulaTable().GetL(record.formulaIndex);
    bool found = false;
    for (const int code : {221, 74})
    {
        FunctionFinder finder(code);
        try
        {
            formula->Accept(finder, workbook.Functions());
        }
        catch (const CsException&)
        {
        }
        if ((found = finder.found()))
            break;
    }
    if (found)
        RecalcCell(cell);
    return found;
}

void TB_DependencyRecalcEngine::RecalculateIfNecessary() const
{
    MakeDeferredNodes();
    CellRangeCollection changed;
    for (const NodeEntry* node : NodesByLevel())
        if (RecalcNodeIfNecessary(node->first, node->second))
            changed.AppendCell(node->first);
    if (changed.m_count > 0)
        RecalculateOnMassCellChange(changed[0].firstSheet->Workbook(), changed);
}

void TB_DependencyRecalcEngine::VisitDirectlyDependentCells(const CellRangeCollection& collection,
                                                            CellFunctor& functor) const
{
    MakeDeferredNodes();
    for (const NodeMap::const_iterator& entry : NodesInside(collection))
    {
        TCellRefEx head;
        const PerNodeInfo& info = InfoForNodeOrLoopHead(entry->first, head);
        if (!info.outputs)
            continue;
        for (const TCellRefEx& output : *DependencyListPtr(info.outputs))
        {
            TCellRefEx outputHead;
            InfoForNodeOrLoopHead(output, outputHead);
            functor(outputHead);
        }
    }
    for (const auto& entry : ranges)
    {
        if (!entry.second || !RangeOverlapsCollection(entry.first, collection))
            continue;
        for (const TCellRefEx& reader : *DependencyListPtr(entry.second))
        {
            TCellRefEx head;
            InfoForNodeOrLoopHead(reader, head);
            functor(head);
        }
    }
}

} // namespace TB_Engine
} // namespace ORX
