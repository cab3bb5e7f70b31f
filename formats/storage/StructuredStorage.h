#pragma once
// Procedural core of the compound-file (structured storage) library.
//
// Every operation returns an integer code (0 for success, else one of the
// SSTG_ERROR_* values) and hands its results back through out-parameters.
// Objects are heap records freed by the matching close or free function.
// Stream sizes and positions are 64-bit; sector numbers and counts 32-bit.
#include <cstdint>
#include <cstdio>

struct _RootStorage;
struct _Storage;
struct _Stream;

// Access modes of roots, storages and streams.
enum SsrwOOStgMode : uint32_t
{
    STG_READ = 0,
    STG_WRITE = 1,      // a new file being created; write only
    STG_READWRITE = 2,
};
inline bool STG_CANREAD(uint32_t mode) { return mode == STG_READ || mode == STG_READWRITE; }
inline bool STG_CANWRITE(uint32_t mode) { return mode == STG_WRITE || mode == STG_READWRITE; }

// Seek origins.
enum SsrwOOSeekPos : uint32_t
{
    STG_START = 0,
    STG_CUR = 1,
    STG_END = 2,
};

// Result codes.
enum : int
{
    SSTG_OK = 0,
    SSTG_ERROR_OPEN_SOURCE = 1,
    SSTG_ERROR_ILLEGAL_ACCESS = 2,
    SSTG_ERROR_NOT_STORAGE_FILE = 3,
    SSTG_ERROR_FILEIO = 4,
    SSTG_ERROR_MEMORY = 5,
    SSTG_ERROR_ILLEGAL_CALL = 6,
    SSTG_ERROR_CORRUPT_FAT = 8,
    SSTG_ERROR_NOT_STORAGE = 9,
    SSTG_ERROR_NOT_STREAM = 10,
    SSTG_ERROR_CHILD_NOT_FOUND = 11,
    SSTG_ERROR_UNSUPPORTED = 12,
    SSTG_ERROR_PROPERTY_NOT_FOUND = 13,
    SSTG_ERROR_TYPE_MISMATCH = 14,
    SSTG_ERROR_END_OF_STREAM = 15,
    SSTG_ERROR_CORRUPT_DIRECTORY = 16,
};

// A short English description of a result code, for messages.
const char* ssrwErrorText(int code);

// Class id as stored in directory entries.
struct _SsrwOO_GUID
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};

// Information on one directory entry, handed to callers and freed with freeInfo.
struct _StgInfo
{
    wchar_t* sName;           // newly allocated, zero-terminated
    int32_t type;             // 1 stream, 0 storage or root
    uint32_t userFlags;       // state bits
    uint64_t size;
    int32_t creationTime;     // seconds since 1970 (32-bit)
    int32_t modificationTime;
    uint32_t mode;            // mode of the root
    _SsrwOO_GUID clsid;
};

// Assertion hook: called with the failed expression, the source file and the
// line before the ordinary argument test runs. Empty by default.
extern void (*g_assertDelegate)(const char* expr, const char* file, int line);

// Opening and closing a compound file.
int openStructuredStorageInStream(FILE* file, uint32_t mode, _RootStorage** out);
int openStructuredStorageInBuf(const void** ppBuf, uint64_t size, uint32_t mode, _RootStorage** out);
int getStorageFromRoot(_RootStorage* root, _Storage** out);
int structuredStorageGetSectorSize(_RootStorage* root, uint32_t* out);
int closeStructuredStorage(_RootStorage** ioRoot);

// Storages.
int openStorage(_Storage* parent, const wchar_t* name, _Storage** out);
int getChildrenInfo(_Storage* storage, _StgInfo** outArray, int* outCount);
int getStorageInfo(_Storage* storage, _StgInfo** out);
int getStreamInfo(_Stream* stream, _StgInfo** out);
int freeInfo(_StgInfo** array, int count);
int closeStorage(_Storage** io);

// Streams.
int openStream(_Storage* storage, const wchar_t* name, _Stream** out);
int streamRead(_Stream* stream, void* buf, uint32_t* ioCount);
int streamSeek64(_Stream* stream, int64_t offset, uint32_t origin);
int streamSeek(_Stream* stream, int32_t offset, uint32_t origin);
int streamGetPos64(_Stream* stream, uint64_t* out);
int streamGetPos(_Stream* stream, uint32_t* out);
int streamGetBytesAvailableToRead(_Stream* stream, uint32_t* out);
int closeStream(_Stream** io);

// Typed little-endian reads; fewer bytes than the width left gives 15 and stores nothing.
int readLEshort(_Stream* stream, int16_t* out);
int readLEword(_Stream* stream, uint16_t* out);
int readLElong(_Stream* stream, int32_t* out);
int readLEdword(_Stream* stream, uint32_t* out);
int readLEfloat(_Stream* stream, float* out);
int readLEdouble(_Stream* stream, double* out);
int readLEwchar(_Stream* stream, wchar_t* out);
// Reads UTF-16 units until *ioCount units or a zero unit (stored and counted).
int readLEwstring(_Stream* stream, int* ioCount, wchar_t* out);

// Creating a compound file on a new, empty FILE* opened for reading and
// writing ("w+b"): mode STG_WRITE or STG_READWRITE; sector size 0 (512),
// 512 or 4096. Nothing is valid on disk until closeStructuredStorage
// succeeds; whoever saves a document writes it beside the destination and
// renames it over the destination only then.
int createStructuredStorageInStreamEx(FILE* file, uint32_t mode, _RootStorage** out, uint32_t sectorSize);
int createStructuredStorageInStream(FILE* file, uint32_t mode, _RootStorage** out);

// Storages and streams of a writable file; names of 1 to 31 characters,
// unique among their siblings (2 otherwise).
int createStorage(_Storage* parent, const wchar_t* name, _Storage** out);
int createStream(_Storage* parent, const wchar_t* name, _Stream** out);
// createStream, streamWrite and closeStream in one call.
int flushStream(_Storage* storage, const wchar_t* name, const void* data, uint32_t* ioCount);
// Writes at the position (zero-filling from the end first when the position
// is past it); *ioCount becomes the number of bytes taken.
int streamWrite(_Stream* stream, const void* data, uint32_t* ioCount);
// Sets the size: growing adds zeros, shrinking gives sectors back.
int streamResize(_Stream* stream, uint64_t size);
int storageSetClass(_Storage* storage, const _SsrwOO_GUID* clsid);
int streamSetClass(_Stream* stream, const _SsrwOO_GUID* clsid);
// A writable stream that this object wrote or resized is cut at its position
// when it is closed; small streams move into the mini stream then.

// Typed little-endian writes.
int writeLEshort(_Stream* stream, int16_t v);
int writeLEword(_Stream* stream, uint16_t v);
int writeLElong(_Stream* stream, int32_t v);
int writeLEdword(_Stream* stream, uint32_t v);
int writeLEfloat(_Stream* stream, float v);
int writeLEdouble(_Stream* stream, double v);
int writeLEwchar(_Stream* stream, wchar_t c); // one UTF-16 unit, truncated
// Writes *ioCount units, or with *ioCount 0 the string and its terminator;
// *ioCount becomes the number of units written.
int writeLEwstring(_Stream* stream, const wchar_t* s, int* ioCount);

// FILETIME (100 ns ticks since 1601) <-> seconds since 1970; 0 maps to 0.
int32_t time_tFromWinFileTime(uint64_t fileTime);
uint64_t WinFileTimeFromTime_t(int32_t t);
