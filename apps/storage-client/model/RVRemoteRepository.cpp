/*
 * Turns each operation on a storage-service account into a server request carrying the account's
 * address, which is its service, credentials and root URI. Most operations pass through one helper
 * that builds a relaying wrapper first and then starts the server request with the wrapper's
 * delegate. Searches need the root URI, so they either start at once or queue behind a single
 * shared request for it. Changes of name, credentials, account and icon are announced in pairs,
 * before and after. The blocking validation and the root item request also store the root URI that
 * later calls use.
 */
#include "apps/storage-client/model/RVRemoteRepository.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVRemoteRepositorySearchRequest.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "apps/storage-client/server/RVServerRequest.h"

const char* const RVRemoteRepositoryCredentialsKeyPath = "credentials";
const char* const RVRemoteRepositoryAccountKeyPath = "account";

// Builds an identifier of 32 random hexadecimal digits in groups of 8, 4, 4, 4 and 12, which makes
// 36 characters with the four dashes. Credentials and name stay unset.
RVRemoteRepositoryAccount RVRemoteRepositoryAccount::newAccount(std::string storageServiceID)
{
    std::random_device random;
    static const char hex[] = "0123456789ABCDEF";
    std::string id;
    for (int i = 0; i < 32; ++i)
    {
        // The dash goes in front of the digit with this index, so the first one follows digits 0
        // to 7 and the last stands before the final twelve.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            id += '-';
        // The mask keeps the low four bits, a value from 0 to 15, so the index stays inside the
        // sixteen digits and off the terminating zero.
        id += hex[random() & 15];
    }
    return RVRemoteRepositoryAccount(id, std::move(storageServiceID));
}

// Missing credentials or a missing name are stored as empty values, so account() later returns
// both as set but empty. No notice is sent for these first values.
RVRemoteRepository::RVRemoteRepository(const pf::Ref<RVServer>& server, const pf::Ref<RVStorageService>& storageService,
                                       const RVRemoteRepositoryAccount& account)
    : RVRepository(account.repositoryID()), m_server(server), m_service(storageService),
      m_storageServiceID(account.storageServiceID()),
      m_credentials(account.credentials().value_or(RVCredentials())),
      m_displayName(account.displayName().value_or(std::u16string()))
{
    if (m_service)
    {
        m_serviceAddress = m_service->address();
        // The callback holds a bare pointer to this repository, so the destructor has to remove
        // the observer before the object is gone.
        m_iconObservation = m_service->addIconObserver([this](bool prior) { notice(RVRepositoryIconKeyPath, prior); });
    }
}

// Hears the root-URI request of the waiting searches for the repository
// while it lives.
class RVRemoteRootURIWaiter : public RVRequestDelegate
{
public:
    // A plain pointer, because the repository owns the waiter and an owning reference back would
    // keep both alive for good.
    explicit RVRemoteRootURIWaiter(RVRemoteRepository* o) : owner(o) {}
    // One answer serves every callback name: yes while the repository lives, no once it has
    // cleared the pointer.
    bool responds(const char*) const override { return owner != nullptr; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        if (owner)
            owner->rootURIRequestCompleted(r);
    }
    void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        if (owner)
            owner->rootURIRequestFailed(r, e);
    }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        if (owner)
            owner->rootURIRequestCancelled(r);
    }
    // Set to null by the repository's destructor. Each callback tests it, since a request may
    // still hold the waiter after the repository has gone.
    RVRemoteRepository* owner;
};

// The order matters: outside callbacks are cut off first, then the root-URI request is ended, then
// the waiting and the started searches, while the members they may call back into still exist.
RVRemoteRepository::~RVRemoteRepository()
{
    if (m_service && m_iconObservation)
        m_service->removeIconObserver(m_iconObservation);
    // Cleared before the request is terminated, so that a cancellation reported during terminate()
    // does not come back into a half-destroyed repository.
    if (m_rootWaiter)
        m_rootWaiter->owner = nullptr;
    // Moved into a local so that the member is already empty while terminate() runs and the
    // request stays alive until the call returns.
    if (const pf::Ref<RVRequest> root = std::move(m_rootUriRequest))
        root->terminate();
    // Walk a copy: a terminated search takes itself out of the list.
    const std::vector<pf::Ref<RVRemoteRepositorySearchRequest>> waiting = m_deferred;
    for (const auto& search : waiting)
        search->terminate();
    m_deferred.clear();
    // Only searches that somebody still holds can be locked; the expired entries are passed over.
    for (const auto& weak : m_started)
        if (const pf::Ref<RVRemoteRepositorySearchRequest> search = weak.lock())
            search->terminate();
}

// Both ways into a running search come through here, the immediate one and the one after waiting,
// so that the destructor can find every started search.
void RVRemoteRepository::startSearch(const pf::Ref<RVRemoteRepositorySearchRequest>& search)
{
    // Entries of searches that have since been destroyed are dropped first, which keeps the list
    // from growing with each search. The references are weak, so the list does not prolong a
    // search's life.
    m_started.erase(std::remove_if(m_started.begin(), m_started.end(), [](const auto& w) { return w.expired(); }),
                    m_started.end());
    m_started.push_back(search);
    search->start();
}

pf::Ref<RVRequest> RVRemoteRepository::requestAddFileAtPath(const std::string& path,
                                                            const pf::Ref<RVRepositoryItem>& folder,
                                                            const std::u16string& name, const std::string& type,
                                                            const Delegate& d, const Info& info)
{
    // The address is that of the target folder's own repository, which may be another account than
    // this one. The folder must not be null, as it is dereferenced here.
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestAddFileAtPath(path, addressOf(*folder), folder, name, type, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestReplaceItem(const pf::Ref<RVRepositoryItem>& item,
                                                          const std::string& path, const std::string& type,
                                                          const Delegate& d, const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestReplaceItem(addressOf(*item), item, path, type, relay, nullptr);
    });
}

// The returned search may not have started yet. With a known root URI it starts before this
// returns; otherwise it is queued, and a second search queued meanwhile joins the root-URI request
// already running.
pf::Ref<RVRequest> RVRemoteRepository::requestSearchForKeywordsInName(const std::u16string& keywords,
                                                                      const Delegate& d, const Info& info)
{
    auto search = pf::make<RVRemoteRepositorySearchRequest>(this, d, info, m_server, keywords);
    if (!m_rootURI.empty())
    {
        startSearch(search);
        return search;
    }
    // The search is told whom to notify when it is cancelled while waiting; cancelDeferredRequest
    // then takes it out of the list.
    search->deferWithDelegate(this);
    m_deferred.push_back(search);
    if (!m_rootUriRequest)
    {
        // The waiter is made once and used again for later root-URI requests.
        if (!m_rootWaiter)
            m_rootWaiter = pf::make<RVRemoteRootURIWaiter>(this);
        RVRepositoryAddress a = address();
        a.repositoryRootURI.clear();
        // The outcome handlers recognise the request by comparing it with this member, so an
        // answer from any other request does not start the queue.
        m_rootUriRequest = m_server->requestRootURI(a, m_rootWaiter, nullptr);
    }
    return search;
}

// Finding nothing is normal: a search that has already been started or failed is no longer in the
// list, and the call then does nothing.
void RVRemoteRepository::cancelDeferredRequest(RVRemoteRepositorySearchRequest* search)
{
    auto it = std::find_if(m_deferred.begin(), m_deferred.end(), [&](const auto& s) { return s.get() == search; });
    if (it == m_deferred.end())
        return;
    // The search may be on its way out: it goes after its step.
    const pf::Ref<RVRemoteRepositorySearchRequest> keep = *it;
    m_deferred.erase(it);
}

void RVRemoteRepository::rootURIRequestCompleted(RVRequest& request)
{
    if (&request != m_rootUriRequest.get())
        return;
    // The local reference keeps the request alive to the end of this function, although the member
    // is emptied now. With the member empty, a search made during the callbacks below can begin a
    // new root-URI request if it needs one.
    const pf::Ref<RVRequest> done = std::move(m_rootUriRequest);
    m_rootUriRequest.reset();
    auto text = std::dynamic_pointer_cast<RVTextResponse>(request.response());
    // A missing or empty text counts as a failure, because an empty root URI means "not known" to
    // the search code and the searches would wait again.
    if (!text || text->text.empty())
        return rootURIRequestFailed(request, RVClientError(-1, u"Server Response Error"));
    m_rootURI = text->text;
    // The queue is taken over whole before any search runs, so the loop is not disturbed when a
    // start or its callbacks change m_deferred.
    const std::vector<pf::Ref<RVRemoteRepositorySearchRequest>> waiting = std::move(m_deferred);
    m_deferred.clear();
    for (const auto& search : waiting)
        startSearch(search);
}

void RVRemoteRepository::rootURIRequestFailed(RVRequest& request, const ZVError& error)
{
    // A request other than the current one is ignored. When the member is empty the call goes
    // through, which is how rootURIRequestCompleted gets here after it has already let go of its
    // request.
    if (&request != m_rootUriRequest.get() && m_rootUriRequest)
        return;
    m_rootUriRequest.reset();
    m_rootURI.clear();
    // As on success, the list is emptied first, so a delegate that searches again on hearing of
    // the failure queues in a fresh list and is not failed with the old error.
    const std::vector<pf::Ref<RVRemoteRepositorySearchRequest>> waiting = std::move(m_deferred);
    m_deferred.clear();
    for (const auto& search : waiting)
        search->failWithError(error);
}

void RVRemoteRepository::rootURIRequestCancelled(RVRequest& request)
{
    // The queue is left as it is. The next search finds no request running and asks again, and
    // that answer then starts the older searches before the new one.
    if (&request == m_rootUriRequest.get())
        m_rootUriRequest.reset();
}

// The service and credentials are pointers to this repository's members, so the result must not
// outlive the repository, and it shows credentials that are changed later. The root URI is a copy.
RVRepositoryAddress RVRemoteRepository::address() const
{
    RVRepositoryAddress a;
    a.storageService = &m_serviceAddress;
    a.credentials = &m_credentials;
    a.repositoryRootURI = m_rootURI;
    return a;
}

// Lets a move or copy reach from one account to another: the item goes with this account's address
// and the folder with its own. A folder whose repository is not a remote one gets this account's
// address.
RVRepositoryAddress RVRemoteRepository::addressOf(const RVRepositoryItem& folder) const
{
    if (auto* other = dynamic_cast<RVRemoteRepository*>(folder.repository()))
        return other->address();
    return address();
}

// The single observer hears every key path. The key path observers of the base class hear only the
// display name and the icon, so credentials and account changes stay with the former.
void RVRemoteRepository::notice(const char* keyPath, bool prior)
{
    if (m_observer)
        m_observer(keyPath, prior);
    if (std::strcmp(keyPath, RVRepositoryDisplayNameKeyPath) == 0 || std::strcmp(keyPath, RVRepositoryIconKeyPath) == 0)
        tellKeyPathObservers(keyPath, prior);
}

std::shared_ptr<const pf::Image> RVRemoteRepository::icon() const
{
    return m_service ? m_service->icon() : nullptr;
}

// An equal name sends nothing. Otherwise the notices nest, account outside and display name
// inside, and the value changes between the prior pair and the later pair.
void RVRemoteRepository::setDisplayName(const std::u16string& name)
{
    if (name == m_displayName)
        return;
    notice(RVRemoteRepositoryAccountKeyPath, true);
    notice(RVRepositoryDisplayNameKeyPath, true);
    m_displayName = name;
    notice(RVRepositoryDisplayNameKeyPath, false);
    notice(RVRemoteRepositoryAccountKeyPath, false);
}

void RVRemoteRepository::setCredentials(const RVCredentials& credentials)
{
    if (credentials == m_credentials)
        return;
    notice(RVRemoteRepositoryAccountKeyPath, true);
    notice(RVRemoteRepositoryCredentialsKeyPath, true);
    m_credentials = credentials;
    notice(RVRemoteRepositoryCredentialsKeyPath, false);
    notice(RVRemoteRepositoryAccountKeyPath, false);
}

RVRemoteRepositoryAccount RVRemoteRepository::account() const
{
    RVRemoteRepositoryAccount a(repositoryID(), m_storageServiceID);
    a.setCredentials(m_credentials);
    a.setDisplayName(m_displayName);
    return a;
}

// Takes over credentials and name only; the repository and service identifiers of the given
// account are not looked at. An unset value counts as empty, so an account without a name clears
// the present one.
void RVRemoteRepository::setAccount(const RVRemoteRepositoryAccount& account)
{
    const RVCredentials credentials = account.credentials().value_or(RVCredentials());
    const std::u16string name = account.displayName().value_or(std::u16string());
    const bool credentialsDiffer = credentials != m_credentials;
    const bool nameDiffers = name != m_displayName;
    if (!credentialsDiffer && !nameDiffers)
        return;
    // One account notice encloses both changes, where calling the two setters would send two. The
    // inner notices close in reverse order: credentials and name open, then name and credentials
    // close.
    notice(RVRemoteRepositoryAccountKeyPath, true);
    if (credentialsDiffer)
        notice(RVRemoteRepositoryCredentialsKeyPath, true);
    if (nameDiffers)
        notice(RVRepositoryDisplayNameKeyPath, true);
    if (credentialsDiffer)
        m_credentials = credentials;
    if (nameDiffers)
    {
        m_displayName = name;
        notice(RVRepositoryDisplayNameKeyPath, false);
    }
    if (credentialsDiffer)
        notice(RVRemoteRepositoryCredentialsKeyPath, false);
    notice(RVRemoteRepositoryAccountKeyPath, false);
}

bool RVRemoteRepository::canDeleteItems() const
{
    return m_service && m_service->canPerformAction(ServiceAction_DeleteItems);
}

bool RVRemoteRepository::canAddNewFolders() const
{
    return m_service && m_service->canPerformAction(ServiceAction_AddNewFolders);
}

bool RVRemoteRepository::canGeneratePreviewForItem(const RVRepositoryItem& item) const
{
    // Folders are refused whatever the service supports.
    return m_service && m_service->canPerformAction(ServiceAction_PreviewFiles) && !item.isDirectory();
}

pf::Ref<RVRequest> RVRemoteRepository::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                             float height, const Delegate& d, const Info& info)
{
    // The size test is written as a negation so that a NaN fails it too. Accepted sizes run from 1
    // to 4096 and lose their fraction below, so 120.7 becomes 120; anything else is left to the
    // base class.
    if (!item || !m_server || !canGeneratePreviewForItem(*item) || !(width >= 1 && height >= 1) || width > 4096 ||
        height > 4096)
        return RVRepository::requestPreviewForItem(item, width, height, d, info);
    return m_server->requestPreviewForItem(item, uint32_t(width), uint32_t(height), d, info);
}

// The wrapper has to exist before the server request, since the request is given the wrapper's
// relay delegate. The caller's delegate and info stay with the wrapper, so the server request gets
// a null info. The callable runs before this returns, which is why the callers can capture their
// arguments by reference.
template <class Make>
pf::Ref<RVRequest> RVRemoteRepository::wrapped(const Delegate& d, const Info& info, Make make)
{
    auto wrapper = pf::make<RVRemoteRepositoryRequest>(this, d, info);
    wrapper->setServerRequest(make(wrapper->relayDelegate()));
    return wrapper;
}

pf::Ref<RVRequest> RVRemoteRepository::requestRenameItem(const pf::Ref<RVRepositoryItem>& item,
                                                         const std::u16string& newName, const Delegate& d,
                                                         const Info& info)
{
    // The server call needs the remote item type, so any other item, or a null one, is answered
    // with an error request and nothing is sent.
    auto remote = std::dynamic_pointer_cast<RVRemoteRepositoryItem>(item);
    if (!remote)
        return unimplemented(d, info, u"The item is not an item of this account");
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestRenameItem(address(), remote, newName, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestDeleteItem(const pf::Ref<RVRepositoryItem>& item, const Delegate& d,
                                                         const Info& info)
{
    return wrapped(d, info,
                   [&](const Delegate& relay) { return m_server->requestDeleteItem(address(), item, relay, nullptr); });
}

pf::Ref<RVRequest> RVRemoteRepository::requestCreateDirectoryNamed(const std::u16string& name,
                                                                   const pf::Ref<RVRepositoryItem>& parent,
                                                                   const Delegate& d, const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestCreateDirectoryNamed(name, address(), parent, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                  const Delegate& d, const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestContentsOfDirectory(address(), folder, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestDownloadItem(const pf::Ref<RVRepositoryItem>& item,
                                                           const std::string& localPath, const Delegate& d,
                                                           const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestDownloadItem(address(), item, localPath, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestItemAtURI(const std::string& uri, const Delegate& d, const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestItemInRepository(this, address(), uri, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestItemNamed(const std::u16string& name,
                                                        const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                        const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestItemNamed(name, address(), folder, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestRootURI(const Delegate& d, const Info& info)
{
    return wrapped(d, info,
                   [&](const Delegate& relay) { return m_server->requestRootURI(address(), relay, nullptr); });
}

// Uses its own wrapper class because the server answers with a text, which has to be turned into
// an item before the delegate hears of success.
pf::Ref<RVRequest> RVRemoteRepository::requestRootItem(const Delegate& d, const Info& info)
{
    auto wrapper = pf::make<RVRemoteRepositoryRootItemRequest>(this, d, info);
    wrapper->setServerRequest(m_server->requestRootURI(address(), wrapper->relayDelegate(), nullptr));
    return wrapper;
}

pf::Ref<RVRequest> RVRemoteRepository::requestMoveItem(const pf::Ref<RVRepositoryItem>& item,
                                                       const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                       const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestMoveItem(address(), item, addressOf(*folder), folder, relay, nullptr);
    });
}

pf::Ref<RVRequest> RVRemoteRepository::requestCopyItem(const pf::Ref<RVRepositoryItem>& item,
                                                       const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                       const Info& info)
{
    return wrapped(d, info, [&](const Delegate& relay) {
        return m_server->requestCopyItem(address(), item, addressOf(*folder), folder, relay, nullptr);
    });
}

// Blocks on the server unless an earlier validation succeeded. Returns false with the error filled
// in when a pointer was given.
bool RVRemoteRepository::validateReturningError(ZVError* error)
{
    if (m_validated && m_valid)
        return true;
    if (NetworkAvailability::status() == NetworkAvailability::NotReachable)
    {
        // Without a network the server is not asked, so m_validated and the root URI keep their
        // former values.
        m_valid = false;
        if (error)
            *error = RVClientError(-1, u"No Network Connection",
                                   RVLocalizedString(u"The account settings could not be verified because there is "
                                                     u"no network connection."));
        return false;
    }
    ZVError e;
    RVRepositoryAddress a = address();
    a.repositoryRootURI.clear();
    const std::optional<std::string> root = m_server->requestRootURISync(a, &e);
    // A failed request leaves this empty, so the next search asks for the root URI again.
    m_rootURI = root.value_or(std::string());
    m_valid = root.has_value() && e.domain.empty();
    if (!m_valid && error)
    {
        // Errors with these two codes reach the caller unchanged; every other failure is replaced
        // by a general message.
        if (!e.domain.empty() && (e.code == -4343 || e.code == 41))
            *error = e;
        else
            *error = RVClientError(-1, u"Validation Failed",
                                   RVLocalizedString(u"The server was unable to connect to the storage service using "
                                                     u"the account settings provided."));
    }
    // Records that the server was asked, not that it agreed: after a failure this is true while
    // m_valid is false, and the next call tries again.
    m_validated = true;
    return m_valid;
}

pf::Ref<RVRepositoryItem> RVRemoteRepository::requestRootItemSyncReturningError(ZVError* error)
{
    // Validation comes first because it also stores the root URI that address() passes on below.
    if (!(m_validated && m_valid) && !validateReturningError(error))
        return nullptr;
    return m_server->requestRootRepositoryItemSync(this, address(), error);
}

void RVRemoteRepositoryRootItemRequest::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    auto text = std::dynamic_pointer_cast<RVTextResponse>(request.response());
    auto* owner = dynamic_cast<RVRemoteRepository*>(repository());
    // The response was taken before this line, and the request is not used after it, as letting go
    // may destroy it.
    setServerRequest(nullptr);
    if (!text || !owner)
    {
        notifyDelegateThatRequestFailedWithError(RVClientError(-1, u"Server Response Error"));
        return;
    }
    // Stored before the delegate is told, so a search made from the success callback can start at
    // once.
    owner->setRepositoryRootURI(text->text);
    // The root is a folder: the asynchronous answer lists like the blocking one.
    pf::Value::Dictionary d;
    d[RVServerJSONRepositoryItem::kRVServerRespositoryItemURIKey] = pf::Value(RVUtf16(text->text));
    d[RVServerJSONRepositoryItem::kRVServerRespositoryItemMimeTypeKey] = pf::Value(u"application/directory");
    setResponse(pf::make<RVRemoteRepositoryItem>(owner, pf::Value(std::move(d))));
    notifyDelegateThatRequestSucceeded();
}
