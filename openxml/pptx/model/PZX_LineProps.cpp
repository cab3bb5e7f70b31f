/*
 * Overlays one set of line properties on another in place. The line's merge goes through its nine
 * members by index, using a different merger for polymorphic pointers, line ends and plain values.
 * Dashes and joins are known only by their base class, so their TryMerge tests the concrete kinds
 * one after another.
 */
#include "openxml/pptx/model/PZX_LineProps.h"

#include "openxml/pptx/model/PZ_UtilsMergeHelper.h"

namespace ORX {
namespace PZX_Engine {

using PZ_Utils::CopyHelper;
using PZ_Utils::MergeHelper;

bool PZX_LineDashPropertiesBase::TryMerge(const PZX_LineDashPropertiesBase& src)
{
    // The || stops at the first kind that accepts the pair; false means that neither did, and the
    // caller has to deal with the mismatch.
    return MergeHelper::TryMerge<PZX_PresetLineDashProperties>(*this, src) ||
           MergeHelper::TryMerge<PZX_CustomLineDashPropertiesList>(*this, src);
}

void PZX_PresetLineDashProperties::Merge(const PZX_PresetLineDashProperties& src)
{
    MergeHelper::MergeVal(val, src.val, true);
}

PZX_CustomLineDashPropertiesList::PZX_CustomLineDashPropertiesList(const PZX_CustomLineDashPropertiesList& other)
    : PZX_Kind(other)
{
    // The member starts empty and is filled here instead of in the initialiser list, so that the
    // stops go through the same deep copy as in assignment and Merge.
    CopyHelper::DeepValCopy(stops, other.stops);
}

PZX_CustomLineDashPropertiesList& PZX_CustomLineDashPropertiesList::operator=(
    const PZX_CustomLineDashPropertiesList& other)
{
    CopyHelper::DeepValCopy(stops, other.stops);
    return *this;
}

void PZX_CustomLineDashPropertiesList::Merge(const PZX_CustomLineDashPropertiesList& src)
{
    // Replaces the list as a whole and never pairs up stops: three stops merged with a source of
    // one end up as one.
    CopyHelper::DeepValCopy(stops, src.stops);
}

bool PZX_LineJoinPropertiesBase::TryMerge(const PZX_LineJoinPropertiesBase& src)
{
    // Bevel and round have nothing to carry over, so for them a match only settles the result;
    // miter also merges its limit.
    return MergeHelper::TryMerge<PZX_BevelLineJoin>(*this, src) ||
           MergeHelper::TryMerge<PZX_RoundLineJoin>(*this, src) ||
           MergeHelper::TryMerge<PZX_MiterLineJoin>(*this, src);
}

void PZX_MiterLineJoin::Merge(const PZX_MiterLineJoin& src) { MergeHelper::MergeVal(lim, src.lim, true); }

void PZX_LineEndProps::Merge(const PZX_LineEndProps& src)
{
    MergeHelper::MergeVal(len, src.len, true);
    MergeHelper::MergeVal(w, src.w, true);
    MergeHelper::MergeVal(type, src.type, true);
}

void PZX_LineProps::Merge(const PZX_LineProps& src)
{
    typedef OptionalMembers E;
    // The template index is the member's position in OptionalMembers. Fill, dash and join are held
    // by pointers to base classes, hence MergeBase.
    PZ_Utils::Private::AnyMapElemMerger<E, 0>::MergeBase(members, src.members);
    PZ_Utils::Private::AnyMapElemMerger<E, 1>::MergeBase(members, src.members);
    PZ_Utils::Private::AnyMapElemMerger<E, 2>::MergeBase(members, src.members);
    // Both line ends are one concrete class with its own Merge, so no kind has to be found first.
    PZ_Utils::Private::AnyMapElemMerger<E, 3>::Merge(members, src.members);
    PZ_Utils::Private::AnyMapElemMerger<E, 4>::Merge(members, src.members);
    // Width, cap, compound type and alignment are held by value, not by pointer.
    PZ_Utils::Private::AnyMapElemMerger<E, 5>::MergeVal(members, src.members, true);
    PZ_Utils::Private::AnyMapElemMerger<E, 6>::MergeVal(members, src.members, true);
    PZ_Utils::Private::AnyMapElemMerger<E, 7>::MergeVal(members, src.members, true);
    PZ_Utils::Private::AnyMapElemMerger<E, 8>::MergeVal(members, src.members, true);
}

} // namespace PZX_Engine
} // namespace ORX
