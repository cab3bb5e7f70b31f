/*
 * Presents one photo album through the repository interface, with copies of its name, ID and
 * poster taken from the album handle. Listing is passed on to the root item and previews to an
 * AssetPreviewRequest, while requests that do not fit get a request that fails later.
 * setAssetsGroup swaps in a newer handle and tells observers what differs from the copies. After
 * teardown there is no root item, and listing requests fail.
 */
#include "apps/shell/assets/AssetsRepository.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/assets/AssetsRepositoryItems.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfImage.h"

AssetsRepository::AssetsRepository(const std::string& repositoryID, pf::Ref<pf::PhotoAlbum> group,
                                   std::shared_ptr<pf::OperationQueue> queue)
    : RVRepository(repositoryID), m_group(std::move(group)), m_queue(std::move(queue))
{
    ZV_ASSERT(m_group != nullptr, "An assets repository needs its assets group");
    // Copied once and not changed afterwards: the manager finds the repository of a known album by
    // this ID.
    m_persistentID = m_group->persistentID();
    m_name = shell_text::utf16(m_group->name());
    makePoster();
    m_rootItem = pf::make<AssetsGroupRepositoryItem>(this, m_group);
}

AssetsRepository::~AssetsRepository()
{
    *m_alive = false;
}

void AssetsRepository::makePoster()
{
    // The bitmap is kept beside the image made from it, because setAssetsGroup compares bitmaps to
    // detect a new poster.
    m_posterBitmap = m_group->posterImage();
    m_poster = pf::Image::withBitmap(m_posterBitmap);
}

std::u16string AssetsRepository::displayName() const
{
    return m_name;
}

bool AssetsRepository::validateReturningError(ZVError*)
{
    // There is nothing to check here, and the error argument is left untouched.
    return true;
}

pf::Ref<RVRepositoryItem> AssetsRepository::requestRootItemSyncReturningError(ZVError*)
{
    return m_rootItem;
}

pf::Ref<RVRequest> AssetsRepository::failingRequest(const Delegate& d, const Info& info, const char16_t* description,
                                                    const char16_t* reason)
{
    auto request = pf::make<RVRequest>(d, info);
    const ZVError error = assetsRepositoryError(description, reason);
    // Posted to a later turn, so the caller has the returned request in hand before its delegate
    // hears of the failure. The lambda's reference keeps the request alive until then.
    pf::RunLoop::main().perform([request, error] { request->notifyDelegateThatRequestFailedWithError(error); });
    return request;
}

pf::Ref<RVRequest> AssetsRepository::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                const Delegate& d, const Info& info)
{
    // Only the album's root lists anything: by identity, or an equal item
    // (same repository, same URI) made elsewhere.
    if (m_rootItem && folder && (folder == m_rootItem || folder->isEqualToItem(*m_rootItem)))
        return m_rootItem->requestContents(d, info);
    // Also reached after teardown, even with the former root item, since m_rootItem is then null.
    return failingRequest(d, info, u"Cannot get directory contents", u"Item is not a directory");
}

bool AssetsRepository::canGeneratePreviewForItem(const RVRepositoryItem& item) const
{
    return dynamic_cast<const AssetRepositoryItem*>(&item) != nullptr;
}

pf::Ref<RVRequest> AssetsRepository::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                           float height, const Delegate& d, const Info& info)
{
    // The cast gives null for a null item as well as for the album's root item, so both end in the
    // failing request.
    auto asset = std::dynamic_pointer_cast<AssetRepositoryItem>(item);
    if (!asset)
        return failingRequest(d, info, u"Preview Generation Error", u"Item is not an asset");
    // Looked up on the first preview and then kept for later ones.
    if (!m_queue)
        m_queue = FilePreviewProvider::sharedFilePreviewProvider().operationQueue();
    auto request = pf::make<AssetPreviewRequest>(d, info, asset, pf::Size{double(width), double(height)}, m_queue);
    request->start();
    return request;
}

void AssetsRepository::setAssetsGroup(const pf::Ref<pf::PhotoAlbum>& group)
{
    // The same handle again means no update, even if the album's contents have changed behind it.
    if (!group || group == m_group)
        return;
    ZV_ASSERT(group->persistentID() == m_persistentID, "Assets group persistent ID should not change");
    m_group = group;
    const std::u16string name = shell_text::utf16(group->name());
    if (name != m_name)
    {
        // The order matters: the old name is still in place during the "will" calls, and the new
        // one before the "did" calls. Both observer mechanisms are told at each step.
        willChangeValueForKey(RVRepositoryDisplayNameKeyPath);
        tellKeyPathObservers(RVRepositoryDisplayNameKeyPath, true);
        m_name = name;
        didChangeValueForKey(RVRepositoryDisplayNameKeyPath);
        tellKeyPathObservers(RVRepositoryDisplayNameKeyPath, false);
    }
    pg::ImageRef poster = group->posterImage();
    // Compares pointers, not pixels: a new bitmap object counts as a new icon even if it looks the
    // same.
    if (poster != m_posterBitmap)
    {
        willChangeValueForKey(RVRepositoryIconKeyPath);
        tellKeyPathObservers(RVRepositoryIconKeyPath, true);
        m_posterBitmap = poster;
        m_poster = pf::Image::withBitmap(poster);
        didChangeValueForKey(RVRepositoryIconKeyPath);
        tellKeyPathObservers(RVRepositoryIconKeyPath, false);
    }
    // The root item keeps its own handle and name. It is null after teardown.
    if (m_rootItem)
        m_rootItem->setAssetsGroup(group);
}

void AssetsRepository::teardown()
{
    // Drops only this reference; a root item held elsewhere lives on.
    m_rootItem.reset();
}
