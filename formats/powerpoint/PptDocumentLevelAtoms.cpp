/*
 * Connects the document-level records to visitors and zeroes the fields of those that have a
 * clearFields.
 */
#include "formats/powerpoint/PptDocumentLevelAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptPrintOptions)
PPT_RECORD_ACCEPT(PptViewInfoAtom)
PPT_RECORD_ACCEPT(PptViewSettingsAtom)
PPT_RECORD_ACCEPT(PptReviewAtom)
PPT_RECORD_ACCEPT(PptSoundCollAtom)
PPT_RECORD_ACCEPT(PptSoundDataAtom)
PPT_RECORD_ACCEPT(PptSrKinsokuAtom)
PPT_RECORD_ACCEPT(PptVBAInfoAtom)

void PptPrintOptions::clearFields()
{
    m_printWhat = 0;
    m_colourMode = 0;
    m_printHidden = m_scaleToFit = m_frameSlides = false;
}

void PptViewSettingsAtom::clearFields()
{
    // The constructors leave the array uninitialized, so each element is set here.
    for (uint32_t& v : m_values)
        v = 0;
}

PptSoundDataAtom::~PptSoundDataAtom()
{
}
