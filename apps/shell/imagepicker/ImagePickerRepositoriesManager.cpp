/*
 * Joins two repository arrays into one range of indexes, the shell's repositories first and the
 * photo albums behind them. Lookups try the shell's manager first and go on to the albums, with
 * the shell's count subtracted or added. The object also observes both arrays and passes their
 * events on with combined indexes and itself as the array. The offset is not stored but read from
 * the shell's manager at each use, so it follows changes of that count.
 */
#include "apps/shell/imagepicker/ImagePickerRepositoriesManager.h"

#include "apps/shell/assets/AssetsRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"

std::unique_ptr<ImagePickerRepositoriesManager>
ImagePickerRepositoriesManager::initWithRepositoriesManager(RepositoriesManager& manager)
{
    // Stays none without a photo library; the other methods then treat the albums as an empty
    // array.
    std::unique_ptr<AssetsRepositoriesManager> assets;
    if (AssetsRepositoriesManager::assetsAvailable())
        assets = std::make_unique<AssetsRepositoriesManager>();
    return std::make_unique<ImagePickerRepositoriesManager>(manager, std::move(assets));
}

// Whether the manager is the shared one is noted now, because the reference alone cannot tell the
// destructor if the manager still exists.
ImagePickerRepositoriesManager::ImagePickerRepositoriesManager(RepositoriesManager& manager,
                                                               std::unique_ptr<AssetsRepositoriesManager> assets)
    : m_manager(manager), m_managerWasShared(RepositoriesManager::sharedIfMade() == &manager),
      m_assets(std::move(assets))
{
    m_manager.addRepositoryObserver(this);
    if (m_assets)
        m_assets->addRepositoryObserver(this);
}

// A shared manager is touched only while sharedIfMade() still gives the same address. A manager
// that was not shared is used without a check, so it must outlive this object. The albums' manager
// is owned and thus still there.
ImagePickerRepositoriesManager::~ImagePickerRepositoriesManager()
{
    // The shell's manager may have ended first, with the application.
    if (!m_managerWasShared || RepositoriesManager::sharedIfMade() == &m_manager)
        m_manager.removeRepositoryObserver(this);
    if (m_assets)
        m_assets->removeRepositoryObserver(this);
}

RVLocalRepository& ImagePickerRepositoriesManager::localRepository() const
{
    return m_manager.localRepository();
}

std::vector<RVRepository*> ImagePickerRepositoriesManager::localRepositories() const
{
    return m_manager.localRepositoriesArray().allRepositories();
}

std::vector<RVRepository*> ImagePickerRepositoriesManager::assetsRepositories() const
{
    return m_assets ? m_assets->allRepositories() : std::vector<RVRepository*>();
}

std::vector<RVRepository*> ImagePickerRepositoriesManager::localAndAssetsRepositories() const
{
    std::vector<RVRepository*> all = localRepositories();
    for (RVRepository* r : assetsRepositories())
        all.push_back(r);
    return all;
}

// With four shell repositories, album 1 becomes 5, while index 1 of the shell's array stays 1. The
// arrays are told apart by address.
size_t ImagePickerRepositoriesManager::combinedIndexForIndex(size_t index, const RepositoriesArray& array) const
{
    if (m_assets && &array == m_assets.get())
        return index + m_manager.repositoryCount();
    return index;
}

size_t ImagePickerRepositoriesManager::repositoryCount() const
{
    return m_manager.repositoryCount() + (m_assets ? m_assets->repositoryCount() : 0);
}

// The reverse of the shift: with four shell repositories, index 3 is the shell's last and index 4
// is album 0. Without albums every index goes to the shell's manager, also one past its end.
RVRepository& ImagePickerRepositoriesManager::repositoryAtIndex(size_t index) const
{
    const size_t shared = m_manager.repositoryCount();
    if (index < shared || !m_assets)
        return m_manager.repositoryAtIndex(index);
    return m_assets->repositoryAtIndex(index - shared);
}

// The result is compared with kNotFound before the offset is added; otherwise a missing repository
// would come out as an ordinary-looking index.
size_t ImagePickerRepositoriesManager::indexOfRepository(const RVRepository* repository) const
{
    const size_t i = m_manager.indexOfRepository(repository);
    if (i != kNotFound)
        return i;
    if (m_assets)
    {
        const size_t j = m_assets->indexOfRepository(repository);
        if (j != kNotFound)
            return j + m_manager.repositoryCount();
    }
    return kNotFound;
}

std::vector<RVRepository*> ImagePickerRepositoriesManager::allRepositories() const
{
    std::vector<RVRepository*> all = m_manager.allRepositories();
    for (RVRepository* r : assetsRepositories())
        all.push_back(r);
    return all;
}

template <class F> void ImagePickerRepositoriesManager::tellObservers(F call)
{
    for (RepositoriesArrayObserver* o : m_observers.beginEnumeration())
        call(*o);
    m_observers.endEnumeration();
}

// The index is combined once, before the first observer is called, so all of them get the same
// value.
void ImagePickerRepositoriesManager::repositoriesArrayAddedRepository(RepositoriesArray& array, RVRepository& r,
                                                                      size_t index)
{
    const size_t at = combinedIndexForIndex(index, array);
    tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayAddedRepository(*this, r, at); });
}

void ImagePickerRepositoriesManager::repositoriesArrayRemovedRepository(RepositoriesArray& array, RVRepository& r,
                                                                        size_t index)
{
    const size_t at = combinedIndexForIndex(index, array);
    tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayRemovedRepository(*this, r, at); });
}

// Both indexes belong to the same array and get the same shift: with four shell repositories, an
// album's move from 0 to 2 is reported as 4 to 6.
void ImagePickerRepositoriesManager::repositoriesArrayMovedRepository(RepositoriesArray& array, RVRepository& r,
                                                                      size_t fromIndex, size_t toIndex)
{
    const size_t from = combinedIndexForIndex(fromIndex, array), to = combinedIndexForIndex(toIndex, array);
    tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayMovedRepository(*this, r, from, to); });
}
