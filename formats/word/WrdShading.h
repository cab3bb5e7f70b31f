#pragma once
// A shading: pattern, foreground (pattern) and background colours.
#include "formats/word/WrdObject.h"
#include "formats/word/WrdProperty.h"
#include "foundation/geometry/CsColour.h"

class WrdShading : public WrdObject
{
public:
    WrdShading();
    WrdShading(const WrdShading& other);
    WrdShading& operator=(const WrdShading& other);
    // The colours and the pattern; the colour indices take no part.
    bool operator==(const WrdShading& other) const;
    bool operator!=(const WrdShading& other) const { return !(*this == other); }
    virtual WrdShading* clone() const;
    void reset();
    // The colour that covers most of the area for the pattern.
    const CsColour& getDominantColor() const;

    static const int32_t kNilPattern = 0xFFFF;

    CsColour foregroundColour;
    CsColour backgroundColour;
    int32_t pattern;
    Word97ColorEnums backgroundColourIndex;
    Word97ColorEnums foregroundColourIndex;
};
