/*
 * Gives the entries of the root lists an observable name and icon. Setters go through changeValue,
 * which wraps the assignment in the notices for its key path. A source made over a repository
 * copies the name and icon once, then takes later changes from the repository's own notices; an
 * account source adds access to the remote repository behind it. The repository is held as a plain
 * pointer, with a life token that tells whether it may still be touched.
 */
#include "apps/shell/models/DocumentSource.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRepository.h"

#include <cstring>

const char* const kDocumentSourceCategory_Repositories = "DocumentSourceCategory_Repositories";
const char* const kDocumentSourceCategory_EmailAttachments = "DocumentSourceCategory_EmailAttachments";
const char* const kDocumentSourceCategory_AccountManagement = "DocumentSourceCategory_AccountManagement";
const char* const kDocumentSourceCategory_LocalRepository = "DocumentSourceCategory_LocalRepository";
const char* const kDocumentSourceCategory_Assets = "DocumentSourceCategory_Assets";
const char* const kDocumentSourceCategory_Utilities = "DocumentSourceCategory_Utilities";
const char* const kDocumentSourceCategory_Unknown = "DocumentSourceCategory_Unknown";

const char* const kDocumentSourceNameKeyPath = "name";
const char* const kDocumentSourceIconKeyPath = "icon";

void CustomDocumentSource::setName(const std::u16string& name)
{
    changeValue(m_name, name, kDocumentSourceNameKeyPath);
}

void CustomDocumentSource::setIcon(const std::shared_ptr<const pf::Image>& icon)
{
    changeValue(m_icon, icon, kDocumentSourceIconKeyPath);
}

RepositoryDocumentSource::RepositoryDocumentSource(RVRepository* repository, std::string category)
    : DocumentSource(std::move(category)), m_repository(repository)
{
    // Without a repository the source keeps an empty name, no icon and no observation.
    if (!m_repository)
        return;
    // The first values go straight into the fields, since nobody can observe the source yet.
    m_name = m_repository->displayName();
    m_icon = m_repository->icon();
    m_repositoryAlive = m_repository->lifeToken();
    m_observation = m_repository->addKeyPathObserver(
        [this](const char* keyPath, bool prior) { repositoryChanged(keyPath, prior); });
}

RepositoryDocumentSource::~RepositoryDocumentSource()
{
    // An expired token means the repository ended first, and the plain pointer must not be used.
    if (m_repository && m_observation && !m_repositoryAlive.expired())
        m_repository->removeKeyPathObserver(m_observation);
}

void RepositoryDocumentSource::repositoryChanged(const char* keyPath, bool prior)
{
    // The prior notice comes before the change, too early to read the new value.
    if (prior || !keyPath)
        return;
    if (std::strcmp(keyPath, RVRepositoryDisplayNameKeyPath) == 0)
        setName(m_repository->displayName());
    else if (std::strcmp(keyPath, RVRepositoryIconKeyPath) == 0)
        setIcon(m_repository->icon());
}

void RepositoryDocumentSource::setName(const std::u16string& name)
{
    changeValue(m_name, name, kDocumentSourceNameKeyPath);
}

void RepositoryDocumentSource::setIcon(const std::shared_ptr<const pf::Image>& icon)
{
    changeValue(m_icon, icon, kDocumentSourceIconKeyPath);
}

RVRemoteRepository& AccountDocumentSource::remoteRepository() const
{
    // The cast gives null both for a missing repository and for one that is not remote, so the
    // assertion covers both.
    auto* remote = dynamic_cast<RVRemoteRepository*>(repository());
    ZV_ASSERT(remote != nullptr, "-[AccountDocumentSource remoteRepository]  --  The repository is not remote.");
    return *remote;
}

RVRemoteRepositoryAccount AccountDocumentSource::account() const
{
    return remoteRepository().account();
}

void AccountDocumentSource::setAccount(const RVRemoteRepositoryAccount& account)
{
    remoteRepository().setAccount(account);
}
