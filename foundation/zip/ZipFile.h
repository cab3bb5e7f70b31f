#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZipFile;

// Receives the bytes of a member that ZipFile::unzipFile streams out.
class ZipFileDelegate
{
public:
    virtual ~ZipFileDelegate() {}
    // One piece of the member. The same buffer is reused for every piece: a
    // delegate that keeps the bytes copies them.
    virtual void zipFileDidDecompress(ZipFile& zipFile, const std::vector<uint8_t>& data) = 0;
    virtual void zipFileDidBeginDecompress(ZipFile&) {}
    virtual void zipFileDidEndDecompress(ZipFile&) {}
};

// The state of a ZipFile.
class zipFileInfo
{
public:
    int32_t openDisposition() const { return m_openDisposition; }   // 0 extracting, 1 writing
    void setOpenDisposition(int32_t value) { m_openDisposition = value; }
    bool isAddingFile() const { return m_isAddingFile; }
    void setIsAddingFile(bool value) { m_isAddingFile = value; }
    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool value) { m_isOpen = value; }
    void* unzFile() const { return m_unzFile; }
    void setUnzFile(void* value) { m_unzFile = value; }
    void* zipFile() const { return m_zipFile; }
    void setZipFile(void* value) { m_zipFile = value; }

private:
    int32_t m_openDisposition = 0;
    bool m_isAddingFile = false;
    bool m_isOpen = false;
    void* m_unzFile = nullptr;
    void* m_zipFile = nullptr;
};

// An archive opened by path: an existing file for extracting, or a new file
// for writing (fixed when it is opened). Every operation answers with its
// result and never throws. Names and paths are UTF-8, kept as their bytes.
class ZipFile : public ZipFileDelegate
{
public:
    static std::unique_ptr<ZipFile> zipFileWithPath(const std::string& path);
    explicit ZipFile(const std::string& path);   // initWithPath
    ~ZipFile() override;
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    const std::string& path() const { return m_path; }
    const zipFileInfo& info() const { return m_info; }
    ZipFileDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZipFileDelegate* delegate) { m_delegate = delegate; }

    // Extracting.
    std::vector<std::string> fileNamesInZip();
    // Streams the member (name compared ignoring ASCII case) to the delegate,
    // which stays this file's delegate. False for a missing, refused or
    // damaged member.
    bool unzipFile(const std::string& name, ZipFileDelegate* delegate);
    // Extracts the member into a new file beside path, moved over path only
    // when the whole member was read; on failure path is left as it was.
    bool unzipFile(const std::string& name, const std::string& path);
    // Every member under folder, without the first component of its name.
    // Folder entries are skipped; a name of one component keeps it. False at
    // the first member that fails or whose name is not a safe relative path.
    bool unzipContentsToDestination(const std::string& folder);

    // Writing.
    bool addNewFile(const std::string& name);
    bool addDataToCurrentFile(const std::vector<uint8_t>& data);
    bool addDataToCurrentFile(const void* bytes, size_t length);

    void close();

    // As its own delegate: writes the piece to the file being extracted.
    void zipFileDidDecompress(ZipFile& zipFile, const std::vector<uint8_t>& data) override;

private:
    // The current member must have been chosen by locate, which answers
    // false when there is none.
    bool extract(const std::function<bool()>& locate, ZipFileDelegate* delegate);
    bool extractToFile(const std::function<bool()>& locate, const std::string& path);

    std::string m_path;
    zipFileInfo m_info;
    ZipFileDelegate* m_delegate = nullptr;
    FILE* m_zipStream = nullptr;   // the new archive being written
    FILE* m_destination = nullptr;
    bool m_destinationFailed = false;
};
