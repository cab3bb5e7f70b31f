/*
 * Opens minizip over a C stream, collects the member names at once and serves later requests for
 * bytes from the same handle. The constructor either ends with an open handle and a filled list or
 * raises, so the other methods use m_uf without testing it. ReadAllMembersWithMiniZipReader runs
 * that whole path over a byte array.
 */
#include "foundation/zip/MiniZipReader.h"

#include "foundation/zip/ApplicationException.h"
#include "foundation/zip/MiniZipSupport.h"

MiniZipReader::MiniZipReader(FILE* file)
{
    zlib_filefunc_def functions;
    MiniZipSupport::FillStreamFunctions(functions, file);
    m_uf = file ? unzOpen2("", &functions) : nullptr;
    if (!m_uf)
        ThrowApplicationException("Unable to open zip fle");
    prepareZipForUse();
}

MiniZipReader::~MiniZipReader()
{
    m_names.clear();
    if (m_uf)
        unzClose(m_uf);
}

void MiniZipReader::prepareZipForUse()
{
    try {
        MiniZipSupport::CollectNames(m_uf, m_names);
    } catch (...) {
        // The destructor does not run for a constructor that raises.
        unzClose(m_uf);
        m_uf = nullptr;
        throw;
    }
}

int MiniZipReader::getFileCount() { return MiniZipSupport::FileCount(m_uf); }

std::optional<std::vector<uint8_t>> MiniZipReader::getBytes(const std::string& name)
{
    return MiniZipSupport::GetBytes(m_uf, name);
}

int ReadAllMembersWithMiniZipReader(const uint8_t* bytes, size_t size)
{
    FILE* stream = size ? fmemopen(const_cast<uint8_t*>(bytes), size, "rb") : nullptr;
    if (!stream)
        ThrowApplicationException("Unable to open zip fle");
    int whole = 0;
    try {
        MiniZipReader reader(stream);
        for (const std::string& name : reader.getFileList())
            if (reader.getBytes(name))
                ++whole;
    } catch (...) {
        // The reader went out of scope with the try block, so its handle is closed before the
        // stream under it.
        fclose(stream);
        throw;
    }
    fclose(stream);
    return whole;
}
