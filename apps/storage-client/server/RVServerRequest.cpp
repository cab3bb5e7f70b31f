#include "apps/storage-client/server/RVServerRequest.h"

#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"

#include <algorithm>
#include <cerrno>

namespace {

std::u16string serverRequestUtf16(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        out.clear();
    return out;
}

} // namespace

ZVError RVErrorFromUrlError(const pf::UrlError& error)
{
    const bool offline = (error.domain == pf::kUrlErrorDomain && error.code == pf::kUrlErrorNotConnectedToInternet) ||
                         (error.domain == pf::kPosixErrorDomain && error.code == 22);
    if (offline)
        return ZVError::errorWithDomain(error.domain, error.code,
                                        RVLocalizedString(u"Internet connection is unavailable. Please connect your "
                                                          u"device to Wi-Fi or carrier data network."),
                                        std::u16string());
    if (error.domain == pf::kUrlErrorDomain && error.code == pf::kUrlErrorTimedOut)
        return ZVError::errorWithDomain(
            error.domain, error.code, RVLocalizedString(u"Timed Out"),
            RVLocalizedString(u"The current operation failed because the server has stopped responding."));
    return ZVError::errorWithDomain(error.domain, error.code, serverRequestUtf16(error.description), std::nullopt);
}

bool RVIsTransientUploadError(const ZVError& error)
{
    const bool url = error.domain == pf::kUrlErrorDomain || error.domain == "NSURLErrorDomain";
    const bool posix = error.domain == pf::kPosixErrorDomain || error.domain == "NSPOSIXErrorDomain";
    return (url && error.code == pf::kUrlErrorRequestBodyStreamExhausted) || (posix && error.code == ENOMEM);
}

RVServerRequest::RVServerRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                 const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
    : RVRequest(delegate, info), m_server(server), m_urlString(std::move(urlString))
{
}

RVServerRequest::~RVServerRequest()
{
    if (m_connection)
        m_connection->cancel();
    countActivityDown();
    // The URL may carry credentials.
    std::fill(m_urlString.begin(), m_urlString.end(), '\0');
}

pf::Ref<pf::UrlConnectionDelegate> RVServerRequest::asConnectionDelegate()
{
    return pf::Ref<pf::UrlConnectionDelegate>(shared_from_this(), static_cast<pf::UrlConnectionDelegate*>(this));
}

void RVServerRequest::setConnection(const pf::Ref<pf::UrlConnection>& connection)
{
    if (m_connection && m_connection != connection)
        m_connection->cancel();
    m_connection = connection;
    if (connection)
    {
        countActivityDown();
        ZVNetworkIndicator::beginNetworkActivity();
        m_activityCounted = true;
    }
}

void RVServerRequest::countActivityDown()
{
    if (!m_activityCounted)
        return;
    m_activityCounted = false;
    ZVNetworkIndicator::endNetworkActivity();
}

void RVServerRequest::clearConnection()
{
    m_connection.reset();
}

void RVServerRequest::releaseNetworkData()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_hasData = false;
}

void RVServerRequest::setCurrentTextEncodingFromResponse(const pf::UrlResponse& response)
{
    m_encoding = response.textEncodingName.empty() ? std::string("utf-8") : response.textEncodingName;
}

void RVServerRequest::connectionDidReceiveResponse(pf::UrlConnection&, const pf::UrlResponse& r)
{
    if (m_hasData)
        m_data.clear();
    m_headers = r.headerFields;
    m_status = r.statusCode;
    setCurrentTextEncodingFromResponse(r);
    notifyDelegateThatRequestBegan();
}

void RVServerRequest::connectionDidReceiveData(pf::UrlConnection& c, const uint8_t* data, size_t size)
{
    if (m_tooLarge)
        return;
    m_hasData = true;
    if (m_data.size() + size > kMaxReplyBytes)
    {
        // Larger than any reply of the service: not read further.
        m_tooLarge = true;
        releaseNetworkData();
        const pf::Ref<pf::Object> keep = shared_from_this();
        c.cancel();
        clearConnection();
        countActivityDown();
        handleConnectionFailure(&c, RVServerJSONResponse::parserErrorWithReason(
                                        std::u16string(u"The response from the server is missing some required fields"),
                                        RVServerJSONResponse::kEmptyReplyErrorCode));
        return;
    }
    m_data.insert(m_data.end(), data, data + size);
}

void RVServerRequest::connectionDidFinishLoading(pf::UrlConnection& c)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    countActivityDown();
    if (m_status == 200 || m_status == 206)
    {
        handleSuccessfulConnection(&c);
        clearConnection();
    }
    else
        handleResponseWithServerError(&c);
}

void RVServerRequest::connectionDidFailWithError(pf::UrlConnection& c, const pf::UrlError& e)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    handleConnectionFailure(&c, RVErrorFromUrlError(e));
    clearConnection();
    countActivityDown();
}

bool RVServerRequest::parseReply(pf::Ref<RVServerJSONResponse>& response, ZVError& error)
{
    std::optional<pf::Value::Array> values = RVServerJSONResponse::parsedJSONArrayFromNetworkData(m_data, m_encoding);
    releaseNetworkData();
    bool failed = false;
    ZVError e;
    e.code = 0;
    error = ZVError();
    response = pf::make<RVServerJSONResponse>(std::move(values), &e);
    failed = !e.domain.empty();
    if (failed)
        error = e;
    return !failed;
}

void RVServerRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    notifyDelegateThatRequestSucceeded();
}

void RVServerRequest::handleResponseWithServerError(pf::UrlConnection* connection)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    if (parseReply(response, error))
        // A failed status whose reply says "info": still a failure.
        error = ZVError::errorWithDomain(kRVServerConnectErrorDomain, -1, RVLocalizedString(u"Server Error"),
                                         std::nullopt);
    if (error.code == RVServer::kRVServerSessionExpiredErrorCode && retryAfterSignIn())
        return;
    clearConnection();
    handleConnectionFailure(connection, error);
}

bool RVServerRequest::retryAfterSignIn()
{
    pf::Ref<RVServer> s = server();
    if (!s || m_signIns >= RVServer::kMaxSyncSignIns)
        return false;
    ++m_signIns;
    s->enqueueRequestForSignIn(std::static_pointer_cast<RVServerRequest>(shared_from_this()));
    return true;
}

void RVServerRequest::handleConnectionFailure(pf::UrlConnection*, const ZVError& error)
{
    notifyDelegateThatRequestFailedWithError(error);
}

bool RVServerRequest::cancelStep()
{
    pf::Ref<RVServer> s = server();
    const bool parked = s && s->isAwaitingSignIn(this);
    if (!m_connection && !parked)
        return false;
    if (isCanceled() || hasEnded())
        return false;
    if (m_connection)
        m_connection->cancel();
    countActivityDown();
    return true;
}

void RVServerRequest::cancel()
{
    if (!cancelStep())
        return;
    RVRequest::cancel();
    const pf::Ref<pf::Object> self = shared_from_this();
    pf::RunLoop::main().performAfter(0, [self, this] { notifyDelegateThatRequestCancelledWrapper(nullptr); });
}

void RVServerRequest::abort()
{
    if (!cancelStep())
        return;
    RVRequest::cancel();
    notifyDelegateThatRequestCancelledWrapper(nullptr);
}

void RVServerRequest::notifyDelegateThatRequestCancelledWrapper(pf::Object*)
{
    notifyDelegateThatRequestCancelled();
    clearConnection();
}

void RVImageRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    const std::vector<uint8_t>& data = networkData();
    pg::ImageRef bitmap = data.empty() ? nullptr : pg::Image::fromData(data.data(), data.size());
    releaseNetworkData();
    if (!bitmap)
    {
        setResponse(nullptr);
        notifyDelegateThatRequestFailedWithError(
            RVClientError(-1, u"The system could not create an image from data returned by the server"));
        return;
    }
    setResponse(pf::make<RVImageResponse>(pf::Image::withBitmap(bitmap)));
    notifyDelegateThatRequestSucceeded();
}

std::optional<std::string> RVRepositoryRootRequest::_repositoryRootFromNetworkData(const std::vector<uint8_t>& data,
                                                                                   const std::string& encoding,
                                                                                   ZVError* error)
{
    ZVError e;
    RVServerJSONResponse response(RVServerJSONResponse::parsedJSONArrayFromNetworkData(data, encoding), &e);
    if (!e.domain.empty())
    {
        if (error)
            *error = e;
        return std::nullopt;
    }
    const pf::Value& root = response.valueForKey(u"root");
    if (root.kind() != pf::Value::Kind::String)
    {
        if (error)
            *error = RVClientError(-1, u"Server Response Error",
                                   RVLocalizedString(u"A request from the server did not contain the expected information"));
        return std::nullopt;
    }
    return zvplatform::utf::Utf16ToUtf8(root.string());
}

void RVRepositoryRootRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    ZVError error;
    std::optional<std::string> root = _repositoryRootFromNetworkData(networkData(), currentTextEncoding(), &error);
    releaseNetworkData();
    if (!root)
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    setResponse(pf::make<RVTextResponse>(*root));
    notifyDelegateThatRequestSucceeded();
}
