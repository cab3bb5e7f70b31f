#pragma once
#include <memory>
#include <vector>

#include "apps/shell/imagepicker/ImagePickerItem.h"
#include "apps/shell/imagepicker/ImagePickerProtocols.h"
#include "apps/shell/models/FileList.h"
#include "apps/shell/models/RepositoriesArray.h"
#include "apps/shell/neighbours/RVRequest.h"
#include "platform/runtime/PfNotificationCenter.h"

class FileSystemDirectoryViewItem;
class ImagePickerCustodian;
class ImagePickerList;
class ImagePickerRepositoriesManager;

// The data of one picker level. The root lists the photo library's entry
// (when there is a library) and the local repositories, the library's
// entry lists the albums, a repository, folder or album lists its folders
// and pictures as the directory's two-section list gives them. Each
// repository listed is one whose root item is there at once. Fetches the
// chosen picture at full size and hands it to a target. Requests keep
// their delegate, this source, alive until they end. Main thread.
class ImagePickerDataSource : public pf::Object,
                              public ImagePickerSourceProtocol,
                              public RVRequestDelegate,
                              private RepositoriesArrayObserver,
                              private FileListObserver
{
public:
    static pf::Ref<ImagePickerDataSource>
    initWithRootItem(const pf::Ref<ImagePickerItem>& root, const std::shared_ptr<ImagePickerRepositoriesManager>& manager);
    ImagePickerDataSource(pf::Ref<ImagePickerItem> root, std::shared_ptr<ImagePickerRepositoriesManager> manager);
    ~ImagePickerDataSource() override;

    const pf::Ref<ImagePickerItem>& rootItem() const override { return m_rootItem; }
    void registerObserver(const pf::Weak<ImagePickerDataSourceDelegate>& delegate) override;
    void unregisterObserver() override;
    bool requestContent() override;
    pf::Ref<ImagePickerSourceProtocol> dataSourceForItem(const pf::Ref<ImagePickerItem>& item) override;
    void requestImageForItem(const pf::Ref<ImagePickerItem>& item, const ImagePickerImageAction& action) override;

    bool isGettingContent() const { return m_getContentRequest != nullptr; }
    bool isGettingImage() const { return m_openImageCustodian != nullptr; }
    const std::vector<pf::Ref<ImagePickerItem>>& imagePickerItemList() const { return m_imagePickerItemList; }
    const std::shared_ptr<ImagePickerRepositoriesManager>& imagePickerRepositoriesManager() const { return m_manager; }
    const pf::Ref<ImagePickerCustodian>& openImageCustodian() const { return m_openImageCustodian; }
    ImagePickerList* imageList() const { return m_imageList.get(); }

    void handleAssetsChange();
    void repositoryListUpdated();
    void fillImagePickerItemList(std::vector<pf::Ref<ImagePickerItem>>& list,
                                 const std::vector<RVRepository*>& repositories) const;
    void fileListUpdated(const std::vector<pf::Ref<FileListItem>>& items);

    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    void repositoriesArrayAddedRepository(RepositoriesArray&, RVRepository&, size_t) override { repositoryListUpdated(); }
    void repositoriesArrayRemovedRepository(RepositoriesArray&, RVRepository&, size_t) override
    {
        repositoryListUpdated();
    }
    void repositoriesArrayMovedRepository(RepositoriesArray&, RVRepository&, size_t, size_t) override
    {
        repositoryListUpdated();
    }
    void fileListChanged(FileList& list, const FileListChange& change) override;
    void addImageFilterToDirectoryItem(const pf::Ref<FileSystemDirectoryViewItem>& directory);
    void removeImageFilter();
    void removeDirectoryViewItem();
    void setItemList(std::vector<pf::Ref<ImagePickerItem>> list);
    // The end of the load or of the fetch the request is.
    void requestEnded(RVRequest& request, bool succeeded);
    void tellContent(const std::vector<pf::Ref<ImagePickerItem>>* list);

    std::shared_ptr<ImagePickerRepositoriesManager> m_manager;
    pf::Ref<ImagePickerItem> m_rootItem;
    std::vector<pf::Ref<ImagePickerItem>> m_imagePickerItemList;
    pf::Ref<RVRequest> m_getContentRequest;
    pf::Ref<FileSystemDirectoryViewItem> m_directoryViewItem;
    std::unique_ptr<ImagePickerList> m_imageList;
    pf::Weak<ImagePickerDataSourceDelegate> m_delegate;
    pf::Ref<ImagePickerCustodian> m_openImageCustodian;
    ImagePickerImageAction m_openImageAction;
    pf::NotificationCenter::TokenRef m_assetsToken;
};
