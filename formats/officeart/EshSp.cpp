#include "formats/officeart/EshSp.h"

#include "formats/officeart/EshVisitObject.h"

bool EshSp::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
