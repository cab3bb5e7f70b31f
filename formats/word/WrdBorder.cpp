/*
 * Implements a border as a plain value: assignment and comparison go field by field, and reset
 * returns to type 0 in the automatic colour with no width, spacing, shadow or frame.
 */
#include "formats/word/WrdBorder.h"

WrdBorder::WrdBorder() : borderType(0), colourIndex(eWord97Auto), shadow(0), frame(0), lineWidth(0), space(0)
{
    colour.alpha = 255;
    reset();
}

// Relies on the assignment for the values, so a field added to the class must be added to
// operator= as well as to the comparison.
WrdBorder::WrdBorder(const WrdBorder& other) : WrdObject()
{
    *this = other;
}

WrdBorder& WrdBorder::operator=(const WrdBorder& other)
{
    colour = other.colour;
    borderType = other.borderType;
    colourIndex = other.colourIndex;
    shadow = other.shadow;
    frame = other.frame;
    lineWidth = other.lineWidth;
    space = other.space;
    return *this;
}

bool WrdBorder::operator==(const WrdBorder& other) const
{
    return borderType == other.borderType && colour == other.colour && colourIndex == other.colourIndex &&
           shadow == other.shadow && frame == other.frame && lineWidth == other.lineWidth && space == other.space;
}

WrdBorder* WrdBorder::clone() const
{
    return new WrdBorder(*this);
}

void WrdBorder::reset()
{
    WrdProperty::convertWord97ColorEnumToColor(eWord97Auto, colour);
    borderType = 0;
    colourIndex = eWord97Auto;
    shadow = 0;
    frame = 0;
    lineWidth = 0;
    space = 0;
}
