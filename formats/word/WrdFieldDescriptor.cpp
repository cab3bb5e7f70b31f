/*
 * Allocates and frees the descriptor array, keeping count and pointer in step.
 */
#include "formats/word/WrdFieldDescriptor.h"

void WrdFieldDescriptorTable::setNumberOfFieldDescriptors(uint32_t n)
{
    // The table is empty before new runs, so a failed allocation leaves a count of 0.
    cleanup();
    if (n)
        m_pDescriptors = new WrdFieldDescriptor[n];
    m_count = n;
}

void WrdFieldDescriptorTable::cleanup()
{
    delete[] m_pDescriptors;
    m_pDescriptors = nullptr;
    m_count = 0;
}
