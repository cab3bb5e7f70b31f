/*
 * Defines how the OLE storage record hands itself to a visitor.
 */
#include "formats/powerpoint/PptExOleObjStg.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptExOleObjStg)
