/*
 * Picks the body form for writing a rectangle record from the form it was read in, its present
 * values and its header.
 */
#include "formats/officeart/EshRectAtom.h"

#include "formats/officeart/EshVisitObject.h"

bool EshRectAtom::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

bool EshRectAtom::writesShortForm() const
{
    switch (m_readForm)
    {
    // A left edge moved to 40000, above 32767, makes the whole record long.
    case EshRectForm::Short:
        // A value an edit took past 16 bits needs the long form.
        for (int i = 0; i < 4; ++i)
            if (m_bounds[i] < INT16_MIN || m_bounds[i] > INT16_MAX)
                return false;
        return true;
    case EshRectForm::Long: return false;
    case EshRectForm::None:
    case EshRectForm::Unread: break;
    }
    // Also reached when a body read without a rectangle has since been given one.
    return getType() == ClientAnchorType && getOffset() == 0;
}

bool EshRectAtom::writesRectangle() const
{
    return m_readForm != EshRectForm::None || m_bounds != CsRect<int32_t>(0, 0, 0, 0);
}
