#include "formats/officeart/EshGroup.h"

#include "formats/officeart/EshVisitObject.h"

bool EshGroup::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
