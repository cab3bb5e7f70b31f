#include "apps/shell/models/RefreshDirectoryContentsRequest.h"

#include "platform/runtime/PfRunLoop.h"

void RefreshDirectoryContentsRequest::refreshSucceded()
{
    m_parent = nullptr;
    notifyDelegateThatRequestSucceeded();
}

void RefreshDirectoryContentsRequest::refreshFailedWithError(const ZVError& error)
{
    m_parent = nullptr;
    notifyDelegateThatRequestFailedWithError(error);
}

void RefreshDirectoryContentsRequest::refreshCancelled()
{
    m_parent = nullptr;
    notifyDelegateThatRequestCancelled();
}

void RefreshDirectoryContentsRequest::leaveParent()
{
    if (RefreshDirectoryContentsRequestParent* parent = m_parent)
    {
        m_parent = nullptr;
        parent->cancelRefreshRequest(*this);
    }
}

void RefreshDirectoryContentsRequest::cancel()
{
    if (hasEnded() || isCanceled())
        return;
    RVRequest::cancel();
    pf::Ref<RVRequest> self = std::static_pointer_cast<RVRequest>(shared_from_this());
    leaveParent();
    pf::RunLoop::main().performAfter(0, [self] { self->notifyDelegateThatRequestCancelled(); });
}

void RefreshDirectoryContentsRequest::terminate()
{
    RVRequest::terminate();
    leaveParent();
}
