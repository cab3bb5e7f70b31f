/*
 * Zeroes the document options and connects the record to visitors.
 */
#include "formats/powerpoint/PptDocumentAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

// Both constructors rely on this, since their initializer lists set none of these fields.
void PptDocumentAtom::clearFields()
{
    m_slideSize = CsPoint<int32_t>(0, 0);
    m_notesSize = CsPoint<int32_t>(0, 0);
    m_notesMasterPersist = 0;
    m_handoutMasterPersist = 0;
    m_firstSlideNumber = 0;
    m_slideSizeType = 0;
    m_saveWithFonts = 0;
    m_omitTitlePlace = 0;
    m_showComments = 0;
}

PPT_RECORD_ACCEPT(PptDocumentAtom)
