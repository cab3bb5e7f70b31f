/*
 * Splits a form body into parts while it streams in. beginBody has to run first, since it builds
 * the two delimiter lines that the later steps search for. appendBytesWithInputBuffer then drives
 * a state machine: opening delimiter, part header and part content in turn, then the epilogue. The
 * part being read lives in m_current and moves to m_contentParts once its content has ended.
 * m_lastFileHandle is the descriptor that content is written to, while m_locks lists the upload
 * files created until removeUploadFiles clears it.
 */
#include "apps/wifi-server/http/HTTPMultipartRequest.h"

#include "apps/wifi-server/http/HTTPFileRequest.h"
#include "apps/wifi-server/http/InputBuffer.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

const char* const HTTP_MULTIPART_DISPOSITION_FILENAME = "filename";
const char* const HTTP_MULTIPART_PART_FILENAME = "filename";
const char* const HTTP_MULTIPART_PART_DATA = "data";
const char* const HTTP_MULTIPART_PART_DATAFILE = "datafile[]";
const char* const HTTP_MULTIPART_PART_ENCODEDNAMES = "encoded_file_names";

namespace {
// Longer boundaries than this cannot be told from the content in the
// buffer; RFC 2046 allows 70 characters.
constexpr size_t kMaxBoundaryLength = 256;
} // namespace

std::optional<std::string> HTTPMultipartPart::header(const std::string& name) const
{
    for (const auto& h : headers)
        if (h.first == name)
            return h.second;
    return std::nullopt;
}

std::string HTTPMultipartRequest::boundaryFromContentType(const std::string& contentType)
{
    // Walks the pieces between semicolons: for "multipart/form-data; boundary=abc" the second
    // piece, " boundary=abc", yields "abc". The last piece sets start to size + 1, which ends the
    // loop.
    size_t start = 0;
    while (start <= contentType.size())
    {
        size_t end = contentType.find(';', start);
        if (end == std::string::npos)
            end = contentType.size();
        const std::string piece = contentType.substr(start, end - start);
        if (piece.find("boundary") != std::string::npos)
        {
            const size_t eq = piece.find('=');
            if (eq == std::string::npos)
                return std::string();
            const size_t next = piece.find('=', eq + 1);
            return piece.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        }
        start = end + 1;
    }
    return std::string();
}

HTTPMultipartRequest::~HTTPMultipartRequest()
{
    if (m_lastFileHandle >= 0)
        ::close(m_lastFileHandle);
    removeUploadFiles(); // moved away by the handler, or left
}

void HTTPMultipartRequest::storedUploadFile(const std::string& path)
{
    for (auto& lock : m_locks)
        if (lock.first == path && lock.second >= 0)
        {
            ::close(lock.second);
            // The entry itself stays in the list; -1 keeps a second call for the same path from
            // closing the descriptor number again.
            lock.second = -1;
        }
}

void HTTPMultipartRequest::removeUploadFiles()
{
    for (auto& lock : m_locks)
        HTTPFileRequest::removeUploadFile(lock.first, lock.second);
    m_locks.clear();
}

void HTTPMultipartRequest::beginBody(const HTTPBodyContext& context, ZVError* error)
{
    m_context = context;
    const std::string boundary = boundaryFromContentType(valueOfHeader(HTTP_HEADER_CONTENTTYPE).value_or(std::string()));
    if (boundary.empty() || boundary.size() > kMaxBoundaryLength)
    {
        if (error)
            *error = httpRequestError(400);
        return;
    }
    // For the boundary "abc" these are "--abc\r\n" and "--abc--\r\n". They differ right after the
    // boundary text, so neither can match at the other's position.
    m_boundary = "--" + boundary + "\r\n";
    m_finalBoundary = "--" + boundary + "--\r\n";
    m_remaining = m_contentLength;
}

// The parsing steps take bytes out of the buffer through here, so that m_remaining stays in step
// with what was read. Without a Content-Length there is nothing to count down and m_remaining
// stays 0.
void HTTPMultipartRequest::consume(InputBuffer& buffer, uint32_t count)
{
    buffer.skipData(count);
    if (m_hasContentLength)
        m_remaining -= count;
}

bool HTTPMultipartRequest::processMultipartBoundaryFromBuffer(InputBuffer& buffer, uint32_t available)
{
    // The delimiter may arrive in pieces: m_tmpBoundary keeps what earlier calls collected, and
    // only the rest is asked for. With a 7-byte delimiter and 3 bytes collected, at most 4 more
    // are taken.
    const uint32_t want = static_cast<uint32_t>(m_boundary.size() - m_tmpBoundary.size());
    const uint32_t take = std::min(want, available);
    if (!take)
        return false;
    m_tmpBoundary.append(reinterpret_cast<const char*>(buffer.bytes()), take);
    consume(buffer, take);
    if (m_tmpBoundary.size() == m_boundary.size())
    {
        // A block that is not the delimiter is passed over.
        if (m_tmpBoundary.find(m_boundary) != std::string::npos)
            m_state = kPartHeader;
        m_tmpBoundary.clear();
    }
    return true;
}

bool HTTPMultipartRequest::processMultipartHeaderFromBuffer(InputBuffer& buffer, uint32_t available, ZVError* error)
{
    // Until the empty line has arrived nothing is consumed, and the next call searches the block
    // again from its start.
    const uint32_t end = httpSearch(buffer.bytes(), available, "\r\n\r\n");
    if (end == InputBuffer::kNotFound)
        return false;
    const std::string block(reinterpret_cast<const char*>(buffer.bytes()), end);
    consume(buffer, end + 4);
    // Checked before the part is set up, so with 1000 finished parts a further header block gives
    // 413 and no upload file is created for it.
    if (m_contentParts.size() >= HTTPBodyContext::kMaxParts)
    {
        *error = httpRequestError(413);
        return false;
    }
    m_current = HTTPMultipartPart();
    size_t start = 0;
    // The block was cut before its closing CR LF CR LF, so its last line has no line break: stop
    // becomes the block size and start passes it, which ends the loop.
    while (start <= block.size())
    {
        size_t stop = block.find("\r\n", start);
        if (stop == std::string::npos)
            stop = block.size();
        const std::string line = block.substr(start, stop - start);
        start = stop + 2;
        if (line.empty())
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
        {
            *error = httpRequestError(400);
            return false;
        }
        const std::string name = line.substr(0, colon);
        bool replaced = false;
        for (auto& h : m_current.headers)
            if (h.first == name)
            {
                // A repeated field keeps its first position but takes the later value.
                h.second = line.substr(colon + 1);
                replaced = true;
            }
        if (!replaced)
            m_current.headers.emplace_back(name, line.substr(colon + 1));
    }
    if (const auto disposition = m_current.header(HTTP_HEADER_CONTENTDISPOSITION))
        m_isFileContent = disposition->find(HTTP_MULTIPART_DISPOSITION_FILENAME) != std::string::npos;
    if (m_isFileContent)
    {
        std::string path;
        int lockFd = -1;
        m_lastFileHandle = HTTPFileRequest::createUploadFile(m_context.uploadFolder, path, lockFd, error);
        if (m_lastFileHandle < 0)
            return false;
        // Listed as soon as it exists, so that the destructor also removes the file of a part that
        // never finishes. Setting fileName below is what sends the content to the file instead of
        // memory.
        m_locks.emplace_back(path, lockFd);
        m_current.fileName = path;
    }
    m_state = kPartContent;
    return true;
}

bool HTTPMultipartRequest::writeContent(const uint8_t* bytes, uint32_t count, ZVError* error)
{
    if (!count)
        return true;
    // Counted before the limit is tested: a data part of exactly 65536 bytes passes, and one more
    // byte gives 413.
    m_current.size += count;
    if (!m_current.fileName)
    {
        if (m_current.size > HTTPBodyContext::kMaxDataBodyBytes)
        {
            *error = httpRequestError(413);
            return false;
        }
        m_current.data.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    }
    // This total runs over all files of the form and is not reset between parts, unlike
    // m_current.size.
    m_fileBytes += count;
    if (m_fileBytes > m_context.maxUploadBytes)
    {
        *error = httpRequestError(413);
        return false;
    }
    uint32_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done. An interrupted call is
    // repeated; any other error, or a count of 0, ends in 507.
    while (done < count)
    {
        ssize_t n = ::write(m_lastFileHandle, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            *error = httpRequestError(507);
            return false;
        }
        done += static_cast<uint32_t>(n);
    }
    return true;
}

bool HTTPMultipartRequest::finishPart(ZVError* error)
{
    if (m_current.fileName && !HTTPFileRequest::closeUploadFile(m_lastFileHandle, error))
        return false;
    m_contentParts.push_back(std::move(m_current));
    // A moved-from optional still counts as set, so without this reset m_current.fileName would go
    // on looking like an open file part.
    m_current = HTTPMultipartPart();
    return true;
}

bool HTTPMultipartRequest::processMultipartContentFromBuffer(InputBuffer& buffer, uint32_t available, ZVError* error)
{
    const uint8_t* p = buffer.bytes();
    // The earlier of the two delimiter lines.
    const uint32_t next = httpSearch(p, available, m_boundary);
    const uint32_t last = httpSearch(p, available, m_finalBoundary);
    const bool isFinal = last != InputBuffer::kNotFound && (next == InputBuffer::kNotFound || last < next);
    const uint32_t at = isFinal ? last : next;
    if (at != InputBuffer::kNotFound)
    {
        // With "hello\r\n--abc\r\n" in the buffer, at is 7 and content becomes 5. All 14 bytes are
        // consumed, so the next header block starts right after the delimiter. An empty part gives
        // a content of 0, which writeContent accepts.
        uint32_t content = at;
        if (content >= 2 && p[content - 2] == '\r' && p[content - 1] == '\n')
            content -= 2;
        if (!writeContent(p, content, error) || !finishPart(error))
            return false;
        consume(buffer, at + static_cast<uint32_t>(isFinal ? m_finalBoundary.size() : m_boundary.size()));
        if (isFinal)
        {
            // With a Content-Length the body is not over yet. Returning true makes the caller loop
            // once more, and the epilogue completes the request even if no byte is left.
            m_state = kEpilogue;
            if (!m_hasContentLength)
                m_complete = true;
        }
        else
            m_state = kPartHeader;
        return true;
    }
    // Everything that cannot belong to a delimiter line still to come (with
    // the CR LF before it) goes out now.
    const uint32_t keep = static_cast<uint32_t>(m_finalBoundary.size() + 2);
    // For "abc" keep is 11, the final delimiter plus its CR LF. An unfinished delimiter shows at
    // most 10 of those bytes, so it stays whole in the buffer; of 100 bytes, 89 go out. The test
    // also keeps the unsigned subtraction below from wrapping.
    if (available <= keep)
        return false;
    const uint32_t flush = available - keep;
    if (!writeContent(p, flush, error))
        return false;
    consume(buffer, flush);
    return true;
}

void HTTPMultipartRequest::appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error)
{
    // The steps write to this local error without a null check, so the caller may pass none; it
    // also tells the loop when to stop.
    ZVError failure;
    failure.code = 0;
    while (!m_complete && !failure.code)
    {
        uint32_t available = buffer.availableDataLength();
        // Bytes beyond the declared length are hidden from the steps, so a delimiter is searched
        // for only inside this body.
        if (m_hasContentLength)
            available = static_cast<uint32_t>(std::min<int64_t>(available, m_remaining));
        bool progressed = false;
        switch (m_state)
        {
        case kOpeningDelimiter:
            progressed = processMultipartBoundaryFromBuffer(buffer, available);
            break;
        case kPartHeader:
            progressed = processMultipartHeaderFromBuffer(buffer, available, &failure);
            break;
        case kPartContent:
            progressed = processMultipartContentFromBuffer(buffer, available, &failure);
            break;
        case kEpilogue:
            consume(buffer, available);
            m_complete = m_remaining == 0;
            progressed = available > 0;
            break;
        }
        if (!progressed)
            break;
    }
    // Every byte of the body is there and it is still not complete: it never will be.
    if (!failure.code && !m_complete && m_hasContentLength && int64_t(buffer.availableDataLength()) >= m_remaining)
        failure = httpRequestError(400);
    if (failure.code)
    {
        // Only the unfinished part is undone here; files of finished parts stay until
        // removeUploadFiles. Setting the handle to -1 keeps the destructor from closing a number
        // that may by then belong to another file.
        if (m_lastFileHandle >= 0)
            ::close(m_lastFileHandle);
        m_lastFileHandle = -1;
        if (m_current.fileName)
            ::unlink(m_current.fileName->c_str());
        m_current = HTTPMultipartPart();
        if (error)
            *error = failure;
    }
}
