#pragma once
#include <cstdint>

#include "foundation/geometry/CsColour.h"

// The colour of .ppt text and styles: a colour and the file's colour index
// (0 to 7 a colour of the slide's scheme, 254 the red, green and blue values
// as they are, 255 undefined).
class PptColor
{
public:
    enum : int32_t { SchemeCount = 8, Explicit = 254, Undefined = 255 };

    // Opaque black, index undefined.
    PptColor() : m_colour(0u), m_index(Undefined) {}

    // From the file's 32-bit value: red in bits 0-7, green 8-15, blue 16-23,
    // the index in 24-31; alpha stays as it was. (A CsColour built from an
    // integer reads the opposite order, 0xRRGGBB.)
    void setColor(uint32_t value)
    {
        m_colour.red = static_cast<uint16_t>(value & 0xFFu);
        m_colour.green = static_cast<uint16_t>((value >> 8) & 0xFFu);
        m_colour.blue = static_cast<uint16_t>((value >> 16) & 0xFFu);
        m_index = static_cast<int32_t>(value >> 24);
    }

    bool operator==(const PptColor& other) const { return m_colour == other.m_colour && m_index == other.m_index; }
    bool operator!=(const PptColor& other) const { return !(*this == other); }

    CsColour m_colour;
    int32_t m_index;
};
