#pragma once
#include <vector>

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/toolbar/PopupBarProtocol.h"
#include "apps/kit/toolbar/ToolbarItem.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfView.h"

namespace pf {
class ScrollView;
}

// A rounded panel growing out of a toolbar item (its tab sits over the item
// and shows the item's icon) with the members of the item's group as a row
// or a column of items in a scroller. The subclasses make and place the
// items and say what a member's firing does.
class PopupBar : public pf::View, public CommandControllerObserver, public ToolbarItemObserver
{
public:
    ~PopupBar() override;
    const char* className() const override { return "PopupBar"; }
    std::string describeState() const override;

    // The item's index (the count before the call).
    unsigned addMenuItem(uint32_t commandId);
    // A separator for SEPARATOR_ID; else the command's item, observed by the
    // bar (nothing for an id the list does not hold).
    void insertMenuItemAtIndex(uint32_t commandId, unsigned index);
    void deleteMenuItem(unsigned index);
    void relayout();
    virtual void changeOrientation();
    void cancelSelection();
    // Takes every item away and stops observing their commands.
    void Reset();

    const std::vector<pf::Ref<ToolbarItem>>& itemsList() const { return m_itemsList; }
    const pf::Ref<ToolbarItem>& parentItem() const { return m_parentItem; }
    const pf::Ref<pf::ScrollView>& scroller() const { return m_scroller; }
    const pf::Ref<ToolbarItemSelection>& itemSelection() const { return m_itemSelection; }
    bool isRightPopup() const { return m_isRightPopup; }
    bool isPopupBar() const { return m_isPopupBar; }
    bool barButtonSelected() const { return m_barButtonSelected; }
    float barButtonShift() const { return m_barButtonShift; }
    float barButtonWidth() const { return m_barButtonWidth; }
    float barButtonHeight() const { return m_barButtonHeight; }
    float barBorderWidth() const { return m_barBorderWidth; }
    float scrollerPadding() const { return m_scrollerPadding; }

    // The tab's touch rectangle in the bar's coordinates: (shift, height -
    // tab height, tab width, tab height) turned and mirrored as the outline.
    pg::Rect barButtonRect() const;
    // Maps the outline's own coordinates (the tab at the bottom left) into
    // the bar's, for a bar of the size given.
    pg::Affine outlineTransform(double w, double h) const;

    void itemChanged(ToolbarItem& item) override;
    pf::Responder* nextResponder() const override;
    // The bar holds the keys while it is up: Escape closes the menus, as a
    // tap outside them does; no other key goes on to the screen behind.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void drawRect(const pg::Rect& r) override;
    void drawBarButtonIcon(pg::Context& c);

protected:
    PopupBar(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& commandList, pf::View& owner,
             PopupBarProtocol& ownerProtocol);
    // The layout hooks and the item factory of the subclasses.
    virtual pf::Size contentSize() const { return pf::Size{0, 0}; }
    virtual void relayoutItems(pf::Size content) { (void)content; }
    virtual pf::Ref<ToolbarItem> createItem(const pf::Ref<CommandController>& controller)
    {
        (void)controller;
        return nullptr;
    }
    // The owner, while it lives.
    PopupBarProtocol* owner() const;
    void setUp();

    std::vector<pf::Ref<ToolbarItem>> m_itemsList;
    pf::Ref<CommandList> m_commandList;
    pf::Ref<pf::ScrollView> m_scroller;
    float m_barButtonShift = 10;
    float m_barButtonWidth = 40;
    float m_barButtonHeight = 40;
    float m_barBorderWidth = 1;
    float m_barShadowWidth = 0;
    float m_scrollerPadding = 5;
    pf::Color m_barColor{0.28, 0.28, 0.28, 1};
    pf::Color m_borderColor;
    bool m_isRightPopup = false;
    bool m_isPopupBar = false;
    pf::Ref<ToolbarItem> m_parentItem;
    pf::Ref<ToolbarItemSelection> m_itemSelection;
    // The owner holds the bar; the bar holds it weakly.
    pf::Weak<pf::Object> m_owner;
    pf::View* m_ownerView = nullptr;
    PopupBarProtocol* m_ownerProtocol = nullptr;
    bool m_barButtonSelected = false;
};

// A row of icon items (vertical separator lines for SEPARATOR_ID); a member
// that is a group opens a nested row.
class HorPopupBar : public PopupBar, public PopupBarProtocol
{
public:
    static pf::Ref<HorPopupBar> create(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list,
                                       pf::View& owner, PopupBarProtocol& ownerProtocol);
    const char* className() const override { return "HorPopupBar"; }
    const pf::Ref<PopupBar>& popupBar() const { return m_popupBar; }

    bool responds(const char* selector) const override;
    void firedWithSender(pf::Object* sender) override;
    void groupButtonPressed(ToolbarItem& item);
    void singleButtonPressed(ToolbarItem& item);
    void closeMenus();
    void submenuWillBeClosed() override { closeMenus(); }
    void changeOrientation() override;
    void willMoveToSuperview(pf::View* newSuperview) override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;

    HorPopupBar(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list, pf::View& owner,
                PopupBarProtocol& ownerProtocol);

protected:
    pf::Size contentSize() const override;
    void relayoutItems(pf::Size content) override;
    pf::Ref<ToolbarItem> createItem(const pf::Ref<CommandController>& controller) override;

private:
    ToolbarItem* itemUnder(const pf::TouchSet& touches) const;
    void dropNested();

    float m_itemsBorderWidth = 0;
    float m_horItemSpacing = 0;
    pf::Ref<PopupBar> m_popupBar;
};

// A column of icon-and-caption items (horizontal separator lines for
// SEPARATOR_ID); any member firing closes it.
class VertPopupBar : public PopupBar
{
public:
    static pf::Ref<VertPopupBar> create(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list,
                                        pf::View& owner, PopupBarProtocol& ownerProtocol);
    const char* className() const override { return "VertPopupBar"; }
    bool responds(const char* selector) const override;
    void firedWithSender(pf::Object* sender) override;

    VertPopupBar(const pf::Ref<ToolbarItem>& parentItem, const pf::Ref<CommandList>& list, pf::View& owner,
                 PopupBarProtocol& ownerProtocol);

protected:
    pf::Size contentSize() const override;
    void relayoutItems(pf::Size content) override;
    pf::Ref<ToolbarItem> createItem(const pf::Ref<CommandController>& controller) override;

private:
    float m_itemsBorderWidth = 0;
    float m_vertItemSpacing = 5;
};
