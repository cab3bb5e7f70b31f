#pragma once
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZ_Utils {

// Downcasts through a model base's visitors: a visitor whose visit of the
// Derived kind records the object; any other kind gives an empty optional.
// The base names its do-nothing visitors DefVisitor and DefConstVisitor.
template <class Derived, class Base>
struct VisitorCaster
{
    typedef OptionalConst<Derived> DerivedOptional;
    typedef OptionalConst<const Derived> ConstDerivedOptional;

    static DerivedOptional Cast(Base& base)
    {
        struct Finder : Base::DefVisitor
        {
            Derived* found = nullptr;
            using Base::DefVisitor::visit;
            void visit(Derived& d) override { found = &d; }
        } finder;
        base.accept(finder);
        return DerivedOptional(finder.found);
    }
    static ConstDerivedOptional Cast(const Base& base)
    {
        struct Finder : Base::DefConstVisitor
        {
            const Derived* found = nullptr;
            using Base::DefConstVisitor::visit;
            void visit(const Derived& d) override { found = &d; }
        } finder;
        base.accept(finder);
        return ConstDerivedOptional(finder.found);
    }
};

template <class Derived, class Base>
OptionalConst<Derived> VisitorCast(Base& base)
{
    return VisitorCaster<Derived, Base>::Cast(base);
}
template <class Derived, class Base>
OptionalConst<const Derived> VisitorCast(const Base& base)
{
    return VisitorCaster<Derived, Base>::Cast(base);
}

// The clonable part of a model object (never empty).
template <class C, class T>
OptionalConst<const C> Cast(const T& object)
{
    return OptionalConst<const C>(static_cast<const C*>(&object));
}
template <class T, class V, class U>
OptionalConst<const Clonable<T, V>> ClonableCast(const U& object)
{
    return Cast<Clonable<T, V>, U>(object);
}

} // namespace PZ_Utils
} // namespace ORX
