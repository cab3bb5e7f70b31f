#pragma once
// Document property sets of a compound file: the summary information, the
// document summary information and the user-defined properties, kept in the
// streams "\x05SummaryInformation" and "\x05DocumentSummaryInformation" of
// the root storage. Sets are read on first use, changed in memory, and
// written back when a writable file is closed. Results are the codes of
// StructuredStorage.h.
#include "formats/storage/StructuredStorage.h"

#include <cstdint>

// Which set, as the root storage's property interface names them.
enum SsrwOOPropertyStreamType : int32_t
{
    SUMMARY_INFO = 1,
    DOC_SUMMARY_INFO = 2,
    USER_PROPERTIES = 3,
};

// How a value crosses the root storage's property interface.
enum SsrwOOTypeTag : int32_t
{
    SSRW_TAG_SHORT = 0,     // VT_I2, 16-bit
    SSRW_TAG_LONG = 1,      // VT_I4, 32-bit
    SSRW_TAG_STRING = 2,    // VT_LPSTR, zero-terminated 8-bit text
    SSRW_TAG_TIME = 3,      // VT_FILETIME, as its uint64_t count of 100 ns since 1601
                            // (whole: seconds of 32 bits end in 1901 and 2038)
    SSRW_TAG_CLIPBOARD = 4, // VT_CF
    SSRW_TAG_BOOLEAN = 5,   // VT_BOOL, 16-bit
    SSRW_TAG_BLOB = 6,      // VT_BLOB
    SSRW_TAG_DOUBLE = 7,    // VT_R8, only handed out
};

// The variant types kept; any other type read from a file becomes VT_EMPTY.
enum : uint16_t
{
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_INT = 22,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_FILETIME = 64,
    VT_BLOB = 65,
    VT_CF = 71,
};

// Clipboard data: the size counts the 4-byte format and the data after it.
struct _ClipData
{
    uint32_t cbSize;
    int32_t ulClipFmt;
    uint8_t* pClipData; // cbSize - 4 bytes
};

struct _PropVariant
{
    uint16_t vt;
    uint16_t wReserved;
    union
    {
        int16_t iVal;      // VT_I2
        uint16_t boolVal;  // VT_BOOL
        int32_t lVal;      // VT_I4, VT_INT
        double dblVal;     // VT_R8
        char* pszVal;      // VT_LPSTR, zero-terminated, owned
        struct
        {
            uint32_t dwLowDateTime;
            uint32_t dwHighDateTime;
        } filetime;        // VT_FILETIME
        struct
        {
            uint32_t cbSize;
            uint8_t* pBlobData; // owned
        } blob;            // VT_BLOB
        _ClipData* pclipdata; // VT_CF, owned with its data
    };
};

// Frees what the variant owns and makes it VT_EMPTY (12 for an unknown type).
int propVariantCleanup(_PropVariant* v);
// A deep copy into an empty *dst (12 for an unknown type, 5 out of memory).
int propVariantCopyContents(_PropVariant* dst, const _PropVariant* src);

extern const _SsrwOO_GUID SSRW_FMTID_SummaryInformation;
extern const _SsrwOO_GUID SSRW_FMTID_DocumentSummaryInformation;
extern const _SsrwOO_GUID SSRW_FMTID_UserDefinedProperties;

// The most records and dictionary pairs a caller can put into a set. A set
// read from a file holds as many as its stream has room for.
constexpr uint32_t SSRW_MAX_PROPERTIES = 40;
constexpr uint32_t SSRW_MAX_DICTIONARY = 40;

struct _PropertyRecord
{
    uint32_t id;
    uint32_t offset; // of the value within the set, while reading
    _PropVariant value;
};

struct _NamePair
{
    char* name; // owned, zero-terminated; null for a free slot
    uint32_t id;
};

struct _PropertySet
{
    _PropertyRecord* records; // owned, recordRoom slots (malloc'd)
    uint32_t count;
    uint32_t recordRoom;
    _SsrwOO_GUID formatId;
    _Stream* stream;    // while reading
    uint32_t setOffset; // of the set in that stream
    uint32_t mode;
    _NamePair* names;   // owned, nameRoom slots (malloc'd)
    uint32_t nameCount; // slots used, free ones included
    uint32_t nameRoom;
    bool changed;       // a value or name was set since it was read
};

struct _PropertyStorage
{
    _PropertySet* set;
    _RootStorage* root;
};

// The set of a format id on a storage (read on first use). 12 for another
// format id, 13 when the file has no such stream and cannot make one.
int getPropertySetFromStorage(_Storage* storage, const _SsrwOO_GUID* formatId, _PropertySet** out);

// Reads the set of set->formatId from the start of the stream. 15 means the
// stream ended early; what was read is kept.
int propertySetRead(_PropertySet* set, _Stream* stream);
// Puts a deep copy of the value (14 for a known property of another type).
int propertySetPut(_PropertySet* set, uint32_t id, const _PropVariant* value);
// A deep copy of the value into an empty *out; 13 when absent.
int propertySetGet(_PropertySet* set, uint32_t id, _PropVariant* out);
int propertySetReplaceNamePair(_PropertySet* set, uint32_t id, const char* name);
int propertySetAddNamePair(_PropertySet* set, uint32_t id, const char* name);
// A new copy of the dictionary name of id (free with std::free), or null.
char* propertySetGetPropertyName(const _PropertySet* set, uint32_t id);
// The whole stream image of the given sets (one or two), in a buffer made
// with malloc; 12 for a value of an unknown type.
int propertySetSerialize(_PropertySet* const* sets, int setCount, uint8_t** outBytes, uint32_t* outSize);

// Writes the sets used back into their streams and closes those streams
// (called when a writable root storage closes).
int documentPropertiesWrite(_Storage* rootStorage);
// Frees the sets of a root storage (its streams are closed with the storage).
void documentPropertiesFree(_Storage* rootStorage);

// Handles on a set.
int propertyStorageOpen(_Storage* storage, const _SsrwOO_GUID* formatId, _PropertyStorage** out);
int propertyStorageClose(_PropertyStorage** io);
// Marks the file modified (6 for a file that cannot be written), then puts.
int propertyStorageSetValue(_PropertyStorage* ps, uint32_t id, const _PropVariant* value);
// Replaces the dictionary name of id or adds one.
int propertyStorageSetName(_PropertyStorage* ps, uint32_t id, const char* name);
// The id of record `index` and a new copy of its name (null when unnamed);
// 13 past the end or for ids 0 and 0xFFFFFFFF.
int propertyStorageGetNameAndId(_PropertyStorage* ps, uint32_t index, char** outName, uint32_t* outId);

// The root storage's interface by stream type and tag (see SsrwOORootStorage).
int setDocumentProperty(_RootStorage* root, int32_t streamType, uint32_t id, int32_t tag, const void* value);
int getDocumentProperty(_RootStorage* root, int32_t streamType, uint32_t id, int32_t* outTag, void** outValue);
int freeDocumentProperty(void** value);
