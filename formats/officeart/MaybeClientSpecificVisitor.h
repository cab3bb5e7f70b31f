#pragma once
#include <type_traits>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshVisitor.h"

// How a client visitor of the family V is handed a record of class T. A
// format whose visits take more arguments specialises it for its family.
template <class V, class T>
struct EshClientVisitCall
{
    static bool call(V& client, T& record) { return client.visit(record); }
};

// Hands a host-format record of class T to a visitor so that a client visitor
// of the family V receives V's operation for exactly T, and every other
// visitor sees a plain OfficeArt atom (visit(EshAtom&)) or container
// (visit(EshContainer&)). Each client record class's accept returns
// MaybeClientSpecificVisitor<V>::visitObject(*this, visitor).
//
// The client branch checks the visitor's family: a client visitor of another
// format is treated like any other visitor.
template <class V>
class MaybeClientSpecificVisitor
{
public:
    template <class T>
    static bool visitObject(T& record, EshVisitor& visitor)
    {
        class VisitorVisitor : public EshVisitorVisitor
        {
        public:
            explicit VisitorVisitor(T& r) : m_record(r) {}

            bool visit(EshVisitor& v) override { return plain(v); }
            bool visit(EshDataModelVisitor& v) override { return plain(v); }
            bool visit(EshSemanticVisitor& v) override { return plain(v); }
            bool visit(EshClientDataModelVisitor& v) override
            {
                V* client = dynamic_cast<V*>(&v);
                if (!client)
                    return plain(v);
                return EshClientVisitCall<V, T>::call(*client, m_record);
            }

        private:
            bool plain(EshVisitor& v)
            {
                if constexpr (std::is_base_of<EshContainer, T>::value)
                    return v.visit(static_cast<EshContainer&>(m_record));
                else
                    return v.visit(static_cast<EshAtom&>(m_record));
            }

            T& m_record;
        };

        VisitorVisitor visitorVisitor(record);
        return visitor.accept(visitorVisitor);
    }
};
