#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "apps/storage-client/model/RVRequest.h"

namespace pf {
class Thread;
}
class LocalFilePreviewHandler;
class LocalFilePreviewHandlerFactory;
class RVLocalPreviewCrasherDatabase;
class RVLocalPreviewGenerator;
class RVRepositoryItem;

// One preview request of the local preview generator.
class RVLocalPreviewRequest : public RVRequest
{
public:
    struct Params
    {
        std::string filePath;
        std::string fileType;
        float width = 0, height = 0;
        std::string repositoryID;
        std::string itemURI;
        std::string version;
    };
    RVLocalPreviewRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info, Params params,
                          const std::shared_ptr<RVLocalPreviewGenerator>& generator);
    const Params& params() const { return m_params; }
    // Queued: removed and reported cancelled; being served: its handler is
    // asked to stop.
    void cancel() override;
    void terminate() override;

private:
    Params m_params;
    std::weak_ptr<RVLocalPreviewGenerator> m_generator;
};

// Makes previews of local files on one worker thread, a queue of requests
// served one at a time: the crash record is asked first (an item and
// version that crashed the application fails with 1004), then the start is
// recorded, a fresh handler for the file's type runs outside the work
// lock, and the end is recorded. Every report runs on the main run loop.
class RVLocalPreviewGenerator : public pf::Object
{
public:
    RVLocalPreviewGenerator(std::shared_ptr<LocalFilePreviewHandlerFactory> factory,
                            std::shared_ptr<RVLocalPreviewCrasherDatabase> crasherDatabase);
    ~RVLocalPreviewGenerator() override;

    const std::shared_ptr<LocalFilePreviewHandlerFactory>& handlerFactory() const { return m_factory; }
    const std::shared_ptr<RVLocalPreviewCrasherDatabase>& crasherDatabase() const { return m_crashers; }
    bool canHandleFileType(const std::string& fileType) const;

    // The item's version as the crash record keys it: its dates, size and
    // type.
    static std::string versionString(const RVRepositoryItem& item);
    pf::Ref<RVRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width, float height,
                                             const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info);
    pf::Ref<RVRequest> requestPreview(RVLocalPreviewRequest::Params params, const pf::Ref<RVRequestDelegate>& delegate,
                                      const pf::Ref<pf::Object>& info);

    void pause();
    void resume();
    // Cancels the thread and every queued request (reported cancelled),
    // asks the current handler to stop and waits for the thread's end.
    void shutdown();
    size_t queuedCount() const;

    // A test's stand-in for a crash: the next handler call ends the worker
    // where a crash would end the process (the start recorded and never
    // cleared, nothing reported), and onCrash runs on the main run loop.
    static void crashNextHandlerCall(std::function<void()> onCrash);
    static void disarmCrash();

private:
    friend class RVLocalPreviewRequest;
    void cancelRequest(RVLocalPreviewRequest& request, bool silently);
    void work();
    void startThread();

    std::shared_ptr<LocalFilePreviewHandlerFactory> m_factory;
    std::shared_ptr<RVLocalPreviewCrasherDatabase> m_crashers;
    mutable std::mutex m_mutex; // the work lock: the queue, the state, the handler
    std::condition_variable m_changed;
    std::deque<pf::Ref<RVLocalPreviewRequest>> m_queue;
    pf::Ref<RVLocalPreviewRequest> m_current;
    pf::Ref<LocalFilePreviewHandler> m_handler;
    bool m_paused = false;
    bool m_ending = false;
    pf::Ref<pf::Thread> m_thread;
};
