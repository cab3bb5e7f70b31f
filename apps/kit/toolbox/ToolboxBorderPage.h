#pragma once
#include <map>
#include <optional>

#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfView.h"

namespace pf {
class Button;
}

// One border of the selected cells: its line style (the cell-border style
// codes of the binary spreadsheet format, -1 where the cells differ) and its
// colour.
class BorderProperty : public pf::Object
{
public:
    BorderProperty() = default;
    BorderProperty(int style, const std::optional<pf::Color>& color) : m_style(style), m_color(color) {}
    int style() const { return m_style; }
    void setStyle(int s) { m_style = s; }
    const std::optional<pf::Color>& color() const { return m_color; }
    void setColor(const std::optional<pf::Color>& c) { m_color = c; }

private:
    int m_style = -1;
    std::optional<pf::Color> m_color;
};

// Borders by position: 0 left, 1 right, 2 top, 3 bottom, 4 inside.
using BorderMap = std::map<int, pf::Ref<BorderProperty>>;

// The spreadsheet screen as the border page's owner.
class ToolboxBorderProtocol
{
public:
    virtual ~ToolboxBorderProtocol() = default;
    // The selection's borders (style -1 where the cells differ); nothing
    // when the owner has no answer.
    virtual std::optional<BorderMap> borderProperties() = 0;
    // Only the positions to change.
    virtual void setBorders(const BorderMap& borders) = 0;
    virtual bool isSelectedMultipleRows() = 0;
    virtual bool isSelectedMultipleColumns() = 0;
};

// What the border preview tells its delegate: the position a touch hit
// (-1: none).
class BorderComponentProtocol
{
public:
    virtual ~BorderComponentProtocol() = default;
    virtual void toggleBorder(int position) = 0;
};

// A drawn miniature of the selected cells: four edges and the inside lines
// (when the selection spans several rows or columns), each in its border's
// style. A touch on a line tells the delegate which border it hit.
class BorderComponent : public pf::View
{
public:
    static pf::Ref<BorderComponent> create(const pf::Weak<BorderComponentProtocol>& delegate);
    const char* className() const override { return "BorderComponent"; }
    std::string describeState() const override;

    // A copy of the five borders.
    BorderMap borders() const { return m_borders; }
    // Stores the properties under positions 0 to 4; other keys (and empty
    // entries) are ignored, absent positions keep theirs.
    void setBorders(const BorderMap& borders);
    bool drawHorizontalMiddleLine() const { return m_drawHorizontalMiddleLine; }
    void setDrawHorizontalMiddleLine(bool d) { m_drawHorizontalMiddleLine = d; }
    bool drawVerticalMiddleLine() const { return m_drawVerticalMiddleLine; }
    void setDrawVerticalMiddleLine(bool d) { m_drawVerticalMiddleLine = d; }
    const pf::Weak<BorderComponentProtocol>& delegate() const { return m_delegate; }
    void setDelegate(const pf::Weak<BorderComponentProtocol>& d) { m_delegate = d; }

    // The preview's line width for a style (0 for an unknown style).
    static double getBorderWidthForStyle(int style);
    // Stroke colour and dash of the style: black (dashed 1 on 1 off for
    // -1), light grey-blue for no border and unknown styles.
    static void setStyleAndColorInContext(int style, pg::Context& context);
    // The border whose hit zone holds the point (the later zone where they
    // overlap), -1 for none.
    int determineBorderPositionInPoint(pg::Point p) const;

    void drawRect(const pg::Rect& r) override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;

    BorderComponent() = default;

private:
    BorderMap m_borders;
    bool m_drawHorizontalMiddleLine = false;
    bool m_drawVerticalMiddleLine = false;
    pf::Weak<BorderComponentProtocol> m_delegate;
};

// The spreadsheet toolbox's page for the borders of the selected cells: the
// preview, which toggles a border under the finger, and seven buttons (no
// borders, inside lines, outline, and one per edge, selected while that
// edge is set). Every change goes to the owner, which answers with the new
// state at the next selection change: the page never changes its preview
// itself.
class ToolboxBorderPage : public pf::View, public ToolboxItemProtocol, public BorderComponentProtocol
{
public:
    static pf::Ref<ToolboxBorderPage> create(const pf::Weak<ToolboxBorderProtocol>& owner);
    const char* className() const override { return "ToolboxBorderPage"; }

    void setDelegate(ToolboxProtocol* toolbox) override { m_toolbox = toolbox; }
    std::u16string title() override;
    double contentHeightForOrientation(bool) override { return 125; }
    bool responds(const char* selector) const override;
    bool fullSize() override { return false; }
    void documentSelectionChanged() override;
    void fullSizeItemHidden() override {}

    BorderComponent& borderComponent() const { return *m_borderComponent; }
    pf::Button& buttonBorderNone() const { return *m_buttons[kNone]; }
    pf::Button& buttonBorderInside() const { return *m_buttons[kInside]; }
    pf::Button& buttonBorderOutline() const { return *m_buttons[kOutline]; }
    pf::Button& buttonBorderVerticalLeft() const { return *m_buttons[kLeft]; }
    pf::Button& buttonBorderVerticalRight() const { return *m_buttons[kRight]; }
    pf::Button& buttonBorderHorizontalTop() const { return *m_buttons[kTop]; }
    pf::Button& buttonBorderHorizontalBottom() const { return *m_buttons[kBottom]; }
    int currentStyle() const { return m_currentStyle; }
    void setCurrentStyle(int s) { m_currentStyle = s; }
    const pf::Color& currentColor() const { return m_currentColor; }
    void setCurrentColor(const pf::Color& c) { m_currentColor = c; }

    // The owner's answer (nothing without an owner); to the owner.
    std::optional<BorderMap> borderProperties();
    void setBorders(const BorderMap& borders);
    // 0 for a set border, the current style for a missing or mixed one.
    int toggleBorderStyle(int style) const;
    // The button action of positions 0 to 4; other positions do nothing.
    void toggleBorder(int position) override;

    void buttonBorderNonePressed();
    void buttonBorderInsidePressed();
    void buttonBorderOutlinePressed();
    void buttonBorderVerticalLeftPressed();
    void buttonBorderVerticalRightPressed();
    void buttonBorderHorizontalTopPressed();
    void buttonBorderHorizontalBottomPressed();

    ToolboxBorderPage() = default;

private:
    enum
    {
        kNone,
        kInside,
        kOutline,
        kLeft,
        kRight,
        kTop,
        kBottom,
        kButtonCount
    };
    void toggleOne(int position);

    pf::Ref<BorderComponent> m_borderComponent;
    pf::Ref<pf::Button> m_buttons[kButtonCount];
    int m_currentStyle = 1;
    pf::Color m_currentColor{0, 0, 0, 1};
    pf::Weak<ToolboxBorderProtocol> m_owner;
    ToolboxProtocol* m_toolbox = nullptr;
};
