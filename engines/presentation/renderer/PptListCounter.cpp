/*
 * Numbers nested lists: taking a number at one level restarts the deeper levels and leaves the
 * shallower ones running.
 */
#include "engines/presentation/renderer/PptListCounter.h"

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {

void PptListCounter::reset(uint16_t level)
{
    for (uint16_t l = level; l < LevelCount; ++l)
        m_counts[l] = 0;
}

int16_t PptListCounter::nextCount(uint16_t level)
{
    if (level >= LevelCount)
        throw CsException(1004);
    const int16_t count = m_counts[level];
    m_counts[level] = static_cast<int16_t>(count + 1);
    // At level 4 this passes 5, so the loop clears nothing.
    reset(static_cast<uint16_t>(level + 1));
    return count;
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
