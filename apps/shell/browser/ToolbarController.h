#pragma once
#include <string>
#include <vector>

#include "platform/controls/PfBars.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

namespace pf {
class Button;
} // namespace pf

// One set of a toolbar's items, fixed when made.
class ToolbarController : public pf::Object
{
public:
    using Action = pf::BarButtonItem::ActionCall;
    explicit ToolbarController(std::vector<pf::Ref<pf::BarButtonItem>> items) : m_items(std::move(items)) {}
    const std::vector<pf::Ref<pf::BarButtonItem>>& items() const { return m_items; }
    // The face of an operation button: the icon at the left, centred, and
    // the title in white bold 12 points beside it, 30 points high.
    static pf::ImageRef compositeWithImage(const pf::ImageRef& image, const std::u16string& title);
    // The item's custom view keeps its origin and height and takes the
    // image's width plus 20 points.
    static void resizeCustomViewBarButtonItem(pf::BarButtonItem& item, const pf::ImageRef& image);
    // The operation sets say how many items are picked; the base ignores it.
    virtual void setCountItemsForMultiSelectMode(unsigned count) { (void)count; }

protected:
    ToolbarController() = default;
    std::vector<pf::Ref<pf::BarButtonItem>> m_items;
};

// The sets of one operation: its button (the title with the count of
// picked items in parentheses, enabled when there is one) and Cancel.
class OperationToolbarController : public ToolbarController
{
public:
    void setCountItemsForMultiSelectMode(unsigned count) override;
    const std::u16string& title() const { return m_title; }
    // The operation button's title now ("Delete (2)") and state.
    const std::u16string& shownTitle() const { return m_shownTitle; }
    bool isOperationEnabled() const;

protected:
    OperationToolbarController(const pf::Ref<pf::Object>& target, Action operation, Action cancel,
                               const std::u16string& titleKey, const std::string& icon, bool customButton);
    pf::Ref<pf::BarButtonItem> m_operationItem;
    // The delete set's button inside its item's container.
    pf::Ref<pf::Button> m_button;
    std::u16string m_title;
    std::u16string m_shownTitle;
    pf::ImageRef m_icon;
};

class DownloadToolbarController : public OperationToolbarController
{
public:
    DownloadToolbarController(const pf::Ref<pf::Object>& target, Action download, Action cancel);
    const pf::Ref<pf::BarButtonItem>& downloadButtonItem() const { return m_operationItem; }
};

class EmailToolbarController : public OperationToolbarController
{
public:
    EmailToolbarController(const pf::Ref<pf::Object>& target, Action send, Action cancel);
    const pf::Ref<pf::BarButtonItem>& sendButtonItem() const { return m_operationItem; }
};

class CopyToolbarController : public OperationToolbarController
{
public:
    CopyToolbarController(const pf::Ref<pf::Object>& target, Action copy, Action cancel);
    const pf::Ref<pf::BarButtonItem>& copyButtonItem() const { return m_operationItem; }
};

class DeleteToolbarController : public OperationToolbarController
{
public:
    DeleteToolbarController(const pf::Ref<pf::Object>& target, Action remove, Action cancel);
    const pf::Ref<pf::BarButtonItem>& deleteButtonItem() const { return m_operationItem; }
    pf::Button& deleteButton() const { return *m_button; }
};

// A screen's toolbar and the stack of sets it shows: the top one's items.
// Within 0.5 s of a push (or while the bar animates) taps are to be
// ignored: isAnimationInProgress.
class RootToolbarController : public pf::Object
{
public:
    explicit RootToolbarController(pf::Toolbar* toolbar) : m_sharedToolbar(toolbar) {}
    ~RootToolbarController() override;
    pf::Toolbar* sharedToolbar() const { return m_sharedToolbar; }
    void setSharedToolbar(pf::Toolbar* toolbar) { m_sharedToolbar = toolbar; }
    void setToolbar(pf::Toolbar* toolbar);
    ToolbarController* topController() const { return m_topController; }
    size_t depth() const { return m_controllersStack.size(); }
    double lastToolbarAnimation() const { return m_lastToolbarAnimation; }
    void pushToolbarController(const pf::Ref<ToolbarController>& controller);
    void popTopController();
    void updateToolBar();
    bool isAnimationInProgress() const;

private:
    pf::Toolbar* m_sharedToolbar;
    std::vector<pf::Ref<ToolbarController>> m_controllersStack;
    ToolbarController* m_topController = nullptr;
    double m_lastToolbarAnimation = 0;
};

// A toolbar's shown views follow their items' state and faces (the bar
// shows a button as it was made): its items are laid out again.
void refreshToolbarItems(pf::Toolbar& toolbar);
