/*
 * Defines accept for both bookmark records through the shared macro.
 */
#include "formats/powerpoint/PptBookmarkAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptBookmarkEntityAtom)
PPT_RECORD_ACCEPT(PptBookmarkSeedAtom)
