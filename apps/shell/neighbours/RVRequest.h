#pragma once
#include <functional>
#include <string>
#include <vector>

#include "apps/shell/helpers/ZVErrors.h"
#include "platform/runtime/PfObject.h"

class RVRequest;
class RVRepository;
class RVRepositoryItem;

// What a request tells whoever sent it; every report is optional.
class RVRequestDelegate
{
public:
    virtual ~RVRequestDelegate() = default;
    virtual void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) { (void)request, (void)info; }
    virtual void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info)
    {
        (void)request, (void)fraction, (void)info;
    }
    virtual void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) { (void)request, (void)info; }
    virtual void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
    {
        (void)request, (void)error, (void)info;
    }
    virtual void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) { (void)request, (void)info; }
};

// A list of items as a response.
class RVRepositoryItemList : public pf::Object
{
public:
    std::vector<pf::Ref<RVRepositoryItem>> items;
};

// One request to a storage service: reports begin (once), progress, then
// one of completed, failed (its error kept as completionError) or
// cancelled, after which it forgets its delegate and info. cancel and abort
// set the cancelled flag (a cancelled request reports cancelled, an
// aborted one nothing); terminate forgets the delegate. Main thread.
class RVRequest : public pf::Object
{
public:
    RVRequest(const pf::Weak<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
        : m_delegate(delegate), m_info(info)
    {
    }
    const pf::Weak<RVRequestDelegate>& delegate() const { return m_delegate; }
    const pf::Ref<pf::Object>& info() const { return m_info; }
    const pf::Ref<pf::Object>& response() const { return m_response; }
    void setResponse(const pf::Ref<pf::Object>& r) { m_response = r; }
    const ZVError* completionError() const { return m_hasError ? &m_error : nullptr; }
    bool isCanceled() const { return m_canceled; }
    bool isAborted() const { return m_aborted; }
    // Whether a final report was made (or the request was aborted).
    bool hasEnded() const { return m_ended; }
    // Virtual: a request that runs an inner request passes them on.
    virtual void cancel() { m_canceled = true; }
    virtual void abort() { m_canceled = m_aborted = true; }
    virtual void terminate() { m_delegate.reset(); }

    // The response as an item, or none; as a list of items.
    pf::Ref<RVRepositoryItem> repositoryItemResponse() const;
    std::vector<pf::Ref<RVRepositoryItem>> repositoryItemListResponse() const;

    // For the concrete requests.
    void notifyDelegateThatRequestBegan();
    void notifyDelegateThatRequestProgressed(float fraction);
    void notifyDelegateThatRequestSucceeded();
    void notifyDelegateThatRequestFailedWithError(const ZVError& error);
    void notifyDelegateThatRequestCancelled();
    // An aborted request ends without a report.
    void endSilently() { finish(); }

private:
    void finish();
    pf::Weak<RVRequestDelegate> m_delegate;
    pf::Ref<pf::Object> m_info;
    pf::Ref<pf::Object> m_response;
    ZVError m_error;
    bool m_hasError = false;
    bool m_canceled = false;
    bool m_aborted = false;
    bool m_began = false;
    bool m_ended = false;
};

// Sends requests through a repository and runs the main loop until the last
// one has ended, so that its result can be read at once.
class RVSyncRepositoryItemAccess
{
public:
    explicit RVSyncRepositoryItemAccess(RVRepository& repository) : m_repository(repository) {}
    pf::Ref<RVRequest> requestItemAtURI(const std::string& uri, const pf::Weak<RVRequestDelegate>& delegate,
                                        const pf::Ref<pf::Object>& info);
    pf::Ref<RVRequest> requestContentsOfDirectory(const pf::Ref<RVRepositoryItem>& folder,
                                                  const pf::Weak<RVRequestDelegate>& delegate,
                                                  const pf::Ref<pf::Object>& info);
    // False when nothing more can end it (no timer or task left).
    bool runUntilComplete();
    const pf::Ref<RVRequest>& lastRequest() const { return m_last; }

private:
    RVRepository& m_repository;
    pf::Ref<RVRequest> m_last;
};
