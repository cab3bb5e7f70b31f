#include "formats/officeart/EshOpt.h"

#include "formats/officeart/EshVisitObject.h"

bool EshOpt::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
