#pragma once
#include <memory>
#include <string>

#include "apps/shell/models/ZVKeyValueObserving.h"
#include "apps/shell/neighbours/RVRepository.h"

namespace pf {
class PhotoAlbum;
class Image;
using ImageRef = std::shared_ptr<const Image>;
class OperationQueue;
} // namespace pf
namespace pg {
class Image;
using ImageRef = std::shared_ptr<const Image>;
} // namespace pg

class AssetsGroupRepositoryItem;

// One album of the photo library as a read-only repository: its root item
// stands for the album and lists the album's pictures; previews are the
// pictures' thumbnails. Nothing can be created, deleted, renamed, uploaded
// or downloaded. Its ID is "assetsGroup:ID" (no blank) with the album's
// persistent ID; "displayName" and "icon" changes are told to key-value
// observers. Main thread.
class AssetsRepository : public RVRepository, public ZVKeyValueSubject
{
public:
    // queue: where thumbnails are made (none: the shared preview
    // provider's queue, taken on the first preview).
    AssetsRepository(const std::string& repositoryID, pf::Ref<pf::PhotoAlbum> group,
                     std::shared_ptr<pf::OperationQueue> queue = nullptr);
    ~AssetsRepository() override;

    std::u16string displayName() const override;
    pf::ImageRef icon() const override { return m_poster; }
    bool canDeleteItems() const override { return false; }
    bool canAddNewFolders() const override { return false; }
    bool validateReturningError(ZVError* error) override;
    pf::Ref<RVRepositoryItem> requestRootItemSyncReturningError(ZVError* error) override;
    pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder, const Delegate& d,
                                                  const Info& info) override;
    bool canGeneratePreviewForItem(const RVRepositoryItem& item) const override;
    pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width, float height,
                                             const Delegate& d, const Info& info) override;

    // A later enumeration's handle of the same album: a new name is told as
    // "displayName", a new poster as "icon"; another persistent ID is a
    // programming error.
    void setAssetsGroup(const pf::Ref<pf::PhotoAlbum>& group);
    const pf::Ref<pf::PhotoAlbum>& assetsGroup() const { return m_group; }
    const std::string& assetsGroupPersistentID() const { return m_persistentID; }
    const std::u16string& assetsGroupName() const { return m_name; }
    // The album's root item; none after teardown.
    const pf::Ref<AssetsGroupRepositoryItem>& rootItem() const { return m_rootItem; }
    // Lets the root item go (the manager calls it once, when the repository
    // leaves its list or the manager ends).
    void teardown();

    // Whether this repository still lives, for requests that outlast it.
    std::weak_ptr<bool> aliveToken() const { return m_alive; }

private:
    // A request that fails on the next turn with -1 and the texts.
    pf::Ref<RVRequest> failingRequest(const Delegate& d, const Info& info, const char16_t* description,
                                      const char16_t* reason);
    void makePoster();

    pf::Ref<pf::PhotoAlbum> m_group;
    std::string m_persistentID;
    std::u16string m_name;
    pg::ImageRef m_posterBitmap;
    pf::ImageRef m_poster;
    pf::Ref<AssetsGroupRepositoryItem> m_rootItem;
    std::shared_ptr<pf::OperationQueue> m_queue;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
