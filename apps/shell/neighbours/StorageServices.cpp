/*
 * Builds the shared repositories manager over two folder repositories, local documents and e-mail
 * attachments, which use one preview generator. The manager is made on the first request and stays
 * in a static slot until it is reset. Lookups hand out plain pointers that own nothing, so they
 * must not be used after a reset.
 */
#include "apps/shell/neighbours/StorageServices.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/neighbours/RVLocalPreviewCrasherDatabase.h"
#include "apps/shell/neighbours/RVLocalPreviewGenerator.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/shell/helpers/ShellServices.h"

#include <unistd.h>

namespace {

// The machine's name, as the device's name is shown.
std::u16string deviceName()
{
    // The name given by the shell services wins; the host name is asked for only when there are no
    // services or their name is empty.
    if (ShellServices* services = ShellServices::current())
        if (!services->deviceName().empty())
            return services->deviceName();
    // The buffer is zeroed and the call is given one byte less, so a cut name still ends with a
    // zero.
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
    // Without a cached-files folder the generator gets a null crash record.
    if (!folder.empty())
        crashers = std::make_shared<RVLocalPreviewCrasherDatabase>(
            folder + "/" + RVLocalPreviewCrasherDatabase::kDatabaseFileName,
            RVLocalPreviewCrasherDatabase::kDefaultsKey, ShellScope::defaults());
    return pf::make<RVLocalPreviewGenerator>(std::make_shared<StowboxFilePreviewHandlerFactory>(), crashers);
}

} // namespace

const char* const RepositoriesManager::kLocalDocumentsRepositoryID = "LocalDocumentsRepositoryApplicationID";
const char* const RepositoriesManager::kAttachmentsRepositoryID = "EmailAttachmentsRepositoryID";

// Both repositories take m_previewGenerator, so the class must declare it before them: members are
// built in declaration order, not in the order of this list.
RepositoriesManager::RepositoriesManager()
    : m_previewGenerator(makeLocalPreviewGenerator()),
      m_local(std::make_unique<RVFolderRepository>(kLocalDocumentsRepositoryID,
                                                   InterestingDirectories::systemDocumentsPath(), m_previewGenerator)),
      m_attachments(std::make_unique<RVFolderRepository>(
          kAttachmentsRepositoryID, InterestingDirectories::attachmentsFolderPath(), m_previewGenerator))
{
    std::u16string onDevice = RVLocalizedString(u"On %@");
    // With a device called Desk, "On %@" becomes "On Desk". A translation without the
    // two-character placeholder is shown as it is.
    const size_t at = onDevice.find(u"%@");
    if (at != std::u16string::npos)
        onDevice.replace(at, 2, deviceName());
    m_local->setDisplayName(onDevice);
    m_attachments->setDisplayName(RVLocalizedString(u"E-mail Attachments"));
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
    // The built-in repositories are compared first, so another one with the same ID would not be
    // reached. An unknown ID gives null.
    if (id == m_local->repositoryID())
        return m_local.get();
    if (id == m_attachments->repositoryID())
        return m_attachments.get();
    for (const auto& r : m_others)
        if (r->repositoryID() == id)
            return r.get();
    return nullptr;
}

RVRepository* RepositoriesManager::repositoryForShortName(const std::string& name)
{
    if (name == "local")
        return m_local.get();
    if (name == "attachments")
        return m_attachments.get();
    // Any other name is taken as a full ID, which makes this the inverse of shortNameOf.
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
