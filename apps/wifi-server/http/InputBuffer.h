#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>


namespace pf {
class SocketStream;
}

// The fixed read buffer of one connection: bytes arrive at the write
// offset and are consumed from the read offset; prepareToReuse moves the
// unread rest to the front. Its length never changes.
class InputBuffer
{
public:
    static constexpr uint32_t kNotFound = 0x7FFFFFFF;

    explicit InputBuffer(uint32_t length);

    bool isDataAvalible() const { return m_read < m_write; }
    uint32_t availableDataLength() const { return m_write > m_read ? m_write - m_read : 0; }
    uint32_t bytesLength() const { return availableDataLength(); }
    uint32_t availableDataLength(uint32_t n) const { return n < availableDataLength() ? n : availableDataLength(); }
    const uint8_t* bytes() const { return m_data.data() + m_read; }
    uint8_t* mutableBytes() { return m_data.data() + m_write; }
    uint32_t mutableBytesLength() const { return m_write < length() ? length() - m_write : 0; }
    uint32_t length() const { return static_cast<uint32_t>(m_data.size()); }
    // No free space and nothing consumed: the buffer cannot take a byte more.
    bool isFull() const { return m_read == 0 && m_write >= length(); }

    // One read from the stream into the free space; false on a read error
    // (the stream's errno in *error when given). The count read in *count.
    bool writeDataFromStream(pf::SocketStream& stream, int* error, size_t* count = nullptr);
    // Copies up to n bytes into the free space (a stream's read done by the
    // caller); answers the count taken.
    uint32_t appendBytes(const uint8_t* data, size_t n);

    // {first unread byte, min(n, unread)}: peek leaves them, read consumes.
    std::pair<const uint8_t*, uint32_t> peekData(uint32_t n) const;
    std::pair<const uint8_t*, uint32_t> readData(uint32_t n);
    uint32_t skipData(uint32_t n);

    // {offset from the first unread byte, pattern length}, or {kNotFound, 0}.
    // A search for the same pattern as the last one that failed resumes
    // where that one stopped, so that a block arriving in small reads is not
    // scanned again from its start each time.
    std::pair<uint32_t, uint32_t> searchData(const std::string& pattern);
    void prepareToReuse();
    std::string description() const;

private:
    std::vector<uint8_t> m_data;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
    std::string m_scanPattern;
    uint32_t m_scanned = 0; // unread bytes known not to start the pattern
};

// The first occurrence of pattern in [data, data + size): its offset, or
// InputBuffer::kNotFound.
uint32_t httpSearch(const uint8_t* data, size_t size, const std::string& pattern);
