/*
 * Implements a growable string of 16-bit units and a byte-sized counterpart, with searching and
 * editing as free functions that work directly on the fields. An append checks the new count with
 * addCount, makes room, copies the units and then stores the count and terminator. The count
 * leaves out the terminator, the size is the allocated length, and the buffer may be null while
 * both are 0, so code must reserve before it writes.
 */
#include "foundation/base/CsString.h"

#include "foundation/base/ChWideText.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// Capacity for n units plus the terminator: the smallest multiple of 64
// strictly greater than n + 1. A size that 32 bits cannot count is treated
// as an allocation failure.
uint32_t grownCapacity(uint32_t n)
{
    // Clearing the low six bits rounds n + 1 down to a multiple of 64, and adding 64 lifts it past
    // that: n = 62 gives 64, n = 63 gives 128. The 64-bit sum cannot wrap before the check.
    uint64_t cap = ((uint64_t(n) + 1) & ~uint64_t(63)) + 64;
    if (cap > 0xFFFFFFFFu)
        throw std::bad_alloc();
    return static_cast<uint32_t>(cap);
}

bool needsGrowth(uint32_t n, uint32_t size)
{
    // The test is strict: a size of 64 is enough for n = 62, but n = 63 grows the array.
    return !(uint64_t(n) + 1 < size);
}

// count + n, refusing a sum that wraps in 32 bits.
uint32_t addCount(uint32_t count, uint32_t n)
{
    uint64_t sum = uint64_t(count) + n;
    // The top value is refused too, so a count plus its terminator still fits in 32 bits.
    if (sum >= 0xFFFFFFFFu)
        throw std::bad_alloc();
    return static_cast<uint32_t>(sum);
}

} // namespace

CsString::CsString(const CsString& other) : m_pBuffer(nullptr), m_ulCount(0), m_ulSize(0)
{
    append(other);
}

CsString& CsString::operator=(const CsString& other)
{
    // Without this test, self-assignment would clear the text before copying it.
    if (this != &other)
    {
        clear();
        append(other);
    }
    return *this;
}

CsString::~CsString()
{
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_ulCount = 0;
    m_ulSize = 0;
}

// Hands the replaced buffer to the caller, who must free it; null means that nothing was replaced.
// The new array is allocated before any field changes, so a failed allocation leaves the string as
// it was.
unsigned short* CsString::growKeepOld(uint32_t n)
{
    if (!needsGrowth(n, m_ulSize))
        return nullptr;
    uint32_t cap = grownCapacity(n);
    unsigned short* fresh = new unsigned short[cap]();
    if (m_ulCount != 0)
        _ChWcsncpy(fresh, m_pBuffer, m_ulCount);
    unsigned short* old = m_pBuffer;
    m_pBuffer = fresh;
    m_ulSize = cap;
    return old;
}

void CsString::reserve(uint32_t n)
{
    // When no growth was needed this deletes null, which does nothing.
    delete[] growKeepOld(n);
}

void CsString::setCount(uint32_t n)
{
    // This test is looser than the one in reserve and lets the terminator use the last unit: with
    // a size of 64, n = 63 stays and n = 64 grows.
    if (m_ulSize <= n)
        reserve(n);
    m_ulCount = n;
    m_pBuffer[n] = 0;
}

// Keeps the first n units and drops the rest; an n above the count changes nothing.
void CsString::erase(uint32_t n)
{
    if (n > m_ulCount)
        return;
    // A string with no buffer has size 0, so this also gives it one before the terminator is
    // written.
    reserve(addCount(n, 1));
    m_ulCount = n;
    m_pBuffer[n] = 0;
}

// Zeroes the whole array but keeps it, so later appends can reuse the capacity.
void CsString::clear()
{
    m_ulCount = 0;
    if (m_pBuffer)
        std::memset(m_pBuffer, 0, sizeof(unsigned short) * m_ulSize);
}

void CsString::append(unsigned short c)
{
    uint32_t count = addCount(m_ulCount, 1);
    reserve(count);
    m_pBuffer[m_ulCount] = c;
    m_ulCount = count;
    m_pBuffer[count] = 0;
}

void CsString::append(const unsigned short* p, uint32_t n)
{
    if (!p)
        return;
    uint32_t count = addCount(m_ulCount, n);
    // p may point into this string's own buffer: free the old one only after copying.
    std::unique_ptr<unsigned short[]> old(growKeepOld(count));
    if (n != 0)
        _ChWcsncpy(m_pBuffer + m_ulCount, p, n);
    m_ulCount = count;
    m_pBuffer[count] = 0;
}

void CsString::append(const unsigned short* p)
{
    if (p)
        append(p, _ChWcslen(p));
}

void CsString::append(const char* p, uint32_t n)
{
    if (!p)
        return;
    uint32_t count = addCount(m_ulCount, n);
    reserve(count);
    // Each byte becomes the unit of the same value, with no decoding; zero bytes within n are
    // copied and counted.
    for (uint32_t i = 0; i < n; ++i)
        m_pBuffer[m_ulCount + i] = static_cast<unsigned char>(p[i]);
    m_ulCount = count;
    m_pBuffer[count] = 0;
}

void CsString::append(const char* p)
{
    if (p)
    {
        size_t n = std::strlen(p);
        // The length must be checked before the cast below, which would drop its upper bits.
        if (n >= 0xFFFFFFFFu)
            throw std::bad_alloc();
        append(p, static_cast<uint32_t>(n));
    }
}

void CsString::append(const wchar_t* p, uint32_t n)
{
    if (!p)
        return;
    uint32_t count = addCount(m_ulCount, n);
    reserve(count);
    for (uint32_t i = 0; i < n; ++i)
        m_pBuffer[m_ulCount + i] = static_cast<unsigned short>(static_cast<uint32_t>(p[i]) & 0xFFFFu);
    m_ulCount = count;
    m_pBuffer[count] = 0;
}

void CsString::append(const wchar_t* p)
{
    if (p)
        append(p, _ChWcslenA(p));
}

void CsString::append(const CsString& other)
{
    // A source without a buffer adds no text, but reserve still makes sure this string has a
    // buffer afterwards.
    if (other.m_pBuffer)
        append(other.m_pBuffer, other.m_ulCount);
    else
        reserve(m_ulCount);
}

// The caller owns the result. The unique_ptr frees the copy if append throws.
CsString* CsString::clone() const
{
    std::unique_ptr<CsString> copy(new CsString);
    copy->append(*this);
    return copy.release();
}

bool CsString::operator==(const CsString& other) const
{
    if (m_ulCount != other.m_ulCount)
        return false;
    // Two empty strings are equal without memcmp, as either buffer may be null.
    return m_ulCount == 0 || std::memcmp(m_pBuffer, other.m_pBuffer, m_ulCount * sizeof(unsigned short)) == 0;
}

bool CsString::operator==(const unsigned short* p) const
{
    uint32_t i = 0;
    // The zero test stops the loop at the end of a shorter p. A longer p fails at the return:
    // "abc" against "abcd" finds d where the terminator should be.
    for (; i < m_ulCount; ++i)
        if (p[i] == 0 || p[i] != m_pBuffer[i])
            return false;
    return p[i] == 0;
}

bool CsString::operator==(const char* p) const
{
    uint32_t i = 0;
    for (; i < m_ulCount; ++i)
        if (p[i] == 0 || static_cast<unsigned char>(p[i]) != m_pBuffer[i])
            return false;
    return p[i] == 0;
}

// ---- free functions ----

uint32_t find(const CsString& s, unsigned short c, uint32_t from, uint32_t to)
{
    uint32_t end = to + 1; // wraps on purpose: to = 0xFFFFFFFF searches nothing
    if (end > s.m_ulCount)
        end = s.m_ulCount;
    for (uint32_t i = from; i < end; ++i)
        if (s.m_pBuffer[i] == c)
            return i;
    return CsStringNotFound;
}

uint32_t find(const CsString& s, unsigned short c, uint32_t from)
{
    // The last index is inclusive. For an empty string it is 0, and the other overload then cuts
    // its end to the count, so nothing is read.
    return find(s, c, from, s.m_ulCount ? s.m_ulCount - 1 : 0);
}

static bool inSet(unsigned short c, const CsString& set)
{
    for (uint32_t k = 0; k < set.m_ulCount; ++k)
        if (set.m_pBuffer[k] == c)
            return true;
    return false;
}

uint32_t findChar(const CsString& s, const CsString& set, uint32_t from, uint32_t to)
{
    uint32_t end = to + 1;
    if (end > s.m_ulCount)
        end = s.m_ulCount;
    for (uint32_t i = from; i < end; ++i)
        if (inSet(s.m_pBuffer[i], set))
            return i;
    return CsStringNotFound;
}

// Scans downwards from the higher index, from, to the lower one, to, both inclusive.
uint32_t findChar_reverse(const CsString& s, const CsString& set, uint32_t from, uint32_t to)
{
    // The int32_t casts turn 0xFFFFFFFF into -1: as from it finds nothing, as to it means 0.
    // Signed 64-bit counters let i drop below 0 and end the loop.
    int64_t i = static_cast<int32_t>(from);
    int64_t last = static_cast<int32_t>(to);
    // A start at or past the count would read outside the text: start at the last unit.
    if (i >= int64_t(s.m_ulCount))
        i = int64_t(s.m_ulCount) - 1;
    if (last < 0)
        last = 0;
    for (; i >= last; --i)
        if (inSet(s.m_pBuffer[i], set))
            return static_cast<uint32_t>(i);
    return CsStringNotFound;
}

void replace(CsString& s, uint32_t from, uint32_t to, const CsString& t)
{
    // Growing s could free the buffer that t is read from, and moving the tail could overwrite it,
    // so a string used as its own replacement is copied first.
    if (&s == &t)
    {
        CsString copy(t);
        replace(s, from, to, copy);
        return;
    }
    // Requires from <= to + 1 <= count; anything else would move units
    // outside the text, so it changes nothing.
    uint32_t end = to + 1; // wraps: to = from - 1 with from = 0 inserts at 0
    if (from > end || end > s.m_ulCount)
        return;
    // Replacing units 1 to 2 of "abcdef" with "XYZ" gives end 3, removed 2, count 7 and a tail of
    // 4 units, and the result is "aXYZdef".
    uint32_t removed = end - from;
    uint32_t tc = t.m_ulCount;
    uint32_t count = addCount(s.m_ulCount - removed, tc);
    s.reserve(addCount(count, 1));
    uint32_t tail = s.m_ulCount - end + 1; // through the terminator
    // The tail must move before t is written over its old place, and the two areas may overlap,
    // hence memmove.
    std::memmove(s.m_pBuffer + from + tc, s.m_pBuffer + end, sizeof(unsigned short) * tail);
    if (tc)
        std::memcpy(s.m_pBuffer + from, t.m_pBuffer, sizeof(unsigned short) * tc);
    s.m_ulCount = count;
}

void insert(CsString& s, uint32_t at, const CsString& t)
{
    if (&s == &t)
    {
        CsString copy(t);
        insert(s, at, copy);
        return;
    }
    // A position equal to the count is allowed and appends.
    if (at > s.m_ulCount) // outside the text: nothing to do
        return;
    uint32_t tc = t.m_ulCount;
    uint32_t count = addCount(s.m_ulCount, tc);
    s.reserve(count);
    // The extra unit carries the terminator along: inserting "bc" at 1 in "ad" moves d and the
    // zero up by two.
    std::memmove(s.m_pBuffer + at + tc, s.m_pBuffer + at, sizeof(unsigned short) * (s.m_ulCount - at + 1));
    if (tc)
        std::memcpy(s.m_pBuffer + at, t.m_pBuffer, sizeof(unsigned short) * tc);
    s.m_ulCount = count;
}

void toupper(CsString& s)
{
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        s.m_pBuffer[i] = _ChTowupper(s.m_pBuffer[i]);
}

// ---- CsString8 ----

CsString8::~CsString8()
{
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_ulCount = 0;
    m_ulSize = 0;
}

void CsString8::reserve(uint32_t n)
{
    if (!needsGrowth(n, m_ulSize))
        return;
    uint32_t cap = grownCapacity(n);
    char* fresh = new char[cap]();
    // Copying goes by count, so zero bytes inside the text survive, and the zero-filled remainder
    // supplies the terminator.
    if (m_ulCount != 0)
        std::memcpy(fresh, m_pBuffer, m_ulCount);
    delete[] m_pBuffer;
    m_pBuffer = fresh;
    m_ulSize = cap;
}

// The bytes at p must lie outside this string's buffer, because reserve may free the old array
// before they are copied.
void CsString8::append(const char* p, uint32_t n)
{
    if (!p)
        return;
    uint32_t count = addCount(m_ulCount, n);
    reserve(count);
    if (n)
        std::memcpy(m_pBuffer + m_ulCount, p, n);
    m_ulCount = count;
    m_pBuffer[count] = 0;
}

void CsString8::append(const char* p)
{
    if (p)
    {
        size_t n = std::strlen(p);
        if (n >= 0xFFFFFFFFu)
            throw std::bad_alloc();
        append(p, static_cast<uint32_t>(n));
    }
}
