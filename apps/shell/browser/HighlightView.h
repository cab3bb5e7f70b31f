#pragma once
#include <cstdint>

#include "platform/ui/PfColor.h"
#include "platform/ui/PfView.h"

namespace pg {
class Context;
}

// A transparent overlay that marks a cell as highlighted: a glow along
// the inside of an outline whose corners are each rounded (with
// cornerRadius) or nearly square (radius 1). It takes no touches, starts
// hidden at alpha 0, and is shown and hidden with fades of 0.2 s.
class HighlightView : public pf::View
{
public:
    // The corners of roundedFlag, in view coordinates (origin top left).
    enum Corner : uint32_t
    {
        kTopLeft = 1,
        kTopRight = 2,
        kBottomLeft = 4,
        kBottomRight = 8,
    };
    static constexpr const char* kShowAnimation = "ShowIconHighlightAnimation";
    static constexpr const char* kHideAnimation = "HideIconHighlightAnimation";

    HighlightView();
    static pf::Ref<HighlightView> create(const pg::Rect& frame);
    const char* className() const override { return "HighlightView"; }

    const pf::Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const pf::Color& c) { m_shadowColor = c; }
    float shadowBlur() const { return m_shadowBlur; }
    void setShadowBlur(float blur) { m_shadowBlur = blur; }
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius) { m_cornerRadius = radius; }
    uint32_t roundedFlag() const { return m_roundedFlag; }
    void setRoundedFlag(uint32_t flag) { m_roundedFlag = flag; }
    // cornerRadius for a corner of roundedFlag, else 1.
    float realCornerRadius(uint32_t corner) const { return (m_roundedFlag & corner) ? m_cornerRadius : 1.0f; }
    bool hideAnimationIsRunning() const { return m_hideAnimationIsRunning; }

    // The view's own hidden state.
    bool hidden() const { return pf::View::isHidden(); }
    // Fades in (shown at once, alpha to 1) or out (alpha to 0, then
    // hidden). A show during the fade out cancels the hiding; asking for
    // the state the view is in already does nothing.
    void setHidden(bool hide);

    void drawRect(const pg::Rect& r) override;

    // The glow for an outline of the rectangle, into any context (y down).
    void drawGlow(pg::Context& c, const pg::Rect& rect) const;

private:

    pf::Color m_shadowColor{0, 0.43, 0.92, 1.0};
    float m_shadowBlur = 10.0f;
    float m_cornerRadius = 1.0f;
    uint32_t m_roundedFlag = 0;
    bool m_hideAnimationIsRunning = false;
    // Counts the shows: a hide's end hides the view only when none came
    // since it began.
    unsigned m_shows = 0;
};
