#include "apps/shell/models/RemoteRepositoriesManager.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/models/AccountsPreferences.h"
#include "apps/shell/models/FileSourceAccountPrefs.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/shell/models/NSErrorPresentation.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/foundation/PlatformString.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfSecretStore.h"
#include "platform/store/PfUserDefaults.h"

#include <algorithm>
#include <cmath>
#include <set>

const char16_t* const RemoteRepositoriesManager::kAccountsKey = u"RVServerAccounts";
const char16_t* const RemoteRepositoriesManager::kOrderingIndexKey = u"RVAccountOrderingIndexKey";
const char16_t* const RemoteRepositoriesManager::kStorageServiceKey = u"RVAccountStorageServiceKey";
const char16_t* const RemoteRepositoriesManager::kDescriptionKey = u"RVAccountDescriptionKey";
const char16_t* const RemoteRepositoriesManager::kMigratedKey = u"AccountPreferencesHaveBeenMigrated";
const char16_t* const RemoteRepositoriesManager::kRetainCountsSetUpKey =
    u"RemoteRepositoriesManager.StorageServicesPersistentRetainCountInitialized";

namespace {

std::u16string accountsText(const char16_t* english)
{
    return gStowboxResBundle ? gStowboxResBundle->localizedString(english, u"") : std::u16string(english);
}

// Zeroes every value of the credentials, then empties them.
void wipeCredentials(RVCredentials& credentials)
{
    for (auto& entry : credentials)
        shell_text::wipe(entry.second);
    credentials.clear();
}

void wipeAccountCredentials(RVRemoteRepositoryAccount& account)
{
    if (!account.credentials())
        return;
    RVCredentials c = *account.credentials();
    account.setCredentials(std::nullopt);
    wipeCredentials(c);
}

// Zeroes the strings of a record of secrets (the copies this file made).
void wipeSecretRecord(pf::Value::Dictionary& record)
{
    for (auto& entry : record)
    {
        std::u16string s = entry.second.string();
        entry.second = pf::Value();
        shell_text::wipe(s);
    }
    record.clear();
}

bool isAttributeKey(const std::u16string& key)
{
    return key == RemoteRepositoriesManager::kOrderingIndexKey || key == RemoteRepositoriesManager::kStorageServiceKey ||
           key == RemoteRepositoriesManager::kDescriptionKey;
}

void showAccountsAlert(const std::u16string& message)
{
    auto alert = pf::make<ZVAlertView>(std::u16string(), message, pf::Weak<pf::AlertViewDelegate>(),
                                       accountsText(u"OK"), std::vector<std::u16string>{});
    screens::logPanel(*alert, std::u16string(), message, false);
    alert->show();
}

void showSaveFailure()
{
    ZVError e = ZVError::errorWithDomain("ZelvaneFilesErrorDomain", -1, accountsText(u"Internal error"),
                                         accountsText(u"Your online storage accounts could not be saved"));
    NSErrorPresentation::showAlertForNSError(&e);
}

struct LoadedAccount
{
    std::u16string id;
    RVRemoteRepositoryAccount account;
};

} // namespace

RemoteRepositoriesManager::RemoteRepositoriesManager(const pf::Ref<RVServer>& server,
                                                     RVStorageServicesCatalogue* catalogue)
    : m_server(server), m_catalogue(catalogue)
{
    if (!m_catalogue)
        return;
    loadRepositories();
    migrateNonRVAccounts();
    initializePersistentRetainCountAfterMigration();
    // The services' changes need nothing here; the observation keeps the
    // order of the launch.
    m_catalogue->addKeyValueObserver(this);
}

RemoteRepositoriesManager::~RemoteRepositoriesManager()
{
    if (m_catalogue)
        m_catalogue->removeKeyValueObserver(this);
    for (const auto& r : m_repositories)
        r->setObserver(nullptr);
    for (auto& entry : m_storedSecrets)
        wipeSecretRecord(entry.second);
}

RVRemoteRepository& RemoteRepositoriesManager::repositoryAtIndex(size_t index) const
{
    ZV_ASSERT(index < m_repositories.size(), "Repository index out of range");
    ZV_ASSERT(m_repositories[index] != nullptr, "Internal error");
    return *m_repositories[index];
}

size_t RemoteRepositoriesManager::indexOfRepository(const RVRepository* repository) const
{
    for (size_t i = 0; i < m_repositories.size(); ++i)
        if (m_repositories[i].get() == repository)
            return i;
    return kNotFound;
}

RVRemoteRepository* RemoteRepositoriesManager::repositoryForID(const std::string& repositoryID) const
{
    for (const auto& r : m_repositories)
        if (r->repositoryID() == repositoryID)
            return r.get();
    return nullptr;
}

void RemoteRepositoriesManager::addObserver(RemoteRepositoriesManagerObserver* observer)
{
    if (!observer)
        return;
    for (auto& entry : m_observers)
        if (entry.first == observer)
        {
            ++entry.second;
            return;
        }
    m_observers.emplace_back(observer, 1);
}

void RemoteRepositoriesManager::removeObserver(RemoteRepositoriesManagerObserver* observer)
{
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it)
        if (it->first == observer)
        {
            if (--it->second == 0)
                m_observers.erase(it);
            return;
        }
}

template <class F> void RemoteRepositoriesManager::tellObservers(F f)
{
    // Observers may come and go while being told; one gone is not told.
    const auto snapshot = m_observers;
    for (const auto& entry : snapshot)
    {
        const bool present = std::any_of(m_observers.begin(), m_observers.end(),
                                         [&](const auto& e) { return e.first == entry.first; });
        if (present)
            f(*entry.first);
    }
}

std::unique_ptr<RVRemoteRepositoryAccount>
RemoteRepositoriesManager::createAccountForStorageService(const std::string& serviceID) const
{
    const std::u16string id = zvplatform::PlatformString::uuid().units();
    if (id.empty())
        return nullptr;
    return std::make_unique<RVRemoteRepositoryAccount>(shell_text::utf8(id), serviceID);
}

bool RemoteRepositoriesManager::validateAccount(const RVRemoteRepositoryAccount& account, ZVError* error) const
{
    pf::Ref<RVStorageService> service = m_catalogue ? m_catalogue->storageServiceForID(account.storageServiceID())
                                                    : nullptr;
    if (!service)
    {
        if (error)
        {
            const std::u16string text = accountsText(u"Storage service is not supported");
            *error = ZVError::errorWithDomain("ZelvaneFilesErrorDomain", -1, text, text);
        }
        return false;
    }
    // The scripted stand-in of the service answers in place of the server.
    if (RVServerAnswers* answers = RVServerAnswers::installed())
        return answers->validateSync(account.storageServiceID(), error);
    RVRemoteRepository temporary(m_server, service, account);
    const bool valid = temporary.validateReturningError(error);
    RVCredentials c = temporary.credentials();
    temporary.setCredentials(RVCredentials());
    wipeCredentials(c);
    return valid;
}

RVRemoteRepository& RemoteRepositoriesManager::createRepositoryForAccount(const RVRemoteRepositoryAccount& account)
{
    return createRepositoryForAccount(account, m_repositories.size());
}

RVRemoteRepository& RemoteRepositoriesManager::createRepositoryForAccount(const RVRemoteRepositoryAccount& account,
                                                                          size_t index)
{
    ZV_ASSERT(index <= m_repositories.size(), "Repository index out of range");
    pf::Ref<RVStorageService> service =
        m_catalogue ? m_catalogue->storageServiceForID(account.storageServiceID()) : nullptr;
    ZV_ASSERT(service != nullptr, "Invalid argument");
    auto repository = std::make_shared<RVRemoteRepository>(m_server, service, account);
    m_repositories.insert(m_repositories.begin() + std::ptrdiff_t(index), repository);
    // An account of that ID kept aside (its service had gone) is replaced.
    m_keptAside.erase(shell_text::utf16(account.repositoryID()));
    m_catalogue->persistentRetain(*service);
    saveRepositories();
    observeRepository(repository);
    tellObservers([&](RemoteRepositoriesManagerObserver& o) { o.remoteRepositoryAdded(*repository, index); });
    return *repository;
}

void RemoteRepositoriesManager::removeRepository(RVRemoteRepository* repository)
{
    const size_t index = indexOfRepository(repository);
    ZV_ASSERT(repository != nullptr && index != kNotFound, "Invalid argument");
    removeRepositoryAt(index);
}

void RemoteRepositoriesManager::removeRepositoryAtIndex(size_t index)
{
    ZV_ASSERT(index < m_repositories.size(), "Repository index out of range");
    removeRepositoryAt(index);
}

void RemoteRepositoriesManager::removeRepositoryAt(size_t index)
{
    std::shared_ptr<RVRemoteRepository> repository = m_repositories[index];
    ZV_ASSERT(repository != nullptr, "Internal error");
    stopObserving(*repository);
    invalidateRepository(*repository);
    m_repositories.erase(m_repositories.begin() + std::ptrdiff_t(index));
    deleteAccount(*repository);
    if (m_catalogue && repository->storageService())
        m_catalogue->persistentRelease(*repository->storageService());
    m_removed.push_back(repository);
    tellObservers([&](RemoteRepositoriesManagerObserver& o) { o.remoteRepositoryRemoved(*repository, index); });
}

void RemoteRepositoriesManager::moveRepository(RVRemoteRepository* repository, size_t toIndex)
{
    const size_t index = indexOfRepository(repository);
    ZV_ASSERT(repository != nullptr && index != kNotFound, "Invalid argument");
    moveRepositoryFromIndex(index, toIndex);
}

void RemoteRepositoriesManager::moveRepositoryFromIndex(size_t fromIndex, size_t toIndex)
{
    ZV_ASSERT(fromIndex < m_repositories.size() && toIndex < m_repositories.size(), "Repository index out of range");
    if (fromIndex == toIndex)
        return;
    std::shared_ptr<RVRemoteRepository> repository = m_repositories[fromIndex];
    m_repositories.erase(m_repositories.begin() + std::ptrdiff_t(fromIndex));
    m_repositories.insert(m_repositories.begin() + std::ptrdiff_t(toIndex), repository);
    saveRepositories();
    tellObservers([&](RemoteRepositoriesManagerObserver& o) {
        o.remoteRepositoryMoved(*repository, fromIndex, toIndex);
    });
}

bool RemoteRepositoriesManager::credentialsKeyIsSecure(const std::string& key)
{
    return key == "password" || key == "password.optional";
}

std::u16string RemoteRepositoriesManager::keychainServiceNameForApplication()
{
    return std::u16string(kAccountsKey) + u"-" + ShellScope::infoValue(u"CFBundleIdentifier");
}

std::vector<std::string> RemoteRepositoriesManager::keptAsideIDs() const
{
    std::vector<std::string> out;
    for (const auto& entry : m_keptAside)
        out.push_back(shell_text::utf8(entry.first));
    return out;
}

bool RemoteRepositoriesManager::storeSecrets(const std::string& repositoryID, const pf::Value::Dictionary& secrets)
{
    auto known = m_storedSecrets.find(repositoryID);
    if (known != m_storedSecrets.end() && known->second == secrets)
        return true;
    ZVError error;
    if (KeychainUtils::storeKey(shell_text::utf16(repositoryID), pf::Value(secrets),
                                keychainServiceNameForApplication(), true, &error))
    {
        if (known != m_storedSecrets.end())
            wipeSecretRecord(known->second);
        m_storedSecrets[repositoryID] = secrets;
        return true;
    }
    if (known != m_storedSecrets.end())
    {
        // What the item holds now is unknown.
        wipeSecretRecord(known->second);
        m_storedSecrets.erase(known);
    }
    ShellLog::line("accounts: the secret store refused the item of " + repositoryID + " (" + error.domain + " " +
                   std::to_string(error.code) + ")");
    return false;
}

bool RemoteRepositoriesManager::saveRepositories()
{
    if (!m_catalogue)
        return false;
    pf::Value::Dictionary all = m_keptAside;
    for (size_t i = 0; i < m_repositories.size(); ++i)
    {
        const RVRemoteRepository& repository = *m_repositories[i];
        pf::Value::Dictionary record, secrets;
        for (const auto& entry : repository.credentials())
        {
            const std::u16string key = shell_text::utf16(entry.first);
            ZV_ASSERT(!isAttributeKey(key), "Mixed attributes should not conflict with credentials");
            (credentialsKeyIsSecure(entry.first) ? secrets : record)[key] = pf::Value(entry.second);
        }
        record[kOrderingIndexKey] = pf::Value(int64_t(i));
        record[kStorageServiceKey] = pf::Value(shell_text::utf16(repository.storageServiceID()));
        record[kDescriptionKey] = pf::Value(repository.displayName());
        const bool stored = storeSecrets(repository.repositoryID(), secrets);
        wipeSecretRecord(secrets);
        if (!stored)
        {
            // The defaults stay as they were, agreeing with the secrets.
            showSaveFailure();
            return false;
        }
        all[shell_text::utf16(repository.repositoryID())] = pf::Value(std::move(record));
    }
    pf::UserDefaults& defaults = ShellScope::defaults();
    defaults.setObject(pf::Value(std::move(all)), kAccountsKey);
    defaults.synchronize();
    return true;
}

void RemoteRepositoriesManager::loadRepositories()
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    const pf::Value stored = defaults.objectForKey(kAccountsKey);
    if (stored.kind() != pf::Value::Kind::Dictionary)
    {
        if (!stored.isNull())
            ShellLog::line("accounts: the stored accounts are no dictionary; none loaded");
        return;
    }
    bool attention = false;
    std::map<uint32_t, LoadedAccount> byPosition;
    for (const auto& entry : stored.dictionary())
    {
        const std::string id = shell_text::utf8(entry.first);
        if (entry.second.kind() != pf::Value::Kind::Dictionary)
        {
            ShellLog::line("accounts: skipped the record of " + id + ": not a dictionary");
            continue;
        }
        pf::Value::Dictionary record = entry.second.dictionary();
        const std::string serviceID = shell_text::utf8(record[kStorageServiceKey].string());
        pf::Ref<RVStorageService> service = m_catalogue->storageServiceForID(serviceID);
        if (!service)
        {
            // Written back unchanged until its service returns.
            ShellLog::line("accounts: kept aside " + id + ": the service " + serviceID + " is unknown");
            m_keptAside[entry.first] = entry.second;
            continue;
        }
        const pf::Value& position = record[kOrderingIndexKey];
        const bool integral = position.kind() == pf::Value::Kind::Integer ||
                              (position.kind() == pf::Value::Kind::Real && std::isfinite(position.toReal()) &&
                               position.toReal() == std::floor(position.toReal()));
        if (!integral || position.toReal() < 0 || position.toReal() > 4294967295.0)
        {
            ShellLog::line("accounts: skipped the record of " + id + ": its position is not a number");
            continue;
        }
        const uint32_t at = uint32_t(position.toInt());
        if (byPosition.count(at))
        {
            ShellLog::line("accounts: skipped the record of " + id + ": its position " + std::to_string(at) +
                           " is taken");
            continue;
        }
        ZVError error;
        pf::Value secrets = KeychainUtils::propertiesForKey(entry.first, keychainServiceNameForApplication(), &error);
        if (secrets.kind() == pf::Value::Kind::Dictionary)
        {
            m_storedSecrets[id] = secrets.dictionary();
            for (const auto& s : secrets.dictionary())
                if (!isAttributeKey(s.first))
                    record[s.first] = s.second;
        }
        else
            attention = true;
        const std::u16string description = record[kDescriptionKey].string();
        record.erase(kOrderingIndexKey);
        record.erase(kStorageServiceKey);
        record.erase(kDescriptionKey);
        RVCredentials credentials;
        for (const auto& value : record)
            if (value.second.kind() == pf::Value::Kind::String)
                credentials[shell_text::utf8(value.first)] = value.second.string();
        for (const std::string& name : service->requiredCredentials().value_or(std::vector<std::string>{}))
            if (!credentials.count(name))
            {
                credentials[name] = std::u16string();
                attention = true;
            }
        wipeSecretRecord(record);
        RVRemoteRepositoryAccount account(id, serviceID);
        account.setDisplayName(description);
        account.setCredentials(credentials);
        wipeCredentials(credentials);
        byPosition.emplace(at, LoadedAccount{entry.first, std::move(account)});
    }
    m_repositories.clear();
    for (auto& entry : byPosition)
    {
        auto repository = std::make_shared<RVRemoteRepository>(
            m_server, m_catalogue->storageServiceForID(entry.second.account.storageServiceID()),
            entry.second.account);
        wipeAccountCredentials(entry.second.account);
        m_repositories.push_back(repository);
        observeRepository(repository);
    }
    if (attention)
    {
        showAccountsAlert(accountsText(
            u"To access your files stored online, tap Edit, tap your online storage, and enter your password"));
        saveRepositories();
    }
}

void RemoteRepositoriesManager::migrateNonRVAccounts()
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    if (defaults.boolForKey(kMigratedKey))
        return;
    AccountsPreferences older;
    for (const auto& prefs : older.accounts())
    {
        auto* idisk = dynamic_cast<iDiskAccountPrefs*>(prefs.get());
        if (!idisk)
        {
            ShellLog::line(std::string("accounts: dropped an older account of kind ") + prefs->className());
            continue;
        }
        const bool publicFolder = idisk->useMembersPublicFolder();
        std::unique_ptr<RVRemoteRepositoryAccount> account =
            createAccountForStorageService(publicFolder ? "idisk-public" : "idisk");
        if (!account)
            continue;
        std::u16string password = idisk->password();
        RVCredentials credentials{{"member", idisk->username()},
                                  {publicFolder ? "password.optional" : "password", password}};
        shell_text::wipe(password);
        account->setCredentials(credentials);
        wipeCredentials(credentials);
        account->setDisplayName(idisk->description());
        if (m_catalogue->storageServiceForID(account->storageServiceID()))
            createRepositoryForAccount(*account);
        else
        {
            // The service is not offered now: the account waits aside, in
            // the same form as a stored one, for the service to return.
            pf::Value::Dictionary record, secrets;
            for (const auto& c : *account->credentials())
                (credentialsKeyIsSecure(c.first) ? secrets : record)[shell_text::utf16(c.first)] =
                    pf::Value(c.second);
            record[kOrderingIndexKey] = pf::Value(int64_t(kNotFound + m_keptAside.size()));
            record[kStorageServiceKey] = pf::Value(shell_text::utf16(account->storageServiceID()));
            record[kDescriptionKey] = pf::Value(account->displayName().value_or(std::u16string()));
            const bool stored = storeSecrets(account->repositoryID(), secrets);
            wipeSecretRecord(secrets);
            if (!stored)
            {
                // Nothing of the older store is given up.
                wipeAccountCredentials(*account);
                showSaveFailure();
                return;
            }
            ShellLog::line("accounts: kept aside " + account->repositoryID() + ": the service " +
                           account->storageServiceID() + " is unknown");
            m_keptAside[shell_text::utf16(account->repositoryID())] = pf::Value(std::move(record));
        }
        wipeAccountCredentials(*account);
    }
    // With nothing to move, neither store is rewritten; the flag is set.
    if (!older.accounts().empty())
    {
        if (!saveRepositories())
            return;
        older.deleteAllAccounts();
    }
    defaults.setBool(true, kMigratedKey);
    defaults.synchronize();
}

void RemoteRepositoriesManager::initializePersistentRetainCountAfterMigration()
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    if (defaults.boolForKey(kRetainCountsSetUpKey))
        return;
    for (const auto& r : m_repositories)
        if (r->storageService())
            m_catalogue->persistentRetain(*r->storageService());
    defaults.setBool(true, kRetainCountsSetUpKey);
    defaults.synchronize();
}

void RemoteRepositoriesManager::deleteAccount(const RVRemoteRepository& repository)
{
    const std::u16string id = shell_text::utf16(repository.repositoryID());
    ZVError error;
    const bool deleted = KeychainUtils::deleteItemForKey(id, keychainServiceNameForApplication(), &error);
    pf::UserDefaults& defaults = ShellScope::defaults();
    pf::Value::Dictionary all = defaults.dictionaryForKey(kAccountsKey);
    if (!deleted && error.code != pf::SecretStore::ItemNotFound)
    {
        // The record stays, so that its secret item is not forgotten.
        ShellLog::line("accounts: the secret store kept the item of " + repository.repositoryID() + " (" +
                       error.domain + " " + std::to_string(error.code) + ")");
        auto it = all.find(id);
        if (it != all.end())
            m_keptAside[id] = it->second;
        showSaveFailure();
        return;
    }
    all.erase(id);
    m_keptAside.erase(id);
    auto known = m_storedSecrets.find(repository.repositoryID());
    if (known != m_storedSecrets.end())
    {
        wipeSecretRecord(known->second);
        m_storedSecrets.erase(known);
    }
    defaults.setObject(pf::Value(std::move(all)), kAccountsKey);
    defaults.synchronize();
}

void RemoteRepositoriesManager::invalidateRepository(RVRemoteRepository& repository)
{
    if (pf::Ref<FileSystemDirectoryViewItem> root = FileSystemDirectoryViewItem::rootDirectoryForRepository(&repository))
        root->becomeNonExisting();
}

void RemoteRepositoriesManager::observeRepository(const std::shared_ptr<RVRemoteRepository>& repository)
{
    RVRemoteRepository* r = repository.get();
    repository->setObserver([this, r](const std::string& keyPath, bool prior) {
        if (prior)
            return;
        if (keyPath == RVRemoteRepositoryCredentialsKeyPath)
            invalidateRepository(*r);
        else if (keyPath == RVRemoteRepositoryAccountKeyPath)
            saveRepositories();
    });
}

void RemoteRepositoriesManager::stopObserving(RVRemoteRepository& repository)
{
    repository.setObserver(nullptr);
}

void RemoteRepositoriesManager::observeValueForKeyPath(const char*, const void*, bool)
{
}
