/*
 * Defines accept for the font entity record, letting visitors dispatch on it.
 */
#include "formats/powerpoint/PptFontEntityAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptFontEntityAtom)
