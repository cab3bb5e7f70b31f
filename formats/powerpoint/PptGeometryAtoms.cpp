/*
 * Defines accept for each of the small geometry and colour records, so that a visitor can dispatch
 * on their concrete types.
 */
#include "formats/powerpoint/PptGeometryAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptGuideAtom)
PPT_RECORD_ACCEPT(PptGPointAtom)
PPT_RECORD_ACCEPT(PptGLineAtom)
PPT_RECORD_ACCEPT(PptGRectAtom)
PPT_RECORD_ACCEPT(PptGRatioAtom)
PPT_RECORD_ACCEPT(PptGScalingAtom)
PPT_RECORD_ACCEPT(PptGRColorAtom)
