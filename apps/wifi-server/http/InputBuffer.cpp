/*
 * Holds bytes in a fixed block with a read and a write position, where the unread bytes lie
 * between the two. Input is added at the write position, and reading moves only the read position,
 * so space at the front comes back when prepareToReuse() shifts the unread bytes down. A failed
 * search remembers how far it got, counted from the read position, so that the next one need not
 * start over.
 */
#include "apps/wifi-server/http/InputBuffer.h"

#include "platform/network/PfSocketStream.h"

#include <algorithm>
#include <cstring>

InputBuffer::InputBuffer(uint32_t length) : m_data(length, 0) {}

bool InputBuffer::writeDataFromStream(pf::SocketStream& stream, int* error, size_t* count)
{
    if (count)
        *count = 0;
    // A result of 0 still counts as success, and the caller tells it apart by the count.
    ssize_t n = stream.read(mutableBytes(), mutableBytesLength());
    if (n < 0)
    {
        if (error)
            *error = stream.error();
        return false;
    }
    m_write += static_cast<uint32_t>(n);
    if (count)
        *count = static_cast<size_t>(n);
    return true;
}

uint32_t InputBuffer::appendBytes(const uint8_t* data, size_t n)
{
    // Takes only what fits: with 10 bytes free and 25 offered, it takes 10 and returns 10.
    const uint32_t take = static_cast<uint32_t>(std::min<size_t>(n, mutableBytesLength()));
    if (take)
        memcpy(mutableBytes(), data, take);
    m_write += take;
    return take;
}

// Returns a pointer into the buffer, not a copy; prepareToReuse() moves or clears the bytes behind
// it.
std::pair<const uint8_t*, uint32_t> InputBuffer::peekData(uint32_t n) const
{
    return {bytes(), availableDataLength(n)};
}

std::pair<const uint8_t*, uint32_t> InputBuffer::readData(uint32_t n)
{
    auto r = peekData(n);
    m_read += r.second;
    // Kept relative to the new read position: 97 scanned and 40 read leaves 57.
    m_scanned = m_scanned > r.second ? m_scanned - r.second : 0;
    return r;
}

uint32_t InputBuffer::skipData(uint32_t n)
{
    const uint32_t k = availableDataLength(n);
    m_read += k;
    m_scanned = m_scanned > k ? m_scanned - k : 0;
    return k;
}

uint32_t httpSearch(const uint8_t* data, size_t size, const std::string& pattern)
{
    if (pattern.empty() || pattern.size() > size)
        return InputBuffer::kNotFound;
    const uint8_t first = uint8_t(pattern[0]);
    const size_t last = size - pattern.size();
    for (size_t i = 0; i <= last; ++i)
    {
        // The range covers only starts where the whole pattern still fits, so the comparison below
        // stays within the data.
        const void* hit = memchr(data + i, first, last - i + 1);
        if (!hit)
            break;
        i = static_cast<const uint8_t*>(hit) - data;
        if (memcmp(data + i, pattern.data(), pattern.size()) == 0)
            return static_cast<uint32_t>(i);
    }
    return InputBuffer::kNotFound;
}

std::pair<uint32_t, uint32_t> InputBuffer::searchData(const std::string& pattern)
{
    // The remembered position counts only for the same pattern; another one is searched from the
    // front.
    const uint32_t from = pattern == m_scanPattern ? std::min(m_scanned, availableDataLength()) : 0;
    const uint32_t at = httpSearch(bytes() + from, availableDataLength() - from, pattern);
    if (at == kNotFound)
    {
        // Every start up to the last pattern.size() - 1 bytes has been tried.
        m_scanPattern = pattern;
        const uint32_t unread = availableDataLength();
        // With 100 unread bytes and a 4-byte pattern, starts 0 to 96 have failed, so the next
        // search begins at 97 and still finds a match split across two reads.
        m_scanned = unread >= pattern.size() ? unread - static_cast<uint32_t>(pattern.size()) + 1 : 0;
        return {kNotFound, 0};
    }
    m_scanPattern.clear();
    m_scanned = 0;
    return {from + at, static_cast<uint32_t>(pattern.size())};
}

void InputBuffer::prepareToReuse()
{
    const uint32_t unread = availableDataLength();
    // The two ranges may overlap, hence memmove. m_scanned needs no change because it is relative
    // to the read position.
    if (unread)
        memmove(m_data.data(), bytes(), unread);
    m_read = 0;
    m_write = unread;
    std::fill(m_data.begin() + unread, m_data.end(), 0);
}

std::string InputBuffer::description() const
{
    return std::string(m_data.begin(), m_data.end());
}
