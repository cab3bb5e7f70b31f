#pragma once
#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZ_UtilsClonable.h"
#include "openxml/pptx/model/PZ_UtilsCopyHelper.h"
#include "openxml/pptx/model/PZ_UtilsSetter.h"

namespace ORX {
namespace PZ_Utils {

// Holders of one value of any type, for the model's property maps.
struct DefAnyTraits
{
    struct Visitor
    {
    };
    struct ConstVisitor
    {
    };
};

template <class Traits = DefAnyTraits>
class Any
{
public:
    virtual void accept(typename Traits::Visitor& v) = 0;
    virtual void accept(typename Traits::ConstVisitor& v) const = 0;
    virtual ~Any() {}
};

template <class T, class Traits = DefAnyTraits>
class AnyImpl : public Any<Traits>
{
public:
    AnyImpl() : value() {}
    explicit AnyImpl(const T& v) : value(v) {}
    void accept(typename Traits::Visitor&) override {}
    void accept(typename Traits::ConstVisitor&) const override {}
    T value;
};

template <class Traits = DefAnyTraits>
class ClonableAny : public Clonable<ClonableAny<Traits>, Void>
{
public:
    virtual ~ClonableAny() {}
    virtual void accept(typename Traits::Visitor& v) = 0;
    virtual void accept(typename Traits::ConstVisitor& v) const = 0;
};

// A holder that copies its value deeply when cloned.
template <class T, class Traits = DefAnyTraits>
class ClonableAnyImpl : public ClonableAny<Traits>
{
public:
    ClonableAnyImpl() : value() {}
    explicit ClonableAnyImpl(const T& v) : value(v) {}
    void Clone(std::unique_ptr<ClonableAny<Traits>>& out) const override
    {
        std::unique_ptr<ClonableAnyImpl> copy(new ClonableAnyImpl);
        copy->value = CopyHelper::DeepVal(value);
        out.reset(copy.release());
    }
    void accept(typename Traits::Visitor&) override {}
    void accept(typename Traits::ConstVisitor&) const override {}
    T value;
};

// The element type of member N of an owner's enumeration E; each owner
// specialises it for its members.
template <class E, int N>
struct AnyMapHelper;

// An ordered map from member number to a holder of the member's value. A
// member never stored has no entry; an entry with an empty holder counts as
// absent.
template <class E, template <class> class Holder, template <class, class> class HolderImpl>
class AnyMapBase
{
public:
    typedef Holder<DefAnyTraits> HolderType;

    template <int N>
    void Put(const typename AnyMapHelper<E, N>::ElementType& value)
    {
        boost::shared_ptr<HolderType>& slot = m_entries[E(N)];
        slot.reset(new HolderImpl<typename AnyMapHelper<E, N>::ElementType, DefAnyTraits>(value));
    }

    template <int N>
    typename AnyMapHelper<E, N>::ElementType* PrvGet()
    {
        typename Entries::iterator found = m_entries.find(E(N));
        if (found == m_entries.end() || !found->second)
            return nullptr;
        return &static_cast<HolderImpl<typename AnyMapHelper<E, N>::ElementType, DefAnyTraits>&>(*found->second).value;
    }
    template <int N>
    const typename AnyMapHelper<E, N>::ElementType* PrvGet() const
    {
        typename Entries::const_iterator found = m_entries.find(E(N));
        if (found == m_entries.end() || !found->second)
            return nullptr;
        return &static_cast<const HolderImpl<typename AnyMapHelper<E, N>::ElementType, DefAnyTraits>&>(*found->second)
                    .value;
    }

    unsigned GetEntryCount() const { return unsigned(m_entries.size()); }

protected:
    typedef std::map<E, boost::shared_ptr<HolderType>> Entries;
    Entries m_entries;
};

// A property map whose copy clones every value deeply.
template <class E>
class CopyableAnyMap : public AnyMapBase<E, ClonableAny, ClonableAnyImpl>
{
public:
    CopyableAnyMap() {}
    CopyableAnyMap(const CopyableAnyMap& other) : AnyMapBase<E, ClonableAny, ClonableAnyImpl>() { PrvCopy(other); }
    CopyableAnyMap& operator=(const CopyableAnyMap& other)
    {
        if (this != &other)
            PrvCopy(other);
        return *this;
    }

    void PrvCopy(const CopyableAnyMap& other)
    {
        this->m_entries.clear();
        for (const auto& entry : other.m_entries)
            if (entry.second)
                this->m_entries[entry.first] = entry.second->CloneSp();
    }
};

// A setter that calls a member function of its owner.
template <class Owner, class T>
class SetterImpl : public Setter<T>
{
public:
    typedef void (Owner::*Member)(const boost::shared_ptr<T>&);
    SetterImpl(Owner* owner, Member member) : m_owner(owner), m_member(member) {}
    void Set(const boost::shared_ptr<T>& value) const override { (m_owner->*m_member)(value); }

private:
    Owner* m_owner;
    Member m_member;
};

} // namespace PZ_Utils
} // namespace ORX
