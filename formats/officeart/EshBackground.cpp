#include "formats/officeart/EshBackground.h"

#include "formats/officeart/EshVisitObject.h"

bool EshBackground::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
