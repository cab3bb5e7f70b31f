#pragma once
#include <optional>
#include <string>

#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfView.h"

namespace pf {
class SegmentedControl;
}
class ToolboxColorControl;

// The owner of a shape page (the presentation screen): the selected shape's
// fill colour (none: not known), and a new one (fully transparent: no fill).
class ToolboxShapeProtocol
{
public:
    virtual ~ToolboxShapeProtocol() = default;
    virtual std::optional<pf::Color> shapeColor() = 0;
    virtual void setShapeColor(const pf::Color& colour) = 0;
};

// The toolbox page for the fill of the selected shape: a fill button showing
// the fill colour, which opens the 35-colour grid, and a No Fill button.
class ToolboxShapePage : public pf::View, public ToolboxItemProtocol, public ToolboxColorPickerProtocol
{
public:
    // The owner is not owned; null: a page with nothing to change.
    static pf::Ref<ToolboxShapePage> create(ToolboxShapeProtocol* owner);
    ~ToolboxShapePage() override;
    const char* className() const override { return "ToolboxShapePage"; }

    ToolboxShapeProtocol* modelDelegate() const { return m_owner; }
    void setModelDelegate(ToolboxShapeProtocol* owner) { m_owner = owner; }
    const pf::Ref<ToolboxColorControl>& fillSegmentedControl() const { return m_fillControl; }
    const pf::Ref<pf::SegmentedControl>& noFillSegmentedControl() const { return m_noFillButton; }
    // The open fill picker (null when closed).
    pf::Ref<ToolboxColorPicker> fillColorPicker() const;

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return 45; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void documentSelectionChanged() override;
    void fullSizeItemHidden() override;

    std::optional<pf::Color> colorPickerCurrentColor() override;
    void colorPickerSetColor(const pf::Color& colour) override;

    // The fill button's action: opens the grid.
    void setShapeColorPressed();
    // The No Fill button's action: a fully transparent fill.
    void setShapeTransparentColor();

    void layoutSubviews() override;

    ToolboxShapePage() = default;

private:
    pf::Ref<ToolboxColorControl> m_fillControl;
    pf::Ref<pf::SegmentedControl> m_noFillButton;
    pf::Weak<pf::Object> m_fillColorPicker;
    ToolboxShapeProtocol* m_owner = nullptr;
    ToolboxProtocol* m_toolbox = nullptr;
};
