#pragma once
#include "platform/controls/PfControl.h"

namespace pf {
class Label;
}

// The button at the right of a list parameter's row: the name of the
// parameter's current choice on a white rounded plate; a name that begins
// with "[red]" shows without that prefix, in red. A touch that ends inside
// sends the action with the button.
class NumberFormatAccessoryButton : public pf::Control
{
public:
    NumberFormatAccessoryButton();
    static pf::Ref<NumberFormatAccessoryButton> create(const pg::Rect& frame);
    const char* className() const override { return "NumberFormatAccessoryButton"; }
    std::string describeState() const override;

    int row() const { return m_row; }
    void setRow(int r) { m_row = r; }
    void setAction(const pf::Action& a) { m_action = a; }
    // Shows a choice's name and sizes the button to it.
    void setTitle(const std::u16string& title);
    const std::u16string& title() const;
    bool isRed() const { return m_isRed; }

    void drawRect(const pg::Rect& r) override;
    void endTrackingWithTouch(pf::Touch* touch, pf::Event* event) override;

private:
    int m_row = 0;
    pf::Action m_action;
    pf::Ref<pf::Label> m_label;
    bool m_isRed = false;
};

// A choice's name as shown: "[red]" taken off the front, and whether it was
// there.
std::u16string NumberFormatShownName(const std::u16string& name, bool* red);
