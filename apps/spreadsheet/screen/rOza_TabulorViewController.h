#pragma once
// The phone's spreadsheet screen: the class the shell
// registers for workbooks on the phone. A subclass of the spreadsheet screen
// TabulorViewController, which does all document work (load, state, save,
// autosave, export, commands, operations); this class lays out the phone's
// 320-point screen (the formula bar in a strip above the phone's sheet
// view), answers the phone grid and formula bar, follows the status bar and
// the keyboard, and registers the phone's form of the Format and "Actions
// operations" commands.
#include "apps/spreadsheet/gui/sheet/rOza_SheetView.h"
#include "apps/spreadsheet/screen/TabulorViewController.h"

class rOza_FormulaBar;
class rOza_TabulorToolboxModel;
class ZVStatusObserverForUndoRedo;

class rOza_TabulorViewController : public TabulorViewController, public rOza_SheetViewOwner
{
public:
    rOza_TabulorViewController();
    ~rOza_TabulorViewController() override;
    const char* className() const override { return "rOza_TabulorViewController"; }

    // How many phone screens use the viewer's bundle (the bundle itself is
    // loaded once and kept).
    static int bundleUseCount();
    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();

    void loadView() override;
    void viewDidLoad() override;
    void teardownViewer() override;

    // The base list, with command 8 as the shake's stand-in.
    void initCommandList() override;
    // Command 2 opens the toolbox instead of the Format group.
    void createFormatGroupController(CommandList& list) override;
    // Command 2: the toolbar turns into the toolbox with the font,
    // alignment, border and cell pages (the toolbox model answering them).
    void showToolbox();
    rOza_TabulorToolboxModel* toolboxModel() const { return m_toolboxModel.get(); }
    // Runs an engine change of the selection at once, on the main thread.
    void performChange(const std::function<void()>& change) { withWorkLock(change); }
    // The sheet view's bottom edge moves to y (the view's coordinates); the
    // sheet view lays out, refreshes and redraws.
    void fitSheetViewSize(double y);
    // Whether the status bar is in a landscape orientation.
    bool statusBarLandscape() const;
    // Finishes the pending edits before a menu or the screen closes: the
    // in-place editor's landscape Done, the formula bar's changed text, the
    // toolbox closed without animation, the find bar faded out, the menus
    // closed. False when the in-place editor refused its text.
    bool applyChangesAndHideMenus();
    // The shake (and command 8): with something to undo or redo, the
    // pending edits are applied first.
    void motionEnded(pf::MotionType motion, pf::Event* event) override;
    bool navigationBarShouldPopItem() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override;
    bool setNumberFormat(const std::shared_ptr<NumberFormat>& format) override;

    // Rotation: the sheet view's animated relayout.
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double seconds) override;
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override;
    // The keyboard: the sheet view ends where the keyboard begins, so that
    // the cell being edited stays in view; it fills the screen again when
    // the keyboard goes.
    void keyboardWillBeShown(const pf::Notification& n) override;
    void keyboardWillBeHidden(const pf::Notification& n) override;

    // The phone sheet view's calls.
    void selectionDidChange() override;
    void cellEditStateChanged() override { TabulorViewController::cellEditStateChanged(); }

    // The editing hooks (rOza_TabulorViewControllerEditing.cpp).
    bool setCellContent(const std::u16string& text) override;
    void hideDoneButton() override;
    int formulaBarEditWillStart() override;

    rOza_FormulaBar* phoneFormulaBar() const;
    rOza_SheetView* phoneSheetView() const;

protected:
    void buildViews() override;
    bool stopCellEditing() override;

private:
    // The double-height status bar (portrait only): a shrinking bar is
    // handled before the change, a growing one after it.
    static pg::Rect currentStatusBarFrame();
    void appWillChangeStatusBarOrientation(const pf::Notification& n);
    void appWillChangeStatusBarFrame(const pf::Notification& n);
    void appDidChangeStatusBarFrame();
    bool statusBarPortrait() const;
    void placeBelowStatusBar(const pg::Rect& bar);
    // The sheet view's frame reaches down to y (the view's own coordinates)
    // and the grid is refitted to it.
    void fitSheetViewAbove(double y);

    pf::Ref<pf::View> m_formulaStrip;
    pf::Ref<rOza_TabulorToolboxModel> m_toolboxModel;
    pf::Ref<ZVStatusObserverForUndoRedo> m_statusObserverForUndoRedo;
    pg::Rect m_prevStatusBarRect{};
    int m_futureInterfaceOrientation = 1;
    // Groups the status-bar observations.
    const int m_statusBarOwner = 0;
};
