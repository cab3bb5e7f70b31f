/*
 * Relays the reports of a server request to the delegate of the repository request that runs it.
 * The server request reports through the weak delegate from relayDelegate, and each final report
 * clears m_serverRequest before the outcome is passed on.
 */
#include "apps/storage-client/model/RVRepositoryRequest.h"

#include "apps/storage-client/model/RVLocalRepository.h"

RVLocalRepository* RVLocalRepositoryRequest::localRepository() const
{
    // Null when there is no repository or it is of another kind.
    return dynamic_cast<RVLocalRepository*>(repository());
}


pf::Ref<RVRequestDelegate> RVRemoteRepositoryRequest::relayDelegate()
{
    // shared_from_this needs an object already owned by a shared pointer, so this can't be called
    // from a constructor.
    const pf::Ref<RVRemoteRepositoryRequest> self =
        std::static_pointer_cast<RVRemoteRepositoryRequest>(std::static_pointer_cast<RVRequest>(shared_from_this()));
    return RVRequestDelegate::weakly(pf::Ref<RVRequestDelegate>(self));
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
    // The local reference keeps the server request alive if its cancel reports at once and
    // requestCancelled clears the member.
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
    // Taken before the reset, which may drop the last lasting reference to the server request.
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
