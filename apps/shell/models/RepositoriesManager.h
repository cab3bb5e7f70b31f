#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesArray.h"
#include "apps/shell/neighbours/RVRepository.h"

class RVLocalPreviewGenerator;
class RVStorageServicesCatalogue;

// Where the file manager finds its repositories: the local documents
// (index 0 of the array), the storage accounts after it (the remote
// manager's, indexes shifted by one) and the mail attachments (by ID
// only). The two local repositories share one preview generator. The
// remote manager's changes are told to this array's observers with the
// indexes shifted. It belongs to the application scope (resetShared ends
// it with the process). Main thread.
class RepositoriesManager : public RepositoriesArray, private RemoteRepositoriesManagerObserver
{
public:
    // Made on first use over the default server and the catalogue, when
    // the launch has made it (without one no account is loaded).
    static RepositoriesManager& sharedRepositoriesManager();
    static void resetShared();
    // The shared manager when it has been made, else null.
    static RepositoriesManager* sharedIfMade();
    static const char* const kLocalDocumentsRepositoryID; // "LocalDocumentsRepositoryApplicationID"
    static const char* const kAttachmentsRepositoryID;    // "EmailAttachmentsRepositoryID"

    RepositoriesManager(const pf::Ref<RVServer>& server, RVStorageServicesCatalogue* catalogue);
    ~RepositoriesManager() override;

    // The repository of the documents folder, shown as "On <device>".
    RVLocalRepository& localRepository() { return *m_local; }
    // The repository of the mail attachments folder, "E-mail Attachments".
    RVLocalRepository& attachmentsRepository() { return *m_attachments; }
    RemoteRepositoriesManager& remoteRepositoriesManager() { return *m_remote; }
    SingleRepositoryArray& localRepositoriesArray() { return *m_localArray; }
    // None for an unknown identifier.
    RVRepository* repositoryForID(const std::string& id);
    // As repositoryForID, and the short names of scripts: "local" for the
    // documents, "attachments" for the attachments.
    RVRepository* repositoryForShortName(const std::string& name);
    // The short name of a repository ("local", "attachments"), else its
    // identifier: what the logs and scripts show.
    static std::string shortNameOf(const RVRepository& repository);
    // The generator of the local repositories' previews (the file
    // manager's handlers, the crash record in the cached-files folder).
    const std::shared_ptr<RVLocalPreviewGenerator>& localPreviewGenerator() const { return m_previewGenerator; }
    void pausePreviewGenerator();
    void resumePreviewGenerator();
    // A stand-in repository of a storage service (a served folder of the
    // scripts and tests), found by its ID; no member of the array.
    void addRepository(std::unique_ptr<RVRepository> repository) { m_others.push_back(std::move(repository)); }

    size_t repositoryCount() const override { return m_remote->repositoryCount() + 1; }
    RVRepository& repositoryAtIndex(size_t index) const override;
    size_t indexOfRepository(const RVRepository* repository) const override;
    std::vector<RVRepository*> allRepositories() const override;
    void addRepositoryObserver(RepositoriesArrayObserver* observer) override;
    void removeRepositoryObserver(RepositoriesArrayObserver* observer) override;

private:
    void remoteRepositoryAdded(RVRemoteRepository& repository, size_t index) override;
    void remoteRepositoryRemoved(RVRemoteRepository& repository, size_t index) override;
    void remoteRepositoryMoved(RVRemoteRepository& repository, size_t fromIndex, size_t toIndex) override;
    template <class F> void tellObservers(F f);

    std::unique_ptr<RemoteRepositoriesManager> m_remote;
    std::shared_ptr<RVLocalPreviewGenerator> m_previewGenerator;
    std::unique_ptr<RVLocalRepository> m_local;
    std::unique_ptr<RVLocalRepository> m_attachments;
    std::unique_ptr<SingleRepositoryArray> m_localArray;
    std::vector<RepositoriesArrayObserver*> m_observers;
    std::vector<std::unique_ptr<RVRepository>> m_others;
};
