/*
 * Gives the user edit record its visitor dispatch and the zeroing of its fields that both
 * constructors run.
 */
#include "formats/powerpoint/PptUserEditAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptUserEditAtom)

void PptUserEditAtom::clearFields()
{
    m_lastSlideId = 0;
    m_version = 0;
    m_previousOffset = 0;
    m_directoryOffset = 0;
    m_documentRef = 0;
    m_persistIdSeed = 0;
    m_lastView = 0;
}
