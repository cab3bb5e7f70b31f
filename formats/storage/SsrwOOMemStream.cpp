/*
 * Serves stream reads out of a memory block that the caller owns. Data is reached through the
 * caller's pointer to the buffer pointer, so the block may move between calls as long as its size
 * still holds. The constructor, seek, read, write and take together keep m_pos between 0 and
 * m_size, which is why m_size - m_pos can be computed unsigned without wrapping. The bulk read and
 * write shorten the count at the end of the block, while the typed readers go through take, which
 * throws there.
 */
#include "formats/storage/SsrwOOMemStream.h"

#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

#include <cstring>

SsrwOOMemStream::SsrwOOMemStream(void** ppBuf, uint32_t size) : m_ppBuf(ppBuf), m_size(size), m_pos(0), m_clsid()
{
    // Without bytes there is nothing to read or write.
    if (!m_ppBuf || !*m_ppBuf)
        m_size = 0;
}

SsrwOOMemStream::~SsrwOOMemStream() {}

void SsrwOOMemStream::seek(int32_t offset, SsrwOOSeekPos origin)
{
    int64_t base;
    switch (origin)
    {
    case STG_START: base = 0; break;
    case STG_CUR: base = m_pos; break;
    case STG_END: base = m_size; break;
    // An unknown origin leaves the position as it is and raises no error.
    default: return;
    }
    // The sum is made in 64 bits because offset is signed and the base unsigned. With m_size 10
    // and m_pos 4, STG_CUR and offset 20 give 24, which is cut to 10; offset -5 gives -1 and
    // throws.
    const int64_t target = base + offset;
    if (target < 0)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    m_pos = target > m_size ? m_size : static_cast<uint32_t>(target);
}

uint32_t SsrwOOMemStream::getPos()
{
    return m_pos;
}

uint32_t SsrwOOMemStream::getBytesAvailableToRead()
{
    return m_size - m_pos;
}

void SsrwOOMemStream::read(void* buffer, uint32_t* ioCount)
{
    if (!ioCount || (!buffer && *ioCount != 0))
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    // With 3 bytes left, a request for 8 copies 3 and reports 3. At the end the count becomes 0
    // without an exception, so callers must look at *ioCount.
    uint32_t n = *ioCount < m_size - m_pos ? *ioCount : m_size - m_pos;
    if (n != 0)
        std::memcpy(buffer, static_cast<const unsigned char*>(*m_ppBuf) + m_pos, n);
    m_pos += n;
    *ioCount = n;
}

void SsrwOOMemStream::write(const void* buffer, uint32_t* ioCount)
{
    if (!ioCount || (!buffer && *ioCount != 0))
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    uint32_t n = *ioCount < m_size - m_pos ? *ioCount : m_size - m_pos;
    if (n != 0)
        std::memcpy(static_cast<unsigned char*>(*m_ppBuf) + m_pos, buffer, n);
    m_pos += n;
    *ioCount = n;
}

const unsigned char* SsrwOOMemStream::take(uint32_t n)
{
    if (m_size - m_pos < n)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    // The result points into the caller's buffer, so it must be decoded before that buffer
    // changes.
    const unsigned char* p = static_cast<const unsigned char*>(*m_ppBuf) + m_pos;
    m_pos += n;
    return p;
}

uint8_t SsrwOOMemStream::readByte()
{
    return *take(1);
}

int16_t SsrwOOMemStream::readLEshort()
{
    return CsLeReadShort(take(2));
}

uint16_t SsrwOOMemStream::readLEword()
{
    return CsLeReadUnsignedShort(take(2));
}

int32_t SsrwOOMemStream::readLElong()
{
    return CsLeReadLong(take(4));
}

uint32_t SsrwOOMemStream::readLEdword()
{
    return CsLeReadUnsignedLong(take(4));
}

float SsrwOOMemStream::readLEfloat()
{
    return CsLeReadFloat(take(4));
}

double SsrwOOMemStream::readLEdouble()
{
    return CsLeReadDouble(take(8));
}

unsigned short SsrwOOMemStream::readLEwchar()
{
    return CsLeReadUnsignedShort(take(2));
}

void SsrwOOMemStream::readLEwstring(int32_t* ioCount, unsigned short* out)
{
    if (!ioCount || !out || *ioCount < 0)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    const int32_t limit = *ioCount;
    int32_t stored = 0;
    // The zero unit is stored and counted. When the limit comes first, no terminator is added. If
    // the data ends early, the exception leaves *ioCount at the limit although units were already
    // stored.
    while (stored < limit)
    {
        unsigned short c = readLEwchar();
        out[stored++] = c;
        if (c == 0)
            break;
    }
    *ioCount = stored;
}

void SsrwOOMemStream::readString(int32_t* ioCount, char* out)
{
    if (!ioCount || !out || *ioCount < 0)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    const int32_t limit = *ioCount;
    int32_t stored = 0;
    while (stored < limit)
    {
        char c = static_cast<char>(readByte());
        out[stored++] = c;
        if (c == 0)
            break;
    }
    *ioCount = stored;
}

void SsrwOOMemStream::close(bool) {}

void SsrwOOMemStream::setClass(const _SsrwOO_GUID* clsid)
{
    if (clsid)
        m_clsid = *clsid;
}

SsrwOOStgInfo* SsrwOOMemStream::getInfo()
{
    return nullptr;
}

// The typed writers leave m_pos where it is as well.
void SsrwOOMemStream::writeByte(unsigned char) {}
void SsrwOOMemStream::writeLEshort(int16_t) {}
void SsrwOOMemStream::writeLEword(uint16_t) {}
void SsrwOOMemStream::writeLElong(int32_t) {}
void SsrwOOMemStream::writeLEdword(uint32_t) {}
void SsrwOOMemStream::writeLEfloat(float) {}
void SsrwOOMemStream::writeLEdouble(double) {}
void SsrwOOMemStream::writeLEwchar(unsigned short) {}
void SsrwOOMemStream::writeLEwstring(const unsigned short*, int32_t*) {}
