/*
 * Builds the share's JSON and the multipart body around it, hands the body file to the connection
 * and turns the reply into a text response. On a send, updateURLRequest collects the local items
 * while it makes the JSON, encodes both into a fresh body file and records its path, size and
 * secret length in the members. The outcome handlers, cancel, abort and the destructor call
 * setMimeEncodedTempFilePath with an empty path, which wipes and removes that file. When no body
 * can be made, m_bodyError holds the reason and handleConnectionFailure reports it in place of the
 * connection's own error.
 */
#include "apps/storage-client/server/RVPublisherShareRequest.h"

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVMultipartFormEncoder.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVServerJSONUtils.h"
#include "apps/storage-client/server/RVServerUploadRequest.h"
#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/network/PfJson.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setText(pf::Value::Dictionary& d, const char16_t* key, const std::optional<std::u16string>& value)
{
    // An absent value leaves no key, while a text that is present but empty is still written.
    if (value)
        d[key] = pf::Value(*value);
}

// Zeroes a text that held a secret.
void wipe(std::string& s)
{
    // clear() alone would only reset the length and leave the characters in the buffer, so they
    // are overwritten first.
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

} // namespace

// The floor matters before 1970: -0.5 becomes second -1 and gives "1969-12-31T23:59Z", where a
// plain cast would give 1970. A value that is not finite, or that gmtime_r cannot convert, gives
// an empty text.
std::u16string RVShareInfo::inviteDateText(double secondsSince1970)
{
    const time_t t = time_t(std::floor(secondsSince1970));
    struct tm utc;
    if (!std::isfinite(secondsSince1970) || !gmtime_r(&t, &utc))
        return std::u16string();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min);
    return RVUtf16(text);
}

pf::Value::Dictionary RVShareInfo::dictionaryJSONRepresentation() const
{
    pf::Value::Dictionary d;
    setText(d, u"subject", emailSubject);
    setText(d, u"from", fromAddress);
    // A list that is set but empty still gives an empty "to" array.
    if (toAddresses)
    {
        pf::Value::Array to;
        for (const auto& a : *toAddresses)
            to.push_back(pf::Value(a));
        d[u"to"] = pf::Value(std::move(to));
    }
    setText(d, u"msg", message);
    setText(d, u"password", guestPassword);
    setText(d, u"privacy", privacy);
    // With only one of the dates set, the summary is dropped along with the invitation.
    if (inviteStart && inviteEnd)
    {
        pf::Value::Dictionary invite;
        invite[u"start"] = pf::Value(inviteDateText(*inviteStart));
        invite[u"end"] = pf::Value(inviteDateText(*inviteEnd));
        setText(invite, u"summary", inviteSummary);
        d[u"invite"] = pf::Value(std::move(invite));
    }
    return d;
}

RVPublisherShareRequest::RVPublisherShareRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                                 const pf::Ref<RVRequestDelegate>& delegate,
                                                 const pf::Ref<pf::Object>& info,
                                                 const pf::Ref<RVStorageService>& service,
                                                 const RVCredentials& credentials,
                                                 const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                                 const pf::Ref<RVShareInfo>& sharingInfo)
    : RVServerRequest(server, std::move(urlString), delegate, info), m_service(service), m_credentials(credentials),
      m_items(items), m_sharingInfo(sharingInfo)
{
}

// Covers a request released before any outcome was reported, and zeroes the credential values it
// holds.
RVPublisherShareRequest::~RVPublisherShareRequest()
{
    setMimeEncodedTempFilePath(std::string());
    for (auto& c : m_credentials)
        std::fill(c.second.begin(), c.second.end(), u'\0');
}

// An unchanged path returns at once, so clearing twice does nothing the second time. When this
// runs, m_secretBytes must still be the count of the former file.
void RVPublisherShareRequest::setMimeEncodedTempFilePath(const std::string& path)
{
    if (path == m_bodyPath)
        return;
    RVMultipartFormEncoder::wipeAndRemoveBodyFile(m_bodyPath, m_secretBytes);
    m_bodyPath = path;
}

pf::Value RVPublisherShareRequest::progressData() const
{
    pf::Value::Dictionary d;
    d[u"totalSize"] = pf::Value(int64_t(m_streamSize));
    return pf::Value(std::move(d));
}

// Without a server the token is an empty text and "uagent" is left out; without a service a
// default-made address is used.
pf::Value::Dictionary RVPublisherShareRequest::shareBodyObject(std::vector<pf::Ref<RVRepositoryItem>>* localItems) const
{
    pf::Value::Dictionary body;
    const pf::Ref<RVServer> s = server();
    body[u"token"] = pf::Value(s ? s->sessionToken() : std::u16string());
    const std::u16string* comment = m_sharingInfo && m_sharingInfo->comment ? &*m_sharingInfo->comment : nullptr;
    // This call also fills localItems. The encoder numbers its file parts by position, so that
    // list must reach it in the same order.
    body[u"content"] = RVServerJSONUtils::mediasetForItems(m_items, localItems, comment);
    const RVStorageServiceAddress address = m_service ? m_service->address() : RVStorageServiceAddress();
    body[u"service"] = pf::Value(RVUtf16(address.serviceScheme + "://" + address.serviceHostName));
    for (auto& field : RVServerJSONUtils::loginDictionaryForService(address, m_credentials))
        body[field.first] = std::move(field.second);
    if (s)
        body[u"uagent"] = s->userAgentDictionary();
    if (m_sharingInfo)
        for (auto& field : m_sharingInfo->dictionaryJSONRepresentation())
            body[field.first] = std::move(field.second);
    return body;
}

// Asks mediasetForItems for the local items and ignores the mediaset, so the files tested are the
// ones a send would encode. The first failure ends the check.
bool RVPublisherShareRequest::checkLocalItems(ZVError* error) const
{
    std::vector<pf::Ref<RVRepositoryItem>> local;
    RVServerJSONUtils::mediasetForItems(m_items, &local, nullptr);
    for (const auto& item : local)
    {
        // open() also succeeds on a directory when only reading is asked for, so the fstat below
        // is what turns a folder into EISDIR and other non-regular files into EINVAL.
        const int fd = ::open(item->absolutePath().c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        int code = fd < 0 ? errno : 0;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode))
            code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        if (fd >= 0)
            ::close(fd);
        if (item->absolutePath().empty())
            code = ENOENT;
        if (code != 0)
        {
            if (error)
                *error = RVPosixError(code);
            return false;
        }
    }
    return true;
}

// Made anew from the server for each send; the URL given at construction serves only when the
// server is gone.
std::string RVPublisherShareRequest::updatedURLString() const
{
    const pf::Ref<RVServer> s = server();
    return s ? RequestGenerationHelper::URLStringToShareItems(*s) : urlString();
}

void RVPublisherShareRequest::updateURLRequest(pf::UrlRequest& request)
{
    request.setHttpMethod("POST");
    // Reset here so that a send that gets its body does not report the failure of an earlier one.
    m_bodyError = ZVError();
    std::vector<pf::Ref<RVRepositoryItem>> local;
    std::string json;
    try
    {
        json = pf::Json::write(pf::Value(shareBodyObject(&local)));
    }
    catch (const CsException&)
    {
        // An empty text marks the failure; the encoding below is then skipped.
        json.clear();
    }
    std::optional<RVMultipartFormEncoder> encoder;
    try
    {
        encoder.emplace(m_testBoundary.empty() ? RVMultipartFormEncoder() : RVMultipartFormEncoder(m_testBoundary));
    }
    catch (const CsException&)
    {
        // The kernel gave no random bytes for the boundary.
    }
    ZVError error;
    std::optional<std::string> path =
        json.empty() || !encoder ? std::nullopt : encoder->encodeToTempFileForFiles(local, &json, &error);
    // Counted before wipe() empties the text. The JSON does not start at the file's first byte, as
    // a multipart delimiter precedes it, so the count goes 256 further: 1000 bytes of JSON give
    // 1256 to zero.
    const uint64_t secretBytes = json.size() + 256;
    wipe(json);
    if (!path)
    {
        // Nothing goes out: the exchange fails on its first turn with why.
        m_bodyError = error.domain.empty() ? RVClientError(-1, u"Server Error") : error;
        setMimeEncodedTempFilePath(std::string());
        request.setUrl(std::string());
        return;
    }
    // Must come before m_secretBytes changes: this call wipes the former file with the former
    // count.
    setMimeEncodedTempFilePath(*path);
    m_secretBytes = secretBytes;
    m_streamSize = encoder->contentLength();
    request.setValueForHttpHeaderField("multipart/form-data; boundary=" + encoder->mimeBoundary(),
                                       kContentTypeHttpHeaderFieldName);
    request.setValueForHttpHeaderField(std::to_string(m_streamSize), kContentLengthHttpHeaderFieldName);
    request.setHttpBodyFile(*path, int64_t(m_streamSize));
}

void RVPublisherShareRequest::connectionDidSendBodyData(pf::UrlConnection&, int64_t, int64_t totalWritten,
                                                        int64_t totalExpected)
{
    notifyDelegateThatRequestProgressed(RVUploadFraction(totalWritten, totalExpected));
}

void RVPublisherShareRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    // The body has been sent, so its secrets go before the reply is read, whether or not that
    // succeeds.
    setMimeEncodedTempFilePath(std::string());
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    if (!parseReply(response, error))
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    const pf::Value& message = response->valueForKey(u"message");
    // A missing or non-text message still counts as success, only without a response set here.
    if (message.kind() == pf::Value::Kind::String)
        setResponse(pf::make<RVTextResponse>(zvplatform::utf::Utf16ToUtf8(message.string())));
    notifyDelegateThatRequestSucceeded();
}

void RVPublisherShareRequest::handleResponseWithServerError(pf::UrlConnection* connection)
{
    // Sent again after a sign-in, the share makes a new body.
    setMimeEncodedTempFilePath(std::string());
    RVServerRequest::handleResponseWithServerError(connection);
}

void RVPublisherShareRequest::handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error)
{
    setMimeEncodedTempFilePath(std::string());
    // The connection's error merely follows from the emptied URL when the body failed, so the
    // stored reason wins.
    RVServerRequest::handleConnectionFailure(connection, m_bodyError.domain.empty() ? error : m_bodyError);
}

void RVPublisherShareRequest::cancel()
{
    RVServerRequest::cancel();
    setMimeEncodedTempFilePath(std::string());
}

void RVPublisherShareRequest::abort()
{
    RVServerRequest::abort();
    setMimeEncodedTempFilePath(std::string());
}
