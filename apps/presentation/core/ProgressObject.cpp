/*
 * Passes reports from a working filter to the receiver by running a closure on the main run loop
 * and waiting for it. Fractions are first turned into whole percentages and take the same path
 * through Update, so they notice cancellation too; Warn does not look for it.
 */
#include "apps/presentation/core/ProgressObject.h"

#include <climits>

#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

namespace ORX {
namespace PZ_App {

void PZ_ProgressUpdater::updateProgress(double fraction)
{
    const double percent = fraction * 100.0;
    unsigned int whole = 0;
    // Converting a double outside the target's range is undefined in C++, so large values are
    // capped before the cast.
    if (percent >= double(UINT_MAX))
        whole = UINT_MAX;
    else if (percent > 0) // also false for NaN
        whole = static_cast<unsigned int>(percent);
    m_owner->Update(whole);
}

ProgressObject::ProgressObject(ProgressReceiver* receiver) : m_receiver(receiver), m_updater(*this) {}

void ProgressObject::Update(unsigned int percentage)
{
    // Cancelling the work thread ends its load or save at the next report,
    // whether anybody watches or not.
    const pf::Thread* thread = pf::Thread::current();
    if (thread && thread->isCancelled())
        throw CsException(0);
    if (!m_receiver)
        return;
    ProgressReceiver* receiver = m_receiver;
    const float fraction = float(percentage) / 100.0f;
    pf::RunLoop::main().performAndWait([receiver, fraction] { receiver->setPercentComplete(fraction); });
}

void ProgressObject::Warn(const CsString& message)
{
    if (!m_receiver)
        return;
    std::u16string text;
    if (message.m_pBuffer)
        text.assign(reinterpret_cast<const char16_t*>(message.m_pBuffer), message.m_ulCount);
    ProgressReceiver* receiver = m_receiver;
    // The text can be captured by reference because the caller waits here until the closure has
    // run.
    pf::RunLoop::main().performAndWait([receiver, &text] { receiver->setStatusMessage(text); });
}

} // namespace PZ_App
} // namespace ORX
