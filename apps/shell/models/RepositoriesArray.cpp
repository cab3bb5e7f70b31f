#include "apps/shell/models/RepositoriesArray.h"

#include "apps/shell/helpers/ZVAssert.h"

#include <algorithm>

SingleRepositoryArray::SingleRepositoryArray(RVRepository* repository) : m_repository(repository)
{
    ZV_ASSERT(repository != nullptr, "Valid repository should be provided");
}

RVRepository& SingleRepositoryArray::repositoryAtIndex(size_t index) const
{
    ZV_ASSERT(index == 0, "Index should be valid");
    return *m_repository;
}

RVRepository& MutableRepositoriesArray::repositoryAtIndex(size_t index) const
{
    ZV_ASSERT(index < m_repositories.size(), "Index should be valid");
    return *m_repositories[index];
}

size_t MutableRepositoriesArray::indexOfRepository(const RVRepository* repository) const
{
    for (size_t i = 0; i < m_repositories.size(); ++i)
        if (m_repositories[i] == repository)
            return i;
    return kNotFound;
}

void MutableRepositoriesArray::removeRepositoryObserver(RepositoriesArrayObserver* observer)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

// Observers may come and go while being told: each one still registered
// when its turn comes hears the change.
template <class F> void MutableRepositoriesArray::tellObservers(F f)
{
    const std::vector<RepositoriesArrayObserver*> observers = m_observers;
    for (RepositoriesArrayObserver* o : observers)
        if (std::find(m_observers.begin(), m_observers.end(), o) != m_observers.end())
            f(*o);
}

void MutableRepositoriesArray::insertRepository(RVRepository* repository, size_t index)
{
    ZV_ASSERT(repository != nullptr && indexOfRepository(repository) == kNotFound, "Valid repository should be provided");
    if (index > m_repositories.size())
        index = m_repositories.size();
    m_repositories.insert(m_repositories.begin() + std::ptrdiff_t(index), repository);
    tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayAddedRepository(*this, *repository, index); });
}

void MutableRepositoriesArray::removeRepository(RVRepository* repository)
{
    const size_t index = indexOfRepository(repository);
    ZV_ASSERT(index != kNotFound, "Valid repository should be provided");
    m_repositories.erase(m_repositories.begin() + std::ptrdiff_t(index));
    tellObservers([&](RepositoriesArrayObserver& o) { o.repositoriesArrayRemovedRepository(*this, *repository, index); });
}

void MutableRepositoriesArray::moveRepository(size_t fromIndex, size_t toIndex)
{
    ZV_ASSERT(fromIndex < m_repositories.size() && toIndex < m_repositories.size(), "Index should be valid");
    if (fromIndex == toIndex)
        return;
    RVRepository* repository = m_repositories[fromIndex];
    m_repositories.erase(m_repositories.begin() + std::ptrdiff_t(fromIndex));
    m_repositories.insert(m_repositories.begin() + std::ptrdiff_t(toIndex), repository);
    tellObservers([&](RepositoriesArrayObserver& o) {
        o.repositoriesArrayMovedRepository(*this, *repository, fromIndex, toIndex);
    });
}
