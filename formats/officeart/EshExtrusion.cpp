/*
 * Resolves the default extrusion colour through EshColor::property, asking for no adjustment.
 */
#include "formats/officeart/EshExtrusion.h"

#include "formats/officeart/EshColor.h"

void EshExtrusion::getDefaultColor(EshColor& out)
{
    EshColor::property(EshColorProperty_fillOrLineColor, out, EshColorAdjust_none, 0, false, false, false);
}
