#include "apps/shell/models/RepositoriesArray.h"

#include "apps/shell/helpers/ZVAssert.h"

SingleRepositoryArray::SingleRepositoryArray(RVRepository* repository) : m_repository(repository)
{
    ZV_ASSERT(repository != nullptr, "Valid repository should be provided");
}

RVRepository& SingleRepositoryArray::repositoryAtIndex(size_t index) const
{
    ZV_ASSERT(index == 0, "Index should be valid");
    return *m_repository;
}
