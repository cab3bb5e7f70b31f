#pragma once
// Indexes of lookup tables kept for one recalculation. Many formulas that
// look up the same table search its first column (or row) through an index
// built once: exact matches by binary search over the sorted keys, and the
// approximate match of a sorted column by binary search too. The index
// answers exactly as a scan of the stored cells in order would; a column
// that is not sorted is scanned, but over the index's values, not the cells.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engines/spreadsheet/functions/BlockResultCache.h"

namespace ORX {
namespace TB_Engine {

class ISpreadSheet;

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

    // The first (last = false) or last position of the key; -1: none.
    int FindNumber(double key, bool last) const;
    int FindText(const std::u16string& folded, bool last) const;
    // The approximate match of a key no entry equals: the scan from the
    // first position ends at the first entry that is not a number (a text
    // key: not a number or a text), and takes the greatest key below the
    // lookup key there, the later of equal ones; -1: none.
    int BelowNumber(double key) const;
    int BelowText(const std::u16string& folded) const;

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
    int m_next = 0;         // the position after the last entry added
    int m_numberRun = 0;    // the numbers that fill positions 0, 1, ... in turn
    int m_textRun = 0;      // the texts among the numbers and texts that do
    bool m_runOpen = true;  // no gap or other entry seen yet: runs still grow
    bool m_numbersOnly = true;
    bool m_numberRunSorted = true;
    bool m_textRunSorted = true;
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
