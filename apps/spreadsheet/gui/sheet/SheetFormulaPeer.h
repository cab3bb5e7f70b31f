#pragma once
// What the grid asks of the screen around it while the user types: whether
// the formula bar is editing, and a formula at that; putting a reference
// at the formula bar's cursor; and whether the active cell may move (the
// formula bar's pending text may not be storable). The screen controller
// gives the sheet view one; without one nothing is being typed and the
// active cell may always move.
#include <string>

class SheetFormulaPeer
{
public:
    virtual ~SheetFormulaPeer() = default;
    virtual bool getIsEditing() const = 0;
    virtual bool getIsFunction() const = 0;
    virtual void formulaBarAddTextAtCursor(const std::u16string& text) = 0;
    virtual bool shouldChangeActiveCell() = 0;
};
