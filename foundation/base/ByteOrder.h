#pragma once
#include <cstdint>

// Little-endian access to the numbers of the binary formats. Every function
// assembles or splits its value byte by byte, so any position works whatever
// its alignment. None of them checks lengths: the caller guarantees that the
// bytes exist.

int16_t CsLeReadShort(const unsigned char* p);
uint16_t CsLeReadUnsignedShort(const unsigned char* p);
int32_t CsLeReadLong(const unsigned char* p);
uint32_t CsLeReadUnsignedLong(const unsigned char* p);
int64_t CsLeReadLongLong(const unsigned char* p);
// The floating-point readers copy the stored bit pattern unchanged.
float CsLeReadFloat(const unsigned char* p);
double CsLeReadDouble(const unsigned char* p);

// Decodes the single stored at array + position arithmetically instead of
// reinterpreting memory. Equals CsLeReadFloat except that every NaN comes back
// as a quiet NaN.
float CsReadFloatFromByteArray(const unsigned char* array, uint32_t position);

void CsLeWriteShort(int16_t value, unsigned char* p);
void CsLeWriteUnsignedShort(uint16_t value, unsigned char* p);
void CsLeWriteLong(int32_t value, unsigned char* p);
void CsLeWriteUnsignedLong(uint32_t value, unsigned char* p);
void CsLeWriteLongLong(int64_t value, unsigned char* p);
void CsLeWriteDouble(double value, unsigned char* p);

// Low byte at array + position, high byte after it.
void CsWriteLeWordToByteArray(unsigned char* array, uint16_t word, uint32_t position);

// Copies the 16-bit little-endian units of the first byteLength bytes of
// source (an odd last byte is ignored) to dest until a zero unit, which is
// neither stored nor replaced by a terminator. dest needs byteLength / 2 units.
void CsLeReadUnicodeChars(const unsigned char* source, int32_t byteLength, uint16_t* dest);
// Writes count units as 2 x count little-endian bytes, zero units included.
void CsLeWriteUnicodeChars(const uint16_t* source, int32_t count, unsigned char* dest);

uint16_t CsSwapUint2(uint16_t v);
uint32_t CsSwapUint4(uint32_t v);
// (high & 0xFF) * 256 + (low & 0xFF).
uint16_t CsMakeUint2(uint16_t high, uint16_t low);
// The double whose IEEE bit pattern is high:low (no conversion of values).
double CsMakeFlt8(uint32_t high, uint32_t low);
