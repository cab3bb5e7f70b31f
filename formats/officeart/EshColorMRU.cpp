/*
 * Passes the recent-colour list to a visitor through the shared visitObject call.
 */
#include "formats/officeart/EshColorMRU.h"

#include "formats/officeart/EshVisitObject.h"

bool EshColorMRU::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
