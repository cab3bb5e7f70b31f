#include "foundation/zip/ZipListing.h"

#include "foundation/base/CsException.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipStreamAdapter.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <limits>

namespace ORX {
namespace minizip {

namespace {

// Closes a handle on every way out.
struct HandleCloser
{
    unzFile h;
    ~HandleCloser() { unzClose(h); }
};

// An archive that holds nothing is only its end record (and a comment).
// minizip does not find that record when it starts the file, so it is
// recognised here: the last end record, ending exactly at the end of the
// stream, with no entries and an empty central directory.
bool isEmptyArchive(FILE* stream)
{
    const unsigned long long size = StreamSize(stream);
    if (size < 22)
        return false;
    const size_t tailSize = static_cast<size_t>(std::min<unsigned long long>(size, 22 + 65535));
    std::vector<unsigned char> tail(tailSize);
    if (std::fseek(stream, static_cast<long>(size - tailSize), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, tailSize, stream) != tailSize)
        return false;
    auto u16 = [&](size_t at) { return static_cast<unsigned>(tail[at] | (tail[at + 1] << 8)); };
    for (size_t i = tailSize - 22 + 1; i-- > 0;)
    {
        if (tail[i] != 'P' || tail[i + 1] != 'K' || tail[i + 2] != 5 || tail[i + 3] != 6)
            continue;
        if (i + 22 + u16(i + 20) != tailSize)
            return false;
        return u16(i + 8) == 0 && u16(i + 10) == 0 && u16(i + 12) == 0 && u16(i + 14) == 0;
    }
    return false;
}

} // namespace

std::vector<ZipListEntry> ListZipArchive(FILE* stream, std::string* damagedMember)
{
    std::vector<ZipListEntry> entries;
    unzFile h = nullptr;
    try
    {
        h = ZipReader::openZipFile(stream);
    }
    catch (const CsException&)
    {
        if (stream && isEmptyArchive(stream))
            return entries;
        throw;
    }
    HandleCloser closer{h};

    unz_global_info64 global;
    if (unzGetGlobalInfo64(h, &global) != UNZ_OK)
        throw CsException(27648);
    if (global.number_entry == 0)
        return entries;

    // No member can hold more compressed bytes than the archive has.
    const uint64_t archiveSize = StreamSize(stream);

    std::vector<unsigned char> buffer(65536);
    int err = unzGoToFirstFile(h);
    while (err == UNZ_OK)
    {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(h, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw CsException(27648);
        ZipListEntry e;
        e.name.assign(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo64(h, &info, &e.name[0], static_cast<uLong>(e.name.size()),
                                    nullptr, 0, nullptr, 0) != UNZ_OK)
            throw CsException(27648);
        e.name.resize(info.size_filename);
        e.uncompressedSize = info.uncompressed_size;
        e.compressedSize = info.compressed_size;

        unz_file_pos pos;
        if (unzGetFilePos(h, &pos) != UNZ_OK)
            throw CsException(27648);
        const uint64_t max32 = std::numeric_limits<uint32_t>::max();
        if (info.compressed_size > archiveSize || info.compressed_size > max32 ||
            info.uncompressed_size > max32 || pos.pos_in_zip_directory > max32 || pos.num_of_file > max32)
        {
            if (damagedMember)
                *damagedMember = e.name;
            throw CsException(27648);
        }
        ZipMemberInfo m;
        m.hash = ZipReader::hash(e.name.c_str());
        m.posInCentralDirectory = static_cast<uint32_t>(pos.pos_in_zip_directory);
        m.numberOfFile = static_cast<uint32_t>(pos.num_of_file);
        m.compressedSize = static_cast<uint32_t>(info.compressed_size);
        m.uncompressedSize = static_cast<uint32_t>(info.uncompressed_size);
        try
        {
            ZipInputStream in(h, m);
            while (in.ReadBytes(buffer.data(), static_cast<uint32_t>(buffer.size())) > 0)
            {
            }
        }
        catch (const CsException&)
        {
            if (damagedMember)
                *damagedMember = e.name;
            throw;
        }
        entries.push_back(std::move(e));
        err = unzGoToNextFile(h);
    }
    // Every entry the directory announces must have been reached.
    if (err != UNZ_END_OF_LIST_OF_FILE || entries.size() != global.number_entry)
        throw CsException(27648);
    return entries;
}

} // namespace minizip
} // namespace ORX
