#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/models/ZVKeyValueObserving.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "platform/runtime/PfValue.h"

class RVServer;
class RVStorageServicesCatalogue;

// Hears the changes of the accounts' list (indexes of that list).
class RemoteRepositoriesManagerObserver
{
public:
    virtual ~RemoteRepositoriesManagerObserver() = default;
    virtual void remoteRepositoryAdded(RVRemoteRepository& repository, size_t index) = 0;
    virtual void remoteRepositoryRemoved(RVRemoteRepository& repository, size_t index) = 0;
    virtual void remoteRepositoryMoved(RVRemoteRepository& repository, size_t fromIndex, size_t toIndex) = 0;
};

// The user's storage-service accounts, one remote repository each, in the
// user's order. The records live in the defaults ("RVServerAccounts": per
// repository ID its position, service, name and the plain credentials);
// the secret credentials ("password", "password.optional") live only in
// the secret store, one item per account under the service
// "RVServerAccounts-<bundle identifier>". Every change is saved at once
// and announced to the observers afterwards. An account whose service the
// catalogue does not hold is kept aside, its record and secret item
// unchanged, until the service returns or the account is deleted. Without
// a catalogue nothing is loaded, migrated or written. Main thread, except
// validateAccount.
class RemoteRepositoriesManager : public ZVKeyValueObserver
{
public:
    static constexpr size_t kNotFound = 0x7FFFFFFF;
    static const char16_t* const kAccountsKey;           // "RVServerAccounts"
    static const char16_t* const kOrderingIndexKey;      // "RVAccountOrderingIndexKey"
    static const char16_t* const kStorageServiceKey;     // "RVAccountStorageServiceKey"
    static const char16_t* const kDescriptionKey;        // "RVAccountDescriptionKey"
    static const char16_t* const kMigratedKey;           // "AccountPreferencesHaveBeenMigrated"
    static const char16_t* const kRetainCountsSetUpKey;  // "RemoteRepositoriesManager.StorageServicesPersistentRetainCountInitialized"

    // Loads the stored accounts, then moves the older store's over and sets
    // up the catalogue's use counts (each once in the defaults' life).
    RemoteRepositoriesManager(const pf::Ref<RVServer>& server, RVStorageServicesCatalogue* catalogue);
    ~RemoteRepositoriesManager() override;
    RemoteRepositoriesManager(const RemoteRepositoriesManager&) = delete;
    RemoteRepositoriesManager& operator=(const RemoteRepositoriesManager&) = delete;

    const std::vector<std::shared_ptr<RVRemoteRepository>>& repositories() const { return m_repositories; }
    size_t repositoryCount() const { return m_repositories.size(); }
    RVRemoteRepository& repositoryAtIndex(size_t index) const;
    // By identity; kNotFound when absent.
    size_t indexOfRepository(const RVRepository* repository) const;
    RVRemoteRepository* repositoryForID(const std::string& repositoryID) const;

    // Counted: added twice, removed twice; notified once per change.
    void addObserver(RemoteRepositoriesManagerObserver* observer);
    void removeObserver(RemoteRepositoriesManagerObserver* observer);
    // Expires when the manager ends: an observer that may outlive it
    // checks this before it unregisters.
    std::weak_ptr<const bool> lifeToken() const { return m_alive; }

    // A new account of the service with a fresh random ID; nothing stored.
    // None when the system gives no random bytes.
    std::unique_ptr<RVRemoteRepositoryAccount> createAccountForStorageService(const std::string& serviceID) const;
    // Asks the server synchronously (any thread: reads only the catalogue's
    // services and touches neither the list nor the stored accounts).
    bool validateAccount(const RVRemoteRepositoryAccount& account, ZVError* error) const;
    RVRemoteRepository& createRepositoryForAccount(const RVRemoteRepositoryAccount& account);
    RVRemoteRepository& createRepositoryForAccount(const RVRemoteRepositoryAccount& account, size_t index);
    void removeRepository(RVRemoteRepository* repository);
    void removeRepositoryAtIndex(size_t index);
    void moveRepository(RVRemoteRepository* repository, size_t toIndex);
    // The second index counts in the list without the moved repository.
    void moveRepositoryFromIndex(size_t fromIndex, size_t toIndex);

    static bool credentialsKeyIsSecure(const std::string& key);
    static std::u16string keychainServiceNameForApplication();

    // False (nothing of the defaults rewritten, the alert shown) when the
    // secret store refuses an item.
    bool saveRepositories();
    // The IDs of the records kept aside (their service is unknown).
    std::vector<std::string> keptAsideIDs() const;

    void observeValueForKeyPath(const char* keyPath, const void* context, bool prior) override;

private:
    void loadRepositories();
    void migrateNonRVAccounts();
    void initializePersistentRetainCountAfterMigration();
    void deleteAccount(const RVRemoteRepository& repository);
    void invalidateRepository(RVRemoteRepository& repository);
    void observeRepository(const std::shared_ptr<RVRemoteRepository>& repository);
    void stopObserving(RVRemoteRepository& repository);
    void removeRepositoryAt(size_t index);
    bool storeSecrets(const std::string& repositoryID, const pf::Value::Dictionary& secrets);
    template <class F> void tellObservers(F f);

    pf::Ref<RVServer> m_server;
    RVStorageServicesCatalogue* m_catalogue;
    std::vector<std::shared_ptr<RVRemoteRepository>> m_repositories;
    std::vector<std::pair<RemoteRepositoriesManagerObserver*, int>> m_observers;
    // Records whose service is unknown, written back unchanged at each save.
    std::map<std::u16string, pf::Value> m_keptAside;
    // Repositories removed from the list: items of open lists may still
    // point at them, so they stay until the manager goes.
    std::vector<std::shared_ptr<RVRemoteRepository>> m_removed;
    // What each account's item holds as far as this manager knows (read
    // or written): a save writes only the items that differ. Zeroed when
    // the manager goes.
    std::map<std::string, pf::Value::Dictionary> m_storedSecrets;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
