// How the presentation screen writes its document: saves the shell or the
// application's leaving asks for, on the work thread; the one-shot
// autosave timer and its postponement while the user interacts; export on
// its own thread; the alerts of failed saves. Every write goes through
// PrezmoDocument::SaveFile, which writes beside the target and renames, so
// that a failed save leaves the old file as it was.
#include "apps/presentation/gui/screen/PrezmoViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/core/ProgressObject.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/runtime/PfValue.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>


namespace prezmo_screen {
extern std::atomic<int> g_heldOperations;
extern std::atomic<bool> g_saveHold;
std::shared_ptr<void> countWork();
std::string utf8(const std::u16string& s);
} // namespace prezmo_screen

using namespace prezmo_screen;

namespace {

const char* const kSavingInteractionNotification = "ChangeUserInteractionStateNotification";

bool prezSaveFileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* prezSaveStatusWord(int code)
{
    return code == 0 ? "done" : code == 1 ? "failed" : "cancelled";
}

// The file as it is, written beside the target and renamed over it.
bool prezCopyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    const bool copied = ORX::saveBeside(to, [in](FILE* out) {
        std::vector<char> buffer(1 << 16);
        size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            if (std::fwrite(buffer.data(), 1, n, out) != n)
                return false;
        return !std::ferror(in);
    });
    std::fclose(in);
    return copied;
}

} // namespace

// -- Save ---------------------------------------------------------------------------------------

void PrezmoViewController::safeSaveFile()
{
    if (m_isInSavingState || m_isInExportingState)
        return;
    m_saveDocumentType = ZVUniversalTypes::sharedTypes().preferredTypeForTag(
        ZVLowerPathExtension(saveDocumentPath()), kUTTagClassFilenameExtension);
    // The platform's devices all run work in the background.
    saveDocument(saveDocumentPath(), true);
}

void PrezmoViewController::saveDocument(const std::string& path, bool inThread)
{
    // Held until saveFileFinished has handled the result: two saves never
    // overlap. Every caller checks isInSavingState first, so the main thread
    // never waits here; a save asked for meanwhile is not made.
    if (!m_saveLock->tryLock())
        return;
    m_isInSavingState = true;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this, pf::Value(pf::Value::Dictionary{}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    std::shared_ptr<void> work = countWork();
    auto body = [path](PrezmoViewController& self, bool threaded) {
        int code = kSaveFailed;
        const bool started = self.saveOperationShouldStart(threaded);
        if (started)
        {
            code = self.saveFileToPath(path);
            pf::RunLoop::main().performAndWait([&] {
                self.m_workThread.reset();
                self.saveOperationFinished(code);
            });
        }
        self.m_isInSavingState = false;
        if (started)
            self.m_workThreadLock->unlock();
        else
        {
            // Nothing was saved, no result handled: the next save may run.
            pf::RunLoop::main().performAndWait([&] { self.m_saveLock->unlock(); });
        }
        pf::RunLoop::main().performAndWait([&] {
            pf::NotificationCenter::defaultCenter().post(kSavingInteractionNotification);
            self.retryShellSaveRequest();
        });
    };
    if (!inThread)
    {
        body(*this, false);
        return;
    }
    // The thread keeps the screen alive and lets it go on the main thread.
    auto keep = std::make_shared<pf::Ref<PrezmoViewController>>(
        std::static_pointer_cast<PrezmoViewController>(shared_from_this()));
    m_workThread = pf::Thread::create([keep, body, work](pf::Thread&) mutable {
        pf::Ref<PrezmoViewController> self = std::move(*keep);
        body(*self, true);
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

bool PrezmoViewController::saveOperationShouldStart(bool inThread)
{
    // Queued edits finish first; on the calling thread a busy lock gives up.
    if (inThread)
        m_workThreadLock->lock();
    else if (!m_workThreadLock->tryLock())
        return false;
    // The selection as it is now comes back once the result is handled.
    pf::RunLoop::main().performAndWait([this] {
        m_uiState = std::make_unique<ORX::PZ_App::ViewedUiState>(*m_controller);
        if (m_pointView)
            m_pointView->hideClipboardUI();
    });
    return true;
}

int PrezmoViewController::saveFileToPath(const std::string& path)
{
    pf::RunLoop::main().performAndWait([this] { showProgressDialog(PrezmoLocalizedString(u"Saving...")); });
    std::shared_ptr<ORX::PZ_App::ProgressObject> progress = m_progressObject;
    pf::Thread* current = pf::Thread::current();
    if (g_saveHold)
    {
        ++g_heldOperations;
        // A cancel meanwhile takes effect at the save's first report.
        while (g_saveHold)
            pf::Thread::sleepFor(0.001);
        --g_heldOperations;
    }
    // A type the suite only reads is saved in the type it is saved in
    // (a .pptx as a .ppt), whatever type the caller named.
    const std::string saveType =
        m_saveDocumentType.empty() ? m_saveDocumentType
                                   : ZVUniversalTypes::sharedTypes().savedTypeForType(m_saveDocumentType);
    // The file opened (the template for a new presentation) gives what the
    // model does not hold.
    const std::string source = localDocumentFilePath();
    int code = kSaved;
    std::u16string message;
    bool written = false;
    ORX::SaveFailure failure;
    try
    {
        int32_t filterCode = -1;
        written = !path.empty() && progress &&
                  m_document->SaveFile(path, source, *progress, &message, saveType, &failure, &filterCode);
        if (!written)
            code = filterCode == 0 ? kSaveCancelled : kSaveFailed;
    }
    catch (const CsException& e)
    {
        code = e.m_code == 0 ? kSaveCancelled : kSaveFailed;
    }
    catch (...)
    {
        code = kSaveFailed;
    }
    // A cancel that comes once the file is written changes nothing.
    if (!written && current && current->isCancelled())
        code = kSaveCancelled;
    pf::RunLoop::main().performAndWait([&] {
        if (written)
        {
            // The shell has not yet taken these changes over.
            if (m_controller->IsDirty())
                m_fileHasChanged = true;
            m_controller->SetDirty(false);
            if (m_pointView)
                m_pointView->showClipboardUIIfNeeded();
        }
        tellEdit("save " + path + " status=" + std::to_string(code) +
                 " type=" + (saveType.empty() ? std::string("-") : saveType));
        m_saveFailure = written ? ORX::SaveFailure() : failure;
        if (written && !message.empty())
        {
            // Saved without what only a file another program wrote over held.
            m_shownAlert = screenAlert(std::u16string(), message, PrezmoLocalizedString(u"OK"), false);
            static_cast<ZVAlertView&>(*m_shownAlert).show();
        }
        saveFileFinished(code);
    });
    return code;
}

void PrezmoViewController::saveFileFinished(int code)
{
    dismissProgressDialog();
    ShellLog::line(std::string("viewer: ") + className() + " saved, " + prezSaveStatusWord(code));
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    const bool byShell = m_saveWasStartedByApplication;
    const bool byTimer = m_autoSaveTimerWasFired;
    const bool fileThere = prezSaveFileExists(saveDocumentPath());
    if (code == kSaved)
    {
        if (byTimer)
        {
            m_controller->UpdateUiState();
            m_autoSaveTimerWasFired = false;
            enableAutoSave();
        }
        else
        {
            if (byShell && shell)
                shell->documentViewerSaveDidFinish(*this);
            if (appWillTerminate())
                saveState();
        }
    }
    else if (code == kSaveFailed)
    {
        if (byTimer)
        {
            disableAutoSave();
            // Why, when the file could not be written, after the first sentence.
            const std::u16string reason = ZVSaveFailureReason(m_saveFailure);
            const std::u16string text =
                reason.empty()
                    ? PrezmoLocalizedString(fileThere ? u"Can't save the file. We recommend you exit file editor to "
                                                        u"be able to restore last succesful autosave."
                                                      : u"Can't save the file. We recommend you exit file editor.")
                    : PrezmoLocalizedFormat(fileThere ? u"Can't save the file. %@ We recommend you exit file editor "
                                                        u"to be able to restore last succesful autosave."
                                                      : u"Can't save the file. %@ We recommend you exit file editor.",
                                            reason);
            m_saveFileAlertView = screenAlert(PrezmoLocalizedString(u"Error"), text, PrezmoLocalizedString(u"OK"), true);
            m_saveFailureAskedShell = false;
            static_cast<ZVAlertView&>(*m_saveFileAlertView).show();
        }
        else if (byShell)
        {
            const std::u16string title = PrezmoLocalizedString(u"Confirmation");
            // The question says why the save failed, when the file could
            // not be written.
            const std::u16string reason = ZVSaveFailureReason(m_saveFailure);
            const std::u16string text =
                reason.empty()
                    ? PrezmoLocalizedString(fileThere ? u"File cannot be saved. Would you like to replace it with last "
                                                        u"automatically saved copy?"
                                                      : u"File cannot be saved and modified data will be lost. Would "
                                                        u"you like to exit?")
                    : PrezmoLocalizedFormat(fileThere ? u"File cannot be saved. %@ Would you like to replace it with "
                                                        u"last automatically saved copy?"
                                                      : u"File cannot be saved. %@ Modified data will be lost. Would "
                                                        u"you like to exit?",
                                            reason);
            m_saveFileAlertView = screenAlert(title, text, PrezmoLocalizedString(u"NO"), true,
                                              std::vector<std::u16string>{PrezmoLocalizedString(u"YES")});
            m_saveFailureAskedShell = true;
            static_cast<ZVAlertView&>(*m_saveFileAlertView).show();
        }
    }
    else if (code == kSaveCancelled)
    {
        if (byTimer)
        {
            m_autoSaveTimerWasFired = false;
            enableAutoSave();
        }
    }
    m_saveWasStartedByApplication = false;
    m_saveLock->unlock();
}

void PrezmoViewController::saveFailureAlertClicked(int index)
{
    m_saveFileAlertView.reset();
    const bool askedShell = m_saveFailureAskedShell;
    m_saveFailureAskedShell = false;
    if (!askedShell || viewerDestroyed())
        return;
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    if (!shell)
        return;
    if (index == 0)
    {
        // "NO": the editor stays open with the changes.
        shell->documentViewerWantsCancelSaving(*this);
        return;
    }
    // "YES": the last saved file is kept; with none at the save path, the
    // file opened goes there. The shell then closes as after a save.
    const std::string target = saveDocumentPath();
    if (!prezSaveFileExists(target) && !prezCopyFile(localDocumentFilePath(), target))
    {
        ShellLog::line("viewer: the last saved copy could not be put back");
        shell->documentViewerWantsCancelSaving(*this);
        return;
    }
    m_controller->SetDirty(false);
    shell->documentViewerSaveDidFinish(*this);
}

void PrezmoViewController::saveOperationFinished(int code)
{
    (void)code;
    if (m_uiState)
    {
        m_controller->SetUiState(*m_uiState);
        m_uiState.reset();
    }
    m_controller->UpdateUiState();
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(false);
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    if (shell && shell->documentViewerFileProcessingDidFinish(*this))
    {
        resetDirty();
        shell->documentViewerWantsCancelSaving(*this);
        shell->documentViewerWantsClose(*this);
    }
    if (m_pointView)
        m_pointView->redraw();
}

// -- Autosave -----------------------------------------------------------------------------------

bool PrezmoViewController::isAutosaveEnabled() const
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    return !isUserInteractionInProgress() && !(slide && slide->shapeEditing());
}

void PrezmoViewController::enableAutoSave()
{
    if (!documentAutosaveDisabled())
        startAutoSaveTimer(kAutoSaveInterval);
    if (m_pointView)
        m_pointView->redraw();
}

void PrezmoViewController::disableAutoSave()
{
    stopAutoSaveTimer();
}

void PrezmoViewController::startAutoSaveTimer(double seconds)
{
    if (m_autoSaveTimer)
        return;
    m_autoSaveTimerWasFired = false;
    pf::Weak<PrezmoViewController> weak = std::static_pointer_cast<PrezmoViewController>(shared_from_this());
    m_autoSaveTimer = pf::Timer::scheduled(seconds, false, [weak](pf::Timer&) {
        if (pf::Ref<PrezmoViewController> self = weak.lock())
            self->autoSaveTimerFired(true);
    });
}

void PrezmoViewController::stopAutoSaveTimer()
{
    m_autoSaveTimerWasFired = false;
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    m_autoSaveTimer.reset();
}

void PrezmoViewController::autoSaveTimerFired(bool fromTimer)
{
    if (fromTimer)
    {
        m_saveDocumentType = ZVUniversalTypes::sharedTypes().preferredAutosaveTypeForTag(
            ZVLowerPathExtension(saveDocumentPath()), kUTTagClassFilenameExtension);
        m_autoSaveTimerWasFired = true;
        m_autoSaveTimer.reset();
    }
    const bool dirty = m_loaded && m_controller->IsDirty();
    const bool busy = m_workThread || m_isInSavingState || m_isInExportingState || !m_loaded;
    if (!busy && (dirty || (!fromTimer && m_fileHasChanged)) && isAutosaveEnabled())
    {
        m_isInSavingState = true;
        saveDocument(saveDocumentPath(), true);
        return;
    }
    if (fromTimer)
    {
        if (!m_isInSavingState)
        {
            // Postponed while dirty, the next round while clean.
            startAutoSaveTimer(dirty ? kAutoSaveRetryInterval : kAutoSaveInterval);
            tellEdit(std::string("autosave postponed ") + (dirty ? "3" : "300") + " s");
        }
        return;
    }
    if (!busy && !dirty && !m_fileHasChanged && isAutosaveEnabled())
    {
        // Nothing to save: the shell hears so at once.
        m_saveWasStartedByApplication = false;
        m_shellSaveRequestPending = false;
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->documentViewerSaveDidFinish(*this);
        return;
    }
    // Postponed: made when the interaction, the thread or the export ends.
    m_shellSaveRequestPending = true;
    tellEdit("shell save postponed");
}

void PrezmoViewController::retryShellSaveRequest()
{
    if (!m_shellSaveRequestPending || viewerDestroyed() || m_workThread || m_isInSavingState ||
        m_isInExportingState || !isAutosaveEnabled() || m_queuedOperations > 0)
        return;
    m_shellSaveRequestPending = false;
    m_saveWasStartedByApplication = true;
    autoSaveTimerFired(false);
}

void PrezmoViewController::autoSaveIfNeeded(bool)
{
    m_saveDocumentType = utf8(parameterText(u"DocumentViewerDocumentUTIKey"));
    m_saveWasStartedByApplication = true;
    m_shellSaveRequestPending = false;
    autoSaveTimerFired(false);
}

void PrezmoViewController::applicationWillTerminate(const pf::Notification& n)
{
    m_terminating = true;
    ZVViewController::applicationWillTerminate(n);
}

bool PrezmoViewController::waitForWorkBeforeTermination()
{
    // The main thread runs its loop (serving the waits of the queue and the
    // work threads) until the queued edits, a running save and an export
    // have ended and the work lock is free. Work a test holds is left
    // waiting: false then.
    pf::RunLoop& loop = pf::RunLoop::main();
    for (;;)
    {
        if (g_heldOperations > 0)
            return false;
        const bool busy = m_queuedOperations > 0 || m_workThread || m_exportThread || m_isInSavingState ||
                          m_isInExportingState;
        if (!busy && m_workThreadLock->tryLock())
        {
            m_workThreadLock->unlock();
            return true;
        }
        if (!loop.runOnce(0))
            pf::Thread::sleepFor(0.001);
    }
}

void PrezmoViewController::saveStateOnAppWillTerminate()
{
    if (m_terminating && m_loaded && !viewerDestroyed() && waitForWorkBeforeTermination())
    {
        // The process ends after this: the save is made on this thread,
        // never left to a thread that would not finish.
        m_saveWhenQueueEmpty = false;
        if (isDirty())
        {
            m_saveDocumentType = ZVUniversalTypes::sharedTypes().preferredTypeForTag(
                ZVLowerPathExtension(saveDocumentPath()), kUTTagClassFilenameExtension);
            saveDocument(saveDocumentPath(), false);
        }
        else
            saveState();
        return;
    }
    // A queued edit not yet done would make the document dirty after this
    // check: the save is made when the queue has run empty.
    if (m_loaded && m_queuedOperations > 0)
    {
        m_saveWhenQueueEmpty = true;
        return;
    }
    if (m_loaded && isDirty() && !m_workThread)
        safeSaveFile();
    else
        saveState();
}

void PrezmoViewController::queueRanEmpty()
{
    if (!m_saveWhenQueueEmpty || m_queuedOperations > 0)
        return;
    m_saveWhenQueueEmpty = false;
    if (appWillTerminate() && !viewerDestroyed())
        saveStateOnAppWillTerminate();
}

// -- Export -------------------------------------------------------------------------------------

void PrezmoViewController::exportDocumentToPathWithUti(const std::string& path, const std::string& uti)
{
    m_isInExportingState = true;
    m_exportDocumentUTI = uti;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this, pf::Value(pf::Value::Dictionary{}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    auto keep = std::make_shared<pf::Ref<PrezmoViewController>>(
        std::static_pointer_cast<PrezmoViewController>(shared_from_this()));
    std::shared_ptr<void> work = countWork();
    m_exportThread = pf::Thread::create([keep, path, uti, work](pf::Thread&) mutable {
        pf::Ref<PrezmoViewController> self = std::move(*keep);
        self->saveOperationShouldStart(true);
        const int code = self->exportFileToPathUType(path, uti);
        pf::RunLoop::main().performAndWait([&] {
            self->m_exportThread.reset();
            self->exportOperationFinished(code);
        });
        self->m_workThreadLock->unlock();
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_exportThread->start();
}

int PrezmoViewController::exportFileToPathUType(const std::string& path, const std::string& uti)
{
    // Only the 97-2003 presentation is written; a view-only document is
    // never written.
    int code = kSaved;
    const bool pptType = uti == kZVMSPowerpointPresentationType || uti == kZVMSPowerpointPresentationType1;
    if (!pptType || path.empty() || !m_fileCanBeEdited)
        code = kSaveFailed;
    else
    {
        ORX::PZ_App::ProgressObject progress(nullptr);
        std::u16string message;
        try
        {
            int32_t filterCode = -1;
            // A copy: the document's own file stays the one the next save
            // reads what the model does not hold from.
            if (!m_document->SaveFile(path, localDocumentFilePath(), progress, &message, kZVMSPowerpointPresentationType,
                                      nullptr, &filterCode, ORX::PZ_App::PrezmoDocument::SaveKind::Copy))
                code = filterCode == 0 ? kSaveCancelled : kSaveFailed;
        }
        catch (const CsException& e)
        {
            code = e.m_code == 0 ? kSaveCancelled : kSaveFailed;
        }
        catch (...)
        {
            code = kSaveFailed;
        }
    }
    pf::RunLoop::main().performAndWait(
        [&] { tellEdit("export " + path + " status=" + std::to_string(code) + " type=" + uti); });
    return code;
}

void PrezmoViewController::exportOperationFinished(int code)
{
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
    {
        tellEdit(code != kSaved ? "shell: export cancelled" : "shell: export finished " + m_exportDocumentUTI);
        if (code != kSaved)
            shell->documentViewerWantsCancelExporting(*this);
        else
            shell->documentViewerExportDidFinishWithExportUti(
                *this, std::u16string(m_exportDocumentUTI.begin(), m_exportDocumentUTI.end()));
    }
    m_exportDocumentUTI.clear();
    saveOperationFinished(code);
}

void PrezmoViewController::exportDidFinish()
{
    m_isInExportingState = false;
    if (appWillTerminate())
        safeSaveFile();
    retryShellSaveRequest();
}
