#pragma once
// The one depth-first walk of the dependency graph, along output lists, with
// an explicit stack so that long chains never exhaust the call stack, and
// what the engine's three source files share besides.
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

inline bool SameCell(const TCellRefEx& a, const TCellRefEx& b)
{
    return a.sheet == b.sheet && a.row == b.row && a.col == b.col;
}

// The index of the sheet in its workbook; -1 without a sheet.
int SheetIndexOf(const ISpreadSheet* sheet);

// The first and last sheet index of a block (smaller first) with its
// workbook; false when either end names no sheet of a workbook.
bool SheetSpan(const TCellRangeEx& range, CWorkbook*& workbook, int& first, int& last);

// rows x columns x sheets of every block, summed.
uint64_t CountPositions(const CellRangeCollection& collection);

// A large block that formulas inside it and many readers share is read
// through a node of its own while the graph is as its first build made it:
// the block node reads the formulas inside, the readers read the node. Block
// nodes stand on rows below the last of a sheet, so that no cell is one, and
// add no level: a reader sits one above the highest formula inside, as it
// would reading those formulas itself.
const int kFirstBlockNodeRow = kMaxRow + 1;
inline bool IsBlockNode(const TCellRefEx& cell)
{
    return cell.row >= kFirstBlockNodeRow;
}

// The block index: 256 columns of 64 bands of 1,024 rows.
const int kBandShift = 10;
const int kBandsPerColumn = (kMaxRow >> kBandShift) + 1;

template <class F>
void TB_DependencyRecalcEngine::ForEachBlockContaining(const TCellRefEx& cell, F f) const
{
    if (m_blockIndex.empty() || cell.row < 0 || cell.row > kMaxRow || cell.col < 0 || cell.col > kMaxCol)
        return;
    const auto& bands = m_blockIndex[size_t(cell.col)];
    if (bands.empty())
        return;
    for (const RangeMap::value_type* entry : bands[size_t(cell.row >> kBandShift)])
        if (entry->second && RangeContainsCell(entry->first, cell))
            f(*entry);
}

// Maps a cell met in an output list to the node to visit: Follow takes the
// cell's own node (or end()).
struct JustReturnTheNodePolicy
{
    explicit JustReturnTheNodePolicy(TB_DependencyRecalcEngine::NodeMap& nodes) : m_nodes(nodes) {}
    TB_DependencyRecalcEngine::NodeMap::iterator Follow(TB_DependencyRecalcEngine::NodeMap::iterator it) const
    {
        return it;
    }
    TB_DependencyRecalcEngine::NodeMap::iterator operator()(const TCellRefEx& cell) const
    {
        return Follow(m_nodes.find(cell));
    }
    TB_DependencyRecalcEngine::NodeMap& m_nodes;
};

struct ReturnHeadRoZaLoopPolicy
{
    explicit ReturnHeadRoZaLoopPolicy(TB_DependencyRecalcEngine::NodeMap& nodes) : m_nodes(nodes) {}
    TB_DependencyRecalcEngine::NodeMap::iterator Follow(TB_DependencyRecalcEngine::NodeMap::iterator it) const
    {
        if (it == m_nodes.end() || !it->second.loop || it->second.loop->empty() ||
            SameCell(it->second.loop->front(), it->first))
            return it;
        return m_nodes.find(it->second.loop->front());
    }
    TB_DependencyRecalcEngine::NodeMap::iterator operator()(const TCellRefEx& cell) const
    {
        return Follow(m_nodes.find(cell));
    }
    TB_DependencyRecalcEngine::NodeMap& m_nodes;
};

// Follows the edges as they are now: a folded member's readers are kept by
// its group's head; anything else is itself.
struct FollowFoldingPolicy
{
    explicit FollowFoldingPolicy(TB_DependencyRecalcEngine::NodeMap& nodes) : m_nodes(nodes) {}
    TB_DependencyRecalcEngine::NodeMap::iterator Follow(TB_DependencyRecalcEngine::NodeMap::iterator it) const
    {
        if (it == m_nodes.end() || !it->second.loop || !it->second.savedOutputs || it->second.loop->empty() ||
            SameCell(it->second.loop->front(), it->first))
            return it;
        return m_nodes.find(it->second.loop->front());
    }
    TB_DependencyRecalcEngine::NodeMap::iterator operator()(const TCellRefEx& cell) const
    {
        return Follow(m_nodes.find(cell));
    }
    TB_DependencyRecalcEngine::NodeMap& m_nodes;
};

// Visitors answer Visit(node) -> descend into the node's outputs, and hear
// Down(node) before a descent and Up() after it.
struct TraversalVisitorBase
{
    void Down(TB_DependencyRecalcEngine::NodeMap::value_type&) {}
    void Up() {}
};

template <class Policy, class Visitor>
void DepthFirstTraverseFrom(TB_DependencyRecalcEngine::NodeMap::value_type& first, const Policy& policy,
                            Visitor& visitor, TB_DependencyRecalcEngine::NodeMap& nodes)
{
    if (!visitor.Visit(first) || first.second.NumOutputs() == 0)
        return;
    visitor.Down(first);
    struct Frame
    {
        DependencyListPtr list;
        size_t position;
    };
    std::vector<Frame> stack;
    Frame current{first.second.outputs, 0};
    for (;;)
    {
        if (current.position < current.list->size())
        {
            const auto it = policy.Follow(nodes.NodeOf(*current.list, current.position));
            if (it == nodes.end())
                throw CsException(1004);
            if (visitor.Visit(*it) && it->second.NumOutputs() > 0)
            {
                visitor.Down(*it);
                stack.push_back(current);
                current = Frame{it->second.outputs, 0};
            }
            else
                ++current.position;
        }
        else
        {
            if (stack.empty())
                break;
            visitor.Up();
            current = stack.back();
            stack.pop_back();
            ++current.position;
        }
    }
    visitor.Up();
}

template <class Policy, class Visitor>
void DepthFirstTraverseFrom(TB_DependencyRecalcEngine::NodeMap::iterator first, const Policy& policy, Visitor& visitor,
                            TB_DependencyRecalcEngine::NodeMap& nodes)
{
    if (first != nodes.end())
        DepthFirstTraverseFrom(*first, policy, visitor, nodes);
}

template <class Policy, class Visitor>
void DepthFirstTraverse(const TCellRefEx& start, const Policy& policy, Visitor& visitor,
                        TB_DependencyRecalcEngine::NodeMap& nodes)
{
    DepthFirstTraverseFrom(nodes.find(start), policy, visitor, nodes);
}

} // namespace TB_Engine
} // namespace ORX
