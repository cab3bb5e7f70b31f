#pragma once
#include <cstdint>

// C-style functions over zero-terminated arrays of 16-bit code units, used by
// the binary-format libraries in place of the C library's wide-string
// functions (wchar_t is 32 bits here). None of them allocates; destinations
// are provided by the caller and must be large enough as stated.

// Number of units before the first zero unit; p must not be null.
uint32_t _ChWcslen(const unsigned short* p);
// Number of 32-bit characters before the first zero value.
uint32_t _ChWcslenA(const wchar_t* p);
// Compares unit by unit as unsigned values: -1, 0 or 1. A proper prefix sorts first.
int _ChWcscmp(const unsigned short* a, const unsigned short* b);
// Copies the units and the terminating zero; returns dst.
unsigned short* _ChWcscpy(unsigned short* dst, const unsigned short* src);
// Copies at most n units, stopping early at a zero unit of src, then always
// writes one zero unit after the last unit copied: dst needs n + 1 units.
unsigned short* _ChWcsncpy(unsigned short* dst, const unsigned short* src, uint32_t n);
// Widens up to n bytes (0..255) into units. Stops at a zero byte, storing the
// zero and returning its index; returns n with no terminator when no zero
// byte came within n bytes.
uint32_t _ChMbstowcs(unsigned short* dst, const char* src, uint32_t n);

// Widens each unit up to and including the terminator; returns dst.
wchar_t* ChCHAR2ToWchar(wchar_t* dst, const unsigned short* src);
// Widens exactly n units (none when n <= 0); writes a terminator only when n is 0.
wchar_t* ChCHAR2ToWcharWithLen(wchar_t* dst, const unsigned short* src, int32_t n);
// Narrows each character, terminator included, to its low 16 bits; returns dst.
unsigned short* WcharToChCHAR2(unsigned short* dst, const wchar_t* src);
// Narrows exactly n characters (none when n <= 0); writes a terminator only when n is 0.
unsigned short* WcharToChCHAR2WithLen(unsigned short* dst, const wchar_t* src, int32_t n);

// Radix 10: the signed value in decimal; radix 16: the 32-bit pattern in
// lower-case hexadecimal; any other radix: an empty text. The buffer needs
// 12 bytes. Returns buf.
char* _ChItoa(int32_t value, char* buf, int radix);
// a..z become A..Z; every other value (including everything above 0xFF) is
// returned unchanged.
unsigned short _ChTowupper(unsigned short c);
