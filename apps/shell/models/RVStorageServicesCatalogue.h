#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/models/ZVKeyValueObserving.h"
#include "apps/storage-client/model/RVRequest.h"
#include "platform/runtime/PfNotificationCenter.h"

class RVServer;
class RVStorageService;
class StorageServiceCache;
class CachedStorageService;

extern const char* const RVStorageServicesCatalogueStorageServicesKeyPath; // "storageServices"
extern const char* const RVStorageServicesCatalogueSharingServicesKeyPath; // "sharingServices"

// Hears the catalogue's refreshes.
class RVStorageServicesUpdateObserver
{
public:
    virtual ~RVStorageServicesUpdateObserver() = default;
    virtual void storageServicesUpdateStarted() {}
    virtual void storageServicesUpdateSucceeded() {}
    virtual void storageServicesUpdateFailed(const ZVError& error) { (void)error; }
    virtual void storageServicesUpdateCancelled() {}
};

// The storage services the web service offers: rebuilt at start from the
// cache store, refreshed from the server whenever the network can be
// reached (one refresh at a time, one more remembered across it), with
// their icons and banners downloaded into the image folder. A service the
// server stops listing stays, invalid and after the listed ones, while an
// account uses it (persistentRetain / persistentRelease). When the store
// cannot be opened the catalogue says so once and works from memory only,
// empty, without refreshes. Announces "storageServices" and
// "sharingServices" around each change that touches a service of that
// kind. Main thread (storageServiceForID only reads).
class RVStorageServicesCatalogue : public pf::Object, public RVRequestDelegate, public ZVKeyValueSubject
{
public:
    static RVStorageServicesCatalogue& sharedStorageServices();
    // The shared catalogue when it has been made, else null.
    static RVStorageServicesCatalogue* sharedIfMade();
    static void resetShared();
    // A catalogue over its own store and image folder; opens the store,
    // rebuilds from it and starts a refresh. The server is not owned.
    static pf::Ref<RVStorageServicesCatalogue> initWithServer(RVServer& server, const std::string& databaseFile,
                                                              const std::string& imageCacheDirectory);
    ~RVStorageServicesCatalogue() override;

    // The explorable (sharing) services, by desired position.
    std::vector<pf::Ref<RVStorageService>> storageServices() const;
    std::vector<pf::Ref<RVStorageService>> sharingServices() const;
    // Valid or not; null when unknown.
    pf::Ref<RVStorageService> storageServiceForID(const std::string& serviceID) const;
    // Every service in memory.
    size_t count() const { return m_storageServices.size(); }

    bool updateStorageServicesAsync();
    bool asyncUpdateIsRunning() const { return m_requestForServices != nullptr; }
    void cancelStorageServiceUpdate();
    void addUpdateObserver(RVStorageServicesUpdateObserver* observer) { m_updateObservers.addObject(observer); }
    void removeUpdateObserver(RVStorageServicesUpdateObserver* observer) { m_updateObservers.removeObject(observer); }

    void persistentRetain(const RVStorageService& service);
    void persistentRelease(const RVStorageService& service);

    // The cache store (null when it could not be opened).
    StorageServiceCache* managedObjectContext() const { return m_context.get(); }
    const std::string& imageCacheDirectory() const { return m_imageCacheDirectory; }
    RVServer& server() const { return m_server; }
    bool hasDelayedUpdateRequest() const { return m_hasDelayedUpdateRequest; }

    // The steps the custodians and the tests call.
    void setCachedIconFilename(const std::string& name, const RVStorageService& service);
    void setCachedBannerFilename(const std::string& name, const RVStorageService& service);
    // A free path in the image folder for "NAME" (see the file names of
    // serviceFileBase).
    std::string createTempFilePathFromName(const std::string& name) const;
    // The service ID as it goes into a file name: the ID itself when it is
    // one plain path component, else the first 16 hex digits of its SHA-256.
    static std::string serviceFileBase(const std::string& serviceID);
    void reachabilityChanged();
    void saveDB();

    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

    RVStorageServicesCatalogue(RVServer& server, std::string imageCacheDirectory);

private:
    bool setupManagedObjectContextFromFile(const std::string& path);
    void recreateStorageServicesFromCache();
    pf::Ref<RVStorageService> storageServiceFromCachedRepresentation(const CachedStorageService& record) const;
    void updateStorageServiceToMatchCachedRepresentation(RVStorageService& service,
                                                         const CachedStorageService& record) const;
    void updateServicesFromResultsOfRequest(RVRequest& request);
    void addStorageService(const pf::Ref<RVStorageService>& service);
    void downloadIconForService(const pf::Ref<RVStorageService>& service);
    void downloadBannerForService(const pf::Ref<RVStorageService>& service);
    void setCachedFilename(const std::string& name, const RVStorageService& service, bool banner);
    void finishAsyncUpdate();
    void handleDelayedUpdateRequest();
    void announce(bool explore, bool sharing, bool prior);
    template <class F> void tellObservers(F f);

    RVServer& m_server;
    std::string m_imageCacheDirectory;
    std::unique_ptr<StorageServiceCache> m_context;
    std::map<std::string, pf::Ref<RVStorageService>> m_storageServices;
    pf::Ref<RVRequest> m_requestForServices;
    bool m_asyncUpdating = false;
    bool m_hasDelayedUpdateRequest = false;
    ZVObserverSet<RVStorageServicesUpdateObserver> m_updateObservers;
    pf::NotificationCenter::TokenRef m_reachabilityToken;
};

// Fetches one icon or banner of a service and hands it to the service and
// the catalogue; the running request keeps it alive.
class ServerImageDownloadCustodian : public pf::Object, public RVRequestDelegate
{
public:
    ServerImageDownloadCustodian(bool banner, const pf::Ref<RVStorageService>& service,
                                 const pf::Weak<RVStorageServicesCatalogue>& catalogue, RVServer& server);
    ~ServerImageDownloadCustodian() override;
    // Starts the request when the service's info names a path.
    void start();

    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    bool m_imageIsBanner;
    pf::Ref<RVStorageService> m_storageService;
    pf::Weak<RVStorageServicesCatalogue> m_catalogue;
    RVServer& m_server;
    pf::Ref<RVRequest> m_request;
};
