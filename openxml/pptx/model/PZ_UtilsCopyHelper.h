#pragma once
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZ_UtilsClonable.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZ_Utils {

template <class T>
class OptionalImpl;
template <class T>
class OptionalConst;

// How a type's shared objects are copied; a type may specialise it to copy
// another way. The default is CopyHelper::CopySharedPtrDefault.
template <class T, class P>
struct SharedPtrCopier;

namespace DerefHelperDefs {
// How a list element is held: 0 by value, 1 through a shared pointer.
enum WrapperType { ByValue = 0, BySharedPtr = 1 };
} // namespace DerefHelperDefs

// Deep copies of model values: a shared pointer's object is replaced by a
// copy of its dynamic type (never shared between two owners), any other
// value is copy-constructed. P is a parameter handed through unchanged.
class CopyHelper
{
public:
    template <class T, class P>
    struct ParamTypeHelper
    {
        // A copy of the object's dynamic type, through its virtual Clone.
        static boost::shared_ptr<T> CopyClonable(const T& object, const P&) { return object.CloneSp(); }
        // A new T by its copy constructor.
        static boost::shared_ptr<T> CopyWithCtor(const T& object, const P&)
        {
            return boost::shared_ptr<T>(new T(object));
        }
        static void PlacementCopy(void* where, const T& object, const P&) { new (where) T(object); }
    };

    template <class T, class P>
    static boost::shared_ptr<T> CopySharedPtrDefault(const T& object, const P& param)
    {
        return CopyObject(object, param, IsClonable<T>());
    }
    template <class T, class P = Void>
    static boost::shared_ptr<T> CopySharedPtr(const T& object, const P& param = P())
    {
        return SharedPtrCopier<T, P>::Copy(object, param);
    }
    // An empty pointer for an absent object, else a copy of it.
    template <class T, class P>
    static boost::shared_ptr<T> MaybeCopySharedPtr(const OptionalConst<const T>& src, const P& param)
    {
        if (!src.get())
            return boost::shared_ptr<T>();
        return CopySharedPtr<T, P>(*src.get(), param);
    }

    // Appends pointers to a standard container (the deep copy of a list
    // fills the copy element by element).
    template <class Ptr>
    class ObjPusher
    {
    public:
        virtual void Push(const Ptr& ptr) const = 0;

    protected:
        ~ObjPusher() {}
    };
    template <class Ptr, class Alloc, template <class, class> class C>
    class StlCollectionObjPusher : public ObjPusher<Ptr>
    {
    public:
        explicit StlCollectionObjPusher(C<Ptr, Alloc>& container) : m_container(container) {}
        void Push(const Ptr& ptr) const override { m_container.push_back(ptr); }

    private:
        C<Ptr, Alloc>& m_container;
    };

    template <int Wrapper, class X, class P>
    struct DeepCopier;
    template <class T, class P>
    struct DeepCopier<DerefHelperDefs::BySharedPtr, boost::shared_ptr<T>, P>
    {
        static void AssignCopy(boost::shared_ptr<T>& dest, const OptionalConst<const T>& src, const P& param)
        {
            dest = MaybeCopySharedPtr<T, P>(src, param);
        }
        static void PushCopy(const ObjPusher<boost::shared_ptr<T>>& pusher, const boost::shared_ptr<T>& element, const P& param)
        {
            pusher.Push(MaybeCopySharedPtr<T, P>(OptionalConst<const T>(element.get()), param));
        }
        static void PlacementCopy(void* where, const boost::shared_ptr<T>& src, const P& param)
        {
            new (where) boost::shared_ptr<T>(MaybeCopySharedPtr<T, P>(OptionalConst<const T>(src.get()), param));
        }
    };
    template <class X, class P>
    struct DeepCopier<DerefHelperDefs::ByValue, X, P>
    {
        static void PlacementCopy(void* where, const X& src, const P& param)
        {
            ParamTypeHelper<X, P>::PlacementCopy(where, src, param);
        }
    };

    // Copy-constructs a value in the storage (nothing without storage); a
    // shared pointer's object is copied.
    template <class T>
    static void DeepValPlacementCopy(void* where, const T& value)
    {
        if (where)
            DeepCopier<WrapperOf<T>::value, T, Void>::PlacementCopy(where, value, Void());
    }

    // Deep value copies: plain values are assigned, optionals copied with
    // their flag, shared pointers replaced by copies of their objects, lists
    // of shared pointers copied element by element.
    template <class T>
    static void DeepValCopy(T& dest, const T& src)
    {
        dest = src;
    }
    template <class T, class P>
    static void DeepValCopy(T& dest, const T& src, const P&)
    {
        dest = src;
    }
    template <class T>
    static void DeepValCopy(OptionalImpl<T>& dest, const OptionalImpl<T>& src)
    {
        if (src.IsSet())
            dest.Set(src.Get());
        else
            dest.Reset();
    }
    template <class T, class P = Void>
    static void DeepValCopy(boost::shared_ptr<T>& dest, const boost::shared_ptr<T>& src, const P& param = P())
    {
        DeepCopier<DerefHelperDefs::BySharedPtr, boost::shared_ptr<T>, P>::AssignCopy(
            dest, OptionalConst<const T>(src.get()), param);
    }
    template <class T>
    static void DeepValCopy(boost::shared_ptr<T>& dest, const T& src)
    {
        dest = CopySharedPtr(src);
    }
    template <template <class, class> class C, class T, class Ptr, class S, class Caster>
    static void DeepValCopy(StlCollectionWrapper<C, T, Ptr, S, Caster>& dest,
                            const StlCollectionWrapper<C, T, Ptr, S, Caster>& src)
    {
        DeepCopy(dest.GetContainer(), src.GetContainer());
    }

    // A deep copy as a value (the holders of property maps clone with it).
    template <class T>
    static T DeepVal(const T& value)
    {
        return value;
    }
    template <class U>
    static boost::shared_ptr<U> DeepVal(const boost::shared_ptr<U>& value)
    {
        boost::shared_ptr<U> copy;
        DeepValCopy(copy, value);
        return copy;
    }

    // A copy of every element (an empty one stays empty), swapped in at the
    // end so that a failed copy leaves the destination unchanged.
    template <class T, class A>
    static void DeepCopy(std::vector<boost::shared_ptr<T>, A>& dest, const std::vector<boost::shared_ptr<T>, A>& src)
    {
        PrvCopy<DeepCopier<DerefHelperDefs::BySharedPtr, boost::shared_ptr<T>, Void>>(dest, src, Void());
    }
    template <class Copier, class T, class A, class P>
    static void PrvCopy(std::vector<boost::shared_ptr<T>, A>& dest, const std::vector<boost::shared_ptr<T>, A>& src,
                        const P& param)
    {
        std::vector<boost::shared_ptr<T>, A> copy;
        StlCollectionObjPusher<boost::shared_ptr<T>, A, std::vector> pusher(copy);
        PrepareDest(copy, (unsigned int)src.size());
        for (const boost::shared_ptr<T>& element : src)
            Copier::PushCopy(pusher, element, param);
        dest.swap(copy);
    }
    // Empties the vector and, for a non-zero count, reserves that many
    // elements.
    template <class T, class A>
    static void PrepareDest(std::vector<T, A>& dest, unsigned int count)
    {
        dest.clear();
        if (count)
            dest.reserve(count);
    }

private:
    template <class T>
    struct WrapperOf : std::integral_constant<int, DerefHelperDefs::ByValue>
    {
    };
    template <class U>
    struct WrapperOf<boost::shared_ptr<U>> : std::integral_constant<int, DerefHelperDefs::BySharedPtr>
    {
    };

    template <class T, class P>
    static boost::shared_ptr<T> CopyObject(const T& object, const P& param, std::true_type)
    {
        return ParamTypeHelper<T, P>::CopyClonable(object, param);
    }
    template <class T, class P>
    static boost::shared_ptr<T> CopyObject(const T& object, const P& param, std::false_type)
    {
        return ParamTypeHelper<T, P>::CopyWithCtor(object, param);
    }
};

template <class T, class P>
struct SharedPtrCopier
{
    static boost::shared_ptr<T> Copy(const T& object, const P& param)
    {
        return CopyHelper::CopySharedPtrDefault<T, P>(object, param);
    }
};

} // namespace PZ_Utils
} // namespace ORX
