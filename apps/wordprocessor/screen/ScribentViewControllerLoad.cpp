// The word-processor screen's life: creation with an empty document, the
// view's set-up (the save path preferred when a file is there), the
// password step, the load on the load thread with the shell's progress
// dialog and its cancel, the binding on the main thread, the alerts of a
// failed load, the back button and the tear-down.
#include "apps/wordprocessor/screen/ScribentViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/document/ZVOpenRefusal.h"
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/wordprocessor/core/Clipboard/CharFormatConvertor.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ProgressObject.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "apps/wordprocessor/view/CustomTextView.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdFileVersion.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfSwitch.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "platform/ui/PfApplication.h"
#include "platform/runtime/PfValue.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

using ORX::SC_App::ScribentController;
using ORX::SC_App::ScribentDocument;
using ORX::SC_App::ScribentWorkLock;
using namespace scribent_screen;

namespace {

bool scribentFileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// -- Creation ---------------------------------------------------------------------------------

ScribentViewController::ScribentViewController()
    : m_controller(std::make_unique<ScribentController>()),
      m_sharedOperationQueue(std::make_unique<pf::OperationQueue>(1))
{
    ZVRetainScribentViewerBundle();
    // The restore archive holds a clipboard format (the formatting pending
    // at the caret): its classes are known before any archive is read.
    ClipRichTextBase::registerClasses();
    m_controller->SetContainer(this);
    m_controller->SetWorkThreadLock(&m_workThreadLock);
    // An empty document until a file is loaded.
    m_emptyDocument = std::make_unique<ScribentDocument>();
    m_emptyDocument->CreateEmptyDOM();
    // Its one empty paragraph and the default styles and fonts.
    m_emptyDocument->GetDom()->CreateNewDocument();
    m_canDisableIdleTimer = !pf::Application::shared().isIdleTimerDisabled();
}

void ScribentViewController::initScreen()
{
    if (m_screenInitialised)
        return;
    m_screenInitialised = true;
    m_autoSaveTimer.reset();
    m_autoSaveTimerWasFired = false;
    enableAutoSave();
    m_fileHasChanged = false;
    m_isInSavingState = false;
    m_saveWasStartedByApplication = false;
    initCommandList();
}

ScribentViewController::~ScribentViewController()
{
    // Every queued command holds the screen: none is left.
    m_sharedOperationQueue->cancelAllOperations();
    m_sharedOperationQueue.reset();
    pf::NotificationCenter::defaultCenter().removeObserver(&m_pendingSaveFailure);
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    // No thread works on the document any more (the threads keep the
    // screen alive), and the end of the process may come after this
    // thread's lock records went: the binding is undone without the lock.
    if (m_textView)
    {
        m_textView->setViewController(nullptr);
        m_textView->reset();
    }
    if (m_toolbar)
    {
        m_toolbar->resetDelegate();
        m_toolbar->resetToolboxDelegate();
        m_toolbar->Reset();
    }
    m_controller->Reset();
    m_controller->SetContainer(nullptr);
    ZVReleaseScribentViewerBundle();
}

void ScribentViewController::bindDocument(ScribentDocument* document)
{
    ScribentWorkLock held(m_workThreadLock);
    if (m_textView)
        m_textView->reset();
    m_controller->Reset();
    m_document = document;
    m_controller->SetDocument(document);
    if (m_textView)
    {
        m_textView->reloadDocument(document);
        m_controller->SetSelectedRange(ORX::SCEngine::SC_CursorRange(0, 0));
        m_textView->updateUIState();
        m_textView->setNeedsDisplay();
    }
}

// -- View set-up ------------------------------------------------------------------------------

void ScribentViewController::viewDidLoad()
{
    ZVViewController::viewDidLoad();
    // A screen made without its factory finishes its creation here.
    initScreen();
    buildViews();
    m_fileHasChanged = parameterBool(u"DocumentHasChanged", false);
    // An earlier autosave at the save path is what the user saw last.
    std::string path = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    if (!scribentFileExists(path))
        path = parameterPath(u"DocumentViewerLocalFilePathKey");
    if (ZVIsNonRegularItem(path))
    {
        // A pipe or a device named as a document is no new document: it is
        // refused before anything opens it (a pipe would wait for a writer).
        m_openedPath = path;
        showOpenFailure(openFailureMessage());
        return;
    }
    if (scribentFileExists(path))
    {
        std::unique_ptr<ScribentDocument> document;
        try
        {
            document = std::make_unique<ScribentDocument>(path);
        }
        catch (const CsException&)
        {
            document.reset();
        }
        catch (const std::exception&)
        {
            document.reset();
        }
        m_openedPath = path;
        if (!document || !document->fileOpened())
        {
            showOpenFailure(openFailureMessage());
            return;
        }
        startDocumentPasswordValidation(std::move(document));
        return;
    }
    // A new document: the empty one is shown; a plain-text one is typed
    // in Courier at 10 points, which leaves it unchanged.
    bindDocument(m_emptyDocument.get());
    m_loaded = true;
    std::string name = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    if (name.empty())
        name = parameterPath(u"DocumentViewerOriginalFilenameKey");
    if (ZVLowerPathExtension(name) == "txt")
    {
        ScribentWorkLock held(m_workThreadLock);
        m_controller->SetFont(u"Courier", kPlainTextFontTwips);
        m_controller->SetDirty(false);
    }
    ShellLog::line(std::string("viewer: ") + className() + " new document");
    // Its saved state comes once the screen is up.
    const pf::Value& p = viewerParametersDict();
    if (p.kind() == pf::Value::Kind::Dictionary && p[kDocumentViewerRestoreDataKey].kind() == pf::Value::Kind::Data)
    {
        pf::Weak<ScribentViewController> weak = std::static_pointer_cast<ScribentViewController>(shared_from_this());
        m_newDocumentRestoreTimer = pf::Timer::scheduled(0.1, false, [weak](pf::Timer&) {
            pf::Ref<ScribentViewController> self = weak.lock();
            if (!self || self->viewerDestroyed())
                return;
            self->m_newDocumentRestoreTimer.reset();
            const pf::Value& params = self->viewerParametersDict();
            const pf::Value data = params[kDocumentViewerRestoreDataKey];
            if (data.kind() != pf::Value::Kind::Data)
                return;
            try
            {
                pf::KeyedUnarchiver unarchiver(data.bytes());
                self->loadStateWithCoder(unarchiver);
                unarchiver.finishDecoding();
            }
            catch (const CsException&)
            {
                ShellLog::line("viewer: restore data ignored (the archive does not decode)");
            }
            if (ZVApplicationInterfaceProtocol* shell = self->applicationInterfaceObject())
                shell->setDocumentViewerRestoreData(std::nullopt);
        });
    }
}

std::u16string ScribentViewController::openFailureMessage() const
{
    // What the user can act on (not a regular file, an encryption not
    // decrypted here, another kind of document than the name says) first,
    // then a file of an earlier Word, named as such.
    const std::u16string refusal = m_openedPath.empty() ? std::u16string() : ZVOpenRefusalMessage(m_openedPath);
    if (!refusal.empty())
        return refusal;
    const std::string version = m_openedPath.empty() ? std::string() : wrdEarlierWordVersion(m_openedPath);
    if (!version.empty())
    {
        ShellLog::line("viewer: " + std::string(className()) + " refused " + version + " file");
        return ScribentLocalizedFormat(u"CantOpenEarlierWordFile", std::u16string(version.begin(), version.end()));
    }
    return ScribentLocalizedString(u"CantOpenFile");
}

void ScribentViewController::showOpenFailure(const std::u16string& message)
{
    m_openFileAlertView = screenAlert(ScribentLocalizedString(u"Error"), message,
                                      ScribentLocalizedString(u"CantOpenFileDoneDoneButton"), true);
    ZVAlertView& alert = static_cast<ZVAlertView&>(*m_openFileAlertView);
    screens::logPanel(alert, alert.title(), alert.message(), false);
    alert.show();
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerCannotOpenDocument(*this);
}

void ScribentViewController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    if (finderAlertAnswered(alert, index))
        return;
    if (&alert == m_restoreAlertView.get())
    {
        m_restoreAlertView.reset();
        restoreAlertAnswered(index == alert.firstOtherButtonIndex());
        return;
    }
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

// -- The progress dialog ----------------------------------------------------------------------

ProgressDialogProtocol* ScribentViewController::progressDialogObject() const
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    // The shell keeps its dialog for as long as it lives.
    return dynamic_cast<ProgressDialogProtocol*>(dialog.get());
}

void ScribentViewController::showProgressDialog(const std::u16string& status)
{
    if (ProgressDialogProtocol* d = progressDialogObject())
    {
        d->setIsIndeterminate(false);
        d->setPercentComplete(0);
        d->setStatusMessage(status);
        d->setCancelDelegate(shared_from_this());
        d->setCancelSelector([](pf::Object& screen) {
            static_cast<ScribentViewController&>(screen).progressDialogWantsCancel();
        });
        d->show();
    }
}

void ScribentViewController::dismissProgressDialog()
{
    if (ProgressDialogProtocol* d = progressDialogObject())
        d->dismiss();
}

void ScribentViewController::progressDialogWantsCancel()
{
    if (m_workThread)
    {
        if (ProgressDialogProtocol* d = progressDialogObject())
        {
            d->setStatusMessage(ScribentLocalizedString(u"Cancelling..."));
            d->setIsIndeterminate(true);
            d->setCancelDelegate(nullptr);
        }
        m_workThread->cancel();
    }
    // A save's answer tells the shell how it ended (a cancel that comes once
    // the file is written is a finished save); a load's cancel is told now.
    if (m_isInSavingState)
        return;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsCancelSaving(*this);
}

void ScribentViewController::didReceiveMemoryWarning()
{
    ZVViewController::didReceiveMemoryWarning();
    // Only a running load is given up; a save goes on.
    if (!m_workThread || m_isInSavingState)
        return;
    m_fileIsTooBig = true;
    progressDialogWantsCancel();
}

// -- Load -------------------------------------------------------------------------------------

void ScribentViewController::loadDocument(ZVDocument* document)
{
    auto* scribent = dynamic_cast<ScribentDocument*>(document);
    if (!scribent)
        return;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(
            *this, pf::Value(pf::Value::Dictionary{
                       {kCancelFileProcessingMessageTitleKey, pf::Value(ScribentLocalizedString(u"Loading a File"))},
                       {kCancelFileProcessingMessageTextKey,
                        pf::Value(ScribentLocalizedString(u"You are currently loading a file. Opening a new file will cancel "
                                      u"this process. Would you like to Resume loading a file or Open the "
                                      u"new file?"))}}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    showProgressDialog(ScribentLocalizedString(u"Loading..."));
    // The thread keeps the screen alive and lets it go on the main thread.
    auto keep = std::make_shared<pf::Ref<ScribentViewController>>(
        std::static_pointer_cast<ScribentViewController>(shared_from_this()));
    std::shared_ptr<void> work = countWork();
    ProgressDialogProtocol* dialog = progressDialogObject();
    m_workThread = pf::Thread::create([keep, scribent, dialog, work](pf::Thread& thread) mutable {
        pf::Ref<ScribentViewController> self = std::move(*keep);
        self->openFileThreadBody(scribent, dialog, thread);
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

void ScribentViewController::openFileThreadBody(ScribentDocument* document, ProgressDialogProtocol* dialog,
                                                pf::Thread& thread)
{
    // The load takes no lock: the new document is nobody else's until it is
    // bound on the main thread. The failure's code (-1: not a CsException);
    // code 0 is a cancel.
    int failure = 0;
    ORX::SC_App::ProgressObject progress(dialog);
    holdPoint(g_holdStart);
    try
    {
        document->LoadFile(progress);
    }
    catch (const CsException& e)
    {
        failure = e.m_code;
    }
    catch (...)
    {
        failure = -1;
    }
    const bool loaded = failure == 0 && !thread.isCancelled();
    ORX::SC_App::ScribentPerformOnMainThread([&] { openFileFinishedWith(loaded ? document : nullptr, failure); });
}

void ScribentViewController::openFileFinishedWith(ScribentDocument* document, int failure)
{
    ZVViewController::openFileFinished(document);
    m_workThread.reset();
    if (viewerDestroyed())
    {
        dismissProgressDialog();
        return;
    }
    if (document)
    {
        bindDocument(document);
        m_emptyDocument.reset();
        m_loaded = true;
    }
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingDidFinish(*this);
    dismissProgressDialog();
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(false);
    if (!document)
    {
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
        if (failure != 0)
        {
            ShellLog::line("viewer: " + std::string(className()) + " not loaded, " +
                           (failure > 0 ? "error " + std::to_string(failure) : std::string("failed")));
            showOpenFailure(openFailureMessage());
        }
        else if (m_fileIsTooBig)
            showOpenFailure(ScribentLocalizedString(u"There was a problem opening this file"));
        else
        {
            resetDirty();
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->documentViewerWantsClose(*this);
        }
        return;
    }
    ShellLog::line(std::string("viewer: ") + className() + " loaded " +
                   std::to_string(document->GetDom()->MainTextStory().GetDocText().GetNumChars()) + " characters");
    if (m_textView && isViewLoaded() && view().window())
        m_textView->becomeFirstResponder();
    if (m_restorePending)
    {
        m_restorePending = false;
        restoreState();
    }
}

// -- Screen state -----------------------------------------------------------------------------

void ScribentViewController::restoreState()
{
    // The shell asks right after showing the screen; the state applies to
    // the loaded document.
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
        ShellLog::line("viewer: restore data ignored (the archive does not decode)");
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
    }
}

void ScribentViewController::saveStateWithCoder(pf::Coder& coder)
{
    if (m_textView && m_textView->isBound() && m_document && m_document->GetDom() &&
        ScribentWorkLock::TryHold(m_workThreadLock))
    {
        const ORX::SCEngine::SC_CursorRange s = m_controller->GetSelectedRange();
        ORX::RTEngine::ZV_RichTextViewSCAdapter* layout = m_textView->ViewAdapter();
        const int32_t firstVisible = layout ? layout->FirstVisibleChar() : 0;
        // The formatting pending at the caret (a bold switched on with
        // nothing selected) comes back with the caret.
        const uint32_t low = std::min(s.First(), s.Second());
        const uint32_t length = std::max(s.First(), s.Second()) - low;
        pf::Ref<ClipCharFormat> drawState = ORX::SC_App::CharFormatConvertor::createWithCharProps(
            *m_textView->DrawState()->ToCharacterProperties(), *m_document->GetDom(), low, length);
        ScribentWorkLock::Release(m_workThreadLock);
        coder.encodeDouble("ZoomFactor", m_textView->zoom());
        coder.encodeInt32("FirstVisibleCharPos", firstVisible);
        coder.encodeInt32("CursorPosAnchor", int32_t(s.First()));
        coder.encodeInt32("CursorPosCursor", int32_t(s.Second()));
        coder.encodeObject("ClipDrawState", drawState);
    }
    ZVViewController::saveStateWithCoder(coder);
}

void ScribentViewController::loadStateWithCoder(pf::Coder& coder)
{
    if (coder.containsValueForKey("IsDirtyKey"))
        m_fileHasChanged = coder.decodeBool("IsDirtyKey") || m_fileHasChanged;
    if (m_textView && m_textView->isBound() && m_document && m_document->GetDom() &&
        ScribentWorkLock::TryHold(m_workThreadLock))
    {
        // Values from an archive another run wrote: kept to the document.
        const uint32_t length = m_document->GetDom()->MainTextStory().GetDocText().GetNumChars();
        const uint32_t last = length ? length - 1 : 0;
        auto position = [&](const char* key) {
            const int32_t v = coder.containsValueForKey(key) ? coder.decodeInt32(key) : 0;
            return uint32_t(std::min<int64_t>(std::max<int64_t>(v, 0), last));
        };
        auto zoomOf = [&](const char* key) {
            const double zoom = coder.containsValueForKey(key) ? coder.decodeDouble(key) : m_textView->zoom();
            return std::isfinite(zoom) ? std::min(2.0, std::max(0.5, zoom)) : double(m_textView->zoom());
        };
        // An archive of an earlier version keeps the selection, the zoom and
        // the scroll offset under other keys; it is read once, and the next
        // save writes these.
        const bool earlier = !coder.containsValueForKey("ZoomFactor") && coder.containsValueForKey("ZoomKey");
        const double zoom = zoomOf(earlier ? "ZoomKey" : "ZoomFactor");
        if (std::fabs(zoom - m_textView->zoom()) > 1e-6)
            m_textView->setZoom(float(zoom));
        const uint32_t anchor = position(earlier ? "SelectionStartKey" : "CursorPosAnchor");
        const uint32_t cursor = position(earlier ? "SelectionEndKey" : "CursorPosCursor");
        m_controller->SetSelectedRange(ORX::SCEngine::SC_CursorRange(anchor, cursor));
        m_textView->updateUIState();
        ORX::RTEngine::ZV_RichTextViewSCAdapter* layout = m_textView->ViewAdapter();
        if (layout)
            layout->ScrollToCursor();
        if (!earlier && coder.containsValueForKey("ClipDrawState"))
        {
            pf::Ref<ClipCharFormat> format;
            try
            {
                format = coder.decodeObjectOfClass<ClipCharFormat>("ClipDrawState");
            }
            catch (const CsException&)
            {
                format.reset();
            }
            if (format)
            {
                ORX::SCEngine::SC_CharUpdateProps props = *m_textView->DrawState();
                ORX::SC_App::CharFormatConvertor::UpdateProps(props, *m_document->GetDom(), *format);
                m_textView->SetDrawState(props);
            }
        }
        if (layout && !earlier)
        {
            layout->ScrollTo(position("FirstVisibleCharPos"));
            layout->Scroll(0, 0);
        }
        m_textView->updateCursor();
        m_textView->setNeedsDisplay();
        ScribentWorkLock::Release(m_workThreadLock);
        if (earlier)
        {
            double y = coder.containsValueForKey("ScrollOffsetYKey") ? coder.decodeDouble("ScrollOffsetYKey") : 0;
            y = std::isfinite(y) ? std::max(0.0, y) : 0;
            if (CustomScrollView* scroll = m_textView->transparentScroll().get())
                scroll->setContentOffset(pg::Point{scroll->contentOffset().x, y});
        }
    }
    ZVViewController::loadStateWithCoder(coder);
}

// -- Viewer answers ---------------------------------------------------------------------------

bool ScribentViewController::isDirty() const
{
    return m_controller->IsDirty() || m_fileHasChanged;
}

bool ScribentViewController::isReadOnly() const
{
    // A document opened without its password to modify may be saved only
    // under another name.
    return m_document && m_document->readOnly();
}

bool ScribentViewController::resetDirty()
{
    m_fileHasChanged = false;
    ScribentWorkLock held(m_workThreadLock);
    m_controller->SetDirty(false);
    return true;
}

bool ScribentViewController::cancelFileProcessingOperation()
{
    if (m_workThread)
        m_workThread->cancel();
    if (m_exportThread)
        m_exportThread->cancel();
    return true;
}

// -- Back button and tear-down ----------------------------------------------------------------

bool ScribentViewController::navigationBarShouldPopItem()
{
    // The bar never pops by itself: the shell closes the screen. Not while
    // the screen turns or lies on its side.
    const pf::InterfaceOrientation o = pf::Application::shared().statusBarOrientation();
    if (m_isRotation || o == pf::InterfaceOrientation::LandscapeLeft || o == pf::InterfaceOrientation::LandscapeRight)
    {
        tellEdit(std::string("back refused (") + (m_isRotation ? "rotating" : "landscape") + ")");
        return false;
    }
    // What is up over the document goes first, without animation.
    if (pf::Ref<FinderView> finder = std::move(m_finderView))
    {
        finder->hideAnimated(false);
        finder->setDelegate(pf::Weak<FinderViewDelegate>());
        finder->removeFromSuperview();
        m_finderViewHiding = false;
    }
    if (m_textView && m_textView->magnificationIsOn())
        m_textView->endMagnification(false);
    if (m_textView)
        m_textView->setDisableClipboardUI(true);
    hideKeyboard();
    if (m_textView && m_textView->isFirstResponder())
        m_textView->resignFirstResponder();
    if (m_toolbar && m_toolbar->isToolboxMode())
        m_toolbar->hideToolbox(false);
    if (alignmentComponent())
        onAlignmentDone();
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsClose(*this);
    // A load still running is given up.
    if (m_workThread && !m_isInSavingState)
        progressDialogWantsCancel();
    return false;
}

bool ScribentViewController::documentViewerWillBeArranged(bool arranged)
{
    // The shell's close sheet covers the screen: no edit menu under it.
    if (m_textView)
    {
        m_textView->setDisableClipboardUI(!arranged);
        if (arranged)
            m_textView->showClipboardUIIfNeeded();
        else
            m_textView->hideClipboardUI();
    }
    return true;
}

void ScribentViewController::viewWillAppear(bool animated)
{
    ZVViewController::viewWillAppear(animated);
    if (m_textView)
        m_textView->setDisableClipboardUI(false);
}

void ScribentViewController::viewWillDisappear(bool animated)
{
    ZVViewController::viewWillDisappear(animated);
    if (m_textView)
    {
        m_textView->setDisableClipboardUI(true);
        m_textView->hideClipboardUI();
    }
}

void ScribentViewController::applicationWillEnterForeground(const pf::Notification& n)
{
    ZVViewController::applicationWillEnterForeground(n);
    // The caret blinks again.
    if (m_textView)
        m_textView->restoreAfterBackground();
}

void ScribentViewController::teardownViewer()
{
    ZVViewController::teardownViewer();
    if (modalViewController())
        dismissModalViewController(false);
    disableAutoSave();
    cancelFileProcessingOperation();
    if (m_newDocumentRestoreTimer)
    {
        m_newDocumentRestoreTimer->invalidate();
        m_newDocumentRestoreTimer.reset();
    }
    if (m_textView && m_textView->isFirstResponder())
        m_textView->resignFirstResponder();
    if (m_txtViewHidden && m_txtViewHidden->isFirstResponder())
        m_txtViewHidden->resignFirstResponder();
    if (m_operationProgressView)
    {
        m_operationProgressView->setDelegate(pf::Weak<OverlayViewDelegate>());
        m_operationProgressView->dismiss(false);
        overlayViewDidDismissFinished(*m_operationProgressView, true);
    }
    // A keyboard still awaited no longer holds the touches.
    m_keyboardWillShow = false;
    endKeyboardWait();
    // The screen's own alerts go with it, without their answers.
    for (pf::Ref<pf::AlertView>* alert : {&m_openFileAlertView, &m_saveFileAlertView, &m_restoreAlertView})
        if (pf::Ref<pf::AlertView> shown = std::move(*alert))
            if (shown->isVisible())
                shown->dismissWithoutDelegateCall(false);
    removePanels();
    if (m_toolbar)
    {
        if (m_toolbar->isToolboxMode())
            m_toolbar->hideToolbox(false);
        // The items and their commands hold each other until then.
        m_toolbar->resetDelegate();
        m_toolbar->resetToolboxDelegate();
        m_toolbar->Reset();
    }
}

// -- Operations -------------------------------------------------------------------------------

bool ScribentViewController::startOperation(std::function<void()> body, std::function<void()> finish,
                                            std::function<void()> announce)
{
    if (!m_loaded || !m_document || !m_sharedOperationQueue)
        return false;
    m_bgOperationIsRunning = true;
    ++m_operationsQueued;
    if (!m_operationProgressView)
    {
        pf::Application& app = pf::Application::shared();
        // Counted, so that only the screen's own begin is ended.
        app.beginIgnoringInteractionEvents();
        m_ignoringInteraction = true;
        pf::Ref<pf::ActivityIndicatorView> indicator =
            pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
        m_operationProgressView = OverlayView::create(view().bounds(), pf::Color{0, 0, 0, 0.45f}, &view());
        m_operationProgressView->setDelegate(
            pf::Weak<OverlayViewDelegate>(std::static_pointer_cast<ScribentViewController>(shared_from_this())));
        m_operationProgressView->setActivityIndicator(indicator);
        tellEdit("overlay on");
    }
    m_operationProgressView->present(true);
    // Said before the worker starts, so that it comes before whatever the
    // worker says.
    if (announce)
        announce();
    ORX::SCEngine::Scribent_DOM* dom = m_document->GetDom();
    auto keep = std::make_shared<pf::Ref<ScribentViewController>>(
        std::static_pointer_cast<ScribentViewController>(shared_from_this()));
    std::shared_ptr<void> work = countWork();
    // The serial queue runs the commands one after another, in the order
    // they were given; each holds the work-thread lock while it runs.
    m_sharedOperationQueue->addOperation([keep, body, finish, dom, work](pf::Operation&) mutable {
        pf::Ref<ScribentViewController> self = std::move(*keep);
        bool failed = false;
        holdPoint(g_holdStart);
        {
            ScribentWorkLock held(self->m_workThreadLock);
            try
            {
                body();
            }
            catch (...)
            {
                failed = true;
                // What the command began is undone.
                if (dom && dom->GetTransactionManager().HasOpenTransaction())
                    dom->GetTransactionManager().RollbackTransaction();
            }
        }
        ORX::SC_App::ScribentPerformOnMainThread([&] { self->stopOperation(finish, failed); });
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    return true;
}

void ScribentViewController::stopOperation(const std::function<void()>& finish, bool failed)
{
    --m_operationsQueued;
    if (finish && !failed)
        finish();
    // The overlay goes with the last command queued.
    if (m_operationsQueued == 0)
    {
        if (m_operationProgressView)
            m_operationProgressView->dismiss(true);
        else
            m_bgOperationIsRunning = false;
    }
    // The toolbox shows what the command made of the selection.
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
    if (failed)
    {
        tellEdit("command failed");
        showAlert(std::u16string(), ScribentLocalizedString(u"CommandFailed"));
    }
}

bool ScribentViewController::responds(const char* selector) const
{
    return std::string(selector) == "overlayViewDidDismiss:finished:";
}

void ScribentViewController::overlayViewDidDismissFinished(OverlayView& overlay, bool)
{
    if (&overlay != m_operationProgressView.get() || overlay.shouldBeShown())
        return;
    pf::Ref<OverlayView> keep = std::move(m_operationProgressView);
    pf::Application& app = pf::Application::shared();
    if (m_ignoringInteraction && app.isIgnoringInteractionEvents())
        app.endIgnoringInteractionEvents();
    m_ignoringInteraction = false;
    m_bgOperationIsRunning = m_operationsQueued > 0;
    // A keyboard that arrived while the command ran no longer holds the
    // touches.
    if (!m_keyboardWillShow)
        endKeyboardWait();
    tellEdit("overlay off");
}
