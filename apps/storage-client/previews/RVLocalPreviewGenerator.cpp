/*
 * Runs preview requests through a single worker thread, using a condition lock both as the mutex
 * and as the wake-up signal. A request enters the queue in enqueueRequest, work takes it from the
 * front, and process carries it through the crash record, the handler and the delivery of its
 * outcome. The worker keeps the work lock while it handles a request, except during rendering, and
 * that gap is when other threads can queue, pause, cancel or shut down. Shutdown cancels the
 * thread, empties the queue and waits on the end lock; the destructor then joins the thread.
 */
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"

#include "apps/storage-client/previews/LocalFilePreviewHandler.h"
#include "apps/storage-client/previews/RVLocalPreviewCrasherDatabase.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"

#include <exception>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

const char* const RVLocalPreviewGenerator::kWorkerThreadName = "RVLocalPreviewGenerator worker thread";

namespace {

// Shared by all generators of the process. A hook is copied or moved out under the mutex and
// called after its release, so a hook may itself set or disarm hooks.
struct GeneratorTestHooks
{
    std::mutex mutex;
    std::function<void()> workerStart;
    std::function<void()> onCrash;
    bool crashArmed = false;
};

GeneratorTestHooks& generatorTestHooks()
{
    static GeneratorTestHooks hooks;
    return hooks;
}

// The closures passed here hold a reference to their request, which keeps it alive until its
// outcome is delivered even though the worker has let go of it.
void deliverOnParent(std::function<void()> fn)
{
    pf::RunLoop::main().perform(std::move(fn));
}

// The worker's name (the system keeps 15 bytes of it) and the lowest
// priority the system gives a thread.
void becomeLowestPriorityWorker()
{
    // Linux allows 16 bytes including the terminating null and refuses a longer name outright, so
    // the name is cut to "RVLocalPreviewG".
    const std::string name(RVLocalPreviewGenerator::kWorkerThreadName);
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    // On Linux a nice value belongs to a thread, so passing the kernel thread ID slows the worker
    // alone; 19 is the lowest priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

} // namespace

// The parent is held weakly because the generator's queue holds the requests: a strong reference
// back would make a cycle that keeps both alive.
RVLocalPreviewRequest::RVLocalPreviewRequest(const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info,
                                             const std::shared_ptr<RVLocalPreviewRequestParent>& parent)
    : RVRequest(delegate, info), m_parent(parent)
{
}

void RVLocalPreviewRequest::cancel()
{
    if (isCanceled())
        return;
    RVRequest::cancel();
    // With the generator already gone the request is just marked cancelled, and nobody is left to
    // report it.
    if (std::shared_ptr<RVLocalPreviewRequestParent> p = m_parent.lock())
        p->cancelRequest(*this);
}

RVLocalPreviewGenerator::RVLocalPreviewGenerator(std::shared_ptr<LocalFilePreviewHandlerFactory> handlerFactory,
                                                 std::shared_ptr<RVLocalPreviewCrasherDatabase> crasherDatabase)
    : m_factory(std::move(handlerFactory)), m_crashers(std::move(crasherDatabase))
{
    // The closure holds a bare pointer, so the thread does not keep the generator alive; this is
    // why the destructor has to join. The locks and flags the worker uses are initialised before
    // this body runs.
    m_workerThread = pf::Thread::create([this](pf::Thread& thread) { work(thread); });
    m_workerThread->start();
}

RVLocalPreviewGenerator::~RVLocalPreviewGenerator()
{
    shutdown();
    // The worker may still be on its way out (or, after a shut-down before
    // it began, about to start): it uses this object until it returns.
    m_workerThread->join();
}

bool RVLocalPreviewGenerator::canHandleFileType(const std::string& fileType) const
{
    return m_factory && m_factory->canHandleFileType(fileType);
}

// Reads the queue and the flag without locking, so the caller must hold the work lock. Two waiting
// requests give 0 while paused and 1 after resume.
int RVLocalPreviewGenerator::workThreadLockCondition() const
{
    return !m_requestQueue.empty() && !m_pause ? 1 : 0;
}

void RVLocalPreviewGenerator::releaseWorkLock()
{
    m_workLock.unlockWithCondition(workThreadLockCondition());
}

pf::Ref<RVLocalPreviewRequest> RVLocalPreviewGenerator::requestPreviewForItem(
    const pf::Ref<RVRepositoryItem>& item, float width, float height, const pf::Ref<RVRequestDelegate>& delegate,
    const pf::Ref<pf::Object>& info)
{
    // shared_from_this requires that the generator is already owned by a shared reference, so a
    // generator on the stack cannot take requests this way.
    pf::Ref<RVLocalPreviewRequest> request = pf::make<RVLocalPreviewRequest>(
        delegate, info, std::static_pointer_cast<RVLocalPreviewGenerator>(shared_from_this()));
    // Without an item the request is still queued, with empty strings and an absent version.
    if (item)
    {
        request->setRepositoryID(item->repositoryID());
        request->setItemURI(item->itemURI());
        request->setVersionInfo(item->versionInfo());
        request->setFilePath(item->absolutePath());
        request->setFileUTI(item->fileUTI());
    }
    request->setSize(width, height);
    enqueueRequest(request);
    return request;
}

void RVLocalPreviewGenerator::enqueueRequest(const pf::Ref<RVLocalPreviewRequest>& request)
{
    m_workLock.lock();
    // Both flags are read under the lock that shutdown takes. A request therefore either enters
    // the queue in time for shutdown to report it, or is refused and reported below.
    const bool accepted = !m_shutDown;
    const bool crashed = m_crashed;
    if (accepted)
        m_requestQueue.push_back(request);
    releaseWorkLock();
    // After a test's stand-in crash the process counts as dead: nothing more
    // is reported.
    if (!accepted && !crashed)
        deliverOnParent([request] { request->notifyDelegateThatRequestCancelled(); });
}

void RVLocalPreviewGenerator::cancelRequest(RVLocalPreviewRequest& request)
{
    // This waits while the worker is setting up or finishing a generation. Afterwards the request
    // is current, queued or already dealt with, and in the last case nothing happens.
    m_workLock.lock();
    if (m_currentRequest.get() == &request)
    {
        // Its outcome comes from the worker: cancelled when the handler
        // honours this.
        if (m_currentHandler)
            m_currentHandler->cancelIfPossible();
    }
    else
        for (auto it = m_requestQueue.begin(); it != m_requestQueue.end(); ++it)
            if (it->get() == &request)
            {
                // The extra reference is taken before the erase, which could otherwise release the
                // last one while the caller's reference is still in use.
                pf::Ref<RVLocalPreviewRequest> removed = *it;
                m_requestQueue.erase(it);
                // Deferred to a later turn so that the delegate is not called with the work lock
                // held, nor from inside the caller's cancel.
                pf::RunLoop::main().performAfter(0, [removed] { removed->notifyDelegateThatRequestCancelled(); });
                break;
            }
    releaseWorkLock();
}

void RVLocalPreviewGenerator::pause()
{
    m_workLock.lock();
    // A generation under way continues. The condition becomes 0 when the lock is released, so the
    // worker stops before it takes the next request.
    m_pause = true;
    releaseWorkLock();
}

void RVLocalPreviewGenerator::resume()
{
    m_workLock.lock();
    // With an empty queue the condition stays 0, and the next enqueueRequest raises it.
    m_pause = false;
    releaseWorkLock();
}

size_t RVLocalPreviewGenerator::queuedCount() const
{
    m_workLock.lock();
    const size_t n = m_requestQueue.size();
    // A plain unlock leaves the condition as it was, which is right because nothing it depends on
    // has changed.
    m_workLock.unlock();
    return n;
}

bool RVLocalPreviewGenerator::isShutDown() const
{
    m_workLock.lock();
    const bool done = m_shutDown;
    m_workLock.unlock();
    return done;
}

void RVLocalPreviewGenerator::shutdown()
{
    m_workLock.lock();
    const bool first = !m_shutDown;
    m_shutDown = true;
    m_workerThread->cancel();
    std::deque<pf::Ref<RVLocalPreviewRequest>> queued;
    // Taking the whole queue under the lock means that each waiting request is reported by one
    // caller: a second shutdown finds the queue empty.
    queued.swap(m_requestQueue);
    if (m_currentHandler)
        m_currentHandler->cancelIfPossible();
    // releaseWorkLock would not do here: the queue has just been emptied, so it would set 0 and
    // leave a sleeping worker asleep.
    m_workLock.unlockWithCondition(1); // wakes the worker to see the cancellation
    // Reported here, outside the lock (a delegate may call back into the
    // generator), and before returning.
    for (const auto& request : queued)
        request->notifyDelegateThatRequestCancelled();
    if (!first)
        return;
    // The condition is 1 from the start, so this passes at once if the worker has not reached its
    // own check; the worker then sees the cancellation there and returns without touching the
    // queue.
    m_endOfThreadLock.lockWhenCondition(1);
    m_endOfThreadLock.unlock();
}

void RVLocalPreviewGenerator::setWorkerStartHook(std::function<void()> hook)
{
    GeneratorTestHooks& hooks = generatorTestHooks();
    std::lock_guard<std::mutex> g(hooks.mutex);
    hooks.workerStart = std::move(hook);
}

void RVLocalPreviewGenerator::crashNextHandlerCall(std::function<void()> onCrash)
{
    GeneratorTestHooks& hooks = generatorTestHooks();
    std::lock_guard<std::mutex> g(hooks.mutex);
    hooks.onCrash = std::move(onCrash);
    hooks.crashArmed = true;
}

void RVLocalPreviewGenerator::disarmCrash()
{
    GeneratorTestHooks& hooks = generatorTestHooks();
    std::lock_guard<std::mutex> g(hooks.mutex);
    hooks.onCrash = nullptr;
    hooks.crashArmed = false;
}

void RVLocalPreviewGenerator::work(pf::Thread& thread)
{
    std::function<void()> startHook;
    {
        GeneratorTestHooks& hooks = generatorTestHooks();
        std::lock_guard<std::mutex> g(hooks.mutex);
        // Copied rather than moved, so the hook also runs for generators created later.
        startHook = hooks.workerStart;
    }
    if (startHook)
        startHook();
    becomeLowestPriorityWorker();

    // Checking for cancellation and switching to 0 happen under one hold of the end lock. A
    // cancellation before the check ends the worker with the condition still 1; one after it makes
    // shutdown wait for the loop to end.
    m_endOfThreadLock.lock();
    if (thread.isCancelled())
    {
        m_endOfThreadLock.unlock();
        return;
    }
    m_endOfThreadLock.unlockWithCondition(0);

    for (;;)
    {
        m_workLock.lockWhenCondition(1);
        // Must come before front(): shutdown also sets the condition to 1, but with an empty
        // queue. Without a cancellation, 1 means that at least one request is waiting.
        if (thread.isCancelled())
            break;
        // The request becomes current and leaves the queue under one hold of the lock, so
        // cancelRequest finds it in one place or the other.
        m_currentRequest = m_requestQueue.front();
        m_requestQueue.pop_front();
        bool crashed = false;
        {
            // The temporaries of one generation end with it.
            pf::Ref<RVLocalPreviewRequest> request = m_currentRequest;
            process(request, crashed);
        }
        m_currentRequest.reset();
        if (crashed || thread.isCancelled())
            break;
        releaseWorkLock();
    }

    // Every break above leaves the loop with the work lock held. It is released before the end is
    // announced, since shutdown's caller may go on to use the generator.
    m_workLock.unlock();
    m_endOfThreadLock.lock();
    m_endOfThreadLock.unlockWithCondition(1);
}

// With the work lock held on entry and on return.
void RVLocalPreviewGenerator::process(const pf::Ref<RVLocalPreviewRequest>& request, bool& crashed)
{
    // The crash record is asked before any mark is made, so a discarded file leaves through this
    // branch with no mark to remove.
    if (m_crashers &&
        m_crashers->hasRecordedCrashForItem(request->itemURI(), request->repositoryID(), request->versionInfo()))
    {
        const ZVError error = ZVError::errorWithDomain(
            LocalFilePreviewHandlerErrorDomain, LocalFilePreviewHandlerErrorCrasherDiscarded,
            RVLocalizedString(u"Preview generation error"),
            RVLocalizedString(u"Preview generation terminated in order to avoid application crash"));
        deliverOnParent([request, error] { request->notifyDelegateThatRequestFailedWithError(error); });
        return;
    }
    // The mark is made before the factory is called, so a crash while the handler is being created
    // is covered as well as one while it renders.
    if (m_crashers)
        m_crashers->startProcessingItem(request->itemURI(), request->repositoryID(), request->versionInfo());
    // An exception from the factory counts as having no handler. Letting it escape the thread
    // would end the process.
    try
    {
        if (m_factory && m_factory->canHandleFileType(request->fileUTI()))
            m_currentHandler = m_factory->createHandlerForFileType(request->fileUTI());
    }
    catch (const CsException&)
    {
        m_currentHandler.reset();
    }
    catch (const std::exception&)
    {
        m_currentHandler.reset();
    }
    // This local reference keeps the handler alive while it renders without the lock;
    // m_currentHandler is there for cancelRequest and shutdown to reach it.
    pf::Ref<LocalFilePreviewHandler> handler = m_currentHandler;

    {
        GeneratorTestHooks& hooks = generatorTestHooks();
        // Taken while the work lock is held. The hook setters never take the work lock under this
        // mutex, and that order has to stay to rule out a deadlock.
        std::unique_lock<std::mutex> g(hooks.mutex);
        if (hooks.crashArmed && handler)
        {
            // As a crash in the handler would: the mark stays, nothing more
            // is done or reported, the worker is gone.
            hooks.crashArmed = false;
            std::function<void()> onCrash = std::move(hooks.onCrash);
            hooks.onCrash = nullptr;
            g.unlock();
            m_currentHandler.reset();
            // Two flags are needed: m_shutDown makes enqueueRequest refuse further requests, and
            // m_crashed keeps it from reporting them as cancelled.
            m_shutDown = true;
            m_crashed = true;
            crashed = true;
            // A dead process reports nothing for what it had queued either.
            m_requestQueue.clear();
            if (onCrash)
                deliverOnParent(onCrash);
            return;
        }
    }

    m_workLock.unlock(); // the condition unchanged: a cancellation can reach the handler now
    pf::ImageRef image;
    ZVError error;
    bool hasError = false;
    if (handler)
    {
        try
        {
            // The request's path and size are read here without the lock, so they must not change
            // once it is queued.
            image = handler->generatePreviewForFileOfSizeError(request->filePath(), request->width(),
                                                               request->height(), &error);
            // A picture wins over an error set beside it. No picture and an empty domain is left
            // for the last branch below, which reports a failure without an error.
            hasError = !image && !error.domain.empty();
        }
        catch (const CsException&)
        {
            image.reset();
            // Replaces whatever the handler had written to the error before it threw.
            error = ZVError::errorWithDomain(LocalFilePreviewHandlerErrorDomain,
                                             LocalFilePreviewHandlerErrorRenderingPreview,
                                             RVLocalizedString(u"Preview Generation Error"), std::nullopt);
            hasError = true;
        }
        catch (const std::exception&)
        {
            image.reset();
            error = ZVError::errorWithDomain(LocalFilePreviewHandlerErrorDomain,
                                             LocalFilePreviewHandlerErrorRenderingPreview,
                                             RVLocalizedString(u"Preview Generation Error"), std::nullopt);
            hasError = true;
        }
    }
    // Needed before m_currentHandler is touched again, and because work expects the lock to be
    // held on return.
    m_workLock.lock();

    // The file is done with before anyone hears of it: whoever acts on the
    // outcome (or the process ending right after) finds no in-progress mark.
    m_currentHandler.reset();
    handler.reset();
    if (m_crashers)
        m_crashers->finishProcessingItem(request->itemURI(), request->repositoryID());

    if (image)
    {
        // The response is built on the worker but attached to the request on the main run loop,
        // together with the notification, so the delegate's side sees both at once.
        pf::Ref<pf::Object> response = pf::make<RVImageResponse>(image);
        deliverOnParent([request, response] {
            request->setResponse(response);
            request->notifyDelegateThatRequestSucceeded();
        });
    }
    else if (hasError && error.domain == LocalFilePreviewHandlerErrorDomain &&
             error.code == LocalFilePreviewHandlerErrorCanceled)
        deliverOnParent([request] { request->notifyDelegateThatRequestCancelled(); });
    else
        // No handler for the type, or one that failed without saying why:
        // a failure with no error (an empty domain).
        deliverOnParent([request, error] { request->notifyDelegateThatRequestFailedWithError(error); });
}
