/*
 * Reads and fills a page of character formatting in which two areas grow towards each other: FCs
 * and offset bytes from the front, modifier lists from the back. A caller asks isRoomForGrpprl
 * before appendGrpprl, which adds one run and either shares an equal list already on the page or
 * stores a new one. An offset byte holds half the list's position, so lists start at even
 * positions, and 0 means a run without modifiers.
 */
#include "formats/word/WrdCHPXFKP.h"

#include "foundation/base/CsException.h"

#include <cstring>

uint16_t WrdCHPXFKP::getGrpprlOffset(unsigned char run) const
{
    needBuffer();
    const unsigned char n = getRunCount();
    if (run >= n)
        throw CsException(1004);
    // The offset bytes follow the n + 1 FCs. With 3 runs, run 1 has its byte at 4 * 4 + 1 = 17,
    // and a value of 240 there means the list is at 480.
    return static_cast<uint16_t>(2u * byteAt(4u * (n + 1u) + run));
}

uint16_t WrdCHPXFKP::getGrpprlSize(unsigned char run) const
{
    const uint16_t offset = getGrpprlOffset(run);
    return offset == 0 ? 0 : byteAt(offset);
}

void WrdCHPXFKP::setGrpprlOffset(unsigned char run, uint16_t offset)
{
    needBuffer();
    const unsigned char n = getRunCount();
    const uint32_t at = 4u * (n + 1u) + run;
    if (run >= n || at >= 511u)
        throw CsException(1004);
    // Halving loses the lowest bit, so the offset passed in must be even.
    m_pBuffer[at] = static_cast<unsigned char>(offset / 2);
    lowerSmallestOffset(offset);
}

void WrdCHPXFKP::setGrpprlSize(unsigned char run, unsigned char size)
{
    const uint16_t offset = getGrpprlOffset(run);
    if (offset == 0 || offset >= 511u)
        throw CsException(1004);
    m_pBuffer[offset] = size;
}

bool WrdCHPXFKP::isRoomForGrpprl(uint32_t size)
{
    const uint32_t n = getRunCount();
    // No list stored yet: the first one goes where it would on an empty
    // page, clear of the run count in the last byte.
    const uint32_t smallest = getSmallestGrpprlOffset() == s_unUndefinedOffset ? 511u : getSmallestGrpprlOffset();
    // One run more needs 4 * (n + 2) + (n + 1) = 5n + 9 bytes in front; the tenth leaves room for
    // rounding the list down to an even position. With 10 runs and the lowest list at 200, used is
    // 60, so a size of 138 fits and 139 does not. Testing smallest against used first keeps the
    // unsigned subtraction from wrapping.
    const uint32_t used = 5u * n + 10u;
    return smallest >= used && size + 1u < smallest - used;
}

void WrdCHPXFKP::appendGrpprl(const unsigned char* grpprl, uint32_t size, uint32_t fcStart, uint32_t fcEnd)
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
        // A list of 5 goes to 505 rounded down to 504 and fills 504 to 509, clear of the run count
        // in byte 511.
        offset = (512u - size - 2u) & ~1u;
    } else {
        // 101 runs take 5 * 101 + 4 = 509 bytes in front, 102 would take 514 and run over the
        // count byte.
        if (n >= 101)
            throw CsException(1004);
        // Make room for one more FC: the offset bytes move up by 4.
        unsigned char* entries = m_pBuffer + 4u * (n + 1u);
        // This must come before setFC, which writes the new FC where the offset bytes began. The
        // ranges can overlap, hence memmove. The new run starts at the FC that ended the last one,
        // so fcStart counts for the first run only.
        std::memmove(entries + 4, entries, n);
        setRunCount(static_cast<unsigned char>(n + 1));
        setFC(static_cast<unsigned char>(n + 1), fcEnd);
        const uint32_t smallest = getSmallestGrpprlOffset() == s_unUndefinedOffset ? 511u : m_smallestOffset;
        offset = (smallest - size - 1u) & ~1u;
    }
    const unsigned char run = static_cast<unsigned char>(getRunCount() - 1);
    // An equal list is already stored, so the run just points at it and no space is used up at the
    // back.
    if (found != s_unUndefinedOffset) {
        m_pBuffer[4u * (getRunCount() + 1u) + run] = static_cast<unsigned char>(found / 2);
        return;
    }
    if (size == 0) {
        m_pBuffer[4u * (getRunCount() + 1u) + run] = 0;
        return;
    }
    // The offset has to be set before the size, because setGrpprlSize finds the length byte by
    // reading the offset back.
    setGrpprlOffset(run, static_cast<uint16_t>(offset));
    setGrpprlSize(run, static_cast<unsigned char>(size));
    std::memcpy(m_pBuffer + offset + 1, grpprl, size);
}

void WrdCHPXFKP::validate() const
{
    needBuffer();
    const uint32_t n = getRunCount();
    if (5u * n + 4u > 511u)
        throw CsException(2001);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = 2u * m_pBuffer[4u * (n + 1u) + i];
        if (offset == 0)
            continue;
        // The length byte and the list behind it must end before byte 511.
        if (offset >= 511u || offset + 1u + m_pBuffer[offset] > 511u)
            throw CsException(2001);
    }
}
