#include "foundation/base/ChCharSet.h"

#include <cstring>

void ChStripControlChars(unsigned short* p, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
    {
        unsigned short c = p[i];
        if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0B && c != 0x0D) || c == 0x7F)
            p[i] = 0xFFFD;
    }
}

void ChModifyMSUserDefinedChars(unsigned short* p, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] >= 0xF000 && p[i] <= 0xF0FF)
            p[i] = static_cast<unsigned short>(p[i] - 0xF000);
}

// Code page 1252's characters for 0x80-0x9F; the five bytes the code page leaves undefined become U+FFFD.
static const unsigned short kAnsiHigh[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

void ChConvertANSICharactersToUnicode(unsigned short* p, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (p[i] >= 0x80 && p[i] <= 0x9F)
            p[i] = kAnsiHigh[p[i] - 0x80];
}

void ChMapTextByCharacterEncoding(CharacterEncodingEnums encoding, const unsigned char* src,
                                  unsigned short* dst, uint32_t len, bool keepControls)
{
    if (len == 0xFFFFFFFFu)
        len = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(src)));
    for (uint32_t i = 0; i < len; ++i)
        dst[i] = src[i];
    if (encoding == CharacterEncoding_cp1252Ansi || encoding == CharacterEncoding_default)
        ChConvertANSICharactersToUnicode(dst, len);
    if (!keepControls)
        ChStripControlChars(dst, len);
}

uint32_t ChMapTextByCharacterEncoding2(CharacterEncodingEnums encoding, const unsigned char* src,
                                       uint32_t len, unsigned short* dst, uint32_t /*capacity*/,
                                       bool keepControls)
{
    if (!dst)
        return len;
    if (len == 0xFFFFFFFFu)
        len = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(src)));
    ChMapTextByCharacterEncoding(encoding, src, dst, len, keepControls);
    return len;
}

CharacterEncodingEnums ChEncodingForCharset(CharSetEnums charset)
{
    switch (charset)
    {
    case CharSet_default: return CharacterEncoding_default;
    case CharSet_symbol: return CharacterEncoding_cp100Symbol;
    case CharSet_macintoshLatin: return CharacterEncoding_cp10000MacintoshRoman;
    case CharSet_shiftJis: return CharacterEncoding_cp932ShiftJis;
    case CharSet_hangeul: return CharacterEncoding_cp949Hangul;
    case CharSet_johab: return CharacterEncoding_cp1361Johab;
    case CharSet_gb2312: return CharacterEncoding_cp936GB;
    case CharSet_chineseBig5: return CharacterEncoding_cp950Big5;
    case CharSet_greek: return CharacterEncoding_cp1253Greek;
    case CharSet_turkish: return CharacterEncoding_cp1254Turkish;
    case CharSet_vietnamese: return CharacterEncoding_cp1258Vietnamese;
    case CharSet_hebrew: return CharacterEncoding_cp1255Hebrew;
    case CharSet_arabic: return CharacterEncoding_cp1256Arabic;
    case CharSet_baltic: return CharacterEncoding_cp1257Baltic;
    case CharSet_russian: return CharacterEncoding_cp1251Russian;
    case CharSet_thai: return CharacterEncoding_cp874Thai;
    case CharSet_easternEuropean: return CharacterEncoding_cp1250EasternEuropean;
    case CharSet_oem: return CharacterEncoding_oem;
    default: return CharacterEncoding_cp1252Ansi;
    }
}

void ChMapTextByCharset(CharSetEnums charset, const unsigned char* src, unsigned short* dst, uint32_t len)
{
    ChMapTextByCharacterEncoding(ChEncodingForCharset(charset), src, dst, len, true);
}
