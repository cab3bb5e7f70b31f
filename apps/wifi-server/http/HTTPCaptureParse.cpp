/*
 * Drives a real HTTPConnection from memory and turns what it does into text. The bytes go in
 * through CaptureStream, piece by piece; CapturePrinter stands as the connection's delegate and
 * appends each completed request to the output, then answers it or passes it to the handler. The
 * answers the connection writes are gathered in the stream and listed after the input has been
 * used up. Since no socket raises events here, httpParseCapture() calls readRequest() itself and
 * runs the main run loop between reads, which is where answers are written and paused reading
 * resumes.
 */
#include "apps/wifi-server/http/HTTPCaptureParse.h"

#include "apps/wifi-server/http/HTTPConnection.h"
#include "apps/wifi-server/http/HTTPDataRequest.h"
#include "apps/wifi-server/http/HTTPFileRequest.h"
#include "apps/wifi-server/http/HTTPMultipartRequest.h"
#include "apps/wifi-server/http/HTTPRequestFactory.h"
#include "apps/wifi-server/http/HTTPResponse.h"
#include "apps/wifi-server/http/HTTPServer.h"
#include "platform/runtime/PfRunLoop.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A stream whose reads deliver the piece given last; writes are kept.
class CaptureStream : public pf::SocketStream
{
public:
    CaptureStream() = default;
    // The handler is dropped: httpParseCapture() plays the part of the event source.
    void open(Handler) override {}
    ssize_t read(uint8_t* buffer, size_t length) override
    {
        // A piece may take several reads, so m_used marks how far it has been delivered; a used-up
        // piece gives 0 bytes.
        const size_t n = std::min(length, m_piece.size() - m_used);
        std::copy(m_piece.begin() + m_used, m_piece.begin() + m_used + n, buffer);
        m_used += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const uint8_t* bytes, size_t length) override
    {
        written.append(reinterpret_cast<const char*>(bytes), length);
        return static_cast<ssize_t>(length);
    }
    bool hasSpaceAvailable() const override { return true; }
    // The end of the input is told by an EndEncountered event from httpParseCapture(), not by the
    // stream.
    bool atEnd() const override { return false; }
    void pauseReading(bool) override {}
    // Only the flag changes, so what was written can still be listed after the connection has
    // closed.
    void close() override { closed = true; }
    void closeAfterLingering(double, size_t) override { close(); }

    void feed(const uint8_t* data, size_t n)
    {
        m_piece.assign(data, data + n);
        m_used = 0;
    }
    size_t left() const { return m_piece.size() - m_used; }

    std::string written;
    bool closed = false;

private:
    std::vector<uint8_t> m_piece;
    size_t m_used = 0;
};

// The backslash is escaped as well ("\" becomes "\x5C"), so an escape in the output cannot be
// confused with the same characters in the input. Line breaks become "\x0D" and "\x0A", which
// keeps each printed field on its own line.
std::string escaped(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
    {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += char(c);
        else
        {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string sha256(const uint8_t* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned i = 0; i < length; ++i)
    {
        snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// "file SIZE bytes sha256 HEX" of an upload file.
std::string fileLine(const std::string& path)
{
    std::string bytes;
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. A file that does not open
    // is printed with 0 bytes and the digest of empty input.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0)
    {
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            bytes.append(buf, size_t(n));
        ::close(fd);
    }
    return "file " + std::to_string(bytes.size()) + " bytes sha256 " +
           sha256(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class CapturePrinter : public HTTPServerConnectionDelegate
{
public:
    CapturePrinter(std::string& out, std::string folder, HTTPServerHandler* handler)
        : m_out(out), m_folder(std::move(folder)), m_handler(handler)
    {
    }

    // Everything is printed before the request is answered, while it still holds its body or
    // upload file. A request answered early from its headers does not come here: the connection
    // drops its body without reporting it.
    void httpConnectionDidRecieveHttpRequest(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request) override
    {
        ++m_count;
        m_out += "request " + std::to_string(m_count) + ": " + escaped(request->method()) + " " + escaped(request->url()) + " " +
                 escaped(request->version()) + "\n";
        for (const auto& h : request->headersDictionary())
            m_out += "  header " + escaped(h.first) + ": " + escaped(h.second) + "\n";
        if (auto* data = dynamic_cast<HTTPDataRequest*>(request.get()))
            m_out += "  body " + std::to_string(data->bodyData().size()) + " bytes\n";
        else if (auto* file = dynamic_cast<HTTPFileRequest*>(request.get()))
            m_out += "  " + fileLine(file->fileName()) + "\n";
        else if (auto* form = dynamic_cast<HTTPMultipartRequest*>(request.get()))
        {
            size_t n = 0;
            for (const auto& part : form->contentParts())
            {
                m_out += "  part " + std::to_string(++n) + "\n";
                for (const auto& h : part.headers)
                    m_out += "    header " + escaped(h.first) + ":" + escaped(h.second) + "\n";
                if (part.fileName)
                    m_out += "    " + fileLine(*part.fileName) + "\n";
                else
                    m_out += "    data " + std::to_string(part.data.size()) + " bytes\n";
            }
        }
        else if (auto* unknown = dynamic_cast<HTTPUnknownRequest*>(request.get()))
            m_out += "  skipped " + std::to_string(unknown->bodyDataRead()) + " bytes\n";
        if (m_handler)
        {
            m_handler->handleRequest(request, connection);
            return;
        }
        auto response = pf::make<HTTPDataResponse>(request, 200);
        response->setBodyData(std::nullopt);
        connection.handleResponse(response);
    }
    pf::Ref<HTTPRequest> createNewHttpRequestFromInputBuffer(InputBuffer& buffer, ZVError* error) override
    {
        return m_factory.createNewHttpRequestFromInputBuffer(buffer, error);
    }
    // The folder is set first, so a handler can replace it in the context. Without a handler the
    // null result lets the body be read; a response returned here answers the request before its
    // body.
    pf::Ref<HTTPResponse> httpConnectionDidReceiveHeaders(HTTPConnection& connection, const pf::Ref<HTTPRequest>& request,
                                                         HTTPBodyContext& context) override
    {
        context.uploadFolder = m_folder;
        return m_handler ? m_handler->handleHeadersRequest(request, connection, context) : nullptr;
    }

private:
    std::string& m_out;
    std::string m_folder;
    HTTPServerHandler* m_handler;
    HTTPRequestFactory m_factory;
    size_t m_count = 0;
};

// The status lines of the answers the connection wrote other than the
// printer's own (200, all without body).
void listAnswers(const std::string& written, std::string& out)
{
    size_t at = 0;
    while (at < written.size())
    {
        const size_t end = written.find("\r\n\r\n", at);
        const size_t line = written.find("\r\n", at);
        const std::string status = written.substr(at, line - at);
        if (status.compare(0, 13, "HTTP/1.1 200 ") != 0)
            out += "answer " + status.substr(std::min<size_t>(status.size(), 9)) + "\n";
        if (end == std::string::npos)
            break;
        at = end + 4;
    }
}

} // namespace

std::string httpParseCapture(const uint8_t* data, size_t size, size_t chunk, const std::string& uploadFolder,
                             HTTPServerHandler* handler, std::string* wire)
{
    std::string out;
    // A chunk of 0 means one piece with the whole input. It must not stay 0, or the loop below
    // would feed empty pieces and not advance.
    if (chunk == 0)
        chunk = size ? size : 1;
    // The connection holds a plain pointer to the printer, and the printer a reference to the
    // output, so they are declared in this order: the connection goes first, the output last.
    CapturePrinter printer(out, uploadFolder, handler);
    auto stream = pf::make<CaptureStream>();
    auto connection = pf::make<HTTPConnection>(&printer, std::vector<uint8_t>(), stream);
    connection->open(nullptr);
    size_t at = 0;
    while (at < size && connection->isOpen())
    {
        const size_t n = std::min(chunk, size - at);
        stream->feed(data + at, n);
        // A piece the buffer cannot take at once is read as the connection
        // frees room, as a socket would deliver it.
        int idle = 0;
        // One pass without progress is allowed, because the run loop may have made room in the
        // buffer or resumed reading only after that pass's read. Two in a row mean that the
        // connection takes nothing more.
        while (stream->left() && connection->isOpen() && idle < 2)
        {
            const size_t before = stream->left();
            connection->readRequest();
            pf::RunLoop::main().runUntilIdle(); // answers written, paused reading resumed
            idle = stream->left() == before ? idle + 1 : 0;
        }
        // Only the bytes taken count. With 10 bytes and a chunk of 4 the pieces are 4, 4 and 2; a
        // piece left partly unread ends the feeding.
        at += n - stream->left();
        if (stream->left())
            break;
    }
    pf::RunLoop::main().runUntilIdle();
    // Both are noted before the end is signalled, since that event drops a request still arriving
    // and may close the connection.
    const bool ended = !connection->isOpen();
    const bool inside = connection->currentHttpRequest() != nullptr;
    if (connection->isOpen())
        connection->streamHandleEvent(pf::StreamEvent::EndEncountered);
    listAnswers(stream->written, out);
    if (wire)
        *wire = stream->written;
    // The failure comes first because a failed connection is usually closed too; it stays readable
    // after close().
    if (connection->failure())
        out += "end: error " + std::to_string(connection->failure()->code) + "\n";
    else if (ended)
        out += "end: closed by the server\n";
    else if (inside)
        out += "end: input ended inside a request\n";
    else
        out += "end: input ended\n";
    return out;
}
