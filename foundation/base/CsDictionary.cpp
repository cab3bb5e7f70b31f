/*
 * Looks up names and values by binary search. Names are searched in the caller's table as it
 * stands, values in a copy that the constructor sorts and the destructor frees.
 */
#include "foundation/base/CsDictionary.h"

#include <algorithm>
#include <cstring>

// A null table forces the count to 0, so neither search touches an array.
CsDictionary::CsDictionary(const _CsDictEntry* table, uint16_t count, int32_t noValue)
    : m_noValue(noValue), m_count(table ? count : 0), m_pTable(table), m_pByValue(nullptr)
{
    if (m_count == 0)
        return;
    m_pByValue = new _CsDictEntry[m_count];
    std::copy(m_pTable, m_pTable + m_count, m_pByValue);
    // The sort does not keep the order of equal rows, so which name a duplicated value yields is
    // not fixed.
    std::sort(m_pByValue, m_pByValue + m_count,
        [](const _CsDictEntry& a, const _CsDictEntry& b) { return a.value < b.value; });
}

CsDictionary::~CsDictionary()
{
    delete[] m_pByValue;
}

const char* CsDictionary::valueToString(int32_t value) const
{
    int32_t low = 0;
    // Signed bounds make high -1 for an empty table, which skips the loop.
    int32_t high = static_cast<int32_t>(m_count) - 1;
    while (low <= high)
    {
        int32_t mid = low + (high - low) / 2;
        int32_t v = m_pByValue[mid].value;
        if (v == value)
            return m_pByValue[mid].name;
        if (v < value)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return nullptr;
}

int32_t CsDictionary::stringToValue(const char* name) const
{
    if (!name)
        return m_noValue;
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(m_count) - 1;
    while (low <= high)
    {
        int32_t mid = low + (high - low) / 2;
        const char* entry = m_pTable[mid].name;
        // A null name counts as lower than any text, so such rows belong at the front.
        int c = entry ? std::strcmp(entry, name) : -1;
        if (c == 0)
            return m_pTable[mid].value;
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return m_noValue;
}

int32_t CsDictionary::getNoValue() const
{
    return m_noValue;
}
