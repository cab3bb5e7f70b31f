// The spreadsheet screen's life: creation with an empty
// workbook, the view's set-up (the save path preferred when a file is
// there), the password step, the load on the work thread with the shell's
// progress dialog and its cancel, the alerts of a failed load, the screen
// state in the restore archive, the back button and the tear-down.
#include "apps/spreadsheet/screen/TabulorViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/document/ZVOpenRefusal.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/screen/ProgressObject.h"
#include "apps/spreadsheet/screen/TabulorScreenInternal.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "formats/excel/XlFileVersion.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/runtime/PfValue.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

using ORX::TB_App::TabulorController;
using ORX::TB_App::TabulorDocument;
using ORX::TB_Engine::TCellRange;
using ORX::TB_Engine::TCellRef;
using namespace tabulor_screen;

namespace {

// Accepts regular files only, so a directory, pipe or device does not count as a document. stat
// follows symbolic links, so a link to a regular file does count. An empty path is answered
// without asking the system.
bool fileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the keyed archive decodes (its values are checked where they are
// used).
bool archiveReadable(const std::vector<uint8_t>& data)
{
    // Opens and closes the archive without reading a value, just to see whether either step
    // throws. viewDidLoad calls this before the saved state is handed on, so that a damaged
    // archive can be dropped early.
    try
    {
        pf::KeyedUnarchiver unarchiver(data);
        unarchiver.finishDecoding();
        return true;
    }
    catch (const CsException&)
    {
        return false;
    }
}

// The longest text the restore data may hand the cell editor.
constexpr size_t kMaxCellEditText = 32767;

} // namespace

// -- Creation ---------------------------------------------------------------------------------

TabulorViewController::TabulorViewController()
    : m_controller(std::make_unique<TabulorController>()), m_queue(std::make_unique<pf::OperationQueue>(1))
{
    if (!gTabulorViewerBundle)
        ZVLoadTabulorViewerBundle();
    m_hasAutoSaveFile = true;
    m_controller->SetContainer(this);
    // An empty workbook until a file is loaded.
    m_emptyDocument = std::make_unique<TabulorDocument>();
    // m_document is a plain pointer to a document owned elsewhere, at first by m_emptyDocument.
    // The workbook is created before the controller gets the document, so the other methods find a
    // usable model before a load as well.
    m_emptyDocument->CreateEmptyDOM();
    m_document = m_emptyDocument.get();
    m_controller->SetDocument(m_document);
    // Remembers whether the idle timer was running when the screen was made. A load switches it
    // off and on again only in that case, so a setting made by someone else is left alone.
    m_canDisableIdleTimer = !pf::Application::shared().isIdleTimerDisabled();
    m_shouldScrollToActiveCell = true;
}

void TabulorViewController::initScreen()
{
    // Both the factory and viewDidLoad may get here; the flag lets the work happen once. It is set
    // before the steps below, so a nested call returns at once too. A second run would reset the
    // saving and change flags of a screen in use.
    if (m_screenInitialised)
        return;
    m_screenInitialised = true;
    // What needs the finished object: the command table (a subclass adds to
    // it) and the autosave timer (which holds the screen weakly).
    initCommandList();
    m_autoSaveTimer.reset();
    m_autoSaveTimerWasFired = false;
    enableAutoSave();
    m_bgOperationIsRunning = false;
    m_fileHasChanged = false;
    m_isInSavingState = false;
    m_saveWasStartedByApplication = false;
}

TabulorViewController::~TabulorViewController()
{
    // Timers are stopped first, so that none of them can fire into a screen that is being taken
    // apart.
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    if (m_pendingOperationTimer)
        m_pendingOperationTimer->invalidate();
    if (m_undoManager)
        m_undoManager->removeAllActions();
    // Queued operations end before the document they work on goes.
    m_queue.reset();
    // The grid may be held elsewhere and outlive the screen, so its plain pointer back to the
    // screen is cleared.
    if (m_sheetView)
        m_sheetView->setViewControllerOutlet(nullptr);
    // The view tree owns this panel, and this screen holds it only weakly. If it still exists, it
    // loses its delegate before it is removed, so the removal cannot call back into a
    // half-destroyed object.
    if (pf::Ref<AlignmentComponent> panel = m_alignmentComponent.lock())
    {
        panel->setDelegate(nullptr);
        panel->removeFromSuperview();
    }
    if (m_toolbar)
    {
        // The toolbar observes the shared list's commands, which its items
        // hold: the cycle goes with its items.
        m_toolbar->resetDelegate();
        m_toolbar->Reset();
    }
    // The controller lets go of its document before its pointer to this container is cleared; the
    // members themselves are destroyed only after this body.
    m_controller->Reset();
    m_controller->SetContainer(nullptr);
}

// -- View set-up ------------------------------------------------------------------------------

void TabulorViewController::viewDidLoad()
{
    ZVViewController::viewDidLoad();
    // A screen made without its factory finishes its creation here.
    initScreen();
    // Comes before the lines that use the formula bar and before any load, since
    // openFileFinishedWith uses the grid without checking for null.
    buildViews();
    m_doneButton = pf::make<pf::BarButtonItem>(
        TabulorLocalizedString(u"DoneBtn"), pf::BarButtonItem::Style::Done, shared_from_this(),
        [](pf::Object& target, pf::BarButtonItem&) { static_cast<TabulorViewController&>(target).onActionDone(); });
    if (m_formulaBar)
        m_formulaBar->connectEventsDelegate(this);

    const pf::Value& p = viewerParametersDict();
    // Changes made before this screen existed are carried in by the parameters. isDirty combines
    // this flag with the controller's own, so the document counts as changed before its first edit
    // here.
    m_fileHasChanged = parameterBool(u"DocumentHasChanged", false);
    m_isRotation = false;
    // An earlier autosave at the save path is what the user saw last.
    std::string path = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    // The save path wins only if a regular file is already there. With a save path set but no file
    // yet, the local file is opened; if that is missing too, the screen goes on as a new document.
    if (!fileExists(path))
        path = parameterPath(u"DocumentViewerLocalFilePathKey");
    // The parameters are looked into only if they are a dictionary; otherwise restore is an empty
    // value, and the kind checks below skip it.
    const pf::Value restore = p.kind() == pf::Value::Kind::Dictionary ? p[kDocumentViewerRestoreDataKey] : pf::Value();
    if (ZVIsNonRegularItem(path))
    {
        // A pipe or a device named as a workbook is no new workbook: it is
        // refused before anything opens it (a pipe would wait for a writer).
        m_openedPath = path;
        showOpenFailure(openFailureMessage());
        return;
    }
    if (fileExists(path))
    {
        // Set before the first attempt to open, because openFailureMessage examines the file at
        // this path to explain a failure.
        m_openedPath = path;
        std::unique_ptr<TabulorDocument> document;
        // Creating the document opens the file, while its content is read later by LoadFile on the
        // work thread. Either kind of exception leaves a null pointer, so one test below covers a
        // throw as well as a file that did not open.
        try
        {
            document = std::make_unique<TabulorDocument>(path);
        }
        catch (const CsException&)
        {
            document.reset();
        }
        catch (const std::exception&)
        {
            document.reset();
        }
        if (!document || !document->fileOpened())
        {
            showOpenFailure(openFailureMessage());
            return;
        }
        // The base reads the document's part of the saved state before the
        // password step; a damaged archive is dropped first, as no state.
        if (restore.kind() == pf::Value::Kind::Data && !archiveReadable(restore.bytes()))
        {
            ShellLog::line("viewer: restore data ignored (the archive does not decode)");
            // The dictionary is copied, changed and set again, as p is a constant reference. The
            // shell's copy is cleared too, so the damaged data is not offered a second time.
            pf::Value::Dictionary d = p.dictionary();
            d.erase(kDocumentViewerRestoreDataKey);
            setViewerParametersDict(pf::Value(std::move(d)));
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->setDocumentViewerRestoreData(std::nullopt);
        }
        // Ownership of the document moves on here. m_loaded stays false until openFileFinishedWith
        // has put the document in place, which keeps the formatting actions and restoreState
        // waiting.
        startDocumentPasswordValidation(std::move(document));
        return;
    }
    // A new document: the empty workbook stays; its saved state comes once
    // the screen is up.
    m_loaded = true;
    if (restore.kind() == pf::Value::Kind::Data)
    {
        pf::Weak<TabulorViewController> weak = std::static_pointer_cast<TabulorViewController>(shared_from_this());
        // Fires once after 0.1 seconds and holds the screen weakly, so a screen closed in the
        // meantime is not kept alive. The timer shares its member with pending operations, which
        // is why teardownViewer checks m_pendingOperation before stopping it.
        m_pendingOperationTimer = pf::Timer::scheduled(0.1, false, [weak](pf::Timer&) {
            if (pf::Ref<TabulorViewController> self = weak.lock())
                self->newDocumentRestoreTimerFired();
        });
    }
}

void TabulorViewController::newDocumentRestoreTimerFired()
{
    m_pendingOperationTimer.reset();
    if (viewerDestroyed())
        return;
    // The parameters are read afresh and checked again, since they may have changed while the
    // timer was waiting.
    const pf::Value& p = viewerParametersDict();
    const pf::Value restore = p.kind() == pf::Value::Kind::Dictionary ? p[kDocumentViewerRestoreDataKey] : pf::Value();
    if (restore.kind() == pf::Value::Kind::Data)
        applyRestoreData(restore.bytes());
}

std::u16string TabulorViewController::openFailureMessage() const
{
    // What the user can act on (not a regular file, an encryption not
    // decrypted here, another kind of document than the name says) first.
    // A workbook of an earlier Excel is named for what it is, as the
    // command line names it, not called damaged.
    const std::u16string refusal = m_openedPath.empty() ? std::u16string() : ZVOpenRefusalMessage(m_openedPath);
    if (!refusal.empty())
        return refusal;
    const char* version = nullptr;
    // An empty path or a file that cannot be opened skips the check and leads to the general
    // message. The file is closed before the result is looked at, so no way out leaves it open.
    if (FILE* f = m_openedPath.empty() ? nullptr : std::fopen(m_openedPath.c_str(), "rb"))
    {
        const XlFileVersion found = XlIdentifyFileVersion(f);
        std::fclose(f);
        if (found != XlFileVersion::kNoWorkbookStream)
            version = XlFileVersionName(found);
    }
    if (!version)
        return TabulorLocalizedString(u"CantOpenFile");
    ShellLog::line("viewer: " + std::string(className()) + " refused an " + version);
    // Widens the name character by character, which is correct for plain ASCII names.
    const std::string name(version);
    return TabulorLocalizedFormat(u"CantOpenEarlierExcelFile", std::u16string(name.begin(), name.end()));
}

void TabulorViewController::showOpenFailure(const std::u16string& message)
{
    // The alert is kept in a member because alertViewClickedButtonAtIndex recognises it by its
    // address.
    m_openFileAlertView = screenAlert(TabulorLocalizedString(u"Error"), message,
                                      TabulorLocalizedString(u"CantOpenFileDoneDoneButton"), true);
    // Logged as the shell logs its alerts, so a script sees why the screen
    // shows nothing.
    ZVAlertView& alert = static_cast<ZVAlertView&>(*m_openFileAlertView);
    screens::logPanel(alert, alert.title(), alert.message(), false);
    alert.show();
    // The shell is told at once that the document cannot be shown; the request to close the screen
    // waits until the user has answered the alert.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerCannotOpenDocument(*this);
}

void TabulorViewController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int)
{
    // The button's index does not matter. The alert for a failed opening closes the screen, as
    // there is nothing to show, while the one for a failed save is just forgotten and the screen
    // stays. Other alerts are ignored here.
    if (&alert == m_openFileAlertView.get())
    {
        m_openFileAlertView.reset();
        if (viewerDestroyed())
            return;
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->documentViewerWantsClose(*this);
    }
    else if (&alert == m_saveFileAlertView.get())
        m_saveFileAlertView.reset();
}

// -- The progress dialog ------------------------------------------------------------------------

void TabulorViewController::showProgressDialog(const std::u16string& status)
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    // The shell may be absent or may offer an object that is no progress dialog. The work then
    // runs without a visible dialog, and the same steps apply.
    if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
    {
        d->setIsIndeterminate(false);
        d->setPercentComplete(0);
        d->setStatusMessage(status);
        d->setCancelDelegate(shared_from_this());
        d->setCancelSelector([](pf::Object& screen) {
            static_cast<TabulorViewController&>(screen).progressDialogWantsCancel();
        });
        d->show();
    }
    // Created even without a dialog, because openFileThreadBody dereferences it. For that reason
    // this method has to run before the work thread starts.
    m_progressObject = std::make_shared<ProgressObject>(dialog);
}

void TabulorViewController::dismissProgressDialog()
{
    // Only this screen's reference goes; a running thread holds its own copy, so its progress
    // object does not vanish under it.
    m_progressObject.reset();
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
        d->dismiss();
}

void TabulorViewController::progressDialogWantsCancel()
{
    // Cancelling is a request: the thread ends in its own time, and the dialog stays open without
    // a percentage until then. Removing the delegate keeps a second press from starting this
    // again.
    if (m_workThread)
    {
        ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
        pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
        if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
        {
            d->setStatusMessage(TabulorLocalizedString(u"Cancelling..."));
            d->setIsIndeterminate(true);
            d->setCancelDelegate(nullptr);
        }
        m_workThread->cancel();
    }
    // Passed on even when no work thread is running, since a save may be under way that the shell
    // has to stop.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsCancelSaving(*this);
}

void TabulorViewController::didReceiveMemoryWarning()
{
    ZVViewController::didReceiveMemoryWarning();
    // Only a running load is given up; a save goes on.
    if (!m_workThread || m_isInSavingState)
        return;
    // Set before the cancel, so that openFileFinishedWith can tell this case from the user's own
    // cancel: it shows an alert instead of closing the screen without a word.
    m_fileIsTooBig = true;
    progressDialogWantsCancel();
}

// -- Load -------------------------------------------------------------------------------------

void TabulorViewController::loadDocument(ZVDocument* document)
{
    auto* tabulor = dynamic_cast<TabulorDocument*>(document);
    if (!tabulor)
        return;
    // A new document without an autosave has no file to read, so the empty workbook stays. Once an
    // autosave exists at the save path, it is loaded like any other file.
    if (parameterBool(u"DocumentViewerOpenOnNewDocumentKey", false) &&
        !fileExists(parameterPath(u"DocumentViewerSaveDocumentPathKey")))
        return;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(
            *this, pf::Value(pf::Value::Dictionary{
                       {kCancelFileProcessingMessageTitleKey, pf::Value(TabulorLocalizedString(u"Loading a File"))},
                       {kCancelFileProcessingMessageTextKey,
                        pf::Value(TabulorLocalizedString(u"You are currently loading a file. Opening a new file will cancel "
                                      u"this process. Would you like to Resume loading a file or Open the "
                                      u"new file?"))}}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    showProgressDialog(TabulorLocalizedString(u"Loading..."));
    // The thread keeps the screen alive and lets it go on the main thread.
    auto keep = std::make_shared<pf::Ref<TabulorViewController>>(
        std::static_pointer_cast<TabulorViewController>(shared_from_this()));
    // Stands for the running work for as long as it is held. It is released on the main thread
    // together with the screen, after the thread body has returned.
    std::shared_ptr<void> work = countWork();
    m_workThread = pf::Thread::create([keep, tabulor, work](pf::Thread& thread) mutable {
        // Moves the screen out of the shared holder, leaving it empty. However long the thread
        // object keeps this function, it then no longer holds the screen; the one strong reference
        // goes to the main run loop below, so the screen's views are not destroyed on the work
        // thread.
        pf::Ref<TabulorViewController> self = std::move(*keep);
        self->openFileThreadBody(tabulor, thread);
        // The last references go on the main thread.
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    // Started only after m_workThread is set, so that a cancel can reach the thread from the
    // beginning and the end of the load clears the right one.
    m_workThread->start();
}

void TabulorViewController::openFileThreadBody(TabulorDocument* tabulor, pf::Thread& thread)
{
    // The failure's code (-1: not a CsException); code 0 is a cancel, told
    // by the thread's flag.
    int failure = 0;
    // An own reference, so that dismissProgressDialog may drop the member while this load still
    // reports to the object.
    std::shared_ptr<ProgressObject> progress = m_progressObject;
    try
    {
        tabulor->LoadFile(*progress);
    }
    catch (const CsException& e)
    {
        failure = e.m_code;
    }
    catch (...)
    {
        failure = -1;
    }
    // A load that completes after a cancel still counts as not loaded. Three results are possible:
    // a document with failure 0, no document with failure 0 after a cancel, and no document with
    // the error's code or -1.
    const bool loaded = failure == 0 && !thread.isCancelled();
    // The function captures locals by reference, so this call has to wait until it has run on the
    // main thread. The thread thus goes on only after the screen has dealt with the result.
    ORX::TB_App::PerformOnMainThread([&] { openFileFinishedWith(loaded ? tabulor : nullptr, failure); }, true);
}

void TabulorViewController::openFileFinished(ZVDocument* document)
{
    ZVViewController::openFileFinished(document);
}

void TabulorViewController::openFileFinishedWith(TabulorDocument* document, int failure)
{
    const bool failed = failure != 0;
    openFileFinished(document);
    m_workThread.reset();
    // A screen already torn down only takes its progress dialog away; its views and its document
    // are left alone.
    if (viewerDestroyed())
    {
        dismissProgressDialog();
        return;
    }
    if (document)
    {
        // The order matters: the controller lets go of the empty workbook, then takes the loaded
        // document, and only then is the empty one destroyed. Destroying it earlier would leave
        // the controller pointing at freed memory.
        m_controller->Reset();
        m_document = document;
        m_controller->SetDocument(document);
        m_emptyDocument.reset();
        m_loaded = true;
        // Follows the change of document, because the grid rebuilds itself from the current one.
        // The start offset comes after that, since it is asked of the reloaded grid.
        m_sheetView->ReloadDocument();
        // A sheet frozen while scrolled opens with its scrolled part where
        // the file left it, beside the frozen block.
        const pg::Point start = m_sheetView->FrozenScrollStart();
        if (start.x > 0 || start.y > 0)
            m_sheetView->setContentOffset(start);
        m_sheetView->invalidate();
        m_sheetView->setNeedsLayout();
    }
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingDidFinish(*this);
    dismissProgressDialog();
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(false);
    if (!document)
    {
        // State saved for a document that did not load has nothing to apply to, so the shell's
        // copy is dropped.
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
        if (failed)
        {
            ShellLog::line("viewer: " + std::string(className()) + " not loaded, " +
                           (failure > 0 ? "error " + std::to_string(failure) : std::string("failed")));
            showOpenFailure(openFailureMessage());
        }
        else if (m_fileIsTooBig)
            showOpenFailure(TabulorLocalizedString(u"There was a problem opening this file"));
        else
        {
            // The user cancelled, so no alert is shown. The change flags are cleared first, so
            // that isDirty answers false when the shell closes the screen.
            resetDirty();
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->documentViewerWantsClose(*this);
        }
        return;
    }
    ShellLog::line(std::string("viewer: ") + className() + " loaded " +
                   std::to_string(m_controller->Model()->NumSheets()) + " sheets");
    // restoreState came before the load had ended and left this note. The note is cleared first,
    // and as m_loaded is now true, the call goes through.
    if (m_restorePending)
    {
        m_restorePending = false;
        restoreState();
    }
}

// -- Screen state ---------------------------------------------------------------------------

void TabulorViewController::restoreState()
{
    // The shell asks right after showing the screen; the state applies to
    // the loaded workbook.
    if (!m_loaded)
    {
        m_restorePending = true;
        return;
    }
    try
    {
        ZVViewController::restoreState();
    }
    catch (const CsException&)
    {
        // A damaged archive is no state.
        ShellLog::line("viewer: restore data ignored (the archive does not decode)");
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
    }
}

// Applies the saved state of a new document. The shell's copy is cleared afterwards whether or not
// the archive decodes, so the same state is not applied again later.
void TabulorViewController::applyRestoreData(const std::vector<uint8_t>& data)
{
    try
    {
        pf::KeyedUnarchiver unarchiver(data);
        loadStateWithCoder(unarchiver);
        unarchiver.finishDecoding();
    }
    catch (const CsException&)
    {
        ShellLog::line("viewer: restore data ignored (the archive does not decode)");
    }
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->setDocumentViewerRestoreData(std::nullopt);
}

void TabulorViewController::saveState()
{
    if (m_sheetView)
        stopCellEditing();
    ZVViewController::saveState();
}

void TabulorViewController::saveStateWithCoder(pf::Coder& coder)
{
    // Values are stored under names, so their order is free, but each key has to match the one in
    // loadStateWithCoder letter for letter. Rows and columns are stored counting from 0.
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    const ORX::TB_Engine::TCellRefEx active = m_controller->ActiveCell();
    const TCellRange& range = model.GetSelectedRange();
    const pg::Point offset = m_sheetView ? m_sheetView->contentOffset() : pg::Point{0, 0};
    CellEditView* editor = m_sheetView ? m_sheetView->cellEditView() : nullptr;
    coder.encodeInt32("ActiveSheetKey", model.ActiveIndex());
    coder.encodeInt32("ActiveCellColKey", active.col);
    coder.encodeInt32("ActiveCellRowKey", active.row);
    // True only if the grid is in edit mode and an editor exists. The text is stored whenever
    // there is an editor, but loading looks at it only if this flag is set.
    coder.encodeBool("CellEditMode", m_sheetView && m_sheetView->isInCellEditMode() && editor);
    if (editor)
        coder.encodeString("CellEditText", editor->text());
    coder.encodeInt32("SelectedRangeTopKey", range.topLeft.row);
    coder.encodeInt32("SelectedRangeLeftKey", range.topLeft.col);
    coder.encodeInt32("SelectedRangeBottomKey", range.bottomRight.row);
    coder.encodeInt32("SelectedRangeRightKey", range.bottomRight.col);
    coder.encodeDouble("ScrollOffsetXKey", offset.x);
    coder.encodeDouble("ScrollOffsetYKey", offset.y);
    if (m_formulaBar)
        m_formulaBar->saveStateWithCoder(coder);
    ZVViewController::saveStateWithCoder(coder);
}

void TabulorViewController::loadStateWithCoder(pf::Coder& coder)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    // Values from an archive another run wrote: anything off the sheet is
    // left as it is.
    const int sheet = coder.decodeInt32("ActiveSheetKey");
    // With three sheets, stored numbers of -1 or 3 are ignored and the current sheet stays. The
    // sheet is chosen before everything else, because the cell, the selection and the scroll
    // offset below all refer to the active sheet.
    if (sheet != model.ActiveIndex() && sheet >= 0 && sheet < model.NumSheets())
    {
        model.SetActiveSheet(sheet);
        if (m_sheetView)
            m_sheetView->CalcGrid();
    }
    // An archive without this key leaves the flag as viewDidLoad set it from the parameters.
    if (coder.containsValueForKey("IsDirtyKey"))
        m_fileHasChanged = coder.decodeBool("IsDirtyKey");
    auto onSheet = [](int row, int col) {
        // The limits are the last valid row and column, not counts, so they are themselves
        // allowed.
        return row >= 0 && row <= BaseSheetView::kMaxRow && col >= 0 && col <= BaseSheetView::kMaxCol;
    };
    const int row = coder.decodeInt32("ActiveCellRowKey"), col = coder.decodeInt32("ActiveCellColKey");
    if (onSheet(row, col))
        m_controller->SetActiveCell(TCellRef(row, col), false);
    const TCellRef a(coder.decodeInt32("SelectedRangeTopKey"), coder.decodeInt32("SelectedRangeLeftKey"));
    const TCellRef b(coder.decodeInt32("SelectedRangeBottomKey"), coder.decodeInt32("SelectedRangeRightKey"));
    // The selection is taken over only if both corners lie on the sheet; one bad corner leaves the
    // present selection whole.
    if (onSheet(a.row, a.col) && onSheet(b.row, b.col))
        m_controller->SetSelectedRange(TCellRange(a, b));
    if (m_sheetView)
    {
        m_sheetView->invalidate();
        const double x = coder.decodeDouble("ScrollOffsetXKey"), y = coder.decodeDouble("ScrollOffsetYKey");
        // A damaged number may be infinite or not a number at all. Each axis is checked by itself,
        // so a bad x becomes 0 and a good y is kept.
        m_sheetView->setContentOffset(pg::Point{std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0});
        if (coder.containsValueForKey("CellEditMode") && coder.decodeBool("CellEditMode"))
        {
            const std::u16string text =
                coder.containsValueForKey("CellEditText") ? coder.decodeString("CellEditText") : std::u16string();
            // The editor is opened first and then given the stored text. A text of more than
            // 32,767 characters is not set, and the editor keeps what startCellEdit put there.
            m_sheetView->startCellEdit();
            if (CellEditView* editor = m_sheetView->cellEditView())
                if (text.size() <= kMaxCellEditText)
                    editor->setText(text);
        }
    }
    ZVViewController::loadStateWithCoder(coder);
    // Comes last, so that the formula bar's own saved state is not overwritten by the changes of
    // cell and editor above.
    if (m_formulaBar)
        m_formulaBar->loadStateWithCoder(coder);
}

// -- Viewer answers -----------------------------------------------------------------------------

bool TabulorViewController::isDirty() const
{
    // Two sources: edits made in this session, and changes brought in by the parameters or a
    // restored state. resetDirty has to clear both, or the document would still count as changed.
    return m_controller->IsDirty() || m_fileHasChanged;
}

bool TabulorViewController::isReadOnly() const
{
    return m_document && m_document->readOnly();
}

bool TabulorViewController::resetDirty()
{
    m_fileHasChanged = false;
    m_controller->SetDirty(false);
    return true;
}

bool TabulorViewController::cancelFileProcessingOperation()
{
    // Only asks the threads to stop and does not wait for them. The members stay set, and
    // openFileFinishedWith clears the load's thread when it ends.
    if (m_workThread)
        m_workThread->cancel();
    if (m_exportThread)
        m_exportThread->cancel();
    return true;
}

// -- Back button and tear-down ----------------------------------------------------------------

bool TabulorViewController::navigationBarShouldPopItem()
{
    // Each path returns false: the navigation bar never removes the screen itself, and the shell
    // is asked to close it instead. During a rotation and in landscape the press has no effect.
    if (m_isRotation)
        return false;
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    if (o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight)
        return false;
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    if (m_sheetView && m_sheetView->isInCellEditMode())
    {
        // The cell editor has to accept its text first. If it does not, the screen stays open with
        // the edit, and nothing is lost.
        if (m_sheetView->landscapeDoneButtonPressed() && shell)
            shell->documentViewerWantsClose(*this);
        return false;
    }
    if (m_formulaBar)
    {
        const std::u16string text = m_formulaBar->getText();
        // True when there is nothing to write: the text equals the cell's, the bar is not being
        // edited, or it was not changed. If the cell holds 12 and 15 was typed, this is false and
        // 15 is written; should setCellContent refuse it, the screen stays open.
        const bool keep = text == activeCellText() || !m_formulaBar->getIsEditing() || !m_formulaBar->getIsChanged();
        if (!keep && !setCellContent(text))
            return false;
        m_formulaBar->resignFirstResponder();
    }
    if (shell)
        shell->documentViewerWantsClose(*this);
    return false;
}

void TabulorViewController::teardownViewer()
{
    ZVViewController::teardownViewer();
    // Dismissed without animation, so that no dialog is left hanging over a screen that is going
    // away.
    if (modalViewController())
        dismissModalViewController(false);
    disableAutoSave();
    cancelFileProcessingOperation();
    // With m_pendingOperation set, the timer belongs to that operation and is left alone here.
    if (m_pendingOperationTimer && !m_pendingOperation)
    {
        // The new document's restore timer.
        m_pendingOperationTimer->invalidate();
        m_pendingOperationTimer.reset();
    }
    if (pf::Ref<ColorPicker> picker = m_colorPicker.lock())
        picker->removeFromSuperview();
    if (pf::Ref<AlignmentComponent> panel = m_alignmentComponent.lock())
        panel->setDelegate(nullptr);
    // The panel is taken out only if it is still a direct child of this view; the reference is
    // dropped in either case.
    if (m_fontView && m_fontView->superview() == &view())
        m_fontView->removeFromSuperview();
    m_fontView.reset();
    if (m_operationProgressView)
    {
        // The delegate is removed first and the closing step is then called by hand, so it runs
        // once and immediately, without waiting for the overlay to report back.
        m_operationProgressView->setDelegate(pf::Weak<OverlayViewDelegate>());
        m_operationProgressView->dismiss(false);
        overlayViewDidDismissFinished(*m_operationProgressView, true);
    }
    if (m_toolbar)
        m_toolbar->Reset();
}
