/*
 * Keeps the 512-byte page buffer and the work common to its page kinds: file positions at the
 * front, the run count in the last byte, and searches over the modifier lists, whose offsets and
 * sizes the derived classes supply. The buffer is absent until init() or getStreamInterface()
 * makes it. Two facts are remembered beside it, the smallest list offset and whether the positions
 * ascend, and both must be dropped when the bytes they rest on change.
 */
#include "formats/word/WrdFormattedDiskPage.h"

#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <cstring>

WrdFormattedDiskPage::WrdFormattedDiskPage()
    : m_pagePosition(0), m_pBuffer(nullptr), m_smallestOffset(s_unUndefinedOffset), m_positionsAscend(false),
      m_pStream(nullptr)
{
}

WrdFormattedDiskPage::~WrdFormattedDiskPage()
{
    if (m_pStream) {
        // An exception leaving a destructor would end the program, so a failing close is
        // swallowed. The stream goes before the buffer it reads.
        try {
            m_pStream->close(true);
        } catch (...) {
        }
        delete m_pStream;
        m_pStream = nullptr;
    }
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
}

void WrdFormattedDiskPage::init()
{
    if (!m_pBuffer)
        m_pBuffer = new unsigned char[s_unPageBufferSize]();
}

void WrdFormattedDiskPage::needBuffer() const
{
    if (!m_pBuffer)
        throw CsException(1003);
}

void WrdFormattedDiskPage::clear()
{
    needBuffer();
    // This also zeroes byte 511, so the page has no runs afterwards.
    std::memset(m_pBuffer, 0, s_unPageBufferSize);
    m_smallestOffset = s_unUndefinedOffset;
    m_positionsAscend = false;
}

void WrdFormattedDiskPage::notePositionOrder()
{
    m_positionsAscend = false;
    if (!m_pBuffer)
        return;
    const uint32_t n = getRunCount();
    // Leaves the flag false for a count getFC would refuse, instead of letting it throw.
    if (4u * n + 4u > 511u)
        return;
    for (uint32_t i = 1; i <= n; ++i)
        if (getFC(static_cast<unsigned char>(i)) < getFC(static_cast<unsigned char>(i - 1)))
            return;
    m_positionsAscend = true;
}

uint32_t WrdFormattedDiskPage::getFC(unsigned char i) const
{
    needBuffer();
    // n runs have n + 1 positions, so the run count itself is a valid index. Byte 511 is the
    // count: index 126 ends at byte 507, while 127 would reach it and is refused.
    if (i > getRunCount() || 4u * i + 4u > 511u)
        throw CsException(1004);
    const unsigned char* p = m_pBuffer + 4u * i;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WrdFormattedDiskPage::setFC(unsigned char i, uint32_t fc)
{
    needBuffer();
    if (i > getRunCount() || 4u * i + 4u > 511u)
        throw CsException(1004);
    m_positionsAscend = false;
    unsigned char* p = m_pBuffer + 4u * i;
    p[0] = static_cast<unsigned char>(fc);
    p[1] = static_cast<unsigned char>(fc >> 8);
    p[2] = static_cast<unsigned char>(fc >> 16);
    p[3] = static_cast<unsigned char>(fc >> 24);
}

uint32_t WrdFormattedDiskPage::getLastFC() const
{
    return getFC(getRunCount());
}

SsrwOOStream* WrdFormattedDiskPage::getStreamInterface()
{
    init();
    if (!m_pStream) {
        void* buffer = m_pBuffer;
        m_pStream = SsrwOOStream::openMemStreamForReading(&buffer, s_unPageBufferSize);
    }
    return m_pStream;
}

void WrdFormattedDiskPage::lowerSmallestOffset(uint16_t offset)
{
    if (offset != 0 && (m_smallestOffset == s_unUndefinedOffset || offset < m_smallestOffset))
        m_smallestOffset = offset;
}

uint16_t WrdFormattedDiskPage::getSmallestGrpprlOffset()
{
    // Once found, the offset is returned without a scan until it is reset. When no run has a list
    // the result equals the undefined mark, so the next call scans again.
    if (m_smallestOffset != s_unUndefinedOffset)
        return m_smallestOffset;
    uint16_t smallest = s_unUndefinedOffset;
    const unsigned char n = getRunCount();
    for (unsigned char i = 0; i < n; ++i) {
        // Runs without modifiers store offset 0 and take no room.
        const uint16_t offset = getGrpprlOffset(i);
        if (offset != 0 && offset < smallest)
            smallest = offset;
    }
    m_smallestOffset = smallest;
    return smallest;
}

uint16_t WrdFormattedDiskPage::findGrpprlOffset(uint32_t size, const unsigned char* grpprl) const
{
    const unsigned char n = getRunCount();
    for (unsigned char i = 0; i < n; ++i) {
        const uint16_t offset = getGrpprlOffset(i);
        if (getGrpprlSize(i) != size)
            continue;
        // Decided before the bytes are compared, so grpprl is not read for an empty list. The
        // offset returned may be 0.
        if (size == 0)
            return offset;
        // The bytes start one past the offset. At offset 500 a list of 11 bytes ends exactly at
        // 512; one of 12 is skipped.
        if (offset == 0 || offset + 1u + size > s_unPageBufferSize)
            continue;
        if (std::memcmp(m_pBuffer + offset + 1, grpprl, size) == 0)
            return offset;
    }
    return s_unUndefinedOffset;
}
