#pragma once
// Indexes of lookup tables kept for one recalculation. Many formulas that
// look up the same table search its first column (or row) through an index
// built once: exact matches by binary search over the sorted keys, and the
// approximate match by the same search as over the cells, on the index's
// values. The index answers exactly as the cells read in place do.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engines/spreadsheet/functions/BlockResultCache.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

// How an entry of a lookup table stands against the key of an approximate
// match: of another kind (an empty cell, a text for a number key, ...),
// below, equal to or above it.
enum class LookupOrder
{
    EOther,
    EBelow,
    EEqual,
    EAbove
};

// The approximate match of a line of count entries, as spreadsheet
// applications find it whether the line is sorted or not: a binary search
// between the positions before the first entry and after the last, on the
// midpoint rounded down. An entry of another kind at the midpoint is stepped
// over to the next entry of the key's kind before the upper bound, which then
// stands for the midpoint (none: the upper bound comes down to the
// midpoint). An equal entry gives the last of the equal entries that follow
// it; else the answer is the last entry found below the key, -1 for none.
// order(p) answers for position p, next(from, end) gives the first position
// in [from, end) holding an entry of the key's kind, or -1.
template <class Order, class Next>
int ApproximateMatch(int count, Order order, Next next)
{
    int low = -1, high = count;
    while (high - low > 1)
    {
        const int mid = low + (high - low) / 2;
        int at = mid;
        LookupOrder o = order(mid);
        if (o == LookupOrder::EOther)
        {
            at = next(mid + 1, high);
            if (at < 0)
            {
                high = mid;
                continue;
            }
            o = order(at);
        }
        if (o == LookupOrder::EEqual)
        {
            while (at + 1 < high && order(at + 1) == LookupOrder::EEqual)
                ++at;
            return at;
        }
        if (o == LookupOrder::EAbove)
            high = at;
        else
            low = at;
    }
    return low;
}

// The first column or row of one table: its stored values by position (the
// offset along the line), texts folded for comparison.
class LookupLineIndex
{
public:
    // The entries of the line, stored cells in position order; positions
    // not added are empty.
    void AddNumber(int position, double value);
    void AddText(int position, std::u16string folded);
    // A stored empty cell, a boolean, an error or a value of no known kind.
    void AddOther(int position);
    // Sorts the keys once every entry is added.
    void Finish();

    // The first position of the key; -1: none.
    int FindNumber(double key) const;
    int FindText(const std::u16string& folded) const;
    // The approximate match (ApproximateMatch above) of a key over the
    // line's count positions; -1: none.
    int ApproximateNumber(double key, int count) const;
    int ApproximateText(const std::u16string& folded, int count) const;

    // Roughly the bytes held.
    size_t Bytes() const;

private:
    std::vector<int> m_numberPositions;
    std::vector<double> m_numbers;
    std::vector<int> m_textPositions;
    std::vector<std::u16string> m_texts;
    // Indexes into the lists above, ordered by key, then position.
    std::vector<int> m_numberOrder;
    std::vector<int> m_textOrder;
};

// The indexes of one recalculation, by table. A table gets its index when
// it is looked up a second time; a cell written inside an indexed line drops
// that index, and a line dropped again waits for more lookups before it is
// indexed again, so a table rewritten between lookups is scanned.
class LookupIndexCache
{
public:
    LookupIndexCache();
    ~LookupIndexCache();
    LookupIndexCache(const LookupIndexCache&) = delete;
    LookupIndexCache& operator=(const LookupIndexCache&) = delete;

    // The index of the line of count positions from (top, left) downward
    // (vertical) or rightward; null until the line is worth indexing, when
    // build fills a new index.
    template <class Build>
    const LookupLineIndex* Find(const ISpreadSheet* sheet, bool vertical, int top, int left, int count, Build build)
    {
        Slot& slot = slotOf(sheet, vertical, top, left, count);
        if (slot.index || !worthBuilding(slot))
            return slot.index.get();
        std::unique_ptr<LookupLineIndex> index(new LookupLineIndex);
        build(*index);
        index->Finish();
        keep(slot, std::move(index));
        return slot.index.get();
    }

    // The tables indexed now.
    size_t Indexed() const { return m_built; }
    // The aggregates over large blocks kept by the same recalculation.
    BlockResultCache& Results() { return m_results; }

    // A cell's value changed: every index whose line holds it is dropped,
    // and every aggregate over a block that holds it.
    void CellChanged(const ISpreadSheet* sheet, int row, int col)
    {
        if (m_built != 0)
            dropAt(sheet, row, col);
        m_results.CellChanged(sheet, row, col);
    }

private:
    struct Key
    {
        const ISpreadSheet* sheet;
        int top;
        int left;
        int count;
        bool vertical;
        bool operator==(const Key& o) const
        {
            return sheet == o.sheet && top == o.top && left == o.left && count == o.count && vertical == o.vertical;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const;
    };
    struct Line
    {
        const ISpreadSheet* sheet;
        int line;
        bool vertical;
        bool operator==(const Line& o) const
        {
            return sheet == o.sheet && line == o.line && vertical == o.vertical;
        }
    };
    struct LineHash
    {
        size_t operator()(const Line& l) const;
    };
    struct Slot
    {
        Key key;
        int uses = 0;
        int drops = 0;
        size_t bytes = 0;
        std::unique_ptr<LookupLineIndex> index;
    };

    Slot& slotOf(const ISpreadSheet* sheet, bool vertical, int top, int left, int count);
    bool worthBuilding(Slot& slot);
    void keep(Slot& slot, std::unique_ptr<LookupLineIndex> index);
    void dropAt(const ISpreadSheet* sheet, int row, int col);

    std::unordered_map<Key, Slot, KeyHash> m_slots;
    // The slots with an index, by their line: a sheet's column for a vertical
    // table, its row for a horizontal one.
    std::unordered_map<Line, std::vector<Slot*>, LineHash> m_lines;
    size_t m_built = 0;
    size_t m_bytes = 0;
    BlockResultCache m_results;
};

} // namespace TB_Engine
} // namespace ORX
