#pragma once
#include "foundation/base/ChAutoPointable.h"

#include <cstdint>

// Counted, zero-terminated text of 16-bit code units with explicit capacity.
// Engine code reads m_pBuffer and m_ulCount directly. Invariants: the buffer
// is null exactly when m_ulSize is 0 (and then the count is 0); otherwise
// m_ulCount < m_ulSize, the unit at m_ulCount is 0, and m_ulSize is a
// multiple of 64 that never shrinks. Growth is linear in steps of 64 units.
// A failed allocation leaves the string as it was.
class CsString : public ChAutoPointable
{
public:
    CsString() : m_pBuffer(nullptr), m_ulCount(0), m_ulSize(0) {}
    CsString(const CsString& other);
    CsString& operator=(const CsString& other);
    ~CsString() override;

    // Room for n units plus the terminator: grows to the smallest multiple
    // of 64 strictly greater than n + 1 unless n + 1 < m_ulSize.
    void reserve(uint32_t n);
    // Sets the count to n and writes a terminator there; units between the
    // old and the new count keep what the buffer held.
    void setCount(uint32_t n);
    // Truncates to n units; nothing happens when n is greater than the count.
    void erase(uint32_t n);
    // Count 0 and every unit of the buffer zeroed; the buffer stays.
    void clear();

    void append(unsigned short c);
    // Null p appends nothing. The units are copied up to the first zero unit
    // of p, but the count still grows by n.
    void append(const unsigned short* p, uint32_t n);
    void append(const unsigned short* p);
    // Each byte becomes the unit of the same value (no code page).
    void append(const char* p, uint32_t n);
    void append(const char* p);
    // Each 32-bit value keeps its low 16 bits.
    void append(const wchar_t* p, uint32_t n);
    void append(const wchar_t* p);
    // Appends the other string's units; this string gets a buffer even when
    // the other has none.
    void append(const CsString& other);

    // A new heap string equal to this one, owned by the caller.
    CsString* clone() const;

    bool operator==(const CsString& other) const;
    // p must not be null.
    bool operator==(const unsigned short* p) const;
    // Each byte compared as its value 0..255; p must not be null.
    bool operator==(const char* p) const;

    unsigned short* m_pBuffer;
    uint32_t m_ulCount;
    uint32_t m_ulSize;

private:
    // Grows for n like reserve, but hands back the replaced buffer (or null)
    // instead of freeing it, so a source inside it stays readable.
    unsigned short* growKeepOld(uint32_t n);
};

// Searches return 0xFFFFFFFF when nothing is found.
const uint32_t CsStringNotFound = 0xFFFFFFFFu;

// First index i, from <= i < min(to + 1, count), with unit c; to + 1 wraps in
// 32 bits, so to = 0xFFFFFFFF finds nothing.
uint32_t find(const CsString& s, unsigned short c, uint32_t from, uint32_t to);
// As above with to = count - 1 (0 for an empty string).
uint32_t find(const CsString& s, unsigned short c, uint32_t from);
// First index in [from, min(to + 1, count)) whose unit is any unit of set.
uint32_t findChar(const CsString& s, const CsString& set, uint32_t from, uint32_t to);
// Searches downwards from `from` to `to` (compared as signed 32-bit values)
// for a unit of set.
uint32_t findChar_reverse(const CsString& s, const CsString& set, uint32_t from, uint32_t to);
// Replaces units from..to inclusive by t; to = from - 1 inserts t at from.
// Requires from <= to + 1 <= count.
void replace(CsString& s, uint32_t from, uint32_t to, const CsString& t);
// Inserts t at index at (at <= count).
void insert(CsString& s, uint32_t at, const CsString& t);
// Upper-cases every unit with _ChTowupper.
void toupper(CsString& s);

// The 8-bit sibling of CsString: same growth rule, but growth copies the old
// bytes by count, zero bytes included.
class CsString8 : public ChAutoPointable
{
public:
    CsString8() : m_pBuffer(nullptr), m_ulCount(0), m_ulSize(0) {}
    CsString8(const CsString8&) = delete;
    CsString8& operator=(const CsString8&) = delete;
    ~CsString8() override;

    void reserve(uint32_t n);
    void append(const char* p, uint32_t n);
    void append(const char* p);

    char* m_pBuffer;
    uint32_t m_ulCount;
    uint32_t m_ulSize;
};
