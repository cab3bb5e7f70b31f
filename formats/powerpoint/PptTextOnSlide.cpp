/*
 * Deletes the records a slide's list owns; null entries are harmless.
 */
#include "formats/powerpoint/PptTextOnSlide.h"

PptTextOnSlide::~PptTextOnSlide()
{
    for (uint32_t i = 0; i < m_count; ++i)
    {
        delete m_vector[i];
        m_vector[i] = nullptr;
    }
    m_count = 0;
}
