#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "apps/wifi-server/http/HTTPResponse.h"

class BytesRange;

// A response that streams a file, or one byte range of it, behind its
// header: the file is read in pieces of at most 32768 bytes (the buffer is
// the range's size when that is smaller), each read only once the previous
// piece has been written, never past the range. A file that ends early or
// fails to read makes the response fail, and the connection closes.
class HTTPFileResponse : public HTTPResponse
{
public:
    static constexpr uint32_t kReadBufferLength = 32768;

    using HTTPResponse::HTTPResponse;
    ~HTTPFileResponse() override;

    // Opens the file and positions it at the range's start; false when it
    // cannot be opened or the range does not fit it.
    bool openFileStreamForPath(const std::string& path, const BytesRange& range);
    // The same for the file of that name in an open folder, never through a
    // symbolic link; path is what absolutePath() then says.
    bool openFileStreamAt(int folderFd, const std::string& name, const std::string& path, const BytesRange& range);
    void closeFileStream();

    uint64_t totalBytes() const override;
    const uint8_t* bytes() override;
    uint64_t bytesToSend() override;
    bool hasFailed() const override { return m_failed; }

    uint32_t fileDataOffset() const;
    int64_t fileBytesToSend() const { return m_fileBytesToSend; }
    const std::string& absolutePath() const { return m_absolutePath; }
    size_t fileDataLength() const { return m_fileData.size(); }
    // How many times the file was read (for the piece size's checks).
    unsigned fileReads() const { return m_fileReads; }

private:
    int m_fileStream = -1;
    int64_t m_fileBytesToSend = 0;
    std::vector<uint8_t> m_fileData;
    uint32_t m_fileDataBytesRead = 0;
    uint64_t m_totalFileDataBytesRead = 0;
    std::string m_absolutePath;
    bool m_failed = false;
    unsigned m_fileReads = 0;
    // The file as it was opened: written into meanwhile, it is no longer
    // the version the header announced.
    int64_t m_openedSize = 0, m_openedSeconds = 0, m_openedNanoseconds = 0;
};
