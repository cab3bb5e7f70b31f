/*
 * Fills the caller's colour with the fixed grey used when none is set.
 */
#include "formats/officeart/EshShadow.h"

#include "formats/officeart/EshColor.h"

void EshShadow::getDefaultColor(EshColor& out)
{
    EshColor::rgb(128, 128, 128, out);
}

void EshShadow::getDefaultColor2(EshColor& out)
{
    EshColor::rgb(203, 203, 203, out);
}
