// FAT and mini-FAT tables while a file is written: the free list, taking and
// linking sectors, and writing the tables, the DIFAT and their header fields
// when the file is closed.
#include "formats/storage/StructuredStorageInternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t entriesPerSector(const _Fat* fat)
{
    return rootSectorSize(fat->stg) / 4;
}

} // namespace

int fatEnsureLength(_Fat* fat, uint64_t entries)
{
    if (entries <= fat->capacity)
        return SSTG_OK;
    // Sector numbers stop at the data limit plus the metadata written after
    // it; nothing larger is ever needed and 32 bits cannot wrap.
    if (entries > static_cast<uint64_t>(MIN_FAT_SPECIAL_VALUE))
        return SSTG_ERROR_ILLEGAL_ACCESS;
    // Grow in whole sectors' worth of entries.
    const uint64_t per = entriesPerSector(fat);
    const uint64_t capacity = (entries + per - 1) / per * per;
    if (capacity * sizeof(uint32_t) > SSRW_MAX_ALLOC)
        return SSTG_ERROR_MEMORY;
    void* grown = std::realloc(fat->alFat, static_cast<size_t>(capacity * sizeof(uint32_t)));
    if (!grown)
        return SSTG_ERROR_MEMORY;
    fat->alFat = static_cast<uint32_t*>(grown);
    fat->capacity = static_cast<uint32_t>(capacity);
    return SSTG_OK;
}

int fatSetEntry(_Fat* fat, uint32_t index, uint32_t value)
{
    int rc = fatEnsureLength(fat, static_cast<uint64_t>(index) + 1);
    if (rc != SSTG_OK)
        return rc;
    if (index >= fat->ulFatLength)
    {
        for (uint32_t i = fat->ulFatLength; i < index; ++i)
            fat->alFat[i] = SSRW_FREESECT;
        fat->ulFatLength = index + 1;
    }
    fat->alFat[index] = value;
    return SSTG_OK;
}

int fatTerminateChain(_Fat* fat, uint32_t index)
{
    return fatSetEntry(fat, index, END_OF_CHAIN);
}

int fatUpdate(_Fat* fat, uint32_t previous, uint32_t next)
{
    if (next >= MIN_FAT_SPECIAL_VALUE || previous >= MIN_FAT_SPECIAL_VALUE)
        return SSTG_ERROR_ILLEGAL_CALL;
    int rc = fatSetEntry(fat, previous, next);
    return rc == SSTG_OK ? fatSetEntry(fat, next, END_OF_CHAIN) : rc;
}

int fatNextFreeSector(_Fat* fat, bool allowLarge, uint32_t* out)
{
    const uint32_t n = fat->ulFreeStartSector != END_OF_CHAIN ? fat->ulFreeStartSector : fat->ulFatLength;
    if (!allowLarge && n > SSRW_MAX_SECTOR)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    if (n >= MIN_FAT_SPECIAL_VALUE)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    if (n == fat->ulFreeStartSector)
        fat->ulFreeStartSector = fat->alFat[n];
    *out = n;
    return SSTG_OK;
}

int fatAddFreeSectors(_Fat* fat, uint32_t* sectors, uint32_t count)
{
    if (count == 0)
        return SSTG_OK;
    std::sort(sectors, sectors + count);
    // Special values are never sectors (a damaged list may hold them).
    while (count && sectors[count - 1] >= MIN_FAT_SPECIAL_VALUE)
        --count;
    if (count == 0)
        return SSTG_OK;
    const uint32_t largest = sectors[count - 1];
    if (largest >= fat->ulFatLength)
    {
        int rc = fatSetEntry(fat, largest, SSRW_FREESECT);
        if (rc != SSTG_OK)
            return rc;
    }
    // Merge into the increasing free list; a sector already free stays once.
    const uint32_t kNone = SSRW_FREESECT;
    uint32_t prev = kNone;
    uint32_t cur = fat->ulFreeStartSector;
    uint32_t steps = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t x = sectors[i];
        if (i && x == sectors[i - 1])
            continue;
        while (cur != END_OF_CHAIN && cur < x)
        {
            if (cur >= fat->ulFatLength || ++steps > fat->ulFatLength)
                return SSTG_ERROR_CORRUPT_FAT; // the list is bounded by the table
            prev = cur;
            cur = fat->alFat[cur];
        }
        if (cur == x)
            continue;
        fat->alFat[x] = cur;
        if (prev == kNone)
            fat->ulFreeStartSector = x;
        else
            fat->alFat[prev] = x;
        prev = x;
    }
    return SSTG_OK;
}

void fatTrimFreeSectorsAtEnd(_Fat* fat)
{
    if (fat->ulFatLength == 0 || fat->ulFreeStartSector == END_OF_CHAIN)
        return;
    // Walk the list, remembering where the current run of consecutive
    // sectors began and the entry before it.
    const uint32_t kNone = SSRW_FREESECT;
    uint32_t beforeRun = kNone, runStart = kNone, prev = kNone;
    uint32_t steps = 0;
    for (uint32_t s = fat->ulFreeStartSector; s != END_OF_CHAIN; s = fat->alFat[s])
    {
        if (s >= fat->ulFatLength || ++steps > fat->ulFatLength)
            return;
        if (prev == kNone || s != prev + 1)
        {
            beforeRun = prev;
            runStart = s;
        }
        prev = s;
    }
    if (prev != fat->ulFatLength - 1)
        return;
    if (beforeRun == kNone)
        fat->ulFreeStartSector = END_OF_CHAIN;
    else
        fat->alFat[beforeRun] = END_OF_CHAIN;
    fat->ulFatLength = runStart;
}

void fatMarkFreeChain(_Fat* fat)
{
    uint32_t steps = 0;
    uint32_t s = fat->ulFreeStartSector;
    while (s != END_OF_CHAIN && s < fat->ulFatLength && ++steps <= fat->ulFatLength)
    {
        const uint32_t next = fat->alFat[s];
        fat->alFat[s] = SSRW_FREESECT;
        s = next;
    }
    fat->ulFreeStartSector = END_OF_CHAIN;
}

namespace {

// The most bytes of a table written with one call.
constexpr uint32_t kWriteBufferBytes = 64 * 1024;

// Writes `count` table entries into the `sectors` consecutive sectors from
// `first`, padding the last with FREESECT, a bounded buffer's worth per call.
int writeTable(_RootStorage* root, uint32_t first, uint32_t sectors, const uint32_t* entries, uint64_t count)
{
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t per = sectorSize / 4;
    const uint32_t maxRun = kWriteBufferBytes / sectorSize;
    uint8_t* buf = static_cast<uint8_t*>(safeMalloc(static_cast<size_t>(maxRun) * sectorSize));
    if (!buf)
        return SSTG_ERROR_MEMORY;
    int rc = SSTG_OK;
    for (uint32_t k = 0; k < sectors && rc == SSTG_OK;)
    {
        const uint32_t run = sectors - k < maxRun ? sectors - k : maxRun;
        const uint64_t base = static_cast<uint64_t>(k) * per;
        for (uint64_t e = 0; e < static_cast<uint64_t>(run) * per; ++e)
            leWriteUnsignedLong(base + e < count ? entries[base + e] : SSRW_FREESECT, buf + 4 * e);
        rc = rootStorageRewriteRun(root, first + k, run, buf);
        k += run;
    }
    std::free(buf);
    return rc;
}

} // namespace

int fatWriteMiniFat(_RootStorage* root)
{
    _Fat* mini = root->smallFat;
    _Fat* fat = root->fat;
    _Header* h = root->pHeader;
    if (mini->ulFatLength == 0)
    {
        // No mini FAT; an opened file's old one was given back at the first change.
        h->firstMiniFatSector = END_OF_CHAIN;
        h->numMiniFatSectors = 0;
        return SSTG_OK;
    }
    fatMarkFreeChain(mini);
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t per = sectorSize / 4;
    const uint32_t d = static_cast<uint32_t>((static_cast<uint64_t>(mini->ulFatLength) + per - 1) / per);
    const uint32_t start = fat->ulFatLength;
    if (static_cast<uint64_t>(start) + d - 1 > SSRW_MAX_SECTOR)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    int rc = writeTable(root, start, d, mini->alFat, mini->ulFatLength);
    for (uint32_t k = 0; k < d && rc == SSTG_OK; ++k)
        rc = fatSetEntry(fat, start + k, k + 1 < d ? start + k + 1 : END_OF_CHAIN);
    if (rc != SSTG_OK)
        return rc;
    h->firstMiniFatSector = start;
    h->numMiniFatSectors = d;
    return SSTG_OK;
}

int fatWriteFatAndXFat(_RootStorage* root)
{
    _Fat* fat = root->fat;
    _Header* h = root->pHeader;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint64_t per = sectorSize / 4;
    const uint64_t length = fat->ulFatLength;

    // F FAT sectors must hold every entry including their own and the X
    // DIFAT sectors'; X DIFAT sectors hold the FAT sector numbers after 109.
    uint64_t f = 0, x = 0;
    for (;;)
    {
        const uint64_t f2 = (length + f + x + per - 1) / per;
        const uint64_t x2 = f2 > HEADER_FAT_SECTORS ? (f2 - HEADER_FAT_SECTORS + per - 2) / (per - 1) : 0;
        if (f2 == f && x2 == x)
            break;
        f = f2;
        x = x2;
    }
    if (length + f + x >= MIN_FAT_SPECIAL_VALUE)
        return SSTG_ERROR_ILLEGAL_ACCESS;
    const uint32_t fatStart = static_cast<uint32_t>(length);
    const uint32_t difStart = static_cast<uint32_t>(length + f);
    int rc = SSTG_OK;
    for (uint64_t k = 0; k < f && rc == SSTG_OK; ++k)
        rc = fatSetEntry(fat, static_cast<uint32_t>(fatStart + k), SSRW_FATSECT);
    for (uint64_t k = 0; k < x && rc == SSTG_OK; ++k)
        rc = fatSetEntry(fat, static_cast<uint32_t>(difStart + k), SSRW_DIFSECT);
    if (rc != SSTG_OK)
        return rc;

    rc = writeTable(root, fatStart, static_cast<uint32_t>(f), fat->alFat, fat->ulFatLength);
    uint8_t* buf = rc == SSTG_OK ? static_cast<uint8_t*>(safeMalloc(sectorSize)) : nullptr;
    if (!buf)
        return rc != SSTG_OK ? rc : SSTG_ERROR_MEMORY;
    // DIFAT sector j: FAT sector numbers 109 + j * (per - 1) onwards, then
    // the next DIFAT sector, END_OF_CHAIN in the last one.
    for (uint64_t j = 0; j < x && rc == SSTG_OK; ++j)
    {
        for (uint64_t k = 0; k + 1 < per; ++k)
        {
            const uint64_t which = HEADER_FAT_SECTORS + j * (per - 1) + k;
            leWriteUnsignedLong(which < f ? static_cast<uint32_t>(fatStart + which) : SSRW_FREESECT, buf + 4 * k);
        }
        leWriteUnsignedLong(j + 1 < x ? static_cast<uint32_t>(difStart + j + 1) : END_OF_CHAIN,
                            buf + 4 * (per - 1));
        rc = rootStorageRewriteSector(root, static_cast<uint32_t>(difStart + j), buf);
    }
    std::free(buf);
    if (rc != SSTG_OK)
        return rc;
    h->numFatSectors = static_cast<uint32_t>(f);
    h->numDifatSectors = static_cast<uint32_t>(x);
    h->firstDifatSector = x ? difStart : SSRW_FREESECT;
    // Keep the in-memory lists in step with what was written.
    std::free(fat->alFatSectors);
    fat->alFatSectors = static_cast<uint32_t*>(safeCalloc(static_cast<size_t>(f), sizeof(uint32_t)));
    if (!fat->alFatSectors)
    {
        fat->ulNumSectors = 0;
        return SSTG_ERROR_MEMORY;
    }
    for (uint64_t k = 0; k < f; ++k)
        fat->alFatSectors[k] = static_cast<uint32_t>(fatStart + k);
    fat->ulNumSectors = static_cast<uint32_t>(f);
    return SSTG_OK;
}
