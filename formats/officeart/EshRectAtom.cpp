#include "formats/officeart/EshRectAtom.h"

#include "formats/officeart/EshVisitObject.h"

bool EshRectAtom::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
