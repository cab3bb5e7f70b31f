/*
 * Serves repeated block aggregates from m_entries, which holds call counts and results, while
 * m_columns lists the kept blocks under their columns, so that a cell write finds them without
 * scanning the entries. Callers ask Find first and pass a freshly computed result to Keep, which
 * relies on Find's count. Both maps and m_kept have to change together.
 */
#include "engines/spreadsheet/functions/BlockResultCache.h"

#include <algorithm>
#include <functional>

#include "engines/spreadsheet/formula/FormulaToken.h"

namespace ORX {
namespace TB_Engine {

namespace {

size_t mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

BlockResultCache::BlockResultCache() {}

BlockResultCache::~BlockResultCache() {}

size_t BlockResultCache::KeyHash::operator()(const Key& k) const
{
    size_t h = std::hash<const void*>()(k.function);
    h = mix(h, std::hash<const void*>()(k.sheet));
    h = mix(h, size_t(k.variant));
    h = mix(h, size_t(k.top));
    h = mix(h, size_t(k.left));
    h = mix(h, size_t(k.bottom));
    return mix(h, size_t(k.right));
}

size_t BlockResultCache::ColumnHash::operator()(const Column& c) const
{
    return mix(std::hash<const void*>()(c.sheet), size_t(c.col));
}

const FormulaEvaluation::OperandToken* BlockResultCache::Find(const Key& key)
{
    // Creates the entry on a first call, because the count is needed even when no result is kept.
    Entry& entry = m_entries[key];
    ++entry.calls;
    return entry.result.get();
}

void BlockResultCache::Keep(const Key& key, const FormulaEvaluation::OperandToken& result)
{
    // After one Find the count is 1 and nothing is stored; after the second it is 2, so the copy
    // is kept and a third Find returns it.
    const auto found = m_entries.find(key);
    if (found == m_entries.end() || found->second.result || found->second.calls < 2)
        return;
    std::unique_ptr<FormulaEvaluation::OperandToken> copy(result.clone());
    for (int col = key.left; col <= key.right; ++col)
        m_columns[Column{key.sheet, col}].push_back(key);
    found->second.result = std::move(copy);
    ++m_kept;
}

void BlockResultCache::dropAt(const ISpreadSheet* sheet, int row, int col)
{
    const auto column = m_columns.find(Column{sheet, col});
    if (column == m_columns.end())
        return;
    // Copied: dropping a block takes it out of every column it covers, this
    // one included.
    const std::vector<Key> keys = column->second;
    for (const Key& key : keys)
    {
        // The column list ignores rows: for a block of rows 0 to 99, a write at row 100 leaves the
        // result alone.
        if (row < key.top || row > key.bottom)
            continue;
        Entry& entry = m_entries[key];
        entry.result.reset();
        // Starts the count over, so two more calls are needed before a result is kept again.
        entry.calls = 0;
        --m_kept;
        for (int c = key.left; c <= key.right; ++c)
        {
            const auto covered = m_columns.find(Column{key.sheet, c});
            if (covered == m_columns.end())
                continue;
            std::vector<Key>& list = covered->second;
            list.erase(std::remove(list.begin(), list.end(), key), list.end());
            if (list.empty())
                m_columns.erase(covered);
        }
    }
}

} // namespace TB_Engine
} // namespace ORX
