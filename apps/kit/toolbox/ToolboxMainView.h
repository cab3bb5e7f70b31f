#pragma once
#include <vector>

#include "apps/kit/toolbox/ToolboxProtocols.h"
#include "platform/ui/PfView.h"

namespace pf {
class SegmentedControl;
}
class Toolbar;

// The formatting toolbox: page tabs along its bottom edge and the selected
// page above them; a page may open a full-size item that slides up over the
// toolbox. It lives in the toolbar, which it resizes to the selected page
// (keeping the toolbar's bottom edge).
class ToolboxMainView : public pf::View, public ToolboxProtocol
{
public:
    // The pages (views deriving from ToolboxItemProtocol), in tab order.
    static pf::Ref<ToolboxMainView> create(const std::vector<pf::Ref<pf::View>>& items);
    ~ToolboxMainView() override;
    const char* className() const override { return "ToolboxMainView"; }

    const std::vector<pf::Ref<pf::View>>& items() const { return m_items; }
    pf::View* currentContentView() const { return m_current; }
    const pf::Ref<pf::View>& fullSizeItem() const { return m_fullSizeItem; }
    const pf::Ref<pf::SegmentedControl>& segmentedControl() const { return m_segmentedControl; }
    ToolboxDelegateProtocol* toolboxDelegate() const { return m_delegate; }
    void setToolboxDelegate(ToolboxDelegateProtocol* d) { m_delegate = d; }
    void setToolbar(Toolbar* toolbar);

    int selectedIndex() const;
    // Shows the page as a tap on its tab does.
    void setSelectedIndex(int index);
    bool fullSizeMode() const { return m_fullSizeItem != nullptr; }
    pg::Rect fullRect() const;
    void documentSelectionChanged();

    bool fillableSelectionAvailable() override;
    bool textableSelectionAvailable() override;
    void drawTopSeparatorInRect(pg::Context& context, const pg::Rect& rect) override;
    void exitFullSizeMode(bool animated = true) override;
    bool displayFullSizeItem(const pf::Ref<pf::View>& item) override;
    bool isLandscape() override;

    // The tab margin: 11 in landscape, 7 upright.
    double segmentedMargin();
    // Tab widths in proportion to the measured titles, the last taking the
    // rest.
    void adjustTitles();
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    bool pointInside(pg::Point p) const override;
    void touchesBegan(const pf::TouchSet&, pf::Event*) override {}
    void touchesMoved(const pf::TouchSet&, pf::Event*) override {}
    void touchesEnded(const pf::TouchSet&, pf::Event*) override {}
    void touchesCancelled(const pf::TouchSet&, pf::Event*) override {}

    void segmentedControlChanged();
    ToolboxMainView() = default;

private:
    static ToolboxItemProtocol* itemOf(pf::View* view) { return dynamic_cast<ToolboxItemProtocol*>(view); }
    void exitFullSizeModeAnimationFinished();
    Toolbar* toolbar() const;

    std::vector<pf::Ref<pf::View>> m_items;
    pf::View* m_current = nullptr;
    pf::View* m_old = nullptr;
    pf::Ref<pf::View> m_fullSizeItem;
    pf::Ref<pf::SegmentedControl> m_segmentedControl;
    ToolboxDelegateProtocol* m_delegate = nullptr;
    pf::Weak<pf::Object> m_toolbar;
};
