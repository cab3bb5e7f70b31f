#pragma once
// The word processor's progress sink for a load or a save: the filter's
// reports go to the screen's progress dialog on the main thread, and a
// cancelled load or save thread is stopped at the filter's next report.
#include "engines/wordprocessing/filters/iSCRFilter.h"

#include <atomic>
#include <cstdint>

class ProgressDialogProtocol;

namespace ORX {
namespace SC_App {

class ProgressObject : public ORX::Scribent_Symbian::iSCRFilter::iSCRFilterProgress
{
public:
    // dialog is not retained; null for none.
    explicit ProgressObject(ProgressDialogProtocol* dialog) : m_dialog(dialog) {}

    // CsException 0 when the calling thread is cancelled (before anything
    // is shown); else the dialog shows percent / 100, unclamped, on the main
    // thread when it differs from the last one reported. A work thread does
    // not wait for it.
    void Update(uint32_t percent) override;
    // The dialog's status line becomes the message, on the main thread.
    void Warn(const CsString& message) override;

private:
    ProgressDialogProtocol* m_dialog;
    std::atomic<uint32_t> m_lastShown{~0u}; // none yet
};

} // namespace SC_App
} // namespace ORX
