/*
 * Defines the accept through which visitors reach this one-value record.
 */
#include "formats/powerpoint/PptEmFormatAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptEmFormatAtom)
