/*
 * Keeps a signed 32-bit position over the caller's bytes and copies out from there. seek may leave
 * the position negative or past the end; it is read that checks the bounds, before it copies or
 * moves.
 */
#include "foundation/zip/MiniZipInMemoryWrapper.h"

#include <cstring>
#include <stdexcept>

int MiniZipInMemoryWrapper::seek(int64_t offset, int whence)
{
    int64_t base;
    switch (whence) {
    case 0: base = 0; break;
    case 1: base = m_position; break;
    case 2: base = static_cast<int64_t>(m_data->size()); break;
    default: return 0;
    }
    // Offsets beyond the 64-bit range are out of any 32-bit position too.
    if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset))
        return 0;
    const int64_t position = base + offset;
    if (position >= INT32_MIN && position <= INT32_MAX)
        m_position = static_cast<int32_t>(position);
    return 0;
}

size_t MiniZipInMemoryWrapper::read(size_t count, void* buffer)
{
    // The order matters because the subtraction is unsigned: with 10 bytes and position 12 it
    // would wrap to a huge number.
    if (m_position < 0 || static_cast<size_t>(m_position) > m_data->size() ||
        count > m_data->size() - static_cast<size_t>(m_position) ||
        count > static_cast<size_t>(INT32_MAX - m_position))   // the position must stay representable
        throw std::out_of_range("MiniZipInMemoryWrapper::read beyond the data");
    if (count > 0)
        std::memcpy(buffer, m_data->data() + m_position, count);
    m_position = static_cast<int32_t>(m_position + static_cast<int64_t>(count));
    return count;
}
