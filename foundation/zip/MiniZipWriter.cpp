/*
 * Adds members to an archive through minizip on the caller's stream, using the same helpers as
 * MiniZipWrapper. closeZipFile2 writes the central directory and reports whether that worked; the
 * destructor does the same without a report when it was not called.
 */
#include "foundation/zip/MiniZipWriter.h"

#include "foundation/zip/ApplicationException.h"
#include "foundation/zip/MiniZipSupport.h"

MiniZipWriter::MiniZipWriter(FILE* file, bool append)
{
    zlib_filefunc_def functions;
    MiniZipSupport::FillStreamFunctions(functions, file);
    m_zf = file ? zipOpen2("", append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE, nullptr, &functions)
                : nullptr;
    if (!m_zf)
        ThrowApplicationException("Unable to open zip fle");
}

MiniZipWriter::~MiniZipWriter()
{
    if (m_zf)
        zipClose(m_zf, nullptr);
}

bool MiniZipWriter::addFileToZip(const std::string& path, const std::string& newname)
{
    return MiniZipSupport::AddFileFromDisk(m_zf, path, newname);
}

bool MiniZipWriter::addFile(const std::string& name, const std::vector<uint8_t>& data)
{
    return MiniZipSupport::AddBytes(m_zf, name, data);
}

bool MiniZipWriter::closeZipFile2()
{
    if (!m_zf)
        return false;
    const int result = zipClose(m_zf, nullptr);
    // Cleared even on failure, because zipClose has freed the handle; later adds and closes then
    // answer false.
    m_zf = nullptr;
    return result == ZIP_OK;
}
