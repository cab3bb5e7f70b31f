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
    // n zero bytes (empty for 0).
    explicit Buf(uint32_t n) : m_data(n ? new unsigned char[n]() : nullptr), m_length(n) {}
    ~Buf() { delete[] m_data; }

    // Becomes a copy of length bytes at source; its own data is kept, a
    // null source or length 0 empties it.
    void Copy(const unsigned char* source, uint32_t length)
    {
        if (source == m_data)
            return;
        delete[] m_data;
        m_data = nullptr;
        m_length = 0;
        if (source && length) {
            m_data = new unsigned char[length];
            for (uint32_t i = 0; i < length; ++i)
                m_data[i] = source[i];
            m_length = length;
        }
    }
    const unsigned char* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_length; }
    Buf(const Buf&) = delete;
    Buf& operator=(const Buf&) = delete;

    unsigned char* m_data;
    uint32_t m_length;
};

} // namespace PZ_Utils
} // namespace ORX
