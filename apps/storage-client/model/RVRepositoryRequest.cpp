#include "apps/storage-client/model/RVRepositoryRequest.h"

#include "apps/storage-client/model/RVLocalRepository.h"

RVLocalRepository* RVLocalRepositoryRequest::localRepository() const
{
    return dynamic_cast<RVLocalRepository*>(repository());
}

namespace {

class RelayTrampoline : public RVRequestDelegate
{
public:
    explicit RelayTrampoline(pf::Weak<RVRemoteRepositoryRequest> relay) : m_relay(std::move(relay)) {}
    bool responds(const char*) const override { return !m_relay.expired(); }
    void requestBegan(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (auto relay = m_relay.lock())
            relay->requestBegan(r, info);
    }
    void requestProgressed(RVRequest& r, float fraction, const pf::Ref<pf::Object>& info) override
    {
        if (auto relay = m_relay.lock())
            relay->requestProgressed(r, fraction, info);
    }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (auto relay = m_relay.lock())
            relay->requestCompleted(r, info);
    }
    void requestFailed(RVRequest& r, const ZVError& error, const pf::Ref<pf::Object>& info) override
    {
        if (auto relay = m_relay.lock())
            relay->requestFailed(r, error, info);
    }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        if (auto relay = m_relay.lock())
            relay->requestCancelled(r, info);
    }

private:
    pf::Weak<RVRemoteRepositoryRequest> m_relay;
};

} // namespace

pf::Ref<RVRequestDelegate> RVRemoteRepositoryRequest::relayDelegate()
{
    return pf::make<RelayTrampoline>(
        std::static_pointer_cast<RVRemoteRepositoryRequest>(std::static_pointer_cast<RVRequest>(shared_from_this())));
}

RVRemoteRepositoryRequest::~RVRemoteRepositoryRequest()
{
    // The server request reports to us no more, nor to anybody else.
    if (m_serverRequest)
        m_serverRequest->terminate();
}

void RVRemoteRepositoryRequest::cancel()
{
    RVRepositoryRequest::cancel();
    if (const pf::Ref<RVRequest> server = m_serverRequest)
        server->cancel();
}

void RVRemoteRepositoryRequest::requestBegan(RVRequest&, const pf::Ref<pf::Object>&)
{
    notifyDelegateThatRequestBegan();
}

void RVRemoteRepositoryRequest::requestProgressed(RVRequest&, float fraction, const pf::Ref<pf::Object>&)
{
    notifyDelegateThatRequestProgressed(fraction);
}

void RVRemoteRepositoryRequest::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>&)
{
    setResponse(request.response());
    m_serverRequest.reset();
    notifyDelegateThatRequestSucceeded();
}

void RVRemoteRepositoryRequest::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>&)
{
    m_serverRequest.reset();
    notifyDelegateThatRequestFailedWithError(error);
}

void RVRemoteRepositoryRequest::requestCancelled(RVRequest&, const pf::Ref<pf::Object>&)
{
    m_serverRequest.reset();
    notifyDelegateThatRequestCancelled();
}
