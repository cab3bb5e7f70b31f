#pragma once
#include <memory>
#include <string>
#include <vector>

// The storage accounts as the launch meets them: an empty catalogue of
// storage services and the manager of the repositories, holding the local
// repository over the documents folder. Both belong to the application
// scope (resetShared ends them with the process).
class RVStorageServicesCatalogue
{
public:
    static RVStorageServicesCatalogue& sharedStorageServices();
    static void resetShared();
    size_t count() const { return 0; }
};

class RVRepository
{
public:
    RVRepository(std::string repositoryID, std::string rootPath)
        : m_id(std::move(repositoryID)), m_root(std::move(rootPath))
    {
    }
    const std::string& repositoryID() const { return m_id; }
    const std::string& rootPath() const { return m_root; }

private:
    std::string m_id;
    std::string m_root;
};

class RepositoriesManager
{
public:
    static RepositoriesManager& sharedRepositoriesManager();
    static void resetShared();
    RVRepository& localRepository() { return *m_local; }
    // None for an unknown identifier.
    RVRepository* repositoryForID(const std::string& id);

private:
    RepositoriesManager();
    std::unique_ptr<RVRepository> m_local;
};
