#include "formats/officeart/EshQuickTimeData.h"

#include "formats/officeart/EshVisitObject.h"

bool EshQuickTimeData::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
