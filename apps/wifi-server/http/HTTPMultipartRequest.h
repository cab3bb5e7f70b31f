#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/wifi-server/http/HTTPRequest.h"

extern const char* const HTTP_MULTIPART_DISPOSITION_FILENAME; // "filename"
extern const char* const HTTP_MULTIPART_PART_FILENAME;        // "filename"
extern const char* const HTTP_MULTIPART_PART_DATA;            // "data"
extern const char* const HTTP_MULTIPART_PART_DATAFILE;        // "datafile[]"
extern const char* const HTTP_MULTIPART_PART_ENCODEDNAMES;    // "encoded_file_names"

// One finished part of a form: its header fields exactly as read (the value
// is what follows the first ":", its blank included), and either the upload
// file that holds its content ("filename" parts) or the content itself.
struct HTTPMultipartPart
{
    HTTPHeaders headers;
    std::optional<std::string> fileName; // the upload file's path
    std::string data;
    uint64_t size = 0; // content bytes
    // The field of exactly that name, or none.
    std::optional<std::string> header(const std::string& name) const;
};

// A multipart/form-data body split into its parts as it arrives. The
// boundary is the text after the first "=" of the "Content-Type" piece that
// holds "boundary" (no quotes removed). A part whose Content-Disposition
// names a "filename" goes into an upload file in the handler's folder,
// every other part into memory (at most 64 KiB each, at most 1000 parts,
// the files together at most the upload limit: beyond, 413). The line break
// before a delimiter line belongs to the delimiter. With a
// "Content-Length" the body is exactly that long (the bytes after the
// closing delimiter are skipped; a body that ends without it is answered
// 400); without one it ends at the closing delimiter.
class HTTPMultipartRequest : public HTTPRequest
{
public:
    using HTTPRequest::HTTPRequest;
    ~HTTPMultipartRequest() override;
    void beginBody(const HTTPBodyContext& context, ZVError* error) override;
    bool isComplete() const override { return m_complete; }
    void appendBytesWithInputBuffer(InputBuffer& buffer, ZVError* error) override;
    const std::vector<HTTPMultipartPart>& contentParts() const { return m_contentParts; }
    // The handler has renamed the part's upload file (its path) into place:
    // its lock goes. Each upload file is held from its creation until then,
    // or until it is removed.
    void storedUploadFile(const std::string& path);
    // Removes every upload file still there, and lets their locks go.
    void removeUploadFiles();
    // The boundary as read from "Content-Type" (empty when none).
    static std::string boundaryFromContentType(const std::string& contentType);

private:
    enum State
    {
        kOpeningDelimiter = 0,
        kPartHeader = 1,
        kPartContent = 2,
        kEpilogue = 3,
    };
    // Each answers whether it consumed or finished anything.
    bool processMultipartBoundaryFromBuffer(InputBuffer& buffer, uint32_t available);
    bool processMultipartHeaderFromBuffer(InputBuffer& buffer, uint32_t available, ZVError* error);
    bool processMultipartContentFromBuffer(InputBuffer& buffer, uint32_t available, ZVError* error);
    bool writeContent(const uint8_t* bytes, uint32_t count, ZVError* error);
    bool finishPart(ZVError* error);
    void consume(InputBuffer& buffer, uint32_t count);

    HTTPBodyContext m_context;
    std::vector<HTTPMultipartPart> m_contentParts;
    int m_state = kOpeningDelimiter;
    std::string m_boundary;      // "--B\r\n"
    std::string m_finalBoundary; // "--B--\r\n"
    std::string m_tmpBoundary;
    HTTPMultipartPart m_current;
    int m_lastFileHandle = -1;
    // Each upload file's path and the descriptor that holds its lock.
    std::vector<std::pair<std::string, int>> m_locks;
    bool m_isFileContent = false;
    bool m_complete = false;
    int64_t m_remaining = 0; // body bytes still to come, with a Content-Length
    uint64_t m_fileBytes = 0;
};
