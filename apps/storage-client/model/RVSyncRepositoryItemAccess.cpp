/*
 * Sends a repository request and lets the caller block until its outcome is known. Each operation
 * hands the repository a Listener in place of the caller's delegate, and the Listener notes the
 * end before it passes the report on. runUntilComplete checks that note between rounds of the main
 * run loop, and the error accessors read it afterwards. The order of calls is therefore one
 * request operation, then runUntilComplete, then errorOccured and requestError.
 */
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"

#include "platform/runtime/PfRunLoop.h"

#include <cmath>

// The delegate the access gives its request: notes the end and passes every
// report on to the caller's delegate.
class RVSyncRepositoryItemAccess::Listener : public RVRequestDelegate
{
public:
    pf::Ref<RVRequestDelegate> forward;
    bool waiting = true;
    bool failed = false;
    ZVError error;

    // Claims every report, since the end must be noted even when the caller's delegate does not
    // want it; that delegate's own responds is asked before each forward.
    bool responds(const char*) const override { return true; }
    void requestBegan(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (forward && forward->responds(kBegan))
            forward->requestBegan(r, info);
    }
    void requestProgressed(RVRequest& r, float fraction, const pf::Ref<pf::Object>& info) override
    {
        if (forward && forward->responds(kProgressed))
            forward->requestProgressed(r, fraction, info);
    }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        // Set before the forward, so a delegate that asks the access from within its callback
        // already sees the request as ended.
        waiting = false;
        // The local reference keeps the delegate alive through its own callback, while the
        // Listener no longer holds on to it afterwards.
        if (const pf::Ref<RVRequestDelegate> f = std::move(forward); f && f->responds(kCompleted))
            f->requestCompleted(r, info);
    }
    void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>& info) override
    {
        waiting = false, failed = true, error = e;
        if (const pf::Ref<RVRequestDelegate> f = std::move(forward); f && f->responds(kFailed))
            f->requestFailed(r, e, info);
    }
    // Nobody waits for ever on a cancelled request: it counts as failed.
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        waiting = false, failed = true, error = RVClientError(-1, u"Cancelled");
        // The caller's delegate still hears a cancellation as such; only the access's own record
        // turns it into a failure.
        if (const pf::Ref<RVRequestDelegate> f = std::move(forward); f && f->responds(kCancelled))
            f->requestCancelled(r, info);
    }
};

RVSyncRepositoryItemAccess::RVSyncRepositoryItemAccess(RVRepository& repository)
    : m_repository(repository), m_listener(pf::make<Listener>())
{
}

RVSyncRepositoryItemAccess::~RVSyncRepositoryItemAccess() = default;

// True from construction on, even before an operation is sent, until a completion, failure or
// cancellation is reported.
bool RVSyncRepositoryItemAccess::isWaiting() const
{
    return m_listener->waiting;
}

// Also false while the request is still running, so it tells of success only after
// runUntilComplete has returned true.
bool RVSyncRepositoryItemAccess::errorOccured() const
{
    return m_listener->failed;
}

const ZVError& RVSyncRepositoryItemAccess::requestError() const
{
    return m_listener->error;
}

// Holds the request as well as returning it, so runUntilComplete can question it even when the
// caller drops the result.
pf::Ref<RVRequest> RVSyncRepositoryItemAccess::keep(pf::Ref<RVRequest> request)
{
    m_request = std::move(request);
    return m_request;
}

// Only the forward is replaced; waiting, failed and error keep their values. After a completed
// first operation waiting would still be false and runUntilComplete would not wait for a second,
// hence one access per operation.
pf::Ref<RVRequestDelegate> RVSyncRepositoryItemAccess::listen(const Delegate& d)
{
    m_listener->forward = d;
    return m_listener;
}

// The pattern of the request operations below: listen(d) is an argument, so the delegate is in
// place before the repository is called. A request that reports during that very call is noted
// too, as keep leaves the Listener's state alone.
pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestRenameItem(const pf::Ref<RVRepositoryItem>& item,
                                                                 const std::u16string& newName, const Delegate& d,
                                                                 const Info& info)
{
    return keep(m_repository.requestRenameItem(item, newName, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestDeleteItem(const pf::Ref<RVRepositoryItem>& item,
                                                                 const Delegate& d, const Info& info)
{
    return keep(m_repository.requestDeleteItem(item, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestCreateDirectoryNamed(const std::u16string& name,
                                                                           const pf::Ref<RVRepositoryItem>& parent,
                                                                           const Delegate& d, const Info& info)
{
    return keep(m_repository.requestCreateDirectoryNamed(name, parent, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                                          const Delegate& d, const Info& info)
{
    return keep(m_repository.requestContentsOfDirectory(folder, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestAddFileAtPath(const std::string& path,
                                                                    const pf::Ref<RVRepositoryItem>& folder,
                                                                    const std::u16string& name,
                                                                    const std::string& type, const Delegate& d,
                                                                    const Info& info)
{
    return keep(m_repository.requestAddFileAtPath(path, folder, name, type, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestReplaceItem(const pf::Ref<RVRepositoryItem>& item,
                                                                  const std::string& path, const std::string& type,
                                                                  const Delegate& d, const Info& info)
{
    return keep(m_repository.requestReplaceItem(item, path, type, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestDownloadItem(const pf::Ref<RVRepositoryItem>& item,
                                                                   const std::string& localPath, const Delegate& d,
                                                                   const Info& info)
{
    return keep(m_repository.requestDownloadItem(item, localPath, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestItemAtURI(const std::string& uri, const Delegate& d,
                                                                const Info& info)
{
    return keep(m_repository.requestItemAtURI(uri, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestItemNamed(const std::u16string& name,
                                                                const pf::Ref<RVRepositoryItem>& folder,
                                                                const Delegate& d, const Info& info)
{
    return keep(m_repository.requestItemNamed(name, folder, listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestRootURI(const Delegate& d, const Info& info)
{
    return keep(m_repository.requestRootURI(listen(d), info));
}

pf::Ref<RVRequest> RVSyncRepositoryItemAccess::requestRootItem(const Delegate& d, const Info& info)
{
    return keep(m_repository.requestRootItem(listen(d), info));
}

// True means that an end was reported, be it completion, failure or cancellation. If that happened
// before this call, the loop is skipped.
bool RVSyncRepositoryItemAccess::runUntilComplete()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    while (m_request && m_listener->waiting)
    {
        loop.runUntilIdle();
        // Tested before hasEnded, because a request that has reported its end must count as
        // complete and not as aborted.
        if (!m_listener->waiting)
            break;
        // An aborted request ends without a report.
        if (m_request->hasEnded())
            return false;
        const double next = loop.nextFireDate();
        // An infinite date means that no timer is set; with the ready work already run, nothing
        // would end the wait.
        if (std::isinf(next))
            return false;
        loop.runUntil(next);
    }
    // Null when no operation was sent or the repository returned no request, so there is no
    // outcome to read.
    return m_request != nullptr;
}
