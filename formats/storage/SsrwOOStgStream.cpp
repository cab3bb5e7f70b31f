#include "formats/storage/SsrwOOStgStream.h"

#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/CsException.h"

#include <cstdlib>

namespace {

// Wide strings go through a bounded scratch array, a chunk at a time, so
// the caller's count never decides an allocation.
constexpr int32_t kScratchUnits = 1024;

void check(int rc)
{
    if (rc != SSTG_OK)
        throw CsException(rc);
}

} // namespace

SsrwOOStgStream::SsrwOOStgStream(_Stream* stream) : m_pScratch(nullptr), m_pStream(stream) {}

SsrwOOStgStream::~SsrwOOStgStream()
{
    if (m_pStream)
        close(true);
    std::free(m_pScratch);
}

_Stream* SsrwOOStgStream::held()
{
    if (!m_pStream)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    return m_pStream;
}

void SsrwOOStgStream::seek(int32_t offset, SsrwOOSeekPos origin)
{
    check(streamSeek(held(), offset, origin));
}

uint32_t SsrwOOStgStream::getPos()
{
    uint32_t pos = 0;
    check(streamGetPos(held(), &pos));
    return pos;
}

void SsrwOOStgStream::read(void* buffer, uint32_t* ioCount)
{
    check(streamRead(held(), buffer, ioCount));
}

uint8_t SsrwOOStgStream::readByte()
{
    uint8_t b = 0;
    uint32_t count = 1;
    check(streamRead(held(), &b, &count));
    if (count != 1)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    return b;
}

int16_t SsrwOOStgStream::readLEshort()
{
    int16_t v = 0;
    check(::readLEshort(held(), &v));
    return v;
}

uint16_t SsrwOOStgStream::readLEword()
{
    uint16_t v = 0;
    check(::readLEword(held(), &v));
    return v;
}

int32_t SsrwOOStgStream::readLElong()
{
    int32_t v = 0;
    check(::readLElong(held(), &v));
    return v;
}

uint32_t SsrwOOStgStream::readLEdword()
{
    uint32_t v = 0;
    check(::readLEdword(held(), &v));
    return v;
}

float SsrwOOStgStream::readLEfloat()
{
    float v = 0;
    check(::readLEfloat(held(), &v));
    return v;
}

double SsrwOOStgStream::readLEdouble()
{
    double v = 0;
    check(::readLEdouble(held(), &v));
    return v;
}

unsigned short SsrwOOStgStream::readLEwchar()
{
    wchar_t c = 0;
    check(::readLEwchar(held(), &c));
    return static_cast<unsigned short>(c);
}

void SsrwOOStgStream::readLEwstring(int32_t* ioCount, unsigned short* out)
{
    if (!ioCount || !out || *ioCount < 0)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    _Stream* stream = held();
    if (!m_pScratch)
        m_pScratch = static_cast<wchar_t*>(std::malloc(kScratchUnits * sizeof(wchar_t)));
    if (!m_pScratch)
        throw CsException(SSTG_ERROR_MEMORY);
    const int32_t limit = *ioCount;
    int32_t stored = 0;
    int rc = SSTG_OK;
    while (stored < limit)
    {
        int chunk = limit - stored < kScratchUnits ? limit - stored : kScratchUnits;
        const int asked = chunk;
        rc = ::readLEwstring(stream, &chunk, m_pScratch);
        for (int i = 0; i < chunk; ++i)
            out[stored++] = static_cast<unsigned short>(m_pScratch[i]);
        if (rc != SSTG_OK || chunk < asked || (chunk != 0 && m_pScratch[chunk - 1] == 0))
            break;
    }
    std::free(m_pScratch);
    m_pScratch = nullptr;
    out[stored] = 0;
    *ioCount = stored;
    check(rc);
}

void SsrwOOStgStream::readString(int32_t* ioCount, char* out)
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

void SsrwOOStgStream::close(bool ignoreErrors)
{
    if (!m_pStream)
        return;
    int rc = streamSeek(m_pStream, 0, STG_END);
    if (rc != SSTG_OK && !ignoreErrors)
        throw CsException(rc);
    rc = closeStream(&m_pStream);
    m_pStream = nullptr;
    if (rc != SSTG_OK && !ignoreErrors)
        throw CsException(rc);
}

void SsrwOOStgStream::setClass(const _SsrwOO_GUID* clsid)
{
    if (m_pStream)
        check(streamSetClass(m_pStream, clsid));
}

SsrwOOStgInfo* SsrwOOStgStream::getInfo()
{
    _StgInfo* info = nullptr;
    check(getStreamInfo(held(), &info));
    SsrwOOStgInfo* result = nullptr;
    try
    {
        result = new SsrwOOStgInfo(info);
    }
    catch (...)
    {
        freeInfo(&info, 1);
        throw;
    }
    freeInfo(&info, 1);
    return result;
}

uint32_t SsrwOOStgStream::getBytesAvailableToRead()
{
    uint32_t n = 0;
    check(streamGetBytesAvailableToRead(held(), &n));
    return n;
}

void SsrwOOStgStream::write(const void* buffer, uint32_t* ioCount)
{
    check(streamWrite(held(), buffer, ioCount));
}

void SsrwOOStgStream::writeByte(unsigned char value)
{
    uint32_t count = 1;
    check(streamWrite(held(), &value, &count));
}

void SsrwOOStgStream::writeLEshort(int16_t value)
{
    check(::writeLEshort(held(), value));
}

void SsrwOOStgStream::writeLEword(uint16_t value)
{
    check(::writeLEword(held(), value));
}

void SsrwOOStgStream::writeLElong(int32_t value)
{
    check(::writeLElong(held(), value));
}

void SsrwOOStgStream::writeLEdword(uint32_t value)
{
    check(::writeLEdword(held(), value));
}

void SsrwOOStgStream::writeLEfloat(float value)
{
    check(::writeLEfloat(held(), value));
}

void SsrwOOStgStream::writeLEdouble(double value)
{
    check(::writeLEdouble(held(), value));
}

void SsrwOOStgStream::writeLEwchar(unsigned short value)
{
    check(::writeLEwchar(held(), static_cast<wchar_t>(value)));
}

void SsrwOOStgStream::writeLEwstring(const unsigned short* text, int32_t* ioCount)
{
    if (!ioCount || *ioCount < 0 || (!text && *ioCount != 0))
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    _Stream* stream = held();
    if (*ioCount == 0)
    {
        // The library writes an empty string as its terminator alone.
        const wchar_t empty[1] = {0};
        int n = 0;
        int rc = ::writeLEwstring(stream, empty, &n);
        *ioCount = n;
        check(rc);
        return;
    }
    if (!m_pScratch)
        m_pScratch = static_cast<wchar_t*>(std::malloc(kScratchUnits * sizeof(wchar_t)));
    if (!m_pScratch)
        throw CsException(SSTG_ERROR_MEMORY);
    const int32_t total = *ioCount;
    int32_t written = 0;
    int rc = SSTG_OK;
    while (written < total)
    {
        const int chunk = total - written < kScratchUnits ? total - written : kScratchUnits;
        for (int i = 0; i < chunk; ++i)
            m_pScratch[i] = static_cast<wchar_t>(text[written + i]);
        int n = chunk;
        rc = ::writeLEwstring(stream, m_pScratch, &n);
        written += n;
        if (rc != SSTG_OK)
            break;
    }
    std::free(m_pScratch);
    m_pScratch = nullptr;
    *ioCount = written;
    check(rc);
}
