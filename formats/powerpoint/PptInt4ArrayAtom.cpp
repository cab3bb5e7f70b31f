/*
 * Defines accept for the two-value record, letting visitors dispatch on it.
 */
#include "formats/powerpoint/PptInt4ArrayAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptInt4ArrayAtom)
