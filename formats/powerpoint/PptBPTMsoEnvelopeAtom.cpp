/*
 * Defines accept so that the envelope record reaches PptDataModelVisitor's own visit.
 */
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptBPTMsoEnvelopeAtom)
