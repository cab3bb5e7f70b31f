#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

// A colour of four bytes: red, green, blue and alpha (255 opaque). Passed by
// value, or shared through ORX::Smart_ptr where a getter makes a new one.
class SC_Color : public ORX::RefCount
{
public:
    SC_Color() : m_red(0), m_green(0), m_blue(0), m_alpha(0) {}
    SC_Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
    {
    }

    uint8_t Red() const { return m_red; }
    uint8_t Green() const { return m_green; }
    uint8_t Blue() const { return m_blue; }
    uint8_t Alpha() const { return m_alpha; }

    // red × 65536 + green × 256 + blue; alpha is not part of it.
    uint32_t HexValue() const { return (uint32_t(m_red) << 16) | (uint32_t(m_green) << 8) | m_blue; }

    bool operator==(const SC_Color& other) const
    {
        return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue && m_alpha == other.m_alpha;
    }
    bool operator!=(const SC_Color& other) const { return !(*this == other); }

private:
    uint8_t m_red;
    uint8_t m_green;
    uint8_t m_blue;
    uint8_t m_alpha;
};

} // namespace SCEngine
} // namespace ORX
