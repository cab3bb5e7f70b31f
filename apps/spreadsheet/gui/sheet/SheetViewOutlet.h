#pragma once
// The spreadsheet screen controller as the grid sees it: the sheet view, the
// cell editor and the formula bar reach the screen only through these calls.
// The screen controller implements them; a grid without a screen (tests,
// the command-line host) may set a smaller implementation. Main thread only.
#include "apps/spreadsheet/gui/sheet/SheetFormulaPeer.h"

#include <string>

namespace ORX {
namespace TB_App {
class TabulorController;
}
} // namespace ORX

class FormulaBar;

class SheetViewOutlet : public SheetFormulaPeer
{
public:
    virtual ~SheetViewOutlet() = default;

    // The open document's controller; null before a document is open.
    virtual ORX::TB_App::TabulorController* controller() = 0;
    // The screen's formula bar, or null.
    virtual FormulaBar* formulaBarOutlet() { return nullptr; }
    // The formula bar is editing (a formula).
    bool getIsEditing() const override;
    bool getIsFunction() const override;
    // The active cell's editing text.
    virtual std::u16string activeCellText() = 0;
    // Writes the text into the active cell as typed input; false when it
    // was refused (the screen has told the user why).
    virtual bool setCellContent(const std::u16string& text) = 0;
    // Whether views may scroll the sheet to follow the active cell.
    virtual bool shouldScrollToActiveCell() { return true; }
    // The screen takes the keyboard focus back.
    virtual bool becomeFirstResponder() { return false; }
    // No panel is open that forbids editing in the grid.
    virtual bool isCellContextEditAllowed() { return true; }
    // Stores a changed formula bar into the active cell before it moves;
    // false when that was refused.
    bool shouldChangeActiveCell() override { return true; }
    virtual void cellEditStateChanged() {}
    // The in-place editor's text changed: the formula bar shows it.
    virtual void cellEditTextChanged(const std::u16string& text) { (void)text; }
    // Inserts a cell or range reference at the formula bar's cursor.
    void formulaBarAddTextAtCursor(const std::u16string& text) override { (void)text; }
    virtual void clipboardCopy() {}
    virtual void clipboardCut() {}
    virtual void clipboardPaste() {}
    virtual void hideDoneButton() {}
};
