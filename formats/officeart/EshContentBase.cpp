/*
 * Copies and merges content data, turns colour references into concrete colours and applies
 * adjustments to them. Resolving and adjusting are separate steps: a caller that wants a
 * reference's adjustment applied has to pass its type and parameter to adjustColour afterwards.
 * The chain guard counts nesting in an integer its caller owns, which must outlive the guard.
 */
#include "formats/officeart/EshContentBase.h"

#include "formats/officeart/EshColorScheme.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsColour.h"

// The content data is a member and goes with the object.
EshContentBase::~EshContentBase() {}

void EshContentBase::copy(const EshContentBase& other)
{
    m_data = other.m_data;
}

void EshContentBase::merge(const EshContentBase& other)
{
    m_data.merge(other.m_data);
}

void EshContentBase::resolveColor(CsColour& out, const EshColor& color, const EshColorScheme& scheme) const
{
    switch (color.getKind())
    {
    case EshColorType_schemeIndex:
        out = scheme.getHostSchemeColor(color.getSchemeIndex());
        break;
    case EshColorType_system:
        // The adjustment of a system colour is not applied.
        out = scheme.getSystemSchemeColor(static_cast<EshSystemColorIndexEnums>(color.getSystemIndex()));
        break;
    case EshColorType_rgb:
        out.red = color.getRed();
        out.green = color.getGreen();
        out.blue = color.getBlue();
        break;
    default:
        // Property references end here too, so a caller has to follow one to the colour it names
        // before resolving.
        throw CsException(1004);
    }
}

namespace {

uint16_t limitChannel(double value)
{
    // Truncated toward zero, then held to 0 to 255.
    const double whole = value < 0.0 ? -static_cast<double>(static_cast<int64_t>(-value))
                                     : static_cast<double>(static_cast<int64_t>(value));
    if (whole > 255.0)
        return 255;
    if (whole < 0.0)
        return 0;
    return static_cast<uint16_t>(whole);
}

double adjustChannel(uint16_t channel, EshColorAdjustTypeEnums type, unsigned char param)
{
    const double c = channel;
    const double p = param;
    switch (type)
    {
    case EshColorAdjust_darken:
        // Parameter 255 keeps the channel and 0 gives black: 200 with 128 gives 100.39, cut to
        // 100.
        return c * p / 255.0;
    case EshColorAdjust_lighten:
        // Scales the distance to white, so 255 keeps the channel and 0 gives white: 200 with 128
        // gives 227.39, cut to 227.
        return 255.0 - (255.0 - c) * p / 255.0;
    case EshColorAdjust_add:
        // This and the two differences below can leave the range, and limitChannel brings them
        // back: 200 + 100 ends as 255, 50 - 80 as 0.
        return c + p;
    case EshColorAdjust_subtract:
        return c - p;
    case EshColorAdjust_reverseSubtract:
        return p - c;
    case EshColorAdjust_blackWhiteThreshold:
        // Each channel is tested alone, so the result need not be black or white: 200, 100, 50
        // with 100 gives 255, 255, 0.
        return c >= p ? 255.0 : 0.0;
    default:
        return c;
    }
}

} // namespace

void EshContentBase::adjustColour(CsColour& colour, EshColorAdjustTypeEnums type, unsigned char param)
{
    // The type field of a colour has four bits and can hold 7 to 15; these are refused before any
    // channel is changed.
    if (static_cast<unsigned>(type) > EshColorAdjust_blackWhiteThreshold)
        throw CsException(1004);
    if (type == EshColorAdjust_none)
        return;
    colour.red = limitChannel(adjustChannel(colour.red, type, param));
    colour.green = limitChannel(adjustChannel(colour.green, type, param));
    colour.blue = limitChannel(adjustChannel(colour.blue, type, param));
}

EshColorChainGuard::EshColorChainGuard(int& depth) : m_depth(depth)
{
    // Tested before counting, because a constructor that throws runs no destructor and the count
    // would stay one too high. Sixteen guards can be nested; the seventeenth throws.
    if (m_depth >= MaxDepth)
        throw CsException(1009);
    ++m_depth;
}
