// The presentation screen's commands and what runs them: the command
// list, the serial queue on which structural edits, undo and redo run with
// the work lock held behind the busy overlay, the undo bridge to the
// screen's undo manager (and the shake that offers it), the slide and shape
// commands, the filmstrip's questions and the drag observer.
#include "apps/presentation/gui/screen/PrezmoViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/presentation/core/CommonShapeInfo.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsColour.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/PrezmoViewerRes.h"
#include "apps/presentation/gui/filmstrip/FilmstripView.h"
#include "apps/presentation/gui/point/PointView.h"
#include "apps/presentation/gui/screen/PrezmoOperation.h"
#include "apps/presentation/gui/slide/SlideView.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <mutex>

using ORX::PZ_App::PrezmoDocumentController;
using ORX::PZ_App::PrezmoShapeController;
using ORX::PZ_App::PzPoint;

namespace prezmo_screen {
// Read and changed from both the queue thread and others, so all three are atomic.
extern std::atomic<int> g_pendingWork;
extern std::atomic<int> g_heldOperations;
// While it is true, a queued edit waits just before its work with the work lock held, and
// g_heldOperations counts the edits waiting so.
extern std::atomic<bool> g_operationHold;
// A queued edit keeps the returned token from the moment it is queued until its last step on the
// main thread has run.
std::shared_ptr<void> countWork();
std::string utf8(const std::u16string& s);
} // namespace prezmo_screen

using namespace prezmo_screen;

namespace {

// Turns a lambda that takes the screen into a command's selector. The cast is unchecked, so such a
// command's delegate must be a PrezmoViewController; initCommandList gives each command this
// screen as its delegate.
template <class F> CommandController::Selector act(F f)
{
    return [f](pf::Object& d, pf::Object*, pf::Object*) { f(static_cast<PrezmoViewController&>(d)); };
}

// A command of the list: its type, caption, icon cell and action.
pf::Ref<CommandController> command(int type, const std::u16string& caption, int col, int row,
                                   CommandController::Selector action)
{
    pf::Ref<CommandController> c = pf::make<CommandController>(type);
    c->setCaption(caption);
    c->setIconIndex(_Position2D{uint32_t(col), uint32_t(row)});
    // A null action leaves the command without a selector, as with the Clipboard group, which has
    // no action of its own.
    if (action)
        c->setSelector(std::move(action));
    return c;
}

} // namespace

// -- The command list -----------------------------------------------------------------------

void PrezmoViewController::initCommandList()
{
    // The list is shared by the process, not owned by the screen, which is why the commands below
    // refer back to the screen weakly.
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    if (gPrezmoViewerBundle)
    {
        // A missing bundle, an empty path or a picture that does not load just leaves the image
        // table unset; the commands are registered all the same.
        const std::string path = gPrezmoViewerBundle->pathForResource("toolbar", "png");
        if (pf::ImageRef image = path.empty() ? nullptr : pf::Image::fromFile(path))
            list->setNormalImageTable(pf::make<ImageTable>(image, pf::Size{32, 28}));
    }
    // A strong reference would let the shared list keep a closed screen alive through its
    // commands.
    const pf::Weak<pf::Object> self = weak_from_this();
    auto add = [&](uint32_t id, const pf::Ref<CommandController>& c) {
        c->setDelegate(self);
        list->addCommandWithCommandId(c, id);
    };
    const int plain = CommandController::kTypePlain, group = CommandController::kTypeGroup;
    // Sets the place and look of a toolbar command and hands it back, so that it can wrap
    // command() inside an add() call.
    auto styled = [](pf::Ref<CommandController> c, bool top, uint32_t priority) {
        c->setBTop(top);
        c->setPriority(priority);
        c->setUiStyle(2);
        return c;
    };
    // Whether the file can be edited is read here, once, when the list is built: m_fileCanBeEdited
    // has to be settled before initCommandList runs. In a file that is only viewed, this command
    // and the shapes toolbox get BTop false.
    add(1066, styled(command(plain, u"Format", 2, 0, act([](auto& s) { s.showToolbox(); })), m_fileCanBeEdited, 1003));
    add(1067, styled(command(plain, u"Common Shapes toolbox", 4, 0, act([](auto& s) { s.showShapesToolbox(); })),
                     m_fileCanBeEdited, 1002));
    add(1078, styled(command(plain, u"Slide Show", 1, 0, act([](auto& s) { s.startSlideShow(); })), true, 1000));
    add(1015, styled(command(plain, u"Show Keyboard", 7, 0, act([](auto& s) { s.onShowKeyboard(); })), true, 1000));
    add(1038, styled(command(group, u"Searching", 8, 0, act([](auto& s) { s.onShowSearch(); })), true, 1002));
    // Inserting a slide changes the model, so the command goes by name through the queue instead
    // of calling onInsertNewSlide on the main thread.
    add(1076, command(plain, u"New Slide", 0, 0,
                      act([](auto& s) { s.withSenderStartOperationByName("onInsertNewSlide"); })));
    // The clipboard group is made before its members and registered after.
    pf::Ref<CommandController> clipboard = command(group, PrezmoLocalizedString(u"Clipboard"), 0, 3, nullptr);
    clipboard->setPriority(999);
    // The point view is looked up when the command fires, not when it is made, so the list can be
    // built before that view exists.
    pf::Ref<CommandController> cut = command(plain, PrezmoLocalizedString(u"Cut"), 3, 3, act([](auto& s) {
                                                 if (s.pointViewOutlet())
                                                     s.pointViewOutlet()->clipboardCut();
                                             }));
    pf::Ref<CommandController> copy = command(plain, PrezmoLocalizedString(u"Copy"), 1, 3, act([](auto& s) {
                                                  if (s.pointViewOutlet())
                                                      s.pointViewOutlet()->clipboardCopy();
                                              }));
    pf::Ref<CommandController> paste = command(plain, PrezmoLocalizedString(u"Paste"), 2, 3, act([](auto& s) {
                                                   if (s.pointViewOutlet())
                                                       s.pointViewOutlet()->clipboardPaste();
                                               }));
    for (const pf::Ref<CommandController>& c : {cut, copy, paste})
        c->setPriority(999);
    add(1051, cut);
    add(1052, copy);
    add(1053, paste);
    // The group refers to its members by id, so these three must be the ids under which cut, copy
    // and paste were added above.
    for (uint32_t id : {1051u, 1052u, 1053u})
        clipboard->addCommand(id);
    add(1050, clipboard);
    // Opens the same undo and redo alert as shaking the device.
    add(1060, command(plain, PrezmoLocalizedString(u"Actions operations"), 5, 0,
                      act([](auto& s) { s.simulateShakeGesture(); })));
}

// -- The queue ------------------------------------------------------------------------------

void PrezmoViewController::withSenderStartOperationByName(const std::string& name)
{
    queueByName(name);
}

// Gives the three edits that are known by name their work. Another name is dropped before anything
// is queued, so no overlay appears and no count changes. The lambdas may capture a bare this
// because startOperation holds the screen until the edit is done.
void PrezmoViewController::queueByName(const std::string& name)
{
    PrezmoOperation::Work work;
    if (name == "onInsertNewSlide")
        work = [this] { onInsertNewSlide(); };
    else if (name == "undo")
        work = [this] { undo(); };
    else if (name == "redo")
        work = [this] { redo(); };
    else
        return;
    startOperation(PrezmoOperation::createWithName(name, std::move(work)));
}

// The way in for each edit that changes the model. Called on the main thread, it raises the
// overlay and queues the edit; the queue thread runs the work under the lock, then waits while
// stopOperation finishes up on the main thread. The next edit therefore starts only after the
// previous one's callback and redraw.
void PrezmoViewController::startOperation(const pf::Ref<PrezmoOperation>& operation)
{
    // Leaves before the overlay and the count are touched: without an operation on the queue, no
    // stopOperation would come to undo them.
    if (!operation || !m_queue)
        return;
    showProgressView();
    // Counted before the edit is handed over, since the queue may start it at once. stopOperation
    // takes it off again, and performAction compares this count to learn whether an edit was
    // added.
    ++m_queuedOperations;
    tellEdit("queued " + operation->name());
    std::shared_ptr<void> work = countWork();
    // The queued edit keeps the screen alive and lets it go on the main
    // thread.
    auto keep = std::make_shared<pf::Ref<PrezmoViewController>>(
        std::static_pointer_cast<PrezmoViewController>(shared_from_this()));
    // The lock belongs to the screen, so the bare pointer stays valid as long as the reference in
    // keep, later in self, is held.
    pf::RecursiveLock* lock = m_workThreadLock.get();
    m_queue->addOperation([operation, work, keep, lock](pf::Operation&) mutable {
        // Copies of this closure share the one reference behind keep. Moving it out leaves them
        // all empty, so destroying the closure on the queue thread cannot release the screen
        // there.
        pf::Ref<PrezmoViewController> self = std::move(*keep);
        // runPendingOperation: the edit runs with the work lock held, so it
        // never overlaps a save, another edit or a drawing of the model.
        {
            // The queue thread may block here. The main thread's users of the lock, such as
            // selectSlide and createPreviewForSlideIdWithSize, only try it, so a long edit does
            // not freeze them.
            std::lock_guard<pf::RecursiveLock> held(*lock);
            if (g_operationHold)
            {
                // A test's hold: the edit waits here, the lock held.
                ++g_heldOperations;
                // Polled each millisecond; the main thread meanwhile finds the lock busy, just as
                // during a long edit.
                while (g_operationHold)
                    pf::Thread::sleepFor(0.001);
                --g_heldOperations;
            }
            operation->start();
        }
        // The work lock has been released by now. stopOperation updates the interface and runs a
        // callback that may want the lock from the main thread, while this thread stands waiting
        // for it; holding the lock here would make those tries fail and a blocking wait deadlock.
        pf::RunLoop::main().performAndWait([&] { self->stopOperation(*operation); });
        // An empty task that exists for its captures: the reference to the screen and the work
        // token are let go when the main thread has run it. Views must not be destroyed on the
        // queue thread.
        pf::RunLoop::main().perform([self = std::move(self), work = std::move(work)] {});
    });
}

// Main thread half of an edit, run after the work whether it succeeded or failed. The interface
// state and the filmstrip are brought up to date before the callback, so a callback such as
// addCommonShapeFinished meets the screen as it is after the edit.
void PrezmoViewController::stopOperation(PrezmoOperation& operation)
{
    // Set only while this function brings the interface up to date and runs the callback; the
    // pointer is cleared before the operation can go away.
    m_currentOperation = &operation;
    // The count is unsigned, so taking one from zero would wrap to a huge number and the overlay
    // would never be hidden.
    if (m_queuedOperations > 0)
        --m_queuedOperations;
    // The overlay stays up until the last edit waiting has run.
    if (m_queuedOperations == 0 && m_operationProgressView)
        hideProgressView();
    m_controller->UpdateUiState();
    filmstripAfterOperation(operation.name());
    // The callback may queue a further edit, which raises the count and presents the overlay
    // again. The undo that follows text editing works this way.
    operation.performCallback();
    m_currentOperation = nullptr;
    tellEdit("done " + operation.name() + (operation.failed() ? " failed" : ""));
    if (m_pointView)
        m_pointView->redraw();
    queueRanEmpty();
    retryShellSaveRequest();
}

// Creates the overlay and blocks input for the first edit; while that overlay exists, further
// edits just present it again. This also covers an edit that arrives during the fade out: the
// overlay is reused and the idle timer and the input block are not set a second time.
void PrezmoViewController::showProgressView()
{
    if (!m_operationProgressView)
    {
        pf::Application& app = pf::Application::shared();
        if (m_canDisableIdleTimer)
            app.setIdleTimerDisabled(true);
        // Input is blocked only if nobody else has done so, and m_ignoringInteraction remembers
        // that the block is the screen's own. Otherwise ending it later would lift a block that
        // another part still needs.
        if (!app.isIgnoringInteractionEvents())
        {
            app.beginIgnoringInteractionEvents();
            m_ignoringInteraction = true;
        }
        // The overlay is a child of the view, so it covers the view's size from its own origin, 0,
        // 0.
        const pg::Rect b = view().bounds();
        m_operationProgressView = OverlayView::create(pg::Rect{0, 0, b.w, b.h}, pf::Color{0, 0, 0, 0.45f}, &view());
        m_operationProgressView->setDelegate(
            pf::Weak<OverlayViewDelegate>(std::static_pointer_cast<PrezmoViewController>(shared_from_this())));
        // Only the overlay's appearance is delayed; input is already ignored from the lines above,
        // so nothing can be tapped in the meantime.
        m_operationProgressView->setPresentAnimationDelay(kOverlayDelay);
        m_operationProgressView->setActivityIndicator(
            pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge));
        tellEdit("overlay on");
    }
    m_operationProgressView->present(true);
}

// Starts the dismissal and no more. The member, the idle timer and the input block are put back in
// overlayViewDidDismissFinished, once the animation has ended.
void PrezmoViewController::hideProgressView()
{
    if (m_operationProgressView)
        m_operationProgressView->dismiss(true);
}

// The screen answers for a single selector, the end of the overlay's dismissal; for other names it
// says no.
bool PrezmoViewController::responds(const char* selector) const
{
    return std::string(selector) == "overlayViewDidDismiss:finished:";
}

void PrezmoViewController::overlayViewDidDismissFinished(OverlayView& overlay, bool)
{
    // Ignores an overlay that is no longer the current one, and one that was asked to show again
    // while it was fading out: an edit is waiting behind it, and unblocking input now would let
    // the user act during that edit.
    if (&overlay != m_operationProgressView.get() || overlay.shouldBeShown())
        return;
    // Empties the member so that the next edit builds a new overlay, while the local reference
    // keeps this one alive until its own callback has returned.
    pf::Ref<OverlayView> keep = std::move(m_operationProgressView);
    pf::Application& app = pf::Application::shared();
    if (m_canDisableIdleTimer)
        app.setIdleTimerDisabled(false);
    // Ends the block only when showProgressView began it and it is still in force, so that begin
    // and end stay paired.
    if (m_ignoringInteraction && app.isIgnoringInteractionEvents())
        app.endIgnoringInteractionEvents();
    m_ignoringInteraction = false;
    tellEdit("overlay off");
}

// -- Undo -----------------------------------------------------------------------------------

void PrezmoViewController::registerUndoOperation()
{
    // The manager is made on first need, because a step can be recorded before the screen has
    // appeared.
    if (!m_undoManager)
    {
        // As viewDidAppear sets it up, also for a step recorded before.
        m_undoManager = pf::make<pf::UndoManager>();
        m_undoManager->setLevelsOfUndo(kUndoLevels);
        // Grouping by event is off, so each step must open and close its own group, as here and in
        // undoOperation and redoOperation. That makes one recorded step exactly one undo.
        m_undoManager->setGroupsByEvent(false);
    }
    m_undoManager->beginUndoGrouping();
    // The manager stores no model data, just a call back to undoOperation; what is undone is
    // decided by the controller's own Undo. The two histories must therefore advance together, one
    // group here for one step there.
    m_undoManager->registerUndoWithTarget(shared_from_this(),
                                          [](pf::Object& t) { static_cast<PrezmoViewController&>(t).undoOperation(); });
    m_undoManager->setActionName(utf8(PrezmoLocalizedString(u"Action")));
    m_undoManager->endUndoGrouping();
}

// Forgets the undo and the redo steps alike; before the manager exists there is nothing to forget.
void PrezmoViewController::resetUndoOperationStack()
{
    if (m_undoManager)
        m_undoManager->removeAllActions();
}

// Called by the undo manager in the middle of its undo, so the group registered here becomes the
// redo step. The manager's stacks change at once, while the model changes later, when the queued
// "undo" runs.
void PrezmoViewController::undoOperation()
{
    queueByName("undo");
    m_undoManager->beginUndoGrouping();
    m_undoManager->registerUndoWithTarget(shared_from_this(),
                                          [](pf::Object& t) { static_cast<PrezmoViewController&>(t).redoOperation(); });
    m_undoManager->setActionName(utf8(PrezmoLocalizedString(u"Action")));
    m_undoManager->endUndoGrouping();
}

// The mirror of undoOperation: it runs during the manager's redo and registers undoOperation, so a
// step can go back and forth any number of times.
void PrezmoViewController::redoOperation()
{
    queueByName("redo");
    m_undoManager->beginUndoGrouping();
    m_undoManager->registerUndoWithTarget(shared_from_this(),
                                          [](pf::Object& t) { static_cast<PrezmoViewController&>(t).undoOperation(); });
    m_undoManager->setActionName(utf8(PrezmoLocalizedString(u"Action")));
    m_undoManager->endUndoGrouping();
}

void PrezmoViewController::undo()
{
    // Queue thread, the work lock held.
    m_controller->Undo();
}

// Like undo, reached through queueByName, on the queue thread with the work lock held.
void PrezmoViewController::redo()
{
    m_controller->Redo();
}

// Text editing ends first so that the typing becomes a step which the alert can offer. The null
// event tells that no real shake is behind it.
void PrezmoViewController::simulateShakeGesture()
{
    if (m_pointView)
        m_pointView->finishTextEditing();
    motionEnded(pf::MotionType::Shake, nullptr);
}

// What the system's shake-to-edit does: an alert offering the undo
// manager's undo and redo of the last "Action".
void PrezmoViewController::motionEnded(pf::MotionType motion, pf::Event* event)
{
    // Text being edited becomes its step first: the alert offers it.
    if (motion == pf::MotionType::Shake && m_pointView && m_pointView->slideView() &&
        m_pointView->slideView()->textEditing())
        m_pointView->finishTextEditing();
    // Without a step to undo or redo, or with the overlay of an edit still up, no alert is shown
    // and the motion goes on to the base class. While an edit waits, the stacks may be about to
    // change.
    if (motion != pf::MotionType::Shake || !m_undoManager || !(m_undoManager->canUndo() || m_undoManager->canRedo()) ||
        m_operationProgressView)
    {
        ZVViewController::motionEnded(motion, event);
        return;
    }
    // Answers the alert. It holds the screen weakly, so an open alert does not keep a closed
    // screen alive, and it remembers which buttons were offered.
    class ShakeDelegate : public pf::AlertViewDelegate
    {
    public:
        ShakeDelegate(pf::Weak<PrezmoViewController> s, bool u, bool r) : screen(std::move(s)), canUndo(u), canRedo(r)
        {
        }
        void alertViewClickedButtonAtIndex(pf::AlertView&, int index) override
        {
            pf::Ref<PrezmoViewController> s = screen.lock();
            if (!s || index == 0 || !s->screenUndoManager())
                return;
            // Button 0 is Cancel and the others follow in the order they were added. With both
            // steps available, 1 is Undo and 2 is Redo; with only a redo available, 1 is Redo,
            // which is why the index alone does not decide.
            if (index == 1 && canUndo)
                s->screenUndoManager()->undo();
            else if (canRedo)
                s->screenUndoManager()->redo();
        }
        pf::Weak<PrezmoViewController> screen;
        bool canUndo, canRedo;
    };
    // Read once, for the button titles and for the delegate alike: if the two differed, a button
    // would run the wrong step.
    const bool canUndo = m_undoManager->canUndo(), canRedo = m_undoManager->canRedo();
    std::vector<std::u16string> others;
    if (canUndo)
        others.push_back(PrezmoLocalizedString(u"Undo"));
    if (canRedo)
        others.push_back(PrezmoLocalizedString(u"Redo"));
    auto delegate = std::make_shared<ShakeDelegate>(
        std::static_pointer_cast<PrezmoViewController>(shared_from_this()), canUndo, canRedo);
    // The title names the undo when there is one, and the redo only when it is the sole choice.
    const std::string name = canUndo ? m_undoManager->undoMenuItemTitle() : m_undoManager->redoMenuItemTitle();
    std::u16string title;
    zvplatform::utf::Utf8ToUtf16(name.data(), name.size(), title);
    auto alert = pf::make<ZVAlertView>(title, std::u16string(), pf::Weak<pf::AlertViewDelegate>(delegate),
                                       PrezmoLocalizedString(u"Cancel"), others);
    tellEdit("alert \"" + name + "\" \"\"");
    // The alert gets the delegate weakly, so without this reference it would be gone when the
    // function returns and the buttons would do nothing.
    m_alertDelegateKeep = delegate;
    alert->show();
}

// -- Slide commands -------------------------------------------------------------------------

void PrezmoViewController::onInsertNewSlide()
{
    // A presentation that is only viewed never changes.
    if (!m_fileCanBeEdited)
        return;
    // Runs as queued work on the queue thread, with the work lock held by startOperation.
    m_controller->InsertSlide();
}

// The slide is named by its id, not its place: an edit queued earlier may insert or move slides
// before this one runs, which would shift an index.
void PrezmoViewController::deleteSlide(int slideId)
{
    startOperation(PrezmoOperation::createWithName("applyDeleteSlide", [this, slideId] { applyDeleteSlide(slideId); }));
}

void PrezmoViewController::applyDeleteSlide(int slideId)
{
    m_controller->DeleteSlide(slideId);
}

// The ids are copied into the work, since the caller's vector may be gone by the time the queue
// reaches it.
void PrezmoViewController::reorderSlides(const std::vector<int>& slideIds, int newSlideId)
{
    // Through the queue like the other structural edits: the model is
    // changed only with the work lock held.
    startOperation(PrezmoOperation::createWithName(
        "applyReorderSlides", [this, slideIds, newSlideId] { applyReorderSlides(slideIds, newSlideId); }));
}

void PrezmoViewController::applyReorderSlides(const std::vector<int>& slideIds, int newSlideId)
{
    m_controller->ReorderSlides(slideIds, newSlideId);
}

// Selecting is not an edit: it runs at once on the main thread, without queue or overlay, and
// drops the request quietly when the model is busy or the index is out of range.
void PrezmoViewController::selectSlide(int index)
{
    // The model is read only with the work lock, tried without waiting: a
    // selection while an edit or a save holds it is not made.
    if (!m_workThreadLock->tryLock())
        return;
    // Gives the lock back on each way out, including the early return for a bad index and an
    // exception.
    struct Unlock
    {
        pf::RecursiveLock& lock;
        ~Unlock() { lock.unlock(); }
    } unlock{*m_workThreadLock};
    // Checked with the lock held, so that no edit can change the number of slides between the
    // check and the selection.
    if (index < 0 || index >= m_controller->GetSlidesCount())
        return;
    m_controller->SetSelectedSlideIndex(index, true);
    if (m_pointView)
    {
        m_pointView->redraw();
        if (FilmstripView* strip = m_pointView->filmstripView())
        {
            // The strip follows the selection (no move while it is in sight).
            strip->updateFilmstrip(true);
            strip->scrollToItem(index, true);
        }
    }
}

void PrezmoViewController::selectSlideById(int slideId)
{
    // An unknown id gives a negative index, which selectSlide turns down in its range check.
    selectSlide(m_controller->GetSlideIndexBySlideId(slideId));
}

void PrezmoViewController::onNextSlide()
{
    const int index = m_controller->GetSelectedSlideIndex();
    // Stops at the end without wrapping. With 5 slides and index 4 selected, 5 < 5 fails and
    // nothing happens; with no selection, index -1 leads to slide 0.
    if (index + 1 < m_controller->GetSlidesCount())
        selectSlide(index + 1);
}

void PrezmoViewController::onPrevSlide()
{
    const int index = m_controller->GetSelectedSlideIndex();
    // Index 0 and the -1 of no selection both stay as they are.
    if (index > 0)
        selectSlide(index - 1);
}

// Follows a selection that has already been made: it refreshes the strip and the drawing but does
// not call selectSlide, which would select once more. With nothing selected, the strip is updated
// without scrolling.
void PrezmoViewController::selectedSlideDidChange()
{
    if (!m_pointView)
        return;
    if (FilmstripView* strip = m_pointView->filmstripView())
    {
        strip->updateFilmstrip(true);
        if (m_controller->GetSelectedSlideIndex() >= 0)
            strip->scrollToItem(m_controller->GetSelectedSlideIndex(), true);
    }
    m_pointView->redraw();
}

bool PrezmoViewController::isCurrentSlideCanBeEdited() const
{
    // The answer rests on a slide being selected and on nothing else; m_fileCanBeEdited is not
    // asked here.
    return m_controller->GetSelectedSlideIndex() >= 0;
}

// -- Shape commands -------------------------------------------------------------------------

void PrezmoViewController::deleteSelectedShape(int slideIndex, int shapeIndex)
{
    // Asked when the command is given, before anything is queued. The two indices are fixed at
    // that moment and go to the controller unchanged.
    if (m_controller->GetSelectedSlideIndex() < 0)
        return;
    startOperation(PrezmoOperation::createWithName(
        "applyDeleteShape", [this, slideIndex, shapeIndex] { applyDeleteShape(slideIndex, shapeIndex); }));
}

void PrezmoViewController::applyDeleteShape(int slideIndex, int shapeIndex)
{
    m_controller->RemoveShape(slideIndex, shapeIndex);
}

void PrezmoViewController::setZOrder(int zOrder)
{
    // One change of order at a time: the flag stays up from here until applySetShapeZOrder has
    // run, so quick repeated calls do not queue moves that were worked out from an outdated place.
    if (m_arrangingZOrderNow || !m_controller->IsShapeSelected())
        return;
    PrezmoShapeController* shape = m_controller->GetSelectedShapeController();
    if (!shape)
        return;
    if (m_pointView)
        m_pointView->finishTextEditing();
    const int slide = m_controller->GetSelectedSlideIndex();
    int current = -1;
    {
        // The shape's place is read under the lock, tried without waiting.
        if (!m_workThreadLock->tryLock())
            return;
        // The exception is caught here so that the unlock below is always reached; a place that
        // cannot be read becomes -1, which ends the command.
        try
        {
            current = shape->GetShapeZOrder();
        }
        catch (...)
        {
            current = -1;
        }
        m_workThreadLock->unlock();
    }
    // A shape at place 2 that is asked to go to 2 needs no edit, so no overlay flashes up and no
    // empty undo step can come of it; asked to go to 0, it is queued as place 2 to 0.
    if (current < 0 || current == zOrder)
        return;
    m_arrangingZOrderNow = true;
    startOperation(PrezmoOperation::createWithName(
        "applySetShapeZOrder", [this, slide, current, zOrder] { applySetShapeZOrder(slide, current, zOrder); }));
}

void PrezmoViewController::applySetShapeZOrder(int slideIndex, int shapeIndex, int zOrder)
{
    // Lowers the flag however the function ends, by early return or exception; were it to stay up,
    // setZOrder would refuse every later call.
    struct Clear
    {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_arrangingZOrderNow};
    ORX::PZ_App::PrezmoDocument* document = m_controller->GetDocument();
    ORX::PZEngine::Prezmo_DOM* dom = document ? document->GetDom() : nullptr;
    // Checked again on the queue thread: edits ahead of this one may have removed the slide, or
    // taken away the selection, since setZOrder looked.
    if (!dom || !m_controller->IsShapeSelected() || slideIndex < 0 || slideIndex >= dom->GetDocSlideCount())
        return;
    ORX::Smart_ptr<ORX::PZEngine::PZ_Slide> slide = dom->GetPresentation().Slide(uint32_t(slideIndex));
    // The place read by setZOrder serves as the child's index in the slide, so it has to lie below
    // NumChildren now, not just when it was read.
    if (!slide || shapeIndex < 0 || uint32_t(shapeIndex) >= slide->NumChildren() ||
        !slide->GetChild(uint32_t(shapeIndex)))
        return;
    // A controller made for this one change, bound to the child at the given index, so the edit
    // does not depend on which shape is selected by the time it runs.
    PrezmoShapeController temporary(*m_controller, *slide, *slide->GetChild(uint32_t(shapeIndex)));
    temporary.SetShapeZOrder(zOrder);
}

// Unlike the other apply functions here, this one is called from outside the queue and queues the
// edit itself. The closure shares ownership of the image, so the caller may let go of it at once.
void PrezmoViewController::applyAddImageInPoint(const std::shared_ptr<const pf::Image>& image, pg::Point centre)
{
    startOperation(PrezmoOperation::createWithName("applyAddImageInPoint", [this, image, centre] {
        m_controller->addImageInPoint(image, PzPoint{float(centre.x), float(centre.y)});
    }));
}

void PrezmoViewController::addCommonShape(const std::shared_ptr<const ORX::PZ_App::CommonShapeInfo>& info,
                                          pg::Rect rect, const std::optional<pf::Color>& colour)
{
    // Refused before queuing, because both the work and the callback dereference info; each holds
    // its own shared reference to it.
    if (!info)
        return;
    startOperation(PrezmoOperation::createWithName(
        "addCommonShape",
        [this, info, rect, colour] {
            // Looked at when the work runs, not when it is queued, since an earlier edit may have
            // left no slide selected.
            if (m_controller->GetSelectedSlideIndex() < 0)
                return;
            // Each component times 255, truncated.
            auto channel = [](double v) { return uint16_t(std::min(255.0, std::max(0.0, v * 255.0))); };
            // For example 0.5 gives 127.5 and is stored as 127, while 1.2 is held at 255 and -0.1
            // at 0.
            CsColour fill;
            if (colour)
            {
                fill.red = channel(colour->r);
                fill.green = channel(colour->g);
                fill.blue = channel(colour->b);
                fill.alpha = channel(colour->a);
            }
            // A null colour pointer tells the controller that none was chosen, which is not the
            // same as passing black. The pointer refers to a local, valid only during this call.
            m_controller->addCommonShape(
                *info, ORX::PZ_App::PzRect{float(rect.x), float(rect.y), float(rect.w), float(rect.h)},
                colour ? &fill : nullptr);
        },
        [this, info] { addCommonShapeFinished(*info); }));
}

void PrezmoViewController::addCommonShapeFinished(const ORX::PZ_App::CommonShapeInfo& info)
{
    // A new text box is typed into at once: its whole text selected, the
    // keyboard up.
    ORX::PZ_App::PrezmoShapeController* shape =
        m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    // Relies on the shape just added being the selected one; with no selection, no slide view or a
    // shape that is not a text box, the screen stays as it is.
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (!info.textShape || !shape || !slide)
        return;
    bool textable = false;
    int length = 0;
    // A shape that cannot tell about its text is treated as one without any: the shape stays, but
    // editing does not start.
    try
    {
        textable = shape->IsStyledTextable();
        length = textable ? shape->GetTextLength() : 0;
    }
    catch (const CsException&)
    {
        textable = false;
    }
    if (textable)
        slide->startTextEditingInRange(ShapeTextRange{0, length});
}

namespace {

// Runs a formatting change of the selected shape on the main thread under
// the work lock, tried without waiting; false when it was busy.
template <class F> bool onSelectedShape(PrezmoDocumentController& controller, pf::RecursiveLock& lock, F f)
{
    // Nothing selected counts as done and returns true, so false has one meaning, that the lock
    // was busy.
    if (!controller.IsShapeSelected() || !controller.GetSelectedShapeController())
        return true;
    // The formatting commands below call this from queued work, whose thread already holds the
    // lock. The lock is recursive, so the try succeeds there and adds one level, which the unlock
    // below takes off.
    if (!lock.tryLock())
        return false;
    // Whatever the change throws is stopped here, so the lock is always given back; a failed
    // change also returns true.
    try
    {
        f(*controller.GetSelectedShapeController());
    }
    catch (...)
    {
        // The shape controller leaves a failed change undone.
    }
    lock.unlock();
    return true;
}

} // namespace

// The four indent commands differ just in the two flags passed to ChangeParagraphIndents: the
// first chooses the first line (true) or the paragraph (false), the second chooses more (true) or
// less (false).
void PrezmoViewController::decreaseParagraphIndent()
{
    startOperation(PrezmoOperation::createWithName("decreaseParagraphIndent", [this] {
        onSelectedShape(*m_controller, *m_workThreadLock, [](PrezmoShapeController& s) { s.ChangeParagraphIndents(false, false); });
    }));
}

void PrezmoViewController::decreaseFirstLineIndent()
{
    startOperation(PrezmoOperation::createWithName("decreaseFirstLineIndent", [this] {
        onSelectedShape(*m_controller, *m_workThreadLock, [](PrezmoShapeController& s) { s.ChangeParagraphIndents(true, false); });
    }));
}

void PrezmoViewController::increaseFirstLineIndent()
{
    startOperation(PrezmoOperation::createWithName("increaseFirstLineIndent", [this] {
        onSelectedShape(*m_controller, *m_workThreadLock, [](PrezmoShapeController& s) { s.ChangeParagraphIndents(true, true); });
    }));
}

void PrezmoViewController::increaseParagraphIndent()
{
    startOperation(PrezmoOperation::createWithName("increaseParagraphIndent", [this] {
        onSelectedShape(*m_controller, *m_workThreadLock, [](PrezmoShapeController& s) { s.ChangeParagraphIndents(false, true); });
    }));
}

void PrezmoViewController::bulletAction()
{
    // The selected shape is looked up when the work runs, so the bullets go to whatever shape is
    // selected then.
    startOperation(PrezmoOperation::createWithName("bulletAction", [this] {
        onSelectedShape(*m_controller, *m_workThreadLock, [](PrezmoShapeController& s) { s.BulletAction(); });
    }));
}

// Answers at once, without going through the queue; the point is narrowed to the float coordinates
// that the controller works with.
bool PrezmoViewController::selectShapeInPoint(pg::Point p)
{
    return m_controller->SelectShapeInPoint(PzPoint{float(p.x), float(p.y)});
}

bool PrezmoViewController::canSelectAndEditShapeInPoint(pg::Point p)
{
    return m_controller->CanSelectAndEditShapeInPoint(PzPoint{float(p.x), float(p.y)});
}

// -- Text input and the commands not built here ---------------------------------------------

bool PrezmoViewController::textInputActive() const
{
    return m_pointView && m_pointView->slideView() && m_pointView->slideView()->textInputActive();
}

void PrezmoViewController::onShowKeyboard()
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (!slide)
        return;
    // While text is being edited the command only toggles the keyboard. Otherwise it first starts
    // editing the selected shape, provided that the shape takes styled text.
    if (slide->textEditing())
    {
        // Up: it goes, the editing kept; down: it comes.
        slide->toggleKeyboard();
        return;
    }
    ORX::PZ_App::PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (!shape || !shape->IsStyledTextable())
        return;
    // Editing begins at position 0, with the keyboard left to the check that follows.
    slide->startTextEditingInPosWithoutKeyboard(0, false);
    // Starting to edit may have brought the keyboard already: toggling it
    // then would take it away again.
    if (slide->textEditing() && !textInputActive())
        slide->toggleKeyboard();
}

void PrezmoViewController::textEditingWillStart()
{
    tellTextEditingStarts();
    showDoneButton();
}

void PrezmoViewController::textEditingWillFinish()
{
    tellTextEditingFinishes();
    hideDoneButton();
}

void PrezmoViewController::tellTextEditingStarts()
{
    tellEdit("text editing starts");
}

void PrezmoViewController::tellTextEditingFinishes()
{
    // The text as typed (paragraph breaks written \r), for the scripts.
    std::string shown;
    ORX::PZ_App::PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    if (shape && shape->IsStyledTextable())
    {
        // The text is read from the shape, not from the edit view, so what is reported is what the
        // model holds at this point.
        std::u16string text = shape->CopyText(0, shape->GetTextLength());
        // A closing 0x000B is dropped from the report; the shape's own text is not touched, as
        // this is a copy.
        if (!text.empty() && text.back() == 0x000B)
            text.pop_back();
        for (char16_t ch : text)
            shown += ch == u'\r' ? std::string("\\r") : utf8(std::u16string(1, ch));
    }
    tellEdit("text editing finishes \"" + shown + "\"");
}

void PrezmoViewController::startTextInput()
{
    // Called while editing starts too, before the edit view counts as
    // editing: the edit view taking the keys is what counts.
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    // toggleKeyboard works both ways, so it is called only when the edit view does not have the
    // keys yet; otherwise it would send the keyboard away.
    if (slide && slide->editView() && !slide->editView()->isFirstResponder())
        slide->toggleKeyboard();
}

void PrezmoViewController::textSelectionDidChange()
{
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
}

void PrezmoViewController::finishTextInput()
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    // Resigning is limited to an edit view that really has the keys; the screen takes them back in
    // either case.
    if (slide && slide->editView() && slide->editView()->isFirstResponder())
        slide->editView()->resignFirstResponder();
    // Shakes and key commands come to the screen again.
    becomeFirstResponder();
}

// -- Keys, undo and "Done" during text editing ----------------------------------------------

bool PrezmoViewController::typedInTextEditing() const
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if (!slide || !slide->textEditing())
        return false;
    // Typing can sit in two places: still pending in the edit view, or already in the shape and
    // marked dirty. Asking just one of them would miss part of it.
    if (slide->editView() && slide->editView()->pendingEdits() > 0)
        return true;
    const PrezmoShapeController* shape =
        m_controller && m_controller->IsShapeSelected() ? m_controller->GetSelectedShapeController() : nullptr;
    return shape && shape->IsTextDirty();
}

bool PrezmoViewController::performKeyCommand(const std::string& key, unsigned modifiers)
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    // Escape without modifiers acts as Done, but only during text editing; in other cases it goes
    // to the base class with the rest of the keys.
    if (key == "Escape" && modifiers == 0 && slide && slide->textEditing())
    {
        onActionDone();
        return true;
    }
    return ZVViewController::performKeyCommand(key, modifiers);
}

bool PrezmoViewController::canPerformAction(const std::string& action, pf::Object* sender) const
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if ((action == "undo" || action == "redo") && slide && slide->textEditing())
    {
        // The typing is the newest step: undo takes it back, and nothing
        // is left to redo after it.
        const bool typed = typedInTextEditing();
        // Unsaved typing alone makes undo possible, even when the screen's manager is still empty.
        if (action == "undo")
            return typed || ZVViewController::canPerformAction(action, sender);
        return !typed && ZVViewController::canPerformAction(action, sender);
    }
    return ZVViewController::canPerformAction(action, sender);
}

bool PrezmoViewController::performAction(const std::string& action, pf::Object* sender)
{
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    if ((action == "undo" || action == "redo") && slide && slide->textEditing())
    {
        // Asked before the editing is ended: ending it records the typing as a step, after which
        // the answer for redo could no longer be told from the typing.
        if (!canPerformAction(action, sender))
            return false;
        // Keeps the screen alive through the calls below, whatever they set off.
        pf::Ref<pf::Object> keep = shared_from_this();
        // Ending the editing records the typing as one step, at once when
        // the work lock is free, else queued behind what holds it; the undo
        // (or redo) of the screen's manager comes after that step.
        const size_t queued = m_queuedOperations;
        m_pointView->finishTextEditing();
        hideDoneButton();
        // A higher count means that finishTextEditing had to queue its step. Going from 0 to 1,
        // for example, the typing is not recorded yet, and an undo now would take back the step
        // before it.
        if (m_queuedOperations > queued)
        {
            pf::Weak<PrezmoViewController> weak = std::static_pointer_cast<PrezmoViewController>(keep);
            // An operation with no work, just a callback: being behind the typing in the queue,
            // its callback runs on the main thread after that step is recorded. The screen is held
            // weakly by the callback, and the sender is not passed on, as it may be gone by then.
            startOperation(PrezmoOperation::createWithName(action + " after text editing", nullptr, [weak, action] {
                if (pf::Ref<PrezmoViewController> self = weak.lock())
                    self->ZVViewController::performAction(action, nullptr);
            }));
            return true;
        }
        // Nothing was queued, so the typing, if there was any, is already a step and the undo can
        // follow directly.
        return ZVViewController::performAction(action, sender);
    }
    return ZVViewController::performAction(action, sender);
}

void PrezmoViewController::showDoneButton()
{
    pf::NavigationItem* top = m_navigationBar ? m_navigationBar->topItem() : nullptr;
    if (!top)
        return;
    // Made once and reused, so that comparing the bar's item with this one tells whether the
    // button is showing.
    if (!m_editingDoneItem)
        m_editingDoneItem = pf::make<pf::BarButtonItem>(
            PrezmoLocalizedString(u"Done"), pf::BarButtonItem::Style::Done, shared_from_this(),
            [](pf::Object& target, pf::BarButtonItem&) { static_cast<PrezmoViewController&>(target).onActionDone(); });
    // Already in place: rebuilding the bar again would gain nothing.
    if (top->rightBarButtonItem() == m_editingDoneItem)
        return;
    top->setRightBarButtonItem(m_editingDoneItem, true);
    // The bar makes its buttons anew for its items.
    m_navigationBar->setItems(m_navigationBar->items(), false);
}

void PrezmoViewController::hideDoneButton()
{
    pf::NavigationItem* top = m_navigationBar ? m_navigationBar->topItem() : nullptr;
    // Takes away only the screen's own button; another item on the right of the bar stays. This
    // also makes a second call harmless, as when both textEditingWillFinish and onActionDone hide
    // it.
    if (!top || !m_editingDoneItem || top->rightBarButtonItem() != m_editingDoneItem)
        return;
    top->setRightBarButtonItem(nullptr, true);
    m_navigationBar->setItems(m_navigationBar->items(), false);
}

bool PrezmoViewController::doneButtonShown() const
{
    pf::NavigationItem* top = m_navigationBar ? m_navigationBar->topItem() : nullptr;
    return top && m_editingDoneItem && top->rightBarButtonItem() == m_editingDoneItem;
}

void PrezmoViewController::onActionDone()
{
    // Ends the editing before the button goes, whether or not the text view has hidden it already.
    if (m_pointView)
        m_pointView->finishTextEditing();
    hideDoneButton();
}

void PrezmoViewController::onShowSearch()
{
    m_shownAlert = screenAlert(u"Error", u"Searching. Should be implemented", u"OK", true);
    static_cast<ZVAlertView&>(*m_shownAlert).show();
}

void PrezmoViewController::showShapesToolbox()
{
    m_shownAlert = screenAlert(u"Error", u"Common Shapes Toolbox. Should be implemented", u"OK", true);
    static_cast<ZVAlertView&>(*m_shownAlert).show();
}

// -- The filmstrip's questions --------------------------------------------------------------

bool PrezmoViewController::isUserInteractionInProgress() const
{
    // The slide view can be missing, so each question put to it below is guarded. A running save
    // and the slide show count as interaction just like a drag, a zoom or a text selection.
    SlideView* slide = m_pointView ? m_pointView->slideView() : nullptr;
    return slideShowMode() || m_dragAnyObjectInProgress || (m_pointView && m_pointView->zoomingStarted()) ||
           (slide && (slide->shapeEditing() || slide->isMagnifierOn() || slide->isTextSelecting())) ||
           m_isInSavingState;
}

void PrezmoViewController::updateUIState()
{
    m_controller->UpdateUiState();
}

pf::ImageRef PrezmoViewController::createPreviewForSlideIdWithSize(int slideId, pf::Size size)
{
    // The size asked for is in points and the bitmap in pixels: 160 by 120 at scale 2 becomes 320
    // by 240. Sizes below 1 or above 4096 pixels on a side are refused before any memory is taken.
    const double scale = pf::Screen::main().scale();
    const int w = int(size.w * scale), h = int(size.h * scale);
    if (w < 1 || h < 1 || w > 4096 || h > 4096)
        return nullptr;
    // Busy: no picture now (not cached), asked again later.
    if (!m_workThreadLock->tryLock())
        return nullptr;
    struct Unlock
    {
        pf::RecursiveLock& lock;
        ~Unlock() { lock.unlock(); }
    } unlock{*m_workThreadLock};
    // The id is looked up under the lock that also covers the drawing, so the index still fits the
    // slide when it is drawn.
    const int index = m_controller->GetSlideIndexBySlideId(slideId);
    if (index < 0)
        return nullptr;
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(w, h);
    if (!context)
        return nullptr;
    // An opaque picture: white under the slide.
    context->setFillColor(pg::Rgba{1, 1, 1, 1});
    context->fillRect(pg::Rect{0, 0, double(w), double(h)});
    // Bitmap contexts start y up: turned so that y runs down.
    context->translateCTM(0, h);
    // Together with the shift by h this maps y to h - y: in a bitmap 240 high, the slide's 0 lands
    // on 240, the top, and its 240 on 0.
    context->scaleCTM(1, -1);
    PrezmoDocumentController& controller = *m_controller;
    SlideView::drawSlidePicture(*context, pg::Point{0, 0}, w, h, controller,
                                [&](MfGdiIDeviceDriver& driver) { controller.GetDocSlide(index, driver, true); });
    context->flush();
    // The picture carries the scale, so 320 by 240 pixels at scale 2 measure 160 by 120 points
    // again in the strip.
    return pf::Image::withBitmap(context->snapshot(), scale);
}

int PrezmoViewController::getSlideIndexById(int slideId) const
{
    const std::vector<int>& ids = filmstripSlideIds();
    const auto it = std::find(ids.begin(), ids.end(), slideId);
    // Looks in the filmstrip's own list of ids, not in the controller. With ids 12, 7 and 30, id 7
    // gives 1 and id 9 gives -1; a negative id is refused even if the list were to hold it.
    return slideId < 0 || it == ids.end() ? -1 : int(it - ids.begin());
}

int PrezmoViewController::getSlideIdByIndex(int index) const
{
    const std::vector<int>& ids = filmstripSlideIds();
    // The reverse of getSlideIndexById: with ids 12, 7 and 30, index 2 gives 30, while 3 and -1
    // both give -1.
    return index < 0 || size_t(index) >= ids.size() ? -1 : ids[size_t(index)];
}

pf::Size PrezmoViewController::nativeSlideSize() const
{
    const ORX::PZ_App::PzSize s = m_controller->GetSlideSize();
    return pf::Size{s.width, s.height};
}

int PrezmoViewController::slidesCount() const
{
    // Counts the ids that getSlideIndexById and getSlideIdByIndex use, so the three answers agree
    // with each other; before there is a controller the count is 0.
    return m_controller ? int(filmstripSlideIds().size()) : 0;
}

int PrezmoViewController::selectedSlideIndex() const
{
    // The same -1 stands for no selection and for no controller yet.
    return m_controller ? m_controller->GetSelectedSlideIndex() : -1;
}

// -- Drag and drop --------------------------------------------------------------------------

void PrezmoViewController::dragStarted()
{
    // The typing is brought to an end before the drag counts as begun, so it does not stay open
    // under the dragged object.
    if (m_pointView)
        m_pointView->finishTextEditing();
    // Set before the notification goes out, because observers that ask isUserInteractionInProgress
    // in response must already hear of the drag.
    m_dragAnyObjectInProgress = true;
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification);
}

void PrezmoViewController::dragFinished()
{
    // Cleared first, so that both the observers and the retry of the save request below see the
    // drag as over.
    m_dragAnyObjectInProgress = false;
    pf::NotificationCenter::defaultCenter().post(ChangeUserInteractionStateNotification);
    retryShellSaveRequest();
}
