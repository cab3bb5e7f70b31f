/*
 * Dispatches a selection record to the visitor through the shared visitObject helper.
 */
#include "formats/officeart/EshSelection.h"

#include "formats/officeart/EshVisitObject.h"

bool EshSelection::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
