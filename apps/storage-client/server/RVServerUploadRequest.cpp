/*
 * Sends one local file as the body of a POST and turns the JSON reply into a repository item.
 * updateURLRequest sets the headers and names the body file, or records the file's error in
 * m_bodyError and empties the URL; handleConnectionFailure then reports that error in place of the
 * connection's. After a finished exchange the shared success handler parses the reply and calls
 * the virtual buildResponseFromResponseObject, where replacing and adding differ. Both subclasses
 * take the repository and the parent URI from their destination item and the rest from the reply.
 */
#include "apps/storage-client/server/RVServerUploadRequest.h"

#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVMultipartFormEncoder.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An entry can become a repository item only if it is a dictionary that yields an item URI. The
// kind is tested first, so the URI lookup sees nothing but dictionaries.
bool usableDescription(const pf::Value& entry)
{
    return entry.kind() == pf::Value::Kind::Dictionary && RVServerJSONRepositoryItem::repositoryItemURI(entry);
}

} // namespace

// The result stays within 0 and 1 whatever the counters say: 50 of 200 gives 0.25, 300 of 200
// gives 1, and an expected total of -1 gives 0.
float RVUploadFraction(int64_t totalWritten, int64_t totalExpected)
{
    if (totalExpected <= 0)
        return 0.0f;
    const double f = double(totalWritten) / double(totalExpected);
    return float(f < 0 ? 0 : f > 1 ? 1 : f);
}

RVServerUploadRequest::RVServerUploadRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                             const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info, std::string localFilePath,
                                             std::u16string destinationFileName, std::string mimeType)
    : RVServerRequest(server, std::move(urlString), delegate, info), m_localFilePath(std::move(localFilePath)),
      m_destinationFileName(std::move(destinationFileName)), m_mimeType(std::move(mimeType))
{
}

void RVServerUploadRequest::updateURLRequest(pf::UrlRequest& request)
{
    request.setHttpMethod("POST");
    request.setValueForHttpHeaderField(m_mimeType, kContentTypeHttpHeaderFieldName);
    request.setValueForHttpHeaderField(
        "form-data; name=\"file\"; filename=\"" +
            RVMultipartFormEncoder::fileNameEncodedForContentDisposition(m_destinationFileName) + "\"",
        kContentDispositionHeaderFieldName);
    // Cleared on each call, so that a file error from an earlier preparation cannot replace the
    // error of a later exchange.
    m_bodyError = ZVError();
    // The file is opened here only to learn whether it can be read and how long it is. The request
    // is given the path, not this descriptor.
    const int fd = ::open(m_localFilePath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    // errno is copied at once, because the close below may change it. A code of 0 means the file
    // can be sent.
    int code = fd < 0 ? errno : 0;
    // Opening a directory for reading succeeds, so the type needs its own test: a directory gives
    // EISDIR, a device EINVAL.
    if (fd >= 0 && ::fstat(fd, &st) != 0)
        code = errno;
    else if (fd >= 0 && !S_ISREG(st.st_mode))
        code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (fd >= 0)
        ::close(fd);
    if (code != 0)
    {
        // Nothing goes out: the exchange fails on its first turn and the
        // failure reports the file's error.
        m_bodyError = RVPosixError(code);
        request.setUrl(std::string());
        return;
    }
    // The header and the body file take their length from the same fstat result, so the two agree.
    request.setValueForHttpHeaderField(std::to_string(uint64_t(st.st_size)), kContentLengthHttpHeaderFieldName);
    request.setHttpBodyFile(m_localFilePath, int64_t(st.st_size));
}

void RVServerUploadRequest::connectionDidSendBodyData(pf::UrlConnection&, int64_t, int64_t totalWritten,
                                                      int64_t totalExpected)
{
    notifyDelegateThatRequestProgressed(RVUploadFraction(totalWritten, totalExpected));
}

void RVServerUploadRequest::handleConnectionFailure(pf::UrlConnection* connection, const ZVError& error)
{
    // An empty domain means the file was fine, and the connection's own error goes through
    // unchanged.
    RVServerRequest::handleConnectionFailure(connection, m_bodyError.domain.empty() ? error : m_bodyError);
}

void RVServerUploadRequest::handleSuccessfulConnection(pf::UrlConnection*)
{
    pf::Ref<RVServerJSONResponse> response;
    ZVError error;
    if (!parseReply(response, error))
    {
        notifyDelegateThatRequestFailedWithError(error);
        return;
    }
    // Failure is judged by the error's domain, not by a null result: the base class builder
    // returns null without an error, and such an upload still succeeds with an empty response.
    ZVError buildError;
    pf::Ref<pf::Object> result = buildResponseFromResponseObject(*response, &buildError);
    if (!buildError.domain.empty())
    {
        notifyDelegateThatRequestFailedWithError(buildError);
        return;
    }
    // The response is set before the delegate is told, so that it can be read from within the
    // success callback.
    setResponse(result);
    notifyDelegateThatRequestSucceeded();
}

pf::Ref<pf::Object> RVServerUploadRequest::buildResponseFromResponseObject(const RVServerJSONResponse&, ZVError*)
{
    return nullptr;
}

RVServerReplaceRequest::RVServerReplaceRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                               const pf::Ref<RVRequestDelegate>& delegate,
                                               const pf::Ref<pf::Object>& info, std::string localFilePath,
                                               const pf::Ref<RVRepositoryItem>& destination, std::string mimeType)
    : RVServerUploadRequest(server, std::move(urlString), delegate, info, std::move(localFilePath),
                            destination ? destination->displayName() : std::u16string(), std::move(mimeType)),
      m_destinationItem(destination)
{
}

pf::Ref<pf::Object> RVServerReplaceRequest::buildResponseFromResponseObject(const RVServerJSONResponse& response,
                                                                           ZVError* error)
{
    const pf::Value& description = response.primaryJSONObject();
    // The constructor accepts a null destination and then uses an empty file name, so the item
    // must be tested here before its repository and parent are read. The error pointer is written
    // without a test and must not be null.
    if (!usableDescription(description) || !m_destinationItem)
    {
        *error = RVClientError(-1, u"Server Response Error",
                               RVLocalizedString(u"A request from the server did not contain the expected information"));
        return nullptr;
    }
    // The replaced file stays in its folder, so the parent is the destination's own parent. With
    // no parent known, the description is used as it came.
    const std::string parent = m_destinationItem->parentItemURI();
    return pf::make<RVRemoteRepositoryItem>(
        m_destinationItem->repository(),
        parent.empty() ? description : RVServerJSONRepositoryItem::dictionaryByAddingParentURI(description, parent));
}

RVServerAddRequest::RVServerAddRequest(const pf::Ref<RVServer>& server, std::string urlString,
                                       const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                       std::string localFilePath, std::u16string destinationFileName,
                                       const pf::Ref<RVRepositoryItem>& destinationDirectory, std::string mimeType)
    : RVServerUploadRequest(server, std::move(urlString), delegate, info, std::move(localFilePath),
                            std::move(destinationFileName), std::move(mimeType)),
      m_destinationDirectory(destinationDirectory)
{
}

pf::Ref<pf::Object> RVServerAddRequest::buildResponseFromResponseObject(const RVServerJSONResponse& response,
                                                                       ZVError* error)
{
    const pf::Value& items = response.valueForKey(u"items");
    // The order matters: front() is valid only once the value is known to be an array with at
    // least one entry. Entries after the first are ignored.
    if (items.kind() != pf::Value::Kind::Array || items.array().empty() || !usableDescription(items.array().front()) ||
        !m_destinationDirectory)
    {
        *error = RVServerJSONResponse::parserErrorWithReason(
            std::u16string(u"The response from the server is missing some required fields"));
        return nullptr;
    }
    const pf::Value& description = items.array().front();
    // The destination is the folder itself, so its own URI becomes the new file's parent, whereas
    // a replacement uses the parent of its destination.
    const std::string& parent = m_destinationDirectory->itemURI();
    return pf::make<RVRemoteRepositoryItem>(
        m_destinationDirectory->repository(),
        parent.empty() ? description : RVServerJSONRepositoryItem::dictionaryByAddingParentURI(description, parent));
}
