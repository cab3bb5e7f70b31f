#include "apps/shell/neighbours/RVLocalPreviewGenerator.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/neighbours/RVLocalPreviewCrasherDatabase.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/storage-client/model/RVRepository.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <cstdio>

namespace {

std::mutex& crashHookMutex()
{
    static std::mutex m;
    return m;
}

std::function<void()>& crashHook()
{
    static std::function<void()> hook;
    return hook;
}

bool& crashArmed()
{
    static bool armed = false;
    return armed;
}

void reportCancelled(const pf::Ref<RVLocalPreviewRequest>& request)
{
    pf::RunLoop::main().perform([request]() { request->notifyDelegateThatRequestCancelled(); });
}

} // namespace

RVLocalPreviewRequest::RVLocalPreviewRequest(const pf::Ref<RVRequestDelegate>& delegate,
                                             const pf::Ref<pf::Object>& info, Params params,
                                             const std::shared_ptr<RVLocalPreviewGenerator>& generator)
    : RVRequest(delegate, info), m_params(std::move(params)), m_generator(generator)
{
}

void RVLocalPreviewRequest::cancel()
{
    RVRequest::cancel();
    if (std::shared_ptr<RVLocalPreviewGenerator> g = m_generator.lock())
        g->cancelRequest(*this, false);
}

void RVLocalPreviewRequest::terminate()
{
    resetDelegate();
    RVRequest::cancel();
    if (std::shared_ptr<RVLocalPreviewGenerator> g = m_generator.lock())
        g->cancelRequest(*this, true);
}

RVLocalPreviewGenerator::RVLocalPreviewGenerator(std::shared_ptr<LocalFilePreviewHandlerFactory> factory,
                                                 std::shared_ptr<RVLocalPreviewCrasherDatabase> crasherDatabase)
    : m_factory(std::move(factory)), m_crashers(std::move(crasherDatabase))
{
}

RVLocalPreviewGenerator::~RVLocalPreviewGenerator()
{
    shutdown();
}

bool RVLocalPreviewGenerator::canHandleFileType(const std::string& fileType) const
{
    return m_factory && m_factory->canHandleFileType(fileType);
}

std::string RVLocalPreviewGenerator::versionString(const RVRepositoryItem& item)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.17g|%.17g|%llu|", item.fileCreationDate(), item.fileModificationDate(),
                  item.hasFileSize() ? static_cast<unsigned long long>(item.fileSize()) : 0ull);
    return buf + item.fileUTI();
}

pf::Ref<RVRequest> RVLocalPreviewGenerator::requestPreviewForItem(const pf::Ref<RVRepositoryItem>& item, float width,
                                                                  float height,
                                                                  const pf::Ref<RVRequestDelegate>& delegate,
                                                                  const pf::Ref<pf::Object>& info)
{
    RVLocalPreviewRequest::Params p;
    p.filePath = item->absolutePath();
    p.fileType = item->fileUTI();
    p.width = width, p.height = height;
    p.repositoryID = item->repositoryID();
    p.itemURI = item->itemURI();
    p.version = versionString(*item);
    return requestPreview(std::move(p), delegate, info);
}

pf::Ref<RVRequest> RVLocalPreviewGenerator::requestPreview(RVLocalPreviewRequest::Params params,
                                                           const pf::Ref<RVRequestDelegate>& delegate,
                                                           const pf::Ref<pf::Object>& info)
{
    pf::Ref<RVLocalPreviewRequest> request = pf::make<RVLocalPreviewRequest>(
        delegate, info, std::move(params),
        std::static_pointer_cast<RVLocalPreviewGenerator>(shared_from_this()));
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (m_ending)
        {
            reportCancelled(request);
            return request;
        }
        m_queue.push_back(request);
    }
    startThread();
    m_changed.notify_all();
    return request;
}

void RVLocalPreviewGenerator::startThread()
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_thread || m_ending)
        return;
    m_thread = pf::Thread::create([this](pf::Thread&) { work(); });
    m_thread->start();
}

void RVLocalPreviewGenerator::cancelRequest(RVLocalPreviewRequest& request, bool silently)
{
    pf::Ref<LocalFilePreviewHandler> handler;
    pf::Ref<RVLocalPreviewRequest> removed;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (m_current.get() == &request)
            handler = m_handler;
        else
            for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
                if (it->get() == &request)
                {
                    removed = *it;
                    m_queue.erase(it);
                    break;
                }
    }
    if (handler)
        handler->cancelIfPossible();
    if (removed && !silently)
        reportCancelled(removed);
}

void RVLocalPreviewGenerator::pause()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_paused = true;
}

void RVLocalPreviewGenerator::resume()
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_paused = false;
    }
    m_changed.notify_all();
}

size_t RVLocalPreviewGenerator::queuedCount() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_queue.size();
}

void RVLocalPreviewGenerator::shutdown()
{
    std::deque<pf::Ref<RVLocalPreviewRequest>> queued;
    pf::Ref<LocalFilePreviewHandler> handler;
    pf::Ref<pf::Thread> thread;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_ending = true;
        queued.swap(m_queue);
        handler = m_handler;
        thread = m_thread;
    }
    m_changed.notify_all();
    if (thread)
        thread->cancel();
    if (handler)
        handler->cancelIfPossible();
    for (const auto& r : queued)
        reportCancelled(r);
    if (thread)
        thread->join();
}

void RVLocalPreviewGenerator::crashNextHandlerCall(std::function<void()> onCrash)
{
    std::lock_guard<std::mutex> g(crashHookMutex());
    crashHook() = std::move(onCrash);
    crashArmed() = true;
}

void RVLocalPreviewGenerator::disarmCrash()
{
    std::lock_guard<std::mutex> g(crashHookMutex());
    crashHook() = nullptr;
    crashArmed() = false;
}

void RVLocalPreviewGenerator::work()
{
    for (;;)
    {
        pf::Ref<RVLocalPreviewRequest> request;
        {
            std::unique_lock<std::mutex> l(m_mutex);
            m_changed.wait(l, [this] { return m_ending || (!m_paused && !m_queue.empty()); });
            if (m_ending)
                return;
            request = m_queue.front();
            m_queue.pop_front();
            m_current = request;
        }
        const RVLocalPreviewRequest::Params& p = request->params();
        if (m_crashers && m_crashers->hasCrashed(p.repositoryID, p.itemURI, p.version))
        {
            const ZVError error = ZVError::errorWithDomain(
                LocalFilePreviewHandlerErrorDomain, 1004, PreviewLocalizedString(u"Preview generation error"),
                PreviewLocalizedString(u"Preview generation terminated in order to avoid application crash"));
            pf::RunLoop::main().perform([request, error]() { request->notifyDelegateThatRequestFailedWithError(error); });
            std::lock_guard<std::mutex> g(m_mutex);
            m_current.reset();
            continue;
        }
        if (m_crashers)
            m_crashers->recordStart(p.repositoryID, p.itemURI, p.version);
        pf::Ref<LocalFilePreviewHandler> handler;
        ZVError error;
        bool ending = false;
        try
        {
            std::lock_guard<std::mutex> g(m_mutex);
            // A shut-down that came first never meets this handler: it is not
            // run (a web handler would wait for the main thread, which waits
            // for this one).
            ending = m_ending;
            if (!ending)
            {
                handler = m_factory ? m_factory->createHandlerForFileType(p.fileType) : nullptr;
                m_handler = handler;
            }
        }
        catch (const CsException&)
        {
            handler.reset();
        }
        if (ending)
        {
            if (m_crashers)
                m_crashers->recordEnd();
            reportCancelled(request);
            std::lock_guard<std::mutex> g(m_mutex);
            m_current.reset();
            return;
        }
        {
            std::function<void()> onCrash;
            bool crash = false;
            {
                std::lock_guard<std::mutex> g(crashHookMutex());
                if (crashArmed() && handler)
                {
                    crash = true;
                    crashArmed() = false;
                    onCrash = std::move(crashHook());
                    crashHook() = nullptr;
                }
            }
            if (crash)
            {
                // As a crash in the handler would: the start stays recorded,
                // nothing more is done or reported.
                {
                    std::lock_guard<std::mutex> g(m_mutex);
                    m_handler.reset();
                    m_current.reset();
                    m_ending = true;
                }
                if (onCrash)
                    pf::RunLoop::main().perform(onCrash);
                return;
            }
        }
        pf::ImageRef image;
        if (handler)
            image = handler->generatePreviewForFileOfSizeError(p.filePath, p.width, p.height, &error);
        else
            error = ZVError::errorWithDomain(LocalFilePreviewHandlerErrorDomain, 1001,
                                             std::u16string(u"Preview Generation Error"),
                                             std::u16string(u"Cannot create handler for unsupported file type"));
        if (image)
        {
            pf::Ref<pf::Object> response = pf::make<RVImageResponse>(image);
            pf::RunLoop::main().perform([request, response]() {
                request->setResponse(response);
                request->notifyDelegateThatRequestSucceeded();
            });
        }
        else if (error.domain == LocalFilePreviewHandlerErrorDomain && error.code == LocalFilePreviewHandlerErrorCanceled)
            reportCancelled(request);
        else
            pf::RunLoop::main().perform(
                [request, error]() { request->notifyDelegateThatRequestFailedWithError(error); });
        if (m_crashers)
            m_crashers->recordEnd();
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_handler.reset();
            m_current.reset();
        }
        handler.reset();
    }
}
