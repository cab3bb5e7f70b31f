/*
 * Supplies the default body of each record's visit, so that a subclass overrides only what it
 * needs. A record climbs one step per call: its own visit goes through forward to the operation
 * the class list names as its default, and an atom that gets as far as visit(PptAtom&) goes on to
 * visit(EshAtom&). Each step is a virtual call, so an override also catches the more special
 * records that lead to it. The record headers are included because the casts and kind checks need
 * complete types.
 */
#include "formats/powerpoint/PptDataModelVisitor.h"

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCharFormatAtom.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptCorePictAtom.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptDocRoutingSlip.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptEmFormatAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptInt4ArrayAtom.h"
#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"

#include <type_traits>

namespace {

// What each kind of the list must derive from.
template <class T>
constexpr bool kindAtom = std::is_base_of<PptAtom, T>::value;
// The same test as for kindAtom; the kinds differ in that this one's visit takes an offset.
template <class T>
constexpr bool kindAtomAt = std::is_base_of<PptAtom, T>::value;
template <class T>
constexpr bool kindContainer = std::is_base_of<EshContainer, T>::value;
// A PptAtom is an EshAtom too, so it is ruled out explicitly; otherwise a PowerPoint atom listed
// as a plain one would pass.
template <class T>
constexpr bool kindEshAtom = std::is_base_of<EshAtom, T>::value && !std::is_base_of<PptAtom, T>::value;

// Calls the default operation D for a record: a record class that takes the
// offset argument is reached with offset 0.
template <class D, class T>
bool forward(PptDataModelVisitor& visitor, T& record)
{
    // The cast picks the overload by the static type D. Only the chosen branch is instantiated, so
    // the call with the wrong number of arguments never has to compile. An offset given to the
    // record's own visit is not handed on: the default gets 0.
    if constexpr (PptVisitTakesOffset<D>::value)
        return visitor.visit(static_cast<D&>(record), 0u);
    else
        return visitor.visit(static_cast<D&>(record));
}

} // namespace

bool PptDataModelVisitor::visit(PptAtom& record)
{
    // Without the cast this would call itself without end.
    return visit(static_cast<EshAtom&>(record));
}

#define PPT_VISIT_IGNORE_OFFSET_Atom
#define PPT_VISIT_IGNORE_OFFSET_Container
#define PPT_VISIT_IGNORE_OFFSET_EshAtom
#define PPT_VISIT_IGNORE_OFFSET_AtomAt static_cast<void>(offset);
// Pasting kind##Kind selects one of the checks above, so a class listed under the wrong kind stops
// the build.
#define PPT_RECORD(Class, Kind, Default)                                                                              \
    static_assert(kind##Kind<Class>, #Class " is not of the kind its line says");                                    \
    bool PptDataModelVisitor::visit(PPT_VISIT_PARAMS_##Kind(Class))                                                   \
    {                                                                                                                 \
        PPT_VISIT_IGNORE_OFFSET_##Kind return forward<Default>(*this, record);                                        \
    }
#include "formats/powerpoint/PptRecordClasses.def"

bool PptDataModelVisitor::visit(OcBinaryData&)
{
    return true;
}
