/*
 * Starts a summary with its times zero and frees its owned hyperlinks; the count returns to 0, so
 * clearing twice deletes nothing twice.
 */
#include "formats/common/OcSummary.h"

OcHyperlink::~OcHyperlink() {}

OcSummary::OcSummary()
    : m_editTime(), m_lastPrinted(), m_created(), m_lastSaved(), m_scale(false), m_linksDirty(false),
      m_hyperlinks(10)
{
}

OcSummary::~OcSummary()
{
    clearHyperlinks();
}

void OcSummary::clearHyperlinks()
{
    for (uint32_t i = 0; i < m_hyperlinks.m_count; ++i)
    {
        delete m_hyperlinks.m_vector[i];
        m_hyperlinks.m_vector[i] = nullptr;
    }
    m_hyperlinks.m_count = 0;
}
