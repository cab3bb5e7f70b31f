#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

class RVRepositoryItem;

extern const char* const kRVCRLF;                            // "\r\n"
extern const char* const kContentTypeHttpHeaderFieldName;    // "Content-Type"
extern const char* const kContentDispositionHeaderFieldName; // "Content-Disposition"
extern const char* const kContentLengthHttpHeaderFieldName;  // "Content-Length"

// Writes a multipart/form-data body into a new file of the process's
// private temporary folder (named by a fresh UUID, created exclusively with
// mode 0600): an optional JSON part, one part per local file ("file1",
// "file2"... in the order given), then the closing delimiter. File contents
// are copied in 16 KiB pieces, never held whole. The boundary is drawn at
// random for each encoder, so no document can hold it by chance; the
// service reads it from the request's content type. The encoder never
// removes a body file: its user does, once the body is no longer needed.
class RVMultipartFormEncoder
{
public:
    RVMultipartFormEncoder();
    // With a fixed boundary (tests that compare bodies byte for byte).
    explicit RVMultipartFormEncoder(std::string boundary) : m_boundary(std::move(boundary)) {}

    const std::string& mimeBoundary() const { return m_boundary; }
    // The latest body file; empty before the first encoding.
    const std::string& tempFileName() const { return m_tempFileName; }
    // The size of the latest body file, read from the file system.
    uint64_t contentLength() const;

    // The body of the local items (their absolutePath and fileUTI) after
    // the JSON part (when json is given): the body file's path, or none with
    // *error set (a local file that cannot be opened or read, a write that
    // fails; nothing is left behind then).
    std::optional<std::string> encodeToTempFileForFiles(const std::vector<pf::Ref<RVRepositoryItem>>& files,
                                                        const std::string* json, ZVError* error);

    // The name for a "Content-Disposition" value: every UTF-16 unit outside
    // 7-bit ASCII, and the quotation mark, CR and LF, as "&#N;" (a character
    // beyond the basic plane gives two references).
    static std::string fileNameEncodedForContentDisposition(const std::u16string& name);

    // Overwrites the first bytes of a body file (its JSON part, which holds
    // the session token and account credentials) with zeros, then removes
    // it. Errors are ignored.
    static void wipeAndRemoveBodyFile(const std::string& path, uint64_t secretBytes);

private:
    std::string m_boundary;
    std::string m_tempFileName;
};
