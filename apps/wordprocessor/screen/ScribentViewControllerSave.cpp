// How the word-processor screen writes its document: the saves the shell
// or the application's leaving asks for and the autosaves, on the save
// thread; export on its own thread; the alerts of failed saves. Every write
// goes through ScribentDocument::SaveFile, which writes beside the target
// and renames, so that a failed save leaves the old file as it was.
#include "apps/wordprocessor/screen/ScribentViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ProgressObject.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"
#include "platform/runtime/PfValue.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

using ORX::SC_App::ScribentController;
using ORX::SC_App::ScribentDocument;
using ORX::SC_App::ScribentWorkLock;
using namespace scribent_screen;

namespace {

// The types a document is written in: the 97-2003 document, the 2007
// document and plain text.
bool isScribentWriteType(const std::string& uti)
{
    return uti == kZVMSWordDocType || uti == kZVMSWord2007DocType || uti == kZVPlainTextType;
}

const char* scribentStatusWord(int code)
{
    return code == 0 ? "done" : code == 1 ? "failed" : "cancelled";
}

bool scribentSaveTargetExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The type a path's extension is written in (doc for an unknown one).
std::string scribentTypeForPath(const std::string& path, bool autosave)
{
    const ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    const std::string ext = ZVLowerPathExtension(path);
    std::string type = autosave ? types.preferredAutosaveTypeForTag(ext, kUTTagClassFilenameExtension)
                                : types.preferredTypeForTag(ext, kUTTagClassFilenameExtension);
    if (type == kZVMSWord2007MacroEnabledDocType)
        type = kZVMSWord2007DocType;
    return isScribentWriteType(type) ? type : std::string(kZVMSWordDocType);
}

} // namespace

// -- Save ---------------------------------------------------------------------------------------

void ScribentViewController::saveDocumentInThread(const std::string& path, bool inThread)
{
    m_isInSavingState = true;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this, pf::Value(pf::Value::Dictionary{}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    showProgressDialog(ScribentLocalizedString(u"Saving..."));
    std::shared_ptr<void> work = countWork();
    auto body = [path](ScribentViewController& self) {
        const int code = self.saveFileToPath(path);
        ORX::SC_App::ScribentPerformOnMainThread([&] {
            self.m_workThread.reset();
            self.saveFileFinished(code);
            self.saveOperationFinished();
        });
        self.m_isInSavingState = false;
    };
    if (!inThread)
    {
        // The main thread only tries the lock: busy, the same save runs on
        // the save thread, which waits for it.
        if (ScribentWorkLock::TryHold(m_workThreadLock))
        {
            body(*this);
            ScribentWorkLock::Release(m_workThreadLock);
            return;
        }
    }
    auto keep = std::make_shared<pf::Ref<ScribentViewController>>(
        std::static_pointer_cast<ScribentViewController>(shared_from_this()));
    m_workThread = pf::Thread::create([keep, body, work](pf::Thread&) mutable {
        pf::Ref<ScribentViewController> self = std::move(*keep);
        body(*self);
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

int ScribentViewController::saveFileToPath(const std::string& path)
{
    ScribentDocument* document = m_document;
    const std::string source = parameterPath(u"DocumentViewerLocalFilePathKey");
    const std::string type = m_saveDocumentType.empty() ? scribentTypeForPath(path, false) : m_saveDocumentType;
    ORX::SC_App::ProgressObject progress(nullptr);
    int code = 0;
    std::u16string message;
    bool written = false;
    ORX::SaveFailure failure;
    holdPoint(g_holdStart);
    {
        // Edits wait while the document is written; the dirty flag goes
        // only with a save that answered success.
        ScribentWorkLock held(m_workThreadLock);
        try
        {
            written = !path.empty() && document &&
                      document->SaveFile(path, scribentSaveTargetExists(source) ? source : std::string(), progress,
                                         message, type, &failure);
        }
        catch (const CsException& e)
        {
            code = e.m_code == 0 ? 2 : 1;
        }
        catch (...)
        {
            code = 1;
        }
        if (written)
        {
            // A cancel that comes once the file is written changes nothing.
            code = 0;
            if (m_controller->IsDirty())
                m_fileHasChanged = true;
            m_controller->SetDirty(false);
        }
        else if (code == 0)
        {
            pf::Thread* thread = pf::Thread::current();
            code = thread && thread->isCancelled() ? 2 : 1;
        }
    }
    // A cancel that comes from here on changes nothing: the file is
    // written.
    holdPoint(g_holdWritten);
    ORX::SC_App::ScribentPerformOnMainThread([&] {
        tellEdit("save " + path + " status=" + std::to_string(code) + " type=" + type);
        m_saveFailure = written ? ORX::SaveFailure() : failure;
        if (written && !message.empty())
            // A document written without its password, or without what only
            // a file written over by another program held, says so.
            showAlert(std::u16string(), message);
    });
    return code;
}

void ScribentViewController::saveFileFinished(int code)
{
    dismissProgressDialog();
    ShellLog::line(std::string("viewer: ") + className() + " saved, " + scribentStatusWord(code));
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    const bool byShell = m_saveWasStartedByApplication;
    const std::string savePath = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    if (code == kSaved)
    {
        if (m_autoSaveTimerWasFired)
            enableAutoSave();
        else if (byShell && shell)
            shell->documentViewerSaveDidFinish(*this);
        // Saved on leaving: the restore data says the document was changed
        // (the save file holds edits its original lacks), so the screen
        // restored from it still asks to save when it is closed.
        if (appWillTerminate())
            saveState();
    }
    else if (code == kSaveFailed)
    {
        if (m_autoSaveTimerWasFired)
        {
            // Autosave stays off until the screen is closed.
            disableAutoSave();
            const char16_t* key =
                scribentSaveTargetExists(savePath) ? u"CantAutosaveFile" : u"CantAutosaveAndRestoreFile";
            m_saveFileAlertView = screenAlert(ScribentLocalizedString(u"Error"),
                                              ZVWithSaveFailureReason(ScribentLocalizedString(key), m_saveFailure),
                                              ScribentLocalizedString(u"SaveFileDoneFailureButton"), true);
            static_cast<ZVAlertView&>(*m_saveFileAlertView).show();
        }
        else if (byShell)
        {
            // The shell asked: offer to keep the last saved copy.
            // The question says why the save failed, when the file could
            // not be written.
            const std::u16string reason = ZVSaveFailureReason(m_saveFailure);
            const bool kept = scribentSaveTargetExists(savePath);
            const std::u16string title = ScribentLocalizedString(u"Confirmation");
            const std::u16string message =
                reason.empty() ? ScribentLocalizedString(kept ? u"RestoreFileConfirmation" : u"CantRestoreFileConfirmation")
                               : ScribentLocalizedFormat(kept ? u"RestoreFileConfirmationBecause"
                                                              : u"CantRestoreFileConfirmationBecause",
                                                         reason);
            m_restoreAlertView = pf::make<ZVAlertView>(title, message, pf::Weak<pf::AlertViewDelegate>(alertDelegate()),
                                                       ScribentLocalizedString(u"NO"),
                                                       std::vector<std::u16string>{ScribentLocalizedString(u"YES")});
            tellEdit("alert \"" + utf8(title) + "\" \"" + utf8(message) + "\"");
            static_cast<ZVAlertView&>(*m_restoreAlertView).show();
        }
        else if (appWillTerminate())
        {
            // The save on leaving failed: the document stays dirty and the
            // user hears of it when the application is active again.
            ShellLog::line("viewer: the save on leaving failed; the document keeps its changes");
            if (!m_pendingSaveFailure)
            {
                m_pendingSaveFailure = true;
                pf::Weak<ScribentViewController> weak =
                    std::static_pointer_cast<ScribentViewController>(shared_from_this());
                pf::NotificationCenter::defaultCenter().addObserver(
                    pf::ApplicationDidBecomeActiveNotification, nullptr,
                    [weak](const pf::Notification&) {
                        if (pf::Ref<ScribentViewController> self = weak.lock())
                            self->applicationDidBecomeActive();
                    },
                    &m_pendingSaveFailure);
            }
        }
    }
    else if (code == kSaveCancelled)
    {
        if (m_autoSaveTimerWasFired)
            enableAutoSave();
        else if (byShell && shell)
        {
            // The screen and its edits stay; the shell's wait ends.
            shell->documentViewerWantsCancelSaving(*this);
            shell->documentViewerSaveDidFinish(*this);
        }
    }
    m_saveWasStartedByApplication = false;
    m_saveDocumentType.clear();
}

void ScribentViewController::applicationDidBecomeActive()
{
    pf::NotificationCenter::defaultCenter().removeObserver(&m_pendingSaveFailure);
    if (!m_pendingSaveFailure)
        return;
    m_pendingSaveFailure = false;
    if (viewerDestroyed())
        return;
    m_saveFileAlertView = screenAlert(
        ScribentLocalizedString(u"Error"),
        ZVWithSaveFailureReason(
            ScribentLocalizedFormat(u"CantSaveFile", parameterText(u"DocumentViewerOriginalFilenameKey")), m_saveFailure),
        ScribentLocalizedString(u"SaveFileDoneFailureButton"), true);
    static_cast<ZVAlertView&>(*m_saveFileAlertView).show();
}

void ScribentViewController::restoreAlertAnswered(bool yes)
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    if (!shell || viewerDestroyed())
        return;
    if (!yes)
    {
        // The screen and its edits stay: the shell does not close it once
        // its save has ended.
        shell->documentViewerWantsCancelSaving(*this);
        shell->documentViewerSaveDidFinish(*this);
        return;
    }
    const std::string savePath = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    const std::string local = parameterPath(u"DocumentViewerLocalFilePathKey");
    if (!scribentSaveTargetExists(savePath) && scribentSaveTargetExists(local))
    {
        std::ifstream in(local, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ORX::saveBeside(savePath, [&](FILE* f) {
            return std::fwrite(content.data(), 1, content.size(), f) == content.size();
        });
    }
    if (!scribentSaveTargetExists(savePath))
    {
        // Not even the copy could be made: the file as it was opened stays
        // where it is, the edits go, and the screen closes without the
        // shell storing a file that is not there.
        ShellLog::line("viewer: nothing at the save path; the file stays as it was opened");
        resetDirty();
        shell->documentViewerWantsCancelSaving(*this);
        shell->documentViewerWantsClose(*this);
        return;
    }
    shell->documentViewerSaveDidFinish(*this);
}

void ScribentViewController::saveOperationFinished()
{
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

void ScribentViewController::enableAutoSave()
{
    if (parameterBool(u"DocumentDisableAutosave", false) || m_autoSaveTimer)
        return;
    startAutoSaveTimer(kAutoSaveInterval);
}

void ScribentViewController::disableAutoSave()
{
    stopAutoSaveTimer();
}

void ScribentViewController::startAutoSaveTimer(double seconds)
{
    m_autoSaveTimerWasFired = false;
    if (m_autoSaveTimer)
        return;
    pf::Weak<ScribentViewController> weak = std::static_pointer_cast<ScribentViewController>(shared_from_this());
    m_autoSaveTimer = pf::Timer::scheduled(seconds, false, [weak](pf::Timer&) {
        if (pf::Ref<ScribentViewController> self = weak.lock())
            self->autoSaveTimerFired(true);
    });
}

void ScribentViewController::stopAutoSaveTimer()
{
    m_autoSaveTimerWasFired = false;
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    m_autoSaveTimer.reset();
}

void ScribentViewController::autoSaveTimerFired(bool fromTimer)
{
    if (m_workThread)
        return;
    const std::string savePath = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    if (fromTimer)
    {
        m_saveDocumentType = scribentTypeForPath(savePath, true);
        m_autoSaveTimer.reset();
        m_autoSaveTimerWasFired = true;
    }
    const bool dirty = m_loaded && m_controller->IsDirty();
    // While the view is being used (the text being typed into, a touch on
    // it) the timer comes back in a few seconds.
    const bool active = fromTimer && m_textView && m_textView->isInActiveState();
    if ((dirty || (!fromTimer && m_loaded && m_fileHasChanged)) && !m_bgOperationIsRunning && !m_isInExportingState &&
        !active)
    {
        saveDocumentInThread(savePath, true);
        return;
    }
    if (m_isInSavingState || !fromTimer)
    {
        if (!fromTimer && m_saveWasStartedByApplication)
        {
            // Nothing to save: the shell hears that it is done.
            m_saveWasStartedByApplication = false;
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->documentViewerSaveDidFinish(*this);
        }
        return;
    }
    // Blocked by an operation, an export or the view in use: soon again;
    // clean: later.
    startAutoSaveTimer(dirty ? kAutoSaveRetryInterval : kAutoSaveInterval);
    m_autoSaveTimerWasFired = false;
}

void ScribentViewController::autoSaveIfNeeded(bool)
{
    m_saveDocumentType = scribentTypeForPath(parameterPath(u"DocumentViewerSaveDocumentPathKey"), false);
    m_saveWasStartedByApplication = true;
    autoSaveTimerFired(false);
}

void ScribentViewController::safeSaveFile()
{
    if (m_isInSavingState || m_isInExportingState)
        return;
    m_saveDocumentType = scribentTypeForPath(parameterPath(u"DocumentViewerSaveDocumentPathKey"), false);
    saveDocumentInThread(parameterPath(u"DocumentViewerSaveDocumentPathKey"), true);
}

void ScribentViewController::saveStateOnAppWillTerminate()
{
    if (m_loaded && m_controller->IsDirty() && !m_workThread)
        safeSaveFile();
    else
        saveState();
}

// -- Export -------------------------------------------------------------------------------------

void ScribentViewController::exportDocumentToPathWithUti(const std::string& path, const std::string& uti)
{
    m_isInExportingState = true;
    m_exportDocumentUTI = uti;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this, pf::Value(pf::Value::Dictionary{}));
    auto keep = std::make_shared<pf::Ref<ScribentViewController>>(
        std::static_pointer_cast<ScribentViewController>(shared_from_this()));
    std::shared_ptr<void> work = countWork();
    m_exportThread = pf::Thread::create([keep, path, uti, work](pf::Thread&) mutable {
        pf::Ref<ScribentViewController> self = std::move(*keep);
        const int code = self->exportFileToPathUType(path, uti);
        ORX::SC_App::ScribentPerformOnMainThread([&] {
            self->m_exportThread.reset();
            self->m_isInExportingState = false;
            if (ZVApplicationInterfaceProtocol* shell = self->applicationInterfaceObject())
            {
                if (code != 0)
                    shell->documentViewerWantsCancelExporting(*self);
                else
                    shell->documentViewerExportDidFinishWithExportUti(
                        *self, std::u16string(self->m_exportDocumentUTI.begin(), self->m_exportDocumentUTI.end()));
                shell->documentViewerFileProcessingDidFinish(*self);
            }
            self->m_exportDocumentUTI.clear();
        });
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_exportThread->start();
}

int ScribentViewController::exportFileToPathUType(const std::string& path, const std::string& uti)
{
    // Only a word-processing type is written; SaveFile's filter choice is
    // not asked for any other.
    int code = 0;
    if (!isScribentWriteType(uti) || path.empty() || !m_document)
        code = 1;
    else
    {
        ORX::SC_App::ProgressObject progress(nullptr);
        std::u16string message;
        const std::string source = parameterPath(u"DocumentViewerLocalFilePathKey");
        ScribentWorkLock held(m_workThreadLock);
        try
        {
            if (!m_document->SaveFile(path, scribentSaveTargetExists(source) ? source : std::string(), progress,
                                      message, uti))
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
    ORX::SC_App::ScribentPerformOnMainThread(
        [&] { tellEdit("export " + path + " status=" + std::to_string(code) + " type=" + uti); });
    return code;
}
