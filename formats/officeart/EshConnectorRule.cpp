/*
 * Passes a connector rule to a visitor through the shared visitObject call.
 */
#include "formats/officeart/EshConnectorRule.h"

#include "formats/officeart/EshVisitObject.h"

bool EshConnectorRule::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
