#pragma once
#include "apps/shell/neighbours/RVRequest.h"

class RefreshDirectoryContentsRequest;

// What a refresh request waits on.
class RefreshDirectoryContentsRequestParent
{
public:
    virtual ~RefreshDirectoryContentsRequestParent() = default;
    virtual void cancelRefreshRequest(RefreshDirectoryContentsRequest& request) = 0;
};

// One caller's wait for a directory's listing: reports once, when the
// listing ends, or (cancelled by its owner) on the next turn of the run
// loop while the listing goes on for the others.
class RefreshDirectoryContentsRequest : public RVRequest
{
public:
    RefreshDirectoryContentsRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                                    RefreshDirectoryContentsRequestParent* parent)
        : RVRequest(delegate, info), m_parent(parent)
    {
    }
    RefreshDirectoryContentsRequestParent* parent() const { return m_parent; }

    // Called by the parent (which forgets the request).
    void refreshSucceded();
    void refreshFailedWithError(const ZVError& error);
    void refreshCancelled();
    // The parent is going: nothing more comes from it.
    void forgetParent() { m_parent = nullptr; }

    void cancel() override;
    void abort() override { cancel(); }
    void terminate() override;

private:
    void leaveParent();
    RefreshDirectoryContentsRequestParent* m_parent;
};
