#include "apps/shell/models/RepositoriesManager.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/shell/helpers/ShellServices.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/storage-client/server/RVServer.h"

#include <unistd.h>

#include <algorithm>

namespace {

// The machine's name, as the device's name is shown.
std::u16string deviceName()
{
    if (ShellServices* services = ShellServices::current())
        if (!services->deviceName().empty())
            return services->deviceName();
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return u"this device";
    return RVUtf16(name);
}

std::unique_ptr<RepositoriesManager>& managerSlot()
{
    static std::unique_ptr<RepositoriesManager> slot;
    return slot;
}

// The local preview generator over the file manager's handlers, its crash
// record in the cached-files folder.
std::shared_ptr<RVLocalPreviewGenerator> makeLocalPreviewGenerator()
{
    const std::string folder = InterestingDirectories::cachedFilesFolderPath();
    std::shared_ptr<RVLocalPreviewCrasherDatabase> crashers;
    if (!folder.empty())
        crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(
            folder + "/" + RVLocalPreviewCrasherDatabase::kDatabaseFileName,
            RVLocalPreviewCrasherDatabase::kDefaultsKey, ShellScope::defaults());
    return pf::make<RVLocalPreviewGenerator>(std::make_shared<StowboxFilePreviewHandlerFactory>(), crashers);
}

} // namespace

const char* const RepositoriesManager::kLocalDocumentsRepositoryID = "LocalDocumentsRepositoryApplicationID";
const char* const RepositoriesManager::kAttachmentsRepositoryID = "EmailAttachmentsRepositoryID";

RepositoriesManager::RepositoriesManager(const pf::Ref<RVServer>& server, RVStorageServicesCatalogue* catalogue)
    : m_remote(std::make_unique<RemoteRepositoriesManager>(server, catalogue)),
      m_previewGenerator(makeLocalPreviewGenerator()),
      m_local(std::make_unique<RVFolderRepository>(kLocalDocumentsRepositoryID,
                                                   InterestingDirectories::systemDocumentsPath(), m_previewGenerator)),
      m_attachments(std::make_unique<RVFolderRepository>(
          kAttachmentsRepositoryID, InterestingDirectories::attachmentsFolderPath(), m_previewGenerator)),
      m_localArray(std::make_unique<SingleRepositoryArray>(m_local.get()))
{
    std::u16string onDevice = RVLocalizedString(u"On %@");
    const size_t at = onDevice.find(u"%@");
    if (at != std::u16string::npos)
        onDevice.replace(at, 2, deviceName());
    m_local->setDisplayName(onDevice);
    m_attachments->setDisplayName(RVLocalizedString(u"E-mail Attachments"));
    m_local->setIcon(UIImageExtensions::imageNamed("iPhone.png", gStowboxResBundle));
    m_attachments->setIcon(UIImageExtensions::imageNamed("Attachments.png", gStowboxResBundle));
    m_remote->addObserver(this);
}

RepositoriesManager::~RepositoriesManager()
{
    m_remote->removeObserver(this);
    m_observers.clear();
    m_localArray.reset();
    m_others.clear();
    m_attachments.reset();
    m_local.reset();
    if (m_previewGenerator)
        m_previewGenerator->shutdown();
    m_previewGenerator.reset();
    m_remote.reset();
}

RepositoriesManager& RepositoriesManager::sharedRepositoriesManager()
{
    if (!managerSlot())
    {
        managerSlot().reset(
            new RepositoriesManager(RVServer::defaultRVServerRef(), RVStorageServicesCatalogue::sharedIfMade()));
        const size_t accounts = managerSlot()->remoteRepositoriesManager().repositoryCount();
        ShellLog::line(accounts ? "repositories: local, " + std::to_string(accounts) + " accounts"
                                : std::string("repositories: local"));
    }
    return *managerSlot();
}

RepositoriesManager* RepositoriesManager::sharedIfMade()
{
    return managerSlot().get();
}

void RepositoriesManager::resetShared()
{
    managerSlot().reset();
}

RVRepository* RepositoriesManager::repositoryForID(const std::string& id)
{
    if (id == m_local->repositoryID())
        return m_local.get();
    if (id == m_attachments->repositoryID())
        return m_attachments.get();
    if (RVRepository* remote = m_remote->repositoryForID(id))
        return remote;
    for (const auto& r : m_others)
        if (r->repositoryID() == id)
            return r.get();
    return nullptr;
}

void RepositoriesManager::pausePreviewGenerator()
{
    if (m_previewGenerator)
        m_previewGenerator->pause();
}

void RepositoriesManager::resumePreviewGenerator()
{
    if (m_previewGenerator)
        m_previewGenerator->resume();
}

RVRepository& RepositoriesManager::repositoryAtIndex(size_t index) const
{
    if (index == 0)
        return *m_local;
    return m_remote->repositoryAtIndex(index - 1);
}

size_t RepositoriesManager::indexOfRepository(const RVRepository* repository) const
{
    if (repository == m_local.get())
        return 0;
    if (dynamic_cast<const RVRemoteRepository*>(repository))
    {
        const size_t index = m_remote->indexOfRepository(repository);
        return index == RemoteRepositoriesManager::kNotFound ? kNotFound : index + 1;
    }
    return kNotFound;
}

std::vector<RVRepository*> RepositoriesManager::allRepositories() const
{
    std::vector<RVRepository*> out;
    out.reserve(m_remote->repositoryCount() + 1);
    out.push_back(m_local.get());
    for (const auto& r : m_remote->repositories())
        out.push_back(r.get());
    return out;
}

void RepositoriesManager::addRepositoryObserver(RepositoriesArrayObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void RepositoriesManager::removeRepositoryObserver(RepositoriesArrayObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

template <class F> void RepositoriesManager::tellObservers(F f)
{
    // Observers may come and go while being told; one gone is not told.
    const std::vector<RepositoriesArrayObserver*> snapshot = m_observers;
    for (RepositoriesArrayObserver* o : snapshot)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            f(*o);
}

void RepositoriesManager::remoteRepositoryAdded(RVRemoteRepository& repository, size_t index)
{
    tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayAddedRepository(*this, repository, index + 1); });
}

void RepositoriesManager::remoteRepositoryRemoved(RVRemoteRepository& repository, size_t index)
{
    tellObservers(
        [&](RepositoriesArrayObserver& o) { o.repositoriesArrayRemovedRepository(*this, repository, index + 1); });
}

void RepositoriesManager::remoteRepositoryMoved(RVRemoteRepository& repository, size_t fromIndex, size_t toIndex)
{
    tellObservers([&](RepositoriesArrayObserver& o) {
        o.repositoriesArrayMovedRepository(*this, repository, fromIndex + 1, toIndex + 1);
    });
}

RVRepository* RepositoriesManager::repositoryForShortName(const std::string& name)
{
    if (name == "local")
        return m_local.get();
    if (name == "attachments")
        return m_attachments.get();
    return repositoryForID(name);
}

std::string RepositoriesManager::shortNameOf(const RVRepository& repository)
{
    if (repository.repositoryID() == kLocalDocumentsRepositoryID)
        return "local";
    if (repository.repositoryID() == kAttachmentsRepositoryID)
        return "attachments";
    return repository.repositoryID();
}
