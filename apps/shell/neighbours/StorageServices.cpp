#include "apps/shell/neighbours/StorageServices.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"

namespace {

std::unique_ptr<RVStorageServicesCatalogue>& catalogueSlot()
{
    static std::unique_ptr<RVStorageServicesCatalogue> slot;
    return slot;
}

std::unique_ptr<RepositoriesManager>& managerSlot()
{
    static std::unique_ptr<RepositoriesManager> slot;
    return slot;
}

} // namespace

RVStorageServicesCatalogue& RVStorageServicesCatalogue::sharedStorageServices()
{
    if (!catalogueSlot())
    {
        catalogueSlot() = std::make_unique<RVStorageServicesCatalogue>();
        ShellLog::line("storage services: catalogue of 0 services");
    }
    return *catalogueSlot();
}

void RVStorageServicesCatalogue::resetShared()
{
    catalogueSlot().reset();
}

RepositoriesManager::RepositoriesManager()
    : m_local(std::make_unique<RVFolderRepository>("local", InterestingDirectories::systemDocumentsPath(), true))
{
}

RepositoriesManager& RepositoriesManager::sharedRepositoriesManager()
{
    if (!managerSlot())
    {
        managerSlot().reset(new RepositoriesManager());
        ShellLog::line("repositories: local");
    }
    return *managerSlot();
}

void RepositoriesManager::resetShared()
{
    managerSlot().reset();
}

RVRepository* RepositoriesManager::repositoryForID(const std::string& id)
{
    if (id == m_local->repositoryID())
        return m_local.get();
    for (const auto& r : m_others)
        if (r->repositoryID() == id)
            return r.get();
    return nullptr;
}
