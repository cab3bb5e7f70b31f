#pragma once
#include <memory>
#include <string>

#include "apps/storage-client/model/RVLocalRepository.h"

class RVLocalPreviewGenerator;

// The local repository over a folder with previews: an item's preview
// comes from the local preview generator, for the types its handler
// factory serves.
class RVFolderRepository : public RVLocalRepository
{
public:
    RVFolderRepository(std::string repositoryID, const std::string& rootPath,
                       std::shared_ptr<RVLocalPreviewGenerator> generator = nullptr);
    const std::shared_ptr<RVLocalPreviewGenerator>& localPreviewGenerator() const { return m_generator; }
    bool canGeneratePreviewForItem(const RVRepositoryItem& item) const override;
    // The response is the picture; an item the generator cannot serve
    // fails as not implemented.
    pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width, float height,
                                             const Delegate& d, const Info& info) override;

private:
    std::shared_ptr<RVLocalPreviewGenerator> m_generator;
};
