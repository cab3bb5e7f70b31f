#pragma once
// The word processor's document screen: the viewer the shell hands a
// word-processing document to. It owns the controller, the document's
// recursive work-thread lock and the rich-text view; it loads the file on a
// load thread with the shell's progress dialog, binds the loaded document
// on the main thread, saves, autosaves and exports on the save thread (every
// write through ScribentDocument::SaveFile, made beside the target and
// renamed), and runs commands one at a time behind the busy overlay.
//
// Its implementation is split by topic: ScribentViewControllerLoad.cpp
// (creation, load, back button, tear-down),
// ScribentViewControllerSave.cpp (save, autosave, export, leaving),
// ScribentViewControllerKeyboard.cpp (the keyboard and the hidden text
// view, the text view's frame around them, Done, rotation).
// ScribentViewController.cpp holds the views and what the files share.
//
// This class lays the tablet screen out; the phone screen
// rOza_ScribentViewController is its subclass.
#include "apps/kit/document/ZVViewController.h"
#include "apps/kit/feedback/OverlayView.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfImage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace pf {
class AlertView;
class AlertViewDelegate;
class BarButtonItem;
class Event;
class Button;
class NavigationBar;
class TextView;
class TextViewDelegate;
class Timer;
struct Notification;
} // namespace pf

namespace ORX {
namespace SC_App {
class CustomTextView;
class ScribentController;
class ScribentDocument;
} // namespace SC_App
} // namespace ORX

class AlertView;
class ColorPicker;
class CommandController;
class FinderView;
class CommandList;
class FontPickerView;
class ProgressDialogProtocol;
class SCAlignmentComponent;
class Toolbar;
namespace pf {
class UndoManager;
enum class MotionType;
} // namespace pf

class ScribentViewController : public ZVViewController,
                               public ZVDocumentViewerOptionalOperations,
                               public ORX::SC_App::RichTextViewController,
                               public ORX::SC_App::ScribentControllerContainer,
                               public OverlayViewDelegate,
                               public ORX::SC_App::ScribentSearchMessages
{
public:
    // Save results: also the code of the "SCApplication" error.
    enum SaveStatus
    {
        kSaved = 0,
        kSaveFailed = 1,
        kSaveCancelled = 2,
    };
    static constexpr double kAutoSaveInterval = 300;
    static constexpr double kAutoSaveRetryInterval = 3;
    // A new plain-text document's font: Courier at 10 points.
    static constexpr uint32_t kPlainTextFontTwips = 200;

    ScribentViewController();
    ~ScribentViewController() override;
    const char* className() const override { return "ScribentViewController"; }
    // What creation does once the object is whole (the factories call it):
    // the autosave timer.
    void initScreen();

    // Defines "ScribentViewController" in the shell's viewer table.
    static void defineViewerClass();
    // How many loads, saves and exports of all screens still
    // run; settle runs the main loop until none does (or all that run
    // wait at a script's hold).
    static int pendingWork();
    static void settle();
    // A script's hold (zelvane app-run's "wp hold"): loads and saves that
    // start while atStart is on wait before their first step, saves while
    // afterWrite is on once their file is written, until the hold ends or
    // their thread is cancelled.
    static void setHold(bool atStart, bool afterWrite);
    static int heldWork();
    // Lines that tell a script what the screen did (save, export, alert,
    // overlay, command).
    static void setEditListener(std::function<void(const std::string&)> listener);
    static void tellEdit(const std::string& line);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool canBecomeFirstResponder() const override { return true; }

    // -- The viewer protocol ------------------------------------------------
    int viewerType() const override { return 1; }
    int viewerApp() const override { return 1; }
    bool isDirty() const override;
    bool isReadOnly() const override;
    bool hasAutoSaveFile() const override { return m_hasAutoSaveFile; }
    void autoSaveIfNeeded(bool force) override;
    void enableAutoSave() override;
    void disableAutoSave() override;
    void teardownViewer() override;
    // The screen state in the restore archive: the zoom, the first visible
    // character, the selection's two ends and the formatting pending at the
    // caret; values from the archive are clamped to the document (zoom 0.5
    // to 2.0), a damaged archive ignored. An archive of the earlier keys
    // (selection, zoom, scroll offset) is read too.
    void restoreState() override;
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void saveStateOnAppWillTerminate() override;
    void loadDocument(ZVDocument* document) override;
    bool resetDirty() override;
    bool cancelFileProcessingOperation() override;

    // -- Load ---------------------------------------------------------------
    void progressDialogWantsCancel();
    // The back button: refused while the screen turns or lies on its side;
    // else the find bar, the magnifier, the keyboard, the toolbox and the
    // alignment panel go, the shell is asked to close the screen and a
    // running load is cancelled. Answers false (the shell pops the screen).
    virtual bool navigationBarShouldPopItem();
    // The shell's close sheet comes (false) or goes (true): the edit menu
    // off under it, and back after it.
    bool documentViewerWillBeArranged(bool arranged) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void applicationWillEnterForeground(const pf::Notification& n) override;

    // -- Save, autosave, export ---------------------------------------------
    // Saves to the path on the save thread (inThread) or the calling one.
    void saveDocumentInThread(const std::string& path, bool inThread);
    // Answers the status (0, 1, 2); run on the saving thread.
    int saveFileToPath(const std::string& path);
    void safeSaveFile();
    void exportDocumentToPathWithUti(const std::string& path, const std::string& uti);
    // Writes the document in the type (doc, docx, txt) to the path; the
    // status (0 written, 1 failed or another type).
    int exportFileToPathUType(const std::string& path, const std::string& uti);
    void startAutoSaveTimer(double seconds);
    void stopAutoSaveTimer();
    // fromTimer: the timer fired; else the shell's autoSaveIfNeeded.
    void autoSaveTimerFired(bool fromTimer);
    const pf::Ref<pf::Timer>& autoSaveTimer() const { return m_autoSaveTimer; }
    bool isInSavingState() const { return m_isInSavingState; }
    bool isInExportingState() const { return m_isInExportingState; }

    // -- The work-thread lock and operations -------------------------------
    pf::RecursiveLock& workThreadLock() override { return m_workThreadLock; }
    // Queues body on the serial operation queue behind the busy overlay;
    // it runs with the lock held, after the commands queued before it, and
    // finish runs on the main thread after it. Any exception of the body
    // rolls back an open transaction, and once the lock is given back and
    // the overlay gone "CommandFailed" is shown. False (nothing queued)
    // while nothing is loaded.
    bool startOperation(std::function<void()> body, std::function<void()> finish = nullptr,
                        std::function<void()> announce = nullptr);
    // Commands queued or running.
    int operationsQueued() const { return m_operationsQueued; }
    void overlayViewDidDismissFinished(OverlayView& overlay, bool finished) override;
    bool responds(const char* selector) const override;
    bool bgOperationIsRunning() const { return m_bgOperationIsRunning; }

    // -- The view's calls ---------------------------------------------------
    ORX::SC_App::ScribentController* controller() override { return m_controller.get(); }
    // One edit of the main text under the work-thread lock (its callers
    // hold it): an empty text deletes backwards, "\n" starts a paragraph,
    // a tab at the start of a list item indents the item; any other text
    // replaces the selection when there is one (or location is
    // EditRequest::kNotFound), else the range at startInputPos + location.
    void changeTextInRangeWithText(uint32_t location, uint32_t length, const std::u16string& text) override;

    // -- Keyboard and the hidden text view (ScribentViewControllerKeyboard.cpp)
    // Asks for the keyboard: the rich-text view's own text input, or the
    // hidden text view when the view does not take text input itself.
    // Interaction is ignored until the keyboard has arrived.
    void showKeyboard() override;
    void hideKeyboard();
    void keyboardWillBeShown(const pf::Notification& n) override;
    void keyboardWasShown(const pf::Notification& n) override;
    // Gives the text view its frame without the keyboard back, clears
    // keyboardShown and the "showKeyboard" state entry, hides Done.
    void keyboardWillBeHidden(const pf::Notification& n) override;
    void keyboardDidHidden(const pf::Notification& n) override;
    bool isKeyboardShown() override { return m_keyboardShown; }
    bool isKeyboardAppears() override { return m_keyboardWillShow; }
    void setShouldIgnoreKeyboardEvents(bool ignore) override { m_shouldIgnoreKeyboardEvents = ignore; }
    bool shouldIgnoreKeyboardEvents() const { return m_shouldIgnoreKeyboardEvents; }
    double currentKeyboardHeight() const { return m_currentKeyboardHeight; }
    // The input path: the hidden text view types into the document (true),
    // or the rich-text view's own text input does (the default). A shown
    // keyboard moves to the new responder.
    void setUsesHiddenTextView(bool hidden);
    bool usesHiddenTextView() const;
    ORX::SC_App::CustomTextView* txtViewHidden() const { return m_txtViewHidden.get(); }
    // The hidden view's delegate: the difference between its text before
    // and after a keystroke becomes one document edit.
    bool textViewShouldChangeTextInRangeReplacementText(pf::TextView& v, size_t location, size_t length,
                                                        const std::u16string& text);
    void textViewDidChange(pf::TextView& v);
    // The hidden view holds the word at the caret (and, at a word's start,
    // the separators back to the previous word), its caret where the
    // document's is.
    void updateHiddenView() override;
    void refreshHiddenView();
    void cancelCorrection();
    uint32_t startInputPos() const { return m_startInputPos; }
    const std::u16string& previousInputText() const { return m_previousInputText; }
    // The rich-text view's frame above a keyboard of the height: below the
    // navigation bar and the find bar, above the toolbar (without a
    // keyboard) and the open panel.
    pg::Rect calcWordViewFrame(double keyboardHeight);
    void showDoneButton();
    void hideDoneButton();
    virtual void onActionDone();
    bool isDoneButtonShown() const { return m_doneShown; }
    // The landscape Done button while shown.
    pf::Button* keyboardDoneButton() const { return m_keyboardDoneButton.get(); }
    // The alignment panel's indent messages and the tab at the start of a
    // list item: the commands 26, 27, 24 and 25.
    void increaseParagraphIndent();
    void decreaseParagraphIndent();
    void increaseFirstLineIndent();
    void decreaseFirstLineIndent();

    // -- Rotation (ScribentViewControllerKeyboard.cpp) ------------------------
    // Refused upside down, to the orientation the view has, and while a
    // panel, a dialog, a magnifier, a zoom, a save, a command or another
    // rotation is under way (each refusal told to the script).
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    void rotationFinished();
    void rotateRTE();
    bool isRotation() override { return m_isRotation; }
    bool rotateWithKeyboard() override { return m_rotateWithKeyboard; }

    // -- Commands and panels (ScribentViewControllerCommands.cpp) ------------
    // The screen's commands in the shared list, in their fixed order.
    virtual void initCommandList();
    // The Format group and its members (the phone screen's differ).
    virtual void createFormatGroupController(CommandList& list);
    void registerCommand(CommandList& list, uint32_t id, const pf::Ref<CommandController>& command);
    static void setCommandState(uint32_t id, int state);
    // Fires the command of the shared list; false when there is none.
    static bool fireCommand(uint32_t id, pf::Object* sender = nullptr);
    // The two shapes of a command's action: a screen method by name run as
    // an operation, or an Operation (work and callback) run by the runner.
    void withSenderStartOperationByName(pf::Object* sender, pf::Object* name);
    void withSenderStartOperation(pf::Object* sender, pf::Object* operation);
    bool startOperationByName(const std::string& name);
    // Operation bodies: they run on the operation thread with the lock held.
    void formatBold();
    void formatItalic();
    void formatUnderline();
    void alignTextLeft();
    void alignTextCenter();
    void alignTextRight();
    void alignTextJustify();
    void increaseLeadingIndent();
    void decreaseLeadingIndent();
    void increaseFirstLineLeadingIndent();
    void decreaseFirstLineLeadingIndent();
    void addBulletedList();
    void addNumberedList() {}
    void clipboardCut();
    void clipboardCopy();
    void clipboardPaste();
    void clipboardDelete();
    void select();
    void selectAll();
    void undo();
    void redo();
    void documentWordCount();
    // Main-thread parts of the commands.
    void selectImpl();
    void selectAllImpl();
    void selectComplete();
    void selectAllComplete();
    void undoComplete();
    void redoComplete();
    void copyComplete() {}
    // The word-count alert's message for the three counts.
    static std::u16string wordCountMessage(int32_t words, int32_t characters, int32_t whitespace);

    // Undo and redo mirrored into the screen's undo manager, which the
    // shake offers.
    void registerUndoOperation() override;
    void resetUndoOperationStack() override;
    void undoOperation();
    void redoOperation();
    pf::UndoManager& screenUndoManager();
    // Ctrl+Z and Ctrl+Shift+Z undo and redo what the shake would.
    pf::UndoManager* undoManager() const override { return m_undoManager.get(); }
    void simulateShakeGesture();
    void motionEnded(pf::MotionType motion, pf::Event* event) override;

    // The font picker.
    void fontFormat();
    void fontFormatCursorChanged();
    void fontFormatAnimationDidStop();
    void applyFont();
    void closeFontFormatter();
    FontPickerView* fontView() const { return m_fontView.get(); }
    // The text and highlight colour pickers; the picked colour (alpha 0:
    // automatic or none) goes to the document as an operation.
    void fontColorPick();
    void textHighlightColorPick();
    void setFontColor(const pf::Color& color);
    void setTextHighlightColor(const pf::Color& color);
    void fontColorPickCancel();
    void textHighlightColorPickCancel();
    ColorPicker* shownColorPicker() const;
    // The print preview, dismissed by its Done button.
    void showPrintPreview();
    // The paragraph alignment panel: its alignment follows the caret's
    // paragraph (justified shows as left); the choice fires the commands
    // 20 to 22.
    void showAlignmentComponent();
    void updateAlignmentComponent() override;
    void alignmentComponentWasShown();
    void applyAlignment();
    void alignmentComponentWasHidden();
    SCAlignmentComponent* alignmentComponent() const { return m_alignmentComponent.lock().get(); }
    // The picture insertion (command 45, the edit menu's "Insert image" at
    // the caret): the shell's picker, presented modally, over the photo
    // albums when their folder exists and the local documents; the picked
    // picture is inserted at the caret.
    void pickImage();
    // The picked picture, scaled for insertion and inserted at the caret
    // (main thread); a picture larger than kMaxPictureSide on a side or one
    // that cannot be scaled shows the "CantInsertPicture" alert instead.
    void insertPickedImage(const pf::ImageRef& image);
    static constexpr int kMaxPictureSide = 8192;
    // The picker, while it is up.
    pf::ViewController* imagePickerPage() const { return m_imagePickerUp ? m_imagePickerPage.get() : nullptr; }
    void dismissImagePicker();
    // Removes the panels still up at once (leaving the document).
    void removePanels();

    // -- The find bar (ScribentViewControllerFind.cpp) ------------------------
    // The selection's first 512 units as the bar's field shows them: the
    // caret, line breaks, paragraph ends, page breaks, no-break spaces and
    // tabs as their escapes.
    static std::u16string escapedSearchText(const std::u16string& selected);
    void showFinderView();
    virtual void continueShowFinderView();
    bool isSearchingMode() const { return m_finderView != nullptr; }
    FinderView* finderView() const { return m_finderView.get(); }
    void setFinderViewBackgroundColor(const pf::Color& c) { m_finderViewBackgroundColor = c; }
    void finderViewShowAnimation();
    void finderViewWasShown();
    void finderViewSearchButtonPressed(const std::u16string& text);
    void finderViewWillHidden();
    void finderViewWasHidden();
    // The search of the text, an operation (queued after a running
    // command).
    void startSearch(const std::u16string& text);
    void performSearch(const std::u16string& text);
    void performFindNext();
    void performFindPrevious();
    void performFindNextComplete();
    void performFindPreviousComplete();
    ORX::SC_App::ScribentSearchMessages* searchMessages() override { return this; }
    void showSearchNotFoundMessage() override;
    void showSearchWrapDownMessage() override;
    void showSearchWrapUpMessage() override;
    // The wrap alert's answer; false for another alert.
    bool finderAlertAnswered(pf::AlertView& alert, int index);

    // -- The controller's calls ---------------------------------------------
    ORX::SC_App::ScribentWordView* wordView() override { return m_textView.get(); }

    ORX::SC_App::ScribentDocument* document() const { return m_document; }
    ORX::SC_App::RichTextView* textView() const { return m_textView.get(); }
    pf::NavigationBar* navigationBarView() const { return m_navigationBar.get(); }
    // The command toolbar at the bottom: the Format, Find and "Actions
    // operations" groups and the keyboard command.
    Toolbar* toolbar() const { return m_toolbar.get(); }
    bool documentLoaded() const { return m_loaded; }
    bool fileHasChanged() const { return m_fileHasChanged; }
    pf::AlertView* openFileAlertView() const { return m_openFileAlertView.get(); }
    pf::AlertView* saveFileAlertView() const { return m_saveFileAlertView.get(); }

protected:
    // The views of the screen: the tablet's here, the phone's in its class.
    virtual void buildViews();
    // The hidden text view, made with the views (the phone makes its own
    // kind).
    void buildHiddenTextView();
    virtual pf::Ref<ORX::SC_App::CustomTextView> makeHiddenTextView();
    // The rich-text view (the phone makes its own kind).
    virtual pf::Ref<ORX::SC_App::RichTextView> makeRichTextView(const pg::Rect& frame);
    // The panels the keyboard layout and rotation know of (none here; the
    // screen's commands bring them): the find bar, the bottom toolbar, the
    // font picker, the alignment panel, the colour picker.
    virtual pf::View* finderBar() const;
    virtual pf::View* bottomToolbar() const;
    virtual pf::View* fontPicker() const;
    virtual pf::View* alignmentPanel() const;
    virtual pf::View* colorPicker() const;
    virtual void onFontFormatDone();
    virtual void onAlignmentDone();
    virtual void hideFinderBar();
    // The find bar waiting for the keyboard to go before it shows.
    virtual bool finderBarPending() const;
    bool isFinderShown() override;
    const pf::SelectorTable<ZVViewController>& stateMethods() const override;
    StateStorageProtocol* stateObjectForName(const std::string& name) override;
    // Drops the state-stack entry of the method (and its object entry).
    void removeStateEntry(const char* method);
    // The rich-text view's height less (or plus) a panel's over the
    // toolbar.
    void shortenTextViewBy(double panelHeight, bool shorten);
    pf::Ref<pf::AlertView> screenAlert(const std::u16string& title, const std::u16string& message,
                                       const std::u16string& button, bool withDelegate);
    void showAlert(const std::u16string& title, const std::u16string& message);
    // The screen's alerts' delegate (made on first use).
    const pf::Ref<pf::AlertViewDelegate>& alertDelegate();
    std::string parameterPath(const char16_t* key) const;
    std::u16string parameterText(const char16_t* key) const;
    bool parameterBool(const char16_t* key, bool absent) const;
    // Binds the document to the controller and the view (main thread).
    void bindDocument(ORX::SC_App::ScribentDocument* document);

    pf::RecursiveLock m_workThreadLock;
    std::unique_ptr<ORX::SC_App::ScribentController> m_controller;
    // The empty document shown until a file is loaded (and for a new
    // document); a loaded document is owned by the base.
    std::unique_ptr<ORX::SC_App::ScribentDocument> m_emptyDocument;
    ORX::SC_App::ScribentDocument* m_document = nullptr;
    pf::Ref<ORX::SC_App::RichTextView> m_textView;
    pf::Ref<pf::NavigationBar> m_navigationBar;
    pf::Ref<Toolbar> m_toolbar;
    bool m_loaded = false;
    bool m_fileHasChanged = false;

private:
    class AlertDelegate;
    class NavigationBarHost;
    class ToolbarHost;
    std::shared_ptr<ToolbarHost> m_toolbarHost;
    friend class AlertDelegate;

    // Load (ScribentViewControllerLoad.cpp).
    void openFileThreadBody(ORX::SC_App::ScribentDocument* document, ProgressDialogProtocol* dialog, pf::Thread& thread);
    void openFileFinishedWith(ORX::SC_App::ScribentDocument* document, int failure);
    void showOpenFailure(const std::u16string& message);
    // "CantOpenFile", or the text naming the earlier Word that wrote the
    // file being opened.
    std::u16string openFailureMessage() const;
    std::string m_openedPath;
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index);
    void showProgressDialog(const std::u16string& status);
    void dismissProgressDialog();
    ProgressDialogProtocol* progressDialogObject() const;

    // Save (ScribentViewControllerSave.cpp).
    void saveFileFinished(int code);
    void saveOperationFinished();
    // The answer to "Confirmation" after a failed save the shell asked for.
    void restoreAlertAnswered(bool yes);
    // Back from leaving: a save on leaving that failed is told
    // ("CantSaveFile").
    void applicationDidBecomeActive();
    bool m_pendingSaveFailure = false;

    pf::Ref<pf::Thread> m_workThread;
    pf::Ref<pf::Thread> m_exportThread;
    // The second half of a command, on the main thread: its finish, the
    // overlay gone after the last one, the toolbox refreshed.
    void stopOperation(const std::function<void()>& finish, bool failed);
    std::unique_ptr<pf::OperationQueue> m_sharedOperationQueue;
    int m_operationsQueued = 0;
    pf::Ref<OverlayView> m_operationProgressView;
    bool m_ignoringInteraction = false;
    pf::Ref<pf::Timer> m_autoSaveTimer;
    pf::Ref<pf::AlertView> m_openFileAlertView;
    pf::Ref<pf::AlertView> m_saveFileAlertView;
    // Why the last save's file could not be written, for its alerts.
    ORX::SaveFailure m_saveFailure;
    pf::Ref<pf::AlertView> m_restoreAlertView;
    pf::Ref<pf::AlertViewDelegate> m_alertDelegate;
    std::shared_ptr<NavigationBarHost> m_navigationBarHost;
    std::string m_saveDocumentType;
    std::string m_exportDocumentUTI;
    bool m_hasAutoSaveFile = true;
    bool m_autoSaveTimerWasFired = false;
    bool m_bgOperationIsRunning = false;
    bool m_fileIsTooBig = false;
    bool m_canDisableIdleTimer = false;
    bool m_saveWasStartedByApplication = false;
    bool m_screenInitialised = false;
    bool m_restorePending = false;
    pf::Ref<pf::Timer> m_newDocumentRestoreTimer;

    // Keyboard (ScribentViewControllerKeyboard.cpp).
    class HiddenTextDelegate;
    void endKeyboardWait();
    void pushKeyboardStateEntry();
    bool m_showKeyboardOnAppear = false;
    pf::Ref<ORX::SC_App::CustomTextView> m_txtViewHidden;
    std::shared_ptr<pf::TextViewDelegate> m_hiddenTextDelegate;
    std::u16string m_previousInputText;
    uint32_t m_startInputPos = 0;
    bool m_shouldUpdateInputText = false;
    bool m_backspacePressed = false;
    bool m_keyboardShown = false;
    bool m_keyboardWillShow = false;
    bool m_keyboardSlideSeen = false;
    bool m_ignoringForKeyboard = false;
    double m_currentKeyboardHeight = 0;
    bool m_shouldIgnoreKeyboardEvents = false;
    bool m_isRotation = false;
    bool m_rotateWithKeyboard = false;
    bool m_doneShown = false;
    pf::Ref<pf::BarButtonItem> m_doneBarItem;
    pf::Ref<pf::BarButtonItem> m_rightItemBeforeDone;
    pf::Ref<pf::Button> m_keyboardDoneButton;
    // Commands (ScribentViewControllerCommands.cpp).
    void registerUndoStep(bool redo);
    pf::Ref<pf::UndoManager> m_undoManager;
    pf::Ref<FontPickerView> m_fontView;
    pf::Weak<ColorPicker> m_colorPicker;
    std::shared_ptr<pf::AlertViewDelegate> m_shakeDelegate;
    bool m_commandListBuilt = false;
    class AlignmentHost;
    std::shared_ptr<AlignmentHost> m_alignmentHost;
    pf::Weak<SCAlignmentComponent> m_alignmentComponent;
    class PictureHost;
    std::shared_ptr<PictureHost> m_pictureHost;
    pf::Ref<pf::Object> m_imagePicker;
    pf::Ref<pf::ViewController> m_imagePickerPage;
    bool m_imagePickerUp = false;
    // Find bar (ScribentViewControllerFind.cpp).
    class FinderHost;
    void showWrapAlert(const char16_t* message);
    pf::Ref<FinderView> m_finderView;
    std::shared_ptr<FinderHost> m_finderHost;
    std::optional<pf::Color> m_finderViewBackgroundColor;
    pf::Weak<pf::AlertView> m_finderAlert;
    bool m_finderViewHiding = false;
    std::atomic<bool> m_isInSavingState{false};
    std::atomic<bool> m_isInExportingState{false};
};
