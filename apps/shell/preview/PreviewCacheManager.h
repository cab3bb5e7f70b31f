#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "apps/storage-client/model/RVRequest.h"

namespace pf {
class OperationQueue;
struct SqlModel;
} // namespace pf
class RVRepositoryItem;
class PreviewCacheManager;

// A cached preview: the picture (none when nothing is cached) and whether
// the item changed since it was stored.
class PreviewResponse : public pf::Object
{
public:
    PreviewResponse(pf::ImageRef image, bool dirty) : m_image(std::move(image)), m_dirty(dirty) {}
    const pf::ImageRef& image() const { return m_image; }
    bool isDirty() const { return m_dirty; }

private:
    pf::ImageRef m_image;
    bool m_dirty;
};

// What the cache keeps of an item, read on the main thread when a request
// is made: its key and, where known, its dates and size.
struct PreviewCacheItemKey
{
    std::string cacheContext; // the repository's identifier
    std::string itemID;       // the item's URI there
    std::optional<double> createDate, modifiedDate;
    std::optional<int64_t> fileSize;
    static PreviewCacheItemKey ofItem(const RVRepositoryItem& item);
};

// One request to the cache. Cancelling it before its operation starts
// makes it report cancellation when the queue reaches it; afterwards
// cancelling changes nothing.
class PreviewCacheRequest : public RVRequest
{
public:
    PreviewCacheRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                        pf::Ref<RVRepositoryItem> item, pf::ImageRef image);
    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_item; }
    const pf::ImageRef& image() const { return m_image; }
    const PreviewCacheItemKey& key() const { return m_key; }
    void cancel() override;
    // Whether its operation is queued and not started yet.
    bool hasOperation() const;

private:
    friend class PreviewCacheManager;
    // The operation starts: false when it was cancelled first.
    bool startOperation();
    void finishReport();

    pf::Ref<RVRepositoryItem> m_item;
    pf::ImageRef m_image;
    PreviewCacheItemKey m_key;
    mutable std::mutex m_mutex;
    bool m_queued = false;
    bool m_cancelled = false;
};

// Previews of repository items kept on disk: PNG files in the folder
// "images" and their index, the store "index.sqlite3" (model
// "PreviewCacheManager", entity table "PreviewCacheItem"), in the cache
// folder. A preview whose item changed since is still returned, marked
// dirty. The total of the image files is kept below the high watermark by
// removing the least recently used previews down below the low watermark.
// All work runs as operations on one serial queue; reports come on the
// main run loop. Inactive until activate; the limits are set before.
class PreviewCacheManager
{
public:
    static constexpr uint32_t kDefaultHighWatermark = 104857600; // 100 MiB
    static constexpr uint32_t kDefaultLowWatermark = 78643200;   // 75 MiB
    static constexpr uint32_t kDefaultFileMaxSize = 131072000;   // 125 MiB
    static const char* const kEntityName;                        // "PreviewCacheItem"
    static const char* const kModelName;                         // "PreviewCacheManager"

    // The index's model (version 1).
    static const pf::SqlModel& storeModel();

    // The queue must be serial (a programming error otherwise).
    PreviewCacheManager(const std::string& cacheDirectoryPath, std::shared_ptr<pf::OperationQueue> queue);
    // With a serial queue of its own.
    explicit PreviewCacheManager(const std::string& cacheDirectoryPath);
    ~PreviewCacheManager();
    PreviewCacheManager(const PreviewCacheManager&) = delete;
    PreviewCacheManager& operator=(const PreviewCacheManager&) = delete;

    bool isActive() const { return m_active; }
    // Queues the store's opening; later calls do nothing.
    void activate();

    uint32_t cacheSizeHighWatermark() const;
    uint32_t cacheSizeLowWatermark() const;
    uint32_t cacheFileMaxSize() const;
    // Setting a limit of the active cache is a programming error; the value
    // stays.
    void setCacheSizeHighWatermark(uint32_t bytes);
    void setCacheSizeLowWatermark(uint32_t bytes);
    void setCacheFileMaxSize(uint32_t bytes);

    // Success: a PreviewResponse as the request's response.
    pf::Ref<PreviewCacheRequest> requestCachedPreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                             const pf::Ref<RVRequestDelegate>& delegate,
                                                             const pf::Ref<pf::Object>& info);
    pf::Ref<PreviewCacheRequest> requestStorePreview(const pf::ImageRef& image, const pf::Ref<RVRepositoryItem>& item,
                                                     const pf::Ref<RVRequestDelegate>& delegate,
                                                     const pf::Ref<pf::Object>& info);
    pf::Ref<PreviewCacheRequest> requestDeletePreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                             const pf::Ref<RVRequestDelegate>& delegate,
                                                             const pf::Ref<pf::Object>& info);

    const std::string& databasePath() const;
    const std::string& imagesDirectoryPath() const;
    const std::shared_ptr<pf::OperationQueue>& operationQueue() const;
    // The running total of the image files' bytes, as the last operation
    // left it.
    uint64_t totalImageDataSize() const;
    // Whether a prune is queued.
    bool hasPendingPruneOperation() const;
    // The error that kept the store from opening, if any.
    std::optional<ZVError> openError() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
    std::shared_ptr<pf::OperationQueue> m_queue;
    bool m_active = false;
};
