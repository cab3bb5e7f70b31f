/*
 * Layers ordered lists from read-only access, through access to changeable elements, to insertion
 * and removal, and implements them over a standard sequence container of pointers. The storage
 * half and the editing half both derive virtually from FixedCollection, so a concrete list has one
 * such base and converts to it without ambiguity. Readers get elements as T references, while
 * edits pass the pointers themselves.
 */
#pragma once
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/base/CsException.h"

namespace ORX {
namespace PZ_Utils {

// The model's ordered lists of shared objects, read through abstract
// interfaces. An index outside the list throws 1005 (index out of range).
// Lists are members of their owners and never deleted through an interface.
template <class T>
class ConstCollection
{
public:
    virtual unsigned int GetCount() const = 0;
    virtual const T& Get(unsigned int index) const = 0;

protected:
    ~ConstCollection() {}
};

template <class T>
class FixedCollection : public ConstCollection<T>
{
public:
    unsigned int GetCount() const override = 0;
    // Declared again because the non-const Get below would otherwise hide the inherited const
    // overload.
    const T& Get(unsigned int index) const override = 0;
    virtual T& Get(unsigned int index) = 0;

protected:
    ~FixedCollection() {}
};

template <class T, class P = boost::shared_ptr<T>>
class Collection : public virtual FixedCollection<T>
{
public:
    virtual void Insert(const P& ptr, unsigned int index) = 0;
    virtual P Remove(unsigned int index) = 0;
    virtual void RemoveRange(unsigned int first, unsigned int count) = 0;
    virtual void Append(const P& ptr) { Insert(ptr, this->GetCount()); }

protected:
    ~Collection() {}
};

namespace CollectionImplDefs {
template <class T, class P>
struct DefCaster
{
    // ptr must hold an object. Code that may meet an empty element reads GetContainer() instead,
    // as CopyHelper's list copy does.
    static T& Cast(const P& ptr) { return *ptr; }
};
} // namespace CollectionImplDefs

template <template <class, class> class C, class T, class P, class Caster>
class StlCollectionWrapperBase : public virtual FixedCollection<T>
{
public:
    typedef C<P, std::allocator<P>> Container;

    unsigned int GetCount() const override { return (unsigned int)m_items.size(); }
    const T& Get(unsigned int index) const override { return Caster::Cast(m_items.at(Check(index))); }
    T& Get(unsigned int index) override { return Caster::Cast(m_items.at(Check(index))); }

    Container& GetContainer() { return m_items; }
    const Container& GetContainer() const { return m_items; }

protected:
    ~StlCollectionWrapperBase() {}
    unsigned int Check(unsigned int index) const
    {
        // Tested before at() is reached, so a bad index gives CsException and not
        // std::out_of_range. In an empty list even index 0 fails.
        if (index >= m_items.size())
            throw CsException(1005);
        return index;
    }
    // Copying the list object copies these pointers, so with shared pointers both lists refer to
    // the same objects; CopyHelper::DeepValCopy gives the copy objects of its own.
    Container m_items;
};

// The concrete list over a std::vector of shared pointers.
template <template <class, class> class C, class T, class P = boost::shared_ptr<T>, class S = P,
          class Caster = CollectionImplDefs::DefCaster<T, P>>
class StlCollectionWrapper : public StlCollectionWrapperBase<C, T, P, Caster>, public Collection<T, P>
{
    typedef StlCollectionWrapperBase<C, T, P, Caster> Base;

public:
    unsigned int GetCount() const override { return Base::GetCount(); }
    const T& Get(unsigned int index) const override { return Base::Get(index); }
    T& Get(unsigned int index) override { return Base::Get(index); }

    void Append(const P& ptr) override { this->m_items.push_back(ptr); }
    void Insert(const P& ptr, unsigned int index) override
    {
        // An index equal to the size is allowed and appends: with 3 elements, 3 passes and 4
        // throws.
        if (index > this->m_items.size())
            throw CsException(1005);
        this->m_items.insert(this->m_items.begin() + index, ptr);
    }
    P Remove(unsigned int index) override
    {
        // Taken before the erase, so a shared pointer keeps the object alive for the caller.
        P removed = this->m_items.at(this->Check(index));
        this->m_items.erase(this->m_items.begin() + index);
        return removed;
    }
    void RemoveRange(unsigned int first, unsigned int count) override
    {
        // Subtracting avoids the wrap that first + count could have in unsigned int. With 5
        // elements, (3, 2) passes, (5, 0) passes and erases nothing, and (4, 2) throws because 2 >
        // 1.
        if (first > this->m_items.size() || count > this->m_items.size() - first)
            throw CsException(1005);
        this->m_items.erase(this->m_items.begin() + first, this->m_items.begin() + first + count);
    }
};

} // namespace PZ_Utils
} // namespace ORX
