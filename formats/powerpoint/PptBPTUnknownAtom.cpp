/*
 * Defines the destructors and accept functions shared by the byte and 32-bit atom templates.
 */
#include "formats/powerpoint/PptBPTUnknownAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PptBPTUnknownAtom::~PptBPTUnknownAtom()
{
}

PptBPTUnknownAnimAtom::~PptBPTUnknownAnimAtom()
{
}

PPT_RECORD_ACCEPT(PptBPTUnknownAtom)
PPT_RECORD_ACCEPT(PptBPTUnknownAnimAtom)
