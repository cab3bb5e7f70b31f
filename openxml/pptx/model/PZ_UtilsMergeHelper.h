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

// What a merge hands down: the copy parameter and, in the flag-carrying
// form, the caller's override flag.
template <bool WithFlag, class P>
struct MergeParam
{
    explicit MergeParam(const P& p = P()) : param(p) {}
    P param;
};
template <class P>
struct MergeParam<true, P>
{
    explicit MergeParam(bool o, const P& p = P()) : param(p), override(o) {}
    P param;
    bool override;
};

// Member-wise and kind-wise merges of shared objects.
template <class D, class S, bool WithFlag, class P>
struct Merger;
template <class X, bool WithFlag, class P>
struct Merger<boost::shared_ptr<X>, boost::shared_ptr<X>, WithFlag, P>
{
    // Nothing without a source; an empty destination becomes a deep copy of
    // the source; true when both objects exist.
    static bool NeedMerge(boost::shared_ptr<X>& dest, OptionalConst<const X> src, const P& param)
    {
        if (!src)
            return false;
        if (!dest) {
            dest = CopyHelper::CopySharedPtr<X, P>(*src, param);
            return false;
        }
        return true;
    }
    // Polymorphic X: the destination's TryMerge; objects of different kinds
    // make the destination a deep copy of the source.
    static bool MergeBase(boost::shared_ptr<X>& dest, OptionalConst<const X> src, const MergeParam<WithFlag, P>& mp)
    {
        if (!NeedMerge(dest, src, mp.param))
            return false;
        if (dest->TryMerge(*src))
            return true;
        dest = CopyHelper::CopySharedPtr<X, P>(*src, mp.param);
        return false;
    }
    // X with a member-wise Merge of its own (given the flag in the
    // flag-carrying form).
    static void Merge(boost::shared_ptr<X>& dest, OptionalConst<const X> src, const MergeParam<WithFlag, P>& mp)
    {
        if (NeedMerge(dest, src, mp.param))
            CallMerge(*dest, *src, mp);
    }

private:
    static void CallMerge(X& dest, const X& src, const MergeParam<false, P>&) { dest.Merge(src); }
    static void CallMerge(X& dest, const X& src, const MergeParam<true, P>& mp) { dest.Merge(src, mp.override); }
};

// The object a shared-pointer member holds (kind-wise and member-wise
// merges are only instantiated for those).
template <class T>
struct PointedTo
{
    typedef T type;
};
template <class U>
struct PointedTo<boost::shared_ptr<U>>
{
    typedef U type;
};

// Member N of two copyable property maps.
template <class E, int N>
struct AnyMapElemMerger
{
    typedef typename AnyMapHelper<E, N>::ElementType Element;
    typedef typename PointedTo<Element>::type Object;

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
            Private::Merger<Element, Element, false, Void>::MergeBase(
                *dest.template PrvGet<N>(), OptionalConst<const Object>(src.template PrvGet<N>()->get()),
                MergeParam<false, Void>());
    }
    static void Merge(CopyableAnyMap<E>& dest, const CopyableAnyMap<E>& src)
    {
        if (NeedMerge(dest, src))
            Private::Merger<Element, Element, false, Void>::Merge(
                *dest.template PrvGet<N>(), OptionalConst<const Object>(src.template PrvGet<N>()->get()),
                MergeParam<false, Void>());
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
        typedef boost::shared_ptr<B> Ptr;
        return Private::Merger<Ptr, Ptr, false, Void>::MergeBase(dest, OptionalConst<const B>(src.get()),
                                                                 Private::MergeParam<false, Void>());
    }
    // Member-wise: the destination's Merge with the source's object.
    template <class T>
    static void Merge(boost::shared_ptr<T>& dest, const boost::shared_ptr<T>& src)
    {
        typedef boost::shared_ptr<T> Ptr;
        Private::Merger<Ptr, Ptr, false, Void>::Merge(dest, OptionalConst<const T>(src.get()),
                                                      Private::MergeParam<false, Void>());
    }
    // The same, handing the caller's override flag to the object's Merge.
    template <class T>
    static void Merge(boost::shared_ptr<T>& dest, const boost::shared_ptr<T>& src, bool override)
    {
        MergeWithParam(dest, src, override, Void());
    }
    template <class T, class P>
    static void MergeWithParam(boost::shared_ptr<T>& dest, const boost::shared_ptr<T>& src, bool override,
                               const P& param)
    {
        typedef boost::shared_ptr<T> Ptr;
        Private::Merger<Ptr, Ptr, true, P>::Merge(dest, OptionalConst<const T>(src.get()),
                                                  Private::MergeParam<true, P>(override, param));
    }
    // Both of kind K: K's merge (Merge of the destination with the source)
    // and true; otherwise false and nothing changes.
    template <class K, class B>
    static bool TryMerge(B& dest, const B& src)
    {
        return PrvTryMerge<K, B, false, Void>(dest, src, Private::MergeParam<false, Void>());
    }

private:
    template <class K, class B, bool WithFlag, class P>
    static bool PrvTryMerge(B& dest, const B& src, const Private::MergeParam<WithFlag, P>&)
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
