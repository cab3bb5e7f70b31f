/*
 * Stores the character positions of a PLC and, for headers and footers, finds an entry by its kind
 * and section. Lengths are not stored: each is the distance to the next entry.
 */
#include "formats/word/WrdCPTable.h"

#include "foundation/base/CsException.h"

#include <cstring>

WrdCPTable::~WrdCPTable()
{
    cps.resize(0);
}

WrdCPTable& WrdCPTable::operator=(const WrdCPTable& other)
{
    if (this == &other)
        return *this;
    cps.resize(0);
    for (uint32_t i = 0; i < other.cps.m_count; ++i)
        cps.push_back(other.cps[i]);
    return *this;
}

WrdCPTable* WrdCPTable::clone() const
{
    WrdCPTable* copy = new WrdCPTable();
    *copy = *this;
    return copy;
}

void WrdCPTable::setCP(uint32_t i, int32_t cp)
{
    cps.at(i) = cp;
}

WrdCPTableHeaders* WrdCPTableHeaders::clone() const
{
    WrdCPTableHeaders* copy = new WrdCPTableHeaders();
    *copy = *this;
    return copy;
}

uint32_t WrdCPTableHeaders::indexOf(CPTableHeadersEnums kind, uint16_t section)
{
    const uint32_t k = static_cast<uint32_t>(kind);
    // The six separators exist once and ignore the section. An odd page header (7) of section 2 is
    // entry 7 + 12 = 19.
    return k <= 5 ? k : k + 6u * section;
}

int32_t WrdCPTableHeaders::getStartCP(CPTableHeadersEnums kind, uint16_t section) const
{
    return cps.at(indexOf(kind, section));
}

int32_t WrdCPTableHeaders::getNumberOfCharacters(CPTableHeadersEnums kind, uint16_t section) const
{
    const uint32_t i = indexOf(kind, section);
    // Needs the following entry too, so at() is also asked for i + 1. Subtracting as unsigned
    // avoids signed overflow on extreme CPs.
    return static_cast<int32_t>(static_cast<uint32_t>(cps.at(i + 1)) - static_cast<uint32_t>(cps.at(i)));
}

uint16_t WrdCPTableHeaders::getNumberOfSections() const
{
    // One group of six is the separators: 20 entries make 3 groups, hence 2 sections. Leftover
    // closing entries fall away in the division.
    const uint32_t n = cps.m_count / 6;
    return static_cast<uint16_t>(n == 0 ? 0 : n - 1);
}

int CPCompare(const void* a, const void* b)
{
    int32_t x, y;
    // Copying the bytes allows records that are not aligned for a 32-bit read.
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x < y ? -1 : (x > y ? 1 : 0);
}
