#include "apps/shell/models/StowboxModel.h"

#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/storage-client/server/RVServer.h"

RepositoriesManager& StowboxModel::repositoriesManager()
{
    return RepositoriesManager::sharedRepositoriesManager();
}

RemoteRepositoriesManager& StowboxModel::remoteRepositoriesManager()
{
    return RepositoriesManager::sharedRepositoriesManager().remoteRepositoriesManager();
}

RVStorageServicesCatalogue& StowboxModel::storageServicesCatalogue()
{
    return RVStorageServicesCatalogue::sharedStorageServices();
}

RVServer& StowboxModel::server()
{
    return RVServer::defaultRVServer();
}
