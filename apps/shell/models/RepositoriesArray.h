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
