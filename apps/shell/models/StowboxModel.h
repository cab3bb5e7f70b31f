#pragma once

class RepositoriesManager;
class RemoteRepositoriesManager;
class RVStorageServicesCatalogue;
class RVServer;

// The file manager's shared objects in one place.
class StowboxModel
{
public:
    static RepositoriesManager& repositoriesManager();
    static RemoteRepositoriesManager& remoteRepositoriesManager();
    static RVStorageServicesCatalogue& storageServicesCatalogue();
    static RVServer& server();
    StowboxModel() = delete;
};
