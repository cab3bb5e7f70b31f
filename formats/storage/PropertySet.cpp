// Document property sets: reading a set from its stream, the values kept in
// memory with the dictionary of names, and writing the sets back.
#include "formats/storage/PropertySet.h"

#include "formats/storage/StructuredStorageInternal.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A set is found in its stream by this 16-byte identifier, so the value is part of the file format
// and must not change.
const _SsrwOO_GUID SSRW_FMTID_SummaryInformation = {
    0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
// This set and the user-defined one differ only in the last digit of the first field and share one
// stream, so a comparison has to cover the first field in full.
const _SsrwOO_GUID SSRW_FMTID_DocumentSummaryInformation = {
    0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};
const _SsrwOO_GUID SSRW_FMTID_UserDefinedProperties = {
    0xD5CDD505, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

namespace {

// The name starts with the control character 5, which is part of the stream's name in the storage.
const wchar_t kSummaryStream[] = L"\x05SummaryInformation";
// The literal is split because a hex escape takes every hex digit that follows: written in one
// piece, the D of "Document" would join the escape and give character 0x5D.
const wchar_t kDocSummaryStream[] = L"\x05" L"DocumentSummaryInformation";

// The sets of one storage and the streams they live in.
struct _DocumentProperties
{
    // Each set stays null until getPropertySetFromStorage first loads or makes it; from then on it
    // belongs to this structure and documentPropertiesFree destroys it.
    _PropertySet* summary;
    _PropertySet* docSummary;
    _PropertySet* user;
    // Opened on demand and set back to null once documentPropertiesWrite has closed it. A loaded
    // set outlives its stream.
    _Stream* summaryStream;
    // Holds both docSummary and user, so writing either of them means writing both.
    _Stream* docSummaryStream;
    bool summaryCreated; // the stream was made here, not read
    // Covers both sets of the shared stream: when it is true, neither of them is read from it.
    bool docSummaryCreated;
};

// One row fixes the type a property must have in a given set. propertySetPut enforces it; reading
// a file does not consult it, so a stored value of another type is still loaded.
struct KnownProperty
{
    uint32_t id;
    const char* name;           // only the two special user-defined ids
    const _SsrwOO_GUID* formatId; // null: any set
    int32_t tag;
    uint16_t vt;
};

const _SsrwOO_GUID* const SI = &SSRW_FMTID_SummaryInformation;
const _SsrwOO_GUID* const DSI = &SSRW_FMTID_DocumentSummaryInformation;
const _SsrwOO_GUID* const UD = &SSRW_FMTID_UserDefinedProperties;

// The same id means different things in different sets, so a row is matched on id and set
// together. The size is written out, so keep it equal to the number of rows: a missing row would
// be filled with zeros and match id 0 in any set.
const KnownProperty s_PropertyInfoTable[34] = {
    {1, nullptr, nullptr, SSRW_TAG_SHORT, VT_I2}, // code page
    // Summary information: title, subject, author, keywords, comments,
    // template, last author, revision number, edit time, last printed,
    // created, last saved, pages, words, characters, thumbnail, application,
    // security.
    {2, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {3, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {4, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {5, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {6, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {7, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {8, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {9, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {10, nullptr, SI, SSRW_TAG_TIME, VT_FILETIME},
    {11, nullptr, SI, SSRW_TAG_TIME, VT_FILETIME},
    {12, nullptr, SI, SSRW_TAG_TIME, VT_FILETIME},
    {13, nullptr, SI, SSRW_TAG_TIME, VT_FILETIME},
    {14, nullptr, SI, SSRW_TAG_LONG, VT_I4},
    {15, nullptr, SI, SSRW_TAG_LONG, VT_I4},
    {16, nullptr, SI, SSRW_TAG_LONG, VT_I4},
    {17, nullptr, SI, SSRW_TAG_CLIPBOARD, VT_CF},
    {18, nullptr, SI, SSRW_TAG_STRING, VT_LPSTR},
    {19, nullptr, SI, SSRW_TAG_LONG, VT_I4},
    // Document summary information: category, presentation target, bytes,
    // lines, paragraphs, slides, notes, hidden slides, multimedia clips,
    // scale, manager, company, links dirty.
    {2, nullptr, DSI, SSRW_TAG_STRING, VT_LPSTR},
    {3, nullptr, DSI, SSRW_TAG_STRING, VT_LPSTR},
    {4, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {5, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {6, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {7, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {8, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {9, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {10, nullptr, DSI, SSRW_TAG_LONG, VT_I4},
    {11, nullptr, DSI, SSRW_TAG_BOOLEAN, VT_BOOL},
    {14, nullptr, DSI, SSRW_TAG_STRING, VT_LPSTR},
    {15, nullptr, DSI, SSRW_TAG_STRING, VT_LPSTR},
    {16, nullptr, DSI, SSRW_TAG_BOOLEAN, VT_BOOL},
    // User-defined: hyperlink base and hyperlinks, found through the dictionary.
    {0x1000, "_PID_LINKBASE", UD, SSRW_TAG_BLOB, VT_BLOB},
    {0x1001, "_PID_HLINKS", UD, SSRW_TAG_BLOB, VT_BLOB},
};

bool sameGuid(const _SsrwOO_GUID& a, const _SsrwOO_GUID& b)
{
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

// Returns the first matching row. Id 2 gives the title row for summary information and the
// category row for document summary information; id 12 of the latter has no row and gives null,
// which lets propertySetPut accept any supported type but VT_ERROR.
const KnownProperty* findKnown(const _SsrwOO_GUID& formatId, uint32_t id)
{
    for (const KnownProperty& k : s_PropertyInfoTable)
        if (k.id == id && (!k.formatId || sameGuid(*k.formatId, formatId)))
            return &k;
    return nullptr;
}

// Lists the types that propVariantCleanup and propVariantCopyContents may handle; one that owns
// memory needs a case in both. VT_LPWSTR is absent because it exists only in the stream: readValue
// turns it into VT_LPSTR, and putValue produces it again where needed.
bool supportedType(uint16_t vt)
{
    switch (vt)
    {
    case VT_EMPTY: case VT_I2: case VT_I4: case VT_R8: case VT_ERROR: case VT_BOOL:
    case VT_INT: case VT_LPSTR: case VT_FILETIME: case VT_BLOB: case VT_CF:
        return true;
    default:
        return false;
    }
}

// The copy comes from malloc because names and string values are released with free. Null means
// that memory ran out.
char* copyText(const char* text)
{
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

// A set whose code page (property 1) is 1200 stores its 8-bit strings and
// its dictionary's names as UTF-16LE. In memory they are UTF-8 all the same,
// so that every string crosses the interface as zero-terminated bytes.
const uint16_t kUnicodeCodePage = 1200;

// The UTF-16LE units at p, up to count or a zero unit, as a new
// zero-terminated UTF-8 string (an unpaired surrogate becomes U+FFFD).
char* utf8OfUnits(const uint8_t* p, uint32_t count)
{
    // Decoding goes through a vector of units because p is a byte pointer without alignment
    // guarantees, and because the surrogate pass below changes units in place.
    std::vector<unsigned short> units;
    units.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The low byte comes first: bytes 41 00 give 0x0041.
        const unsigned short u = static_cast<unsigned short>(p[2 * i] | p[2 * i + 1] << 8);
        if (u == 0)
            break;
        units.push_back(u);
    }
    // The units are made well-formed before conversion. The pair D83D DE00 is stepped over as a
    // whole, while a lone D83D becomes FFFD.
    for (size_t i = 0; i < units.size(); ++i)
    {
        const unsigned short u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            ++i;
        else if (u >= 0xD800 && u <= 0xDFFF)
            units[i] = 0xFFFD;
    }
    std::string text;
    try
    {
        // A conversion that throws ends as a null result, which the callers report as
        // SSTG_ERROR_MEMORY.
        text = ORX::ToUtf8(units.data(), units.size());
    }
    catch (const CsException&)
    {
        return nullptr;
    }
    // No unit is zero at this point, so copying up to the first zero byte loses nothing.
    return copyText(text.c_str());
}

// A zero-terminated string of a Unicode set as its UTF-16 units, without a
// terminator; bytes that are not UTF-8 count one unit each.
ORX::zvstring unitsOfText(const char* text)
{
    // storedTextSize and putText both go through this function, so the size computed for a string
    // and the bytes written for it agree even when the fallback is used.
    const size_t n = std::strlen(text);
    try
    {
        return ORX::FromUtf8(text, n);
    }
    catch (const CsException&)
    {
        // The cast to unsigned char keeps a byte such as E9 at 0x00E9; a signed char would be
        // extended to 0xFFE9.
        ORX::zvstring units;
        for (size_t i = 0; i < n; ++i)
            units += static_cast<unsigned char>(text[i]);
        return units;
    }
}

// ---- Reading ---------------------------------------------------------------

uint64_t streamSize(const _Stream* s)
{
    return s->pS->ullSize;
}

uint64_t bytesLeft(const _Stream* s)
{
    // A position at or beyond the end gives 0, where a plain subtraction would wrap to a huge
    // count.
    return s->ullSeekPointer < streamSize(s) ? streamSize(s) - s->ullSeekPointer : 0;
}

// n bytes, or 15 (nothing read) when fewer remain.
int readBytes(_Stream* s, void* out, uint32_t n)
{
    // Checking first means that a short stream does not move the position or touch the output.
    if (bytesLeft(s) < n)
        return SSTG_ERROR_END_OF_STREAM;
    uint32_t count = n;
    int rc = streamRead(s, out, &count);
    if (rc == SSTG_OK && count != n)
        rc = SSTG_ERROR_END_OF_STREAM;
    return rc;
}

// The first three fields are stored low byte first and the last eight bytes as they stand, so a
// first field of F29F85E0 appears in the stream as E0 85 9F F2. putGuid writes the same layout.
int readGuid(_Stream* s, _SsrwOO_GUID* out)
{
    uint8_t b[16];
    int rc = readBytes(s, b, sizeof b);
    if (rc != SSTG_OK)
        return rc;
    out->data1 = leReadUnsignedLong(b);
    out->data2 = leReadUnsignedShort(b + 4);
    out->data3 = leReadUnsignedShort(b + 6);
    std::memcpy(out->data4, b + 8, 8);
    return SSTG_OK;
}

// A block of n bytes that must be there, in a new buffer of n + extra zeroed
// bytes (so text gets its terminator). Lengths that do not fit are refused
// before anything is allocated.
int readBlock(_Stream* s, uint32_t n, uint32_t extra, uint8_t** out)
{
    if (bytesLeft(s) < n)
        return SSTG_ERROR_END_OF_STREAM;
    // With n = 0 and extra = 1 this still yields a one-byte zero block, which is how a string of
    // stored length 0 becomes an empty string rather than null. The caller releases the block with
    // free.
    uint8_t* buf = static_cast<uint8_t*>(safeCalloc(static_cast<size_t>(n) + extra, 1));
    if (!buf)
        return SSTG_ERROR_MEMORY;
    int rc = readBytes(s, buf, n);
    if (rc != SSTG_OK)
    {
        std::free(buf);
        return rc;
    }
    *out = buf;
    return SSTG_OK;
}

// One typed value at the stream's position. Anything unreadable or of a type
// not kept leaves v as VT_EMPTY.
void readValue(_Stream* s, _PropVariant* v, bool unicode)
{
    // The old content of v is overwritten without being freed, so the caller must pass a value
    // that owns nothing. propertySetRead passes a record it has just zeroed.
    std::memset(v, 0, sizeof *v);
    uint32_t type = 0;
    if (readLEdword(s, &type) != SSTG_OK)
        return;
    // The value is built in r and copied to v only on full success, so v is never half filled.
    _PropVariant r;
    std::memset(&r, 0, sizeof r);
    int rc = SSTG_OK;
    switch (type)
    {
    case VT_I2:
        rc = readLEshort(s, &r.iVal);
        break;
    case VT_BOOL:
        rc = readLEword(s, &r.boolVal);
        break;
    case VT_I4:
    case VT_INT:
        rc = readLElong(s, &r.lVal);
        break;
    case VT_R8:
        rc = readLEdouble(s, &r.dblVal);
        break;
    case VT_FILETIME:
        rc = readLEdword(s, &r.filetime.dwLowDateTime);
        if (rc == SSTG_OK)
            rc = readLEdword(s, &r.filetime.dwHighDateTime);
        break;
    case VT_LPSTR:
    {
        // The length counts the terminator; one more zero byte is added so
        // that text stored without one still ends.
        uint32_t length = 0;
        rc = readLEdword(s, &length);
        uint8_t* text = nullptr;
        // The length is checked against the bytes left before any allocation, so a damaged length
        // cannot request a huge block.
        if (rc == SSTG_OK)
            rc = readBlock(s, length, 1, &text);
        // A Unicode set's length counts the bytes of the UTF-16 units.
        if (rc == SSTG_OK && unicode)
        {
            // The conversion makes a separate string, so the raw block is freed whether or not it
            // succeeds. A stored length of 8 bytes gives at most 4 units.
            char* converted = utf8OfUnits(text, length / 2);
            std::free(text);
            text = reinterpret_cast<uint8_t*>(converted);
            if (!text)
                rc = SSTG_ERROR_MEMORY;
        }
        r.pszVal = reinterpret_cast<char*>(text);
        break;
    }
    case VT_LPWSTR:
    {
        // A count of UTF-16 units, the terminator's included, in any set:
        // kept as text (VT_LPSTR).
        uint32_t count = 0;
        rc = readLEdword(s, &count);
        // The limit keeps 2 * count within 32 bits; without it a large count could wrap to a small
        // one and pass the size check in readBlock.
        if (rc == SSTG_OK && count > 0x7FFFFFFFu / 2)
            rc = SSTG_ERROR_END_OF_STREAM;
        uint8_t* units = nullptr;
        if (rc == SSTG_OK)
            rc = readBlock(s, 2 * count, 2, &units);
        if (rc == SSTG_OK)
        {
            r.pszVal = utf8OfUnits(units, count);
            std::free(units);
            if (!r.pszVal)
                rc = SSTG_ERROR_MEMORY;
        }
        // From here on the value looks like any other string, so the rest of the code deals with
        // UTF-8 text only.
        type = VT_LPSTR;
        break;
    }
    case VT_BLOB:
    {
        uint32_t size = 0;
        rc = readLEdword(s, &size);
        // An empty blob keeps a null data pointer; copying and writing both test the size before
        // they use the pointer.
        if (rc == SSTG_OK && size != 0)
            rc = readBlock(s, size, 0, &r.blob.pBlobData);
        r.blob.cbSize = size;
        break;
    }
    case VT_CF:
    {
        // The size counts the 4-byte format; less cannot describe one.
        uint32_t size = 0;
        int32_t format = 0;
        rc = readLEdword(s, &size);
        if (rc == SSTG_OK && size < 4)
            rc = SSTG_ERROR_UNSUPPORTED;
        if (rc == SSTG_OK)
            rc = readLElong(s, &format);
        uint8_t* data = nullptr;
        // A size of exactly 4 means a format without data, and pClipData stays null. A size of 12
        // means 8 bytes of data.
        if (rc == SSTG_OK && size > 4)
            rc = readBlock(s, size - 4, 0, &data);
        if (rc == SSTG_OK)
        {
            r.pclipdata = static_cast<_ClipData*>(safeCalloc(1, sizeof(_ClipData)));
            if (!r.pclipdata)
            {
                std::free(data);
                rc = SSTG_ERROR_MEMORY;
                break;
            }
            r.pclipdata->cbSize = size;
            r.pclipdata->ulClipFmt = format;
            r.pclipdata->pClipData = data;
        }
        break;
    }
    // VT_EMPTY and VT_ERROR also end here and are left as VT_EMPTY.
    default:
        return;
    }
    if (rc != SSTG_OK)
        return; // nothing was kept
    r.vt = static_cast<uint16_t>(type);
    *v = r;
}

// Room for at least n slots of a table of the set, the new ones zero; grows
// by half again at least, so that slots added one by one move rarely.
template <typename T>
int reserveSlots(T*& table, uint32_t& room, uint32_t n)
{
    // A successful call may move the table, so pointers to its slots taken earlier must not be
    // used afterwards. Slots are moved as raw bytes, so T must be a plain structure.
    if (n <= room)
        return SSTG_OK;
    // Adding slots one at a time gives rooms of 8, 12, 18, 27 and so on.
    const uint32_t grown = std::max<uint32_t>({n, room + room / 2, 8});
    T* bigger = static_cast<T*>(std::realloc(table, static_cast<size_t>(grown) * sizeof(T)));
    if (!bigger)
        return SSTG_ERROR_MEMORY;
    // Only the added part is cleared. table and room change after realloc has succeeded, so on
    // failure the set still owns its old table.
    std::memset(bigger + room, 0, static_cast<size_t>(grown - room) * sizeof(T));
    table = bigger;
    room = grown;
    return SSTG_OK;
}

int reserveRecords(_PropertySet* set, uint32_t n)
{
    return reserveSlots(set->records, set->recordRoom, n);
}

int reserveNames(_PropertySet* set, uint32_t n)
{
    return reserveSlots(set->names, set->nameRoom, n);
}

// The dictionary at the stream's position: a count, then per entry an id, a
// byte length and the bytes, as many as the file holds (each entry takes 8
// bytes at least, so the count cannot make the table bigger than the stream);
// a dictionary cut short keeps the names read before the cut.
int loadNameList(_PropertySet* set, _Stream* s, bool unicode)
{
    uint32_t count = 0;
    int rc = readLEdword(s, &count);
    if (rc != SSTG_OK)
        return rc;
    // Room is made in advance for what the stream can really hold: a count of 1,000,000 with 800
    // bytes left reserves 100 entries.
    rc = reserveNames(set, set->nameCount + static_cast<uint32_t>(std::min<uint64_t>(count, bytesLeft(s) / 8)));
    if (rc != SSTG_OK)
        return rc;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0, length = 0;
        rc = readLEdword(s, &id);
        if (rc == SSTG_OK)
            rc = readLEdword(s, &length);
        uint8_t* name = nullptr;
        // A Unicode set counts the name's characters; each name is padded
        // to a multiple of 4 bytes.
        if (rc == SSTG_OK && unicode && length > 0x7FFFFFFFu)
            rc = SSTG_ERROR_END_OF_STREAM;
        // Doubling cannot overflow, as a Unicode length above 0x7FFFFFFF has already been refused.
        const uint32_t bytes = unicode ? 2 * length : length;
        if (rc == SSTG_OK)
            rc = readBlock(s, bytes, 1, &name);
        if (rc == SSTG_OK && unicode)
        {
            char* converted = utf8OfUnits(name, length);
            std::free(name);
            name = reinterpret_cast<uint8_t*>(converted);
            if (!name)
                rc = SSTG_ERROR_MEMORY;
            // A Unicode name of 3 characters takes 6 bytes and is followed by 2 bytes of padding;
            // one of 4 characters has none. Names of other sets follow each other without padding.
            // Padding missing at the very end of the stream is tolerated, since the name itself is
            // complete.
            if (rc == SSTG_OK && bytes % 4 != 0)
            {
                uint8_t pad[4];
                if (bytesLeft(s) >= 4 - bytes % 4)
                    rc = readBytes(s, pad, 4 - bytes % 4);
            }
            if (rc != SSTG_OK)
                std::free(name);
        }
        if (rc == SSTG_OK)
        {
            // Normally a no-op after the reservation above. On failure the name is freed here
            // because no table owns it yet.
            rc = reserveNames(set, set->nameCount + 1);
            if (rc != SSTG_OK)
                std::free(name);
        }
        if (rc != SSTG_OK)
            return rc;
        // The name belongs to the set from here on. nameCount rises only after the slot is filled,
        // so an error in a later entry leaves a consistent table.
        set->names[set->nameCount].name = reinterpret_cast<char*>(name);
        set->names[set->nameCount].id = id;
        ++set->nameCount;
    }
    return SSTG_OK;
}

// ---- Sets and values ---------------------------------------------------------

_PropertySet* propertySetConstruct(const _SsrwOO_GUID& formatId, uint32_t mode)
{
    // Zeroed memory is a valid empty set: no tables, no room, counts 0 and not changed.
    _PropertySet* set = static_cast<_PropertySet*>(safeCalloc(1, sizeof(_PropertySet)));
    if (set)
    {
        set->formatId = formatId;
        set->mode = mode;
    }
    return set;
}

// Frees the values, the names, both tables and the set itself. Null is accepted, which
// documentPropertiesWrite and documentPropertiesFree use for sets that were never made.
void propertySetDestroy(_PropertySet* set)
{
    if (!set)
        return;
    for (uint32_t i = 0; i < set->count; ++i)
        propVariantCleanup(&set->records[i].value);
    for (uint32_t i = 0; i < set->nameCount; ++i)
        std::free(set->names[i].name);
    std::free(set->records);
    std::free(set->names);
    std::free(set);
}

// The first record wins if a file holds the same id twice. The pointer is valid only until the
// record table grows or is compacted.
_PropertyRecord* findRecord(_PropertySet* set, uint32_t id)
{
    for (uint32_t i = 0; i < set->count; ++i)
        if (set->records[i].id == id)
            return &set->records[i];
    return nullptr;
}

// The comparison is exact, upper and lower case included. Slots with a null name are holes left by
// compaction and are skipped.
const _NamePair* findName(const _PropertySet* set, const char* name)
{
    for (uint32_t i = 0; i < set->nameCount; ++i)
        if (set->names[i].name && std::strcmp(set->names[i].name, name) == 0)
            return &set->names[i];
    return nullptr;
}

// Decides two things: whether a new set starts with a dictionary record, and whether its Unicode
// strings are written as VT_LPWSTR.
bool isUserDefined(const _PropertySet* set)
{
    return sameGuid(set->formatId, SSRW_FMTID_UserDefinedProperties);
}

// The id a property is kept under: itself, except for the special
// user-defined ids, which the dictionary names. False when such a name is
// not in the dictionary.
bool realId(const _PropertySet* set, const KnownProperty* known, uint32_t id, uint32_t* out)
{
    // Suppose the dictionary links "_PID_HLINKS" to id 5: a call with id 0x1001 then gives 5. An
    // id that has no name in the table is returned unchanged.
    if (!known || !known->name)
    {
        *out = id;
        return true;
    }
    const _NamePair* pair = findName(set, known->name);
    if (!pair)
        return false;
    *out = pair->id;
    return true;
}

// ---- Writing -----------------------------------------------------------------

uint32_t pad4(uint32_t n)
{
    // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
    return (n + 3u) & ~3u;
}

// nameCount counts slots, holes included, so the number of names to write has to be counted
// separately.
uint32_t liveNameCount(const _PropertySet* set)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < set->nameCount; ++i)
        if (set->names[i].name)
            ++n;
    return n;
}

// Drops the records that hold no value, with their names, and keeps one
// dictionary record exactly when names remain.
void propertySetCompact(_PropertySet* set)
{
    // Kept records slide down over dropped ones in a single pass, so their order is preserved.
    // Indexes and record pointers taken before the call are no longer valid.
    uint32_t kept = 0;
    bool haveDictionary = false;
    for (uint32_t i = 0; i < set->count; ++i)
    {
        _PropertyRecord& r = set->records[i];
        bool keep;
        // Only the first dictionary record is kept; its value is empty by nature, so the test for
        // real properties must not be applied to it.
        if (r.id == 0)
            keep = !haveDictionary; // judged below, once the names are known
        else
            keep = r.value.vt != VT_EMPTY && r.value.vt != VT_ERROR;
        if (!keep)
        {
            propVariantCleanup(&r.value);
            // A name without its property would leave a dangling dictionary entry. The slot
            // becomes a hole that propertySetAddNamePair can fill again.
            if (r.id != 0)
                for (uint32_t k = 0; k < set->nameCount; ++k)
                    if (set->names[k].name && set->names[k].id == r.id)
                    {
                        std::free(set->names[k].name);
                        set->names[k].name = nullptr;
                    }
            continue;
        }
        if (r.id == 0)
            haveDictionary = true;
        set->records[kept++] = r;
    }
    set->count = kept;
    const bool names = liveNameCount(set) != 0;
    if (haveDictionary && !names)
    {
        for (uint32_t i = 0; i < set->count; ++i)
            if (set->records[i].id == 0)
            {
                // Closes the gap left by the dictionary record, which is otherwise written with a
                // count of 0 names.
                std::memmove(&set->records[i], &set->records[i + 1], (set->count - i - 1) * sizeof(_PropertyRecord));
                --set->count;
                break;
            }
    }
    else if (!haveDictionary && names && reserveRecords(set, set->count + 1) == SSTG_OK)
    {
        // All records shift up by one so that the dictionary comes first. Its record stays zero,
        // as id 0 is all it needs: the content is taken from the name table.
        std::memmove(&set->records[1], &set->records[0], set->count * sizeof(_PropertyRecord));
        std::memset(&set->records[0], 0, sizeof(_PropertyRecord));
        ++set->count;
    }
}

// Bytes of one value as written: type, value, padding. 0 for a type that
// cannot be written.
// Whether the set's code page, as it stands, is the Unicode one.
bool isUnicodeSet(const _PropertySet* set)
{
    // The answer comes from the current value of property 1, so setting that property changes how
    // all strings of the set are written. A set without it counts as not Unicode. The cast matters
    // for code pages above 32767, which are negative in the signed field.
    for (uint32_t i = 0; i < set->count; ++i)
        if (set->records[i].id == 1)
            return set->records[i].value.vt == VT_I2 &&
                   static_cast<uint16_t>(set->records[i].value.iVal) == kUnicodeCodePage;
    return false;
}

// Bytes of a string as stored, its terminator included: UTF-16 units in a
// Unicode set.
uint32_t storedTextSize(const _PropertySet* set, const char* text)
{
    // "Bob" takes 2 * (3 + 1) = 8 bytes in a Unicode set and 4 bytes in any other.
    if (isUnicodeSet(set))
        return 2 * (static_cast<uint32_t>(unitsOfText(text).size()) + 1);
    return static_cast<uint32_t>(std::strlen(text)) + 1;
}

// Writes a string as stored (see storedTextSize) at p; returns the bytes.
uint32_t putText(const _PropertySet* set, const char* text, uint8_t* p)
{
    if (!isUnicodeSet(set))
    {
        const uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
        std::memcpy(p, text, n);
        return n;
    }
    const ORX::zvstring units = unitsOfText(text);
    // The terminator is counted in the result but not written; the caller's buffer must already be
    // zero there.
    for (size_t i = 0; i < units.size(); ++i)
        leWriteUnsignedShort(units[i], p + 2 * i);
    return 2 * (static_cast<uint32_t>(units.size()) + 1);
}

// Gives the bytes putValue will fill for a record, type and padding included, or 0 for a type that
// cannot be written. propertySetSerialize sizes the buffer and places the values with it, so any
// change to the layout must be made in both functions.
uint32_t valueSize(const _PropertySet* set, const _PropertyRecord& r)
{
    if (r.id == 0)
    {
        // 4 bytes for the count, then id, length and text for each name. One 3-letter name in a
        // set that is not Unicode gives 4 + 8 + 4 = 16.
        uint32_t n = 4;
        for (uint32_t i = 0; i < set->nameCount; ++i)
            if (set->names[i].name)
            {
                const uint32_t name = storedTextSize(set, set->names[i].name);
                n += 8 + (isUnicodeSet(set) ? pad4(name) : name);
            }
        return pad4(n);
    }
    const _PropVariant& v = r.value;
    switch (v.vt)
    {
    case VT_I2: case VT_BOOL: return 8;
    case VT_I4: case VT_INT: return 8;
    case VT_R8: case VT_FILETIME: return 12;
    // 8 covers the type and the length. "Bob" needs pad4(8 + 4) = 12 bytes, or 16 in a Unicode
    // set. Writing it as VT_LPWSTR changes the meaning of the length field but not the size.
    case VT_LPSTR: return pad4(8 + storedTextSize(set, v.pszVal));
    case VT_BLOB: return pad4(8 + v.blob.cbSize);
    // cbSize already includes the 4-byte format, so only the type and the size field are added.
    case VT_CF: return pad4(8 + v.pclipdata->cbSize);
    default: return 0;
    }
}

// p is a reference: this and the two functions below move the caller's position past what they
// wrote, unlike putText.
void putU32(uint8_t*& p, uint32_t v)
{
    leWriteUnsignedLong(v, p);
    p += 4;
}

void putGuid(uint8_t*& p, const _SsrwOO_GUID& g)
{
    leWriteUnsignedLong(g.data1, p);
    leWriteUnsignedShort(g.data2, p + 4);
    leWriteUnsignedShort(g.data3, p + 6);
    std::memcpy(p + 8, g.data4, 8);
    p += 16;
}

void putBytes(uint8_t*& p, const void* data, uint32_t n)
{
    if (n)
        std::memcpy(p, data, n);
    p += n;
}

// Writes one value at p (the buffer is zero-filled, so padding is already there).
void putValue(const _PropertySet* set, const _PropertyRecord& r, uint8_t* p)
{
    // p is a copy, so the caller's position does not move. Names are written here in table order,
    // holes left out, to match the count.
    if (r.id == 0)
    {
        putU32(p, liveNameCount(set));
        const bool unicode = isUnicodeSet(set);
        for (uint32_t i = 0; i < set->nameCount; ++i)
        {
            if (!set->names[i].name)
                continue;
            // A Unicode set counts characters and pads each name to 4 bytes.
            const uint32_t n = storedTextSize(set, set->names[i].name);
            putU32(p, set->names[i].id);
            putU32(p, unicode ? n / 2 : n);
            putText(set, set->names[i].name, p);
            // putText does not advance p, so the step is made here. It has to match the name sizes
            // added up in valueSize.
            p += unicode ? pad4(n) : n;
        }
        return;
    }
    const _PropVariant& v = r.value;
    // A user-defined text of a Unicode set is written as a string of
    // UTF-16 units with their count, which every reader takes: a text of
    // the set's code page counts bytes there, which some readers (such as
    // LibreOffice) take for units.
    const bool wide = v.vt == VT_LPSTR && isUnicodeSet(set) && isUserDefined(set);
    putU32(p, wide ? VT_LPWSTR : v.vt);
    switch (v.vt)
    {
    case VT_I2: leWriteShort(v.iVal, p); break;
    case VT_BOOL: leWriteUnsignedShort(v.boolVal, p); break;
    case VT_I4: case VT_INT: leWriteLong(v.lVal, p); break;
    case VT_R8: leWriteDouble(v.dblVal, p); break;
    case VT_FILETIME:
        putU32(p, v.filetime.dwLowDateTime);
        putU32(p, v.filetime.dwHighDateTime);
        break;
    case VT_LPSTR:
        // VT_LPWSTR counts units and VT_LPSTR counts bytes: "Bob" in a Unicode set is written with
        // 4 in the first case and 8 in the second.
        putU32(p, wide ? storedTextSize(set, v.pszVal) / 2 : storedTextSize(set, v.pszVal));
        putText(set, v.pszVal, p);
        break;
    case VT_BLOB:
        putU32(p, v.blob.cbSize);
        putBytes(p, v.blob.pBlobData, v.blob.cbSize);
        break;
    case VT_CF:
        putU32(p, v.pclipdata->cbSize);
        putU32(p, static_cast<uint32_t>(v.pclipdata->ulClipFmt));
        putBytes(p, v.pclipdata->pClipData, v.pclipdata->cbSize - 4);
        break;
    default: break;
    }
}

// ---- The sets of a storage -----------------------------------------------------

_DocumentProperties* propertiesOf(_Storage* storage, bool make)
{
    // With make false, null simply means that no property of this storage has been used yet. With
    // make true, null means that memory ran out.
    _DocumentProperties* props = static_cast<_DocumentProperties*>(storage->pProperties);
    if (!props && make)
    {
        props = static_cast<_DocumentProperties*>(safeCalloc(1, sizeof(_DocumentProperties)));
        storage->pProperties = props;
    }
    return props;
}

// Refuses a file opened without write access, which is what stops propertyStorageSetValue before
// it touches the set.
int markDirty(_RootStorage* root)
{
    if (!STG_CANWRITE(root->mode))
        return SSTG_ERROR_ILLEGAL_CALL;
    return rootStorageSetDirty(root);
}

// Writes the image of the sets over the stream from its start; the stream is
// cut at the end of what was written when it is closed.
int writeSets(_Stream* stream, _PropertySet* const* sets, int setCount)
{
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    // The whole image is built in memory first, so a set that cannot be serialized leaves the
    // stream as it was.
    int rc = propertySetSerialize(sets, setCount, &bytes, &size);
    if (rc != SSTG_OK)
        return rc;
    rc = streamSeek(stream, 0, STG_START);
    if (rc == SSTG_OK)
    {
        uint32_t count = size;
        rc = streamWrite(stream, bytes, &count);
        // A write that reports success but stores fewer bytes is still an error, since the set
        // would be cut short.
        if (rc == SSTG_OK && count != size)
            rc = SSTG_ERROR_FILEIO;
    }
    std::free(bytes);
    return rc;
}

} // namespace

// ---- Variants ---------------------------------------------------------------

int propVariantCleanup(_PropVariant* v)
{
    if (!v)
        return SSTG_ERROR_ILLEGAL_CALL;
    // A value of an unknown type is left untouched, because nothing tells which memory it owns.
    if (!supportedType(v->vt))
        return SSTG_ERROR_UNSUPPORTED;
    switch (v->vt)
    {
    case VT_LPSTR: std::free(v->pszVal); break;
    case VT_BLOB: std::free(v->blob.pBlobData); break;
    case VT_CF:
        if (v->pclipdata)
            std::free(v->pclipdata->pClipData);
        std::free(v->pclipdata);
        break;
    default: break;
    }
    // The value becomes VT_EMPTY with null pointers, so a second cleanup does nothing.
    std::memset(v, 0, sizeof *v);
    return SSTG_OK;
}

// Makes a deep copy that the receiver releases with propVariantCleanup. dst is written only on
// success, and what it held before is not freed.
int propVariantCopyContents(_PropVariant* dst, const _PropVariant* src)
{
    if (!dst || !src)
        return SSTG_ERROR_ILLEGAL_CALL;
    if (!supportedType(src->vt))
        return SSTG_ERROR_UNSUPPORTED;
    // The plain copy is enough for numbers and times. For the pointer types, r shares the source's
    // memory until the switch replaces it.
    _PropVariant r = *src;
    switch (src->vt)
    {
    case VT_LPSTR:
        // A null string is copied as an empty one, so a copied VT_LPSTR always has text that can
        // be measured and written.
        r.pszVal = copyText(src->pszVal ? src->pszVal : "");
        if (!r.pszVal)
            return SSTG_ERROR_MEMORY;
        break;
    case VT_BLOB:
        r.blob.pBlobData = nullptr;
        if (src->blob.cbSize != 0)
        {
            if (!src->blob.pBlobData)
                return SSTG_ERROR_ILLEGAL_CALL;
            r.blob.pBlobData = static_cast<uint8_t*>(safeMalloc(src->blob.cbSize));
            if (!r.blob.pBlobData)
                return SSTG_ERROR_MEMORY;
            std::memcpy(r.blob.pBlobData, src->blob.pBlobData, src->blob.cbSize);
        }
        break;
    case VT_CF:
    {
        const _ClipData* c = src->pclipdata;
        // A size below 4 must be refused before cbSize - 4 is computed, as the unsigned result
        // would wrap to almost 4 GB.
        if (!c || c->cbSize < 4 || (c->cbSize > 4 && !c->pClipData))
            return SSTG_ERROR_ILLEGAL_CALL;
        r.pclipdata = static_cast<_ClipData*>(safeCalloc(1, sizeof(_ClipData)));
        if (!r.pclipdata)
            return SSTG_ERROR_MEMORY;
        *r.pclipdata = *c;
        // The copied structure still points at the source's data. It is cleared so that a clip
        // without data does not end up sharing, and later freeing, that pointer.
        r.pclipdata->pClipData = nullptr;
        if (c->cbSize > 4)
        {
            r.pclipdata->pClipData = static_cast<uint8_t*>(safeMalloc(c->cbSize - 4));
            if (!r.pclipdata->pClipData)
            {
                std::free(r.pclipdata);
                return SSTG_ERROR_MEMORY;
            }
            std::memcpy(r.pclipdata->pClipData, c->pClipData, c->cbSize - 4);
        }
        break;
    }
    default:
        break;
    }
    *dst = r;
    return SSTG_OK;
}

// ---- Reading a set ------------------------------------------------------------

// The code page (property 1, a 16-bit integer) of the set at setOffset whose
// table holds count entries; 0 when it has none that can be read. The
// stream's position is left anywhere.
static uint16_t storedCodePage(_Stream* s, uint32_t setOffset, uint32_t count)
{
    // The set begins with its size and count, 4 bytes each, so the table of ids and offsets starts
    // 8 bytes in.
    if (streamSeek64(s, static_cast<int64_t>(setOffset) + 8, STG_START) != SSTG_OK)
        return 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0, offset = 0;
        if (readLEdword(s, &id) != SSTG_OK || readLEdword(s, &offset) != SSTG_OK)
            return 0;
        if (id != 1)
            continue;
        // Offsets count from the start of the set, not of the stream: a set at 48 with offset 24
        // has its value at 72.
        const uint64_t at = static_cast<uint64_t>(setOffset) + offset;
        if (at >= streamSize(s) || streamSeek64(s, static_cast<int64_t>(at), STG_START) != SSTG_OK)
            return 0;
        uint32_t type = 0;
        int16_t value = 0;
        if (readLEdword(s, &type) != SSTG_OK || type != VT_I2 || readLEshort(s, &value) != SSTG_OK)
            return 0;
        // The cast brings back code pages above 32767: 65001 is stored in the signed field as
        // -535.
        return static_cast<uint16_t>(value);
    }
    return 0;
}

// Finds the set by its formatId and appends its records and names. On an error the set keeps what
// was read so far, and getPropertySetFromStorage relies on that to accept a truncated stream.
int propertySetRead(_PropertySet* set, _Stream* s)
{
    if (!set || !s)
        return SSTG_ERROR_ILLEGAL_CALL;
    int rc = streamSeek(s, 0, STG_START);
    if (rc != SSTG_OK)
        return rc;
    set->stream = s;
    // Header: byte order, version, system id, class id, number of sets.
    uint8_t header[28];
    rc = readBytes(s, header, sizeof header);
    if (rc != SSTG_OK)
        return rc;
    const uint32_t setCount = leReadUnsignedLong(header + 24);
    // A stated count of 0 is treated as 1, so one entry is still examined.
    const uint32_t entries = setCount == 0 ? 1 : setCount;
    uint32_t setOffset = 0;
    bool found = false;
    for (uint32_t i = 0; i < entries && !found; ++i)
    {
        _SsrwOO_GUID id;
        uint32_t offset = 0;
        rc = readGuid(s, &id);
        if (rc == SSTG_OK)
            rc = readLEdword(s, &offset);
        if (rc != SSTG_OK)
            return rc;
        if (sameGuid(id, set->formatId))
        {
            found = true;
            setOffset = offset;
        }
    }
    // No entry for this set, or one that points nowhere: the set is empty.
    if (!found || setOffset == 0 || static_cast<uint64_t>(setOffset) + 8 > streamSize(s))
        return SSTG_OK;
    set->setOffset = setOffset;
    rc = streamSeek64(s, setOffset, STG_START);
    uint32_t size = 0, count = 0;
    if (rc == SSTG_OK)
        rc = readLEdword(s, &size);
    if (rc == SSTG_OK)
        rc = readLEdword(s, &count);
    if (rc != SSTG_OK)
        return rc;
    // As many properties as the set holds. Each takes 8 bytes of the table,
    // so room is made for no more than the stream has bytes for: a count
    // beyond them is a cut set, read up to the cut.
    const uint64_t tableRoom = (streamSize(s) - setOffset - 8) / 8;
    rc = reserveRecords(set, set->count + static_cast<uint32_t>(std::min<uint64_t>(count, tableRoom)));
    if (rc != SSTG_OK)
        return rc;
    // The code page says how the strings and names are stored: it is read
    // before them, wherever it lies.
    const bool unicode = storedCodePage(s, setOffset, count) == kUnicodeCodePage;
    rc = streamSeek64(s, static_cast<int64_t>(setOffset) + 8, STG_START);
    if (rc != SSTG_OK)
        return rc;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0, offset = 0;
        rc = readLEdword(s, &id);
        if (rc == SSTG_OK)
            rc = readLEdword(s, &offset);
        if (rc != SSTG_OK)
            return rc;
        // The table is read entry by entry and each value lies elsewhere, so the place of the next
        // entry is remembered here and restored after the value.
        const uint64_t back = s->ullSeekPointer;
        rc = reserveRecords(set, set->count + 1);
        if (rc != SSTG_OK)
            return rc;
        // r stays valid for the rest of the pass, since reading names or a value does not grow the
        // record table. Counting the record before its value is read keeps its id even if the
        // value turns out to be unreadable.
        _PropertyRecord& r = set->records[set->count++];
        r.id = id;
        r.offset = offset;
        std::memset(&r.value, 0, sizeof r.value);
        const uint64_t at = static_cast<uint64_t>(setOffset) + offset;
        if (at >= streamSize(s))
            continue; // a value outside the stream stays empty
        rc = streamSeek64(s, static_cast<int64_t>(at), STG_START);
        if (rc != SSTG_OK)
            return rc;
        if (id == 0)
        {
            rc = loadNameList(set, s, unicode);
            // A dictionary cut short is accepted with the names it yielded, and reading goes on
            // with the next property.
            if (rc == SSTG_ERROR_UNSUPPORTED || rc == SSTG_ERROR_MEMORY)
                return rc;
        }
        else
            readValue(s, &r.value, unicode);
        rc = streamSeek64(s, static_cast<int64_t>(back), STG_START);
        if (rc != SSTG_OK)
            return rc;
    }
    return SSTG_OK;
}

// ---- Values and names -----------------------------------------------------------

int propertySetPut(_PropertySet* set, uint32_t id, const _PropVariant* value)
{
    if (!set || !value)
        return SSTG_ERROR_ILLEGAL_CALL;
    // A known property accepts only its own type, so it cannot be emptied by storing VT_EMPTY. For
    // any other id VT_EMPTY is accepted, and the record disappears at the next compaction.
    const KnownProperty* known = findKnown(set->formatId, id);
    if (known && value->vt != known->vt)
        return SSTG_ERROR_TYPE_MISMATCH;
    if (!known && value->vt == VT_ERROR)
        return SSTG_ERROR_UNSUPPORTED;
    if (!supportedType(value->vt))
        return SSTG_ERROR_UNSUPPORTED;
    uint32_t real = id;
    // False only for the two special user-defined ids whose name is not in the dictionary yet;
    // known is therefore not null where its name is used below.
    const bool named = realId(set, known, id, &real);
    _PropertyRecord* r = named ? findRecord(set, real) : nullptr;
    if (!r)
    {
        const bool special = !named;
        // A user-defined set starts with its dictionary record, so its very first property adds
        // two records, and the limit check counts both.
        const bool needDictionary = isUserDefined(set) && set->count == 0;
        if (set->count + (needDictionary ? 1 : 0) >= SSRW_MAX_PROPERTIES)
            return SSTG_ERROR_UNSUPPORTED;
        if (special)
        {
            // A new id: one above every id in use, at least 2.
            uint32_t largest = 1;
            // Records and names are both searched, as a name may exist for an id that has no
            // record. With 5 as the largest id in use the new one is 6; in an empty set it is 2,
            // which keeps clear of the dictionary (0) and the code page (1).
            for (uint32_t i = 0; i < set->count; ++i)
                if (set->records[i].id > largest)
                    largest = set->records[i].id;
            for (uint32_t i = 0; i < set->nameCount; ++i)
                if (set->names[i].name && set->names[i].id > largest)
                    largest = set->names[i].id;
            if (largest >= 0x7FFFFFFFu)
                return SSTG_ERROR_UNSUPPORTED;
            real = largest + 1;
            int rc = propertySetAddNamePair(set, real, known->name);
            if (rc != SSTG_OK)
                return rc;
        }
        // Reserving for two records covers the dictionary as well, so the table cannot move once r
        // has been taken.
        int room = reserveRecords(set, set->count + 2);
        if (room != SSTG_OK)
            return room;
        if (needDictionary)
        {
            // The slot is cleared explicitly because compaction can leave old bytes behind the
            // last record.
            std::memset(&set->records[0], 0, sizeof(_PropertyRecord));
            set->count = 1;
        }
        r = &set->records[set->count++];
        std::memset(r, 0, sizeof *r);
        r->id = real;
    }
    _PropVariant copy;
    // The copy is made before the old value is released, so a failure keeps the old value, and
    // passing a value that points into the same record works.
    int rc = propVariantCopyContents(&copy, value);
    if (rc != SSTG_OK)
        return rc;
    propVariantCleanup(&r->value);
    r->value = copy;
    return SSTG_OK;
}

// Gives the caller a deep copy to release with propVariantCleanup. Records without a value, and
// the dictionary record itself, are reported as not found.
int propertySetGet(_PropertySet* set, uint32_t id, _PropVariant* out)
{
    if (!set || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    uint32_t real = id;
    if (!realId(set, findKnown(set->formatId, id), id, &real))
        return SSTG_ERROR_PROPERTY_NOT_FOUND;
    const _PropertyRecord* r = real == 0 ? nullptr : findRecord(set, real);
    if (!r || r->value.vt == VT_EMPTY || r->value.vt == VT_ERROR)
        return SSTG_ERROR_PROPERTY_NOT_FOUND;
    return propVariantCopyContents(out, &r->value);
}

int propertySetAddNamePair(_PropertySet* set, uint32_t id, const char* name)
{
    if (!set || !name)
        return SSTG_ERROR_ILLEGAL_CALL;
    uint32_t slot = 0;
    // Takes the first hole left by compaction or, failing that, the slot after the last. It does
    // not check whether id already has a name; propertySetReplaceNamePair does that.
    while (slot < set->nameCount && set->names[slot].name)
        ++slot;
    // The limit applies only to a table that would have to grow. A larger dictionary read from a
    // file can still have its holes filled.
    if (slot >= SSRW_MAX_DICTIONARY && slot >= set->nameCount)
        return SSTG_ERROR_UNSUPPORTED;
    int rc = reserveNames(set, slot + 1);
    if (rc != SSTG_OK)
        return rc;
    char* copy = copyText(name);
    if (!copy)
        return SSTG_ERROR_MEMORY;
    set->names[slot].name = copy;
    set->names[slot].id = id;
    if (slot == set->nameCount)
        ++set->nameCount;
    return SSTG_OK;
}

int propertySetReplaceNamePair(_PropertySet* set, uint32_t id, const char* name)
{
    if (!set || !name)
        return SSTG_ERROR_ILLEGAL_CALL;
    for (uint32_t i = 0; i < set->nameCount; ++i)
        if (set->names[i].name && set->names[i].id == id)
        {
            // The new name is copied before the old one is freed, so running out of memory leaves
            // the old name in place.
            char* copy = copyText(name);
            if (!copy)
                return SSTG_ERROR_MEMORY;
            std::free(set->names[i].name);
            set->names[i].name = copy;
            return SSTG_OK;
        }
    return propertySetAddNamePair(set, id, name);
}

// Returns a new string that the caller releases with free. Null stands for an unnamed id as well
// as for lack of memory.
char* propertySetGetPropertyName(const _PropertySet* set, uint32_t id)
{
    if (!set)
        return nullptr;
    for (uint32_t i = 0; i < set->nameCount; ++i)
        if (set->names[i].name && set->names[i].id == id)
            return copyText(set->names[i].name);
    return nullptr;
}

// ---- Writing sets ---------------------------------------------------------------

int propertySetSerialize(_PropertySet* const* sets, int setCount, uint8_t** outBytes, uint32_t* outSize)
{
    if (!sets || setCount < 1 || setCount > 2 || !outBytes || !outSize)
        return SSTG_ERROR_ILLEGAL_CALL;
    uint32_t setSizes[2] = {0, 0};
    // 28 bytes of header, then 16 bytes of identifier and 4 of offset for each set: the first set
    // starts at 48 when alone and at 68 when there are two.
    uint64_t total = 28 + 20u * static_cast<uint32_t>(setCount);
    for (int k = 0; k < setCount; ++k)
    {
        _PropertySet* set = sets[k];
        // Sizes depend on which records remain, so compaction has to come first. It changes the
        // caller's sets, although only records without a value and their names are lost.
        propertySetCompact(set);
        // 8 bytes for size and count plus 8 for each table entry: a set with 2 records has its
        // first value at 8 + 16 = 24.
        uint64_t size = 8 + 8ull * set->count;
        for (uint32_t i = 0; i < set->count; ++i)
        {
            const uint32_t n = valueSize(set, set->records[i]);
            if (n == 0)
                return SSTG_ERROR_UNSUPPORTED;
            size += n;
        }
        // Each set is checked as well as the total, because its size is stored in 32 bits.
        if (size > 0x7FFFFFFF)
            return SSTG_ERROR_UNSUPPORTED;
        setSizes[k] = static_cast<uint32_t>(size);
        total += size;
    }
    if (total > 0x7FFFFFFF)
        return SSTG_ERROR_UNSUPPORTED;
    // The zero fill is needed: padding, the class id and the terminators of Unicode strings are
    // never written explicitly.
    uint8_t* bytes = static_cast<uint8_t*>(safeCalloc(static_cast<size_t>(total), 1));
    if (!bytes)
        return SSTG_ERROR_MEMORY;
    uint8_t* p = bytes;
    // Header: byte order FE FF, version 0, system id, zero class id, sets.
    *p++ = 0xFE;
    *p++ = 0xFF;
    *p++ = 0;
    *p++ = 0;
    putU32(p, 0x00020005);
    // Steps over the 16 zero bytes of the class id.
    p += 16;
    putU32(p, static_cast<uint32_t>(setCount));
    uint32_t offset = 28 + 20u * static_cast<uint32_t>(setCount);
    for (int k = 0; k < setCount; ++k)
    {
        putGuid(p, sets[k]->formatId);
        putU32(p, offset);
        offset += setSizes[k];
    }
    for (int k = 0; k < setCount; ++k)
    {
        const _PropertySet* set = sets[k];
        uint8_t* start = p;
        putU32(p, setSizes[k]);
        putU32(p, set->count);
        uint32_t valueOffset = 8 + 8 * set->count;
        for (uint32_t i = 0; i < set->count; ++i)
        {
            putU32(p, set->records[i].id);
            putU32(p, valueOffset);
            // The value goes to its own place behind the table while p continues through the table
            // entries.
            putValue(set, set->records[i], start + valueOffset);
            valueOffset += valueSize(set, set->records[i]);
        }
        // p stands at the end of the table here and is moved past the values to the start of the
        // next set.
        p = start + setSizes[k];
    }
    *outBytes = bytes;
    *outSize = static_cast<uint32_t>(total);
    return SSTG_OK;
}

int documentPropertiesWrite(_Storage* storage)
{
    if (!storage)
        return SSTG_ERROR_ILLEGAL_CALL;
    _DocumentProperties* props = propertiesOf(storage, false);
    // Nothing to do when no property was ever asked for or the storage cannot be written.
    if (!props || !STG_CANWRITE(storage->mode))
        return SSTG_OK;
    int rc = SSTG_OK;
    // A stream made here is always written, so that no empty property stream
    // is left in the file; a set read from the file only when it was changed.
    if (props->summaryStream && (props->summaryCreated || (props->summary && props->summary->changed)))
    {
        _PropertySet* empty = nullptr;
        _PropertySet* set = props->summary;
        // The stream may have been created although no set was kept. An empty set is then written,
        // 28 + 20 + 8 = 56 bytes, and destroyed again.
        if (!set)
            set = empty = propertySetConstruct(SSRW_FMTID_SummaryInformation, storage->mode);
        rc = set ? writeSets(props->summaryStream, &set, 1) : SSTG_ERROR_MEMORY;
        propertySetDestroy(empty);
    }
    if (props->summaryStream)
    {
        // The stream is closed even when writing failed; the first error is the one reported.
        int closed = closeStream(&props->summaryStream);
        if (rc == SSTG_OK)
            rc = closed;
        props->summaryStream = nullptr;
    }
    if (rc != SSTG_OK)
        return rc;

    const bool changed = (props->docSummary && props->docSummary->changed) || (props->user && props->user->changed);
    if (props->docSummaryStream && (props->docSummaryCreated || changed))
    {
        // Both sets share the stream: the one not used yet is loaded first.
        _PropertySet* doc = nullptr;
        _PropertySet* user = nullptr;
        // Goes through the same function as every other access, so a set already in memory is
        // returned with its changes and only an unused one is read. This has to happen before
        // writeSets overwrites the stream it comes from.
        rc = getPropertySetFromStorage(storage, &SSRW_FMTID_DocumentSummaryInformation, &doc);
        if (rc == SSTG_OK)
            rc = getPropertySetFromStorage(storage, &SSRW_FMTID_UserDefinedProperties, &user);
        if (rc == SSTG_OK)
        {
            // Compacted here already because the count decides whether the second set is written
            // at all. A user set left without records is omitted.
            propertySetCompact(user);
            _PropertySet* sets[2] = {doc, user};
            rc = writeSets(props->docSummaryStream, sets, user->count != 0 ? 2 : 1);
        }
    }
    if (props->docSummaryStream)
    {
        int closed = closeStream(&props->docSummaryStream);
        if (rc == SSTG_OK)
            rc = closed;
        props->docSummaryStream = nullptr;
    }
    return rc;
}

// Every _PropertyStorage handle of this storage points to one of these sets and must not be used
// afterwards. A second call finds no properties and does nothing.
void documentPropertiesFree(_Storage* storage)
{
    _DocumentProperties* props = storage ? propertiesOf(storage, false) : nullptr;
    if (!props)
        return;
    propertySetDestroy(props->summary);
    propertySetDestroy(props->docSummary);
    propertySetDestroy(props->user);
    std::free(props);
    storage->pProperties = nullptr;
}

// Returns the one copy of the set that the storage keeps, so all callers see each other's changes.
// The set stays owned by the storage and must not be destroyed by the caller. In a storage that
// can be written, merely asking for a set creates its stream when there is none.
int getPropertySetFromStorage(_Storage* storage, const _SsrwOO_GUID* formatId, _PropertySet** out)
{
    if (!storage || !formatId || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    const bool summary = sameGuid(*formatId, SSRW_FMTID_SummaryInformation);
    if (!summary && !sameGuid(*formatId, SSRW_FMTID_DocumentSummaryInformation) &&
        !sameGuid(*formatId, SSRW_FMTID_UserDefinedProperties))
        return SSTG_ERROR_UNSUPPORTED;
    _DocumentProperties* props = propertiesOf(storage, true);
    if (!props)
        return SSTG_ERROR_MEMORY;
    _PropertySet** slot = summary ? &props->summary
                          : sameGuid(*formatId, SSRW_FMTID_DocumentSummaryInformation) ? &props->docSummary
                                                                                        : &props->user;
    _Stream** stream = summary ? &props->summaryStream : &props->docSummaryStream;
    bool* created = summary ? &props->summaryCreated : &props->docSummaryCreated;
    const wchar_t* name = summary ? kSummaryStream : kDocSummaryStream;

    // After documentPropertiesWrite has closed the stream, a set still in memory is returned
    // without opening the stream again.
    if (!*stream)
    {
        if (*slot)
        {
            *out = *slot;
            return SSTG_OK;
        }
        // This starting value lets a storage that can be written but not read go straight to
        // creating the stream.
        int rc = SSTG_ERROR_CHILD_NOT_FOUND;
        if (STG_CANREAD(storage->mode))
            rc = openStream(storage, name, stream);
        if (rc == SSTG_ERROR_CHILD_NOT_FOUND && STG_CANWRITE(storage->mode))
        {
            rc = createStream(storage, name, stream);
            *created = rc == SSTG_OK;
        }
        // A file without the stream has no such property; any other failure
        // (a damaged file) is reported as it is.
        if (rc == SSTG_ERROR_CHILD_NOT_FOUND)
            return SSTG_ERROR_PROPERTY_NOT_FOUND;
        if (rc != SSTG_OK)
        {
            *stream = nullptr;
            return rc;
        }
    }
    if (*slot)
    {
        *out = *slot;
        return SSTG_OK;
    }
    _PropertySet* set = propertySetConstruct(*formatId, storage->mode);
    if (!set)
        return SSTG_ERROR_MEMORY;
    int rc = SSTG_OK;
    // A stream made here has nothing to read. The user-defined set of a new stream is covered as
    // well, since both sets share the created flag.
    if (STG_CANREAD(storage->mode) && !*created)
    {
        rc = propertySetRead(set, *stream);
        if (rc == SSTG_ERROR_END_OF_STREAM)
            rc = SSTG_OK; // a set cut short keeps what was read
    }
    else if (!summary)
    {
        // A new document summary or user-defined set gets code page 1252, so its strings are
        // stored as bytes. In the user-defined set this first property also brings in the
        // dictionary record.
        _PropVariant codePage;
        std::memset(&codePage, 0, sizeof codePage);
        codePage.vt = VT_I2;
        codePage.iVal = 1252;
        rc = propertySetPut(set, 1, &codePage);
    }
    // The set is kept longer than the stream, so no pointer to the stream may remain in it.
    set->stream = nullptr;
    if (rc != SSTG_OK)
    {
        // slot is still null here, so the next request tries to read the set again.
        propertySetDestroy(set);
        return rc;
    }
    *slot = set;
    *out = set;
    return SSTG_OK;
}

// ---- Handles ------------------------------------------------------------------

int propertyStorageOpen(_Storage* storage, const _SsrwOO_GUID* formatId, _PropertyStorage** out)
{
    if (!storage || !formatId || !out)
        return SSTG_ERROR_ILLEGAL_CALL;
    _PropertySet* set = nullptr;
    int rc = getPropertySetFromStorage(storage, formatId, &set);
    if (rc != SSTG_OK)
        return rc;
    _PropertyStorage* ps = static_cast<_PropertyStorage*>(safeCalloc(1, sizeof(_PropertyStorage)));
    if (!ps)
        return SSTG_ERROR_MEMORY;
    ps->set = set;
    ps->root = storage->pRoot;
    *out = ps;
    return SSTG_OK;
}

// Frees the handle alone; the set and its changes stay with the storage until they are written.
int propertyStorageClose(_PropertyStorage** io)
{
    if (!io || !*io)
        return SSTG_ERROR_ILLEGAL_CALL;
    std::free(*io);
    *io = nullptr;
    return SSTG_OK;
}

int propertyStorageSetValue(_PropertyStorage* ps, uint32_t id, const _PropVariant* value)
{
    if (!ps || !ps->set || !value)
        return SSTG_ERROR_ILLEGAL_CALL;
    // Done first, so that a file that cannot be written refuses the call before its set in memory
    // changes.
    int rc = markDirty(ps->root);
    if (rc == SSTG_OK)
        rc = propertySetPut(ps->set, id, value);
    if (rc == SSTG_OK)
        ps->set->changed = true;
    return rc;
}

int propertyStorageSetName(_PropertyStorage* ps, uint32_t id, const char* name)
{
    if (!ps || !ps->set || !name)
        return SSTG_ERROR_ILLEGAL_CALL;
    int rc = propertySetReplaceNamePair(ps->set, id, name);
    if (rc != SSTG_OK)
        return rc;
    // A name changed in a file that can be written is written with it.
    ps->set->changed = true;
    // In a file that cannot be written the call succeeds as well, but the name lives only in
    // memory.
    return STG_CANWRITE(ps->root->mode) ? markDirty(ps->root) : SSTG_OK;
}

// Lets a caller go through the records by index. The dictionary record is reported as not found
// even though further properties may follow, so that result alone does not mark the end; outId is
// then left unset.
int propertyStorageGetNameAndId(_PropertyStorage* ps, uint32_t index, char** outName, uint32_t* outId)
{
    if (!ps || !ps->set || !outName || !outId)
        return SSTG_ERROR_ILLEGAL_CALL;
    *outName = nullptr;
    if (index >= ps->set->count)
        return SSTG_ERROR_PROPERTY_NOT_FOUND;
    const uint32_t id = ps->set->records[index].id;
    if (id == 0 || id == 0xFFFFFFFFu)
        return SSTG_ERROR_PROPERTY_NOT_FOUND;
    *outId = id;
    *outName = propertySetGetPropertyName(ps->set, id);
    return SSTG_OK;
}

// ---- The root storage's interface ----------------------------------------------

namespace {

// Null for an unknown stream type; the two callers below turn that into SSTG_ERROR_ILLEGAL_CALL.
const _SsrwOO_GUID* formatIdOfStreamType(int32_t streamType)
{
    switch (streamType)
    {
    case SUMMARY_INFO: return &SSRW_FMTID_SummaryInformation;
    case DOC_SUMMARY_INFO: return &SSRW_FMTID_DocumentSummaryInformation;
    case USER_PROPERTIES: return &SSRW_FMTID_UserDefinedProperties;
    default: return nullptr;
    }
}

// The tagged value as a variant that borrows the caller's bytes.
int variantFromTag(int32_t tag, const void* value, _PropVariant* v, _ClipData* clip)
{
    std::memset(v, 0, sizeof *v);
    const uint8_t* b = static_cast<const uint8_t*>(value);
    switch (tag)
    {
    case SSRW_TAG_SHORT:
        v->vt = VT_I2;
        // memcpy is used because value may have any alignment.
        std::memcpy(&v->iVal, value, 2);
        return SSTG_OK;
    case SSRW_TAG_BOOLEAN:
        v->vt = VT_BOOL;
        std::memcpy(&v->boolVal, value, 2);
        return SSTG_OK;
    case SSRW_TAG_LONG:
        v->vt = VT_I4;
        std::memcpy(&v->lVal, value, 4);
        return SSTG_OK;
    case SSRW_TAG_STRING:
        v->vt = VT_LPSTR;
        v->pszVal = const_cast<char*>(static_cast<const char*>(value));
        return SSTG_OK;
    case SSRW_TAG_TIME:
    {
        uint64_t ft = 0;
        std::memcpy(&ft, value, 8);
        v->vt = VT_FILETIME;
        // The 64-bit time is split in halves: 0x01D0000012345678 gives low 0x12345678 and high
        // 0x01D00000.
        v->filetime.dwLowDateTime = static_cast<uint32_t>(ft);
        v->filetime.dwHighDateTime = static_cast<uint32_t>(ft >> 32);
        return SSTG_OK;
    }
    case SSRW_TAG_CLIPBOARD:
        // Layout: size, format, data. The size counts the format, so a size of 12 means 8 bytes of
        // data from offset 8.
        clip->cbSize = leReadUnsignedLong(b);
        if (clip->cbSize < 4)
            return SSTG_ERROR_ILLEGAL_CALL;
        clip->ulClipFmt = leReadLong(b + 4);
        clip->pClipData = const_cast<uint8_t*>(b + 8);
        v->vt = VT_CF;
        v->pclipdata = clip;
        return SSTG_OK;
    case SSRW_TAG_BLOB:
        v->vt = VT_BLOB;
        // Layout: a 4-byte size that does not count itself, then the data.
        v->blob.cbSize = leReadUnsignedLong(b);
        v->blob.pBlobData = const_cast<uint8_t*>(b + 4);
        return SSTG_OK;
    default:
        return SSTG_ERROR_ILLEGAL_CALL;
    }
}

} // namespace

// The handle is needed only for this one call. The set keeps its own copy of the value, so the
// caller may release its bytes on return.
int setDocumentProperty(_RootStorage* root, int32_t streamType, uint32_t id, int32_t tag, const void* value)
{
    const _SsrwOO_GUID* formatId = formatIdOfStreamType(streamType);
    if (!root || !root->rootStorage || !value || !formatId)
        return SSTG_ERROR_ILLEGAL_CALL;
    _PropVariant v;
    _ClipData clip = {};
    int rc = variantFromTag(tag, value, &v, &clip);
    if (rc != SSTG_OK)
        return rc;
    _PropertyStorage* ps = nullptr;
    rc = propertyStorageOpen(root->rootStorage, formatId, &ps);
    if (rc != SSTG_OK)
        return rc;
    rc = propertyStorageSetValue(ps, id, &v);
    propertyStorageClose(&ps);
    return rc;
}

// Hands the value out as one malloc block in the layout its tag implies; the caller releases it
// with freeDocumentProperty. The result pointer is cleared first, so on any error it is null.
int getDocumentProperty(_RootStorage* root, int32_t streamType, uint32_t id, int32_t* outTag, void** outValue)
{
    if (outValue)
        *outValue = nullptr;
    const _SsrwOO_GUID* formatId = formatIdOfStreamType(streamType);
    if (!root || !root->rootStorage || !outTag || !outValue || !formatId)
        return SSTG_ERROR_ILLEGAL_CALL;
    _PropertySet* set = nullptr;
    int rc = getPropertySetFromStorage(root->rootStorage, formatId, &set);
    if (rc != SSTG_OK)
        return rc;
    _PropVariant v;
    std::memset(&v, 0, sizeof v);
    // v is a deep copy owned by this function, so each path below must release it or pass its
    // memory on.
    rc = propertySetGet(set, id, &v);
    if (rc != SSTG_OK)
        return rc;
    uint8_t* block = nullptr;
    int32_t tag = 0;
    switch (v.vt)
    {
    case VT_I2:
    case VT_BOOL:
        tag = v.vt == VT_I2 ? SSRW_TAG_SHORT : SSRW_TAG_BOOLEAN;
        block = static_cast<uint8_t*>(std::malloc(2));
        if (block)
            std::memcpy(block, &v.iVal, 2);
        break;
    case VT_I4:
        tag = SSRW_TAG_LONG;
        block = static_cast<uint8_t*>(std::malloc(4));
        if (block)
            std::memcpy(block, &v.lVal, 4);
        break;
    case VT_R8:
        tag = SSRW_TAG_DOUBLE;
        block = static_cast<uint8_t*>(std::malloc(8));
        if (block)
            std::memcpy(block, &v.dblVal, 8);
        break;
    case VT_LPSTR:
        tag = SSRW_TAG_STRING;
        // The string goes to the caller without another copy. Marking v as empty keeps the cleanup
        // below from freeing it.
        block = reinterpret_cast<uint8_t*>(v.pszVal);
        v.pszVal = nullptr;
        v.vt = VT_EMPTY;
        break;
    case VT_FILETIME:
    {
        tag = SSRW_TAG_TIME;
        const uint64_t ft = (static_cast<uint64_t>(v.filetime.dwHighDateTime) << 32) | v.filetime.dwLowDateTime;
        block = static_cast<uint8_t*>(std::malloc(8));
        if (block)
            std::memcpy(block, &ft, 8);
        break;
    }
    case VT_BLOB:
        tag = SSRW_TAG_BLOB;
        // The block holds the size followed by the data: a blob of 3 bytes gives a block of 7.
        block = static_cast<uint8_t*>(safeMalloc(4 + static_cast<size_t>(v.blob.cbSize)));
        if (block)
        {
            std::memcpy(block, &v.blob.cbSize, 4);
            if (v.blob.cbSize)
                std::memcpy(block + 4, v.blob.pBlobData, v.blob.cbSize);
        }
        break;
    case VT_CF:
        tag = SSRW_TAG_CLIPBOARD;
        // cbSize counts the format, so adding 4 for the size field is enough: a cbSize of 12 gives
        // 16 bytes, 8 of them data.
        block = static_cast<uint8_t*>(safeMalloc(4 + static_cast<size_t>(v.pclipdata->cbSize)));
        if (block)
        {
            leWriteUnsignedLong(v.pclipdata->cbSize, block);
            leWriteLong(v.pclipdata->ulClipFmt, block + 4);
            if (v.pclipdata->cbSize > 4)
                std::memcpy(block + 8, v.pclipdata->pClipData, v.pclipdata->cbSize - 4);
        }
        break;
    // A type the set can keep but that has no tag here, such as VT_INT, ends in this branch.
    default:
        propVariantCleanup(&v);
        return SSTG_ERROR_UNSUPPORTED;
    }
    propVariantCleanup(&v);
    if (!block)
        return SSTG_ERROR_MEMORY;
    *outTag = tag;
    *outValue = block;
    return SSTG_OK;
}

// Clearing the pointer makes a second call with the same variable harmless, as free accepts null.
int freeDocumentProperty(void** value)
{
    if (!value)
        return SSTG_ERROR_ILLEGAL_CALL;
    std::free(*value);
    *value = nullptr;
    return SSTG_OK;
}
