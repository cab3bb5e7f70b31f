/*
 * Reads, fills and checks a 512-byte page of paragraph runs, whose FCs and entries grow up from
 * the start while the property lists grow down from the end. The first byte of an entry is half
 * its list's offset, 0 meaning no list, and the last byte of the page is the run count. A writer
 * asks isRoomForGrpprl() before appendGrpprl(), which shares a list that is already stored. Entry
 * positions depend on the run count, so adding a run moves the entries.
 */
#include "formats/word/WrdPAPXFKP.h"

#include "foundation/base/CsException.h"

#include <cstring>

uint16_t WrdPAPXFKP::getGrpprlOffset(unsigned char run) const
{
    needBuffer();
    const unsigned char n = getRunCount();
    if (run >= n)
        throw CsException(1004);
    // With 2 runs, the byte for run 1 is at 4 * 3 + 13 = 25; a value of 252 there means offset
    // 504.
    return static_cast<uint16_t>(2u * byteAt(4u * (n + 1u) + 13u * run));
}

uint16_t WrdPAPXFKP::getGrpprlSize(unsigned char run) const
{
    const uint16_t offset = getGrpprlOffset(run);
    if (offset == 0)
        return 0;
    const uint8_t cb = byteAt(offset);
    // A first byte of 3 answers 6, one more than the 5 list bytes, because the length byte is
    // counted in.
    return static_cast<uint16_t>(cb != 0 ? 2u * cb : 2u * byteAt(offset + 1u));
}

uint16_t WrdPAPXFKP::getGrpprlLength(unsigned char run) const
{
    const uint16_t offset = getGrpprlOffset(run);
    if (offset == 0)
        return 0;
    const uint8_t cb = byteAt(offset);
    return static_cast<uint16_t>(cb != 0 ? 2u * cb - 1u : 2u * byteAt(offset + 1u));
}

uint16_t WrdPAPXFKP::getGrpprlDataOffset(unsigned char run) const
{
    const uint16_t offset = getGrpprlOffset(run);
    if (offset == 0)
        return 0;
    return static_cast<uint16_t>(byteAt(offset) != 0 ? offset + 1u : offset + 2u);
}

void WrdPAPXFKP::setGrpprlOffset(unsigned char run, uint16_t offset)
{
    needBuffer();
    const unsigned char n = getRunCount();
    const uint32_t at = 4u * (n + 1u) + 13u * run;
    if (run >= n || at >= 511u)
        throw CsException(1004);
    // Halving drops the lowest bit, so the offset has to be even.
    m_pBuffer[at] = static_cast<unsigned char>(offset / 2);
    lowerSmallestOffset(offset);
}

void WrdPAPXFKP::setGrpprlSize(unsigned char run, uint16_t size)
{
    // The entry must already point at the list, because the length is written where it points.
    const uint16_t offset = getGrpprlOffset(run);
    if (offset == 0 || offset + 1u >= 511u)
        throw CsException(1004);
    // Size 5 is stored as the byte 3, size 6 as the bytes 0 and 3.
    if (size & 1u) {
        m_pBuffer[offset] = static_cast<unsigned char>((size + 1u) / 2);
    } else {
        m_pBuffer[offset] = 0;
        m_pBuffer[offset + 1] = static_cast<unsigned char>(size / 2);
    }
}

bool WrdPAPXFKP::isRoomForGrpprl(uint32_t size)
{
    const uint32_t n = getRunCount();
    // No list stored yet: the first one goes where it would on an empty
    // page, clear of the run count in the last byte.
    const uint32_t smallest = getSmallestGrpprlOffset() == s_unUndefinedOffset ? 510u : getSmallestGrpprlOffset();
    // b + 10 is the header with one more run, 4(n + 2) + 13(n + 1), and 2 bytes to spare. With 10
    // runs and the lowest list at 300, need has to be below 300 - 193 = 107.
    const uint32_t b = 17u * n + 13u;
    const uint32_t need = size + 1u + ((size & 1u) ? 0u : 1u);
    // The first test keeps the unsigned subtraction from wrapping.
    return smallest >= b + 10u && need < smallest - b - 10u;
}

uint16_t WrdPAPXFKP::findGrpprlOffset(uint32_t size, const unsigned char* grpprl) const
{
    const unsigned char n = getRunCount();
    const uint32_t lengthBytes = (size & 1u) ? 1u : 2u;
    for (unsigned char i = 0; i < n; ++i) {
        const uint16_t offset = getGrpprlOffset(i);
        const uint32_t stored = getGrpprlSize(i);
        // An odd list reports one byte more than it holds, hence the second comparison.
        if (stored != size && stored != size + 1u)
            continue;
        if (size == 0)
            return offset;
        if (offset == 0 || offset + lengthBytes + size > s_unPageBufferSize)
            continue;
        if (std::memcmp(m_pBuffer + offset + lengthBytes, grpprl, size) == 0)
            return offset;
    }
    return s_unUndefinedOffset;
}

void WrdPAPXFKP::appendGrpprl(const unsigned char* grpprl, uint32_t size, uint32_t fcStart, uint32_t fcEnd)
{
    init();
    if (size > grpprlSizeLimit())
        throw CsException(1004);
    const uint16_t found = findGrpprlOffset(size, grpprl);
    const unsigned char n = getRunCount();
    uint32_t offset;
    if (n == 0) {
        setRunCount(1);
        setFC(0, fcStart);
        setFC(1, fcEnd);
        // A list of 5 bytes starts at 504 and ends before 510, clear of the run count at 511.
        offset = 512u - size - 4u + (size & 1u);
    } else {
        // 29 runs need 497 bytes of header; 30 would need 4 * 31 + 13 * 30 = 514, more than the
        // page has.
        if (n >= 29)
            throw CsException(1004);
        unsigned char* entries = m_pBuffer + 4u * (n + 1u);
        // The new FC goes in front of the entries, so they move up 4 bytes, and the ranges
        // overlap. fcStart is not used on this path: a run begins where the one before it ends.
        std::memmove(entries + 4, entries, 13u * n);
        std::memset(entries, 0, 4);
        setRunCount(static_cast<unsigned char>(n + 1));
        setFC(static_cast<unsigned char>(n + 1), fcEnd);
        std::memset(m_pBuffer + 4u * (n + 2u) + 13u * n, 0, 13);
        const uint32_t smallest = getSmallestGrpprlOffset() == s_unUndefinedOffset ? 510u : m_smallestOffset;
        offset = smallest - size - 2u + (size & 1u);
    }
    offset &= ~1u;
    const unsigned char run = static_cast<unsigned char>(getRunCount() - 1);
    const uint32_t at = 4u * (getRunCount() + 1u) + 13u * run;
    if (found != s_unUndefinedOffset) {
        m_pBuffer[at] = static_cast<unsigned char>(found / 2);
        return;
    }
    if (size == 0) {
        m_pBuffer[at] = 0;
        return;
    }
    setGrpprlOffset(run, static_cast<uint16_t>(offset));
    setGrpprlSize(run, static_cast<uint16_t>(size));
    std::memcpy(m_pBuffer + offset + ((size & 1u) ? 1u : 2u), grpprl, size);
}

void WrdPAPXFKP::validate() const
{
    needBuffer();
    const uint32_t n = getRunCount();
    if (4u * (n + 1u) + 13u * n > 511u)
        throw CsException(2001);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = 2u * m_pBuffer[4u * (n + 1u) + 13u * i];
        if (offset == 0)
            continue;
        if (offset + 1u >= 511u)
            throw CsException(2001);
        const uint32_t cb = m_pBuffer[offset];
        // One past the last list byte: offset 504 with cb 3 gives 510.
        const uint32_t end = cb != 0 ? offset + 1u + 2u * cb - 1u : offset + 2u + 2u * m_pBuffer[offset + 1];
        if (end > 511u)
            throw CsException(2001);
    }
}
