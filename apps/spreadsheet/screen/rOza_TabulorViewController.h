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

class rOza_TabulorViewController : public TabulorViewController, public rOza_SheetViewOwner
{
public:
    rOza_TabulorViewController();
    ~rOza_TabulorViewController() override;
    const char* className() const override { return "rOza_TabulorViewController"; }

    // Defines the class by its name in the shell's viewer table.
    static void defineViewerClass();

    void loadView() override;
    void viewDidLoad() override;
    void teardownViewer() override;

    // The base list, with command 8 as the shake's stand-in.
    void initCommandList() override;
    // Command 2 opens the toolbox instead of the Format group.
    void createFormatGroupController(CommandList& list) override;
    // The toolbox (its pages are not on this screen yet).
    void showToolbox() {}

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
    void statusBarFrameChanges();
    // The sheet view's frame reaches down to y (the view's own coordinates)
    // and the grid is refitted to it.
    void fitSheetViewAbove(double y);

    pf::Ref<pf::View> m_formulaStrip;
    // Groups the status-bar observations.
    const int m_statusBarOwner = 0;
};
