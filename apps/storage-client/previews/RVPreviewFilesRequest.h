#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/storage-client/previews/LocalFilePreviewHandler.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class Image;
using ImageRef = std::shared_ptr<const Image>;
} // namespace pf
class RVRepositoryItem;

// A format error of the preview response: its name ("Incorrect response
// from server") and reason; the request fails with "NAME: REASON".
struct RVPreviewFormatError
{
    std::string name;
    std::string reason;
};

// One page record of the response's JSON part ("name", "status", "uri")
// and the picture decoded for it, once one is.
struct RVPreviewPage
{
    pf::Value::Dictionary record;
    pf::ImageRef image;
    std::string text(const char16_t* key) const;
    std::string name() const { return text(u"name"); }
    std::string status() const { return text(u"status"); }
    std::string uri() const { return text(u"uri"); }
};

// The records not delivered as pictures: a "done" one under its "name",
// any other under its "uri" (a later record of the same key replaces an
// earlier one).
class RVPreviewPagesResponse : public pf::Object
{
public:
    std::map<std::string, RVPreviewPage> pages;
};

// The streamed reader of a preview batch's multipart/mixed body: the first
// part a JSON list of page records, then one PNG part per finished page
// named by its "Content-Description". Nothing is consumed until a whole
// boundary line (or the blank line after a part's header) is buffered;
// every complete part is handled as soon as it is. The buffer keeps the
// unconsumed bytes and at most 10 KiB of consumed ones. Bounds: a boundary
// of at most 200 bytes, parts of at most 16 MiB (the JSON part 1 MiB,
// headers 64 KiB), at most 1,000 parts; pictures above 64 megapixels are
// not decoded. Errors are thrown as RVPreviewFormatError.
class RVPreviewMultipartReader
{
public:
    static constexpr size_t kMaxBoundaryBytes = 200;
    static constexpr size_t kMaxPartBytes = 16 * 1024 * 1024;
    static constexpr size_t kMaxJsonBytes = 1024 * 1024;
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxParts = 1000;
    static constexpr uint64_t kMaxPixels = kLocalFilePreviewMaxPixels;
    static constexpr size_t kTruncateAfter = 10240;

    // The boundary value of a "Content-Type" (the first ";" piece holding
    // "boundary", after its first "=" up to a second one); empty when there
    // is none or it is longer than kMaxBoundaryBytes.
    static std::string boundaryFromContentType(const std::string& contentType);

    explicit RVPreviewMultipartReader(const std::string& boundaryValue);

    // Called for each picture decoded, with its record (the picture in it).
    std::function<void(const RVPreviewPage&)> onPreview;

    void append(const uint8_t* data, size_t size);
    int state() const { return m_state; }
    const std::string& boundaryLine() const { return m_boundary; }
    const std::string& finalBoundaryLine() const { return m_finalBoundary; }
    std::map<std::string, RVPreviewPage>& uploadedFiles() { return m_uploadedFiles; }
    size_t bufferedBytes() const { return m_data.size(); }

    static std::map<std::string, std::string> processHeader(const uint8_t* data, size_t size);

private:
    void run();
    bool findBoundary();
    bool findDoubleLineBreak();
    void processData(size_t begin, size_t end);
    void addFileListItemsFromJsonData(const uint8_t* data, size_t size);
    void processBinaryData(const uint8_t* data, size_t size);
    void truncateDataIfNeeded();
    size_t search(const std::string& needle, size_t from) const;

    std::string m_boundary;      // "--VALUE\r\n"
    std::string m_finalBoundary; // "--VALUE--\r\n"
    std::vector<uint8_t> m_data;
    size_t m_currentOffset = 0;
    size_t m_scanFrom = 0; // no boundary line starts before this (from m_currentOffset on)
    int m_state = 0;
    size_t m_parts = 0;
    std::map<std::string, std::string> m_currentHeader;
    std::map<std::string, RVPreviewPage> m_uploadedFiles;
};

// The reader's entry function (the tests and the fuzz target): the body as
// it arrives in pieces of chunk bytes (0: at once) for the "Content-Type".
// False with the error's "NAME: REASON" (or "Incorrect response header")
// in *why; else the records left over, the previews delivered in order.
bool RVReadPreviewMultipart(const std::string& contentType, const uint8_t* data, size_t size, size_t chunk,
                            std::vector<RVPreviewPage>* previews, std::map<std::string, RVPreviewPage>* leftover,
                            std::string* why);

// The previews of a list of remote items at one size, from the service's
// "/previewer/covers" as one POST whose JSON body ("size" as HEIGHTxWIDTH,
// "format", "source": the items' mediaset, "token", "uagent") goes out from
// a body file of the private temporary folder, removed (wiped) on every
// outcome. Its delegate hears "began" at the headers, a progress of 0 per
// decoded preview (lastDownloadedPreview holds it), then completed with
// the records left over (RVPreviewPagesResponse) or failed.
class RVPreviewFilesRequest : public RVServerRequest
{
public:
    RVPreviewFilesRequest(const pf::Ref<RVServer>& server, std::string urlString,
                          const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                          std::vector<pf::Ref<RVRepositoryItem>> items, uint32_t width, uint32_t height);
    ~RVPreviewFilesRequest() override;

    const std::vector<pf::Ref<RVRepositoryItem>>& items() const { return m_items; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    std::string jsonString() const;
    const RVPreviewPage& lastDownloadedPreview() const { return m_lastDownloadedPreview; }
    const std::string& bodyFilePath() const { return m_bodyPath; }

    void updateURLRequest(pf::UrlRequest& request) override;
    void connectionDidReceiveResponse(pf::UrlConnection& c, const pf::UrlResponse& r) override;
    void connectionDidReceiveData(pf::UrlConnection& c, const uint8_t* data, size_t size) override;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
    void handleResponseWithServerError(pf::UrlConnection* connection) override;
    void handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error) override;
    void cancel() override;

private:
    void failAndCancel(const ZVError& error);
    void removeBodyFile();

    std::vector<pf::Ref<RVRepositoryItem>> m_items;
    uint32_t m_width, m_height;
    std::unique_ptr<RVPreviewMultipartReader> m_reader;
    RVPreviewPage m_lastDownloadedPreview;
    std::string m_bodyPath;
    uint64_t m_bodyBytes = 0;
    ZVError m_bodyError;
    bool m_failed = false;
};

// The document types the service previews: its "types" (MIME types)
// turned into type identifiers in order (every identifier of each type,
// duplicates kept); the response is an RVPreviewInputTypesResponse.
class RVPreviewInputTypesRequest : public RVServerRequest
{
public:
    using RVServerRequest::RVServerRequest;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;
};

class RVPreviewInputTypesResponse : public pf::Object
{
public:
    std::vector<std::string> types;
};

// One PNG for a JSON description given by its creator, POSTed as the body;
// the response is the picture (RVImageResponse).
class RVPreviewFileRequest : public RVServerRequest
{
public:
    RVPreviewFileRequest(const pf::Ref<RVServer>& server, std::string urlString,
                         const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                         std::string jsonString);
    const std::string& jsonString() const { return m_json; }
    void updateURLRequest(pf::UrlRequest& request) override;
    void handleSuccessfulConnection(pf::UrlConnection* connection) override;

private:
    std::string m_json;
};

// A picture of preview bytes through the platform's decoders, refused
// above RVPreviewMultipartReader::kMaxPixels before decoding; null when it
// does not decode.
pf::ImageRef RVDecodePreviewImage(const uint8_t* data, size_t size);
