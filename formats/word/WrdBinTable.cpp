/*
 * Finds the page for a file offset by binary search over ascending bounds, entry i covering bound
 * i up to, but not including, bound i + 1. The table must be sized with setNumberOfBTEs before
 * entries are set or appended.
 */
#include "formats/word/WrdBinTable.h"

#include "foundation/base/CsException.h"

WrdBinTable::WrdBinTable() : m_smallestPage(0xFFFFFFFFu), m_largestPage(0), m_count(0), m_bounds(10), m_pages(10) {}

void WrdBinTable::setNumberOfBTEs(uint32_t n)
{
    m_bounds.resize(n + 1);
    m_pages.resize(n);
    for (uint32_t i = 0; i <= n; ++i)
        m_bounds[i] = 0;
    for (uint32_t i = 0; i < n; ++i)
        m_pages[i] = 0;
    m_count = n;
}

void WrdBinTable::clear()
{
    m_bounds.resize(0);
    m_pages.resize(0);
    m_count = 0;
    m_smallestPage = 0;
    m_largestPage = 0;
}

void WrdBinTable::setPage(uint32_t i, uint32_t page)
{
    m_pages.at(i) = page;
    if (page < m_smallestPage)
        m_smallestPage = page;
    if (page > m_largestPage)
        m_largestPage = page;
}

int32_t WrdBinTable::getBTEForFC(uint32_t fc) const
{
    if (m_count == 0 || m_bounds.m_count < m_count + 1 || fc < m_bounds[0])
        return -1;
    // The first entry whose upper bound lies above fc.
    uint32_t lo = 0, hi = m_count;
    // With bounds 0, 100, 200, an offset of 100 lands in entry 1, while 200 runs off the end and
    // gives -1.
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (fc < m_bounds[mid + 1])
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo < m_count ? static_cast<int32_t>(m_pages[lo]) : -1;
}

void WrdBinTable::push_back(uint32_t page, uint32_t fcEnd)
{
    if (m_count == 0 || fcEnd < m_bounds[m_count])
        throw CsException(1004);
    // Neighbouring ranges on one page are merged, so the last entry just grows. Otherwise the old
    // last bound becomes the start of the new entry.
    if (m_pages[m_count - 1] == page) {
        m_bounds[m_count] = fcEnd;
        return;
    }
    m_bounds.push_back(fcEnd);
    m_pages.push_back(page);
    ++m_count;
    if (page < m_smallestPage)
        m_smallestPage = page;
    if (page > m_largestPage)
        m_largestPage = page;
}
