/*
 * Advances and rescales an integer progress count that is reported as a fraction.
 */
#include "foundation/engine/ProgressDivisor.h"

#include "foundation/base/CsException.h"

namespace ORX {

void ProgressDivisor::increment(uint32_t n)
{
    m_current = m_current + n * m_weight;
    if (m_current > m_total)
        m_current = m_total;
    if (m_updater)
        m_updater->updateProgress(double(m_current) / double(m_total));
}

void ProgressDivisor::multiply(uint32_t k)
{
    if (k == 0)
        throw CsException(1004);
    // For k = 2, 2 of 10 becomes 1 of 5; 1 of 5 doubles the weight instead.
    if (m_current % k == 0 && m_total % k == 0)
    {
        m_current /= k;
        m_total /= k;
    }
    else
    {
        m_weight *= k;
    }
}

} // namespace ORX
