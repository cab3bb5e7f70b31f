#pragma once
// Attribute values the .xlsx readers and writers share: a value that is set,
// the texts a boolean attribute may hold for true, and the error texts.
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/zvstring.h"

#include <cstdint>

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

// The binary formats' code of a cell error's text (#NULL! 0x00, #DIV/0!
// 0x07, #VALUE! 0x0F, #REF! 0x17, #NAME? 0x1D, #NUM! 0x24, #N/A 0x2A);
// false for another text.
inline bool ErrorCodeOfText(const zvstring& text, int16_t& code)
{
    static const struct
    {
        const wchar_t* text;
        int16_t code;
    } kErrors[] = {{L"#NULL!", 0x00}, {L"#DIV/0!", 0x07}, {L"#VALUE!", 0x0F}, {L"#REF!", 0x17},
                   {L"#NAME?", 0x1D}, {L"#NUM!", 0x24},   {L"#N/A", 0x2A}};
    for (const auto& e : kErrors)
        if (text == zvstring(e.text))
        {
            code = e.code;
            return true;
        }
    return false;
}

} // namespace XlsXFilter
} // namespace ORX
