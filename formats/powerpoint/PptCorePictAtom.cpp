/*
 * Defines the accept through which visitors reach a picture's core record.
 */
#include "formats/powerpoint/PptCorePictAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptCorePictAtom)
