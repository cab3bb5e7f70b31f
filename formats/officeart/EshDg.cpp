/*
 * Double dispatch: visitObject gets the record as an EshDg, and its answer is returned.
 */
#include "formats/officeart/EshDg.h"

#include "formats/officeart/EshVisitObject.h"

bool EshDg::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
