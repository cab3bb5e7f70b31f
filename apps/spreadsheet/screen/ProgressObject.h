#pragma once
// The spreadsheet screen's progress sink during a load or a save: the
// shell's progress dialog shows the engine's percentage and status texts; a
// cancelled work thread ends the filter's work by throwing CsException 0
// from the next report.
#include "engines/spreadsheet/workbook/iTblFilter.h"
#include "platform/runtime/PfObject.h"

#include <atomic>

class ProgressObject : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    // The dialog (an object of ProgressDialogProtocol, or null) is held so
    // that a report never reaches a gone one.
    explicit ProgressObject(pf::Ref<pf::Object> dialog) : m_dialog(std::move(dialog)) {}

    // Throws CsException 0 when the calling thread has been cancelled;
    // otherwise the dialog's completion becomes percent / 100 (at most 1)
    // on the main thread when it differs from the last one reported; a
    // work thread does not wait for it.
    void Update(unsigned int percent) override;
    // The dialog's status line becomes the text, on the main thread.
    void Warn(const ORX::zvstring& text) override;

    // Work held by a script (zelvane app-run's "sheet hold"): a load or save
    // that reports progress while the hold is on waits at that report until
    // the hold ends or its thread is cancelled.
    static void setHold(bool hold);
    static bool hold();
    // Whether a thread waits at the hold now.
    static int heldCount();
    // Waits while the hold is on and the current thread is not cancelled.
    static void waitWhileHeld();
    // The same for the moment a save has written its file ("sheet hold
    // written"): a save reaching it waits there.
    static void setHoldWritten(bool hold);
    static void waitWhileHeldWritten();

private:
    pf::Ref<pf::Object> m_dialog;
    std::atomic<unsigned> m_lastShown{~0u}; // none yet
};
