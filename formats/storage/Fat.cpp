// FAT and mini-FAT tables: reading them from their sectors and following
// sector chains through them.
#include "formats/storage/StructuredStorageInternal.h"

#include <cstdlib>
#include <cstring>

// Values above this are never links (the top of the range is reserved).
static constexpr uint32_t kMaxLinkValue = 0xFFFFFFEFu;
// The most bytes of a table read with one call.
static constexpr uint32_t kReadBufferBytes = 64 * 1024;

_Fat* fatCreate(_RootStorage* root, uint16_t unitSize)
{
    _Fat* fat = static_cast<_Fat*>(safeCalloc(1, sizeof(_Fat)));
    if (!fat)
        return nullptr;
    fat->stg = root;
    fat->ulFreeStartSector = END_OF_CHAIN;
    fat->unitSize = unitSize;
    return fat;
}

void fatDestroy(_Fat** fat)
{
    if (!fat || !*fat)
        return;
    std::free((*fat)->alFatSectors);
    std::free((*fat)->alFat);
    std::free(*fat);
    *fat = nullptr;
}

int fatRead(_Fat* fat)
{
    SSRW_ASSERT(fat && fat->stg);
    if (!fat || !fat->stg)
        return SSTG_ERROR_ILLEGAL_CALL;
    _RootStorage* root = fat->stg;
    const uint32_t sectorSize = rootSectorSize(root);
    const uint32_t perSector = sectorSize / 4;
    const uint64_t total = static_cast<uint64_t>(fat->ulNumSectors) * perSector;
    if (total > UINT32_MAX)
        return SSTG_ERROR_CORRUPT_FAT;

    std::free(fat->alFat);
    fat->alFat = static_cast<uint32_t*>(safeCalloc(static_cast<size_t>(total), sizeof(uint32_t)));
    if (!fat->alFat)
        return SSTG_ERROR_MEMORY;
    fat->capacity = fat->ulFatLength = static_cast<uint32_t>(total);
    fat->ulFreeStartSector = END_OF_CHAIN;

    // Free entries are linked in increasing order; remember the tail of that
    // list as it stood at the last used entry so the list can be cut there.
    const uint32_t kNone = SSRW_FREESECT;
    uint32_t prevFree = kNone;
    uint32_t lastUsed = kNone;
    uint32_t freeTailAtLastUsed = kNone;
    uint32_t largest = 0;
    uint32_t index = 0;
    // The table's sectors are read in runs of consecutive sectors, up to a
    // bounded buffer's worth at a time.
    const uint32_t maxRun = kReadBufferBytes / sectorSize;
    uint8_t* buf = static_cast<uint8_t*>(safeMalloc(static_cast<size_t>(maxRun) * sectorSize));
    if (!buf)
        return SSTG_ERROR_MEMORY;
    for (uint32_t s = 0; s < fat->ulNumSectors;)
    {
        const uint32_t left = fat->ulNumSectors - s;
        const uint32_t k = sectorRunLength(fat->alFatSectors + s, left < maxRun ? left : maxRun);
        int rc = rootStorageReadRun(root, fat->alFatSectors[s], k, buf);
        if (rc != SSTG_OK)
        {
            std::free(buf);
            return rc;
        }
        s += k;
        const uint32_t entries = k * perSector;
        for (uint32_t e = 0; e < entries; ++e, ++index)
        {
            uint32_t v = leReadUnsignedLong(buf + 4 * e);
            if (v == SSRW_FREESECT)
            {
                if (prevFree == kNone)
                    fat->ulFreeStartSector = index;
                else
                    fat->alFat[prevFree] = index;
                fat->alFat[index] = END_OF_CHAIN;
                prevFree = index;
            }
            else
            {
                fat->alFat[index] = v;
                lastUsed = index;
                freeTailAtLastUsed = prevFree;
                if (v <= kMaxLinkValue && v > largest)
                    largest = v;
            }
        }
    }
    std::free(buf);

    const uint32_t lastUsedForCheck = lastUsed == kNone ? END_OF_CHAIN : lastUsed;
    if (largest > lastUsedForCheck)
        return SSTG_ERROR_CORRUPT_FAT;
    if (lastUsed == kNone)
        return SSTG_OK;
    fat->ulFatLength = lastUsed + 1;
    if (freeTailAtLastUsed == kNone)
        fat->ulFreeStartSector = END_OF_CHAIN;
    else
        fat->alFat[freeTailAtLastUsed] = END_OF_CHAIN;
    return SSTG_OK;
}

int fatGetChain(_Fat* fat, uint32_t start, uint32_t* ioLength, uint32_t** outChain)
{
    return fatGetChainEx(fat, start, ioLength, outChain, nullptr);
}

int fatGetChainEx(_Fat* fat, uint32_t start, uint32_t* ioLength, uint32_t** outChain, uint32_t* outFound)
{
    SSRW_ASSERT(fat && ioLength && outChain);
    if (!fat || !ioLength || !outChain)
        return SSTG_ERROR_ILLEGAL_CALL;
    *outChain = nullptr;
    if (outFound)
        *outFound = 0;
    const uint32_t fatLength = fat->ulFatLength;
    uint32_t length = *ioLength;
    if (static_cast<int32_t>(start) > static_cast<int64_t>(fatLength) ||
        static_cast<int32_t>(length) > static_cast<int64_t>(fatLength))
        return SSTG_ERROR_ILLEGAL_CALL;

    if (length == 0xFFFFFFFFu)
    {
        // Find the length; a count above the table's length means a cycle.
        if (start >= fatLength)
            return SSTG_ERROR_CORRUPT_FAT;
        uint32_t count = 0;
        for (uint32_t s = start; s != END_OF_CHAIN; s = fat->alFat[s])
        {
            if (s >= fatLength || ++count > fatLength)
                return SSTG_ERROR_CORRUPT_FAT;
        }
        length = count;
    }
    else if (length != 0 && start >= fatLength)
    {
        return SSTG_ERROR_CORRUPT_FAT;
    }
    *ioLength = length;
    if (length == 0)
        return SSTG_OK;

    uint32_t* chain = static_cast<uint32_t*>(safeCalloc(length, sizeof(uint32_t)));
    if (!chain)
        return SSTG_ERROR_MEMORY;
    chain[0] = start;
    uint32_t n = 1;
    for (uint32_t s = start; n < length; ++n)
    {
        uint32_t next = fat->alFat[s];
        if (next == END_OF_CHAIN)
            break;
        if (next == SSRW_FREESECT || next == SSRW_FATSECT || next == SSRW_DIFSECT || next >= fatLength)
        {
            std::free(chain);
            return SSTG_ERROR_CORRUPT_FAT;
        }
        chain[n] = next;
        s = next;
    }
    if (outFound)
        *outFound = n;
    *outChain = chain;
    return SSTG_OK;
}

int fatGetChainLastSector(_Fat* fat, uint32_t start, uint32_t* out)
{
    SSRW_ASSERT(fat && out);
    if (!fat || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (start == END_OF_CHAIN || start == SSRW_FREESECT)
    {
        *out = SSRW_FREESECT;
        return SSTG_OK;
    }
    const uint32_t fatLength = fat->ulFatLength;
    uint32_t count = 0;
    uint32_t s = start;
    for (;;)
    {
        if (s >= fatLength || ++count > fatLength)
            return SSTG_ERROR_CORRUPT_FAT;
        uint32_t next = fat->alFat[s];
        if (next == END_OF_CHAIN)
            break;
        s = next;
    }
    *out = s;
    return SSTG_OK;
}
