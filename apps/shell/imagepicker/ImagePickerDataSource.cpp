/*
 * Builds the entry list of one picker level and fetches a chosen picture. requestContent either
 * lists the repositories at once or starts a directory refresh whose entries arrive through
 * m_imageList and fileListChanged; both paths end in setItemList, which hands the entries to the
 * delegate. The end of a request comes back to requestEnded, which tells the load from the picture
 * fetch by comparing addresses. A change in the repositories or the photo library rebuilds the
 * list by the same paths. The source registers itself by raw pointer with the manager and the
 * image list, so the destructor must undo both.
 */
#include "apps/shell/imagepicker/ImagePickerDataSource.h"

#include "apps/shell/assets/AssetsRepositoriesManager.h"
#include "apps/shell/imagepicker/ImagePickerCustodian.h"
#include "apps/shell/imagepicker/ImagePickerList.h"
#include "apps/shell/imagepicker/ImagePickerRepositoriesManager.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"

#include <cmath>
#include <limits>

pf::Ref<ImagePickerDataSource>
ImagePickerDataSource::initWithRootItem(const pf::Ref<ImagePickerItem>& root,
                                        const std::shared_ptr<ImagePickerRepositoriesManager>& manager)
{
    // The library observer is added here and not in the constructor, because a weak reference can
    // be taken only once a pf::Ref owns the object.
    pf::Ref<ImagePickerDataSource> source = pf::make<ImagePickerDataSource>(root, manager);
    const int32_t type = root ? root->itemType() : 0;
    if (manager->assetsAvailable() && (type == ImagePickerItem::kTypeRoot || type == ImagePickerItem::kTypeAssetsRoot ||
                                       type == ImagePickerItem::kTypeAlbum))
    {
        // Held weakly, so the notification center does not keep the source alive, and a
        // notification arriving after its end does nothing.
        pf::Weak<ImagePickerDataSource> weak = source;
        source->m_assetsToken = pf::NotificationCenter::defaultCenter().addObserver(
            AssetsRepositoriesChangesNotification, nullptr, [weak](const pf::Notification&) {
                if (pf::Ref<ImagePickerDataSource> s = weak.lock())
                    s->handleAssetsChange();
            });
    }
    return source;
}

ImagePickerDataSource::ImagePickerDataSource(pf::Ref<ImagePickerItem> root,
                                             std::shared_ptr<ImagePickerRepositoriesManager> manager)
    : m_manager(std::move(manager)), m_rootItem(std::move(root))
{
    m_manager->addRepositoryObserver(this);
}

ImagePickerDataSource::~ImagePickerDataSource()
{
    if (m_assetsToken)
        pf::NotificationCenter::defaultCenter().removeObserver(m_assetsToken);
    // The manager holds a plain pointer to this source and may outlive it, since the sources of
    // other levels share it.
    m_manager->removeRepositoryObserver(this);
    // Entries can outlive the source in other hands; without their delegate they no longer report
    // thumbnails for a list that is gone.
    for (const pf::Ref<ImagePickerItem>& item : m_imagePickerItemList)
        item->setDelegate({});
    if (m_getContentRequest)
        m_getContentRequest->terminate();
    if (m_openImageCustodian)
        m_openImageCustodian->terminate();
    removeImageFilter();
    removeDirectoryViewItem();
}

void ImagePickerDataSource::registerObserver(const pf::Weak<ImagePickerDataSourceDelegate>& delegate)
{
    m_delegate = delegate;
    // The entries report their own thumbnail changes, so those already listed need the new
    // delegate too; setItemList gives it to later ones.
    for (const pf::Ref<ImagePickerItem>& item : m_imagePickerItemList)
        item->setDelegate(delegate);
}

void ImagePickerDataSource::unregisterObserver()
{
    m_delegate.reset();
    for (const pf::Ref<ImagePickerItem>& item : m_imagePickerItemList)
        item->setDelegate({});
}

void ImagePickerDataSource::tellContent(const std::vector<pf::Ref<ImagePickerItem>>* list)
{
    // The delegate may drop its last reference to this source inside the call; the local reference
    // keeps the object and the list pointed to alive until it returns.
    const pf::Ref<pf::Object> keep = shared_from_this();
    pf::sendTo(m_delegate, [&](ImagePickerDataSourceDelegate& d) { d.contentUpdated(list); });
}

void ImagePickerDataSource::setItemList(std::vector<pf::Ref<ImagePickerItem>> list)
{
    // Entries of the old list are cut off first, so a thumbnail that settles late is not reported
    // for an entry no longer listed.
    for (const pf::Ref<ImagePickerItem>& item : m_imagePickerItemList)
        item->setDelegate({});
    m_imagePickerItemList = std::move(list);
    for (const pf::Ref<ImagePickerItem>& item : m_imagePickerItemList)
        item->setDelegate(m_delegate);
    // The delegate gets the address of the member, not a copy: its contents hold until the next
    // setItemList.
    tellContent(&m_imagePickerItemList);
}

// True means the request was taken up. Repository levels are listed before the return, while a
// folder or album reports later through its list or requestEnded. False comes back without a root
// item, for a type that has no content, for a folder or album without a file item, while a load is
// still running, or when no directory can be made.
bool ImagePickerDataSource::requestContent()
{
    if (!m_rootItem)
        return false;
    switch (m_rootItem->itemType())
    {
    case ImagePickerItem::kTypeRoot:
    case ImagePickerItem::kTypeAssetsRoot: repositoryListUpdated(); return true;
    case ImagePickerItem::kTypeFolder:
    case ImagePickerItem::kTypeAlbum:
    {
        if (m_getContentRequest || !m_rootItem->fileItem())
            return false;
        // The list observing the old directory goes before the directory itself. From here on the
        // old directory is given up even if no new one can be made, though the entries already
        // told stay in m_imagePickerItemList.
        removeImageFilter();
        removeDirectoryViewItem();
        pf::Ref<FileSystemDirectoryViewItem> directory =
            FileSystemDirectoryViewItem::createDirectoryForFileListItem(m_rootItem->fileItem());
        if (!directory)
            return false;
        m_directoryViewItem = directory;
        // The list is attached before the refresh starts, so that entries found by the refresh
        // have an observer to reach.
        addImageFilterToDirectoryItem(directory);
        m_getContentRequest = directory->refreshContentWithDelegate(
            std::static_pointer_cast<ImagePickerDataSource>(shared_from_this()), nullptr);
        return true;
    }
    default: return false;
    }
}

void ImagePickerDataSource::addImageFilterToDirectoryItem(const pf::Ref<FileSystemDirectoryViewItem>& directory)
{
    m_imageList = ImagePickerList::createInstanceWithSortDescriptor(
        FileListSortDescriptor(FileListItemFileNameKeyPath, true, true));
    // Observing starts before the directory is set, so a change the list reports while taking it
    // over already reaches fileListChanged.
    m_imageList->addFileListObserver(this);
    m_imageList->setDirectoryViewItem(directory);
}

void ImagePickerDataSource::removeImageFilter()
{
    // Makes a second call harmless: requestContent calls this before each load, and the destructor
    // once more.
    if (!m_imageList)
        return;
    m_imageList->removeFileListObserver(this);
    m_imageList.reset();
}

void ImagePickerDataSource::removeDirectoryViewItem()
{
    m_directoryViewItem.reset();
}

void ImagePickerDataSource::handleAssetsChange()
{
    if (!m_rootItem)
        return;
    const int32_t type = m_rootItem->itemType();
    if (type == ImagePickerItem::kTypeRoot || type == ImagePickerItem::kTypeAssetsRoot)
        repositoryListUpdated();
    else if (type == ImagePickerItem::kTypeAlbum)
        requestContent();
}

// Also runs for each repository added, removed or moved, whatever level this source shows. A
// folder or album therefore falls through to the last return and keeps its entries.
void ImagePickerDataSource::repositoryListUpdated()
{
    if (!m_rootItem)
        return;
    std::vector<pf::Ref<ImagePickerItem>> list;
    if (m_rootItem->itemType() == ImagePickerItem::kTypeRoot)
    {
        if (m_manager->assetsAvailable())
            list.push_back(ImagePickerItem::initAsAssetsRoot());
        fillImagePickerItemList(list, m_manager->localRepositories());
    }
    else if (m_rootItem->itemType() == ImagePickerItem::kTypeAssetsRoot)
    {
        if (!m_manager->assetsAvailable())
            return;
        fillImagePickerItemList(list, m_manager->assetsRepositories());
    }
    else
        return;
    setItemList(std::move(list));
}

void ImagePickerDataSource::fillImagePickerItemList(std::vector<pf::Ref<ImagePickerItem>>& list,
                                                    const std::vector<RVRepository*>& repositories) const
{
    for (RVRepository* repository : repositories)
    {
        ZVError error;
        pf::Ref<RVRepositoryItem> root = repository->requestRootItemSyncReturningError(&error);
        // A repository that cannot give its root item now is left out, and its error goes no
        // further; the others are still listed.
        if (!root)
            continue;
        // Asked for as a folder, but the entry turns itself into an album when the root item is an
        // album's. Title and thumbnail follow afterwards because the constructor clears the
        // default thumbnail.
        pf::Ref<ImagePickerItem> item = ImagePickerItem::initWithTypeAndViewMode(
            ImagePickerItem::kTypeFolder, ImagePickerItem::kViewModeGrid, FileListItem::fileListItemForRepositoryItem(root));
        item->setTitle(repository->displayName());
        item->setDefaultThumbnail(repository->icon());
        list.push_back(item);
    }
}

void ImagePickerDataSource::fileListChanged(FileList& list, const FileListChange&)
{
    // The change itself is not applied piece by piece: each one rebuilds the level with new
    // entries, which ask for their thumbnails anew when shown.
    fileListUpdated(list.allItems());
}

void ImagePickerDataSource::fileListUpdated(const std::vector<pf::Ref<FileListItem>>& items)
{
    std::vector<pf::Ref<ImagePickerItem>> list;
    for (const pf::Ref<FileListItem>& file : items)
    {
        // The two branches differ in type, so the result is a temporary reference object, whose
        // life the const reference extends to the end of this loop pass.
        const pf::Ref<RVRepositoryItem>& repositoryItem = file ? file->repositoryItem() : nullptr;
        if (!repositoryItem)
            continue;
        // No file type is checked here: whatever the list lets through that is neither a folder
        // nor a directory counts as a picture.
        const int32_t type = repositoryItem->isFolder() || repositoryItem->isDirectory() ? ImagePickerItem::kTypeFolder
                                                                                        : ImagePickerItem::kTypePicture;
        pf::Ref<ImagePickerItem> item =
            ImagePickerItem::initWithTypeAndViewMode(type, ImagePickerItem::kViewModeGrid, file);
        item->setTitle(repositoryItem->displayName());
        list.push_back(item);
    }
    setItemList(std::move(list));
}

pf::Ref<ImagePickerSourceProtocol> ImagePickerDataSource::dataSourceForItem(const pf::Ref<ImagePickerItem>& item)
{
    // The next level gets a source of its own that shares the manager; this one keeps no reference
    // to it.
    return initWithRootItem(item, m_manager);
}

void ImagePickerDataSource::requestImageForItem(const pf::Ref<ImagePickerItem>& item,
                                                const ImagePickerImageAction& action)
{
    if (!item || item->itemType() != ImagePickerItem::kTypePicture || !item->fileItem())
        return;
    // One fetch at a time: a newer one replaces the one running, whose
    // result is no longer wanted.
    if (m_openImageCustodian)
        m_openImageCustodian->terminate();
    m_openImageAction = action;
    // Infinite bounds mean no picture is too large to fit, so it is not scaled down.
    const double infinite = std::numeric_limits<double>::infinity();
    m_openImageCustodian = pf::make<ImagePickerCustodian>(std::static_pointer_cast<ImagePickerDataSource>(shared_from_this()),
                                                          nullptr, item->fileItem()->repositoryItem(),
                                                          pf::Size{infinite, infinite});
    // The member is set before the start so that requestEnded can recognise the request. If it
    // ends inside start, requestEnded clears the member, and this local reference keeps the
    // custodian alive until start returns.
    const pf::Ref<ImagePickerCustodian> custodian = m_openImageCustodian;
    custodian->start();
}

// Completion, failure and cancellation all meet here. A request that is neither the current load
// nor the current fetch is ignored.
void ImagePickerDataSource::requestEnded(RVRequest& request, bool succeeded)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (&request == m_getContentRequest.get())
    {
        // Cleared before the delegate is told, so that it can call requestContent again from
        // within the call.
        m_getContentRequest.reset();
        // A folder with entries tells them through its list.
        if (!succeeded || !m_directoryViewItem || m_directoryViewItem->isEmpty())
            tellContent(nullptr);
        return;
    }
    if (&request == m_openImageCustodian.get())
    {
        // The image is taken before the member lets go of the request. After a failure or
        // cancellation it is null, and the action is still called with it.
        const pf::ImageRef image = succeeded ? request.imageResponse() : nullptr;
        m_openImageCustodian.reset();
        // The action is moved out and the member emptied before the call: the action may ask for
        // another picture, and its new m_openImageAction must not be overwritten on return.
        const ImagePickerImageAction action = std::move(m_openImageAction);
        m_openImageAction = ImagePickerImageAction();
        if (pf::Ref<pf::Object> target = action.target.lock())
            if (action.action)
                action.action(*target, image);
    }
}

void ImagePickerDataSource::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    requestEnded(request, true);
}

void ImagePickerDataSource::requestFailed(RVRequest& request, const ZVError&, const pf::Ref<pf::Object>&)
{
    // The error is dropped here; the receiver learns of the failure from a null list or a null
    // image.
    requestEnded(request, false);
}

void ImagePickerDataSource::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>&)
{
    requestEnded(request, false);
}
