/*
 * Stores UTF-16 units in one fixed array and edits them in place. The used count divides live text
 * from spare room, and each edit shifts units first and adjusts the count last. Reads and appends
 * shorten a request that is too long and report the number handled, while inserts and steals
 * refuse one that doesn't fit by throwing before anything is changed.
 */
#include "engines/wordprocessing/model/SC_TextBuffer.h"

#include <cstdint>
#include <cstring>

#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {
const int32_t kOutOfRange = 1005;

void copyUnits(unsigned short* to, const unsigned short* from, uint32_t n)
{
    // Passing null to memcpy is undefined even for zero bytes, so empty copies are skipped.
    if (n)
        std::memcpy(to, from, n * sizeof(unsigned short));
}

// Within one chunk: the places may overlap.
void moveUnits(unsigned short* to, const unsigned short* from, uint32_t n)
{
    if (n)
        std::memmove(to, from, n * sizeof(unsigned short));
}
} // namespace

SC_TextBuffer::SC_TextBuffer(uint32_t capacity, unsigned short* scratch)
    : m_charsInBuffer(0), m_bufferSize(capacity), m_chars(new unsigned short[capacity]()), m_scratch(scratch)
{
}

SC_TextBuffer::~SC_TextBuffer()
{
    // The scratch area is borrowed from the store and isn't freed here.
    delete[] m_chars;
}

unsigned short SC_TextBuffer::GetChar(uint32_t index) const
{
    if (index >= m_charsInBuffer)
        throw CsException(kOutOfRange);
    return m_chars[index];
}

void SC_TextBuffer::SetChar(uint32_t index, unsigned short c)
{
    if (index >= m_charsInBuffer)
        throw CsException(kOutOfRange);
    m_chars[index] = c;
}

uint32_t SC_TextBuffer::GetTextPtr(uint32_t index, const unsigned short*& ptr) const
{
    // The caller's pointer is left untouched when 0 is returned.
    if (index >= m_charsInBuffer)
        return 0;
    ptr = m_chars + index;
    return m_charsInBuffer - index;
}

uint32_t SC_TextBuffer::CopyText(uint32_t index, unsigned short* destination, uint32_t n) const
{
    if (index >= m_charsInBuffer)
        return 0;
    const uint32_t count = n < m_charsInBuffer - index ? n : m_charsInBuffer - index;
    copyUnits(destination, m_chars + index, count);
    return count;
}

uint32_t SC_TextBuffer::AppendText(const unsigned short* source, uint32_t n)
{
    // With 95 of 100 units used, appending 8 stores 5 and returns 5; the caller must place the
    // other 3.
    const uint32_t count = n < NumCharsLeft() ? n : NumCharsLeft();
    copyUnits(m_chars + m_charsInBuffer, source, count);
    m_charsInBuffer += count;
    return count;
}

void SC_TextBuffer::InsertText(const unsigned short* source, uint32_t n, uint32_t index)
{
    if (index > m_charsInBuffer || !CanHold(n))
        throw CsException(kOutOfRange);
    const uint32_t tail = m_charsInBuffer - index;
    const uintptr_t from = reinterpret_cast<uintptr_t>(source);
    const uintptr_t chars = reinterpret_cast<uintptr_t>(m_chars);
    // Addresses are compared as integers because ordering pointers into different arrays is
    // unspecified.
    if (from + n * sizeof(unsigned short) > chars && from < chars + m_bufferSize * sizeof(unsigned short))
    {
        // Units of this very chunk: the tail waits in the work area.
        copyUnits(m_scratch, m_chars + index, tail);
        copyUnits(m_chars + index, source, n);
        copyUnits(m_chars + index + n, m_scratch, tail);
    }
    else
    {
        // The tail moves first, or the new units would overwrite it: with 10 used, inserting 3 at
        // 4 shifts units 4-9 to 7-12, then fills 4-6.
        moveUnits(m_chars + index + n, m_chars + index, tail);
        copyUnits(m_chars + index, source, n);
    }
    m_charsInBuffer += n;
}

uint32_t SC_TextBuffer::RemoveText(uint32_t index, uint32_t n)
{
    if (index > m_charsInBuffer)
        throw CsException(kOutOfRange);
    // Comparing with the remainder avoids index + n, which could wrap. With 10 used, removing 20
    // from 7 returns 3.
    if (n >= m_charsInBuffer - index)
    {
        const uint32_t cut = m_charsInBuffer - index;
        m_charsInBuffer = index;
        return cut;
    }
    const uint32_t tail = m_charsInBuffer - index - n;
    moveUnits(m_chars + index, m_chars + index + n, tail);
    m_charsInBuffer -= n;
    return n;
}

void SC_TextBuffer::StealChars(SC_TextBuffer& other, uint32_t n)
{
    if (&other == this || n > other.m_charsInBuffer || !CanHold(n))
        throw CsException(kOutOfRange);
    // The front is freed before the copy. If other holds 8 and n is 3, its units 5-7 land at 0-2
    // here and it keeps 5.
    moveUnits(m_chars + n, m_chars, m_charsInBuffer);
    copyUnits(m_chars, other.m_chars + other.m_charsInBuffer - n, n);
    m_charsInBuffer += n;
    other.m_charsInBuffer -= n;
}

} // namespace SCEngine
} // namespace ORX
