#pragma once
// The phone's formula bar: it builds its function and cancel buttons and
// its text view in code, and lets the screen controller veto the start of
// editing (formulaBarEditWillStart).
#include "apps/spreadsheet/gui/sheet/FormulaBar.h"

class rOza_FormulaBar : public FormulaBar
{
public:
    static constexpr double kFontSize = 15;

    // A bar with the frame, its subviews built.
    static pf::Ref<rOza_FormulaBar> create(const pg::Rect& frame);
    const char* className() const override { return "rOza_FormulaBar"; }
    void setupSubviews() override;
    // True unless editing is about to start (neither the text view nor the
    // bar has the focus) and the screen controller says no.
    bool canBecomeResponderSelector();
};
