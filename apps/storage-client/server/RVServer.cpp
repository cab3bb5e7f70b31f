/*
 * Holds the session with one storage host and starts the requests that run in it. The request
 * methods build a URL, fill in a request object and mostly pass it to send, where
 * connectionForRequest adds the version, token and headers. A request that finds no token waits in
 * m_awaiting while one sign-in runs; requestCompleted or requestFailed then restarts or fails the
 * waiting ones. The Sync methods block on syncExchange instead and sign in by themselves. Request
 * methods use shared_from_this, so a shared pointer must own the server.
 */
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/previews/RVPreviewFilesRequest.h"
#include "apps/storage-client/previews/RVRemotePreviewQueue.h"

#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/server/RVServerItemRequests.h"
#include "apps/storage-client/server/RVServerRequest.h"
#include "apps/storage-client/server/RVServerTypes.h"
#include "apps/storage-client/server/RVServerUploadRequest.h"
#include "apps/storage-client/server/RVPublisherShareRequest.h"
#include "apps/storage-client/server/RVSearchFilesRequest.h"
#include "apps/storage-client/server/RVSignInRequest.h"
#include "apps/storage-client/server/RVStorageServicesRequest.h"
#include "apps/storage-client/server/StrongURLEncoding.h"
#include "platform/foundation/Utf.h"
#include "platform/network/PfUrlConnection.h"
#include "platform/network/PfUrlRequest.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>

const char* const RVServer::kDefaultHostname = "storage.zelvane.invalid";
const char* const RVServer::kRVServerAPIVersion = "1.5.0";

namespace {

// A static inside a function is made on first use, so the slot is ready even when another file's
// static initialization asks for it.
pf::Ref<RVServer>& defaultSlot()
{
    static pf::Ref<RVServer> server;
    return server;
}

// Text that is not valid UTF-8 gives an empty result, never a partly converted one.
std::u16string serverUtf16(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
        out.clear();
    return out;
}

// "Validation Failed": the sign-in the waiting requests needed failed.
ZVError validationFailed()
{
    return RVClientError(-1, u"Validation Failed");
}

} // namespace

// The returned reference owns nothing. After setDefaultRVServer or resetDefault the server may be
// gone, so code that keeps it should hold defaultRVServerRef instead.
RVServer& RVServer::defaultRVServer()
{
    return *defaultRVServerRef();
}

// Makes the server on the first call, and again on the first call after a reset or after a null
// server was set.
pf::Ref<RVServer> RVServer::defaultRVServerRef()
{
    pf::Ref<RVServer>& slot = defaultSlot();
    if (!slot)
        slot = pf::make<RVServer>(serverUtf16(kDefaultHostname), u"https");
    return slot;
}

void RVServer::setDefaultRVServer(const pf::Ref<RVServer>& server)
{
    if (defaultSlot() != server)
        defaultSlot() = server;
}

void RVServer::resetDefault()
{
    defaultSlot().reset();
}

// The check captures nothing, so it stays valid after this server is gone. Nothing here may call
// shared_from_this, since no shared pointer owns the object yet; the preview queue is therefore
// made later.
RVServer::RVServer(std::u16string hostname, std::u16string scheme)
    : m_hostname(std::move(hostname)), m_scheme(std::move(scheme))
{
    // Transport failures say "no connection" when the monitor finds none.
    pf::UrlConnection::setReachabilityCheck(
        [] { return NetworkAvailability::status() != NetworkAvailability::NotReachable; });
    // The packaging's constants, and the CA file they may name.
    RVServiceConfiguration::shared();
}

// Requests still waiting for a sign-in are let go without a notice to their delegates.
RVServer::~RVServer()
{
    m_signInRequest.reset();
    m_awaiting.clear();
}

std::string RVServer::hostnameUtf8() const
{
    return zvplatform::utf::Utf16ToUtf8(m_hostname);
}

std::string RVServer::schemeUtf8() const
{
    return zvplatform::utf::Utf16ToUtf8(m_scheme);
}

// An empty text means "not signed in", both without credentials and with credentials whose token
// was cleared. connectionForRequest relies on this to decide whether a request must wait.
std::u16string RVServer::sessionToken() const
{
    return m_credentials ? m_credentials->credentialToken() : std::u16string();
}

bool RVServer::isReachable() const
{
    return NetworkAvailability::status() != NetworkAvailability::NotReachable;
}

// Joins one parameter with the separator the URL needs. "a" and "x=1" give "a?x=1", "a?" gives
// "a?x=1", and "a?b=2" gives "a?b=2&x=1". The parameter must already be escaped.
void RVServer::concatURLString(std::string& url, const std::string& param)
{
    const size_t q = url.find('?');
    if (q == std::string::npos)
        url += "?" + param;
    else if (q + 1 == url.size())
        url += param;
    else
        url += "&" + param;
}

// The headers common to blocking and delegate-driven exchanges. The version and token are not
// added here, so the URL has to carry them.
pf::UrlRequest RVServer::rvServerRequestForURL(const std::string& url) const
{
    pf::UrlRequest request(url);
    request.setValueForHttpHeaderField(RVServerConnectUserAgentString(), "User-Agent");
    const std::string& languages = RVServerConnectAcceptableLanguages();
    if (!languages.empty())
        request.setValueForHttpHeaderField(languages, "Accept-Language");
    return request;
}

// Starts the exchange of a request, or returns null when it needs a token and there is none; the
// request then sits in m_awaiting and comes through here again after the sign-in.
pf::Ref<pf::UrlConnection> RVServer::connectionForRequest(const pf::Ref<RVServerRequest>& request, bool useToken)
{
    // The request is asked for its URL on each pass, so a restarted one can give a newer URL than
    // the one it was made with.
    std::string url = request->updatedURLString();
    concatURLString(url, "version=" + StrongURLEncoding::escape(std::string(kRVServerAPIVersion),
                                                                StrongURLEncoding::EscapeSet::Standard));
    if (useToken)
    {
        std::u16string token = sessionToken();
        if (token.empty())
        {
            // Nothing has been prepared for the request yet, so a waiting share, for example, has
            // no body file on disk.
            enqueueRequestForSignIn(request);
            return nullptr;
        }
        concatURLString(url, "token=" + StrongURLEncoding::escape(token, StrongURLEncoding::EscapeSet::Standard));
        // Only this local text is zeroed; the credentials keep the token for the next request.
        std::fill(token.begin(), token.end(), u'\0');
    }
    pf::UrlRequest urlRequest = rvServerRequestForURL(url);
    // The URL may hold the session token, and for a sign-in it is built from the password.
    std::fill(url.begin(), url.end(), '\0');
    urlRequest.setCachePolicy(pf::UrlRequest::CachePolicy::ReloadIgnoringLocalAndRemoteCacheData);
    // Comes last before the start, so the request can set its method, body and headers on top of
    // the common ones, or empty the URL when it cannot be sent.
    request->updateURLRequest(urlRequest);
    return pf::UrlConnection::start(urlRequest, request->asConnectionDelegate());
}

bool RVServer::isAwaitingSignIn(const RVServerRequest* request) const
{
    for (const auto& r : m_awaiting)
        if (r.get() == request)
            return true;
    return false;
}

// Puts a request in the queue and makes sure that one sign-in is running, however many requests
// wait for it.
void RVServer::enqueueRequestForSignIn(const pf::Ref<RVServerRequest>& request)
{
    // Clearing the token makes requests sent during the sign-in find none and join the queue,
    // instead of going out with a token that is no longer good.
    if (m_credentials)
        m_credentials->setCredentialToken(std::u16string());
    // A request queued twice would be started twice after the sign-in.
    if (!isAwaitingSignIn(request.get()))
        m_awaiting.push_back(request);
    // The running sign-in serves this request too. With three requests queued in a row, the first
    // starts the sign-in and the other two only wait.
    if (m_signInRequest)
        return;
    const std::u16string login = m_credentials ? m_credentials->credentialLogin() : std::u16string();
    std::u16string password = m_credentials ? m_credentials->credentialPassword() : std::u16string();
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    // The sign-in is sent without a token, so it does not come back into this method. The server
    // is its delegate, and m_signInRequest is how the answer is recognized later.
    m_signInRequest = requestSignInWithEmail(
        login, password, RVRequestDelegate::weakly(std::static_pointer_cast<RVRequestDelegate>(self)), nullptr);
    std::fill(password.begin(), password.end(), u'\0');
}

// Restarts the waiting requests in the order they came, now with the new token.
void RVServer::runRequestsAwaitingSignIn()
{
    std::vector<pf::Ref<RVServerRequest>> waiting;
    // The list is emptied before the loop because connectionForRequest may queue a request again.
    // It then lands in the fresh m_awaiting and does not disturb the iteration.
    waiting.swap(m_awaiting);
    // A request canceled while it waited is dropped here without being started.
    for (const auto& request : waiting)
        if (!request->isCanceled())
            request->setConnection(connectionForRequest(request, true));
}

// Tells the waiting requests that the sign-in failed. As in runRequestsAwaitingSignIn, the list is
// swapped out first, so a delegate that sends a new request from its failure notice does not
// change the list being walked.
void RVServer::abandonRequestsAwaitingSignIn()
{
    std::vector<pf::Ref<RVServerRequest>> waiting;
    waiting.swap(m_awaiting);
    const ZVError error = validationFailed();
    for (const auto& request : waiting)
        if (!request->isCanceled())
            request->notifyDelegateThatRequestFailedWithError(error);
}

// The server handles only the two final notices of its sign-in, not progress or others. The names
// are compared as text.
bool RVServer::responds(const char* selector) const
{
    const std::string s = selector;
    return s == RVRequestDelegate::kCompleted || s == RVRequestDelegate::kFailed;
}

// Ends the server's own sign-in. A notice from any other request is ignored, as is one that
// arrives when no sign-in is running.
void RVServer::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    if (!m_signInRequest || &request != m_signInRequest.get())
        return;
    // The delegates called below may release the last outside reference to the server; this one
    // keeps it alive until the method returns.
    const pf::Ref<pf::Object> keep = shared_from_this();
    // Moved out before any request runs: were m_signInRequest still set, a request queued during
    // the restart would wait for a sign-in that has already ended. The local reference keeps the
    // finished request alive while its response is read.
    const pf::Ref<RVServerRequest> signIn = std::move(m_signInRequest);
    // The cast gives null both for a missing response and for one of another type, and both count
    // as a failed sign-in.
    auto reply = std::dynamic_pointer_cast<RVServerSignInAccountResponse>(signIn->response());
    if (!reply || reply->token().empty())
    {
        // A sign-in without a token cannot run anybody: it failed.
        if (m_credentials)
            m_credentials->setCredentialToken(std::u16string());
        abandonRequestsAwaitingSignIn();
        return;
    }
    // The token has to be stored before the restart, since connectionForRequest reads it through
    // sessionToken.
    if (m_credentials)
        m_credentials->setCredentialToken(reply->token());
    runRequestsAwaitingSignIn();
}

// The waiting requests get the general validation error; the sign-in's own error is not passed on
// to them.
void RVServer::requestFailed(RVRequest& request, const ZVError&, const pf::Ref<pf::Object>&)
{
    if (!m_signInRequest || &request != m_signInRequest.get())
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    // Reset before the notices go out, so a request sent from a failure notice can start a new
    // sign-in.
    m_signInRequest.reset();
    if (m_credentials)
        m_credentials->setCredentialToken(std::u16string());
    abandonRequestsAwaitingSignIn();
}

// A request that has to wait gets a null connection for now and is returned all the same, so the
// caller can cancel it while it waits.
pf::Ref<RVServerRequest> RVServer::send(const pf::Ref<RVServerRequest>& request, bool useToken)
{
    request->setConnection(connectionForRequest(request, useToken));
    return request;
}

// Sent without a token, as this exchange is what yields one. A sign-in asked for by a caller is
// not put into m_signInRequest, so its answer neither releases waiting requests nor changes the
// token of this server; only its delegate hears of it.
pf::Ref<RVServerRequest> RVServer::requestSignInWithEmail(const std::u16string& email, const std::u16string& password,
                                                          const pf::Ref<RVRequestDelegate>& delegate,
                                                          const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerSignInAccountRequest>(
        self, RequestGenerationHelper::URLStringToSignInToAccountWithEmail(*this, email, password), delegate, info);
    request->setUserEmail(email);
    request->setUserPassword(password);
    return send(request, false);
}

// Creating an account also comes before any session, hence no token.
pf::Ref<RVServerRequest> RVServer::requestCreateAccountForEmail(const std::u16string& email,
                                                                const std::u16string& password,
                                                                const pf::Ref<RVRequestDelegate>& delegate,
                                                                const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerCreateAccountRequest>(
        self, RequestGenerationHelper::URLStringToCreateUserAccountForEmail(*this, email, password), delegate, info);
    request->setUserEmail(email);
    request->setUserPassword(password);
    return send(request, false);
}

// This logs in to a storage service behind the server, with credentials of its own, and so needs
// the session token, unlike the sign-in to the account.
pf::Ref<RVServerRequest> RVServer::requestSericeLoginForService(const RVStorageServiceAddress& service,
                                                                const RVCredentials& credentials,
                                                                const pf::Ref<RVRequestDelegate>& delegate,
                                                                const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerServiceLoginRequest>(
        self, RequestGenerationHelper::URLStringToServiceLogin(*this, service, credentials), delegate, info);
    return send(request, true);
}

pf::Ref<RVServerRequest> RVServer::requestRootURI(const RVRepositoryAddress& repository,
                                                  const pf::Ref<RVRequestDelegate>& delegate,
                                                  const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVRepositoryRootRequest>(
        self, RequestGenerationHelper::URLStringToGetRootURIOfRepository(*this, repository), delegate, info);
    return send(request, true);
}

// The list of services is asked for without a token, so it can be fetched before anybody has
// signed in.
pf::Ref<RVServerRequest> RVServer::requestStorageServiceList(const pf::Ref<RVRequestDelegate>& delegate,
                                                             const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVStorageServicesRequest>(self, RequestGenerationHelper::URLStringToRepositoriesList(*this),
                                                      delegate, info);
    return send(request, false);
}

pf::Ref<RVServerRequest> RVServer::requestContentsOfDirectory(const RVRepositoryAddress& repository,
                                                              const pf::Ref<RVRepositoryItem>& directory,
                                                              const pf::Ref<RVRequestDelegate>& delegate,
                                                              const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerDirectoryListingRequest>(
        self, RequestGenerationHelper::URLStringToGetDirectoryContentsInRepository(*this, repository, directory->itemURI()),
        delegate, info);
    // Set before send, which may start the connection at once; the same order holds in the other
    // request methods that fill in fields.
    request->directoryItem = directory;
    return send(request, true);
}

// The owner is a plain pointer, kept in the request beside the URI; the address says where the
// item lies.
pf::Ref<RVServerRequest> RVServer::requestItemInRepository(RVRepository* owner, const RVRepositoryAddress& repository,
                                                           const std::string& uri,
                                                           const pf::Ref<RVRequestDelegate>& delegate,
                                                           const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerItemInfoRequest>(
        self, RequestGenerationHelper::URLStringToGetItemInfo(*this, repository, uri), delegate, info);
    request->repository = owner;
    request->itemURI = uri;
    return send(request, true);
}

// Asks for the listing of the whole directory, with the same URL as requestContentsOfDirectory.
// The wanted name is not in the URL; it travels in the request object beside the parent's URI.
pf::Ref<RVServerRequest> RVServer::requestItemNamed(const std::u16string& name, const RVRepositoryAddress& repository,
                                                    const pf::Ref<RVRepositoryItem>& directory,
                                                    const pf::Ref<RVRequestDelegate>& delegate,
                                                    const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerNamedItemRequest>(
        self, RequestGenerationHelper::URLStringToGetDirectoryContentsInRepository(*this, repository, directory->itemURI()),
        delegate, info);
    request->repository = directory->repository();
    request->parentURI = directory->itemURI();
    request->nameOfItemToRetrieve = name;
    return send(request, true);
}

// The request reports through openError whether its local file could be opened. If not, nothing is
// sent, not even a sign-in.
pf::Ref<RVServerRequest> RVServer::requestDownloadItem(const RVRepositoryAddress& repository,
                                                       const pf::Ref<RVRepositoryItem>& item,
                                                       const std::string& localPath,
                                                       const pf::Ref<RVRequestDelegate>& delegate,
                                                       const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerDownloadItemRequest>(
        self, RequestGenerationHelper::URLStringToDownloadItem(*this, repository, item->itemURI()), delegate, info, item,
        localPath);
    if (!request->openError().domain.empty())
    {
        // Put off to the main run loop, so the caller has the returned request in hand before its
        // delegate hears of the failure. The lambda's reference keeps the request alive until
        // then, and the test skips one that was canceled or ended meanwhile.
        pf::RunLoop::main().performAfter(0, [request] {
            if (!request->isCanceled() && !request->hasEnded())
                request->notifyDelegateThatRequestFailedWithError(request->openError());
        });
        return request;
    }
    return send(request, true);
}

pf::Ref<RVServerRequest> RVServer::requestCreateDirectoryNamed(const std::u16string& name,
                                                               const RVRepositoryAddress& repository,
                                                               const pf::Ref<RVRepositoryItem>& parent,
                                                               const pf::Ref<RVRequestDelegate>& delegate,
                                                               const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerCreateDirectoryRequest>(
        self, RequestGenerationHelper::URLStringToCreateDirectoryInRepository(*this, repository, parent->itemURI(), name),
        delegate, info);
    // The parent and the name are in the URL already; the request keeps them as well for use after
    // the exchange.
    request->parentDirectory = parent;
    request->newDirectoryName = name;
    return send(request, true);
}

pf::Ref<RVServerRequest> RVServer::requestDeleteItem(const RVRepositoryAddress& repository,
                                                     const pf::Ref<RVRepositoryItem>& item,
                                                     const pf::Ref<RVRequestDelegate>& delegate,
                                                     const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerDeleteItemRequest>(
        self, RequestGenerationHelper::URLStringToDeleteItem(*this, repository, item->itemURI()), delegate, info);
    return send(request, true);
}

// The URL is built from the item's URI and the new name, while the request keeps the item itself
// and that name.
pf::Ref<RVServerRequest> RVServer::requestRenameItem(const RVRepositoryAddress& repository,
                                                     const pf::Ref<RVRemoteRepositoryItem>& item,
                                                     const std::u16string& newName,
                                                     const pf::Ref<RVRequestDelegate>& delegate,
                                                     const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerRenameItemRequest>(
        self, RequestGenerationHelper::URLStringToRenameItem(*this, repository, item->itemURI(), newName), delegate,
        info);
    request->itemBeingRenamed = item;
    request->newItemName = newName;
    return send(request, true);
}

// Source and destination each have a repository address, so the two folders need not lie in the
// same repository. Moving and copying share one request class and differ here only in the URL.
pf::Ref<RVServerRequest> RVServer::requestMoveItem(const RVRepositoryAddress& repository,
                                                   const pf::Ref<RVRepositoryItem>& item,
                                                   const RVRepositoryAddress& destination,
                                                   const pf::Ref<RVRepositoryItem>& folder,
                                                   const pf::Ref<RVRequestDelegate>& delegate,
                                                   const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerMoveCopyRequest>(
        self,
        RequestGenerationHelper::URLStringToMoveFile(*this, repository, item->itemURI(), destination, folder->itemURI()),
        delegate, info);
    request->destinationFolder = folder;
    return send(request, true);
}

pf::Ref<RVServerRequest> RVServer::requestCopyItem(const RVRepositoryAddress& repository,
                                                   const pf::Ref<RVRepositoryItem>& item,
                                                   const RVRepositoryAddress& destination,
                                                   const pf::Ref<RVRepositoryItem>& folder,
                                                   const pf::Ref<RVRequestDelegate>& delegate,
                                                   const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerMoveCopyRequest>(
        self,
        RequestGenerationHelper::URLStringToCopyFile(*this, repository, item->itemURI(), destination, folder->itemURI()),
        delegate, info);
    request->destinationFolder = folder;
    return send(request, true);
}

// Replaces the content of an existing item, named by its URI. The UTI of the local file is turned
// into the MIME type that the request is given.
pf::Ref<RVServerRequest> RVServer::requestReplaceItem(const RVRepositoryAddress& repository,
                                                      const pf::Ref<RVRepositoryItem>& item,
                                                      const std::string& localPath, const std::string& uti,
                                                      const pf::Ref<RVRequestDelegate>& delegate,
                                                      const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerReplaceRequest>(
        self, RequestGenerationHelper::URLStringToReplaceItem(*this, repository, item->itemURI()), delegate, info,
        localPath, item, RVServerTypes::mimeTypeForUTI(uti));
    return send(request, true);
}

// Unlike a replacement, this names the target by its parent directory and a file name, as the new
// item has no URI yet.
pf::Ref<RVServerRequest> RVServer::requestAddFileAtPath(const std::string& localPath,
                                                        const RVRepositoryAddress& repository,
                                                        const pf::Ref<RVRepositoryItem>& directory,
                                                        const std::u16string& name, const std::string& uti,
                                                        const pf::Ref<RVRequestDelegate>& delegate,
                                                        const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerAddRequest>(
        self, RequestGenerationHelper::URLStringToUploadFileIntoRepository(*this, repository, directory->itemURI(), name),
        delegate, info, localPath, name, directory, RVServerTypes::mimeTypeForUTI(uti));
    return send(request, true);
}

// To go on with a search, pass the "next" text of the RVSearchPage just read, with the same
// keywords.
pf::Ref<RVServerRequest> RVServer::requestSearchFilesInRepository(const RVRepositoryAddress& repository,
                                                                  const std::u16string& keywords,
                                                                  const std::string& next,
                                                                  const pf::Ref<RVRequestDelegate>& delegate,
                                                                  const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVSearchFilesRequest>(
        self, RequestGenerationHelper::URLStringToSearchFilesInRepository(*this, repository, keywords, next), delegate,
        info);
    return send(request, true);
}

// The credentials are those of the sharing service, handed to the request for its body; the
// session token of this server comes on top, in the URL and in the body.
pf::Ref<RVServerRequest> RVServer::requestPublisherShareForService(const pf::Ref<RVStorageService>& service,
                                                                   const RVCredentials& credentials,
                                                                   const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                                                   const pf::Ref<RVShareInfo>& sharingInfo,
                                                                   const pf::Ref<RVRequestDelegate>& delegate,
                                                                   const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVPublisherShareRequest>(self, RequestGenerationHelper::URLStringToShareItems(*this),
                                                     delegate, info, service, credentials, items, sharingInfo);
    // The local files are checked before anything is sent (a sign-in too).
    ZVError error;
    if (!request->checkLocalItems(&error))
    {
        // As for a download, the failure is told on a later turn of the main run loop, and only if
        // the request was not canceled or ended before.
        pf::RunLoop::main().performAfter(0, [request, error] {
            if (!request->isCanceled() && !request->hasEnded())
                request->notifyDelegateThatRequestFailedWithError(error);
        });
        return request;
    }
    return send(request, true);
}

// One exchange for a whole list of items, sent directly; requestPreviewForItem goes through the
// queue instead.
pf::Ref<RVServerRequest> RVServer::requestPreviewForItems(const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                                          uint32_t width, uint32_t height,
                                                          const pf::Ref<RVRequestDelegate>& delegate,
                                                          const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    return send(pf::make<RVPreviewFilesRequest>(self, RequestGenerationHelper::URLStringToGetPreviewForList(*this),
                                                delegate, info, items, width, height),
                true);
}

pf::Ref<RVServerRequest> RVServer::requestPreviewInputTypes(const pf::Ref<RVRequestDelegate>& delegate,
                                                            const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    return send(pf::make<RVPreviewInputTypesRequest>(
                    self, RequestGenerationHelper::URLStringToGetPreviewInputTypes(*this), delegate, info),
                true);
}

// The request is made without a URL and is not passed to send here. The queue takes it, and the
// caller gets it back at once.
pf::Ref<RVServerRequest> RVServer::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, uint32_t width,
                                                         uint32_t height, const pf::Ref<RVRequestDelegate>& delegate,
                                                         const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    auto request = pf::make<RVServerRemotePreviewRequest>(self, delegate, info, item, width, height);
    previewQueue().enqueueRequest(request);
    return request;
}

// Made on first use, because the queue needs a shared reference to the server and the constructor
// cannot give one. Later calls return the same queue.
RVRemotePreviewQueue& RVServer::previewQueue()
{
    if (!m_previewQueue)
        m_previewQueue = pf::make<RVRemotePreviewQueue>(std::static_pointer_cast<RVServer>(shared_from_this()));
    return *m_previewQueue;
}

// Pausing before the first preview makes the queue, so the pause applies to the same object that
// later previews join.
void RVServer::pausePreviewQueue()
{
    previewQueue().pause();
}

void RVServer::resumePreviewQueue()
{
    previewQueue().resume();
}

pf::Ref<RVServerRequest> RVServer::requestImageAtPath(const std::string& path,
                                                      const pf::Ref<RVRequestDelegate>& delegate,
                                                      const pf::Ref<pf::Object>& info)
{
    const pf::Ref<RVServer> self = std::static_pointer_cast<RVServer>(shared_from_this());
    // Adds the slash between host and path only when it is lacking: "a.png" and "/a.png" give the
    // same URL, and an empty path gives the root.
    const std::string url = schemeUtf8() + "://" + hostnameUtf8() + (path.empty() || path[0] != '/' ? "/" : "") + path;
    return send(pf::make<RVImageRequest>(self, url, delegate, info), true);
}

// Blocks the calling thread until the exchange ends. False means that the transport failed; an
// error reported inside the reply still gives true and is found by the caller when it parses the
// data.
bool RVServer::syncExchange(const std::string& url, std::vector<uint8_t>& data, std::string& encoding, ZVError* error)
{
    pf::UrlResponse response;
    pf::UrlError failure;
    // Begin and end must stay paired, so the end comes before the result is tested and is reached
    // on failure too.
    ZVNetworkIndicator::beginNetworkActivity();
    const bool ok = pf::UrlConnection::sendSynchronousRequest(rvServerRequestForURL(url), response, data, failure);
    ZVNetworkIndicator::endNetworkActivity();
    if (!ok)
    {
        if (error)
            *error = ZVError::errorWithDomain(failure.domain, failure.code, serverUtf16(failure.description),
                                              std::nullopt);
        return false;
    }
    // A reply that names no encoding is read as UTF-8.
    encoding = response.textEncodingName.empty() ? std::string("utf-8") : response.textEncodingName;
    return true;
}

// Signs in with the stored credentials and waits for the answer. It leaves m_signInRequest and
// m_awaiting alone, so requests already waiting are not released by it.
bool RVServer::requestSignInSync(ZVError* error)
{
    ZVError e;
    std::u16string password = m_credentials ? m_credentials->credentialPassword() : std::u16string();
    // The version is joined with a plain "&", which relies on the sign-in URL having a query
    // already. Login and password are part of what the URL is built from, so it is zeroed after
    // the exchange.
    std::string url = RequestGenerationHelper::URLStringToSignInToAccountWithEmail(
                          *this, m_credentials ? m_credentials->credentialLogin() : std::u16string(), password) +
                      "&version=" + kRVServerAPIVersion;
    std::fill(password.begin(), password.end(), u'\0');
    std::vector<uint8_t> data;
    std::string encoding;
    bool ok = syncExchange(url, data, encoding, &e);
    std::fill(url.begin(), url.end(), '\0');
    if (ok)
    {
        std::optional<std::u16string> token =
            RVServerSignInAccountRequest::tokenFromRVServerSignInRequestNetyworkData(data, encoding, &e);
        // Three cases: a token is stored; no token but an error keeps that error; neither gives
        // the validation error, so that a failure always has a domain.
        if (token && m_credentials)
            m_credentials->setCredentialToken(*token);
        else if (!token && e.domain.empty())
            e = validationFailed(); // answered without a token
        // Having an error domain is what decides, as an unset ZVError has an empty one.
        ok = e.domain.empty();
        if (token)
            std::fill(token->begin(), token->end(), u'\0');
    }
    if (!ok && error)
        *error = e;
    return ok;
}

// Asks for the root and, when the session has expired, signs in and asks again. The result is
// empty on failure, with the error of the last step that failed.
std::optional<std::string> RVServer::requestRootURISync(const RVRepositoryAddress& repository, ZVError* error)
{
    // The count limits the sign-ins, so a service that keeps answering "expired" cannot hold the
    // caller forever. With a limit of N there are at most N sign-ins and N + 1 exchanges.
    for (int signIns = 0;; ++signIns)
    {
        // Built anew in each round, because the token read below changes with a sign-in. An empty
        // token is sent as it is; there is no sign-in ahead of the first exchange.
        std::string url = RequestGenerationHelper::URLStringToGetRootURIOfRepository(*this, repository);
        concatURLString(url, std::string("version=") + kRVServerAPIVersion);
        concatURLString(url, "token=" + StrongURLEncoding::escape(sessionToken(), StrongURLEncoding::EscapeSet::Standard));
        std::vector<uint8_t> data;
        std::string encoding;
        ZVError e;
        std::optional<std::string> root;
        if (syncExchange(url, data, encoding, &e))
            root = RVRepositoryRootRequest::_repositoryRootFromNetworkData(data, encoding, &e);
        std::fill(url.begin(), url.end(), '\0');
        // Code and domain are compared together, since a code has a meaning only within its
        // domain; a transport error with the same number must not lead to a sign-in.
        if (!root && e.code == kRVServerSessionExpiredErrorCode && e.domain == kRVServerConnectErrorDomain &&
            signIns < kMaxSyncSignIns)
        {
            // The sign-in writes its own error to the caller, which then replaces the "expired"
            // one.
            if (!requestSignInSync(error))
                return std::nullopt;
            continue;
        }
        if (!root && error)
            *error = e;
        return root;
    }
}

// Finds the item that stands for a repository's root, in up to two steps: the root's URI, then the
// description of the item at that URI. The item is made for the given owner.
pf::Ref<RVRemoteRepositoryItem> RVServer::requestRootRepositoryItemSync(RVRepository* owner,
                                                                        const RVRepositoryAddress& repository,
                                                                        ZVError* error)
{
    std::string root = repository.repositoryRootURI;
    // A root already known from the address saves the first exchange.
    if (root.empty())
    {
        std::optional<std::string> asked = requestRootURISync(repository, error);
        if (!asked)
            return nullptr;
        root = *asked;
    }
    // The sign-ins of this loop are counted apart from those of requestRootURISync, so a session
    // that expires between the two steps still gets its full number of tries.
    for (int signIns = 0;; ++signIns)
    {
        std::string url = RequestGenerationHelper::URLStringToGetItemInfo(*this, repository, root);
        concatURLString(url, std::string("version=") + kRVServerAPIVersion);
        concatURLString(url, "token=" + StrongURLEncoding::escape(sessionToken(), StrongURLEncoding::EscapeSet::Standard));
        std::vector<uint8_t> data;
        std::string encoding;
        ZVError e;
        pf::Ref<RVRemoteRepositoryItem> item;
        if (syncExchange(url, data, encoding, &e))
            item = RVServerItemInfoRequest::repositoryItemInRepository(owner, data, encoding, &e);
        std::fill(url.begin(), url.end(), '\0');
        if (!item && e.code == kRVServerSessionExpiredErrorCode && e.domain == kRVServerConnectErrorDomain &&
            signIns < kMaxSyncSignIns)
        {
            if (!requestSignInSync(error))
                return nullptr;
            continue;
        }
        // Reached on success, on an error other than an expired session, and when the sign-ins are
        // used up; the caller's error is written only if no item came back.
        if (!item && error)
            *error = e;
        return item;
    }
}
