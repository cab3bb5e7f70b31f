#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A read cursor over bytes that the caller keeps alive.
class MiniZipInMemoryWrapper
{
public:
    explicit MiniZipInMemoryWrapper(const std::vector<uint8_t>& data) : m_data(&data) {}   // initWithNSData

    int32_t tell() const { return m_position; }
    // whence 0: from the start; 1: from the position; 2: from the end; any
    // other value, or a position outside the 32-bit range, changes nothing.
    int seek(int64_t offset, int whence);
    // Copies count bytes from the position and moves past them. Throws
    // std::out_of_range, copying nothing, when they are not all there.
    size_t read(size_t count, void* buffer);

private:
    const std::vector<uint8_t>* m_data;
    int32_t m_position = 0;
};
