/*
 * Keeps section start CPs and descriptors in two parallel arrays that setNumberOfSections sizes
 * together, so it has to run before entries are set; access past the count throws.
 */
#include "formats/word/WrdSectionDescriptor.h"

#include "foundation/base/CsException.h"

void WrdSectionDescriptorTable::setNumberOfSections(uint16_t n)
{
    cleanup();
    if (n) {
        // CPs start at 0 and descriptors at -1. The count is set last, so it stays 0 if an
        // allocation throws.
        m_pCPs = new int32_t[n]();
        m_pDescriptors = new WrdSectionDescriptor[n];
    }
    m_count = n;
}

void WrdSectionDescriptorTable::setCP(uint16_t i, int32_t cp)
{
    if (i >= m_count)
        throw CsException(1005);
    m_pCPs[i] = cp;
    if (cp >= m_cpUpperLimit)
        m_cpUpperLimit = cp == INT32_MAX ? cp : cp + 1;
}

int32_t WrdSectionDescriptorTable::getCP(uint16_t i) const
{
    if (i >= m_count)
        throw CsException(1005);
    return m_pCPs[i];
}

int32_t WrdSectionDescriptorTable::getIndexForCP(int32_t cp) const
{
    if (cp < 0 || cp >= m_cpUpperLimit)
        return -1;
    // Starts must ascend: with starts 0, 50, 100 and limit 120, CP 70 gives 1, while CP 120 gives
    // -1.
    for (int32_t i = static_cast<int32_t>(m_count) - 1; i >= 0; --i)
        if (m_pCPs[i] <= cp)
            return i;
    return -1;
}

const WrdSectionDescriptor& WrdSectionDescriptorTable::getSectionDescriptor(uint16_t i) const
{
    if (i >= m_count)
        throw CsException(1005);
    return m_pDescriptors[i];
}

WrdSectionDescriptor& WrdSectionDescriptorTable::getSectionDescriptorReference(uint16_t i)
{
    if (i >= m_count)
        throw CsException(1005);
    return m_pDescriptors[i];
}

void WrdSectionDescriptorTable::cleanup()
{
    delete[] m_pCPs;
    delete[] m_pDescriptors;
    m_pCPs = nullptr;
    m_pDescriptors = nullptr;
    m_count = 0;
}
