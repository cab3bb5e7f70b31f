#include "formats/officeart/EshRawAtom.h"

#include "formats/officeart/EshVisitObject.h"

bool EshRawAtom::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
