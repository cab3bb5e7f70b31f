#include "formats/officeart/EshAtom.h"

#include "formats/officeart/EshVisitObject.h"

bool EshAtom::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
