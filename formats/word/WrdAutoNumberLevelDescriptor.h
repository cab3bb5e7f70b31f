#pragma once
// One level of the older auto-numbering scheme (ANLV): number format,
// alignment, the character formatting of the number and its surrounding
// text lengths.
#include "formats/word/WrdObject.h"
#include "foundation/geometry/CsColour.h"

#include <cstdint>

class WrdAutoNumberLevelDescriptor : public WrdObject
{
public:
    WrdAutoNumberLevelDescriptor() { reset(); }
    WrdAutoNumberLevelDescriptor(const WrdAutoNumberLevelDescriptor& other) = default;
    WrdAutoNumberLevelDescriptor& operator=(const WrdAutoNumberLevelDescriptor& other) = default;
    ~WrdAutoNumberLevelDescriptor() override;
    virtual WrdAutoNumberLevelDescriptor* clone() const { return new WrdAutoNumberLevelDescriptor(*this); }
    // Every field 0, the colour opaque black.
    virtual void reset();
    bool operator==(const WrdAutoNumberLevelDescriptor& other) const;
    bool operator!=(const WrdAutoNumberLevelDescriptor& other) const { return !(*this == other); }

    CsColour colour;
    int32_t numberFormat;
    int32_t justification;
    int32_t colourIndex;
    // Kept as read, 0-65535.
    int32_t indent;
    int32_t space;
    int16_t fontIndex;
    uint16_t fontSize;
    uint16_t startAt;
    uint8_t previous : 1;
    uint8_t hang : 1;
    uint8_t setBold : 1;
    uint8_t setItalic : 1;
    uint8_t setSmallCaps : 1;
    uint8_t setCaps : 1;
    uint8_t setStrike : 1;
    uint8_t setUnderline : 1;
    uint8_t previousSpace : 1;
    uint8_t bold : 1;
    uint8_t italic : 1;
    uint8_t smallCaps : 1;
    uint8_t caps : 1;
    uint8_t strike : 1;
    // The underline kind reduced to on or off.
    uint8_t underline : 1;
    uint8_t textBefore;
    uint8_t textAfter;
};
