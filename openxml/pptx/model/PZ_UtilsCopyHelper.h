#pragma once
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

// Deep copies of model values: a shared pointer to a clonable object is
// replaced by a pointer to a clone (never shared between two owners), any
// other value is copy-constructed.
class CopyHelper
{
public:
    template <class T>
    static void DeepValPlacementCopy(void* where, const T& value)
    {
        new (where) T(DeepVal(value));
    }

    template <class T>
    static T DeepVal(const T& value)
    {
        return value;
    }
    template <class U>
    static boost::shared_ptr<U> DeepVal(const boost::shared_ptr<U>& value)
    {
        return DeepSp(value, IsClonable<U>());
    }

    // A copy of the object's dynamic type for a clonable one, else by its
    // copy constructor.
    template <class T>
    static boost::shared_ptr<T> CopySharedPtr(const T& object)
    {
        return CopyObject(object, IsClonable<T>());
    }

    // Deep value copies: plain values are assigned, optionals copied with
    // their flag, shared pointers replaced by copies of their objects, lists
    // of shared pointers copied element by element.
    template <class T>
    static void DeepValCopy(T& dest, const T& src)
    {
        dest = DeepVal(src);
    }
    template <class T>
    static void DeepValCopy(OptionalImpl<T>& dest, const OptionalImpl<T>& src)
    {
        if (src.IsSet())
            dest.Set(src.Get());
        else
            dest.Reset();
    }
    template <class T>
    static void DeepValCopy(boost::shared_ptr<T>& dest, const T& src)
    {
        dest = CopySharedPtr(src);
    }
    template <template <class, class> class C, class T, class P, class S, class Caster>
    static void DeepValCopy(StlCollectionWrapper<C, T, P, S, Caster>& dest,
                            const StlCollectionWrapper<C, T, P, S, Caster>& src)
    {
        DeepCopy(dest.GetContainer(), src.GetContainer());
    }

    // A copy of every element (an empty one stays empty), swapped in at the
    // end so that a failed copy leaves the destination unchanged.
    template <class T, class A>
    static void DeepCopy(std::vector<boost::shared_ptr<T>, A>& dest, const std::vector<boost::shared_ptr<T>, A>& src)
    {
        std::vector<boost::shared_ptr<T>, A> copy;
        copy.reserve(src.size());
        StlCollectionObjPusher<boost::shared_ptr<T>, A, std::vector> pusher(copy);
        for (const boost::shared_ptr<T>& element : src)
            pusher.Push(DeepVal(element));
        dest.swap(copy);
    }

    // Appends pointers to a standard container (the deep copy of a list
    // fills the copy element by element).
    template <class P>
    class ObjPusher
    {
    public:
        virtual void Push(const P& ptr) const = 0;

    protected:
        ~ObjPusher() {}
    };
    template <class P, class Alloc, template <class, class> class C>
    class StlCollectionObjPusher : public ObjPusher<P>
    {
    public:
        explicit StlCollectionObjPusher(C<P, Alloc>& container) : m_container(container) {}
        void Push(const P& ptr) const override { m_container.push_back(ptr); }

    private:
        C<P, Alloc>& m_container;
    };

private:
    template <class T>
    static boost::shared_ptr<T> CopyObject(const T& object, std::true_type)
    {
        return object.CloneSp();
    }
    template <class T>
    static boost::shared_ptr<T> CopyObject(const T& object, std::false_type)
    {
        return boost::shared_ptr<T>(new T(object));
    }
    template <class U>
    static boost::shared_ptr<U> DeepSp(const boost::shared_ptr<U>& value, std::true_type)
    {
        if (!value)
            return value;
        return value->CloneSp();
    }
    template <class U>
    static boost::shared_ptr<U> DeepSp(const boost::shared_ptr<U>& value, std::false_type)
    {
        if (!value)
            return value;
        return boost::shared_ptr<U>(new U(*value));
    }
};

} // namespace PZ_Utils
} // namespace ORX
