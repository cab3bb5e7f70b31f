/*
 * Supplies the outline's default colours and typed access to its dash table.
 */
#include "formats/officeart/EshStroke.h"

#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshPropVal.h"

void EshStroke::getDefaultColor(EshColor& out)
{
    EshColor::black(out);
}

void EshStroke::getDefaultColor2(EshColor& out)
{
    EshColor::white(out);
}

EshTablePropVal<int32_t>* EshStroke::getDashStyle() const
{
    // Also null when the value stored under the id has another type.
    return dynamic_cast<EshTablePropVal<int32_t>*>(getComplex(DashStyleId));
}

void EshStroke::takeDashStyle(EshTablePropVal<int32_t>* dashes)
{
    takeComplex(DashStyleId, dashes);
}
