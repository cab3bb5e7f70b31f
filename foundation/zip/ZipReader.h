#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/engine/zvstring.h"

namespace ORX {
namespace minizip {

// A minizip reading handle (unzFile), kept opaque so that this header stays light.
typedef void* ZipHandle;

// Where a member is and how big it is. The two position values are those of
// unzGetFilePos: the entry's offset in the central directory, then its index.
struct ZipMemberInfo
{
    uint32_t hash;
    uint32_t posInCentralDirectory;
    uint32_t numberOfFile;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
};

class ZipInputStream;

// An archive opened for reading on a stream that the caller keeps open until
// the reader is gone. The member index, built once, is keyed by the whole
// name: two names with one hash stay two members; of two entries with one
// name the later in the central directory answers.
// Throws CsException 27648 when the stream is not a readable zip archive or
// has no entries.
class ZipReader
{
public:
    explicit ZipReader(FILE* stream);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The member-name hash: a CRC-16/CCITT step over each byte taken as a
    // signed value, with two Fletcher-style sums; fixed to the bit.
    static uint32_t hash(const char* name);

    // Opens a new handle on the stream through the stream adapter; 27648 when
    // minizip does not take it as an archive.
    static ZipHandle openZipFile(FILE* stream);

    // The member named `name` (27649 when none).
    // A 16-bit name is looked up by the low byte of each unit.
    ZipMemberInfo GetMemberInfo(const char* name) const;
    ZipMemberInfo GetMemberInfo(const zvstring& name) const;

    // Opens a member for reading; the caller deletes the stream before the
    // reader. With `ownHandle` the stream gets a handle of its own (the
    // reader's second slot), so it can stay open while other members are read
    // on the main handle.
    ZipInputStream* OpenMember(const zvstring& name, bool ownHandle);

    // Closes the second handle, if one is open; returns minizip's result.
    int Close();

private:
    void loadMembers();

    FILE* m_stream;
    ZipHandle m_handle = nullptr;
    ZipHandle m_ownHandle = nullptr;
    // Second handles that a later OpenMember(.., true) replaced; closed with the reader.
    std::vector<ZipHandle> m_retired;
    std::unordered_map<std::string, ZipMemberInfo> m_index;
};

// The decompressed bytes of one member, read on a handle that belongs to the
// reader. Reaching the end checks the length and CRC-32 against the entry.
class ZipInputStream
{
public:
    // Positions the handle on the member and opens it; 27648 on failure.
    ZipInputStream(ZipHandle handle, const ZipMemberInfo& info);
    ~ZipInputStream();
    ZipInputStream(const ZipInputStream&) = delete;
    ZipInputStream& operator=(const ZipInputStream&) = delete;

    // Reads up to n bytes; 0 at the end of the member (and for n = 0 or a null
    // buffer). Throws 27648 on a read error, and at the end when the bytes
    // read do not have the entry's length and CRC-32.
    int32_t ReadBytes(unsigned char* buffer, uint32_t n);

private:
    ZipHandle m_handle;
    uint32_t m_expectedCrc = 0;
    uint64_t m_expectedSize = 0;
    uint32_t m_crc = 0;
    uint64_t m_read = 0;
};

} // namespace minizip
} // namespace ORX
