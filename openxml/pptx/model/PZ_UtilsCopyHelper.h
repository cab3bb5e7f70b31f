#pragma once
#include <new>
#include <type_traits>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZ_UtilsClonable.h"

namespace ORX {
namespace PZ_Utils {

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
