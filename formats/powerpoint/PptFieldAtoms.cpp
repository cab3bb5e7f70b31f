#include "formats/powerpoint/PptFieldAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptDateTimeMCAtom)
PPT_RECORD_ACCEPT(PptGenericDateMCAtom)
PPT_RECORD_ACCEPT(PptHeaderMCAtom)
PPT_RECORD_ACCEPT(PptFooterMCAtom)
