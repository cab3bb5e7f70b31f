#include "apps/wordprocessor/core/Document/ProgressObject.h"

#include "apps/shell/navigation/ProgressAlertController.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <string>

namespace ORX {
namespace SC_App {

void ProgressObject::Update(uint32_t percent)
{
    if (pf::Thread* thread = pf::Thread::current(); thread && thread->isCancelled())
        throw CsException(0);
    if (!m_dialog)
        return;
    // A filter reports far more often than the percentage changes: only a
    // new value goes to the dialog, and a work thread goes on at once
    // instead of waiting for the main thread's next turn each time. The
    // values reach the dialog in order, before whatever the thread hands
    // the main thread after them.
    if (m_lastShown.exchange(percent) == percent)
        return;
    const float value = static_cast<float>(percent / 100.0);
    ProgressDialogProtocol* dialog = m_dialog;
    if (pf::RunLoop::isMainThread())
        dialog->setPercentComplete(value);
    else
        pf::RunLoop::main().perform([dialog, value] { dialog->setPercentComplete(value); });
}

void ProgressObject::Warn(const CsString& message)
{
    if (!m_dialog)
        return;
    const std::u16string text = message.m_pBuffer
                                    ? std::u16string(reinterpret_cast<const char16_t*>(message.m_pBuffer),
                                                     message.m_ulCount)
                                    : std::u16string();
    ProgressDialogProtocol* dialog = m_dialog;
    pf::RunLoop::main().performAndWait([dialog, &text] { dialog->setStatusMessage(text); });
}

} // namespace SC_App
} // namespace ORX
