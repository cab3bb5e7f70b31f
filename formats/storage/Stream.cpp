// Stream objects: opening on a directory entry, reading regular and small
// streams, seeking, and the typed little-endian reads.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Drops this stream's reference to the block that the open streams on one directory entry share.
// The last one out frees the sector chain and the mini stream reader.
void releaseSharedBlock(_Stream* stream)
{
    _StreamSharedBlock* blk = stream->pS;
    if (!blk)
        return;
    stream->pS = nullptr;
    if (--blk->refCount != 0)
        return;
    _Directory* d = tocGetEntry(stream->pRoot->pTOC, stream->index);
    // The entry must forget the block before it is freed, or the next streamConstruct on it would
    // pick up a dead pointer.
    if (d && d->pSharedBlock == blk)
        d->pSharedBlock = nullptr;
    std::free(blk->pulSectorChain);
    if (blk->pMiniStream)
        streamDestroy(blk->pMiniStream);
    std::free(blk);
}

// Loads the sector chain of a stream's shared block and checks the declared
// size against it: the chain must cover the size (a shorter one would read
// sector 0 in place of data), hold no sector twice (a loop would repeat
// bytes without end), and the size must fit in the file, or for a small
// stream in the mini stream. After this the size can be trusted to bound
// what a reader allocates.
int loadChain(_Stream* stream)
{
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const _Directory* d = tocGetEntry(root->pTOC, stream->index);
    const bool mini = streamShouldBeMini(stream);
    const uint64_t unit = mini ? rootMiniSectorSize(root) : rootSectorSize(root);
    _Fat* fat = mini ? root->smallFat : root->fat;
    const uint64_t size = blk->ullSize;
    // Rounds up without adding to size first, which could overflow: 1000 bytes in units of 64 give
    // 15 whole and 1 for the rest, 16.
    const uint64_t needed = size / unit + (size % unit != 0);
    const uint64_t room = mini ? root->pTOC->aTOC[0].size : root->fileSize;
    // Checked before the chain is fetched, so a false size can't ask for more entries than the
    // table has. An empty stream skips the start sector test since it has no sector.
    if (size > room || needed > fat->ulFatLength || (needed != 0 && d->startSector >= fat->ulFatLength))
        return SSTG_ERROR_CORRUPT_FAT;
    uint32_t length = static_cast<uint32_t>(needed);
    uint32_t found = 0;
    uint32_t* chain = nullptr;
    int rc = fatGetChainEx(fat, d->startSector, &length, &chain, &found);
    if (rc != SSTG_OK)
        return rc;
    if (found != length)
    {
        std::free(chain);
        return SSTG_ERROR_CORRUPT_FAT;
    }
    // One bit per table entry marks the sectors met.
    uint8_t* seen = length ? static_cast<uint8_t*>(safeCalloc(fat->ulFatLength / 8 + 1, 1)) : nullptr;
    if (length && !seen)
    {
        std::free(chain);
        return SSTG_ERROR_MEMORY;
    }
    rc = SSTG_OK;
    for (uint32_t i = 0; i < length && rc == SSTG_OK; ++i)
    {
        const uint32_t n = chain[i];
        // Sector n maps to bit n & 7 of byte n >> 3; sector 13 is bit 5 of byte 1.
        const uint8_t bit = static_cast<uint8_t>(1u << (n & 7));
        if (seen[n >> 3] & bit)
            rc = SSTG_ERROR_CORRUPT_FAT;
        seen[n >> 3] |= bit;
        // Every mini sector must lie inside the mini stream (the root's data).
        if (mini)
        {
            // The last sector needs only its used part inside the mini stream. For 1000 bytes in
            // units of 64, the one at i = 15 needs 1000 - 960 = 40 bytes, the earlier ones 64.
            uint64_t want = size - static_cast<uint64_t>(i) * unit;
            if (want > unit)
                want = unit;
            if (static_cast<uint64_t>(n) * unit + want > room)
                rc = SSTG_ERROR_CORRUPT_FAT;
        }
    }
    std::free(seen);
    if (rc != SSTG_OK)
    {
        std::free(chain);
        return rc;
    }
    // The block takes ownership only after the checks have passed; on the error paths above it
    // keeps no chain, so a later open tries again.
    blk->pulSectorChain = chain;
    blk->ulSectorChainLen = length;
    blk->ulSectorChainAlloc = length;
    return SSTG_OK;
}

// An empty stream has no chain to load, so a null pointer counts as loaded there.
bool chainLoaded(const _StreamSharedBlock* blk)
{
    return blk->pulSectorChain != nullptr || blk->ullSize == 0;
}

} // namespace

// Decided once and kept in the shared block, so a size that later crosses the cutoff doesn't by
// itself change where the existing chain is looked up. Entry 0 holds the mini stream's own data
// and so counts as regular.
bool streamShouldBeMini(_Stream* stream)
{
    _StreamSharedBlock* blk = stream->pS;
    if (!blk->miniDecided)
    {
        const uint64_t size = blk->ullSize;
        // The upper half is tested first because the cast would drop it: 0x100000010 would look
        // like 16. A size equal to the cutoff is regular.
        blk->isMini = stream->index != 0 && (size >> 32) == 0 &&
                      static_cast<uint32_t>(size) < stream->pRoot->pHeader->miniStreamCutoff;
        blk->miniDecided = true;
    }
    return blk->isMini;
}

// Builds a stream object on a directory entry and joins or creates the entry's shared block, which
// carries size and chain for its streams. It doesn't add the stream to the parent's open list;
// openStream does. *out is set on success only.
int streamConstruct(_RootStorage* root, int32_t index, _Storage* parent, uint32_t mode, _Stream** out)
{
    _Directory* d = tocGetEntry(root->pTOC, index);
    if (!d || index < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (d->type != DIR_STREAM && d->type != DIR_ROOT)
        return SSTG_ERROR_NOT_STREAM;
    _Stream* s = static_cast<_Stream*>(safeCalloc(1, sizeof(_Stream)));
    if (!s)
        return SSTG_ERROR_MEMORY;
    s->pRoot = root;
    s->index = index;
    s->parent = parent;
    s->mode = mode;
    // Zero from safeCalloc would name a real sector; -1 means none is buffered.
    s->bufferedSector = -1;

    if (!d->pSharedBlock)
    {
        // A new block decides afresh whether the chain is in the mini stream;
        // a shared one keeps what its first object found (or wrote).
        _StreamSharedBlock* blk = static_cast<_StreamSharedBlock*>(safeCalloc(1, sizeof(_StreamSharedBlock)));
        if (!blk)
        {
            std::free(s);
            return SSTG_ERROR_MEMORY;
        }
        blk->ullSize = d->size;
        d->pSharedBlock = blk;
    }
    s->pS = d->pSharedBlock;
    // Counted before the steps that can fail, so that streamDestroy below can undo everything with
    // one release.
    ++s->pS->refCount;

    int rc = SSTG_OK;
    if (STG_CANWRITE(mode))
    {
        s->sectorBuf = static_cast<uint8_t*>(safeCalloc(rootSectorSize(root), 1));
        if (!s->sectorBuf)
            rc = SSTG_ERROR_MEMORY;
    }
    if (rc == SSTG_OK && STG_CANREAD(mode) && !chainLoaded(s->pS))
        rc = loadChain(s);
    // Mini sectors are read through a second stream on entry 0. That stream is regular, so this
    // call doesn't recurse again. It has no parent and is in no open list: the block owns it.
    if (rc == SSTG_OK && STG_CANREAD(mode) && s->pS->ullSize != 0 && streamShouldBeMini(s) && !s->pS->pMiniStream)
        rc = streamConstruct(root, 0, nullptr, STG_READ, &s->pS->pMiniStream);
    if (rc != SSTG_OK)
    {
        streamDestroy(s);
        return rc;
    }
    *out = s;
    return SSTG_OK;
}

void streamDestroy(_Stream* stream)
{
    // Goes first because it still reads pRoot and index from the stream.
    releaseSharedBlock(stream);
    std::free(stream->sectorBuf);
    std::free(stream);
}

int openStream(_Storage* storage, const wchar_t* name, _Stream** out)
{
    SSRW_ASSERT(storage && name && out);
    if (!storage || !name || !out || name[0] == 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (!STG_CANREAD(storage->mode))
        return SSTG_ERROR_ILLEGAL_ACCESS;
    _RootStorage* root = storage->pRoot;
    int32_t index = -1;
    int rc = directoryFindChild(root, storage->index, name, &index);
    if (rc != SSTG_OK)
        return rc;
    _Stream* s = nullptr;
    rc = streamConstruct(root, index, storage, storage->mode, &s);
    if (rc != SSTG_OK)
        return rc;
    rc = openListAppend(&storage->openChildren, 1, s);
    // A small stream opened for writing leaves the mini stream at once, so
    // that it can be written in regular sectors.
    if (rc == SSTG_OK && STG_CANWRITE(s->mode))
    {
        rc = streamUpgradeMiniToRegular(s);
        // streamDestroy doesn't unlink, so a failed upgrade must take the item out here or the
        // storage would keep a dangling pointer.
        if (rc != SSTG_OK)
            openListRemove(&storage->openChildren, 1, s);
    }
    if (rc != SSTG_OK)
    {
        streamDestroy(s);
        return rc;
    }
    *out = s;
    return SSTG_OK;
}

// The stream is freed even when streamFinish fails; the error is returned and *io is cleared all
// the same.
int closeStream(_Stream** io)
{
    SSRW_ASSERT(io && *io);
    if (!io || !*io)
        return SSTG_ERROR_ILLEGAL_CALL;
    _Stream* s = *io;
    const int rc = STG_CANWRITE(s->mode) ? streamFinish(s) : SSTG_OK;
    if (s->parent)
        openListRemove(&s->parent->openChildren, 1, s);
    streamDestroy(s);
    *io = nullptr;
    return rc;
}

int getStreamInfo(_Stream* stream, _StgInfo** out)
{
    SSRW_ASSERT(stream && out);
    if (!stream || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    const int rc = directoryNewInfo(stream->pRoot, stream->index, out);
    // The open stream's size is current even before it is written back.
    if (rc == SSTG_OK)
        (*out)->size = stream->pS->ullSize;
    return rc;
}

// Fast path for a small read that lies within the one sector held in the root's cache. On false
// neither the position nor buf has changed, so the same read can go to streamRead.
bool streamReadCached(_Stream* stream, void* buf, uint32_t n)
{
    // Buffered written bytes may be newer than the cached sector, so a filled write buffer rules
    // this path out.
    if (!stream || !buf || n == 0 || !STG_CANREAD(stream->mode) ||
        (stream->sectorBuf && stream->cbInSectorBuf != 0 && stream->bufferedSector >= 0))
        return false;
    _StreamSharedBlock* blk = stream->pS;
    if (!blk->miniDecided || blk->isMini)
        return false;
    _RootStorage* root = stream->pRoot;
    const uint64_t pos = stream->ullSeekPointer;
    if (pos >= blk->ullSize || blk->ullSize - pos < n)
        return false;
    const uint32_t shift = root->pHeader->sectorShift;
    const uint64_t sector = pos >> shift;
    // With a shift of 9, position 1300 is sector 2, offset 276, and up to 236 bytes fit before the
    // sector ends.
    const uint32_t offset = static_cast<uint32_t>(pos & ((1u << shift) - 1));
    if (offset + static_cast<uint64_t>(n) > (1u << shift) || sector >= blk->ulSectorChainLen)
        return false;
    const uint32_t at = blk->pulSectorChain[sector];
    // The cache belongs to the root and is shared by its streams, so the sector number must be
    // matched on each call.
    if (at == SSRW_FREESECT || root->cachedSector != at)
        return false;
    std::memcpy(buf, root->sectorBuf + offset, n);
    stream->ullSeekPointer = pos + n;
    return true;
}

// Reads up to *ioCount bytes and moves the position by what was copied. Fewer bytes near the end
// still give SSTG_OK; a start at or past the end gives SSTG_ERROR_END_OF_STREAM. When the copy
// loop fails part way, *ioCount and the position cover the bytes copied before the error.
int streamRead(_Stream* stream, void* buf, uint32_t* ioCount)
{
    SSRW_ASSERT(stream && buf && ioCount);
    if (!stream || !buf || !ioCount || !STG_CANREAD(stream->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    if (*ioCount == 0)
        return SSTG_OK;
    // Bytes still in the write buffer go to the file first.
    int flushed = streamFlushToDisk(stream);
    if (flushed != SSTG_OK)
    {
        *ioCount = 0;
        return flushed;
    }
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint64_t size = blk->ullSize;
    uint64_t pos = stream->ullSeekPointer;
    if (pos >= size)
    {
        *ioCount = 0;
        return SSTG_ERROR_END_OF_STREAM;
    }
    const uint64_t want = *ioCount < size - pos ? *ioCount : size - pos;
    const bool mini = streamShouldBeMini(stream);
    const uint32_t unit = mini ? rootMiniSectorSize(root) : rootSectorSize(root);
    if (mini && !blk->pMiniStream)
    {
        int rc = streamConstruct(root, 0, nullptr, STG_READ, &blk->pMiniStream);
        if (rc != SSTG_OK)
        {
            *ioCount = 0;
            return rc;
        }
    }

    // The request is served in runs of consecutive sectors, each with one
    // read; a regular sector only partly wanted goes through the cache.
    uint8_t* dst = static_cast<uint8_t*>(buf);
    uint64_t copied = 0;
    int rc = SSTG_OK;
    while (copied < want)
    {
        // Example with 512-byte sectors, position 500, 1100 bytes wanted and chain 7, 8, 9, 20: 12
        // bytes come from sector 7 through the cache, 1024 straight from 8 and 9 in one read, and
        // the last 64 from 20 through the cache.
        const uint64_t sector = pos / unit;
        const uint32_t offset = static_cast<uint32_t>(pos % unit);
        if (sector >= blk->ulSectorChainLen)
        {
            rc = SSTG_ERROR_CORRUPT_FAT;
            break;
        }
        const uint64_t left = want - copied;
        const uint32_t* run = blk->pulSectorChain + sector;
        const uint32_t inChain = blk->ulSectorChainLen - static_cast<uint32_t>(sector);
        uint32_t n;
        if (!mini && offset == 0 && left >= unit)
        {
            const uint64_t whole = left / unit;
            const uint32_t k = sectorRunLength(run, whole < inChain ? static_cast<uint32_t>(whole) : inChain);
            rc = rootStorageReadRun(root, run[0], k, dst + copied);
            if (rc != SSTG_OK)
                break;
            n = k * unit;
        }
        else if (!mini)
        {
            const uint8_t* bytes = nullptr;
            if (rootStorageReadSector(root, run[0], &bytes) != SSTG_OK)
            {
                rc = root->status;
                break;
            }
            n = unit - offset;
            if (n > left)
                n = static_cast<uint32_t>(left);
            std::memcpy(dst + copied, bytes + offset, n);
        }
        else
        {
            // Consecutive mini sectors are one read of the mini stream.
            const uint64_t span = (left + offset + unit - 1) / unit;
            // span counts the sectors touched, including the part skipped by offset. With unit 64,
            // offset 10 and 150 bytes left it is (150 + 10 + 63) / 64 = 3; three in a row offer
            // 192 - 10 = 182 bytes, so n is 150, while a run of one gives 54.
            const uint32_t k = sectorRunLength(run, span < inChain ? static_cast<uint32_t>(span) : inChain);
            const uint64_t avail = static_cast<uint64_t>(k) * unit - offset;
            n = static_cast<uint32_t>(avail < left ? avail : left);
            rc = streamSeek64(blk->pMiniStream, static_cast<int64_t>(static_cast<uint64_t>(run[0]) * unit + offset),
                              STG_START);
            if (rc != SSTG_OK)
                break;
            uint32_t got = n;
            // This inner call takes the regular branch, since the mini stream is itself a regular
            // stream.
            rc = streamRead(blk->pMiniStream, dst + copied, &got);
            if (rc == SSTG_OK && got < n)
                rc = SSTG_ERROR_CORRUPT_FAT;
            if (rc != SSTG_OK)
                break;
        }
        copied += n;
        pos += n;
    }
    *ioCount = static_cast<uint32_t>(copied);
    stream->ullSeekPointer = pos;
    return rc;
}

// A target past the end is accepted, and a read there gives SSTG_ERROR_END_OF_STREAM. A target
// before 0 or beyond 64 bits is refused.
int streamSeek64(_Stream* stream, int64_t offset, uint32_t origin)
{
    SSRW_ASSERT(stream);
    if (!stream)
        return SSTG_ERROR_ILLEGAL_CALL;
    uint64_t base;
    switch (origin)
    {
    case STG_START: base = 0; break;
    case STG_CUR: base = stream->ullSeekPointer; break;
    case STG_END: base = stream->pS->ullSize; break;
    default: return SSTG_ERROR_ILLEGAL_CALL;
    }
    // A sector held in the write buffer is written before the position moves.
    const int flushed = streamFlushToDisk(stream);
    if (flushed != SSTG_OK)
        return flushed;
    uint64_t pos;
    if (offset < 0)
    {
        // Negating offset directly would overflow for the lowest int64_t. Adding 1 first avoids
        // that: -5 gives -(-4) + 1 = 5.
        const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;
        if (back > base)
            return SSTG_ERROR_ILLEGAL_CALL;
        pos = base - back;
    }
    else
    {
        if (base > UINT64_MAX - static_cast<uint64_t>(offset))
            return SSTG_ERROR_ILLEGAL_CALL;
        pos = base + static_cast<uint64_t>(offset);
    }
    stream->ullSeekPointer = pos;
    return SSTG_OK;
}

int streamSeek(_Stream* stream, int32_t offset, uint32_t origin)
{
    return streamSeek64(stream, static_cast<int64_t>(offset), origin);
}

int streamGetPos64(_Stream* stream, uint64_t* out)
{
    SSRW_ASSERT(stream && out);
    if (!stream || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    *out = stream->ullSeekPointer;
    return SSTG_OK;
}

int streamGetPos(_Stream* stream, uint32_t* out)
{
    SSRW_ASSERT(stream && out);
    if (!stream || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    *out = static_cast<uint32_t>(stream->ullSeekPointer);
    return SSTG_OK;
}

int streamGetBytesAvailableToRead(_Stream* stream, uint32_t* out)
{
    SSRW_ASSERT(stream && out);
    if (!stream || !out || !STG_CANREAD(stream->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    // 0 at or past the end; capped at what 32 bits hold.
    const uint64_t size = stream->pS->ullSize, pos = stream->ullSeekPointer;
    const uint64_t left = pos < size ? size - pos : 0;
    *out = left > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(left);
    return SSTG_OK;
}

namespace {

// Reads exactly n bytes; when fewer remain nothing is read and the result is 15.
int readExact(_Stream* stream, uint8_t* bytes, uint32_t n)
{
    SSRW_ASSERT(stream);
    if (!stream || !STG_CANREAD(stream->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    const uint64_t size = stream->pS->ullSize, pos = stream->ullSeekPointer;
    // Tested before reading, so a value cut off by the end leaves the position where it was.
    if (pos >= size || size - pos < n)
        return SSTG_ERROR_END_OF_STREAM;
    uint32_t count = n;
    int rc = streamRead(stream, bytes, &count);
    if (rc == SSTG_OK && count != n)
        rc = SSTG_ERROR_END_OF_STREAM;
    return rc;
}

} // namespace

// As in the typed reads below, a null out is refused before any bytes are consumed, and *out is
// written only on success.
int readLEshort(_Stream* stream, int16_t* out)
{
    uint8_t b[2];
    int rc = out ? readExact(stream, b, 2) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = leReadShort(b);
    return rc;
}

int readLEword(_Stream* stream, uint16_t* out)
{
    uint8_t b[2];
    int rc = out ? readExact(stream, b, 2) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = leReadUnsignedShort(b);
    return rc;
}

int readLElong(_Stream* stream, int32_t* out)
{
    uint8_t b[4];
    int rc = out ? readExact(stream, b, 4) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = leReadLong(b);
    return rc;
}

int readLEdword(_Stream* stream, uint32_t* out)
{
    uint8_t b[4];
    int rc = out ? readExact(stream, b, 4) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = leReadUnsignedLong(b);
    return rc;
}

int readLEfloat(_Stream* stream, float* out)
{
    uint8_t b[4];
    int rc = out ? readExact(stream, b, 4) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = leReadFloat(b);
    return rc;
}

int readLEdouble(_Stream* stream, double* out)
{
    uint8_t b[8];
    int rc = out ? readExact(stream, b, 8) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = leReadDouble(b);
    return rc;
}

// Reads one 16-bit unit and widens it; surrogate pairs stay two separate characters.
int readLEwchar(_Stream* stream, wchar_t* out)
{
    uint16_t unit = 0;
    int rc = out ? readLEword(stream, &unit) : SSTG_ERROR_ILLEGAL_CALL;
    if (rc == SSTG_OK)
        *out = static_cast<wchar_t>(unit);
    return rc;
}

// The count stored in *ioCount includes the terminating zero: for "ab" with a limit of 10 it is 3.
// When the limit or an error stops the loop first, the text has no terminator, and the count still
// tells how many characters were stored.
int readLEwstring(_Stream* stream, int* ioCount, wchar_t* out)
{
    SSRW_ASSERT(stream && ioCount && out);
    if (!stream || !ioCount || !out || *ioCount < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    const int limit = *ioCount;
    int stored = 0;
    int rc = SSTG_OK;
    while (stored < limit)
    {
        wchar_t c = 0;
        rc = readLEwchar(stream, &c);
        if (rc != SSTG_OK)
            break;
        out[stored++] = c;
        if (c == 0)
            break;
    }
    *ioCount = stored;
    return rc;
}
