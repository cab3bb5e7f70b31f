#pragma once
#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsCopyHelper.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace ORX {
namespace PZ_Utils {

namespace Private {

// Whether a side of a merge holds a value: an optional by its flag, a
// shared pointer by being non-empty; anything else (plain values,
// collections, even empty ones) always counts as set.
template <class D>
struct IsUnset
{
    static bool Of(const D&) { return false; }
};
template <class T>
struct IsUnset<OptionalImpl<T>>
{
    static bool Of(const OptionalImpl<T>& v) { return !v.IsSet(); }
};
template <class T>
struct IsUnset<boost::shared_ptr<T>>
{
    static bool Of(const boost::shared_ptr<T>& v) { return !v; }
};

template <class D>
struct ValMerger
{
    // With override: whether the source is set; without: whether the
    // destination is unset.
    static bool NeedMerge(bool destUnset, bool srcUnset, bool override)
    {
        return override ? !srcUnset : destUnset;
    }
    static void Merge(D& dest, const D& src, bool override)
    {
        if (NeedMerge(IsUnset<D>::Of(dest), IsUnset<D>::Of(src), override))
            CopyHelper::DeepValCopy(dest, src);
    }
};

// Member-wise and kind-wise merges of shared objects.
template <class X>
struct Merger
{
    // Nothing without a source; an empty destination becomes a deep copy of
    // the source; true when both objects exist.
    static bool NeedMerge(boost::shared_ptr<X>& dest, OptionalConst<const X> src)
    {
        if (!src)
            return false;
        if (!dest) {
            dest = CopyHelper::CopySharedPtr(*src);
            return false;
        }
        return true;
    }
    // Polymorphic X: the destination's TryMerge; objects of different kinds
    // make the destination a deep copy of the source.
    static bool MergeBase(boost::shared_ptr<X>& dest, OptionalConst<const X> src)
    {
        if (!NeedMerge(dest, src))
            return false;
        if (dest->TryMerge(*src))
            return true;
        dest = CopyHelper::CopySharedPtr(*src);
        return false;
    }
    // X with a member-wise Merge of its own.
    static void Merge(boost::shared_ptr<X>& dest, OptionalConst<const X> src)
    {
        if (NeedMerge(dest, src))
            dest->Merge(*src);
    }
};

// Member N of two copyable property maps.
template <class E, int N>
struct AnyMapElemMerger
{
    typedef typename AnyMapHelper<E, N>::ElementType Element;

    static bool NeedMerge(CopyableAnyMap<E>& dest, const CopyableAnyMap<E>& src)
    {
        const Element* from = src.template PrvGet<N>();
        if (!from)
            return false;
        if (!dest.template PrvGet<N>()) {
            dest.template Put<N>(Element());
            CopyHelper::DeepValCopy(*dest.template PrvGet<N>(), *from);
            return false;
        }
        return true;
    }
    static void MergeVal(CopyableAnyMap<E>& dest, const CopyableAnyMap<E>& src, bool override)
    {
        if (NeedMerge(dest, src) && override)
            CopyHelper::DeepValCopy(*dest.template PrvGet<N>(), *src.template PrvGet<N>());
    }
    static void MergeBase(CopyableAnyMap<E>& dest, const CopyableAnyMap<E>& src)
    {
        if (NeedMerge(dest, src))
            Merger<typename Element::element_type>::MergeBase(*dest.template PrvGet<N>(),
                                                               OptionalConst<const typename Element::element_type>(
                                                                   src.template PrvGet<N>()->get()));
    }
    static void Merge(CopyableAnyMap<E>& dest, const CopyableAnyMap<E>& src)
    {
        if (NeedMerge(dest, src))
            Merger<typename Element::element_type>::Merge(*dest.template PrvGet<N>(),
                                                           OptionalConst<const typename Element::element_type>(
                                                               src.template PrvGet<N>()->get()));
    }
};

} // namespace Private

class MergeHelper
{
public:
    template <class D>
    static void MergeVal(D& dest, const D& src, bool override)
    {
        Private::ValMerger<D>::Merge(dest, src, override);
    }
    template <class B>
    static bool MergeBase(boost::shared_ptr<B>& dest, const boost::shared_ptr<B>& src)
    {
        return Private::Merger<B>::MergeBase(dest, OptionalConst<const B>(src.get()));
    }
    template <class T>
    static void Merge(boost::shared_ptr<T>& dest, const boost::shared_ptr<T>& src)
    {
        Private::Merger<T>::Merge(dest, OptionalConst<const T>(src.get()));
    }
    // Both of kind K: K's merge (Merge of the destination with the source)
    // and true; otherwise false and nothing changes.
    template <class K, class B>
    static bool TryMerge(B& dest, const B& src)
    {
        OptionalConst<K> d = VisitorCast<K>(dest);
        OptionalConst<const K> s = VisitorCast<K>(src);
        if (!d || !s)
            return false;
        d->Merge(*s);
        return true;
    }
};

} // namespace PZ_Utils
} // namespace ORX
