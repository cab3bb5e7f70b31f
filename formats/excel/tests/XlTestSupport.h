#pragma once
// Helpers of the Excel record tests: record bytes built by hand, UTF-16
// strings, and exception codes.
#include "foundation/base/CsException.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xltest {

typedef std::vector<unsigned char> Bytes;

inline void put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

inline void put32(Bytes& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// One record: id, length and body.
inline Bytes record(unsigned id, const Bytes& body)
{
    Bytes b;
    put16(b, id);
    put16(b, static_cast<unsigned>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

template <class F>
int codeOf(F f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

} // namespace xltest
