#pragma once
#include <cstdint>

namespace ORX {
namespace PZ_Utils {

// An owned byte buffer (a new[] array and its length). Whoever takes the
// bytes sets the data to null and the length to 0.
struct Buf
{
    Buf() : m_data(nullptr), m_length(0) {}
    Buf(unsigned char* data, uint32_t length) : m_data(data), m_length(length) {}
    ~Buf() { delete[] m_data; }
    Buf(const Buf&) = delete;
    Buf& operator=(const Buf&) = delete;

    unsigned char* m_data;
    uint32_t m_length;
};

} // namespace PZ_Utils
} // namespace ORX
