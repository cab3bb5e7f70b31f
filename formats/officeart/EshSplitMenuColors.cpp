/*
 * Passes the record to a visitor under its own static type.
 */
#include "formats/officeart/EshSplitMenuColors.h"

#include "formats/officeart/EshVisitObject.h"

bool EshSplitMenuColors::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
