#pragma once
#include "platform/ui/PfView.h"

namespace pf {
class Label;
}

// A header or footer view that gives its screen an outlet to the label
// inside it. It draws nothing itself.
class UILabelledView : public pf::View
{
public:
    UILabelledView() = default;
    ~UILabelledView() override;
    const char* className() const override { return "UILabelledView"; }
    void drawRect(const pg::Rect&) override {}
    const pf::Ref<pf::Label>& uiLabel() const { return m_uiLabel; }
    void setUiLabel(const pf::Ref<pf::Label>& label) { m_uiLabel = label; }

private:
    pf::Ref<pf::Label> m_uiLabel;
};
