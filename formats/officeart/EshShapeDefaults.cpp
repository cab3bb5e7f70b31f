#include "formats/officeart/EshShapeDefaults.h"

#include "formats/officeart/EshVisitObject.h"

bool EshShapeDefaults::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
