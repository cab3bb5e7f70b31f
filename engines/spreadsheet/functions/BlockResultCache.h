#pragma once
// Results of aggregates (SUM, COUNT, AVERAGE, ...) over one large block, kept
// for one recalculation: many formulas that total the same whole column walk
// it once. A result is kept when the same call is made a second time, and a
// cell written inside the block drops it, so a kept result always equals what
// a walk of the cells would give now.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

namespace FormulaEvaluation {
class OperandToken;
} // namespace FormulaEvaluation

class BlockResultCache
{
public:
    // One aggregate over one block: the function's own identity, a variant
    // of it (the statistic of a shared implementation), and the block.
    struct Key
    {
        const void* function;
        int variant;
        const ISpreadSheet* sheet;
        int top;
        int left;
        int bottom;
        int right;
        bool operator==(const Key& o) const
        {
            return function == o.function && variant == o.variant && sheet == o.sheet && top == o.top &&
                   left == o.left && bottom == o.bottom && right == o.right;
        }
    };

    // Blocks of fewer positions are walked every time.
    static const int kSmallestBlock = 1024;

    BlockResultCache();
    ~BlockResultCache();
    BlockResultCache(const BlockResultCache&) = delete;
    BlockResultCache& operator=(const BlockResultCache&) = delete;

    // The kept result of the call, or null; counts the call.
    const FormulaEvaluation::OperandToken* Find(const Key& key);
    // Keeps a copy of the call's result when the call was made before.
    void Keep(const Key& key, const FormulaEvaluation::OperandToken& result);
    // A cell's value changed: every result over a block that holds it is
    // dropped.
    void CellChanged(const ISpreadSheet* sheet, int row, int col)
    {
        if (!m_columns.empty())
            dropAt(sheet, row, col);
    }
    // The results kept now.
    size_t Kept() const { return m_kept; }

private:
    struct KeyHash
    {
        size_t operator()(const Key& k) const;
    };
    struct Column
    {
        const ISpreadSheet* sheet;
        int col;
        bool operator==(const Column& o) const { return sheet == o.sheet && col == o.col; }
    };
    struct ColumnHash
    {
        size_t operator()(const Column& c) const;
    };
    struct Entry
    {
        int calls = 0;
        std::unique_ptr<FormulaEvaluation::OperandToken> result;
    };

    void dropAt(const ISpreadSheet* sheet, int row, int col);

    std::unordered_map<Key, Entry, KeyHash> m_entries;
    // The blocks with a kept result, under each column they cover.
    std::unordered_map<Column, std::vector<Key>, ColumnHash> m_columns;
    size_t m_kept = 0;
};

} // namespace TB_Engine
} // namespace ORX
