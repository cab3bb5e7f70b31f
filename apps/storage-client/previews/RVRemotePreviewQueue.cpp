#include "apps/storage-client/previews/RVRemotePreviewQueue.h"

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/previews/RVPreviewFilesRequest.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>

const char* const RVRemotePreviewQueue::kPreviewForListRequestContext = "PreviewForListRequestContext";
const char* const RVRemotePreviewQueue::kPreviewInputTypesRequestContext = "PreviewInputTypesRequestContext";

RVServerRemotePreviewRequest::RVServerRemotePreviewRequest(const pf::Ref<RVServer>& server,
                                                           const pf::Ref<RVRequestDelegate>& delegate,
                                                           const pf::Ref<pf::Object>& info,
                                                           pf::Ref<RVRepositoryItem> item, uint32_t width,
                                                           uint32_t height)
    : RVServerRequest(server, std::string(), delegate, info), m_item(std::move(item)), m_width(width),
      m_height(height)
{
}

void RVServerRemotePreviewRequest::setPreviewImage(const pf::ImageRef& image)
{
    setResponse(image ? pf::Ref<pf::Object>(pf::make<RVImageResponse>(image)) : nullptr);
}

void RVServerRemotePreviewRequest::dequeue()
{
    if (const pf::Ref<RVServer> s = server())
        s->previewQueue().dequeueRequest(*this);
}

void RVServerRemotePreviewRequest::cancel()
{
    RVServerRequest::cancel(); // no connection: nothing to stop
    if (isCanceled() || hasEnded())
        return;
    RVRequest::cancel();
    const pf::Ref<pf::Object> self = shared_from_this();
    pf::RunLoop::main().performAfter(0, [self, this] { notifyDelegateThatRequestCancelled(); });
    dequeue();
}

void RVServerRemotePreviewRequest::terminate()
{
    resetDelegate();
    RVRequest::cancel();
    dequeue();
}

// The queue.

RVRemotePreviewQueue::RVRemotePreviewQueue(const pf::Ref<RVServer>& server) : m_rvServer(server)
{
}

RVRemotePreviewQueue::~RVRemotePreviewQueue()
{
    *m_alive = false;
    if (m_request)
        m_request->terminate();
}

bool RVRemotePreviewQueue::isContext(const pf::Ref<pf::Object>& info, const char* context)
{
    auto text = std::dynamic_pointer_cast<RVTextResponse>(info);
    return text && text->text == context;
}

bool RVRemotePreviewQueue::responds(const char* selector) const
{
    const std::string s(selector);
    return s == kProgressed || s == kCompleted || s == kFailed || s == kCancelled;
}

void RVRemotePreviewQueue::enqueueRequest(const pf::Ref<RVServerRemotePreviewRequest>& request)
{
    m_requestsQueue.push_back(request);
    scheduleRequest();
}

void RVRemotePreviewQueue::scheduleRequest()
{
    if (m_request || m_isRequestScheduled || m_pause)
        return;
    m_isRequestScheduled = true;
    std::weak_ptr<pf::Object> weak = shared_from_this();
    std::shared_ptr<bool> alive = m_alive;
    pf::RunLoop::main().performAfter(kSendDelay, [weak, alive, this] {
        const std::shared_ptr<pf::Object> self = weak.lock();
        if (!self || !*alive || !m_isRequestScheduled)
            return; // a pause cleared the mark meanwhile
        sendRequest();
    });
}

void RVRemotePreviewQueue::sendRequest()
{
    m_isRequestScheduled = false;
    if (m_pause || m_request)
        return;
    if (!m_availableInputTypes)
    {
        sendInputTypesRequest();
        return;
    }
    const pf::Ref<pf::Object> keep = shared_from_this();
    // Types the service cannot preview fail before anything is sent.
    std::vector<pf::Ref<RVServerRemotePreviewRequest>> refused;
    for (auto it = m_requestsQueue.begin(); it != m_requestsQueue.end();)
    {
        const pf::Ref<RVRepositoryItem>& item = (*it)->repositoryItem();
        const std::string type = item ? item->fileUTI() : std::string();
        if (std::find(m_availableInputTypes->begin(), m_availableInputTypes->end(), type) ==
            m_availableInputTypes->end())
        {
            refused.push_back(*it);
            it = m_requestsQueue.erase(it);
        }
        else
            ++it;
    }
    for (const auto& r : refused)
        r->notifyDelegateThatRequestFailedWithError(ZVError());
    if (m_requestsQueue.empty() || m_request || m_pause)
        return;
    const uint32_t width = m_requestsQueue.front()->width();
    const uint32_t height = m_requestsQueue.front()->height();
    std::vector<pf::Ref<RVServerRemotePreviewRequest>> batch;
    for (auto it = m_requestsQueue.begin(); it != m_requestsQueue.end() && batch.size() < kBatchSize;)
    {
        if ((*it)->width() == width)
        {
            batch.push_back(*it);
            it = m_requestsQueue.erase(it);
        }
        else
            ++it;
    }
    m_pendingRequests = batch;
    std::vector<pf::Ref<RVRepositoryItem>> items;
    for (const auto& r : batch)
        items.push_back(r->repositoryItem());
    const pf::Ref<RVServer> server = m_rvServer.lock();
    if (!server)
        return;
    const pf::Ref<RVRequestDelegate> me = std::static_pointer_cast<RVRemotePreviewQueue>(keep);
    m_request = server->requestPreviewForItems(items, width, height, RVRequestDelegate::weakly(me),
                                               pf::make<RVTextResponse>(kPreviewForListRequestContext));
}

void RVRemotePreviewQueue::sendInputTypesRequest()
{
    if (m_inputTypesRequest)
        return;
    const pf::Ref<RVServer> server = m_rvServer.lock();
    if (!server)
        return;
    const pf::Ref<RVRequestDelegate> me = std::static_pointer_cast<RVRemotePreviewQueue>(shared_from_this());
    m_inputTypesRequest = server->requestPreviewInputTypes(
        RVRequestDelegate::weakly(me), pf::make<RVTextResponse>(kPreviewInputTypesRequestContext));
}

pf::Ref<RVServerRemotePreviewRequest> RVRemotePreviewQueue::pendingRequestForURI(const std::string& uri) const
{
    for (const auto& r : m_pendingRequests)
        if (r->repositoryItem() && r->repositoryItem()->itemURI() == uri)
            return r;
    return nullptr;
}

void RVRemotePreviewQueue::removePending(const pf::Ref<RVServerRemotePreviewRequest>& request)
{
    m_pendingRequests.erase(std::remove(m_pendingRequests.begin(), m_pendingRequests.end(), request),
                            m_pendingRequests.end());
}

void RVRemotePreviewQueue::requestProgressed(RVRequest& request, float, const pf::Ref<pf::Object>& info)
{
    auto* batch = dynamic_cast<RVPreviewFilesRequest*>(&request);
    if (!batch || !isContext(info, kPreviewForListRequestContext) || batch != m_request.get())
        return;
    const RVPreviewPage& page = batch->lastDownloadedPreview();
    const pf::Ref<RVServerRemotePreviewRequest> r = pendingRequestForURI(page.uri());
    if (!r || page.status() != "done")
        return;
    const pf::Ref<pf::Object> keep = shared_from_this();
    removePending(r);
    r->setPreviewImage(page.image);
    r->notifyDelegateThatRequestSucceeded();
}

void RVRemotePreviewQueue::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    if (isContext(info, kPreviewForListRequestContext) && &request == m_request.get())
        handlePreviewRequest(request);
    else if (isContext(info, kPreviewInputTypesRequestContext) && &request == m_inputTypesRequest.get())
        handleInputTypesRequest(request);
}

void RVRemotePreviewQueue::handlePreviewRequest(RVRequest& request)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    const pf::Ref<RVServerRequest> batch = m_request;
    auto pages = std::dynamic_pointer_cast<RVPreviewPagesResponse>(request.response());
    std::vector<pf::Ref<RVServerRemotePreviewRequest>> again;
    if (pages)
        for (const auto& entry : pages->pages)
        {
            const RVPreviewPage& page = entry.second;
            const pf::Ref<RVServerRemotePreviewRequest> r = pendingRequestForURI(page.uri());
            if (!r)
                continue;
            removePending(r);
            if (page.status() == "err")
                r->notifyDelegateThatRequestFailedWithError(
                    RVClientError(-1, u"The system could not create an image from data returned by the server"));
            else if (page.status() == "pending")
                again.push_back(r);
            else
            {
                r->setPreviewImage(page.image);
                r->notifyDelegateThatRequestSucceeded();
            }
        }
    // Asked again next, ahead of the older waiting requests, in their order.
    std::vector<pf::Ref<RVServerRemotePreviewRequest>> retried;
    for (const auto& r : again)
    {
        r->increaseAttemptsCount();
        if (r->attemptsCount() > kMaxAttempts)
            r->notifyDelegateThatRequestFailedWithError(ZVError());
        else if (!r->isCanceled())
            retried.push_back(r);
    }
    m_requestsQueue.insert(m_requestsQueue.begin(), retried.begin(), retried.end());
    // A request the service sent no record for is answered too.
    std::vector<pf::Ref<RVServerRemotePreviewRequest>> unanswered;
    unanswered.swap(m_pendingRequests);
    for (const auto& r : unanswered)
        if (!r->isCanceled())
            r->notifyDelegateThatRequestFailedWithError(RVClientError(
                -100, u"Server Error", std::u16string(u"The server returned no preview for this item")));
    if (m_request == batch)
        m_request.reset();
    if (!m_requestsQueue.empty())
        scheduleRequest();
}

void RVRemotePreviewQueue::handleInputTypesRequest(RVRequest& request)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    auto types = std::dynamic_pointer_cast<RVPreviewInputTypesResponse>(request.response());
    m_availableInputTypes = types ? types->types : std::vector<std::string>();
    m_inputTypesRequest.reset();
    if (!m_requestsQueue.empty())
        sendRequest();
}

void RVRemotePreviewQueue::requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (isContext(info, kPreviewForListRequestContext) && &request == m_request.get())
    {
        std::vector<pf::Ref<RVServerRemotePreviewRequest>> pending;
        pending.swap(m_pendingRequests);
        m_request.reset();
        for (const auto& r : pending)
            if (!r->isCanceled())
                r->notifyDelegateThatRequestFailedWithError(error);
        if (!m_requestsQueue.empty())
            sendRequest();
    }
    else if (isContext(info, kPreviewInputTypesRequestContext) && &request == m_inputTypesRequest.get())
    {
        // The types stay unknown and are asked again at the next send; the
        // requests waiting for them fail with the error rather than wait.
        m_inputTypesRequest.reset();
        std::deque<pf::Ref<RVServerRemotePreviewRequest>> waiting;
        waiting.swap(m_requestsQueue);
        for (const auto& r : waiting)
            if (!r->isCanceled())
                r->notifyDelegateThatRequestFailedWithError(error);
    }
}

void RVRemotePreviewQueue::requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (isContext(info, kPreviewForListRequestContext) && &request == m_request.get())
    {
        std::vector<pf::Ref<RVServerRemotePreviewRequest>> pending;
        pending.swap(m_pendingRequests);
        m_request.reset();
        for (const auto& r : pending)
            if (!r->isCanceled())
                r->notifyDelegateThatRequestCancelled();
        if (!m_requestsQueue.empty())
            sendRequest();
    }
    else if (isContext(info, kPreviewInputTypesRequestContext) && &request == m_inputTypesRequest.get())
        m_inputTypesRequest.reset();
}

void RVRemotePreviewQueue::dequeueRequest(RVServerRemotePreviewRequest& request)
{
    for (auto it = m_requestsQueue.begin(); it != m_requestsQueue.end(); ++it)
        if (it->get() == &request)
        {
            m_requestsQueue.erase(it);
            return;
        }
    const auto it = std::find_if(m_pendingRequests.begin(), m_pendingRequests.end(),
                                 [&](const pf::Ref<RVServerRemotePreviewRequest>& r) { return r.get() == &request; });
    if (it == m_pendingRequests.end())
        return;
    m_pendingRequests.erase(it);
    if (m_pendingRequests.empty() && m_request)
        m_request->cancel(); // its cancellation comes through requestCancelled
}

void RVRemotePreviewQueue::pause()
{
    m_pause = true;
    if (m_inputTypesRequest)
    {
        m_inputTypesRequest->terminate();
        m_inputTypesRequest.reset();
    }
    if (m_request)
    {
        m_request->terminate();
        m_request.reset();
        std::vector<pf::Ref<RVServerRemotePreviewRequest>> back;
        for (const auto& r : m_pendingRequests)
            if (!r->isCanceled())
                back.push_back(r);
        m_requestsQueue.insert(m_requestsQueue.begin(), back.begin(), back.end());
        m_pendingRequests.clear();
    }
    m_isRequestScheduled = false;
}

void RVRemotePreviewQueue::resume()
{
    m_pause = false;
    if (!m_availableInputTypes)
        sendInputTypesRequest();
    else if (!m_requestsQueue.empty())
        scheduleRequest();
}
