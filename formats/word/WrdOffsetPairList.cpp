/*
 * Shifts both offsets of each pair by delta, in unsigned arithmetic, so that an overflow wraps
 * instead of being undefined.
 */
#include "formats/word/WrdOffsetPairList.h"

void WrdOffsetPairList::translateOffsetsBy(int32_t delta)
{
    for (uint32_t i = 0; i < m_count; ++i) {
        OffsetPair& p = at(i);
        p.first = static_cast<int32_t>(static_cast<uint32_t>(p.first) + static_cast<uint32_t>(delta));
        p.second = static_cast<int32_t>(static_cast<uint32_t>(p.second) + static_cast<uint32_t>(delta));
    }
}
