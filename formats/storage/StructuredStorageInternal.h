#pragma once
// Record layouts and internal functions of the compound-file core, shared by
// its reading and writing halves. Not for use outside formats/storage.
#include "formats/storage/StructuredStorage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Special sector numbers.
constexpr uint32_t END_OF_CHAIN = 0xFFFFFFFEu;
constexpr uint32_t SSRW_FREESECT = 0xFFFFFFFFu;
constexpr uint32_t SSRW_FATSECT = 0xFFFFFFFDu;
constexpr uint32_t SSRW_DIFSECT = 0xFFFFFFFCu;
constexpr uint32_t MIN_FAT_SPECIAL_VALUE = 0xFFFFFFFCu;
constexpr uint32_t HEADER_FAT_SECTORS = 109;
constexpr uint32_t SSRW_MAX_FAT_SECTORS = 0x20000000u;
constexpr uint32_t SSRW_DIR_ENTRY_SIZE = 128;
constexpr uint32_t SSRW_HEADER_BLOCK = 76;
constexpr size_t SSRW_MAX_ALLOC = 0x3FFFFFFE;

// Directory entry types and colours.
enum : int32_t { DIR_EMPTY = 0, DIR_STORAGE = 1, DIR_STREAM = 2, DIR_ROOT = 5 };
enum : uint8_t { DIR_RED = 0, DIR_BLACK = 1 };
constexpr int32_t SSRW_NOSTREAM = -1;

void _DispatchAssert(const char* expr, const char* file, int line);
#define SSRW_ASSERT(cond) \
    do { if (!(cond)) _DispatchAssert(#cond, __FILE__, __LINE__); } while (0)

// Allocation limited to 0x3FFFFFFE bytes (a larger request gives null). The
// zeroing variant computes count * size without overflow.
void* safeMalloc(size_t n);
void* safeCalloc(size_t count, size_t size);
uint32_t SsrwUINTLog2(uint32_t n);

// Little-endian byte helpers.
int16_t leReadShort(const uint8_t* p);
uint16_t leReadUnsignedShort(const uint8_t* p);
int32_t leReadLong(const uint8_t* p);
uint32_t leReadUnsignedLong(const uint8_t* p);
int64_t leReadLongLong(const uint8_t* p);
uint64_t leReadUnsignedLongLong(const uint8_t* p);
float leReadFloat(const uint8_t* p);
double leReadDouble(const uint8_t* p);
int32_t leReadTime(const uint8_t* p);
// The writers are inline: the typed field writes of the streams use them.
inline void leWriteUnsignedShort(uint16_t v, uint8_t* p)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void leWriteShort(int16_t v, uint8_t* p) { leWriteUnsignedShort(static_cast<uint16_t>(v), p); }
inline void leWriteUnsignedLong(uint32_t v, uint8_t* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void leWriteLong(int32_t v, uint8_t* p) { leWriteUnsignedLong(static_cast<uint32_t>(v), p); }
inline void leWriteUnsignedLongLong(uint64_t v, uint8_t* p)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void leWriteLongLong(int64_t v, uint8_t* p) { leWriteUnsignedLongLong(static_cast<uint64_t>(v), p); }
inline void leWriteFloat(float v, uint8_t* p)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    leWriteUnsignedLong(bits, p);
}
inline void leWriteDouble(double v, uint8_t* p)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    leWriteUnsignedLongLong(bits, p);
}
void leWriteTime(int32_t t, uint8_t* p);

// Input source: file or memory, reached through function pointers.
struct _SsrwInputSource
{
    size_t (*m_pFread)(void* ptr, size_t size, size_t count, _SsrwInputSource* src);
    size_t (*m_pFwrite)(const void* ptr, size_t size, size_t count, _SsrwInputSource* src);
    int (*m_pFclose)(_SsrwInputSource* src);
    int (*m_pFseek)(_SsrwInputSource* src, int64_t offset, int origin);
    int64_t (*m_pFtell)(_SsrwInputSource* src);
    int (*m_pFtruncate)(_SsrwInputSource* src, int64_t length);
    struct
    {
        struct
        {
            FILE* m_pFile;
            bool m_isOwnedBySSRWIS;
            // A file being written goes through its descriptor instead of
            // stdio (see SsrwWriteThroughDescriptor): the position is kept
            // here, and consecutive writes gather in `pending` (bytes for
            // the file from `pendingAt`) until a write elsewhere, a read
            // outside them, a flush or the end.
            bool failed;        // a write of pending bytes failed: every later transfer fails
            int fd;
            uint64_t pos;
            uint8_t* pending;
            size_t pendingLength;
            uint64_t pendingAt;
        } m_rf;
        struct
        {
            void** m_ppBuf;      // where the buffer pointer lives
            void* m_pBufCopy;    // the pointer itself, for read-only sources
            uint64_t size;
            uint64_t capacity;
            uint64_t pos;
            void* (*m_pRealloc)(void* buf, size_t n); // absent for read-only
            bool readable;
            bool m_isWritable;
        } m_mem;
    } m_src;
};

// A file source over a caller's FILE* (not owned; 64-bit offsets).
_SsrwInputSource* SsrwConnectToExternalFile(FILE* file);
// A readable, read-only memory source. The buffer pointer is copied, so the
// caller's pointer variable need not outlive the source; the bytes must.
_SsrwInputSource* SsrwOpenMemForReading(const void** ppBuf, uint64_t size);
// A writable memory source that grows through `realloc`; *ppBuf must stay
// valid while the source lives, it receives the final buffer on close.
_SsrwInputSource* SsrwOpenMemForWriting(void** ppBuf, uint64_t size, void* (*realloc)(void*, size_t));
// Switches a file source about to write a new file to its descriptor: at
// the start of a regular file opened for reading and writing, sectors are
// then written with pwrite, gathered while they follow one another, and read
// back with pread. Seeking a stdio stream that can read makes the C library
// read ahead from the new position, once per move, which a writer going back
// to patch a record's header and on again pays at every patch. Otherwise the
// source stays on stdio. Ending the source leaves the FILE at the source's
// position, as stdio would have; a failed write sets the FILE's error flag.
void SsrwWriteThroughDescriptor(_SsrwInputSource* src);
// Writes the gathered bytes of a descriptor source (0, or -1 when a write
// failed now or before); nothing to do for other sources.
int SsrwFflush(_SsrwInputSource* src);
void SsrwDisconnect(_SsrwInputSource* src);
int SsrwFclose(_SsrwInputSource* src);
size_t SsrwFread(void* ptr, size_t size, size_t count, _SsrwInputSource* src);
size_t SsrwFwrite(const void* ptr, size_t size, size_t count, _SsrwInputSource* src);
int SsrwFseek(_SsrwInputSource* src, int64_t offset, int origin);
int64_t SsrwFtell(_SsrwInputSource* src);
int SsrwFtruncate(_SsrwInputSource* src, int64_t length);

// The header, decoded field by field in file order.
struct _Header
{
    uint8_t signature[8];
    uint8_t clsid[16];
    uint16_t minorVersion;
    uint16_t majorVersion;
    uint16_t byteOrder;
    uint16_t sectorShift;
    uint16_t miniSectorShift;
    uint8_t reserved[6];
    uint32_t numDirectorySectors;
    uint32_t numFatSectors;
    uint32_t firstDirectorySector;
    uint32_t transactionSignature;
    uint32_t miniStreamCutoff;
    uint32_t firstMiniFatSector;
    uint32_t numMiniFatSectors;
    uint32_t firstDifatSector;
    uint32_t numDifatSectors;
};
void headerInit(_Header* h);
// A sector shift other than 9 sets major version 4; a mini shift not below
// the new shift becomes shift / 2.
void headerSetSectorShift(_Header* h, uint16_t shift);
void headerEncode(const _Header* h, uint8_t* bytes); // the 76 header bytes
// Decodes the 76 header bytes; checks signature and byte order (3).
int headerDecode(const uint8_t* bytes, _Header* h);

// FAT or mini FAT table. Free entries form an increasing list through alFat.
struct _Fat
{
    uint32_t* alFatSectors;
    uint32_t* alFat;
    uint32_t ulFatLength;
    uint32_t capacity;
    uint32_t ulNumSectors;
    _RootStorage* stg;
    uint32_t ulFreeStartSector;
    uint16_t unitSize;
};

// One directory entry in memory.
struct _StreamSharedBlock;
struct _Directory
{
    _RootStorage* pRoot;
    int32_t treeParent;
    int32_t index;
    wchar_t name[33];     // up to 32 units and a terminator
    uint16_t nameLength;  // bytes, as stored
    int32_t type;
    uint8_t colour;
    int32_t left;
    int32_t right;
    int32_t child;
    uint32_t userFlags;
    _SsrwOO_GUID clsid;
    int32_t creationTime;
    int32_t modificationTime;
    uint32_t startSector;
    uint64_t size;
    _StreamSharedBlock* pSharedBlock;
};

// The directory: aTOC[-1] is a nil entry so that index -1 is addressable.
struct _TOC
{
    _Directory* aTOC;
    uint32_t cEntries;
    uint32_t sectorSize;
    uint32_t capacity;    // records allocated after the nil entry
};

struct _StreamSharedBlock
{
    uint64_t ullSize;
    uint32_t* pulSectorChain;
    uint32_t ulSectorChainLen;
    uint32_t ulSectorChainAlloc;
    _Stream* pMiniStream;
    bool miniDecided;
    bool isMini;
    uint32_t refCount;
};

struct _OpenListItem
{
    int kind; // 0 storage, 1 stream
    void* pointer;
    _OpenListItem* next;
};
struct _OpenList
{
    _OpenListItem* head;
    uint32_t nItems;
};

struct _Storage
{
    _RootStorage* pRoot;
    int32_t index;
    _Storage* parent;
    _OpenList openChildren;
    uint32_t mode;
    void* pProperties; // document-property sets, root only (filled by a later layer)
};

struct _Stream
{
    _RootStorage* pRoot;
    int32_t index;
    _Storage* parent;
    uint64_t ullSeekPointer;
    uint8_t* sectorBuf;       // writable files only
    uint32_t cbInSectorBuf;
    int64_t bufferedSector;   // -1 none
    uint32_t mode;
    _StreamSharedBlock* pS;
    bool written;             // this object wrote or resized: closing cuts at the position
};

struct _RootStorage
{
    _SsrwInputSource* pIS;
    bool ownsInputSource;
    _Header* pHeader;
    _Fat* fat;
    _Fat* smallFat;
    _TOC* pTOC;
    _Storage* rootStorage;
    uint32_t mode;
    uint32_t* directoryChain;
    uint32_t directoryChainLen;
    uint32_t cachedSector;     // FREESECT when none
    uint8_t* sectorBuf;
    int status;
    uint32_t lastMiniStreamSector;
    uint32_t* xfatSectors;
    uint32_t xfatSectorCount;
    bool dirty;
    uint64_t fileSize;         // bytes in the source: at open, raised by every write past it
    int lastIo;                // the source's last transfer (kIoNone, kIoRead, kIoWrite)
    uint32_t* miniStreamChain; // the root entry's chain, loaded at the first mini-sector write
    uint32_t miniStreamChainLen;
    uint32_t miniStreamChainAlloc;
    bool miniStreamChainLoaded;
};

inline uint32_t rootSectorSize(const _RootStorage* r) { return 1u << r->pHeader->sectorShift; }
inline uint32_t rootMiniSectorSize(const _RootStorage* r) { return 1u << r->pHeader->miniSectorShift; }

// A write of n bytes that lie inside the sector held in the write buffer,
// short of its end: true with the bytes copied there and the position moved;
// false (and nothing written) when streamWrite must take it. Inline, as the
// typed writes of a record's fields come here one by one.
inline bool streamWriteBuffered(_Stream* stream, const void* data, uint32_t n)
{
    if (!stream || !data || n == 0 || !STG_CANWRITE(stream->mode) || !stream->sectorBuf || stream->bufferedSector < 0)
        return false;
    _RootStorage* root = stream->pRoot;
    _StreamSharedBlock* blk = stream->pS;
    // As every write does: an empty stream takes regular sectors.
    if (blk->ullSize == 0 && blk->ulSectorChainLen == 0)
    {
        blk->miniDecided = true;
        blk->isMini = false;
    }
    if (!root->dirty || (blk->miniDecided && blk->isMini))
        return false;
    const uint64_t pos = stream->ullSeekPointer;
    const uint32_t shift = root->pHeader->sectorShift;
    const uint32_t sectorSize = 1u << shift;
    const uint32_t offset = static_cast<uint32_t>(pos & (sectorSize - 1));
    // Past the end the stream grows first; filling the sector writes it out.
    if (pos > blk->ullSize || (pos >> shift) != static_cast<uint64_t>(stream->bufferedSector) ||
        n >= sectorSize - offset)
        return false;
    std::memcpy(stream->sectorBuf + offset, data, n);
    if (stream->cbInSectorBuf < offset + n)
        stream->cbInSectorBuf = offset + n;
    stream->written = true;
    stream->ullSeekPointer = pos + n;
    if (pos + n > blk->ullSize)
        blk->ullSize = pos + n;
    return true;
}

// Frees the root and everything it holds, writing nothing.
void rootFree(_RootStorage* root);

// Reads sector n into the root's one-sector cache; *out points at its bytes.
int rootStorageReadSector(_RootStorage* root, uint32_t n, const uint8_t** out);

// Transfers through the input source.
enum : int { kIoNone = 0, kIoRead = 1, kIoWrite = 2 };
// Moves the source to `offset` for a transfer of kind `io` (4 when it cannot
// get there). No seek is made when the source is there already and its last
// transfer was of the same kind (stdio wants one between a read and a write).
int rootStoragePosition(_RootStorage* root, uint64_t offset, int io);
// Reads up to n bytes at offset; *got is what arrived.
int rootStorageReadAt(_RootStorage* root, uint64_t offset, void* buf, size_t n, size_t* got);
// Reads `count` consecutive sectors from `first` into out with one call. A
// sector cut short by the end of the file is finished with zeros and a
// sector wholly past it gives 4, as sector by sector through the cache.
int rootStorageReadRun(_RootStorage* root, uint32_t first, uint32_t count, uint8_t* out);
// Writes `count` sectors' bytes over consecutive sectors from `first` with
// one call (4 on failure), keeping the one-sector cache consistent.
int rootStorageRewriteRun(_RootStorage* root, uint32_t first, uint32_t count, const uint8_t* data);
// How many of the first `count` numbers in `list` follow one another (at
// least 1 when count is not 0).
uint32_t sectorRunLength(const uint32_t* list, uint32_t count);

// FAT tables.
_Fat* fatCreate(_RootStorage* root, uint16_t unitSize);
void fatDestroy(_Fat** fat);
// Reads the table from the sectors in fat->alFatSectors (ulNumSectors of them).
int fatRead(_Fat* fat);
int fatGetChain(_Fat* fat, uint32_t start, uint32_t* ioLength, uint32_t** outChain);
// As fatGetChain; *outFound (may be null) gets the number of sectors actually
// linked, which is below *ioLength when a given-length chain ends early.
int fatGetChainEx(_Fat* fat, uint32_t start, uint32_t* ioLength, uint32_t** outChain, uint32_t* outFound);
int fatGetChainLastSector(_Fat* fat, uint32_t start, uint32_t* out);

// Directory.
int tocRead(_RootStorage* root, _TOC** out);
void tocFree(_TOC** toc);
_Directory* tocGetEntry(_TOC* toc, int32_t index);
int compareNames(const wchar_t* a, const wchar_t* b);
int directoryFindChild(_RootStorage* root, int32_t parent, const wchar_t* name, int32_t* outIndex);
int legacyDirectoryFindChild(_RootStorage* root, int32_t parent, const wchar_t* name, int32_t* outIndex);
int directoryFillInfo(_RootStorage* root, const _Directory* d, _StgInfo* info);
// A new info record for directory entry index (freed with freeInfo).
int directoryNewInfo(_RootStorage* root, int32_t index, _StgInfo** out);

// Objects.
int storageConstruct(_RootStorage* root, int32_t index, _Storage* parent, uint32_t mode, _Storage** out);
void storageDestroy(_Storage* storage); // closes its open children, frees it
int streamConstruct(_RootStorage* root, int32_t index, _Storage* parent, uint32_t mode, _Stream** out);
void streamDestroy(_Stream* stream);
bool streamShouldBeMini(_Stream* stream);
int openListAppend(_OpenList* list, int kind, void* pointer);
void openListRemove(_OpenList* list, int kind, void* pointer);

// Writing (files being created or opened read-write).
constexpr uint32_t SSRW_MAX_SECTOR = 0xFF000000u;   // highest data sector handed out
constexpr uint64_t SSRW_V4_OFFSET = 0x7FFF0000u;    // writes above this need major version 4

// Marks the file modified; the first time, the metadata sectors of an opened
// file go back to the free list. 6 when the file cannot be written.
int rootStorageSetDirty(_RootStorage* root);
// Writes one sector's bytes at (n + 1) * sector size; 4 on a failed seek,
// position check or short write. Keeps the one-sector cache consistent.
int rootStorageRewriteSector(_RootStorage* root, uint32_t n, const uint8_t* data);
// Takes a free sector (lowest first, else appended), writes `data` there and
// hands its number out; the caller sets its FAT entry.
int rootStorageWriteSector(_RootStorage* root, const uint8_t* data, bool allowLarge, uint32_t* out);
// Writes bytes at a file offset (4 on failure), raising the major version
// when the offset needs it.
int rootStorageWriteAt(_RootStorage* root, uint64_t offset, const void* data, size_t n);
// Writes one mini sector's bytes into the mini stream and hands out its number.
int rootStorageWriteMiniSector(_RootStorage* root, const uint8_t* data, uint32_t* out);

int fatEnsureLength(_Fat* fat, uint64_t entries);
int fatSetEntry(_Fat* fat, uint32_t index, uint32_t value);
int fatTerminateChain(_Fat* fat, uint32_t index);
int fatUpdate(_Fat* fat, uint32_t previous, uint32_t next);
int fatNextFreeSector(_Fat* fat, bool allowLarge, uint32_t* out);
// Gives the listed sectors back to the free list (the list is sorted in place).
int fatAddFreeSectors(_Fat* fat, uint32_t* sectors, uint32_t count);
void fatTrimFreeSectorsAtEnd(_Fat* fat);
void fatMarkFreeChain(_Fat* fat);
int fatWriteMiniFat(_RootStorage* root);
int fatWriteFatAndXFat(_RootStorage* root);

int tocAddEntry(_TOC* toc, _RootStorage* root, int32_t* outIndex);
void tocInvalidateEntry(_TOC* toc, int32_t index);
void directoryInitEntry(_Directory* d, const wchar_t* name, int32_t type);
int directoryInsertChild(_TOC* toc, int32_t parent, int32_t child);
void directoryEntryWrite(const _Directory* d, uint8_t* p);
int tocWrite(_RootStorage* root);

// Closes every open child of a storage, last opened first, finishing
// writable streams and storages; returns the first failure.
int storageCloseChildren(_Storage* storage);
int streamFlushToDisk(_Stream* stream);
// A read of n bytes served from the sector the file last read when they lie
// wholly in it: true with the bytes copied and the position moved; false (and
// nothing done) when streamRead must serve it.
bool streamReadCached(_Stream* stream, void* buf, uint32_t n);
int streamResizeInternal(_Stream* stream, uint64_t size);
int streamUpgradeMiniToRegular(_Stream* stream);
// Finishes a writable stream before it is freed (cut, size, mini stream).
int streamFinish(_Stream* stream);
