/*
 * Holds two independent handles, m_uf for the archive being read and m_zf for the one being
 * written, so both can be open at once. Opening another archive for reading first closes the
 * previous one and empties its name list. A new archive grows in a temporary file, from
 * createZipFile through the adds to closeZipFile2, which moves it into place. A second
 * createZipFile or the destructor discards an unfinished one instead.
 */
#include "foundation/zip/MiniZipWrapper.h"

#include <unistd.h>

#include "foundation/zip/ApplicationException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/zip/MiniZipSupport.h"

MiniZipWrapper::MiniZipWrapper() {}

MiniZipWrapper::~MiniZipWrapper()
{
    closeCurrentZip();
    discardZipFile();
}

void MiniZipWrapper::open(const std::string& path)
{
    closeCurrentZip();
    m_uf = path.find('\0') == std::string::npos ? unzOpen64(path.c_str()) : nullptr;
    if (!m_uf)
        ThrowApplicationException("Unable to open zip fle: \"" + path + "\"");
    prepareZipForUse();
}

void MiniZipWrapper::openFromUnzFile(void* unzFile)
{
    closeCurrentZip();
    m_uf = unzFile;
    if (m_uf)
        prepareZipForUse();
}

void MiniZipWrapper::closeCurrentZip()
{
    m_fileTableArray.clear();
    if (m_uf) {
        unzClose(m_uf);
        m_uf = nullptr;
    }
}

void MiniZipWrapper::prepareZipForUse()
{
    try {
        MiniZipSupport::CollectNames(m_uf, m_fileTableArray);
    } catch (...) {
        // After a failed listing the object is closed again, so isOpen does not report an archive
        // with half a list.
        closeCurrentZip();
        throw;
    }
}

int MiniZipWrapper::getFileCount()
{
    if (!m_uf)
        ThrowApplicationException("Unable to get zip info: " + std::to_string(UNZ_PARAMERROR));
    return MiniZipSupport::FileCount(m_uf);
}

std::optional<std::vector<uint8_t>> MiniZipWrapper::getBytes(const std::string& name)
{
    if (!m_uf)
        return std::nullopt;
    return MiniZipSupport::GetBytes(m_uf, name);
}

bool MiniZipWrapper::createZipFile(const std::string& path)
{
    discardZipFile();
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    const ORX::SaveTarget target = ORX::ResolveSaveTarget(path);
    if (!target.replaceable())
        return false;
    const int fd = ORX::CreateDescriptorBeside(target.path, m_zipTemporaryPath, 0666);
    if (fd < 0)
        return false;
    m_zipStream = fdopen(fd, "w+b");
    if (!m_zipStream) {
        ::close(fd);
        unlink(m_zipTemporaryPath.c_str());
        return false;
    }
    zlib_filefunc_def functions;
    MiniZipSupport::FillStreamFunctions(functions, m_zipStream);
    m_zf = zipOpen2("", APPEND_STATUS_CREATE, nullptr, &functions);
    m_zipPath = target.path;
    if (!m_zf) {
        // With the stream open and m_zf null, this closes the stream and removes the temporary
        // file.
        discardZipFile();
        return false;
    }
    return true;
}

bool MiniZipWrapper::addFileToZip(const std::string& path, const std::string& newname)
{
    return MiniZipSupport::AddFileFromDisk(m_zf, path, newname);
}

bool MiniZipWrapper::addFile(const std::string& name, const std::vector<uint8_t>& data)
{
    return MiniZipSupport::AddBytes(m_zf, name, data);
}

bool MiniZipWrapper::closeZipFile2()
{
    if (!m_zf)
        return false;
    // zipClose writes the central directory through the stream, so it must come before the flush,
    // and the rename comes last, once the file is complete. Each "ok" stands to the right of its
    // call so that the stream is flushed and closed even after an earlier failure.
    bool ok = zipClose(m_zf, nullptr) == ZIP_OK;
    m_zf = nullptr;
    ok = fflush(m_zipStream) == 0 && !ferror(m_zipStream) && ok;
    ok = fclose(m_zipStream) == 0 && ok;
    m_zipStream = nullptr;
    ok = ok && rename(m_zipTemporaryPath.c_str(), m_zipPath.c_str()) == 0;
    if (!ok)
        unlink(m_zipTemporaryPath.c_str());
    m_zipTemporaryPath.clear();
    return ok;
}

void MiniZipWrapper::discardZipFile()
{
    if (m_zf) {
        zipClose(m_zf, nullptr);
        m_zf = nullptr;
    }
    if (m_zipStream) {
        fclose(m_zipStream);
        m_zipStream = nullptr;
        // The removal hangs on an open stream. After closeZipFile2 the stream is null, so the
        // destructor leaves the finished archive alone.
        unlink(m_zipTemporaryPath.c_str());
    }
    m_zipTemporaryPath.clear();
}
