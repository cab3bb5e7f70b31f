#include "formats/officeart/EshShape.h"

#include "formats/officeart/EshVisitObject.h"

bool EshShape::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
