#pragma once
#include <optional>
#include <vector>

#include "platform/controls/PfBars.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"

// A momentary segmented control whose segments show an icon tinted with a
// colour (font, highlight, fill and cell colour buttons): a mask that the
// colour fills and a shadow drawn over it, per segment.
class ToolboxColorControl : public pf::SegmentedControl
{
public:
    // Masks and shadows of equal length; the segments start as the masks.
    static pf::Ref<ToolboxColorControl> create(const std::vector<pf::ImageRef>& masks,
                                               const std::vector<pf::ImageRef>& shadows);
    const char* className() const override { return "ToolboxColorControl"; }
    const std::vector<pf::ImageRef>& maskImages() const { return m_masks; }
    const std::vector<pf::ImageRef>& shadowImages() const { return m_shadows; }
    // The segment's icon: the mask filled with the colour (grey 0.894 for
    // none) under the shadow, both centred; ignored past the last segment.
    void setColorForSegmentAtIndex(const std::optional<pf::Color>& colour, int index);

    ToolboxColorControl() = default;

private:
    std::vector<pf::ImageRef> m_masks, m_shadows;
};
