/*
 * Double dispatch: visitObject gets the atom as an EshDeletedPspl, and its answer is returned.
 */
#include "formats/officeart/EshDeletedPspl.h"

#include "formats/officeart/EshVisitObject.h"

bool EshDeletedPspl::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
