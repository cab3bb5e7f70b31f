#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/models/RepositoriesArray.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace pf {
class OperationQueue;
class PhotoAlbum;
class PhotoLibrary;
} // namespace pf

class AssetsRepository;

// Posted (no object) whenever the library changed or the application
// became active, before the list is read again.
extern const char* const AssetsRepositoriesChangesNotification; // "AssetsRepositoriesChangesNotification"

// The photo library's albums as an ordered list of read-only repositories,
// kept in step with the library: a pass re-reads the albums whenever the
// library reports a change or the application becomes active, keeping each
// album's repository object from pass to pass, and tells the observers of
// every insertion, move and removal. A change during a pass leads to one
// more pass on a later turn. Main thread.
class AssetsRepositoriesManager : public RepositoriesArray
{
public:
    // Whether the library's root folder exists; callers make a manager only
    // then.
    static bool assetsAvailable();
    // The library over the root, its IDs kept in the map file (default: the
    // suite's application-support folder's "PhotoAlbums.zva"); the first
    // pass starts at once. queue: where thumbnails are made (default: the
    // shared preview provider's).
    explicit AssetsRepositoriesManager(std::string mapPath = defaultMapPath(), std::string root = std::string(),
                                       std::shared_ptr<pf::OperationQueue> queue = nullptr);
    ~AssetsRepositoriesManager() override;
    AssetsRepositoriesManager(const AssetsRepositoriesManager&) = delete;
    AssetsRepositoriesManager& operator=(const AssetsRepositoriesManager&) = delete;
    static std::string defaultMapPath();

    size_t repositoryCount() const override { return m_repositories.size(); }
    RVRepository& repositoryAtIndex(size_t index) const override;
    size_t indexOfRepository(const RVRepository* repository) const override;
    std::vector<RVRepository*> allRepositories() const override;
    void addRepositoryObserver(RepositoriesArrayObserver* observer) override;
    void removeRepositoryObserver(RepositoriesArrayObserver* observer) override;
    AssetsRepository& assetsRepositoryAtIndex(size_t index) const;

    bool isEnumerating() const { return m_enumerationIndex != kNotFound; }
    const std::optional<ZVError>& enumerationError() const { return m_enumerationError; }
    void setEnumerationError(const std::optional<ZVError>& error) { m_enumerationError = error; }
    bool hasPendingEnumeration() const { return m_hasPendingEnumeration; }
    // The passes started so far (for scripts).
    uint32_t passCount() const { return m_passes; }

    // The steps of a pass.
    void launchEnumeration();
    void sheduleEnumeration();
    void launchPendingEnumeration();
    void assetsLibraryChanged();
    void enumerateGroup(const std::shared_ptr<pf::PhotoAlbum>& group);
    void finishEnumeration();
    size_t indexOfRepositoryForAssetsGroupPersistentID(const std::string& persistentID) const;

    pf::PhotoLibrary& library() const { return *m_library; }

private:
    template <class F> void tellObservers(F call);

    std::unique_ptr<pf::PhotoLibrary> m_library;
    std::vector<std::shared_ptr<AssetsRepository>> m_repositories;
    std::vector<std::shared_ptr<AssetsRepository>> m_retired;
    ZVObserverSet<RepositoriesArrayObserver> m_observers;
    bool m_hasPendingEnumeration = false;
    size_t m_enumerationIndex = kNotFound;
    std::optional<ZVError> m_enumerationError;
    std::shared_ptr<pf::OperationQueue> m_queue;
    uint32_t m_passes = 0;
    pf::NotificationCenter::TokenRef m_changedToken, m_activeToken;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
