#pragma once
#include "apps/kit/commands/CommandController.h"
#include "platform/ui/PfView.h"

class ToolbarItem;

// Hears when an item's pressed state changes (the toolbar, a popup bar).
class ToolbarItemObserver
{
public:
    virtual ~ToolbarItemObserver() = default;
    virtual void itemChanged(ToolbarItem& item) { (void)item; }
};

// A button of the toolbar and of the popup bars: draws its command's icon,
// caption and state and fires the command when pressed and released over
// it. Its view tag is the command's id.
class ToolbarItem : public pf::View, public CommandControllerObserver
{
public:
    enum DrawStyle
    {
        kStyleIcon = 1,
        kStyleCaption = 2,
        kStyleIconAndCaption = 3,
        kStyleHorizontalSeparator = 4,
        kStyleVerticalSeparator = 8,
    };

    // A new item of the command (null for a separator) in the style, its
    // frame sized to its preferred size; the item observes its command
    // until detach().
    static pf::Ref<ToolbarItem> create(const pf::Ref<CommandController>& controller, int style);
    ~ToolbarItem() override;
    const char* className() const override { return "ToolbarItem"; }
    std::string describeState() const override;

    // Stops observing the command (commands keep their observers alive, so
    // an owner that lets an item go detaches it first).
    void detach();

    const pf::Ref<CommandController>& controller() const { return m_controller; }
    int drawStyle() const { return m_drawStyle; }
    unsigned separatorSize() const { return m_separatorSize; }
    void setSeparatorSize(unsigned s) { m_separatorSize = s; }
    float itemPaddingTop() const { return m_paddingTop; }
    float itemPaddingRight() const { return m_paddingRight; }
    float itemPaddingBottom() const { return m_paddingBottom; }
    float itemPaddingLeft() const { return m_paddingLeft; }
    void setItemPadding(float top, float right, float bottom, float left);
    pf::Size itemMinimumSize() const { return m_minimumSize; }
    void setItemMinimumSize(pf::Size s) { m_minimumSize = s; }
    bool verticalSubmenu() const { return m_verticalSubmenu; }
    void setVerticalSubmenu(bool v) { m_verticalSubmenu = v; }
    ToolbarItemObserver* observer() const { return m_observer; }
    void setObserver(ToolbarItemObserver* o) { m_observer = o; }
    bool itemSelected() const { return m_itemSelected; }
    void setItemSelected(bool s) { m_itemSelected = s; }

    pf::Size getPreferredSize() const;
    // The caption's size in the bold system font of 14 points; zero without
    // a command or caption.
    pf::Size calcTextSize() const;

    bool responds(const char* selector) const override;
    void stateChangedTo(int oldState, int newState) override;

    // Pressed: ignored while the command is disabled; released: fires the
    // command when the touch ends inside the item.
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override;

    void drawRect(const pg::Rect& r) override;

    ToolbarItem(const pf::Ref<CommandController>& controller, int style);

private:
    bool disabled() const;

    pf::Ref<CommandController> m_controller;
    unsigned m_separatorSize = 10;
    int m_drawStyle;
    float m_paddingTop = 3, m_paddingRight = 3, m_paddingBottom = 3, m_paddingLeft = 3;
    pf::Size m_minimumSize{32, 32};
    bool m_verticalSubmenu = false;
    ToolbarItemObserver* m_observer = nullptr;
    bool m_itemSelected = false;
    bool m_observing = false;
};

// The dark rounded highlight a popup bar puts behind its pressed item: a
// hidden layer, never animated implicitly.
class ToolbarItemSelection : public pf::Object, public pf::LayerDelegate
{
public:
    ToolbarItemSelection();
    ~ToolbarItemSelection() override;
    const pf::Ref<pf::Layer>& selectionLayer() const { return m_layer; }
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;

private:
    pf::Ref<pf::Layer> m_layer;
};
