/*
 * Counts the characters left out between the ranges of multi-range events, recomputed on each call
 * by SC_RangeUtils; the add event passes its added ranges and ignores the removed ones.
 */
#include "engines/wordprocessing/undo/SC_DocEvents.h"

#include "engines/wordprocessing/model/SC_TextUtils.h"

namespace ORX {
namespace SCEngine {

uint32_t SC_DocEventAddChar_MultiRange::GetNumCharsExcluded() const
{
    return SC_RangeUtils::GetNumCharsExcludedInColln(m_ranges);
}

uint32_t SC_DocEventAddCharRange_MultiRange::GetNumCharsExcludedInAddRangeColln() const
{
    return SC_RangeUtils::GetNumCharsExcludedInColln(m_added);
}

uint32_t SC_DocEventRemoveCharRange_MultiRange::GetNumCharsExcluded() const
{
    return SC_RangeUtils::GetNumCharsExcludedInColln(m_ranges);
}

} // namespace SCEngine
} // namespace ORX
