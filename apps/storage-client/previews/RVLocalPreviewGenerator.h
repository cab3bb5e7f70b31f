#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRequest.h"
#include "platform/runtime/PfThread.h"

class LocalFilePreviewHandler;
class LocalFilePreviewHandlerFactory;
class RVLocalPreviewCrasherDatabase;
class RVLocalPreviewRequest;

// The holder of local preview requests: what a request's cancel calls.
class RVLocalPreviewRequestParent
{
public:
    virtual ~RVLocalPreviewRequestParent() = default;
    virtual void cancelRequest(RVLocalPreviewRequest& request) = 0;
};

// One preview of a local file: the item (repository ID, item URI and the
// version it had when asked), its path, type and the size asked. Its
// response, on success, is the picture (RVImageResponse).
class RVLocalPreviewRequest : public RVRequest
{
public:
    RVLocalPreviewRequest(const pf::Ref<RVRequestDelegate>& delegate, const pf::Ref<pf::Object>& info,
                          const std::shared_ptr<RVLocalPreviewRequestParent>& parent);

    std::shared_ptr<RVLocalPreviewRequestParent> parent() const { return m_parent.lock(); }
    const std::string& repositoryID() const { return m_repositoryID; }
    void setRepositoryID(const std::string& v) { m_repositoryID = v; }
    const std::string& itemURI() const { return m_itemURI; }
    void setItemURI(const std::string& v) { m_itemURI = v; }
    const RVRepositoryItemVersionInfo& versionInfo() const { return m_versionInfo; }
    void setVersionInfo(const RVRepositoryItemVersionInfo& v) { m_versionInfo = v; }
    const std::string& filePath() const { return m_filePath; }
    void setFilePath(const std::string& v) { m_filePath = v; }
    const std::string& fileUTI() const { return m_fileUTI; }
    void setFileUTI(const std::string& v) { m_fileUTI = v; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    void setSize(float width, float height) { m_width = width, m_height = height; }

    // Once: marks the request cancelled and hands it to its parent (queued:
    // removed and reported cancelled on a later turn; under way: its
    // handler is asked to stop).
    void cancel() override;

private:
    std::weak_ptr<RVLocalPreviewRequestParent> m_parent;
    std::string m_repositoryID;
    std::string m_itemURI;
    RVRepositoryItemVersionInfo m_versionInfo{std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    std::string m_filePath;
    std::string m_fileUTI;
    float m_width = 0, m_height = 0;
};

// Makes previews of local files one at a time on one worker thread of the
// lowest priority ("RVLocalPreviewGenerator worker thread"), oldest request
// first. Before a generation the crash record is asked whether this version
// of the file crashed the application (then it fails with 1004 and no
// handler is made); otherwise the file is marked in progress, a fresh
// handler of the factory renders it outside the work lock (so that a
// cancellation reaches it) and the mark is removed. Every outcome is
// delivered on the main run loop, in order.
//
// The work lock guards the queue, the pause flag and the current request
// and handler; every release by the generator's operations sets its
// condition to workThreadLockCondition, so the worker wakes exactly when
// there is work and it is not paused. The end lock has condition 0 while
// the worker runs, 1 before it starts and once it has ended.
class RVLocalPreviewGenerator : public pf::Object, public RVLocalPreviewRequestParent
{
public:
    static const char* const kWorkerThreadName; // "RVLocalPreviewGenerator worker thread"

    // Starts the worker before it returns.
    RVLocalPreviewGenerator(std::shared_ptr<LocalFilePreviewHandlerFactory> handlerFactory,
                            std::shared_ptr<RVLocalPreviewCrasherDatabase> crasherDatabase);
    // Shuts down (when not done yet) and joins the worker.
    ~RVLocalPreviewGenerator() override;

    const std::shared_ptr<LocalFilePreviewHandlerFactory>& handlerFactory() const { return m_factory; }
    const std::shared_ptr<RVLocalPreviewCrasherDatabase>& crasherDatabase() const { return m_crashers; }
    // The factory's answer; requesting does not check it.
    bool canHandleFileType(const std::string& fileType) const;

    // A request for a local item (its repository ID, URI, version, path and
    // type are copied); the queue holds it until it is processed. After
    // shutdown it is reported cancelled on a later turn.
    pf::Ref<RVLocalPreviewRequest> requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                         float height, const pf::Ref<RVRequestDelegate>& delegate,
                                                         const pf::Ref<pf::Object>& info);
    // The same for a request whose fields the caller set.
    void enqueueRequest(const pf::Ref<RVLocalPreviewRequest>& request);
    void cancelRequest(RVLocalPreviewRequest& request) override;

    void pause();
    void resume();
    // Cancels the worker, reports every queued request cancelled (before
    // returning), asks the running handler to stop and waits for the
    // worker's end (at once when it has not begun).
    void shutdown();

    // 1 when requests wait and the generator is not paused, else 0.
    int workThreadLockCondition() const;
    size_t queuedCount() const;
    bool isShutDown() const;

    // For the tests: runs on the worker before anything else it does.
    static void setWorkerStartHook(std::function<void()> hook);
    // A test's stand-in for a crash: the next handler call ends the worker
    // where a crash would end the process (the in-progress mark stays,
    // nothing is reported), and onCrash runs on the main run loop.
    static void crashNextHandlerCall(std::function<void()> onCrash);
    static void disarmCrash();

private:
    void work(pf::Thread& thread);
    void process(const pf::Ref<RVLocalPreviewRequest>& request, bool& crashed);
    void releaseWorkLock();

    std::shared_ptr<LocalFilePreviewHandlerFactory> m_factory;
    std::shared_ptr<RVLocalPreviewCrasherDatabase> m_crashers;
    std::deque<pf::Ref<RVLocalPreviewRequest>> m_requestQueue;
    mutable pf::ConditionLock m_workLock{0};
    pf::ConditionLock m_endOfThreadLock{1};
    pf::Ref<pf::Thread> m_workerThread;
    pf::Ref<RVLocalPreviewRequest> m_currentRequest;
    pf::Ref<LocalFilePreviewHandler> m_currentHandler;
    bool m_pause = false;
    bool m_shutDown = false;
    bool m_crashed = false; // the test's stand-in crash ended the worker
};
