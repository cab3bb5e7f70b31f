#pragma once
// The presentation editor's document screen: the viewer the shell hands a
// presentation to. It owns the document and the document controller, opens
// the file on a work thread with the shell's progress dialog and its
// cancel, shows the selected slide in the point view, keeps the selected
// slide, zoom and shape in the viewer's restore archive, registers the
// editor's commands, runs structural edits, undo and redo one at a time on
// its serial operation queue behind a busy overlay, mirrors the model's undo
// steps into the screen's undo manager, and saves when the shell asks.
//
// One rule for the model and the threads: the main thread only ever tries
// workThreadLock and never waits for it; the queue and the save thread hold
// it while they use the model.
//
// Its implementation is split: PrezmoViewController.cpp (creation, views,
// opening, restore, saving, tear-down) and PrezmoViewControllerCommands.cpp
// (the command list, the queue, undo, slide and shape commands, the
// filmstrip's questions, drag and drop).
#include "apps/kit/document/ZVViewController.h"
#include "apps/kit/dragdrop/DragAndDropProtocols.h"
#include "apps/kit/feedback/OverlayView.h"
#include "apps/presentation/core/UndoObserver.h"
#include "apps/presentation/gui/filmstrip/FilmstripProtocol.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "foundation/engine/SaveBeside.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class AlertView;
class AlertViewDelegate;
class BarButtonItem;
class Image;
class Lock;
class NavigationBar;
class OperationQueue;
class RecursiveLock;
class Thread;
class Timer;
class UndoManager;
} // namespace pf

namespace ORX {
namespace PZ_App {
class CommonShapeInfo;
class PrezmoDocument;
class PrezmoDocumentController;
class ProgressObject;
class ViewedUiState;
} // namespace PZ_App
} // namespace ORX

class CommandList;
class DragAndDropSystem;
class PointView;
class PrezmoOperation;
class SlideShowViewController;
class Toolbar;

extern const char* const ChangeUserInteractionStateNotification; // its name

class PrezmoViewController : public ZVViewController,
                             public ZVDocumentViewerOptionalOperations,
                             public ORX::PZ_App::PrezmoUndoReceiver,
                             public OverlayViewDelegate,
                             public DragAndDropManagerObserver,
                             public FilmstripProtocol
{
public:
    enum SaveStatus
    {
        kSaved = 0,
        kSaveFailed = 1,
        kSaveCancelled = 2,
    };
    static constexpr double kAutoSaveInterval = 300;
    static constexpr double kAutoSaveRetryInterval = 3;
    static constexpr size_t kUndoLevels = 15;
    static constexpr double kOverlayDelay = 0.5;

    PrezmoViewController();
    ~PrezmoViewController() override;
    const char* className() const override { return "PrezmoViewController"; }
    // What creation does once the object is whole: the autosave timer.
    void initScreen();
    // Defines "PrezmoViewController" in the shell's viewer table.
    static void defineViewerClass();

    // Loads, saves and queued edits of all screens still running, and how
    // many of them wait at a script's hold.
    static int pendingWork();
    static void settle();
    // Lines that tell a script what the screen did (overlay, alert, save,
    // command).
    static void setEditListener(std::function<void(const std::string&)> listener);
    static void tellEdit(const std::string& line);
    // A test's hold: queued edits that start while it is on wait, holding
    // the work lock, until it is released; a load waits at its start until
    // the release.
    static void setOperationHold(bool hold);
    // A test's hold of saves: a save waits once its "Saving..." dialog is
    // shown (the file not yet touched) until the release; a cancel meanwhile
    // ends it at its first report.
    static void setSaveHold(bool hold);
    static int heldOperations();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool canBecomeFirstResponder() const override { return true; }
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    // A running show keeps the whole window through a turn.
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    // Escape ends an in-place text edit as Done does.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    // Undo in an in-place text edit takes back the typing as one step
    // (which redo restores): the editing ends first and records it. Redo
    // has nothing to restore once the text was changed.
    bool canPerformAction(const std::string& action, pf::Object* sender) const override;
    bool performAction(const std::string& action, pf::Object* sender) override;

    // -- The viewer protocol --------------------------------------------------------------
    int viewerType() const override { return 1; }
    int viewerApp() const override { return 3; }
    bool hasAutoSaveFile() const override { return false; }
    bool isReadOnly() const override;
    // Ends text editing first, so that the answer includes the typing.
    bool isDirty() const override;
    bool resetDirty() override;
    void enableAutoSave() override;
    void disableAutoSave() override;
    void autoSaveIfNeeded(bool force) override;
    bool cancelFileProcessingOperation() override;
    // Terminating: queued edits and running saves end first, then the
    // document is saved on the calling thread.
    void saveStateOnAppWillTerminate() override;
    void applicationWillTerminate(const pf::Notification& n) override;
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void restoreState() override;
    void teardownViewer() override;
    void loadDocument(ZVDocument* document) override;
    void openFileFinished(ZVDocument* document) override;
    void progressDialogWantsCancel();
    // The back button: asks the shell to close the screen; answers false.
    virtual bool navigationBarShouldPopItem();

    // The view-only notice's defaults key.
    static bool isNeedShowCantEdit2007FormatAlert();
    static void setIsNeedShowCantEdit2007FormatAlertToValue(bool value);

    // -- Accessors --------------------------------------------------------------------------
    ORX::PZ_App::PrezmoDocumentController* controller() const { return m_controller.get(); }
    ORX::PZ_App::PrezmoDocument* document() const { return m_document; }
    pf::RecursiveLock& workThreadLock() const { return *m_workThreadLock; }
    bool fileCanBeEdited() const { return m_fileCanBeEdited; }
    // The file's type is one the suite reads but never writes (a .pptx):
    // the deck is edited all the same, and every save writes it in the
    // type it is saved in (.ppt), never over the file itself.
    bool savesAsCopy() const { return m_savesAsCopy; }
    bool isInSavingState() const { return m_isInSavingState; }
    bool documentLoaded() const { return m_loaded; }
    bool fileHasChanged() const { return m_fileHasChanged; }
    double keyboardHeight() const { return m_keyboardHeight; }
    void setKeyboardHeight(double h) { m_keyboardHeight = h; }
    // The height of a keyboard on its way (isKeyboardWillBeShown), before
    // keyboardHeight has it; a screen that is not told it ahead has only
    // the keyboard's height.
    virtual double futureKeyboardHeight() const { return m_keyboardHeight; }
    PointView* pointViewOutlet() const { return m_pointView.get(); }
    Toolbar* toolbarOutlet() const { return m_toolbar.get(); }
    pf::NavigationBar* navigationBarOutlet() const { return m_navigationBar.get(); }
    DragAndDropSystem* dragAndDropSystem() const { return m_dragAndDropSystem.get(); }
    OverlayView* operationProgressView() const { return m_operationProgressView.get(); }
    pf::UndoManager* screenUndoManager() const { return m_undoManager.get(); }
    // Ctrl+Z and Ctrl+Shift+Z undo and redo what the shake would.
    pf::UndoManager* undoManager() const override { return m_undoManager.get(); }
    std::string localDocumentFilePath() const;
    std::string saveDocumentPath() const;
    std::u16string originalFilename() const;
    bool creatingNewDocument() const;
    bool documentAutosaveDisabled() const;
    std::string pathToNewPresentation() const;
    pf::AlertView* openFileAlertView() const { return m_openFileAlertView.get(); }

    // -- Saving, autosave, export (PrezmoViewControllerSaving.cpp) ----------------------
    // A save to the save path in the type of its extension (leaving, after
    // an export); nothing while a save or an export runs.
    void safeSaveFile();
    void exportDocumentToPathWithUti(const std::string& path, const std::string& uti);
    // The shell's end of an export: a save skipped meanwhile is made now.
    void exportDidFinish();
    bool isInExportingState() const { return m_isInExportingState; }
    bool isAutosaveEnabled() const;
    pf::Timer* autoSaveTimer() const { return m_autoSaveTimer.get(); }
    pf::AlertView* saveFileAlertView() const { return m_saveFileAlertView.get(); }
    // The shell's request kept while it could not be made yet.
    bool shellSaveRequestPending() const { return m_shellSaveRequestPending; }

    // -- Commands and the queue (PrezmoViewControllerCommands.cpp) ------------------------
    // Registers the editor's commands in the shared list (the phone screen
    // calls it while its view loads).
    virtual void initCommandList();
    void startOperation(const pf::Ref<PrezmoOperation>& operation);
    void withSenderStartOperationByName(const std::string& name);
    void stopOperation(PrezmoOperation& operation);
    void showProgressView();
    void hideProgressView();
    bool responds(const char* selector) const override;
    void overlayViewDidDismissFinished(OverlayView& overlay, bool finished) override;
    PrezmoOperation* currentOperation() const { return m_currentOperation; }
    size_t queuedOperations() const { return m_queuedOperations; }

    // Undo bridge (the controller's undo observer calls the first two).
    void registerUndoOperation() override;
    void resetUndoOperationStack() override;
    void undoOperation();
    void redoOperation();
    virtual void undo();
    virtual void redo();
    void simulateShakeGesture();

    // Slide commands.
    void onInsertNewSlide();
    void deleteSlide(int slideId) override;
    void applyDeleteSlide(int slideId);
    void reorderSlides(const std::vector<int>& slideIds, int newSlideId) override;
    void applyReorderSlides(const std::vector<int>& slideIds, int newSlideId);
    void selectSlide(int index) override;
    void selectSlideById(int slideId) override;
    void onNextSlide();
    void onPrevSlide();
    void selectedSlideDidChange();
    bool isCurrentSlideCanBeEdited() const;

    // Shape commands.
    void deleteSelectedShape(int slideIndex, int shapeIndex);
    void applyDeleteShape(int slideIndex, int shapeIndex);
    void setZOrder(int zOrder);
    void applySetShapeZOrder(int slideIndex, int shapeIndex, int zOrder);
    bool arrangingZOrderNow() const { return m_arrangingZOrderNow; }
    void applyAddImageInPoint(const std::shared_ptr<const pf::Image>& image, pg::Point centre);
    // The insert picker's shape in rect (screen points), filled with the
    // colour (none: no fill given), queued; addCommonShapeFinished runs
    // after it on the main thread.
    void addCommonShape(const std::shared_ptr<const ORX::PZ_App::CommonShapeInfo>& info, pg::Rect rect,
                        const std::optional<pf::Color>& colour);
    void addCommonShapeFinished(const ORX::PZ_App::CommonShapeInfo& info);
    void decreaseParagraphIndent();
    void decreaseFirstLineIndent();
    void increaseFirstLineIndent();
    void increaseParagraphIndent();
    void bulletAction();
    bool selectShapeInPoint(pg::Point p);
    bool canSelectAndEditShapeInPoint(pg::Point p);

    // Shape text editing: the keyboard is the edit view being first
    // responder; editing that starts brings it, the keyboard command
    // toggles it.
    bool textInputActive() const;
    void onShowKeyboard();
    virtual void textEditingWillStart();
    virtual void textEditingWillFinish();
    void disableUndoManager() { m_undoManagerDisabled = true; }
    void enableUndoManager() { m_undoManagerDisabled = false; }
    bool undoManagerDisabled() const { return m_undoManagerDisabled; }
    // The keyboard, unless the edit view has the keys already.
    void startTextInput();
    // The caret or the selection moved: the toolbar's formatting follows.
    void textSelectionDidChange();
    void finishTextInput();
    // The phone animates its entry into and exit from text editing.
    virtual bool isEditModeAppearanceAnimationInProgress() const { return false; }
    // "Done" while text is edited: the navigation bar's right item, which
    // ends the editing (the phone places and answers its own).
    virtual void showDoneButton();
    virtual void hideDoneButton();
    virtual void onActionDone();
    virtual bool doneButtonShown() const;
    bool shouldIgnoreKeyboardEvents() const { return m_shouldIgnoreKeyboardEvents; }
    void setShouldIgnoreKeyboardEvents(bool ignore) { m_shouldIgnoreKeyboardEvents = ignore; }

    // Commands not implemented here.
    void onShowSearch();
    virtual void showShapesToolbox();
    virtual void showToolbox() {}

    // -- The slide show (PrezmoViewControllerShow.cpp) -----------------------------------
    // The "Slide Show" command: on the device when there is no external
    // screen (the phone's screen offers the choice otherwise).
    virtual void startSlideShow();
    // Nothing without slides; with the keyboard up the show waits for it
    // to go (a later request replaces the screen asked for).
    void startSlideShowOnScreen(uint32_t screenIndex);
    virtual pf::Ref<SlideShowViewController> createSlideShowController();
    // The main screen's bounds as the interface is turned.
    virtual pg::Rect calcRectForFullScreen() const;
    void onStartSlideShow();
    void slideShowStarted();
    virtual pg::Rect leaveSlideShowRect(const pg::Rect& r) const;
    void onStopSlideShow();
    void stopSlideShow();
    bool slideShowMode() const { return m_slideShowViewController != nullptr; }
    SlideShowViewController* slideShowViewController() const { return m_slideShowViewController.get(); }
    // The screen of a show waiting for the keyboard to go; -1 for none.
    int64_t slideShowScreenIndex() const { return m_slideShowScreenIndex; }
    void enterFullScreenMode();
    void leaveFullScreenMode();
    bool fullScreenMode() const { return m_fullScreen; }
    // The filmstrip during a show.
    bool filmstripContainsPointOfView(pg::Point p, const pf::View& view) const;
    void filmstripScrollToSelection(bool animated);
    void showFilmstripWithAnimationWithHideDelay(bool show, bool animated, float delay);
    double filmstripSize() const;
    // The keyboard resizes the slide area.
    void keyboardWasShown(const pf::Notification& n) override;
    void keyboardWillBeHidden(const pf::Notification& n) override;
    void keyboardDidHidden(const pf::Notification& n) override;
    bool isKeyboardWillBeShown() const { return m_keyboardState == 1; }
    void setKeyboardState(int state) { m_keyboardState = state; }
    bool rotationInProgress() const { return m_rotationInProgress; }
    // Whether the point view may show and hide the filmstrip by itself.
    virtual bool enableFilmstripAutoHide() const { return true; }

    // The filmstrip's questions.
    bool isUserInteractionInProgress() const override;
    void updateUIState() override;
    // The slide's picture at size (points), rendered on the main thread
    // under the work lock tried without waiting; null while it is busy.
    pf::ImageRef createPreviewForSlideIdWithSize(int slideId, pf::Size size) override;
    int getSlideIndexById(int slideId) const override;
    int getSlideIdByIndex(int index) const override;
    pf::Size nativeSlideSize() const override;
    int slidesCount() const override;
    int selectedSlideIndex() const override;
    bool isItemSelected(int index) const override { return index == selectedSlideIndex(); }
    // As last read with the slide ids.
    bool isSlideHidden(int index) const override;

    // -- The filmstrip (PrezmoViewControllerFilmstrip.cpp) -------------------------------
    DragAndDropSystem* dragAndDropManager() const override { return m_dragAndDropSystem.get(); }
    int currentOrientation() const override;
    // Whether this screen's point view shows a filmstrip.
    virtual bool screenHasFilmstrip() const { return true; }
    // The filmstrip after a queued edit ran: its rectangles anew, the
    // selected slide in sight, the thumbnails of the slides the edit may
    // have changed made again (all of them after an undo or a redo).
    void filmstripAfterOperation(const std::string& name);
    // The slides' ids in their order, read from the model when the work
    // lock is free (tried, never waited for), else as last read: the main
    // thread never touches the model while a queued edit or a save has it.
    const std::vector<int>& filmstripSlideIds() const;

    // Drag and drop.
    void dragStarted() override;
    void dragFinished() override;
    bool dragAnyObjectInProgress() const { return m_dragAnyObjectInProgress; }

protected:
    virtual void buildViews();
    // The command toolbar's items, in their order.
    virtual void addToolbarItems();
    // The slide area between the bars (the phone makes its own).
    virtual pf::Ref<PointView> createPointView();
    // The edit screen after a show that ended in another orientation than
    // it started in.
    virtual void layoutTurnedEditScreen();
    pf::Ref<pf::AlertView> screenAlert(const std::u16string& title, const std::u16string& message,
                                       const std::u16string& button, bool withDelegate,
                                       const std::vector<std::u16string>& others = {});
    bool parameterBool(const char16_t* key, bool absent) const;
    // The lines that tell a script text editing starts and what it ends
    // with.
    void tellTextEditingStarts();
    void tellTextEditingFinishes();
    std::u16string parameterText(const char16_t* key) const;

    std::unique_ptr<ORX::PZ_App::PrezmoDocumentController> m_controller;
    pf::Ref<PointView> m_pointView;
    pf::Ref<Toolbar> m_toolbar;
    pf::Ref<pf::NavigationBar> m_navigationBar;

private:
    class AlertDelegate;
    class ToolbarHost;
    class NavigationBarHost;
    class DialogReceiver;
    friend class AlertDelegate;

    void openFileThreadBody(ORX::PZ_App::PrezmoDocument* document, pf::Thread& thread);
    void openFileFinishedWith(ORX::PZ_App::PrezmoDocument* document, bool incorrectFileFormat);
    void showOpenFailure();
    // "Can't open file", or the text that names what the file is: a file
    // that is not a regular one, an encryption not decrypted here, another
    // kind than its name says, an encrypted or an earlier PowerPoint's
    // presentation.
    std::u16string openFailureMessage() const;
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index);
    // Text edited in place has been changed since its editing started.
    bool typedInTextEditing() const;
    void showProgressDialog(const std::u16string& status);
    void dismissProgressDialog();
    void saveDocument(const std::string& path, bool inThread = true);
    bool saveOperationShouldStart(bool inThread);
    int saveFileToPath(const std::string& path);
    void saveFileFinished(int code);
    void saveOperationFinished(int code);
    void startAutoSaveTimer(double seconds);
    void stopAutoSaveTimer();
    void autoSaveTimerFired(bool fromTimer);
    // Makes the shell's kept request once nothing postpones it.
    void retryShellSaveRequest();
    // The leaving's save kept until the queued edits have run.
    void queueRanEmpty();
    bool waitForWorkBeforeTermination();
    int exportFileToPathUType(const std::string& path, const std::string& uti);
    void exportOperationFinished(int code);
    void saveFailureAlertClicked(int index);
    void queueByName(const std::string& name);

    std::unique_ptr<ORX::PZ_App::PrezmoDocument> m_emptyDocument;
    ORX::PZ_App::PrezmoDocument* m_document = nullptr;
    std::unique_ptr<pf::RecursiveLock> m_workThreadLock;
    // Held on the main thread from the start of a save until its result
    // has been handled.
    std::unique_ptr<pf::Lock> m_saveLock;
    // The selection when a save or an export started, put back at its end.
    std::unique_ptr<ORX::PZ_App::ViewedUiState> m_uiState;
    std::unique_ptr<pf::OperationQueue> m_queue;
    std::unique_ptr<DialogReceiver> m_dialogReceiver;
    std::shared_ptr<ORX::PZ_App::ProgressObject> m_progressObject;
    pf::Ref<pf::Thread> m_workThread;
    pf::Ref<pf::Timer> m_autoSaveTimer;
    pf::Ref<pf::Thread> m_exportThread;
    std::string m_exportDocumentUTI;
    bool m_autoSaveTimerWasFired = false;
    bool m_shellSaveRequestPending = false;
    bool m_saveWhenQueueEmpty = false;
    bool m_saveFailureAskedShell = false;
    bool m_terminating = false;
    std::atomic<bool> m_isInExportingState{false};
    pf::Ref<OverlayView> m_operationProgressView;
    PrezmoOperation* m_currentOperation = nullptr;
    size_t m_queuedOperations = 0;
    pf::Ref<pf::UndoManager> m_undoManager;
    pf::Ref<pf::AlertView> m_openFileAlertView;
    // The file the screen opens (none for a new presentation), for the
    // failure's message.
    std::string m_openedPath;
    pf::Ref<pf::AlertView> m_saveFileAlertView;
    // Why the last save's file could not be written, for its alerts.
    ORX::SaveFailure m_saveFailure;
    pf::Ref<pf::AlertView> m_shownAlert;
    pf::Ref<pf::AlertViewDelegate> m_alertDelegate;
    std::shared_ptr<pf::AlertViewDelegate> m_alertDelegateKeep;
    pf::Ref<DragAndDropSystem> m_dragAndDropSystem;
    std::unique_ptr<ToolbarHost> m_toolbarHost;
    std::shared_ptr<NavigationBarHost> m_navigationBarHost;
    std::string m_saveDocumentType;
    double m_keyboardHeight = 0;
    int m_keyboardState = 0;
    bool m_filmstripHiddenForKeyboard = false;
    bool m_rotationInProgress = false;
    int m_orientation = 1;
    pf::Ref<pf::BarButtonItem> m_editingDoneItem;
    pf::Ref<SlideShowViewController> m_slideShowViewController;
    int64_t m_slideShowScreenIndex = -1;
    // The layout before full-screen mode, put back after it.
    struct EditLayout
    {
        pg::Rect viewBounds, navigationBar, toolbar, pointView;
        pg::Point viewCenter;
        bool statusBarHidden = false;
        int orientation = 1;
    };
    EditLayout m_editLayout;
    bool m_fullScreen = false;
    bool m_fileCanBeEdited = true;
    bool m_savesAsCopy = false;
    bool m_fileHasChanged = false;
    bool m_loaded = false;
    bool m_restorePending = false;
    bool m_canDisableIdleTimer = false;
    bool m_saveWasStartedByApplication = false;
    bool m_arrangingZOrderNow = false;
    bool m_dragAnyObjectInProgress = false;
    bool m_ignoringInteraction = false;
    bool m_undoManagerDisabled = false;
    bool m_shouldIgnoreKeyboardEvents = false;
    bool m_screenInitialised = false;
    std::atomic<bool> m_isInSavingState{false};
    mutable std::vector<int> m_filmstripSlideIds;
    mutable std::vector<bool> m_filmstripSlidesHidden;
};
