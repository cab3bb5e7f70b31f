// Input sources: a caller's FILE* or a memory buffer behind one set of
// function pointers, so that the core reads both alike.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>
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

void SsrwDisconnect(_SsrwInputSource* src)
{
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
