/*
 * Produces item thumbnails by chaining two requests behind one: the item's repository makes the
 * picture, then the cache stores it. The provider creates a FilePreviewRequest, remembers it
 * weakly and starts it; the request acts as delegate of whichever inner request is running and
 * tells the steps apart by a tag passed as info. m_request names the one inner request whose
 * report is accepted, and m_hold is a self-reference that has to be dropped at the end. Reading
 * and deleting cached previews go straight to the cache.
 */
#include "apps/shell/preview/FilePreviewProvider.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/storage-client/model/RVRepository.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfValue.h"

#include <algorithm>
#include <cstring>

// Tags are compared by address, not by text, so code that passes or tests one has to use these
// very constants; an equal string from elsewhere would not match.
const char* const FilePreviewRequest::PreviewGenerationContext = "PreviewGenerationContext";
const char* const FilePreviewRequest::PreviewStoreContext = "PreviewStoreContext";

namespace {

// The inner requests' tags as info objects.
class PreviewContextTag : public pf::Object
{
public:
    explicit PreviewContextTag(const char* t) : tag(t) {}
    const char* tag;
};

pf::Ref<pf::Object> contextTag(const char* tag)
{
    return pf::make<PreviewContextTag>(tag);
}

std::unique_ptr<FilePreviewProvider>& previewProviderSlot()
{
    static std::unique_ptr<FilePreviewProvider> slot;
    return slot;
}

struct SharedCacheLimits
{
    uint32_t high = FilePreviewProvider::kHighWatermark;
    uint32_t low = FilePreviewProvider::kLowWatermark;
    uint32_t fileMax = FilePreviewProvider::kFileMaxSize;
};

SharedCacheLimits& sharedCacheLimits()
{
    static SharedCacheLimits limits;
    return limits;
}

} // namespace

FilePreviewRequest::FilePreviewRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                       std::shared_ptr<PreviewCacheManager> cache, pf::Ref<RVRepositoryItem> item,
                                       float width, float height)
    : RVRequest(delegate, info), m_cache(std::move(cache)), m_item(std::move(item)), m_width(width), m_height(height)
{
}

FilePreviewRequest::~FilePreviewRequest()
{
    if (m_request)
        m_request->terminate();
}

bool FilePreviewRequest::responds(const char* selector) const
{
    return std::strcmp(selector, kCompleted) == 0 || std::strcmp(selector, kFailed) == 0 ||
           std::strcmp(selector, kCancelled) == 0;
}

void FilePreviewRequest::start()
{
    ZV_ASSERT(!m_request, "Cannot start the same request twice");
    // Set before anything is requested: the caller may drop its reference at once, and the inner
    // request is given this object only weakly. The cycle lasts until release.
    m_hold = std::static_pointer_cast<FilePreviewRequest>(shared_from_this());
    RVRepository* repository = m_item ? m_item->repository() : nullptr;
    // The inner request reaches this one without keeping it alive.
    const pf::Ref<RVRequestDelegate> self = RVRequestDelegate::weakly(pf::Weak<RVRequestDelegate>(
        std::static_pointer_cast<RVRequestDelegate>(std::static_pointer_cast<FilePreviewRequest>(m_hold))));
    // With no item or no repository the failure is reported before start returns, hence also
    // before requestPreviewForItem hands the request to its caller.
    if (!repository)
    {
        notifyDelegateThatRequestFailedWithError(ZVError::internalError());
        release();
        return;
    }
    // accept compares reports with m_request, which is assigned only after this call returns, so
    // the repository has to report later than that.
    m_request = repository->requestPreviewForItem(m_item, m_width, m_height, self, contextTag(PreviewGenerationContext));
}

// Passes the cancellation on only during generation. In the store step the inner request runs on,
// and its report still takes the success path. The hold stays until the inner request reports.
void FilePreviewRequest::cancel()
{
    RVRequest::cancel();
    if (m_request && m_request->info() && dynamic_cast<PreviewContextTag*>(m_request->info().get()) &&
        static_cast<PreviewContextTag*>(m_request->info().get())->tag == PreviewGenerationContext)
        m_request->cancel();
}

// Ends the request without a report: the delegate goes first, and m_request is emptied before the
// inner request is terminated, so that a report sent during that call is turned away by accept.
// release comes last because it may destroy this object.
void FilePreviewRequest::terminate()
{
    resetDelegate();
    if (m_request)
    {
        pf::Ref<RVRequest> inner = std::move(m_request);
        inner->terminate();
    }
    release();
}

void FilePreviewRequest::release()
{
    // The last owner may be this very hold: keep the object until the
    // call returns.
    pf::Ref<FilePreviewRequest> keep = std::move(m_hold);
    (void)keep;
}

const char* FilePreviewRequest::accept(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    if (!m_request || m_request.get() != &request)
    {
        ShellLog::line("preview request: Unexpected request");
        return nullptr;
    }
    auto* tag = dynamic_cast<PreviewContextTag*>(info.get());
    if (!tag || (tag->tag != PreviewGenerationContext && tag->tag != PreviewStoreContext))
    {
        ShellLog::line("preview request: Unexpected request");
        return nullptr;
    }
    // Each inner request gets one accepted report: with m_request empty, a second one from it
    // fails the first check. It also frees the field for the store request.
    m_request.reset();
    return tag->tag;
}

void FilePreviewRequest::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    // Keeps this object alive through the notification and release below, whatever the delegate
    // does with its own reference.
    pf::Ref<FilePreviewRequest> keep = m_hold;
    const char* tag = accept(request, info);
    if (!tag)
        return;
    if (tag == PreviewGenerationContext)
    {
        pf::ImageRef image = request.imageResponse();
        ZV_ASSERT(image != nullptr, "UIImage is expected");
        // Taken over before storing, so that the picture is there to deliver whichever way the
        // store ends.
        setResponse(request.response());
        if (!m_cache)
        {
            notifyDelegateThatRequestSucceeded();
            release();
            return;
        }
        const pf::Ref<RVRequestDelegate> self = RVRequestDelegate::weakly(pf::Weak<RVRequestDelegate>(
            std::static_pointer_cast<RVRequestDelegate>(std::static_pointer_cast<FilePreviewRequest>(keep))));
        m_request = m_cache->requestStorePreview(image, m_item, self, contextTag(PreviewStoreContext));
        return;
    }
    notifyDelegateThatRequestSucceeded();
    release();
}

void FilePreviewRequest::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    pf::Ref<FilePreviewRequest> keep = m_hold;
    const char* tag = accept(request, info);
    if (!tag)
        return;
    // A failed store loses only the cache entry.
    if (tag == PreviewStoreContext)
        notifyDelegateThatRequestSucceeded();
    else
        notifyDelegateThatRequestFailedWithError(error);
    release();
}

void FilePreviewRequest::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    pf::Ref<FilePreviewRequest> keep = m_hold;
    const char* tag = accept(request, info);
    if (!tag)
        return;
    if (tag == PreviewStoreContext)
    {
        ShellLog::line("preview request: Store request is not cancelled");
        notifyDelegateThatRequestSucceeded();
    }
    else
        notifyDelegateThatRequestCancelled();
    release();
}

FilePreviewProvider& FilePreviewProvider::sharedFilePreviewProvider()
{
    if (!previewProviderSlot())
    {
        auto queue = std::make_shared<pf::OperationQueue>(1);
        const std::string folder = InterestingDirectories::cachedFilesFolderPath() + "/PreviewCache";
        auto cache = std::make_shared<PreviewCacheManager>(folder, queue);
        // Limits go in before the provider is constructed, because its constructor activates the
        // cache.
        cache->setCacheSizeHighWatermark(sharedCacheLimits().high);
        cache->setCacheSizeLowWatermark(sharedCacheLimits().low);
        cache->setCacheFileMaxSize(sharedCacheLimits().fileMax);
        previewProviderSlot() = std::make_unique<FilePreviewProvider>(cache, kPreviewSide, kPreviewSide, queue);
    }
    return *previewProviderSlot();
}

void FilePreviewProvider::resetShared()
{
    // Destroying the provider terminates its live requests and leaves references from
    // sharedFilePreviewProvider dangling. The defaults return too, so limits set for the old
    // provider do not reach the next.
    previewProviderSlot().reset();
    sharedCacheLimits() = SharedCacheLimits();
}

bool FilePreviewProvider::setSharedCacheLimits(uint32_t high, uint32_t low, uint32_t fileMax)
{
    if (previewProviderSlot())
        return false;
    sharedCacheLimits() = SharedCacheLimits{high, low, fileMax};
    return true;
}

bool FilePreviewProvider::hasShared()
{
    return previewProviderSlot() != nullptr;
}

FilePreviewProvider::FilePreviewProvider(std::shared_ptr<PreviewCacheManager> cache, float width, float height,
                                         std::shared_ptr<pf::OperationQueue> queue)
    : m_cache(std::move(cache)), m_width(width), m_height(height), m_queue(std::move(queue))
{
    if (m_cache && !m_cache->isActive())
        m_cache->activate();
}

FilePreviewProvider::~FilePreviewProvider()
{
    // Running requests hold themselves alive, so they would outlast the provider; terminate drops
    // their delegates and lets them go.
    for (const auto& weak : m_requests)
        if (pf::Ref<FilePreviewRequest> r = weak.lock())
            r->terminate();
}

pf::Ref<FilePreviewRequest> FilePreviewProvider::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                                       const pf::Ref<RVRequestDelegate>& delegate,
                                                                       const pf::Ref<pf::Object>& info)
{
    pf::Ref<FilePreviewRequest> request =
        pf::make<FilePreviewRequest>(delegate, info, m_cache, item, m_width, m_height);
    // Drops entries whose requests are gone, so the list does not grow with every preview ever
    // asked for.
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(), [](const auto& w) { return w.expired(); }),
                     m_requests.end());
    m_requests.push_back(request);
    request->start();
    return request;
}

pf::Ref<RVRequest> FilePreviewProvider::requestCachedPreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                                    const pf::Ref<RVRequestDelegate>& delegate,
                                                                    const pf::Ref<pf::Object>& info)
{
    // Unlike generating, which skips the store step when there is no cache, this and the delete
    // call need one.
    return m_cache->requestCachedPreviewForItem(item, delegate, info);
}

pf::Ref<RVRequest> FilePreviewProvider::requestDeletePreviewForItem(const pf::Ref<RVRepositoryItem>& item,
                                                                    const pf::Ref<RVRequestDelegate>& delegate,
                                                                    const pf::Ref<pf::Object>& info)
{
    return m_cache->requestDeletePreviewForItem(item, delegate, info);
}

bool FilePreviewProvider::canGeneratePreviewForItem(const RVRepositoryItem& item) const
{
    // The same missing repository that makes start fail gives false here.
    return item.repository() && item.repository()->canGeneratePreviewForItem(item);
}
