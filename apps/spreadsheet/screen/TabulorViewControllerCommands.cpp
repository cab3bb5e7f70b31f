// The spreadsheet screen's commands and what runs them: the
// command table of the shared list, the serial queue on which long edits
// run behind the busy overlay, undo and redo mirrored into the screen's undo
// manager (and the shake that offers them), rows and columns, the
// clipboard, the find bar, the hand-over between the grid's in-place editor
// and the formula bar, and the Done button.
#include "apps/spreadsheet/screen/TabulorViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/clipboard/TBClipboardHandler.h"
#include "apps/spreadsheet/core/EngineProxy.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"
#include "apps/spreadsheet/gui/sheet/CellEditView.h"
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"
#include "apps/spreadsheet/gui/sheet/HintView.h"
#include "apps/spreadsheet/panels/functions/FunctionsCategoriesListController.h"
#include "apps/spreadsheet/panels/numformat/NumberFormatController.h"
#include "apps/spreadsheet/screen/ProgressObject.h"
#include "apps/spreadsheet/screen/TabulorScreenInternal.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "foundation/base/CsString.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/runtime/PfTimer.h"
#include "platform/ui/PfApplication.h"

#include <memory>

using ORX::TB_App::TabulorController;
using ORX::TB_App::TabulorDocument;
using ORX::TB_Engine::TCellRange;
using ORX::TB_Engine::TCellRef;
using namespace tabulor_screen;

namespace {

// A command of the table: plain, with a caption key, an icon cell, the
// screen's action and a state.
pf::Ref<CommandController> command(int type, const char16_t* caption, int col, int row,
                                   CommandController::Selector action, int state = CommandController::kStateNormal)
{
    pf::Ref<CommandController> c = pf::make<CommandController>(type);
    // The caption arrives as a lookup key and is resolved here, once, so a command keeps the text
    // it was built with.
    c->setCaption(TabulorLocalizedString(caption));
    // The icon cell is given column first, then row: Alignment passes 1, 4, meaning column 1 of
    // row 4. Swapping the two would still compile and pick a different icon.
    c->setIconIndex(_Position2D{uint32_t(col), uint32_t(row)});
    c->setSelector(std::move(action));
    c->setState(state);
    return c;
}

// Turns a callable that takes the screen into the list's selector type. The callable is copied
// into the closure, because the selector outlives this call. The cast is unchecked, so the first
// object must be a TabulorViewController; registerCommand arranges that by making this screen the
// delegate of each command it adds.
template <class F> CommandController::Selector act(F f)
{
    return [f](pf::Object& d, pf::Object*, pf::Object*) { f(static_cast<TabulorViewController&>(d)); };
}

// Groups open their members and "Cell borders" has no action here.
CommandController::Selector noAction()
{
    // A callable that does nothing, so entries without an action still carry a set selector.
    return [](pf::Object&, pf::Object*, pf::Object*) {};
}

} // namespace

// -- The command table ----------------------------------------------------------------------

void TabulorViewController::registerCommand(CommandList& list, uint32_t id, const pf::Ref<CommandController>& c)
{
    // The delegate is weak, so the shared list does not keep a closed screen alive. It also means
    // the screen must already be owned by a shared pointer: called from the constructor,
    // weak_from_this would yield an empty reference and the commands would have no delegate.
    c->setDelegate(weak_from_this());
    // The id has to come back unchanged because the rest of the screen uses the numbers literally:
    // groups name their members by id, and setCommandState and rowColumnCommand are called with
    // the same constants.
    const uint32_t received = list.addCommandWithCommandId(c, id);
    ZV_ASSERT(received == id, "passed and received id's must be equal");
}

// Fills the shared list in one pass: icon table, the Format group, then the single commands and
// the groups that gather them. An id listed in a group has to match one registered here or in
// createFormatGroupController; 0 is the exception, put between runs of ids and not registered by
// either method.
void TabulorViewController::initCommandList()
{
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    // Without the resource bundle there is no image to load, so the icon table is left alone and
    // the commands are still registered.
    if (gTabulorViewerBundle)
    {
        pf::ImageRef image = bundleImage("toolbar.png");
        ZV_ASSERT(image, "Can't create image table");
        // The column and row handed to command() refer to cells of this image, each 32 by 28, so
        // the size and the icon positions have to change together.
        list->setNormalImageTable(pf::make<ImageTable>(image, pf::Size{32, 28}));
    }
    // A virtual call, so a subclass can supply a different Format group and keep the rest of the
    // table.
    createFormatGroupController(*list);
    const int plain = CommandController::kTypePlain, group = CommandController::kTypeGroup;
    // Commands registered with this state start greyed out because they depend on something that
    // does not exist yet. Find next and Find previous, for example, are switched on by
    // performSearch.
    const int off = CommandController::kStateDisabled;
    registerCommand(*list, 9, command(plain, u"Alignment", 1, 4, act([](auto& s) { s.showAlignmentComponent(); })));
    registerCommand(*list, 3, command(plain, u"Select worksheet", 6, 0, act([](auto& s) { s.selectWorksheet(); })));
    // The ids 51 to 54, 61 and 62 are also the cases of rowColumnCommand and rowColumnComplete. A
    // renumbering has to be made in all three places.
    registerCommand(*list, 51, command(plain, u"Insert rows - above", 10, 0, act([](auto& s) { s.insertRowsBefore(); }), off));
    registerCommand(*list, 52, command(plain, u"Insert rows - below", 11, 0, act([](auto& s) { s.insertRowsAfter(); }), off));
    registerCommand(*list, 53, command(plain, u"Insert columns - left", 12, 0, act([](auto& s) { s.insertColumnsBefore(); }), off));
    registerCommand(*list, 54, command(plain, u"Insert columns - right", 13, 0, act([](auto& s) { s.insertColumnsAfter(); }), off));
    registerCommand(*list, 61, command(plain, u"Delete rows", 14, 0, act([](auto& s) { s.deleteRows(); }), off));
    registerCommand(*list, 62, command(plain, u"Delete columns", 15, 0, act([](auto& s) { s.deleteColumns(); }), off));
    pf::Ref<CommandController> rows = command(group, u"Row/col operations", 1, 0, noAction());
    // The order of this list is the group's order and is deliberately not numeric: columns, then
    // rows, then 0, then the two deletions with columns first again.
    for (uint32_t id : {53u, 54u, 51u, 52u, 0u, 62u, 61u})
        rows->addCommand(id);
    registerCommand(*list, 5, rows);
    registerCommand(*list, 41, command(plain, u"Find", 4, 0, act([](auto& s) { s.showFinderView(); })));
    registerCommand(*list, 42, command(plain, u"Find next", 9, 0, act([](auto& s) { s.performFindNext(); }), off));
    registerCommand(*list, 43, command(plain, u"Find previous", 8, 0, act([](auto& s) { s.performFindPrevious(); }), off));
    registerCommand(*list, 71, command(plain, u"Cut", 3, 5, act([](auto& s) { s.clipboardCut(); })));
    registerCommand(*list, 72, command(plain, u"Copy", 1, 5, act([](auto& s) { s.clipboardCopy(); })));
    registerCommand(*list, 73, command(plain, u"Paste", 2, 5, act([](auto& s) { s.clipboardPaste(); })));
    registerCommand(*list, 74, command(plain, u"Clear all", 4, 5, act([](auto& s) { s.clipboardDelete(); })));
    pf::Ref<CommandController> find = command(group, u"Find", 4, 0, noAction());
    // Find previous (43) stands before Find next (42) here, although the ids run the other way.
    for (uint32_t id : {41u, 43u, 42u})
        find->addCommand(id);
    registerCommand(*list, 4, find);
    // Undo and Redo start disabled, and undo() and redo() assert that the engine has a step to
    // take. Whoever enables these commands must therefore have asked the engine first.
    registerCommand(*list, 81, command(plain, u"Undo", 1, 3, act([](auto& s) { s.undo(); }), off));
    registerCommand(*list, 82, command(plain, u"Redo", 2, 3, act([](auto& s) { s.redo(); }), off));
    pf::Ref<CommandController> actions = command(group, u"Actions operations", 2, 0, noAction());
    for (uint32_t id : {81u, 82u})
        actions->addCommand(id);
    registerCommand(*list, 8, actions);
}

// Registers the character and cell formatting commands in the list it is handed, then the group
// that gathers them. initCommandList calls it before adding anything else.
void TabulorViewController::createFormatGroupController(CommandList& list)
{
    const int plain = CommandController::kTypePlain;
    registerCommand(list, 20, command(plain, u"Bold", 1, 0, act([](auto& s) { s.formatBold(); })));
    registerCommand(list, 21, command(plain, u"Italic", 2, 0, act([](auto& s) { s.formatItalic(); })));
    registerCommand(list, 24, command(plain, u"Text color", 4, 0, act([](auto& s) { s.fontColorPick(); })));
    registerCommand(list, 25, command(plain, u"Background color", 5, 0, act([](auto& s) { s.backgroundColorPick(); })));
    // "cellBordersPressed" has no action on this screen: the command stays
    // disabled.
    registerCommand(list, 27, command(plain, u"Cell borders", 7, 0, noAction(), CommandController::kStateDisabled));
    registerCommand(list, 28, command(plain, u"Number format", 0, 1, act([](auto& s) { s.numberFormatPressed(); })));
    registerCommand(list, 29, command(plain, u"Text format", 6, 0, act([](auto& s) { s.fontFormat(); })));
    pf::Ref<CommandController> format = command(CommandController::kTypeGroup, u"Format", 0, 0, noAction());
    // As in the other groups, 0 separates runs of members: 20 and 21, then 29, 24, 25 and 27, then
    // 28.
    for (uint32_t id : {20u, 21u, 0u, 29u, 24u, 25u, 27u, 0u, 28u})
        format->addCommand(id);
    registerCommand(list, 2, format);
}

// Works on the shared list, not on a copy held by the screen. An id that is not registered is
// ignored, so a subclass with a smaller table can still run the code that calls this.
void TabulorViewController::setCommandState(uint32_t id, int state)
{
    if (pf::Ref<CommandController> c = CommandList::sharedCommandList()->getCommandByCommandId(id))
        c->setState(state);
}

// -- Background operations ----------------------------------------------------------------------

void TabulorViewController::startOperation(std::function<void()> body, std::function<void()> finish)
{
    // These two checks catch a second start before the first has been handed to the queue. They do
    // not notice an operation that is already running; rowColumnCommand and the clipboard methods
    // test m_bgOperationIsRunning for that before they come here.
    ZV_ASSERT(!m_pendingOperationTimer, "Operation timer shouldn't be set");
    ZV_ASSERT(!m_pendingOperation, "Operation shouldn't be set");
    // The overlay goes up before anything is queued, so touches are already ignored when the work
    // thread begins to change the document.
    showProgressView();
    // This stays true after the body has finished. Only overlayViewDidDismissFinished clears it,
    // once the overlay has really gone, so the fade-out still counts as busy.
    m_bgOperationIsRunning = true;
    TabulorDocument* document = m_document;
    // A counting token: the operation is included in pendingWork for as long as a copy of this
    // pointer lives, which is why the closures below carry it along.
    std::shared_ptr<void> work = countWork();
    // The queued closure refers to the screen weakly, so waiting work does not by itself prolong
    // the screen's life. The document pointer is copied for the same reason: the work thread does
    // not read the member.
    pf::Weak<TabulorViewController> weak = std::static_pointer_cast<TabulorViewController>(shared_from_this());
    m_pendingOperation = [this, document, body, finish, work, weak] {
        m_queue->addOperation([document, body, finish, work, weak](pf::Operation&) mutable {
            // A script's hold keeps the operation (and its overlay) here.
            ProgressObject::waitWhileHeld();
            bool failed = false;
            {
                // The lock covers the body and nothing else. It must be released before the hop to
                // the main thread below: this thread waits there, and if the main thread then
                // asked for the same lock, for instance in setCellContent, both would wait for
                // ever.
                ORX::TB_App::TabulorWorkLock held(document->WorkLock());
                try
                {
                    // An exception is caught here so that it cannot leave the queue's thread and
                    // so that the steps after it, which take the overlay down, still run.
                    body();
                }
                catch (...)
                {
                    // The engine proxy's transaction has undone the change.
                    failed = true;
                }
            }
            // The closure borrows failed, finish and weak from this stack frame by reference. That
            // is valid only because the last argument makes the call wait until the main thread
            // has run it; without the wait these locals could be gone.
            ORX::TB_App::PerformOnMainThread(
                [&] {
                    // When the screen has been released meanwhile, neither finish nor the alert
                    // runs. The lock() result also keeps the screen alive through both.
                    pf::Ref<TabulorViewController> self = weak.lock();
                    if (!self)
                        return;
                    // A finish callback replaces stopOperation, so it has to call stopOperation
                    // itself, as rowColumnComplete does, or the overlay stays up. It runs after a
                    // failed body too, and therefore cannot assume that the change was made.
                    if (finish)
                        finish();
                    else
                        self->stopOperation();
                    // The alert comes after the overlay has been told to go, so that the message
                    // is not raised while the screen is still presented as busy.
                    if (failed)
                        self->showAlert(std::u16string(), TabulorLocalizedString(u"CommandFailed"),
                                        TabulorLocalizedString(u"OkBtn"));
                },
                true);
            // The token is handed to a block at the end of the main loop's queue. The operation
            // thus counts as running until the main thread has got through what the body posted
            // before it.
            pf::RunLoop::main().perform([work = std::move(work)] {});
        });
    };
    // pendingOperationTimerFired: at once, no timer is involved.
    ZV_ASSERT(bool(m_pendingOperation), "Operation can't be nil");
    // Taken out of the member before it runs, so that rowColumnCommand and clipboardIdle, which
    // test m_pendingOperation, do not mistake started work for waiting work. The explicit null is
    // needed because a moved-from std::function is left in an unspecified state.
    std::function<void()> run = std::move(m_pendingOperation);
    m_pendingOperation = nullptr;
    run();
}

// Starts the overlay's dismissal and lets the toolbar catch up with the document. The busy flag is
// still set on return, since it falls only when the dismissal has finished. Screens that build no
// toolbar skip the second step.
void TabulorViewController::stopOperation()
{
    hideProgressView();
    if (m_toolbar)
        m_toolbar->documentSelectionChanged();
}

void TabulorViewController::showProgressView()
{
    // An overlay that is still fading out is reused rather than replaced. That keeps
    // beginIgnoringInteractionEvents to one call for each overlay, matched by the one end call in
    // overlayViewDidDismissFinished.
    if (!m_operationProgressView)
    {
        pf::Application& app = pf::Application::shared();
        app.beginIgnoringInteractionEvents();
        m_ignoringInteraction = true;
        // Keeps the device from going to sleep during a long operation. The same flag guards the
        // switch back when the overlay has gone, so it must not change in between.
        if (m_canDisableIdleTimer)
            app.setIdleTimerDisabled(true);
        pf::Ref<pf::ActivityIndicatorView> indicator =
            pf::ActivityIndicatorView::createWithStyle(pf::ActivityIndicatorView::Style::WhiteLarge);
        m_operationProgressView = OverlayView::create(view().bounds(), pf::Color{0, 0, 0, 0.45f}, &view());
        m_operationProgressView->setDelegate(
            pf::Weak<OverlayViewDelegate>(std::static_pointer_cast<TabulorViewController>(shared_from_this())));
        m_operationProgressView->setActivityIndicator(indicator);
        tellEdit("overlay on");
    }
    // Outside the test on purpose: an overlay whose dismissal has begun is presented again, and
    // overlayViewDidDismissFinished then sees shouldBeShown and leaves it in place.
    m_operationProgressView->present(true);
}

void TabulorViewController::hideProgressView()
{
    // Dismissal is animated, so the pointer is kept until the overlay reports back; dropping it
    // here would lose the callback that restores touches and clears the busy flag.
    if (m_operationProgressView)
        m_operationProgressView->dismiss(true);
}

// Keeps the overlay's size and moves only its origin. With bounds of 1024 by 768 and a frame still
// 768 by 1024 from before a turn, the origin becomes (128, -128), so both centres coincide.
void TabulorViewController::centerProgressView()
{
    if (m_operationProgressView && m_operationProgressView->alpha() > 0)
    {
        const pg::Rect b = view().bounds();
        const pg::Rect f = m_operationProgressView->frame();
        m_operationProgressView->setFrame(pg::Rect{(b.w - f.w) / 2, (b.h - f.h) / 2, f.w, f.h});
    }
}

// Lists by name the optional callbacks this screen implements. A name missing here is answered
// false even if the method exists, so a new optional callback needs an entry. The worksheet names
// are matched by prefix: rfind with position 0 tests only the start of the string. The selector
// must not be null, because it is turned into a std::string at once.
bool TabulorViewController::responds(const char* selector) const
{
    const std::string s = selector;
    return s == "overlayViewDidDismiss:finished:" || s == "applyAlignment" ||
           s == "alignmentComponentRequestGeneralType" || s == "alignmentComponentWasShown" ||
           s == "alignmentComponentWasHidden" || s.rfind("worksheetSelect", 0) == 0 || s == "finderViewSearchButtonPressed:" ||
           s == "finderViewNextButtonPressed" || s == "finderViewPreviousButtonPressed" ||
           s == "finderViewWillHidden" || s == "finderViewWasHidden";
}

void TabulorViewController::overlayViewDidDismissFinished(OverlayView& overlay, bool)
{
    // Two reports are ignored: one from an overlay the screen no longer holds, and one from an
    // overlay that was presented again while it faded. In the second case an operation is still
    // running behind it and touches must stay blocked.
    if (&overlay != m_operationProgressView.get() || overlay.shouldBeShown())
        return;
    // The member becomes null at once, so clipboardIdle sees no overlay, while the local reference
    // keeps the object alive. It is the caller of this method and must not be destroyed before the
    // method returns.
    pf::Ref<OverlayView> keep = std::move(m_operationProgressView);
    pf::Application& app = pf::Application::shared();
    // Counted: only the screen's own begin is ended.
    if (m_ignoringInteraction && app.isIgnoringInteractionEvents())
        app.endIgnoringInteractionEvents();
    m_ignoringInteraction = false;
    if (m_canDisableIdleTimer)
        app.setIdleTimerDisabled(false);
    // From here on the next operation may start; clipboardIdle asks for both this flag and the
    // null overlay pointer.
    m_bgOperationIsRunning = false;
    tellEdit("overlay off");
}

// The route for edits without an overlay. They share the serial queue and the work lock with
// startOperation, so the two kinds do not overlap. There is no catch around fn and no report to
// the screen, so fn has to deal with its own exceptions.
void TabulorViewController::performEdit(std::function<void()> fn)
{
    if (!m_loaded || !m_document || !m_queue)
        return;
    // An open in-place edit is stored now, on the calling thread, so its text reaches the document
    // ahead of the queued change.
    stopCellEditing();
    TabulorDocument* document = m_document;
    std::shared_ptr<void> work = countWork();
    m_queue->addOperation([document, fn, work](pf::Operation&) mutable {
        {
            ORX::TB_App::TabulorWorkLock held(document->WorkLock());
            fn();
        }
        // Counted until the main thread has run what the edit posted.
        pf::RunLoop::main().perform([work = std::move(work)] {});
    });
}

// -- Undo and redo ------------------------------------------------------------------------------

void TabulorViewController::registerUndoOperation()
{
    // While the worksheet dialog is up, its undo manager takes the step.
    if (m_worksheetSelect)
    {
        // The step goes to one manager or the other, not to both. resetUndoOperationStack makes
        // the same choice, so the dialog's steps are cleared where they were registered.
        m_worksheetSelect->registerUndoOperation();
        return;
    }
    // The undo manager holds no cell data, just a call back into this screen; the change itself
    // lives in the engine's own undo stack. One group here stands for one engine step, which keeps
    // the two in step.
    pf::UndoManager& undo = screenUndoManager();
    pf::Ref<pf::Object> self = shared_from_this();
    undo.beginUndoGrouping();
    // The closure captures nothing and reaches the screen through the target it is given, so the
    // step adds no hidden reference to the screen.
    undo.registerUndoWithTarget(self, [](pf::Object& t) { static_cast<TabulorViewController&>(t).undo(); });
    undo.setActionName(utf8(TabulorLocalizedString(u"Action")));
    undo.endUndoGrouping();
}

void TabulorViewController::resetUndoOperationStack()
{
    if (m_worksheetSelect)
    {
        m_worksheetSelect->resetUndoOperationStack();
        return;
    }
    ZV_ASSERT(true, "Undo manager should not be nil");
    // Removes only the steps whose target is this screen.
    screenUndoManager().removeAllActionsWithTarget(this);
}

void TabulorViewController::undo()
{
    // A precondition rather than a test: callers must know that the engine has a step to undo.
    ZV_ASSERT(m_controller->Engine()->CanUndo(), "It should be impossible come here if 'can undo' false");
    // This only queues the work, so the document has not necessarily changed when undo() returns.
    startOperation([this] { undoOperation(); });
    // The opposite step is registered right away and not in a finish callback. An undo manager of
    // this kind files a step by what it is doing at the moment of the call, and by the time the
    // queue is done it has left its own undo.
    pf::UndoManager& undo = screenUndoManager();
    undo.beginUndoGrouping();
    undo.registerUndoWithTarget(shared_from_this(), [](pf::Object& t) { static_cast<TabulorViewController&>(t).redo(); });
    undo.setActionName(utf8(TabulorLocalizedString(u"Action")));
    undo.endUndoGrouping();
}

void TabulorViewController::redo()
{
    ZV_ASSERT(m_controller->Engine()->CanRedo(), "It should be impossible come here if 'can redo' false");
    startOperation([this] { redoOperation(); });
    // The mirror image of undo(): the registered step leads back to undo(), so the two can
    // alternate for as long as the engine has steps.
    pf::UndoManager& undo = screenUndoManager();
    undo.beginUndoGrouping();
    undo.registerUndoWithTarget(shared_from_this(), [](pf::Object& t) { static_cast<TabulorViewController&>(t).undo(); });
    undo.setActionName(utf8(TabulorLocalizedString(u"Action")));
    undo.endUndoGrouping();
}

void TabulorViewController::undoOperation()
{
    // Reached from startOperation's body, so it runs on the queue's thread with the work lock
    // held. It must not touch views directly.
    m_controller->Engine()->Undo();
}

void TabulorViewController::redoOperation()
{
    m_controller->Engine()->Redo();
}

void TabulorViewController::simulateShakeGesture()
{
    motionEnded(pf::MotionType::Shake, nullptr);
}

// What the system's shake-to-edit does: an alert that offers the undo
// manager's undo and redo.
void TabulorViewController::motionEnded(pf::MotionType motion, pf::Event* event)
{
    // The alert appears only for a shake, with something to undo or redo and no operation in
    // progress. In other cases the base class gets the event, which covers a screen whose undo
    // manager has not been made yet.
    if (motion != pf::MotionType::Shake || !m_undoManager ||
        !(m_undoManager->canUndo() || m_undoManager->canRedo()) || m_bgOperationIsRunning)
    {
        ZVViewController::motionEnded(motion, event);
        return;
    }
    class ShakeDelegate : public pf::AlertViewDelegate
    {
    public:
        // The two flags are fixed when the alert is built, because they decide which button means
        // what. Asking the undo manager again at the tap could disagree with the buttons on show.
        ShakeDelegate(pf::Weak<TabulorViewController> s, bool u, bool r) : screen(std::move(s)), canUndo(u), canRedo(r) {}
        void alertViewClickedButtonAtIndex(pf::AlertView&, int index) override
        {
            pf::Ref<TabulorViewController> s = screen.lock();
            // Button 0 is Cancel, and a screen closed in the meantime leaves nothing to act on.
            if (!s || index == 0)
                return;
            pf::UndoManager& undo = s->screenUndoManager();
            // The position of Redo depends on whether Undo is there. With both, 1 is Undo and 2 is
            // Redo. With only Redo, the button is number 1, canUndo is false, and the second
            // branch takes it.
            if (index == 1 && canUndo)
                undo.undo();
            else if (canRedo)
                undo.redo();
        }
        pf::Weak<TabulorViewController> screen;
        bool canUndo, canRedo;
    };
    const bool canUndo = m_undoManager->canUndo(), canRedo = m_undoManager->canRedo();
    // The order of this list sets the button numbers the delegate decodes: Undo has to be added
    // before Redo.
    std::vector<std::u16string> others;
    if (canUndo)
        others.push_back(TabulorLocalizedString(u"Undo"));
    if (canRedo)
        others.push_back(TabulorLocalizedString(u"Redo"));
    auto delegate = std::make_shared<ShakeDelegate>(
        std::static_pointer_cast<TabulorViewController>(shared_from_this()), canUndo, canRedo);
    // The title names the undo when there is one and falls back to the redo otherwise; the check
    // at the top ensures that at least one exists.
    const std::string name = canUndo ? m_undoManager->undoMenuItemTitle() : m_undoManager->redoMenuItemTitle();
    const std::u16string title(name.begin(), name.end());
    auto alert = pf::make<ZVAlertView>(title, std::u16string(), pf::Weak<pf::AlertViewDelegate>(delegate),
                                       TabulorLocalizedString(u"Cancel"), others);
    tellEdit("alert \"" + name + "\" \"\"");
    // The alert holds no strong delegate: the screen keeps it while shown.
    m_alertDelegateKeep = delegate;
    alert->show();
}

// -- Rows and columns ---------------------------------------------------------------------------

void TabulorViewController::insertRowsBefore() { rowColumnCommand(51); }
void TabulorViewController::insertRowsAfter() { rowColumnCommand(52); }
void TabulorViewController::insertColumnsBefore() { rowColumnCommand(53); }
void TabulorViewController::insertColumnsAfter() { rowColumnCommand(54); }
void TabulorViewController::deleteRows() { rowColumnCommand(61); }
void TabulorViewController::deleteColumns() { rowColumnCommand(62); }

// Each change takes three steps: the grid prepares itself on the main thread, the engine changes
// the sheet on the queue, and rowColumnComplete lets the grid finish. Nothing happens without a
// loaded document and a grid, or while another operation is running.
void TabulorViewController::rowColumnCommand(uint32_t id)
{
    if (!m_loaded || !m_document || !m_sheetView || m_bgOperationIsRunning || m_pendingOperation)
        return;
    // An open editor belongs to a cell that may be about to shift. Its text is stored first, and
    // if the engine refuses it the command is given up.
    if (!stopCellEditing())
        return;
    // The marked copy range is dropped before rows and columns shift underneath it.
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::EngineProxy* engine = m_controller->Engine();
    // The switch chooses the grid's preparation and the engine's method together, so the two
    // cannot belong to different commands.
    void (ORX::TB_App::EngineProxy::*op)() = nullptr;
    // The grid's layers are built and painted now, from the sheet before
    // the change.
    switch (id)
    {
    case 51:
        // The start call is shared by the two inserts of a kind: its argument is 1 for inserting
        // before the selection and 0 for inserting after it. The column cases follow the same
        // rule.
        m_sheetView->InsertingRowsStart(1);
        op = &ORX::TB_App::EngineProxy::InsertRowsBefore;
        break;
    case 52:
        m_sheetView->InsertingRowsStart(0);
        op = &ORX::TB_App::EngineProxy::InsertRowsAfter;
        break;
    case 53:
        m_sheetView->InsertColumnsStart(1);
        op = &ORX::TB_App::EngineProxy::InsertColumnsBefore;
        break;
    case 54:
        m_sheetView->InsertColumnsStart(0);
        op = &ORX::TB_App::EngineProxy::InsertColumnsAfter;
        break;
    case 61:
        m_sheetView->DeleteRowsStart();
        op = &ORX::TB_App::EngineProxy::DeleteRows;
        break;
    case 62:
        m_sheetView->DeleteColumnsStart();
        op = &ORX::TB_App::EngineProxy::DeleteColumns;
        break;
    // An unknown id leaves before startOperation, so no overlay appears, but by now the edit has
    // been ended and the copy range cleared.
    default: return;
    }
    // The body captures only the engine pointer and the chosen method, because it runs off the
    // main thread; the views are left to the finish callback.
    startOperation([engine, op] { (engine->*op)(); }, [this, id] { rowColumnComplete(id); });
}

void TabulorViewController::rowColumnComplete(uint32_t id)
{
    // Passing this method as finish replaced the default, so the overlay has to be taken down
    // here.
    stopOperation();
    if (!m_sheetView)
        return;
    // Each Start call made in rowColumnCommand gets its Complete call here, also when the engine's
    // change failed. Otherwise the grid would be left in its prepared state.
    switch (id)
    {
    case 51:
    case 52: m_sheetView->InsertingRowsComplete(); break;
    case 53:
    case 54: m_sheetView->InsertColumnsComplete(); break;
    case 61: m_sheetView->DeleteRowsComplete(); break;
    case 62: m_sheetView->DeleteColumnsComplete(); break;
    default: break;
    }
}

// -- Clipboard --------------------------------------------------------------------------------

bool TabulorViewController::clipboardIdle() const
{
    // The overlay pointer is tested as well as the flag, so a copy, cut or paste also waits until
    // the previous operation's overlay has faded completely. A request that comes too early is
    // dropped, not queued.
    return m_loaded && m_document && !m_pendingOperation && !m_operationProgressView && !m_bgOperationIsRunning;
}

void TabulorViewController::clipboardCopy()
{
    if (!clipboardIdle())
        return;
    // The range is marked and the selection repainted on the main thread before the operation
    // starts, so the mark does not have to wait for the clipboard work. Cutting sets no such mark.
    m_controller->Model()->SetCopyRange(m_controller->Model()->GetSelectedRange());
    m_sheetView->selectionInvalidate();
    // Controller and sheet view are fetched here, on the main thread, so the body does not go
    // through the screen from the work thread.
    ORX::TB_App::TabulorController* c = m_controller.get();
    ORX::TB_App::TabulorSheetView* v = sheetView();
    startOperation([c, v] { ORX::TB_App::TBClipboardHandler::CopyToClipboard(*c, v); });
}

void TabulorViewController::clipboardCut()
{
    if (!clipboardIdle())
        return;
    ORX::TB_App::TabulorController* c = m_controller.get();
    ORX::TB_App::TabulorSheetView* v = sheetView();
    startOperation([c, v] { ORX::TB_App::TBClipboardHandler::CutToClipboard(*c, v); });
}

void TabulorViewController::clipboardPaste()
{
    if (!clipboardIdle())
        return;
    // Pasting ends the marked copy range even if the paste later fails, since it is cleared before
    // the operation is queued.
    m_controller->Model()->ClearCopyRange();
    ORX::TB_App::TabulorController* c = m_controller.get();
    ORX::TB_App::TabulorSheetView* v = sheetView();
    startOperation([c, v] { ORX::TB_App::TBClipboardHandler::PasteFromClipboard(*c, v); });
}

void TabulorViewController::clipboardDelete()
{
    // Unlike the other clipboard commands, this clears directly on the calling thread with no
    // overlay. It needs no idle check, because clearSelectedCells waits for the work lock.
    if (!m_loaded || !m_document)
        return;
    m_controller->Model()->ClearCopyRange();
    clearSelectedCells(true);
}

// Empties the selection, with its formats if asked: the Clear all command passes true, while the
// Delete key and the formula bar's clear button pass false.
void TabulorViewController::clearSelectedCells(bool formats)
{
    if (!m_controller || !m_controller->Engine() || !m_document)
        return;
    {
        // An operation on the queue finishes (or waits for this thread) first.
        pf::RecursiveLock& lock = m_document->WorkLock();
        lock.lock();
        // Releases the lock when the block is left, including by an exception from the engine; a
        // lock left held would stop every later operation on the queue.
        struct Unlock
        {
            pf::RecursiveLock& lock;
            ~Unlock() { lock.unlock(); }
        } unlock{lock};
        m_controller->Engine()->Clear(formats, true);
    }
    // The views are refreshed after the lock has been released.
    updateFormulaBar();
    if (m_sheetView)
        m_sheetView->invalidate();
}

// -- Find bar -----------------------------------------------------------------------------------

void TabulorViewController::showFinderView()
{
    // One find bar at a time, and none without a formula bar, because the formula bar is its
    // parent view.
    if (m_finderView.lock() || !m_formulaBar)
        return;
    pf::Ref<FinderView> finder =
        FinderView::create(pg::Rect{0, -2, view().bounds().w, 45}, bundleImage("previous.png"), bundleImage("next.png"));
    if (m_hasFinderColor)
        finder->setFinderViewBackgroundColor(m_finderViewBackgroundColor);
    finder->setDelegate(pf::Weak<FinderViewDelegate>(std::static_pointer_cast<TabulorViewController>(shared_from_this())));
    // The parent view holds the find bar; the screen keeps only the weak reference set below. It
    // has to be added before the local reference goes out of scope.
    m_formulaBar->addSubview(finder);
    m_finderView = finder;
    finder->showFromOpacity();
    // Find stays disabled while the bar is shown; finderViewWasHidden enables it again.
    setCommandState(41, CommandController::kStateDisabled);
    // The two stacks are pushed and popped in pairs: one names the method that reopens the panel,
    // the other the object whose state goes with it. Both names have to be known to stateMethods
    // and stateObjectForName.
    stateStackMethods().push_back("showFinderView");
    stateStackObjects().push_back("finderView");
}

void TabulorViewController::finderViewSearchButtonPressed(const std::u16string& text)
{
    // The grid takes the keys away from the search field before the search runs.
    if (m_sheetView)
        m_sheetView->becomeFirstResponder();
    performSearch(text);
}

void TabulorViewController::showFindAlert(const char16_t* key)
{
    showAlert(std::u16string(), TabulorLocalizedString(key), TabulorLocalizedString(u"OkBtn"));
}

void TabulorViewController::performSearch(const std::u16string& text)
{
    // Next and previous become available as soon as a search has been made, even if it finds
    // nothing.
    setCommandState(42, CommandController::kStateNormal);
    setCommandState(43, CommandController::kStateNormal);
    const ORX::TB_Engine::TCellRefEx found = m_controller->Find(toCs(text));
    // A negative row or column means no match. The selection is then left where it was and only
    // the alert is shown.
    if (found.row < 0 || found.col < 0)
    {
        showFindAlert(u"WorksheetEndReached");
        return;
    }
    // The match becomes a selection of one cell: a hit at row 4, column 2 gives the range 4, 2, 4,
    // 2. The selection is set before the active cell, and the grid scrolls last, when the active
    // cell is already the new one.
    m_controller->SetSelectedRange(TCellRange(found.row, found.col, found.row, found.col));
    m_controller->SetActiveCell(TCellRef(found.row, found.col), false);
    if (m_sheetView)
        m_sheetView->scrollToActiveCell();
    tellEdit("find: " + cellName(found.row, found.col));
}

void TabulorViewController::performFindNext()
{
    // No text is passed; this continues the search begun by performSearch, which is why the
    // command is disabled until then.
    const ORX::TB_Engine::TCellRefEx found = m_controller->FindNext();
    if (found.row < 0 || found.col < 0)
    {
        showFindAlert(u"WorksheetEndReached");
        return;
    }
    m_controller->SetSelectedRange(TCellRange(found.row, found.col, found.row, found.col));
    m_controller->SetActiveCell(TCellRef(found.row, found.col), false);
    if (m_sheetView)
        m_sheetView->scrollToActiveCell();
    tellEdit("find: " + cellName(found.row, found.col));
}

void TabulorViewController::performFindPrevious()
{
    // Read before the search so that the result can be compared with the starting cell.
    const ORX::TB_Engine::TCellRefEx active = m_controller->ActiveCell();
    const ORX::TB_Engine::TCellRefEx found = m_controller->FindPrevious();
    // Finding the active cell again counts as having reached the beginning. If C5 is active and
    // holds the only match, the search comes back to C5 and the alert appears instead of a jump
    // that goes nowhere.
    if (found.row < 0 || found.col < 0 || (found.row == active.row && found.col == active.col))
    {
        showFindAlert(u"WorksheetBeginingReached");
        return;
    }
    m_controller->SetSelectedRange(TCellRange(found.row, found.col, found.row, found.col));
    m_controller->SetActiveCell(TCellRef(found.row, found.col), false);
    if (m_sheetView)
        m_sheetView->scrollToActiveCell();
    tellEdit("find: " + cellName(found.row, found.col));
}

void TabulorViewController::finderViewWillHidden()
{
    pf::Ref<FinderView> finder = m_finderView.lock();
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    ZV_ASSERT(list->getCommandByCommandId(42), "Find next controller should be initialized");
    ZV_ASSERT(list->getCommandByCommandId(43), "Find previous controller should be initialized");
    // With text still in the field, next and previous stay enabled after the bar has gone, so the
    // search can go on without it. An empty or already released bar switches both off.
    if (!finder || finder->isEmpty())
    {
        setCommandState(42, CommandController::kStateDisabled);
        setCommandState(43, CommandController::kStateDisabled);
    }
}

void TabulorViewController::finderViewWasHidden()
{
    // Forgotten first, because isCellContextEditAllowed and stateObjectForName ask this reference
    // whether the find bar is still there.
    m_finderView.reset();
    hideDoneButton();
    ZV_ASSERT(CommandList::sharedCommandList()->getCommandByCommandId(41), "Find controller should be initialized");
    setCommandState(41, CommandController::kStateNormal);
    becomeFirstResponder();
    // Both stacks grow together, so testing one of them is enough to pop from both.
    if (!stateStackMethods().empty())
    {
        stateStackMethods().pop_back();
        stateStackObjects().pop_back();
    }
}

const pf::SelectorTable<ZVViewController>& TabulorViewController::stateMethods() const
{
    using Member = void (ZVViewController::*)();
    // Built on the first call and then shared by all screens. The keys are the strings pushed on
    // the state stack, so a renamed key no longer matches a saved state. The casts turn members of
    // this class into members of the base, which is valid only while the table is used on a
    // TabulorViewController.
    static const pf::SelectorTable<ZVViewController> table{
        {"showFinderView", static_cast<Member>(&TabulorViewController::showFinderViewForState)},
        {"fontFormat", static_cast<Member>(&TabulorViewController::fontFormat)},
        {"fontColorPick", static_cast<Member>(&TabulorViewController::fontColorPick)},
        {"backgroundColorPick", static_cast<Member>(&TabulorViewController::backgroundColorPick)},
        {"numberFormatPressed", static_cast<Member>(&TabulorViewController::numberFormatPressed)},
        {"showAlignmentComponent", static_cast<Member>(&TabulorViewController::showAlignmentComponent)},
        {"selectWorksheet", static_cast<Member>(&TabulorViewController::selectWorksheet)},
        {"formulaBarFunctionButtonPressed",
         static_cast<Member>(&TabulorViewController::formulaBarFunctionButtonPressed)}};
    return table;
}

void TabulorViewController::showFinderViewForState()
{
    showFinderView();
}

// Answers null for an unknown name and for a panel that is not open. The pointer carries no
// ownership; for the panels held weakly it is good only while their parent view keeps them.
StateStorageProtocol* TabulorViewController::stateObjectForName(const std::string& name)
{
    if (name == "finderView")
        return m_finderView.lock().get();
    if (name == "fontView")
        return m_fontView.get();
    if (name == "alignmentComponent")
        return m_alignmentComponent.lock().get();
    if (name == "worksheetSelect")
        return m_worksheetSelect.get();
    if (name == "numFormatController")
        return m_numFormatController.get();
    if (name == "functionsCategoriesListController")
        return m_functionsCategoriesListController.get();
    return nullptr;
}

// -- Cell content and the formula bar -------------------------------------------------------

std::u16string TabulorViewController::activeCellText()
{
    // Before a workbook and an active sheet exist the answer is empty text, so updateFormulaBar
    // can call this without checking.
    if (!m_controller || !m_controller->Model() || !m_controller->Model()->ActiveSheet())
        return std::u16string();
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    // The engine hands over the string it returns, and the unique_ptr frees it after the
    // conversion.
    std::unique_ptr<CsString> t(
        ORX::TB_Engine::TCellFacade(*m_controller->Model()->ActiveSheet(), TCellRef(a.row, a.col)).GetCellTextForEditing());
    return fromCs(t.get());
}

// Stores text in the active cell on the calling thread and answers whether the engine took it.
// Callers rely on false to keep their editor open: applyFormulaBarChanges and
// shouldChangeActiveCell pass the refusal on.
bool TabulorViewController::setCellContent(const std::u16string& text)
{
    if (!m_controller || !m_controller->Engine() || !m_document)
        return false;
    // The cell is noted before the change, so the log line names the cell that was edited.
    const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
    CsString value = toCs(text), error;
    bool ok;
    {
        // An operation on the queue finishes (or waits for this thread) first.
        pf::RecursiveLock& lock = m_document->WorkLock();
        lock.lock();
        struct Unlock
        {
            pf::RecursiveLock& lock;
            ~Unlock() { lock.unlock(); }
        } unlock{lock};
        // On refusal the engine puts its reason in error, which becomes the text of the alert
        // below.
        ok = m_controller->Engine()->ChangeCellValue(value, error);
    }
    // A line break stays on the log's one line as "\n".
    std::string shown = utf8(text);
    // The search goes on two characters further, past the backslash and the n just written. For a,
    // line break, b the break is at 1, the text becomes four characters long, and the next search
    // starts at 3.
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 2))
        shown.replace(at, 1, "\\n");
    tellEdit("edit-commit " + cellName(a.row, a.col) + " \"" + shown + "\" " + (ok ? "ok" : "refused"));
    if (ok)
    {
        updateFormulaBar();
        if (m_sheetView)
            m_sheetView->invalidate();
        return true;
    }
    // The alert takes the keys from the editor that holds the refused text
    // (the in-place editor's or the formula bar's); asked for now, they go
    // back to it when the alert has gone, its text kept for mending.
    pf::Responder* editor = pf::Responder::firstResponder();
    // Holds the editor while the alert is being shown, since the alert takes the keys from it and
    // the raw pointer is used again afterwards. The lock() result is null for a responder not
    // owned by a shared pointer, and then the keys are not asked back.
    pf::Ref<pf::Object> keepEditor = editor ? editor->weak_from_this().lock() : nullptr;
    pf::Ref<pf::AlertView> alert =
        screenAlert(std::u16string(), fromCs(&error), TabulorLocalizedString(u"ChangeCellValueFailureDoneButton"), true);
    static_cast<ZVAlertView&>(*alert).show();
    // Asks only if the editor really lost the keys and is not the alert itself.
    if (keepEditor && editor != alert.get() && !editor->isFirstResponder())
        editor->becomeFirstResponder();
    return false;
}

bool TabulorViewController::becomeFirstResponder()
{
    return ZVViewController::becomeFirstResponder();
}

bool TabulorViewController::isCellContextEditAllowed()
{
    // The find bar and the font and alignment panels each rule out in-place editing.
    // takesTypedText uses the same answer, so typing does not open an editor under them either.
    return !m_finderView.lock() && !m_fontView && !m_alignmentComponent.lock();
}

bool TabulorViewController::shouldChangeActiveCell()
{
    // Changed text in the formula bar belongs to the cell that is still active, so it is stored
    // before the move. If the engine refuses it, the answer is false and the active cell stays.
    if (m_formulaBar && m_formulaBar->getIsChanged())
        return setCellContent(m_formulaBar->getText());
    return true;
}

void TabulorViewController::formulaBarAddTextAtCursor(const std::u16string& text)
{
    if (m_formulaBar)
        m_formulaBar->addTextAtCursor(text, false);
}

void TabulorViewController::updateFormulaBar()
{
    if (!m_formulaBar || !m_controller || !m_controller->Model())
        return;
    const TCellRange s = m_controller->Model()->GetSelectedRange();
    // Only a selection that counts as one cell has text to show. For a larger one the bar is
    // emptied and both editing and the function button are turned off.
    if (BaseSheetView::IsOneCell(m_controller->Model()->ActiveSheet(), s))
    {
        m_formulaBar->setText(activeCellText());
        // The bar can be edited only while neither the font panel nor the alignment panel is open.
        m_formulaBar->setAllowEdit(!m_fontView && !m_alignmentComponent.lock());
        m_formulaBar->setAllowFx(!(m_sheetView && m_sheetView->isInCellEditMode()));
    }
    else
    {
        m_formulaBar->setText(std::u16string());
        m_formulaBar->setAllowEdit(false);
        m_formulaBar->setAllowFx(false);
    }
}

void TabulorViewController::cellEditStateChanged()
{
    const bool editing = m_sheetView && m_sheetView->isInCellEditMode();
    if (m_formulaBar)
        m_formulaBar->setAllowFx(!editing);
    // A new editor: the grid has just entered editing.
    CellEditView* editor = editing ? m_sheetView->cellEditView() : nullptr;
    // Locking the weak reference gives null once the former editor is gone, so the comparison
    // below is made against a live object or none.
    const pf::Ref<CellEditView> last = m_lastEditor.lock();
    // Entered once for each new editor. Further calls for the same editor fall through, so the log
    // line, the cleared copy range and the Done button are not repeated.
    if (editor && editor != last.get())
    {
        if (m_controller && m_controller->Model())
            m_controller->Model()->ClearCopyRange();
        const ORX::TB_Engine::TCellRefEx a = m_controller->ActiveCell();
        tellEdit("edit-begin " + cellName(a.row, a.col));
        showDoneButton();
    }
    else if (!editing && !(m_formulaBar && m_formulaBar->getIsEditing()))
        hideDoneButton();
    m_lastEditor = editor ? std::static_pointer_cast<CellEditView>(editor->shared_from_this()) : pf::Ref<CellEditView>();
}

void TabulorViewController::cellEditTextChanged(const std::u16string& text)
{
    // The in-place text is mirrored in the bar as it is typed. While the bar itself is being
    // edited it holds the text that counts and must not be overwritten.
    if (m_formulaBar && !m_formulaBar->getIsEditing())
        m_formulaBar->setText(text);
}

bool TabulorViewController::takesTypedText() const
{
    // The cast removes const only because isCellContextEditAllowed is not declared const; it
    // changes nothing.
    return m_loaded && m_sheetView && !modalViewController() && !(m_formulaBar && m_formulaBar->getIsEditing()) &&
           const_cast<TabulorViewController*>(this)->isCellContextEditAllowed();
}

bool TabulorViewController::insertTypedText(const std::u16string& text)
{
    // takesTypedText does not look at the in-place editor, so that is tested here: text typed
    // during an edit is the editor's own.
    if (!takesTypedText() || text.empty() || m_sheetView->isInCellEditMode())
        return false;
    return m_sheetView->startCellEditWithText(text);
}

namespace {
bool isClipboardAction(const std::string& action)
{
    return action == "copy" || action == "cut" || action == "paste";
}
} // namespace

bool TabulorViewController::cellsTakeEditingKeys() const
{
    // Not while a cell or the formula bar is edited (their text takes the
    // keys) or a panel is up.
    return m_loaded && m_sheetView && !modalViewController() && !(m_formulaBar && m_formulaBar->getIsEditing()) &&
           !m_sheetView->isInCellEditMode();
}

bool TabulorViewController::canPerformAction(const std::string& action, pf::Object* sender) const
{
    // The screen answers for copy, cut and paste on the grid's behalf, but only while cells rather
    // than a text field own the keys. Other actions go to the base class.
    if (isClipboardAction(action))
        return cellsTakeEditingKeys() && m_sheetView->canPerformAction(action, sender);
    return ZVViewController::canPerformAction(action, sender);
}

bool TabulorViewController::performAction(const std::string& action, pf::Object* sender)
{
    // The permission is checked again, so a direct call cannot bypass the rules in
    // canPerformAction.
    if (isClipboardAction(action))
        return canPerformAction(action, sender) && m_sheetView->performAction(action, sender);
    return ZVViewController::performAction(action, sender);
}

bool TabulorViewController::performKeyCommand(const std::string& key, unsigned modifiers)
{
    // Escape closes a toolbar group's popover, as a tap outside it does.
    if (key == "Escape" && modifiers == 0 && m_toolbar && m_toolbar->popupBar())
    {
        m_toolbar->closeMenus();
        return true;
    }
    // The modifiers must be exactly Control; with Shift held as well, the key goes on to the base
    // class.
    if ((key == "a" || key == "A") && modifiers == pf::KeyModifierControl && cellsTakeEditingKeys())
        return m_sheetView->selectWholeSheet();
    int dRow = 0, dCol = 0;
    // Masking out Shift leaves zero for a plain arrow and for Shift with an arrow, so both are
    // handled, while Control with an arrow is not. After that test a non-zero value can only mean
    // Shift, and that is what the last argument passes on.
    if (SheetView::arrowMove(key, dRow, dCol) && (modifiers & ~unsigned(pf::KeyModifierShift)) == 0 &&
        cellsTakeEditingKeys())
        return m_sheetView->moveActiveCell(dRow, dCol, modifiers != 0);
    // Delete on selected cells clears what they hold and keeps their
    // formats, as the formula bar's clear button does.
    if (key == "Delete" && modifiers == 0 && cellsTakeEditingKeys())
    {
        clearSelectedCells(false);
        return true;
    }
    return ZVViewController::performKeyCommand(key, modifiers);
}

bool TabulorViewController::formulaBarCancelButtonPressed(FormulaBar&)
{
    // During an in-place edit the button acts on the editor's text; otherwise it empties the
    // selected cells and keeps their formats.
    if (m_sheetView && m_sheetView->isInCellEditMode())
        m_sheetView->cellEditView()->cancelChangesOrClear();
    else
        clearSelectedCells(false);
    // No object: the bar keeps its text.
    return false;
}

void TabulorViewController::formulaBarEditStateChanged()
{
    if (!m_formulaBar)
        return;
    const bool editing = m_formulaBar->getIsEditing();
    tellEdit(std::string("bar \"") + utf8(m_formulaBar->getText()) + "\" editing=" + (editing ? "1" : "0"));
    if (!editing)
    {
        // The in-place editor may still be open when the bar stops editing, and then Done is still
        // needed.
        if (!(m_sheetView && m_sheetView->isInCellEditMode()))
            hideDoneButton();
        return;
    }
    showDoneButton();
    if (m_controller && m_controller->Model())
        m_controller->Model()->ClearCopyRange();
    if (m_sheetView && m_sheetView->isInCellEditMode())
    {
        // The in-place text moves into the bar.
        CellEditView* editor = m_sheetView->cellEditView();
        // The text is copied before the editor is removed, because the next line discards the
        // editor without storing its content. In the other order the typed text would be lost.
        m_formulaBar->formulaView()->setText(editor->text());
        editor->removeAndApplyContent(false);
        m_formulaBar->setAllowFx(true);
        m_sheetView->hideDoneButton();
        // Forgetting the editor makes the next one count as new in cellEditStateChanged.
        m_lastEditor.reset();
    }
}

void TabulorViewController::formulaBarFunctionButtonPressed()
{
    // The last test keeps a second tap from opening another browser over the first.
    if (!m_loaded || !m_formulaBar || m_functionsCategoriesListController)
        return;
    m_functionsCategoriesListController = pf::make<FunctionsCategoriesListController>();
    FunctionsCategoriesListController& list = *m_functionsCategoriesListController;
    list.setTarget(shared_from_this());
    // The callbacks get the screen as their target argument instead of capturing it.
    list.setSelectAction([](pf::Object& t, const std::u16string& fullName) {
        return static_cast<TabulorViewController&>(t).onFormulaSelected(fullName);
    });
    list.setCancelAction([](pf::Object& t) { return static_cast<TabulorViewController&>(t).onFormulaCanceled(); });
    list.setDismissAction([](pf::Object& t) { static_cast<TabulorViewController&>(t).formulaBarDismissFunctionPicker(); });
    list.setFirstResponderID(std::static_pointer_cast<pf::Responder>(m_formulaBar));
    // The bar loses the keys to the browser, so an edit in progress is marked as interrupted and
    // its cursor position is to be restored.
    if (m_formulaBar->getIsEditing())
    {
        m_formulaBar->setRestoreCursorPosition(true);
        list.setInterruptedInput(true);
    }
    presentModalViewController(m_functionsCategoriesListController, true);
    stateStackMethods().push_back("formulaBarFunctionButtonPressed");
    stateStackObjects().push_back("functionsCategoriesListController");
    tellEdit("functions: open");
}

// Inserts the chosen function at the cursor as a function, which is what the true argument asks
// for; formulaBarAddTextAtCursor passes false for plain text.
bool TabulorViewController::onFormulaSelected(const std::u16string& signature)
{
    if (!m_formulaBar)
        return false;
    m_formulaBar->addTextAtCursor(signature, true);
    tellEdit("functions: insert \"" + utf8(signature) + "\"");
    if (HintView* h = m_formulaBar->hint())
        tellEdit("hint \"" + utf8(h->text()) + "\"");
    if (m_functionsCategoriesListController)
        m_functionsCategoriesListController->setInterruptedInput(true);
    // Gives up only this screen's reference. The browser asks for its dismissal afterwards through
    // formulaBarDismissFunctionPicker, which works on the presented controller and not on this
    // member.
    m_functionsCategoriesListController.reset();
    popState(*this, "formulaBarFunctionButtonPressed");
    return true;
}

bool TabulorViewController::onFormulaCanceled()
{
    if (m_formulaBar)
        m_formulaBar->setRestoreCursorPosition(true);
    m_functionsCategoriesListController.reset();
    popState(*this, "formulaBarFunctionButtonPressed");
    tellEdit("functions: cancel");
    return true;
}

void TabulorViewController::formulaBarDismissFunctionPicker()
{
    dismissModalViewController(true);
}

bool TabulorViewController::applyFormulaBarChanges()
{
    if (!m_formulaBar || !m_formulaBar->getIsEditing())
        return true;
    // Autocorrection can still alter the text, so it is applied before the text is compared and
    // stored.
    m_formulaBar->applyAutocorrect();
    // Unchanged text does not go to the engine. On a refusal the method returns before the bar
    // gives up the keys, so the user can go on editing.
    if (m_formulaBar->getIsChanged() && !setCellContent(m_formulaBar->getText()))
        return false;
    m_formulaBar->resignFirstResponder();
    becomeFirstResponder();
    return true;
}

bool TabulorViewController::stopCellEditing()
{
    // With nothing being edited there is nothing to refuse, so the answer is true and callers may
    // proceed.
    if (!m_sheetView || !m_sheetView->isInCellEditMode())
        return true;
    return m_sheetView->landscapeDoneButtonPressed();
}

// -- Done ---------------------------------------------------------------------------------------

pf::Ref<pf::BarButtonItem> TabulorViewController::doneItem() const
{
    return m_doneShown ? m_doneButton : nullptr;
}

void TabulorViewController::showDoneButton()
{
    // A second call must not get through: it would save the Done item itself as the item to
    // restore, and the original would be lost.
    if (m_doneShown || !m_doneButton)
        return;
    pf::NavigationItem* item = doneButtonNavigationItem();
    if (!item)
        return;
    m_rightItemBeforeDone = item->rightBarButtonItem();
    item->setRightBarButtonItem(m_doneButton, true);
    m_doneShown = true;
    // The bar shows its items' buttons as they were when it was given them.
    if (m_navigationBar)
        m_navigationBar->setItems(m_navigationBar->items());
}

void TabulorViewController::hideDoneButton()
{
    if (!m_doneShown)
        return;
    // The former item is put back only if Done is still in place, so an item set by other code in
    // the meantime is not overwritten.
    if (pf::NavigationItem* item = doneButtonNavigationItem())
        if (item->rightBarButtonItem() == m_doneButton)
            item->setRightBarButtonItem(m_rightItemBeforeDone, true);
    m_rightItemBeforeDone.reset();
    m_doneShown = false;
    if (m_navigationBar)
        m_navigationBar->setItems(m_navigationBar->items());
}

// One press closes one thing, and the order of the tests decides which: font panel, alignment
// panel, in-place editor, formula bar, toolbox, find bar. The button itself goes only when the
// thing it served has really ended.
void TabulorViewController::onActionDone()
{
    if (!m_doneShown)
        return;
    if (m_fontView)
    {
        onFontFormatDone();
        return;
    }
    if (m_alignmentComponent.lock())
    {
        onAlignmentDone();
        return;
    }
    if (m_sheetView && m_sheetView->isInCellEditMode())
    {
        // The in-place editor stores its text; a refusal keeps it open.
        if (stopCellEditing())
            hideDoneButton();
        return;
    }
    if (m_formulaBar && m_formulaBar->getIsEditing())
    {
        // Refused text leaves both the edit and the Done button in place.
        if (applyFormulaBarChanges())
            hideDoneButton();
        return;
    }
    if (m_toolbar && m_toolbar->isToolboxMode())
    {
        // A full-size item is left first; the toolbox itself closes on the next press.
        if (m_toolbar->isFullSizeItemDisplayed())
            m_toolbar->exitFullSizeMode();
        else
            m_toolbar->hideToolbox();
        return;
    }
    if (pf::Ref<FinderView> finder = m_finderView.lock())
    {
        // Done is not hidden here: finderViewWasHidden does that when the bar has gone.
        finder->hideToOpacity();
        return;
    }
    ZV_ASSERT(false, "onActionDone event is not expected.");
}
