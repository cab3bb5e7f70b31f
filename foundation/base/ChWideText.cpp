/*
 * Measures, compares, copies and converts zero-terminated 16-bit text, one unit at a time and
 * without decoding surrogate pairs. Functions without a count run to the terminator, so their
 * sources must have one.
 */
#include "foundation/base/ChWideText.h"

#include <cinttypes>
#include <cstdio>

uint32_t _ChWcslen(const unsigned short* p)
{
    uint32_t n = 0;
    while (p[n])
        ++n;
    return n;
}

uint32_t _ChWcslenA(const wchar_t* p)
{
    uint32_t n = 0;
    while (p[n])
        ++n;
    return n;
}

int _ChWcscmp(const unsigned short* a, const unsigned short* b)
{
    for (;; ++a, ++b)
    {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        // The units are equal here, so testing one of them for zero is enough to know that both
        // texts have ended.
        if (*a == 0)
            return 0;
    }
}

unsigned short* _ChWcscpy(unsigned short* dst, const unsigned short* src)
{
    unsigned short* d = dst;
    while ((*d++ = *src++) != 0)
    {
    }
    return dst;
}

unsigned short* _ChWcsncpy(unsigned short* dst, const unsigned short* src, uint32_t n)
{
    uint32_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    // Here i is n or the index of the zero in src: "abc" with n = 2 stores a, b and a zero.
    dst[i] = 0;
    return dst;
}

uint32_t _ChMbstowcs(unsigned short* dst, const char* src, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        // The unsigned cast prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
        dst[i] = static_cast<unsigned char>(src[i]);
        if (dst[i] == 0)
            return i;
    }
    return n;
}

wchar_t* ChCHAR2ToWchar(wchar_t* dst, const unsigned short* src)
{
    wchar_t* d = dst;
    while ((*d++ = static_cast<wchar_t>(*src++)) != 0)
    {
    }
    return dst;
}

wchar_t* ChCHAR2ToWcharWithLen(wchar_t* dst, const unsigned short* src, int32_t n)
{
    if (n == 0)
        dst[0] = 0;
    // A zero unit does not end this loop; exactly n units are converted.
    for (int32_t i = 0; i < n; ++i)
        dst[i] = static_cast<wchar_t>(src[i]);
    return dst;
}

static unsigned short low16(wchar_t c)
{
    // Higher bits are dropped, so 0x1F600 becomes 0xF600.
    return static_cast<unsigned short>(static_cast<uint32_t>(c) & 0xFFFFu);
}

unsigned short* WcharToChCHAR2(unsigned short* dst, const wchar_t* src)
{
    unsigned short* d = dst;
    while ((*d++ = low16(*src++)) != 0)
    {
    }
    return dst;
}

unsigned short* WcharToChCHAR2WithLen(unsigned short* dst, const wchar_t* src, int32_t n)
{
    if (n == 0)
        dst[0] = 0;
    for (int32_t i = 0; i < n; ++i)
        dst[i] = low16(src[i]);
    return dst;
}

char* _ChItoa(int32_t value, char* buf, int radix)
{
    // Twelve bytes hold the longest result, "-2147483648", with its terminator. The unsigned cast
    // for radix 16 makes -1 print as ffffffff.
    if (radix == 10)
        std::snprintf(buf, 12, "%" PRId32, value);
    else if (radix == 16)
        std::snprintf(buf, 12, "%" PRIx32, static_cast<uint32_t>(value));
    else
        buf[0] = 0;
    return buf;
}

unsigned short _ChTowupper(unsigned short c)
{
    // The "C" locale maps only the ASCII letters; larger values never reach
    // the C library, whose toupper is undefined above 0xFF.
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned short>(c - ('a' - 'A'));
    return c;
}
