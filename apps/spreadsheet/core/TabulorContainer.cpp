#include "apps/spreadsheet/core/TabulorContainer.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

namespace ORX {
namespace TB_App {

namespace {

// The work lock the calling thread holds through TabulorWorkLock, and how
// many times.
thread_local pf::RecursiveLock* t_heldLock = nullptr;
thread_local int t_heldDepth = 0;

// Where the call that runs now on the main thread came from (main thread
// only): "main" for a direct call, else the caller's thread and how.
const char* g_origin = "main";

const char* threadName()
{
    return pf::RunLoop::isMainThread() ? "main" : "queue";
}

void runWithOrigin(const std::function<void()>& fn, const char* origin)
{
    const char* outer = g_origin;
    g_origin = origin;
    try
    {
        fn();
    }
    catch (...)
    {
        g_origin = outer;
        throw;
    }
    g_origin = outer;
}

} // namespace

void PerformOnMainThread(const std::function<void()>& fn, bool wait)
{
    const bool onMain = pf::RunLoop::isMainThread();
    if (wait && onMain)
    {
        fn();
        return;
    }
    if (!wait)
    {
        const char* origin = onMain ? "main posted" : "queue posted";
        pf::RunLoop::main().perform([fn, origin] { runWithOrigin(fn, origin); });
        return;
    }
    // Off the main thread, waiting: the main thread may need the work lock
    // to draw before it gets to fn, so every level of it goes meanwhile.
    pf::RecursiveLock* lock = t_heldLock;
    const int depth = t_heldDepth;
    for (int i = 0; i < depth; ++i)
        lock->unlock();
    struct Retake
    {
        pf::RecursiveLock* lock;
        int depth;
        ~Retake()
        {
            for (int i = 0; i < depth; ++i)
                lock->lock();
        }
    } retake{lock, depth};
    pf::RunLoop::main().performAndWait([&fn] { runWithOrigin(fn, "queue waited"); });
}

void PerformOnContainer(TabulorContainer* container, const std::function<void(TabulorContainer&)>& fn, bool wait)
{
    if (!container)
        return;
    if (wait)
    {
        PerformOnMainThread([container, &fn] { fn(*container); }, true);
        return;
    }
    std::shared_ptr<bool> alive = container->aliveFlag();
    PerformOnMainThread(
        [container, fn, alive] {
            if (*alive)
                fn(*container);
        },
        false);
}

void PerformOnSheetView(TabulorContainer* container, const std::function<void(TabulorSheetView&)>& fn, bool wait)
{
    PerformOnContainer(
        container,
        [fn](TabulorContainer& c) {
            if (TabulorSheetView* view = c.sheetView())
                fn(*view);
        },
        wait);
}

TabulorWorkLock::TabulorWorkLock(pf::RecursiveLock& lock) : m_lock(lock), m_tracked(false)
{
    m_lock.lock();
    // One work lock per thread is let go while it waits; a second,
    // different one would stay held (no operation takes two).
    if (!t_heldLock || t_heldLock == &m_lock)
    {
        t_heldLock = &m_lock;
        ++t_heldDepth;
        m_tracked = true;
    }
}

TabulorWorkLock::~TabulorWorkLock()
{
    if (m_tracked && --t_heldDepth == 0)
        t_heldLock = nullptr;
    m_lock.unlock();
}

RecordingContainer::~RecordingContainer() {}

void RecordingContainer::CalcColsPositions(unsigned short column)
{
    record("sheetView.CalcColsPositions:" + std::to_string(column));
}

void RecordingContainer::CalcRowsPositions(unsigned short top, unsigned short bottom)
{
    record("sheetView.CalcRowsPositions:" + std::to_string(top) + ":" + std::to_string(bottom));
}

std::vector<std::string> RecordingContainer::takeCalls()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
}

void RecordingContainer::setSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_sink = std::move(sink);
}

void TabulorContainer::showAlert(const std::u16string& title, const std::u16string& message,
                                 const std::u16string& button)
{
    pf::Ref<ZVAlertView> alert = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(), button,
                                                       std::vector<std::u16string>());
    alert->show();
}

void RecordingContainer::showAlert(const std::u16string& title, const std::u16string& message,
                                   const std::u16string&)
{
    using zvplatform::utf::Utf16ToUtf8;
    record("alert \"" + Utf16ToUtf8(title) + "\" \"" + Utf16ToUtf8(message) + "\"");
}

void RecordingContainer::record(const std::string& call)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.push_back(call);
        sink = m_sink;
    }
    if (sink)
    {
        std::string line = call + " " + threadName();
        if (pf::RunLoop::isMainThread() && std::string(g_origin) != "main")
            line += std::string(" <- ") + g_origin;
        sink(line);
    }
}

} // namespace TB_App
} // namespace ORX
