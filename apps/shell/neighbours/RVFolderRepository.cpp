#include "apps/shell/neighbours/RVFolderRepository.h"

#include "apps/shell/neighbours/RVLocalPreviewGenerator.h"

RVFolderRepository::RVFolderRepository(std::string repositoryID, const std::string& rootPath,
                                       std::shared_ptr<RVLocalPreviewGenerator> generator)
    : RVLocalRepository(std::move(repositoryID), rootPath), m_generator(std::move(generator))
{
}

bool RVFolderRepository::canGeneratePreviewForItem(const RVRepositoryItem& item) const
{
    return m_generator && !item.isDirectory() && m_generator->canHandleFileType(item.fileUTI());
}

pf::Ref<RVRequest> RVFolderRepository::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                             float height, const Delegate& d, const Info& info)
{
    if (!item || item->repository() != this || !canGeneratePreviewForItem(*item) || item->absolutePath().empty())
        return RVRepository::requestPreviewForItem(item, width, height, d, info);
    return m_generator->requestPreviewForItem(item, width, height, d, info);
}
