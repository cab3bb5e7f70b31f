#pragma once
#include <cstdint>

// Encoding of stored 8-bit or 16-bit text, numbered by the Windows code page
// where there is one. Declared in byte order of the names under which the
// encoding dictionary spells them (its name table is searched by strcmp).
enum CharacterEncodingEnums : int32_t
{
    CharacterEncoding_compressedUTF16 = 2,
    CharacterEncoding_cp037EBCDIC = 37,
    CharacterEncoding_cp10000MacintoshRoman = 10000,
    CharacterEncoding_cp10001MacintoshJapanese = 10001,
    CharacterEncoding_cp10006MacintoshGreek1 = 10006,
    CharacterEncoding_cp10007MacintoshCyrillic = 10007,
    CharacterEncoding_cp10029MacintoshLatin2 = 10029,
    CharacterEncoding_cp10079MacintoshIcelandic = 10079,
    CharacterEncoding_cp10081MacintoshTurkish = 10081,
    CharacterEncoding_cp100Symbol = 100,
    CharacterEncoding_cp1026EBCDIC = 1026,
    CharacterEncoding_cp1200Unicode = 1200,
    CharacterEncoding_cp1250EasternEuropean = 1250,
    CharacterEncoding_cp1251Russian = 1251,
    CharacterEncoding_cp1252Ansi = 1252,
    CharacterEncoding_cp1253Greek = 1253,
    CharacterEncoding_cp1254Turkish = 1254,
    CharacterEncoding_cp1255Hebrew = 1255,
    CharacterEncoding_cp1256Arabic = 1256,
    CharacterEncoding_cp1257Baltic = 1257,
    CharacterEncoding_cp1258Vietnamese = 1258,
    CharacterEncoding_cp1361Johab = 1361,
    CharacterEncoding_cp42ActSymbol = 42,
    CharacterEncoding_cp437MSDOS_US = 437,
    CharacterEncoding_cp500EBCDIC500 = 500,
    CharacterEncoding_cp708ArabicASMO708 = 708,
    CharacterEncoding_cp709ArabicASMO449 = 709,
    CharacterEncoding_cp710TransparentArabic = 710,
    CharacterEncoding_cp720TransparentASMO = 720,
    CharacterEncoding_cp737Greek = 737,
    CharacterEncoding_cp775Baltic = 775,
    CharacterEncoding_cp850MSDOSLatin1 = 850,
    CharacterEncoding_cp852MSDOSLatin2 = 852,
    CharacterEncoding_cp855IBMCyrillic = 855,
    CharacterEncoding_cp857IBMTurkish = 857,
    CharacterEncoding_cp860MSDOSPortuguese = 860,
    CharacterEncoding_cp861MSDOSIcelandic = 861,
    CharacterEncoding_cp862Hebrew = 862,
    CharacterEncoding_cp863MSDOSCanadianFrench = 863,
    CharacterEncoding_cp864Arabic = 864,
    CharacterEncoding_cp864MSDOSNordic = 865, // the stored name says 864; the code page is 865
    CharacterEncoding_cp866MSDOSRussian = 866,
    CharacterEncoding_cp869IBMModernGreek = 869,
    CharacterEncoding_cp874Thai = 874,
    CharacterEncoding_cp875EBCDIC = 875,
    CharacterEncoding_cp932ShiftJis = 932,
    CharacterEncoding_cp936GB = 936,
    CharacterEncoding_cp949Hangul = 949,
    CharacterEncoding_cp950Big5 = 950,
    CharacterEncoding_default = 3,
    CharacterEncoding_none = 0,
    CharacterEncoding_oem = 4,
    CharacterEncoding_utf16 = 1,
};

// Character set of a Windows font (the charset byte of a logical font),
// declared in byte order of the character-set dictionary's names.
enum CharSetEnums : int32_t
{
    CharSet_ansi = 0,
    CharSet_arabic = 178,
    CharSet_baltic = 186,
    CharSet_chineseBig5 = 136,
    CharSet_cyrillic = 89,
    CharSet_default = 1,
    CharSet_easternEuropean = 238,
    CharSet_gb2312 = 134,
    CharSet_greek = 161,
    CharSet_hangeul = 129,
    CharSet_hebrew = 177,
    CharSet_johab = 130,
    CharSet_macintoshJapanese = 78,
    CharSet_macintoshLatin = 77,
    CharSet_oem = 255,
    CharSet_preWindowsDOS = 254,
    CharSet_russian = 204,
    CharSet_shiftJis = 128,
    CharSet_symbol = 2,
    CharSet_thai = 222,
    CharSet_turkish = 162,
    CharSet_vietnamese = 163,
};

// In-place repairs over n units of a 16-bit array.

// 0x00-0x08, 0x0C, 0x0E-0x1F and 0x7F become U+FFFD; tab, line feed,
// vertical tab, carriage return and everything else stay.
void ChStripControlChars(unsigned short* p, uint32_t n);
// U+F000-U+F0FF (the private-use range of symbol fonts) become U+0000-U+00FF.
void ChModifyMSUserDefinedChars(unsigned short* p, uint32_t n);
// 0x80-0x9F become what Windows-1252 assigns there, except 0x80, 0x8E and
// 0x9E, which like the unassigned positions become U+FFFD.
void ChConvertANSICharactersToUnicode(unsigned short* p, uint32_t n);

// Widens len bytes (len 0xFFFFFFFF: strlen of src) into len units of dst.
// Encodings 1252 and 3 (default) then get the Windows-1252 repair of
// 0x80-0x9F; control characters are stripped unless keepControls. Other
// encodings are widened only. No terminator is written.
void ChMapTextByCharacterEncoding(CharacterEncodingEnums encoding, const unsigned char* src,
                                  unsigned short* dst, uint32_t len, bool keepControls);
// With a null dst returns len unchanged (to size a buffer). Otherwise as
// above and returns the number of units written; the capacity is not
// consulted, the caller provides room for len units.
uint32_t ChMapTextByCharacterEncoding2(CharacterEncodingEnums encoding, const unsigned char* src,
                                       uint32_t len, unsigned short* dst, uint32_t capacity,
                                       bool keepControls);
// Chooses the encoding for a font charset (unknown charsets give 1252) and
// maps len bytes with control characters kept.
void ChMapTextByCharset(CharSetEnums charset, const unsigned char* src, unsigned short* dst, uint32_t len);
// The encoding ChMapTextByCharset uses for a charset.
CharacterEncodingEnums ChEncodingForCharset(CharSetEnums charset);
