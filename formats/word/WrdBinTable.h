#pragma once
// A bin table: which formatted disk page covers which range of file offsets.
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdBinTable
{
public:
    WrdBinTable();

    // n entries, n + 1 bounds; the smallest and largest page stay.
    void setNumberOfBTEs(uint32_t n);
    void clear();
    // The page covering fc, or -1.
    int32_t getBTEForFC(uint32_t fc) const;
    // Extends the table to fcEnd on a page; the same page as the last entry
    // only moves the last bound. 1004 when fcEnd lies below the last bound or
    // the table is empty.
    void push_back(uint32_t page, uint32_t fcEnd);

    uint32_t getNumberOfBTEs() const { return m_count; }
    uint32_t getBound(uint32_t i) const { return m_bounds.at(i); }
    void setBound(uint32_t i, uint32_t fc) { m_bounds.at(i) = fc; }
    uint32_t getPage(uint32_t i) const { return m_pages.at(i); }
    // Sets an entry's page and follows the smallest and largest page.
    void setPage(uint32_t i, uint32_t page);
    uint32_t getSmallestPage() const { return m_smallestPage; }
    uint32_t getLargestPage() const { return m_largestPage; }

private:
    uint32_t m_smallestPage;
    uint32_t m_largestPage;
    uint32_t m_count;
    ChVector<uint32_t> m_bounds;
    ChVector<uint32_t> m_pages;
};
