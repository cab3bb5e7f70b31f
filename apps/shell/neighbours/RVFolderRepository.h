#pragma once
#include <memory>
#include <string>

#include "apps/storage-client/model/RVLocalRepository.h"

class RVLocalPreviewGenerator;

// The local repository over a folder with previews from the local preview
// generator (the shell's name for it).
class RVFolderRepository : public RVLocalRepository
{
public:
    RVFolderRepository(std::string repositoryID, const std::string& rootPath,
                       std::shared_ptr<RVLocalPreviewGenerator> generator = nullptr);
    const std::shared_ptr<RVLocalPreviewGenerator>& localPreviewGenerator() const { return previewGenerator(); }
};
