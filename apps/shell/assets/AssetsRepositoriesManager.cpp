/*
 * Mirrors the photo library's album order in m_repositories by running passes over the library.
 * launchEnumeration sets a cursor to 0, the library's callback hands albums one by one to
 * enumerateGroup, which puts each at the cursor, and a null group or an error ends the pass in
 * finishEnumeration, which drops what lies past the cursor. The cursor also serves as the running
 * flag: kNotFound means no pass. Changes that arrive during a pass only set
 * m_hasPendingEnumeration, which finishEnumeration turns into another pass on a later run loop
 * turn.
 */
#include "apps/shell/assets/AssetsRepositoriesManager.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/assets/AssetsRepository.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"

#include <filesystem>

#include <sys/stat.h>

const char* const AssetsRepositoriesChangesNotification = "AssetsRepositoriesChangesNotification";

bool AssetsRepositoriesManager::assetsAvailable()
{
    return pf::PhotoLibrary::assetsAvailable();
}

std::string AssetsRepositoriesManager::defaultMapPath()
{
    const std::string folder = InterestingDirectories::zelvaneAppSupportPath();
    // Without this check an empty folder would give "/PhotoAlbums.zva", a path at the file
    // system's root.
    if (folder.empty())
        return std::string();
    std::error_code ec;
    // The error_code overload does not throw, and an already existing folder is no error.
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    return folder + "/PhotoAlbums.zva";
}

AssetsRepositoriesManager::AssetsRepositoriesManager(std::string mapPath, std::string root,
                                                     std::shared_ptr<pf::OperationQueue> queue)
    : m_library(std::make_unique<pf::PhotoLibrary>(std::move(mapPath),
                                                   root.empty() ? pf::PhotoLibrary::rootFolder() : std::move(root))),
      m_queue(std::move(queue))
{
    m_library->observeChanges();
    launchEnumeration();
    // The callbacks hold only a weak reference, so it expires with the manager and the captured
    // this is not used after that.
    std::weak_ptr<bool> alive = m_alive;
    auto changed = [this, alive](const pf::Notification&) {
        if (!alive.expired())
            assetsLibraryChanged();
    };
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    m_changedToken = center.addObserver(pf::PhotoLibraryChangedNotification, m_library.get(), changed, this);
    m_activeToken = center.addObserver(pf::ApplicationDidBecomeActiveNotification, nullptr, changed, this);
}

AssetsRepositoriesManager::~AssetsRepositoriesManager()
{
    *m_alive = false;
    // Goes before the list is taken apart, so that no notification starts a new pass on a
    // half-emptied manager.
    pf::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
    m_enumerationError.reset();
    // A repository may be held elsewhere and outlive the list, so its root item is let go
    // explicitly. Those in m_retired were torn down when they left the list.
    for (const auto& repository : m_repositories)
        repository->teardown();
    m_repositories.clear();
    m_retired.clear();
    m_library.reset();
}

template <class F> void AssetsRepositoriesManager::tellObservers(F call)
{
    struct Round
    {
        ZVObserverSet<RepositoriesArrayObserver>& set;
        ~Round() { set.endEnumeration(); }
    };
    const auto& members = m_observers.beginEnumeration();
    // The guard's destructor pairs beginEnumeration with endEnumeration even when a callback
    // throws.
    Round round{m_observers};
    for (RepositoriesArrayObserver* o : members)
        call(*o);
}

RVRepository& AssetsRepositoriesManager::repositoryAtIndex(size_t index) const
{
    return assetsRepositoryAtIndex(index);
}

AssetsRepository& AssetsRepositoriesManager::assetsRepositoryAtIndex(size_t index) const
{
    ZV_ASSERT(index < m_repositories.size(), "Repository index is out of range");
    return *m_repositories[index];
}

size_t AssetsRepositoriesManager::indexOfRepository(const RVRepository* repository) const
{
    // AssetsRepository has two bases, so the comparison is made on the address of its RVRepository
    // part.
    for (size_t i = 0; i < m_repositories.size(); ++i)
        if (static_cast<const RVRepository*>(m_repositories[i].get()) == repository)
            return i;
    return kNotFound;
}

// The pointers are borrowed. A repository that leaves the list later moves to m_retired, so they
// stay valid as long as the manager does.
std::vector<RVRepository*> AssetsRepositoriesManager::allRepositories() const
{
    std::vector<RVRepository*> out;
    for (const auto& r : m_repositories)
        out.push_back(r.get());
    return out;
}

void AssetsRepositoriesManager::addRepositoryObserver(RepositoriesArrayObserver* observer)
{
    m_observers.addObject(observer);
}

void AssetsRepositoriesManager::removeRepositoryObserver(RepositoriesArrayObserver* observer)
{
    m_observers.removeObject(observer);
}

size_t AssetsRepositoriesManager::indexOfRepositoryForAssetsGroupPersistentID(const std::string& persistentID) const
{
    for (size_t i = 0; i < m_repositories.size(); ++i)
        if (m_repositories[i]->assetsGroupPersistentID() == persistentID)
            return i;
    return kNotFound;
}

void AssetsRepositoriesManager::launchEnumeration()
{
    ZV_ASSERT(!isEnumerating(), "Cannot launch new enumeration while previous one is running");
    // Set before the library is asked, because enumerateGroup ignores albums while the cursor is
    // kNotFound.
    m_enumerationIndex = 0;
    // The new pass reads the whole library, so it also covers a change noted earlier.
    m_hasPendingEnumeration = false;
    ++m_passes;
    std::weak_ptr<bool> alive = m_alive;
    m_library->enumerateGroups(
        [this, alive](const std::shared_ptr<pf::PhotoAlbum>& group) {
            if (alive.expired())
                return;
            if (group)
                enumerateGroup(group);
            else
            {
                m_enumerationError.reset();
                finishEnumeration();
            }
        },
        [this, alive](const std::string& reason) {
            if (alive.expired())
                return;
            // Stored before finishEnumeration, so observers told of removals can already read it.
            // A failure ends the pass as a null group does: albums not reported up to then leave
            // the list.
            m_enumerationError = ZVError::errorWithDomain(kAssetsRepositoryErrorDomain, -1,
                                                          std::u16string(u"Cannot read the photo library"),
                                                          std::u16string(reason.begin(), reason.end()));
            finishEnumeration();
        });
}

void AssetsRepositoriesManager::sheduleEnumeration()
{
    m_hasPendingEnumeration = true;
}

void AssetsRepositoriesManager::launchPendingEnumeration()
{
    // A pass started between finishEnumeration and this turn has cleared the flag, and then
    // nothing is left to do here.
    if (!m_hasPendingEnumeration)
        return;
    m_hasPendingEnumeration = false;
    if (!isEnumerating())
        launchEnumeration();
}

void AssetsRepositoriesManager::assetsLibraryChanged()
{
    pf::NotificationCenter::defaultCenter().post(AssetsRepositoriesChangesNotification, nullptr);
    // Three changes during one pass set the same flag three times and so ask for one further pass,
    // not three.
    if (!isEnumerating())
        launchEnumeration();
    else
        sheduleEnumeration();
}

// Entries before the cursor are already placed in this pass; those from it on are left from
// earlier passes. With A, B, C in the list and C reported first, found is 2 and at is 0: C is
// erased at 2 and inserted at 0, giving C, A, B. A and B are then found at 1 and 2, where the
// cursor stands, and no further move is told.
void AssetsRepositoriesManager::enumerateGroup(const std::shared_ptr<pf::PhotoAlbum>& group)
{
    if (!isEnumerating())
        return;
    const size_t at = m_enumerationIndex;
    const size_t found = indexOfRepositoryForAssetsGroupPersistentID(group->persistentID());
    if (found == kNotFound)
    {
        auto repository =
            std::make_shared<AssetsRepository>("assetsGroup:" + group->persistentID(), group, m_queue);
        m_repositories.insert(m_repositories.begin() + long(at), repository);
        tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayAddedRepository(*this, *repository, at); });
    }
    else
    {
        // An index below the cursor would mean that this pass has already placed an album with the
        // same ID.
        ZV_ASSERT(found >= at, "Assets group persistent ID must be unique");
        std::shared_ptr<AssetsRepository> repository = m_repositories[found];
        // Done before the move, so key-value observers hear of a new name or poster while the
        // repository is still at its old index.
        repository->setAssetsGroup(group);
        if (found != at)
        {
            // The local shared_ptr keeps the repository alive between erase and insert. As found
            // is greater than at, erasing does not shift the target position.
            m_repositories.erase(m_repositories.begin() + long(found));
            m_repositories.insert(m_repositories.begin() + long(at), repository);
            tellObservers(
                [&](RepositoriesArrayObserver& o) { o.repositoriesArrayMovedRepository(*this, *repository, found, at); });
        }
    }
    ++m_enumerationIndex;
}

// If A, B, C was the list and the pass reported A and C, the list is now A, C, B with the cursor
// at 2, so B is removed and told with index 2.
void AssetsRepositoriesManager::finishEnumeration()
{
    // Albums not reported in this pass go, from the end.
    while (m_repositories.size() > m_enumerationIndex)
    {
        std::shared_ptr<AssetsRepository> repository = m_repositories.back();
        m_repositories.pop_back();
        // After pop_back the size equals the index the repository had.
        const size_t index = m_repositories.size();
        tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayRemovedRepository(*this, *repository, index); });
        // Comes after the observers are told, so they can still reach the root item in their
        // callback.
        repository->teardown();
        // Items of a removed album may still be shown: their repository
        // stays alive as long as the manager.
        m_retired.push_back(std::move(repository));
    }
    // Reset only after the removals: a library change signalled from an observer's callback is
    // then scheduled and does not start a pass inside this loop.
    m_enumerationIndex = kNotFound;
    if (m_hasPendingEnumeration)
    {
        std::weak_ptr<bool> alive = m_alive;
        // Posted, not called directly, so the next pass does not start inside the library's
        // callback for this one.
        pf::RunLoop::main().performAfter(0, [this, alive] {
            if (!alive.expired())
                launchPendingEnumeration();
        });
    }
}
