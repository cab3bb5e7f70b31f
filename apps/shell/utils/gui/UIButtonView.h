#pragma once
#include "platform/ui/PfView.h"

namespace pf {
class Button;
}

// A header or footer view that gives its screen an outlet to the button
// inside it. It draws nothing itself.
class UIButtonView : public pf::View
{
public:
    UIButtonView() = default;
    ~UIButtonView() override;
    const char* className() const override { return "UIButtonView"; }
    void drawRect(const pg::Rect&) override {}
    const pf::Ref<pf::Button>& uiButton() const { return m_uiButton; }
    void setUiButton(const pf::Ref<pf::Button>& button) { m_uiButton = button; }

private:
    pf::Ref<pf::Button> m_uiButton;
};
