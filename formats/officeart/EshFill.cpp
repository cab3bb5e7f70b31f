/*
 * Holds the EshFill accessors that do more than fetch a property: they limit, narrow or cast the
 * stored value.
 */
#include "formats/officeart/EshFill.h"

#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshPropVal.h"

namespace {

// Only the top is limited: 0x10000 gives 0xFFFF, while a negative value passes unchanged.
int32_t limitOpacity(int32_t value)
{
    return value > 0xFFFF ? 0xFFFF : value;
}

} // namespace

void EshFill::getDefaultColor(EshColor& out)
{
    EshColor::white(out);
}

int32_t EshFill::getOpacity() const
{
    return limitOpacity(getLong(OpacityId));
}

int32_t EshFill::getOpacity2() const
{
    return limitOpacity(getLong(Opacity2Id));
}

uint16_t EshFill::getBlip() const
{
    // Higher bits are dropped: index 0x10002 gives 2.
    return static_cast<uint16_t>(getBlipIndex(BlipId) & 0xFFFFu);
}

EshTablePropVal<EshGradientStop>* EshFill::getColors() const
{
    // Also null when the stored value is of another class.
    return dynamic_cast<EshTablePropVal<EshGradientStop>*>(getComplex(ColorsId));
}

void EshFill::takeColors(EshTablePropVal<EshGradientStop>* colors)
{
    takeComplex(ColorsId, colors);
}
