/*
 * Typed reads all go through take and all writes through put, so the bounds check, the growth and
 * the position update each sit in one place. Reading and writing share one position, so a test
 * must seek back before it reads what it wrote. Values are put together and split by shifts, which
 * keeps the byte order little-endian on any host. The bytes, the position and the call counters
 * are public for tests to inspect.
 */
#pragma once
// Test helper: a stream over a growable byte vector. Seeking past the end is
// allowed; writing there fills the gap with zero bytes. Reads past the end
// throw CsException 15 as a compound-file stream does.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

class GrowingStream : public SsrwOOStream
{
public:
    GrowingStream() = default;
    explicit GrowingStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    void seek(int32_t offset, SsrwOOSeekPos origin) override
    {
        // Worked out in 64 bits so that a negative result can be seen: offset -12 from position 10
        // gives -2 and throws, leaving position and seek count as they were.
        int64_t target = offset;
        if (origin == STG_CUR)
            target += m_pos;
        else if (origin == STG_END)
            target += static_cast<int64_t>(m_bytes.size());
        if (target < 0)
            throw CsException(6);
        m_pos = static_cast<uint32_t>(target);
        ++m_seeks;
    }
    uint32_t getPos() override { return m_pos; }
    void read(void* buffer, uint32_t* ioCount) override
    {
        // A block read doesn't throw at the end but shortens the count: with 10 bytes and position
        // 8, a request for 4 copies 2 and reports 2.
        const uint32_t n = std::min<uint32_t>(*ioCount, available());
        // Skipped for nothing to copy, as the position may lie beyond the vector and give no valid
        // source pointer.
        if (n)
            std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        *ioCount = n;
    }
    uint8_t readByte() override { return static_cast<uint8_t>(take(1)); }
    int16_t readLEshort() override { return static_cast<int16_t>(take(2)); }
    uint16_t readLEword() override { return static_cast<uint16_t>(take(2)); }
    int32_t readLElong() override { return static_cast<int32_t>(take(4)); }
    uint32_t readLEdword() override { return static_cast<uint32_t>(take(4)); }
    float readLEfloat() override
    {
        const uint32_t bits = static_cast<uint32_t>(take(4));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double readLEdouble() override
    {
        const uint64_t bits = take(8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    unsigned short readLEwchar() override { return static_cast<unsigned short>(take(2)); }
    void readLEwstring(int32_t* ioCount, unsigned short* out) override
    {
        // The count is in characters, not bytes: the limit on entry, and on return the number read
        // including the terminator. If the limit comes first, no terminator is added.
        int32_t i = 0;
        while (i < *ioCount)
        {
            out[i] = readLEwchar();
            if (out[i++] == 0)
                break;
        }
        *ioCount = i;
    }
    void readString(int32_t* ioCount, char* out) override
    {
        int32_t i = 0;
        while (i < *ioCount)
        {
            out[i] = static_cast<char>(readByte());
            if (out[i++] == 0)
                break;
        }
        *ioCount = i;
    }
    void close(bool) override {}
    void setClass(const _SsrwOO_GUID*) override {}
    SsrwOOStgInfo* getInfo() override { return nullptr; }
    uint32_t getBytesAvailableToRead() override { return available(); }
    void write(const void* buffer, uint32_t* ioCount) override
    {
        // Everything is written, so the caller's count stays as it is. Only these block writes are
        // counted; the typed ones bypass m_writes.
        put(buffer, *ioCount);
        ++m_writes;
    }
    void writeByte(unsigned char v) override { putLe(v, 1); }
    void writeLEshort(int16_t v) override { putLe(static_cast<uint16_t>(v), 2); }
    void writeLEword(uint16_t v) override { putLe(v, 2); }
    void writeLElong(int32_t v) override { putLe(static_cast<uint32_t>(v), 4); }
    void writeLEdword(uint32_t v) override { putLe(v, 4); }
    void writeLEfloat(float v) override
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        putLe(bits, 4);
    }
    void writeLEdouble(double v) override
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        putLe(bits, 8);
    }
    void writeLEwchar(unsigned short v) override { putLe(v, 2); }
    void writeLEwstring(const unsigned short* text, int32_t* ioCount) override
    {
        // Writes exactly the given number of characters and adds no terminator.
        for (int32_t i = 0; i < *ioCount; ++i)
            putLe(text[i], 2);
    }

    std::vector<unsigned char> m_bytes;
    uint32_t m_pos = 0;
    int m_seeks = 0;
    int m_writes = 0;

private:
    // Beyond the end the subtraction would wrap to a huge number, hence the 0.
    uint32_t available() const { return m_pos < m_bytes.size() ? static_cast<uint32_t>(m_bytes.size() - m_pos) : 0; }
    uint64_t take(uint32_t n)
    {
        // Checked before anything moves, so a failed read leaves the position alone. Bytes 34 12
        // read as two give 0x1234.
        if (available() < n)
            throw CsException(15);
        uint64_t v = 0;
        for (uint32_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(m_bytes[m_pos + i]) << (8 * i);
        m_pos += n;
        return v;
    }
    void put(const void* data, uint32_t n)
    {
        // Grows but never shrinks. With 4 bytes and position 6, writing 2 makes the size 8 with
        // bytes 4 and 5 zero; even a write of no bytes there extends the data to 6.
        if (m_bytes.size() < static_cast<size_t>(m_pos) + n)
            m_bytes.resize(static_cast<size_t>(m_pos) + n, 0);
        if (n)
            std::memcpy(m_bytes.data() + m_pos, data, n);
        m_pos += n;
    }
    void putLe(uint64_t v, uint32_t n)
    {
        // Room for the widest value, so n may be at most 8.
        unsigned char b[8];
        for (uint32_t i = 0; i < n; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        put(b, n);
    }
};
