/*
 * Keeps a growing array of offsets: append extends it when the count reaches the capacity, and
 * getOffset reaches only appended entries, not merely allocated ones.
 */
#include "formats/word/WrdClxGrpprls.h"

#include "foundation/base/CsException.h"

#include <cstring>

void WrdClxGrpprls::allocGrpprls(uint16_t n)
{
    if (m_pOffsets) {
        reallocGrpprls(n);
        return;
    }
    m_pOffsets = new uint32_t[n ? n : 1]();
    m_capacity = n;
}

void WrdClxGrpprls::reallocGrpprls(uint16_t n)
{
    if (!m_pOffsets) {
        allocGrpprls(n);
        return;
    }
    if (n < m_capacity)
        return;
    uint32_t* grown = new uint32_t[n ? n : 1]();
    std::memcpy(grown, m_pOffsets, sizeof(uint32_t) * m_capacity);
    delete[] m_pOffsets;
    m_pOffsets = grown;
    m_capacity = n;
}

void WrdClxGrpprls::append(uint32_t offset)
{
    // A fresh list has count and capacity 0, so the first append allocates 8 entries by way of
    // reallocGrpprls, and the ninth grows it to 16.
    if (m_count == m_capacity) {
        if (m_capacity > 0xFFFF - 8)
            throw CsException(2001);
        reallocGrpprls(static_cast<uint16_t>(m_capacity + 8));
    }
    m_pOffsets[m_count++] = offset;
}

uint32_t WrdClxGrpprls::getOffset(uint16_t i) const
{
    if (i >= m_count)
        throw CsException(1005);
    return m_pOffsets[i];
}
