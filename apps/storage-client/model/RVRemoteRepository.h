#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRepositoryRequest.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"

class RVServer;
class RVStorageService;
class RVRemoteRepositoryItem;
class RVRemoteRepositorySearchRequest;

extern const char* const RVRemoteRepositoryCredentialsKeyPath; // "credentials"
extern const char* const RVRemoteRepositoryAccountKeyPath;     // "account"

// The plain value kept and stored for one storage-service account: its
// repository's ID, its service, its sign-in values (keyed by the service's
// credential names, in lower case) and its name. Credentials come from the
// account record; nothing here writes them anywhere.
class RVRemoteRepositoryAccount
{
public:
    RVRemoteRepositoryAccount(std::string repositoryID, std::string storageServiceID)
        : m_repositoryID(std::move(repositoryID)), m_storageServiceID(std::move(storageServiceID))
    {
    }
    // A new account with a new unique identifier.
    static RVRemoteRepositoryAccount newAccount(std::string storageServiceID);
    RVRemoteRepositoryAccount(std::string repositoryID, const RVRemoteRepositoryAccount& other)
        : RVRemoteRepositoryAccount(other)
    {
        m_repositoryID = std::move(repositoryID);
    }
    const std::string& repositoryID() const { return m_repositoryID; }
    const std::string& storageServiceID() const { return m_storageServiceID; }
    const std::optional<RVCredentials>& credentials() const { return m_credentials; }
    void setCredentials(std::optional<RVCredentials> c) { m_credentials = std::move(c); }
    const std::optional<std::u16string>& displayName() const { return m_displayName; }
    void setDisplayName(std::optional<std::u16string> n) { m_displayName = std::move(n); }

private:
    std::string m_repositoryID;
    std::string m_storageServiceID;
    std::optional<RVCredentials> m_credentials;
    std::optional<std::u16string> m_displayName;
};

// A storage-service account as a repository: every operation goes to the
// server, wrapped in a request that relays the outcome. It keeps the
// account's name and credentials (observable: "displayName", "credentials"
// and "account", the last outermost), the root URI once known, and whether
// a validation succeeded (remembered; a failed one is tried again).
class RVRemoteRepository : public RVRepository
{
public:
    RVRemoteRepository(const pf::Ref<RVServer>& server, const pf::Ref<RVStorageService>& storageService,
                       const RVRemoteRepositoryAccount& account);
    ~RVRemoteRepository() override;

    const pf::Ref<RVServer>& rvServer() const { return m_server; }
    const std::string& storageServiceID() const { return m_storageServiceID; }
    const pf::Ref<RVStorageService>& storageService() const { return m_service; }
    std::string serviceID() const override { return m_storageServiceID; }
    std::u16string displayName() const override { return m_displayName; }
    void setDisplayName(const std::u16string& name);
    // The storage service's icon.
    std::shared_ptr<const pf::Image> icon() const override;
    const RVCredentials& credentials() const { return m_credentials; }
    void setCredentials(const RVCredentials& credentials);
    RVRemoteRepositoryAccount account() const;
    void setAccount(const RVRemoteRepositoryAccount& account);
    const std::string& repositoryRootURI() const { return m_rootURI; }
    void setRepositoryRootURI(const std::string& uri) { m_rootURI = uri; }
    bool hasBeenValidated() const { return m_validated; }
    bool isValid() const { return m_valid; }
    // What the request URLs take of this account.
    RVRepositoryAddress address() const;

    // Change notices: (key path, true before the change / false after).
    using Observer = std::function<void(const std::string& keyPath, bool prior)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    bool isLocal() const override { return false; }
    bool canDeleteItems() const override;
    bool canAddNewFolders() const override;
    bool canGeneratePreviewForItem(const RVRepositoryItem& item) const override;
    // Through the server's preview queue (a batch with the other previews
    // asked meanwhile); the response is the picture.
    pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width, float height,
                                             const Delegate& d, const Info& info) override;

    pf::Ref<RVRequest> requestRenameItem(const pf::Ref<RVRepositoryItem>& item, const std::u16string& newName,
                                         const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestDeleteItem(const pf::Ref<RVRepositoryItem>& item, const Delegate& d,
                                         const Info& info) override;
    pf::Ref<RVRequest> requestCreateDirectoryNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& parent,
                                                   const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                  const Info& info) override;
    pf::Ref<RVRequest> requestDownloadItem(const pf::Ref<RVRepositoryItem>& item, const std::string& localPath,
                                           const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestItemNamed(const std::u16string& name, const pf::Ref<RVRepositoryItem>& folder,
                                        const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestRootURI(const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestRootItem(const Delegate& d, const Info& info) override;
    pf::Ref<RVRepositoryItem> requestRootItemSyncReturningError(ZVError* error) override;
    bool validateReturningError(ZVError* error) override;
    pf::Ref<RVRequest> requestMoveItem(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& folder,
                                       const Delegate& d, const Info& info) override;
    pf::Ref<RVRequest> requestAddFileAtPath(const std::string& path, const pf::Ref<RVRepositoryItem>& folder,
                                            const std::u16string& name, const std::string& type, const Delegate& d,
                                            const Info& info) override;
    pf::Ref<RVRequest> requestReplaceItem(const pf::Ref<RVRepositoryItem>& item, const std::string& path,
                                          const std::string& type, const Delegate& d, const Info& info) override;
    // A search starts at once when the root URI is known; otherwise it
    // waits in deferredRequests, and the waiting searches share one request
    // for the root URI (started when none runs): its arrival starts them in
    // order, its failure fails each with its error, its cancellation leaves
    // them waiting.
    pf::Ref<RVRequest> requestSearchForKeywordsInName(const std::u16string& keywords, const Delegate& d,
                                                      const Info& info) override;
    // A waiting search leaves the list (the list was its only owner).
    void cancelDeferredRequest(RVRemoteRepositorySearchRequest* search);
    const std::vector<pf::Ref<RVRemoteRepositorySearchRequest>>& deferredRequests() const { return m_deferred; }
    const pf::Ref<RVRequest>& rootUriRequest() const { return m_rootUriRequest; }
    // The root-URI request's outcomes (its delegate calls them).
    void rootURIRequestCompleted(RVRequest& request);
    void rootURIRequestFailed(RVRequest& request, const ZVError& error);
    void rootURIRequestCancelled(RVRequest& request);
    pf::Ref<RVRequest> requestCopyItem(const pf::Ref<RVRepositoryItem>& item, const pf::Ref<RVRepositoryItem>& folder,
                                       const Delegate& d, const Info& info) override;

private:
    template <class Make> pf::Ref<RVRequest> wrapped(const Delegate& d, const Info& info, Make make);
    RVRepositoryAddress addressOf(const RVRepositoryItem& folder) const;
    void notice(const char* keyPath, bool prior);
    pf::Ref<RVServer> m_server;
    pf::Ref<RVStorageService> m_service;
    std::string m_storageServiceID;
    RVStorageServiceAddress m_serviceAddress;
    RVCredentials m_credentials;
    std::u16string m_displayName;
    std::string m_rootURI;
    bool m_validated = false;
    bool m_valid = false;
    Observer m_observer;
    std::vector<pf::Ref<RVRemoteRepositorySearchRequest>> m_deferred;
    // Started searches, terminated when the repository goes (they ask it
    // for the address of every page).
    std::vector<pf::Weak<RVRemoteRepositorySearchRequest>> m_started;
    void startSearch(const pf::Ref<RVRemoteRepositorySearchRequest>& search);
    pf::Ref<RVRequest> m_rootUriRequest;
    pf::Ref<class RVRemoteRootURIWaiter> m_rootWaiter;
    int m_iconObservation = 0;
};

// The root item request: the server's root URI turned into the root item,
// the URI kept by the repository.
class RVRemoteRepositoryRootItemRequest : public RVRemoteRepositoryRequest
{
public:
    using RVRemoteRepositoryRequest::RVRemoteRepositoryRequest;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
};
