// Writing streams: sector by sector through the stream's own buffer into
// regular sectors, resizing, moving small streams out of the mini stream
// when they are opened for writing and into it when they are closed.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

// isMini has a meaning only once miniDecided is set; a chain whose kind is still undecided is
// reported as not mini.
bool chainIsMini(const _StreamSharedBlock* blk)
{
    return blk->miniDecided && blk->isMini;
}

// An empty stream has no chain: new data goes to regular sectors.
void decideRegularWhenEmpty(_Stream* stream)
{
    _StreamSharedBlock* blk = stream->pS;
    if (blk->ullSize == 0 && blk->ulSectorChainLen == 0)
    {
        blk->miniDecided = true;
        blk->isMini = false;
    }
}

int chainAppend(_StreamSharedBlock* blk, uint32_t n)
{
    // The capacity goes 0, 128, 256, 512 and so on. It is computed in 64 bits and held against
    // SSRW_MAX_ALLOC before being narrowed, and realloc's result goes to a separate pointer so
    // that a failure leaves the old chain usable.
    if (blk->ulSectorChainLen == blk->ulSectorChainAlloc)
    {
        // From 128 entries, doubling.
        const uint64_t alloc = blk->ulSectorChainAlloc < 128 ? 128 : 2ull * blk->ulSectorChainAlloc;
        if (alloc * sizeof(uint32_t) > SSRW_MAX_ALLOC)
            return SSTG_ERROR_MEMORY;
        void* grown = std::realloc(blk->pulSectorChain, static_cast<size_t>(alloc * sizeof(uint32_t)));
        if (!grown)
            return SSTG_ERROR_MEMORY;
        blk->pulSectorChain = static_cast<uint32_t*>(grown);
        blk->ulSectorChainAlloc = static_cast<uint32_t>(alloc);
    }
    blk->pulSectorChain[blk->ulSectorChainLen++] = n;
    return SSTG_OK;
}

// Loads stream sector s into the stream's buffer: its bytes when the chain
// has it, zeros otherwise.
int loadBuffer(_Stream* stream, uint32_t s)
{
    // Whatever the buffer held is overwritten, so callers flush it first. The whole sector has to
    // be filled, because streamFlushToDisk writes the whole buffer back and not just the bytes
    // changed since.
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint32_t sectorSize = rootSectorSize(root);
    if (s < blk->ulSectorChainLen)
    {
        const uint8_t* bytes = nullptr;
        int rc = rootStorageReadSector(root, blk->pulSectorChain[s], &bytes);
        if (rc != SSTG_OK)
            return rc;
        std::memcpy(stream->sectorBuf, bytes, sectorSize);
    }
    else
        std::memset(stream->sectorBuf, 0, sectorSize);
    stream->bufferedSector = s;
    // Zero marks the buffer as holding nothing to write; the next copy into it raises the mark.
    stream->cbInSectorBuf = 0;
    return SSTG_OK;
}

// Gives chain entries from `keep` on back to the FAT and cuts the chain there.
int cutChain(_Stream* stream, uint32_t keep)
{
    // With the chain 7, 8, 12 and keep 1, sector 7 becomes the end and 8 and 12 are given back.
    // The kept part is ended first, so that it no longer leads into sectors about to become free.
    // With keep 0 there is no last sector to end, and the directory entry's startSector is reset
    // instead.
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    if (keep >= blk->ulSectorChainLen)
        return SSTG_OK;
    int rc = keep == 0 ? SSTG_OK : fatTerminateChain(root->fat, blk->pulSectorChain[keep - 1]);
    if (keep == 0)
        tocGetEntry(root->pTOC, stream->index)->startSector = END_OF_CHAIN;
    if (rc == SSTG_OK)
        rc = fatAddFreeSectors(root->fat, blk->pulSectorChain + keep, blk->ulSectorChainLen - keep);
    // The chain is shortened even when a FAT call failed; the error still reaches the caller
    // through rc.
    blk->ulSectorChainLen = keep;
    // A buffered sector behind the cut is discarded. Flushed later, sector `keep` would be
    // appended to the chain again.
    if (stream->bufferedSector >= static_cast<int64_t>(keep))
    {
        stream->bufferedSector = -1;
        stream->cbInSectorBuf = 0;
    }
    return rc;
}

// Writes whole sectors from stream sector s on: over the chain's own
// sectors while it has them, then into sectors taken and linked at its end.
// Each run of consecutive sectors is one write. *ioSectors is the number
// asked; it becomes the number written (fewer when a run is cut short by
// the next sector not following, the caller comes back for the rest).
int writeRun(_Stream* stream, uint32_t s, const uint8_t* data, uint32_t* ioSectors)
{
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint32_t want = *ioSectors;
    *ioSectors = 0;
    if (s < blk->ulSectorChainLen)
    {
        const uint32_t inChain = blk->ulSectorChainLen - s;
        // If the chain goes on with 20, 21, 30 and three sectors are wanted, this call writes 20
        // and 21, and 30 is left for the caller's next call.
        const uint32_t k = sectorRunLength(blk->pulSectorChain + s, want < inChain ? want : inChain);
        int rc = rootStorageRewriteRun(root, blk->pulSectorChain[s], k, data);
        if (rc == SSTG_OK)
            *ioSectors = k;
        return rc;
    }
    if (s != blk->ulSectorChainLen)
        return SSTG_ERROR_ILLEGAL_CALL; // the chain grows at its end only
    // Take and link sectors while they follow one another, as the buffer's
    // flush would one at a time; then write them with one call.
    const uint32_t oldLen = blk->ulSectorChainLen;
    int rc = SSTG_OK;
    uint32_t k = 0;
    while (k < want && rc == SSTG_OK)
    {
        // Works out which sector fatNextFreeSector is about to hand out: the head of the free list
        // or, when that is empty, the one just past the FAT's present length. Looking before
        // taking lets the run stop without a sector to return. After 40 and 41, a next sector of
        // 50 ends the run with k at 2.
        const uint32_t next = root->fat->ulFreeStartSector != END_OF_CHAIN ? root->fat->ulFreeStartSector
                                                                            : root->fat->ulFatLength;
        // The first sector is accepted wherever it lies, so a successful call that wants at least
        // one sector writes at least one. The loop in writeBytes relies on this to move forward.
        if (k != 0 && next != blk->pulSectorChain[oldLen + k - 1] + 1)
            break;
        uint32_t n = 0;
        rc = fatNextFreeSector(root->fat, false, &n);
        if (rc != SSTG_OK)
            break;
        if (blk->ulSectorChainLen == 0)
        {
            tocGetEntry(root->pTOC, stream->index)->startSector = n;
            rc = fatTerminateChain(root->fat, n);
        }
        else
            rc = fatUpdate(root->fat, blk->pulSectorChain[blk->ulSectorChainLen - 1], n);
        // A sector that could not be linked is not in pulSectorChain, so the cutChain call below
        // would not return it; it is given back here.
        if (rc == SSTG_OK)
            rc = chainAppend(blk, n);
        else if (n < root->fat->ulFatLength)
            fatAddFreeSectors(root->fat, &n, 1);
        if (rc == SSTG_OK)
            ++k;
    }
    if (k != 0 && rc == SSTG_OK)
        rc = rootStorageRewriteRun(root, blk->pulSectorChain[oldLen], k, data);
    if (rc != SSTG_OK)
    {
        // What this run took goes back; the chain ends where it did.
        cutChain(stream, oldLen);
        return rc;
    }
    *ioSectors = k;
    return SSTG_OK;
}

// Writes at the position without the caller checks; sets the file dirty.
int writeBytes(_Stream* stream, const uint8_t* data, uint32_t* ioCount)
{
    // With 512-byte sectors, 2000 bytes at position 300 are split in three: 212 bytes fill sector
    // 0 in the buffer, which is then flushed; 1536 bytes go straight from the caller's data to
    // sectors 1 to 3; the last 252 stay in the buffer as the start of sector 4 until a later
    // flush.
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint32_t count = *ioCount;
    *ioCount = 0;
    decideRegularWhenEmpty(stream);
    // A stream still read from the mini stream cannot take regular sectors.
    if (chainIsMini(blk))
        return SSTG_ERROR_ILLEGAL_CALL;
    if (count == 0)
        return SSTG_OK;
    const uint32_t sectorSize = rootSectorSize(root);
    uint64_t pos = stream->ullSeekPointer;
    // The first test keeps the sum in the second from wrapping. The second checks the sector of
    // the last byte, before sector numbers are narrowed to 32 bits in the loop; count is not 0
    // here, so subtracting 1 is fine.
    if (pos > UINT64_MAX - count || (pos + count - 1) / sectorSize > SSRW_MAX_SECTOR)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    int rc = rootStorageSetDirty(root);
    if (rc != SSTG_OK)
        return rc;
    // Filling the gap first also brings the chain up to the position. The sector to be written is
    // then either in the chain or the next one after its end, the two cases that writeRun and
    // streamFlushToDisk accept.
    if (pos > blk->ullSize)
    {
        rc = streamResizeInternal(stream, pos);
        if (rc != SSTG_OK)
            return rc;
    }
    uint32_t taken = 0;
    while (taken < count)
    {
        const uint32_t s = static_cast<uint32_t>(pos / sectorSize);
        const uint32_t offset = static_cast<uint32_t>(pos % sectorSize);
        if (offset == 0 && count - taken >= sectorSize)
        {
            // Whole sectors go to the file in runs, past the buffer.
            uint32_t n = (count - taken) / sectorSize;
            // Buffered bytes must land before the run. If they belong to a sector that the run
            // overwrites, flushing them afterwards would put old data over the new.
            rc = streamFlushToDisk(stream);
            if (rc == SSTG_OK)
                rc = writeRun(stream, s, data + taken, &n);
            if (rc != SSTG_OK)
                break;
            taken += n * sectorSize;
            pos += static_cast<uint64_t>(n) * sectorSize;
            if (pos > blk->ullSize)
                blk->ullSize = pos;
            continue;
        }
        // While the position stays in the buffered sector nothing is read or written, so 256
        // two-byte writes from the start of a 512-byte sector cost one flush.
        if (stream->bufferedSector != static_cast<int64_t>(s))
        {
            rc = streamFlushToDisk(stream);
            if (rc == SSTG_OK)
                rc = loadBuffer(stream, s);
            if (rc != SSTG_OK)
                break;
        }
        uint32_t n = sectorSize - offset;
        if (n > count - taken)
            n = count - taken;
        std::memcpy(stream->sectorBuf + offset, data + taken, n);
        // This is a high-water mark: after 40 bytes at offset 0, rewriting the first 10 leaves it
        // at 40.
        if (stream->cbInSectorBuf < offset + n)
            stream->cbInSectorBuf = offset + n;
        taken += n;
        pos += n;
        if (pos > blk->ullSize)
            blk->ullSize = pos;
        if (offset + n == sectorSize)
        {
            rc = streamFlushToDisk(stream);
            if (rc != SSTG_OK)
                break;
        }
    }
    // After a failure too, the position and *ioCount cover the bytes taken before it, some of
    // which may still be in the buffer.
    stream->ullSeekPointer = pos;
    *ioCount = taken;
    return rc;
}

// Moves a closed small stream's bytes from its regular sectors into new mini
// sectors and gives the regular sectors back.
int moveIntoMiniStream(_Stream* stream)
{
    // With 512-byte sectors and 64-byte mini sectors, 1000 bytes need 16 mini sectors, 8 from each
    // regular sector. Sector 0 is read at k = 0 and sector 1 at k = 8; the last piece has 40 bytes
    // of data and 24 zeros.
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t miniSize = rootMiniSectorSize(root);
    const uint32_t perSector = sectorSize / miniSize;
    const uint64_t size = blk->ullSize;
    const uint32_t count = static_cast<uint32_t>((size + miniSize - 1) / miniSize);
    uint8_t* sector = static_cast<uint8_t*>(safeMalloc(sectorSize));
    uint8_t* piece = static_cast<uint8_t*>(safeMalloc(miniSize));
    uint32_t* miniChain = static_cast<uint32_t*>(safeCalloc(count, sizeof(uint32_t)));
    int rc = sector && piece && miniChain ? SSTG_OK : SSTG_ERROR_MEMORY;
    for (uint32_t k = 0; k < count && rc == SSTG_OK; ++k)
    {
        if (k % perSector == 0)
        {
            const uint8_t* bytes = nullptr;
            rc = rootStorageReadSector(root, blk->pulSectorChain[k / perSector], &bytes);
            if (rc != SSTG_OK)
                break;
            // The copy serves up to perSector rounds, with writes through the same root in
            // between, so it does not depend on how long the returned pointer stays valid.
            std::memcpy(sector, bytes, sectorSize);
        }
        const uint64_t left = size - static_cast<uint64_t>(k) * miniSize;
        const uint32_t n = left < miniSize ? static_cast<uint32_t>(left) : miniSize;
        std::memcpy(piece, sector + (k % perSector) * miniSize, n);
        std::memset(piece + n, 0, miniSize - n);
        uint32_t m = 0;
        rc = rootStorageWriteMiniSector(root, piece, &m);
        if (rc != SSTG_OK)
            break;
        // The first mini sector has no predecessor to link from, so the directory entry points to
        // it; later ones are linked from the previous element of miniChain.
        if (k == 0)
        {
            tocGetEntry(root->pTOC, stream->index)->startSector = m;
            rc = fatTerminateChain(root->smallFat, m);
        }
        else
            rc = fatUpdate(root->smallFat, miniChain[k - 1], m);
        miniChain[k] = m;
    }
    std::free(sector);
    std::free(piece);
    if (rc != SSTG_OK)
    {
        std::free(miniChain);
        return rc;
    }
    // The regular sectors are the source of the copy, so they are given back only once the last
    // mini sector is written and linked.
    rc = fatAddFreeSectors(root->fat, blk->pulSectorChain, blk->ulSectorChainLen);
    std::free(blk->pulSectorChain);
    blk->pulSectorChain = miniChain;
    blk->ulSectorChainLen = blk->ulSectorChainAlloc = count;
    blk->miniDecided = true;
    blk->isMini = true;
    return rc;
}

} // namespace

// Writes the buffered sector and empties the buffer; does nothing when no bytes are waiting. A
// sector already in the chain is rewritten in place. One just past the end gets a new sector,
// which is linked from the old last one, or from the directory entry when the chain was empty. A
// sector further on is refused, as it would leave a hole in the chain.
int streamFlushToDisk(_Stream* stream)
{
    if (!stream->sectorBuf || stream->cbInSectorBuf == 0 || stream->bufferedSector < 0)
        return SSTG_OK;
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint64_t s = static_cast<uint64_t>(stream->bufferedSector);
    int rc = SSTG_OK;
    if (s < blk->ulSectorChainLen)
        rc = rootStorageRewriteSector(root, blk->pulSectorChain[s], stream->sectorBuf);
    else if (s == blk->ulSectorChainLen)
    {
        uint32_t n = 0;
        rc = rootStorageWriteSector(root, stream->sectorBuf, false, &n);
        if (rc != SSTG_OK)
            return rc;
        if (blk->ulSectorChainLen == 0)
        {
            tocGetEntry(root->pTOC, stream->index)->startSector = n;
            rc = fatTerminateChain(root->fat, n);
        }
        else
            rc = fatUpdate(root->fat, blk->pulSectorChain[blk->ulSectorChainLen - 1], n);
        if (rc == SSTG_OK)
            rc = chainAppend(blk, n);
    }
    else
        rc = SSTG_ERROR_ILLEGAL_CALL; // the chain grows one sector at a time
    // On failure the buffer keeps its mark and sector number, so the bytes still count as
    // unwritten.
    if (rc != SSTG_OK)
        return rc;
    stream->cbInSectorBuf = 0;
    stream->bufferedSector = -1;
    return SSTG_OK;
}

// The flush comes first because a last sector that is only in the buffer is not in the chain yet,
// and the code below measures the chain. Since it also precedes the test for an unchanged size,
// streamFinish can count on it to write out the buffer.
int streamResizeInternal(_Stream* stream, uint64_t size)
{
    int rc = streamFlushToDisk(stream);
    if (rc != SSTG_OK)
        return rc;
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    const uint64_t old = blk->ullSize;
    if (size == old)
        return SSTG_OK;
    decideRegularWhenEmpty(stream);
    if (chainIsMini(blk))
        return SSTG_ERROR_ILLEGAL_CALL;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint64_t needed = (size + sectorSize - 1) / sectorSize;
    if (needed > SSRW_MAX_SECTOR)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    rc = rootStorageSetDirty(root);
    if (rc != SSTG_OK)
        return rc;

    if (size < old)
    {
        // Shrinking to 700 bytes with 512-byte sectors keeps two sectors. The old bytes behind
        // byte 700 stay in the second one, and the growing branch clears them if the stream gets
        // longer again. The new size is recorded even when cutChain reports an error, because the
        // chain has been shortened by then.
        rc = cutChain(stream, static_cast<uint32_t>(needed));
        blk->ullSize = size;
        return rc;
    }
    // Growing: bytes after the old end of its last sector become zero, then
    // zero-filled sectors are appended.
    const uint32_t oldLen = blk->ulSectorChainLen;
    // Growing from 700 to 2000 bytes with 512-byte sectors: tail is 188, so bytes 188 to 511 of
    // sector 1 are cleared, and then sectors 2 and 3 are appended to reach the four needed.
    const uint32_t tail = static_cast<uint32_t>(old % sectorSize);
    if (tail != 0 && old / sectorSize < oldLen)
    {
        rc = loadBuffer(stream, static_cast<uint32_t>(old / sectorSize));
        if (rc != SSTG_OK)
            return rc;
        std::memset(stream->sectorBuf + tail, 0, sectorSize - tail);
        stream->cbInSectorBuf = sectorSize;
        rc = streamFlushToDisk(stream);
        if (rc != SSTG_OK)
            return rc;
    }
    // Each flush finds k equal to the chain's length and so appends exactly one sector; starting
    // anywhere but at oldLen would break that.
    for (uint64_t k = oldLen; k < needed && rc == SSTG_OK; ++k)
    {
        std::memset(stream->sectorBuf, 0, sectorSize);
        stream->bufferedSector = static_cast<int64_t>(k);
        stream->cbInSectorBuf = sectorSize;
        rc = streamFlushToDisk(stream);
    }
    if (rc != SSTG_OK)
    {
        // Give back what was added; the stream keeps its old chain and size.
        stream->cbInSectorBuf = 0;
        stream->bufferedSector = -1;
        cutChain(stream, oldLen);
        return rc;
    }
    blk->ullSize = size;
    return SSTG_OK;
}

int streamWrite(_Stream* stream, const void* data, uint32_t* ioCount)
{
    SSRW_ASSERT(stream && data && ioCount);
    if (!stream || !ioCount || (!data && *ioCount != 0) || !STG_CANWRITE(stream->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    // Set before the write and kept whatever its result, so streamFinish will cut the stream at
    // its position even after a failed or empty write.
    stream->written = true;
    return writeBytes(stream, static_cast<const uint8_t*>(data), ioCount);
}

int streamResize(_Stream* stream, uint64_t size)
{
    SSRW_ASSERT(stream);
    if (!stream || !STG_CANWRITE(stream->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    // The position does not move with the size: a stream resized to 4000 bytes and finished with
    // its position at 1000 ends up with 1000 bytes.
    stream->written = true;
    return streamResizeInternal(stream, size);
}

// Reads the whole mini stream into memory, then writes it again as a regular stream, keeping the
// old chain until the new one is on disk. When the block is shared by two or more references it
// returns SSTG_OK without converting anything, and a later write is then refused by the mini test
// in writeBytes.
int streamUpgradeMiniToRegular(_Stream* stream)
{
    _StreamSharedBlock* blk = stream->pS;
    if (!chainIsMini(blk) || blk->refCount >= 2)
        return SSTG_OK;
    _RootStorage* root = stream->pRoot;
    if (blk->ullSize == 0)
    {
        blk->isMini = false;
        return SSTG_OK;
    }
    const uint64_t size = blk->ullSize;
    // A size above SSRW_MAX_ALLOC gives a null pointer here and is reported as a memory error,
    // like a failed allocation.
    uint8_t* bytes = size <= SSRW_MAX_ALLOC ? static_cast<uint8_t*>(safeMalloc(static_cast<size_t>(size))) : nullptr;
    if (!bytes)
        return SSTG_ERROR_MEMORY;
    const uint64_t savedPos = stream->ullSeekPointer;
    const bool savedWritten = stream->written;
    stream->ullSeekPointer = 0;
    uint32_t got = static_cast<uint32_t>(size);
    // Reading has to come before the fields below are reset, since the mini chain is what leads to
    // the bytes.
    int rc = streamRead(stream, bytes, &got);
    if (rc == SSTG_OK && got != size)
        rc = SSTG_ERROR_END_OF_STREAM;
    if (rc != SSTG_OK)
    {
        std::free(bytes);
        stream->ullSeekPointer = savedPos;
        return rc;
    }

    _Directory* d = tocGetEntry(root->pTOC, stream->index);
    uint32_t* oldChain = blk->pulSectorChain;
    const uint32_t oldLen = blk->ulSectorChainLen, oldAlloc = blk->ulSectorChainAlloc;
    const uint32_t oldStart = d->startSector;
    // Makes the stream look new and empty, which writeBytes needs: it refuses a mini chain, and
    // with no chain it takes fresh regular sectors and sets startSector.
    blk->isMini = false;
    blk->pulSectorChain = nullptr;
    blk->ulSectorChainLen = blk->ulSectorChainAlloc = 0;
    blk->ullSize = 0;
    d->startSector = END_OF_CHAIN;
    stream->ullSeekPointer = 0;
    uint32_t count = got;
    // Calls writeBytes and not streamWrite, so the conversion does not count as a write by the
    // user, which would make streamFinish cut the stream at its position.
    rc = writeBytes(stream, bytes, &count);
    if (rc == SSTG_OK)
        rc = streamFlushToDisk(stream);
    std::free(bytes);
    if (rc == SSTG_OK)
    {
        rc = fatAddFreeSectors(root->smallFat, oldChain, oldLen);
        std::free(oldChain);
        if (blk->pMiniStream)
        {
            streamDestroy(blk->pMiniStream);
            blk->pMiniStream = nullptr;
        }
    }
    else
    {
        // Undoes the attempt: the buffer is discarded first, because its sector number belongs to
        // the abandoned chain, then the new sectors go back and the old chain, size and start take
        // their place again.
        stream->cbInSectorBuf = 0;
        stream->bufferedSector = -1;
        fatAddFreeSectors(root->fat, blk->pulSectorChain, blk->ulSectorChainLen);
        std::free(blk->pulSectorChain);
        blk->pulSectorChain = oldChain;
        blk->ulSectorChainLen = oldLen;
        blk->ulSectorChainAlloc = oldAlloc;
        blk->ullSize = size;
        blk->isMini = true;
        d->startSector = oldStart;
    }
    stream->ullSeekPointer = savedPos;
    stream->written = savedWritten;
    return rc;
}

// Settles the final size, records it in the directory entry and moves the stream to mini sectors
// if it is small enough. Writing 50 bytes at position 100 of a 5000-byte stream, for example,
// leaves 150 bytes.
int streamFinish(_Stream* stream)
{
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    // A stream this object wrote ends at the position; one only read keeps
    // its size.
    int rc = stream->written ? streamResizeInternal(stream, stream->ullSeekPointer) : streamFlushToDisk(stream);
    _Directory* d = tocGetEntry(root->pTOC, stream->index);
    // Stored before the result is tested, so the entry agrees with the shared block's size after a
    // failure too.
    d->size = blk->ullSize;
    d->creationTime = d->modificationTime = 0;
    if (rc != SSTG_OK)
        return rc;
    const uint64_t size = blk->ullSize;
    // Entry 0 is the root, whose own stream holds the mini sectors and so cannot move into them.
    // The shift guards the cast: a size of 2^32 + 10 would otherwise pass as 10. With a cutoff of
    // 4096, 4095 bytes count as small and 4096 do not.
    const bool small = stream->index != 0 && (size >> 32) == 0 &&
                       static_cast<uint32_t>(size) < root->pHeader->miniStreamCutoff;
    // An empty stream has nothing to move, and a block with further references keeps its chain,
    // since the move would replace it for them as well.
    if (small && size != 0 && blk->refCount == 1 && !chainIsMini(blk))
        rc = moveIntoMiniStream(stream);
    return rc;
}

int flushStream(_Storage* storage, const wchar_t* name, const void* data, uint32_t* ioCount)
{
    SSRW_ASSERT(storage && name && ioCount);
    if (!ioCount)
        return SSTG_ERROR_ILLEGAL_CALL;
    _Stream* stream = nullptr;
    int rc = createStream(storage, name, &stream);
    if (rc != SSTG_OK)
    {
        *ioCount = 0;
        return rc;
    }
    rc = streamWrite(stream, data, ioCount);
    // The stream is closed even when the write failed, so that it is not leaked. The write's error
    // then wins over the one from closing.
    int closed = closeStream(&stream);
    return rc != SSTG_OK ? rc : closed;
}

namespace {

int writeExact(_Stream* stream, const uint8_t* bytes, uint32_t n)
{
    // The count that comes back need not be checked: writeBytes returns SSTG_OK only after taking
    // all the bytes.
    uint32_t count = n;
    return streamWrite(stream, bytes, &count);
}

} // namespace

int writeLEshort(_Stream* stream, int16_t v)
{
    uint8_t b[2];
    leWriteShort(v, b);
    return writeExact(stream, b, 2);
}

int writeLEword(_Stream* stream, uint16_t v)
{
    uint8_t b[2];
    leWriteUnsignedShort(v, b);
    return writeExact(stream, b, 2);
}

int writeLElong(_Stream* stream, int32_t v)
{
    uint8_t b[4];
    leWriteLong(v, b);
    return writeExact(stream, b, 4);
}

int writeLEdword(_Stream* stream, uint32_t v)
{
    uint8_t b[4];
    leWriteUnsignedLong(v, b);
    return writeExact(stream, b, 4);
}

int writeLEfloat(_Stream* stream, float v)
{
    uint8_t b[4];
    leWriteFloat(v, b);
    return writeExact(stream, b, 4);
}

int writeLEdouble(_Stream* stream, double v)
{
    uint8_t b[8];
    leWriteDouble(v, b);
    return writeExact(stream, b, 8);
}

int writeLEwchar(_Stream* stream, wchar_t c)
{
    return writeLEword(stream, static_cast<uint16_t>(c));
}

int writeLEwstring(_Stream* stream, const wchar_t* s, int* ioCount)
{
    SSRW_ASSERT(stream && s && ioCount);
    if (!stream || !s || !ioCount || *ioCount < 0)
        return SSTG_ERROR_ILLEGAL_CALL;
    // With *ioCount 0, "ab" gives 3 units, or 6 bytes, and an empty string gives just its
    // terminator. With a positive count exactly that many units are read from s, and a zero unit
    // among them does not stop the loop.
    int total = *ioCount;
    if (total == 0)
    {
        while (s[total])
            ++total;
        ++total; // the terminator
    }
    int written = 0;
    int rc = SSTG_OK;
    for (; written < total; ++written)
    {
        // written is raised only after a unit succeeds, so on an error *ioCount leaves out the
        // unit that failed.
        rc = writeLEwchar(stream, s[written]);
        if (rc != SSTG_OK)
            break;
    }
    *ioCount = written;
    return rc;
}
