#include "engines/wordprocessing/filters/TxtConverters.h"

#include <cstring>

#include "foundation/base/CsException.h"
#include "formats/storage/OcText.h"

namespace ORX {
namespace TxtFilter {

namespace {

const unsigned short kReplacement = 0xFFFD;

// Continuation bytes a lead byte expects; -1 for a byte that leads nothing
// (80-BF) and 0 for ASCII and for F8-FF, which the scan passes over.
int continuationCount(unsigned char b)
{
    if (b < 0x80)
        return 0;
    if (b < 0xC0)
        return -1;
    if (b < 0xE0)
        return 1;
    if (b < 0xF0)
        return 2;
    if (b < 0xF8)
        return 3;
    return 0;
}

// Decodes n structurally checked bytes; out holds at least n units.
uint32_t decodeUtf8(const unsigned char* p, uint32_t n, unsigned short* out)
{
    static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    uint32_t o = 0;
    uint32_t i = 0;
    while (i < n)
    {
        const unsigned char b = p[i];
        if (b < 0x80)
        {
            out[o++] = b;
            ++i;
            continue;
        }
        const int more = continuationCount(b);
        if (more <= 0 || static_cast<uint32_t>(more) >= n - i)
        {
            // F8-FF, passed over by the scan.
            out[o++] = kReplacement;
            ++i;
            continue;
        }
        uint32_t value = b & (0x3Fu >> more);
        for (int k = 1; k <= more; ++k)
            value = (value << 6) | (p[i + k] & 0x3Fu);
        i += 1u + static_cast<uint32_t>(more);
        if (value < kSmallest[more] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            out[o++] = kReplacement;
        else if (value >= 0x10000)
        {
            value -= 0x10000;
            out[o++] = static_cast<unsigned short>(0xD800 + (value >> 10));
            out[o++] = static_cast<unsigned short>(0xDC00 + (value & 0x3FF));
        }
        else
            out[o++] = static_cast<unsigned short>(value);
    }
    return o;
}

} // namespace

const unsigned short* Utf16UnicodeConverter::Convert(unsigned char* bytes, uint32_t count, uint32_t& outCount)
{
    unsigned short* units = reinterpret_cast<unsigned short*>(bytes);
    for (uint32_t i = 0; i < count; ++i)
    {
        const unsigned char first = bytes[2u * i], second = bytes[2u * i + 1u];
        const unsigned short u = m_bigEndian ? static_cast<unsigned short>((first << 8) | second)
                                             : static_cast<unsigned short>(first | (second << 8));
        std::memcpy(units + i, &u, 2);
    }
    outCount = count;
    return units;
}

uint32_t Utf8Converter::inspectUtf8(const unsigned char* bytes, uint32_t n, uint32_t& chars)
{
    chars = 0;
    uint32_t end = 0;
    int pending = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const unsigned char b = bytes[i];
        if (pending > 0)
        {
            if (b < 0x80 || b > 0xBF)
                return 0;
            if (--pending == 0)
            {
                ++chars;
                end = i + 1;
            }
            continue;
        }
        const int more = continuationCount(b);
        if (more < 0)
            return 0;
        if (b < 0x80)
        {
            ++chars;
            end = i + 1;
        }
        pending = more;
    }
    return end;
}

const unsigned short* Utf8Converter::Convert(unsigned char* bytes, uint32_t count, uint32_t& outCount)
{
    const unsigned char* work = bytes;
    uint32_t total = count;
    if (m_carried > 0)
    {
        total = m_carried + count;
        if (m_carry.size() < total)
            m_carry.resize(total);
        std::memcpy(m_carry.data() + m_carried, bytes, count);
        work = m_carry.data();
    }
    uint32_t chars = 0;
    const uint32_t end = inspectUtf8(work, total, chars);
    const uint32_t threshold = count == m_chunkSize ? (total >= 4 ? total - 4 : 0) : total;
    if (chars == 0 || end < threshold)
        throw CsException(1006);
    if (m_output.size() < end)
        m_output.resize(end);
    outCount = decodeUtf8(work, end, m_output.data());
    // The tail that begins a character continued in the next block.
    const uint32_t rest = total - end;
    if (rest > 0)
    {
        if (m_carry.size() < rest)
            m_carry.resize(rest);
        std::memmove(m_carry.data(), work + end, rest);
    }
    m_carried = rest;
    return m_output.data();
}

const unsigned short* VKFAnsiConverter::Convert(unsigned char* /*bytes*/, uint32_t count, uint32_t& outCount)
{
    m_buffer.m_length = count;
    m_buffer.m_encoding = CharacterEncoding_cp1252Ansi;
    m_buffer.convert(CharacterEncoding_utf16);
    outCount = count;
    return reinterpret_cast<const unsigned short*>(m_buffer.m_pBuffer);
}

bool holdsUtf8Text(FILE* file)
{
    // One pass in blocks. `need` continuation bytes are still due; the next
    // one must lie in lo..hi, which is narrower than 80-BF after E0, ED, F0
    // and F4, so that overlong forms, surrogates and values above U+10FFFF
    // do not pass.
    unsigned char block[16384];
    unsigned need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    bool high = false;
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const unsigned char b = block[i];
            if (need > 0)
            {
                if (b < lo || b > hi)
                    return false;
                --need;
                lo = 0x80;
                hi = 0xBF;
                continue;
            }
            if (b < 0x80)
                continue;
            high = true;
            if (b >= 0xC2 && b <= 0xDF)
                need = 1;
            else if (b >= 0xE0 && b <= 0xEF)
            {
                need = 2;
                if (b == 0xE0)
                    lo = 0xA0;
                else if (b == 0xED)
                    hi = 0x9F;
            }
            else if (b >= 0xF0 && b <= 0xF4)
            {
                need = 3;
                if (b == 0xF0)
                    lo = 0x90;
                else if (b == 0xF4)
                    hi = 0x8F;
            }
            else
                return false;
        }
    }
    return high && need == 0 && !std::ferror(file);
}

void detectType(FILE* file, bool& isUnicode, bool& isUtf8, bool& isBigEndian)
{
    std::fseek(file, 0, SEEK_SET);
    unsigned char head[2] = {0, 0};
    for (unsigned char& b : head)
    {
        const int c = std::fgetc(file);
        b = c == EOF ? 0 : static_cast<unsigned char>(c);
    }
    if (head[0] == 0xFF && head[1] == 0xFE)
    {
        isUnicode = true;
        isBigEndian = false;
        return;
    }
    if (head[0] == 0xFE && head[1] == 0xFF)
    {
        isUnicode = true;
        isBigEndian = true;
        return;
    }
    if (head[0] == 0xEF && head[1] == 0xBB)
    {
        if (std::fgetc(file) == 0xBF)
        {
            isUtf8 = true;
            return;
        }
        // Eight-bit text from the first byte, without the zero-byte test,
        // unless the whole file is UTF-8.
        std::fseek(file, 0, SEEK_SET);
        isUtf8 = holdsUtf8Text(file);
        std::fseek(file, 0, SEEK_SET);
        return;
    }
    std::fseek(file, 0, SEEK_SET);
    unsigned char sample[128];
    const size_t n = std::fread(sample, 1, sizeof sample, file);
    std::fseek(file, 0, SEEK_SET);
    // Text that is not UTF-16 is UTF-8 when all of it is well-formed UTF-8
    // beyond ASCII (as most text editors write it, without a signature),
    // else code page 1252.
    const auto eightBit = [&] {
        isUtf8 = holdsUtf8Text(file);
        std::fseek(file, 0, SEEK_SET);
    };
    if (n < 2)
        return eightBit();
    // UTF-16 text of Latin letters has a zero byte between two non-zero
    // ones in every unit: at odd offsets when little-endian, even ones when
    // big-endian.
    const size_t threshold = n / 10;
    size_t even = 0, odd = 0;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        if (sample[i] == 0 && sample[i - 1] != 0 && sample[i + 1] != 0)
        {
            if (i % 2 == 0)
                ++even;
            else
                ++odd;
            if (even >= threshold || odd >= threshold)
            {
                isUnicode = true;
                isBigEndian = even > odd;
                return;
            }
        }
    }
    eightBit();
}

} // namespace TxtFilter
} // namespace ORX
