#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

namespace pf {
class SegmentedControl;
}
class ToolboxColorPickerSelection;

// A cell of the colour grid: column and row.
struct _Point2D
{
    uint32_t x = 0;
    uint32_t y = 0;
    bool operator==(const _Point2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const _Point2D& o) const { return !(*this == o); }
};
// No cell: the largest positive 32-bit signed value in both coordinates.
extern const _Point2D Point2DNull;

// The client of a colour grid (the page that opened it): the colour to show
// as chosen (none: nothing chosen) and every colour the user picks.
class ToolboxColorPickerProtocol
{
public:
    virtual ~ToolboxColorPickerProtocol() = default;
    virtual std::optional<pf::Color> colorPickerCurrentColor() = 0;
    virtual void colorPickerSetColor(const pf::Color& colour) = 0;
};

// The full-size colour grid of the toolbox: a palette of cells (by mode: 0
// hues and greys 7 x 5, 1 fifteen colours 5 x 3 with a None button below, 2
// thirty-five colours 7 x 5, any other 7 x 5 black cells) under a sliding
// selection frame. The finger picks the cell whose centre is nearest and
// the client hears each new colour at once.
class ToolboxColorPicker : public pf::View, public ToolboxItemProtocol
{
public:
    static pf::Ref<ToolboxColorPicker> create(ToolboxColorPickerProtocol* client, int mode = 2);
    ~ToolboxColorPicker() override;
    const char* className() const override { return "ToolboxColorPicker"; }
    std::string describeState() const override;

    // The client is not owned; null forgets it.
    ToolboxColorPickerProtocol* colorPickerDelegate() const { return m_client; }
    void setColorPickerDelegate(ToolboxColorPickerProtocol* client) { m_client = client; }
    void setTitle(const std::u16string& t) { m_title = t; }
    int pickerMode() const { return m_mode; }
    bool isHiding() const { return m_hiding; }
    _Point2D selectedItem() const { return m_selected; }
    const pf::Ref<pf::SegmentedControl>& noneColorButton() const { return m_noneButton; }
    const pf::Ref<ToolboxColorPickerSelection>& colorSelection() const { return m_selection; }
    const pf::ImageRef& cellMask() const { return m_cellMask; }
    const pf::ImageRef& innerShadowImage() const { return m_innerShadow; }

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override { return m_title; }
    double contentHeightForOrientation(bool) override { return 215; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return true; }
    void documentSelectionChanged() override;
    void fullSizeItemWillHide() override;

    unsigned horizontalItemsCount() const { return m_mode == 1 ? 5 : 7; }
    unsigned verticalItemsCount() const { return m_mode == 1 ? 3 : 5; }
    // The height kept below the grid (the None button's).
    double reservedHeight() const { return m_mode == 1 ? 52 : 0; }
    // Always opaque; black outside the palette.
    pf::Color colorOfItem(_Point2D item) const;
    // Every cell colour of a mode's grid, row by row.
    static std::vector<pf::Color> swatches(int mode);
    // Exact (fractional) cell sizes.
    pg::Point cellCenter(_Point2D item) const;
    // The cell as drawn: whole-point sizes.
    pg::Rect cellRect(_Point2D item) const;
    // The cell whose centre is nearest (the first in row order on a tie):
    // every point has one.
    _Point2D itemInPoint(pg::Point p) const;
    void moveToItem(_Point2D item);
    void moveSelectionToPoint(pg::Point p);
    // Red, green and blue times 255, truncated, as 0xRRGGBB.
    static uint32_t convertColor(const pf::Color& colour);
    void noneColorButtonPressed();

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet&, pf::Event*) override {}
    void touchesCancelled(const pf::TouchSet&, pf::Event*) override {}

    ToolboxColorPicker() = default;

private:
    static pf::Color colourOfCell(int mode, _Point2D item);
    void touched(const pf::TouchSet& touches);
    // Whole-point cell sizes for drawing; false when the grid has no room.
    bool drawnCellSize(double& w, double& h) const;

    ToolboxColorPickerProtocol* m_client = nullptr;
    ToolboxProtocol* m_toolbox = nullptr;
    pf::ImageRef m_innerShadow, m_cellMask;
    pf::Ref<ToolboxColorPickerSelection> m_selection;
    _Point2D m_selected;
    std::u16string m_title;
    int m_mode = 2;
    pf::Ref<pf::SegmentedControl> m_noneButton;
    bool m_hiding = false;
};
