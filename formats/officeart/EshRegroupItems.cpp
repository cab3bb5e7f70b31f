/*
 * Dispatches a regroup list to the visitor through the shared visitObject helper.
 */
#include "formats/officeart/EshRegroupItems.h"

#include "formats/officeart/EshVisitObject.h"

bool EshRegroupItems::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
