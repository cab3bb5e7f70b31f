#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/storage-client/model/RVRequest.h"
#include "apps/storage-client/server/RequestGenerationHelper.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class UrlConnection;
class UrlRequest;
}
class RVServerRequest;
class RVRepository;
class RVRepositoryItem;
class RVRemoteRepositoryItem;
class RVStorageService;
class RVShareInfo;
class RVRemotePreviewQueue;

// Where the server gets the account's sign-in and keeps the session token
// (the account registration implements it). The password is the form the
// sign-in sends (a digest); an empty token clears it.
class RVServerCredentialsManagerProtocol
{
public:
    virtual ~RVServerCredentialsManagerProtocol() = default;
    virtual std::u16string credentialLogin() const = 0;
    virtual std::u16string credentialPassword() const = 0;
    virtual std::u16string credentialToken() const = 0;
    virtual void setCredentialToken(const std::u16string& token) = 0;
};

// The client's handle on the web service: a scheme and a host, the factory
// of every request to it. It appends the API version and the session token
// to each URL, signs in by itself when a request finds no token or the
// service reports an expired session, parks the requests waiting for that
// one sign-in and then runs or fails them together. Main thread, but for
// the blocking calls, which block their caller.
class RVServer : public pf::Object, public RVRequestDelegate
{
public:
    // A reserved name that never resolves: no credential reaches a host
    // the project does not hold until a server is configured.
    static const char* const kDefaultHostname; // "storage.zelvane.invalid"
    static const char* const kRVServerAPIVersion; // "1.5.0"
    // The code of an expired session.
    static constexpr int64_t kRVServerSessionExpiredErrorCode = 43;
    // Sign-ins one blocking call makes at most.
    static constexpr int kMaxSyncSignIns = 3;

    // The default server (https, the default host) made on first use.
    static RVServer& defaultRVServer();
    static pf::Ref<RVServer> defaultRVServerRef();
    // Replaces it (setting the same one again changes nothing).
    static void setDefaultRVServer(const pf::Ref<RVServer>& server);
    // Ends the default server (the process ends).
    static void resetDefault();

    RVServer(std::u16string hostname, std::u16string scheme);
    ~RVServer() override;
    const std::u16string& hostname() const { return m_hostname; }
    const std::u16string& scheme() const { return m_scheme; }
    std::string hostnameUtf8() const;
    std::string schemeUtf8() const;
    // Not owned.
    void setCredentialsManager(RVServerCredentialsManagerProtocol* manager) { m_credentials = manager; }
    RVServerCredentialsManagerProtocol* credentialsManager() const { return m_credentials; }
    // The manager's token; empty when none.
    std::u16string sessionToken() const;
    // Whether the network monitor reports any connection.
    bool isReachable() const;
    // The client identification (RVServerConnectUserAgentDictionary and
    // RVServerConnectUserAgentString).
    const pf::Value& userAgentDictionary() const { return RVServerConnectUserAgentDictionary(); }
    const std::string& userAgentHeaderString() const { return RVServerConnectUserAgentString(); }

    // Opens the connection of a request: the URL with the version and (with
    // useToken) the token, the two standard headers, no cached data. A
    // request that needs a token while none is held is parked for a sign-in
    // and gets no connection (null).
    pf::Ref<pf::UrlConnection> connectionForRequest(const pf::Ref<RVServerRequest>& request, bool useToken);
    pf::UrlRequest rvServerRequestForURL(const std::string& url) const;
    // Appends one query field: "?" first, nothing after a final "?", else "&".
    static void concatURLString(std::string& url, const std::string& param);

    // The sign-in queue.
    void enqueueRequestForSignIn(const pf::Ref<RVServerRequest>& request);
    void runRequestsAwaitingSignIn();
    void abandonRequestsAwaitingSignIn();
    const pf::Ref<RVServerRequest>& signInRequest() const { return m_signInRequest; }
    size_t countOfRequestsAwaitingSignIn() const { return m_awaiting.size(); }
    bool isAwaitingSignIn(const RVServerRequest* request) const;

    // The server hears its own sign-in's end (others are ignored).
    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;

    // Requests (the caller keeps its own reference if it keeps one).
    pf::Ref<RVServerRequest> requestSignInWithEmail(const std::u16string& email, const std::u16string& password,
                                                    const pf::Ref<RVRequestDelegate>& delegate,
                                                    const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestCreateAccountForEmail(const std::u16string& email, const std::u16string& password,
                                                          const pf::Ref<RVRequestDelegate>& delegate,
                                                          const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestSericeLoginForService(const RVStorageServiceAddress& service,
                                                          const RVCredentials& credentials,
                                                          const pf::Ref<RVRequestDelegate>& delegate,
                                                          const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestRootURI(const RVRepositoryAddress& repository,
                                            const pf::Ref<RVRequestDelegate>& delegate,
                                            const pf::Ref<pf::Object>& info);
    // The catalogue of storage services ("/service/list", sent without a
    // token); its response is an RVStorageServicesResult.
    pf::Ref<RVServerRequest> requestStorageServiceList(const pf::Ref<RVRequestDelegate>& delegate,
                                                       const pf::Ref<pf::Object>& info);
    // Item requests of a storage account (the address's service,
    // credentials and root); items made from the replies belong to the
    // item's repository.
    pf::Ref<RVServerRequest> requestContentsOfDirectory(const RVRepositoryAddress& repository,
                                                        const pf::Ref<RVRepositoryItem>& directory,
                                                        const pf::Ref<RVRequestDelegate>& delegate,
                                                        const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestItemInRepository(RVRepository* owner, const RVRepositoryAddress& repository,
                                                     const std::string& uri, const pf::Ref<RVRequestDelegate>& delegate,
                                                     const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestItemNamed(const std::u16string& name, const RVRepositoryAddress& repository,
                                              const pf::Ref<RVRepositoryItem>& directory,
                                              const pf::Ref<RVRequestDelegate>& delegate,
                                              const pf::Ref<pf::Object>& info);
    // A destination whose partial file cannot be made fails on the next
    // turn with the system's error, without a request sent.
    pf::Ref<RVServerRequest> requestDownloadItem(const RVRepositoryAddress& repository,
                                                 const pf::Ref<RVRepositoryItem>& item, const std::string& localPath,
                                                 const pf::Ref<RVRequestDelegate>& delegate,
                                                 const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestCreateDirectoryNamed(const std::u16string& name,
                                                         const RVRepositoryAddress& repository,
                                                         const pf::Ref<RVRepositoryItem>& parent,
                                                         const pf::Ref<RVRequestDelegate>& delegate,
                                                         const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestDeleteItem(const RVRepositoryAddress& repository,
                                               const pf::Ref<RVRepositoryItem>& item,
                                               const pf::Ref<RVRequestDelegate>& delegate,
                                               const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestRenameItem(const RVRepositoryAddress& repository,
                                               const pf::Ref<RVRemoteRepositoryItem>& item,
                                               const std::u16string& newName,
                                               const pf::Ref<RVRequestDelegate>& delegate,
                                               const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestMoveItem(const RVRepositoryAddress& repository,
                                             const pf::Ref<RVRepositoryItem>& item,
                                             const RVRepositoryAddress& destination,
                                             const pf::Ref<RVRepositoryItem>& folder,
                                             const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestCopyItem(const RVRepositoryAddress& repository,
                                             const pf::Ref<RVRepositoryItem>& item,
                                             const RVRepositoryAddress& destination,
                                             const pf::Ref<RVRepositoryItem>& folder,
                                             const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info);
    // Uploads: the file's bytes in place of the item's (the item's name
    // sent), or as a new file of the folder under the name; the type
    // identifier gives the MIME type.
    pf::Ref<RVServerRequest> requestReplaceItem(const RVRepositoryAddress& repository,
                                                const pf::Ref<RVRepositoryItem>& item, const std::string& localPath,
                                                const std::string& uti, const pf::Ref<RVRequestDelegate>& delegate,
                                                const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestAddFileAtPath(const std::string& localPath, const RVRepositoryAddress& repository,
                                                  const pf::Ref<RVRepositoryItem>& directory,
                                                  const std::u16string& name, const std::string& uti,
                                                  const pf::Ref<RVRequestDelegate>& delegate,
                                                  const pf::Ref<pf::Object>& info);
    // One page of a search below the repository's root (next: the previous
    // page's continuation, empty for the first).
    pf::Ref<RVServerRequest> requestSearchFilesInRepository(const RVRepositoryAddress& repository,
                                                            const std::u16string& keywords, const std::string& next,
                                                            const pf::Ref<RVRequestDelegate>& delegate,
                                                            const pf::Ref<pf::Object>& info);
    // Publishes the items through a service that shares: local items are
    // uploaded, remote ones named. A local file that cannot be read fails
    // it on the next turn without a request sent.
    pf::Ref<RVServerRequest> requestPublisherShareForService(const pf::Ref<RVStorageService>& service,
                                                             const RVCredentials& credentials,
                                                             const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                                             const pf::Ref<RVShareInfo>& sharingInfo,
                                                             const pf::Ref<RVRequestDelegate>& delegate,
                                                             const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestImageAtPath(const std::string& path, const pf::Ref<RVRequestDelegate>& delegate,
                                                const pf::Ref<pf::Object>& info);
    // A batch of previews of remote items at one size ("/previewer/covers",
    // RVPreviewFilesRequest) and the types the service previews
    // ("/previewer/inputtypes", RVPreviewInputTypesRequest).
    pf::Ref<RVServerRequest> requestPreviewForItems(const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                                    uint32_t width, uint32_t height,
                                                    const pf::Ref<RVRequestDelegate>& delegate,
                                                    const pf::Ref<pf::Object>& info);
    pf::Ref<RVServerRequest> requestPreviewInputTypes(const pf::Ref<RVRequestDelegate>& delegate,
                                                      const pf::Ref<pf::Object>& info);
    // One remote item's preview through the server's preview queue, which
    // sends it in a batch (RVServerRemotePreviewRequest).
    pf::Ref<RVServerRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, uint32_t width,
                                                   uint32_t height, const pf::Ref<RVRequestDelegate>& delegate,
                                                   const pf::Ref<pf::Object>& info);
    // The queue, made on first use.
    RVRemotePreviewQueue& previewQueue();
    void pausePreviewQueue();
    void resumePreviewQueue();

    // Any request made by the caller, sent as the table's methods send theirs.
    pf::Ref<RVServerRequest> send(const pf::Ref<RVServerRequest>& request, bool useToken);

    // Blocking calls: true (or the root) when they succeed, else the error.
    bool requestSignInSync(ZVError* error);
    std::optional<std::string> requestRootURISync(const RVRepositoryAddress& repository, ZVError* error);
    // The root folder as an item of owner (its URI asked first when the
    // address has none).
    pf::Ref<RVRemoteRepositoryItem> requestRootRepositoryItemSync(RVRepository* owner,
                                                                  const RVRepositoryAddress& repository,
                                                                  ZVError* error);

private:
    bool syncExchange(const std::string& url, std::vector<uint8_t>& data, std::string& encoding, ZVError* error);
    std::u16string m_hostname;
    std::u16string m_scheme;
    RVServerCredentialsManagerProtocol* m_credentials = nullptr;
    std::vector<pf::Ref<RVServerRequest>> m_awaiting;
    pf::Ref<RVServerRequest> m_signInRequest;
    pf::Ref<RVRemotePreviewQueue> m_previewQueue;
};
