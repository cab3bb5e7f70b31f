#pragma once
// The phone bar's text view: before it takes the focus it asks its
// delegate (the bar), which may refuse.
#include "apps/spreadsheet/gui/sheet/FormulaTextView.h"

#include <functional>

class rOza_FormulaTextView : public FormulaTextView
{
public:
    const char* className() const override { return "rOza_FormulaTextView"; }
    // Asked before focusing; a false answer refuses the focus.
    void setCanBecomeResponderSelector(std::function<bool()> s) { m_canBecome = std::move(s); }
    bool becomeFirstResponder() override;

private:
    std::function<bool()> m_canBecome;
};
