// How the spreadsheet screen writes its workbook: saves the
// shell or the application's leaving asks for, on the work thread or the
// calling thread; the one-shot autosave timer; export on its own thread;
// the alerts of failed saves. Every write goes through
// TabulorDocument::SaveFile, which writes beside the target and renames, so
// that a failed save leaves the old file as it was.
#include "apps/spreadsheet/screen/TabulorViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/screen/ProgressObject.h"
#include "apps/spreadsheet/screen/TabulorScreenInternal.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/runtime/PfValue.h"

using ORX::TB_App::TabulorController;
using ORX::TB_App::TabulorDocument;
using namespace tabulor_screen;

namespace {

// The types a workbook is written in: the 97-2003 workbook, the 2007
// workbook and its macro-enabled form.
bool isWorkbookType(const std::string& uti)
{
    // Exact identifiers only: an empty or unknown type answers false, and exportFileToPathUType
    // then reports failure without touching the target.
    return uti == kZVMSExcelSpreadsheetType || uti == kZVMSExcel2007SpreadsheetType ||
           uti == kZVMSExcel2007MacroEnabledSpreadsheetType;
}

// For the log line only. Codes run 0 done, 1 failed, 2 cancelled; whatever is neither 0 nor 1
// reads as cancelled.
const char* statusWord(int code)
{
    return code == 0 ? "done" : code == 1 ? "failed" : "cancelled";
}

} // namespace

// -- Save ---------------------------------------------------------------------------------------

void TabulorViewController::saveDocumentInThread(const std::string& path, bool inThread)
{
    // Stays set until the body has ended, finish callbacks included. Meanwhile safeSaveFile
    // refuses a second save and autoSaveTimerFired does not re-arm its timer.
    m_isInSavingState = true;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this, pf::Value(pf::Value::Dictionary{}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    if (m_sheetView)
        m_sheetView->hideClipboardUI(false);
    // The token is held for as long as the save runs. On the work thread it travels into the
    // closure and is dropped on the main loop together with the screen; in a direct call it goes
    // when this method returns.
    std::shared_ptr<void> work = countWork();
    auto body = [path](TabulorViewController& self) {
        // saveFileMethod:inThread:
        int code = 0;
        // The start can be refused. Then nothing is written, code stays 0 and
        // saveOperationFinished is not called, so a 0 here does not by itself mean a saved file.
        const bool started = self.saveOperationShouldStart(path);
        if (started)
            code = self.saveFileToPath(path);
        // The lambda captures locals by reference, so the call has to wait for the main thread;
        // the `true` must stay.
        ORX::TB_App::PerformOnMainThread(
            [&] {
                // Cleared before the finish callback, because autoSaveTimerFired and
                // saveStateOnAppWillTerminate take a set m_workThread as a save still running.
                self.m_workThread.reset();
                if (started)
                    self.saveOperationFinished(code);
            },
            true);
        self.m_isInSavingState = false;
    };
    if (!inThread)
    {
        // The direct call leaves m_workThread null and returns only when the file is written and
        // the callbacks have run.
        body(*this);
        return;
    }
    // The thread keeps the screen alive and lets it go on the main thread.
    auto keep = std::make_shared<pf::Ref<TabulorViewController>>(
        std::static_pointer_cast<TabulorViewController>(shared_from_this()));
    // The screen owns the thread and the thread's closure owns the screen. Moving the reference
    // out of `keep` as the thread begins breaks that cycle, and posting it to the main loop at the
    // end keeps the last release, and so the destructor, off the work thread.
    m_workThread = pf::Thread::create([keep, body, work](pf::Thread&) mutable {
        pf::Ref<TabulorViewController> self = std::move(*keep);
        body(*self);
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

// Writes the workbook and returns 0, 1 or 2 as in statusWord. It may run on the work thread, so
// everything that touches the screen's interface is sent to the main thread, and saveFileFinished
// has already run there when the code is returned.
int TabulorViewController::saveFileToPath(const std::string& path)
{
    // Waits for the dialog, since the progress object is read from the member right after and
    // SaveFile dereferences it. The local shared pointer keeps that object alive even if the
    // dialog is dismissed first.
    ORX::TB_App::PerformOnMainThread([this] { showProgressDialog(TabulorLocalizedString(u"Saving...")); }, true);
    std::shared_ptr<ProgressObject> progress = m_progressObject;
    TabulorDocument* document = m_document;
    TabulorController* controller = m_controller.get();
    const std::string source = parameterPath(u"DocumentViewerLocalFilePathKey");
    const std::string type = m_saveDocumentType;
    int code = 0;
    std::u16string message;
    bool written = false;
    ORX::SaveFailure failure;
    {
        // Queued edits wait while the workbook is written.
        ORX::TB_App::TabulorWorkLock held(document->WorkLock());
        // The lock's block closes before the main thread is called below. Held across that waiting
        // call, it could deadlock with a main thread that wants the same lock.
        try
        {
            written = !path.empty() && document->SaveFile(path, source, *progress, message, type, &failure);
            if (!written)
                code = 1;
        }
        catch (const CsException& e)
        {
            // An exception with code 0 is how a cancel arrives from the writer; another code is a
            // real failure. So m_code 0 gives 2, and m_code 5 gives 1.
            if (e.m_code != 0)
                code = 1;
            else
                code = 2;
        }
        catch (...)
        {
            code = 1;
        }
    }
    if (written)
        ProgressObject::waitWhileHeldWritten();
    // A cancel that comes once the file is written changes nothing: the
    // save is done.
    pf::Thread* thread = pf::Thread::current();
    // On a cancelled thread an unwritten file counts as cancelled even if the writer reported
    // failure: 1 becomes 2, and saveFileFinished then shows no error alert.
    if (!written && thread && thread->isCancelled())
        code = 2;
    if (!written && code == 0)
        code = 1;
    ORX::TB_App::PerformOnMainThread(
        [&] {
            if (written)
            {
                // The dirty flag goes only with a save that answered success.
                if (controller->IsDirty())
                    m_fileHasChanged = true;
                // m_fileHasChanged outlives the dirty flag. It lets a later request from the shell
                // save again through autoSaveTimerFired although the workbook is clean by then.
                controller->SetDirty(false);
            }
            tellEdit("save " + path + " status=" + std::to_string(code) +
                     " type=" + (type.empty() ? std::string("-") : type));
            // Stored before saveFileFinished runs, because the alerts there read their reason from
            // this member. A success clears the reason of an earlier failure.
            m_saveFailure = written ? ORX::SaveFailure() : failure;
            if (written && !message.empty())
                // A workbook written without its password, or without what
                // only a file written over by another program held, says so.
                showAlert(std::u16string(), message, TabulorLocalizedString(u"OK"));
            saveFileFinished(code);
        },
        true);
    return code;
}

// Sorts the outcome by who asked: the autosave timer, the shell, or the application's leaving. It
// runs on the main thread, before saveOperationFinished. A failure that none of the three asked
// for leaves only the log line.
void TabulorViewController::saveFileFinished(int code)
{
    dismissProgressDialog();
    ShellLog::line(std::string("viewer: ") + className() + " saved, " + statusWord(code));
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    const bool byShell = m_saveWasStartedByApplication;
    if (code == kSaved)
    {
        // The fired timer was dropped in autoSaveTimerFired, so enableAutoSave can arm a fresh
        // one, which also clears the fired flag.
        if (m_autoSaveTimerWasFired)
        {
            enableAutoSave();
            if (!appWillTerminate() && m_sheetView)
                m_sheetView->showClipboardUI();
        }
        else
        {
            if (byShell && shell)
                shell->documentViewerSaveDidFinish(*this);
            // A save on leaving stores the screen's state only here, after success;
            // saveStateOnAppWillTerminate skips it when it starts a save.
            if (appWillTerminate())
                saveState();
        }
    }
    else if (code == kSaveFailed)
    {
        const std::u16string name = parameterText(u"DocumentViewerOriginalFilenameKey");
        // The alerts say why, when the file could not be written.
        const auto withReason = [this](const std::u16string& text) {
            return ZVWithSaveFailureReason(text, m_saveFailure);
        };
        if (byShell || m_autoSaveTimerWasFired)
        {
            std::u16string text = withReason(TabulorLocalizedFormat(u"CantSaveFile", name));
            if (m_autoSaveTimerWasFired)
            {
                // A failed autosave is not armed again, so the same alert does not return at each
                // interval. disableAutoSave also clears the fired flag, which is why the flag is
                // tested before this call.
                disableAutoSave();
                text = withReason(TabulorLocalizedString(u"CantAutosaveFile"));
            }
            m_saveFileAlertView = screenAlert(TabulorLocalizedString(u"Error"), text,
                                              TabulorLocalizedString(u"SaveFileDoneFailureButton"), true);
            static_cast<ZVAlertView&>(*m_saveFileAlertView).show();
        }
        else if (appWillTerminate())
        {
            // The save on leaving failed: the document stays dirty and the
            // user hears of it when the application is back.
            ShellLog::line("viewer: the save on leaving failed; the document keeps its changes");
            m_pendingSaveFailureAlert = screenAlert(TabulorLocalizedString(u"Error"),
                                                    withReason(TabulorLocalizedFormat(u"CantSaveFile", name)),
                                                    TabulorLocalizedString(u"SaveFileDoneFailureButton"), true);
            // The notification center gets a weak reference, so a waiting alert does not keep a
            // closed screen alive. The address of m_pendingSaveFailureAlert serves as the
            // observer's key, and applicationDidBecomeActive removes it by that same address.
            pf::Weak<TabulorViewController> weak = std::static_pointer_cast<TabulorViewController>(shared_from_this());
            pf::NotificationCenter::defaultCenter().addObserver(
                pf::ApplicationDidBecomeActiveNotification, nullptr,
                [weak](const pf::Notification&) {
                    if (pf::Ref<TabulorViewController> self = weak.lock())
                        self->applicationDidBecomeActive();
                },
                &m_pendingSaveFailureAlert);
        }
    }
    else if (code == kSaveCancelled)
    {
        if (m_autoSaveTimerWasFired)
            enableAutoSave();
    }
    // The flag covers one save. Left set, it would make the next save report to the shell as if
    // the shell had asked for it.
    m_saveWasStartedByApplication = false;
}

void TabulorViewController::applicationDidBecomeActive()
{
    // Removed first, even when no alert follows, so that the observer answers one activation only.
    pf::NotificationCenter::defaultCenter().removeObserver(&m_pendingSaveFailureAlert);
    if (!m_pendingSaveFailureAlert || viewerDestroyed())
        return;
    m_saveFileAlertView = std::move(m_pendingSaveFailureAlert);
    static_cast<ZVAlertView&>(*m_saveFileAlertView).show();
}

// The common end of saves and exports: the idle timer comes back, then the shell decides whether
// the screen closes. The dirty flag is reset before the shell is asked to close.
void TabulorViewController::saveOperationFinished(int code)
{
    (void)code;
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(false);
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    if (shell && shell->documentViewerFileProcessingDidFinish(*this))
    {
        resetDirty();
        shell->documentViewerWantsCancelSaving(*this);
        shell->documentViewerWantsClose(*this);
    }
}

// -- Autosave -----------------------------------------------------------------------------------

void TabulorViewController::enableAutoSave()
{
    // A timer already running is left alone, so repeated calls do not push the next autosave
    // further away.
    if (parameterBool(u"DocumentDisableAutosave", false) || m_autoSaveTimer)
        return;
    startAutoSaveTimer(kAutoSaveInterval);
}

void TabulorViewController::disableAutoSave()
{
    stopAutoSaveTimer();
}

void TabulorViewController::startAutoSaveTimer(double seconds)
{
    // Cleared even when a timer is already waiting: whatever save comes next is not the timer's
    // until it fires again.
    m_autoSaveTimerWasFired = false;
    if (m_autoSaveTimer)
        return;
    // Weak, so that a waiting timer does not hold the screen; if the screen is gone when it fires,
    // nothing happens.
    pf::Weak<TabulorViewController> weak = std::static_pointer_cast<TabulorViewController>(shared_from_this());
    m_autoSaveTimer = pf::Timer::scheduled(seconds, false, [weak](pf::Timer&) {
        if (pf::Ref<TabulorViewController> self = weak.lock())
            self->autoSaveTimerFired(true);
    });
}

void TabulorViewController::stopAutoSaveTimer()
{
    m_autoSaveTimerWasFired = false;
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    // The pointer has to become null as well, because startAutoSaveTimer and enableAutoSave take a
    // set one as a timer still waiting.
    m_autoSaveTimer.reset();
}

// Serves both the timer (true) and the shell's request through autoSaveIfNeeded (false). Only the
// timer's call picks the type from the path's extension, marks the save as an autosave and re-arms
// when nothing was saved.
void TabulorViewController::autoSaveTimerFired(bool fromTimer)
{
    if (m_workThread)
        return;
    const std::string savePath = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    if (fromTimer)
    {
        m_saveDocumentType = ZVUniversalTypes::sharedTypes().preferredAutosaveTypeForTag(
            ZVLowerPathExtension(savePath), kUTTagClassFilenameExtension);
        // The one-shot timer is spent. Dropping it here lets the re-arm below, or enableAutoSave
        // after the save, start a new one.
        m_autoSaveTimer.reset();
        m_autoSaveTimerWasFired = true;
    }
    // m_loaded is tested first, so the controller is not touched before the workbook is loaded.
    const bool dirty = m_loaded && m_controller->IsDirty();
    // For a clean workbook with m_fileHasChanged set, the shell's request saves and the timer's
    // does not. A running background operation or export blocks both.
    if ((dirty || (!fromTimer && m_loaded && m_fileHasChanged)) && !m_bgOperationIsRunning && !m_isInExportingState)
    {
        finishAutoSaveOperation();
        return;
    }
    if (m_isInSavingState || !fromTimer)
        return;
    // Blocked by an operation or an export: soon again; clean: later.
    startAutoSaveTimer(dirty ? kAutoSaveRetryInterval : kAutoSaveInterval);
    m_autoSaveTimerWasFired = false;
}

void TabulorViewController::finishAutoSaveOperation()
{
    saveDocumentInThread(parameterPath(u"DocumentViewerSaveDocumentPathKey"), true);
}

void TabulorViewController::autoSaveIfNeeded(bool)
{
    // The shell's save keeps the document's own type, whereas the timer derives one from the save
    // path's extension.
    m_saveDocumentType = parameterPath(u"DocumentViewerDocumentUTIKey");
    m_saveWasStartedByApplication = true;
    autoSaveTimerFired(false);
}

void TabulorViewController::safeSaveFile()
{
    // A save refused here because of an export is tried again by exportDidFinish if the
    // application is leaving.
    if (m_isInSavingState || m_isInExportingState)
        return;
    m_saveDocumentType = ZVUniversalTypes::sharedTypes().preferredTypeForTag(
        ZVLowerPathExtension(parameterPath(u"DocumentViewerSaveDocumentPathKey")), kUTTagClassFilenameExtension);
    // The platform's devices all run work in the background.
    saveDocumentInThread(parameterPath(u"DocumentViewerSaveDocumentPathKey"), true);
}

void TabulorViewController::saveStateOnAppWillTerminate()
{
    // Editing ends before the dirty flag is read, so that a change made by ending it is still
    // counted.
    if (m_sheetView && m_sheetView->isInCellEditMode())
        stopCellEditing();
    // With a save already on the work thread, or nothing to save, only the screen's state is
    // stored.
    if (m_loaded && m_controller->IsDirty() && !m_workThread)
        safeSaveFile();
    else
        saveState();
}

// -- Export -------------------------------------------------------------------------------------

void TabulorViewController::exportDocumentToPathWithUti(const std::string& path, const std::string& uti)
{
    // Blocks autosaves and safeSaveFile for the whole export. The export thread does not clear it;
    // exportDidFinish does.
    m_isInExportingState = true;
    m_exportDocumentUTI = uti;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this, pf::Value(pf::Value::Dictionary{}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    if (m_sheetView)
        m_sheetView->hideClipboardUI(false);
    // Same ownership scheme as in saveDocumentInThread: the thread takes the reference over and
    // the main loop releases it.
    auto keep = std::make_shared<pf::Ref<TabulorViewController>>(
        std::static_pointer_cast<TabulorViewController>(shared_from_this()));
    std::shared_ptr<void> work = countWork();
    m_exportThread = pf::Thread::create([keep, path, uti, work](pf::Thread&) mutable {
        pf::Ref<TabulorViewController> self = std::move(*keep);
        // A refused start skips both the write and exportOperationFinished; only the thread
        // pointer is cleared.
        const bool started = self->saveOperationShouldStart(path);
        const int code = started ? self->exportFileToPathUType(path, uti) : 0;
        ORX::TB_App::PerformOnMainThread(
            [&] {
                self->m_exportThread.reset();
                if (started)
                    self->exportOperationFinished(code);
            },
            true);
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_exportThread->start();
}

int TabulorViewController::exportFileToPathUType(const std::string& path, const std::string& uti)
{
    // Only a workbook type is written; the type is checked before the save,
    // whose filter choice would write .xls for any other.
    int code = 0;
    if (!isWorkbookType(uti) || path.empty())
        code = 1;
    else
    {
        // A local progress object, with no dialog behind it. The writer's message is dropped, and
        // the dirty flag is left as it was, since an export is a copy and not a save of the
        // document.
        ProgressObject progress(nullptr);
        std::u16string message;
        ORX::TB_App::TabulorWorkLock held(m_document->WorkLock());
        try
        {
            if (!m_document->SaveFile(path, parameterPath(u"DocumentViewerLocalFilePathKey"), progress, message, uti))
                code = 1;
        }
        catch (const CsException& e)
        {
            code = e.m_code == 0 ? 2 : 1;
        }
        catch (...)
        {
            code = 1;
        }
    }
    ORX::TB_App::PerformOnMainThread(
        [&] { tellEdit("export " + path + " status=" + std::to_string(code) + " type=" + uti); }, true);
    return code;
}

void TabulorViewController::exportOperationFinished(int code)
{
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
    {
        // Failed and cancelled exports, 1 and 2, are told to the shell alike. The type is widened
        // byte by byte, which is right only for plain ASCII identifiers.
        if (code != 0)
            shell->documentViewerWantsCancelExporting(*this);
        else
            shell->documentViewerExportDidFinishWithExportUti(
                *this, std::u16string(m_exportDocumentUTI.begin(), m_exportDocumentUTI.end()));
    }
    // Cleared only after the shell has been given the type, and before the shared ending, which
    // may close the screen.
    m_exportDocumentUTI.clear();
    saveOperationFinished(code);
}

void TabulorViewController::exportDidFinish()
{
    // Must come before safeSaveFile, which returns at once while this flag is set; the save on
    // leaving would otherwise be lost.
    m_isInExportingState = false;
    if (appWillTerminate())
        safeSaveFile();
}
