// Recalculation over the dependency graph: stale formulas are marked dirty
// along the graph and evaluated level by level, so each formula comes after
// the formulas it reads; a circular group is evaluated once, member by member.
#include <algorithm>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/LookupTableIndex.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyTraversal.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"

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
    return info.isFormula && (!info.loop || info.loop->empty() || SameCell(info.loop->front(), cell));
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

void TB_DependencyRecalcEngine::RecalcCell(const TCellRefEx& cell) const
{
    StoredCellCursor cursor;
    RecalcCell(cell, cursor);
}

void TB_DependencyRecalcEngine::RecalcCell(const TCellRefEx& cell, StoredCellCursor& cursor) const
{
    if (!cell.sheet || cell.row < 0 || cell.row > kMaxRow || cell.col < 0 || cell.col > kMaxCol)
        return;
    // One lookup: the stored record is found once, and the result is written
    // into it (a formula record never turns empty, so nothing else of the
    // sheet's bookkeeping changes).
    const ISpreadSheet& sheet = *cell.sheet;
    const TCell* stored = cursor.Find(sheet, TCell::MakeKey(cell.row, cell.col));
    if (!stored || stored->formulaIndex < 0)
        return;
    const TFormulaTable& formulas = sheet.Workbook().FormulaTable();
    if (stored->formulaIndex >= formulas.Count())
        return;
    const Formula* formula = formulas.GetL(stored->formulaIndex);
    if (!formula)
        return;
    TCellRef at(cell.row, cell.col);
    TCellData result;
    formula->Evaluate(*cell.sheet, at, result);
    // Evaluation reads cells and never removes one: the record is still there.
    const_cast<TCell*>(stored)->value = result;
    ValueWritten(sheet, cell.row, cell.col);
}

void TB_DependencyRecalcEngine::RecalcLoop(const DependencyList& loop) const
{
    const DependencyList members(loop);
    for (const TCellRefEx& cell : members)
    {
        if (!cell.sheet)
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

void TB_DependencyRecalcEngine::GlobalRecalculate(CWorkbook& workbook) const
{
    const LookupIndexScope indexes(workbook);
    StoredCellCursor cursor;
    for (const NodeEntry* node : NodesByLevel())
        RecalcNode(node->first, node->second, cursor);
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
        return true;
    }
    return changed;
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
    if (maximum >= minimum && !dirty.Touched().empty())
    {
        RecalcFromDirtyMap(dirty, minimum, maximum);
        return true;
    }
    return false;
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
