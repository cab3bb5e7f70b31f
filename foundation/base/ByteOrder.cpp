#include "foundation/base/ByteOrder.h"

#include <cstring>
#include <limits>

namespace {

uint64_t readBits(const unsigned char* p, int bytes)
{
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void writeBits(uint64_t v, unsigned char* p, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        p[i] = static_cast<unsigned char>(v & 0xFF);
}

// Entry e is 2^(e - 127) for the biased exponents of a single; entry 0 is
// unused by normal numbers and kept at 0. All entries are exact doubles.
struct PowerTable
{
    double power[256];
    constexpr PowerTable() : power()
    {
        double p = 1.0;
        for (int e = 127; e < 256; ++e, p *= 2.0)
            power[e] = p;
        p = 0.5;
        for (int e = 126; e >= 1; --e, p *= 0.5)
            power[e] = p;
        power[0] = 0.0;
    }
};

constexpr PowerTable kPowers;

} // namespace

int16_t CsLeReadShort(const unsigned char* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(readBits(p, 2)));
}

uint16_t CsLeReadUnsignedShort(const unsigned char* p)
{
    return static_cast<uint16_t>(readBits(p, 2));
}

int32_t CsLeReadLong(const unsigned char* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(readBits(p, 4)));
}

uint32_t CsLeReadUnsignedLong(const unsigned char* p)
{
    return static_cast<uint32_t>(readBits(p, 4));
}

int64_t CsLeReadLongLong(const unsigned char* p)
{
    return static_cast<int64_t>(readBits(p, 8));
}

float CsLeReadFloat(const unsigned char* p)
{
    uint32_t bits = static_cast<uint32_t>(readBits(p, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double CsLeReadDouble(const unsigned char* p)
{
    uint64_t bits = readBits(p, 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float CsReadFloatFromByteArray(const unsigned char* array, uint32_t position)
{
    uint32_t v = static_cast<uint32_t>(readBits(array + position, 4));
    bool negative = (v >> 31) != 0;
    uint32_t e = (v >> 23) & 0xFF;
    uint32_t m = v & 0x7FFFFF;
    const double twoToMinus23 = 1.0 / 8388608.0;
    double value;
    if (e == 255)
        value = m == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    else if (e == 0)
        value = m * kPowers.power[1] * twoToMinus23; // 2^-126 x 2^-23 per mantissa step
    else
        value = kPowers.power[e] * (1.0 + m * twoToMinus23);
    return static_cast<float>(negative ? -value : value);
}

void CsLeWriteShort(int16_t value, unsigned char* p)
{
    writeBits(static_cast<uint16_t>(value), p, 2);
}

void CsLeWriteUnsignedShort(uint16_t value, unsigned char* p)
{
    writeBits(value, p, 2);
}

void CsLeWriteLong(int32_t value, unsigned char* p)
{
    writeBits(static_cast<uint32_t>(value), p, 4);
}

void CsLeWriteUnsignedLong(uint32_t value, unsigned char* p)
{
    writeBits(value, p, 4);
}

void CsLeWriteLongLong(int64_t value, unsigned char* p)
{
    writeBits(static_cast<uint64_t>(value), p, 8);
}

void CsLeWriteDouble(double value, unsigned char* p)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeBits(bits, p, 8);
}

void CsWriteLeWordToByteArray(unsigned char* array, uint16_t word, uint32_t position)
{
    array[position] = static_cast<unsigned char>(word & 0xFF);
    array[position + 1] = static_cast<unsigned char>(word >> 8);
}

void CsLeReadUnicodeChars(const unsigned char* source, int32_t byteLength, uint16_t* dest)
{
    for (int32_t i = 0; i + 1 < byteLength; i += 2)
    {
        uint16_t unit = CsLeReadUnsignedShort(source + i);
        if (unit == 0)
            return;
        dest[i / 2] = unit;
    }
}

void CsLeWriteUnicodeChars(const uint16_t* source, int32_t count, unsigned char* dest)
{
    for (int32_t i = 0; i < count; ++i)
        CsWriteLeWordToByteArray(dest, source[i], static_cast<uint32_t>(i) * 2);
}

uint16_t CsSwapUint2(uint16_t v)
{
    return static_cast<uint16_t>((v >> 8) | (v << 8));
}

uint32_t CsSwapUint4(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

uint16_t CsMakeUint2(uint16_t high, uint16_t low)
{
    return static_cast<uint16_t>(((high & 0xFF) << 8) | (low & 0xFF));
}

double CsMakeFlt8(uint32_t high, uint32_t low)
{
    uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
