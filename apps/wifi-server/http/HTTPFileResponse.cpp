/*
 * Hands out a header and then a file range as a run of pieces, paced by the count of bytes already
 * sent. An open call positions the file and notes its size and modification time; bytes() then
 * refills the buffer when it is used up, and bytesToSend() tells how much of the current piece
 * remains. bytes() has to be called first, since bytesToSend() never reads.
 */
#include "apps/wifi-server/http/HTTPFileResponse.h"

#include "apps/wifi-server/http/BytesRange.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

HTTPFileResponse::~HTTPFileResponse()
{
    closeFileStream();
}

bool HTTPFileResponse::openFileStreamForPath(const std::string& path, const BytesRange& range)
{
    return openFileStreamAt(AT_FDCWD, path, path, range);
}

bool HTTPFileResponse::openFileStreamAt(int folderFd, const std::string& name, const std::string& path,
                                        const BytesRange& range)
{
    closeFileStream();
    // Without a folder descriptor a symbolic link is followed; with one, O_NOFOLLOW makes the open
    // fail when the file itself is a link.
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | (folderFd == AT_FDCWD ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    struct stat st;
    // Both offsets are inclusive: 100 to 199 gives 100 bytes, and an end just before the start
    // gives 0, an empty range.
    const int64_t count = range.endOffset() + 1 - range.startOffset();
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || range.startOffset() < 0 || count < 0 ||
        lseek(fd, range.startOffset(), SEEK_SET) != range.startOffset())
    {
        ::close(fd);
        return false;
    }
    m_fileStream = fd;
    m_openedSize = int64_t(st.st_size);
    m_openedSeconds = int64_t(st.st_mtim.tv_sec);
    m_openedNanoseconds = int64_t(st.st_mtim.tv_nsec);
    m_fileBytesToSend = count;
    m_fileData.assign(std::min<int64_t>(count, kReadBufferLength), 0);
    m_fileDataBytesRead = 0;
    m_totalFileDataBytesRead = 0;
    m_absolutePath = path;
    return true;
}

void HTTPFileResponse::closeFileStream()
{
    if (m_fileStream >= 0)
        ::close(m_fileStream);
    m_fileStream = -1;
    m_fileData.clear();
    m_fileData.shrink_to_fit();
}

uint64_t HTTPFileResponse::totalBytes() const
{
    return m_dataRef.size() + uint64_t(m_fileBytesToSend);
}

uint32_t HTTPFileResponse::fileDataOffset() const
{
    // Valid only once the header is sent, as the unsigned difference would wrap before. With a
    // 200-byte header, 40000 bytes sent and 32768 of them from earlier pieces, it is 7032.
    return static_cast<uint32_t>(m_bytesSent - m_dataRef.size() - m_totalFileDataBytesRead);
}

const uint8_t* HTTPFileResponse::bytes()
{
    const uint64_t h = m_dataRef.size();
    if (m_bytesSent < h)
        return reinterpret_cast<const uint8_t*>(m_dataRef.data()) + m_bytesSent;
    if (m_failed || m_bytesSent >= totalBytes())
        return nullptr;
    // Also true on the first call after the header, when both are 0.
    if (fileDataOffset() == m_fileDataBytesRead)
    {
        // The buffer is used up: the next piece, never past the range.
        m_totalFileDataBytesRead += m_fileDataBytesRead;
        m_fileDataBytesRead = 0;
        const uint64_t left = uint64_t(m_fileBytesToSend) - m_totalFileDataBytesRead;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(left, m_fileData.size()));
        ssize_t n;
        do
            n = m_fileStream >= 0 ? ::read(m_fileStream, m_fileData.data(), want) : -1;
        while (n < 0 && errno == EINTR);
        ++m_fileReads;
        struct stat st;
        // The file's state is compared after the read, so that a change made before it counts too.
        if (n <= 0 || fstat(m_fileStream, &st) != 0 || int64_t(st.st_size) != m_openedSize ||
            int64_t(st.st_mtim.tv_sec) != m_openedSeconds || int64_t(st.st_mtim.tv_nsec) != m_openedNanoseconds)
        {
            // The file shrank, cannot be read, or was written into since it
            // was opened: the rest is not sent (the client sees a cut body,
            // never one spliced from two versions under one entity tag).
            m_failed = true;
            return nullptr;
        }
        m_fileDataBytesRead = static_cast<uint32_t>(n);
    }
    return m_fileData.data() + fileDataOffset();
}

uint64_t HTTPFileResponse::bytesToSend()
{
    const uint64_t h = m_dataRef.size();
    if (m_bytesSent < h)
        return h - m_bytesSent;
    if (m_failed)
        return 0;
    return m_fileDataBytesRead - fileDataOffset();
}
