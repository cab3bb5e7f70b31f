/*
 * Builds walks over children, either moved n steps ahead or empty from the start; a null walk is
 * passed on as null.
 */
#include "formats/officeart/EshIterator.h"

EshIterator<EshObject>* EshChildrenIteratorCreator::getOffsetChildrenIterator(uint32_t n) const
{
    EshIterator<EshObject>* walk = getChildrenIterator();
    for (uint32_t i = 0; walk && i < n && !walk->isAtEnd(); ++i)
        walk->advance();
    return walk;
}

EshIterator<EshObject>* NullEshChildrenIteratorCreator::getChildrenIterator() const
{
    return new NullEshIterator<EshObject>();
}
