#include "foundation/zip/ZipReader.h"

#include "foundation/base/CsException.h"
#include "foundation/zip/ZipStreamAdapter.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <limits>
#include <new>

namespace ORX {
namespace minizip {

namespace {

bool fits32(uLong v)
{
    return v <= std::numeric_limits<uint32_t>::max();
}

} // namespace

uint32_t ZipReader::hash(const char* name)
{
    uint16_t c = 0;
    uint32_t a = 65535, b = 65535;
    if (name)
    {
        for (const char* p = name; *p; ++p)
        {
            // The byte as a signed value widened to 16 bits: 0x80..0xFF -> 0xFF80..0xFFFF.
            uint16_t d = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(*p)));
            uint16_t t = static_cast<uint16_t>(((c >> 8) | (c << 8)) ^ d);
            t = static_cast<uint16_t>(t ^ ((t & 0xFF) >> 4));
            t = static_cast<uint16_t>(t ^ (t << 12));
            t = static_cast<uint16_t>(t ^ ((t & 0xFF) << 5));
            c = t;
            a += static_cast<uint32_t>((c ^ d) % 65535u);
            b += a % 65535u;
        }
    }
    return ((b & 0xFFu) << 24) | ((a & 0xFFFu) << 12) | (c & 0xFFFu);
}

ZipHandle ZipReader::openZipFile(FILE* stream)
{
    zlib_filefunc_def table;
    chio_fill_filefunc(&table, stream);
    unzFile h = stream ? unzOpen2("", &table) : nullptr;
    if (!h)
        throw CsException(27648);
    return h;
}

ZipReader::ZipReader(FILE* stream) : m_stream(stream)
{
    m_handle = openZipFile(stream);
    try
    {
        loadMembers();
    }
    catch (...)
    {
        unzClose(m_handle);
        throw;
    }
}

ZipReader::~ZipReader()
{
    // Streams are deleted before their reader, so no handle is in use here.
    // Every handle the reader opened is closed; the stream never is.
    if (m_ownHandle)
        unzClose(m_ownHandle);
    for (ZipHandle h : m_retired)
        unzClose(h);
    unzClose(m_handle);
}

void ZipReader::loadMembers()
{
    // After opening, the handle stands on the first entry; an archive without
    // entries fails on that first read.
    std::string name;
    for (;;)
    {
        unz_file_info info;
        // Ask for the name's length first, so that names of any length are read whole.
        if (unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw CsException(27648);
        name.assign(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo(m_handle, &info, &name[0], static_cast<uLong>(name.size()),
                                  nullptr, 0, nullptr, 0) != UNZ_OK)
            throw CsException(27648);
        name[info.size_filename] = '\0';
        unz_file_pos pos;
        if (unzGetFilePos(m_handle, &pos) != UNZ_OK)
            throw CsException(27648);
        if (!fits32(pos.pos_in_zip_directory) || !fits32(pos.num_of_file) ||
            !fits32(info.compressed_size) || !fits32(info.uncompressed_size))
            throw CsException(27648);
        ZipMemberInfo m;
        m.hash = hash(name.c_str());
        m.posInCentralDirectory = static_cast<uint32_t>(pos.pos_in_zip_directory);
        m.numberOfFile = static_cast<uint32_t>(pos.num_of_file);
        m.compressedSize = static_cast<uint32_t>(info.compressed_size);
        m.uncompressedSize = static_cast<uint32_t>(info.uncompressed_size);
        // Entries come in central-directory order: a later one with the same
        // name replaces an earlier one. The hash alone would let a name that
        // shares another's hash open the wrong member.
        m_index[std::string(name.c_str())] = m;
        // The end of the list, or an entry that cannot be reached, ends the index.
        if (unzGoToNextFile(m_handle) != UNZ_OK)
            break;
    }
}

ZipMemberInfo ZipReader::GetMemberInfo(const char* name) const
{
    auto it = m_index.find(name ? std::string(name) : std::string());
    if (it == m_index.end())
        throw CsException(27649);
    return it->second;
}

ZipMemberInfo ZipReader::GetMemberInfo(const zvstring& name) const
{
    std::string bytes;
    bytes.reserve(name.size());
    for (unsigned short u : name)
        bytes.push_back(static_cast<char>(u & 0xFF));
    // A unit whose low byte is 0 ends the name, as it would in a C string.
    return GetMemberInfo(bytes.c_str());
}

ZipInputStream* ZipReader::OpenMember(const zvstring& name, bool ownHandle)
{
    ZipMemberInfo info = GetMemberInfo(name);
    ZipHandle h = m_handle;
    if (ownHandle)
    {
        h = openZipFile(m_stream);
        if (m_ownHandle)
        {
            try
            {
                m_retired.push_back(m_ownHandle);
            }
            catch (const std::bad_alloc&)
            {
                unzClose(h);
                throw CsException(27650);
            }
        }
        m_ownHandle = h;
    }
    return new ZipInputStream(h, info);
}

int ZipReader::Close()
{
    int r = UNZ_OK;
    if (m_ownHandle)
        r = unzClose(m_ownHandle);
    m_ownHandle = nullptr;
    return r;
}

ZipInputStream::ZipInputStream(ZipHandle handle, const ZipMemberInfo& info) : m_handle(handle)
{
    unz_file_pos pos;
    pos.pos_in_zip_directory = info.posInCentralDirectory;
    pos.num_of_file = info.numberOfFile;
    if (unzGoToFilePos(handle, &pos) != UNZ_OK)
        throw CsException(27648);
    unz_file_info entry;
    if (unzGetCurrentFileInfo(handle, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw CsException(27648);
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        throw CsException(27648);
    m_expectedCrc = static_cast<uint32_t>(entry.crc);
    m_expectedSize = entry.uncompressed_size;
    m_crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
}

ZipInputStream::~ZipInputStream()
{
    unzCloseCurrentFile(m_handle);
}

int32_t ZipInputStream::ReadBytes(unsigned char* buffer, uint32_t n)
{
    if (n == 0 || !buffer)
        return 0;
    if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        n = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    int r = unzReadCurrentFile(m_handle, buffer, n);
    if (r < 0)
        throw CsException(27648);
    if (r > 0)
    {
        m_crc = static_cast<uint32_t>(crc32(m_crc, buffer, static_cast<uInt>(r)));
        m_read += static_cast<uint64_t>(r);
        if (m_read > m_expectedSize)
            throw CsException(27648);
        return r;
    }
    // The end: the member must have given exactly the bytes its entry describes.
    if (m_read != m_expectedSize || m_crc != m_expectedCrc)
        throw CsException(27648);
    return 0;
}

} // namespace minizip
} // namespace ORX
