#pragma once
#include <cstddef>
#include <vector>

class RVRepository;
class RepositoriesArray;

// Hears the changes of a repositories array (indexes of the array that
// tells them).
class RepositoriesArrayObserver
{
public:
    virtual ~RepositoriesArrayObserver() = default;
    virtual void repositoriesArrayAddedRepository(RepositoriesArray& array, RVRepository& repository,
                                                  size_t index) = 0;
    virtual void repositoriesArrayRemovedRepository(RepositoriesArray& array, RVRepository& repository,
                                                    size_t index) = 0;
    virtual void repositoriesArrayMovedRepository(RepositoriesArray& array, RVRepository& repository,
                                                  size_t fromIndex, size_t toIndex) = 0;
};

// An ordered list of repositories with observers (not retained).
class RepositoriesArray
{
public:
    static constexpr size_t kNotFound = 0x7FFFFFFF;
    virtual ~RepositoriesArray() = default;
    virtual size_t repositoryCount() const = 0;
    virtual RVRepository& repositoryAtIndex(size_t index) const = 0;
    // By identity; kNotFound for a repository that is no member.
    virtual size_t indexOfRepository(const RVRepository* repository) const = 0;
    virtual std::vector<RVRepository*> allRepositories() const = 0;
    virtual void addRepositoryObserver(RepositoriesArrayObserver* observer) = 0;
    virtual void removeRepositoryObserver(RepositoriesArrayObserver* observer) = 0;
};

// The array of one repository, which never changes: observers are accepted
// and never told anything.
class SingleRepositoryArray : public RepositoriesArray
{
public:
    // The repository is not owned and must outlive the array.
    explicit SingleRepositoryArray(RVRepository* repository);
    RVRepository& repository() const { return *m_repository; }
    size_t repositoryCount() const override { return 1; }
    RVRepository& repositoryAtIndex(size_t index) const override;
    size_t indexOfRepository(const RVRepository* repository) const override
    {
        return repository == m_repository ? 0 : kNotFound;
    }
    std::vector<RVRepository*> allRepositories() const override { return {m_repository}; }
    void addRepositoryObserver(RepositoriesArrayObserver*) override {}
    void removeRepositoryObserver(RepositoriesArrayObserver*) override {}

private:
    RVRepository* m_repository;
};

// An array whose repositories (not owned) are added, removed and moved by
// its owner, each change told to the observers: what a script or a check
// composes from repositories it made.
class MutableRepositoriesArray : public RepositoriesArray
{
public:
    size_t repositoryCount() const override { return m_repositories.size(); }
    RVRepository& repositoryAtIndex(size_t index) const override;
    size_t indexOfRepository(const RVRepository* repository) const override;
    std::vector<RVRepository*> allRepositories() const override { return m_repositories; }
    void addRepositoryObserver(RepositoriesArrayObserver* observer) override { m_observers.push_back(observer); }
    void removeRepositoryObserver(RepositoriesArrayObserver* observer) override;

    // At the end (index kNotFound) or at the index; a member already or
    // none is a programming error.
    void insertRepository(RVRepository* repository, size_t index = kNotFound);
    void removeRepository(RVRepository* repository);
    void moveRepository(size_t fromIndex, size_t toIndex);

private:
    template <class F> void tellObservers(F f);
    std::vector<RVRepository*> m_repositories;
    std::vector<RepositoriesArrayObserver*> m_observers;
};
