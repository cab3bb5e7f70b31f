/*
 * Holds a fill pattern with two colours, each kept both as a colour and as a Word 97 index.
 * Construction and reset() start from automatic colours and pattern 0, and copies go through
 * operator=.
 */
#include "formats/word/WrdShading.h"

WrdShading::WrdShading() : pattern(0), backgroundColourIndex(eWord97Auto), foregroundColourIndex(eWord97Auto)
{
    reset();
}

WrdShading::WrdShading(const WrdShading& other) : WrdObject()
{
    *this = other;
}

WrdShading& WrdShading::operator=(const WrdShading& other)
{
    foregroundColour = other.foregroundColour;
    backgroundColour = other.backgroundColour;
    pattern = other.pattern;
    backgroundColourIndex = other.backgroundColourIndex;
    foregroundColourIndex = other.foregroundColourIndex;
    return *this;
}

// The colour indexes take no part, so shadings that differ only there compare equal.
bool WrdShading::operator==(const WrdShading& other) const
{
    return foregroundColour == other.foregroundColour && backgroundColour == other.backgroundColour &&
           pattern == other.pattern;
}

WrdShading* WrdShading::clone() const
{
    return new WrdShading(*this);
}

void WrdShading::reset()
{
    WrdProperty::convertWord97ColorEnumToColor(eWord97Auto, foregroundColour);
    WrdProperty::convertWord97ColorEnumToColor(eWord97Auto, backgroundColour);
    pattern = 0;
    backgroundColourIndex = eWord97Auto;
    foregroundColourIndex = eWord97Auto;
}

const CsColour& WrdShading::getDominantColor() const
{
    // Pattern 8 yields the background, 9 the foreground; a number outside the listed ranges falls
    // to the foreground.
    const int32_t p = pattern;
    if (p == 0 || (p >= 2 && p <= 8) || (p >= 20 && p <= 25) || (p >= 35 && p <= 47))
        return backgroundColour;
    return foregroundColour;
}
