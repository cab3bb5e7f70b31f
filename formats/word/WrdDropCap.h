#pragma once
// A drop cap (DCS): its kind (0 none, 1 normal, 2 in the margin) and the
// number of lines it drops.
#include "formats/word/WrdObject.h"

#include <cstdint>

class WrdDropCap : public WrdObject
{
public:
    WrdDropCap() { reset(); }
    WrdDropCap(const WrdDropCap& other) = default;
    WrdDropCap& operator=(const WrdDropCap& other) = default;
    ~WrdDropCap() override {}
    virtual WrdDropCap* clone() const { return new WrdDropCap(*this); }
    void reset()
    {
        dropCapType = 0;
        numberOfLines = 0;
    }
    bool operator==(const WrdDropCap& other) const
    {
        return dropCapType == other.dropCapType && numberOfLines == other.numberOfLines;
    }
    bool operator!=(const WrdDropCap& other) const { return !(*this == other); }

    int32_t dropCapType;
    uint8_t numberOfLines;
};
