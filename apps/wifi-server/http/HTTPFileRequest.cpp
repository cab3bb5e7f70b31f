/*
 * Streams a request body into a locked upload file, a piece at a time, so that memory does not
 * bound its size. beginBody creates the file and picks a reader, by Content-Length or by chunks;
 * appendBytesWithInputBuffer then lets that reader move what the input buffer holds into the file,
 * call after call. Once the reader is complete the writing descriptor is closed, and only then
 * does the request count as complete. A second descriptor for the same open file keeps the lock
 * until the file is stored or removed.
 */
#include "apps/wifi-server/http/HTTPFileRequest.h"

#include "apps/wifi-server/http/InputBuffer.h"
#include "foundation/base/CsException.h"
#include "platform/foundation/PlatformString.h"
#include "platform/store/PfPaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

// The limit is tested before the first write, so a piece refused with 413 leaves the file as it
// was. bytesWritten_ grows only once the whole piece is written: after a 507 the file may hold
// more than it says.
bool HTTPFileRequestReader::appendFileWithBytes(const uint8_t* bytes, uint32_t count, ZVError* error)
{
    if (bytesWritten_ + count > maxBytes_)
    {
        if (error)
            *error = httpRequestError(413);
        return false;
    }
    uint32_t done = 0;
    while (done < count)
    {
        // write may take only part of the bytes, hence the loop; a result of 0 counts as a
        // failure, else the loop could spin.
        ssize_t n = ::write(fileHandle_, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (error)
                *error = httpRequestError(507);
            return false;
        }
        done += static_cast<uint32_t>(n);
    }
    bytesWritten_ += count;
    return true;
}

void HTTPFileRequestNormalReader::appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error)
{
    // With 10000 bytes announced and 4000 written, at most 6000 are taken: what lies behind them
    // in the buffer belongs to the next request.
    const int64_t left = contentLength_ - int64_t(bytesWritten_);
    auto piece = buffer.peekData(static_cast<uint32_t>(std::min<int64_t>(left, 0x7FFFFFFF)));
    if (!piece.second || !appendFileWithBytes(piece.first, piece.second, error))
        return;
    buffer.skipData(piece.second);
}

// A complete size line is consumed even when it turns out bad; -1 consumes nothing, so the caller
// can ask again when more bytes are there. "1A;x" gives 1 * 16 + 10 = 26.
int64_t HTTPFileRequestChunkedReader::getChunkSizeFromInputBuffer(InputBuffer& buffer)
{
    const auto crlf = buffer.searchData("\r\n");
    if (crlf.first == InputBuffer::kNotFound)
        return -1;
    auto line = buffer.readData(crlf.first + 2);
    // chunk-size = 1*HEXDIG, then blanks only before a ";" of an extension:
    // no leading blank, no "0x", nothing else after the digits.
    const uint8_t* p = line.first;
    const uint8_t* end = p + crlf.first;
    uint64_t size = 0;
    const uint8_t* digits = p;
    for (; p < end; ++p)
    {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if ((*p | 0x20) >= 'a' && (*p | 0x20) <= 'f')
            d = (*p | 0x20) - 'a' + 10;
        else
            break;
        // Tested before the multiplication: the largest size let through, 0x07FFFFFFFFFFFFFF,
        // becomes at most INT64_MAX with one more digit.
        if (size > (uint64_t(INT64_MAX) >> 4))
            return -2; // more than 63 bits
        size = size * 16 + uint64_t(d);
    }
    if (p == digits)
        return -2;
    const uint8_t* afterDigits = p;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // Blanks must lead to a ";": "5" and "5 ;a" pass, "5 " and "5 a" do not.
    if (p < end ? *p != ';' : p != afterDigits)
        return -2;
    return int64_t(size);
}

// Runs through the states until the buffer lacks bytes, an error is set or the body is done. The
// state lives in the object, so a chunk may be split between calls at any byte.
void HTTPFileRequestChunkedReader::appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error)
{
    for (;;)
    {
        switch (state_)
        {
        case State::SizeLine: {
            const int64_t size = getChunkSizeFromInputBuffer(buffer);
            if (size == -1)
                return;
            if (size < 0)
            {
                if (error)
                    *error = httpRequestError(400);
                return;
            }
            // bytesWritten_ never exceeds maxBytes_, so the subtraction cannot wrap. A chunk that
            // is too large is refused here, before its bytes are written.
            if (uint64_t(size) > maxBytes_ - bytesWritten_)
            {
                if (error)
                    *error = httpRequestError(413);
                return;
            }
            currentChunkSize_ = size;
            currentChunkBytesWritten_ = 0;
            state_ = size == 0 ? State::Trailer : State::Data;
            break;
        }
        case State::Data: {
            const int64_t left = currentChunkSize_ - currentChunkBytesWritten_;
            auto piece = buffer.peekData(static_cast<uint32_t>(std::min<int64_t>(left, 0x7FFFFFFF)));
            if (!piece.second)
                return;
            if (!appendFileWithBytes(piece.first, piece.second, error))
                return;
            buffer.skipData(piece.second);
            currentChunkBytesWritten_ += piece.second;
            if (currentChunkBytesWritten_ == currentChunkSize_)
                state_ = State::DataEnd;
            break;
        }
        case State::DataEnd: {
            // The CR LF that closes a chunk's bytes.
            auto two = buffer.peekData(2);
            if (two.second < 2)
                return;
            if (two.first[0] != '\r' || two.first[1] != '\n')
            {
                if (error)
                    *error = httpRequestError(400);
                return;
            }
            buffer.skipData(2);
            currentChunkSize_ = -1;
            state_ = State::SizeLine;
            break;
        }
        case State::Trailer: {
            // Trailer fields are read over and dropped, up to the empty line.
            const auto crlf = buffer.searchData("\r\n");
            if (crlf.first == InputBuffer::kNotFound)
                return;
            buffer.skipData(crlf.first + 2);
            // After the size line of the last chunk, "0" and its CR LF, a body without trailer
            // fields has its second CR LF at offset 0 and ends here.
            if (crlf.first == 0)
            {
                state_ = State::Done;
                return;
            }
            if (++trailerFields_ > HTTPMessage::kMaxHeaderFields)
            {
                if (error)
                    *error = httpRequestError(431);
                return;
            }
            break;
        }
        case State::Done:
            return;
        }
    }
}

HTTPFileRequest::~HTTPFileRequest()
{
    if (m_fileHandle >= 0)
        ::close(m_fileHandle);
    // After a rename the old name is gone and unlink finds nothing; after fail() the name is empty
    // and the lock -1, so nothing is done twice.
    removeUploadFile(m_fileName, m_lockHandle); // moved away by the handler, or never finished
}

void HTTPFileRequest::storedUploadFile()
{
    if (m_lockHandle >= 0)
        ::close(m_lockHandle);
    m_lockHandle = -1;
}

void HTTPFileRequest::removeUploadFile(std::string& path, int& lockFd)
{
    // Removed while still held, so that no clean-up meets it unheld.
    if (!path.empty())
        ::unlink(path.c_str());
    path.clear();
    if (lockFd >= 0)
        ::close(lockFd);
    lockFd = -1;
}

// Only a name already taken leads to another attempt, with a new UUID; other errors end the loop
// at once. path is written only on success, and the caller then owns both descriptors.
int HTTPFileRequest::createUploadFile(const std::string& folderIn, std::string& path, int& lockFd, ZVError* error)
{
    std::string folder = folderIn;
    if (folder.empty())
    {
        try
        {
            folder = pf::Paths::temporary();
        }
        catch (const CsException&)
        {
            if (error)
                *error = httpRequestError(500);
            return -1;
        }
    }
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        std::string candidate = folder + "/" + kUploadPrefix + zvplatform::PlatformString::uuid().STLString();
        int fd = part_files::createLockedPartFile(candidate, O_WRONLY, 0600);
        if (fd >= 0)
        {
            // The lock belongs to the open file, which the second
            // descriptor keeps open.
            lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (lockFd < 0)
            {
                ::unlink(candidate.c_str());
                ::close(fd);
                if (error)
                    *error = httpRequestError(500);
                return -1;
            }
            path = candidate;
            return fd;
        }
        if (errno != EEXIST)
        {
            if (error)
                *error = httpRequestError(errno == ENOSPC || errno == EDQUOT ? 507 : 500);
            return -1;
        }
    }
    if (error)
        *error = httpRequestError(500);
    return -1;
}

bool HTTPFileRequest::closeUploadFile(int& fd, ZVError* error)
{
    if (fd < 0)
        return true;
    // close can report a write error that write did not, so its result decides whether the upload
    // is whole. fd is cleared either way, so that it is not closed twice.
    const int r = ::close(fd);
    fd = -1;
    if (r != 0)
    {
        if (error)
            *error = httpRequestError(507);
        return false;
    }
    return true;
}

// The reader stays, perhaps complete, but the empty name keeps isComplete() false and the closed
// descriptor makes later appends return at once.
void HTTPFileRequest::fail(ZVError*)
{
    if (m_fileHandle >= 0)
        ::close(m_fileHandle);
    m_fileHandle = -1;
    removeUploadFile(m_fileName, m_lockHandle);
}

void HTTPFileRequest::beginBody(const HTTPBodyContext& context, ZVError* error)
{
    if (!isChunked() && uint64_t(m_contentLength) > context.maxUploadBytes)
    {
        if (error)
            *error = httpRequestError(413);
        return;
    }
    m_fileHandle = createUploadFile(context.uploadFolder, m_fileName, m_lockHandle, error);
    if (m_fileHandle < 0)
        return;
    if (isChunked())
        m_reader = std::make_unique<HTTPFileRequestChunkedReader>(m_fileHandle, context.maxUploadBytes);
    else
        m_reader = std::make_unique<HTTPFileRequestNormalReader>(m_fileHandle, context.maxUploadBytes, m_contentLength);
    // With "Content-Length: 0" the reader is complete before any byte arrives, so the file is
    // closed here without an append.
    if (m_reader->isComplete() && !closeUploadFile(m_fileHandle, error))
        fail(error);
}

bool HTTPFileRequest::isComplete() const
{
    return m_reader && m_reader->isComplete() && m_fileHandle < 0 && !m_fileName.empty();
}

void HTTPFileRequest::appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error)
{
    if (!m_reader || m_fileHandle < 0)
        return;
    // A local error shows that the reader failed even when the caller passes none; code 0 stands
    // for no failure.
    ZVError failure;
    failure.code = 0;
    m_reader->appendBytesWithInputBuffer(buffer, &failure);
    if (failure.code)
    {
        fail(nullptr);
        if (error)
            *error = failure;
        return;
    }
    if (m_reader->isComplete() && !closeUploadFile(m_fileHandle, error))
        fail(nullptr);
}
