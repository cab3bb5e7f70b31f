/*
 * Fetches previews for a batch of items and decodes the multipart reply while it is still
 * arriving; two smaller requests ask for the supported input types and for a single picture.
 * Received bytes go to the reader, which alternates between looking for a boundary and for the end
 * of a part's header. JSON parts file page records under a key, and a later PNG part with that key
 * takes its record out and hands it to onPreview, so the JSON has to come first. Records left at
 * the end become the response. Malformed input is thrown as RVPreviewFormatError, which the
 * callers of append turn into an error.
 */
#include "apps/storage-client/previews/RVPreviewFilesRequest.h"

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/server/RVMultipartFormEncoder.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVServerJSONUtils.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "platform/foundation/PlatformString.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgImage.h"
#include "platform/network/PfJson.h"
#include "platform/network/PfUrlConnection.h"
#include "platform/network/PfUrlRequest.h"
#include "platform/ui/PfImage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kPreviewFormatErrorName = "Incorrect response from server";
const char* const kPreviewRequestContentType = "application/json; name=com.zv.rv.server.request";

// Throwing lets a nested parsing step abandon the whole read, and noreturn spares the callers a
// return after it.
[[noreturn]] void previewFormatError(const std::string& reason)
{
    throw RVPreviewFormatError{kPreviewFormatErrorName, reason};
}

std::string previewTrim(const std::string& s)
{
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return std::string();
    // A non-blank character exists at this point, so the second search cannot fail. For " x " both
    // searches give 1 and the length is 1 - 1 + 1 = 1.
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string previewLower(std::string s)
{
    // ASCII letters only, independent of the locale; the bytes of multi-byte UTF-8 characters pass
    // unchanged.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool previewIsUtf8(const uint8_t* data, size_t size)
{
    std::u16string units;
    // The converted text is thrown away; only whether the conversion succeeds matters.
    return zvplatform::utf::Utf8ToUtf16(reinterpret_cast<const char*>(data), size, units);
}

ZVError previewClientError(const std::string& description)
{
    std::u16string units;
    zvplatform::utf::Utf8ToUtf16(description.data(), description.size(), units);
    return ZVError::errorWithDomain(kRVServerConnectErrorDomain, -1, units, std::nullopt);
}

} // namespace

// A missing key and a value that is not text both give an empty string. A caller that must tell
// absent from empty has to look in the record itself.
std::string RVPreviewPage::text(const char16_t* key) const
{
    const auto it = record.find(key);
    return it != record.end() && it->second.kind() == pf::Value::Kind::String
               ? zvplatform::utf::Utf16ToUtf8(it->second.string())
               : std::string();
}

pf::ImageRef RVDecodePreviewImage(const uint8_t* data, size_t size)
{
    int w = 0, h = 0;
    // The size is read and checked before decoding, so a few bytes declaring a huge picture never
    // cause a huge bitmap. The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32.
    if (!data || !size || !pg::Image::peekSize(data, size, w, h) || w < 1 || h < 1 ||
        uint64_t(w) * uint64_t(h) > RVPreviewMultipartReader::kMaxPixels)
        return nullptr;
    pg::ImageRef bitmap = pg::Image::fromData(data, size);
    if (!bitmap || bitmap->width() == 0)
        return nullptr;
    return pf::Image::withBitmap(bitmap);
}

// The reader.

std::string RVPreviewMultipartReader::boundaryFromContentType(const std::string& contentType)
{
    // Walks the pieces between semicolons and takes the first that mentions a boundary:
    // multipart/mixed; boundary="abc" gives abc. Callers treat an empty result as an unusable
    // header.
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
            const size_t second = piece.find('=', eq + 1);
            std::string value = piece.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1);
            // A quoted value (RFC 2046) stands for the text inside the quotes.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // The length limit also bounds the two search strings and the tail that findBoundary
            // scans again for each chunk.
            if (value.empty() || value.size() > kMaxBoundaryBytes)
                return std::string();
            return value;
        }
        start = end + 1;
    }
    return std::string();
}

// For the value abc these are "--abc\r\n" and "--abc--\r\n". With the line end included, "--abcd"
// does not match. The line break in front of a boundary is not part of the match, so it stays at
// the end of the part's bytes.
RVPreviewMultipartReader::RVPreviewMultipartReader(const std::string& boundaryValue)
    : m_boundary("--" + boundaryValue + "\r\n"), m_finalBoundary("--" + boundaryValue + "--\r\n")
{
}

// The states are 0 before the first boundary, 1 in a part's body, 2 in a part's header and 3 after
// the final boundary. onPreview runs inside this call, and malformed input makes it throw.
void RVPreviewMultipartReader::append(const uint8_t* data, size_t size)
{
    if (m_state == 3 || !size)
        return; // after the final boundary, further bytes are ignored
    m_data.insert(m_data.end(), data, data + size);
    run();
}

size_t RVPreviewMultipartReader::search(const std::string& needle, size_t from) const
{
    // The first test keeps the subtraction from wrapping below zero and the iterator within the
    // buffer.
    if (from > m_data.size() || m_data.size() - from < needle.size())
        return std::string::npos;
    const auto begin = m_data.begin() + std::ptrdiff_t(from);
    const auto it = std::search(begin, m_data.end(), needle.begin(), needle.end());
    return it == m_data.end() ? std::string::npos : size_t(it - m_data.begin());
}

void RVPreviewMultipartReader::run()
{
    // One chunk may complete several parts, so the steps repeat until one of them needs more bytes
    // or the final boundary is reached.
    for (;;)
    {
        bool progressed = false;
        if (m_state == 0 || m_state == 1)
            progressed = findBoundary();
        else if (m_state == 2)
            progressed = findDoubleLineBreak();
        if (!progressed || m_state == 3)
            break;
    }
}

bool RVPreviewMultipartReader::findBoundary()
{
    // Starts no earlier than the current part and skips bytes that earlier calls have already
    // ruled out, so small chunks do not cause the whole part to be searched each time.
    const size_t from = std::max(m_currentOffset, m_scanFrom);
    const size_t p = search(m_boundary, from);
    const size_t q = search(m_finalBoundary, from);
    // Whichever boundary comes first decides. With a final boundary at 40 and an ordinary one at
    // 100, the reply ends at 40.
    if (p != std::string::npos && (q == std::string::npos || p < q))
    {
        // Bytes ahead of the first boundary are a preamble and are dropped. Otherwise the part is
        // read in place, so this must happen before the offset moves and the buffer is cut.
        if (m_state != 0)
            processData(m_currentOffset, p);
        m_currentOffset = p + m_boundary.size();
        m_scanFrom = m_currentOffset;
        truncateDataIfNeeded();
        m_state = 2;
        return true;
    }
    if (q != std::string::npos)
    {
        // A final boundary straight after the preamble is a valid reply without parts.
        if (m_state == 1)
            processData(m_currentOffset, q);
        m_currentOffset = q + m_finalBoundary.size();
        m_state = 3;
        m_data.clear();
        m_currentOffset = m_scanFrom = 0;
        return true;
    }
    // No boundary line starts before the last bytes that could begin one.
    const size_t keep = m_finalBoundary.size();
    // For the value abc the final boundary has 9 bytes, so after 1000 bytes without a match the
    // next search starts at 991 and still finds a boundary split between two chunks.
    if (m_data.size() > keep)
        m_scanFrom = std::max(m_currentOffset, m_data.size() - keep);
    const size_t pending = m_data.size() - m_currentOffset;
    // Reached only when no boundary was found, so it limits how much is buffered while waiting for
    // one. The preamble has the same limit as a part.
    if (pending > kMaxPartBytes + m_finalBoundary.size())
        previewFormatError(m_state == 0 ? "Preamble too large" : "Part too large");
    return false;
}

bool RVPreviewMultipartReader::findDoubleLineBreak()
{
    static const std::string kBlankLine("\r\n\r\n");
    const size_t p = search(kBlankLine, std::max(m_currentOffset, m_scanFrom));
    if (p == std::string::npos)
    {
        // Up to three bytes of the blank line may already be here: with 50 bytes buffered the next
        // search starts at 47.
        if (m_data.size() > 3)
            m_scanFrom = std::max(m_currentOffset, m_data.size() - 3);
        if (m_data.size() - m_currentOffset > kMaxHeaderBytes)
            previewFormatError("Part header too large");
        return false;
    }
    // Counted when a header is complete, before the part's body is looked at.
    if (++m_parts > kMaxParts)
        previewFormatError("Too many parts");
    // The fields are copied into a map, so nothing points into the buffer when it is cut below.
    m_currentHeader = processHeader(m_data.data() + m_currentOffset, p - m_currentOffset);
    m_state = 1;
    // Skips the four bytes of the blank line, so the body starts at its first own byte.
    m_currentOffset = p + 4;
    m_scanFrom = m_currentOffset;
    truncateDataIfNeeded();
    return true;
}

std::map<std::string, std::string> RVPreviewMultipartReader::processHeader(const uint8_t* data, size_t size)
{
    // A part without any header line is refused here too, since its size is 0.
    if (!size || !previewIsUtf8(data, size))
        previewFormatError("Failed to parse message header");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // After the last line this is beyond the text's size, which ends the loop.
        start = end + 2;
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string::npos)
            continue;
        // Only the first colon splits, so "A: b:c" gives "b:c" for "A". A repeated name keeps its
        // last value, and names keep their case, so lookups need the exact spelling.
        fields[previewTrim(line.substr(0, colon))] = previewTrim(line.substr(colon + 1));
    }
    return fields;
}

void RVPreviewMultipartReader::processData(size_t begin, size_t end)
{
    const auto it = m_currentHeader.find("Content-Type");
    const std::string type = it == m_currentHeader.end() ? std::string() : it->second;
    // Parameters are cut off and case is ignored: "Image/PNG; name=x" is compared as "image/png".
    // A part with no type becomes an empty string and ends in the error below.
    const std::string media = previewLower(previewTrim(type.substr(0, type.find(';'))));
    if (media == "application/json")
        addFileListItemsFromJsonData(m_data.data() + begin, end - begin);
    else if (media == "image/png")
        processBinaryData(m_data.data() + begin, end - begin);
    else
        previewFormatError("Incorrect content type: " + type);
}

void RVPreviewMultipartReader::addFileListItemsFromJsonData(const uint8_t* data, size_t size)
{
    // Checked before the bytes are copied for the parser.
    if (size > kMaxJsonBytes)
        previewFormatError("JSON part too large");
    const std::optional<pf::Value::Array> values =
        RVServerJSONResponse::parsedJSONArrayFromNetworkData(std::vector<uint8_t>(data, data + size), std::string());
    if (!values || values->empty())
        previewFormatError("Failed to parse JSON data");
    // Anything that is not an object with a "pages" list is skipped without an error, as are
    // entries of that list that are not objects.
    auto addPages = [this](const pf::Value& element) {
        if (element.kind() != pf::Value::Kind::Dictionary)
            return;
        const auto pages = element.dictionary().find(u"pages");
        if (pages == element.dictionary().end() || pages->second.kind() != pf::Value::Kind::Array)
            return;
        for (const pf::Value& record : pages->second.array())
        {
            if (record.kind() != pf::Value::Kind::Dictionary)
                continue;
            RVPreviewPage page;
            page.record = record.dictionary();
            const std::string name = page.name();
            // A finished page that has a name is filed under it, the key that processBinaryData
            // looks for; any other page is filed under its URI. A later record with the same key
            // replaces the earlier one.
            const bool done = record.dictionary().count(u"name") && page.status() == "done";
            // std::move is only a cast here: the key is worked out before the assignment takes the
            // page's contents.
            m_uploadedFiles[done ? name : page.uri()] = std::move(page);
        }
    };
    for (const pf::Value& element : *values)
    {
        // One object per line; a line holding a list of them counts too.
        if (element.kind() == pf::Value::Kind::Array)
            for (const pf::Value& inner : element.array())
                addPages(inner);
        else
            addPages(element);
    }
}

void RVPreviewMultipartReader::processBinaryData(const uint8_t* data, size_t size)
{
    const auto it = m_currentHeader.find("Content-Description");
    const std::string key = it == m_currentHeader.end() ? std::string() : it->second;
    pf::ImageRef image = RVDecodePreviewImage(data, size);
    const auto record = m_uploadedFiles.find(key);
    // A picture that no record announced is ignored; it is not a format error.
    if (record == m_uploadedFiles.end())
        return;
    if (!image)
    {
        // A picture that cannot be decoded takes its record with it, so that page is neither
        // delivered nor among the leftover ones.
        m_uploadedFiles.erase(record);
        return;
    }
    // The page is copied and its record erased before the callback, so uploadedFiles no longer
    // lists a page that is being delivered.
    RVPreviewPage page = record->second;
    page.image = image;
    m_uploadedFiles.erase(record);
    if (onPreview)
        onPreview(page);
}

void RVPreviewMultipartReader::truncateDataIfNeeded()
{
    // Erasing from the front moves all remaining bytes, so it waits until enough has been consumed
    // to be worth it.
    if (m_currentOffset <= kTruncateAfter)
        return;
    m_data.erase(m_data.begin(), m_data.begin() + std::ptrdiff_t(m_currentOffset));
    // Both offsets count from the start of the buffer and have to shift with it; with both at the
    // same position they become 0.
    m_scanFrom = m_scanFrom > m_currentOffset ? m_scanFrom - m_currentOffset : 0;
    m_currentOffset = 0;
}

bool RVReadPreviewMultipart(const std::string& contentType, const uint8_t* data, size_t size, size_t chunk,
                            std::vector<RVPreviewPage>* previews, std::map<std::string, RVPreviewPage>* leftover,
                            std::string* why)
{
    const std::string boundary = RVPreviewMultipartReader::boundaryFromContentType(contentType);
    if (boundary.empty())
    {
        if (why)
            *why = "Incorrect response header";
        return false;
    }
    RVPreviewMultipartReader reader(boundary);
    // Pages are appended as they are decoded, so those ahead of a format error stay in the list
    // even though the result is false.
    reader.onPreview = [previews](const RVPreviewPage& page) {
        if (previews)
            previews->push_back(page);
    };
    try
    {
        // A chunk of 0 feeds everything at once, and the step is never 0. Ten bytes in chunks of 4
        // go in as 4, 4 and 2.
        const size_t step = chunk ? chunk : std::max<size_t>(size, 1);
        for (size_t at = 0; at < size; at += step)
            reader.append(data + at, std::min(step, size - at));
    }
    catch (const RVPreviewFormatError& e)
    {
        if (why)
            *why = e.name + ": " + e.reason;
        return false;
    }
    // Written only on success. Success means that nothing malformed was met; the final boundary is
    // not checked for.
    if (leftover)
        *leftover = reader.uploadedFiles();
    return true;
}

// The batch request.

RVPreviewFilesRequest::RVPreviewFilesRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                             const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info,
                                             std::vector<pf::Ref<RVRepositoryItem>> items, uint32_t width,
                                             uint32_t height)
    : RVServerRequest(server, std::move(urlString), delegate, info), m_items(std::move(items)), m_width(width),
      m_height(height)
{
}

RVPreviewFilesRequest::~RVPreviewFilesRequest()
{
    // Covers a request released before any of its end paths ran, so the file with the token does
    // not outlive it.
    removeBodyFile();
}

std::string RVPreviewFilesRequest::jsonString() const
{
    pf::Value::Dictionary body;
    // The height comes first: 200 wide and 100 high is sent as "100x200".
    const std::string size = std::to_string(m_height) + "x" + std::to_string(m_width);
    body[u"size"] = pf::Value(std::u16string(size.begin(), size.end()));
    body[u"format"] = pf::Value(u"image/png");
    body[u"source"] = RVServerJSONUtils::mediasetForItems(m_items, nullptr, nullptr);
    // The server may be gone by now; the body then carries an empty token and an empty dictionary.
    const pf::Ref<RVServer> s = server();
    body[u"token"] = pf::Value(s ? s->sessionToken() : std::u16string());
    body[u"uagent"] = s ? s->userAgentDictionary() : pf::Value(pf::Value::Dictionary());
    return pf::Json::write(pf::Value(std::move(body)));
}

// May be called repeatedly: the path is cleared after the first removal, and later calls return at
// once. The various end paths rely on this and do not track who removed the file.
void RVPreviewFilesRequest::removeBodyFile()
{
    if (m_bodyPath.empty())
        return;
    RVMultipartFormEncoder::wipeAndRemoveBodyFile(m_bodyPath, m_bodyBytes);
    m_bodyPath.clear();
    m_bodyBytes = 0;
}

void RVPreviewFilesRequest::updateURLRequest(pf::UrlRequest& request)
{
    request.setHttpMethod("POST");
    request.setValueForHttpHeaderField(kPreviewRequestContentType, kContentTypeHttpHeaderFieldName);
    // The request can be prepared again for another attempt, so the previous attempt's file and
    // error are cleared first.
    removeBodyFile();
    m_bodyError = ZVError();
    std::string json;
    try
    {
        json = jsonString();
    }
    catch (const CsException&)
    {
        // An empty text means that no file is opened below, which leads to the same failure as a
        // file that cannot be created.
        json.clear();
    }
    // The body (it holds the session token) goes out from a file of its own.
    int fd = -1;
    std::string path;
    try
    {
        const zvplatform::PlatformString uuid = zvplatform::PlatformString::uuid();
        if (!uuid.isNone() && !json.empty())
        {
            path = ORX::TemporaryFolder() + "/preview-" + zvplatform::utf::Utf16ToUtf8(uuid.units()) + ".json";
            // O_EXCL and O_NOFOLLOW make the call fail if anything, even a link, already has this
            // name; mode 0600 lets only the owner read the token.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
    }
    catch (const CsException&)
    {
        fd = -1;
    }
    bool ok = fd >= 0;
    size_t written = 0;
    while (ok && written < json.size())
    {
        // A write may take fewer bytes than asked or be interrupted by a signal, so the loop goes
        // on from what was written.
        const ssize_t n = ::write(fd, json.data() + written, json.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            written += size_t(n);
    }
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    // Recorded even when writing failed, so that removeBodyFile below also deletes a partly
    // written file.
    if (fd >= 0)
    {
        m_bodyPath = path;
        m_bodyBytes = json.size();
    }
    // The text holds the session token, so it is overwritten once it is no longer needed. Its
    // length was stored before and does not change.
    std::fill(json.begin(), json.end(), '\0');
    if (!ok)
    {
        removeBodyFile();
        // Kept for handleConnectionFailure, which reports it in place of the connection's own
        // error.
        m_bodyError = RVClientError(-1, u"Server Error");
        request.setUrl(std::string());
        return;
    }
    request.setValueForHttpHeaderField(std::to_string(written), kContentLengthHttpHeaderFieldName);
    request.setHttpBodyFile(m_bodyPath, int64_t(written));
}

void RVPreviewFilesRequest::failAndCancel(const ZVError& error)
{
    if (m_failed)
        return;
    // Set before anything else, so data that still arrives and a normal end of the connection are
    // ignored and the failure is reported once.
    m_failed = true;
    // The callers get here with no reader call in progress, since an exception has already left
    // append; destroying the reader is therefore possible.
    m_reader.reset();
    removeBodyFile();
    // The delegate may drop its last reference during the notification, and cancel still has to
    // run on this object.
    const pf::Ref<pf::Object> keep = shared_from_this();
    notifyDelegateThatRequestFailedWithError(error);
    cancel();
}

void RVPreviewFilesRequest::connectionDidReceiveResponse(pf::UrlConnection& c, const pf::UrlResponse& r)
{
    RVServerRequest::connectionDidReceiveResponse(c, r);
    // For any other status no reader is made, and the body goes to the base class as an ordinary
    // reply.
    if (r.statusCode != 200 && r.statusCode != 206)
        return;
    std::string contentType;
    // Field names are compared without regard to case; if the field is repeated, the last value is
    // used.
    for (const auto& field : r.headerFields)
        if (previewLower(field.first) == "content-type")
            contentType = field.second;
    const std::string boundary = RVPreviewMultipartReader::boundaryFromContentType(contentType);
    if (boundary.empty())
    {
        failAndCancel(previewClientError("Incorrect response header"));
        return;
    }
    m_reader = std::make_unique<RVPreviewMultipartReader>(boundary);
    // The bare pointer is enough, because the request owns the reader and the closure with it.
    m_reader->onPreview = [this](const RVPreviewPage& page) {
        // A chunk can hold several pictures. Once the delegate cancels during one of them, the
        // rest are decoded but not reported.
        if (isCanceled())
            return;
        // Stored before the notification, which carries no page itself, so the delegate can fetch
        // it from the request.
        m_lastDownloadedPreview = page;
        notifyDelegateThatRequestProgressed(0);
    };
}

void RVPreviewFilesRequest::connectionDidReceiveData(pf::UrlConnection& c, const uint8_t* data, size_t size)
{
    if (m_failed)
        return;
    if (httpResponseStausCode() != 200 && httpResponseStausCode() != 206)
    {
        RVServerRequest::connectionDidReceiveData(c, data, size);
        return;
    }
    if (!m_reader)
        return;
    // append can reach the delegate through onPreview, and the delegate may release the request
    // while the reader is still running.
    const pf::Ref<pf::Object> keep = shared_from_this();
    try
    {
        m_reader->append(data, size);
    }
    catch (const RVPreviewFormatError& e)
    {
        failAndCancel(previewClientError(e.name + ": " + e.reason));
    }
}

void RVPreviewFilesRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    removeBodyFile();
    // The failure was already reported by failAndCancel, so a success must not follow it.
    if (m_failed)
        return;
    auto response = pf::make<RVPreviewPagesResponse>();
    // These are the pages for which no picture arrived, copied before the reader is destroyed.
    // Pages with a picture were handed over one at a time through progress notifications.
    if (m_reader)
        response->pages = m_reader->uploadedFiles();
    m_reader.reset();
    setResponse(response);
    notifyDelegateThatRequestSucceeded();
}

void RVPreviewFilesRequest::handleResponseWithServerError(pf::UrlConnection* connection)
{
    // Sent again after a sign-in, the batch writes a new body.
    removeBodyFile();
    RVServerRequest::handleResponseWithServerError(connection);
}

void RVPreviewFilesRequest::handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error)
{
    removeBodyFile();
    // An error from preparing the body is the real cause, so it takes precedence over what the
    // connection reports.
    RVServerRequest::handleConnectionFailure(connection, m_bodyError.domain.empty() ? error : m_bodyError);
}

void RVPreviewFilesRequest::cancel()
{
    // Also reached through failAndCancel, where the file is already gone and this does nothing.
    removeBodyFile();
    RVServerRequest::cancel();
}

// The input types.

void RVPreviewInputTypesRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    if (!parseReply(response, error))
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    auto types = pf::make<RVPreviewInputTypesResponse>();
    const pf::Value& mimeTypes = response->valueForKey(u"types");
    // A missing or differently typed "types" value gives an empty list and still counts as
    // success; entries that are not text are skipped.
    if (mimeTypes.kind() == pf::Value::Kind::Array)
        for (const pf::Value& mime : mimeTypes.array())
            if (mime.kind() == pf::Value::Kind::String)
                for (const std::string& uti :
                     RVServerTypes::allUTIsForMimeType(zvplatform::utf::Utf16ToUtf8(mime.string())))
                    types->types.push_back(uti);
    setResponse(types);
    notifyDelegateThatRequestSucceeded();
}

// One preview.

RVPreviewFileRequest::RVPreviewFileRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                           const pf::Ref<RVRequestDelegate>& delegate,
                                           const pf::Ref<pf::Object>& info, std::string jsonString)
    : RVServerRequest(server, std::move(urlString), delegate, info), m_json(std::move(jsonString))
{
}

void RVPreviewFileRequest::updateURLRequest(pf::UrlRequest& request)
{
    request.setHttpMethod("POST");
    request.setValueForHttpHeaderField(kPreviewRequestContentType, kContentTypeHttpHeaderFieldName);
    // The length is counted in bytes of the JSON text. Unlike the batch, this body is sent from
    // memory and needs no file to clean up.
    request.setValueForHttpHeaderField(std::to_string(m_json.size()), kContentLengthHttpHeaderFieldName);
    request.setHttpBody(std::vector<uint8_t>(m_json.begin(), m_json.end()));
}

void RVPreviewFileRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    const std::vector<uint8_t>& data = networkData();
    // Decoding has to come before the release, because data refers to the request's own buffer and
    // must not be used afterwards.
    pf::ImageRef image = RVDecodePreviewImage(data.data(), data.size());
    releaseNetworkData();
    if (!image)
    {
        // Clears the response first, so the delegate does not find one on a request that failed.
        setResponse(nullptr);
        notifyDelegateThatRequestFailedWithError(
            RVClientError(-1, u"The system could not create an image from data returned by the server"));
        return;
    }
    setResponse(pf::make<RVImageResponse>(image));
    notifyDelegateThatRequestSucceeded();
}
