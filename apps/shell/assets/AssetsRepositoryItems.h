#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "apps/shell/neighbours/RVRepository.h"
#include "platform/ui/PfGeometry.h"

namespace pf {
class PhotoAlbum;
class PhotoAsset;
class Image;
using ImageRef = std::shared_ptr<const Image>;
class OperationQueue;
} // namespace pf

class AssetsRepository;

// The error domain of the photo repositories (spelled so), code -1.
extern const char* const kAssetsRepositoryErrorDomain; // "AssetsRepositoryErorrDomain"
// The error with the localized description and failure reason (English
// keys of the file manager's bundle).
ZVError assetsRepositoryError(const char16_t* description, const char16_t* reason);

// The root item of an album's repository: a folder named as the album,
// whose URI is "assetsGroup: ID" (one blank after the colon).
class AssetsGroupRepositoryItem : public RVRepositoryItem
{
public:
    AssetsGroupRepositoryItem(AssetsRepository* repository, pf::Ref<pf::PhotoAlbum> group);

    const std::u16string& displayName() const override { return m_name; }
    std::u16string searchFileName() const override { return m_name; }
    const std::string& fileUTI() const override;
    bool isLocalItem() const override { return false; }
    bool canRename() const override { return false; }
    bool canAddItems() const override { return false; }
    bool canAddNewFolders() const override { return false; }

    const pf::Ref<pf::PhotoAlbum>& assetsGroup() const { return m_group; }
    const std::u16string& assetsGroupName() const { return m_name; }
    // A new handle of the album (a later enumeration): the name is copied
    // again.
    void setAssetsGroup(const pf::Ref<pf::PhotoAlbum>& group);
    // The album's assets, listed on a later turn of the main run loop.
    pf::Ref<RVRequest> requestContents(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info);
    // "<AssetsGroupRepositoryItem: 0x...> { assetsGroup = NAME (ID) }".
    std::string groupDescription() const;

private:
    pf::Ref<pf::PhotoAlbum> m_group;
    std::u16string m_name;
};

// One picture of an album; its URI is the asset's URL.
class AssetRepositoryItem : public RVRepositoryItem
{
public:
    AssetRepositoryItem(AssetsRepository* repository, pf::Ref<pf::PhotoAsset> asset, std::string parentURI);

    std::string parentItemURI() const override { return m_parentURI; }
    // Made from the URL's query on every call (displayNameForURL).
    const std::u16string& displayName() const override;
    std::u16string searchFileName() const override { return displayName(); }
    const std::string& fileUTI() const override;
    uint64_t fileSize() const override;
    bool hasFileSize() const override { return true; }
    double fileCreationDate() const override;
    bool isLocalItem() const override { return false; }
    bool canRename() const override { return false; }
    bool canAddItems() const override { return false; }
    bool canAddNewFolders() const override { return false; }

    const pf::Ref<pf::PhotoAsset>& asset() const { return m_asset; }
    // The full picture, whatever the size asked (the caller scales).
    pf::ImageRef imageForScalingToSize(pf::Size size, bool onlyDownscale) const;

    // The query's components split at "&", each one's text after its first
    // "=" (the whole component without one), joined by "."; "" without a
    // query.
    static std::u16string displayNameForURL(const std::string& url);

private:
    pf::Ref<pf::PhotoAsset> m_asset;
    std::string m_parentURI;
    mutable std::u16string m_name;
};

// The listing of an album: the asset items in the album's order, reported
// on a later turn; a request cancelled before then reports cancellation.
class AssetsGroupContentRequest : public RVRequest
{
public:
    AssetsGroupContentRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                              AssetsRepository* repository, pf::Ref<pf::PhotoAlbum> group, std::string parentURI);
    void start();
    void enumerateAssets();
    const std::vector<pf::Ref<RVRepositoryItem>>& items() const { return m_items; }

private:
    AssetsRepository* m_repository;
    std::weak_ptr<bool> m_repositoryAlive;
    pf::Ref<pf::PhotoAlbum> m_group;
    std::string m_parentURI;
    std::vector<pf::Ref<RVRepositoryItem>> m_items;
};

// An asset's preview: its thumbnail, made on the preview queue and
// reported on the main run loop (never inside start). The size is kept,
// not used. A thumbnail that cannot be made fails with -1. A request
// cancelled while it waits in the queue decodes nothing (a grid scrolled
// past its row no longer wants it).
class AssetPreviewRequest : public RVRequest
{
public:
    AssetPreviewRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                        pf::Ref<AssetRepositoryItem> item, pf::Size size, std::shared_ptr<pf::OperationQueue> queue);
    void start();
    void doGetPreview();
    void cancel() override;
    const pf::Ref<AssetRepositoryItem>& item() const { return m_item; }
    pf::Size size() const { return m_size; }

private:
    void finish(const pf::ImageRef& image);
    pf::Ref<AssetRepositoryItem> m_item;
    pf::Size m_size;
    std::shared_ptr<pf::OperationQueue> m_queue;
    // Read by the queued operation: false once cancelled.
    std::shared_ptr<std::atomic<bool>> m_wanted = std::make_shared<std::atomic<bool>>(true);
};
