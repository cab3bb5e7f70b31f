#include "formats/officeart/EshBSE.h"

#include "formats/officeart/EshVisitObject.h"

bool EshBSE::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
