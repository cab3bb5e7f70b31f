// Input sources: a caller's FILE* or a memory buffer behind one set of
// function pointers, so that the core reads both alike.
#include "formats/storage/StructuredStorageInternal.h"
#include "foundation/engine/SaveBeside.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

size_t fileRead(void* ptr, size_t size, size_t count, _SsrwInputSource* src)
{
    return std::fread(ptr, size, count, src->m_src.m_rf.m_pFile);
}
size_t fileWrite(const void* ptr, size_t size, size_t count, _SsrwInputSource* src)
{
    return std::fwrite(ptr, size, count, src->m_src.m_rf.m_pFile);
}
int fileClose(_SsrwInputSource* src)
{
    return std::fclose(src->m_src.m_rf.m_pFile);
}
// 64-bit offsets, so that files above 2 GiB are addressed correctly.
int fileSeek(_SsrwInputSource* src, int64_t offset, int origin)
{
    return fseeko(src->m_src.m_rf.m_pFile, static_cast<off_t>(offset), origin);
}
int64_t fileTell(_SsrwInputSource* src)
{
    return static_cast<int64_t>(ftello(src->m_src.m_rf.m_pFile));
}
int fileTruncate(_SsrwInputSource*, int64_t)
{
    return -1;
}

// A file written through its descriptor: bytes written one after another
// gather in a buffer of this size before they go to the file.
constexpr size_t kPendingBytes = 64 * 1024;

// Writes n bytes at a file offset. What the descriptor refuses is tried
// once more through the FILE, so that a failure (a full disk, a size limit)
// sets the FILE's error flag, where the callers of a save look for it, as
// when the file was written through stdio. False when bytes did not go;
// the source then fails every transfer (the file misses bytes it was given).
bool descWriteAt(_SsrwInputSource* src, const uint8_t* bytes, size_t n, uint64_t at)
{
    auto& f = src->m_src.m_rf;
    size_t done = 0;
    while (done < n)
    {
        const ssize_t w = ::pwrite(f.fd, bytes + done, n - done, static_cast<off_t>(at + done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += static_cast<size_t>(w);
    }
    if (done == n)
        return true;
    FILE* file = f.m_pFile;
    if (fseeko(file, static_cast<off_t>(at + done), SEEK_SET) == 0 &&
        std::fwrite(bytes + done, 1, n - done, file) == n - done && std::fflush(file) == 0)
        return true;
    f.failed = true;
    return false;
}

// Writes the gathered bytes; false when they did not all go.
bool descFlush(_SsrwInputSource* src)
{
    auto& f = src->m_src.m_rf;
    if (f.failed)
        return false;
    if (f.pendingLength != 0 && !descWriteAt(src, f.pending, f.pendingLength, f.pendingAt))
        return false;
    f.pendingLength = 0;
    return true;
}

// Where bytes [pos, pos + n) lie among the gathered ones: their offset in
// the buffer, or SIZE_MAX when they do not all lie there.
size_t pendingOffset(const _SsrwInputSource* src, uint64_t pos, size_t n)
{
    const auto& f = src->m_src.m_rf;
    if (f.pendingLength == 0 || pos < f.pendingAt || pos - f.pendingAt > f.pendingLength)
        return SIZE_MAX;
    const size_t at = static_cast<size_t>(pos - f.pendingAt);
    return n <= f.pendingLength - at ? at : SIZE_MAX;
}

size_t descRead(void* ptr, size_t size, size_t count, _SsrwInputSource* src)
{
    auto& f = src->m_src.m_rf;
    if (f.failed || size == 0 || count == 0 || count > SIZE_MAX / size)
        return 0;
    const size_t want = size * count;
    uint8_t* out = static_cast<uint8_t*>(ptr);
    const size_t at = pendingOffset(src, f.pos, want);
    if (at != SIZE_MAX)
    {
        std::memcpy(out, f.pending + at, want);
        f.pos += want;
        return count;
    }
    if (!descFlush(src))
        return 0;
    size_t got = 0;
    while (got < want)
    {
        const ssize_t n = ::pread(f.fd, out + got, want - got, static_cast<off_t>(f.pos + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    f.pos += got;
    return got / size;
}

size_t descWrite(const void* ptr, size_t size, size_t count, _SsrwInputSource* src)
{
    auto& f = src->m_src.m_rf;
    if (f.failed || size == 0 || count == 0 || count > SIZE_MAX / size)
        return 0;
    const size_t n = size * count;
    if (f.pos > static_cast<uint64_t>(INT64_MAX) - n)
        return 0;
    const uint8_t* in = static_cast<const uint8_t*>(ptr);
    // Bytes that start among the gathered ones or right after them join
    // them while the buffer holds them: going back to patch a header and on
    // again costs no transfer.
    if (f.pendingLength != 0 && f.pos >= f.pendingAt && f.pos - f.pendingAt <= f.pendingLength &&
        f.pos - f.pendingAt + n <= kPendingBytes)
    {
        const size_t at = static_cast<size_t>(f.pos - f.pendingAt);
        std::memcpy(f.pending + at, in, n);
        if (at + n > f.pendingLength)
            f.pendingLength = at + n;
        f.pos += n;
        return count;
    }
    if (!descFlush(src))
        return 0;
    if (n < kPendingBytes)
    {
        std::memcpy(f.pending, in, n);
        f.pendingAt = f.pos;
        f.pendingLength = n;
        f.pos += n;
        return count;
    }
    if (!descWriteAt(src, in, n, f.pos))
        return 0;
    f.pos += n;
    return count;
}

int descSeek(_SsrwInputSource* src, int64_t offset, int origin)
{
    auto& f = src->m_src.m_rf;
    int64_t base;
    switch (origin)
    {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(f.pos); break;
    case SEEK_END:
    {
        struct stat st;
        if (!descFlush(src) || ::fstat(f.fd, &st) != 0)
            return -1;
        base = static_cast<int64_t>(st.st_size);
        break;
    }
    default: return -1;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return -1;
    f.pos = static_cast<uint64_t>(base + offset);
    return 0;
}

int64_t descTell(_SsrwInputSource* src)
{
    return static_cast<int64_t>(src->m_src.m_rf.pos);
}

// Ends descriptor mode: the gathered bytes go to the file, the FILE moves to
// the source's position. False when bytes could not be written.
bool descEnd(_SsrwInputSource* src)
{
    auto& f = src->m_src.m_rf;
    bool ok = descFlush(src);
    ok = fseeko(f.m_pFile, static_cast<off_t>(f.pos), SEEK_SET) == 0 && ok;
    std::free(f.pending);
    f.pending = nullptr;
    return ok;
}

int descClose(_SsrwInputSource* src)
{
    const bool ok = descEnd(src);
    const int closed = std::fclose(src->m_src.m_rf.m_pFile);
    return ok ? closed : -1;
}

size_t memRead(void* ptr, size_t size, size_t count, _SsrwInputSource* src)
{
    auto& m = src->m_src.m_mem;
    if (!m.readable || size == 0 || m.pos >= m.size)
        return 0;
    uint64_t avail = m.size - m.pos;
    uint64_t want = static_cast<uint64_t>(count) * size;
    if (count != 0 && want / count != size)
        want = UINT64_MAX;
    uint64_t n = want < avail ? want : avail;
    n -= n % size;
    if (n == 0)
        return 0;
    std::memcpy(ptr, static_cast<const uint8_t*>(*m.m_ppBuf) + m.pos, static_cast<size_t>(n));
    m.pos += n;
    return static_cast<size_t>(n / size);
}

size_t memWrite(const void* ptr, size_t size, size_t count, _SsrwInputSource* src)
{
    auto& m = src->m_src.m_mem;
    if (!m.m_isWritable || !m.m_pRealloc || size == 0 || count == 0)
        return 0;
    if (count > SIZE_MAX / size)
        return 0;
    uint64_t n = static_cast<uint64_t>(count) * size;
    if (m.pos > UINT64_MAX - n)
        return 0;
    uint64_t end = m.pos + n;
    if (end > m.capacity)
    {
        uint64_t cap = m.capacity < 1024 ? 1024 : m.capacity;
        while (cap < end && cap < (UINT64_MAX >> 1))
            cap *= 2;
        if (cap < end || cap > SSRW_MAX_ALLOC)
            return 0;
        void* grown = m.m_pRealloc(*m.m_ppBuf, static_cast<size_t>(cap));
        if (!grown)
            return 0;
        // Bytes between the old logical end and a write past it read as zeros.
        if (m.pos > m.size)
            std::memset(static_cast<uint8_t*>(grown) + m.size, 0, static_cast<size_t>(m.pos - m.size));
        *m.m_ppBuf = grown;
        m.capacity = cap;
    }
    std::memcpy(static_cast<uint8_t*>(*m.m_ppBuf) + m.pos, ptr, static_cast<size_t>(n));
    m.pos = end;
    if (end > m.size)
        m.size = end;
    return count;
}

int memClose(_SsrwInputSource* src)
{
    auto& m = src->m_src.m_mem;
    if (m.m_isWritable && m.m_pRealloc && m.capacity != m.size)
    {
        void* shrunk = m.m_pRealloc(*m.m_ppBuf, static_cast<size_t>(m.size == 0 ? 1 : m.size));
        if (shrunk)
        {
            *m.m_ppBuf = shrunk;
            m.capacity = m.size;
        }
    }
    return 0;
}

int memSeek(_SsrwInputSource* src, int64_t offset, int origin)
{
    auto& m = src->m_src.m_mem;
    int64_t base;
    switch (origin)
    {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(m.pos); break;
    case SEEK_END: base = static_cast<int64_t>(m.size); break;
    default: return -1;
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return -1;
    m.pos = static_cast<uint64_t>(base + offset);
    return 0;
}

int64_t memTell(_SsrwInputSource* src)
{
    return static_cast<int64_t>(src->m_src.m_mem.pos);
}

int memTruncate(_SsrwInputSource* src, int64_t length)
{
    if (length < 0 || static_cast<uint64_t>(length) > src->m_src.m_mem.capacity)
        return -1;
    src->m_src.m_mem.size = static_cast<uint64_t>(length);
    return 0;
}

_SsrwInputSource* newSource()
{
    return static_cast<_SsrwInputSource*>(safeCalloc(1, sizeof(_SsrwInputSource)));
}

void setMemFunctions(_SsrwInputSource* src)
{
    src->m_pFread = memRead;
    src->m_pFwrite = memWrite;
    src->m_pFclose = memClose;
    src->m_pFseek = memSeek;
    src->m_pFtell = memTell;
    src->m_pFtruncate = memTruncate;
}

} // namespace

_SsrwInputSource* SsrwConnectToExternalFile(FILE* file)
{
    _SsrwInputSource* src = newSource();
    if (!src)
        return nullptr;
    src->m_pFread = fileRead;
    src->m_pFwrite = fileWrite;
    src->m_pFclose = fileClose;
    src->m_pFseek = fileSeek;
    src->m_pFtell = fileTell;
    src->m_pFtruncate = fileTruncate;
    src->m_src.m_rf.m_pFile = file;
    src->m_src.m_rf.m_isOwnedBySSRWIS = false;
    return src;
}

_SsrwInputSource* SsrwOpenMemForReading(const void** ppBuf, uint64_t size)
{
    if (!ppBuf)
        return nullptr;
    _SsrwInputSource* src = newSource();
    if (!src)
        return nullptr;
    setMemFunctions(src);
    auto& m = src->m_src.m_mem;
    m.m_pBufCopy = const_cast<void*>(*ppBuf);
    m.m_ppBuf = &m.m_pBufCopy;
    m.size = size;
    m.capacity = size;
    m.readable = true;
    m.m_isWritable = false;
    return src;
}

_SsrwInputSource* SsrwOpenMemForWriting(void** ppBuf, uint64_t size, void* (*realloc)(void*, size_t))
{
    if (!ppBuf || !realloc)
        return nullptr;
    _SsrwInputSource* src = newSource();
    if (!src)
        return nullptr;
    setMemFunctions(src);
    auto& m = src->m_src.m_mem;
    m.m_ppBuf = ppBuf;
    m.size = size;
    m.capacity = size;
    m.m_pRealloc = realloc;
    m.readable = true;
    m.m_isWritable = true;
    return src;
}

void SsrwWriteThroughDescriptor(_SsrwInputSource* src)
{
    if (!src || src->m_pFwrite != fileWrite)
        return;
    auto& f = src->m_src.m_rf;
    const int fd = ORX::streamDescriptor(f.m_pFile);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) != O_RDWR || (flags & O_APPEND) != 0)
        return;
    // At the start with nothing buffered, the FILE holds no bytes of the
    // file that these writes could make stale.
    if (std::fflush(f.m_pFile) != 0 || ftello(f.m_pFile) != 0)
        return;
    f.pending = static_cast<uint8_t*>(safeMalloc(kPendingBytes));
    if (!f.pending)
        return;
    f.failed = false;
    f.fd = fd;
    f.pos = 0;
    f.pendingLength = 0;
    f.pendingAt = 0;
    src->m_pFread = descRead;
    src->m_pFwrite = descWrite;
    src->m_pFclose = descClose;
    src->m_pFseek = descSeek;
    src->m_pFtell = descTell;
}

int SsrwFflush(_SsrwInputSource* src)
{
    if (!src || src->m_pFwrite != descWrite)
        return 0;
    return descFlush(src) ? 0 : -1;
}

void SsrwDisconnect(_SsrwInputSource* src)
{
    if (src && src->m_pFwrite == descWrite)
        descEnd(src);
    std::free(src);
}

int SsrwFclose(_SsrwInputSource* src)
{
    if (!src)
        return -1;
    int r = src->m_pFclose(src);
    std::free(src);
    return r;
}

size_t SsrwFread(void* ptr, size_t size, size_t count, _SsrwInputSource* src) { return src->m_pFread(ptr, size, count, src); }
size_t SsrwFwrite(const void* ptr, size_t size, size_t count, _SsrwInputSource* src) { return src->m_pFwrite(ptr, size, count, src); }
int SsrwFseek(_SsrwInputSource* src, int64_t offset, int origin) { return src->m_pFseek(src, offset, origin); }
int64_t SsrwFtell(_SsrwInputSource* src) { return src->m_pFtell(src); }
int SsrwFtruncate(_SsrwInputSource* src, int64_t length) { return src->m_pFtruncate(src, length); }
