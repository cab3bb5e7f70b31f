#pragma once
#include <memory>
#include <vector>

#include "apps/kit/base/ZVObserverSet.h"
#include "apps/shell/models/RepositoriesArray.h"

class AssetsRepositoriesManager;
class RepositoriesManager;
class RVLocalRepository;

// The repositories one picker shows, shared by all its levels: those of
// the shell's repositories manager followed by the photo albums (when the
// photo library exists), as one array whose observers hear both with the
// indexes made combined. Main thread.
class ImagePickerRepositoriesManager : public RepositoriesArray, private RepositoriesArrayObserver
{
public:
    // With its own photo albums' manager when the library is available.
    static std::unique_ptr<ImagePickerRepositoriesManager> initWithRepositoriesManager(RepositoriesManager& manager);
    // The albums' manager given (none: no photo library).
    ImagePickerRepositoriesManager(RepositoriesManager& manager, std::unique_ptr<AssetsRepositoriesManager> assets);
    ~ImagePickerRepositoriesManager() override;
    ImagePickerRepositoriesManager(const ImagePickerRepositoriesManager&) = delete;
    ImagePickerRepositoriesManager& operator=(const ImagePickerRepositoriesManager&) = delete;

    bool assetsAvailable() const { return m_assets != nullptr; }
    RepositoriesManager& repositoriesManager() const { return m_manager; }
    AssetsRepositoriesManager* assetsRepositoriesManager() const { return m_assets.get(); }
    RVLocalRepository& localRepository() const;
    std::vector<RVRepository*> localRepositories() const;
    std::vector<RVRepository*> assetsRepositories() const;
    std::vector<RVRepository*> localAndAssetsRepositories() const;
    // An index of the albums' array shifted past the shell's repositories.
    size_t combinedIndexForIndex(size_t index, const RepositoriesArray& array) const;

    size_t repositoryCount() const override;
    RVRepository& repositoryAtIndex(size_t index) const override;
    size_t indexOfRepository(const RVRepository* repository) const override;
    std::vector<RVRepository*> allRepositories() const override;
    void addRepositoryObserver(RepositoriesArrayObserver* observer) override { m_observers.addObject(observer); }
    void removeRepositoryObserver(RepositoriesArrayObserver* observer) override { m_observers.removeObject(observer); }

private:
    void repositoriesArrayAddedRepository(RepositoriesArray& array, RVRepository& repository, size_t index) override;
    void repositoriesArrayRemovedRepository(RepositoriesArray& array, RVRepository& repository, size_t index) override;
    void repositoriesArrayMovedRepository(RepositoriesArray& array, RVRepository& repository, size_t fromIndex,
                                          size_t toIndex) override;
    template <class F> void tellObservers(F call);

    RepositoriesManager& m_manager;
    bool m_managerWasShared;
    std::unique_ptr<AssetsRepositoriesManager> m_assets;
    ZVObserverSet<RepositoriesArrayObserver> m_observers;
};
