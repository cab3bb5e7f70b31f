#pragma once
// The small bar at the end of the filmstrip: the "New Slide" command
// (1076 of the shared command list) as a toolbar item, on a dark gradient,
// the item glowing while a finger is down on it.
#include "apps/kit/toolbar/ToolbarItem.h"
#include "platform/ui/PfView.h"

#include <vector>

class FilmstripToolbar : public pf::View, public ToolbarItemObserver
{
public:
    static constexpr uint32_t kNewSlideCommand = 1076;
    static constexpr double kMinSpacing = 20;

    FilmstripToolbar() = default;
    ~FilmstripToolbar() override;
    const char* className() const override { return "FilmstripToolbar"; }
    void initWithFrame(const pg::Rect& frame);

    const std::vector<pf::Ref<ToolbarItem>>& items() const { return m_items; }
    void onNewSlide();
    // The item pressed or released: the glow follows.
    void itemChanged(ToolbarItem& item) override;

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

private:
    void drawBackgroundInContext(pg::Context& c, const pg::Rect& r);
    void drawSelectionInContext(pg::Context& c, const pg::Rect& r);

    std::vector<pf::Ref<ToolbarItem>> m_items;
};
