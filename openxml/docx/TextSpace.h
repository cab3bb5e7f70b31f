#pragma once
// The white space of a w:t or w:delText element. Without xml:space
// "preserve" the element's leading and trailing XML white space (space,
// tab, line feed, carriage return) is not part of the text, as Word and
// LibreOffice read it; what lies between the first and the last other
// character always stays.
#include "foundation/engine/zvstring.h"

#include <cstddef>

namespace ORX { namespace ZavOFilter {

inline bool IsXmlSpaceUnit(unsigned short u)
{
    return u == 0x20 || u == 0x09 || u == 0x0A || u == 0x0D;
}

// True when the xml:space value keeps the text's white space.
inline bool PreservesSpace(const ORX::zvstring& value)
{
    static const unsigned short preserve[] = {'p', 'r', 'e', 's', 'e', 'r', 'v', 'e'};
    if (value.size() != sizeof preserve / sizeof preserve[0])
        return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (value[i] != preserve[i])
            return false;
    return true;
}

// Drops the leading and trailing XML white space of an element's whole
// text (every piece the parser delivered, joined).
inline void DropOuterSpace(ORX::zvstring& text)
{
    std::size_t end = text.size();
    while (end > 0 && IsXmlSpaceUnit(text[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsXmlSpaceUnit(text[start]))
        ++start;
    text.erase(end);
    text.erase(0, start);
}

} } // namespace ORX::ZavOFilter
