#include "apps/spreadsheet/screen/rOza_TabulorViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/rOza_FormulaBar.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/PfKeyboard.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

using ORX::TB_App::TabulorController;
using ORX::TB_App::TabulorDocument;
using ORX::TB_Engine::TCellRange;
using ORX::TB_Engine::TCellRef;

namespace tabulor_screen {

std::atomic<int> g_pendingWork{0};

bool fileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The open-failure alert's button closes the screen.
class OpenFailureDelegate : public pf::AlertViewDelegate
{
public:
    explicit OpenFailureDelegate(pf::Weak<rOza_TabulorViewController> screen) : m_screen(std::move(screen)) {}
    void alertViewClickedButtonAtIndex(pf::AlertView&, int) override
    {
        pf::Ref<rOza_TabulorViewController> screen = m_screen.lock();
        if (!screen || screen->viewerDestroyed())
            return;
        if (ZVApplicationInterfaceProtocol* shell = screen->applicationInterfaceObject())
            shell->documentViewerWantsClose(*screen);
    }

private:
    pf::Weak<rOza_TabulorViewController> m_screen;
};

// Whether the keyed archive decodes (its values are checked where they are
// used).
bool archiveReadable(const std::vector<uint8_t>& data)
{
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

// The row, column, undo and redo commands of the shared list (the
// controller sets their states).
constexpr uint32_t kScreenCommands[] = {51, 52, 53, 54, 61, 62, 81, 82};

} // namespace tabulor_screen

using namespace tabulor_screen;

// The engine's progress during a load or save: the shell's dialog shows the
// percentage; a cancelled work thread ends the filter's work by throwing
// code 0 from the next report.
class rOza_TabulorViewController::ProgressObject : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    explicit ProgressObject(pf::Ref<pf::Object> dialog) : m_dialog(std::move(dialog)) {}
    void Update(unsigned int percent) override
    {
        if (pf::Thread* t = pf::Thread::current(); t && t->isCancelled())
            throw CsException(0);
        ProgressDialogProtocol* dialog = dynamic_cast<ProgressDialogProtocol*>(m_dialog.get());
        if (!dialog)
            return;
        const double fraction = std::min(100u, percent) / 100.0;
        ORX::TB_App::PerformOnMainThread([dialog, fraction] { dialog->setPercentComplete(fraction); }, true);
    }
    void Warn(const ORX::zvstring& text) override
    {
        ProgressDialogProtocol* dialog = dynamic_cast<ProgressDialogProtocol*>(m_dialog.get());
        if (!dialog)
            return;
        const std::u16string message(text.begin(), text.end());
        ORX::TB_App::PerformOnMainThread([dialog, &message] { dialog->setStatusMessage(message); }, true);
    }

private:
    pf::Ref<pf::Object> m_dialog;
};

// Counts a piece of work from its start on the main thread to the end of its
// last main-thread step.
struct rOza_TabulorViewController::Work
{
    Work() { ++g_pendingWork; }
    ~Work() { --g_pendingWork; }
};

rOza_TabulorViewController::rOza_TabulorViewController()
    : m_controller(std::make_unique<TabulorController>()), m_queue(std::make_unique<pf::OperationQueue>(1))
{
    if (!gTabulorViewerBundle)
        ZVLoadTabulorViewerBundle();
    registerCommands();
    m_controller->SetContainer(this);
    // An empty workbook until a file is loaded.
    m_emptyDocument = std::make_unique<TabulorDocument>();
    m_emptyDocument->CreateEmptyDOM();
    m_document = m_emptyDocument.get();
    m_controller->SetDocument(m_document);
}

rOza_TabulorViewController::~rOza_TabulorViewController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(&m_isRotation);
    if (m_newDocumentRestoreTimer)
        m_newDocumentRestoreTimer->invalidate();
    // Queued edits end before the document they work on goes.
    m_queue.reset();
    if (m_sheetView)
        m_sheetView->setROzaViewController(nullptr);
    m_controller->Reset();
    m_controller->SetContainer(nullptr);
}

void rOza_TabulorViewController::defineViewerClass()
{
    ViewerClassRegistry::defineClass("rOza_TabulorViewController",
                                     [] { return pf::make<rOza_TabulorViewController>(); });
}

int rOza_TabulorViewController::pendingWork()
{
    return g_pendingWork;
}

void rOza_TabulorViewController::settle()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    while (g_pendingWork > 0)
    {
        if (!loop.runOnce(0))
            pf::Thread::sleepFor(0.001);
        loop.runUntilIdle();
    }
}

void rOza_TabulorViewController::registerCommands()
{
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    for (uint32_t id : kScreenCommands)
        if (!list->getCommandByCommandId(id))
        {
            pf::Ref<CommandController> command = pf::make<CommandController>(CommandController::kTypePlain);
            if (id == TabulorController::kUndo || id == TabulorController::kRedo)
                command->setState(CommandController::kStateDisabled);
            list->addCommandWithCommandId(command, id);
        }
}

std::string rOza_TabulorViewController::parameterPath(const char16_t* key) const
{
    return zvplatform::utf::Utf16ToUtf8(parameterText(key));
}

std::u16string rOza_TabulorViewController::parameterText(const char16_t* key) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::u16string();
    const pf::Value& v = p[key];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

void rOza_TabulorViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 460});
    view->setAutoresizesSubviews(true);
    setView(view);
}

void rOza_TabulorViewController::viewDidLoad()
{
    ZVViewController::viewDidLoad();
    const pg::Rect b = view().bounds();
    // The formula bar above the sheet, in a strip of its own (the hint
    // bubble and the bar's growth use the strip).
    const double barHeight = 44;
    m_formulaStrip = pf::View::create(pg::Rect{0, 0, b.w, barHeight});
    m_formulaStrip->setAutoresizingMask(pf::FlexibleWidth);
    view().addSubview(m_formulaStrip);
    m_formulaBar = rOza_FormulaBar::create(pg::Rect{0, 0, b.w, barHeight});
    m_formulaBar->setAutoresizingMask(pf::FlexibleWidth);
    m_formulaStrip->addSubview(m_formulaBar);
    m_sheetView = pf::make<rOza_SheetView>(m_controller.get());
    m_sheetView->setFrame(pg::Rect{0, barHeight, b.w, std::max(0.0, b.h - barHeight)});
    m_sheetView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_sheetView->setROzaViewController(this);
    view().addSubview(m_sheetView);
    m_sheetView->doInit();
    view().bringSubviewToFront(m_formulaStrip.get());
    wireEditing();

    pf::NotificationCenter& centre = pf::NotificationCenter::defaultCenter();
    for (const char* name : {pf::ApplicationWillChangeStatusBarFrameNotification,
                             pf::ApplicationDidChangeStatusBarFrameNotification})
        centre.addObserver(name, nullptr, [this](const pf::Notification&) { statusBarFrameChanges(); }, &m_isRotation);

    const pf::Value& p = viewerParametersDict();
    const pf::Value changed = p.kind() == pf::Value::Kind::Dictionary ? p[u"DocumentHasChanged"] : pf::Value();
    m_fileHasChanged = changed.kind() == pf::Value::Kind::Bool ? changed.toBool()
                       : changed.kind() == pf::Value::Kind::Integer ? changed.toInt() != 0
                                                                    : false;
    m_isRotation = false;
    // An earlier autosave at the save path is what the user saw last.
    std::string path = parameterPath(u"DocumentViewerSaveDocumentPathKey");
    if (!fileExists(path))
        path = parameterPath(u"DocumentViewerLocalFilePathKey");
    if (fileExists(path))
    {
        std::unique_ptr<TabulorDocument> document;
        try
        {
            document = std::make_unique<TabulorDocument>(path);
        }
        catch (const CsException&)
        {
            document.reset();
        }
        if (!document || !document->fileOpened())
        {
            showOpenFailure(TabulorLocalizedString(u"CantOpenFile"));
            return;
        }
        // The base reads the document's part of the saved state before the
        // password step; a damaged archive is dropped first, as no state.
        const pf::Value saved = p.kind() == pf::Value::Kind::Dictionary ? p[kDocumentViewerRestoreDataKey] : pf::Value();
        if (saved.kind() == pf::Value::Kind::Data && !archiveReadable(saved.bytes()))
        {
            pf::Value::Dictionary d = p.dictionary();
            d.erase(kDocumentViewerRestoreDataKey);
            setViewerParametersDict(pf::Value(std::move(d)));
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->setDocumentViewerRestoreData(std::nullopt);
        }
        startDocumentPasswordValidation(std::move(document));
        return;
    }
    // A new document: the empty workbook stays; its saved state comes once
    // the screen is up.
    const pf::Value restore = p.kind() == pf::Value::Kind::Dictionary ? p[kDocumentViewerRestoreDataKey] : pf::Value();
    m_loaded = true;
    if (restore.kind() == pf::Value::Kind::Data)
    {
        pf::Weak<rOza_TabulorViewController> weak = std::static_pointer_cast<rOza_TabulorViewController>(shared_from_this());
        m_newDocumentRestoreTimer = pf::Timer::scheduled(0.1, false, [weak, restore](pf::Timer&) {
            pf::Ref<rOza_TabulorViewController> self = weak.lock();
            if (!self || self->viewerDestroyed())
                return;
            self->m_newDocumentRestoreTimer.reset();
            self->applyRestoreData(restore.bytes());
        });
    }
}

void rOza_TabulorViewController::showOpenFailure(const std::u16string& message)
{
    auto delegate = pf::make<OpenFailureDelegate>(
        std::static_pointer_cast<rOza_TabulorViewController>(shared_from_this()));
    auto alert = pf::make<ZVAlertView>(TabulorLocalizedString(u"Error"), message,
                                       pf::Weak<pf::AlertViewDelegate>(delegate),
                                       TabulorLocalizedString(u"CantOpenFileDoneDoneButton"),
                                       std::vector<std::u16string>());
    // The alert keeps its delegate alive through the screen.
    m_openFileDelegate = delegate;
    m_openFileAlertView = alert;
    screens::logPanel(*alert, alert->title(), alert->message(), false);
    alert->show();
}

void rOza_TabulorViewController::showProgress(const std::u16string& status)
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
    {
        d->setIsIndeterminate(false);
        d->setPercentComplete(0);
        d->setStatusMessage(status);
        d->show();
    }
    m_progress = std::make_shared<ProgressObject>(dialog);
}

void rOza_TabulorViewController::dismissProgress()
{
    m_progress.reset();
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
        d->dismiss();
}

void rOza_TabulorViewController::loadDocument(ZVDocument* document)
{
    auto* tabulor = dynamic_cast<TabulorDocument*>(document);
    if (!tabulor)
        return;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this);
    showProgress(TabulorLocalizedString(u"Loading..."));
    // The thread keeps the screen alive and lets it go on the main thread.
    auto keep = std::make_shared<pf::Ref<rOza_TabulorViewController>>(
        std::static_pointer_cast<rOza_TabulorViewController>(shared_from_this()));
    std::shared_ptr<ProgressObject> progress = m_progress;
    auto work = std::make_shared<Work>();
    m_workThread = pf::Thread::create([keep, tabulor, progress, work](pf::Thread& thread) mutable {
        // The failure's code (-1: not a CsException); code 0 is a cancel,
        // told by the thread's flag.
        int failure = 0;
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
        const bool loaded = failure == 0 && !thread.isCancelled();
        pf::Ref<rOza_TabulorViewController> self = std::move(*keep);
        ORX::TB_App::PerformOnMainThread(
            [&] { self->openFileFinishedWith(loaded ? tabulor : nullptr, failure); }, true);
        // The last references go on the main thread.
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

void rOza_TabulorViewController::openFileFinishedWith(TabulorDocument* document, int failure)
{
    const bool failed = failure != 0;
    ZVViewController::openFileFinished(document);
    m_workThread.reset();
    if (viewerDestroyed())
    {
        dismissProgress();
        return;
    }
    if (document)
    {
        m_controller->Reset();
        m_document = document;
        m_controller->SetDocument(document);
        m_emptyDocument.reset();
        m_loaded = true;
        m_sheetView->ReloadDocument();
        m_sheetView->invalidate();
        m_sheetView->setNeedsLayout();
    }
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingDidFinish(*this);
    dismissProgress();
    if (!document)
    {
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
        if (failed)
        {
            ShellLog::line("viewer: rOza_TabulorViewController not loaded, " +
                           (failure > 0 ? "error " + std::to_string(failure) : std::string("failed")));
            showOpenFailure(TabulorLocalizedString(u"CantOpenFile"));
        }
        else
        {
            resetDirty();
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->documentViewerWantsClose(*this);
        }
        return;
    }
    ShellLog::line("viewer: rOza_TabulorViewController loaded " + std::to_string(m_controller->Model()->NumSheets()) +
                   " sheets");
    if (m_restorePending)
    {
        m_restorePending = false;
        restoreState();
    }
}

void rOza_TabulorViewController::restoreState()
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
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
    }
}

void rOza_TabulorViewController::applyRestoreData(const std::vector<uint8_t>& data)
{
    try
    {
        pf::KeyedUnarchiver unarchiver(data);
        loadStateWithCoder(unarchiver);
        unarchiver.finishDecoding();
    }
    catch (const CsException&)
    {
    }
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->setDocumentViewerRestoreData(std::nullopt);
}

void rOza_TabulorViewController::saveState()
{
    if (m_sheetView)
        m_sheetView->tryStopCellEdit(true);
    ZVViewController::saveState();
}

void rOza_TabulorViewController::saveStateWithCoder(pf::Coder& coder)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    const ORX::TB_Engine::TCellRefEx active = m_controller->ActiveCell();
    const TCellRange& range = model.GetSelectedRange();
    const pg::Point offset = m_sheetView ? m_sheetView->contentOffset() : pg::Point{0, 0};
    coder.encodeInt32("ActiveSheetKey", model.ActiveIndex());
    coder.encodeInt32("ActiveCellColKey", active.col);
    coder.encodeInt32("ActiveCellRowKey", active.row);
    coder.encodeBool("CellEditMode", false);
    coder.encodeInt32("SelectedRangeTopKey", range.topLeft.row);
    coder.encodeInt32("SelectedRangeLeftKey", range.topLeft.col);
    coder.encodeInt32("SelectedRangeBottomKey", range.bottomRight.row);
    coder.encodeInt32("SelectedRangeRightKey", range.bottomRight.col);
    coder.encodeDouble("ScrollOffsetXKey", offset.x);
    coder.encodeDouble("ScrollOffsetYKey", offset.y);
    ZVViewController::saveStateWithCoder(coder);
}

void rOza_TabulorViewController::loadStateWithCoder(pf::Coder& coder)
{
    ORX::TB_App::TabulorModel& model = *m_controller->Model();
    // Values from an archive another run wrote: anything off the sheet is
    // left as it is.
    const int sheet = coder.decodeInt32("ActiveSheetKey");
    if (sheet != model.ActiveIndex() && sheet >= 0 && sheet < model.NumSheets())
    {
        model.SetActiveSheet(sheet);
        if (m_sheetView)
            m_sheetView->CalcGrid();
    }
    if (coder.containsValueForKey("IsDirtyKey"))
        m_fileHasChanged = coder.decodeBool("IsDirtyKey");
    auto onSheet = [](int row, int col) {
        return row >= 0 && row <= BaseSheetView::kMaxRow && col >= 0 && col <= BaseSheetView::kMaxCol;
    };
    const int row = coder.decodeInt32("ActiveCellRowKey"), col = coder.decodeInt32("ActiveCellColKey");
    if (onSheet(row, col))
        m_controller->SetActiveCell(TCellRef(row, col), false);
    const TCellRef a(coder.decodeInt32("SelectedRangeTopKey"), coder.decodeInt32("SelectedRangeLeftKey"));
    const TCellRef b(coder.decodeInt32("SelectedRangeBottomKey"), coder.decodeInt32("SelectedRangeRightKey"));
    if (onSheet(a.row, a.col) && onSheet(b.row, b.col))
        m_controller->SetSelectedRange(TCellRange(a, b));
    if (m_sheetView)
    {
        m_sheetView->invalidate();
        const double x = coder.decodeDouble("ScrollOffsetXKey"), y = coder.decodeDouble("ScrollOffsetYKey");
        m_sheetView->setContentOffset(pg::Point{std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0});
    }
    ZVViewController::loadStateWithCoder(coder);
}

bool rOza_TabulorViewController::isDirty() const
{
    return m_controller->IsDirty() || m_fileHasChanged;
}

bool rOza_TabulorViewController::isReadOnly() const
{
    return m_document && m_document->readOnly();
}

bool rOza_TabulorViewController::resetDirty()
{
    m_fileHasChanged = false;
    m_controller->SetDirty(false);
    return true;
}

bool rOza_TabulorViewController::cancelFileProcessingOperation()
{
    if (m_workThread)
        m_workThread->cancel();
    return true;
}

void rOza_TabulorViewController::teardownViewer()
{
    ZVViewController::teardownViewer();
    pf::NotificationCenter::defaultCenter().removeObserver(&m_isRotation);
    if (m_newDocumentRestoreTimer)
        m_newDocumentRestoreTimer->invalidate();
    m_newDocumentRestoreTimer.reset();
    cancelFileProcessingOperation();
}

ORX::TB_App::TabulorSheetView* rOza_TabulorViewController::sheetView()
{
    return m_sheetView.get();
}

void rOza_TabulorViewController::selectionDidChange()
{
    // The phone's toolbar follows the selection; it has no state to change
    // while it has no formatting panels.
}

void rOza_TabulorViewController::statusBarFrameChanges()
{
    if (m_sheetView)
        m_sheetView->relayoutSubviewsProperly();
}

void rOza_TabulorViewController::willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o,
                                                                                   double seconds)
{
    ZVViewController::willAnimateRotationToInterfaceOrientationDuration(o, seconds);
    m_isRotation = true;
    if (!m_sheetView)
        return;
    m_sheetView->setRotationDuration(float(seconds));
    m_sheetView->layoutSubviewsWithAnim();
}

void rOza_TabulorViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    ZVViewController::didRotateFromInterfaceOrientation(from);
    if (m_sheetView)
        m_sheetView->layoutSubviewsAnimFinished();
    m_isRotation = false;
}

void rOza_TabulorViewController::keyboardWillBeShown(const pf::Notification& n)
{
    pf::Window* win = view().window();
    if (!m_sheetView || !win)
        return;
    // The keyboard's end frame is given on the screen.
    pg::Rect keyboard = pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]);
    keyboard = view().convertRectFromView(win->convertRectFromView(keyboard, nullptr), win);
    if (!std::isfinite(keyboard.y) || keyboard.h <= 0)
        return;
    fitSheetViewAbove(keyboard.y);
    // The keyboard comes for a cell's editor or the formula bar: the
    // active cell moves into what is left of the grid (the editor is
    // not yet the sheet view's while its text view takes the keys).
    m_sheetView->scrollToActiveCell();
}

void rOza_TabulorViewController::keyboardWillBeHidden(const pf::Notification&)
{
    if (m_sheetView)
        fitSheetViewAbove(view().bounds().h);
}

void rOza_TabulorViewController::fitSheetViewAbove(double y)
{
    const pg::Rect b = view().bounds();
    const pg::Rect f = m_sheetView->frame();
    const double h = std::max(0.0, std::min(y, b.h) - f.y);
    if (h == f.h)
        return;
    m_sheetView->setFrame(pg::Rect{f.x, f.y, f.w, h});
    m_sheetView->layoutIfNeeded();
    m_sheetView->refreshContent();
}

void rOza_TabulorViewController::performEdit(std::function<void()> fn)
{
    if (!m_loaded || !m_document || !m_queue)
        return;
    m_sheetView->tryStopCellEdit(true);
    TabulorDocument* document = m_document;
    auto work = std::make_shared<Work>();
    m_queue->addOperation([document, fn, work](pf::Operation&) mutable {
        {
            ORX::TB_App::TabulorWorkLock held(document->WorkLock());
            fn();
        }
        // Counted until the main thread has run what the edit posted.
        pf::RunLoop::main().perform([work = std::move(work)] {});
    });
}

// -- Saving ------------------------------------------------------------------------------------

void rOza_TabulorViewController::autoSaveIfNeeded(bool)
{
    m_saveDocumentType = zvplatform::utf::Utf16ToUtf8(parameterText(u"DocumentViewerDocumentUTIKey"));
    m_saveWasStartedByApplication = true;
    if (m_workThread)
        return;
    // Only a changed document is written.
    if (m_loaded && (m_controller->IsDirty() || m_fileHasChanged))
        saveDocument(parameterPath(u"DocumentViewerSaveDocumentPathKey"));
}

void rOza_TabulorViewController::saveStateOnAppWillTerminate()
{
    if (m_sheetView)
        m_sheetView->tryStopCellEdit(true);
    if (m_loaded && m_controller->IsDirty() && !m_workThread && !m_isInSavingState)
    {
        m_saveDocumentType.clear();
        saveDocument(parameterPath(u"DocumentViewerSaveDocumentPathKey"));
    }
    else
        saveState();
}

void rOza_TabulorViewController::saveDocument(const std::string& path)
{
    m_isInSavingState = true;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(*this);
    if (m_sheetView)
        m_sheetView->hideClipboardUI();
    showProgress(TabulorLocalizedString(u"Saving..."));
    auto keep = std::make_shared<pf::Ref<rOza_TabulorViewController>>(
        std::static_pointer_cast<rOza_TabulorViewController>(shared_from_this()));
    std::shared_ptr<ProgressObject> progress = m_progress;
    TabulorDocument* document = m_document;
    TabulorController* controller = m_controller.get();
    const std::string source = parameterPath(u"DocumentViewerLocalFilePathKey");
    const std::string type = m_saveDocumentType;
    auto work = std::make_shared<Work>();
    m_workThread = pf::Thread::create([keep, progress, document, controller, path, source, type,
                                       work](pf::Thread& thread) mutable {
        int code = 0;
        std::u16string message;
        bool wasDirty = false;
        {
            // Edits of the queue wait while the workbook is written.
            ORX::TB_App::TabulorWorkLock held(document->WorkLock());
            try
            {
                wasDirty = controller->IsDirty();
                if (path.empty() || !document->SaveFile(path, source, *progress, message, type))
                    code = 1;
            }
            catch (const CsException& e)
            {
                if (e.m_code != 0)
                    code = 1;
            }
            catch (...)
            {
                code = 1;
            }
            if (thread.isCancelled())
                code = 2;
        }
        pf::Ref<rOza_TabulorViewController> self = std::move(*keep);
        ORX::TB_App::PerformOnMainThread(
            [&] {
                if (code == 0)
                {
                    if (wasDirty)
                        self->m_fileHasChanged = true;
                    self->m_controller->SetDirty(false);
                }
                self->saveFileFinished(code, message);
            },
            true);
        // The last references go on the main thread.
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

void rOza_TabulorViewController::saveFileFinished(int code, const std::u16string& message)
{
    m_workThread.reset();
    m_isInSavingState = false;
    dismissProgress();
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    const bool byShell = m_saveWasStartedByApplication;
    m_saveWasStartedByApplication = false;
    ShellLog::line(std::string("viewer: rOza_TabulorViewController saved, ") +
                   (code == 0 ? "done" : code == 1 ? "failed" : "cancelled"));
    if (code == 0)
    {
        // A save that changed something the user should know of (a
        // workbook written without its password) says so.
        if (!message.empty())
            showAlert(std::u16string(), message, TabulorLocalizedString(u"OK"));
        if (byShell && shell)
            shell->documentViewerSaveDidFinish(*this);
        else if (appWillTerminate())
            saveState();
    }
    else if (code == 1 && byShell)
    {
        const std::u16string text =
            message.empty() ? TabulorLocalizedFormat(u"CantSaveFile", parameterText(u"DocumentViewerOriginalFilenameKey"))
                            : message;
        showAlert(TabulorLocalizedString(u"Error"), text, TabulorLocalizedString(u"SaveFileDoneFailureButton"));
    }
    if (shell && shell->documentViewerFileProcessingDidFinish(*this))
    {
        resetDirty();
        shell->documentViewerWantsCancelSaving(*this);
        shell->documentViewerWantsClose(*this);
    }
}
