#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "apps/storage-client/server/RVServerRequest.h"

class RVPreviewFilesRequest;
class RVRemotePreviewQueue;

// One preview of a remote item, answered by the server's preview queue in
// a batch; it has no connection of its own. Its response, once it
// succeeds, is the picture (RVImageResponse; none when the service sent no
// picture for a page it did not report as failed).
class RVServerRemotePreviewRequest : public RVServerRequest
{
public:
    RVServerRemotePreviewRequest(const pf::Ref<RVServer>& server, const pf::Ref<RVRequestDelegate>& delegate,
                                 const pf::Ref<pf::Object>& info, pf::Ref<RVRepositoryItem> item, uint32_t width,
                                 uint32_t height);
    const pf::Ref<RVRepositoryItem>& repositoryItem() const { return m_item; }
    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    unsigned attemptsCount() const { return m_attempts; }
    void increaseAttemptsCount() { ++m_attempts; }
    void setPreviewImage(const pf::ImageRef& image);

    // Reported cancelled on a later turn and taken out of the queue.
    void cancel() override;
    // Taken out of the queue with no report.
    void terminate() override;

private:
    void dequeue();
    pf::Ref<RVRepositoryItem> m_item;
    uint32_t m_width, m_height;
    unsigned m_attempts = 0;
};

// Gathers the previews asked of remote items into batches: the first
// request schedules a send 0.1 s later; a send takes, oldest first, up to
// 20 waiting requests of the oldest one's width and asks the service for
// them at the oldest one's size. The service's input types are asked once
// (before the first batch) and kept; a request of another type fails at
// once with no error. Previews are handed on as they stream in; a page the
// service reports "pending" goes back to the head of the queue, at most 5
// times more; "err" fails with -1. Pausing terminates what is in flight and
// puts its unanswered requests back at the head. Main thread.
class RVRemotePreviewQueue : public pf::Object, public RVRequestDelegate
{
public:
    static const char* const kPreviewForListRequestContext;     // "PreviewForListRequestContext"
    static const char* const kPreviewInputTypesRequestContext; // "PreviewInputTypesRequestContext"
    static constexpr size_t kBatchSize = 20;
    static constexpr double kSendDelay = 0.1;
    static constexpr unsigned kMaxAttempts = 5;

    explicit RVRemotePreviewQueue(const pf::Ref<RVServer>& server);
    ~RVRemotePreviewQueue() override;

    void enqueueRequest(const pf::Ref<RVServerRemotePreviewRequest>& request);
    void dequeueRequest(RVServerRemotePreviewRequest& request);
    void pause();
    void resume();

    size_t waitingCount() const { return m_requestsQueue.size(); }
    size_t pendingCount() const { return m_pendingRequests.size(); }
    const pf::Ref<RVServerRequest>& request() const { return m_request; }
    const pf::Ref<RVServerRequest>& inputTypesRequest() const { return m_inputTypesRequest; }
    const std::optional<std::vector<std::string>>& availableInputTypes() const { return m_availableInputTypes; }
    bool isPaused() const { return m_pause; }

    bool responds(const char* selector) const override;
    void requestProgressed(RVRequest& request, float fraction, const pf::Ref<pf::Object>& info) override;
    void requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info) override;
    void requestFailed(RVRequest& request, const ZVError& error, const pf::Ref<pf::Object>& info) override;
    void requestCancelled(RVRequest& request, const pf::Ref<pf::Object>& info) override;

private:
    void scheduleRequest();
    void sendRequest();
    void sendInputTypesRequest();
    void handlePreviewRequest(RVRequest& request);
    void handleInputTypesRequest(RVRequest& request);
    void failRequestsMissingFromBatch();
    pf::Ref<RVServerRemotePreviewRequest> pendingRequestForURI(const std::string& uri) const;
    void removePending(const pf::Ref<RVServerRemotePreviewRequest>& request);
    static bool isContext(const pf::Ref<pf::Object>& info, const char* context);

    pf::Weak<RVServer> m_rvServer;
    std::deque<pf::Ref<RVServerRemotePreviewRequest>> m_requestsQueue;
    std::vector<pf::Ref<RVServerRemotePreviewRequest>> m_pendingRequests;
    pf::Ref<RVServerRequest> m_request;
    pf::Ref<RVServerRequest> m_inputTypesRequest;
    std::optional<std::vector<std::string>> m_availableInputTypes;
    bool m_isRequestScheduled = false;
    bool m_pause = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
