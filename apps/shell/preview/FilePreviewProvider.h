#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/storage-client/model/RVRequest.h"

namespace pf {
class OperationQueue;
}
class PreviewCacheManager;
class RVRepositoryItem;

// The preview of one item, in two steps: the item's repository generates
// the picture, then the cache stores it. A failed or cancelled store still
// reports success with the picture; the store step is never cancelled.
// The request keeps itself alive from start to its report (or terminate).
class FilePreviewRequest : public RVRequest, public RVRequestDelegate
{
public:
    static const char* const PreviewGenerationContext; // "PreviewGenerationContext"
    static const char* const PreviewStoreContext;      // "PreviewStoreContext"

    FilePreviewRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                       std::shared_ptr<PreviewCacheManager> cache, pf::Ref<RVRepositoryItem> item, float width,
                       float height);
    ~FilePreviewRequest() override;

    // Starting a request that runs an inner request is a programming error.
    void start();
    void cancel() override;
    void terminate() override;
    const pf::Ref<RVRequest>& request() const { return m_request; }
    void setRequest(const pf::Ref<RVRequest>& r) { m_request = r; }
    const pf::Ref<RVRepositoryItem>& item() const { return m_item; }
    float width() const { return m_width; }
    float height() const { return m_height; }

    bool responds(const char* selector) const override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    // The inner request's tag, or null when the report is not from it.
    const char* accept(RVRequest& request, const pf::Ref<pf::Object>& info);
    void release();

    std::shared_ptr<PreviewCacheManager> m_cache;
    pf::Ref<RVRepositoryItem> m_item;
    float m_width, m_height;
    pf::Ref<RVRequest> m_request;
    pf::Ref<FilePreviewRequest> m_hold;
};

// The one entry for thumbnail previews: its size (512 x 512 for the shared
// provider), the serial queue "PreviewOperationQueue" that cache work and
// preview scaling share, and the cache.
class FilePreviewProvider
{
public:
    static constexpr float kPreviewSide = 512.0f;
    static constexpr uint32_t kHighWatermark = 104857600; // 100 MiB
    static constexpr uint32_t kLowWatermark = 83886080;   // 80 MiB
    static constexpr uint32_t kFileMaxSize = 157286400;   // 150 MiB

    // Made on the first call (main thread): the cache in the cached-files
    // folder's "PreviewCache" with the limits above.
    static FilePreviewProvider& sharedFilePreviewProvider();
    // The shared provider's end (the process's, for a run of the suite).
    static void resetShared();
    // The limits the shared provider's cache gets when it is made (the
    // defaults above until then); false once it exists.
    static bool setSharedCacheLimits(uint32_t high, uint32_t low, uint32_t fileMax);
    static bool hasShared();

    // Activates the cache when it is not active yet. Its end terminates the
    // requests still under way (the end of a run of the suite).
    FilePreviewProvider(std::shared_ptr<PreviewCacheManager> cache, float width, float height,
                        std::shared_ptr<pf::OperationQueue> queue);
    virtual ~FilePreviewProvider();

    const std::shared_ptr<pf::OperationQueue>& operationQueue() const { return m_queue; }
    const std::shared_ptr<PreviewCacheManager>& cache() const { return m_cache; }
    float previewWidth() const { return m_width; }
    float previewHeight() const { return m_height; }

    // The three calls a file-list item makes (virtual for the tests' stand-in).
    virtual pf::Ref<FilePreviewRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                      const pf::Ref<RVRequestDelegate>& delegate,
                                                      const pf::Ref<pf::Object>& info);
    virtual pf::Ref<RVRequest> requestCachedPreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                   const pf::Ref<RVRequestDelegate>& delegate,
                                                   const pf::Ref<pf::Object>& info);
    pf::Ref<RVRequest> requestDeletePreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                   const pf::Ref<RVRequestDelegate>& delegate,
                                                   const pf::Ref<pf::Object>& info);
    virtual bool canGeneratePreviewForItem(const RVRepositoryItem& item) const;

private:
    std::shared_ptr<PreviewCacheManager> m_cache;
    float m_width, m_height;
    std::shared_ptr<pf::OperationQueue> m_queue;
    std::vector<pf::Weak<FilePreviewRequest>> m_requests;
};
