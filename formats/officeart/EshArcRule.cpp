#include "formats/officeart/EshArcRule.h"

#include "formats/officeart/EshVisitObject.h"

bool EshArcRule::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
