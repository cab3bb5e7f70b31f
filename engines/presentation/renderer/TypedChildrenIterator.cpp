/*
 * Compiles the typed children iterators, one explicit instantiation per record class in the
 * header's list.
 */
#include "engines/presentation/renderer/TypedChildrenIterator.h"

#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"

// Without this definition the header's extern declarations would leave callers with nothing to
// link to. The signature has to match theirs.
#define ZV_PPT_TYPED_CHILDREN_DEFINE(T)                                                                               \
    template EshIterator<T>* EshChildrenIteratorCreator::getTypedChildrenIterator<T>(uint32_t, uint16_t, uint32_t)    \
        const;
// The full record classes are included above; the header only forward-declares them.
ZV_PPT_TYPED_CHILDREN(ZV_PPT_TYPED_CHILDREN_DEFINE)
