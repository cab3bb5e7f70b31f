#pragma once
// Pairs of stream offsets, as the customization reader collects them.
#include "foundation/containers/ChVector.h"

#include <cstdint>
#include <utility>

class WrdOffsetPairList : public ChVector<std::pair<int32_t, int32_t>>
{
public:
    typedef std::pair<int32_t, int32_t> OffsetPair;
    WrdOffsetPairList() : ChVector<OffsetPair>(10) {}
    void translateOffsetsBy(int32_t delta);
};
