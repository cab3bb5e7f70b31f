#pragma once
#include <type_traits>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshVisitor.h"

// Hands an object of class T to a visitor so that the most specific visit the
// visitor offers is called. Each drawing class's accept returns
// visitObject(*this, visitor).
//
// Atoms (T derived from EshAtom) reach visit(T&) from every data-model kind of
// visitor and visit(EshAtom&) from a plain one; containers always reach
// visit(EshContainer&); semantic objects reach visit(T&) only from a semantic
// visitor and visit(EshObject&) from every other kind.
template <class T>
bool visitObject(T& object, EshVisitor& visitor)
{
    static_assert(std::is_base_of<EshObject, T>::value, "only drawing objects are visited");
    constexpr bool isContainer = std::is_base_of<EshContainer, T>::value;
    constexpr bool isAtom = std::is_base_of<EshAtom, T>::value;

    class Dispatch : public EshVisitorVisitor
    {
    public:
        explicit Dispatch(T& o) : m_object(o) {}

        bool visit(EshVisitor& v) override
        {
            if constexpr (isContainer)
                return v.visit(static_cast<EshContainer&>(m_object));
            else if constexpr (isAtom)
                return v.visit(static_cast<EshAtom&>(m_object));
            else
                return v.visit(static_cast<EshObject&>(m_object));
        }
        bool visit(EshDataModelVisitor& v) override { return dataModel(v); }
        bool visit(EshClientDataModelVisitor& v) override { return dataModel(v); }
        bool visit(EshSemanticVisitor& v) override
        {
            if constexpr (isContainer || isAtom)
                return dataModel(v);
            else
                return v.visit(m_object);
        }

    private:
        bool dataModel(EshDataModelVisitor& v)
        {
            if constexpr (isContainer)
                return v.visit(static_cast<EshContainer&>(m_object));
            else if constexpr (isAtom)
                return v.visit(m_object);
            else
                return v.visit(static_cast<EshObject&>(m_object));
        }

        T& m_object;
    };

    Dispatch dispatch(object);
    return visitor.accept(dispatch);
}
