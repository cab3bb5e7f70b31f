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

// The cell errors' texts and the binary formats' codes of them (#NULL!
// 0x00, #DIV/0! 0x07, #VALUE! 0x0F, #REF! 0x17, #NAME? 0x1D, #NUM! 0x24,
// #N/A 0x2A).
struct CellErrorText
{
    const wchar_t* text;
    const char* ascii;
    int16_t code;
};
inline const CellErrorText (&CellErrorTexts())[7]
{
    static const CellErrorText kErrors[7] = {{L"#NULL!", "#NULL!", 0x00}, {L"#DIV/0!", "#DIV/0!", 0x07},
                                             {L"#VALUE!", "#VALUE!", 0x0F}, {L"#REF!", "#REF!", 0x17},
                                             {L"#NAME?", "#NAME?", 0x1D},   {L"#NUM!", "#NUM!", 0x24},
                                             {L"#N/A", "#N/A", 0x2A}};
    return kErrors;
}

// The code of an error's text; false for another text.
inline bool ErrorCodeOfText(const zvstring& text, int16_t& code)
{
    for (const CellErrorText& e : CellErrorTexts())
        if (text == zvstring(e.text))
        {
            code = e.code;
            return true;
        }
    return false;
}

// The text of an error's code; null for another code.
inline const char* ErrorTextOfCode(int16_t code)
{
    for (const CellErrorText& e : CellErrorTexts())
        if (e.code == code)
            return e.ascii;
    return nullptr;
}

} // namespace XlsXFilter
} // namespace ORX
