// Creating compound files, writing sectors and mini sectors, the first
// change of an opened file, and writing all metadata when a modified file
// is closed.
#include "formats/storage/PropertySet.h"
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

void headerSetSectorShift(_Header* h, uint16_t shift)
{
    h->sectorShift = shift;
    if (h->miniSectorShift >= shift)
        h->miniSectorShift = static_cast<uint16_t>(shift / 2);
    if (shift != 9)
        h->majorVersion = 4;
}

void headerEncode(const _Header* h, uint8_t* b)
{
    std::memcpy(b, h->signature, 8);
    std::memcpy(b + 8, h->clsid, 16);
    leWriteUnsignedShort(h->minorVersion, b + 24);
    leWriteUnsignedShort(h->majorVersion, b + 26);
    leWriteUnsignedShort(h->byteOrder, b + 28);
    leWriteUnsignedShort(h->sectorShift, b + 30);
    leWriteUnsignedShort(h->miniSectorShift, b + 32);
    std::memcpy(b + 34, h->reserved, 6);
    leWriteUnsignedLong(h->numDirectorySectors, b + 40);
    leWriteUnsignedLong(h->numFatSectors, b + 44);
    leWriteUnsignedLong(h->firstDirectorySector, b + 48);
    leWriteUnsignedLong(h->transactionSignature, b + 52);
    leWriteUnsignedLong(h->miniStreamCutoff, b + 56);
    leWriteUnsignedLong(h->firstMiniFatSector, b + 60);
    leWriteUnsignedLong(h->numMiniFatSectors, b + 64);
    leWriteUnsignedLong(h->firstDifatSector, b + 68);
    leWriteUnsignedLong(h->numDifatSectors, b + 72);
}

int rootStorageWriteAt(_RootStorage* root, uint64_t offset, const void* data, size_t n)
{
    int rc = rootStoragePosition(root, offset, kIoWrite);
    if (rc != SSTG_OK)
        return rc;
    if (n != 0 && SsrwFwrite(data, 1, n, root->pIS) != n)
    {
        root->lastIo = kIoNone;
        return SSTG_ERROR_FILEIO;
    }
    if (offset + n > root->fileSize)
        root->fileSize = offset + n;
    if (offset > SSRW_V4_OFFSET)
        root->pHeader->majorVersion = 4;
    return SSTG_OK;
}

int rootStorageRewriteSector(_RootStorage* root, uint32_t n, const uint8_t* data)
{
    return rootStorageRewriteRun(root, n, 1, data);
}

int rootStorageRewriteRun(_RootStorage* root, uint32_t first, uint32_t count, const uint8_t* data)
{
    if (count == 0)
        return SSTG_OK;
    const uint32_t sectorSize = rootSectorSize(root);
    if (root->cachedSector >= first && root->cachedSector - first < count)
        root->cachedSector = SSRW_FREESECT;
    const uint64_t offset = (static_cast<uint64_t>(first) + 1) * sectorSize;
    const size_t n = static_cast<size_t>(count) * sectorSize;
    int rc = rootStorageWriteAt(root, offset, data, n);
    // Every sector of the run is checked for the version's offset limit.
    if (rc == SSTG_OK && offset + n - sectorSize > SSRW_V4_OFFSET)
        root->pHeader->majorVersion = 4;
    return rc;
}

int rootStorageWriteSector(_RootStorage* root, const uint8_t* data, bool allowLarge, uint32_t* out)
{
    uint32_t n = 0;
    int rc = fatNextFreeSector(root->fat, allowLarge, &n);
    if (rc != SSTG_OK)
        return rc;
    rc = rootStorageRewriteSector(root, n, data);
    if (rc != SSTG_OK)
    {
        // Back to the free list when it came from there.
        if (n < root->fat->ulFatLength)
            fatAddFreeSectors(root->fat, &n, 1);
        return rc;
    }
    *out = n;
    return SSTG_OK;
}

namespace {

// The root entry's chain (the mini stream's sectors), loaded once.
int loadMiniStreamChain(_RootStorage* root)
{
    if (root->miniStreamChainLoaded)
        return SSTG_OK;
    _Directory* rootEntry = tocGetEntry(root->pTOC, 0);
    uint32_t* chain = nullptr;
    uint32_t length = 0;
    if (rootEntry->startSector != END_OF_CHAIN && rootEntry->startSector != SSRW_FREESECT)
    {
        length = 0xFFFFFFFFu;
        int rc = fatGetChain(root->fat, rootEntry->startSector, &length, &chain);
        if (rc != SSTG_OK)
            return rc;
    }
    root->miniStreamChain = chain;
    root->miniStreamChainLen = length;
    root->miniStreamChainAlloc = length;
    root->miniStreamChainLoaded = true;
    return SSTG_OK;
}

// Appends one zero-filled sector to the mini stream.
int growMiniStream(_RootStorage* root)
{
    const uint32_t sectorSize = rootSectorSize(root);
    if (root->miniStreamChainLen == root->miniStreamChainAlloc)
    {
        const uint64_t alloc = root->miniStreamChainAlloc ? 2ull * root->miniStreamChainAlloc : 16;
        if (alloc * sizeof(uint32_t) > SSRW_MAX_ALLOC)
            return SSTG_ERROR_MEMORY;
        void* grown = std::realloc(root->miniStreamChain, static_cast<size_t>(alloc * sizeof(uint32_t)));
        if (!grown)
            return SSTG_ERROR_MEMORY;
        root->miniStreamChain = static_cast<uint32_t*>(grown);
        root->miniStreamChainAlloc = static_cast<uint32_t>(alloc);
    }
    uint8_t* zeros = static_cast<uint8_t*>(safeCalloc(sectorSize, 1));
    if (!zeros)
        return SSTG_ERROR_MEMORY;
    uint32_t n = 0;
    int rc = rootStorageWriteSector(root, zeros, false, &n);
    std::free(zeros);
    if (rc != SSTG_OK)
        return rc;
    _Directory* rootEntry = tocGetEntry(root->pTOC, 0);
    if (root->miniStreamChainLen == 0)
    {
        rootEntry->startSector = n;
        rc = fatTerminateChain(root->fat, n);
    }
    else
        rc = fatUpdate(root->fat, root->miniStreamChain[root->miniStreamChainLen - 1], n);
    if (rc != SSTG_OK)
        return rc;
    root->miniStreamChain[root->miniStreamChainLen++] = n;
    root->lastMiniStreamSector = n;
    return SSTG_OK;
}

} // namespace

int rootStorageWriteMiniSector(_RootStorage* root, const uint8_t* data, uint32_t* out)
{
    int rc = loadMiniStreamChain(root);
    if (rc != SSTG_OK)
        return rc;
    uint32_t m = 0;
    rc = fatNextFreeSector(root->smallFat, false, &m);
    if (rc != SSTG_OK)
        return rc;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t miniSize = rootMiniSectorSize(root);
    const uint32_t perSector = sectorSize / miniSize;
    const uint32_t j = m / perSector;
    // Mini sector m lies in sector j of the mini stream; the stream grows
    // by whole sectors when m is past its end.
    while (rc == SSTG_OK && root->miniStreamChainLen <= j)
        rc = growMiniStream(root);
    if (rc == SSTG_OK)
    {
        const uint32_t target = root->miniStreamChain[j];
        const uint32_t within = (m % perSector) * miniSize;
        rc = rootStorageWriteAt(root, (static_cast<uint64_t>(target) + 1) * sectorSize + within, data, miniSize);
        if (rc == SSTG_OK && root->cachedSector == target)
            std::memcpy(root->sectorBuf + within, data, miniSize);
        else if (root->cachedSector == target)
            root->cachedSector = SSRW_FREESECT;
    }
    if (rc != SSTG_OK)
    {
        if (m < root->smallFat->ulFatLength)
            fatAddFreeSectors(root->smallFat, &m, 1);
        return rc;
    }
    _Directory* rootEntry = tocGetEntry(root->pTOC, 0);
    const uint64_t end = (static_cast<uint64_t>(m) + 1) * miniSize;
    if (end > rootEntry->size)
        rootEntry->size = end;
    // A stream object open on the root (the mini stream of open small
    // streams) sees the new size and chain.
    if (_StreamSharedBlock* blk = rootEntry->pSharedBlock)
    {
        if (blk->ulSectorChainAlloc < root->miniStreamChainLen)
        {
            void* grown = std::realloc(blk->pulSectorChain, root->miniStreamChainLen * sizeof(uint32_t));
            if (!grown)
                return SSTG_ERROR_MEMORY;
            blk->pulSectorChain = static_cast<uint32_t*>(grown);
            blk->ulSectorChainAlloc = root->miniStreamChainLen;
        }
        std::memcpy(blk->pulSectorChain, root->miniStreamChain, root->miniStreamChainLen * sizeof(uint32_t));
        blk->ulSectorChainLen = root->miniStreamChainLen;
        blk->ullSize = rootEntry->size;
    }
    *out = m;
    return SSTG_OK;
}

int rootStorageSetDirty(_RootStorage* root)
{
    if (!root || !STG_CANWRITE(root->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    if (root->dirty)
        return SSTG_OK;
    // The metadata of the opened file is written anew at close: its sectors
    // are free from now on.
    _Fat* fat = root->fat;
    int rc = fatAddFreeSectors(fat, root->xfatSectors, root->xfatSectorCount);
    if (rc == SSTG_OK)
        rc = fatAddFreeSectors(fat, fat->alFatSectors, fat->ulNumSectors);
    if (rc == SSTG_OK)
        rc = fatAddFreeSectors(fat, root->smallFat->alFatSectors, root->smallFat->ulNumSectors);
    if (rc == SSTG_OK)
        rc = fatAddFreeSectors(fat, root->directoryChain, root->directoryChainLen);
    if (rc != SSTG_OK)
        return rc;
    root->xfatSectorCount = 0;
    fat->ulNumSectors = 0;
    root->smallFat->ulNumSectors = 0;
    root->directoryChainLen = 0;
    root->dirty = true;
    return SSTG_OK;
}

namespace {

int createInternal(_SsrwInputSource* src, uint32_t mode, uint32_t sectorSize, _RootStorage** out)
{
    _RootStorage* root = static_cast<_RootStorage*>(safeCalloc(1, sizeof(_RootStorage)));
    _Header* header = static_cast<_Header*>(safeCalloc(1, sizeof(_Header)));
    _TOC* toc = static_cast<_TOC*>(safeCalloc(1, sizeof(_TOC)));
    if (!root || !header || !toc)
    {
        std::free(root);
        std::free(header);
        std::free(toc);
        return SSTG_ERROR_MEMORY;
    }
    headerInit(header);
    headerSetSectorShift(header, static_cast<uint16_t>(SsrwUINTLog2(sectorSize)));
    root->pIS = src;
    root->pHeader = header;
    root->pTOC = toc;
    root->mode = mode;
    root->cachedSector = SSRW_FREESECT;
    root->lastMiniStreamSector = SSRW_FREESECT;
    root->dirty = true;
    toc->sectorSize = sectorSize;

    root->sectorBuf = static_cast<uint8_t*>(safeMalloc(sectorSize));
    root->fat = fatCreate(root, static_cast<uint16_t>(sectorSize));
    root->smallFat = fatCreate(root, static_cast<uint16_t>(rootMiniSectorSize(root)));
    int32_t index = -1;
    int rc = root->sectorBuf && root->fat && root->smallFat ? SSTG_OK : SSTG_ERROR_MEMORY;
    if (rc == SSTG_OK)
        rc = tocAddEntry(toc, root, &index);
    if (rc == SSTG_OK)
    {
        directoryInitEntry(&toc->aTOC[index], L"Root Entry", DIR_ROOT);
        toc->aTOC[index].colour = DIR_BLACK;
        rc = storageConstruct(root, index, nullptr, mode, &root->rootStorage);
    }
    if (rc == SSTG_OK)
    {
        // The header and an empty list of FAT sectors, at once.
        uint8_t head[512];
        headerEncode(header, head);
        std::memset(head + SSRW_HEADER_BLOCK, 0xFF, sizeof head - SSRW_HEADER_BLOCK);
        rc = rootStorageWriteAt(root, 0, head, sizeof head);
    }
    if (rc != SSTG_OK)
    {
        rootFree(root);
        return rc;
    }
    *out = root;
    return SSTG_OK;
}

// Steps 2 to 8 of closing a modified file.
int writeMetadata(_RootStorage* root)
{
    int rc = tocWrite(root);
    if (rc != SSTG_OK)
        return rc;
    fatTrimFreeSectorsAtEnd(root->fat);
    fatMarkFreeChain(root->fat);
    rc = fatWriteMiniFat(root);
    if (rc == SSTG_OK)
        rc = fatWriteFatAndXFat(root);
    if (rc != SSTG_OK)
        return rc;

    // The header, the first 109 FAT sector numbers, FF filler up to byte
    // 512 and zeros to the end of a larger first sector.
    _Header* h = root->pHeader;
    const uint32_t sectorSize = rootSectorSize(root);
    uint8_t* first = static_cast<uint8_t*>(safeCalloc(sectorSize, 1));
    if (!first)
        return SSTG_ERROR_MEMORY;
    headerEncode(h, first);
    const uint32_t inHeader = h->numFatSectors < HEADER_FAT_SECTORS ? h->numFatSectors : HEADER_FAT_SECTORS;
    const uint32_t fillerEnd = sectorSize < 512 ? sectorSize : 512;
    for (uint32_t k = 0; SSRW_HEADER_BLOCK + 4 * k + 4 <= fillerEnd; ++k)
        leWriteUnsignedLong(k < inHeader ? root->fat->alFatSectors[k] : SSRW_FREESECT,
                            first + SSRW_HEADER_BLOCK + 4 * k);
    rc = rootStorageWriteAt(root, 0, first, sectorSize);
    std::free(first);
    if (rc != SSTG_OK)
        return rc;
    // A file source cannot truncate; files are always written new.
    SsrwFtruncate(root->pIS, (static_cast<int64_t>(root->fat->ulFatLength) + 1) * sectorSize);
    return SSTG_OK;
}

} // namespace

int createStructuredStorageInStreamEx(FILE* file, uint32_t mode, _RootStorage** out, uint32_t sectorSize)
{
    SSRW_ASSERT(file && out);
    if (!file || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (mode != STG_WRITE && mode != STG_READWRITE)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    if (sectorSize == 0)
        sectorSize = 512;
    // Only the sector sizes of the published format.
    if (sectorSize != 512 && sectorSize != 4096)
        return SSTG_ERROR_ILLEGAL_CALL;
    _SsrwInputSource* src = SsrwConnectToExternalFile(file);
    if (!src)
        return SSTG_ERROR_FILEIO;
    SsrwWriteThroughDescriptor(src);
    int rc = createInternal(src, mode, sectorSize, out);
    if (rc != SSTG_OK)
        SsrwDisconnect(src);
    return rc;
}

int createStructuredStorageInStream(FILE* file, uint32_t mode, _RootStorage** out)
{
    return createStructuredStorageInStreamEx(file, mode, out, 512);
}

int closeStructuredStorage(_RootStorage** ioRoot)
{
    SSRW_ASSERT(ioRoot && *ioRoot);
    if (!ioRoot || !*ioRoot)
        return SSTG_ERROR_ILLEGAL_CALL;
    _RootStorage* root = *ioRoot;
    int rc = SSTG_OK;
    if (STG_CANWRITE(root->mode) && root->rootStorage)
    {
        // The property sets go first; finishing the open streams may still
        // change the file.
        rc = documentPropertiesWrite(root->rootStorage);
        const int closed = storageCloseChildren(root->rootStorage);
        if (rc == SSTG_OK)
            rc = closed;
        if (root->dirty)
        {
            tocGetEntry(root->pTOC, 0)->modificationTime = 0;
            if (rc == SSTG_OK)
                rc = writeMetadata(root);
        }
    }
    _SsrwInputSource* src = root->pIS;
    // Bytes the source still gathers go to the file now, where a failure
    // can be reported.
    if (SsrwFflush(src) != 0 && rc == SSTG_OK)
        rc = SSTG_ERROR_FILEIO;
    const bool owns = root->ownsInputSource;
    rootFree(root);
    if (owns)
        SsrwFclose(src);
    else
        SsrwDisconnect(src);
    *ioRoot = nullptr;
    return rc;
}

int storageSetClass(_Storage* storage, const _SsrwOO_GUID* clsid)
{
    SSRW_ASSERT(storage && clsid);
    if (!storage || !clsid || !STG_CANWRITE(storage->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    int rc = rootStorageSetDirty(storage->pRoot);
    if (rc != SSTG_OK)
        return rc;
    tocGetEntry(storage->pRoot->pTOC, storage->index)->clsid = *clsid;
    return SSTG_OK;
}

int streamSetClass(_Stream* stream, const _SsrwOO_GUID* clsid)
{
    SSRW_ASSERT(stream && clsid);
    if (!stream || !clsid || !STG_CANWRITE(stream->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    int rc = rootStorageSetDirty(stream->pRoot);
    if (rc != SSTG_OK)
        return rc;
    tocGetEntry(stream->pRoot->pTOC, stream->index)->clsid = *clsid;
    return SSTG_OK;
}
