#pragma once
#include <string>

#include "apps/storage-client/model/RVRequest.h"

class RVRepository;
class RVLocalRepository;

// A request that works for a repository.
class RVRepositoryRequest : public RVRequest
{
public:
    RVRepositoryRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info)
        : RVRequest(delegate, info)
    {
    }
    RVRepositoryRequest(RVRepository* repository, const pf::Ref<RVRequestDelegate>& delegate,
                        const pf::Ref<pf::Object>& info)
        : RVRequest(delegate, info), m_repository(repository)
    {
    }
    RVRepository* repository() const { return m_repository; }

private:
    RVRepository* m_repository = nullptr;
};

// The base of the local repository's request records.
class RVLocalRepositoryRequest : public RVRepositoryRequest
{
public:
    using RVRepositoryRequest::RVRepositoryRequest;
    RVLocalRepository* localRepository() const;
};

// A request of a remote repository that relays the reports of the server's
// request it runs to its own delegate: began, progress, completed (taking
// the server request's response), failed (the same error), cancelled. Its
// cancel cancels the server request too; destroyed while the server request
// runs, it terminates it, so that nobody hears of it.
class RVRemoteRepositoryRequest : public RVRepositoryRequest, public RVRequestDelegate
{
public:
    using RVRepositoryRequest::RVRepositoryRequest;
    ~RVRemoteRepositoryRequest() override;
    // The delegate to give the server request: it passes the reports on to
    // this relay while the relay lives, so the server request does not keep
    // the relay alive.
    pf::Ref<RVRequestDelegate> relayDelegate();
    const pf::Ref<RVRequest>& serverRequest() const { return m_serverRequest; }
    void setServerRequest(const pf::Ref<RVRequest>& r) { m_serverRequest = r; }
    void cancel() override;

    bool responds(const char* selector) const override
    {
        (void)selector;
        return true;
    }
    void requestBegan(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    pf::Ref<RVRequest> m_serverRequest;
};

// The abstract repository's answer to an operation it lacks: only the reason.
class RVUnimplementedRepositoryRequest : public RVRepositoryRequest
{
public:
    RVUnimplementedRepositoryRequest(RVRepository* repository, const pf::Ref<RVRequestDelegate>& delegate,
                                     const pf::Ref<pf::Object>& info, std::u16string failureReason)
        : RVRepositoryRequest(repository, delegate, info), m_failureReason(std::move(failureReason))
    {
    }
    const std::u16string& failureReason() const { return m_failureReason; }

private:
    std::u16string m_failureReason;
};
