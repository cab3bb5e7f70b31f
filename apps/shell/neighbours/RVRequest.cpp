/*
 * Reports a request's progress and end to its delegate, and lets a caller start a repository
 * request and drive the main run loop until it ends. Success, failure and cancellation all lead to
 * finish(), which marks the request ended, so later notifications return early. The delegate is
 * held weakly; a request whose delegate has gone still ends.
 */
#include "apps/shell/neighbours/RVRequest.h"

#include "apps/shell/neighbours/RVRepository.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"

#include <cmath>

// Null when there is no response yet or it is of another type.
pf::Ref<RVRepositoryItem> RVRequest::repositoryItemResponse() const
{
    return std::dynamic_pointer_cast<RVRepositoryItem>(m_response);
}

std::vector<pf::Ref<RVRepositoryItem>> RVRequest::repositoryItemListResponse() const
{
    if (auto list = std::dynamic_pointer_cast<RVRepositoryItemList>(m_response))
        return list->items;
    // An empty result stands for an empty folder as well as for a missing or different response.
    return {};
}

void RVRequest::notifyDelegateThatRequestBegan()
{
    if (m_began || m_ended)
        return;
    m_began = true;
    if (auto d = m_delegate.lock())
        d->requestBegan(*this, m_info);
}

void RVRequest::notifyDelegateThatRequestProgressed(float fraction)
{
    if (m_ended)
        return;
    if (auto d = m_delegate.lock())
        d->requestProgressed(*this, fraction, m_info);
}

void RVRequest::notifyDelegateThatRequestSucceeded()
{
    if (m_ended)
        return;
    // The delegate may drop the last outside reference to the request, so this one keeps it alive
    // until finish() has run.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (auto d = m_delegate.lock())
        d->requestCompleted(*this, m_info);
    finish();
}

void RVRequest::notifyDelegateThatRequestFailedWithError(const ZVError& error)
{
    if (m_ended)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    m_error = error;
    m_hasError = true;
    if (auto d = m_delegate.lock())
        d->requestFailed(*this, error, m_info);
    finish();
}

void RVRequest::notifyDelegateThatRequestCancelled()
{
    if (m_ended)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    if (auto d = m_delegate.lock())
        d->requestCancelled(*this, m_info);
    finish();
}

// Runs after the delegate has been told, since it clears the delegate and info which that call
// needs.
void RVRequest::finish()
{
    m_ended = true;
    m_delegate.reset();
    m_info.reset();
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestItemAtURI(const std::string& uri,
                                                                const pf::Weak<RVRequestDelegate>& delegate,
                                                                const pf::Ref<pf::Object>& info)
{
    m_last = m_repository.requestItemAtURI(uri, delegate, info);
    return m_last;
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                          const pf::Weak<RVRequestDelegate>& delegate,
                                                                          const pf::Ref<pf::Object>& info)
{
    m_last = m_repository.requestContentsOfDirectory(folder, delegate, info);
    return m_last;
}

// True means the request ended, by failure or cancellation too, or that none was started.
bool RVSyncRepositoryItemAccess::runUntilComplete()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    while (m_last && !m_last->hasEnded())
    {
        loop.runUntilIdle();
        if (m_last->hasEnded())
            break;
        const double next = loop.nextFireDate();
        // An infinite date means nothing is scheduled that could end the request, so waiting on
        // would not return.
        if (std::isinf(next))
            return false;
        loop.runUntil(next);
    }
    return true;
}
