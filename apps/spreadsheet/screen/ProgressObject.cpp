#include "apps/spreadsheet/screen/ProgressObject.h"

#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex g_holdMutex;
std::condition_variable g_holdChanged;
bool g_hold = false;
bool g_holdWritten = false;
// The threads waiting at a hold (null: an operation's worker, which is no
// pf::Thread and cannot be cancelled), with the hold they wait at.
std::vector<std::pair<pf::Thread*, const bool*>> g_heldThreads;

bool currentThreadCancelled()
{
    pf::Thread* t = pf::Thread::current();
    return t && t->isCancelled();
}

} // namespace

void ProgressObject::setHold(bool hold)
{
    {
        std::lock_guard<std::mutex> l(g_holdMutex);
        g_hold = hold;
    }
    g_holdChanged.notify_all();
}

bool ProgressObject::hold()
{
    std::lock_guard<std::mutex> l(g_holdMutex);
    return g_hold;
}

int ProgressObject::heldCount()
{
    // A thread whose hold has ended, or that has been cancelled, leaves the
    // hold at once: it counts as running, so that a script waits for its end.
    std::lock_guard<std::mutex> l(g_holdMutex);
    int n = 0;
    for (const auto& held : g_heldThreads)
        if (*held.second && !(held.first && held.first->isCancelled()))
            ++n;
    return n;
}

namespace {

void waitWhile(const bool& flag)
{
    std::unique_lock<std::mutex> l(g_holdMutex);
    if (!flag || currentThreadCancelled())
        return;
    const std::pair<pf::Thread*, const bool*> self{pf::Thread::current(), &flag};
    g_heldThreads.push_back(self);
    // The cancel flag is no condition of the lock: it is looked at often.
    while (flag && !currentThreadCancelled())
        g_holdChanged.wait_for(l, std::chrono::milliseconds(2));
    g_heldThreads.erase(std::find(g_heldThreads.begin(), g_heldThreads.end(), self));
}

} // namespace

void ProgressObject::waitWhileHeld()
{
    waitWhile(g_hold);
}

void ProgressObject::setHoldWritten(bool hold)
{
    {
        std::lock_guard<std::mutex> l(g_holdMutex);
        g_holdWritten = hold;
    }
    g_holdChanged.notify_all();
}

void ProgressObject::waitWhileHeldWritten()
{
    waitWhile(g_holdWritten);
}

void ProgressObject::Update(unsigned int percent)
{
    waitWhileHeld();
    if (currentThreadCancelled())
        throw CsException(0);
    ProgressDialogProtocol* dialog = dynamic_cast<ProgressDialogProtocol*>(m_dialog.get());
    if (!dialog)
        return;
    // The filters report far more often than the percentage changes (a
    // workbook: every block of rows): only a new value goes to the dialog,
    // and a work thread goes on at once instead of waiting for the main
    // thread's next turn each time. The values reach the dialog in order,
    // before whatever the thread hands the main thread after them.
    const unsigned shown = std::min(100u, percent);
    if (m_lastShown.exchange(shown) == shown)
        return;
    const double fraction = shown / 100.0;
    if (pf::RunLoop::isMainThread())
    {
        dialog->setPercentComplete(fraction);
        return;
    }
    pf::Ref<pf::Object> keep = m_dialog;
    pf::RunLoop::main().perform([keep, dialog, fraction] { dialog->setPercentComplete(fraction); });
}

void ProgressObject::Warn(const ORX::zvstring& text)
{
    ProgressDialogProtocol* dialog = dynamic_cast<ProgressDialogProtocol*>(m_dialog.get());
    if (!dialog)
        return;
    const std::u16string message(text.begin(), text.end());
    ORX::TB_App::PerformOnMainThread([dialog, &message] { dialog->setStatusMessage(message); }, true);
}
