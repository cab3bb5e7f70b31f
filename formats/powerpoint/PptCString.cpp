/*
 * Defines accept for the string record through the shared macro.
 */
#include "formats/powerpoint/PptCString.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptCString)
