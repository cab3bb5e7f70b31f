/*
 * Answers repeated lookups in one row or column from an index instead of a scan. A LookupLineIndex
 * receives its values by position, in ascending order, and Finish sorts them for the exact
 * searches; the approximate searches work on the entries in position order. LookupIndexCache holds
 * one slot per table line: slotOf finds or creates it, worthBuilding counts the lookup and tells
 * whether to build, and keep stores the finished index. When a cell changes, dropAt discards the
 * indexes whose line covers it.
 */
#include "engines/spreadsheet/functions/LookupTableIndex.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace ORX {
namespace TB_Engine {

namespace {

// Lines shorter than this are scanned: an index would not pay for itself.
const int kShortestIndexedLine = 8;
// The indexes of one recalculation hold at most about this many bytes; later
// tables are scanned.
const size_t kMostBytes = size_t(256) << 20;

// The result depends on the order of the calls, so top 3 with left 5 normally hashes differently
// from top 5 with left 3.
size_t mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

// ---- one line

void LookupLineIndex::AddNumber(int position, double value)
{
    // Positions must arrive in ascending order, since approximateOver searches this list by
    // bisection.
    m_numberPositions.push_back(position);
    m_numbers.push_back(value);
}

void LookupLineIndex::AddText(int position, std::u16string folded)
{
    m_textPositions.push_back(position);
    m_texts.push_back(std::move(folded));
}

// Nothing is stored: a position without an entry is reported as EOther by the approximate match
// and is never found by the exact ones.
void LookupLineIndex::AddOther(int) {}

// To be called once, after the last value and before FindNumber or FindText; a second call would
// append the number indexes again.
void LookupLineIndex::Finish()
{
    // Not-a-number equals nothing, so it has no place among the keys.
    for (size_t i = 0; i < m_numbers.size(); ++i)
        if (m_numbers[i] == m_numbers[i])
            m_numberOrder.push_back(static_cast<int>(i));
    // The order lists hold indexes into m_numbers, not positions. Numbers 5, 2, 5 give the order
    // 1, 0, 2; the stable sort keeps equal values in the order they were added, so a search for 5
    // returns the first one.
    std::stable_sort(m_numberOrder.begin(), m_numberOrder.end(),
                     [this](int a, int b) { return m_numbers[size_t(a)] < m_numbers[size_t(b)]; });
    m_textOrder.resize(m_texts.size());
    std::iota(m_textOrder.begin(), m_textOrder.end(), 0);
    std::stable_sort(m_textOrder.begin(), m_textOrder.end(),
                     [this](int a, int b) { return m_texts[size_t(a)] < m_texts[size_t(b)]; });
}

int LookupLineIndex::FindNumber(double key) const
{
    // A not-a-number key compares false with everything and would break the search below.
    if (key != key)
        return -1;
    const auto below = [this](int a, double k) { return m_numbers[size_t(a)] < k; };
    const auto first = std::lower_bound(m_numberOrder.begin(), m_numberOrder.end(), key, below);
    if (first == m_numberOrder.end() || m_numbers[size_t(*first)] != key)
        return -1;
    return m_numberPositions[size_t(*first)];
}

int LookupLineIndex::FindText(const std::u16string& folded) const
{
    const auto below = [this](int a, const std::u16string& key) { return m_texts[size_t(a)] < key; };
    const auto first = std::lower_bound(m_textOrder.begin(), m_textOrder.end(), folded, below);
    if (first == m_textOrder.end() || m_texts[size_t(*first)] != folded)
        return -1;
    return m_textPositions[size_t(*first)];
}

namespace {

// The approximate match over the entries of the key's kind, kept by position
// in positions and compared by compare(i) (i an index into positions).
template <class Compare>
int approximateOver(const std::vector<int>& positions, int count, Compare compare)
{
    // Turns a position in the line into an index into positions, or -1 when that position holds a
    // value of another kind.
    auto entryAt = [&](int position) {
        const auto it = std::lower_bound(positions.begin(), positions.end(), position);
        return it != positions.end() && *it == position ? static_cast<int>(it - positions.begin()) : -1;
    };
    return ApproximateMatch(
        count,
        [&](int position) {
            const int i = entryAt(position);
            if (i < 0)
                return LookupOrder::EOther;
            const int c = compare(i);
            return c < 0 ? LookupOrder::EBelow : c > 0 ? LookupOrder::EAbove : LookupOrder::EEqual;
        },
        [&](int from, int end) {
            // The next entry of the key's kind in the range from (included) to end (excluded).
            // With positions 0, 3, 4 and from 1, an end of 4 gives 3, while an end of 3 gives -1.
            const auto it = std::lower_bound(positions.begin(), positions.end(), from);
            return it != positions.end() && *it < end ? *it : -1;
        });
}

} // namespace

int LookupLineIndex::ApproximateNumber(double key, int count) const
{
    return approximateOver(m_numberPositions, count, [&](int i) {
        const double v = m_numbers[size_t(i)];
        return v < key ? -1 : v > key ? 1 : 0;
    });
}

int LookupLineIndex::ApproximateText(const std::u16string& folded, int count) const
{
    return approximateOver(m_textPositions, count, [&](int i) { return m_texts[size_t(i)].compare(folded); });
}

// An estimate that counts reserved capacity, not just the elements in use.
size_t LookupLineIndex::Bytes() const
{
    size_t bytes = sizeof(*this) + m_numberPositions.capacity() * sizeof(int) +
                   m_numbers.capacity() * sizeof(double) + m_textPositions.capacity() * sizeof(int) +
                   (m_numberOrder.capacity() + m_textOrder.capacity()) * sizeof(int);
    for (const std::u16string& t : m_texts)
        bytes += sizeof(t) + t.capacity() * sizeof(char16_t);
    return bytes;
}

// ---- the tables of one recalculation

LookupIndexCache::LookupIndexCache() {}

LookupIndexCache::~LookupIndexCache() {}

size_t LookupIndexCache::KeyHash::operator()(const Key& k) const
{
    size_t h = std::hash<const void*>()(k.sheet);
    h = mix(h, size_t(k.top));
    h = mix(h, size_t(k.left));
    h = mix(h, size_t(k.count));
    return mix(h, k.vertical ? 1 : 0);
}

size_t LookupIndexCache::LineHash::operator()(const Line& l) const
{
    return mix(mix(std::hash<const void*>()(l.sheet), size_t(l.line)), l.vertical ? 1 : 0);
}

LookupIndexCache::Slot& LookupIndexCache::slotOf(const ISpreadSheet* sheet, bool vertical, int top, int left,
                                                 int count)
{
    const Key key{sheet, top, left, count, vertical};
    Slot& slot = m_slots[key];
    slot.key = key;
    return slot;
}

bool LookupIndexCache::worthBuilding(Slot& slot)
{
    if (slot.key.count < kShortestIndexedLine || m_bytes >= kMostBytes)
        return false;
    // The second lookup builds it; after each drop twice as many are waited
    // for.
    ++slot.uses;
    // The threshold is 2 uses at first, 4 after one drop, 8 after two; the cap of 16 keeps the
    // shift within an int.
    return slot.uses >= (2 << std::min(slot.drops, 16));
}

// The slot must hold no index yet, or its bytes would be counted twice and its address listed
// twice. m_lines stores that address, so the slot must not move while listed.
void LookupIndexCache::keep(Slot& slot, std::unique_ptr<LookupLineIndex> index)
{
    slot.bytes = index->Bytes();
    m_bytes += slot.bytes;
    slot.index = std::move(index);
    ++m_built;
    const Key& k = slot.key;
    m_lines[Line{k.sheet, k.vertical ? k.left : k.top, k.vertical}].push_back(&slot);
}

void LookupIndexCache::dropAt(const ISpreadSheet* sheet, int row, int col)
{
    // A cell can lie in both an indexed column and an indexed row, so both directions are checked.
    for (const bool vertical : {true, false})
    {
        const auto line = m_lines.find(Line{sheet, vertical ? col : row, vertical});
        if (line == m_lines.end())
            continue;
        std::vector<Slot*>& slots = line->second;
        const int at = vertical ? row : col;
        for (size_t i = 0; i < slots.size();)
        {
            Slot& slot = *slots[i];
            const int first = vertical ? slot.key.top : slot.key.left;
            // A column slot with top 5 and count 10 covers rows 5 to 14: row 14 gives 9 and is
            // dropped, row 15 gives 10 and stays.
            if (at < first || at - first >= slot.key.count)
            {
                ++i;
                continue;
            }
            m_bytes -= std::min(m_bytes, slot.bytes);
            slot.index.reset();
            // The slot itself remains, so its drop count survives and delays the next build.
            slot.uses = 0;
            ++slot.drops;
            --m_built;
            // The last slot takes the freed place, so i is not advanced and that slot is examined
            // next.
            slots[i] = slots.back();
            slots.pop_back();
        }
        if (slots.empty())
            m_lines.erase(line);
    }
}

} // namespace TB_Engine
} // namespace ORX
