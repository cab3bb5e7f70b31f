#include "formats/officeart/EshBlip.h"

#include "formats/officeart/EshVisitObject.h"

bool EshBitmapBlip::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

bool EshDibBlip::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

bool EshMetafileBlip::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
