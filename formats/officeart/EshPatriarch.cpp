#include "formats/officeart/EshPatriarch.h"

#include "formats/officeart/EshVisitObject.h"

bool EshPatriarch::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
