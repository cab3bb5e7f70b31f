/*
 * Turns a web document into a picture with two threads: the calling thread blocks on a condition
 * lock while the main thread loads an off-screen view and captures it.
 * generatePreviewForFileOfSizeError sets up the shared fields, queues initWebView and a timeout,
 * and sleeps. A finished load, a failed one, the timeout and a cancellation all lead to
 * releaseWaiter, which wakes it once. m_mutex guards the fields both threads use; the view belongs
 * to the main thread, so the generating call must not be made there.
 */
#include "apps/shell/preview/HtmlFilePreviewHandler.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ShellText.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"

LocalFilePreviewHandlerClassRef HtmlFilePreviewHandler::handlerClass()
{
    static const LocalFilePreviewHandlerClassRef cls = std::make_shared<LocalFilePreviewHandlerClass>(
        LocalFilePreviewHandlerClass{"HtmlFilePreviewHandler", &HtmlFilePreviewHandler::createInstance});
    return cls;
}

pf::Ref<LocalFilePreviewHandler> HtmlFilePreviewHandler::createInstance()
{
    return pf::make<HtmlFilePreviewHandler>();
}

HtmlFilePreviewHandler::~HtmlFilePreviewHandler()
{
    // The last owner may be a main-thread task that already tore the view
    // down; a view left here belongs to the main thread.
    if (m_webview)
    {
        pf::Ref<pf::WebView> view = std::move(m_webview);
        pf::RunLoop::main().perform([view]() mutable { view.reset(); });
    }
}

std::shared_ptr<HtmlFilePreviewHandler> HtmlFilePreviewHandler::self()
{
    return std::static_pointer_cast<HtmlFilePreviewHandler>(shared_from_this());
}

std::optional<ZVError> HtmlFilePreviewHandler::error() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_error;
}

pf::ImageRef HtmlFilePreviewHandler::image() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_image;
}

void HtmlFilePreviewHandler::recordError(const ZVError& e)
{
    std::lock_guard<std::mutex> g(m_mutex);
    // The first error stands: the timeout, for one, records its own before stopping the load, and
    // a failure reported because of the stop cannot replace it.
    if (!m_error)
        m_error = e;
}

void HtmlFilePreviewHandler::releaseWaiter()
{
    std::shared_ptr<pf::ConditionLock> lock;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (m_released)
            return;
        m_released = true;
        // Copied out so that the condition lock outlives the woken thread's reset of
        // m_webViewLock, and so that m_mutex is not held while it is taken.
        lock = m_webViewLock;
    }
    if (lock)
    {
        lock->lock();
        lock->unlockWithCondition(1);
    }
}

pf::ImageRef HtmlFilePreviewHandler::generatePreviewForFileOfSizeError(const std::string& path, float width,
                                                                       float height, ZVError* error)
{
    std::shared_ptr<pf::ConditionLock> lock = std::make_shared<pf::ConditionLock>(0);
    unsigned generation;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // The flag is not cleared again, so a cancelled handler refuses later generations as well.
        if (m_cancelRequested)
        {
            // Cancelled before it began (the generator's shut-down, which
            // waits for this thread on the main thread): no view is made.
            if (error)
            {
                *error = ZVError();
                error->domain = LocalFilePreviewHandlerErrorDomain;
                error->code = LocalFilePreviewHandlerErrorCanceled;
            }
            return nullptr;
        }
        m_filePath = path;
        m_width = width, m_height = height;
        m_error.reset();
        m_image.reset();
        m_webViewLock = lock;
        m_released = false;
        // Lets a late timeout recognise its own generation: if the first ends after 2 seconds and
        // a second starts, the first timer fires at 30, compares 1 with 2 and leaves the second
        // alone.
        generation = ++m_generation;
    }
    std::shared_ptr<HtmlFilePreviewHandler> me = self();
    pf::RunLoop::main().perform([me]() { me->initWebView(); });
    // The view's load times out on the main thread's clock.
    std::weak_ptr<HtmlFilePreviewHandler> weak = me;
    // Holds the handler weakly, so that a pending timer does not keep a finished one alive for 30
    // seconds.
    pf::RunLoop::main().performAfter(kLoadTimeout, [weak, generation]() {
        std::shared_ptr<HtmlFilePreviewHandler> me = weak.lock();
        if (!me)
            return;
        {
            std::lock_guard<std::mutex> g(me->m_mutex);
            if (me->m_generation != generation || me->m_released)
                return;
        }
        me->recordError(LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorRenderingPreview,
                                                     u"Cannot capture webpage preview"));
        if (me->m_webview)
            me->m_webview->stopLoading();
        me->shutdownWebView();
    });
    // Sleeps until releaseWaiter changes the condition from 0 to 1. The lock protects no data, so
    // it is given back at once.
    lock->lockWhenCondition(1);
    lock->unlock();

    std::optional<ZVError> outcome;
    pf::ImageRef captured;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_webViewLock.reset();
        m_filePath.clear();
        outcome = m_error;
        captured = m_image;
        m_error.reset();
        m_image.reset();
    }
    // A picture wins over an error recorded meanwhile. With neither, as when the view shows no
    // document, the general rendering error is returned.
    if (!captured && error)
        *error = outcome ? *outcome
                         : LocalFilePreviewHandlerError(LocalFilePreviewHandlerErrorRenderingPreview,
                                                        u"Cannot capture webpage preview");
    return captured;
}

void HtmlFilePreviewHandler::initWebView()
{
    std::string path;
    float width, height;
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // An outcome already reached, such as a cancellation, leaves the path empty, so no view is
        // made and the waiter is released.
        if (m_error || m_released)
            path.clear();
        else
            path = m_filePath;
        width = m_width, height = m_height;
    }
    if (path.empty())
    {
        shutdownWebView();
        return;
    }
    m_webview = pf::make<pf::WebView>();
    m_webview->setFrame(pg::Rect{0, 0, double(width), double(height)});
    m_webview->setDelegate(pf::Weak<pf::WebViewDelegate>(std::shared_ptr<pf::WebViewDelegate>(self())));
    m_webview->setScalesPageToFit(true);
    m_webview->loadRequest(shell_text::utf16("file://" + path));
}

void HtmlFilePreviewHandler::webViewDidFinishLoad(pf::WebView& view)
{
    if (&view != m_webview.get())
        return;
    // A kind the view cannot show is no picture of the document.
    if (view.showsDocument())
    {
        view.layoutIfNeeded();
        pf::ImageRef captured = UIViewExtensions::captureToImage(view);
        // The capture runs before the mutex is taken, so a cancellation need not wait for it; if
        // one released the waiter meanwhile, the picture is dropped.
        std::lock_guard<std::mutex> g(m_mutex);
        if (!m_released)
            m_image = captured;
    }
    shutdownWebView();
}

void HtmlFilePreviewHandler::webViewDidFailLoad(pf::WebView& view, const pf::WebError& e)
{
    if (&view != m_webview.get())
        return;
    ZVError error;
    error.domain = e.domain;
    error.code = e.code;
    if (!e.description.empty())
        error = ZVError::errorWithDomain(e.domain, e.code, e.description, std::nullopt);
    // Recorded before the shutdown, which wakes the thread that reads it.
    recordError(error);
    shutdownWebView();
}

void HtmlFilePreviewHandler::shutdownWebView()
{
    if (m_webview)
    {
        // Detached first: later reports of the same load are not seen.
        m_webview->setDelegate(pf::Weak<pf::WebViewDelegate>());
        m_webview.reset();
    }
    releaseWaiter();
}

void HtmlFilePreviewHandler::cancelWebView()
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (!m_error && !m_image)
        {
            ZVError cancelled;
            cancelled.domain = LocalFilePreviewHandlerErrorDomain;
            cancelled.code = LocalFilePreviewHandlerErrorCanceled;
            m_error = cancelled;
        }
    }
    // Without a view nothing is left to stop: if initWebView has yet to run, it finds the recorded
    // error and releases the waiter itself.
    if (m_webview)
    {
        m_webview->stopLoading();
        shutdownWebView();
    }
}

void HtmlFilePreviewHandler::cancelIfPossible()
{
    // Recorded and released here, under the lock, so that a thread waiting
    // for this generation (the generator's shut-down) never waits for the
    // main thread; the view goes on the main thread.
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // Set ahead of the m_released test, which is true while no generation runs, so that an
        // early cancellation still counts.
        m_cancelRequested = true;
        if (m_released)
            return;
        if (!m_error && !m_image)
        {
            ZVError cancelled;
            cancelled.domain = LocalFilePreviewHandlerErrorDomain;
            cancelled.code = LocalFilePreviewHandlerErrorCanceled;
            m_error = cancelled;
        }
    }
    // Outside the block above because it locks m_mutex itself, and std::mutex is not recursive.
    releaseWaiter();
    std::shared_ptr<HtmlFilePreviewHandler> me = self();
    pf::RunLoop::main().perform([me]() { me->cancelWebView(); });
}
