#pragma once
#include <vector>

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/toolbar/PopupBarProtocol.h"
#include "apps/kit/toolbar/ToolbarItem.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfView.h"

class PopupBar;
class Toolbar;
class ToolboxDelegateProtocol;
class ToolboxMainView;

// The editor's view controller as the toolbar sees it: the view that hosts
// popups and the cancel view, and the steps of the switches between the
// toolbar and the toolbox (sent only when responds() names them:
// "switchToToolboxPhase1WillStart:", "switchToToolboxPhase1Finished",
// "switchToToolboxPhase2Animation", "switchToToolboxPhase2Finished" and the
// same four for "switchToToolbar...").
class ToolbarDelegate
{
public:
    virtual ~ToolbarDelegate() = default;
    virtual pf::View* view() = 0;
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual void switchToToolboxPhase1WillStart(const pg::Rect& /*frame*/) {}
    virtual void switchToToolboxPhase1Finished() {}
    virtual void switchToToolboxPhase2Animation() {}
    virtual void switchToToolboxPhase2Finished() {}
    virtual void switchToToolbarPhase1WillStart(const pg::Rect& /*frame*/) {}
    virtual void switchToToolbarPhase1Finished() {}
    virtual void switchToToolbarPhase2Animation() {}
    virtual void switchToToolbarPhase2Finished() {}
};

// Almost invisible, over the delegate's view while a popup is open: a touch
// inside the toolbar goes to the toolbar; outside, a touch-down closes the
// popup and a touch-up clears the pressed item.
class ToolbarCancelView : public pf::View
{
public:
    static pf::Ref<ToolbarCancelView> create(const pg::Rect& frame, Toolbar& toolbar);
    const char* className() const override { return "ToolbarCancelView"; }
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;

private:
    // Whether the touch lies in the toolbar's frame, seen from the
    // delegate's view.
    bool inToolbar(const pf::TouchSet& touches) const;
    pf::Weak<pf::Object> m_toolbar;
};

// The editors' bottom toolbar: a row of command buttons, each firing its
// command; a group's button opens a popup bar of its members.
class Toolbar : public pf::View, public CommandControllerObserver, public ToolbarItemObserver, public PopupBarProtocol
{
public:
    static pf::Ref<Toolbar> create(const pg::Rect& frame, const pf::Ref<CommandList>& commandList);
    ~Toolbar() override;
    const char* className() const override { return "Toolbar"; }

    const pf::Ref<CommandList>& commandList() const { return m_commandList; }
    void setCommandList(const pf::Ref<CommandList>& list) { m_commandList = list; }
    ToolbarDelegate* delegate() const { return m_delegate; }
    void setDelegate(ToolbarDelegate* d) { m_delegate = d; }
    void resetDelegate() { m_delegate = nullptr; }
    // Forgets the toolbox delegate: the one kept for a switch still under
    // way and the shown toolbox's.
    void resetToolboxDelegate();

    // Looks the command up, observes it and appends an icon button for it;
    // false (nothing added) when the list has no such command.
    bool addItemVerticalOrientation(uint32_t commandId, bool vertical);
    size_t getRootItemsCount() const { return m_topItems.size(); }
    const std::vector<pf::Ref<ToolbarItem>>& topItems() const { return m_topItems; }
    // Closes the popup, removes every item and stops observing their
    // commands.
    void Reset();

    pf::Color backgroundColor() const { return m_backgroundColor; }
    pf::Color topColor() const { return m_topColor; }
    pf::Color bottomColor() const { return m_bottomColor; }
    void setBackgroundColorAndTopColorAndBottomColor(const pf::Color& background, const pf::Color& top,
                                                      const pf::Color& bottom);

    // 0 toolbox gone, toolbar coming back; 1 toolbar shown; 2 toolbar
    // sliding out; 3 toolbox sliding in; 4 toolbox shown; 5 toolbox sliding
    // out; 6 a page growing to full size; 7 full-size item shown; 8 leaving
    // full size.
    int toolbarState() const { return m_toolbarState; }
    double toolboxHeight() const { return m_toolboxHeight; }
    double toolbarHeight() const { return m_toolbarHeight; }
    int prevToolboxIndex() const { return m_prevToolboxIndex; }
    const pf::Ref<ToolboxMainView>& toolboxView() const { return m_toolboxView; }

    // Keeps the pages (views deriving from ToolboxItemProtocol) and the
    // toolbox delegate and slides into the toolbox; only from state 1.
    void showToolboxWithItems(const std::vector<pf::Ref<pf::View>>& items, ToolboxDelegateProtocol* delegate);
    // Ignored in states 5 and 8; leaves full size first.
    void hideToolbox(bool animated = true);
    bool isToolboxMode() const { return m_toolboxView != nullptr; }
    bool toolboxIsShowing() const { return m_toolbarState == 2 || m_toolbarState == 3; }
    bool toolboxIsHiding() const { return m_toolbarState == 0 || m_toolbarState == 5; }
    bool isFullSizeItemDisplayed() const;
    pg::Rect getFullRect() const;
    void exitFullSizeMode(bool animated = true);
    void documentSelectionChanged();
    // From the toolbox.
    void displayFullSizeModeWillStart();
    void displayFullSizeModeAnimationFinished();
    void exitFullSizeModeWillStart();
    void exitFullSizeModeAnimationFinished();
    void toolboxPageChanged();
    void switchToToolbox();
    void switchToToolbar(bool animated = true);
    bool pointInside(pg::Point p) const override;
    const pf::Ref<PopupBar>& popupBar() const { return m_popupBar; }
    const pf::Ref<ToolbarCancelView>& cancelView() const { return m_cancelView; }

    void closeMenus();
    void submenuWillBeClosed() override { closeMenus(); }
    void cancelSelection();
    void willRotateWithDuration(double seconds);
    void didRotate();
    void rotate();

    // Observer of the items' pressed states and of the top-level commands.
    void itemChanged(ToolbarItem& item) override;
    bool responds(const char* selector) const override;
    void stateChangedTo(int oldState, int newState) override;
    void firedWithSender(pf::Object* sender) override;
    void singleButtonPressed(ToolbarItem& sender);
    void groupButtonPressed(ToolbarItem& item);

    // The row: whole-point widths, equal gaps; items wider than the toolbar
    // run past its right edge with no gap.
    void relayout();
    void layoutSubviews() override;
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override;
    void drawRect(const pg::Rect& r) override;
    void drawBackground(const pg::Rect& r);

    Toolbar();

private:
    ToolbarItem* itemAt(pg::Point p) const;
    // Takes the popup away (removed, reset, released).
    void dropPopup();
    void switchToToolboxPhase1Finished();
    void switchToToolbarPhase1Finished(bool animated);
    void switchToToolbarPhase2Finished();
    // The application ignores touches from a full-size animation's start to
    // its end; the toolbar going away ends it too.
    void ignoreInteraction(bool ignore);
    bool tells(const char* selector) const { return m_delegate && m_delegate->responds(selector); }

    pf::Color m_bottomColor{0.42, 0.52, 0.65, 1};
    pf::Color m_topColor{0.8, 0.8, 0.85, 1};
    pf::Color m_backgroundColor{0.5, 0.5, 0.5, 1};
    std::vector<pf::Ref<ToolbarItem>> m_topItems;
    pf::Ref<CommandList> m_commandList;
    ToolbarDelegate* m_delegate = nullptr;
    pf::Ref<PopupBar> m_popupBar;
    pf::Ref<ToolbarCancelView> m_cancelView;
    double m_rotateDuration = 0;
    int m_toolbarState = 1;
    pf::Ref<ToolboxMainView> m_toolboxView;
    double m_previousBottom = 0;
    double m_toolbarHeight = 0;
    double m_toolboxHeight = 0;
    std::vector<pf::Ref<pf::View>> m_toolboxItems;
    ToolboxDelegateProtocol* m_toolboxDelegate = nullptr;
    int m_prevToolboxIndex = 0;
    bool m_ignoring = false;
};
