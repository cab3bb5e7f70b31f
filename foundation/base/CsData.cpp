/*
 * Manages the heap array behind CsData, freeing it on resize and destruction.
 */
#include "foundation/base/CsData.h"

CsData::~CsData()
{
    delete[] m_pData;
}

void CsData::setLength(uint32_t n)
{
    delete[] m_pData;
    m_pData = nullptr;
    m_ulLength = 0;
    if (n == 0)
        return;
    m_pData = new unsigned char[n];
    m_ulLength = n;
}
