/*
 * Reads and writes one stream of a compound file, decrypting on the way in when a key is set. If
 * the file is not open for writing, reads are served from windows of stored bytes held in memory,
 * and the library's own calls are the fallback whenever a window cannot supply the whole field.
 * The stream's ullSeekPointer is the one position that both paths share, so each path has to
 * advance it before decrypt runs. Typed reads go through field or readField, typed writes through
 * writeField. After close, the calls that need the stream throw through held.
 */
#include "formats/storage/SsrwOOStgStream.h"

#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/StructuredStorage.h"
#include "formats/storage/StructuredStorageInternal.h"
#include "formats/storage/SsrwOOCheck.h"
#include "foundation/base/CsException.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Wide strings go through a bounded scratch array, a chunk at a time, so
// the caller's count never decides an allocation.
constexpr int32_t kScratchUnits = 1024;

// The read window: a multiple of every sector size, so that a window is
// whole sectors.
constexpr uint32_t kWindowBytes = 4096;
// The window of a stream larger than two small windows.
constexpr uint32_t kLargeWindowBytes = 256 * 1024;

} // namespace

// Windows are used only if the stream can be read and the root was not opened for writing. Nothing
// written through this file can then make the buffered bytes stale.
SsrwOOStgStream::SsrwOOStgStream(_Stream* stream)
    : m_pScratch(nullptr), m_pStream(stream), m_windowed(stream && stream->pRoot && STG_CANREAD(stream->mode) &&
                                                         !STG_CANWRITE(stream->pRoot->mode)),
      m_windowStart(0), m_windowLength(0)
{
}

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

// The direct path does not compare offset with the size, so the position may lie past the end;
// windowAt and getBytesAvailableToRead allow for that. The decryptor is told last, so a seek that
// throws does not move it.
void SsrwOOStgStream::seek(int32_t offset, SsrwOOSeekPos origin)
{
    _Stream* stream = held();
    // A read-only stream has nothing to write back before it moves.
    if (m_windowed && origin == STG_START && offset >= 0)
        stream->ullSeekPointer = static_cast<uint64_t>(offset);
    else
        ssrwCheck(streamSeek(stream, offset, origin));
    m_decryptor.Seeked(offset, static_cast<SsrwOOCrypt::SeekOrigin>(origin));
}

uint32_t SsrwOOStgStream::getPos()
{
    return static_cast<uint32_t>(held()->ullSeekPointer);
}

void SsrwOOStgStream::SetKey(unsigned char* key, EEncryptionMethod method, unsigned int hashAlgorithm,
                             unsigned int keyBits)
{
    m_decryptor.SetKey(key, method, hashAlgorithm, keyBits);
}

void SsrwOOStgStream::MarkEncrypted(int32_t start, int32_t end, int32_t offset)
{
    m_decryptor.MarkEncrypted(start, end, offset);
}

// The position handed over is the one after the bytes, so the caller must have advanced the stream
// already. For 4 bytes read at 100, Decrypt receives 4 and 104.
void SsrwOOStgStream::decrypt(void* bytes, uint32_t n)
{
    if (m_decryptor.Method() == SsrwOOCrypt::kEncryptionNone || n == 0)
        return;
    m_decryptor.Decrypt(static_cast<unsigned char*>(bytes), static_cast<int32_t>(n), static_cast<int32_t>(getPos()));
}

// Loads the window around pos and leaves the stream's position at pos. On failure the window is
// empty.
bool SsrwOOStgStream::fillWindow(uint64_t pos)
{
    m_windowLength = 0;
    const uint64_t size = m_pStream->pS->ullSize;
    if (!m_window)
    {
        // A stream of 8192 bytes or less gets a 4096-byte window, a longer one 256 KB.
        m_windowCapacity = size > 2ull * kWindowBytes ? kLargeWindowBytes : kWindowBytes;
        m_window.reset(new uint8_t[m_windowCapacity]);
    }
    uint32_t span = m_windowCapacity;
    // If the large window around pos is the one that failed last, the small one is tried straight
    // away and the failing read is not repeated.
    if (span > kWindowBytes && pos - pos % span == m_failedWindow)
        span = kWindowBytes;
    for (;;)
    {
        // The start is rounded down to a multiple of span. For pos 300000 the large window starts
        // at 262144; if that read fails, the small one starts at 299008.
        const uint64_t start = pos - pos % span;
        if (start >= size)
            return false;
        uint32_t count = size - start < span ? static_cast<uint32_t>(size - start) : span;
        m_pStream->ullSeekPointer = start;
        const int rc = streamRead(m_pStream, m_window.get(), &count);
        // Reading moved the pointer, so it is put back whether or not the read succeeded.
        m_pStream->ullSeekPointer = pos;
        if (rc == SSTG_OK)
        {
            m_windowStart = start;
            m_windowLength = count;
            return true;
        }
        // A failed read leaves the window empty: the exact read then
        // reports it when the bytes asked for are among those that failed.
        // A large window tries again with the small one around pos.
        if (span == kWindowBytes)
            return false;
        m_failedWindow = start;
        span = kWindowBytes;
    }
}

// Makes a window holding pos the current one, preferring the kept ones, which stand in order of
// last use. With A, B and C kept and W current, a hit in B leaves W, A, C kept and B current.
bool SsrwOOStgStream::switchWindow(uint64_t pos)
{
    // Without a hit the last kept window, the one unused for longest, is taken and its buffer is
    // filled anew by fillWindow.
    int found = kKeptWindows - 1;
    for (int i = 0; i < kKeptWindows; ++i)
        if (m_kept[i].length != 0 && pos >= m_kept[i].start && pos - m_kept[i].start < m_kept[i].length)
        {
            found = i;
            break;
        }
    // The chosen kept window becomes the current one; the current one and
    // those kept before the chosen one move down a place.
    KeptWindow chosen = std::move(m_kept[found]);
    for (int i = found; i > 0; --i)
        m_kept[i] = std::move(m_kept[i - 1]);
    m_kept[0].bytes = std::move(m_window);
    m_kept[0].start = m_windowStart;
    m_kept[0].length = m_windowLength;
    m_window = std::move(chosen.bytes);
    m_windowStart = chosen.start;
    m_windowLength = chosen.length;
    if (m_windowLength != 0 && pos >= m_windowStart && pos - m_windowStart < m_windowLength)
        return true;
    return fillWindow(pos);
}

// Gives a pointer to the next n stored bytes without moving the position, or null when the caller
// must use another path. No call to held is needed, because m_windowed is false without a stream.
inline const uint8_t* SsrwOOStgStream::windowAt(uint32_t n)
{
    if (!m_windowed)
        return nullptr;
    const uint64_t pos = m_pStream->ullSeekPointer;
    uint64_t offset = pos - m_windowStart;
    if (pos < m_windowStart || offset >= m_windowLength)
    {
        // Only a position outside the window loads another one: a field
        // running past the window's end is read exactly instead.
        if (n > kWindowBytes || !switchWindow(pos))
            return nullptr;
        offset = pos - m_windowStart;
        // A window can load although pos is past the end. With size 5000 and pos 6000 it starts at
        // 4096 and holds 904 bytes, but the offset is 1904.
        if (offset >= m_windowLength)
            return nullptr;
    }
    // With 2 bytes left in the window a 4-byte field is refused here, and the caller reads it
    // across the edge.
    if (m_windowLength - offset < n)
        return nullptr;
    return m_window.get() + offset;
}

// Tries the window, then the library's cached read, then an exact read. Failures come back as a
// code, which lets readLEwstring report its count before it throws.
int SsrwOOStgStream::readField(uint8_t* bytes, uint32_t n)
{
    _Stream* stream = held();
    if (const uint8_t* at = windowAt(n))
    {
        std::memcpy(bytes, at, n);
        stream->ullSeekPointer += n;
        decrypt(bytes, n);
        return SSTG_OK;
    }
    if (streamReadCached(stream, bytes, n))
    {
        decrypt(bytes, n);
        return SSTG_OK;
    }
    uint32_t left = 0;
    int rc = streamGetBytesAvailableToRead(stream, &left);
    if (rc != SSTG_OK)
        return rc;
    // Checking first means that a field cut off by the end of the stream fails without being read
    // in part.
    if (left < n)
        return SSTG_ERROR_END_OF_STREAM;
    uint32_t count = n;
    rc = streamRead(stream, bytes, &count);
    if (rc == SSTG_OK && count != n)
        rc = SSTG_ERROR_END_OF_STREAM;
    if (rc == SSTG_OK)
        decrypt(bytes, n);
    return rc;
}

// An encrypted field has to go through scratch, because decrypt works in place and the window must
// keep the stored bytes for later reads. The result may point into the window, so it is decoded
// before the next read.
inline const uint8_t* SsrwOOStgStream::field(uint8_t* scratch, uint32_t n)
{
    // Plain bytes are decoded where they stand in the window.
    if (m_decryptor.Method() == SsrwOOCrypt::kEncryptionNone)
    {
        if (const uint8_t* at = windowAt(n))
        {
            m_pStream->ullSeekPointer += n;
            return at;
        }
    }
    ssrwCheck(readField(scratch, n));
    return scratch;
}

void SsrwOOStgStream::read(void* buffer, uint32_t* ioCount)
{
    _Stream* stream = held();
    if (buffer && ioCount && *ioCount != 0)
    {
        // The window serves only requests it can satisfy in full; short reads at the end are left
        // to streamRead.
        if (const uint8_t* at = windowAt(*ioCount))
        {
            std::memcpy(buffer, at, *ioCount);
            stream->ullSeekPointer += *ioCount;
            decrypt(buffer, *ioCount);
            return;
        }
    }
    int rc = streamRead(stream, buffer, ioCount);
    // What was read is decrypted even when the read then failed, so the
    // decryptor's position stays in step with the stream.
    if (buffer && ioCount)
        decrypt(buffer, *ioCount);
    ssrwCheck(rc);
}

uint8_t SsrwOOStgStream::readByte()
{
    uint8_t scratch[1];
    return *field(scratch, 1);
}

int16_t SsrwOOStgStream::readLEshort()
{
    uint8_t scratch[2];
    const uint8_t* b = field(scratch, 2);
    return static_cast<int16_t>(b[0] | b[1] << 8);
}

uint16_t SsrwOOStgStream::readLEword()
{
    uint8_t scratch[2];
    const uint8_t* b = field(scratch, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

int32_t SsrwOOStgStream::readLElong()
{
    // The qualified call is bound here, so an override of readLEdword in a derived class is not
    // used.
    return static_cast<int32_t>(SsrwOOStgStream::readLEdword());
}

uint32_t SsrwOOStgStream::readLEdword()
{
    uint8_t scratch[4];
    const uint8_t* b = field(scratch, 4);
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would
    // not fit a signed int. Bytes 78 56 34 12 give 0x12345678.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float SsrwOOStgStream::readLEfloat()
{
    const uint32_t bits = SsrwOOStgStream::readLEdword();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double SsrwOOStgStream::readLEdouble()
{
    uint8_t scratch[8];
    const uint8_t* b = field(scratch, 8);
    uint64_t bits = 0;
    // Starts with the most significant byte, b[7], so the result does not depend on the machine's
    // byte order.
    for (int k = 7; k >= 0; --k)
        bits = bits << 8 | b[k];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

unsigned short SsrwOOStgStream::readLEwchar()
{
    return SsrwOOStgStream::readLEword();
}

void SsrwOOStgStream::readLEwstring(int32_t* ioCount, unsigned short* out)
{
    if (!ioCount || !out || *ioCount < 0)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    held();
    const int32_t limit = *ioCount;
    int32_t stored = 0;
    int rc = SSTG_OK;
    // Unit by unit, each decrypted as it is read.
    while (stored < limit)
    {
        uint8_t b[2];
        rc = readField(b, 2);
        if (rc != SSTG_OK)
            break;
        const unsigned short c = static_cast<unsigned short>(b[0] | b[1] << 8);
        out[stored++] = c;
        if (c == 0)
            break;
    }
    // This zero comes after the counted units, so out needs room for *ioCount + 1 units. With a
    // limit of 3 and three non-zero units it lands in out[3]. It is also written when a read
    // failed.
    out[stored] = 0;
    *ioCount = stored;
    ssrwCheck(rc);
}

void SsrwOOStgStream::readString(int32_t* ioCount, char* out)
{
    if (!ioCount || !out || *ioCount < 0)
        throw CsException(SSTG_ERROR_ILLEGAL_CALL);
    const int32_t limit = *ioCount;
    int32_t stored = 0;
    // Unlike readLEwstring, no extra terminator follows when the limit is reached, and a failed
    // read throws with *ioCount unchanged.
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
    // If this seek fails and errors count, the stream is still held, so close can be called again
    // and the destructor still releases it.
    int rc = streamSeek(m_pStream, 0, STG_END);
    if (rc != SSTG_OK && !ignoreErrors)
        throw CsException(rc);
    rc = closeStream(&m_pStream);
    // The members are reset before the second check, so the object is closed even when closeStream
    // reports an error.
    m_pStream = nullptr;
    m_windowed = false;
    m_window.reset();
    for (KeptWindow& kept : m_kept)
        kept = KeptWindow();
    if (rc != SSTG_OK && !ignoreErrors)
        throw CsException(rc);
}

void SsrwOOStgStream::setClass(const _SsrwOO_GUID* clsid)
{
    // On a closed stream this does nothing, where most other calls throw.
    if (m_pStream)
        ssrwCheck(streamSetClass(m_pStream, clsid));
}

SsrwOOStgInfo* SsrwOOStgStream::getInfo()
{
    _StgInfo* info = nullptr;
    ssrwCheck(getStreamInfo(held(), &info));
    // The caller owns the returned description; adopt has freed the library's record.
    return SsrwOOStgInfo::adopt(info);
}

uint32_t SsrwOOStgStream::getBytesAvailableToRead()
{
    _Stream* stream = held();
    if (m_windowed)
    {
        // A read-only stream: 0 at or past the end, capped at 32 bits.
        const uint64_t size = stream->pS->ullSize, pos = stream->ullSeekPointer;
        const uint64_t left = pos < size ? size - pos : 0;
        return left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
    }
    uint32_t n = 0;
    ssrwCheck(streamGetBytesAvailableToRead(stream, &n));
    return n;
}

// Gives the bytes as stored, without decryption and without moving the position. With a window of
// 904 bytes from 4096 and position 4100, *available is 900. On null it is left unset.
const uint8_t* SsrwOOStgStream::peekStored(uint32_t* available)
{
    held();
    const uint8_t* at = windowAt(1);
    if (!at)
        return nullptr;
    *available = m_windowLength - static_cast<uint32_t>(m_pStream->ullSeekPointer - m_windowStart);
    return at;
}

inline void SsrwOOStgStream::writeField(const uint8_t* bytes, uint32_t n)
{
    _Stream* stream = held();
    // The library's buffer is tried first; when it does not take the bytes, the full write
    // follows.
    if (streamWriteBuffered(stream, bytes, n))
        return;
    uint32_t count = n;
    ssrwCheck(streamWrite(stream, bytes, &count));
}

void SsrwOOStgStream::write(const void* buffer, uint32_t* ioCount)
{
    _Stream* stream = held();
    if (buffer && ioCount && streamWriteBuffered(stream, buffer, *ioCount))
        return;
    ssrwCheck(streamWrite(stream, buffer, ioCount));
}

void SsrwOOStgStream::writeByte(unsigned char value)
{
    writeField(&value, 1);
}

void SsrwOOStgStream::writeLEshort(int16_t value)
{
    uint8_t b[2];
    leWriteShort(value, b);
    writeField(b, 2);
}

void SsrwOOStgStream::writeLEword(uint16_t value)
{
    uint8_t b[2];
    leWriteUnsignedShort(value, b);
    writeField(b, 2);
}

void SsrwOOStgStream::writeLElong(int32_t value)
{
    uint8_t b[4];
    leWriteLong(value, b);
    writeField(b, 4);
}

void SsrwOOStgStream::writeLEdword(uint32_t value)
{
    uint8_t b[4];
    leWriteUnsignedLong(value, b);
    writeField(b, 4);
}

void SsrwOOStgStream::writeLEfloat(float value)
{
    uint8_t b[4];
    leWriteFloat(value, b);
    writeField(b, 4);
}

void SsrwOOStgStream::writeLEdouble(double value)
{
    uint8_t b[8];
    leWriteDouble(value, b);
    writeField(b, 8);
}

void SsrwOOStgStream::writeLEwchar(unsigned short value)
{
    uint8_t b[2];
    leWriteUnsignedShort(value, b);
    writeField(b, 2);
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
        // n starts at 0 and *ioCount receives what the library reports back, even if the call
        // fails.
        int n = 0;
        int rc = ::writeLEwstring(stream, empty, &n);
        *ioCount = n;
        ssrwCheck(rc);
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
        // A text of 2500 units goes out as 1024, 1024 and 452.
        const int chunk = total - written < kScratchUnits ? total - written : kScratchUnits;
        for (int i = 0; i < chunk; ++i)
            m_pScratch[i] = static_cast<wchar_t>(text[written + i]);
        int n = chunk;
        rc = ::writeLEwstring(stream, m_pScratch, &n);
        // n comes back as the units written, so after a failure *ioCount still tells how far the
        // text got.
        written += n;
        if (rc != SSTG_OK)
            break;
    }
    std::free(m_pScratch);
    m_pScratch = nullptr;
    *ioCount = written;
    ssrwCheck(rc);
}
