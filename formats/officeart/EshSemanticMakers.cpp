/*
 * Makes each drawing object on the heap and returns it as its common base; only the group needs a
 * second step after construction.
 */
#include "formats/officeart/EshSemanticMakers.h"

#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "foundation/base/ChAutoPtr.h"

EshObject* EshMakeShapeDefaults()
{
    return new EshShapeDefaults;
}

EshObject* EshMakePatriarch()
{
    return new EshPatriarch;
}

EshObject* EshMakeGroup()
{
    // The auto pointer deletes the group if init throws; releaseValue then hands it to the caller.
    ChAutoPtr<EshGroup> group(new EshGroup);
    group->init();
    return group.releaseValue();
}

EshObject* EshMakeShape()
{
    return new EshShape;
}

EshObject* EshMakeBackground()
{
    return new EshBackground;
}
