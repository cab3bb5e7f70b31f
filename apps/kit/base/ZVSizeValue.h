#pragma once
#include <cstdint>

#include "platform/ui/PfGeometry.h"

// A size in whole pixels.
struct ZVSize
{
    uint32_t width = 0;
    uint32_t height = 0;
};

// ZVSize of a size in points at a scale: each side the whole part of
// (side x scale + 0.5), the product in single precision, the half added in
// double precision.
ZVSize ZVSizeFromCGSize(pf::Size size, double scale);

// An immutable whole-pixel size, compared by both sides; hash width x
// height (32-bit product).
class ZVSizeValue
{
public:
    ZVSizeValue() = default; // initZero
    explicit ZVSizeValue(ZVSize size) : m_size(size) {}
    ZVSizeValue(uint32_t width, uint32_t height) : m_size{width, height} {}
    // ZVSizeValue(CGSize): of the size in points at a scale.
    static ZVSizeValue withCGSize(pf::Size size, double scale) { return ZVSizeValue(ZVSizeFromCGSize(size, scale)); }
    static ZVSizeValue withWidthHeightScale(double width, double height, double scale)
    {
        return withCGSize(pf::Size{width, height}, scale);
    }

    uint32_t width() const { return m_size.width; }
    uint32_t height() const { return m_size.height; }
    ZVSize size() const { return m_size; }
    bool isEqualToSizeValue(const ZVSizeValue& other) const { return isEqualToZVSize(other.m_size); }
    bool isEqualToZVSize(ZVSize s) const { return s.width == m_size.width && s.height == m_size.height; }
    bool isEqualToCGSize(pf::Size size, double scale) const { return isEqualToZVSize(ZVSizeFromCGSize(size, scale)); }
    bool operator==(const ZVSizeValue& other) const { return isEqualToSizeValue(other); }
    bool operator!=(const ZVSizeValue& other) const { return !isEqualToSizeValue(other); }
    uint32_t hash() const { return m_size.width * m_size.height; }

private:
    ZVSize m_size;
};
