#pragma once
// The text view inside the formula bar: it carries the bar's editing state,
// tells the bar when it loses focus, takes a touch outside editing only as
// a request for focus, and computes where a piece of its text lies on
// screen (for the hint bubble).
#include "platform/controls/PfTextView.h"

#include <functional>
#include <string>

class FormulaTextView : public pf::TextView
{
public:
    FormulaTextView();
    const char* className() const override { return "FormulaTextView"; }

    // The bar's editing state (set when editing begins or when a text is
    // inserted while the bar is not focused).
    bool editing() const { return m_editing; }
    void setEditing(bool e) { m_editing = e; }
    // Sent when the view resigns first responder.
    void setResignResponderSelector(std::function<void()> s) { m_resignSelector = std::move(s); }
    bool becomingFirstResponder() const { return m_becoming; }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;

    // The rectangle of a range of the text, in content coordinates.
    pg::Rect getFrameForRange(const pf::TextViewRange& range);
    // The last visual line of a text at the view's width: its start offset.
    size_t getTailRange(const std::u16string& text);
    // The offset in [min, max] where a single long word wraps: the largest
    // prefix measuring below height.
    size_t getTailRangeWithExtremumHeight(const std::u16string& text, double height, size_t min, size_t max);

    pf::Size realContentSize() const { return m_realContentSize; }
    pf::Size oneLineSize() const { return m_oneLineSize; }

protected:
    double measureHeight(const std::u16string& text) const;
    double measureWidth() const;

private:
    bool m_editing = false;
    bool m_becoming = false;
    std::function<void()> m_resignSelector;
    pf::Size m_realContentSize;
    pf::Size m_oneLineSize;
};
