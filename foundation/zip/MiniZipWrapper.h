#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Reads an archive file by path (member names, member bytes) and, on its
// own, writes a new archive file (adding files or data). Reading errors raise
// ApplicationException; writing answers false.
//
// Names and paths are UTF-8, kept as their bytes.
class MiniZipWrapper
{
public:
    MiniZipWrapper();
    ~MiniZipWrapper();
    MiniZipWrapper(const MiniZipWrapper&) = delete;
    MiniZipWrapper& operator=(const MiniZipWrapper&) = delete;

    // Reading.
    void open(const std::string& path);
    // Takes over an unzFile handle of minizip (it is closed by this object).
    void openFromUnzFile(void* unzFile);
    bool isOpen() const { return m_uf != nullptr; }
    void closeCurrentZip();
    // The names collected when the archive was opened, in central-directory order.
    const std::vector<std::string>& getFileList() const { return m_fileTableArray; }
    int getFileCount();
    std::optional<std::vector<uint8_t>> getBytes(const std::string& name);

    // Writing. The archive is written beside the path and moved over it by
    // closeZipFile2, so an existing file stays whole until then; an archive
    // not closed is discarded.
    bool createZipFile(const std::string& path);
    bool addFileToZip(const std::string& path, const std::string& newname);
    bool addFile(const std::string& name, const std::vector<uint8_t>& data);
    bool closeZipFile2();

private:
    void prepareZipForUse();
    void discardZipFile();

    void* m_uf = nullptr;
    std::vector<std::string> m_fileTableArray;
    void* m_zf = nullptr;
    FILE* m_zipStream = nullptr;
    std::string m_zipPath;
    std::string m_zipTemporaryPath;
};
