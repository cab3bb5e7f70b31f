/*
 * Carries a request from its first report to its last and offers typed views of its response.
 * Reports go to the delegate the request holds; the three final ones all close through finish,
 * which marks the end and lets go of delegate and info. The forwarding delegate here lets an
 * object listen to a request without being kept alive by it.
 */
#include "apps/storage-client/model/RVRequest.h"

#include "apps/storage-client/model/RVRepository.h"

const char* const RVRequestDelegate::kBegan = "requestBegan:info:";
const char* const RVRequestDelegate::kProgressed = "requestProgressed:percentComplete:info:";
const char* const RVRequestDelegate::kCompleted = "requestCompleted:info:";
const char* const RVRequestDelegate::kFailed = "requestFailed:withError:info:";
const char* const RVRequestDelegate::kCancelled = "requestCancelled:info:";

namespace {

// Locks the target anew for each report and holds it until that call returns, so the target can't
// die in the middle of one. Once the target is gone, responds answers false and reports are
// dropped.
class WeakForwardingDelegate : public RVRequestDelegate
{
public:
    explicit WeakForwardingDelegate(pf::Weak<RVRequestDelegate> target) : m_target(std::move(target)) {}
    bool responds(const char* selector) const override
    {
        const pf::Ref<RVRequestDelegate> t = m_target.lock();
        return t && t->responds(selector);
    }
    void requestBegan(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (const auto t = m_target.lock())
            t->requestBegan(r, info);
    }
    void requestProgressed(RVRequest& r, float fraction, const pf::Ref<pf::Object>& info) override
    {
        if (const auto t = m_target.lock())
            t->requestProgressed(r, fraction, info);
    }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (const auto t = m_target.lock())
            t->requestCompleted(r, info);
    }
    void requestFailed(RVRequest& r, const ZVError& error, const pf::Ref<pf::Object>& info) override
    {
        if (const auto t = m_target.lock())
            t->requestFailed(r, error, info);
    }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (const auto t = m_target.lock())
            t->requestCancelled(r, info);
    }
    void requestProgressedWithNewItems(RVRequest& r, const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                       const pf::Ref<pf::Object>& info) override
    {
        // Passed on without asking responds, as the request itself sends batches.
        if (const auto t = m_target.lock())
            t->requestProgressedWithNewItems(r, items, info);
    }

private:
    pf::Weak<RVRequestDelegate> m_target;
};

} // namespace

pf::Ref<RVRequestDelegate> RVRequestDelegate::weakly(const pf::Weak<RVRequestDelegate>& target)
{
    return pf::make<WeakForwardingDelegate>(target);
}

pf::ImageRef RVRequest::imageResponse() const
{
    // The cast also gives null when no response was set, so callers can't tell a missing response
    // from one of another type.
    if (auto image = std::dynamic_pointer_cast<RVImageResponse>(m_response))
        return image->image;
    return nullptr;
}

pf::Ref<RVRepositoryItem> RVRequest::repositoryItemResponse() const
{
    return std::dynamic_pointer_cast<RVRepositoryItem>(m_response);
}

std::vector<pf::Ref<RVRepositoryItem>> RVRequest::repositoryItemListResponse() const
{
    // The caller gets a copy of the vector, but its items are shared with the response.
    if (auto list = std::dynamic_pointer_cast<RVRepositoryItemList>(m_response))
        return list->items;
    return {};
}

void RVRequest::notifyDelegateThatRequestBegan()
{
    if (m_began)
        return;
    // Set before the delegate is called, so a nested call from the delegate does not report twice.
    // It is set even when nobody listens: a delegate attached later does not hear "began".
    m_began = true;
    // The delegate may drop its last other reference to us meanwhile.
    const pf::Ref<RVRequestDelegate> d = m_delegate;
    if (d && d->responds(RVRequestDelegate::kBegan))
        d->requestBegan(*this, m_info);
}

void RVRequest::notifyDelegateThatRequestFoundNewItems(const std::vector<pf::Ref<RVRepositoryItem>>& newItems)
{
    // A batch that arrives after the final report, or after endSilently, is dropped.
    if (m_ended)
        return;
    const pf::Ref<RVRequestDelegate> d = m_delegate;
    if (d)
        d->requestProgressedWithNewItems(*this, newItems, m_info);
}

void RVRequest::notifyDelegateThatRequestProgressed(float fraction)
{
    const pf::Ref<RVRequestDelegate> d = m_delegate;
    if (d && d->responds(RVRequestDelegate::kProgressed))
        d->requestProgressed(*this, fraction, m_info);
}

void RVRequest::notifyDelegateThatRequestSucceeded()
{
    // The delegate may release the last outside reference to this request while it hears the
    // report; without this one, finish would write to a destroyed object.
    const pf::Ref<pf::Object> keep = shared_from_this();
    const pf::Ref<RVRequestDelegate> d = m_delegate;
    const pf::Ref<pf::Object> info = m_info;
    if (d && d->responds(RVRequestDelegate::kCompleted))
        d->requestCompleted(*this, info);
    // Runs after the callback, so inside it hasEnded is still false and delegate() and info()
    // still answer.
    finish();
}

void RVRequest::notifyDelegateThatRequestFailedWithError(const ZVError& error)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    // Kept first, also when nobody hears the report.
    m_error = error;
    // From here completionError returns the error, so the delegate can already read it from the
    // request during the callback.
    m_hasError = true;
    const pf::Ref<RVRequestDelegate> d = m_delegate;
    const pf::Ref<pf::Object> info = m_info;
    if (d && d->responds(RVRequestDelegate::kFailed))
        d->requestFailed(*this, error, info);
    finish();
}

void RVRequest::notifyDelegateThatRequestCancelled()
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    const pf::Ref<RVRequestDelegate> d = m_delegate;
    const pf::Ref<pf::Object> info = m_info;
    // Only reports: the cancelled flag is set by cancel or abort, not here.
    if (d && d->responds(RVRequestDelegate::kCancelled))
        d->requestCancelled(*this, info);
    finish();
}

void RVRequest::finish()
{
    m_ended = true;
    // The request owns its delegate, so letting go here also breaks the cycle when the delegate
    // owns the request. Response and error stay readable after the end.
    m_delegate.reset();
    m_info.reset();
}
