#pragma once
// A border: type, width, colour, spacing, shadow and frame.
#include "formats/word/WrdObject.h"
#include "formats/word/WrdProperty.h"
#include "foundation/geometry/CsColour.h"

class WrdBorder : public WrdObject
{
public:
    WrdBorder();
    WrdBorder(const WrdBorder& other);
    WrdBorder& operator=(const WrdBorder& other);
    bool operator==(const WrdBorder& other) const;
    bool operator!=(const WrdBorder& other) const { return !(*this == other); }
    virtual WrdBorder* clone() const;
    virtual void reset();

    // The type a nil record (all one bits) reads as.
    static const int32_t kNilBorder = 253;

    CsColour colour;
    int32_t borderType;
    Word97ColorEnums colourIndex;
    uint8_t shadow : 1;
    uint8_t frame : 1;
    uint8_t lineWidth;
    uint8_t space;
};
