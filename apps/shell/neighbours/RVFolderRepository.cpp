#include "apps/shell/neighbours/RVFolderRepository.h"

#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"

RVFolderRepository::RVFolderRepository(std::string repositoryID, const std::string& rootPath,
                                       std::shared_ptr<RVLocalPreviewGenerator> generator)
    : RVLocalRepository(std::move(repositoryID), rootPath, std::move(generator))
{
}
