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

size_t mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

// ---- one line

void LookupLineIndex::AddNumber(int position, double value)
{
    if (position != m_next)
        m_runOpen = false;
    if (m_runOpen && m_numbersOnly)
    {
        if (m_numberRun > 0 && !(m_numbers.back() <= value))
            m_numberRunSorted = false;
        ++m_numberRun;
    }
    m_numberPositions.push_back(position);
    m_numbers.push_back(value);
    m_next = position + 1;
}

void LookupLineIndex::AddText(int position, std::u16string folded)
{
    if (position != m_next)
        m_runOpen = false;
    if (m_runOpen)
    {
        m_numbersOnly = false;
        if (m_textRun > 0 && m_texts.back().compare(folded) > 0)
            m_textRunSorted = false;
        ++m_textRun;
    }
    m_textPositions.push_back(position);
    m_texts.push_back(std::move(folded));
    m_next = position + 1;
}

void LookupLineIndex::AddOther(int position)
{
    m_runOpen = false;
    m_next = position + 1;
}

void LookupLineIndex::Finish()
{
    // Not-a-number equals nothing, so it has no place among the keys.
    for (size_t i = 0; i < m_numbers.size(); ++i)
        if (m_numbers[i] == m_numbers[i])
            m_numberOrder.push_back(static_cast<int>(i));
    std::stable_sort(m_numberOrder.begin(), m_numberOrder.end(),
                     [this](int a, int b) { return m_numbers[size_t(a)] < m_numbers[size_t(b)]; });
    m_textOrder.resize(m_texts.size());
    std::iota(m_textOrder.begin(), m_textOrder.end(), 0);
    std::stable_sort(m_textOrder.begin(), m_textOrder.end(),
                     [this](int a, int b) { return m_texts[size_t(a)] < m_texts[size_t(b)]; });
}

int LookupLineIndex::FindNumber(double key, bool last) const
{
    if (key != key)
        return -1;
    const auto below = [this](int a, double k) { return m_numbers[size_t(a)] < k; };
    const auto above = [this](double k, int a) { return k < m_numbers[size_t(a)]; };
    const auto first = std::lower_bound(m_numberOrder.begin(), m_numberOrder.end(), key, below);
    const auto end = std::upper_bound(first, m_numberOrder.end(), key, above);
    if (first == end)
        return -1;
    return m_numberPositions[size_t(last ? *(end - 1) : *first)];
}

int LookupLineIndex::FindText(const std::u16string& folded, bool last) const
{
    const auto below = [this](int a, const std::u16string& key) { return m_texts[size_t(a)] < key; };
    const auto above = [this](const std::u16string& key, int a) { return key < m_texts[size_t(a)]; };
    const auto first = std::lower_bound(m_textOrder.begin(), m_textOrder.end(), folded, below);
    const auto end = std::upper_bound(first, m_textOrder.end(), folded, above);
    if (first == end)
        return -1;
    return m_textPositions[size_t(last ? *(end - 1) : *first)];
}

int LookupLineIndex::BelowNumber(double key) const
{
    const auto run = m_numbers.begin() + m_numberRun;
    if (m_numberRunSorted)
        return static_cast<int>(std::upper_bound(m_numbers.begin(), run, key) - m_numbers.begin()) - 1;
    int found = -1;
    for (int i = 0; i < m_numberRun; ++i)
    {
        const double v = m_numbers[size_t(i)];
        if (v <= key && (found < 0 || v >= m_numbers[size_t(found)]))
            found = i;
    }
    return found;
}

int LookupLineIndex::BelowText(const std::u16string& folded) const
{
    // The run's texts are the first m_textRun texts; their positions lie
    // among the run's numbers.
    int found = -1;
    if (m_textRunSorted)
        found = static_cast<int>(std::upper_bound(m_texts.begin(), m_texts.begin() + m_textRun, folded) -
                                 m_texts.begin()) -
                1;
    else
        for (int i = 0; i < m_textRun; ++i)
        {
            const std::u16string& t = m_texts[size_t(i)];
            if (t.compare(folded) <= 0 && (found < 0 || t.compare(m_texts[size_t(found)]) >= 0))
                found = i;
        }
    return found < 0 ? -1 : m_textPositions[size_t(found)];
}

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
    return slot.uses >= (2 << std::min(slot.drops, 16));
}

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
            if (at < first || at - first >= slot.key.count)
            {
                ++i;
                continue;
            }
            m_bytes -= std::min(m_bytes, slot.bytes);
            slot.index.reset();
            slot.uses = 0;
            ++slot.drops;
            --m_built;
            slots[i] = slots.back();
            slots.pop_back();
        }
        if (slots.empty())
            m_lines.erase(line);
    }
}

} // namespace TB_Engine
} // namespace ORX
