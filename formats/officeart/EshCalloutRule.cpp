/*
 * Passes a callout rule to a visitor as its concrete class.
 */
#include "formats/officeart/EshCalloutRule.h"

#include "formats/officeart/EshVisitObject.h"

bool EshCalloutRule::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
