#pragma once
#include "formats/officeart/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptDataModelVisitor.h"

// PowerPoint records whose visit takes the offset argument get it (0 here).
template <class T>
struct EshClientVisitCall<PptDataModelVisitor, T>
{
    static bool call(PptDataModelVisitor& client, T& record)
    {
        if constexpr (PptVisitTakesOffset<T>::value)
            return client.visit(record, 0u);
        else
            return client.visit(record);
    }
};

// The accept of a record class with an operation of its own.
#define PPT_RECORD_ACCEPT(Class)                                                                                      \
    bool Class::accept(EshVisitor& visitor)                                                                           \
    {                                                                                                                 \
        return MaybeClientSpecificVisitor<PptDataModelVisitor>::visitObject(*this, visitor);                          \
    }
