/*
 * Keeps the record classes in one macro list that takes another macro as its argument, so the
 * extern declarations made here and the definitions made in the .cpp cannot name different
 * classes. The list macro stays defined after the last line because the .cpp expands it again.
 */
#pragma once
// The typed children iterators the slide renderer searches with: one
// instance of EshChildrenIteratorCreator::getTypedChildrenIterator per record
// class, compiled once in TypedChildrenIterator.cpp. The record type to stop
// at is always an argument; the class only sets what getObject returns.
#include "formats/officeart/EshIterator.h"

// Naming a class as a template argument in the declarations below needs no more than a forward
// declaration. EshObject is in the list but not here, as EshIterator.h already brings it in.
class EshContainer;
class EshRectAtom;
class PptAnimationInfoAtom;
class PptBinaryTagBlipAtom;
class PptContainer;
class PptDocumentAtom;
class PptHeadersFootersAtom;
class PptMasterBulletStyleAtom;
class PptOEPlaceholderAtom;
class PptOEShapeAtom;
class PptOutlineBulletAtom;
class PptTextRulerAtom;
class PptTxBulletStyleAtom;
class PptTxMasterStyleAtom;

// A new record class needs a line here, a forward declaration above and its header in the .cpp.
// The last entry has no trailing backslash, which ends the macro.
#define ZV_PPT_TYPED_CHILDREN(X)                                                                                      \
    X(EshObject)                                                                                                      \
    X(EshContainer)                                                                                                   \
    X(EshRectAtom)                                                                                                    \
    X(PptContainer)                                                                                                   \
    X(PptAnimationInfoAtom)                                                                                           \
    X(PptMasterBulletStyleAtom)                                                                                       \
    X(PptOutlineBulletAtom)                                                                                           \
    X(PptTxBulletStyleAtom)                                                                                           \
    X(PptBinaryTagBlipAtom)                                                                                           \
    X(PptTextRulerAtom)                                                                                               \
    X(PptOEShapeAtom)                                                                                                 \
    X(PptOEPlaceholderAtom)                                                                                           \
    X(PptDocumentAtom)                                                                                                \
    X(PptHeadersFootersAtom)                                                                                          \
    X(PptTxMasterStyleAtom)

// X(EshRectAtom), for example, becomes an extern declaration of
// getTypedChildrenIterator<EshRectAtom>. It tells an including file to use the instance built
// elsewhere instead of instantiating its own.
#define ZV_PPT_TYPED_CHILDREN_EXTERN(T)                                                                               \
    extern template EshIterator<T>* EshChildrenIteratorCreator::getTypedChildrenIterator<T>(uint32_t, uint16_t,      \
                                                                                            uint32_t) const;
ZV_PPT_TYPED_CHILDREN(ZV_PPT_TYPED_CHILDREN_EXTERN)
#undef ZV_PPT_TYPED_CHILDREN_EXTERN
