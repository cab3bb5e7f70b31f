#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "apps/shell/helpers/PartFiles.h"
#include "apps/wifi-server/http/HTTPRequest.h"

// Writes a body into the request's upload file. Every write is checked: a
// file that does not take the bytes ends the request with 507.
class HTTPFileRequestReader
{
public:
    HTTPFileRequestReader(int fd, uint64_t maxBytes) : fileHandle_(fd), maxBytes_(maxBytes) {}
    virtual ~HTTPFileRequestReader() = default;
    virtual bool isComplete() const { return false; }
    virtual void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error)
    {
        (void)buffer, (void)error;
    }
    // Writes all count bytes; false with the error set when it cannot (507,
    // or 413 past the upload limit).
    bool appendFileWithBytes(const uint8_t* bytes, uint32_t count, ZVError* error);
    uint64_t bytesWritten() const { return bytesWritten_; }

protected:
    int fileHandle_;
    uint64_t maxBytes_;
    uint64_t bytesWritten_ = 0;
};

// "Content-Length" bytes, as they come.
class HTTPFileRequestNormalReader : public HTTPFileRequestReader
{
public:
    HTTPFileRequestNormalReader(int fd, uint64_t maxBytes, int64_t contentLength)
        : HTTPFileRequestReader(fd, maxBytes), contentLength_(contentLength)
    {
    }
    bool isComplete() const override { return int64_t(bytesWritten_) == contentLength_; }
    void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error) override;

private:
    int64_t contentLength_;
};

// The chunked transfer coding: a size line (hexadecimal in either case, an
// extension after ";" ignored), the chunk's bytes and their CR LF, until a
// chunk of size 0 and the trailer fields up to the empty line. A size line
// that is not hexadecimal or above 2^63 - 1, or a chunk not closed by CR LF,
// is answered 400.
class HTTPFileRequestChunkedReader : public HTTPFileRequestReader
{
public:
    using HTTPFileRequestReader::HTTPFileRequestReader;
    bool isComplete() const override { return state_ == State::Done; }
    void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error) override;
    // The size of the next size line when a complete one is there; -1
    // when not (yet), -2 for a bad line.
    int64_t getChunkSizeFromInputBuffer(InputBuffer& buffer);

private:
    enum class State
    {
        SizeLine,
        Data,
        DataEnd,
        Trailer,
        Done,
    };
    State state_ = State::SizeLine;
    int64_t currentChunkSize_ = -1;
    int64_t currentChunkBytesWritten_ = 0;
    size_t trailerFields_ = 0;
};

// A request whose body goes into a new upload file in the folder the
// handler names: ".zv-upload-UUID", made with O_CREAT|O_EXCL|O_NOFOLLOW and
// mode 0600, so that the handler can rename it over its target. The file is
// a part file: its writer's lock is held from its creation until the
// handler has stored it or the request removes it, so that nothing that
// removes or moves a folder takes an upload in flight along, and a clean-up
// takes only the files of a server that died. A body above the upload limit
// is answered 413 (by "Content-Length" before any byte is read, and while
// de-chunking). Whatever file is still there when the request goes (never
// completed, failed, or left by the handler) is removed.
class HTTPFileRequest : public HTTPRequest
{
public:
    static constexpr const char* kUploadPrefix = part_files::kUploadPrefix;

    using HTTPRequest::HTTPRequest;
    ~HTTPFileRequest() override;
    void beginBody(const HTTPBodyContext& context, ZVError* error) override;
    bool isComplete() const override;
    void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error) override;
    // The upload file's absolute path.
    const std::string& fileName() const { return m_fileName; }
    uint64_t bytesWritten() const { return m_reader ? m_reader->bytesWritten() : 0; }

    // The handler has renamed the upload file into place: the file no
    // longer bears its part name, and its lock goes.
    void storedUploadFile();

    // Creates a new upload file in the folder (the temporary folder when
    // empty), its writer's lock taken: its path and open descriptor, or -1
    // with the error set. lockFd receives a second descriptor that holds the
    // lock once the first is closed (closeUploadFile), until it is closed
    // itself (removeUploadFile, or once the file is stored).
    static int createUploadFile(const std::string& folder, std::string& path, int& lockFd, ZVError* error);
    // Closes the descriptor, checking that the file took everything.
    static bool closeUploadFile(int& fd, ZVError* error);
    // Removes the upload file at the path, when there is one, and then lets
    // its lock go; both are cleared.
    static void removeUploadFile(std::string& path, int& lockFd);

private:
    void fail(ZVError* error);

    std::string m_fileName;
    int m_fileHandle = -1;
    int m_lockHandle = -1;
    std::unique_ptr<HTTPFileRequestReader> m_reader;
};
