#pragma once
// Little-endian fields decoded in order from record bytes already read, so
// that a record's fixed fields take one stream read instead of one each. The
// caller reads at least as many bytes as it decodes.
#include <cstdint>
#include <cstring>

class XlFieldCursor
{
public:
    explicit XlFieldCursor(const unsigned char* bytes) : m_p(bytes) {}

    uint8_t u8() { return *m_p++; }
    uint16_t u16()
    {
        const uint16_t v = static_cast<uint16_t>(m_p[0] | m_p[1] << 8);
        m_p += 2;
        return v;
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    uint32_t u32()
    {
        const uint32_t v = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16 | uint32_t(m_p[3]) << 24;
        m_p += 4;
        return v;
    }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    double f64()
    {
        const uint64_t low = u32();
        const uint64_t bits = low | uint64_t(u32()) << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void skip(unsigned n) { m_p += n; }

private:
    const unsigned char* m_p;
};
