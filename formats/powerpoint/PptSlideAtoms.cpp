/*
 * Supplies the accept methods of the slide atoms and the helpers that their constructors use to
 * zero plain fields. A new field without an initialiser must be added to its class's helper, or it
 * starts with an indeterminate value.
 */
#include "formats/powerpoint/PptSlideAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptSlideAtom)
PPT_RECORD_ACCEPT(PptSlideBaseAtom)
PPT_RECORD_ACCEPT(PptNotesAtom)
PPT_RECORD_ACCEPT(PptSlidePersistAtom)
PPT_RECORD_ACCEPT(PptSSlideLayoutAtom)
PPT_RECORD_ACCEPT(PptOEPlaceholderAtom)
PPT_RECORD_ACCEPT(PptOEShapeAtom)

void PptSlideAtom::clearFields()
{
    m_geometry = 0;
    for (int32_t& p : m_placeholders)
        p = 0;
    m_masterId = 0;
    m_notesId = 0;
    m_followMasterObjects = m_followMasterScheme = m_followMasterBackground = false;
}

void PptSlideBaseAtom::clearFlags()
{
    for (bool& f : m_flags)
        f = false;
}

void PptSSlideLayoutAtom::clearFields()
{
    m_layout = 0;
    for (int32_t& p : m_placeholders)
        p = 0;
}

PptOEPlaceholderAtom& PptOEPlaceholderAtom::operator=(const PptOEPlaceholderAtom& other)
{
    if (this == &other)
        return *this;
    m_position = other.m_position;
    m_type = other.m_type;
    m_size = other.m_size;
    // The base part is assigned explicitly because a hand-written operator does not do it by
    // itself.
    PptAtom::operator=(other);
    return *this;
}
