/*
 * Defines accept for the embedded font data record, letting visitors dispatch on it.
 */
#include "formats/powerpoint/PptFontEmbedDataAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptFontEmbedDataAtom)
