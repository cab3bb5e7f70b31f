/*
 * Sets the starting flags of a header and footer record and answers from them which master
 * placeholders are shown.
 */
#include "formats/powerpoint/PptHeadersFootersAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

// Both constructors call this, so a record built from a header also starts with date and footer
// on.
void PptHeadersFootersAtom::clearFields()
{
    m_formatId = 0;
    m_hasDate = true;
    m_hasTodayDate = false;
    m_hasUserDate = false;
    m_hasSlideNumber = false;
    m_hasHeader = false;
    m_hasFooter = true;
}

PPT_RECORD_ACCEPT(PptHeadersFootersAtom)

bool PptHeadersFootersAtom::isRendered(PptPlaceholder kind) const
{
    // The today and user date flags play no part; only m_hasDate decides the date.
    switch (kind)
    {
    case PptPlaceholder_masterDate:
        return m_hasDate;
    case PptPlaceholder_masterSlideNumber:
        return m_hasSlideNumber;
    case PptPlaceholder_masterFooter:
        return m_hasFooter;
    case PptPlaceholder_masterHeader:
        return m_hasHeader;
    default:
        return false;
    }
}
