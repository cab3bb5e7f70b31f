#pragma once
// Attribute values the .xlsx readers and writers share: a value that is set,
// and the texts a boolean attribute may hold for true.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/zvstring.h"

namespace ORX {
namespace XlsXFilter {

template <class T>
ORX::ObjectOrNothing<T> Some(const T& value)
{
    ORX::ObjectOrNothing<T> v;
    v.set(value);
    return v;
}

// A flag written only when it is set (its absence reads as false).
inline ORX::ObjectOrNothing<bool> SomeWhenSet(bool on)
{
    ORX::ObjectOrNothing<bool> v;
    if (on)
        v.set(true);
    return v;
}

inline bool TrueText(const zvstring& text)
{
    return text == zvstring(L"1") || text == zvstring(L"true") || text == zvstring(L"on");
}

} // namespace XlsXFilter
} // namespace ORX
