// The presentation screen's life: creation with an empty document, the
// views, the choice of the file to open (the save path's newer state, the
// template for a new document), the password step, the load on the work
// thread with the shell's progress dialog and its cancel, the alerts of a
// failed load and the view-only notice, the restore archive, saving when the
// shell asks, and the tear-down.
#include "apps/presentation/gui/screen/PrezmoViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/document/ZVOpenRefusal.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/dragdrop/DragAndDropSystem.h"
#include "apps/kit/dragdrop/DragGestureRecognizer.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/core/ProgressObject.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoOperation.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "apps/presentation/gui/textedit/ShapeEditView.h"
#include "apps/presentation/gui/slideshow/SlideShowViewController.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "formats/powerpoint/PptFileVersion.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/runtime/PfValue.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

using ORX::PZ_App::PrezmoDocument;
using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PzSize;

const char* const ChangeUserInteractionStateNotification = "ChangeUserInteractionStateNotification";

namespace prezmo_screen {
// Number of countWork() tokens still alive. It is atomic because the last copy of a token may be
// dropped on any thread, while settle() reads it on the main one.
std::atomic<int> g_pendingWork{0};
// Workers parked at a hold right now. Each raises it before waiting and lowers it on release, so
// settle() can tell waiting work from running work.
std::atomic<int> g_heldOperations{0};
std::atomic<bool> g_operationHold{false};
std::atomic<bool> g_saveHold{false};
unsigned g_bundleUsers = 0;

// The token points to nothing; its deleter is what matters. A shared_ptr built with a deleter runs
// it even for a null pointer, once, when the last copy goes. Two copies of one token therefore
// still count as one piece of work.
std::shared_ptr<void> countWork()
{
    ++g_pendingWork;
    return std::shared_ptr<void>(nullptr, [](void*) { --g_pendingWork; });
}

// A local static is built on first use, so a call during the start of the program finds it ready.
// It is returned by reference because setEditListener() assigns through it.
std::function<void(const std::string&)>& listener()
{
    static std::function<void(const std::string&)> l;
    return l;
}

std::string utf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}
} // namespace prezmo_screen

using namespace prezmo_screen;

namespace {

// stat follows symbolic links, so a link to a regular file counts. A directory, a pipe, an empty
// path or a failing stat all give false.
bool fileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// The load's and save's progress on the shell's dialog.
class PrezmoViewController::DialogReceiver : public ORX::PZ_App::ProgressReceiver
{
public:
    explicit DialogReceiver(pf::Ref<pf::Object> dialog) : m_dialog(std::move(dialog)) {}
    void setPercentComplete(float fraction) override
    {
        // The cast of a null dialog gives null, so a screen without a dialog simply drops its
        // progress. The clamp keeps the bar in 0 to 1: 1.2 is shown as 1, -0.1 as 0.
        if (auto* d = dynamic_cast<ProgressDialogProtocol*>(m_dialog.get()))
            d->setPercentComplete(std::min(1.0f, std::max(0.0f, fraction)));
    }
    void setStatusMessage(const std::u16string& message) override
    {
        if (auto* d = dynamic_cast<ProgressDialogProtocol*>(m_dialog.get()))
            d->setStatusMessage(message);
    }

private:
    pf::Ref<pf::Object> m_dialog;
};

// The screen's alerts answer through it.
class PrezmoViewController::AlertDelegate : public pf::AlertViewDelegate
{
public:
    // The reference is weak so that the delegate, which the screen itself owns, does not keep the
    // screen alive. An answer that arrives after the screen has gone is dropped, and lock() holds
    // the screen for the length of the call.
    explicit AlertDelegate(pf::Weak<PrezmoViewController> screen) : m_screen(std::move(screen)) {}
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override
    {
        if (pf::Ref<PrezmoViewController> screen = m_screen.lock())
            screen->alertViewClickedButtonAtIndex(alert, index);
    }

private:
    pf::Weak<PrezmoViewController> m_screen;
};

// The toolbar's popups open in the screen's view.
class PrezmoViewController::ToolbarHost : public ToolbarDelegate
{
public:
    // Owned by the screen it refers to. view() asks the screen on every call, so it gives the
    // current view even after viewDidLoad() has replaced it with the drag-and-drop system's outer
    // view.
    explicit ToolbarHost(PrezmoViewController& screen) : m_screen(screen) {}
    pf::View* view() override { return &m_screen.view(); }

private:
    PrezmoViewController& m_screen;
};

// Passes the bar's question to the screen, which asks the shell to close and answers no, so the
// bar itself never pops an item.
class PrezmoViewController::NavigationBarHost : public pf::NavigationBarDelegate
{
public:
    explicit NavigationBarHost(PrezmoViewController& screen) : m_screen(screen) {}
    bool navigationBarShouldPopItem(pf::NavigationBar&, pf::NavigationItem&) override
    {
        return m_screen.navigationBarShouldPopItem();
    }

private:
    PrezmoViewController& m_screen;
};

// -- Class-wide -----------------------------------------------------------------------------

void PrezmoViewController::defineViewerClass()
{
    // The factory is registered under the class's name and runs for each screen wanted. It calls
    // initScreen() at once; the later call in viewDidLoad() then returns at its flag, so autosave
    // is enabled a single time.
    ViewerClassRegistry::defineClass("PrezmoViewController", [] {
        pf::Ref<PrezmoViewController> screen = pf::make<PrezmoViewController>();
        screen->initScreen();
        return screen;
    });
}

int PrezmoViewController::pendingWork()
{
    return g_pendingWork;
}

// Runs on the main thread until no counted work is left. It has to keep the main loop turning: a
// worker ends by waiting for a block to run there, so merely sleeping here would leave both
// waiting for each other. With three pieces pending and one parked at a set hold, it returns; once
// the hold is released, it waits for all three.
void PrezmoViewController::settle()
{
    pf::RunLoop& loop = pf::RunLoop::main();
    loop.runUntilIdle();
    // An edit waiting at a hold counts as settled, and so do the edits
    // queued behind it.
    while (g_pendingWork > g_heldOperations && !(g_operationHold && g_heldOperations > 0))
    {
        if (!loop.runOnce(0))
            pf::Thread::sleepFor(0.001);
        loop.runUntilIdle();
    }
}

void PrezmoViewController::setEditListener(std::function<void(const std::string&)> l)
{
    listener() = std::move(l);
}

void PrezmoViewController::tellEdit(const std::string& line)
{
    if (listener())
        listener()(line);
}

// The load thread polls this flag every millisecond, so a release takes effect shortly after the
// call and not within it.
void PrezmoViewController::setOperationHold(bool hold)
{
    g_operationHold = hold;
}

void PrezmoViewController::setSaveHold(bool hold)
{
    g_saveHold = hold;
}

int PrezmoViewController::heldOperations()
{
    return g_heldOperations;
}

// The stored value has the opposite sense: true means the notice was seen. A missing value, or one
// that is not a boolean, counts as not seen, so the notice appears by default.
bool PrezmoViewController::isNeedShowCantEdit2007FormatAlert()
{
    const pf::Value v = ShellScope::defaults().objectForKey(u"ShouldNotShowMessagePowerpoint2007FormatRestriction");
    return !(v.kind() == pf::Value::Kind::Bool && v.toBool());
}

// Stores the negation, to match the reader above: passing false writes true and silences the
// notice from then on. synchronize() follows so that the choice is written out now.
void PrezmoViewController::setIsNeedShowCantEdit2007FormatAlertToValue(bool value)
{
    pf::UserDefaults& d = ShellScope::defaults();
    d.setObject(pf::Value(!value), u"ShouldNotShowMessagePowerpoint2007FormatRestriction");
    d.synchronize();
}

// -- Creation -------------------------------------------------------------------------------

PrezmoViewController::PrezmoViewController()
    : m_controller(std::make_unique<PrezmoDocumentController>()),
      m_workThreadLock(std::make_unique<pf::RecursiveLock>()), m_saveLock(std::make_unique<pf::Lock>()), m_queue(std::make_unique<pf::OperationQueue>(1))
{
    // The bundle is loaded by the first screen and kept: work threads read
    // its texts.
    if (!gPrezmoViewerBundle)
        ZVLoadPrezmoViewerBundle();
    ++g_bundleUsers;
    m_controller->SetContainer(this);
    // An empty document serves until a load succeeds, so the controller and m_document have
    // something to work on from the start. openFileFinishedWith() frees it once the loaded one has
    // taken its place.
    m_emptyDocument = std::make_unique<PrezmoDocument>();
    m_emptyDocument->CreateEmptyDOM();
    m_document = m_emptyDocument.get();
    m_controller->SetDocument(m_document);
    // Remembered before any load touches the timer. If the application had already disabled it,
    // the screen leaves it alone; otherwise the end of a load would switch on a timer that someone
    // else had turned off.
    m_canDisableIdleTimer = !pf::Application::shared().isIdleTimerDisabled();
}

void PrezmoViewController::initScreen()
{
    if (m_screenInitialised)
        return;
    m_screenInitialised = true;
    enableAutoSave();
}

PrezmoViewController::~PrezmoViewController()
{
    // The order matters from here on: sources of new work stop first, then the queue is drained,
    // then the views let go, and only then is the controller cut from its document.
    if (m_autoSaveTimer)
        m_autoSaveTimer->invalidate();
    if (m_undoManager)
        m_undoManager->removeAllActions();
    // Queued edits end before the document they work on goes.
    m_queue.reset();
    // The view is reset and taken out of its parent while the controller and the document still
    // exist, since its clean-up may need them.
    if (m_pointView)
    {
        m_pointView->reset();
        m_pointView->removeFromSuperview();
    }
    if (m_toolbar)
    {
        m_toolbar->resetDelegate();
        m_toolbar->Reset();
    }
    if (m_dragAndDropSystem)
        m_dragAndDropSystem->removeObserver(this);
    // Removes the foreground observer, which viewDidLoad() registered with this screen as its
    // owner.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    m_controller->ResetShapeSelection();
    // The base deletes the loaded document after this destructor: its
    // model's undo observer tells nobody from here on.
    m_controller->SetContainer(nullptr);
    if (m_document && m_document->GetDom())
        m_document->GetDom()->GetUndoManager().setObserver(new ORX::PZ_App::UndoObserver(nullptr));
    // m_document is still the empty document when nothing was loaded. With the controller cut from
    // it here, it no longer matters which of the two members is destroyed first.
    m_controller->SetDocument(nullptr);
    if (g_bundleUsers > 0)
        --g_bundleUsers;
}

// -- Parameters -----------------------------------------------------------------------------

std::u16string PrezmoViewController::parameterText(const char16_t* key) const
{
    // Absent parameters, a missing key and a value of another kind all read as an empty text. For
    // the paths this means "none", since fileExists() rejects an empty path.
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::u16string();
    const pf::Value& v = p[key];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

// Accepts a number in place of a boolean: 0 is false and anything else true. A value of another
// kind, such as a text, is treated like a missing one and gives absent.
bool PrezmoViewController::parameterBool(const char16_t* key, bool absent) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return absent;
    const pf::Value& v = p[key];
    if (v.kind() == pf::Value::Kind::Bool)
        return v.toBool();
    if (v.kind() == pf::Value::Kind::Integer)
        return v.toInt() != 0;
    return absent;
}

bool PrezmoViewController::creatingNewDocument() const
{
    return parameterBool(u"DocumentViewerOpenOnNewDocumentKey", false);
}

bool PrezmoViewController::documentAutosaveDisabled() const
{
    return parameterBool(u"DocumentDisableAutosave", false);
}

std::string PrezmoViewController::pathToNewPresentation() const
{
    return gPrezmoViewerBundle ? gPrezmoViewerBundle->pathForResource("NewPresentation", "ppt") : std::string();
}

std::string PrezmoViewController::localDocumentFilePath() const
{
    // For a new document the template's path takes the place of the parameter, so the type check
    // and the opening in viewDidLoad() work on the template.
    if (creatingNewDocument())
        return pathToNewPresentation();
    return utf8(parameterText(u"DocumentViewerLocalFilePathKey"));
}

std::string PrezmoViewController::saveDocumentPath() const
{
    return utf8(parameterText(u"DocumentViewerSaveDocumentPathKey"));
}

std::u16string PrezmoViewController::originalFilename() const
{
    return parameterText(u"DocumentViewerOriginalFilenameKey");
}

// -- Views ----------------------------------------------------------------------------------

void PrezmoViewController::loadView()
{
    // The tablet's application area below the status bar.
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 768, 1004});
    view->setAutoresizesSubviews(true);
    setView(view);
}

// Stacks the bar, the point view and the toolbar from top to bottom; the point view takes the
// height left between the other two, and never less than 0. m_fileCanBeEdited must be settled
// before this runs, because it decides which toolbar items are added.
void PrezmoViewController::buildViews()
{
    const pg::Rect b = view().bounds();
    const double bar = pf::NavigationBar::kHeight;
    m_navigationBar = pf::make<pf::NavigationBar>();
    m_navigationBar->setFrame(pg::Rect{0, 0, b.w, bar});
    m_navigationBar->setAutoresizingMask(pf::FlexibleWidth);
    m_navigationBar->setTintColor(pf::Color{0.965f, 0.588f, 0.212f, 1});
    pf::Ref<pf::NavigationItem> back = pf::make<pf::NavigationItem>(PrezmoLocalizedString(u"Documents"));
    pf::Ref<pf::NavigationItem> item = pf::make<pf::NavigationItem>(originalFilename());
    // The first item is what the back button leads to and the second is the title shown. The pair
    // stays as it is, because navigationBarShouldPopItem() refuses the pop.
    m_navigationBar->setItems({back, item});
    m_navigationBarHost = std::make_shared<NavigationBarHost>(*this);
    // The bar holds its delegate weakly, so m_navigationBarHost is what keeps the host alive.
    // Without that member the back button would reach nobody.
    m_navigationBar->setDelegate(pf::Weak<pf::NavigationBarDelegate>(m_navigationBarHost));
    view().addSubview(m_navigationBar);

    const double toolbarHeight = 44;
    m_toolbarHost = std::make_unique<ToolbarHost>(*this);
    m_toolbar = Toolbar::create(pg::Rect{0, b.h - toolbarHeight, b.w, toolbarHeight}, CommandList::sharedCommandList());
    m_toolbar->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    // The toolbar gets a plain pointer to the host, which is why the destructor calls
    // resetDelegate() before the members go.
    m_toolbar->setDelegate(m_toolbarHost.get());
    m_toolbar->setBackgroundColorAndTopColorAndBottomColor(pf::Color{0.714f, 0.714f, 0.714f, 1},
                                                          pf::Color{0.541f, 0.541f, 0.541f, 1},
                                                          pf::Color{0.353f, 0.353f, 0.353f, 1});
    addToolbarItems();

    m_pointView = createPointView();
    m_pointView->initWithFrame(pg::Rect{0, bar, b.w, std::max(0.0, b.h - bar - toolbarHeight)});
    m_pointView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_pointView->setBackgroundColor(pf::Color{0.85f, 0.86f, 0.88f, 1});
    view().addSubview(m_pointView);
    // Added after the point view, so the toolbar lies above it.
    view().addSubview(m_toolbar);
}

pf::Ref<PointView> PrezmoViewController::createPointView()
{
    return pf::make<PointView>();
}

void PrezmoViewController::addToolbarItems()
{
    // A file that is only viewed gets the slide show alone: its other items
    // would change a presentation that cannot be saved.
    for (uint32_t id : {1076u, 1078u, 1015u, 1050u, 1060u, 1038u})
        if (m_fileCanBeEdited || id == 1078u)
            m_toolbar->addItemVerticalOrientation(id, true);
}

void PrezmoViewController::viewDidLoad()
{
    // The file is judged before any view is built, since addToolbarItems() reads the result. The
    // judgement rests on the chosen file, even when the save path's newer state is opened further
    // down.
    const std::string chosen = localDocumentFilePath();
    {
        PrezmoDocument probe;
        std::string type;
        try
        {
            type = probe.GetDocumentType(chosen, true);
        }
        catch (...)
        {
            type.clear();
        }
        // The probe gives a .ppsx its family's type: the name tells a slide
        // show, which is only shown, from a presentation.
        ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
        // The extension is lowered first, so "A.PPTX" and "a.pptx" give the same type. When the
        // type by name equals the probed one and is saved as another type, edits go to a copy and
        // the file counts as editable. For a .ppsx the two types differ, so no copy is made and
        // only IsFileEditable() can allow edits.
        const std::string named =
            types.preferredTypeForTag(ZVLowerPathExtension(chosen), kUTTagClassFilenameExtension);
        m_savesAsCopy = !type.empty() && named == type && types.savedTypeForType(type) != type;
        m_fileCanBeEdited = probe.IsFileEditable(chosen) || m_savesAsCopy;
    }
    ZVViewController::viewDidLoad();
    initScreen();
    m_keyboardHeight = 0;
    initCommandList();

    // The drag-and-drop system's outer view becomes the screen's view.
    const pg::Rect frame = view().frame();
    pf::Ref<DragGestureRecognizerPool> pool = DragGestureRecognizerPool::create(frame, 1);
    m_dragAndDropSystem = DragAndDropSystem::create(frame, pool);
    buildViews();
    // The screen's views go inside the system's inner view, whose drag
    // recognizers see every touch, and its outer view, which the drag
    // pictures fly over, becomes the screen's view.
    {
        // This reference keeps the first view alive across the exchange: setView() below makes the
        // screen let go of it, and it has no other parent until inner takes it in.
        pf::Ref<pf::View> mainView = std::static_pointer_cast<pf::View>(view().shared_from_this());
        pf::View& outer = *m_dragAndDropSystem->outerView();
        pf::View& inner = *m_dragAndDropSystem->defaultInnerView();
        outer.setAutoresizingMask(mainView->autoresizingMask());
        outer.setAutoresizesSubviews(mainView->autoresizesSubviews());
        setView(std::static_pointer_cast<pf::View>(outer.shared_from_this()));
        outer.setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
        outer.setAutoresizesSubviews(true);
        inner.setAutoresizesSubviews(true);
        // The view's frame is now in inner's coordinates, so it takes inner's bounds and not the
        // frame it had as the screen's own view.
        mainView->setFrame(inner.bounds());
        mainView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
        inner.addSubview(mainView);
    }
    m_dragAndDropSystem->addObserver(this);
    m_dragAnyObjectInProgress = false;
    m_pointView->setViewControllerOutlet(this);

    // The observer stays registered until the destructor removes it. A strong reference inside it
    // would keep the screen alive, and that destructor would then never run.
    pf::Weak<PrezmoViewController> weak = std::static_pointer_cast<PrezmoViewController>(shared_from_this());
    pf::NotificationCenter::defaultCenter().addObserver(
        pf::ApplicationWillEnterForegroundNotification, nullptr,
        [weak](const pf::Notification&) {
            if (pf::Ref<PrezmoViewController> self = weak.lock())
                if (self->m_pointView)
                {
                    self->m_pointView->redraw();
                    if (FilmstripView* strip = self->m_pointView->filmstripView())
                        strip->updateFilmstrip(true);
                }
        },
        this);

    m_fileHasChanged = parameterBool(u"DocumentHasChanged", false);
    // The save path holds the newest state (an earlier autosave).
    std::string path = chosen;
    // A file at the save path wins over the chosen one, so work saved there earlier is not passed
    // over for the older original. An empty or missing save path leaves the choice as it was.
    const std::string savePath = saveDocumentPath();
    if (fileExists(savePath))
        path = savePath;
    if (ZVIsNonRegularItem(path))
    {
        // A pipe or a device named as a presentation is no new one: it is
        // refused before anything opens it (a pipe would wait for a writer).
        m_openedPath = path;
        ShellLog::line(std::string("viewer: ") + className() + " cannot open the file");
        showOpenFailure();
        return;
    }
    // Set before path can change to the template. It stays empty when no file was found, and
    // openFailureMessage() then gives the general text without looking at a file.
    if (fileExists(path))
        m_openedPath = path;
    // With no file to open, the screen starts from the template. The changed mark and the restore
    // data belong to the presentation that is not there, so both are dropped before the load could
    // apply them to the template.
    if (!fileExists(path))
    {
        m_fileHasChanged = false;
        const pf::Value& p = viewerParametersDict();
        if (p.kind() == pf::Value::Kind::Dictionary && p[kDocumentViewerRestoreDataKey].kind() != pf::Value::Kind::Null)
        {
            // The parameters are read through a const reference, so a copy is changed and then set
            // as a whole.
            pf::Value::Dictionary d = p.dictionary();
            d.erase(kDocumentViewerRestoreDataKey);
            setViewerParametersDict(pf::Value(std::move(d)));
        }
        path = pathToNewPresentation();
    }
    std::unique_ptr<PrezmoDocument> document;
    try
    {
        // Opening can fail in two ways, by an exception or by a document without a file. Both
        // leave document null and end in the one alert below.
        document = std::make_unique<PrezmoDocument>(path);
        if (!document->file())
            document.reset();
        else
            document->SetNewDocument(path == pathToNewPresentation());
    }
    catch (...)
    {
        document.reset();
    }
    if (!document)
    {
        ShellLog::line(std::string("viewer: ") + className() + " cannot open the file");
        showOpenFailure();
        return;
    }
    startDocumentPasswordValidation(std::move(document));
}

void PrezmoViewController::viewDidAppear(bool animated)
{
    ZVViewController::viewDidAppear(animated);
    // The screen can appear more than once, for example after something that covered it has gone.
    // The undo manager is made the first time only, so its steps outlive such a return.
    if (!m_undoManager)
        m_undoManager = pf::make<pf::UndoManager>();
    m_undoManager->setLevelsOfUndo(kUndoLevels);
    m_undoManager->setGroupsByEvent(false);
    // The slide view takes the keys and shakes (they pass on to the
    // screen), unless its text is being edited.
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (slide && !slide->textEditing())
        slide->becomeFirstResponder();
    else if (!slide)
        becomeFirstResponder();
}

void PrezmoViewController::viewWillDisappear(bool animated)
{
    ZVViewController::viewWillDisappear(animated);
    if (isFirstResponder())
        resignFirstResponder();
}

void PrezmoViewController::didReceiveMemoryWarning()
{
    ZVViewController::didReceiveMemoryWarning();
    // The caches are read by drawing on the main thread: emptied only when
    // no edit or save holds the model.
    if (m_workThreadLock->tryLock())
    {
        m_controller->EmptyCaches();
        m_workThreadLock->unlock();
        ShellLog::line(std::string("viewer: ") + className() + " caches emptied");
    }
}

void PrezmoViewController::willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds)
{
    ZVViewController::willRotateToInterfaceOrientationDuration(o, seconds);
    // Stays set until didRotateFromInterfaceOrientation(). The magnifier is cancelled and touch
    // moves are ignored for the same span, as a finger still down would report positions while the
    // layout is turning.
    m_rotationInProgress = true;
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (slide && slide->isMagnifierOn() && slide->editView())
    {
        slide->editView()->setIgnoreTouchesMoved(true);
        slide->editView()->cancelMagnifier();
    }
    m_orientation = int(o);
    // An open popup menu would stay where the old layout put it, over the
    // turned screen, its catcher of outside touches at the old size.
    if (m_toolbar)
        m_toolbar->closeMenus();
    if (m_pointView)
        m_pointView->willRotateToInterfaceOrientation();
    if (m_slideShowViewController)
        m_slideShowViewController->willRotateToInterfaceOrientationDuration(o, seconds);
}

void PrezmoViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation from)
{
    ZVViewController::didRotateFromInterfaceOrientation(from);
    // The orientation is read again from the status bar, so the value kept is the one really
    // reached and not the one announced before the turn.
    m_orientation = int(pf::Application::shared().statusBarOrientation());
    if (m_pointView)
        m_pointView->didRotateFromInterfaceOrientation();
    if (m_slideShowViewController)
        m_slideShowViewController->didRotateFromInterfaceOrientation(from);
    // Touch moves are allowed again for whatever edit view exists now, whether or not the
    // magnifier was on when the turn began.
    if (SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr)
        if (slide->editView())
            slide->editView()->setIgnoreTouchesMoved(false);
    m_rotationInProgress = false;
}

// -- Alerts ---------------------------------------------------------------------------------

pf::Ref<pf::AlertView> PrezmoViewController::screenAlert(const std::u16string& title, const std::u16string& message,
                                                         const std::u16string& button, bool withDelegate,
                                                         const std::vector<std::u16string>& others)
{
    // Alerts hold their delegate weakly, so it is kept in a member and shared by all alerts that
    // need an answer. Without withDelegate the weak reference stays empty, and a press closes the
    // alert without telling the screen.
    if (withDelegate && !m_alertDelegate)
        m_alertDelegate = pf::make<AlertDelegate>(std::static_pointer_cast<PrezmoViewController>(shared_from_this()));
    pf::Weak<pf::AlertViewDelegate> delegate;
    if (withDelegate)
        delegate = m_alertDelegate;
    // The alert is only made here. The caller stores it, so that the answer can be matched to it,
    // and calls show().
    auto alert = pf::make<ZVAlertView>(title, message, delegate, button, others);
    // The listener hears of the alert when it is made, before it is shown.
    tellEdit("alert \"" + utf8(title) + "\" \"" + utf8(message) + "\"");
    return alert;
}

// Goes from the most particular reason to the most general: a refusal common to the viewers,
// encryption, an older file version, then the plain text. A file that is both encrypted and old is
// reported as encrypted.
std::u16string PrezmoViewController::openFailureMessage() const
{
    if (m_openedPath.empty())
        return PrezmoLocalizedString(u"Can't open file");
    const std::u16string refusal = ZVOpenRefusalMessage(m_openedPath);
    if (!refusal.empty())
        return refusal;
    // The "e" opens the file close-on-exec, so a child process started meanwhile does not inherit
    // it.
    FILE* f = std::fopen(m_openedPath.c_str(), "rbe");
    if (!f)
        return PrezmoLocalizedString(u"Can't open file");
    // The reader refuses both before it reads a slide: they are named, not
    // called damaged.
    const bool encrypted = PptIsEncrypted(f);
    const char* version = PptFileVersionName(PptIdentifyFileVersion(f));
    std::fclose(f);
    if (encrypted)
    {
        ShellLog::line(std::string("viewer: ") + className() + " refused an encrypted presentation");
        return PrezmoLocalizedString(u"CantOpenEncryptedPresentation");
    }
    if (version)
    {
        ShellLog::line(std::string("viewer: ") + className() + " refused a " + version);
        // Each char is widened to one UTF-16 unit, which is right for ASCII names. A version name
        // with other characters would need a real conversion.
        const std::string name(version);
        return ZVFillFormat(PrezmoLocalizedString(u"CantOpenEarlierPowerPointFile"),
                            std::u16string(name.begin(), name.end()));
    }
    return PrezmoLocalizedString(u"Can't open file");
}

// Shows the reason and tells the shell at once, but the screen stays until the alert is answered:
// alertViewClickedButtonAtIndex() then asks the shell to close it. m_openedPath must be set before
// this, as the message is built from it.
void PrezmoViewController::showOpenFailure()
{
    m_openFileAlertView = screenAlert(PrezmoLocalizedString(u"Error"), openFailureMessage(),
                                      PrezmoLocalizedString(u"OK"), true);
    static_cast<ZVAlertView&>(*m_openFileAlertView).show();
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerCannotOpenDocument(*this);
}

void PrezmoViewController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    // Alerts are told apart by identity and not by title. One that is neither the save alert nor
    // the open alert is ignored.
    if (&alert == m_saveFileAlertView.get())
    {
        saveFailureAlertClicked(index);
        return;
    }
    if (&alert != m_openFileAlertView.get())
        return;
    // This may free the alert itself, so nothing below may use the reference passed in.
    m_openFileAlertView.reset();
    if (viewerDestroyed())
        return;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsClose(*this);
}

bool PrezmoViewController::navigationBarShouldPopItem()
{
    // The shell decides about closing. Returning false keeps the bar's items in place, so the
    // screen still looks right if the shell leaves it open.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerWantsClose(*this);
    return false;
}

// -- The progress dialog --------------------------------------------------------------------

void PrezmoViewController::showProgressDialog(const std::u16string& status)
{
    // The shell or its dialog may be missing. The receiver and the progress object are made all
    // the same, because openFileThreadBody() treats a missing progress object as a failed load.
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
    {
        d->setIsIndeterminate(false);
        d->setPercentComplete(0);
        d->setStatusMessage(status);
        d->setCancelDelegate(shared_from_this());
        // The lambda captures nothing and gets the screen back as its argument. The static cast
        // holds because the delegate set just above is this screen.
        d->setCancelSelector(
            [](pf::Object& screen) { static_cast<PrezmoViewController&>(screen).progressDialogWantsCancel(); });
        d->show();
    }
    m_dialogReceiver = std::make_unique<DialogReceiver>(dialog);
    // The progress object keeps a plain pointer to the receiver, so m_dialogReceiver must live for
    // as long as any copy of the progress object is used.
    m_progressObject = std::make_shared<ORX::PZ_App::ProgressObject>(m_dialogReceiver.get());
}

void PrezmoViewController::dismissProgressDialog()
{
    // Drops the screen's share only. A worker that took its own copy keeps a valid object until it
    // has finished.
    m_progressObject.reset();
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
    if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
        d->dismiss();
}

void PrezmoViewController::progressDialogWantsCancel()
{
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    // Cancelling a load is a request: the thread runs on until it notices, so the dialog stays up
    // with a message and no percentage. Its delegate is removed so that a second press does not
    // come back here. The dialog goes when openFileFinishedWith() runs.
    if (m_workThread)
    {
        pf::Ref<pf::Object> dialog = shell ? shell->progressDialog() : nullptr;
        if (auto* d = dynamic_cast<ProgressDialogProtocol*>(dialog.get()))
        {
            d->setStatusMessage(PrezmoLocalizedString(u"Cancelling..."));
            d->setIsIndeterminate(true);
            d->setCancelDelegate(nullptr);
        }
        m_workThread->cancel();
    }
    if (shell)
        shell->documentViewerWantsCancelSaving(*this);
    // Autosave is switched on again whichever kind of work was cancelled.
    enableAutoSave();
}

// -- Opening --------------------------------------------------------------------------------

void PrezmoViewController::loadDocument(ZVDocument* document)
{
    // A document of another kind is ignored before the shell is told anything, so no processing is
    // announced that would never finish.
    auto* prezmo = dynamic_cast<PrezmoDocument*>(document);
    if (!prezmo)
        return;
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingWillStart(
            *this, pf::Value(pf::Value::Dictionary{
                       {kCancelFileProcessingMessageTitleKey, pf::Value(PrezmoLocalizedString(u"Loading a File"))},
                       {kCancelFileProcessingMessageTextKey,
                        pf::Value(PrezmoLocalizedString(u"You are currently loading a file. Opening a new file will cancel "
                                      u"this process. Would you like to Resume loading a file or Open the "
                                      u"new file?"))}}));
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(true);
    showProgressDialog(PrezmoLocalizedString(u"Loading..."));
    // The thread body needs a strong reference that it can give away again. Boxed in a shared
    // pointer, it can be moved out inside the body, which leaves no hidden copy in the closure.
    auto keep = std::make_shared<pf::Ref<PrezmoViewController>>(
        std::static_pointer_cast<PrezmoViewController>(shared_from_this()));
    // Counted before the thread starts, so a settle() called straight after this method already
    // sees the load.
    std::shared_ptr<void> work = countWork();
    m_workThread = pf::Thread::create([keep, prezmo, work](pf::Thread& thread) mutable {
        pf::Ref<PrezmoViewController> self = std::move(*keep);
        self->openFileThreadBody(prezmo, thread);
        // The reference and the token are handed to the main loop to be dropped there. If this was
        // the last reference, the destructor, which takes down views, runs on the main thread and
        // not on the worker. The count falls only after the result has been handled.
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
    m_workThread->start();
}

void PrezmoViewController::openFileThreadBody(PrezmoDocument* document, pf::Thread& thread)
{
    bool incorrect = false;
    // A copy of its own, since dismissProgressDialog() clears the member on the main thread.
    std::shared_ptr<ORX::PZ_App::ProgressObject> progress = m_progressObject;
    if (g_operationHold)
    {
        // A test's hold: the load waits at its start until the release (a
        // load cancelled meanwhile then runs and is dropped, as a cancelled
        // load is).
        ++g_heldOperations;
        while (g_operationHold)
            pf::Thread::sleepFor(0.001);
        --g_heldOperations;
    }
    try
    {
        // Any code but 0 will do here: the handler below reads 0 as a cancel and everything else
        // as a file that could not be loaded.
        if (!progress)
            throw CsException(1);
        document->LoadFile(*progress);
    }
    catch (const CsException& e)
    {
        // Code 0 is the cancel the progress object throws.
        incorrect = e.m_code != 0;
    }
    catch (...)
    {
        incorrect = true;
    }
    // A cancel wins over any result. A load that completes after the cancel is passed on as null
    // with false, just like one stopped midway, so neither raises an alert. A failure without a
    // cancel gives null with true.
    const bool loaded = !incorrect && !thread.isCancelled();
    // Waiting is needed because the block refers to this function's locals, and it also keeps the
    // worker, with its reference to the screen, alive until the result is handled.
    pf::RunLoop::main().performAndWait(
        [&] { openFileFinishedWith(loaded ? document : nullptr, incorrect && !thread.isCancelled()); });
}

void PrezmoViewController::openFileFinished(ZVDocument* document)
{
    ZVViewController::openFileFinished(document);
}

// Runs on the main thread, with three outcomes: a document is installed and shown; null with true
// raises the alert for a failed load; null with false is a cancel and closes the screen quietly.
// The announcements to the shell, the dialog and the idle timer are wound up in all three cases.
void PrezmoViewController::openFileFinishedWith(PrezmoDocument* document, bool incorrectFileFormat)
{
    // A null thread tells progressDialogWantsCancel() and cancelFileProcessingOperation() that no
    // load is left to cancel.
    m_workThread.reset();
    if (document && !viewerDestroyed())
    {
        // The selection refers to shapes of the old document, so it is cleared before the
        // controller changes over.
        m_controller->ResetShapeSelection();
        m_controller->SetDocument(document);
        const pg::Rect f = view().frame();
        const PzSize fit = m_controller->GetActualSize(PzSize{float(f.w), float(f.h)});
        try
        {
            // At least 1 by 1: a view without a size yet, or a slide much longer than wide, could
            // otherwise round down to 0.
            document->Postconstruct(std::max<int32_t>(1, int32_t(fit.width)), std::max<int32_t>(1, int32_t(fit.height)));
        }
        catch (const CsException&)
        {
            // Drawing makes what it needs on its first pass.
        }
        // -1 stands for no selected slide, which is the state of a presentation without slides.
        m_controller->SetSelectedSlideIndex(m_controller->GetSlidesCount() > 0 ? 0 : -1, true);
        // The controller and m_document both point to the new document before the empty one is
        // freed, so neither is left with a dead pointer.
        m_document = document;
        m_emptyDocument.reset();
        m_loaded = true;
        m_pointView->viewDidLoad();
        m_pointView->reloadDocument(*this);
        // This notice and the view-only one share a single stored flag, so having seen either
        // keeps the other from appearing later.
        if (m_savesAsCopy && isNeedShowCantEdit2007FormatAlert())
        {
            // Once per installation: where the edits of such a file go.
            m_shownAlert = screenAlert(
                PrezmoLocalizedString(u"Edits Saved as a Copy"),
                PrezmoLocalizedString(u"Changes to 2007 and 2010 PowerPoint presentations are saved in a PowerPoint "
                                      u"97-2003 copy beside the file, under its name with the extension .ppt; the "
                                      u"file itself is kept as it was."),
                PrezmoLocalizedString(u"OK"), false);
            static_cast<ZVAlertView&>(*m_shownAlert).show();
            setIsNeedShowCantEdit2007FormatAlertToValue(false);
        }
        else if (!m_fileCanBeEdited && isNeedShowCantEdit2007FormatAlert())
        {
            m_shownAlert = screenAlert(
                PrezmoLocalizedString(u"Cannot Edit File"),
                PrezmoLocalizedString(
                    u"Only viewing and presenting are currently supported for 2007 and 2010 PowerPoint slide shows."),
                PrezmoLocalizedString(u"OK"), false);
            static_cast<ZVAlertView&>(*m_shownAlert).show();
            setIsNeedShowCantEdit2007FormatAlertToValue(false);
        }
    }
    // Called with null as well, so the base class hears of the end of a failed or cancelled load
    // too.
    openFileFinished(document);
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerFileProcessingDidFinish(*this);
    dismissProgressDialog();
    if (m_canDisableIdleTimer)
        pf::Application::shared().setIdleTimerDisabled(false);
    // The viewer may have been torn down while the load ran, with only the thread's reference
    // keeping it. The shared clean-up above is still due, but no alert, log line or restore
    // follows.
    if (viewerDestroyed())
        return;
    if (!document)
    {
        // The stored state belongs to a presentation that did not load, so it is given up.
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
        if (incorrectFileFormat)
        {
            ShellLog::line(std::string("viewer: ") + className() + " not loaded");
            showOpenFailure();
        }
        else
        {
            // Cancelled: no alert.
            resetDirty();
            if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
                shell->documentViewerWantsClose(*this);
        }
        return;
    }
    ShellLog::line(std::string("viewer: ") + className() + " loaded " + std::to_string(m_controller->GetSlidesCount()) +
                   " slides" + (m_savesAsCopy ? ", saved as a copy" : m_fileCanBeEdited ? "" : ", view only"));
    m_restorePending = false;
    // Called after every successful load, which also serves a request that came too early and was
    // put off by restoreState().
    restoreState();
}

// -- Restore --------------------------------------------------------------------------------

void PrezmoViewController::restoreState()
{
    // The shell asks right after showing the screen; the state applies to
    // the loaded presentation.
    if (!m_loaded)
    {
        // Too early: the empty document has none of the slides the state speaks of.
        // openFileFinishedWith() clears the mark and calls again.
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
        // Dropping the data keeps an archive that cannot be decoded from being tried again. The
        // presentation stays open at its first slide.
        if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
            shell->setDocumentViewerRestoreData(std::nullopt);
    }
}

void PrezmoViewController::saveStateWithCoder(pf::Coder& coder)
{
    coder.encodeInt32("SelectedSlideIndexKey", m_controller->GetSelectedSlideIndex());
    if (m_pointView)
        m_pointView->saveStateWithCoder(coder);
    ZVViewController::saveStateWithCoder(coder);
}

void PrezmoViewController::loadStateWithCoder(pf::Coder& coder)
{
    if (coder.containsValueForKey("IsDirtyKey"))
        m_fileHasChanged = coder.decodeBool("IsDirtyKey");
    // An archive without the key means slide 0. An index outside the presentation is ignored: with
    // 5 slides, a stored 7 leaves the selection as the load set it.
    const int slide = coder.containsValueForKey("SelectedSlideIndexKey") ? coder.decodeInt32("SelectedSlideIndexKey") : 0;
    if (slide >= 0 && slide < m_controller->GetSlidesCount())
        m_controller->SetSelectedSlideIndex(slide, true);
    if (m_pointView)
    {
        // While this is set the point view applies a zoom at once, without animating it. It is
        // cleared after the redraw, so the restored state appears in one step.
        m_pointView->setInRestoringState(true);
        m_pointView->loadStateWithCoder(coder);
    }
    ZVViewController::loadStateWithCoder(coder);
    if (m_pointView)
    {
        m_pointView->redraw();
        m_pointView->setInRestoringState(false);
    }
    ShellLog::line(std::string("viewer: ") + className() + " restored slide " +
                   std::to_string(m_controller->GetSelectedSlideIndex() + 1));
}

// -- Viewer answers -------------------------------------------------------------------------

bool PrezmoViewController::isReadOnly() const
{
    return m_document && m_document->readOnly();
}

bool PrezmoViewController::isDirty() const
{
    // Text still being typed is not yet in the document, so editing is ended first and counts in
    // the answer. Asking therefore has an effect: it closes an open text edit.
    if (m_pointView)
        m_pointView->finishTextEditing();
    // The controller knows the edits made on this screen; m_fileHasChanged carries changes from
    // before, taken from the parameters or the restore archive.
    return m_controller->IsDirty() || m_fileHasChanged;
}

bool PrezmoViewController::resetDirty()
{
    // Both sources that isDirty() reads are cleared; leaving either set would keep the document
    // dirty.
    m_fileHasChanged = false;
    m_controller->SetDirty(false);
    return true;
}

bool PrezmoViewController::cancelFileProcessingOperation()
{
    // Only asks the threads to stop and returns without waiting. A cancelled load still reports
    // through openFileFinishedWith(), which clears m_workThread.
    if (m_workThread)
        m_workThread->cancel();
    if (m_exportThread)
        m_exportThread->cancel();
    return true;
}

void PrezmoViewController::teardownViewer()
{
    ZVViewController::teardownViewer();
    if (m_pointView)
        m_pointView->reset();
    // The keys, autosave and running work are given up here and not left to the destructor,
    // because a load thread may hold the screen for some time after the tear-down.
    resignFirstResponder();
    disableAutoSave();
    cancelFileProcessingOperation();
    if (m_operationProgressView)
    {
        // The delegate is taken away first, so the dismissal does not report back by itself; the
        // direct call that follows then does the closing work once, and at once.
        m_operationProgressView->setDelegate(pf::Weak<OverlayViewDelegate>());
        m_operationProgressView->dismiss(false);
        overlayViewDidDismissFinished(*m_operationProgressView, true);
    }
    // The destructor does the same again, for a screen that goes without a tear-down.
    if (m_dragAndDropSystem)
        m_dragAndDropSystem->removeObserver(this);
    if (m_toolbar)
        m_toolbar->Reset();
}

