// Opening and closing a compound file: the header, the DIFAT, the FAT, the
// mini FAT and the directory are read at open; stream data only on demand.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Reads n bytes at offset into buf; false on a failed seek or a short read.
bool readAt(_RootStorage* root, uint64_t offset, void* buf, size_t n)
{
    size_t got = 0;
    return rootStorageReadAt(root, offset, buf, n, &got) == SSTG_OK && got == n;
}

// Walks the DIFAT for the FAT sector numbers after the first 109. Each DIFAT
// sector holds (sector size / 4 - 1) numbers and then the next DIFAT sector.
int readDifat(_RootStorage* root, uint64_t fileSectors)
{
    _Header* h = root->pHeader;
    _Fat* fat = root->fat;
    const uint32_t perSector = rootSectorSize(root) / 4 - 1;
    uint32_t have = HEADER_FAT_SECTORS;
    uint32_t next = h->firstDifatSector;
    uint8_t* seen = static_cast<uint8_t*>(safeCalloc(static_cast<size_t>(fileSectors / 8 + 1), 1));
    if (!seen)
        return SSTG_ERROR_MEMORY;
    int rc = SSTG_OK;
    while (have < h->numFatSectors)
    {
        // More DIFAT sectors than counted, a chain that ends early, or one
        // that comes back to a sector already passed: corrupt.
        if (root->xfatSectorCount >= h->numDifatSectors || next >= MIN_FAT_SPECIAL_VALUE)
        {
            rc = SSTG_ERROR_CORRUPT_FAT;
            break;
        }
        if (next >= fileSectors)
        {
            rc = SSTG_ERROR_FILEIO;
            break;
        }
        uint8_t bit = static_cast<uint8_t>(1u << (next & 7));
        if (seen[next >> 3] & bit)
        {
            rc = SSTG_ERROR_CORRUPT_FAT;
            break;
        }
        seen[next >> 3] |= bit;
        const uint8_t* bytes = nullptr;
        rc = rootStorageReadSector(root, next, &bytes);
        if (rc != SSTG_OK)
            break;
        root->xfatSectors[root->xfatSectorCount++] = next;
        for (uint32_t k = 0; k < perSector && have < h->numFatSectors; ++k)
            fat->alFatSectors[have++] = leReadUnsignedLong(bytes + 4 * k);
        next = leReadUnsignedLong(bytes + 4 * perSector);
    }
    std::free(seen);
    return rc;
}

int openCommon(_SsrwInputSource* src, uint32_t mode, bool ownsSource, _RootStorage** out)
{
    _RootStorage* root = static_cast<_RootStorage*>(safeCalloc(1, sizeof(_RootStorage)));
    _Header* header = static_cast<_Header*>(safeCalloc(1, sizeof(_Header)));
    if (!root || !header)
    {
        std::free(root);
        std::free(header);
        return SSTG_ERROR_MEMORY;
    }
    headerInit(header);
    root->pIS = src;
    root->pHeader = header;
    root->mode = mode;
    root->directoryChainLen = 0xFFFFFFFFu;
    root->cachedSector = SSRW_FREESECT;
    root->lastMiniStreamSector = SSRW_FREESECT;

    int rc = SSTG_OK;
    auto failWith = [&](int code) {
        rootFree(root);
        return code;
    };

    // The size of the source bounds every count taken from the file.
    if (SsrwFseek(src, 0, SEEK_END) != 0)
        return failWith(SSTG_ERROR_FILEIO);
    int64_t end = SsrwFtell(src);
    if (end < 0)
        return failWith(SSTG_ERROR_FILEIO);
    root->fileSize = static_cast<uint64_t>(end);

    uint8_t head[SSRW_HEADER_BLOCK];
    if (!readAt(root, 0, head, sizeof head))
        return failWith(SSTG_ERROR_FILEIO);
    rc = headerDecode(head, header);
    if (rc != SSTG_OK)
        return failWith(rc);
    // Only the sector sizes of the published format (512 and 4096 bytes) and
    // 64-byte mini sectors are read.
    if ((header->sectorShift != 9 && header->sectorShift != 12) || header->miniSectorShift != 6)
        return failWith(SSTG_ERROR_NOT_STORAGE_FILE);
    if (header->numFatSectors > SSRW_MAX_FAT_SECTORS)
        return failWith(SSTG_ERROR_CORRUPT_FAT);

    const uint32_t sectorSize = rootSectorSize(root);
    const uint64_t fileSectors =
        root->fileSize > sectorSize ? (root->fileSize - sectorSize + sectorSize - 1) / sectorSize : 0;
    if (header->numFatSectors > fileSectors || header->numDifatSectors > fileSectors ||
        header->numMiniFatSectors > fileSectors)
        return failWith(SSTG_ERROR_CORRUPT_FAT);
    if (header->numFatSectors > HEADER_FAT_SECTORS)
    {
        const uint64_t perDifat = sectorSize / 4 - 1;
        const uint64_t needed = (header->numFatSectors - HEADER_FAT_SECTORS + perDifat - 1) / perDifat;
        if (needed > header->numDifatSectors)
            return failWith(SSTG_ERROR_CORRUPT_FAT);
    }

    root->sectorBuf = static_cast<uint8_t*>(safeMalloc(sectorSize));
    root->fat = fatCreate(root, static_cast<uint16_t>(sectorSize));
    root->smallFat = fatCreate(root, static_cast<uint16_t>(rootMiniSectorSize(root)));
    if (!root->sectorBuf || !root->fat || !root->smallFat)
        return failWith(SSTG_ERROR_MEMORY);

    _Fat* fat = root->fat;
    fat->alFatSectors = static_cast<uint32_t*>(safeCalloc(header->numFatSectors, sizeof(uint32_t)));
    if (!fat->alFatSectors)
        return failWith(SSTG_ERROR_MEMORY);
    fat->ulNumSectors = header->numFatSectors;
    if (header->numDifatSectors != 0)
    {
        root->xfatSectors = static_cast<uint32_t*>(safeCalloc(header->numDifatSectors, sizeof(uint32_t)));
        if (!root->xfatSectors)
            return failWith(SSTG_ERROR_MEMORY);
    }
    const uint32_t inHeader =
        header->numFatSectors < HEADER_FAT_SECTORS ? header->numFatSectors : HEADER_FAT_SECTORS;
    if (inHeader != 0)
    {
        uint8_t list[HEADER_FAT_SECTORS * 4];
        if (!readAt(root, SSRW_HEADER_BLOCK, list, inHeader * 4))
            return failWith(SSTG_ERROR_FILEIO);
        for (uint32_t i = 0; i < inHeader; ++i)
            fat->alFatSectors[i] = leReadUnsignedLong(list + 4 * i);
    }
    if (header->numFatSectors > HEADER_FAT_SECTORS)
    {
        rc = readDifat(root, fileSectors);
        if (rc != SSTG_OK)
            return failWith(rc);
    }
    rc = fatRead(fat);
    if (rc != SSTG_OK)
        return failWith(rc);

    // Mini FAT: a chain of exactly the counted length. A header that counts
    // mini FAT sectors but names none gives an empty table.
    if (header->numMiniFatSectors != 0 && header->firstMiniFatSector != END_OF_CHAIN)
    {
        uint32_t length = header->numMiniFatSectors;
        uint32_t found = 0;
        uint32_t* chain = nullptr;
        rc = fatGetChainEx(fat, header->firstMiniFatSector, &length, &chain, &found);
        if (rc != SSTG_OK)
            return failWith(rc);
        root->smallFat->alFatSectors = chain;
        root->smallFat->ulNumSectors = length;
        if (found != length)
            return failWith(SSTG_ERROR_CORRUPT_FAT);
        rc = fatRead(root->smallFat);
        if (rc != SSTG_OK)
            return failWith(rc);
    }

    uint32_t dirLength = 0xFFFFFFFFu;
    rc = fatGetChain(fat, header->firstDirectorySector, &dirLength, &root->directoryChain);
    if (rc != SSTG_OK)
        return failWith(rc);
    root->directoryChainLen = dirLength;
    if (dirLength > fileSectors)
        return failWith(SSTG_ERROR_CORRUPT_FAT);

    rc = tocRead(root, &root->pTOC);
    if (rc != SSTG_OK)
        return failWith(rc);
    _Directory* entry0 = tocGetEntry(root->pTOC, 0);
    if (!entry0)
        return failWith(SSTG_ERROR_CHILD_NOT_FOUND);
    if (entry0->type != DIR_STORAGE && entry0->type != DIR_ROOT)
        return failWith(SSTG_ERROR_NOT_STORAGE);
    rc = storageConstruct(root, 0, nullptr, mode, &root->rootStorage);
    if (rc != SSTG_OK)
        return failWith(rc);
    rc = fatGetChainLastSector(fat, entry0->startSector, &root->lastMiniStreamSector);
    if (rc != SSTG_OK)
        return failWith(rc);

    root->ownsInputSource = ownsSource;
    *out = root;
    return SSTG_OK;
}

} // namespace

void rootFree(_RootStorage* root)
{
    if (!root)
        return;
    if (root->rootStorage)
        storageDestroy(root->rootStorage);
    tocFree(&root->pTOC);
    fatDestroy(&root->fat);
    fatDestroy(&root->smallFat);
    std::free(root->directoryChain);
    std::free(root->xfatSectors);
    std::free(root->miniStreamChain);
    std::free(root->sectorBuf);
    std::free(root->pHeader);
    std::free(root);
}

void headerInit(_Header* h)
{
    std::memset(h, 0, sizeof *h);
    std::memcpy(h->signature, kSignature, sizeof kSignature);
    h->minorVersion = 0x003E;
    h->majorVersion = 3;
    h->byteOrder = 0xFFFE;
    h->sectorShift = 9;
    h->miniSectorShift = 6;
    h->firstDirectorySector = SSRW_FREESECT;
    h->transactionSignature = 1;
    h->miniStreamCutoff = 4096;
    h->firstMiniFatSector = END_OF_CHAIN;
    h->firstDifatSector = SSRW_FREESECT;
}

int headerDecode(const uint8_t* b, _Header* h)
{
    std::memcpy(h->signature, b, 8);
    std::memcpy(h->clsid, b + 8, 16);
    h->minorVersion = leReadUnsignedShort(b + 24);
    h->majorVersion = leReadUnsignedShort(b + 26);
    h->byteOrder = leReadUnsignedShort(b + 28);
    h->sectorShift = leReadUnsignedShort(b + 30);
    h->miniSectorShift = leReadUnsignedShort(b + 32);
    std::memcpy(h->reserved, b + 34, 6);
    h->numDirectorySectors = leReadUnsignedLong(b + 40);
    h->numFatSectors = leReadUnsignedLong(b + 44);
    h->firstDirectorySector = leReadUnsignedLong(b + 48);
    h->transactionSignature = leReadUnsignedLong(b + 52);
    h->miniStreamCutoff = leReadUnsignedLong(b + 56);
    h->firstMiniFatSector = leReadUnsignedLong(b + 60);
    h->numMiniFatSectors = leReadUnsignedLong(b + 64);
    h->firstDifatSector = leReadUnsignedLong(b + 68);
    h->numDifatSectors = leReadUnsignedLong(b + 72);
    if (std::memcmp(h->signature, kSignature, 8) != 0 || h->byteOrder != 0xFFFE)
        return SSTG_ERROR_NOT_STORAGE_FILE;
    return SSTG_OK;
}

int rootStoragePosition(_RootStorage* root, uint64_t offset, int io)
{
    if (offset > static_cast<uint64_t>(INT64_MAX))
        return SSTG_ERROR_FILEIO;
    _SsrwInputSource* src = root->pIS;
    const int64_t at = static_cast<int64_t>(offset);
    if (root->lastIo == io && SsrwFtell(src) == at)
        return SSTG_OK;
    root->lastIo = kIoNone;
    if (SsrwFseek(src, at, SEEK_SET) != 0 || SsrwFtell(src) != at)
        return SSTG_ERROR_FILEIO;
    root->lastIo = io;
    return SSTG_OK;
}

int rootStorageReadAt(_RootStorage* root, uint64_t offset, void* buf, size_t n, size_t* got)
{
    *got = 0;
    int rc = rootStoragePosition(root, offset, kIoRead);
    if (rc != SSTG_OK)
        return rc;
    *got = SsrwFread(buf, 1, n, root->pIS);
    if (*got != n)
        root->lastIo = kIoNone; // the next transfer seeks afresh
    return SSTG_OK;
}

int rootStorageReadSector(_RootStorage* root, uint32_t n, const uint8_t** out)
{
    const uint32_t sectorSize = rootSectorSize(root);
    if (root->cachedSector == n && n != SSRW_FREESECT)
    {
        *out = root->sectorBuf;
        root->status = SSTG_OK;
        return SSTG_OK;
    }
    root->cachedSector = SSRW_FREESECT;
    const uint64_t offset = (static_cast<uint64_t>(n) + 1) * sectorSize;
    size_t got = 0;
    if (rootStorageReadAt(root, offset, root->sectorBuf, sectorSize, &got) != SSTG_OK || got == 0)
    {
        root->status = SSTG_ERROR_FILEIO;
        return root->status;
    }
    if (got < sectorSize)
        std::memset(root->sectorBuf + got, 0, sectorSize - got); // a last sector cut short: not cached
    else
        root->cachedSector = n;
    root->status = SSTG_OK;
    *out = root->sectorBuf;
    return SSTG_OK;
}

int rootStorageReadRun(_RootStorage* root, uint32_t first, uint32_t count, uint8_t* out)
{
    const uint32_t sectorSize = rootSectorSize(root);
    const size_t n = static_cast<size_t>(count) * sectorSize;
    size_t got = 0;
    int rc = rootStorageReadAt(root, (static_cast<uint64_t>(first) + 1) * sectorSize, out, n, &got);
    if (rc != SSTG_OK)
    {
        root->status = rc;
        return rc;
    }
    // The end of the file came first: the sectors not wholly read go
    // through the cache, which finishes a partial one and refuses a missing one.
    for (uint32_t k = static_cast<uint32_t>(got / sectorSize); k < count; ++k)
    {
        const uint8_t* bytes = nullptr;
        rc = rootStorageReadSector(root, first + k, &bytes);
        if (rc != SSTG_OK)
            return rc;
        std::memcpy(out + static_cast<size_t>(k) * sectorSize, bytes, sectorSize);
    }
    root->status = SSTG_OK;
    return SSTG_OK;
}

uint32_t sectorRunLength(const uint32_t* list, uint32_t count)
{
    if (count == 0)
        return 0;
    uint32_t k = 1;
    while (k < count && list[k - 1] != UINT32_MAX && list[k] == list[k - 1] + 1)
        ++k;
    return k;
}

int openStructuredStorageInStream(FILE* file, uint32_t mode, _RootStorage** out)
{
    SSRW_ASSERT(file && out);
    if (!file || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (mode != STG_READ && mode != STG_READWRITE)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    _SsrwInputSource* src = SsrwConnectToExternalFile(file);
    if (!src)
        return SSTG_ERROR_OPEN_SOURCE;
    int rc = openCommon(src, mode, false, out);
    if (rc != SSTG_OK)
        SsrwDisconnect(src);
    return rc;
}

int openStructuredStorageInBuf(const void** ppBuf, uint64_t size, uint32_t mode, _RootStorage** out)
{
    SSRW_ASSERT(ppBuf && *ppBuf && out);
    if (!ppBuf || !*ppBuf || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (mode != STG_READ && mode != STG_READWRITE)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    _SsrwInputSource* src = SsrwOpenMemForReading(ppBuf, size);
    if (!src)
        return SSTG_ERROR_OPEN_SOURCE;
    int rc = openCommon(src, mode, true, out);
    if (rc != SSTG_OK)
        SsrwFclose(src);
    return rc;
}

int getStorageFromRoot(_RootStorage* root, _Storage** out)
{
    SSRW_ASSERT(root && out);
    if (!root || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (!root->rootStorage)
        return SSTG_ERROR_CHILD_NOT_FOUND;
    *out = root->rootStorage;
    return SSTG_OK;
}

int structuredStorageGetSectorSize(_RootStorage* root, uint32_t* out)
{
    SSRW_ASSERT(root && out);
    if (!root || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    *out = rootSectorSize(root);
    return SSTG_OK;
}
