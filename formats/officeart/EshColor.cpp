/*
 * Holds a color as a kind plus the few bytes that kind uses, and converts it to and from a 32-bit
 * value whose top byte tells the kinds apart. The RGB, index and adjusted forms share the same
 * storage, so copying, comparing and encoding all look at the kind first, using the three
 * predicates below. The static makers fill a color passed in by reference, and decodeColor builds
 * its result through them.
 */
#include "formats/officeart/EshColor.h"

#include <cstring>

namespace {

bool isRgbKind(uint32_t kind)
{
    return kind == EshColorType_rgb || kind == EshColorType_paletteRGB || kind == EshColorType_systemRGB;
}

// System and property colors have the same layout: an index, a parameter and a flags byte.
bool isAdjustedKind(uint32_t kind)
{
    return kind == EshColorType_property || kind == EshColorType_system;
}

bool isIndexKind(uint32_t kind)
{
    return kind == EshColorType_paletteIndex || kind == EshColorType_schemeIndex;
}

} // namespace

void EshColor::RGB::create(unsigned char r, unsigned char g, unsigned char b, RGB& out)
{
    out.red = r;
    out.green = g;
    out.blue = b;
}

bool EshColor::RGB::operator==(const RGB& other) const
{
    return red == other.red && green == other.green && blue == other.blue;
}

void EshColor::AdjustedColor::create(unsigned char index, EshColorAdjustTypeEnums type, unsigned char param,
                                     bool invert, bool invert128, bool gray, AdjustedColor& out)
{
    out.index = index;
    out.param = param;
    // The low four bits hold the adjustment type, followed by one bit each for invert, invert128
    // and gray. Type 3 with invert and gray gives 0x03 + 0x10 + 0x40 = 0x53. The top bit keeps
    // whatever out held before.
    out.flags = static_cast<unsigned char>((out.flags & 0x80u) | (type & 0x0Fu) | (invert ? 0x10u : 0u) |
                                           (invert128 ? 0x20u : 0u) | (gray ? 0x40u : 0u));
}

bool EshColor::AdjustedColor::operator==(const AdjustedColor& other) const
{
    // The mask leaves out the top flag bit, which create does not set and encodeColor does not
    // write.
    return index == other.index && param == other.param && (flags & 0x7Fu) == (other.flags & 0x7Fu);
}

EshColor::EshColor()
{
    std::memset(&m_data, 0, sizeof m_data);
    m_data.kind = EshColorType_none;
}

EshColor::EshColor(const Data& data)
{
    std::memcpy(&m_data, &data, sizeof m_data);
}

EshColor::EshColor(const EshColor& other) : ChAutoPointable()
{
    // Assignment copies only the bytes the kind uses, so the rest must be zeroed here or they
    // would stay uninitialised.
    std::memset(&m_data, 0, sizeof m_data);
    *this = other;
}

EshColor& EshColor::operator=(const EshColor& other)
{
    // Only the data the kind uses travels with it.
    m_data.kind = other.m_data.kind;
    // The adjusted form is also three bytes in the same place, so copying the rgb bytes carries it
    // too.
    if (isRgbKind(m_data.kind) || isAdjustedKind(m_data.kind))
        std::memcpy(&m_data.rgb, &other.m_data.rgb, 3);
    else if (isIndexKind(m_data.kind))
        m_data.index = other.m_data.index;
    return *this;
}

bool EshColor::operator==(const EshColor& other) const
{
    const uint32_t kind = m_data.kind;
    if (kind != other.m_data.kind)
        return false;
    if (isRgbKind(kind))
        return m_data.rgb == other.m_data.rgb;
    if (isIndexKind(kind))
        return m_data.index == other.m_data.index;
    if (isAdjustedKind(kind))
        return m_data.adjusted == other.m_data.adjusted;
    // These two kinds carry no data, so matching kinds are enough. A kind outside the known ones
    // compares unequal, even to itself.
    return kind == EshColorType_noModification || kind == EshColorType_none;
}

void EshColor::none(EshColor& out)
{
    // The old data bytes stay behind, but copying and comparing ignore them for this kind.
    out.m_data.kind = EshColorType_none;
}

void EshColor::noModification(EshColor& out)
{
    out.m_data.kind = EshColorType_noModification;
}

void EshColor::paletteIndex(uint16_t index, EshColor& out)
{
    out.m_data.kind = EshColorType_paletteIndex;
    out.m_data.index = index;
}

void EshColor::schemeIndex(uint16_t index, EshColor& out)
{
    out.m_data.kind = EshColorType_schemeIndex;
    out.m_data.index = index;
}

void EshColor::adjusted(uint32_t kind, unsigned char index, EshColor& out, EshColorAdjustTypeEnums type,
                        unsigned char param, bool invert, bool invert128, bool gray)
{
    // The kind must be system or property, since only those make the other methods read the
    // adjusted bytes.
    out.m_data.kind = kind;
    AdjustedColor::create(index, type, param, invert, invert128, gray, out.m_data.adjusted);
}

void EshColor::systemIndex(EshSystemColorIndexEnums index, EshColor& out, EshColorAdjustTypeEnums type,
                           unsigned char param, bool invert, bool invert128, bool gray)
{
    adjusted(EshColorType_system, index, out, type, param, invert, invert128, gray);
}

void EshColor::property(EshColorPropertyEnums index, EshColor& out, EshColorAdjustTypeEnums type,
                        unsigned char param, bool invert, bool invert128, bool gray)
{
    adjusted(EshColorType_property, index, out, type, param, invert, invert128, gray);
}

void EshColor::rgb(unsigned char red, unsigned char green, unsigned char blue, EshColor& out, EshColorTypeEnums)
{
    out.m_data.kind = EshColorType_rgb;
    RGB::create(red, green, blue, out.m_data.rgb);
}

void EshColor::white(EshColor& out)
{
    rgb(255, 255, 255, out);
}

void EshColor::black(EshColor& out)
{
    rgb(0, 0, 0, out);
}

uint32_t EshColor::encodeColor(const EshColor& color)
{
    const Data& d = color.m_data;
    // Red goes in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412 below the kind
    // in the top byte.
    if (isRgbKind(d.kind))
        return d.rgb.red | (uint32_t(d.rgb.green) << 8) | (uint32_t(d.rgb.blue) << 16) | (d.kind << 24);
    if (isIndexKind(d.kind))
        return d.index | (d.kind << 24);
    if (d.kind == EshColorType_noModification)
        return 0x20000000u;
    if (isAdjustedKind(d.kind))
    {
        const AdjustedColor& a = d.adjusted;
        // The three switches move up nine bits, from 0x10, 0x20 and 0x40 to 0x2000, 0x4000 and
        // 0x8000. Index 0xF0, flags 0x53 and parameter 0x80 encode as 0x1080A3F0. The kind itself
        // is not stored: system and property colors share the top byte 0x10.
        return a.index | (uint32_t(a.flags & 0x0Fu) << 8) | ((a.flags & 0x10u) ? 0x2000u : 0u) |
               ((a.flags & 0x20u) ? 0x4000u : 0u) | ((a.flags & 0x40u) ? 0x8000u : 0u) |
               (uint32_t(a.param) << 16) | 0x10000000u;
    }
    // The kind none ends up here; decodeColor turns this value back into none, as 0xFF is not a
    // top byte it knows.
    return 0xFFFFFFFFu;
}

EshColor EshColor::decodeColor(uint32_t value)
{
    // Starts as none, which is also the result for a top byte or an adjusted index that is not
    // recognised.
    EshColor color;
    const uint32_t top = value >> 24;
    switch (top)
    {
    case 0x00:
    case 0x02:
    case 0x04:
        rgb(value & 0xFFu, (value >> 8) & 0xFFu, (value >> 16) & 0xFFu, color);
        break;
    case 0x01:
        paletteIndex(value & 0xFFFFu, color);
        break;
    case 0x08:
        schemeIndex(value & 0xFFFFu, color);
        break;
    case 0x10:
    {
        const unsigned char index = value & 0xFFu;
        const EshColorAdjustTypeEnums type = static_cast<EshColorAdjustTypeEnums>((value >> 8) & 0x0Fu);
        const unsigned char param = (value >> 16) & 0xFFu;
        const bool invert = (value & 0x2000u) != 0;
        const bool invert128 = (value & 0x4000u) != 0;
        const bool gray = (value & 0x8000u) != 0;
        // The index alone tells the two adjusted kinds apart: 0 to 24 is a system color and 0xF0
        // to 0xF7 a property. Anything between or above, such as 25, leaves the color as none.
        if (index <= 24)
            systemIndex(static_cast<EshSystemColorIndexEnums>(index), color, type, param, invert, invert128, gray);
        else if (index >= 0xF0 && index <= 0xF7)
            property(static_cast<EshColorPropertyEnums>(index), color, type, param, invert, invert128, gray);
        break;
    }
    case 0x20:
        noModification(color);
        break;
    default:
        break;
    }
    return color;
}
