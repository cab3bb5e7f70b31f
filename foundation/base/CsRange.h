#pragma once
#include <cstdint>

// A stretch of something addressed by offset: where it starts and how long it
// is.
struct CsRange
{
    uint32_t m_offset;
    uint32_t m_length;

    bool operator==(const CsRange& other) const { return m_offset == other.m_offset && m_length == other.m_length; }
};
