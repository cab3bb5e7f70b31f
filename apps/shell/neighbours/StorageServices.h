#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/neighbours/RVRepository.h"

class RVLocalPreviewGenerator;

// The storage accounts as the launch meets them: the manager of the
// repositories, holding the local repository over the documents folder
// (the catalogue of storage services is the models' own). It belongs to
// the application scope (resetShared ends it with the process).

class RepositoriesManager
{
public:
    static RepositoriesManager& sharedRepositoriesManager();
    static void resetShared();
    static const char* const kLocalDocumentsRepositoryID; // "LocalDocumentsRepositoryApplicationID"
    static const char* const kAttachmentsRepositoryID;    // "EmailAttachmentsRepositoryID"
    // The repository of the documents folder, shown as "On <device>".
    RVLocalRepository& localRepository() { return *m_local; }
    // The repository of the mail attachments folder, "E-mail Attachments".
    RVLocalRepository& attachmentsRepository() { return *m_attachments; }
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
    // A remote repository (a storage service's) joins the local one.
    void addRepository(std::unique_ptr<RVRepository> repository) { m_others.push_back(std::move(repository)); }

private:
    RepositoriesManager();
    std::shared_ptr<RVLocalPreviewGenerator> m_previewGenerator;
    std::unique_ptr<RVLocalRepository> m_local;
    std::unique_ptr<RVLocalRepository> m_attachments;
    std::vector<std::unique_ptr<RVRepository>> m_others;
};
