#pragma once
#include <cstdint>

namespace ORX {

// An 8-bit colour; alpha 255 is opaque.
struct ZV_Color
{
    uint8_t alpha, red, green, blue;
};

// Packed 0xRRGGBB.
struct ZV_PackedRgb
{
    uint32_t value;
    ZV_Color GetColor() const
    {
        return ZV_Color{255, uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    }
};

// Channels in thousandths of a percent, 0..100000.
struct ZV_RgbPercentageColor
{
    int32_t alpha, red, green, blue;
};

// Alpha, sat and lum 0..100000; hue 0..21600000 (60000ths of a degree).
struct ZV_HslPercentageColor
{
    int32_t alpha, hue, sat, lum;
};

} // namespace ORX
