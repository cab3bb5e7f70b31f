#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

// A colour with 8-bit channels kept in 16-bit fields; alpha 255 is opaque.
class CsColour : public ChAutoPointable
{
public:
    // Transparent black.
    CsColour() : alpha(0), red(0), green(0), blue(0) {}
    // An opaque colour from 0x00RRGGBB; the top byte is ignored.
    CsColour(uint32_t rgb) { *this = rgb; }
    CsColour(const CsColour&) = default;
    CsColour& operator=(const CsColour&) = default;

    CsColour& operator=(uint32_t rgb)
    {
        alpha = 255;
        red = static_cast<uint16_t>((rgb >> 16) & 0xFFu);
        green = static_cast<uint16_t>((rgb >> 8) & 0xFFu);
        blue = static_cast<uint16_t>(rgb & 0xFFu);
        return *this;
    }

    bool operator!=(const CsColour& other) const
    {
        return red != other.red || green != other.green || blue != other.blue || alpha != other.alpha;
    }
    bool operator==(const CsColour& other) const { return !(*this != other); }

    uint16_t alpha;
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
