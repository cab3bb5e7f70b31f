#pragma once
// The phone's spreadsheet screen: the viewer the shell opens workbooks in.
// It owns the spreadsheet controller and the open document, loads the file
// on a work thread between the shell's file-processing calls, shows the
// phone's sheet view, saves to the viewer's save path on a work thread,
// keeps the active sheet, cell, selection and scroll position in the
// viewer's restore archive, and runs edits on its serial operation queue.
// As the core's container it answers the calls the controller makes.
#include "apps/kit/document/ZVViewController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/spreadsheet/core/TabulorContainer.h"
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"
#include "apps/spreadsheet/gui/sheet/SheetViewOutlet.h"
#include "apps/spreadsheet/gui/sheet/rOza_SheetView.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace pf {
class AlertView;
class AlertViewDelegate;
class BarButtonItem;
class Object;
class OperationQueue;
class Thread;
class Timer;
} // namespace pf

namespace ORX {
namespace TB_App {
class TabulorController;
class TabulorDocument;
} // namespace TB_App
} // namespace ORX

class CellEditView;
class rOza_FormulaBar;

class rOza_TabulorViewController : public ZVViewController,
                                   public ZVDocumentViewerOptionalOperations,
                                   public ORX::TB_App::TabulorContainer,
                                   public rOza_SheetViewOwner,
                                   public SheetViewOutlet,
                                   public FormulaBarEventsDelegate
{
public:
    rOza_TabulorViewController();
    ~rOza_TabulorViewController() override;
    const char* className() const override { return "rOza_TabulorViewController"; }

    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();
    // How many loads, saves and queued edits of all screens are still
    // running (a script waits for them to end).
    static int pendingWork();
    // Runs the main loop until no load, save or edit runs any more.
    static void settle();

    void loadView() override;
    void viewDidLoad() override;

    // The viewer protocol.
    int viewerType() const override { return 1; }
    int viewerApp() const override { return 2; }
    bool isDirty() const override;
    bool isReadOnly() const override;
    bool hasAutoSaveFile() const override { return true; }
    void autoSaveIfNeeded(bool force) override;
    void teardownViewer() override;
    void saveState() override;
    void restoreState() override;
    void saveStateWithCoder(pf::Coder& coder) override;
    void loadStateWithCoder(pf::Coder& coder) override;
    void saveStateOnAppWillTerminate() override;
    void loadDocument(ZVDocument* document) override;
    bool resetDirty() override;
    bool cancelFileProcessingOperation() override;

    // Rotation: the sheet view's animated relayout.
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    // The keyboard: the sheet view ends where the keyboard begins, so that
    // the cell being edited stays in view; it fills the screen again when
    // the keyboard goes.
    void keyboardWillBeShown(const pf::Notification& n) override;
    void keyboardWillBeHidden(const pf::Notification& n) override;
    void setIsRotation(bool rotating) { m_isRotation = rotating; }
    bool isRotation() const { return m_isRotation; }

    // The core's container calls.
    // With a single-cell selection the bar shows the active cell's text
    // and may be edited; otherwise it is emptied and may not.
    void updateFormulaBar() override;
    void updateFontPicker() override {}
    void applyAlignment() override {}
    void updateAlignmentComponent() override {}
    void stopOperation() override {}
    void registerUndoOperation() override {}
    void resetUndoOperationStack() override {}
    ORX::TB_App::TabulorSheetView* sheetView() override;

    // The phone sheet view's calls.
    void selectionDidChange() override;
    // The bar's function button only while no cell is edited in place;
    // entering editing clears the copy range.
    void cellEditStateChanged() override;

    // The grid's calls (rOza_TabulorViewControllerEditing.cpp).
    ORX::TB_App::TabulorController* controller() override { return m_controller.get(); }
    FormulaBar* formulaBarOutlet() override;
    std::u16string activeCellText() override;
    // The text into the active cell through the engine proxy; a refusal
    // shows the engine's message and answers false.
    bool setCellContent(const std::u16string& text) override;
    bool shouldScrollToActiveCell() override { return true; }
    bool becomeFirstResponder() override;
    bool isCellContextEditAllowed() override { return true; }
    bool shouldChangeActiveCell() override;
    void formulaBarAddTextAtCursor(const std::u16string& text) override;
    // Copy, cut and paste run on the operation queue, one at a time.
    void clipboardCopy() override;
    void clipboardCut() override;
    void clipboardPaste() override;
    // Takes the Done item off the navigation bar (putting back what was
    // there before it).
    void hideDoneButton() override;
    // Puts the Done item on the navigation bar while a cell or the bar is
    // edited.
    void showDoneButton();
    // The Done item: ends the in-cell editor through the sheet view, or
    // stores the bar's text; the item goes when the text was accepted.
    void doneButtonPressed();
    const pf::Ref<pf::BarButtonItem>& doneItem() const { return m_doneItem; }
    // The formula bar's events.
    void formulaBarFunctionButtonPressed() override {}
    bool formulaBarCancelButtonPressed(FormulaBar& bar) override;
    void formulaBarEditStateChanged() override;
    void formulaBarDidResignFirstResponder() override {}
    int formulaBarEditWillStart() override;
    // A function chosen in the function browser goes in as a function.
    void onFormulaSelected(const std::u16string& signature);
    // The bar's commit (Done, applying edits): false when the text was
    // refused and the bar keeps editing.
    bool applyFormulaBarChanges();
    // Before the document closes: a changed bar text is stored first;
    // false when it was refused.
    bool commitBeforeClose();
    // The row and column commands (51-54 insert, 61 and 62 delete) around
    // the sheet view's animations.
    void rowColumnCommand(uint32_t id);
    // Lines that tell a script what editing did (edit-begin, edit-commit,
    // bar, hint).
    static void setEditListener(std::function<void(const std::string&)> listener);
    static void tellEdit(const std::string& line);

    // Runs fn on the serial operation queue with the document's work lock
    // held; nothing without an open document.
    void performEdit(std::function<void()> fn);

    ORX::TB_App::TabulorController* controller() const { return m_controller.get(); }
    rOza_FormulaBar* phoneFormulaBar() const { return m_formulaBar.get(); }
    rOza_SheetView* phoneSheetView() const { return m_sheetView.get(); }
    ORX::TB_App::TabulorDocument* document() const { return m_document; }
    // A document finished loading and is shown.
    bool documentLoaded() const { return m_loaded; }
    bool fileHasChanged() const { return m_fileHasChanged; }

private:
    class ProgressObject;
    struct Work;

    std::string parameterPath(const char16_t* key) const;
    std::u16string parameterText(const char16_t* key) const;
    void applyRestoreData(const std::vector<uint8_t>& data);
    void openFileFinishedWith(ORX::TB_App::TabulorDocument* document, int failure);
    void showOpenFailure(const std::u16string& message);
    void saveDocument(const std::string& path);
    void saveFileFinished(int code, const std::u16string& message);
    void showProgress(const std::u16string& status);
    void dismissProgress();
    void statusBarFrameChanges();
    void registerCommands();
    void wireEditing();
    // The sheet view's frame reaches down to y (the view's own coordinates)
    // and the grid is refitted to it.
    void fitSheetViewAbove(double y);
    bool clipboardIdle() const;

    std::unique_ptr<ORX::TB_App::TabulorController> m_controller;
    // The empty workbook shown until a file is loaded (and for a new
    // document); a loaded document is owned by the base.
    std::unique_ptr<ORX::TB_App::TabulorDocument> m_emptyDocument;
    ORX::TB_App::TabulorDocument* m_document = nullptr;
    pf::Ref<rOza_SheetView> m_sheetView;
    pf::Ref<pf::View> m_formulaStrip;
    pf::Ref<rOza_FormulaBar> m_formulaBar;
    // The editor last heard of (only compared, never used).
    const CellEditView* m_lastEditor = nullptr;
    // The Done item while shown, and the right item it replaced.
    pf::Ref<pf::BarButtonItem> m_doneItem;
    pf::Ref<pf::BarButtonItem> m_rightItemBeforeDone;
    pf::Ref<pf::Thread> m_workThread;
    std::unique_ptr<pf::OperationQueue> m_queue;
    pf::Ref<pf::Timer> m_newDocumentRestoreTimer;
    pf::Ref<pf::AlertView> m_openFileAlertView;
    pf::Ref<pf::AlertViewDelegate> m_openFileDelegate;
    std::shared_ptr<ProgressObject> m_progress;
    std::string m_saveDocumentType;
    bool m_loaded = false;
    bool m_restorePending = false;
    bool m_fileHasChanged = false;
    bool m_saveWasStartedByApplication = false;
    std::atomic<bool> m_isInSavingState{false};
    bool m_isRotation = false;
};
