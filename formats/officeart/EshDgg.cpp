/*
 * Double dispatch: visitObject gets the record as an EshDgg, and its answer is returned.
 */
#include "formats/officeart/EshDgg.h"

#include "formats/officeart/EshVisitObject.h"

bool EshDgg::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
