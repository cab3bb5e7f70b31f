#pragma once
// The spreadsheet editor's document screen: the
// viewer the shell hands a workbook to. It owns the spreadsheet controller
// and the open document, loads the file on a work thread with the shell's
// progress dialog, keeps the screen state in the viewer's restore archive,
// saves, autosaves and exports on work threads, registers the editor's
// commands and runs long edits one at a time on its serial operation queue
// behind a busy overlay.
//
// Its implementation is split by topic: TabulorViewControllerLoad.cpp
// (creation, load, state, back button, tear-down),
// TabulorViewControllerSave.cpp (save, autosave, export, leaving) and
// TabulorViewControllerCommands.cpp (the command table, the operations, undo, rows and columns, clipboard, find bar, formula-bar
// hand-offs, Done). TabulorViewController.cpp holds the views.
//
// This class lays the tablet screen out (navigation bar, header with the
// formula bar, grid, toolbar); the phone screen rOza_TabulorViewController
// is its subclass and lays out its own.
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/document/ZVViewController.h"
#include "apps/kit/feedback/OverlayView.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"
#include "apps/spreadsheet/gui/sheet/SheetView.h"
#include "apps/spreadsheet/gui/sheet/SheetViewOutlet.h"
#include "apps/spreadsheet/panels/AlignmentComponent.h"
#include "apps/spreadsheet/panels/WorksheetSelectDlg.h"
#include "foundation/engine/SaveBeside.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {
class AlertView;
class AlertViewDelegate;
class BarButtonItem;
class NavigationBar;
class Object;
class OperationQueue;
class Thread;
class Timer;
class UndoManager;
class View;
} // namespace pf

namespace ORX {
namespace TB_App {
class TabulorController;
class TabulorDocument;
} // namespace TB_App
} // namespace ORX

class CellEditView;
class ColorPicker;
class CommandList;
class FontPickerView;
class NumberFormat;
class NumberFormatController;
class FunctionsCategoriesListController;
class ProgressObject;
class Toolbar;

class TabulorViewController : public ZVViewController,
                              public ZVDocumentViewerOptionalOperations,
                              public ORX::TB_App::TabulorContainer,
                              public SheetViewOutlet,
                              public FormulaBarEventsDelegate,
                              public FinderViewDelegate,
                              public OverlayViewDelegate,
                              public AlignmentComponentDelegate,
                              public WorksheetSelectDelegate
{
public:
    // Save results: also the code of the "TBApplication" error.
    enum SaveStatus
    {
        kSaved = 0,
        kSaveFailed = 1,
        kSaveCancelled = 2,
    };
    static constexpr double kAutoSaveInterval = 300;
    static constexpr double kAutoSaveRetryInterval = 3;
    static constexpr size_t kUndoLevels = 15;

    TabulorViewController();
    ~TabulorViewController() override;
    const char* className() const override { return "TabulorViewController"; }
    // What creation does once the object is whole (the factories call it):
    // the command table, the autosave timer.
    void initScreen();

    // Defines "TabulorViewController" in the shell's viewer table.
    static void defineViewerClass();
    // How many loads, saves, exports and queued operations of all screens
    // are still running, and how many of them wait at a script's hold.
    static int pendingWork();
    // Runs the main loop until no load, save, export or operation runs any
    // more (or all that run wait at a script's hold).
    static void settle();
    // Lines that tell a script what the screen did (edit-begin,
    // edit-commit, bar, hint, save, overlay, command, alert).
    static void setEditListener(std::function<void(const std::string&)> listener);
    static void tellEdit(const std::string& line);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return true; }
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    // Rotation (TabulorViewControllerRotation.cpp): allowed only when no
    // alert, panel, dialog, operation or changed formula bar text stands in
    // the way (portrait whenever the operation queue is empty, portrait
    // upside down never); the header and toolbar hidden in landscape.
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    // The grid's height with a keyboard of the height: the screen less the
    // keyboard in landscape; less the header, the shown toolbar and the
    // keyboard in portrait.
    double calcSheetViewHeight(double keyboardHeight);
    // The views that turn with the screen: the header and the toolbar.
    pf::View* rotatingHeaderView() const { return m_headerView.get(); }
    pf::View* rotatingFooterView() const;
    // Whether the operation queue holds or waits for an operation.
    bool operationQueued() const;

    // -- The viewer protocol ------------------------------------------------
    int viewerType() const override { return 1; }
    int viewerApp() const override { return 2; }
    bool isDirty() const override;
    bool isReadOnly() const override;
    bool hasAutoSaveFile() const override { return m_hasAutoSaveFile; }
    void autoSaveIfNeeded(bool force) override;
    void enableAutoSave() override;
    void disableAutoSave() override;
    void teardownViewer() override;
    void saveState() override;
    void restoreState() override;
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void saveStateOnAppWillTerminate() override;
    void loadDocument(ZVDocument* document) override;
    bool resetDirty() override;
    bool cancelFileProcessingOperation() override;
    void applicationDidBecomeActive();
    // The keyboard, as far as the Done button goes: Done while it is up,
    // gone with it unless the find bar is shown.
    void keyboardWasShown(const pf::Notification& n) override;
    void keyboardWillBeHidden(const pf::Notification& n) override;
    void keyboardDidHidden(const pf::Notification& n) override;
    // The grid's height; it lays out, sizes its content and redraws.
    void setSheetViewHeight(double h);

    // -- Load ---------------------------------------------------------------
    void openFileFinished(ZVDocument* document) override;
    void progressDialogWantsCancel();
    // The back button: stores a pending edit and asks the shell to close
    // the screen; answers false (the shell pops the screen).
    virtual bool navigationBarShouldPopItem();

    // -- Save, autosave, export ---------------------------------------------
    void saveDocumentInThread(const std::string& path, bool inThread);
    // Answers the status (0, 1, 2); run on the saving thread.
    int saveFileToPath(const std::string& path);
    virtual bool saveOperationShouldStart(const std::string&) { return true; }
    void safeSaveFile();
    void exportDocumentToPathWithUti(const std::string& path, const std::string& uti);
    void exportDidFinish();
    // Writes the workbook in the type to the path on the export thread;
    // the status (0 written, 1 failed or a type that is not a workbook).
    virtual int exportFileToPathUType(const std::string& path, const std::string& uti);
    void startAutoSaveTimer(double seconds);
    void stopAutoSaveTimer();
    // fromTimer: the timer fired; else the shell's autoSaveIfNeeded.
    void autoSaveTimerFired(bool fromTimer);
    void finishAutoSaveOperation();
    const pf::Ref<pf::Timer>& autoSaveTimer() const { return m_autoSaveTimer; }
    bool isInSavingState() const { return m_isInSavingState; }
    bool isInExportingState() const { return m_isInExportingState; }
    bool autoSaveTimerWasFired() const { return m_autoSaveTimerWasFired; }

    // -- Commands and operations --------------------------------------------
    virtual void initCommandList();
    virtual void createFormatGroupController(CommandList& list);
    // Runs body on the serial queue behind the overlay, with the document's
    // work lock held; finish runs on the main thread after it (null: only
    // stopOperation). An exception from the body is rolled back by the
    // engine proxy, the overlay still goes and "CommandFailed" is shown.
    void startOperation(std::function<void()> body, std::function<void()> finish = nullptr);
    void showProgressView();
    void hideProgressView();
    void centerProgressView();
    bool responds(const char* selector) const override;
    void overlayViewDidDismissFinished(OverlayView& overlay, bool finished) override;
    bool bgOperationIsRunning() const { return m_bgOperationIsRunning; }
    OverlayView* operationProgressView() const { return m_operationProgressView.get(); }

    void undo() override;
    void redo();
    pf::UndoManager& screenUndoManager();
    // Ctrl+Z and Ctrl+Shift+Z undo and redo what the shake would.
    pf::UndoManager* undoManager() const override { return m_undoManager.get(); }
    void simulateShakeGesture();

    void insertRowsBefore();
    void insertRowsAfter();
    void insertColumnsBefore();
    void insertColumnsAfter();
    void deleteRows();
    void deleteColumns();
    // The row and column command of the id (51-54, 61, 62).
    void rowColumnCommand(uint32_t id);

    void clipboardCopy() override;
    void clipboardCut() override;
    void clipboardPaste() override;
    void clipboardDelete();
    void clearSelectedCells(bool formats);

    void showFinderView();
    void finderViewSearchButtonPressed(const std::u16string& text) override;
    void finderViewNextButtonPressed() override { performFindNext(); }
    void finderViewPreviousButtonPressed() override { performFindPrevious(); }
    void finderViewWillHidden() override;
    void finderViewWasHidden() override;
    void performSearch(const std::u16string& text);
    void performFindNext();
    void performFindPrevious();
    FinderView* finderView() const { return m_finderView.lock().get(); }

    // -- Formatting (TabulorViewControllerFormat.cpp) -----------------------
    void formatBold();
    void formatItalic();
    void fontColorPick();
    void backgroundColorPick();
    void setFontColorToModel(const pf::Color& color);
    void setBackgroundColorToModel(const pf::Color& color);
    void fontFormat();
    void onFontFormatDone();
    void closeFormatPicker();
    void fontFormatAnimationDidStop();
    void numberFormatPressed();
    virtual bool setNumberFormat(const std::shared_ptr<NumberFormat>& format);
    bool numberFormatDidCancel();
    void showAlignmentComponent();
    void onAlignmentDone();
    int alignmentComponentRequestGeneralType() override;
    void alignmentComponentWasShown() override;
    void alignmentComponentWasHidden() override;
    AlignmentComponent* alignmentComponent() const { return m_alignmentComponent.lock().get(); }
    // The worksheet dialog and its edits, carried out on the model at once;
    // an edit the model does not make is answered no.
    void selectWorksheet();
    void worksheetSelectDone(unsigned index) override;
    bool worksheetSelectShouldAddSheetWithName(const std::u16string& name) override;
    bool worksheetSelectShouldRenameSheetWithIndexNewName(unsigned index, const std::u16string& name) override;
    bool worksheetSelectShouldRemoveSheetWithIndex(unsigned index) override;
    bool worksheetSelectShouldMoveSheetWithIndexToIndex(unsigned from, unsigned to) override;
    void worksheetSelectDidRemoveSheet() override;
    void worksheetSelectDidMoveSheet() override;
    WorksheetSelectDlg* worksheetSelect() const { return m_worksheetSelect.get(); }
    // "Version Information": the program's name and version.
    void showBuildVersion();
    FontPickerView* fontView() const { return m_fontView.get(); }
    ColorPicker* colorPicker() const { return m_colorPicker.lock().get(); }
    NumberFormatController* numFormatController() const { return m_numFormatController.get(); }

    // -- The core's container calls ----------------------------------------
    void updateFormulaBar() override;
    void updateFontPicker() override;
    // From the active cell's format into the open alignment panel.
    void updateAlignmentComponent() override;
    // The open alignment panel's values onto the selection.
    void applyAlignment() override;
    void stopOperation() override;
    void registerUndoOperation() override;
    void resetUndoOperationStack() override;
    ORX::TB_App::TabulorSheetView* sheetView() override;
    void showAlert(const std::u16string& title, const std::u16string& message,
                   const std::u16string& button) override;

    // -- The grid's calls ----------------------------------------------------
    ORX::TB_App::TabulorController* controller() override { return m_controller.get(); }
    FormulaBar* formulaBarOutlet() override { return m_formulaBar.get(); }
    std::u16string activeCellText() override;
    bool setCellContent(const std::u16string& text) override;
    bool shouldScrollToActiveCell() override { return m_shouldScrollToActiveCell; }
    bool becomeFirstResponder() override;
    bool isCellContextEditAllowed() override;
    bool shouldChangeActiveCell() override;
    void formulaBarAddTextAtCursor(const std::u16string& text) override;
    void cellEditStateChanged() override;
    void cellEditTextChanged(const std::u16string& text) override;
    // Typing while a cell is selected (no editor, no formula bar editing,
    // no panel) begins the cell's edit with the typed text.
    bool takesTypedText() const override;
    bool insertTypedText(const std::u16string& text) override;
    // The desktop's editing keys while a cell is selected: Ctrl+C, X and V
    // reach the sheet's copy, cut and paste, Ctrl+A selects the whole sheet
    // (the screen holds the keys then, not the sheet view).
    bool canPerformAction(const std::string& action, pf::Object* sender) const override;
    bool performAction(const std::string& action, pf::Object* sender) override;
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    bool cellsTakeEditingKeys() const;
    void hideDoneButton() override;

    // -- The formula bar's events --------------------------------------------
    // Opens the insert-function browser over the screen.
    void formulaBarFunctionButtonPressed() override;
    bool formulaBarCancelButtonPressed(FormulaBar& bar) override;
    void formulaBarEditStateChanged() override;
    void formulaBarDidResignFirstResponder() override {}
    int formulaBarEditWillStart() override { return -1; }
    // A function chosen in the function browser goes in as a function;
    // the browser is dropped (it asks for its dismissal next).
    bool onFormulaSelected(const std::u16string& signature);
    bool onFormulaCanceled();
    void formulaBarDismissFunctionPicker();
    FunctionsCategoriesListController* functionsCategoriesListController() const
    {
        return m_functionsCategoriesListController.get();
    }

    // -- Done -------------------------------------------------------------
    // Stores the formula bar's changed text; false when it was refused.
    bool applyFormulaBarChanges();
    void showDoneButton();
    void onActionDone();
    // The Done item while it is shown, else null.
    pf::Ref<pf::BarButtonItem> doneItem() const;

    // Runs fn on the serial operation queue with the document's work lock
    // held, without the overlay (a script's edits); nothing without an open
    // document.
    void performEdit(std::function<void()> fn);

    ORX::TB_App::TabulorController* controller() const { return m_controller.get(); }
    ORX::TB_App::TabulorDocument* document() const { return m_document; }
    SheetView* gridView() const { return m_sheetView.get(); }
    FormulaBar* formulaBar() const { return m_formulaBar.get(); }
    Toolbar* toolbar() const { return m_toolbar.get(); }
    pf::NavigationBar* screenNavigationBar() const { return m_navigationBar.get(); }
    // A document finished loading and is shown.
    bool documentLoaded() const { return m_loaded; }
    bool fileHasChanged() const { return m_fileHasChanged; }
    bool isRotation() const { return m_isRotation; }
    void setIsRotation(bool rotating) { m_isRotation = rotating; }
    pf::AlertView* openFileAlertView() const { return m_openFileAlertView.get(); }
    pf::AlertView* saveFileAlertView() const { return m_saveFileAlertView.get(); }

protected:
    // The views of the screen: the tablet's here, the phone's in its class.
    // They set m_sheetView and m_formulaBar (and, on the tablet, the
    // navigation bar, the header and the toolbar).
    virtual void buildViews();
    // The screen's navigation bar across the top of its view; its height.
    double buildNavigationBar();
    // The item the Done button goes on.
    virtual pf::NavigationItem* doneButtonNavigationItem();
    // Ends an in-place edit, storing its text; false when it was refused.
    virtual bool stopCellEditing();
    void setFinderViewBackgroundColor(const pf::Color& c) { m_finderViewBackgroundColor = c, m_hasFinderColor = true; }
    // A one-button alert of the screen (logged for the scripts).
    pf::Ref<pf::AlertView> screenAlert(const std::u16string& title, const std::u16string& message,
                                       const std::u16string& button, bool withDelegate);
    std::string parameterPath(const char16_t* key) const;
    std::u16string parameterText(const char16_t* key) const;
    // The panels a restored screen reopens ("showFinderView") and their
    // objects ("finderView").
    const pf::SelectorTable<ZVViewController>& stateMethods() const override;
    StateStorageProtocol* stateObjectForName(const std::string& name) override;
    bool parameterBool(const char16_t* key, bool absent) const;
    // Runs an engine change of the selection on the main thread, the queue's
    // operation (if any) finished or waiting first.
    void withWorkLock(const std::function<void()>& fn);

    std::unique_ptr<ORX::TB_App::TabulorController> m_controller;
    // The empty workbook shown until a file is loaded (and for a new
    // document); a loaded document is owned by the base.
    std::unique_ptr<ORX::TB_App::TabulorDocument> m_emptyDocument;
    ORX::TB_App::TabulorDocument* m_document = nullptr;
    pf::Ref<SheetView> m_sheetView;
    pf::Ref<FormulaBar> m_formulaBar;
    pf::Ref<pf::View> m_headerView;
    pf::Ref<Toolbar> m_toolbar;
    pf::Ref<pf::NavigationBar> m_navigationBar;
    bool m_loaded = false;
    bool m_fileHasChanged = false;
    bool m_shouldScrollToActiveCell = true;

private:
    class AlertDelegate;
    class ToolbarHost;
    class NavigationBarHost;
    friend class AlertDelegate;

    // Load (TabulorViewControllerLoad.cpp).
    void openFileThreadBody(ORX::TB_App::TabulorDocument* document, pf::Thread& thread);
    void openFileFinishedWith(ORX::TB_App::TabulorDocument* document, int failure);
    void showOpenFailure(const std::u16string& message);
    // "CantOpenFile", or for a file of an earlier Excel the text that names
    // its version.
    std::u16string openFailureMessage() const;
    void applyRestoreData(const std::vector<uint8_t>& data);
    void newDocumentRestoreTimerFired();
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index);
    void showProgressDialog(const std::u16string& status);
    void dismissProgressDialog();

    // Save (TabulorViewControllerSave.cpp).
    void saveFileFinished(int code);
    void saveOperationFinished(int code);
    void exportOperationFinished(int code);

    // Commands (TabulorViewControllerCommands.cpp).
    void registerCommand(CommandList& list, uint32_t id, const pf::Ref<CommandController>& command);
    void rowColumnComplete(uint32_t id);
    bool clipboardIdle() const;
    void undoOperation();
    void redoOperation();
    void showFindAlert(const char16_t* key);
    void showFinderViewForState();
    void showColorPicker(bool fill);
    double panelOverGrid(double panelHeight) const;
    void setCommandState(uint32_t id, int state);

    pf::Ref<pf::Thread> m_workThread;
    pf::Ref<pf::Thread> m_exportThread;
    std::unique_ptr<pf::OperationQueue> m_queue;
    std::shared_ptr<ProgressObject> m_progressObject;
    pf::Ref<pf::Timer> m_autoSaveTimer;
    pf::Ref<pf::Timer> m_pendingOperationTimer;
    std::function<void()> m_pendingOperation;
    pf::Ref<OverlayView> m_operationProgressView;
    pf::Ref<pf::UndoManager> m_undoManager;
    pf::Ref<pf::AlertView> m_openFileAlertView;
    pf::Ref<pf::AlertView> m_saveFileAlertView;
    pf::Ref<pf::AlertView> m_pendingSaveFailureAlert;
    // Why the last save's file could not be written, for its alert.
    ORX::SaveFailure m_saveFailure;
    pf::Ref<pf::AlertViewDelegate> m_alertDelegate;
    std::shared_ptr<pf::AlertViewDelegate> m_alertDelegateKeep;
    pf::Weak<FinderView> m_finderView;
    pf::Ref<FontPickerView> m_fontView;
    pf::Weak<AlignmentComponent> m_alignmentComponent;
    pf::Ref<WorksheetSelectDlg> m_worksheetSelect;
    pf::Weak<ColorPicker> m_colorPicker;
    pf::Ref<NumberFormatController> m_numFormatController;
    pf::Ref<FunctionsCategoriesListController> m_functionsCategoriesListController;
    pf::Ref<pf::BarButtonItem> m_doneButton;
    pf::Ref<pf::BarButtonItem> m_rightItemBeforeDone;
    bool m_doneShown = false;
    std::unique_ptr<ToolbarHost> m_toolbarHost;
    std::shared_ptr<NavigationBarHost> m_navigationBarHost;
    // The editor last heard of. Held weakly: an editor made at the address
    // of one just freed (a tap on another cell during an edit) is a new one.
    pf::Weak<CellEditView> m_lastEditor;
    pf::Color m_finderViewBackgroundColor;
    bool m_hasFinderColor = false;
    std::string m_saveDocumentType;
    std::string m_exportDocumentUTI;
    bool m_hasAutoSaveFile = false;
    bool m_autoSaveTimerWasFired = false;
    bool m_bgOperationIsRunning = false;
    bool m_fileIsTooBig = false;
    // The file the screen opens, for the failure's message.
    std::string m_openedPath;
    bool m_isRotation = false;
    bool m_canDisableIdleTimer = false;
    bool m_restorePending = false;
    bool m_saveWasStartedByApplication = false;
    bool m_ignoringInteraction = false;
    bool m_screenInitialised = false;
    std::atomic<bool> m_isInSavingState{false};
    std::atomic<bool> m_isInExportingState{false};
};
