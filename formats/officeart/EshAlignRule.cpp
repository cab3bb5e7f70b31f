#include "formats/officeart/EshAlignRule.h"

#include "formats/officeart/EshVisitObject.h"

bool EshAlignRule::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
