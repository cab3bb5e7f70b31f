// Calculation levels and circular groups of the dependency graph. A group is
// folded so that its head (its first cell) carries the outputs of every member
// and the only level: the graph seen by calculation has no cycles.
#include <algorithm>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_DependencyTraversal.h"

namespace ORX {
namespace TB_Engine {

namespace {

typedef TB_DependencyRecalcEngine::NodeMap NodeMap;

bool IsHeadOrFree(const TCellRefEx& cell, const PerNodeInfo& info)
{
    return !info.loop || info.loop->empty() || SameCell(info.loop->front(), cell);
}

// Gives the start the level and raises the nodes below it to at least their
// depth more; stops where a level is high enough already. A level above the
// node count can only come from a cycle the folding missed: it stops there.
class ScoreVisitor : public TraversalVisitorBase
{
public:
    ScoreVisitor(int score, size_t nodeCount) : m_score(score), m_depth(0), m_limit(int64_t(nodeCount) + score) {}
    bool Visit(NodeMap::value_type& node)
    {
        PerNodeInfo& info = node.second;
        const int64_t wanted = int64_t(m_score) + m_depth;
        if (m_depth == 0)
        {
            info.score = m_score;
            return true;
        }
        if (info.score >= wanted || wanted > m_limit)
            return false;
        info.score = static_cast<int>(wanted);
        return true;
    }
    // A block node's readers stand at its own level: a step through it adds
    // none.
    void Down(NodeMap::value_type& node)
    {
        m_steps.push_back(IsBlockNode(node.first) ? 0 : 1);
        m_depth += m_steps.back();
    }
    void Up()
    {
        m_depth -= m_steps.back();
        m_steps.pop_back();
    }

private:
    int m_score;
    int m_depth;
    int64_t m_limit;
    std::vector<uint8_t> m_steps;
};

// Sets each node's level from its inputs; goes on below wherever a level
// changed: one that went up must lift its readers as well.
class ScorePromotionVisitor : public TraversalVisitorBase
{
public:
    explicit ScorePromotionVisitor(NodeMap& nodes) : m_nodes(nodes) {}
    bool Visit(NodeMap::value_type& node)
    {
        const TCellRefEx& cell = node.first;
        PerNodeInfo& info = node.second;
        if (!info.isFormula)
            return false;
        // A head stands for its whole group.
        const int inputs = info.loop && IsHeadOrFree(cell, info) ? MaxScoreFromAllLoopInputs(*info.loop, m_nodes)
                                                                  : MaxScoreFromInputsToFormula(cell, m_nodes);
        const int old = info.score;
        info.score = inputs + 1;
        // A level above the node count can only come from a cycle the
        // folding missed: it stops there.
        return old != info.score && size_t(info.score) <= m_nodes.size();
    }

private:
    NodeMap& m_nodes;
};

// Finds cycles along the current path; each one found goes to
// FindAHomeForThisLoop. The loops it made or grew are listed in homes.
class LoopFinderVisitor
{
public:
    LoopFinderVisitor(NodeMap& nodes, NodeMarks& progress, std::vector<DependencyListPtr>& homes)
        : m_nodes(nodes), m_progress(progress), m_homes(homes)
    {
    }
    bool Visit(NodeMap::value_type& node)
    {
        const TCellRefEx& cell = node.first;
        PerNodeInfo& info = node.second;
        const bool onPath = NodeMarks::Has(node, NodeMarks::kOnPath);
        const bool visited = NodeMarks::Has(node, NodeMarks::kVisited);
        m_progress.Set(node, NodeMarks::kVisited);
        size_t depth = 0;
        if (info.loop)
            for (size_t k = 1; k <= m_path.size(); ++k)
                if (m_path[m_path.size() - k]->second.loop.get() == info.loop.get())
                {
                    depth = k;
                    break;
                }
        if (!onPath && depth == 0)
            return !visited;
        std::vector<TCellRefEx> cells(1, cell);
        if (depth > 0)
        {
            for (size_t k = m_path.size() - depth; k < m_path.size(); ++k)
                cells.push_back(m_path[k]->first);
        }
        else
        {
            for (size_t k = m_path.size(); k > 0; --k)
            {
                cells.push_back(m_path[k - 1]->first);
                if (SameCell(m_path[k - 1]->first, cell))
                    break;
            }
        }
        DependencyListPtr list(new DependencyList());
        list->Assign(cells);
        FindAHomeForThisLoop(list, m_nodes);
        if (info.loop)
            m_homes.push_back(info.loop);
        return false;
    }
    void Down(NodeMap::value_type& node)
    {
        m_path.push_back(&node);
        m_progress.Set(node, NodeMarks::kOnPath);
    }
    void Up()
    {
        if (m_path.empty())
            return;
        NodeMarks::Clear(*m_path.back(), NodeMarks::kOnPath);
        m_path.pop_back();
    }

private:
    NodeMap& m_nodes;
    NodeMarks& m_progress;
    std::vector<DependencyListPtr>& m_homes;
    std::vector<NodeMap::value_type*> m_path;
};

// The highest level among a formula's inputs, its own group left out.
class MaxScoreDetector : public TB_DependencyRecalcEngine::ArgCollector
{
public:
    MaxScoreDetector(const NodeMap& nodes, const TCellRefEx& cell, const PerNodeInfo& info)
        : ArgCollector(cell), m_nodes(nodes), m_info(info), m_max(-1)
    {
    }
    void transformArg(TCellRangeEx& range) override { LookForMaxScoreInRange(range); }
    // Typed text writes A1:B2 as two cells and the range operator; the cells
    // between the corners are inputs too.
    using ArgCollector::visit;
    void visit(const FormulaEvaluation::tRange& token) override
    {
        const size_t before = m_collected.size();
        ArgCollector::visit(token);
        if (before >= 2 && !m_collected.empty())
            LookForMaxScoreInRange(m_collected.back());
    }
    void Commit() override {}
    int Max() const { return m_max; }

private:
    void consider(const TCellRefEx& cell)
    {
        const auto it = m_nodes.find(cell);
        if (it == m_nodes.end() || !it->second.isFormula)
            return;
        const PerNodeInfo* node = &it->second;
        if (node->loop && !node->loop->empty() && !SameCell(node->loop->front(), cell))
        {
            const auto head = m_nodes.find(node->loop->front());
            if (head == m_nodes.end())
                return;
            node = &head->second;
        }
        if (!node->loop || node->loop.get() != m_info.loop.get())
            m_max = std::max(m_max, node->score);
    }
    void LookForMaxScoreInRange(const TCellRangeEx& range)
    {
        TCellRangeEx block(range);
        if (!block.firstSheet || !block.lastSheet)
            block.firstSheet = block.lastSheet = m_cell.sheet;
        CWorkbook* workbook = nullptr;
        int first = 0, last = -1;
        if (!SheetSpan(block, workbook, first, last))
            return;
        if (block.IsSingleCell() && first == last)
        {
            consider(TCellRefEx(block.topLeft.row, block.topLeft.col, workbook->Sheet(first)));
            return;
        }
        for (int s = first; s <= last; ++s)
        {
            ISpreadSheet* sheet = workbook->Sheet(s);
            ForEachStoredCellIn(*sheet, block, [&](const TCell& cell) {
                if (cell.formulaIndex >= 0)
                    consider(TCellRefEx(cell.Row(), cell.Col(), sheet));
            });
        }
    }

    const NodeMap& m_nodes;
    const PerNodeInfo& m_info;
    int m_max;
};

// Every loop listed, once, in the order first met.
std::vector<DependencyListPtr> Distinct(const std::vector<DependencyListPtr>& loops)
{
    std::vector<DependencyListPtr> out;
    for (const DependencyListPtr& loop : loops)
    {
        bool seen = false;
        for (const DependencyListPtr& o : out)
            seen = seen || o.get() == loop.get();
        if (!seen && loop)
            out.push_back(loop);
    }
    return out;
}

} // namespace

int MaxScoreFromInputsToFormula(const TCellRefEx& cell, const NodeMap& nodes)
{
    if (!CellHasFormula(cell))
        return -1;
    const auto it = nodes.find(cell);
    if (it == nodes.end())
        throw CsException(1004);
    MaxScoreDetector detector(nodes, cell, it->second);
    detector.CollectFrom(cell.sheet->Workbook());
    return detector.Max();
}

int MaxScoreFromAllLoopInputs(const DependencyList& loop, const NodeMap& nodes)
{
    int best = -1;
    for (const TCellRefEx& member : loop)
        best = std::max(best, MaxScoreFromInputsToFormula(member, nodes));
    return best;
}

void FindAHomeForThisLoop(const DependencyListPtr& list, NodeMap& nodes)
{
    DependencyListPtr home;
    std::vector<DependencyListPtr> others;
    for (const TCellRefEx& cell : *list)
    {
        const auto it = nodes.find(cell);
        if (it == nodes.end() || !it->second.loop)
            continue;
        if (!home)
            home = it->second.loop;
        else if (it->second.loop.get() != home.get())
            others.push_back(it->second.loop);
    }
    if (!home)
        home = list;
    // Cycles that share cells become one group, whole groups included.
    for (const DependencyListPtr& other : Distinct(others))
    {
        other->DumpOnto(*home);
        for (const TCellRefEx& member : *other)
        {
            const auto it = nodes.find(member);
            if (it != nodes.end())
            {
                it->second.loop = home;
                it->second.score = -1;
            }
        }
    }
    if (home.get() != list.get())
        list->DumpOnto(*home);
    for (const TCellRefEx& cell : *list)
    {
        PerNodeInfo& info = nodes[cell];
        info.loop = home;
        info.score = -1;
    }
}

void BreakLoop(const DependencyListPtr& loop, NodeMap& nodes)
{
    if (!loop)
        return;
    const DependencyListPtr keep(loop);
    for (const TCellRefEx& member : *keep)
    {
        const auto it = nodes.find(member);
        if (it == nodes.end())
            continue;
        PerNodeInfo& info = it->second;
        // A member that was never folded keeps the outputs it has.
        if (info.savedOutputs)
            info.outputs = info.savedOutputs;
        info.savedOutputs = DependencyListPtr();
        info.loop = DependencyListPtr();
        info.score = -1;
    }
}

void TB_DependencyRecalcEngine::ApplyScoreToNode(const TCellRefEx& cell, int score, bool promote)
{
    MakeDeferredNodes();
    ScoreVisitor visitor(score, nodes.size());
    DepthFirstTraverse(cell, ReturnHeadRoZaLoopPolicy(nodes), visitor, nodes);
    if (!promote)
        return;
    const auto it = nodes.find(cell);
    if (it != nodes.end())
        PromoteOutputs(DependencyListPtr(it->second.outputs));
}

void TB_DependencyRecalcEngine::ScoreFromInputsIfLower(const TCellRefEx& cell, bool promote)
{
    MakeDeferredNodes();
    const auto it = nodes.find(cell);
    if (it == nodes.end() || !it->second.isFormula || !IsHeadOrFree(cell, it->second))
        return;
    const int needed = (it->second.loop ? MaxScoreFromAllLoopInputs(*it->second.loop, nodes)
                                        : MaxScoreFromInputsToFormula(cell, nodes)) +
                       1;
    if (it->second.score < needed)
        ApplyScoreToNode(cell, needed, promote);
}

void TB_DependencyRecalcEngine::PromoteOutputs(const DependencyListPtr& list)
{
    MakeDeferredNodes();
    if (!list)
        return;
    const DependencyListPtr keep(list);
    const ReturnHeadRoZaLoopPolicy policy(nodes);
    for (size_t i = 0; i < keep->size(); ++i)
    {
        const auto head = policy((*keep)[i]);
        if (head == nodes.end())
            continue;
        ScorePromotionVisitor visitor(nodes);
        DepthFirstTraverse(head->first, policy, visitor, nodes);
    }
}

void TB_DependencyRecalcEngine::ScoreNodesViaTreeTraversal()
{
    MakeDeferredNodes();
    LookForLoops();
    // Level 0 from each unscored formula (or group head), those that read no
    // formula first; a walk from the node at hand needs no second lookup.
    // Levels only go up from -1, so the second pass has work only when the
    // first one passed over an unscored formula that reads a formula.
    const ReturnHeadRoZaLoopPolicy policy(nodes);
    bool deferred = false;
    for (int pass = 0; pass < 2 && (pass == 0 || deferred); ++pass)
        nodes.ForEachInOrder([&](NodeEntry& entry) {
            if (entry.second.score != -1 || !entry.second.isFormula || !IsHeadOrFree(entry.first, entry.second))
                return;
            if (pass == 0 && entry.second.readsFormula)
            {
                deferred = true;
                return;
            }
            ScoreVisitor visitor(0, nodes.size());
            DepthFirstTraverseFrom(entry, policy, visitor, nodes);
        });
}

void TB_DependencyRecalcEngine::LookForLoops()
{
    MakeDeferredNodes();
    std::vector<DependencyListPtr> homes;
    {
        NodeMarks progress(NodeMarks::kOnPath | NodeMarks::kVisited);
        // Finding loops changes what nodes hold, never which nodes there are.
        nodes.ForEachInOrder([&](NodeEntry& entry) {
            if (!entry.second.isFormula || entry.second.NumOutputs() == 0)
                return;
            if (NodeMarks::Has(entry, NodeMarks::kVisited))
                return;
            LoopFinderVisitor finder(nodes, progress, homes);
            DepthFirstTraverse(entry.first, JustReturnTheNodePolicy(nodes), finder, nodes);
        });
    }
    nodes.ForEachInOrder([&](NodeEntry& entry) {
        if (entry.second.loop)
            ConsolidateUnconsolidatedLoopNodes(DependencyListPtr(entry.second.loop));
    });
}

void TB_DependencyRecalcEngine::FindAndScoreLoopsAmongCells(const CandidateMap& candidates)
{
    MakeDeferredNodes();
    // One search over all candidates: a cycle met again from a later
    // candidate was found already.
    std::vector<DependencyListPtr> homes;
    {
        NodeMarks progress(NodeMarks::kOnPath | NodeMarks::kVisited);
        // Folded groups from before are entered through their heads, which
        // keep their members' readers.
        for (const auto& entry : candidates)
        {
            LoopFinderVisitor finder(nodes, progress, homes);
            DepthFirstTraverse(entry.first, FollowFoldingPolicy(nodes), finder, nodes);
        }
    }
    std::vector<DependencyListPtr> loops;
    for (const auto& entry : candidates)
    {
        const auto it = nodes.find(entry.first);
        if (it != nodes.end() && it->second.loop)
            loops.push_back(it->second.loop);
    }
    for (const DependencyListPtr& home : homes)
    {
        // A home may have been merged into another since; take the loop its
        // first member is on now.
        if (home->empty())
            continue;
        const auto it = nodes.find(home->front());
        if (it != nodes.end() && it->second.loop)
            loops.push_back(it->second.loop);
    }
    loops = Distinct(loops);
    for (const DependencyListPtr& loop : loops)
        ConsolidateUnconsolidatedLoopNodes(loop);
    for (const DependencyListPtr& loop : loops)
    {
        if (loop->empty())
            continue;
        const TCellRefEx head = loop->front();
        const auto it = nodes.find(head);
        if (it != nodes.end() && it->second.loop.get() == loop.get())
            ScoreFromInputsIfLower(head, true);
    }
}

void TB_DependencyRecalcEngine::ConsolidateLoopNodeInputsAndOutputs(const TCellRefEx& cell)
{
    MakeDeferredNodes();
    const auto it = nodes.find(cell);
    if (it == nodes.end() || !it->second.loop || it->second.loop->empty())
        return;
    PerNodeInfo& info = it->second;
    const DependencyListPtr loop = info.loop;
    info.savedOutputs = CloneListPtr(info.outputs);
    const auto sameLoop = [&](const TCellRefEx& c) {
        const auto o = nodes.find(c);
        return o != nodes.end() && o->second.loop.get() == loop.get();
    };
    if (SameCell(loop->front(), cell))
    {
        if (info.outputs)
            info.outputs->RemoveMatching(sameLoop);
        return;
    }
    PerNodeInfo& head = nodes[loop->front()];
    if (info.outputs)
        for (const TCellRefEx& output : *info.outputs)
            if (!sameLoop(output))
                PerNodeInfo::CreateAndInsert(head.outputs, output);
    info.outputs = DependencyListPtr();
    info.score = -1;
}

void TB_DependencyRecalcEngine::ConsolidateUnconsolidatedLoopNodes(const DependencyListPtr& loop)
{
    MakeDeferredNodes();
    if (!loop || loop->empty())
        return;
    const DependencyListPtr keep(loop);
    bool unfolded = false;
    for (const TCellRefEx& member : *keep)
    {
        const auto it = nodes.find(member);
        if (it != nodes.end() && !it->second.savedOutputs)
            unfolded = true;
    }
    if (!unfolded)
        return;
    // Members folded before may have folded under another head: unfold them
    // all and fold the group again, head first.
    for (const TCellRefEx& member : *keep)
    {
        const auto it = nodes.find(member);
        if (it != nodes.end() && it->second.savedOutputs)
        {
            it->second.outputs = it->second.savedOutputs;
            it->second.savedOutputs = DependencyListPtr();
        }
    }
    for (const TCellRefEx& member : *keep)
        ConsolidateLoopNodeInputsAndOutputs(member);
}

void TB_DependencyRecalcEngine::RemoveCellsThatAreNoLongerOnLoop(const DependencyListPtr& loop)
{
    MakeDeferredNodes();
    const DependencyListPtr former = CloneListPtr(loop);
    BreakLoop(loop, nodes);
    std::vector<DependencyListPtr> homes;
    {
        NodeMarks progress(NodeMarks::kOnPath | NodeMarks::kVisited);
        for (const TCellRefEx& member : *former)
        {
            const auto record = nodes.find(member);
            if (record != nodes.end() && NodeMarks::Has(*record, NodeMarks::kVisited))
                continue;
            LoopFinderVisitor finder(nodes, progress, homes);
            DepthFirstTraverse(member, FollowFoldingPolicy(nodes), finder, nodes);
        }
    }
    std::vector<DependencyListPtr> loops;
    for (const TCellRefEx& member : *former)
    {
        const auto it = nodes.find(member);
        if (it != nodes.end() && it->second.loop)
            loops.push_back(it->second.loop);
    }
    for (const DependencyListPtr& home : homes)
        if (!home->empty())
        {
            const auto it = nodes.find(home->front());
            if (it != nodes.end() && it->second.loop)
                loops.push_back(it->second.loop);
        }
    for (const DependencyListPtr& l : Distinct(loops))
        ConsolidateUnconsolidatedLoopNodes(l);
    for (const TCellRefEx& member : *former)
        ScoreFromInputsIfLower(member, true);
}

} // namespace TB_Engine
} // namespace ORX
